// While the user types on the appraisal window the status bar shows the document summary,
// which PrepareBQSummary brings up to date alone: every valuation total of the document must
// come out as the full report data preparation leaves it, whatever the shape of the document.
#include "BankHouses.h"
#include "DecreeTables.h"
#include "PrepareData.h"
#include "RulesTestSupport.h"

#include "QXClassCast.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXExpression.h"
#include "QXItemRef.h"
#include "QXList.h"
#include "Streams.h"
#include "Valuation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// The shed of house 9 gets a volume.
void GiveShedAVolume(TQXReview &review)
{
    bankhouses::AddRow(review.GetObject(10)->GetMethod(0)->Data, "OP")->SetExpression("OP", TQXExpression("30"));
}

// House 12 values the shed of house 9 as its accessory: it depends on another object.
void ValueShedAsAccessory(TQXReview &review)
{
    GiveShedAVolume(review);
    TQXMethod *house = review.GetObject(13)->GetMethod(0);
    bankhouses::AddRow(house->Data, "Prislusenstvi objekty")->SetBasic("Object", review.GetObject(10));
    house->Data.SetDword("SPodil 1", 1);
    house->Data.SetDword("SPodil 2", 1);
}

// The edit made on the document the user edits and committed, and made on its twin before a
// full preparation; the totals must agree.
void CommitOnBothTwins(TQXReview &summary, TQXReview &full, const std::function<void(TQXReview &)> &edit)
{
    edit(summary);
    edit(full);
    PrepareBQSummary(&summary);
    full.Valuation.reset();  // the twin's figures owe nothing to what an earlier pass kept
    delete full.PrepareData();
    ExpectSameTotals(summary, full);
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
        if (shape.PropertyType == 100 && shape.Houses > 0) {
            EXPECT_GT(summary->Data.GetDouble("Vecna celkem SS"), 0.0) << "the houses were not valued";
        }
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
    ValueShedAsAccessory(*summary);
    ValueShedAsAccessory(*full);
    PrepareBQSummary(summary.get());
    delete full->PrepareData();
    ASSERT_TRUE(summary->Valuation);
    EXPECT_EQ(summary->Valuation->Computed(), summary->Valuation->Methods()) << "the first summary values everything";
    for (const Step &step : steps) {
        SCOPED_TRACE(step.What);
        CommitOnBothTwins(*summary, *full, step.Edit);
        EXPECT_GT(summary->Data.GetDouble("Vecna celkem SS"), 0.0);
        if (step.MaxComputed >= 0)
            EXPECT_LE(summary->Valuation->Computed(), static_cast<unsigned>(step.MaxComputed));
        else
            EXPECT_GT(summary->Valuation->Computed(), 10u);
    }
}

