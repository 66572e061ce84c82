/*
 * Prices a demolition through methods built by hand and checks the figures, the paragraph, the
 * messages and the registered variant. NewMethod registers the rules, joins a descriptor of the
 * wanted edition to the variant and fills in the two amounts; a test then adds a share if it needs
 * one and passes the method to ComputeDemolice or CheckDemolice. The price comes back as the
 * return value, in the method's data and in TQuickValues, and these have to agree. The result
 * object receives the share flag and the paragraph. No review or object is built, so both
 * functions have to manage with the method alone.
 */
#include "Demolice.h"

#include "Posudek.h"
#include "QXConsistList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Rules.h"
#include "TestMethodology.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace
{

// A descriptor of each edition the tests value under, kept for the process like the
// methodology's own.
TQXMethodDesc *Descriptor(uint8_t D)
{
    return rulestest::EditionDescriptor("DEMOLICE", "Demolice", D);
}

std::unique_ptr<TQXMethod> NewMethod(uint8_t D, double material, double costs)
{
    // The classes hang on the registered variant, so registration comes before GetDemoliceVariant,
    // and the data class is set before an amount is written to a named item.
    RegisterRules();
    auto method = std::make_unique<TQXMethod>();
    method->Descriptor = Descriptor(D);
    method->Variant = GetDemoliceVariant();
    method->Data.SetDataClass(GetDemoliceVariant()->InputClass);
    method->Data.SetDouble("Zbyt cena materialu", material);
    method->Data.SetDouble("Naklady na odstraneni", costs);
    return method;
}

TEST(DemoliceTest, PriceIsMaterialLessRemovalNeverNegative)
{
    // The share divides the price but not "ZCena": 80000 - 20000 = 60000 stays there, while 1/2 of
    // it, 30000, becomes the price. For 50000 against 80000 the difference is -30000 and both
    // figures are 0.
    struct Case {
        double material, costs;
        uint32_t share1, share2;
        double price, zcena;
        bool shared;
    } cases[] = {
        {50000, 80000, 0, 0, 0, 0, false},
        {80000, 20000, 1, 2, 30000, 60000, true},
        {80000, 20000, 0, 0, 60000, 60000, false},
        {1000.5, 0, 0, 0, 1000.5, 1000.5, false},
        // no amounts: no price, never NaN in the document
        {NAN, 100, 0, 0, 0, 0, false},
        {100, NAN, 0, 0, 0, 0, false},
    };
    for (const Case &c : cases) {
        auto method = NewMethod(13, c.material, c.costs);
        // A denominator of 0 in the table means that the case has no share.
        if (c.share2) {
            method->Data.SetBool("VPodil.Is vpodil", true);
            method->Data.SetDword("VPodil.Podil 1", c.share1);
            method->Data.SetDword("VPodil.Podil 2", c.share2);
        }
        TQuickValues values;
        TQXDataClassObject result(GetDemoliceVariant()->ResultClass);
        const double price = ComputeDemolice(method.get(), values, &result);
        EXPECT_DOUBLE_EQ(price, c.price) << c.material << " " << c.costs;
        EXPECT_DOUBLE_EQ(method->Data.GetDouble("Cena"), c.price);
        EXPECT_DOUBLE_EQ(method->Data.GetDouble("NCena"), c.price);
        EXPECT_DOUBLE_EQ(method->Data.GetDouble("ZCena"), c.zcena);
        EXPECT_EQ(result.GetBool("USED VPODIL"), c.shared);
        // Exact equality: no other quick value may be flagged beside the price.
        EXPECT_EQ(values.Requested, QV_CC);
        EXPECT_DOUBLE_EQ(values.CC, c.price);
        EXPECT_DOUBLE_EQ(values.CenaBezUprav, c.zcena);
        EXPECT_DOUBLE_EQ(values.NakladovaCena, c.price);
    }
}

TEST(DemoliceTest, ParagraphByEdition)
{
    // Editions 3 and 12 are the tested ends of the range with paragraph 15; 2 and 13 lie just
    // outside it.
    const std::pair<uint8_t, uint8_t> cases[] = {{1, 16}, {2, 16}, {3, 15}, {12, 15}, {13, 16}, {16, 16}};
    for (auto [D, paragraph] : cases) {
        EXPECT_EQ(GetDemoliceParagraph(D), paragraph) << int(D);
        auto method = NewMethod(D, 10, 0);
        TQuickValues values;
        TQXDataClassObject result(GetDemoliceVariant()->ResultClass);
        ComputeDemolice(method.get(), values, &result);
        EXPECT_EQ(result.GetByte("Paragraf"), paragraph) << int(D);
    }
}

TEST(DemoliceTest, CheckMessages)
{
    // NAN is refused with the same message as a negative amount, while 0 passes. The material's
    // message comes before that of the removal costs.
    struct Case {
        double material, costs;
        std::vector<std::pair<std::string, std::string>> errors;
    } cases[] = {
        {0, 0, {}},
        {-1, 5, {{"Cena materiálu po demolici nesmí být záporná.", "Zbyt cena materialu"}}},
        {NAN, 5, {{"Cena materiálu po demolici nesmí být záporná.", "Zbyt cena materialu"}}},
        {5, -0.01,
         {{"Náklady nutné k odstranění stávající demoliční stavby nesmí být záporné.", "Naklady na odstraneni"}}},
        {NAN, NAN,
         {{"Cena materiálu po demolici nesmí být záporná.", "Zbyt cena materialu"},
          {"Náklady nutné k odstranění stávající demoliční stavby nesmí být záporné.", "Naklady na odstraneni"}}},
    };
    for (const Case &c : cases) {
        auto method = NewMethod(13, c.material, c.costs);
        TQXConsistList list;
        // The return value is 0 with and without messages, so the list has to be read to learn
        // whether the data passed.
        EXPECT_EQ(CheckDemolice(method.get(), list), 0);
        ASSERT_EQ(list.Count(), c.errors.size());
        for (unsigned i = 0; i < list.Count(); ++i) {
            EXPECT_EQ(QXToUtf8(list.GetItem(i).Text), c.errors[i].first);
            EXPECT_EQ(QXToUtf8(list.GetItem(i).Where), c.errors[i].second);
        }
    }
    // the share's own check follows
    auto method = NewMethod(13, 10, 0);
    // A share of 1/0. Both amounts are valid, so its message stands alone in the list.
    method->Data.SetBool("VPodil.Is vpodil", true);
    method->Data.SetDword("VPodil.Podil 1", 1);
    method->Data.SetDword("VPodil.Podil 2", 0);
    TQXConsistList list;
    CheckDemolice(method.get(), list);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(QXToUtf8(list.GetItem(0).Text), "Jmenovatel vlastnického podílu nesmí být 0.");
}

TEST(DemoliceTest, RegisteredVariant)
{
    RegisterRules();
    TQXMVariant *v = GetDemoliceVariant();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(QXToUtf8(v->Id), "Demolice");
    EXPECT_EQ(v->Kind, 17);
    EXPECT_EQ(v->ImageIndex, 11);
    EXPECT_EQ(QXToUtf8(v->Template), "Demolice");
    EXPECT_FALSE(v->Owned);
    EXPECT_EQ(QXToUtf8(v->InputClass->GetDataClassId()), "DC_DEMOLICE");
    EXPECT_EQ(QXToUtf8(v->ResultClass->GetDataClassId()), "DC_DEMOLICE_V");
}

} // namespace
