// Spatial focus navigation: the control above, below, left or right of a given one
// across nested containers, combined with the explicit neighbours of a control, and the
// Page Up/Down, Home and End jumps inside a scrolling container.
//
// The search works on an abstract tree so that it runs without a display: the widget
// layer adapts QWidget, tests build synthetic layouts.
#pragma once

#include "QXComDef.h"

#include <cstdint>
#include <vector>

struct TQXRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// One node per windowed component; an opaque pointer the tree gives meaning to.
using TQXNavNode = void *;

class TQXNavTree
{
  public:
    virtual ~TQXNavTree() = default;

    // Null above the top-level window.
    virtual TQXNavNode Parent(TQXNavNode node) const = 0;
    // Windowed children in z order.
    virtual void Children(TQXNavNode node, std::vector<TQXNavNode> &out) const = 0;
    // In the client coordinates of the parent.
    virtual TQXRect Bounds(TQXNavNode node) const = 0;
    virtual uint32_t Flags(TQXNavNode node) const = 0; // QXNAV_*
    virtual uint32_t Tag(TQXNavNode node) const = 0;   // QXTAG_*, 0 for foreign widgets
    // The node's own visibility flag.
    virtual bool IsVisible(TQXNavNode node) const = 0;
    virtual bool IsEnabled(TQXNavNode node) const = 0;
    // Enabled and shown on screen.
    virtual bool IsUsable(TQXNavNode node) const = 0;
    // Enabled and visible up to its form.
    virtual bool CanFocus(TQXNavNode node) const = 0;
    // A list view without items, which no search stops at.
    virtual bool IsEmptyList(TQXNavNode) const { return false; }
    // Vertical scroll bar of a scrolling container; false when it is none.
    virtual bool ScrollInfo(TQXNavNode node, int32_t &position, int32_t &range, int32_t &height) const = 0;
    virtual void Focus(TQXNavNode node) = 0;
    virtual void ScrollIntoView(TQXNavNode node) = 0;
    // A grid picks its row at y (its own coordinates).
    virtual void SelectCellAtPosY(TQXNavNode, int32_t) {}
};

enum eNavDirection : uint8_t { ndUp = 0, ndDown = 1, ndRight = 2, ndLeft = 3 };

TQXNavNode FindNeighbour(TQXNavTree &tree, TQXNavNode control, eNavDirection direction);

// True when the focus moved; neighbour is the control's explicit link (or null).
bool MoveFocus(TQXNavTree &tree, TQXNavNode control, eNavDirection direction, TQXNavNode neighbour,
               eSkipOrder order);
// Tab (forward) and Shift+Tab: to the right (left), else the far end of the next row.
bool MoveFocusTab(TQXNavTree &tree, TQXNavNode control, TQXNavNode rightNeighbour, eSkipOrder order,
                  bool backward);

bool FocusPageUp(TQXNavTree &tree, TQXNavNode control);
bool FocusPageDown(TQXNavTree &tree, TQXNavNode control);
bool FocusTop(TQXNavTree &tree, TQXNavNode control);
bool FocusBottom(TQXNavTree &tree, TQXNavNode control);

inline bool MoveFocusUp(TQXNavTree &tree, TQXNavNode control, TQXNavNode neighbour, eSkipOrder order)
{
    return MoveFocus(tree, control, ndUp, neighbour, order);
}
inline bool MoveFocusDown(TQXNavTree &tree, TQXNavNode control, TQXNavNode neighbour, eSkipOrder order)
{
    return MoveFocus(tree, control, ndDown, neighbour, order);
}
inline bool MoveFocusLeft(TQXNavTree &tree, TQXNavNode control, TQXNavNode neighbour, eSkipOrder order)
{
    return MoveFocus(tree, control, ndLeft, neighbour, order);
}
inline bool MoveFocusRight(TQXNavTree &tree, TQXNavNode control, TQXNavNode neighbour, eSkipOrder order)
{
    return MoveFocus(tree, control, ndRight, neighbour, order);
}
