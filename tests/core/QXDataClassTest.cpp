/*
 * Checks TQXDataClass, which describes the items of a data object, and the container behind its
 * registry. A class gets its items from a static table or one by one through InsertItem, and has
 * two layouts: the declared offsets, packed with a flag byte for each value, and storage slots
 * with aligned values. The fixture registers two classes that the tests share; classes made inside
 * a test leave the registry when they are destroyed. The rest covers look-ups by class name, by
 * alias, by item name and by path.
 */
#include "QXDataClass.h"
#include "QXDataObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The empty last entry ends the table, since the class below is built without a count.
DataItem gRowItems[] = {
    {"Index", QX_WORD, 0, 0, 0, true, "Pořadí"},
    {"Nazev", QX_STRING, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_ROW("DC_T_ROW", 1, gRowItems);

// The declared layout of the item table: Bool, Double, String, Array of 3 Doubles, List.
DataItem gLayoutItems[] = {
    {"B", QX_BOOL, 0, 0, 0, true, nullptr},
    {"D", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"S", QX_STRING, 0, 0, 0, true, nullptr},
    {"A", QX_ARRAY, QX_DOUBLE, 3, 0, true, nullptr},
    {"Vybaveni", QX_LIST, &DC_T_ROW, 0, 0, true, nullptr},
    {"Sub", QX_DATAOBJECT, &DC_T_ROW, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_LAYOUT("DC_T_LAYOUT", 1, gLayoutItems);

class TQXDataClassTest : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterQXDataObject();
        TQXDataClass::RegisterDataClass(&DC_T_ROW);
        TQXDataClass::RegisterDataClass(&DC_T_LAYOUT);
    }
    // The alias table is a global pointer that a test may aim at its own local array; left set,
    // later look-ups would read an array that is gone.
    void TearDown() override { DataClassAliases = nullptr; }
};

// Each value counts its size and one flag byte: B takes 2, D 9, S 5, A three times 9, and the list
// and the nested object 5 each. The running sums give the offsets 0, 2, 11, 16, 43 and 48 and the
// size 53.
TEST_F(TQXDataClassTest, LaysItemsOutAtTheDeclaredOffsets)
{
    std::vector<uint32_t> offsets;
    for (uint32_t i = 0; i < 5; ++i)
        offsets.push_back(DC_T_LAYOUT.GetItem(i)->offset);
    EXPECT_EQ(offsets, (std::vector<uint32_t>{0, 2, 11, 16, 43}));
    EXPECT_EQ(DC_T_LAYOUT.GetItem("Sub")->offset, 48u);
    EXPECT_EQ(DC_T_LAYOUT.GetSize(), 53u);
    EXPECT_EQ(DC_T_LAYOUT.GetCount(), 6u);
}

TEST_F(TQXDataClassTest, StorageKeepsEveryValueAligned)
{
    for (const TQXDataClass *cls : {&DC_T_LAYOUT, &DC_T_ROW}) {
        for (uint32_t i = 0; i < cls->GetCount(); ++i) {
            const TQXSlot &slot = cls->GetSlot(i);
            // A slot of size 0 has no alignment to check, and the modulo would divide by zero.
            if (slot.Size != 0) {
                EXPECT_EQ(slot.Value % slot.Size, 0u) << cls->GetItem(i)->name;
            }
            EXPECT_LE(slot.Flag + slot.Count, cls->GetStorageSize());
        }
    }
}

// Every byte of the storage belongs to one value, flag or owner byte at most; the flags of
// single values and one-byte values pack without padding the values after them.
TEST_F(TQXDataClassTest, StorageGivesEachByteOnceAndPadsNoFlag)
{
    // No name, no table and no registration: a private layout filled by InsertItem. The items mix
    // value sizes, arrays of 0, 1 and more elements, and types with an owner byte.
    TQXDataClass grown(nullptr, 0, nullptr, 0, nullptr, nullptr, false);
    const struct {
        const char *Name;
        uint8_t Type;
        TQXItemParam Param;
        uint16_t Count;
    } items[] = {
        {"D1", QX_DOUBLE, nullptr, 0}, {"B1", QX_BOOL, nullptr, 0},   {"D2", QX_DOUBLE, nullptr, 0},
        {"W1", QX_WORD, nullptr, 0},   {"Y1", QX_BYTE, nullptr, 0},   {"S1", QX_STRING, nullptr, 0},
        {"AB", QX_ARRAY, QX_BYTE, 5},  {"B2", QX_BOOL, nullptr, 0},   {"AD", QX_ARRAY, QX_DOUBLE, 3},
        {"A1", QX_ARRAY, QX_BYTE, 1},  {"O1", QX_DATAOBJECT, nullptr, 0}, {"X1", QX_BASIC, nullptr, 0},
        {"B3", QX_BOOL, nullptr, 0},   {"DW", QX_DWORD, nullptr, 0},  {"A0", QX_ARRAY, QX_DOUBLE, 0},
        {"B4", QX_BOOL, nullptr, 0},   {"B5", QX_BOOL, nullptr, 0},   {"D3", QX_DOUBLE, nullptr, 0},
    };
    for (const auto &item : items)
        grown.InsertItem(item.Name, item.Type, item.Param, item.Count);
    for (const TQXDataClass *cls : {&grown, &DC_T_LAYOUT, &DC_T_ROW}) {
        // One entry for each storage byte: -1 while free, then the index of the item that claimed
        // it, so an overlap names both items.
        std::vector<int> owner(cls->GetStorageSize(), -1);
        const auto claim = [&](uint32_t at, uint32_t n, uint32_t i) {
            for (uint32_t b = at; b < at + n; ++b) {
                ASSERT_LT(b, owner.size()) << cls->GetItem(i)->name;
                EXPECT_EQ(owner[b], -1) << cls->GetItem(i)->name << " byte " << b << " is also of item " << owner[b];
                owner[b] = static_cast<int>(i);
            }
        };
        for (uint32_t i = 0; i < cls->GetCount(); ++i) {
            const TQXSlot &slot = cls->GetSlot(i);
            claim(slot.Value, uint32_t(slot.Size) * slot.Count, i);
            // A slot with Count 0 claims no value bytes but still one flag byte.
            claim(slot.Flag, slot.Count == 0 ? 1 : slot.Count, i);
            if (slot.Type == QX_DATAOBJECT || slot.Type == QX_BASIC) {
                EXPECT_NE(slot.Owner, 0u) << cls->GetItem(i)->name;
                claim(slot.Owner, 1, i);
            }
        }
    }
    // sixteen numbers and sixteen flags: their values, and two blocks of the flags' bytes
    TQXDataClass numbers(nullptr, 0, nullptr, 0, nullptr, nullptr, false);
    for (int i = 0; i < 16; ++i) {
        numbers.InsertItem(("D" + std::to_string(i)).c_str(), QX_DOUBLE, nullptr, 0);
        numbers.InsertItem(("B" + std::to_string(i)).c_str(), QX_BOOL, nullptr, 0);
    }
    // The 16 doubles take 128 bytes; the 16 boolean values, their 16 flags and the doubles' 16
    // flags take 48. The bound of 176 leaves no room for padding.
    EXPECT_LE(numbers.GetStorageSize(), 16u * 8 + 6 * 8);
}

TEST_F(TQXDataClassTest, ClassWithoutTableOwnsItemsInsertedByName)
{
    TQXDataClass cls(nullptr, 0, nullptr, 0, nullptr, nullptr, false);
    EXPECT_EQ(cls.GetSize(), 0u);
    EXPECT_TRUE(cls.OwnsItems());
    std::string name = "Plocha";
    EXPECT_EQ(cls.InsertItem(name.c_str(), QX_DOUBLE, nullptr, 0), 0u);
    name = "X";  // the class keeps its own copy of the name
    // InsertItem returns the offset of the new item: 9, after the 8 bytes and the flag of Plocha.
    // Four words with a flag each then add 12.
    EXPECT_EQ(cls.InsertItem("Pole", QX_ARRAY, QX_WORD, 4), 9u);
    EXPECT_EQ(cls.GetSize(), 9u + 4 * 3);
    ASSERT_NE(cls.GetItem("Plocha"), nullptr);
    EXPECT_EQ(cls.GetItem("Pole")->count, 4);
    EXPECT_FALSE(cls.GetItem("Pole")->persistent);
    // A second item of the same name is refused.
    cls.InsertItem("Plocha", QX_BOOL, nullptr, 0);
    EXPECT_EQ(cls.GetCount(), 2u);
}

TEST_F(TQXDataClassTest, FirstClassOfANameStaysRegistered)
{
    TQXDataClass first("DC_T_TWIN", 1, nullptr);
    TQXDataClass::RegisterDataClass(&first);
    {
        TQXDataClass second("DC_T_TWIN", 2, nullptr);
        TQXDataClass::RegisterDataClass(&second);
        EXPECT_EQ(TQXDataClass::FindDataClass("DC_T_TWIN"), &first);
    }
    // The second class leaving does not take the first one's entry with it.
    EXPECT_EQ(TQXDataClass::FindDataClass("DC_T_TWIN"), &first);
    TQXDataClass::UnRegisterDataClass(&first);
    EXPECT_EQ(TQXDataClass::FindDataClass("DC_T_TWIN"), nullptr);
}

TEST_F(TQXDataClassTest, ClassWithoutRegisterFlagIsNotRegistered)
{
    // The last constructor argument turns registration off, so the call below has no effect on the
    // registry.
    TQXDataClass hidden("DC_T_HIDDEN", 1, nullptr, 0, nullptr, nullptr, false);
    TQXDataClass::RegisterDataClass(&hidden);
    EXPECT_EQ(TQXDataClass::FindDataClass("DC_T_HIDDEN"), nullptr);
    EXPECT_FALSE(TQXDataClass::IsRegistredDC(&hidden));
}

TEST_F(TQXDataClassTest, AliasTableMapsStoredNames)
{
    TQXDataClass b("DC_T_B", 1, nullptr);
    TQXDataClass::RegisterDataClass(&b);
    // The pair of nulls ends the table; the left name is the stored one, the right one the class
    // to look up instead.
    const TQXDataClassAlias aliases[] = {{"DC_T_A", "DC_T_B"}, {nullptr, nullptr}};
    EXPECT_EQ(TQXDataClass::FindDataClass("DC_T_A"), nullptr);
    DataClassAliases = aliases;
    EXPECT_EQ(TQXDataClass::FindDataClass("DC_T_A"), &b);
    EXPECT_EQ(TQXDataClass::FindDataClass(nullptr), nullptr);
}

// DC_YB_SOUBOR leads to DC_SOUBOR with no alias table set. A class registered under the very name
// comes first, and once it is destroyed the alias answers again.
TEST_F(TQXDataClassTest, RegisteredClassWinsOverFixedAlias)
{
    TQXDataClass soubor("DC_SOUBOR", 1, nullptr);
    TQXDataClass::RegisterDataClass(&soubor);
    EXPECT_EQ(TQXDataClass::FindDataClass("DC_YB_SOUBOR"), &soubor);
    {
        TQXDataClass yb("DC_YB_SOUBOR", 1, nullptr);
        TQXDataClass::RegisterDataClass(&yb);
        EXPECT_EQ(TQXDataClass::FindDataClass("DC_YB_SOUBOR"), &yb);
    }
    EXPECT_EQ(TQXDataClass::FindDataClass("DC_YB_SOUBOR"), &soubor);
}

// A name already taken keeps its class, so the foreign DC_T_LAYOUT is passed over; a null
// container is accepted.
TEST_F(TQXDataClassTest, ImportClassesRegistersOnlyNewNames)
{
    TQXDataClass other("DC_T_LAYOUT", 9, nullptr);
    TQXDataClass fresh("DC_T_IMPORTED", 1, nullptr);
    TQXContainerN<TQXDataClass> foreign;
    foreign.Insert(other.GetDataClassId(), &other);
    foreign.Insert(fresh.GetDataClassId(), &fresh);
    TQXDataClass::ImportClasses(&foreign);
    EXPECT_EQ(TQXDataClass::FindDataClass("DC_T_LAYOUT"), &DC_T_LAYOUT);
    EXPECT_EQ(TQXDataClass::FindDataClass("DC_T_IMPORTED"), &fresh);
    TQXDataClass::ImportClasses(nullptr);
}

// The registry's map keeps insertion order and finds each key at its place after removals
// from the front, the middle and the end; keys are compared by their bytes, not their address.
TEST(TQXContainerNTest, FindsEveryKeyAtItsPlaceAfterRemovals)
{
    int values[5] = {};
    const std::string names[5] = {"DC_A", "DC_AB", "DC_B", "DC_C", "DC_D"};
    TQXContainerN<int> map;
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(map.Insert(names[i].c_str(), &values[i])) << names[i];
    EXPECT_FALSE(map.Insert(std::string("DC_B").c_str(), &values[0]));  // same bytes, other buffer
    EXPECT_EQ(map.Find(std::string("DC_AB").c_str()), &values[1]);
    EXPECT_EQ(map.Find("DC_"), nullptr);
    EXPECT_EQ(map.Find(nullptr), nullptr);

    // Extract hands back the stored pointer, or null for an absent key; Remove only tells whether
    // the key was there.
    EXPECT_EQ(map.Extract("DC_AB"), &values[1]);  // the middle
    EXPECT_EQ(map.Extract("DC_A"), &values[0]);   // the front
    EXPECT_EQ(map.Extract("DC_A"), nullptr);
    EXPECT_TRUE(map.Insert("DC_E", &values[0]));
    EXPECT_FALSE(map.Remove("DC_X"));
    EXPECT_TRUE(map.Remove("DC_E"));  // the end
    const char *const left[] = {"DC_B", "DC_C", "DC_D"};
    ASSERT_EQ(map.GetSize(), 3u);
    // The three keys left have moved up to places 0 to 2 but keep their own values, values[2] to
    // values[4].
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(map.IndexOf(left[i]), i) << left[i];
        EXPECT_EQ(map.GetItem(static_cast<uint32_t>(i)), &values[i + 2]) << left[i];
    }
    EXPECT_TRUE(map.Insert("DC_AB", &values[1]));  // a removed key comes back at the end
    EXPECT_EQ(map.IndexOf("DC_AB"), 3);
}

TEST_F(TQXDataClassTest, GetItemExWalksNestedClasses)
{
    struct Case {
        const char *Path;
        const char *Expected;  // item name, null for none
    };
    // The walk stops at an item that has no class to enter, so B.anything gives B and A.#1 gives
    // the array itself. Vybaveni.% names a row, not an item, and gives null.
    const Case cases[] = {
        {"Vybaveni.%.Index", "Index"}, {"Vybaveni.#2.Nazev", "Nazev"}, {"Sub.Index", "Index"},
        {"B.anything", "B"},           {"A.#1", "A"},                  {"Vybaveni.%", nullptr},
        {"Vybaveni", "Vybaveni"},      {"Nic", nullptr},               {"Sub.Nic", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        const DataItem *item = DC_T_LAYOUT.GetItemEx(c.Path, 3);
        if (c.Expected == nullptr)
            EXPECT_EQ(item, nullptr) << c.Path;
        else
            EXPECT_STREQ(item ? item->name : "(null)", c.Expected) << c.Path;
    }
    EXPECT_EQ(DC_T_LAYOUT.GetItemEx(nullptr), nullptr);
}

// Lookups remember positions by the caller's pointer: a buffer reused for another name, or
// for a prefix of a name, must not be answered from that memory.
TEST_F(TQXDataClassTest, FindItemIsNotFooledByAReusedBuffer)
{
    // All look-ups go through this one address. The length decides what is compared: DX with
    // length 1 finds D, while Sub with length 2 finds nothing. The second round repeats every
    // look-up after the first has filled the memory.
    char buffer[16];
    const struct {
        const char *Text;
        std::size_t Length;
        int32_t Expected;
    } cases[] = {{"D", 1, 1},   {"Vybaveni", 8, 4}, {"D", 1, 1},  {"Sub", 3, 5}, {"Sub", 2, -1},
                 {"Sub", 3, 5}, {"DX", 1, 1},       {"Nic", 3, -1}, {"B", 1, 0}, {"Vybaveni", 1, -1}};
    for (int round = 0; round < 2; ++round) {
        for (const auto &c : cases) {
            std::strcpy(buffer, c.Text);
            EXPECT_EQ(DC_T_LAYOUT.FindItem(buffer, c.Length, 99), c.Expected) << c.Text << " " << c.Length;
        }
    }
}

TEST_F(TQXDataClassTest, IsCorrectSubTypeChecksParameters)
{
    TQXDataClass unregistered("DC_T_UNREG", 1, nullptr, 0, nullptr, nullptr, false);
    const DataItem cases[] = {
        {"L", QX_LIST, &DC_T_ROW, 0, 0, false, nullptr},      {"L", QX_LIST, nullptr, 0, 0, false, nullptr},
        {"L", QX_LIST, &unregistered, 0, 0, false, nullptr},  {"O", QX_DATAOBJECT, nullptr, 0, 0, false, nullptr},
        {"B", QX_BUNDLE, "TQXDataClassObject", 0, 0, false, nullptr}, {"B", QX_BUNDLE, "TNikdo", 0, 0, false, nullptr},
        {"A", QX_ARRAY, QX_QWORD, 2, 0, false, nullptr},      {"A", QX_ARRAY, 31, 2, 0, false, nullptr},
    };
    // In the order of the cases: a list needs a registered class, a nested object may go without
    // one, a bundle needs a known class name and an array a known element type.
    const bool expected[] = {true, false, false, true, true, false, true, false};
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(TQXDataClass::IsCorrectSubType(&cases[i]), expected[i]) << i;
}

}  // namespace
