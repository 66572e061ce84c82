// The decree income method ("Výnosová metoda"), its checks and the income add-on of the cost
// chain with its report output.
#include "Vynos.h"

#include "Demolice.h"
#include "Posudek.h"
#include "QXConsistList.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Rules.h"
#include "RulesSupport.h"
#include "TestMethodology.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Income builds a method with its edition and rents, the test sets further inputs on it, and
// Compute values it into a fresh result record. Text and the direct reads of "result" therefore
// show the latest computation only.
class VynosTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterRules(); }

    // The income method under edition D with the given rent rows; land and costs by hand.
    std::unique_ptr<TQXMethod> Income(uint8_t D, std::initializer_list<double> rents = {})
    {
        auto m = std::make_unique<TQXMethod>();
        // The edition reaches the calculation only through this descriptor; the same inputs under
        // another D give other rates and cost rules.
        m->Descriptor = rulestest::EditionDescriptor("VYNOS", "Výnosová metoda", D);
        m->Variant = GetVynosAdminVariant(0);
        // The data class has to be set before the fields below, because it defines which fields
        // and lists the record has.
        m->Data.SetDataClass(m->Variant->InputClass);
        // These two switches turn off the land deduction and the valuation of listed buildings, so
        // a test that needs either has to turn it on itself.
        m->Data.SetBool("Poz same owner", false);
        m->Data.SetBool("Is auto stavba", false);
        for (double r : rents)
            AddRent(*m, "Vynosy", r);
        return m;
    }
    static TQXDataObject *AddRent(TQXMethod &m, const char *list, double value)
    {
        auto *row = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_VYNOS_ITEM"));
        row->SetDouble("Hodnota", value);
        m.Data.GetList(list)->Insert(row);
        return row;
    }
    double Compute(TQXMethod &m)
    {
        // Replacing the record destroys the previous one, so no value left from an earlier
        // computation can satisfy a check. The quick values, in contrast, are one object for the
        // whole test.
        result = std::make_unique<TQXDataClassObject>(m.Variant->ResultClass);
        return ComputeVynosAdmin(&m, values, result.get());
    }
    std::string Text(const char *item) { return QXToUtf8(result->GetString(item)); }

    TQuickValues values;
    std::unique_ptr<TQXDataClassObject> result;
};

TEST_F(VynosTest, ThreeVariantsOfKind103)
{
    for (uint8_t n = 0; n < 3; ++n) {
        TQXMVariant *v = GetVynosAdminVariant(n);
        ASSERT_NE(v, nullptr);
        // The index counts from 0 and the names from 1: variant 0 is "Výnosová metoda 1" with the
        // template "VynosAdmin1".
        EXPECT_EQ(QXToUtf8(v->Id), "Výnosová metoda " + std::to_string(n + 1));
        EXPECT_EQ(v->Kind, 103);
        EXPECT_EQ(v->Number, n);
        EXPECT_EQ(QXToUtf8(v->Template), "VynosAdmin" + std::to_string(n + 1));
        EXPECT_EQ(v->InputClass, TQXDataClass::FindDataClass("DC_VYNOSOVA"));
        EXPECT_EQ(v->ResultClass, TQXDataClass::FindDataClass("DC_VYNOSOVA_V"));
    }
    // An index past the last variant gives a null pointer.
    EXPECT_EQ(GetVynosAdminVariant(3), nullptr);
    // A second registration changes nothing.
    RegisterVynosAdminKinds();
    // Finding the same object by name shows that the repeated registration did not replace the
    // variant that methods may already point to.
    EXPECT_EQ(TQXRegReviewHierarchy::FindVariant("Výnosová metoda 1"_cz), GetVynosAdminVariant(0));
}

TEST_F(VynosTest, DescriptorsOfCostsValuedInsideTheMethod)
{
    // Asked with false, only the edition 6 descriptor answers false; the others listed, from
    // edition 7 on, answer true by themselves.
    struct Case {
        const char *id;
        uint8_t D;
        const char *name;
        bool leavesKpOut;
    } cases[] = {
        {"Vyhl338VynosAdminMD", 6, "Výnosová metoda - náklady pro odpisy", false},
        {"Vyhl325VynosAdminMD", 7, "Výnosová metoda - náklady pro odpisy", true},
        {"Vyhl540VynosAdminMD", 8, "Výnosová metoda - náklady pro odpisy", true},
        {"Vyhl617VynosAdminPozemekMD", 11, "Výnosová metoda - pozemek v areálu", true},
        {"Vyhl003VynosAdminMD", 13, "Výnosová metoda - náklady pro odpisy", true},
        {"Vyhl003VynosAdminPozemekMD", 13, "Výnosová metoda - pozemek v areálu", true},
    };
    for (const Case &c : cases) {
        TQXMethodDesc *d = TQXRegReviewHierarchy::FindMethodDesc(c.id);
        ASSERT_NE(d, nullptr) << c.id;
        EXPECT_EQ(d->DecreeIndex, c.D) << c.id;
        EXPECT_EQ(QXToUtf8(d->Name), c.name) << c.id;
        EXPECT_TRUE(d->DefaultUsed) << c.id;
        TQXMethod m;
        // A method with nothing but a descriptor is enough, as the answer depends on the
        // descriptor and the flag passed in.
        m.Descriptor = d;
        EXPECT_EQ(IsVynosAdminMethod(&m, false), c.leavesKpOut) << c.id;
        // The first edition's descriptor passes the flag through.
        EXPECT_TRUE(IsVynosAdminMethod(&m, true)) << c.id;
    }
}

