// The market income method "Výnosová hodnota": its twenty variants, the plain and other banks'
// computation, the bank's variants and the checks of a zero rate.
#include "VynosTrh.h"

#include "Posudek.h"
#include "QXConsistList.h"
#include "QXExpression.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Shared fixture: Market builds a method for one variant, Row, Rent, Profit and BankProfit fill
// its lists, and Compute or Check runs it. The outcome of a computation is read from three places:
// the method's own Data, into which the computation also writes, and the members result and
// values.
class VynosTrhTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GoogleTest runs this before every test of the fixture, so both calls have to bear being
        // repeated within one process.
        RegisterRules();
        GetVynosTrhMethod();
    }

    // The method's own variant of the id (the suite's test methodology has doubles of some).
    static TQXMVariant *Variant(const char *id)
    {
        for (TQXMVariant *v : GetVynosTrhMethod()->Variants)
            if (QXToUtf8(v->Id) == id)
                return v;
        return nullptr;
    }
    // The input class differs by variant, so the data object gets its class from the variant
    // before a test sets a field or adds a row.
    std::unique_ptr<TQXMethod> Market(const char *variant)
    {
        auto m = std::make_unique<TQXMethod>();
        m->Variant = Variant(variant);
        EXPECT_NE(m->Variant, nullptr) << variant;
        m->Data.SetDataClass(m->Variant->InputClass);
        return m;
    }
    // The row goes into the named list first and is filled afterwards through the returned
    // pointer, so the list holds the same object that the caller changes.
    static TQXDataObject *Row(TQXMethod &m, const char *list)
    {
        auto *row = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_VYNOS_ITEM"));
        m.Data.GetList(list)->Insert(row);
        return row;
    }
    // A rate left out is stored as NaN, not as 0. The tests give it just for the BQ_VAR0 to
    // BQ_VAR3 rows, whose own interest can enter the computation.
    static void Rent(TQXMethod &m, double value, uint32_t kind = 0, double area = 0, double rate = NAN)
    {
        TQXDataObject *row = Row(m, "Vynosy");
        row->SetDouble("Hodnota", value);
        row->SetDword("Typ", kind);
        row->SetDouble("Vymera", area);
        row->SetDouble("Urok", rate);
    }
    // The two kinds of variable profit live in different fields of the same list: an expression as
    // text in "Zisk" here, a plain number in "DZisk" for the bank's variants below.
    static void Profit(TQXMethod &m, const char *zisk) { Row(m, "Zisky")->SetExpression("Zisk", TQXExpression(zisk)); }
    static void BankProfit(TQXMethod &m, double zisk) { Row(m, "Zisky")->SetDouble("DZisk", zisk); }
    // Each run gets a new result object, so no flag or amount of an earlier run can satisfy a
    // later check. The previous one is destroyed, so no pointer into it may be kept across calls.
    // The values member is passed on without being reset here.
    double Compute(TQXMethod &m)
    {
        result = std::make_unique<TQXDataClassObject>(m.Variant->ResultClass);
        return m.Variant->Calculate(&m, values, result.get());
    }
    // Joins each message with the field it points to, as "text @field", so one comparison covers
    // wording, place and order. Validate has to return 0 even when it adds messages.
    std::vector<std::string> Check(TQXMethod &m)
    {
        TQXConsistList list;
        EXPECT_EQ(m.Variant->Validate(&m, list), 0);
        std::vector<std::string> texts;
        for (unsigned i = 0; i < list.Count(); ++i)
            texts.push_back(QXToUtf8(list.GetItem(i).Text) + " @" + QXToUtf8(list.GetItem(i).Where));
        return texts;
    }

    TQuickValues values;
    std::unique_ptr<TQXDataClassObject> result;
};

