// Every figure of an appraisal being edited is the one the same appraisal saved, reopened and
// computed from scratch gives, whichever input was changed last: for the shapes of appraisal
// the bank values (LiveAgainstFresh.h walks their inputs).
#include "AppraisalShapes.h"
#include "BankWindowFixture.h"
#include "LiveAgainstFresh.h"
#include "SpzAppraisals.h"

#include "OutputCheck.h"
#include "QXConsistList.h"
#include "QXList.h"
#include "Round.h"
#include "SpzWriter.h"
#include "ThuUnits.h"
#include "Vyhlaska.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace appraisalshapes;

class LiveAgainstFreshTest : public banktest::BankProgramTest {
protected:
    LiveAgainstFreshTest() : BankProgramTest({.ShippedLexicon = true})
    {
        SetBQExpertOptionsProc(&spzappraisals::Expert);
        SPZVersionText.Set(+[] { return TQXString("1.11.40"); });
    }
    ~LiveAgainstFreshTest() override { SetBQExpertOptionsProc(nullptr); }

    spzappraisals::FixedClock Clock;
};

// The shapes of the checks and one large enough that the valuation pass keeps methods.
struct TCheckedShape {
    TShape Shape;
    bool KeepsMethods = false;
};

std::vector<TCheckedShape> ShapesOfTheCheck()
{
    std::vector<TCheckedShape> shapes;
    for (const TShape &shape : CheckedShapes())
        shapes.push_back({shape});
    shapes.push_back({{"estate-of-houses", 100, &EstateOfHouses}, true});
    return shapes;
}

class EveryShapeLiveAgainstFresh : public LiveAgainstFreshTest,
                                   public ::testing::WithParamInterface<TCheckedShape> {};

TEST_P(EveryShapeLiveAgainstFresh, EveryFigureAfterEachEditIsTheOneOfTheReopenedDocument)
{
    const TShape &shape = GetParam().Shape;
    auto built = spzappraisals::Appraisal(Docs(), shape.Type, 0);
    shape.Fill(*built);
    Complete(*built);
    // the appraisal as the user opens it from its file
    std::unique_ptr<TQXReview> review = livefresh::Reopened(*built);
    const livefresh::TReport report = livefresh::Check(*review);
    // the walk reached the inputs of every page, not a handful
    EXPECT_GT(report.Changed, 40u);
    // a fault in what the pass keeps has something to show: most commits keep methods
    if (GetParam().KeepsMethods)
        EXPECT_GT(report.KeptCommits, report.Changed / 2);
    const std::vector<std::string> &stale = report.Stale;
    EXPECT_TRUE(stale.empty()) << stale.size() << " stale figures, the first:\n"
                               << ::testing::PrintToString(std::vector<std::string>(
                                      stale.begin(), stale.begin() + std::min<size_t>(stale.size(), 15)));
}

