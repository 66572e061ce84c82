// RTS catalogue files: reading, the item record, selection lists and damaged files.
#include "ThuRts.h"

#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "TestSupport.h"
#include "ThuCatalogueBuilder.h"
#include "ThuItem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

using testing::HasSubstr;
using testing::ThrowsMessage;
using thutest::BuildRts;
using thutest::RtsNames;
using thutest::RtsRecord;
using thutest::RtsShares;

namespace {

RtsRecord Item(const char *name, uint8_t level, uint32_t price9 = 0)
{
    RtsRecord r;
    r.Name = name;
    r.Code = std::string("80") + name;
    r.Level = level;
    r.Prices[9] = price9;
    return r;
}

// A share table whose KMCH k, element e holds k * 100 + e.
RtsShares Shares()
{
    RtsShares t{};
    for (int k = 0; k < 10; ++k)
        for (int e = 0; e < 59; ++e)
            t[k][e] = static_cast<uint16_t>(k * 100 + e);
    return t;
}

class ThuRtsTest : public testing::Test {
protected:
    void SetUp() override { RegisterThuDataClasses(); }

    TRTS &Load(const std::string &bytes)
    {
        testsupport::WriteFileBytes(Dir / "RTSBrno.dat", bytes);
        FSet = TRTS::Load(Dir.Path().c_str());
        return *FSet;
    }

    testsupport::TempDir Dir;
    std::unique_ptr<TRTS> FSet;
};

TEST_F(ThuRtsTest, FolderWithoutMarkerFileHasNoCatalogueSet)
{
    testsupport::WriteFileBytes(Dir / "rts2026.dat", BuildRts("A", {Item("a", 0)}));
    EXPECT_EQ(TRTS::Load(Dir.Path().c_str()), nullptr);

    testsupport::WriteFileBytes(Dir / "RTSBrno.dat", BuildRts("Brno", {Item("b", 0)}));
    auto set = TRTS::Load(Dir.Path().c_str());
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetCount(), 2u);
    auto table = set->GetCatalogueSelItems();
    // Name order with case ignored: "rts2026.dat" before "RTSBrno.dat".
    EXPECT_STREQ(table[0].text, "A");
    EXPECT_STREQ(table[1].text, "Brno");
    EXPECT_EQ(table[2].id, SEL_TABLE_END);
}

TEST_F(ThuRtsTest, ItemRecordTakesKmchNineAndItsShares)
{
    RtsRecord r = Item("Hala"_cz, 0, 70000);  // above 65535: the price is kept whole
    r.Code = "8111";
    r.Kind = 1;
    r.ShareTable = 1;
    TRTS &set = Load(BuildRts("C", {Item("x", 0), r}, {RtsShares{}, Shares()}));

    auto item = set.GetItemData(0, 1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetByte("Typ"), 1);
    EXPECT_EQ(item->GetDword("INDEX"), 1u);
    EXPECT_DOUBLE_EQ(item->GetDouble("JC", 0), 70000);
    EXPECT_EQ(item->GetByte("MJ", 0), 1);
    EXPECT_EQ(item->GetString("JEDNOTKA"), "m2");
    EXPECT_DOUBLE_EQ(item->GetDouble("U CENA"), 70000);
    EXPECT_EQ(item->GetString("NAZEV"), "Hala"_cz);
    EXPECT_EQ(item->GetString("JKSO"), "8111");
    EXPECT_EQ(item->GetByte("ROCNIK"), 0);
    // KMCH 9, element 3: 903 tenths of a percent.
    EXPECT_DOUBLE_EQ(item->GetDouble("OP", 3), 90.3);
    EXPECT_EQ(item->GetDword("PC", 3), 63210u);  // 70000 × 90.3 % whole
    EXPECT_DOUBLE_EQ(item->GetDouble("OP", 0), 90.0);

    uint16_t shares[59];
    set.GetConstructionShares(0, 1, 2, shares);
    EXPECT_EQ(shares[58], 258);
    EXPECT_EQ(set.GetUnitPrice(0, 1, 9), 70000u);
}

TEST_F(ThuRtsTest, ElementPriceOfAnOversizedShareIsCapped)
{
    // a damaged share table: 6553.5 % of a price near the dword limit does not fit a dword
    RtsShares huge{};
    for (auto &row : huge)
        row.fill(65535);
    RtsRecord r = Item("a", 0, 4000000000u);
    r.ShareTable = 0;
    TRTS &set = Load(BuildRts("C", {r}, {huge}));
    auto item = set.GetItemData(0, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetDword("PC", 0), UINT32_MAX - 1);
}

