// The lexicon as the ownership-sheet frames and the bank pages walk it, on the shipped
// register: each caller's sequence, and sessions that keep their own position.
#include "Lexikon.h"
#include "LexikonTestSupport.h"

#include "QXDate.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const TLexikonItem *Named(const std::vector<TLexikonItem> &items, const char *utf8)
{
    const auto it =
        std::find_if(items.begin(), items.end(), [&](const TLexikonItem &item) { return QXToUtf8(item.Text) == utf8; });
    return it == items.end() ? nullptr : &*it;
}

// The sheet frame reads the population two years back and sets the date again.
TEST(LexikonSessionTest, PopulationTwoYearsBackAndTheDateRestored)
{
    Lexikon lex;
    lex.SetDatum(lexicontest::Day(2018, 6, 1));
    lex.SetKodKU(677655);  // Kuřim
    const uint32_t now = lex.PocetObyvatel();
    const int32_t today = lex.Datum();
    lex.SetDatum(today - 730);
    EXPECT_EQ(lex.PocetObyvatel(), 11051u);  // the count in force on 1.6.2016
    lex.SetDatum(today);
    EXPECT_EQ(lex.PocetObyvatel(), now);
    EXPECT_EQ(now, 10981u);
    EXPECT_EQ(lex.KodKU(), 677655u);  // the date moves nothing else
}

// A bank page looks up a postcode by the town's name and puts the territory back.
TEST(LexikonSessionTest, PostcodeByTownNameWithTheTerritoryRestored)
{
    Lexikon lex;
    lex.SetKodKU(610372);  // Veveří, Brno
    const uint32_t kept = lex.KodKU();
    const auto places = lex.FindObec(Utf8ToQX("Kuřim"));
    ASSERT_EQ(places.size(), 1u);
    lex.SetKodKU(lex.GetKUForCastObce(places[0].Id));
    ASSERT_TRUE(lex.ValidData());
    EXPECT_EQ(lex.PSC(), 66434u);
    EXPECT_EQ(QXToUtf8(lex.NazevObce()), "Kuřim");
    lex.SetKodKU(kept);
    EXPECT_EQ(QXToUtf8(lex.NazevKU()), "Veveří");
    EXPECT_EQ(lex.PSC(), 60200u);
}

// The sheet frame's choice lists: region, its districts, their municipalities, the territories.
TEST(LexikonSessionTest, RegionToTerritoryCascade)
{
    Lexikon lex;
    const auto regions = lex.GetKraje();
    EXPECT_EQ(regions.size(), 14u);
    const TLexikonItem *region = Named(regions, "Jihomoravský kraj");
    ASSERT_NE(region, nullptr);
    const auto districts = lex.GetOkresy(static_cast<uint8_t>(region->Code));
    const TLexikonItem *district = Named(districts, "Brno-venkov");
    ASSERT_NE(district, nullptr);
    const auto municipalities = lex.GetObce(static_cast<uint8_t>(region->Code), static_cast<uint8_t>(district->Code));
    const TLexikonItem *municipality = Named(municipalities, "Kuřim");
    ASSERT_NE(municipality, nullptr);
    const auto territories = lex.GetKUForObec(static_cast<uint32_t>(municipality->Code));
    ASSERT_FALSE(territories.empty());
    for (const TLexikonItem &territory : territories) {
        lex.SetKodKU(static_cast<uint32_t>(territory.Code));
        ASSERT_TRUE(lex.ValidData()) << QXToUtf8(territory.Text);
        EXPECT_EQ(lex.KodKraje(), region->Code);
        EXPECT_EQ(lex.KodOkresu(), district->Code);
        EXPECT_EQ(lex.KodObce(), static_cast<uint32_t>(municipality->Code));
        EXPECT_EQ(QXToUtf8(lex.NazevKU()), QXToUtf8(territory.Text));
    }
    EXPECT_FALSE(lex.GetCastiObce(static_cast<uint32_t>(municipality->Code)).empty());
    // a region that does not exist has no districts
    EXPECT_TRUE(lex.GetOkresy(0).empty());
}

TEST(LexikonSessionTest, UnknownTerritoryGivesItsMessageAndLeavesNoData)
{
    Lexikon lex;
    lex.SetKodKU(677655);
    lex.SetKodKU(999999);
    EXPECT_FALSE(lex.ValidData());
    EXPECT_EQ(QXToUtf8(lex.ErrorMessage()), "Lexikon neobsahuje údaje o katastrálním území s kódem 999999.");
    EXPECT_EQ(lex.PSC(), 0u);
    EXPECT_EQ(lex.KodObce(), 0u);
}

TEST(LexikonSessionTest, SessionsKeepTheirOwnPosition)
{
    Lexikon document;
    document.SetDatum(lexicontest::Day(2018, 6, 1));
    document.SetKodKU(677655);
    const std::unique_ptr<ILexikon> report = document.NewSession();
    ASSERT_NE(report, nullptr);
    EXPECT_FALSE(report->ValidData());  // a new session stands nowhere
    report->SetKodKU(727164);           // Vinohrady, Praha
    report->SetDatum(lexicontest::Day(2016, 6, 1));
    EXPECT_EQ(QXToUtf8(report->NazevObce()), "Praha");
    EXPECT_EQ(QXToUtf8(document.NazevObce()), "Kuřim");
    EXPECT_EQ(document.PocetObyvatel(), 10981u);
    EXPECT_EQ(document.Datum(), lexicontest::Day(2018, 6, 1));

    // a session outlives the lexicon it came from: the database stays open for it
    std::unique_ptr<ILexikon> second;
    {
        Lexikon first;
        second = first.NewSession();
    }
    second->SetKodKU(610372);
    EXPECT_EQ(second->PSC(), 60200u);
    const std::unique_ptr<ILexikon> third = second->NewSession();
    third->SetKodKU(677655);
    EXPECT_EQ(QXToUtf8(second->NazevKU()), "Veveří");
    EXPECT_EQ(QXToUtf8(third->NazevKU()), "Kuřim");
}

}  // namespace