TEST_F(VynosTrhTest, TwentyVariantsAndTheMethodsOrder)
{
    TQXMMethod *method = GetVynosTrhMethod();
    EXPECT_EQ(GetVynosTrhMethod(), method);
    EXPECT_EQ(QXToUtf8(method->Name), "Výnosová hodnota");
    EXPECT_EQ(method->ShortId, 1);
    // This has to be an ASSERT: the loop below indexes the vector up to 19 and must not run over a
    // shorter one.
    ASSERT_EQ(method->Variants.size(), 20u);
    const char *order[] = {"VYNOSOVA_HODNOTA_VAR5",     "VYNOSOVA_HODNOTA_VAR6",      "VYNOSOVA_HODNOTA_VAR7",
                           "VYNOSOVA_HODNOTA_VAR8",     "VYNOSOVA_HODNOTA_VAR9",      "VYNOSOVA_HODNOTA_VAR10",
                           "VYNOSOVA_HODNOTA_VAR1_OT",  "VYNOSOVA_HODNOTA_VAR2_OT",   "VYNOSOVA_HODNOTA_VAR3_OT",
                           "VYNOSOVA_HODNOTA_VAR4_OT",  "VYNOSOVA_HODNOTA_VAR1_DRVX", "VYNOSOVA_HODNOTA_VAR1_BQ02",
                           "VYNOSOVA_HODNOTA_VAR_BQ06", "VYNOSOVA_HODNOTA_VAR_PV03",  "VYNOSOVA_HODNOTA_BQ_VAR0",
                           "VYNOSOVA_HODNOTA_BQ_VAR1",  "VYNOSOVA_HODNOTA_BQ_VAR2",   "VYNOSOVA_HODNOTA_BQ_VAR3",
                           "VYNOSOVA_HODNOTA_BQ_VAR4",  "VYNOSOVA_HODNOTA_BQ_VAR5"};
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(QXToUtf8(method->Variants[i]->Id), order[i]) << i;
        EXPECT_EQ(method->Variants[i]->Kind, 211) << i;
        EXPECT_EQ(method->Variants[i]->ImageIndex, 204) << i;
    }
    // Two variants share number 14; none has 15.
    EXPECT_EQ(Variant("VYNOSOVA_HODNOTA_VAR4_OT")->Number, 14);
    EXPECT_EQ(Variant("VYNOSOVA_HODNOTA_VAR1_DRVX")->Number, 14);
    for (TQXMVariant *v : method->Variants)
        EXPECT_NE(v->Number, 15);
    EXPECT_EQ(QXToUtf8(Variant("VYNOSOVA_HODNOTA_BQ_VAR0")->Template), "BQ Výnosová hodnota");
    EXPECT_EQ(QXToUtf8(TQXString(static_cast<const char *>(GetIncomeUseKinds()[2].data))), "Skladovací prostory");
}

