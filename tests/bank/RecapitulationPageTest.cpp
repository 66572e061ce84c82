// The recapitulation page's rules on a bank document: unit prices from their values and
// automatically, prices without VAT, the sums with their caps, the developer rows and the
// page's layout per property type and construction state.
#include "BankData.h"
#include "BankReview.h"
#include "RecapitulationPage.h"

#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Gives each test an empty bank document and helpers that fill its unit lists row by row. The
// functions tested change these rows in place, so a test keeps the reference to a row it added and
// reads the results from it after the call. A test that loops over cases replaces Document, after
// which references into the former one are invalid.
class RecapitulationPageTest : public ::testing::Test {
protected:
    RecapitulationPageTest()
    {
        // The returned review is not used. The call comes first because it sets up the bank's data
        // classes, and the next line asks for one of them.
        GetBQReview();
        Document = std::make_unique<TQXDataClassObject>(GetReviewDataClass());
    }
    // Creates the overview at its first use and returns the same object afterwards, so helpers can
    // call it freely. The current and the future state have separate overviews under their own
    // names.
    TQXDataObject &Overview(bool future = false)
    {
        const char *name = future ? "Přehled jednotek BS"_cz : "Přehled jednotek"_cz;
        if (Document->GetDataObject(name) == nullptr)
            Document->CreateDataObject(name);
        return *Document->GetDataObject(name);
    }
    // Sets only the items in values and the type; the rest keep what the data class gives a new
    // row. The list holds the row once it is inserted, so no caller frees it.
    TQXDataObject &AddUnit(TBQUnitList list, std::initializer_list<std::pair<const char *, double>> values,
                           bool future = false, uint16_t type = 0)
    {
        TQXList *units = Overview(future).GetList(BQUnitListName(list));
        auto *unit = TQXDataClassObject::CreateDCO(Overview(future).GetListClass(BQUnitListName(list)));
        for (const auto &[item, value] : values)
            unit->SetDouble(item, value);
        unit->SetWord("Typ prostoru", type);
        units->Insert(unit);
        return *unit;
    }
    // The type goes to the current state's overview. A unit finds it by matching "Typ prostoru"
    // with Id, and the order of the calls decides between two types of one Id.
    TQXDataObject &AddType(TBQUnitList list, uint16_t id, double vat)
    {
        TQXList *types = Overview().GetList(BQUnitTypeListName(list));
        auto *type = TQXDataClassObject::CreateDCO(Overview().GetListClass(BQUnitTypeListName(list)));
        type->SetWord("Id", id);
        type->SetDouble("DPH", vat);
        types->Insert(type);
        return *type;
    }
    std::unique_ptr<TQXDataClassObject> Document;
};

TEST_F(RecapitulationPageTest, PricesFromAValueRoundToTenThousandsAndFollowTheProgress)
{
    // The two values that source does not choose are 1 and 2, which round to 0, so reading a wrong
    // column shows at once. Rounding takes the nearest ten thousand, the half upwards: 1 234 999
    // gives 1 230 000 and 1 235 000 gives 1 240 000. The progress lowers OCS in state 1 only: 55 %
    // of 2 000 000 is 1 100 000, while in states 0 and 2 OCS equals OCB. A value that is not a
    // number gives 0 for both.
    struct Case {
        TBQPriceSource source;
        double vhs, uc, cv;
        uint32_t state;
        double progress;
        double ocb, ocs;
    } cases[] = {
        {TBQPriceSource::Comparison, 1, 1234999, 2, 0, 50, 1230000, 1230000},
        {TBQPriceSource::Comparison, 1, 1235000, 2, 0, 50, 1240000, 1240000},
        {TBQPriceSource::Cost, 2004999, 1, 2, 1, 55, 2000000, 1100000},
        {TBQPriceSource::Income, 1, 2, 2000000, 1, 55, 2000000, 1100000},
        {TBQPriceSource::Income, 1, 2, 2000000, 2, 55, 2000000, 2000000},
        // 1 230 000 × 0.33 = 405 900 rounds again to ten thousands
        {TBQPriceSource::Comparison, 1, 1230000, 2, 1, 33, 1230000, 410000},
        {TBQPriceSource::Cost, NAN, 1, 2, 0, 100, 0, 0},
    };
    for (const Case &c : cases) {
        // Prices are set for a whole list, so a new document per case leaves just this case's unit
        // in it.
        Document = std::make_unique<TQXDataClassObject>(GetReviewDataClass());
        TQXDataObject &unit =
            AddUnit(TBQUnitList::NonResidential, {{"VHS", c.vhs}, {"UC", c.uc}, {"CV", c.cv}, {"Rozestavenost", c.progress}});
        SetBQPricesBySource(Overview(), TBQUnitList::NonResidential, c.source, c.state);
        EXPECT_DOUBLE_EQ(unit.GetDouble("OCB"), c.ocb) << c.uc << " " << c.state;
        EXPECT_DOUBLE_EQ(unit.GetDouble("OCS"), c.ocs) << c.uc << " " << c.state;
    }
}

