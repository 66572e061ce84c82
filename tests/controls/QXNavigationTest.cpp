/*
 * Checks the search for neighbouring controls and the focus moves on a layout held in memory,
 * without a window. A test builds a tree of nodes whose rectangles are relative to their parents,
 * then asks for a neighbour or a move. TLayout answers the questions of the search from the fields
 * of the nodes and writes down which node was to be focused or scrolled to, and the tests compare
 * that record by name. Tests also reach nodes by their index among the children, so the order in
 * which they are added matters.
 */
#include "QXNavigation.h"

#include "QXComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// The defaults describe a control that can be used, so a test sets just what differs. Parent and
// Children are plain links in both directions; Add keeps them in step.
struct TNode {
    std::string Name;
    TQXRect Rect;
    uint32_t Flags = 0;
    uint32_t Tag = 0;
    bool Visible = true;
    bool Enabled = true;
    bool EmptyList = false;
    TNode *Parent = nullptr;
    std::vector<TNode *> Children;
    // a scrolling container
    bool Scrolls = false;
    // These three reach the search through ScrollInfo alone. Nothing derives them from the
    // rectangles, so a test has to keep them consistent with the children.
    int32_t Position = 0, Range = 0, Height = 0;
};

// A synthetic layout: nodes own nothing, the layout owns every node.
class TLayout : public TQXNavTree
{
  public:
    // Takes a size but stores edges: 200, 103, 100, 20 becomes a rectangle from 200, 103 to 300,
    // 123. The returned pointer stays valid when more nodes are added, because the vector moves
    // its unique pointers and not the nodes.
    TNode *Add(TNode *parent, const std::string &name, int left, int top, int width, int height,
               uint32_t flags = QXNAV_CONTROL, uint32_t tag = QXTAG_MAINEDIT)
    {
        auto node = std::make_unique<TNode>();
        node->Name = name;
        node->Rect = TQXRect{left, top, left + width, top + height};
        node->Flags = flags;
        node->Tag = tag;
        node->Parent = parent;
        if (parent)
            parent->Children.push_back(node.get());
        FNodes.push_back(std::move(node));
        return FNodes.back().get();
    }
    // The first call creates the root and later calls return the first node, whatever it is. It
    // therefore has to be called before any Add. The root has no flags, so it is neither a control
    // nor navigable.
    TNode *Form()
    {
        return FNodes.empty() ? Add(nullptr, "form", 0, 0, 800, 600, 0, QXTAG_FORM) : FNodes[0].get();
    }
    TNode *Panel(TNode *parent, const std::string &name, int left, int top, int width, int height)
    {
        return Add(parent, name, left, top, width, height, QXNAV_NAVIGABLE, QXTAG_PANEL);
    }

    // Handles are node pointers without their type. The cast back is right as long as a handle
    // came from this layout and not from another tree.
    static TNode *N(TQXNavNode node) { return static_cast<TNode *>(node); }
    std::string FocusedName() const { return Focused ? Focused->Name : std::string("(none)"); }
    std::string Find(TNode *from, eNavDirection direction)
    {
        TNode *found = N(FindNeighbour(*this, from, direction));
        return found ? found->Name : std::string("(none)");
    }

    TQXNavNode Parent(TQXNavNode node) const override { return N(node)->Parent; }
    // Appends the children in the order they were added, hidden and disabled ones included.
    // Leaving those out is up to the search, which asks about each state separately.
    void Children(TQXNavNode node, std::vector<TQXNavNode> &out) const override
    {
        for (TNode *child : N(node)->Children)
            out.push_back(child);
    }
    TQXRect Bounds(TQXNavNode node) const override { return N(node)->Rect; }
    uint32_t Flags(TQXNavNode node) const override { return N(node)->Flags; }
    uint32_t Tag(TQXNavNode node) const override { return N(node)->Tag; }
    bool IsVisible(TQXNavNode node) const override { return N(node)->Visible; }
    bool IsEnabled(TQXNavNode node) const override { return N(node)->Enabled; }
    bool IsUsable(TQXNavNode node) const override { return N(node)->Visible && N(node)->Enabled; }
    // Unlike IsUsable, which looks at the node alone, this walks up to the root. An edit on a
    // hidden sheet is usable by its own flags but cannot take the focus.
    bool CanFocus(TQXNavNode node) const override
    {
        for (TNode *n = N(node); n; n = n->Parent)
            if (!n->Visible || !n->Enabled)
                return false;
        return true;
    }
    bool IsEmptyList(TQXNavNode node) const override { return N(node)->EmptyList; }
    bool ScrollInfo(TQXNavNode node, int32_t &position, int32_t &range, int32_t &height) const override
    {
        position = N(node)->Position;
        range = N(node)->Range;
        height = N(node)->Height;
        return N(node)->Scrolls;
    }
    // Records the order without asking CanFocus, so a test sees exactly which node the code under
    // test chose.
    void Focus(TQXNavNode node) override { Focused = N(node); }
    void ScrollIntoView(TQXNavNode node) override { Scrolled = N(node); }
    void SelectCellAtPosY(TQXNavNode node, int32_t y) override
    {
        SelectedGrid = N(node);
        SelectedY = y;
    }

