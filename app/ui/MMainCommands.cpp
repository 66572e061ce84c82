// The main window's document commands, autosave tick, application-state hooks, quick values
// and close query.
#include "MMainWindow.h"

#include "Cp1250.h"
#include "DocumentCommands.h"
#include "QXDialogs.h"
#include "QXFileDialogs.h"
#include "MCreateFileDialog.h"
#include "MMessage.h"
#include "MObjekt.h"
#include "MPosudek.h"
#include "Posudek.h"
#include "QXAppStatus.h"
#include "QXComDef.h"
#include "QXConsistList.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXFiles.h"
#include "QXHeldInput.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXWinControl.h"
#include "QuickValues.h"
#include "QuickValuesBar.h"
#include "ReportCompose.h"
#include "TextDocuments.h"
#include "StatusPanels.h"
#include "ShellRegistry.h"
#include "FrameContext.h"
#include "volby.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTimer>

namespace {

const TQXString kWarning = "Upozornění"_cz;

// The methodology of a new appraisal: the bank's (type 256), else the first registered one.
TQXMReview *NewReviewMethodology()
{
    if (TQXMReview *bank = TQXRegReviewHierarchy::FindMethodologyByType(256))
        return bank;
    return TQXRegReviewHierarchy::GetMethodology(0);
}

// Where file dialogs open: the appraisals' folder of the options, made when it is the one the
// program proposes and is still missing (a fresh home has none); the home folder when the
// options name a folder that is gone.
QString AppraisalsFolder()
{
    TQXDataObject *adresar = GetOptionsGroup(OG_ADRESAR);
    const TQXString folder = adresar ? adresar->GetString("Adresar open") : GetDefaultDocumentsDir();
    if (EnsureProposedFolder(folder, GetDefaultDocumentsDir()))
        return ToQString(folder);
    return QDir::homePath();
}

QWidget *FormOf(TQXAppWindow *window)
{
    return dynamic_cast<QWidget *>(window);
}

// The shown window the document commands act on: the active one of the application status.
TQXForm *ActiveForm(TQXAppStatus &status)
{
    return dynamic_cast<TQXForm *>(status.ActiveWindow());
}

}  // namespace

void TFMainWindow::InstallDocumentCommands()
{
    FileDialogFolder.Set(&AppraisalsFolder);
    SetHandler(QStringLiteral("NewBQ"), [this] { NewBQ(); });
    SetHandler(QStringLiteral("Open"), [this] { Open(); });
    SetHandler(QStringLiteral("Save"), [this] { Save(); });
    RegisterTextDocuments();
    SetHandler(QStringLiteral("BNewDocClick"), [this] { NewDocument(new TQXTextDocument()); });
    SetHandler(QStringLiteral("FotoEditor1Click"), [this] { NewDocument(new TQXFotoDocument()); });
    SetHandler(QStringLiteral("SaveAs"), [this] { SaveAs(); });
    SetHandler(QStringLiteral("MObjectClick"), [this] { MObjectClick(); });
    connect(FTimer, &QTimer::timeout, this, [this] {
        try {
            AutoSave();
        } catch (const std::exception &e) {
            ShowExceptionChain(e);
        }
    });
    connect(FMdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
        if (sub)
            FollowMaximised(*FMdi, *sub);
        if (sub)
            MdiActivated(sub->widget());
        else if (!FValApplication->ActiveWindow())
            FollowWorkArea();
    });
    // Closing a tool window or a dialog leaves no active window, and the work area does not
    // report its sub-window again (it never stopped being the active one): without this the
    // quick values stop following the edits.
    FValApplication->ActiveWindowGone = [this] {
        QTimer::singleShot(0, this, [this] {
            if (!FValApplication->ActiveWindow())
                FollowWorkArea();
        });
    };
}

