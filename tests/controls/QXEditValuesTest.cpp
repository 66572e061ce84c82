// The numeric edits' values without a display: integer widths, the shown texts, typed
// expressions and the refusals with their Czech messages.
#include "QXEditValues.h"

#include "QXComDef.h"
#include "QXDefs.h"
#include "QXRound.h"

#include "Cp1250.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

// ToCharPtr may return null, and building a std::string from a null pointer is undefined, so null
// becomes an empty string.
std::string Text(const TQXString &s)
{
    return s.ToCharPtr() ? std::string(s.ToCharPtr()) : std::string();
}

// Checks the edges of the ranges: 255 fits a byte, 256 and -1 don't. Values are passed as double,
// which holds numbers just outside a 32-bit range, such as 4294967296, exactly; an integer of the
// tested width would wrap before the check.
TEST(QXEditValuesTest, IntegerWidthsAndSignednessAsATable)
{
    struct TCase {
        eIntType Type;
        double Value;
        bool Fits;
        const char *Bounds; // in the message
    } cases[] = {
        {itByte, 255, true, ""},
        {itByte, 256, false, "od 0 do 255."},
        {itByte, -1, false, "od 0 do 255."},
        {itWord, 65535, true, ""},
        {itWord, 65536, false, "od 0 do 65535."},
        // the upper half of a Dword is a valid value, not a negative number
        {itDWord, 3000000000.0, true, ""},
        {itDWord, 4294967295.0, true, ""},
        {itDWord, 4294967296.0, false, "od 0 do 4294967295."},
        {itDWord, -1, false, "od 0 do 4294967295."},
        {itInt8, -128, true, ""},
        {itInt8, 128, false, "od -128 do 127."},
        {itInt16, -32769, false, "od -32768 do 32767."},
        {itInt32, -2147483648.0, true, ""},
        {itInt32, 2147483648.0, false, "od -2147483648 do 2147483647."},
    };
    for (const TCase &c : cases) {
        // An empty message means that the value fits; there is no separate result flag.
        const std::string message = Text(IntTypeRangeMessage(c.Value, c.Type));
        if (c.Fits) {
            EXPECT_TRUE(message.empty()) << c.Type << " " << c.Value;
            continue;
        }
        EXPECT_EQ(message.rfind("Zadaná hodnota je mimo povolené meze typu!\nSprávná hodnota musí být v rozsahu "_cz, 0),
                  0u)
            << message;
        EXPECT_NE(message.find(c.Bounds), std::string::npos) << message;
    }
    // The value that stands for "no value" lies inside the type's range: the maximum for the
    // unsigned types here, the minimum for itInt16. So 255 passes the range check above and is
    // still the byte's NoValue.
    EXPECT_EQ(IntTypeRange(itByte).NoValue, 255);
    EXPECT_EQ(IntTypeRange(itDWord).NoValue, 4294967295LL);
    EXPECT_EQ(IntTypeRange(itInt16).NoValue, -32768);
}

