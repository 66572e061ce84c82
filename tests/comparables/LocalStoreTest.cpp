// The local comparables store in a temporary folder: the list and item files, identifiers,
// two programs on one store, damaged and newer files, a full disk, the local search, the
// thumbnails and the imports of the older program's files.
#include "LocalStore.h"

#include "Cp1250.h"
#include "DataModuleDPN.h"
#include "DpnClasses.h"
#include "FaultySystem.h"
#include "FileLock.h"
#include "HeapPeak.h"
#include "HookGuard.h"
#include "PhotoFixture.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDate.h"
#include "QXException.h"
#include "QXFile.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXRichTextStore.h"
#include "RecordingWaitWindow.h"
#include "RulesTestSupport.h"
#include "Streams.h"
#include "System.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <map>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;
using Object = std::unique_ptr<TQXDataClassObject>;
using deposittest::JpegBytes;
using deposittest::SetFile;

// The caller owns the record. With the default DpnNoId the store hands out an identifier at the
// save; a number given here is kept, as the tests with 3, 5 and 7 rely on.
Object NewItem(const char *name, uint32_t id = DpnNoId)
{
    Object item(TQXDataClassObject::CreateDCO(DpnItemClass()));
    item->SetString("Nazev", name);
    item->SetDword("NemovitostId", id);
    return item;
}

// Reads the names from the list in memory, so records not saved yet are included. The result is
// sorted, which lets the tests compare it with a fixed list whatever order a load or a rebuild put
// the records in.
std::vector<std::string> Names(TProvDB &store)
{
    std::vector<std::string> out;
    for (uint16_t i = 0; i < store.Items().GetSize(); ++i)
        out.push_back(QXToUtf8(dynamic_cast<TQXDataObject *>(store.Items().GetItem(i))->GetString("Nazev")));
    std::sort(out.begin(), out.end());
    return out;
}

// The pointer leads into the store's own list, so the store keeps owning the record and the
// pointer lasts only as long as the record does. The first match wins, so names within a test have
// to differ. Many callers use the result at once and count on the name being present.
TQXDataObject *Find(TProvDB &store, const char *name)
{
    for (uint16_t i = 0; i < store.Items().GetSize(); ++i) {
        auto *r = dynamic_cast<TQXDataObject *>(store.Items().GetItem(i));
        if (QXToUtf8(r->GetString("Nazev")) == name)
            return r;
    }
    return nullptr;
}

// A store in a temporary folder with its own hook guard, wait windows recorded and message
// boxes collected.
class LocalStoreTest : public ::testing::Test {
protected:
    testsupport::HookGuard Guard;
    // The order of these members matters. Folder is built from Dir, so Dir comes first, and Sink
    // writes into Messages, so Messages is declared before it and is destroyed after it.
    testsupport::TempDir Dir;
    testsupport::RecordingWaitWindows Windows;
    std::vector<std::string> Messages;
    // Each message is answered with IDOK straight away, so no test waits for a user. The text is
    // kept as UTF-8, and tests compare it with literals in this source.
    TQXMessageSinkGuard Sink{[this](const TQXString &text, const TQXString &, unsigned) {
        Messages.push_back(QXToUtf8(text));
        return IDOK;
    }};
    // Only the path is made here. The DPN folder itself does not exist yet, which lets the tests
    // see the store make it at its first load.
    std::string Folder = (Dir.Path() / "DPN").string();

    // The mode is global and one test switches it off, so it is set again before each test of this
    // fixture.
    void SetUp() override { SetDpnLocalStore(true); }
    std::string At(const std::string &name) const { return Folder + "/" + name; }
};

TEST_F(LocalStoreTest, FirstUseMakesTheFoldersAndAnEmptyListFilledAtTheSave)
{
    {
        // The block bounds the store's life. The list stays locked from the load until the store
        // is destroyed, and the check after the block needs that end.
        TProvDB store(Folder);
        store.EnsureLoaded();
        EXPECT_TRUE(fs::is_directory(At("DATA")));
        ASSERT_TRUE(fs::exists(At("PorovDB.dat")));
        // The load only makes the file and takes its lock. The version and the empty list get into
        // it at the save below, so a length of zero is right at this point.
        EXPECT_EQ(fs::file_size(At("PorovDB.dat")), 0u);
        EXPECT_EQ(store.Items().GetSize(), 0);
        EXPECT_TRUE(store.HoldsListFile());
        EXPECT_TRUE(os::IsFileLocked(At("PorovDB.dat")));
        ASSERT_TRUE(store.Save());
        const std::string list = ReadFileBytes(At("PorovDB.dat"));
        // version 5, then an empty list: u16 0, u16 count 0
        EXPECT_EQ(testsupport::ToHex(list), "05 00 00 00 00");
        // the list is still held after the save
        EXPECT_TRUE(os::IsFileLocked(At("PorovDB.dat")));
    }
    EXPECT_FALSE(os::IsFileLocked(At("PorovDB.dat")));
    EXPECT_TRUE(Messages.empty());
}

TEST_F(LocalStoreTest, NewRecordsTakeTheLargestIdentifierPlusOneAndItemFilesStartWithOne)
{
    {
        TProvDB store(Folder);
        // Two records bring their own identifiers, 3 and 7, and the next two have none. The
        // largest in use is 7, so "osm" gets 8 and "devet" 9; the gap from 4 to 6 is not filled.
        store.Add(*NewItem("tri", 3));
        store.Add(*NewItem("sedm", 7));
        Object full = NewItem("osm");
        SetFile(*full, "Foto 2", "photo-bytes", "a.jpg");
        SetFile(*full, "Private 1", "private", "p.jpg");
        full->GetRichText("Popis")->SetRtf("{\\rtf1 popis}");
        store.Add(*full);
        store.Add(*NewItem("devet"));
        // the caller's record stays its own
        EXPECT_EQ(full->GetFile("Foto 2")->GetSize(), 11u);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(Find(store, "osm")->GetDword("NemovitostId"), 8u);
        EXPECT_EQ(Find(store, "devet")->GetDword("NemovitostId"), 9u);
        // Once the save has written the full record into its item file, the list record no longer
        // carries a Detail. Whoever needs the photographs or the text afterwards has to go through
        // ReadDetail.
        EXPECT_EQ(Find(store, "osm")->GetDataObject("Detail"), nullptr);
        // the list record keeps no photographs
        EXPECT_TRUE(Find(store, "osm")->GetFile("Foto 2")->IsEmpty());
    }
    for (int id : {3, 7, 8, 9}) {
        const std::string item = ReadFileBytes(At("DATA/" + std::to_string(id) + ".dpi"));
        ASSERT_GE(item.size(), 4u) << id;
        EXPECT_EQ(testsupport::ToHex(item.substr(0, 4)), "01 00 00 00") << id;
    }
    TProvDB again(Folder);
    again.EnsureLoaded();
    EXPECT_EQ(Names(again), (std::vector<std::string>{"devet", "osm", "sedm", "tri"}));
    // The full record comes from DATA/8.dpi, not from the list: the photograph of 11 bytes, the
    // private file of 7 bytes and the rich text are all back, though the list record has no
    // photograph. For 10 there is no item file, so the answer below is null.
    Object detail = again.ReadDetail(8);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->GetDword("NemovitostId"), 8u);
    EXPECT_EQ(detail->GetFile("Foto 2")->GetSize(), 11u);
    EXPECT_EQ(detail->GetFile("Private 1")->GetSize(), 7u);
    EXPECT_FALSE(detail->GetRichText("Popis")->IsEmpty());
    EXPECT_EQ(again.ReadDetail(10), nullptr);
}

