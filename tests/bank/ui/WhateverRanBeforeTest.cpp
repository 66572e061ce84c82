// One figure whatever ran before: every shape of the checks valued in a process of its own
// (FreshProcess.h) gives the figures the same shape gives in this process after each other shape
// was valued, after every page of it was shown, after its outputs ran and after another
// document's pages, outputs and lexicon moved what the program shares. The valuation reads the
// document and the read-only tables alone; a figure that follows what a window or another
// document did last differs here.
#include "FreshProcess.h"
#include "LiveAgainstFresh.h"
#include "ShapesInTheProgram.h"

#include "Streams.h"
#include "TestSupport.h"

#include <QAction>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace appraisalshapes;

const TShape *ShapeNamed(const std::string &name)
{
    for (const TShape &shape : CheckedShapes())
        if (name == shape.Name)
            return &shape;
    return nullptr;
}

// The figures of a document as the status bar, the pages, the report and the SPZ file take them;
// the documents folder, another in each process, written as one name.
livefresh::TFigures AllFigures(TQXReview &review, const std::string &docs)
{
    livefresh::TFigures figures = livefresh::Figures(review);
    for (auto &[name, value] : livefresh::OutputFigures(review))
        figures["output " + name] = value;
    for (auto &[name, value] : figures)
        for (size_t at = value.find(docs); !docs.empty() && at != std::string::npos; at = value.find(docs, at))
            value.replace(at, docs.size(), "<documents>");
    return figures;
}

// At most a few lines of differences, headed by what ran before.
void Report(std::vector<std::string> &faults, const std::string &what, const std::vector<std::string> &lines)
{
    if (lines.empty())
        return;
    std::string text = what + ": " + std::to_string(lines.size()) + " figures differ from the fresh process's";
    for (size_t i = 0; i < std::min<size_t>(lines.size(), 6); ++i)
        text += "\n    " + lines[i];
    faults.push_back(text);
}

class WhateverRanBeforeTest : public banktest::ShapesInTheProgramTest {
protected:
    // A new document of the shape, read from its file and valued.
    livefresh::TFigures Valued(const TShape &shape)
    {
        std::unique_ptr<TQXReview> review = livefresh::Reopened(*Built(shape.Type, shape.Fill, shape.Name));
        return AllFigures(*review, Docs());
    }

    // The document valued again from its data alone, in place: every method computed anew.
    livefresh::TFigures Revalued(TQXReview &review)
    {
        for (bool future : {false, true})
            for (uint16_t o = 0; o < review.GetObjectCount(future); ++o)
                for (uint16_t m = 0; m < review.GetObject(o, future)->GetMethodCount(); ++m)
                    if (TQXMethod *method = review.GetObject(o, future)->GetMethod(m))
                        method->Dirty = true;
        review.PrepareSummary();
        return AllFigures(review, Docs());
    }

    // The shape's file opened in the program's window of its own; its document.
    TQXReview *Open(const TShape &shape)
    {
        TFPosudekBar *posudek = ShapesInTheProgramTest::Open(shape.Type, shape.Fill, shape.Name);
        EXPECT_TRUE(posudek) << shape.Name;
        return posudek ? posudek->Review() : nullptr;
    }

    TFPosudekBar *WindowOf(TQXReview *review)
    {
        TQXAppStatus &status = Window->ValApplication();
        for (int i = 0; i < status.GetNumDocWnd(); ++i)
            if (auto *posudek = dynamic_cast<TFPosudekBar *>(status.GetDocWindow(i)); posudek && posudek->Review() == review)
                return posudek;
        return nullptr;
    }

    void SwitchTo(TQXReview *review) { ShapesInTheProgramTest::SwitchTo(WindowOf(review)); }

    void ShowEveryPage(TQXReview *review)
    {
        TFPosudekBar *posudek = WindowOf(review);
        for (int i = 0; posudek && i < posudek->SideBar()->count(); ++i) {
            const std::string caption = QXToUtf8(FromQString(posudek->SideBar()->item(i)->text()));
            EXPECT_TRUE(banktest::ShowSideBarPage(posudek, caption.c_str())) << caption;
        }
    }

    // The document's outputs as the user asks for them: the SPZ file, the PDF, the preview.
    void RunOutputs(TQXReview *review)
    {
        for (const char *command : {"ExportSPZ", "MPDF", "MPreview"}) {
            SwitchTo(review);
            apptest::PlatformNotices notices;
            notices.Start();
            Window->Action(QString::fromLatin1(command))->trigger();
            notices.Stop();
            QCoreApplication::processEvents();
        }
        SwitchTo(review);
    }

};

