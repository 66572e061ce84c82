// The lexicon's answers on the shipped register (the database the build made).
#include "Lexikon.h"
#include "LexikonBuilder.h"
#include "LexikonSearch.h"
#include "LexikonTestSupport.h"

#include "QXDate.h"
#include "QXException.h"
#include "TestSupport.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

namespace {

// Turns the texts of a list into UTF-8, in the same order, so that a whole list can be compared
// with literals and a mismatch prints readable names.
std::vector<std::string> Texts(const std::vector<TLexikonItem> &items)
{
    std::vector<std::string> texts;
    for (const auto &item : items)
        texts.push_back(QXToUtf8(item.Text));
    return texts;
}

// A list in the register's order: each text sorts after or level with the one before.
::testing::AssertionResult InCzechOrder(const ILexikon &lex, const std::vector<TLexikonItem> &items)
{
    // Comparing neighbours is enough for an ordered list. Level texts pass, since different codes
    // may share a name, and a list with fewer than two items passes without a comparison.
    for (size_t i = 1; i < items.size(); ++i)
        if (lex.Compare(items[i - 1].Text, items[i].Text) > 0)
            return ::testing::AssertionFailure() << QXToUtf8(items[i - 1].Text) << " before " << QXToUtf8(items[i].Text);
    return ::testing::AssertionSuccess();
}

TEST(LexikonTest, TerritoryPositionsOnItsMunicipality)
{
    // The rows cover the register's unusual shapes: a statutory city, a town whose territory bears
    // its own name, Praha with district number 0, a two-digit district number and a military
    // district. The words for the statute do not follow from its number alone: Brno and Praha both
    // have statute 4 but different texts.
    struct Case {
        uint32_t territory;
        const char *nazevKU;
        uint32_t obec;
        const char *nazevObce;
        uint8_t kraj, okres;
        const char *nazevOkresu, *nazevKraje;
        int8_t statut, cenaSP;
        uint8_t k5;
        uint32_t psc;
        const char *statutText;
    } cases[] = {
        {610372, "Veveří", 582786, "Brno", 62, 2, "Brno-město", "Jihomoravský kraj", 4, 2, 0, 60200,
         "statutární město"},
        {677655, "Kuřim", 583251, "Kuřim", 62, 3, "Brno-venkov", "Jihomoravský kraj", 2, 0, 3, 66434, "město"},
        {727164, "Vinohrady", 554782, "Praha", 11, 0, "Hlavní město Praha", "Hlavní město Praha", 4, 1, 0, 10000,
         "hlavní město"},
        // a district numbered above 9 (LAU 1 code CZ020A)
        {620386, "Černošice", 539139, "Černošice", 21, 10, "Praha-západ", "Středočeský kraj", 2, 0, 3, 25226,
         "město"},
        // a military district: a municipality of the register without population
        {614122, "Stříbrná u Březiny", 592935, "Březina", 62, 6, "Vyškov", "Jihomoravský kraj", 0, 0, 4, 68201,
         "vojenský újezd"},
    };
    // One lexicon goes through all the cases, so a value left over from the previous territory
    // would show up in the next one. Before the first SetKodKU it stands on no territory and has
    // no valid data.
    Lexikon lex;
    EXPECT_FALSE(lex.ValidData());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nazevKU);
        lex.SetKodKU(c.territory);
        // ASSERT ends the test here, because without a position the getters below would only
        // repeat the same failure for each field.
        ASSERT_TRUE(lex.ValidData());
        EXPECT_TRUE(lex.ErrorMessage().IsEmpty());
        EXPECT_EQ(lex.KodKU(), c.territory);
        EXPECT_EQ(QXToUtf8(lex.NazevKU()), c.nazevKU);
        EXPECT_EQ(lex.KodObce(), c.obec);
        EXPECT_EQ(QXToUtf8(lex.NazevObce()), c.nazevObce);
        EXPECT_EQ(lex.KodKraje(), c.kraj);
        EXPECT_EQ(lex.KodOkresu(), c.okres);
        EXPECT_EQ(QXToUtf8(lex.NazevOkresu()), c.nazevOkresu);
        EXPECT_EQ(QXToUtf8(lex.NazevKraje()), c.nazevKraje);
        EXPECT_EQ(lex.Statut(), c.statut);
        EXPECT_EQ(lex.KodCenySP(), c.cenaSP);
        EXPECT_EQ(lex.TridaK5(), c.k5);
        EXPECT_EQ(lex.PSC(), c.psc);
        EXPECT_EQ(QXToUtf8(lex.StatutText()), c.statutText);
        // what the register does not hold stays empty (data/lexicon/README.md)
        EXPECT_EQ(lex.Vymera(), 0u);
        // These getters give zero, empty texts or empty lists even on a valid position, so a
        // caller cannot tell from ValidData whether they hold anything.
        EXPECT_EQ(lex.PocetPracujicich(), 0u);
        EXPECT_EQ(lex.Vybaveni(), 0);
        EXPECT_EQ(lex.PrumCenaZem(), 0.0);
        EXPECT_EQ(lex.KodPrirazkyZP(), 0);
        EXPECT_EQ(lex.IsSatelit(), 0);
        EXPECT_TRUE(lex.CMNazev().IsEmpty());
        EXPECT_EQ(lex.CMPlatnostOd(), 0);
        EXPECT_TRUE(lex.KPNazev().IsEmpty());
        EXPECT_TRUE(lex.GetZmeny(c.obec).empty());
    }
}

