// The user's files read at start-up and written at shut-down through the shell's table, and
// the catalogue's drop-down filled into a combo box.
#include "UserDataUi.h"

#include "Cp1250.h"
#include "EquipmentCatalogue.h"
#include "HookGuard.h"
#include "QXChoiceValues.h"
#include "QXComboBox.h"
#include "QXDataObject.h"
#include "QXStringEdit.h"
#include "ShellRegistry.h"
#include "System.h"
#include "TestSupport.h"
#include "TextStore.h"
#include "volby.h"

#include <gtest/gtest.h>

namespace {

using testsupport::TempDir;

// The options' user-data folder set to a fresh folder while it lives.
struct TUserFolder {
    TUserFolder() : Before(GetOptionsGroup(OG_ADRESAR)->GetString("Adresar userdata"))
    {
        GetOptionsGroup(OG_ADRESAR)->SetString("Adresar userdata", Utf8ToQX(Dir.Path().string() + "/"));
    }
    ~TUserFolder()
    {
        GetOptionsGroup(OG_ADRESAR)->SetString("Adresar userdata", Before);
        EditorVybaveni().Clear();
        ZasobnikTextu().Clear();
        FreeKontexty();
    }
    TempDir Dir;
    TQXString Before;
};

TEST(UserDataFilesTest, StartUpReadsAndShutDownWritesTheUsersFiles)
{
    testsupport::HookGuard hooks;
    RegisterUserDataWindows();
    TUserFolder user;
    GetOptionsGroup(OG_PROGRAM)->SetByte("EV count", 2);
    for (void (*load)() : *ShellRegistry().LoadUserData)
        load();
    // the edition's built-in suggestions are offered
    ASSERT_NE(TQXStringEdit::Kontexty, nullptr);
    EXPECT_EQ(TQXStringEdit::Kontexty->Texts("BQ Email").size(), 2u);
    EXPECT_EQ(TQXStringEdit::FileNameForContextAdding, user.Dir / "kontexty.ini");
    // the option's count ages the typed names
    for (const char *name : {"a", "b", "c"})
        EditorVybaveni().AddUserItem(name, 0, 1);
    EXPECT_EQ(EditorVybaveni().GetCount(0), 2);

    TZasobnikTextuItem text;
    text.Name = "Novy";
    text.Category = 1;
    text.Body = "{\\rtf1 x}";
    ZasobnikTextu().AddText(text);
    for (void (*save)() : *ShellRegistry().SaveUserData)
        save();
    EXPECT_TRUE(os::IsRegularFile(user.Dir / "zasobnik.dat"));
    EXPECT_TRUE(os::IsRegularFile(user.Dir / "EVYB_USR.DAT"));
    EXPECT_EQ(TQXStringEdit::Kontexty, nullptr);

    TEditorVybaveni reread;
    reread.Load(std::string(), user.Dir.Path().string());
    EXPECT_EQ(reread.GetCount(0), 2);
}

// "EV count" changed in the options holds for the next typed name, without a restart.
TEST(UserDataFilesTest, ACountChangedInTheOptionsAgesTheNextTypedName)
{
    testsupport::HookGuard hooks;
    RegisterUserDataWindows();
    TUserFolder user;
    TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
    const uint8_t before = program->GetByte("EV count");
    program->SetByte("EV count", 2);
    for (void (*load)() : *ShellRegistry().LoadUserData)
        load();
    const auto type = [](const char *name) { ShellRegistry().EquipmentCatalogue->AddTyped(name, 0, 1); };
    for (const char *name : {"a", "b", "c"})
        type(name);
    EXPECT_EQ(EditorVybaveni().GetCount(0), 2);
    program->SetByte("EV count", 4);
    // "b" and "c" grow older and stay: four names are kept now
    type("d");
    EXPECT_EQ(EditorVybaveni().GetCount(0), 3);
    program->SetByte("EV count", 1);
    type("e");
    EXPECT_EQ(EditorVybaveni().GetCount(0), 1);
    program->SetByte("EV count", before);
}

TEST(UserDataFilesTest, TheDropDownGetsNamesAndImages)
{
    TUserFolder user;
    TQXDataObject *entry = TQXDataClassObject::CreateDCO(EditorItemClass());
    entry->SetString("Nazev", "Cihly");
    entry->SetByte("Konstrukce", 3);
    entry->SetByte("Stav", 4, 2);
    EditorVybaveni().InsertItem(entry, 2);
    EditorVybaveni().AddUserItem("Vlastni", 2, 3);
    TQXComboBox box;
    FillComboBox(&box, 1, 103, 3, 2);
    ASSERT_EQ(box.GetCount(), 2);
    EXPECT_EQ(box.itemText(0), QStringLiteral("Cihly"));
    EXPECT_EQ(box.itemText(1), QStringLiteral("Vlastni"));
    // the grade's image (2 for N) and 8 for a typed name, as both data words
    EXPECT_EQ(box.itemData(0).toUInt(), ComboEntryData(2, 2));
    EXPECT_EQ(box.itemData(1).toUInt(), ComboEntryData(8, 8));
    QComboBox plain;
    FillComboBox(&plain, 1, 103, 3, 2);  // not a TQXComboBox: left alone
    EXPECT_EQ(plain.count(), 0);
}

TEST(UserDataFilesTest, TheDiaryFilterComesFromTheOptions)
{
    TQXDataObject *options = GetOptionsGroup(OG_ZNALECKY_DENIK)->GetDataObject("Filtr");
    ASSERT_NE(options, nullptr);
    const TDiaryFilter fresh = DiaryFilterOptions();
    EXPECT_EQ(fresh.DateMode, 0);
    EXPECT_EQ(fresh.Methodologies, 0);
    options->SetByte("Datum vyhotovení"_cz, 2);
    options->SetString("Datum od", "1.1.2007");
    options->SetString("Datum do", "31.12.2007");
    options->SetByte("Metodiky", 1);
    const TDiaryFilter set = DiaryFilterOptions();
    options->SetByte("Datum vyhotovení"_cz, 0);
    options->SetString("Datum od", "");
    options->SetString("Datum do", "");
    options->SetByte("Metodiky", 0);
    EXPECT_EQ(set.DateMode, 2);
    EXPECT_EQ(set.From, TQXString("1.1.2007"));
    EXPECT_EQ(set.To, TQXString("31.12.2007"));
    EXPECT_EQ(set.Methodologies, 1);
}

}  // namespace
