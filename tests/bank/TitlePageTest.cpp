// The title page's checks and texts: dates against the program's clock, the estimate number,
// the property-type tables and their conversion, "Banka", the client's postcode and the parts
// list.
#include "TitlePage.h"

#include "BankReview.h"
#include "CodeLists.h"
#include "Cp1250.h"
#include "HookGuard.h"
#include "ILexikon.h"
#include "Posudek.h"
#include "QXClock.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "RulesTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The Czech literals go through _cz because the tests compare with the validator's text byte for
// byte, so both sides have to be in the same encoding.
const std::string kFuture = "Chybně zadané datum. Uvedené datum ještě nenastalo!"_cz;
const std::string kBefore2000 = "Chybně zadané datum. Zadané datum musí být po 1.1.2000"_cz;

// An empty result means the date is accepted. The std::string return type copies the characters
// while the validator's result is still alive, so a caller never holds a pointer into it.
std::string Check(const char *text, int daysAhead) { return ValidateBQDate(TQXString(text), daysAhead).ToCharPtr(); }

TEST(BankTitlePageTest, DatesAgainstTheClock)
{
    const TQXFixedClock clock(2026, 3, 10, 12);
    // The guard is declared after the clock and so is destroyed first; the clock must outlive it.
    const TQXClockGuard guard(clock);
    // The rows sit on both sides of each limit. With the clock on 10.3.2026 and 14 days ahead,
    // 24.3.2026 is the last accepted day and 25.3.2026 is refused. 1.1.2000 itself passes, and the
    // lower limit does not move with DaysAhead.
    struct Case {
        const char *Text;
        int DaysAhead;
        std::string Message;  // "" valid, "*" the date's own message
    } cases[] = {
        {"", 0, ""},
        {"10.3.2026", 0, ""},
        {"11.3.2026", 0, kFuture},
        {"1.1.2000", 0, ""},
        {"31.12.1999", 0, kBefore2000},
        {"24.3.2026", 14, ""},
        {"25.3.2026", 14, kFuture},
        {"31.12.1999", 14, kBefore2000},
        {"x.y", 0, "*"},
        {"32.1.2020", 14, "*"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        const std::string got = Check(c.Text, c.DaysAhead);
        if (c.Message == "*")
            EXPECT_FALSE(got.empty());
        else
            EXPECT_EQ(got, c.Message);
        // For an unreadable date the test does not fix the wording, only that the message is
        // neither of the two range messages. For the other rows the first operand is true and this
        // line checks nothing.
        EXPECT_TRUE(c.Message != "*" || (got != kFuture && got != kBefore2000));
    }
}

// Type 0 takes digits only when the valuation year is 2008 or later; types 55 and 99 take other
// characters and are limited by length alone, whatever the year.
TEST(BankTitlePageTest, EstimateNumberRules)
{
    const std::string digitsOnly =
        "Číslo odhadu musí být pouze jedna číselná hodnota označující pořadové číslo odhadu v daném roce.Do "
        "tisku bude číslo odhadu automaticky složeno ve tvaru číslo odhadce/číslo odhadu/rok."_cz;
    const std::string tooLong = "Číslo odhadu může být maximálně 26 znaků dlouhé."_cz;
    // 26 and 27 characters stand on either side of the length limit. Neither string contains a
    // digit, so the accepted row also shows that the digits rule is not applied to type 55. The
    // table keeps their c_str() pointers, so both strings must outlive the loop.
    const std::string chars26(26, 'a'), chars27(27, '/');
    struct Case {
        const char *Number;
        uint32_t Type;
        const char *Date;
        // Decides the outcome only where Date cannot be read: "12/2007" with the date "bad" is
        // refused under a 2026 clock and accepted under a 2007 one.
        int ClockYear;
        std::string Message;
    } cases[] = {
        {"12/2010", 0, "15.3.2010", 2026, digitsOnly},
        {"12", 0, "15.3.2010", 2026, ""},
        {"", 0, "15.3.2010", 2026, ""},
        {"12/2010", 0, "15.3.2007", 2026, ""},
        {"12", 0, "15.3.2007", 2026, ""},
        {"12/2007", 0, "1.1.2008", 2026, digitsOnly},
        // an unreadable valuation date: today decides
        {"12/2007", 0, "bad", 2026, digitsOnly},
        {"12/2007", 0, "bad", 2007, ""},
        {chars26.c_str(), 55, "15.3.2010", 2026, ""},
        {chars27.c_str(), 55, "15.3.2010", 2026, tooLong},
        {chars27.c_str(), 99, "15.3.2007", 2026, tooLong},
        {"A-1/2010", 99, "15.3.2010", 2026, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Number << " " << c.Type << " " << c.Date);
        // Clock and guard live for one row, so each row runs under its own year.
        const TQXFixedClock clock(c.ClockYear, 6, 1);
        const TQXClockGuard guard(clock);
        EXPECT_EQ(std::string(ValidateBQEstimateNumber(TQXString(c.Number), c.Type, TQXString(c.Date)).ToCharPtr()),
                  c.Message);
    }
}

TEST(BankTitlePageTest, PropertyTypeConversionPairsTheSimplifiedFlat)
{
    struct Case {
        uint32_t Code;
        // The table to convert into: true for the internal codes, false for the ordinary ones.
        // Mostly the two differ by 100, as 5 and 105 do, but 31 pairs with 1031 and not 131, while
        // 55 and 81 stay as they are. A code already in the target table comes back unchanged, so
        // converting twice does no harm.
        bool Internal;
        uint32_t Expected;
    } cases[] = {
        {0, true, 100},    {5, true, 105},    {31, true, 1031}, {81, true, 81},    {55, true, 55},
        {103, true, 103},  {1031, true, 1031}, {104, false, 4}, {100, false, 0}, {1031, false, 31}, {31, false, 31},
        {81, false, 81},   {99, false, 99},   {150, false, 50},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ConvertBQPropertyType(c.Code, c.Internal), c.Expected) << c.Code << " " << c.Internal;
}

// The codes of a table with the text the closed box shows.
std::map<int32_t, std::string> Entries(const SelItem *items)
{
    // Keyed by code, so the entries come out in ascending order and a repeated code counts once,
    // with the later text kept.
    std::map<int32_t, std::string> entries;
    // The walk stops only at the SEL_TABLE_END entry, so a table without one would be read past
    // its end. Group markers are skipped because they are not choices, and data, where it is set,
    // takes precedence over text.
    for (; items->id != SEL_TABLE_END; ++items)
        if (items->id != SEL_GROUP_BEGIN && items->id != SEL_GROUP_END)
            entries[items->id] = items->data ? static_cast<const char *>(items->data) : items->text;
    return entries;
}

TEST(BankTitlePageTest, SelectionTables)
{
    const auto ordinary = Entries(GetBQPropertyTypeSelItems(false));
    const auto internal = Entries(GetBQPropertyTypeSelItems(true));
    // 34 distinct codes here against 33 in the internal table; code 99 has no internal
    // counterpart, which is why the conversion loop below leaves it out.
    EXPECT_EQ(ordinary.size(), 9u + 2 + 22 + 1);
    EXPECT_EQ(internal.size(), 9u + 2 + 22);
    EXPECT_EQ(ordinary.at(81), std::string("Developerský projekt - RD"_cz));
    EXPECT_EQ(ordinary.at(51), std::string("Komerční nemovitosti - dům s nájemními byty"_cz));
    EXPECT_EQ(ordinary.at(72), std::string("Komerční nemovitosti - jiná stavba"_cz));
    EXPECT_EQ(internal.at(51), std::string("Dům s nájemními byty"_cz));
    EXPECT_EQ(internal.at(1031), std::string("Bytová jednotka - zjednodušená"_cz));
    EXPECT_EQ(internal.count(99), 0u);
    EXPECT_EQ(internal.count(3), 0u);
    // every code of one table converts into a code of the other
    for (const auto &[code, text] : ordinary)
        if (code != 99)
            EXPECT_EQ(internal.count(static_cast<int32_t>(ConvertBQPropertyType(code, true))), 1u) << code;
    // The way back needs no exception: each internal code must lead to an ordinary one, so a type
    // added to one table alone fails in one of these two loops.
    for (const auto &[code, text] : internal)
        EXPECT_EQ(ordinary.count(static_cast<int32_t>(ConvertBQPropertyType(code, false))), 1u) << code;

    // 5 and 105 are the same type in the two tables and must offer the same states, so the
    // function has to recognise both codes.
    struct Case {
        uint32_t Type;
        std::vector<int32_t> States;
    } states[] = {{5, {0, 2}}, {105, {0, 2}}, {81, {0, 1}}, {0, {0, 1, 2}}, {55, {0, 1, 2}}, {99, {0, 1, 2}}};
    for (const Case &c : states) {
        std::vector<int32_t> got;
        // Entries sorts by code, so the expected lists are ascending and the order of the items in
        // the table itself is not tested.
        for (const auto &[code, text] : Entries(GetBQConstructionStateSelItems(c.Type)))
            got.push_back(code);
        EXPECT_EQ(got, c.States) << c.Type;
    }
}

TEST(BankTitlePageTest, BrandTexts)
{
    // 272 and 288 share the purpose text but not the logo, so one cannot be derived from the
    // other.
    struct Case {
        int32_t Brand;
        std::string Purpose, Logo;
    } cases[] = {
        {256, "Pro účely úvěrového řízení u Trevanky, a.s."_cz, "Graphics/bq_logo.bmp"},
        {272, "Pro účely úvěrového řízení u Brelky, a.s."_cz, "Graphics/brelka_logo.bmp"},
        {288, "Pro účely úvěrového řízení u Brelky, a.s."_cz, "Graphics/ferna_logo.bmp"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GetBQPurposeText(c.Brand), c.Purpose);
        EXPECT_EQ(GetBQLogoFile(c.Brand), c.Logo);
    }
}

class BankTitleDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the review is created, so that any lexicon the review asks for is the fake
        // one.
        TQXReview::LexiconFactory.Set(
            [] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
        review = std::make_unique<TQXReview>(GetBQReview());
    }

    std::string Text(const char *item) { return review->Data.GetString(item).ToCharPtr(); }

    // Being declared ahead of review, it exists before SetUp replaces the factory and is destroyed
    // only after the review is gone.
    testsupport::HookGuard hooks;
    std::unique_ptr<TQXReview> review;
};