// A commit that follows a commit which computed nothing walks no object: it relies on the
// document's mark of edits and on the values of the items the methods touched. After every
// edit below the summary must still give the figures of a fresh full preparation, and the
// commits without an edit after it must come to walk nothing (a house reads the document's
// completion that the house before it wrote, so the first house settles a commit later).
TEST(SummaryTest, ACommitWithoutAnEditWalksNothingAndEveryEditIsSeen)
{
    TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    using TEdit = std::function<void(TQXReview &)>;
    const auto computeShown = [](TQXMethod *m) {
        TQuickValues shown;
        m->Calc(shown);
    };
    const auto moveObject = [](TQXReview &r, uint16_t from, uint16_t to) {
        TQXList *objects = r.Objects();
        objects->Insert(objects->Extract(from), to);
    };
    struct Step {
        const char *What;
        TEdit Edit;
        bool Walks;  // the commit right after the edit walks the objects
    } steps[] = {
        {"nothing", [](TQXReview &) {}, false},
        {"the estimate number, which no method reads", [](TQXReview &r) { r.Data.SetString("Číslo odhadu"_cz, "502/2026"); },
         false},
        {"Koeficient K5, which every cost method reads", [](TQXReview &r) { r.Data.SetDouble("Koeficient K5", 0.93); },
         true},
        {"a house's age, as its window computes it",
         [&](TQXReview &r) {
             TQXMethod *m = r.GetObject(4)->GetMethod(0);
             m->Data.SetWord("Opotrebeni.Stari", 41);
             computeShown(m);
         },
         true},
        {"the method the appraisal window shows, marked by its commit",
         [](TQXReview &r) { r.GetObject(5)->GetMethod(0)->Dirty = true; }, true},
        {"a house's method switched off", [](TQXReview &r) { r.GetObject(3)->GetMethod(0)->Used = false; }, true},
        {"and on again", [](TQXReview &r) { r.GetObject(3)->GetMethod(0)->Used = true; }, true},
        {"a house left out through an item reference",
         [](TQXReview &r) {
             static const TQXItemRef used("Is used");
             used.SetBool(r.GetObject(2)->Data, false);
         },
         true},
        {"the house taken in again by name", [](TQXReview &r) { r.GetObject(2)->Data.SetBool("Is used", true); }, true},
        {"a house added", [](TQXReview &r) { bankhouses::AddHouse(r, 77); }, true},
        {"a house removed", [](TQXReview &r) { delete r.Objects()->Extract(6); }, true},
        {"two houses swapped", [&](TQXReview &r) { moveObject(r, 1, 7); }, true},
        {"another land put before the first one",
         [&](TQXReview &r) {
             bankhouses::AddObject(r, "SG_POZEMKY", false, "Pozemek 2");
             moveObject(r, r.Objects()->GetSize() - 1, 0);
         },
         true},
        {"an edit undone: the document put back as it was",
         [](TQXReview &r) {
             const TQXReviewImage image(r);
             r.Data.SetDouble("Koeficient K5", 1.07);
             r.GetObject(8)->Data.SetBool("Is used", false);
             PrepareBQSummary(&r);
             image.Restore(r);
         },
         true},
        {"the kind of valuation, which every building reads", [](TQXReview &r) { r.Data.SetDword("Typ stavby", 1); }, true},
    };
    // Every number of the document data, to compare two documents taken at different times.
    const auto totals = [](TQXReview &review) {
        std::vector<std::pair<std::string, double>> numbers;
        TQXDataClass *cls = review.Data.GetDataClass();
        for (uint32_t i = 0; i < cls->GetCount(); ++i)
            if (const DataItem *item = cls->GetItem(i); item->type == QX_DOUBLE)
                numbers.emplace_back(item->name, review.Data.GetDouble(item->name));
        return numbers;
    };
    const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    constexpr int kCommits = 4;
    for (uint32_t typ : {0u, 2u}) {
        SCOPED_TRACE(typ == 0 ? "current state" : "future objects");
        // The document the user edits, committing three times after each edit; any other
        // document's accesses would count as edits too, so its twin goes through the same
        // edits afterwards, each followed by a fresh full preparation.
        std::vector<std::vector<std::pair<std::string, double>>> got, want;
        auto summary = bankhouses::HouseReview(12, typ);
        bankhouses::AddObject(*summary, "SG_POZEMKY", false, "Pozemek");
        for (int settle = 0; settle < 3; ++settle)
            PrepareBQSummary(summary.get());
        for (const Step &step : steps) {
            SCOPED_TRACE(step.What);
            step.Edit(*summary);
            for (int commit = 0; commit < kCommits; ++commit) {
                PrepareBQSummary(summary.get());
                got.push_back(totals(*summary));
                if (commit == 0) {
                    EXPECT_EQ(summary->Valuation->Walked(), step.Walks);
                } else if (commit == kCommits - 1) {
                    EXPECT_FALSE(summary->Valuation->Walked()) << "a commit without an edit";
                }
            }
            EXPECT_GT(summary->Data.GetDouble("Vecna celkem SS"), 0.0);
        }
        auto full = bankhouses::HouseReview(12, typ);
        bankhouses::AddObject(*full, "SG_POZEMKY", false, "Pozemek");
        for (const Step &step : steps) {
            step.Edit(*full);
            full->Valuation.reset();  // nothing kept from an earlier pass
            delete full->PrepareData();
            want.push_back(totals(*full));
        }
        ASSERT_EQ(got.size(), want.size() * kCommits);
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(std::string(steps[i / kCommits].What) + ", commit " + std::to_string(i % kCommits));
            const auto &wanted = want[i / kCommits];
            ASSERT_EQ(got[i].size(), wanted.size());
            for (size_t n = 0; n < wanted.size(); ++n)
                EXPECT_TRUE(same(got[i][n].second, wanted[n].second))
                    << wanted[n].first << ": " << got[i][n].second << " instead of " << wanted[n].second;
        }
    }
}

