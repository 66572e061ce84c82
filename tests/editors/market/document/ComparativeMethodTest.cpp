// The bank's comparative method on bank documents: its registration, the computation with its
// edge cases, the states' values, and a saved document with both market methods reopened.
#include "BankReview.h"
#include "Comparative.h"
#include "Cp1250.h"
#include "PorovTrh.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "RulesTestSupport.h"
#include "Streams.h"
#include "TestSupport.h"
#include "UnitOverview.h"
#include "VecnaThu.h"
#include "VynosTrh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class ComparativeMethodTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    }
    void SetUp() override { review = std::make_unique<TQXReview>(GetBQReview()); }

    TQXMethod *AddMethod(const char *group, bool future = false)
    {
        auto object = std::make_unique<TQXObject>();
        object->Review = review.get();
        object->SetSection(review->Methodology->FindSectionByGroup(group));
        object->Data.SetBool("Is used", true);
        TQXObject *raw = object.get();
        review->Objects(future)->Insert(object.release());
        return raw->GetMethod(0);
    }
    TQXMethod *Comparative(bool future = false)
    {
        TQXMethod *m = AddMethod("SG_POROVNANI", future);
        EXPECT_EQ(m->Variant, GetPorovnavaciVariant());
        m->Data.SetBool("IsFuture", future);
        // the suite types its areas
        m->Data.SetBool("Plochy automaticky", false);
        return m;
    }
    static TQXDataObject *Add(TQXMethod &m, double price, double area, double kc = 1.0)
    {
        auto *c = TQXDataClassObject::CreateDCO(m.Data.GetListClass("Seznam"));
        c->SetDouble("Cena", price);
        c->SetDouble("Plocha", area);
        c->SetDouble("KC", kc);
        m.Data.GetList("Seznam")->Insert(c);
        return c;
    }
    static TQXDataObject *At(TQXMethod &m, uint16_t i)
    {
        return dynamic_cast<TQXDataObject *>(m.Data.GetList("Seznam")->GetItem(i));
    }
    // The two comparables of the worked example: 25 000 and 24 000 Kč/m², KC 1.0 and 1.1.
    TQXMethod *Example(uint16_t type = 0)
    {
        review->Data.SetWord("Typ nemovitosti", type);
        TQXMethod *m = Comparative();
        Add(*m, 2000000, 80);
        Add(*m, 2400000, 100, 1.1);
        m->Data.SetDouble("Plocha", 75.456);
        return m;
    }
    double Calc(TQXMethod &m) { return m.Calc(values); }

    std::unique_ptr<TQXReview> review;
    TQuickValues values;
};

