/*
 * Keeps the rows of a tree widget in step with a list of elements and leaves all that depends on
 * the kind of element to callbacks. A row stores its element's pointer in column 0, and commands
 * get back from row to element through RowElement. AttachedData builds columns, rows and the
 * closing new-line row; later insertions, removals and built-in moves change the list first, then
 * the rows, and renumber from the first row affected. Copy, cut and paste carry an element as
 * bytes, while a drag only remembers its source view and has the target make a new element.
 */
#include "QXDataSeq.h"

#include "QXClipboard.h"
#include "QXControlsDrawing.h"
#include "QXException.h"
#include "QXList.h"
#include "QXListModel.h"
#include "QXQt.h"

#include "Cp1250.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QStyleOptionButton>
#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <string>

namespace
{

// The new-line row carries the value 1 instead of an element.
constexpr quintptr NewLineMark = 1;
// Used in column 0 only. The value is a quintptr, so that an element's pointer and NewLineMark fit
// the same place.
const int ElementRole = Qt::UserRole;

// A drag between views of this kind stays inside the process: the data names no element,
// the view the drag started from is remembered here.
QString SeqDragMime()
{
    return QStringLiteral("application/x-valmero-dataseq");
}
// A QPointer turns null if the source view is destroyed during the drag, and the drop handlers
// then refuse.
QPointer<TQXDataSeq> gDragSource;

QIcon TickIcon(QWidget *view, bool ticked)
{
    QPixmap pixmap(14, 14);
    // A new pixmap has undefined content until it is filled; transparent lets the header show
    // around the box.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOptionButton option;
    option.rect = QRect(0, 0, 14, 14);
    option.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
    view->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, view);
    return QIcon(pixmap);
}

// The new-line row's text runs on over the row's empty cells to the list's right edge instead
// of being cut at its narrow column ("Vložte další prot…").
class TNewLineDelegate : public QStyledItemDelegate
{
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Rows of elements, and column 0 of the new-line row, are painted as usual. Column 1 of the
    // new-line row is drawn as wide as the view allows, and the columns after it paint nothing,
    // since they would cover the text running over them.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.siblingAtColumn(0).data(ElementRole).value<quintptr>() != NewLineMark || index.column() == 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        if (index.column() > 1)
            return;
        QStyleOptionViewItem wide = option;
        initStyleOption(&wide, index);
        // The larger of the two edges is taken, so the cell never gets narrower than its column.
        // With a cell ending at 180 in a viewport 400 wide, the text may run to 399.
        if (const auto *view = qobject_cast<const QAbstractItemView *>(option.widget))
            wide.rect.setRight(std::max(wide.rect.right(), view->viewport()->width() - 1));
        const QWidget *widget = option.widget;
        (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &wide, painter, widget);
    }
};

} // namespace

TQXDataSeq::TQXDataSeq(QWidget *parent) : TQXControl<QTreeWidget>(parent)
{
    Tag = QXTAG_DATASEQ;
    NavFlags = QXNAV_CONTROL;
    LastLineText = "Vložte další položku ..."_cz;
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    // Cells are not edited in place; changing an element goes through Open and the owner's
    // OnCreateInterface.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new TNewLineDelegate(this));
    setSortingEnabled(false);
    setAcceptDrops(true);
    // The header emits sectionClicked only while its sections are clickable, and the column ticks
    // depend on that signal.
    header()->setSectionsClickable(true);
    // A tree's header stretches its last section by default, which would override the width given
    // to the last column.
    header()->setStretchLastSection(false);
    ApplyListColor(*this);
    QObject::connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { ColumnClicked(column); });
    QObject::connect(header(), &QHeaderView::sectionResized, this,
                     [this](int column, int, int size) { KeepMinWidth(column, size); });
    QObject::connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *row, int) {
        setCurrentItem(row);
        Open(row);
    });
}

void TQXDataSeq::Loaded()
{
    // Recorded before the owner attaches its data, because AttachedData ends in SetAutoHeight,
    // which resizes the view.
    RecordDesignGeometry();
    if (OnAttachData)
        OnAttachData(this);
}

