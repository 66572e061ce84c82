// The valuation pass hands a reader each object it valued right after the valuation (the
// gather); what the reader kept must be what the object's results hold after the pass, and it
// stays with the record only while the pass keeps the object.
#include "ModelDoubles.h"

#include "Valuation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

std::vector<TQXObject *> &Gathered()
{
    static std::vector<TQXObject *> objects;
    return objects;
}

// What a reader keeps of an object: its cost method's value.
void GatherValue(TQXValuationPass::TObjectRecord &record)
{
    Gathered().push_back(record.Object);
    record.Figures[0] = record.Object->GetMethod(0)->Result.GetDouble("Hodnota");
    record.Gathered = true;
}

// A building whose valuation reaches the document's parts and, through the document, writes
// the first object's value: what the pass cannot see.
double ReachingCalculate(TQXMethod *method, TQuickValues &values, TQXDataObject *result)
{
    method->Review->FindPart(0);
    method->Review->GetObject(0)->GetMethod(0)->Result.SetDouble("Hodnota", 777);
    return doubles::Calculate(method, values, result);
}

class ValuationPassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Review = std::make_unique<TQXReview>(doubles::Trevanka());
        for (double price : {100.0, 200.0, 300.0})
            doubles::AddObject(*Review, "SG_OBJEKTY")->GetMethod(0)->Data.SetDouble("Cena", price);
        Gathered().clear();
    }

    TQXMethod *Cost(uint16_t object) { return Review->GetObject(object)->GetMethod(0); }

    // Every record the reader may use holds what its object's results hold now.
    void ExpectGatheredFiguresCurrent()
    {
        const auto &records = Review->Valuation->Objects();
        for (size_t i = 0; i < records.size(); ++i)
            if (records[i].Gathered) {
                EXPECT_EQ(records[i].Figures[0], records[i].Object->GetMethod(0)->Result.GetDouble("Hodnota"))
                    << "record " << i;
            }
    }

    std::unique_ptr<TQXReview> Review;
};

