/*
 * Shows a bound list as a table of painted cells, except on the edit line, where one real control
 * per column lies over the cells. PrepareColumns creates these controls once; SetLineMode points
 * them at another line's cells and PlaceEditors sets their geometry. FModel holds columns, lines,
 * look and the owner's events, while the widget handles focus, keys, mouse, size and painting. Key
 * handlers post commands that event() runs later, and changes to the number of lines end in
 * AfterLineChange. Columns are prepared only after Loaded and with a data object present.
 */
#include "QXSheet.h"

#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXClipboard.h"
#include "QXComDef.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXEvents.h"
#include "QXException.h"
#include "QXIntEdit.h"
#include "QXList.h"
#include "QXMultiLineEdit.h"
#include "QXQt.h"
#include "QXSelection.h"
#include "QXStringEdit.h"
#include "RPForm.h"

#include "Cp1250.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QToolTip>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QWindow>
#include <qdrawutil.h>

#include <algorithm>

namespace
{

// The elements of the sheet's bound list in order (what a line command may change).
std::vector<const TQXBasic *> LineElements(const TQXSheetModel &model)
{
    // Only the pointers are collected: event() compares the lists before and after a command, so
    // added, removed or reordered elements count and a value changed inside an element does not.
    std::vector<const TQXBasic *> elements;
    if (const TQXList *list = model.List())
        for (uint16_t i = 0; i < list->GetSize(); ++i)
            elements.push_back(list->GetItem(i));
    return elements;
}

QColor Sys(eSysColor which)
{
    return ToQColor(GetSysColor(which));
}

Qt::Alignment HAlign(eAlignment alignment)
{
    switch (alignment) {
    case almRight:
        return Qt::AlignRight;
    case almCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

// Empty header bar and header cell: button face, light top and left, shadows below.
void DrawHeaderBox(QPainter &p, const QRect &r, bool rightEdge)
{
    p.fillRect(r, Sys(eSysColor::ButtonFace));
    p.setPen(Qt::white);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(r.left(), r.bottom() - 1, r.right(), r.bottom() - 1);
    // PaintHeader passes false for a header cell cut off by the sheet's border; the open right
    // side shows that the cell goes on.
    if (rightEdge)
        p.drawLine(r.right() - 1, r.top(), r.right() - 1, r.bottom());
    p.setPen(Qt::black);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    if (rightEdge)
        p.drawLine(r.topRight(), r.bottomRight());
}

// A cell's text for Qt: stored line breaks (CR LF) as Qt breaks lines.
QString CellQString(const TQXString &text)
{
    return ToQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// A cell editor the user can type into now: an edit, a formula or a selection, shown,
// enabled and not read-only.
bool TakesTyping(const TQXWinControl *control)
{
    // Asks the live widget, so the answer holds for the line being edited now: SetLineMode must
    // have shown and enabled the editors before.
    if (!control || control->ReadOnly || !control->Widget()->isVisible() || !control->Widget()->isEnabled())
        return false;
    const uint32_t tag = control->Tag;
    // The low byte is masked off, so a tag sharing the upper 24 bits of QXTAG_MAINEDIT counts as
    // an edit, while a selection has to match its tag exactly.
    return (tag & 0xFFFFFF00u) == (QXTAG_MAINEDIT & 0xFFFFFF00u) || tag == QXTAG_SELECTION;
}

// The rest of the double click the add line invites ("Poklepáním přidáte…"): its first press
// added a line, whose editors now lie under the pointer; the second press must reach none of
// them (a button would be clicked, the cell under the pointer would take the focus). Taken at
// the window, before the application gives the focus to the widget pressed.
class TDoubleClickRest : public QObject
{
  public:
    TDoubleClickRest(QWidget *sheet, QPoint at) : QObject(sheet), FSheet(sheet), FAt(at)
    {
        qApp->installEventFilter(this);
        // Ends the filter when no second press comes within the double-click time; otherwise a
        // later, separate click on the same spot would be lost. The sheet as parent ends it too if
        // the sheet goes first.
        QTimer::singleShot(QApplication::doubleClickInterval(), this, [this] { deleteLater(); });
    }
    ~TDoubleClickRest() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // The application's filter sees a mouse event for the native window first and for the
        // widget afterwards. Judging just the window's event stops the press before a widget gets
        // it.
        if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) ||
            watched != FSheet->window()->windowHandle())
            return false;
        const QPoint at = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        // A press outside the sheet, or farther from the first one than the drag distance, is a
        // new action of the user and passes.
        if (!FSheet->rect().contains(FSheet->mapFromGlobal(at)) ||
            (at - FAt).manhattanLength() > QApplication::startDragDistance())
            return false;
        // A plain press leaves the filter standing, since the double-click event of the same click
        // can still follow. deleteLater, because this method of the object is still running.
        if (type == QEvent::MouseButtonDblClick)
            deleteLater();
        return true;
    }

  private:
    QWidget *FSheet;
    QPoint FAt;
};

} // namespace

TQXSheet::TQXSheet(QWidget *parent, const char *reference) : TQXControl<QWidget>(parent), FModel(this)
{
    Reference = reference;
    FModel.Reference = reference;
    Tag = QXTAG_GRID;
    NavFlags = QXNAV_CONTROL;
    // Both colour setters also hand their value to the editors. There are none yet, so
    // PrepareColumns passes the values on when it creates them.
    SetInactiveColorUse(true);
    SetInactiveColor(0xFFD7D7);
    setFocusPolicy(Qt::StrongFocus);
    resize(200, 50);
    // The header and the add line have their own copies of the font, so a later change of the
    // sheet's font does not reach them.
    HeaderFont = font();
    HeaderFont.setPointSize(8);
    ExtraLineFont = font();
    ExtraLineFont.setPointSize(8);
    ExtraLineFont.setItalic(true);
    FModel.DataObjectSource = [this] { return DataObject(); };
    FModel.Columns.OnChanged = [this] { update(); };
    FModel.ExpressionLines = [this](int32_t column, const TQXString &formula) {
        return ExpressionLines(column, formula);
    };
    // Measures HeaderFont, so it has to follow the font settings above.
    DetermineHeaderHeight();
}

TQXString TQXSheet::ExpressionLines(int32_t column, const TQXString &formula) const
{
    // The width the column's editor wraps at: inside its frame, less the margins and the caret.
    const TGridColumn *col = FModel.Columns.GetItem(column);
    // Before PrepareColumns, or in a column with another kind of editor, there is no width to wrap
    // at and the formula comes back as it was.
    const auto *editor = dynamic_cast<const TQXMultiLineEdit *>(GetEditControl(column));
    if (!col || !editor)
        return formula;
    // A column of 120 with a frame of 1 pixel wraps at 120 - 2 - 2 - 3 = 113. The lower bound of 1
    // keeps a very narrow column from giving zero or a negative width.
    const int32_t width = std::max(1, col->Width() - 2 - 2 * editor->frameWidth() - 3);
    const QFontMetrics metrics(editor->font());
    const std::u16string lines =
        DividedFormula(ToQString(formula).toStdU16String(), width, [&metrics](std::u16string_view piece) {
            // Measured with the editor's font, so the breaks fall where the editor wraps. QChar
            // and char16_t have the same layout, so the cast hands the UTF-16 units over
            // unchanged.
            return metrics.horizontalAdvance(
                QString(reinterpret_cast<const QChar *>(piece.data()), static_cast<qsizetype>(piece.size())));
        });
    return FromQString(QString::fromStdU16String(lines));
}

TQXSheet::~TQXSheet()
{
    // The callback calls update() on the sheet, and the model as a member outlives this body, so
    // it is unhooked first.
    FModel.Columns.OnChanged = nullptr;
    // Left to QWidget, the editors would be deleted only after the sheet's own members are gone. A
    // QPointer whose editor was deleted elsewhere is null, and deleting null does nothing.
    for (QPointer<QWidget> &editor : FEditors)
        delete editor.data();
}

// ---- properties ---------------------------------------------------------------------------

void TQXSheet::SetExtraLineText(const TQXString &text)
{
    FModel.ExtraLineText = text;
    update();
}

void TQXSheet::SetVisualStyle(TSheetVisualStyle style)
{
    // svsNone keeps the look as it was set piece by piece; the sizes below are worked out again
    // all the same.
    if (style != svsNone)
        FModel.Look = SheetLookPreset(style);
    // The header's height comes first, because RecalcSize puts it into the automatic height.
    DetermineHeaderHeight();
    RecalcSize();
    update();
}

void TQXSheet::SetShowHeader(bool on)
{
    FModel.Look.ShowHeader = on;
    DetermineHeaderHeight();
    RecalcSize();
    update();
}

void TQXSheet::SetShowGridLines(bool on)
{
    FModel.Look.ShowGridLines = on;
    update();
}

void TQXSheet::SetExtraLineStyle(TSheetExtraLineStyle style)
{
    FModel.Look.ExtraLineStyle = style;
    update();
}

void TQXSheet::SetShowExtraLine(bool on)
{
    FModel.Look.ShowExtraLine = on;
    // The add line counts as a line. Without it an empty sheet has nothing to edit, so it is
    // disabled and cannot take the focus.
    setEnabled(GetLineCnt() != 0);
    RecalcSize();
    update();
}

void TQXSheet::SetShowBorder(bool on)
{
    FModel.Look.ShowBorder = on;
    update();
}

void TQXSheet::DetermineHeaderHeight()
{
    // 1.3 times the font's height in whole numbers: a font 14 pixels high gives 14 * 13 / 10 = 18.
    // Multiplying first keeps the fraction from being lost too early.
    FHeaderHeight = FModel.Look.ShowHeader ? QFontMetrics(HeaderFont).height() * 13 / 10 : 0;
}

