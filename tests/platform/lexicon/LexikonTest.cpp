#include "Lexikon.h"

#include "QXDate.h"
#include "QXException.h"
#include "TestSupport.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

int32_t Day(uint16_t y, uint8_t m, uint8_t d)
{
    return TQXDateTime(y, m, d).GetVCLDate();
}

std::string Utf8(const TQXString &text)
{
    return QXToUtf8(text);
}

TEST(LexikonTest, TerritoryPositionsOnItsMunicipality)
{
    Lexikon lex;
    EXPECT_FALSE(lex.ValidData());
    lex.SetKodKU(611263);  // Veveří, Brno
    ASSERT_TRUE(lex.ValidData());
    EXPECT_EQ(lex.KodKU(), 611263u);
    EXPECT_EQ(lex.KodObce(), 582786u);
    EXPECT_EQ(lex.KodKraje(), 62);
    EXPECT_EQ(lex.KodOkresu(), 2);
    EXPECT_EQ(lex.Statut(), 4);
    EXPECT_EQ(lex.KodCenySP(), 2);
    EXPECT_EQ(lex.TridaK5(), 0);
    EXPECT_EQ(lex.PSC(), 60200u);
    EXPECT_EQ(Utf8(lex.NazevObce()), "Brno");
    EXPECT_EQ(Utf8(lex.NazevKU()), "Veveří");
    EXPECT_EQ(Utf8(lex.NazevOkresu()), "Brno-město");
    EXPECT_EQ(Utf8(lex.NazevKraje()), "Jihomoravský kraj");
    EXPECT_TRUE(lex.ErrorMessage().IsEmpty());
}

TEST(LexikonTest, UnknownTerritoryHasNoDataAndSaysWhy)
{
    Lexikon lex;
    lex.SetKodKU(727024);
    ASSERT_TRUE(lex.ValidData());
    lex.SetKodKU(123);
    EXPECT_FALSE(lex.ValidData());
    EXPECT_EQ(lex.KodObce(), 0u);
    EXPECT_EQ(lex.PocetObyvatel(), 0u);
    EXPECT_TRUE(lex.NazevObce().IsEmpty());
    EXPECT_EQ(Utf8(lex.ErrorMessage()), "Lexikon neobsahuje údaje o katastrálním území s kódem 123.");
}

TEST(LexikonTest, PopulationFollowsTheReferenceDate)
{
    Lexikon lex;
    lex.SetKodKU(727181);  // Praha
    struct Case {
        int32_t day;
        uint32_t inhabitants;
    } cases[] = {
        {Day(2019, 5, 1), 1335084},   // before the first count: the first
        {Day(2020, 1, 1), 1335084},
        {Day(2022, 12, 31), 1335084},
        {Day(2023, 1, 1), 1357326},
        {Day(2030, 1, 1), 1357326},
    };
    for (const Case &c : cases) {
        lex.SetDatum(c.day);
        EXPECT_EQ(lex.Datum(), c.day);
        EXPECT_EQ(lex.PocetObyvatel(), c.inhabitants) << c.day;
    }
}

TEST(LexikonTest, ListsWalkRegionsDistrictsMunicipalitiesAndTerritories)
{
    Lexikon lex;
    const auto regions = lex.GetKraje();
    ASSERT_GE(regions.size(), 5u);
    EXPECT_EQ(regions.front().Code, 11);
    EXPECT_EQ(Utf8(regions.front().Text), "Hlavní město Praha");

    const auto districts = lex.GetOkresy(62);
    ASSERT_EQ(districts.size(), 2u);
    EXPECT_EQ(Utf8(districts[0].Text), "Brno-město");
    EXPECT_EQ(Utf8(districts[1].Text), "Brno-venkov");

    const auto towns = lex.GetObce(62, 3);
    ASSERT_EQ(towns.size(), 2u);  // Czech order: Kuřim before Moravany
    EXPECT_EQ(Utf8(towns[0].Text), "Kuřim");
    EXPECT_EQ(towns[0].Code, 583341);

    const auto territories = lex.GetKUForObec(554782);
    ASSERT_EQ(territories.size(), 4u);
    EXPECT_EQ(Utf8(territories[0].Text), "Nové Město");
    EXPECT_EQ(Utf8(territories[1].Text), "Smíchov");
    EXPECT_EQ(Utf8(territories[2].Text), "Staré Město");

    EXPECT_EQ(lex.GetCastiObce(582786).size(), 3u);
    EXPECT_TRUE(lex.GetOkresy(99).empty());
}

