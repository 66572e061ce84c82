// Land by the decrees: the price rules of each edition, the deductions and surcharges, the
// minimum and maximum prices, agricultural and forest land, the checks, the variant change
// and the document's base prices of a divided document.
#include "Pozemky.h"
#include "../model/ModelDoubles.h"
#include "Bpej.h"
#include "DecreeTableErrors.h"
#include "DecreeTables.h"
#include "HookGuard.h"
#include "Posudek.h"
#include "PozemkyPravidla.h"
#include "QXAppStatus.h"
#include "QXConsistList.h"
#include "QXList.h"
#include "QuickValues.h"
#include "Round.h"
#include "Rules.h"
#include "RulesTestSupport.h"
#include "TestMethodology.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace
{

using rulestest::AddRow;

// Builds the document class for these tests on the first call and returns the same object
// afterwards, so registering it and making documents from it refer to one class. The init callback
// fills a new document with plain defaults, and a test then sets just the fields it is about.
TQXDataClass &PozemkyReviewClass()
{
    // Field table of the document class, closed by the empty entry at its end. A field that a test
    // or the land rules read from the document by name has to be listed here with the type of its
    // accessor.
    static DataItem items[] = {
        {"Objects", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
        {"ObjectsF", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
        {"Druh casti", QX_BYTE, {}, 0, 0, true, nullptr},
        {"Kód obce"_cz, QX_DWORD, {}, 0, 0, true, nullptr},
        {"Korekce KP", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"KU", QX_DWORD, {}, 0, 0, true, nullptr},
        {"Cena SPoz", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Cena ZPoz", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Is satelit", QX_BOOL, {}, 0, 0, true, nullptr},
        {"Prirazka ZP", QX_BYTE, {}, 0, 0, true, nullptr},
        {"Is auto STP", QX_BOOL, {}, 0, 0, true, nullptr},
        {"Počet obyvatel"_cz, QX_DWORD, {}, 0, 0, true, nullptr},
        {},
    };
    // Allocated once and not deleted, so documents and registry entries can point at the class for
    // the whole run.
    static auto *cls = new TQXDataClass("DC_TEST_POZEMKY_REVIEW", 0, items, 0, [](TQXDataObject *o) {
        // 0 stands for an undivided document, whose land takes the base prices of the document
        // itself. The divided-document test switches this to 2 and the prices then come from a
        // part.
        o->SetByte("Druh casti", 0);
        // A municipality without KP row: KP 1.0.
        o->SetDword("Kód obce"_cz, 999999);
        o->SetDouble("Korekce KP", 0);
        // All bits set means no territory. The automatic building-land price then finds no region
        // and falls to the 35 Kč expected further down for edition 13.
        o->SetDword("KU", 0xFFFFFFFFu);
        // Base price per m2 for tests that don't set their own. It differs from the 300 given to
        // the part in the divided-document test, so a price taken from the wrong place shows up in
        // the total.
        o->SetDouble("Cena SPoz", 1000);
        o->SetDouble("Cena ZPoz", 5);
        o->SetBool("Is satelit", false);
        o->SetByte("Prirazka ZP", 0);
        // With the automatic price on, a calculation overwrites "Cena SPoz". It has to be off for
        // the base prices set by the tests to survive Compute.
        o->SetBool("Is auto STP", false);
    });
    return *cls;
}

// Review description together with its method descriptors, keyed by edition. Land looks editions
// up with at(), so an edition that was not registered throws instead of giving an empty method.
struct TLandMethodology {
    TQXMReview *Review = nullptr;
    std::map<int, TQXMethodDesc *> Descriptors;
};

// Editions for which Land can build a method. Editions 0, 1, 15 and 16 appear in the tests too,
// but just in direct calls of the table and price functions, which need no descriptor.
const int PozemkyEditions[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

// Sets up the shared methodology once per process, in the initialiser of a static. The order
// counts: rules and the document class are registered before the variants are fetched and the
// review description is built on them. Since this does not run again, a test that changes the
// class registry must restore it itself.
TLandMethodology &LandMethodology()
{
    static TLandMethodology m = [] {
        doubles::Trevanka();
        RegisterRules();
        TQXDataClass::RegisterDataClass(&PozemkyReviewClass());
        TLandMethodology t;
        std::vector<TQXMVariant *> variants;
        // Eight variants, numbered 0 to 7. Land defaults to the last; the tests of the second
        // group ask for 4 or 6 and the variant change also goes to 0.
        for (uint8_t n = 0; n < 8; ++n)
            variants.push_back(GetPozemkyVariant(n));
        t.Review = rulestest::MakeObjectsReview(201, "POZ", "Pozemky", PozemkyReviewClass(), PozemkyEditions, variants,
                                                t.Descriptors);
        return t;
    }();
    return m;
}

class PozemkyTest : public ::testing::Test
{
  protected:
    // Gives each test freshly loaded decree tables and an empty document. The methodology comes
    // first because MakeDocument needs its review description.
    void SetUp() override
    {
        LandMethodology();
        SetDecreeTables(LoadDecreeTables(std::string(VALMERO_TEST_DATA_DIR) + "/decree"));
        review = rulestest::MakeDocument(LandMethodology().Review);
    }
    // Unsets the tables so that tests outside this fixture do not run on them. The document is a
    // member of the fixture, so it is destroyed after this call, when the tables are already gone.
    void TearDown() override { SetDecreeTables(nullptr); }

    // Adds one object with a single land method to the current document and returns that method.
    // Edition and variant are chosen independently, so the caller must pick a pair that makes
    // sense for the list it fills. Calling it repeatedly adds further objects to the same
    // document, and they share its base prices and flags.
    TQXMethod *Land(int edition, uint8_t variant = 7)
    {
        auto object = std::make_unique<TQXObject>();
        object->Review = review.get();
        object->SetSection(LandMethodology().Review->FindSectionByGroup("SG_OBJEKTY"));
        object->SetSingleMethod(LandMethodology().Descriptors.at(edition), GetPozemkyVariant(variant));
        TQXObject *raw = object.get();
        // The document's list takes over the object here. The returned method is therefore valid
        // only as long as the document held in review, and replacing review invalidates it.
        review->Objects()->Insert(object.release());
        return raw->GetMethod(0);
    }
    // Adds a row to one of the lists built on DC_ST: the three building-land groups, water or
    // other land. Just kind and area are set, so the unit price of the row stays 0 until a test or
    // InitLandRowPrice fills it.
    TQXDataObject *St(TQXMethod *m, const char *list, uint8_t kind, double area)
    {
        TQXDataObject *row = AddRow(m->Data, list, TQXDataClass::FindDataClass("DC_ST"));
        row->SetByte("Typ", kind);
        row->SetDouble("Rozloha", area);
        return row;
    }
    // Runs the calculation with emptied quick values, so what is in values afterwards comes from
    // this call alone, even when a test computes the same method twice.
    double Compute(TQXMethod *m)
    {
        values = {};
        return m->Calc(values);
    }
    TQXDataObject &R(TQXMethod *m) { return m->Result; }
    // Turns a list of applied deductions from the result into pairs of text and signed percentage.
    // The order of the list is kept, so comparing the vectors checks the order of the printed
    // lines as well as their content. Deductions are negative and surcharges positive.
    std::vector<std::pair<std::string, int>> Srazky(TQXMethod *m, const char *list)
    {
        std::vector<std::pair<std::string, int>> out;
        TQXList *l = R(m).GetList(list);
        for (uint16_t i = 0; i < l->GetSize(); ++i) {
            auto *o = dynamic_cast<TQXDataObject *>(l->GetItem(i));
            out.emplace_back(QXToUtf8(o->GetString("Srazky text")), o->GetInt16("Srazky value"));
        }
        return out;
    }
    TQXDataObject *Item(TQXMethod *m, const char *list, uint16_t i)
    {
        return dynamic_cast<TQXDataObject *>(R(m).GetList(list)->GetItem(i));
    }

    std::unique_ptr<TQXReview> review;
    TQuickValues values;
};

// Converts a Windows-1250 text of the rules to UTF-8 for comparison with the literals here. A null
// pointer becomes "(null)", which keeps "no text at all" apart from an empty text; the price rules
// return both.
std::string Cp1250Text(const char *cp1250)
{
    return cp1250 ? QXToUtf8(TQXString(cp1250)) : "(null)";
}

// Calls the price rules directly, without a document or a calculation. In a result, Z is the base
// after caps, Koef and Koef2 are the coefficients, and Min and Max are limits per m2. In the
// second group B = 200 gives 0.75 x 200 = 150, which edition 2 caps at 100 and edition 3 leaves
// alone, while B = 1000 gives 750 and is capped at 500.
TEST_F(PozemkyTest, PriceRulesByEdition)
{
    TLandBase base;
    base.B = 120;
    base.Zem = 4;
    // NAN in koef2 means that the kind has no second coefficient, and 0 in min or max means no
    // such limit. For edition 13 of the third group, B = 1500 gives a minimum of 0.6 x 1500 = 900
    // and a maximum of three times that, 2700. With B = 50 and coefficient 0.3 the same steps give
    // 9, so the minimum rises to 10 while the maximum stays 3 x 9 = 27.
    struct Case {
        const char *what;
        TLandPrice (*rule)(uint8_t, uint8_t, const TLandBase &);
        uint8_t D, kind;
        double B;
        bool near;
        double Z, koef, koef2, min;
        const char *minText;
        double max;
    } cases[] = {
        {"kind 7 of edition 10 caps the base at 75", &LandPriceStav1, 10, 7, 120, true, 75, 0.3, 0.5, 7,
         "7,- Kč / m{/super 2}", 0},
        {"kind 1 of the first group: 0.4 and 0.8", &LandPriceStav1, 13, 1, 500, true, 500, 0.4, 0.8, 10,
         "10,- Kč / m{/super 2}", 0},
        {"edition 8: 5 % of B near the built-up area", &LandPriceStav1, 8, 0, 1000, true, 1000, 1, NAN, 50,
         "cena zjištěná podle § 31 odst. 4", 0},
        {"edition 8: 3 % of B away from it", &LandPriceStav1, 8, 0, 1000, false, 1000, 1, NAN, 30,
         "cena zjištěná podle § 31 odst. 4", 0},
        {"edition 9, kind 4: the fraction floored at 7", &LandPriceStav1, 9, 4, 50, true, 50, 0.3, NAN, 7,
         "7,- Kč / m{/super 2}", 0},
        {"edition 2, kind 3: 5 Kč", &LandPriceStav1, 2, 3, 50, true, 50, 0.4, NAN, 5,
         "cena zjištěná podle § 27 odst. 2", 0},
        {"editions 14-16: no minimum", &LandPriceStav1, 14, 0, 50, true, 50, 1, NAN, 0, nullptr, 0},
        {"second group, edition 2: 0.75 B capped at 100", &LandPriceStav2, 2, 0, 200, true, 100, 1, NAN, 0,
         nullptr, 0},
        {"second group, edition 3: 0.75 B", &LandPriceStav2, 3, 0, 200, true, 150, 1, NAN, 0, nullptr, 0},
        {"second group, edition 3: capped at 500", &LandPriceStav2, 3, 2, 1000, true, 500, 0.4, NAN, 5,
         "cena zjištěná podle § 26 odst. 2", 0},
        {"second group kind 1 before 8: 0.8", &LandPriceStav2, 7, 1, 100, true, 75, 0.8, NAN, 0, nullptr, 0},
        {"second group kind 1 from 8: 0.4 and 0.8", &LandPriceStav2, 8, 1, 100, true, 75, 0.4, 0.8, 5,
         "cena zjištěná podle § 31 odst. 4", 0},
        {"third group 13, kind 0: minimum and maximum", &LandPriceStav3, 13, 0, 1500, true, 1500, 1, NAN, 900,
         "cena zjištěná podle § 28 odst. 1 * 0,6", 2700},
        {"third group 12, kind 0: minimum only", &LandPriceStav3, 12, 0, 1500, true, 1500, 0.6, NAN, 900,
         "cena zjištěná podle § 28 odst. 1 * 0,6", 0},
        {"third group 12, kind 2: 0.3 and 0.6", &LandPriceStav3, 12, 2, 20, true, 20, 0.3, 0.6, 7,
         "7,- Kč / m{/super 2}", 0},
        {"third group 13, kind 2 small: 10 Kč", &LandPriceStav3, 13, 2, 50, true, 50, 0.3, NAN, 10,
         "10,- Kč / m{/super 2}", 27},
        {"third group 5, kind 0: 40 Kč", &LandPriceStav3, 5, 0, 50, true, 50, 0.7, NAN, 40,
         "40,- Kč / m{/super 2}", 0},
        {"third group 9, kind 0: 50 Kč", &LandPriceStav3, 9, 0, 50, true, 50, 0.6, NAN, 50,
         "50,- Kč / m{/super 2}", 0},
        {"water 11, kind 0", &LandPriceVodni, 11, 0, 1000, true, 1000, 0.07, NAN, 0, "", 0},
        {"water 13, kind 0", &LandPriceVodni, 13, 0, 1000, true, 1000, 0.12, NAN, 10, "10,- Kč / m{/super 2}",
         0},
        {"water 6, swamp: capped at 7", &LandPriceVodni, 6, 3, 1000, true, 1000, 0.02, NAN, 7,
         "Cena pozemku vedeného jako močál je nejvýše 7,- Kč/m{\\super 2}", 0},
        {"water 4: fixed price", &LandPriceVodni, 4, 1, 1000, true, 3, 1, NAN, 0, "", 0},
        {"other land 3: fixed price", &LandPriceJine, 3, 0, 1000, true, 0.5, 1, NAN, 0, nullptr, 0},
        {"other land 11, kind 3", &LandPriceJine, 11, 3, 1000, true, 1000, 0.05, NAN, 7, "7,- Kč / m{/super 2}",
         0},
        {"other land 13, kind 2", &LandPriceJine, 13, 2, 1000, true, 1000, 0.06, NAN, 10,
         "10,- Kč / m{/super 2}", 0},
        {"other land 15: none", &LandPriceJine, 15, 1, 1000, true, 0, 1, NAN, 0, nullptr, 0},
    };
    for (const Case &c : cases) {
        // The base is shared by the cases, so both B and Near are set again for each one. Zem
        // keeps its value of 4 throughout.
        base.B = c.B;
        base.Near = c.near;
        const TLandPrice p = c.rule(c.D, c.kind, base);
        EXPECT_DOUBLE_EQ(p.Z, c.Z) << c.what;
        EXPECT_DOUBLE_EQ(p.Koef, c.koef) << c.what;
        // NaN is unequal to itself, so an absent second coefficient needs its own check instead of
        // a comparison.
        if (std::isnan(c.koef2))
            EXPECT_TRUE(std::isnan(p.Koef2)) << c.what;
        else
            EXPECT_DOUBLE_EQ(p.Koef2, c.koef2) << c.what;
        EXPECT_DOUBLE_EQ(p.Min, c.min) << c.what;
        EXPECT_EQ(Cp1250Text(p.MinText), c.minText ? c.minText : "(null)") << c.what;
        EXPECT_DOUBLE_EQ(p.Max, c.max) << c.what;
    }
}

// B is 1000 and Zem 4.5, so a base taken from the building-land price instead of the agricultural
// one would be obvious in Z. The surcharge is handed on separately in Adjust and is not yet
// multiplied into Z.
TEST_F(PozemkyTest, OtherLandFromEdition8TakesTheAgriculturalBaseAndSurcharge)
{
    TLandBase base;
    base.B = 1000;
    base.Zem = 4.5;
    base.PrirazkaZP = 4; // "Obce nad 250 tisíc obyv. - vlastní území": 320 %
    // These editions lie on both sides of two changes: the coefficient drops from 0.3 to 0.25
    // after edition 10, and the minimum rises from 0.7 to 1 in edition 13.
    for (uint8_t D : {8, 10, 12, 13}) {
        const TLandPrice p = LandPriceJine(D, 0, base);
        EXPECT_DOUBLE_EQ(p.Z, 4.5) << int(D);
        EXPECT_EQ(p.Adjust, 320) << int(D);
        EXPECT_DOUBLE_EQ(p.Koef, D <= 10 ? 0.3 : 0.25) << int(D);
        EXPECT_DOUBLE_EQ(p.Min, D == 13 ? 1 : 0.7) << int(D);
    }
}

// A satellite lowers the building-land base to 65 %: 400 becomes 260, and 100 m2 of kind 0 with
// coefficient 1 then cost 26000. The reduction sits in GetStavPozemekBasePrice, so changing it
// there changes what the calculation starts from.
TEST_F(PozemkyTest, BasePricesOfTheDocumentAndSatellite)
{
    TQXMethod *m = Land(13);
    review->Data.SetDouble("Cena SPoz", 400);
    EXPECT_DOUBLE_EQ(GetStavPozemekBasePrice(m), 400);
    review->Data.SetBool("Is satelit", true);
    EXPECT_DOUBLE_EQ(GetStavPozemekBasePrice(m), 260);
    EXPECT_TRUE(IsPartSatelit(m));
    // The satellite lowers the base before any coefficient.
    St(m, "Stav1", 0, 100);
    EXPECT_DOUBLE_EQ(Compute(m), 26000);
    // A base price without value is read as 0, so NaN does not spread into the prices computed
    // from it.
    review->Data.SetDouble("Cena SPoz", NAN);
    EXPECT_DOUBLE_EQ(GetStavPozemekBasePrice(m), 0);
}

// Covers the lookups behind the input form: short kind texts, selection lists, deduction rows and
// purchase prices. The short-text functions answer with a null pointer for a kind or table that
// the edition does not have, and the selection list is then empty.
TEST_F(PozemkyTest, KindTextsAndTablesByEdition)
{
    EXPECT_EQ(Cp1250Text(GetStav1TypText(10, 7)), "§ 31 odst. 1 (dle §28 o. 5)");
    EXPECT_EQ(Cp1250Text(GetStav1TypText(13, 9)), "§ 28 odst. 7 b)");
    EXPECT_EQ(Cp1250Text(GetStav1TypText(0, 9)), "§ 28 odst. 7 b)"); // index 0 reads the last band
    EXPECT_EQ(GetStav1TypText(8, 9), nullptr);
    EXPECT_EQ(GetStav2TypText(12, 0), nullptr); // no table from edition 11

    // The selection lists with the long texts, in the order shown, groups opened and closed.
    auto ids = [](const TSelItems &items) {
        std::vector<int32_t> v;
        // The list has no count of its own; it runs up to the entry whose id is SEL_TABLE_END.
        // Without that entry the loop would read past the end.
        for (const SelItem *i = items.Data(); i->id != SEL_TABLE_END; ++i)
            v.push_back(i->id);
        return v;
    };
    const TSelItems stav1 = GetLandKindSelItems(10, "Stav1");
    // The order shown differs from the order of the kind numbers: kind 6 follows 2, and kind 7
    // comes before 5. Position 6 therefore holds kind 7, whose text the next check reads. Code
    // that needs a kind must use the id, not the position.
    EXPECT_EQ(ids(stav1), (std::vector<int32_t>{0, 1, 2, 6, 3, 4, 7, 5}));
    EXPECT_EQ(Cp1250Text(stav1.Data()[6].text), "Stavební pozemek dle § 31 odstavec 1(dle § 28 odst. 5)");
    const TSelItems water = GetLandKindSelItems(6, "Vodni");
    // Groups are marked by entries with special ids in the same list. The opening entry carries
    // the heading as its text and the closing one has no text, as the checks on positions 0 and 3
    // show.
    const int32_t open = static_cast<int32_t>(SKP_GROUP_BEGIN), close = static_cast<int32_t>(SKP_GROUP_END);
    EXPECT_EQ(ids(water), (std::vector<int32_t>{open, 0, 1, close, 2, 3}));
    EXPECT_EQ(Cp1250Text(water.Data()[0].text), "Pozemky rybníků a malých vodnich nádrží dle § 27 odst. 6");
    EXPECT_EQ(water.Data()[3].text, nullptr);
    EXPECT_EQ(Cp1250Text(water.Data()[5].text),
              "       Pozemky velkých vodních nádrží a ostatních vodních ploch dle § 27 odst. 7 (močály)");
    EXPECT_EQ(ids(GetLandKindSelItems(0, "Jine")), (std::vector<int32_t>{0, open, 1, 3, close}));
    EXPECT_TRUE(ids(GetLandKindSelItems(12, "Stav2")).empty()); // no table from edition 11
    EXPECT_EQ(Cp1250Text(GetStav3TypText(13, 3)), "Cenová mapa");
    EXPECT_EQ(Cp1250Text(GetJineTypText(11, 3)), "§ 31 odst. 4 (nezast. úz.)");
    EXPECT_EQ(Cp1250Text(GetVodniTypText(6, 3)), "§ 27 odst. 7 (močály)");

    // Expected row indexes in the order the form shows them. The index of a row is also the slot
    // of its input in the stored array, so rows added by later editions get new numbers and are
    // placed where they belong on screen, such as 21 at the front from edition 9. Renumbering a
    // row would attach an input to a different deduction.
    struct Case {
        uint8_t D;
        const char *table;
        std::vector<int> order;
    } cases[] = {
        {2, "Stav1", {19, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17}},
        {6, "Stav1", {19, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 20, 15, 16, 17}},
        {9, "Stav1", {21, 19, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 20, 22, 17, 16, 15}},
        {10, "Stav1", {21, 19, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 20, 22, 17, 23, 24, 25, 26, 27, 28,
                       16, 15, 29}},
        {12, "Stav1", {21, 19, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 20, 30, 31, 22, 17, 16, 15}},
        {16, "Stav1", {21, 19, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 20, 30, 15, 22, 17, 16}},
        {5, "Stav2", {0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 4, 5}},
        {8, "Stav2", {0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 6, 14, 4, 5, 7}},
    };
    for (const Case &c : cases) {
        std::vector<int> order;
        // Collects the indexes in the returned order; comparing whole vectors catches an added,
        // dropped or moved row alike.
        for (const TLandDeductionRow *r : GetLandDeductionRows(c.D, c.table))
            order.push_back(r->Index);
        EXPECT_EQ(order, c.order) << c.table << " " << int(c.D);
    }
    // Row 17 belongs to group 1, so the deductions test finds its value in "First srazky" and not
    // in "Srazky". Its maximum of 250 leaves room for the surcharge of 50 entered there.
    const TLandDeductionRow *r = FindLandDeductionRow(13, "Stav1", 17);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(QXToUtf8(r->Text), "1.2. Pozemek ve výhodné části obce:");
    EXPECT_EQ(r->Max, 250);
    EXPECT_EQ(r->Group, 1);
    // The same row changes its kind of deduction between editions 4 and 5, so kind and maximum
    // have to be looked up for the edition at hand and not kept per index.
    EXPECT_EQ(FindLandDeductionRow(4, "Stav1", 19)->Kind, 2);
    EXPECT_EQ(FindLandDeductionRow(5, "Stav1", 19)->Kind, 3);
    EXPECT_EQ(FindLandDeductionRow(9, "Stav1", 14)->Max, 25);
    EXPECT_EQ(FindLandDeductionRow(1, "Stav2", 4)->Max, 25);
    EXPECT_EQ(QXToUtf8(FindLandDeductionRow(10, "Stav2", 4)->Text), "8. Rekreační nebo zahrádkářské chaty v osadách:");
    // The highest forest slot grows from 8 to 10, 12 and 15 over the editions. The forest test
    // below uses slot 12, which therefore exists in edition 13 but not in edition 7.
    EXPECT_EQ(GetLandDeductionRows(4, "Les").back()->Index, 8);
    EXPECT_EQ(GetLandDeductionRows(7, "Les").back()->Index, 10);
    EXPECT_EQ(GetLandDeductionRows(12, "Les").back()->Index, 12);
    EXPECT_EQ(GetLandDeductionRows(13, "Les").back()->Index, 15);
    // The second argument picks the purchase price, and a choice beyond the sixth gives 0 instead
    // of an error. The 80 for choice 1 is the price that the state purchase test expects per m2.
    EXPECT_DOUBLE_EQ(GetVykupniCena(13, 1), 80);
    EXPECT_DOUBLE_EQ(GetVykupniCena(13, 6), 25);
    EXPECT_DOUBLE_EQ(GetVykupniCena(13, 7), 0);
}

// GetSltPrice returns a null pointer on success and a message on failure, and hands the price back
// through its reference argument. The code "0G1" is found although the price table refuses codes
// that are not two characters long.
TEST_F(PozemkyTest, SltPricesByEdition)
{
    struct Case {
        const char *code;
        uint8_t D;
        double price;
    } cases[] = {
        {"9Z", 1, 0.39}, {"9Z", 3, 0.39}, {"9Z", 5, 0.70}, {"8V", 6, 2.12}, {"8V", 10, 2.37},
        {"8V", 7, 2.93}, {"5B", 0, 7.67}, {"0G", 12, 2.56}, {"0G1", 16, 3.14},
    };
    for (const Case &c : cases) {
        double price = -1;
        EXPECT_EQ(GetSltPrice(c.code, price, c.D), nullptr) << c.code;
        EXPECT_DOUBLE_EQ(price, c.price) << c.code << " " << int(c.D);
    }
    // -1 can't be a price, so finding it unchanged after both failed lookups shows that a failure
    // does not touch the caller's variable.
    double price = -1;
    EXPECT_EQ(Cp1250Text(GetSltPrice("", price, 13)), "kód SLT nenalezen");
    EXPECT_EQ(Cp1250Text(GetSltPrice("7X", price, 13)), "kód SLT nenalezen");
    EXPECT_DOUBLE_EQ(price, -1);
}

// Kind 1 has two ways to be priced. With B = 100 and 1000 m2, a row without built-up area costs
// 0.8 x 100 x 1000 = 80000. With 200 m2 built up it is split into 200 x 100 + 0.4 x 100 x 800 =
// 52000. The minimum applies to the row as a whole, so at 7 Kč the 1000 m2 cost at least 7000.
TEST_F(PozemkyTest, FirstGroupBuiltUpRuleAndMinimum)
{
    struct Case {
        const char *what;
        double B, area, builtUp, price;
        bool doubleLine, rowMin;
    } cases[] = {
        {"without built-up area: 80 %", 100, 1000, 0, 0.8 * 100 * 1000, false, false},
        {"built-up 200 m2 at full price, the rest at 40 %", 100, 1000, 200, 200 * 100 + 0.4 * 100 * 800, true,
         false},
        // (c1 + c2) / A = 5.6 is below the minimum of 7 Kč.
        {"the minimum wins over the split", 10, 1000, 100, 7000, true, true},
    };
    for (const Case &c : cases) {
        // Every case adds its own method to the same document, so the base price set next holds
        // for the earlier methods too. They are not computed again.
        TQXMethod *m = Land(10);
        review->Data.SetDouble("Cena SPoz", c.B);
        TQXDataObject *row = St(m, "Stav1", 1, c.area);
        row->SetDouble("Zastavenost", c.builtUp);
        EXPECT_DOUBLE_EQ(Compute(m), c.price) << c.what;
        EXPECT_DOUBLE_EQ(row->GetDouble("Item cena"), c.price) << c.what;
        EXPECT_EQ(row->GetBool("Is double line"), c.doubleLine) << c.what;
        // The row's minimum flag is compared just for split rows; what an undivided row holds
        // there is left open.
        if (c.doubleLine) {
            EXPECT_EQ(row->GetBool("Is mincena"), c.rowMin) << c.what;
        }
        // With a single row, the subtotal of the first group has to equal the price of that row.
        EXPECT_DOUBLE_EQ(R(m).GetDouble("K cena 1"), c.price) << c.what;
    }
}

// Price items are listed per kind and not per row: the two rows of kind 7 share one set of three,
// so three rows give six items. A set starts with coefficient 1, then the higher and the lower
// coefficient. For kind 7 the base of 100 is first capped at 75, which gives 75, 37.5 and 22.5.
TEST_F(PozemkyTest, KindsWithTwoCoefficientsListThreeItems)
{
    TQXMethod *m = Land(10);
    review->Data.SetDouble("Cena SPoz", 100);
    St(m, "Stav1", 1, 100);
    St(m, "Stav1", 7, 100);
    St(m, "Stav1", 7, 50);
    Compute(m);
    TQXList *ceny = R(m).GetList("Ceny1");
    // Stops the test on a wrong count, because the loop below would otherwise ask for items that
    // are not there.
    ASSERT_EQ(ceny->GetSize(), 6);
    const double koef[] = {1, 0.8, 0.4, 1, 0.5, 0.3};
    const double ucena[] = {100, 80, 40, 75, 37.5, 22.5};
    for (uint16_t i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(Item(m, "Ceny1", i)->GetDouble("Koef"), koef[i]) << i;
        EXPECT_DOUBLE_EQ(Item(m, "Ceny1", i)->GetDouble("Ucena"), ucena[i]) << i;
    }
    // Every row of kind 7 is valued with the coefficient-1 item.
    TQXList *rows = m->Data.GetList("Stav1");
    EXPECT_DOUBLE_EQ(dynamic_cast<TQXDataObject *>(rows->GetItem(1))->GetDouble("Item cena"), 7500);
    EXPECT_DOUBLE_EQ(dynamic_cast<TQXDataObject *>(rows->GetItem(2))->GetDouble("Item cena"), 3750);
    EXPECT_EQ(QXToUtf8(dynamic_cast<TQXDataObject *>(rows->GetItem(1))->GetString("Typ str")),
              "§ 31 odst. 1 (dle §28 o. 5)");
}

// Deductions add up within a part, and the two parts are then multiplied. Here the first part
// gives -21 + 50 = 29 and the second -10, so the factor is 0.90 x 1.29 = 1.161. On 10 m2 at 1000
// Kč that makes 11610.
TEST_F(PozemkyTest, FirstGroupDeductionsCombine)
{
    TQXMethod *m = Land(13);
    review->Data.SetDouble("Cena SPoz", 1000);
    St(m, "Stav1", 0, 10);
    // The arguments are the value first and then the slot; 21 happens to be both here. Inputs are
    // entered as positive percentages, and whether they lower or raise the price comes from the
    // row of the decree table.
    m->Data.SetWord("Stav1 srazky", 21, 21); // 1.1 in the first part: -21
    m->Data.SetWord("Stav1 srazky", 10, 0);  // 2.1 in the second: -10
    m->Data.SetWord("Stav1 srazky", 50, 17); // 1.2 surcharge: +50
    Compute(m);
    EXPECT_EQ(Srazky(m, "First srazky"),
              (std::vector<std::pair<std::string, int>>{{"1.1 Pozemek v nevýznamné obci:", -21},
                                                        {"1.2. Pozemek ve výhodné části obce:", 50}}));
    EXPECT_EQ(Srazky(m, "Srazky"),
              (std::vector<std::pair<std::string, int>>{{"2.1. Přístup po nezpevněné komunikaci:", -10}}));
    EXPECT_EQ(R(m).GetInt16("First value"), 29);
    EXPECT_EQ(R(m).GetInt16("Second value"), -10);
    // (1 - 0.10) x (1 + 0.29) = 1.161
    EXPECT_DOUBLE_EQ(R(m).GetDouble("C srazka"), 16.1);
    EXPECT_TRUE(R(m).GetBool("Is any srazka"));
    // Three prices are stored for different later uses. Without a share in the land they are
    // equal.
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Cena"), 11610);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Cena4Vynos"), 11610);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Cena4SimplePorost"), 11610);
}

// An input above the row's maximum is cut to it: 20 becomes 7. A row with a fixed rate treats its
// input as a switch, so 1 in slot 8 means 5 %. Together they give -12 %, so 300 x 0.88 = 264 per
// m2 and 26400 for 100 m2.
TEST_F(PozemkyTest, SecondGroupDeductionsCappedAtTheTableMaxima)
{
    TQXMethod *m = Land(10, 6);
    review->Data.SetDouble("Cena SPoz", 400); // Z = 300
    St(m, "Stav2", 0, 100);
    m->Data.SetWord("Stav2 srazky", 20, 0); // up to 7 %
    m->Data.SetWord("Stav2 srazky", 1, 8);  // fixed 5 %
    Compute(m);
    EXPECT_EQ(Srazky(m, "Srazky2"),
              (std::vector<std::pair<std::string, int>>{{"1. Přístup po nezpevněné komunikaci:", -7},
                                                        {"5.1. Ztížené základové podmínky - svažitost terénu:", -5}}));
    EXPECT_EQ(R(m).GetInt16("Srazky2 value"), -12);
    // The unit price is rounded before it is multiplied by the area, and the product is rounded
    // again. Swapping or merging the two steps can change the total for less even numbers.
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Cena"), RoundToHundredths(RoundToThousandths(300 * 0.88) * 100));
}

TEST_F(PozemkyTest, SecondGroupKind1BeforeEdition8)
{
    struct Case {
        const char *what;
        double builtUp, price;
        bool doubleLine;
    } cases[] = {
        // U = 0.75 x 100 x 0.8 = 60 already holds the 0.8.
        {"without built-up area: the whole area at U", 0, 60 * 1000, false},
        {"built-up part at U, the rest at 40 %", 200, 60 * 200 + 0.4 * 60 * 800, true},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Land(7, 4);
        review->Data.SetDouble("Cena SPoz", 100);
        TQXDataObject *row = St(m, "Stav2", 1, 1000);
        row->SetDouble("Zastavenost", c.builtUp);
        EXPECT_DOUBLE_EQ(Compute(m), c.price) << c.what;
        EXPECT_EQ(row->GetBool("Is double line"), c.doubleLine) << c.what;
        // The row shows 60 even when it is split, so "Jcena" times the area is not the row's price
        // in that case.
        EXPECT_DOUBLE_EQ(row->GetDouble("Jcena"), 60) << c.what;
    }
}

// Runs the limits of the third group through a whole calculation, then the state purchase price,
// then the two ways in which its deductions are stored.
TEST_F(PozemkyTest, ThirdGroupMinimumMaximumAndStatePurchase)
{
    struct Case {
        const char *what;
        int D;
        uint32_t municipality;
        double B;
        bool capped;
        const char *text;
    } cases[] = {
        // KP x Ki of Prague lifts the unit price above 0.6 x 3 of the base.
        {"13: above the maximum", 13, 110050, 1500, true, "cena zjištěná podle § 28 odst. 1 * 0,6 * 3.0"},
        {"12: no maximum", 12, 110050, 1500, false, ""},
        {"13: below the floor of 10", 13, 999999, 5, true, "10,- Kč / m{/super 2}"},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Land(c.D);
        review->Data.SetDouble("Cena SPoz", c.B);
        review->Data.SetDword("Kód obce"_cz, c.municipality);
        TQXDataObject *row = St(m, "Stav3", 0, 10);
        Compute(m);
        TQXDataObject *item = Item(m, "Ceny3", 0);
        // "Is mincena" is set when either limit replaces the computed price, the maximum as well
        // as the minimum. The text tells which of them applied.
        EXPECT_EQ(item->GetBool("Is mincena"), c.capped) << c.what;
        EXPECT_EQ(QXToUtf8(item->GetString("Text min cena")), c.text) << c.what;
        // A limited item keeps the limit in "Mcena" and its own price in "Ucena"; the row must
        // take over the one that counts.
        const double unit = c.capped ? item->GetDouble("Mcena") : item->GetDouble("Ucena");
        // The exact figure is checked where the limit fixes it: 0.6 x 3 x 1500 = 2700. For the
        // other cases it is enough that the row agrees with its price item.
        if (c.D == 13 && c.B == 1500) {
            EXPECT_DOUBLE_EQ(unit, 2700) << c.what;
        }
        EXPECT_DOUBLE_EQ(row->GetDouble("Jcena"), unit) << c.what;
        EXPECT_DOUBLE_EQ(row->GetDouble("Item cena"), RoundToHundredths(unit * 10)) << c.what;
    }
    review->Data.SetDword("Kód obce"_cz, 999999);
    TQXMethod *m = Land(13);
    review->Data.SetDouble("Cena SPoz", 50);
    TQXDataObject *row = St(m, "Stav3", 0, 10);
    // The row asks for the minimum price and the method says which one. Choice 1 in edition 13 is
    // 80 Kč, so 10 m2 cost 800 whatever the base price of 50 would give.
    row->SetBool("Min", true);
    m->Data.SetByte("Druh min cena", 1);
    Compute(m);
    EXPECT_TRUE(R(m).GetBool("Is vykup statem"));
    EXPECT_DOUBLE_EQ(R(m).GetDouble("Cena vykup"), 80);
    EXPECT_DOUBLE_EQ(row->GetDouble("Jcena"), 80);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Cena"), 800);

    // The third group's deductions from edition 13 and in 11-12.
    m->Data.SetBool("Stav3 srazky", true, 0);
    m->Data.SetBool("Stav3 srazky", true, 10);
    // Takes the row out of the state purchase, so the second calculation values it by the ordinary
    // rules with their deductions.
    row->SetBool("Min", false);
    Compute(m);
    EXPECT_EQ(R(m).GetInt16("Srazky3 value"), -40);
    EXPECT_EQ(Srazky(m, "Srazky3").size(), 2u);
    TQXMethod *older = Land(11);
    St(older, "Stav3", 0, 10);
    older->Data.SetWord("Stav3 srazka 1", 10);
    older->Data.SetWord("Stav3 srazka 2", 5);
    Compute(older);
    EXPECT_EQ(R(older).GetInt16("Srazky3 value"), -15);
    EXPECT_DOUBLE_EQ(Item(older, "Ceny3", 0)->GetDouble("Uprava"), -15);
}

// Unit prices of water and other land after coefficient, deduction and limit, in that order. In
// edition 13, other land of kind 1 costs 72 with 20 % off, so 90 before it; 95 % off would leave
// 4.5, and the minimum lifts that to 10. For the fixed price of edition 4, the 255 in "Srazka"
// leaves the 7 Kč untouched.
TEST_F(PozemkyTest, WaterAndOtherLand)
{
    struct Case {
        const char *what;
        int D;
        const char *list;
        uint8_t kind, srazka;
        double B, unit;
    } cases[] = {
        {"water 11, kind 0", 11, "Vodni", 0, 0, 1000, 70},
        {"water 13, kind 0", 13, "Vodni", 0, 0, 1000, 120},
        {"water 13, kind 0, small base: minimum 10", 13, "Vodni", 0, 0, 50, 10},
        {"water 13, swamp with a 50 % deduction", 13, "Vodni", 2, 50, 1000, 70},
        {"water 6, swamp at its capping price", 6, "Vodni", 3, 0, 1000, 7},
        {"other 13, kind 1 with a 20 % deduction", 13, "Jine", 1, 20, 1000, 72},
        {"other 13, kind 1: the minimum after the deduction", 13, "Jine", 1, 95, 1000, 10},
        {"other 4, fixed price", 4, "Jine", 1, 255, 1000, 7},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Land(c.D);
        review->Data.SetDouble("Cena SPoz", c.B);
        TQXDataObject *row = St(m, c.list, c.kind, 100);
        row->SetByte("Srazka", c.srazka);
        EXPECT_DOUBLE_EQ(Compute(m), RoundToHundredths(c.unit * 100)) << c.what;
        // Water adds up in "K cena 5" and other land in "K cena 4"; the first letter of the list
        // name is enough to tell the two lists apart.
        EXPECT_DOUBLE_EQ(R(m).GetDouble(c.list[0] == 'V' ? "K cena 5" : "K cena 4"), RoundToHundredths(c.unit * 100))
            << c.what;
    }
}

// Surcharge and deductions are joined into one percentage on the agricultural price. 320 % makes
// the factor 4.2; on a satellite it is 0.65 x 320 = 208 %, so the factor is 3.08. Band 4 with a
// further 10 % takes 25 % off. When the deductions pass 100 %, the result holds a positive 100,
// while smaller ones are negative, and the unit price falls to the floor of the edition.
TEST_F(PozemkyTest, AgriculturalLandSurchargesDeductionsAndFloor)
{
    struct Case {
        const char *what;
        int D;
        uint8_t prirazka, band, deduction;
        bool satellite;
        double unit, srazka;
        bool capped;
    } cases[] = {
        {"edition 13 surcharge 320 %", 13, 4, 0, 0, false, RoundToThousandths(4.2 * 4.2), 320, false},
        {"satellite: 65 % of the surcharge", 13, 4, 0, 0, true, RoundToThousandths(3.08 * 4.2), 208, false},
        {"distance band 4 and 10 %", 13, 0, 4, 10, false, RoundToThousandths(0.75 * 4.2), -25, false},
        {"beyond 100 %: 1 Kč from 13", 13, 0, 4, 95, false, 1, 100, true},
        {"beyond 100 %: 0.70 Kč in 6-12", 10, 0, 4, 95, false, 0.7, 100, true},
        {"beyond 100 %: 0 below 6", 5, 0, 4, 95, false, 0, 100, true},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Land(c.D);
        review->Data.SetByte("Prirazka ZP", c.prirazka);
        review->Data.SetBool("Is satelit", c.satellite);
        review->Data.SetDouble("Cena ZPoz", 4.2);
        m->Data.SetByte("Zem srazky B2", c.band);
        // The general deductions are an array and the 2 is the slot; the distance band is a field
        // of its own.
        m->Data.SetByte("Zem srazky", c.deduction, 2);
        TQXDataObject *row = AddRow(m->Data, "Zem", TQXDataClass::FindDataClass("DC_ZEM"));
        // The fraction of a square metre is dropped before pricing: the expected total is computed
        // from 1000 m2.
        row->SetDouble("Rozloha", 1000.4);
        row->SetDword("Kod BPEJ", 99999); // not listed: the document's price
        EXPECT_DOUBLE_EQ(Compute(m), RoundToCents(1000 * c.unit)) << c.what;
        EXPECT_FALSE(row->GetBool("Is BPEJ")) << c.what;
        EXPECT_DOUBLE_EQ(row->GetDouble("UC"), c.unit) << c.what;
        EXPECT_DOUBLE_EQ(R(m).GetDouble("Zem srazka"), c.srazka) << c.what;
        EXPECT_EQ(R(m).GetBool("Is zem max srazky"), c.capped) << c.what;
        EXPECT_EQ(R(m).GetBool("Korekce zem prirazky"), c.satellite) << c.what;
        // The row is marked just where a floor price replaces the computed one. Below edition 6
        // there is no floor and the price is simply 0, so the mark stays off.
        EXPECT_EQ(row->GetBool("M"), c.capped && c.D >= 6) << c.what;
        review->Data.SetBool("Is satelit", false);
    }
    // A listed code takes its table price.
    TQXMethod *m = Land(13);
    TQXDataObject *row = AddRow(m->Data, "Zem", TQXDataClass::FindDataClass("DC_ZEM"));
    row->SetDouble("Rozloha", 100);
    row->SetDword("Kod BPEJ", 45111);
    Compute(m);
    EXPECT_TRUE(row->GetBool("Is BPEJ"));
    double table = 0;
    // The expected price comes from the same table lookup and not from a literal, so the check
    // follows the decree data. The lookup reports success with a null pointer, and without it the
    // comparison would be pointless.
    ASSERT_EQ(GetBpejBasePrice(13, 45111, table), nullptr);
    EXPECT_DOUBLE_EQ(row->GetDouble("Jedn cena"), table);
}

// Forest inputs add up over their slots. 20 % leaves 0.8 x 7.67 = 6.136 per m2. In the second run,
// 60 and 50 make 110 %, which is limited to 100; the list still shows both deductions in full, and
// the floor of 1 Kč turns 2000 m2 into 2000 Kč.
TEST_F(PozemkyTest, ForestDeductionsCappedAt100)
{
    TQXMethod *m = Land(13);
    TQXDataObject *row = AddRow(m->Data, "Les", TQXDataClass::FindDataClass("DC_LES"));
    row->SetDouble("Rozloha", 2000);
    row->SetDouble("Jedn cena", 7.67);
    m->Data.SetByte("Les srazky", 20, 9);
    Compute(m);
    EXPECT_DOUBLE_EQ(row->GetDouble("UC"), RoundToThousandths(0.8 * 7.67));
    EXPECT_DOUBLE_EQ(R(m).GetDouble("Les srazka"), -20);
    m->Data.SetByte("Les srazky", 60, 0);
    m->Data.SetByte("Les srazky", 50, 12);
    // 255 marks a slot without input, so the 20 % of the first run no longer counts or appears in
    // the list.
    m->Data.SetByte("Les srazky", 255, 9); // none
    Compute(m);
    EXPECT_EQ(Srazky(m, "Les srazky list"),
              (std::vector<std::pair<std::string, int>>{{"Pásmo ohrožení A:", -60}, {"Na haldách, výsypkách apod.:", -50}}));
    EXPECT_DOUBLE_EQ(R(m).GetDouble("Les srazka"), 100);
    EXPECT_DOUBLE_EQ(R(m).GetDouble("Les srazka full"), -100);
    EXPECT_TRUE(R(m).GetBool("Is les max srazky"));
    EXPECT_DOUBLE_EQ(row->GetDouble("UC"), 1);
    EXPECT_TRUE(row->GetBool("M"));
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Cena"), 2000);
}

// Each case fills one method and states the full list of messages in order. The forest row shows
// that one row can report several of them, with the area before the price.
TEST_F(PozemkyTest, ChecksNameEachMissingValue)
{
    struct Case {
        const char *what;
        void (*fill)(TQXMethod *);
        std::vector<std::string> messages;
    } cases[] = {
        {"no land", [](TQXMethod *) {}, {"Musí být zadán alespoň jeden pozemek"}},
        {"building land without area",
         [](TQXMethod *m) { AddRow(m->Data, "Vodni", TQXDataClass::FindDataClass("DC_ST"))->SetDouble("Rozloha", 0.05); },
         {"Chybí zadat výměru pozemku"}},
        {"forest without area and price",
         [](TQXMethod *m) { AddRow(m->Data, "Les", TQXDataClass::FindDataClass("DC_LES")); },
         {"Chybí zadat výměru pozemku", "Chybí zadat jedn. cenu pozemku"}},
        {"agricultural land complete",
         [](TQXMethod *m) {
             TQXDataObject *row = AddRow(m->Data, "Zem", TQXDataClass::FindDataClass("DC_ZEM"));
             row->SetDouble("Rozloha", 10);
             row->SetDouble("Jedn cena", 3);
         },
         {}},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Land(13);
        c.fill(m);
        TQXConsistList list;
        // The return value is 0 even when messages were added, so a caller has to look into the
        // list to learn whether something is wrong.
        EXPECT_EQ(CheckPozemky(m, list), 0);
        std::vector<std::string> messages;
        for (unsigned i = 0; i < list.Count(); ++i)
            messages.push_back(QXToUtf8(list.GetItem(i).Text));
        EXPECT_EQ(messages, c.messages) << c.what;
    }
}

// In a divided document the land takes its base price from the part whose Id is in the object's
// "Part index": 300 x 100 m2 = 30000, not the 1000 of the document. When no part matches, the
// calculation gives 0, and the check reports an error.
TEST_F(PozemkyTest, DividedDocumentWithoutPartIsAnErrorNotAPrice)
{
    TQXMethod *m = Land(13);
    St(m, "Stav1", 0, 100);
    review->Data.SetByte("Druh casti", 2);
    // A part has its own class and defaults, so the fields that matter here are set by hand. The
    // document takes it over on insertion.
    auto *part = new TQXPart(review.get());
    part->Data.SetDouble("Cena SPoz", 300);
    part->Data.SetDword("Kód obce"_cz, 999999);
    part->Data.SetBool("Is auto STP", false);
    review->Parts.Insert(part);
    m->Object->Data.SetDword("Part index", part->Data.GetDword("Id"));
    EXPECT_DOUBLE_EQ(Compute(m), 30000);
    // The automatic price of the part replaces its base price with the municipality's.
    part->Data.SetBool("Is auto STP", true);
    // This calculation writes to its input: the automatic price replaces the 300 stored in the
    // part with 35, and 100 m2 then cost 3500.
    Compute(m);
    EXPECT_DOUBLE_EQ(part->Data.GetDouble("Cena SPoz"), 35); // a municipality below 1000 people
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Cena"), 3500);

    m->Object->Data.SetDword("Part index", 0xFFFFFFFFu);
    // An arbitrary earlier price, put there to show that a calculation that fails leaves the
    // stored value alone and just returns 0.
    m->Data.SetDouble("Cena", 123);
    EXPECT_DOUBLE_EQ(Compute(m), 0);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Cena"), 123); // nothing written
    TQXConsistList list;
    CheckPozemky(m, list);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_TRUE(list.IsError());
    EXPECT_EQ(QXToUtf8(list.GetItem(0).Text), "Pozemek nemá určenou část posudku, jeho cenu nelze zjistit");
    // Both base prices are 0 for land without a part. Falling back to the document's own 1000 and
    // 5 would turn the error into a believable price.
    EXPECT_DOUBLE_EQ(GetStavPozemekBasePrice(m), 0);
    EXPECT_DOUBLE_EQ(GetZemPozemekBasePrice(m), 0);
}

// The automatic building-land price takes the document's territory, never the place its lexicon
// last stood on (a page or an output moves it); a document without a territory stands nowhere.
// Reading it leaves the document's lexicon where it was.
TEST_F(PozemkyTest, AutomaticBuildingLandPriceTakesTheDocumentsTerritoryAlone)
{
    // Praha (region 11) is the one area the register knows; a session of it starts nowhere
    struct Register : rulestest::FakeLexikon {
        // Remembers whatever code it is given, but counts as standing on a place just for 727121.
        // An unknown code thus also clears the region left by an earlier call.
        void SetKodKU(uint32_t code) override
        {
            KU = code;
            Valid = code == 727121;
            Kraj = Valid ? 11 : 0;
        }
        // A new session begins without a valid place, whatever the lexicon it came from stands on.
        // A price read through a session can thus not pick up the earlier position by accident.
        std::unique_ptr<ILexikon> NewSession() const override
        {
            auto session = std::make_unique<Register>();
            session->Valid = 0;
            return session;
        }
    };
    const testsupport::HookGuard guard;
    // Has to be in place before a document is created. The document made in SetUp is older than
    // this, which is why the loop below makes new ones.
    TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<Register>()); });
    const struct {
        uint32_t Territory;  // the document's "KU"
        double Price;        // edition 13: 2 050 Kč in Praha, 35 Kč where nothing is known
    } cases[] = {{0xFFFFFFFFu, 35}, {727121, 2050}};
    // Combines both territories with both starting positions of the lexicon. The telling pair is
    // no territory with the lexicon on Praha: the price must still be 35.
    for (const auto &c : cases)
        for (const uint32_t before : {0u, 727121u}) {
            SCOPED_TRACE(std::to_string(c.Territory) + ", the lexicon on " + std::to_string(before));
            // Drops the previous document together with its methods, so the method below has to be
            // created again on the new one.
            review = std::make_unique<TQXReview>(LandMethodology().Review);
            TQXMethod *m = Land(13);
            St(m, "Stav1", 0, 100);
            review->Data.SetBool("Is auto STP", true);
            review->Data.SetDword("KU", c.Territory);
            review->Lexicon->SetKodKU(before);
            Compute(m);
            EXPECT_DOUBLE_EQ(review->Data.GetDouble("Cena SPoz"), c.Price);
            // The calculation may look places up, but the document's lexicon must stand where it
            // stood before.
            EXPECT_EQ(review->Lexicon->KodKU(), before);
        }
}

