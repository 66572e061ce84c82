// The text document's window: page view for reports, editor for editable text.
#include "MTextEditor.h"

#include "Cp1250.h"
#include "MMainWindow.h"
#include "MTextEditorFrame.h"
#include "QXAppStatus.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXFiles.h"
#include "QXMessageSink.h"
#include "volby.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QuickValuesBar.h"
#include "StatusPanels.h"
#include "ReportOutput.h"
#include "FrameContext.h"
#include "WPPageRenderer.h"

#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Pages on screen at 96 dpi and 100 %.
constexpr double kScreenScale = 96.0 / 1440.0;

// A text window is a window of the main window's work area when there is one.
TTextEditorWindow *MakeTextEditor(TQXTextDocument *doc)
{
    auto *w = new TFTextEditor(doc);
    if (FMainWindow) {
        QMdiSubWindow *sub = FMainWindow->MdiArea()->addSubWindow(w);
        // restored: one page wide, as tall as the work area allows
        sub->resize(860, std::max(600, FMainWindow->MdiArea()->height() - 20));
        // it opens maximised, from when it is first shown
        sub->setWindowState(sub->windowState() | Qt::WindowMaximized);
    }
    return w;
}

}  // namespace

TFTextEditor::TFTextEditor(TQXTextDocument *doc, QWidget *parent)
    : TDocumentView(doc, parent), FTextEditorFrame1(new TFTextEditorFrame(this, this)), FPagesView(new QScrollArea(this))
{
    setWindowTitle(ToQString("Textový editor"_cz));
    TQXRichText *edit = Editor();
    edit->KeepsFileBounds = true;
    // the template commands of a text are shown here in any case, underlined in fuchsia
    TWPHiddenTextAttr hidden = edit->GetHiddenTextAttr();
    hidden.Hidden = false;
    hidden.UnderlineColor = 0xFF00FF;
    edit->SetHiddenTextAttr(hidden);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FTextEditorFrame1);
    layout->addWidget(FPagesView);
    FPagesView->setBackgroundRole(QPalette::Dark);
    FPagesView->setAlignment(Qt::AlignHCenter);
    FPagesView->hide();
    connect(FPagesView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ShowPagePosition(); });
    resize(900, 1000);
    FTextEditorFrame1->ApplyPageSettings();
    // the window's panels from its creation on; the button panel comes when it is activated
    if (FMainWindow) {
        TQuickValuesBar *bar = FMainWindow->QuickValuesBar();
        bar->SetPanels(TextWindowStatusPanels(bar->width(), TQXString(), false));
    }
    // what the user types makes the document unsaved; loading a text does not, even into an
    // editor that has the focus
    connect(edit, &QTextEdit::textChanged, this, [this, edit] {
        if (FDoc && edit->MStatus() == stEdited && !edit->Showing())
            FDoc->Saved = false;
    });
}

TQXRichText *TFTextEditor::Editor() const
{
    return FTextEditorFrame1->QXRichText1;
}

TFTextEditor::~TFTextEditor()
{
    RemoveStatusPanels();
}

bool TFTextEditor::event(QEvent *event)
{
    // Qt hands the main window's activation (a dialog or tool window closed) to every window of
    // its work area: only the one the user works in puts its panels on the bar or takes them off
    const bool type = event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate;
    if (type && IsActiveWindow()) {
        if (event->type() == QEvent::WindowActivate) {
            if (!FReadOnly)
                FTextEditorFrame1->ApplyPageSettings();
            ShowStatusPanels();
        } else {
            RemoveStatusPanels();
        }
    }
    return TDocumentView::event(event);
}

bool TFTextEditor::IsActiveWindow() const
{
    if (FMainWindow && FMainWindow->ValApplication().ActiveWindow() == this)
        return true;
    const auto *frame = qobject_cast<const QMdiSubWindow *>(parentWidget());
    return !frame || (frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame);
}

void TFTextEditor::ShowStatusPanels()
{
    // the text's focus has brought the tool panels of the rich text already
    if (!FMainWindow || FMainWindow->ActiveRichText() == Editor())
        return;
    TQuickValuesBar *bar = FMainWindow->QuickValuesBar();
    bar->SetPanels(TextWindowStatusPanels(bar->width(), FromQString(property(kPageTextProperty).toString())));
}