// The list is read from its locked descriptor through a buffer: reads that come in short
// pieces or are interrupted still give every record with its thumbnail from the list itself.
TEST_F(LocalStoreTest, ListIsReadWholeWhateverTheReadsDeliver)
{
    {
        TProvDB store(Folder);
        for (const char *name : {"prvni", "druhy", "treti"}) {
            Object item = NewItem(name);
            // no main photograph: a list rebuilt from the item files would have no thumbnails
            SetFile(*item, "Main minifoto", std::string(700, name[0]), "mini.bmp");
            store.Add(*item);
        }
        ASSERT_TRUE(store.Save());
    }
    // The object is not passed to the store. It takes effect by being alive, so it is declared
    // before the second store and outlives it.
    struct TPieceSystem : testsupport::FaultySystem {
        int Calls = 0;
        ssize_t Read(int fd, void *buffer, size_t count) override
        {
            // Every fifth call fails with EINTR and delivers nothing, and the others give at most
            // 97 bytes. The reader therefore has to repeat an interrupted call and go on after a
            // short one instead of taking it for the end of the file.
            if (++Calls % 5 == 0) {
                errno = EINTR;
                return -1;
            }
            return FaultySystem::Read(fd, buffer, std::min<size_t>(count, 97));
        }
    } pieces;
    TProvDB again(Folder);
    again.EnsureLoaded();
    ASSERT_EQ(Names(again), (std::vector<std::string>{"druhy", "prvni", "treti"}));
    for (const char *name : {"prvni", "druhy", "treti"}) {
        TQXFile *mini = Find(again, name)->GetFile("Main minifoto");
        EXPECT_EQ(std::string(mini->GetFile().Memory(), mini->GetSize()), std::string(700, name[0])) << name;
    }
    // Shows that the reads did go through the pieces. Thirty calls contain six interruptions and
    // deliver at most 24 × 97 = 2328 bytes, while the three thumbnails alone take 2100 bytes of
    // the list.
    EXPECT_GT(pieces.Calls, 30);
}

TEST_F(LocalStoreTest, SaveKeepsThePreviousListAsBackup)
{
    TProvDB store(Folder);
    store.Add(*NewItem("prvni"));
    ASSERT_TRUE(store.Save());
    const std::string first = ReadFileBytes(At("PorovDB.dat"));
    store.Add(*NewItem("druhy"));
    ASSERT_TRUE(store.Save());
    // The backup has to be the earlier list byte for byte. The second check makes sure the list
    // itself changed, as otherwise the two would also agree after a save that wrote nothing.
    EXPECT_EQ(ReadFileBytes(At("PorovDB.dat.bak")), first);
    EXPECT_NE(ReadFileBytes(At("PorovDB.dat")), first);
}

TEST_F(LocalStoreTest, DeleteRemovesTheRecordAndItsItemFile)
{
    TProvDB store(Folder);
    store.Add(*NewItem("pryc"));
    store.Add(*NewItem("zustava"));
    ASSERT_TRUE(store.Save());
    ASSERT_TRUE(fs::exists(At("DATA/1.dpi")));
    // Delete takes the store's own record and acts on the disk at once, without a save. In an
    // empty store the identifiers start at 1, so "pryc" has 1.dpi and "zustava" 2.dpi. The pointer
    // must not be used after the call.
    store.Delete(Find(store, "pryc"));
    EXPECT_FALSE(fs::exists(At("DATA/1.dpi")));
    EXPECT_TRUE(fs::exists(At("DATA/2.dpi")));
    EXPECT_EQ(Names(store), std::vector<std::string>{"zustava"});
}

// A second running program finds the list held: it rebuilds its list from the item files,
// never writes the list, and its new record reaches an item file of its own and the flag,
// so the next load of the first program's list rebuilds with it.
TEST_F(LocalStoreTest, SecondProgramsNewRecordSurvives)
{
    // Two stores on one folder in one process play the two programs. The first is held by pointer
    // so that the test can end it, and with it the lock on the list, before the third store loads.
    auto first = std::make_unique<TProvDB>(Folder);
    first->Add(*NewItem("prvni"));
    ASSERT_TRUE(first->Save());
    first->Add(*NewItem("prvni-nova"));  // not saved yet: no item file

    {
        TProvDB second(Folder);
        second.EnsureLoaded();
        EXPECT_TRUE(second.ListFileUnavailable());
        EXPECT_FALSE(second.HoldsListFile());
        // The second store can only see what has an item file. "prvni-nova" so far exists in the
        // first store's memory alone and is therefore missing here.
        EXPECT_EQ(Names(second), std::vector<std::string>{"prvni"});
        const std::string listBefore = ReadFileBytes(At("PorovDB.dat"));
        second.Add(*NewItem("druha"));
        ASSERT_TRUE(second.Save());
        EXPECT_EQ(ReadFileBytes(At("PorovDB.dat")), listBefore);
        EXPECT_TRUE(fs::exists(At("PorovDB.sharing")));
        // The second store sees 1 as the largest identifier and takes 2. The first store's own
        // list would lead it to 2 as well, so at its save it has to notice the item file already
        // there and go on to 3.
        EXPECT_EQ(Find(second, "druha")->GetDword("NemovitostId"), 2u);
    }
    // the first program's new record must not take the second one's item file
    ASSERT_TRUE(first->Save());
    EXPECT_EQ(Find(*first, "prvni-nova")->GetDword("NemovitostId"), 3u);
    first.reset();

    TProvDB third(Folder);
    third.EnsureLoaded();
    EXPECT_EQ(Names(third), (std::vector<std::string>{"druha", "prvni", "prvni-nova"}));
    // The flag asks for a rebuild. The third store could take the list, rebuilt it from the item
    // files with "druha" included, and then removed the flag so that later loads can use the list
    // again.
    EXPECT_FALSE(fs::exists(At("PorovDB.sharing")));
    EXPECT_TRUE(third.HoldsListFile());
}

