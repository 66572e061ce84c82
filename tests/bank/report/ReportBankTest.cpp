// The bank methodology's report preparation data merged over the report tests' document: the
// unit price and ownership share, the cost table, the income flags of the unit kinds, the
// coefficient tables and the rows of a multi-object method.
#include "ReportBank.h"
#include "ReportFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace reporttest;

// The bank's functions join the engine through the report features.
class BankReportTest : public ReportDocumentTest {
protected:
    // The registration is handed to the base as a callable, because this constructor's own body
    // runs only after the base constructor has finished.
    BankReportTest()
        : ReportDocumentTest([] {
              reporttest::SetUp();  // the rules' classes the preparation tables nest
              // Comes second, since the preparation tables registered here nest the classes set up
              // on the line before.
              RegisterBankReportData();
          })
    {
    }
};

// Merges a template over two flats, one type and a garage and reads the sums from the text. A
// missing price is skipped in its sum, while a missing area makes its whole sum NaN.
TEST_F(BankReportTest, UnitOverviewTotals)
{
    TQXDataObject *o = review->Data.GetDataObject("Přehled jednotek"_cz);
    auto *type = TQXDataClassObject::CreateDCO(GetUnitTypeClass(false));
    // The flats refer to the type by this id. It is not 1, so a lookup by position in the list
    // would fail.
    type->SetWord("Id", 4);
    type->SetString("Nazev", "2+kk");
    o->GetList("Typy bytu")->Insert(type);
    // Area and price of each flat. The second price is missing, so the price sum is 1000 and the
    // area sum 50 + 30 = 80.
    const double areas[][2] = {{50, 1000}, {30, NAN}};
    for (const auto &a : areas) {
        auto *flat = TQXDataClassObject::CreateDCO(GetUnitOverviewItemClass());
        flat->SetWord("Typ prostoru", 4);
        flat->SetDouble("Plocha", a[0]);
        flat->SetDouble("Upravena plocha", a[0]);
        flat->SetDouble("OCB", a[1]);
        flat->SetDouble("Najem", 10);
        flat->SetBool("Present", true);
        o->GetList("Byty")->Insert(flat);
    }
    auto *garage = TQXDataClassObject::CreateDCO(GetUnitOverviewItemClass());
    garage->SetDouble("Plocha", 18);
    garage->SetDouble("UC", 200);
    o->GetList("Garaze")->Insert(garage);
    const char *body = R"({\v func(Prehled jednotek)}{\v [SBPlocha|0]} {\v [SBCelkem|0]} {\v [BOC|0]} {\v [BVNajem|0]} {\v [SGPlocha|0]} {\v [GPC|0]} )"
                       R"({\v if(IsAnyJednotka(x))}J{\v endif}{\v for(b,Byty)}{\v [Typ prostoru txt]};{\v endfor}{\v func(PJVynos)}{\v if(VynosByty)}V{\v endif})";
    // In order: flat area and total 80, price 1 000, rent 10 + 10 = 20, garage area 18 and price
    // 200, then J since there are units, the type name of each flat, and V for income from flats.
    EXPECT_EQ(Merge(body), "80 80 1 000 20 18 200 J2+kk;2+kk;V");
    // An area without value leaves the sum without value.
    dynamic_cast<TQXDataObject *>(o->GetList("Byty")->GetItem(0))->SetDouble("Plocha balkon", NAN);
    // A valid 2 beside the NaN: the sum has to become NaN and not 2.
    dynamic_cast<TQXDataObject *>(o->GetList("Byty")->GetItem(1))->SetDouble("Plocha balkon", 2);
    TDataStack stack;
    stack.InsertDataObj(&review->Data);
    // Called without a template, so the test has to supply the stack with the document's data that
    // a merge would provide.
    engine.R.FindFuncFce("Prehled jednotek")(&stack);
    EXPECT_TRUE(std::isnan(o->GetDouble("SBBalkon")));
    EXPECT_EQ(ReportUnitOverview(), "Přehled jednotek"_cz);
}

