/*
 * Translates between the bytes of two symbol fonts, Symbol and Wingdings, and Unicode, and gives
 * the substitute font for a requested name. Two constant tables hold the byte-to-character pairs.
 * The forward lookups search them directly, while the reverse lookup searches a merged copy sorted
 * by character, built on first use. Font names are compared whole and without regard to case, so a
 * longer name that merely begins with a known one does not match. A result of 0 means that the
 * byte has no known character.
 */
#include "WPFontMap.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace {

// Works byte by byte through the C locale's tolower. The cast to unsigned char is needed because a
// negative char value is undefined input for tolower.
std::string Lower(const std::string &s)
{
    std::string out;
    for (char c : s)
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Rows of a table must stay in ascending Byte order with no byte twice, since Find does a binary
// search; a row added out of order could make others unfindable.
struct TSymbolRow {
    unsigned char Byte;
    char16_t Unicode;
};

// Wingdings: the characters word processors put before list items and into forms.
// Characters outside the basic plane are given by their nearest basic-plane twin.
constexpr TSymbolRow kWingdings[] = {
    {0x6C, u'\u25CF'}, {0x6D, u'\u274D'}, {0x6E, u'\u25A0'}, {0x6F, u'\u25A1'}, {0x71, u'\u2751'},
    {0x72, u'\u2752'}, {0x73, u'\u2B27'}, {0x74, u'\u29EB'}, {0x75, u'\u25C6'}, {0x76, u'\u2756'},
    {0x77, u'\u2B25'}, {0x9E, u'\u00B7'}, {0x9F, u'\u2022'}, {0xA1, u'\u25CB'}, {0xA7, u'\u25AA'},
    {0xA8, u'\u2610'}, {0xD8, u'\u27A2'}, {0xE7, u'\u2190'}, {0xE8, u'\u2192'}, {0xE9, u'\u2191'},
    {0xEA, u'\u2193'}, {0xEF, u'\u21E6'}, {0xF0, u'\u21E8'}, {0xFB, u'\u2717'}, {0xFC, u'\u2713'},
    {0xFD, u'\u2612'}, {0xFE, u'\u2611'},
};

// Symbol: Greek letters, arrows and mathematical signs; its other printable ASCII bytes
// are the ASCII characters.
constexpr TSymbolRow kSymbol[] = {
    {0x22, u'\u2200'}, {0x24, u'\u2203'}, {0x27, u'\u220B'}, {0x2A, u'\u2217'}, {0x2D, u'\u2212'},
    {0x40, u'\u2245'}, {0x41, u'\u0391'}, {0x42, u'\u0392'}, {0x43, u'\u03A7'}, {0x44, u'\u0394'},
    {0x45, u'\u0395'}, {0x46, u'\u03A6'}, {0x47, u'\u0393'}, {0x48, u'\u0397'}, {0x49, u'\u0399'},
    {0x4A, u'\u03D1'}, {0x4B, u'\u039A'}, {0x4C, u'\u039B'}, {0x4D, u'\u039C'}, {0x4E, u'\u039D'},
    {0x4F, u'\u039F'}, {0x50, u'\u03A0'}, {0x51, u'\u0398'}, {0x52, u'\u03A1'}, {0x53, u'\u03A3'},
    {0x54, u'\u03A4'}, {0x55, u'\u03A5'}, {0x56, u'\u03C2'}, {0x57, u'\u03A9'}, {0x58, u'\u039E'},
    {0x59, u'\u03A8'}, {0x5A, u'\u0396'}, {0x5C, u'\u2234'}, {0x5E, u'\u22A5'}, {0x61, u'\u03B1'},
    {0x62, u'\u03B2'}, {0x63, u'\u03C7'}, {0x64, u'\u03B4'}, {0x65, u'\u03B5'}, {0x66, u'\u03C6'},
    {0x67, u'\u03B3'}, {0x68, u'\u03B7'}, {0x69, u'\u03B9'}, {0x6A, u'\u03D5'}, {0x6B, u'\u03BA'},
    {0x6C, u'\u03BB'}, {0x6D, u'\u03BC'}, {0x6E, u'\u03BD'}, {0x6F, u'\u03BF'}, {0x70, u'\u03C0'},
    {0x71, u'\u03B8'}, {0x72, u'\u03C1'}, {0x73, u'\u03C3'}, {0x74, u'\u03C4'}, {0x75, u'\u03C5'},
    {0x76, u'\u03D6'}, {0x77, u'\u03C9'}, {0x78, u'\u03BE'}, {0x79, u'\u03C8'}, {0x7A, u'\u03B6'},
    {0x7E, u'\u223C'}, {0xA0, u'\u20AC'}, {0xA1, u'\u03D2'}, {0xA2, u'\u2032'}, {0xA3, u'\u2264'},
    {0xA4, u'\u2044'}, {0xA5, u'\u221E'}, {0xA6, u'\u0192'}, {0xA7, u'\u2663'}, {0xA8, u'\u2666'},
    {0xA9, u'\u2665'}, {0xAA, u'\u2660'}, {0xAB, u'\u2194'}, {0xAC, u'\u2190'}, {0xAD, u'\u2191'},
    {0xAE, u'\u2192'}, {0xAF, u'\u2193'}, {0xB0, u'\u00B0'}, {0xB1, u'\u00B1'}, {0xB2, u'\u2033'},
    {0xB3, u'\u2265'}, {0xB4, u'\u00D7'}, {0xB5, u'\u221D'}, {0xB6, u'\u2202'}, {0xB7, u'\u2022'},
    {0xB8, u'\u00F7'}, {0xB9, u'\u2260'}, {0xBA, u'\u2261'}, {0xBB, u'\u2248'}, {0xBC, u'\u2026'},
    {0xBF, u'\u21B5'}, {0xC0, u'\u2135'}, {0xC1, u'\u2111'}, {0xC2, u'\u211C'}, {0xC3, u'\u2118'},
    {0xC4, u'\u2297'}, {0xC5, u'\u2295'}, {0xC6, u'\u2205'}, {0xC7, u'\u2229'}, {0xC8, u'\u222A'},
    {0xC9, u'\u2283'}, {0xCA, u'\u2287'}, {0xCB, u'\u2284'}, {0xCC, u'\u2282'}, {0xCD, u'\u2286'},
    {0xCE, u'\u2208'}, {0xCF, u'\u2209'}, {0xD0, u'\u2220'}, {0xD1, u'\u2207'}, {0xD2, u'\u00AE'},
    {0xD3, u'\u00A9'}, {0xD4, u'\u2122'}, {0xD5, u'\u220F'}, {0xD6, u'\u221A'}, {0xD7, u'\u22C5'},
    {0xD8, u'\u00AC'}, {0xD9, u'\u2227'}, {0xDA, u'\u2228'}, {0xDB, u'\u21D4'}, {0xDC, u'\u21D0'},
    {0xDD, u'\u21D1'}, {0xDE, u'\u21D2'}, {0xDF, u'\u21D3'}, {0xE0, u'\u25CA'}, {0xE1, u'\u2329'},
    {0xE2, u'\u00AE'}, {0xE3, u'\u00A9'}, {0xE4, u'\u2122'}, {0xE5, u'\u2211'}, {0xF1, u'\u232A'},
    {0xF2, u'\u222B'},
};

template <size_t N>
char16_t Find(const TSymbolRow (&rows)[N], unsigned char b)
{
    // lower_bound stops at the first row not below b, so the byte must still be compared: 0x70 in
    // the Wingdings table lands on the row for 0x71 and gives 0.
    const auto it = std::lower_bound(std::begin(rows), std::end(rows), b,
                                     [](const TSymbolRow &r, unsigned char v) { return r.Byte < v; });
    return it != std::end(rows) && it->Byte == b ? it->Unicode : 0;
}

// Unicode -> symbol byte. For a character of both fonts the Symbol row wins: Wingdings
// arrows are heavier ones the table gives by their plain twins.
struct TReverseRow {
    char16_t Unicode;
    // Second sort key: false sorts before true, which puts the Symbol row first among rows of one
    // character.
    bool Wingdings;
    unsigned char Byte;
};

const std::vector<TReverseRow> &ReverseRows()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const std::vector<TReverseRow> rows = [] {
        std::vector<TReverseRow> r;
        for (const TSymbolRow &s : kWingdings)
            r.push_back({s.Unicode, true, s.Byte});
        for (const TSymbolRow &s : kSymbol)
            r.push_back({s.Unicode, false, s.Byte});
        // The left arrow U+2190 is 0xE7 in Wingdings and 0xAC in Symbol; the Symbol row sorts
        // first and is the one a lower_bound search finds. Rows equal in both keys, such as U+00AE
        // at 0xD2 and 0xE2 of Symbol, have no fixed order, but either byte maps back to the same
        // character.
        std::sort(r.begin(), r.end(), [](const TReverseRow &a, const TReverseRow &b) {
            return a.Unicode != b.Unicode ? a.Unicode < b.Unicode : a.Wingdings < b.Wingdings;
        });
        return r;
    }();
    return rows;
}

}  // namespace

