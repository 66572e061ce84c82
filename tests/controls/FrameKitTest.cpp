// The row table: cells land where declared, two cells share a row, headings, framed groups.
#include "CellTable.h"

#include "Cp1250.h"
#include "QXContainers.h"
#include "QXDoubleEdit.h"
#include "QXQt.h"
#include "QXSelection.h"
#include "QXStringEdit.h"

#include <QGroupBox>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// a window's own grid: controls at the row's top, captions 2 below, rows from 6 down
constexpr TRowGrid kGrid{.Width = 500, .Height = 24, .Top = 6, .ControlY = 0, .CaptionY = 2, .HeadingY = 0};

// Seven cells make five rows, because a cell placed Beside joins the row before it: 0, 1 with 2,
// 3, 4 with 5, and 6. The positional entries end in the control's x and width, such as 180 and 120
// for Price.
const TRowDef kCard[] = {
    {.Kind = TRowKind::Heading, .Name = "Head", .Item = nullptr, .Caption = "Výměry"_cz, .Height = 20},
    {TRowKind::Double, "Price", "Kupni cena", "Kupní cena:"_cz, "Kč"_cz, 0, 180, 120},
    {.Kind = TRowKind::Double, .Name = "Usual", .Item = "Obvykla cena", .Caption = "Obvyklá cena:"_cz, .Unit = "Kč"_cz,
     .X = 360, .Width = 100, .Place = TRowPlace::Beside, .CaptionX = 260},
    {TRowKind::String, "Street", "Ulice", "Ulice:", nullptr, 2, 180, 300},
    {.Kind = TRowKind::Double, .Name = "Living", .Item = "PP bytova", .Caption = "Plocha:", .X = 180, .Width = 70,
     .Height = 28},
    {.Kind = TRowKind::Double, .Name = "Other", .Item = "PP nebytova", .Caption = nullptr, .Unit = "m2", .X = 255,
     .Width = 70, .Place = TRowPlace::Beside},
    {.Kind = TRowKind::None, .Name = nullptr, .Item = nullptr, .Caption = "Poznámka"_cz},
};

QRect Geometry(const QWidget *w) { return w->geometry(); }

// The panels among the children (the control classes have no meta-object of their own, so
// findChildren cannot tell them).
int PanelCount(const QWidget &parent, Qt::FindChildOptions options)
{
    int count = 0;
    for (QWidget *w : parent.findChildren<QWidget *>(options))
        count += dynamic_cast<TQXPanel *>(w) != nullptr;
    return count;
}

}  // namespace

// where each cell of kCard lands within its row
struct TCellCase {
    std::size_t Cell;
    // RowTop is measured on the parent, while the y of Control counts from the row's own top.
    int RowTop, RowHeight;
    QRect Control;  // empty: no control
    int CaptionX;   // -1: no caption
    int UnitX;      // -1: no unit
};
// Row tops add up from the grid's Top of 6: the heading is 20 high, so the next row starts at 26,
// then 26 + 24 = 50, 50 + 24 = 74 and 74 + 28 = 102. Cells 2 and 5 repeat the top and height of
// the cell they stand beside. A unit starts 6 past its control's right edge: 180 + 120 + 6 = 306
// for cell 1.
const TCellCase kCardCases[] = {
    {0, 6, 20, {}, 8, -1},
    {1, 26, 24, {180, 0, 120, 20}, 8, 306},
    {2, 26, 24, {360, 0, 100, 20}, 260, 466},
    {3, 50, 24, {180, 0, 300, 20}, 8, -1},
    {4, 74, 28, {180, 0, 70, 20}, 8, -1},
    {5, 74, 28, {255, 0, 70, 20}, -1, 331},
    {6, 102, 24, {}, 8, -1},
};