namespace {

bool IsRegisteredWindow(const TQXAppStatus &status, const TQXAppWindow *window)
{
    for (int i = 0; i < status.GetNumDocWnd(); ++i)
        if (status.GetDocWindow(i) == window)
            return true;
    for (int i = 0; i < status.GetNumChildWnd(); ++i)
        if (status.GetChildWindow(i) == window)
            return true;
    return false;
}

}  // namespace

void TFMainWindow::MdiActivated(QWidget *widget)
{
    // a text or photo window is no form, yet its document is the one the commands act on
    auto *window = dynamic_cast<TQXAppWindow *>(widget);
    if (!window)
        return;
    // such a window is registered while it is open: one that closed and waits for its deletion
    // is no window to work in (it would stay the active one after it is gone). One the area made
    // active as it was made, before it was registered (a new or opened text window), becomes the
    // active window once it is: the area does not say so again.
    if (!dynamic_cast<TQXForm *>(widget) && !IsRegisteredWindow(*FValApplication, window)) {
        const QPointer<QWidget> made(widget);
        QTimer::singleShot(0, this, [this, made] {
            auto *registered = dynamic_cast<TQXAppWindow *>(made.data());
            if (registered && IsRegisteredWindow(*FValApplication, registered) && FMdi->activeSubWindow() &&
                FMdi->activeSubWindow()->widget() == made)
                MdiActivated(made);
        });
        return;
    }
    // the format tools act on the rich text of the window in use only
    if (FActiveRichText && !widget->isAncestorOf(FActiveRichText))
        DisableEditTools(FActiveRichText);
    // A window the document framework already made the active one (opened, new, from the
    // recent-file list) still needs its commands and its quick values: the hooks always run.
    FValApplication->ChangeActiveWnd(window);
    // a window that values nothing has no figures of its own: those of the window before go
    if (!dynamic_cast<TFPosudek *>(widget) && !dynamic_cast<TFObjekt *>(widget) && !MethodShownIn(widget))
        QuickValues.Requested &= QV_TOOL_PANELS;
    auto *form = dynamic_cast<TQXForm *>(widget);
    CallHook(&TQXConfig::FormActivatedHook, form);
    CallHook(&TQXConfig::DataChangedHook, form);
}

void TFMainWindow::FollowWorkArea()
{
    // the last one the user saw of the forms still registered (one that is closing is not)
    const QList<QMdiSubWindow *> subs = FMdi->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        QWidget *shown = (*it)->widget();
        auto *window = dynamic_cast<TQXAppWindow *>(shown);
        if (window && (*it)->isVisible() && IsRegisteredWindow(*FValApplication, window)) {
            MdiActivated(shown);
            return;
        }
    }
    // no appraisal or object window left: nothing of the last one stays on the bar
    QuickValues.Requested = QV_TOOL_PANELS;
    QuickValues.Shown = 0;
    UpdateStatusBar();
    FormActivated();
}

void TFMainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // back from a tool window or dialog that stays open: the work area's window is the
    // active one again
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        TQXAppWindow *active = FValApplication->ActiveWindow();
        if (!active || !IsRegisteredWindow(*FValApplication, active))
            FollowWorkArea();
    }
}

// ---- new, open, save --------------------------------------------------------------------------

void TFMainWindow::NewBQ()
{
    TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
    const bool named = program->GetBool("Auto save") && program->GetBool("Required name");
    TQXString path;
    if (named) {
        SetNextFormData(nullptr, nullptr);
        auto dialog = std::unique_ptr<TFCreateFileDialog>(CreateForm<TFCreateFileDialog>(this, &path));
        if (Dialogs().RunModal(*dialog) != mrOk)
            return;
        const TQXString folder = FolderOfPath(path);
        if (!EnsureProposedFolder(folder, GetOptionsGroup(OG_ADRESAR)->GetString("Adresar"))) {
            QXMessageBox("Neplatná cesta souboru!"_cz, kWarning, MB_OK | MB_ICONINFORMATION);
            return;
        }
    }
    TQXMReview *methodology = NewReviewMethodology();
    if (!methodology) {
        QXMessageBox("Nový odhad nelze založit: program nemá žádnou metodiku posudku."_cz, kWarning,
                     MB_OK | MB_ICONWARNING);
        return;
    }
    auto review = std::make_unique<TQXReview>(methodology);
    TQXAppWindow *window = review->CreateWindow();
    if (!window)
        throw EQXException("okno dokumentu nelze vytvořit"_cz);
    review->Window = window;
    if (named) {
        try {
            review->WriteToFile(path);
        } catch (...) {
            delete FormOf(window);
            throw;
        }
        FValApplication->AddMRUItem(path);
    }
    ShowDocumentWindow(review.release(), window);
}

