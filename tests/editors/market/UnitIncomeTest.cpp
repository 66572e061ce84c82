// Income by units: the examples of a flat, the same non-residential unit, band edges, garages,
// units not valued and the type rents.
#include "UnitIncome.h"

#include "MarketTestSupport.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "Rules.h"
#include "UnitOverview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using markettest::Append;

// Each test fills two records, Input with the size coefficients and Overview with types and units,
// and then calls ComputeUnitIncome. The computation writes its figures back into the unit rows and
// the total of the kind into Input, so the row pointers kept from Unit are read again afterwards.
class UnitIncomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterRules();
        Input = std::make_unique<TQXDataClassObject>(TQXDataClass::FindDataClass("DC_VYNOSOVA_TRH"));
        Overview = std::make_unique<TQXDataClassObject>(GetUnitOverviewClass());
    }
    // The share rented, costsP and the rate are percentages: 95 keeps 0.95 of the rent, 1.5 takes
    // 15 000 from an "RC" of 1 000 000, and 5 divides the profit by 0.05. The other costs are an
    // amount per unit of area.
    void Type(TUnitKind kind, uint16_t id, double rent, double rented, double costsP, double other, double rate)
    {
        TQXDataObject *t = Append(*Overview, UnitKindInfo(kind).Types);
        t->SetWord("Id", id);
        t->SetDouble("OC", rent);
        t->SetDouble("Procento pronajmuti", rented);
        t->SetDouble("Naklady P", costsP);
        t->SetDouble("ON", other);
        t->SetDouble("Urok", rate);
    }
    // The row stays in the list of Overview and the returned pointer only refers to it. The area
    // goes under the item name of the kind, which differs between kinds.
    TQXDataObject *Unit(TUnitKind kind, uint16_t type, double area, double unitRent, double rc = 1000000)
    {
        TQXDataObject *u = Append(*Overview, UnitKindInfo(kind).Units);
        u->SetBool("Present", true);
        u->SetWord("Typ prostoru", type);
        u->SetDouble(UnitKindInfo(kind).Area, area);
        u->SetDouble("ON", unitRent);
        u->SetDouble("RC", rc);
        return u;
    }
    // A band includes its lower edge and excludes its upper one: with 50 to 80, an area of 50 fits
    // and 80 does not.
    void Size(const char *list, int32_t from, int32_t to, double k)
    {
        TQXDataObject *row = Append(*Input, list);
        row->SetInt32("Od", from);
        row->SetInt32("Do", to);
        row->SetDouble("Hodnota", k);
    }
    std::unique_ptr<TQXDataObject> Input, Overview;
};

TEST_F(UnitIncomeTest, AFlatAndTheSameNonResidentialUnit)
{
    for (TUnitKind kind : {TUnitKind::Flats, TUnitKind::NonResidential})
        Type(kind, 1, 1500, 95, 1.5, 20, 5);
    Size("Koef byty velikost", 50, 80, 0.95);
    Size("Koef nebyty velikost", 50, 80, 0.95);
    TQXDataObject *flat = Unit(TUnitKind::Flats, 1, 60, 1500);
    TQXDataObject *office = Unit(TUnitKind::NonResidential, 1, 60.01, 1500);
    ComputeUnitIncome(TUnitKind::Flats, *Input, *Overview);
    ComputeUnitIncome(TUnitKind::NonResidential, *Input, *Overview);

    EXPECT_DOUBLE_EQ(flat->GetDouble("KV"), 0.95);
    // 60 × 1 500 × 0.95 = 85 500. Costs are 15 000 + 60 × 20 = 16 200, the profit is 85 500 × 0.95
    // − 16 200 = 65 025, and dividing by 5 % gives 1 300 500.
    EXPECT_DOUBLE_EQ(flat->GetDouble("Najem"), 85500);
    EXPECT_DOUBLE_EQ(flat->GetDouble("Naklady"), 16200);
    EXPECT_DOUBLE_EQ(flat->GetDouble("Zisk"), 65025);
    EXPECT_DOUBLE_EQ(flat->GetDouble("CV"), 1300500);
    EXPECT_DOUBLE_EQ(Input->GetDouble("CVB"), 1300500);
    // hundredths, not whole crowns, except the value
    EXPECT_DOUBLE_EQ(office->GetDouble("Najem"), 85514.25);     // 60.01 × 1 500 × 0.95
    EXPECT_DOUBLE_EQ(office->GetDouble("Naklady"), 16200.2);    // 15 000 + 1 200.2
    EXPECT_DOUBLE_EQ(office->GetDouble("Zisk"), 65038.34);      // 81 238.5375 − 16 200.2, to hundredths
    // 65 038.34 / 0.05 is 1 300 766.8, which the value rounds to whole crowns.
    EXPECT_DOUBLE_EQ(office->GetDouble("CV"), 1300767);
    EXPECT_DOUBLE_EQ(Input->GetDouble("CVN"), 1300767);
}

