// The shipped register holds together: every reference resolves, every code has the
// register's form, and public facts come out right. Each check is a query that lists what
// breaks it; planted faults show that each one can fail.
#include "TestSupport.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Database = std::unique_ptr<sqlite3, int (*)(sqlite3 *)>;

// A rule written as the query for its violations. The name doubles as the key by which the planted
// faults pick their check, so a renamed check has to be renamed there too.
struct Check {
    const char *name;
    // The first column of the first row goes into the failure text, so it should hold something
    // that helps to find the row, such as a code or a name.
    const char *offending;  // rows that break the check; none when it holds
};

// The statute codes and their words; military districts are statute 0.
#define STATUTE_OK                                                                                                   \
    "((statute = 0 AND statute_text IN ('obec', 'vojenský újezd')) OR (statute = 1 AND statute_text = 'městys') OR " \
    "(statute IN (2, 3) AND statute_text = 'město') OR "                                                             \
    "(statute = 4 AND statute_text IN ('statutární město', 'hlavní město')))"

// The population in force on a day: each municipality's latest count on or before it.
#define TOTAL_ON(day)                                                                                               \
    "(SELECT sum(inhabitants) FROM population p JOIN (SELECT municipality_code, max(valid_from) AS latest "         \
    "FROM population WHERE valid_from <= '" day "' GROUP BY municipality_code) l "                                  \
    "ON l.municipality_code = p.municipality_code AND l.latest = p.valid_from)"

