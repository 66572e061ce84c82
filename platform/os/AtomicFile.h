// The one writer that replaces a file: readers and a crash see either the old or the new
// content, never a mix. The bytes go to a hidden temporary file created exclusively in the
// same folder (never through a link) and written through the descriptor of that create; it
// is flushed, the old file optionally kept as a backup by hard link, and the temporary file
// renamed over the target. After the rename the held descriptor and the path must still be
// the same file: when someone swapped the temporary name in between, the save fails instead
// of reporting bytes that went elsewhere. Every call goes through os::System().
#pragma once

#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace os {

class AtomicFile {
public:
    struct Options {
        // 0: the target's mode when it exists, otherwise 0666 less the umask.
        mode_t Mode = 0;
        // Non-empty: the present target is kept under this name (hard link, so the target's
        // name never goes missing; a rename where the file system has no links). The old
        // backup is replaced only once the new content is in place.
        std::string BackupPath;
        // Keep the descriptor, locked, after Commit: TakeHandle hands it over.
        bool KeepHandle = false;
        // One file of several written together (WriteFilesAtomic): the folder is scanned for
        // leftovers and flushed once by the caller, not by each file.
        bool Batched = false;
    };

    // Creates the temporary file next to path. Check Ok() / Error() before writing.
    explicit AtomicFile(std::string path, mode_t mode = 0);
    AtomicFile(std::string path, Options options);
    // Without Commit the temporary file is removed and the target is untouched.
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    bool Ok() const { return FError.empty(); }
    // Why the last step failed (system error text with the path), empty while all is well.
    const std::string &Error() const { return FError; }
    // The system error number of the failure (0 while all is well).
    int ErrorNumber() const { return FErrorNumber; }
    const std::string &Path() const { return FPath; }
    const std::string &TempPath() const { return FTempPath; }
    // Descriptor of the temporary file (locked), for writers that need one; -1 after a failure.
    int Fd() const { return FFd; }

    bool Write(const void *data, size_t size);
    // Starts writing the bytes to disk without waiting for them.
    bool StartFlush();
    // Waits until the bytes are on disk; Commit does it when nobody did.
    bool Flush();
    // After Flush: closes the descriptor (and so the lock) but remembers which file it was, so
    // that Commit still finds a swapped name. For writers of more files than descriptors.
    bool Park();
    // Flushes, keeps the backup, renames over the target and flushes the folder. After a
    // failure before the rename the target keeps its old content and the temporary file is
    // gone.
    bool Commit();
    // After a Commit with KeepHandle: the descriptor of the new file, locked; the caller owns it.
    int TakeHandle();
    // The new content is at the path (Commit renamed it there and checked it), even when a
    // later step such as flushing the folder failed.
    bool InPlace() const { return FInPlace; }
    // Commit found the temporary name swapped for another file after the write: found before
    // the rename the path keeps its old content; found after it (a swap in between) it does not.
    bool Swapped() const { return FSwapped; }

private:
    bool Fail(const char *what, const std::string &path, int error);
    void Discard();
    bool KeepBackup();
    bool HeldFile(struct stat &st) const;

    std::string FPath;
    std::string FTempPath;
    Options FOptions;
    std::string FError;
    int FErrorNumber = 0;
    int FFd = -1;
    bool FCommitted = false;
    bool FInPlace = false;
    bool FSwapped = false;
    bool FBackupMoved = false;
    bool FFlushed = false;
    bool FParked = false;
    dev_t FDevice = 0;
    ino_t FInode = 0;
    std::string FBackupLink;  // the present file, linked for the backup until the rename
};

// Whole-file convenience: true on success; otherwise error (when given) says why.
bool WriteFileAtomic(const std::string &path, const void *data, size_t size, std::string *error = nullptr,
                     mode_t mode = 0);

// Several files replaced together, as an export of many files: every file is written and
// flushed before the first takes its name, so a failure while writing leaves all targets as
// they were; each folder is scanned and flushed once. A failure while renaming removes the
// files already renamed (the set is whole or gone) and says so in RemovedWritten.
struct FileContent {
    std::string Path;
    const void *Data = nullptr;
    size_t Size = 0;
};
struct BatchFailure {
    size_t Index = 0;  // the file that failed
    int ErrorNumber = 0;
    std::string Error;
    bool RemovedWritten = false;
};
bool WriteFilesAtomic(const std::vector<FileContent> &files, BatchFailure *failure = nullptr);

// Creates the folder and its missing parents with mode 0700; true when it exists afterwards.
bool MakePrivateFolder(const std::string &dir);

// Flushes a folder's entry list (after a rename or unlink in it).
bool SyncDirectory(const std::string &dir, int *error = nullptr);

// The folder part of a UTF-8 system path ("." without one, "/" for the root).
std::string FolderOfPath(const std::string &path);

// Whether a name is one of the writer's temporary files (".<name>~<tag>.tmp").
bool IsTemporaryName(const std::string &name);
// Removes temporary files left in the folder by writers that were killed: ours, regular,
// not locked by a live writer and older than a minute. Called before each write there.
void RemoveStaleTemporaries(const std::string &folder);
// The same in the folder and its sub-folders down to depth levels (symbolic links are not
// entered): at start-up, for the files of writers killed in an earlier run.
void RemoveStaleTemporariesBelow(const std::string &root, int depth);

}  // namespace os
