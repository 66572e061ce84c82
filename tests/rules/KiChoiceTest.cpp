// The Ki class a new object starts with: one that the object's own classification list
// offers, for every method with a KP record under every edition that lists choices.
#include "CostKindDocument.h"
#include "Ki.h"
#include "QXDefs.h"
#include "Vyhlaska.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace
{

// The ids are UTF-8 and some have diacritics, so they go through Utf8ToQX before each lookup. A
// new method with a KP record has to be added here to be covered.
const char *const KiVariantIds[] = {"Budova",      "Budova BQK",   "Hala",         "Hala BQK",        "Domek",
                                  "Domek BQK",   "Chata",        "Chata BQK",    "Garáž",           "Garáž BQK",
                                  "Vedlejsi stavba", "Vedlejsi stavba BQK", "Byt v budově", "Byt v hale", "Byt domek",
                                  "Ing stavba",  "Ing stavba BQK", "Studna",     "Uprava",          "Hrbitov",
                                  "Rybnik",      "Jina stavba"};
// 141 is 0x80 | 13, the bank's counterpart of edition 13.
const int KiEditions[] = {3, 6, 8, 11, 12, 13, 141};

// Built once and shared by the tests of this fixture. An id that is not registered is left out
// here without a word; the first test asserts that each one is found.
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

using rulestest::OfferedIds;

// Tries 22 variants under 7 editions, 154 pairs. A pair without a list of choices is passed over,
// and the others must start with a class from their list.
TEST_F(KiChoiceTest, NewObjectsStartWithAKiClassTheirListOffers)
{
    int withChoices = 0;
    for (int edition : KiEditions)
        for (const char *id : KiVariantIds) {
            TQXMVariant *variant = TQXRegReviewHierarchy::FindVariant(Utf8ToQX(id).ToCharPtr());
            ASSERT_TRUE(variant) << id;
            SCOPED_TRACE(std::string(id) + " under " + std::to_string(edition));
            TQXMethod *method = Add(edition, variant);
            // Makes sure that Add did not put another variant in place of the one asked for, since
            // the choices depend on it.
            ASSERT_EQ(method->Variant, variant);
            const std::optional<TSelItems> choices = GetObjectSkpSelItems(method);
            if (!choices)
                continue;
            const std::vector<uint32_t> offered = OfferedIds(choices);
            ASSERT_FALSE(offered.empty());
            ++withChoices;
            const uint32_t code = method->Data.GetDword("KP.Sel Ki");
            EXPECT_NE(std::find(offered.begin(), offered.end(), code), offered.end()) << code;
        }
    // Guards the skip above: if the lists came back empty-handed, the loop would test nothing and
    // still pass.
    EXPECT_GT(withChoices, 40);
}

TEST_F(KiChoiceTest, FamilyHouseOfTheBankStartsWithAFamilyHouseClass)
{
    TQXMethod *house = Add(141, TQXRegReviewHierarchy::FindVariant("Domek BQK"));
    const uint32_t code = house->Data.GetDword("KP.Sel Ki");
    EXPECT_NE(code, 463999000u) << "\"242 ostatní inženýrská díla jinde neuvedená\" is not offered to a house";
    // Stricter than the test before: the start class has to be the first one offered, not just any
    // of them.
    EXPECT_EQ(code, OfferedIds(GetObjectSkpSelItems(house)).front());
}

// A class its object's choices no longer offer (the classification changed elsewhere, a file of
// before) is computed as the first class offered, whether or not the object's page was shown:
// the computation makes the replacement the page makes.
TEST_F(KiChoiceTest, AClassTheChoicesLackIsComputedAsTheFirstOffered)
{
    for (const char *variant : {"Ing stavba", "Ing stavba BQK", "Studna", "Domek", "Budova"}) {
        SCOPED_TRACE(variant);
        TQXMethod *method = Add(141, TQXRegReviewHierarchy::FindVariant(Utf8ToQX(variant).ToCharPtr()));
        const std::optional<TSelItems> choices = GetObjectSkpSelItems(method);
        ASSERT_TRUE(choices.has_value()) << variant;
        const std::vector<uint32_t> offered = OfferedIds(choices);
        ASSERT_FALSE(offered.empty());
        // a real class of the edition that this object is not offered, of another bank Ki
        const uint32_t first = offered.front();
        // 0 marks that no such class was found, and the assertion after the loop stops the test in
        // that case.
        uint32_t lacking = 0;
        // Searches the full list of the edition for a class outside the object's own. Its bank Ki
        // must differ from that of the first offered class, or the comparison of the bank Ki below
        // could not tell whether the replacement was made.
        for (uint32_t code : OfferedIds(GetSkpSelItems(GetVyhlaskaOfMethod(method))))
            if (std::find(offered.begin(), offered.end(), code) == offered.end() &&
                GetMethodBankKi(method, code) != GetMethodBankKi(method, first)) {
                lacking = code;
                break;
            }
        ASSERT_NE(lacking, 0u);

        // The last offered class is used because, in a list of several, it differs from the first;
        // a replacement made without need would show.
        const uint32_t kept = offered.back();
        method->Data.SetDword("KP.Sel Ki", kept);
        EXPECT_EQ(GetObjectSkpCode(method, 0, 0, 0), kept) << "an offered class stays";
        // Tries a real class that is not offered and a number meant to match no class; both must
        // end as the first offered.
        for (uint32_t stored : {lacking, 0xFFFFFFFFu}) {
            method->Data.SetDword("KP.Sel Ki", stored);
            // Computing has a side effect: besides returning the Ki of the first class, it writes
            // that class into the method's Data.
            EXPECT_DOUBLE_EQ(ComputeKi(method, 0, 0, 0), GetKiOfMethod(method, first)) << stored;
            EXPECT_EQ(method->Data.GetDword("KP.Sel Ki"), first) << stored;
            // The call above has already replaced the stored class, so it is set back. Otherwise
            // GetObjectBankKi would find an offered class and its own replacement would go
            // untested.
            method->Data.SetDword("KP.Sel Ki", stored);
            EXPECT_DOUBLE_EQ(GetObjectBankKi(method, 0, 0, 0), GetMethodBankKi(method, first)) << stored;
            EXPECT_EQ(method->Data.GetDword("KP.Sel Ki"), first) << stored;
        }
    }
}

} // namespace
