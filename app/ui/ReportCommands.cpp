// Output commands: compose, then print, preview or write.
#include "ReportCommands.h"

#include "MMail.h"
#include "MMainWindow.h"
#include "MTisk.h"
#include "MailSend.h"
#include "MMessage.h"
#include "Posudek.h"
#include "PrintOptions.h"
#include "PrintSupport.h"
#include "QXAppStatus.h"
#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXFiles.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXReporter.h"
#include "ReportCompose.h"
#include "ReportOutput.h"
#include "FrameContext.h"
#include "ShellRegistry.h"
#include "TextDocuments.h"
#include "WPPageRenderer.h"
#include "volby.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QDesktopServices>
#include <QUrl>

#include <optional>

namespace {

void Warn(QWidget *parent, const char *caption, const TQXString &text)
{
    ShowMessage(parent, ToQString(Utf8ToQX(caption)), ToQString(text), MB_ICONWARNING);
}

// Null when no document is active. The commands mostly pass the result straight to dynamic_cast,
// which turns null into null, so one test covers both no document and the wrong kind of document.
TQXDocument *Active(TFMainWindow &w)
{
    return w.ValApplication().ActiveDocument();
}

// A value still being typed belongs in what the command outputs (a menu item or key leaves
// the edit focused and uncommitted).
void CommitTypedValue(TFMainWindow &w)
{
    // The cast gives null when no window is active or when the active one is not a QWidget, so
    // CommitActiveEdit can be handed null here.
    CommitActiveEdit(dynamic_cast<QWidget *>(w.ValApplication().ActiveWindow()));
}

// The PDF JPEG quality of the options; 50 until an option sets another.
int PdfQuality()
{
    // Static, so a quality found once stays in force for later calls when the options group is
    // missing. It is also handed to PdfJpegQuality together with the option's value.
    static int current = 50;
    TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
    if (program)
        current = PdfJpegQuality(program->GetByte("Kvalita PDF"), current);
    return current;
}

// The folder in which the save dialog starts when no document folder is proposed; an empty string
// when the options group is missing.
QString OutputFolder()
{
    TQXDataObject *adresar = GetOptionsGroup(OG_ADRESAR);
    return adresar ? ToQString(adresar->GetString("Adresar")) : QString();
}

// The target of a file output: the name (or the document's) with the extension, asked for
// when there is none, when the user does not want to replace it, when it cannot be had, or
// when only proposed (ask: the save dialog opens on it, and replacing a file is its question).
QString OutputTarget(TFMainWindow &w, const TQXString &given, const char *extension, const char *filter,
                     bool silent, const char *title, bool ask = false)
{
    QString target;
    if (!given.IsEmpty())
        target = ToQString(ReplaceExtension(given, extension));
    // Three ways from here. With ask false, an existing file leads to the question unless silent;
    // a new file, or silent, returns the target at once. An empty target, or ask, goes on to the
    // save dialog.
    if (!ask && !target.isEmpty() && QFileInfo::exists(target) && !silent) {
        const QString question = ToQString(Utf8ToQX("Soubor %s již existuje, chcete jej opravdu přepsat?"))
                                     .replace(QStringLiteral("%s"), target);
        // A refusal does not end the command: the emptied target falls through to the dialog,
        // which then starts in OutputFolder without a proposed name.
        if (QXMessageBox(FromQString(question), Utf8ToQX("Upozornění"), MB_YESNO | MB_ICONQUESTION) != IDYES)
            target.clear();
        else
            return target;
    } else if (!ask && !target.isEmpty()) {
        return target;
    }
    TFileRequest request;
    request.Save = true;
    request.Title = ToQString(Utf8ToQX(title));
    const QFileInfo proposed(target);
    // With ask, a target such as dir/a.pdf is split into the folder dir and the name a.pdf. When
    // the document has no name yet, the folder comes from the options and the proposed name is
    // empty.
    request.Folder = ask && !target.isEmpty() ? proposed.absolutePath() : OutputFolder();
    request.FileName = ask ? proposed.fileName() : QString();
    // The suffix goes without its dot, so ".pdf" gives "pdf", while the filter below needs the dot
    // to make "*.pdf".
    request.DefaultSuffix = QString::fromLatin1(extension + 1);
    request.Filter = ToQString(Utf8ToQX(filter)) + QStringLiteral("|*") + QString::fromLatin1(extension);
    // An empty result means the user gave up; the callers stop on it without a message.
    if (!Dialogs().ChooseFile(&w, request))
        return {};
    return request.Chosen;
}


// The appraiser may still print a draft of a report that would show something as not
// assessed: told what, and asked. True to go on.
bool GoOnDespiteOutputWarning(TFMainWindow &w, TQXDocument *doc)
{
    TQXReview *review = dynamic_cast<TQXReview *>(doc);
    // Text documents are not asked about, and neither is anything when no feature has set the
    // hook. The hook's value is tested before it is called because it is a plain function pointer
    // that may be null.
    if (review == nullptr || !*ShellRegistry().OutputWarning)
        return true;
    const TQXString warning = ShellRegistry().OutputWarning(review);
    if (warning.IsEmpty())
        return true;
    TQXString text = Utf8ToQX("Posudek není úplný, výstup uvede tyto položky jako neposouzené:\n");
    text += warning;
    text += Utf8ToQX("\nChcete přesto pokračovat?");
    return AskYesNo(&w, ToQString(Utf8ToQX("Upozornění")), ToQString(text), MB_ICONWARNING);
}

// RTF output and external open: the report composed with its page fields and written as
// RTF; the written file, empty when nothing was written (every failure already told).
// noReview: the warning without an active appraisal (null: nothing is shown).
QString ComposeToRtf(TFMainWindow &w, const char *noReview, const char *title)
{
    // PrepareForOutput puts this global into the "VYHOTOVENI" field, and PrintReport leaves the
    // number of its last copy in it. Without the reset, an RTF made after printing three copies
    // would carry "3".
    VyhotoveniText = TQXString();
    CommitTypedValue(w);
    auto *review = dynamic_cast<TQXReview *>(Active(w));
    if (review == nullptr) {
        if (noReview)
            Warn(&w, "Upozornění", Utf8ToQX(noReview));
        return {};
    }
    // The report is declared outside the block so that it outlives the busy notice, which has to
    // be gone before the warning or the file question comes up.
    std::unique_ptr<TWPDocument> report;
    {
        MessageWindow busy(Utf8ToQX("Probíhá sestavení dokumentu ..."));
        report = ActiveDocumentText(w, review);
    }
    if (!report) {
        Warn(&w, "Chyba", Utf8ToQX("Nelze vytvořit výstup odhadu do formátu RTF. "));
        return {};
    }
    // Composed first and asked second: a report that cannot be made costs the user no file choice.
    // An existing file is replaced only after a question, as silent is false.
    const QString target = OutputTarget(w, review->FileName, ".rtf", "Dokument ve formátu RTF (*.rtf)", false, title);
    if (target.isEmpty())
        return {};
    TQXString error;
    // The report still has its page fields open here; WriteReportRtf fills them itself before
    // writing.
    if (!WriteReportRtf(*report, target.toStdString(), error)) {
        ShowMessage(&w, ToQString(Utf8ToQX("Chyba")), ToQString(error), MB_ICONERROR);
        return {};
    }
    return target;
}

// Without an active appraisal this does nothing visible, since null is passed for the warning. The
// closing message depends on the returned path, so a cancelled or failed output does not claim
// success.
void WriteRtfCommand(TFMainWindow &w)
{
    if (!ComposeToRtf(w, nullptr, "Výstup do RTF").isEmpty())
        ShowMessage(&w, ToQString(Utf8ToQX("Upozornění")), ToQString(Utf8ToQX("Výstup do RTF byl úspěšně dokončen.")),
                    MB_ICONINFORMATION);
}

// Opens the report for editing, either the RTF stored under the appraisal's name or a newly
// composed one. The question is asked before composing, so Cancel and No do not run the report
// engine.
void EditCommand(TFMainWindow &w)
{
    VyhotoveniText = TQXString("1");
    CommitTypedValue(w);
    auto *review = dynamic_cast<TQXReview *>(Active(w));
    if (review == nullptr) {
        Warn(&w, "Upozornění", Utf8ToQX("Nelze zobrazit výpočet odhadu. Není aktivní žádný odhad."));
        return;
    }
    // Must be taken before the question. The raw pointer cannot tell that the appraisal was closed
    // meanwhile, so it is fetched again from this reference afterwards.
    const TQXDocumentRef held(review);
    TQXString rtf;
    // An appraisal without a file has no RTF to collide with: rtf stays empty, no question is
    // asked, and the new text document starts without a name.
    if (review->IsFileName()) {
        rtf = ReplaceExtension(review->FileName, ".rtf");
        if (QFileInfo::exists(ToQString(rtf))) {
            const TQXString question =
                Utf8ToQX("Soubor ") + rtf +
                Utf8ToQX(" již existuje.\r\n\r\nPřejete si jej přepsat?\r\n\r\n"
                         "ANO - přepíše soubor na disku aktuální verzí, ale můžete si přepsat "
                         "dříve vytvořené grafické úpravy.\r\n\r\n"
                         "NE - otevře uložený soubor z disku aktuální verzí, obsah ale nemusí "
                         "souhlasit s aktualními daty zadanými do formulářů.\r\n\r\n"
                         "STORNO - vrátí vás přímo do programu. Pokud chcete zachovat původní verzi "
                         "souboru zvolte Storno, pak soubor přejmenujte volbou Uložit jako z menu "
                         "Soubor a pak znovu zvolte funkci Upravit z menu Výstup.\r\n");
            const int answer = AskYesNoCancel(&w, ToQString(Utf8ToQX("Dotaz")), ToQString(question));
            // the appraisal may have been closed while the question was up
            review = held.As<TQXReview>();
            if (answer == IDCANCEL || review == nullptr)
                return;
            if (answer == IDNO) {
                // The stored file is read as it is and nothing is composed. SourceReview still
                // ties the text to the appraisal, which is how ReviewBehind finds it for a later
                // PDF output.
                auto *stored = new TQXTextDocument(rtf);
                stored->SourceReview = review;
                if (!stored->ReadFromFile(rtf))
                    delete stored;
                return;
            }
        }
    }
    auto *doc = new TQXTextDocument(rtf);
    doc->SourceReview = review;
    std::unique_ptr<TWPDocument> report;
    {
        MessageWindow busy(Utf8ToQX("Probíhá výpočet posudku ..."));
        report = ActiveDocumentText(w, review);
    }
    if (report)
        doc->LoadFromRichText(*report);
    else
        Warn(&w, "Chyba", Utf8ToQX("Nelze zobrazit výpočet odhadu. "));
    // Until ShowDocumentWindow takes over, the new document has no other holder, so it is deleted
    // here when it yields no text editor window.
    auto *window = dynamic_cast<TTextEditorWindow *>(doc->CreateWindow());
    if (window == nullptr) {
        delete doc;
        return;
    }
    window->SetReadOnly(false);
    w.ShowDocumentWindow(doc, window);
}

// Goes through a written RTF file, which the desktop then opens with the program set for it. An
// empty path needs no message here, because ComposeToRtf has told the failure or the user
// cancelled.
void ExternalOpenCommand(TFMainWindow &w)
{
    const QString target =
        ComposeToRtf(w, "Převod do externího editoru nelze dokončit. Není aktivní žádný odhad.", "Otevřít externě");
    if (!target.isEmpty() && !QDesktopServices::openUrl(QUrl::fromLocalFile(target)))
        ShowMessage(&w, ToQString(Utf8ToQX("Chyba")), ToQString(Utf8ToQX("Posudek nelze otevřít v externím editoru.")),
                    MB_ICONERROR);
}

void PrintCommand(TFMainWindow &w)
{
    CommitTypedValue(w);
    TQXDocument *doc = Active(w);
    if (dynamic_cast<TQXTextDocument *>(doc) == nullptr && dynamic_cast<TQXReview *>(doc) == nullptr) {
        Warn(&w, "Upozornění", Utf8ToQX("Dokument nelze vytisknout. Není aktivní žádný dokument."));
        return;
    }
    // Asked before composing, so a user who declines does not wait for the report.
    if (!GoOnDespiteOutputWarning(w, doc))
        return;
    std::unique_ptr<TWPDocument> text;
    {
        MessageWindow busy(dynamic_cast<TQXReview *>(doc) ? Utf8ToQX("Probíhá tisk posudku ...")
                                                          : Utf8ToQX("Probíhá tisk dokumentu ..."));
        text = ActiveDocumentText(w, doc);
    }
    if (!text)
        return;
    std::string error;
    const print::TPrintSupport *support = print::Support(&error);
    if (!support) {
        ShowMessage(&w, ToQString(Utf8ToQX("Chyba")), ToQString(Utf8ToQX(error)), MB_ICONERROR);
        return;
    }
    // Has to outlive the dialog: the dialog works on this printer by reference, and the device for
    // the print job is taken from the same object after the dialog is gone.
    const print::TPrinterPtr printer = print::NewPrinter(*support, true);
    // The dialog offers the choices of the last print of this run.
    SetNextFormData(&PrintOptions(), nullptr);
    std::unique_ptr<TFTisk> dialog(CreateForm<TFTisk>(&w, *printer));
    // A borrowed pointer. text is declared before dialog, so on an early return the dialog is
    // destroyed first and never holds a dead text.
    dialog->PrintText = text.get();
    if (Dialogs().RunModal(*dialog) != mrOk)
        return;
    // The dialog is taken down before the job starts. Its choices are not lost with it, as
    // PrintReport reads them from PrintOptions().
    dialog.reset();
    PrintReport(*text, support->Device(*printer), PrintOptions(), PdfQuality());
}

// The active document goes to support; its file is let go while the mail takes it and held
// again afterwards, whatever the outcome.
void MailCommand(TFMainWindow &w)
{
    TQXDocument *doc = Active(w);
    TQXString attachment;
    // Remembered so that the reopening below matches the closing exactly: a read-only document, or
    // one without a file, is neither closed nor reopened.
    const bool released = doc && doc->IsFileName() && !doc->ReadOnly;
    if (doc && doc->IsFileName()) {
        if (released)
            doc->CloseStream();
        attachment = doc->FileName;
    }
    const int result = SendSupportMail(attachment);
    // The notice about the mail client appears only after a successful hand-over and only when the
    // internal e-mail option is off.
    if (result != MAIL_OK)
        ShowMessage(&w, ToQString(Utf8ToQX("Chyba")), ToQString(SupportMailFailureMessage(result)), MB_ICONINFORMATION);
    else if (!GetOptionsGroup(OG_KOMUNIKACE)->GetBool("Pouzit interni e-mail"))
        ShowMessage(&w, ToQString(Utf8ToQX("Upozornění")), ToQString(MailClientNotice()), MB_ICONINFORMATION);
    // Nothing above returns early, so the file is taken back after a failed mail too.
    if (released)
        doc->OpenStream();
}

}  // namespace

