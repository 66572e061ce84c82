// Replaces a file so that readers and a crash see either the old or the new content, never
// a mix: the bytes go to a temporary file in the same folder, which is flushed to disk and
// renamed over the target; the folder is flushed as well so the rename survives power loss.
#pragma once

#include <string>
#include <sys/types.h>

namespace os {

class AtomicFile {
public:
    // Creates the temporary file next to path. mode 0: the target's mode when it exists,
    // otherwise 0666 less the umask. Check Ok() / Error() before writing.
    explicit AtomicFile(std::string path, mode_t mode = 0);
    // Without Commit the temporary file is removed and the target is untouched.
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    bool Ok() const { return FError.empty(); }
    // Why the last step failed (system error text with the path), empty while all is well.
    const std::string &Error() const { return FError; }
    const std::string &Path() const { return FPath; }
    const std::string &TempPath() const { return FTempPath; }
    // Descriptor of the temporary file, for writers that need one; -1 after a failure.
    int Fd() const { return FFd; }

    bool Write(const void *data, size_t size);
    // Flushes, renames over the target and flushes the folder. After a failure the target
    // keeps its old content and the temporary file is gone.
    bool Commit();

private:
    bool Fail(const char *what, const std::string &path, int error);
    void Discard();

    std::string FPath;
    std::string FTempPath;
    std::string FError;
    int FFd = -1;
    bool FCommitted = false;
};

// Whole-file convenience: true on success; otherwise error (when given) says why.
bool WriteFileAtomic(const std::string &path, const void *data, size_t size, std::string *error = nullptr,
                     mode_t mode = 0);

// Creates the folder and its missing parents with mode 0700; true when it exists afterwards.
bool MakePrivateFolder(const std::string &dir);

// Flushes a folder's entry list (after a rename or unlink in it).
bool SyncDirectory(const std::string &dir, int *error = nullptr);

}  // namespace os
