// A shape of the checks opened as the user opens an appraisal: written to its file and opened in
// the program's main window, with the bank's expert and the SPZ version its outputs read.
#pragma once

#include "AppraisalShapes.h"
#include "BankWindowFixture.h"
#include "SpzAppraisals.h"

#include "MPosudek.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace banktest {

class ShapeWindowTest : public MainWindowTest {
protected:
    ShapeWindowTest() : MainWindowTest({.ShippedLexicon = true})
    {
        SetBQExpertOptionsProc(&spzappraisals::Expert);
        SPZVersionText.Set(+[] { return TQXString("1.11.40"); });
        OpenMainWindow(QSize(1300, 950));
    }
    ~ShapeWindowTest() override
    {
        CloseMainWindow();
        SetBQExpertOptionsProc(nullptr);
    }

    // The shape's appraisal opened from its file as the user opens it; its window.
    TFPosudekBar *Open(const appraisalshapes::TShape &shape)
    {
        const std::string folder = Docs() + shape.Name;
        std::filesystem::create_directories(folder);
        auto review = spzappraisals::Appraisal(folder, shape.Type, 0);
        shape.Fill(*review);
        appraisalshapes::Complete(*review);
        review->WriteToFile(review->FileName);
        Window->ValApplication().OpenDocument(review->FileName);
        QCoreApplication::processEvents();
        return dynamic_cast<TFPosudekBar *>(Window->ValApplication().ActiveWindow());
    }

    TQXReview *ActiveReview() { return dynamic_cast<TQXReview *>(Window->ValApplication().ActiveDocument()); }

    spzappraisals::FixedClock Clock;
};

// A case's name for its shape's index.
inline std::string ShapeCaseName(const ::testing::TestParamInfo<size_t> &info)
{
    std::string name = appraisalshapes::CheckedShapes().at(info.param).Name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// The first faults of a check, enough to start from.
inline std::string FirstFaults(const std::vector<std::string> &faults)
{
    return ::testing::PrintToString(
        std::vector<std::string>(faults.begin(), faults.begin() + std::min<size_t>(faults.size(), 20)));
}

}  // namespace banktest