TEST_F(ThuRtsTest, ItemWithoutShareTableHasNoShares)
{
    TRTS &set = Load(BuildRts("C", {Item("a", 0, 100)}, {Shares()}));
    auto item = set.GetItemData(255, -1);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(std::isnan(item->GetDouble("OP", 0)));
    EXPECT_EQ(item->GetDword("PC", 0), UINT32_MAX);
    uint16_t shares[59];
    std::fill(std::begin(shares), std::end(shares), uint16_t{7});
    set.GetConstructionShares(0, 0, 9, shares);
    EXPECT_EQ(std::count(std::begin(shares), std::end(shares), 0), 59);
    EXPECT_EQ(set.GetItemData(0, 1), nullptr);
    EXPECT_EQ(set.GetItemData(1, 0), nullptr);
}

TEST_F(ThuRtsTest, KmchChoicesAndDefault)
{
    RtsNames names{"zděné"_cz, "", "montované", "dřevěné"_cz};
    RtsRecord priced = Item("a", 0);
    priced.Prices = {0, 100, 200, 300, 0, 0, 0, 0, 0, 50};
    priced.NameGroup = 1;
    RtsRecord unpriced = Item("b", 0, 50);
    unpriced.NameGroup = 1;
    TRTS &set = Load(BuildRts("C", {priced, unpriced}, {}, {RtsNames{}, names}));

    auto choices = set.GetKmchSelItems(0, 0);
    // KMCH 1 has a price but no name, 0 a name but no price.
    EXPECT_EQ(choices[0].id, 2);
    EXPECT_STREQ(choices[0].text, "montované");
    EXPECT_EQ(choices[1].id, 3);
    EXPECT_EQ(choices[2].id, 9);
    EXPECT_STREQ(choices[2].text, "Neurčeno"_cz);
    EXPECT_EQ(choices[3].id, SEL_TABLE_END);
    EXPECT_EQ(set.GetDefaultKmch(0, 0), 2);

    auto only = set.GetKmchSelItems(0, 1);
    EXPECT_EQ(only[0].id, 9);
    EXPECT_EQ(only[1].id, SEL_TABLE_END);
    EXPECT_EQ(set.GetDefaultKmch(0, 1), THU_KMCH_NONE);
    EXPECT_EQ((*set.GetKmchNames(0, 1))[3], "dřevěné"_cz);
}

TEST_F(ThuRtsTest, ItemTreeFollowsTheLevels)
{
    TRTS &set = Load(BuildRts("C", {Item("a", 0), Item("b", 1), Item("c", 2), Item("d", 1), Item("e", 0)}));
    auto tree = set.GetItemTree(0);
    const int32_t expected[] = {SEL_GROUP_BEGIN, SEL_GROUP_BEGIN, 2, SEL_GROUP_END, 3, SEL_GROUP_END,
                                4, SEL_GROUP_END, SEL_TABLE_END};
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(tree[i].id, expected[i]) << "entry " << i;
    EXPECT_STREQ(tree[1].text, "b");
    EXPECT_EQ(tree[1].data, reinterpret_cast<const void *>(1));
    EXPECT_EQ(set.GetFirstItemIndex(0), 2);
    EXPECT_EQ(set.FindItem(0, "80d"), 3);
    EXPECT_EQ(set.FindItem(0, "80z"), -1);
}

TEST_F(ThuRtsTest, QuantityUnits)
{
    EXPECT_STREQ(TRTS::GetQuantityUnit(0), "m3");
    EXPECT_STREQ(TRTS::GetPriceUnit(2), "Kč/m"_cz);
    EXPECT_STREQ(TRTS::GetQuantityUnit(3), "");
    EXPECT_STREQ(TRTS::GetPriceUnit(3), "Kč"_cz);
    EXPECT_STREQ(TRTS::GetQuantityUnit(4), "") << "a code outside the table has no unit";
}

