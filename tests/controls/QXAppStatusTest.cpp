// The application status: window and document registry, MRU list, open-dialog filter,
// document class by extension, and the autosave driver with its worker and recovery.
#include "QXDocumentDoubles.h"

#include "AtomicFile.h"
#include "FaultySystem.h"
#include "FileLock.h"
#include "QXException.h"
#include "SystemError.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char **environ;

using namespace docdoubles;
namespace fs = std::filesystem;

namespace {

// The unnamed stream closes at the end of the statement, so the one-byte file is complete on disk
// when this returns.
void Touch(const std::string &path)
{
    std::ofstream(path) << "x";
}

// Builds a document in memory only; nothing is written here. The tests don't delete the bare
// pointer themselves: it is handed to a status together with its window. An empty file name, the
// default, makes the document an unnamed one, which autosave can only copy to the recovery folder.
TReview *NewReview(const std::string &text, const std::string &fileName = {})
{
    auto *doc = new TReview;
    doc->Text = Q(text);
    doc->FileName = Q(fileName);
    return doc;
}

class AppStatusTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterDoubles(); }
    void TearDown() override
    {
        // Asks for window 0 again each time because every removal shortens the list. This runs
        // while FApp still exists, so a test may leave its document windows registered.
        while (FApp.GetNumDocWnd() > 0)
            FApp.DeleteDocWnd(FApp.GetDocWindow(0));
    }

    // Registers a document with a window of its own, as ReadFromFile would.
    TReview *Register(TReview *doc)
    {
        // The status gets the window and its document as a pair, which is how it can later answer
        // ActiveDocument from the active window.
        FApp.InsertDocWnd(doc->CreateWindow(), doc);
        return doc;
    }

    // Declared before FApp and so destroyed after it: the folder outlives the status that works in
    // it.
    testsupport::TempDir FDir;
    TQXAppStatus FApp;
};

TEST_F(AppStatusTest, StatusIsTheApplicationsOneInstance)
{
    EXPECT_EQ(QXCLBasedApplication, &FApp);
    EXPECT_EQ(FApp.MaxMRUItems, 4);
    {
        // A second status takes over the global pointer while FApp is still alive. Its destructor
        // clears the pointer instead of giving it back to FApp, hence the null expected after the
        // block.
        TQXAppStatus other;
        EXPECT_EQ(QXCLBasedApplication, &other);
    }
    EXPECT_EQ(QXCLBasedApplication, nullptr);  // never left pointing at a destroyed status
}

TEST_F(AppStatusTest, MRUMovesToFrontAndSkipsMissingAndOpenFiles)
{
    const std::string a = FDir / "a.pos", b = FDir / "b.pos", c = FDir / "c.pos";
    for (const std::string &p : {a, b, c})
        Touch(p);
    // Each new item goes to the front, so after this loop the list reads c, b, a. Adding a again
    // gives a, c, b, still three items and below the limit of four.
    for (const std::string &p : {a, b, c})
        FApp.AddMRUItem(Q(p));
    FApp.AddMRUItem(Q(a));  // third in the list: moves to the front, one copy stays
    EXPECT_EQ(FApp.GetMRUCount(), 3);
    EXPECT_EQ(QXToUtf8(FApp.GetMRUItem(0)), a);
    EXPECT_EQ(QXToUtf8(FApp.GetMRUItem(1)), c);
    EXPECT_EQ(QXToUtf8(FApp.GetMRUItem(2)), b);

    // The index counts the items that can be offered, not the stored ones. With a gone from the
    // disk and c open in a document, only b is left: it answers index 0, and index 1 gives an
    // empty string.
    fs::remove(a);
    Register(NewReview("", c));
    EXPECT_EQ(QXToUtf8(FApp.GetMRUItem(0)), b);
    EXPECT_EQ(QXToUtf8(FApp.GetMRUItem(1)), "");
}

TEST_F(AppStatusTest, OpenDialogFilter)
{
    // Descriptions and patterns alternate, separated by a bar, with semicolons between the
    // patterns of one group. The whole string is compared, so the order of groups and patterns
    // counts as well as their content.
    EXPECT_EQ(QXToUtf8(FApp.GetDocFilter()),
              "Posudky a odhady programu Valmero (*.pos)|*.pos|Textové dokumenty (*.rtf)|*.rtf|Fotografie, obrázky "
              "|*.eps;*.pbm;*.pgm;*.ppm;*.png;*.jpeg;*.jpg;*.afi;*.vst;*.tga;*.dcx;*.pcc;*.pcx;*.tiff;*.tif;*.gif;"
              "*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|Záložní soubory programu Valmero (*.bak)|*.bak");
}

