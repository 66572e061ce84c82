/*
 * Checks RoundToDecimals against a table of values, numbers of decimals and expected results.
 */
#include "QXRound.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(QXRoundTest, RoundToDecimalsRoundsHalfUp)
{
    struct TCase {
        double X;
        int32_t N;
        double Expected;
    };
    // A half goes up, not away from zero: -2.5 gives -2. A negative count rounds to whole numbers.
    const TCase cases[] = {
        {2.375, 2, 2.38},       {2.3749, 2, 2.37}, {-2.5, 0, -2.0},   {2.5, 0, 3.0},
        {1234.5678, 1, 1234.6}, {7.7, -3, 8.0},    {0.125, 3, 0.125},
    };
    for (const TCase &c : cases)
        EXPECT_NEAR(RoundToDecimals(c.X, c.N), c.Expected, 1e-9) << c.X << " " << c.N;
    EXPECT_TRUE(std::isnan(RoundToDecimals(NAN, 2)));
}

}  // namespace