TEST_F(ValuationPassTest, GathersWhatItValuedAndKeepsItWhileTheObjectIsKept)
{
    TQXMVariant *plain = Cost(1)->Variant;
    TQXMVariant reaching(*plain);
    reaching.Calculate = &ReachingCalculate;
    struct Case {
        const char *What;
        std::function<void()> Edit;
        bool Reuse;
        std::vector<uint16_t> Gathered;  // the objects the gather is given, in order
        std::vector<uint16_t> Kept;      // the records that keep what was gathered
    } cases[] = {
        {"first pass", [] {}, true, {0, 1, 2}, {0, 1, 2}},
        {"nothing edited", [] {}, true, {}, {0, 1, 2}},
        {"one price, marked",
         [&] {
             Cost(1)->Data.SetDouble("Cena", 250);
             Cost(1)->Dirty = true;
         },
         true, {1}, {0, 1, 2}},
        {"no reuse", [] {}, false, {0, 1, 2}, {0, 1, 2}},
        {"the second object's valuation writes the first one's value", [&] { Cost(1)->Variant = &reaching; }, true,
         {0, 1, 2}, {}},
        {"that valuation again", [] {}, true, {1}, {}},
        {"plain again", [&] { Cost(1)->Variant = plain; }, true, {0, 1, 2}, {0, 1, 2}},
        {"nothing edited after it", [] {}, true, {}, {0, 1, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        c.Edit();
        Gathered().clear();
        TQXValuationPass::Run(*Review, c.Reuse, &GatherValue);
        std::vector<TQXObject *> expected;
        for (uint16_t i : c.Gathered)
            expected.push_back(Review->GetObject(i));
        EXPECT_EQ(Gathered(), expected);
        std::vector<uint16_t> kept;
        const auto &records = Review->Valuation->Objects();
        for (uint16_t i = 0; i < records.size(); ++i)
            if (records[i].Gathered)
                kept.push_back(i);
        EXPECT_EQ(kept, c.Kept);
        ExpectGatheredFiguresCurrent();
    }
}

// A pass that finds the tree as the pass before left it takes that pass's walk instead of
// reading every object again; it must value what a walk would have valued, the methods of an
// object with one the pass could not keep among them.
TEST_F(ValuationPassTest, APassWithoutAWalkValuesWhatAWalkWould)
{
    TQXMVariant reaching(*TQXRegReviewHierarchy::FindVariant("VYNOSOVA_HODNOTA_BQ_VAR0"));
    reaching.Calculate = &ReachingCalculate;
    const std::function<void(TQXReview &)> edits[] = {
        [&](TQXReview &r) {
            TQXObject *both = r.GetObject(1);
            both->SetDescriptorUsed(TQXRegReviewHierarchy::FindMethodDesc("BQ_VYNOS"), true);
            both->GetMethod(1)->Variant = &reaching;
            both->GetMethod(1)->Data.SetDouble("Cena", 40);
        },
        [](TQXReview &) {},
        [](TQXReview &) {},
        [](TQXReview &r) { r.GetObject(2)->GetMethod(0)->Data.SetDouble("Cena", 330); },
        [](TQXReview &r) {
            r.GetObject(2)->GetMethod(0)->Data.SetDouble("Cena", 340);
            r.GetObject(2)->GetMethod(0)->Dirty = true;
        },
        [](TQXReview &) {},
    };
    // what each pass computed, then every method's value after it
    const auto run = [&](TQXReview &review, bool walk) {
        std::vector<double> seen;
        for (const auto &edit : edits) {
            edit(review);
            if (walk)
                TQXTreeEdits::Note();
            seen.push_back(TQXValuationPass::Run(review, true));
            const TQXTreeEdits::TReading reading;  // no edit of the tree for the next pass
            for (uint16_t o = 0; o < review.GetObjectCount(); ++o)
                for (uint16_t m = 0; m < review.GetObject(o)->GetMethodCount(); ++m)
                    if (const double value = review.GetObject(o)->GetMethod(m)->Result.GetDouble("Hodnota");
                        !std::isnan(value))  // a method never valued
                        seen.push_back(value);
        }
        return seen;
    };
    const std::vector<double> skipping = run(*Review, false);
    TQXReview twin(doubles::Trevanka());
    for (double price : {100.0, 200.0, 300.0})
        doubles::AddObject(twin, "SG_OBJEKTY")->GetMethod(0)->Data.SetDouble("Cena", price);
    EXPECT_EQ(skipping, run(twin, true));
}

// A pass without a gather keeps nothing of what an earlier one gathered of an object it values.
TEST_F(ValuationPassTest, APassWithoutAGatherDropsWhatItCannotVouchFor)
{
    TQXValuationPass::Run(*Review, true, &GatherValue);
    Cost(2)->Data.SetDouble("Cena", 350);
    Cost(2)->Dirty = true;
    TQXValuationPass::Run(*Review, true);
    const auto &records = Review->Valuation->Objects();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records[0].Gathered);
    EXPECT_TRUE(records[1].Gathered);
    EXPECT_FALSE(records[2].Gathered);
    ExpectGatheredFiguresCurrent();
}

// A document of thousands of methods: the pass asks for each method's lines some methods ahead,
// following the pointers its records hold (texts, nested records). It follows only what a
// record owns: a nested object the record only borrows may have gone since, and no computation
// reads it. What each method computes is its own price, whatever the pass asked for.
TEST_F(ValuationPassTest, ALargeDocumentFollowsOnlyWhatItsRecordsOwn)
{
    static DataItem items[] = {
        {"Cena", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Popis", QX_STRING, {}, 0, 0, true, nullptr},
        {"Vlastni", QX_DATAOBJECT, &doubles::LandClass(), 0, 0, true, nullptr},
        {"Odkaz", QX_DATAOBJECT, {}, 0, 0, false, nullptr},
        {},
    };
    static TQXDataClass cls("DC_TEST_NESTED", 0, items);
    const TQXString texts[] = {TQXString(), TQXString("krátký"_cz), TQXString("Rodinný dům se dvěma byty a dílnou"_cz)};
    std::vector<TQXMethod *> methods;
    for (int i = 0; i < 2500; ++i) {
        TQXMethod *method = doubles::AddObject(*Review, "SG_OBJEKTY")->GetMethod(0);
        method->Data.SetDataClass(&cls);
        method->Data.SetDouble("Cena", i);
        method->Data.SetString("Popis", texts[i % 3]);
        if (i % 4 != 0)
            method->Data.CreateDataObject("Vlastni");
        // lent and gone again: the item keeps the address
        auto lent = std::make_unique<TQXDataClassObject>(&doubles::LandClass());
        method->Data.SetDataObject("Odkaz", lent.get());
        methods.push_back(method);
    }
    for (double shift : {0.0, 0.5}) {
        SCOPED_TRACE(shift);
        for (size_t i = 0; i < methods.size(); ++i) {
            methods[i]->Data.SetDouble("Cena", static_cast<double>(i) + shift);
            methods[i]->Dirty = true;
        }
        EXPECT_GE(TQXValuationPass::Run(*Review, true), 2500u);
        for (size_t i = 0; i < methods.size(); ++i)
            ASSERT_EQ(methods[i]->Result.GetDouble("Hodnota"), static_cast<double>(i) + shift) << "method " << i;
    }
}

}  // namespace
