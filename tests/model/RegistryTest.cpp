/*
 * Tests the registry behind the static functions of TQXRegReviewHierarchy, which methodologies,
 * sections, method descriptors and variants enter by being constructed. The tests share that one
 * registry, so the first takes the current count as its base, and entries stay from test to test
 * until Clear. doubles::Trevanka() supplies the entries the lookups expect and registers them
 * again once the registry was emptied. Entries made with new are left to the registry and not
 * deleted here. After Clear, a pointer to an entry the registry owned must not be used.
 */
#include "ModelDoubles.h"

#include <gtest/gtest.h>

namespace {

// Duplicates are kept side by side and do not replace each other: the count rises by two, both
// methodologies stay reachable by index, and a search by id or type stops at the first.
TEST(TQXRegReviewHierarchyTest, LookupsReturnTheFirstRegisteredMatch)
{
    doubles::Trevanka();
    const uint32_t before = TQXRegReviewHierarchy::GetMethodologyCount();
    auto *first = new TQXMReview(900, "DUP_ID", "prvni", "", &doubles::PrepareData, nullptr);
    auto *second = new TQXMReview(900, "DUP_ID", "druha", "", &doubles::PrepareData, nullptr);
    auto *s1 = new TQXMSection("DUP_SECTION", "SG_X", "a", "");
    auto *s2 = new TQXMSection("DUP_SECTION", "SG_Y", "b", "");
    auto *d1 = new TQXMethodDesc("DUP_DESC", "a", nullptr);
    auto *d2 = new TQXMethodDesc(13, "DUP_DESC", "b", nullptr);
    TQXMVariant *v1 = doubles::MakeVariant("DUP_VARIANT", 5, 0, doubles::LandClass());
    TQXMVariant *v2 = doubles::MakeVariant("DUP_VARIANT", 6, 0, doubles::LandClass());

    EXPECT_EQ(TQXRegReviewHierarchy::GetMethodologyCount(), before + 2);
    EXPECT_EQ(TQXRegReviewHierarchy::GetMethodology(before), first);  // registration order
    EXPECT_EQ(TQXRegReviewHierarchy::GetMethodology(before + 1), second);
    // The index equals the count here, one past the last entry, and gives null.
    EXPECT_EQ(TQXRegReviewHierarchy::GetMethodology(before + 2), nullptr);
    EXPECT_EQ(TQXRegReviewHierarchy::FindMethodology("DUP_ID"), first);
    EXPECT_EQ(TQXRegReviewHierarchy::FindMethodologyByType(900), first);
    EXPECT_EQ(TQXRegReviewHierarchy::FindSection("DUP_SECTION"), s1);
    EXPECT_EQ(TQXRegReviewHierarchy::FindMethodDesc("DUP_DESC"), d1);
    EXPECT_EQ(TQXRegReviewHierarchy::FindVariant("DUP_VARIANT"), v1);
    EXPECT_NE(s2, nullptr);
    EXPECT_NE(d2, nullptr);
    EXPECT_NE(v2, nullptr);

    EXPECT_EQ(TQXRegReviewHierarchy::FindMethodology(nullptr), nullptr);
    EXPECT_EQ(TQXRegReviewHierarchy::FindMethodology("KRT_TREVANK"), nullptr);  // no prefix match
    EXPECT_EQ(TQXRegReviewHierarchy::FindMethodology("krt_trevanka"), nullptr);  // case counts
    EXPECT_EQ(TQXRegReviewHierarchy::FindMethodologyByType(12345), nullptr);
    EXPECT_EQ(TQXRegReviewHierarchy::FindSection(nullptr), nullptr);
    EXPECT_EQ(TQXRegReviewHierarchy::FindVariant("nic"), nullptr);
}

TEST(TQXRegReviewHierarchyTest, DescriptorsKeepTheirDecreeIndexAndVariantTable)
{
    TQXMReview *bank = doubles::Trevanka();
    TQXMethodDesc *cost = TQXRegReviewHierarchy::FindMethodDesc("BQ_VECNA");
    TQXMethodDesc *yield = TQXRegReviewHierarchy::FindMethodDesc("BQ_VYNOS");
    ASSERT_NE(cost, nullptr);
    ASSERT_NE(yield, nullptr);
    EXPECT_EQ(cost->DecreeIndex, 141);
    EXPECT_EQ(yield->DecreeIndex, DECREE_OF_DOCUMENT);
    EXPECT_FALSE((new TQXMethodDesc("X", "x", nullptr))->DefaultUsed);  // the registry owns it
    ASSERT_EQ(cost->Variants.size(), 2u);
    EXPECT_EQ(cost->VariantNames.size(), 2u);
    EXPECT_EQ(cost->VariantNames[1], "Hala");
    // A variant appended alone has no name: the two lists differ in length.
    EXPECT_EQ(yield->Variants.size(), 2u);
    EXPECT_EQ(yield->VariantNames.size(), 1u);
    EXPECT_EQ(yield->VariantDescriptions.size(), 1u);
    // This descriptor has two variants but one name, and no selection items are returned for it.
    EXPECT_EQ(yield->GetVariantSelItems(), nullptr);

    // The loop ties each position to its group, and the two lookups below rely on that order:
    // FindSectionByGroup compares the group code, FindSection the section's own id.
    ASSERT_EQ(bank->Sections.size(), 13u);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(bank->Sections[i]->GroupCode, doubles::SectionGroups[i]);
    EXPECT_EQ(bank->FindSectionByGroup("SG_LESY"), bank->Sections[11]);
    EXPECT_EQ(bank->FindSection("BQ_POZEMKY"), bank->Sections[3]);
    EXPECT_EQ(bank->FindSectionByGroup("SG_NIC"), nullptr);
    EXPECT_EQ(bank->FindSection(nullptr), nullptr);
}

TEST(TQXRegReviewHierarchyTest, InterfaceItemCopiesShareTheIcon)
{
    TQXReviewInterfaceItem item;
    EXPECT_TRUE(item.Visible);
    EXPECT_TRUE(item.Available);
    EXPECT_TRUE(item.Scrollable);
    EXPECT_EQ(item.Key, 0);
    EXPECT_EQ(item.Param1, -1);
    EXPECT_EQ(item.Param2, -1);
    ASSERT_NE(item.Icon, nullptr);
    TQXReviewInterfaceItem copy = item;
    // Compares the pointers, so a copy refers to the same icon and not to a duplicate.
    EXPECT_EQ(copy.Icon, item.Icon);
}

// Clear runs last in this suite's file order only by name; it rebuilds what it frees.
TEST(TQXRegReviewHierarchyTest, ZClearFreesEntriesAndOwnedVariantsOnly)
{
    doubles::Trevanka();
    bool destroyed = false;
    // Raises the flag from its destructor, so the test can tell when it is destroyed. The base
    // constructor alone registers it, and the false argument marks it as not owned by the
    // registry.
    struct Probe : TQXMVariant {
        bool *Flag;
        explicit Probe(bool *flag)
            : TQXMVariant("PROBE", 0, 0, "", "", "", 0, nullptr, nullptr, nullptr, nullptr, nullptr, false, nullptr),
              Flag(flag)
        {
        }
        ~Probe() { *Flag = true; }
    };
    {
        // Lives on the stack, so Clear must drop the entry without deleting it; the inner scope
        // ends its life only after the checks.
        Probe unowned(&destroyed);
        ASSERT_EQ(TQXRegReviewHierarchy::FindVariant("PROBE"), &unowned);
        TQXRegReviewHierarchy::Clear();
        EXPECT_FALSE(destroyed);  // not owned: left to its unit
        EXPECT_EQ(unowned.Id, "PROBE");
        EXPECT_EQ(TQXRegReviewHierarchy::GetMethodologyCount(), 0u);
        EXPECT_EQ(TQXRegReviewHierarchy::GetVariantCount(), 0u);
        EXPECT_EQ(TQXRegReviewHierarchy::GetMMethodCount(), 0u);
        EXPECT_EQ(TQXRegReviewHierarchy::FindMethodology("KRT_TREVANKA"), nullptr);
        EXPECT_EQ(TQXRegReviewHierarchy::FindSection("BQ_OBJEKTY"), nullptr);
        EXPECT_EQ(TQXRegReviewHierarchy::FindMethodDesc("BQ_VECNA"), nullptr);
        EXPECT_EQ(TQXRegReviewHierarchy::FindVariant("PROBE"), nullptr);
    }
    // Leaving the scope ran the destructor, which shows that the flag works and that the earlier
    // false meant something.
    EXPECT_TRUE(destroyed);
    // Owned variants went with the registry (the sanitizer reports any leak); a new start
    // registers everything again.
    EXPECT_NE(doubles::Trevanka(), nullptr);
    EXPECT_NE(TQXRegReviewHierarchy::FindVariant("Budova BQK"), nullptr);
}

}  // namespace
