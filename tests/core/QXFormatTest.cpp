/*
 * Checks the conversion of numbers and dates to Czech text and back: decimal comma, blanks between
 * thousands, day before month. The formatting functions return the text, empty when the value is
 * not finite. The TryStrTo functions return whether the whole text was valid and hand the value
 * over through reference parameters. Two pieces of shared state matter, the process locale and the
 * program's clock, and the tests that touch them set them for their own duration.
 */
#include "QXClock.h"
#include "QXFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

struct TFloatCase {
    double Value;
    int Decimals;
    bool Thousands;
    const char *Expected;
};

}  // namespace

TEST(QXFormatTest, FormatFloatUsesDecimalCommaBlankThousandsAndRoundsHalfUp)
{
    // Halves round away from zero, on the decimal digits as written: 1.005 gives "1,01" although
    // its stored value is slightly less. Rounding comes before grouping, since 999.995 carries
    // into a fourth digit and must read "1 000,00".
    const TFloatCase cases[] = {
        {0, 2, true, "0,00"},
        {1234.5, 2, true, "1 234,50"},
        {1234.5, 2, false, "1234,50"},
        {-1234567.891, 1, true, "-1 234 567,9"},
        {999.995, 2, true, "1 000,00"},
        {1.005, 2, true, "1,01"},  // rounded as written, not by its binary value just below
        {2.5, 0, true, "3"},
        {-2.5, 0, true, "-3"},
        {0.0004, 2, true, "0,00"},
        {0.006, 2, true, "0,01"},
        {-0.001, 2, true, "0,00"},  // no "-0,00"
        {123, 0, true, "123"},
        {100000, 0, true, "100 000"},
        {1e21, 0, true, "1 000 000 000 000 000 000 000"},
        {0.1, 20, false, "0,100000000000000"},  // decimals held to 15
    };
    for (const TFloatCase &c : cases)
        EXPECT_EQ(FormatFloat(c.Value, c.Decimals, c.Thousands).ToAnsiString(), c.Expected) << c.Value;
    EXPECT_TRUE(FormatFloat(std::numeric_limits<double>::quiet_NaN(), 2).IsEmpty());
    EXPECT_TRUE(FormatFloat(std::numeric_limits<double>::infinity(), 2).IsEmpty());
}