// The page under the middle of the view, of all pages; the bar follows while this window is
// the active one.
void TFTextEditor::ShowPagePosition()
{
    int page = 0;
    if (FReadOnly && FPages > 0 && FPagesView->widget()) {
        if (QLayout *column = FPagesView->widget()->layout())
            column->activate();
        const int middle = FPagesView->verticalScrollBar()->value() + FPagesView->viewport()->height() / 2;
        page = 1;
        const QList<QLabel *> shown = FPagesView->widget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
        for (int i = 0; i < shown.size(); ++i)
            if (shown[i]->y() <= middle)
                page = i + 1;
    }
    setProperty(kPageTextProperty, page > 0 ? ToQString(PageStatusText(page, FPages)) : QString());
    if (!FMainWindow || FMainWindow->ValApplication().ActiveWindow() != this)
        return;
    TQuickValuesBar *bar = FMainWindow->QuickValuesBar();
    if (!bar->Panels().empty() && bar->Panels().front().Kind == TStatusPanelKind::OwnerDrawn)
        ShowStatusPanels();
    else
        FMainWindow->UpdateStatusBar();
}

void TFTextEditor::RemoveStatusPanels()
{
    // only the window's own panels: another window may have put its own meanwhile
    TQuickValuesBar *bar = FMainWindow ? FMainWindow->QuickValuesBar() : nullptr;
    if (!bar || bar->Panels().empty() || bar->Panels().front().Kind != TStatusPanelKind::OwnerDrawn)
        return;
    bar->SetPanels({});
}

bool TFTextEditor::CloseQuery()
{
    if (!FDoc || FReadOnly || FDoc->ReadOnly || FDoc->Saved || !FMainWindow)
        return true;
    TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
    const bool named = !FDoc->FileName.IsEmpty();
    if (!(program && program->GetBool("Auto save") && named)) {
        const TQXString text = (named ? TQXString("Textový dokument "_cz) + GetName(FDoc->FileName) : GetCaption()) +
                               "\r\n" + "není uložen, chcete jej před zavřením okna uložit?\r\n"_cz;
        const int answer = QXMessageBox(text, "Upozornění"_cz, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return false;
        if (answer == IDNO)
            return true;
    }
    try {
        // what is being typed belongs to the saved text; a cancelled save dialog keeps the
        // window and its text
        CommitActiveEdit(window());
        return FMainWindow->SaveReview(FDoc);
    } catch (const std::exception &e) {
        ShowExceptionChain(e);
        return false;
    }
}

void TFTextEditor::SaveText(TWPDocument &doc) const
{
    // a save writes the text; the view stays as it is, unlaid-out parts and all
    doc = FReadOnly ? FText : Editor()->DocumentWithTyping();
}

void TFTextEditor::LoadText(const TWPDocument &doc)
{
    FText = doc;
    Editor()->Text().Doc() = FText;
    Editor()->RefreshView();
    if (FReadOnly)
        ShowPages();
}

void TFTextEditor::SetReadOnly(bool readOnly)
{
    // edits made so far are kept; an untouched text keeps what the editor cannot show (page
    // breaks, headers and footers)
    if (!FReadOnly && readOnly)
        FText = Editor()->Text().Doc();
    FReadOnly = readOnly;
    FTextEditorFrame1->SetReadOnly(readOnly);
    FTextEditorFrame1->setVisible(!readOnly);
    FPagesView->setVisible(readOnly);
    if (readOnly)
        ShowPages();
}

void TFTextEditor::ShowPages()
{
    const TWPDocument doc = PrepareForOutput(FText);
    TWPPageLayout layout(doc);
    FPages = layout.PageCount();
    auto *pages = new QWidget;
    auto *column = new QVBoxLayout(pages);
    column->setSpacing(12);
    const QSize size(int(doc.Page.Width * kScreenScale), int(doc.Page.Height * kScreenScale));
    for (int page = 1; page <= FPages; ++page) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(kScreenScale, kScreenScale);
        layout.PaintPage(painter, page);
        painter.end();
        auto *label = new QLabel;
        label->setPixmap(QPixmap::fromImage(image));
        label->setFrameShape(QFrame::Box);
        column->addWidget(label);
    }
    FPagesView->setWidget(pages);
    ShowPagePosition();
}

void RegisterTextEditorWindow()
{
    TQXTextDocument::WindowFactory.Set(&MakeTextEditor);
}
