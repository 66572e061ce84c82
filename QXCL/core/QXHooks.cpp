/*
 * Keeps one process-wide list of hooks under a mutex and builds saved states from it. Registering
 * adds to the list, constructing a TQXHooksState calls the snapshot functions, and Restore walks
 * the list as it stands then, matching saved entries by key.
 */
#include "QXHooks.h"

#include <algorithm>
#include <mutex>

namespace {

std::mutex &HooksMutex()
{
    static std::mutex mutex;
    return mutex;
}

struct TRecordedHook {
    const void *Key;
    std::function<std::function<void()>()> Snapshot;
    std::function<void()> Reset;
};

std::vector<TRecordedHook> &Hooks()
{
    static std::vector<TRecordedHook> hooks;
    return hooks;
}

// Hands out a copy so that the hooks' functions run with the mutex released. A snapshot or reset
// that registers a hook would otherwise lock a non-recursive mutex twice.
std::vector<TRecordedHook> RecordedHooks()
{
    std::lock_guard<std::mutex> lock(HooksMutex());
    return Hooks();
}

}  // namespace

void RegisterQXHook(const void *key, std::function<std::function<void()>()> snapshot, std::function<void()> reset)
{
    std::lock_guard<std::mutex> lock(HooksMutex());
    std::vector<TRecordedHook> &hooks = Hooks();
    // The first registration of a key stays; a later one is dropped with its functions.
    if (std::none_of(hooks.begin(), hooks.end(), [&](const TRecordedHook &h) { return h.Key == key; }))
        hooks.push_back({key, std::move(snapshot), std::move(reset)});
}

void RegisterQXHook(TQXUpwardHook hook)
{
    RegisterQXHook(reinterpret_cast<const void *>(hook.Snapshot), hook.Snapshot, hook.Reset);
}

TQXHooksState::TQXHooksState()
{
    for (const TRecordedHook &hook : RecordedHooks())
        FSaved.emplace_back(hook.Key, hook.Snapshot());
}

void TQXHooksState::Restore() const
{
    for (const TRecordedHook &hook : RecordedHooks()) {
        const auto saved =
            std::find_if(FSaved.begin(), FSaved.end(), [&](const auto &entry) { return entry.first == hook.Key; });
        if (saved != FSaved.end())
            saved->second();
        else
            hook.Reset();
    }
}
