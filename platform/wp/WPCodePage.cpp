#include "WPCodePage.h"

#include "Cp1250.h"

#include <array>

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
        Bytes.fill('?');
        for (unsigned b = 0; b < 0x80; ++b)
            Bytes[b] = static_cast<unsigned char>(b);
        for (unsigned b = 0x80; b < 0x100; ++b)
            Bytes[cp1250::kHigh[b - 0x80]] = static_cast<unsigned char>(b);
    }
};

const TReverse &Reverse()
{
    static const TReverse table;
    return table;
}

}  // namespace

namespace wpcp {

unsigned char FromUnicode(uint32_t cp)
{
    if (cp >= 0xF020 && cp <= 0xF0FF)
        return static_cast<unsigned char>(cp & 0xFF);
    if (cp < 0x3000)
        return Reverse().Bytes[cp];
    return '?';
}

uint32_t ToUnicode(unsigned char b, int codePage)
{
    if (codePage == 42)
        return 0xF000u + b;
    if (b < 0x80)
        return b;
    switch (codePage) {
    case 1252:
        return b < 0xA0 ? k1252[b - 0x80] : b;
    case 1250:
        return cp1250::kHigh[b - 0x80];
    default:
        return '?';
    }
}

int CodePageOfCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        return 42;
    case 238:
        return 1250;
    default:
        return 0;
    }
}

}  // namespace wpcp