// A public fact is turned round into "SELECT 1 WHERE NOT EXISTS", which gives one row just when
// the fact is wrong. IS NOT is used where a value may be NULL: date('2017-1-1') is NULL, and with
// <> the comparison would be NULL as well and the bad row would drop out. The population total
// likewise is NULL when no count qualifies. The region check adds a count, since a missing region
// leaves no offending row to list. TOTAL_ON joins its day by literal concatenation, so it takes a
// string literal, not a variable.
const Check kChecks[] = {
    // references
    {"references resolve", "PRAGMA foreign_key_check"},
    {"a place's territory lies in the place's municipality",
     "SELECT p.id FROM place p JOIN territory t ON t.code = p.territory_code "
     "WHERE t.municipality_code <> p.municipality_code"},
    {"a place's postcode is one of its postcodes",
     "SELECT id FROM place p WHERE NOT EXISTS "
     "(SELECT 1 FROM place_postcode pp WHERE pp.place_id = p.id AND pp.postcode = p.postcode)"},
    // names
    {"names non-empty and trimmed",
     "SELECT name FROM (SELECT name FROM region UNION ALL SELECT name FROM district UNION ALL "
     "SELECT name FROM municipality UNION ALL SELECT name FROM territory UNION ALL SELECT name FROM place) "
     "WHERE name = '' OR name <> trim(name)"},
    // coverage
    {"every region has a district",
     "SELECT code FROM region r WHERE NOT EXISTS (SELECT 1 FROM district d WHERE d.region_code = r.code)"},
    {"every district has a municipality",
     "SELECT code FROM district d WHERE NOT EXISTS "
     "(SELECT 1 FROM municipality m WHERE m.region_code = d.region_code AND m.district_code = d.code)"},
    {"every municipality has a territory",
     "SELECT code FROM municipality m WHERE NOT EXISTS (SELECT 1 FROM territory t WHERE t.municipality_code = m.code)"},
    {"every municipality has a part",
     "SELECT code FROM municipality m WHERE NOT EXISTS (SELECT 1 FROM place p WHERE p.municipality_code = m.code)"},
    {"every municipality but a military district has a population",
     "SELECT code FROM municipality m WHERE statute_text <> 'vojenský újezd' AND NOT EXISTS "
     "(SELECT 1 FROM population p WHERE p.municipality_code = m.code)"},
    {"military districts have no population",
     "SELECT municipality_code FROM population p JOIN municipality m ON m.code = p.municipality_code "
     "WHERE m.statute_text = 'vojenský újezd'"},
    // value ranges
    {"region codes are the 14 two-digit codes",
     "SELECT code FROM region WHERE code NOT IN (11, 21, 31, 32, 41, 42, 51, 52, 53, 61, 62, 71, 72, 81) "
     "UNION ALL SELECT 'count' WHERE (SELECT count(*) FROM region) <> 14"},
    {"district codes 0..35", "SELECT code FROM district WHERE code NOT BETWEEN 0 AND 35"},
    {"municipality codes 500000..599999", "SELECT code FROM municipality WHERE code NOT BETWEEN 500000 AND 599999"},
    {"territory codes have 6 digits", "SELECT code FROM territory WHERE code NOT BETWEEN 100000 AND 999999"},
    {"statute 0..4 agrees with statute_text", "SELECT code FROM municipality WHERE NOT " STATUTE_OK},
    {"k5_class 0..4", "SELECT code FROM municipality WHERE k5_class NOT BETWEEN 0 AND 4"},
    {"price_code one of the decree's codes",
     "SELECT code FROM municipality WHERE price_code NOT IN (0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 21, 31, 41, 51, 61, 71, "
     "81)"},
    {"postcodes have five digits",
     "SELECT postcode FROM (SELECT postcode FROM territory UNION ALL SELECT postcode FROM place UNION ALL "
     "SELECT postcode FROM place_postcode) WHERE postcode NOT BETWEEN 10000 AND 79999"},
    {"population: ISO dates, counts above 0",
     "SELECT municipality_code FROM population WHERE date(valid_from) IS NOT valid_from OR inhabitants <= 0"},
    {"search keys filled", "SELECT code FROM municipality WHERE name_key = '' UNION ALL "
                           "SELECT id FROM place WHERE name_key = ''"},
    // public facts
    {"554782 Praha 11/0 statute 4",
     "SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM municipality WHERE code = 554782 AND name = 'Praha' AND "
     "region_code = 11 AND district_code = 0 AND statute = 4)"},
    {"582786 Brno 62/2 statutory",
     "SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM municipality WHERE code = 582786 AND name = 'Brno' AND "
     "region_code = 62 AND district_code = 2 AND statute = 4)"},
    {"554821 Ostrava 81/6",
     "SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM municipality WHERE code = 554821 AND name = 'Ostrava' AND "
     "region_code = 81 AND district_code = 6)"},
    {"544256 České Budějovice 31/1",
     "SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM municipality WHERE code = 544256 AND name = 'České Budějovice' AND "
     "region_code = 31 AND district_code = 1)"},
    {"545392 Český Krumlov a district town",
     "SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM municipality WHERE code = 545392 AND statute = 3)"},
    {"583251 Kuřim 62/3 with territory 677655",
     "SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM municipality m JOIN territory t ON t.municipality_code = m.code "
     "WHERE m.code = 583251 AND m.name = 'Kuřim' AND m.region_code = 62 AND m.district_code = 3 AND "
     "t.code = 677655)"},
    {"727164 Vinohrady in Praha",
     "SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM territory WHERE code = 727164 AND name = 'Vinohrady' AND "
     "municipality_code = 554782)"},
    {"district 21/10 is Praha-západ",
     "SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM district WHERE region_code = 21 AND code = 10 AND "
     "name = 'Praha-západ')"},
    {"Praha has 112 territories",
     "SELECT 1 WHERE (SELECT count(*) FROM territory WHERE municipality_code = 554782) <> 112"},
    {"Brno has 48 territories",
     "SELECT 1 WHERE (SELECT count(*) FROM territory WHERE municipality_code = 582786) <> 48"},
    {"727024 Staré Město in Praha",
     "SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM territory WHERE code = 727024 AND name = 'Staré Město' AND "
     "municipality_code = 554782)"},
    {"610003 Město Brno in Brno, holding the part Brno-město",
     "SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM territory t JOIN place p ON p.territory_code = t.code "
     "WHERE t.code = 610003 AND t.name = 'Město Brno' AND t.municipality_code = 582786 AND p.name = 'Brno-město')"},
    {"Staré Město in Praha has postcode 11000",
     "SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM place WHERE name = 'Staré Město' AND municipality_code = 554782 AND "
     "postcode = 11000)"},
    {"14 regions, 77 districts, 6258 municipalities, 4 military districts",
     "SELECT 1 WHERE (SELECT count(*) FROM region) <> 14 OR (SELECT count(*) FROM district) <> 77 OR "
     "(SELECT count(*) FROM municipality) <> 6258 OR "
     "(SELECT count(*) FROM municipality WHERE statute_text = 'vojenský újezd') <> 4"},
    {"13078 territories, 15104 parts", "SELECT 1 WHERE (SELECT count(*) FROM territory) <> 13078 OR "
                                       "(SELECT count(*) FROM place) <> 15104"},
    // the statistical office's population of the country on 1 January
    {"population 2016", "SELECT 1 WHERE " TOTAL_ON("2016-01-01") " IS NOT 10553843"},
    {"population 2017", "SELECT 1 WHERE " TOTAL_ON("2017-01-01") " IS NOT 10578820"},
    {"population 2018", "SELECT 1 WHERE " TOTAL_ON("2018-01-01") " IS NOT 10610055"},
};