void TQXSheet::SetInactiveColor(TColor color)
{
    TQXWinControl::SetInactiveColor(color);
    // On the active line an editor stands where a painted cell would carry this tint, so the
    // editors that exist must follow the change.
    for (QPointer<QWidget> &editor : FEditors)
        if (auto *control = dynamic_cast<TQXWinControl *>(editor.data()))
            control->SetInactiveColor(color);
}

void TQXSheet::SetInactiveColorUse(bool use)
{
    TQXWinControl::SetInactiveColorUse(use);
    for (QPointer<QWidget> &editor : FEditors)
        if (auto *control = dynamic_cast<TQXWinControl *>(editor.data()))
            control->SetInactiveColorUse(use);
}

TQXWinControl *TQXSheet::GetEditControl(int32_t column) const
{
    // FEditors is empty until PrepareColumns has run, so this also gives null before that. A
    // column whose kind has no editor gives null later too, and callers have to check.
    if (column < 0 || column >= static_cast<int32_t>(FEditors.size()))
        return nullptr;
    return dynamic_cast<TQXWinControl *>(FEditors[static_cast<std::size_t>(column)].data());
}

TQXWinControl *TQXSheet::CurrentControl() const
{
    return dynamic_cast<TQXWinControl *>(FCurrent.data());
}

int32_t TQXSheet::CurrentColumn() const
{
    // Zero means the first column as well as no current editor; callers use it as the column to
    // start from.
    const TQXWinControl *current = CurrentControl();
    return current ? current->HostColumn : 0;
}

// ---- binding --------------------------------------------------------------------------------

void TQXSheet::Loaded()
{
    // Has to be set before GetData: PrepareColumns, RecalcSize and PaintTo do nothing without it.
    FLoadedFlag = true;
    // Recorded before GetData, whose RecalcSize may already change the size.
    RecordDesignGeometry();
    GetData();
}

void TQXSheet::GetData()
{
    // The model works with its own copy of the reference, and the public field may have been
    // changed since construction.
    FModel.Reference = Reference;
    if (!DataObject() || FModel.Reference.IsEmpty())
        return;
    PrepareColumns();
    // After a true result the edit state is dropped by hand. SetLineMode is not used for it, so
    // nothing is written through the old line pointer.
    if (FModel.SyncLines()) {
        FInternalFocused = false;
        FEditLine = nullptr;
        FCurrent = nullptr;
        for (QPointer<QWidget> &editor : FEditors)
            if (editor)
                editor->hide();
        // The lines go back to view mode along with the hidden editors. PaintLine leaves out the
        // cells of an edit line that have an editor, so a line left in edit mode would look empty.
        for (int32_t i = 0; i < FModel.StoredLineCount(); ++i)
            FModel.StoredLine(i)->Mode = glmView;
    }
    // The edit line is still there, so its visible editors read their values again. Hidden ones
    // get theirs when SetLineMode next shows them.
    if (FModel.DataLineCount() > 0 && FEditLine)
        for (QPointer<QWidget> &editor : FEditors)
            if (auto *control = dynamic_cast<TQXWinControl *>(editor.data()); control && editor->isVisible())
                control->ReloadValue();
    setEnabled(GetLineCnt() != 0);
    // Keeps the index on an existing line: with 3 lines left, 5 becomes 2; with none left it
    // becomes -1.
    FActiveLine = std::min(FActiveLine, GetLineCnt() - 1);
    RecalcSize();
    update();
}

void TQXSheet::RecreateSheet()
{
    // No editor keeps the path of a cell of the former list; SetLineMode gives each a new one with
    // the next edit line.
    for (QPointer<QWidget> &editor : FEditors)
        if (auto *control = dynamic_cast<TQXWinControl *>(editor.data()))
            control->Reference = TQXString();
    // With -1 no line is tinted as the active one, since line indexes start at 0.
    FActiveLine = -1;
    GetData();
}

void TQXSheet::Refresh()
{
    GetData();
    // Draws at once, while the update() in GetData only asks for a paint from the event loop.
    repaint();
}

void TQXSheet::PrepareColumns()
{
    // Called from GetData and from each paint, but does its work once, as soon as the sheet is
    // loaded and has a data object.
    if (FPrepared || !FLoadedFlag || !DataObject())
        return;
    // Set before the editors are made, so a nested call returns at once instead of making a second
    // set.
    FPrepared = true;
    // Must come before the loop: CreateEditControl picks the editor by the column's item type.
    FModel.TypeColumns();
    // One slot per column, so an editor's index is its column's index; a column without an editor
    // keeps a null there.
    FEditors.assign(static_cast<std::size_t>(GetColCnt()), nullptr);
    for (int32_t i = 0; i < GetColCnt(); ++i)
        if (TQXWinControl *control = CreateEditControl(i)) {
            QWidget *w = control->Widget();
            w->hide();
            control->SetInactiveColor(InactiveColor());
            control->SetInactiveColorUse(InactiveColorUse());
            // HostSheet is how focusOutEvent recognises the sheet's own editors, and HostColumn is
            // what CurrentColumn returns.
            control->HostSheet = this;
            control->HostColumn = i;
            FEditors[static_cast<std::size_t>(i)] = w;
        }
}

TQXWinControl *TQXSheet::CreateEditControl(int32_t column)
{
    TGridColumn &col = *FModel.Columns.GetItem(column);
    // Limits, decimals and alignment are copied from the column into the editor here, so a later
    // change of them does not reach an editor that exists. Widths are different: PlaceEditors
    // applies them anew each time.
    const eSheetEditorKind kind = SheetEditorKind(col.ItemType(), col.ColumnType);
    switch (kind) {
    case sekCheck: {
        auto *box = new TQXCheckBox(this);
        box->resize(13, box->height());
        return box;
    }
    case sekInt: {
        auto *edit = new TQXIntEdit(this);
        edit->IntType = SheetIntType(col.ItemType());
        edit->MinValue = static_cast<int32_t>(col.MinValue);
        edit->MaxValue = static_cast<int32_t>(col.MaxValue);
        edit->FixedDigits = col.IntFixedDigits;
        // a code column (a BPEJ "30100") is edited as its cell shows it, without separators
        edit->UseNrSeparator = col.UseNrSeparator;
        // the editor of a line shows a no-value as the line's cell does: empty
        edit->allowedNaN = col.AllowedNaN;
        edit->SetAlignment(col.ContentAlignment);
        edit->OnValidate = [this, column](TQXIntEdit *e, int64_t value, TQXString &message, bool &result) {
            // The column's own limits go first. A message from them refuses the value, and the
            // owner's handler is asked only about a value within the limits.
            message = FModel.LimitMessage(column, static_cast<double>(value));
            if (!message.IsEmpty()) {
                result = false;
                return;
            }
            // The handler gets an untyped pointer: to an int32_t here, to a double in a double
            // column and to a const char pointer in a text column. It has to read it by the
            // column's type and only during the call, as it points to a local.
            int32_t v = static_cast<int32_t>(value);
            if (OnValidateField && FEditLine && CurrentControl())
                OnValidateField(e, CurrentColumn(), FEditLine->Index, &v, e->Reference, message, result);
        };
        return edit;
    }
    case sekDouble: {
        auto *edit = new TQXDoubleEdit(this);
        edit->DecimalPlaces = col.DblDecimalPlaces;
        edit->DecimalPlacesFixed = col.DblDecimalPlacesFixed;
        edit->UseNrSeparator = col.UseNrSeparator;
        edit->SetAlignment(col.ContentAlignment);
        edit->MaxValue = col.MaxValue;
        edit->MinValue = col.MinValue;
        edit->OnValidate = [this, column](TQXDoubleEdit *e, double value, TQXString &message, bool &result) {
            message = FModel.LimitMessage(column, value);
            if (!message.IsEmpty()) {
                result = false;
                return;
            }
            if (OnValidateField && FEditLine && CurrentControl())
                OnValidateField(e, CurrentColumn(), FEditLine->Index, &value, e->Reference, message, result);
        };
        return edit;
    }
    case sekMemo:
    case sekExpression: {
        // Notes and formulas grow downwards: the line takes the editor's height.
        auto *edit = new TQXMultiLineEdit(this);
        edit->setFont(font());
        edit->SetContentType(kind == sekMemo ? TQXMultiLineEdit::mctString : TQXMultiLineEdit::mctExpression);
        edit->SetExprAutoDivide(kind == sekExpression);
        edit->SetAutoHeight(true);
        // The width is set now because the number of wrapped lines, and with it the automatic
        // height, depends on it.
        edit->resize(col.Width() - 2, edit->height());
        // The editor changes its height by itself; eventFilter hears of it and moves the lines
        // below.
        edit->installEventFilter(this);
        return edit;
    }
    case sekString: {
        auto *edit = new TQXStringEdit(this);
        edit->SetAlignment(col.ContentAlignment);
        edit->OnValidate = [this](TQXStringEdit *e, const TQXString &value, TQXString &message, bool &result) {
            // A text column has no limits to test, so only the owner's handler can refuse a value.
            const char *text = value.ToCharPtr();
            if (OnValidateField && FEditLine && CurrentControl())
                OnValidateField(e, CurrentColumn(), FEditLine->Index, &text, e->Reference, message, result);
        };
        return edit;
    }
    case sekSelection: {
        auto *selection = new TQXSelection(this);
        selection->IntType = SheetIntType(col.ItemType());
        // The column decides the width. With AutoWidth on, the selection would resize itself to
        // its text whenever it shows a value.
        selection->AutoWidth = false;
        // the owner's list may differ by line and change meanwhile: asked again on every opening
        selection->AlwaysSetParams = true;
        selection->MenuBreakCount = FModel.GetSelMenuBreakCount();
        // With AlwaysChange, choosing the present value again still runs the change handlers;
        // otherwise Choose returns early. Only byte columns pass the setting on.
        if (col.ItemType() == QX_BYTE)
            selection->AlwaysChange = col.SelAlwaysChange;
        selection->OnSetParams = [this, column](TQXSelection *s) {
            const TGridColumn *c = FModel.Columns.GetItem(column);
            if (!c || !FModel.Events.OnSelectionSetParams)
                return;
            const SelItem *table = nullptr;
            // FActiveLine is right even while the editors are being rebound: SetLineMode sets it
            // before it reloads them, so the owner is asked for the table of the new line. A
            // handler that sets nothing leaves the selection with a null table.
            FModel.Events.OnSelectionSetParams(this, FActiveLine, column, c->Name, table);
            s->SetParams(table);
        };
        return selection;
    }
    case sekButton: {
        auto *button = new TQXButton(this, ToQString(col.StaticText));
        button->resize(button->width(), FModel.ScaledHeight(22));
        // a byte column chooses the cell's picture: the line being edited shows it as well
        if (col.ItemType() == QX_BYTE) {
            button->DataButton = true;
            button->Images = [this](uint16_t index) {
                // The picture list is looked up at each call, so it may be set or changed after
                // the editor was made. An index past its end gives an empty icon.
                return Images && index < Images->size() ? QIcon((*Images)[index]) : QIcon();
            };
        }
        button->OnClick = [this, column](TQXButton *) {
            const TGridColumn *c = FModel.Columns.GetItem(column);
            if (c && FModel.Events.OnButtonClick)
                FModel.Events.OnButtonClick(this, FActiveLine, column, c->Name);
        };
        return button;
    }
    default:
        // A column without an editor stays painted on the edit line as well, because PaintLine
        // leaves out only cells that have one.
        return nullptr;
    }
}