// Edition 13, one rent of 120 000, purpose 8 (5 %): costs 40 % of the rents, profit 72 000,
// CV = 1 440 000; the value and its text follow from CV against CN and the group.
TEST_F(VynosTest, CombinationOfIncomeAndCostValueByGroup)
{
    // R is the distance between CV and CN, whichever is larger. With CN 1 000 000 it is 440 000,
    // and group 2 takes off 5 %: 1 440 000 - 22 000 = 1 418 000. With CN 2 000 000 it is 560 000,
    // and group 0 adds half: 1 440 000 + 280 000 = 1 720 000. "Oceneni" 2 uses smaller shares when
    // CN is above CV.
    struct Case {
        double CN;
        uint8_t group, oceneni;
        double value, R;
        const char *kombinace;
    } cases[] = {
        {1000000, 0, 0, 1440000, 440000, "CV"},
        {1000000, 2, 0, 1418000, 440000, "CV - 0.05 R"},
        {1000000, 4, 0, 1396000, 440000, "CV - 0.10 R"},
        {1000000, 5, 0, 1374000, 440000, "CV - 0.15 R"},
        {2000000, 0, 0, 1720000, 560000, "CV + 0.50 R"},
        {2000000, 1, 0, 1608000, 560000, "CV + 0.30 R"},
        {2000000, 3, 0, 1496000, 560000, "CV + 0.10 R"},
        {2000000, 5, 0, 1440000, 560000, "CV"},
        {2000000, 0, 2, 1608000, 560000, "CV + 0.30 R"},
        {2000000, 2, 2, 1524000, 560000, "CV + 0.15 R"},
        {2000000, 4, 2, 1468000, 560000, "CV + 0.05 R"},
        {2000000, 5, 2, 1440000, 560000, "CV"},
        // CV equal to CN: R = 0 and the value is CV whatever the group.
        {1440000, 0, 0, 1440000, 0, "CV + 0.50 R"},
        {1440000, 4, 2, 1440000, 0, "CV + 0.05 R"},
    };
    for (const Case &c : cases) {
        auto m = Income(13, {120000});
        m->Data.SetByte("Druh kap", 8);
        m->Data.SetDouble("Nakl cena", c.CN);
        m->Data.SetByte("Skupina", c.group);
        m->Data.SetByte("Oceneni", c.oceneni);
        const std::string what =
            std::to_string(c.CN) + " / " + std::to_string(c.group) + " / " + std::to_string(c.oceneni);
        // The value comes back in three places that have to agree: the return value, "Hodnota" in
        // the result and "Cena" in the method's own data.
        EXPECT_DOUBLE_EQ(Compute(*m), c.value) << what;
        EXPECT_DOUBLE_EQ(result->GetDouble("CV"), 1440000) << what;
        EXPECT_DOUBLE_EQ(result->GetDouble("R"), c.R) << what;
        EXPECT_EQ(Text("Kombinace"), c.kombinace) << what;
        EXPECT_DOUBLE_EQ(result->GetDouble("Hodnota"), c.value) << what;
        EXPECT_DOUBLE_EQ(result->GetDouble("Odpisy"), 48000) << what;
        EXPECT_DOUBLE_EQ(result->GetDouble("Zisk"), 72000) << what;
        EXPECT_EQ(result->GetBool("Is areal pozemek"), c.oceneni == 2) << what;
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("Cena"), c.value) << what;
    }
    auto m = Income(13, {120000});
    m->Data.SetByte("Druh kap", 8);
    m->Data.SetByte("Skupina", 3);
    Compute(*m);
    // The letter follows the group number counted from 0, so group 3 is D and group 5 is F.
    EXPECT_EQ(Text("Skupina znak"), "D)");
    EXPECT_EQ(Text("Skupina str"), "D) Bez zásadních změn - stabilizovaná oblast, nemovitost nemá rozvojové možnosti");
    EXPECT_EQ(Text("Druh kap"), "Bytové domy");
    EXPECT_EQ(result->GetByte("Paragraf vynos"), 23);
    EXPECT_EQ(result->GetByte("Priloha kap"), 16);
    EXPECT_EQ(Text("Priloha skupiny"), "17");
}

