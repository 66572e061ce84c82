// The summary lists of the valuation entries.
#include "MOceneniFrames.h"

#include "Cp1250.h"
#include "FrameContext.h"
#include "FrameKit.h"
#include "MObjekt.h"
#include "Posudek.h"
#include "QXButton.h"
#include "QXComDef.h"
#include "QXContainers.h"
#include "QXDataSeq.h"
#include "QXList.h"
#include "QXQt.h"
#include "QXRegReviewHierarchy.h"
#include "QXUndoStack.h"
#include "RPForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QTreeWidgetItem>

namespace {

// Design measures of a panel: caption, list and button inside a border of 5.
constexpr int kInset = 5;
// With the inset and a gap of 2, the list begins 5 + 18 + 2 = 25 pixels below the top of its
// panel.
constexpr int kLabelHeight = 18;
constexpr int kButtonHeight = 25;

// What F5 or a panel's button does in a frame.
enum class TTakeOver { None, Replace, AppendInFuture };

// Gives the take-over mode of a kind. Replace works whatever state the frame shows, while
// AppendInFuture lets F5 act only when the future state is attached. Kinds that fall to the
// default have no take-over, and F5 passes through them.
TTakeOver TakeOverOf(TSummaryKind kind)
{
    switch (kind) {
    case TSummaryKind::VecnaF: return TTakeOver::Replace;
    case TSummaryKind::Vynosy:
    case TSummaryKind::PorovTrh:
    case TSummaryKind::PozemkyTrh: return TTakeOver::AppendInFuture;
    default: return TTakeOver::None;
    }
}

}  // namespace

// Builds one panel for each list definition of the kind and hooks its list to the handlers below.
// The lists get their data only when Attach is called with a document. A panel's index in FPanels
// identifies it from then on: PanelOf finds it from the list, and TakeOver and AddButton take it
// as their argument.
TFOceneniFrame::TFOceneniFrame(QWidget *owner, TSummaryKind kind) : TQXFrame(owner), FKind(kind)
{
    setObjectName(QStringLiteral("FOceneniFrame"));
    resize(700, 400);
    QXScrollBox1 = new QScrollArea(this);
    QXScrollBox1->setObjectName(QStringLiteral("QXScrollBox1"));
    QXScrollBox1->setFrameShape(QFrame::NoFrame);
    // The scroll area does not size the content itself; Relayout does, from the viewport's width
    // and the sum of the panel heights.
    QXScrollBox1->setWidgetResizable(false);
    FContent = new QWidget();
    QXScrollBox1->setWidget(FContent);
    for (const TSummaryListDef &def : SummaryListDefs(kind)) {
        TListPanel p;
        p.Def = def;
        p.Panel = new TQXPanel(FContent);
        p.Panel->setObjectName(QStringLiteral("QXPanel%1").arg(FPanels.size() + 1));
        p.Panel->BevelWidth = 2;
        p.Panel->BorderWidth = 3;
        p.Label = new QLabel(ToQString(def.Label), p.Panel);
        QFont bold = p.Label->font();
        bold.setBold(true);
        p.Label->setFont(bold);
        p.Seq = new TQXDataSeq(p.Panel);
        p.Seq->setObjectName(QStringLiteral("QXDataSeq%1").arg(FPanels.size() + 1));
        p.Seq->SectionId = def.Group;
        p.Seq->LastLineText = def.LastLine;
        TQXDataSeq *seq = p.Seq;
        seq->OnSetColumns = [this](TQXDataSeq *s, void *data) { QXDataSeqSetColumns(s, data); };
        seq->OnFillItems = [this](TQXDataSeq *s, TQXList *l, void *data) { QXDataSeqFillItems(s, l, data); };
        seq->OnUpdateItem = [this](TQXDataSeq *s, QTreeWidgetItem *r, void *data) { QXDataSeqUpdateItem(s, r, data); };
        seq->OnCreateItem = [this](TQXDataSeq *s, TQXList *l, TQXBasic *src, TQXBasic *&made) {
            QXDataSeqCreateItem(s, l, src, made);
        };
        seq->OnCreateInterface = [this](TQXDataSeq *s, TQXBasic *e) { QXDataSeqCreateInterface(s, e); };
        // the farmland overview has no column toggling
        if (kind != TSummaryKind::Zem)
            seq->OnColumnStatusChanged = [this](TQXDataSeq *s, bool state, void *d) {
                QXDataSeqColumnStatusChanged(s, state, d);
            };
        seq->OnMakeUndo = [this](TQXWinControl *c, TQXUndoItem &item, TQXUndoStack &stack) {
            MakeUndo(dynamic_cast<TQXDataSeq *>(c), item, stack);
        };
        // Through this filter the frame sees F5 pressed in a list, and the list's changes of size.
        seq->installEventFilter(this);
        // The copy holds only pointers to the widgets. Qt owns those through the parent chain from
        // FContent, so the vector may move its entries freely.
        FPanels.push_back(p);
    }
    Relayout();
}

