// The main window's "Export SPZ souboru": the bank's SPZ files of the active appraisal beside
// it, after its check, with the overwrite question, the save dialog and the outcome on screen.
#pragma once

class TFMainWindow;

void InstallSPZExportCommands(TFMainWindow &w);
