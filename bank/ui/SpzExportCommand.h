// The main window's "Export SPZ souboru": the bank's SPZ files of the active appraisal beside
// it, after its check, with the overwrite question, the save dialog and the outcome on screen.
#pragma once

class TFMainWindow;
class TQXReview;

// Also installs the package and the mail commands (BankPackageCommand.h, SpzMailCommand.h).
void InstallSPZExportCommands(TFMainWindow &w);
// The active appraisal when it is a bank appraisal without errors of its check; else null
// after the message that says why.
TQXReview *ActiveCompleteBankAppraisal(TFMainWindow &w);
// The appraisal is a bank appraisal without errors of its check; else false after the
// message that says why.
bool IsCompleteBankAppraisal(TQXReview *review);