TEST_F(BankReportTest, ObjectsOfAMergeAreFreedAndBadIndexesRefused)
{
    // Each merge frees what the functions made in it (the sanitizer checks the leaks).
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Merge(R"({\v func(Nemovitost part informace)}{\v func(PJVynos)}{\v func(PrepareKoeficienty)}x)"), "x");
    // "multiidx" 0 names no element of the method's list.
    TQXObject *income = AddObject(*review, "SG_VYNOSY", "Nájem"_cz, 500, false, p1);
    TQXMethod *m = income->GetMethod(0);
    // A list of exactly one element, so 1 is the sole valid index in the checks below.
    m->Data.SetList("Seznam", new TQXList);
    auto *row = TQXDataClassObject::CreateDCO(&MultiItemClass());
    row->SetBasic("Object", review->GetObject(0));
    m->Data.GetList("Seznam")->Insert(row);
    // Static, so that the class description outlives the objects made from it; the empty last
    // entry ends the table.
    static DataItem items[] = {{"multiidx", QX_DWORD, {}, 0, 0, false, nullptr}, {}};
    static TQXDataClass cls("DC_REPORT_TEST_MULTIIDX", 0, items);
    TQXDataClassObject idx(&cls), tmp(TQXDataClass::FindDataClass("DC_OBJ_TMP"));
    tmp.SetBasic("Method", m);
    TDataStack stack;
    stack.InsertDataObj(&tmp);
    stack.InsertDataObj(&idx);
    TFuncFce multi = engine.R.FindFuncFce("PrepareMultiItemFce");
    // Below the first element, just past the last, and the largest 32-bit value.
    for (uint32_t bad : {0u, 2u, 0xFFFFFFFFu}) {
        idx.SetDword("multiidx", bad);
        EXPECT_EQ(multi(&stack), nullptr) << bad;
        // A refused call must leave the stack as it was: the two entries pushed above.
        EXPECT_EQ(stack.Count(), 2) << bad;
    }
    // The index counts from 1, so this is the first element of the list.
    idx.SetDword("multiidx", 1);
    TQXDataObject *t = multi(&stack);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetBasic("Object"), review->GetObject(0));
    ASSERT_EQ(stack.Count(), 5);  // the object's data, the method's input and its fresh result
    // Item 0 is the entry pushed last, the result; the method's input lies under it.
    EXPECT_DOUBLE_EQ(stack.Item(0)->Data->GetDouble("Cena"), 100);
    EXPECT_EQ(stack.Item(1)->Data, &review->GetObject(0)->GetMethod(0)->Data);
    // The function was called outside a merge, so the test resets the report state itself, after
    // its last look at the results.
    ResetReportState();
}

// Calls the preparation functions directly on a stack of prices and checks three things in turn:
// the unit price, the share in the land and the cost table.
TEST_F(BankReportTest, BankPreparationItems)
{
    TDataStack stack;
    engine.Posudek.SetPointer("Posudek", review.get());
    static DataItem items[] = {
        {"Obvykla cena SS", QX_DOUBLE, {}, 0, 0, false, nullptr}, {"Obvykla cena BS", QX_DOUBLE, {}, 0, 0, false, nullptr},
        {"PPZ", QX_DOUBLE, {}, 0, 0, false, nullptr}, {}};
    static TQXDataClass cls("DC_REPORT_TEST_JOC", 0, items);
    TQXDataClassObject prices(&cls);
    prices.SetDouble("Obvykla cena SS", 1000000);
    prices.SetDouble("Obvykla cena BS", 2000000);
    stack.InsertDataObj(&engine.Posudek);
    stack.InsertDataObj(&prices);
    auto call = [&](const char *name) { return engine.R.FindFuncFce(name)(&stack); };
    // The area is rounded to two decimals before the division: 2000000 / 54.32 gives 36819, while
    // 54.321 would give 36818. "Typ stavby" 0 takes the SS price and 1 the BS price, but
    // PrepareJOCP stays with SS. An area of 0 gives 0 instead of a division by zero.
    struct Case {
        double ppz;
        uint32_t typ;
        const char *fce;
        double joc;
    } cases[] = {
        {54.321, 0, "PrepareJOC", std::floor(1000000 / 54.32 + 0.5)},
        {54.321, 1, "PrepareJOC", std::floor(2000000 / 54.32 + 0.5)},
        {54.321, 1, "PrepareJOCP", std::floor(1000000 / 54.32 + 0.5)},
        {0, 0, "PrepareJOCF", 0},
    };
    for (const Case &c : cases) {
        prices.SetDouble("PPZ", c.ppz);
        review->Data.SetDword("Typ stavby", c.typ);
        TQXDataObject *r = call(c.fce);
        ASSERT_NE(r, nullptr);
        EXPECT_DOUBLE_EQ(r->GetDouble("JOC"), c.joc) << c.fce;
        // The document has no deeds yet, and the share then reads 1.
        EXPECT_EQ(r->GetDword("SPodil 1"), 1u);
    }
    // Shares of the units' land: the first deed, or with several deeds the last one that has units.
    TQXList *deeds = review->Data.GetList("Listy vlastnictvi");
    // Two deeds with the shares 3/100 and 5/100, different so that the result tells which deed was
    // used.
    for (uint32_t share : {3u, 5u}) {
        auto *deed = TQXDataClassObject::CreateDCO(GetLvClass());
        auto *unit = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_LV_JEDNOTKA"));
        unit->SetDword("SPodil P1", share);
        unit->SetDword("SPodil P2", 100);
        deed->GetList("Jednotky")->Insert(unit);
        deeds->Insert(deed);
    }
    EXPECT_EQ(call("PrepareJOC")->GetDword("SPodil 1"), 3u);
    // The same two deeds; this flag alone moves the choice from the first to the last.
    review->Data.SetByte("Multi LV", 1);
    EXPECT_EQ(call("PrepareJOC")->GetDword("SPodil 1"), 5u);

    // The cost table: the future column repeats the current one, finished.
    review->Data.SetDword("Typ stavby", 0);
    TQuickValues q;
    // The table takes over the results of the cost method, so it has to be calculated first.
    review->GetObject(0)->GetMethod(0)->Calc(q);
    TQXDataObject *table = call("PrepareTableVecnaBQ");
    ASSERT_NE(table, nullptr);
    EXPECT_DOUBLE_EQ(table->GetDouble("SS.BQ_PPC"), 10);
    // With "Typ stavby" 0 there is no future state, and its column has to stay without a value
    // rather than show 0.
    EXPECT_TRUE(std::isnan(table->GetDouble("BS.BQ_PPC")));
    review->Data.SetDword("Typ stavby", 1);
    table = call("PrepareTableVecnaBQ");
    EXPECT_DOUBLE_EQ(table->GetDouble("BS.BQ_PPC"), 10);
    // The future building counts as 100 percent complete, while the current column has no such
    // figure.
    EXPECT_DOUBLE_EQ(table->GetDouble("BS.BQ_Rozestavenost"), 100);
    EXPECT_TRUE(std::isnan(table->GetDouble("SS.BQ_Rozestavenost")));
    ResetReportState();
}