// ---- edit line ------------------------------------------------------------------------------

void TQXSheet::SetLineMode(TGridLine *line, TGridLineMode mode, bool fromDelete)
{
    if (!line)
        return;
    TGridLine *left = nullptr;
    if (mode == glmEdit) {
        int32_t start = 0;
        if (FEditLine && FEditLine != line) {
            // There is one edit line at a time. The column in use is noted and the former line
            // goes back to view mode before the new one is opened.
            start = CurrentColumn();
            left = FEditLine;
            SetLineMode(FEditLine, glmView, fromDelete);
        } else if (FEditLine == line) {
            start = CurrentColumn();
        }
        // Set before the editors reload below, because the table callback of a selection asks the
        // owner by this index.
        FActiveLine = line->Index;
        FCurrent = nullptr;
        const int32_t n = GetColCnt();
        std::vector<int32_t> order;
        // The order decides which editor becomes current: from the start column rightwards, then
        // from its left neighbour back. With start 2 and 5 columns it is 2, 3, 4, 1, 0, so the
        // column is kept where its cell is enabled.
        for (int32_t c = std::clamp(start, 0, std::max(n - 1, 0)); c < n; ++c)
            order.push_back(c);
        for (int32_t c = std::min(start, n) - 1; c >= 0; --c)
            order.push_back(c);
        // The add line has no element behind it. Its editors are all hidden and FCurrent stays
        // null, so the sheet itself has to hold the focus there.
        const bool dataLine = line->Index < FModel.DataLineCount();
        for (int32_t c : order) {
            TQXWinControl *control = GetEditControl(c);
            if (!control || !FModel.Columns.GetItem(c)->Visible)
                continue;
            if (!dataLine) {
                control->Widget()->hide();
                continue;
            }
            // The reference must change before the reload, or the editor would read the cell of
            // the former line again.
            control->Reference = FModel.CellReference(line->Index, c);
            control->ReloadValue();
            // Called for every shown column, since besides its answer it also gives a button the
            // caption for this line.
            const bool captioned = CaptionButton(c, line->Index);
            const eEnableCell state = FModel.CellState(line->Index, c);
            // A disabled cell still shows its editor, greyed. Only a hidden cell, or a button
            // without anything to show, is left out.
            control->Widget()->setEnabled(state == ecEnabled);
            control->Widget()->setVisible(state != ecHidden && captioned);
            if (!FCurrent && state == ecEnabled)
                FCurrent = control->Widget();
        }
        FEditLine = line;
        // Edit mode has to be set before PlaceEditors: MeasureLine takes the height of a
        // multi-line editor only on a line in that mode.
        line->Mode = glmEdit;
        PlaceEditors();
    } else {
        for (QPointer<QWidget> &editor : FEditors)
            if (editor && editor->isVisible()) {
                // A line leaving on deletion hides its editors without their store on leaving.
                auto *control = dynamic_cast<TQXWinControl *>(editor.data());
                if (fromDelete && control)
                    control->SetMStatus(stInactive);
                editor->hide();
            }
        // FActiveLine and FCurrent stay as they are. LeaveSheet clears the current editor, and the
        // active line is remembered for the next time the sheet gets the focus.
        if (FEditLine == line)
            FEditLine = nullptr;
        line->Mode = glmView;
    }
    (void)left;
    update();
}

void TQXSheet::PlaceEditors()
{
    if (!FEditLine || FPlacing)
        return;
    // The resizes made below come back through eventFilter, which would call this method again
    // without the flag.
    FPlacing = true;
    // A multi-line editor takes its column's width first, so that its height follows its lines.
    for (int32_t c = 0; c < GetColCnt(); ++c)
        if (auto *multi = dynamic_cast<TQXMultiLineEdit *>(GetEditControl(c)))
            multi->resize(FModel.Columns.GetItem(c)->Width() - 2, multi->height());
    // Only what is on screen is measured; a long list keeps the heights it had.
    LayoutLines(visibleRegion().boundingRect());
    // LayoutLines measures only lines in sight, so the edit line is measured by name in case it
    // lies outside.
    MeasureLine(*FEditLine);
    // The edit line may need another height than when it was painted.
    if (AutoHeight && FModel.AutoHeightValue(FHeaderHeight) != height()) {
        // Another sheet height can change what is visible, so the lines are laid out a second time
        // before the editors are placed on them.
        RecalcSize();
        LayoutLines(visibleRegion().boundingRect());
    }
    for (int32_t c = 0; c < GetColCnt(); ++c) {
        // FEditors may be shorter than the list of columns, as it is empty before PrepareColumns.
        QWidget *w = FEditors.size() > static_cast<std::size_t>(c) ? FEditors[static_cast<std::size_t>(c)].data() : nullptr;
        const TGridColumn &col = *FModel.Columns.GetItem(c);
        if (!w)
            continue;
        const int32_t x = col.Offset();
        // The editor covers the rectangle PaintCell uses: 3 pixels right of the offset, 1 below
        // the line's top, 2 less in width and height. A multi-line editor keeps its own height. A
        // check box without text is centred: in a column of 60 it moves right by (60 - 2 - 13) / 2
        // = 22.
        const int32_t cellHeight = FEditLine->Height - 2;
        if (dynamic_cast<TQXMultiLineEdit *>(w))
            w->setGeometry(x + 3, FEditLine->Top + 1, col.Width() - 2, w->height());
        else if (qobject_cast<QAbstractButton *>(w) && dynamic_cast<TQXCheckBox *>(w) && col.StaticText.IsEmpty())
            w->setGeometry(x + 3 + (col.Width() - 2 - 13) / 2, FEditLine->Top + 1, 13, cellHeight);
        else
            w->setGeometry(x + 3, FEditLine->Top + 1, col.Width() - 2, cellHeight);
        if (auto *box = dynamic_cast<TQXCheckBox *>(w))
            box->setText(ToQString(col.StaticText));
    }
    FPlacing = false;
}

bool TQXSheet::eventFilter(QObject *watched, QEvent *event)
{
    // A multi-line editor grew or shrank with its text: the lines below move with it.
    if (event->type() == QEvent::Resize && FEditLine && !FPlacing) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        // A change of width alone moves no line, so only another height leads to a new layout.
        if (resize->oldSize().height() != resize->size().height()) {
            PlaceEditors();
            RecalcSize();
            update();
        }
    }
    return TQXControl<QWidget>::eventFilter(watched, event);
}

bool TQXSheet::StorePending()
{
    TQXWinControl *current = CurrentControl();
    // True means that nothing stands in the way: there is no editor, or its value was not edited.
    // False means that the store was refused, and callers then stop before they move the focus or
    // change lines.
    if (!current || current->MStatus() != stEdited)
        return true;
    if (!current->SetData(nullptr, sopUser))
        return false;
    // Stored: leaving the editor next must not store (and notify) a second time.
    current->SetActive();
    return true;
}

