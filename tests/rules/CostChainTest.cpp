// Depreciation, the add-on steps and the structure rows on an object of a test kind.
#include "../model/ModelDoubles.h"
#include "AddOns.h"
#include "KP.h"
#include "Konstrukce.h"
#include "Opotrebeni.h"
#include "Posudek.h"
#include "QXConsistList.h"
#include "QXExpression.h"
#include "Rules.h"
#include "RulesTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{

using rulestest::AddRow;

// Runs the cost rules on an object whose data class is declared here with the item names the rules
// read and write. Each test fills records and lists by name, calls a step such as
// ComputeOpotrebeni, ApplyPamatka or ComputeK4, and then looks at both the returned number and
// what the step stored in the object. The Check functions put messages into a TQXConsistList, and
// the Make...Output functions build report objects from the state an earlier step or the test left
// behind. SetUp registers the rules before it looks up their classes, and gives each test a new
// object of one shared class.
class CostChainTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Has to come before the item table: the table is static, so its FindDataClass calls run
        // once, on the first SetUp, and need the classes registered by then.
        RegisterRules();
        static DataItem ObjectItems[] = {
            {"Opotrebeni", QX_DATAOBJECT, GetOpotrebeniAnalytClass(), 0, 0, true, nullptr},
            {"Vybaveni", QX_LIST, GetVybaveniItemClass(), 0, 0, true, nullptr},
            {"Manual", QX_BYTE, {}, 0, 0, true, nullptr},
            {"Is nedostavba", QX_BOOL, {}, 0, 0, true, nullptr},
            {"Pamatka", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_KULTURNI_PAMATKA"), 0, 0, true,
             nullptr},
            {"Nedostavba", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_NEDOKONCENA_STAVBA"), 0, 0, true,
             nullptr},
            {"VPodil", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_VLASTNICKY_PODIL"), 0, 0, true,
             nullptr},
            {"Radon", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_RADON"), 0, 0, true, nullptr},
            {"Součet podílů"_cz, QX_DOUBLE, {}, 0, 0, false, nullptr},
            {"Some description", QX_BOOL, {}, 0, 0, false, nullptr},
            {"Rozestavenost", QX_DOUBLE, {}, 0, 0, false, nullptr},
            {},
        };
        // The class lives as long as the process and is shared by all the tests; the object below
        // is new for each, so values set in one test do not reach the next.
        static TQXDataClass cls("DC_TEST_STAVBA", 0, ObjectItems);
        object = std::make_unique<TQXDataClassObject>(&cls);
        // The records are created up front because the tests use them at once, through Record() or
        // dotted names such as "Pamatka.Is pamatka".
        object->CreateDataObject("Opotrebeni");
        for (const char *item : {"Pamatka", "Nedostavba", "VPodil", "Radon"})
            object->CreateDataObject(item);
    }
    TQXDataObject *Record() { return object->GetDataObject("Opotrebeni"); }
    // Adds a row to the object's list; the returned pointer is for editing and is not to be
    // deleted. k counts from 0 while the messages count from 1, so k = 0 is reported as
    // construction 1. zp is the basic share and podil the percentage of the construction this row
    // covers.
    TQXDataObject *AddEquipment(uint8_t k, double zp, uint8_t podil = 100)
    {
        TQXDataObject *row = AddRow(*object, "Vybaveni", GetVybaveniItemClass());
        row->SetByte("Konstrukce", k);
        row->SetDouble("ZP", zp);
        row->SetByte("Podil", podil);
        return row;
    }
    std::unique_ptr<TQXDataClassObject> object;
};

TEST_F(CostChainTest, MethodChoiceByEditionAndCategory)
{
    // The choice also writes to the record. In edition 3 type 5 ends as the 80 % linear method and
    // the stored type is reset to 0, while edition 141 keeps type 5 and answers with the cubic
    // method. The annex is 14 in the rows up to edition 6 and 15 in the rows from 13 on.
    struct Case {
        uint8_t D, type, category, method, typeAfter, annex;
    } cases[] = {
        {3, 2, 0, OPOT_ANALYTIC, 2, 14},   {3, 5, 0, OPOT_LINEAR_80, 0, 14},
        {5, 0, 4, OPOT_LINEAR_85, 0, 14},  {6, 2, 4, OPOT_ANALYTIC, 2, 14}, // list B from 6
        {141, 5, 0, OPOT_CUBIC, 5, 15},    {32, 3, 5, OPOT_SEMIQUADRATIC, 3, 15},
        {13, 1, 11, OPOT_ESTIMATE, 1, 15}, {13, 2, 11, OPOT_LINEAR_85, 0, 15},
        {3, 0, 8, OPOT_LINEAR_80, 0, 14},  {3, 0, 77, OPOT_LINEAR, 0, 14},
    };
    for (const Case &c : cases) {
        // Set again for each case, because the call may have replaced the type.
        Record()->SetByte("Opotrebeni typ", c.type);
        EXPECT_EQ(SelectOpotrebeniMethod(c.D, c.type, c.category, Record()), c.method)
            << int(c.D) << " " << int(c.category);
        EXPECT_EQ(Record()->GetByte("Opotrebeni typ"), c.typeAfter);
        EXPECT_EQ(Record()->GetByte("Priloha opot"), c.annex);
    }
}

