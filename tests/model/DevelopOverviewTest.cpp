// The development overview: houses valued by their type's objects, their plots priced by the
// land method's unit price, plots without house, the totals, and the user's coefficients kept
// across a rebuild.
#include "DevelopRecalc.h"
#include "ReportDoubles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace reporttest;

// Builds a small development in a document, rebuilds its overview with one call and compares the
// result with figures worked out by hand. Houses refer to types, and plots to houses, through
// their Index fields; a type's value comes from the comparison object at the position equal to its
// index. Add appends the input rows and Row reads the rebuilt summary. The earlier summary rows
// must be in place before RecalcDevelopOverview, which takes their coefficients and replaces them.
// At the end the lookup of a type's method is checked directly.
TQXDataObject *Add(TQXDataObject *dev, const char *list, TQXDataClass *cls)
{
    auto *row = TQXDataClassObject::CreateDCO(cls);
    dev->GetList(list)->Insert(row);
    return row;
}

// Houses come first in the rebuilt summary, then plots without a house. An item of another class
// gives null.
TQXDataObject *Row(TQXDataObject *dev, uint16_t i)
{
    return dynamic_cast<TQXDataObject *>(dev->GetList("Souhrn")->GetItem(i));
}

TEST(DevelopOverviewTest, SummaryOfHousesPlotsAndTotals)
{
    auto review = MakeDocument();
    TQXObject *comparison = AddObject(*review, "SG_POROVNANI", "Typ A", 0);
    // Only type A gets a comparison object; position 1 stays empty for type B, which the third
    // house relies on.
    comparison->GetMethod(0)->Data.SetDouble("Porovnavaci hodnota", 1000000);
    AddObject(*review, "SG_POZEMKY", "Pozemky", 0)->GetMethod(0)->Data.SetDouble("UJC", 1500);
    TQXDataObject *dev = review->Data.GetDataObject("Develop");
    const struct {
        uint32_t index;
        const char *name;
        double vat;
    } types[] = {{0, "A", 20}, {1, "B", 14}};
    for (const auto &t : types) {
        TQXDataObject *type = Add(dev, "TypyRD", GetDevelopTypeClass());
        type->SetDword("Index", t.index);
        type->SetString("Nazev", t.name);
        type->SetDouble("SazbaDPH", t.vat);
    }
    const struct {
        uint32_t index, type;
        double completion;
    } houses[] = {{1, 0, 50}, {2, 0, 100}, {3, 1, 100}};
    for (const auto &h : houses) {
        TQXDataObject *house = Add(dev, "Domy", GetDevelopHouseClass());
        house->SetDword("Index", h.index);
        house->SetString("Nazev", Utf8ToQX("Dům " + std::to_string(h.index)));
        house->SetDword("Ref TypRD", h.type);
        house->SetDouble("Rozestavenost", h.completion);
    }
    // 0xFFFFFFFF marks a plot without a house. At the unit price of 1500, house 1 gets 300.4 *
    // 1500 + 200 * 1500 = 750600 and the free plot comes to 150000.
    const struct {
        uint32_t index;
        const char *pc;
        double area;
        uint32_t house;
    } plots[] = {{10, "100/1", 300.4, 1}, {11, "100/2", 200, 1}, {12, "101", 100, 0xFFFFFFFF}};
    for (const auto &g : plots) {
        TQXDataObject *plot = Add(dev, "Pozemky", GetDevelopPlotClass());
        plot->SetDword("Index", g.index);
        plot->SetString("PC", g.pc);
        plot->SetDouble("Vymera", g.area);
        plot->SetDword("Ref Stavba", g.house);
    }
    // The user's coefficients of an earlier summary: house 2 and the plot without house.
    TQXDataObject *old = Add(dev, "Souhrn", GetDevelopSummaryClass());
    old->SetDword("Index Stavba", 2);
    old->SetDouble("Koeficient Stavba", 1.1);
    old = Add(dev, "Souhrn", GetDevelopSummaryClass());
    old->SetDword("Index Stavba", 0xFFFFFFFF);
    // With no house to tell such rows apart, the plot's index has to identify them.
    old->SetDword("Index Pozemek", 12);
    old->SetDouble("Koeficient", 0.9);

    RecalcDevelopOverview(&review->Data);
    // The two old rows are replaced, not added to: three houses and one free plot make 4.
    ASSERT_EQ(dev->GetList("Souhrn")->GetSize(), 4);
    TQXDataObject *first = Row(dev, 0);
    EXPECT_EQ(QXToUtf8(first->GetString("TypRD txt")), "A");
    EXPECT_EQ(QXToUtf8(first->GetString("PC")), "100/1, 100/2");
    EXPECT_EQ(first->GetDword("Index Pozemek"), 10u);
    EXPECT_DOUBLE_EQ(first->GetDouble("Cena pozemku"), 750600);
    EXPECT_DOUBLE_EQ(first->GetDouble("OC Stavba SS"), 500000);
    // OCB takes the finished house, 1000000 + 750600. OCS below takes it as built so far, 50 %:
    // 500000 + 750600 = 1250600.
    EXPECT_DOUBLE_EQ(first->GetDouble("OCB"), 1750600);
    EXPECT_NEAR(first->GetDouble("OCB bez DPH"), 750600 + 1000000 / 1.2, 1e-6) << "the type's VAT of 20 %";
    EXPECT_DOUBLE_EQ(first->GetDouble("OCS"), 1250600);
    EXPECT_DOUBLE_EQ(Row(dev, 1)->GetDouble("OC Stavba BS"), 1100000) << "the kept coefficient";
    EXPECT_TRUE(std::isnan(Row(dev, 1)->GetDouble("OC"))) << "a house without plot has no usual price";
    TQXDataObject *third = Row(dev, 2);
    EXPECT_TRUE(std::isnan(third->GetDouble("POH"))) << "type B has no comparison object";
    // Zero, not NaN, so the total of this column still has a value: 500000 + 1000000 + 0.
    EXPECT_DOUBLE_EQ(third->GetDouble("OC Stavba SS"), 0);
    TQXDataObject *plot = Row(dev, 3);
    EXPECT_DOUBLE_EQ(plot->GetDouble("SazbaDPH"), 10);
    // 100 * 1500 * 0.9, with the coefficient kept from the old row.
    EXPECT_DOUBLE_EQ(plot->GetDouble("OCS"), 135000);
    // The kept 1.1 raises only the BS total, 1000000 + 1100000. VymeraC counts the free plot's
    // 100, PozemkyC leaves its price out, and OCPC adds it with its coefficient.
    const std::pair<const char *, double> totals[] = {
        {"Celkem stavby SS", 1500000}, {"Celkem stavby BS", 2100000}, {"Celkem OCS", 1250600 + 135000},
        {"VymeraC", 600.4}, {"PozemkyC", 750600}, {"OCPC", 750600 + 135000}, {"Celkem pozemky", 750600}};
    for (const auto &[name, value] : totals)
        EXPECT_NEAR(dev->GetDouble(name), value, 1e-6) << name;
    EXPECT_TRUE(std::isnan(dev->GetDouble("VEHC"))) << "no cost object: the sum has no value";
    auto *firstPlot = dynamic_cast<TQXDataObject *>(dev->GetList("Pozemky")->GetItem(0));
    EXPECT_EQ(QXToUtf8(firstPlot->GetString("Stavba")), "Dům 1");
    EXPECT_DOUBLE_EQ(firstPlot->GetDouble("Cena pozemku"), 450600);

    // An object of the type's position that is not used gives no method, like a missing one.
    comparison->Data.SetBool("Is used", false);
    EXPECT_EQ(GetDevelopTypeMethod(&review->Data, "Objects", "SG_POROVNANI", 0), nullptr);
    comparison->Data.SetBool("Is used", true);
    // The same object counts again once the flag is back, so the flag alone caused the null above.
    EXPECT_EQ(GetDevelopTypeMethod(&review->Data, "Objects", "SG_POROVNANI", 0), comparison->GetMethod(0));
    EXPECT_EQ(GetDevelopTypeMethod(&review->Data, "Objects", "SG_POROVNANI", 7), nullptr);
}

}  // namespace