    TNode *Focused = nullptr;
    TNode *Scrolled = nullptr;
    TNode *SelectedGrid = nullptr;
    int32_t SelectedY = 0;

  private:
    std::vector<std::unique_ptr<TNode>> FNodes;
};

TEST(QXNavigationTest, EditsWithinThreePixelsFormOneRow)
{
    TLayout l;
    TNode *form = l.Form();
    l.Add(form, "left", 10, 100, 100, 20);
    l.Add(form, "right", 200, 103, 100, 20); // 3 px lower: same row
    TNode *below = l.Add(form, "below", 190, 140, 100, 20);
    EXPECT_EQ(l.Find(below, ndUp), "right"); // horizontally nearer
    // The tops of the row above are 100 and 103. If the pixels decided, "right" would be nearer to
    // both lower edits. As the two count as one row, the horizontal distance decides, and this
    // edit at 0 to 50 gets "left".
    TNode *belowLeft = l.Add(form, "belowLeft", 0, 140, 50, 20);
    EXPECT_EQ(l.Find(belowLeft, ndUp), "left");
    EXPECT_EQ(l.Find(l.N(form->Children[0]), ndRight), "right");
    EXPECT_EQ(l.Find(l.N(form->Children[1]), ndLeft), "left");
}

// The tops are compared, not the gap between the controls. 97 against 100 is still the same row,
// while 96 is a row above, although that control overlaps the edit in height.
TEST(QXNavigationTest, ThreePixelsAboveIsNotAbove)
{
    TLayout l;
    TNode *form = l.Form();
    l.Add(form, "higher", 10, 97, 100, 20);
    TNode *edit = l.Add(form, "edit", 200, 100, 100, 20);
    EXPECT_EQ(l.Find(edit, ndUp), "(none)");
    l.Add(form, "fourAbove", 200, 96, 100, 20);
    EXPECT_EQ(l.Find(edit, ndUp), "fourAbove");
}

TEST(QXNavigationTest, DownLeavesAPanelIntoThePanelBelowAtItsTopRow)
{
    TLayout l;
    TNode *form = l.Form();
    TNode *upper = l.Panel(form, "upper", 0, 0, 400, 100);
    l.Add(upper, "u1", 10, 10, 100, 20);
    TNode *last = l.Add(upper, "u2", 10, 60, 100, 20);
    TNode *lower = l.Panel(form, "lower", 0, 120, 400, 200);
    // Added before l1 although it lies lower, so that the test fails if a panel is entered by the
    // order of its children instead of their position.
    l.Add(lower, "l2", 10, 80, 100, 20);
    l.Add(lower, "l1", 10, 10, 100, 20);
    EXPECT_EQ(l.Find(last, ndDown), "l1");
    // and back up enters the upper panel at its bottom row
    EXPECT_EQ(l.Find(l.N(lower->Children[1]), ndUp), "u2");
}

