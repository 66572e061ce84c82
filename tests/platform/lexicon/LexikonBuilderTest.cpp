// The build step: CSV reading, refusal of damaged register files, reproducible output.
#include "LexikonBuilder.h"

#include "QXException.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Records = std::vector<std::vector<std::string>>;

// Reads the file in binary mode, so line ends and UTF-8 bytes arrive unchanged. The open is not
// checked: a missing file gives an empty string, and callers that compare contents must rule that
// out or expect some other text.
std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The register's CSV files in the source tree. Tests that damage a file work on a copy of this
// folder.
std::string SourceFolder()
{
    return std::string(VALMERO_TEST_DATA_DIR) + "/lexicon";
}

TEST(LexikonBuilderTest, CsvRecordsAndQuoting)
{
    // The line end after the last record is optional and starts no further record, while a
    // trailing comma does open one more empty field: "\"\",x," gives three fields. Inside quotes a
    // doubled quote stands for one, and commas and line breaks are plain text.
    struct Case {
        const char *what;
        std::string text;
        Records records;
    } cases[] = {
        {"plain, LF", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
        {"CRLF, last line without end", "a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}},
        {"quoted comma and quote", "\"Brno, \"\"střed\"\"\",2\n", {{"Brno, \"střed\"", "2"}}},
        {"quoted line break", "\"a\nb\",c\n", {{"a\nb", "c"}}},
        {"empty fields", ",\n\"\",x,\n", {{"", ""}, {"", "x", ""}}},
        {"nothing", "", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReadLexikonCsv(c.text, "t.csv"), c.records) << c.what;
}

TEST(LexikonBuilderTest, DamagedCsvIsRefusedWithItsLine)
{
    struct Case {
        std::string text;  // what is wrong
        const char *message;
    } cases[] = {
        {"a,b\n\"open,c\n", "Lexikon: t.csv, řádek 2: neukončené uvozovky"},          // quote never closed
        {"a\n\"x\"y,1\n", "Lexikon: t.csv, řádek 2: za uvozovkami pokračuje text"},  // text after the closing quote
        {"a\nx\"y\n", "Lexikon: t.csv, řádek 2: uvozovky uvnitř pole bez uvozovek"},  // bare quote mid-field
        {"a\rb\n", "Lexikon: t.csv, řádek 1: znak CR bez LF"},                       // old Mac line end
        {"a\n" + std::string(1025, 'x') + "\n", "Lexikon: t.csv, řádek 2: pole delší než 1024 bajtů"},
    };
    for (const Case &c : cases) {
        try {
            ReadLexikonCsv(c.text, "t.csv");
            // ADD_FAILURE records the miss without leaving the loop, so the remaining cases still
            // run.
            ADD_FAILURE() << "no exception: " << c.message;
        } catch (const EQXException &e) {
            EXPECT_EQ(QXToUtf8(e.Message()), c.message);
        }
    }
}

TEST(LexikonBuilderTest, SameFilesGiveTheSameDatabase)
{
    testsupport::TempDir dir;
    const std::string target = dir / "lexikon.db";
    BuildLexikon(SourceFolder(), target);
    const std::string built = ReadAll(target);
    // Two unreadable files would both read as empty and compare equal; the size check rules that
    // out first. The comparison below sits inside EXPECT_TRUE so that a difference does not print
    // two whole databases.
    ASSERT_GT(built.size(), 1000000u);
    EXPECT_TRUE(built == ReadAll(VALMERO_LEXICON_DB)) << "the build's database differs from a fresh build";
}

// A copy of the register's files with one file changed; the build refuses it and leaves
// the target as it was.
TEST(LexikonBuilderTest, DamagedRegisterIsRefusedAndTheTargetKept)
{
    struct Case {
        const char *file;
        const char *from;  // first occurrence replaced; nullptr appends to
        const char *to;
        const char *message;
    } cases[] = {
        {"region.csv", "code,name", "code;name", "Lexikon: region.csv, řádek 1: sloupce \"code;name\", očekávány "
                                                 "\"code,name\""},
        {"region.csv", "11,Hlavní", "11,Hlavní,x", "Lexikon: region.csv, řádek 2: 3 polí, očekáváno 2"},
        {"district.csv", "62,3,", "62,3x,", "Lexikon: district.csv, řádek 59: sloupec code: \"3x\" není celé číslo"},
        {"district.csv", nullptr, "62,3,Brno-venkov\n",
         "Lexikon: district.csv, řádek 79: UNIQUE constraint failed: district.region_code, district.code"},
        {"district.csv", nullptr, "99,1,Nikde\n", "Lexikon: district.csv, řádek 79: FOREIGN KEY constraint failed"},
        {"district.csv", nullptr, "62,36,Mimo\n",
         "Lexikon: district.csv, řádek 79: CHECK constraint failed: code BETWEEN 0 AND 35"},
        {"region.csv", nullptr, "99,Kraj \xE2\x9C\x93\n",
         "Lexikon: region.csv, řádek 16: sloupec name: znaky mimo kódovou stránku"},
        {"region.csv", nullptr, "1234567890,Kraj\n",
         "Lexikon: region.csv, řádek 16: sloupec code: \"1234567890\" není celé číslo"},
        {"territory.csv", nullptr, "999999,Nikde,1,10000\n",
         "Lexikon: territory.csv, řádek 13080: FOREIGN KEY constraint failed"},
        {"version.txt", "R", nullptr, "Lexikon: version.txt: chybí verze dat"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        testsupport::TempDir dir;
        const std::string folder = dir / "lexicon";
        std::filesystem::copy(SourceFolder(), folder);
        const std::string path = folder + "/" + c.file;
        std::string text = ReadAll(path);
        // The null "to" is tested first, so the version.txt case is emptied and its "from" is not
        // looked up. In the last branch "from" has to occur in the file, because replace throws
        // std::out_of_range when find returns npos.
        if (c.to == nullptr)
            text.clear();  // the whole file emptied
        else if (c.from == nullptr)
            text += c.to;
        else
            text.replace(text.find(c.from), std::strlen(c.from), c.to);
        // The copied file may carry over a read-only mode from the source tree, which would make
        // the rewrite below fail.
        std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        const std::string target = dir / "lexikon.db";
        // The temporary stream is closed at the end of the statement, so "old" is on disk before
        // the build starts, and a write to the target by the refused build shows in the comparison
        // at the end.
        std::ofstream(target) << "old";
        try {
            BuildLexikon(folder, target);
            ADD_FAILURE() << "no exception";
        } catch (const EQXException &e) {
            EXPECT_EQ(QXToUtf8(e.Message()), c.message);
        }
        EXPECT_EQ(ReadAll(target), "old");
    }
}

TEST(LexikonBuilderTest, KeyIsTheNameInUpperCase)
{
    // The letters with diacritics change case as well, not just the ASCII ones. The key is
    // compared directly with a UTF-8 literal, without QXToUtf8.
    EXPECT_EQ(LexikonKey(Utf8ToQX("Kuřim")), "KUŘIM");
    EXPECT_EQ(LexikonKey(Utf8ToQX("ústí nad labem")), "ÚSTÍ NAD LABEM");
    EXPECT_EQ(LexikonKey(Utf8ToQX("Žďár nad Sázavou")), "ŽĎÁR NAD SÁZAVOU");
}

}  // namespace
