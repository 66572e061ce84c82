/*
 * Breaks the current time into calendar fields, in UTC or local time. Both functions ask the clock
 * that gClock points to, which is the system clock until SetQXClock replaces it, so an installed
 * clock must stay alive until then.
 */
#include "QXClock.h"

#include "System.h"

#include <ctime>

namespace {

class TSystemClock : public TQXClock {
public:
    // The system's clock through the one seam, so a system double governs it as well.
    std::chrono::system_clock::time_point Now() const override { return os::System().Now(); }
};

const TSystemClock kSystemClock;
const TQXClock *gClock = &kSystemClock;

TQXClockFields Fields(const std::tm &tm, std::chrono::system_clock::time_point t)
{
    // std::tm holds no fraction of a second, so the milliseconds come from the time point: 1234567
    // ms since the epoch give 567.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
            static_cast<int>(ms < 0 ? ms + 1000 : ms), tm.tm_wday};
}

}  // namespace

const TQXClock &QXClock()
{
    return *gClock;
}

void SetQXClock(const TQXClock *clock)
{
    gClock = clock ? clock : &kSystemClock;
}

TQXClockFields QXNowUtc()
{
    const auto t = QXClock().Now();
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    return Fields(tm, t);
}

TQXClockFields QXNowLocal()
{
    // One sample feeds both the calendar fields and the milliseconds, so they belong to the same
    // instant.
    const auto t = QXClock().Now();
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    return Fields(tm, t);
}

TQXFixedClock::TQXFixedClock(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // timegm reads the fields as UTC, so the instant does not depend on the machine's time zone.
    FTime = std::chrono::system_clock::from_time_t(timegm(&tm));
}
