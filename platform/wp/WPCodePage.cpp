/*
 * Converts characters between Unicode, Windows-1250 bytes and the code pages that RTF names.
 * FromUnicode looks a code point up in a reverse table, while ToUnicode and DoubleByteToUnicode go
 * the other way through fixed tables or through tables read from iconv. Each built table is a
 * function-local static, made at the first call that needs it and kept from then on. A character
 * without a counterpart becomes '?', so no conversion here reports an error. The last functions
 * turn charset and Mac page numbers into the page numbers that the conversions take.
 */
#include "WPCodePage.h"

#include "Cp1250.h"

#include <array>
#include <cstring>
#include <iconv.h>
#include <map>
#include <vector>

namespace {

// Windows-1252 0x80..0x9F; 0xA0..0xFF are Latin-1.
constexpr char16_t k1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Reverse table for the code points below U+3000 (every Windows-1250 character is there).
struct TReverse {
    std::array<unsigned char, 0x3000> Bytes{};
    TReverse()
    {
        // Set before the mappings below, so a code point that none of them touches reads as '?'
        // and not as a zero byte.
        Bytes.fill('?');
        for (unsigned b = 0; b < 0x80; ++b)
            Bytes[b] = static_cast<unsigned char>(b);
        // Turns the byte-to-code-point table round: the code point of byte b becomes the index and
        // b the value.
        for (unsigned b = 0x80; b < 0x100; ++b)
            Bytes[cp1250::kHigh[b - 0x80]] = static_cast<unsigned char>(b);
        // Typographic spaces (Czech "př. n. l." takes thin and narrow no-break ones) as the
        // page's space of the same breaking: better than the "?" a writer gives as fallback.
        for (unsigned c = 0x2000; c <= 0x200A; ++c)
            Bytes[c] = ' ';
        Bytes[0x205F] = ' ';
        // Must come after the loop above, which has just set U+2007 to a plain space along with
        // its neighbours.
        Bytes[0x2007] = 0xA0;
        Bytes[0x202F] = 0xA0;
        Bytes[0x2011] = '-';
    }
};

const TReverse &Reverse()
{
    static const TReverse table;
    return table;
}

// Single-byte code pages RTF files name through \ansicpg or \fcharset, read into tables
// once through the C library's converters.
constexpr std::pair<int, const char *> kSingleByte[] = {
    {874, "CP874"},   {1251, "CP1251"}, {1253, "CP1253"}, {1254, "CP1254"}, {1255, "CP1255"},
    {1256, "CP1256"}, {1257, "CP1257"}, {1258, "CP1258"}, {437, "CP437"},   {850, "CP850"},
    {852, "CP852"},   {866, "CP866"},   {10000, "MACINTOSH"},
};

const std::map<int, std::array<char32_t, 128>> &SingleByteTables()
{
    static const std::map<int, std::array<char32_t, 128>> tables = [] {
        std::map<int, std::array<char32_t, 128>> t;
        for (const auto &[cp, name] : kSingleByte) {
            iconv_t cd = iconv_open("UTF-32LE", name);
            // A page the C library cannot convert gets no entry at all. ToUnicode then gives '?'
            // for its high bytes and IsKnownCodePage says false.
            if (cd == reinterpret_cast<iconv_t>(-1))
                continue;
            std::array<char32_t, 128> &high = t[cp];
            for (unsigned b = 0x80; b < 0x100; ++b) {
                char in = static_cast<char>(b);
                unsigned char out[8] = {};
                char *ip = &in, *op = reinterpret_cast<char *>(out);
                size_t il = 1, ol = sizeof out;
                // Puts the converter back in its initial state, so that a byte that failed leaves
                // nothing behind for the next one.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                // Exactly one UTF-32 unit must have been written: four of the eight bytes of out
                // used, four left.
                const bool ok = iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && ol == sizeof out - 4;
                // Put together byte by byte, so the result does not depend on the machine's byte
                // order: AC 20 00 00 gives 0x20AC. The top byte is widened to unsigned first,
                // because shifting it by 24 as an int could reach the sign bit.
                high[b - 0x80] = ok ? static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | uint32_t(out[3]) << 24) : U'?';
            }
            iconv_close(cd);
        }
        return t;
    }();
    return tables;
}

}  // namespace