// Names of the checks the database fails, each with its first offending value; only the
// check of that name when one is given.
std::vector<std::string> FailedChecks(sqlite3 *db, const std::string &only = std::string())
{
    // Runs the queries in table order and gathers one entry for each failed check in the form
    // "name: value". An empty result means that no check which ran reported a row, which is also
    // what a misspelt "only" gives; the planted-fault test therefore asserts that exactly one
    // entry came back.
    std::vector<std::string> failed;
    for (const Check &check : kChecks) {
        if (!only.empty() && only != check.name)
            continue;
        sqlite3_stmt *st = nullptr;
        // A query that does not compile, for example after a column was renamed, counts as a
        // failed check and reports SQLite's message, so a change of the layout cannot silence a
        // check. SQLite leaves the statement null on this path, so there is nothing to finalize
        // before going on.
        if (sqlite3_prepare_v2(db, check.offending, -1, &st, nullptr) != SQLITE_OK) {
            failed.push_back(std::string(check.name) + ": " + sqlite3_errmsg(db));
            continue;
        }
        // One step is enough: a single row already proves the violation, and the other rows are
        // not counted.
        if (sqlite3_step(st) == SQLITE_ROW) {
            // The text belongs to the statement and is valid only until it is finalized, so it is
            // copied into the string first. An SQL NULL comes back as a null pointer and is
            // written as "NULL". For a public fact the value is just the selected 1, as in
            // "population 2017: 1".
            const auto *first = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
            failed.push_back(std::string(check.name) + ": " + (first ? first : "NULL"));
        }
        // An unfinalized statement would make the sqlite3_close in the database's deleter return
        // SQLITE_BUSY and leave the connection open.
        sqlite3_finalize(st);
    }
    return failed;
}