// The order matters. The three pointers are set first because the callbacks receive them, the
// columns come before the rows that fill them, and the new-line row is added last so that it stays
// at the bottom. clear() frees the old rows but not the elements they point to. With a null list
// only the new-line row appears.
void TQXDataSeq::AttachedData(TQXList *list, void *context, void *extraData)
{
    FList = list;
    FData = context;
    FExtraData = extraData;
    ResetColumns();
    clear();
    if (FList && OnFillItems)
        OnFillItems(this, FList, FData);
    AppendNewLineRow();
    UpdateNumbering(0);
    SetAutoHeight();
}

void TQXDataSeq::AppendNewLineRow()
{
    // Constructed with the tree as its parent, the row is appended at the end at once. The columns
    // must be set up by now, because the colour is applied to those that exist, and at least to
    // column 1, which holds the text.
    auto *row = new QTreeWidgetItem(this);
    row->setData(0, ElementRole, QVariant::fromValue(NewLineMark));
    row->setText(1, ToQString(LastLineText));
    for (int c = 0; c < std::max(2, columnCount()); ++c)
        row->setForeground(c, LastLineColor);
}

// ---- columns ------------------------------------------------------------------------------

void TQXDataSeq::ResetColumns()
{
    // The header keeps one blank section while FColumns is empty, so the two differ until the
    // first column is added. That column takes over section 0 instead of adding a second one:
    // FColumns grows to 1, the index is 0 and the column count stays 1. Without FData the owner is
    // not asked for columns.
    FColumns.clear();
    setColumnCount(1);
    setHeaderLabels({QString()});
    if (FData && OnSetColumns)
        OnSetColumns(this, FData);
    viewport()->update();
}

int TQXDataSeq::AppendColumn(const QString &caption, int width)
{
    // The entry has to exist before setColumnWidth, whose sectionResized signal leads to
    // KeepMinWidth. Its MinWidth is still 0 at that moment, so the given width stands.
    FColumns.push_back(TColumn());
    const int column = static_cast<int>(FColumns.size()) - 1;
    setColumnCount(std::max(1, column + 1));
    headerItem()->setText(column, caption);
    setColumnWidth(column, width);
    return column;
}

int TQXDataSeq::AddColumn()
{
    return AppendColumn(QString(), 50);
}

int TQXDataSeq::AddColumn(const TQXString &caption, const TQXString &, bool noTick, void *user)
{
    const QString text = ToQString(caption);
    const int column = AppendColumn(text, DataSeqColumnWidth(fontMetrics().horizontalAdvance(text), !noTick));
    // A column with a tick starts unticked. The user pointer is only stored here and handed back
    // by OnColumnStatusChanged.
    FColumns[static_cast<std::size_t>(column)].Tick = noTick ? -1 : 0;
    FColumns[static_cast<std::size_t>(column)].User = user;
    headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    ApplyColumnIcon(column);
    return column;
}

int TQXDataSeq::AddColumn(const TQXString &caption, int width, bool autoSize)
{
    const int column = AppendColumn(ToQString(caption), width);
    // The user may narrow a column down to 100 pixels, or to its initial width when that is
    // smaller: 250 gives a least width of 100, 60 gives 60.
    FColumns[static_cast<std::size_t>(column)].MinWidth = std::min(width, 100);
    if (autoSize)
        header()->setSectionResizeMode(column, QHeaderView::Stretch);
    return column;
}

void TQXDataSeq::KeepMinWidth(int column, int size)
{
    // The blank section left by ResetColumns has no entry in FColumns, so its resizes are ignored.
    if (column < 0 || column >= static_cast<int>(FColumns.size()))
        return;
    const int least = FColumns[static_cast<std::size_t>(column)].MinWidth;
    // resizeSection emits sectionResized again and so re-enters this method, but with the size
    // equal to the least width, which ends it. With a least width of 100, a drag to 70 is set back
    // to 100 and the second call does nothing.
    if (size < least)
        header()->resizeSection(column, least);
}

int TQXDataSeq::ColumnTick(int column) const
{
    return column >= 0 && column < static_cast<int>(FColumns.size()) ? FColumns[static_cast<std::size_t>(column)].Tick
                                                                     : -1;
}