TEST(QXNavigationTest, PageControlIsEnteredAndLeft)
{
    TLayout l;
    TNode *form = l.Form();
    TNode *above = l.Add(form, "above", 10, 10, 100, 20);
    TNode *pages = l.Add(form, "pages", 0, 50, 500, 300, QXNAV_CONTROL, QXTAG_PAGECONTROL);
    TNode *hidden = l.Add(pages, "sheet1", 4, 24, 492, 270, QXNAV_NAVIGABLE, QXTAG_TABSHEET);
    hidden->Visible = false;
    // This edit would be the topmost one at 5, above "first" at 10. It is passed over because its
    // sheet is hidden.
    l.Add(hidden, "hiddenEdit", 10, 5, 100, 20);
    TNode *sheet = l.Add(pages, "sheet2", 4, 24, 492, 270, QXNAV_NAVIGABLE, QXTAG_TABSHEET);
    TNode *first = l.Add(sheet, "first", 10, 10, 100, 20);
    l.Add(sheet, "second", 10, 50, 100, 20);
    TNode *after = l.Add(form, "after", 10, 400, 100, 20);

    EXPECT_EQ(l.Find(pages, ndDown), "first"); // down from the tabs enters the active page
    EXPECT_EQ(l.Find(first, ndUp), "pages");   // up from the first row reaches the tabs
    EXPECT_EQ(l.Find(above, ndDown), "pages");
    EXPECT_EQ(l.Find(after, ndUp), "pages"); // the page control right above stops the search

    // Reached while descending into a container, it is entered at its page's bottom row.
    TLayout n;
    TNode *form2 = n.Form();
    TNode *panel = n.Panel(form2, "panel", 0, 0, 500, 300);
    TNode *inner = n.Add(panel, "inner", 0, 20, 500, 250, QXNAV_CONTROL, QXTAG_PAGECONTROL);
    TNode *page = n.Add(inner, "page", 4, 24, 492, 220, QXNAV_NAVIGABLE, QXTAG_TABSHEET);
    n.Add(page, "top", 10, 10, 100, 20);
    n.Add(page, "bottom", 10, 150, 100, 20);
    TNode *below = n.Add(form2, "below", 10, 400, 100, 20);
    // The neighbour of "after" was the page control itself and the search stopped there. Here the
    // neighbour is a panel, and the page control is met on the way down into it.
    EXPECT_EQ(n.Find(below, ndUp), "bottom");
}

TEST(QXNavigationTest, SkipOrderCombinesNeighbourAndSearch)
{
    TLayout l;
    TNode *form = l.Form();
    TNode *edit = l.Add(form, "edit", 10, 10, 100, 20);
    l.Add(form, "spatial", 10, 50, 100, 20);
    TNode *manual = l.Add(form, "manual", 300, 300, 100, 20);

    struct TCase {
        eSkipOrder Order;
        bool ManualFocusable;
        std::string Expected;
    };
    // An automatic order takes the spatial neighbour even with a manual target at hand.
    // soFirstManual falls back to that neighbour when the manual target is disabled,
    // soAlwaysManual does not, and soSendMessage moves nothing by itself.
    const TCase cases[] = {
        {soAlwaysAuto, true, "spatial"}, {soFirstAuto, true, "spatial"},    {soAlwaysManual, true, "manual"},
        {soFirstManual, true, "manual"}, {soFirstManual, false, "spatial"}, {soAlwaysManual, false, "(none)"},
        {soSendMessage, true, "(none)"},
    };
    for (const TCase &c : cases) {
        // A move that fails leaves the record untouched, so the focus of the case before would
        // look like a result.
        l.Focused = nullptr;
        manual->Enabled = c.ManualFocusable;
        const bool moved = MoveFocusDown(l, edit, manual, c.Order);
        EXPECT_EQ(moved, c.Expected != "(none)") << int(c.Order);
        EXPECT_EQ(l.FocusedName(), c.Expected) << int(c.Order);
    }
}

TEST(QXNavigationTest, TabFallsBackToTheFarEndOfTheNextRow)
{
    TLayout l;
    TNode *form = l.Form();
    TNode *a1 = l.Add(form, "a1", 10, 10, 100, 20);
    TNode *a2 = l.Add(form, "a2", 200, 10, 100, 20);
    l.Add(form, "b1", 10, 50, 100, 20);
    l.Add(form, "b2", 200, 50, 100, 20);
    TNode *b3 = l.Add(form, "b3", 400, 50, 100, 20);

    EXPECT_TRUE(MoveFocusTab(l, a1, nullptr, soAlwaysAuto, false));
    EXPECT_EQ(l.FocusedName(), "a2");
    // b2 lies right under a2, yet Tab goes to b1: at the end of a row it continues at the left end
    // of the next one, as in reading.
    EXPECT_TRUE(MoveFocusTab(l, a2, nullptr, soAlwaysAuto, false));
    EXPECT_EQ(l.FocusedName(), "b1");
    EXPECT_TRUE(MoveFocusTab(l, l.N(form->Children[2]), nullptr, soAlwaysAuto, true));
    EXPECT_EQ(l.FocusedName(), "a2"); // Shift+Tab from the row start: right end of the row above
    l.Focused = nullptr;
    EXPECT_FALSE(MoveFocusTab(l, b3, nullptr, soAlwaysAuto, false)); // nothing below
    EXPECT_EQ(l.Focused, nullptr);
}

