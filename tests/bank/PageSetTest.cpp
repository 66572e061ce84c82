// The pages a bank document offers by property type and construction state, the variants it
// allows and the title page's controls the rule switches.
#include "PageSet.h"

#include "BankReview.h"
#include "Cp1250.h"
#include "HookGuard.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "PropertyTypes.h"
#include "QXRegReviewHierarchy.h"
#include "RulesTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Every page the rule may switch; pages 1, 3, 6, 23 and 130 stay as they are.
const std::set<int32_t> kSwitched = {4, 7, 8, 9, 10, 11, 14, 15, 16, 17, 18, 19, 20, 21, 22, 129};
// The 16 switchable keys and the five fixed ones. MakeReview builds one page per key, and the size
// of this array is the count expected of an untouched document, so a new switchable page belongs
// here as well as in kSwitched.
constexpr int32_t kAllKeys[] = {1, 130, 3, 23, 4, 10, 19, 22, 15, 16, 7, 21, 14, 17, 129, 8, 18, 9, 20, 6, 11};

constexpr auto OTHER = static_cast<int32_t>(PTG_OTHER);
constexpr auto UNITS = static_cast<int32_t>(PTG_UNITS);
constexpr auto LAND = static_cast<int32_t>(PTG_LAND);
constexpr auto COMMERCIAL = static_cast<int32_t>(PTG_COMMERCIAL);
constexpr auto FARMLAND = static_cast<int32_t>(PTG_FARMLAND);
constexpr auto DEVELOPER = static_cast<int32_t>(PTG_DEVELOPER);

// Folds undecided and hidden into one: a page whose Shown is empty is left out just like one set
// to false. SwitchedPages tells the two apart.
std::set<int32_t> ShownPages(const TBQPageSet &set)
{
    std::set<int32_t> shown;
    for (const auto &[key, page] : set.Pages)
        if (page.Shown.value_or(false))
            shown.insert(key);
    return shown;
}

std::set<int32_t> SwitchedPages(const TBQPageSet &set)
{
    std::set<int32_t> switched;
    for (const auto &[key, page] : set.Pages)
        if (page.Shown)
            switched.insert(key);
    return switched;
}

// A missing page and a page without a caption give the same marker, so a wrong key fails the
// comparison with readable text instead of dereferencing an empty optional.
std::string CaptionOf(const TBQPageSet &set, int32_t key)
{
    const auto page = set.Pages.find(key);
    if (page == set.Pages.end() || !page->second.Caption)
        return "<none>";
    return page->second.Caption->ToCharPtr();
}

TEST(BankPageSetTest, PropertyTypeAndStateGiveThePageSet)
{
    // The future sets extend the current ones: houses gain only 16, commercial types 16, 17 and
    // 18, developer types 20 on top of those, and apartments 19 as well. Land, simplified flats
    // and farmland have one set for either state.
    const std::set<int32_t> house = {15, 7, 14, 129, 8, 9, 11};
    const std::set<int32_t> houseFuture = {15, 16, 7, 14, 129, 8, 9, 11};
    const std::set<int32_t> apartments = {10, 15, 7, 14, 129, 8, 9, 11};
    const std::set<int32_t> apartmentsFuture = {10, 19, 15, 16, 7, 14, 17, 129, 8, 18, 9, 20, 11};
    const std::set<int32_t> commercial = {7, 14, 8, 129, 9, 11, 15};
    const std::set<int32_t> commercialFuture = {7, 14, 8, 129, 9, 11, 15, 16, 17, 18};
    const std::set<int32_t> developer = {15, 7, 14, 8, 9, 11, 22};
    const std::set<int32_t> developerFuture = {15, 7, 14, 8, 9, 11, 22, 16, 17, 18, 20};
    const std::set<int32_t> land = {7, 9, 11};
    const std::set<int32_t> simplifiedFlat = {15, 14, 129, 8, 9, 11};
    const std::set<int32_t> farmland = {9, 4};
    struct Case {
        uint32_t T, S;
        const std::set<int32_t> &Shown;
    } cases[] = {
        {0, 0, house},           {0, 1, house},           {0, 2, houseFuture},   {3, 2, houseFuture},
        {6, 0, apartments},      {7, 1, apartments},      {6, 2, apartmentsFuture}, {107, 2, apartmentsFuture},
        {55, 0, commercial},     {150, 1, commercial},    {55, 2, commercialFuture}, {150, 2, commercialFuture},
        {81, 0, developer},      {82, 2, developerFuture}, {5, 0, land},         {5, 2, land},
        {105, 2, land},          {31, 2, simplifiedFlat}, {1031, 0, simplifiedFlat}, {99, 0, farmland},
        {99, 2, farmland},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "T " << c.T << " S " << c.S);
        const TBQPageSet set = MakeBQPageSet(c.T, c.S, 0, 1);
        EXPECT_EQ(ShownPages(set), c.Shown);
        // every switchable page is decided, the fixed ones never
        EXPECT_EQ(SwitchedPages(set), kSwitched);
    }
}

