// The Ki class a new object starts with: one that the object's own classification list
// offers, for every method with a KP record under every edition that lists choices.
#include "CostKindDocument.h"
#include "Ki.h"
#include "QXDefs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace
{

const char *const KiVariantIds[] = {"Budova",      "Budova BQK",   "Hala",         "Hala BQK",        "Domek",
                                  "Domek BQK",   "Chata",        "Chata BQK",    "Garáž",           "Garáž BQK",
                                  "Vedlejsi stavba", "Vedlejsi stavba BQK", "Byt v budově", "Byt v hale", "Byt domek",
                                  "Ing stavba",  "Ing stavba BQK", "Studna",     "Uprava",          "Hrbitov",
                                  "Rybnik",      "Jina stavba"};
const int KiEditions[] = {3, 6, 8, 11, 12, 13, 141};

rulestest::TCostKindMethodology &KiMethodology()
{
    static rulestest::TCostKindMethodology m =
        rulestest::MakeCostKindMethodology(203, "KICHOICE", KiEditions, [] {
            std::vector<TQXMVariant *> variants;
            for (const char *id : KiVariantIds)
                if (TQXMVariant *v = TQXRegReviewHierarchy::FindVariant(Utf8ToQX(id).ToCharPtr()))
                    variants.push_back(v);
            return variants;
        });
    return m;
}

class KiChoiceTest : public rulestest::CostKindTest
{
  protected:
    rulestest::TCostKindMethodology &Methodology() override { return KiMethodology(); }
};

// The real entries of a selection table, without group marks.
std::vector<uint32_t> Offered(const TSelItems &items)
{
    std::vector<uint32_t> ids;
    for (size_t i = 0; i < items.Size(); ++i) {
        const int32_t id = items[i].id;
        if (id == SEL_TABLE_END)
            break;
        if (id != SEL_GROUP_BEGIN && id != SEL_GROUP_END)
            ids.push_back(static_cast<uint32_t>(id));
    }
    return ids;
}

TEST_F(KiChoiceTest, NewObjectsStartWithAKiClassTheirListOffers)
{
    int withChoices = 0;
    for (int edition : KiEditions)
        for (const char *id : KiVariantIds) {
            TQXMVariant *variant = TQXRegReviewHierarchy::FindVariant(Utf8ToQX(id).ToCharPtr());
            ASSERT_TRUE(variant) << id;
            SCOPED_TRACE(std::string(id) + " under " + std::to_string(edition));
            TQXMethod *method = Add(edition, variant);
            ASSERT_EQ(method->Variant, variant);
            const std::optional<TSelItems> choices = GetObjectSkpSelItems(method);
            if (!choices)
                continue;
            const std::vector<uint32_t> offered = Offered(*choices);
            ASSERT_FALSE(offered.empty());
            ++withChoices;
            const uint32_t code = method->Data.GetDword("KP.Sel Ki");
            EXPECT_NE(std::find(offered.begin(), offered.end(), code), offered.end()) << code;
        }
    EXPECT_GT(withChoices, 40);
}

TEST_F(KiChoiceTest, FamilyHouseOfTheBankStartsWithAFamilyHouseClass)
{
    TQXMethod *house = Add(141, TQXRegReviewHierarchy::FindVariant("Domek BQK"));
    const uint32_t code = house->Data.GetDword("KP.Sel Ki");
    EXPECT_NE(code, 463999000u) << "\"242 ostatní inženýrská díla jinde neuvedená\" is not offered to a house";
    EXPECT_EQ(code, Offered(*GetObjectSkpSelItems(house)).front());
}

} // namespace
