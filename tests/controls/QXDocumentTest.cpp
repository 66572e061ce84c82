// The document base: safe save with backup, held and locked files, read-only fallback,
// duplicate opens, the recovery form and one-document autosave.
#include "QXDocumentDoubles.h"

#include "FaultySystem.h"
#include "FileLock.h"
#include "HookGuard.h"
#include "LockHolder.h"
#include "QXComDef.h"
#include "QXException.h"
#include "SystemError.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace docdoubles;
namespace fs = std::filesystem;

namespace {

// Gives each test its own temporary folder with two fixed paths in it, plus helpers that put files
// there with or without a document. Nothing here creates report.pos or report.bak; a test that
// needs them on disk makes them first, by a save or with WriteFile.
class DocumentTest : public ::testing::Test {
protected:
    // Runs before each test body. Tests declared with plain TEST don't get it, so those that need
    // the doubles call RegisterDoubles themselves.
    void SetUp() override { RegisterDoubles(); }

    // The result has text but no file name, so its first save must be given a path; later saves
    // may pass an empty name. The caller owns it, unlike the documents below that are made with a
    // bare new and handed to the application status.
    std::unique_ptr<TReview> Review(const std::string &text)
    {
        auto doc = std::make_unique<TReview>();
        doc->Text = Q(text);
        return doc;
    }

    // Writes the same stored form that the tests expect from a save. The stream is a temporary
    // that closes at the end of the statement, so the file is complete and no longer open here
    // when a document or another process takes it.
    void WriteFile(const std::string &path, const std::string &text) { std::ofstream(path) << Stored(text); }

