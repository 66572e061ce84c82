// The land methods read the subsidies and the market coefficient from the program's options;
// the suite hands in the program's lookup before any case, as the program does at start-up, so
// every case's hook guard keeps it.
#include "volby.h"

#include <gtest/gtest.h>

namespace {

struct ProgramOptions : ::testing::Environment {
    void SetUp() override { OptionsGroupLookup.Set(&GetOptionsGroup); }
};
[[maybe_unused]] auto *const programOptions = ::testing::AddGlobalTestEnvironment(new ProgramOptions);

} // namespace
