// The price indicators on a small methodology whose building and land inputs carry the areas
// and land prices the indicators gather, in both modes and construction states.
#include "BankData.h"
#include "BankReview.h"
#include "PriceIndicators.h"

#include "Posudek.h"
#include "PrepareData.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "Valuation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Builds a small methodology with three object sections and documents on it, then compares what
// the indicator functions find, write and return with figures worked out by hand. Methodology()
// supplies the data classes and sections, a Doc opens a review on them, and Doc::Add() puts
// objects with input figures into the current or the future list. The tests call the search, the
// gathering, the rate or the whole computation and read the "JCZP" items back from Review.Data.
// Where a valuation pass is involved, it has to run after the objects are in, because a change of
// the lists makes it unusable.
DataItem AdditionalItems[] = {{"Prepoctena plocha", QX_DOUBLE, {}, 0, 0, true, nullptr}, {}};
TQXDataClass &AdditionalClass()
{
    static TQXDataClass cls("DC_TEST_JCZP_ADD", 0, AdditionalItems);
    return cls;
}
// The fourth item calls AdditionalClass() while this table is being initialized. That works
// because AdditionalItems stands above it in the same source file and is initialized first. The
// empty entry closes the table.
DataItem InputItems[] = {
    {"Zapocitatelna plocha", QX_DOUBLE, {}, 0, 0, true, nullptr},
    {"Celkova cena", QX_DOUBLE, {}, 0, 0, true, nullptr},
    {"Celkova cena B", QX_DOUBLE, {}, 0, 0, true, nullptr},
    {"AdditionalBQ", QX_DATAOBJECT, &AdditionalClass(), 0, 0, true, nullptr},
    {},
};
TQXDataClass &InputClass()
{
    // The callback creates the nested object, so that a figure addressed as
    // "AdditionalBQ.Prepoctena plocha" has an object to go into.
    static TQXDataClass cls("DC_TEST_JCZP_IN", 0, InputItems, 0,
                            [](TQXDataObject *o) { o->CreateDataObject("AdditionalBQ"); });
    return cls;
}

// Handed to the variant as its calculation. It returns 0 and touches no data, so the indicators
// can come only from the inputs and from the document's own items.
double Nothing(TQXMethod *, TQuickValues &, TQXDataObject *) { return 0; }

TQXMReview *Methodology()
{
    // Looked up by name before building, so that a methodology already present does not get a
    // second one under the same name.
    if (TQXMReview *found = TQXRegReviewHierarchy::FindMethodology("TEST_JCZP"))
        return found;
    // Called for its effect alone; the result is dropped.
    GetBQReview();
    for (TQXDataClass *cls : {&AdditionalClass(), &InputClass()})
        TQXDataClass::RegisterDataClass(cls);
    // The bank's own preparation procedure is plugged in here, which is what lets the last test
    // reach the indicators through PrepareData().
    auto *m = new TQXMReview(9903, "TEST_JCZP", "Test", "", &PrepareBQReviewData, nullptr);
    m->DataClass = GetReviewDataClass();
    m->DefaultData = std::make_unique<TQXDataClassObject>(GetReviewDataClass());
    auto *variant = new TQXMVariant("TEST JCZP", 0, 0, "TEST JCZP", nullptr, "", 0, &InputClass(), nullptr, nullptr,
                                    nullptr, &Nothing, true, nullptr);
    auto *method = new TQXMMethod("TEST JCZP", 0, nullptr);
    method->Variants = {variant};
    auto *descriptor = new TQXMethodDesc("TEST JCZP", "TEST JCZP", nullptr);
    descriptor->DecreeMethod = method;
    descriptor->DefaultUsed = true;
    descriptor->Variants.push_back(variant);
    // The three sections share one descriptor, so an object in any of them gets a method with the
    // same input class. Id and group are the same text here. The EMPTY section below differs: its
    // group is SG_OBJEKTY, so a search for buildings meets its objects too.
    for (const char *group : {"SG_OBJEKTY", "SG_POZEMKY", "SG_OSTATNI"}) {
        auto *s = new TQXMSection(group, group, group, group);
        s->Descriptors = {descriptor};
        m->Sections.push_back(s);
    }
    // a section whose objects have no method
    m->Sections.push_back(new TQXMSection("EMPTY", "SG_OBJEKTY", "EMPTY", "EMPTY"));
    return m;
}