std::string WPMapFontName(const std::string &name)
{
    const std::string n = Lower(name);
    if (n == "arial" || n == "helvetica" || n == "arial ce")
        return "Liberation Sans";
    if (n == "times new roman" || n == "times" || n == "times new roman ce")
        return "Liberation Serif";
    if (n == "arial narrow")
        return "Liberation Sans Narrow";
    if (n == "courier new" || n == "courier")
        return "Liberation Mono";
    // LibreOffice's own symbol font, installed with it: LibreOffice draws Symbol text in it too
    // when told to (the machine may hold other Symbol twins with other widths).
    if (n == "symbol")
        return "OpenSymbol";
    if (WPIsSymbolFont(name))
        return "DejaVu Sans";
    // An unknown name goes back as it came, with its letter case kept.
    return name;
}

bool WPIsSymbolFont(const std::string &name)
{
    const std::string n = Lower(name);
    return n == "wingdings" || n == "symbol";
}

// Has no pass-through for spaces and control bytes, unlike WPSymbolChar: 0x20 gives 0 here.
char16_t WPWingdingsChar(unsigned char b)
{
    return Find(kWingdings, b);
}

char16_t WPSymbolChar(const std::string &font, unsigned char b)
{
    if (b <= 0x20)
        return b; // a space or a tab keeps its place in the line
    // The table is asked before the ASCII fallback because it overrides letters: 0x41 becomes
    // Greek Alpha, while 0x31 has no row and stays the digit 1. A byte from 0x7F up without a row,
    // such as 0xBD, gives 0.
    if (Lower(font) == "symbol") {
        if (const char16_t u = Find(kSymbol, b))
            return u;
        return b < 0x7F ? b : 0;
    }
    // Every font name other than Symbol ends up here, so callers should check the name with
    // WPIsSymbolFont first.
    return Find(kWingdings, b);
}

// Leaves out untouched when it returns false. Plain ASCII that Symbol shows unchanged, such as the
// digits, has no row and so is not found.
bool WPSymbolForUnicode(uint32_t u, TWPSymbolByte &out)
{
    const std::vector<TReverseRow> &rows = ReverseRows();
    // The search value stays 32 bits wide, so a character above U+FFFF runs past the last row
    // instead of being cut down to a wrong match.
    const auto it = std::lower_bound(rows.begin(), rows.end(), u,
                                     [](const TReverseRow &r, uint32_t v) { return r.Unicode < v; });
    if (it == rows.end() || it->Unicode != u)
        return false;
    out.Font = it->Wingdings ? "Wingdings" : "Symbol";
    out.Byte = it->Byte;
    return true;
}
