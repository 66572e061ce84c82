#include "QXHooks.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

std::mutex &HooksMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<void (*)()> &Resets()
{
    static std::vector<void (*)()> resets;
    return resets;
}

}  // namespace

void RegisterQXHookReset(void (*reset)())
{
    std::lock_guard<std::mutex> lock(HooksMutex());
    std::vector<void (*)()> &resets = Resets();
    if (std::find(resets.begin(), resets.end(), reset) == resets.end())
        resets.push_back(reset);
}

void ResetQXHooks()
{
    std::vector<void (*)()> resets;
    {
        std::lock_guard<std::mutex> lock(HooksMutex());
        resets = Resets();
    }
    for (void (*reset)() : resets)
        reset();
}
