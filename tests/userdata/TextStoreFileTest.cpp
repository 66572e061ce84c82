// The text store's own file: what a save writes (whole, in place, anew), bodies read when
// needed, defaults and shortcuts, and a save that dies half-way.
#include "TextStore.h"

#include "Cp1250.h"
#include "FaultySystem.h"
#include "Golden.h"
#include "QXMessageSink.h"
#include "System.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;

std::string Golden(const char *name)
{
    return std::string(VALMERO_USERDATA_GOLDEN) + "/" + name;
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file when
// the function returns. Binary mode keeps line ends as they are, and an existing file is replaced.
void WriteBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Reads four bytes, lowest first, whatever the byte order of the machine. The cast to uint8_t
// keeps bytes above 0x7F from being extended with ones. The caller must make sure that at + 3 lies
// inside the string.
uint32_t U32(const std::string &bytes, size_t at)
{
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return v;
}

// Three user texts with fixed time stamps: a general one with a shortcut, a default one of
// category 1 with a Czech name, one of category 401.
void AddFixture(TZasobnikTextu &store)
{
    const struct {
        const char *Name, *Shortcut;
        uint16_t Category;
        const char *Body;
        bool Default;
    } texts[] = {
        {"Úvod", "uv", 0, "{\\rtf1 Uvod\\par}", false},
        {"Popis budovy", "", 1, "{\\rtf1 Budova je zdena.\\par}", true},
        {"Situace", "si", 401, "{\\rtf1 Situace\\par}", false},
    };
    // Fixed stamps, 700000000 to 700000002, keep the saved bytes the same on every run, which the
    // golden files need.
    int32_t stamp = 700000000;
    for (const auto &t : texts) {
        TZasobnikTextuItem item;
        // Names are stored in the 8-bit encoding, so "Úvod" takes 4 bytes in the file and not 5.
        item.Name = Utf8ToQX(t.Name).ToAnsiString();
        item.Shortcut = t.Shortcut;
        item.Category = t.Category;
        item.Body = t.Body;
        item.Default = t.Default;
        item.TimeStamp = stamp++;
        store.AddText(item);
    }
}

// A saved store on disk and the bytes of that first save, as the common start of the tests. The
// directories are declared before the store, so they exist when it is loaded and are removed after
// it is gone.
struct TStoreFiles {
    // Loading from empty directories gives the store its paths, so it has to come before the save.
    // The checks are EXPECT because a constructor cannot contain a fatal assertion.
    TStoreFiles()
    {
        First.Load(Program.Path().string(), User.Path().string());
        AddFixture(First);
        EXPECT_TRUE(First.Save());
        Written = ReadFileBytes(User / "zasobnik.dat");
    }
    // Each call reads the files anew and returns an independent store, which lets a test act as a
    // second program or look at what a save really wrote.
    TZasobnikTextu Loaded()
    {
        TZasobnikTextu store;
        EXPECT_TRUE(store.Load(Program.Path().string(), User.Path().string()));
        return store;
    }
    TempDir Program, User;
    TZasobnikTextu First;
    std::string Written;
};

TEST(TextStoreFileTest, AFirstSaveWritesVersionFourWithTheIndexBehindTheBodies)
{
    TStoreFiles f;
    EXPECT_TRUE(testsupport::MatchesGolden(Golden("zasobnik-v4.dat"), f.Written));
    // The lengths of the three bodies, 63 bytes together. They begin at 5, behind the version byte
    // and the four bytes of the index offset, so the index starts at 68 and opens with the number
    // of texts.
    const uint32_t bodies = 16 + 28 + 19;
    EXPECT_EQ(U32(f.Written, 1), 5 + bodies);
    EXPECT_EQ(U32(f.Written, 5 + bodies), 3u);
    // no file of the user's before: no backup either
    EXPECT_FALSE(os::IsRegularFile(f.User / "zasobnik.bak"));
}

TEST(TextStoreFileTest, ASaveInPlaceAppendsTheChangedBodyWhereTheOldIndexBegan)
{
    TStoreFiles f;
    TZasobnikTextu store = f.Loaded();
    ASSERT_EQ(store.Count(1), 3);
    // the index was read, the bodies were not
    EXPECT_FALSE(store.GetItem(0).HasBody);
    // The new body has 31 bytes and the old one 28, so it could not simply go in the old place. It
    // is written at 68, where the old index began, and the new index follows at 99.
    store.SetBody(1, "{\\rtf1 Budova je omitnuta.\\par}");
    ASSERT_TRUE(store.Save());
    const std::string now = ReadFileBytes(f.User / "zasobnik.dat");
    EXPECT_TRUE(testsupport::MatchesGolden(Golden("zasobnik-in-place.dat"), now));
    const uint32_t oldIndex = U32(f.Written, 1);
    // the old bodies stay, the old body of the changed text among them
    EXPECT_EQ(now.substr(5, oldIndex - 5), f.Written.substr(5, oldIndex - 5));
    EXPECT_EQ(now.substr(oldIndex, 31), "{\\rtf1 Budova je omitnuta.\\par}");
    EXPECT_EQ(U32(now, 1), oldIndex + 31);
    // The backup holds the file as it was before this save, with the old index and the old body.
    EXPECT_EQ(ReadFileBytes(f.User / "zasobnik.bak"), f.Written);

    TZasobnikTextu again = f.Loaded();
    // The bodies are read on request, so each text is loaded before its body is compared.
    for (int32_t i = 0; i < 3; ++i)
        ASSERT_TRUE(again.LoadText(i));
    EXPECT_EQ(again.GetItem(0).Offset, 5u);  // unchanged texts keep their place
    EXPECT_EQ(again.GetItem(1).Body, "{\\rtf1 Budova je omitnuta.\\par}");
    EXPECT_EQ(again.GetItem(2).Body, "{\\rtf1 Situace\\par}");
    EXPECT_TRUE(again.GetItem(1).Default);
}

TEST(TextStoreFileTest, AnOldIndexLongerThanTheNewBytesStaysBehindTheNewIndex)
{
    TStoreFiles f;
    TZasobnikTextu store = f.Loaded();
    store.SetBody(0, "{}");
    // Deleted from the back, because removing text 1 first would move text 2 to its index.
    ASSERT_TRUE(store.DeleteText(2));
    ASSERT_TRUE(store.DeleteText(1));
    ASSERT_TRUE(store.Save());
    const std::string now = ReadFileBytes(f.User / "zasobnik.dat");
    const uint32_t oldIndex = U32(f.Written, 1);
    ASSERT_EQ(now.size(), f.Written.size());
    // Behind the old index offset 68 come the 2 bytes of "{}", the 4 of the count and one entry of
    // 23 bytes, so the new index ends at 97. The file is not shortened: what follows is still the
    // old index, which the reader passes over because the count says 1.
    const size_t newEnd = oldIndex + 2 + 4 + (1 + 4 + 1 + 2 + 2 + 4 + 4 + 4 + 1);
    EXPECT_EQ(now.substr(newEnd), f.Written.substr(newEnd));
    TZasobnikTextu again = f.Loaded();
    ASSERT_EQ(again.Count(), 1);
    ASSERT_TRUE(again.LoadText(0));
    EXPECT_EQ(again.GetItem(0).Body, "{}");
}

TEST(TextStoreFileTest, RewriteAllWritesOnlyTheBodiesInUse)
{
    TStoreFiles f;
    TZasobnikTextu store = f.Loaded();
    // The first save is made in place and leaves the unused 28-byte body in the file; that is what
    // writing all anew has to drop.
    store.SetBody(1, "{\\rtf1 Budova je omitnuta.\\par}");
    ASSERT_TRUE(store.Save());
    store.SetRewriteAll();
    ASSERT_TRUE(store.Save());
    const std::string now = ReadFileBytes(f.User / "zasobnik.dat");
    EXPECT_TRUE(testsupport::MatchesGolden(Golden("zasobnik-rewritten.dat"), now));
    std::vector<TZasobnikTextuItem> items;
    ASSERT_TRUE(TZasobnikTextu::Parse(now, true, items));
    ASSERT_EQ(items.size(), 3u);
    // The index now starts at 71, against 99 after the save in place.
    EXPECT_EQ(U32(now, 1), 5 + 16 + 31 + 19);

    // an unchanged store written anew is the first save's file again
    TempDir other;
    WriteBytes(other / "zasobnik.dat", f.Written);
    TZasobnikTextu same;
    // This store too has read only the index, so writing anew must first fetch every body from the
    // file it is about to replace.
    same.Load(std::string(), other.Path().string());
    same.SetRewriteAll();
    ASSERT_TRUE(same.Save());
    EXPECT_EQ(ReadFileBytes(other / "zasobnik.dat"), f.Written);
}

TEST(TextStoreFileTest, DefaultsAndDeletionsAreWrittenWithoutAChangedBody)
{
    TStoreFiles f;
    TZasobnikTextu store = f.Loaded();
    TZasobnikTextuItem item;
    item.Name = "Jina budova";
    item.Category = 1;
    item.Body = "{\\rtf1 jina}";
    const int32_t added = store.AddText(item);
    ASSERT_TRUE(store.Save());
    // The default is set before the deletion because deleting text 0 moves the added one from
    // index 3 to 2. The bodies are all on disk since the save above, so this second save has just
    // the index to change. A category has one default: "Popis budovy" loses the mark when the new
    // text gets it.
    ASSERT_TRUE(store.SetDefaultText(added));
    ASSERT_TRUE(store.DeleteText(0));
    ASSERT_TRUE(store.Save());
    TZasobnikTextu again = f.Loaded();
    ASSERT_EQ(again.Count(), 3);
    EXPECT_EQ(again.GetItem(0).Name, "Popis budovy");
    EXPECT_FALSE(again.GetItem(0).Default);
    EXPECT_TRUE(again.GetItem(2).Default);
}

TEST(TextStoreFileTest, SavingWithoutChangesOnlyRefreshesTheBackup)
{
    TStoreFiles f;
    WriteBytes(f.User / "zasobnik.bak", "old backup");
    TZasobnikTextu store = f.Loaded();
    // Placed after the loading, so that it counts the writes of the save alone. Refreshing the
    // backup doesn't count as one of them.
    testsupport::FaultySystem system;
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(system.WriteCount(), 0);
    EXPECT_EQ(ReadFileBytes(f.User / "zasobnik.bak"), f.Written);
    EXPECT_EQ(ReadFileBytes(f.User / "zasobnik.dat"), f.Written);
}

TEST(TextStoreFileTest, DefaultTextsAndShortcuts)
{
    TStoreFiles f;
    TZasobnikTextu store = f.Loaded();
    TZasobnikTextuItem item;
    item.Name = "Garaz";
    item.Shortcut = "si";  // the same shortcut as a text of category 401
    item.Category = 5;
    item.Body = "{\\rtf1 garaz}";
    const int32_t garage = store.AddText(item);

    std::string warning;
    // The refusal leaves the text as it was and says why through the optional second argument.
    EXPECT_FALSE(store.SetDefaultText(0, &warning));  // general texts have none
    EXPECT_EQ(warning, "Globální zásobník nemůže mít výchozí text!"_cz);
    EXPECT_FALSE(store.GetItem(0).Default);
    ASSERT_TRUE(store.SetDefaultText(garage));
    // The result is a pointer to the body, null when the category has no default, as for 401
    // below.
    ASSERT_NE(store.GetDefaultText(1), nullptr);  // read from the file when asked
    EXPECT_EQ(*store.GetDefaultText(1), "{\\rtf1 Budova je zdena.\\par}");
    EXPECT_EQ(*store.GetDefaultText(5), "{\\rtf1 garaz}");
    EXPECT_EQ(store.GetDefaultText(401), nullptr);

    const struct {
        uint16_t Context;
        const char *Word;
        const char *Body;  // null: none
    } cases[] = {
        {3, "uv", "{\\rtf1 Uvod\\par}"},      // a general text in every context
        {3, "si", nullptr},                   // category 401 and 5, not 3
        {401, "si", "{\\rtf1 Situace\\par}"},  // the first in the store's order
        {5, "si", "{\\rtf1 garaz}"},
        {401, "SI", nullptr},                 // bytes compared exactly
        {0, "", nullptr},
    };
    for (const auto &c : cases) {
        // A text matches when its category is 0 or equals the context and its shortcut is the same
        // byte for byte. "si" belongs to two texts, so the context decides: 401 gives Situace, 5
        // gives garaz and 3 gives nothing.
        const std::string *body = store.FindByShortcut(c.Context, c.Word);
        // A missing body is compared as "-", since a string cannot be built from a null pointer.
        EXPECT_EQ(body ? body->c_str() : "-", std::string(c.Body ? c.Body : "-")) << c.Context << " " << c.Word;
    }
}

TEST(TextStoreFileTest, ABodyThatCannotBeReadIsReportedAndWrittenEmpty)
{
    TStoreFiles f;
    TZasobnikTextu store = f.Loaded();
    // the file loses its bodies behind the first one after the index was read
    WriteBytes(f.User / "zasobnik.dat", f.Written.substr(0, 21));
    std::vector<std::string> shown;
    TQXMessageSinkGuard sink([&shown](const TQXString &text, const TQXString &, unsigned) {
        shown.push_back(text.ToAnsiString());
        return IDOK;
    });
    EXPECT_EQ(store.GetDefaultText(1), nullptr);
    // Compared before the save, so the message counted here is the one from asking for the default
    // text.
    EXPECT_EQ(shown, std::vector<std::string>{"Soubor se zásobníkem textů obsahuje chybná data"_cz});
    ASSERT_TRUE(store.LoadText(0));
    store.SetRewriteAll();
    // The save succeeds although a body is missing: the text keeps its name and its place with an
    // empty body, and the readable texts are not lost with it.
    ASSERT_TRUE(store.Save());
    std::vector<TZasobnikTextuItem> items;
    ASSERT_TRUE(TZasobnikTextu::Parse(ReadFileBytes(f.User / "zasobnik.dat"), true, items));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Body, "{\\rtf1 Uvod\\par}");
    EXPECT_EQ(items[1].Body, "");
    EXPECT_EQ(items[1].Name, "Popis budovy");
}