TEST_F(VynosTest, RateByEditionPurposeAndCorrection)
{
    // Part of a building ("Oceneni" 1) adds half a point to the rate: 5 becomes 5.5 in edition 13
    // and 4 becomes 4.5 in edition 12. Correction 2 takes half a point off and correction 1 adds
    // it. "Kapit orig" holds the rate before the correction only where a correction applies;
    // otherwise it reads 10 whatever the rate, as in the first row with 5 %.
    struct Case {
        uint8_t D, kind, oceneni, korekce;
        double K, orig, uprava;
    } cases[] = {
        {13, 8, 0, 0, 5, 10, 0},
        {12, 8, 0, 0, 4, 10, 0},
        {13, 8, 1, 0, 5.5, 10, 0},
        {12, 8, 1, 0, 4.5, 10, 0},
        {13, 8, 0, 2, 4.5, 5, -0.5},
        {13, 0, 0, 1, 10.5, 10, 0.5},
        // The correction belongs to edition 13 on.
        {12, 0, 0, 2, 10, 10, 0},
        {8, 10, 0, 0, 12, 10, 0},
        // The older list: a purpose above 4 counts as 0 (11 %).
        {6, 7, 0, 0, 11, 10, 0},
        {7, 3, 0, 0, 5, 10, 0},
    };
    for (const Case &c : cases) {
        auto m = Income(c.D, {120000});
        m->Data.SetByte("Druh kap", c.kind);
        m->Data.SetByte("Oceneni", c.oceneni);
        m->Data.SetByte("Korekce multistavba", c.korekce);
        Compute(*m);
        const std::string what = std::to_string(c.D) + " / " + std::to_string(c.kind);
        EXPECT_DOUBLE_EQ(result->GetDouble("Kapitalizace"), c.K) << what;
        EXPECT_DOUBLE_EQ(result->GetDouble("Kapit orig"), c.orig) << what;
        EXPECT_DOUBLE_EQ(result->GetDouble("Kapit uprava"), c.uprava) << what;
    }
}

// A purpose of the long list left from a later edition becomes the short list's purpose of the
// same use when the method is computed, and is kept so: the rate and the stored choice agree
// whether or not the page was shown.
TEST_F(VynosTest, LongListPurposeTakesTheShortListsOfTheSameUse)
{
    // In the row for edition 6 with purpose 3 the number already belongs to the short list, so it
    // stays. Edition 8 uses the long list and keeps 8.
    const struct {
        uint8_t D, kind, stored;
        double K;
    } cases[] = {
        {7, 8, 3, 5},  // "Bytové domy" stays "Bytové domy"
        {6, 9, 2, 8},  // "Ostatní nemovitosti" stays "Ostatní nemovitosti"
        {7, 5, 2, 8}, {6, 6, 0, 11}, {7, 10, 4, 13},
        {6, 3, 3, 5}, {8, 8, 8, 4},  // the long list's own editions keep it
    };
    for (const auto &c : cases) {
        auto m = Income(c.D, {120000});
        m->Data.SetByte("Druh kap", c.kind);
        Compute(*m);
        const std::string what = std::to_string(c.D) + " / " + std::to_string(c.kind);
        // This reads the method's own data, not the result: computing changes the stored input, so
        // the old long-list number is gone afterwards.
        EXPECT_EQ(m->Data.GetByte("Druh kap"), c.stored) << what;
        EXPECT_DOUBLE_EQ(result->GetDouble("Kapitalizace"), c.K) << what;
    }
}