// Damaged files: each is refused with the file named and the reason.
TEST_F(ThuRtsTest, DamagedFilesAreRefusedWithTheReason)
{
    const std::string magic = testsupport::ToHex(std::string("Datov\xFD soubor RTS Brno\x1A", 24));
    // Header with an empty name, the item count and the end of the name block.
    auto header = [&](const char *count, const char *end) {
        return magic + " 00 00 00 00 " + count + " 00 00 00 00 " + end + " 00 00 00 00";
    };
    // One item record: code "1", level 0, no prices, kind 0, share table st, name group ng.
    auto item = [](const char *level, const char *st, const char *ng) {
        return std::string(" 02 00 00 00 31 00 ") + level +
               " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
               " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
               " 00 00 " + st + " " + ng;
    };
    const std::string nineNames = " 00 00 00 00 00 00 00 00 00";
    struct Case {
        std::string hex;
        const char *reason;
    };
    const Case cases[] = {
        // another magic
        {testsupport::ToHex(std::string(24, 'x')), "soubor nemá značku ceníku RTS (pozice 24)"_cz},
        // file ends inside the magic
        {"44 61 74", "soubor nemá značku ceníku RTS (pozice 0)"_cz},
        // name of 0x100 bytes, none present
        {magic + " 00 00 00 01", "název ceníku přesahuje konec souboru (pozice 28)"_cz},
        // 0xFFFF items and no records
        {header("FF FF", "2A 00 00 00"), "počet položek přesahuje velikost souboru (pozice 42)"_cz},
        // code length 0x100 with 60 bytes present
        {header("01 00", "2A 00 00 00") + " 00 01 00 00" + testsupport::ToHex(std::string(60, '\0')),
         "kód položky přesahuje konec souboru (pozice 46)"_cz},
        // the name block ends before the item records
        {header("01 00", "10 00 00 00") + item("00", "FF 00", "00 00"),
         "konec bloku názvů leží mimo soubor (pozice 95)"_cz},
        // the name block ends past the end of the file
        {header("01 00", "00 10 00 00") + item("00", "FF 00", "00 00"),
         "konec bloku názvů leží mimo soubor (pozice 95)"_cz},
        // the name block holds no NUL-ended name
        {header("01 00", "61 00 00 00") + item("00", "FF 00", "00 00") + " 41 42",
         "blok názvů má méně názvů než položek (pozice 95)"_cz},
        // 2 share tables and no bytes for them
        {header("01 00", "61 00 00 00") + item("00", "FF 00", "00 00") + " 41 00 02 00",
         "počet tabulek podílů přesahuje velikost souboru (pozice 99)"_cz},
        // 0x100 KMCH name groups in 9 bytes
        {header("01 00", "61 00 00 00") + item("00", "FF 00", "00 00") + " 41 00 00 00 00 01" + nineNames,
         "počet skupin názvů KMCH přesahuje velikost souboru (pozice 101)"_cz},
        // the last KMCH name has no NUL
        {header("01 00", "61 00 00 00") + item("00", "FF 00", "00 00") + " 41 00 00 00 01 00" +
             " 00 00 00 00 00 00 00 00 41",
         "názvy KMCH končí předčasně (pozice 109)"_cz},
        // share table 0 of no tables
        {header("01 00", "61 00 00 00") + item("00", "00 00", "00 00") + " 41 00 00 00 01 00" + nineNames,
         "položka odkazuje na neexistující tabulku podílů (pozice 91)"_cz},
        // name group 1 of one group
        {header("01 00", "61 00 00 00") + item("00", "FF 00", "01 00") + " 41 00 00 00 01 00" + nineNames,
         "položka odkazuje na neexistující skupinu názvů KMCH (pozice 93)"_cz},
        // the second item two levels deeper than the first
        {header("02 00", "94 00 00 00") + item("00", "FF 00", "00 00") + item("02", "FF 00", "00 00"),
         "položka je o víc než jednu úroveň hlouběji než předchozí (pozice 101)"_cz},
    };
    const std::string path = Dir / "rts.dat";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hex);
        testsupport::WriteFileBytes(path, testsupport::HexBytes(c.hex));
        const std::string expected = "Soubor ceníku \""_cz + path + "\" je poškozený: "_cz + c.reason + ".";
        EXPECT_THAT([&] { ReadRtsCatalogue(path.c_str()); }, ThrowsMessage<EQXException>(testing::StrEq(expected)));
    }
}

TEST_F(ThuRtsTest, ADamagedFileEndsTheReadingWithItsName)
{
    testsupport::WriteFileBytes(Dir / "RTSBrno.dat", BuildRts("A", {Item("a", 0)}));
    RtsRecord bad = Item("b", 0);
    bad.ShareTable = 3;
    testsupport::WriteFileBytes(Dir / "rts9.dat", BuildRts("B", {bad}));
    EXPECT_THAT([&] { TRTS::Load(Dir.Path().c_str()); },
                ThrowsMessage<EQXException>(HasSubstr("rts9.dat\" je poškozený: položka odkazuje"_cz)));
}

}  // namespace
