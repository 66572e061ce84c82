/*
 * Checks three ways of spelling numbers as text: Czech words, Roman numerals and letter numbering.
 * Each table case starts from a string that already has content, because InWord replaces it while
 * InRoman and InCharacter append to it. The tables also fix what happens outside the useful range,
 * where the methods yield little or nothing and raise no error.
 */
#include "QXString.h"

#include <gtest/gtest.h>

#include <cmath>

// Amounts are spelled in groups of three digits: 1234567 is one million, 234 thousand and 567,
// joined without spaces. Exactly zero gives a word, but 0.4 gives an empty text.
TEST(QXNumWordsTest, InWordSpellsAmountsInCzech)
{
    struct {
        double Value;
        const char *Expected;
    } const cases[] = {
        {0, "nula"},
        {1, "jedna"},
        {2, "dvě"_cz},
        {3, "tři"_cz},
        {11, "jedenáct"_cz},
        {21, "dvacetjedna"},
        {22, "dvacetdva"},
        {99, "devadesátdevět"_cz},
        {100, "jednosto"},
        {101, "jednostojedna"},
        {200, "dvěstě"_cz},
        {300, "třista"_cz},
        {500, "pětset"_cz},
        {999, "devětsetdevadesátdevět"_cz},
        {1000, "jedentisíc"_cz},
        {1001, "jedentisícjedna"_cz},
        {2000, "dvatisíce"_cz},
        {5000, "pěttisíc"_cz},
        {22000, "dvacetdvatisíc"_cz},  // form 5 for 22
        {1234, "jedentisícdvěstětřicetčtyři"_cz},
        {1000000, "jedenmilion"},
        {1000005, "jedenmilionpět"_cz},  // the empty thousands group adds nothing
        {1234567, "jedenmiliondvěstětřicetčtyřitisícpětsetšedesátsedm"_cz},
        {2500000, "dvamilionypětsettisíc"_cz},
        {5000000, "pětmilionů"_cz},
        {2000000000, "dvěmiliardy"_cz},
        {21000000000.0, "dvacetjednamiliard"},
        {1234000000000.0, "dvěstětřicetčtyřimiliard"_cz},  // digits above milliards dropped
        {12.9, "dvanáct"_cz},                              // fraction dropped
        {0.4, ""},
        {-21, "dvacetjedna"},  // spelled by its magnitude
        {std::nan(""), "nula"},
    };
    for (const auto &c : cases) {
        TQXString s("old content");
        s.InWord(c.Value);
        EXPECT_EQ(s, c.Expected) << c.Value;
    }
}

// Numerals exist for 1 to 3999; outside that nothing is appended and the prefix stays as it was.
TEST(QXNumWordsTest, InRomanAppendsNumerals)
{
    struct {
        int32_t Value;
        const char *Expected;
    } const cases[] = {
        {1, "I"},          {4, "IV"},     {9, "IX"},          {14, "XIV"},     {40, "XL"},
        {1999, "MCMXCIX"}, {2024, "MMXXIV"}, {3888, "MMMDCCCLXXXVIII"}, {3999, "MMMCMXCIX"},
        {0, ""},           {4000, ""},    {-5, ""},
    };
    for (const auto &c : cases) {
        TQXString s("Kapitola ");
        s.InRoman(c.Value);
        EXPECT_EQ(s.ToAnsiString(), std::string("Kapitola ") + c.Expected) << c.Value;
    }
}

// Letters count in base 26 without a zero: 702 is 26*26 + 26, so zz, and 703 is 676 + 26 + 1, so
// aaa.
TEST(QXNumWordsTest, InCharacterAppendsLetterNumbering)
{
    struct {
        double Value;
        const char *Lower;
    } const cases[] = {
        {1, "a"},   {12, "l"},  {20, "t"},   {26, "z"},    {27, "aa"},  {28, "ab"},
        {52, "az"}, {53, "ba"}, {702, "zz"}, {703, "aaa"}, {2.9, "b"},  {0, " "},
        {0.7, " "}, {-3, " "},  // nothing to letter below 1
    };
    for (const auto &c : cases) {
        TQXString lower("x) ");
        lower.InCharacter(c.Value);
        EXPECT_EQ(lower.ToAnsiString(), std::string("x) ") + c.Lower) << c.Value;

        TQXString upper;
        upper.InCharacterC(c.Value);
        TQXString expected(c.Lower);
        expected.ToUpper();
        EXPECT_EQ(upper, expected) << c.Value;
    }
    TQXString largest;
    // 1e12 becomes 2147483647 before lettering, which gives seven letters.
    largest.InCharacter(1e12);  // held to the 32-bit range
    EXPECT_EQ(largest.ToAnsiString(), "fxshrxw");
}

TEST(QXNumWordsTest, InWordOfAnAmountBeyondPrecisionStaysWords)
{
    // Far above the milliards each group's remainder is pure rounding noise; the
    // result must still be words (the sanitizer build also checks the conversions).
    TQXString dropped("old");
    // This is 9900000000 milliards; the last three digits of that count and all lower groups are
    // zero, so no word remains.
    dropped.InWord(9.9e18);  // every digit lies above the milliards
    EXPECT_EQ(dropped, "");
    for (double x : {5.1645e120, 1e300}) {
        TQXString s;
        s.InWord(x);
        // Only a letter differs between its upper and lower case, so a digit, sign or space would
        // fail here.
        for (uint32_t i = 0; i < s.Length(); ++i)
            EXPECT_NE(ToUpper(s[i]), ToLower(s[i])) << x << " at " << i;
    }
}
