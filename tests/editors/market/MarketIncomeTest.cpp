// The market income frame's own computations: usual rents by kind, year rows, maintenance by
// age, the floors taken over, the reproduction cost and the variants' layouts.
#include "MarketIncome.h"

#include "../../model/ModelDoubles.h"
#include "Posudek.h"
#include "MarketTestSupport.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXExpression.h"
#include "QXList.h"
#include "RentAnalysis.h"
#include "QuickValues.h"
#include "Rules.h"
#include "VynosTrh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using markettest::Append;

// Checks the income computations on small documents built in memory, against figures worked out by
// hand. Each case starts with an empty analysis, an empty income input and a review without
// buildings. The age and floor cases fill the review through Building, whose methods carry floors
// and units; the reproduction cost cases use OneMethod and PricedVariant instead, so that each
// object has a price known beforehand. The code under test then reads the review and the analysis,
// and writes into rows of the input, which the checks read back by item name.
class MarketIncomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetUp runs before each case, so this is called repeatedly in one process and has to
        // stand it. It comes before the lookups below, which find their classes by name.
        RegisterRules();
        Analysis = std::make_unique<TQXDataClassObject>(TQXDataClass::FindDataClass("DC_ANALYZA"));
        Input = std::make_unique<TQXDataClassObject>(TQXDataClass::FindDataClass("DC_VYNOSOVA_TRH"));
        Review.Data.SetDataClass(&doubles::ReviewDataClass());
    }
    // A building of the bank cost valuation with floors of (floor, unit, kind, area) units.
    TQXObject *Building(bool future, uint32_t part, const std::vector<std::vector<std::pair<const char *, double>>> &floors,
                        uint16_t age = 0)
    {
        // Built on the first call and shared by the buildings of all cases, so no case may change
        // it.
        static TQXMVariant *bankCost = doubles::MakeVariant("MARKET_TEST_BQ_COST", 210, 1, doubles::BuildingClass());
        TQXObject *object = doubles::AddObject(Review, "SG_OBJEKTY", future);
        object->Data.SetDword("Part index", part);
        TQXMethod *method = object->GetMethod(0);
        method->Variant = bankCost;
        // The class goes in before the age and the floors, because those items are written by name
        // into the data it describes.
        method->Data.SetDataClass(TQXDataClass::FindDataClass("DC VECNA THU"));
        method->Data.SetWord("Opotrebeni.Stari", age);
        // Floors are numbered anew for each building, from "1. NP" up; the expected row names
        // depend on it.
        int n = 0;
        for (const auto &units : floors) {
            TQXDataObject *floor = Append(method->Data, "Podlazi");
            floor->SetString("Nazev", TQXString((std::to_string(++n) + ". NP").c_str()));
            for (const auto &[name, area] : units) {
                TQXDataObject *unit = Append(*floor, "Jednotky");
                unit->SetString("Nazev", TQXString(name));
                // The first character of the name must be a digit: it gives the unit kind, stored
                // with 100 added. "2 sklep" is stored as 102, and the rent row made of it is
                // expected to have kind 2.
                unit->SetByte("Typ_vymery", static_cast<uint8_t>(name[0] - '0' + 100));
                unit->SetDouble("Prepoctena_plocha", area);
            }
        }
        return object;
    }

    TQXReview Review{doubles::Trevanka()};
    std::unique_ptr<TQXDataObject> Analysis, Input;
};

