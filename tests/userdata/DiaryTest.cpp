// The expert's diary and clients: their files, IDs, the filtered view and the display texts.
#include "Diary.h"

#include "Cp1250.h"
#include "FaultySystem.h"
#include "QXClock.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "System.h"
#include "TestSupport.h"
#include "UserFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;

// The surname sits in the nested "Objednatel" object, not in the client record itself. The record
// comes back as a raw pointer: the tests hand it to AddClient and do not free it afterwards, but a
// copy passed to ReplaceClient stays theirs to delete.
TQXDataObject *Client(const char *surname)
{
    TQXDataObject *c = TQXDataClassObject::CreateDCO(ClientClass());
    c->GetDataObject("Objednatel")->SetString("Prijmeni", surname);
    return c;
}

// With methodology left at 0 the low byte's bit 7 is clear, so the filter counts the entry among
// the decree ones. The result is a raw pointer: given to AddEntry, or held in a unique_ptr by a
// test that keeps it out of the diary.
TQXDataObject *Entry(const char *number, const char *delivered, uint32_t methodology = 0)
{
    TQXDataObject *e = TQXDataClassObject::CreateDCO(DiaryEntryClass());
    e->SetString("Číslo odhadu"_cz, number);
    e->SetString("Datum provedení"_cz, delivered);
    e->SetDword("Metodika", methodology);
    return e;
}

// Reads the filtered view, not Entries(), so the string shows both which entries pass the filter
// and their order. An empty view gives "".
std::string Shown(const TZnaleckyDenik &d)
{
    std::string out;
    for (uint16_t i = 0; i < d.Filtered().GetSize(); ++i)
        out += (out.empty() ? "" : " ") +
               std::string(dynamic_cast<TQXDataObject *>(d.Filtered().GetItem(i))->GetString("Číslo odhadu"_cz).ToCharPtr());
    return out;
}

// IDs come from a running counter that deletion does not turn back. Clients take 0 and 1 and are
// both deleted, yet the next one gets 2; among the entries 0, 1 and 2 are given although the first
// was deleted in between.
TEST(DiaryTest, IdsAreNeverGivenTwiceAndBothFilesComeBack)
{
    TempDir user;
    {
        TZnaleckyDenik d(user.Path().string());
        EXPECT_EQ(d.Clients().GetSize(), 0);
        EXPECT_EQ(d.Entries().GetSize(), 0);
        int refreshed = 0;
        d.Refresh = [&refreshed] { ++refreshed; };
        d.AddClient(Client("Novak"));
        d.AddClient(Client("Dvorak"));
        // GetClient takes the position in the list, which here still equals the ID. After the
        // deletions below the two part: the client at position 0 has ID 2.
        EXPECT_EQ(d.GetClient(1)->GetDword("ID"), 1u);
        d.DeleteClient(0);
        d.DeleteClient(0);
        d.AddClient(Client("Svoboda"));
        EXPECT_EQ(d.GetClient(0)->GetDword("ID"), 2u);
        d.AddEntry(Entry("1/2007", "12.3.2007"));
        d.AddEntry(Entry("2/2007", "1.4.2007"));
        d.DeleteEntry(0);
        d.AddEntry(Entry("3/2007", "2.4.2007"));
        EXPECT_EQ(d.GetEntry(1)->GetDword("ID"), 2u);
        // One call for each change so far: three clients added and two deleted, three entries
        // added and one deleted, 5 + 4 = 9.
        EXPECT_EQ(refreshed, 9);
    }
    // The inner block has ended, and it is the destructor of d that writes the files, so they can
    // be read only from here on.
    const std::string diary = ReadFileBytes(user / "denik.dat");
    ASSERT_GT(diary.size(), 26u);
    // Offsets count bytes in code page 1250, where an accented letter takes one byte: the title is
    // 22 bytes long, after a four-byte field. The _cz suffix matters, since the same text in UTF-8
    // would be longer.
    EXPECT_EQ(diary.substr(4, 22), "Znalecký deník Valmero"_cz);
    // Straight after the title (4 + 22 = 26) stands a little-endian 3: the number of IDs given so
    // far, not the number of entries, of which two are left.
    EXPECT_EQ(diary.substr(26, 4), std::string("\x03\0\0\0", 4));
    EXPECT_EQ(ReadFileBytes(user / "objednatele.dat").substr(4, 28), "Databáze objednatelů Valmero"_cz);

    TZnaleckyDenik again(user.Path().string());
    ASSERT_EQ(again.Clients().GetSize(), 1);
    EXPECT_EQ(again.GetClient(0)->GetDataObject("Objednatel")->GetString("Prijmeni"), TQXString("Svoboda"));
    ASSERT_EQ(again.Entries().GetSize(), 2);
    EXPECT_EQ(again.GetEntry(1)->GetString("Datum provedení"_cz), TQXString("2.4.2007"));
    again.AddClient(Client("Cerny"));
    // The counting goes on after the reload: Svoboda holds ID 2, so the next client gets 3, not 1
    // as the length of the list would suggest.
    EXPECT_EQ(again.GetClient(1)->GetDword("ID"), 3u);
}

