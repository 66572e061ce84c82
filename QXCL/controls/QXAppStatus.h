// TQXAppStatus: the application's registry of open documents and windows, the MRU list,
// the recovery folder, and the autosave driver that writes documents on a worker thread.
#pragma once

#include "QXDocument.h"
#include "QXString.h"
#include "System.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class TQXDocumentType {
public:
    TQXString Header;
    TQXString Extension;
    TQXString Filter;
    void Assign(const TQXDocumentType &other) { *this = other; }
};

// Kept for the program's document-type settings; nothing fills or reads it yet.
class TQXDocumentTypeCollection {
public:
    explicit TQXDocumentTypeCollection(void *owner) : FOwner(owner) {}
    void *GetOwner() const { return FOwner; }
    int Count() const { return static_cast<int>(FItems.size()); }
    TQXDocumentType &GetItem(int index) { return FItems.at(static_cast<std::size_t>(index)); }
    void SetItem(int index, const TQXDocumentType &item) { GetItem(index).Assign(item); }
    TQXDocumentType &Add() { return FItems.emplace_back(); }

private:
    void *FOwner;
    std::vector<TQXDocumentType> FItems;
};

// The document class OpenDocument chooses from the file's extension.
constexpr uint32_t DOC_TYPE_BY_EXTENSION = 0xFFFFFFFF;
enum : uint32_t { DOC_TYPE_REVIEW = 1, DOC_TYPE_TEXT = 2, DOC_TYPE_FOTO = 3 };

class TQXAppStatus {
public:
    TQXAppStatus();
    // Documents and windows are not deleted; a running autosave is waited for.
    virtual ~TQXAppStatus();
    TQXAppStatus(const TQXAppStatus &) = delete;
    TQXAppStatus &operator=(const TQXAppStatus &) = delete;

    int MaxMRUItems = 4;

    TQXString GetDocFilter() const;
    static uint32_t DocumentTypeOf(const TQXString &path);
    // Opens the file as a document of that type (DOC_TYPE_BY_EXTENSION: chosen from the
    // extension); returns the document when it was registered, else null.
    TQXDocument *OpenDocument(const TQXString &path, uint32_t type = DOC_TYPE_BY_EXTENSION);

    void AddMRUItem(const TQXString &path);
    // The n-th entry (from 0) whose file exists and is not open (withOpen: open or not); ""
    // when there are fewer.
    TQXString GetMRUItem(uint32_t n, bool withOpen = false) const;
    int GetMRUCount() const { return static_cast<int>(FMRU.size()); }

    void InsertDocWnd(TQXAppWindow *window, TQXDocument *document);
    void InsertChildWnd(TQXAppWindow *window, TQXAppWindow *parent);
    void InsertPopupWnd(TQXAppWindow *window);
    void ChangeActiveWnd(TQXAppWindow *window);
    int GetNumChildWnd4Parent(const TQXAppWindow *parent) const;
    TQXAppWindow *GetChildWindow4Parent(const TQXAppWindow *parent, int index) const;
    // Deletes the document of a document window (after any autosave of it has finished).
    bool DeleteDocWnd(TQXAppWindow *window);
    // While a document is freed its object windows close, its document window half destroyed:
    // nothing may then hand the work area to another window.
    bool DeletingDocument() const { return FDeletingDocument; }
    bool DeleteChildWnd(TQXAppWindow *window);
    bool DeletePopupWnd(TQXAppWindow *window);
    bool DeleteWnd(TQXAppWindow *window);

    TQXAppWindow *ActiveWindow() const { return FActiveWindow; }
    TQXDocument *ActiveDocument() const { return FActiveDocument; }
    int GetDocumentCount() const { return static_cast<int>(FDocuments.size()); }
    TQXDocument *Document(int index) const { return FDocuments.at(static_cast<std::size_t>(index)); }
    int GetNumDocWnd() const { return static_cast<int>(FDocWindows.size()); }
    TQXAppWindow *GetDocWindow(int index) const { return FDocWindows.at(static_cast<std::size_t>(index)).Window; }
    int GetNumChildWnd() const { return static_cast<int>(FChildWindows.size()); }
    TQXAppWindow *GetChildWindow(int index) const { return FChildWindows.at(static_cast<std::size_t>(index)).Window; }
    int GetNumPopupWnd() const { return static_cast<int>(FPopupWindows.size()); }
    TQXAppWindow *GetPopupWindow(int index) const { return FPopupWindows.at(static_cast<std::size_t>(index)).Window; }
    const TQXString &GetRecoveryDir() const { return FRecoveryDir; }
    void SetRecoveryDir(const TQXString &dir) { FRecoveryDir = dir; }
    bool GetActive() const { return ActiveQuery ? ActiveQuery() : false; }
    TQXDocumentTypeCollection &DocumentTypes() { return FDocumentTypes; }

