#include "SystemError.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

// The tests run in the C locale, where the C library speaks English.
TEST(SystemErrorTest, TextOfAnErrorNumber)
{
    EXPECT_EQ(os::ErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(os::ErrorText(EACCES), "Permission denied");
    EXPECT_EQ(os::ErrorText(99999), "Unknown error 99999");
}

}  // namespace