TEST_F(ComparativeMethodTest, RegistersTenClassesTheVariantAndTheMethod)
{
    const char *order[] = {"DC_LEXIKON_DATA",     "DC_PLOCHA_ITEM",     "DC_POROV_NEM_FULL",
                           "DC_POROV_NEM_KEY",    "DC_POROV_NEM_SMALL", "DC_POROV_NEM_RESULT_LIST",
                           "DC_KOEFICIENT_ITEM",  "DC_POROV_TRH_ITEM",  "DC_POROVNAVACI_TRH",
                           "DC_POROVNAVACI_TRH_V"};
    const uint32_t counts[] = {4, 2, 112, 24, 73, 1, 4, 74, 35, 3};
    int32_t previous = -1;
    for (size_t i = 0; i < std::size(order); ++i) {
        TQXDataClass *cls = TQXDataClass::FindDataClass(order[i]);
        ASSERT_NE(cls, nullptr) << order[i];
        EXPECT_EQ(cls->GetCount(), counts[i]) << order[i];
        const int32_t at = TQXDataClass::GetClasses()->IndexOf(order[i]);
        EXPECT_GT(at, previous) << order[i];
        previous = at;
    }
    // items not stored
    const std::pair<const char *, const char *> temporary[] = {
        {"DC_POROVNAVACI_TRH", "IsFuture"},        {"DC_POROVNAVACI_TRH", "Přehled jednotek"},
        {"DC_POROV_TRH_ITEM", "Vyber"},            {"DC_POROV_TRH_ITEM", "KU txt"},
        {"DC_POROV_NEM_FULL", "DatumZadani"},      {"DC_POROV_NEM_FULL", "TimeStampId"},
        {"DC_POROV_NEM_SMALL", "OffsetInFullDB"},  {"DC_POROVNAVACI_TRH_V", "Cena"},
    };
    for (const auto &[cls, item] : temporary)
        EXPECT_FALSE(TQXDataClass::FindDataClass(cls)->GetItem(Utf8ToQX(item).ToCharPtr())->persistent) << item;
    EXPECT_TRUE(TQXDataClass::FindDataClass("DC_POROV_NEM_FULL")->GetItem("DatumRealizace")->persistent);
    EXPECT_EQ(TQXDataClass::FindDataClass("DC_POROV_NEM_FULL")->GetItem("BKoeficienty")->count, 31);

    // defaults
    TQXDataClassObject input(TQXDataClass::FindDataClass("DC_POROVNAVACI_TRH"));
    EXPECT_TRUE(input.GetBool("Plochy automaticky"));
    EXPECT_EQ(input.GetByte("Typ srovnani"), 0);
    EXPECT_TRUE(std::isnan(input.GetDouble("VK1")));
    EXPECT_TRUE(std::isnan(input.GetDouble("VK2")));
    EXPECT_DOUBLE_EQ(input.GetDouble("Plocha"), 0);
    EXPECT_EQ(input.GetDataObject("Přehled jednotek"_cz), nullptr);
    TQXDataClassObject item(TQXDataClass::FindDataClass("DC_POROV_TRH_ITEM"));
    EXPECT_DOUBLE_EQ(item.GetDouble("KC"), 1.0);
    EXPECT_EQ(QXToUtf8(item.GetString("Box name")), "Lokální");
    EXPECT_EQ(item.GetDword("Pripojky"), 0u);
    ASSERT_NE(item.GetDataObject("Nemovitost"), nullptr);
    TQXDataClassObject key(TQXDataClass::FindDataClass("DC_POROV_NEM_KEY"));
    EXPECT_EQ(key.GetWord("Vytah"), 3);
    EXPECT_EQ(key.GetWord("Patro"), 0);
    EXPECT_EQ(key.GetByte("LexData.Kraj"), 255);
    EXPECT_EQ(key.GetDword("LexData.KU"), 0xFFFFFFFFu);
    TQXDataClassObject full(TQXDataClass::FindDataClass("DC_POROV_NEM_FULL"));
    EXPECT_EQ(full.GetWord("Orientace"), 1);
    EXPECT_EQ(full.GetWord("TeplaVoda"), 3);
    EXPECT_NE(full.GetDataObject("LexData"), nullptr);
    TQXDataClassObject coefficient(TQXDataClass::FindDataClass("DC_KOEFICIENT_ITEM"));
    EXPECT_DOUBLE_EQ(coefficient.GetDouble("Hodnota"), 1.0);

    TQXMVariant *v = GetPorovnavaciVariant();
    EXPECT_EQ(QXToUtf8(v->Id), "POROVNAVACI_HODNOTA_VAR");
    EXPECT_EQ(v->Kind, 212);
    EXPECT_EQ(v->ImageIndex, 202);
    EXPECT_EQ(v->Number, 1);
    EXPECT_EQ(QXToUtf8(v->Name), "Porovnávací metoda");
    EXPECT_EQ(QXToUtf8(v->Template), "BQ Porovnávací metoda");
    EXPECT_EQ(TQXRegReviewHierarchy::FindVariant("POROVNAVACI_HODNOTA_VAR"), v);
    TQXMMethod *method = GetPorovnavaciHodnotaMethod();
    EXPECT_EQ(GetPorovnavaciHodnotaMethod(), method);
    EXPECT_EQ(QXToUtf8(method->Name), "Porovnávací hodnota");
    ASSERT_EQ(method->Variants.size(), 1u);
    EXPECT_EQ(method->Variants[0], v);
}

