// A shape of the checks opened as the user opens an appraisal: written to its file and opened in
// the program's main window, with the bank's expert and the SPZ version its outputs read.
#pragma once

#include "ShapesInTheProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace banktest {

class ShapeWindowTest : public ShapesInTheProgramTest {
protected:
    using ShapesInTheProgramTest::Open;

    // The shape's appraisal opened from its file as the user opens it; its window.
    TFPosudekBar *Open(const appraisalshapes::TShape &shape) { return Open(shape.Type, shape.Fill, shape.Name); }

    TQXReview *ActiveReview() { return dynamic_cast<TQXReview *>(Window->ValApplication().ActiveDocument()); }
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