// The file times are the evidence: a diary opened and closed without a change must leave both
// files alone, and a replaced client must touch just the clients' file.
TEST(DiaryTest, OnlyTheChangedFileIsWritten)
{
    TempDir user;
    {
        TZnaleckyDenik d(user.Path().string());
        d.AddClient(Client("Novak"));
        d.AddEntry(Entry("1", "1.1.2007"));
    }
    const auto stamp = [&user](const char *name) { return std::filesystem::last_write_time(user / name); };
    // Taken after the first block has written both files and before the diary is opened again, so
    // that a later write shows as a different time.
    const auto diary = stamp("denik.dat"), clients = stamp("objednatele.dat");
    { TZnaleckyDenik unchanged(user.Path().string()); }
    {
        TZnaleckyDenik d(user.Path().string());
        TQXDataObject *copy = Client("Dvorak");
        d.ReplaceClient(0, *copy);
        // ReplaceClient takes a reference and leaves the object with the caller, unlike AddClient,
        // so the test frees it here.
        delete copy;
    }
    EXPECT_EQ(stamp("denik.dat"), diary);
    EXPECT_NE(stamp("objednatele.dat"), clients);
    TZnaleckyDenik d(user.Path().string());
    EXPECT_EQ(d.GetClient(0)->GetDataObject("Objednatel")->GetString("Prijmeni"), TQXString("Dvorak"));
}

TEST(DiaryTest, AnotherHeaderIsKeptAsideAndSaidAndAWriteErrorIsReported)
{
    TempDir user;
    // The explicit length 13 (4 + 5 + 4 bytes) keeps the zero bytes; without it the string would
    // end at the first of them, after one byte.
    std::ofstream(user / "objednatele.dat", std::ios::binary) << std::string("\x05\0\0\0Jinak\0\0\0\0", 13);
    std::vector<std::string> shown;
    // Declared before the block with the diary, because the second message comes from the diary's
    // destructor and the sink must still be installed then.
    TQXMessageSinkGuard sink([&shown](const TQXString &text, const TQXString &, unsigned) {
        shown.push_back(text.ToAnsiString());
        return IDOK;
    });
    {
        TZnaleckyDenik d(user.Path().string());
        EXPECT_EQ(d.Clients().GetSize(), 0);
        // The copy exists as soon as the constructor has returned, before anything is saved, and
        // holds the foreign file byte for byte.
        EXPECT_EQ(ReadFileBytes(user / "objednatele.err"), std::string("\x05\0\0\0Jinak\0\0\0\0", 13));
        // Makes the diary changed; an unchanged one would not be written and the write error below
        // would not come up.
        d.AddEntry(Entry("1", "1.1.2007"));
        // A directory under the file's name makes the save in the destructor fail. It is made
        // after loading, so that the load meets no file there and reports nothing about it.
        std::filesystem::create_directory(user / "denik.dat");  // the file cannot be replaced
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Soubor s databází objednatelů "_cz + (user / "objednatele.dat") +
                            " je poškozen. Načteni jsou jen objednatelé uložení před poškozeným místem.\n"
                            "Původní soubor je uložen jako "_cz + (user / "objednatele.err") + ".");
    // Only the beginning is compared, since the reason that follows comes from the system.
    EXPECT_EQ(shown[1].rfind("Soubor " + (user / "denik.dat") + " nelze uložit: "_cz, 0), 0u) << shown[1];
}