TEST_F(VynosTest, OlderEditionsCostsMinimumProfitAndShare)
{
    // In the second row the costs are 2 000 + 9 000 = 11 000 against rents of 10 000, so the
    // minimum of 3 000 applies and 3 000 / 11 % gives 27 273. With no rents everything is 0 and
    // "Is min" stays false, as no minimum was used.
    struct Case {
        const char *what;
        uint8_t D;
        double rent, landRent;
        double N, zisk, value;
        bool isMin;
    } cases[] = {
        // 20 % of the rents and the land rent; 7 900 000 / 11 = 718 181.82.
        {"edition 6", 6, 100000, 1000, 21000, 79000, 718182, false},
        // Costs above the rents: the profit is 30 % of the rents.
        {"costs above the rents", 6, 10000, 9000, 11000, 3000, 27273, true},
        {"no rents", 6, 0, 0, 0, 0, 0, false},
    };
    for (const Case &c : cases) {
        auto m = Income(c.D);
        // A rent of 0 adds no row, so the last case runs with an empty list and not with a row of
        // 0.
        if (c.rent > 0)
            AddRent(*m, "Vynosy", c.rent);
        m->Data.SetDouble("Najemne z pozemku", c.landRent);
        EXPECT_DOUBLE_EQ(Compute(*m), c.value) << c.what;
        EXPECT_DOUBLE_EQ(result->GetDouble("Naklady"), c.N) << c.what;
        EXPECT_DOUBLE_EQ(result->GetDouble("Zisk"), c.zisk) << c.what;
        EXPECT_EQ(result->GetBool("Is min"), c.isMin) << c.what;
        // In edition 6 the value comes from the income alone, so there is no combination text to
        // print.
        EXPECT_EQ(Text("Kombinace"), "") << c.what;
        EXPECT_EQ(result->GetByte("Paragraf vynos"), 22) << c.what;
        EXPECT_EQ(Text("Priloha skupiny"), "15a") << c.what;
    }

    // Edition 10: depreciation over 30 years, 0.5 % repairs of the price without wear.
    auto m = Income(10, {120000});
    m->Data.SetDouble("Nakl cena", 1000000);
    m->Data.SetDouble("Nakl cena bez opot", 1200000);
    m->Data.SetDouble("Sprava", 1000);
    m->Data.SetDouble("Dane", 500);
    m->Data.SetDouble("Pojistne", 500);
    // The costs are 21 019.26 + 6 000 + 1 000 + 500 + 500 = 29 019.26, which leaves 90 980.74 of
    // the rents; at 10 % that is 909 807 after rounding to whole crowns.
    EXPECT_DOUBLE_EQ(Compute(*m), 909807);
    // This is not a thirtieth of the price: 1 000 000 * 0.03 / (1.03^30 - 1) gives 21 019.26, a
    // yearly payment that grows to the full price with interest of 3 %.
    EXPECT_DOUBLE_EQ(result->GetDouble("Odpisy"), 21019.26);
    EXPECT_DOUBLE_EQ(result->GetDouble("Udrzba"), 6000);
    EXPECT_DOUBLE_EQ(result->GetDouble("Naklady"), 29019.26);
    EXPECT_DOUBLE_EQ(result->GetDouble("HZisk"), 90980.74);

    // A life of 0 years: no depreciation instead of a division by 0, and the check says so.
    m->Data.SetWord("Zivotnost", 0);
    // The life is the only input changed since the last computation, so the missing depreciation
    // comes from it alone.
    const double value = Compute(*m);
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_DOUBLE_EQ(result->GetDouble("Odpisy"), 0);
    TQXConsistList list;
    CheckVynosAdmin(m.get(), list);
    // The count is asserted first because the item is read by index right after.
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(QXToUtf8(list.GetItem(0).Text), "zbývající životnost stavby musí být větší než 0 let");
    EXPECT_EQ(QXToUtf8(list.GetItem(0).Where), "Zivotnost");
}

