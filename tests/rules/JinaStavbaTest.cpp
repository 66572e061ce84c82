// The other construction: the given price with the user's Ki and Kp by edition, the income
// descriptor and add-on, the ownership share, the quick values and the check.
#include "JinaStavba.h"

#include "Posudek.h"
#include "QXConsistList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Round.h"
#include "Rules.h"
#include "TestMethodology.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{

// Builds a method without a document and loads no decree tables. RegisterRules runs on every call,
// so it has to bear being repeated. The input class must be set before the fields are written. The
// caller owns the method.
std::unique_ptr<TQXMethod> NewMethod(uint8_t D, double price, double Ki, double Kp)
{
    RegisterRules();
    auto method = std::make_unique<TQXMethod>();
    method->Descriptor = rulestest::EditionDescriptor("JINA_STAVBA", "Jiná stavba", D);
    method->Variant = GetJinaStavbaVariant();
    method->Data.SetDataClass(GetJinaStavbaVariant()->InputClass);
    method->Data.SetDouble("Vychozi cena", price);
    method->Data.SetDouble("Ki", Ki);
    method->Data.SetDouble("Kp", Kp);
    return method;
}

// In edition 13 the price is 10000 * 1.5 * 0.8 = 12000. With the income flag Kp drops out and
// 10000 * 1.5 = 15000 remains. Edition 2 leaves the 10000 as given.
TEST(JinaStavbaTest, GivenPriceWithKiAndKpByEdition)
{
    struct Case {
        const char *what;
        uint8_t D;
        double price, Ki, Kp;
        bool income;
        double zcena, result;
        bool isKp;
    } cases[] = {
        {"two places, half up", 13, 1234.567, 1, 1, false, 1234.57, 1234.57, true},
        {"edition 2 ignores Ki and Kp", 2, 10000, 2, 0.5, false, 10000, 10000, true},
        {"Ki and Kp from edition 3", 3, 10000, 2, 0.5, false, 10000, 10000, true},
        {"Ki and Kp, edition 13", 13, 10000, 1.5, 0.8, false, 12000, 12000, true},
        {"income flag: Ki alone", 5, 10000, 1.5, 0.8, true, 15000, 15000, false},
    };
    for (const Case &c : cases) {
        auto m = NewMethod(c.D, c.price, c.Ki, c.Kp);
        // The dotted name reaches a field of the nested "Vynos" object.
        m->Data.SetBool("Vynos.Is vynos", c.income);
        TQuickValues values;
        TQXDataClassObject result(GetJinaStavbaVariant()->ResultClass);
        const double price = ComputeJinaStavba(m.get(), values, &result);
        EXPECT_DOUBLE_EQ(price, c.result) << c.what;
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("ZCENA"), c.zcena) << c.what;
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("Cena"), c.result) << c.what;
        // The flag does not say that Kp was applied: edition 2 ignores the factor and still
        // reports it. Among these cases it is false just for the income one.
        EXPECT_EQ(result.GetBool("Is Kp"), c.isKp) << c.what;
        EXPECT_EQ(result.GetBool("Is Ki"), c.D >= 3) << c.what;
        EXPECT_FALSE(result.GetBool("USED VYNOS")) << c.what; // never from edition 5, no rent below
        EXPECT_DOUBLE_EQ(values.CC, c.result) << c.what;
        // ZC keeps the given price, rounded to two places but before Ki and Kp.
        EXPECT_DOUBLE_EQ(values.ZC, RoundToDecimals(c.price, 2)) << c.what;
    }
}