// A file cut inside its second record gives back the first, says where the whole file was kept,
// and the next save writes the first with what was added.
TEST(DiaryTest, AFileCutInsideItsSecondRecordComesBackWithTheFirst)
{
    // The same steps run over both files. Item is the field that identifies a record; for clients
    // it is a dotted path into the nested object. Add and List hide whether entries or clients are
    // meant.
    const struct {
        const char *Name, *Aside, *Message, *Item;
        std::function<void(TZnaleckyDenik &, const char *)> Add;
        std::function<TQXList &(TZnaleckyDenik &)> List;
    } cases[] = {
        {"denik.dat", "denik.err", "Soubor se znaleckým deníkem "_cz, "Číslo odhadu"_cz,
         [](TZnaleckyDenik &d, const char *name) { d.AddEntry(Entry(name, "1.1.2007")); },
         [](TZnaleckyDenik &d) -> TQXList & { return d.Entries(); }},
        {"objednatele.dat", "objednatele.err", "Soubor s databází objednatelů "_cz, "Objednatel.Prijmeni",
         [](TZnaleckyDenik &d, const char *name) { d.AddClient(Client(name)); },
         [](TZnaleckyDenik &d) -> TQXList & { return d.Clients(); }},
    };
    for (const auto &c : cases) {
        TempDir user;
        std::vector<std::string> shown;
        TQXMessageSinkGuard sink([&shown](const TQXString &text, const TQXString &, unsigned) {
            shown.push_back(text.ToAnsiString());
            return IDOK;
        });
        const auto name = [&c](TQXList &list, uint16_t i) {
            return std::string(dynamic_cast<TQXDataObject *>(list.GetItem(i))->GetString(c.Item).ToCharPtr());
        };
        // Removes the file first, so that every call starts from an empty list and the first IDs.
        // The files for {"Prvni"} and {"Prvni", "Druhy"} then differ in length by just the second
        // record. The bytes are read after the inner block, when the destructor has saved.
        const auto written = [&](std::initializer_list<const char *> names) {
            std::filesystem::remove(user / c.Name);
            {
                TZnaleckyDenik d(user.Path().string());
                for (const char *n : names)
                    c.Add(d, n);
            }
            return ReadFileBytes(user / c.Name);
        };
        const std::string one = written({"Prvni"}), two = written({"Prvni", "Druhy"});
        // the second record takes what the two-record file holds beyond the one-record file
        const std::string cut = two.substr(0, one.size() + (two.size() - one.size()) / 2);
        // Cuts half-way through the second record: were the files 100 and 160 bytes long, 130
        // bytes would be written. The first record stays whole and the second cannot be completed.
        std::ofstream(user / c.Name, std::ios::binary | std::ios::trunc) << cut;
        {
            TZnaleckyDenik d(user.Path().string());
            ASSERT_EQ(c.List(d).GetSize(), 1) << c.Name;
            EXPECT_EQ(name(c.List(d), 0), "Prvni") << c.Name;
            // An assertion, because the text of shown[0] is examined next and would not exist
            // without a message.
            ASSERT_EQ(shown.size(), 1u) << c.Name;
            EXPECT_EQ(shown[0].rfind(c.Message + (user / c.Name) + " je poškozen."_cz, 0), 0u) << shown[0];
            EXPECT_NE(shown[0].find("Původní soubor je uložen jako "_cz + (user / c.Aside) + "."),
                      std::string::npos)
                << shown[0];
            EXPECT_EQ(ReadFileBytes(user / c.Aside), cut) << c.Name;
            // The addition makes the diary save on leaving the block. The damaged file may be
            // replaced then, as its whole content already lies in the .err copy.
            c.Add(d, "Treti");
        }
        TZnaleckyDenik again(user.Path().string());
        ASSERT_EQ(c.List(again).GetSize(), 2) << c.Name;
        EXPECT_EQ(name(c.List(again), 0) + " " + name(c.List(again), 1), "Prvni Treti") << c.Name;
        // Still the one message of the damaged load: the file written since is read back without
        // complaint.
        EXPECT_EQ(shown.size(), 1u) << c.Name;
    }
}

