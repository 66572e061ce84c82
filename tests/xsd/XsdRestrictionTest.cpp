// Facets of the restriction chains: pass rule, correction, message and terminate flag.
#include "Xsdlog.h"
#include "Xsdrestrdefs.h"
#include "Xsdrestriction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace XSD;

namespace {

// Checks the restriction chains and the parts around them: the value holders, the shared log, the
// attached evaluators and the splitting of labels. A chain is evaluated against a BasicType
// holder, which it may correct in place, and its messages and terminate flag go to the global Log.
// A facet result is therefore read from three places after Evaluate: the return value, the holder
// and the Log. Both the Log and the restriction garbage outlive a single check, so the Log has to
// be reset before a check that reads it, and the garbage emptied once its chains are no longer
// used.
struct FacetCase {
    const char *what;
    std::function<Restriction *()> chain;
    bool numeric;       // number holder (value, precision) or text holder (text)
    double number;
    int precision;
    const char *text;
    bool result;
    const char *stored;  // GetString after the check
    const char *log;     // XSD::Log message, Windows-1250
    bool terminate;
};

// The kind of holder decides how a facet works: fracDigits(2) pads the text 7 to 7.00, while on a
// number fracDigits(3) only sets the decimals, so 2.5 reads 2.500. Text rows ignore number and
// precision, and number rows ignore text.
std::unique_ptr<BasicType> Holder(const FacetCase &c)
{
    if (!c.numeric)
        return std::make_unique<BasicTypeEx<AnsiString>>(c.text);
    auto holder = std::make_unique<BasicTypeEx<double>>(c.number);
    holder->SetPrecision(c.precision);
    return holder;
}

class FacetTest : public testing::Test {
protected:
    void SetUp() override { Log::ReInit(); }
    void TearDown() override
    {
        // The links made by a test's facet calls stay in the garbage until this point, so a test
        // can use their raw pointers without deleting them.
        Log::ReInit();
        Restriction::EmptyGarbage();
    }
};

TEST_F(FacetTest, EveryFacetChecksCorrectsReportsAndStopsWhereItShould)
{
    // The precision of a number decides both the comparison and the text. With 0 decimals 10.4
    // passes maxIncl(10) because it is less than one unit away, and reads as 10; with 2 decimals
    // the unit is 0.01, so it fails and is set to 10.00. An exclusive bound is corrected by one
    // step: minExcl(5) gives 5.01 once fracDigits(2) has run before it, while maxExcl(10) without
    // decimals gives 9. A false result does not imply termination: maxLen cuts the text, reports
    // it and leaves the flag unset.
    const FacetCase cases[] = {
        {"minIncl raises 0 to 1", [] { return minIncl(1.0); }, true, 0, 0, "", false, "1",
         "Hodnota musí být pro odeslání upravena minimálně na 1. Hodnota=0"_cz, false},
        {"minIncl passes its bound", [] { return minIncl(1.0); }, true, 1, 0, "", true, "1", "", false},
        {"maxIncl within precision 0", [] { return maxIncl(10.0); }, true, 10.4, 0, "", true, "10", "", false},
        {"maxIncl at precision 2", [] { return maxIncl(10.0); }, true, 10.4, 2, "", false, "10.00",
         "Hodnota musí být pro odeslání upravena maximálně na 10.00. Hodnota=10.40"_cz, true},
        {"maxIncl rounds a long bound to six digits", [] { return maxIncl(2147483647.0); }, true, 3e9, 0, "", false,
         "2147480000", "Hodnota musí být pro odeslání upravena maximálně na 2147480000. Hodnota=3000000000"_cz, true},
        {"minExcl steps by the decimals of fracDigits", [] { return &(*fracDigits(2) | *minExcl(5.0)); }, true, 5,
         0, "", false, "5.01", "Hodnota musí být pro odeslání upravena minimálně na 5.01. Hodnota=5.00"_cz, false},
        {"maxExcl steps down by 1", [] { return maxExcl(10.0); }, true, 10, 0, "", false, "9",
         "Hodnota musí být pro odeslání upravena maximálně na 9. Hodnota=10"_cz, true},
        {"maxExcl passes below", [] { return maxExcl(10.0); }, true, 8, 0, "", true, "8", "", false},
        {"maxLen cuts", [] { return maxLen(3); }, false, 0, 0, "abcdef", false, "abc",
         "Řetězec musí být pro odeslání zarovnán na délku 3 znaků.Zarovnaný řetězec=\"abc\""_cz, false},
        {"maxTextLen cuts silently", [] { return maxTextLen(3); }, false, 0, 0, "abcdef", true, "abc", "", false},
        {"minLen", [] { return minLen(4); }, false, 0, 0, "abc", false, "abc",
         "Řetězec musí mít minimální délku 4 znaků. Hodnota=\"abc\""_cz, true},
        {"length", [] { return length(4); }, false, 0, 0, "abc", false, "abc",
         "Řetězec musí mít délku 4 znaků. Hodnota=abc"_cz, true},
        {"length passes", [] { return length(3); }, false, 0, 0, "abc", true, "abc", "", false},
        {"fracDigits truncates", [] { return fracDigits(2); }, false, 0, 0, "1.2359", false, "1.23",
         "Hodnota musí být pro odeslání upravena na hodnotu s platným počtem 2 desetinných míst:1.23.Hodnota = 1.2359"_cz,
         false},
        {"fracDigits pads a text", [] { return fracDigits(2); }, false, 0, 0, "7", true, "7.00", "", false},
        {"fracDigits sets a number's decimals", [] { return fracDigits(3); }, true, 2.5, 0, "", true, "2.500", "", false},
        {"totalDgts drops leading zeros", [] { return totalDgts(1); }, false, 0, 0, "007", true, "7", "", false},
        {"totalDgts counts a fraction without its point", [] { return totalDgts(2); }, false, 0, 0, "0.05", true,
         ".05", "", false},
        {"totalDgts counts trailing zeros", [] { return totalDgts(3); }, false, 0, 0, "12.50", false, "12.50",
         "Hodnota neobsahuje platný počet číslic:3. Hodnota=12.50"_cz, true},
        {"enum refuses", [] { return tEnum("A|B"); }, false, 0, 0, "C", false, "C",
         "Povolený obsah: A,B,\n.Hodnota=C"_cz, true},
        {"enum: trailing bar adds no alternative", [] { return tEnum("A|B|"); }, false, 0, 0, "", false, "",
         "Povolený obsah: A,B,\n.Hodnota="_cz, true},
        {"enum: empty alternative in the middle", [] { return tEnum("A||B"); }, false, 0, 0, "", true, "", "", false},
        {"pattern matches a leading part", [] { return tPattern("[0-9]{3}"); }, false, 0, 0, "1234", true, "1234", "",
         false},
        {"pattern with letters after", [] { return tPattern("[0-9]{3}"); }, false, 0, 0, "123ab", true, "123ab", "",
         false},
        {"pattern refuses", [] { return tPattern("[0-9]{3}"); }, false, 0, 0, "12a", false, "12a",
         "Hodnota nevyhovuje požadovanému vzoru. Hodnota=12a"_cz, true},
        {"pattern that does not compile refuses", [] { return tPattern("[0-9"); }, false, 0, 0, "123", false, "123",
         "Hodnota nevyhovuje požadovanému vzoru. Hodnota=123"_cz, true},
        {"own message replaces the generated one", [] { return maxLen(2, nullptr, "Moc dlouhé"_cz); }, false, 0, 0,
         "abc", false, "ab", "Moc dlouhé"_cz, false},
        {"a failed first link still runs the second", [] { return &(*minLen(5) | *maxLen(2)); }, false, 0, 0, "abc",
         false, "ab",
         "Řetězec musí mít minimální délku 5 znaků. Hodnota=\"abc\"Řetězec musí být pro odeslání zarovnán na délku 2 "
         "znaků.Zarovnaný řetězec=\"ab\""_cz,
         true},
        {"no restriction", [] { return pnoRestr; }, false, 0, 0, "x", true, "x", "", false},
    };
    for (const FacetCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Messages add up and the terminate flag stays set, as the row with two failing links
        // shows, so leftovers of one row would spoil the next.
        Log::ReInit();
        auto holder = Holder(c);
        // The chain is built only here, by calling the row's function. Evaluate has to come before
        // the other three checks, since it changes the holder and fills the Log that they read.
        EXPECT_EQ(c.chain()->Evaluate(*holder), c.result);
        EXPECT_EQ(holder->GetString(), c.stored);
        EXPECT_STREQ(Log::GetMessage(), c.log);
        EXPECT_EQ(Log::IsTerminate(), c.terminate);
    }
}

TEST_F(FacetTest, PositiveIntegerChainsKeepTheirBoundsAfterTheGarbageIsEmptied)
{
    // Starting from empty garbage makes the later count of 0 meaningful: it shows that pPosInt and
    // pPosLong recorded no links of their own. The value 5e9 lies beyond a 32-bit integer, so it
    // also shows that the long chain has a wider range.
    Restriction::EmptyGarbage();
    BasicTypeEx<double> zero(0);
    EXPECT_FALSE(pPosInt()->Evaluate(zero));
    EXPECT_EQ(zero.GetString(), "1");
    BasicTypeEx<double> big(5e9);
    Log::ReInit();
    EXPECT_TRUE(pPosLong()->Evaluate(big));
    EXPECT_EQ(Restriction::GarbageSize(), 0u);

    // The call operators record their links; emptying frees them (ASan checks the rest).
    PosInt();
    EXPECT_EQ(Restriction::GarbageSize(), 2u);
    Restriction::EmptyGarbage();
    EXPECT_EQ(Restriction::GarbageSize(), 0u);
}

TEST_F(FacetTest, OwningCopyOfAChainOutlivesTheOriginalLinks)
{
    // The copy must own its links, because the next line frees those it was made from. The text
    // abcd then passes minLen(2) and is cut to abc by maxLen(3), which proves that both links
    // still work.
    Restriction copy(*minLen(2) | *maxLen(3));
    Restriction::EmptyGarbage();
    BasicTypeEx<AnsiString> text("abcd");
    EXPECT_FALSE(copy.Evaluate(text));
    EXPECT_EQ(text.GetString(), "abc");
}

class Evaluator : public AltRestrEvaluator {
public:
    Evaluator(uint16_t mask, bool a) : AltRestrEvaluator(mask), answer(a) {}
    bool EvaluateAlt(BasicType &) override
    {
        ++calls;
        return answer;
    }
    bool answer;
    int calls = 0;
};

TEST_F(FacetTest, AttachedEvaluatorBypassesBlocksOrDecides)
{
    struct Case {
        const char *what;
        uint16_t mask;
        bool answer;
        const char *text;
        bool result;
        const char *stored;
        bool logged;
        int calls;
    };
    // Each answer is the opposite of what maxLen(3) would decide by itself: true for abcdef, which
    // is too long, and false for ab, which fits. The result column thus shows whose verdict won.
    // With ReturnResult alone the cut and the message still happen although the evaluator turns
    // the failure into true.
    const Case cases[] = {
        {"bypass with its own answer", AltRestrEvaluator::ByPass | AltRestrEvaluator::ReturnResult, true, "abcdef", true,
         "abcdef", false, 1},
        {"log blocked, value kept", AltRestrEvaluator::BlockLog | AltRestrEvaluator::NotChangeData, true, "abcdef",
         false, "abcdef", false, 1},
        {"called on failure, answer ignored", 0, true, "abcdef", false, "abc", true, 1},
        {"called on failure, answer returned", AltRestrEvaluator::ReturnResult, true, "abcdef", true, "abc", true, 1},
        {"not called on a pass", AltRestrEvaluator::ReturnResult, false, "ab", true, "ab", false, 0},
        {"called on a pass when asked", AltRestrEvaluator::CallOnValid | AltRestrEvaluator::ReturnResult, false, "ab",
         false, "ab", false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Log::ReInit();
        Evaluator evaluator(c.mask, c.answer);
        BasicTypeEx<AnsiString> text(c.text);
        EXPECT_EQ(maxLen(3, &evaluator)->Evaluate(text), c.result);
        EXPECT_EQ(text.GetString(), c.stored);
        EXPECT_EQ(!Log::IsEmpty(), c.logged);
        EXPECT_EQ(evaluator.calls, c.calls);
    }
}

TEST(CompareWithPrecisionTest, ToleranceIsOneUnitOfTheLastDecimal)
{
    struct Case {
        double a, b;
        int precision;
        int expected;
    } cases[] = {
        {10, 10.4, 0, 0}, {10, 10.4, 2, -1}, {10.4, 10, 2, 1}, {1, 1.0049, 2, 0}, {1, 1.01, 2, -1}, {5, 3, 0, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CompareWithPrecision(c.a, c.b, c.precision), c.expected) << c.a << " " << c.b << " " << c.precision;
}

TEST(BasicTypeTest, NumberHolderWritesFixedDecimalsWithAFullStopAndKeepsNonNumbers)
{
    // Precision starts at 0, and a half is rounded away from zero, so 1234.5 reads 1235. Setting
    // the precision leaves the step at 1; it changes only through SetStep. Text that starts with a
    // number yields that number, and text without one keeps the old value.
    BasicTypeEx<double> v(1234.5);
    EXPECT_EQ(v.GetString(), "1235");
    v.SetPrecision(2);
    EXPECT_EQ(v.GetString(), "1234.50");
    v.SetString("7.25abc", false);
    EXPECT_EQ(v.GetDouble(), 7.25);
    v.SetString("abc", false);
    EXPECT_EQ(v.GetDouble(), 7.25);
    EXPECT_EQ(v.GetStep(), "1");
    v.SetStep("0.01");
    EXPECT_EQ(v.GetStep(), "0.01");

    BasicTypeEx<AnsiString> t("x");
    // With false the text ends at the first blank; with true it is taken whole, and the blank
    // counts towards the length of 5.
    t.SetString("ab cd", false);
    EXPECT_EQ(t.GetString(), "ab");
    t.SetString("ab cd", true);
    EXPECT_EQ(t.GetString(), "ab cd");
    EXPECT_EQ(t.GetTokensLen(), 5u);
}

TEST(LogTest, InsertAppendAndReInit)
{
    Log::ReInit();
    // Insert puts a message in front and Append puts it behind: a, then ba, then bac.
    Log::InsertMessage("a");
    Log::InsertMessage("b");
    Log::AppendMessage("c");
    EXPECT_STREQ(Log::GetMessage(), "bac");
    Log::SetMessage("x");
    EXPECT_STREQ(Log::GetMessage(), "x");
    Log::ClearMessage();
    EXPECT_TRUE(Log::IsEmpty());
    Log::SetTerminate(true);
    Log::ReInit();
    EXPECT_FALSE(Log::IsTerminate());
}

TEST(ExtractHlaskaTest, SplitsAtTheLastBar)
{
    struct Case {
        const char *text;
        bool result;
        const char *label;
        const char *section;
    } cases[] = {
        {"a|b|c", true, "a|b", "c"},
        {"abc", false, "abc", "keep"},
        {"|s", true, "", "s"},
        {"l|", true, "l", ""},
    };
    for (const Case &c : cases) {
        // Both are reset for each row because a text without a bar sets only the label and leaves
        // the section alone. A null text, checked below, leaves the label untouched too.
        AnsiString label = "old", section = "keep";
        EXPECT_EQ(ExtractHlaska(c.text, label, section), c.result) << c.text;
        EXPECT_EQ(label, c.label) << c.text;
        EXPECT_EQ(section, c.section) << c.text;
    }
    AnsiString label = "old", section = "keep";
    EXPECT_FALSE(ExtractHlaska(nullptr, label, section));
    EXPECT_EQ(label, "old");
}

}  // namespace