// A commit after an edit of "Koeficient K5" values every house again but may keep what each
// house's computation before found in the house's own rows, while the house's data has had no
// edit since. An edit of the rows, marked as the window's commit marks it or computed by the
// window, with or without K5 in the same commit, must show in the totals of that commit and of
// the K5 commits after it; so must a shed another house values as its accessory.
TEST(SummaryTest, RowsEditedBetweenK5CommitsShowInTheTotals)
{
    TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    using TEdit = std::function<void(TQXReview &)>;
    const auto method = [](TQXReview &r, uint16_t object) { return r.GetObject(object)->GetMethod(0); };
    const auto row = [&](TQXReview &r, uint16_t object, const char *list, uint16_t i) {
        return dynamic_cast<TQXDataObject *>(method(r, object)->Data.GetList(list)->GetItem(i));
    };
    const auto mark = [&](TQXReview &r, uint16_t object, uint16_t i, const char *flag) {
        for (const char *f : {"S1", "S2", "S3", "S4", "S5"})
            row(r, object, "Vybaveni", i)->SetBool(f, false);
        row(r, object, "Vybaveni", i)->SetBool(flag, true);
    };
    const auto committed = [&](TQXReview &r, uint16_t object) { method(r, object)->Dirty = true; };
    const auto computed = [&](TQXReview &r, uint16_t object) {
        TQuickValues shown;
        method(r, object)->Calc(shown);
    };
    const auto k5 = [](double value) { return [value](TQXReview &r) { r.Data.SetDouble("Koeficient K5", value); }; };
    struct Step {
        const char *What;
        TEdit Edit;
    } steps[] = {
        {"K5", k5(0.95)},
        {"K5 again", k5(1.05)},
        {"an equipment row below standard, marked by the commit",
         [&](TQXReview &r) {
             mark(r, 3, 0, "S1");
             committed(r, 3);
         }},
        {"K5 after it", k5(0.9)},
        {"an equipment row absent and another's share, marked, with K5",
         [&](TQXReview &r) {
             mark(r, 4, 1, "S4");
             row(r, 4, "Vybaveni", 2)->SetByte("Podil", 40);
             committed(r, 4);
             r.Data.SetDouble("Koeficient K5", 1.1);
         }},
        {"K5 after them", k5(0.97)},
        {"a row under construction, computed by the window, with K5",
         [&](TQXReview &r) {
             row(r, 5, "Vybaveni", 3)->SetDouble("Rozestavenost", 40);
             computed(r, 5);
             r.Data.SetDouble("Koeficient K5", 1.02);
         }},
        {"K5 after the completion", k5(0.93)},
        {"a floor's area and a volume, marked by the commit",
         [&](TQXReview &r) {
             row(r, 6, "Podlazi", 0)->SetExpression("Plocha", TQXExpression("12*8"));
             row(r, 6, "OP", 1)->SetExpression("OP", TQXExpression("12*8*3"));
             committed(r, 6);
         }},
        {"K5 after the floors", k5(1.04)},
        {"a floor added, computed by the window",
         [&](TQXReview &r) {
             TQXDataObject *floor = bankhouses::AddRow(method(r, 7)->Data, "Podlazi");
             floor->SetByte("Idx", 9);
             floor->SetDouble("Vyska", 2.6);
             floor->SetExpression("Plocha", TQXExpression("40"));
             bankhouses::AddRow(method(r, 7)->Data, "OP")->SetExpression("OP", TQXExpression("40*2,6"));
             computed(r, 7);
         }},
        {"K5 after the new floor", k5(0.96)},
        {"the shed another house values, marked, with K5",
         [&](TQXReview &r) {
             row(r, 10, "OP", 0)->SetExpression("OP", TQXExpression("55"));
             committed(r, 10);
             r.Data.SetDouble("Koeficient K5", 1.08);
         }},
        {"K5 after the shed", k5(0.99)},
    };
    // A house that values another's shed is computed on every commit and keeps the
    // recapitulation reading the results afresh; without it the pass hands the recapitulation
    // each house it values, and what was read then must hold at the totals.
    const std::pair<bool, bool> shapes[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    for (const auto &[shed, oneMark] : shapes) {
        // with one mark per row the equipment steps keep their images from commit to commit
        SCOPED_TRACE(oneMark ? "one mark per row" : "two marks on some rows");
        SCOPED_TRACE(shed ? "a house values the shed" : "the shed on its own");
        auto summary = bankhouses::HouseReview(20, 0, 100, oneMark), full = bankhouses::HouseReview(20, 0, 100, oneMark);
        for (TQXReview *review : {summary.get(), full.get()}) {
            if (shed)
                ValueShedAsAccessory(*review);
            else
                GiveShedAVolume(*review);
        }
        PrepareBQSummary(summary.get());
        for (const Step &step : steps) {
            SCOPED_TRACE(step.What);
            const double before = summary->Data.GetDouble("Koeficient K5");
            CommitOnBothTwins(*summary, *full, step.Edit);
            if (summary->Data.GetDouble("Koeficient K5") != before) {
                EXPECT_GT(summary->Valuation->Computed(), 20u) << "every house reads K5";
            }
        }
    }
}

// What a house measured of its building in the commit before is kept while its data has had
// no edit; the texts of the bank's building data come from the decree tables, so tables
// replaced between two commits show at the next one though no house was edited.
TEST(SummaryTest, DecreeTablesReplacedBetweenK5CommitsShowInTheBuildingData)
{
    TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    struct TRestore {
        ~TRestore() { SetDecreeTables(nullptr); }
    } restore;
    auto review = bankhouses::HouseReview(5, 0, 100, true);
    review->GetObject(2)->GetMethod(0)->Data.SetDword("AdditionalBQ.ZpusobProvedeni", 1);
    const auto text = [&] {
        return QXToUtf8(review->GetObject(2)->GetMethod(0)->Data.GetString("AdditionalBQ.ZpusobProvedeni txt"));
    };
    for (const double k5 : {0.95, 1.05}) {
        review->Data.SetDouble("Koeficient K5", k5);
        PrepareBQSummary(review.get());
    }
    ASSERT_EQ(text(), "částečná svépomoc");
    auto tables = std::make_unique<TDecreeTables>(DecreeTables());
    for (TDecreeTextRow &row : tables->Texts)
        if (row.List == "ZpusobProvedeni" && row.Id == 1)
            row.Text = "svépomoc s dozorem"_cz;
    SetDecreeTables(std::move(tables));
    review->Data.SetDouble("Koeficient K5", 0.9);
    PrepareBQSummary(review.get());
    EXPECT_EQ(text(), "svépomoc s dozorem");
}

}  // namespace