TEST_F(VynosTrhTest, ConstantProfitWithCostsAndAmortisation)
{
    // Variant 13: 120 000 at 6 % with no costs.
    auto m = Market("VYNOSOVA_HODNOTA_VAR3_OT");
    Rent(*m, 120000, 0, 80);
    // The test enters no rate, so the 6 % comes from the data object itself: 120 000 / 0.06 = 2
    // 000 000.
    EXPECT_DOUBLE_EQ(Compute(*m), 2000000);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Cena"), 2000000);
    EXPECT_FALSE(result->GetBool("Is proc vynos"));
    EXPECT_TRUE(result->GetBool("Is BQ1"));
    EXPECT_TRUE(result->GetBool("Is OT"));
    EXPECT_DOUBLE_EQ(result->GetDouble("Vynosy B"), 120000);
    EXPECT_DOUBLE_EQ(result->GetDouble("Plocha C"), 80);
    // Here the value is one plus the rate, 1 + 6 / 100. The variant of risk factors reports the
    // plain percentage in the same field.
    EXPECT_DOUBLE_EQ(result->GetDouble("Urocitel"), 1.06);
    // The computation also records which quick values it supplies; the comparison is exact, so one
    // flag more or less fails.
    EXPECT_EQ(values.Requested, QV_CC | QV_PRIJMY | QV_NAKLADY | QV_ZISK | QV_KAPITALIZACE);
    EXPECT_DOUBLE_EQ(values.Prijmy, 120000);
    EXPECT_DOUBLE_EQ(values.Kapitalizace, 6);

    // Let at 90 %.
    m->Data.SetDouble("Proc pronajmuti", 90);
    // The share let reduces the income before capitalisation: 120 000 x 0.9 = 108 000, and 108 000
    // / 0.06 = 1 800 000.
    EXPECT_DOUBLE_EQ(Compute(*m), 1800000);
    EXPECT_TRUE(result->GetBool("Is proc vynos"));
    EXPECT_DOUBLE_EQ(result->GetDouble("Vynosy C"), 108000);

    // Variant 5: maintenance at 1 % of 100 000 replaces its expression, operation gives its
    // percentage, amortisation period 60 is taken as 45.
    auto v5 = Market("VYNOSOVA_HODNOTA_VAR5");
    Rent(*v5, 70000, 1, 50);
    Rent(*v5, 50000, 2, 30);
    v5->Data.SetDouble("Reprodukci cena", 100000);
    v5->Data.SetExpression("Provoz", TQXExpression("1000"));
    v5->Data.SetBool("Is udrzba P", true);
    v5->Data.SetDouble("Udrzba P", 1);
    // The expression uses a decimal comma. The amount is rounded to whole units before it is
    // summed, so 500,4 counts as 500 in the costs below.
    v5->Data.SetExpression("Pojisteni", TQXExpression("500,4"));
    v5->Data.SetExpression("Dan", TQXExpression("100"));
    v5->Data.SetWord("Amortizace let", 60);
    // Income 120 000 less costs of 1000 + 1000 + 500 + 100 = 2600 leaves 117 400; divided by 0.06
    // and rounded to two places it gives 1 956 666.67.
    EXPECT_DOUBLE_EQ(Compute(*v5), 1956666.67);
    // The percentage wins over the expression, and the derived amount is written back to the input
    // as text with two decimals.
    EXPECT_EQ(QXToUtf8(v5->Data.GetExpression("Udrzba")), "1000,00");
    // The opposite direction: operation was entered as an amount, so its share of the reproduction
    // price is filled in, 1000 / 100 000 = 1 %.
    EXPECT_DOUBLE_EQ(v5->Data.GetDouble("Provoz P"), 1);
    EXPECT_DOUBLE_EQ(result->GetDouble("Ousn"), 2000);
    EXPECT_DOUBLE_EQ(result->GetDouble("Pojistenir"), 500);
    EXPECT_DOUBLE_EQ(result->GetDouble("Naklady C"), 2600);
    EXPECT_DOUBLE_EQ(result->GetDouble("Zisk"), 117400);
    EXPECT_EQ(result->GetWord("A let"), 45);
    EXPECT_TRUE(result->GetBool("A let o"));
    EXPECT_DOUBLE_EQ(v5->Data.GetDouble("Amortizace"), 0);
    EXPECT_DOUBLE_EQ(result->GetDouble("Plocha N"), 80);
    // Just the row of kind 1 counts here, 70 000 of the 120 000, while the area above sums both
    // rows, 50 + 30.
    EXPECT_DOUBLE_EQ(result->GetDouble("Vynosy K"), 70000);
    EXPECT_EQ(QXToUtf8(dynamic_cast<TQXDataObject *>(v5->Data.GetList("Vynosy")->GetItem(1))->GetString("Typ str")),
              "Skladovací");
}

// The cost is taken from the yearly profit, before capitalisation: (120 000 - 12 000) / 0.06 = 1
// 800 000. Taking it from the finished value would give 1 988 000. The other variant gets the same
// input and has to ignore it.
TEST_F(VynosTrhTest, OnlyTheVariantOf17CountsTheCostOfBringingIntoState)
{
    const struct {
        const char *variant;
        double value;
        bool pv03;
    } cases[] = {{"VYNOSOVA_HODNOTA_VAR_PV03", 1800000, true}, {"VYNOSOVA_HODNOTA_VAR3_OT", 2000000, false}};
    for (const auto &c : cases) {
        auto m = Market(c.variant);
        Rent(*m, 120000);
        m->Data.SetExpression("Uvedeni do stavu", TQXExpression("12000"));
        EXPECT_DOUBLE_EQ(Compute(*m), c.value) << c.variant;
        EXPECT_EQ(result->GetBool("Is PV03"), c.pv03) << c.variant;
        EXPECT_TRUE(result->GetBool("Is BQ1")) << c.variant;
        EXPECT_EQ(result->GetBool("Is OT"), !c.pv03) << c.variant;
    }
}