TQXReview *ReviewBehind(TQXDocument *doc)
{
    if (auto *review = dynamic_cast<TQXReview *>(doc))
        return review;
    if (auto *text = dynamic_cast<TQXTextDocument *>(doc))
        return text->SourceReview;
    return nullptr;
}

// A text document gives its current text, an appraisal is composed anew at each call. Page fields
// are not filled here; the PDF, RTF and print functions and the preview do that through
// PrepareForOutput. A null document fails both casts and gives null.
std::unique_ptr<TWPDocument> ActiveDocumentText(TFMainWindow &w, TQXDocument *doc)
{
    auto text = std::make_unique<TWPDocument>();
    if (auto *t = dynamic_cast<TQXTextDocument *>(doc)) {
        *text = t->CurrentText();
        return text;
    }
    auto *review = dynamic_cast<TQXReview *>(doc);
    if (review == nullptr || !ComposeReport(w.QXReporter1(), *review, *text))
        return nullptr;
    return text;
}


// Composes, settles the target, then writes. VyhotoveniText is not touched, so a caller has to set
// it first, as the "MPDFClick" handler does; otherwise the number of the last printed copy would
// show.
bool PDFCreate(TFMainWindow &w, bool silent, const TQXString &name, QString *written, bool ask, const char *busy)
{
    CommitTypedValue(w);
    TQXDocument *doc = Active(w);
    if (dynamic_cast<TQXTextDocument *>(doc) == nullptr && dynamic_cast<TQXReview *>(doc) == nullptr) {
        Warn(&w, "Upozornění", Utf8ToQX("Dokument nelze převést do formátu PDF. Není aktivní žádný dokument."));
        return false;
    }
    // Optional because the notice is needed twice: during composing and again during writing, with
    // OutputTarget's question or dialog in between, which it must not cover.
    std::optional<MessageWindow> notice;
    if (busy)
        notice.emplace(Utf8ToQX(busy));
    std::unique_ptr<TWPDocument> source = ActiveDocumentText(w, doc);
    notice.reset();
    if (!source) {
        Warn(&w, "Chyba", Utf8ToQX("Nelze vytvořit výstup odhadu ve formátu PDF. "));
        return false;
    }
    // An empty name falls back to the document's own, with its extension replaced by ".pdf". If
    // that is empty too, OutputTarget opens the save dialog.
    const QString target = OutputTarget(w, name.IsEmpty() ? doc->FileName : name, ".pdf",
                                        "Dokument ve formátu PDF (*.pdf)", silent, "Výstup do PDF", ask);
    if (target.isEmpty())
        return false;
    TQXString error;
    if (busy)
        notice.emplace(Utf8ToQX(busy));
    const bool done = WriteReportPdf(*source, target.toStdString(), PdfQuality(), error);
    notice.reset();
    if (!done) {
        ShowMessage(&w, ToQString(Utf8ToQX("Chyba")), ToQString(error), MB_ICONERROR);
        return false;
    }
    // Set only on success; after a false result the caller's string is as it was.
    if (written)
        *written = target;
    return true;
}

