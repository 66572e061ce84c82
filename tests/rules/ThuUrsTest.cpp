// URS catalogue files: reading, the item record, selection lists and damaged files.
#include "ThuUrs.h"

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
using thutest::BuildUrs;
using thutest::UrsRecord;

namespace {

// Builds a record whose whole base price sits in element 0, so that element's share comes out as
// 100 %. The third and fourth code parts keep their defaults: class 802 with group 10 reads back
// as code 8021000. Tests that need other prices must clear the array first.
UrsRecord Record(const char *name, uint16_t cls, uint8_t group, uint32_t p0 = 100)
{
    UrsRecord r;
    r.Name = name;
    r.Class = cls;
    r.Group = group;
    r.P0 = p0;
    r.Description = std::string("Popis ") + name;
    r.Prices[0] = p0;
    return r;
}

// Each test gets its own temporary folder. The folder has to outlive the load, because item
// records are read from the file again when an item is asked for.
class ThuUrsTest : public testing::Test {
protected:
    void SetUp() override { RegisterThuDataClasses(); }

    // One catalogue file in the temporary folder, read as a one-catalogue set.
    TURS &Load(const std::vector<UrsRecord> &records, const std::vector<std::string> &strings = {})
    {
        // The name matters: without URS.dat in the folder the load returns null, and the result is
        // dereferenced below. The returned reference is good until the next call replaces the set.
        testsupport::WriteFileBytes(Dir / "URS.dat", BuildUrs("Ceník 2026"_cz, records, strings));
        FSet = TURS::Load(Dir.Path().c_str());
        return *FSet;
    }

    // Adds up the shares of all elements. One unset element (NaN) would turn the sum into NaN and
    // fail the comparison, so a matching sum also shows that each share was filled in.
    double SumOfShares(const TQXDataObject &item)
    {
        double sum = 0;
        for (uint16_t e = 0; e < THU_ELEMENT_COUNT; ++e)
            sum += const_cast<TQXDataObject &>(item).GetDouble("OP", e);
        return sum;
    }

    // Declared before the set, so it is destroyed after it.
    testsupport::TempDir Dir;
    std::unique_ptr<TURS> FSet;
};

TEST_F(ThuUrsTest, FolderWithoutMarkerFileHasNoCatalogueSet)
{
    // The file has a valid catalogue name and content; what is lacking is the marker file URS.dat.
    testsupport::WriteFileBytes(Dir / "urs2026.dat", BuildUrs("A", {Record("a", 801, 10)}));
    EXPECT_EQ(TURS::Load(Dir.Path().c_str()), nullptr);
}

// The folder callback is a plain function without arguments, so the test's path reaches it through
// this global.
std::string gFolder;
TQXString Folder()
{
    return gFolder.c_str();
}

// The shared instance is process-wide state, so the test releases it both before and after its own
// work.
TEST_F(ThuUrsTest, InstanceIsReadOnceFromTheConfiguredFolder)
{
    gFolder = Dir.Path().string();
    TURS::SetFolderProc(&Folder);
    // Drops a set that may be left from earlier use; otherwise the next call could return that one
    // instead of looking into this empty folder.
    TURS::ReleaseInstance();
    EXPECT_EQ(TURS::GetInstance(), nullptr);

    testsupport::WriteFileBytes(Dir / "URS.dat", BuildUrs("A", {Record("a", 801, 10)}));
    // The null result above is not remembered: once the marker file exists, the next call looks
    // into the folder again.
    TURS *set = TURS::GetInstance();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetCount(), 1u);
    // A second catalogue added now goes unnoticed, as the same set is handed out until it is
    // released.
    testsupport::WriteFileBytes(Dir / "urs2.dat", BuildUrs("B", {Record("b", 801, 10)}));
    EXPECT_EQ(TURS::GetInstance(), set) << "the set lives until it is released";
    // Puts the global state back so that later tests do not meet a set or a callback tied to this
    // test's folder.
    TURS::ReleaseInstance();
    TURS::SetFolderProc(nullptr);
}

