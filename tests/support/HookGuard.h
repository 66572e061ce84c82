// The one test guard for the upward hooks (QXHooks.h): every hook is at its default while the
// guard lives and again after it, whatever the test installed.
#pragma once

#include "QXHooks.h"

namespace testsupport {

class HookGuard {
public:
    HookGuard() { ResetQXHooks(); }
    ~HookGuard() { ResetQXHooks(); }
    HookGuard(const HookGuard &) = delete;
    HookGuard &operator=(const HookGuard &) = delete;
};

}  // namespace testsupport
