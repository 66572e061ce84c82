/*
 * Handles paths, files and folders for callers whose strings are Windows-1250, while the file
 * system is addressed in UTF-8. The name helpers work on the text alone and accept both kinds of
 * slash; the file and folder functions convert the path and go through os::System(). Folder trees
 * are walked by Walker, whose subclasses decide what happens to each entry: FileRemover deletes
 * files, CallbackWalker passes paths on to a DirIterator. Copying, renaming and existence tests
 * answer false on failure, while a walk that cannot list a folder and a removal that fails throw
 * EQXException with the system's error text.
 */
#include "QXFiles.h"

#include "AtomicFile.h"
#include "KnownFolders.h"
#include "QXException.h"
#include "System.h"
#include "SystemError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

bool IsSep(char c)
{
    return c == '\\' || c == '/';
}

// Only the colon is tested, so any first character counts as a drive.
bool HasDrive(const std::string &s)
{
    return s.size() >= 2 && s[1] == ':';
}

std::string::size_type LastSep(const std::string &s)
{
    return s.find_last_of("\\/");
}

// The separator a helper adds: the one the path already uses.
char SepOf(const std::string &s)
{
    const auto pos = LastSep(s);
    if (pos != std::string::npos)
        return s[pos];
    // Without a separator to copy, the drive decides: "C:" is extended with a backslash, "data"
    // with a slash.
    return HasDrive(s) ? '\\' : '/';
}

// The result ends in a separator, so that joining it with NameOf gives a path to the same file:
// "C:x.txt" splits into "C:.\" and "x.txt", and plain "x.txt" into "./" and "x.txt".
std::string DirOf(const std::string &s)
{
    const auto pos = LastSep(s);
    if (pos != std::string::npos)
        return s.substr(0, pos + 1);
    if (HasDrive(s))
        return s.substr(0, 2) + ".\\";
    return "./";
}

std::string NameOf(const std::string &s)
{
    const auto pos = LastSep(s);
    if (pos != std::string::npos)
        return s.substr(pos + 1);
    if (HasDrive(s))
        return s.substr(2);
    return s;
}

std::string Utf8(const char *path)
{
    return path ? QXToUtf8(TQXString(path)) : std::string();
}

[[noreturn]] void ThrowSystemError(int error)
{
    throw EQXException(SystemErrorText(error));
}

// Windows wildcards on Windows-1250 names, case ignored; "*.*" matches every name, with
// or without a dot.
bool MaskMatch(const char *name, const char *mask)
{
    if (std::strcmp(mask, "*.*") == 0)
        return true;
    const char *star = nullptr;
    const char *resume = nullptr;
    // Only the last star is remembered. On a mismatch it takes in one more character and matching
    // restarts behind it. With mask "*ab" and name "aab", the first "a" matches, the second fails
    // against "b", so the star absorbs the first "a" and "ab" then matches.
    while (*name) {
        if (*mask == '*') {
            star = mask++;
            resume = name;
        } else if (*mask == '?' || (*mask && ToUpper(*mask) == ToUpper(*name))) {
            ++mask;
            ++name;
        } else if (star) {
            mask = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over match the empty rest, so "a*" accepts "a".
    while (*mask == '*')
        ++mask;
    return *mask == 0;
}

bool HasWildcard(const std::string &s)
{
    return s.find_first_of("*?") != std::string::npos;
}

// Maps file modes to Windows attribute bits. A writable socket or pipe without a leading dot
// yields 0, which passes no attribute filter in Walker.
int32_t AttributesOf(const std::string &name, const struct stat &st)
{
    int32_t attributes = 0;
    if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))
        attributes |= faArchive;
    if (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR))
        attributes |= faReadOnly;
    if (!name.empty() && name[0] == '.')
        attributes |= faHidden;
    return attributes;
}

struct Entry {
    std::string raw;  // as the file system spells it (UTF-8)
    TQXString name;   // Windows-1250, for the mask and the order
    TQXString upper;
};

