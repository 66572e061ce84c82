/*
 * Holds a file's write lock from a forked child, steered through two pipes. The child reports over
 * the first whether it got the lock, and the constructor waits for that byte; the child then
 * blocks on the second until Release() closes the parent's end and reaps it.
 */
#include "LockHolder.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

LockHolder::LockHolder(const std::string &path)
{
    int ready[2], go[2];
    if (pipe(ready) != 0)
        return;
    if (pipe(go) != 0) {
        close(ready[0]);
        close(ready[1]);
        return;
    }
    const char *cpath = path.c_str();
    FPid = fork();
    if (FPid == 0) {
        // Only the two pipe ends stay open: a copy of another holder's "go" pipe would keep
        // that holder's child waiting after its Release().
        const unsigned low = static_cast<unsigned>(ready[1] < go[0] ? ready[1] : go[0]);
        const unsigned high = static_cast<unsigned>(ready[1] < go[0] ? go[0] : ready[1]);
        // With ready[1] = 4 and go[0] = 5 this closes 3, the next step has nothing to close, and
        // the last closes 6 and up.
        if (low > 3)
            close_range(3, low - 1, 0);
        if (high > low + 1)
            close_range(low + 1, high - 1, 0);
        close_range(high + 1, ~0U, 0);
        char answer = '0';
        const int fd = open(cpath, O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            // Does not wait: a conflicting lock gives '0' at once. Zero start and length cover the
            // whole file.
            if (fcntl(fd, F_OFD_SETLK, &lock) == 0)
                answer = '1';
        }
        if (write(ready[1], &answer, 1) != 1)
            _exit(2);
        char dummy;
        while (read(go[0], &dummy, 1) < 0) {
        }
        _exit(0);
    }
    // If the parent kept this end, a child that died without answering would leave the read below
    // waiting for ever.
    close(ready[1]);
    close(go[0]);
    FGo = go[1];
    char answer = '0';
    if (FPid > 0 && read(ready[0], &answer, 1) == 1)
        FHolding = answer == '1';
    close(ready[0]);
}

LockHolder::~LockHolder()
{
    Release();
}

void LockHolder::Release()
{
    if (FGo >= 0) {
        close(FGo);  // the child's read returns 0 and it exits
        FGo = -1;
    }
    if (FPid > 0) {
        int status = 0;
        waitpid(FPid, &status, 0);
        FPid = -1;
    }
    FHolding = false;
}

}  // namespace testsupport
