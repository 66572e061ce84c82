/*
 * Tests how command texts from a template are decoded and how numbers are packed into marker
 * codes. Decoding takes one command off the front of the text and reports how many characters
 * went, so a run of commands is handled by calling it again on what is left. Most of the grammar
 * is held in one table of cases; the separate tests cover repeated calls, text that is no command,
 * and the helper that reads a name.
 */
#include "QXReportCommand.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// One command and everything its decoding should give. The optional texts tell an argument that is
// absent from one that is present but empty, and a Param of -1 means that no number was given.
struct DecodeCase {
    const char *text;
    uint8_t kind;
    uint32_t flags;
    int32_t param;
    TBMText name, arg1, arg2, arg3;
    const char *rest; // what stays in the text
};

const std::nullopt_t none = std::nullopt;

class DecodeCommandTable : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeCommandTable, DecodesKindFlagsAndTexts)
{
    const DecodeCase &c = GetParam();
    TQXString text(c.text);
    // A start value that no case expects, so a decoder that forgets to set the count fails the
    // last check.
    unsigned long consumed = 99;
    std::unique_ptr<TBookMarkItem> item = DecodeCommand(text, consumed);
    ASSERT_TRUE(item) << c.text;
    EXPECT_EQ(item->Kind, c.kind) << c.text;
    EXPECT_EQ(item->Flags, c.flags) << c.text;
    EXPECT_EQ(item->Param, c.param) << c.text;
    EXPECT_EQ(item->Name, c.name) << c.text;
    EXPECT_EQ(item->Arg1, c.arg1) << c.text;
    EXPECT_EQ(item->Arg2, c.arg2) << c.text;
    EXPECT_EQ(item->Arg3, c.arg3) << c.text;
    EXPECT_STREQ(text.ToCharPtr(), c.rest) << c.text;
    // What was consumed and what is left must add up to the whole text, blanks included: "endif
    // [x]" has 10 characters and leaves 3, so 7 are consumed.
    EXPECT_EQ(consumed, std::string(c.text).size() - std::string(c.rest).size()) << c.text;
}

// Some cases fix rules that are easy to break. The last number in a format wins, so "2 | 4" gives
// 4. An unknown format letter ends the command there, leaving the closing bracket in the text. A
// comma after the bar makes word endings instead of a format. Numbers too large stop at INT32_MAX.
// Keywords match as prefixes, so "elsewhere" is an else followed by "where". In a for, the last
// argument becomes Name and the loop's own name Arg1. A comment without its closing mark runs to
// the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Commands, DecodeCommandTable,
    testing::Values(
        DecodeCase{"[Cena]", TPC_FIELD, 0, -1, "Cena", none, none, none, ""},
        DecodeCase{"[Cena|2t]", TPC_FIELD, 0x2400, 2, "Cena", none, none, none, ""},
        DecodeCase{"[Cena|-]", TPC_FIELD, FF_MONEY, -1, "Cena", none, none, none, ""},
        DecodeCase{"[x|lLcCwWasnzR]", TPC_FIELD, 0x53FB, -1, "x", none, none, none, ""},
        DecodeCase{"[x|2 | 4]", TPC_FIELD, FF_DECIMALS, 4, "x", none, none, none, ""},
        DecodeCase{"[Plocha|2jm2]", TPC_FIELD, 0x0C00, 2, "Plocha", "m2", none, none, ""},
        DecodeCase{"[a|2q]", TPC_FIELD, FF_DECIMALS, 2, "a", none, none, none, "]"},
        DecodeCase{"[a |2]", TPC_FIELD, FF_DECIMALS, 2, "a ", none, none, none, ""},
        DecodeCase{"[Pocet|rok,roky,let]", TPC_SUFFIX, 0, -1, "Pocet", "rok", "roky", "let", ""},
        DecodeCase{"[Pocet|m,my]", TPC_SUFFIX, 0, -1, "Pocet", "m", "my", none, ""},
        DecodeCase{"check(Ano)", TPC_CHECK, CHK_NONZERO, -1, "Ano", none, none, none, ""},
        DecodeCase{"check(Typ, 7)", TPC_CHECK, CHK_EQUAL, 7, "Typ", none, none, none, ""},
        DecodeCase{"check(Typ, B3)", TPC_CHECK, CHK_BIT_SET, 3, "Typ", none, none, none, ""},
        DecodeCase{"check(Typ,R12)", TPC_CHECK, CHK_BIT_CLEAR, 12, "Typ", none, none, none, ""},
        DecodeCase{"check(Typ,9999999999999999999)", TPC_CHECK, CHK_EQUAL, INT32_MAX, "Typ", none, none, none, ""},
        DecodeCase{"if(Cena)", TPC_IF, 0, -1, "Cena", none, none, none, ""},
        DecodeCase{"if(IsExpression(Cena))", TPC_IF, 0, -1, "Cena", "IsExpression", none, none, ""},
        DecodeCase{"if(Je(a, b)) ", TPC_IF, 0, -1, "a", "Je", "b", none, ""},
        DecodeCase{"else", TPC_ELSE, 0, -1, none, none, none, none, ""},
        DecodeCase{"elsewhere", TPC_ELSE, 0, -1, none, none, none, none, "where"},
        DecodeCase{"endif  [x]", TPC_ENDIF, 0, -1, none, none, none, none, "[x]"},
        DecodeCase{"for(Obj, Objects)", TPC_FOR, 0, -1, "Objects", "Obj", none, none, ""},
        DecodeCase{"for(Obj, OBJECT, x)", TPC_FOR, 0, -1, "x", "Obj", "OBJECT", none, ""},
        DecodeCase{"endfor", TPC_ENDFOR, 1, -1, none, none, none, none, ""},
        DecodeCase{"endfor-", TPC_ENDFOR, 2, -1, none, none, none, none, ""},
        DecodeCase{"func(Titul)", TPC_FUNC, 0, -1, "Titul", none, none, none, ""},
        DecodeCase{"include(Hlavicka)", TPC_INCLUDE, 1, -1, "Hlavicka", none, none, none, ""},
        DecodeCase{"include([Sablona])", TPC_INCLUDE, 2, -1, "Sablona", none, none, none, ""},
        // The bracket of a field after the include is not the include's.
        DecodeCase{"include(Hlavicka)[x]", TPC_INCLUDE, 1, -1, "Hlavicka", none, none, none, "[x]"},
        DecodeCase{"#", TPC_MARK, 1, -1, none, none, none, none, ""},
        DecodeCase{" &", TPC_MARK, 2, -1, none, none, none, none, ""},
        DecodeCase{"@x", TPC_MARK, 3, -1, none, none, none, none, "x"},
        DecodeCase{"\xA7", TPC_MARK, 4, -1, none, none, none, none, ""},
        DecodeCase{"*", TPC_SYMBOL, 1, -1, none, none, none, none, ""},
        DecodeCase{"/", TPC_SYMBOL, 2, -1, none, none, none, none, ""},
        DecodeCase{",", TPC_SYMBOL, 3, -1, none, none, none, none, ""},
        DecodeCase{"endtemplate", TPC_ENDTEMPLATE, 0, -1, none, none, none, none, ""},
        DecodeCase{"[^K,O,B]", TPC_INDEX, 0, -1, "K,O,B", none, none, none, ""},
        DecodeCase{"<poznámka [x]>[y]", TPC_COMMENT, 0, -1, none, none, none, none, "[y]"},
        DecodeCase{"<bez konce", TPC_COMMENT, 0, -1, none, none, none, none, ""}));