// Another program takes an identifier between the pending identifiers and the item file
// (here its empty reservation, made as the pending file is written): the save goes on above
// it, and the pending identifiers no longer name it, so a load after a kill would not remove
// the other program's file.
TEST_F(LocalStoreTest, AnIdentifierTakenWhileTheSaveRunsIsLeftToItsTaker)
{
    // "a" gets identifier 1, so the coming save would give 2 to "b" and 3 to "c". The other
    // program's file 2.dpi moves both up by one, to 3 and 4.
    TProvDB store(Folder);
    store.Add(*NewItem("a"));
    ASSERT_TRUE(store.Save());
    store.Add(*NewItem("b"));
    store.Add(*NewItem("c"));
    std::string pendingAtTheList;
    {
        testsupport::FaultySystem faults;
        bool taken = false;
        // Runs right after a file whose path contains PorovDB.pending is made, which is when the
        // save has chosen its identifiers but has no item files for them. The flag keeps this to
        // the first such file, as the pending identifiers are written again after the clash.
        faults.AfterCreate = [&](const std::string &path) {
            if (!taken && path.find("PorovDB.pending") != std::string::npos) {
                taken = true;
                // The temporary stream makes an empty file and closes it at once, which is how a
                // reservation looks on the disk.
                std::ofstream(At("DATA/2.dpi"));
            }
        };
        // Catches the pending identifiers at the last moment before the new list takes its place,
        // when the item files are to be finished and the list does not name them yet. Read after
        // the save, the file could no longer show this state.
        faults.BeforeRename = [&](const std::string &, const std::string &to) {
            if (to == At("PorovDB.dat"))
                pendingAtTheList = ReadFileBytes(At("PorovDB.pending"));
        };
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(Find(store, "b")->GetDword("NemovitostId"), 3u);
    EXPECT_EQ(Find(store, "c")->GetDword("NemovitostId"), 4u);
    // Two 32-bit numbers with the low byte first, 3 and 4. The length 8 has to be given, because a
    // string built from the literal alone would end at the first zero byte.
    EXPECT_EQ(pendingAtTheList, std::string("\x03\0\0\0\x04\0\0\0", 8));
    EXPECT_TRUE(fs::exists(At("DATA/2.dpi")));
    EXPECT_EQ(fs::file_size(At("DATA/2.dpi")), 0u);
}

// A second program (the first holds the list) takes identifiers for its new records as empty
// item files and holds them until it writes the records. Killed before that, it leaves files
// nobody holds: the next load of any program removes them and the identifiers are free again.
// A running program's identifiers stay, whatever loads run meanwhile.
TEST_F(LocalStoreTest, EmptyItemFilesOfAKilledProgramGoAtTheNextLoad)
{
    auto first = std::make_unique<TProvDB>(Folder);
    first->Add(*NewItem("prvni"));
    ASSERT_TRUE(first->Save());
    {
        // its records cannot be written: it ends holding only the identifiers
        testsupport::FaultySystem faults;
        // Only the renames to a name with .dpi fail. The empty reservations are made directly
        // under their final names, so they succeed, while the finished records cannot be put over
        // them. That leaves 2.dpi and 3.dpi at zero bytes.
        faults.FailRenameTo = ".dpi";
        auto second = std::make_unique<TProvDB>(Folder);
        second->EnsureLoaded();
        ASSERT_TRUE(second->ListFileUnavailable());
        second->Add(*NewItem("druha"));
        second->Add(*NewItem("treti"));
        EXPECT_FALSE(second->Save());
        ASSERT_EQ(fs::file_size(At("DATA/2.dpi")), 0u);
        ASSERT_EQ(fs::file_size(At("DATA/3.dpi")), 0u);
        {
            // This load meets the empty files while the second store is alive and holds their
            // locks. It has to leave them alone, since removing them would free identifiers that
            // are still in use.
            TProvDB meanwhile(Folder);
            meanwhile.EnsureLoaded();
        }
        EXPECT_TRUE(fs::exists(At("DATA/2.dpi")));
        EXPECT_TRUE(fs::exists(At("DATA/3.dpi")));
        // its end lets the locks go, as a kill does; its last save fails as well
        second.reset();
    }
    EXPECT_TRUE(fs::exists(At("DATA/3.dpi")));
    {
        TProvDB next(Folder);
        next.EnsureLoaded();
        EXPECT_EQ(Names(next), std::vector<std::string>{"prvni"});
    }
    EXPECT_FALSE(fs::exists(At("DATA/2.dpi")));
    EXPECT_FALSE(fs::exists(At("DATA/3.dpi")));
    first->Add(*NewItem("nova"));
    ASSERT_TRUE(first->Save());
    // The largest identifier in use is 1 again, so the new record gets 2, the number the ended
    // store had reserved.
    EXPECT_EQ(Find(*first, "nova")->GetDword("NemovitostId"), 2u);
}

// A load of another program that runs between the making of an identifier's file and its lock
// takes the file away: the identifier is not the saving program's, which goes on above it, so
// no two records ever share an item file.
TEST_F(LocalStoreTest, AnIdentifierLostToALoadBeforeItsLockIsNotUsed)
{
    auto first = std::make_unique<TProvDB>(Folder);
    first->Add(*NewItem("prvni"));
    ASSERT_TRUE(first->Save());
    // The first store holds the list throughout, so this one works without it and reserves an
    // identifier for each new record by an empty item file. "druha" would normally get 2 and
    // "treti" 3.
    TProvDB second(Folder);
    second.EnsureLoaded();
    second.Add(*NewItem("druha"));
    second.Add(*NewItem("treti"));
    {
        testsupport::FaultySystem faults;
        bool loaded = false;
        faults.AfterCreate = [&](const std::string &path) {
            // Acts only in the gap between the making of 2.dpi and its lock. The flag is set
            // before the other store is created, because that store's own files may bring the hook
            // here again.
            if (loaded || path != At("DATA/2.dpi"))
                return;
            loaded = true;
            TProvDB other(Folder);
            other.EnsureLoaded();
        };
        ASSERT_TRUE(second.Save());
        // Without this check the test could pass with the gap never reached, for example if the
        // reservation were made under another path.
        EXPECT_TRUE(loaded);
    }
    EXPECT_EQ(Find(second, "druha")->GetDword("NemovitostId"), 3u);
    EXPECT_EQ(Find(second, "treti")->GetDword("NemovitostId"), 4u);
    EXPECT_FALSE(fs::exists(At("DATA/2.dpi")));
    // Reads the item files themselves, so it is certain that 3.dpi holds "druha" and 4.dpi holds
    // "treti", and not merely that the list records carry these numbers.
    EXPECT_EQ(QXToUtf8(ReadDpnItem(ReadFileBytes(At("DATA/3.dpi")))->GetString("Nazev")), "druha");
    EXPECT_EQ(QXToUtf8(ReadDpnItem(ReadFileBytes(At("DATA/4.dpi")))->GetString("Nazev")), "treti");
}

TEST_F(LocalStoreTest, NewerListIsRefusedAndNeverReplaced)
{
    fs::create_directories(At("DATA"));
    // The first byte is the version, 6, one above the 5 this store writes. What follows cannot be
    // understood by it, so the store neither rebuilds the list nor overwrites it.
    const std::string newer = testsupport::HexBytes("06 00 00 01 00 ff ee");
    WriteFileBytes(At("PorovDB.dat"), newer);
    {
        TProvDB store(Folder);
        store.EnsureLoaded();
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0], "Soubor s uživatelskou databází porovnatelných nemovitostí obsahuje chybná data nebo se "
                               "jendá o novější verzi");
        EXPECT_EQ(store.Items().GetSize(), 0);
        store.Add(*NewItem("nova"));
        // The result is left open, as only the effects on the disk and the number of messages
        // matter. The second load follows to show that the refusal is remembered and not reported
        // again.
        store.Save();
        store.EnsureLoaded();
        // one message for the run
        EXPECT_EQ(Messages.size(), 1u);
    }
    EXPECT_EQ(ReadFileBytes(At("PorovDB.dat")), newer);
    EXPECT_FALSE(fs::exists(At("PorovDB.dat.bak")));
    // the record is not lost: its item file and the flag wait for a program that reads the list
    EXPECT_TRUE(fs::exists(At("DATA/1.dpi")));
    EXPECT_TRUE(fs::exists(At("PorovDB.sharing")));
}