TEST(LexikonTest, UnknownTerritoryHasNoDataAndSaysWhy)
{
    Lexikon lex;
    // The lexicon first stands on a known territory, so the empty values below prove that a failed
    // SetKodKU clears the old position instead of keeping it.
    lex.SetKodKU(727024);
    ASSERT_TRUE(lex.ValidData());
    lex.SetKodKU(123);
    EXPECT_FALSE(lex.ValidData());
    EXPECT_EQ(lex.KodObce(), 0u);
    EXPECT_EQ(lex.PocetObyvatel(), 0u);
    EXPECT_TRUE(lex.NazevObce().IsEmpty());
    EXPECT_TRUE(lex.StatutText().IsEmpty());
    EXPECT_EQ(QXToUtf8(lex.ErrorMessage()), "Lexikon neobsahuje údaje o katastrálním území s kódem 123.");
}

TEST(LexikonTest, PopulationFollowsTheReferenceDate)
{
    Lexikon lex;
    // The territory is set once, before the loop: a new reference date takes effect on the
    // population without another SetKodKU.
    lex.SetKodKU(677655);  // Kuřim: counts from 2010 to 2018
    // A count applies from its own day on: 31.12.2015 still gives 10971 and 1.1.2016 already
    // 11051. Outside the counted years the nearest count is used, so the result is not zero just
    // because the date is too early or too late.
    struct Case {
        int32_t day;
        uint32_t inhabitants;
    } cases[] = {
        {lexicontest::Day(2005, 5, 1), 10632},   // before the first count: the first
        {lexicontest::Day(2010, 1, 1), 10632},
        {lexicontest::Day(2015, 12, 31), 10971},
        {lexicontest::Day(2016, 1, 1), 11051},
        {lexicontest::Day(2018, 1, 1), 10981},
        {lexicontest::Day(2026, 6, 30), 10981},  // after the last count: the last
    };
    for (const Case &c : cases) {
        lex.SetDatum(c.day);
        EXPECT_EQ(lex.Datum(), c.day);
        EXPECT_EQ(lex.PocetObyvatel(), c.inhabitants) << c.day;
    }
    // the ownership sheet looks two years back and returns
    lex.SetDatum(lexicontest::Day(2018, 6, 1));
    // The date is a number of days. From 1.6.2018 back 730 days is exactly 1.6.2016, since the
    // leap day of 2016 lies before that date, and the count valid from 1.1.2016 applies.
    lex.SetDatum(lex.Datum() - 730);
    EXPECT_EQ(lex.PocetObyvatel(), 11051u);

    // The reference date is still the one two years back. A municipality without counts gives 0
    // although its data are valid, so 0 inhabitants does not mean an unknown territory.
    lex.SetKodKU(614122);  // military district Březina
    ASSERT_TRUE(lex.ValidData());
    EXPECT_EQ(lex.PocetObyvatel(), 0u);
}

