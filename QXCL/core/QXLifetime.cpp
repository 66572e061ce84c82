// Removal notices and the watches that hear them.
#include "QXLifetime.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>

struct TQXWatch::TState {
    TQXWatch *Owner = nullptr;  // null once the watch is gone
    std::vector<const TQXBasic *> Objects;
};

namespace {

using TStatePtr = std::shared_ptr<TQXWatch::TState>;

// Objects are destroyed on every thread (the valuation computes on workers); windows watch
// on the interface thread only, so the count lets every other destruction pass unlocked.
std::mutex gMutex;
std::atomic<std::size_t> gWatched{0};

std::unordered_multimap<const TQXBasic *, TStatePtr> &Watched()
{
    // never destroyed: objects freed by static destructors still announce themselves
    static auto *map = new std::unordered_multimap<const TQXBasic *, TStatePtr>();
    return *map;
}

void EraseEntry(const TQXBasic *object, const TQXWatch::TState *state)
{
    auto range = Watched().equal_range(object);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second.get() == state) {
            Watched().erase(it);
            gWatched.fetch_sub(1, std::memory_order_relaxed);
            return;
        }
}

}  // namespace

void QXAnnounceRemoval(const TQXBasic *object)
{
    if (!object || gWatched.load(std::memory_order_relaxed) == 0)
        return;
    std::vector<TStatePtr> hearers;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        auto range = Watched().equal_range(object);
        for (auto it = range.first; it != range.second; ++it) {
            hearers.push_back(it->second);
            std::erase(it->second->Objects, object);
        }
        gWatched.fetch_sub(hearers.size(), std::memory_order_relaxed);
        Watched().erase(range.first, range.second);
    }
    for (const TStatePtr &state : hearers) {
        // an earlier hearer may have freed this watch meanwhile
        TQXWatch *watch = state->Owner;
        if (!watch || !watch->OnGone)
            continue;
        // a copy: the handler may free the watch that holds it
        const std::function<void(const TQXBasic *)> onGone = watch->OnGone;
        onGone(object);
    }
}

TQXWatch::TQXWatch(std::function<void(const TQXBasic *gone)> onGone) : OnGone(std::move(onGone)) {}

TQXWatch::~TQXWatch()
{
    ForgetAll();
    if (FState)
        FState->Owner = nullptr;
}

void TQXWatch::Watch(const TQXBasic *object)
{
    if (!object)
        return;
    std::lock_guard<std::mutex> lock(gMutex);
    if (!FState) {
        FState = std::make_shared<TState>();
        FState->Owner = this;
    }
    if (std::find(FState->Objects.begin(), FState->Objects.end(), object) != FState->Objects.end())
        return;
    FState->Objects.push_back(object);
    Watched().emplace(object, FState);
    gWatched.fetch_add(1, std::memory_order_relaxed);
}

void TQXWatch::Forget(const TQXBasic *object)
{
    if (!FState || !object)
        return;
    std::lock_guard<std::mutex> lock(gMutex);
    auto it = std::find(FState->Objects.begin(), FState->Objects.end(), object);
    if (it == FState->Objects.end())
        return;
    FState->Objects.erase(it);
    EraseEntry(object, FState.get());
}

void TQXWatch::ForgetAll()
{
    if (!FState)
        return;
    std::lock_guard<std::mutex> lock(gMutex);
    for (const TQXBasic *object : FState->Objects)
        EraseEntry(object, FState.get());
    FState->Objects.clear();
}

bool TQXWatch::Watches(const TQXBasic *object) const
{
    if (!FState || !object)
        return false;
    std::lock_guard<std::mutex> lock(gMutex);
    return std::find(FState->Objects.begin(), FState->Objects.end(), object) != FState->Objects.end();
}