// Records of the comparables database are read by item name: one of the database's own layout
// (no "LexData") reads with the default.
TEST_F(ComparativeMethodTest, DatabaseRecordsWithAndWithoutLexData)
{
    TQXDataClass *registered = TQXDataClass::FindDataClass("DC_POROV_NEM_FULL");
    std::vector<DataItem> items;
    for (uint32_t i = 0; i < registered->GetCount(); ++i)
        if (std::string(registered->GetItem(i)->name) != "LexData")
            items.push_back(*registered->GetItem(i));
    items.push_back({});
    TQXDataClass databaseLayout("DC_POROV_NEM_FULL", 0, items.data());
    ASSERT_EQ(databaseLayout.GetCount(), 111u);

    for (bool withLex : {true, false}) {
        std::unique_ptr<TQXDataClassObject> written(
            TQXDataClassObject::CreateDCO(withLex ? registered : &databaseLayout));
        written->SetString("Nazev", "byt 3+1");
        written->SetDouble("Cena", 2500000);
        written->SetWord("Vytah", 1);
        if (withLex)
            written->SetByte("LexData.Kraj", 7);
        TMemoryStream out;
        written->Write(out);
        TMemoryStream in;
        testsupport::FillStream(in, testsupport::StreamBytes(out));
        TQXDataClassObject read;
        read.Read(in);
        EXPECT_EQ(read.GetDataClass(), registered) << withLex;
        EXPECT_EQ(QXToUtf8(read.GetString("Nazev")), "byt 3+1");
        EXPECT_DOUBLE_EQ(read.GetDouble("Cena"), 2500000);
        EXPECT_EQ(read.GetWord("Vytah"), 1);
        ASSERT_NE(read.GetDataObject("LexData"), nullptr) << withLex;
        const uint8_t fresh = TQXDataClassObject(TQXDataClass::FindDataClass("DC_LEXIKON_DATA")).GetByte("Kraj");
        EXPECT_EQ(read.GetByte("LexData.Kraj"), withLex ? 7 : fresh);
    }
}

TEST_F(ComparativeMethodTest, TheWorkedExample)
{
    TQXMethod *m = Example();
    EXPECT_DOUBLE_EQ(Calc(*m), 1939322);
    EXPECT_DOUBLE_EQ(At(*m, 0)->GetDouble("JCena"), 25000);
    EXPECT_DOUBLE_EQ(At(*m, 1)->GetDouble("JCena"), 24000);
    EXPECT_DOUBLE_EQ(At(*m, 0)->GetDouble("UCena"), 25000);
    EXPECT_DOUBLE_EQ(At(*m, 1)->GetDouble("UCena"), 26400);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("VK1"), 2.04);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("VK2"), 2.72);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("JCena"), 25700);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Porovnavaci hodnota"), 1939322);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Prum_jedn_cena"), 25700);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Vymera"), 75.46);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Cena"), 1939322);
    EXPECT_DOUBLE_EQ(review->Data.GetDouble("Porovnavaci SS"), 1939322);
    EXPECT_TRUE(std::isnan(review->Data.GetDouble("Porovnavaci BS")));
    EXPECT_EQ(values.Requested, QV_OP | QV_CC | QV_JC | QV_UP);
    EXPECT_DOUBLE_EQ(values.JC, 25700);
    EXPECT_DOUBLE_EQ(values.CC, 1939322);
    EXPECT_DOUBLE_EQ(values.UP, 75.456);
}

TEST_F(ComparativeMethodTest, ComparablesLeftOutOfTheMeans)
{
    // a comparable below 1 m² still holding an old unit price counts nowhere, the variation
    // included: its row keeps the old price
    TQXMethod *m = Example();
    TQXDataObject *small = Add(*m, 100000, 0.5);
    small->SetDouble("JCena", 24500);
    EXPECT_DOUBLE_EQ(Calc(*m), 1939322);
    EXPECT_DOUBLE_EQ(small->GetDouble("JCena"), 24500);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("VK1"), 2.04);

    // an empty comparable (price, area and prices 0), as "Přidat nemovitost" leaves one, leaves
    // the means and the variation
    TQXMethod *e = Example();
    TQXDataObject *empty = Add(*e, 0, 0);
    empty->SetDouble("JCena", 0);
    empty->SetDouble("UCena", 0);
    EXPECT_DOUBLE_EQ(Calc(*e), 1939322);
    EXPECT_DOUBLE_EQ(e->Data.GetDouble("VK1"), 2.04);
    EXPECT_DOUBLE_EQ(e->Data.GetDouble("VK2"), 2.72);

    // no price, no coefficient or no area: skipped, nothing of no value stored
    TQXMethod *n = Example();
    Add(*n, NAN, 90);
    Add(*n, 1000000, 40, NAN);
    Add(*n, 1000000, NAN);
    EXPECT_DOUBLE_EQ(Calc(*n), 1939322);
    // nor do their unit prices of 0 (a new comparable's) count in the variation
    EXPECT_DOUBLE_EQ(n->Data.GetDouble("VK1"), 2.04);
    EXPECT_DOUBLE_EQ(n->Data.GetDouble("VK2"), 2.72);
    for (uint16_t i = 2; i < 5; ++i)
        EXPECT_DOUBLE_EQ(At(*n, i)->GetDouble("JCena"), 0) << i;

    // an empty list: means 0, VK left as they were, value 0
    review->Data.SetWord("Typ nemovitosti", 0);
    TQXMethod *none = Comparative();
    none->Data.SetDouble("Plocha", 80);
    EXPECT_DOUBLE_EQ(Calc(*none), 0);
    EXPECT_TRUE(std::isnan(none->Data.GetDouble("VK1")));
    EXPECT_DOUBLE_EQ(none->Result.GetDouble("Prum_jedn_cena"), 0);
}