TEST(LexikonTest, ListsWalkRegionsDistrictsMunicipalitiesAndTerritories)
{
    Lexikon lex;
    // Regions come ordered by their code, from 11 to 81, while the lists below them are ordered by
    // name.
    const auto regions = lex.GetKraje();
    ASSERT_EQ(regions.size(), 14u);
    EXPECT_EQ(regions.front().Code, 11);
    EXPECT_EQ(QXToUtf8(regions.front().Text), "Hlavní město Praha");
    EXPECT_EQ(regions.back().Code, 81);

    // Czech order: "Ch" after "H", "ř" after "r"
    EXPECT_EQ(Texts(lex.GetOkresy(42)), (std::vector<std::string>{"Děčín", "Chomutov", "Litoměřice", "Louny", "Most",
                                                                  "Teplice", "Ústí nad Labem"}));
    // "Břeclav" follows both Brno districts because "ř" is a letter of its own after "r"; the
    // hyphenated names are ordered by what comes after the hyphen.
    EXPECT_EQ(Texts(lex.GetOkresy(62)), (std::vector<std::string>{"Blansko", "Brno-město", "Brno-venkov", "Břeclav",
                                                                  "Hodonín", "Vyškov", "Znojmo"}));
    // The set drops duplicates and sorts by number, so its size counts distinct districts and its
    // last element is the highest code. The statistical code writes numbers above 9 as letters, 12
    // as C.
    std::set<int32_t> codes;
    for (const auto &d : lex.GetOkresy(21))
        codes.insert(d.Code);
    EXPECT_EQ(codes.size(), 12u);
    EXPECT_EQ(*codes.rbegin(), 12);  // Rakovník, CZ020C

    const auto towns = lex.GetObce(62, 3);
    EXPECT_TRUE(InCzechOrder(lex, towns));
    // Looked up by code, as a name need not be unique in a list.
    const auto kurim = std::find_if(towns.begin(), towns.end(), [](const auto &t) { return t.Code == 583251; });
    ASSERT_NE(kurim, towns.end());
    EXPECT_EQ(QXToUtf8(kurim->Text), "Kuřim");

    // Expected number of territories, from the capital through a town with a single one to a
    // military district, which has territories in the register like other municipalities.
    struct Case {
        uint32_t municipality;
        size_t territories;
    } cases[] = {{554782, 112}, {582786, 48}, {583251, 1}, {592935, 6}};
    for (const Case &c : cases) {
        const auto territories = lex.GetKUForObec(c.municipality);
        EXPECT_EQ(territories.size(), c.territories) << c.municipality;
        EXPECT_TRUE(InCzechOrder(lex, territories));
    }
    // Czech order takes "ě" for "e": Běchovice before Benice
    EXPECT_EQ(Texts(lex.GetKUForObec(554782)).front(), "Běchovice");
    // Brno-město holds Brno alone
    EXPECT_EQ(Texts(lex.GetKUForOkres(62, 2)), Texts(lex.GetKUForObec(582786)));

    // Parts and territories are separate lists, though Brno happens to have 48 of each.
    const auto parts = lex.GetCastiObce(582786);
    EXPECT_EQ(parts.size(), 48u);
    EXPECT_TRUE(InCzechOrder(lex, parts));
    EXPECT_EQ(Texts(lex.GetCastiObce(583251)), std::vector<std::string>{"Kuřim"});

    // Codes that match nothing give an empty list and no exception. District 62/35 lies within the
    // allowed range of 0 to 35 but does not exist.
    EXPECT_TRUE(lex.GetOkresy(99).empty());
    EXPECT_TRUE(lex.GetObce(62, 35).empty());
    EXPECT_TRUE(lex.GetKUForObec(1).empty());
}

