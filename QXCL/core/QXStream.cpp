// Typed stream primitives.
#include "QXStream.h"

#include "QXException.h"
#include "QXExpression.h"
#include "QXFile.h"
#include "QXLog.h"
#include "QXRichTextStore.h"
#include "QXString.h"
#include "StreamTexts.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

// The inline Write and Read copy the memory of a number directly, so 258 must lie in memory as 02
// 01 00 00 to match the files.
static_assert(std::endian::native == std::endian::little,
              "the stored formats are little-endian and written from memory as they are");

namespace {

const char *BadLength()
{
    return "Špatná délka načítaných dat"_cz;
}

}  // namespace

void Write(TStream &stream, const TQXString &value) { value.Write(stream); }
void Read(TStream &stream, TQXString &value) { value.Read(stream); }
void ReadOld(TStream &stream, TQXString &value) { value.ReadOld(stream); }
void Write(TStream &stream, const TQXFile &value) { value.Write(stream); }
void Read(TStream &stream, TQXFile &value) { value.Read(stream); }
void Write(TStream &stream, const TQXExpression &value) { value.Write(stream); }
void Read(TStream &stream, TQXExpression &value) { value.Read(stream); }

void Write(TStream &stream, const TQXRichTextStore *value)
{
    // A null store writes the same four zero bytes as an empty one, so a reader cannot tell them
    // apart.
    if (value)
        value->SaveToStream(stream);
    else
        Write(stream, uint32_t(0));
}

void Read(TStream &stream, TQXRichTextStore *value)
{
    if (value)
        value->LoadFromStream(stream);
    else
        SkipRichText(stream);
}

void WriteBuffer(TStream &stream, const void *data, uint32_t count)
{
    stream.WriteBuffer(data, count);
}

void Write(TStream &stream, const void *data, uint32_t count)
{
    Write(stream, count);
    stream.WriteBuffer(data, count);
}

void Write(TStream &stream, const char *text, uint32_t count)
{
    if (!text) {
        Write(stream, uint32_t(0));
        return;
    }
    if (count == 0xFFFFFFFF)
        count = static_cast<uint32_t>(std::strlen(text));
    // The cast picks the overload for raw bytes; without it this call would choose the char
    // overload again and recurse without end.
    Write(stream, static_cast<const void *>(text), count);
}

void WriteShort(TStream &stream, const char *text, uint8_t count)
{
    if (!text) {
        Write(stream, uint8_t(0));
        return;
    }
    // The limit is applied before narrowing to a byte: a text of 300 characters is stored as its
    // first 255, where a plain cast would give 44.
    if (count == 255)
        count = static_cast<uint8_t>(std::min<std::size_t>(std::strlen(text), 255));
    Write(stream, count);
    stream.WriteBuffer(text, count);
}

void ReadBuffer(TStream &stream, void *buffer, uint32_t count)
{
    if (buffer) {
        stream.ReadBuffer(buffer, count);
        return;
    }
    // Skipping reads no bytes that could reveal a short stream, so the count is tested before the
    // position moves.
    if (count > stream.Remaining())
        throw EReadError(StreamEndsEarlyText());
    stream.Seek(count, TSeekOrigin::soCurrent);
}

void Read(TStream &stream, char *buffer, uint32_t capacity)
{
    uint32_t n = 0;
    Read(stream, n);
    // Widened to 64 bits so that a stored count of 0xFFFFFFFF does not wrap to 0 and pass the
    // test.
    if (uint64_t(n) + 1 > capacity)
        throw EQXException(BadLength());
    stream.ReadBuffer(buffer, n);
    buffer[n] = 0;
}

void Read(TStream &stream, char *&text)
{
    uint32_t n = 0;
    Read(stream, n);
    if (n == 0) {
        text = nullptr;
        return;
    }
    CheckRemaining(stream, n, 1, "text"_cz);
    // The unique_ptr frees the buffer if the read throws; text is assigned only once the bytes and
    // the NUL are in place.
    std::unique_ptr<char[]> buf(new char[uint64_t(n) + 1]);
    stream.ReadBuffer(buf.get(), n);
    buf[n] = 0;
    text = buf.release();
}

void ReadShort(TStream &stream, char *buffer, uint8_t capacity)
{
    try {
        uint8_t n = 0;
        Read(stream, n);
        // Equality is refused too, to leave room for the NUL: capacity 10 accepts at most 9 bytes.
        if (n >= capacity)
            throw EQXException(BadLength());
        stream.ReadBuffer(buffer, n);
        buffer[n] = 0;
    } catch (...) {
        // With capacity 0 the buffer has no byte to hold even the empty text.
        if (capacity > 0)
            buffer[0] = 0;
        throw;
    }
}

void ReadAtom(TStream &stream, char *&text, uint16_t &number)
{
    uint8_t size = 0;
    Read(stream, size);
    if (size == 0) {
        Read(stream, number);
        return;
    }
    // The size byte is the capacity of a nested short text with its own count: 04 03 'a' 'b' 'c'
    // gives "abc" in a 4-byte buffer. If the inner count does not fit, text and number keep their
    // former values.
    std::unique_ptr<char[]> buf(new char[size]);
    ReadShort(stream, buf.get(), size);
    text = buf.release();
    number = 0xFFFF;
}

void CheckRemaining(TStream &stream, uint64_t count, uint64_t unitSize, const char *what)
{
    // Records check every name and text this way: most lie inside the window.
    if (unitSize == 0 || count <= uint64_t(stream.WindowRemaining()) / unitSize)
        return;
    const int64_t remaining = stream.Remaining();
    // Division instead of multiplication: a hostile count must not overflow the test.
    if (unitSize != 0 && count > uint64_t(remaining) / unitSize) {
        // The user sees the plain reason; where it failed is for the log.
        TQXString detail(BadLength());
        // Passing the current length as the position keeps the plain reason and appends the
        // details to it.
        detail.PrintF(detail.Length(), " (%s: %llu, pozice %lld, zbývá %lld B)"_cz, what,
                      static_cast<unsigned long long>(count),
                      static_cast<long long>(stream.Position()), static_cast<long long>(remaining));
        QXLog(detail);
        throw EQXException(TQXString(BadLength()));
    }
}