    int MessageBoxA(const TQXString &text, const TQXString &caption, unsigned flags) const;
    void StoreStatus() {}
    void RestoreStatus() {}

    // Whether the platform application is the active one; installed by the program.
    std::function<bool()> ActiveQuery;
    // Called after AddMRUItem; the program keeps the list beyond its own end.
    std::function<void()> MRUChanged;
    // Called when the active window leaves the registry (a tool window or dialog closed), while
    // the registry is still changing: the program makes the window the user sees the active
    // one afterwards.
    std::function<void()> ActiveWindowGone;
    // Called as a document the registry deletes goes, before it is freed: what the program
    // keeps of it elsewhere (a report's appraisal) lets go.
    std::function<void(TQXDocument *)> DocumentGoing;

    // ---- autosave and recovery ------------------------------------------------------------

    // The recovery folder of this user and installation under the user-data folder, created
    // with mode 0700; "" when it cannot be had safely.
    static TQXString DefaultRecoveryDir();

    // Phase 1 on the user-interface thread: serialises every writable document (named ones to
    // their own files when ownFiles, the rest as recovery copies), then hands the images to
    // the worker. Returns false without doing anything while a previous run is busy. A worker
    // that cannot be started raises EQXException and leaves autosave able to run again.
    bool AutoSave(bool ownFiles);
    bool AutoSaveBusy() const { return FBusy.load(std::memory_order_acquire); }
    // Waits for the last worker and applies what it wrote; call before saving, before judging
    // Saved, and before freeing a document.
    void WaitForAutoSave();
    // Reopens the recovery copies of processes that ended without a clean shut-down (regular
    // files owned by the user in a process folder whose lock is free); their captions end in
    // "(obnovený)" and the copies pass to this process. A copy that cannot be read stays where
    // it is and the user is told. Copies of a live process are never touched. Returns how many
    // documents were recreated.
    int OpenRecoveredDocuments();
    // Removes this process's recovery copies and its folder (at a clean shut-down).
    void ClearRecoveryDir();
    // This process's own folder inside the recovery folder, with a trailing "/"; "" until the
    // first copy needs it.
    TQXString GetOwnRecoveryDir() const;

protected:
    // Runs work on a new below-normal-priority thread; throws std::system_error when the
    // thread cannot be created.
    virtual void StartWorker(std::function<void()> work);

private:
    struct TWndRecord {
        TQXAppWindow *Window;
        TQXAppWindow *Parent;
        TQXDocument *Document;
    };
    static const TWndRecord *FindWnd(const std::vector<TWndRecord> &list, const TQXAppWindow *window);
    // Removes the window's record, clearing the active window when it was this one.
    bool RemoveWnd(std::vector<TWndRecord> &list, const TQXAppWindow *window);
    void ApplyJobs(std::vector<TQXAutoSaveJob> &jobs, bool report);
    // Makes (once) the folder of this process in the recovery folder and holds its lock;
    // "" when it cannot be had.
    std::string OwnRecoveryFolder();
    void ReleaseOwnRecoveryFolder();

    std::vector<TQXDocument *> FDocuments;
    std::vector<TQXString> FMRU;
    std::vector<TWndRecord> FDocWindows;
    std::vector<TWndRecord> FChildWindows;
    std::vector<TWndRecord> FPopupWindows;
    TQXAppWindow *FActiveWindow = nullptr;
    TQXDocument *FActiveDocument = nullptr;
    bool FDeletingDocument = false;
    TQXDocumentTypeCollection FDocumentTypes{this};
    TQXString FRecoveryDir;
    // Copies of one process live in "<recovery folder>/<pid>-<n>/", whose ".owner" file this
    // process holds locked: a name no other process can take, and a lock that tells the others
    // the copies are alive. UTF-8, without a trailing "/".
    std::string FOwnFolder;
    os::FileHandle FOwnLock;

    std::atomic<bool> FBusy{false};
    std::thread FWorker;
    std::vector<TQXAutoSaveJob> FJobs;  // owned by the worker while it runs
};

// The one application status of the program, or null (tests, tools).
extern TQXAppStatus *QXCLBasedApplication;
