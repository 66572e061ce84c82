/*
 * Runs the export of the active appraisal to SPZ files and supplies the checks that other commands
 * share. ExportSPZCommand first obtains a checked appraisal from ActiveCompleteBankAppraisal, then
 * calls ExportSPZ with callbacks for the overwrite question and the save dialog. The checks report
 * their own reason for a refusal, so callers simply return on null or false.
 */
#include "SpzExportCommand.h"

#include "BankPackageCommand.h"
#include "SpzMailCommand.h"

#include "BankData.h"
#include "Cp1250.h"
#include "MMainWindow.h"
#include "Posudek.h"
#include "QXAppStatus.h"
#include "QXConsistList.h"
#include "QXDialogs.h"
#include "QXException.h"
#include "QXFiles.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "SpzExport.h"
#include "FrameContext.h"

namespace {

constexpr const char *kNotice = "Upozornění"_cz;

// Splits the proposed path into folder and name for the dialog. An empty string means the user
// cancelled or chose nothing.
TQXString AskForFile(TFMainWindow &w, const TQXString &proposed)
{
    TFileRequest request;
    request.Save = true;
    request.Title = ToQString("Výstup do SPZ souboru"_cz);
    request.Folder = ToQString(GetDir(proposed));
    request.FileName = ToQString(GetName(proposed));
    request.DefaultSuffix = QStringLiteral("SPZ");
    request.Filter = ToQString("Dokument ve formátu SPZ (*.spz)|*.spz"_cz);
    if (!Dialogs().ChooseFile(&w, request) || request.Chosen.isEmpty())
        return TQXString();
    return FromQString(request.Chosen);
}

void ExportSPZCommand(TFMainWindow &w)
{
    TQXReview *review = ActiveCompleteBankAppraisal(w);
    if (review == nullptr)
        return;
    TSPZExportDialogs dialogs;
    dialogs.Overwrite = [](const TQXString &question) {
        // Anything but an explicit yes, closing the box included, counts as a refusal to
        // overwrite.
        return QXMessageBox(question, kNotice, MB_YESNO | MB_ICONQUESTION) == IDYES;
    };
    dialogs.ChooseFile = [&w](const TQXString &proposed) { return AskForFile(w, proposed); };
    std::vector<TQXString> names;
    try {
        // A false result ends without a message here; an error arrives as an exception and is
        // shown below.
        if (ExportSPZ(review, names, false, dialogs))
            QXMessageBox("Výstup do SPZ souboru byl úspěšně dokončen"_cz, kNotice, MB_OK | MB_ICONINFORMATION);
    } catch (const Exception &e) {
        QXMessageBox(e.Message(), "Chyba", MB_OK | MB_ICONERROR);
    }
}

}  // namespace

TQXReview *ActiveCompleteBankAppraisal(TFMainWindow &w)
{
    TQXAppStatus &status = w.ValApplication();
    // Comes before the document is examined, so that a value still being typed in the active
    // window is part of the check and the export.
    CommitActiveEdit(dynamic_cast<QWidget *>(status.ActiveWindow()));
    auto *review = dynamic_cast<TQXReview *>(status.ActiveDocument());
    if (review == nullptr) {
        QXMessageBox("Není aktivní žádný odhad!\n"_cz, kNotice, MB_OK | MB_ICONWARNING);
        return nullptr;
    }
    return IsCompleteBankAppraisal(review) ? review : nullptr;
}

// The review must not be null, as it is dereferenced at once. The methodology is tested first, so
// an appraisal of another kind gets that message and not a list of missing items.
bool IsCompleteBankAppraisal(TQXReview *review)
{
    // the bank's file is made of the bank methodology's data only
    if (review->Methodology == nullptr || review->Methodology->DataClass != GetReviewDataClass()) {
        QXMessageBox("Export SPZ souboru je určen jen pro odhady podle metodiky banky."_cz, kNotice,
                     MB_OK | MB_ICONWARNING);
        return false;
    }
    TQXConsistList list;
    review->IsConsistent(list);
    // Only errors block the export; a list without them passes even if it is not empty.
    if (list.IsError()) {
        TQXString text("Posudek není úplný. Chybí vyplněny položky:"_cz);
        text += "\n\r";
        text += list.AsText();
        QXMessageBox(text, kNotice, MB_OK | MB_ICONQUESTION);
        return false;
    }
    return true;
}

void InstallSPZExportCommands(TFMainWindow &w)
{
    w.SetHandler(QStringLiteral("ExportSPZClick"), [&w] { ExportSPZCommand(w); });
    // The related commands are installed from here, so the main window needs a single call for all
    // three.
    InstallBankPackageCommand(w);
    InstallSPZMailCommand(w);
}
