// The comparative frame's coefficient bookkeeping and the comparable dialog's prices.
#include "Comparative.h"

#include "Cp1250.h"
#include "MarketTestSupport.h"
#include "PorovTrh.h"
#include "PropertyTypes.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "Rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using markettest::Append;

// Follows coefficients from their definitions to a comparable's adjusted price. The input object
// has a list of definitions, "Koeficienty", and a list of comparables, "Seznam", and each
// comparable has its own "Koeficienty" matched to the definitions by position. A test therefore
// changes the definition list first and then reports the index through CoefficientInserted,
// CoefficientDeleted or CoefficientChanged, which carry the change to the comparables. The price
// tests go on from there: coefficients give KC, and KC times JCena gives UCena.
class ComparativeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterRules();
        input = std::make_unique<TQXDataClassObject>(TQXDataClass::FindDataClass("DC_POROVNAVACI_TRH"));
    }
    TQXDataObject *Comparable(uint16_t i) { return dynamic_cast<TQXDataObject *>(input->GetList("Seznam")->GetItem(i)); }
    static TQXDataObject *Coefficient(TQXDataObject &owner, uint16_t i)
    {
        return dynamic_cast<TQXDataObject *>(owner.GetList("Koeficienty")->GetItem(i));
    }
    static std::vector<std::string> Ids(TQXDataObject &owner)
    {
        std::vector<std::string> ids;
        for (uint16_t i = 0; i < owner.GetList("Koeficienty")->GetSize(); ++i)
            ids.push_back(QXToUtf8(Coefficient(owner, i)->GetString("Id")));
        return ids;
    }
    // Definitions K1..Kn as the user types them into the sheet (a line appended, then named).
    void Define(int n)
    {
        // The name is set before CoefficientInserted is called, since that call passes it on to
        // the comparables and gives the line its "Id". Comparables appended after this start with
        // one coefficient per definition.
        for (int i = 0; i < n; ++i) {
            TQXDataObject *line = Append(*input, "Koeficienty");
            line->SetString("Nazev", ("k" + std::to_string(i + 1)).c_str());
            CoefficientInserted(*input, static_cast<uint16_t>(i));
        }
    }

    std::unique_ptr<TQXDataClassObject> input;
};

TEST_F(ComparativeTest, PredefinedSetsReplaceAtMostOneDefinition)
{
    // a comparable with a stale coefficient and KC, and a unit price of its own
    TQXDataObject *c = AppendComparable(*input);
    c->SetDouble("JCena", 25000);
    c->SetDouble("KC", 0.8);
    // Asserted because the checks below read coefficients up to position 6.
    ASSERT_TRUE(ApplyCoefficientSet(*input, TCoefficientSet::Buildings));
    const std::vector<std::string> seven = {"K1", "K2", "K3", "K4", "K5", "K6", "K7"};
    EXPECT_EQ(Ids(*input), seven);
    EXPECT_EQ(Ids(*c), seven);
    EXPECT_EQ(QXToUtf8(Coefficient(*input, 3)->GetString("Nazev")), "Provedení a vybavení");
    EXPECT_EQ(QXToUtf8(Coefficient(*c, 6)->GetString("Nazev")), "Úvaha zpracovatele ocenění");
    EXPECT_DOUBLE_EQ(Coefficient(*c, 6)->GetDouble("Hodnota"), 1.0);
    // The old KC of 0.8 does not survive the new set. With KC back at 1.0, UCena is 25000 * 1.0.
    EXPECT_DOUBLE_EQ(c->GetDouble("KC"), 1.0);
    EXPECT_DOUBLE_EQ(c->GetDouble("UCena"), 25000);

    // a method with two or more coefficients keeps its own
    EXPECT_FALSE(ApplyCoefficientSet(*input, TCoefficientSet::Land));
    EXPECT_EQ(input->GetList("Koeficienty")->GetSize(), 7);

    // The last coefficient's name cannot tell the units set from the land set, as both end in
    // "Zdroj nabídky". The comparison of the returned set does that.
    struct Case {
        uint32_t group;
        bool offered;
        TCoefficientSet set;
        const char *last;
    } cases[] = {
        {PTG_OTHER, true, TCoefficientSet::Buildings, "Úvaha zpracovatele ocenění"},
        {PTG_COMMERCIAL, true, TCoefficientSet::Buildings, "Úvaha zpracovatele ocenění"},
        {PTG_UNITS, true, TCoefficientSet::Units, "Zdroj nabídky"},
        {PTG_LAND, true, TCoefficientSet::Land, "Zdroj nabídky"},
        {PTG_FARMLAND, false, TCoefficientSet::Buildings, nullptr},
        {PTG_DEVELOPER, false, TCoefficientSet::Buildings, nullptr},
    };
    for (const Case &k : cases) {
        // Filled in by the call when a set is offered. For the two groups without an offer the
        // value is not looked at.
        TCoefficientSet set = TCoefficientSet::Buildings;
        EXPECT_EQ(CoefficientSetForGroup(k.group, set), k.offered) << k.group;
        if (!k.offered)
            continue;
        EXPECT_EQ(set, k.set) << k.group;
        // A new object for each group, because the input already has seven coefficients and would
        // refuse another set.
        auto fresh = std::make_unique<TQXDataClassObject>(input->GetDataClass());
        ASSERT_TRUE(ApplyCoefficientSet(*fresh, set));
        const uint16_t n = fresh->GetList("Koeficienty")->GetSize();
        EXPECT_EQ(QXToUtf8(Coefficient(*fresh, n - 1)->GetString("Nazev")), k.last) << k.group;
    }
}