TEST_F(ThuUrsTest, EveryUrsFileBecomesACatalogueInNameOrder)
{
    // Written in reverse of the expected order, and with titles that would sort the other way
    // round, so neither creation order nor title order can pass for file name order.
    testsupport::WriteFileBytes(Dir / "urs2.dat", BuildUrs("Druhý"_cz, {Record("b", 801, 10)}));
    testsupport::WriteFileBytes(Dir / "URS.dat", BuildUrs("První"_cz, {Record("a", 801, 10)}));
    // Its content would be refused as a catalogue, so a successful load shows that the file was
    // passed over because of its name.
    testsupport::WriteFileBytes(Dir / "rts.dat", "not a catalogue");
    auto set = TURS::Load(Dir.Path().c_str());
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetCount(), 2u);
    EXPECT_STREQ(set->GetCatalogueName(0), "První"_cz);
    EXPECT_STREQ(set->GetCatalogueName(1), "Druhý"_cz);

    auto table = set->GetCatalogueSelItems();
    // An entry's id is the catalogue's index in the set, and the end marker follows the last
    // catalogue.
    EXPECT_EQ(table[0].id, 0);
    EXPECT_STREQ(table[1].text, "Druhý"_cz);
    EXPECT_EQ(table[2].id, SEL_TABLE_END);
}

// One bad file fails the whole load, even though the marker file beside it is good; no partial set
// comes back.
TEST_F(ThuUrsTest, ADamagedFileEndsTheReadingWithItsName)
{
    testsupport::WriteFileBytes(Dir / "URS.dat", BuildUrs("A", {Record("a", 801, 10)}));
    std::string bad = BuildUrs("B", {Record("b", 801, 10)});
    // The file starts with the length of its magic, low byte first. The valid value is 34, so 33
    // is refused before the magic itself is compared.
    bad[0] = 33;
    testsupport::WriteFileBytes(Dir / "urs9.dat", bad);
    EXPECT_THAT([&] { TURS::Load(Dir.Path().c_str()); },
                ThrowsMessage<EQXException>(HasSubstr("urs9.dat\" je poškozený: chybná délka úvodní značky"_cz)));
}

TEST_F(ThuUrsTest, ItemRecordFillsTheConstructionPriceItem)
{
    // Prices in the file are in thousands: 2000 here becomes a ZRN of 2 000 000. Class 801, group
    // 32, third 1 and fourth 5 join into the code 8013215.
    UrsRecord r = Record("Rodinný dům"_cz, 801, 32, 2000);
    r.Third = 1;
    r.Fourth = 5;
    r.Kinds = {1, 18, 0, 0, 0, 0};
    // The unit price is the full price over the quantity: 2 000 000 / 500 = 4000. The second kind
    // has a quantity of 0, so there is nothing to divide by.
    r.Quantities = {500, 0, 0, 0, 0, 0};
    r.Prices = {};
    // 500 + 1000 + 500 equals the base price of 2000, so the shares are exactly 25, 50 and 25 %
    // and need no correction.
    r.Prices[0] = 500;
    r.Prices[1] = 1000;
    r.Prices[58] = 500;
    UrsRecord large = Record("velká", 801, 10, 5000000);
    // The tested record sits between two others, so a wrong index or file offset would bring back
    // a different name and code.
    TURS &set = Load({Record("první", 803, 10), r, large});

    auto item = set.GetItemData(0, 1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetByte("Typ"), 0);
    EXPECT_EQ(item->GetString("JKSO"), "8013215");
    EXPECT_EQ(item->GetString("NAZEV"), "Rodinný dům"_cz);
    EXPECT_EQ(item->GetString("POPIS"), "Popis Rodinný dům"_cz);
    EXPECT_EQ(item->GetDword("ZRN"), 2000000u);
    EXPECT_EQ(item->GetByte("MJ", 1), 18);
    EXPECT_DOUBLE_EQ(item->GetDouble("MN", 0), 500);
    EXPECT_DOUBLE_EQ(item->GetDouble("JC", 0), 4000);
    EXPECT_TRUE(std::isnan(item->GetDouble("JC", 1))) << "a quantity of 0 leaves its unit price unset";
    EXPECT_EQ(item->GetDword("PC", 1), 1000000u);
    EXPECT_DOUBLE_EQ(item->GetDouble("OP", 0), 25);
    EXPECT_DOUBLE_EQ(item->GetDouble("OP", 1), 50);
    EXPECT_DOUBLE_EQ(item->GetDouble("OP", 2), 0);
    EXPECT_EQ(item->GetByte("ROCNIK"), 0);
    EXPECT_EQ(item->GetByte("KMCH"), THU_KMCH_NONE);
    EXPECT_DOUBLE_EQ(item->GetDouble("KOEFICIENT"), 1);

    // 5 000 000 × 1000 does not fit a dword: kept at the largest value short of the no-value.
    auto big = set.GetItemData(0, 2);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->GetDword("ZRN"), UINT32_MAX - 1);
    EXPECT_EQ(big->GetDword("PC", 0), UINT32_MAX - 1);
    // The share is worked out from the uncapped prices, 5 000 000 of 5 000 000, so the cap on the
    // amounts does not distort it.
    EXPECT_DOUBLE_EQ(big->GetDouble("OP", 0), 100);
}

