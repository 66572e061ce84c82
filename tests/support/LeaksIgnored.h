// Leaks of the block this lives in are not reported (the leak checker runs only with
// AddressSanitizer; a build without it has nothing to switch off).
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define VALMERO_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VALMERO_LEAK_CHECK 1
#endif
#endif

#ifdef VALMERO_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace testsupport {

#ifdef VALMERO_LEAK_CHECK
using LeaksIgnored = __lsan::ScopedDisabler;
#else
struct LeaksIgnored {
    LeaksIgnored() {}  // not trivial: a scope guard is never an unused variable
    LeaksIgnored(const LeaksIgnored &) = delete;
    LeaksIgnored &operator=(const LeaksIgnored &) = delete;
};
#endif

}  // namespace testsupport