TTextEditorWindow *PreviewReport(TFMainWindow &w)
{
    // The preview shows copy 1, whatever number the last print left here; PrepareForOutput reads
    // it below.
    VyhotoveniText = TQXString("1");
    CommitTypedValue(w);
    auto *review = dynamic_cast<TQXReview *>(Active(w));
    if (review == nullptr) {
        Warn(&w, "Upozornění", Utf8ToQX("Nelze zobrazit výpočet odhadu. Není aktivní žádný odhad."));
        return nullptr;
    }
    std::unique_ptr<TWPDocument> report;
    {
        MessageWindow busy(Utf8ToQX("Probíhá výpočet posudku ..."));
        report = ActiveDocumentText(w, review);
    }
    if (!report) {
        Warn(&w, "Chyba", Utf8ToQX("Nelze zobrazit výpočet odhadu. "));
        return nullptr;
    }
    // Made without a file name, unlike the document of EditCommand. SourceReview lets the PDF
    // command find the appraisal while the preview is the active document.
    auto *doc = new TQXTextDocument();
    doc->SourceReview = review;
    // read as it prints: the copy number, date and page count in the headers
    doc->LoadFromRichText(PrepareForOutput(*report));
    auto *window = dynamic_cast<TTextEditorWindow *>(doc->CreateWindow());
    if (window == nullptr) {
        delete doc;
        return nullptr;
    }
    window->SetReadOnly(true);
    w.ShowDocumentWindow(doc, window);
    return window;
}

