#include "Heap.h"

#include <algorithm>
#include <atomic>
#include <malloc.h>

namespace os {

namespace {
std::atomic<int> gScopes{0};
}  // namespace

std::string TunablesWithHugePageHeap(std::string_view current)
{
    const std::string_view name = "glibc.malloc.hugetlb=";
    for (size_t at = 0; at <= current.size();) {
        const size_t end = std::min(current.find(':', at), current.size());
        if (current.substr(at, end - at).substr(0, name.size()) == name)
            return std::string(current);
        at = end + 1;
    }
    std::string tunables(current);
    if (!tunables.empty())
        tunables += ':';
    return tunables += kHugePageHeap;
}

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
