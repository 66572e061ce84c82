// A fault-injecting stand-in for the operating system seam: every call goes to the real system
// unless a fault is armed. Constructing it installs it (os::SystemGuard); destruction puts back
// what was there. Faults: the n-th write fails (ENOSPC by default), writes are interrupted
// (EINTR) before they go through, a rename onto a matching name fails, a folder refuses new
// files, and hooks run at the worst moment of a race (before a rename, after an open) so the
// race is shown every time rather than by luck.
#pragma once

#include "System.h"

#include <atomic>
#include <cerrno>
#include <unistd.h>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class FaultySystem : public os::ISystem {
public:
    FaultySystem();
    ~FaultySystem() override;

    // ---- faults; set them before the code under test runs
    // From the n-th write from now on (1: the next one) every write fails with error, as on a
    // disk that has filled up; Heal ends it.
    void FailNthWrite(int n, int error = ENOSPC);
    void Heal() { FFailAt = 0; }
    // The next n writes fail with EINTR without writing.
    std::atomic<int> InterruptWrites{0};
    // A Rename whose target ends with this text fails with RenameError; "" for none.
    std::string FailRenameTo;
    int RenameError = EIO;
    // No new entry can be made in this folder (creates, links, renames into it, write access).
    std::string ReadOnlyFolder;
    // This file cannot be opened for writing (EACCES), as a file without write permission.
    std::string ReadOnlyFile;
    // This file cannot be opened for reading (EACCES), as one left by a run under another user.
    std::string UnreadableFile;
    // Runs before a rename goes through (from, to).
    std::function<void(const std::string &, const std::string &)> BeforeRename;
    // Runs after an open that created a file (path).
    std::function<void(const std::string &)> AfterCreate;
    // Stat reports this path as another user's (as a folder that user planted).
    std::string ForeignOwner;
    // Runs before a descriptor is flushed (fd), as when a writer has written all it had.
    std::function<void(int)> BeforeSync;
    // Replaces the process id when non-zero.
    int ProcessIdOverride = 0;
    // Libraries (by the name asked for) that cannot be loaded, as when not installed.
    std::vector<std::string> MissingLibraries;
    // Library calls made through the seam since construction.
    int LibraryLoads() const { return FLoads.load(); }

    int WriteCount() const { return FWrites.load(); }
    // Reads and seeks made through the seam since construction.
    int ReadCount() const { return FReads.load(); }
    int SeekCount() const { return FSeeks.load(); }
    int InterruptedWrites() const { return FInterrupted.load(); }

    int Open(const std::string &path, int flags, mode_t mode) override;
    ssize_t Read(int fd, void *buffer, size_t count) override;
    ssize_t Write(int fd, const void *buffer, size_t count) override;
    off_t Seek(int fd, off_t offset, int whence) override;
    int Truncate(int fd, off_t size) override;
    int Sync(int fd) override;
    int StartWriteback(int fd) override;
    int Close(int fd) override;
    int FileStat(int fd, struct stat &st) override;
    int FileChmod(int fd, mode_t mode) override;
    int Stat(const std::string &path, struct stat &st, bool follow) override;
    int Chmod(const std::string &path, mode_t mode) override;
    int Rename(const std::string &from, const std::string &to, bool noReplace) override;
    int Link(const std::string &existing, const std::string &name) override;
    int Remove(const std::string &path) override;
    int MakeFolder(const std::string &path, mode_t mode) override;
    int RemoveFolder(const std::string &path) override;
    int ListFolder(const std::string &path, std::vector<std::string> &names, bool follow) override;
    int Access(const std::string &path, int how) override;
    int StatFs(const std::string &path, uint64_t &size, uint64_t &free) override;
    int LockControl(int fd, int command, struct flock &lock) override;
    int FileLockWhole(int fd, int operation) override;
    std::string Environment(const char *name) override;
    std::string HomeFromPasswordFile() override;
    std::string ExecutablePath() override;
    int ProcessId() override;
    std::chrono::system_clock::time_point Now() override;
    void *LoadLibrary(const std::string &path) override;
    void *LibrarySymbol(void *library, const char *name) override;
    void FreeLibrary(void *library) override;

private:
    bool InReadOnlyFolder(const std::string &path) const;

    os::ISystem &FReal;
    std::atomic<int> FWrites{0};
    std::atomic<int> FReads{0};
    std::atomic<int> FSeeks{0};
    std::atomic<int> FLoads{0};
    std::atomic<int> FFailAt{0};
    std::atomic<int> FWriteError{ENOSPC};
    std::atomic<int> FInterrupted{0};
    os::SystemGuard FGuard;
};

}  // namespace testsupport
