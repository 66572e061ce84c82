/*
 * Picks the control that gets the focus next from the rectangles and flags a TQXNavTree reports,
 * then moves the focus there. FindNeighbour does the geometric part: it searches the siblings,
 * walks into a container it meets and, if that yields nothing, goes outward level by level.
 * MoveFocus and MoveFocusTab combine its answer with the skip order and the explicit neighbour.
 * Jump instead aims at a y coordinate in the scrolling ancestor and descends to a target near it.
 * Bounds are relative to the parent, so rectangles of different levels cannot be compared
 * directly.
 */
#include "QXNavigation.h"

#include "QXComponent.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace
{

using TNodes = std::vector<TQXNavNode>;

TNodes ChildrenOf(const TQXNavTree &tree, TQXNavNode node)
{
    TNodes children;
    tree.Children(node, children);
    return children;
}

bool IsTarget(const TQXNavTree &tree, TQXNavNode node)
{
    return (tree.Flags(node) & QXNAV_TARGET) != 0;
}

// A disabled or empty target does not count itself, but its children are still searched.
bool HoldsTarget(const TQXNavTree &tree, TQXNavNode node)
{
    if (IsTarget(tree, node) && tree.IsVisible(node) && tree.IsEnabled(node) && !tree.IsEmptyList(node))
        return true;
    for (TQXNavNode child : ChildrenOf(tree, node))
        if (HoldsTarget(tree, child))
            return true;
    return false;
}

// Containers pass as well as targets, provided a target lies somewhere inside, so a search is not
// led into a panel without one.
bool IsCandidate(const TQXNavTree &tree, TQXNavNode node)
{
    return tree.IsVisible(node) && (tree.Flags(node) & QXNAV_NAVIGABLE) != 0 && HoldsTarget(tree, node);
}

// Walks up from node, so a node contains itself and a null node lies in nothing.
bool Contains(const TQXNavTree &tree, TQXNavNode container, TQXNavNode node)
{
    for (; node; node = tree.Parent(node))
        if (node == container)
            return true;
    return false;
}

// Vertical search; up measures how far above R a candidate lies, down how far below.
// Candidates within 3 pixels of the best row count as that row, and the one whose
// nearer edge is horizontally closest wins.
TQXNavNode SearchVertical(const TQXNavTree &tree, const TQXRect &r, TQXNavNode container, bool up,
                          bool exclude, TQXNavNode origin)
{
    TQXNavNode result = nullptr;
    // The 32-bit limit in a 64-bit variable keeps best + 4 below from overflowing, which the
    // 64-bit maximum would not.
    int64_t best = std::numeric_limits<int32_t>::max();
    int64_t bestH = 0;
    for (TQXNavNode x : ChildrenOf(tree, container)) {
        if (!IsCandidate(tree, x))
            continue;
        // With exclude set, a child that holds origin is dropped unless it is a page control.
        if (exclude && tree.Tag(x) != QXTAG_PAGECONTROL && Contains(tree, x, origin))
            continue;
        const TQXRect b = tree.Bounds(x);
        const int64_t d = up ? int64_t(r.Top) - b.Top : int64_t(b.Top) - r.Top;
        const int64_t h = std::llabs(std::min(int64_t(r.Left) - b.Left, int64_t(r.Right) - b.Right));
        // Less than 4 pixels apart counts as the same row, which also drops the control itself at
        // distance 0.
        if (d < 4 || d >= best + 4)
            continue;
        // With best at 40, a candidate at 36 wins outright, while one from 37 to 43 needs a
        // smaller h. The band then moves to the winner's distance.
        if (d + 3 < best || h < bestH) {
            result = x;
            best = d;
            bestH = h;
        }
    }
    return result;
}

// Tops at most 4 pixels apart share a row, and so do rectangles of which one spans the other
// vertically. For r from 10 to 30, b from 14 to 90 passes by its top and b from 18 to 25 by lying
// inside; b from 18 to 50 fails.
bool SharesRow(const TQXRect &r, const TQXRect &b)
{
    return std::abs(r.Top - b.Top) <= 4 || (b.Top <= r.Top && b.Bottom >= r.Bottom) ||
           (b.Top >= r.Top && b.Bottom <= r.Bottom);
}

TQXNavNode SearchHorizontal(const TQXNavTree &tree, const TQXRect &r, TQXNavNode container, bool right)
{
    TQXNavNode result = nullptr;
    int64_t best = std::numeric_limits<int64_t>::max();
    for (TQXNavNode x : ChildrenOf(tree, container)) {
        if (!IsCandidate(tree, x))
            continue;
        const TQXRect b = tree.Bounds(x);
        if (!SharesRow(r, b))
            continue;
        int64_t d;
        if (right) {
            // Left edges decide, so an overlapping control can still be to the right, but one
            // lying wholly inside r is passed over.
            if (b.Left <= r.Left || (b.Top >= r.Top && b.Bottom <= r.Bottom && b.Right <= r.Right))
                continue;
            d = int64_t(b.Left) - r.Left;
        } else {
            if (b.Left >= r.Left)
                continue;
            d = int64_t(r.Left) - b.Left;
        }
        // The strict comparison keeps the first child in z order when two are equally far.
        if (d < best) {
            result = x;
            best = d;
        }
    }
    return result;
}

// Only the upward search honours exclude; for the other directions the argument has no effect.
TQXNavNode Search(const TQXNavTree &tree, eNavDirection direction, const TQXRect &r, TQXNavNode container,
                  bool exclude, TQXNavNode origin)
{
    switch (direction) {
    case ndUp:
        return SearchVertical(tree, r, container, true, exclude, origin);
    case ndDown:
        return SearchVertical(tree, r, container, false, false, origin);
    case ndRight:
        return SearchHorizontal(tree, r, container, true);
    case ndLeft:
        return SearchHorizontal(tree, r, container, false);
    }
    return nullptr;
}

// Moving up onto a page control from outside it enters its page instead of stopping.
bool StopsAt(const TQXNavTree &tree, TQXNavNode x, eNavDirection direction, TQXNavNode origin)
{
    if (!IsTarget(tree, x))
        return false;
    return !(direction == ndUp && tree.Tag(x) == QXTAG_PAGECONTROL && !Contains(tree, x, origin));
}

// Moves r from the coordinates of into's parent to those of into, so that it can be compared with
// into's children: a top of 120 becomes 20 when into starts at 100.
void Translate(TQXRect &r, const TQXRect &into)
{
    r.Left -= into.Left;
    r.Right -= into.Left;
    r.Top -= into.Top;
    r.Bottom -= into.Top;
}

} // namespace