// A writable copy of the built database in memory.
Database CopyOfTheBuiltDatabase()
{
    // The file is opened read-only and its pages go through SQLite's backup interface into a
    // memory database, so the faults planted later change the copy and not the database that the
    // other tests read. The copy brings the constraints and the data along as they are stored.
    sqlite3 *source = nullptr;
    sqlite3 *copy = nullptr;
    // EXPECT is used throughout because the ASSERT macros return without a value and so cannot
    // stand in a function that returns one.
    EXPECT_EQ(sqlite3_open_v2(VALMERO_LEXICON_DB, &source, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_open(":memory:", &copy), SQLITE_OK);
    sqlite3_backup *backup = sqlite3_backup_init(copy, "main", source, "main");
    EXPECT_NE(backup, nullptr);
    if (backup) {
        // With -1 the step copies all remaining pages at once, and SQLITE_DONE, not SQLITE_OK,
        // reports that the copy is complete.
        EXPECT_EQ(sqlite3_backup_step(backup, -1), SQLITE_DONE);
        // The backup has to be finished before the source is closed; sqlite3_close refuses with
        // SQLITE_BUSY while a backup still uses the connection.
        sqlite3_backup_finish(backup);
    }
    sqlite3_close(source);
    // Ownership of the copy passes to the caller, and the memory database disappears when the
    // pointer closes it.
    return Database(copy, &sqlite3_close);
}

TEST(LexikonDataTest, ShippedRegisterPassesEveryCheck)
{
    Database db = CopyOfTheBuiltDatabase();
    // Comparing with an empty list, instead of testing for emptiness, makes a failure print the
    // name and the first offending value of each broken check.
    EXPECT_EQ(FailedChecks(db.get()), std::vector<std::string>{});
}

TEST(LexikonDataTest, PlantedFaultsAreCaught)
{
    // Each entry pairs a statement that damages the data with the check that has to notice it. One
    // fault may break further checks as well: renumbering district 21/12 to 36 also leaves its
    // municipalities without a district, so just the named check is run. Adding one inhabitant to
    // Praha for 2017 turns the country's total from 10578820 into 10578821, and the population
    // check for that year gives its row.
    struct Case {
        const char *fault;
        const char *check;
    } cases[] = {
        {"DELETE FROM district WHERE region_code = 62 AND code = 7", "references resolve"},
        {"UPDATE territory SET municipality_code = 1 WHERE code = 677655", "references resolve"},
        {"UPDATE place SET municipality_code = 582786 WHERE id = 412015",
         "a place's territory lies in the place's municipality"},
        {"UPDATE place SET postcode = 66400 WHERE id = 412015", "a place's postcode is one of its postcodes"},
        {"UPDATE municipality SET name = 'Kuřim ' WHERE code = 583251", "names non-empty and trimmed"},
        {"UPDATE territory SET name = '' WHERE code = 677655", "names non-empty and trimmed"},
        {"DELETE FROM territory WHERE municipality_code = 583251", "every municipality has a territory"},
        {"DELETE FROM population WHERE municipality_code = 583251",
         "every municipality but a military district has a population"},
        {"INSERT INTO population VALUES (592935, '2015-01-01', 20)", "military districts have no population"},
        {"UPDATE district SET code = 36 WHERE region_code = 21 AND code = 12", "district codes 0..35"},
        {"UPDATE place_postcode SET postcode = 6643 WHERE place_id = 412015", "postcodes have five digits"},
        {"UPDATE municipality SET statute_text = 'obec' WHERE code = 582786", "statute 0..4 agrees with statute_text"},
        {"UPDATE municipality SET price_code = 9 WHERE code = 583251", "price_code one of the decree's codes"},
        {"UPDATE population SET valid_from = '2017-1-1' WHERE municipality_code = 583251 AND "
         "valid_from = '2017-01-01'",
         "population: ISO dates, counts above 0"},
        {"UPDATE population SET inhabitants = inhabitants + 1 WHERE municipality_code = 554782 AND "
         "valid_from = '2017-01-01'",
         "population 2017"},
        {"UPDATE place SET name_key = '' WHERE id = 412015", "search keys filled"},
        {"UPDATE territory SET municipality_code = 583251 WHERE code = 727164", "727164 Vinohrady in Praha"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        // A fresh copy for each case keeps the faults from adding up, so a check is not set off by
        // an earlier statement.
        Database db = CopyOfTheBuiltDatabase();
        ASSERT_EQ(sqlite3_exec(db.get(), "PRAGMA ignore_check_constraints = ON", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db.get(), c.fault, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db.get());
        const auto failed = FailedChecks(db.get(), c.check);
        // Also catches a fault that did nothing: sqlite3_exec returns SQLITE_OK when the WHERE
        // clause matches no row, for instance after an id changed in the register, and the check
        // then passes and the list is empty.
        ASSERT_EQ(failed.size(), 1u) << c.check << " passes";
        // rfind with position 0 tests for a beginning: the entry is the check's name followed by a
        // colon and the value.
        EXPECT_EQ(failed[0].rfind(c.check, 0), 0u) << failed[0];
    }
}

}  // namespace
