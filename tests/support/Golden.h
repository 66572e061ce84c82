// Golden files: an output compared byte for byte with a reviewed copy kept in the tree.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// The bytes against the golden file at `path`. A difference names the first line that
// differs (now and golden), both sizes and the command that rewrites the file; with
// VALMERO_UPDATE_GOLDEN=1 in the environment the file is written instead (after a reviewed
// change only: nothing else ever writes a golden file).
//   EXPECT_TRUE(testsupport::MatchesGolden(path, bytes));
testing::AssertionResult MatchesGolden(const std::string &path, const std::string &bytes);

}  // namespace testsupport