void TFMainWindow::ShowDocumentWindow(TQXDocument *document, TQXAppWindow *window)
{
    FValApplication->InsertDocWnd(window, document);
    FValApplication->ChangeActiveWnd(window);
    window->SetCaption(document->GetWindowCaption());
    window->ShowWindow();
    // the area activated the window as it was made, before it was registered: it follows now
    auto *widget = dynamic_cast<QWidget *>(window);
    if (widget && FMdi->activeSubWindow() && FMdi->activeSubWindow()->widget() == widget &&
        FValApplication->ActiveWindow() == window)
        MdiActivated(widget);
}

TQXAppWindow *TFMainWindow::NewDocument(TQXDocument *created)
{
    std::unique_ptr<TQXDocument> document(created);
    TQXAppWindow *window = document->CreateWindow();
    if (!window)
        return nullptr;
    ShowDocumentWindow(document.release(), window);
    return window;
}

namespace {

// The filter entry names the kind of document; a file whose name says another kind the
// dialog lists (a typed name, or a text picked while appraisals were listed) opens as that.
uint32_t OpenedType(int entry, const TQXString &path, const QString &filter)
{
    const uint32_t chosen = entry == 2 ? DOC_TYPE_TEXT : entry == 3 ? DOC_TYPE_FOTO : DOC_TYPE_REVIEW;
    const QStringList parts = filter.split(QLatin1Char('|'));
    const QString name = QFileInfo(ToQString(path)).fileName();
    for (int i = 1; i < parts.size(); i += 2)
        for (const QString &pattern : parts[i].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (QDir::match(pattern, name)) {
                const int listed = i / 2 + 1;
                return listed == 2 ? DOC_TYPE_TEXT : listed == 3 ? DOC_TYPE_FOTO : DOC_TYPE_REVIEW;
            }
    return chosen;
}

}  // namespace

void TFMainWindow::Open()
{
    TFileRequest request;
    request.Title = ToQString("Otevřít soubor"_cz);
    request.Folder = ToQString(GetOptionsGroup(OG_ADRESAR)->GetString("Adresar open"));
    request.DefaultSuffix = QStringLiteral("POS");
    request.Filter = ToQString(FValApplication->GetDocFilter());
    if (Dialogs().ChooseFile(this, request)) {
        const TQXString path = FromQString(request.Chosen);
        const int entry = request.FilterIndex;
        const uint32_t type = OpenedType(entry, path, request.Filter);
        TQXDocument *document = FValApplication->OpenDocument(path, type);
        // a document just read is what its file holds
        if (document)
            document->Saved = true;
        if (document && entry == 4 && type == DOC_TYPE_REVIEW) {
            // a backup is read, never written over or autosaved
            document->ReadOnly = true;
            document->CloseStream();
            QXMessageBox("Otevíráte záložní kopii!\n\n U záložní kopie se neprovádí automatické ukládání odhadu a nejde "
                         "běžným způsobem uložit.\n\nPro korektní uložení souboru použijte funkci \"Uložit jako\" z menu "
                         "Soubor."_cz,
                         "Upozornění!"_cz, MB_OK | MB_ICONWARNING);
        }
    }
    CallHook(&TQXConfig::DataChangedHook, nullptr);
}

void TFMainWindow::Save()
{
    CommitActiveEdit(ActiveForm(*FValApplication));
    TQXDocument *document = FValApplication->ActiveDocument();
    if (!document)
        return;
    if (document->ReadOnly) {
        QXMessageBox(TQXString("Soubor je otevřen pouze pro čtení,\r\n"_cz) +
                         "proto jej nelze uložit pod stejným názvem.\r\n"_cz +
                         "Pro uložení zvolte nabídku \"Uložit jako\".\r\n"_cz,
                     kWarning, MB_OK | MB_ICONINFORMATION);
        return;
    }
    SaveReview(document);
}

void TFMainWindow::SaveAs()
{
    CommitActiveEdit(ActiveForm(*FValApplication));
    TQXDocument *document = FValApplication->ActiveDocument();
    if (!document) {
        QXMessageBox("Soubor nelze uložit protože není aktivní žádný dokument."_cz, kWarning, MB_OK | MB_ICONINFORMATION);
        return;
    }
    SaveReviewAs(document);
}

namespace {

// Writes the document under path with the autosave timer stopped; the timer runs again
// whatever happens.
void WriteWithTimerStopped(TFMainWindow &window, TQXDocument &document, const TQXString &path, const char *message)
{
    MessageWindow notice(message);
    window.ValApplication().WaitForAutoSave();
    const bool running = window.Timer()->isActive();
    window.Timer()->stop();
    try {
        document.WriteToFile(path);
    } catch (...) {
        if (running)
            window.Timer()->start();
        throw;
    }
    window.ValApplication().AddMRUItem(document.FileName);
    if (running)
        window.Timer()->start();
    notice.Hide();
    if (document.Window)
        document.Window->SetCaption(document.GetWindowCaption());
}

}  // namespace

bool TFMainWindow::SaveReview(TQXDocument *document)
{
    if (!document->IsFileName())
        return SaveReviewAs(document);
    WriteWithTimerStopped(*this, *document, document->FileName, "Probíhá ukládání posudku ..."_cz);
    return true;
}

bool TFMainWindow::SaveReviewAs(TQXDocument *document)
{
    TFileRequest request;
    request.Save = true;
    request.Title = ToQString(TQXString("Uložit "_cz) + document->GetTitle());
    request.Folder = ToQString(GetOptionsGroup(OG_ADRESAR)->GetString("Adresar"));
    // an unnamed document proposes its own name (an appraisal's number and year, a text's first
    // words)
    QString name = ToQString(document->IsFileName() ? document->FileName : document->GetFileName());
    if (const auto dot = name.lastIndexOf(QLatin1Char('.')); dot > name.lastIndexOf(QLatin1Char('/')))
        name.truncate(dot);
    request.FileName = name;
    QString suffix = ToQString(document->GetExtension());
    if (suffix.startsWith(QStringLiteral("*.")))
        suffix = suffix.mid(2);
    request.DefaultSuffix = suffix;
    request.Filter = ToQString(document->GetFilter());
    const TQXDocumentRef held(document);
    // the document may have been closed while the dialog was up (its loop's last turn takes keys)
    if (!Dialogs().ChooseFile(this, request) || held.Get() == nullptr)
        return false;
    QString chosen = request.Chosen;
    // a typed name without extension still gets the document's
    if (!suffix.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += QLatin1Char('.') + suffix;
    WriteWithTimerStopped(*this, *document, FromQString(chosen), "Probíhá ukládání odhadu ..."_cz);
    return true;
}

// ---- autosave ------------------------------------------------------------------------------------

void TFMainWindow::AutoSave()
{
    TQXAppStatus &status = *FValApplication;
    if (status.AutoSaveBusy())
        return;
    TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
    const bool ownFiles = program->GetBool("Auto save");
    const uint32_t lastSave = program->GetDword("Last Save Time");
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<MessageWindow> notice;
    // a first autosave has no time yet and shows the notice; a window shown over an open
    // selection list would close its menu under the user's pointer
    if (status.GetActive() && (lastSave > 500 || lastSave == 0xFFFFFFFFu) && !Globals->PopupMenuActive) {
        notice = std::make_unique<MessageWindow>("Probíhá automatické ukládání odhadu ..."_cz, Qt::BusyCursor);
        notice->Form()->setWindowTitle(ToQString("Upozornění programu Valmero"_cz));
    }
    status.AutoSave(ownFiles);
    notice.reset();
    program->SetDword("Last Save Time", static_cast<uint32_t>(clock.elapsed()));
}

// ---- status bar and hooks -------------------------------------------------------------------------

void TFMainWindow::UpdateStatusBar()
{
    std::vector<TStatusPanel> panels;
    // a window that shows pages (a preview) names the page it shows
    const auto *active = dynamic_cast<QWidget *>(FValApplication->ActiveWindow());
    const TQXString pageText = active ? FromQString(active->property(kPageTextProperty).toString()) : TQXString();
    if (BuildStatusPanels(QuickValues, FQuickValues->width(), panels, pageText, FQuickValues->TextWidth()))
        FQuickValues->SetPanels(std::move(panels));
    else if (QuickValues.Requested == 0 && !FQuickValues->Panels().empty() &&
             FQuickValues->Panels().front().Kind != TStatusPanelKind::OwnerDrawn)
        // nothing asked for: no figures of a window before stay (a text window's own panels do)
        FQuickValues->SetPanels({});
    FQuickValues->PageLayout = GetOptionsGroup(OG_PROGRAM) ? GetOptionsGroup(OG_PROGRAM)->GetByte("Format stranky") : 2;
    FQuickValues->ToolsActive = FActiveRichText != nullptr;
    if (auto *rich = dynamic_cast<TQXRichText *>(FActiveRichText.data()))
        FQuickValues->FieldNames = rich->GetFieldViewMode() == vmNames;
    FQuickValues->update();
}

void TFMainWindow::FormActivated()
{
    TQXAppWindow *active = FValApplication->ActiveWindow();
    const bool review = dynamic_cast<TFPosudek *>(active) != nullptr;
    // a document window values the object of its valuation page
    const bool object = dynamic_cast<TFObjekt *>(active) != nullptr || MethodShownIn(dynamic_cast<QWidget *>(active));
    for (const char *name : {"BPreview", "BEdit", "BWord", "MRTF", "MPreview", "MEdit", "MWord"})
        if (QAction *a = Action(QString::fromLatin1(name)))
            a->setEnabled(review);
    if (QAction *a = Action(QStringLiteral("MPDF")))
        a->setEnabled(true);
    if (QAction *a = Action(QStringLiteral("ExportdoXML1")))
        a->setEnabled(false);
    for (const char *name : {"BObject", "MObject"})
        if (QAction *a = Action(QString::fromLatin1(name))) {
            a->setVisible(true);
            a->setEnabled(review || object);
        }
}

namespace {

void AppControlActivated(TQXComponent *control)
{
    TFMainWindow *w = FMainWindow;
    if (!w)
        return;
    w->ActiveEdit = dynamic_cast<QWidget *>(control);
    w->EnableClipboardTools(true);
    w->EnablePasteTools(true);
    if (w->ActiveRichText())
        w->DisableEditTools(w->ActiveRichText());
}

void AppControlEdited(TQXComponent *control)
{
    TFMainWindow *w = FMainWindow;
    if (!w)
        return;
    w->ActiveEdit = dynamic_cast<QWidget *>(control);
    // the focus comes back with the selection it left, as after a menu of the main window
    auto *edited = dynamic_cast<TQXWinControl *>(control);
    w->EnableClipboardTools(edited && edited->HasSelectedText());
    w->EnablePasteTools(true);
    if (auto *rich = dynamic_cast<TQXRichText *>(control)) {
        w->EnableEditTools(rich);
        w->UpdateStatusBar();
        w->EnableTextStoreTools(true);
        if (*ShellRegistry().TextStoreOffers && ShellRegistry().TextStoreOffers(w, rich))
            w->EnableTextStorePaste(true);
        return;
    }
    if (w->ActiveRichText())
        w->DisableEditTools(w->ActiveRichText());
}

void AppControlDeactivated(TQXComponent *)
{
    if (FMainWindow) {
        FMainWindow->ActiveEdit = nullptr;
        FMainWindow->EnableClipboardTools(false);
    }
}

void AppSelectionPresent(TQXComponent *)
{
    if (FMainWindow)
        FMainWindow->EnableClipboardTools(true);
}

void AppSelectionAbsent(TQXComponent *)
{
    if (FMainWindow)
        FMainWindow->EnableClipboardTools(false);
}

// Live recalculation after every edit. Only an edit of a control marks the document changed:
// a window that merely becomes active, or a document just opened, is not a change (it would
// make closing ask about changes nobody made).
void AppDataChanged(TQXComponent *sender)
{
    TFMainWindow *w = FMainWindow;
    if (!w)
        return;
    TQXAppStatus &status = w->ValApplication();
    const bool edit = sender && !dynamic_cast<TQXForm *>(sender);
    if (TQXDocument *document = status.ActiveDocument()) {
        if (edit)
            document->Saved = false;
        w->UpdateStatusBar();
    }
    // an object window, or the window of a structure on a building's own list: its own method,
    // never the figures of the window before
    auto *shown = dynamic_cast<QWidget *>(status.ActiveWindow());
    if (TQXMethod *method = dynamic_cast<TFPosudek *>(shown) ? nullptr : MethodShownIn(shown);
        method || dynamic_cast<TFObjekt *>(shown)) {
        if (!method)
            return;
        // nothing of the window before stays on the bar: a method that names no quick values of
        // its own shows its price
        const uint64_t tools = QuickValues.Requested & QV_TOOL_PANELS;
        QuickValues = TQuickValues{};
        QuickValues.Requested = tools;
        const double price = method->Calc(QuickValues);
        if ((QuickValues.Requested & ~QV_TOOL_PANELS) == 0) {
            QuickValues.CC = price;
            QuickValues.Requested |= QV_CC;
        }
        w->UpdateStatusBar();
        TQXObject *object = method->Object;
        if (object && object->ShareInputData) {
            for (uint16_t i = 0; i < object->GetMethodCount(); ++i)
                if (TQXMethod *other = object->GetMethod(i); other && other != method)
                    other->Data.Assign(&method->Data);
        }
        return;
    }
    if (auto *posudek = dynamic_cast<TFPosudek *>(status.ActiveWindow())) {
        TQXReview *review = posudek->Review();
        if (!review)
            return;
        for (void (*edited)(QWidget *) : *ShellRegistry().PageEdited)
            edited(posudek);
        // The summary keeps the methods whose inputs it saw unchanged; the method of a page that
        // shows one (the single-object page) may have had its own data edited.
        if (TQXMethod *onPage = MethodShownIn(posudek))
            onPage->Dirty = true;
        // the bar shows the document's summary: the report data is made when a report asks
        review->PrepareSummary();
        FillDocumentQuickValues(review->Data, QuickValues);
        w->UpdateStatusBar();
    }
}

void AppFormActivated(TQXComponent *)
{
    if (FMainWindow)
        FMainWindow->FormActivated();
}

}  // namespace

void InstallAppStateHooks()
{
    Globals->ActiveHook = &AppControlActivated;
    Globals->EditedHook = &AppControlEdited;
    Globals->InactiveHook = &AppControlDeactivated;
    Globals->SelectHook = &AppSelectionPresent;
    Globals->UnselectHook = &AppSelectionAbsent;
    Globals->DataChangedHook = &AppDataChanged;
    Globals->FormActivatedHook = &AppFormActivated;
}

// ---- closing ----------------------------------------------------------------------------------------

bool TFMainWindow::FormCloseQuery()
{
    TQXAppStatus &status = *FValApplication;
    TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
    if (program && program->GetBool("Auto save") && status.GetNumDocWnd() > 0 &&
        QXMessageBox(MainCloseQuestion(), kWarning, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    while (status.GetNumDocWnd() > 0) {
        TQXAppWindow *window = status.ActiveWindow();
        // the active window may be a child window; its document window closes it with it
        bool isDoc = false;
        for (int i = 0; i < status.GetNumDocWnd(); ++i)
            isDoc = isDoc || status.GetDocWindow(i) == window;
        if (!isDoc)
            window = status.GetDocWindow(0);
        auto *form = dynamic_cast<TQXForm *>(window);
        if (!form) {
            // a text or photo window asks in its own close, through its frame in the work area
            QWidget *widget = dynamic_cast<QWidget *>(window);
            QWidget *frame = widget && qobject_cast<QMdiSubWindow *>(widget->parentWidget()) ? widget->parentWidget() : widget;
            if (frame && !frame->close())
                return false;
            if (IsRegisteredWindow(status, window))
                status.DeleteWnd(window);
            continue;
        }
        if (!form->CommitPendingEdits() || !form->CloseQuery())
            return false;
        form->CloseWindow();
        // a key or close request waiting now runs after the program's close, not inside it
        RunEventsWithoutInput();
    }
    return true;
}

void TFMainWindow::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    DisableEditTools(FActiveRichText);
    FValApplication->StoreStatus();
    CommitActiveEdit(ActiveForm(*FValApplication));
    event->accept();
}

// ---- value one object ----------------------------------------------------------------------

TQXAppWindow *TFMainWindow::MObjectClick()
{
    TQXMethod *method = MethodShownIn(dynamic_cast<QWidget *>(FValApplication->ActiveWindow()));
    if (!method) {
        QXMessageBox("Aktivní okno nezobrazuje žádný oceňovaný objekt. Objekt lze ocenit v jeho okně nebo na stránce jeho ocenění."_cz,
                     kWarning, MB_OK | MB_ICONINFORMATION);
        return nullptr;
    }
    return ValueMethod(method);
}

TQXAppWindow *TFMainWindow::ValueMethod(TQXMethod *method)
{
    if (!method)
        return nullptr;
    auto *objekt = dynamic_cast<TQXForm *>(FValApplication->ActiveWindow());
    MessageWindow notice("Oceňuje se objekt ..."_cz, Qt::WaitCursor);
    CommitActiveEdit(objekt);
    TQXConsistList list;
    if (method->Variant && method->Variant->Validate)
        method->Variant->Validate(method, list);
    const TQXString text = list.AsText();
    if (list.IsError()) {
        notice.Hide();
        QXMessageBox(TQXString("Nelze zobrazit výpočet objektu. "_cz) + text, "Chyba", MB_OK | MB_ICONWARNING);
        return nullptr;
    }
    if (list.IsWarning())
        QXMessageBox(text, kWarning, MB_OK | MB_ICONINFORMATION);
    TQXMVariant *variant = method->Variant;
    TQXDataClassObject result(variant ? variant->ResultClass : nullptr);
    if (variant && variant->Calculate)
        variant->Calculate(method, QuickValues, &result);
    UpdateStatusBar();
    TWPDocument report;
    if (!ComposeObjectReport(*FReporter, *method, result, report))
        return nullptr;
    auto document = std::make_unique<TQXTextDocument>();
    // the report is no document of the user's: closing it asks nothing
    document->Saved = true;
    document->LoadFromRichText(report);
    TQXAppWindow *window = document->CreateWindow();
    if (!window)
        return nullptr;
    notice.Hide();
    ShowDocumentWindow(document.release(), window);
    return window;
}