// Kinds 6 and 7 of the first group become 1 and 4, and so do kinds 1 and 3 of the second group.
// The rows of the second group are appended after those already in the first, in their own order,
// and their old list ends up empty.
TEST_F(PozemkyTest, VariantChangeMovesSecondGroupIntoTheFirst)
{
    TQXMethod *m = Land(13, 6);
    St(m, "Stav1", 6, 10);
    St(m, "Stav1", 7, 10);
    St(m, "Stav2", 1, 20);
    St(m, "Stav2", 3, 30);
    St(m, "Jine", 3, 5);
    // The new variant is set on the method first, and the handler gets the old one as its
    // argument. It needs both to decide what to convert.
    m->Variant = GetPozemkyVariant(7);
    OnPozemkyVariantChange(m, GetPozemkyVariant(6));
    TQXList *first = m->Data.GetList("Stav1");
    ASSERT_EQ(first->GetSize(), 4);
    const uint8_t kinds[] = {1, 4, 1, 4};
    for (uint16_t i = 0; i < 4; ++i)
        EXPECT_EQ(dynamic_cast<TQXDataObject *>(first->GetItem(i))->GetByte("Typ"), kinds[i]) << i;
    EXPECT_TRUE(m->Data.GetList("Stav2")->IsEmpty());
    // Back to edition 1's variant: other land of kind 3 becomes 1, the rows stay.
    m->Variant = GetPozemkyVariant(0);
    // Going back does not undo the first change: the four rows stay in the first group, since
    // nothing records which of them came from the second.
    OnPozemkyVariantChange(m, GetPozemkyVariant(7));
    EXPECT_EQ(first->GetSize(), 4);
    EXPECT_EQ(dynamic_cast<TQXDataObject *>(m->Data.GetList("Jine")->GetItem(0))->GetByte("Typ"), 1);
}