TEST_F(LocalStoreTest, DamagedListIsRebuiltFromTheItemFiles)
{
    {
        TProvDB store(Folder);
        store.Add(*NewItem("a"));
        store.Add(*NewItem("b"));
        ASSERT_TRUE(store.Save());
    }
    const std::string good = ReadFileBytes(At("PorovDB.dat"));
    struct Case {
        const char *What;
        std::string Bytes;
    } cases[] = {
        {"only the version", testsupport::HexBytes("05")},
        {"a count beyond the bytes", testsupport::HexBytes("05 00 00 ff ff")},
        {"cut in the first record", good.substr(0, good.size() / 2)},
        {"empty", std::string()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // Each round writes its damaged bytes again, so what the store of the round before left in
        // the list does not matter. The item files stay the same throughout and always give "a"
        // and "b".
        WriteFileBytes(At("PorovDB.dat"), c.Bytes);
        TProvDB store(Folder);
        store.EnsureLoaded();
        EXPECT_EQ(Names(store), (std::vector<std::string>{"a", "b"}));
        // Unlike a newer list, a damaged one is repaired without a word, since the item files hold
        // everything needed for it.
        EXPECT_TRUE(Messages.empty());
    }
}

// A cut item file gives the items read before the damage; the others keep their defaults.
TEST_F(LocalStoreTest, DamagedItemFileGivesARecordNotAFailure)
{
    Object full = NewItem("cast");
    full->SetDouble("Kupni cena", 1500000);
    {
        TProvDB store(Folder);
        store.Add(*full);
        ASSERT_TRUE(store.Save());
    }
    const std::string item = ReadFileBytes(At("DATA/1.dpi"));
    // Ten bytes are cut off the end. The name and the price stand before the cut and survive, and
    // "Rizika" reads as its default 0. The record still counts as found, so ReadDetail does not
    // return null.
    WriteFileBytes(At("DATA/1.dpi"), item.substr(0, item.size() - 10));
    TProvDB store(Folder);
    Object detail = store.ReadDetail(1);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(QXToUtf8(detail->GetString("Nazev")), "cast");
    EXPECT_DOUBLE_EQ(detail->GetDouble("Kupni cena"), 1500000);
    EXPECT_EQ(detail->GetDword("Rizika"), 0u);
    // a list rebuilt from the item files names the record by its file
    TProvDB unloaded(Folder);
    EXPECT_TRUE(unloaded.RebuildList());
    ASSERT_EQ(unloaded.Items().GetSize(), 1);
    // The identifier is taken from the file name 1.dpi. It therefore stays right even if the part
    // of the record that holds it is lost.
    EXPECT_EQ(dynamic_cast<TQXDataObject *>(unloaded.Items().GetItem(0))->GetDword("NemovitostId"), 1u);
}

TEST_F(LocalStoreTest, FullDiskKeepsTheOldListAndTheUnsavedRecords)
{
    TProvDB store(Folder);
    store.Add(*NewItem("stary"));
    ASSERT_TRUE(store.Save());
    const std::string before = ReadFileBytes(At("PorovDB.dat"));
    store.Add(*NewItem("novy"));
    // The first or the second write of a save fails, so the save is stopped at two different
    // points. After either, the old list has to be unchanged to the byte and still locked by this
    // store.
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        // Made anew in each round, so its count of writes starts from the beginning, and gone at
        // the end of the round. That is why the save after the loop succeeds, with the unsaved
        // record still in memory.
        testsupport::FaultySystem faulty;
        faulty.FailNthWrite(n);
        EXPECT_FALSE(store.Save());
        EXPECT_FALSE(store.SaveError().empty());
        EXPECT_EQ(ReadFileBytes(At("PorovDB.dat")), before);
        EXPECT_TRUE(os::IsFileLocked(At("PorovDB.dat")));
    }
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Names(store), (std::vector<std::string>{"novy", "stary"}));
}

// A program killed at some step: that step and every later change of the file system fail
// without effect, as nothing more happens after a kill; reads still go through.
class TKilledAt : public testsupport::FaultySystem {
public:
    explicit TKilledAt(int step) : FStep(step) {}
    // True once the killing step was reached. If a session needs only 12 steps and the kill is set
    // for 13, this stays false, which tells the test that it has tried every step.
    bool Killed() const { return FSteps >= FStep; }

    int Open(const std::string &path, int flags, mode_t mode) override
    {
        // Only an open that makes or empties a file changes the disk, so only such an open counts
        // as a step. The flags are tested first because Dead counts each time it is called; a
        // plain open must not move the count.
        if ((flags & (O_CREAT | O_TRUNC)) && Dead())
            return -1;
        return FaultySystem::Open(path, flags, mode);
    }
    ssize_t Write(int fd, const void *buffer, size_t count) override
    {
        return Dead() ? -1 : FaultySystem::Write(fd, buffer, count);
    }
    int Truncate(int fd, off_t size) override { return Dead() ? -1 : FaultySystem::Truncate(fd, size); }
    int Sync(int fd) override { return Dead() ? -1 : FaultySystem::Sync(fd); }
    int Rename(const std::string &from, const std::string &to, bool noReplace) override
    {
        return Dead() ? -1 : FaultySystem::Rename(from, to, noReplace);
    }
    int Link(const std::string &existing, const std::string &name) override
    {
        return Dead() ? -1 : FaultySystem::Link(existing, name);
    }
    int Remove(const std::string &path) override { return Dead() ? -1 : FaultySystem::Remove(path); }
    int MakeFolder(const std::string &path, mode_t mode) override
    {
        return Dead() ? -1 : FaultySystem::MakeFolder(path, mode);
    }

private:
    // Counts one step; true from the killing step on.
    bool Dead()
    {
        // Counts first and compares afterwards. With a kill at step 3 the calls 1 and 2 go
        // through, and the third and all later ones fail, as the count never goes back.
        if (++FSteps < FStep)
            return false;
        // The callers see an ordinary disk error, so the store takes its usual path for a failed
        // call, including its clean-up, whose own changes then fail as well.
        errno = EIO;
        return true;
    }
    int FStep;
    int FSteps = 0;
};

// Kills at every step of a session that deletes one record, changes another and adds two:
// after a new start every record whose item file is whole is listed with that file's values,
// a record whose item file is gone is not listed, and no empty item file is left.
TEST_F(LocalStoreTest, AKillAtAnyStepOfASaveHidesNoRecordAndBringsNoDeletedOneBack)
{
    bool finished = false;
    for (int step = 1; !finished; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        // Stops the loop if the session never gets to its end unkilled, for example if the store
        // kept repeating a failed step.
        ASSERT_LT(step, 200);
        fs::remove_all(Folder);
        {
            // Every round starts from the same state: "a-smazany" with identifier 1 and "b-stary"
            // with 2, both in the list and in item files. The block ends this store so that the
            // session can take the list.
            TProvDB first(Folder);
            first.Add(*NewItem("a-smazany"));
            first.Add(*NewItem("b-stary"));
            ASSERT_TRUE(first.Save());
        }
        auto session = std::make_unique<TProvDB>(Folder);
        session->EnsureLoaded();
        {
            // Made after the session has loaded, so step 1 is the first change made by the
            // deletion and not one of the load's own.
            TKilledAt killed(step);
            bool saved = false;
            try {
                session->Delete(Find(*session, "a-smazany"));
                TQXDataObject *changed = Find(*session, "b-stary");
                // A changed record needs both parts: the new name in the list record and the full
                // record as its Detail, from which the save writes the item file. The full record
                // carries 2, the number of the record it replaces. The list record takes ownership
                // of it through release.
                Object full = NewItem("b-novy", 2);
                changed->SetString("Nazev", "b-novy");
                changed->SetDataObject("Detail", full.release());
                Object photo = NewItem("c-nova");
                SetFile(*photo, "Main foto", JpegBytes(160, 120), "c.jpg");
                // as the card does before it adds a record
                MakeMiniPhoto(*photo->GetFile("Main foto"), *photo->GetFile("Main minifoto"));
                session->Add(*photo);
                session->Add(*NewItem("d-nova"));
                saved = session->Save();
            } catch (const std::exception &) {
                // what a dead program reports no longer matters
            }
            // Asked before the session ends, so steps that only its last save would take do not
            // lengthen the loop.
            finished = !killed.Killed();
            if (finished) {
                EXPECT_TRUE(saved);
            }
            // the program ends here: its last save at the end reaches nothing after a kill
            session.reset();
        }
        // Collects what the disk holds before the new start touches it; this is the measure for
        // the list below. Files that are not .dpi are leftovers of a write, and those under 4
        // bytes do not even have the head, so neither counts as a record.
        std::map<uint32_t, std::string> files;
        for (const auto &entry : fs::directory_iterator(At("DATA"))) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() != ".dpi" || fs::file_size(entry.path()) < 4)
                continue;
            // stoul stops at the first character that is no digit, so "12.dpi" gives 12.
            const uint32_t id = static_cast<uint32_t>(std::stoul(name));
            Object record = ReadDpnItem(ReadFileBytes(entry.path().string()));
            files[id] = QXToUtf8(record->GetString("Nazev"));
        }
        TProvDB again(Folder);
        again.EnsureLoaded();
        std::map<uint32_t, std::string> listed;
        for (uint16_t i = 0; i < again.Items().GetSize(); ++i) {
            auto *r = dynamic_cast<TQXDataObject *>(again.Items().GetItem(i));
            listed[r->GetDword("NemovitostId")] = QXToUtf8(r->GetString("Nazev"));
            if (QXToUtf8(r->GetString("Nazev")) == "c-nova") {
                // The thumbnail has to be there whether the record came from a list or was rebuilt
                // from its item file, which holds both the photograph and the thumbnail.
                EXPECT_FALSE(r->GetFile("Main minifoto")->IsEmpty());
            }
        }
        // Compares identifiers and names together. A lost record, a deleted one that came back, or
        // an old name beside a new item file would each make the two maps differ.
        EXPECT_EQ(listed, files);
        // an identifier taken for a record the kill kept from its file leaves no empty file
        for (const auto &entry : fs::directory_iterator(At("DATA")))
            if (entry.path().extension() == ".dpi") {
                EXPECT_GE(fs::file_size(entry.path()), 4u) << entry.path().filename();
            }
        if (finished) {
            // Only the round without a kill has one fixed outcome. In the others the result
            // depends on the step, which is why they are compared with the files and not with
            // names.
            EXPECT_EQ(Names(again), (std::vector<std::string>{"b-novy", "c-nova", "d-nova"}));
        }
        // the new start wrote its list: what it lists stays listed at the start after it
        ASSERT_TRUE(again.Save());
        TProvDB third(Folder);
        third.EnsureLoaded();
        EXPECT_EQ(Names(third), Names(again));
    }
}

