// The main window's "Odeslat SPZ a PDF soubor emailem": the SPZ files and the report PDF of
// the active bank appraisal, with its Word, Excel and PDF documents, mailed to the bank.
#pragma once

class TFMainWindow;

void InstallSPZMailCommand(TFMainWindow &w);
