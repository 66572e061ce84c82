// While the user types on the appraisal window the status bar shows the document summary,
// which PrepareBQSummary brings up to date alone: every valuation total of the document must
// come out as the full report data preparation leaves it, whatever the shape of the document.
#include "BankHouses.h"
#include "PrepareData.h"
#include "RulesTestSupport.h"

#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXExpression.h"
#include "QXList.h"
#include "Valuation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Every number of the document data as the full preparation leaves it; returns how many.
int ExpectSameTotals(TQXReview &summary, TQXReview &full)
{
    TQXDataClass *cls = full.Data.GetDataClass();
    int compared = 0;
    for (uint32_t i = 0; i < cls->GetCount(); ++i) {
        const DataItem *item = cls->GetItem(i);
        if (item->type != QX_DOUBLE)
            continue;
        const double got = summary.Data.GetDouble(item->name), want = full.Data.GetDouble(item->name);
        EXPECT_TRUE(got == want || (std::isnan(got) && std::isnan(want)))
            << item->name << ": " << got << " instead of " << want;
        ++compared;
    }
    return compared;
}

TEST(SummaryTest, SummaryGivesTheTotalsOfTheFullPreparation)
{
    TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    struct Shape {
        const char *Name;
        uint16_t PropertyType;
        uint32_t Typ;
        int Houses;
    };
    const Shape shapes[] = {
        {"family houses", 100, 0, 12},
        {"a house under construction", 100, 1, 3},
        {"houses under reconstruction with future objects", 0, 2, 6},
        {"flats", 103, 0, 4},
        {"a commercial property under reconstruction", 51, 2, 5},
        {"land", 105, 0, 2},
        {"farmland", 99, 0, 3},
        {"no objects", 100, 0, 0},
    };
    for (const Shape &shape : shapes) {
        SCOPED_TRACE(shape.Name);
        auto summary = bankhouses::HouseReview(shape.Houses, shape.Typ, shape.PropertyType);
        auto full = bankhouses::HouseReview(shape.Houses, shape.Typ, shape.PropertyType);
        PrepareBQSummary(summary.get());
        delete full->PrepareData();
        EXPECT_GT(ExpectSameTotals(*summary, *full), 20);
        if (shape.PropertyType == 100 && shape.Houses > 0)
            EXPECT_GT(summary->Data.GetDouble("Vecna celkem SS"), 0.0) << "the houses were not valued";
    }
}

// The summary of a commit keeps the results of the methods the edit cannot change. After each
// edit below, made on one document between commits and on its twin before a full
// preparation, the totals must be those of the full preparation, and only the methods the
// edit reaches may have been computed again.
TEST(SummaryTest, CommitsRecomputeOnlyWhatTheEditChanges)
{
    TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    using TEdit = std::function<void(TQXReview &)>;
    auto method = [](TQXReview &review, uint16_t object) { return review.GetObject(object)->GetMethod(0); };
    // house 12 values the shed of house 9 as its accessory: it depends on another object
    auto accessory = [](TQXReview &review) {
        bankhouses::AddRow(review.GetObject(10)->GetMethod(0)->Data, "OP")->SetExpression("OP", TQXExpression("30"));
        TQXMethod *house = review.GetObject(13)->GetMethod(0);
        bankhouses::AddRow(house->Data, "Prislusenstvi objekty")->SetBasic("Object", review.GetObject(10));
        house->Data.SetDword("SPodil 1", 1);
        house->Data.SetDword("SPodil 2", 1);
    };
    struct Step {
        const char *What;
        TEdit Edit;
        int MaxComputed;  // -1: any
    } steps[] = {
        {"nothing", [](TQXReview &) {}, 1},
        {"the estimate number, which no method reads", [](TQXReview &r) { r.Data.SetString("Číslo odhadu"_cz, "501/2026"); },
         1},
        {"a house's age, as its window computes it",
         [&](TQXReview &r) {
             TQXMethod *m = method(r, 4);
             m->Data.SetWord("Opotrebeni.Stari", 33);
             TQuickValues shown;
             m->Calc(shown);
         },
         2},
        {"a shed another house values",
         [&](TQXReview &r) {
             TQXMethod *m = method(r, 10);
             dynamic_cast<TQXDataObject *>(m->Data.GetList("OP")->GetItem(0))->SetExpression("OP", TQXExpression("45"));
             TQuickValues shown;
             m->Calc(shown);
         },
         3},
        // the recapitulation's own reading of an input no result shows
        {"a house's budget, as its window computes it",
         [&](TQXReview &r) {
             TQXMethod *m = method(r, 6);
             m->Data.SetDouble("AdditionalBQ.Rozpocet", 250000);
             m->Data.SetBool("AdditionalBQ.IsRozpocet", true);
             TQuickValues shown;
             m->Calc(shown);
         },
         2},
        {"the kind of valuation, which every building reads", [](TQXReview &r) { r.Data.SetDword("Typ stavby", 1); },
         -1},
        {"a house left out", [](TQXReview &r) { r.GetObject(2)->Data.SetBool("Is used", false); }, -1},
        {"the house taken in again", [](TQXReview &r) { r.GetObject(2)->Data.SetBool("Is used", true); }, -1},
        {"nothing after the changes", [](TQXReview &) {}, 1},
    };
    // the twin goes through the same edits, each followed by the full preparation
    auto summary = bankhouses::HouseReview(20), full = bankhouses::HouseReview(20);
    accessory(*summary);
    accessory(*full);
    PrepareBQSummary(summary.get());
    delete full->PrepareData();
    ASSERT_TRUE(summary->Valuation);
    EXPECT_EQ(summary->Valuation->Computed(), summary->Valuation->Methods()) << "the first summary values everything";
    for (const Step &step : steps) {
        SCOPED_TRACE(step.What);
        step.Edit(*summary);
        step.Edit(*full);
        PrepareBQSummary(summary.get());
        full->Valuation.reset();  // the twin's figures owe nothing to what an earlier pass kept
        delete full->PrepareData();
        ExpectSameTotals(*summary, *full);
        EXPECT_GT(summary->Data.GetDouble("Vecna celkem SS"), 0.0);
        if (step.MaxComputed >= 0)
            EXPECT_LE(summary->Valuation->Computed(), static_cast<unsigned>(step.MaxComputed));
        else
            EXPECT_GT(summary->Valuation->Computed(), 10u);
    }
}

}  // namespace