// A file that is there but cannot be read is not replaced by the next save with only what was
// added since: it is moved aside, or, where that fails too, left as it is.
TEST(DiaryTest, AFileThatCannotBeReadIsMovedAsideOrNeverWrittenOver)
{
    // Add and Count let one body test both files. Count matters twice: 0 after a failed read, and
    // 1 in the new file.
    const struct {
        const char *Name, *Aside, *Message;
        std::function<void(TZnaleckyDenik &)> Add;
        std::function<uint16_t(TZnaleckyDenik &)> Count;
    } files[] = {
        {"denik.dat", "denik.err", "Soubor se znaleckým deníkem "_cz,
         [](TZnaleckyDenik &d) { d.AddEntry(Entry("1", "1.1.2007")); },
         [](TZnaleckyDenik &d) { return d.Entries().GetSize(); }},
        {"objednatele.dat", "objednatele.err", "Soubor s databází objednatelů "_cz,
         [](TZnaleckyDenik &d) { d.AddClient(Client("Novak")); },
         [](TZnaleckyDenik &d) { return d.Clients().GetSize(); }},
    };
    // Four runs: each file once with a rename that works and once with one that fails.
    for (const auto &f : files)
        for (const bool renameFails : {false, true}) {
            TempDir user;
            const std::string path = (user / f.Name), aside = (user / f.Aside);
            {
                TZnaleckyDenik d(user.Path().string());
                f.Add(d);
                f.Add(d);
            }
            // Holds two records, so it cannot be mistaken for the later file with just one.
            const std::string original = ReadFileBytes(path);
            std::vector<std::string> shown;
            TQXMessageSinkGuard sink([&shown](const TQXString &text, const TQXString &, unsigned) {
                shown.push_back(text.ToAnsiString());
                return IDOK;
            });
            {
                // The faults last to the end of this block. The diary is declared after the system
                // and so is destroyed first, which means that its save still runs under them; the
                // checks below read the files through the real system.
                testsupport::FaultySystem system;
                system.UnreadableFile = path;
                system.FailRenameTo = renameFails ? f.Aside : "";
                TZnaleckyDenik d(user.Path().string());
                EXPECT_EQ(f.Count(d), 0) << f.Name;
                f.Add(d);
            }
            // One message comes from loading. The second comes when the rename failed as well, and
            // the save in the destructor then refuses to write over a file whose content was not
            // read.
            ASSERT_EQ(shown.size(), renameFails ? 2u : 1u) << f.Name;
            EXPECT_EQ(shown[0].rfind(f.Message + path + " nelze přečíst ("_cz, 0), 0u) << shown[0];
            if (renameFails) {
                EXPECT_NE(shown[0].find("ani přejmenovat"_cz), std::string::npos) << shown[0];
                EXPECT_EQ(shown[1], "Soubor "_cz + path + " nebyl načten, změny se do něj nezapíší."_cz);
                EXPECT_EQ(ReadFileBytes(path), original) << f.Name;
            } else {
                EXPECT_NE(shown[0].find("soubor je přejmenován na "_cz + aside + "."), std::string::npos)
                    << shown[0];
                EXPECT_EQ(ReadFileBytes(aside), original) << f.Name;
                TZnaleckyDenik again(user.Path().string());
                // One entry: the original had two and has moved aside, so the new file holds just
                // what was added after the failed read.
                EXPECT_EQ(f.Count(again), 1) << f.Name;
            }
        }
}