// The shares are brought to 100 by small steps over the positive shares; items the steps
// cannot mend come back as computed instead of hanging the program.
TEST_F(ThuUrsTest, SharesAreNormalisedOrLeftAloneWithoutHanging)
{
    struct Case {
        const char *what;
        // Base price that the element prices are divided by to get their shares.
        uint32_t p0;
        // Pairs of element index and price; elements not listed have a price of 0.
        std::vector<std::pair<int, uint32_t>> prices;
        double expectedSum;
        double share0;
    };
    // Worked values: 333 of 1000 gives 33.3 % three times, 99.9 in all, and each share is raised
    // to 33.33. 500 and 501 of 1000 give 50 and 50.1, and both lose 0.05. Prices at twice P0 start
    // at 150, 49.9 and 0.1; equal steps down use up the two smaller shares, and the first ends at
    // 100. A single price of 1000 against a base of 1 stays at 100 000 %, and a base of 0 gives
    // zero shares instead of a division.
    const Case cases[] = {
        {"prices sum to P0", 3, {{0, 1}, {1, 1}, {2, 1}}, 100, 100.0 / 3},
        {"prices short of P0 by 0.1 %", 1000, {{0, 333}, {1, 333}, {2, 333}}, 100, 100.0 / 3},
        {"prices above P0 by 0.1 %", 1000, {{0, 500}, {1, 501}}, 100, 49.95},
        {"price basis 0", 0, {{0, 5}, {1, 5}}, 0, 0},
        {"no positive share", 1000, {}, 0, 0},
        {"prices far short of P0", 100000, {{0, 1}, {5, 1}}, 100, 50},
        // stepping down, the smaller shares reach 0 one after the other and drop out
        {"prices twice P0", 1000, {{0, 1500}, {1, 499}, {2, 1}}, 100, 100},
        {"prices far above P0", 1, {{0, 1000}}, 100000, 100000},
    };
    std::vector<UrsRecord> records;
    for (const auto &c : cases) {
        UrsRecord r = Record(c.what, 801, 10, c.p0);
        // The helper has put the base price into element 0; left there, it would spoil the case
        // without a positive share.
        r.Prices = {};
        for (auto [e, p] : c.prices)
            r.Prices[e] = p;
        records.push_back(r);
    }
    TURS &set = Load(records);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        // Records were added in case order, so the case number is also the item index.
        auto item = set.GetItemData(0, static_cast<int32_t>(i));
        ASSERT_NE(item, nullptr);
        EXPECT_NEAR(SumOfShares(*item), cases[i].expectedSum, 0.00005);
        EXPECT_NEAR(item->GetDouble("OP", 0), cases[i].share0, 0.001);
        EXPECT_DOUBLE_EQ(item->GetDouble("OP", 10), 0) << "a zero share takes no step";
    }
}

// Codes are compared as the joined text of class, group, third and fourth part. An unknown code
// and a catalogue number outside the set both give -1.
TEST_F(ThuUrsTest, ItemsAreFoundByIndexOrCode)
{
    UrsRecord a = Record("a", 801, 32);
    a.Third = 1;
    a.Fourth = 5;
    TURS &set = Load({a, Record("b", 802, 10)});
    EXPECT_EQ(set.FindItem(0, "8013215"), 0);
    EXPECT_EQ(set.FindItem(0, "8021000"), 1);
    EXPECT_EQ(set.FindItem(0, "999"), -1);
    EXPECT_EQ(set.FindItem(1, "8013215"), -1);

    // Catalogue 255 with index -1 stands for a default choice and yields item 0 of catalogue 0
    // here. With an ordinary catalogue number, as below, -1 is simply out of range.
    auto last = set.GetItemData(255, -1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetString("NAZEV"), "a");
    EXPECT_EQ(set.GetItemData(0, 2), nullptr);
    EXPECT_EQ(set.GetItemData(0, -1), nullptr);
    EXPECT_EQ(set.GetItemData(1, 0), nullptr);
}

