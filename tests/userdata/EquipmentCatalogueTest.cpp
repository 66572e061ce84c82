// The equipment catalogue: its files (old versions, damage), the drop-down's entries and the
// ageing of names typed in the cost frames.
#include "EquipmentCatalogue.h"

#include "Cp1250.h"
#include "FaultySystem.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXMessageSink.h"
#include "System.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;

// Builds an entry that no list holds yet; the tests hand it straight to InsertItem. Bit n of the
// decree mask stands for edition n + 1, so 1u << 4 is edition 5, and the default with all bits set
// fits every edition.
TQXDataObject *NewEntry(const char *name, uint8_t type, uint8_t construction, uint32_t decrees = 0xFFFFFFFF)
{
    TQXDataObject *e = TQXDataClassObject::CreateDCO(EditorItemClass());
    e->SetString("Nazev", name);
    e->SetByte("Typ", type);
    e->SetByte("Konstrukce", construction);
    e->SetDword("Vyhlaska", decrees);
    return e;
}

// Gives "name:image" pairs in the order the choices come, so a comparison checks the order and the
// icons as well as which entries are offered.
std::string Names(const std::vector<TEquipmentChoice> &choices)
{
    std::string out;
    for (const TEquipmentChoice &c : choices)
        out += (out.empty() ? "" : " ") + std::string(c.Name->ToCharPtr()) + ":" + std::to_string(c.Image);
    return out;
}

// Gives "name:age" for the temporary entries of a kind in list order and skips the others, so
// GetCount can be higher than the number of names here.
std::string Temporary(const TEditorVybaveni &c, uint32_t kind)
{
    std::string out;
    for (uint16_t i = 0; i < c.GetCount(kind); ++i) {
        TQXDataObject *e = c.GetItem(i, kind);
        if (e->GetByte("Typ") == evTemporary)
            out += (out.empty() ? "" : " ") + std::string(e->GetString("Nazev").ToCharPtr()) + ":" +
                   std::to_string(e->GetByte("Counter"));
    }
    return out;
}

// Collects messages as "caption text" and answers each with IDOK, so a load runs on without a
// user. The handler captures this, so the object has to stay where it was made, and it has to
// exist before the Load whose messages are wanted.
struct TMessages {
    TQXMessageSinkGuard Guard{[this](const TQXString &text, const TQXString &caption, unsigned) {
        Shown.push_back(caption.ToAnsiString() + " " + text.ToAnsiString());
        return IDOK;
    }};
    std::vector<std::string> Shown;
};

TEST(EquipmentCatalogueTest, TheDropDownOffersTheEntriesOfDecreeAndElement)
{
    TEditorVybaveni c;
    c.InsertItem(NewEntry("Cihly", evSupplied, 1), 0);
    c.InsertItem(NewEntry("Cihly", evPermanent, 1), 0);      // hides the supplied one
    c.InsertItem(NewEntry("Beton", evSupplied, 1), 0);
    c.InsertItem(NewEntry("Beton", evTemporary, 1), 0);      // does not hide it
    c.InsertItem(NewEntry("Beton", evPermanent, 2), 0);      // another element
    c.InsertItem(NewEntry("Kamen", evSupplied, 1, 1u << 4), 101);  // decree edition 5 only
    c.InsertItem(NewEntry("Drevo", evSupplied, 1, 1u << 0), 0);    // edition 1 only
    // One entry with a different grade in each column, so the column asked for decides its image:
    // 6 in column 3 gives image 1, 8 in column 4 gives image 3, 0 in column 5 gives image 1 again.
    TQXDataObject *graded = NewEntry("Ocel", evPermanent, 1);
    graded->SetByte("Stav", 6, 3);  // grades S and N in column 3
    graded->SetByte("Stav", 8, 4);
    graded->SetByte("Stav", 0, 5);
    c.InsertItem(graded, 0);
    const struct {
        uint8_t Decree;
        uint32_t Kind;
        uint8_t Construction, Column;
        const char *Names;
    } cases[] = {
        {5, 0, 1, 0, "Cihly:1 Beton:1 Beton:8 Kamen:1 Ocel:1"},
        {1, 101, 1, 0, "Cihly:1 Beton:1 Beton:8 Drevo:1 Ocel:1"},
        {14, 0, 1, 3, "Cihly:1 Beton:1 Beton:8 Drevo:1 Ocel:1"},  // 14 to 16: edition 1
        {16, 0, 1, 4, "Cihly:1 Beton:1 Beton:8 Drevo:1 Ocel:3"},
        {200, 0, 1, 5, "Cihly:1 Beton:1 Beton:8 Drevo:1 Ocel:1"},
        {2, 0, 2, 0, "Beton:1"},
        {2, 5, 1, 0, ""},  // a kind without a list
    };
    // Kinds 0 and 101 read the same list: Kamen was inserted under 101 and is offered under 0.
    // Decree 200 is offered Drevo, an entry of edition 1 only, just as 14 to 16 are.
    for (const auto &t : cases)
        EXPECT_EQ(Names(c.Choices(t.Decree, t.Kind, t.Construction, t.Column)), t.Names)
            << int(t.Decree) << " " << t.Kind << " " << int(t.Column);
    // Item 0 is the supplied Cihly, hidden by the permanent one of the same element. Item 2 is the
    // supplied Beton: its namesakes are a temporary entry and one of element 2, and neither hides
    // it.
    EXPECT_TRUE(c.IsShadowed(*c.GetItem(0, 0), 0));
    EXPECT_FALSE(c.IsShadowed(*c.GetItem(2, 0), 0));
}

