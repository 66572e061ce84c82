#include "FileLock.h"

#include "System.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace os {

namespace {

struct flock WholeFile(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // to the end, however the file grows
    return lock;
}

}  // namespace

TFileLockResult TryLockFile(int fd, int *error)
{
    struct flock lock = WholeFile(F_WRLCK);
    int rc;
    do {
        rc = System().LockControl(fd, F_OFD_SETLK, lock);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0)
        return TFileLockResult::Locked;
    const int err = errno;
    if (error)
        *error = err;
    return err == EAGAIN || err == EACCES ? TFileLockResult::Busy : TFileLockResult::Failed;
}

void UnlockFile(int fd)
{
    struct flock lock = WholeFile(F_UNLCK);
    System().LockControl(fd, F_OFD_SETLK, lock);
}

bool IsFileLocked(const std::string &path)
{
    FileHandle fd(System().Open(path, O_RDONLY | O_NOCTTY | O_NONBLOCK, 0));
    if (!fd)
        return false;
    // A read lock is what a reader would ask for: any write lock conflicts with it.
    struct flock lock = WholeFile(F_RDLCK);
    return System().LockControl(fd.Get(), F_OFD_GETLK, lock) == 0 && lock.l_type != F_UNLCK;
}

}  // namespace os