// Each handler captures the window by reference, so the window must outlive its handlers. The data
// classes and text documents are registered first, before a command could need them.
void InstallReportCommands(TFMainWindow &w)
{
    RegisterReportComposeDataClasses();
    RegisterTextDocuments();
    ShowMailWindowHook = &ShowMailWindow;
    w.SetHandler(QStringLiteral("Print"), [&w] { PrintCommand(w); });
    w.SetHandler(QStringLiteral("BPreviewClick"), [&w] { PreviewReport(w); });
    w.SetHandler(QStringLiteral("MRTFClick"), [&w] { WriteRtfCommand(w); });
    w.SetHandler(QStringLiteral("BEditClick"), [&w] { EditCommand(w); });
    w.SetHandler(QStringLiteral("BWordClick"), [&w] { ExternalOpenCommand(w); });
    w.SetHandler(QStringLiteral("MPDFClick"), [&w] {
        VyhotoveniText = TQXString();
        // the proposed name may come from the value being typed
        CommitTypedValue(w);
        // Goes through ReviewBehind so that a preview or an edited report is also named after its
        // appraisal.
        TQXReview *review = ReviewBehind(Active(w));
        TQXString name;
        if (review && *ShellRegistry().ExportFileName)
            name = ShellRegistry().ExportFileName(review, TQXString(), ".pdf", true);
        // without the bank's name (no estimate number) every appraisal's report would get the
        // same one: the document's own name is proposed and the user asked
        if (!GoOnDespiteOutputWarning(w, Active(w)))
            return;
        // If the hook gives a name, ask is false and the file is written without a dialog unless
        // it exists already. If it gives none, the appraisal's name is only proposed. With no
        // appraisal behind the document, ask is false and PDFCreate uses the document's own name.
        const bool ask = review && name.IsEmpty();
        if (ask)
            name = review->FileName;
        QString target;
        const bool written = PDFCreate(w, false, name, &target, ask, "Probíhá sestavení dokumentu ...");
        // the file written, which the user may have named otherwise than proposed
        if (written)
            ShowMessage(&w, ToQString(Utf8ToQX("Upozornění")),
                        ToQString(Utf8ToQX("Výstup souboru ")) + target +
                            ToQString(Utf8ToQX(" do formátu PDF byl úspěšně dokončen")),
                        MB_ICONINFORMATION);
    });
    w.SetHandler(QStringLiteral("Mail1Click"), [&w] { MailCommand(w); });
}
