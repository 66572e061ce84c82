#include "AtomicFile.h"

#include "SystemError.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

std::string DirectoryOf(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string TempNameFor(const std::string &path)
{
    static std::atomic<unsigned> counter{0};
    return path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

}  // namespace

bool MakePrivateFolder(const std::string &dir)
{
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const auto slash = dir.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakePrivateFolder(dir.substr(0, slash)))
        return false;
    return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

bool SyncDirectory(const std::string &dir, int *error)
{
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = errno;
        return false;
    }
    const bool ok = fsync(fd) == 0;
    const int saved = errno;
    close(fd);
    if (!ok && error)
        *error = saved;
    return ok;
}

AtomicFile::AtomicFile(std::string path, mode_t mode) : FPath(std::move(path))
{
    struct stat target {};
    const bool exists = stat(FPath.c_str(), &target) == 0;
    if (exists && !S_ISREG(target.st_mode)) {
        Fail("is not a regular file", FPath, EISDIR);
        return;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        FTempPath = TempNameFor(FPath);
        FFd = open(FTempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (FFd >= 0 || errno != EEXIST)
            break;
    }
    if (FFd < 0) {
        const std::string temp = FTempPath;
        FTempPath.clear();
        Fail("cannot create", temp, errno);
        return;
    }
    const mode_t wanted = mode != 0 ? mode : (exists ? (target.st_mode & 07777) : 0);
    if (wanted != 0 && fchmod(FFd, wanted) != 0)
        Fail("cannot set the mode of", FTempPath, errno);
}

AtomicFile::~AtomicFile()
{
    if (!FCommitted)
        Discard();
}

bool AtomicFile::Fail(const char *what, const std::string &path, int error)
{
    FError = std::string(what) + " " + path + ": " + ErrorText(error);
    Discard();
    return false;
}

void AtomicFile::Discard()
{
    if (FFd >= 0) {
        close(FFd);
        FFd = -1;
    }
    if (!FTempPath.empty()) {
        unlink(FTempPath.c_str());
        FTempPath.clear();
    }
}

bool AtomicFile::Write(const void *data, size_t size)
{
    if (!Ok() || FFd < 0)
        return false;
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = write(FFd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Fail("cannot write", FTempPath, errno);
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool AtomicFile::Commit()
{
    if (!Ok() || FFd < 0) {
        if (FError.empty())
            FError = "nothing to commit for " + FPath;
        return false;
    }
    if (fsync(FFd) != 0)
        return Fail("cannot flush", FTempPath, errno);
    const int fd = FFd;
    FFd = -1;
    if (close(fd) != 0)
        return Fail("cannot close", FTempPath, errno);
    if (rename(FTempPath.c_str(), FPath.c_str()) != 0)
        return Fail("cannot replace", FPath, errno);
    FTempPath.clear();
    FCommitted = true;
    int error = 0;
    if (!SyncDirectory(DirectoryOf(FPath), &error)) {
        // The new content is in place; only its durability across power loss is unsure.
        FError = "cannot flush the folder of " + FPath + ": " + ErrorText(error);
        return false;
    }
    return true;
}

bool WriteFileAtomic(const std::string &path, const void *data, size_t size, std::string *error, mode_t mode)
{
    AtomicFile file(path, mode);
    const bool ok = file.Write(data, size) && file.Commit();
    if (!ok && error)
        *error = file.Error();
    return ok;
}

}  // namespace os
