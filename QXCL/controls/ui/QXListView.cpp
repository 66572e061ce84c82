/*
 * Fills a tree widget with one row for each element of the list that Reference names in the data
 * object, and adds, copies, removes and opens elements by key or mouse. FRows maps a row's
 * position to the element's index in that list, negative for the new-line row, so the list, the
 * widget's rows and FRows have to change together. The list is looked up again by each operation
 * rather than held. Loaded() does the first fill through GetData(), which rebuilds all rows, while
 * InsertOneItem() and DeleteFocused() touch just the row concerned.
 */
#include "QXListView.h"

#include "QXLifetime.h"

#include "QXControlsDrawing.h"

#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXQt.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>

#include <memory>

TQXListView::TQXListView(QWidget *parent, const char *reference) : TQXControl<QTreeWidget>(parent)
{
    Reference = reference;
    Tag = QXTAG_LISTVIEW;
    NavFlags = QXNAV_CONTROL;
    setRootIsDecorated(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setUniformRowHeights(true);
    ApplyListColor(*this);
    // The clicked item is ignored: Open() works on the current row, as it does for Enter.
    QObject::connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *, int) { Open(); });
}

void TQXListView::Loaded()
{
    RecordDesignGeometry();
    GetData();
}

// Null without a data object, with an empty Reference, or when the item found is of another type
// than QX_LIST, so callers have to test the result.
TQXList *TQXListView::List() const
{
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty())
        return nullptr;
    uint8_t type = 0;
    object->GetData(Reference.ToCharPtr(), type);
    return type == QX_LIST ? object->GetList(Reference.ToCharPtr()) : nullptr;
}

void TQXListView::FillRow(QTreeWidgetItem *row, TQXDataObject &element)
{
    // The handler replaces the column references altogether; its texts go to columns 0, 1, 2 and
    // so on.
    if (OnGetRowTexts) {
        const std::vector<std::string> texts = OnGetRowTexts(element);
        for (std::size_t i = 0; i < texts.size(); ++i)
            row->setText(static_cast<int>(i), ToQString(TQXString(texts[i].c_str())));
        return;
    }
    for (std::size_t i = 0; i < ColumnReferences.size(); ++i) {
        TQXString path = ColumnReferences[i];
        path.Trim();
        // A blank path leaves its column empty but still takes up a position, so the columns after
        // it don't shift.
        if (!path.IsEmpty())
            row->setText(static_cast<int>(i),
                         ToQString(ListViewCellText(element, ColumnReferences[i].ToCharPtr(), NaNRepresentation)));
    }
}

// Without a list it returns before clearing, so the rows already shown stay.
void TQXListView::GetData()
{
    TQXList *list = List();
    if (!list)
        return;
    // The position has to be read before clear(), which deletes the items and with them the
    // current one.
    const int32_t remembered = RememberSelIndex && currentItem() ? indexOfTopLevelItem(currentItem()) : -1;
    setUpdatesEnabled(false);
    clear();
    FRows.Refill(list->GetSize(), EnableAdding);
    for (uint16_t i = 0; i < list->GetSize(); ++i) {
        auto *row = new QTreeWidgetItem(this);
        // An element that is no TQXDataObject still has its row, left blank, so that row positions
        // keep matching list indexes.
        if (auto *element = dynamic_cast<TQXDataObject *>(list->GetItem(i)))
            FillRow(row, *element);
    }
    if (EnableAdding) {
        auto *last = new QTreeWidgetItem(this);
        last->setText(0, ToQString(LastLineText));
        QFont italic = font();
        italic.setItalic(true);
        for (int c = 0; c < std::max(1, columnCount()); ++c) {
            last->setFont(c, italic);
            last->setForeground(c, LastLineColor);
        }
    }
    if (AutoHeight)
        SetAutoHeight();
    setUpdatesEnabled(true);
    const int32_t keep = RememberSelIndex ? FRows.KeptSelection(remembered) : (topLevelItemCount() > 0 ? 0 : -1);
    if (keep >= 0)
        setCurrentItem(topLevelItem(keep));
}

void TQXListView::SetAutoHeight()
{
    int32_t columns = 0;
    // One pixel is added per column: columns of 100 and 50 give 152. Just the height is changed
    // below.
    for (int c = 0; c < columnCount(); ++c)
        columns += columnWidth(c) + 1;
    resize(width(), ListViewAutoHeight(topLevelItemCount(), QFontMetrics(font()).height(), columns, width()));
}