TEST(EquipmentCatalogueTest, TypedNamesAgeOutAtTheOptionsCount)
{
    TEditorVybaveni c;
    c.InsertItem(NewEntry("Stala", evPermanent, 1), 2);
    // Each new name starts at age 0 and makes the earlier ones of its element a year older, so to
    // speak: by the eleventh, n1 would reach 10 and is dropped, while n2 stays at 9. Kind 103
    // fills the list read below as kind 2.
    for (int i = 1; i <= 11; ++i)
        c.AddUserItem(("n" + std::to_string(i)).c_str(), 103, 1);
    EXPECT_EQ(Temporary(c, 2), "n2:9 n3:8 n4:7 n5:6 n6:5 n7:4 n8:3 n9:2 n10:1 n11:0");
    // Ten typed names and the permanent Stala, which neither ages nor drops out.
    EXPECT_EQ(c.GetCount(2), 11);
    // Typing a known name does not make it young again either: n5 keeps its 6. That is left to
    // MarkItemUsed.
    c.AddUserItem("n5", 2, 1);     // known: nothing changes
    c.AddUserItem("Stala", 2, 1);  // a permanent entry's name too
    c.AddUserItem("", 2, 1);
    c.AddUserItem("jinde", 2, 7);  // another element ages nothing here
    EXPECT_EQ(Temporary(c, 2), "n2:9 n3:8 n4:7 n5:6 n6:5 n7:4 n8:3 n9:2 n10:1 n11:0 jinde:0");

    // The used name goes back to 0 and the others of its element age by one, so n3 goes from 8 to
    // 9. The entry jinde belongs to element 7 and stays at 0.
    c.MarkItemUsed("n2", 2, 1);
    EXPECT_EQ(Temporary(c, 2), "n2:0 n3:9 n4:8 n5:7 n6:6 n7:5 n8:4 n9:3 n10:2 n11:1 jinde:0");
    c.MarkItemUsed("Stala", 2, 1);  // not a temporary entry
    c.MarkItemUsed("n3", 4, 1);     // not in this kind
    EXPECT_EQ(Temporary(c, 2), "n2:0 n3:9 n4:8 n5:7 n6:6 n7:5 n8:4 n9:3 n10:2 n11:1 jinde:0");

    // the age is a byte
    c.GetItem(3, 2)->SetByte("Counter", 255);
    // Item 3 is n4, after Stala, n2 and n3. Its 255 plus one wraps to 0. The same call takes n3
    // from 9 to 10 without removing it, otherwise index 3 would be n5; names drop out when one is
    // added, not when one is used.
    c.MarkItemUsed("n2", 2, 1);
    EXPECT_EQ(c.GetItem(3, 2)->GetByte("Counter"), 0);

    // a long name is cut to 125 characters
    c.AddUserItem(std::string(130, 'x').c_str(), 4, 1);
    // Index 0 holds the new entry because MarkItemUsed with kind 4 above added nothing to that
    // list.
    EXPECT_EQ(std::string(c.GetItem(0, 4)->GetString("Nazev").ToCharPtr()), std::string(125, 'x'));
    EXPECT_EQ(c.GetItem(0, 4)->GetByte("Stav", 0), 0);
}