TEST_F(CostChainTest, PercentOfEveryMethod)
{
    // Linear wear is age over total, so 30 / 80 = 37.5 %. Quadratic wear at 40 of 100 is 0.4 x 0.4
    // = 16 %, and the semiquadratic is the mean of both, (40 + 16) / 2 = 28 %. A total lifetime of
    // 0 counts as fully worn. In the last row 40 / 50 gives 80 %.
    struct Case {
        uint8_t method;
        uint16_t age, rest, total;
        double longLived, result, stored;
    } cases[] = {
        {OPOT_LINEAR, 30, 50, 80, 0, 37.5, 37.5},      {OPOT_LINEAR_80, 70, 10, 80, 0, 80, 87.5},
        {OPOT_LINEAR_85, 70, 10, 80, 0, 85, 87.5},     {OPOT_LINEAR, 30, 50, 0, 0, 100, 100},
        {OPOT_SEMIQUADRATIC, 40, 60, 100, 0, 28, 28},  {OPOT_QUADRATIC, 40, 60, 100, 0, 16, 16},
        {OPOT_CUBIC, 40, 60, 100, 50, 74.074, 74.074}, {OPOT_CUBIC, 0, 0, 100, 50, 100, 100},
        {OPOT_CUBIC, 40, 20, 100, 50, 80, 80}, // rest below age: T' = trunc(0.5 x 0.5 x 40 + 40) = 50
    };
    for (const Case &c : cases) {
        Record()->SetWord("Stari", c.age);
        Record()->SetWord("Dalsi zivotnost", c.rest);
        Record()->SetWord("Celkova zivotnost", c.total);
        Record()->SetDouble("Konstr dlouhe ziv", c.longLived);
        // Only the returned value is capped. For 70 of 80 years the 80 % method returns 80, while
        // the record keeps 87.5.
        EXPECT_DOUBLE_EQ(ComputeOpotrebeni(object.get(), nullptr, c.method), c.result) << int(c.method);
        EXPECT_DOUBLE_EQ(Record()->GetDouble("Opotrebeni"), c.stored) << int(c.method);
    }
    Record()->SetDouble("Opotrebeni", 12.5);
    EXPECT_DOUBLE_EQ(ComputeOpotrebeni(object.get(), nullptr, OPOT_ESTIMATE), 12.5);
    // Without a method the result is NaN, not 0, so it cannot be taken for an object without wear.
    EXPECT_TRUE(std::isnan(ComputeOpotrebeni(object.get(), nullptr, OPOT_NONE)));

    auto element =
        std::unique_ptr<TQXDataClassObject>(TQXDataClassObject::CreateDCO(GetAnalytikaItemClass()));
    element->SetWord("Stari", 10);
    element->SetWord("Celk ziv", 0);
    // For a single element the object may be null, since the element carries its own age and
    // lifetime. Here too a lifetime of 0 means 100 %.
    EXPECT_EQ(ComputeOpotrebeni(nullptr, element.get(), OPOT_ELEMENT), 100);
    element->SetWord("Celk ziv", 30);
    // 10 / 30, rounded to two decimals of a percent.
    EXPECT_DOUBLE_EQ(ComputeOpotrebeni(nullptr, element.get(), OPOT_ELEMENT), 33.33);
    // 0xFFFF marks an empty word item. Without an age the wear cannot be computed, so the value
    // stored in Opot is used, and an empty one counts as 0.
    element->SetWord("Stari", 0xFFFF);
    element->SetDouble("Opot", 7);
    EXPECT_EQ(ComputeOpotrebeni(nullptr, element.get(), OPOT_ELEMENT), 7); // the stored value
    element->SetDouble("Opot", NAN);
    EXPECT_EQ(ComputeOpotrebeni(nullptr, element.get(), OPOT_ELEMENT), 0);
}

TEST_F(CostChainTest, LifetimeCompletion)
{
    // The third argument tells which item was just entered, and the others are completed from it.
    // The current year is passed in as 2024, so the results do not depend on the clock.
    TQXDataObject *r = Record();
    double percent = -1;
    r->SetWord("Celkova zivotnost", 25);
    r->SetWord("Stari", 30);
    // An age of 30 exceeds the total of 25, so the total is raised to 30. That leaves a rest of 0,
    // 100 % wear and the year 2024 - 30 = 1994.
    ASSERT_TRUE(UpdateOpotrebeniLifetime(r, OPOT_LINEAR, 0, percent, 2024));
    EXPECT_EQ(r->GetWord("Celkova zivotnost"), 30);
    EXPECT_EQ(r->GetWord("Dalsi zivotnost"), 0);
    EXPECT_EQ(r->GetWord("Rok v"), 1994);
    EXPECT_DOUBLE_EQ(percent, 100);

    r->SetString("Rok", "1990+4");
    r->SetWord("Celkova zivotnost", 100);
    // With the year as the entered item, 1990+4 is evaluated to 1994. The age becomes 30, the rest
    // 100 - 30 = 70 and the wear 30 %.
    ASSERT_TRUE(UpdateOpotrebeniLifetime(r, OPOT_LINEAR, 6, percent, 2024));
    EXPECT_EQ(r->GetWord("Stari"), 30);
    EXPECT_EQ(r->GetWord("Dalsi zivotnost"), 70);
    EXPECT_DOUBLE_EQ(percent, 30);

    r->SetWord("Stari", 0xFFFF);
    // With the age empty, an entry of kind 0 has nothing to complete from and the call fails.
    // Entering the rest, as below, gives the age: 100 - 40 = 60.
    EXPECT_FALSE(UpdateOpotrebeniLifetime(r, OPOT_LINEAR, 0, percent, 2024));
    r->SetWord("Dalsi zivotnost", 40);
    ASSERT_TRUE(UpdateOpotrebeniLifetime(r, OPOT_LINEAR, 1, percent, 2024)); // age from total - rest
    EXPECT_EQ(r->GetWord("Stari"), 60);
    EXPECT_FALSE(UpdateOpotrebeniLifetime(r, OPOT_ANALYTIC, 1, percent, 2024));
    // A value no computation yields, so that an untouched percent can be recognised after the
    // call.
    percent = -1;
    ASSERT_TRUE(UpdateOpotrebeniLifetime(r, OPOT_ESTIMATE, 2, percent, 2024));
    EXPECT_EQ(percent, -1); // the estimate completes the items only
}

