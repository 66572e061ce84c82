/*
 * Keeps a running balance of the bytes allocated and freed while a THeapPeak lives, and the
 * highest value it reached. The sanitizer calls the two hooks, which share process-wide atomics
 * with the object: construction resets them and destruction stops the count. Without the sanitizer
 * there are no hooks and Bytes() gives 0.
 */
#include "HeapPeak.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VALMERO_HEAP_HOOKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VALMERO_HEAP_HOOKS 1
#endif

#ifdef VALMERO_HEAP_HOOKS
#include <sanitizer/allocator_interface.h>
#endif

namespace testsupport {
namespace {

std::atomic<bool> gCounting{false};
// Signed: freeing a block allocated before the count began can take it below zero.
std::atomic<int64_t> gHeld{0};
std::atomic<int64_t> gPeak{0};

#ifdef VALMERO_HEAP_HOOKS
void OnMalloc(const volatile void *, size_t size)
{
    if (!gCounting.load(std::memory_order_relaxed))
        return;
    const int64_t held = gHeld.fetch_add(static_cast<int64_t>(size), std::memory_order_relaxed) +
                         static_cast<int64_t>(size);
    int64_t peak = gPeak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once this value is stored or another
    // thread's is at least as high.
    while (held > peak && !gPeak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
    }
}

void OnFree(const volatile void *pointer)
{
    if (!gCounting.load(std::memory_order_relaxed) || pointer == nullptr)
        return;
    const void *p = const_cast<const void *>(pointer);
    if (__sanitizer_get_ownership(p))
        gHeld.fetch_sub(static_cast<int64_t>(__sanitizer_get_allocated_size(p)), std::memory_order_relaxed);
}
#endif

}  // namespace

bool THeapPeak::Supported()
{
#ifdef VALMERO_HEAP_HOOKS
    return true;
#else
    return false;
#endif
}

THeapPeak::THeapPeak()
{
#ifdef VALMERO_HEAP_HOOKS
    // Once per process: a second installed pair would count every allocation twice.
    static std::once_flag installed;
    std::call_once(installed, [] { __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree); });
#endif
    gHeld = 0;
    gPeak = 0;
    gCounting = true;
}

THeapPeak::~THeapPeak() { gCounting = false; }

size_t THeapPeak::Bytes() const { return static_cast<size_t>(std::max<int64_t>(0, gPeak.load())); }

}  // namespace testsupport