TEST(EquipmentCatalogueTest, AVersionTwoFileIsReadWithFourSectionsAndWrittenWithSix)
{
    TempDir program, user;
    TEditorVybaveni made;
    for (uint32_t kind : {0u, 1u, 2u, 3u})
        made.InsertItem(NewEntry(("e" + std::to_string(kind)).c_str(), evPermanent, 1), kind);
    made.InsertItem(NewEntry("docasne", evTemporary, 2), 3);
    const std::string six = made.Serialize(true);
    // An empty section is just its two-byte count, so cutting four bytes removes the last two
    // sections and leaves a file of four.
    ASSERT_EQ(six.substr(six.size() - 4), std::string(4, '\0'));  // two empty sections
    std::string two = six.substr(0, six.size() - 4);
    two[0] = 2;
    // Inserted only after the user file's bytes were taken, so kind 4 has an entry in the supplied
    // file alone.
    made.InsertItem(NewEntry("dodany", evPermanent, 1), 4);
    std::ofstream(program / "EVYB_OWN.DAT", std::ios::binary) << made.Serialize(false);
    std::ofstream(user / "EVYB_USR.DAT", std::ios::binary) << two;

    TMessages m;
    TEditorVybaveni c;
    c.Load(program.Path().string(), user.Path().string());
    EXPECT_TRUE(m.Shown.empty());
    EXPECT_EQ(c.GetCount(3), 4);  // supplied and the user's
    // The entry was written as permanent; loading it from the program's directory makes it
    // supplied. Supplied entries come first in the list, the user's after them.
    EXPECT_EQ(c.GetItem(0, 3)->GetByte("Typ"), evSupplied);
    EXPECT_EQ(c.GetItem(3, 3)->GetByte("Typ"), evTemporary);
    EXPECT_EQ(c.GetCount(4), 1);
    ASSERT_TRUE(c.Save());
    // Equal to the last byte: the version is the current one again, and the supplied entries,
    // dodany among them, were not written to the user's file.
    EXPECT_EQ(ReadFileBytes(user / "EVYB_USR.DAT"), six);
}