// A quarter share of 100 m2 at 100 Kč is 2500. The share is already in both the returned price and
// the quick value, so a caller must not apply it again.
TEST_F(PozemkyTest, ShareAndQuickValues)
{
    TQXMethod *m = Land(13);
    review->Data.SetDouble("Cena SPoz", 100);
    St(m, "Stav1", 0, 100);
    m->Data.SetBool("VPodil.Is vpodil", true);
    m->Data.SetDword("VPodil.Podil 1", 1);
    m->Data.SetDword("VPodil.Podil 2", 4);
    EXPECT_DOUBLE_EQ(Compute(m), 2500);
    EXPECT_TRUE(R(m).GetBool("USED VPODIL"));
    EXPECT_DOUBLE_EQ(values.CC, 2500);
    // Paragraph numbers for the printed text. 28 agrees with the "§ 28" in the kind texts of
    // edition 13, so these change with the edition.
    EXPECT_EQ(R(m).GetByte("PAR ST"), 28);
    EXPECT_EQ(R(m).GetByte("Priloha ST"), 21);
    EXPECT_EQ(QXToUtf8(R(m).GetString("ODST1")), "1 a 2");
}

// A program window stands for the document the user is looking at.
struct TActiveWindow : TQXAppWindow {
    TQXString GetCaption() const override { return {}; }
    void SetCaption(const TQXString &) override {}
    void ShowWindow() override {}
};