// None of the files exists, so the class has to come from the path alone. Letter case doesn't
// matter, .bak opens as a review like .pos, and an unknown or absent extension falls back to the
// photo document. In "slozka.pos/soubor" the dot belongs to the folder, so the file counts as
// having no extension.
TEST_F(AppStatusTest, DocumentClassChosenByExtension)
{
    struct Case {
        const char *name, *className;
    } cases[] = {
        {"odhad.pos", "TQXReview"},      {"ODHAD.POS", "TQXReview"},  {"odhad.BAK", "TQXReview"},
        {"text.rtf", "TQXTextDocument"}, {"foto.jpg", "TQXFotoDocument"}, {"bezpripony", "TQXFotoDocument"},
        {"slozka.pos/soubor", "TQXFotoDocument"},
    };
    fs::create_directory(FDir / "slozka.pos");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TQXDocument *doc = FApp.OpenDocument(Q(FDir / c.name));
        ASSERT_NE(doc, nullptr);
        EXPECT_STREQ(doc->GetName(), c.className);
        EXPECT_EQ(FApp.ActiveDocument(), doc);
    }
    // The seven paths differ, if only in letter case, so none was refused as already open.
    EXPECT_EQ(FApp.GetDocumentCount(), 7);
    // A type given by the caller replaces the choice by extension. The refused type 4 leaves
    // nothing registered under x.pos, so the next line can open the same path, now as text in
    // spite of its .pos.
    EXPECT_EQ(FApp.OpenDocument((FDir / "x.pos").c_str(), 4), nullptr);  // no such type
    EXPECT_STREQ(FApp.OpenDocument((FDir / "x.pos").c_str(), DOC_TYPE_TEXT)->GetName(), "TQXTextDocument");
}

TEST_F(AppStatusTest, OpeningAnOpenFileGivesNullAndKeepsTheFirst)
{
    TBoxRecorder boxes;
    const std::string path = FDir / "odhad.pos";
    TQXDocument *first = FApp.OpenDocument(Q(path));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FApp.OpenDocument(Q(path)), nullptr);  // the refused object is freed (ASan checks)
    EXPECT_EQ(FApp.GetDocumentCount(), 1);
    // The refusal is told to the user in one message box; opening the first document showed none.
    EXPECT_EQ(boxes.Boxes.size(), 1u);
}

// Follows the active window and the document derived from it through inserts, activations and
// deletions. A document window shows its own document, a child shows that of its parent, and a
// popup leaves the current document as it was.
TEST_F(AppStatusTest, WindowRegistryFollowsTheActiveWindow)
{
    TReview *d1 = Register(NewReview("1"));
    TQXAppWindow *w1 = d1->Window;
    TTestWindow child, popup, popupChild, stranger;
    // Inserting a child also activates it. It has no document of its own, so the active document
    // is found through its parent w1.
    FApp.InsertChildWnd(&child, w1);
    EXPECT_EQ(FApp.ActiveWindow(), &child);
    EXPECT_EQ(FApp.ActiveDocument(), d1);
    EXPECT_EQ(FApp.GetNumChildWnd4Parent(w1), 1);
    EXPECT_EQ(FApp.GetChildWindow4Parent(w1, 0), &child);
    // An index past the last child gives null, so a caller can ask without checking the count
    // first.
    EXPECT_EQ(FApp.GetChildWindow4Parent(w1, 1), nullptr);

    TReview *d2 = Register(NewReview("2"));
    EXPECT_EQ(FApp.ActiveDocument(), d2);
    EXPECT_EQ(d2->Window, FApp.ActiveWindow());
    // Going back to the child brings its parent's document back too, although d2 was registered
    // later.
    FApp.ChangeActiveWnd(&child);
    EXPECT_EQ(FApp.ActiveDocument(), d1);

    FApp.InsertPopupWnd(&popup);
    EXPECT_EQ(FApp.ActiveWindow(), &child);  // registering a popup does not activate it
    FApp.ChangeActiveWnd(&popup);
    EXPECT_EQ(FApp.ActiveWindow(), &popup);
    EXPECT_EQ(FApp.ActiveDocument(), d1);  // a popup keeps the previous document
    FApp.InsertChildWnd(&popupChild, &popup);
    EXPECT_EQ(FApp.ActiveDocument(), nullptr);  // the parent shows no document

    // An unregistered window is reported with false and changes nothing.
    EXPECT_FALSE(FApp.DeleteWnd(&stranger));
    // Makes d2's window the active one so that the deletion hits the active window. The status
    // then has no active window or document; it doesn't fall back to d1, which is still
    // registered, as the count of 1 shows.
    FApp.ChangeActiveWnd(d2->Window);
    EXPECT_TRUE(FApp.DeleteWnd(d2->Window));
    EXPECT_EQ(FApp.ActiveWindow(), nullptr);
    EXPECT_EQ(FApp.ActiveDocument(), nullptr);
    EXPECT_EQ(FApp.GetDocumentCount(), 1);

    EXPECT_TRUE(FApp.DeleteChildWnd(&child));
    // The second removal of the same child finds nothing and says so. On the next line DeleteWnd
    // removes a child, as it removed a document window above, so it serves for either kind.
    EXPECT_FALSE(FApp.DeleteChildWnd(&child));
    EXPECT_TRUE(FApp.DeleteWnd(&popupChild));
    EXPECT_TRUE(FApp.DeletePopupWnd(&popup));
    EXPECT_EQ(FApp.GetNumChildWnd(), 0);
    EXPECT_EQ(FApp.GetNumPopupWnd(), 0);
}