// The panel index must lie between 0 and ListCount() - 1. The closing Relayout makes room for the
// new button.
void TFOceneniFrame::AddButton(int panel, const char *caption)
{
    TListPanel &p = FPanels[static_cast<size_t>(panel)];
    p.Button = new TQXButton(p.Panel, ToQString(caption));
    p.Button->setObjectName(QStringLiteral("QXButton%1").arg(panel + 1));
    // after the click: the button records its click as an undo group of its own, which
    // would swallow the take-over's item
    p.Button->OnClick = [this, panel](TQXButton *) {
        QMetaObject::invokeMethod(this, [this, panel]() { TakeOver(panel); }, Qt::QueuedConnection);
    };
    Relayout();
}

TSummaryStyle TFOceneniFrame::Style() const
{
    return FKind == TSummaryKind::Zem ? TSummaryStyle::Currency : TSummaryStyle::General;
}

// Answers -1 for a list that is not one of this frame's; the handlers test for it before they
// index FPanels.
int TFOceneniFrame::PanelOf(const TQXDataSeq *seq) const
{
    for (size_t i = 0; i < FPanels.size(); ++i)
        if (FPanels[i].Seq == seq)
            return static_cast<int>(i);
    return -1;
}

void TFOceneniFrame::Attach(TQXReview *review, bool future, bool sectionsOnly)
{
    // Document and state are stored before the loop, because SectionOf and AttachPanel read them
    // from the members.
    FReview = review;
    FFuture = future;
    for (TListPanel &p : FPanels) {
        if (sectionsOnly && !SectionOf(p)) {
            // A hidden panel is not attached, gets no place from Relayout and is passed over when
            // MakeUndo attaches the lists again.
            p.Panel->hide();
            continue;
        }
        AttachPanel(p);
    }
    Relayout();
}

// Null when there is no document, when the document has no methodology, or when the search by
// group finds no section.
TQXMSection *TFOceneniFrame::SectionOf(const TListPanel &p) const
{
    return FReview && FReview->Methodology ? FReview->Methodology->FindSectionByGroup(p.Def.Group) : nullptr;
}

void TFOceneniFrame::AttachPanel(TListPanel &p)
{
    // All panels get the same list of objects for the chosen state; QXDataSeqFillItems picks out
    // those of the panel's own group.
    p.Seq->AttachedData(FReview ? FReview->Objects(FFuture) : nullptr, SectionOf(p), FReview);
}

// Stacks the panels from the top, each as high as its parts. A list 100 high gives 25 + 100 + 5 =
// 130; with a button, 4 + 25 more make it 159. The width follows the viewport but does not fall
// below 200.
void TFOceneniFrame::Relayout()
{
    const int width = std::max(200, QXScrollBox1->viewport()->width());
    int top = 0;
    for (TListPanel &p : FPanels) {
        const int inner = width - 2 * kInset;
        p.Label->setGeometry(kInset + 3, kInset, inner - 6, kLabelHeight);
        int y = kInset + kLabelHeight + 2;
        // The list keeps its own height and only its width is set. A new width sends a Resize
        // event, and eventFilter calls Relayout again; setting an unchanged geometry sends none,
        // so this settles.
        p.Seq->setGeometry(kInset, y, inner, p.Seq->height());
        y += p.Seq->height();
        if (p.Button) {
            p.Button->setGeometry(kInset, y + 4, std::max(260, p.Button->sizeHint().width() + 16), kButtonHeight);
            y += 4 + kButtonHeight;
        }
        p.Panel->setGeometry(0, top, width, y + kInset);
        // isHidden tells whether the panel itself was hidden. isVisible would also be false while
        // the frame is not yet on screen, and all panels would then land at the top.
        if (!p.Panel->isHidden())
            top += p.Panel->height();
    }
    FContent->resize(width, std::max(top, 1));
}

void TFOceneniFrame::resizeEvent(QResizeEvent *event)
{
    TQXFrame::resizeEvent(event);
    // The scroll box is sized first, since Relayout reads the width of its viewport.
    QXScrollBox1->setGeometry(rect());
    Relayout();
}