// The year of construction as typed: an expression, or text the item cannot hold as a year.
TEST_F(CostChainTest, YearOfConstructionAsTyped)
{
    // Decimals are cut off, so 1994,7 is 1994. 70000 does not fit the 16-bit item, and 65535 is
    // itself the mark of an empty one, so neither can be kept as a year.
    struct Case {
        const char *typed;
        uint16_t year;  // 0xFFFF: no year
    } cases[] = {
        {"1990+4", 1994},
        {"1994,7", 1994},
        {"abc", 0xFFFF},
        {"-312,5", 0xFFFF},  // the keys "-3" then "12,5"
        {"70000", 0xFFFF},
        {"65535", 0xFFFF},
        {"1e308", 0xFFFF},
        {"", 0},  // nothing typed counts as 0
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        TQXDataObject *r = Record();
        r->SetString("Rok", c.typed);
        // An age of 10 would mean the year 2014. No case expects that, so the typed text decides
        // the year.
        r->SetWord("Stari", 10);
        r->SetWord("Celkova zivotnost", 80);
        double percent = -1;
        UpdateOpotrebeniLifetime(r, OPOT_LINEAR, 1, percent, 2024);
        EXPECT_EQ(r->GetWord("Rok v"), c.year);
    }
}

TEST_F(CostChainTest, ChecksOfTheRecords)
{
    struct Case {
        uint8_t method, D;
        const char *message;
    } cases[] = {
        {OPOT_LINEAR, 13, "Chybí uvedena celková předpokládaná životnost objektu"},
        {OPOT_CUBIC, 13, "Chybí uvedeno opotřebení prvků s dlouhodobou životností"},
        {OPOT_ESTIMATE, 13, "Chybí uvedeno opotřebení objektu"},
    };
    for (const Case &c : cases) {
        auto r = std::unique_ptr<TQXDataClassObject>(TQXDataClassObject::CreateDCO(GetOpotrebeniBaseClass()));
        r->SetByte("Opotrebeni met", c.method);
        // NaN is how an empty double item is stored. Both values are emptied so that each method
        // finds the one it needs missing.
        r->SetDouble("Konstr dlouhe ziv", NAN);
        r->SetDouble("Opotrebeni", NAN);
        TQXConsistList list;
        CheckOpotrebeni(r.get(), list, c.D);
        ASSERT_TRUE(list.IsError());
        EXPECT_EQ(QXToUtf8(list.GetItem(0).Text), c.message);
    }
    auto r = std::unique_ptr<TQXDataClassObject>(TQXDataClassObject::CreateDCO(GetOpotrebeniBaseClass()));
    r->SetByte("Opotrebeni met", OPOT_ESTIMATE);
    r->SetDouble("Opotrebeni", 10);
    TQXConsistList plain, bank;
    CheckOpotrebeni(r.get(), plain, 13);
    // The same estimate of 10 % draws a warning in edition 13 and no message in edition 141.
    CheckOpotrebeni(r.get(), bank, 141);
    EXPECT_TRUE(plain.IsWarning());
    EXPECT_TRUE(bank.IsEmpty());
}

TEST_F(CostChainTest, AnalyticCheckSumsEachConstruction)
{
    // Replaces the elements, runs the analytic check on them and returns all the messages, so one
    // comparison covers both their text and their number.
    const auto check = [&](std::initializer_list<std::pair<uint8_t, double>> elements) {
        // The record is reused between calls; elements left from the previous one would be added
        // to the sums.
        object->GetDataObject("Opotrebeni")->GetList("Items")->Clear();
        for (auto [k, share] : elements) {
            TQXDataObject *e = AddRow(*Record(), "Items", GetAnalytikaItemClass());
            e->SetByte("Konstrukce", k);
            e->SetDouble("OP", 10);
            e->SetDouble("Podil", share);
        }
        Record()->SetByte("Opotrebeni met", OPOT_ANALYTIC);
        TQXConsistList list;
        CheckOpotrebeni(Record(), list, 13);
        std::vector<std::string> texts;
        for (uint32_t i = 0; i < list.Count(); ++i)
            texts.push_back(QXToUtf8(list.GetItem(i).Text));
        return texts;
    };
    EXPECT_TRUE(check({{1, 60}, {1, 40}}).empty());
    // Construction 1 reaches only 60 % and is reported as number 2, because the message counts
    // from 1. Construction 2 has its full 100 % and stays silent.
    EXPECT_EQ(check({{1, 60}, {2, 100}}),
              std::vector<std::string>{
                  "Součet objemových podílů konstrukce č. 2 standard je 60,00 % a musí být 100.00 %"});
    // An empty list is not accepted as complete: the first construction is reported with a sum of
    // 0.
    EXPECT_EQ(check({}), std::vector<std::string>{
                             "Součet objemových podílů konstrukce č. 1 je 0,00 % a musí být 100.00 %"});
}

TEST_F(CostChainTest, AnalyticPercentWeighsTheElements)
{
    // Each construction gets an equipment row and an analytic element with the same share. With a
    // lifetime of 100, the ages 20 and 50 are directly the percentages of wear.
    for (auto [k, zp, age] : {std::tuple{0, 60.0, 20}, std::tuple{1, 40.0, 50}}) {
        AddEquipment(static_cast<uint8_t>(k), zp);
        TQXDataObject *e = AddRow(*Record(), "Items", GetAnalytikaItemClass());
        e->SetByte("Konstrukce", static_cast<uint8_t>(k));
        e->SetDouble("OP", zp);
        e->SetWord("Stari", static_cast<uint16_t>(age));
        e->SetWord("Celk ziv", 100);
    }
    // 0.6 x 20 % + 0.4 x 50 %
    EXPECT_DOUBLE_EQ(ComputeOpotrebeni(object.get(), nullptr, OPOT_ANALYTIC), 32);
    // SP keeps the sum of the elements' shares, 60 + 40.
    EXPECT_DOUBLE_EQ(Record()->GetDouble("SP"), 100);
}