// A caption gets the suffix only where the page's future twin is shown too. Type 0 in state 2
// shows 16 but not 17, 18 or 20, so page 15 carries the suffix while 14, 8 and 9 stay plain. Type
// 55 shows 17 and 18 but not 20, so 9 stays plain there. Type 31 has no page 16 even in state 2.
TEST(BankPageSetTest, CaptionsNameTheCurrentStateOnlyBesideTheFuture)
{
    const std::string cost = "Věcná hodnota"_cz, costNow = "Věcná hodnota - \n\rstávající stav"_cz;
    const std::string units = "Přehled jednotek"_cz, unitsNow = "Přehled jednotek - \n\rstávající stav"_cz;
    const std::string compare = "Porovnávací metoda"_cz, compareNow = "Porovnávací metoda - \n\rstávající stav"_cz;
    const std::string income = "Výnosová metoda"_cz, incomeNow = "Výnosová metoda - \n\rstávající stav"_cz;
    const std::string recap = "Rekapitulace", recapNow = "Rekapitulace - \n\rstávající stav"_cz;
    struct Case {
        uint32_t T, S;
        int32_t Key;
        std::string Caption;
    } cases[] = {
        {0, 0, 15, cost},     {0, 2, 15, costNow},      {0, 2, 14, compare},   {0, 2, 8, income},
        {0, 2, 9, recap},     {0, 2, 7, "Pozemky"},     {6, 2, 10, unitsNow},  {6, 0, 10, units},
        {6, 2, 14, compareNow}, {6, 2, 8, incomeNow},   {6, 2, 9, recapNow},   {55, 2, 14, compareNow},
        {55, 2, 8, incomeNow}, {55, 2, 9, recap},        {81, 2, 22, "Přehled RD"_cz}, {81, 2, 9, recapNow},
        {5, 2, 9, recap},     {31, 2, 15, cost},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "T " << c.T << " S " << c.S << " page " << c.Key);
        EXPECT_EQ(CaptionOf(MakeBQPageSet(c.T, c.S, 0, 1), c.Key), c.Caption);
    }
}

