// File and folder helpers: pieces of path names, the program's folders, existence tests,
// copy, rename, delete, folder creation and emptying, and the folder walker DirIterator.
//
// This is the program's one path grammar: every split of a path into folder, name and
// extension, and every reduction of a name taken from a document to a file name, is done
// here (platform/os splits only the UTF-8 system paths it is handed, on "/").
//
// Paths are Windows-1250 texts (TQXString or C texts), converted to UTF-8 only at the system
// call; every system call goes through os::System(). The program's own paths use "/"; the path-string helpers accept "\" as well, so a
// path written the Windows way is taken apart the same way. A separator these helpers add
// is the one the path already uses ("/" when it has none and no drive letter).
#pragma once

#include "QXString.h"

#include <cstdint>
#include <functional>

// ---- paths and names ------------------------------------------------------------------

// The folder part with its trailing separator. Without a separator: "X:.\" for a path
// "X:name", "./" otherwise. A null path leaves the output untouched.
TQXString GetDir(const TQXString &path);
void GetDir(const char *path, TQXString &output);
// The part after the last separator (or after a drive "X:"); a null path gives "".
TQXString GetName(const TQXString &path);
void GetName(const char *path, TQXString &output);
// After / before the last "." of the whole text.
TQXString GetExtension(const TQXString &name);
TQXString TrimExtension(const TQXString &name);
// newExtension includes its dot, e.g. ".rtf".
TQXString ReplaceExtension(const TQXString &name, const char *newExtension);
// Each of \ / | * ? : < > " becomes "-".
TQXString CorrectFileName(const TQXString &name);

// The extension of the name part only, without its dot: "pos" for "C:\a.b\report.pos", ""
// for "C:\a.b\report" and for a hidden name such as "/x/.valmero" (a leading dot is no
// extension). TrimNameExtension gives the path without it.
TQXString GetNameExtension(const TQXString &path);
TQXString TrimNameExtension(const TQXString &path);

// The longest name SafeBaseName gives, in characters. A Windows-1250 character takes up to
// three bytes in UTF-8, and the recovery copy adds "[XXXXXXXX]" and an extension; 75
// characters keep all of it under the file system's 255-byte name limit.
constexpr uint32_t MaxBaseNameLength = 75;
// Reduces a name that comes from a document (an estimate number, an attachment's name) to a
// plain base name that cannot reach another folder: CorrectFileName, control characters and
// ";" to "-", runs of dots to one, leading dots and trailing dots and blanks dropped, at most
// maxLength characters; "-" when nothing is left.
TQXString SafeBaseName(const TQXString &name, uint32_t maxLength = MaxBaseNameLength);
// Appends a separator unless the text already ends with one (an empty text gets one).
void AddBackslash(TQXString &path);
// Removes one trailing separator.
void RemoveBackslash(TQXString &path);
// The path relative to the deepest folder it shares with base.
TQXString TrimDir(const TQXString &path, const TQXString &base);

// ---- program and system folders -------------------------------------------------------

// Full path of the running program.
TQXString GetExeName();
void GetExeName(TQXString &output);
// The folder of the program's shipped files, with a trailing "/". On Linux these live apart
// from the executable (share/valmero), and every caller wants them, not the binary's folder.
TQXString GetExeDir();
void GetExeDir(TQXString &output);
// The program's private temporary folder (0700), with a trailing "/".
TQXString GetTmpDir();
void GetTmpDir(TQXString &output);
// The user's application-data folder ($XDG_DATA_HOME/Valmero), without a trailing "/".
// Linux has no folder that all users may write, so perUser false gives the same folder.
TQXString GetDataApplicationDir(bool perUser);
// The user's documents folder, without a trailing "/"; perUser false gives the same folder.
TQXString GetDocumentsDir(bool perUser);
// There is no folder of files shared by all programs: always "".
TQXString GetCommonApplicationDir();

// ---- drives, files and folders ----------------------------------------------------------

// Linux has no drive letters: the letter forms report no drive. The path forms report the
// file system holding that path.
bool DiskExist(char drive);
uint64_t GetDiskSize(char drive);
uint64_t GetDiskFree(char drive);
bool DiskExist(const TQXString &path);
uint64_t GetDiskSize(const TQXString &path);
uint64_t GetDiskFree(const TQXString &path);

// True when at least one file or folder matches (the name part may hold * and ?).
bool FileExist(const char *path);
bool FileExist(const TQXString &path);
bool DirExist(const char *path);
bool DirExist(const TQXString &path);
// Copies through a temporary file that replaces the destination only when complete; an
// existing destination is replaced only when overwrite is true.
bool QXCopyFile(const TQXString &source, const TQXString &destination, bool overwrite);
// Moves or renames; false when the destination exists or the move fails.
bool RenameFile(const TQXString &source, const TQXString &destination);
// False when there is no such file; true when deleted; EQXException with the system's text
// when the deletion fails. A symbolic link is removed, never what it points to.
bool RemoveFile(const char *path);
bool RemoveFile(const TQXString &path);
// Deletes every file of a folder tree; the folders stay. Symbolic links are deleted as
// files and never followed.
void RemoveFullDir(const char *path);
void RemoveFullDir(const TQXString &path);
// Creates one folder whose parent exists; a null name does nothing; the result is not reported.
void MakeDir(const char *path);
void MakeDir(const TQXString &path);

// The system's text for an error number, in Windows-1250.
TQXString SystemErrorText(int error);

// ---- folder walker --------------------------------------------------------------------

// File attribute bits as the walker's filter uses them. On Linux: a regular file or a
// symbolic link is "archive", one without the owner's write permission "read-only", one
// whose name starts with "." "hidden"; nothing is "system". Other kinds of files (pipes,
// sockets, devices) carry no attribute but hidden and read-only.
enum : int32_t {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faArchive = 0x20,
    faAnyFile = 0x3F,
};

using TDirCallback = void (*)(const TQXString &path);
// The bound form: an object together with its method.
using TDirEvent = std::function<void(const TQXString &path)>;

// Walks a folder and reports the entries whose names match the mask (* and ?, case
// ignored): a file when one of its attributes is in the filter, a folder after its own
// contents (recursive). Sub-folders are entered and reported only when their names match
// the mask. Entries come in name order (case ignored), as the Windows file system lists
// them. A symbolic link is never entered.
class DirIterator {
public:
    DirIterator(const TQXString &dir, const TQXString &mask, bool recursive, TDirCallback fileCallback,
                TDirCallback dirCallback, int32_t attributes);
    DirIterator(const TQXString &dir, const TQXString &mask, bool recursive, TDirEvent fileEvent,
                TDirEvent dirEvent, int32_t attributes);

    // EQXException with the system's text when a folder cannot be listed or the mask
    // matches nothing in it ("." and ".." count, so "*.*" over an empty folder is fine).
    void Run();

private:
    void Find(const TQXString &dir);
    void ReportFile(const TQXString &path);
    void ReportDir(const TQXString &path);

    TQXString FDir;
    TQXString FMask;
    int32_t FAttributes;
    bool FRecursive;
    TDirCallback FFileCallback = nullptr;
    TDirCallback FDirCallback = nullptr;
    TDirEvent FFileEvent;
    TDirEvent FDirEvent;
};