TEST_F(ThuUrsTest, QuantityKindTexts)
{
    // The two strings are reached by codes from 128 up: code 128 is string 0, code 129 is string
    // 1.
    TURS &set = Load({Record("a", 801, 10)}, {"kusů"_cz, "t"});
    struct Case {
        uint8_t code;
        const char *label;
        const char *unit;
        const char *price;
    };
    // Codes up to 78 come from a fixed table, and 79, just past it, has no texts at all. A kind
    // without a unit is priced in plain Kč. For catalogue strings the price label stays plain Kč
    // even when the unit is known, and code 130, one past the last string, loses its unit but
    // keeps its label.
    const Case cases[] = {
        {0, "Prostor:", "m3", "Kč/m3"_cz},
        {17, "Plocha", "m2", "Kč/m2"_cz},
        {57, "Výška komínu:"_cz, "m", "Kč/m"_cz},
        {58, "Počet ekvivalentních obyvatel:"_cz, "obyv.", "Kč/obyv."_cz},
        {61, "Počet strávníků:"_cz, "", "Kč"_cz},
        {78, "Kapacita školy v žácích:"_cz, "", "Kč"_cz},
        {79, "", "", ""},
        {128, "Množství:"_cz, "kusů"_cz, "Kč"_cz},
        {129, "Množství:"_cz, "t", "Kč"_cz},
        {130, "Množství:"_cz, "", "Kč"_cz},  // string k equal to the string count
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(set.GetQuantityLabel(0, c.code), c.label);
        EXPECT_STREQ(set.GetQuantityUnit(0, c.code), c.unit);
        EXPECT_STREQ(set.GetPriceLabel(0, c.code), c.price);
    }
    EXPECT_EQ(TURS::GetFirstItemIndex(), 0);
}

// The unit of an item's price is that of its first quantity, a catalogue string included.
TEST_F(ThuUrsTest, ItemUnitIsTheUnitOfTheFirstQuantity)
{
    std::vector<UrsRecord> records;
    // Covers kinds with a fixed unit, one that takes its unit from catalogue string 1 (code 129),
    // and one that has no unit (61).
    for (uint8_t first : {uint8_t(1), uint8_t(20), uint8_t(58), uint8_t(129), uint8_t(61)}) {
        UrsRecord r = Record("a", 801, 10);
        r.Kinds = {first, 0, 0, 0, 0, 0};
        records.push_back(r);
    }
    TURS &set = Load(records, {"kusů"_cz, "t"});
    const char *expected[] = {"m3", "m2", "obyv.", "t", ""};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(set.GetItemUnit(0, i), expected[i]) << i;
    // Indexes just outside the five items, and a missing catalogue, give an empty unit as well.
    EXPECT_EQ(set.GetItemUnit(0, 5), "");
    EXPECT_EQ(set.GetItemUnit(0, -1), "");
    EXPECT_EQ(set.GetItemUnit(1, 0), "");
    // a file gone since the index was read: no unit rather than an error
    const std::string path = Dir / "URS.dat";
    // Item 1 had the unit m2 a moment ago and its index entry is still in memory, so the empty
    // result comes from the file being gone.
    std::remove(path.c_str());
    EXPECT_EQ(set.GetItemUnit(0, 1), "");
}

TEST_F(ThuUrsTest, JksoNames)
{
    // The group argument is a single digit, the tens of an item's group number: group 60 in class
    // 803 is looked up as 6.
    EXPECT_STREQ(TURS::GetJksoClassName(803), "Budovy pro bydlení"_cz);
    EXPECT_STREQ(TURS::GetJksoClassName(804), "");
    EXPECT_STREQ(TURS::GetJksoGroupName(803, 6), "domky rodinné jednobytové"_cz);
    EXPECT_STREQ(TURS::GetJksoGroupName(813, 5), "");
    // An unnamed class takes the group names of the next named class.
    EXPECT_STREQ(TURS::GetJksoGroupName(804, 1), "haly výrobní pro průmysl, bez jeřábových drah"_cz);
    // Group names end with class 839, so 840 has no following class to borrow from. Group 0 has no
    // name either.
    EXPECT_STREQ(TURS::GetJksoGroupName(839, 4), "práce výrobní povahy ve stavebnictví v oboru 83X"_cz);
    EXPECT_STREQ(TURS::GetJksoGroupName(840, 1), "");
    EXPECT_STREQ(TURS::GetJksoGroupName(801, 0), "");
}

