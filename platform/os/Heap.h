// The heap while a long document is laid out and written: every page of a PDF allocates
// and frees the same large blocks (the compressor's state, shaping buffers). Left to the
// allocator's defaults, each free gives the block back to the system and the next page
// takes it again page by page through faults, which cost more than the page's text.
#pragma once

namespace os {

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