TEST_F(CostChainTest, MonumentUnderTheFirstEditions)
{
    bool monument = false, wear = false;
    object->SetBool("Pamatka.Is pamatka", true);
    object->SetByte("Pamatka.Kategorie pamatky", 1);
    object->SetWord("Opotrebeni.Stari", 40);
    object->SetDouble("Pamatka.Naklady na obnoveni", 100000);
    // The restoration costs are deducted from the raised price: 7 600 000 without them, as the
    // next call shows, less the 100 000 entered here.
    EXPECT_DOUBLE_EQ(ApplyPamatka(object.get(), 1, 1000000, monument, wear), 7500000);
    EXPECT_TRUE(monument);
    EXPECT_FALSE(wear);
    EXPECT_DOUBLE_EQ(object->GetDouble("Pamatka.Vychozi cena"), 1000000);
    // No restoration costs entered (the check does not ask for them): nothing is deducted.
    object->SetDouble("Pamatka.Naklady na obnoveni", std::nan(""));
    EXPECT_DOUBLE_EQ(ApplyPamatka(object.get(), 1, 1000000, monument, wear), 7600000);
    // The caller owns the report object, hence the unique_ptr. It takes its prices from what
    // ApplyPamatka has just stored, so the step has to run first.
    std::unique_ptr<TQXDataObject> national(MakePamatkaOutput(object.get(), 1));
    EXPECT_FALSE(national->GetBool("IS NAKLADY"));
    EXPECT_DOUBLE_EQ(national->GetDouble("MCENA2"), 7600000);
    EXPECT_DOUBLE_EQ(national->GetDouble("NOVA CENA"), 7600000);

    object->SetByte("Pamatka.Kategorie pamatky", 0);
    object->SetWord("Opotrebeni.Stari", 100);
    // The costs are still empty here, so the price differs from the previous one through the
    // category and the age alone. This case sets the wear flag, which category 1 at age 40 left
    // false.
    EXPECT_DOUBLE_EQ(ApplyPamatka(object.get(), 1, 1000000, monument, wear), 2500000);
    EXPECT_TRUE(wear);

    TQXDataObject *art =
        AddRow(*object, "Pamatka.Umelecke predmety", TQXDataClass::FindDataClass("DC_UMELECKE_PREDMETY"));
    art->SetString("Nazev predmetu", "Socha");
    art->SetDouble("Cena predmetu", 5000);
    // In edition 3 the works of art are added to the price, 1000 + 5000. In edition 4 the step
    // leaves the price as it is.
    EXPECT_DOUBLE_EQ(ApplyPamatka(object.get(), 3, 1000, monument, wear), 6000);
    EXPECT_DOUBLE_EQ(ApplyPamatka(object.get(), 4, 1000, monument, wear), 1000);

    std::unique_ptr<TQXDataObject> out(MakePamatkaOutput(object.get(), 2));
    EXPECT_FALSE(out->GetBool("IS KOEF"));
    EXPECT_DOUBLE_EQ(out->GetDouble("NOVA CENA"), 5000);

    // An art object priced at 0 counts as not filled in.
    art->SetDouble("Cena predmetu", 0);
    TQXConsistList list;
    CheckPamatka(object->GetDataObject("Pamatka"), list, 3);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(QXToUtf8(list.GetItem(0).Text), "Musí být vyplněna položka cena.");
}

TEST_F(CostChainTest, UnfinishedConstructionInBothModes)
{
    bool unfinished = false;
    object->SetDouble("Nedostavba.Koeficient", 0.5);
    // A coefficient of 0.5 is already stored, yet the price stays 1000: the step acts on the flag,
    // not on the presence of a coefficient.
    EXPECT_DOUBLE_EQ(ApplyNedostavba(object.get(), 13, 1000, unfinished, NEDOSTAVBA_SIMPLE), 1000);
    EXPECT_DOUBLE_EQ(object->GetDouble("Nedostavba.Koeficient"), 0.5); // unchanged without the flag

    object->SetBool("Nedostavba.Is nedostavba", true);
    EXPECT_DOUBLE_EQ(ApplyNedostavba(object.get(), 13, 1000, unfinished, NEDOSTAVBA_SIMPLE),
                     1000); // empty: k = 1
    TQXDataClass *item = TQXDataClass::FindDataClass("DC_NEDOKONCENA_ITEM");
    for (auto [share, built] : {std::pair{60.0, 50.0}, std::pair{40.0, 100.0}}) {
        TQXDataObject *e = AddRow(*object, "Nedostavba.Konstrukce", item);
        e->SetString("Jmeno konstrukce", "K");
        e->SetDouble("Obj podil konstrukce", share);
        e->SetDouble("Rozestavenost konstrukce", built);
    }
    // The coefficient is the sum of share times completion, 0.6 x 0.5 + 0.4 x 1 = 0.7. The report
    // below gives the missing part as a percentage, 100 - 70 = 30.
    EXPECT_DOUBLE_EQ(ApplyNedostavba(object.get(), 13, 1000, unfinished, NEDOSTAVBA_SIMPLE), 700);
    EXPECT_TRUE(unfinished);
    std::unique_ptr<TQXDataObject> out(MakeNedostavbaOutput(object.get()));
    EXPECT_DOUBLE_EQ(out->GetDouble("Procento R"), 30);
    EXPECT_DOUBLE_EQ(out->GetDouble("Koeficient R"), 0.7);
    EXPECT_EQ(out->GetList("Konstrukce")->GetSize(), 2);

    AddEquipment(0, 100);
    // Preset to true to show that the call clears it. The single equipment row covers 100 % and
    // has no unfinished part entered, so the price is not reduced.
    unfinished = true;
    EXPECT_DOUBLE_EQ(ApplyNedostavba(object.get(), 13, 1000, unfinished, NEDOSTAVBA_EQUIPMENT), 1000);
    EXPECT_FALSE(unfinished);
    EXPECT_FALSE(object->GetBool("Nedostavba.Is simple"));
}