TEST_F(LocalStoreTest, RebuildOutsideLocalStoreModeDoesNothing)
{
    SetDpnLocalStore(false);
    TProvDB store(Folder);
    EXPECT_FALSE(store.RebuildList());
    EXPECT_EQ(store.ReadDetail(1), nullptr);
    // With the local store switched off, a save has nothing to do and counts as a success, so
    // callers need not ask for the mode first. No list file may appear as a side effect.
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(fs::exists(At("PorovDB.dat")));
}

// ---- the local search ----

TQXDateTime At10(int year, int month, int day)
{
    TQXDateTime t(static_cast<uint16_t>(year), static_cast<uint8_t>(month), static_cast<uint8_t>(day));
    t.EncodeTime(10, 0, 0, 0);
    return t;
}

TEST(LocalSearchTest, PeriodCountsDaysBackFromNow)
{
    const TQXDateTime now = At10(2026, 12, 15);
    Object search(TQXDataClassObject::CreateDCO(DpnSearchClass()));
    Object record = NewItem("r");
    struct Case {
        uint32_t Period;
        int DaysAgo;  // -1: no date
        bool Passes;
    } cases[] = {
        {1, 91, true},   {1, 92, false},  {2, 182, true}, {2, 183, false},
        {3, 264, true},  {3, 266, false}, {3, 265, false},  // today's 10 o'clock is past midnight
        {5, 5000, true}, {0, 5000, true}, {1, -1, true},
    };
    for (const Case &c : cases) {
        search->SetDword("Typ obdobi", c.Period);
        // Going through DateToString drops the time, as in a stored record. Taking the difference
        // directly would keep the 10 o'clock and hide the effect at the limits.
        record->SetString("Datum zaznamu", c.DaysAgo < 0 ? TQXString() : (now - c.DaysAgo).DateToString(dfDot));
        EXPECT_EQ(MatchPeriod(*search, *record, now), c.Passes) << c.Period << " " << c.DaysAgo;
    }
}

TEST(LocalSearchTest, PeriodFromToWithUnreadableEnds)
{
    const TQXDateTime now = At10(2026, 12, 15);
    Object search(TQXDataClassObject::CreateDCO(DpnSearchClass()));
    // Type 4 is the one that reads "Datum od" and "Datum do". The start day itself belongs to the
    // period, as the case of 1.1.2020 shows.
    search->SetDword("Typ obdobi", 4);
    Object record = NewItem("r");
    struct Case {
        const char *From, *To, *Record;
        bool Passes;
    } cases[] = {
        {"1.1.2020", "31.12.2020", "15.6.2020", true}, {"1.1.2020", "31.12.2020", "1.1.2021", false},
        {"1.1.2020", "31.12.2020", "31.12.2019", false}, {"1.1.2020", "31.12.2020", "1.1.2020", true},
        // an unreadable start is 1 January 2010, an unreadable end now
        {"", "", "1.1.2010", true},   {"", "", "31.12.2009", false}, {"x", "y", "14.12.2026", true},
        {"", "", "16.12.2026", false},
    };
    for (const Case &c : cases) {
        search->SetString("Datum od", c.From);
        search->SetString("Datum do", c.To);
        record->SetString("Datum zaznamu", c.Record);
        EXPECT_EQ(MatchPeriod(*search, *record, now), c.Passes) << c.From << " " << c.To << " " << c.Record;
    }
}

TEST(LocalSearchTest, PlaceAndTypeAndRelevance)
{
    Object search(TQXDataClassObject::CreateDCO(DpnSearchClass()));
    Object record = NewItem("r");
    // Region and Obec agree in the record and the search, while Okres (3 against 4) and KU (777
    // against 778) differ. A range that passes below therefore cannot depend on either of the
    // differing ones; 3 and 6 are the ranges that fail.
    record->SetByte("Region", 7);
    record->SetByte("Okres", 3);
    record->SetDword("Obec", 555);
    record->SetDword("KU", 777);
    record->SetDword("Typ nemovitosti", 2);
    search->SetByte("Region", 7);
    search->SetByte("Okres", 4);
    search->SetDword("Obec", 555);
    search->SetDword("KU", 778);
    struct PlaceCase {
        uint32_t Range;
        bool Passes;
    } places[] = {{1, true}, {2, true}, {3, false}, {4, true}, {5, true}, {6, false}, {7, true}, {8, true}};
    for (const PlaceCase &c : places) {
        search->SetDword("Typ vyhledavani", c.Range);
        EXPECT_EQ(MatchPlace(*search, *record), c.Passes) << c.Range;
    }
    // The same type passes, and so do the two values that ask for no particular type: the one for
    // any property and the unset one.
    for (uint32_t type : {2u, DpnAnyPropertyType, DpnNoId}) {
        search->SetDword("Typ nemovitosti", type);
        EXPECT_TRUE(MatchPropertyType(*search, *record)) << type;
    }
    search->SetDword("Typ nemovitosti", 1);
    EXPECT_FALSE(MatchPropertyType(*search, *record));

    struct RelevanceCase {
        double Wanted, Counted;
        uint32_t Relevance;
    } relevance[] = {
        {100, 100, 20}, {100, 80, 0}, {100, 120, 0}, {100, 81, 20}, {100, 119, 20},
        {0, 100, 0},    {-5, 100, 0}, {NaNValue, 100, 0}, {100, NaNValue, 0},
    };
    for (const RelevanceCase &c : relevance) {
        search->SetDouble("UPlocha", c.Wanted);
        record->SetDouble("Zapocitatelna plocha", c.Counted);
        EXPECT_EQ(GetRelevance(*search, *record), c.Relevance) << c.Wanted << " " << c.Counted;
    }
}