void TQXDataSeq::ApplyColumnIcon(int column)
{
    const int tick = ColumnTick(column);
    headerItem()->setIcon(column, tick < 0 ? QIcon() : TickIcon(this, tick == 1));
}

void TQXDataSeq::ColumnClicked(int column)
{
    // ColumnTick gives -1 for an index out of range as well as for a column without a tick, so the
    // index below is valid.
    if (ColumnTick(column) < 0)
        return;
    TColumn &entry = FColumns[static_cast<std::size_t>(column)];
    entry.Tick = entry.Tick == 1 ? 0 : 1;
    ApplyColumnIcon(column);
    if (OnColumnStatusChanged)
        OnColumnStatusChanged(this, entry.Tick == 1, entry.User);
    viewport()->update();
}

// ---- rows ---------------------------------------------------------------------------------

TQXBasic *TQXDataSeq::RowElement(const QTreeWidgetItem *row) const
{
    if (!row)
        return nullptr;
    // A row with nothing stored reads as 0 and so gives null, just as the new-line row does.
    // Callers therefore need only one test for "no element here".
    const quintptr value = row->data(0, ElementRole).value<quintptr>();
    return value == NewLineMark ? nullptr : reinterpret_cast<TQXBasic *>(value);
}

bool TQXDataSeq::IsNewLineRow(const QTreeWidgetItem *row) const
{
    return row && row->data(0, ElementRole).value<quintptr>() == NewLineMark;
}

QTreeWidgetItem *TQXDataSeq::AddElementRow(TQXBasic *element)
{
    auto *row = new QTreeWidgetItem();
    row->setData(0, ElementRole, QVariant::fromValue(reinterpret_cast<quintptr>(element)));
    const int count = topLevelItemCount();
    // With rows A, B and the new-line row the count is 3 and the new row goes in at 2. While
    // OnFillItems runs from AttachedData there is no new-line row yet, and rows are simply
    // appended.
    insertTopLevelItem(count > 0 && IsNewLineRow(topLevelItem(count - 1)) ? count - 1 : count, row);
    return row;
}

// The new-line row counts as no row here, so the commands built on this method leave it alone.
QTreeWidgetItem *TQXDataSeq::FocusedDataRow() const
{
    QTreeWidgetItem *row = currentItem();
    return row && !IsNewLineRow(row) ? row : nullptr;
}

void TQXDataSeq::FinishInsert(QTreeWidgetItem *row)
{
    // The texts are filled in before the row becomes current. Numbering restarts at the new row,
    // because the rows below it have all moved down by one.
    if (OnUpdateItem)
        OnUpdateItem(this, row, FData);
    setCurrentItem(row);
    row->setSelected(true);
    UpdateNumbering(indexOfTopLevelItem(row));
    SetAutoHeight();
}

QTreeWidgetItem *TQXDataSeq::InsertOneItem(int index, QTreeWidgetItem *source, bool)
{
    // A row without an element is of no use to anybody: without OnCreateItem nothing is added.
    if (!OnCreateItem)
        return nullptr;
    // A negative index means the place of the new-line row, which moves down. With three elements
    // the count is 4, so the new row goes in at 3.
    if (index < 0)
        index = topLevelItemCount() - 1;
    // Null when there is no source or when it is the new-line row; OnCreateItem and the list then
    // get null as the source.
    TQXBasic *sourceElement = RowElement(source);
    TQXBasic *made = nullptr;
    OnCreateItem(this, FList, sourceElement, made);
    if (!made)
        return nullptr;
    // The place in the list comes from the source element and the place of the row from index, two
    // separate things. OnVK_INSERT passes a matching pair: the focused row as source and the index
    // just below it.
    if (FList)
        FList->InsertAfter(made, sourceElement);
    auto *row = new QTreeWidgetItem();
    row->setData(0, ElementRole, QVariant::fromValue(reinterpret_cast<quintptr>(made)));
    insertTopLevelItem(std::clamp(index, 0, topLevelItemCount()), row);
    FinishInsert(row);
    return row;
}

