// Easements: their value by kind and duration, the deduction from a land price, the checks,
// and the price-correction classes.
#include "Bremena.h"

#include "Posudek.h"
#include "QXConsistList.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Rules.h"
#include "TestMethodology.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds easement methods directly, with no document around them, and passes them to the rule
// functions. The result record is a member, so a test can read its items after Compute has
// returned the price.
class BremenaTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterRules(); }

    // Kind 0 values from rents, 1 from usual prices, 2 from an entered yearly benefit and 3 as a
    // lump sum. The variant has to be set first because it supplies the data class, and the class
    // has to be set before the kind can be stored. Edition 13 is used throughout.
    std::unique_ptr<TQXMethod> Easement(uint8_t kind)
    {
        auto m = std::make_unique<TQXMethod>();
        m->Descriptor = rulestest::EditionDescriptor("BREMENA", "Věcná břemena", 13);
        m->Variant = GetBremenaVariant();
        m->Data.SetDataClass(m->Variant->InputClass);
        m->Data.SetByte("Druh", kind);
        return m;
    }
    static TQXDataObject *Row(TQXMethod &m, const char *list, double price)
    {
        auto *row = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_VECNA_BREMENA_ITEM"));
        // NaN is unequal to itself, so a row asked for with None is inserted with its price never
        // set.
        if (price == price)
            row->SetDouble("KCena", price);
        m.Data.GetList(list)->Insert(row);
        return row;
    }
    // Usual rents (or usual prices, kind 1) and agreed rents; NaN adds a row without a price.
    static void Rows(TQXMethod &m, const std::vector<double> &usual, const std::vector<double> &agreed)
    {
        // The kind stored by Easement picks the list: usual rents for kind 0, usual prices for the
        // others.
        for (double p : usual)
            Row(m, m.Data.GetByte("Druh") == 0 ? "O Najem" : "O Cena", p);
        for (double p : agreed)
            Row(m, "S Najem", p);
    }
    double Compute(TQXMethod &m)
    {
        // A new record for each call keeps items of an earlier case from showing up in this one.
        // The quick values are not renewed, so they carry over between calls within a test.
        result = std::make_unique<TQXDataClassObject>(m.Variant->ResultClass);
        return ComputeBremena(&m, values, result.get());
    }
    bool Flag(const char *item) { return result->GetBool(item); }

    TQuickValues values;
    std::unique_ptr<TQXDataClassObject> result;
};

const double None = std::numeric_limits<double>::quiet_NaN();

TEST_F(BremenaTest, VariantAndRecords)
{
    TQXMVariant *v = GetBremenaVariant();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v, TQXRegReviewHierarchy::FindVariant("Věcná břemena"_cz));
    EXPECT_EQ(v->Kind, 104);
    EXPECT_EQ(v->ImageIndex, 20);
    EXPECT_EQ(QXToUtf8(v->Template), "VBremena");
    auto m = Easement(0);
    // A fresh record starts with 5 years, a restriction of 100 % and a capitalization of 3.4 %;
    // the cases below count on these defaults.
    EXPECT_EQ(m->Data.GetWord("Počet let"_cz), 5);
    EXPECT_EQ(m->Data.GetByte("Omezeni"), 100);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Kapitalizace"), 3.4);
    EXPECT_NE(m->Data.GetDataObject("VPodil"), nullptr);
    EXPECT_NE(TQXDataClass::FindDataClass("DC KOREKCE CENY"), nullptr);
    TQXDataClassObject item(TQXDataClass::FindDataClass("DC KOREKCE CENY ITEM"));
    EXPECT_EQ(item.GetByte("Operator"), 0);
    EXPECT_EQ(QXToUtf8(TQXString(GetKorekceOperatorSelItems()[3].text)), "dělit");
}