// A document of the methodology with its objects.
struct Doc {
    Doc() : Review(Methodology()) {}

    // Gives null for an unknown id, and Add() passes the result straight to SetSection(), so use
    // the ids that Methodology() creates.
    TQXMSection *Section(const char *id)
    {
        for (TQXMSection *s : Review.Methodology->Sections)
            if (s->Id == id)
                return s;
        return nullptr;
    }
    // An object of the section whose method's input holds the figures.
    TQXObject *Add(const char *section, std::vector<std::pair<const char *, double>> figures, bool future = false)
    {
        auto object = std::make_unique<TQXObject>();
        // The review and the section are set before the figures, because the methods that receive
        // them come with the section.
        object->Review = &Review;
        object->SetSection(Section(section));
        // The figures go into the input of each method. In the EMPTY section the count is 0 and
        // they are dropped.
        for (uint16_t i = 0; i < object->GetMethodCount(); ++i)
            for (const auto &[item, value] : figures)
                object->GetMethod(i)->Data.SetDouble(item, value);
        TQXObject *raw = object.get();
        // The list takes the object over here; the raw pointer, taken before release(), stays
        // usable for the caller while the review holds the object.
        Review.Objects(future)->Insert(object.release());
        return raw;
    }
    double Get(const char *item) { return Review.Data.GetDouble(item); }
    void Set(const char *item, double v) { Review.Data.SetDouble(item, v); }

    TQXReview Review;
};

// Deriving from Doc gives a test its own fresh document with Add(), Get() and Set() at hand. Tests
// that loop over cases make a new Doc per case instead, so that no figure carries over.
class PriceIndicatorsTest : public ::testing::Test, public Doc {};

// Pointers are compared, not figures, so the input of another object fails the test even if it
// holds equal values.
TEST_F(PriceIndicatorsTest, FirstObjectOfTheSectionGivesItsFirstMethodsInput)
{
    EXPECT_EQ(FindFirstSectionInput(&Review, "SG_OBJEKTY", false), nullptr);
    Add("SG_OSTATNI", {{"Zapocitatelna plocha", 1}});
    TQXObject *first = Add("SG_OBJEKTY", {{"Zapocitatelna plocha", 2}});
    Add("SG_OBJEKTY", {{"Zapocitatelna plocha", 3}});
    TQXObject *future = Add("SG_OBJEKTY", {{"Zapocitatelna plocha", 4}}, true);
    EXPECT_EQ(FindFirstSectionInput(&Review, "SG_OBJEKTY", false), &first->GetMethod(0)->Data);
    EXPECT_EQ(FindFirstSectionInput(&Review, "SG_OBJEKTY", true), &future->GetMethod(0)->Data);
    EXPECT_EQ(FindFirstSectionInput(&Review, "SG_POZEMKY", false), nullptr);
    EXPECT_EQ(FindFirstSectionInput(nullptr, "SG_OBJEKTY", false), nullptr);

    // a first object without a method ends the search: later objects are not tried
    Doc other;
    // The search goes by group, and the group of EMPTY is SG_OBJEKTY, so this object is the first
    // building found.
    other.Add("EMPTY", {});
    other.Add("SG_OBJEKTY", {{"Zapocitatelna plocha", 5}});
    EXPECT_EQ(FindFirstSectionInput(&other.Review, "SG_OBJEKTY", false), nullptr);
}