TEST_F(MarketIncomeTest, RentRowsTakeTheUsualRentOfTheirKind)
{
    Analysis->SetDouble("Obvykle najemne provoz", 1000);
    Analysis->SetDouble("Obvykle najemne obytne", 1500);
    // The year is area times unit rent and the month a twelfth of it: 10.5 * 1500 = 15750 and
    // 15750 / 12 = 1312.5. The kind -92 is what a stored kind of 8 becomes when 100 is taken off;
    // as an unsigned number it wraps to a huge value, which must find no rent instead of indexing
    // past the kinds.
    const struct {
        uint32_t Kind;
        double Area;
        double Unit, Yearly, Monthly;
    } cases[] = {
        {3, 120, 1000, 120000, 10000},
        {0, 10.5, 1500, 15750, 1312.5},
        {7, 50, 0, 0, 0},                      // no such kind: 0
        {uint32_t(-92), 50, 0, 0, 0},          // a unit kind below 100
        {3, NAN, 1000, NAN, NAN},              // without an area the rents stay empty
    };
    for (const auto &c : cases) {
        TQXDataObject *row = Append(*Input, "Vynosy");
        row->SetDword("Typ", c.Kind);
        row->SetDouble("Vymera", c.Area);
        TakeUsualRent(*row, Analysis.get());
        EXPECT_DOUBLE_EQ(row->GetDouble("JCena"), c.Unit) << c.Kind;
        // NaN is unequal even to itself, so an empty rent needs its own check.
        if (std::isnan(c.Yearly)) {
            EXPECT_TRUE(std::isnan(row->GetDouble("Hodnota"))) << c.Kind;
            EXPECT_TRUE(std::isnan(row->GetDouble("Najem"))) << c.Kind;
        } else {
            EXPECT_DOUBLE_EQ(row->GetDouble("Hodnota"), c.Yearly) << c.Kind;
            EXPECT_DOUBLE_EQ(row->GetDouble("Najem"), c.Monthly) << c.Kind;
        }
    }
    EXPECT_EQ(UsualRentOfKind(nullptr, 0), 0.0);

    // recomputing by the analysis follows its new rents
    Analysis->SetDouble("Obvykle najemne provoz", 2000);
    // The first row has kind 3 and area 120, so the new rent gives 120 * 2000 = 240000.
    RepriceByAnalysis(Input->GetList("Vynosy"), Analysis.get());
    EXPECT_DOUBLE_EQ(dynamic_cast<TQXDataObject *>(Input->GetList("Vynosy")->GetItem(0))->GetDouble("Hodnota"), 240000);

    // typed rents of the examples (the conversion the rent analysis shares)
    TQXDataObject *row = Append(*Input, "Vynosy");
    row->SetDouble("Vymera", 10);
    row->SetDouble("Najem", 1234.56);
    // The typed month is kept and the year follows: 1234.56 * 12 = 14814.72. Below, the typed year
    // gives a month that is not rounded.
    ConvertRentRow(*row, TRentColumn::Monthly);
    EXPECT_DOUBLE_EQ(row->GetDouble("Hodnota"), 14814.72);
    row->SetDouble("Hodnota", 1000);
    ConvertRentRow(*row, TRentColumn::Yearly);
    EXPECT_DOUBLE_EQ(row->GetDouble("Najem"), 1000.0 / 12);
}

TEST_F(MarketIncomeTest, YearRowsComputeTheirProfitAndAreNumbered)
{
    // Incomes and costs are expressions, so a sum may be typed: 1000+500 less 200.5 leaves 1299.5.
    for (const char *income : {"1000+500", "2000", "3000"}) {
        TQXDataObject *row = Append(*Input, "Zisky");
        row->SetExpression("Vynosy", TQXExpression(income));
        row->SetExpression("Naklady", TQXExpression("200.5"));
        YearRowChanged(*row);
    }
    TQXList *years = Input->GetList("Zisky");
    EXPECT_DOUBLE_EQ(dynamic_cast<TQXDataObject *>(years->GetItem(0))->GetDouble("DZisk"), 1299.5);
    NumberYearRows(years);
    // Extract hands the row over to the caller, who has to delete it. The numbers of the remaining
    // rows are stale until NumberYearRows runs again.
    delete years->Extract(uint16_t{0});
    NumberYearRows(years);
    std::vector<std::string> names;
    for (uint16_t i = 0; i < years->GetSize(); ++i)
        names.push_back(dynamic_cast<TQXDataObject *>(years->GetItem(i))->GetString("Nazev").ToCharPtr());
    EXPECT_EQ(names, (std::vector<std::string>{"1. rok", "2. rok"}));
    // 2000 - 200.5: the former second row now comes first, with a new name but its own profit.
    EXPECT_DOUBLE_EQ(dynamic_cast<TQXDataObject *>(years->GetItem(0))->GetDouble("DZisk"), 1799.5);
}

