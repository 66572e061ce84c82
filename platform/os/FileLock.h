// Advisory whole-file locks standing in for "deny write" sharing of open documents.
//
// The lock is an open-file-description lock (F_OFD_SETLK): it belongs to one open() of the
// file, not to the process, so two opens in the same process conflict just as two programs
// do, and it ends when that description is closed. Only programs that ask for the lock are
// kept out; Valmero asks for it on every document it holds.
#pragma once

#include <string>

namespace os {

enum class TFileLockResult {
    Locked,  // this description now holds the lock
    Busy,    // another description (this or another process) holds it
    Failed,  // the system refused for another reason; see the error number
};

// Takes the exclusive lock on the whole file open on fd (opened for writing), without waiting.
TFileLockResult TryLockFile(int fd, int *error = nullptr);
// Gives the lock of this description back; closing the descriptor does the same.
void UnlockFile(int fd);
// Whether some open description holds a lock on the file at path. A file that cannot be
// opened counts as not locked.
bool IsFileLocked(const std::string &path);

}  // namespace os
