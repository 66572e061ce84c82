// The most heap a piece of code holds at once, for tests that bound what a hostile input may
// take. Counted through the address sanitizer's allocation hooks, so only in sanitized builds.
#pragma once

#include <cstddef>

namespace testsupport {

// Counts from construction: Bytes() is the highest amount held above the start so far.
// One at a time.
class THeapPeak {
public:
    THeapPeak();
    ~THeapPeak();
    THeapPeak(const THeapPeak &) = delete;
    THeapPeak &operator=(const THeapPeak &) = delete;

    size_t Bytes() const;
    static bool Supported();
};

}  // namespace testsupport
