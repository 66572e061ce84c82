/*
 * Tests TQXFile, a value made of a file name and its contents held in memory. The helpers build
 * such values and read their bytes back, so the tests can compare stream form, copies, disk files
 * and digests as plain strings. The name governs storage: without one the contents are not written
 * to a stream. GetFile hands out the inner stream rewound to its start, which the helpers and
 * several tests depend on.
 */
#include "QXFile.h"

#include "QXException.h"
#include "QXStream.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using testsupport::FillStream;
using testsupport::HexBytes;
using testsupport::StreamBytes;
using testsupport::TempDir;
using testsupport::ToHex;

namespace {

// Built from pointer and size, because the contents may hold zero bytes.
std::string Contents(TQXFile &f)
{
    TMemoryStream &s = f.GetFile();
    return std::string(s.Memory(), static_cast<std::size_t>(s.Size()));
}

TQXFile Make(const char *name, const std::string &contents)
{
    TQXFile f;
    f.ChangeName(name);
    // GetFile rewinds, so this writes from the start of the stream.
    f.GetFile().WriteBuffer(contents.data(), static_cast<int64_t>(contents.size()));
    return f;
}

TEST(TQXFileTest, StreamFormIsNameThenContents)
{
    const TQXFile f = Make("a.txt", "abc");
    TMemoryStream s;
    Write(s, f);
    // Name length 5 and "a.txt", then contents length 3 and "abc", with both lengths in 4 bytes,
    // low byte first.
    EXPECT_EQ(ToHex(StreamBytes(s)), "05 00 00 00 61 2E 74 78 74 03 00 00 00 61 62 63");

    s.SetPosition(0);
    // Starts with 12 bytes of contents, so anything left over after reading the 3 new ones would
    // show.
    TQXFile back = Make("old", "old contents");
    Read(s, back);
    EXPECT_EQ(back.GetName(), "a.txt");
    EXPECT_EQ(Contents(back), "abc");
    EXPECT_EQ(s.Remaining(), 0);
}

TEST(TQXFileTest, NameWithoutContentsEndsWithZeroSize)
{
    TMemoryStream s;
    Make("b", "").Write(s);
    EXPECT_EQ(ToHex(StreamBytes(s)), "01 00 00 00 62 00 00 00 00");
    s.SetPosition(0);
    TQXFile back;
    back.Read(s);
    EXPECT_EQ(back.GetName(), "b");
    EXPECT_TRUE(back.IsEmpty());
}

TEST(TQXFileTest, ContentsWithoutNameAreNotStored)
{
    TMemoryStream s;
    Make("", "abc").Write(s);
    // A name length of 0 ends the record: no contents size follows, so the reader must stop there
    // too or it would eat into the next value.
    EXPECT_EQ(ToHex(StreamBytes(s)), "00 00 00 00");
    s.SetPosition(0);
    TQXFile back = Make("x", "y");
    back.Read(s);
    EXPECT_EQ(back.GetName(), "");
    EXPECT_TRUE(back.IsEmpty());
}

TEST(TQXFileTest, DamagedLengthsAreRefused)
{
    // The first case announces 16 bytes of name where two follow. The last has one of the four
    // bytes of the size.
    const char *cases[] = {
        "10 00 00 00 61 62",                      // name longer than the stream
        "01 00 00 00 61 FF FF FF FF 00",          // contents of 4 GiB announced, one byte there
        "01 00 00 00 61 02",                      // size cut short
    };
    for (const char *hex : cases) {
        TMemoryStream s;
        FillStream(s, HexBytes(hex));
        TQXFile f;
        EXPECT_THROW(f.Read(s), Exception) << hex;
    }
    TMemoryStream s;
    FillStream(s, HexBytes("01 00 00 00 61 FF FF FF FF 00"));
    TQXFile f;
    EXPECT_THAT([&] { f.Read(s); },
                testing::ThrowsMessage<EQXException>(testing::StartsWith("Špatná délka načítaných dat"_cz)));
}

TEST(TQXFileTest, CopiesAreDeep)
{
    TQXFile a = Make("a.bin", "1234");
    TQXFile b(a);
    TQXFile c = Make("c", "zz");
    c = a;
    // The write lands on the first byte, giving "X234". Copies sharing the stream would change
    // with it.
    a.GetFile().WriteBuffer("X", 1);
    EXPECT_EQ(Contents(a), "X234");
    EXPECT_EQ(Contents(b), "1234");
    EXPECT_EQ(Contents(c), "1234");
    EXPECT_EQ(c.GetName(), "a.bin");
}

TEST(TQXFileTest, GetFileRewinds)
{
    TQXFile f = Make("a", "abcdef");
    // The position is lost at the next GetFile call. To read from a position, keep the returned
    // reference.
    f.GetFile().SetPosition(4);
    EXPECT_EQ(f.GetFile().Position(), 0);
    EXPECT_EQ(f.GetSize(), 6u);
}

TEST(TQXFileTest, ClearKeepsOrDropsTheName)
{
    TQXFile f = Make("n", "abc");
    f.ClearContents();
    EXPECT_EQ(f.GetName(), "n");
    EXPECT_TRUE(f.IsEmpty());
    f.Clear();
    EXPECT_EQ(f.GetName(), "");
}

TEST(TQXFileTest, LoadsAndSavesFiles)
{
    TempDir dir;
    const std::string source = dir / "foto.jpg";
    // The length is given because the third byte is zero and would otherwise cut the text to two
    // bytes.
    testsupport::WriteFileBytes(source, std::string("\xFF\xD8\x00jpeg", 7));

    TQXFile f(source);
    EXPECT_EQ(f.GetName(), "foto.jpg");
    EXPECT_EQ(Contents(f), std::string("\xFF\xD8\x00jpeg", 7));

    const std::string copy = dir / "copy.jpg";
    f.SaveFile(copy);
    TQXFile back;
    back.LoadFile(copy);
    EXPECT_EQ(Contents(back), Contents(f));

    // A missing file gives an empty value without an error.
    back.LoadFile(dir / "missing.jpg");
    EXPECT_EQ(back.GetName(), "");
    EXPECT_TRUE(back.IsEmpty());

    // An empty value writes no file.
    const std::string none = dir / "none.bin";
    Make("none.bin", "").SaveFile(none);
    EXPECT_FALSE(std::filesystem::exists(none));
}

TEST(TQXFileTest, LoadFileTakesNameFromWindowsStylePath)
{
    TempDir dir;
    // Here the backslash is an ordinary character of the file name, yet the stored name begins
    // after it, as it does after a slash.
    const std::string path = dir / "Dokumenty\\foto.jpg";  // one file whose name holds a backslash
    testsupport::WriteFileBytes(path, "x");
    TQXFile f;
    f.LoadFile(path);
    EXPECT_EQ(f.GetName(), "foto.jpg");
}

TEST(TQXFileTest, SaveIntoMissingFolderRaisesCreateError)
{
    TempDir dir;
    EXPECT_THROW(Make("a", "abc").SaveFile(dir / "no/such/folder/a"), EFCreateError);
}

TEST(TQXFileTest, DigestIsFortyUpperCaseDigits)
{
    // Without contents the digest is the one SHA-1 gives for zero bytes. The name "a" does not
    // enter the second digest, which is that of "abc" alone.
    EXPECT_EQ(TQXFile().GetSHA1Hash(), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    EXPECT_EQ(Make("a", "abc").GetSHA1Hash(), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

}  // namespace
