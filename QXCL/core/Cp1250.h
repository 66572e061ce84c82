// Windows-1250 <-> Unicode: the one table every text conversion of the program uses.
//
// The five bytes the code page leaves undefined (0x81, 0x83, 0x88, 0x90, 0x98)
// map to the C1 controls of the same number, so every byte round-trips.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cp1250 {

// Unicode code points of the bytes 0x80 to 0xFF; the bytes below 0x80 are ASCII.
inline constexpr char16_t kHigh[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// The replacement byte for characters the code page lacks.
inline constexpr char kDefaultChar = '?';

constexpr char16_t ToUnicode(unsigned char b)
{
    return b < 0x80 ? char16_t(b) : kHigh[b - 0x80];
}

// Returns false when the code page has no byte for the code point.
constexpr bool FromUnicode(char32_t cp, unsigned char &out)
{
    if (cp < 0x80) {
        out = static_cast<unsigned char>(cp);
        return true;
    }
    for (unsigned i = 0; i < 128; ++i) {
        if (kHigh[i] == cp) {
            out = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

// Compile-time conversion of a UTF-8 source literal, used through operator""_cz.
template <std::size_t N>
struct Literal {
    char data[N] = {};
    consteval Literal(const char (&utf8)[N])
    {
        std::size_t o = 0;
        for (std::size_t i = 0; i + 1 < N;) {
            auto c = static_cast<unsigned char>(utf8[i]);
            char32_t cp;
            if (c < 0x80) {
                cp = c;
                i += 1;
            } else if ((c & 0xE0) == 0xC0) {
                cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
                i += 2;
            } else if ((c & 0xF0) == 0xE0) {
                cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
                     (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
                i += 3;
            } else {
                throw "literal holds a character outside Windows-1250";
            }
            unsigned char b = 0;
            if (!FromUnicode(cp, b))
                throw "literal holds a character outside Windows-1250";
            data[o++] = static_cast<char>(b);
        }
        data[o] = 0;
    }
};

}  // namespace cp1250

// "Příliš"_cz: the Windows-1250 bytes of a UTF-8 source literal, converted at
// compile time into static storage (so it may serve as a class name or a
// selection-table text that lives as long as the program).
template <cp1250::Literal L>
constexpr const char *operator""_cz()
{
    return L.data;
}