TEST_F(LocalStoreTest, SearchListsReferencesWithRelevance)
{
    TProvDB store(Folder);
    Object a = NewItem("byt");
    a->SetDword("Typ nemovitosti", 2);
    a->SetDouble("Zapocitatelna plocha", 100);
    Object b = NewItem("dum");
    b->SetDword("Typ nemovitosti", 1);
    store.Add(*a);
    store.Add(*b);
    Object search(TQXDataClassObject::CreateDCO(DpnSearchClass()));
    search->SetDword("Typ nemovitosti", 2);
    search->SetDouble("UPlocha", 100);
    TQXList result;
    EXPECT_EQ(store.Search(search.get(), &result), 1);
    ASSERT_EQ(result.GetSize(), 1);
    auto *found = dynamic_cast<TQXDataObject *>(result.GetItem(0));
    // The result holds the store's own record and not a copy, so the relevance is written into the
    // record in the list and each search overwrites that of the one before.
    EXPECT_EQ(found, Find(store, "byt"));
    EXPECT_EQ(found->GetDword("Relevance"), 20u);
    search->SetDword("Typ nemovitosti", DpnAnyPropertyType);
    EXPECT_EQ(store.Search(search.get(), &result), 2);
    // "dum" has no counted area, so it is found once the type no longer matters, but it earns no
    // relevance.
    EXPECT_EQ(Find(store, "dum")->GetDword("Relevance"), 0u);
    // The records belong to the store, so the result list only lets go of its references. With
    // true it would free records the store still holds.
    result.Clear(false);
    EXPECT_EQ(store.Search(nullptr, &result), 0);
    EXPECT_EQ(store.Search(search.get(), nullptr), 0);
}

// ---- thumbnails ----

TEST(MiniPhotoTest, LargerSideBecomes80)
{
    struct Case {
        // The larger side becomes 80 and the other keeps the proportion: 1600 × 1200 gives 1200 ·
        // 80 / 1600 = 60. A picture smaller than the thumbnail is enlarged, so 40 × 30 becomes 80
        // × 60.
        int Width, Height, ThumbWidth, ThumbHeight;
    } cases[] = {{1600, 1200, 80, 60}, {1200, 1600, 60, 80}, {800, 100, 80, 10}, {40, 30, 80, 60}};
    for (const Case &c : cases) {
        TQXFile source, target;
        const std::string jpeg = JpegBytes(c.Width, c.Height);
        source.GetFile().WriteBuffer(jpeg.data(), static_cast<int64_t>(jpeg.size()));
        source.ChangeName("foto.jpg");
        ASSERT_TRUE(MakeMiniPhoto(source, target)) << c.Width;
        EXPECT_EQ(target.GetName(), AnsiString("foto.jpg"));
        TMemoryStream &bmp = target.GetFile();
        // The stream has to stand at its start, since whoever reads the thumbnail next would
        // otherwise begin behind its last byte.
        EXPECT_EQ(bmp.Position(), 0);
        QImage image;
        ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar *>(bmp.Memory()), static_cast<int>(bmp.Size()), "BMP"));
        EXPECT_EQ(image.width(), c.ThumbWidth) << c.Width << "x" << c.Height;
        EXPECT_EQ(image.height(), c.ThumbHeight) << c.Width << "x" << c.Height;
        // the colour survives the reduction
        EXPECT_NEAR(qRed(image.pixel(image.width() / 2, image.height() / 2)), 200, 8);
    }
}

TEST(MiniPhotoTest, NoJpegLeavesTheTarget)
{
    TQXFile empty, target;
    target.GetFile().WriteBuffer("old", 3);
    // No photograph is not an error: the answer is true and the target keeps its content. A
    // photograph that cannot be decoded gives false, again with the target unchanged.
    EXPECT_TRUE(MakeMiniPhoto(empty, target));
    EXPECT_EQ(target.GetSize(), 3u);
    TQXFile junk;
    // Starts with the bytes of a JPEG file, so a look at the beginning alone would accept it. The
    // case after it has a real header but only its first 20 bytes.
    junk.GetFile().WriteBuffer("\xff\xd8\xff\xe0 not a jpeg", 15);
    EXPECT_FALSE(MakeMiniPhoto(junk, target));
    EXPECT_EQ(target.GetSize(), 3u);
    const std::string jpeg = JpegBytes(64, 48);
    TQXFile cut;
    cut.GetFile().WriteBuffer(jpeg.data(), 20);
    EXPECT_FALSE(MakeMiniPhoto(cut, target));
    EXPECT_EQ(target.GetSize(), 3u);
}

// ---- imports ----

// An older store file: version, for 2 to 4 the user and share lists, then the records.
std::string OldStoreFile(uint8_t version, std::vector<Object> records)
{
    TMemoryStream out;
    out.WriteBuffer(&version, 1);
    if (version >= 2) {
        TQXList users;
        TQXDataClassObject *user = TQXDataClassObject::CreateDCO(DbUserClass());
        // The password is there to be looked for later: the import has to read past the user list
        // without letting anything of it into the log or the new store.
        user->SetString("Password", "tajne-heslo");
        users.Insert(user, 0xFFFF);
        users.Write(out);
        TQXList shares;
        shares.Insert(TQXDataClassObject::CreateDCO(DbShareClass()), 0xFFFF);
        shares.Write(out);
    }
    TQXList list;
    for (Object &r : records)
        list.Insert(r.release(), 0xFFFF);
    list.Write(out);
    // The length is passed along, because the written lists contain zero bytes that would
    // otherwise end the string.
    return std::string(out.Memory(), static_cast<size_t>(out.Size()));
}

TEST_F(LocalStoreTest, OlderStoreFilesOfVersionsZeroToFourImport)
{
    for (uint8_t version = 0; version <= 4; ++version) {
        SCOPED_TRACE(int(version));
        testsupport::TempDir dir;
        const std::string folder = (dir.Path() / "DPN").string();
        std::vector<Object> records;
        records.push_back(NewItem("", 5));
        records.back()->SetString("Nemovitost.Nazev", "Vila");
        // Below version 3 the name stands only in "Nemovitost.Nazev" and "Nazev" is empty. The
        // import has to fill the one from the other, or the records could not be found by name
        // below.
        records.back()->SetString("Nazev", version < 3 ? "" : "Vila");
        SetFile(*records.back(), "Main foto", JpegBytes(160, 120), "v.jpg");
        records.push_back(NewItem(version < 3 ? "" : "Chata", DpnNoId));
        records.back()->SetString("Nemovitost.Nazev", "Chata");
        const std::string file = dir / "POROVDB.DAT";
        WriteFileBytes(file, OldStoreFile(version, std::move(records)));
        // The fixture's log runs through all five rounds, so it is emptied here; otherwise the
        // progress message of an earlier version could satisfy the check.
        Windows.Log.clear();
        {
            TProvDB store(folder);
            store.ImportOldStoreFile(Utf8ToQX(file));
            EXPECT_EQ(Names(store), (std::vector<std::string>{"Chata", "Vila"}));
            TQXDataObject *vila = Find(store, "Vila");
            ASSERT_NE(vila, nullptr);
            EXPECT_EQ(vila->GetDword("NemovitostId"), 5u);
            // The import makes the thumbnail from the main photograph while it still has the full
            // record. The list record keeps the thumbnail only.
            EXPECT_FALSE(vila->GetFile("Main minifoto")->IsEmpty());
            EXPECT_TRUE(vila->GetFile("Main foto")->IsEmpty());
            ASSERT_TRUE(store.Save());
        }
        EXPECT_TRUE(fs::exists(folder + "/DATA/5.dpi"));
        // The second record came without an identifier and gets the largest plus one, 5 + 1 = 6.
        EXPECT_TRUE(fs::exists(folder + "/DATA/6.dpi"));
        const std::string log = Windows.Joined();
        EXPECT_NE(log.find("message Probíhá import položky 2 z 2"), std::string::npos) << log;
        // the passwords of the user list are nowhere
        EXPECT_EQ(log.find("tajne"), std::string::npos);
        EXPECT_EQ(ReadFileBytes(folder + "/PorovDB.dat").find("tajne"), std::string::npos);
    }
    EXPECT_TRUE(Messages.empty());
}