TQXNavNode FindNeighbour(TQXNavTree &tree, TQXNavNode control, eNavDirection direction)
{
    const TQXNavNode parent = tree.Parent(control);
    if (!control || !parent)
        return nullptr;

    TQXRect r = tree.Bounds(control);
    TQXNavNode x;
    // Down from a page control leads into it, not past it: its own children are searched from a
    // top of 0.
    if (tree.Tag(control) == QXTAG_PAGECONTROL && direction == ndDown)
        x = Search(tree, ndDown, TQXRect{r.Left, 0, r.Right, r.Top}, control, false, control);
    else
        x = Search(tree, direction, r, parent, false, control);
    if (x && IsTarget(tree, x))
        return x;

    // Open the rectangle so that a container is entered at its near edge.
    switch (direction) {
    // Going up, the lowest row of a container must win: from 32767 a child at 80 is 32687 away and
    // one at 20 is 32747, so the one at 80 is taken. The other directions work alike with their
    // own edge.
    case ndUp:
        r.Top = 32767;
        break;
    case ndDown:
        r.Top = -32768;
        break;
    case ndRight:
        r.Left = -32768;
        break;
    case ndLeft:
        r.Left = 32767;
        break;
    }

    // The deepest container entered without a result, or parent when none was met; the outward
    // walk starts there.
    TQXNavNode last = parent;
    while (x) {
        if (StopsAt(tree, x, direction, control))
            return x;
        Translate(r, tree.Bounds(x));
        last = x;
        x = Search(tree, direction, r, x, false, control);
    }

    // Nothing inside: look beside the containers, going outward.
    TQXRect outer = tree.Bounds(last);
    TQXNavNode candidate = nullptr;
    // outer is the rectangle of the level just left, in the coordinates of a. It must advance
    // together with a, or the search would compare different coordinate systems.
    for (TQXNavNode a = tree.Parent(last); a; a = tree.Parent(a)) {
        candidate = Search(tree, direction, outer, a, true, control);
        if (candidate)
            break;
        // Leaving a page upward ends on the page control itself, but only after the search above
        // found nothing higher inside it.
        if (direction == ndUp && tree.Tag(a) == QXTAG_PAGECONTROL && tree.CanFocus(a))
            return a;
        outer = tree.Bounds(a);
    }

    // The candidate may be a container again, so the walk goes inward until StopsAt accepts a
    // node, and the move fails if an inner search comes back empty.
    for (x = candidate; x; x = Search(tree, direction, r, x, false, control))
        if (StopsAt(tree, x, direction, control))
            return x;
    return nullptr;
}