TEST_F(VynosTest, LandDeductionUsualRentsAndOwnershipShare)
{
    auto m = Income(13, {120000});
    m->Data.SetByte("Druh kap", 8);
    // The deduction needs the same owner for land and building; with "Is auto poz" off, the land
    // price is the one entered here and not the sum of a list.
    m->Data.SetBool("Poz same owner", true);
    m->Data.SetBool("Is auto poz", false);
    m->Data.SetDouble("Celk vymera", 1000);
    m->Data.SetDouble("Cena poz", 500000);
    m->Data.SetDouble("Real vymera", 200);
    Compute(*m);
    // The built-up 200 of 1 000 m2 carry a fifth of the land price, 100 000, and 5 % of that is
    // deducted as a cost of 5 000. With 40 % of the rents, 48 000, the costs come to 53 000.
    EXPECT_DOUBLE_EQ(result->GetDouble("Real cena"), 100000);
    EXPECT_DOUBLE_EQ(result->GetDouble("Minus poz"), 5000);
    EXPECT_TRUE(result->GetBool("Is minus poz"));
    EXPECT_DOUBLE_EQ(result->GetDouble("Naklady"), 53000);

    // An area of at most 0.05 m2 deducts nothing (and divides by nothing).
    m->Data.SetDouble("Celk vymera", 0.05);
    Compute(*m);
    EXPECT_FALSE(result->GetBool("Is minus poz"));
    // Only the 40 % of the rents remain, so the land adds nothing to the costs.
    EXPECT_DOUBLE_EQ(result->GetDouble("Naklady"), 48000);

    // Part of a building: the usual rents of the spaces not let count too, rounded per row.
    auto part = Income(13, {60000.004});
    part->Data.SetByte("Oceneni", 1);
    AddRent(*part, "Vynosy obvykle", 59999.996);
    Compute(*part);
    // Each rent is rounded before it is summed: 60 000.004 and 59 999.996 both become 60 000. The
    // exact sum would be 120 000 as well, so the two partial sums are what show the rounding.
    EXPECT_DOUBLE_EQ(result->GetDouble("Vynos1"), 60000);
    EXPECT_DOUBLE_EQ(result->GetDouble("Vynos2"), 60000);
    EXPECT_DOUBLE_EQ(result->GetDouble("Vynos c"), 120000);
    EXPECT_TRUE(result->GetBool("Is vynosy obvykle"));

    // Half share: the value after the share is the result, "Hodnota" the one before.
    auto shared = Income(13, {120000});
    shared->Data.SetByte("Druh kap", 8);
    shared->Data.SetDouble("Nakl cena", 1000000);
    shared->Data.SetByte("Skupina", 0);
    shared->Data.SetBool("VPodil.Is vpodil", true);
    shared->Data.SetDword("VPodil.Podil 1", 1);
    shared->Data.SetDword("VPodil.Podil 2", 2);
    // CV 1 440 000 is above CN and group 0 takes nothing off, so the value before the share is CV,
    // and the share 1/2 halves it.
    EXPECT_DOUBLE_EQ(Compute(*shared), 720000);
    EXPECT_DOUBLE_EQ(result->GetDouble("Hodnota"), 1440000);
    EXPECT_DOUBLE_EQ(result->GetDouble("Vynosova hodnota"), 720000);
    EXPECT_TRUE(result->GetBool("USED VPODIL"));
    EXPECT_EQ(values.Requested, QV_CC);
    // The quick values carry both sides of the share: CC and "NakladovaCena" after it, the two
    // "BezUprav" values before it.
    EXPECT_DOUBLE_EQ(values.CC, 720000);
    EXPECT_DOUBLE_EQ(values.NakladovaCena, 720000);
    EXPECT_DOUBLE_EQ(values.CenaBezUprav, 1440000);
    EXPECT_DOUBLE_EQ(values.NakladovaBezUprav, 1440000);
}

// The buildings and land of a complex valued at cost inside the method: demolitions stand in
// for them (their cost price is the material left less the removal).
TEST_F(VynosTest, ComplexValuedAtCostSkipsItemsThatFailTheirCheck)
{
    // The descriptor is static, so its variant is added once even if the test is repeated in the
    // same process.
    static TQXMethodDesc *const descriptor = [] {
        TQXMethodDesc *d = rulestest::EditionDescriptor("VYNOS_DEMOLICE", "Demolice", 13);
        d->AddVariant(GetDemoliceVariant(), "", "");
        return d;
    }();
    // This vector owns the objects, and the rows only point to them. It stands before the method
    // so that it is destroyed after it, and the objects outlive the rows that refer to them.
    std::vector<std::unique_ptr<TQXObject>> objects;
    auto item = [&objects](TQXMethod &m, const char *list, double material) {
        objects.push_back(std::make_unique<TQXObject>());
        TQXObject *object = objects.back().get();
        object->SetSingleMethod(descriptor, GetDemoliceVariant());
        // With a removal cost of 0 the price of an object is the material value itself. A negative
        // value makes the object fail its check.
        object->GetMethod(0)->Data.SetDouble("Zbyt cena materialu", material);
        object->GetMethod(0)->Data.SetDouble("Naklady na odstraneni", 0);
        auto *row = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_MULTI_ITEM"));
        row->GetBasic("Object") = object;
        m.Data.GetList(list)->Insert(row);
        return row;
    };
    auto m = Income(13, {120000});
    m->Data.SetByte("Druh kap", 8);
    // This switch makes the computation value the listed objects and write the sums over "Nakl
    // cena"; the other tests leave it off and enter the cost by hand.
    m->Data.SetBool("Is auto stavba", true);
    m->Data.SetByte("Oceneni", 2);
    m->Data.SetByte("Skupina", 5);
    TQXDataObject *good = item(*m, "Seznam", 2000000);
    TQXDataObject *bad = item(*m, "Seznam", -1);
    TQXDataObject *land = item(*m, "Seznam pozemky", 100000);
    Compute(*m);
    // Status -1 marks an item that passed its check and was valued; 0 marks the failed one, whose
    // -1 must not reach the sum below.
    EXPECT_EQ(good->GetInt8("Status"), -1);
    EXPECT_DOUBLE_EQ(good->GetDouble("Cena"), 2000000);
    EXPECT_EQ(bad->GetInt8("Status"), 0);
    EXPECT_EQ(land->GetInt8("Status"), -1);
    // Buildings and land are summed apart: 2 000 000 from the one good building, 100 000 from the
    // land.
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Nakl cena"), 2000000);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Nakl cena bez opot"), 2000000);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Nakl cena poz"), 100000);
    // A complex adds its land to CN: CV 1 440 000 below CN 2 100 000, group F: CV.
    EXPECT_DOUBLE_EQ(result->GetDouble("CN"), 2100000);
    EXPECT_TRUE(result->GetBool("Is areal pozemek"));
    EXPECT_EQ(Text("Kombinace"), "CV");

    TQXConsistList list;
    CheckVynosAdmin(m.get(), list);
    ASSERT_EQ(list.Count(), 1u);
    // The failed item gives a warning, not an error. Its own message is kept and prefixed with the
    // list it stands in, so the user can tell where the object is.
    EXPECT_EQ(list.GetItem(0).Kind, ciWarning);
    EXPECT_EQ(QXToUtf8(list.GetItem(0).Text),
              "Nákladové ocenění - stavby - Cena materiálu po demolici nesmí být záporná.");
    EXPECT_EQ(QXToUtf8(list.GetItem(0).Where), "Zbyt cena materialu");
}

