// ISystem: the one seam between the program and the operating system. Every file, folder,
// lock, clock and library call of the class library and the layers above goes through
// System(), so a test can put a double in its place (a full disk at the n-th write, an
// interrupted call, a failed rename, a pause at the worst moment) with one SystemGuard.
//
// The calls keep the system's conventions: -1 (or null) on failure with errno set, so the
// callers report the system's own reason. The network, signing, ZIP, mail and spelling
// layers add their calls here instead of keeping globals of their own.
#pragma once

#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace os {

class ISystem {
public:
    virtual ~ISystem() = default;

    // ---- files: descriptors
    virtual int Open(const std::string &path, int flags, mode_t mode) = 0;
    virtual ssize_t Read(int fd, void *buffer, size_t count) = 0;
    virtual ssize_t Write(int fd, const void *buffer, size_t count) = 0;
    virtual off_t Seek(int fd, off_t offset, int whence) = 0;
    virtual int Truncate(int fd, off_t size) = 0;
    virtual int Sync(int fd) = 0;
    // Starts writing the file's data to disk without waiting, so that a later Sync of many files
    // finds them written (one journal commit instead of one per file).
    virtual int StartWriteback(int fd) = 0;
    virtual int Close(int fd) = 0;
    virtual int FileStat(int fd, struct stat &st) = 0;
    virtual int FileChmod(int fd, mode_t mode) = 0;

    // ---- names. Stat with follow false does not follow a final symbolic link.
    virtual int Stat(const std::string &path, struct stat &st, bool follow) = 0;
    virtual int Chmod(const std::string &path, mode_t mode) = 0;
    // noReplace: fails with EEXIST instead of replacing an existing target.
    virtual int Rename(const std::string &from, const std::string &to, bool noReplace) = 0;
    virtual int Link(const std::string &existing, const std::string &name) = 0;
    virtual int Remove(const std::string &path) = 0;
    virtual int MakeFolder(const std::string &path, mode_t mode) = 0;
    virtual int RemoveFolder(const std::string &path) = 0;
    // Names in a folder without "." and "..", unsorted; -1 when it cannot be listed. With
    // follow false a final symbolic link is not entered (ELOOP / ENOTDIR).
    virtual int ListFolder(const std::string &path, std::vector<std::string> &names, bool follow) = 0;
    virtual int Access(const std::string &path, int how) = 0;
    virtual int StatFs(const std::string &path, uint64_t &size, uint64_t &free) = 0;

    // ---- locks: fcntl lock commands (F_OFD_SETLK, F_OFD_GETLK) and flock.
    virtual int LockControl(int fd, int command, struct flock &lock) = 0;
    virtual int FileLockWhole(int fd, int operation) = 0;

    // ---- environment, process and clock
    // The variable's value; "" when unset.
    virtual std::string Environment(const char *name) = 0;
    virtual std::string HomeFromPasswordFile() = 0;
    virtual std::string ExecutablePath() = 0;
    virtual int ProcessId() = 0;
    virtual std::chrono::system_clock::time_point Now() = 0;

    // ---- libraries: null on failure (LibraryError says why).
    virtual void *LoadLibrary(const std::string &path) = 0;
    virtual void *LibrarySymbol(void *library, const char *name) = 0;
    virtual void FreeLibrary(void *library) = 0;
};

// The system in use: the real one unless a guard installed another.
ISystem &System();
// The real system, for doubles that pass most calls through.
ISystem &RealSystem();

// Installs a system (not owned) while it lives. Guards nest: each puts back what it found.
class SystemGuard {
public:
    explicit SystemGuard(ISystem &system);
    ~SystemGuard();
    SystemGuard(const SystemGuard &) = delete;
    SystemGuard &operator=(const SystemGuard &) = delete;

private:
    ISystem *FPrevious;
};

// Whether path names a regular file (following links).
bool IsRegularFile(const std::string &path);
// The absolute path with every link and "." or ".." resolved; "" when it does not exist.
std::string RealPath(const std::string &path);

// Reads a whole file through the system in use. False when it cannot be opened or read, or
// when it is longer than limit (a guard against a huge or endless file; errno is then EFBIG);
// error says why: the system's text, or for the limit "soubor je větší než 16 MB".
bool ReadWholeFile(const std::string &path, std::string &bytes, size_t limit = 64u << 20,
                   std::string *error = nullptr);

// Reads a file the program rewrites as a whole (a store of the user's texts or settings).
// True with its bytes, or with none when there is no file yet; false with the reason in error
// when a file is there but could not be read: rewriting it would lose what it holds.
bool ReadStoreFile(const std::string &path, std::string &bytes, size_t limit = 64u << 20,
                   std::string *error = nullptr);

// Writes every byte, repeating interrupted and partial writes; false with errno set otherwise.
bool WriteAll(int fd, const void *data, size_t size);
// Closes a descriptor on destruction.
class FileHandle {
public:
    explicit FileHandle(int fd = -1) : FFd(fd) {}
    ~FileHandle() { Reset(); }
    FileHandle(FileHandle &&other) noexcept : FFd(other.Release()) {}
    FileHandle &operator=(FileHandle &&other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    int Get() const { return FFd; }
    explicit operator bool() const { return FFd >= 0; }
    int Release()
    {
        const int fd = FFd;
        FFd = -1;
        return fd;
    }
    void Reset(int fd = -1);

private:
    int FFd;
};

}  // namespace os
