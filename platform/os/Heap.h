// The heap while a long document is laid out and written: every page of a PDF allocates
// and frees the same large blocks (the compressor's state, shaping buffers). Left to the
// allocator's defaults, each free gives the block back to the system and the next page
// takes it again page by page through faults, which cost more than the page's text.
#pragma once

#include <string>
#include <string_view>

namespace os {

// The environment variable of glibc's settings, and the setting that puts the allocator's heap
// on huge pages where the system grants them on request. A large document's records lie far
// apart: with small pages nearly every house a commit values also misses the address cache,
// and walking the page tables for it waits for memory as long again.
inline constexpr char kTunablesVariable[] = "GLIBC_TUNABLES";
inline constexpr char kHugePageHeap[] = "glibc.malloc.hugetlb=1";

// The settings for a program started from this one: the given ones with the heap on huge
// pages, unless they already say how the heap is to be paged (a user's choice stays).
std::string TunablesWithHugePageHeap(std::string_view current);

// The first one sets the allocator so that freed blocks up to 32 MB stay in the heap for
// reuse and up to 64 MB of free heap top is kept (for the rest of the process); the last one
// to end gives what is free back to the system. Nests.
class HeapReuseScope {
public:
    HeapReuseScope();
    ~HeapReuseScope();
    HeapReuseScope(const HeapReuseScope &) = delete;
    HeapReuseScope &operator=(const HeapReuseScope &) = delete;
};

}  // namespace os