TEST_F(RecapitulationPageTest, NetPricesTakeTheLastMatchingTypesRate)
{
    // With the rate 14 the price 1 140 000 / 1.14 is a round 1 000 000. Type 2 stands after both
    // rows of type 1, so simply taking the last row of the list would fail.
    AddType(TBQUnitList::Flats, 1, 21);
    AddType(TBQUnitList::Flats, 1, 14);  // the last one of the id wins
    AddType(TBQUnitList::Flats, 2, 10);
    AddType(TBQUnitList::Garages, 3, 50);
    TQXDataObject &typed = AddUnit(TBQUnitList::Flats, {{"UC", 1140000}}, false, 1);
    TQXDataObject &unmatched = AddUnit(TBQUnitList::Flats, {{"UC", 1140000}}, false, 3);
    TQXDataObject &garage = AddUnit(TBQUnitList::Garages, {{"UC", 150000}}, false, 3);
    // Each unit list is priced by its own call, which looks at the types of that list only: the
    // garage gets 150 000 / 1.5 = 100 000.
    SetBQPricesBySource(Overview(), TBQUnitList::Flats, TBQPriceSource::Comparison, 0);
    SetBQPricesBySource(Overview(), TBQUnitList::Garages, TBQPriceSource::Comparison, 0);
    EXPECT_DOUBLE_EQ(typed.GetDouble("OCS"), 1140000);
    EXPECT_DOUBLE_EQ(typed.GetDouble("OCSDPH"), 1000000);
    EXPECT_DOUBLE_EQ(typed.GetDouble("OCBDPH"), 1000000);
    // the garage type of id 3 does not count for a flat
    EXPECT_DOUBLE_EQ(unmatched.GetDouble("OCSDPH"), 1140000);
    EXPECT_DOUBLE_EQ(garage.GetDouble("OCSDPH"), 100000);

    // an edit of one price sets only its own net price
    typed.SetDouble("OCB", 2280000);
    // The flag picks the gross price to convert: true means OCB, here 2 280 000 / 1.14 = 2 000
    // 000.
    SetBQUnitNetPrice(Overview(), TBQUnitList::Flats, typed, true);
    EXPECT_DOUBLE_EQ(typed.GetDouble("OCBDPH"), 2000000);
    EXPECT_DOUBLE_EQ(typed.GetDouble("OCSDPH"), 1000000);

    // The net price is price / (1 + rate / 100), so 25 gives 1000 / 1.25 = 800. The rates -100,
    // 150 and not-a-number leave the price as it is; -100 would otherwise divide by zero.
    struct Rate {
        double rate, net;
    } rates[] = {{0, 1000}, {25, 800}, {100, 500}, {-100, 1000}, {150, 1000}, {NAN, 1000}};
    for (const Rate &r : rates)
        EXPECT_DOUBLE_EQ(BQPriceWithoutVat(1000, r.rate), r.net) << r.rate;
}

