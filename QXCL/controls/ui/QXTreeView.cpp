#include "QXTreeView.h"

#include "QXPictureModel.h"
#include "QXQt.h"
#include "QXString.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace
{

// Sorted as the program's texts are everywhere: in Czech order ("chata" before "Čerpadlo"
// before "Zahrada"), not by character code.
class TCzechNode : public QTreeWidgetItem
{
  public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return str_cmp(FromQString(text(column)).ToCharPtr(), FromQString(other.text(column)).ToCharPtr()) < 0;
    }
};

void AddNodes(QTreeWidget &tree, QTreeWidgetItem *parent, const std::vector<std::unique_ptr<TQXTreeNodeData>> &nodes)
{
    for (const auto &node : nodes) {
        auto *item = parent ? new TCzechNode(parent) : new TCzechNode(&tree);
        item->setText(0, ToQString(node->Text));
        item->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(node->Data));
        AddNodes(tree, item, node->Children);
    }
}

// The caption editor hands every accepted text to the tree's OnEdited before it is shown:
// Qt's own item tells nothing when the text did not change.
class TCaptionEditing : public QStyledItemDelegate
{
  public:
    explicit TCaptionEditing(TQXTreeView *tree) : QStyledItemDelegate(tree), FTree(tree) {}

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (!line || !FTree->OnEdited) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        QString text = line->text();
        FTree->OnEdited(FTree, FTree->itemFromIndex(index), text);
        model->setData(index, text, Qt::EditRole);
    }

  private:
    TQXTreeView *FTree;
};

} // namespace

TQXTreeView::TQXTreeView(QWidget *parent) : TQXControl<QTreeWidget>(parent)
{
    Tag = QXTAG_TREEVIEW;
    NavFlags = QXNAV_CONTROL;
    setHeaderHidden(true);
    setItemDelegate(new TCaptionEditing(this));
    resize(121, 161);
}

bool TQXTreeView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // asked only when an edit would start (a click on the selected node starts it later,
    // with the question then): editing never starts on a node it does not allow
    const bool starts = trigger != SelectedClicked && (trigger == AllEditTriggers || (editTriggers() & trigger)) &&
                        (model()->flags(index) & Qt::ItemIsEditable) && state() != EditingState;
    if (starts && OnEditing) {
        bool allow = true;
        OnEditing(this, itemFromIndex(index), allow);
        if (!allow)
            return false;
    }
    return TQXControl<QTreeWidget>::edit(index, trigger, event);
}

intptr_t TQXTreeView::NodeData(const QTreeWidgetItem *node)
{
    return node ? static_cast<intptr_t>(node->data(0, Qt::UserRole).toLongLong()) : 0;
}

void TQXTreeView::FillByParams()
{
    setUpdatesEnabled(false);
    clear();
    AddNodes(*this, nullptr, TreeNodesFromTable(FTable));
    if (Sorted)
        sortItems(0, Qt::AscendingOrder);
    setUpdatesEnabled(true);
}

bool TQXTreeView::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool arrow = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Up ||
                           key->key() == Qt::Key_Down;
        if (arrow && (key->modifiers() & Qt::AltModifier)) {
            QWidget *to = key->key() == Qt::Key_Left    ? aaLeft.data()
                          : key->key() == Qt::Key_Right ? aaRight.data()
                          : key->key() == Qt::Key_Up    ? aaUp.data()
                                                        : aaDown.data();
            if (to && to->isEnabled() && to->isVisible())
                to->setFocus(Qt::OtherFocusReason);
            return true; // used up in any case
        }
    }
    return TQXControl<QTreeWidget>::event(event);
}

bool TQXTreeView::Arrow(const std::function<bool()> &move)
{
    if (!FocusWithoutAlt)
        return true;
    QWidget *before = QApplication::focusWidget();
    move();
    // Not moved: the key goes to the tree, which moves its selection.
    return QApplication::focusWidget() == before;
}

// The base class's move is called by name: through a member pointer the call is virtual and
// comes back here without end.
bool TQXTreeView::OnVK_LEFT()
{
    return Arrow([this] { return TQXWinControl::OnVK_LEFT(); });
}

bool TQXTreeView::OnVK_RIGHT()
{
    return Arrow([this] { return TQXWinControl::OnVK_RIGHT(); });
}

bool TQXTreeView::OnVK_UP()
{
    return Arrow([this] { return TQXWinControl::OnVK_UP(); });
}

bool TQXTreeView::OnVK_DOWN()
{
    return Arrow([this] { return TQXWinControl::OnVK_DOWN(); });
}

void TQXTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The double click neither expands nor collapses: it belongs to the owner.
    if (QTreeWidgetItem *node = itemAt(event->position().toPoint()); node && OnNodeDblClick)
        OnNodeDblClick(this, node);
}