TEST_F(BankTitleDocumentTest, BankAsClientTakesTheHeadOfficeFromTheBanksFile)
{
    TQXDataObject &d = review->Data;
    // the file as shipped: no head office
    BankCodeLists.Set(ParseBankCodeLists("seznam;kod;nazev;klic\n"));
    // Filled beforehand so that the empty values expected below prove that SetBankAsClient clears
    // the previous client, rather than that the items were never set.
    for (const char *item : {"Objednatel.Jmeno", "Objednatel.Prijmeni", "Objednatel.CO", "Objednatel.DIC",
                             "Objednatel.Telefon", "Objednatel.Fax", "Objednatel.Email", "Objednatel.Ulice"})
        d.SetString(item, "old");
    SetBankAsClient(d);
    // The list has a header and no rows at this point, so the company name cannot come from it.
    EXPECT_EQ(Text("Objednatel.Spolecnost"), "Trevanka, a.s.");
    for (const char *item : {"Objednatel.Jmeno", "Objednatel.Prijmeni", "Objednatel.CO", "Objednatel.DIC",
                             "Objednatel.Telefon", "Objednatel.Fax", "Objednatel.Email", "Objednatel.Ulice"})
        EXPECT_EQ(Text(item), "") << item;

    // the lines the bank's administrator entered
    BankCodeLists.Set(ParseBankCodeLists("seznam;kod;nazev;klic\n"
                                         "ustredi;Ulice;Hlavní;0\n"
                                         "ustredi;CP;12;1\n"
                                         "ustredi;Mesto;Praha;2\n"
                                         "ustredi;PSC;110 00;3\n"
                                         "ustredi;ICO;12345678;4\n"));
    // Called again on the same data. The second column of a row names the item under "Objednatel."
    // and the third gives its value: "ustredi;CP;12;1" puts 12 into Objednatel.CP.
    SetBankAsClient(d);
    // The file text above is passed without _cz while the expected value has it, so this row also
    // covers the conversion of the file's encoding.
    EXPECT_EQ(Text("Objednatel.Ulice"), std::string("Hlavní"_cz));
    EXPECT_EQ(Text("Objednatel.CP"), "12");
    EXPECT_EQ(Text("Objednatel.Mesto"), "Praha");
    EXPECT_EQ(Text("Objednatel.PSC"), "110 00");
    EXPECT_EQ(Text("Objednatel.ICO"), "12345678");
    // No row names Jmeno, so it stays empty even when the head office is filled in.
    EXPECT_EQ(Text("Objednatel.Jmeno"), "");
}

