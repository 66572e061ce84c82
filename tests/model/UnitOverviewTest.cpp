// The unit overview: initial weights and VAT rates, and the upgrade of records of the first
// version, which linked a flat to its garage the other way round.
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "RecordBytes.h"
#include "Streams.h"
#include "UnitOverview.h"

#include <gtest/gtest.h>

namespace {

using recordbytes::TBytes;

TEST(UnitOverviewTest, InitialWeightsAndRates)
{
    RegisterModel();
    TQXDataClassObject o(GetUnitOverviewClass());
    // These expectations pin the values a freshly built object holds before anything is read into
    // it.
    const std::pair<const char *, double> weights[] = {{"Koef byt", 1.0},    {"Koef byt sklep", 0.7},
                                                       {"Koef byt balkon", 0.3}, {"Koef nebyt", 1.0},
                                                       {"Koef nebyt sklep", 0.7}, {"Koef nebyt balkon", 0.3},
                                                       {"Koef garaz", 0.7}};
    for (const auto &[name, value] : weights)
        EXPECT_DOUBLE_EQ(o.GetDouble(name), value) << name;
    for (const char *list : {"Byty", "Nebyty", "Garaze", "Typy bytu", "Typy nebytu", "Typy garazi"})
        EXPECT_EQ(o.GetList(list)->GetSize(), 0) << list;
    EXPECT_DOUBLE_EQ(TQXDataClassObject(GetUnitTypeClass(true)).GetDouble("DPH"), 19);
    EXPECT_DOUBLE_EQ(TQXDataClassObject(GetUnitTypeClass(false)).GetDouble("DPH"), 14);
    TQXDataClassObject unit(GetUnitOverviewItemClass());
    // All three expected values differ from zero, so an object that was merely cleared would fail
    // here.
    EXPECT_EQ(unit.GetWord("Orientace"), 0xFFFE);
    EXPECT_TRUE(unit.GetBool("VZ"));
    EXPECT_EQ(unit.GetInt8("Podlazi"), 1);
}

TEST(UnitOverviewTest, FirstVersionRecordsNumberTheUnits)
{
    RegisterModel();
    // Version 0: the second flat names its garage (unit 5); the first names none that exists.
    auto unit = [](TBytes &b, const char *item, uint32_t value) {
        // Each unit carries a single item, hence the 1 in its head; the caller picks whether that
        // is the unit's own number or its reference to another unit.
        b.Element().Head("DC_PREHLED_JEDNOTEK_ITEM", 1).Dword(item, value);
    };
    TBytes b;
    // The 3 matches the three lists that follow, and each list's count must match the units
    // appended after it.
    b.Head("DC_PREHLED_JEDNOTEK", 3).List("Byty", 2);
    unit(b, "Ref jednotka", 9);
    unit(b, "Ref jednotka", 5);
    b.List("Garaze", 2);
    unit(b, "Idx jednotka", 7);
    unit(b, "Idx jednotka", 5);
    b.List("Nebyty", 1);
    unit(b, "Idx jednotka", 0);
    TMemoryStream s;
    s.WriteBuffer(b.B.data(), int64_t(b.B.size()));
    // Writing leaves the position at the end, so without the rewind the read would start past the
    // record.
    s.SetPosition(0);
    TQXDataClassObject o(GetUnitOverviewClass());
    o.Read(s);
    // The cast yields null if the list item is not a data object; indexes count from 0, while unit
    // numbers start at 1.
    auto at = [&](const char *list, uint16_t i) { return dynamic_cast<TQXDataObject *>(o.GetList(list)->GetItem(i)); };
    // The record gave the flats no number of their own; reading numbers them in list order,
    // starting at 1.
    EXPECT_EQ(at("Byty", 0)->GetDword("Idx jednotka"), 1u);
    EXPECT_EQ(at("Byty", 1)->GetDword("Idx jednotka"), 2u);
    // The second flat's stored reference 5 matched this garage's old number 5, so the link now
    // sits on the garage and holds the flat's new number, 2.
    EXPECT_EQ(at("Garaze", 1)->GetDword("Ref jednotka"), 2u);
    // Garage 7 is matched by neither 9 nor 5. Comparing with a fresh unit avoids spelling out the
    // initial value here.
    EXPECT_EQ(at("Garaze", 0)->GetDword("Ref jednotka"), TQXDataClassObject(GetUnitOverviewItemClass()).GetDword("Ref jednotka"))
        << "a garage no flat names is left as it was";
    // The stored 0 is replaced: numbering runs on from the two flats to 3, and the two garages
    // that stand between them in the record take no number from this sequence.
    EXPECT_EQ(at("Nebyty", 0)->GetDword("Idx jednotka"), 3u);
    EXPECT_DOUBLE_EQ(o.GetDouble("Koef garaz"), 0.7) << "items the record lacks keep their initial values";
}

}  // namespace
