/*
 * Checks how an edition number is found and used: from a date, from a review, from a control in a
 * window tree, and as the key to names and method singletons. Editions run from 1 to 16, and
 * adding 128 marks a bank sub-methodology, so 141 is edition 13 with the flag. Where nothing tells
 * the edition, the last one, 16, is expected. The method registry and the window callback are
 * shared by the whole process, so the tests allow for what ran before and take their callback out
 * again.
 */
#include "Vyhlaska.h"

#include "../model/ModelDoubles.h"
#include "QXComponent.h"
#include "Rules.h"

#include "QXException.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace {

TEST(VyhlaskaTest, EditionOfADate)
{
    // Most rows are the first day of an edition, and some are the last moment before a change: 30
    // June 1999 at 23:59 is still edition 3, midnight after it is edition 4. Dates before 1996 all
    // give edition 1, even 1900.
    struct Case {
        uint16_t y;
        uint8_t m, d, hour;
        uint8_t edition;
    } cases[] = {
        {1995, 12, 31, 0, 1},  {1996, 1, 1, 0, 2},   {1998, 1, 1, 0, 3},   {1999, 6, 30, 23, 3},
        {1999, 7, 1, 0, 4},    {2000, 7, 1, 0, 5},   {2001, 10, 1, 0, 6},  {2002, 7, 18, 0, 6},
        {2002, 7, 19, 0, 7},   {2002, 7, 19, 15, 7}, {2003, 1, 1, 0, 8},   {2004, 1, 1, 0, 9},
        {2005, 1, 1, 0, 10},   {2007, 4, 12, 0, 11}, {2007, 4, 13, 0, 12}, {2008, 1, 1, 0, 13},
        {2009, 1, 1, 0, 14},   {2010, 1, 1, 0, 15},  {2010, 12, 31, 23, 15}, {2011, 1, 1, 0, 16},
        {2024, 5, 1, 0, 16},   {1900, 1, 1, 0, 1},
    };
    for (const Case &c : cases) {
        TQXDateTime date(c.y, c.m, c.d);
        // A row with an hour gets minute 59, and a row with hour 0 is exact midnight, the moment
        // at which a new edition starts.
        date.EncodeTime(c.hour, c.hour ? 59 : 0, 0, 0);
        EXPECT_EQ(GetVyhlaskaForDate(date), c.edition) << c.y << "-" << int(c.m) << "-" << int(c.d);
    }
}

TEST(VyhlaskaTest, ComparisonsIgnoreTheBankFlag)
{
    // 141 is 128 + 13, so these calls must answer as they would for 13.
    EXPECT_TRUE(IsVyhlaskaAtLeast(141, 13));
    EXPECT_TRUE(IsVyhlaskaEqual(141, 13));
    EXPECT_FALSE(IsVyhlaskaAtLeast(141, 14));
    EXPECT_TRUE(IsVyhlaskaAtMost(141, 13));
    EXPECT_TRUE(IsVyhlaskaBefore(141, 14));
    EXPECT_FALSE(IsVyhlaskaBefore(141, 13));
    EXPECT_TRUE(IsSubmethodologyVyhlaska(141));
    EXPECT_FALSE(IsPlainVyhlaska(141));
    EXPECT_TRUE(IsPlainVyhlaska(13));
    // 160 is 32 with the flag set and is refused, so this range check, unlike the comparisons
    // above, does not drop the flag.
    EXPECT_FALSE(IsVyhlaska32To36(160));
    EXPECT_TRUE(IsVyhlaska32To36(32));
    EXPECT_TRUE(IsVyhlaska32To36(36));
    EXPECT_FALSE(IsVyhlaska32To36(37));
    EXPECT_TRUE(IsVyhlaskaBetween(7, 5, 15));
    EXPECT_FALSE(IsVyhlaskaBetween(16, 5, 15));
    // Both bounds belong to the range: 13 lies between 13 and 13.
    EXPECT_TRUE(IsVyhlaskaBetween(141, 13, 13));
}

TEST(VyhlaskaTest, NamesOfTheEditions)
{
    EXPECT_EQ(QXToUtf8(GetVyhlaskaName(3)), "Vyhláška 279");
    EXPECT_EQ(QXToUtf8(GetVyhlaskaDescription(141)), "Vyhláška č. 3/2008 Sb.");
    EXPECT_EQ(QXToUtf8(GetVyhlaskaName(16)), "Vyhláška 364");
    // Numbers outside 1 to 16 have no name and give a null pointer, not an empty text.
    EXPECT_EQ(GetVyhlaskaName(0), nullptr);
    EXPECT_EQ(GetVyhlaskaName(17), nullptr);
}