TEST(TextStoreFileTest, ANewerUserFileIsKeptAsideAndTheBackupRead)
{
    TStoreFiles f;
    std::string newer = f.Written;
    // Byte 0 is the version. The rest stays a valid version 4 file, so it is the number alone that
    // makes the store refuse it.
    newer[0] = 5;
    const std::string backup = f.Written;
    const struct {
        bool WithBackup;
        const char *Message;
        int32_t Texts;
    } cases[] = {
        {true, "Soubor se zásobníkem textů obsahuje chybná data.\nBude otevřen soubor se záložní kopií.\nKontaktujte prosím firmu KORVEL.", 3},
        {false, "Soubor se zásobníkem textů obsahuje chybná data.\nKontaktujte prosím firmu KORVEL.", 0},
    };
    for (const auto &c : cases) {
        // Loading moves the refused file away, so both files are laid out anew for each case.
        WriteBytes(f.User / "zasobnik.dat", newer);
        std::filesystem::remove(f.User / "zasobnik.bak");
        if (c.WithBackup)
            WriteBytes(f.User / "zasobnik.bak", backup);
        TZasobnikTextu store;
        std::string error;
        // False says that the user's file was not accepted, not that the store is empty: with a
        // backup it holds three texts all the same.
        EXPECT_FALSE(store.Load(f.Program.Path().string(), f.User.Path().string(), &error));
        EXPECT_EQ(error, Utf8ToQX(c.Message).ToAnsiString());
        EXPECT_EQ(store.Count(), c.Texts);
        EXPECT_EQ(ReadFileBytes(f.User / "zasobnik.err"), newer);
        // The refused file is kept as zasobnik.err in both cases; a zasobnik.dat exists afterwards
        // only where there was a backup.
        EXPECT_EQ(os::IsRegularFile(f.User / "zasobnik.dat"), c.WithBackup);
    }
}

