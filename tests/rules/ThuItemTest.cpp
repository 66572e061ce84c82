// The construction-price item record: its defaults, its stored form and the element names.
#include "ThuItem.h"

#include "Cp1250.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "Streams.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A fresh item already holds its neutral values: indexes, weight and coefficient are 1, so
// multiplying by them changes nothing.
TEST(ThuItemTest, NewItemHasItsDefaults)
{
    // Called again by each test that needs the data classes, so repeating it in one process has to
    // be harmless.
    RegisterThuDataClasses();
    TQXDataClassObject item(&DC_THU_ITEM);
    EXPECT_EQ(item.GetDword("ZRN"), 0u);
    EXPECT_EQ(item.GetByte("KMCH"), THU_KMCH_NONE);
    EXPECT_EQ(item.GetByte("ROCNIK"), 0);
    EXPECT_DOUBLE_EQ(item.GetDouble("C INDEX"), 1);
    EXPECT_DOUBLE_EQ(item.GetDouble("P INDEX"), 1);
    EXPECT_DOUBLE_EQ(item.GetDouble("VAHA"), 1);
    EXPECT_DOUBLE_EQ(item.GetDouble("KOEFICIENT"), 1);
    EXPECT_DOUBLE_EQ(item.GetDouble("VRN"), 0);
    // Element 58 is the last one. An unset element and an index past the end both read as NaN, so
    // NaN alone does not tell the two apart.
    EXPECT_TRUE(std::isnan(item.GetDouble("OP", 58)));
    EXPECT_TRUE(std::isnan(item.GetDouble("OP", 59))) << "59 elements only";
    EXPECT_EQ(TQXDataClass::FindDataClass("DC THU VYPIS ITEM"), &DC_THU_VYPIS_ITEM);
}

TEST(ThuItemTest, ItemSurvivesItsRecordButNotItsListing)
{
    RegisterThuDataClasses();
    TQXDataClassObject item(&DC_THU_ITEM);
    item.SetString("JKSO", "8013215");
    item.SetDouble("OP", 12.5, 58);
    // 70000 does not fit 16 bits, so a narrowed price would show up here.
    item.SetDword("PC", 70000, 3);
    item.SetByte("MJ", 18, 5);
    TMemoryStream stream;
    item.Write(stream);
    // Reading starts at the current position, which writing has moved to the end.
    stream.SetPosition(0);
    TQXDataClassObject back(&DC_THU_ITEM);
    back.Read(stream);
    EXPECT_EQ(back.GetString("JKSO"), "8013215");
    EXPECT_DOUBLE_EQ(back.GetDouble("OP", 58), 12.5);
    EXPECT_EQ(back.GetDword("PC", 3), 70000u);
    EXPECT_EQ(back.GetByte("MJ", 5), 18);
    // KMCH was left unset above, so its default has to come through the round trip too.
    EXPECT_EQ(back.GetByte("KMCH"), THU_KMCH_NONE);
}

TEST(ThuItemTest, ElementNames)
{
    // Numbers 0 to 58 have names. Outside that range the result is an empty string, not null.
    EXPECT_STREQ(GetThuElementName(0), "Zemní práce"_cz);
    EXPECT_STREQ(GetThuElementName(25), "Otopná tělěsa"_cz);
    EXPECT_STREQ(GetThuElementName(58), "Ostatní práce dle ceníku M"_cz);
    EXPECT_STREQ(GetThuElementName(59), "");
    EXPECT_STREQ(GetThuElementName(-1), "");
}

}  // namespace