TEST_F(ComparativeTest, InsertedAndDeletedLinesKeepTheNumbering)
{
    Define(3);
    TQXDataObject *a = AppendComparable(*input);
    TQXDataObject *b = AppendComparable(*input);
    // Two values other than 1 at different positions, so that the deletion below shows which
    // position was taken from each comparable.
    Coefficient(*a, 2)->SetDouble("Hodnota", 0.9);
    Coefficient(*b, 1)->SetDouble("Hodnota", 1.2);

    // a fourth line: "K4" and a fourth coefficient of value 1 for every comparable
    Append(*input, "Koeficienty");
    CoefficientInserted(*input, 3);
    EXPECT_EQ(Ids(*input), (std::vector<std::string>{"K1", "K2", "K3", "K4"}));
    for (TQXDataObject *c : {a, b}) {
        EXPECT_EQ(Ids(*c), (std::vector<std::string>{"K1", "K2", "K3", "K4"}));
        EXPECT_DOUBLE_EQ(Coefficient(*c, 3)->GetDouble("Hodnota"), 1.0);
    }
    // deleting line 3 of 5 renumbers K1..K4 and takes each comparable's third value away
    Append(*input, "Koeficienty");
    CoefficientInserted(*input, 4);
    // The definition leaves its list first and its old index is reported afterwards. At that
    // moment the comparables still have five coefficients, and index 2 names the one to drop.
    input->GetList("Koeficienty")->Remove(static_cast<uint16_t>(2));
    CoefficientDeleted(*input, 2);
    const std::vector<std::string> four = {"K1", "K2", "K3", "K4"};
    EXPECT_EQ(Ids(*input), four);
    EXPECT_EQ(Ids(*a), four);
    EXPECT_EQ(Ids(*b), four);
    for (uint16_t i = 0; i < 4; ++i)  // a's 0.9 was the third
        EXPECT_DOUBLE_EQ(Coefficient(*a, i)->GetDouble("Hodnota"), 1.0) << i;
    // b's 1.2 stood before the deleted position, so it keeps both its place and its value.
    EXPECT_DOUBLE_EQ(Coefficient(*b, 1)->GetDouble("Hodnota"), 1.2);

    // a line inserted inside the list goes to the same place in every comparable
    auto *line = TQXDataClassObject::CreateDCO(input->GetListClass("Koeficienty"));
    line->SetString("Nazev", "nový"_cz);
    // Inserted at 1 and reported with the same index. A different index would break the match by
    // position between definitions and coefficients.
    input->GetList("Koeficienty")->Insert(line, 1);
    CoefficientInserted(*input, 1);
    // The list has five lines after the insertion, hence "K5" at position 1. An "Id" therefore
    // does not tell a line's position until a deletion renumbers the list.
    EXPECT_EQ(QXToUtf8(Coefficient(*a, 1)->GetString("Id")), "K5");  // named by the count, as typed
    EXPECT_EQ(QXToUtf8(Coefficient(*a, 1)->GetString("Nazev")), "nový");

    // renaming a definition renames it in every comparable
    Coefficient(*input, 3)->SetString("Nazev", "Poloha");
    CoefficientChanged(*input, 3);
    EXPECT_EQ(QXToUtf8(Coefficient(*b, 3)->GetString("Nazev")), "Poloha");

    EXPECT_FALSE(MayDeleteCoefficient(0));
    EXPECT_FALSE(MayDeleteCoefficient(1));
    EXPECT_TRUE(MayDeleteCoefficient(2));
}

