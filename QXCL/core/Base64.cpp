#include "Base64.h"

#include "QXFile.h"
#include "Streams.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Six-bit value of each byte, -1 for the bytes the decoder skips.
constexpr std::array<int8_t, 256> MakeDecodeTable()
{
    std::array<int8_t, 256> table{};
    for (auto &v : table)
        v = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr std::array<int8_t, 256> kDecode = MakeDecodeTable();

constexpr int64_t kChunk = 3 * 16384;

// Collects output text or bytes and hands it on in large pieces.
template <typename Sink>
class Buffered {
public:
    explicit Buffered(Sink &sink) : FSink(sink) {}
    ~Buffered() = default;
    void Put(char c)
    {
        if (FUsed == sizeof FBuf)
            Flush();
        FBuf[FUsed++] = c;
    }
    void Flush()
    {
        if (FUsed)
            FSink(FBuf, FUsed);
        FUsed = 0;
    }

private:
    Sink &FSink;
    char FBuf[65536];
    std::size_t FUsed = 0;
};

template <typename Sink>
void Encode(TStream &source, int lineLength, Sink &sink)
{
    const int groupsPerLine = std::max(1, lineLength / 4);
    int groups = 0;
    Buffered<Sink> out(sink);
    auto group = [&](const unsigned char *b, int count) {
        out.Put(kAlphabet[b[0] >> 2]);
        out.Put(kAlphabet[(b[0] & 0x03) << 4 | b[1] >> 4]);
        out.Put(count > 1 ? kAlphabet[(b[1] & 0x0F) << 2 | b[2] >> 6] : '=');
        out.Put(count > 2 ? kAlphabet[b[2] & 0x3F] : '=');
        if (++groups == groupsPerLine) {
            out.Put('\r');
            out.Put('\n');
            groups = 0;
        }
    };

    // A short read may split a group: its first bytes wait at the start of the buffer.
    unsigned char buf[kChunk + 2];
    int64_t carry = 0;
    for (;;) {
        const int64_t n = source.Read(buf + carry, kChunk);
        if (n <= 0)
            break;
        const int64_t have = carry + n;
        int64_t i = 0;
        for (; i + 3 <= have; i += 3)
            group(buf + i, 3);
        carry = have - i;
        std::memmove(buf, buf + i, static_cast<std::size_t>(carry));
    }
    if (carry > 0) {
        std::memset(buf + carry, 0, static_cast<std::size_t>(3 - carry));
        group(buf, static_cast<int>(carry));
    }
    if (groups > 0) {
        out.Put('\r');
        out.Put('\n');
    }
    out.Flush();
}

template <typename Sink>
void Decode(const unsigned char *text, std::size_t length, Sink &sink)
{
    Buffered<Sink> out(sink);
    uint32_t bits = 0;
    int k = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const int v = kDecode[text[i]];
        if (v < 0)
            continue;
        bits = bits << 6 | static_cast<uint32_t>(v);
        if (++k == 4) {
            out.Put(static_cast<char>(bits >> 16));
            out.Put(static_cast<char>(bits >> 8));
            out.Put(static_cast<char>(bits));
            bits = 0;
            k = 0;
        }
    }
    // k characters of a last group give k - 1 bytes
    if (k > 1) {
        bits <<= 6 * (4 - k);
        out.Put(static_cast<char>(bits >> 16));
        if (k > 2)
            out.Put(static_cast<char>(bits >> 8));
    }
    out.Flush();
}

// Writes the decoded bytes from position 0 over a destination pre-sized to the estimate,
// then cuts it to what was written.
void DecodeInto(const unsigned char *text, std::size_t length, TMemoryStream &dest)
{
    dest.Clear();
    dest.SetSize(static_cast<int64_t>(length / 4 * 3));
    dest.SetPosition(0);
    auto sink = [&dest](const char *p, std::size_t n) { dest.WriteBuffer(p, static_cast<int64_t>(n)); };
    Decode(text, length, sink);
    dest.SetSize(dest.Position());
}

}  // namespace

void EncodeBase64(TStream &source, TMemoryStream &dest, int lineLength)
{
    // Pre-size once so a large file does not make the destination regrow.
    const int64_t n = source.Remaining();
    int64_t estimate = n * 4 / 3;
    estimate += 2 * estimate / std::max(1, lineLength);
    dest.SetSize(estimate);
    dest.SetPosition(0);
    auto sink = [&dest](const char *p, std::size_t count) { dest.WriteBuffer(p, static_cast<int64_t>(count)); };
    Encode(source, lineLength, sink);
    const char nul = 0;
    dest.WriteBuffer(&nul, 1);
    // Lines shorter than a group make the estimate too long: cut it, so the text always
    // ends at the NUL byte.
    dest.SetSize(dest.Position());
}

AnsiString EncodeBase64(TMemoryStream &source, int lineLength)
{
    AnsiString text;
    auto sink = [&text](const char *p, std::size_t n) { text.append(p, n); };
    Encode(source, lineLength, sink);
    return text;
}

AnsiString EncodeBase64(TQXFile &file, int lineLength)
{
    return EncodeBase64(file.GetFile(), lineLength);
}

void DecodeBase64(TStream &source, TMemoryStream &dest)
{
    source.SetPosition(0);
    const int64_t size = source.Size();
    TMemoryStream *memory = dynamic_cast<TMemoryStream *>(&source);
    if (memory && memory != &dest) {
        DecodeInto(reinterpret_cast<const unsigned char *>(memory->Memory()), static_cast<std::size_t>(size), dest);
        return;
    }
    // Any other stream (or the destination itself) is read whole first.
    std::string text(static_cast<std::size_t>(size), '\0');
    source.ReadBuffer(text.data(), size);
    DecodeInto(reinterpret_cast<const unsigned char *>(text.data()), text.size(), dest);
}

void DecodeBase64(const AnsiString &text, TQXFile &file)
{
    TMemoryStream &contents = file.GetFile();
    DecodeInto(reinterpret_cast<const unsigned char *>(text.data()), text.size(), contents);
    contents.SetPosition(0);
}
