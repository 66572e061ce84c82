// Measurements and value rules of the format dialogs.
#include "QXFormatUnits.h"

#include <gtest/gtest.h>

namespace {

// Checks the arithmetic between the format dialogs and a document: centimetres against twips,
// margins, tables, line spacing, indents, tab stops, borders and lists. Several tests go both
// ways, from stored properties to what a dialog shows and back, so that rounding does not change a
// value the user left alone. Borders and lists are written through a mask of changed parts, and
// what lies outside it must keep its stored value. The tests share no state.
TEST(FormatUnitsTest, CentimetresAndTwips)
{
    // A centimetre is 1440 / 2.54 = 566.93 twips and the result is rounded: 0.5 cm is 283.46 and
    // gives 283, 21 cm is 11905.51 and gives 11906.
    struct TCase {
        double Cm;
        int32_t Twips;
    } cases[] = {{1, 567}, {0.5, 283}, {2.54, 1440}, {21, 11906}, {29.7, 16838}, {-1, -567}, {0, 0}};
    for (const TCase &c : cases)
        EXPECT_EQ(CmToTwips(c.Cm), c.Twips) << c.Cm;
    // The way back rounds to hundredths, which hides the loss from whole twips: 283 twips are
    // 0.4992 cm and show as 0.5.
    struct TShown {
        double Twips;
        double Cm;
    } shown[] = {{567, 1.0}, {1440, 2.54}, {283, 0.5}, {11906, 21.0}, {16838, 29.7}, {566.9, 1.0}, {5, 0.01}};
    for (const TShown &s : shown)
        EXPECT_NEAR(TwipsToShownCm(s.Twips), s.Cm, 1e-9) << s.Twips;
}

TEST(FormatUnitsTest, MarginsKeepHalfACentimetreBetweenThem)
{
    // At least 283 twips must stay between the margins. In the first row 2835 - 283 = 2552 is left
    // for margins asking for 3402. Scaled down, the right one is 850.67 and is cut to 850, and
    // with 1702 on the left they fill exactly 2552.
    struct TCase {
        int32_t Width, Left, Right;
        int32_t NewLeft, NewRight;
        const char *What;
    } cases[] = {
        {2835, 2268, 1134, 1702, 850, "5 cm page, 4 + 2 cm margins: shortened in proportion"},
        {11906, 1440, 1440, 1440, 1440, "room enough: unchanged"},
        {11906, 11623, 0, 11623, 0, "exactly the gap left"},
    };
    for (const TCase &c : cases) {
        TWPPageSetup page;
        page.Width = c.Width;
        page.MarginLeft = c.Left;
        page.MarginRight = c.Right;
        CheckMargins(page);
        EXPECT_EQ(page.MarginLeft, c.NewLeft) << c.What;
        EXPECT_EQ(page.MarginRight, c.NewRight) << c.What;
    }
    // The first argument stands and the opposite margin gives way: 623 is left here, while 12000
    // would leave -377.
    EXPECT_EQ(FitOppositeMargin(11000, 1440, 11906), 11906 - 283 - 11000);
    EXPECT_EQ(FitOppositeMargin(1440, 1440, 11906), 1440);
    EXPECT_EQ(FitOppositeMargin(12000, 1440, 11906), 0) << "never negative";
}

TEST(FormatUnitsTest, TableWidthAndAlignment)
{
    // Align 0 is left, 1 centred, 2 right, and the width the table does not use becomes indents.
    // At 50 percent of 9638 that is 4819, put on one side or, when centred, halved and cut to
    // 2409.
    struct TCase {
        int32_t Align;
        double Percent;
        int32_t Left, Right;
    } cases[] = {{1, 50, 2409, 2409}, {0, 50, 0, 4819}, {2, 50, 4819, 0}, {0, 100, 0, 0}, {1, 0.1, 4814, 4814}};
    for (const TCase &c : cases) {
        const TTableIndents i = TableIndents(c.Align, c.Percent, 9638);
        EXPECT_EQ(i.Left, c.Left) << c.Align << " " << c.Percent;
        EXPECT_EQ(i.Right, c.Right) << c.Align << " " << c.Percent;
    }
    EXPECT_DOUBLE_EQ(TableWidthPercent(0, 0, 9638), 100);
    // The cut halves leave 4820 of 9638 twips, or 50.01 percent, so the result has to be rounded
    // for a table set to 50 to show 50 again.
    EXPECT_NEAR(TableWidthPercent(2409, 2409, 9638), 50, 1e-9);
    // Equal indents mean centred unless both are 0; the uneven 300 and 200 fall back to left.
    struct TAlign {
        int32_t Left, Right, Align;
    } aligns[] = {{0, 0, 0}, {0, 500, 0}, {300, 300, 1}, {500, 0, 2}, {300, 200, 0}};
    for (const TAlign &a : aligns)
        EXPECT_EQ(TableAlignOf(a.Left, a.Right), a.Align) << a.Left << " " << a.Right;
}

TEST(FormatUnitsTest, InsertedTablesStayWithinLimits)
{
    struct TCase {
        int32_t Columns, Rows;
        int32_t Cells;
    } cases[] = {{5, 2, 10}, {1, 1, 1}, {0, 0, 1}, {65535, 1, MaxTableColumns}, {1, 65535, MaxTableRows}};
    for (const TCase &c : cases) {
        TWPDocument doc;
        const int32_t first = InsertTable(doc, 0, c.Columns, c.Rows, 9638);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(doc.CountParagraphs(), 1 + c.Cells) << c.Columns << " x " << c.Rows;
        EXPECT_TRUE(doc.Par(first)->HasCell);
        EXPECT_EQ(doc.Tables.size(), 1u);
    }
    // Cells are stored row by row, one paragraph each: 1 and 2 form the first row, so 2 ends at
    // the full width and 3 opens row 1, counted from 0.
    TWPDocument doc;
    InsertTable(doc, 0, 2, 2, 9638);
    EXPECT_EQ(doc.Par(2)->Cell.CellX, 9638);
    EXPECT_EQ(doc.Par(3)->Cell.Row, 1);
}

TEST(FormatUnitsTest, LineSpacingShownAndStored)
{
    // As a multiple, 240 is one line, so 300 is 1.25 lines. Otherwise a negative value is an exact
    // height in twips, a positive one a minimum, and 0 means single.
    struct TCase {
        int32_t Spacing;
        bool Multiple;
        TLineSpacingChoice Choice;
        double Height;
    } cases[] = {
        {240, true, lsSingle, 0},  {360, true, lsOneHalf, 0},     {480, true, lsDouble, 0}, {300, true, lsMultiple, 1.25},
        {-283, false, lsExact, 0.5}, {567, false, lsAtLeast, 1.0}, {0, false, lsSingle, 0},
    };
    for (const TCase &c : cases) {
        const TLineSpacingShown s = LineSpacingOf(c.Spacing, c.Multiple);
        EXPECT_EQ(s.Choice, c.Choice) << c.Spacing;
        EXPECT_NEAR(s.Height, c.Height, 1e-9) << c.Spacing;
    }
    // Height is a line count for lsMultiple and centimetres for lsAtLeast and lsExact; the 7 given
    // with lsOneHalf is ignored. As a multiple 999 would be 239760, so the results are held within
    // a signed 16-bit field.
    struct TStore {
        TLineSpacingChoice Choice;
        double Height;
        int32_t Spacing;
        bool Multiple;
    } stores[] = {{lsSingle, 0, 240, true},        {lsOneHalf, 7, 360, true},      {lsDouble, 0, 480, true},
                  {lsMultiple, 1.25, 300, true},   {lsAtLeast, 1, 567, false},     {lsExact, 0.5, -283, false},
                  {lsExact, 999, -32763, false},   {lsMultiple, 999, 32764, true}};
    for (const TStore &s : stores) {
        int32_t spacing = 0;
        bool multiple = false;
        LineSpacingFor(s.Choice, s.Height, spacing, multiple);
        EXPECT_EQ(spacing, s.Spacing) << s.Choice << " " << s.Height;
        EXPECT_EQ(multiple, s.Multiple) << s.Choice;
    }
}

TEST(FormatUnitsTest, HangingIndentShownAndStoredBack)
{
    TWPParProps p;
    p.IndentLeft = CmToTwips(2);
    p.IndentFirst = -CmToTwips(1);
    // The dialog shows where the first line begins, 1134 - 567 = 567 twips or 1 cm, with special
    // kind 2 for a hanging indent and its amount as a positive number.
    const TIndentShown s = IndentOf(p);
    EXPECT_NEAR(s.Left, 1.0, 1e-9);
    EXPECT_EQ(s.Special, 2);
    EXPECT_NEAR(s.Amount, 1.0, 1e-9);
    int32_t left = 0, first = 0;
    // Storing adds the hanging amount back, 567 + 567 = 1134. Without that sum the body text would
    // move left whenever the dialog is confirmed.
    IndentFor(s.Left, s.Special, s.Amount, left, first);
    EXPECT_EQ(left, 1134);
    EXPECT_EQ(first, -567);
    IndentFor(100, 0, 0, left, first);
    EXPECT_EQ(left, MaxParTwips) << "held within the 16-bit field";
}

TEST(FormatUnitsTest, TouchedParagraphsOfASelection)
{
    // Paragraph ends take a position too: abc is 0 to 2 with its end at 3, def starts at 4 and ghi
    // at 8. A start of 2 with length 7 therefore reaches the g at 8.
    TWPDocument doc;
    doc.InsertText(0, "abc", TWPCharAttr());
    doc.InsertParagraphBreak(3);
    doc.InsertText(4, "def", TWPCharAttr());
    doc.InsertParagraphBreak(7);
    doc.InsertText(8, "ghi", TWPCharAttr());
    struct TCase {
        int32_t Start, Length;
        std::vector<int32_t> Pars;
        const char *What;
    } cases[] = {
        {5, 0, {1}, "no selection: the active paragraph"},
        {0, 3, {0}, "up to the last character, without the end"},
        {0, 4, {0}, "the paragraph end selects nothing of the next"},
        {0, 5, {0, 1}, "one character of the next"},
        {2, 7, {0, 1, 2}, "across three"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(TouchedParagraphs(doc, c.Start, c.Length), c.Pars) << c.What;
}

}  // namespace

namespace {

TEST(FormatUnitsTest, TabStopsAddedDeletedAndRevived)
{
    TWPParProps p;
    p.Tabs = {{1134, TWPTabKind::Left, TWPTabFill::None}, {2835, TWPTabKind::Decimal, TWPTabFill::Dots}};
    TQXTabEntries e;
    e.Read(p);
    ASSERT_EQ(e.Entries.size(), 2u);
    EXPECT_DOUBLE_EQ(e.Entries[1].Position, 5.0);
    EXPECT_EQ(e.Entries[1].Kind, 3);

    EXPECT_EQ(e.TakeStop(3, 0), 2) << "a new stop";
    EXPECT_EQ(e.TakeStop(3, 0), -1) << "the same position and kind twice gives one entry";
    EXPECT_EQ(e.TakeStop(3, 2), 3) << "the same position with another kind is another stop";
    EXPECT_EQ(e.TakeStop(0, 0), -1) << "a position of 0 adds nothing";
    EXPECT_EQ(e.TakeStop(-1, 0), -1);
    // A deleted stop that was read from the paragraph keeps its entry, so adding 2 cm again finds
    // index 0 instead of appending a duplicate.
    e.Delete(0);
    EXPECT_EQ(e.TakeStop(2, 0), 0) << "a stop read from the text, deleted and added again is revived";
    EXPECT_EQ(e.Entries[0].State, 0);
    // Deleting entry 1 does not shift the others, so index 3 still means the stop at 3 cm with
    // kind 2. The stops at 2 cm and 3 cm, both left, remain to be written.
    e.Delete(1);
    e.Delete(3);
    TWPParProps out = p;
    e.Apply(out);
    ASSERT_EQ(out.Tabs.size(), 2u);
    EXPECT_EQ(out.Tabs[0].Pos, 1134) << "the revived stop is unchanged";
    EXPECT_EQ(out.Tabs[1].Pos, CmToTwips(3));
    EXPECT_EQ(out.Tabs[1].Kind, TWPTabKind::Left);
}

}  // namespace

namespace {

TEST(FormatUnitsTest, BordersShownAndWrittenOnlyWhereChanged)
{
    TWPDocument doc;
    doc.InsertText(0, "a", TWPCharAttr());
    doc.InsertParagraphBreak(1);
    const uint8_t blue = doc.ColorNr(0x0000FF);
    doc.Par(0)->Props.Border = {brdLeft | brdTop | brdRight | brdBottom, blue, 40, brsDotted, 4};
    const TBorderShown shown = BorderOf(doc, {0, 1});
    EXPECT_TRUE(shown.Top && shown.Bottom && shown.Left && shown.Right) << "the box of the bordered one";
    EXPECT_FALSE(shown.Between);
    EXPECT_TRUE(shown.Dotted);
    EXPECT_EQ(shown.Thickness, 2) << "40 twips are 2 points";
    EXPECT_EQ(shown.Spacing, 4);
    EXPECT_EQ(shown.BorderRgb, 0x0000FFu);

    // Paragraph 1 has no border, yet shown holds the box of paragraph 0. With a mask of 0 that box
    // must not spread to paragraph 1.
    const TWPDocument before = doc;
    for (int32_t i : {0, 1})
        ApplyBorder(doc, *doc.Par(i), shown, 0);
    EXPECT_TRUE(doc == before) << "OK without changes alters neither";

    TBorderShown off = shown;
    off.Top = off.Bottom = off.Left = off.Right = false;
    ApplyBorder(doc, *doc.Par(0), off, bcTop | bcBottom | bcLeft | bcRight | bcThickness);
    EXPECT_EQ(doc.Par(0)->Props.Border.Sides, 0) << "all sides removed: no border";
    EXPECT_EQ(doc.Par(0)->Props.Border.Width, 40) << "and nothing else of it is touched";

    TBorderShown thick = shown;
    // 240 twips are 12 points, the largest whole number of points that fits a byte. All four sides
    // are set in thick, but only the top is in the mask, so only the top is stored.
    thick.Thickness = 1000;
    thick.Spacing = 1000;
    ApplyBorder(doc, *doc.Par(1), thick, bcTop | bcThickness | bcSpacing | bcShadingPercent);
    EXPECT_EQ(doc.Par(1)->Props.Border.Sides, brdTop);
    EXPECT_EQ(doc.Par(1)->Props.Border.Width, 240) << "the thickness fits its byte";
    EXPECT_EQ(doc.Par(1)->Props.Border.Spacing, 255);
}

TEST(FormatUnitsTest, ClicksInTheBorderPreview)
{
    struct TCase {
        int32_t X, Y;
        uint8_t Side;
    } cases[] = {{60, 8, brdTop},   {60, 60, 0},         {60, 20, brdTop},  {60, 104, brdBottom}, {60, 120, brdBottom},
                 {8, 60, brdLeft},  {20, 60, brdLeft},   {104, 60, brdRight}, {120, 60, brdRight}, {20, 20, 0},
                 {17, 0, brdTop},   {108, 16, brdTop},   {130, 60, 0}};
    for (const TCase &c : cases)
        EXPECT_EQ(BorderSideAt(c.X, c.Y), c.Side) << c.X << "," << c.Y;
}

}  // namespace

namespace {

TWPParProps Indented(int32_t left, int32_t first)
{
    TWPParProps p;
    p.IndentLeft = left;
    p.IndentFirst = first;
    return p;
}

} // namespace

// A list taken, changed and dropped: the first line stays where it was, only what changed
// is written.
TEST(FormatUnitsTest, ListsTakenChangedAndDropped)
{
    struct Case {
        const char *What;
        TWPParProps Before;
        TListShown Shown;
        uint32_t Changed;
        TWPListKind Kind;
        const char *After; // text after the number
        int32_t Start, Left, First;
    };
    TListShown bullet;
    bullet.Kind = TWPListKind::Bullet;
    bullet.Bullet = 1;
    TListShown letters;
    letters.Kind = TWPListKind::LowerLetter;
    letters.Format = 2;
    letters.Start = 4;
    letters.Indent = 1;
    TWPParProps numbered = Indented(927, -360);
    numbered.List.Kind = TWPListKind::Decimal;
    numbered.List.After = ".";
    numbered.List.Start = 3;
    TListShown none;
    // The number goes where the first line began, left plus first, and the text hangs behind it by
    // the indent: 0 + 283 with 1 cm gives 283 + 567 and -567. The numbered paragraph begins at 927
    // - 360 = 567, which is also its left indent once the list is dropped.
    const Case cases[] = {
        {"a plain paragraph gets a bullet hanging by the default indent", Indented(567, 0), bullet, lcKind,
         TWPListKind::Bullet, "", 1, 567 + 357, -357},
        {"a first-line indent is where the number goes", Indented(0, 283), letters, lcKind, TWPListKind::LowerLetter, ")",
         4, 283 + 567, -567},
        {"only the start changed", numbered, letters, lcStart, TWPListKind::Decimal, ".", 4, 927, -360},
        {"only the indent changed", numbered, letters, lcIndent, TWPListKind::Decimal, ".", 3, 567 + 567, -567},
        {"the format changed keeps start and indents", numbered, letters, lcKind, TWPListKind::LowerLetter, ")", 3, 927, -360},
        {"none: the text goes back to the first line", numbered, none, lcKind, TWPListKind::None, "", 1, 567, 0},
        {"nothing changed", numbered, none, 0, TWPListKind::Decimal, ".", 3, 927, -360},
        {"none on a plain paragraph keeps its indents", Indented(100, 200), none, lcKind, TWPListKind::None, "", 1, 100, 200},
    };
    for (const Case &c : cases) {
        TWPParProps p = c.Before;
        ApplyList(p, c.Shown, c.Changed);
        EXPECT_EQ(p.List.Kind, c.Kind) << c.What;
        EXPECT_EQ(p.List.After, c.After) << c.What;
        EXPECT_EQ(p.List.Start, c.Start) << c.What;
        EXPECT_EQ(p.IndentLeft, c.Left) << c.What;
        EXPECT_EQ(p.IndentFirst, c.First) << c.What;
    }
    TWPParProps p = Indented(0, 0);
    ApplyList(p, bullet, lcKind);
    EXPECT_EQ(p.List.Bullet, '\x96');
    // shown back as the window offers it
    const TListShown back = ListOf(numbered);
    EXPECT_EQ(back.Kind, TWPListKind::Decimal);
    EXPECT_EQ(back.Format, 0);
    EXPECT_EQ(back.Start, 3);
    // 360 twips are 0.635 cm, shown as 0.64.
    EXPECT_NEAR(back.Indent, 0.64, 1e-9);
    numbered.List.After = "]"; // a format not offered
    EXPECT_EQ(ListOf(numbered).Format, 0);
    EXPECT_EQ(ListOf(Indented(0, 0)).Kind, TWPListKind::None);
}
