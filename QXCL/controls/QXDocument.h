// TQXDocument: the base of every document type. It owns the document's file (held open and
// locked while the document is open), the ".bak" backup, the two-phase autosave and the
// self-describing recovery ("WH") form. File layout and save sequence: docs/documents.md.
#pragma once

#include "QXDefs.h"
#include "QXString.h"
#include "Streams.h"

#include <memory>
#include <string>

// A window as the document framework sees it. The program's forms implement it; the
// framework only captions, shows and compares them.
class TQXAppWindow {
public:
    virtual ~TQXAppWindow() = default;
    virtual TQXString GetCaption() const = 0;
    virtual void SetCaption(const TQXString &caption) = 0;
    // Shows the window and brings it to the front.
    virtual void ShowWindow() = 0;
};

// A notice shown while a document is read ("Probíhá načítání souboru ..."); it disappears
// when destroyed. The program installs a factory that shows its message window.
class TQXBusyNotice {
public:
    virtual ~TQXBusyNotice() = default;
};
using TQXBusyNoticeFactory = std::unique_ptr<TQXBusyNotice> (*)(const TQXString &text);

class TQXDocument;

// One document's pending autosave, detached from the document: the worker thread writes it
// without ever touching a live document, and the user-interface thread applies the outcome.
struct TQXAutoSaveJob {
    const TQXDocument *Document = nullptr;  // identity only; never dereferenced by the worker
    std::string Path;                       // target, UTF-8
    std::string BackupPath;                 // previous file kept there; empty: not kept
    bool OwnFile = false;                   // the document's own file (held and locked afterwards)
    bool CheckLock = false;                 // refuse a target another holder has locked
    bool WasSaved = false;                  // Saved before this autosave marked it
    std::string RecoveryName;               // own file: its recovery copy, kept while the write fails
    std::unique_ptr<TMemoryStream> Image;
    // Outcome, filled by RunAutoSaveJob.
    bool Done = false;
    TQXString Error;
    std::unique_ptr<TFileStream> Held;      // own file: the new file, locked
};

class TQXDocument : public TQXBasic {
public:
    static TQXClassDesc *class_desc;
    TQXClassDesc *_get_class_desc() const override { return class_desc; }

    TQXDocument();
    ~TQXDocument() override;
    TQXDocument(const TQXDocument &) = delete;
    TQXDocument &operator=(const TQXDocument &) = delete;

    TQXString FileName;
    TQXString AutoSaveName;
    std::unique_ptr<TMemoryStream> AutoSaveStream;
    std::unique_ptr<TFileStream> FileStream;
    bool ReadOnly = false;
    bool MakeBackup = false;
    bool Saved = false;
    TQXAppWindow *Window = nullptr;  // not owned: the program's window system owns its forms

    // Content of the document; every document class writes and reads its own.
    void Write(TStream &stream) const override = 0;
    void Read(TStream &stream) override = 0;

    virtual TQXString GetFileName() const { return FileName; }
    virtual TQXString GetExtension() const { return TQXString(); }
    virtual TQXString GetFilter() const;
    virtual TQXString GetTitle() const;
    virtual TQXString GetWindowCaption() const { return FileName; }
    virtual TQXAppWindow *CreateWindow() = 0;
    // Another document of the program is about to be freed: whatever this one keeps of it
    // goes first.
    virtual void ForgetDocument(const TQXDocument *gone) { (void)gone; }

    bool IsFileName() const { return !FileName.IsEmpty(); }

    // Holds and locks the document's file; when another holds it, or its folder takes no new
    // files (so no save could replace it), the document becomes read-only and holds nothing.
    void OpenStream();
    void CloseStream();

    // Saves under name (empty: the current FileName). The content goes to a new file in the
    // same folder which replaces the old one only when complete; with MakeBackup the old one
    // becomes the ".bak". Failure throws EQXException and leaves the original file, FileName
    // and the document's state as they were. A read-only document is refused over its own
    // file (it may be saved under another name).
    void WriteToFile(const TQXString &name);
    // Opens the file into this empty document, creates, registers and shows its window.
    // Returns false when the document was not registered with the application status
    // (the file is already open in another document, or reading failed and was reported);
    // the caller then still owns this object.
    bool ReadFromFile(const TQXString &name);

    // Phase 1 of an autosave (user-interface thread): serialise into AutoSaveStream.
    void WriteToAutoSaveStream(const TQXString &unused);
    void WriteToAutoSaveStreamWH(const TQXString &path);
    // Phase 2 done here and now: writes the pending stream and applies the outcome.
    void FlushAutoSaveStream();

    // Hands the pending autosave over as a job (user-interface thread); a job without an
    // image when nothing is pending. An autosave to the own file marks the document saved,
    // FinishAutoSave takes that back when the write fails.
    TQXAutoSaveJob TakeAutoSaveJob();
    // Writes a job (any thread); never throws, the outcome is in the job.
    static void RunAutoSaveJob(TQXAutoSaveJob &job) noexcept;
    // Applies a written job (user-interface thread). A failure leaves the document holding
    // its previous file and, with report, is shown in the exception-chain box.
    void FinishAutoSave(TQXAutoSaveJob &job, bool report = true);

    // The recovery form, written at once; the document does not change.
    void WriteToFileWH(const TQXString &path) const;
    // Recreates a document from a recovery file; null when the file names no document class
    // or reading fails. A registered document belongs to the application status.
    static TQXDocument *ReadFromFileWH(const TQXString &path);

    // Recovery name of this document: the file-name part of FileName (unnamed documents:
    // "Nepojmenovaný") with eight hexadecimal digits that tell apart documents of the same
    // name in different folders, e.g. "report[1A2B3C4D].pos".
    // salt picks other digits when two documents' names collide.
    TQXString RecoveryFileName(uint32_t salt = 0) const;

    // "report.pos" -> "report.bak"; only a dot in the name part counts.
    static TQXString BackupName(const TQXString &path);
    // "pos" for ".../report.pos"; "" when the name part has no extension.
    static TQXString ExtensionOf(const TQXString &path);

    // Upward hook: the program's message window (docs/core-foundation.md lists the hooks).
    static TQXBusyNoticeFactory BusyNotice;

private:
    // The memory image of the content, or of the recovery form.
    std::unique_ptr<TMemoryStream> Serialise(bool recoveryForm) const;
    void ReportAutoSaveFailure(const TQXAutoSaveJob &job) const;

    uint32_t FSerial;  // tells unnamed documents apart in recovery names
    // Expires with the document, for the references that outlive it (TQXDocumentRef).
    std::shared_ptr<const int> FLife = std::make_shared<const int>(0);
    friend class TQXDocumentRef;
};

// A document a command holds across a point where the user's input may run (a dialog it asks):
// the document may be closed there, so the command takes it again through this afterwards.
// Knows the document's end itself: a new document at the freed address is no match.
class TQXDocumentRef {
public:
    TQXDocumentRef() = default;
    explicit TQXDocumentRef(TQXDocument *document)
        : FDocument(document), FLife(document ? document->FLife : nullptr)
    {
    }
    // The document, or null once it has been freed.
    TQXDocument *Get() const { return FLife.expired() ? nullptr : FDocument; }
    template <class D>
    D *As() const { return dynamic_cast<D *>(Get()); }

private:
    TQXDocument *FDocument = nullptr;
    std::weak_ptr<const int> FLife;
};

// Registers TQXDocument in the class registry; safe to call more than once.
void RegisterQXDocument();

// A 32-bit digest of a name (FNV-1a) that keeps recovery names of different paths apart.
uint32_t QXNameHash(const TQXString &text);
