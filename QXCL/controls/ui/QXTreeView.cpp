#include "QXTreeView.h"

#include "QXPictureModel.h"
#include "QXQt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace
{

void AddNodes(QTreeWidget &tree, QTreeWidgetItem *parent, const std::vector<std::unique_ptr<TQXTreeNodeData>> &nodes)
{
    for (const auto &node : nodes) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
        item->setText(0, ToQString(node->Text));
        item->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(node->Data));
        AddNodes(tree, item, node->Children);
    }
}

} // namespace

TQXTreeView::TQXTreeView(QWidget *parent) : TQXControl<QTreeWidget>(parent)
{
    Tag = QXTAG_TREEVIEW;
    NavFlags = QXNAV_CONTROL;
    setHeaderHidden(true);
    resize(121, 161);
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

bool TQXTreeView::Arrow(bool (TQXWinControl::*move)())
{
    if (!FocusWithoutAlt)
        return true;
    QWidget *before = QApplication::focusWidget();
    (this->*move)();
    // Not moved: the key goes to the tree, which moves its selection.
    return QApplication::focusWidget() == before;
}

bool TQXTreeView::OnVK_LEFT()
{
    return Arrow(&TQXWinControl::OnVK_LEFT);
}

bool TQXTreeView::OnVK_RIGHT()
{
    return Arrow(&TQXWinControl::OnVK_RIGHT);
}

bool TQXTreeView::OnVK_UP()
{
    return Arrow(&TQXWinControl::OnVK_UP);
}

bool TQXTreeView::OnVK_DOWN()
{
    return Arrow(&TQXWinControl::OnVK_DOWN);
}

void TQXTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The double click neither expands nor collapses: it belongs to the owner.
    if (QTreeWidgetItem *node = itemAt(event->position().toPoint()); node && OnNodeDblClick)
        OnNodeDblClick(this, node);
}
