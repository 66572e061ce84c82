// The program's one source of "now", replaceable by tests.
#pragma once

#include <chrono>
#include <cstdint>

struct TQXClockFields {
    int Year, Month, Day, Hour, Minute, Second, Millisecond;
    int DayOfWeek;  // 0 = Sunday
};

class TQXClock {
public:
    virtual ~TQXClock() = default;
    virtual std::chrono::system_clock::time_point Now() const = 0;
};

// The clock in use: the system clock unless a test installed another.
const TQXClock &QXClock();
// Installs a clock (not owned); nullptr restores the system clock.
void SetQXClock(const TQXClock *clock);

TQXClockFields QXNowUtc();
TQXClockFields QXNowLocal();

// A clock standing still at one instant, for tests.
class TQXFixedClock : public TQXClock {
public:
    explicit TQXFixedClock(std::chrono::system_clock::time_point t) : FTime(t) {}
    // From UTC fields.
    TQXFixedClock(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    std::chrono::system_clock::time_point Now() const override { return FTime; }
    void Set(std::chrono::system_clock::time_point t) { FTime = t; }

private:
    std::chrono::system_clock::time_point FTime;
};

// Installs a clock for the lifetime of the guard.
class TQXClockGuard {
public:
    explicit TQXClockGuard(const TQXClock &clock) { SetQXClock(&clock); }
    ~TQXClockGuard() { SetQXClock(nullptr); }
    TQXClockGuard(const TQXClockGuard &) = delete;
    TQXClockGuard &operator=(const TQXClockGuard &) = delete;
};
