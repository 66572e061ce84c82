#include "Heap.h"

#include <atomic>
#include <malloc.h>

namespace os {

namespace {
std::atomic<int> gScopes{0};
}  // namespace

HeapReuseScope::HeapReuseScope()
{
    if (gScopes.fetch_add(1) == 0) {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
    }
}

HeapReuseScope::~HeapReuseScope()
{
    // The thresholds stay: set back, they would be fixed at the small starting values, which
    // the allocator otherwise raises by itself once large blocks come and go.
    if (gScopes.fetch_sub(1) == 1)
        malloc_trim(0);
}

}  // namespace os
