// Ki, K5, KP and the building-land base price on the shipped tables.
#include "KP.h"
#include "HookGuard.h"
#include "Ki.h"
#include "ProgramOptions.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "RulesTestSupport.h"
#include "StavebniPozemek.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Pins what the coefficient lookups return for chosen editions: the Ki of a code, the K5 class of
// a municipality, the KP column, value and limits, and the price of building land. Most tests walk
// a local table of cases, pass its edition byte to the lookup and print the inputs when a value
// differs. Lookups that need a municipality read it from a FakeLexikon filled for each case, and
// the bank Ki reads its options through the shared OptionsGroupLookup, which the test sets.
// Expected values are literals, so a changed table row shows up here.
TEST(KiTest, KiOfACodeTriesExactTenfoldThousandfoldThenCzcc)
{
    // Passes run from exact to coarse: 462111019 / 10 equals 462111010 / 10, and 462111500 / 1000
    // equals 462111010 / 1000, so both take 1.339. A code that no pass finds gives the neutral
    // 1.0, as 111 does in edition 3.
    struct Case {
        uint8_t D;
        uint32_t code;
        double ki;
    } cases[] =
        {
            {3, 462111010, 1.339},
            {3, 462111019, 1.339}, // shares the first eight digits
            {3, 462111500, 1.339}, // shares the first six digits: the first row of 46.21.11
            {3, 111, 1.0},
            {3, 463999000, 1.334},
            {11, 462321000, 2.077},
            {16, 111, 2.169}, // CZCC pass
            {16, 11, 2.169},  // skips the headers 11 and 111
            {16, 112, 2.170},
            {16, 463999000, 2.351},
            {16, 462164010, 2.352}, // listed twice: the first counts
            {1, 462111010, 1.0},
            {141, 111, 1.0}, // edition 13 ships no Ki: a row without value counts as missing
            {17, 462111010, 1.0},
        };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(GetKiForSkpCode(c.D, c.code), c.ki) << int(c.D) << " " << c.code;
    EXPECT_STREQ(GetSkpText(3, 462111010), "46.21.11.1 domy rodinné jednobytové"_cz);
    EXPECT_STREQ(GetSkpText(141, 463999000), "242 ostatní inženýrská díla jinde neuvedená"_cz);
    // The text lookup reports a missing code as null, where the Ki lookup gives 1.0, so callers
    // have to test the pointer.
    EXPECT_EQ(GetSkpText(3, 111), nullptr);
}

TEST(KiTest, CodeMapsGiveTheFirstOrEveryMatchingCode)
{
    EXPECT_EQ(FindSkpCodes(3, SKP_KIND_BUILDING, 0, 0), 462118011u);
    EXPECT_EQ(FindSkpCodes(3, SKP_KIND_HOUSE, 7, 3), 462111000u); // 255 rows match any key
    EXPECT_EQ(FindSkpCodes(3, SKP_KIND_WELL, 1, 0), 462522010u);
    EXPECT_EQ(FindSkpCodes(3, SKP_KIND_ENGINEERING, 0xFFFFFFFFu, 0), 0u); // -1 matches only 255
    std::vector<uint32_t> codes;
    // With a vector the return value is the number of matching codes; without one it is the first
    // code, and 0 means no match.
    EXPECT_EQ(FindSkpCodes(13, SKP_KIND_ENGINEERING, 1, 0, &codes), 3u);
    EXPECT_EQ(codes, (std::vector<uint32_t>{2212, 2222, 2223}));
    EXPECT_EQ(FindSkpCodes(141, SKP_KIND_HOUSE, 0, 0, &codes), 2u);
    EXPECT_EQ(FindSkpCodes(16, SKP_KIND_HOUSE, 0, 0, &codes), 0u); // edition 16's map is not shipped
    EXPECT_DOUBLE_EQ(GetKiForObjectKind(3, SKP_KIND_HOUSE, 0, 0),
                     1.339); // 462111000 by the thousandfold pass
}

TEST(KiTest, PrintedFormOfACode)
{
    // The nine digits split as 2-2-2-2-1, and zero parts at the end are dropped. 462113011 is 46,
    // 21, 13, 01, 1: the fourth part loses its leading zero and the last follows two dots.
    EXPECT_EQ(QXToUtf8(FormatSkpNumber(463999000)), "46.39.99");
    EXPECT_EQ(QXToUtf8(FormatSkpNumber(462111010)), "46.21.11.1");
    EXPECT_EQ(QXToUtf8(FormatSkpNumber(462113011)), "46.21.13.1..1");
}

