/*
 * Checks Base64 encoding and decoding between memory streams, strings, a file stream and TQXFile.
 * The helpers wrap a call in streams so that the tests can compare plain strings; the string form
 * of the encoder gives bare text, while the stream form adds one NUL byte. The stream sources are
 * encoded from their current position, but the decoder takes the whole source and replaces the
 * destination. Small tables fix the exact output, and the last tests decode what was encoded and
 * compare the bytes.
 */
#include "Base64.h"

#include "QXFile.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <string>

using testsupport::FillStream;
using testsupport::StreamBytes;

namespace {

std::string EncodeString(const std::string &bytes, int lineLength)
{
    TMemoryStream source;
    FillStream(source, bytes);
    return EncodeBase64(source, lineLength);
}

std::string EncodeStream(const std::string &bytes, int lineLength)
{
    TMemoryStream source, dest;
    FillStream(source, bytes);
    EncodeBase64(source, dest, lineLength);
    EXPECT_EQ(dest.Position(), dest.Size()) << "the destination ends at its NUL byte";
    return StreamBytes(dest);
}

std::string DecodeStream(const std::string &text)
{
    TMemoryStream source, dest;
    FillStream(source, text);
    DecodeBase64(source, dest);
    EXPECT_EQ(dest.Position(), dest.Size());
    return StreamBytes(dest);
}

TEST(Base64Test, GroupsArePaddedAndEveryLineEndsWithCrLf)
{
    struct Case {
        std::string bytes, text;
    };
    const Case cases[] = {
        {"", ""},
        {"M", "TQ==\r\n"},
        {"Ma", "TWE=\r\n"},
        {"Man", "TWFu\r\n"},
        {std::string("\xFF\xFE\x00", 3), "//4A\r\n"},
        {"foobar", "Zm9vYmFy\r\n"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(EncodeString(c.bytes, 80), c.text) << c.bytes;
        EXPECT_EQ(EncodeStream(c.bytes, 80), c.text + '\0') << c.bytes;
    }
}

// Sixty bytes make 20 groups of 4 characters and fill a line of 80 exactly; the 61st byte opens a
// second line, eA==.
TEST(Base64Test, LinesHoldWholeGroups)
{
    std::string line80;
    for (int i = 0; i < 20; ++i)
        line80 += "eHh4";
    line80 += "\r\n";
    EXPECT_EQ(EncodeString(std::string(60, 'x'), 80), line80);
    EXPECT_EQ(EncodeString(std::string(61, 'x'), 80), line80 + "eA==\r\n");
    // a line of 78 characters takes 19 groups
    EXPECT_EQ(EncodeString(std::string(60, 'x'), 78).find("\r\n"), 76u);

    // lines of 1 to 7 characters hold one group; 0 and less are taken as one group too
    for (int lineLength : {-5, 0, 1, 3, 4, 7}) {
        EXPECT_EQ(EncodeString("abcdef", lineLength), "YWJj\r\nZGVm\r\n") << lineLength;
        // The text has 12 characters; the length 13 takes in the literal's own terminator as the
        // expected NUL.
        EXPECT_EQ(EncodeStream("abcdef", lineLength), std::string("YWJj\r\nZGVm\r\n", 13)) << lineLength;
    }
    EXPECT_EQ(EncodeString("abcdef", 8), "YWJjZGVm\r\n");
}

TEST(Base64Test, EncodersStartAtTheSourcePosition)
{
    TMemoryStream source, dest;
    FillStream(source, "xxxMan");
    source.SetPosition(3);
    EncodeBase64(source, dest, 80);
    EXPECT_EQ(StreamBytes(dest), std::string("TWFu\r\n", 7));

    source.SetPosition(3);
    EXPECT_EQ(EncodeBase64(source, 80), "TWFu\r\n");
}

// Encoding nothing still writes the NUL, and the 100 old bytes and the position 50 leave no trace:
// the result is one byte.
TEST(Base64Test, StreamEncoderOverwritesFromTheStart)
{
    TMemoryStream source, dest;
    FillStream(dest, std::string(100, 'z'));
    dest.SetPosition(50);
    FillStream(source, "");
    EncodeBase64(source, dest, 80);
    EXPECT_EQ(StreamBytes(dest), std::string(1, '\0'));
}

TEST(Base64Test, DecodingSkipsEverythingOutsideTheAlphabet)
{
    struct Case {
        std::string text, bytes;
    };
    // In TWFuT the lone last T carries only 6 bits, less than a byte, so it adds nothing. The last
    // text is split into two literals because an F right after \xFF would be read as another hex
    // digit.
    const Case cases[] = {
        {"TWFu", "Man"},
        {"T\r\nW F\tu", "Man"},
        {"TWE=", "Ma"},
        {"TQ==", "M"},
        // the stream encoder's output, line breaks and NUL included
        {std::string("TWFu\r\nTQ==\r\n\0", 13), "ManM"},
        // a last group without padding is decoded as far as it goes
        {"TWFuTWE", "ManMa"},
        {"TWFuT", "Man"},
        {"", ""},
        {"====\r\n", ""},
        {std::string("\x80TW\xFF" "Fu!", 7), "Man"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DecodeStream(c.text), c.bytes) << testsupport::ToHex(c.text);
        TQXFile file;
        DecodeBase64(c.text, file);
        EXPECT_EQ(StreamBytes(file.GetFile()), c.bytes) << testsupport::ToHex(c.text);
    }
}

TEST(Base64Test, DecodingReplacesTheDestination)
{
    TMemoryStream source, dest;
    FillStream(dest, std::string(50, 'z'));
    FillStream(source, "TWFu");
    source.SetPosition(2);  // the whole source counts
    DecodeBase64(source, dest);
    EXPECT_EQ(StreamBytes(dest), "Man");
    EXPECT_EQ(dest.Position(), 3);
}

TEST(Base64Test, DecodesAFileStream)
{
    testsupport::TempDir tmp;
    {
        // The inner scope closes the written file before it is opened for reading.
        TFileStream out(tmp / "b64.txt", fmCreate);
        out.WriteBuffer("Zm9v\r\nYmFy\r\n", 12);
    }
    TFileStream in(tmp / "b64.txt", fmOpenRead);
    TMemoryStream dest;
    DecodeBase64(in, dest);
    EXPECT_EQ(StreamBytes(dest), "foobar");
}

TEST(Base64Test, EmbeddedFileKeepsItsNameAndRoundTrips)
{
    TQXFile file;
    file.ChangeName("foto.jpg");
    DecodeBase64(std::string("TWFu"), file);
    EXPECT_EQ(file.GetName(), "foto.jpg");
    // The TQXFile encoder does not start at the position: from 2 it would give only bg==, the
    // letter n.
    file.GetFile().SetPosition(2);
    EXPECT_EQ(EncodeBase64(file, 80), "TWFu\r\n");

    DecodeBase64(std::string(), file);
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_EQ(file.GetFile().Position(), 0);
    EXPECT_EQ(file.GetName(), "foto.jpg");
}

TEST(Base64Test, EveryLengthAndLineLengthRoundTrips)
{
    std::string bytes;
    for (int n = 0; n < 200; ++n) {
        for (int lineLength : {1, 4, 5, 76, 80}) {
            const std::string text = EncodeStream(bytes, lineLength);
            ASSERT_EQ(DecodeStream(text), bytes) << n << " bytes, lines of " << lineLength;
            TQXFile file;
            DecodeBase64(EncodeString(bytes, lineLength), file);
            ASSERT_EQ(StreamBytes(file.GetFile()), bytes) << n << " bytes, lines of " << lineLength;
        }
        // Grown at the end of each pass, so pass n tests exactly n bytes, from 0 to 199.
        bytes += static_cast<char>(n * 37 + 11);
    }
}

TEST(Base64Test, LargeContentsCrossTheInternalBuffers)
{
    std::string bytes(300001, '\0');
    // The i / 7 term keeps the pattern from repeating every 256 bytes, so a lost or shifted block
    // shows.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 131 + i / 7);
    const std::string text = EncodeStream(bytes, 80);
    // 300001 bytes make 100001 groups, 400004 characters: 5000 full lines of 82 bytes with their
    // CrLf, then 4 characters with CrLf and the NUL, 410007 in all.
    EXPECT_EQ(text.size(), 400004 / 80 * 82 + 6 + 1);
    EXPECT_EQ(DecodeStream(text), bytes);
}

}  // namespace
