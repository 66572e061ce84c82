// The method header's lines, the offered variants and the list items' write-back.
#include "HeaderLayout.h"

#include "../../model/ModelDoubles.h"
#include "CostTestSupport.h"

#include <gtest/gtest.h>

using namespace doubles;

namespace {

// Each test creates its own review, so that variants disabled or parts added in one test do not
// show up in another.
struct Document {
    TQXReview Review{Trevanka()};
};

}  // namespace

// With a single method there is nothing to choose between, so the method line is left out and the
// variant controls move to the left edge, at 8 and 65.
TEST(HeaderLayoutTest, OneMethodPutsTheVariantUnderTheName)
{
    Document d;
    TQXObject *object = AddObject(d.Review, "SG_OSTATNI");
    ASSERT_EQ(object->GetMethodCount(), 1);
    const THeaderLayout l = HeaderLayoutForMethod(object->GetMethod(0), true);
    EXPECT_FALSE(l.MethodLine);
    EXPECT_TRUE(l.VariantLine);
    EXPECT_EQ(l.VarLabelLeft, 8);
    EXPECT_EQ(l.VarSelectionLeft, 65);
    EXPECT_FALSE(l.PartLine);
    // the cost descriptor is mandatory: the box is ticked and hidden
    EXPECT_FALSE(l.UsedBox);
    EXPECT_TRUE(l.TickUsed);
}

TEST(HeaderLayoutTest, TwoMethodsShowTheMethodLine)
{
    Document d;
    d.Review.Data.SetByte("Druh casti", 1);
    TQXObject *object = AddObject(d.Review, "SG_OBJEKTY");
    ASSERT_EQ(object->GetMethodCount(), 2);
    const THeaderLayout l = HeaderLayoutForMethod(object->GetMethod(1), false);
    EXPECT_TRUE(l.MethodLine);
    EXPECT_FALSE(l.NameLine);
    EXPECT_TRUE(l.PartLine);
    // The variant shares the line with the method selection and starts after it: the label at 211
    // and the selection at 278, against 8 and 65 for a single method.
    EXPECT_EQ(l.VarLabelLeft, 65 + 86 + 60);
    EXPECT_EQ(l.VarSelectionLeft, 65 + 86 + 60 + 57 + 10);
    // an optional descriptor leaves the box to the user
    EXPECT_TRUE(l.UsedBox);
    EXPECT_FALSE(l.TickUsed);
    // without a method only the name line follows the flag
    const THeaderLayout none = HeaderLayoutForMethod(nullptr, false);
    EXPECT_FALSE(none.NameLine);
    EXPECT_FALSE(none.VariantLine);
    EXPECT_FALSE(none.MethodLine);
}

TEST(HeaderLayoutTest, DisabledVariantsKeepTheirPositions)
{
    Document d;
    TQXObject *object = AddObject(d.Review, "SG_OSTATNI");
    TQXMethod *method = object->GetMethod(0);
    TQXMethodDesc *desc = method->Descriptor;
    ASSERT_EQ(desc->Variants.size(), 2u);
    // A variant is disabled in the review for one decree method; the descriptor's own list keeps
    // both entries, which is why positions stay stable.
    d.Review.DisableVariant(desc->Variants[0], desc->DecreeMethod);
    const auto offered = OfferedVariants(method, false);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].first, 1);  // the second position, the first counted though hidden
    EXPECT_EQ(offered[0].second, desc->Variants[1]);
    // One remaining variant is enough to keep the line; it goes once the second is disabled too.
    EXPECT_TRUE(HeaderLayoutForMethod(method, true).VariantLine);
    d.Review.DisableVariant(desc->Variants[1], desc->DecreeMethod);
    EXPECT_FALSE(HeaderLayoutForMethod(method, true).VariantLine);
    // keys: a position past the list names no variant; numbers on the income pages
    EXPECT_EQ(VariantOfKey(method, 1, false), desc->Variants[1]);
    // Both variants are disabled by now, yet position 1 was still resolved above, because a key
    // counts through the full list. In a list of two, 2 is the first position past the end.
    EXPECT_EQ(VariantOfKey(method, 2, false), nullptr);
    EXPECT_EQ(VariantOfKey(method, 0xFFFF, false), nullptr);
    TQXObject *income = AddObject(d.Review, "SG_VYNOSY");
    // With the last argument true, 30 is matched against the variants' numbers instead of being
    // taken as a position.
    EXPECT_EQ(VariantOfKey(income->GetMethod(0), 30, true), income->GetMethod(0)->Descriptor->Variants[1]);
}

TEST(HeaderLayoutTest, PartListAddsAllPartsOnlyWhenAsked)
{
    Document d;
    for (const char *name : {"Dům", "Garáž"}) {
        // The part is handed over to the review's list and is not deleted here.
        auto *part = new TQXPart(&d.Review);
        part->Data.SetString("Název"_cz, Utf8ToQX(name));
        d.Review.Parts.Insert(part);
    }
    const TSelItems cost = PartSelItems(&d.Review, false);
    const TSelItems income = PartSelItems(&d.Review, true);
    EXPECT_EQ(cost.Size(), 3u);  // two parts and the end entry
    ASSERT_EQ(income.Size(), 4u);
    // The entry for all parts comes after the real parts and before the end entry, with an id of
    // its own instead of a part's position.
    EXPECT_EQ(income[2].id, 0xABCD);
    EXPECT_EQ(QXToUtf8(TQXString(income[2].text)), "Pro všechny části");
}

TEST(HeaderLayoutTest, ListItemResultByCheck)
{
    Document d;
    TQXObject *object = AddObject(d.Review, "SG_OSTATNI");
    object->GetMethod(0)->Data.SetDouble("Cena", 1500.0);
    struct Case {
        bool error, warning;
        double price;
        int8_t status;
    };
    // The price is passed on only when the check finds nothing; otherwise it is 0. A warning
    // decides the status even beside an error, so both together give 1, an error alone 0 and a
    // clean result -1.
    for (const Case c : {Case{false, false, object->GetPrice(), -1}, Case{false, true, 0, 1}, Case{true, false, 0, 0},
                         Case{true, true, 0, 1}}) {
        TQXConsistList list;
        if (c.error)
            list.AddError("chyba", "");
        if (c.warning)
            list.AddWarning("pozor", "");
        const TMultiItemResult r = MultiItemResult(object, list);
        EXPECT_DOUBLE_EQ(r.Price, c.price);
        EXPECT_EQ(r.Status, c.status);
    }
    // The data class is looked up by name on the next line, so the rules have to be registered
    // before that.
    costtest::LoadRules();
    TQXDataClassObject element(TQXDataClass::FindDataClass("DC_MULTI_ITEM"));
    WriteMultiItem(element, "Sklep", {250.5, -1});
    EXPECT_EQ(QXToUtf8(element.GetString("Name")), "Sklep");
    EXPECT_DOUBLE_EQ(element.GetDouble("Cena"), 250.5);
    EXPECT_EQ(element.GetInt8("Status"), -1);
}