// The walk the ownership-sheet and bank pages make, over the whole register: every
// territory reached through the lists positions the lexicon on the municipality, district
// and region it was reached from.
TEST(LexikonTest, EveryTerritoryOfTheRegisterIsReachedAndPositioned)
{
    Lexikon lex;
    // A fixed date keeps the number of municipalities without population independent of the day
    // the test runs.
    lex.SetDatum(lexicontest::Day(2018, 1, 1));
    // Totals over the whole walk. A list that leaves out a row or gives it twice changes them,
    // even where each single territory positions correctly.
    size_t districts = 0, municipalities = 0, territories = 0, parts = 0, withoutPopulation = 0;
    for (const auto &region : lex.GetKraje()) {
        for (const auto &district : lex.GetOkresy(static_cast<uint8_t>(region.Code))) {
            ++districts;
            // Counts the district's territories as reached through its municipalities, to be
            // compared with the list that GetKUForOkres gives directly.
            size_t inDistrict = 0;
            for (const auto &town : lex.GetObce(static_cast<uint8_t>(region.Code), static_cast<uint8_t>(district.Code))) {
                ++municipalities;
                parts += lex.GetCastiObce(static_cast<uint32_t>(town.Code)).size();
                for (const auto &ku : lex.GetKUForObec(static_cast<uint32_t>(town.Code))) {
                    ++territories;
                    ++inDistrict;
                    // Moves the lexicon while the lists of the outer loops are still being walked;
                    // their items must therefore not change with the position.
                    lex.SetKodKU(static_cast<uint32_t>(ku.Code));
                    // The checks in this loop are ASSERTs, so a general fault stops at the first
                    // territory instead of printing thousands of failures; the code in the message
                    // tells which one it was.
                    ASSERT_TRUE(lex.ValidData()) << ku.Code;
                    ASSERT_EQ(lex.KodObce(), static_cast<uint32_t>(town.Code)) << ku.Code;
                    ASSERT_EQ(lex.KodOkresu(), district.Code) << ku.Code;
                    ASSERT_EQ(lex.KodKraje(), region.Code) << ku.Code;
                    ASSERT_TRUE(lex.NazevKU() == ku.Text && lex.NazevObce() == town.Text &&
                                lex.NazevOkresu() == district.Text && lex.NazevKraje() == region.Text)
                        << ku.Code;
                    // 10000 is the lowest five-digit postcode, so this also rejects the 0 that
                    // stands for no data.
                    ASSERT_GE(lex.PSC(), 10000u) << ku.Code;
                    ASSERT_FALSE(lex.StatutText().IsEmpty()) << ku.Code;
                }
                // The lexicon still stands on the town's last territory. The population belongs to
                // the municipality, so it does not matter which of its territories that is, but
                // the town must have at least one; otherwise the previous town's count would be
                // read. The comparison adds 1 or 0.
                withoutPopulation += lex.PocetObyvatel() == 0;
            }
            // The district's own list has to be as long as the lists of its municipalities
            // together.
            EXPECT_EQ(lex.GetKUForOkres(static_cast<uint8_t>(region.Code), static_cast<uint8_t>(district.Code)).size(),
                      inDistrict);
        }
    }
    // The same totals that the checks on the database expect, reached here through the lexicon's
    // lists instead of SQL.
    EXPECT_EQ(districts, 77u);
    EXPECT_EQ(municipalities, 6258u);
    EXPECT_EQ(territories, 13078u);
    EXPECT_EQ(parts, 15104u);
    EXPECT_EQ(withoutPopulation, 4u);  // the military districts
}

TEST(LexikonTest, FindObecMatchesPlaceOrMunicipalityIgnoringCase)
{
    Lexikon lex;
    // The odd capitals include a letter outside ASCII, so folding only A to Z would not find the
    // town.
    const auto one = lex.FindObec(Utf8ToQX("kuŘim"));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(QXToUtf8(one[0].CastObce), "Kuřim");
    EXPECT_EQ(QXToUtf8(one[0].Obec), "Kuřim");
    EXPECT_EQ(QXToUtf8(one[0].Okres), "Brno-venkov");
    EXPECT_EQ(QXToUtf8(one[0].Kraj), "Jihomoravský kraj");
    EXPECT_EQ(one[0].PSC, 66434u);
    // The Id of the part is what leads on to a territory: GetKUForCastObce turns it into the code
    // that SetKodKU takes.
    EXPECT_EQ(one[0].Id, 412015);
    EXPECT_EQ(lex.GetKUForCastObce(one[0].Id), 677655u);

    // a municipality's name finds all its parts, though none is called so
    const auto prague = lex.FindObec("PRAHA");
    // None of the 112 parts is called Praha, so all of them come from the match on the
    // municipality's name.
    ASSERT_EQ(prague.size(), 112u);
    for (const auto &p : prague)
        EXPECT_EQ(QXToUtf8(p.Obec), "Praha");
    EXPECT_EQ(QXToUtf8(prague[0].CastObce), "Běchovice");  // sorted by the part's name

    // a part of Praha by its own name; a part lying in several postcode areas gives its first
    const auto vinohrady = lex.FindObec("Vinohrady");
    // Picked by Id, since a search by name may bring parts of the same name from other
    // municipalities.
    const auto inPrague = std::find_if(vinohrady.begin(), vinohrady.end(), [](const auto &p) { return p.Id == 490229; });
    ASSERT_NE(inPrague, vinohrady.end());
    EXPECT_EQ(inPrague->PSC, 10000u);
    EXPECT_EQ(lex.GetKUForCastObce(inPrague->Id), 727164u);

    // parts called so and the parts of the municipalities called so
    const auto novaVes = lex.FindObec(Utf8ToQX("nová ves"));
    // A part that matches by its own name and by its municipality's name is still one result; the
    // loop accepts either match.
    EXPECT_EQ(novaVes.size(), 74u);
    for (const auto &p : novaVes)
        EXPECT_TRUE(QXToUtf8(p.CastObce) == "Nová Ves" || QXToUtf8(p.Obec) == "Nová Ves") << QXToUtf8(p.CastObce);

    EXPECT_TRUE(lex.FindObec("Atlantida").empty());
    EXPECT_TRUE(lex.FindObec("").empty());
    EXPECT_TRUE(lex.FindObec("Kuř").empty());  // a whole name, not a beginning
    // An Id that belongs to no part gives 0, which is no territory code, and no exception.
    EXPECT_EQ(lex.GetKUForCastObce(-5), 0u);
}

