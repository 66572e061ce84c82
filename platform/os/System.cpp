/*
 * Passes file, folder, lock, environment, clock and library calls to Linux through one replaceable
 * object. System() returns the object an atomic pointer currently names; SystemGuard swaps that
 * pointer and its destructor puts the earlier one back. The whole-file helpers, WriteAll and
 * FileHandle fetch System() anew for each call, so they follow a swap made while they work.
 * RealPath calls the C library directly and is not affected by a guard. Failures travel through
 * errno, which ListFolder and ReadStoreFile save across calls that could overwrite it.
 */
#include "System.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <dirent.h>
#include <dlfcn.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace os {

namespace {

class TRealSystem final : public ISystem {
public:
    int Open(const std::string &path, int flags, mode_t mode) override
    {
        // The added O_CLOEXEC keeps a program started with exec from inheriting the descriptor.
        return ::open(path.c_str(), flags | O_CLOEXEC, mode);
    }
    // Short counts and EINTR are passed on as they come; ReadWholeFile and WriteAll deal with
    // them.
    ssize_t Read(int fd, void *buffer, size_t count) override { return ::read(fd, buffer, count); }
    ssize_t Write(int fd, const void *buffer, size_t count) override { return ::write(fd, buffer, count); }
    off_t Seek(int fd, off_t offset, int whence) override { return ::lseek(fd, offset, whence); }
    int Truncate(int fd, off_t size) override { return ::ftruncate(fd, size); }
    int Sync(int fd) override { return ::fsync(fd); }
    // Offset 0 with length 0 covers the file up to its end. This flushes neither metadata nor the
    // disk's cache, so durability still needs Sync.
    int StartWriteback(int fd) override { return ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); }
    int Close(int fd) override { return ::close(fd); }
    int FileStat(int fd, struct stat &st) override { return ::fstat(fd, &st); }
    int FileChmod(int fd, mode_t mode) override { return ::fchmod(fd, mode); }

    int Stat(const std::string &path, struct stat &st, bool follow) override
    {
        return follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    }
    int Chmod(const std::string &path, mode_t mode) override { return ::chmod(path.c_str(), mode); }
    int Rename(const std::string &from, const std::string &to, bool noReplace) override
    {
        if (!noReplace)
            return ::rename(from.c_str(), to.c_str());
        // The kernel checks for the target and renames in one step, so no other process can create
        // the target in between.
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        // EINVAL and ENOSYS can mean that the flag or the call is not supported, so they lead to
        // the fallback. Any other error, EEXIST among them, goes to the caller as it is.
        if (errno != EINVAL && errno != ENOSYS)
            return -1;
        // A file system without the flag: check, then rename (a small window remains).
        struct stat st {};
        // With lstat a dangling symbolic link at the target also counts as existing.
        if (::lstat(to.c_str(), &st) == 0) {
            errno = EEXIST;
            return -1;
        }
        return ::rename(from.c_str(), to.c_str());
    }
    int Link(const std::string &existing, const std::string &name) override
    {
        return ::link(existing.c_str(), name.c_str());
    }
    int Remove(const std::string &path) override { return ::unlink(path.c_str()); }
    int MakeFolder(const std::string &path, mode_t mode) override { return ::mkdir(path.c_str(), mode); }
    int RemoveFolder(const std::string &path) override { return ::rmdir(path.c_str()); }
    int ListFolder(const std::string &path, std::vector<std::string> &names, bool follow) override
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
        if (fd < 0)
            return -1;
        DIR *dir = ::fdopendir(fd);
        if (!dir) {
            // fdopendir takes over the descriptor only when it succeeds, so it is closed here,
            // with errno kept across the close.
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        for (;;) {
            // readdir returns null both at the end and on an error, and leaves errno alone at the
            // end. Clearing it before each call tells the two apart.
            errno = 0;
            const dirent *entry = ::readdir(dir);
            if (!entry)
                break;
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        // Taken before closedir, which also closes fd and may change errno. After a read error the
        // names gathered so far stay in the list.
        const int error = errno;
        ::closedir(dir);
        errno = error;
        return error == 0 ? 0 : -1;
    }
    int Access(const std::string &path, int how) override { return ::access(path.c_str(), how); }
    int StatFs(const std::string &path, uint64_t &size, uint64_t &free) override
    {
        struct statvfs fs {};
        if (::statvfs(path.c_str(), &fs) != 0)
            return -1;
        // Both counts are in units of f_frsize. The cast comes first so that the product is
        // computed in 64 bits.
        size = static_cast<uint64_t>(fs.f_blocks) * fs.f_frsize;
        // f_bavail leaves out the blocks reserved for root, so this is the space an ordinary user
        // can fill.
        free = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
        return 0;
    }

    int LockControl(int fd, int command, struct flock &lock) override { return ::fcntl(fd, command, &lock); }
    int FileLockWhole(int fd, int operation) override { return ::flock(fd, operation); }

    std::string Environment(const char *name) override
    {
        const char *value = std::getenv(name);
        return value ? std::string(value) : std::string();
    }
    std::string HomeFromPasswordFile() override
    {
        // The record lies in static storage that a later call may overwrite, so the folder is
        // copied out at once.
        const passwd *pw = ::getpwuid(::getuid());
        return pw && pw->pw_dir ? std::string(pw->pw_dir) : std::string();
    }
    std::string ExecutablePath() override
    {
        char buf[PATH_MAX];
        const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
        // readlink adds no terminating zero and cuts a long path silently. A result that fills the
        // buffer may have been cut, so it counts as a failure.
        if (n <= 0 || static_cast<size_t>(n) >= sizeof buf)
            return std::string();
        return std::string(buf, static_cast<size_t>(n));
    }
    int ProcessId() override { return static_cast<int>(::getpid()); }
    std::chrono::system_clock::time_point Now() override { return std::chrono::system_clock::now(); }

    // RTLD_NOW makes a library with an unresolved symbol fail here and not at a later call;
    // RTLD_LOCAL keeps its symbols out of the lookup for libraries loaded afterwards.
    void *LoadLibrary(const std::string &path) override { return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }
    void *LibrarySymbol(void *library, const char *name) override { return ::dlsym(library, name); }
    void FreeLibrary(void *library) override { ::dlclose(library); }
};

TRealSystem Real;
std::atomic<ISystem *> Current{&Real};

}  // namespace