// One set of inputs at 10 % runs through the variants, so the differences come from the periods
// and profits each one uses. Two years of 121 000 are worth 110 000 + 100 000 = 210 000, and a
// residual of 121 000 after two years adds 100 000, hence 310 000. In VAR10 the residual is
// discounted over the one let year instead, 110 000, hence 320 000.
TEST_F(VynosTrhTest, ValueByVariant)
{
    struct Case {
        const char *variant;
        std::vector<const char *> profits;
        double rent, zbytek;
        uint16_t uroceni, pronajmuti;
        double value;
    } cases[] = {
        // Variable profits then a constant 100 000 at 10 %: the perpetuity, not rounded.
        {"VYNOSOVA_HODNOTA_VAR6", {"100000", "100000"}, 0, 0, 20, 0xFFFF, 1000000},
        {"VYNOSOVA_HODNOTA_VAR1_DRVX", {"100000", "100000"}, 0, 0, 20, 0xFFFF, 1000000},
        // As many profit rows as the period: the residual over the whole period.
        {"VYNOSOVA_HODNOTA_VAR7", {"100000", "100000"}, 0, 121000, 2, 0xFFFF, 273553.7190082645},
        {"VYNOSOVA_HODNOTA_VAR7", {"100000", "100000"}, 0, 121000, 3, 0xFFFF, 339594.2900075131},
        {"VYNOSOVA_HODNOTA_VAR8", {}, 121000, 121000, 2, 0xFFFF, 310000},
        {"VYNOSOVA_HODNOTA_VAR9", {}, 121000, 0, 20, 2, 210000},
        {"VYNOSOVA_HODNOTA_VAR9", {}, 121000, 0, 20, 0xFFFF, 0},
        {"VYNOSOVA_HODNOTA_VAR10", {}, 121000, 121000, 2, 1, 320000},
        {"VYNOSOVA_HODNOTA_VAR1_OT", {}, 121000, 0, 2, 0xFFFF, 210000},
        {"VYNOSOVA_HODNOTA_VAR1_BQ02", {}, 121000, 0, 2, 0xFFFF, 0},
    };
    for (const Case &c : cases) {
        auto m = Market(c.variant);
        m->Data.SetDouble("Urok", 10);
        // Set in every case, including those computed from rent, where it must not enter the
        // value: 210 000 comes from the 121 000 of rent alone.
        m->Data.SetExpression("Konst zisk", TQXExpression("100000"));
        for (const char *p : c.profits)
            Profit(*m, p);
        // The cases with variable profits get no income row at all, so their value can come just
        // from the profits and the residual.
        if (c.rent > 0)
            Rent(*m, c.rent);
        m->Data.SetDouble("Zbytek", c.zbytek);
        m->Data.SetWord("Doba uroceni", c.uroceni);
        m->Data.SetWord("Doba pronajmuti", c.pronajmuti);
        EXPECT_NEAR(Compute(*m), c.value, 1e-6) << c.variant << " " << c.uroceni;
        EXPECT_EQ(result->GetBool("Is konst zisk"), c.profits.empty()) << c.variant;
    }
}

// A zero or missing rate would divide by zero in a perpetuity. Each case checks both defences:
// Validate names the field at fault, and Calculate, which runs regardless of the messages, returns
// a finite number. VAR2_OT capitalises by the sum of the risk factors, so it complains about those
// although "Urok" is 6, while VAR5 accepts zero factors.
TEST_F(VynosTrhTest, ZeroRatesGiveZeroAndAMessage)
{
    struct Case {
        const char *variant;
        double urok;
        double factors;
        std::vector<std::string> messages;
    } cases[] = {
        {"VYNOSOVA_HODNOTA_VAR5", 0, 0, {"Úroková míra musí být větší než 0 %. @Urok"}},
        {"VYNOSOVA_HODNOTA_VAR8", NAN, 0, {"Úroková míra musí být větší než 0 %. @Urok"}},
        {"VYNOSOVA_HODNOTA_VAR_BQ06", 0, 0, {"Úroková míra musí být větší než 0 %. @Urok"}},
        {"VYNOSOVA_HODNOTA_BQ_VAR0", 0, 0, {"Úroková míra musí být větší než 0 %. @Urok"}},
        {"VYNOSOVA_HODNOTA_VAR2_OT", 6, 0, {"Součet rizikových faktorů musí být větší než 0 %. @Faktor R1"}},
        {"VYNOSOVA_HODNOTA_VAR2_OT", 6, 1.5, {}},
        {"VYNOSOVA_HODNOTA_VAR5", 6, 0, {}},
        // The variable profits discount over the rows; a rate of 0 divides by nothing.
        {"VYNOSOVA_HODNOTA_VAR9", 0, 0, {}},
    };
    for (const Case &c : cases) {
        auto m = Market(c.variant);
        Rent(*m, 120000);
        m->Data.SetDouble("Urok", c.urok);
        // Gives the variant that discounts over the let period some years to work with, so its
        // case at 0 % is a real computation.
        m->Data.SetWord("Doba pronajmuti", 2);
        for (const char *f : {"Faktor R1", "Faktor R2", "Faktor R3", "Faktor R4"})
            m->Data.SetDouble(f, c.factors);
        EXPECT_EQ(Check(*m), c.messages) << c.variant;
        const double v = Compute(*m);
        EXPECT_TRUE(std::isfinite(v)) << c.variant;
        if (!c.messages.empty()) {
            EXPECT_EQ(v, 0) << c.variant;
        }
        // The price written back is checked as well, because isfinite also rejects NaN: a zero
        // rate has to store a number, unlike a method with nothing entered.
        EXPECT_TRUE(std::isfinite(m->Data.GetDouble("Cena"))) << c.variant;
    }
    // Simple capitalisation by the risk factors: 4 x 1.5 = 6 %.
    auto m = Market("VYNOSOVA_HODNOTA_VAR2_OT");
    Rent(*m, 120000);
    for (const char *f : {"Faktor R1", "Faktor R2", "Faktor R3", "Faktor R4"})
        m->Data.SetDouble(f, 1.5);
    EXPECT_DOUBLE_EQ(Compute(*m), 2000000);
    // The capitalisation rate is reported as the plain sum of the factors, 6, not as 1.06.
    EXPECT_DOUBLE_EQ(result->GetDouble("Urocitel"), 6);
}

