#include "QXAppStatus.h"

#include "AtomicFile.h"
#include "FileLock.h"
#include "KnownFolders.h"
#include "QXException.h"
#include "QXMessageSink.h"

#include <algorithm>
#include <utility>
#include <cctype>
#include <cerrno>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

TQXAppStatus *QXCLBasedApplication = nullptr;

namespace {

// The file of a process folder that its process holds locked while it runs.
const char *const OwnerFile = ".owner";

// Entries of a folder of one kind (S_IFREG, S_IFDIR) owned by this user, sorted; symbolic
// links, devices and other users' entries are never offered.
std::vector<std::string> OwnEntries(const std::string &dir, mode_t kind)
{
    os::ISystem &sys = os::System();
    std::vector<std::string> all, names;
    if (sys.ListFolder(dir, all, false) != 0)
        return names;
    for (const std::string &name : all) {
        struct stat st {};
        if (sys.Stat(dir + "/" + name, st, false) == 0 && (st.st_mode & S_IFMT) == kind && st.st_uid == geteuid())
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Names the autosave writes: "name[1A2B3C4D].ext", and the writer's temporary files.
bool IsRecoveryName(const std::string &name)
{
    if (name[0] == '.')
        return os::IsTemporaryName(name);
    const auto open = name.rfind('[');
    if (open == std::string::npos || name.size() < open + 10 || name[open + 9] != ']')
        return false;
    for (std::size_t i = open + 1; i < open + 9; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])))
            return false;
    return name.size() == open + 10 || name[open + 10] == '.';
}

// Removes what the last run did not write: copies of documents closed since, copies of named
// documents now saved to their own files, and temporary files of a killed run. Only names the
// autosave makes, and only in this process's own folder.
void PruneRecoveryDir(const std::string &dir, const std::set<std::string> &keep)
{
    for (const std::string &name : OwnEntries(dir, S_IFREG))
        if (!keep.count(name) && IsRecoveryName(name))
            os::System().Remove(dir + "/" + name);
}

// Removes a process folder whose copies are all gone: its temporary files, the owner file
// and the folder itself. A folder with anything else in it stays.
void RemoveProcessFolder(const std::string &dir)
{
    os::ISystem &sys = os::System();
    for (const std::string &name : OwnEntries(dir, S_IFREG))
        if (os::IsTemporaryName(name) || name == OwnerFile)
            sys.Remove(dir + "/" + name);
    sys.RemoveFolder(dir);
}

