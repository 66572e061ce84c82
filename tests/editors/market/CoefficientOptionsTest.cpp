// The coefficient groups B to H: what each choice stores, what a valuation copies as its
// description, and the own values' ranges.
#include "CoefficientOptions.h"
#include "Cp1250.h"
#include "QXString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compares the coefficient tables with literal expectations, one group at a time. An option is
// found by its group number and the index it stores, not by its position in the group, and the
// description a valuation copies is looked up by the same pair. Texts from the tables go through
// Utf8 first, because they are held in Windows-1250 and the literals here are UTF-8.
std::string Utf8(const std::string &cp1250)
{
    return QXToUtf8(TQXString(cp1250.c_str()));
}

TEST(CoefficientOptionsTest, ChoicesStoreTheirIndexesAndCopyTheirTexts)
{
    // The two factors are compared as text, so "1.0" and "1.00" are different results: option 1 of
    // group 3 must have "1.0" as its comparable factor.
    struct Case {
        size_t group;
        uint8_t index;
        const char *description, *general, *comparable;
    };
    const Case cases[] = {
        {0, 5, "do 2 km", "1.05", "1.00"},
        {0, 1, "2-3 km", "1.03", "0.97"},
        {0, 4, "5 km a více", "0.90", "0.85"},
        {1, 2, "značně nepravidelný", "0.92", "0.90"},
        {3, 1, "bez pevných překážek, balvanitost odpovídající BPEJ", "1.05", "1.0"},
        {4, 2, "není", "1.05", "1.00"},
        {4, 1, "6 sloupů nebo více než jeden stožár VVN na 1 ha", "0.80", "0.75"},
        {5, 4, "není", "1.00", "1.00"},
        {5, 3, "I. zóna CHKO a NP", "0.70", "0.70"},
        {6, 1, "není potřeba", "1.00", "1.00"},
    };
    for (const Case &c : cases) {
        const TCoefficientOption *option = FindCoefficientOption(c.group, c.index);
        // An assertion rather than an expectation, because the option is dereferenced just below.
        ASSERT_NE(option, nullptr) << c.description;
        EXPECT_EQ(Utf8(CoefficientDescription(c.group, c.index)), c.description);
        EXPECT_STREQ(option->General, c.general) << c.description;
        EXPECT_STREQ(option->Comparable, c.comparable) << c.description;
    }
    // the first option of B is shown first although it stores 5
    EXPECT_EQ(CoefficientGroup(0).Options[0].Index, 5);
    // Pairs without an option: index 0 in the first group, the marker for an own value, an index
    // that group 6 does not have, and group 7, one past H. The lookup must answer null and the
    // description must be empty, so neither may index the table unchecked.
    for (auto [group, index] : {std::pair<size_t, uint8_t>{0, 0}, {1, kOwnCoefficient}, {6, 2}, {7, 1}}) {
        EXPECT_EQ(FindCoefficientOption(group, index), nullptr) << group << " " << int(index);
        EXPECT_TRUE(CoefficientDescription(group, index).empty());
    }
}

TEST(CoefficientOptionsTest, OwnValuesHaveTheGroupsRanges)
{
    // Groups are numbered from 0 while letters start at B, so group 3 is E. Each group has one
    // range for the general factor and another for the comparable one.
    struct Case {
        size_t group;
        char letter;
        double generalMin, generalMax, comparableMin, comparableMax;
    };
    const Case cases[] = {
        {0, 'B', 0.90, 1.05, 0.85, 1.00}, {1, 'C', 0.92, 1.02, 0.90, 1.00}, {2, 'D', 0.95, 1.05, 0.95, 1.05},
        {3, 'E', 0.90, 1.05, 0.85, 1.00}, {4, 'F', 0.80, 1.05, 0.75, 1.00}, {5, 'G', 0.70, 1.00, 0.70, 1.00},
        {6, 'H', 0, 1, 0, 1},
    };
    for (const Case &c : cases) {
        const TCoefficientGroup &g = CoefficientGroup(c.group);
        EXPECT_EQ(g.Letter, c.letter);
        EXPECT_DOUBLE_EQ(g.GeneralMin, c.generalMin) << c.letter;
        EXPECT_DOUBLE_EQ(g.GeneralMax, c.generalMax) << c.letter;
        EXPECT_DOUBLE_EQ(g.ComparableMin, c.comparableMin) << c.letter;
        EXPECT_DOUBLE_EQ(g.ComparableMax, c.comparableMax) << c.letter;
        // The letter, a space, a hyphen and a space are one byte each in UTF-8, so cutting four
        // bytes cannot split an accented character.
        EXPECT_EQ(Utf8(g.GeneralCaption).substr(0, 4), std::string(1, c.letter) + " - ");
    }
    // The caption names the upper bound first, the reverse of the ComparableMin and ComparableMax
    // order.
    EXPECT_EQ(Utf8(CoefficientGroup(0).ComparableCaption), "B - Vzdálenost od obce nebo města (1.00 - 0.85)");
}

}  // namespace