// The walk itself, on the file system's own bytes, so that a name outside Windows-1250 is
// still reached (and deleted by RemoveFullDir) although the callbacks see it with '?'.
class Walker {
public:
    Walker(const TQXString &mask, bool recursive, int32_t attributes)
        : FMask(mask), FAttributes(attributes), FRecursive(recursive)
    {
    }
    virtual ~Walker() = default;

    // dir comes without a trailing slash because one is added before each name. The root is
    // therefore the empty string: "" gives "/etc", where "/" would give "//etc". A caller must not
    // let an unset path get this far.
    void Find(const std::string &dir, bool top)
    {
        // Nested folders are opened without following a link swapped in since they were listed.
        std::vector<std::string> names;
        if (os::System().ListFolder(dir.empty() ? "/" : dir, names, top) != 0)
            ThrowSystemError(errno);
        std::vector<Entry> entries;
        // "." and ".." count for the mask, as the Windows search lists them.
        bool matched = MaskMatch(".", FMask.ToCharPtr()) || MaskMatch("..", FMask.ToCharPtr());
        for (const std::string &raw : names) {
            Entry e{raw, Utf8ToQX(raw.c_str()), TQXString()};
            // Folders must pass the mask too: with "*.txt" a subfolder named "docs" is neither
            // entered nor reported.
            if (!MaskMatch(e.name.ToCharPtr(), FMask.ToCharPtr()))
                continue;
            matched = true;
            e.upper = e.name;
            e.upper.ToUpper();
            entries.push_back(std::move(e));
        }
        // With "*.txt" a folder that has no such name ends the walk with an exception, nested
        // folders included. "*" and "*.*" match "." and so accept an empty folder.
        if (!matched)
            ThrowSystemError(ENOENT);

        // Ignores case through the upper-case copy made once per entry. Names equal in that form,
        // such as "A" and "a", fall back to their raw bytes, which keeps the order the same on
        // every run.
        std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
            const int c = std::strcmp(a.upper.ToCharPtr(), b.upper.ToCharPtr());
            return c != 0 ? c < 0 : a.raw < b.raw;
        });
        for (const Entry &e : entries) {
            const std::string full = dir + "/" + e.raw;
            struct stat st {};
            // Links are not followed here, so a link to a folder is handled as a file: the walk
            // does not enter its target, and FileRemover removes just the link.
            if (os::System().Stat(full, st, false) != 0)
                continue;  // gone since the listing
            if (S_ISDIR(st.st_mode)) {
                // Contents are walked before the folder itself is reported, so a handler sees a
                // folder after everything in it. The attribute filter applies to files only.
                if (FRecursive)
                    Find(full, false);
                OnDir(full);
            } else if (AttributesOf(e.raw, st) & FAttributes) {
                OnFile(full);
            }
        }
    }

protected:
    virtual void OnFile(const std::string &path) = 0;
    virtual void OnDir(const std::string &path) = 0;

private:
    TQXString FMask;
    int32_t FAttributes;
    bool FRecursive;
};

