// Comparison by units: comparable flats, the mean unit price, flats, non-residential units and
// garages priced by their bands, orientations and types.
#include "UnitComparison.h"

#include "Cp1250.h"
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

// Checks the comparison by units from the sold flats to the price of each valued unit. The input
// holds the comparable flats, the coefficient tables and the mean price; the overview holds the
// valued units and the types of non-residential units and garages. ComparableFlatChanged has to
// run on each changed flat before UpdateMeanFlatPrice averages them, and ComputeUnitComparison
// then combines both objects, writing its results into the units. The cases read these back
// through pointers kept from Append.
class UnitComparisonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterRules();
        input = std::make_unique<TQXDataClassObject>(TQXDataClass::FindDataClass("DC_POROVNAVACI_TRH"));
        overview = std::make_unique<TQXDataClassObject>(GetUnitOverviewClass());
    }
    // A band covers its lower limit but not its upper one, so neighbouring bands may share a
    // number.
    TQXDataObject *Band(const char *list, int32_t from, int32_t to, double k)
    {
        TQXDataObject *row = Append(*input, list);
        row->SetInt32("Od", from);
        row->SetInt32("Do", to);
        row->SetDouble("Hodnota", k);
        return row;
    }
    // Sets no K factors: they start at 1, as the KC of 1.0 for an untouched flat shows.
    TQXDataObject *Sale(double price, double area)
    {
        TQXDataObject *flat = Append(*input, "Srovnavaci byty");
        flat->SetDouble("Cena", price);
        flat->SetDouble("Plocha", area);
        return flat;
    }

    std::unique_ptr<TQXDataClassObject> input, overview;
};

TEST_F(UnitComparisonTest, ComparableFlatsGiveTheMeanPrice)
{
    TQXDataObject *a = Sale(3000000, 60);
    TQXDataObject *b = Sale(2400000, 50);
    b->SetDouble("K2", 0.96);
    // 3000000 / 60 = 50000 with all factors 1. For the second flat 1 / 0.96 is rounded to 1.04,
    // and 48000 * 1.04 = 49920.
    ComparableFlatChanged(*a);
    ComparableFlatChanged(*b);
    EXPECT_DOUBLE_EQ(a->GetDouble("JC"), 50000);
    EXPECT_DOUBLE_EQ(b->GetDouble("JC"), 48000);
    EXPECT_DOUBLE_EQ(a->GetDouble("KC"), 1.0);
    EXPECT_DOUBLE_EQ(b->GetDouble("KC"), 1.04);
    EXPECT_DOUBLE_EQ(b->GetDouble("UJC"), 49920);
    EXPECT_DOUBLE_EQ(UpdateMeanFlatPrice(*input), 49960);
    // The mean is both returned and stored; the unit computation takes it from this item.
    EXPECT_DOUBLE_EQ(input->GetDouble("SJC byty"), 49960);

    // the offer source multiplies, the six others divide
    a->SetDouble("K7", 0.9);
    a->SetDouble("K1", 1.2);
    ComparableFlatChanged(*a);
    // 0.9 / 1.2 = 0.75, which brings the adjusted price to 37500 for the mean below.
    EXPECT_DOUBLE_EQ(a->GetDouble("KC"), 0.75);

    // a flat with a K of 0 or no value has no KC and leaves the mean; an area of 0.01 or less
    // gives no unit price
    TQXDataObject *broken = Sale(1000000, 40);
    // K3 is a divisor, so 0 must leave the result empty instead of infinite.
    broken->SetDouble("K3", 0);
    ComparableFlatChanged(*broken);
    EXPECT_TRUE(std::isnan(broken->GetDouble("KC")));
    EXPECT_TRUE(std::isnan(broken->GetDouble("UJC")));
    TQXDataObject *unknown = Sale(1000000, 40);
    unknown->SetDouble("K6", NAN);
    ComparableFlatChanged(*unknown);
    EXPECT_TRUE(std::isnan(unknown->GetDouble("UJC")));
    TQXDataObject *tiny = Sale(1000000, 0.01);
    ComparableFlatChanged(*tiny);
    EXPECT_DOUBLE_EQ(tiny->GetDouble("JC"), 0);
    // The price here is 0, not empty, so unlike the two flats before it this one still counts in
    // the mean and lowers it.
    EXPECT_DOUBLE_EQ(tiny->GetDouble("UJC"), 0);
    // (37 500 + 49 920 + 0) / 3
    EXPECT_DOUBLE_EQ(UpdateMeanFlatPrice(*input), 29140);

    // An input without flats gives 0 rather than a division by their number.
    auto none = std::make_unique<TQXDataClassObject>(input->GetDataClass());
    EXPECT_DOUBLE_EQ(UpdateMeanFlatPrice(*none), 0);
}