// Each damage keeps its own copy: a second damaged diary (or one that cannot be read) does not
// replace the copy of the first, it takes the next number; with every name taken the file is
// not written over.
TEST(DiaryTest, EveryDamagedCopyIsKeptUnderItsOwnNumber)
{
    // The unreadable file and the damaged one go through different messages, but must follow the
    // same numbering of copies.
    for (const bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable ? "unreadable" : "damaged");
        TempDir user;
        const std::string path = user / "denik.dat";
        std::vector<std::string> shown;
        TQXMessageSinkGuard sink([&shown](const TQXString &text, const TQXString &, unsigned) {
            shown.push_back(text.ToAnsiString());
            return IDOK;
        });
        // a different damaged file each time: another header
        const auto damage = [&](int n, bool add = false) {
            // The digit makes each file's bytes different, so a copy can be matched with the
            // damage it came from. It fits the six-byte title "Jinak1" only while n is a single
            // digit. Without add the diary stays unchanged and its destructor saves nothing.
            const std::string bytes = std::string("\x06\0\0\0Jinak") + char('0' + n) + std::string(4, '\0');
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
            testsupport::FaultySystem system;
            if (unreadable)
                system.UnreadableFile = path;
            TZnaleckyDenik d(user.Path().string());
            if (add)
                d.AddEntry(Entry("1", "1.1.2007"));
            return bytes;
        };
        // The first copy carries no number and the second carries 2, so no name with a 1 appears.
        const std::string first = damage(1), second = damage(2);
        EXPECT_EQ(ReadFileBytes(user / "denik.err"), first);
        EXPECT_EQ(ReadFileBytes(user / "denik-2.err"), second);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_NE(shown[1].find((user / "denik-2.err") + "."), std::string::npos) << shown[1];

        // Takes the remaining names, 3 up to kMaxAsideCopies, which the message below gives as 99.
        // The next damage then has nowhere to go.
        for (int n = 3; n <= kMaxAsideCopies; ++n)
            std::ofstream(NumberedAsideName(path, n)) << "kopie";
        shown.clear();
        // an entry added meanwhile is not saved over the only copy of the damaged file
        const std::string last = damage(3, true);
        // Two messages: the load finds no name for a copy, and the destructor declines to save the
        // added entry.
        ASSERT_EQ(shown.size(), 2u);
        if (unreadable)
            EXPECT_NE(shown[0].find("ani přejmenovat"_cz), std::string::npos) << shown[0];
        else
            EXPECT_NE(shown[0].find("Kopii původního souboru nelze uložit: všech 99 jmen pro kopie je obsazeno"_cz),
                      std::string::npos)
                << shown[0];
        EXPECT_EQ(shown[1], "Soubor "_cz + path + " nebyl načten, změny se do něj nezapíší."_cz);
        EXPECT_EQ(ReadFileBytes(path), last) << "not written over";
        EXPECT_EQ(ReadFileBytes(user / "denik.err"), first);
        // The last numbered name still has its old content, so running out of names does not
        // overwrite the highest one either.
        EXPECT_EQ(ReadFileBytes(NumberedAsideName(path, kMaxAsideCopies)), "kopie");
    }
}

TEST(DiaryTest, TheFilterKeepsTheYearTheRangeAndTheMethodologies)
{
    TempDir user;
    // "This year" in date mode 1 is taken from this clock; with the real one the expected rows
    // would depend on the day of the run.
    TQXFixedClock clock(2007, 6, 15, 12);
    TQXClockGuard now(clock);
    TZnaleckyDenik d(user.Path().string());
    // The entries cover the forms a date can take: full, a bare year (b), empty (f) and without a
    // year (g). In a date range b drops out, since a bare year is no full date.
    d.AddEntry(Entry("a", "12.3.2007"));
    d.AddEntry(Entry("b", "2007", 0x80));
    d.AddEntry(Entry("c", "1.1.2007", 0x100));
    d.AddEntry(Entry("d", "31.12.2007", 0x181));
    d.AddEntry(Entry("e", "31.12.2006"));
    d.AddEntry(Entry("f", ""));
    d.AddEntry(Entry("g", "12.3."));
    // Date 0 shows all, 1 this year, 2 the range From to To. Methodologies 0 shows all, 1 those
    // with the low byte's bit 7 clear, 2 those with it set: 0x100 (c) has low byte 0 and counts as
    // decree, 0x181 (d) has 0x81 and counts with b.
    const struct {
        uint8_t Date;
        const char *From, *To;
        uint8_t Methodologies;
        const char *Shown;
    } cases[] = {
        {0, "", "", 0, "a b c d e f g"},
        {1, "", "", 0, "a b c d"},  // the bare year too; no year gives 0
        {2, "1.1.2007", "31.12.2007", 0, "a c d"},  // both ends included
        {2, "2.1.2007", "", 0, "a d"},              // an invalid end is open
        {2, "nic", "1.1.2007", 0, "c e"},
        {0, "", "", 1, "a c e f g"},  // low byte's bit 7 clear: decree
        {0, "", "", 2, "b d"},
        {1, "", "", 2, "b d"},
    };
    for (const auto &c : cases) {
        d.Filter = {c.Date, c.From, c.To, c.Methodologies};
        // Setting Filter is not enough; the view is built anew by this call.
        d.ApplyFilter();
        EXPECT_EQ(Shown(d), c.Shown) << int(c.Date) << " " << c.From << " " << c.To << " " << int(c.Methodologies);
    }
    // a deleted entry leaves the view at once
    d.Filter = {};
    d.ApplyFilter();
    d.DeleteEntry(0);
    // Checked with no ApplyFilter after the deletion, which must take the entry out of the view as
    // well: the view's pointer would otherwise outlive it.
    EXPECT_EQ(Shown(d), "b c d e f g");
}