// Zeros are added first and the groups of three are then counted from the right: 12345 with 8
// digits becomes 00012345 and then "00 012 345". The sign takes one of the fixed places, so -5
// with 3 gives "-05". A width of 0 adds no zeros.
TEST(QXEditValuesTest, IntegerTextsGroupThousandsAndPadToFixedDigits)
{
    struct TCase {
        int64_t Value;
        int32_t FixedDigits;
        bool Separators;
        const char *Shown;
    } cases[] = {
        {12345, 8, true, "00 012 345"},
        {5, 3, true, "005"},
        {123, 5, true, "00 123"},
        {5, 5, false, "00005"},
        {1234567, 0, true, "1 234 567"},
        {1234567, 0, false, "1234567"},
        {-5, 3, false, "-05"}, // the zeros follow the sign
        {-1234, 0, true, "-1 234"},
        {4294967295LL, 0, true, "4 294 967 295"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(Text(FormatIntValue(c.Value, c.FixedDigits, c.Separators)), c.Shown) << c.Value;
}

// The places are fixed, so 12.5 gets a zero and 1234567.891 is rounded to one place. A half goes
// away from zero here: -0.5 with no places shows "-1". At 1e16 the text has a decimal point and no
// groups even with separators on, and NaN shows as empty.
TEST(QXEditValuesTest, DecimalTextsShowExactlyTheirPlaces)
{
    struct TCase {
        double Value;
        int32_t Places;
        bool Separators;
        const char *Shown;
    } cases[] = {
        {2.13, 2, true, "2,13"},
        {12.5, 2, false, "12,50"}, // not 12,500
        {1234567.891, 1, true, "1 234 567,9"},
        {-0.5, 0, true, "-1"},
        {1e16, 2, true, "10000000000000000.00"},
        {NaNValue, 2, true, ""},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(Text(FormatDoubleValue(c.Value, c.Places, c.Separators)), c.Shown) << c.Value;
}

TEST(QXEditValuesTest, TypedTextIsAnExpressionAndAnErrorNamesItsPosition)
{
    EXPECT_DOUBLE_EQ(ParseEditNumber("10/4", 1).Value, 2.5);
    EXPECT_DOUBLE_EQ(ParseEditNumber("2,5", 1).Value, 2.5);
    EXPECT_DOUBLE_EQ(ParseEditNumber("1 234,5", 1).Value, 1234.5);
    // Empty input is accepted and gives NaN, the value that FormatDoubleValue shows as an empty
    // text.
    EXPECT_TRUE(std::isnan(ParseEditNumber("", 1).Value));
    EXPECT_TRUE(ParseEditNumber("", 1).Ok);

    // The second argument is the number given to the first character, so the same error is
    // reported one higher when counting from 1 than from 0.
    const TQXParsedNumber one = ParseEditNumber("12a", 1);
    const TQXParsedNumber zero = ParseEditNumber("12a", 0);
    ASSERT_FALSE(one.Ok);
    EXPECT_EQ(one.ErrorPos, zero.ErrorPos + 1);
    EXPECT_EQ(Text(one.Message).rfind("Zapsaný údaj není platné číslo\n - "_cz, 0), 0u);
    EXPECT_NE(Text(one.Message).find(" na pozici " + std::to_string(one.ErrorPos) + "."), std::string::npos);

    struct TRound {
        double Typed, Stored;
    } rounds[] = {{2.5, 3}, {-2.5, -2}, {2.4999, 2}, {2.5000001, 3}};
    for (const TRound &r : rounds)
        EXPECT_EQ(RoundHalfUp(r.Typed), r.Stored) << r.Typed;
}

// Limits are switched off only when both are 0; a minimum of 5 with a maximum of 0 is a real pair
// that refuses 7. The bounds themselves are allowed, as 10 in 1 to 10 shows.
TEST(QXEditValuesTest, LimitsAndSizeRefusals)
{
    EXPECT_TRUE(IntLimitMessage(11, 0, 0).IsEmpty()) << "no limits when both are 0";
    EXPECT_TRUE(IntLimitMessage(10, 1, 10).IsEmpty());
    EXPECT_EQ(Text(IntLimitMessage(11, 1, 10)),
              "Zadaná hodnota je mimo povolené meze!\nSprávná hodnota musí být v rozsahu od 1 do 10.\n"_cz);
    EXPECT_FALSE(IntLimitMessage(7, 5, 0).IsEmpty()) << "a minimum above the maximum lets nothing pass";

    // The last argument sets the decimal places of the limits in the message, hence "0,00 -
    // 100,00".
    EXPECT_EQ(Text(DoubleLimitMessage(150, 0, 100, 2)),
              "Hodnota je mimo povolené meze !\nSprávná hodnota musí být v rozsahu\n0,00 - 100,00"_cz);
    EXPECT_TRUE(DoubleLimitMessage(100, 0, 100, 2).IsEmpty());
    EXPECT_FALSE(DoubleLimitMessage(7, 5, 0, 0).IsEmpty());
    EXPECT_TRUE(DoubleLimitMessage(1e9, 0, 0, 0).IsEmpty());

    // The decimal mark counts towards the size: 12 digits, the mark and 2 places make 15 and pass,
    // while one more digit makes 16 and is refused.
    EXPECT_TRUE(DoubleSizeMessage(123456789012.25, 2).IsEmpty()); // 15 characters
    EXPECT_EQ(Text(DoubleSizeMessage(1234567890123.25, 2)),
              "Zapsaný údaj je příliš velký. Číslo může mít nejvýše 15 platných číslic."_cz);
}

} // namespace