bool RemoveFileUtf8(const std::string &path)
{
    struct stat st {};
    // Only a missing path ends here. Other errors fall through to Remove, whose own errno is then
    // reported.
    if (os::System().Stat(path, st, false) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return false;
    if (os::System().Remove(path) != 0) {
        // The file may have vanished since the test above, which counts as already gone and not as
        // a failure.
        if (errno == ENOENT)
            return false;
        ThrowSystemError(errno);
    }
    return true;
}

// Deletes files but leaves the folders standing, since OnDir does nothing. A file already gone is
// ignored; another error throws and ends the walk, so entries later in the order remain.
class FileRemover : public Walker {
public:
    FileRemover() : Walker("*.*", true, faAnyFile) {}

protected:
    void OnFile(const std::string &path) override { RemoveFileUtf8(path); }
    void OnDir(const std::string &) override {}
};

bool CopyFileUtf8(const std::string &source, const std::string &destination, bool overwrite)
{
    os::ISystem &sys = os::System();
    struct stat dst {};
    // An existing folder is refused even with overwrite set.
    if (sys.Stat(destination, dst, false) == 0 && (!overwrite || S_ISDIR(dst.st_mode)))
        return false;
    os::FileHandle in(sys.Open(source, O_RDONLY, 0));
    if (!in)
        return false;
    struct stat src {};
    // Tests the opened handle and not the path, so the check holds for the very file that is read
    // below.
    if (sys.FileStat(in.Get(), src) != 0 || !S_ISREG(src.st_mode))
        return false;
    // The mask drops the file type and keeps the permissions: 0100644 becomes 0644.
    os::AtomicFile out(destination, src.st_mode & 07777);
    std::vector<char> buf(1 << 16);
    bool ok = out.Ok();
    while (ok) {
        const ssize_t n = sys.Read(in.Get(), buf.data(), buf.size());
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file and keeps ok true; a negative count clears it, so Commit is
        // skipped for a copy that is incomplete.
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = out.Write(buf.data(), static_cast<size_t>(n));
    }
    return ok && out.Commit();
}

TQXString WithTrailingSlash(const std::string &utf8Dir)
{
    // Without this test AddBackslash would turn an empty folder into "/", the root.
    if (utf8Dir.empty())
        return TQXString();
    TQXString s = Utf8ToQX(utf8Dir);
    AddBackslash(s);
    return s;
}

struct DiskSpace {
    uint64_t Size = 0, Free = 0;
};

bool StatFs(const TQXString &path, DiskSpace &fs)
{
    return os::System().StatFs(QXToUtf8(path), fs.Size, fs.Free) == 0;
}

}  // namespace

// ---- paths and names ------------------------------------------------------------------

TQXString GetDir(const TQXString &path)
{
    return TQXString(DirOf(path.ToAnsiString()));
}

void GetDir(const char *path, TQXString &output)
{
    // A null path leaves output as it was, whereas the matching GetName overload empties it.
    if (path)
        output = DirOf(path);
}

TQXString GetName(const TQXString &path)
{
    return TQXString(NameOf(path.ToAnsiString()));
}

void GetName(const char *path, TQXString &output)
{
    output = path ? NameOf(path) : std::string();
}

// Expects a bare name, because it takes the last dot of the whole text: "a.b/file" would give
// "b/file". GetNameExtension skips the folder part.
TQXString GetExtension(const TQXString &name)
{
    const std::string s = name.ToAnsiString();
    const auto dot = s.find_last_of('.');
    return dot == std::string::npos ? TQXString() : TQXString(s.substr(dot + 1));
}

TQXString TrimExtension(const TQXString &name)
{
    const std::string s = name.ToAnsiString();
    // Without a dot find_last_of returns npos, and substr then keeps the whole name.
    return TQXString(s.substr(0, s.find_last_of('.')));
}

TQXString ReplaceExtension(const TQXString &name, const char *newExtension)
{
    TQXString result = TrimExtension(name);
    // The old dot is gone by now, so newExtension must bring its own: "a.txt" with ".bak" gives
    // "a.bak", with "bak" it gives "abak".
    result += newExtension;
    return result;
}

TQXString CorrectFileName(const TQXString &name)
{
    TQXString result(name);
    for (uint32_t i = 0; i < result.Length(); ++i) {
        // strchr also finds the terminating NUL of the list, so a NUL inside the name has to be
        // excluded separately.
        if (std::strchr("\\/|*?:<>\"", result[i]) && result[i] != 0)
            result[i] = '-';
    }
    return result;
}