// A save that stops at any write (a full disk, a killed process) leaves the old store whole;
// the next save goes through.
TEST(TextStoreFileTest, ASaveThatFailsAtAnyWriteLeavesTheOldStore)
{
    TStoreFiles f;
    for (const bool rewrite : {false, true}) {
        // The failing write moves one further each round until a save gets through, which means
        // that it needs fewer than n writes. So every write is made to fail once without the test
        // knowing their number.
        for (int n = 1;; ++n) {
            TZasobnikTextu store = f.Loaded();
            store.SetBody(2, std::string(3u << 20, 'x'));
            if (rewrite)
                store.SetRewriteAll();
            bool saved = false;
            std::string error;
            {
                // The block ends the faulty system before the file is read and before the next
                // round loads its store.
                testsupport::FaultySystem system;
                system.FailNthWrite(n);
                saved = store.Save(&error);
            }
            const std::string now = ReadFileBytes(f.User / "zasobnik.dat");
            if (saved) {
                // A success at n above 2 proves that the save has at least two writes and that
                // failing the first two was really tried.
                EXPECT_GT(n, 2);
                std::vector<TZasobnikTextuItem> items;
                ASSERT_TRUE(TZasobnikTextu::Parse(now, true, items));
                EXPECT_EQ(items[2].Body.size(), 3u << 20);
                // Puts the first file back, so that the round with everything written anew starts
                // from the same bytes.
                WriteBytes(f.User / "zasobnik.dat", f.Written);
                break;
            }
            EXPECT_EQ(now, f.Written) << "write " << n;
            EXPECT_FALSE(error.empty());
            // Ends the loop if the save keeps failing for a reason other than the chosen write.
            ASSERT_LT(n, 100);
        }
    }
}