TEST(KiTest, SelectionTablesOwnTheirTexts)
{
    TSelItems all = GetSkpSelItems(16);
    ASSERT_EQ(all.Size(), 100u);
    EXPECT_EQ(all[0].id, SEL_GROUP_BEGIN);
    EXPECT_STREQ(all[0].text, "Budovy bytové"_cz);
    EXPECT_EQ(all[1].id, SEL_GROUP_BEGIN);
    EXPECT_EQ(all[2].id, 462111010);
    EXPECT_EQ(all[99].id, SEL_TABLE_END);
    EXPECT_EQ(all[99].text, nullptr);
    const TSelItems copy = all;
    all = GetSkpSelItems(3); // the copy keeps its own texts
    EXPECT_STREQ(copy[2].text, "111 domy rodinné jednobytové"_cz);
    // This compares addresses, not characters: both tables are alive here and must not share a
    // buffer.
    EXPECT_NE(copy[2].text, all[2].text);
    EXPECT_EQ(GetSkpSelItems(2).Size(), 1u);
}

TEST(KiTest, K5ClassesAndChoices)
{
    rulestest::FakeLexikon lex;
    // The edition decides as much as the place: 726885 is class 4 in edition 8 but 1 in edition 9,
    // and 664014 goes from 2 to 1 between editions 8 and 10. Without a list entry, edition 10 maps
    // statutes 3, 2 and 0 to classes 2, 3 and 4.
    struct Case {
        uint8_t kraj, okres;
        int8_t statut;
        uint32_t ku;
        uint8_t D, k5;
    } cases[] = {
        {81, 6, 0, 0, 8, 0},       {11, 0, 0, 0, 8, 0},      {62, 2, 0, 0, 3, 0},
        {20, 1, 4, 601543, 5, 1}, // statute 4 wins over list B
        {20, 1, 0, 726885, 8, 4},  {20, 1, 0, 726885, 9, 1}, {20, 1, 0, 664014, 8, 2},
        {20, 1, 0, 664014, 10, 1}, {20, 1, 3, 0, 10, 2},     {20, 1, 2, 0, 10, 3},
        {20, 1, 0, 0, 10, 4},      {20, 1, 0, 664014, 0, 1}, // index 0 takes the last lists
    };
    for (const Case &c : cases) {
        lex.Kraj = c.kraj;
        lex.Okres = c.okres;
        lex.StatutObce = c.statut;
        lex.KU = c.ku;
        EXPECT_EQ(GetK5Class(lex, c.D), c.k5) << c.ku << " " << int(c.D);
    }
    // Texts are compared byte for byte, so the uneven spacing around the brackets belongs to the
    // expected value.
    EXPECT_STREQ(GetK5SelItems(2)[1].text, "Ostatní statutární města a lázeňská města (1.10 až 1.15)"_cz);
    EXPECT_STREQ(GetK5SelItems(7)[2].text, "Okresní města a ostatní lázeňská místa(1.05)"_cz);
    EXPECT_STREQ(GetK5SelItems(200)[0].text, "Praha, Brno, Ostrava (1.20 až 1.25) "_cz);
    EXPECT_STREQ(GetK5SelItems(16)[4].text, "Ostatní obce  (0.85)"_cz);
    EXPECT_EQ(GetK5SelItems(16)[5].id, SEL_TABLE_END);
    EXPECT_EQ(GetK5Annex(13), 14);
    EXPECT_EQ(GetK5Annex(12), 13);
    EXPECT_EQ(GetKiAnnex(141), 38);
    EXPECT_EQ(GetKiAnnex(8), 35);
    EXPECT_EQ(GetKiAnnex(7), 32);
}

// The options group "Count" as the shell's options hold it: the rules read it through the lookup.
TQXDataObject &CountOptions()
{
    // Items, class and object are static so that the returned reference outlives the call and the
    // class name is registered once.
    static DataItem items[] = {Stored("Is fixed KI", QX_BOOL), Stored("Koeficient inflace", QX_DOUBLE), {}};
    static TQXDataClass *cls = [] {
        auto *c = new TQXDataClass("DC_TEST_KI_COUNT", 0, items, 0, nullptr);
        TQXDataClass::RegisterDataClass(c);
        return c;
    }();
    static TQXDataClassObject count(cls);
    return count;
}

