#include "QXHooks.h"

#include <algorithm>
#include <mutex>

namespace {

std::mutex &HooksMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<TQXUpwardHook> &Hooks()
{
    static std::vector<TQXUpwardHook> hooks;
    return hooks;
}

std::vector<TQXUpwardHook> RecordedHooks()
{
    std::lock_guard<std::mutex> lock(HooksMutex());
    return Hooks();
}

}  // namespace

void RegisterQXHook(TQXUpwardHook hook)
{
    std::lock_guard<std::mutex> lock(HooksMutex());
    std::vector<TQXUpwardHook> &hooks = Hooks();
    if (std::none_of(hooks.begin(), hooks.end(), [&](const TQXUpwardHook &h) { return h.Snapshot == hook.Snapshot; }))
        hooks.push_back(hook);
}

TQXHooksState::TQXHooksState()
{
    for (const TQXUpwardHook &hook : RecordedHooks())
        FSaved.emplace_back(hook.Snapshot, hook.Snapshot());
}

void TQXHooksState::Restore() const
{
    for (const TQXUpwardHook &hook : RecordedHooks()) {
        const auto saved = std::find_if(FSaved.begin(), FSaved.end(),
                                        [&](const auto &entry) { return entry.first == hook.Snapshot; });
        if (saved != FSaved.end())
            saved->second();
        else
            hook.Reset();
    }
}