TEST_F(CostChainTest, ShareAndRadon)
{
    bool applied = false;
    double factor = 0;
    object->SetBool("VPodil.Is vpodil", true);
    object->SetDword("VPodil.Podil 1", 1);
    object->SetDword("VPodil.Podil 2", 3);
    // The step rounds the price of a third to hundredths, 333333.33. The report rounds the share
    // to 0.3333 first and multiplies afterwards, which gives 333300.
    EXPECT_DOUBLE_EQ(ApplyVPodil(object.get(), 13, 1000000, applied, factor), 333333.33);
    EXPECT_TRUE(applied);
    std::unique_ptr<TQXDataObject> out(MakeVPodilOutput(object.get()));
    EXPECT_DOUBLE_EQ(out->GetDouble("Podil koef"), 0.3333);
    EXPECT_DOUBLE_EQ(out->GetDouble("Podil U cena"), 333300);

    // A share the check refuses is reported and the step is skipped.
    struct Case {
        uint32_t p1, p2;
        const char *error;
    } cases[] = {{2, 1, "Vlastnický podíl musí být menší než 1."},
                 {1, 0, "Jmenovatel vlastnického podílu nesmí být 0."},
                 {1, 1, nullptr}};
    // A share of 1/1 passes the check and still counts as applied. For 2/1 and 1/0 the price comes
    // back unchanged and the factor is 1, so a zero denominator does not spread into the result.
    for (const Case &c : cases) {
        object->SetDword("VPodil.Podil 1", c.p1);
        object->SetDword("VPodil.Podil 2", c.p2);
        TQXConsistList list;
        CheckVPodil(object->GetDataObject("VPodil"), list);
        // Cleared each time, or a true from an earlier call would hide a step that was skipped.
        applied = false;
        const double price = ApplyVPodil(object.get(), 13, 1000, applied, factor);
        if (c.error) {
            ASSERT_EQ(list.Count(), 1u);
            EXPECT_EQ(QXToUtf8(list.GetItem(0).Text), c.error);
            EXPECT_EQ(price, 1000);
            EXPECT_FALSE(applied);
            EXPECT_EQ(factor, 1.0);
            EXPECT_EQ(ApplyVPodilPlain(object->GetDataObject("VPodil"), 1000), 1000);
        } else {
            EXPECT_TRUE(list.IsEmpty());
            EXPECT_TRUE(applied);
        }
    }

    object->SetBool("Radon.Is radon", true);
    applied = false;
    // The radon reduction starts with edition 3, where 1000 x 0.93 = 930. The report gives the
    // difference of 70 and cites paragraph 20 for edition 12 and 21 for edition 13.
    EXPECT_DOUBLE_EQ(ApplyRadon(object.get(), 2, 1000, applied, factor), 1000);
    EXPECT_FALSE(applied);
    EXPECT_DOUBLE_EQ(ApplyRadon(object.get(), 3, 1000, applied, factor), 930);
    EXPECT_DOUBLE_EQ(factor, 0.93);
    std::unique_ptr<TQXDataObject> radon12(MakeRadonOutput(object.get(), 12));
    std::unique_ptr<TQXDataObject> radon13(MakeRadonOutput(object.get(), 13));
    EXPECT_EQ(radon12->GetByte("Paragraf radon"), 20);
    EXPECT_EQ(radon13->GetByte("Paragraf radon"), 21);
    EXPECT_DOUBLE_EQ(radon13->GetDouble("Radon srazka"), 70);
}