TEST(LexikonTest, NameListIsSearchedByItsBeginningInCzechOrder)
{
    Lexikon lex;
    const auto names = lex.GetSeznamObci();
    // The 6258 municipalities account for part of the list, and the other 9022 entries are parts
    // whose names differ from their municipality's.
    ASSERT_EQ(names.size(), 15280u);  // municipalities and their differently named parts
    EXPECT_TRUE(InCzechOrder(lex, names));
    // A name may repeat under different codes, so only the pair of name and code has to be unique.
    std::set<std::pair<std::string, int32_t>> seen;
    for (const auto &n : names)
        EXPECT_TRUE(seen.insert({QXToUtf8(n.Text), n.Code}).second) << QXToUtf8(n.Text) << " twice";
    // no part bears the name of these municipalities; they are listed all the same
    EXPECT_TRUE(seen.count({"Praha", 554782}));
    EXPECT_TRUE(seen.count({"Strakonice", 550787}));

    // Gives the index of the entry that the typed text selects, as a list box would use it.
    auto at = [&](const char *text) { return LexikonSearch(lex, names, Utf8ToQX(text)); };
    const size_t kurim = at("Kuřim");
    EXPECT_EQ(QXToUtf8(names[kurim].Text), "Kuřim");
    EXPECT_EQ(names[kurim].Code, 583251);
    // a beginning selects the first name that starts with it, case ignored
    struct Case {
        const char *typed;
        const char *starts;
    } cases[] = {{"kuř", "Kuř"}, {"Ch", "Ch"}, {"ústí n", "Ústí n"}, {"Nová Ves", "Nová Ves"}};
    for (const Case &c : cases) {
        // The selected entry is the first one with that beginning: it starts with the typed text,
        // and the entry just before it sorts below that text. Checking one neighbour is enough
        // because the list is in order.
        const size_t i = at(c.typed);
        ASSERT_LT(i, names.size());
        EXPECT_EQ(QXToUtf8(names[i].Text).rfind(c.starts, 0), 0u) << c.typed << ": " << QXToUtf8(names[i].Text);
        // Guards the index i - 1 in the next line, which would wrap round for the first entry.
        ASSERT_GT(i, 0u);
        EXPECT_LT(lex.Compare(names[i - 1].Text, Utf8ToQX(c.typed)), 0) << c.typed;
    }
    // "Ch" is a letter of its own after "H"
    EXPECT_EQ(QXToUtf8(names[at("Ch") - 1].Text).rfind('H', 0), 0u);

    EXPECT_EQ(at(""), 0u);  // sorts before every entry
    // A text that sorts after all names stays on the last entry, so the result is a valid index
    // for any text as long as the list has entries.
    EXPECT_EQ(at("Žžžžž"), names.size() - 1);
    // For an empty list the result is 0 too, which is then not a valid index; a caller has to test
    // the list before using it.
    EXPECT_EQ(LexikonSearch(lex, {}, "Brno"), 0u);
    // only the field's length of the text counts
    const std::string longText = "Kuřim" + std::string(400, 'a');
    // The long text has 405 characters and the shorter one 255. Both must select the same entry,
    // so whatever is typed beyond the field's length does not move the selection.
    EXPECT_EQ(at(longText.c_str()), at(("Kuřim" + std::string(250, 'a')).c_str()));
}