// The order protects the pointers. OnRemovingItem runs while the element still exists, and the
// list drops it next and may free it. OnDeleteItem then gets a row whose stored pointer may be
// dead, so a handler must not follow RowElement there. The row itself goes last. A row without an
// element, such as the new-line row, is left alone.
void TQXDataSeq::DeleteItem(QTreeWidgetItem *row)
{
    TQXBasic *element = RowElement(row);
    if (!element)
        return;
    const int index = indexOfTopLevelItem(row);
    if (OnRemovingItem)
        OnRemovingItem(this, element);
    if (FList)
        FList->Remove(element);
    if (OnDeleteItem)
        OnDeleteItem(this, row);
    // takeTopLevelItem hands the row over to the caller, so it has to be deleted here. The row
    // that moves up into index is the first to need a new number.
    delete takeTopLevelItem(index);
    UpdateNumbering(index);
    SetAutoHeight();
}

void TQXDataSeq::UpdateName(QTreeWidgetItem *row, const TQXString &text)
{
    if (!row)
        return;
    row->setText(1, ToQString(text));
}

void TQXDataSeq::UpdateLine(QTreeWidgetItem *row)
{
    if (row && OnUpdateItem)
        OnUpdateItem(this, row, FData);
}

void TQXDataSeq::UpdateAllLines()
{
    // The new-line row is passed over because it has no element for OnUpdateItem to describe; it
    // is still numbered below.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (!IsNewLineRow(topLevelItem(i)))
            UpdateLine(topLevelItem(i));
    UpdateNumbering(0);
    viewport()->update();
}

void TQXDataSeq::UpdateNumbering(int first)
{
    // The new-line row is numbered like the others. A negative start, such as the index of a row
    // not found, begins at the top.
    for (int i = std::max(0, first); i < topLevelItemCount(); ++i)
        topLevelItem(i)->setText(0, ToQString(DataSeqCaption(i)));
}

void TQXDataSeq::SetAutoHeight()
{
    // The text height of the view's font; columns are not counted (the view has no
    // horizontal scroll bar room of its own).
    resize(width(), ListViewAutoHeight(topLevelItemCount(), QFontMetrics(font()).height(), 0, 1));
}

bool TQXDataSeq::MoveLineUp()
{
    return AskMove(true);
}

bool TQXDataSeq::MoveLineDown()
{
    return AskMove(false);
}

// The result tells whether a row was current, not whether it moved: at an edge it is true although
// nothing happens. An owner's handler replaces MoveRow entirely, so it also has to move the row,
// renumber and report the change itself.
bool TQXDataSeq::AskMove(bool up)
{
    QTreeWidgetItem *row = currentItem();
    if (!row)
        return false;
    const int index = indexOfTopLevelItem(row);
    const auto &ask = up ? OnMoveLineUp : OnMoveLineDown;
    const bool can = up ? DataSeqCanMoveUp(index, topLevelItemCount()) : DataSeqCanMoveDown(index, topLevelItemCount());
    if (!can)
        return true;
    if (ask)
        ask(this, FList, row);
    else
        MoveRow(row, up);
    return true;
}

void TQXDataSeq::MoveRow(QTreeWidgetItem *row, bool up)
{
    const int index = indexOfTopLevelItem(row);
    QTreeWidgetItem *other = topLevelItem(up ? index - 1 : index + 1);
    TQXBasic *element = RowElement(row);
    TQXBasic *neighbour = RowElement(other);
    // The new-line row and a place beyond either end both give a null neighbour, so no element can
    // move below the new-line row.
    if (!element || !neighbour)
        return;
    if (FList) {
        uint16_t at = 0;
        while (at < FList->GetSize() && FList->GetItem(at) != element)
            ++at;
        // An element missing from the list ends the move before anything has changed, so rows and
        // list stay as they were.
        if (at == FList->GetSize())
            return;
        // Read before Extract takes the entry out, so that it goes back as the same kind of entry,
        // reference or not. Extract has to leave the element alive, since it is inserted again
        // right away.
        const bool reference = FList->IsReference(at);
        FList->Extract(at);
        if (up)
            reference ? FList->InsertRefBefore(element, neighbour) : FList->InsertBefore(element, neighbour);
        else
            reference ? FList->InsertRefAfter(element, neighbour) : FList->InsertAfter(element, neighbour);
    }
    // the row itself moves: whatever holds it (an open element's window) keeps its element
    takeTopLevelItem(index);
    // Taking the row out first makes these indexes right in both directions. In A, B, C, moving B
    // down takes it from 1, which leaves C at 1, and puts it in at 2. Moving B up puts it in at 0.
    insertTopLevelItem(up ? index - 1 : index + 1, row);
    // Taking the current row out makes another row current, so the moved one is chosen again. This
    // lets repeated moves act on the same element.
    setCurrentItem(row);
    row->setSelected(true);
    UpdateNumbering(std::min(index, up ? index - 1 : index + 1));
    ListChanged();
}