// Controls beside a column of fields: Tab takes them in the order of their tops, a picture
// after the row it begins on, a list beginning beside the lower half of a field after that
// field, each once. Going to them again from every row they span went round for ever.
TEST(QXNavigationTest, TabTakesControlsBesideAColumnOnceInTheOrderOfTheirTops)
{
    TLayout l;
    TNode *form = l.Form();
    TNode *name = l.Add(form, "name", 10, 10, 200, 20);
    l.Add(form, "place", 10, 40, 200, 20);
    l.Add(form, "floor", 10, 70, 200, 20);
    l.Add(form, "price", 10, 130, 200, 20);
    l.Add(form, "area", 10, 160, 200, 20);
    l.Add(form, "picture", 300, 10, 200, 100, QXNAV_CONTROL, QXTAG_BUTTON);
    l.Add(form, "list", 300, 140, 200, 80, QXNAV_CONTROL, QXTAG_GRID);
    std::vector<std::string> chain;
    // Six moves are expected. The limit of ten ends the loop if the moves go in a circle, and
    // leaves room for the repeated names to show in the failure.
    for (TNode *at = name; chain.size() < 10 && MoveFocusTab(l, at, nullptr, soAlwaysAuto, false); at = l.Focused)
        chain.push_back(l.FocusedName());
    EXPECT_EQ(chain, (std::vector<std::string>{"picture", "place", "floor", "price", "list", "area"}));
    // backwards the picture is the far end of the first row
    ASSERT_TRUE(MoveFocusTab(l, l.N(form->Children[1]), nullptr, soAlwaysAuto, true));
    EXPECT_EQ(l.FocusedName(), "picture");
}

// The tree stays the same and just the state of the list changes. The layout reads the fields at
// every question, so a change takes effect with the next search.
TEST(QXNavigationTest, EmptyListViewAndDisabledTargetsAreSkipped)
{
    TLayout l;
    TNode *form = l.Form();
    TNode *edit = l.Add(form, "edit", 10, 10, 100, 20);
    TNode *list = l.Add(form, "list", 10, 50, 300, 100, QXNAV_CONTROL, QXTAG_LISTVIEW);
    list->EmptyList = true;
    l.Add(form, "next", 10, 200, 100, 20);
    EXPECT_EQ(l.Find(edit, ndDown), "next");
    list->EmptyList = false;
    EXPECT_EQ(l.Find(edit, ndDown), "list");
    list->Enabled = false;
    EXPECT_EQ(l.Find(edit, ndDown), "next");
}

TEST(QXNavigationTest, PageJumpsInsideAScrollBox)
{
    TLayout l;
    TNode *form = l.Form();
    TNode *box = l.Add(form, "box", 0, 0, 400, 200, QXNAV_NAVIGABLE, QXTAG_SCROLLBOX);
    box->Scrolls = true;
    box->Height = 200;
    // Twenty rows lie 50 pixels apart, row i from 10 + 50 * i to 30 + 50 * i, in a content of 1000
    // pixels seen through a window of 200.
    box->Range = 1000;
    box->Position = 0;
    TNode *content = l.Panel(box, "content", 0, 0, 400, 1000);
    std::vector<TNode *> rows;
    for (int i = 0; i < 20; ++i)
        rows.push_back(l.Add(content, "r" + std::to_string(i), 10, 10 + 50 * i, 100, 20));

    // The page is shortened by the height of the row. The target 210 is exactly the top of r4: 10
    // + 50 * 4.
    EXPECT_TRUE(FocusPageDown(l, rows[0])); // bottom 30 + 200 - 20 = 210
    EXPECT_EQ(l.FocusedName(), "r4");
    EXPECT_EQ(l.Scrolled, rows[4]);

    EXPECT_TRUE(FocusBottom(l, rows[0]));
    EXPECT_EQ(l.FocusedName(), "r19");

    box->Position = 800; // scrolled to the end: the content moved up
    // The position and the rectangle are independent fields here, so both are moved by hand. The
    // end position is 1000 - 200 = 800, which puts the content at -800 to 200.
    content->Rect = TQXRect{0, -800, 400, 200};
    EXPECT_TRUE(FocusTop(l, rows[19]));
    EXPECT_EQ(l.FocusedName(), "r0");

    // Page Down near the end goes to the bottom first.
    l.Focused = nullptr;
    // r18 ends at 930, and 930 + 180 = 1110 lies past the content's end at 1000, so the last row
    // is taken.
    FocusPageDown(l, rows[18]);
    EXPECT_EQ(l.FocusedName(), "r19");

    TLayout plain;
    TNode *form2 = plain.Form();
    TNode *edit = plain.Add(form2, "edit", 0, 0, 10, 10);
    EXPECT_FALSE(FocusPageDown(plain, edit)); // the form does not scroll
}

} // namespace
