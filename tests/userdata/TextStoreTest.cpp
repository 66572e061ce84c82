// The text store's files (versions 1 to 4, damaged files, the backup) and its picker window
// with the main window's three store commands.
#include "HookGuard.h"
#include "MMainWindow.h"
#include "MSmallDialogs.h"
#include "MExpImp.h"
#include "MMessage.h"
#include "MZasobnik.h"
#include "QXListBox.h"
#include "Screenshot.h"
#include "ScriptedDialogs.h"
#include "TextStore.h"

#include "Cp1250.h"
#include "FaultySystem.h"
#include "QXRichText.h"
#include "QXString.h"
#include "System.h"
#include "TestSupport.h"
#include "WPDocument.h"
#include "WPRtfReader.h"

#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QMenu>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>


#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;

// Tests a store of named RTF texts on two levels: the store class alone, fed with files built byte
// by byte, and the windows that show, pick and edit its texts. The file tests write such bytes to
// temporary folders and compare what Parse, Load and Save make of them. The window tests share the
// program-wide store ZasobnikTextu(), which TStoreFixture fills with three texts and clears at the
// end, so they address texts by their position in it. Modal dialogs are answered by scripts, which
// must be queued before the command that opens the dialog.
void Put(std::string &out, uint32_t v, size_t width)
{
    // The lowest byte goes first: 401 (0x0191) with width 2 gives the bytes 91 01. Bits above the
    // width are dropped, so a value has to fit its width.
    for (size_t i = 0; i < width; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// One text for StoreFile. Category is written as it stands, in the numbering of the file's
// version, and Default reaches the file only from version 3 on.
struct TEntry {
    std::string Name;
    uint16_t Category;
    std::string Body;
    bool Default = false;
    uint32_t Offset = 0;  // 0: where the body was written
};

// A store file of a version with the entry layout of that version.
std::string StoreFile(uint8_t version, const std::vector<TEntry> &entries)
{
    std::string out;
    Put(out, version, 1);
    // Holds the place for the position of the index, which is not known until the bodies are
    // written; the last loop fills it in. The first body therefore begins at offset 5.
    Put(out, 0, 4);
    std::vector<uint32_t> offsets;
    for (const TEntry &e : entries) {
        // A given Offset changes only what the index says; the body is still appended at its real
        // place. This is how a test makes an entry point outside the file.
        offsets.push_back(e.Offset ? e.Offset : static_cast<uint32_t>(out.size()));
        out += e.Body;
    }
    // The index follows the last body: with a single body of 4 bytes it begins at 5 + 4 = 9.
    const auto index = static_cast<uint32_t>(out.size());
    Put(out, static_cast<uint32_t>(entries.size()), 4);
    for (size_t i = 0; i < entries.size(); ++i) {
        // The length takes one byte and no terminator follows the name, so names here may have at
        // most 255 bytes.
        Put(out, static_cast<uint32_t>(entries[i].Name.size()), 1);
        out += entries[i].Name;
        // Versions 3 and 4 have one more byte between name and category. If it were missing or
        // extra, the category, offset and size behind it would be read one byte off.
        if (version >= 3)
            Put(out, 0, 1);
        Put(out, entries[i].Category, 2);
        Put(out, offsets[i], 4);
        Put(out, static_cast<uint32_t>(entries[i].Body.size()), 4);
        if (version >= 3) {
            // These five bytes also exist from version 3 on. An entry takes 11 bytes plus its name
            // in versions 1 and 2, and 17 bytes plus its name in versions 3 and 4.
            Put(out, 77, 4);
            Put(out, entries[i].Default ? 1 : 0, 1);
        }
    }
    // Same byte order as Put, but written over the four bytes reserved at the start, since Put can
    // only append.
    for (size_t i = 0; i < 4; ++i)
        out[1 + i] = static_cast<char>((index >> (8 * i)) & 0xFF);
    return out;
}

void WriteFile(const std::string &path, const std::string &bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // next line of a test can read the file. Binary mode keeps line feed bytes unchanged, and an
    // existing file is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Turns a parsed list into one line, so that a single comparison covers names, categories, default
// marks and order. A default text gets a star: "a:17* b:401".
std::string Categories(const std::vector<TZasobnikTextuItem> &items)
{
    std::string out;
    for (const TZasobnikTextuItem &i : items)
        out += (out.empty() ? "" : " ") + i.Name + ":" + std::to_string(i.Category) + (i.Default ? "*" : "");
    return out;
}

// Old category numbers of a user's file are converted while parsing: 18 becomes 24 in version 3,
// 16 becomes 20 in version 2, 0x8029 becomes 24 in version 1. Some numbers stay, such as 1 in
// version 3, and the version 1 entry with 0x8000 is dropped. The converted version 3 text also
// loses its default mark, while the same entry in a shipped file keeps both 17 and the mark.
TEST(TextStoreTest, FilesOfEveryVersionGiveTodaysCategories)
{
    const struct {
        const char *Name;
        uint8_t Version;
        // Passed to Parse as the origin of the bytes. It decides whether a version 3 file is
        // converted, as the two version 3 rows with category 17 show: 3 for the user, 17* for the
        // shipped file.
        bool User;
        std::vector<TEntry> Entries;
        // The expected line from Categories. An entry that is in Entries but not here was left out
        // by Parse.
        const char *Read;
    } cases[] = {
        {"version 4", 4, true, {{"a", 17, "{\\rtf1 a}", true}, {"b", 401, "{\\rtf1 b}"}}, "a:17* b:401"},
        {"version 3", 3, true, {{"a", 17, "x", true}, {"b", 18, "x"}, {"c", 100, "x"}, {"d", 107, "x"}, {"e", 1, "x"}},
         "a:3 b:24 c:150 d:151 e:1"},
        {"version 2", 2, true, {{"a", 3, "x"}, {"b", 16, "x"}}, "a:5 b:20"},
        {"version 1", 1, true, {{"a", 0x8029, "x"}, {"b", 0x8000, "x"}, {"c", 0x8263, "x"}, {"d", 2, "x"}}, "a:24 c:1 d:2"},
        // the shipped file is read as version 4 without conversion
        {"shipped version 3", 3, false, {{"a", 17, "x", true}}, "a:17*"},
        {"a body outside the file", 4, true, {{"a", 1, "x"}, {"b", 1, "yy", false, 1000}, {"c", 2, "z"}}, "a:1 c:2"},
    };
    for (const auto &c : cases) {
        std::vector<TZasobnikTextuItem> items;
        // Parse succeeds even where an entry is left out: in the last row b claims offset 1000,
        // far behind the end, and is dropped alone while a and c on both sides of it are kept.
        ASSERT_TRUE(TZasobnikTextu::Parse(StoreFile(c.Version, c.Entries), c.User, items)) << c.Name;
        EXPECT_EQ(Categories(items), c.Read) << c.Name;
        // The origin is not stored in the file; each item takes it from the argument of Parse.
        for (const TZasobnikTextuItem &i : items)
            EXPECT_EQ(i.User, c.User) << c.Name;
    }
    std::vector<TZasobnikTextuItem> items;
    ASSERT_TRUE(TZasobnikTextu::Parse(StoreFile(4, {{"a", 1, "{\\rtf1 a}"}}), true, items));
    EXPECT_EQ(items[0].Body, "{\\rtf1 a}");
}

// A default belongs to a category, not to the store: marking c in category 25 leaves b as the
// default of 407. GetDefaultText gives a pointer to the body, or null when the category has no
// marked text.
TEST(TextStoreTest, DefaultTextIsTheMarkedTextOfItsCategory)
{
    TZasobnikTextu store;
    store.AddText({"a", "", "{\\rtf1 a}", true, 407});
    store.AddText({"b", "", "{\\rtf1 b}", true, 407});
    store.AddText({"c", "", "{\\rtf1 c}", true, 25});
    // Category 407 has two texts by now, but being the first or the last one does not make a text
    // the default.
    EXPECT_EQ(store.GetDefaultText(407), nullptr);
    // The argument is the position in the store, counted from 0, so 1 is b and 2 is c.
    ASSERT_TRUE(store.SetDefaultText(1));
    ASSERT_TRUE(store.SetDefaultText(2));
    ASSERT_NE(store.GetDefaultText(407), nullptr);
    EXPECT_EQ(*store.GetDefaultText(407), "{\\rtf1 b}");
    ASSERT_NE(store.GetDefaultText(25), nullptr);
    EXPECT_EQ(*store.GetDefaultText(25), "{\\rtf1 c}");
    EXPECT_EQ(store.GetDefaultText(405), nullptr);
}

// Each sample breaks one thing in an otherwise valid version 4 file. A refusal has to leave the
// list empty, so that a caller cannot go on with half of a damaged file.
TEST(TextStoreTest, DamagedFilesAreRefused)
{
    std::string good = StoreFile(4, {{"a", 1, "body"}});
    std::string newer = good;
    // One above the highest version the store reads.
    newer[0] = 5;
    std::string badIndex = good;
    // Changes the low byte of the index position from 9 to 240, while the file has only 31 bytes.
    badIndex[1] = static_cast<char>(0xF0);
    // The last entry loses its final byte and two bytes of the field before it, so the index ends
    // in the middle of an entry.
    std::string cut = good.substr(0, good.size() - 3);
    std::string manyEntries = StoreFile(4, {});
    // A file without entries ends with its count of four bytes. Setting the lowest one to 255
    // announces entries that do not follow.
    manyEntries[manyEntries.size() - 4] = static_cast<char>(0xFF);
    // The two-byte sample has a version but only one of the four bytes of the index position. Its
    // length is given explicitly.
    for (const std::string &bytes : {newer, badIndex, cut, manyEntries, std::string("\x04\x05", 2)}) {
        std::vector<TZasobnikTextuItem> items;
        EXPECT_FALSE(TZasobnikTextu::Parse(bytes, true, items));
        EXPECT_TRUE(items.empty());
    }
}

// Goes through the life of a user's file: no file while there is nothing to save, a refused save,
// the first file, reading it again and a second save. The shipped text is in the list all the time
// but must not get into the user's file.
TEST(TextStoreTest, SavingWritesVersionFourAndKeepsABackup)
{
    TempDir program, user;
    WriteFile(program / "qxzasobnik.dat", StoreFile(4, {{"shipped", 0, "{\\rtf1 s}"}}));
    TZasobnikTextu store;
    ASSERT_TRUE(store.Load(program.Path().string(), user.Path().string()));
    ASSERT_EQ(store.Count(), 1);
    EXPECT_FALSE(store.GetItem(0).User);
    // nothing of the user's: no file
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(os::IsRegularFile(user / "zasobnik.dat"));

    TZasobnikTextuItem item;
    item.Name = "Popis";
    item.Shortcut = "pp";
    item.Category = 401;
    item.Body = "{\\rtf1 abc}";
    store.AddText(item);
    // 255 bytes is the longest name whose length fits the length byte of an entry, so this one has
    // to be saved and read back whole. The shortcut and category of the first text stay in item
    // and are used again.
    item.Name = std::string(255, 'n');
    item.Body = "{\\rtf1 de}";
    const int32_t longest = store.AddText(item);
    // a name longer than its length byte is refused, the store is not written
    store.ChangeItem(longest).Name += "n";
    std::string refusal;
    // The refusal covers the whole save, not just the one text: "Popis" is valid, but a file with
    // it alone would silently lose the other.
    EXPECT_FALSE(store.Save(&refusal));
    EXPECT_NE(refusal.find("255"), std::string::npos);
    EXPECT_FALSE(os::IsRegularFile(user / "zasobnik.dat"));
    // Shortening the name by one byte is enough for the next save to succeed, so a refused save
    // leaves the store usable.
    store.ChangeItem(longest).Name.pop_back();
    ASSERT_TRUE(store.Save());
    const std::string written = ReadFileBytes(user / "zasobnik.dat");
    // Nine bytes are the version, the index position and the count; the checks below read inside
    // the file only if it is longer.
    ASSERT_GT(written.size(), 9u);
    EXPECT_EQ(written[0], 4);
    EXPECT_EQ(static_cast<uint8_t>(written[1]), 5 + 11 + 10);  // the index follows both bodies
    EXPECT_EQ(written[26], 2);                                // count of the user's texts only

    // a store that was never loaded has no folder to write to
    TZasobnikTextu unloaded;
    // Needed because a store without user texts saves successfully without writing anything; the
    // missing folder matters only once there is something to write.
    unloaded.AddText(item);
    std::string error;
    EXPECT_FALSE(unloaded.Save(&error));
    EXPECT_EQ(error, "Není zadán adresář pro uživatelská data."_cz);

    TZasobnikTextu again;
    ASSERT_TRUE(again.Load(program.Path().string(), user.Path().string()));
    // Shipped texts come first, the user's follow in the order they were added, so "Popis" is now
    // at 1 and the long name at 2.
    ASSERT_EQ(again.Count(), 3);
    EXPECT_EQ(again.GetItem(1).Name, "Popis");
    EXPECT_EQ(again.GetItem(1).Shortcut, "pp");
    ASSERT_TRUE(again.LoadText(1));  // bodies of the user's texts are read when needed
    EXPECT_EQ(again.GetItem(1).Body, "{\\rtf1 abc}");
    EXPECT_EQ(again.GetItem(2).Name, std::string(255, 'n'));
    EXPECT_EQ(again.CountOfType(401), 2);
    EXPECT_EQ(again.CountOfType(0), 1);
    // a save without changes only refreshes the backup
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(ReadFileBytes(user / "zasobnik.bak"), written);
    EXPECT_EQ(ReadFileBytes(user / "zasobnik.dat"), written);
}

// Load returns false although it ends with usable texts: the result reports the damage, the list
// holds what could be read. The damaged bytes move to zasobnik.err, and the backup becomes the
// content of zasobnik.dat.
TEST(TextStoreTest, ADamagedUserFileIsKeptAsideAndTheBackupRead)
{
    TempDir program, user;
    const std::string backup = StoreFile(4, {{"zaloha", 1, "x"}});
    // The first byte is the version, and 7 is not one the store knows.
    const std::string damaged = "\x07garbage";
    WriteFile(user / "zasobnik.dat", damaged);
    WriteFile(user / "zasobnik.bak", backup);
    TZasobnikTextu store;
    std::string error;
    EXPECT_FALSE(store.Load(program.Path().string(), user.Path().string(), &error));
    EXPECT_NE(error.find("Bude otevřen soubor se záložní kopií"_cz), std::string::npos);
    ASSERT_EQ(store.Count(), 1);
    EXPECT_EQ(store.GetItem(0).Name, "zaloha");
    EXPECT_EQ(ReadFileBytes(user / "zasobnik.err"), damaged);
    EXPECT_EQ(ReadFileBytes(user / "zasobnik.dat"), backup);

    // without a backup: no user texts, the damaged file aside again
    WriteFile(user / "zasobnik.dat", damaged);
    std::remove((user / "zasobnik.bak").c_str());
    // The same store object is loaded a second time, and the text from the backup must be gone
    // afterwards: a load replaces the content and does not add to it.
    EXPECT_FALSE(store.Load(program.Path().string(), user.Path().string(), &error));
    EXPECT_EQ(error, "Soubor se zásobníkem textů obsahuje chybná data.\nKontaktujte prosím firmu KORVEL."_cz);
    EXPECT_EQ(store.Count(), 0);
    EXPECT_FALSE(os::IsRegularFile(user / "zasobnik.dat"));
}

// Every damaged file of one load is said, not only the last. A damaged backup goes back under
// its name and the user's own file stays aside; a file that cannot be moved aside is never
// written over.
TEST(TextStoreTest, EachDamagedFileOfALoadHasItsMessage)
{
    // The second literal is split on purpose. Written in one piece, the letters b, a and c would
    // count as hexadecimal digits of the escape.
    const std::string damaged = "\x07garbage", damagedBackup = "\x07" "backup";
    // These are the expected messages of single files. A load that meets two damaged files joins
    // their messages with an empty line between them.
    const std::string shippedBad = "Soubor QXZasobnik se zásobníkem textů obsahuje chybná data nebo se jedná o novou verzi"_cz,
                      withBackup = "Soubor se zásobníkem textů obsahuje chybná data.\nBude otevřen soubor se záložní "
                                   "kopií.\nKontaktujte prosím firmu KORVEL."_cz,
                      noBackup = "Soubor se zásobníkem textů obsahuje chybná data.\nKontaktujte prosím firmu KORVEL."_cz;
    const struct {
        const char *Name;
        bool Shipped, Backup, RenameFails;
        // Left empty for the failing rename, whose message contains the path of the temporary
        // folder and can be put together only inside the loop.
        std::string Message;
    } cases[] = {
        {"the user's file and its backup", false, true, false, withBackup + "\n\n" + noBackup},
        {"the shipped file and the user's", true, false, false, shippedBad + "\n\n" + noBackup},
        {"the user's file cannot be moved", false, false, true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir program, user;
        const std::string path = user / "zasobnik.dat";
        WriteFile(path, damaged);
        if (c.Backup)
            WriteFile(user / "zasobnik.bak", damagedBackup);
        if (c.Shipped)
            WriteFile(program / "qxzasobnik.dat", damaged);
        TZasobnikTextu store;
        std::string error;
        {
            // The faulty system lives just for this block, so it covers the load but not the later
            // save. That save is then refused because the store remembers the failed load, not
            // because a rename fails again.
            testsupport::FaultySystem system;
            system.FailRenameTo = c.RenameFails ? "zasobnik.err" : "";
            EXPECT_FALSE(store.Load(program.Path().string(), user.Path().string(), &error));
        }
        EXPECT_EQ(error, c.RenameFails ? "Soubor "_cz + path + " nelze přečíst ani přejmenovat, změny se do něj nezapíší."_cz
                                       : c.Message);
        EXPECT_EQ(store.Count(), 0);
        if (c.Backup) {
            // The backup was tried and found damaged, yet it has its old name and bytes again and
            // has not replaced anything.
            EXPECT_EQ(ReadFileBytes(user / "zasobnik.bak"), damagedBackup);
        }
        if (c.RenameFails) {
            // Without a user text Save would succeed with nothing to write, and the refusal could
            // not be seen.
            store.AddText({"novy", "", "{\\rtf1 n}", true, 407});
            EXPECT_FALSE(store.Save(&error));
            EXPECT_EQ(error, "Soubor "_cz + path + " nebyl načten, změny se do něj nezapíší."_cz);
            // The file still has the bytes from before the load, although both a load and a save
            // have been tried on it.
            EXPECT_EQ(ReadFileBytes(path), damaged);
        } else {
            // Where the rename works, the user's bytes are found under the .err name, also when
            // the backup was damaged too.
            EXPECT_EQ(ReadFileBytes(user / "zasobnik.err"), damaged);
        }
    }
}

// ---- the picker

struct TStoreFixture {
    // The folder is empty, so the load finds neither shipped nor user texts, but it gives the
    // store a place to write to. The three texts then have the positions 0, 1 and 2, with the
    // categories 0, 401 and 9.
    TStoreFixture()
    {
        LoadedTextStore(nullptr);  // the program's own load has happened
        ZasobnikTextu().Load(Dir.Path().string(), Dir.Path().string());
        const struct {
            const char *Name, *Shortcut;
            uint16_t Category;
            const char *Text;
        } texts[] = {{"Úvod", "uv", 0, "Uvodni text"}, {"Popis stavby", "ps", 401, "Stavba je zdena"}, {"Garáž", "gg", 9, "Garaz"}};
        for (const auto &t : texts) {
            TZasobnikTextuItem item;
            // Names are kept in the store as ANSI bytes, while the literals here are UTF-8, so
            // they are converted first.
            item.Name = Utf8ToQX(t.Name).ToAnsiString();
            item.Shortcut = t.Shortcut;
            item.Category = t.Category;
            item.Body = std::string("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ") + t.Text + "\\par}";
            ZasobnikTextu().AddText(item);
        }
    }
    // The store outlives the fixture, and texts left in it would shift the positions the next test
    // counts on. The body of the destructor runs before Dir is destroyed.
    ~TStoreFixture()
    {
        ZasobnikTextu().Clear();
    }
    // The texts of the notices (messages, not questions) since the last ClearShown.
    QStringList Shown() const
    {
        QStringList out;
        // The script keeps its whole record of dialogs; FShownFrom only marks where the present
        // step begins, so nothing has to be erased.
        for (size_t i = FShownFrom; i < Script.Asked().size(); ++i)
            if (const testsupport::AskedDialog &a = Script.Asked()[i];
                a.Kind == testsupport::DialogKind::Message && (a.Flags & MB_TYPEMASK) == MB_OK)
                out << a.Text;
        return out;
    }
    void ClearShown() { FShownFrom = Script.Asked().size(); }
    testsupport::HookGuard Hooks;
    testsupport::ScriptedDialogs Script;
    TempDir Dir;

private:
    // Index into Script.Asked() of the first dialog that Shown looks at. It moves only forward, to
    // the size of the record at the last ClearShown.
    size_t FShownFrom = 0;
};

// A field of context 401 with a text and the selection from … to.
void Field(TQXRichText &rich, const char *text, int from, int to)
{
    rich.setProperty("Context", 401);
    // The text is read into the document first and then brought into the view by RefreshView. The
    // selection must come last, since its positions refer to the text of the view.
    ReadRtf(std::string(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 )") + text + "\\par}", rich.Text().Doc());
    rich.RefreshView();
    QTextCursor c = rich.textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    rich.setTextCursor(c);
}

// The picker has two lists: the general texts of category 0 and the texts of the field's own
// context. "Garáž" of category 9 is in neither for a field of context 401.
TEST(TextStoreTest, PickerInsertsAStoredTextAtTheCursor)
{
    TStoreFixture f;
    TQXRichText rich;
    Field(rich, "Zacatek. ", 9, 9);
    TFZasobnik picker;
    // Mode 1 is for picking and hides the panel for adding; mode 0, used for storing a selection,
    // shows it.
    picker.SetMode(1);
    picker.SetTarget(&rich);
    // Asked relative to the picker, because a plain isVisible would be false for any child while
    // the window itself is not shown.
    EXPECT_FALSE(picker.AddPanel->isVisibleTo(&picker));
    ASSERT_EQ(picker.GlobalList->GetCount(), 1);
    ASSERT_EQ(picker.LocalList->GetCount(), 1);
    EXPECT_EQ(QXToUtf8(picker.GlobalList->GetItemText(0)), "Úvod");
    // a click that also activates the row inserts the text once
    picker.show();
    const QRect row = picker.LocalList->visualRect(picker.LocalList->model()->index(0, 0));
    QTest::mouseClick(picker.LocalList->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QTest::mouseDClick(picker.LocalList->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(rich.Text().Doc().Par(0)->Text, "Zacatek. Stavba je zdena");
    // the caret stands after the inserted text
    EXPECT_EQ(rich.textCursor().position(), 24);
    // Ctrl+Z takes the inserted text back out, once, and leaves the caret where it was
    QTest::keyClick(&rich, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rich.Text().Doc().Par(0)->Text, "Zacatek. ");
    EXPECT_EQ(rich.textCursor().position(), 9);
    // A second undo finds nothing more. If the insertion had been recorded in several steps, or
    // the filling of the field as a step, the text would change here.
    QTest::keyClick(&rich, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rich.Text().Doc().Par(0)->Text, "Zacatek. ");

    // a field of context 0 offers the general texts only
    TQXRichText plain;
    // Changing the target fills both lists again, so one picker can serve several fields in turn.
    picker.SetTarget(&plain);
    EXPECT_EQ(picker.GlobalList->GetCount(), 1);
    EXPECT_EQ(picker.LocalList->GetCount(), 0);
}

// Escape in the picker cancels: the field stays as it was, its cursor where it was.
TEST(TextStoreTest, EscapeInThePickerInsertsNothing)
{
    TStoreFixture f;
    TQXRichText rich;
    Field(rich, "Zacatek. ", 9, 9);
    TFZasobnik picker;
    picker.SetMode(1);
    picker.SetTarget(&rich);
    picker.show();
    // Both lists are tried because the key goes to the list with the focus, which must pass it on
    // to the window. The current row makes sure there is a text that could have been inserted by
    // mistake.
    for (TQXListBox *list : {picker.LocalList, picker.GlobalList}) {
        list->setFocus();
        list->SetCurSel(0);
        QTest::keyClick(list, Qt::Key_Escape);
        EXPECT_EQ(picker.result(), QDialog::Rejected);
        // Rejected is also the result of a dialog that has not been closed yet, so it is this
        // check that shows that Escape closed the window.
        EXPECT_FALSE(picker.isVisible());
        picker.show();
    }
    EXPECT_EQ(rich.Text().Doc().Par(0)->Text, "Zacatek. ");
    EXPECT_EQ(rich.textCursor().position(), 9);
}

// An inserted text is one step of the field's history: the typing before and after it is
// undone and redone around it, by Ctrl+Y as by Ctrl+Shift+Z.
TEST(TextStoreTest, AnInsertedTextIsOneStepOfTheFieldsHistory)
{
    TStoreFixture f;
    TQXRichText rich;
    Field(rich, "Zacatek.", 8, 8);
    rich.show();
    rich.setFocus();
    QTest::keyClicks(&rich, QStringLiteral(" A"));
    TFZasobnik picker;
    picker.SetMode(1);
    picker.SetTarget(&rich);
    // Picks straight from the list without showing the window, so the focus stays with the field
    // and the typing before and after is not interrupted.
    picker.Pick(picker.LocalList, 0);
    QTest::keyClicks(&rich, QStringLiteral("B"));
    // the view's text: reading the document would take the typing in as a step of its own
    const auto shown = [&rich] { return rich.toPlainText().trimmed().toStdString(); };
    EXPECT_EQ(shown(), "Zacatek. AStavba je zdenaB");
    // The history has three steps: " A", the inserted text and "B". The fourth undo and the fourth
    // redo run into its ends and must leave the text alone. The last row takes back "B" once more,
    // which is where the part after the loop begins.
    const struct {
        Qt::KeyboardModifiers Mods;
        Qt::Key Key;
        const char *After;
    } steps[] = {
        {Qt::ControlModifier, Qt::Key_Z, "Zacatek. AStavba je zdena"},
        {Qt::ControlModifier, Qt::Key_Z, "Zacatek. A"},
        {Qt::ControlModifier, Qt::Key_Z, "Zacatek."},
        {Qt::ControlModifier, Qt::Key_Z, "Zacatek."},
        {Qt::ControlModifier, Qt::Key_Y, "Zacatek. A"},
        {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z, "Zacatek. AStavba je zdena"},
        {Qt::ControlModifier, Qt::Key_Y, "Zacatek. AStavba je zdenaB"},
        {Qt::ControlModifier, Qt::Key_Y, "Zacatek. AStavba je zdenaB"},
        {Qt::ControlModifier, Qt::Key_Z, "Zacatek. AStavba je zdena"},
    };
    int n = 0;
    for (const auto &s : steps) {
        QTest::keyClick(&rich, s.Key, s.Mods);
        EXPECT_EQ(shown(), s.After) << "step " << n;
        ++n;
    }
    // typing after an undo goes where the undone change was, and drops what was undone: Ctrl+Y
    // then changes nothing
    QTest::keyClick(&rich, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shown(), "Zacatek. A");
    // Typing here replaces the undone steps. The insertion and "B" can no longer be redone,
    // otherwise Ctrl+Y would add "Stavba je zdena" behind or before the C.
    QTest::keyClicks(&rich, QStringLiteral("C"));
    const std::string typed = shown();
    EXPECT_EQ(typed, "Zacatek. AC");
    QTest::keyClick(&rich, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(shown(), typed);
}

// The rows are sorted but the store is not, so a row has to carry the position of its text. Row 3
// is "Chodba", which is at 4 in the store, while 3 in the store is "Hala"; mixing the two up would
// insert the wrong text.
TEST(TextStoreTest, PickerListsAreInCzechOrderAndPickTheTextOfTheRow)
{
    TStoreFixture f;
    for (const char *name : {"Hala", "Chodba", "Čistič", "Dům"}) {
        TZasobnikTextuItem item;
        item.Name = Utf8ToQX(name).ToAnsiString();
        item.Category = 0;
        item.Body = std::string("{\\rtf1\\ansi ") + item.Name + "\\par}";
        ZasobnikTextu().AddText(item);
    }
    TQXRichText rich;
    Field(rich, "", 0, 0);
    TFZasobnik picker;
    picker.SetMode(1);
    picker.SetTarget(&rich);
    std::vector<std::string> rows;
    for (int32_t i = 0; i < picker.GlobalList->GetCount(); ++i)
        rows.push_back(QXToUtf8(picker.GlobalList->GetItemText(i)));
    // ch after h, č after c
    EXPECT_EQ(rows, (std::vector<std::string>{"Čistič", "Dům", "Hala", "Chodba", "Úvod"}));
    // Enter on a row picks the text of that row, not of its place in the store
    picker.show();
    picker.GlobalList->setFocus();
    picker.GlobalList->SetCurSel(3);
    QTest::keyClick(picker.GlobalList, Qt::Key_Return);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(rich.Text().Doc().Par(0)->Text, "Chodba");
}

// The checks depend on where the text is to go. A general text may not use a shortcut that any
// text has, here "gg" of category 9; a local one is compared with its own category, so "Úvod" and
// "gg" are accepted in 401.
TEST(TextStoreTest, PickerStoresTheSelectionUnlessNameOrShortcutAreRefused)
{
    TStoreFixture f;
    TQXRichText rich;
    // "Jedna " takes 6 characters and "dva tri" 7, hence 6 to 13. The braces and the bold mark are
    // RTF and take no position in the view.
    Field(rich, "Jedna {\\b dva} tri", 6, 13);  // "dva tri" selected
    const struct {
        const char *Name, *Shortcut;
        bool General;
        const char *Refusal;  // null: stored
    } cases[] = {
        {"", "", true, "Nelze zadat prázdný název"},
        {"Nový", "x", true, "Zkratka musí mít alespoň dva znaky"},
        {"Úvod", "", true, "Nelze zadat již použitý název"},
        {"Popis stavby", "", false, "Nelze zadat již použitý název"},
        {"Nový", "gg", true, "Nelze zadat již použitou zkratku"},  // a general text: any other's shortcut
        {"Nový", "ps", false, "Nelze zadat již použitou zkratku"},
        {"Úvod", "gg", false, nullptr},  // local: another category's name and shortcut are free
    };
    for (const auto &t : cases) {
        f.ClearShown();
        TFZasobnik picker;
        picker.SetMode(0);
        picker.SetTarget(&rich);
        picker.NameEdit->setText(QString::fromUtf8(t.Name));
        picker.ShortcutEdit->setText(QString::fromUtf8(t.Shortcut));
        // One picture is enough, so it is taken for the first row only.
        if (&t == cases)
            Shot(&picker, "zasobnik");
        const int32_t before = ZasobnikTextu().Count();
        (t.General ? picker.AddGlobalButton : picker.AddLocalButton)->click();
        if (t.Refusal) {
            EXPECT_EQ(f.Shown(), QStringList{QString::fromUtf8(t.Refusal)}) << t.Name;
            EXPECT_EQ(ZasobnikTextu().Count(), before) << t.Name;
            // A refusal must leave the window open for another try, not close it as if the text
            // were stored.
            EXPECT_NE(picker.result(), QDialog::Accepted) << t.Name;
            continue;
        }
        EXPECT_TRUE(f.Shown().isEmpty());
        ASSERT_EQ(ZasobnikTextu().Count(), before + 1);
        // A new text is appended, so the count from before the click is its position.
        const TZasobnikTextuItem &added = ZasobnikTextu().GetItem(before);
        EXPECT_EQ(added.Category, 401);
        EXPECT_EQ(added.Shortcut, "gg");
        TWPDocument body;
        ReadRtf(added.Body, body);
        EXPECT_EQ(body.Par(0)->Text, "dva tri");
        // The selection is stored as RTF with its formatting: its first word was bold in the field
        // and must still be bold after reading the stored body.
        EXPECT_TRUE(body.Par(0)->Attrs[0].Style & afsBold);
        // written at once
        TZasobnikTextu reread;
        reread.Load(std::string(), f.Dir.Path().string());
        // The counts can be compared because the fixture has no shipped texts, so everything in
        // the store belongs in the user's file.
        EXPECT_EQ(reread.Count(), ZasobnikTextu().Count());
    }
}

// The commands differ in two ways: whether the panel for adding is shown and whether the window
// waits. The first opens it for storing and does not wait, the second stores and waits, the third
// picks and waits.
TEST(TextStoreTest, StoreCommandsOpenThePickerForTheActiveRichText)
{
    TStoreFixture f;
    TFMainWindow w;
    TQXRichText rich;
    std::vector<std::pair<bool, bool>> shown;  // panel visible, modal
    const auto modal = [&shown](TFZasobnik &d) { shown.emplace_back(d.AddPanel->isVisibleTo(&d), true); };
    for (const char *a : {"MCutz", "MCopyz", "MPastez"})
        w.Action(QString::fromLatin1(a))->trigger();
    EXPECT_TRUE(f.Script.Asked().empty());  // no rich text
    w.EnableEditTools(&rich);
    // Two scripts serve the two waiting windows. The window of the first command is only shown, so
    // it uses no script and is examined in the loop.
    f.Script.Form<TFZasobnik>(modal).Form<TFZasobnik>(modal);
    for (const char *a : {"MCutz", "MCopyz", "MPastez"}) {
        // Triggering a disabled action does nothing in Qt, so the commands are enabled by hand,
        // whatever state the main window gave them.
        w.Action(QString::fromLatin1(a))->setEnabled(true);
        w.Action(QString::fromLatin1(a))->trigger();
        // shown without waiting: the window stays, so it is looked at here
        if (!f.Script.Asked().empty() && f.Script.Asked().back().Kind == testsupport::DialogKind::Shown) {
            TFZasobnik *d = f.Script.Shown<TFZasobnik>();
            ASSERT_NE(d, nullptr);
            shown.emplace_back(d->AddPanel->isVisibleTo(d), false);
        }
    }
    const std::vector<std::pair<bool, bool>> expected = {{true, false}, {true, true}, {false, true}};
    EXPECT_EQ(shown, expected);
}

// Follows one editor window from filling to closing: edits, defaults, adding and removing. The
// positions matter throughout: the shipped text is at 0, the user's at 1 to 3, and in the saved
// file, read without the shipped one, the user's begin at 0.
TEST(TextStoreTest, EditorWindowChangesTextsAndWritesTheStoreWhenItGoes)
{
    TStoreFixture f;
    // one shipped text besides the user's three
    TempDir program;
    WriteFile(program / "qxzasobnik.dat", StoreFile(4, {{"Dodany", 1, "{\\rtf1 d}"}}));
    std::vector<TZasobnikTextuItem> users;
    // The texts are copied out because the load below replaces the content of the store, and none
    // of them has been saved to a file it could read.
    for (int32_t i = 0; i < ZasobnikTextu().Count(); ++i)
        users.push_back(ZasobnikTextu().GetItem(i));
    ZasobnikTextu().Load(program.Path().string(), f.Dir.Path().string());
    for (const TZasobnikTextuItem &u : users)
        ZasobnikTextu().AddText(u);
    ASSERT_EQ(ZasobnikTextu().Count(), 4);  // Dodany, Úvod, Popis stavby, Garáž

    // Created with new because the test itself decides when the window goes; its destruction is
    // one of the things tested.
    auto *editor = new TFZasobnikEdit;
    // The argument is the position of the text to choose, so "Popis stavby" is shown at once.
    editor->FillTree(2);
    ASSERT_EQ(editor->Tree->topLevelItemCount(), static_cast<int>(TextCategories().size()));
    // Looks the node up by its caption at each use, so no pointer is kept while the tree is filled
    // again. A caption that is not found gives null.
    const auto category = [editor](const char *caption) {
        for (int i = 0; i < editor->Tree->topLevelItemCount(); ++i)
            if (editor->Tree->topLevelItem(i)->text(0) == QString::fromUtf8(caption))
                return editor->Tree->topLevelItem(i);
        // The cast gives this return the same type as the one in the loop, which a lambda without
        // a declared return type requires.
        return static_cast<QTreeWidgetItem *>(nullptr);
    };
    ASSERT_EQ(category("Popisy garáží")->childCount(), 1);
    ASSERT_EQ(category("Popisy budov")->childCount(), 1);
    EXPECT_EQ(editor->ChosenText(), 2);
    EXPECT_EQ(editor->NameLabel->text(), QStringLiteral("Popis stavby"));
    EXPECT_EQ(editor->Editor->toPlainText(), QStringLiteral("Stavba je zdena"));

    // an edit is kept when another text is chosen
    QTextCursor c = editor->Editor->textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral(" a omitnuta"));
    // Choosing another node is what moves the edited text into the store; until then the change is
    // only in the editor.
    editor->Tree->setCurrentItem(category("Popisy garáží")->child(0));
    EXPECT_NE(ZasobnikTextu().GetItem(2).Body.find("omitnuta"), std::string::npos);

    // defaults: none for the general texts, one per category otherwise
    editor->Tree->setCurrentItem(category("Globální popisy")->child(0));
    // The command is refused with a message, and the mark in the store must stay unset.
    editor->SetDefault->trigger();
    EXPECT_EQ(f.Shown().value(0), QString::fromUtf8("Globální zásobník nemůže mít výchozí text!"));
    EXPECT_FALSE(ZasobnikTextu().GetItem(1).Default);
    editor->Tree->setCurrentItem(category("Popisy garáží")->child(0));
    editor->SetDefault->trigger();
    EXPECT_TRUE(ZasobnikTextu().GetItem(3).Default);
    // state icons: a user's default text 5, a shipped text 10 (11 when default), else none
    const auto state = [](QTreeWidgetItem *node) { return node->data(0, TextStateRole).toInt(); };
    EXPECT_EQ(state(category("Popisy garáží")->child(0)), 5);
    EXPECT_EQ(state(category("Popisy budov")->child(0)), 10);
    EXPECT_EQ(state(category("Globální popisy")->child(0)), -1);
    // Set directly in the store, without the editor knowing, so the tree has to be filled again
    // before it shows the new state.
    ZasobnikTextu().ChangeItem(0).Default = true;
    editor->FillTree(0);
    EXPECT_EQ(state(category("Popisy budov")->child(0)), 11);

    // a new text through the item window, in the category it chooses
    f.Script.Form<TFZasobnikItem>([](TFZasobnikItem &d) {
        d.NameEdit->setText(QStringLiteral("Nova garaz"));
        d.CategoryBox->setCurrentIndex(d.CategoryBox->findData(9));
        d.DefaultBox->setChecked(true);
        return QDialog::Accepted;
    });
    // The starting node is in the general category on purpose: the new text has to follow the
    // choice made in the item window, not the node in the tree.
    editor->Tree->setCurrentItem(category("Globální popisy"));
    editor->AddText->trigger();
    ASSERT_EQ(ZasobnikTextu().Count(), 5);
    EXPECT_EQ(ZasobnikTextu().GetItem(4).Category, 9);
    EXPECT_TRUE(ZasobnikTextu().GetItem(4).Default);
    EXPECT_FALSE(ZasobnikTextu().GetItem(3).Default);  // the one default of its category
    EXPECT_EQ(category("Popisy garáží")->childCount(), 2);

    // removing: a shipped text stays, a user text goes
    f.Script.Answer(IDYES).Answer(IDYES);
    editor->Tree->setCurrentItem(category("Popisy budov")->child(0));
    editor->DelText->trigger();
    EXPECT_EQ(ZasobnikTextu().Count(), 5);
    editor->Tree->setCurrentItem(category("Popisy garáží")->child(0));
    editor->DelText->trigger();
    EXPECT_EQ(f.Script.Unused(), 0u);
    // "Garáž" at 3 is removed, and "Nova garaz" moves down from 4 to 3.
    EXPECT_EQ(ZasobnikTextu().Count(), 4);
    EXPECT_EQ(category("Popisy garáží")->childCount(), 1);
    if (const char *dir = std::getenv("VALMERO_SHOT")) {
        editor->Tree->setCurrentItem(category("BQ - popis stavby")->child(0));
        editor->grab().save(QString::fromUtf8(dir) + QStringLiteral("/zasobnik-editor.png"));
    }

    // the shown text's edit is kept though no other text was chosen: the editor lost the
    // focus, or the window went
    editor->Tree->setCurrentItem(category("BQ - popis stavby")->child(0));
    // The cursor is taken again, since the editor has shown other texts in between and the old one
    // need not stand at the end of this text.
    c = editor->Editor->textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral(" z cihel"));
    QFocusEvent out(QEvent::FocusOut);
    // The event is sent by hand because the window is never shown and so cannot lose a real focus.
    QApplication::sendEvent(editor->Editor, &out);
    EXPECT_NE(ZasobnikTextu().GetItem(2).Body.find("z cihel"), std::string::npos);
    // Comes after the focus event, so nothing but the closing of the window can bring this last
    // piece into the store.
    c.insertText(QStringLiteral(" plnych"));

    // the window writes the store when it goes
    delete editor;
    TZasobnikTextu reread;
    reread.Load(std::string(), f.Dir.Path().string());
    // "Úvod", "Popis stavby" and "Nova garaz" are left; the shipped text is not in the user's
    // file, so the edited text is at 1 here and not at 2.
    ASSERT_EQ(reread.Count(), 3);
    ASSERT_TRUE(reread.LoadText(1));
    EXPECT_NE(reread.GetItem(1).Body.find("omitnuta"), std::string::npos);
    EXPECT_NE(reread.GetItem(1).Body.find("z cihel plnych"), std::string::npos);
    EXPECT_EQ(reread.GetItem(2).Name, "Nova garaz");
}

// The wait window appears while the editor is being made, so the first command shows it and the
// second, which finds the editor ready, does not.
TEST(TextStoreTest, TheEditorWindowIsMadeOnceUnderTheWaitWindow)
{
    TStoreFixture f;
    for (int i = 0; i < 12; ++i) {
        TZasobnikTextuItem item;
        item.Name = "T" + std::to_string(i);
        item.Category = 1;
        item.Body = "{\\rtf1 x\\par}";
        ZasobnikTextu().AddText(item);
    }
    // Collects the captions of the message windows visible at this moment, whichever code opened
    // them.
    const auto notices = [] {
        QStringList texts;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *notice = qobject_cast<TFMessage *>(widget); notice && notice->isVisible())
                texts << notice->Zprava1->text();
        return texts;
    };
    TFMainWindow w;
    for (const bool first : {true, false}) {
        // The starting value tells a timer that never ran from one that ran and saw no window; an
        // empty list would look like the second.
        QStringList whileOpened{QStringLiteral("(not run)")};
        // Set before the command, so it fires as soon as events are processed. In the first round
        // that happens while the editor is still loading, in the second at the latest in
        // processEvents below.
        QTimer::singleShot(0, [&] { whileOpened = notices(); });
        w.Action(QStringLiteral("Editorzsobnkutext1"))->trigger();
        QApplication::processEvents();
        EXPECT_EQ(whileOpened, first ? QStringList{QString::fromUtf8("Načítá se zásobník textů ...")} : QStringList{})
            << first;
        EXPECT_TRUE(notices().isEmpty());
    }
    auto *editor = w.findChild<TFZasobnikEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Tree->topLevelItem(1)->childCount(), 12);
}

// Each node keeps the position of its text in the store. A removal shifts the texts behind it, so
// the nodes must be renumbered: T5 goes from 4 to 3, and its old number would point past the end
// of the four texts left.
TEST(TextStoreTest, EditorWindowRenumbersTheTreeAfterADeletionAndOpensTheTransferDialog)
{
    TStoreFixture f;
    // five texts of category 1: deleting the third moves the fourth and the fifth down
    ZasobnikTextu().Clear();
    for (const char *name : {"T1", "T2", "T3", "T4", "T5"}) {
        TZasobnikTextuItem item;
        item.Name = name;
        item.Category = 1;
        item.Body = "{\\rtf1 x\\par}";
        ZasobnikTextu().AddText(item);
    }
    TFZasobnikEdit editor;
    editor.FillTree(2);
    // This pointer is used after the removal too, so the tree has to be changed in place there and
    // not filled anew.
    QTreeWidgetItem *buildings = editor.Tree->topLevelItem(1);
    ASSERT_EQ(buildings->childCount(), 5);
    // the chosen text shows the arrow, the others their state
    f.Script.Answer(IDYES);
    editor.DelText->trigger();
    ASSERT_EQ(ZasobnikTextu().Count(), 4);
    ASSERT_EQ(buildings->childCount(), 4);
    const struct {
        const char *Name;
        int Index;
    } nodes[] = {{"T1", 0}, {"T2", 1}, {"T4", 2}, {"T5", 3}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buildings->child(i)->text(0), QString::fromLatin1(nodes[i].Name));
        // The position is compared separately from the caption, because a node with the right name
        // could still lead to the wrong text.
        EXPECT_EQ(buildings->child(i)->data(0, Qt::UserRole).toInt(), nodes[i].Index);
        EXPECT_EQ(ZasobnikTextu().GetItem(nodes[i].Index).Name, nodes[i].Name);
    }
    // nothing chosen: the message, nothing removed
    editor.Tree->setCurrentItem(buildings);
    editor.DelText->trigger();
    // The first 32 characters are the first sentence with its line feed; the rest of the message
    // is not compared. An empty list gives an empty string here, so a missing message fails the
    // check without a crash.
    EXPECT_EQ(f.Shown().value(0).left(32), QString::fromUtf8("Nemáte vybranou žádnou položku.\n"));
    EXPECT_EQ(ZasobnikTextu().Count(), 4);
    // the pop-up menu offers the text commands on a text only
    EXPECT_FALSE(editor.PopupMenu()->actions().contains(editor.ImportText));
    EXPECT_FALSE(editor.DelText->isEnabled());
    EXPECT_TRUE(editor.AddText->isEnabled());
    editor.PopupMenu()->hide();
    editor.Tree->setCurrentItem(buildings->child(0));
    // The commands are enabled or disabled when the menu is requested, so it is requested again
    // after the choice has changed.
    editor.PopupMenu();
    EXPECT_TRUE(editor.DelText->isEnabled());

    std::vector<std::pair<QString, bool>> opened;  // caption, opener given
    // Records the window and ends it with 0, so no transfer is made. Only the import gets an
    // opener.
    const auto transfer = [&opened](TFExpImp &d) {
        opened.emplace_back(d.windowTitle(), d.Opener() != nullptr);
        return 0;
    };
    f.Script.Form<TFExpImp>(transfer).Form<TFExpImp>(transfer);
    editor.ImportText->trigger();
    editor.ExportText->trigger();
    const std::vector<std::pair<QString, bool>> expected = {{QString::fromUtf8("Import dat Zásobníku textů:"), true},
                                                            {QString::fromUtf8("Export dat Zásobníku textů:"), false}};
    EXPECT_EQ(opened, expected);
    // both forget the shown text
    EXPECT_TRUE(editor.NameLabel->text().isEmpty());
}

TEST(TextStoreTest, ItemWindowWarnsOfAUsedNameAndKeepsOneDefaultPerCategory)
{
    TStoreFixture f;  // Úvod (0), Popis stavby (401), Garáž (9)
    {
        // typing a name another text of the category has: a warning, nothing refused
        TFZasobnikItem dialog(-1, 401);
        // setText does not emit textEdited, which stands for typing by the user, so the signal is
        // sent by hand.
        Q_EMIT dialog.NameEdit->textEdited(QStringLiteral("Popis stavby"));
        EXPECT_EQ(f.Shown(), QStringList{QString::fromUtf8("Tento název je již použit.")});
        f.ClearShown();
        // the same name in another category, or the text's own name, is no warning
        TFZasobnikItem own(1, 0);
        Q_EMIT own.NameEdit->textEdited(QStringLiteral("Popis stavby"));
        EXPECT_TRUE(f.Shown().isEmpty());
        // another category clears the default flag
        dialog.DefaultBox->setChecked(true);
        // Sent by hand for the same reason: activated reports a choice made by the user, not one
        // set from code.
        Q_EMIT dialog.CategoryBox->activated(0);
        EXPECT_FALSE(dialog.DefaultBox->isChecked());
    }
    const struct {
        int32_t Index;     // -1: a new text
        uint16_t Category;
        bool Default;
        const char *Warning;  // null: none
        bool DefaultAfter;
    } cases[] = {
        {1, 401, true, nullptr, true},                                       // edit: the default of 401
        {-1, 401, true, nullptr, true},                                      // a new one takes it over
        {0, 0, true, "Globální zásobník nemůže mít výchozí text!", false},   // general: cleared again
        {-1, 0, true, "Globální zásobník nemůže mít výchozí text!", false},
    };
    // The rows build on each other in one store: the second adds a new default to 401 and thereby
    // takes the mark from the text edited in the first.
    for (const auto &c : cases) {
        f.ClearShown();
        TFZasobnikItem dialog(c.Index, c.Category);
        // The first two rows both give "Text 3" in category 401, since the count grows only after
        // the second. Apply accepts it without a message, because the warning about a used name
        // belongs to typing.
        dialog.NameEdit->setText(QStringLiteral("Text %1").arg(ZasobnikTextu().Count()));
        dialog.DefaultBox->setChecked(c.Default);
        const int32_t index = dialog.Apply();
        const TZasobnikTextuItem &t = ZasobnikTextu().GetItem(index);
        EXPECT_EQ(t.Default, c.DefaultAfter) << c.Index << " " << c.Category;
        EXPECT_TRUE(t.Changed);
        EXPECT_EQ(t.Category, c.Category);
        EXPECT_EQ(f.Shown(), c.Warning ? QStringList{QString::fromUtf8(c.Warning)} : QStringList());
        // Counts the marks of the whole category and not just of this text, which shows that the
        // earlier default was really cleared.
        int defaults = 0;
        for (int32_t i = 0; i < ZasobnikTextu().Count(); ++i)
            defaults += ZasobnikTextu().GetItem(i).Category == c.Category && ZasobnikTextu().GetItem(i).Default;
        EXPECT_EQ(defaults, c.DefaultAfter ? 1 : 0);
    }
    // Three texts from the fixture and two from the rows with -1; the rows with a position change
    // a text and add none.
    EXPECT_EQ(ZasobnikTextu().Count(), 5);
}

}  // namespace