TEST_F(UnitComparisonTest, FlatsByBandsOrientationAndGarden)
{
    Band("Koef byty velikost", 0, 60, 1.05);
    Band("Koef byty velikost", 60, 90, 1.0);
    Band("Koef byty podlazi", 2, 5, 0.98);
    TQXDataObject *south = Append(*input, "Koef byty orientace");
    south->SetWord("Id", 1);
    south->SetDouble("Hodnota", 1.1);
    // Set directly, so the case does not depend on the averaging of comparable flats.
    input->SetDouble("SJC byty", 49960);
    input->SetDouble("JCP", 500);

    // Inputs come first, the expected results after them. First case: 1.1 * 0.98 = 1.078, rounded
    // to 1.08; 49960 * 1.08 = 53956.80; times 65.3 that is 3523379.04, and the garden adds 12 *
    // 500 = 6000. In the third case 1.05 * 0.98 = 1.029 becomes 1.03, and the price 3087013.412 is
    // rounded to hundredths.
    struct Case {
        double area;
        int8_t floor;
        uint16_t orientation;
        double kv, garden;
        double ke, kp, ko, kc, ujc, uc;
    } cases[] = {
        // "nerozhoduje": no orientation row
        {65.3, 3, kOrientationAny, 1.1, 12, 1.0, 0.98, 1.0, 1.08, 53956.80, 3529379.04},
        // on a band limit the upper band counts; floor 5 is outside [2, 5)
        {60, 5, 1, 1.0, 0, 1.0, 1.0, 1.1, 1.1, 54956, 3297360},
        {59.99, 2, kOrientationNone, 1.0, 0, 1.05, 0.98, 1.0, 1.03, 51458.8, 3087013.41},
        // outside every band
        {90, 1, 7, 1.0, 0, 1.0, 1.0, 1.0, 1.0, 49960, 4496400},
    };
    for (const Case &k : cases) {
        TQXDataObject *u = Append(*overview, "Byty");
        u->SetDouble("Zapocitatelna plocha", k.area);
        u->SetInt8("Podlazi", k.floor);
        u->SetWord("Orientace", k.orientation);
        u->SetDouble("Koef vybaveni", k.kv);
        u->SetDouble("Koef typu", 1.0);
        u->SetDouble("Plocha zahrada", k.garden);
    }
    ComputeUnitComparison(TUnitKind::Flats, *input, *overview);
    // Units were appended in the order of the cases, so one index serves both.
    for (uint16_t i = 0; i < std::size(cases); ++i) {
        const Case &k = cases[i];
        auto *u = dynamic_cast<TQXDataObject *>(overview->GetList("Byty")->GetItem(i));
        EXPECT_DOUBLE_EQ(u->GetDouble("JC"), 49960) << i;
        EXPECT_DOUBLE_EQ(u->GetDouble("Koef velikost"), k.ke) << i;
        EXPECT_DOUBLE_EQ(u->GetDouble("Koef podlazi"), k.kp) << i;
        EXPECT_DOUBLE_EQ(u->GetDouble("Koef orientace"), k.ko) << i;
        EXPECT_DOUBLE_EQ(u->GetDouble("KC"), k.kc) << i;
        EXPECT_NEAR(u->GetDouble("UJC"), k.ujc, 1e-6) << i;
        EXPECT_NEAR(u->GetDouble("UC"), k.uc, 1e-6) << i;
    }
}