namespace
{

// The target of a move by the skip order, or null.
TQXNavNode PickTarget(TQXNavTree &tree, TQXNavNode control, eNavDirection direction, TQXNavNode neighbour,
                      eSkipOrder order)
{
    // The explicit neighbour has to pass CanFocus, the computed one IsUsable. One that does not
    // pass counts as absent, which lets the two "first" orders fall back on the other.
    const bool manualOk = neighbour && tree.CanFocus(neighbour);
    auto automatic = [&]() -> TQXNavNode {
        TQXNavNode t = FindNeighbour(tree, control, direction);
        return t && tree.IsUsable(t) ? t : nullptr;
    };

    TQXNavNode target = nullptr;
    switch (order) {
    case soAlwaysAuto:
        target = automatic();
        break;
    case soFirstAuto:
        target = automatic();
        if (!target && manualOk)
            target = neighbour;
        break;
    case soAlwaysManual:
        target = manualOk ? neighbour : nullptr;
        break;
    case soFirstManual:
        target = manualOk ? neighbour : automatic();
        break;
    case soSendMessage:
        return nullptr;
    }
    return target;
}

// The node's top in the coordinates of its top-level window.
int64_t WindowTop(const TQXNavTree &tree, TQXNavNode node)
{
    int64_t top = 0;
    // The top-level window has no parent, so the loop ends before adding its top: a field at 30 in
    // a panel at 100 gives 130.
    for (; node && tree.Parent(node); node = tree.Parent(node))
        top += tree.Bounds(node).Top;
    return top;
}

// The nearest control right of control that begins below its top but within its height, so
// lies beside its lower part (a list beside the second half of a field); null when none.
TQXNavNode BeginsBeside(const TQXNavTree &tree, TQXNavNode control)
{
    const TQXNavNode parent = tree.Parent(control);
    if (!parent)
        return nullptr;
    const TQXRect r = tree.Bounds(control);
    TQXNavNode result = nullptr;
    int64_t best = std::numeric_limits<int64_t>::max();
    for (TQXNavNode x : ChildrenOf(tree, parent)) {
        // Only siblings that are targets themselves qualify; containers are not entered here.
        if (x == control || !IsTarget(tree, x) || !IsCandidate(tree, x) || !tree.IsUsable(x))
            continue;
        const TQXRect b = tree.Bounds(x);
        // For a control from 10 to 60 the sibling must begin between 15 and 59.
        if (b.Left <= r.Left || b.Top <= r.Top + 4 || b.Top >= r.Bottom)
            continue;
        if (const int64_t d = int64_t(b.Left) - r.Left; d < best) {
            best = d;
            result = x;
        }
    }
    return result;
}

} // namespace

bool MoveFocus(TQXNavTree &tree, TQXNavNode control, eNavDirection direction, TQXNavNode neighbour,
               eSkipOrder order)
{
    TQXNavNode target = PickTarget(tree, control, direction, neighbour, order);
    if (!target)
        return false;
    tree.Focus(target);
    tree.ScrollIntoView(target);
    return true;
}

bool MoveFocusTab(TQXNavTree &tree, TQXNavNode control, TQXNavNode neighbour, eSkipOrder order, bool backward)
{
    TQXNavNode beside = PickTarget(tree, control, backward ? ndLeft : ndRight, neighbour, order);
    // Tab keeps the reading order of the tops: a tall control beside a column of fields (a
    // picture, a list) comes after the row it begins in, and once. Going to it again from the
    // rows it spans would bring Tab back up to the row after its top, round and round.
    if (!backward && order != soSendMessage && order != soAlwaysManual) {
        // Window coordinates are needed because the two may have different parents. From a control
        // at 60, one at 20 is dropped since 24 < 60; an explicit neighbour is exempt.
        if (beside && beside != neighbour && WindowTop(tree, beside) + 4 < WindowTop(tree, control))
            beside = nullptr;
        if (!beside)
            beside = BeginsBeside(tree, control);
    }
    if (beside) {
        tree.Focus(beside);
        tree.ScrollIntoView(beside);
        return true;
    }
    TQXNavNode t = FindNeighbour(tree, control, backward ? ndUp : ndDown);
    if (!t)
        return false;
    // Walk to the far end of that row; odd layouts must not make the walk circle.
    TNodes visited{control, t};
    for (;;) {
        // Forward enters a row at its left end and so walks left; backward enters at the right
        // end.
        TQXNavNode next = FindNeighbour(tree, t, backward ? ndRight : ndLeft);
        if (!next || std::find(visited.begin(), visited.end(), next) != visited.end())
            break;
        visited.push_back(next);
        t = next;
    }
    tree.Focus(t);
    return true;
}

