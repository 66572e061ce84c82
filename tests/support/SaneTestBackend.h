// SANE's own "test" backend leaves a buffer behind now and then (its reader finishing after the
// device is closed). Suites that scan through it keep the backend loaded, so the leak report
// can name the library, and pass over it with kSaneTestLeak in their suppressions.
#pragma once

#include <sane/sane.h>

#include <dlfcn.h>

#include <string>

namespace testsupport {

inline constexpr const char *kSaneTestLeak = "leak:libsane-test\n";

// The backends lie in "sane/" beside libsane itself.
inline void KeepSaneTestBackendLoaded()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&sane_init), &info) || !info.dli_fname)
        return;
    std::string path = info.dli_fname;
    path = path.substr(0, path.rfind('/') + 1) + "sane/libsane-test.so.1";
    dlopen(path.c_str(), RTLD_LAZY | RTLD_NODELETE);
}

}  // namespace testsupport