// A folder of our own: created 0700 when missing; refused when it is a link or not ours.
bool PrivateFolder(const std::string &path)
{
    os::ISystem &sys = os::System();
    if (sys.MakeFolder(path, 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (sys.Stat(path, st, false) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    return (st.st_mode & 07777) == 0700 || sys.Chmod(path, 0700) == 0;
}

std::string WithSlash(const TQXString &dir)
{
    std::string path = QXToUtf8(dir);
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

}  // namespace

TQXAppStatus::TQXAppStatus()
{
    QXCLBasedApplication = this;
}

TQXAppStatus::~TQXAppStatus()
{
    WaitForAutoSave();
    if (QXCLBasedApplication == this)
        QXCLBasedApplication = nullptr;
}

TQXString TQXAppStatus::GetDocFilter() const
{
    return TQXString(
        "Posudky a odhady programu Valmero (*.pos)|*.pos|Textové dokumenty (*.rtf)|*.rtf|Fotografie, obrázky "
        "|*.eps;*.pbm;*.pgm;*.ppm;*.png;*.jpeg;*.jpg;*.afi;*.vst;*.tga;*.dcx;*.pcc;*.pcx;*.tiff;*.tif;*.gif;*.jpg;"
        "*.jpeg;*.bmp;*.ico;*.emf;*.wmf|Záložní soubory programu Valmero (*.bak)|*.bak"_cz);
}

uint32_t TQXAppStatus::DocumentTypeOf(const TQXString &path)
{
    TQXString extension = TQXDocument::ExtensionOf(path);
    extension.ToUpper();
    if (extension == "POS" || extension == "BAK")
        return DOC_TYPE_REVIEW;
    if (extension == "RTF")
        return DOC_TYPE_TEXT;
    return DOC_TYPE_FOTO;
}

TQXDocument *TQXAppStatus::OpenDocument(const TQXString &path, uint32_t type)
{
    if (type == DOC_TYPE_BY_EXTENSION)
        type = DocumentTypeOf(path);
    const char *className = type == DOC_TYPE_REVIEW ? "TQXReview"
                            : type == DOC_TYPE_TEXT ? "TQXTextDocument"
                            : type == DOC_TYPE_FOTO ? "TQXFotoDocument"
                                                    : nullptr;
    if (!className)
        return nullptr;
    const TQXClass cls(className);
    if (cls.IsNull() || !cls.Desc()->Create)
        return nullptr;
    TQXBasic *object = cls.CreateInstance();
    auto *document = dynamic_cast<TQXDocument *>(object);
    if (!document) {
        delete object;
        return nullptr;
    }
    if (!document->ReadFromFile(path)) {
        delete document;  // not registered: nobody else holds it
        return nullptr;
    }
    return document;
}

void TQXAppStatus::AddMRUItem(const TQXString &path)
{
    FMRU.erase(std::remove(FMRU.begin(), FMRU.end(), path), FMRU.end());
    FMRU.insert(FMRU.begin(), path);
    if (MRUChanged)
        MRUChanged();
}

TQXString TQXAppStatus::GetMRUItem(uint32_t n, bool withOpen) const
{
    uint32_t found = 0;
    for (const TQXString &path : FMRU) {
        struct stat st {};
        if (os::System().Stat(QXToUtf8(path), st, true) != 0)
            continue;
        const bool open = std::any_of(FDocuments.begin(), FDocuments.end(),
                                      [&](const TQXDocument *d) { return d->FileName == path; });
        if (open && !withOpen)
            continue;
        if (found++ == n)
            return path;
    }
    return TQXString();
}

const TQXAppStatus::TWndRecord *TQXAppStatus::FindWnd(const std::vector<TWndRecord> &list,
                                                      const TQXAppWindow *window)
{
    for (const TWndRecord &r : list)
        if (r.Window == window)
            return &r;
    return nullptr;
}

bool TQXAppStatus::RemoveWnd(std::vector<TWndRecord> &list, const TQXAppWindow *window)
{
    auto it = std::find_if(list.begin(), list.end(), [&](const TWndRecord &r) { return r.Window == window; });
    if (it == list.end())
        return false;
    const bool wasActive = FActiveWindow == window;
    if (wasActive)
        FActiveWindow = nullptr;
    list.erase(it);
    if (wasActive && ActiveWindowGone)
        ActiveWindowGone();
    return true;
}

void TQXAppStatus::InsertDocWnd(TQXAppWindow *window, TQXDocument *document)
{
    FDocWindows.push_back({window, nullptr, document});
    FDocuments.push_back(document);
    FActiveWindow = window;
    FActiveDocument = document;
    document->Window = window;
}

void TQXAppStatus::InsertChildWnd(TQXAppWindow *window, TQXAppWindow *parent)
{
    const TWndRecord *owner = FindWnd(FDocWindows, parent);
    TQXDocument *document = owner ? owner->Document : nullptr;
    FChildWindows.push_back({window, parent, document});
    FActiveWindow = window;
    FActiveDocument = document;
}

void TQXAppStatus::InsertPopupWnd(TQXAppWindow *window)
{
    FPopupWindows.push_back({window, nullptr, nullptr});
}

void TQXAppStatus::ChangeActiveWnd(TQXAppWindow *window)
{
    FActiveWindow = window;
    if (const TWndRecord *r = FindWnd(FDocWindows, window))
        FActiveDocument = r->Document;
    else if (const TWndRecord *c = FindWnd(FChildWindows, window))
        FActiveDocument = c->Document;
}

int TQXAppStatus::GetNumChildWnd4Parent(const TQXAppWindow *parent) const
{
    return static_cast<int>(std::count_if(FChildWindows.begin(), FChildWindows.end(),
                                          [&](const TWndRecord &r) { return r.Parent == parent; }));
}

TQXAppWindow *TQXAppStatus::GetChildWindow4Parent(const TQXAppWindow *parent, int index) const
{
    for (const TWndRecord &r : FChildWindows)
        if (r.Parent == parent && index-- == 0)
            return r.Window;
    return nullptr;
}

bool TQXAppStatus::DeleteDocWnd(TQXAppWindow *window)
{
    const TWndRecord *record = FindWnd(FDocWindows, window);
    if (!record)
        return false;
    TQXDocument *document = record->Document;
    // The worker may be writing this document's image; its outcome belongs to the document.
    WaitForAutoSave();
    if (FActiveDocument == document)
        FActiveDocument = nullptr;
    FDocuments.erase(std::remove(FDocuments.begin(), FDocuments.end(), document), FDocuments.end());
    // Child windows still open must not lead to the freed document.
    for (TWndRecord &r : FChildWindows)
        if (r.Document == document)
            r.Document = nullptr;
    RemoveWnd(FDocWindows, window);
    if (DocumentGoing)
        DocumentGoing(document);
    const bool outer = std::exchange(FDeletingDocument, true);
    delete document;
    FDeletingDocument = outer;
    return true;
}

bool TQXAppStatus::DeleteChildWnd(TQXAppWindow *window)
{
    return RemoveWnd(FChildWindows, window);
}

bool TQXAppStatus::DeletePopupWnd(TQXAppWindow *window)
{
    return RemoveWnd(FPopupWindows, window);
}

bool TQXAppStatus::DeleteWnd(TQXAppWindow *window)
{
    if (DeleteDocWnd(window) || DeleteChildWnd(window) || DeletePopupWnd(window))
        return true;
    // an unregistered window was made the active one
    if (window && FActiveWindow == window) {
        FActiveWindow = nullptr;
        if (ActiveWindowGone)
            ActiveWindowGone();
    }
    return false;
}

int TQXAppStatus::MessageBoxA(const TQXString &text, const TQXString &caption, unsigned flags) const
{
    return QXMessageBox(text, caption, flags);
}

// ---- autosave and recovery ----------------------------------------------------------------

TQXString TQXAppStatus::DefaultRecoveryDir()
{
    const std::string data = os::UserDataDir();
    if (data.empty())
        return TQXString();
    TQXString tag;
    tag.PrintF("%08X", QXNameHash(Utf8ToQX(os::ProgramDataDir())));
    // One folder per installation: two installed versions must not recover each other's copies.
    const std::string base = data + "/Recovery BQ";
    const std::string dir = base + "/" + tag.ToAnsiString();
    if (!PrivateFolder(data) || !PrivateFolder(base) || !PrivateFolder(dir))
        return TQXString();
    return Utf8ToQX(dir + "/");
}

void TQXAppStatus::StartWorker(std::function<void()> work)
{
    FWorker = std::thread([work = std::move(work)] {
        // Below normal: the user's typing goes first, the disk can wait.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
        work();
    });
}

bool TQXAppStatus::AutoSave(bool ownFiles)
{
    if (FBusy.load(std::memory_order_acquire))
        return false;
    WaitForAutoSave();
    FBusy.store(true, std::memory_order_release);

    std::string dir = OwnRecoveryFolder();
    if (!dir.empty())
        dir += '/';
    std::vector<TQXAutoSaveJob> jobs;
    std::set<std::string> keep;
    const auto giveBack = [&](const TQXString &why) {
        for (TQXAutoSaveJob &job : jobs)
            job.Error = why;
        ApplyJobs(jobs, false);
        FBusy.store(false, std::memory_order_release);
    };
    try {
        for (TQXDocument *document : FDocuments) {
            if (document->ReadOnly)
                continue;
            std::string copy;
            if (ownFiles && document->IsFileName()) {
                document->WriteToAutoSaveStream(TQXString());
                copy = QXToUtf8(document->RecoveryFileName());
            } else {
                if (dir.empty())
                    continue;  // no recovery folder: nowhere safe to put the copy
                TQXString name = document->RecoveryFileName();
                for (uint32_t salt = 1; keep.count(QXToUtf8(name)); ++salt)
                    name = document->RecoveryFileName(salt);
                keep.insert(QXToUtf8(name));
                document->WriteToAutoSaveStreamWH(Utf8ToQX(dir) + name);
            }
            jobs.push_back(document->TakeAutoSaveJob());
            jobs.back().RecoveryName = copy;
        }
    } catch (const std::exception &e) {
        giveBack(TQXString(e.what()));
        throw;
    }

    FJobs = std::move(jobs);
    std::string folder = dir;
    if (!folder.empty())
        folder.pop_back();
    try {
        StartWorker([this, folder, keep = std::move(keep)]() mutable {
            for (TQXAutoSaveJob &job : FJobs) {
                TQXDocument::RunAutoSaveJob(job);
                // Until its own file takes the content, a copy left by an earlier run (or a
                // crash) may be the only one on disk.
                if (!job.Done && !job.RecoveryName.empty())
                    keep.insert(job.RecoveryName);
            }
            if (!folder.empty())
                PruneRecoveryDir(folder, keep);
            FBusy.store(false, std::memory_order_release);
        });
    } catch (const std::system_error &e) {
        // Without this the busy flag would stay set and autosave would stop for good.
        jobs = std::move(FJobs);
        FJobs.clear();
        const TQXString why(e.code().message());
        giveBack(why);
        throw EQXException(why);
    }
    return true;
}

void TQXAppStatus::WaitForAutoSave()
{
    if (FWorker.joinable())
        FWorker.join();
    if (FBusy.load(std::memory_order_acquire))
        return;  // a worker this object did not start is still writing
    std::vector<TQXAutoSaveJob> jobs = std::move(FJobs);
    FJobs.clear();
    ApplyJobs(jobs, true);
}

void TQXAppStatus::ApplyJobs(std::vector<TQXAutoSaveJob> &jobs, bool report)
{
    for (TQXAutoSaveJob &job : jobs) {
        // Only documents still open; a closed one waited for the worker before it went.
        auto it = std::find(FDocuments.begin(), FDocuments.end(), job.Document);
        if (it != FDocuments.end())
            (*it)->FinishAutoSave(job, report);
    }
}

std::string TQXAppStatus::OwnRecoveryFolder()
{
    std::string base = WithSlash(FRecoveryDir);
    if (base.empty())
        return std::string();
    base.pop_back();
    if (!FOwnFolder.empty() && FOwnFolder.compare(0, base.size() + 1, base + "/") == 0 &&
        FOwnFolder.find('/', base.size() + 1) == std::string::npos)
        return FOwnFolder;
    ReleaseOwnRecoveryFolder();
    os::ISystem &sys = os::System();
    const std::string pid = std::to_string(sys.ProcessId());
    // Made under a hidden name and renamed when its lock is held, so no other process ever
    // sees the folder without its owner's lock.
    for (int n = 0; n < 1000; ++n) {
        const std::string name = pid + "-" + std::to_string(n);
        const std::string staging = base + "/." + name;
        if (sys.MakeFolder(staging, 0700) != 0) {
            if (errno == EEXIST)
                continue;
            return std::string();
        }
        os::FileHandle lock(sys.Open(staging + "/" + OwnerFile, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600));
        if (!lock || os::TryLockFile(lock.Get()) != os::TFileLockResult::Locked) {
            lock.Reset();
            RemoveProcessFolder(staging);
            return std::string();
        }
        if (sys.Rename(staging, base + "/" + name, true) != 0) {
            const int error = errno;
            lock.Reset();
            RemoveProcessFolder(staging);
            if (error == EEXIST || error == ENOTEMPTY)
                continue;  // a folder of an ended process that was never recovered
            return std::string();
        }
        FOwnFolder = base + "/" + name;
        FOwnLock = std::move(lock);
        return FOwnFolder;
    }
    return std::string();
}

void TQXAppStatus::ReleaseOwnRecoveryFolder()
{
    FOwnLock.Reset();
    FOwnFolder.clear();
}

TQXString TQXAppStatus::GetOwnRecoveryDir() const
{
    return FOwnFolder.empty() ? TQXString() : Utf8ToQX(FOwnFolder + "/");
}

int TQXAppStatus::OpenRecoveredDocuments()
{
    std::string base = WithSlash(FRecoveryDir);
    if (base.empty())
        return 0;
    base.pop_back();
    os::ISystem &sys = os::System();
    int count = 0;
    std::vector<std::string> unreadable;
    for (const std::string &folderName : OwnEntries(base, S_IFDIR)) {
        const std::string folder = base + "/" + folderName;
        if (folderName[0] == '.' || folder == FOwnFolder)
            continue;  // a folder being made, or our own
        // Holding the owner's lock while recovering: a live process keeps it, and a second
        // program starting now cannot recover the same copies.
        os::FileHandle owner(sys.Open(folder + "/" + OwnerFile, O_RDWR | O_NOFOLLOW, 0));
        if (!owner || os::TryLockFile(owner.Get()) != os::TFileLockResult::Locked)
            continue;
        bool left = false;
        for (const std::string &name : OwnEntries(folder, S_IFREG)) {
            if (name[0] == '.')
                continue;  // the owner file, a temporary file of a write that never finished
            const std::string path = folder + "/" + name;
            TQXDocument *document = nullptr;
            try {
                document = TQXDocument::ReadFromFileWH(Utf8ToQX(path));
            } catch (const std::exception &) {
                document = nullptr;
            }
            if (!document) {
                // Perhaps readable later (a missing lexicon, a newer version): kept, and said.
                unreadable.push_back(path);
                left = true;
                continue;
            }
            if (document->Window)
                document->Window->SetCaption(document->Window->GetCaption() + "(obnovený)"_cz);
            document->FileStream.reset();
            ++count;
            // The copy passes to this process and goes with its next autosave.
            const std::string mine = OwnRecoveryFolder();
            if (mine.empty() || sys.Rename(path, mine + "/" + name, true) != 0) {
                if (!mine.empty() && errno == EEXIST)
                    sys.Remove(path);  // this process already holds a copy of that name
                else
                    left = true;
            }
        }
        if (!left)
            RemoveProcessFolder(folder);
    }
    if (!unreadable.empty()) {
        TQXString text("Záložní kopii dokumentu nelze obnovit, zůstává uložena: "_cz);
        for (std::size_t i = 0; i < unreadable.size(); ++i)
            text += (i > 0 ? TQXString(", ") : TQXString()) + Utf8ToQX(unreadable[i]);
        QXMessageBox(text, "Upozornění"_cz, MB_OK | MB_ICONWARNING);
    }
    return count;
}

void TQXAppStatus::ClearRecoveryDir()
{
    WaitForAutoSave();
    if (FOwnFolder.empty())
        return;
    PruneRecoveryDir(FOwnFolder, {});
    const std::string folder = FOwnFolder;
    ReleaseOwnRecoveryFolder();
    RemoveProcessFolder(folder);
}