// The first number is the property type on pages 3, 23, 15 and 16, the type's group on 7, 9, 14,
// 17 and 20, and Multi LV on 130. The second is not simply the state: for type 0, states 0, 1 and
// 2 give 0, 2 and 1 on page 15, and page 16 gets 3; for type 55 they give 0, 2 and 2, and page 16
// gets 2.
TEST(BankPageSetTest, ParametersOfThePages)
{
    struct Case {
        uint32_t T, S;
        int32_t MultiLV;
        int BuildingGroup;
        int32_t Key, First, Second;
    } cases[] = {
        {0, 2, 0, 1, 3, 0, 2},         {81, 1, 0, 1, 23, 81, 1},      {0, 0, 0, 1, 15, 0, 0},
        {0, 1, 0, 1, 15, 0, 2},        {0, 2, 0, 1, 15, 0, 1},        {0, 2, 0, 1, 16, 0, 3},
        {0, 2, 0, 1, 17, OTHER, 2},    {0, 1, 0, 1, 14, OTHER, 1},    {6, 2, 0, 2, 15, 6, 1},
        {6, 2, 0, 2, 16, 6, 3},        {6, 2, 0, 2, 20, OTHER, 2},    {6, 1, 0, 2, 15, 6, 2},
        {55, 0, 0, 6, 15, 55, 0},      {55, 1, 0, 6, 15, 55, 2},      {55, 2, 0, 6, 15, 55, 2},
        {55, 2, 0, 6, 16, 55, 2},      {55, 2, 0, 6, 9, COMMERCIAL, 2}, {81, 2, 0, 1, 7, DEVELOPER, 2},
        {5, 2, 0, 7, 7, LAND, 1},      {5, 0, 0, 7, 9, LAND, 1},      {31, 2, 0, 4, 15, 31, 0},
        {1031, 1, 0, 4, 14, UNITS, 0}, {99, 2, 0, 8, 9, FARMLAND, 2},
        // the identification page: ("Multi LV", mode)
        {3, 0, 0, 4, 130, 0, 2},       {3, 0, 2, 4, 130, 2, 1},       {99, 0, 0, 8, 130, 0, 3},
        {0, 0, 1, 1, 130, 1, 0},       {104, 0, 0, 5, 130, 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "T " << c.T << " S " << c.S << " page " << c.Key);
        const TBQPageSet set = MakeBQPageSet(c.T, c.S, c.MultiLV, c.BuildingGroup);
        const auto page = set.Pages.find(c.Key);
        // The asserts guard the dereferences below; a failing one returns from the whole test, so
        // later rows are not run.
        ASSERT_NE(page, set.Pages.end());
        ASSERT_TRUE(page->second.Range.has_value());
        EXPECT_EQ(*page->second.Range, std::make_pair(c.First, c.Second));
    }
}

// Farmland gives 3 whatever Multi LV is, and by its type group alone, as the row with building
// group 0 shows. Building groups 4 and 5 give 2 while Multi LV is 0 and 1 once it is not; the
// other rows give 0.
TEST(BankPageSetTest, IdentificationMode)
{
    struct Case {
        int BuildingGroup;
        int32_t MultiLV;
        uint32_t Group;
        int Mode;
    } cases[] = {
        {4, 0, PTG_UNITS, 2}, {4, 1, PTG_UNITS, 1}, {5, 0, PTG_UNITS, 2}, {5, 3, PTG_UNITS, 1},
        {8, 0, PTG_FARMLAND, 3}, {8, 2, PTG_FARMLAND, 3}, {1, 0, PTG_OTHER, 0}, {2, 1, PTG_OTHER, 0},
        {0, 0, PTG_FARMLAND, 3}, {6, 0, PTG_COMMERCIAL, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.BuildingGroup << " " << c.MultiLV);
        EXPECT_EQ(GetBQIdentificationMode(c.BuildingGroup, c.MultiLV, c.Group), c.Mode);
    }
}

// The construction state is switched off for types 31, 1031 and 99, whose pages do not change with
// it; land, type 5, keeps the control although its pages do not change either. Parts and
// commercial income go together, on for 55 and 150 only, while the result form is also on for 99.
TEST(BankPageSetTest, TitlePageControlsAndVariantSwitches)
{
    struct Case {
        uint32_t T, S;
        bool ResultForm, ConstructionState, Parts, CommercialIncome, CostVariants;
    } cases[] = {
        {0, 0, false, true, false, false, true},   {3, 0, false, true, false, false, false},
        {31, 0, false, false, false, false, false}, {1031, 2, false, false, false, false, false},
        {55, 0, true, true, true, true, true},     {150, 2, true, true, true, true, true},
        {99, 0, true, false, false, false, true},  {106, 2, false, true, false, false, false},
        {7, 0, false, true, false, false, false},  {81, 0, false, true, false, false, true},
        {5, 0, false, true, false, false, true},   {103, 0, false, true, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "T " << c.T);
        const TBQPageSet set = MakeBQPageSet(c.T, c.S, 0, 1);
        EXPECT_EQ(set.ShowResultForm, c.ResultForm);
        EXPECT_EQ(set.EnableConstructionState, c.ConstructionState);
        EXPECT_EQ(set.ShowParts, c.Parts);
        EXPECT_EQ(set.CommercialIncome, c.CommercialIncome);
        EXPECT_EQ(set.CostVariantsAllowed, c.CostVariants);
    }
}