TEST_F(LocalStoreTest, ImportedIdentifierAlreadyUsedGetsANewOne)
{
    TProvDB store(Folder);
    store.Add(*NewItem("puvodni", 5));
    ASSERT_TRUE(store.Save());
    std::vector<Object> records;
    // The older file uses 5 for a record of its own. The record already in the store keeps the
    // number, and the imported one gets 6, as otherwise its save would overwrite 5.dpi.
    records.push_back(NewItem("dovezeny", 5));
    const std::string file = Dir / "POROVDB.DAT";
    WriteFileBytes(file, OldStoreFile(4, std::move(records)));
    store.ImportOldStoreFile(Utf8ToQX(file));
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Find(store, "puvodni")->GetDword("NemovitostId"), 5u);
    EXPECT_EQ(Find(store, "dovezeny")->GetDword("NemovitostId"), 6u);
    Object kept = store.ReadDetail(5);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(QXToUtf8(kept->GetString("Nazev")), "puvodni");
}

TEST_F(LocalStoreTest, OlderStoreFileRefusals)
{
    struct Case {
        const char *What;
        std::string Bytes;
        const char *Message;  // null: none
    } cases[] = {
        {"version 5", testsupport::HexBytes("05 00 00 00 00"),
         "Soubor s uživatelskou databází porovnatelných nemovitostí obsahuje chybná data nebo se jendá o novější verzi"},
        {"cut user list", testsupport::HexBytes("03 00 00 05 00"),
         "Soubor se uživatelskou databází porovnatelných nemovitostí obsahuje chybná data."},
        {"records of another class", OldStoreFile(1, {}).substr(0, 1) + [] {
             TQXList l;
             l.Insert(TQXDataClassObject::CreateDCO(DbSitClass()), 0xFFFF);
             TMemoryStream out;
             l.Write(out);
             return std::string(out.Memory(), static_cast<size_t>(out.Size()));
         }(),
         "Soubor se uživatelskou databází porovnatelných nemovitostí obsahuje chybná data."},
        {"empty", std::string(), nullptr},
    };
    // One store serves all cases, so each refusal also has to leave nothing behind for the next
    // one to find.
    TProvDB store(Folder);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        Messages.clear();
        const std::string file = Dir / "POROVDB.DAT";
        WriteFileBytes(file, c.Bytes);
        store.ImportOldStoreFile(Utf8ToQX(file));
        if (c.Message)
            EXPECT_EQ(Messages, std::vector<std::string>{c.Message});
        else
            EXPECT_TRUE(Messages.empty());
        EXPECT_EQ(store.Items().GetSize(), 0);
    }
    store.ImportOldStoreFile(Utf8ToQX(Dir / "chybi.DAT"));
    EXPECT_EQ(store.Items().GetSize(), 0);
}

// Photographs from outside beyond the photo editor's limits get no thumbnail, decoded or
// not: nothing of them is decoded, in the thumbnail maker and wherever it serves (a store
// rebuilt from its item files, an older store's import).
TEST_F(LocalStoreTest, PictureBombsGetNoThumbnailInBoundedMemory)
{
    const struct {
        const char *Name;
        std::string Jpeg;
    } bombs[] = {
        {"progressive, 14 000 × 14 000", deposittest::JpegClaiming(14000, 14000)},
        {"baseline, 9 000 × 9 000 (beyond 64 million pixels)", deposittest::JpegClaiming(9000, 9000, false)},
        {"a side of 30 000", deposittest::JpegClaiming(30000, 100)},
    };
    auto withPhoto = [](const char *name, const std::string &jpeg) {
        Object record = NewItem(name);
        SetFile(*record, "Main foto", jpeg, "foto.jpg");
        return record;
    };
    for (const auto &b : bombs) {
        SCOPED_TRACE(b.Name);
        // The files are tiny and only claim their size, so memory use would come from decoding and
        // not from the bytes themselves.
        ASSERT_LT(b.Jpeg.size(), 1000u);
        fs::remove_all(Folder);
        // Started before the first of the three ways a photograph reaches the thumbnail maker, so
        // the peak read at the end covers them all.
        testsupport::THeapPeak heap;
        {
            TQXFile source, target;
            source.GetFile().WriteBuffer(b.Jpeg.data(), static_cast<int64_t>(b.Jpeg.size()));
            EXPECT_FALSE(MakeMiniPhoto(source, target));
            EXPECT_TRUE(target.IsEmpty());
        }
        {
            // a store whose list is rebuilt from its item files
            TProvDB store(Folder);
            store.Add(*withPhoto("ulozena", b.Jpeg));
            ASSERT_TRUE(store.Save());
        }
        // Without the list the next load has to rebuild it from the item files, and with it tries
        // to make the thumbnail again from the photograph.
        fs::remove(At("PorovDB.dat"));
        TProvDB rebuilt(Folder);
        rebuilt.EnsureLoaded();
        ASSERT_EQ(Names(rebuilt), std::vector<std::string>{"ulozena"});
        EXPECT_TRUE(Find(rebuilt, "ulozena")->GetFile("Main minifoto")->IsEmpty());
        // an older store's record
        const std::string old = OldStoreFile(4, [&] {
            // The vector is filled by a push because an initializer list would need to copy the
            // record, and a unique_ptr cannot be copied.
            std::vector<Object> records;
            records.push_back(withPhoto("stara", b.Jpeg));
            return records;
        }());
        WriteFileBytes((Dir.Path() / "POROVDB.DAT").string(), old);
        rebuilt.ImportOldStoreFile(Utf8ToQX((Dir.Path() / "POROVDB.DAT").string()));
        // A refused photograph costs the record its thumbnail, not its place in the store.
        ASSERT_NE(Find(rebuilt, "stara"), nullptr);
        EXPECT_TRUE(Find(rebuilt, "stara")->GetFile("Main minifoto")->IsEmpty());
        if (testsupport::THeapPeak::Supported()) {
            // The limit is 209 715 200 bytes. Even the smallest area refused for its pixels, 81
            // million, would take 243 million bytes at three bytes a pixel, so a full decoding
            // would show.
            EXPECT_LT(heap.Bytes(), 200u << 20);
        }
    }
}

