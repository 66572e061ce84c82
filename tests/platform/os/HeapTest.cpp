// The settings a started program gets for its heap.
#include "Heap.h"

#include <gtest/gtest.h>

namespace {

TEST(HeapTest, AStartedProgramGetsHugePagesUnlessItsSettingsSayOtherwise)
{
    const struct {
        const char *current, *given;
    } cases[] = {
        {"", "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        {"glibc.malloc.arena_max=2:glibc.malloc.tcache_count=0",
         "glibc.malloc.arena_max=2:glibc.malloc.tcache_count=0:glibc.malloc.hugetlb=1"},
        // the user's own choice of paging stays, wherever it stands
        {"glibc.malloc.hugetlb=0", "glibc.malloc.hugetlb=0"},
        {"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=2", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=2"},
        {"glibc.malloc.hugetlb=1", "glibc.malloc.hugetlb=1"},
        // a setting whose name only contains the word is another one
        {"glibc.malloc.hugetlbx=0", "glibc.malloc.hugetlbx=0:glibc.malloc.hugetlb=1"},
        {"x.glibc.malloc.hugetlb=0", "x.glibc.malloc.hugetlb=0:glibc.malloc.hugetlb=1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(os::TunablesWithHugePageHeap(c.current), c.given) << c.current;
}

}  // namespace
