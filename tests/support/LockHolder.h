// Another process holding the advisory lock of a file, for tests of the read-only fallback.
#pragma once

#include <string>
#include <sys/types.h>

namespace testsupport {

// Forks a child that opens the file read-write, takes the whole-file OFD write lock and keeps
// it until Release() or destruction. The child makes only async-signal-safe calls, so it is
// safe to fork from a process that runs other threads (Qt, sanitizers).
class LockHolder {
public:
    explicit LockHolder(const std::string &path);
    ~LockHolder();
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;

    // The child took the lock (false: it could not open or lock the file).
    bool Holding() const { return FHolding; }
    // Lets the child exit and waits for it; the lock is free afterwards.
    void Release();

private:
    pid_t FPid = -1;
    int FGo = -1;
    bool FHolding = false;
};

}  // namespace testsupport