    // Must stay above FPath and FBak: members are initialized in declaration order, and both paths
    // are built from this folder.
    testsupport::TempDir FDir;
    std::string FPath = FDir / "report.pos";
    std::string FBak = FDir / "report.bak";
};

// Only a dot after the last separator may start an extension, and both "/" and "\" count as
// separators. Cutting "C:\data.old\report" at its last dot would give "C:\data.bak", a file in
// another folder. In "a.b.pos" only the last part goes, which leaves "a.b.bak".
TEST(DocumentNamesTest, BackupNameReplacesExtensionOfTheNamePartOnly)
{
    struct Case {
        const char *path, *backup;
    } cases[] = {
        {"report.pos", "report.bak"},
        {"/home/u/Posudky/report.pos", "/home/u/Posudky/report.bak"},
        {"C:\\data.old\\report", "C:\\data.old\\report.bak"},  // the dot is in a folder name
        {"/data.old/report", "/data.old/report.bak"},
        {"a.b.pos", "a.b.bak"},
        {"/x/.valmero", "/x/.valmero.bak"},  // a hidden name has no extension
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXToUtf8(TQXDocument::BackupName(c.path)), c.backup) << c.path;
    // An extension comes back without its dot and in its original case, and a name that has none
    // gives an empty string.
    EXPECT_EQ(QXToUtf8(TQXDocument::ExtensionOf("C:\\data.old\\report")), "");
    EXPECT_EQ(QXToUtf8(TQXDocument::ExtensionOf("/a/b.POS")), "POS");
}

// The name is built from the document's base name, eight characters in brackets and the extension.
// For a named document the bracketed part follows the full path, so two files called A.pos in
// different folders don't overwrite each other's copies. Unnamed documents have no path to tell
// them apart, yet must still differ.
TEST(DocumentNamesTest, RecoveryNamesKeepDocumentsApart)
{
    RegisterDoubles();
    TReview unnamed1, unnamed2, a1, a2, a1again;
    a1.FileName = Q("/Posudky/A.pos");
    a2.FileName = Q("/Archiv/A.pos");
    a1again.FileName = Q("/Posudky/A.pos");
    const std::string u1 = QXToUtf8(unnamed1.RecoveryFileName());
    const std::string u2 = QXToUtf8(unnamed2.RecoveryFileName());
    EXPECT_EQ(u1.rfind("Nepojmenovaný[", 0), 0u) << u1;
    // Sizes are in UTF-8 bytes, where the accented letter takes two on both sides, so equal sizes
    // mean eight bytes between the brackets.
    EXPECT_EQ(u1.size(), std::string("Nepojmenovaný[12345678].pos").size());
    EXPECT_NE(u1, u2);
    const std::string n1 = QXToUtf8(a1.RecoveryFileName());
    EXPECT_EQ(n1.rfind("A[", 0), 0u) << n1;
    EXPECT_EQ(n1.substr(n1.size() - 4), ".pos");
    EXPECT_NE(n1, QXToUtf8(a2.RecoveryFileName()));
    // A separate object with the same path gets the same name, so the name of a named document may
    // not depend on the object.
    EXPECT_EQ(n1, QXToUtf8(a1again.RecoveryFileName()));
    // The optional argument varies the name for one and the same document.
    EXPECT_NE(n1, QXToUtf8(a1.RecoveryFileName(1)));
}

TEST_F(DocumentTest, SaveKeepsPreviousVersionAsBakAndHoldsTheFile)
{
    auto doc = Review("první");
    doc->WriteToFile(Q(FPath));
    EXPECT_EQ(ReadAll(FPath), Stored("první"));
    EXPECT_FALSE(fs::exists(FBak));  // no backup asked for

    doc->MakeBackup = true;
    doc->Text = Q("druhá");
    // An empty name means the document's own FileName, which the first save set.
    doc->WriteToFile(TQXString());
    EXPECT_EQ(ReadAll(FPath), Stored("druhá"));
    EXPECT_EQ(ReadAll(FBak), Stored("první"));

    doc->Text = Q("třetí");
    doc->WriteToFile(TQXString());
    EXPECT_EQ(ReadAll(FPath), Stored("třetí"));
    EXPECT_EQ(ReadAll(FBak), Stored("druhá"));

    EXPECT_TRUE(doc->Saved);
    EXPECT_FALSE(doc->ReadOnly);
    ASSERT_TRUE(doc->FileStream);
    EXPECT_TRUE(os::IsFileLocked(FPath));
    // Comparing the whole folder listing also shows that a save leaves no temporary file behind.
    EXPECT_EQ(FolderNames(FDir.Path()), (std::vector<std::string>{"report.bak", "report.pos"}));
    doc.reset();
    EXPECT_FALSE(os::IsFileLocked(FPath));  // closing the document frees the file
}

// A save puts a new file in the old one's place, so the old mode has to be carried over
// explicitly; otherwise the new file would get whatever mode it was created with. 0640 is owner
// read and write, group read.
TEST_F(DocumentTest, SaveKeepsTheModeOfTheFileItReplaces)
{
    auto doc = Review("a");
    doc->WriteToFile(Q(FPath));
    fs::permissions(FPath, fs::perms(0640));
    doc->WriteToFile(TQXString());
    EXPECT_EQ(fs::status(FPath).permissions(), fs::perms(0640));
}

// Each case starts from two good saves, so both report.pos and report.bak exist with known,
// different contents before the fault is armed. After the failures the files, the document's state
// and the folder listing must be as they were.
TEST_F(DocumentTest, FailedSaveKeepsOriginalAndReports)
{
    struct Case {
        const char *what;
        void (*arm)(testsupport::FaultySystem &, const std::string &folder);
        int error;  // the system's reason the message must give
    } cases[] = {
        {"folder refuses new files", [](testsupport::FaultySystem &s, const std::string &f) { s.ReadOnlyFolder = f; },
         EACCES},
        {"disk full", [](testsupport::FaultySystem &s, const std::string &) { s.FailNthWrite(1); }, ENOSPC},
        {"rename fails", [](testsupport::FaultySystem &s, const std::string &) { s.FailRenameTo = ".pos"; }, EIO},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = Review("původní");
        doc->MakeBackup = true;
        doc->WriteToFile(Q(FPath));
        doc->Text = Q("nová");
        doc->WriteToFile(TQXString());  // report.bak now holds "původní"
        doc->Text = Q("nejnovější");
        // A successful save leaves Saved true, so it is cleared here to make the check after the
        // loop show that a failed save didn't set it.
        doc->Saved = false;
        // Created only after the two preparing saves, which must succeed, and destroyed at the end
        // of each pass so that one case's fault doesn't reach the next.
        testsupport::FaultySystem faults;
        c.arm(faults, FDir.Path().string());
        // Tries both kinds of save under the same fault: over the document's own file, and under a
        // new name that doesn't exist yet.
        for (const std::string &target : {FPath, FDir / "jinam.pos"}) {
            try {
                doc->WriteToFile(Q(target));
                // ADD_FAILURE lets the second target and the checks below still run, where FAIL
                // would leave the test.
                ADD_FAILURE() << "no exception for " << target;
            } catch (const EQXException &e) {
                // The message names the path the caller asked for, not a temporary file, and ends
                // with the system's text for the error.
                EXPECT_EQ(QXToUtf8(e.Message()), "Soubor " + target + " nelze uložit: " + os::ErrorText(c.error));
            }
        }
        EXPECT_EQ(ReadAll(FPath), Stored("nová"));
        // The backup must survive as well: had the rotation been left done when the save failed,
        // report.bak would read "nová" here.
        EXPECT_EQ(ReadAll(FBak), Stored("původní"));
        EXPECT_EQ(QXToUtf8(doc->FileName), FPath);  // a failed "save as" does not rename
        EXPECT_FALSE(doc->Saved);
        EXPECT_FALSE(doc->ReadOnly);  // never read-only in place of an error
        // The document must still hold its old file after the failure; only a successful save may
        // exchange the stream.
        EXPECT_TRUE(doc->FileStream);
        EXPECT_EQ(FolderNames(FDir.Path()), (std::vector<std::string>{"report.bak", "report.pos"}));
    }
}

// A save doesn't create folders. The document had no name before, and it must not take the name of
// a target that was never written.
TEST_F(DocumentTest, SaveIntoMissingFolderReports)
{
    auto doc = Review("x");
    const std::string target = FDir / "chybí/report.pos";
    EXPECT_THROW(doc->WriteToFile(Q(target)), EQXException);
    EXPECT_TRUE(doc->FileName.IsEmpty());
    EXPECT_FALSE(doc->Saved);
}

TEST_F(DocumentTest, SaveRefusesFileHeldByAnotherProgram)
{
    WriteFile(FPath, "cizí");
    testsupport::LockHolder holder(FPath);
    // Without a lock really held, the save would succeed and the test would fail for a reason that
    // has nothing to do with the document.
    ASSERT_TRUE(holder.Holding());
    auto doc = Review("můj");
    try {
        doc->WriteToFile(Q(FPath));
        FAIL() << "saved over a held file";
    } catch (const EQXException &e) {
        EXPECT_EQ(QXToUtf8(e.Message()),
                  "Soubor " + FPath +
                      " nelze uložit: Proces nemůže získat přístup k souboru, neboť jej právě využívá jiný proces.");
    }
    // The holder's content must be untouched, so the refusal has to come before anything replaces
    // the file.
    EXPECT_EQ(ReadAll(FPath), Stored("cizí"));
}

// Another user who can write into a shared folder swaps the temporary file of a save for a
// link to a file of ours elsewhere, right after its exclusive create: the save must neither
// write into that file nor change its mode.
TEST_F(DocumentTest, SaveNeverWritesThroughALinkSwappedInForItsTemporaryFile)
{
    // Lies in the same folder as the save, so the hook below must be able to tell it from the
    // temporary file.
    const std::string victim = FDir / "soukromý.txt";
    WriteFile(victim, "tajné");
    fs::permissions(victim, fs::perms(0600));
    testsupport::FaultySystem faults;
    // Called with the path of a file just created. It reacts only to files directly in the test
    // folder, which is where the save makes its temporary file.
    faults.AfterCreate = [&](const std::string &path) {
        if (path == victim || fs::path(path).parent_path() != FDir.Path())
            return;
        // The name must be freed first, because create_symlink fails on a path that exists.
        fs::remove(path);
        fs::create_symlink(victim, path);
    };
    auto doc = Review("dokument");
    EXPECT_THROW(doc->WriteToFile(Q(FPath)), EQXException);
    EXPECT_EQ(ReadAll(victim), Stored("tajné"));
    // Checked apart from the content: a save also sets a mode, and setting it by path would follow
    // the link and change this file's mode.
    EXPECT_EQ(fs::status(victim).permissions(), fs::perms(0600));
    EXPECT_FALSE(doc->Saved);
}

// The swap comes after the write, before the rename: the file renamed into place is not the one
// written, so the save must not report success.
TEST_F(DocumentTest, SaveFailsWhenItsTemporaryFileIsSwappedBeforeTheRename)
{
    auto doc = Review("první");
    doc->WriteToFile(Q(FPath));
    doc->Text = Q("druhý");
    doc->Saved = false;
    testsupport::FaultySystem faults;
    // Several renames may pass through here, such as one for a backup; only the one that puts the
    // new file at FPath is of interest.
    faults.BeforeRename = [&](const std::string &from, const std::string &to) {
        if (to != FPath)
            return;
        // Moves the written file aside and puts another under its old name. The rename that
        // follows still finds a file at the path it expects and can succeed, so a success code
        // from it isn't enough to report a save.
        fs::rename(from, FDir / "ukradený");
        std::ofstream(from) << "podstrčený";
    };
    try {
        doc->WriteToFile(TQXString());
        FAIL() << "a swapped save reported success";
    } catch (const EQXException &e) {
        EXPECT_EQ(QXToUtf8(e.Message()), "Soubor " + FPath + " nelze uložit: soubor byl během ukládání zaměněn jiným souborem");
    }
    // Only the document's state is checked, not what FPath holds, since the foreign file may
    // already be in place by then.
    EXPECT_FALSE(doc->Saved);
}

// On POSIX systems a rename needs write permission on the folder, not on the file it replaces. The
// rename alone would therefore let this save through, so the target's own permission has to be
// looked at first.
TEST_F(DocumentTest, SaveRefusesToReplaceAFileWithoutWritePermission)
{
    const std::string other = FDir / "cizí.pos";
    WriteFile(other, "chráněný");
    testsupport::FaultySystem faults;
    faults.ReadOnlyFile = other;
    auto doc = Review("můj");
    EXPECT_THROW(doc->WriteToFile(Q(other)), EQXException);
    EXPECT_EQ(ReadAll(other), Stored("chráněný"));
    EXPECT_TRUE(doc->FileName.IsEmpty());
}

// The controls' upward hooks go back to their defaults with the one guard too.
TEST(DocumentHooksTest, GuardResetsBusyNoticeAndSystemColours)
{
    RegisterDoubles();
    // Read before any provider is set, so the last check compares with the default colour and not
    // with a guess.
    const TColor standard = GetSysColor(eSysColor::Window);
    {
        // The inner block ends the guard's life before the checks below; the hooks are set after
        // the guard exists, and its destructor must put them back.
        testsupport::HookGuard guard;
        TQXDocument::BusyNotice = [](const TQXString &) -> std::unique_ptr<TQXBusyNotice> { return nullptr; };
        SetSysColorProvider([](eSysColor) -> TColor { return 0x123456; });
        ASSERT_EQ(GetSysColor(eSysColor::Window), TColor(0x123456));
    }
    EXPECT_EQ(TQXDocument::BusyNotice, nullptr);
    EXPECT_EQ(GetSysColor(eSysColor::Window), standard);
}

// Adds an application status and a recorder for message boxes. A successful ReadFromFile hands the
// document over to the status, so tests that expect success create it with new and never delete
// it. Where the open must fail, the document is a local object, as nothing takes it over.
class DocumentOpenTest : public DocumentTest {
protected:
    // Registered documents belong to the application status; closing their windows frees them.
    void TearDown() override
    {
        // Deleting shortens the list, so the loop takes window 0 each time instead of counting up.
        while (FApp.GetNumDocWnd() > 0)
            FApp.DeleteDocWnd(FApp.GetDocWindow(0));
    }

