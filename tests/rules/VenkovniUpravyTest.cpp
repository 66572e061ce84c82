/*
 * Looks up outdoor works by edition and code and compares name, unit, price, group and lifetime
 * with fixed values, then walks the selection list and feeds the catalogue parser broken rows. The
 * lookups take no table argument: they read the decree tables that the fixture installs before
 * each test and removes afterwards, so a lookup test belongs in this fixture. The parser test
 * fills a table set of its own and leaves the installed one alone.
 */
#include "VenkovniUpravy.h"

#include "DecreeTables.h"
#include "QXException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class VenkovniUpravyTest : public ::testing::Test
{
  protected:
    void SetUp() override { SetDecreeTables(LoadDecreeTables(std::string(VALMERO_TEST_DATA_DIR) + "/decree")); }
    void TearDown() override { SetDecreeTables(nullptr); }
};

TEST_F(VenkovniUpravyTest, EntriesOfEveryCatalogue)
{
    // These rows read the same in every edition of the loop below, so one table serves them all. A
    // row whose price or text differs between editions can't be added here.
    struct Case {
        uint32_t code;
        const char *name;
        uint8_t unit;
        double price;
        uint8_t min, max, group;
    } cases[] = {
        {1, "1.1.1. Přípojka vody DN 25 mm", 1, 340, 40, 60, 1},
        {6, "1.2. Vodoměrná šachta - betonová s ocelovým poklopem", 2, 3500, 40, 60, 1},
        {7, "1.3. Domácí vodárna - Darling", 3, 12000, 10, 30, 1},
        {8, "2.1.1. Přípojka kanalizace DN 150 mm", 1, 1180, 80, 100, 2},
    };
    // The last value is 141, edition 13 with the flag 0x80 set; it must find the same rows as
    // plain 13.
    for (uint8_t D : {1, 2, 3, 5, 7, 8, 10, 11, 13, 0x80 | 13}) {
        for (const Case &c : cases) {
            // The cast makes a failure print the edition as a number; a uint8_t would be streamed
            // as a character.
            EXPECT_EQ(QXToUtf8(GetOutdoorWorksName(D, c.code)), c.name) << int(D);
            EXPECT_EQ(GetOutdoorWorksUnit(D, c.code), c.unit) << int(D);
            EXPECT_EQ(GetOutdoorWorksUnitPrice(D, c.code), c.price) << int(D);
            EXPECT_EQ(GetOutdoorWorksGroup(D, c.code), c.group) << int(D);
            // No row expects a bound of 1, so a lookup that leaves the two outputs unwritten fails
            // here.
            uint8_t lo = 1, hi = 1;
            GetOutdoorWorksLifetime(D, c.code, lo, hi);
            EXPECT_EQ(lo, c.min) << int(D);
            EXPECT_EQ(hi, c.max) << int(D);
        }
    }
    // valuation by a percentage, 11-13 only
    EXPECT_EQ(GetOutdoorWorksUnit(12, 3000), 10);
    EXPECT_EQ(GetOutdoorWorksGroup(12, 3000), 36);
    // The entry exists and still has the price 0, so a price of 0 alone does not mean that a code
    // is missing; the group or the name tells.
    EXPECT_EQ(GetOutdoorWorksUnitPrice(12, 3000), 0);
    EXPECT_EQ(QXToUtf8(GetOutdoorWorksName(12, 3000)), "Ocenění zjednodušeným způsobem - procentem");
    EXPECT_EQ(GetOutdoorWorksGroup(10, 3000), 0);
    // the own units "Jiné" of editions 1-3
    for (uint8_t D : {1, 3}) {
        EXPECT_EQ(GetOutdoorWorksUnit(D, 1000), 8);
        EXPECT_EQ(GetOutdoorWorksUnit(D, 2000), 9);
        EXPECT_EQ(GetOutdoorWorksGroup(D, 2000), 35);
        EXPECT_EQ(QXToUtf8(GetOutdoorWorksName(D, 1000)), "33.1. Jiné - počet");
    }
    // Edition 4 no longer knows code 1000, and the unit 0 is the answer for a code not found.
    EXPECT_EQ(GetOutdoorWorksUnit(4, 1000), 0);
}