bool TFOceneniFrame::eventFilter(QObject *watched, QEvent *event)
{
    auto *seq = dynamic_cast<TQXDataSeq *>(watched);
    const int panel = seq ? PanelOf(seq) : -1;
    if (panel >= 0 && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
        const TTakeOver kind = TakeOverOf(FKind);
        if (kind == TTakeOver::Replace || (kind == TTakeOver::AppendInFuture && FFuture))
            TakeOver(panel);
        // For a kind with a take-over F5 is consumed even when nothing was done, as with
        // AppendInFuture in the current state. For the other kinds the list handles the key
        // itself.
        return kind != TTakeOver::None;
    }
    // the list grows and shrinks with its rows: the panels below move with it
    if (panel >= 0 && event->type() == QEvent::Resize)
        Relayout();
    return TQXFrame::eventFilter(watched, event);
}

void TFOceneniFrame::QXDataSeqSetColumns(TQXDataSeq *seq, void *data)
{
    auto *section = static_cast<TQXMSection *>(data);
    seq->AddColumn("Číslo"_cz, 40, false);
    seq->AddColumn("Název"_cz, 300, false);
    // This column moves the value columns one to the right. WriteRow allows for it with
    // firstValue, so the two conditions must stay the same.
    if (FReview && FReview->IsPartitioned())
        seq->AddColumn("Část"_cz, 150, false);
    for (TQXMethodDesc *desc : section->Descriptors) {
        // a tick that toggles nothing is not offered
        const bool noTick = desc->DefaultUsed || FKind == TSummaryKind::Zem;
        // The descriptor goes along as the column's data and is what QXDataSeqColumnStatusChanged
        // casts its last argument back to.
        seq->AddColumn(desc->Name, TQXString(), noTick, desc);
    }
}