TEST_F(RecapitulationPageTest, AutomaticPriceTakesAPurchasePriceCloseBelowTheComparativeValue)
{
    // The comparative value is 1 000 000 throughout. A purchase price may lie somewhat above it
    // and still be taken: 1 044 999 is, and rounds to 1 040 000, while 1 050 000 falls back to the
    // comparative value. At the lower end 1 counts as no price.
    struct Case {
        double purchase, ocb;
    } cases[] = {{1040000, 1040000}, {1060000, 1000000}, {NAN, 1000000}, {1, 1000000},
                 {1.5, 0},  // above 1: taken, then rounded to ten thousands
                 {1044999, 1040000}, {1050000, 1000000}};
    for (const Case &c : cases) {
        Document = std::make_unique<TQXDataClassObject>(GetReviewDataClass());
        TQXDataObject &unit = AddUnit(TBQUnitList::Garages, {{"UC", 1000000}, {"KupniCena", c.purchase}});
        SetBQPricesAutomatically(Overview(), TBQUnitList::Garages, 0);
        EXPECT_DOUBLE_EQ(unit.GetDouble("OCB"), c.ocb) << c.purchase;
        EXPECT_DOUBLE_EQ(unit.GetDouble("OCS"), c.ocb) << c.purchase;
    }
}

TEST_F(RecapitulationPageTest, SumsOfTheUnitsCapTheUsualPrices)
{
    // The current units' OCS adds up to 1 000 000 + 1 500 000 + 500 000 = 3 000 000. Their OCB
    // gives 1 500 000 + 200 000 = 1 700 000, the empty one being skipped. The two future units
    // give 700 000 + 300 000 = 1 000 000.
    AddUnit(TBQUnitList::Flats, {{"OCS", 1000000}, {"OCB", 1500000}});
    AddUnit(TBQUnitList::NonResidential, {{"OCS", 1500000}, {"OCB", NAN}});
    AddUnit(TBQUnitList::Garages, {{"OCS", 500000}, {"OCB", 200000}});
    AddUnit(TBQUnitList::Flats, {{"OCS", 700000}}, true);
    AddUnit(TBQUnitList::Garages, {{"OCS", 300000}}, true);

    // In state 0 the future sum is the OCB of the current units; in state 2, and likewise with
    // 0x202, it is the OCS of the future overview. The cap flag governs the current price alone:
    // with it off 3 500 000 stays, yet the future price still falls from 2 000 000 to 1 700 000. A
    // price below its sum is left as it is.
    struct Case {
        uint32_t state;
        bool cap;
        double current, future;  // the usual prices before
        double sumCurrent, sumFuture, currentAfter;
        double futureAfter;  // NaN: stays empty
    } cases[] = {
        {0, true, 3500000, NAN, 3000000, 1700000, 3000000, NAN},
        {0, false, 3500000, 2000000, 3000000, 1700000, 3500000, 1700000},
        {0, true, 2500000, 1000000, 3000000, 1700000, 2500000, 1000000},
        {2, true, 3500000, 1500000, 3000000, 1000000, 3000000, 1000000},
        {0x202, true, 100, 100, 3000000, 1000000, 100, 100},
    };
    // The cases share the units, but both usual prices are written again each time because the
    // call changes them in the document.
    for (const Case &c : cases) {
        Document->SetDword("Typ stavby", c.state);
        Document->SetDouble("Obvykla cena SS", c.current);
        Document->SetDouble("Obvykla cena BS", c.future);
        const TBQUnitSums sums = UpdateBQUnitSums(*Document, c.cap);
        EXPECT_DOUBLE_EQ(sums.Current, c.sumCurrent) << c.state;
        EXPECT_DOUBLE_EQ(sums.Future, c.sumFuture) << c.state;
        EXPECT_DOUBLE_EQ(Document->GetDouble("Summa OCS"), c.sumCurrent);
        EXPECT_DOUBLE_EQ(Document->GetDouble("Summa OCB"), c.sumFuture);
        EXPECT_DOUBLE_EQ(Document->GetDouble("Obvykla cena SS"), c.currentAfter) << c.state << c.cap;
        // Not-a-number differs even from itself, so an empty price needs its own check.
        if (std::isnan(c.futureAfter))
            EXPECT_TRUE(std::isnan(Document->GetDouble("Obvykla cena BS")));
        else
            EXPECT_DOUBLE_EQ(Document->GetDouble("Obvykla cena BS"), c.futureAfter) << c.state;
    }
}