// The objects a valuation pass found first in its walk are those a walk of the lists finds,
// in either state, used or not, a section without a method included.
TEST_F(PriceIndicatorsTest, ThePassFindsTheFirstObjectsAWalkFinds)
{
    struct Shape {
        const char *name;
        std::vector<std::pair<const char *, bool>> current, future;  // section, used
    };
    // In "first land unused" the land search has to stop at the unused object. In "both states"
    // the two lists hold different objects in a different order, so a mix-up of the states shows.
    const Shape shapes[] = {
        {"empty", {}, {}},
        {"buildings, no land", {{"SG_OBJEKTY", true}, {"SG_OBJEKTY", true}, {"SG_OSTATNI", true}}, {}},
        {"land last", {{"SG_OBJEKTY", true}, {"SG_OSTATNI", true}, {"SG_POZEMKY", true}, {"SG_POZEMKY", true}}, {}},
        {"first land unused", {{"SG_POZEMKY", false}, {"SG_POZEMKY", true}, {"SG_OBJEKTY", false}}, {}},
        {"a building without a method first", {{"EMPTY", true}, {"SG_OBJEKTY", true}}, {}},
        {"future state only", {}, {{"SG_OSTATNI", true}, {"SG_OBJEKTY", true}, {"SG_POZEMKY", true}}},
        {"both states", {{"SG_OBJEKTY", true}, {"SG_POZEMKY", true}},
         {{"SG_POZEMKY", true}, {"SG_OBJEKTY", false}, {"SG_OBJEKTY", true}}},
    };
    for (const Shape &shape : shapes) {
        SCOPED_TRACE(shape.name);
        Doc doc;
        for (bool future : {false, true})
            for (const auto &[section, used] : future ? shape.future : shape.current)
                doc.Add(section, {{"Zapocitatelna plocha", 1}}, future)->Data.SetBool("Is used", used);
        // The pass runs after the last insertion. Run earlier, it would no longer match the lists,
        // and the loop below would compare one plain walk with another.
        TQXValuationPass::Run(doc.Review, true);
        const TQXValuationPass *pass = doc.Review.Valuation.get();
        ASSERT_NE(pass, nullptr);
        // The call without a pass is the reference. For a group with no object in that state both
        // sides are null, which counts as agreement.
        for (bool future : {false, true})
            for (const char *group : {"SG_OBJEKTY", "SG_POZEMKY", "SG_OSTATNI"})
                EXPECT_EQ(FindFirstSectionInput(&doc.Review, group, future, pass),
                          FindFirstSectionInput(&doc.Review, group, future))
                    << group << (future ? " future" : " current");
    }
}

// A pass whose lists have changed since tells nothing of them: the land added after it counts.
TEST_F(PriceIndicatorsTest, APassWhoseListsChangedSinceIsNotTaken)
{
    Set("Obvykla cena SS", 1000000);
    Add("SG_OBJEKTY", {{"AdditionalBQ.Prepoctena plocha", 80}});
    // At this point the list holds a building and no land, and that is what the pass remembers.
    TQXValuationPass::Run(Review, true);
    const TQXValuationPass *pass = Review.Valuation.get();
    GatherPriceIndicatorInputs(&Review, Review.Data, false, pass);
    EXPECT_DOUBLE_EQ(Get("JCZP Pozemky"), 0);
    Add("SG_POZEMKY", {{"Celkova cena", 400000}});
    // The same pass is handed in again. Had its memory of "no land" been used, the land would
    // still be 0.
    GatherPriceIndicatorInputs(&Review, Review.Data, false, pass);
    EXPECT_DOUBLE_EQ(Get("JCZP Pozemky"), 400000);
}

// Buildings mode over the document's figures; empty optionals stay without a value.
struct BuildingCase {
    const char *name;
    double usual;
    std::optional<double> garages, rate, works, area;
    double land;
    double price;
    std::optional<double> unit, worksAfter;
};

