/*
 * Shows rows of text, optionally with icons or pictures, and handles their selection, keys and
 * dragging. The rows live in FRows; a thin Qt model reads them on demand and a delegate paints
 * them, so each change of FRows must be followed by a reset of the model, done by Changed, Added
 * or DeleteItem. A reset loses the current row, which these methods restore with the selection
 * model's signals blocked, so a refresh raises no OnSelect. A drag carries only its mode: the
 * source row is the one selected when the drop arrives.
 */
#include "QXListBox.h"

#include "QXImageList.h"
#include "QXQt.h"
#include "RPForm.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QCollator>
#include <QDialog>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>

namespace
{

QColor ConfigColor(TColor TQXConfig::*field, const QColor &fallback)
{
    // Globals may still be null, in which case the caller's fallback colour is used.
    return Globals ? ToQColor(Globals->*field) : fallback;
}

// Rows dragged inside one list box: the data names nothing, the source is the widget itself.
QString RowsDragMime()
{
    return QStringLiteral("application/x-valmero-listbox-rows");
}

} // namespace

// The rows as Qt sees them; the list box resets it after every change (list boxes are short).
class TListBoxModel : public QAbstractListModel
{
  public:
    TListBoxModel(QObject *parent, const TQXListBoxRows &rows) : QAbstractListModel(parent), FRows(rows) {}
    // A flat list must report no children under a valid index; only the root has rows.
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : FRows.GetCount(); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the text is offered to Qt. The delegate takes the row's data, icon and colours from
        // the list box directly.
        if (role == Qt::DisplayRole)
            return ToQString(FRows.GetItemText(index.row()));
        return QVariant();
    }
    // FRows has already changed when this runs, so both calls come together. The view drops its
    // current index and selection, and the caller has to restore them.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }

  private:
    // Only a reference: the rows belong to the list box, which changes them without the model
    // knowing until Reset.
    const TQXListBoxRows &FRows;
};