TEST_F(BankTitleDocumentTest, PartsListColumnsAndLines)
{
    struct Case {
        uint8_t Kind;
        std::vector<std::string> Captions, Line;
    } cases[] = {
        {1, {"Poř. č."_cz, "Název části"_cz, "Vlastnický podíl"_cz}, {"2.", "Dvůr"_cz, "1/2"}},
        {2, {"Poř. č."_cz, "Název části"_cz, "Katastrální území"_cz, "Vlastnický podíl"_cz},
         {"2.", "Dvůr"_cz, "Libeň"_cz, "1/2"}},
    };
    // Handed over to the review's list by Insert and not deleted here.
    auto *part = new TQXPart(review.get());
    review->Parts.Insert(part);
    part->Data.SetString("Název"_cz, "Dvůr"_cz);
    // Set for both kinds, though only the line of kind 2 shows it; kind 1 must leave it out.
    part->Data.SetString("KU TXT", "Libeň"_cz);
    part->Data.SetDword("Podil 1", 1);
    part->Data.SetDword("Podil 2", 2);
    for (const Case &c : cases) {
        std::vector<std::string> captions, line;
        for (const TBQPartColumn &column : GetBQPartColumns(c.Kind))
            captions.emplace_back(column.Caption);
        // The index counts from zero and the printed number from one, so 1 gives "2.". The share
        // is put together from the two numbers as "1/2". Columns and line come from separate
        // functions and must keep the same order for each kind.
        for (const TQXString &text : MakeBQPartLine(part->Data, 1, c.Kind))
            line.emplace_back(text.ToCharPtr());
        EXPECT_EQ(captions, c.Captions);
        EXPECT_EQ(line, c.Line);
    }
}