TEST_F(PriceIndicatorsTest, BuildingsModeDeductsFromTheGatheredPrice)
{
    // The price is the usual price less garages, outdoor works and land, held at 0 from below.
    // House: 10 % of 5 000 000 is 500 000, and 5 000 000 - 300 000 - 500 000 - 800 000 = 3 400
    // 000, over 120 it is 28 333.33. Second case: 1 400 000 of deductions against 1 000 000 gives
    // 0, and the unit price is then 0 too, not empty. A rate of 5 % of 2 000 000 replaces the
    // typed 700 000 by 100 000.
    const BuildingCase cases[] = {
        {"house", 5000000, 300000, 10, {}, 120, 800000, 3400000, 28333.33, 500000},
        {"deductions above the price", 1000000, 900000, {}, 200000, 100, 300000, 0, 0, 200000},
        {"empty usual price", NAN, 1, {}, {}, 100, 0, 0, 0, {}},
        {"rate replaces a typed amount", 2000000, {}, 5, 700000, 50, 0, 1900000, 38000, 100000},
        {"typed amount without rate stays", 2000000, {}, {}, 700000, 50, 0, 1300000, 26000, 700000},
        {"empty area: no unit price", 2000000, {}, {}, {}, {}, 500000, 1500000, {}, {}},
        {"zero area: no unit price", 2000000, {}, {}, {}, 0, 500000, 1500000, {}, {}},
    };
    for (const BuildingCase &c : cases) {
        Doc t;
        t.Review.Data.SetDword("Typ stavby", 0);
        t.Set("Obvykla cena SS", c.usual);
        t.Add("SG_OBJEKTY", {{"AdditionalBQ.Prepoctena plocha", c.area.value_or(NAN)}});
        // The 1 in the second column is a decoy: construction state 0 reads "Celkova cena", so a
        // land of 1 would mean the wrong column was taken.
        t.Add("SG_POZEMKY", {{"Celkova cena", c.land}, {"Celkova cena B", 1}});
        t.Set("JCZP Garaze", c.garages.value_or(NAN));
        t.Set("JCZP Venkovni upravy sazba", c.rate.value_or(NAN));
        t.Set("JCZP Venkovni upravy", c.works.value_or(NAN));
        // This call gathers first and computes afterwards. The unit price is both returned and
        // stored, so both are checked below.
        const double unit = ComputePriceIndicators(&t.Review, t.Review.Data, false);
        EXPECT_DOUBLE_EQ(t.Get("JCZP Cena"), c.price) << c.name;
        EXPECT_DOUBLE_EQ(t.Get("JCZP Pozemky"), c.land) << c.name;
        if (c.unit) {
            // The tolerance admits only a price rounded to hundredths: the plain quotient 28
            // 333.3333 is 0.0033 away from 28 333.33 and would fail.
            EXPECT_NEAR(unit, *c.unit, 0.001) << c.name;
            EXPECT_NEAR(t.Get("JCZP Jednotkova cena"), *c.unit, 0.001) << c.name;
        } else {
            EXPECT_TRUE(std::isnan(unit)) << c.name;
            EXPECT_TRUE(std::isnan(t.Get("JCZP Jednotkova cena"))) << c.name;
        }
        if (c.worksAfter)
            EXPECT_DOUBLE_EQ(t.Get("JCZP Venkovni upravy"), *c.worksAfter) << c.name;
        else
            EXPECT_TRUE(std::isnan(t.Get("JCZP Venkovni upravy"))) << c.name;
    }
}

TEST_F(PriceIndicatorsTest, ConstructionStateChoosesBundlePriceAndLandColumn)
{
    struct Case {
        uint32_t state;
        double area, land, usual;
    } cases[] = {
        {0, 100, 300000, 4000000},  // current building, "Celkova cena", current price
        {1, 100, 350000, 5000000},  // current building, "Celkova cena B", future price
        {2, 200, 350000, 5000000},  // future building, the land still from the current bundle
        {0x102, 200, 350000, 5000000},  // only the low byte counts
    };
    for (const Case &c : cases) {
        Doc t;
        // The state is stored as a whole dword. 0x102 has the low byte 2 and must behave like the
        // row above it.
        t.Review.Data.SetDword("Typ stavby", c.state);
        t.Set("Obvykla cena SS", 4000000);
        t.Set("Obvykla cena BS", 5000000);
        t.Add("SG_OBJEKTY", {{"AdditionalBQ.Prepoctena plocha", 100}});
        t.Add("SG_OBJEKTY", {{"AdditionalBQ.Prepoctena plocha", 200}}, true);
        t.Add("SG_POZEMKY", {{"Celkova cena", 300000}, {"Celkova cena B", 350000}});
        // Decoys again: the land in the future list is not read in any of the states, so 1 or 2
        // must not turn up in the result.
        t.Add("SG_POZEMKY", {{"Celkova cena", 1}, {"Celkova cena B", 2}}, true);
        GatherPriceIndicatorInputs(&t.Review, t.Review.Data, false);
        EXPECT_DOUBLE_EQ(t.Get("JCZP Plocha"), c.area) << c.state;
        EXPECT_DOUBLE_EQ(t.Get("JCZP Pozemky"), c.land) << c.state;
        EXPECT_DOUBLE_EQ(t.Get("JCZP Obvykla cena"), c.usual) << c.state;
    }
}

