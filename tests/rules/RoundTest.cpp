/*
 * Pins the rounding helpers to exact results: which way halves go, how the number of decimals is
 * read, and that NaN passes through. Most checks compare doubles with EXPECT_EQ, so a helper that
 * computes the same decimals by another route can fail in the last bit.
 */
#include "Round.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

// Upward means toward positive infinity, not away from zero: 2.5 gives 3 but -2.5 gives -2.
TEST(RoundTest, HalvesRoundUpwardAtEveryStep)
{
    struct Case {
        const char *name;
        double (*round)(double);
        double x, expected;
    } cases[] = {
        {"RoundHalfUp", &RoundHalfUp, 2.5, 3},
        {"RoundHalfUp", &RoundHalfUp, -2.5, -2},
        {"RoundHalfUp", &RoundHalfUp, -2.6, -3},
        {"RoundToHundredths", &RoundToHundredths, 1.005, 1.00}, // 1.005 is stored slightly below
        {"RoundToCents", &RoundToCents, 1.005, 1.00},
        {"RoundToCents", &RoundToCents, 7600000.0, 7600000.0},
        {"RoundToThousandths", &RoundToThousandths, 74.0740740, 74.074},
        {"RoundToThousands", &RoundToThousands, 123499.99, 123000},
        {"RoundToThousands", &RoundToThousands, 123500, 124000},
        {"RoundToUnits", &RoundToUnits, 1234.5, 1235},
        {"RoundToTens", &RoundToTens, 1234.5, 1230},
        {"RoundToTens", &RoundToTens, 1235, 1240},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.round(c.x), c.expected) << c.name << "(" << c.x << ")";
}

TEST(RoundTest, DecimalsBelowOneRoundToWholeNumbers)
{
    EXPECT_EQ(RoundToDecimals(1.23456, 4), 1.2346);
    EXPECT_EQ(RoundToDecimals(2.5, 0), RoundHalfUp(2.5));
    // A negative count does not round to thousands: the result is 3, as with 0 decimals.
    EXPECT_EQ(RoundToDecimals(2.5, -3), RoundHalfUp(2.5));
    EXPECT_EQ(RoundToDecimals(1.52, 4), 1.52);
}

TEST(RoundTest, CentsAndHundredthsMayDifferInTheLastBit)
{
    // The same two decimals reached by multiplication and by division by the step.
    int differing = 0;
    for (int i = 0; i < 100000; ++i) {
        const double x = i * 0.37;
        const double a = RoundToHundredths(x), b = RoundToCents(x);
        // The samples reach about 37000, where neighbouring doubles lie roughly 7e-12 apart, so
        // 1e-9 tolerates last-bit differences but not a different cent.
        EXPECT_NEAR(a, b, 1e-9) << x;
        differing += a != b;
    }
    // The count is only reported; no number of differences fails the test.
    SUCCEED() << differing << " results differ in the last bit";
}

TEST(RoundTest, NaNStaysNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN compares unequal even to itself, hence isnan instead of EXPECT_EQ.
    for (double (*f)(double) : {&RoundHalfUp, &RoundToHundredths, &RoundToThousandths, &RoundToCents,
                                &RoundToUnits, &RoundToThousands, &RoundToTens})
        EXPECT_TRUE(std::isnan(f(nan)));
    EXPECT_TRUE(std::isnan(RoundToDecimals(nan, 3)));
}

} // namespace