namespace
{

enum class eJump { PageUp, PageDown, Top, Bottom };

bool Jump(TQXNavTree &tree, TQXNavNode control, eJump jump)
{
    TQXNavNode s = tree.Parent(control);
    while (s && tree.Tag(s) != QXTAG_FORM && tree.Tag(s) != QXTAG_SCROLLBOX)
        s = tree.Parent(s);
    int32_t position = 0, range = 0, height = 0;
    if (!s || !tree.ScrollInfo(s, position, range, height))
        return false;

    // The control's top and bottom in S's client coordinates.
    const TQXRect own = tree.Bounds(control);
    int32_t offset = 0;
    for (TQXNavNode a = tree.Parent(control); a && a != s; a = tree.Parent(a))
        offset += tree.Bounds(a).Top;

    int32_t y = 0;
    switch (jump) {
    case eJump::PageUp:
        // A page is 20 pixels shorter than height. With a top of 300, no offset and a height of
        // 400, y is -80; at position 50 the content starts at -50, so y is raised to that.
        y = own.Top + offset + 20 - height;
        if (position + y < 0)
            y = -position;
        if (position + y > range)
            y = range;
        break;
    case eJump::PageDown:
        y = own.Bottom + offset + height - 20;
        if (position + y < 0)
            y = -position;
        if (position + y > range)
            Jump(tree, control, eJump::Bottom);
        break;
    case eJump::Top:
        // y counts from the visible top edge: position 120 and range 500 give -120 here and 380
        // for Bottom.
        y = -position;
        break;
    case eJump::Bottom:
        y = range - position;
        break;
    }

    const TNodes top = ChildrenOf(tree, s);
    TQXNavNode x = nullptr;
    if (jump == eJump::Bottom) {
        int64_t best = std::numeric_limits<int64_t>::max();
        int64_t bestAny = best;
        TQXNavNode any = nullptr;
        // Bottom needs no exact hit: the visible child whose lower edge is nearest y is taken, and
        // a hidden one only when none is visible.
        for (TQXNavNode c : top) {
            const int64_t d = std::llabs(int64_t(tree.Bounds(c).Bottom) - y);
            if (tree.IsVisible(c) && d < best) {
                best = d;
                x = c;
            }
            if (d < bestAny) {
                bestAny = d;
                any = c;
            }
        }
        if (!x)
            x = any;
    } else {
        for (TQXNavNode c : top) {
            const TQXRect b = tree.Bounds(c);
            // Here y must fall within a child, and a gap makes the jump fail. PageDown leaves out
            // the lower edge, so between children at 0 to 50 and 50 to 90 a y of 50 picks the
            // second.
            const bool hit = jump == eJump::PageDown ? tree.IsVisible(c) && b.Top <= y && y < b.Bottom
                                                     : b.Top <= y && y <= b.Bottom;
            if (hit) {
                x = c;
                break;
            }
        }
    }
    if (!x)
        return false;

    const bool paging = jump == eJump::PageUp || jump == eJump::PageDown;
    // Each level shifts y into the coordinates of x before comparing its children. Paging prefers
    // a child that spans y; otherwise the nearest top wins.
    while (!IsTarget(tree, x)) {
        y -= tree.Bounds(x).Top;
        TQXNavNode best = nullptr;
        int64_t bestDistance = 0;
        for (TQXNavNode c : ChildrenOf(tree, x)) {
            if (!IsCandidate(tree, c))
                continue;
            const TQXRect b = tree.Bounds(c);
            if (paging && b.Top < y && y < b.Bottom) {
                best = c;
                break;
            }
            const int64_t distance = std::llabs(int64_t(b.Top) - y);
            if (!best || distance < bestDistance) {
                best = c;
                bestDistance = distance;
            }
        }
        if (!best)
            return false;
        x = best;
    }
    // y is still relative to the grid's parent here: 150 with the grid at 30 selects the row at
    // 120.
    if (tree.Tag(x) == QXTAG_GRID)
        tree.SelectCellAtPosY(x, y - tree.Bounds(x).Top);
    if (!tree.IsUsable(x))
        return false;
    tree.Focus(x);
    tree.ScrollIntoView(x);
    return true;
}

} // namespace

bool FocusPageUp(TQXNavTree &tree, TQXNavNode control)
{
    return Jump(tree, control, eJump::PageUp);
}

bool FocusPageDown(TQXNavTree &tree, TQXNavNode control)
{
    return Jump(tree, control, eJump::PageDown);
}

bool FocusTop(TQXNavTree &tree, TQXNavNode control)
{
    return Jump(tree, control, eJump::Top);
}

bool FocusBottom(TQXNavTree &tree, TQXNavNode control)
{
    return Jump(tree, control, eJump::Bottom);
}