// The year is what follows the last dot, or the whole text when there is none. Spaces before it
// are skipped, and a foreign character gives 0. The result has 16 bits, so 67543 comes back as
// 67543 - 65536 = 2007.
TEST(DiaryTest, YearsOfDeliveryDates)
{
    const struct {
        const char *Text;
        uint16_t Year;
    } cases[] = {
        {"12.3.2007", 2007}, {"2007", 2007}, {"12.3.", 0}, {"", 0}, {"1.1.20x7", 0}, {"1.1. 2008", 2008}, {"1.1.67543", 2007},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DiaryEntryYear(c.Text), c.Year) << c.Text;
}

TEST(DiaryTest, DisplayTextsOfAnEntry)
{
    // Each part brings its separator only when it is there: "12/3a" needs both "CP" and "CO", and
    // a "CO" alone is left out together with its slash.
    const struct {
        std::vector<std::pair<const char *, const char *>> Fields;
        const char *Line;
    } clients[] = {
        // only what is given, without empty places between commas
        {{}, ""},
        {{{"Jmeno", "Petra"}, {"Prijmeni", "Novakova"}}, "Petra Novakova"},
        {{{"Prijmeni", "Novak"}, {"Mesto", "Brno"}}, "Novak, Brno"},
        {{{"Spolecnost", "Firma"}, {"PSC", "60200"}}, "Firma, 60200"},
        {{{"Osloveni", "Pan"}, {"Titul pred", "Ing."}, {"Jmeno", "Jan"}, {"Prijmeni", "Novak"}, {"Titul za", "CSc."},
          {"Spolecnost", "Firma"}, {"Ulice", "Dlouha"}, {"CP", "12"}, {"CO", "3a"}, {"PSC", "60200"}, {"Mesto", "Brno"}},
         "Pan Ing. Jan Novak CSc., Firma, Dlouha 12/3a, 60200 Brno"},
        {{{"Prijmeni", "Novak"}, {"CO", "3a"}}, "Novak"},  // no number without "CP"
    };
    TempDir user;
    TZnaleckyDenik d(user.Path().string());
    for (const auto &c : clients) {
        // This entry is not added to the diary, which here serves just to compute the texts, so
        // the test owns it.
        std::unique_ptr<TQXDataObject> entry(Entry("x", ""));
        for (const auto &[item, value] : c.Fields)
            entry->GetDataObject("Objednatel")->SetString(item, value);
        d.UpdateEntryTexts(*entry);
        EXPECT_STREQ(entry->GetString("Objednatel string").ToCharPtr(), c.Line);
    }
    std::unique_ptr<TQXDataObject> entry(Entry("x", ""));
    TQXDataObject *place = entry->GetDataObject("Nemovitost");
    place->SetString("CP", "5");
    place->SetString("Mesto", "Jihlava");
    // Each flag adds its letter to "Stav": V, P and Z, with a space between them.
    entry->SetBool("Vytisknuto", true);
    entry->SetBool("Potvrzeno", true);
    entry->SetBool("Zálohováno"_cz, true);
    entry->SetDword("Metodika", 0xFFFF0000);  // no such methodology
    d.UpdateEntryTexts(*entry);
    // With no street the house number stands alone in its place, and the town follows after a
    // comma.
    EXPECT_STREQ(entry->GetString("Nemovitost string").ToCharPtr(), "5, Jihlava");
    EXPECT_STREQ(entry->GetString("Stav").ToCharPtr(), "V P Z");
    // A methodology number that nobody registered gives an empty text rather than an error.
    EXPECT_TRUE(entry->GetString("Metodika string").IsEmpty());
}

}  // namespace