// InitLandRowPrice gets its document as an argument. The active document carries different prices,
// 900 and 9, so a row priced from the window in front instead of its own document would be
// noticed.
TEST_F(PozemkyTest, NewRowsTakeTheBasePricesOfTheirOwnDocumentNotOfTheActiveOne)
{
    TActiveWindow window;
    auto active = rulestest::MakeDocument(LandMethodology().Review);
    active->Data.SetDouble("Cena SPoz", 900);
    active->Data.SetDouble("Cena ZPoz", 9);
    // Declared after the window and the active document, so it is destroyed before the two objects
    // it refers to.
    TQXAppStatus app;
    app.InsertDocWnd(&window, active.get());
    review->Data.SetDouble("Cena SPoz", 400);
    review->Data.SetDouble("Cena ZPoz", 4.2);

    // The price map kind of the third group is priced at the row's own unit price.
    TQXMethod *m = Land(13);
    TQXDataObject *row = St(m, "Stav3", 3, 10);
    EXPECT_DOUBLE_EQ(row->GetDouble("Jedn cena"), 0) << "the class alone knows no document";
    InitLandRowPrice(*row, *review);
    EXPECT_DOUBLE_EQ(row->GetDouble("Jedn cena"), 400);
    // A second method with the price typed in by hand: filling the row from the document must lead
    // to the same total as entering the 400.
    TQXMethod *typed = Land(13);
    St(typed, "Stav3", 3, 10)->SetDouble("Jedn cena", 400);
    EXPECT_DOUBLE_EQ(Compute(m), Compute(typed));

    TQXDataObject *field = AddRow(m->Data, "Zem", TQXDataClass::FindDataClass("DC_ZEM"));
    InitLandRowPrice(*field, *review);
    EXPECT_DOUBLE_EQ(field->GetDouble("Jedn cena"), 4.2);
    TQXDataObject *forest = AddRow(m->Data, "Les", TQXDataClass::FindDataClass("DC_LES"));
    InitLandRowPrice(*forest, *review);
    EXPECT_DOUBLE_EQ(forest->GetDouble("Jedn cena"), 0) << "forest rows have no document price";

    // A building-land price without value leaves the row as it is.
    review->Data.SetDouble("Cena SPoz", NAN);
    TQXDataObject *unpriced = St(m, "Jine", 0, 10);
    InitLandRowPrice(*unpriced, *review);
    EXPECT_DOUBLE_EQ(unpriced->GetDouble("Jedn cena"), 0);
}

