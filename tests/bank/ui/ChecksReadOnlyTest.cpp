// A check reads only: the document's check that every output runs first leaves the document's
// stored bytes as they were, for every shape of appraisal the bank values.
#include "AppraisalShapes.h"
#include "BankWindowFixture.h"
#include "LiveAgainstFresh.h"
#include "SpzAppraisals.h"

#include "OutputCheck.h"
#include "QXConsistList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace appraisalshapes;

class ChecksReadOnlyTest : public banktest::BankProgramTest {
protected:
    ChecksReadOnlyTest() : BankProgramTest({.ShippedLexicon = true})
    {
        SetBQExpertOptionsProc(&spzappraisals::Expert);
    }
    ~ChecksReadOnlyTest() override { SetBQExpertOptionsProc(nullptr); }

    spzappraisals::FixedClock Clock;
};

TEST_F(ChecksReadOnlyTest, TheOutputCheckLeavesTheDocumentAsItWas)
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