void TFOceneniFrame::WriteRow(TQXDataSeq *seq, QTreeWidgetItem *row, const TSummaryRow &cells)
{
    // Old texts are cleared first, so a row that now has fewer cells keeps none of them. Column 0
    // is left out: here it gets only an icon.
    for (int c = 1; c < seq->columnCount(); ++c)
        row->setText(c, QString());
    const int firstValue = FReview && FReview->IsPartitioned() ? 3 : 2;
    for (size_t i = 0; i < cells.Cells.size() && int(i) + 1 < seq->columnCount(); ++i) {
        // Cell i goes to column i + 1. In a partitioned document cells 0 and 1 fill columns 1 and
        // 2 with default alignment, and cell 2 in column 3 is the first value, aligned right;
        // otherwise values begin at column 2.
        const int column = static_cast<int>(i) + 1;
        row->setText(column, ToQString(cells.Cells[i]));
        if (column >= firstValue)
            row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    QIcon icon;
    if (cells.Image == 3)
        icon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    else if (cells.Image == 4)
        icon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    // For an image other than 3 or 4 the icon is empty, which removes a sign left from an earlier
    // state of the row.
    row->setIcon(0, icon);
}

void TFOceneniFrame::QXDataSeqFillItems(TQXDataSeq *seq, TQXList *list, void *)
{
    const int panel = PanelOf(seq);
    if (panel < 0)
        return;
    const char *group = FPanels[static_cast<size_t>(panel)].Def.Group;
    // income counts only the used methods; the others also the mandatory ones
    const bool mandatoryCounts = FKind != TSummaryKind::Vynosy;
    for (uint16_t i = 0; i < list->GetSize(); ++i) {
        auto *object = dynamic_cast<TQXObject *>(list->GetItem(i));
        // An object without a section, or with one of another group, is skipped here, which is how
        // several panels can share one list.
        TQXMSection *section = SummarySectionOf(object);
        if (!section || section->GroupCode != group)
            continue;
        QTreeWidgetItem *row = seq->AddElementRow(object);
        WriteRow(seq, row, SummaryFillRow(object, mandatoryCounts, Style()));
    }
}

void TFOceneniFrame::QXDataSeqUpdateItem(TQXDataSeq *seq, QTreeWidgetItem *row, void *data)
{
    // The object comes from the row itself; a row that carries none is left as it is.
    auto *object = dynamic_cast<TQXObject *>(seq->RowElement(row));
    if (!object)
        return;
    WriteRow(seq, row, SummaryUpdateRow(object, static_cast<TQXMSection *>(data), Style()));
}

void TFOceneniFrame::QXDataSeqCreateItem(TQXDataSeq *seq, TQXList *, TQXBasic *source, TQXBasic *&made)
{
    const int panel = PanelOf(seq);
    TQXMSection *section = panel >= 0 ? SectionOf(FPanels[static_cast<size_t>(panel)]) : nullptr;
    // Without a section nothing is created, and made keeps the value the caller gave it.
    if (!section)
        return;
    made = NewSummaryObject(FReview, section, dynamic_cast<TQXObject *>(source), FKind == TSummaryKind::Zem);
}

void TFOceneniFrame::QXDataSeqCreateInterface(TQXDataSeq *seq, TQXBasic *element)
{
    auto *object = dynamic_cast<TQXObject *>(element);
    if (!object)
        return;
    // with its row: a new name shows in the list at once, the whole row when the window closes
    TFObjekt *window = OpenObjectWindow(object, GetOwnerForm(this), seq);
    // The farmland overview puts the section's caption in place of the window's title; an object
    // without a section keeps the title the window came with.
    if (FKind == TSummaryKind::Zem && object->Section)
        window->setWindowTitle(ToQString(object->Section->Caption));
}

void TFOceneniFrame::QXDataSeqColumnStatusChanged(TQXDataSeq *seq, bool state, void *descriptor)
{
    for (int i = 0; i < seq->topLevelItemCount(); ++i)
        if (auto *object = dynamic_cast<TQXObject *>(seq->RowElement(seq->topLevelItem(i))))
            object->SetDescriptorUsed(static_cast<TQXMethodDesc *>(descriptor), state);
    // The rows are refreshed once, after the flag is set in every listed object.
    seq->UpdateAllLines();
}

// Does the take-over for one panel's group, puts its undo on the stack and attaches the list again
// so that the new objects show. The button and F5 both end here.
void TFOceneniFrame::TakeOver(int panel)
{
    if (!FReview || panel < 0 || panel >= ListCount())
        return;
    TListPanel &p = FPanels[static_cast<size_t>(panel)];
    std::unique_ptr<TStateListUndo> undo =
        TakeOverWithUndo(*FReview, p.Def.Group, TakeOverOf(FKind) == TTakeOver::Replace);
    // Without undo data the method stops: nothing goes on the stack and the list is not attached
    // again.
    if (!undo)
        return;
    // Where there is no undo stack, the take-over still stands and the list is refreshed, but the
    // undo data is dropped at the end of the method.
    if (Globals && Globals->UndoStack) {
        TQXUndoItem item;
        // The item names the list as its window, because the list's OnMakeUndo hook is what leads
        // to MakeUndo.
        item.Window = p.Seq;
        item.Kind = uikStore;
        item.Data = std::move(undo);
        item.Form = GetOwnerForm(this);
        item.Description = "Převzít data ze stávajícího stavu"_cz;
        Globals->UndoStack->AddItem(std::move(item));
    }
    AttachPanel(p);
    Relayout();
}

// Restores the future state's object list from the stored data. RestoreStateList returns the data
// for the way back, which goes on the given stack with the same form and description, so the step
// can be reversed through this same method. If the data, the list or the document does not fit,
// nothing is changed or pushed.
void TFOceneniFrame::MakeUndo(TQXDataSeq *seq, TQXUndoItem &item, TQXUndoStack &stack)
{
    auto *undo = dynamic_cast<TStateListUndo *>(item.Data.get());
    const int panel = seq ? PanelOf(seq) : -1;
    if (!undo || !FReview || panel < 0 || !FReview->Objects(true))
        return;
    TQXUndoItem back;
    back.Window = seq;
    back.Kind = uikStore;
    back.Data = RestoreStateList(*FReview->Objects(true), *undo);
    back.Form = item.Form;
    back.Description = item.Description;
    stack.AddItem(std::move(back));
    // every list of the state shows it again: the undo may have touched their objects too
    for (TListPanel &p : FPanels)
        if (!p.Panel->isHidden())
            AttachPanel(p);
    Relayout();
}

// ---- the frames ------------------------------------------------------------------------------

TFOceneniVecnaFrame::TFOceneniVecnaFrame(QWidget *owner) : TFOceneniFrame(owner, TSummaryKind::Vecna)
{
    setObjectName(QStringLiteral("FOceneniVecnaFrame"));
}

void TFOceneniVecnaFrame::AttachReview(TQXReview *review)
{
    const bool developer =
        SummaryForEntry(TValuationEntry::Vecna, DocumentPropertyType(review), review && review->IsPartitioned()) ==
        TSummaryKind::VecnaObjekty;
    // Starts at 1, so the first list stays in both cases. The panels are shown or hidden before
    // Attach, whose Relayout then closes the gaps.
    for (int i = 1; i < ListCount(); ++i)
        ShowIf(Panel(i), !developer);
    Attach(review, false);
}

TFOceneniVecnaFFrame::TFOceneniVecnaFFrame(QWidget *owner) : TFOceneniFrame(owner, TSummaryKind::VecnaF)
{
    setObjectName(QStringLiteral("FOceneniVecnaFFrame"));
    for (int i = 0; i < ListCount(); ++i)
        AddButton(i, "Převzít data ze stávajícho stavu"_cz);
}

void TFOceneniVecnaFFrame::AttachReview(TQXReview *review)
{
    // This frame works on the future state alone, which is also the list MakeUndo restores.
    Attach(review, true);
}

TFOceneniVynosyFrame::TFOceneniVynosyFrame(QWidget *owner) : TFOceneniOneListFrame(owner, TSummaryKind::Vynosy)
{
    setObjectName(QStringLiteral("FOceneniVynosyFrame"));
}

TFOceneniPorovTrhFrame::TFOceneniPorovTrhFrame(QWidget *owner) : TFOceneniOneListFrame(owner, TSummaryKind::PorovTrh)
{
    setObjectName(QStringLiteral("FOceneniPorovTrhFrame"));
}

TFOceneniPozemkyTrhFrame::TFOceneniPozemkyTrhFrame(QWidget *owner)
    : TFOceneniOneListFrame(owner, TSummaryKind::PozemkyTrh)
{
    setObjectName(QStringLiteral("FOceneniPozemkyTrhFrame"));
    AddButton(0, "Převzít data ze stávajícího stavu"_cz);
}

void TFOceneniPozemkyTrhFrame::AttachCurrent(TQXReview *review)
{
    // The button is switched before the base class attaches the document; AttachFuture keeps the
    // same order and shows it again.
    ShowIf(Button(0), false);
    TFOceneniOneListFrame::AttachCurrent(review);
}

void TFOceneniPozemkyTrhFrame::AttachFuture(TQXReview *review)
{
    ShowIf(Button(0), true);
    TFOceneniOneListFrame::AttachFuture(review);
}

TFBQOceneniZemFrame::TFBQOceneniZemFrame(QWidget *owner) : TFOceneniFrame(owner, TSummaryKind::Zem)
{
    setObjectName(QStringLiteral("FBQOceneniZemFrame"));
}

void TFBQOceneniZemFrame::AttachReview(TQXReview *review)
{
    // The last argument hides each panel whose group has no section in the methodology, where the
    // other frames would show an empty list.
    Attach(review, false, true);
}

// ---- creators --------------------------------------------------------------------------------

namespace {

// Makes the frame under the owner, then moves it under the parent and takes over the parent's size
// once. An owner or parent that is no widget counts as null, and without a parent the frame keeps
// its 700 by 400.
template <class F> F *NewSummary(TQXComponent *owner, TQXComponent *parent)
{
    auto *frame = new F(dynamic_cast<QWidget *>(owner));
    auto *parentWidget = dynamic_cast<QWidget *>(parent);
    frame->setParent(parentWidget);
    if (parentWidget)
        frame->resize(parentWidget->size());
    return frame;
}

}  // namespace

TQXComponent *CreateOceneniVecnaFrame(TQXComponent *owner, TQXComponent *parent)
{
    auto *frame = NewSummary<TFOceneniVecnaFrame>(owner, parent);
    // The document is looked up from the parent rather than the owner, and attaching it last lets
    // Relayout work on the frame's final size.
    frame->AttachReview(FrameOwnerReview(dynamic_cast<QWidget *>(parent)));
    return frame;
}

TQXComponent *CreateOceneniVecnaFFrame(TQXComponent *owner, TQXComponent *parent)
{
    auto *frame = NewSummary<TFOceneniVecnaFFrame>(owner, parent);
    frame->AttachReview(FrameOwnerReview(dynamic_cast<QWidget *>(parent)));
    return frame;
}

TQXComponent *CreateOceneniVynosyFrame(TQXComponent *owner, TQXComponent *parent)
{
    // Returned without a document: its list has no rows until AttachCurrent or AttachFuture is
    // called, and that call also decides the state shown.
    return NewSummary<TFOceneniVynosyFrame>(owner, parent);
}

TQXComponent *CreateOceneniPorovTrhFrame(TQXComponent *owner, TQXComponent *parent)
{
    return NewSummary<TFOceneniPorovTrhFrame>(owner, parent);
}

TQXComponent *CreateOceneniPozemkyTrhFrame(TQXComponent *owner, TQXComponent *parent)
{
    return NewSummary<TFOceneniPozemkyTrhFrame>(owner, parent);
}

TQXComponent *CreateBQOceneniZemPage(TQXComponent *owner, TQXComponent *parent)
{
    auto *frame = NewSummary<TFBQOceneniZemFrame>(owner, parent);
    frame->AttachReview(FrameOwnerReview(dynamic_cast<QWidget *>(parent)));
    return frame;
}