TEST_F(UnitComparisonTest, OrientationRowsComeAndGo)
{
    TQXList *table = input->GetList("Koef byty orientace");
    // The ids leave a gap on purpose: the next one follows the highest, 4, and neither fills the
    // gap nor counts the rows.
    for (uint16_t id : {1, 4}) {
        TQXDataObject *row = Append(*input, "Koef byty orientace");
        row->SetWord("Id", id);
        row->SetDouble("Hodnota", 1.2);
    }
    TQXDataObject *fresh = Append(*input, "Koef byty orientace");
    // Asked while the new row is already in the table but has no id of its own yet.
    EXPECT_EQ(NextOrientationId(table), 5);
    fresh->SetWord("Id", 5);
    fresh->SetDouble("Hodnota", 1.2);

    TQXDataObject *a = Append(*overview, "Byty");
    TQXDataObject *b = Append(*overview, "Byty");
    a->SetWord("Orientace", 4);
    b->SetWord("Orientace", 1);
    for (TQXDataObject *u : {a, b}) {
        u->SetDouble("Zapocitatelna plocha", 50);
        u->SetDouble("Koef typu", 1.0);
    }
    // the row of Id 4 goes: its units have no orientation and Ko 1 at the next computation
    table->Remove(static_cast<uint16_t>(1));
    // Removing the row does not touch the units, so they have to be told of the deleted id; a unit
    // with another orientation keeps it.
    OrientationDeleted(overview->GetList("Byty"), 4);
    EXPECT_EQ(a->GetWord("Orientace"), kOrientationNone);
    EXPECT_EQ(b->GetWord("Orientace"), 1);
    ComputeUnitComparison(TUnitKind::Flats, *input, *overview);
    EXPECT_DOUBLE_EQ(a->GetDouble("Koef orientace"), 1.0);
    // The row of Id 1 is still there, so its 1.2 applies.
    EXPECT_DOUBLE_EQ(b->GetDouble("Koef orientace"), 1.2);
}

TEST_F(UnitComparisonTest, NonResidentialUnitsAndGaragesByType)
{
    // Types are rows of the overview, and a unit finds its own by matching "Typ prostoru" with the
    // type's "Id".
    TQXDataObject *office = Append(*overview, "Typy nebytu");
    office->SetWord("Id", 2);
    office->SetDouble("UJC", 30000);
    TQXDataObject *garageType = Append(*overview, "Typy garazi");
    garageType->SetWord("Id", 1);
    garageType->SetDouble("UJC", 180000);
    Band("Koef nebyty velikost", 0, 100, 0.9);

    TQXDataObject *unit = Append(*overview, "Nebyty");
    unit->SetWord("Typ prostoru", 2);
    unit->SetDouble("Zapocitatelna plocha", 40);
    unit->SetDouble("Koef typu", 5);  // not a factor of non-residential units
    TQXDataObject *untyped = Append(*overview, "Nebyty");
    // No type has this id, so the unit has no price to start from.
    untyped->SetWord("Typ prostoru", 9);
    untyped->SetDouble("Zapocitatelna plocha", 40);
    TQXDataObject *garage = Append(*overview, "Garaze");
    garage->SetWord("Typ prostoru", 1);
    garage->SetDouble("Koef vybaveni", 0.9);

    ComputeUnitComparison(TUnitKind::NonResidential, *input, *overview);
    ComputeUnitComparison(TUnitKind::Garages, *input, *overview);
    EXPECT_DOUBLE_EQ(unit->GetDouble("JC"), 30000);
    EXPECT_DOUBLE_EQ(unit->GetDouble("KC"), 0.9);
    EXPECT_DOUBLE_EQ(unit->GetDouble("UJC"), 27000);
    // 30000 * 0.9 = 27000, times the area of 40.
    EXPECT_DOUBLE_EQ(unit->GetDouble("UC"), 1080000);
    // A missing type gives 0 in each price item, not an empty value.
    for (const char *item : {"JC", "UJC", "UC"})
        EXPECT_DOUBLE_EQ(untyped->GetDouble(item), 0) << item;
    // 180000 * 0.9: a garage is priced as a whole, so its price is not multiplied by an area.
    EXPECT_DOUBLE_EQ(garage->GetDouble("UC"), 162000);

    // a type's new price reaches its units
    office->SetDouble("UJC", 20000);
    // Carries the price over from the types without a new ComputeUnitComparison.
    ApplyTypePrices(TUnitKind::NonResidential, *overview);
    EXPECT_DOUBLE_EQ(unit->GetDouble("JC"), 20000);
}

}  // namespace