// The child outlives the window it was registered under. Activating it afterwards must look the
// parent up afresh or find it gone; a document pointer remembered from the insertion would dangle.
TEST_F(AppStatusTest, ClosingDocumentWindowLeavesChildWithoutDocument)
{
    TReview *d1 = Register(NewReview("1"));
    TTestWindow child;
    FApp.InsertChildWnd(&child, d1->Window);
    EXPECT_TRUE(FApp.DeleteDocWnd(d1->Window));
    FApp.ChangeActiveWnd(&child);
    EXPECT_EQ(FApp.ActiveDocument(), nullptr);  // not the freed document
}

// ---- autosave --------------------------------------------------------------------------

std::mutex gThreadsMutex;
// Written on whichever thread creates a file, under gThreadsMutex. The tests read it without the
// lock, which holds only because they call WaitForAutoSave first.
std::vector<std::thread::id> gWriterThreads;
// Atomic because the test's thread sets it while the worker polls it. A test that closes the gate
// has to open it again before WaitForAutoSave, or the wait would not end.
std::atomic<bool> gGateOpen{true};

// Records which thread creates the new file of a save, and waits while the gate is closed.
void WatchCreate(const std::string &path)
{
    // Only temporary names count. Other files created along the way are not recorded as document
    // writes and don't wait at the gate.
    if (!os::IsTemporaryName(fs::path(path).filename().string()))
        return;
    {
        std::lock_guard<std::mutex> lock(gThreadsMutex);
        gWriterThreads.push_back(std::this_thread::get_id());
    }
    // The mutex is released before this wait, so a closed gate doesn't block another thread from
    // recording itself.
    while (!gGateOpen.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The copies in a process's own recovery folder (its owner file left out).
std::vector<std::string> Copies(const TQXAppStatus &app)
{
    const std::string own = QXToUtf8(app.GetOwnRecoveryDir());
    // The status may have no folder of its own yet; that counts as having no copies.
    if (own.empty())
        return {};
    std::vector<std::string> names = FolderNames(own);
    names.erase(std::remove(names.begin(), names.end(), ".owner"), names.end());
    return names;
}

// Adds two documents that take the two paths of autosave: FNamed has a file on disk with the text
// v1, FUnnamed has no file name and can only be copied. Every temporary file made during a save
// passes through WatchCreate, which lets the tests see the writing thread and hold it back.
class AutoSaveTest : public AppStatusTest {
protected:
    void SetUp() override
    {
        AppStatusTest::SetUp();
        FFaults.AfterCreate = WatchCreate;
        fs::create_directory(FRecovery);
        // The same owner-only mode that DefaultRecoveryDir gives its folders.
        fs::permissions(FRecovery, fs::perms::owner_all);
        FApp.SetRecoveryDir(FRecovery.string() + "/");
        // Has to come before the save below, which runs on this thread and would wait in
        // WatchCreate if the gate were closed.
        gGateOpen = true;
        FNamed = Register(NewReview("v1", FPath));
        FNamed->MakeBackup = true;
        // Puts v1 on disk under FPath, so that the next save has an earlier version to keep as
        // report.bak.
        FNamed->WriteToFile(TQXString());
        FUnnamed = Register(NewReview("nepojmenovaný"));
        // Drops what the save above recorded on the test's own thread; from here on the list holds
        // autosave's writes only.
        gWriterThreads.clear();
    }

    // FDir belongs to the base class and is already constructed when this initializer runs.
    std::string FPath = FDir / "report.pos";
    fs::path FRecovery = FDir.Path() / "Recovery BQ";
    TReview *FNamed = nullptr;
    TReview *FUnnamed = nullptr;
    testsupport::FaultySystem FFaults;
};

// Runs three passes over the same two documents: own files on, off and on again. Between them the
// set of recovery copies goes from one to two and back to one, while report.pos goes from v2,
// unchanged in the second pass, to v3.
TEST_F(AutoSaveTest, WorkerWritesOwnFilesAndRecoveryCopies)
{
    FNamed->Text = Q("v2");
    FNamed->Saved = false;
    ASSERT_TRUE(FApp.AutoSave(true));
    // Needed before any check of files or flags: AutoSave returns once the worker is started, and
    // the results count only after this wait.
    FApp.WaitForAutoSave();
    EXPECT_FALSE(FApp.AutoSaveBusy());

    EXPECT_EQ(ReadAll(FPath), Stored("v2"));
    // MakeBackup keeps the version the save replaced, so the backup is one step behind the file.
    EXPECT_EQ(ReadAll(FDir / "report.bak"), Stored("v1"));
    EXPECT_TRUE(FNamed->Saved);
    EXPECT_FALSE(FUnnamed->Saved);  // a recovery copy does not save the document
    const std::string unnamedCopy = QXToUtf8(FUnnamed->RecoveryFileName());
    const fs::path own = QXToUtf8(FApp.GetOwnRecoveryDir());
    // The folder's path ends with a slash. The first parent_path only strips that slash, and the
    // second one goes up to the recovery folder.
    EXPECT_EQ(own.parent_path().parent_path(), FRecovery);  // one folder of this process in it
    EXPECT_EQ(Copies(FApp), std::vector<std::string>{unnamedCopy});
    // A copy starts with the class name and the original file name, then comes the content. The
    // header tells recovery what to create and what the document was called; for an unnamed
    // document the name is stored empty.
    EXPECT_EQ(ReadAll((own / unnamedCopy).string()), Stored("TQXReview") + Stored("") + Stored("nepojmenovaný"));
    EXPECT_EQ(fs::status(own / unnamedCopy).permissions(), fs::perms(0600));

    // One write for report.pos and one for the unnamed copy. The backup adds no third temporary
    // file.
    ASSERT_EQ(gWriterThreads.size(), 2u);
    for (const auto &id : gWriterThreads)
        EXPECT_NE(id, std::this_thread::get_id());  // phase 2 ran on the worker

    // "Auto save" off: the named document is copied too and its own file stays as it is.
    FNamed->Text = Q("v3");
    ASSERT_TRUE(FApp.AutoSave(false));
    FApp.WaitForAutoSave();
    EXPECT_EQ(ReadAll(FPath), Stored("v2"));
    const std::string namedCopy = QXToUtf8(FNamed->RecoveryFileName());
    EXPECT_EQ(Copies(FApp), (std::vector<std::string>{unnamedCopy, namedCopy}));
    // The header of this copy carries FPath, so recovery can tell which file it belongs to, and v3
    // exists nowhere else on disk at this point.
    EXPECT_EQ(ReadAll((own / namedCopy).string()), Stored("TQXReview") + Stored(FPath) + Stored("v3"));

    // On again: the named document's copy is no longer needed.
    ASSERT_TRUE(FApp.AutoSave(true));
    FApp.WaitForAutoSave();
    EXPECT_EQ(Copies(FApp), std::vector<std::string>{unnamedCopy});
    // The test didn't clear Saved after the edit to v3, yet the pass writes the text to the named
    // file.
    EXPECT_EQ(ReadAll(FPath), Stored("v3"));
}

// AutoSave still reports true, as the pass itself was not refused, but read-only documents are
// left out of both paths: no own file, no recovery copy, no temporary file.
TEST_F(AutoSaveTest, ReadOnlyDocumentIsNeverWritten)
{
    FNamed->ReadOnly = true;
    FUnnamed->ReadOnly = true;
    FNamed->Text = Q("změna");
    ASSERT_TRUE(FApp.AutoSave(true));
    FApp.WaitForAutoSave();
    EXPECT_EQ(ReadAll(FPath), Stored("v1"));
    EXPECT_TRUE(Copies(FApp).empty());
    EXPECT_TRUE(gWriterThreads.empty());
}

TEST_F(AutoSaveTest, TickWhileWorkerRunsDoesNothingAndLaterEditStaysUnsaved)
{
    // Closed before the pass starts, so the worker stops at its first temporary file. That makes
    // the busy state certain instead of a matter of timing.
    gGateOpen = false;
    FNamed->Text = Q("v2");
    FNamed->Saved = false;
    ASSERT_TRUE(FApp.AutoSave(true));
    EXPECT_TRUE(FApp.AutoSaveBusy());
    EXPECT_FALSE(FApp.AutoSave(true));  // dropped tick
    FNamed->Text = Q("v3");
    FNamed->Saved = false;  // what the data-changed hook does
    gGateOpen = true;
    // Finishing the pass must not mark the document saved just because a write succeeded. The edit
    // made meanwhile cleared Saved, and that has to survive, or v3 would look stored while the
    // disk holds v2.
    FApp.WaitForAutoSave();
    EXPECT_EQ(ReadAll(FPath), Stored("v2"));  // the image of phase 1
    EXPECT_FALSE(FNamed->Saved);               // v3 is not on disk
    EXPECT_TRUE(FApp.AutoSave(true));          // the next tick runs again
    FApp.WaitForAutoSave();
    EXPECT_EQ(ReadAll(FPath), Stored("v3"));
    EXPECT_TRUE(FNamed->Saved);
}

TEST_F(AutoSaveTest, WorkerWriteFailureIsReportedAndClearsBusy)
{
    TBoxRecorder boxes;
    FNamed->Text = Q("v2");
    FNamed->Saved = false;
    // The fault lasts from the first write until Heal, so both the named file and the unnamed copy
    // fail in this pass.
    FFaults.FailNthWrite(1);
    ASSERT_TRUE(FApp.AutoSave(true));
    FApp.WaitForAutoSave();
    FFaults.Heal();
    EXPECT_FALSE(FApp.AutoSaveBusy());
    EXPECT_EQ(ReadAll(FPath), Stored("v1"));
    EXPECT_FALSE(FNamed->Saved);
    // A failed save leaves the document with its file stream, and the file still has the old
    // content.
    EXPECT_TRUE(FNamed->FileStream);
    ASSERT_EQ(boxes.Boxes.size(), 2u);  // the own file and the recovery copy
    for (const TBox &box : boxes.Boxes) {
        // A search with rfind from position 0 can match only at the start, so this checks the
        // prefix of the message.
        EXPECT_EQ(box.Text.rfind("Soubor nelze automaticky uložit - ", 0), 0u) << box.Text;
        // the system's reason, not only that a stream failed
        EXPECT_NE(box.Text.find(os::ErrorText(ENOSPC)), std::string::npos) << box.Text;
        EXPECT_EQ(box.Caption, "Nastala výjimka");
    }
    EXPECT_TRUE(Copies(FApp).empty());  // no half-written copy left behind
}

// Checks the order inside a pass: a recovery copy may go only after the document's own file has
// been written. If it went first, a full disk would leave v1 in the file and no trace of v2.
TEST_F(AutoSaveTest, RecoveryCopyStaysWhileTheOwnFileCannotBeWritten)
{
    TBoxRecorder boxes;
    // A copy of the named document from an earlier run with "Auto save" off, or a crash.
    const std::string namedCopy = QXToUtf8(FNamed->RecoveryFileName());
    // The first pass runs with own files off, so v2 exists only in the recovery copy while
    // report.pos still holds v1.
    FNamed->Text = Q("v2");
    FNamed->Saved = false;
    ASSERT_TRUE(FApp.AutoSave(false));
    FApp.WaitForAutoSave();
    const fs::path own = QXToUtf8(FApp.GetOwnRecoveryDir());
    ASSERT_TRUE(fs::exists(own / namedCopy));

    FNamed->Text = Q("v3");
    FFaults.FailNthWrite(1);
    ASSERT_TRUE(FApp.AutoSave(true));
    FApp.WaitForAutoSave();
    FFaults.Heal();
    EXPECT_EQ(ReadAll(FPath), Stored("v1"));
    // The copy keeps v2, the newest text that reached the disk. The v3 in memory was stored
    // nowhere, since this pass failed.
    EXPECT_EQ(ReadAll((own / namedCopy).string()), Stored("TQXReview") + Stored(FPath) + Stored("v2"));

    ASSERT_TRUE(FApp.AutoSave(true));  // the disk has room again
    FApp.WaitForAutoSave();
    EXPECT_EQ(ReadAll(FPath), Stored("v3"));
    EXPECT_FALSE(fs::exists(own / namedCopy));
}

// Replaces the step that starts the thread. With Fail set it throws the error std::thread gives
// when the system has no thread to spare; with Fail cleared it passes the work on to the real one.
class NoThreadStatus : public TQXAppStatus {
public:
    bool Fail = true;

protected:
    void StartWorker(std::function<void()> work) override
    {
        if (Fail)
            throw std::system_error(EAGAIN, std::generic_category());
        TQXAppStatus::StartWorker(std::move(work));
    }
};

// Uses a status of its own class instead of the fixture's, so it registers the doubles and removes
// the window itself. A start that fails has to undo phase 1 completely, because no worker will
// ever come to finish the pass.
TEST(AutoSaveStartTest, FailedWorkerStartClearsBusyAndLeavesDocumentUnsaved)
{
    RegisterDoubles();
    testsupport::TempDir dir;
    NoThreadStatus app;
    app.SetRecoveryDir(Q(dir / ""));
    auto *doc = NewReview("v1", dir / "a.pos");
    app.InsertDocWnd(doc->CreateWindow(), doc);

    // Caught by hand because the message is checked too: the system error arrives as the library's
    // own exception, carrying the system's text.
    try {
        app.AutoSave(true);
        FAIL() << "no exception";
    } catch (const EQXException &e) {
        EXPECT_EQ(QXToUtf8(e.Message()), std::generic_category().message(EAGAIN));
    }
    // If busy stayed set, every later tick would be dropped. The image taken in phase 1 is
    // released as well, and the document keeps counting as unsaved.
    EXPECT_FALSE(app.AutoSaveBusy());
    EXPECT_FALSE(doc->Saved);
    EXPECT_FALSE(doc->AutoSaveStream);
    EXPECT_FALSE(fs::exists(dir / "a.pos"));

    app.Fail = false;
    // The same status and document succeed once a thread can be started, so the failure left
    // nothing behind that blocks a retry.
    ASSERT_TRUE(app.AutoSave(true));
    app.WaitForAutoSave();
    EXPECT_EQ(ReadAll(dir / "a.pos"), Stored("v1"));
    EXPECT_TRUE(doc->Saved);
    app.DeleteWnd(doc->Window);
}

// ---- recovery --------------------------------------------------------------------------

// The folder of a process that ended without a clean shut-down: its owner file is not locked.
fs::path EndedProcessFolder(const fs::path &recovery, const std::string &name)
{
    // Creates the recovery folder too when it is missing. The owner file exists but nobody holds a
    // lock on it, and that is what marks the process as ended.
    const fs::path folder = recovery / name;
    fs::create_directories(folder);
    std::ofstream(folder / ".owner");
    return folder;
}

// Fills the folder of an ended process with two readable copies and four entries that must not be
// opened: a link, a leftover temporary file, a copy of an unknown class and a folder. Recovery has
// to take the two, report the unknown one and not touch what it can't interpret.
TEST_F(AppStatusTest, RecoveryReopensCopiesAndKeepsWhatItCannotRead)
{
    TBoxRecorder boxes;
    const fs::path rec = FDir.Path() / "rec";
    const fs::path ended = EndedProcessFolder(rec, "4242-0");
    // Given without a closing slash here and with one in other tests; both forms work.
    FApp.SetRecoveryDir(Q(rec.string()));
    {
        TReview unnamed, named;
        unnamed.Text = Q("bez jména");
        named.Text = Q("se jménem");
        named.FileName = Q("/Posudky/A.pos");
        // WriteToFileWH writes the form with the header, the one recovery reads, so the class and
        // the original name travel inside the file. The documents themselves are gone after this
        // block.
        unnamed.WriteToFileWH(Q(ended / "Nepojmenovaný[00000001].pos"));
        named.WriteToFileWH(Q(ended / "A[12345678].pos"));
        named.WriteToFileWH(Q(FDir / "mimo.pos"));
    }
    // The target is a perfectly readable copy outside the folder. Were the link followed, a third
    // document would be recovered and the count below would fail.
    fs::create_symlink(FDir / "mimo.pos", ended / "odkaz.pos");    // not a regular file of the folder
    std::ofstream(ended / ".A.pos~1-0.tmp") << "rozepsaný";        // temporary file of a killed run
    std::ofstream(ended / "Neznámý[0000000A].pos") << Stored("TQXNeznámý");  // class not known here
    fs::create_directory(ended / "slozka");

    EXPECT_EQ(FApp.OpenRecoveredDocuments(), 2);
    ASSERT_EQ(FApp.GetDocumentCount(), 2);
    // The named document comes first: its copy starts with A, the other with N.
    auto *named = dynamic_cast<TReview *>(FApp.Document(0));
    auto *unnamed = dynamic_cast<TReview *>(FApp.Document(1));
    ASSERT_TRUE(named && unnamed);
    EXPECT_EQ(QXToUtf8(named->Text), "se jménem");
    EXPECT_EQ(QXToUtf8(named->TestWindow()->Caption), "/Posudky/A.pos(obnovený)");
    EXPECT_EQ(QXToUtf8(unnamed->Text), "bez jména");
    EXPECT_EQ(QXToUtf8(unnamed->TestWindow()->Caption), "(obnovený)");
    // A recovered document is not stored under its own name yet, so it counts as unsaved, can be
    // edited and holds no stream on the original file.
    for (TReview *doc : {named, unnamed}) {
        EXPECT_FALSE(doc->Saved);
        EXPECT_FALSE(doc->ReadOnly);
        EXPECT_FALSE(doc->FileStream);
    }
    EXPECT_EQ(FApp.GetMRUCount(), 1);  // the unnamed copy adds no empty entry

    // The copy that could not be read is kept, and the user hears of it.
    const std::string unknown = (ended / "Neznámý[0000000A].pos").string();
    // The link, the temporary file and the folder are passed over silently; only the copy that
    // looked like a document gets a message.
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, "Záložní kopii dokumentu nelze obnovit, zůstává uložena: " + unknown);
    EXPECT_EQ(boxes.Boxes[0].Caption, "Upozornění");
    // The recovered copies passed to this process and go with its next autosave; the unreadable
    // one outlives it, and so do the entries autosave never makes.
    EXPECT_EQ(Copies(FApp), (std::vector<std::string>{"A[12345678].pos", "Nepojmenovaný[00000001].pos"}));
    ASSERT_TRUE(FApp.AutoSave(false));
    FApp.WaitForAutoSave();
    // The copies taken over had the names given by the ended process. The pass writes new ones
    // under the current names and removes the old ones, so no document has two copies.
    EXPECT_EQ(Copies(FApp), (std::vector<std::string>{QXToUtf8(named->RecoveryFileName()),
                                                      QXToUtf8(unnamed->RecoveryFileName())}));
    EXPECT_TRUE(fs::exists(unknown));
    EXPECT_TRUE(fs::exists(ended / "odkaz.pos"));
    EXPECT_TRUE(fs::exists(ended / "slozka"));

    FApp.ClearRecoveryDir();
    // The ended process's folder remains because it still holds entries that were not recovered.
    EXPECT_EQ(FolderNames(rec), std::vector<std::string>{"4242-0"});  // this process's folder is gone
    EXPECT_TRUE(fs::exists(unknown));
}

// Two programs of one user share the recovery folder: neither deletes nor reopens the copies of
// the other while it runs; once it has ended without a clean shut-down, its copies come back.
TEST_F(AppStatusTest, RecoveryCopiesOfAnotherRunningProgramAreLeftAlone)
{
    const fs::path rec = FDir.Path() / "rec";
    fs::create_directory(rec);
    // Held by pointer so that the test decides when this program ends, while the other statuses
    // come and go around it.
    auto first = std::make_unique<TQXAppStatus>();
    first->SetRecoveryDir(Q(rec.string()));
    auto *mine = NewReview("první program");
    first->InsertDocWnd(mine->CreateWindow(), mine);
    ASSERT_TRUE(first->AutoSave(false));
    first->WaitForAutoSave();
    const fs::path firstCopy = fs::path(QXToUtf8(first->GetOwnRecoveryDir())) / QXToUtf8(mine->RecoveryFileName());
    ASSERT_TRUE(fs::exists(firstCopy));

    {
        TQXAppStatus second;
        second.SetRecoveryDir(Q(rec.string()));
        // Looks while the first program's copy is already on disk, so the zero comes from its
        // owner being alive and not from an empty folder.
        EXPECT_EQ(second.OpenRecoveredDocuments(), 0);  // the first program is alive
        auto *theirs = NewReview("druhý program");
        second.InsertDocWnd(theirs->CreateWindow(), theirs);
        ASSERT_TRUE(second.AutoSave(false));
        second.WaitForAutoSave();
        // Both statuses live in one process here and still get separate folders, so the process
        // number alone can't be the whole name.
        EXPECT_NE(second.GetOwnRecoveryDir(), first->GetOwnRecoveryDir());
        EXPECT_EQ(Copies(second), std::vector<std::string>{QXToUtf8(theirs->RecoveryFileName())});
        EXPECT_EQ(ReadAll(firstCopy.string()), Stored("TQXReview") + Stored("") + Stored("první program"));
        // Clears with the other program's copy present: only the caller's own folder may go.
        second.ClearRecoveryDir();
        EXPECT_TRUE(fs::exists(firstCopy));
        second.DeleteWnd(theirs->Window);
    }

    // The first program ends without clearing its copies, as a crash would.
    first->DeleteWnd(mine->Window);
    first.reset();
    TQXAppStatus third;
    third.SetRecoveryDir(Q(rec.string()));
    EXPECT_EQ(third.OpenRecoveredDocuments(), 1);
    ASSERT_EQ(third.GetDocumentCount(), 1);
    EXPECT_EQ(QXToUtf8(dynamic_cast<TReview *>(third.Document(0))->Text), "první program");
    third.DeleteWnd(third.Document(0)->Window);
}

TEST(RecoveryDirTest, PrivateFolderPerUserAndInstallation)
{
    testsupport::TempDir home;
    const char *old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    const std::string dir = QXToUtf8(TQXAppStatus::DefaultRecoveryDir());
    // Puts the environment back before any check, so a failing assertion can't leak the temporary
    // folder into later tests. A variable that was unset is removed again instead of being left
    // empty.
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");

    const std::string base = (home.Path() / "Valmero" / "Recovery BQ").string() + "/";
    ASSERT_EQ(dir.rfind(base, 0), 0u) << dir;
    EXPECT_EQ(dir.size(), base.size() + 9);  // eight digits of the installation and "/"
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(fs::status(dir).permissions(), fs::perms::owner_all);
    // The level above the installation's folder is private as well, so other users can't even list
    // the installations.
    EXPECT_EQ(fs::status(base).permissions(), fs::perms::owner_all);
}

// ---- a crash in the middle of an autosave --------------------------------------------------

constexpr int64_t kBigText = 4 << 20;

// The letter changes with each round and repeats after 26: with base 'a', round 1 gives b and
// round 26 gives a again. At 4,194,304 characters a write takes long enough for a kill to land
// inside it.
std::string BigText(int round, char base)
{
    return std::string(kBigText, static_cast<char>(base + round % 26));
}

// Content that a complete write leaves: a full-length text of one repeated letter.
::testing::AssertionResult WholeDocument(const std::string &bytes)
{
    TMemoryStream image;
    testsupport::FillStream(image, bytes);
    TQXString text;
    try {
        text.Read(image);
    } catch (const std::exception &e) {
        return ::testing::AssertionFailure() << "unreadable: " << e.what();
    }
    // A short text means a cut-off write, and bytes left over mean an old, longer tail behind new
    // data.
    if (text.Length() != kBigText || image.Remaining() != 0)
        return ::testing::AssertionFailure() << "length " << text.Length();
    // Two neighbouring rounds use different letters, so a file pieced together from both shows up
    // as a change of letter.
    for (uint32_t i = 1; i < text.Length(); ++i)
        if (text[i] != text[0])
            return ::testing::AssertionFailure() << "mixed content at " << i;
    return ::testing::AssertionSuccess();
}

// Runs in a child process started by the test below, which kills it.
TEST(AutoSaveKillTest, DISABLED_ChildAutoSavesUntilKilled)
{
    // The parent passes the folder in this variable. Without it the test skips itself, even when
    // disabled tests are run on request.
    const char *dir = std::getenv("VALMERO_AUTOSAVE_CHILD");
    if (!dir)
        GTEST_SKIP() << "only as the child of AutoSaveKillTest";
    RegisterDoubles();
    const std::string folder = dir;
    TQXAppStatus app;
    app.SetRecoveryDir(Q(folder + "/rec/"));
    auto *named = NewReview(BigText(0, 'a'), folder + "/report.pos");
    named->MakeBackup = true;
    // Stores round 0 before the first pass, so that round 1 already has a version to turn into
    // report.bak.
    named->WriteToFile(TQXString());
    app.InsertDocWnd(named->CreateWindow(), named);
    auto *unnamed = NewReview(BigText(0, 'A'));
    app.InsertDocWnd(unnamed->CreateWindow(), unnamed);
    // An upper limit for the case that the parent never kills this process: the loop then ends by
    // itself after 30 seconds.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int round = 1; std::chrono::steady_clock::now() < end; ++round) {
        named->Text = TQXString(BigText(round, 'a'));
        unnamed->Text = TQXString(BigText(round, 'A'));
        app.AutoSave(true);
        app.WaitForAutoSave();
        // Signals only after a whole pass. From then on report.pos, report.bak and the unnamed
        // copy all exist, and the parent may kill at any moment.
        if (round == 1)
            Touch(folder + "/ready");
    }
}