TEST_F(RecapitulationPageTest, DeveloperRowFollowsTheEditedCoefficient)
{
    TQXDataObject *develop = Document->GetDataObject("Develop");
    ASSERT_TRUE(develop);
    TQXList *rows = develop->GetList("Souhrn");
    auto *row = TQXDataClassObject::CreateDCO(develop->GetListClass("Souhrn"));
    rows->Insert(row);
    row->SetDouble("POH", 2000000);
    row->SetDouble("Cena pozemku", 500000);
    row->SetDouble("SazbaDPH", 25);
    row->SetDouble("Koeficient Stavba", 1.1);
    // The second argument is the number of the edited column, the third the progress in percent.
    // Column 4 gives 2 000 000 × 1.1 = 2 200 000, whereas the current price is 60 % of the plain 2
    // 000 000, without the coefficient.
    RecalcBQDevelopRow(*row, 4, 60);
    EXPECT_DOUBLE_EQ(row->GetDouble("OC Stavba BS"), 2200000);
    EXPECT_DOUBLE_EQ(row->GetDouble("OC Stavba SS"), 1200000);
    // the plot's share is not there yet: no value propagates as in the overview's rebuild
    EXPECT_TRUE(std::isnan(row->GetDouble("OCB")));
    row->SetDouble("Koeficient Pozemek", 0.8);
    // VAT comes off the building's part only: 400 000 + 2 200 000 / 1.25 = 2 160 000, and for the
    // current state 400 000 + 960 000 = 1 360 000.
    RecalcBQDevelopRow(*row, 8, 60);
    EXPECT_DOUBLE_EQ(row->GetDouble("OC Pozemek"), 400000);
    EXPECT_DOUBLE_EQ(row->GetDouble("OC"), 2600000);
    EXPECT_DOUBLE_EQ(row->GetDouble("OCB"), 2600000);
    EXPECT_DOUBLE_EQ(row->GetDouble("OCB bez DPH"), 400000 + 2200000 / 1.25);
    EXPECT_DOUBLE_EQ(row->GetDouble("OCS"), 1600000);
    EXPECT_DOUBLE_EQ(row->GetDouble("OCS bez DPH"), 400000 + 1200000 / 1.25);
    row->SetDouble("Koeficient", 0.5);
    // Column 11 is the overall coefficient, applied to the gross and the net totals alike: 2 600
    // 000 × 0.5 = 1 300 000.
    RecalcBQDevelopRow(*row, 11, 60);
    EXPECT_DOUBLE_EQ(row->GetDouble("OCB"), 1300000);
    EXPECT_DOUBLE_EQ(row->GetDouble("OCS bez DPH"), (400000 + 1200000 / 1.25) * 0.5);
    // another column changes nothing
    row->SetDouble("Koeficient", 2);
    RecalcBQDevelopRow(*row, 3, 60);
    EXPECT_DOUBLE_EQ(row->GetDouble("OCB"), 1300000);

    auto *plotOnly = TQXDataClassObject::CreateDCO(develop->GetListClass("Souhrn"));
    rows->Insert(plotOnly);
    plotOnly->SetDouble("OC Pozemek", 100000);
    plotOnly->SetDouble("OCB", 100000);
    plotOnly->SetDouble("OCS", 100000);
    // The second row has no building and no net prices, and these empty items must not empty the
    // totals: the plots are 400 000 + 100 000, while the net OCB total is the first row's 1 080
    // 000 alone.
    SumBQDevelopTotals(*develop);
    EXPECT_DOUBLE_EQ(develop->GetDouble("Celkem stavby SS"), 1200000);
    EXPECT_DOUBLE_EQ(develop->GetDouble("Celkem stavby BS"), 2200000);
    EXPECT_DOUBLE_EQ(develop->GetDouble("Celkem pozemky"), 500000);
    EXPECT_DOUBLE_EQ(develop->GetDouble("Celkem OCB"), 1400000);
    EXPECT_DOUBLE_EQ(develop->GetDouble("Celkem OCS"), 900000);
    EXPECT_DOUBLE_EQ(develop->GetDouble("Celkem OCB bez DPH"), (400000 + 2200000 / 1.25) * 0.5);
}