// Each case spoils one spot of a good file with two entries. Read is the number of entries that
// survive: 0 when the header is refused, 1 when the first record was complete before the damage.
TEST(EquipmentCatalogueTest, ADamagedFileIsReportedAndWhatWasReadStays)
{
    TEditorVybaveni made;
    made.InsertItem(NewEntry("a", evPermanent, 1), 0);
    made.InsertItem(NewEntry("b", evPermanent, 1), 0);
    const std::string good = made.Serialize(true);
    std::string newer = good;
    newer[0] = 5;
    std::string header = good;
    header[6] = 'X';
    std::string longHeader = good;
    longHeader[1] = static_cast<char>(200);
    const std::string supplied = "Chyba při načítání souboru: Soubory editoru vybavení se nepodařilo korektně načíst."_cz;
    const struct {
        const char *Name;
        std::string Bytes;
        std::string Message;
        int Read;
    } cases[] = {
        {"a newer version", newer,
         "Chyba při načítání souboru: Soubor editoru vybavení EVYB_USR.DAT obsahuje chybná data nebo se jendá o novou verzi"_cz, 0},
        {"another header", header, "Chyba při načítání souboru: Soubor editoru vybavení EVYB_USR.DAT obsahuje chybná data"_cz, 0},
        {"a header length of 200", longHeader, "Chyba při načítání souboru: Špatná délka načítaných dat"_cz, 0},
        {"the second record cut", good.substr(0, good.size() - 20), "", 1},
        // a record without an object ("00 00 00 00") where the second entry should be
        {"an empty record", good.substr(0, good.find(std::string("\x0e\0\0\0DC_EDITOR_ITEM", 18), 40)) + std::string(4, '\0') + std::string(10, '\0'),
         "Chyba při načítání souboru: Soubor editoru vybavení EVYB_USR.DAT obsahuje chybná data"_cz, 1},
    };
    for (const auto &t : cases) {
        TempDir program, user;
        std::ofstream(user / "EVYB_USR.DAT", std::ios::binary) << t.Bytes;
        TMessages m;
        TEditorVybaveni c;
        c.Load(program.Path().string(), user.Path().string());
        // One message for the missing supplied file and one for the user's: the first failure does
        // not stop the second file from being read.
        ASSERT_EQ(m.Shown.size(), 2u) << t.Name;
        EXPECT_EQ(m.Shown[0], supplied) << t.Name;  // no supplied file
        if (!t.Message.empty()) {
            EXPECT_EQ(m.Shown[1], t.Message) << t.Name;
        }
        EXPECT_EQ(c.GetCount(0), t.Read) << t.Name;
        // kept aside before a save writes what was read
        EXPECT_EQ(ReadFileBytes(user / "EVYB_USR.err"), t.Bytes) << t.Name;
        // The save succeeds because the damaged file has been moved out of the way, and it writes
        // only the user's file.
        ASSERT_TRUE(c.Save());
        EXPECT_FALSE(os::IsRegularFile(program / "EVYB_OWN.DAT"));
    }

    // no copy aside: the damaged file is the only one, and the save leaves it
    TempDir program, user;
    const std::string path = user / "EVYB_USR.DAT";
    std::ofstream(path, std::ios::binary) << header;
    TMessages m;
    TEditorVybaveni c;
    {
        // The fault ends with this block, before Save. The refusal below therefore comes from what
        // the catalogue remembers of the load, not from a rename failing again.
        testsupport::FaultySystem system;
        system.FailRenameTo = "EVYB_USR.err";
        c.Load(program.Path().string(), user.Path().string());
    }
    c.InsertItem(NewEntry("c", evPermanent, 1), 0);
    std::string error;
    EXPECT_FALSE(c.Save(&error));
    EXPECT_EQ(error, "Soubor "_cz + path + " nebyl načten, změny se do něj nezapíší."_cz);
    EXPECT_EQ(ReadFileBytes(path), header);
}

// A user file that is there but cannot be read is not replaced by the next save with the
// supplied entries alone: it is moved aside, or, where that fails too, never written over.
TEST(EquipmentCatalogueTest, AFileThatCannotBeReadIsMovedAsideOrNeverWrittenOver)
{
    TEditorVybaveni made;
    made.InsertItem(NewEntry("a", evPermanent, 1), 0);
    const std::string good = made.Serialize(true);
    for (const bool renameFails : {false, true}) {
        TempDir program, user;
        const std::string path = user / "EVYB_USR.DAT", aside = user / "EVYB_USR.err";
        std::ofstream(path, std::ios::binary) << good;
        TMessages m;
        TEditorVybaveni c;
        {
            testsupport::FaultySystem system;
            system.UnreadableFile = path;
            system.FailRenameTo = renameFails ? "EVYB_USR.err" : "";
            c.Load(program.Path().string(), user.Path().string());
        }
        ASSERT_EQ(m.Shown.size(), 2u) << renameFails;
        // An unreadable file gets the same text as a missing one, so only the count of two shows
        // that both were reported.
        EXPECT_EQ(m.Shown[1], "Chyba při načítání souboru: Soubory editoru vybavení se nepodařilo korektně načíst."_cz);
        EXPECT_EQ(c.GetCount(0), 0);
        c.InsertItem(NewEntry("b", evPermanent, 1), 0);
        std::string error;
        EXPECT_EQ(c.Save(&error), !renameFails);
        if (renameFails) {
            EXPECT_EQ(error, "Soubor "_cz + path + " nebyl načten, změny se do něj nezapíší."_cz);
            EXPECT_EQ(ReadFileBytes(path), good);
        } else {
            EXPECT_EQ(ReadFileBytes(aside), good);
            // The new file holds only "b"; the old entry "a" lives on in the file moved aside.
            EXPECT_NE(ReadFileBytes(path), good);
        }
    }
}

}  // namespace