void TQXDataSeq::ListChanged()
{
    // as a typed value is: the document learns of it, else it closes unsaved
    CallHook(&TQXConfig::DataChangedHook, this);
}

void TQXDataSeq::Open(QTreeWidgetItem *row)
{
    if (!row)
        return;
    if (IsNewLineRow(row)) {
        // -1 puts the new element just above the new-line row, with no source to copy from. When
        // OnCreateItem is unset or refuses, there is nothing to open.
        row = InsertOneItem(-1, nullptr);
        if (!row)
            return;
    }
    if (OnCreateInterface)
        OnCreateInterface(this, RowElement(row));
}

// ---- clipboard ----------------------------------------------------------------------------

void TQXDataSeq::CopyObject()
{
    if (TQXBasic *element = RowElement(FocusedDataRow())) {
        const std::string bytes = ElementBytes(*element);
        SetClipboardBytes(MimeKorvelObject(), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
}

void TQXDataSeq::CutObject()
{
    QTreeWidgetItem *row = FocusedDataRow();
    TQXBasic *element = RowElement(row);
    if (!element)
        return;
    // taken before the element goes, put on the clipboard only when it went
    const std::string bytes = ElementBytes(*element);
    if (RemoveObject(row))
        SetClipboardBytes(MimeKorvelObject(), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

void TQXDataSeq::DeleteObject()
{
    RemoveObject(FocusedDataRow());
}

bool TQXDataSeq::RemoveObject(QTreeWidgetItem *row)
{
    if (!RowElement(row))
        return false;
    // Deleting is allowed unless a handler says otherwise, so a handler that leaves the flag
    // untouched also permits it.
    bool can = true;
    if (OnCanDeleteItem)
        OnCanDeleteItem(this, RowElement(row), can);
    if (!can)
        return false;
    DeleteItem(row);
    // DeleteItem does not report the change itself, so this is done here, and only after a removal
    // that took place.
    ListChanged();
    return true;
}

void TQXDataSeq::PasteObject()
{
    const QByteArray block = ClipboardBytes(MimeKorvelObject());
    if (block.isEmpty() || !OnCreateItem)
        return;
    // The bytes come from outside: read them into an element of the owner's kind first; a
    // refused or damaged record leaves rows and list as they were.
    TQXBasic *readRaw = nullptr;
    OnCreateItem(this, FList, nullptr, readRaw);
    // This element only receives the bytes and never enters the list. The pointer frees it on
    // every way out, including a failed read and a refusal by the owner.
    std::unique_ptr<TQXBasic> read(readRaw);
    if (!read)
        return;
    try {
        ReadPastedElement(*read, block.toStdString());
    } catch (const Exception &error) {
        // Foreign or damaged bytes: said in a box, nothing inserted.
        ShowExceptionChain(error);
        return;
    }
    // made from the element read as Insert makes one from the focused element: the owner's
    // own copy (its fresh ids, its files) holds for a paste too
    TQXBasic *made = nullptr;
    OnCreateItem(this, FList, read.get(), made);
    if (!made)
        return;
    if (OnPasteItem)
        OnPasteItem(this, made, read.get());
    QTreeWidgetItem *focused = FocusedDataRow();
    // the row goes above the focused one, and so does the element in the list
    if (FList)
        FList->InsertBefore(made, RowElement(focused));
    auto *row = new QTreeWidgetItem();
    row->setData(0, ElementRole, QVariant::fromValue(reinterpret_cast<quintptr>(made)));
    // With A, B and the new-line row and B focused, the new row goes in at 1, giving A, new, B.
    // Without a focused data row it takes the place of the new-line row, here 2.
    insertTopLevelItem(focused ? indexOfTopLevelItem(focused) : topLevelItemCount() - 1, row);
    FinishInsert(row);
    ListChanged();
}

QMenu *TQXDataSeq::BuildContextMenu()
{
    auto *menu = new QMenu(this);
    // The handlers go through this guarded pointer and do nothing once the view is gone.
    QPointer<TQXDataSeq> self = this;
    auto add = [&](const char *caption, bool enabled, void (TQXDataSeq::*command)()) {
        QAction *entry = menu->addAction(ToQString(caption));
        entry->setEnabled(enabled);
        QObject::connect(entry, &QAction::triggered, menu, [self, command]() {
            if (self)
                (self.data()->*command)();
        });
    };
    // The enabled states are worked out once, here, so the menu has to be built anew for each
    // showing.
    const bool dataRow = FocusedDataRow() != nullptr;
    const int focused = currentItem() ? indexOfTopLevelItem(currentItem()) : -1;
    // A list view has no text to undo: the entry stays for the familiar layout.
    QAction *undo = menu->addAction(ToQString("Zpět"_cz));
    undo->setEnabled(false);
    menu->addSeparator();
    add("Vyjmout objekt"_cz, dataRow, &TQXDataSeq::CutObject);
    add("Kopírovat objekt"_cz, dataRow, &TQXDataSeq::CopyObject);
    // a paste makes its element through the owner's OnCreateItem: without it nothing to offer
    add("Vložit objekt"_cz, OnCreateItem && ClipboardHasFormat(MimeKorvelObject()), &TQXDataSeq::PasteObject);
    add("Odstranit objekt"_cz, dataRow, &TQXDataSeq::DeleteObject);
    menu->addSeparator();
    // MoveLineUp and MoveLineDown return bool and do not fit the void member pointer that add
    // takes, so these two entries are connected by hand.
    QAction *up = menu->addAction(ToQString("Posunout řádek nahoru"_cz));
    up->setEnabled(DataSeqCanMoveUp(focused, topLevelItemCount()));
    QObject::connect(up, &QAction::triggered, menu, [self]() {
        if (self)
            self->MoveLineUp();
    });
    QAction *down = menu->addAction(ToQString("Posunout řádek dolů"_cz));
    down->setEnabled(DataSeqCanMoveDown(focused, topLevelItemCount()));
    QObject::connect(down, &QAction::triggered, menu, [self]() {
        if (self)
            self->MoveLineDown();
    });
    return menu;
}

bool TQXDataSeq::OnContextMenu(const QPoint &globalPos)
{
    std::unique_ptr<QMenu> menu(BuildContextMenu());
    // exec() returns only after the menu has closed, so the menu can be freed when this method
    // ends.
    menu->exec(globalPos);
    return true;
}

// ---- dragging -----------------------------------------------------------------------------

bool TQXDataSeq::AcceptsDrop(TQXDataSeq *source, int index)
{
    // The index is -1 when the pointer is not over a row, so a drop on empty space is refused.
    if (!source || index < 0 || index >= topLevelItemCount())
        return false;
    if (source == this)
        return true;
    // Rows from another view are refused unless OnDragOver accepts them; within the same view the
    // owner is not asked.
    bool accept = false;
    if (OnDragOver)
        OnDragOver(this, source, accept);
    return accept;
}

void TQXDataSeq::DropFrom(TQXDataSeq *source, int index)
{
    // The source view keeps its row: a drop always adds an element made from the dragged one.
    if (AcceptsDrop(source, index))
        InsertOneItem(index, source->FocusedDataRow());
}

void TQXDataSeq::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first so that the pressed row is already current when a drag begins:
    // DropFrom takes the source view's current row as the dragged one.
    TQXControl<QTreeWidget>::mousePressEvent(event);
    // The new-line row and empty space have no element, so no drag can start from them.
    FPressOnData = event->button() == Qt::LeftButton && RowElement(itemAt(event->position().toPoint()));
    FPressPoint = event->position().toPoint();
}

void TQXDataSeq::mouseMoveEvent(QMouseEvent *event)
{
    // A plain click never drags: the drag starts only 5 pixels away from the press.
    if (!FPressOnData || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - FPressPoint).manhattanLength() < 5)
        return;
    // Cleared so that one press starts at most one drag. The distance is the sum of both offsets:
    // a move of 3 and 1 gives 4 and is too short, 3 and 2 gives 5 and starts it.
    FPressOnData = false;
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    mime->setData(SeqDragMime(), QByteArray());
    drag->setMimeData(mime);
    // Set before exec(), which returns only when the drag has ended; the target view's drag
    // handlers run in the meantime and read it.
    gDragSource = this;
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    gDragSource = nullptr;
}

void TQXDataSeq::mouseReleaseEvent(QMouseEvent *event)
{
    FPressOnData = false;
    TQXControl<QTreeWidget>::mouseReleaseEvent(event);
}

void TQXDataSeq::dragEnterEvent(QDragEnterEvent *event)
{
    // Only the kind of drag is checked on entry. Whether the row under the pointer takes the drop
    // is decided anew at each move.
    if (event->mimeData()->hasFormat(SeqDragMime()) && gDragSource)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TQXDataSeq::dragMoveEvent(QDragMoveEvent *event)
{
    const int index = indexOfTopLevelItem(itemAt(event->position().toPoint()));
    if (event->mimeData()->hasFormat(SeqDragMime()) && AcceptsDrop(gDragSource, index))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TQXDataSeq::dropEvent(QDropEvent *event)
{
    const int index = indexOfTopLevelItem(itemAt(event->position().toPoint()));
    if (!event->mimeData()->hasFormat(SeqDragMime()) || !gDragSource)
        return;
    // DropFrom asks AcceptsDrop once more, so a release away from any row adds nothing.
    DropFrom(gDragSource, index);
    event->acceptProposedAction();
}

void TQXDataSeq::wheelEvent(QWheelEvent *event)
{
    // The wheel scrolls whatever holds the view.
    event->ignore();
}

// ---- keys ---------------------------------------------------------------------------------

bool TQXDataSeq::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ControlModifier)) {
            // Enter without Ctrl is handled here and goes to QTreeWidget directly, past the
            // handling in TQXControl; Ctrl+Enter takes the normal way below. With no current row
            // Open does nothing, but the key is still used up.
            Open(currentItem());
            // then the view's own handling; the key stops here, not at the form's default button
            QTreeWidget::event(event);
            event->accept();
            return true;
        }
    }
    return TQXControl<QTreeWidget>::event(event);
}

bool TQXDataSeq::OnVK_UP()
{
    // Only on the first row does the key go to the general handler of TQXWinControl; on other
    // rows, or with none current, this just returns true.
    if (currentItem() && indexOfTopLevelItem(currentItem()) == 0) {
        TQXWinControl::OnVK_UP();
        return false;
    }
    return true;
}

bool TQXDataSeq::OnVK_DOWN()
{
    // The new-line row is the last one, so it is the lower edge, as row 0 is the upper one in
    // OnVK_UP.
    if (IsNewLineRow(currentItem())) {
        TQXWinControl::OnVK_DOWN();
        return false;
    }
    return true;
}

bool TQXDataSeq::OnVK_INSERT()
{
    if (QTreeWidgetItem *row = FocusedDataRow())
        InsertOneItem(indexOfTopLevelItem(row) + 1, row);
    return true;
}

bool TQXDataSeq::OnVK_DELETE()
{
    DeleteObject();
    return true;
}

bool TQXDataSeq::OnCtrlUp()
{
    // The result of the move is dropped: this and OnCtrlDown return false whether or not a row
    // moved.
    MoveLineUp();
    return false;
}

bool TQXDataSeq::OnCtrlDown()
{
    MoveLineDown();
    return false;
}