TEST_F(PriceIndicatorsTest, WithoutLandObjectTheLandIsZeroAndWithoutBuildingNothingIsGathered)
{
    Set("Obvykla cena SS", 1000000);
    // 123 and 7 are markers. Without a building the gathering leaves before it writes anything, so
    // both survive the first call. Once a building is there, the missing land is written as 0 and
    // replaces the 123.
    Set("JCZP Pozemky", 123);
    Set("JCZP Obvykla cena", 7);
    GatherPriceIndicatorInputs(&Review, Review.Data, false);
    EXPECT_DOUBLE_EQ(Get("JCZP Pozemky"), 123);
    EXPECT_DOUBLE_EQ(Get("JCZP Obvykla cena"), 7);
    Add("SG_OBJEKTY", {{"AdditionalBQ.Prepoctena plocha", 80}});
    GatherPriceIndicatorInputs(&Review, Review.Data, false);
    EXPECT_DOUBLE_EQ(Get("JCZP Pozemky"), 0);
    EXPECT_DOUBLE_EQ(Get("JCZP Obvykla cena"), 1000000);
    EXPECT_DOUBLE_EQ(Get("JCZP Plocha"), 80);
}

TEST_F(PriceIndicatorsTest, UnitsModeGathersOnlyTheAreaAndIgnoresOutdoorWorks)
{
    // Units mode takes the area from "Zapocitatelna plocha"; the 999 is what buildings mode would
    // read. The land object and the 9 999 999 below are likewise figures that must stay unread.
    Add("SG_OBJEKTY", {{"Zapocitatelna plocha", 60}, {"AdditionalBQ.Prepoctena plocha", 999}});
    Add("SG_POZEMKY", {{"Celkova cena", 400000}});
    Set("Obvykla cena SS", 9999999);
    Set("JCZP Obvykla cena", 3000000);
    Set("JCZP Garaze", 200000);
    Set("JCZP Venkovni upravy", 500000);
    Set("JCZP Venkovni upravy sazba", 10);
    Set("JCZP Pozemky", 100000);  // the typed front garden
    // 3 000 000 - 200 000 - 100 000 = 2 700 000, and over 60 that is 45 000. Neither the 500 000
    // of works nor the 10 % rate enters the sum.
    const double unit = ComputePriceIndicators(&Review, Review.Data, true);
    EXPECT_DOUBLE_EQ(Get("JCZP Plocha"), 60);
    EXPECT_DOUBLE_EQ(Get("JCZP Obvykla cena"), 3000000);
    EXPECT_DOUBLE_EQ(Get("JCZP Pozemky"), 100000);
    EXPECT_DOUBLE_EQ(Get("JCZP Venkovni upravy"), 500000);
    EXPECT_DOUBLE_EQ(Get("JCZP Cena"), 2700000);
    EXPECT_DOUBLE_EQ(unit, 45000);
}