namespace {

// Position just after the folder part (and a drive "X:"), on either separator.
uint32_t NameStart(const TQXString &path)
{
    const std::string s = path.ToAnsiString();
    const auto sep = LastSep(s);
    if (sep != std::string::npos)
        return static_cast<uint32_t>(sep + 1);
    return HasDrive(s) ? 2 : 0;
}

// Position of the dot that starts the name part's extension; Length() when there is none.
uint32_t NameExtensionStart(const TQXString &path)
{
    const uint32_t name = NameStart(path);
    // Stops short of the name's first character, so a leading dot starts no extension:
    // "dir/.profile" has none, while "a.tar.gz" gives the position of its second dot.
    for (uint32_t i = path.Length(); i > name + 1; --i)
        if (path[i - 1] == '.')
            return i - 1;
    return path.Length();
}

}  // namespace

TQXString GetNameExtension(const TQXString &path)
{
    const uint32_t dot = NameExtensionStart(path);
    return dot < path.Length() ? TQXString(path.ToCharPtr() + dot + 1) : TQXString();
}

TQXString TrimNameExtension(const TQXString &path)
{
    TQXString result(path);
    result.Cut(NameExtensionStart(path));
    return result;
}

// Builds a file name from arbitrary text. "..a/b..c." first becomes "..a-b..c.", then loses its
// leading and repeated dots and the final one, leaving "a-b.c".
TQXString SafeBaseName(const TQXString &name, uint32_t maxLength)
{
    const TQXString corrected = CorrectFileName(name);
    std::string out;
    for (uint32_t i = 0; i < corrected.Length(); ++i) {
        const char c = corrected[i];
        // ";" separates the paths of a mail program's attachment list
        if (static_cast<unsigned char>(c) < 0x20 || c == ';')
            out += '-';
        else if (c == '.' && (out.empty() || out.back() == '.'))
            continue;  // no leading dot (hidden, "." or "..") and no runs of dots
        else
            out += c;
    }
    if (out.size() > maxLength)
        out.resize(maxLength);
    // Runs after the length cut, which can expose a new trailing dot: "ab.cd" cut to 3 is "ab.",
    // then "ab". If nothing is left, "-" stands in so that the name is not empty.
    while (!out.empty() && (out.back() == '.' || out.back() == ' '))
        out.pop_back();
    return TQXString(out.empty() ? std::string("-") : out);
}

void AddBackslash(TQXString &path)
{
    if (path.IsEmpty() || !IsSep(path[path.Length() - 1]))
        path += SepOf(path.ToAnsiString());
}

void RemoveBackslash(TQXString &path)
{
    // Removes a single separator, so "/" becomes empty.
    if (!path.IsEmpty() && IsSep(path[path.Length() - 1]))
        path.Cut(path.Length() - 1);
}

// Only a position where both texts end a folder name counts, so "C:\AB" is no base of
// "C:\A\x".
TQXString TrimDir(const TQXString &path, const TQXString &base)
{
    const uint32_t n = std::min(path.Length(), base.Length());
    auto same = [](char a, char b) { return a == b || (IsSep(a) && IsSep(b)); };
    int64_t last = -1;
    // last keeps the deepest separator where both texts end a folder. For "C:\A\x" and base "C:\A"
    // it moves from 2 to 4 and "x" remains. With base "C:\AB" it stays at 2, giving "A\x": the
    // shared folders are removed even when base as a whole is no prefix. Letters are compared with
    // case.
    for (uint32_t i = 0; i < n && same(path[i], base[i]); ++i) {
        const uint32_t next = i + 1;
        if (next < path.Length() && IsSep(path[next]) && (next == base.Length() || IsSep(base[next])))
            last = next;
    }
    const std::string s = path.ToAnsiString();
    if (last >= 0)
        return TQXString(s.substr(static_cast<size_t>(last) + 1));
    return TQXString(!s.empty() && IsSep(s[0]) ? s.substr(1) : s);
}

// ---- program and system folders -------------------------------------------------------

TQXString GetExeName()
{
    return Utf8ToQX(os::ExecutablePath());
}

void GetExeName(TQXString &output)
{
    output = GetExeName();
}