TEST_F(VenkovniUpravyTest, NotFoundValues)
{
    // code 179 under edition 1, any code under an edition without a catalogue
    for (auto [D, code] : {std::pair<uint8_t, uint32_t>{1, 179}, {14, 1}, {16, 1}, {0, 1}, {13, 0xFFFF0000u}}) {
        EXPECT_EQ(GetOutdoorWorksUnitPrice(D, code), 0) << int(D);
        EXPECT_EQ(GetOutdoorWorksUnit(D, code), 0) << int(D);
        EXPECT_EQ(GetOutdoorWorksGroup(D, code), 0) << int(D);
        // The numeric lookups answer 0 for a missing entry, but the name is a null pointer, which
        // callers have to test before converting it.
        EXPECT_EQ(GetOutdoorWorksName(D, code), nullptr) << int(D);
    }
    // The start value 7 shows whether the outputs were written. Edition 1 has a catalogue, so its
    // unknown code 179 gives the widest range, 0 to 100.
    uint8_t lo = 7, hi = 7;
    GetOutdoorWorksLifetime(1, 179, lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
    // no catalogue: nothing written
    lo = hi = 7;
    GetOutdoorWorksLifetime(14, 1, lo, hi);
    EXPECT_EQ(lo, 7);
    EXPECT_EQ(hi, 7);
    // An edition without a catalogue gives no list at all, which callers can tell from a list with
    // nothing in it.
    EXPECT_FALSE(GetOutdoorWorksSelItems(14).has_value());
    EXPECT_FALSE(GetOutdoorWorksSelItems(0).has_value());
}

TEST_F(VenkovniUpravyTest, SelectionKeepsTheGroups)
{
    const auto items = GetOutdoorWorksSelItems(12);
    ASSERT_TRUE(items.has_value());
    // Walk the list: the entries under their group captions, the sub-groups nested in theirs.
    std::vector<std::string> open, seen;
    // The captions of the groups open at the moment form a stack in "open"; "seen" collects the
    // full path of every caption and entry in list order.
    for (size_t i = 0; i < items->Size(); ++i) {
        const SelItem &s = (*items)[i];
        // The end marker counts in Size() and must be the last element.
        if (s.id == SEL_TABLE_END) {
            EXPECT_EQ(i + 1, items->Size());
            break;
        }
        if (s.id == SEL_GROUP_END) {
            // This has to stop the test, because pop_back on an empty vector is undefined.
            ASSERT_FALSE(open.empty()) << i;
            EXPECT_EQ(s.text, nullptr);
            open.pop_back();
            continue;
        }
        std::string path;
        for (const std::string &g : open)
            path += g + " / ";
        // A caption is added by its text and an entry by its code: entry 6 gives "1. Vodovody /
        // 6".
        path += s.id == SEL_GROUP_BEGIN ? QXToUtf8(s.text) : std::to_string(s.id);
        seen.push_back(path);
        if (s.id == SEL_GROUP_BEGIN)
            open.push_back(QXToUtf8(s.text));
    }
    EXPECT_TRUE(open.empty());
    const std::vector<std::string> head = {"3000",
                                           "1. Vodovody",
                                           "1. Vodovody / 1",
                                           "1. Vodovody / 6",
                                           "1. Vodovody / 7",
                                           "2. Kanalizace",
                                           "2. Kanalizace / 8",
                                           "2. Kanalizace / 2.6 Odkalovací nádrže a lapače tuku",
                                           "2. Kanalizace / 2.7 Odlučovače ropných látek",
                                           "3. Elektrická síť"};
    // Without the ten elements of "head" the iterator range in the next comparison would run past
    // the end.
    ASSERT_GE(seen.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
    // The last path is the caption itself, so group 35 closes the list and has no entries in
    // edition 12.
    EXPECT_EQ(seen.back(), "35. Jiné");
    // every top-level group of the edition, numbered as its rows
    size_t groups = 0;
    int last = 0;
    for (const std::string &g : seen) {
        if (g.find(" / ") != std::string::npos || g == "3000")
            continue;
        // stoi stops at the dot, so "35. Jiné" gives 35. The numbers must rise but may skip: there
        // are 29 groups although the last is 35.
        const int number = std::stoi(g);
        EXPECT_GT(number, last) << g;
        last = number;
        ++groups;
    }
    EXPECT_EQ(groups, 29u);
    // the editions before have the first two groups only
    const auto older = GetOutdoorWorksSelItems(10);
    ASSERT_TRUE(older.has_value());
    size_t olderGroups = 0;
    // Group starts are counted at any depth, so a total of 2 also means that edition 10 has no
    // nested sub-groups.
    for (size_t i = 0; i < older->Size(); ++i)
        olderGroups += (*older)[i].id == SEL_GROUP_BEGIN;
    EXPECT_EQ(olderGroups, 2u);
}

TEST_F(VenkovniUpravyTest, DamagedCatalogueIsRefused)
{
    // The header is row 1 of the text, which is why the messages speak of row 2.
    const std::string header = "od,do,radek,kod,skupina,text,jednotka,cena,ziv_min,ziv_max\n";
    struct Case {
        const char *rows, *message;
    } cases[] = {
        {"1,2,S,,1,Skupina,,,,\n", "řádek 2: skupina vydání končí s neuzavřenou skupinou"},
        {"1,2,E,,1,,,,,\n", "řádek 2: konec skupiny bez jejího začátku"},
        {"1,2,S,5,1,Skupina,,,,\n", "řádek 2: řádek skupiny nemá kód"},
        {"1,2,P,1,1,Text,1,,40,60\n", "řádek 2: položka musí mít kód, text, jednotku a cenu"},
        {"1,2,P,1,1,Text,1,340,40,\n", "řádek 2: životnost musí mít obě meze"},
        {"1,2,P,1,1,Text,1,340,60,40\n", "řádek 2: nejnižší životnost je větší"},
        {"1,2,P,1,1,Text,11,340,40,60\n", "pole \"jednotka\": 11 leží mimo rozsah"},
        {"1,2,X,1,1,Text,1,340,40,60\n", "pole \"radek\" musí být S, E nebo P"},
    };
    for (const Case &c : cases) {
        TDecreeTables tables;
        try {
            ParseDecreeTable("upravy_katalog.csv", header + c.rows, tables);
            ADD_FAILURE() << c.rows;
        } catch (const EQXException &e) {
            // Only a part of the message is compared, so text around it may change without
            // breaking the test.
            EXPECT_NE(QXToUtf8(e.Message()).find(c.message), std::string::npos) << QXToUtf8(e.Message());
        }
    }
}

} // namespace
