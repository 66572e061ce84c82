// The divided formula of the multi-line edit without a display: wrapping after operators,
// the repeated operator at the start of the next line, what typing and deleting do to the
// repeats, positions as line and column, and the height rule. A character is one unit wide.
#include "QXMultiLineText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using TLines = std::vector<std::u16string>;

int32_t Units(std::u16string_view text)
{
    return static_cast<int32_t>(text.size());
}

TEST(QXMultiLineTextTest, FormulasWrapBehindOperators)
{
    struct TCase {
        const char16_t *Text;
        int32_t Width;
        TLines Lines;
    } cases[] = {
        {u"1000+2000+3000", 20, {u"1000+2000+3000"}},
        {u"1000+2000+3000", 9, {u"1000+", u"2000+3000"}},
        {u"1000+2000+3000", 5, {u"1000+", u"2000+", u"3000"}},
        {u"12345678", 3, {u"123", u"456", u"78"}},           // no operator: cut where it stops fitting
        {u"2*-3", 3, {u"2*", u"-3"}},                          // the minus after "*" is a sign
        {u"-1000-2", 4, {u"-100", u"0-2"}},                    // a leading sign is no break
        {u"1000 + 2000", 6, {u"1000 + ", u"2000"}},            // blanks at the break stay on the line
        {u"", 5, {}},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(WrapFormulaLines(c.Text, c.Width, Units), c.Lines) << std::u16string(c.Text).size() << " / " << c.Width;

    EXPECT_EQ(DivideWordStart(u"1000+2000", 9), 5);
    EXPECT_EQ(DivideWordStart(u"1000+2000", 4), 4) << "no operator before the position";
    EXPECT_EQ(DivideWordStart(u"2 * -3", 6), 3) << "blanks between two operators do not part them";
}

TEST(QXMultiLineTextTest, TheOperatorEndingALineIsRepeatedButNeverContent)
{
    TQXDividedText text;
    text.SetText(u"1000+2000+3000");
    int32_t start = 14, end = 14;
    text.Layout(6, Units, start, end);
    EXPECT_EQ(text.Lines(), (TLines{u"1000+", u"+2000+", u"+3000"}));
    EXPECT_EQ(text.Content(), u"1000+2000+3000");
    EXPECT_EQ(text.Flags(), (std::vector<uint8_t>{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(start, 16) << "the caret stays behind the last character";
    EXPECT_EQ(end, 16);

    // a painted cell shows the same lines, joined as stored line breaks
    EXPECT_EQ(DividedFormula(u"1000+2000+3000", 6, Units), u"1000+\r\n+2000+\r\n+3000");
    EXPECT_EQ(DividedFormula(u"12*10", 6, Units), u"12*10");

    // a wider edit: the repeats no longer start a line and go
    start = end = 0;
    text.Layout(30, Units, start, end);
    EXPECT_EQ(text.Lines(), (TLines{u"1000+2000+3000"}));
    EXPECT_EQ(text.Text(), u"1000+2000+3000");
}

TEST(QXMultiLineTextTest, EditsKeepTheRepeatsInStep)
{
    struct TCase {
        const char *What;
        int32_t Pos, Removed;
        const char16_t *Inserted;
        const char16_t *Content;
        TLines Lines;
    } cases[] = {
        // the state before each: "1000+" "+2000+" "+3000" with the repeats at 5 and 11
        {"typing over a repeated operator replaces it", 5, 0, u"9", u"1000+92000+3000", {u"1000+", u"+92000", u"+3000"}},
        {"typing behind it keeps it", 6, 0, u"9", u"1000+92000+3000", {u"1000+", u"+92000", u"+3000"}},
        {"deleting the typed operator drops its repeat", 4, 1, u"", u"10002000+3000", {u"100020", u"00+", u"+3000"}},
        {"a new operator is repeated on the next line", 16, 0, u"-1", u"1000+2000+3000-1", {u"1000+", u"+2000+", u"+3000-", u"-1"}},
    };
    for (const TCase &c : cases) {
        TQXDividedText text;
        text.SetText(u"1000+2000+3000");
        int32_t start = 0, end = 0;
        text.Layout(6, Units, start, end);
        start = end = text.Replace(c.Pos, c.Removed, c.Inserted);
        text.Layout(6, Units, start, end);
        EXPECT_EQ(text.Content(), c.Content) << c.What;
        EXPECT_EQ(text.Lines(), c.Lines) << c.What;
        for (std::size_t i = 0, at = 0; i < text.Lines().size(); at += text.Lines()[i++].size())
            for (std::size_t j = 1; j < text.Lines()[i].size(); ++j)
                EXPECT_EQ(text.Flags()[at + j], 0) << c.What << ": a repeat only starts a line";
    }

    TQXDividedText text;
    text.SetText(u"1000+2000+3000");
    int32_t start = 0, end = 0;
    text.Layout(6, Units, start, end);
    text.DropAutomatic();
    EXPECT_EQ(text.Text(), u"1000+2000+3000") << "switching the division off";
    EXPECT_EQ(text.Flags(), std::vector<uint8_t>(14, 0));
}

TEST(QXMultiLineTextTest, PositionsMapToLinesAndColumns)
{
    const TLines lines{u"1000+", u"+2000+", u"+3000"};
    struct TCase {
        int32_t Pos, Line, Column;
    } cases[] = {{0, 0, 1}, {4, 0, 5}, {5, 1, 1}, {10, 1, 6}, {15, 2, 5}, {16, -1, -1}, {-1, -1, -1}};
    for (const TCase &c : cases) {
        int32_t line = 7, column = 7;
        EXPECT_EQ(PosToIndexes(lines, c.Pos, line, column), c.Line >= 0) << c.Pos;
        EXPECT_EQ(line, c.Line) << c.Pos;
        EXPECT_EQ(column, c.Column) << c.Pos;
        if (c.Line >= 0) {
            EXPECT_EQ(IndexesToPos(lines, c.Line, c.Column), c.Pos);
        }
    }
    EXPECT_EQ(IndexesToPos(lines, 0, 6), -1) << "the line is shorter";
    EXPECT_EQ(IndexesToPos(lines, 3, 1), -1) << "no such line";
}

TEST(QXMultiLineTextTest, HeightFollowsTheLines)
{
    EXPECT_EQ(MultiLineHeight(0, 16, 20), 20);
    EXPECT_EQ(MultiLineHeight(1, 16, 20), 21);
    EXPECT_EQ(MultiLineHeight(3, 16, 20), 3 * 16 + 6);
}

} // namespace