// The half of the check that runs in a process of its own; the case below starts it.
TEST_F(WhateverRanBeforeTest, DISABLED_ValuesTheNamedShapeInAProcessOfItsOwn)
{
    const char *name = std::getenv(freshprocess::kShapeVariable), *pos = std::getenv(freshprocess::kFileVariable);
    const char *file = std::getenv(freshprocess::kFiguresVariable);
    ASSERT_TRUE((name || pos) && file);
    livefresh::TFigures figures;
    if (name) {
        const TShape *shape = ShapeNamed(name);
        ASSERT_TRUE(shape) << name;
        figures = Valued(*shape);
    } else {
        TMemoryStream in;
        testsupport::FillStream(in, testsupport::ReadFileBytes(pos));
        TQXReview review;
        review.Read(in);
        review.FileName = Utf8ToQX(pos);
        review.PrepareSummary();
        figures = AllFigures(review, Docs());
    }
    std::ofstream(file, std::ios::binary) << freshprocess::Serialise(figures);
}

TEST_F(WhateverRanBeforeTest, EveryShapeGivesTheFiguresOfAFreshProcessWhateverRanBefore)
{
    // a child values a shape in a few seconds; the guard only stops a hang
    constexpr int kGuardMs = 300000;
    std::vector<freshprocess::TJob> jobs;
    std::vector<std::string> faults;
    for (const TShape &shape : CheckedShapes())
        jobs.push_back({shape.Name, freshprocess::kShapeVariable, shape.Name});
    fs::create_directories(Docs() + "fresh");
    const std::map<std::string, livefresh::TFigures> fresh =
        freshprocess::ValueInFreshProcesses(jobs, Docs() + "fresh", kGuardMs, faults);
    ASSERT_EQ(fresh.size(), jobs.size()) << ::testing::PrintToString(faults);

    // a new document of each shape after each other one
    for (const TShape &shape : CheckedShapes())
        for (const TShape &before : CheckedShapes())
            if (&before != &shape) {
                Valued(before);
                Report(faults, std::string(shape.Name) + " after " + before.Name,
                       livefresh::Differences(Valued(shape), fresh.at(shape.Name)));
            }

    // Each shape in its window, valued again in place after every page of it was shown, after its
    // outputs ran, and after another document's pages, outputs and lexicon moved what the program
    // shares, the user back in the first window; each time against the document as it then
    // stands (pages fill in what they show), saved and valued in a process of its own.
    struct TStep {
        std::string Key;
        livefresh::TFigures Live;
    };
    std::vector<TStep> steps;
    jobs.clear();
    const auto step = [&](TQXReview &review, const std::string &key) {
        const std::string file = Docs() + "fresh/" + key + ".pos";
        std::ofstream(file, std::ios::binary) << livefresh::Save(review);
        steps.push_back({key, Revalued(review)});
        jobs.push_back({key, freshprocess::kFileVariable, file});
    };
    const std::vector<TShape> &shapes = CheckedShapes();
    for (size_t i = 0; i < shapes.size(); ++i) {
        const TShape &shape = shapes[i], &other = shapes[(i + 1) % shapes.size()];
        apptest::CloseDocumentWindows(*Window);
        TQXReview *review = Open(shape);
        ASSERT_TRUE(review);
        step(*review, std::string(shape.Name) + "-opened");
        ShowEveryPage(review);
        step(*review, std::string(shape.Name) + "-after-every-page-of-it-was-shown");
        RunOutputs(review);
        step(*review, std::string(shape.Name) + "-after-its-outputs-ran");
        // where its pages move its lexicon: the municipality a new document starts in, then Kuřim
        for (const uint32_t area : {727121u, 677655u}) {
            review->Lexicon->SetKodKU(area);
            step(*review, std::string(shape.Name) + "-after-its-lexicon-moved-to-" + std::to_string(area));
        }
        TQXReview *another = Open(other);
        ASSERT_TRUE(another);
        ShowEveryPage(another);
        RunOutputs(another);
        another->Lexicon->SetKodKU(677655);
        SwitchTo(review);
        step(*review, std::string(shape.Name) + "-after-" + other.Name + "-in-another-window");
    }
    apptest::CloseDocumentWindows(*Window);
    const std::map<std::string, livefresh::TFigures> reread =
        freshprocess::ValueInFreshProcesses(jobs, Docs() + "fresh", kGuardMs, faults);
    for (const TStep &s : steps)
        if (const auto found = reread.find(s.Key); found != reread.end())
            Report(faults, s.Key, livefresh::Differences(s.Live, found->second));
    EXPECT_TRUE(faults.empty()) << faults.size() << " histories change figures:\n"
                                << ::testing::PrintToString(faults);
}

}  // namespace