ISystem &System()
{
    // The acquire load pairs with the guard's exchange, so a thread that sees a new system also
    // sees it fully built.
    return *Current.load(std::memory_order_acquire);
}

ISystem &RealSystem()
{
    return Real;
}

// exchange stores the new system and returns the old one in one atomic step. Guards must end in
// reverse order: if A is made before B but ends first, B later puts A's system back.
SystemGuard::SystemGuard(ISystem &system) : FPrevious(Current.exchange(&system)) {}

SystemGuard::~SystemGuard()
{
    Current.store(FPrevious, std::memory_order_release);
}

bool IsRegularFile(const std::string &path)
{
    struct stat st {};
    return !path.empty() && System().Stat(path, st, true) == 0 && S_ISREG(st.st_mode);
}

std::string RealPath(const std::string &path)
{
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

namespace {

// A limit in whole units, as a reader of the message thinks of it ("16 MB" for 16 MiB + 1).
std::string SizeText(size_t bytes)
{
    // The shifts round down: 1536 bytes give "1 kB", while 1023 bytes stay "1023 B".
    if (bytes >= (size_t(1) << 20))
        return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024)
        return std::to_string(bytes >> 10) + " kB";
    return std::to_string(bytes) + " B";
}

}  // namespace

bool ReadWholeFile(const std::string &path, std::string &bytes, size_t limit, std::string *error)
{
    bytes.clear();
    const auto fail = [&](const std::string &why) {
        if (error)
            *error = why;
        // Drops what was read so far, so a failed read does not leave part of a file with the
        // caller.
        bytes.clear();
        return false;
    };
    FileHandle fd(System().Open(path, O_RDONLY | O_CLOEXEC, 0));
    if (!fd)
        return fail(std::strerror(errno));
    char buffer[65536];
    for (;;) {
        const ssize_t n = System().Read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(std::strerror(errno));
        }
        if (n == 0)
            return true;
        // Checked before the append, so bytes does not grow past limit. A file of exactly limit
        // bytes passes.
        if (bytes.size() + static_cast<size_t>(n) > limit) {
            // the limit is the program's own, not the system's "File too large": said in Czech
            fail("soubor je větší než " + SizeText(limit));
            // Set after fail(), whose string work could change errno.
            errno = EFBIG;
            return false;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

bool ReadStoreFile(const std::string &path, std::string &bytes, size_t limit, std::string *error)
{
    std::string why;
    if (ReadWholeFile(path, bytes, limit, &why))
        return true;
    const int reason = errno;
    struct stat st {};
    // A second look by name decides whether a file is there: ENOENT means a new store and success
    // with no bytes. A file refused with EACCES still gives false.
    if (System().Stat(path, st, true) != 0 && errno == ENOENT)
        return true;
    if (error)
        *error = why;
    errno = reason;
    return false;
}

bool WriteAll(int fd, const void *data, size_t size)
{
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = System().Write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // Without this a write that accepts no bytes would repeat for ever.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        // After a partial write the loop goes on with the rest: if 4 of 10 bytes were taken, p
        // moves by 4 and 6 remain.
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Closes the descriptor held so far and takes over fd, which must be a different one. With the
// default of -1 the handle ends up empty.
void FileHandle::Reset(int fd)
{
    if (FFd >= 0)
        System().Close(FFd);
    FFd = fd;
}

}  // namespace os
