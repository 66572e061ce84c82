#include "HeapPeak.h"

#include <atomic>
#include <mutex>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VALMERO_HEAP_HOOKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(VALMERO_HEAP_HOOKS)
#define VALMERO_HEAP_HOOKS 1
#endif

#ifdef VALMERO_HEAP_HOOKS
#include <sanitizer/allocator_interface.h>
#endif

namespace testsupport {

namespace {

std::atomic<bool> Counting{false};
std::atomic<long long> Held{0};
std::atomic<long long> Peak{0};

#ifdef VALMERO_HEAP_HOOKS
void OnMalloc(const volatile void *, size_t size)
{
    if (!Counting.load(std::memory_order_relaxed))
        return;
    const long long now = Held.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
    long long peak = Peak.load();
    while (now > peak && !Peak.compare_exchange_weak(peak, now)) {
    }
}

void OnFree(const volatile void *ptr)
{
    if (!Counting.load(std::memory_order_relaxed) || ptr == nullptr)
        return;
    // a block made before counting began lowers the count below the start (see the header)
    Held.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(const_cast<const void *>(ptr))));
}

void InstallOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree); });
}
#endif

}  // namespace

HeapPeak::HeapPeak()
{
#ifdef VALMERO_HEAP_HOOKS
    InstallOnce();
#endif
    Held = 0;
    Peak = 0;
    Counting = true;
}

HeapPeak::~HeapPeak() { Counting = false; }

bool HeapPeak::Available()
{
#ifdef VALMERO_HEAP_HOOKS
    return true;
#else
    return false;
#endif
}

std::size_t HeapPeak::Bytes() const { return static_cast<std::size_t>(Peak.load() < 0 ? 0 : Peak.load()); }

}  // namespace testsupport