namespace {

// What the title page and the ownership sheets mark as the same as another item follows it at
// every recalculation, as an edit there would, whichever page was shown; unmarked, it stays.
TEST(SummaryTest, ItemsMarkedTheSameFollowTheirSource)
{
    TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    for (const bool same : {true, false}) {
        SCOPED_TRACE(same);
        auto review = bankhouses::HouseReview(0);
        TQXDataObject &d = review->Data;
        d.SetBool("Datum vyhotovení dtto"_cz, same);
        d.SetString("Datum vyhotovení"_cz, "1.1.2026");
        d.SetString("Datum započtení"_cz, "10.6.2026");
        TQXDataObject *sheet = bankhouses::AddRow(d, "Listy vlastnictvi");
        sheet->SetBool("DttoLV", same);
        sheet->SetString("LVStavba", "1234");
        sheet->SetString("LVPozemek", "99");
        TQXDataObject *unit = bankhouses::AddRow(*sheet, "Jednotky");
        unit->SetBool("SPodil dtto", same);
        unit->SetDword("SPodil 1", 512);
        unit->SetDword("SPodil 2", 10000);
        PrepareBQSummary(review.get());
        EXPECT_EQ(QXToUtf8(d.GetString("Datum vyhotovení"_cz)), same ? "10.6.2026" : "1.1.2026");
        EXPECT_EQ(QXToUtf8(sheet->GetString("LVPozemek")), same ? "1234" : "99");
        EXPECT_EQ(unit->GetDword("SPodil P1"), same ? 512u : 1u);
        EXPECT_EQ(unit->GetDword("SPodil P2"), same ? 10000u : 1u);
    }
}

}  // namespace

