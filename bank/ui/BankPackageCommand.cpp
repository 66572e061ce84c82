/*
 * Exports the active bank appraisal as a signed package. The menu handler finds the appraisal,
 * checks that it is complete and works out a folder and a file name; the shared command then asks
 * for the archive, sets up signing, and gives the package builder a set of callbacks for signing,
 * messages, questions and progress. The callbacks refer to locals of the command, so they are
 * valid only while it runs. The certificate chooser is lent to the signer for the same time and
 * taken back on every way out.
 */
#include "BankPackageCommand.h"

#include "BankPackage.h"
#include "CertificateChooser.h"
#include "Cp1250.h"
#include "ExportNames.h"
#include "Katastr.h"
#include "MMainWindow.h"
#include "MMessage.h"
#include "Posudek.h"
#include "QXDialogs.h"
#include "QXException.h"
#include "QXFiles.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "ReportCommands.h"
#include "ReportOutput.h"
#include "SpzExportCommand.h"
#include "Streams.h"
#include "FrameContext.h"
#include "QXDataObject.h"
#include "QXAppStatus.h"
#include "volby.h"


TQXSeam<std::function<ICertificateChooser *()>> PackageCertificateChooser;

namespace {

constexpr const char *kNotice = "Upozornění"_cz;

TQXString AskForArchive(TFMainWindow &w, const TQXString &folder, const TQXString &proposed)
{
    TFileRequest request;
    request.Save = true;
    request.Title = ToQString("Export odhadu pro systém KRT"_cz);
    request.Folder = ToQString(folder);
    // The dialog gets the bare name without folder and extension; the folder travels separately
    // and the suffix is added by the dialog.
    request.FileName = ToQString(TrimExtension(GetName(proposed)));
    // the name the package is proposed under ends in ".zip": the suffix added agrees with it
    request.DefaultSuffix = QStringLiteral("zip");
    request.Filter = ToQString("Archiv (*.zip)|*.zip|Všechny soubory (*.*)|*.*"_cz);
    if (!Dialogs().ChooseFile(&w, request) || request.Chosen.isEmpty())
        return TQXString();
    return FromQString(request.Chosen);
}

void CreateForKRTCommand(TFMainWindow &w)
{
    // Emptied before any check, so it is cleared even when the command then finds nothing to
    // export.
    VyhotoveniText = TQXString();
    // an appraisal's window, or a text window of its report
    CommitActiveEdit(dynamic_cast<QWidget *>(w.ValApplication().ActiveWindow()));
    TQXReview *review = ReviewBehind(w.ValApplication().ActiveDocument());
    if (review == nullptr || !IsCompleteBankAppraisal(review))
        return;
    const TQXString proposed = MakeExportFileName(review, TQXString(), TQXString(".zip"), true);
    TQXDataObject *folders = GetOptionsGroup(OG_ADRESAR);
    const TQXString folder = folders ? folders->GetString("Adresar") : TQXString();
    // The folder from the options wins; when the group is absent or its folder empty, the proposed
    // name's own directory is used.
    RunBankPackageCommand(w, review, nullptr, folder.IsEmpty() ? GetDir(proposed) : folder, proposed,
                          [&w](const TQXString &pdf) { return PDFCreate(w, true, pdf); });
}

}  // namespace

void InstallBankPackageCommand(TFMainWindow &w)
{
    w.SetHandler(QStringLiteral("CreateForKRTClick"), [&w] { CreateForKRTCommand(w); });
}

void RunBankPackageCommand(TFMainWindow &w, TQXReview *review, TQXDataObject *protocol, const TQXString &folder,
                           const TQXString &proposed, const std::function<bool(const TQXString &pdf)> &makePdf)
{
    MessageWindow wait(TQXString("Probíhá export odhadu ..."_cz), Qt::WaitCursor);
    const TQXString archive = AskForArchive(w, folder, proposed);
    if (archive.IsEmpty())
        return;

    // Declared before the guard below, because locals are destroyed in reverse order: the signer
    // lets go of the chooser before this dialog is gone.
    TQtCertificateChooser dialog(&w);
    ICertificateChooser *chooser = PackageCertificateChooser ? PackageCertificateChooser() : nullptr;
    // the program's cadastre module signs; the certificate is asked for with the program's dialog
    TFKatastr &signer = CreateProgramKatastr();
    signer.SetCertificateChooser(chooser ? chooser : &dialog);
    // Runs on return and on exception alike, so the signer never keeps a pointer to a chooser that
    // has ended with the command.
    struct TUnset {
        TFKatastr &Signer;
        ~TUnset() { Signer.SetCertificateChooser(nullptr); }
    } unset{signer};
    TSigningCommand command(signer);

    TBankPackageHooks hooks;
    hooks.Sign = [&signer](TMemoryStream &content, TQXString &reason) { return signer.SignStream(content, reason); };
    hooks.CertificateFile = [] { return RememberedCertificate(); };
    hooks.Error = [](const TQXString &text) { QXMessageBox(text, TQXString("Chyba"), MB_OK); };
    hooks.Notice = [](const TQXString &text) { QXMessageBox(text, TQXString(kNotice), MB_OK | MB_ICONINFORMATION); };
    // Only a Yes lets the export go on; every other result counts as a refusal.
    hooks.GoOnWithout = [](const TQXString &question) {
        return QXMessageBox(question, TQXString(kNotice), MB_YESNO | MB_ICONQUESTION) == IDYES;
    };
    hooks.Progress = [&wait](const TQXString &line) { wait.ExtendedMessage(line); };
    hooks.Progress(TQXString("   vytváří se SPZ soubor ..."_cz));
    try {
        const bool made = CreateBankPackage(review, protocol, QXToUtf8(archive), hooks, makePdf);
        // The wait window is hidden before the outcome is shown, here and in the handler below. A
        // false result adds no message at this point.
        wait.Hide();
        if (made)
            QXMessageBox(TQXString("Balíček pro systém KRT byl vytvořen:\n"_cz) + archive, TQXString(kNotice),
                         MB_OK | MB_ICONINFORMATION);
    } catch (const Exception &e) {
        wait.Hide();
        QXMessageBox(e.Message(), TQXString("Chyba"), MB_OK | MB_ICONERROR);
    }
}
