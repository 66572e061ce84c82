#include "AtomicFile.h"

#include "FileLock.h"
#include "SystemError.h"
#include "System.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace os {

namespace {

// A temporary file younger than this may belong to a writer between its create and its lock.
constexpr std::chrono::seconds StaleAfter{60};

std::string NameOfPath(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Hidden, so that a copy left by a killed process is not mistaken for a document; the
// process id and a counter keep writers apart, O_EXCL does the rest.
std::string TempNameFor(const std::string &path)
{
    static std::atomic<unsigned> counter{0};
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return folder + "." + NameOfPath(path) + "~" + std::to_string(System().ProcessId()) + "-" +
           std::to_string(counter.fetch_add(1)) + ".tmp";
}

bool SameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string FolderOfPath(const std::string &path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsTemporaryName(const std::string &name)
{
    const auto tilde = name.rfind('~');
    return name.size() > 5 && name[0] == '.' && tilde != std::string::npos && tilde > 1 &&
           name.compare(name.size() - 4, 4, ".tmp") == 0;
}

void RemoveStaleTemporaries(const std::string &folder)
{
    ISystem &sys = System();
    std::vector<std::string> names;
    if (sys.ListFolder(folder, names, true) != 0)
        return;
    const auto now = sys.Now();
    for (const std::string &name : names) {
        if (!IsTemporaryName(name))
            continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (sys.Stat(path, st, false) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid())
            continue;
        const auto modified = std::chrono::system_clock::time_point(
            std::chrono::seconds(st.st_mtim.tv_sec) +
            std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
        if (now - modified < StaleAfter || IsFileLocked(path))
            continue;
        sys.Remove(path);
    }
}

void RemoveStaleTemporariesBelow(const std::string &root, int depth)
{
    RemoveStaleTemporaries(root);
    if (depth <= 0)
        return;
    ISystem &sys = System();
    std::vector<std::string> names;
    if (sys.ListFolder(root, names, false) != 0)
        return;
    for (const std::string &name : names) {
        const std::string path = root + "/" + name;
        struct stat st {};
        // links are not followed: the walk stays inside the tree it was given
        if (sys.Stat(path, st, false) == 0 && S_ISDIR(st.st_mode))
            RemoveStaleTemporariesBelow(path, depth - 1);
    }
}

bool MakePrivateFolder(const std::string &dir)
{
    struct stat st {};
    if (System().Stat(dir, st, true) == 0)
        return S_ISDIR(st.st_mode);
    const auto slash = dir.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakePrivateFolder(dir.substr(0, slash)))
        return false;
    return System().MakeFolder(dir, 0700) == 0 || errno == EEXIST;
}

bool SyncDirectory(const std::string &dir, int *error)
{
    FileHandle fd(System().Open(dir, O_RDONLY | O_DIRECTORY, 0));
    if (!fd) {
        if (error)
            *error = errno;
        return false;
    }
    if (System().Sync(fd.Get()) != 0) {
        if (error)
            *error = errno;
        return false;
    }
    return true;
}

AtomicFile::AtomicFile(std::string path, mode_t mode) : AtomicFile(std::move(path), Options{mode, {}, false}) {}

AtomicFile::AtomicFile(std::string path, Options options) : FPath(std::move(path)), FOptions(std::move(options))
{
    ISystem &sys = System();
    struct stat target {};
    const bool exists = sys.Stat(FPath, target, true) == 0;
    if (exists && !S_ISREG(target.st_mode)) {
        Fail("is not a regular file", FPath, EISDIR);
        return;
    }
    if (!FOptions.Batched)
        RemoveStaleTemporaries(FolderOfPath(FPath));
    for (int attempt = 0; attempt < 100; ++attempt) {
        FTempPath = TempNameFor(FPath);
        // O_EXCL and O_NOFOLLOW: a planted file or link of that name is never written through.
        FFd = sys.Open(FTempPath, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        if (FFd >= 0 || errno != EEXIST)
            break;
    }
    if (FFd < 0) {
        const int error = errno;
        const std::string temp = FTempPath;
        FTempPath.clear();
        Fail("cannot create", temp, error);
        return;
    }
    // The lock marks the file as being written, so no cleaner takes it for a leftover.
    int error = 0;
    if (TryLockFile(FFd, &error) != TFileLockResult::Locked) {
        Fail("cannot lock", FTempPath, error != 0 ? error : EAGAIN);
        return;
    }
    const mode_t wanted = FOptions.Mode != 0 ? FOptions.Mode : (exists ? (target.st_mode & 07777) : 0);
    if (wanted != 0 && sys.FileChmod(FFd, wanted) != 0)
        Fail("cannot set the mode of", FTempPath, errno);
}

AtomicFile::~AtomicFile()
{
    if (!FCommitted)
        Discard();
    else if (FFd >= 0)
        System().Close(FFd);
}

bool AtomicFile::Fail(const char *what, const std::string &path, int error)
{
    FError = std::string(what) + " " + path + ": " + ErrorText(error);
    FErrorNumber = error;
    Discard();
    return false;
}

void AtomicFile::Discard()
{
    if (FFd >= 0) {
        System().Close(FFd);
        FFd = -1;
    }
    if (!FTempPath.empty()) {
        System().Remove(FTempPath);
        FTempPath.clear();
    }
}

bool AtomicFile::Write(const void *data, size_t size)
{
    if (!Ok() || FFd < 0)
        return false;
    if (!WriteAll(FFd, data, size))
        return Fail("cannot write", FTempPath, errno);
    return true;
}

bool AtomicFile::StartFlush()
{
    if (!Ok() || FFd < 0)
        return false;
    // only a hint: where the system cannot, Flush does all the work
    System().StartWriteback(FFd);
    return true;
}

bool AtomicFile::Flush()
{
    if (FParked)
        return Ok();
    if (!Ok() || FFd < 0)
        return false;
    if (!FFlushed && System().Sync(FFd) != 0)
        return Fail("cannot flush", FTempPath, errno);
    FFlushed = true;
    return true;
}

bool AtomicFile::Park()
{
    if (!Flush() || FOptions.KeepHandle)
        return false;
    struct stat st {};
    if (System().FileStat(FFd, st) != 0)
        return Fail("cannot read", FTempPath, errno);
    FDevice = st.st_dev;
    FInode = st.st_ino;
    const int fd = FFd;
    FFd = -1;
    FParked = true;
    if (System().Close(fd) != 0)
        return Fail("cannot close", FTempPath, errno);
    return true;
}

// The present file is kept for the backup before the new one takes its name: by a hard link
// under a temporary name (renamed over the old backup only once the new content is in place,
// so a failed save leaves the old backup too), or where the file system has no links by a
// rename (undone when the save fails).
bool AtomicFile::KeepBackup()
{
    ISystem &sys = System();
    struct stat present {};
    if (sys.Stat(FPath, present, false) != 0)
        return true;  // nothing to keep
    FBackupLink = TempNameFor(FOptions.BackupPath);
    if (sys.Link(FPath, FBackupLink) == 0)
        return true;
    FBackupLink.clear();
    if (sys.Rename(FPath, FOptions.BackupPath, false) != 0)
        return Fail("cannot replace", FOptions.BackupPath, errno);
    FBackupMoved = true;
    return true;
}

bool AtomicFile::HeldFile(struct stat &st) const
{
    if (!FParked)
        return System().FileStat(FFd, st) == 0;
    st.st_dev = FDevice;
    st.st_ino = FInode;
    return true;
}

bool AtomicFile::Commit()
{
    ISystem &sys = System();
    if (!Ok() || (FFd < 0 && !FParked)) {
        if (FError.empty()) {
            FError = "nothing to commit for " + FPath;
            FErrorNumber = EBADF;
        }
        return false;
    }
    if (!Flush())
        return false;
    if (!FOptions.BackupPath.empty() && FOptions.BackupPath != FPath && !KeepBackup())
        return false;
    const auto undoBackup = [&] {
        if (!FBackupLink.empty())
            sys.Remove(FBackupLink);
        if (FBackupMoved)
            sys.Rename(FOptions.BackupPath, FPath, false);  // the target's name must not go missing
    };
    // The temporary name must still be the file written: a name swapped for another file or a
    // link is never renamed over the document, which then keeps its old content. The swapped
    // name is not ours any more, so it is left alone.
    struct stat written {}, named {};
    if (!HeldFile(written) || sys.Stat(FTempPath, named, false) != 0 || !SameFile(written, named)) {
        undoBackup();
        FTempPath.clear();
        FSwapped = true;
        Fail("cannot replace", FPath, EBUSY);
        FError = "cannot replace " + FPath + ": the file was swapped during the write";
        return false;
    }
    if (sys.Rename(FTempPath, FPath, false) != 0) {
        const int error = errno;
        undoBackup();
        return Fail("cannot replace", FPath, error);
    }
    FTempPath.clear();
    FCommitted = true;

    // The file now at the path must be the one written; a swap of the temporary name between
    // the check above and the rename would otherwise report bytes that went elsewhere.
    struct stat held {}, placed {};
    if (!HeldFile(held) || sys.Stat(FPath, placed, false) != 0 || !SameFile(held, placed)) {
        FError = "cannot replace " + FPath + ": the file was swapped during the write";
        FErrorNumber = EBUSY;
        FSwapped = true;
        // what took the name is not what was written: the old document goes back under its
        // name, else at least stays as the backup
        if (!FBackupLink.empty()) {
            if (sys.Rename(FBackupLink, FPath, false) != 0)
                sys.Rename(FBackupLink, FOptions.BackupPath, false);
        } else if (FBackupMoved) {
            sys.Rename(FOptions.BackupPath, FPath, false);
        }
        if (FFd >= 0)
            sys.Close(FFd);
        FFd = -1;
        return false;
    }
    FInPlace = true;
    bool ok = true;
    if (!FBackupLink.empty() && sys.Rename(FBackupLink, FOptions.BackupPath, false) != 0) {
        const int error = errno;
        sys.Remove(FBackupLink);
        ok = false;
        FError = "cannot replace " + FOptions.BackupPath + ": " + ErrorText(error);
        FErrorNumber = error;
    }
    if (!FOptions.KeepHandle && FFd >= 0) {
        const int fd = FFd;
        FFd = -1;
        if (sys.Close(fd) != 0 && ok) {
            const int error = errno;
            FError = "cannot close " + FPath + ": " + ErrorText(error);
            FErrorNumber = error;
            ok = false;
        }
    }
    int error = 0;
    if (!FOptions.Batched && !SyncDirectory(FolderOfPath(FPath), &error) && ok) {
        // The new content is in place; only its durability across power loss is unsure.
        FError = "cannot flush the folder of " + FPath + ": " + ErrorText(error);
        FErrorNumber = error;
        ok = false;
    }
    return ok;
}

int AtomicFile::TakeHandle()
{
    if (!FCommitted)
        return -1;
    const int fd = FFd;
    FFd = -1;
    return fd;
}

bool WriteFilesAtomic(const std::vector<FileContent> &files, BatchFailure *failure)
{
    const auto fail = [&](size_t index, const AtomicFile &file, bool removed) {
        if (failure)
            *failure = BatchFailure{index, file.ErrorNumber(), file.Error(), removed};
        return false;
    };
    std::vector<std::string> folders;
    for (const FileContent &file : files) {
        std::string folder = FolderOfPath(file.Path);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    }
    for (const std::string &folder : folders)
        RemoveStaleTemporaries(folder);

    AtomicFile::Options options;
    options.Batched = true;
    // open descriptors stay under the usual limit of 1024 however many files there are: beyond
    // a chunk the flushed files are parked without their descriptors until all are written
    constexpr size_t Chunk = 256;
    std::vector<std::string> placed;
    const auto undo = [&] {
        for (const std::string &path : placed)
            System().Remove(path);
        return !placed.empty();
    };
    const bool park = files.size() > Chunk;
    std::vector<std::unique_ptr<AtomicFile>> written;
    written.reserve(files.size());
    for (size_t first = 0; first < files.size(); first += Chunk) {
        const size_t last = std::min(files.size(), first + Chunk);
        for (size_t i = first; i < last; ++i) {
            written.push_back(std::make_unique<AtomicFile>(files[i].Path, options));
            AtomicFile &file = *written.back();
            if (!(file.Ok() && file.Write(files[i].Data, files[i].Size) && file.StartFlush()))
                return fail(i, file, false);
        }
        // the data of all files goes to the disk in one go before any is waited for
        for (size_t i = first; i < last; ++i)
            if (!(park ? written[i]->Park() : written[i]->Flush()))
                return fail(i, *written[i], false);
    }
    for (size_t i = 0; i < files.size(); ++i) {
        AtomicFile &file = *written[i];
        if (file.Commit()) {
            placed.push_back(file.Path());
            continue;
        }
        if (file.InPlace())
            placed.push_back(file.Path());
        return fail(i, file, undo());
    }
    for (size_t i = 0; i < folders.size(); ++i) {
        int error = 0;
        if (!SyncDirectory(folders[i], &error)) {
            // the files are in place; only their durability across power loss is unsure
            if (failure)
                *failure = BatchFailure{files.size(), error, "cannot flush the folder " + folders[i] + ": " + ErrorText(error), false};
            return false;
        }
    }
    return true;
}

bool WriteFileAtomic(const std::string &path, const void *data, size_t size, std::string *error, mode_t mode)
{
    AtomicFile file(path, mode);
    const bool ok = file.Write(data, size) && file.Commit();
    if (!ok && error)
        *error = file.Error();
    return ok;
}

}  // namespace os
