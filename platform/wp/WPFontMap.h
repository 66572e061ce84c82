// Fonts of the documents and the fonts that stand in for them on this system.
#pragma once

#include <string>

// The metric-compatible family installed here for a document font (Arial -> Liberation
// Sans, Times New Roman -> Liberation Serif, Arial Narrow -> Liberation Sans Narrow,
// Courier New -> Liberation Mono, symbol fonts -> DejaVu Sans); other names unchanged.
std::string WPMapFontName(const std::string &name);
// True for fonts whose characters are symbols, not letters (Wingdings, Symbol).
bool WPIsSymbolFont(const std::string &name);
// The Unicode character shown for a Wingdings byte: the check boxes 0xA8 (empty),
// 0xFD (crossed) and 0xFE (ticked); 0 for bytes without a stand-in.
char16_t WPWingdingsChar(unsigned char b);