TEST_F(RecapitulationPageTest, LayoutPerPropertyTypeAndState)
{
    using P = TBQRecapPanel;
    using M = TBQIndicatorMode;
    using B = TBQRecapBody;
    // Here param is the construction state and parts the kind of division into parts. Types from
    // 100 up are laid out like the type 100 lower, 106 like 6. An empty panel list means that the
    // row checks no panels.
    struct Case {
        const char *name;
        uint32_t type;
        int32_t param;
        bool future;
        uint8_t parts;
        B body;
        M indicators;
        bool currentOnly, clearCap;
        std::initializer_list<P> shown, hidden;
    } cases[] = {
        {"family house", 0, 0, false, 0, B::Values, M::Buildings, true, false,
         {P::Cost, P::Reproduction, P::ReproductionDetail, P::Comparison, P::Income, P::UsualPrice, P::Investment},
         {P::LandAndOthers, P::SectionSheets, P::Summary, P::StatedPrice, P::StateHeaders, P::FutureValues,
          P::MinimalPrice}},
        {"garage", 2, 0, false, 0, B::Values, M::Hidden, true, false, {P::Cost, P::Investment}, {P::Summary}},
        {"house in reconstruction", 100, 2, false, 0, B::Values, M::Buildings, false, false,
         {P::StateHeaders, P::FutureValues, P::MinimalPrice}, {}},
        {"house being built", 1, 1, false, 0, B::Values, M::Buildings, false, false, {P::StateHeaders},
         {P::MinimalPrice}},
        {"flat", 3, 0, false, 0, B::Values, M::Units, true, false, {P::Reproduction, P::Investment},
         {P::ReproductionDetail}},
        {"land in reconstruction", 5, 2, false, 0, B::Values, M::Hidden, false, false,
         {P::LandAndOthers, P::UsualPrice, P::StateHeaders},
         {P::Cost, P::Reproduction, P::Comparison, P::Income, P::Investment, P::MinimalPrice}},
        {"commercial without parts", 55, 0, false, 0, B::Values, M::Hidden, true, false,
         {P::Summary, P::UsualPrice, P::Investment},
         {P::SectionSheets, P::FutureSheet, P::StateHeaders, P::Cost, P::StatedPrice}},
        {"commercial in parts, future", 55, 2, false, 1, B::Values, M::Hidden, false, false,
         {P::SectionSheets, P::FutureSheet, P::FutureValues, P::MinimalPrice}, {P::Summary, P::StateHeaders}},
        {"farmland", 99, 0, false, 0, B::Values, M::Hidden, true, false,
         {P::Comparison, P::Income, P::StatedPrice, P::StateHeaders},
         {P::UsualPrice, P::Investment, P::FutureValues, P::MinimalPrice, P::Cost}},
        {"apartment building, current", 6, 0, false, 0, B::Units, M::Hidden, true, false, {}, {}},
        {"apartment building in reconstruction, current", 106, 2, false, 0, B::Units, M::Hidden, true, true, {}, {}},
        {"apartment building in reconstruction, future", 7, 2, true, 0, B::Units, M::Hidden, true, false, {}, {}},
        {"mixed-use building being built", 107, 1, false, 0, B::Units, M::Hidden, false, false, {}, {}},
        {"houses of a development", 81, 1, false, 0, B::Developer, M::Hidden, false, false, {}, {}},
    };
    for (const Case &c : cases) {
        const TBQRecapLayout l = MakeBQRecapitulationLayout(c.type, c.param, c.future, c.parts);
        EXPECT_EQ(l.Body, c.body) << c.name;
        EXPECT_EQ(l.Indicators, c.indicators) << c.name;
        EXPECT_EQ(l.CurrentOnly, c.currentOnly) << c.name;
        EXPECT_EQ(l.ClearPriceCap, c.clearCap) << c.name;
        // Compared with the predicate instead of a column of the table, so the layout and
        // IsBQApartmentBuilding cannot drift apart.
        EXPECT_EQ(l.UnitSums, IsBQApartmentBuilding(c.type)) << c.name;
        EXPECT_EQ(l.Farmland, c.type == 99) << c.name;
        for (P p : c.shown)
            EXPECT_TRUE(l.IsShown(p)) << c.name << " " << static_cast<int>(p);
        for (P p : c.hidden)
            EXPECT_FALSE(l.IsShown(p)) << c.name << " " << static_cast<int>(p);
    }
}

}  // namespace