TEST(OldCardTest, CardBecomesARecordWithoutPhotographsOrIdentifier)
{
    Object card(TQXDataClassObject::CreateDCO(PorovNemFullClass()));
    card->SetString("Nazev", "Byt 2+1");
    card->SetString("Mesto", "Brno");
    card->SetString("Ulice", "Veveří"_cz);
    card->SetString("CP", "12");
    card->SetString("PSC", "60200");
    card->SetDouble("Cena", 2100000);
    card->SetDouble("ZP", 64.5);
    card->SetDouble("HUP", 70);
    // The coefficient sits at index 30 and has to arrive at the same index of "Koeficienty", which
    // is why it is read back with the index.
    card->SetDouble("BKoeficienty", 0.95, 30);
    card->SetWord("TypNemovitosti", 22);
    SetFile(*card, "MainFoto", "jpeg", "m.jpg");
    // The target is an empty record with no identifier. CardToItem leaves that unset, so the store
    // gives the record a number of its own when it is added and saved.
    Object record = NewItem("");
    CardToItem(*card, *record);
    EXPECT_EQ(QXToUtf8(record->GetString("Nazev")), "Byt 2+1");
    EXPECT_EQ(QXToUtf8(record->GetString("Nemovitost.Nazev")), "Byt 2+1");
    EXPECT_EQ(QXToUtf8(record->GetString("Nemovitost.Ulice")), "Veveří");
    EXPECT_EQ(QXToUtf8(record->GetString("Nemovitost.PSC")), "60200");
    EXPECT_EQ(record->GetDouble("Kupni cena"), 2100000);
    EXPECT_EQ(record->GetDouble("Zastavena plocha"), 64.5);
    EXPECT_EQ(record->GetDouble("HUP"), 70);
    EXPECT_EQ(record->GetDouble("Koeficienty", 30), 0.95);
    EXPECT_EQ(record->GetDword("Typ nemovitosti"), 2u);
    EXPECT_EQ(record->GetDword("NemovitostId"), DpnNoId);
    EXPECT_TRUE(record->GetFile("Main foto")->IsEmpty());

    struct TypeCase {
        uint16_t Old;
        uint32_t Now;
    } types[] = {{0, 1}, {1, 5}, {4, 8}, {5, 2}, {9, 6}, {12, 7}, {13, 8}, {20, 8}, {21, 4}, {22, 2}, {23, 3},
                 // 24 has no type of its own (12 is none): "Ostatní"
                 {24, 8}, {25, 8}, {65535, 8}};
    for (const TypeCase &c : types)
        EXPECT_EQ(OldPropertyType(c.Old), c.Now) << c.Old;
}

}  // namespace

namespace {

// This suite has no converter beside it (the converter suite has one).
TEST_F(LocalStoreTest, MissingConverterIsReportedAsItsError)
{
    const std::string file = Dir / "PM_DATA.DAT";
    // The file exists, so the error checked below is that of the converter and not of a missing
    // file.
    WriteFileBytes(file, std::string(8, '\0'));
    TProvDB store(Folder);
    EXPECT_THROW(
        {
            try {
                store.ImportOldDatabase(Utf8ToQX(file));
            } catch (const EQXException &e) {
                EXPECT_EQ(QXToUtf8(e.Message()), "chyba ValOldReader.dll");
                // Thrown on after the text was compared, so that EXPECT_THROW still sees the
                // exception and its type. A call that throws nothing fails there as well.
                throw;
            }
        },
        EQXException);
    EXPECT_EQ(store.Items().GetSize(), 0);
}

}  // namespace

namespace {

// Builds an item file as the store writes it: a head of four bytes, then the record. The head's
// length is given because three of its bytes are zero.
std::string ItemFile(TQXDataClassObject &record)
{
    TMemoryStream out;
    out.WriteBuffer("\x01\x00\x00\x00", 4);
    record.Write(out);
    return std::string(out.Memory(), static_cast<size_t>(out.Size()));
}

TEST(ItemFileTest, EveryItemFileGivesAComparable)
{
    Object good = NewItem("dobry", 4);
    const std::string sound = ItemFile(*good);
    Object other(TQXDataClassObject::CreateDCO(DbFotoClass()));
    other->SetString("Nazev", "cizi");
    struct Case {
        const char *What;
        std::string Bytes;
        bool Intact;
        const char *Name;
    } cases[] = {
        {"sound", sound, true, "dobry"},
        {"record of another class: its same-named items", ItemFile(*other), false, "cizi"},
        // a record without a class name: an empty record
        {"no class", testsupport::HexBytes("01 00 00 00 00"), false, ""},
        {"only the head", testsupport::HexBytes("01 00 00 00"), false, ""},
        {"shorter than the head", testsupport::HexBytes("01 00"), false, ""},
        // the items before the damage stay
        {"cut record", sound.substr(0, sound.size() - 3), false, "dobry"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // Starts as the opposite of what is expected, so the check fails if ReadDpnItem leaves the
        // flag untouched.
        bool intact = !c.Intact;
        Object read = ReadDpnItem(c.Bytes, &intact);
        ASSERT_NE(read, nullptr);
        // Whatever the bytes hold, the result is a full record of the comparable's class with all
        // its items. Callers can read any of them without first asking whether the file was
        // damaged.
        EXPECT_EQ(read->GetDataClass(), DpnItemClass());
        EXPECT_EQ(intact, c.Intact);
        EXPECT_EQ(QXToUtf8(read->GetString("Nazev")), c.Name);
        ASSERT_NE(read->GetFile("Main foto"), nullptr);
        EXPECT_EQ(read->GetDword("Rizika"), 0u);
    }
}

}  // namespace


namespace {

// The lexicon knows territory 610372 as "Veveří" on the day asked.
struct TerritoryLexikon : rulestest::FakeLexikon {
    // Keeps the day the search sets, so that the test can see which day the lexicon was asked for.
    int32_t Day = 0;
    int32_t Datum() const override { return Day; }
    void SetDatum(int32_t day) override { Day = day; }
    int8_t ValidData() const override { return KU == 610372 ? 1 : 0; }
    TQXString NazevKU() const override { return KU == 610372 ? TQXString("Veveří"_cz) : TQXString(); }
};

TEST_F(LocalStoreTest, SearchNamesTheTerritoryByTodaysLexicon)
{
    // the module's lexicon, kept by the module the test makes
    static TerritoryLexikon *lexicon = nullptr;
    // The variable is static, so the lambda can use it without a capture, and it outlives the run
    // of the test. It is cleared here so that a repeated run does not start with a pointer to a
    // lexicon already gone.
    lexicon = nullptr;
    TQXReview::LexiconFactory.Set([] {
        auto l = std::make_unique<TerritoryLexikon>();
        lexicon = l.get();
        return std::unique_ptr<ILexikon>(std::move(l));
    });
    // The module keeps the lexicon it was made with. Freeing it after the factory is set makes the
    // next use build a new module, with the lexicon of this test.
    FreeDataModuleDPN();
    TProvDB store(Folder);
    Object known = NewItem("zname");
    known->SetDword("KU", 610372);
    known->SetString("NazevKU", "stary nazev");
    Object unknown = NewItem("nezname");
    unknown->SetDword("KU", 999999);
    unknown->SetString("NazevKU", "zustava");
    store.Add(*known);
    store.Add(*unknown);
    Object search(TQXDataClassObject::CreateDCO(DpnSearchClass()));
    search->SetDword("Typ nemovitosti", DpnAnyPropertyType);
    TQXList result;
    ASSERT_EQ(store.Search(search.get(), &result), 2);
    // The search writes today's name into the store's record. For a territory the lexicon does not
    // know, the stored name stays instead of being emptied.
    EXPECT_EQ(QXToUtf8(Find(store, "zname")->GetString("NazevKU")), "Veveří");
    EXPECT_EQ(QXToUtf8(Find(store, "nezname")->GetString("NazevKU")), "zustava");
    ASSERT_NE(lexicon, nullptr);
    // The module owns the lexicon, so its day is read before the module is freed below.
    EXPECT_EQ(lexicon->Day, Today().GetVCLDate());
    result.Clear(false);
    FreeDataModuleDPN();
}

}  // namespace