TEST_F(UnitIncomeTest, SizeBandsUnvaluedUnitsAndMissingTypes)
{
    Type(TUnitKind::Flats, 1, 1000, 100, 0, 0, 10);
    Size("Koef byty velikost", 50, 80, 0.9);
    Size("Koef byty velikost", 80, 120, 0.8);
    Size("Koef byty velikost", 70, 100, 0.7);  // also fits 80: the later row wins
    // 100 gets 0.8 because the 70 to 100 row ends before it. 49.99 and 120 lie outside every band
    // and get 0, not 1, so their rent is 0 as well.
    const struct {
        double Area;
        double Kv;
    } cases[] = {{79.99, 0.7}, {80, 0.7}, {100, 0.8}, {50, 0.9}, {49.99, 0}, {120, 0}};
    for (const auto &c : cases) {
        TQXDataObject *u = Unit(TUnitKind::Flats, 1, c.Area, 1000, 0);
        ComputeUnitIncome(TUnitKind::Flats, *Input, *Overview);
        EXPECT_DOUBLE_EQ(u->GetDouble("KV"), c.Kv) << c.Area;
        // The products are whole numbers here, such as 79.99 × 1 000 × 0.7 = 55 993, so rounding
        // only removes floating-point noise.
        EXPECT_DOUBLE_EQ(u->GetDouble("Najem"), std::round(c.Area * 1000 * c.Kv)) << c.Area;
        // Extract takes the row out of the list without freeing it, hence the delete. The next
        // case then has its unit alone at index 0, and none of these units reaches the totals
        // below.
        delete Overview->GetList("Byty")->Extract(uint16_t{0});
    }

    TQXDataObject *valued = Unit(TUnitKind::Flats, 1, 100, 1000, 0);
    TQXDataObject *skipped = Unit(TUnitKind::Flats, 1, 100, 1000, 0);
    TQXDataObject *untyped = Unit(TUnitKind::Flats, 9, 100, 1000, 0);  // no such type: no rate
    Type(TUnitKind::Flats, 2, 1000, 100, 50, 0, 10);
    // The rent is 80 000 but the costs are 50 % of 1 000 000, so the profit stops at 0 and the
    // unit takes nothing off the total.
    TQXDataObject *lossy = Unit(TUnitKind::Flats, 2, 100, 1000, 1e6);  // costs above the rent
    skipped->SetBool("Present", false);
    ComputeUnitIncome(TUnitKind::Flats, *Input, *Overview);
    EXPECT_DOUBLE_EQ(valued->GetDouble("CV"), 800000);
    // A unit not present is passed over rather than valued at 0, so its value still holds NaN.
    EXPECT_TRUE(std::isnan(skipped->GetDouble("CV")));
    EXPECT_EQ(untyped->GetDouble("CV"), 0);
    EXPECT_EQ(lossy->GetDouble("Zisk"), 0);  // a loss is no profit
    EXPECT_DOUBLE_EQ(Input->GetDouble("CVB"), 800000);

    // ticking every unit changes nothing until the next computation
    MarkAllPresent(Overview->GetList("Byty"));
    EXPECT_TRUE(skipped->GetBool("Present"));
    EXPECT_TRUE(std::isnan(skipped->GetDouble("CV")));
    ComputeUnitIncome(TUnitKind::Flats, *Input, *Overview);
    // Two units now give 80 000 / 10 % = 800 000 each, while the untyped and the lossy one still
    // add 0.
    EXPECT_DOUBLE_EQ(Input->GetDouble("CVB"), 1600000);
}

TEST_F(UnitIncomeTest, GaragesAndTypedRents)
{
    Type(TUnitKind::Garages, 2, 700, 100, 0, 0, 10);
    // The unit rent starts as NaN, so the 600 below can come only from the monthly rent: 1 000 ×
    // 12 / 20.
    TQXDataObject *garage = Unit(TUnitKind::Garages, 2, 18, NAN, 0);
    garage->SetDouble("Upravena plocha", 20);
    garage->SetDouble("MN", 1000);
    UnitMonthlyRentChanged(TUnitKind::Garages, *garage);
    EXPECT_DOUBLE_EQ(garage->GetDouble("ON"), 600);  // spread over "Upravena plocha"
    ComputeUnitIncome(TUnitKind::Garages, *Input, *Overview);
    EXPECT_DOUBLE_EQ(garage->GetDouble("Najem"), 10800);  // rented by "Plocha", no size coefficient
    // 18 × 600 = 10 800 a year, fully rented and without costs, divided by 10 %.
    EXPECT_DOUBLE_EQ(Input->GetDouble("CVG"), 108000);

    // no area: the unit rent stays
    TQXDataObject *flat = Unit(TUnitKind::Flats, 1, 0, 321, 0);
    flat->SetDouble("MN", 5000);
    UnitMonthlyRentChanged(TUnitKind::Flats, *flat);
    EXPECT_EQ(flat->GetDouble("ON"), 321);

    // a type's usual rent reaches only its units
    Type(TUnitKind::Garages, 3, 900, 100, 0, 0, 10);
    TQXDataObject *other = Unit(TUnitKind::Garages, 3, 10, 1, 0);
    // With a type id given, only units of type 3 change. The garage of type 2 keeps its 600 until
    // the call without an id, which gives it the 700 of its own type.
    ApplyTypeRents(TUnitKind::Garages, *Overview, 3);
    EXPECT_EQ(other->GetDouble("ON"), 900);
    EXPECT_DOUBLE_EQ(garage->GetDouble("ON"), 600);
    ApplyTypeRents(TUnitKind::Garages, *Overview);
    EXPECT_EQ(garage->GetDouble("ON"), 700);
}

}  // namespace