TEST(QXFormatTest, FormatFixedRoundsTheBinaryValue)
{
    // Unlike FormatFloat, this rounds the stored value, does not group, and keeps the minus sign:
    // 2.5 gives "2" here but "3" there. The two are therefore not interchangeable. A negative
    // count of decimals is taken as none.
    struct {
        double Value;
        int Decimals;
        const char *Expected;
    } const cases[] = {
        {2.005, 2, "2,00"},  // held as 2.00499...
        {2.5, 0, "2"},       // exactly half: to even, as C does
        {1500, 2, "1500,00"}, {-0.125, 2, "-0,12"}, {12345.5, 6, "12345,500000"}, {3, -1, "3"},
        {1e20, 1, "100000000000000000000,0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatFixed(c.Value, c.Decimals).ToAnsiString(), c.Expected) << c.Value;
    EXPECT_TRUE(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 2).IsEmpty());
}

TEST(QXFormatTest, FormatIntGroupsThousands)
{
    EXPECT_EQ(FormatInt(0).ToAnsiString(), "0");
    EXPECT_EQ(FormatInt(999).ToAnsiString(), "999");
    EXPECT_EQ(FormatInt(-1000).ToAnsiString(), "-1 000");
    // The lowest 64-bit number has no positive counterpart, so code that negates first and then
    // splits the digits would overflow here.
    EXPECT_EQ(FormatInt(INT64_MIN).ToAnsiString(), "-9 223 372 036 854 775 808");
    EXPECT_EQ(FormatInt(1234567, false).ToAnsiString(), "1234567");
}

TEST(QXFormatTest, ProcessLocaleDoesNotChangeTheTexts)
{
    // Qt switches LC_NUMERIC to the user's locale; the texts must not follow it.
    const char *previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the text that previous points
    // to.
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    const TQXString formatted = FormatFloat(1234.5, 2);
    double parsed = 0;
    const bool ok = TryStrToFloat("2,5", parsed);
    // The locale belongs to the whole process, so it is put back before the results are checked.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(formatted.ToAnsiString(), "1 234,50");
    EXPECT_TRUE(ok);
    EXPECT_EQ(parsed, 2.5);
}

TEST(QXFormatTest, TryStrToIntTakesWhole32BitNumbersOnly)
{
    // Blanks are allowed in front but not behind or between digits. 2147483648 is one above
    // INT32_MAX and is refused, not wrapped.
    struct {
        const char *Text;
        bool Ok;
        int32_t Value;
    } const cases[] = {
        {"0", true, 0},          {"  42", true, 42},     {"-17", true, -17},
        {"+5", true, 5},         {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0}, {"99999999999999999999", false, 0},
        {"", false, 0},          {" ", false, 0},        {"12a", false, 0},
        {"12 ", false, 0},       {"1 000", false, 0},    {"-", false, 0},
        {"1,5", false, 0},
    };
    for (const auto &c : cases) {
        // The value -99 appears in no row, so it reveals whether a failed conversion wrote to the
        // output, which must stay as it was.
        int32_t value = -99;
        EXPECT_EQ(TryStrToInt(c.Text, value), c.Ok) << c.Text;
        if (c.Ok)
            EXPECT_EQ(value, c.Value) << c.Text;
        else
            EXPECT_EQ(value, -99) << c.Text;
    }
    int32_t value = 0;
    EXPECT_FALSE(TryStrToInt(nullptr, value));
}

TEST(QXFormatTest, TryStrToFloatReadsDecimalCommaAndThousandBlanks)
{
    // Blanks may surround the number and stand singly between digits, but two in a row are
    // refused. One side of the comma may be empty, not both: ",5" and "3," pass, "," does not.
    struct {
        const char *Text;
        bool Ok;
        double Value;
    } const cases[] = {
        {"1,5", true, 1.5},       {" -2,25 ", true, -2.25}, {"1 234 567,8", true, 1234567.8},
        {",5", true, 0.5},        {"7", true, 7},           {"3,", true, 3},
        {"1.5", false, 0},        {"", false, 0},           {",", false, 0},
        {"1,5,6", false, 0},      {"1e5", false, 0},        {"abc", false, 0},
        {"1  ,5", false, 0},
    };
    for (const auto &c : cases) {
        double value = -99;
        EXPECT_EQ(TryStrToFloat(c.Text, value), c.Ok) << c.Text;
        if (c.Ok) {
            EXPECT_DOUBLE_EQ(value, c.Value) << c.Text;
        }
    }
}

TEST(QXFormatTest, TryStrToDateReadsShortCzechDates)
{
    // The clock is fixed because short dates depend on the current year. It is declared before the
    // guard so that it is destroyed after it.
    const TQXFixedClock clock(2025, 6, 15, 12);
    TQXClockGuard guard(clock);
    struct {
        const char *Text;
        bool Ok;
        int Day, Month, Year;
    } const cases[] = {
        {"5.3.2008", true, 5, 3, 2008},
        {" 05. 03. 2008 ", true, 5, 3, 2008},
        {"29.2.2008", true, 29, 2, 2008},
        {"29.2.2007", false, 0, 0, 0},
        {"31.4.2008", false, 0, 0, 0},
        {"1.13.2008", false, 0, 0, 0},
        {"0.1.2008", false, 0, 0, 0},
        {"15.3", true, 15, 3, 2025},    // the current year
        {"15.3.", true, 15, 3, 2025},
        {"15.3.08", true, 15, 3, 2008},  // two digits: within fifty years of now
        {"15.3.80", true, 15, 3, 1980},
        {"15.3.74", true, 15, 3, 2074},
        {"15.3.0075", true, 15, 3, 75},  // four digits are taken as written
        {"5/3/2008", false, 0, 0, 0},
        {"5.3.2008 14:30", false, 0, 0, 0},
        {"5.3.20081", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"a.b.c", false, 0, 0, 0},
    };
    for (const auto &c : cases) {
        int d = 0, m = 0, y = 0;
        EXPECT_EQ(TryStrToDate(c.Text, d, m, y), c.Ok) << c.Text;
        if (c.Ok) {
            EXPECT_EQ(d, c.Day) << c.Text;
            EXPECT_EQ(m, c.Month) << c.Text;
            EXPECT_EQ(y, c.Year) << c.Text;
        }
    }
    EXPECT_EQ(FormatDate(5, 3, 2008).ToAnsiString(), "5.3.2008");
}