// Two places named alike in two territories with their postcodes.
struct TownLexikon : rulestest::FakeLexikon {
    // The postcode and the validity follow from the current KU, so a lookup has to move the
    // lexicon to the place's territory before it reads them: 100 gives 11000, shown as "110 00".
    uint32_t PSC() const override { return KU == 100 ? 11000 : KU == 200 ? 27201 : 0; }
    int8_t ValidData() const override { return KU == 100 || KU == 200; }
    std::vector<TLexikonPlace> FindObec(const TQXString &text) const override
    {
        const std::string town = text.ToCharPtr();
        std::vector<TLexikonPlace> places;
        if (town == "Praha" || town == "Kladno") {
            TLexikonPlace place;
            place.Id = town == "Praha" ? 1 : 2;
            places.push_back(place);
        }
        if (town == "Lhota") {
            TLexikonPlace a, b;
            a.Id = 1;
            b.Id = 2;
            places = {a, b};
        }
        return places;
    }
    // Takes the Id that FindObec gave to the territory: place 1 to 100, place 2 to 200.
    uint32_t GetKUForCastObce(int32_t id) const override { return id == 1 ? 100 : id == 2 ? 200 : 0; }
};

TEST(BankTitlePostCodeTest, LookupLeavesTheLexiconWhereItWas)
{
    // A single match is taken without asking, two matches call the picker once, and none gives
    // false. "Nikde" has an answer ready, so its zero picks show that the picker was not called at
    // all.
    struct Case {
        const char *Town;
        int32_t Picked;  // the pick list's answer; -1 cancel
        bool Found;
        std::string PostCode;
        int Picks;
    } cases[] = {
        {"Praha", -1, true, "110 00", 0}, {"Kladno", -1, true, "272 01", 0}, {"Nikde", 1, false, "keep", 0},
        {"Lhota", 2, true, "272 01", 1},   {"Lhota", -1, false, "keep", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Town);
        TownLexikon lexicon;
        // A territory that none of the places leads to, so a lookup that left the lexicon at 100
        // or 200 would be noticed at the end of the row.
        lexicon.KU = 727121;
        int picks = 0;
        // When nothing is found or the choice is cancelled, the caller's text must survive
        // untouched.
        TQXString postCode("keep");
        const bool found = LookupBQPostCode(lexicon, TQXString(c.Town), [&](const std::vector<TLexikonPlace> &places) {
            ++picks;
            EXPECT_EQ(places.size(), 2u);
            return c.Picked;
        }, postCode);
        EXPECT_EQ(found, c.Found);
        EXPECT_EQ(std::string(postCode.ToCharPtr()), c.PostCode);
        EXPECT_EQ(picks, c.Picks);
        // Checked for each row, including the cancelled and the unsuccessful ones, because the
        // lexicon belongs to the caller and must come back on its own territory.
        EXPECT_EQ(lexicon.KodKU(), 727121u);
    }
}

}  // namespace