// Three lists of different lengths are laid side by side in one table, which gets as many rows as
// the longest of them; the shorter ones leave their cells empty.
TEST_F(BankReportTest, CoefficientTablesOfTheUnitOverview)
{
    TDataStack stack;
    static DataItem items[] = {
        {"Koef byty velikost", QX_LIST, {}, 0, 0, false, nullptr},
        {"Koef byty podlazi", QX_LIST, {}, 0, 0, false, nullptr},
        {"Koef byty orientace", QX_LIST, {}, 0, 0, false, nullptr}, {}};
    static TQXDataClass cls("DC_REPORT_TEST_KOEF", 0, items);
    TQXDataClassObject lists(&cls);
    // The floors, with five rows, are the longest list and so set the row count.
    const std::pair<const char *, int> sizes[] = {
        {"Koef byty velikost", 3}, {"Koef byty podlazi", 5}, {"Koef byty orientace", 2}};
    for (const auto &[name, n] : sizes) {
        lists.SetList(name, new TQXList);
        for (int i = 0; i < n; ++i) {
            auto *row = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PORBQ_KOEF_ITEM"));
            // Both values depend on the row: the fourth, i = 3, has the lower bound 30 and the
            // coefficient 1.3.
            row->SetInt32("Od", i * 10);
            row->SetDouble("Hodnota", 1 + i * 0.1);
            row->SetString("Nazev", "J");
            lists.GetList(name)->Insert(row);
        }
    }
    stack.InsertDataObj(&lists);
    TQXDataObject *r = engine.R.FindFuncFce("PrepareKoeficienty")(&stack);
    TQXList *rows = r->GetList("KoeficientyByty");
    ASSERT_EQ(rows->GetSize(), 5);
    auto *fourth = dynamic_cast<TQXDataObject *>(rows->GetItem(3));
    EXPECT_DOUBLE_EQ(fourth->GetDouble("PK"), 1.3);
    EXPECT_EQ(fourth->GetInt32("POD"), 30);
    // Orientation ends after two rows and size after three, so in the fourth row the text is empty
    // and both coefficients are NaN, not 0.
    EXPECT_TRUE(fourth->GetString("O").IsEmpty());
    EXPECT_TRUE(std::isnan(fourth->GetDouble("OK")));
    EXPECT_TRUE(std::isnan(fourth->GetDouble("VK")));
    // The stack holds no lists for non-residential units; their table is still there, just empty.
    EXPECT_EQ(r->GetList("KoeficientyNebyty")->GetSize(), 0);
    ResetReportState();
}

}  // namespace