TEST(LexikonTest, FindObecMatchesPlaceOrMunicipalityIgnoringCase)
{
    Lexikon lex;
    const auto one = lex.FindObec(Utf8ToQX("kuŘim"));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(Utf8(one[0].Obec), "Kuřim");
    EXPECT_EQ(Utf8(one[0].Okres), "Brno-venkov");
    EXPECT_EQ(Utf8(one[0].Kraj), "Jihomoravský kraj");
    EXPECT_EQ(one[0].PSC, 66434u);
    EXPECT_EQ(lex.GetKUForCastObce(one[0].Id), 678341u);

    const auto prague = lex.FindObec("Praha");
    ASSERT_EQ(prague.size(), 4u);
    EXPECT_EQ(Utf8(prague[0].CastObce), "Nové Město");  // sorted by the place name

    EXPECT_TRUE(lex.FindObec("Atlantida").empty());
    EXPECT_TRUE(lex.FindObec("").empty());
    EXPECT_EQ(lex.GetKUForCastObce(-5), 0u);
}

// The shipped rows (and any register that replaces them) must hold together: every
// reference resolves and every code has the register's form.
TEST(LexikonTest, ShippedDataHoldsTogether)
{
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    std::unique_ptr<sqlite3, int (*)(sqlite3 *)> db(raw, &sqlite3_close);
    std::ifstream in(std::string(VALMERO_TEST_DATA_DIR) + "/lexicon/lexikon.sql");
    const std::string sql((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    auto rows = [&](const char *query) {
        sqlite3_stmt *st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(raw, query, -1, &st, nullptr), SQLITE_OK) << query;
        int count = 0;
        while (st && sqlite3_step(st) == SQLITE_ROW)
            ++count;
        sqlite3_finalize(st);
        return count;
    };
    const char *const broken[] = {
        "PRAGMA foreign_key_check",
        "SELECT code FROM municipality WHERE code NOT BETWEEN 500000 AND 599999",  // statistical office codes
        "SELECT code FROM territory WHERE code NOT BETWEEN 100000 AND 999999",
        "SELECT code FROM district WHERE code NOT BETWEEN 0 AND 9",
        "SELECT code FROM municipality WHERE statute NOT BETWEEN 0 AND 4 OR k5_class NOT BETWEEN 0 AND 4",
        "SELECT code FROM territory WHERE postcode NOT BETWEEN 10000 AND 79999",
        "SELECT id FROM place WHERE postcode NOT BETWEEN 10000 AND 79999",
        "SELECT code FROM municipality m WHERE NOT EXISTS "
        "(SELECT 1 FROM territory t WHERE t.municipality_code = m.code)",
        "SELECT code FROM municipality m WHERE NOT EXISTS "
        "(SELECT 1 FROM population p WHERE p.municipality_code = m.code)",
        "SELECT municipality_code FROM population WHERE date(valid_from) IS NOT valid_from OR inhabitants <= 0",
    };
    for (const char *query : broken)
        EXPECT_EQ(rows(query), 0) << query;
    EXPECT_GE(rows("SELECT code FROM municipality"), 12);
    EXPECT_GE(rows("SELECT DISTINCT region_code FROM municipality"), 5);
}

TEST(LexikonTest, MissingDatabaseIsRefused)
{
    testsupport::TempDir dir;
    try {
        Lexikon lex(dir.Path().string());
        FAIL() << "no exception";
    } catch (const EQXException &e) {
        EXPECT_NE(Utf8(e.Message()).find("Databáze lexikonu chybí"), std::string::npos);
    }
}

TEST(LexikonTest, BuiltDatabaseIsPreferredToTheScript)
{
    testsupport::TempDir dir;
    std::filesystem::create_directory(dir.Path() / "lexicon");
    const std::string script = dir / "lexicon/lexikon.sql";
    std::filesystem::copy_file(std::string(VALMERO_TEST_DATA_DIR) + "/lexicon/lexikon.sql", script);
    std::ofstream(script, std::ios::app) << "UPDATE municipality SET name = 'Skript' WHERE code = 582786;\n";
    {
        Lexikon fromScript(dir.Path().string());
        fromScript.SetKodKU(610003);
        EXPECT_EQ(Utf8(fromScript.NazevObce()), "Skript");
    }
    // A database built from the same script under another name.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "lexicon/lexikon.db").c_str(), &db), SQLITE_OK);
    std::ifstream in(std::string(VALMERO_TEST_DATA_DIR) + "/lexicon/lexikon.sql");
    std::string sql((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    sql += "UPDATE municipality SET name = 'Databáze' WHERE code = 582786;";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    Lexikon fromDb(dir.Path().string());
    fromDb.SetKodKU(610003);
    EXPECT_EQ(Utf8(fromDb.NazevObce()), "Databáze");
}

}  // namespace