namespace wpcp {

unsigned char FromUnicode(uint32_t cp)
{
    // Symbol-font code points give back the byte they were made from, e.g. U+F0B7 gives 0xB7. They
    // lie above the reverse table, so without this test they would end as '?'.
    if (cp >= 0xF020 && cp <= 0xF0FF)
        return static_cast<unsigned char>(cp & 0xFF);
    if (cp < 0x3000)
        return Reverse().Bytes[cp];
    return '?';
}

uint32_t ToUnicode(unsigned char b, int codePage)
{
    // Tested before the ASCII shortcut, because in a symbol font the low bytes are symbols too:
    // 0x41 gives U+F041, not 'A'.
    if (codePage == 42)
        return 0xF000u + b;
    // From here on b is at least 0x80, which the "b - 0x80" indexes below rely on.
    if (b < 0x80)
        return b;
    switch (codePage) {
    case 1252:
        return b < 0xA0 ? k1252[b - 0x80] : b;
    case 1250:
        return cp1250::kHigh[b - 0x80];
    default: {
        const auto &tables = SingleByteTables();
        auto it = tables.find(codePage);
        return it == tables.end() ? '?' : it->second[b - 0x80];
    }
    }
}

bool IsKnownCodePage(int codePage)
{
    // The two common pages and the double-byte ones are answered first, so asking about them does
    // not read the iconv tables.
    return codePage == 1250 || codePage == 1252 || IsDoubleByte(codePage) || SingleByteTables().count(codePage);
}

bool IsDoubleByte(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

bool IsLeadByte(unsigned char b, int codePage)
{
    // Shift JIS has two lead ranges. The bytes between them include the half-width katakana, which
    // are single characters and must not swallow the byte that follows.
    if (codePage == 932)
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    return IsDoubleByte(codePage) && b >= 0x81 && b <= 0xFE;
}

uint32_t DoubleByteToUnicode(unsigned char lead, unsigned char trail, int codePage)
{
    // Keeps the index into the table in range: the largest pair, FF FF, gives 0x7F * 0xC0 + 0xBF =
    // 24575, the last of its 24576 entries.
    if (!IsDoubleByte(codePage) || lead < 0x80 || trail < 0x40)
        return '?';
    // Each page's pairs are read into a table once, through the C library's converter.
    using TPairs = std::vector<char32_t>; // [(lead - 0x80) * 0xC0 + trail - 0x40]
    auto read = [](const char *name) {
        TPairs t(0x80 * 0xC0, U'?');
        iconv_t cd = iconv_open("UTF-32LE", name);
        // Without a converter the table stays all '?', and since it is kept, the page is not tried
        // again.
        if (cd == reinterpret_cast<iconv_t>(-1))
            return t;
        for (unsigned l = 0x80; l < 0x100; ++l)
            for (unsigned r = 0x40; r < 0x100; ++r) {
                char in[2] = {static_cast<char>(l), static_cast<char>(r)};
                unsigned char out[8] = {};
                char *ip = in, *op = reinterpret_cast<char *>(out);
                size_t il = sizeof in, ol = sizeof out;
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                // Both bytes must be used up and give one character. In CP932 the pair B1 41 is a
                // katakana followed by 'A': it fills all eight bytes of out and is turned down, so
                // its entry stays '?'.
                if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && il == 0 && ol == sizeof out - 4)
                    t[(l - 0x80) * 0xC0 + r - 0x40] =
                        static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | uint32_t(out[3]) << 24);
            }
        iconv_close(cd);
        return t;
    };
    const TPairs *pairs = nullptr;
    // Each case has its own static, so a document in one page does not pay for reading the other
    // three. The default can only be 950, since IsDoubleByte let just four pages through.
    switch (codePage) {
    case 932: {
        static const TPairs t = read("CP932");
        pairs = &t;
        break;
    }
    case 936: {
        static const TPairs t = read("CP936");
        pairs = &t;
        break;
    }
    case 949: {
        static const TPairs t = read("CP949");
        pairs = &t;
        break;
    }
    default: {
        static const TPairs t = read("CP950");
        pairs = &t;
        break;
    }
    }
    return (*pairs)[static_cast<size_t>(lead - 0x80) * 0xC0 + trail - 0x40];
}

int WindowsCodePage(int codePage)
{
    switch (codePage) {
    case 10001: // Mac Japanese: Shift JIS
        return 932;
    case 10002: // Mac Traditional Chinese: Big5
        return 950;
    case 10003: // Mac Korean: EUC-KR
        return 949;
    case 10008: // Mac Simplified Chinese: GB 2312
        return 936;
    default:
        return codePage;
    }
}

// Charset 0 is a real answer, 1252, while a result of 0 means that the charset names no page. A
// caller has to put a page in its place before converting, as ToUnicode would give '?' for the
// high bytes of page 0.
int CodePageOfCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        return 42;
    case 238:
        return 1250;
    case 77:
        return 10000;
    // the Mac's Japanese, Korean and Chinese pages are those of Windows in their characters
    case 78:
        return 932;
    case 79:
        return 949;
    case 80:
        return 936;
    case 81:
        return 950;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 255:
        return 437;
    default:
        return 0;
    }
}

}  // namespace wpcp