TEST_F(ComparativeMethodTest, PropertyTypesBasesAndHandValues)
{
    // land: 0 at once, nothing touched
    TQXMethod *land = Example(5);
    review->Data.SetDouble("Porovnavaci SS", 123);
    EXPECT_DOUBLE_EQ(Calc(*land), 0);
    EXPECT_DOUBLE_EQ(review->Data.GetDouble("Porovnavaci SS"), 123);
    EXPECT_DOUBLE_EQ(At(*land, 0)->GetDouble("JCena"), 0);
    EXPECT_EQ(values.Requested, 0u);

    // a flat compares by area whatever the data said
    TQXMethod *flat = Example(3);
    flat->Data.SetByte("Typ srovnani", 1);
    EXPECT_DOUBLE_EQ(Calc(*flat), 1939322);
    EXPECT_EQ(flat->Data.GetByte("Typ srovnani"), 0);

    // by volume
    TQXMethod *volume = Example(0);
    volume->Data.SetByte("Typ srovnani", 1);
    volume->Data.SetDouble("OP", 300.004);
    At(*volume, 0)->SetDouble("OP", 400);
    At(*volume, 1)->SetDouble("OP", 600);
    EXPECT_DOUBLE_EQ(Calc(*volume), 1410000);  // (5 000 + 4 400) / 2 x 300
    EXPECT_DOUBLE_EQ(volume->Result.GetDouble("Vymera"), 300);

    // verbal only and the simplified flat: the hand value, the prices still computed
    struct Case {
        uint16_t type;
        uint8_t basis;
    } hand[] = {{0, 2}, {31, 0}, {1031, 0}};
    for (const Case &k : hand) {
        TQXMethod *m = Example(k.type);
        m->Data.SetByte("Typ srovnani", k.basis);
        // any basis but 0 divides by the volume
        At(*m, 0)->SetDouble("OP", 80);
        At(*m, 1)->SetDouble("OP", 100);
        m->Data.SetDouble("Porovnavaci hodnota", 1500000);
        EXPECT_DOUBLE_EQ(Calc(*m), 1500000) << k.type;
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("Porovnavaci hodnota"), 1500000) << k.type;
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("JCena"), 25700) << k.type;
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("VK2"), 2.72) << k.type;
        EXPECT_DOUBLE_EQ(review->Data.GetDouble("Porovnavaci SS"), 1500000) << k.type;
    }

    // a unit price by hand: the value follows it, the mean is still shown
    TQXMethod *manual = Example(0);
    manual->Data.SetBool("IsJCenaManual", true);
    manual->Data.SetDouble("JCena", 20000);
    EXPECT_DOUBLE_EQ(Calc(*manual), 1509200);
    EXPECT_DOUBLE_EQ(manual->Data.GetDouble("JCena"), 20000);
    EXPECT_DOUBLE_EQ(manual->Result.GetDouble("Prum_jedn_cena"), 25700);
}

