// The one test guard for the upward hooks (QXHooks.h): whatever a test installs, every hook
// is back as it was when the guard was made (a hook first set meanwhile: at its default).
#pragma once

#include "QXHooks.h"

namespace testsupport {

class HookGuard {
public:
    HookGuard() = default;
    ~HookGuard() { FState.Restore(); }
    HookGuard(const HookGuard &) = delete;
    HookGuard &operator=(const HookGuard &) = delete;

private:
    TQXHooksState FState;
};

}  // namespace testsupport