// Kind 0 and 1 with the restriction 100 % over the life of a person (10 years).
TEST_F(BremenaTest, ValueFromRentsAndUsualPrices)
{
    // The usual yearly sum is kept when two thirds of it exceed the agreed sum, otherwise the
    // agreed sum is taken: 60 000 is below 70 000, so 70 000 counts. Ten years then give 700 000.
    // Rows are rounded before they are added: twice 100.004 gives 200, where rounding the sum
    // would give 200.01. Without an agreed value the usual sum stands and neither comparison flag
    // is set.
    struct Case {
        const char *what;
        uint8_t kind;
        std::vector<double> usual, agreed;
        double SO, SS, M, value;
        bool o1, o2, vb3;
    } cases[] = {
        // 90 000 x 2 / 3 = 60 000 > 50 000: the usual rent.
        {"usual above 2/3", 0, {90000}, {50000}, 90000, 50000, 90000, 900000, true, false, true},
        {"agreed at least 2/3", 0, {90000}, {70000}, 90000, 70000, 70000, 700000, false, true, true},
        {"no agreed value", 0, {40000, 50000}, {None}, 90000, 0, 90000, 900000, false, false, false},
        {"rows rounded", 0, {100.004, 100.004}, {}, 200, 0, 200, 2000, false, false, false},
        // Usual prices at 3.4 %: 1 000 000 gives 34 000 a year.
        {"usual price", 1, {1000000}, {20000}, 34000, 20000, 34000, 340000, true, false, true},
    };
    for (const Case &c : cases) {
        auto m = Easement(c.kind);
        Rows(*m, c.usual, c.agreed);
        EXPECT_DOUBLE_EQ(Compute(*m), c.value) << c.what;
        EXPECT_DOUBLE_EQ(result->GetDouble("SO cena"), c.SO) << c.what;
        EXPECT_DOUBLE_EQ(result->GetDouble("SS cena"), c.SS) << c.what;
        EXPECT_DOUBLE_EQ(result->GetDouble("MCena"), c.M) << c.what;
        EXPECT_DOUBLE_EQ(result->GetDouble("Rocni uzitek"), c.M) << c.what;
        EXPECT_EQ(Flag("Is O1"), c.o1) << c.what;
        EXPECT_EQ(Flag("Is O2"), c.o2) << c.what;
        EXPECT_EQ(Flag("Is VB3"), c.vb3) << c.what;
        EXPECT_EQ(Flag("Is VB1"), c.kind == 0) << c.what;
        EXPECT_EQ(Flag("Is VB2"), c.kind == 1) << c.what;
        EXPECT_TRUE(Flag("Is VB4")) << c.what;
        // The flag for a sum is expected only with more than one usual row, since a single row
        // needs no total.
        EXPECT_EQ(Flag("Is SO"), c.usual.size() > 1) << c.what;
        EXPECT_TRUE(Flag("Is dozivoti")) << c.what;
        EXPECT_EQ(result->GetByte("Doba trvani bremene"), 10) << c.what;
    }
    auto m = Easement(1);
    TQXDataObject *row = Row(*m, "O Cena", 500000);
    // A percentage on the row replaces the default 3.4 %: 500 000 at 5 % gives 25 000 a year.
    row->SetDouble("Procento", 5);
    Compute(*m);
    EXPECT_DOUBLE_EQ(row->GetDouble("ICena"), 25000);
}

TEST_F(BremenaTest, DurationLumpSumShareAndSign)
{
    // The benefit is rounded to hundredths before it is multiplied: 1234.567 becomes 1234.57 and
    // ten years give 12 345.70, not 12 345.67. The lump sum is 10 000 whatever benefit is entered.
    // Bremeno holds the amount before share and sign, so a third of 10 000 as a burden leaves it
    // at 10 000 while the value is -3333.33.
    struct Case {
        const char *what;
        uint8_t kind, druhDoba, doba, typ, omezeni;
        double uzitek;
        uint32_t share1, share2;
        double bremeno, value;
        uint8_t years;
        bool isMax;
    } cases[] = {
        {"benefit, life", 2, 0, 0, 0, 100, 1234.567, 1, 1, 12345.7, 12345.7, 10, false},
        {"benefit, 3 years", 2, 1, 3, 0, 100, 1000, 1, 1, 3000, 3000, 3, false},
        {"benefit, 8 years capped", 2, 1, 8, 0, 100, 1000, 1, 1, 5000, 5000, 5, true},
        // Indefinite counts the entered years too, at most 5.
        {"benefit, indefinite", 2, 2, 20, 0, 100, 1000, 1, 1, 5000, 5000, 5, true},
        {"lump sum", 3, 0, 0, 0, 100, 1000, 1, 1, 10000, 10000, 10, false},
        {"lump sum burdens", 3, 0, 0, 2, 100, 1000, 1, 1, 10000, -10000, 10, false},
        {"lump sum, third share", 3, 0, 0, 2, 100, 0, 1, 3, 10000, -3333.33, 10, false},
        // No benefit entered: 0, not a price that is not a number.
        {"no benefit", 2, 0, 0, 0, 100, None, 1, 1, 0, 0, 10, false},
    };
    for (const Case &c : cases) {
        auto m = Easement(c.kind);
        m->Data.SetByte("Druh doba", c.druhDoba);
        m->Data.SetByte("Doba trvání"_cz, c.doba);
        m->Data.SetByte("Typ", c.typ);
        m->Data.SetDouble("Uzitek", c.uzitek);
        // The share record is switched on only for a denominator other than 1, which is why the
        // USED VPODIL flag is expected in exactly that case.
        if (c.share2 != 1) {
            m->Data.SetBool("VPodil.Is vpodil", true);
            m->Data.SetDword("VPodil.Podil 1", c.share1);
            m->Data.SetDword("VPodil.Podil 2", c.share2);
        }
        EXPECT_DOUBLE_EQ(Compute(*m), c.value) << c.what;
        EXPECT_DOUBLE_EQ(result->GetDouble("Bremeno"), c.bremeno) << c.what;
        EXPECT_DOUBLE_EQ(result->GetDouble("Cena"), c.value) << c.what;
        // Orig cena already contains the share but not the sign, so for a burden it is the negated
        // value: 3333.33 against -3333.33.
        EXPECT_DOUBLE_EQ(result->GetDouble("Orig cena"), c.typ == 2 ? -c.value : c.value) << c.what;
        EXPECT_EQ(Flag("Is negative"), c.typ == 2) << c.what;
        EXPECT_EQ(result->GetByte("Doba trvani bremene"), c.years) << c.what;
        EXPECT_EQ(Flag("Is max"), c.isMax) << c.what;
        EXPECT_EQ(Flag("USED VPODIL"), c.share2 != 1) << c.what;
        EXPECT_EQ(Flag("Is VB5"), c.kind == 2) << c.what;
        EXPECT_EQ(Flag("Is VB6"), c.kind == 3) << c.what;
        EXPECT_DOUBLE_EQ(values.CC, c.value) << c.what;
        EXPECT_DOUBLE_EQ(values.CenaBezUprav, c.bremeno) << c.what;
        EXPECT_TRUE(values.Requested & QV_CC) << c.what;
    }
    auto m = Easement(3);
    Compute(*m);
    EXPECT_EQ(QXToUtf8(result->GetString("Druh bremene text")), "Ocenění paušální částkou");
}