// RegisterRules runs again before each test of this fixture, so registering has to bear
// repetition.
class VyhlaskaOfReviewTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterRules(); }
};

TEST_F(VyhlaskaOfReviewTest, EditionFromMethodologyTypeOrSubmethodika)
{
    EXPECT_EQ(GetVyhlaskaOfReview(nullptr), 16);
    TQXReview decree(doubles::Second());  // type 135
    // Type 135 is 128 + 7, which gives edition 7 without asking "Submetodika".
    EXPECT_EQ(GetVyhlaskaOfReview(&decree), 7);
    decree.Data.SetDword("Submetodika", 129);  // the type wins
    EXPECT_EQ(GetVyhlaskaOfReview(&decree), 7);

    TQXReview bank(doubles::Trevanka());  // type 256
    EXPECT_EQ(GetVyhlaskaOfReview(&bank), 16);  // "Submetodika" never written: the last edition
    bank.Data.SetDword("Submetodika", 141);
    // For type 256 the stored value decides and its flag is removed: 141 - 128 = 13.
    EXPECT_EQ(GetVyhlaskaOfReview(&bank), 13);
    bank.Data.SetDword("Submetodika", 145);
    // 145 would be edition 17, which does not exist, so the result falls back to the last edition.
    EXPECT_EQ(GetVyhlaskaOfReview(&bank), 16);
    bank.Data.SetDword("Submetodika", 129);
    EXPECT_EQ(GetVyhlaskaOfReview(&bank), 1);

    TQXReview empty;
    EXPECT_EQ(GetVyhlaskaOfReview(&empty), 16);
}

// A window tree of the test: each component says what it is and who its parent is.
std::map<TQXComponent *, TVyhlaskaWindowInfo> &Windows()
{
    // Describe has no state of its own, so the tree lives in this function's static map, which the
    // test fills and changes between calls. Its keys are addresses of the test's local components,
    // so a test has to set the map anew before using it.
    static std::map<TQXComponent *, TVyhlaskaWindowInfo> windows;
    return windows;
}

TVyhlaskaWindowInfo Describe(TQXComponent *component)
{
    auto found = Windows().find(component);
    // A component not in the map gets a default record, and the test expects edition 16 for it.
    return found == Windows().end() ? TVyhlaskaWindowInfo{} : found->second;
}

TEST_F(VyhlaskaOfReviewTest, EditionOfAControlWalksUpToItsWindow)
{
    TQXReview bank(doubles::Trevanka());
    // 140 is 128 + 12, so a lookup that ends at the document gives 12.
    bank.Data.SetDword("Submetodika", 140);
    TQXObject *object = doubles::AddObject(bank, "SG_OBJEKTY");
    TQXMethod *cost = object->GetMethod(0);   // descriptor index 141
    TQXMethod *yield = object->GetMethod(1);  // 255: the document's edition
    TQXComponent docWindow, objWindow, frame, edit, loose;
    // The parents lead from edit to frame to objWindow, and docWindow stands apart until frame is
    // moved under it below.
    Windows() = {
        {&docWindow, {TVyhlaskaWindowInfo::DocumentWindow, &bank, nullptr, nullptr}},
        {&objWindow, {TVyhlaskaWindowInfo::ObjectWindow, &bank, cost, nullptr}},
        {&frame, {TVyhlaskaWindowInfo::Other, nullptr, nullptr, &objWindow}},
        {&edit, {TVyhlaskaWindowInfo::Other, nullptr, nullptr, &frame}},
    };
    EXPECT_EQ(GetVyhlaskaOfControl(&edit), 16);  // no walker installed
    SetVyhlaskaWindowProc(&Describe);
    EXPECT_EQ(GetVyhlaskaOfControl(&edit), 141);  // unchanged, flag included
    // The method with index 255 hands the question to the review; without a method, the object
    // window does the same.
    Windows()[&objWindow].Method = yield;
    EXPECT_EQ(GetVyhlaskaOfControl(&edit), 12);
    Windows()[&objWindow].Method = nullptr;
    EXPECT_EQ(GetVyhlaskaOfControl(&frame), 12);
    Windows()[&frame].Parent = &docWindow;
    EXPECT_EQ(GetVyhlaskaOfControl(&edit), 12);
    EXPECT_EQ(GetVyhlaskaOfControl(&loose), 16);
    EXPECT_EQ(GetVyhlaskaOfControl(nullptr), 16);
    // The callback is global; left installed, it would stay active for later tests and break the
    // check above that expects none.
    SetVyhlaskaWindowProc(nullptr);
}