namespace {

// A year of change typed before the building was marked as under construction is hidden by the
// findings page; it is emptied by the recalculation, not by the page being shown.
TEST(SummaryTest, ChangeYearsOfABuildingUnderConstructionAreEmptied)
{
    TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    for (const uint32_t state : {0u, 1u, 2u}) {
        SCOPED_TRACE(state);
        auto review = bankhouses::HouseReview(0);
        TQXDataObject &d = review->Data;
        d.SetDword("Typ stavby", state);
        d.SetString("Datum zmeny", "1998");
        d.SetString("Datum rekonstrukce", "2010");
        PrepareBQSummary(review.get());
        const bool kept = state != 1;
        EXPECT_EQ(QXToUtf8(d.GetString("Datum zmeny")), kept ? "1998" : "");
        EXPECT_EQ(QXToUtf8(d.GetString("Datum rekonstrukce")), kept ? "2010" : "");
    }
}

}  // namespace

namespace {

// The comparison's "used" box is offered only for a commercial property; elsewhere the comparison
// counts without its page having been shown.
TEST(SummaryTest, ComparisonCountsOutsideTheCommercialGroup)
{
    TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    const struct {
        uint16_t Type;
        bool Used;
    } cases[] = {{100, true}, {3, true}, {53, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Type);
        auto review = bankhouses::HouseReview(0);
        review->Data.SetWord("Typ nemovitosti", c.Type);
        TQXObject *comparison = bankhouses::AddObject(*review, "SG_POROVNANI", false, "Porovnání"_cz);
        comparison->Data.SetBool("Is used", false);
        ASSERT_GT(comparison->GetMethodCount(), 0);
        comparison->GetMethod(0)->Used = false;
        PrepareBQSummary(review.get());
        EXPECT_EQ(comparison->Data.GetBool("Is used"), c.Used);
        EXPECT_EQ(bool(comparison->GetMethod(0)->Used), c.Used);
    }
}

// Commits that found no comparison need not look for one until the objects change: one added
// after them, in either state, or a building made a comparison, counts at the next commit, and
// so does one switched off after a commit that used it.
TEST(SummaryTest, ComparisonCountsWhenItComesAfterCommitsWithoutOne)
{
    TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    const auto switchedOff = [](TQXObject *object) {
        object->Data.SetBool("Is used", false);
        object->GetMethod(0)->Used = false;
    };
    const auto counts = [](TQXObject *object) {
        EXPECT_TRUE(object->Data.GetBool("Is used"));
        EXPECT_TRUE(bool(object->GetMethod(0)->Used));
    };
    for (const bool future : {false, true}) {
        SCOPED_TRACE(future ? "future" : "current");
        auto review = bankhouses::HouseReview(2);
        review->Data.SetDword("Typ stavby", future ? 1 : 0);
        PrepareBQSummary(review.get());
        PrepareBQSummary(review.get());
        TQXObject *comparison = bankhouses::AddObject(*review, "SG_POROVNANI", future, "Porovnání"_cz);
        ASSERT_GT(comparison->GetMethodCount(), 0);
        switchedOff(comparison);
        PrepareBQSummary(review.get());
        counts(comparison);
        switchedOff(comparison);
        PrepareBQSummary(review.get());
        counts(comparison);
    }
    auto review = bankhouses::HouseReview(2);
    PrepareBQSummary(review.get());
    PrepareBQSummary(review.get());
    TQXMSection *section = nullptr;
    for (TQXMSection *s : review->Methodology->Sections)
        if (s->GroupCode == "SG_POROVNANI")
            section = s;
    ASSERT_NE(section, nullptr);
    auto *house = ClassCast<TQXObject>(review->Objects(false)->GetItem(1));
    ASSERT_NE(house, nullptr);
    house->SetSection(section);
    ASSERT_GT(house->GetMethodCount(), 0);
    switchedOff(house);
    PrepareBQSummary(review.get());
    counts(house);
}

}  // namespace