TEST_F(MarketIncomeTest, MaintenanceFollowsTheAgeOfTheValuedBuilding)
{
    // The ages stand on both sides of each step: 5, 15 and 30 still belong to the lower rate, 6,
    // 16 and 31 to the next one.
    const struct {
        uint32_t Age;
        double Percent;
    } cases[] = {{0, 1.5}, {5, 1.5}, {6, 2.0}, {15, 2.0}, {16, 2.5}, {30, 2.5}, {31, 3.0}, {100, 3.0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(MaintenanceByAge(c.Age), c.Percent) << c.Age;

    EXPECT_EQ(ValuedBuildingAge(&Review), 0u);  // no cost valuation
    // Both states get a building, with different ages, so the result shows which one was read.
    Building(false, 0, {}, 12);
    Building(true, 0, {}, 40);
    EXPECT_EQ(ValuedBuildingAge(&Review), 12u);
    Review.Data.SetDword("Typ stavby", 2);  // reconstruction: the future state's building
    EXPECT_EQ(ValuedBuildingAge(&Review), 40u);
    Review.Data.SetDword("Typ stavby", 1);
    EXPECT_EQ(ValuedBuildingAge(&Review), 12u);
}

TEST_F(MarketIncomeTest, FloorsOfTheCostValuationBecomeRentRows)
{
    // These are the rents of kinds 0, 1 and 2, in this order.
    Analysis->SetDouble("Obvykle najemne obytne", 1200);
    Analysis->SetDouble("Obvykle najemne kancelar", 2400);
    Analysis->SetDouble("Obvykle najemne sklady", NAN);  // no usual storage rent
    Append(*Input, "Vynosy");  // replaced
    Building(false, 0, {{{"0 byt A", 50}, {"2 sklep", 10}}, {{"1 kancelar", 20.5}}});
    doubles::AddObject(Review, "SG_OSTATNI");  // no building: skipped, not counted
    Building(false, 0, {{{"0 byt B", 40}, {"0 byt C", NAN}, {"3 dilna", 30}}});
    Building(true, 0, {{{"0 budouci", 99}}});  // the other state
    TakeOverFloors(Review, *Input, 0, false, Analysis.get());

    struct Row {
        std::string Name;
        uint32_t Kind;
        double Yearly;
    };
    std::vector<Row> rows;
    TQXList *list = Input->GetList("Vynosy");
    for (uint16_t i = 0; i < list->GetSize(); ++i) {
        auto *r = dynamic_cast<TQXDataObject *>(list->GetItem(i));
        rows.push_back({r->GetString("Nazev").ToCharPtr(), r->GetDword("Typ"), r->GetDouble("Hodnota")});
    }
    // Three units of the first building and three of the second. The row appended beforehand and
    // the unit of the future state must not be among them. The checks below index the rows, so a
    // wrong count ends the case here.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].Name, "Stavba 1, 1. NP, 0 byt A");
    // 50 * 1200 = 60000; the office below gives 20.5 * 2400 = 49200.
    EXPECT_DOUBLE_EQ(rows[0].Yearly, 60000);
    EXPECT_EQ(rows[1].Kind, 2u);
    EXPECT_TRUE(std::isnan(rows[1].Yearly));  // no usual rent: empty, and the walk goes on
    EXPECT_EQ(rows[2].Name, "Stavba 1, 2. NP, 1 kancelar");
    EXPECT_DOUBLE_EQ(rows[2].Yearly, 49200);
    EXPECT_EQ(rows[3].Name, "Stavba 2, 1. NP, 0 byt B");
    EXPECT_TRUE(std::isnan(rows[4].Yearly));  // no area
    EXPECT_EQ(rows[5].Name, "Stavba 2, 1. NP, 3 dilna");

    // a divided document takes only the object's part
    Review.Data.SetByte("Druh casti", 2);
    // The earlier buildings are of part 0, so only this one matches part 5, and the numbering of
    // buildings starts at 1 again.
    Building(false, 5, {{{"0 cast", 10}}});
    TakeOverFloors(Review, *Input, 5, false, Analysis.get());
    // The list pointer fetched before the second takeover still serves: the same list is emptied
    // and refilled, so the six old rows are gone.
    ASSERT_EQ(list->GetSize(), 1);
    EXPECT_STREQ(dynamic_cast<TQXDataObject *>(list->GetItem(0))->GetString("Nazev").ToCharPtr(),
                 "Stavba 1, 1. NP, 0 cast");
}

// The class receives the array without a length; the empty last entry marks its end.
DataItem RcbItems[] = {{"BQ_RCB", QX_DOUBLE, {}, 0, 0, false, nullptr}, {}};

// Prices the object: its reproduction cost is twice its input price.
double CalculateRcb(TQXMethod *method, TQuickValues &, TQXDataObject *result)
{
    // Doubling keeps the result apart from the input, so a sum of plain input prices would fail
    // the checks.
    result->SetDouble("BQ_RCB", method->Data.GetDouble("Cena") * 2);
    return 0;
}

TQXMVariant *PricedVariant()
{
    // Both statics are built once, the result class first because the variant keeps its address.
    // The variant is not deleted, so methods of any case may point to it.
    static TQXDataClass rcbClass("MARKET_TEST_RCB", 0, RcbItems);
    static auto *priced = new TQXMVariant("MARKET_TEST_RCB", 210, 1, "MARKET_TEST_RCB", nullptr, "BQ Test", 1,
                                          &doubles::BuildingClass(), &rcbClass, &doubles::Validate, nullptr,
                                          &CalculateRcb, true, &doubles::VariantChanged);
    return priced;
}

// The object's one method, of the variant.
TQXMethod *OneMethod(TQXObject *object, TQXMVariant *variant)
{
    // Removing at index 1 until one method is left keeps the first one, which is then given the
    // variant.
    while (object->GetMethodCount() > 1)
        object->Methods()->Remove(uint16_t(1));
    TQXMethod *method = object->GetMethod(0);
    method->SetVariant(variant);
    return method;
}

TEST_F(MarketIncomeTest, ReproductionCostSumsThePricedObjectsOfThePart)
{
    // With twoMethods the object gets a second method after the first has been priced, so it is
    // left out for the number of its methods and not for want of a price.
    const auto add = [&](const char *group, bool future, uint32_t part, double price, bool twoMethods = false) {
        TQXObject *object = doubles::AddObject(Review, group, future);
        object->Data.SetDword("Part index", part);
        TQXMethod *method = OneMethod(object, PricedVariant());
        method->Data.SetDouble("Cena", price);
        if (twoMethods)
            object->Methods()->Insert(new TQXMethod);
    };
    EXPECT_EQ(SumReproductionCost(nullptr, 0, false), 0);
    add("SG_OBJEKTY", false, 0, 100);
    add("SG_OSTATNI", false, 1, 10);
    add("SG_OBJEKTY", false, 1, 1000, true);  // two methods: left out
    add("SG_OBJEKTY", true, 0, 5);
    // (100 + 10) * 2 = 220: objects of both groups count, while the one with two methods would
    // have added 2000.
    EXPECT_DOUBLE_EQ(SumReproductionCost(&Review, 0, false), 220);  // a whole document: every part
    EXPECT_DOUBLE_EQ(SumReproductionCost(&Review, 0, true), 10);
    Review.Data.SetByte("Druh casti", 2);
    // In a divided document the part decides: 100 * 2 for part 0, and below 10 * 2 for part 1.
    EXPECT_DOUBLE_EQ(SumReproductionCost(&Review, 0, false), 200);
    EXPECT_DOUBLE_EQ(SumReproductionCost(&Review, 1, false), 20);
}

// A bank income placed among the buildings whose reproduction cost it sums is not priced by
// itself, nor are two such incomes by each other: either would compute until the stack ran out.
TEST_F(MarketIncomeTest, AnIncomeAmongTheBuildingsItSumsIsNotPricedByItself)
{
    TQXMVariant *bankIncome = nullptr;
    for (TQXMVariant *v : GetVynosTrhMethod()->Variants)
        if (v->Id == "VYNOSOVA_HODNOTA_BQ_VAR0")
            bankIncome = v;
    // Stops the case before a null variant could be set on the objects.
    ASSERT_TRUE(bankIncome);
    OneMethod(doubles::AddObject(Review, "SG_OBJEKTY"), PricedVariant())->Data.SetDouble("Cena", 100);
    TQXMethod *first = OneMethod(doubles::AddObject(Review, "SG_OBJEKTY"), bankIncome);
    TQXMethod *second = OneMethod(doubles::AddObject(Review, "SG_OSTATNI"), bankIncome);
    for (TQXMethod *income : {first, second}) {
        income->Used = true;
        // New for each round, so nothing held in it passes from the first income to the second.
        TQuickValues values;
        income->Calc(values);
        // 100 * 2 from the priced building alone; neither income adds anything to its own sum or
        // to the other's.
        EXPECT_DOUBLE_EQ(income->Data.GetDouble("Reprodukci cena"), 200);
    }
}

TEST_F(MarketIncomeTest, VariantLayouts)
{
    // One letter for each panel, in the order named below: k keeps it as it is, s shows it, h
    // hides it. Modes 31 and 32 differ only in the residual, 33 and 34 only in the period panel,
    // 20 and 29 only in the least maintenance.
    const struct {
        int32_t Mode;
        const char *Panels;  // rents costs income rate period years mgmt mgmtIncome insurance: k s h
        bool Rate, NoResidual, OfReproduction;
        double Min;
    } cases[] = {
        {20, "kkkshhhsk", false, false, true, 0},   {29, "kkkshhhsk", false, false, true, 1.5},
        {30, "kkkhhhshk", true, false, false, 1.0}, {31, "kkkhshshk", true, true, false, 1.0},
        {32, "kkkhshshk", true, false, false, 1.0}, {33, "hhhshshhh", true, false, false, 1.0},
        {34, "hhhssshhh", true, false, false, 1.0},
    };
    for (const auto &c : cases) {
        const TIncomeLayout l = IncomeLayoutFor(c.Mode);
        ASSERT_TRUE(l.Known) << c.Mode;
        std::string panels;
        // Spelled as letters, a failing layout can be read straight from the test's message.
        for (TShow s : l.Panels)
            panels += s == TShow::Keep ? 'k' : s == TShow::Show ? 's' : 'h';
        EXPECT_EQ(panels, c.Panels) << c.Mode;
        EXPECT_EQ(l.RateColumn, c.Rate) << c.Mode;
        EXPECT_EQ(l.HideResidual, c.NoResidual) << c.Mode;
        EXPECT_EQ(l.ManagementOfReproduction, c.OfReproduction) << c.Mode;
        EXPECT_EQ(l.MaintenanceMin, c.Min) << c.Mode;
    }
    // Modes without a layout of their own must come back as not known.
    for (int32_t plain : {5, 17, 0})
        EXPECT_FALSE(IncomeLayoutFor(plain).Known) << plain;
}

}  // namespace