// Returning 0 is not enough here: "Cena" has to stay NaN, so that an empty method remains
// distinguishable from one valued at 0.
TEST_F(VynosTrhTest, NothingEnteredWritesNothing)
{
    auto m = Market("VYNOSOVA_HODNOTA_VAR5");
    m->Data.SetWord("Amortizace let", 0xFFFF);
    EXPECT_EQ(Compute(*m), 0);
    EXPECT_TRUE(std::isnan(m->Data.GetDouble("Cena")));
}

TEST_F(VynosTrhTest, BankVariantOfBQ06)
{
    auto m = Market("VYNOSOVA_HODNOTA_VAR_BQ06");
    Rent(*m, 100000, 1, 100);
    m->Data.SetDouble("Udrzba H", 5000);
    m->Data.SetDouble("Provoz H", 2000);
    m->Data.SetDouble("Pojisteni H", 1000);
    m->Data.SetDouble("Dan H", 500);
    m->Data.SetDouble("Ostatni H", 500);
    m->Data.SetWord("Doba pronajmuti", 10);
    // The share let is not entered and comes out as 95 %, so 100 000 becomes 95 000. Less costs of
    // 9000 that leaves 86 000 a year; ten years at 6 % multiply it by about 7.36009, which gives
    // 632 967.49.
    EXPECT_DOUBLE_EQ(Compute(*m), 632967.49);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Prijmy celkem"), 100000);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Vynosy celkem"), 95000);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Naklady celkem"), 9000);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Zisk"), 86000);
    EXPECT_DOUBLE_EQ(result->GetDouble("Prumer JC"), 1000);
    EXPECT_FALSE(result->GetBool("IsUDS"));
    EXPECT_EQ(QXToUtf8(dynamic_cast<TQXDataObject *>(m->Data.GetList("Vynosy")->GetItem(0))->GetString("Typ str")),
              "Kancelářské prostory");

    m->Data.SetDouble("Uvedeni do stavu H", 10000);
    // In this variant the cost is deducted once from the finished value, 632 967.49 - 10 000, not
    // from the yearly profit as in VAR_PV03. The value before the deduction stays in "Hruba VH".
    EXPECT_DOUBLE_EQ(Compute(*m), 622967.49);
    EXPECT_TRUE(result->GetBool("IsUDS"));
    EXPECT_DOUBLE_EQ(result->GetDouble("Hruba VH"), 632967.49);
}