TEST(AutoSaveKillTest, KilledDuringAutoSaveLosesNothingAndRecovers)
{
    RegisterDoubles();
    // The delays move the kill to different points of a pass.
    for (int delayMs : {0, 7, 23}) {
        SCOPED_TRACE(delayMs);
        testsupport::TempDir dir;
        fs::create_directory(dir.Path() / "rec");
        fs::permissions(dir.Path() / "rec", fs::perms::owner_all);

        // The helper returns an empty string on success and otherwise the reason, which the
        // comparison prints.
        ASSERT_EQ(testsupport::RunChildUntilReadyAndKill("AutoSaveKillTest.DISABLED_ChildAutoSavesUntilKilled",
                                                         "VALMERO_AUTOSAVE_CHILD", dir.Path(), std::chrono::seconds(60),
                                                         std::chrono::milliseconds(delayMs)),
                  "");

        // Which round survived depends on timing, so only completeness is checked: the old version
        // or the new one, but not a part of either.
        EXPECT_TRUE(WholeDocument(ReadAll(dir / "report.pos")));
        EXPECT_TRUE(WholeDocument(ReadAll(dir / "report.bak")));

        TQXAppStatus app;
        app.SetRecoveryDir(Q(dir / "rec/"));
        // One copy only: with own files on, the named document went to report.pos and left no
        // copy, and a temporary file cut off by the kill must not count as a document.
        EXPECT_EQ(app.OpenRecoveredDocuments(), 1);
        ASSERT_EQ(app.GetDocumentCount(), 1);
        auto *recovered = dynamic_cast<TReview *>(app.Document(0));
        ASSERT_TRUE(recovered);
        EXPECT_EQ(QXToUtf8(recovered->TestWindow()->Caption), "(obnovený)");
        // Writes the recovered text back to a stream so that the same check as for the files can
        // judge it.
        TMemoryStream image;
        recovered->Write(image);
        EXPECT_TRUE(WholeDocument(testsupport::StreamBytes(image)));
        app.DeleteWnd(recovered->Window);
    }
}

}  // namespace
