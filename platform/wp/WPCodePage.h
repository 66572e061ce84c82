// Code-page conversions of the word-processor layer: the document keeps Windows-1250
// bytes; RTF brings Windows-1252 bytes, \u code points and symbol-font bytes.
#pragma once

#include <cstdint>

namespace wpcp {

// Windows-1250 byte of a Unicode code point, '?' when the code page has none.
// Code points U+F020..U+F0FF (symbol fonts in the private-use area) give their low byte.
unsigned char FromUnicode(uint32_t cp);
// Unicode code point of a byte in the given ANSI code page (1250, 1252; others: 1250 for
// ASCII, '?' above 0x7F). Code page 42 (symbol) gives U+F000 + byte.
uint32_t ToUnicode(unsigned char b, int codePage);
// Windows-1250 byte of a byte in another code page.
inline unsigned char Recode(unsigned char b, int codePage)
{
    if (b < 0x80 || codePage == 1250 || codePage == 42)
        return b;
    return FromUnicode(ToUnicode(b, codePage));
}
// ANSI code page of an RTF \fcharset (42 for symbol; 0 for "use the document's").
int CodePageOfCharset(int charset);

}  // namespace wpcp