// The mask's rows where two bits meet: the current-state-only bit wins.
TEST(BankPageSetTest, MaskRowsThatOverrideOthers)
{
    // Rows 0x300 and 0x200 differ only in bit 0x100: without it page 9 brings its future twin 20,
    // with it page 9 stands alone although Future is true. An empty mask still shows page 11, and
    // 0x400 is the one row that takes it away.
    struct Case {
        uint16_t Mask;
        bool Future;
        std::set<int32_t> Shown;
    } cases[] = {
        {0x000, true, {11}},
        {0x030, true, {14, 11}},
        {0x0C0, true, {129, 8, 11}},
        {0x300, true, {9, 11}},
        {0x200, true, {9, 20, 11}},
        {0x008, false, {7, 11}},
        {0x400, false, {4}},
        {0x001, true, {10, 19, 11}},
        {0x800, false, {22, 11}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.Mask);
        TBQPageSet set;
        AddBQPageFlags(set, c.Mask, c.Future);
        EXPECT_EQ(ShownPages(set), c.Shown);
    }
}

class BankPageRuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TQXReview::LexiconFactory.Set(
            [] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
        review = MakeReview();
    }

    // A document with every page of the bank's side bar, as the program hands in all frames.
    static std::unique_ptr<TQXReview> MakeReview()
    {
        // The document starts from the bank's methodology, but its pages are replaced, so the
        // tests rest on kAllKeys and not on what the methodology lists.
        auto review = std::make_unique<TQXReview>(GetBQReview());
        review->InterfaceItems.clear();
        for (int32_t key : kAllKeys) {
            // Visible is left at its default; the tests count on an untouched page being shown.
            TQXReviewInterfaceItem item;
            item.Key = key;
            item.Caption = "page";
            review->InterfaceItems.push_back(item);
        }
        return review;
    }

    std::set<int32_t> VisiblePages(TQXReview &document) const
    {
        std::set<int32_t> keys;
        for (const TQXReviewInterfaceItem &item : document.InterfaceItems)
            if (item.Visible)
                keys.insert(item.Key);
        return keys;
    }

    // A name the hierarchy does not know fails with that name in the message, so a misspelt
    // variant is not mistaken for an enabled one.
    bool Disabled(const char *variant) const
    {
        TQXMVariant *v = TQXRegReviewHierarchy::FindVariant(variant);
        EXPECT_NE(v, nullptr) << variant;
        return review->IsVariantDisabled(v, nullptr);
    }

    // Both inputs are written before the rule runs, as it works from the document. Leaving out the
    // state resets it to 0. Multi LV is not touched, so a test sets it beforehand.
    void SetType(uint16_t type, uint32_t state = 0)
    {
        review->Data.SetWord("Typ nemovitosti", type);
        review->Data.SetDword("Typ stavby", state);
        ApplyBQPageRule(review.get());
    }

    // Declared before review and so destroyed after it: the document goes away before the guard
    // does.
    testsupport::HookGuard hooks;
    std::unique_ptr<TQXReview> review;
};