// Two programs on one store: the second saves while the first still reads bodies lazily.
// Every body the first reads afterwards is its own text's, and the first one's save keeps what
// the second saved: its new and changed texts, its deletions.
TEST(TextStoreFileTest, TwoProgramsOnOneStoreKeepEachOthersTexts)
{
    // Sorted, because the order of the merged texts is not part of what is promised. The check
    // inside is EXPECT, as a fatal one cannot stand in a function that returns a value.
    auto texts = [](TZasobnikTextu &store) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < store.Count(); ++i) {
            EXPECT_TRUE(store.LoadText(i)) << i;
            out.push_back(store.GetItem(i).Name + "=" + store.GetItem(i).Body);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    auto added = [](const char *name, const char *body) {
        TZasobnikTextuItem item;
        item.Name = name;
        item.Category = 0;
        item.Body = body;
        item.TimeStamp = 800000000;
        return item;
    };
    const std::string uvod = Utf8ToQX("Úvod").ToAnsiString();
    // Second acts on a store loaded from the same file as the first program's; First acts after
    // that store was saved. The expected lists are in byte order, which puts "Úvod" last, since
    // its first byte is above ASCII.
    const struct {
        const char *Name;
        std::function<void(TZasobnikTextu &)> Second;  // before it saves
        std::function<void(TZasobnikTextu &)> First;   // after the second saved
        std::vector<std::string> Expected;
    } cases[] = {
        {"the second adds a text, saved in place",
         [&](TZasobnikTextu &s) { s.AddText(added("Druhy", "{\\rtf1 druhy}")); },
         [&](TZasobnikTextu &s) { s.AddText(added("Prvni", "{\\rtf1 prvni}")); },
         {"Druhy={\\rtf1 druhy}", "Popis budovy={\\rtf1 Budova je zdena.\\par}", "Prvni={\\rtf1 prvni}",
          "Situace={\\rtf1 Situace\\par}", uvod + "={\\rtf1 Uvod\\par}"}},
        {"the second changes one text and writes all anew, the first changes another",
         [&](TZasobnikTextu &s) {
             // The new body has 18 bytes against 16, and writing anew moves the later bodies by 2.
             // The first program's old offsets would then cut into the wrong texts.
             s.SetBody(0, "{\\rtf1 Uvod druhy}");
             s.SetRewriteAll();
         },
         [&](TZasobnikTextu &s) { s.SetBody(2, "{\\rtf1 Situace prvni}"); },
         {"Popis budovy={\\rtf1 Budova je zdena.\\par}", "Situace={\\rtf1 Situace prvni}", uvod + "={\\rtf1 Uvod druhy}"}},
        {"the second deletes a text",
         [&](TZasobnikTextu &s) { s.DeleteText(1); },
         [&](TZasobnikTextu &s) { s.AddText(added("Prvni", "{\\rtf1 prvni}")); },
         {"Prvni={\\rtf1 prvni}", "Situace={\\rtf1 Situace\\par}", uvod + "={\\rtf1 Uvod\\par}"}},
        {"both change one text: both versions stay",
         [&](TZasobnikTextu &s) { s.SetBody(1, "{\\rtf1 druha budova}"); },
         [&](TZasobnikTextu &s) { s.SetBody(1, "{\\rtf1 prvni budova}"); },
         {"Popis budovy={\\rtf1 druha budova}", "Popis budovy={\\rtf1 prvni budova}", "Situace={\\rtf1 Situace\\par}",
          uvod + "={\\rtf1 Uvod\\par}"}},
    };
    for (const auto &c : cases) {
        TStoreFiles f;
        // Loaded before the second program saves, so it holds the old index and no bodies yet.
        TZasobnikTextu first = f.Loaded();
        {
            TZasobnikTextu second = f.Loaded();
            c.Second(second);
            ASSERT_TRUE(second.Save()) << c.Name;
        }
        // the first program's lazy reads come from the file its index describes
        const std::vector<std::string> before = {uvod + "={\\rtf1 Uvod\\par}", "Popis budovy={\\rtf1 Budova je zdena.\\par}",
                                                 "Situace={\\rtf1 Situace\\par}"};
        // The first program must still see the old bodies, "Uvod" and not "Uvod druhy", although
        // the file has been replaced or extended meanwhile.
        for (int32_t i = 0; i < 3; ++i) {
            ASSERT_TRUE(first.LoadText(i)) << c.Name;
            EXPECT_EQ(first.GetItem(i).Name + "=" + first.GetItem(i).Body, before[static_cast<size_t>(i)]) << c.Name;
        }
        c.First(first);
        std::string error;
        // This save has to merge: it takes over what the second program added, changed or deleted
        // and adds the first one's own changes. Where both changed the same text, two texts with
        // one name remain, so neither version is lost.
        ASSERT_TRUE(first.Save(&error)) << c.Name << ": " << error;
        TZasobnikTextu third = f.Loaded();
        EXPECT_EQ(texts(third), c.Expected) << c.Name;
        // and the first program goes on from what it wrote
        EXPECT_EQ(texts(first), c.Expected) << c.Name;
    }
}

}  // namespace