TEST_F(VynosTest, ChecksOfTheIncomeMethod)
{
    // The messages must come in the listed order, as they are compared by index. The setters are
    // lambdas without captures, which convert to the plain function pointer in the struct.
    struct Case {
        const char *what;
        uint8_t D;
        void (*set)(TQXMethod &m);
        std::vector<std::pair<std::string, std::string>> messages;
    } cases[] = {
        {"complete", 13, [](TQXMethod &m) { AddRent(m, "Vynosy", 1000); }, {}},
        {"nothing entered",
         13,
         [](TQXMethod &m) {
             // 255 counts as nothing chosen in both fields. The first case sets neither and
             // passes, so a new method already starts with valid choices.
             m.Data.SetByte("Oceneni", 255);
             m.Data.SetByte("Druh kap", 255);
         },
         {{"není zadán typ(paragraf) ocenění", "Oceneni"},
          {"není vyplněn žádný výnos", "Vynosy"},
          {"není zadán účel užití stavby", "Druh kap"}}},
        {"empty rent rows",
         13,
         [](TQXMethod &m) {
             // A row holding 0 and a row whose value was never written are treated alike, and each
             // gives its own message.
             AddRent(m, "Vynosy", 0);
             m.Data.GetList("Vynosy")->Insert(
                 TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_VYNOS_ITEM")));
         },
         {{"není vyplněn výnos", "Vynosy"}, {"není vyplněn výnos", "Vynosy"}}},
        {"usual rents of a part",
         13,
         [](TQXMethod &m) {
             AddRent(m, "Vynosy", 1000);
             m.Data.SetByte("Oceneni", 1);
             AddRent(m, "Vynosy obvykle", 0);
         },
         {{"není vyplněn výnos", "Vynosy obvykle"}}},
        {"usual rents are not checked for a building",
         13,
         [](TQXMethod &m) {
             // "Oceneni" stays at its default here, so the empty usual rent is ignored; the case
             // before sets 1 and gets the message.
             AddRent(m, "Vynosy", 1000);
             AddRent(m, "Vynosy obvykle", 0);
         },
         {}},
        {"purpose without a rate",
         13,
         [](TQXMethod &m) {
             AddRent(m, "Vynosy", 1000);
             m.Data.SetByte("Druh kap", 11);
         },
         {{"účel užití stavby nemá v tabulce míru kapitalizace", "Druh kap"}}},
    };
    for (const Case &c : cases) {
        auto m = Income(c.D);
        c.set(*m);
        TQXConsistList list;
        // The return value is 0 even when errors are found, so a caller has to look at the list.
        EXPECT_EQ(CheckVynosAdmin(m.get(), list), 0);
        ASSERT_EQ(list.Count(), c.messages.size()) << c.what;
        for (unsigned i = 0; i < list.Count(); ++i) {
            EXPECT_EQ(list.GetItem(i).Kind, ciError) << c.what;
            EXPECT_EQ(QXToUtf8(list.GetItem(i).Text), c.messages[i].first) << c.what;
            EXPECT_EQ(QXToUtf8(list.GetItem(i).Where), c.messages[i].second) << c.what;
        }
        // A purpose without a rate values nothing instead of dividing by 0.
        EXPECT_TRUE(std::isfinite(Compute(*m))) << c.what;
    }
}

// The add-on record of a cost-valued object under edition D.
std::unique_ptr<TQXDataClassObject> AddOnData(double rent, uint8_t kind)
{
    // The item table and the class are static because the returned record is built on the class
    // and outlives this call. They are set up on the first call, which looks up a registered data
    // class, so the rules must be registered before.
    static DataItem items[] = {
        {"Vynos", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_VYNOSOVA_ADMIN"), 0, 0, true, nullptr},
        {},
    };
    // The hook creates the nested record for every new owner; without it the "Vynos." paths below
    // would have no record to write to.
    static TQXDataClass cls("DC_TEST_VYNOS_OWNER", 0, items, 0, [](TQXDataObject *o) { o->CreateDataObject("Vynos"); });
    auto data = std::make_unique<TQXDataClassObject>(&cls);
    data->SetBool("Vynos.Is vynos", true);
    // Tax and insurance, 10 000 together, are always deducted in full, while depreciation and
    // upkeep, 30 000 together, are the part that the percentage cap can cut.
    data->SetDouble("Vynos.Rocni najemne", rent);
    data->SetDouble("Vynos.Dan z nemovitosti", 5000);
    data->SetDouble("Vynos.Pojistne nemovitosti", 5000);
    data->SetDouble("Vynos.Odpisy", 20000);
    data->SetDouble("Vynos.Udrzba", 10000);
    data->SetByte("Vynos.Druh kap", kind);
    return data;
}

TEST_F(VynosTest, IncomeAddOnByEdition)
{
    // The new price is the mean of the cost price and the capitalised net rent. In edition 1 the
    // cap is 4 % of 800 000 = 32 000, so the 30 000 stay and 60 000 / 10 % = 600 000 gives the
    // mean 800 000. In edition 3 the cap of 24 000 applies, 66 000 / 14 % gives 471 429, and the
    // mean 735 714.5 rounds up to 735 715.
    struct Case {
        const char *what;
        uint8_t D;
        double rent, rate;
        uint8_t kind;
        double price, income;
        bool used;
    } cases[] = {
        // Rate 10 %, costs 30 000 below the cap of 4 % of the price: U = 60 000, L = 600 000.
        {"edition 1", 1, 100000, 10, 0, 800000, 600000, true},
        // Rate 14 % (A3, purpose 2), costs capped at 3 % of 800 000: U = 66 000.
        {"edition 3", 3, 100000, 0, 2, 735715, 471429, true},
        // Rate 12 % (A4), costs capped at 3.5 % of 800 000: U = 62 000.
        {"edition 4", 4, 100000, 0, 0, 758334, 516667, true},
        {"edition 5", 5, 100000, 0, 0, 1000000, 1000000, false},
        {"bank sub-methodology", 0x83, 100000, 0, 0, 1000000, 1000000, false},
        // No net rent: half of the price.
        {"net rent below 0", 3, 1000, 0, 0, 500000, 0, true},
        // No rate entered: nothing is capitalised (the check reports it).
        {"rate 0", 1, 100000, 0, 0, 500000, 0, true},
    };
    for (const Case &c : cases) {
        auto data = AddOnData(c.rent, c.kind);
        data->SetDouble("Vynos.Kapitalizace", c.rate);
        // Both outputs start with a value that no case expects, so the call must write them even
        // when the add-on does not apply.
        bool used = !c.used;
        double income = -1;
        EXPECT_DOUBLE_EQ(ApplyVynos(data.get(), c.D, 1000000, 800000, used, income), c.price) << c.what;
        EXPECT_EQ(used, c.used) << c.what;
        EXPECT_DOUBLE_EQ(income, c.income) << c.what;
    }
    auto off = AddOnData(100000, 0);
    off->SetBool("Vynos.Is vynos", false);
    bool used = true;
    double income = 0;
    // Switched off, the price comes back unchanged even in edition 3, which would otherwise use
    // the income.
    EXPECT_DOUBLE_EQ(ApplyVynos(off.get(), 3, 1000000, 800000, used, income), 1000000);
    EXPECT_FALSE(used);
}

TEST_F(VynosTest, IncomeAddOnReportOutput)
{
    auto data = AddOnData(100000, 2);
    bool used = false;
    double income = 0;
    // This call has to come before the output is made: MakeVynosOutput gets no price, so the 1 000
    // 000 it reports can only come from what is stored in the record here.
    ApplyVynos(data.get(), 3, 1000000, 800000, used, income);
    std::unique_ptr<TQXDataObject> out(MakeVynosOutput(data.get(), 3));
    EXPECT_EQ(QXToUtf8(out->GetString("Paragraf")), "21");
    EXPECT_EQ(out->GetByte("Par min"), 22);
    EXPECT_TRUE(out->GetBool("Is druh kap"));
    EXPECT_EQ(QXToUtf8(out->GetString("Druh kap")), "Garáže a domy s nájemními byty");
    EXPECT_DOUBLE_EQ(out->GetDouble("Kapitalizace"), 14);
    EXPECT_DOUBLE_EQ(out->GetDouble("Max proc"), 3);
    EXPECT_TRUE(out->GetBool("Odpisy procentem"));
    // The cap replaces the entered 30 000 with 3 % of 800 000, and the flag before it says that
    // the percentage was used.
    EXPECT_DOUBLE_EQ(out->GetDouble("Odpisy"), 24000);
    EXPECT_DOUBLE_EQ(out->GetDouble("U najemne"), 66000);
    EXPECT_DOUBLE_EQ(out->GetDouble("Cena V"), 471429);
    EXPECT_DOUBLE_EQ(out->GetDouble("Cena N"), 1000000);
    // "Cena C" is the sum of the two prices before it is halved, not the final price of 735 715.
    EXPECT_DOUBLE_EQ(out->GetDouble("Cena C"), 1471429);
    EXPECT_FALSE(out->GetBool("Is nulova cena"));
    EXPECT_TRUE(out->GetBool("Is mod"));

    // Edition 5 reports with table A5 (purpose 2: 7 %) and a cap of 3.5 %.
    std::unique_ptr<TQXDataObject> five(MakeVynosOutput(data.get(), 5));
    EXPECT_EQ(QXToUtf8(five->GetString("Paragraf")), "21");
    EXPECT_DOUBLE_EQ(five->GetDouble("Kapitalizace"), 7);
    EXPECT_DOUBLE_EQ(five->GetDouble("Max proc"), 3.5);
    // The same record is reported under another edition, and the cap is worked out anew from the
    // stored price: 3.5 % of 800 000 = 28 000.
    EXPECT_DOUBLE_EQ(five->GetDouble("Odpisy"), 28000);

    std::unique_ptr<TQXDataObject> one(MakeVynosOutput(data.get(), 1));
    EXPECT_EQ(QXToUtf8(one->GetString("Paragraf")), "20");
    EXPECT_EQ(one->GetByte("Par min"), 21);
    // Edition 1 has no table of purposes, as its rate is entered by hand, so the purpose is left
    // out although the record holds one.
    EXPECT_FALSE(one->GetBool("Is druh kap"));
    EXPECT_DOUBLE_EQ(one->GetDouble("Max proc"), 4);
}

TEST_F(VynosTest, ChecksOfTheIncomeAddOn)
{
    // Editions 1 and 2 need an entered rate. From edition 3 the purpose gives it, so a rate of 0
    // passes there, but a purpose outside the table does not.
    struct Case {
        const char *what;
        uint8_t D;
        double rent, rate;
        uint8_t kind;
        std::vector<std::pair<std::string, std::string>> messages;
    } cases[] = {
        {"complete", 1, 1000, 10, 0, {}},
        {"no rent, no rate",
         2,
         0,
         0,
         0,
         {{"Musí být vyplněna položka roční nájemné.", "Rocni najemne"},
          {"Musí být vyplněna položka kapitalizace.", "Kapitalizace"}}},
        {"rate from the table from edition 3", 3, 1000, 0, 3, {}},
        {"purpose beyond the table", 4, 1000, 0, 5, {{"Musí být vybrán účel užití stavby.", "Druh kap"}}},
    };
    for (const Case &c : cases) {
        auto data = AddOnData(c.rent, c.kind);
        data->SetDouble("Vynos.Kapitalizace", c.rate);
        TQXConsistList list;
        // The check gets the nested record itself, so the field names it reports have no "Vynos."
        // in front. As with the method check, the return value is 0 even when messages were added.
        EXPECT_EQ(CheckVynosAddOn(data->GetDataObject("Vynos"), list, c.D), 0);
        ASSERT_EQ(list.Count(), c.messages.size()) << c.what;
        for (unsigned i = 0; i < list.Count(); ++i) {
            EXPECT_EQ(QXToUtf8(list.GetItem(i).Text), c.messages[i].first) << c.what;
            EXPECT_EQ(QXToUtf8(list.GetItem(i).Where), c.messages[i].second) << c.what;
        }
    }
    // Switched off, nothing is checked.
    auto data = AddOnData(0, 0);
    // The rent of 0 would be reported if the add-on were on, so the empty list shows that the
    // switch is tested first.
    data->SetBool("Vynos.Is vynos", false);
    TQXConsistList list;
    CheckVynosAddOn(data->GetDataObject("Vynos"), list, 1);
    EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
