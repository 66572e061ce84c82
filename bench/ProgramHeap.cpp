// The benchmarks measure the program as it runs, and the launcher starts it with its heap on
// huge pages: a benchmark started without that setting starts itself again with it, before
// anything is measured. GLIBC_TUNABLES=glibc.malloc.hugetlb=0 measures the default heap.
#include "Heap.h"

#include <cstdlib>
#include <unistd.h>

namespace {

// glibc reads its settings once, when the process starts: too late to set them in main
__attribute__((constructor)) void RunWithTheProgramsHeap(int, char **argv, char **)
{
    const char *current = std::getenv(os::kTunablesVariable);
    const std::string tunables = os::TunablesWithHugePageHeap(current ? current : "");
    if (current && tunables == current)
        return;
    setenv(os::kTunablesVariable, tunables.c_str(), 1);
    execv("/proc/self/exe", argv);
    // not started again: the figures are the default heap's
    if (current)
        setenv(os::kTunablesVariable, current, 1);
    else
        unsetenv(os::kTunablesVariable);
}

}  // namespace
