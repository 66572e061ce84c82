// The string edits' suggestions: the user's file, the edition's built-in texts kept in memory
// only, and the editor of the file.
#include "TextContexts.h"

#include "Cp1250.h"
#include "FaultySystem.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;

std::vector<std::string> Texts(const TQXTextContexts &c, const char *section)
{
    std::vector<std::string> out;
    for (const TQXString &t : c.Texts(section))
        out.push_back(t.ToCharPtr());
    return out;
}

struct TContexts {
    TContexts()
    {
        std::ofstream(Program / "kontexty-edice.ini", std::ios::binary)
            << "[BQ Email]\r\n0=prvni@banka.cz\r\n1=druha@banka.cz\r\n";
        BuiltIn = BuiltInContexts(Program.Path().string());
        File = GetKontextyFileName(User.Path().string());
    }
    TempDir Program, User;
    std::vector<TBuiltInContext> BuiltIn;
    std::string File;
};

TEST(TextContextsTest, AFreshFolderOffersOnlyTheBuiltInTexts)
{
    TContexts f;
    ASSERT_EQ(f.BuiltIn.size(), 2u);
    const TQXTextContexts memory = LoadKontexty(f.File, f.BuiltIn);
    EXPECT_EQ(memory.Serialize(), "[BQ Email]\r\n2147483647=prvni@banka.cz\r\n2147483646=druha@banka.cz\r\n\r\n");
    EXPECT_EQ(FillContextNames(f.BuiltIn), std::vector<std::string>{"BQ Email"});
    EXPECT_FALSE(std::filesystem::exists(f.File));
    // the editor lists the context with no texts
    TKontextyEditor editor(f.File);
    EXPECT_EQ(editor.TextsOf("BQ Email"), "");
    // without an edition file there is nothing built in
    EXPECT_TRUE(BuiltInContexts(f.User.Path().string()).empty());
}

TEST(TextContextsTest, TheEditorWritesItsLinesUnderNumberedKeys)
{
    TContexts f;
    std::ofstream(f.File, std::ios::binary) << "[Jiny]\r\n7=zustava\r\n[BQ Email]\r\n4=stary@banka.cz\r\n";
    const std::string before = ReadFileBytes(f.File);
    {
        // "Zrušit": the edits are dropped
        TKontextyEditor editor(f.File);
        editor.StoreTexts("BQ Email", "x\r\ny");
    }
    EXPECT_EQ(ReadFileBytes(f.File), before);

    TKontextyEditor editor(f.File);
    EXPECT_EQ(editor.TextsOf("BQ Email"), "stary@banka.cz");
    editor.StoreTexts("BQ Email", "a@b.cz\r\nklic=hodnota\r\nc@d.cz");
    ASSERT_TRUE(editor.Save());
    EXPECT_EQ(ReadFileBytes(f.File),
              "[Jiny]\r\n7=zustava\r\n\r\n[BQ Email]\r\n0=a@b.cz\r\n1=klic=hodnota\r\n2=c@d.cz\r\n\r\n");
    // the file's texts first, then the built-in ones; a text holding "=" comes back whole
    const TQXTextContexts memory = LoadKontexty(f.File, f.BuiltIn);
    EXPECT_EQ(Texts(memory, "BQ Email"),
              (std::vector<std::string>{"a@b.cz", "klic=hodnota", "c@d.cz", "prvni@banka.cz", "druha@banka.cz"}));
    EXPECT_EQ(TKontextyEditor(f.File).TextsOf("BQ Email"), "a@b.cz\r\nklic=hodnota\r\nc@d.cz");

    // an empty box leaves the context without texts
    editor.StoreTexts("BQ Email", "");
    ASSERT_TRUE(editor.Save());
    EXPECT_TRUE(Texts(LoadKontexty(f.File, {}), "BQ Email").empty());
}

// The editor of a file that is there but cannot be read shows no texts and does not replace
// the file with what it shows.
TEST(TextContextsTest, TheEditorNeverWritesOverAFileItCouldNotRead)
{
    TContexts f;
    std::ofstream(f.File, std::ios::binary) << "[Jiny]\r\n7=zustava\r\n";
    const std::string before = ReadFileBytes(f.File);
    testsupport::FaultySystem system;
    system.UnreadableFile = f.File;
    TKontextyEditor editor(f.File);
    EXPECT_EQ(editor.TextsOf("Jiny"), "");
    editor.StoreTexts("BQ Email", "a@b.cz");
    std::string error;
    EXPECT_FALSE(editor.Save(&error));
    EXPECT_EQ(error.rfind("Soubor "_cz + f.File + " nelze přečíst ("_cz, 0), 0u) << error;
    EXPECT_EQ(ReadFileBytes(f.File), before);
}

// "Přidat do" on a file that is there but cannot be read leaves it as it is and says why:
// a rewrite would keep the new text alone.
TEST(TextContextsTest, AddingNeverWritesOverAFileItCouldNotRead)
{
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder under the name" : "no right to read");
        TContexts f;
        if (folder)
            std::filesystem::create_directory(f.File);
        else
            std::ofstream(f.File, std::ios::binary) << "[BQ Email]\r\n0=stary@banka.cz\r\n";
        const std::string before = folder ? "" : ReadFileBytes(f.File);
        testsupport::FaultySystem system;
        system.UnreadableFile = folder ? "" : f.File;
        TQXTextContexts memory = LoadKontexty(f.File, f.BuiltIn);
        std::string error;
        EXPECT_FALSE(AddTextToContext(memory, f.File, "BQ Email", "novy@banka.cz", &error));
        EXPECT_EQ(error.rfind("Soubor "_cz + f.File + " nelze přečíst ("_cz, 0), 0u) << error;
        EXPECT_EQ(Texts(memory, "BQ Email"), (std::vector<std::string>{"prvni@banka.cz", "druha@banka.cz"}));
        if (folder)
            EXPECT_TRUE(std::filesystem::is_directory(f.File));
        else
            EXPECT_EQ(ReadFileBytes(f.File), before);
    }
}

TEST(TextContextsTest, TextsAddedFromAnEditTakeTheNextNumberOfTheFile)
{
    TContexts f;
    std::ofstream(f.File, std::ios::binary) << "[BQ Email]\r\n0=a\r\n5=b\r\n2=c\r\n";
    TQXTextContexts memory = LoadKontexty(f.File, f.BuiltIn);
    ASSERT_TRUE(AddTextToContext(memory, f.File, "BQ Email", " novy@banka.cz ", nullptr));
    ASSERT_TRUE(AddTextToContext(memory, f.File, "BQ Email", "dalsi@banka.cz", nullptr));
    // the built-in keys live in memory only and do not move the file's numbers
    EXPECT_EQ(ReadFileBytes(f.File), "[BQ Email]\r\n0=a\r\n5=b\r\n2=c\r\n6=novy@banka.cz\r\n7=dalsi@banka.cz\r\n\r\n");
    EXPECT_EQ(Texts(memory, "BQ Email"), (std::vector<std::string>{"a", "b", "c", "prvni@banka.cz", "druha@banka.cz",
                                                                    "novy@banka.cz", "dalsi@banka.cz"}));
}

}  // namespace
