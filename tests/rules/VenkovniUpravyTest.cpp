#include "VenkovniUpravy.h"

#include "DecreeTables.h"
#include "QXException.h"

#include <gtest/gtest.h>

#include <string>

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
    for (uint8_t D : {1, 2, 3, 5, 7, 8, 10, 11, 13, 0x80 | 13}) {
        for (const Case &c : cases) {
            EXPECT_EQ(QXToUtf8(GetOutdoorWorksName(D, c.code)), c.name) << int(D);
            EXPECT_EQ(GetOutdoorWorksUnit(D, c.code), c.unit) << int(D);
            EXPECT_EQ(GetOutdoorWorksUnitPrice(D, c.code), c.price) << int(D);
            EXPECT_EQ(GetOutdoorWorksGroup(D, c.code), c.group) << int(D);
            uint8_t lo = 1, hi = 1;
            GetOutdoorWorksLifetime(D, c.code, lo, hi);
            EXPECT_EQ(lo, c.min) << int(D);
            EXPECT_EQ(hi, c.max) << int(D);
        }
    }
    // valuation by a percentage, 11-13 only
    EXPECT_EQ(GetOutdoorWorksUnit(12, 3000), 10);
    EXPECT_EQ(GetOutdoorWorksGroup(12, 3000), 36);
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
    EXPECT_EQ(GetOutdoorWorksUnit(4, 1000), 0);
}

TEST_F(VenkovniUpravyTest, NotFoundValues)
{
    // code 179 under edition 1, any code under an edition without a catalogue
    for (auto [D, code] : {std::pair<uint8_t, uint32_t>{1, 179}, {14, 1}, {16, 1}, {0, 1}, {13, 0xFFFF0000u}}) {
        EXPECT_EQ(GetOutdoorWorksUnitPrice(D, code), 0) << int(D);
        EXPECT_EQ(GetOutdoorWorksUnit(D, code), 0) << int(D);
        EXPECT_EQ(GetOutdoorWorksGroup(D, code), 0) << int(D);
        EXPECT_EQ(GetOutdoorWorksName(D, code), nullptr) << int(D);
    }
    uint8_t lo = 7, hi = 7;
    GetOutdoorWorksLifetime(1, 179, lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
    // no catalogue: nothing written
    lo = hi = 7;
    GetOutdoorWorksLifetime(14, 1, lo, hi);
    EXPECT_EQ(lo, 7);
    EXPECT_EQ(hi, 7);
    EXPECT_FALSE(GetOutdoorWorksSelItems(14).has_value());
    EXPECT_FALSE(GetOutdoorWorksSelItems(0).has_value());
}

TEST_F(VenkovniUpravyTest, SelectionKeepsTheGroups)
{
    const auto items = GetOutdoorWorksSelItems(12);
    ASSERT_TRUE(items.has_value());
    const int32_t ids[] = {3000, SEL_GROUP_BEGIN, 1, 6, 7, SEL_GROUP_END, SEL_GROUP_BEGIN, 8, SEL_GROUP_END, SEL_TABLE_END};
    ASSERT_EQ(items->Size(), std::size(ids));
    for (size_t i = 0; i < std::size(ids); ++i)
        EXPECT_EQ((*items)[i].id, ids[i]) << i;
    EXPECT_EQ(QXToUtf8((*items)[1].text), "1. Vodovody");
    EXPECT_EQ((*items)[5].text, nullptr);
    EXPECT_EQ((*items)[9].text, nullptr);
}

TEST_F(VenkovniUpravyTest, DamagedCatalogueIsRefused)
{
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
            EXPECT_NE(QXToUtf8(e.Message()).find(c.message), std::string::npos) << QXToUtf8(e.Message());
        }
    }
}

} // namespace