// The finaliser takes the land classes out of the registry, so a file read after it cannot
// build land rows from a class on its way out; registering again brings them back.
TEST_F(PozemkyTest, FreedClassesLeaveTheRegistryAndComeBackOnRegistration)
{
    const char *const names[] = {"DC_ST",          "DC_LES",       "DC_ZEM",      "DC_POZEMKY",
                                 "DC_SRAZKY_ITEM", "DC_CENY_ITEM", "DC_POZEMKY_V"};
    std::vector<TQXDataClass *> registered;
    for (const char *name : names)
        registered.push_back(TQXDataClass::FindDataClass(name));
    // From here until the registration below, the registry has no land classes. The checks in
    // between are EXPECT and not ASSERT, so a failure does not leave the test early and deprive
    // later tests of their classes, which LandMethodology would not register a second time.
    FreePozemkyClasses();
    for (const char *name : names)
        EXPECT_EQ(TQXDataClass::FindDataClass(name), nullptr) << name;
    // classes of other kinds stay
    EXPECT_NE(TQXDataClass::FindDataClass("DC_KP"), nullptr);
    RegisterPozemkyKinds();
    for (size_t i = 0; i < registered.size(); ++i) {
        // Without this, a name that had not been registered in the first place would pass the next
        // check by comparing null with null.
        EXPECT_NE(registered[i], nullptr) << names[i];
        EXPECT_EQ(TQXDataClass::FindDataClass(names[i]), registered[i]) << names[i];
    }
    // Goes through row creation and a full calculation, to show that the classes work after their
    // return and are not just listed.
    TQXMethod *m = Land(14);
    St(m, "Stav1", 0, 500);
    EXPECT_GT(Compute(m), 0);
}

} // namespace

