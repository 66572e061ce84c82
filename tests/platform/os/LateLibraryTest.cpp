#include "LateLibrary.h"

#include "FaultySystem.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// A library is opened on the first use only, once, and every function of its list is there.
TEST(LateLibraryTest, OpensOnceAndResolvesEveryFunction)
{
    testsupport::FaultySystem system;
    os::TLateLibrary library({"libm.so.6"}, {"cos", "floor"});
    EXPECT_EQ(system.LibraryLoads(), 0);
    ASSERT_TRUE(library.Open()) << library.Error();
    ASSERT_TRUE(library.Open());
    EXPECT_EQ(system.LibraryLoads(), 1);
    auto floorOf = reinterpret_cast<double (*)(double)>(library.Function(1));
    EXPECT_EQ(floorOf(2.5), 2.0);
}

// What is missing is named with the system's reason, and a later use tries again.
TEST(LateLibraryTest, AMissingLibraryOrFunctionIsNamed)
{
    testsupport::FaultySystem system;
    system.MissingLibraries = {"libm.so.6", "libm.so"};
    os::TLateLibrary library({"libm.so.6", "libm.so"}, {"cos"});
    EXPECT_FALSE(library.Open());
    EXPECT_EQ(library.Error(), "libm.so.6: cannot be opened; libm.so: cannot be opened");
    // installed since: the next use finds it
    system.MissingLibraries.clear();
    EXPECT_TRUE(library.Open()) << library.Error();
    EXPECT_TRUE(library.Error().empty());

    os::TLateLibrary partial({"libm.so.6"}, {"cos", "no_such_function_here"});
    EXPECT_FALSE(partial.Open());
    EXPECT_EQ(partial.Error(), "libm.so.6: no_such_function_here is missing");

    // the system's own reason where the real loader refused
    os::TLateLibrary absent({"libvalmero-absent.so.9"}, {"f"});
    EXPECT_FALSE(absent.Open());
    EXPECT_NE(absent.Error().find("libvalmero-absent.so.9"), std::string::npos) << absent.Error();
    EXPECT_NE(absent.Error().find("No such file"), std::string::npos) << absent.Error();
}

}  // namespace
