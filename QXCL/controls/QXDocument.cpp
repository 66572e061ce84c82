#include "QXDocument.h"

#include "AtomicFile.h"
#include "BufferedStream.h"
#include "FileLock.h"
#include "QXAppStatus.h"
#include "QXException.h"
#include "QXFiles.h"
#include "QXHooks.h"
#include "QXMessageSink.h"
#include "System.h"

#include <atomic>
#include <unordered_map>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

TQXClassDesc *TQXDocument::class_desc = nullptr;
TQXBusyNoticeFactory TQXDocument::BusyNotice = nullptr;

namespace {

std::atomic<uint32_t> NextSerial{1};

// Size of each open document's last image (by serial), reserved for its next one: a large
// document is then serialised without its image being copied again and again as the buffer
// doubles. User-interface thread only, like serialising.
std::unordered_map<uint32_t, int64_t> &LastImageSizes()
{
    static auto *sizes = new std::unordered_map<uint32_t, int64_t>;  // outlives every document
    return *sizes;
}

std::string SystemPath(const TQXString &path)
{
    return QXToUtf8(path);
}

// Whether new files can be made in the folder of path: a save writes a new file beside the
// document and renames it into place, so a writable file in a closed folder cannot be saved.
bool FolderTakesNewFiles(const std::string &path)
{
    return os::System().Access(os::FolderOfPath(path), W_OK | X_OK) == 0;
}

[[noreturn]] void Fail(const std::string &path, const TQXString &cause)
{
    throw EQXException(TQXString("Soubor "_cz) + Utf8ToQX(path) + " nelze uložit: "_cz + cause);
}

[[noreturn]] void FailErrno(const std::string &path, int error)
{
    Fail(path, SystemErrorText(error));
}

// The save sequence (os::AtomicFile): a new file beside the target, created exclusively and
// written through the descriptor of that create, flushed; the present file kept as the backup
// by hard link; the new file renamed into place and checked to be the one written. The
// original is never truncated; every failure before the rename leaves it as it was.
void ReplaceFile(TQXAutoSaveJob &job)
{
    const std::string &path = job.Path;
    if (job.CheckLock && os::IsFileLocked(path))
        Fail(path, "Proces nemůže získat přístup k souboru, neboť jej právě využívá jiný proces."_cz);
    // A file its owner made read-only is not replaced behind the owner's back.
    struct stat present {};
    if (os::System().Stat(path, present, true) == 0 && S_ISREG(present.st_mode) &&
        os::System().Access(path, W_OK) != 0)
        FailErrno(path, errno);

    os::AtomicFile::Options options;
    options.Mode = job.OwnFile ? 0 : 0600;  // a recovery copy is nobody else's business
    if (job.BackupPath != path)
        options.BackupPath = job.BackupPath;
    options.KeepHandle = job.OwnFile;
    os::AtomicFile file(path, options);
    if (file.Ok())
        file.Write(job.Image->Memory(), static_cast<size_t>(job.Image->Size()));
    if (file.Ok())
        file.Commit();
    if (!file.InPlace()) {
        if (file.Swapped())
            Fail(path, "soubor byl během ukládání zaměněn jiným souborem"_cz);
        FailErrno(path, file.ErrorNumber());
    }
    // The new content is in place; a folder that cannot be flushed only makes it less durable.
    if (job.OwnFile)
        job.Held = std::make_unique<TFileStream>(file.TakeHandle(), path);
}

// A file whose content its reader refused: "Soubor <name> je poškozený nebo neúplný (<reason>)."
TQXString DamagedFileText(const TQXString &file, const std::exception &e)
{
    TQXString reason = ExceptionChainText(e);
    if (!reason.IsEmpty())
        reason.ToLower(0);
    while (!reason.IsEmpty() && reason[reason.Length() - 1] == '.')
        reason.Cut(reason.Length() - 1);
    TQXString text = TQXString("Soubor "_cz) + file + " je poškozený nebo neúplný"_cz;
    if (!reason.IsEmpty())
        text += TQXString(" (") + reason + ")";
    return text + ".";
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

void RegisterQXDocument()
{
    RegisterQXDefs();
    if (!TQXDocument::class_desc)
        TQXDocument::class_desc = TQXClass::RegistryClass("TQXDocument", "TQXBasic", nullptr, nullptr);
    RegisterQXHook({[] {
                        return std::function<void()>([f = TQXDocument::BusyNotice] { TQXDocument::BusyNotice = f; });
                    },
                    [] { TQXDocument::BusyNotice = nullptr; }});
}

TQXDocument::TQXDocument() : FSerial(NextSerial.fetch_add(1)) {}

TQXDocument::~TQXDocument()
{
    LastImageSizes().erase(FSerial);
}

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
    TQXString backup = TrimNameExtension(path);
    backup += ".bak";
    return backup;
}

TQXString TQXDocument::ExtensionOf(const TQXString &path)
{
    return GetNameExtension(path);
}

TQXString TQXDocument::RecoveryFileName(uint32_t salt) const
{
    TQXString name;
    uint32_t id = FSerial;
    TQXString extension(".pos");
    if (IsFileName()) {
        name = SafeBaseName(::GetName(TrimNameExtension(FileName)));
        id = QXNameHash(FileName);
        const TQXString own = GetNameExtension(FileName);
        extension = own.IsEmpty() ? TQXString() : TQXString(".") + SafeBaseName(own, 16);
    } else {
        name = "Nepojmenovaný"_cz;
    }
    TQXString digits;
    digits.PrintF("[%08X]", id + salt);
    name += digits;
    name += extension;
    return name;
}

void TQXDocument::OpenStream()
{
    if (!IsFileName() || !os::IsRegularFile(SystemPath(FileName)))
        return;
    FileStream.reset();
    try {
        const std::string path = SystemPath(FileName);
        auto stream = std::make_unique<TFileStream>(path, fmOpenReadWrite);
        if (FolderTakesNewFiles(path) && os::TryLockFile(stream->Handle()) == os::TFileLockResult::Locked) {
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
    int64_t &last = LastImageSizes()[FSerial];
    if (last > 0)
        image->Reserve(last + last / 8 + 4096);
    if (recoveryForm) {
        TQXString(GetName()).Write(*image);
        FileName.Write(*image);
    }
    Write(*image);
    last = image->Size();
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
    // A read-only document is not saved over its file; it may be saved under another name.
    if (ReadOnly && target == FileName)
        Fail(job.Path, "dokument je otevřen pouze pro čtení, uložte jej pod jiným jménem"_cz);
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
        if (IsFileName() && os::IsRegularFile(path)) {
            OpenStream();
            if (!FileStream) {
                QXMessageBox("Soubor nelze otevřít pro zápis, bude otevřen pro čtení"_cz, "Upozornění"_cz,
                             MB_OK | MB_ICONWARNING | MB_TASKMODAL);
                ReadOnly = true;
                FileStream = std::make_unique<TFileStream>(path, fmOpenRead);
            }
            TQXString damaged;
            try {
                TBufferedReadStream buffered(*FileStream);
                Read(buffered);
                LastImageSizes()[FSerial] = buffered.Size();
            } catch (const std::exception &e) {
                damaged = DamagedFileText(FileName, e);
            }
            if (!damaged.IsEmpty()) {
                // one message, after the loading window: which file, and what its reader found
                FileStream.reset();
                notice.reset();
                QXMessageBox(damaged, "Chyba"_cz, MB_OK | MB_ICONERROR | MB_TASKMODAL);
                return false;
            }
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
        if (!IsFileName() || ReadOnly)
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
    TFileStream file(SystemPath(path), fmOpenRead);
    struct stat st {};
    if (os::System().FileStat(file.Handle(), st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid())
        return nullptr;

    std::unique_ptr<TQXDocument> document;
    try {
        TBufferedReadStream stream(file);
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