TEST(LexikonTest, CompareFollowsCzechCollation)
{
    Lexikon lex;
    // Pairs that plain byte order would get wrong: "Ch" belongs between H and I, so Hradec comes
    // before Chrudim and Cheb after Čáslav; "ř" follows "r", so Rakovník comes before Řevnice. A
    // name that is the beginning of another sorts first.
    struct Case {
        const char *left, *right;
        int sign;
    } cases[] = {
        {"Hradec", "Chrudim", -1}, {"Chrudim", "Ivančice", -1}, {"Cheb", "Čáslav", 1},
        {"Kuřim", "Kuřimany", -1}, {"Brno", "Brno", 0},         {"Rakovník", "Řevnice", -1},
    };
    for (const Case &c : cases) {
        const int got = lex.Compare(Utf8ToQX(c.left), Utf8ToQX(c.right));
        // Only the sign of Compare has a meaning, so the result is reduced to -1, 0 or 1 before it
        // is compared: 5 would become 1 - 0 = 1 and -3 would become 0 - 1 = -1.
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.left << " / " << c.right;
    }
}

TEST(LexikonTest, VersionsNameTheLayoutAndTheData)
{
    Lexikon lex;
    // The layout's number is compared as text with the builder's constant, so a lexicon that reads
    // another layout than the builder writes fails here.
    EXPECT_EQ(QXToUtf8(lex.ComVersion()), std::to_string(kLexikonSchemaVersion));
    std::ifstream in(std::string(VALMERO_TEST_DATA_DIR) + "/lexicon/version.txt");
    std::string line;
    // Only the first line counts as the version. A file that cannot be opened leaves the line
    // empty, which the assertion below catches before two empty texts could match.
    std::getline(in, line);
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(QXToUtf8(lex.DataVersion()), line);
}

TEST(LexikonTest, SourceTreeReadsTheBuiltDatabase)
{
    // For the source tree's data folder the path leads to the database made by the build, and a
    // slash at the end of the folder makes no difference.
    EXPECT_EQ(Lexikon::DatabasePath(VALMERO_TEST_DATA_DIR), VALMERO_LEXICON_DB);
    EXPECT_EQ(Lexikon::DatabasePath(std::string(VALMERO_TEST_DATA_DIR) + "/"), VALMERO_LEXICON_DB);
}

TEST(LexikonTest, DatabaseOfTheDataFolderIsPreferred)
{
    testsupport::TempDir dir;
    // The layout of a data folder: the database lies in its "lexicon" subfolder.
    std::filesystem::create_directory(dir.Path() / "lexicon");
    const std::string path = dir / "lexicon/lexikon.db";
    std::filesystem::copy_file(VALMERO_LEXICON_DB, path);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // One name is changed in the copy, so the lexicon's answer tells which of the two otherwise
    // equal databases was opened.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE municipality SET name = 'Databáze' WHERE code = 582786", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    // Closed before the lexicon opens the same file, so the change is complete on disk and no
    // connection of the test is left on it.
    sqlite3_close(db);
    EXPECT_EQ(Lexikon::DatabasePath(dir.Path().string()), path);
    Lexikon lex(dir.Path().string());
    // Territory 610003 belongs to municipality 582786, whose name was changed above.
    lex.SetKodKU(610003);
    EXPECT_EQ(QXToUtf8(lex.NazevObce()), "Databáze");
}

