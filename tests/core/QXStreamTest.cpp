/*
 * Pins down the bytes that the stream functions write, what they accept when reading, and which
 * error a damaged or cut-off input raises. The first tests work on a TMemoryStream: they write and
 * compare the bytes as hex, or fill the stream from hex and read values back, the position moving
 * on from call to call. Later tests go to real files in a temporary folder, with a simulated
 * system that makes writes fail or counts reads. The buffered reader and the memory stream are
 * taken through the same steps as a reference stream and compared with it after each step.
 */
#include "QXStream.h"

#include "BufferedStream.h"

#include "FaultySystem.h"
#include "QXException.h"
#include "QXFiles.h"
#include "QXLog.h"
#include "QXRichTextStore.h"
#include "QXString.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;
using testsupport::FillStream;
using testsupport::HexBytes;
using testsupport::StreamBytes;
using testsupport::ToHex;

namespace {

// The message expected for a stored length that does not fit. Its characters must outlive this
// call, because only a pointer is returned.
const char *BadLength()
{
    return "Špatná délka načítaných dat"_cz;
}

// Runs write on a new empty stream and returns what it left there as hex, so a case sees its own
// bytes and nothing else.
std::string Written(const std::function<void(TStream &)> &write)
{
    TMemoryStream s;
    write(s);
    return ToHex(StreamBytes(s));
}

// hex is compared as plain text, so it has to match the form ToHex gives: upper-case pairs with
// one space between them.
struct LayoutCase {
    const char *what;
    std::function<void(TStream &)> write;
    const char *hex;
};

TEST(QXStreamTest, FixedWidthValuesAreLittleEndianWithoutPadding)
{
    // The casts choose the overload and with it the width. In the last case uint8_t(1) is followed
    // directly by uint32_t(2), giving 01 and then 02 00 00 00 with no gap for alignment. The
    // smallest int32_t is spelled -2147483647 - 1 because 2147483648 by itself does not fit an
    // int.
    const LayoutCase cases[] = {
        {"bool", [](TStream &s) { Write(s, true); }, "01"},
        {"char", [](TStream &s) { Write(s, 'a'); }, "61"},
        {"int8", [](TStream &s) { Write(s, int8_t(-1)); }, "FF"},
        {"uint8", [](TStream &s) { Write(s, uint8_t(0x80)); }, "80"},
        {"int16", [](TStream &s) { Write(s, int16_t(-2)); }, "FE FF"},
        {"uint16", [](TStream &s) { Write(s, uint16_t(0x1234)); }, "34 12"},
        {"int32", [](TStream &s) { Write(s, int32_t(-2147483647 - 1)); }, "00 00 00 80"},
        {"uint32", [](TStream &s) { Write(s, uint32_t(0x01020304)); }, "04 03 02 01"},
        {"int64", [](TStream &s) { Write(s, int64_t(-2)); }, "FE FF FF FF FF FF FF FF"},
        {"uint64", [](TStream &s) { Write(s, uint64_t(0x0102030405060708)); }, "08 07 06 05 04 03 02 01"},
        {"double", [](TStream &s) { Write(s, 1.5); }, "00 00 00 00 00 00 F8 3F"},
        {"two values", [](TStream &s) { Write(s, uint8_t(1)); Write(s, uint32_t(2)); }, "01 02 00 00 00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Written(c.write), c.hex) << c.what;
}

// Writes a value and reads it back as the same type. Nothing may remain afterwards, which shows
// that Read takes exactly as many bytes as Write put down.
template <typename T>
T RoundTrip(T value)
{
    TMemoryStream s;
    Write(s, value);
    // Writing left the position behind the value, so it has to go back before the read.
    s.SetPosition(0);
    T back{};
    Read(s, back);
    EXPECT_EQ(s.Remaining(), 0);
    return back;
}

TEST(QXStreamTest, FixedWidthValuesReadBack)
{
    EXPECT_EQ(RoundTrip(false), false);
    EXPECT_EQ(RoundTrip('z'), 'z');
    EXPECT_EQ(RoundTrip(int8_t(-128)), -128);
    EXPECT_EQ(RoundTrip(uint8_t(255)), 255);
    EXPECT_EQ(RoundTrip(int16_t(-32768)), -32768);
    EXPECT_EQ(RoundTrip(uint16_t(0xFFFF)), 0xFFFF);
    EXPECT_EQ(RoundTrip(int32_t(-123456789)), -123456789);
    EXPECT_EQ(RoundTrip(uint32_t(0xFFFFFFFF)), 0xFFFFFFFFu);
    EXPECT_EQ(RoundTrip(int64_t(-1234567890123456789)), -1234567890123456789);
    EXPECT_EQ(RoundTrip(uint64_t(0xFFFFFFFFFFFFFFFF)), 0xFFFFFFFFFFFFFFFFu);
    // 0.1 has no exact binary form, but its stored bits come back unchanged, so the comparison may
    // be exact.
    EXPECT_EQ(RoundTrip(-0.1), -0.1);
}

TEST(QXStreamTest, StoredBoolByteOtherThanZeroIsTrue)
{
    TMemoryStream s;
    FillStream(s, HexBytes("02 00"));
    // b starts as the opposite of the first expected value, and the second read has to turn it
    // back from true, so neither check can pass on a leftover value.
    bool b = false;
    Read(s, b);
    EXPECT_TRUE(b);
    Read(s, b);
    EXPECT_FALSE(b);
}

TEST(QXStreamTest, ShortStreamRaisesReadError)
{
    TMemoryStream s;
    FillStream(s, HexBytes("01 02"));
    uint32_t v = 0;
    // Two bytes cannot fill a four-byte value. The error is the stream's own EReadError, not the
    // EQXException used for bad lengths.
    EXPECT_THAT([&] { Read(s, v); }, ThrowsMessage<EReadError>(StrEq("data končí dříve, než měla"_cz)));
}

TEST(QXStreamTest, CountedBytesAndTexts)
{
    // Write puts a 32-bit length in front, WriteShort a single byte, WriteBuffer nothing. A count
    // of 0xFFFFFFFF, or 255 for WriteShort, means the text up to its NUL, which is not stored:
    // "abc" gives length 3. A smaller count is taken as it is, and a null text is stored as length
    // zero.
    const LayoutCase cases[] = {
        {"text up to its NUL", [](TStream &s) { Write(s, "abc", 0xFFFFFFFF); }, "03 00 00 00 61 62 63"},
        {"null text", [](TStream &s) { Write(s, static_cast<const char *>(nullptr), 0xFFFFFFFF); },
         "00 00 00 00"},
        {"exact count", [](TStream &s) { Write(s, "abc", 2); }, "02 00 00 00 61 62"},
        {"bytes", [](TStream &s) { Write(s, static_cast<const void *>("\x01\x00\x02"), 3); },
         "03 00 00 00 01 00 02"},
        {"bare bytes", [](TStream &s) { WriteBuffer(s, "ab", 2); }, "61 62"},
        {"short text", [](TStream &s) { WriteShort(s, "abc", 255); }, "03 61 62 63"},
        {"short null text", [](TStream &s) { WriteShort(s, nullptr, 255); }, "00"},
        {"short exact count", [](TStream &s) { WriteShort(s, "abc", 1); }, "01 61"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Written(c.write), c.hex) << c.what;
}

TEST(QXStreamTest, WriteShortCutsLongTextTo255)
{
    const std::string text(300, 'q');
    TMemoryStream s;
    WriteShort(s, text.c_str(), 255);
    const std::string bytes = StreamBytes(s);
    // One length byte and 255 characters; the other 45 of the 300 are dropped.
    ASSERT_EQ(bytes.size(), 256u);
    // char may be signed, in which case the byte FF would compare as -1 without the cast.
    EXPECT_EQ(uint8_t(bytes[0]), 255);
    EXPECT_EQ(bytes.substr(1), std::string(255, 'q'));
}

TEST(QXStreamTest, BoundedReadRefusesLengthThatDoesNotFit)
{
    TMemoryStream s;
    // The size passed to Read includes the NUL, so a buffer of 4 takes a text of 3 at most, and a
    // stored length of 4 is already refused.
    char buf[4] = {'x', 'x', 'x', 'x'};
    FillStream(s, HexBytes("03 00 00 00 61 62 63"));
    Read(s, buf, 4);
    EXPECT_STREQ(buf, "abc");

    FillStream(s, HexBytes("04 00 00 00 61 62 63 64"));
    EXPECT_THAT([&] { Read(s, buf, 4); }, ThrowsMessage<EQXException>(StrEq(BadLength())));
    // Only the length was read.
    EXPECT_EQ(s.Position(), 4);

    // Adding one for the NUL would wrap this length to 0 in 32 bits, and that must not pass for a
    // fit.
    FillStream(s, HexBytes("FF FF FF FF"));
    EXPECT_THAT([&] { Read(s, buf, 4); }, ThrowsMessage<EQXException>(StrEq(BadLength())));
}

TEST(QXStreamTest, ShortReadLeavesEmptyTextOnFailure)
{
    TMemoryStream s;
    char buf[10];
    FillStream(s, HexBytes("03 61 62 63"));
    ReadShort(s, buf, 10);
    EXPECT_STREQ(buf, "abc");

    // The old text tells an emptied buffer from an untouched one. The length 0A is 10, which
    // leaves no room for the NUL in a buffer of 10.
    std::strcpy(buf, "old");
    FillStream(s, HexBytes("0A") + std::string(10, 'z'));
    EXPECT_THAT([&] { ReadShort(s, buf, 10); }, ThrowsMessage<EQXException>(StrEq(BadLength())));
    EXPECT_STREQ(buf, "");

    // Cut short: the stream's error, the buffer emptied as well.
    std::strcpy(buf, "old");
    FillStream(s, HexBytes("05 61 62"));
    EXPECT_THROW(ReadShort(s, buf, 10), EReadError);
    EXPECT_STREQ(buf, "");
}

TEST(QXStreamTest, AllocatingReadGivesNullForEmptyText)
{
    TMemoryStream s;
    char *text = reinterpret_cast<char *>(&s);  // must be overwritten
    FillStream(s, HexBytes("00 00 00 00"));
    Read(s, text);
    EXPECT_EQ(text, nullptr);

    FillStream(s, HexBytes("03 00 00 00 61 62 63"));
    // Read does not free what the pointer held before; at the first call that was the address of a
    // local object. The caller owns the new array and must release it with delete[], as the
    // unique_ptr<char[]> below does.
    Read(s, text);
    std::unique_ptr<char[]> owned(text);
    EXPECT_STREQ(owned.get(), "abc");
}

TEST(QXStreamTest, AllocatingReadRefusesLengthBeyondStream)
{
    TMemoryStream s;
    char *text = nullptr;
    // A damaged length of 4 GiB with three bytes behind it: refused before any allocation.
    FillStream(s, HexBytes("FF FF FF FF 61 62 63"));
    EXPECT_THAT([&] { Read(s, text); },
                ThrowsMessage<EQXException>(testing::StartsWith(BadLength())));
    EXPECT_EQ(text, nullptr);
}

TEST(QXStreamTest, AtomFormHoldsNumberOrText)
{
    TMemoryStream s;
    char *text = nullptr;
    uint16_t number = 0;
    // A first byte of 0 announces a 16-bit number, here 2A 00, which is 42. The text pointer is
    // then null.
    FillStream(s, HexBytes("00 2A 00"));
    ReadAtom(s, text, number);
    EXPECT_EQ(number, 42);
    EXPECT_EQ(text, nullptr);

    // A first byte other than 0 is the atom's size, followed by a short text with its own count:
    // size 5, count 3, "abc". The number becomes 0xFFFF, which marks the atom as text.
    FillStream(s, HexBytes("05 03 61 62 63"));
    ReadAtom(s, text, number);
    std::unique_ptr<char[]> owned(text);
    EXPECT_STREQ(owned.get(), "abc");
    EXPECT_EQ(number, 0xFFFF);

    // The short text's own count must be below the atom size.
    char *other = nullptr;
    // Here both the size and the count are 3, so the count is not below the size. The pointer has
    // to stay null, as nobody would free an array handed out together with an exception.
    FillStream(s, HexBytes("03 03 61 62 63"));
    EXPECT_THAT([&] { ReadAtom(s, other, number); }, ThrowsMessage<EQXException>(StrEq(BadLength())));
    EXPECT_EQ(other, nullptr);
}

TEST(QXStreamTest, ReadBufferWithoutBufferSkips)
{
    TMemoryStream s;
    FillStream(s, HexBytes("01 02 03 04"));
    // With a null buffer the bytes are passed over, but the position moves and the end of the
    // stream still counts: one byte is left after this call, so skipping two more fails.
    ReadBuffer(s, nullptr, 3);
    EXPECT_EQ(s.Position(), 3);
    EXPECT_THROW(ReadBuffer(s, nullptr, 2), EReadError);
    char two[2];
    // Sets a known position, so the next read does not depend on where the failed skip left the
    // stream.
    s.SetPosition(1);
    ReadBuffer(s, two, 2);
    EXPECT_EQ(ToHex(two, 2), "02 03");
}

TEST(QXStreamTest, StringsForwardToTheirOwnForms)
{
    TMemoryStream s;
    // The string is stored with a 32-bit length. ReadOld below expects a 16-bit one, so the same
    // text has two bytes less in front.
    Write(s, TQXString("ab"));
    EXPECT_EQ(ToHex(StreamBytes(s)), "02 00 00 00 61 62");
    s.SetPosition(0);
    TQXString back;
    Read(s, back);
    EXPECT_EQ(back, "ab");

    FillStream(s, HexBytes("02 00 61 62"));
    ReadOld(s, back);
    EXPECT_EQ(back, "ab");
}

TEST(QXStreamTest, RichTextIsLengthAndRtfBytes)
{
    auto store = CreateRichTextStore();
    // The text is 9 bytes long, hence the 09 00 00 00 in front of it below.
    store->SetRtf("{\\rtf1 x}");
    TMemoryStream s;
    Write(s, store.get());
    Write(s, static_cast<const TQXRichTextStore *>(nullptr));
    // A marker behind both values: it reads back correctly only if each Read before it consumed
    // exactly its own bytes, including the null store's bare zero length.
    Write(s, uint8_t(0x7E));
    EXPECT_EQ(ToHex(StreamBytes(s)), "09 00 00 00 7B 5C 72 74 66 31 20 78 7D 00 00 00 00 7E");

    s.SetPosition(0);
    auto back = CreateRichTextStore();
    back->SetRtf("old");
    Read(s, back.get());
    EXPECT_EQ(back->GetRtf(), "{\\rtf1 x}");
    // The zero length written for the null store empties a store that still holds the first text.
    Read(s, back.get());
    EXPECT_TRUE(back->IsEmpty());
    uint8_t marker = 0;
    Read(s, marker);
    EXPECT_EQ(marker, 0x7E);

    // Into no store: the value is consumed all the same.
    s.SetPosition(0);
    Read(s, static_cast<TQXRichTextStore *>(nullptr));
    // Four bytes of length and nine of text.
    EXPECT_EQ(s.Position(), 13);
}

TEST(QXStreamTest, RichTextLengthBeyondStreamIsRefused)
{
    TMemoryStream s;
    // Claims 16 bytes, holds 2.
    FillStream(s, HexBytes("10 00 00 00 7B 7D"));
    auto store = CreateRichTextStore();
    // The length has to be checked before the store is touched, so this content must survive the
    // failed read.
    store->SetRtf("kept");
    EXPECT_THAT([&] { Read(s, store.get()); },
                ThrowsMessage<EQXException>(testing::StartsWith(BadLength())));
    EXPECT_EQ(store->GetRtf(), "kept");
}

// Adds nothing to its base; it exists so that dynamic_cast can tell which factory made a store.
class TMarkedStore : public TQXRichTextStore {};

TEST(QXStreamTest, InstalledFactoryMakesTheStores)
{
    SetRichTextFactory([]() -> std::unique_ptr<TQXRichTextStore> { return std::make_unique<TMarkedStore>(); });
    auto marked = CreateRichTextStore();
    // The factory is shared by the whole process. Passing null brings the default back, and it
    // happens before the first check so that no later test gets marked stores.
    SetRichTextFactory(nullptr);
    auto plain = CreateRichTextStore();
    EXPECT_NE(dynamic_cast<TMarkedStore *>(marked.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TMarkedStore *>(plain.get()), nullptr);

    marked->SetRtf("{\\rtf1 a}");
    // Assign works between stores of different classes, as the content passes from the marked one
    // to the plain one.
    plain->Assign(*marked);
    EXPECT_EQ(plain->GetRtf(), "{\\rtf1 a}");
    plain->Clear();
    EXPECT_TRUE(plain->IsEmpty());
}

TEST(QXStreamTest, CheckRemainingNamesReasonAndPosition)
{
    TMemoryStream s;
    FillStream(s, HexBytes("00 00 00 00 00 00"));
    // Position 2 of 6 leaves 4 bytes. Two items of 2 bytes just fit; three would need 6 and are
    // refused.
    s.SetPosition(2);
    CheckRemaining(s, 2, 2, "x");
    // The user sees the plain reason; what, where and how much goes to the log.
    std::vector<std::string> log;
    const TQXLogSink before = SetQXLogSink([&](const TQXString &line) { log.push_back(line.ToCharPtr()); });
    EXPECT_THAT([&] { CheckRemaining(s, 3, 2, "počet"_cz); }, ThrowsMessage<EQXException>(StrEq(BadLength())));
    // The sink refers to the local log, so the previous sink must be back before the vector goes
    // out of scope. It also keeps the refusal further down out of log.
    SetQXLogSink(before);
    EXPECT_THAT(log, ElementsAre(std::string(BadLength()) + " (počet: 3, pozice 2, zbývá 4 B)"_cz));
    // A count that would overflow a multiplication is still refused.
    EXPECT_THROW(CheckRemaining(s, UINT64_MAX, 1u << 20, "x"), EQXException);
}

}  // namespace

namespace {

// A file that cannot be opened or created is reported with its name (back in Windows-1250)
// and the system's text for the error.
TEST(TFileStreamTest, OpenFailuresNameTheFileAndTheSystemsReason)
{
    testsupport::TempDir dir;
    // The name is given in UTF-8 while the message is in the strings' code page, which is why the
    // expected text converts it with Utf8ToQX.
    const std::string missing = dir / "chybí.pos";
    EXPECT_THAT([&] { TFileStream f(missing, fmOpenRead); },
                ThrowsMessage<EFOpenError>(StrEq(TQXString("Soubor \"") + Utf8ToQX(missing) +
                                                 "\" nelze otevřít: No such file or directory"_cz)));
    // fmCreate makes the file but not its folder, so the reason is the same missing path as above.
    const std::string inMissingFolder = (dir.Path() / "složka" / "nový.pos").string();
    EXPECT_THAT([&] { TFileStream f(inMissingFolder, fmCreate); },
                ThrowsMessage<EFCreateError>(StrEq(TQXString("Soubor \"") + Utf8ToQX(inMissingFolder) +
                                                   "\" nelze vytvořit: No such file or directory"_cz)));
}

// A full disk says so: the system's reason follows the stream's message. Interrupted writes
// are repeated, not reported.
TEST(TFileStreamTest, WriteFailureGivesTheSystemsReason)
{
    testsupport::TempDir dir;
    TFileStream file(dir / "plný.bin", fmCreate);
    testsupport::FaultySystem faults;
    // Two attempts are interrupted before the bytes are taken, yet this single WriteBuffer call
    // succeeds; the counter proves that the interruptions really took place.
    faults.InterruptWrites = 2;
    file.WriteBuffer("ab", 2);
    EXPECT_EQ(faults.InterruptedWrites(), 2);
    // The first write from now on fails, and so do those after it until Heal: SaveToFile below
    // runs into the same full disk without the fault being set again.
    faults.FailNthWrite(1);
    EXPECT_THAT([&] { file.WriteBuffer("cd", 2); },
                ThrowsMessage<EWriteError>(StrEq(TQXString("chyba při zápisu dat: "_cz) + SystemErrorText(ENOSPC))));

    TMemoryStream image;
    // Writing to a memory stream does not touch the disk, so this succeeds even while the fault is
    // active.
    image.WriteBuffer("xyz", 3);
    EXPECT_THAT([&] { image.SaveToFile(dir / "obraz.bin"); },
                ThrowsMessage<EWriteError>(StrEq(TQXString("chyba při zápisu dat: "_cz) + SystemErrorText(ENOSPC))));
    faults.Heal();
    // Saving again under the same name after the failure has to leave the complete content.
    image.SaveToFile(dir / "obraz.bin");
    EXPECT_EQ(testsupport::ReadFileBytes(dir / "obraz.bin"), "xyz");
}

// The buffered reader gives what the file itself gives, whatever the reads and seeks: small
// reads within the buffer and across its borders, a read larger than the buffer, seeks back
// and past the end; and it asks the file for a buffer at a time.
TEST(QXStreamTest, BufferedReaderGivesTheFileBytesInFewReads)
{
    testsupport::TempDir dir;
    std::string bytes;
    // The values repeat only after 256 bytes. Bytes taken from the neighbouring buffer, 64 further
    // on, would differ by 448, or 192 modulo 256, so a mix-up of buffers shows.
    for (int i = 0; i < 1000; ++i)
        bytes += static_cast<char>(i * 7);
    TMemoryStream memory;
    testsupport::FillStream(memory, bytes);
    memory.SaveToFile(dir / "data");

    struct Step {
        int64_t Seek;  // -1: no seek
        int64_t Count;
    };
    // The first reads end at 3, 8 and 68, the third crossing the border at 64. The 200 bytes from
    // 13 exceed the buffer, 998 has only two of the five bytes asked for, and 1200 lies past the
    // end.
    const Step steps[] = {{-1, 3}, {-1, 5}, {-1, 60}, {10, 4}, {-1, 2}, {12, 1}, {-1, 200},
                          {998, 5}, {1200, 4}, {500, 1}, {0, 1000}};
    // No fault is set here; the object serves to count the reads that reach the system.
    testsupport::FaultySystem system;
    TFileStream file(dir / "data", fmOpenRead);
    TBufferedReadStream buffered(file, 64);
    EXPECT_EQ(buffered.Size(), 1000);
    for (const Step &step : steps) {
        if (step.Seek >= 0) {
            memory.SetPosition(step.Seek);
            buffered.SetPosition(step.Seek);
        }
        std::string want(static_cast<size_t>(step.Count), '\0'), got(want);
        // The memory stream holds the same bytes as the file and says how many of them this step
        // can get.
        const int64_t n = memory.Read(want.data(), step.Count);
        // What is there whole is read as a record reader reads it (within the buffer without
        // a call of Read), the rest through Read, which says how much it got.
        if (n == step.Count)
            buffered.ReadBuffer(got.data(), step.Count);
        else
            ASSERT_EQ(buffered.Read(got.data(), step.Count), n) << step.Seek << " " << step.Count;
        // Only the n bytes really read are compared; a read at the end may give fewer than were
        // asked for, or none.
        EXPECT_EQ(got.substr(0, static_cast<size_t>(n)), want.substr(0, static_cast<size_t>(n)));
        EXPECT_EQ(buffered.Position(), memory.Position());
        EXPECT_EQ(buffered.Remaining(), memory.Remaining());
        // length checks trust the window without asking the stream
        EXPECT_LE(buffered.WindowRemaining(), buffered.Remaining());
    }
    // 1000 bytes in buffers of 64, read about twice over; never a call per small read
    EXPECT_LE(system.ReadCount(), 45);
    // The last step read all 1000 bytes from 0, so the position is at the end and not even one
    // byte is left. Writing fails because the stream is for reading only.
    EXPECT_THROW(buffered.ReadBuffer(bytes.data(), 1), EReadError);
    EXPECT_THROW(buffered.WriteBuffer(bytes.data(), 1), EWriteError);
    // a length within the buffered bytes passes; one beyond the end is refused
    for (const int64_t at : {int64_t(0), int64_t(990)}) {
        buffered.SetPosition(at);
        uint8_t first = 0;
        buffered.ReadBuffer(&first, 1);
        // After one byte from 0 there are 999 left but at most 64 buffered, so the check has to
        // look beyond the window. After one byte from 990 there are 9 left: 9 pass and 10 are
        // refused.
        CheckRemaining(buffered, uint64_t(999 - at), 1, "x");
        EXPECT_THROW(CheckRemaining(buffered, uint64_t(1000 - at), 1, "x"), EQXException) << at;
    }
}

}  // namespace

namespace {

// A memory stream without a window: every read and write is a call of Read and Write. The
// reference for the memory stream's behaviour.
class TPlainStream : public TStream {
public:
    int64_t Read(void *buffer, int64_t count) override
    {
        // Past the end the difference is negative and becomes 0: size 10 and position 12 give -2,
        // so nothing is read. The upper bound is raised to 0 as well, because std::clamp needs its
        // bounds in order.
        const int64_t n = std::clamp<int64_t>(Size() - FPosition, 0, std::max<int64_t>(count, 0));
        std::memcpy(buffer, Bytes.data() + FPosition, static_cast<size_t>(n));
        FPosition += n;
        return n;
    }
    int64_t Write(const void *buffer, int64_t count) override
    {
        // An empty write changes nothing, not even the size when the position lies past the end.
        if (count <= 0)
            return 0;
        // resize fills a gap with zeros: with 5 bytes, position 14 and a count of 2 the size
        // becomes 16, and bytes 5 to 13 are zero.
        if (FPosition + count > Size())
            Bytes.resize(static_cast<size_t>(FPosition + count));
        // The replaced and the new part are equally long, so only the resize above changes the
        // size.
        Bytes.replace(static_cast<size_t>(FPosition), static_cast<size_t>(count), static_cast<const char *>(buffer),
                      static_cast<size_t>(count));
        FPosition += count;
        return count;
    }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override
    {
        // A target before the start becomes 0. A target past the end is allowed and does not grow
        // the stream until something is written there.
        const int64_t base = origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? FPosition : Size();
        FPosition = std::max<int64_t>(base + offset, 0);
        return FPosition;
    }
    void SetSize(int64_t size) override
    {
        Bytes.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
        // The position is pulled back to the new end, so a write after shrinking appends instead
        // of leaving a gap.
        FPosition = std::min(FPosition, Size());
    }
    int64_t Size() override { return static_cast<int64_t>(Bytes.size()); }

    std::string Bytes;

private:
    int64_t FPosition = 0;
};

// Small reads and writes are copied within the memory stream's window without a call of Read
// or Write; whatever the writes, seeks, reads and resizes between them, the stream holds what
// a stream taking every call holds: a field patched after the fact, a write past the end (the
// gap zero), bytes just written read back, a write after a read, one after the stream shrank
// or grew, room reserved midway.
TEST(TMemoryStreamTest, CopiesInTheWindowGiveTheBytesOfPlainCalls)
{
    // Letters repeating every 26 bytes make a shifted or doubled copy visible.
    std::string block(1000, '\0');
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>('a' + i % 26);
    struct Step {
        const char *what;
        std::function<void(TStream &)> act;
    };
    // The steps build on each other: each starts with the position and size the one before it
    // left, so changing their order changes what they test. The first writes 13 bytes, the second
    // 600 more.
    const Step steps[] = {
        {"small values", [](TStream &s) { Write(s, uint32_t{7}); Write(s, uint8_t{1}); Write(s, 2.5); }},
        {"past the first room", [&](TStream &s) { for (int i = 0; i < 300; ++i) Write(s, uint16_t(i)); }},
        {"a count patched", [](TStream &s) {
             const int64_t end = s.Position();
             // Patches bytes 4 to 7 and goes back to the old end, so that the 'z' is appended and
             // does not overwrite what follows the patch.
             s.SetPosition(4);
             Write(s, uint32_t{0xAABBCCDD});
             s.SetPosition(end);
             Write(s, 'z');
         }},
        {"a block", [&](TStream &s) { s.WriteBuffer(block.data(), 1000); }},
        {"past the end", [](TStream &s) { s.Seek(9, TSeekOrigin::soEnd); Write(s, uint16_t{0x4142}); }},
        {"after a read", [](TStream &s) {
             char four[4];
             // The write comes right after the read with no seek between them, so it has to start
             // at 14, just behind the four bytes read.
             s.SetPosition(10);
             s.ReadBuffer(four, 4);
             Write(s, int64_t{-1});
         }},
        {"written bytes read back", [](TStream &s) {
             Write(s, uint64_t{0x1122334455667788});
             // Goes back over the eight bytes just written; they must be readable even though no
             // other call came between.
             s.Seek(-8, TSeekOrigin::soCurrent);
             uint64_t v = 0;
             Read(s, v);
             s.Seek(0, TSeekOrigin::soEnd);
             Write(s, v + 1);
         }},
        {"over the end", [](TStream &s) { s.Seek(-3, TSeekOrigin::soEnd); Write(s, uint64_t{0x0102030405060708}); }},
        {"shrunk", [](TStream &s) { s.SetSize(40); Write(s, 'x'); }},
        {"shrunk below the position", [](TStream &s) { s.SetPosition(30); s.SetSize(20); Write(s, 'y'); }},
        {"grown", [](TStream &s) { s.SetSize(3000); s.SetPosition(2990); Write(s, uint64_t{~0ull}); Write(s, 'w'); }},
        {"room reserved", [&](TStream &s) {
             Write(s, 'r');
             // Only TMemoryStream has Reserve. It must not disturb the 'r' just written, the size
             // or the position, since the plain stream skips it and is still compared.
             if (auto *memory = dynamic_cast<TMemoryStream *>(&s))
                 memory->Reserve(100000);
             for (int i = 0; i < 50; ++i)
                 s.WriteBuffer(block.data(), 1000);
         }},
        {"nothing", [](TStream &s) { s.WriteBuffer(nullptr, 0); }},
    };
    TMemoryStream memory;
    TPlainStream plain;
    for (const Step &step : steps) {
        step.act(memory);
        step.act(plain);
        // The checks of position, size and bytes stop the test at the first difference, since it
        // would carry over into the later steps. StreamBytes must leave the position alone,
        // because the next step writes from there.
        ASSERT_EQ(memory.Position(), plain.Position()) << step.what;
        ASSERT_EQ(memory.Size(), plain.Size()) << step.what;
        ASSERT_EQ(StreamBytes(memory), plain.Bytes) << step.what;
        EXPECT_EQ(memory.Remaining(), plain.Remaining()) << step.what;
    }
    // The bytes read back as written, and a write that cannot be taken still fails.
    std::string back(static_cast<size_t>(memory.Size()), '\0');
    memory.SetPosition(0);
    memory.ReadBuffer(back.data(), memory.Size());
    EXPECT_EQ(back, plain.Bytes);
    EXPECT_THROW(memory.WriteBuffer("a", -1), EWriteError);

    // Clear resets the position as well as the size; otherwise the two bytes, 31 and 32 in memory,
    // would land behind a gap.
    memory.Clear();
    Write(memory, uint16_t{0x3231});
    EXPECT_EQ(StreamBytes(memory), "12");
    TMemoryStream loaded;
    // The plain stream stands at its end here, so LoadFromStream has to take the whole content
    // whatever the source's position. The new stream then starts at 0, and the 'e' below replaces
    // its first byte.
    loaded.LoadFromStream(plain);
    EXPECT_EQ(StreamBytes(loaded), plain.Bytes);
    Write(loaded, 'e');
    EXPECT_EQ(StreamBytes(loaded), "e" + plain.Bytes.substr(1));
}

}  // namespace