    TQXAppStatus FApp;
    TBoxRecorder FBoxes;
};

TEST_F(DocumentOpenTest, OpenReadsRegistersShowsAndHoldsTheFile)
{
    WriteFile(FPath, "obsah");
    auto *doc = new TReview;
    ASSERT_TRUE(doc->ReadFromFile(Q(FPath)));
    EXPECT_EQ(QXToUtf8(doc->Text), "obsah");
    EXPECT_FALSE(doc->ReadOnly);
    EXPECT_TRUE(doc->FileStream);
    EXPECT_TRUE(os::IsFileLocked(FPath));
    EXPECT_EQ(FApp.GetDocumentCount(), 1);
    EXPECT_EQ(FApp.ActiveDocument(), doc);
    EXPECT_EQ(FApp.ActiveWindow(), doc->Window);
    EXPECT_EQ(QXToUtf8(doc->TestWindow()->Caption), FPath);
    EXPECT_EQ(doc->TestWindow()->ShowCount, 1);
    EXPECT_EQ(QXToUtf8(FApp.GetMRUItem(0)), "");  // the only entry is open
    EXPECT_TRUE(FBoxes.Boxes.empty());
    // After this call doc points to a freed object; only the path may be used from here on.
    EXPECT_TRUE(FApp.DeleteWnd(doc->Window));  // frees the document and its file
    EXPECT_FALSE(os::IsFileLocked(FPath));
}

TEST_F(DocumentOpenTest, SecondOpenOfSameFileActivatesTheFirst)
{
    WriteFile(FPath, "obsah");
    auto *first = new TReview;
    ASSERT_TRUE(first->ReadFromFile(Q(FPath)));
    // Registered by hand and made active, so that bringing the first document to the front is a
    // visible change. Its file doesn't exist, and nothing reads it.
    auto *other = new TReview;
    other->FileName = Q("/jinde.pos");
    FApp.InsertDocWnd(other->CreateWindow(), other);
    FApp.ChangeActiveWnd(other->Window);

    // A local object, because the refused open must not register it; a registered one would be
    // freed twice.
    TReview second;
    EXPECT_FALSE(second.ReadFromFile(Q(FPath)));
    ASSERT_EQ(FBoxes.Boxes.size(), 1u);
    EXPECT_EQ(FBoxes.Boxes[0].Text, "Soubor " + FPath +
                                        " je již otevřen. Soubor bude nyní pouze zobrazen a nebude znovu načítán z disku.");
    EXPECT_EQ(FBoxes.Boxes[0].Caption, "Upozornění");
    EXPECT_EQ(FBoxes.Boxes[0].Flags, unsigned(MB_OK));
    EXPECT_EQ(FApp.ActiveWindow(), first->Window);
    EXPECT_EQ(FApp.ActiveDocument(), first);
    // One showing comes from the first document's own open, the other from the refused second
    // open.
    EXPECT_EQ(first->TestWindow()->ShowCount, 2);
    EXPECT_EQ(second.Window, nullptr);
    // Counts the first document and the one inserted by hand, not the refused one.
    EXPECT_EQ(FApp.GetDocumentCount(), 2);
}

// The two names differ only in the case of one letter, so the check for an open file must compare
// case. The test needs a file system that does so too; elsewhere the second WriteFile would
// overwrite the first file.
TEST_F(DocumentOpenTest, SameNameInOtherCaseIsAnotherFile)
{
    const std::string upper = FDir / "Report.pos";
    WriteFile(FPath, "malé");
    WriteFile(upper, "velké");
    auto *first = new TReview;
    auto *second = new TReview;
    ASSERT_TRUE(first->ReadFromFile(Q(FPath)));
    ASSERT_TRUE(second->ReadFromFile(Q(upper)));
    EXPECT_EQ(QXToUtf8(second->Text), "velké");
    EXPECT_TRUE(FBoxes.Boxes.empty());
}

TEST_F(DocumentOpenTest, FileHeldByAnotherProcessOpensReadOnly)
{
    WriteFile(FPath, "sdílený");
    testsupport::LockHolder holder(FPath);
    ASSERT_TRUE(holder.Holding());
    auto *doc = new TReview;
    // Opening read-only counts as success: the call returns true and registers the document, and
    // the user gets one warning.
    ASSERT_TRUE(doc->ReadFromFile(Q(FPath)));
    ASSERT_EQ(FBoxes.Boxes.size(), 1u);
    EXPECT_EQ(FBoxes.Boxes[0].Text, "Soubor nelze otevřít pro zápis, bude otevřen pro čtení");
    EXPECT_EQ(FBoxes.Boxes[0].Caption, "Upozornění");
    EXPECT_EQ(FBoxes.Boxes[0].Flags, unsigned(MB_OK | MB_ICONWARNING | MB_TASKMODAL));
    EXPECT_TRUE(doc->ReadOnly);
    EXPECT_FALSE(doc->FileStream);  // a read-only document leaves the file to its holder
    EXPECT_EQ(QXToUtf8(doc->Text), "sdílený");
    EXPECT_EQ(FApp.ActiveDocument(), doc);
}

TEST_F(DocumentOpenTest, FileLetGoByAnotherProcessOpensForWritingAgain)
{
    const std::string other = FDir / "jiný.pos";
    WriteFile(FPath, "první");
    WriteFile(other, "druhý");
    testsupport::LockHolder first(FPath);
    testsupport::LockHolder second(other);
    ASSERT_TRUE(first.Holding() && second.Holding());
    // The second holder keeps its lock, so the test shows that each file is judged by itself: the
    // first opens for writing, the second read-only.
    first.Release();  // the other holder still runs

    auto *free = new TReview;
    ASSERT_TRUE(free->ReadFromFile(Q(FPath)));
    EXPECT_FALSE(free->ReadOnly);
    EXPECT_TRUE(free->FileStream);
    auto *held = new TReview;
    ASSERT_TRUE(held->ReadFromFile(Q(other)));
    EXPECT_TRUE(held->ReadOnly);
    // The single box belongs to the file that is still held; the released one opened without a
    // warning.
    EXPECT_EQ(FBoxes.Boxes.size(), 1u);
}

// A read-only document does not hold its file and must not be saved over it; under another
// name it may be saved, and is then writable again.
TEST_F(DocumentOpenTest, ReadOnlyDocumentIsNotSavedOverItsFile)
{
    WriteFile(FPath, "jen ke čtení");
    auto *doc = new TReview;
    {
        // The fault ends with this block, before the saves. The file is writable again by then, so
        // the refusals below must come from the document's own ReadOnly state and not from the
        // system.
        testsupport::FaultySystem faults;
        faults.ReadOnlyFile = FPath;  // a file without write permission
        ASSERT_TRUE(doc->ReadFromFile(Q(FPath)));
    }
    ASSERT_TRUE(doc->ReadOnly);
    doc->Text = Q("změněno");
    // Naming the file explicitly must be refused just as an empty name is; otherwise passing the
    // document's own path would get round the rule.
    for (const TQXString &name : {TQXString(), Q(FPath)}) {
        try {
            doc->WriteToFile(name);
            ADD_FAILURE() << "saved over a read-only document's file";
        } catch (const EQXException &e) {
            EXPECT_EQ(QXToUtf8(e.Message()),
                      "Soubor " + FPath + " nelze uložit: dokument je otevřen pouze pro čtení, uložte jej pod jiným jménem");
        }
    }
    EXPECT_EQ(ReadAll(FPath), Stored("jen ke čtení"));
    EXPECT_TRUE(doc->ReadOnly);

    const std::string copy = FDir / "kopie.pos";
    doc->WriteToFile(Q(copy));
    EXPECT_EQ(ReadAll(copy), Stored("změněno"));
    EXPECT_FALSE(doc->ReadOnly);
    EXPECT_TRUE(doc->FileStream);
}

// A writable file in a folder that takes no new files could never be saved (a save makes a new
// file beside it): it opens read-only with the warning instead of failing at every save.
TEST_F(DocumentOpenTest, FileInAFolderThatTakesNoNewFilesOpensReadOnly)
{
    WriteFile(FPath, "obsah");
    testsupport::FaultySystem faults;
    // The file itself stays writable and unlocked. Trying to open it for writing wouldn't reveal
    // the problem, so the open has to find out about the folder too.
    faults.ReadOnlyFolder = FDir.Path().string();
    auto *doc = new TReview;
    ASSERT_TRUE(doc->ReadFromFile(Q(FPath)));
    EXPECT_TRUE(doc->ReadOnly);
    EXPECT_FALSE(doc->FileStream);
    EXPECT_EQ(QXToUtf8(doc->Text), "obsah");
    ASSERT_EQ(FBoxes.Boxes.size(), 1u);
    EXPECT_EQ(FBoxes.Boxes[0].Text, "Soubor nelze otevřít pro zápis, bude otevřen pro čtení");
}

// A missing file is no error here: the call succeeds, keeps the given name and shows an empty
// document. There is no stream, as there is nothing on disk to hold.
TEST_F(DocumentOpenTest, MissingFileGivesEmptyNamedDocument)
{
    auto *doc = new TReview;
    ASSERT_TRUE(doc->ReadFromFile(Q(FDir / "nový.pos")));
    EXPECT_TRUE(doc->Text.IsEmpty());
    EXPECT_EQ(QXToUtf8(doc->FileName), FDir / "nový.pos");
    EXPECT_FALSE(doc->FileStream);
    EXPECT_EQ(doc->TestWindow()->ShowCount, 1);
    EXPECT_TRUE(FBoxes.Boxes.empty());
}

TEST_F(DocumentOpenTest, DamagedFileIsReportedAndNotRegistered)
{
    // Lengths are four bytes, lowest first: "64 00 00 00" is 100. The second case ends after two
    // of those four bytes, so it fails while the length is read and gives another reason.
    const struct {
        const char *What, *Bytes, *Reason;
    } cases[] = {
        {"the text claims 100 bytes, 2 follow", "64 00 00 00 61 62", "špatná délka načítaných dat"},
        {"the text's length cut short", "64 00", "data končí dříve, než měla"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        // The recorder lives as long as the test, so the first case's box must go before the
        // second is counted.
        FBoxes.Boxes.clear();
        std::ofstream(FPath, std::ios::binary | std::ios::trunc) << testsupport::HexBytes(c.Bytes);
        TReview doc;
        EXPECT_FALSE(doc.ReadFromFile(Q(FPath)));
        // one box naming the file and what its reader found
        ASSERT_EQ(FBoxes.Boxes.size(), 1u);
        EXPECT_EQ(FBoxes.Boxes[0].Text, "Soubor " + FPath + " je poškozený nebo neúplný (" + c.Reason + ").");
        EXPECT_EQ(FBoxes.Boxes[0].Caption, "Chyba");
        EXPECT_EQ(FApp.GetDocumentCount(), 0);
        EXPECT_FALSE(doc.FileStream);
        // Checked while doc still exists: the failed read itself must let the file go, not the
        // document's destructor.
        EXPECT_FALSE(os::IsFileLocked(FPath));
    }
}

// The recovery form puts the class name and the document's file name before the content, so the
// copy alone is enough to rebuild the document. It is tried with an unnamed and a named document.
TEST_F(DocumentTest, RecoveryFormRoundTrip)
{
    for (const char *name : {"", "/Posudky/A.pos"}) {
        SCOPED_TRACE(name);
        auto doc = Review("rozpracováno");
        doc->FileName = Q(name);
        const std::string wh = FDir / "kopie.pos";
        doc->WriteToFileWH(Q(wh));
        EXPECT_EQ(ReadAll(wh), Stored("TQXReview") + Stored(name) + Stored("rozpracováno"));
        // The copy holds unsaved content, so only its owner may read or write it.
        EXPECT_EQ(fs::status(wh).permissions(), fs::perms(0600));

        // The caller owns the returned document, here through the unique_ptr.
        std::unique_ptr<TQXDocument> back(TQXDocument::ReadFromFileWH(Q(wh)));
        ASSERT_TRUE(back);
        auto *review = dynamic_cast<TReview *>(back.get());
        ASSERT_TRUE(review);
        EXPECT_EQ(QXToUtf8(review->Text), "rozpracováno");
        // The name comes from inside the copy, not from the path it was read from.
        EXPECT_EQ(QXToUtf8(review->FileName), name);
        EXPECT_FALSE(review->FileStream);
        EXPECT_FALSE(review->ReadOnly);
        // The content exists only in the copy, so the document must count as unsaved; it also
        // holds no file, even when it has a name.
        EXPECT_FALSE(review->Saved);
        EXPECT_EQ(review->TestWindow()->ShowCount, 1);
    }
}

// Each case breaks another step: finding the class, getting a document from it, or reading the
// content. "10 00 00 00 61" claims 16 bytes and has one. "FF FF FF 7F" claims 2147483647 with two
// bytes left, so the length must be checked against the file before it is relied on.
TEST_F(DocumentTest, RecoveryFormThatNamesNoDocumentGivesNull)
{
    struct Case {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"unknown class", Stored("TQXNeznamy") + Stored("") + Stored("x")},
        {"registered class that is no document", Stored("TQXBasic") + Stored("") + Stored("x")},
        {"abstract document class", Stored("TQXDocument") + Stored("") + Stored("x")},
        {"content cut short", Stored("TQXReview") + Stored("") + testsupport::HexBytes("10 00 00 00 61")},
        {"class name longer than the file", testsupport::HexBytes("FF FF FF 7F 54 51")},
    };
    const std::string wh = FDir / "kopie.pos";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(wh, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_EQ(TQXDocument::ReadFromFileWH(Q(wh)), nullptr);
    }
    // A file that can't be opened throws instead of giving null, so a caller can tell it from a
    // copy with unusable content.
    EXPECT_THROW(TQXDocument::ReadFromFileWH(Q(FDir / "chybí.pos")), EFOpenError);
}

// A flush only finishes what WriteToAutoSaveStream prepared. The document has a name here, so a
// flush that fell back on an ordinary save would create report.pos.
TEST_F(DocumentTest, FlushWithoutPhaseOneDoesNothing)
{
    auto doc = Review("x");
    doc->FileName = Q(FPath);
    doc->FlushAutoSaveStream();
    EXPECT_FALSE(fs::exists(FPath));
    EXPECT_FALSE(doc->Saved);
}

TEST_F(DocumentTest, AutoSaveToOwnFileRotatesBackupAndHoldsNewFile)
{
    auto doc = Review("v1");
    doc->MakeBackup = true;
    doc->WriteToFile(Q(FPath));
    doc->Text = Q("v2");
    doc->Saved = false;
    // Phase one only fills AutoSaveStream; the flush then brings it to disk with the same backup
    // rotation as a manual save. The stream is dropped afterwards, so another flush would find
    // nothing to do.
    doc->WriteToAutoSaveStream(TQXString());
    EXPECT_TRUE(doc->AutoSaveStream);
    doc->FlushAutoSaveStream();
    EXPECT_FALSE(doc->AutoSaveStream);
    EXPECT_EQ(ReadAll(FPath), Stored("v2"));
    EXPECT_EQ(ReadAll(FBak), Stored("v1"));
    EXPECT_TRUE(doc->Saved);
    EXPECT_TRUE(doc->FileStream);
    EXPECT_TRUE(os::IsFileLocked(FPath));
}

// This variant writes the recovery form to a separate path. Unlike an autosave to the document's
// own file, it must neither set Saved nor make the document hold the copy.
TEST_F(DocumentTest, AutoSaveRecoveryCopyLeavesDocumentUnsaved)
{
    auto doc = Review("neuloženo");
    const std::string copy = FDir / "kopie.pos";
    doc->WriteToAutoSaveStreamWH(Q(copy));
    doc->FlushAutoSaveStream();
    EXPECT_EQ(ReadAll(copy), Stored("TQXReview") + Stored("") + Stored("neuloženo"));
    EXPECT_FALSE(doc->Saved);  // closing it must still ask
    EXPECT_FALSE(doc->FileStream);
}

TEST_F(DocumentTest, FailedAutoSaveReportsAndKeepsOriginal)
{
    TBoxRecorder boxes;
    auto doc = Review("v1");
    doc->WriteToFile(Q(FPath));
    doc->Text = Q("v2");
    doc->Saved = false;
    // Runs before the fault is armed, so phase one succeeds and the failure falls into the flush.
    doc->WriteToAutoSaveStream(TQXString());
    {
        testsupport::FaultySystem faults;
        faults.FailNthWrite(1);
        // The flush must not throw: a failure is shown in a message box, whose text wraps the
        // message an ordinary save would give.
        doc->FlushAutoSaveStream();
    }
    EXPECT_EQ(ReadAll(FPath), Stored("v1"));
    EXPECT_FALSE(doc->Saved);
    EXPECT_FALSE(doc->ReadOnly);
    EXPECT_TRUE(os::IsFileLocked(FPath));  // still held: the old stream was never let go
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text,
              "Soubor nelze automaticky uložit - Soubor " + FPath + " nelze uložit: " + os::ErrorText(ENOSPC));
    EXPECT_EQ(boxes.Boxes[0].Caption, "Nastala výjimka");
}

}  // namespace