TEST_F(VyhlaskaOfReviewTest, SingletonsAreMadeOnceWithTheirVariantsInOrder)
{
    // The variants the decree methods list, registered by their units before.
    const char *const ids[] = {"Budova", "Hala", "Ing stavba", "Domek", "Chata", "Vedlejsi stavba",
                               "Garáž"_cz, "Studna", "Uprava", "Hrbitov", "Demolice", "Jina stavba",
                               "Rybnik", "Pozemky 8", "Porosty 4", "Věcná břemena"_cz};
    doubles::Second();  // registers "Budova" and "Hala"
    // Only missing variants are made, since other suites or RegisterRules may have registered some
    // already.
    for (const char *id : ids)
        if (TQXRegReviewHierarchy::FindVariant(id) == nullptr)
            doubles::MakeVariant(id, 0, 0, doubles::LandClass());
    const uint32_t before = TQXRegReviewHierarchy::GetMMethodCount();

    // Asked before its land or vegetation variant exists, edition 3 would list fifteen
    // variants for good. The rules register the land variants themselves, so the first of
    // the two that is still missing is named.
    const char *missing = nullptr;
    for (const char *id : {"Pozemky 2", "Porosty 1"})
        if (missing == nullptr && TQXRegReviewHierarchy::FindVariant(id) == nullptr)
            missing = id;
    // If both variants already exist, nothing is missing and the refusal can't be provoked, so
    // this part is skipped.
    if (missing) {
        const std::string message = "Metoda \"Vyhláška 279\" je žádána dříve, než je registrována její varianta \"" +
                                    std::string(missing) + "\"";
        EXPECT_THAT([] { GetVyhlaska279Method(); },
                    ::testing::ThrowsMessage<EQXException>(::testing::StrEq(Utf8ToQX(message).ToCharPtr())));
    }
    // The refused call must leave no half-made method in the registry, or the later successful
    // call would find or add a second one.
    EXPECT_EQ(TQXRegReviewHierarchy::GetMMethodCount(), before);
    for (const char *id : {"Pozemky 2", "Pozemky 3", "Pozemky 4", "Pozemky 5", "Pozemky 6", "Pozemky 7", "Porosty 1",
                           "Porosty 2", "Porosty 3"})
        if (TQXRegReviewHierarchy::FindVariant(id) == nullptr)
            doubles::MakeVariant(id, 0, 0, doubles::LandClass());

    // Other suites of this program may have made some of the singletons already: each is
    // registered exactly once, whenever it was made.
    auto registered = [](const TQXMMethod *m) {
        // Methods are counted by address, so a second method with the same name would not hide a
        // double registration.
        int n = 0;
        for (uint16_t i = 0; i < TQXRegReviewHierarchy::GetMMethodCount(); ++i)
            n += TQXRegReviewHierarchy::GetMMethod(i) == m ? 1 : 0;
        return n;
    };
    TQXMMethod *method = GetVyhlaska3Method();
    EXPECT_EQ(GetVyhlaska3Method(), method);
    EXPECT_EQ(registered(method), 1);
    EXPECT_EQ(QXToUtf8(method->Name), "Vyhláška 3");
    EXPECT_EQ(QXToUtf8(method->Description), "Vyhláška č. 3/2008 Sb.");
    EXPECT_EQ(method->ShortId, 0);
    // The size must be right before the loop indexes the variants.
    ASSERT_EQ(method->Variants.size(), 16u);
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(method->Variants[i]->Id, ids[i]) << i;

    // The getters stand in edition order from 3 to 13; the index is the edition minus 3, so the
    // order must not change.
    TQXMMethod *(*const getters[])() = {&GetVyhlaska279Method, &GetVyhlaska127Method, &GetVyhlaska173Method,
                                        &GetVyhlaska338Method, &GetVyhlaska325Method, &GetVyhlaska540Method,
                                        &GetVyhlaska452Method, &GetVyhlaska640Method, &GetVyhlaska617Method,
                                        &GetVyhlaska76Method,  &GetVyhlaska3Method};
    for (uint8_t edition = 3; edition <= 13; ++edition) {
        TQXMMethod *m = getters[edition - 3]();
        EXPECT_EQ(m, getters[edition - 3]());
        EXPECT_EQ(m->Name, GetVyhlaskaName(edition));
        EXPECT_EQ(registered(m), 1) << int(edition);
    }
    // Eleven getters add at most eleven methods, and fewer when another suite has made some of
    // them before.
    EXPECT_LE(TQXRegReviewHierarchy::GetMMethodCount(), before + 11);
}

}  // namespace
