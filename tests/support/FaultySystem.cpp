/*
 * Passes file, process and library calls on to the real system, but lets a test make chosen ones
 * fail, change their answer or run a hook first. An injected failure sets errno and returns before
 * the real call, so the disk stays untouched. Path faults compare strings as given, so a test must
 * spell a path just as the tested code does. Write faults depend on counters shared by all
 * descriptors.
 */
#include "FaultySystem.h"

#include <algorithm>
#include <cerrno>

namespace testsupport {

FaultySystem::FaultySystem() : FReal(os::RealSystem()), FGuard(*this) {}

FaultySystem::~FaultySystem() = default;

// Counts from the writes already made: after 5 writes, n = 2 sets the limit to 7. Write compares
// with >=, so the seventh and every later write fails. The error is stored before the limit, so a
// write that sees the new limit finds its error too.
void FaultySystem::FailNthWrite(int n, int error)
{
    FWriteError = error;
    FFailAt = FWrites.load() + n;
}

// Matches the folder itself and its direct entries, not deeper ones: with "/a" set, "/a/b" matches
// and "/a/b/c" does not. A name without a slash belongs to ".".
bool FaultySystem::InReadOnlyFolder(const std::string &path) const
{
    if (ReadOnlyFolder.empty())
        return false;
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    return folder == ReadOnlyFolder || path == ReadOnlyFolder;
}

int FaultySystem::Open(const std::string &path, int flags, mode_t mode)
{
    if ((flags & O_CREAT) && InReadOnlyFolder(path)) {
        struct stat st {};
        // A read-only folder forbids new entries but not opening existing ones. Links are not
        // followed, so a dangling link counts as existing.
        if (FReal.Stat(path, st, false) != 0) {
            errno = EACCES;
            return -1;
        }
    }
    if ((flags & (O_WRONLY | O_RDWR)) && !ReadOnlyFile.empty() && path == ReadOnlyFile) {
        errno = EACCES;
        return -1;
    }
    // O_RDONLY is 0 on Linux and cannot be tested as a bit, hence the mask. Opening the file for
    // reading and writing is not refused here.
    if ((flags & O_ACCMODE) == O_RDONLY && !UnreadableFile.empty() && path == UnreadableFile) {
        errno = EACCES;
        return -1;
    }
    const int fd = FReal.Open(path, flags, mode);
    // O_CREAT also succeeds on a file that was already there, so the hook runs then too.
    if (fd >= 0 && (flags & O_CREAT) && AfterCreate)
        AfterCreate(path);
    return fd;
}

ssize_t FaultySystem::Read(int fd, void *buffer, size_t count)
{
    ++FReads;
    return FReal.Read(fd, buffer, count);
}

ssize_t FaultySystem::Write(int fd, const void *buffer, size_t count)
{
    // Interrupted writes are not counted in FWrites, so they do not use up the count set by
    // FailNthWrite.
    if (InterruptWrites.load() > 0) {
        --InterruptWrites;
        ++FInterrupted;
        errno = EINTR;
        return -1;
    }
    const int n = ++FWrites;
    const int failAt = FFailAt.load();
    if (failAt > 0 && n >= failAt) {
        errno = FWriteError.load();
        return -1;
    }
    return FReal.Write(fd, buffer, count);
}

off_t FaultySystem::Seek(int fd, off_t offset, int whence)
{
    ++FSeeks;
    return FReal.Seek(fd, offset, whence);
}

int FaultySystem::Truncate(int fd, off_t size)
{
    return FReal.Truncate(fd, size);
}

int FaultySystem::Sync(int fd)
{
    if (BeforeSync)
        BeforeSync(fd);
    return FReal.Sync(fd);
}

int FaultySystem::StartWriteback(int fd)
{
    return FReal.StartWriteback(fd);
}

int FaultySystem::Close(int fd)
{
    return FReal.Close(fd);
}

int FaultySystem::FileStat(int fd, struct stat &st)
{
    return FReal.FileStat(fd, st);
}

int FaultySystem::FileChmod(int fd, mode_t mode)
{
    return FReal.FileChmod(fd, mode);
}

int FaultySystem::Stat(const std::string &path, struct stat &st, bool follow)
{
    const int result = FReal.Stat(path, st, follow);
    // Any number other than the effective user's will do as a foreign owner. FileStat on an open
    // descriptor still reports the real one.
    if (result == 0 && !ForeignOwner.empty() && path == ForeignOwner)
        st.st_uid = geteuid() + 1;
    return result;
}

int FaultySystem::Chmod(const std::string &path, mode_t mode)
{
    return FReal.Chmod(path, mode);
}

int FaultySystem::Rename(const std::string &from, const std::string &to, bool noReplace)
{
    // Runs before the checks, so a test can change the files or the faults just ahead of the
    // rename, even one that then fails.
    if (BeforeRename)
        BeforeRename(from, to);
    // Just the target is checked. FailRenameTo matches the end of the path, so "x.dat" hits both
    // "/t/x.dat" and "/t/ax.dat"; a read-only folder takes precedence in the error.
    if (InReadOnlyFolder(to) ||
        (!FailRenameTo.empty() && to.size() >= FailRenameTo.size() &&
         to.compare(to.size() - FailRenameTo.size(), FailRenameTo.size(), FailRenameTo) == 0)) {
        errno = InReadOnlyFolder(to) ? EACCES : RenameError;
        return -1;
    }
    return FReal.Rename(from, to, noReplace);
}

int FaultySystem::Link(const std::string &existing, const std::string &name)
{
    if (InReadOnlyFolder(name)) {
        errno = EACCES;
        return -1;
    }
    return FReal.Link(existing, name);
}

int FaultySystem::Remove(const std::string &path)
{
    if (InReadOnlyFolder(path)) {
        errno = EACCES;
        return -1;
    }
    return FReal.Remove(path);
}

int FaultySystem::MakeFolder(const std::string &path, mode_t mode)
{
    if (InReadOnlyFolder(path)) {
        errno = EACCES;
        return -1;
    }
    return FReal.MakeFolder(path, mode);
}

int FaultySystem::RemoveFolder(const std::string &path)
{
    return FReal.RemoveFolder(path);
}

int FaultySystem::ListFolder(const std::string &path, std::vector<std::string> &names, bool follow)
{
    return FReal.ListFolder(path, names, follow);
}

int FaultySystem::Access(const std::string &path, int how)
{
    // Refuses just write access, and just for the exact folder or file; entries inside the folder
    // get the real answer.
    if ((how & W_OK) && (path == ReadOnlyFolder || path == ReadOnlyFile)) {
        errno = EACCES;
        return -1;
    }
    return FReal.Access(path, how);
}

int FaultySystem::StatFs(const std::string &path, uint64_t &size, uint64_t &free)
{
    return FReal.StatFs(path, size, free);
}

int FaultySystem::LockControl(int fd, int command, struct flock &lock)
{
    return FReal.LockControl(fd, command, lock);
}

int FaultySystem::FileLockWhole(int fd, int operation)
{
    return FReal.FileLockWhole(fd, operation);
}

std::string FaultySystem::Environment(const char *name)
{
    return FReal.Environment(name);
}

std::string FaultySystem::HomeFromPasswordFile()
{
    return FReal.HomeFromPasswordFile();
}

std::string FaultySystem::ExecutablePath()
{
    return FReal.ExecutablePath();
}

int FaultySystem::ProcessId()
{
    return ProcessIdOverride != 0 ? ProcessIdOverride : FReal.ProcessId();
}

std::chrono::system_clock::time_point FaultySystem::Now()
{
    return FReal.Now();
}

void *FaultySystem::LoadLibrary(const std::string &path)
{
    // Counted before the check, so attempts to load a missing library are included.
    ++FLoads;
    if (std::find(MissingLibraries.begin(), MissingLibraries.end(), path) != MissingLibraries.end())
        return nullptr;
    return FReal.LoadLibrary(path);
}

void *FaultySystem::LibrarySymbol(void *library, const char *name)
{
    return FReal.LibrarySymbol(library, name);
}

void FaultySystem::FreeLibrary(void *library)
{
    FReal.FreeLibrary(library);
}

}  // namespace testsupport
