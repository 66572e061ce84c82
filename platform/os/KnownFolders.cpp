#include "KnownFolders.h"

#include "AtomicFile.h"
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

// Only a folder we own and nobody else can enter is private; anything else under a shared
// /tmp or a runtime folder open to others may have been planted by another user.
bool IsPrivateFolder(const std::string &path)
{
    struct stat st {};
    return System().Stat(path, st, false) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 0777) == 0700;
}

namespace {

std::string UsualTempDir()
{
    return TempBase() + "/valmero-" + std::to_string(getuid());
}

bool MadePrivate(const std::string &path)
{
    return (System().MakeFolder(path, 0700) == 0 || errno == EEXIST) && IsPrivateFolder(path);
}

}  // namespace

std::string RuntimeDir()
{
    // Every process of the user must arrive at the same folder, so no name of the run's own
    // (such as PrivateTempDir's fresh fallback) will do.
    const std::string runtime = WithoutTrailingSlash(Env("XDG_RUNTIME_DIR"));
    if (!runtime.empty() && runtime[0] == '/' && IsPrivateFolder(runtime))
        return runtime;
    if (const std::string temp = UsualTempDir(); MadePrivate(temp))
        return temp;
    const std::string data = UserDataDir();
    if (data.empty() || !MakePrivateFolder(data))
        return std::string();
    const std::string own = data + "/run";
    return MadePrivate(own) ? own : std::string();
}

std::string PrivateTempDir()
{
    const std::string path = UsualTempDir();
    if (MadePrivate(path))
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