// The full price is 10000 * 1.2 * 0.5 = 6000, and a share of 1/4 leaves 1500. The cost figures go
// without Kp: 12000 for the whole and 3000 for the share, which is 1500 / 0.5.
TEST(JinaStavbaTest, QuickValuesShareAndZeroKp)
{
    auto m = NewMethod(13, 10000, 1.2, 0.5);
    m->Data.SetBool("VPodil.Is vpodil", true);
    m->Data.SetDword("VPodil.Podil 1", 1);
    m->Data.SetDword("VPodil.Podil 2", 4);
    TQuickValues values;
    // The result object is optional; without it the price, the quick values and Data are still
    // filled in.
    const double price = ComputeJinaStavba(m.get(), values, nullptr);
    EXPECT_DOUBLE_EQ(price, 1500);
    EXPECT_EQ(values.Requested & (QV_ZC | QV_ZCU | QV_CC | QV_KI | QV_KP), QV_ZC | QV_ZCU | QV_CC | QV_KI | QV_KP);
    EXPECT_DOUBLE_EQ(values.Ki, 1.2);
    EXPECT_DOUBLE_EQ(values.Kp, 0.5);
    EXPECT_DOUBLE_EQ(values.NakladovaBezUprav, 12000);
    EXPECT_DOUBLE_EQ(values.CenaBezUprav, 6000);
    EXPECT_DOUBLE_EQ(values.CenaBezOpotrebeni, 1500);
    EXPECT_DOUBLE_EQ(values.NakladovaBezOpotrebeni, 3000);
    EXPECT_DOUBLE_EQ(values.NakladovaCena, 3000);
    // The stored cost price is that of the whole construction; the share does not reduce it.
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("NCENA"), 12000);

    // A Kp of 0 prices nothing and divides nothing by 0.
    auto zero = NewMethod(13, 10000, 1, 0);
    EXPECT_DOUBLE_EQ(ComputeJinaStavba(zero.get(), values, nullptr), 0);
    EXPECT_FALSE(std::isinf(values.NakladovaCena) || std::isnan(values.NakladovaCena));
}

TEST(JinaStavbaTest, ParagraphCheckAndRegistration)
{
    // The pairs stand on both sides of each change: 2 and 3, then 12 and 13, where the paragraph
    // returns to 17.
    const std::pair<uint8_t, uint8_t> paragraphs[] = {{1, 17}, {2, 17}, {3, 16}, {12, 16}, {13, 17}, {16, 17}};
    for (auto [D, paragraph] : paragraphs)
        EXPECT_EQ(GetJinaStavbaParagraph(D), paragraph) << int(D);

    // A price of 0.005 counts as missing, as 0 and NAN do. The check adds its message and returns
    // 0, and the computation must not pass a NAN on.
    for (double bad : {0.0, 0.005, double(NAN)}) {
        auto m = NewMethod(13, bad, 1, 1);
        TQXConsistList list;
        EXPECT_EQ(CheckJinaStavba(m.get(), list), 0);
        ASSERT_GE(list.Count(), 1u) << bad;
        EXPECT_EQ(QXToUtf8(list.GetItem(0).Text), "Chybí uvedena cena stavby.");
        TQuickValues values;
        EXPECT_FALSE(std::isnan(ComputeJinaStavba(m.get(), values, nullptr))) << bad;
    }

    TQXMVariant *v = GetJinaStavbaVariant();
    ASSERT_NE(v, nullptr);
    // The lookup uses the id without diacritics; the name shown to the user has them.
    EXPECT_EQ(TQXRegReviewHierarchy::FindVariant("Jina stavba"), v);
    EXPECT_EQ(v->Kind, 18);
    EXPECT_EQ(QXToUtf8(v->Name), "Jiná stavba");
    auto m = NewMethod(13, 1, 1, 1);
    // Both coefficients start at 1, so a new object's price is not changed until the user enters
    // others.
    TQXDataClassObject fresh(v->InputClass);
    EXPECT_DOUBLE_EQ(fresh.GetDouble("Ki"), 1.0);
    EXPECT_DOUBLE_EQ(fresh.GetDouble("Kp"), 1.0);
    EXPECT_NE(fresh.GetDataObject("Vynos"), nullptr);
}

} // namespace