TEST(KiTest, BankKiIsFixedWhenTheOptionsSaySo)
{
    testsupport::HookGuard hooks;
    // The bank Ki ignores the edition passed in: code 463999000 with edition 3 gives 2.351 here,
    // while GetKiForSkpCode gives 1.334. Only the fixed flag replaces the table value, and then
    // for any code.
    struct Case {
        const char *what;
        bool options, fixed;
        uint8_t D;
        uint32_t code;
        double ki;
    } cases[] = {
        {"no options yet", false, false, 3, 463999000, 2.351}, // always edition 16's table
        {"not fixed", true, false, 13, 463999000, 2.351},
        {"fixed", true, true, 13, 463999000, 1.5},
        {"fixed, any code", true, true, 13, 1, 1.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The options object is shared by all the cases, so both values are written again each
        // time. The 1.5 is present even when the flag is off, which shows that the flag decides.
        CountOptions().SetBool("Is fixed KI", c.fixed);
        CountOptions().SetDouble("Koeficient inflace", 1.5);
        if (c.options)
            OptionsGroupLookup.Set([](uint8_t index) { return index == OG_COUNT ? &CountOptions() : nullptr; });
        else
            OptionsGroupLookup.Set(nullptr);
        EXPECT_DOUBLE_EQ(GetBankKi(c.D, c.code), c.ki);
    }
}

TEST(KpTest, ColumnsOfKindsByEdition)
{
    // The same kind and subtype can move between editions: kind 0 with subtype 25 is column 0 in
    // edition 15 and 10 in edition 14.
    struct Case {
        uint8_t D;
        uint32_t kind, subtype;
        uint8_t column;
    } cases[] = {
        {16, 0, 9, 6},   {8, 101, 9, 12},  {16, 101, 9, 6},  {3, 105, 4, 0},  {3, 101, 4, 6},
        {5, 103, 0, 12}, {12, 102, 7, 2},  {16, 200, 0, 6},  {8, 200, 0, 12}, {8, 200, 2, 10},
        {15, 0, 25, 0},  {14, 0, 25, 10},  {16, 2, 99, 10},  {141, 0, 18, 5}, {7, 0, 18, 10},
        {200, 0, 9, 6},  {16, 104, 13, 5}, {15, 101, 24, 5}, {16, 1, 26, 0},  {16, 77, 0, 10},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetKpColumn(c.D, c.kind, c.subtype), c.column)
            << int(c.D) << " " << c.kind << " " << c.subtype;
}

TEST(KpTest, ValuesCorrectionsAndCitations)
{
    EXPECT_DOUBLE_EQ(GetKpValue(110050, 16, GetKpColumn(16, 0, 9)), 4.254);
    EXPECT_DOUBLE_EQ(GetKpValue(110050, 3, 0), 1.914);
    EXPECT_DOUBLE_EQ(GetKpValue(110050, 4, 0), 1.0); // edition 4's table is not shipped
    EXPECT_DOUBLE_EQ(GetKpValue(710500, 200, 11), 1.008);
    // A code without a row, even a negative one, gives the neutral factor 1.0.
    EXPECT_DOUBLE_EQ(GetKpValue(999999, 16, 0), 1.0);
    EXPECT_DOUBLE_EQ(GetKpValue(-1, 16, 0), 1.0);
    EXPECT_DOUBLE_EQ(GetKpValue(110050, 141, 12), 3.208);

    // The limit is symmetric and grows with the edition: 10 in edition 7, 15 in 9, 20 in 10, 25 in
    // 11 and 30 in 16, while edition 5 lets 40 through. NaN, an empty entry, becomes 0.
    struct Clamp {
        uint8_t D;
        double in, out;
    } clamps[] = {{11, 40, 25}, {16, 40, 30}, {16, -40, -30}, {5, 40, 40}, {7, -12, -10},
                  {9, 16, 15},  {10, 21, 20}, {141, 26, 25},  {6, NAN, 0}, {2, NAN, 0}};
    for (const Clamp &c : clamps)
        EXPECT_DOUBLE_EQ(ClampKpCorrection(c.D, c.in), c.out) << int(c.D) << " " << c.in;

    EXPECT_EQ(GetKpAnnex(13), 39);
    EXPECT_EQ(GetKpAnnex(8), 36);
    EXPECT_EQ(GetKpAnnex(7), 33);
    EXPECT_STREQ(GetKpParagraph(141), "§ 44 odst. 11"_cz);
    EXPECT_STREQ(GetKpParagraph(11), "§ 47 odst. 11"_cz);
    EXPECT_STREQ(GetKpParagraph(8), "§ 47 odst. 7"_cz);
    EXPECT_STREQ(GetKpParagraph(3), "§ 41a odst. 7"_cz);
}

TEST(LandBasePriceTest, ByEditionMunicipalityAndPopulation)
{
    // Population bounds include their lower end: in edition 5, 25000 inhabitants give 250 and
    // 24999 give 150. A listed municipality overrides its size, as 536385 does with 3000. Without
    // lexicon data even edition 1 gives 35, though with data it gives 0.
    struct Case {
        const char *what;
        uint8_t D;
        uint8_t kraj, okres;
        uint32_t obec;
        int8_t statut, kod;
        uint32_t n;
        double price;
    } cases[] = {
        {"no data", 1, 0, 0, 0, 0, 0, 0, 35},
        {"edition 1", 1, 20, 1, 1, 0, 0, 5000, 0},
        {"edition 2", 2, 20, 1, 1, 0, 0, 5000, 0},
        {"25000", 5, 20, 1, 1, 0, 0, 25000, 250},
        {"24999", 5, 20, 1, 1, 0, 0, 24999, 150},
        {"536385", 5, 20, 1, 536385, 0, 0, 3000, 150},
        {"999", 5, 20, 1, 1, 0, 0, 999, 35},
        {"Praha 3-5", 4, 11, 0, 1, 0, 0, 0, 1700},
        {"statute 4", 3, 20, 1, 1, 4, 0, 0, 800},
        {"500 list 3-5", 3, 20, 1, 555215, 0, 0, 0, 500},
        {"7 small", 7, 20, 1, 1, 0, 0, 999, 35},
        {"7 g", 7, 20, 1, 1, 0, 0, 11000, 109.14},
        {"7 code 41", 7, 20, 1, 1, 0, 41, 5000, 150},
        {"7 L500 code 3", 7, 20, 1, 545392, 0, 3, 5000, 800},
        {"7 Praha", 7, 11, 0, 1, 0, 7, 5000, 2050},
        {"8 raised g", 8, 20, 1, 1, 0, 0, 500, 35},
        {"8 code 11", 8, 20, 1, 1, 0, 11, 3000, 199.31},
        {"13 code 11", 13, 20, 1, 1, 0, 11, 500, 175},
        {"14 Praha", 14, 11, 0, 1, 0, 0, 0, 2250},
        {"13 Praha", 13, 11, 0, 1, 0, 0, 0, 2050},
        {"9 535419", 9, 20, 1, 535419, 0, 0, 500, 500},
        {"8 535419", 8, 20, 1, 535419, 0, 0, 500, 35},
        {"11 81/6", 11, 81, 6, 1, 0, 0, 500, 35},
        {"10 81/6", 10, 81, 6, 1, 0, 0, 500, 1100},
        {"8 named town", 8, 20, 1, 507016, 0, 0, 500, 300},
        {"11 554821", 11, 20, 1, 554821, 0, 0, 500, 1100},
        {"bank", 141, 20, 1, 1, 0, 11, 500, 175},
        {"32 with bit 7", 160, 20, 1, 1, 0, 11, 500, 0},
    };
    rulestest::FakeLexikon lex;
    for (const Case &c : cases) {
        // The case name drives this flag, so renaming "no data" changes what the case tests.
        lex.Valid = std::string(c.what) != "no data";
        lex.Kraj = c.kraj;
        lex.Okres = c.okres;
        lex.Obec = c.obec;
        lex.StatutObce = c.statut;
        lex.KodCeny = c.kod;
        lex.Obyvatel = c.n;
        EXPECT_DOUBLE_EQ(GetBuildingLandBasePrice(c.D, lex, POPULATION_OF_LEXICON), c.price) << c.what;
    }
    // The remaining lexicon fields keep the values of the last case. With 100 inhabitants in the
    // lexicon, 250 can only come from the 25000 passed as argument.
    lex.Valid = 1;
    lex.Kraj = 20;
    lex.Obyvatel = 100;
    EXPECT_DOUBLE_EQ(GetBuildingLandBasePrice(5, lex, 25000), 250); // the argument wins
}

} // namespace