QTreeWidgetItem *TQXListView::InsertOneItem(int32_t index, QTreeWidgetItem *source)
{
    TQXList *list = List();
    if (!list)
        return nullptr;
    // A negative index means the last row's position, which pushes the new-line row down: with 3
    // elements and that row there are 4 rows, so the new row goes to 3 and the new-line row to 4.
    if (index < 0)
        index = topLevelItemCount() - 1;
    uint8_t type = QX_LISTCLASS;
    // The type goes in as a request for the list's element class and is tested on return; nothing
    // is made if it came back different.
    auto *cls = static_cast<TQXDataClass *>(DataObject()->GetData(Reference.ToCharPtr(), type));
    std::unique_ptr<TQXDataClassObject> made(type == QX_LISTCLASS ? TQXDataClassObject::CreateDCO(cls) : nullptr);
    if (!made)
        return nullptr;
    TQXDataClassObject *raw = made.get();
    // With no source, or with the new-line row as source, the index is negative and an empty
    // element is made instead of a copy.
    const int32_t sourceIndex = source ? FRows.Value(indexOfTopLevelItem(source)) : -1;
    auto *sourceElement = sourceIndex >= 0 ? dynamic_cast<TQXDataObject *>(list->GetItem(static_cast<uint16_t>(sourceIndex))) : nullptr;
    int32_t elementIndex = 0;
    if (sourceElement) {
        raw->Assign(sourceElement);
        elementIndex = index;
        if (OnCopyItem) {
            // Ownership passes to the handler, which has to keep the element alive, as FillRow()
            // reads it through raw below.
            made.release();
            OnCopyItem(this, list, raw, sourceElement, index);
        } else {
            list->Insert(made.release(), static_cast<uint16_t>(index));
        }
    } else {
        // The size before the insertion is the new element's index: in a list of 3 it becomes
        // element 3.
        elementIndex = list->GetSize();
        list->Insert(made.release());
        if (OnInsertItem)
            OnInsertItem(this, list, raw);
    }
    FRows.Insert(index, elementIndex);
    auto *row = new QTreeWidgetItem();
    insertTopLevelItem(index, row);
    FillRow(row, *raw);
    if (AutoHeight)
        SetAutoHeight();
    setCurrentItem(row);
    return row;
}

void TQXListView::DeleteFocused()
{
    TQXList *list = List();
    QTreeWidgetItem *row = currentItem();
    if (!list || !row)
        return;
    const int32_t at = indexOfTopLevelItem(row);
    const int32_t index = FRows.Value(at);
    // The new-line row has no element to delete.
    if (index < 0)
        return;
    auto *element = dynamic_cast<TQXDataObject *>(list->GetItem(static_cast<uint16_t>(index)));
    bool can = true;
    if (OnCanDeleteItem)
        OnCanDeleteItem(this, list, element, can);
    if (!can)
        return;
    // its windows close while it is whole
    QXAnnounceRemoval(element);
    // Holding the element here keeps it alive until the method returns, so OnDeleteItem can still
    // read it though it has left the list.
    std::unique_ptr<TQXBasic> taken(list->Extract(static_cast<uint16_t>(index)));
    delete takeTopLevelItem(at);
    FRows.Remove(at);
    if (OnDeleteItem)
        OnDeleteItem(this, list, element);
    // Elements behind the extracted one have moved up a place, so the numbers held for their rows
    // must follow: with element 2 gone, the former 3 is 2.
    FRows.UpdateNumbering(index);
    if (AutoHeight)
        SetAutoHeight();
}

void TQXListView::Open()
{
    QTreeWidgetItem *row = currentItem();
    if (!row)
        return;
    if (FRows.Value(indexOfTopLevelItem(row)) < 0) {
        if (OnAddLine) {
            OnAddLine(this);
            return;
        }
        // The row just added replaces the new-line row here, so the code below goes on to open the
        // new element.
        row = InsertOneItem(-1, nullptr);
        if (!row)
            return;
    }
    TQXList *list = List();
    const int32_t index = FRows.Value(indexOfTopLevelItem(row));
    if (list && index >= 0 && OnCreateInterface)
        OnCreateInterface(this, list, dynamic_cast<TQXDataObject *>(list->GetItem(static_cast<uint16_t>(index))));
}

bool TQXListView::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter is taken before the base class sees it; with Ctrl held it goes on to the base
        // handling.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ControlModifier)) {
            Open();
            return true;
        }
    }
    return TQXControl<QTreeWidget>::event(event);
}

bool TQXListView::OnVK_INSERT()
{
    QTreeWidgetItem *row = currentItem();
    // The new-line row and an empty view have nothing to copy, so the key does nothing there.
    if (row && FRows.Value(indexOfTopLevelItem(row)) >= 0)
        InsertOneItem(indexOfTopLevelItem(row) + 1, row);
    return false;
}

bool TQXListView::OnVK_DELETE()
{
    DeleteFocused();
    return false;
}

bool TQXListView::OnVK_UP()
{
    // The base class gets the key when no row is current or the first one is, where the selection
    // can't move further up.
    if (!currentItem() || indexOfTopLevelItem(currentItem()) == 0)
        return TQXWinControl::OnVK_UP();
    return true;
}

bool TQXListView::OnVK_DOWN()
{
    // The last row counts the new-line row too, so with adding enabled Down reaches it before the
    // base class gets the key.
    if (!currentItem() || indexOfTopLevelItem(currentItem()) == topLevelItemCount() - 1)
        return TQXWinControl::OnVK_DOWN();
    return true;
}
