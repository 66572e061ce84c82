// The features' logic reads the program's options through the lookup the start hands in.
#include "ProgramOptions.h"
#include "ShellStartup.h"
#include "volby.h"

#include "HookGuard.h"

#include <gtest/gtest.h>

namespace {

// Without the lookup the land methods would value every parcel without the subsidies and the
// market coefficient of the options: the program's start must hand it in.
TEST(ProgramOptionsTest, StartHandsTheFeaturesTheProgramsOptions)
{
    testsupport::HookGuard guard;
    OptionsGroupLookup.Set(nullptr);
    EXPECT_EQ(OptionsGroup(OG_COUNT), nullptr);
    RegisterValmero();
    for (uint8_t group : {OG_ALL, OG_PROGRAM, OG_COUNT, OG_DPN}) {
        SCOPED_TRACE(static_cast<int>(group));
        ASSERT_NE(OptionsGroup(group), nullptr);
        EXPECT_EQ(OptionsGroup(group), GetOptionsGroup(group));
    }
    EXPECT_EQ(OptionsGroup(OG_LAST + 1), nullptr);
}

}  // namespace
