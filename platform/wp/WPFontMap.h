// Fonts of the documents and the fonts that stand in for them on this system.
#pragma once

#include <cstdint>
#include <string>

// The metric-compatible family installed here for a document font (Arial -> Liberation
// Sans, Times New Roman -> Liberation Serif, Arial Narrow -> Liberation Sans Narrow,
// Courier New -> Liberation Mono, Symbol -> OpenSymbol, Wingdings -> DejaVu Sans); other names
// unchanged.
std::string WPMapFontName(const std::string &name);
// True for fonts whose characters are symbols, not letters (Wingdings, Symbol).
bool WPIsSymbolFont(const std::string &name);
// The Unicode character shown for a Wingdings byte: the check boxes 0xA8 (empty),
// 0xFD (crossed) and 0xFE (ticked), the bullets, arrows and check marks of word-processor
// lists; 0 for bytes without a stand-in.
char16_t WPWingdingsChar(unsigned char b);
// The Unicode character shown for a byte of a symbol font (Wingdings, or Symbol with its
// Greek letters, arrows and operators); spaces, tabs and control bytes stay themselves;
// 0 for bytes without a stand-in.
char16_t WPSymbolChar(const std::string &font, unsigned char b);
// A symbol font and its byte for a character Windows-1250 lacks (bullets, arrows, Greek
// letters); false when no symbol font has it.
struct TWPSymbolByte {
    const char *Font = nullptr;
    unsigned char Byte = 0;
};
bool WPSymbolForUnicode(uint32_t u, TWPSymbolByte &out);