namespace {

// An apartment building's usual price is capped by the sum of its units' usual prices at every
// recalculation, as its recapitulation page does when shown; other buildings have no such cap.
TEST(SummaryTest, UnitSumsCapTheUsualPriceWithoutTheRecapitulationShown)
{
    TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    const struct {
        uint16_t Type;
        double Sum, Usual;
    } cases[] = {{6, 2000000, 2000000}, {100, NAN, 2500000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Type);
        auto review = bankhouses::HouseReview(0, 0, c.Type);
        TQXDataObject &d = review->Data;
        TQXDataObject *units = d.GetDataObject("Přehled jednotek"_cz);
        ASSERT_TRUE(units);
        auto *flat = TQXDataClassObject::CreateDCO(units->GetListClass("Byty"));
        flat->SetDouble("OCS", 2000000);
        units->GetList("Byty")->Insert(flat);
        d.SetDouble("Summa OCS", NAN);
        d.SetDouble("Obvykla cena SS", 2500000);
        PrepareBQSummary(review.get());
        const double sum = d.GetDouble("Summa OCS");
        EXPECT_TRUE(sum == c.Sum || (std::isnan(sum) && std::isnan(c.Sum))) << sum;
        EXPECT_EQ(d.GetDouble("Obvykla cena SS"), c.Usual);
    }
}

}  // namespace

// A document of thousands of methods: the pass asks for each house's lines some houses ahead,
// reading the pointers its records hold. What changes between commits what it reads (a nested
// record made anew, a house of another data class, a house gone) must leave the totals those of
// the full preparation, and the sanitizers see each pointer it reads.
TEST(SummaryTest, ALargeDocumentsCommitsGiveTheTotalsOfTheFullPreparation)
{
    TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    using TEdit = std::function<void(TQXReview &)>;
    const auto method = [](TQXReview &r, uint16_t object) { return r.GetObject(object)->GetMethod(0); };
    const auto k5 = [](TQXReview &r, double value) { r.Data.SetDouble("Koeficient K5", value); };
    struct Step {
        const char *What;
        TEdit Edit;
    } steps[] = {
        {"K5", [&](TQXReview &r) { k5(r, 0.95); }},
        {"nested records made anew, with K5",
         [&](TQXReview &r) {
             for (uint16_t object : {3, 40, 41, 1500}) {
                 method(r, object)->Data.CreateDataObject("KP");
                 method(r, object)->Data.CreateDataObject("Radon");
                 method(r, object)->Dirty = true;
             }
             k5(r, 1.05);
         }},
        {"houses of another data class, with K5",
         [&](TQXReview &r) {
             for (uint16_t object : {5, 6, 900})
                 method(r, object)->SetVariant(TQXRegReviewHierarchy::FindVariant("Chata BQK"));
             k5(r, 0.9);
         }},
        {"houses gone, with K5",
         [&](TQXReview &r) {
             for (uint16_t object : {8, 700})
                 delete r.Objects(false)->Extract(object);
             k5(r, 1.1);
         }},
    };
    auto summary = bankhouses::HouseReview(1850), full = bankhouses::HouseReview(1850);
    PrepareBQSummary(summary.get());
    // more methods than the pass needs before it asks ahead
    ASSERT_GT(summary->Valuation->Methods(), 2000u);
    for (const Step &step : steps) {
        SCOPED_TRACE(step.What);
        CommitOnBothTwins(*summary, *full, step.Edit);
        EXPECT_GT(summary->Valuation->Computed(), 1800u) << "every house reads K5";
    }
}
