#include "QXDocument.h"

#include "AtomicFile.h"
#include "FileLock.h"
#include "QXAppStatus.h"
#include "QXException.h"
#include "QXFiles.h"
#include "QXMessageSink.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TQXClassDesc *TQXDocument::class_desc = nullptr;
TQXBusyNoticeFactory TQXDocument::BusyNotice = nullptr;

namespace {

std::atomic<uint32_t> NextSerial{1};

std::string SystemPath(const TQXString &path)
{
    return QXToUtf8(path);
}

bool FileExists(const std::string &path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Position just after the folder part of a path written with "/" or "\".
uint32_t NameStart(const TQXString &path)
{
    for (uint32_t i = path.Length(); i > 0; --i)
        if (path[i - 1] == '/' || path[i - 1] == '\\')
            return i;
    return 0;
}

// Position of the dot that starts the extension of the name part; Length() when none.
// A leading dot makes a hidden name, not an extension.
uint32_t ExtensionStart(const TQXString &path)
{
    const uint32_t name = NameStart(path);
    for (uint32_t i = path.Length(); i > name + 1; --i)
        if (path[i - 1] == '.')
            return i - 1;
    return path.Length();
}

std::string FolderOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A name in the target's folder that no one else uses: hidden, so that a copy left by a
// killed process is not mistaken for a document.
std::string TempNameFor(const std::string &path, const char *kind)
{
    static std::atomic<unsigned> counter{0};
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + kind + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

std::unique_ptr<TFileStream> CreateExclusive(const std::string &path)
{
    // O_EXCL and O_NOFOLLOW: a planted file or link of that name is never written through.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        throw EFCreateError(SystemErrorText(errno));
    close(fd);
    return std::make_unique<TFileStream>(path, fmOpenReadWrite);
}

[[noreturn]] void Fail(const std::string &path, const TQXString &cause)
{
    throw EQXException(TQXString("Soubor "_cz) + Utf8ToQX(path) + " nelze uložit: "_cz + cause);
}

[[noreturn]] void FailErrno(const std::string &path, int error)
{
    Fail(path, SystemErrorText(error));
}

// Removes a temporary file unless it was renamed into place.
class TTempFile {
public:
    explicit TTempFile(std::string path) : FPath(std::move(path)) {}
    ~TTempFile()
    {
        if (!FPath.empty())
            unlink(FPath.c_str());
    }
    TTempFile(const TTempFile &) = delete;
    TTempFile &operator=(const TTempFile &) = delete;
    const std::string &Path() const { return FPath; }
    void Keep() { FPath.clear(); }

private:
    std::string FPath;
};

// Keeps the present file as the backup. A hard link first: the document's name never goes
// missing, even for a moment; where the file system has no links, a rename.
bool KeepBackup(const std::string &path, const std::string &backup)
{
    const std::string link = TempNameFor(backup, ".link~");
    if (::link(path.c_str(), link.c_str()) == 0) {
        if (rename(link.c_str(), backup.c_str()) != 0) {
            const int error = errno;
            unlink(link.c_str());
            FailErrno(backup, error);
        }
        return false;
    }
    if (rename(path.c_str(), backup.c_str()) != 0)
        FailErrno(path, errno);
    return true;
}

// The save sequence: new file beside the target, written and flushed, the present file kept
// as the backup, the new file renamed into place. The original is never truncated; every
// failure before the last rename leaves it as it was.
void ReplaceFile(TQXAutoSaveJob &job)
{
    const std::string &path = job.Path;
    if (job.CheckLock && os::IsFileLocked(path))
        Fail(path, "Proces nemůže získat přístup k souboru, neboť jej právě využívá jiný proces."_cz);
    struct stat present {};
    const bool exists = stat(path.c_str(), &present) == 0;
    if (exists && !S_ISREG(present.st_mode))
        FailErrno(path, EISDIR);

    TTempFile temp(TempNameFor(path, ".new~"));
    std::unique_ptr<TFileStream> out;
    try {
        out = TQXDocument::CreateSaveFile(temp.Path());
    } catch (const Exception &e) {
        temp.Keep();  // not ours: creation failed, perhaps because the name was taken
        Fail(path, e.Message());
    }
    try {
        if (job.OwnFile && os::TryLockFile(out->Handle()) != os::TFileLockResult::Locked)
            FailErrno(path, EAGAIN);
        const mode_t mode = !job.OwnFile ? 0600 : exists ? (present.st_mode & 07777) : 0;
        if (mode != 0 && fchmod(out->Handle(), mode) != 0)
            FailErrno(path, errno);
        out->SetPosition(0);
        out->WriteBuffer(job.Image->Memory(), job.Image->Size());
        out->Flush();
    } catch (const EQXException &) {
        throw;
    } catch (const Exception &e) {
        Fail(path, e.Message());
    }

    bool moved = false;
    if (!job.BackupPath.empty() && job.BackupPath != path && exists)
        moved = KeepBackup(path, job.BackupPath);
    if (rename(temp.Path().c_str(), path.c_str()) != 0) {
        const int error = errno;
        if (moved)
            rename(job.BackupPath.c_str(), path.c_str());
        FailErrno(path, error);
    }
    temp.Keep();
    // The new content is in place; a folder that cannot be flushed only makes it less durable.
    os::SyncDirectory(FolderOf(path));
    if (job.OwnFile)
        job.Held = std::move(out);
}

// Shows "Xyz - cause" in the exception-chain box; must be called inside a catch handler.
void ShowChained(const TQXString &text)
{
    ShowExceptionChain(ENextException(text));
}

}  // namespace

uint32_t QXNameHash(const TQXString &text)
{
    uint32_t hash = 2166136261u;  // FNV-1a
    for (uint32_t i = 0; i < text.Length(); ++i) {
        hash ^= static_cast<unsigned char>(text[i]);
        hash *= 16777619u;
    }
    return hash;
}

TQXCreateFileProc TQXDocument::CreateSaveFile = CreateExclusive;

void RegisterQXDocument()
{
    RegisterQXDefs();
    if (!TQXDocument::class_desc)
        TQXDocument::class_desc = TQXClass::RegistryClass("TQXDocument", "TQXBasic", nullptr, nullptr);
}

TQXDocument::TQXDocument() : FSerial(NextSerial.fetch_add(1)) {}

TQXDocument::~TQXDocument() = default;

TQXString TQXDocument::GetFilter() const
{
    return TQXString("Všechny soubory (*.*)|*.*"_cz);
}

TQXString TQXDocument::GetTitle() const
{
    return TQXString("soubor");
}

TQXString TQXDocument::BackupName(const TQXString &path)
{
    TQXString backup(path);
    backup.Cut(ExtensionStart(path));
    backup += ".bak";
    return backup;
}

TQXString TQXDocument::ExtensionOf(const TQXString &path)
{
    const uint32_t dot = ExtensionStart(path);
    return dot < path.Length() ? TQXString(path.ToCharPtr() + dot + 1) : TQXString();
}

TQXString TQXDocument::RecoveryFileName(uint32_t salt) const
{
    TQXString name;
    uint32_t id = FSerial;
    if (IsFileName()) {
        const uint32_t start = NameStart(FileName);
        const uint32_t dot = ExtensionStart(FileName);
        name.Insert(0, FileName.ToCharPtr() + start, dot - start);
        id = QXNameHash(FileName);
    } else {
        name = "Nepojmenovaný"_cz;
    }
    TQXString digits;
    digits.PrintF("[%08X]", id + salt);
    name += digits;
    name += IsFileName() ? TQXString(FileName.ToCharPtr() + ExtensionStart(FileName)) : TQXString(".pos");
    return name;
}

void TQXDocument::OpenStream()
{
    if (!IsFileName() || !FileExists(SystemPath(FileName)))
        return;
    FileStream.reset();
    try {
        auto stream = std::make_unique<TFileStream>(SystemPath(FileName), fmOpenReadWrite);
        if (os::TryLockFile(stream->Handle()) == os::TFileLockResult::Locked) {
            FileStream = std::move(stream);
            return;
        }
    } catch (const EStreamError &) {
    }
    ReadOnly = true;
}

void TQXDocument::CloseStream()
{
    FileStream.reset();
}

std::unique_ptr<TMemoryStream> TQXDocument::Serialise(bool recoveryForm) const
{
    auto image = std::make_unique<TMemoryStream>();
    if (recoveryForm) {
        TQXString(GetName()).Write(*image);
        FileName.Write(*image);
    }
    Write(*image);
    image->SetPosition(0);
    return image;
}

void TQXDocument::WriteToFile(const TQXString &name)
{
    const TQXString target = name.IsEmpty() ? FileName : name;
    if (target.IsEmpty())
        return;
    // An autosave still writing this file would otherwise land after this save.
    if (QXCLBasedApplication)
        QXCLBasedApplication->WaitForAutoSave();

    TQXAutoSaveJob job;
    job.Document = this;
    job.OwnFile = true;
    job.Path = SystemPath(target);
    if (MakeBackup)
        job.BackupPath = SystemPath(BackupName(target));
    // The lock on our own file is ours; any other file may be held by someone else.
    job.CheckLock = !(FileStream && target == FileName);
    job.Image = Serialise(false);
    ReplaceFile(job);

    FileName = target;
    FileStream = std::move(job.Held);
    ReadOnly = false;
    Saved = true;
}

bool TQXDocument::ReadFromFile(const TQXString &name)
{
    if (!name.IsEmpty())
        FileName = name;
    TQXAppStatus *app = QXCLBasedApplication;
    if (app && IsFileName()) {
        for (int i = 0; i < app->GetDocumentCount(); ++i) {
            TQXDocument *other = app->Document(i);
            if (other == this || other->FileName != FileName)
                continue;
            QXMessageBox(TQXString("Soubor "_cz) + FileName +
                             " je již otevřen. Soubor bude nyní pouze zobrazen a nebude znovu načítán z disku."_cz,
                         "Upozornění"_cz, MB_OK);
            if (other->Window) {
                app->ChangeActiveWnd(other->Window);
                app->AddMRUItem(FileName);
                other->Window->ShowWindow();
            }
            return false;
        }
    }

    std::unique_ptr<TQXBusyNotice> notice;
    if (BusyNotice)
        notice = BusyNotice("Probíhá načítání souboru ..."_cz);
    bool registered = false;
    try {
        const std::string path = SystemPath(FileName);
        if (IsFileName() && FileExists(path)) {
            OpenStream();
            if (!FileStream) {
                QXMessageBox("Soubor nelze otevřít pro zápis, bude otevřen pro čtení"_cz, "Upozornění"_cz,
                             MB_OK | MB_ICONWARNING | MB_TASKMODAL);
                ReadOnly = true;
                FileStream = std::make_unique<TFileStream>(path, fmOpenRead);
            }
            Read(*FileStream);
            if (ReadOnly)
                FileStream.reset();  // a read-only document leaves its file to others
        }
        Window = CreateWindow();
        if (!Window)
            throw EQXException("okno dokumentu nelze vytvořit"_cz);
        if (app) {
            app->AddMRUItem(FileName);
            app->InsertDocWnd(Window, this);
            registered = true;
            app->ChangeActiveWnd(Window);
        }
        Window->SetCaption(GetWindowCaption());
        Window->ShowWindow();
        return true;
    } catch (const std::exception &) {
        FileStream.reset();
        notice.reset();
        ShowChained("soubor nelze načíst"_cz);
        return registered;
    }
}

void TQXDocument::WriteToAutoSaveStream(const TQXString &)
{
    AutoSaveName.Clear();
    AutoSaveStream = Serialise(false);
}

void TQXDocument::WriteToAutoSaveStreamWH(const TQXString &path)
{
    AutoSaveName = path;
    AutoSaveStream = Serialise(true);
}

TQXAutoSaveJob TQXDocument::TakeAutoSaveJob()
{
    TQXAutoSaveJob job;
    job.Document = this;
    if (!AutoSaveStream)
        return job;
    std::unique_ptr<TMemoryStream> image = std::move(AutoSaveStream);
    if (AutoSaveName.IsEmpty()) {
        if (!IsFileName())
            return job;  // no file of its own to write to
        job.OwnFile = true;
        job.Path = SystemPath(FileName);
        if (MakeBackup)
            job.BackupPath = SystemPath(BackupName(FileName));
        job.CheckLock = !FileStream;
        job.WasSaved = Saved;
        // The image is the content as of now; an edit before the write ends clears it again.
        Saved = true;
    } else {
        // A recovery copy does not save the document: closing it must still ask.
        job.Path = SystemPath(AutoSaveName);
    }
    job.Image = std::move(image);
    return job;
}

void TQXDocument::RunAutoSaveJob(TQXAutoSaveJob &job) noexcept
{
    if (!job.Image)
        return;
    try {
        ReplaceFile(job);
        job.Done = true;
    } catch (const Exception &e) {
        job.Error = e.Message();
    } catch (const std::exception &e) {
        job.Error = e.what();
    }
}

void TQXDocument::FinishAutoSave(TQXAutoSaveJob &job, bool report)
{
    if (!job.Image)
        return;
    job.Image.reset();
    if (job.Done) {
        if (job.OwnFile) {
            FileStream = std::move(job.Held);
            ReadOnly = false;
        }
        return;
    }
    if (job.OwnFile)
        Saved = Saved && job.WasSaved;
    if (report)
        ReportAutoSaveFailure(job);
}

void TQXDocument::ReportAutoSaveFailure(const TQXAutoSaveJob &job) const
{
    try {
        throw EQXException(job.Error);
    } catch (const EQXException &) {
        ShowChained("soubor nelze automaticky uložit"_cz);
    }
}

void TQXDocument::FlushAutoSaveStream()
{
    TQXAutoSaveJob job = TakeAutoSaveJob();
    RunAutoSaveJob(job);
    FinishAutoSave(job);
}

void TQXDocument::WriteToFileWH(const TQXString &path) const
{
    TQXAutoSaveJob job;
    job.Document = this;
    job.Path = SystemPath(path);
    job.Image = Serialise(true);
    ReplaceFile(job);
}

TQXDocument *TQXDocument::ReadFromFileWH(const TQXString &path)
{
    const std::string file = SystemPath(path);
    TFileStream stream(file, fmOpenRead);
    struct stat st {};
    if (fstat(stream.Handle(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid())
        return nullptr;

    std::unique_ptr<TQXDocument> document;
    try {
        TQXString className;
        className.Read(stream);
        // Only a document class with a create callback: the file must not pick any class.
        const TQXClass cls(className.ToCharPtr());
        if (cls.IsNull() || !cls.Desc()->Create || !TQXClass(class_desc).IsChild(cls))
            return nullptr;
        TQXBasic *object = cls.CreateInstance();
        document.reset(dynamic_cast<TQXDocument *>(object));
        if (!document) {
            delete object;
            return nullptr;
        }
        TQXString stored;
        stored.Read(stream);
        document->FileName = stored;
        document->Read(stream);
        document->Window = document->CreateWindow();
    } catch (const std::exception &) {
        return nullptr;
    }
    if (!document->Window)
        return nullptr;

    TQXDocument *result = document.release();
    if (TQXAppStatus *app = QXCLBasedApplication) {
        if (result->IsFileName())
            app->AddMRUItem(result->FileName);
        app->InsertDocWnd(result->Window, result);
        app->ChangeActiveWnd(result->Window);
    }
    result->Window->SetCaption(result->GetWindowCaption());
    result->Window->ShowWindow();
    return result;
}