TEST_F(VynosTrhTest, BankVariantsConstantAndVariableProfit)
{
    // 29: the input rate; maintenance at 1 % of 1 000 000, the operation's percentage written.
    auto m = Market("VYNOSOVA_HODNOTA_BQ_VAR0");
    Rent(*m, 100000, 0, 0, 5);
    m->Data.SetDouble("Urok", 5);
    m->Data.SetDouble("Reprodukci cena", 1000000);
    m->Data.SetBool("Is udrzba P", true);
    m->Data.SetDouble("Udrzba P", 1);
    m->Data.SetDouble("Provoz H", 2000);
    // Again 95 % of the rent counts: 95 000 - 10 000 - 2000 = 83 000, and 83 000 / 0.05 = 1 660
    // 000.
    EXPECT_DOUBLE_EQ(Compute(*m), 1660000);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Udrzba H"), 10000);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Provoz P"), 0.2);
    EXPECT_EQ(QXToUtf8(result->GetString("Varianta")), "Konstantní zisk po neomezenou dobu");
    EXPECT_TRUE(result->GetBool("IsKonstatniZiskRez"));
    EXPECT_FALSE(result->GetBool("IsDobaPronajmuti"));

    // 30: the rent-weighted interest of the rows, 6.5 %.
    auto w = Market("VYNOSOVA_HODNOTA_BQ_VAR1");
    Rent(*w, 100000, 0, 0, 5);
    Rent(*w, 300000, 0, 0, 7);
    // Replaces the default share of 95 %, so the whole 400 000 is capitalised: 400 000 / 0.065 = 6
    // 153 846.15.
    w->Data.SetDouble("Procento pronajmuti", 100);
    EXPECT_DOUBLE_EQ(Compute(*w), 6153846.15);
    // The weighted rate, (100 000 x 5 + 300 000 x 7) / 400 000, is written back into the input
    // field.
    EXPECT_DOUBLE_EQ(w->Data.GetDouble("Urok"), 6.5);
    EXPECT_DOUBLE_EQ(values.Kapitalizace, 7);
    EXPECT_TRUE(result->GetBool("IsKonstatniZiskKom"));

    // 31 and 32: 20 years at 5 %, with the sale of 50 000 discounted.
    auto p = Market("VYNOSOVA_HODNOTA_BQ_VAR2");
    Rent(*p, 100000, 0, 0, 5);
    // Neither the rate nor the period is set on the method: 5 % comes from the row, and 95 000 a
    // year is multiplied by about 12.46221 for 20 years.
    EXPECT_DOUBLE_EQ(Compute(*p), 1183909.98);
    EXPECT_TRUE(result->GetBool("IsDobaPronajmuti"));
    auto s = Market("VYNOSOVA_HODNOTA_BQ_VAR3");
    Rent(*s, 100000, 0, 0, 5);
    s->Data.SetDouble("Zbytek", 50000);
    // The sale adds 50 000 / 1.05^20 = 18 844.47 to the value of the previous variant.
    EXPECT_DOUBLE_EQ(Compute(*s), 1183909.98 + 18844.47);
    EXPECT_TRUE(result->GetBool("IsProdejNaKonci"));

    struct Case {
        const char *variant;
        double urok;
        uint16_t uroceni;
        double zbytek, value;
    } cases[] = {
        // Two years of 100 000 at 10 %, then 100 000 for ever.
        {"VYNOSOVA_HODNOTA_BQ_VAR4", 10, 20, 0, 1000000},
        // No interest counts as 100 %.
        {"VYNOSOVA_HODNOTA_BQ_VAR4", 0, 20, 0, 100000},
        // More rows than years: the constant part is 0 years long; the sale after one year.
        {"VYNOSOVA_HODNOTA_BQ_VAR5", 10, 1, 110000, 273553.72},
    };
    // At 100 % each year halves the amount: 50 000 + 25 000 for the two rows and 100 000 / 4 = 25
    // 000 for the perpetuity make 100 000. In the last case both rows still count, 173 553.72, and
    // the sale adds 110 000 / 1.1 = 100 000.
    for (const Case &c : cases) {
        auto v = Market(c.variant);
        BankProfit(*v, 100000);
        BankProfit(*v, 100000);
        v->Data.SetDouble("Urok", c.urok);
        v->Data.SetWord("Doba uroceni", c.uroceni);
        v->Data.SetDouble("Zbytek", c.zbytek);
        EXPECT_NEAR(Compute(*v), c.value, 1e-6) << c.variant << " " << c.urok;
        // The reported profit is the undiscounted sum of the rows, so it is the same at every rate
        // and period.
        EXPECT_DOUBLE_EQ(v->Data.GetDouble("Zisk"), 200000) << c.variant;
        EXPECT_TRUE(result->GetBool("IsPromenlivyZisk")) << c.variant;
    }
}

}  // namespace