TEST_F(BremenaTest, DeductionFromALandPrice)
{
    // The deduction also rounds the benefit first: 100 000 less 10 x 1234.57 is 87 654.30. An
    // indefinite easement counts ten years here, whereas the valuation above stops it at five;
    // only an entered number of years is capped at five, so 8 and 40 both take off 5000.
    struct Case {
        const char *what;
        bool is;
        uint8_t druhDoba, doba;
        double uzitek, price;
    } cases[] = {
        {"life: 10 years of 1 234.57", true, 0, 0, 1234.567, 87654.3},
        {"indefinite: 10 years", true, 2, 20, 1234.567, 87654.3},
        {"given years, capped at 5", true, 1, 8, 1000, 95000},
        {"forty given years count 5", true, 1, 40, 1000, 95000},
        {"given years", true, 1, 2, 1000, 98000},
        {"no easement", false, 0, 0, 1000, 100000},
        {"no benefit entered", true, 0, 0, None, 100000},
    };
    for (const Case &c : cases) {
        TQXDataClassObject record(TQXDataClass::FindDataClass("DC_VECNA_BREMENA"));
        record.SetBool("IsBremeno", c.is);
        record.SetByte("Druh doba", c.druhDoba);
        record.SetByte("Doba", c.doba);
        record.SetDouble("Uzitek", c.uzitek);
        EXPECT_DOUBLE_EQ(ApplyEasementDeduction(&record, 100000), c.price) << c.what;
        // The starting price is recorded even when there is no easement and nothing is deducted.
        EXPECT_DOUBLE_EQ(record.GetDouble("Vychozi cena"), 100000) << c.what;
    }
}

TEST_F(BremenaTest, ChecksByKind)
{
    // The second text of a pair is the item the message points to: the list when it has no rows,
    // KCena when a row exists without a price. A benefit of 0 counts as entered; only a missing
    // one is reported.
    struct Case {
        const char *what;
        uint8_t kind;
        std::vector<double> usual, agreed;
        double uzitek;
        std::vector<std::pair<std::string, std::string>> messages;
    } cases[] = {
        {"rents complete", 0, {1000}, {1000}, None, {}},
        {"rents missing",
         0,
         {},
         {},
         None,
         {{"není vyplněn žádný obvyklý nájem", "O Najem"}, {"není vyplněn žádný sjednaný nájem", "S Najem"}}},
        {"rent rows empty",
         0,
         {None},
         {None},
         None,
         {{"není vyplněno obvyklé nájemné", "KCena"}, {"není vyplněn sjednaný nájem", "KCena"}}},
        {"usual prices missing", 1, {}, {1000}, None, {{"není vyplněna žádná obvyklá cena", "O Cena"}}},
        {"usual price row empty",
         1,
         {None},
         {},
         None,
         {{"není vyplněna obvyklá cena", "KCena"}, {"není vyplněn žádný sjednaný nájem", "S Najem"}}},
        {"benefit missing", 2, {}, {}, None, {{"Není zadán roční užitek.", "Uzitek"}}},
        {"benefit given", 2, {}, {}, 0, {}},
        {"lump sum", 3, {}, {}, None, {}},
    };
    for (const Case &c : cases) {
        auto m = Easement(c.kind);
        Rows(*m, c.usual, c.agreed);
        m->Data.SetDouble("Uzitek", c.uzitek);
        TQXConsistList list;
        // The return value stays 0 even when errors were found; they are reported through the list
        // alone.
        EXPECT_EQ(CheckBremena(m.get(), list), 0);
        // Stops the test on a different count, since the loop indexes the expected messages by the
        // position in the list.
        ASSERT_EQ(list.Count(), c.messages.size()) << c.what;
        for (unsigned i = 0; i < list.Count(); ++i) {
            EXPECT_EQ(list.GetItem(i).Kind, ciError) << c.what;
            EXPECT_EQ(QXToUtf8(list.GetItem(i).Text), c.messages[i].first) << c.what;
            EXPECT_EQ(QXToUtf8(list.GetItem(i).Where), c.messages[i].second) << c.what;
        }
    }
}

}  // namespace