void TQXSheet::FocusOnColRow(int32_t column, int32_t line)
{
    TGridLine *target = FModel.GetLine(line);
    if (!target)
        return;
    FFocusAllowed = false;
    SetLineMode(target, glmEdit);
    FFocusAllowed = true;
    // Must be set before a setFocus below: focusInEvent returns early with it, while otherwise it
    // would choose a line itself.
    FInternalFocused = true;
    const int32_t n = GetColCnt();
    if (column < 0 || column >= n)
        return;
    // Looks from the wanted column rightwards and wraps round: column 3 of 5 tries 3, 4, 0, 1, 2
    // and takes the first editor that is visible and enabled.
    for (int32_t k = 0; k < n; ++k) {
        TQXWinControl *control = GetEditControl((column + k) % n);
        if (control && control->Widget()->isVisible() && control->Widget()->isEnabled()) {
            FCurrent = control->Widget();
            if (!control->Widget()->hasFocus())
                control->Widget()->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // The add line shows no editors, so the sheet takes the focus and gets the Enter and Insert
    // keys that add a line.
    if (target->Index >= FModel.DataLineCount())
        setFocus(Qt::OtherFocusReason);
}

bool TQXSheet::SelectCell(int32_t column, int32_t line)
{
    TGridLine *target = FModel.GetLine(line);
    if (!target)
        return false;
    FFocusAllowed = false;
    SetLineMode(target, glmEdit);
    FFocusAllowed = true;
    // Unlike FocusOnColRow this accepts only the column asked for and tries no neighbour. The line
    // is in edit mode even when false is returned.
    TQXWinControl *control = GetEditControl(column);
    if (!control || !control->Widget()->isVisible() || !control->Widget()->isEnabled())
        return false;
    control->Widget()->setFocus(Qt::OtherFocusReason);
    return true;
}

// ---- commands -------------------------------------------------------------------------------

bool TQXSheet::GoUp()
{
    // False tells RunCommand that no line lies above, and the move then goes on outside the sheet.
    if (!FEditLine || FEditLine->Index == 0)
        return false;
    FocusOnColRow(CurrentColumn(), FEditLine->Index - 1);
    return true;
}

bool TQXSheet::GoDown()
{
    // The add line is part of the count, so going down from the last data line reaches it and only
    // from there leaves the sheet.
    if (!FEditLine || FEditLine->Index >= GetLineCnt() - 1)
        return false;
    const int32_t next = FEditLine->Index + 1;
    FocusOnColRow(CurrentColumn(), next);
    if (FModel.IsExtraLine(next))
        setFocus(Qt::OtherFocusReason);
    return true;
}

bool TQXSheet::GoSide(bool right)
{
    TQXWinControl *current = CurrentControl();
    if (!FEditLine || !current)
        return false;
    const int32_t step = right ? 1 : -1;
    // Steps over columns whose editor is missing, hidden or disabled, but stays on the line. At
    // its end the false sends the move out of the sheet.
    for (int32_t c = current->HostColumn + step; c >= 0 && c < GetColCnt(); c += step) {
        TQXWinControl *control = GetEditControl(c);
        if (control && control->Widget()->isVisible() && control->Widget()->isEnabled()) {
            FCurrent = control->Widget();
            control->Widget()->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

void TQXSheet::RunCommand(int32_t command, intptr_t lParam)
{
    switch (command) {
    case scUp:
    case scDown:
    case scLeft:
    case scRight: {
        // A refused value keeps the focus in its editor: no move is made until the value can be
        // stored.
        if (!StorePending())
            return;
        bool handled = false;
        if (command == scUp)
            handled = GoUp();
        else if (command == scDown)
            handled = GoDown();
        else
            handled = GoSide(command == scRight);
        if (handled)
            return;
        LeaveSheet();
        // lParam 1: the move came from Tab, which goes on to the next row when nothing lies
        // beside the sheet, as it does from any control
        const bool byTab = lParam == 1;
        // Named with the base class on purpose: the sheet's own overrides would post the same
        // command again and the focus would never get out.
        if (command == scUp)
            TQXWinControl::OnVK_UP();
        else if (command == scDown)
            TQXWinControl::OnVK_DOWN();
        else if (command == scLeft && byTab)
            TQXWinControl::OnShiftVK_TAB();
        else if (command == scLeft)
            TQXWinControl::OnVK_LEFT();
        else if (byTab)
            TQXWinControl::OnVK_TAB();
        else
            TQXWinControl::OnVK_RIGHT();
        return;
    }
    case 5: {
        const int32_t line = static_cast<int32_t>(lParam & 0xFFFF);
        const int32_t column = static_cast<int32_t>((lParam >> 16) & 0xFFFF);
        if (FInternalFocused && line < GetLineCnt())
            FocusOnColRow(column, line);
        return;
    }
    case scInsertCopy:
        if (FEditLine && FEditLine->Index < FModel.DataLineCount()) {
            const int32_t column = CurrentColumn();
            const int32_t at = FEditLine->Index + 1;
            if (FModel.InsertCopyOfDataLine(at, FEditLine->Index, true)) {
                AfterLineChange();
                FocusOnColRow(column, at);
            }
        }
        return;
    case scDeleteLine:
        if (FEditLine)
            DeleteLine(FEditLine->Index);
        return;
    case scFocusLeft:
        LeaveSheet();
        return;
    case scMoveLineUp:
        MoveUp();
        return;
    case scMoveLineDown:
        MoveDown();
        return;
    case scCopyLine:
        CopyLine();
        return;
    case scCutLine:
        CutLine();
        return;
    case scPasteLine:
        PasteLine();
        return;
    default:
        return; // Home, End, Page Up, Page Down: no effect
    }
}

void TQXSheet::LeaveSheet()
{
    // Runs while FEditLine still points to the line, since SetLineMode hides the editors and
    // resets the line's mode. FActiveLine is not cleared, so focusInEvent can come back to this
    // line.
    if (FEditLine)
        SetLineMode(FEditLine, glmView);
    FInternalFocused = false;
    FEditLine = nullptr;
    FCurrent = nullptr;
}

bool TQXSheet::event(QEvent *event)
{
    if (event->type() == QXEvent::SheetCommand) {
        auto *message = static_cast<TQXMessageEvent *>(event);
        // Lines deleted, copied, moved, cut or pasted by the user are an edit like a typed cell:
        // the document learns of it (else it closes unsaved) and the method is computed again.
        const std::vector<const TQXBasic *> before = LineElements(FModel);
        RunCommand(static_cast<int32_t>(message->WParam), message->LParam);
        // Commands that merely move the focus leave the elements and their order equal, so the
        // hook is not called for them.
        if (LineElements(FModel) != before)
            CallHook(&TQXConfig::DataChangedHook, this);
        return true;
    }
    // Zero marks the measure of a cell as stale: MeasureLine compares it with the column's width
    // and then wraps the text again in the new font.
    if (event->type() == QEvent::FontChange)
        for (int32_t i = 0; i < FModel.StoredLineCount(); ++i)
            for (TGridCell &cell : FModel.StoredLine(i)->Cells())
                cell.MeasuredWidth = 0;
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter on the add line appends a line. With Ctrl held, or on any other line, the key goes
        // on to the base class.
        if (enter && !(key->modifiers() & Qt::ControlModifier) && FEditLine && FModel.IsExtraLine(FEditLine->Index)) {
            AddLine();
            return true;
        }
    }
    return TQXControl<QWidget>::event(event);
}

bool TQXSheet::OnVK_LEFT()
{
    // Posted rather than run here: the command stores, hides and rebinds editors, so it starts
    // only after the present key event has been dealt with. The other arrows and Ctrl+Delete do
    // the same.
    PostQXMessage(this, QXEvent::SheetCommand, scLeft, 0);
    return false;
}

bool TQXSheet::OnVK_RIGHT()
{
    PostQXMessage(this, QXEvent::SheetCommand, scRight, 0);
    return false;
}

bool TQXSheet::OnVK_UP()
{
    PostQXMessage(this, QXEvent::SheetCommand, scUp, 0);
    return false;
}

bool TQXSheet::OnVK_DOWN()
{
    PostQXMessage(this, QXEvent::SheetCommand, scDown, 0);
    return false;
}

bool TQXSheet::OnPageUp()
{
    // Overridden so that the base class's handling of the key does not run; OnPageDown, OnHome and
    // OnEnd are alike.
    return false;
}

bool TQXSheet::OnPageDown()
{
    return false;
}

bool TQXSheet::OnHome()
{
    return false;
}

bool TQXSheet::OnEnd()
{
    return false;
}

bool TQXSheet::OnVK_INSERT()
{
    // The add line has no data to copy, so Insert appends a new line there; on a data line it
    // posts a copy of that line.
    if (FEditLine && FModel.IsExtraLine(FEditLine->Index))
        AddLine();
    else if (FEditLine)
        PostQXMessage(this, QXEvent::SheetCommand, scInsertCopy, 0);
    return false;
}

bool TQXSheet::OnCtrlDelete()
{
    PostQXMessage(this, QXEvent::SheetCommand, scDeleteLine, 0);
    return false;
}

// ---- line operations ------------------------------------------------------------------------

void TQXSheet::AfterLineChange()
{
    setEnabled(GetLineCnt() != 0);
    // If the last line went while it was active, the index moves to the new last one: with 3 lines
    // left, 3 becomes 2.
    FActiveLine = std::min(FActiveLine, GetLineCnt() - 1);
    RecalcSize();
    // Follows RecalcSize, so the editors are placed on the sheet in its new size.
    PlaceEditors();
    update();
}

TGridLine *TQXSheet::InsertLine(int32_t index)
{
    // The focus goes to the new line only if the sheet had it already, so a line inserted by the
    // program does not take it from another control.
    const bool hadFocus = FInternalFocused;
    TGridLine *line = FModel.InsertLine(index);
    if (!line)
        return nullptr;
    AfterLineChange();
    if (hadFocus)
        FocusOnColRow(0, line->Index);
    return line;
}

TGridLine *TQXSheet::AddLine()
{
    // The count of data lines is the index just behind the last of them, which lies before the add
    // line.
    return InsertLine(FModel.DataLineCount());
}

void TQXSheet::SetFixedLines()
{
    SetShowExtraLine(false);
    // Both assignments replace handlers the owner may have set, so handlers of its own must be set
    // after this call.
    FModel.Events.OnCanInsertLine = [](TQXSheet *, int32_t, bool &can) { can = false; };
    FModel.Events.OnCanDeleteLine = [](TQXSheet *, int32_t, bool &can) { can = false; };
}

bool TQXSheet::InsertCopyOfDataLine(int32_t index, int32_t source)
{
    if (!FModel.InsertCopyOfDataLine(index, source))
        return false;
    AfterLineChange();
    return true;
}

bool TQXSheet::AddCopyOfDataLine(int32_t source)
{
    return InsertCopyOfDataLine(FModel.DataLineCount(), source);
}

void TQXSheet::InsertDataClassObject(TQXDataObject *object, int32_t index)
{
    if (!FModel.List())
        return;
    FModel.InsertDataClassObject(object, index);
    AfterLineChange();
}

bool TQXSheet::DeleteLine(int32_t index)
{
    if (index < 0 || index >= GetLineCnt() || FModel.IsExtraLine(index) || index >= FModel.DataLineCount())
        return false;
    // Focus and column are read now, because the edit line is closed below and the current editor
    // changes with the next one.
    const bool focused = FInternalFocused;
    const int32_t column = CurrentColumn();
    const int32_t dataLines = FModel.DataLineCount();
    // The line edited next: the same index, or the line above when the last data line goes.
    int32_t next = -1;
    // Of 5 data lines, deleting 2 goes on with 2, which is then the former 3; deleting 4 goes on
    // with 3. Deleting the only one gives -1, and the callback below turns to the last line left,
    // if there is one.
    if (focused)
        next = index < dataLines - 1 ? index : index - 1;
    // The edit line is closed first, whichever line is deleted, and with fromDelete set its
    // editors are hidden without storing.
    if (FEditLine)
        SetLineMode(FEditLine, glmView, true);
    const bool done = FModel.DeleteLine(index, [&] {
        if (next >= 0 && next < GetLineCnt())
            SetLineMode(FModel.GetLine(next), glmEdit);
        else if (focused && GetLineCnt() > 0)
            SetLineMode(FModel.GetLine(GetLineCnt() - 1), glmEdit);
    });
    if (!done)
        return false;
    AfterLineChange();
    if (!focused)
        return true;
    // The same column is tried first. If its editor cannot take the focus, the search starts again
    // at column 0.
    if (FEditLine && FEditLine->Index < FModel.DataLineCount()) {
        TQXWinControl *control = GetEditControl(column);
        if (control && control->Widget()->isVisible() && control->Widget()->isEnabled()) {
            FCurrent = control->Widget();
            control->Widget()->setFocus(Qt::OtherFocusReason);
            return true;
        }
        FocusOnColRow(0, FEditLine->Index);
        return true;
    }
    // AfterLineChange has disabled the empty sheet, so it cannot hold the focus itself; Surrogate
    // takes it when it is visible and enabled.
    if (GetLineCnt() == 0 && Surrogate && Surrogate->isEnabled() && Surrogate->isVisible()) {
        LeaveSheet();
        Surrogate->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // What remains is the add line as the edit line, where the sheet itself takes the keys.
    setFocus(Qt::OtherFocusReason);
    return true;
}

void TQXSheet::MoveUp()
{
    if (!FEditLine)
        return;
    // A handler of the owner replaces the whole move: neither the store nor the new focus below
    // happens then.
    if (FModel.Events.OnMoveLineUp) {
        FModel.Events.OnMoveLineUp(this, FEditLine->Index);
        return;
    }
    // The typed value is stored while the editor still refers to the line it was typed in; once
    // the lines have changed places it would belong to another.
    if (!StorePending())
        return;
    const int32_t column = CurrentColumn();
    const int32_t index = FEditLine->Index;
    if (FModel.MoveLine(index, true))
        FocusOnColRow(column, index - 1);
}

void TQXSheet::MoveDown()
{
    if (!FEditLine)
        return;
    if (FModel.Events.OnMoveLineDown) {
        FModel.Events.OnMoveLineDown(this, FEditLine->Index);
        return;
    }
    // As in MoveUp, a refused value stops the move before the order of the lines changes.
    if (!StorePending())
        return;
    const int32_t column = CurrentColumn();
    const int32_t index = FEditLine->Index;
    if (FModel.MoveLine(index, false))
        FocusOnColRow(column, index + 1);
}

void TQXSheet::CopyLine()
{
    if (!FEditLine)
        return;
    const std::string bytes = FModel.CopyLineBytes(FEditLine->Index);
    // Without bytes for the line the clipboard keeps what it had.
    if (!bytes.empty())
        SetClipboardBytes(MimeKorvelDObject(), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

void TQXSheet::CutLine()
{
    if (!FEditLine)
        return;
    // the element is freed by the deletion: its record is taken first and goes to the
    // clipboard only when the line really went
    const int32_t index = FEditLine->Index;
    const std::string bytes = FModel.CopyLineBytes(index);
    if (bytes.empty() || !DeleteLine(index))
        return;
    SetClipboardBytes(MimeKorvelDObject(), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

void TQXSheet::PasteLine()
{
    const QByteArray clip = ClipboardBytes(MimeKorvelDObject());
    if (clip.isEmpty())
        return;
    // Stored before the paste shifts the lines; a refused value cancels the paste.
    if (!StorePending())
        return;
    const int32_t column = CurrentColumn();
    // The pasted line takes the index of the edit line, or 0 when no line is being edited.
    const int32_t at = FEditLine ? FEditLine->Index : 0;
    const bool hadFocus = FInternalFocused;
    try {
        // The length is passed along because the record is binary and may contain zero bytes.
        if (!FModel.PasteLine(at, std::string(clip.constData(), static_cast<std::size_t>(clip.size()))))
            return;
    } catch (const Exception &error) {
        // Foreign or damaged bytes: said in a box, nothing inserted.
        ShowExceptionChain(error);
        return;
    }
    AfterLineChange();
    if (hadFocus)
        FocusOnColRow(column, at);
}

// ---- cells ----------------------------------------------------------------------------------

void TQXSheet::SetCellText(int32_t column, int32_t line, const TQXString &text)
{
    TGridLine *gridLine = FModel.StoredLine(line);
    TGridCell *cell = gridLine ? gridLine->Cell(column, GetColCnt()) : nullptr;
    if (!cell)
        return;
    cell->Text = text;
    // Marks a text set from outside: RefreshCells passes over such a cell, and MeasureLine never
    // reuses its former measure.
    cell->OwnText = true;
    ClearAndRepaintCell(column, line);
}

void TQXSheet::ClearAndRepaintCell(int32_t column, int32_t line)
{
    TGridLine *gridLine = FModel.StoredLine(line);
    if (!gridLine || !FModel.Columns.GetItem(column))
        return;
    const eEnableCell state = FModel.CellState(line, column);
    // On the edit line the editor stands in for the painted cell, so it has to take the new value,
    // state and caption too.
    if (gridLine == FEditLine)
        if (TQXWinControl *control = GetEditControl(column)) {
            control->ReloadValue();
            const bool captioned = CaptionButton(column, line);
            control->Widget()->setEnabled(state == ecEnabled);
            control->Widget()->setVisible(state != ecHidden && captioned);
        }
    // Done for the edit line as well: a column without an editor is painted there.
    FModel.ComputeCellText(line, column, gridLine->Mode);
    // only the cell's line is drawn again: a long sheet is not repainted for one value
    RepaintLine(line);
}

bool TQXSheet::CaptionButton(int32_t column, int32_t line)
{
    auto *button = dynamic_cast<TQXButton *>(GetEditControl(column));
    // True for whatever is not a button, or has no caption handler, so callers can simply combine
    // the answer with the cell's state.
    if (!button || !FModel.Events.OnButtonTextChanged)
        return true;
    // the line being edited shows the caption its painted cell shows
    TQXString text = FModel.Columns.GetItem(column)->StaticText;
    FModel.Events.OnButtonTextChanged(this, column, line, text);
    button->setText(ToQString(text));
    // A button without a caption has nothing to do on this line and is hidden, unless it shows a
    // picture chosen by its data.
    return !text.IsEmpty() || button->DataButton;
}

void TQXSheet::RepaintLine(int32_t line)
{
    // One pixel more than the line's height takes in the grid line drawn below it.
    if (const TGridLine *gridLine = FModel.StoredLine(line))
        update(0, gridLine->Top, width(), gridLine->Height + 1);
}

void TQXSheet::RefreshCells()
{
    TQXDataObject *object = FLoadedFlag ? DataObject() : nullptr;
    if (!object)
        return;
    // Only lines in sight are worked out here; the others get their texts from MeasureLine when
    // they come to be painted.
    const QRect sight = visibleRegion().boundingRect();
    QRegion changed;
    // One cell whose height may change is enough: the search ends after its line, because the full
    // repaint measures all that is in sight anyway.
    bool relayout = false;
    for (int32_t i = 0; i < FModel.DataLineCount() && !sight.isEmpty() && !relayout; ++i) {
        TGridLine &line = *FModel.GetLine(i);
        // The tops grow from line to line, so nothing further down can be in sight.
        if (line.Top > sight.bottom())
            break;
        if (line.Top + line.Height < sight.top() || FModel.IsExtraLine(i))
            continue;
        if (&line == FEditLine) {
            // its editors take the new values
            for (int32_t c = 0; c < GetColCnt(); ++c)
                if (FModel.Columns.GetItem(c)->Visible)
                    ClearAndRepaintCell(c, i);
            continue;
        }
        int32_t x = 0;
        const TQXSheetModel::TLineSource source = FModel.LineSource(i, object);
        for (int32_t c = 0; c < GetColCnt(); ++c) {
            const TGridColumn &col = *FModel.Columns.GetItem(c);
            if (!col.Visible)
                continue;
            TGridCell &cell = *line.Cell(c, GetColCnt());
            if (cell.OwnText) {
                // x has to move on for a skipped cell too, since it places the rectangles of the
                // cells to its right.
                x += col.Width() + 1;
                continue;
            }
            // The former text, check mark and picture are set aside because ComputeCellText
            // overwrites them; comparing the two decides whether the cell is drawn again.
            const TQXString before = std::move(cell.Text);
            const bool check = cell.Check, single = cell.SingleLine;
            const int32_t image = cell.ImageIndex, textHeight = cell.TextHeight;
            FModel.ComputeCellText(i, c, line.Mode, source);
            // a text the formatting calls one line (a name, a choice) is never measured
            const bool unmeasured = cell.SingleLine && col.ColumnType != gctMemo;
            // the cell's measure stays while its text is not painted
            cell.SingleLine = single;
            cell.TextHeight = textHeight;
            if (cell.Text != before || cell.Check != check || cell.ImageIndex != image) {
                // Takes in the grid lines on the right and below. With x 0 and a width of 80 it
                // covers 0 to 82, and the vertical grid line stands at 2 + 81 - 1 = 82.
                changed += QRect(x, line.Top, col.Width() + 3, line.Height + 1);
                if (!unmeasured && !StillOneLine(cell, col)) {
                    // Zero keeps MeasureLine from using the height of the former text.
                    cell.MeasuredWidth = 0;
                    relayout = true;
                }
            }
            x += col.Width() + 1;
        }
    }
    if (relayout) {
        RecalcSize();
        // A line that changes its height moves all lines below, so single cells are not enough
        // here.
        update();
    } else if (!changed.isEmpty()) {
        update(changed);
    }
}

bool TQXSheet::StillOneLine(const TGridCell &cell, const TGridColumn &col) const
{
    // Only these three looks wrap their text. The height of the others does not depend on it, so a
    // new text cannot change the line.
    const eSheetCellLook look = SheetCellLook(col.ItemType(), col.ColumnType);
    if (look != sclStatic && look != sclMemo && look != sclExpression)
        return true;
    // cell: the new text with the measure of the old one. Only a one-line text replaced by
    // another that fits, or an empty one by an empty one, keeps the line's height.
    if (cell.Text.IsEmpty())
        return cell.TextHeight == 0;
    if (!cell.SingleLine || cell.TextHeight == 0 || cell.MeasuredWidth != col.Width())
        return false;
    // Must stay the same inner width that MeasureLine wraps at, 92 for a note in a column of 100
    // and 98 otherwise. If they differed, a text taken to fit here could wrap there.
    const int32_t inner = col.Width() - (look == sclMemo ? 8 : 2);
    return QFontMetrics(font()).horizontalAdvance(CellQString(cell.Text)) <= inner;
}

void TQXSheet::UpdateCells(const TQXString &reference)
{
    if (!FEditLine)
        return;
    TQXString wanted = reference;
    if (wanted.IsEmpty())
        if (const TGridColumn *col = FModel.Columns.GetItem(CurrentColumn()))
            wanted = col->Reference;
    for (int32_t c = 0; c < GetColCnt(); ++c) {
        const TGridColumn &col = *FModel.Columns.GetItem(c);
        // Refreshes the other columns of the edit line that show the same item. The current column
        // is left out, so what is being typed is not read over.
        if (col.Visible && c != CurrentColumn() && col.Reference == wanted)
            ClearAndRepaintCell(c, FEditLine->Index);
    }
}

void TQXSheet::DataChanged()
{
    TQXWinControl *current = CurrentControl();
    // The event names the column and reference of the current editor, so without one nobody is
    // told.
    if (FModel.Events.OnDataChanged && current)
        FModel.Events.OnDataChanged(this, FActiveLine, current->HostColumn, current->Reference);
}

void TQXSheet::xyToColRow(int32_t x, int32_t y, int32_t &column, int32_t &line) const
{
    column = FModel.ColumnAt(x);
    line = FModel.LineAt(y);
}

// ---- host of the cell editors ---------------------------------------------------------------

void TQXSheet::EditorFocused(TQXWinControl *editor)
{
    FInternalFocused = true;
    if (!FPaintingCells)
        FCurrent = editor->Widget();
}

void TQXSheet::EditorPaste(TQXWinControl *)
{
    // A cell editor pastes text itself; lines arrive through the line menu.
}

void TQXSheet::EditorDataChanged(TQXWinControl *editor)
{
    // Set before DataChanged, which takes the column and the reference it reports from the current
    // editor.
    FCurrent = editor->Widget();
    DataChanged();
    if (FEditLine)
        RepaintLine(FEditLine->Index);
}

// ---- focus and mouse ------------------------------------------------------------------------

void TQXSheet::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // With FInternalFocused set the sheet already has its edit line, and the focus is only coming
    // back to the sheet itself.
    if (FInternalFocused || GetLineCnt() == 0)
        return;
    // Resumes the line that was active last, or the last line of the sheet when that one no longer
    // exists.
    TGridLine *line = FModel.GetLine(FActiveLine);
    if (!line)
        line = FModel.GetLine(GetLineCnt() - 1);
    FInternalFocused = true;
    SetLineMode(line, glmEdit);
    // On the add line the sheet keeps the focus, because there is no visible editor to pass it to.
    if (line && !FModel.IsExtraLine(line->Index))
        if (TQXWinControl *control = CurrentControl())
            control->Widget()->setFocus(Qt::OtherFocusReason);
}

void TQXSheet::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // Asks where the focus went. Nowhere, to an own editor or to another window such as a dialog,
    // the edit line stays open; only another control of the same window closes it.
    QWidget *to = QApplication::focusWidget();
    if (!to || to == this)
        return;
    if (auto *control = dynamic_cast<TQXWinControl *>(to); control && control->HostSheet == this)
        return;
    if (to->window() != window())
        return;
    LeaveSheet();
}

void TQXSheet::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // focusInEvent has set the flag by now if the sheet took the focus. If it could not, the click
    // has no effect.
    if (!FInternalFocused)
        return;
    int32_t column = -1, line = -1;
    xyToColRow(event->position().toPoint().x(), event->position().toPoint().y(), column, line);
    if (column < 0 || line < 0)
        return;
    if (FModel.IsExtraLine(line)) {
        // An add line drawn as empty cells: the new line takes the typing in the cell clicked,
        // when that cell takes typing (the first column may be a button, which would lose what
        // the user types next). The add line's text names no cell: the new line starts in its
        // first cell that takes typing (a floor's name, not the height under the pointer).
        const bool cells = FModel.ExtraLineStyleInUse() != elsTable;
        // The sheet has the focus here, so InsertLine already starts the new line from column 0;
        // the code below only moves the focus to a better column.
        TGridLine *added = AddLine();
        if (!added)
            return;
        if (cells && column != 0 && TakesTyping(GetEditControl(column)))
            FocusOnColRow(column, added->Index);
        else if (!cells)
            for (int32_t c = 0; c < GetColCnt(); ++c)
                if (FModel.Columns.GetItem(c)->Visible && FModel.CellState(added->Index, c) == ecEnabled &&
                    TakesTyping(GetEditControl(c))) {
                    FocusOnColRow(c, added->Index);
                    break;
                }
        new TDoubleClickRest(this, event->globalPosition().toPoint());
        return;
    }
    FocusOnColRow(column, line);
    // a cell that takes no input says why, where its owner knows; shown when the button is
    // released, as a tip shown before that would go with the release
    FReadOnlyReason.Clear();
    if (FModel.Events.OnReadOnlyCellClick && line < FModel.DataLineCount() &&
        FModel.CellState(line, column) == ecDisabled)
        FModel.Events.OnReadOnlyCellClick(this, line, column, FReadOnlyReason);
    // The press went to the painted cell, and the real button was shown over it only just now.
    // Clicking it from here makes one click of the user enough.
    if (auto *button = qobject_cast<QAbstractButton *>(FEditors[static_cast<std::size_t>(column)].data()))
        if (button->isEnabled() && button->isVisible())
            button->click();
}

void TQXSheet::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (FReadOnlyReason.IsEmpty())
        return;
    // after the focus has settled on the line: a focus change takes a tip down
    const QPoint at = event->globalPosition().toPoint();
    // Taken out before the field is cleared, because the tip is shown later, from the event loop.
    const QString reason = ToQString(FReadOnlyReason);
    FReadOnlyReason.Clear();
    QTimer::singleShot(0, this, [this, at, reason] { QToolTip::showText(at, reason, this); });
}

// ---- layout and painting --------------------------------------------------------------------

void TQXSheet::RecalcSize()
{
    // Until the sheet is loaded it keeps its designed size.
    if (!FLoadedFlag)
        return;
    const int32_t w = AutoWidth ? FModel.AutoWidthValue() : width();
    int32_t h = height();
    if (AutoHeight) {
        // Heights of lines never painted stay at their default.
        h = FModel.AutoHeightValue(FHeaderHeight);
    }
    if (w != width() || h != height())
        resize(w, h);
    // The owner is told after every calculation, even when the size stayed the same.
    if (FModel.Events.OnResize)
        FModel.Events.OnResize(this);
}

QPixmap TQXSheet::CellPicture(const TGridLine &line, int32_t column)
{
    QPixmap own;
    // A picture set by the owner for this cell goes before the column's fixed one. A null pixmap
    // means no picture, and MeasureLine then reserves no height for it.
    if (OnCellSetImage && line.Index < FModel.DataLineCount())
        OnCellSetImage(this, line.Index, column, own);
    if (!own.isNull())
        return own;
    const TGridColumn *col = FModel.Columns.GetItem(column);
    if (col && Images && col->ImageIndex >= 0 && col->ImageIndex < static_cast<int32_t>(Images->size()))
        return (*Images)[static_cast<std::size_t>(col->ImageIndex)];
    return QPixmap();
}

void TQXSheet::MeasureLine(TGridLine &line)
{
    const int32_t base = FModel.ScaledHeight(20);
    // Each line starts at the height of one row, and the columns below can only raise it.
    line.Height = base;
    if (FModel.IsExtraLine(line.Index) || line.Index >= FModel.DataLineCount()) {
        if (FModel.ExtraLineStyleInUse() == elsTable)
            line.Height = std::max(base, QFontMetrics(ExtraLineFont).height());
        return;
    }
    const QFontMetrics metrics(font());
    const TQXSheetModel::TLineSource source = FModel.LineSource(line.Index);
    for (int32_t c = 0; c < GetColCnt(); ++c) {
        const TGridColumn &col = *FModel.Columns.GetItem(c);
        if (!col.Visible)
            continue;
        TGridCell &cell = *line.Cell(c, GetColCnt());
        // the text as measured last: an unchanged text keeps its measure (wrapping a text is
        // the dear part of a paint)
        TQXString measured;
        const bool single = cell.SingleLine;
        const int32_t textHeight = cell.TextHeight;
        // The old measure holds only for the same column width, which is why a width of 0 set
        // elsewhere forces a new one.
        const bool wasMeasured = !cell.OwnText && cell.MeasuredWidth == col.Width() && textHeight > 0;
        if (wasMeasured)
            measured = std::move(cell.Text);
        FModel.ComputeCellText(line.Index, c, line.Mode, source);
        const eSheetCellLook look = SheetCellLook(col.ItemType(), col.ColumnType);
        int32_t need = 0;
        // On the edit line a multi-line editor gives the height itself. isHidden is used since
        // isVisible would also be false while a parent is not shown.
        const auto *multi = line.Mode == glmEdit ? dynamic_cast<TQXMultiLineEdit *>(GetEditControl(c)) : nullptr;
        if (multi && !multi->isHidden())
            need = multi->height() + 2;
        else if (look == sclImage) {
            // two pixels clear of the grid lines above and below, as the search rows show photos
            const QPixmap image = CellPicture(line, c);
            need = image.isNull() ? 0 : image.height() + 4;
        } else if (look == sclButton)
            need = FModel.ScaledHeight(22) + 2;
        else if (look == sclEdit || look == sclSelection || look == sclCheck)
            cell.SingleLine = true;
        else if (!cell.Text.IsEmpty() && !(cell.SingleLine && look != sclMemo)) {
            int32_t wrapped = textHeight;
            if (wasMeasured && cell.Text == measured) {
                cell.SingleLine = single;
            } else {
                // Wrapping happens inside the frame: in a column of 100 a note has 92 pixels and
                // the rest 98. The rectangle is 100000 high so that the height is left to the
                // text.
                const int32_t inner = col.Width() - (look == sclMemo ? 8 : 2);
                const QString text = CellQString(cell.Text);
                wrapped = metrics.boundingRect(QRect(0, 0, std::max(inner, 1), 100000), Qt::TextWordWrap, text).height();
                cell.SingleLine = wrapped <= metrics.height();
            }
            cell.TextHeight = wrapped;
            cell.MeasuredWidth = col.Width();
            // Adds the room for frame and margins: a single line of 14 needs 20, or 21 as a note;
            // two lines of 28 in all need 34, or 36 as a note.
            need = wrapped + 6;
            if (look == sclMemo)
                need = wrapped + (cell.SingleLine ? 7 : 8);
        }
        line.Height = std::max(line.Height, need);
    }
}

void TQXSheet::LayoutLines(const QRect &exposed)
{
    // The first line starts below the border, or 4 pixels below the header's height: a header of
    // 18 puts it at 22.
    int32_t y = FModel.Look.ShowHeader ? FHeaderHeight + 4 : 2;
    for (int32_t i = 0; i < GetLineCnt(); ++i) {
        TGridLine &line = *FModel.GetLine(i);
        line.Top = y;
        // Lines out of sight keep the height they had, and the test uses that former height. A new
        // one moves all lines after it: a line of 20 at 22 puts the next at 43, with one pixel for
        // the grid line.
        if (y < exposed.bottom() + 1 && y + line.Height >= exposed.top() && y < height())
            MeasureLine(line);
        y += line.Height + 1;
    }
}

void TQXSheet::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // The event's rect only bounds the region and would include the cells between two changed
    // ones. PaintLine uses the exact region; an empty one, as after this method, means that every
    // cell is drawn.
    FPaintRegion = event->region();
    PaintTo(painter, event->rect());
    FPaintRegion = QRegion();
}

void TQXSheet::PaintTo(QPainter &p, const QRect &exposed)
{
    if (!FLoadedFlag)
        return;
    PrepareColumns();
    for (int32_t c = 0; c < GetColCnt(); ++c) {
        TGridColumn &col = *FModel.Columns.GetItem(c);
        // The owner may show or hide columns with each paint. This comes before header, layout and
        // lines, which all go by Visible.
        if (FModel.Events.OnColumnShow) {
            bool visible = col.Visible;
            FModel.Events.OnColumnShow(this, c, col.Name, visible);
            col.Visible = visible;
        }
    }
    p.fillRect(exposed, ToQColor(GetSysColor(eSysColor::Window)));
    const int32_t w = width(), h = height();
    if (FModel.Look.ShowBorder) {
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawLine(0, 0, w - 1, 0);
        p.drawLine(0, 0, 0, h - 1);
        p.setPen(Qt::black);
        p.drawLine(1, 1, w - 2, 1);
        p.drawLine(1, 1, 1, h - 2);
        p.setPen(Sys(eSysColor::ButtonFace));
        p.drawLine(1, h - 2, w - 2, h - 2);
        p.drawLine(w - 2, 1, w - 2, h - 2);
        p.setPen(Qt::white);
        p.drawLine(0, h - 1, w - 1, h - 1);
        p.drawLine(w - 1, 0, w - 1, h - 1);
    }
    if (FModel.Look.ShowHeader)
        PaintHeader(p);
    LayoutLines(exposed);
    // A line measured here for the first time (a wrapped note or formula) may need more room
    // than the sheet has: it grows after the paint, since Qt allows no resizing inside it.
    if (AutoHeight && FModel.AutoHeightValue(FHeaderHeight) != h && !FResizePending) {
        // Several paints may come before the timer fires, and the flag keeps it to one pending
        // resize. The timer is tied to the sheet and is dropped with it.
        FResizePending = true;
        QTimer::singleShot(0, this, [this] {
            FResizePending = false;
            RecalcSize();
            update();
        });
    }

    // Vertical grid lines between the visible columns.
    if (FModel.Look.ShowGridLines && GetColCnt() > 0) {
        p.setPen(QColor(0xC0, 0xC0, 0xC0));
        int32_t x = 2;
        std::vector<int32_t> visible;
        for (int32_t c = 0; c < GetColCnt(); ++c)
            if (FModel.Columns.GetItem(c)->Visible)
                visible.push_back(c);
        for (std::size_t k = 0; k < visible.size(); ++k) {
            // Widths of 50 and 30 put the lines at 52 and 83. With AutoWidth the sheet ends at the
            // last column, so that one gets no line.
            x += FModel.Columns.GetItem(visible[k])->Width() + 1;
            const bool last = k + 1 == visible.size();
            if (x >= w - 2 || (last && AutoWidth))
                break;
            p.drawLine(x - 1, FHeaderHeight + 3, x - 1, h - 3);
        }
    }
    for (int32_t i = 0; i < GetLineCnt(); ++i) {
        TGridLine &line = *FModel.GetLine(i);
        if (line.Top + line.Height >= h)
            break; // no partial lines
        if (line.Top > exposed.bottom())
            break;
        if (line.Top + line.Height < exposed.top())
            continue;
        PaintLine(p, line);
        // With AutoHeight the sheet ends right below its last line, which therefore needs no grid
        // line.
        if (FModel.Look.ShowGridLines && !(AutoHeight && i == GetLineCnt() - 1)) {
            p.setPen(QColor(0xC0, 0xC0, 0xC0));
            p.drawLine(2, line.Top + line.Height, w - 3, line.Top + line.Height);
        }
    }
}

void TQXSheet::PaintHeader(QPainter &p)
{
    const int32_t w = width();
    int32_t end = 2;
    bool any = false;
    for (const TQXSheetModel::THeaderCell &cell : FModel.HeaderCells()) {
        const int32_t left = cell.Left + 1;
        if (left + 2 >= w)
            break;
        const TGridColumn &col = *FModel.Columns.GetItem(cell.Column);
        int32_t right = left + 1 + cell.Width;
        // A cell that reaches past the border is shortened to fit, and its caption is then elided
        // to the width left.
        const bool cut = right > w - 2;
        if (cut)
            right = w - 2;
        const QRect box(left + 1, 2, right - left - 1, FHeaderHeight);
        DrawHeaderBox(p, box, !cut);
        p.setFont(HeaderFont);
        p.setPen(Sys(eSysColor::WindowText));
        const QRect textRect = box.adjusted(2, 1, -3, -1);
        const QString caption = p.fontMetrics().elidedText(ToQString(col.Caption), Qt::ElideRight, textRect.width());
        p.drawText(textRect, HAlign(col.CaptionAlignment) | Qt::AlignVCenter | Qt::TextSingleLine, caption);
        end = right;
        any = true;
    }
    // Without a visible column one empty bar fills the whole width; otherwise an empty box fills
    // what the last header cell leaves.
    if (!any)
        DrawHeaderBox(p, QRect(2, 2, w - 4, FHeaderHeight), true);
    else if (end < w - 4)
        DrawHeaderBox(p, QRect(end + 1, 2, w - 3 - end, FHeaderHeight), true);
}

void TQXSheet::PaintLine(QPainter &p, TGridLine &line)
{
    if (FModel.IsExtraLine(line.Index)) {
        PaintExtraLine(p, line);
        return;
    }
    // While this is set EditorFocused does not change the current editor.
    FPaintingCells = true;
    int32_t x = 0;
    for (int32_t c = 0; c < GetColCnt(); ++c) {
        TGridColumn &col = *FModel.Columns.GetItem(c);
        if (!col.Visible)
            continue;
        // A column that does not fit in full is not drawn, nor are those to its right.
        if (x + col.Width() + 1 + 2 >= width())
            break;
        // PlaceEditors reads this offset, so it is stored before the test below and stays current
        // even when the cell itself is not drawn.
        col.SetOffset(x);
        // a paint of changed cells draws those alone
        if (!FPaintRegion.isEmpty() && !FPaintRegion.intersects(QRect(x, line.Top, col.Width() + 3, line.Height))) {
            x += col.Width() + 1;
            continue;
        }
        const eEnableCell state = FModel.CellState(line.Index, c);
        if (state != ecHidden && !(line.Mode == glmEdit && GetEditControl(c)))
            PaintCell(p, line, c, x, state == ecEnabled);
        x += col.Width() + 1;
    }
    FPaintingCells = false;
}

void TQXSheet::PaintCell(QPainter &p, TGridLine &line, int32_t column, int32_t x, bool enabled)
{
    const TGridColumn &col = *FModel.Columns.GetItem(column);
    const TGridCell &cell = *line.Cell(column, GetColCnt());
    const QRect r(x + 3, line.Top + 1, col.Width() - 2, line.Height - 2);
    // The tint marks the active line even when the sheet is without focus. A disabled cell takes
    // the disabled colour instead.
    const bool tinted = !HideActiveLine && InactiveColorUse() && line.Index == FActiveLine;
    const QColor background = !enabled ? ToQColor(Globals->DisabledColor)
                              : tinted ? ToQColor(InactiveColor())
                                       : Sys(eSysColor::Window);
    const QColor textColor = enabled ? Sys(eSysColor::WindowText) : QColor(0x80, 0x80, 0x80);
    const int32_t box = FModel.ScaledHeight(20);
    QPalette palette = this->palette();
    p.setFont(font());
    const QString text = CellQString(cell.Text);
    const eSheetCellLook look = SheetCellLook(col.ItemType(), col.ColumnType);
    switch (look) {
    case sclCheck: {
        QStyleOptionButton option;
        option.initFrom(this);
        option.state = (cell.Check ? QStyle::State_On : QStyle::State_Off) |
                       (enabled ? QStyle::State_Enabled : QStyle::State_None);
        QRect indicator(0, 0, 13, 13);
        // Without a text the box is centred. With one it stands at the right end, and the 18
        // pixels taken off the text's rectangle below keep the two apart.
        if (text.isEmpty())
            indicator.moveCenter(r.center());
        else
            indicator.moveTo(r.right() - 14, r.center().y() - 6);
        option.rect = indicator;
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &p, this);
        if (!text.isEmpty()) {
            p.setPen(textColor);
            p.drawText(r.adjusted(2, 0, -18, 0), HAlign(col.ContentAlignment) | Qt::AlignVCenter | Qt::TextSingleLine,
                       text);
        }
        return;
    }
    case sclSelection: {
        // The field keeps the height of one row and is centred in a taller line: a cell of 48 with
        // a box of 20 starts it 14 pixels down.
        QRect b(r.left(), r.top() + (r.height() - box) / 2, r.width(), box);
        qDrawWinPanel(&p, b, palette, true, nullptr);
        p.fillRect(b.adjusted(2, 2, -2, -2), background);
        const QRect arrow(b.right() - 16, b.top() + 2, 15, b.height() - 4);
        qDrawWinButton(&p, arrow, palette, false, &palette.button());
        QStyleOption option;
        option.initFrom(this);
        option.rect = arrow.adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &p, this);
        p.setPen(textColor);
        p.drawText(QRect(b.left() + 3, b.top(), arrow.left() - b.left() - 4, b.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        return;
    }
    case sclEdit:
    case sclExpression:
    case sclMemo: {
        // An empty note or formula keeps the box of one line.
        const bool oneLine = look == sclEdit || cell.SingleLine || cell.Text.IsEmpty();
        // The 6 pixels match what MeasureLine adds to the wrapped text; the cell's height is the
        // upper bound, so the box never runs into the next line.
        const int32_t height = oneLine ? box : std::min(r.height(), cell.TextHeight + 6);
        QRect b(r.left(), r.top() + (r.height() - height) / 2, r.width(), height);
        qDrawWinPanel(&p, b, palette, true, nullptr);
        p.fillRect(b.adjusted(2, 2, -2, -2), background);
        p.setPen(textColor);
        const int32_t inset = col.ContentAlignment == almRight ? 4 : 3;
        const QRect t = b.adjusted(inset, 2, -inset, -2);
        if (oneLine)
            p.drawText(t, HAlign(col.ContentAlignment) | Qt::AlignVCenter | Qt::TextSingleLine, text);
        else
            p.drawText(t, HAlign(col.ContentAlignment) | Qt::AlignVCenter | Qt::TextWordWrap, text);
        return;
    }
    case sclButton: {
        QString caption = text;
        if (FModel.Events.OnButtonTextChanged) {
            // The handler changes a copy, so the cell's stored text, which RefreshCells compares,
            // stays as it was computed.
            TQXString t = cell.Text;
            FModel.Events.OnButtonTextChanged(this, column, line.Index, t);
            caption = ToQString(t);
        }
        const bool picture = Images && cell.ImageIndex >= 0 && cell.ImageIndex < static_cast<int32_t>(Images->size());
        // a line the button has nothing to do for shows none rather than a blank one
        if (caption.isEmpty() && !picture)
            return;
        const int32_t height = FModel.ScaledHeight(22);
        QRect b(r.left(), r.top() + (r.height() - height) / 2, r.width(), height);
        QBrush face(tinted ? ToQColor(InactiveColor()) : Sys(eSysColor::ButtonFace));
        qDrawWinButton(&p, b, palette, false, &face);
        int32_t shift = 0;
        if (picture) {
            const QPixmap &image = (*Images)[static_cast<std::size_t>(cell.ImageIndex)];
            // A quarter of the free width goes before the picture: a button of 100 with a caption
            // of 40 and a picture of 16 has 44 free, which puts the picture at 11. When little or
            // nothing is free it still stays 2 pixels inside.
            const int32_t free = b.width() - p.fontMetrics().horizontalAdvance(caption) - image.width();
            p.drawPixmap(b.left() + std::max(2, free / 4), b.top() + std::max(2, (b.height() - image.height()) / 2), image);
            // Moves the centre of the caption to the right to make room for the picture.
            shift = height / 2 - 4;
        }
        p.setPen(enabled ? Sys(eSysColor::WindowText) : QColor(0x80, 0x80, 0x80));
        p.drawText(b.adjusted(shift, 0, 0, 0), Qt::AlignCenter | Qt::TextSingleLine, caption);
        return;
    }
    case sclImage: {
        if (const QPixmap image = CellPicture(line, column); !image.isNull()) {
            QRect target(QPoint(0, 0), image.size());
            target.moveCenter(r.center());
            if (col.ContentAlignment == almLeft)
                target.moveLeft(r.left());
            else if (col.ContentAlignment == almRight)
                target.moveRight(r.right());
            p.drawPixmap(target.topLeft(), image);
        }
        return;
    }
    case sclStatic:
        // A static text has no frame, and PaintTo has already filled the ground with the window
        // colour, so only the active line needs a fill.
        if (tinted)
            p.fillRect(r, background);
        p.setPen(textColor);
        p.drawText(r.adjusted(2, 0, -2, 0),
                   HAlign(col.ContentAlignment) | Qt::AlignVCenter | (cell.SingleLine ? Qt::TextSingleLine : Qt::TextWordWrap),
                   text);
        return;
    }
}

void TQXSheet::PaintExtraLine(QPainter &p, TGridLine &line)
{
    const QPalette palette = this->palette();
    if (FModel.ExtraLineStyleInUse() == elsTable) {
        const QRect r(2, line.Top, width() - 4, line.Height);
        // No editor appears on the add line, so a pressed look shows that it is the one in use.
        const bool pressed = FEditLine == &line;
        QBrush face(Sys(eSysColor::ButtonFace));
        qDrawWinButton(&p, r, palette, pressed, &face);
        const TQXString text = FModel.ExtraLineText.IsEmpty() ? TQXString(SheetExtraLineDefaultText()) : FModel.ExtraLineText;
        p.setFont(ExtraLineFont);
        p.setPen(QColor(0, 0, 0xFF));
        const QRect t = r.adjusted(4, 0, -4, 0);
        p.drawText(t, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(ToQString(text), Qt::ElideRight, t.width()));
        return;
    }
    // Grid style: an empty cell of each column's kind.
    int32_t x = 0;
    // In the grid style the tint does the same as the pressed button above: it shows that the add
    // line is in use.
    const bool edited = FEditLine == &line;
    const QColor background = edited && InactiveColorUse() ? ToQColor(InactiveColor()) : Sys(eSysColor::Window);
    for (int32_t c = 0; c < GetColCnt(); ++c) {
        const TGridColumn &col = *FModel.Columns.GetItem(c);
        if (!col.Visible || !col.VisibleInExtraLine)
            continue;
        if (x + col.Width() + 3 >= width())
            break;
        const QRect r(x + 3, line.Top + 1, col.Width() - 2, line.Height - 2);
        const eSheetCellLook look = SheetCellLook(col.ItemType(), col.ColumnType);
        // Entry fields are drawn as empty frames, since the line has no element to take a value
        // from. Picture and static columns match no branch and stay blank.
        if (look == sclEdit || look == sclSelection || look == sclExpression || look == sclMemo) {
            qDrawWinPanel(&p, r, palette, true, nullptr);
            p.fillRect(r.adjusted(2, 2, -2, -2), background);
        } else if (look == sclCheck) {
            QStyleOptionButton option;
            option.initFrom(this);
            option.state = QStyle::State_Off | QStyle::State_Enabled;
            option.rect = QRect(0, 0, 13, 13);
            option.rect.moveCenter(r.center());
            style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &p, this);
        } else if (look == sclButton) {
            QBrush face(Sys(eSysColor::ButtonFace));
            qDrawWinButton(&p, r, palette, false, &face);
            p.setPen(Sys(eSysColor::WindowText));
            p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, ToQString(col.StaticText));
        }
        x += col.Width() + 1;
    }
}