TQXString GetExeDir()
{
    // The program data folder wins if there is one; otherwise the folder of the executable is
    // used. Both forms end in a separator.
    const std::string data = os::ProgramDataDir();
    return data.empty() ? GetDir(GetExeName()) : WithTrailingSlash(data);
}

void GetExeDir(TQXString &output)
{
    output = GetExeDir();
}

TQXString GetTmpDir()
{
    return WithTrailingSlash(os::PrivateTempDir());
}

void GetTmpDir(TQXString &output)
{
    output = GetTmpDir();
}

// Returned without adding the trailing separator that GetExeDir and GetTmpDir have;
// GetDocumentsDir does the same. The argument has no effect.
TQXString GetDataApplicationDir(bool)
{
    return Utf8ToQX(os::UserDataDir());
}

TQXString GetDocumentsDir(bool)
{
    return Utf8ToQX(os::DocumentsDir());
}

TQXString GetCommonApplicationDir()
{
    return TQXString();
}

// ---- drives, files and folders ----------------------------------------------------------

bool DiskExist(char)
{
    // The drive-letter overloads answer "not there" or 0 for every letter; the overloads that take
    // a path query the file system.
    return false;
}

uint64_t GetDiskSize(char)
{
    return 0;
}

uint64_t GetDiskFree(char)
{
    return 0;
}

bool DiskExist(const TQXString &path)
{
    DiskSpace fs;
    return StatFs(path, fs);
}

uint64_t GetDiskSize(const TQXString &path)
{
    DiskSpace fs;
    // 0 also stands for a failed query.
    return StatFs(path, fs) ? fs.Size : 0;
}

uint64_t GetDiskFree(const TQXString &path)
{
    DiskSpace fs;
    return StatFs(path, fs) ? fs.Free : 0;
}

bool FileExist(const char *path)
{
    if (!path || !*path)
        return false;
    const std::string cp = path;
    const std::string name = NameOf(cp);
    // Without a wildcard one lookup is enough. It does not follow links, so folders and links with
    // a missing target count as existing too.
    if (!HasWildcard(name)) {
        struct stat st {};
        return os::System().Stat(Utf8(path), st, false) == 0;
    }
    std::vector<std::string> names;
    if (os::System().ListFolder(Utf8(DirOf(cp).c_str()), names, true) != 0)
        return false;
    // Wildcards work in the name part only. Entries are converted to Windows-1250 first, because
    // the mask is in that encoding.
    return std::any_of(names.begin(), names.end(), [&](const std::string &entry) {
        return MaskMatch(Utf8ToQX(entry.c_str()).ToCharPtr(), name.c_str());
    });
}

bool FileExist(const TQXString &path)
{
    return FileExist(path.ToCharPtr());
}

bool DirExist(const char *path)
{
    if (!path || !*path)
        return false;
    struct stat st {};
    // Links are followed here, unlike in FileExist, so a link to a folder counts as a folder.
    return os::System().Stat(Utf8(path), st, true) == 0 && S_ISDIR(st.st_mode);
}

bool DirExist(const TQXString &path)
{
    return DirExist(path.ToCharPtr());
}

bool QXCopyFile(const TQXString &source, const TQXString &destination, bool overwrite)
{
    return CopyFileUtf8(QXToUtf8(source), QXToUtf8(destination), overwrite);
}

bool RenameFile(const TQXString &source, const TQXString &destination)
{
    const std::string from = QXToUtf8(source);
    const std::string to = QXToUtf8(destination);
    os::ISystem &sys = os::System();
    if (sys.Rename(from, to, true) == 0)
        return true;
    if (errno == EXDEV) {
        // another file system: copy, then remove the original
        struct stat st {};
        // Only a regular file is moved this way, and an existing destination is refused.
        if (sys.Stat(from, st, false) != 0 || !S_ISREG(st.st_mode) || !CopyFileUtf8(from, to, false))
            return false;
        // False at this point means that the original is still there although the copy is already
        // in place.
        return sys.Remove(from) == 0;
    }
    return false;
}