TEST_F(CostChainTest, SharesRescaleToAHundred)
{
    for (int i = 0; i < 3; ++i)
        AddEquipment(static_cast<uint8_t>(i), 1)->SetDouble("K4 norm", 1);
    // Three equal shares round to 33.33 each and add up to 99.99. The missing 0.01 goes to the
    // first row, so the shares make exactly 100.
    NormalizeShares(object->GetList("Vybaveni"), "K4 norm", 2);
    const TQXList *rows = object->GetList("Vybaveni");
    const double expected[] = {33.34, 33.33, 33.33};
    for (uint16_t i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(dynamic_cast<TQXDataObject *>(rows->GetItem(i))->GetDouble("K4 norm"), expected[i]);
}

TEST_F(CostChainTest, EquipmentCheckGroupsTheShares)
{
    // Same pattern as in the analytic check: the rows are replaced, the check runs and all its
    // messages come back as texts.
    const auto check = [&](std::initializer_list<std::pair<uint8_t, uint8_t>> rows) {
        object->GetList("Vybaveni")->Clear();
        for (auto [k, podil] : rows)
            AddEquipment(k, 10, podil);
        TQXConsistList list;
        CheckVybaveni(object.get(), list);
        std::vector<std::string> texts;
        for (uint32_t i = 0; i < list.Count(); ++i)
            texts.push_back(QXToUtf8(list.GetItem(i).Text));
        return texts;
    };
    EXPECT_TRUE(check({{0, 60}, {0, 40}, {1, 100}}).empty());
    // Rows of the same construction are added before the comparison, so 60 + 30 gives 90 % and a
    // single message for number 1, not one for each row.
    EXPECT_EQ(check({{0, 60}, {0, 30}, {1, 100}}),
              std::vector<std::string>{
                  "Součet objemových podílů konstrukce č. 1 ve vybavení stavby je 90% a má být 100%"});
    EXPECT_EQ(check({}),
              std::vector<std::string>{
                  "Součet objemových podílů konstrukce č. 1 ve vybavení stavby je 0% a má být 100%"});
    object->GetList("Vybaveni")->Clear();
    TQXDataObject *row = AddEquipment(0, 100);
    // A construction may carry one grade at a time, and marking both S1 and S3 is refused with one
    // message.
    row->SetBool("S1", true);
    row->SetBool("S3", true);
    TQXConsistList list;
    CheckVybaveni(object.get(), list);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(QXToUtf8(list.GetItem(0).Text), "Nesmí být zároveň uvedeno více typů vybavení konstrukce");
}

TEST_F(CostChainTest, K4AndCompletionFromTheEquipment)
{
    for (double zp : {50.0, 30.0, 20.0})
        AddEquipment(0, zp);
    auto *missing = dynamic_cast<TQXDataObject *>(object->GetList("Vybaveni")->GetItem(2));
    // ComputeK4 works on the data of the method, so the object is assigned to it first, and again
    // after the edits below. ComputeDokoncenost takes the object directly.
    TQXMethod method;
    method.Data.SetDataClass(object->GetDataClass());
    method.Data.Assign(object.get());
    // New rows count as standard, so their full shares of 50, 30 and 20 add up to 1.
    EXPECT_DOUBLE_EQ(ComputeK4(&method), 1.0);
    EXPECT_DOUBLE_EQ(method.Data.GetDouble("Součet podílů"_cz), 100);
    EXPECT_DOUBLE_EQ(ComputeDokoncenost(object.get()), 100);

    missing->SetBool("S2", false);
    missing->SetBool("S4", true);
    auto *below = dynamic_cast<TQXDataObject *>(object->GetList("Vybaveni")->GetItem(0));
    below->SetBool("S2", false);
    below->SetBool("S1", true);
    below->SetBool("S3", true); // S1 wins
    method.Data.Assign(object.get());
    // The first row, below standard, contributes 23 of its 50, the standard row its full 30 and
    // the absent one 0, hence 0.23 + 0.3.
    EXPECT_DOUBLE_EQ(ComputeK4(&method), 0.23 + 0.3);
    auto *row0 = dynamic_cast<TQXDataObject *>(method.Data.GetList("Vybaveni")->GetItem(0));
    EXPECT_EQ(QXToUtf8(row0->GetString("S")), "P");
    EXPECT_DOUBLE_EQ(row0->GetDouble("K4"), 23);
    auto *row2 = dynamic_cast<TQXDataObject *>(method.Data.GetList("Vybaveni")->GetItem(2));
    EXPECT_EQ(QXToUtf8(row2->GetString("S")), "C");
    EXPECT_DOUBLE_EQ(row2->GetDouble("K4"), 0);

    object->GetList("Vybaveni")->Clear();
    AddEquipment(0, 60)->SetDouble("Rozestavenost", 50);
    AddEquipment(1, 40);
    // 60 x 50 % + 40 x 100 % = 70. A row without Rozestavenost counts as finished.
    EXPECT_DOUBLE_EQ(ComputeDokoncenost(object.get()), 70);
    EXPECT_DOUBLE_EQ(object->GetDouble("Rozestavenost"), 70);
    EXPECT_EQ(GetMovitaParagraph(12), 17);
    EXPECT_EQ(GetMovitaParagraph(141), 18);
    EXPECT_EQ(GetMovitaParagraph(2), 18);
}

// K4 and the completion kept between computations: after each kind of edit the result
// (returned, in the data and in every row) is bit for bit the one of a computation from scratch.
TEST_F(CostChainTest, KeptStepsEqualAComputationFromScratch)
{
    TQXMethod method;
    method.Data.SetDataClass(object->GetDataClass());
    struct TStep {
        const char *Name;
        TQXDataObject *Data;
        std::function<double()> Compute;
    };
    // The two steps keep their rows in different places: K4 in the method's data, the completion
    // in the object. Data names the one whose state is compared.
    const TStep steps[] = {
        {"K4", &method.Data, [&] { return ComputeK4(&method); }},
        {"completion", object.get(), [&] { return ComputeDokoncenost(object.get()); }},
    };
    for (const TStep &step : steps) {
        SCOPED_TRACE(step.Name);
        TQXDataObject &data = *step.Data;
        using TState = std::vector<uint64_t>;
        // Comparing bit patterns makes equal NaNs match, which == would not, and catches
        // differences that a tolerance would hide.
        const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
        // Collects all that a step may leave behind: the returned number, the sums on the object
        // and the texts and numbers of each row. An item the kept path forgets to refresh then
        // shows up as a difference.
        const auto state = [&](double returned) {
            TState out{bits(returned), bits(data.GetDouble("Součet podílů"_cz)), bits(data.GetDouble("Rozestavenost")),
                       data.GetBool("Some description")};
            TQXList *rows = data.GetList("Vybaveni");
            for (uint16_t i = 0; i < rows->GetSize(); ++i) {
                auto *row = dynamic_cast<TQXDataObject *>(rows->GetItem(i));
                for (const char *text : {"S", "Druh"}) {
                    const std::string t = QXToUtf8(row->GetString(text));
                    out.push_back(std::hash<std::string>{}(t));
                }
                for (const char *item : {"K", "K4", "K4 norm", "Dokončenost"_cz, "D norm"})
                    out.push_back(bits(row->GetDouble(item)));
            }
            return out;
        };
        const auto add = [&](uint8_t k, double zp, uint8_t podil = 100) {
            TQXDataObject *row = AddRow(data, "Vybaveni", GetVybaveniItemClass());
            row->SetByte("Konstrukce", k);
            row->SetDouble("ZP", zp);
            row->SetByte("Podil", podil);
            return row;
        };
        // Fetched anew by index on each use, since the edits remove rows and shift those behind
        // them.
        const auto row = [&](uint16_t i) { return dynamic_cast<TQXDataObject *>(data.GetList("Vybaveni")->GetItem(i)); };
        // Clears all the marks before setting one, because a row with several would be decided by
        // their precedence and not by the edit.
        const auto mark = [&](uint16_t i, const char *flag) {
            for (const char *f : {"S1", "S2", "S3", "S4", "S5"})
                row(i)->SetBool(f, false);
            row(i)->SetBool(flag, true);
        };
        struct TCase {
            const char *Edit;
            std::function<void()> Apply;
        };
        // The edits build on each other, so their order matters: rows 0 to 3 must exist until the
        // removal. Assigning through GetString changes the text in place without a setter call, so
        // the kept state cannot rely on setters to notice a change.
        const TCase cases[] = {
            {"nothing", [] {}},
            {"below standard", [&] { mark(0, "S1"); }},
            {"standard again", [&] { mark(0, "S2"); }},
            {"above standard", [&] { mark(1, "S3"); }},
            {"absent", [&] { mark(2, "S4"); }},
            {"added", [&] { mark(2, "S5"); }},
            {"share of the part", [&] { row(3)->SetByte("Podil", 40); }},
            {"basic share", [&] { row(1)->SetDouble("ZP", 21.7); }},
            {"no basic share", [&] { row(1)->SetDouble("ZP", 0); }},
            {"under construction", [&] { row(0)->SetDouble("Rozestavenost", 37.5); }},
            {"a result overwritten (a file read, an undo)", [&] { row(3)->SetDouble("K4 norm", 12); }},
            {"K4 overwritten", [&] { row(0)->SetDouble("K4", 3); }},
            {"a mark text overwritten in place", [&] { row(2)->GetString("S") = "Q"; }},
            {"a kind text overwritten in place", [&] { row(1)->GetString("Druh") = "Jiný"_cz; }},
            {"described", [&] { row(1)->SetString("Popis", "Cihelné zdivo"_cz); }},
            {"described otherwise", [&] { row(1)->GetString("Popis") = "Kamenné zdivo"_cz; }},
            {"no description", [&] { row(1)->GetString("Popis") = ""; }},
            {"row added", [&] { add(5, 11.1, 60)->SetDouble("Rozestavenost", 80); }},
            {"row removed", [&] { data.GetList("Vybaveni")->Remove(uint16_t{1}); }},
            {"all rows removed", [&] { data.GetList("Vybaveni")->Clear(); }},
            {"rows again", [&] {
                 add(0, 33.33)->SetDouble("Rozestavenost", 50);
                 add(1, 33.33);
                 add(2, 33.34)->SetDouble("Rozestavenost", 10);
             }},
        };
        // The basic shares add up to 100: 33.33 + 23.8 + 19.07 + 23.8.
        add(0, 33.33)->SetDouble("Rozestavenost", 50);
        add(1, 23.8);
        add(2, 19.07)->SetDouble("Rozestavenost", 10);
        add(3, 23.8, 60);
        // Fills the kept state before the first edit; without it the first case would itself start
        // from scratch.
        step.Compute();
        for (const TCase &c : cases) {
            SCOPED_TRACE(c.Edit);
            c.Apply();
            const TState kept = state(step.Compute());
            // Computing again without an edit must change nothing, neither the result nor the
            // rows.
            const TState again = state(step.Compute());
            // Drops what is kept, so the next computation gives the reference. It also leaves a
            // fresh state for the next edit to start from.
            ForgetKeptCompletion();
            const TState fresh = state(step.Compute());
            EXPECT_EQ(kept, fresh);
            EXPECT_EQ(again, fresh);
        }
    }
}

TEST_F(CostChainTest, RowChecksWantAreaHeightAndVolume)
{
    std::unique_ptr<TQXDataObject> floor(
        TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PODLAZI")));
    TQXConsistList list;
    CheckPodlazi(floor.get(), list);
    // Both messages are expected at once: the check goes on after the first missing item, and the
    // height comes second.
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(QXToUtf8(list.GetItem(1).Text), "Musí být vyplněna výška podlaží.");
    // The area is an expression item and is entered as typed, with a decimal comma.
    floor->SetExpression("Plocha", TQXExpression("12,5"));
    floor->SetDouble("Vyska", 3);
    TQXConsistList ok;
    CheckPodlazi(floor.get(), ok);
    EXPECT_TRUE(ok.IsEmpty());
    std::unique_ptr<TQXDataObject> volume(
        TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_OP")));
    TQXConsistList v;
    CheckOP(volume.get(), v);
    EXPECT_EQ(QXToUtf8(v.GetItem(0).Text), "Musí být zadán obestavěný prostor.");
}

TEST_F(CostChainTest, ReportOfACappedLinearWear)
{
    Record()->SetByte("Opotrebeni met", OPOT_LINEAR_80);
    Record()->SetWord("Stari", 70);
    Record()->SetWord("Celkova zivotnost", 80);
    Record()->SetDouble("Vychozi cena", 1000);
    // The report works the wear out itself from age and total: 70 / 80 = 87.5 %, cut to 80 %,
    // which takes 800 off the price of 1000.
    std::unique_ptr<TQXDataObject> out(MakeOpotrebeniOutput(object.get()));
    EXPECT_TRUE(out->GetBool("Is linearni"));
    EXPECT_TRUE(out->GetBool("Is omezeno"));
    EXPECT_EQ(out->GetByte("Max OP"), 80);
    EXPECT_DOUBLE_EQ(out->GetDouble("Uprava ceny"), 800);
}

TEST_F(CostChainTest, ReportOfEachWearMethod)
{
    // The stored 25 % of 1000 gives the 250, although 40 / 80 would be 50 %. For the cubic method
    // the flag depends on whether the age exceeds the rest. The element method belongs to single
    // elements, so here it sets no flag and takes nothing off.
    const struct {
        uint8_t method;
        uint16_t age, rest;
        const char *flag;
        double cut; // of 1000 Kč
    } cases[] = {
        {OPOT_LINEAR_85, 40, 40, "Is linearni", 250}, // under the cap: the percent the chain used
        {OPOT_CUBIC, 50, 10, "Is vetsi", 250},
        {OPOT_CUBIC, 10, 50, "Is kubicka", 250},
        {OPOT_ANALYTIC, 40, 40, "Is analyticka", 250},
        {OPOT_NONE, 40, 40, "Is analyticka", 250},
        {OPOT_ESTIMATE, 40, 40, "Is odhad", 250},
        {OPOT_ELEMENT, 40, 40, "Is zakladni", 0},
    };
    for (const auto &c : cases) {
        Record()->SetByte("Opotrebeni met", c.method);
        Record()->SetWord("Stari", c.age);
        Record()->SetWord("Dalsi zivotnost", c.rest);
        Record()->SetWord("Celkova zivotnost", 80);
        Record()->SetDouble("Opotrebeni", 25);
        Record()->SetDouble("Vychozi cena", 1000);
        std::unique_ptr<TQXDataObject> out(MakeOpotrebeniOutput(object.get()));
        // The flag is expected exactly when there is a cut, so the last row checks that its flag
        // stays false.
        EXPECT_EQ(out->GetBool(c.flag), c.cut != 0) << int(c.method) << c.flag;
        EXPECT_FALSE(out->GetBool("Is omezeno")) << int(c.method);
        EXPECT_DOUBLE_EQ(out->GetDouble("Uprava ceny"), c.cut) << int(c.method);
    }
}

TEST_F(CostChainTest, LifetimeCompletionOfAnElement)
{
    std::unique_ptr<TQXDataObject> element(TQXDataClassObject::CreateDCO(GetAnalytikaItemClass()));
    double percent = -1;
    element->SetWord("Stari", 20);
    element->SetWord("Celk ziv", 80);
    // The rest is 80 - 20 = 60 and the wear 20 / 80 = 25 %.
    ASSERT_TRUE(UpdateOpotrebeniLifetime(element.get(), OPOT_ELEMENT, 0, percent, 2024));
    EXPECT_EQ(element->GetWord("Ziv"), 60);
    EXPECT_DOUBLE_EQ(percent, 25);

    element->SetDouble("Opot", 40); // wear entered directly drops the lifetimes
    ASSERT_TRUE(UpdateOpotrebeniLifetime(element.get(), OPOT_ELEMENT, 5, percent, 2024));
    EXPECT_DOUBLE_EQ(percent, 40);
    EXPECT_EQ(element->GetWord("Ziv"), 0xFFFF);
    EXPECT_EQ(element->GetWord("Celk ziv"), 0xFFFF);
    // The rest was emptied by the direct entry, so completing from it fails until it is set again.
    EXPECT_FALSE(UpdateOpotrebeniLifetime(element.get(), OPOT_ELEMENT, 1, percent, 2024));
    element->SetWord("Ziv", 30);
    // The age is kept through the direct entry, so the total becomes 20 + 30 = 50. 20 of 50 is 40
    // %, equal to the wear entered above.
    ASSERT_TRUE(UpdateOpotrebeniLifetime(element.get(), OPOT_ELEMENT, 1, percent, 2024));
    EXPECT_EQ(element->GetWord("Celk ziv"), 50);
    EXPECT_DOUBLE_EQ(percent, 40);
}

// A construction added extra takes its volume share from its price; the computation that
// yields the base price computes K4 again, which must not recompute the shares once more.
TEST_F(CostChainTest, ExtraConstructionShareFromItsPrice)
{
    // Both are static because the variant takes its computation as a lambda without captures,
    // which can reach only variables of static lifetime.
    static int calls = 0;
    static double unitPrice = 1000;
    // The suite's methodologies first, so that the registry, made by the variant below, goes
    // before their data classes at exit.
    doubles::Trevanka();
    // Created once and not deleted, so that it stays usable for as long as anything in the process
    // refers to it.
    static auto *variant = new TQXMVariant(
        "K4 test", 0, 0, "K4 test", nullptr, "", 0, nullptr, nullptr, nullptr, nullptr,
        [](TQXMethod *m, TQuickValues &values, TQXDataObject *) {
            ++calls;
            // The nested call the test is about: ComputeK4 asks the variant for the base price,
            // and the variant computes K4 again. Were the shares recomputed there too, the two
            // would call each other without end.
            ComputeK4(m);
            // With all the coefficients at 1 the base price is 1000 x 10 = 10 000. It is handed
            // over through values, so the returned 0.0 plays no part.
            values.ZC = unitPrice;
            values.JM = 10;
            values.K1 = values.K2 = values.K3 = values.K5 = values.Ki = 1;
            return 0.0;
        },
        true, nullptr);
    TQXMethod method;
    method.Variant = variant;
    method.Data.SetDataClass(object->GetDataClass());
    AddEquipment(0, 95);
    // The share starts at 0, S5 marks the row as added, and the flag below asks for the share to
    // be derived from the price: 500 of 10 000 is 5 %.
    TQXDataObject *extra = AddEquipment(1, 0);
    extra->SetBool("S2", false);
    extra->SetBool("S5", true);
    extra->SetBool("Přepočíst podíl"_cz, true);
    extra->SetDouble("Cena konstrukce", 500);
    method.Data.Assign(object.get());
    calls = 0;
    EXPECT_DOUBLE_EQ(ComputeK4(&method), 1.0); // 95 % + 5 % of 10 000
    // One call for the outer computation and none from the nested one.
    EXPECT_EQ(calls, 1);
    auto *row = dynamic_cast<TQXDataObject *>(method.Data.GetList("Vybaveni")->GetItem(1));
    EXPECT_DOUBLE_EQ(row->GetDouble("ZP"), 5);
    EXPECT_EQ(QXToUtf8(row->GetString("S")), "A");
    // A price this small gives a share of exactly 0, not 0.00004 %.
    EXPECT_DOUBLE_EQ(GetPriceShareOfUnitPrice(&method, 0.004), 0);

    // the share follows the unit price though no row changed
    unitPrice = 500;
    // The data is not assigned again, so the row pointer stays valid. The base price is now 500 x
    // 10 = 5000, and 500 of it is 10 %.
    ComputeK4(&method);
    EXPECT_DOUBLE_EQ(row->GetDouble("ZP"), 10);
    // The variable is static and would keep 500 if the test ran again in the same process.
    unitPrice = 1000;
}

} // namespace
