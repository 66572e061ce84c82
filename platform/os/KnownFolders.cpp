#include "KnownFolders.h"

#include "System.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#ifndef VALMERO_BUILD_DATA_DIR
#define VALMERO_BUILD_DATA_DIR ""
#endif

namespace os {

namespace {

std::string Env(const char *name)
{
    return System().Environment(name);
}

std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool IsDirectory(const std::string &path)
{
    struct stat st {};
    return System().Stat(path, st, true) == 0 && S_ISDIR(st.st_mode);
}

// Only a folder we own and nobody else can enter is private; anything else under a shared
// /tmp may have been planted by another user.
bool IsPrivateFolder(const std::string &path)
{
    struct stat st {};
    return System().Stat(path, st, false) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 077) == 0;
}

std::string TempBase()
{
    std::string base = WithoutTrailingSlash(Env("TMPDIR"));
    if (base.empty() || base[0] != '/' || !IsDirectory(base))
        base = "/tmp";
    return base;
}

}  // namespace

std::string ExecutablePath()
{
    return System().ExecutablePath();
}

std::string HomeDir()
{
    std::string home = Env("HOME");
    if (home.empty())
        home = System().HomeFromPasswordFile();
    return WithoutTrailingSlash(home);
}

std::string ProgramDataDir()
{
    const std::string fromEnv = Env("VALMERO_DATA_DIR");
    if (!fromEnv.empty())
        return WithoutTrailingSlash(fromEnv);
    const std::string exe = ExecutablePath();
    const auto slash = exe.find_last_of('/');
    if (slash != std::string::npos) {
        const std::string installed = exe.substr(0, slash) + "/../share/valmero";
        if (IsDirectory(installed)) {
            char real[PATH_MAX];
            return realpath(installed.c_str(), real) ? std::string(real) : installed;
        }
    }
    return WithoutTrailingSlash(VALMERO_BUILD_DATA_DIR);
}

std::string UserDataDir()
{
    std::string base = WithoutTrailingSlash(Env("XDG_DATA_HOME"));
    // the XDG rules ignore a relative value
    if (base.empty() || base[0] != '/') {
        const std::string home = HomeDir();
        if (home.empty())
            return std::string();
        base = home + "/.local/share";
    }
    return base + "/Valmero";
}

std::string DocumentsDir()
{
    const std::string fromEnv = WithoutTrailingSlash(Env("XDG_DOCUMENTS_DIR"));
    if (!fromEnv.empty() && fromEnv[0] == '/')
        return fromEnv;
    const std::string home = HomeDir();
    if (home.empty())
        return std::string();
    if (IsDirectory(home + "/Documents"))
        return home + "/Documents";
    return home;
}

std::string PrivateTempDir()
{
    const std::string base = TempBase();
    const std::string path = base + "/valmero-" + std::to_string(getuid());
    if ((System().MakeFolder(path, 0700) == 0 || errno == EEXIST) && IsPrivateFolder(path))
        return path;
    // The usual name is taken by someone else: a fresh folder of our own for this run.
    static std::string fallback;
    if (fallback.empty() || !IsPrivateFolder(fallback)) {
        std::string tmpl = path + "-XXXXXX";
        fallback = mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    return fallback;
}

}  // namespace os
