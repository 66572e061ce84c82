// The most heap a piece of work held at once, for tests that bound the memory a hostile
// input may take. Counted through the sanitizer's allocation hooks (every malloc and new of
// every thread); in a build without AddressSanitizer nothing is counted and Available() is
// false, so a test checks the bound only where it can be measured. Blocks made before the
// start and freed during the work lower the count: start it when the earlier work's memory
// is gone or stays.
#pragma once

#include <cstddef>

namespace testsupport {

class HeapPeak {
public:
    // Starts counting from the heap in use now.
    HeapPeak();
    ~HeapPeak();
    HeapPeak(const HeapPeak &) = delete;
    HeapPeak &operator=(const HeapPeak &) = delete;

    static bool Available();
    // The largest number of bytes held above the start since construction.
    std::size_t Bytes() const;
};

}  // namespace testsupport