// id and text of each entry, one per line, for comparing whole selection tables.
std::string Describe(const SelItem *table)
{
    std::string out;
    for (; table->id != SEL_TABLE_END; ++table) {
        if (table->id == SEL_GROUP_BEGIN)
            out += std::string("[") + table->text + "\n";
        else if (table->id == SEL_GROUP_END)
            out += "]\n";
        else
            out += std::to_string(table->id) + " " + table->text + "\n";
    }
    return out;
}

// "c" and "d" share the group number 2 across a change of class: the new class still opens
// its own group, so every group start has its end.
TEST_F(ThuUrsTest, JksoTreeAndGroupList)
{
    // Groups 10 and 12 share the tens digit 1 and land in one group, while 20 opens another.
    TURS &set = Load({Record("a", 801, 10), Record("b", 801, 12), Record("c", 801, 20), Record("d", 802, 20),
                      Record("e", 803, 60)});
    // Ids in the tree are item indexes. The table's temporary owner lives until the whole
    // expression ends, long enough for it to be read.
    EXPECT_EQ(Describe(set.GetJksoTree(0).get()),
              "[Budovy\n[pro zdravotní péči a služby\n0 a\n1 b\n]\n"
              "[pro komunální služby a osobní hygienu\n2 c\n]\n]\n"
              "[Haly\n[pro tělovýchovu\n3 d\n]\n]\n"
              "[Budovy pro bydlení\n[domky rodinné jednobytové\n4 e\n]\n]\n"_cz);
    // Here a group is a single entry carrying the index of its first item, so the ids jump from 0
    // to 2: item 1 belongs to the same group as item 0.
    EXPECT_EQ(Describe(set.GetJksoSelItems(0).get()),
              "[Budovy\n0 pro zdravotní péči a služby\n2 pro komunální služby a osobní hygienu\n]\n"
              "[Haly\n3 pro tělovýchovu\n]\n"
              "[Budovy pro bydlení\n4 domky rodinné jednobytové\n]\n"_cz);
    // A catalogue number outside the set gives a table with nothing but the end marker, not null.
    EXPECT_EQ(Describe(set.GetJksoTree(3).get()), "");
}

