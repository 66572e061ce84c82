// The version record: parse, compare, text; "version.ini".
#include "ValmeroVersion.h"
#include "QXException.h"
#include "TestSupport.h"
#include "VersionFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace
{

TValmeroVersion Parsed(const std::string &text)
{
    TValmeroVersion v(9, 9, 9, TQXString("old"), 9);
    v.Parse(TQXString(text));
    return v;
}

TEST(TValmeroVersionTest, ParseTable)
{
    struct Case {
        const char *text;
        uint32_t major, minor, build, subnumber;
        const char *name;
    };
    // major 0 means the text is no version
    const Case cases[] = {
        {"1.11.40.", 1, 11, 40, 0, ""}, // as Valmero writes it
        {"1.11.40", 1, 11, 40, 0, ""},
        {"1.11.40/", 1, 11, 40, 0, ""},
        {"1.11.40.\"test\":3", 1, 11, 40, 3, "test"},
        {"1..40", 1, 0, 40, 0, ""}, // an empty minor part is 0
        {"4294967295.1.1", 4294967295u, 1, 1, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const TValmeroVersion v = Parsed(c.text);
        EXPECT_EQ(v.Major, c.major);
        EXPECT_EQ(v.Minor, c.minor);
        EXPECT_EQ(v.Build, c.build);
        EXPECT_EQ(v.Subnumber, c.subnumber);
        EXPECT_EQ(v.Name.ToAnsiString(), c.name);
    }
}

TEST(TValmeroVersionTest, InvalidTextsLeaveNoVersion)
{
    const char *texts[] = {
        "1.11",                     // four characters
        "",                         //
        "0.9.1",                    // parses, but major 0 is no version
        "1.11.40.5",                // after the separator only a quoted name may follow
        "1.11.40\r\n",              // the line end is neither digit nor separator
        "1x.11.40",                 // letter in the major number
        "1.1a.40",                  // letter in the minor number
        "1.11.4a0",                 // letter in the build number
        "1.111",                    // no second dot
        "1.11.",                    // nothing after the second dot
        "1.11.40.\"test",           // name without its closing quote
        "1.11.40.\"test\"",         // no colon
        "1.11.40.\"test\":",        // nothing after the colon
        "1.11.40.\"test\":3x",      // subnumber with a letter
        "4294967296.1.1",           // major beyond 32 bits
        "1.99999999999999999999.1", // minor beyond 32 bits
        "1.1.99999999999999999999", // build beyond 32 bits
        "1.1.1.\"a\":99999999999",  // subnumber beyond 32 bits
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(TValmeroVersion::IsEmpty(Parsed(text)));
    }
    // a broken name part empties the name too
    EXPECT_EQ(Parsed("1.11.40.\"test\"").Name.ToAnsiString(), "");
}

TEST(TValmeroVersionTest, ParseTakesThePositionsGiven)
{
    TValmeroVersion v;
    v.Parse(TQXString("xx1.2.3yy"), 3, 7);
    EXPECT_EQ(TValmeroVersion::ToString(v).ToAnsiString(), "1.2.3");
    v.Parse(TQXString("1.2.3"), 1, 6); // last beyond the text
    EXPECT_TRUE(TValmeroVersion::IsEmpty(v));
    v.Parse(TQXString("1.2.3"), 0, 5); // first below 1
    EXPECT_TRUE(TValmeroVersion::IsEmpty(v));
}

TEST(TValmeroVersionTest, ToStringTable)
{
    struct Case {
        TValmeroVersion v;
        const char *text;
    };
    const Case cases[] = {
        {{1, 11, 40}, "1.11.40"},
        {{1, 11, 40, TQXString("test")}, "1.11.40 test"},
        {{1, 11, 40, TQXString("test"), 3}, "1.11.40 test.3"},
        {{2, 0, 5, TQXString("Beta"), 3}, "2.0.5 Beta.3"},
        {{2, 0, 5, TQXString(), 3}, "2.0.5"}, // a subnumber without a name is not shown
    };
    for (const Case &c : cases)
        EXPECT_EQ(TValmeroVersion::ToString(c.v).ToAnsiString(), c.text);
}

TEST(TValmeroVersionTest, CompareTable)
{
    struct Case {
        TValmeroVersion a, b;
        bool older, equal, newer;
    };
    const Case cases[] = {
        {{1, 12, 0}, {1, 11, 99}, false, false, true},
        {{1, 11, 40, TQXString("x"), 3}, {1, 11, 40}, false, false, true},
        {{1, 11, 40, TQXString("name")}, {1, 11, 40}, false, true, false}, // the name is not compared
        {{1, 11, 40}, {2, 0, 0}, true, false, false},
        {{4294967295u, 0, 0}, {1, 0, 0}, false, false, true}, // unsigned comparison
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(TValmeroVersion::ToString(c.a).ToAnsiString() + " vs " +
                     TValmeroVersion::ToString(c.b).ToAnsiString());
        EXPECT_EQ(TValmeroVersion::IsOlder(c.a, c.b), c.older);
        EXPECT_EQ(TValmeroVersion::IsEqual(c.a, c.b), c.equal);
        EXPECT_EQ(TValmeroVersion::IsNewer(c.a, c.b), c.newer);
    }
}

TEST(VersionFileTest, WrittenAsEightBytesAndReadBack)
{
    testsupport::TempDir dir;
    const std::string path = dir / "version.ini";
    ASSERT_TRUE(WriteVersionFile(path, TValmeroVersion(1, 11, 40)));
    EXPECT_EQ(testsupport::ReadFileBytes(path), "1.11.40.");
    const TValmeroVersion v = ReadInstalledVersion(path);
    EXPECT_TRUE(TValmeroVersion::IsEqual(v, TValmeroVersion(1, 11, 40)));
}

TEST(VersionFileTest, ReaderTakesTextUpToNulAndAtMost127Bytes)
{
    testsupport::TempDir dir;
    const std::string path = dir / "version.ini";
    std::ofstream(path, std::ios::binary) << std::string("1.12.3.\0garbage", 15);
    EXPECT_TRUE(TValmeroVersion::IsEqual(ReadInstalledVersion(path), TValmeroVersion(1, 12, 3)));
    // 127 bytes of a valid text followed by more digits: only the first 127 count
    const std::string text = "1.2." + std::string(123, '0') + "5";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    const TValmeroVersion v = ReadInstalledVersion(path);
    EXPECT_EQ(v.Major, 1u);
    EXPECT_EQ(v.Build, 0u); // the trailing 5 lies beyond the 127 bytes read
}

TEST(VersionFileTest, MissingFileRaisesTheOpenError)
{
    testsupport::TempDir dir;
    const std::string path = dir / "version.ini";
    EXPECT_THAT([&] { ReadInstalledVersion(path); },
                testing::ThrowsMessage<EFOpenError>(testing::HasSubstr("version.ini")));
}

} // namespace