TEST_F(BankPageRuleTest, DocumentShowsTheSetAndOthersKeepTheirs)
{
    SetType(99);
    EXPECT_EQ(VisiblePages(*review), (std::set<int32_t>{1, 130, 3, 23, 6, 9, 4}));
    EXPECT_EQ(review->FindInterfaceItem(3)->Param1, 99);

    // Created between the two applications, so the second one must change review alone. Going from
    // farmland to a house in state 2 also checks that hidden pages come back and page 4 goes away.
    auto other = MakeReview();
    SetType(0, 2);
    EXPECT_EQ(VisiblePages(*review), (std::set<int32_t>{1, 130, 3, 23, 6, 15, 16, 7, 14, 129, 8, 9, 11}));
    EXPECT_EQ(std::string(review->FindInterfaceItem(15)->Caption.ToCharPtr()),
              std::string("Věcná hodnota - \n\rstávající stav"_cz));
    // the other document and the methodology keep their own pages
    EXPECT_EQ(VisiblePages(*other).size(), std::size(kAllKeys));
    for (const TQXReviewInterfaceItem &item : GetBQReview()->InterfaceItems)
        EXPECT_TRUE(item.Visible) << item.Key;
}

TEST_F(BankPageRuleTest, MissingPagesAreLeftOut)
{
    // Type 81 would show page 22 and hide page 4. With both gone the rule skips them and adds
    // nothing, so the expected pages are the developer set without 22 plus the five fixed ones.
    std::erase_if(review->InterfaceItems, [](const TQXReviewInterfaceItem &i) { return i.Key == 22 || i.Key == 4; });
    SetType(81);
    EXPECT_EQ(VisiblePages(*review), (std::set<int32_t>{1, 130, 3, 23, 6, 15, 7, 14, 8, 9, 11}));
}

TEST_F(BankPageRuleTest, IdentificationPageFollowsMultiLV)
{
    review->Data.SetByte("Multi LV", 2);
    SetType(3);
    EXPECT_EQ(review->FindInterfaceItem(130)->Param1, 2);
    EXPECT_EQ(review->FindInterfaceItem(130)->Param2, 1);
    // The page's parameters are brought up to date by running the rule again, hence the second
    // SetType with the same type; the mode goes from 1 to 2.
    review->Data.SetByte("Multi LV", 0);
    SetType(3);
    EXPECT_EQ(review->FindInterfaceItem(130)->Param2, 2);
}

TEST_F(BankPageRuleTest, SwitchingTheTypeSwitchesTheVariants)
{
    const char *cost[] = {"Budova BQK", "Hala BQK", "Ing stavba BQK", "Domek BQK", "Chata BQK",
                          "Vedlejsi stavba BQK", "Garáž BQK"_cz};
    const char *income[] = {"VYNOSOVA_HODNOTA_BQ_VAR1", "VYNOSOVA_HODNOTA_BQ_VAR2", "VYNOSOVA_HODNOTA_BQ_VAR3",
                            "VYNOSOVA_HODNOTA_BQ_VAR4", "VYNOSOVA_HODNOTA_BQ_VAR5"};
    SetType(3);
    for (const char *v : cost)
        EXPECT_TRUE(Disabled(v)) << v;
    SetType(3);  // applied again on every load: one entry per variant
    // Counted after the second application, so the third is compared with a document that already
    // carries the entries.
    const std::size_t entries = review->DisabledVariants.size();
    SetType(3);
    EXPECT_EQ(review->DisabledVariants.size(), entries);

    SetType(0);
    for (const char *v : cost)
        EXPECT_FALSE(Disabled(v)) << v;
    EXPECT_FALSE(Disabled("VYNOSOVA_HODNOTA_BQ_VAR0"));
    for (const char *v : income)
        EXPECT_TRUE(Disabled(v)) << v;

    SetType(55);
    EXPECT_TRUE(Disabled("VYNOSOVA_HODNOTA_BQ_VAR0"));
    for (const char *v : income)
        EXPECT_FALSE(Disabled(v)) << v;

    // Going back must drop the entry type 55 made for VAR0 and disable VAR1 to VAR5 again; a rule
    // that only added entries would leave all six disabled.
    SetType(0);
    EXPECT_FALSE(Disabled("VYNOSOVA_HODNOTA_BQ_VAR0"));
    for (const char *v : income)
        EXPECT_TRUE(Disabled(v)) << v;
}

}  // namespace