// Damaged headers and indexes: each is refused with the file named and the reason.
TEST_F(ThuUrsTest, DamagedFilesAreRefusedWithTheReason)
{
    // Length 34 (0x22) in four bytes, then the 34 magic bytes, so the fields after the magic start
    // at position 38.
    const std::string magic = "22 00 00 00 " + testsupport::ToHex(std::string("Datovy soubor s cenami firmy URS.\x1A"));
    struct Case {
        std::string hex;
        const char *reason;
    };
    // Header fields are low byte first: version in 2 bytes, name length, the name, item count,
    // index offset and 4 more bytes. With an empty name that makes 56 bytes, hence the index
    // offset 0x38 in the later cases. Each case is intact up to the field it damages, so the
    // earlier checks pass and the position in the message tells which check refused it.
    const Case cases[] = {
        // magic length 33
        {"21 00 00 00", "chybná délka úvodní značky (pozice 4)"_cz},
        // file ends inside the magic
        {"22 00 00 00 44 61", "soubor končí předčasně (pozice 4)"_cz},
        // another magic
        {"22 00 00 00 " + testsupport::ToHex(std::string(34, 'x')),
         "soubor nemá značku ceníku URS (pozice 38)"_cz},
        // version 2
        {magic + " 02 00", "neznámá verze formátu (pozice 40)"_cz},
        // name of 16 bytes, 2 present
        {magic + " 01 00 10 00 00 00 41 42", "název ceníku přesahuje konec souboru (pozice 44)"_cz},
        // header ends before the index offset
        {magic + " 01 00 00 00 00 00 01 00 00 00", "soubor končí předčasně (pozice 48)"_cz},
        // index offset 0x1000 past the end of a 56-byte file
        {magic + " 01 00 00 00 00 00 00 00 00 00 00 10 00 00 00 00 00 00",
         "rejstřík položek leží za koncem souboru (pozice 56)"_cz},
        // 0x10000000 items in a file of 56 bytes
        {magic + " 01 00 00 00 00 00 00 00 00 10 38 00 00 00 00 00 00 00",
         "počet položek přesahuje velikost souboru (pozice 56)"_cz},
        // no string count after an empty index
        {magic + " 01 00 00 00 00 00 00 00 00 00 38 00 00 00 00 00 00 00",
         "soubor končí předčasně (pozice 56)"_cz},
        // 0xFFFFFFFF catalogue strings
        {magic + " 01 00 00 00 00 00 00 00 00 00 38 00 00 00 00 00 00 00 FF FF FF FF",
         "počet textů ceníku přesahuje velikost souboru (pozice 60)"_cz},
        // a catalogue string of 5 bytes with 1 present
        {magic + " 01 00 00 00 00 00 00 00 00 00 38 00 00 00 00 00 00 00 01 00 00 00 05 00 00 00 41",
         "text ceníku přesahuje konec souboru (pozice 64)"_cz},
        // one index record whose item record lies at 0x38, where only the index is
        {magic + " 01 00 00 00 00 00 01 00 00 00 38 00 00 00 00 00 00 00"
                 " 01 00 00 00 41 21 03 0A 00 00 00 00 00 00 00 00 00 38 00 00 00 00 00 00 00",
         "odkaz na položku míří mimo soubor (pozice 73)"_cz},
        // an index record's name of 0x7FFFFFFF bytes
        {magic + " 01 00 00 00 00 00 01 00 00 00 38 00 00 00 00 00 00 00"
                 " FF FF FF 7F 41 21 03 0A 00 00 00 00 00 00 00 00 00 38 00 00 00",
         "název položky přesahuje konec souboru (pozice 60)"_cz},
    };
    const std::string path = Dir / "urs.dat";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hex);
        // Overwrites the same file for each case; the reader is called with the path directly, so
        // no marker file or folder scan is involved.
        testsupport::WriteFileBytes(path, testsupport::HexBytes(c.hex));
        // The full message is compared, so a wrong position or path fails as well as a wrong
        // reason.
        const std::string expected = "Soubor ceníku \""_cz + path + "\" je poškozený: "_cz + c.reason + ".";
        EXPECT_THAT([&] { ReadUrsCatalogue(path.c_str()); }, ThrowsMessage<EQXException>(testing::StrEq(expected)));
    }
}

// Asking the set for an item hides read errors behind a null result, while the record reader
// underneath throws with the reason. Both are tried on a damaged file and then on a missing one.
TEST_F(ThuUrsTest, DamagedItemRecordGivesNoItem)
{
    TURS &set = Load({Record("a", 801, 10)});
    const std::string path = Dir / "URS.dat";
    std::string bytes = testsupport::ReadFileBytes(path);
    // Taken from the index read at load time, which stays as it was while the file changes below.
    // The description's length is stored low byte first at this offset, so its fourth byte set to
    // 0x10 means at least 0x10000000 bytes.
    const uint32_t offset = set.GetCatalogue(0).Index[0].Offset;
    // The description's length now reaches past the end of the file.
    bytes[offset + 3] = 0x10;
    // Only one byte differs and the size is the same, so the record is still found at its offset
    // and it is the length check that fails.
    testsupport::WriteFileBytes(path, bytes);
    EXPECT_EQ(set.GetItemData(0, 0), nullptr);
    EXPECT_THAT([&] { ReadUrsItemRecord(path.c_str(), offset); },
                ThrowsMessage<EQXException>(HasSubstr("je poškozený: položka přesahuje konec souboru"_cz)));

    // With the file gone the message changes from damaged to unreadable. The test matches it up to
    // the colon and leaves the text after it open.
    std::remove(path.c_str());
    EXPECT_EQ(set.GetItemData(0, 0), nullptr);
    EXPECT_THAT([&] { ReadUrsItemRecord(path.c_str(), offset); },
                ThrowsMessage<EQXException>(HasSubstr("\" nelze přečíst: "_cz)));
}

}  // namespace