TEST(LexikonTest, MissingOrDamagedDatabaseIsRefused)
{
    {
        // The folder is empty, so neither the database nor its subfolder exists. The lexicon names
        // the path it expected instead of turning to the build's database.
        testsupport::TempDir dir;
        try {
            Lexikon lex(dir.Path().string());
            FAIL() << "no exception";
        } catch (const EQXException &e) {
            EXPECT_EQ(QXToUtf8(e.Message()), "Databáze lexikonu chybí: " + (dir / "lexicon/lexikon.db"));
        }
    }
    // A minimal database with the layout number the program reads, so the cases built on it fail
    // because of the changed header or length and not because of the version.
    const std::string table = "CREATE TABLE region (code INTEGER); PRAGMA user_version = 2;";
    // A file is either written byte for byte or made by SQLite from SQL, then patched or cut. The
    // byte in a message is the header field at fault: "SQLite format 3" has 15 bytes, so that file
    // ends at byte 15. Page size 0x03E8 is 1000, no power of two. With 0x0200, that is 512, and
    // 255 bytes reserved, 257 usable bytes remain, fewer than the 480 SQLite requires, and byte 20
    // is blamed. The count at byte 28 becomes 0x1000, 4096 pages, far more than the file has.
    struct Case {
        const char *what;
        std::string bytes;  // the file, or SQL that makes it
        bool sql;
        const char *message;  // after "Databáze lexikonu <path> "
        // Zero means no patch, so the very first byte cannot be patched this way.
        std::size_t patchAt = 0;  // the made file's header changed here (0: not at all)
        // Patches containing zero bytes are built with an explicit length, because a plain literal
        // would end at the first zero.
        std::string patch = {};
        std::size_t cutTo = 0;    // the made file cut to this length (0: not cut)
    } cases[] = {
        {"not a database", std::string(4096, 'x'), false, "je poškozena: soubor není databáze SQLite (bajt 0)."},
        {"an empty file", "", false, "je poškozena: soubor je kratší než hlavička databáze SQLite (bajt 0)."},
        {"a header cut short", "SQLite format 3", false,
         "je poškozena: soubor je kratší než hlavička databáze SQLite (bajt 15)."},
        {"another layout", "CREATE TABLE region (code INTEGER); PRAGMA user_version = 1;", true,
         "má verzi 1, program čte verzi 2."},
        {"page size no power of two", table, true, "je poškozena: neplatná velikost stránky (bajt 16).", 16,
         std::string("\x03\xE8", 2)},
        {"a newer file format", table, true, "je poškozena: neznámá verze formátu souboru (bajt 19).", 19, "\x03"},
        {"most of a small page reserved", table, true,
         "je poškozena: příliš mnoho vyhrazených bajtů stránky (bajt 20).", 16, std::string("\x02\0\x01\x01\xFF", 5)},
        {"UTF-16 texts", table, true, "je poškozena: texty databáze nejsou v UTF-8 (bajt 56).", 56,
         std::string("\0\0\0\x02", 4)},
        {"half a page", table, true, "je poškozena: délka souboru není násobkem velikosti stránky (bajt 16).", 0, {},
         4096 + 100},
        {"fewer pages than counted", table, true, "je poškozena: soubor je kratší, než hlavička uvádí (bajt 28).", 28,
         std::string("\0\0\x10\0", 4)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        std::filesystem::create_directory(dir.Path() / "lexicon");
        const std::string path = dir / "lexicon/lexikon.db";
        if (c.sql) {
            sqlite3 *db = nullptr;
            ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            // The page size has to be set before the first table is created, as it is fixed once
            // the file has content. The cut to 4096 + 100 bytes relies on it: one full page and a
            // piece of the next.
            ASSERT_EQ(sqlite3_exec(db, "PRAGMA page_size = 4096", nullptr, nullptr, nullptr), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, c.bytes.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            // SQLite must have let go of the file before its bytes are changed behind its back.
            sqlite3_close(db);
            // Opened for reading and writing together, which keeps the contents; opening for
            // output alone would empty the file.
            std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
            if (c.patchAt != 0) {
                file.seekp(static_cast<std::streamoff>(c.patchAt));
                file.write(c.patch.data(), static_cast<std::streamsize>(c.patch.size()));
            }
            // Closing flushes the patch, so it is on disk before the file is cut or read.
            file.close();
            if (c.cutTo != 0)
                std::filesystem::resize_file(path, c.cutTo);
        } else {
            std::ofstream(path, std::ios::binary) << c.bytes;
        }
        try {
            Lexikon lex(dir.Path().string());
            ADD_FAILURE() << "no exception";
        } catch (const EQXException &e) {
            // The message has to carry the full path as well as the reason, so both are compared
            // in one string.
            EXPECT_EQ(QXToUtf8(e.Message()), "Databáze lexikonu " + path + " " + c.message);
        }
    }
}

}  // namespace
