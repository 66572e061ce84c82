/*
 * Tests a formula evaluator and TQXExpression, a string value that carries an additional block of
 * bytes. Evaluate returns a number and reports through two pointers: both are null on success,
 * otherwise one names the character and the other the message. TQXExpression::Evaluate reduces
 * this to a number or NaN. The later tests follow the block through streaming, copying, assignment
 * and appending. An expression owns its block, so a copy needs one of its own, and having no block
 * is a null pointer.
 */
#include "QXExpression.h"

#include "QXDefs.h"
#include "QXException.h"
#include "QXStream.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

using testsupport::FillStream;
using testsupport::HexBytes;
using testsupport::StreamBytes;
using testsupport::ToHex;

namespace {

struct ValueCase {
    const char *formula;  // Windows-1250
    double expected;
};

TEST(EvaluateTest, ComputesFormulas)
{
    // Powers run from left to right: 2^3^2 is (2^3)^2 = 64, not 2^9. With v the degree stands on
    // the left, so 3v27 is the cube root of 27. Blanks are dropped even between digits, which
    // makes "2 3" the number 23. The literal with \xA0 is split because the hex escape would
    // otherwise swallow the zeros that follow it.
    const ValueCase cases[] = {
        {"2+3*4", 14},
        {"(2+3)*4", 20},
        {"[2+3)*4", 20},
        {"2^3^2", 64},  // left to right
        {"2^2^2^2^2", 65536},  // a run of powers longer than one pending level
        {"3v27", 3},
        {"2*3^2", 18},
        {"10-4-3", 3},
        {"8/2/2", 2},
        {"1+2*3*4*5-6", 115},
        {"1-2*3+4", -1},
        {"2*3+4*5", 26},
        {"1+2-3+4-5+6", 5},
        {"2+3*4^2-1", 49},
        {"100/4/5*2", 10},
        {"((2))", 2},
        {"[1+(2*[3+1])]", 9},
        {"1 000 000,5", 1000000.5},
        {"1\xA0" "000,25", 1000.25},  // non-breaking space between thousands
        {"12, 5", 12.5},
        {"12.5", 12.5},
        {"PI", 3.141592},
        {"-PI", -3.141592},
        {"2*PI", 6.283184},
        {"--5", 5},
        {"+-+5", -5},
        {"5*-2", -10},
        {" 7 ", 7},
        {"2 3", 23},
        {"123456789012345", 123456789012345.0},
        {"1234567890123456", 1234567890123456.0},  // 16 digits starting below 9
    };
    for (const auto &c : cases) {
        // Starts from non-null pointers to prove that success clears both outputs and does not
        // merely leave them alone.
        const char *pos = "unset";
        const char *message = "unset";
        const double v = Evaluate(c.formula, pos, message);
        // The tolerance grows with the value: 1.4e-8 for 14, about 6.6e-5 for 65536.
        EXPECT_NEAR(v, c.expected, 1e-9 * std::max(1.0, std::fabs(c.expected))) << c.formula;
        EXPECT_EQ(pos, nullptr) << c.formula;
        EXPECT_EQ(message, nullptr) << c.formula;
    }
}

TEST(EvaluateTest, SignOnlyOperandIsNegativeZero)
{
    const char *pos = nullptr;
    const char *message = nullptr;
    // A sign without digits counts as the number -0, so the result is 5 * -0 = -0. Comparing with
    // 0.0 cannot tell the two zeros apart, hence signbit. A missing operand without a sign, as in
    // "2+", is an error instead.
    const double v = Evaluate("5*-", pos, message);
    EXPECT_EQ(message, nullptr);
    EXPECT_EQ(v, 0.0);
    EXPECT_TRUE(std::signbit(v));
}

TEST(EvaluateTest, EmptyTextHasNoValueAndNoError)
{
    const char *pos = "unset";
    const char *message = "unset";
    // NaN with a null message means there was nothing to compute. An error is the reverse: 0.0
    // with a message. Callers have to look at the message and not at the number.
    EXPECT_TRUE(std::isnan(Evaluate("", pos, message)));
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(message, nullptr);
    EXPECT_TRUE(std::isnan(Evaluate(nullptr, pos, message)));
    EXPECT_EQ(message, nullptr);
}

TEST(EvaluateTest, NegativeBaseWithFractionalExponentIsNaNNotAnError)
{
    const char *pos = nullptr;
    const char *message = nullptr;
    // The sign belongs to the number, so this is (-8)^0.5, which has no real value, and not
    // -(8^0.5).
    EXPECT_TRUE(std::isnan(Evaluate("-8^0,5", pos, message)));
    EXPECT_EQ(message, nullptr);
}

TEST(EvaluateTest, ReportsErrorsWithPositions)
{
    // The first two messages differ only in the final full stop. They stand for different errors,
    // so the comparison has to be exact.
    const std::string badChar = "Výraz je chybně zadán"_cz;
    const std::string badSyntax = "Výraz je chybně zadán."_cz;
    const std::string open = "Příliš mnoho otevíracich závorek."_cz;
    const std::string close = "Příliš mnoho uzavíracích závorek."_cz;
    const std::string big = "číslo je příliš velké"_cz;
    const std::string div = "Nelze dělit nulou."_cz;
    const std::string root = "Nelze použít nultou odmocninu."_cz;
    // Holds a reference to one of the strings above, which must therefore live as long as the
    // table.
    struct Case {
        const char *formula;
        std::size_t position;  // offset of the character the error names
        const std::string &message;
    };
    // Division by zero is reported where the reduction takes place, not at the zero: at the end of
    // "1/0", but at the bracket in "(1/0)*2". Size is not judged by the number of digits alone:
    // 1234567890123456 passes in the test above, while 9999999999999990, also 16 digits, is
    // refused at its last one.
    const Case cases[] = {
        {"2+", 2, badSyntax},               // operand missing at the end
        {"2a", 1, badChar},                 // outside the character set
        {"2\t+a", 1, badChar},              // a tab is outside the set as well
        {"(2+3", 4, open},                  // end reached inside a bracket
        {"((1)", 4, open},
        {"2+3)", 3, close},
        {"(2))", 3, close},
        {"1/0", 3, div},                    // the whole formula is read before it is reduced
        {"1/0+1+2+3", 7, div},              // reduced when the fourth operator arrives
        {"(1/0)*2", 4, div},
        {"0v4", 3, root},
        {"9999999999999990", 15, big},      // 15 nines and another digit
        {"-(2)", 1, badSyntax},             // a sign applies to numbers and PI only
        {"()", 1, badSyntax},
        {"2*)", 2, badSyntax},
        {"2(3)", 1, badSyntax},
        {"P", 0, badSyntax},                // not followed by I: an empty number, then no operator
        {"2 PI", 2, badSyntax},
    };
    for (const auto &c : cases) {
        const char *pos = nullptr;
        const char *message = nullptr;
        const double v = Evaluate(c.formula, pos, message);
        // ASSERT, because building a std::string from a null pointer on the next line is
        // undefined.
        ASSERT_NE(message, nullptr) << c.formula;
        EXPECT_EQ(std::string(message), c.message) << c.formula;
        // pos points into the caller's text, so the difference is an offset and the text must
        // outlive the pointer.
        EXPECT_EQ(pos - c.formula, static_cast<std::ptrdiff_t>(c.position)) << c.formula;
        EXPECT_EQ(v, 0.0) << c.formula;
    }
}

TEST(EvaluateTest, DeepBracketsDoNotExhaustTheStack)
{
    // An evaluator that called itself for each bracket would need 200000 nested calls here.
    std::string formula(200000, '(');
    formula += "1";
    formula += std::string(200000, ')');
    const char *pos = nullptr;
    const char *message = nullptr;
    EXPECT_EQ(Evaluate(formula.c_str(), pos, message), 1.0);
    EXPECT_EQ(message, nullptr);
}

TEST(TQXExpressionTest, EvaluatesOrGivesNoValue)
{
    EXPECT_DOUBLE_EQ(TQXExpression("12,5*3+4").Evaluate(), 41.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(TQXExpression("2^10")), 1024);
    // An empty text, a division by zero and a wrong character all end as NaN. Callers who need the
    // reason must use the free function Evaluate.
    EXPECT_TRUE(is_NaN(TQXExpression().Evaluate()));
    EXPECT_TRUE(is_NaN(TQXExpression("1/0").Evaluate()));
    EXPECT_TRUE(is_NaN(TQXExpression("x").Evaluate()));
}

TEST(TQXExpressionTest, TellsFormulaFromNumber)
{
    // The text is scanned, not parsed. Leading blanks, tabs and signs are skipped, and after them
    // one of + - * / makes it a formula. So "\t-+3*" counts although its operand is missing, while
    // ^ and v do not count at all.
    const struct {
        const char *text;
        bool formula;
    } cases[] = {
        {"-5", false}, {"5-2", true}, {"2^3", false}, {" + ", false}, {"", false},
        {"\t-+3*", true}, {"3v8", false}, {"1 000", false}, {"4/2", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TQXExpression(c.text).IsTrueExpression(), c.formula) << c.text;
}

// The size passed to NewExtraData excludes the 4 bytes in front of the data, so the copy starts at
// offset 4. GetExtraData returns a reference to the owned pointer: the old block is freed first,
// then the expression takes over the new one.
void SetBlock(TQXExpression &e, const std::string &bytes)
{
    void *block = TQXExpression::NewExtraData(static_cast<uint32_t>(bytes.size()));
    std::memcpy(static_cast<char *>(block) + 4, bytes.data(), bytes.size());
    std::free(e.GetExtraData());
    e.GetExtraData() = block;
}

std::string Block(const TQXExpression &e)
{
    return std::string(reinterpret_cast<const char *>(e.GetExtraBytes()), e.GetExtraSize());
}

TEST(TQXExpressionTest, StreamFormIsTextThenBlock)
{
    TQXExpression e("1+2");
    SetBlock(e, "xyz");
    TMemoryStream s;
    Write(s, e);
    // Both parts have a 4-byte length, low byte first: 3 and "1+2", then 3 and "xyz". An
    // expression without a block still writes a length of 0, so a reader always finds both.
    EXPECT_EQ(ToHex(StreamBytes(s)), "03 00 00 00 31 2B 32 03 00 00 00 78 79 7A");

    s.SetPosition(0);
    TQXExpression back;
    Read(s, back);
    EXPECT_EQ(back, "1+2");
    EXPECT_EQ(Block(back), "xyz");
    EXPECT_EQ(s.Remaining(), 0);

    TMemoryStream plain;
    TQXExpression("7").Write(plain);
    EXPECT_EQ(ToHex(StreamBytes(plain)), "01 00 00 00 37 00 00 00 00");
}

TEST(TQXExpressionTest, ReadingValueWithoutBlockDropsTheOldBlock)
{
    TQXExpression e("1");
    SetBlock(e, "old");
    TMemoryStream s;
    FillStream(s, HexBytes("01 00 00 00 32 00 00 00 00"));
    e.Read(s);
    EXPECT_EQ(e, "2");
    // The stored block length is 0, which must free "old" and leave null, not a block of size 0.
    EXPECT_EQ(e.GetExtraData(), nullptr);
}

TEST(TQXExpressionTest, DamagedBlockLengthIsRefused)
{
    TMemoryStream s;
    // The block claims 0x10000 bytes; two follow.
    FillStream(s, HexBytes("01 00 00 00 32 00 00 01 00 AA BB"));
    TQXExpression e;
    EXPECT_THAT([&] { e.Read(s); },
                testing::ThrowsMessage<EQXException>(testing::StartsWith("Špatná délka načítaných dat"_cz)));
}

TEST(TQXExpressionTest, CopiesCarryTheWholeBlock)
{
    TQXExpression e("1+1");
    SetBlock(e, "abc");
    TQXExpression copy(e);
    EXPECT_EQ(Block(copy), "abc");
    // Different pointers, since each expression frees its own block and a shared one would be
    // freed twice.
    EXPECT_NE(copy.GetExtraData(), e.GetExtraData());

    TQXExpression assigned("9");
    SetBlock(assigned, "zz");
    assigned = e;
    EXPECT_EQ(assigned, "1+1");
    EXPECT_EQ(Block(assigned), "abc");
    assigned = TQXExpression("5");
    EXPECT_EQ(assigned.GetExtraData(), nullptr);
}

TEST(TQXExpressionTest, AppendingJoinsTextsAndBlocks)
{
    TQXExpression a("1+");
    SetBlock(a, "ab");
    TQXExpression b("2");
    SetBlock(b, "cd");
    const TQXExpression sum = a + b;
    EXPECT_EQ(sum, "1+2");
    EXPECT_EQ(Block(sum), "abcd");
    EXPECT_EQ(Block(a), "ab");

    TQXExpression noBlocks("3");
    noBlocks += TQXExpression("*4");
    EXPECT_EQ(noBlocks, "3*4");
    // Joining two missing blocks gives a missing block and not an empty one.
    EXPECT_EQ(noBlocks.GetExtraData(), nullptr);

    TQXExpression onlyOther("3");
    onlyOther += b;
    EXPECT_EQ(Block(onlyOther), "cd");

    // Here the source is also the target, so both texts and blocks must be read before the old
    // ones are replaced: "ab" becomes "abab".
    a += a;
    EXPECT_EQ(a, "1+1+");
    EXPECT_EQ(Block(a), "abab");
}

}  // namespace