TEST_F(ComparativeTest, OverallCoefficientAndAdjustedPrice)
{
    Define(2);
    TQXDataObject *c = AppendComparable(*input);
    c->SetDouble("Cena", 2000000);
    c->SetDouble("Plocha", 80);
    c->SetDouble("JCena", 25000);
    Coefficient(*c, 0)->SetDouble("Hodnota", 0.9);
    Coefficient(*c, 1)->SetDouble("Hodnota", 1.1);
    // With false, KC is worked out from the coefficients, the first divided by the second: 0.9 /
    // 1.1 = 0.81818... UCena uses that unrounded value and is itself rounded to two decimals:
    // 25000 * 0.81818... = 20454.545..., stored as 20454.55.
    ComparableChanged(*c, false);
    EXPECT_DOUBLE_EQ(c->GetDouble("KC"), 0.9 / 1.1);  // not rounded
    EXPECT_DOUBLE_EQ(c->GetDouble("UCena"), 20454.55);

    // KC typed adjusts UCena only
    c->SetDouble("KC", 0.95);
    // With true, the stored KC is taken as it is and the coefficients, still 0.9 and 1.1, are not
    // consulted: 25000 * 0.95 = 23750.
    ComparableChanged(*c, true);
    EXPECT_DOUBLE_EQ(c->GetDouble("KC"), 0.95);
    EXPECT_DOUBLE_EQ(c->GetDouble("UCena"), 23750);

    // a divisor of 0 gives no KC and leaves UCena as it was (nothing infinite is stored)
    Coefficient(*c, 1)->SetDouble("Hodnota", 0);
    ComparableChanged(*c, false);
    // NaN stands for a missing value and equals nothing, not even itself, so it has to be tested
    // with isnan.
    EXPECT_TRUE(std::isnan(c->GetDouble("KC")));
    EXPECT_DOUBLE_EQ(c->GetDouble("UCena"), 23750);
}

TEST_F(ComparativeTest, DialogPricesAndJustification)
{
    Define(3);
    TQXDataObject *c = AppendComparable(*input);
    const double values[] = {0.9, 1.1, 1.05};
    for (uint16_t i = 0; i < 3; ++i)
        Coefficient(*c, i)->SetDouble("Hodnota", values[i]);
    // The first value is divided by all the later ones: 0.9 / 1.1 / 1.05 = 0.7792... Unlike
    // ComparableChanged, the dialog rounds KC to two decimals, which gives 0.78.
    EXPECT_DOUBLE_EQ(DialogCoefficientChanged(*c), 0.78);
    EXPECT_DOUBLE_EQ(c->GetDouble("KC"), 0.78);

    // The order of the rows matters, because a refused pair must leave the prices of the row
    // before it. In the last row 1000000 / 3 is rounded to 333333.33, and times 0.78 that is
    // 259999.997, rounded to 260000. A negative area is computed like any other, while 0.8 is
    // refused.
    struct Case {
        double price, area;
        bool computed;
        double jc, uc;
    } cases[] = {
        {2000000, 80, true, 25000, 19500},
        {2000000, 0.8, false, 25000, 19500},  // unusable area: left as they were
        {NAN, 100, false, 25000, 19500},      // no price
        {2000000, -1, true, -2000000, -1560000},
        {1000000, 3, true, 333333.33, 260000},
    };
    for (const Case &k : cases) {
        EXPECT_EQ(DialogUnitPrice(*c, k.price, k.area), k.computed) << k.price << " / " << k.area;
        EXPECT_DOUBLE_EQ(c->GetDouble("JCena"), k.jc) << k.area;
        EXPECT_DOUBLE_EQ(c->GetDouble("UCena"), k.uc) << k.area;
    }
    EXPECT_STREQ(PriceBasisItem(0), "Plocha");
    EXPECT_STREQ(PriceBasisItem(1), "OP");
    EXPECT_STREQ(PriceBasisItem(2), "OP");

    // a comparable without coefficients: KC typed by hand
    TQXDataObject *plain = AppendComparable(*input);
    // AppendComparable has given it three coefficients, which must go first to leave KC to the
    // typed value.
    plain->GetList("Koeficienty")->Clear();
    plain->SetDouble("JCena", 25000);
    DialogKcTyped(*plain, 0.95);
    EXPECT_DOUBLE_EQ(plain->GetDouble("UCena"), 23750);

    Coefficient(*c, 0)->SetString("Nazev", "Poloha");
    Coefficient(*c, 0)->SetString("Popis", "u parku");
    Coefficient(*c, 1)->SetString("Nazev", "Celkový stav"_cz);
    Coefficient(*c, 2)->SetString("Nazev", "Velikost");
    Coefficient(*c, 2)->SetString("Popis", "menší"_cz);
    // A coefficient without a "Popis" is left out, as the second one is here. Each entry ends with
    // "; ", the last one too.
    EXPECT_EQ(QXToUtf8(TQXString(CoefficientJustification(*c).c_str())), "Poloha - u parku; Velikost - menší; ");
}

TEST_F(ComparativeTest, DispositionLength)
{
    // The length is counted in Windows-1250, where "é" is one byte. In UTF-8 "garsoniéra" would
    // have eleven, so the literals are converted before the check.
    EXPECT_TRUE(DispositionFits("3+kk"));
    EXPECT_TRUE(DispositionFits("garsoniéra"_cz));  // ten characters of Windows-1250
    EXPECT_FALSE(DispositionFits("garsoniéra2"_cz));
}

}  // namespace