// The blank stays in the text after the first call and is counted with the second command, 3 + 4 =
// 7, so positions computed from the counts cover the whole run.
TEST(DecodeCommandTest, RunOfTwoFieldsDecodesTwiceBlankGoesWithTheSecond)
{
    TQXString text("[a] [b]");
    unsigned long consumed = 0;
    auto first = DecodeCommand(text, consumed);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first->Name, "a");
    EXPECT_EQ(consumed, 3u);
    EXPECT_STREQ(text.ToCharPtr(), " [b]");
    auto second = DecodeCommand(text, consumed);
    ASSERT_TRUE(second);
    EXPECT_EQ(*second->Name, "b");
    EXPECT_EQ(consumed, 4u);
    EXPECT_TRUE(text.IsEmpty());
}

// Without a command the result is null and neither the text nor the count changes, even where
// leading blanks were skipped in the search. Keywords are matched in lower case only, which is why
// "If(x)" and "ENDIF" stay text.
TEST(DecodeCommandTest, TextWithoutCommandIsLeftAlone)
{
    for (const char *t : {"", "   ", "Cena", "If(x)", "ENDIF"}) {
        TQXString text(t);
        unsigned long consumed = 7;
        EXPECT_FALSE(DecodeCommand(text, consumed)) << t;
        EXPECT_EQ(consumed, 7u) << t;
        EXPECT_STREQ(text.ToCharPtr(), t);
    }
}

TEST(DecodeCommandTest, GetStringStopsAtTerminatorsAndKeepsInnerBlanks)
{
    const char *text = "  Plocha celkem |2]";
    const char *p = text;
    // Leading blanks are dropped but the one before the bar belongs to the name, as in the "[a
    // |2]" case above. The pointer stops on the terminator, leaving it for the caller to examine.
    EXPECT_EQ(_GetString(p), "Plocha celkem ");
    EXPECT_EQ(*p, '|');
}

// The digits run from "!" (0x21) for 0 to 0xFE for 221. So 222 is digit 0 followed by digit 1,
// which is 0x22. Four digits reach only 2428912655, less than the largest 32-bit number, so the
// fifth is needed. In the loop, 49283 is 222 * 222 - 1, the largest number of two digits.
TEST(MarkerCodeTest, FiveCharactersBase222LeastSignificantFirst)
{
    EXPECT_EQ(EncodeMarkerCode(0), "!!!!!");
    EXPECT_EQ(EncodeMarkerCode(222), std::string("!\x22!!!"));
    EXPECT_EQ(EncodeMarkerCode(221), std::string("\xFE!!!!"));
    for (uint32_t n : {0u, 1u, 221u, 222u, 49283u, 123456789u})
        EXPECT_EQ(DecodeMarkerCode(EncodeMarkerCode(n).c_str()), n) << n;
    // Reading stops at a NUL: a code cut short gives the digits it has.
    EXPECT_EQ(DecodeMarkerCode("\x22"), 1u);
}

} // namespace