TEST_F(ComparativeMethodTest, EachStateWritesItsOwnValue)
{
    const double none = NAN;
    struct Case {
        uint32_t state;
        double currentSS, currentBS;  // after the current method
        double bothSS, bothBS;        // after the future method too
    } cases[] = {
        {0, 100000, none, 200000, none},
        {1, none, 100000, none, 200000},
        {2, 100000, 7, 100000, 200000},
    };
    for (const Case &k : cases) {
        review = std::make_unique<TQXReview>(GetBQReview());
        review->Data.SetDword("Typ stavby", k.state);
        review->Data.SetDouble("Porovnavaci BS", 7);
        TQXMethod *current = Comparative(false);
        TQXMethod *future = Comparative(true);
        for (TQXMethod *m : {current, future}) {
            m->Data.SetByte("Typ srovnani", 2);
            m->Data.SetDouble("Porovnavaci hodnota", m == current ? 100000 : 200000);
        }
        const auto expect = [&](double ss, double bs, const char *when) {
            const double SS = review->Data.GetDouble("Porovnavaci SS"), BS = review->Data.GetDouble("Porovnavaci BS");
            if (std::isnan(ss))
                EXPECT_TRUE(std::isnan(SS)) << k.state << when;
            else
                EXPECT_DOUBLE_EQ(SS, ss) << k.state << when;
            if (std::isnan(bs))
                EXPECT_TRUE(std::isnan(BS)) << k.state << when;
            else
                EXPECT_DOUBLE_EQ(BS, bs) << k.state << when;
        };
        Calc(*current);
        expect(k.currentSS, k.currentBS, " current");
        Calc(*future);
        expect(k.bothSS, k.bothBS, " future");
        EXPECT_TRUE(IsFutureStateMethod(future));
        EXPECT_FALSE(IsFutureStateMethod(current));
    }
}

// With "Plochy automaticky" every computation takes the areas the valuation gives at that
// moment: a room added to the house after the comparison was made counts at once.
TEST_F(ComparativeMethodTest, AutomaticAreasFollowTheValuationAtEveryComputation)
{
    const struct {
        const char *Name;
        uint16_t Type;
        const char *Item;  // where the building's counted area is
    } cases[] = {
        {"house", 0, "AdditionalBQ.Prepoctena plocha"},
        {"flat", 3, "Zapocitatelna plocha"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        review = std::make_unique<TQXReview>(GetBQReview());
        review->Data.SetWord("Typ nemovitosti", c.Type);
        TQXMethod *house = AddMethod("SG_OBJEKTY");
        house->Used = true;
        house->Data.SetDouble(c.Item, 192);
        TQXMethod *land = AddMethod("SG_POZEMKY");
        land->Used = true;
        TQXMethod *m = Comparative();
        m->Data.SetBool("Plochy automaticky", true);
        Add(*m, 2000000, 80);
        Add(*m, 2400000, 100, 1.1);
        EXPECT_DOUBLE_EQ(Calc(*m), 25700 * 192);
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("Plocha"), 192);

        house->Data.SetDouble(c.Item, 212);
        EXPECT_DOUBLE_EQ(Calc(*m), 25700 * 212);
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("Plocha"), 212);
        EXPECT_DOUBLE_EQ(review->Data.GetDouble("Porovnavaci SS"), 25700 * 212);

        // typed areas stay
        m->Data.SetBool("Plochy automaticky", false);
        m->Data.SetDouble("Plocha", 100);
        house->Data.SetDouble(c.Item, 300);
        EXPECT_DOUBLE_EQ(Calc(*m), 25700 * 100);
    }
}

// A comparison whose page was never shown is valued with the coefficients the page starts from:
// the computation gives the predefined set to one with at most one coefficient, resetting the
// comparables' overall coefficients as the page did; a user's own set and the unit-by-unit
// comparison keep theirs.
TEST_F(ComparativeMethodTest, ANeverShownComparisonHasThePagesCoefficients)
{
    InstallDefaultCoefficients();
    const struct {
        const char *Name;
        uint16_t Type;
        int Defined;   // the user's definitions before
        int After;     // definitions after the computation
        double Kc;     // the second comparable's overall coefficient after it
        double Value;  // NaN: not computed from the comparables
    } cases[] = {
        {"house, none yet", 0, 0, 7, 1.0, 24500 * 75.46},
        {"house, one left", 0, 1, 7, 1.0, 24500 * 75.46},
        {"house, the user's three", 0, 3, 3, 1.1, 1939322},
        {"flat valued by hand", 31, 0, 7, 1.0, NAN},
        {"land", 5, 0, 7, 1.0, NAN},
        {"apartment building, by units", 6, 0, 0, 1.1, NAN},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        review = std::make_unique<TQXReview>(GetBQReview());
        TQXMethod *m = Example(c.Type);
        for (int i = 0; i < c.Defined; ++i) {
            auto *line = TQXDataClassObject::CreateDCO(m->Data.GetListClass("Koeficienty"));
            line->SetString("Id", ("K" + std::to_string(i + 1)).c_str());
            line->SetString("Nazev", "vlastní"_cz);
            m->Data.GetList("Koeficienty")->Insert(line);
        }
        const double value = Calc(*m);
        EXPECT_EQ(m->Data.GetList("Koeficienty")->GetSize(), c.After);
        EXPECT_EQ(At(*m, 1)->GetList("Koeficienty")->GetSize(), c.Defined == 3 ? 0 : c.After);
        EXPECT_DOUBLE_EQ(At(*m, 1)->GetDouble("KC"), c.Kc);
        if (!std::isnan(c.Value)) {
            EXPECT_DOUBLE_EQ(value, c.Value);
        }
        // the next computation keeps what the first gave
        Calc(*m);
        EXPECT_EQ(m->Data.GetList("Koeficienty")->GetSize(), c.After);
    }
    SetDefaultCoefficientsProc(nullptr);
}