// Checks the cells against kCardCases, on their row panels or straight on the parent.
void ExpectCardCells(const std::vector<TBuiltRow> &built, const QWidget *parent, bool rowPanels)
{
    // The cells are indexed below, so a wrong count has to stop here. ASSERT leaves only this
    // function, and the calling test goes on with its own checks.
    ASSERT_EQ(built.size(), std::size(kCard));
    for (const TCellCase &c : kCardCases) {
        SCOPED_TRACE(c.Cell);
        const TBuiltRow &b = built[c.Cell];
        const QWidget *on = parent;
        // Child positions are relative to the widget they sit on. On a row panel the offset is 0,
        // straight on the parent it is the row's top: the Street control is expected at y 0 in the
        // first case and at y 50 in the second.
        int top = c.RowTop;
        if (rowPanels) {
            ASSERT_NE(b.Panel, nullptr);
            EXPECT_EQ(b.Panel->parentWidget(), parent);
            EXPECT_EQ(Geometry(b.Panel), QRect(0, c.RowTop, 500, c.RowHeight));
            on = b.Panel;
            top = 0;
        } else {
            EXPECT_EQ(b.Panel, nullptr);
        }
        if (c.Control.isNull()) {
            EXPECT_EQ(b.Control, nullptr);
        } else {
            ASSERT_NE(b.Control, nullptr);
            EXPECT_EQ(b.Control->parentWidget(), on);
            EXPECT_EQ(Geometry(b.Control), c.Control.translated(0, top));
        }
        if (c.CaptionX < 0) {
            EXPECT_EQ(b.Caption, nullptr);
        } else {
            ASSERT_NE(b.Caption, nullptr);
            EXPECT_EQ(b.Caption->parentWidget(), on);
            EXPECT_EQ(b.Caption->x(), c.CaptionX);
        }
        if (c.UnitX < 0) {
            EXPECT_EQ(b.Unit, nullptr);
        } else {
            ASSERT_NE(b.Unit, nullptr);
            // The unit stands 2 below the row's top, level with CaptionY of kGrid: cell 1 expects
            // (306, 2) on its panel and (306, 28) on the parent.
            EXPECT_EQ(b.Unit->pos(), QPoint(c.UnitX, top + 2));
        }
    }
}

TEST(FrameKitTest, CellsLandWhereDeclared)
{
    QWidget parent;
    // The height of 10 is too small for the rows on purpose, so the check below shows the growth:
    // the last row starts at 102 and is 24 high, which gives 126.
    parent.resize(500, 10);
    ExpectCardCells(BuildRows(&parent, kCard, kGrid), &parent, true);
    // the parent grew to hold the last row
    EXPECT_EQ(parent.height(), 126);
}

TEST(FrameKitTest, WithoutRowPanelsCellsLandOnTheParentAtTheirRowsTop)
{
    QWidget parent;
    parent.resize(500, 10);
    TRowGrid grid = kGrid;
    grid.RowPanels = false;
    ExpectCardCells(BuildRows(&parent, kCard, grid), &parent, false);
    // The search is recursive, so a panel at any depth would be counted, not just one directly on
    // the parent.
    EXPECT_EQ(PanelCount(parent, Qt::FindChildrenRecursively), 0);
    EXPECT_EQ(parent.height(), 126);
}

TEST(FrameKitTest, TwoCellsOnOneRowShareItsPanel)
{
    QWidget parent;
    // The built entries are plain pointers to widgets that sit under parent, so they are good only
    // as long as parent lives.
    const std::vector<TBuiltRow> built = BuildRows(&parent, kCard, kGrid);
    EXPECT_EQ(built[1].Panel, built[2].Panel);
    EXPECT_EQ(built[4].Panel, built[5].Panel);
    EXPECT_NE(built[2].Panel, built[3].Panel);
    // one panel per row, named for the row's first cell: hiding it hides both cells
    EXPECT_EQ(PanelCount(parent, Qt::FindDirectChildrenOnly), 5);
    EXPECT_EQ(built[1].Panel->objectName(), QStringLiteral("PriceRow"));
    // The object name decides this match, as the control classes have no meta-object of their own
    // to tell them apart.
    EXPECT_EQ(parent.findChild<TQXDoubleEdit *>(QStringLiteral("Usual")), built[2].Control);
    EXPECT_EQ(static_cast<TQXDoubleEdit *>(built[1].Control)->DecimalPlaces, 0);
    EXPECT_EQ(built[2].Caption->text(), ToQString("Obvyklá cena:"_cz));
}

