/*
 * Sets a fixed clock through a guard, reads its fields back through QXNowUtc, and checks that the
 * real time returns when the guard's scope ends.
 */
#include "QXClock.h"

#include <gtest/gtest.h>

TEST(TQXClockTest, FixedClockGivesItsUtcFields)
{
    const TQXFixedClock fixed(2000, 2, 29, 23, 59, 58);
    {
        TQXClockGuard guard(fixed);
        const TQXClockFields f = QXNowUtc();
        EXPECT_EQ(f.Year, 2000);
        EXPECT_EQ(f.Month, 2);
        EXPECT_EQ(f.Day, 29);
        EXPECT_EQ(f.Hour, 23);
        EXPECT_EQ(f.Minute, 59);
        EXPECT_EQ(f.Second, 58);
        EXPECT_EQ(f.DayOfWeek, 2);  // a Tuesday
    }
    EXPECT_GE(QXNowUtc().Year, 2024);  // the guard restored the system clock
}