TEST_F(PriceIndicatorsTest, WithoutDocumentTheValuesThatStandAreComputed)
{
    Set("JCZP Obvykla cena", 1000000);
    Set("JCZP Pozemky", 100000);
    Set("JCZP Plocha", 3);
    // A null review skips the gathering, and the figures set above stand: 1 000 000 - 100 000 =
    // 900 000, divided by 3. The deductions left unset take nothing off.
    EXPECT_NEAR(ComputePriceIndicators(nullptr, Review.Data, false), 300000, 0.001);
    EXPECT_DOUBLE_EQ(Get("JCZP Cena"), 900000);
}

TEST_F(PriceIndicatorsTest, TypedRateSetsTheOutdoorWorksOnlyWithAUsualPrice)
{
    Set("JCZP Obvykla cena", NAN);
    Set("JCZP Venkovni upravy sazba", 12.5);
    Set("JCZP Venkovni upravy", 1);
    // Without a usual price the function returns false and leaves the typed amount as it is.
    EXPECT_FALSE(ApplyOutdoorWorksRate(Review.Data));
    EXPECT_DOUBLE_EQ(Get("JCZP Venkovni upravy"), 1);
    Set("JCZP Obvykla cena", 1000003);
    EXPECT_TRUE(ApplyOutdoorWorksRate(Review.Data));
    EXPECT_DOUBLE_EQ(Get("JCZP Venkovni upravy"), 125000);  // 125 000.375 to whole crowns
    Set("JCZP Venkovni upravy sazba", NAN);
    // Called directly, an empty rate clears the amount and still returns true.
    // ComputePriceIndicators() behaves differently: there an amount typed without a rate stays, as
    // the buildings test shows.
    EXPECT_TRUE(ApplyOutdoorWorksRate(Review.Data));
    EXPECT_TRUE(std::isnan(Get("JCZP Venkovni upravy")));
}

}  // namespace

// Every output prepares its data and computes the indicators there, whether or not the
// recapitulation page was ever shown: the package took a countable area of 0 otherwise. The
// types whose page shows no indicators leave them alone.
TEST(PriceIndicatorsOutputTest, PreparedDataCarriesTheIndicatorsOfTheValuation)
{
    // House: 3 000 000 - 600 000 = 2 400 000, over 192 it is 12 500. Flat: 3 000 000 over 58,
    // about 51 724.14, with the land left in.
    const struct {
        const char *Name;
        uint16_t Type;
        double Area, UnitPrice;  // NaN: not computed
    } cases[] = {
        {"family house: its counted area", 0, 192, (3000000.0 - 600000) / 192},
        {"flat: the unit's countable area, no land deducted", 3, 58, 3000000.0 / 58},
        {"land: no indicators", 5, NAN, NAN},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Doc t;
        t.Review.Data.SetWord("Typ nemovitosti", c.Type);
        t.Review.Data.SetDword("Typ stavby", 0);
        t.Set("Obvykla cena SS", 3000000);
        t.Add("SG_OBJEKTY", {{"AdditionalBQ.Prepoctena plocha", 192}, {"Zapocitatelna plocha", 58}});
        t.Add("SG_POZEMKY", {{"Celkova cena", 600000}});
        // Markers for the two items: a type with indicators has to overwrite 7 and 8, the land
        // type has to keep them.
        t.Set("JCZP Plocha", 7);
        t.Set("JCZP Jednotkova cena", 8);
        // The returned object belongs to the caller and is checked just for being there. The
        // indicators are read from the review's own data, which the preparation fills.
        std::unique_ptr<TQXDataObject> prepared(t.Review.PrepareData());
        ASSERT_TRUE(prepared);
        if (std::isnan(c.Area)) {
            EXPECT_EQ(t.Get("JCZP Plocha"), 7);
            EXPECT_EQ(t.Get("JCZP Jednotkova cena"), 8);
            continue;
        }
        // For the flat this price cannot come from units mode, which leaves the item alone, so the
        // preparation has to supply it.
        EXPECT_DOUBLE_EQ(t.Get("JCZP Obvykla cena"), 3000000);
        EXPECT_DOUBLE_EQ(t.Get("JCZP Plocha"), c.Area);
        EXPECT_NEAR(t.Get("JCZP Jednotkova cena"), c.UnitPrice, 0.005);
    }
}
