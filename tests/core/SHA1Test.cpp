/*
 * Checks the CSHA1 class against published digests, in its report formats, with input cut into
 * pieces, after a reset and from files. Digest hashes a whole message in one call and serves as
 * the reference for the piecewise and file tests. The order of calls is Update or HashFile, then
 * Final, then a report or GetHash; Reset makes a finished object ready for a new message.
 */
#include "SHA1.h"

#include "QXString.h"
#include "TestSupport.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string Report(CSHA1 &sha, uint8_t type)
{
    // ReportHash appends to the text already in the buffer, so the buffer must start as an empty
    // string. The longest report, the decimal one, needs at most 20 x 3 digits, 19 blanks and the
    // terminator.
    char buf[256] = {};
    sha.ReportHash(buf, type);
    return buf;
}

std::string Digest(const std::string &message, uint8_t type = CSHA1::REPORT_HEX)
{
    CSHA1 sha;
    sha.Update(reinterpret_cast<const uint8_t *>(message.data()), static_cast<uint32_t>(message.size()));
    sha.Final();
    return Report(sha, type);
}

struct Vector {
    std::string message;
    const char *hex;
};

// The sample messages of FIPS 180-1 and the digest of no bytes.
const Vector kFips[] = {
    {"abc", "A9993E36 4706816A BA3E2571 7850C26C 9CD0D89D"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983E44 1C3BD26E BAAE4AA1 F95129E5 E54670F1"},
    {std::string(1000000, 'a'), "34AA973C D4C4DAA4 F61EEB2B DBAD2731 6534016F"},
    {"", "DA39A3EE 5E6B4B0D 3255BFEF 95601890 AFD80709"},
};

TEST(CSHA1Test, FipsMessagesGiveTheirDigestsInHexForms)
{
    for (const auto &v : kFips) {
        std::string shortForm = v.hex;
        // The short form is the same 40 digits without the four blanks between the groups of
        // eight.
        shortForm.erase(std::remove(shortForm.begin(), shortForm.end(), ' '), shortForm.end());
        EXPECT_EQ(Digest(v.message, CSHA1::REPORT_HEX), v.hex) << v.message.substr(0, 10);
        EXPECT_EQ(Digest(v.message, CSHA1::REPORT_HEX_SHORT), shortForm) << v.message.substr(0, 10);
    }
}

TEST(CSHA1Test, DecimalReportAndRawDigest)
{
    EXPECT_EQ(Digest("abc", CSHA1::REPORT_DIGIT),
              "169 153 62 54 71 6 129 106 186 62 37 113 120 80 194 108 156 208 216 157");
    CSHA1 sha;
    sha.Update(reinterpret_cast<const uint8_t *>("abc"), 3);
    sha.Final();
    uint8_t hash[20];
    sha.GetHash(hash);
    EXPECT_EQ(testsupport::ToHex(hash, 3), "A9 99 3E");
    EXPECT_EQ(hash[19], 0x9D);
}

TEST(CSHA1Test, ReportAppendsAndUnknownTypeOverwrites)
{
    CSHA1 sha;
    sha.Final();
    // The buffer starts with text, which a known report type keeps and an unknown one replaces.
    char buf[256] = "SHA1: ";
    sha.ReportHash(buf, CSHA1::REPORT_HEX_SHORT);
    EXPECT_STREQ(buf, "SHA1: DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    sha.ReportHash(buf, 3);
    EXPECT_STREQ(buf, "Error: Unknown report type!");
    // A null buffer must be tolerated; the check is that the call returns.
    sha.ReportHash(nullptr, CSHA1::REPORT_HEX);
}

TEST(CSHA1Test, PiecesOfAnySizeGiveTheSameDigest)
{
    std::string message;
    for (int i = 0; i < 1000; ++i)
        message += static_cast<char>(i * 7 + i / 13);
    const std::string whole = Digest(message);
    // SHA-1 works on 64-byte blocks and pads with one byte and an 8-byte length. A tail of 55
    // bytes just fits (55 + 1 + 8 = 64), one of 56 needs another block, and 63, 64 and 65 surround
    // the block size itself.
    for (uint32_t piece : {1u, 3u, 55u, 56u, 63u, 64u, 65u, 127u, 500u}) {
        CSHA1 sha;
        for (uint32_t at = 0; at < message.size(); at += piece) {
            // The last piece is cut to what is left: pieces of 127 end with one of 111 bytes.
            const uint32_t n = std::min<uint32_t>(piece, static_cast<uint32_t>(message.size()) - at);
            sha.Update(reinterpret_cast<const uint8_t *>(message.data()) + at, n);
        }
        sha.Final();
        EXPECT_EQ(Report(sha, CSHA1::REPORT_HEX), whole) << "pieces of " << piece;
    }
}

TEST(CSHA1Test, ResetStartsOverAfterFinal)
{
    CSHA1 sha;
    sha.Update(reinterpret_cast<const uint8_t *>("xyz"), 3);
    sha.Final();
    sha.Reset();
    sha.Update(reinterpret_cast<const uint8_t *>("abc"), 3);
    sha.Final();
    EXPECT_EQ(Report(sha, CSHA1::REPORT_HEX), kFips[0].hex);
}

TEST(CSHA1Test, HashFileFeedsWholeFile)
{
    testsupport::TempDir tmp;
    struct Case {
        std::string name;
        std::string content;
    };
    const Case cases[] = {
        {"empty.bin", ""},
        {"block.bin", std::string(8000, 'q')},
        {"more.bin", std::string(8000 * 3 + 17, 'r')},
        {"Příliš.txt", "abc"},
    };
    for (const auto &c : cases) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before HashFile opens it.
        std::ofstream(tmp / c.name, std::ios::binary) << c.content;
        CSHA1 sha;
        sha.Reset();
        ASSERT_TRUE(sha.HashFile(Utf8ToQX(tmp / c.name).ToCharPtr())) << c.name;
        sha.Final();
        EXPECT_EQ(Report(sha, CSHA1::REPORT_HEX), Digest(c.content)) << c.name;
    }

    CSHA1 sha;
    EXPECT_FALSE(sha.HashFile(nullptr));
    EXPECT_FALSE(sha.HashFile(Utf8ToQX(tmp / "missing").ToCharPtr()));
}

}  // namespace