// The bank's income method takes from the rest of the document at every computation what its page
// once took as it opened: the state it values, the valued buildings' reproduction cost and, unless
// set by hand, the maintenance rate by the building's age.
TEST_F(ComparativeMethodTest, BankIncomeTakesTheDocumentsFiguresAtEveryComputation)
{
    TQXMethod *house = AddMethod("SG_OBJEKTY");
    house->Used = true;
    TQXMethod *income = AddMethod("SG_VYNOSY", true);
    TQXDataObject &in = income->Data;
    TQXMVariant *bank = nullptr;
    for (TQXMVariant *v : GetVynosTrhMethod()->Variants)
        if (v->Id == "VYNOSOVA_HODNOTA_BQ_VAR0")
            bank = v;
    ASSERT_NE(bank, nullptr);
    income->SetVariant(bank);
    in.SetDouble("Reprodukci cena", 123);
    in.SetBool("IsFuture", false);
    const struct {
        uint16_t Age;
        bool Manual;
        double Rate;
    } cases[] = {{3, false, 1.5}, {20, false, 2.5}, {40, false, 3.0}, {40, true, 4.25}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Age);
        review->Data.SetDword("Typ stavby", 2);  // the future state's building gives the age
        AddMethod("SG_OBJEKTY", true)->Data.SetWord("Opotrebeni.Stari", c.Age);
        in.SetBool("Is udrzba manual", c.Manual);
        in.SetDouble("Udrzba P", 4.25);
        Calc(*income);
        EXPECT_DOUBLE_EQ(in.GetDouble("Udrzba P"), c.Rate);
        EXPECT_TRUE(in.GetBool("IsFuture"));
        EXPECT_DOUBLE_EQ(in.GetDouble("Reprodukci cena"), SumReproductionCost(review.get(), 0, true));
        review->Objects(true)->Remove(uint16_t(1));
    }
    EXPECT_NE(in.GetDouble("Reprodukci cena"), 123);
}

TEST_F(ComparativeMethodTest, OrientationNamesOfTheUnits)
{
    review->Data.SetWord("Typ nemovitosti", 6);
    TQXDataObject *overview = review->Data.GetDataObject("Přehled jednotek"_cz);
    ASSERT_NE(overview, nullptr);
    auto *flat = TQXDataClassObject::CreateDCO(overview->GetListClass("Byty"));
    flat->SetWord("Orientace", 2);
    overview->GetList("Byty")->Insert(flat);
    auto *other = TQXDataClassObject::CreateDCO(overview->GetListClass("Byty"));
    other->SetWord("Orientace", 9);
    other->SetString("TxtOrientace", "sever");
    overview->GetList("Byty")->Insert(other);
    TQXMethod *m = Comparative();
    for (uint16_t id : {1, 2}) {
        auto *row = TQXDataClassObject::CreateDCO(m->Data.GetListClass("Koef byty orientace"));
        row->SetWord("Id", id);
        row->SetString("Nazev", id == 1 ? "sever" : "jih");
        m->Data.GetList("Koef byty orientace")->Insert(row);
    }
    // never linked to the overview (the link is not stored): the computation links it
    ASSERT_EQ(MethodUnitOverview(m->Data), nullptr);
    Calc(*m);
    EXPECT_EQ(MethodUnitOverview(m->Data), overview);
    EXPECT_EQ(QXToUtf8(flat->GetString("TxtOrientace")), "jih");
    EXPECT_EQ(QXToUtf8(other->GetString("TxtOrientace")), "sever");
}

}  // namespace
