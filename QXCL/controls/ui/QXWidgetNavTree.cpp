#include "QXWidgetNavTree.h"

#include "QXComponent.h"
#include "QXWinControl.h"

#include <QAbstractScrollArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace
{

TQXComponent *Component(const QWidget *widget)
{
    return dynamic_cast<TQXComponent *>(const_cast<QWidget *>(widget));
}

// A window for the user: a top-level one, and a window of an MDI area (the documents of the
// main window are windows side by side; the keys never move from one into another).
bool IsOwnWindow(const QWidget *widget)
{
    return widget->isWindow() || qobject_cast<const QMdiSubWindow *>(widget->parentWidget());
}

// The widget whose coordinates a container's children are measured in.
QWidget *ClientOf(QWidget *container)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(container))
        return area->viewport();
    return container;
}

void CollectChildren(QWidget *widget, std::vector<TQXNavNode> &out)
{
    for (QObject *object : widget->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child || IsOwnWindow(child))
            continue;
        if (Component(child))
            out.push_back(child);
        else if (!child->isHidden())
            CollectChildren(child, out);
    }
}

} // namespace

TQXNavNode TQXWidgetNavTree::Parent(TQXNavNode node) const
{
    QWidget *widget = Widget(node);
    if (!widget || IsOwnWindow(widget))
        return nullptr;
    QWidget *parent = widget->parentWidget();
    while (parent && !IsOwnWindow(parent) && !Component(parent))
        parent = parent->parentWidget();
    return parent;
}

void TQXWidgetNavTree::Children(TQXNavNode node, std::vector<TQXNavNode> &out) const
{
    CollectChildren(Widget(node), out);
}

TQXRect TQXWidgetNavTree::Bounds(TQXNavNode node) const
{
    QWidget *widget = Widget(node);
    QRect r = widget->geometry();
    if (auto *parent = Widget(Parent(node))) {
        QWidget *client = ClientOf(parent);
        if (client->isAncestorOf(widget))
            r.moveTopLeft(widget->mapTo(client, QPoint(0, 0)));
    }
    return TQXRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

uint32_t TQXWidgetNavTree::Flags(TQXNavNode node) const
{
    const QWidget *widget = Widget(node);
    const TQXComponent *component = Component(widget);
    if (!component)
        return 0;
    // a widget that takes no focus (a label showing a value, the arrows beside an edit) is
    // no stop: setFocus would still give it the focus, and the keys typed next would go
    // nowhere visible
    if (widget->focusPolicy() == Qt::NoFocus)
        return component->NavFlags & ~uint32_t(QXNAV_TARGET);
    return component->NavFlags;
}

uint32_t TQXWidgetNavTree::Tag(TQXNavNode node) const
{
    const TQXComponent *component = Component(Widget(node));
    return component ? component->Tag : 0;
}

bool TQXWidgetNavTree::IsVisible(TQXNavNode node) const
{
    return !Widget(node)->isHidden();
}

bool TQXWidgetNavTree::IsEnabled(TQXNavNode node) const
{
    return Widget(node)->isEnabled();
}

bool TQXWidgetNavTree::IsUsable(TQXNavNode node) const
{
    return Widget(node)->isEnabled() && Widget(node)->isVisible();
}

bool TQXWidgetNavTree::CanFocus(TQXNavNode node) const
{
    return IsUsable(node);
}

bool TQXWidgetNavTree::IsEmptyList(TQXNavNode node) const
{
    const auto *control = dynamic_cast<const TQXWinControl *>(Widget(node));
    return control && control->IsEmptyList();
}

bool TQXWidgetNavTree::ScrollInfo(TQXNavNode node, int32_t &position, int32_t &range, int32_t &height) const
{
    auto *area = qobject_cast<QAbstractScrollArea *>(Widget(node));
    if (!area) {
        // A form without a scroll box of its own is the scrolling container of its page
        // jumps, one that never scrolls: its whole content is its range.
        const QWidget *widget = Widget(node);
        if (Tag(node) != QXTAG_FORM)
            return false;
        position = 0;
        height = widget->height();
        range = std::max(height, widget->childrenRect().bottom() + 1);
        return true;
    }
    const QScrollBar *bar = area->verticalScrollBar();
    position = bar->value();
    range = bar->maximum() + bar->pageStep();
    height = area->viewport()->height();
    return true;
}

void TQXWidgetNavTree::Focus(TQXNavNode node)
{
    Widget(node)->setFocus(Qt::OtherFocusReason);
}

void TQXWidgetNavTree::ScrollIntoView(TQXNavNode node)
{
    QWidget *widget = Widget(node);
    for (QWidget *a = widget->parentWidget(); a; a = a->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(a))
            area->ensureWidgetVisible(widget, 0, 0);
}

void TQXWidgetNavTree::SelectCellAtPosY(TQXNavNode node, int32_t y)
{
    if (auto *control = dynamic_cast<TQXWinControl *>(Widget(node)))
        control->SelectCellAtPosY(y);
}