INSTANTIATE_TEST_SUITE_P(Shapes, EveryShapeLiveAgainstFresh, ::testing::ValuesIn(ShapesOfTheCheck()),
                         [](const ::testing::TestParamInfo<TCheckedShape> &info) {
                             std::string name = info.param.Shape.Name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// A room added on the house's cost page, the comparison's page never shown: the comparison takes
// the larger area at once, in the document (the status bar's PH), the report data and the SPZ
// file as in the reopened document.
TEST_F(LiveAgainstFreshTest, ARoomAddedMovesTheComparisonAtOnce)
{
    auto built = spzappraisals::Appraisal(Docs(), 0, 0);
    House(*built);
    Complete(*built);
    std::unique_ptr<TQXReview> review = livefresh::Reopened(*built);
    const double before = review->Data.GetDouble("Porovnavaci SS");
    TQXMethod *house = GetFirstMethodOfSectionGroup(review.get(), "SG_OBJEKTY");
    auto *ground = dynamic_cast<TQXDataObject *>(house->Data.GetList("Podlazi")->GetItem(0));
    ASSERT_TRUE(livefresh::PasteRow(*ground, "Jednotky"));
    livefresh::TPlace rooms;
    rooms.Object = 0;
    rooms.Method = 0;
    rooms.Path = {{"Podlazi", 0}, {"Jednotky", -1}};
    livefresh::Commit(*review, *ground, house, rooms);
    EXPECT_GT(review->Data.GetDouble("Porovnavaci SS"), before);
    EXPECT_EQ(livefresh::StaleFigures(*review), std::vector<std::string>());
}

// An apartment building whose cost "Přepočítat" spread over its units at the building's wear:
// the completion year typed on "Místopis" makes the building older, and the units carry its new
// wear at once, their values with it, in the document as in the reopened one.
TEST_F(LiveAgainstFreshTest, UnitsSpreadFromTheBuildingTakeTheWearTheCompletionYearGivesIt)
{
    auto built = spzappraisals::Appraisal(Docs(), 106, 0);
    ApartmentBuildingOfUnits(*built);
    Complete(*built);
    std::unique_ptr<TQXReview> review = livefresh::Reopened(*built);
    TQXDataObject &in = GetFirstMethodOfSectionGroup(review.get(), "SG_OBJEKTY")->Data;
    TQXDataObject &overview = *review->Data.GetDataObject("Přehled jednotek"_cz);
    SpreadOverUnits(overview, in, {.ReproductionTotal = review->Data.GetDouble("Reprodukcni SS"), .CompletionShown = false});
    review->PrepareSummary();
    const double before = RoundToHundredths(in.GetDouble("Opotrebeni.Opotrebeni"));
    review->Data.SetString("Datum dokonceni", "1955");
    review->PrepareSummary();
    const double wear = RoundToHundredths(in.GetDouble("Opotrebeni.Opotrebeni"));
    ASSERT_GT(wear, before);
    int units = 0;
    for (const char *list : {"Byty", "Nebyty", "Garaze"})
        for (uint16_t i = 0; i < overview.GetList(list)->GetSize(); ++i) {
            SCOPED_TRACE(std::string(list) + " " + std::to_string(i));
            auto *unit = dynamic_cast<TQXDataObject *>(overview.GetList(list)->GetItem(i));
            EXPECT_EQ(unit->GetDouble("Opotrebeni"), wear);
            EXPECT_EQ(unit->GetDouble("VHB"), RoundHalfUp((100 - wear) * unit->GetDouble("RC") * 0.01));
            EXPECT_EQ(unit->GetDouble("VHS"), unit->GetDouble("VHB"));
            ++units;
        }
    EXPECT_EQ(units, 10);
    EXPECT_EQ(livefresh::StaleFigures(*review), std::vector<std::string>());
}

// The comparison by units takes the mean price of its sold flats from the flats themselves when
// the document is recalculated: a sold flat changed, added or removed through the data, no page
// shown, moves the mean and every flat priced from it; without sold flats the mean typed stands.
TEST_F(LiveAgainstFreshTest, TheMeanPriceOfSoldFlatsFollowsTheFlatsWithoutThePage)
{
    auto built = spzappraisals::Appraisal(Docs(), 106, 0);
    ApartmentBuildingOfUnits(*built);
    Complete(*built);
    std::unique_ptr<TQXReview> review = livefresh::Reopened(*built);
    TQXDataObject &compared = GetFirstMethodOfSectionGroup(review.get(), "SG_POROVNANI")->Data;
    TQXList *sold = compared.GetList("Srovnavaci byty");
    ASSERT_EQ(sold->GetSize(), 1);
    TQXDataObject &overview = *review->Data.GetDataObject("Přehled jednotek"_cz);
    auto *flat = dynamic_cast<TQXDataObject *>(overview.GetList("Byty")->GetItem(0));
    ASSERT_EQ(compared.GetDouble("SJC byty"), 50000);
    const auto soldFlat = [&](double price, double area, double k2) {
        TQXDataObject *row = AddRow(compared, "Srovnavaci byty");
        row->SetDouble("Cena", price);
        row->SetDouble("Plocha", area);
        for (const char *k : {"K1", "K2", "K3", "K4", "K5", "K6", "K7"})
            row->SetDouble(k, std::string(k) == "K2" ? k2 : 1);
    };
    // each change on top of the ones before; the coefficient rounds to hundredths before it divides
    const struct {
        const char *Change;
        void (*Apply)(TQXDataObject &compared, TQXList &sold);
        double Mean;
    } cases[] = {
        // 3 300 000 Kč for 60 m²
        {"a sold flat's price", [](TQXDataObject &, TQXList &list) {
             dynamic_cast<TQXDataObject *>(list.GetItem(0))->SetDouble("Cena", 3300000);
         }, 55000},
        // K2 1,1: a coefficient of 1 / 1,1 = 0,91 gives 50 050
        {"a sold flat's coefficient", [](TQXDataObject &, TQXList &list) {
             dynamic_cast<TQXDataObject *>(list.GetItem(0))->SetDouble("K2", 1.1);
         }, 50050},
        // 2 400 000 Kč for 50 m² at K2 0,96: 48 000 × 1,04 = 49 920
        {"a sold flat added", nullptr, 49985},
        {"a sold flat removed", [](TQXDataObject &, TQXList &list) { list.Remove(uint16_t{0}); }, 49920},
        {"the last sold flat removed, a mean typed", [](TQXDataObject &in, TQXList &list) {
             list.Remove(uint16_t{0});
             in.SetDouble("SJC byty", 47000);
         }, 47000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Change);
        if (c.Apply)
            c.Apply(compared, *sold);
        else
            soldFlat(2400000, 50, 0.96);
        review->PrepareSummary();
        EXPECT_DOUBLE_EQ(compared.GetDouble("SJC byty"), c.Mean);
        EXPECT_DOUBLE_EQ(flat->GetDouble("JC"), c.Mean);
        EXPECT_EQ(livefresh::StaleFigures(*review), std::vector<std::string>());
    }
}

// An age the appraiser typed on the cost page without a year of construction is his, as a typed
// year is: the completion year the title page gives, or one typed there later, does not replace it.
TEST_F(LiveAgainstFreshTest, AnAgeTypedWithoutAYearOutlivesTheCompletionYear)
{
    auto built = spzappraisals::Appraisal(Docs(), 0, 0);
    House(*built);
    TQXDataObject &typed = GetFirstMethodOfSectionGroup(built.get(), "SG_OBJEKTY")->Data;
    typed.SetString("Opotrebeni.Rok", "");
    typed.SetWord("Opotrebeni.Stari", 10);
    Complete(*built);
    std::unique_ptr<TQXReview> review = livefresh::Reopened(*built);
    TQXDataObject &in = GetFirstMethodOfSectionGroup(review.get(), "SG_OBJEKTY")->Data;
    for (const char *year : {"1985", "1975"}) {
        SCOPED_TRACE(year);
        review->Data.SetString("Datum dokonceni", year);
        review->PrepareSummary();
        EXPECT_EQ(in.GetWord("Opotrebeni.Stari"), 10);
        EXPECT_EQ(std::string(in.GetString("Opotrebeni.Rok").ToCharPtr()), "");
    }
}

// A check reads only: the document's check that every output runs first leaves the document's
// stored bytes as they were.
TEST_F(LiveAgainstFreshTest, TheOutputCheckLeavesTheDocumentAsItWas)
{
    for (const TShape &shape : CheckedShapes()) {
        SCOPED_TRACE(shape.Name);
        auto built = spzappraisals::Appraisal(Docs(), shape.Type, 0);
        shape.Fill(*built);
        Complete(*built);
        // as filled, its figures not yet derived: what a check finds is no reason to write
        TQXReview *review = built.get();
        const std::string before = livefresh::Save(*review);
        const livefresh::TFigures figures = livefresh::Figures(*review);
        // the methodology's own check and then the whole document's, as an output runs them
        TQXConsistList own;
        CheckBQReview(review, own);
        TQXConsistList whole;
        review->IsConsistent(whole);
        const std::string after = livefresh::Save(*review);
        EXPECT_TRUE(before == after) << ::testing::PrintToString(
            livefresh::Differences(figures, livefresh::Figures(*review)));
    }
}

}  // namespace