// Draws every row the way its Type asks.
class TListBoxDelegate : public QStyledItemDelegate
{
  public:
    explicit TListBoxDelegate(TQXListBox *box) : QStyledItemDelegate(box), FBox(box) {}

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return QSize(FBox->viewport()->width(), FBox->RowHeight());
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int32_t row = index.row();
        // The meaning of the number depends on the type: for tIcons it is a handle into the icon
        // table, for tImageList it packs the picture and the font choice.
        const uint32_t data = static_cast<uint32_t>(FBox->GetItemData(row));
        // The cut affects the drawing only; the stored text keeps its length.
        const QString text = ToQString(FBox->GetItemText(row)).left(199);
        const bool selected = option.state & QStyle::State_Selected;
        const bool focused = FBox->hasFocus();
        const QRect r = option.rect;
        const QColor listColor = ConfigColor(&TQXConfig::ListColor, Qt::white);
        const QColor selectedColor = ConfigColor(&TQXConfig::ListSelectedColor, QColor(0, 0, 0x80));
        // A selected row of an unfocused list: hidden with HideSelection, else silver.
        const QColor background = !selected ? listColor
                                  : focused ? selectedColor
                                            : (FBox->HideSelection ? listColor : QColor(0xC0, 0xC0, 0xC0));
        // With the selection hidden the row has the ordinary list background, so its text must not
        // turn white.
        const QColor selectedText = !focused && FBox->HideSelection ? Qt::black : Qt::white;
        // The painter is shared by all rows, so the pen and font set below must not leak into the
        // next one. Every case leaves through break to reach the restore.
        painter->save();
        switch (FBox->Type()) {
        case TQXListBox::tStrings:
            painter->fillRect(r, background);
            painter->setPen(selected ? selectedText : ConfigColor(&TQXConfig::ListFontColor, Qt::black));
            painter->drawText(r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            break;
        case TQXListBox::tIcons: {
            // Icon rows keep the selection colour whether or not the list has the focus;
            // HideSelection has no effect on them.
            painter->fillRect(r, selected ? selectedColor : listColor);
            const QIcon icon = FBox->RowIcon(data);
            if (!icon.isNull())
                icon.paint(painter, QRect(r.left(), r.top() + 1, 16, 16));
            painter->setPen(selected ? ConfigColor(&TQXConfig::ListSelectedFontColor, Qt::white)
                                     : ConfigColor(&TQXConfig::ListFontColor, Qt::black));
            // The text starts at 22 also when the row has no icon, which keeps the texts in one
            // column.
            painter->drawText(r.adjusted(16 + 6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            break;
        }
        case TQXListBox::tImageList: {
            TQXImageList *images = FBox->Images();
            if (!images)
                break;
            painter->fillRect(r, background);
            // The pictures for selected rows are used only while the selection is visible, that is
            // with the focus or without HideSelection.
            TQXImageList *from =
                selected && FBox->ImagesSelected() && (focused || !FBox->HideSelection) ? FBox->ImagesSelected() : images;
            from->Draw(*painter, r.left(), r.top() + 1, ListBoxImage(data));
            const QFont font = ListBoxSecondFont(data) ? FBox->Font2() : FBox->font();
            painter->setFont(font);
            painter->setPen(selected ? selectedText : FBox->palette().color(QPalette::Text));
            // The indent comes from the normal picture list even when the other one was drawn, so
            // the text doesn't shift on selection.
            painter->drawText(r.adjusted(images->Width(), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              text);
            break;
        }
        }
        painter->restore();
    }

  private:
    TQXListBox *FBox;
};

TQXListBox::TQXListBox(QWidget *parent) : TQXControl<QListView>(parent), FModel(new TListBoxModel(this, FRows))
{
    Tag = QXTAG_LISTBOX;
    NavFlags = QXNAV_TARGET;
    setModel(FModel);
    setItemDelegate(new TListBoxDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Allows Qt to measure one row for all, which holds because RowHeight depends on the list box
    // and not on the row.
    setUniformItemSizes(true);
    // Without tracking Qt sends no moves while no button is down, and SelectOnMouseMove would
    // never act.
    setMouseTracking(true);
    setAcceptDrops(true);
    SetVScroll(false);
    SetHScroll(false);
    resize(100, 25);
    // Must come after setModel, which creates the selection model connected here.
    QObject::connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { FireSelect(); });
    // Qt reports where the focus came from only after the focus-in itself.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // The signal covers the whole application, so changes between other widgets are passed
        // over.
        if (now == this)
            FocusArrived(old);
    });
}

TQXListBox::~TQXListBox() = default;

void TQXListBox::SetType(eType type)
{
    FType = type;
    Changed();
}

void TQXListBox::SetImages(TQXImageList *images)
{
    FImages = images;
    Changed();
}

void TQXListBox::SetImagesSelected(TQXImageList *images)
{
    FImagesSelected = images;
    Changed();
}

void TQXListBox::SetFont2(const QFont &font)
{
    FFont2 = font;
    Changed();
}

void TQXListBox::SetVScroll(bool on)
{
    setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TQXListBox::SetHScroll(bool on)
{
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TQXListBox::Changed()
{
    // Read before the reset, which clears it.
    const int32_t selected = GetCurSel();
    const QSignalBlocker quiet(selectionModel());
    FModel->Reset();
    // Restored by row number, not by text; a row number past the new end leaves nothing selected.
    if (selected >= 0 && selected < GetCount())
        setCurrentIndex(FModel->index(selected));
    // With its signals blocked the selection model can't tell the view what to repaint, so the
    // whole viewport is asked for.
    viewport()->update();
}

void TQXListBox::FireSelect()
{
    if (OnSelect)
        OnSelect(this);
}

// Common end of adding or rewriting a row: refreshes the view, fits the size and returns the row,
// so that callers can pass it on.
int32_t TQXListBox::Added(int32_t row)
{
    Changed();
    PerformAutoSizing();
    if (AutoWidth && FType == tImageList) {
        // Widened here, not while painting, where Qt does not allow resizing.
        const uint32_t data = static_cast<uint32_t>(GetItemData(row));
        const QFont used = ListBoxSecondFont(data) ? FFont2 : font();
        const int textWidth = QFontMetrics(used).horizontalAdvance(ToQString(GetItemText(row)));
        // The box only grows. In a box 120 wide a text of 100 exceeds the 90 available, so the
        // width becomes 130; a shorter text changes nothing.
        if (textWidth > width() - 30)
            resize(textWidth + 30, height());
    }
    return row;
}

int32_t TQXListBox::AddString(const TQXString &text)
{
    return AddItem(text, 0, 0);
}

int32_t TQXListBox::AddItem(const TQXString &text, uint16_t word1, uint16_t word2)
{
    const uint32_t data = ListBoxData(word1, word2);
    // Without sorting the row goes to the end.
    if (!Sorted)
        return Added(FRows.AddItem(text, data));
    // Czech order whatever the process locale, letter case ignored.
    QCollator collator{QLocale(QLocale::Czech, QLocale::CzechRepublic)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const QString added = ToQString(text);
    int32_t at = 0;
    // Stops at the first row greater than the new text, so equal texts keep their order of
    // arrival: adding "b" to a, B, c gives position 2. The rows must already be in order, since
    // nothing here sorts them again.
    while (at < GetCount() && collator.compare(ToQString(FRows.GetItemText(at)), added) <= 0)
        ++at;
    return Added(FRows.InsertItem(at, text, data));
}

int32_t TQXListBox::AddItem(const TQXString &text, uint16_t word, uint8_t byte1, uint8_t byte2)
{
    // The second byte becomes the high one: 1 and 2 give 1 + 512 = 513.
    return AddItem(text, word, static_cast<uint16_t>(byte1 | (byte2 << 8)));
}

int32_t TQXListBox::AddIcon(const TQXString &text, const QIcon &icon)
{
    // The table only grows: deleting or clearing rows leaves it alone, so the handles held by
    // other rows stay valid.
    FIcons.push_back(icon);
    // The handle is the icon's place in the list box's table, counted from 1.
    return Added(FRows.AddItem(text, static_cast<uint32_t>(FIcons.size())));
}

int32_t TQXListBox::AddIcon(const TQXString &text, const QString &fileName)
{
    // The ratio is kept, so a 64 by 32 picture becomes 32 by 16. A file that can't be loaded gives
    // an empty icon, and the row shows its text alone.
    return AddIcon(text, QIcon(QPixmap(fileName).scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

int32_t TQXListBox::AddIcon(const TQXString &text, uint16_t resource)
{
    // The number is used as the resource name: 7 is looked up as ":/icons/7".
    return AddIconFromResource(text, QString::number(resource));
}

int32_t TQXListBox::AddIconFromResource(const TQXString &text, const QString &name)
{
    return AddIcon(text, QIcon(QStringLiteral(":/icons/") + name));
}

QIcon TQXListBox::RowIcon(uint32_t data) const
{
    // A row with no icon has 0, and any handle outside the table is treated alike: the empty icon
    // is skipped in painting. Handle 1 is element 0.
    return data >= 1 && data <= FIcons.size() ? FIcons[data - 1] : QIcon();
}

bool TQXListBox::UpdateItem(const TQXString &text, int32_t row, uint16_t word2)
{
    if (!FRows.UpdateItem(text, row, word2))
        return false;
    // Goes through Added and not just Changed, because the new text may need a wider box.
    Added(row);
    return true;
}

bool TQXListBox::ChangeItem(int32_t row, const TQXString &text, int64_t data)
{
    if (!FRows.ChangeItem(row, text, data))
        return false;
    Changed();
    return true;
}

bool TQXListBox::ChangeItemData(int32_t row, uint32_t data)
{
    // Checked here because the row's text is read before ChangeItem gets to see the row number.
    if (row < 0 || row >= GetCount())
        return false;
    FRows.ChangeItem(row, FRows.GetItemText(row), data);
    Changed();
    return true;
}

int32_t TQXListBox::GetCurSel() const
{
    const QModelIndex current = currentIndex();
    // Qt can keep a current row that isn't selected, so both are required; otherwise the answer is
    // -1.
    return current.isValid() && selectionModel()->isSelected(current) ? current.row() : -1;
}

bool TQXListBox::SetCurSel(int32_t index, bool scroll)
{
    // Any row outside the list, -1 included, clears the selection without raising OnSelect.
    if (index < 0 || index >= GetCount()) {
        const QSignalBlocker quiet(selectionModel());
        clearSelection();
        setCurrentIndex(QModelIndex());
        return false;
    }
    {
        // Blocked so that currentChanged doesn't raise OnSelect as well; the call at the end
        // raises it once, also when the row was already selected.
        const QSignalBlocker quiet(selectionModel());
        setCurrentIndex(FModel->index(index));
    }
    if (scroll)
        scrollTo(FModel->index(index), QAbstractItemView::PositionAtTop);
    FireSelect();
    return true;
}

bool TQXListBox::SwapItems(int32_t a, int32_t b)
{
    if (!FRows.SwapItems(a, b))
        return false;
    Changed();
    return true;
}

bool TQXListBox::CopyItem(int32_t source, int32_t target)
{
    if (!FRows.CopyItem(source, target))
        return false;
    // The target row is overwritten and may now hold a longer text, so the width is fitted again.
    Added(target);
    return true;
}

bool TQXListBox::DeleteItem(int32_t row)
{
    const int32_t selected = GetCurSel();
    if (!FRows.DeleteItem(row))
        return false;
    {
        const QSignalBlocker quiet(selectionModel());
        FModel->Reset();
        // The selection stays at its number or moves up to the new last row: with 5 rows and row 4
        // selected, a deletion leaves 4 rows and selects row 3. Changed would drop the selection
        // in that case.
        if (GetCount() > 0 && selected >= 0)
            setCurrentIndex(FModel->index(std::min(selected, GetCount() - 1)));
    }
    PerformAutoSizing();
    return true;
}

void TQXListBox::Clear()
{
    FRows.Clear();
    // The view is refreshed before OnClear, so the handler already finds an empty list.
    Changed();
    if (OnClear)
        OnClear(this);
}

int32_t TQXListBox::RowHeight() const
{
    switch (FType) {
    case tIcons:
        return 16 + 2;
    case tImageList:
        // Without a picture list the height follows the font, so it never depends on a missing
        // list.
        return FImages ? FImages->Height() : QFontMetrics(font()).height() + 2;
    case tStrings:
    default:
        return QFontMetrics(font()).height() + 2;
    }
}

int32_t TQXListBox::ItemUnderPoint(int x, int y) const
{
    // Takes viewport coordinates, so scrolling is accounted for; empty space gives -1.
    const QModelIndex index = indexAt(QPoint(x, y));
    return index.isValid() ? index.row() : -1;
}

int32_t TQXListBox::ItemAtPos(int, int y) const
{
    // Every row is of the same height here, variable rows included.
    const int32_t height = RowHeight();
    // Counts from the first row and ignores scrolling. With rows 18 high, y = 20 passes the sum 18
    // and stops at 36, which is row 1. Below the last row the answer is the row count, not -1.
    int32_t sum = 0;
    for (int32_t row = 0; row < GetCount(); ++row) {
        sum += height;
        if (sum > y)
            return row;
    }
    return GetCount();
}

void TQXListBox::PerformAutoSizing()
{
    if (AutoHeight)
        PerformAutoSizingVariable();
}

void TQXListBox::PerformAutoSizingVariable()
{
    // What the border and any visible scroll bar take. It is added back so that the viewport
    // itself fits the rows: 3 rows of 18 and a frame of 2 make 56.
    const int frame = height() - viewport()->height();
    resize(width(), RowHeight() * GetCount() + frame);
}

void TQXListBox::DropRows(int32_t target, bool copy)
{
    const int32_t selected = GetCurSel();
    // A drop on empty space arrives as -1 and ends here, as does one without a selected source
    // row.
    if (target < 0 || target >= GetCount() || selected < 0)
        return;
    // A copy overwrites the target row, while a move exchanges the two; neither changes the number
    // of rows.
    if (copy)
        CopyItem(selected, target);
    else
        SwapItems(selected, target);
    SetCurSel(target);
}

// ---- keys ---------------------------------------------------------------------------------

bool TQXListBox::event(QEvent *event)
{
    // Enter and Escape are taken here, before the view's own key handling sees them.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !ctrl;
        if (key->key() == Qt::Key_Escape && !ctrl) {
            // Escape closes the list box's window; a list box on no form takes it as Enter,
            // except in a dialog, where Escape means cancel and must never pick the row.
            if (TQXForm *form = GetOwnerForm(this)) {
                // The key counts as handled whether or not the form agrees to close.
                form->TryClose();
                return true;
            }
            if (auto *dialog = qobject_cast<QDialog *>(window())) {
                dialog->reject();
                return true;
            }
            enter = true;
        }
        if (enter) {
            if (OnSelected) {
                // The row may be -1 when nothing is selected. The key then still goes on to the
                // base, unlike after OnEnterDown, which is called only if OnSelected isn't set.
                OnSelected(this, GetCurSel());
            } else if (OnEnterDown) {
                OnEnterDown(this);
                return true;
            }
        }
    }
    return TQXControl<QListView>::event(event);
}

bool TQXListBox::OnCtrlEnter()
{
    TQXForm *form = GetOwnerForm(this);
    if (!form)
        return true;
    // The caller's sign of confirmation (the form's Tag in the forms' own sense; our Tag is
    // the kind code, so it travels as a property of the same name).
    form->setProperty("Tag", 1);
    // Comes after the property is set, so that code running during the close already finds the
    // confirmation.
    form->TryClose();
    return false;
}

bool TQXListBox::OnVK_UP()
{
    const int32_t selected = GetCurSel();
    // The first row and a missing selection both fall through to leaving the list.
    if (selected > 0) {
        SetCurSel(selected - 1);
        // The selection's own OnSelect, then once more for the move.
        FireSelect();
        return false;
    }
    // Cleared before the base handles the key: FocusArrived picks a row by direction only when
    // none is selected.
    SetCurSel(-1);
    TQXWinControl::OnVK_UP();
    return false;
}

bool TQXListBox::OnVK_DOWN()
{
    const int32_t selected = GetCurSel();
    // Mirrors OnVK_UP: the last row, an empty list and a missing selection all leave the list.
    if (selected >= 0 && selected < GetCount() - 1) {
        SetCurSel(selected + 1);
        FireSelect();
        return false;
    }
    SetCurSel(-1);
    TQXWinControl::OnVK_DOWN();
    return false;
}

// ---- focus and mouse ----------------------------------------------------------------------

void TQXListBox::FocusArrived(QWidget *from)
{
    // A selection that is still there is kept, and an empty list has nothing to select.
    if (GetCurSel() >= 0 || GetCount() == 0)
        return;
    // Coming from below, the user meets the last row first.
    const bool fromBelow =
        from && from->window() == window() && from->mapToGlobal(QPoint(0, 0)).y() >= mapToGlobal(QPoint(0, height())).y();
    // A previous widget whose top lies at 300 under a list ending at 280 counts as below, so the
    // last row is selected. With no previous widget, or one in another window, it is the first.
    SetCurSel(fromBelow ? GetCount() - 1 : 0);
}

void TQXListBox::focusOutEvent(QFocusEvent *event)
{
    TQXControl<QListView>::focusOutEvent(event);
    if (GetCount() == 0)
        SetCurSel(-1);
}

void TQXListBox::mousePressEvent(QMouseEvent *event)
{
    // The base goes first, so the selection that DropRows later takes as its source is already up
    // to date.
    TQXControl<QListView>::mousePressEvent(event);
    const bool dragKey = (event->modifiers() & Qt::ControlModifier) || SelectOnMouseMove;
    // A press only prepares the drag; it starts in mouseMoveEvent. It needs Ctrl or
    // SelectOnMouseMove and a row under the pointer.
    FDragPending = dragKey && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) &&
                   ItemUnderPoint(event->position().toPoint().x(), event->position().toPoint().y()) >= 0;
    FDragCopy = event->button() == Qt::RightButton;
    FPressPoint = event->position().toPoint();
}

void TQXListBox::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // The distance is the sum of both axes: a move by 2 and 1 is still a click, 2 and 2 starts the
    // drag.
    if (FDragPending && (event->buttons() & (Qt::LeftButton | Qt::RightButton)) &&
        (at - FPressPoint).manhattanLength() >= 4) {
        // Reset before exec, which returns only after the drag has ended, so the same press can't
        // start a second one.
        FDragPending = false;
        // Both objects are handed to Qt: the drag owns its data, and Qt disposes of the drag.
        auto *drag = new QDrag(this);
        auto *mime = new QMimeData;
        mime->setData(RowsDragMime(), FDragCopy ? QByteArray("copy") : QByteArray("move"));
        drag->setMimeData(mime);
        drag->exec(Qt::CopyAction | Qt::MoveAction);
        return;
    }
    if (SelectOnMouseMove && event->buttons() == Qt::NoButton) {
        const int32_t row = ItemUnderPoint(at.x(), at.y());
        // Without the comparison every small move within a row would raise OnSelect again.
        if (row >= 0 && row != GetCurSel())
            SetCurSel(row);
        return;
    }
    TQXControl<QListView>::mouseMoveEvent(event);
}

void TQXListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    TQXControl<QListView>::mouseDoubleClickEvent(event);
    // A double click reports like Enter and can also pass -1.
    if (OnSelected)
        OnSelected(this, GetCurSel());
}

void TQXListBox::dragEnterEvent(QDragEnterEvent *event)
{
    // Only rows of this very list box are taken.
    if (event->source() == this && event->mimeData()->hasFormat(RowsDragMime()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TQXListBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->source() == this && event->mimeData()->hasFormat(RowsDragMime()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TQXListBox::dropEvent(QDropEvent *event)
{
    if (event->source() != this || !event->mimeData()->hasFormat(RowsDragMime()))
        return;
    const QPoint at = event->position().toPoint();
    // The mode was fixed at the press by the button used, so it is read from the data and not from
    // the drop action.
    DropRows(ItemUnderPoint(at.x(), at.y()), event->mimeData()->data(RowsDragMime()) == "copy");
    event->acceptProposedAction();
}