bool RemoveFile(const char *path)
{
    return path ? RemoveFileUtf8(Utf8(path)) : false;
}

bool RemoveFile(const TQXString &path)
{
    return RemoveFileUtf8(QXToUtf8(path));
}

void RemoveFullDir(const char *path)
{
    // The empty path has to be stopped here, because Walker::Find takes an empty string for the
    // root folder.
    if (!path || !*path || !DirExist(path))
        return;
    // One recursive pass reaches every file of the tree.
    std::string dir = Utf8(path);
    // Strips every trailing slash but keeps a lone "/", which the call below turns into the empty
    // string on purpose.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    FileRemover().Find(dir == "/" ? std::string() : dir, true);
}

void RemoveFullDir(const TQXString &path)
{
    RemoveFullDir(path.ToCharPtr());
}

void MakeDir(const char *path)
{
    // The outcome is not reported; a caller that depends on the folder can ask DirExist
    // afterwards.
    if (path)
        os::System().MakeFolder(Utf8(path), 0777);
}

void MakeDir(const TQXString &path)
{
    MakeDir(path.ToCharPtr());
}

TQXString SystemErrorText(int error)
{
    return Utf8ToQX(os::ErrorText(error));
}

// ---- folder walker --------------------------------------------------------------------

namespace {

// Holds its owner by reference, which is enough because DirIterator::Find creates the walker as a
// local and finishes the walk before returning.
class CallbackWalker : public Walker {
public:
    CallbackWalker(DirIterator &owner, void (DirIterator::*file)(const TQXString &),
                   void (DirIterator::*dir)(const TQXString &), const TQXString &mask, bool recursive,
                   int32_t attributes)
        : Walker(mask, recursive, attributes), FOwner(owner), FFile(file), FDir(dir)
    {
    }

protected:
    void OnFile(const std::string &path) override { (FOwner.*FFile)(Utf8ToQX(path)); }
    void OnDir(const std::string &path) override { (FOwner.*FDir)(Utf8ToQX(path)); }

private:
    DirIterator &FOwner;
    void (DirIterator::*FFile)(const TQXString &);
    void (DirIterator::*FDir)(const TQXString &);
};

}  // namespace

DirIterator::DirIterator(const TQXString &dir, const TQXString &mask, bool recursive, TDirCallback fileCallback,
                         TDirCallback dirCallback, int32_t attributes)
    : FDir(dir), FMask(mask), FAttributes(attributes), FRecursive(recursive), FFileCallback(fileCallback),
      FDirCallback(dirCallback)
{
}

DirIterator::DirIterator(const TQXString &dir, const TQXString &mask, bool recursive, TDirEvent fileEvent,
                         TDirEvent dirEvent, int32_t attributes)
    : FDir(dir), FMask(mask), FAttributes(attributes), FRecursive(recursive), FFileEvent(std::move(fileEvent)),
      FDirEvent(std::move(dirEvent))
{
}

void DirIterator::Run()
{
    Find(FDir);
}

void DirIterator::Find(const TQXString &dir)
{
    TQXString top(dir);
    // Walker adds its own slash before each name, so one at the end is dropped first.
    RemoveBackslash(top);
    CallbackWalker walker(*this, &DirIterator::ReportFile, &DirIterator::ReportDir, FMask, FRecursive, FAttributes);
    walker.Find(QXToUtf8(top), true);
}

void DirIterator::ReportFile(const TQXString &path)
{
    // The constructors take either plain callbacks or events, and a handler may be empty, so both
    // kinds are tested before the call.
    if (FFileCallback)
        FFileCallback(path);
    if (FFileEvent)
        FFileEvent(path);
}

void DirIterator::ReportDir(const TQXString &path)
{
    if (FDirCallback)
        FDirCallback(path);
    if (FDirEvent)
        FDirEvent(path);
}