TEST(FrameKitTest, HeadingIsBoldAndPlainCaptionIsNot)
{
    QWidget parent;
    const std::vector<TBuiltRow> built = BuildRows(&parent, kCard, kGrid);
    ASSERT_NE(built[0].Caption, nullptr);
    EXPECT_TRUE(built[0].Caption->font().bold());
    // A heading uses HeadingY, 0 in this grid, where a plain caption uses CaptionY, 2; the two
    // differ so that a mix-up would show.
    EXPECT_EQ(built[0].Caption->y(), kGrid.HeadingY);
    EXPECT_EQ(built[0].Caption->text(), ToQString("Výměry"_cz));
    // Cell 6 has kind None: it has a caption but no control, and must still not be taken for a
    // heading.
    ASSERT_NE(built[6].Caption, nullptr);
    EXPECT_FALSE(built[6].Caption->font().bold());
    EXPECT_EQ(built[6].Caption->y(), kGrid.CaptionY);
    EXPECT_FALSE(built[1].Caption->font().bold());
}

TEST(FrameKitTest, CellBesideNothingStartsARow)
{
    QWidget parent;
    // No grid is passed and the cell sets neither X nor Width, so the numbers below are the
    // defaults: a 640 wide row at the top, with the control at 260 and 110 wide. Beside has no
    // earlier row to join here.
    const std::vector<TBuiltRow> built =
        BuildRows(&parent, {{.Kind = TRowKind::String, .Name = "Only", .Item = "Nazev", .Caption = "Název:"_cz,
                             .Place = TRowPlace::Beside}});
    ASSERT_EQ(built.size(), 1u);
    ASSERT_NE(built[0].Panel, nullptr);
    EXPECT_EQ(Geometry(built[0].Panel), QRect(0, 0, 640, ROW_HEIGHT));
    // the frames' grid: control 2 and caption 5 below the row's top
    EXPECT_EQ(Geometry(built[0].Control), QRect(260, 2, 110, 20));
    EXPECT_EQ(built[0].Caption->pos(), QPoint(8, 5));
}

TEST(FrameKitTest, GroupFramesItsRowsUnderItsCaption)
{
    QWidget parent;
    std::vector<TBuiltRow> built;
    const TRowDef rows[] = {
        {TRowKind::Selection, "Kind", "Druh", "Druh:", nullptr, 0, 100, 200},
        {TRowKind::String, "Note", "Pozn", "Pozn.:", nullptr, 0, 100, 200},
    };
    // Top is 18 so that the first row starts below the group's caption. The built cells come back
    // through the last argument, since the return value is the group itself.
    QGroupBox *group = RowGroup(&parent, "Group", "Stavba", rows, TRowGrid{.Width = 320, .Top = 18}, &built);
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(group->objectName(), QStringLiteral("Group"));
    EXPECT_EQ(group->title(), QStringLiteral("Stavba"));
    EXPECT_EQ(built[0].Panel->parentWidget(), group);
    EXPECT_EQ(built[0].Panel->y(), 18);
    EXPECT_EQ(built[1].Panel->y(), 18 + ROW_HEIGHT);
    // the frame ends below the last row, and the rows let it show through
    EXPECT_EQ(group->size(), QSize(320, 18 + 2 * ROW_HEIGHT + 9));
    EXPECT_TRUE(built[0].Panel->Transparent());
    // The declared kind picks the control's class, which the cast checks.
    EXPECT_NE(dynamic_cast<TQXSelection *>(built[0].Control), nullptr);
}