namespace
{

// Needs neither a document nor loaded tables, so it stands outside the fixture. Each case hands
// over one damaged table and expects it to be refused with a message that names the problem, since
// a wrong row would otherwise turn up as a wrong price.
TEST(PozemkyTablesTest, DamagedLandTablesAreRefused)
{
    // Header of the deduction table, shared by its cases. The first two columns are the range of
    // editions in which a row holds.
    const char *const head = "od,do,tabulka,index,text,maximum,druh,cast\n";
    // The text is a std::string because the deduction cases are put together from the header and
    // their rows. Two deduction rows clash when table, index and edition meet, as 1 to 7 and 5 to
    // 5 do. Forest prices are stricter: edition groups 1 to 4 and 3 to 5 clash even though their
    // codes differ.
    struct Case {
        const char *file;
        std::string text;
        const char *message;
    } cases[] = {
        // the same row index twice for edition 5
        {"pozemky_srazky.csv", std::string(head) + "1,7,Stav1,3,a,5,3,2\n5,5,Stav1,3,b,5,3,2\n",
         "překrývá s jiným řádkem"},
        // a kind of deduction the rules do not know
        {"pozemky_srazky.csv", std::string(head) + "1,7,Stav1,3,a,5,4,2\n", "pole \"druh\": 4 leží mimo rozsah"},
        // an input index beyond the stored arrays
        {"pozemky_srazky.csv", std::string(head) + "1,7,Stav1,300,a,5,3,2\n", "pole \"index\": 300 leží mimo"},
        {"pozemky_srazky.csv", std::string(head) + "1,7,Stav1,3,,5,3,2\n", "pole \"text\" nesmí být prázdné"},
        // a code of three characters
        {"slt_ceny.csv", "od,do,kod,cena\n1,1,9ZZ,39\n", "kód SLT musí mít dva znaky"},
        {"slt_ceny.csv", "od,do,kod,cena\n1,1,9Z,39\n1,1,9Z,40\n", "kód SLT je ve skupině vydání dvakrát"},
        // a price of 0 would end the decree's table
        {"slt_ceny.csv", "od,do,kod,cena\n1,1,9Z,0\n", "pole \"cena\": 0 leží mimo rozsah"},
        {"slt_ceny.csv", "od,do,kod,cena\n1,4,9Z,39\n3,5,8V,54\n", "se překrývá s jinou skupinou"},
    };
    for (const Case &c : cases)
        rulestest::ExpectTableRefused(c.file, c.text.c_str(), c.message);
}

} // namespace
