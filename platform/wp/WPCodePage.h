// Code-page conversions of the word-processor layer: the document keeps Windows-1250
// bytes; RTF brings Windows-1252 bytes, \u code points and symbol-font bytes.
#pragma once

#include <cstdint>

namespace wpcp {

// Windows-1250 byte of a Unicode code point, '?' when the code page has none; typographic
// spaces give the space of the same breaking (a no-break one 0xA0).
// Code points U+F020..U+F0FF (symbol fonts in the private-use area) give their low byte.
unsigned char FromUnicode(uint32_t cp);
// Unicode code point of a byte in the given code page (the Windows ANSI pages 874 and
// 1250..1258, DOS 437, 850, 852, 866, Mac Roman 10000; others and double-byte pages:
// ASCII as is, '?' above 0x7F). Code page 42 (symbol) gives U+F000 + byte.
uint32_t ToUnicode(unsigned char b, int codePage);
// Windows-1250 byte of a byte in another code page.
inline unsigned char Recode(unsigned char b, int codePage)
{
    if (b < 0x80 || codePage == 1250 || codePage == 42)
        return b;
    return FromUnicode(ToUnicode(b, codePage));
}
// True for the code pages ToUnicode knows (double-byte ones give '?' per character).
bool IsKnownCodePage(int codePage);
// Japanese, Chinese and Korean pages, whose characters take a lead byte and a trail byte.
bool IsDoubleByte(int codePage);
bool IsLeadByte(unsigned char b, int codePage);
// Unicode code point of a lead and a trail byte of a double-byte page; '?' when the page
// has no such character.
uint32_t DoubleByteToUnicode(unsigned char lead, unsigned char trail, int codePage);
// ANSI code page of an RTF \fcharset (42 for symbol; 0 for "use the document's"); the Mac's
// double-byte charsets give the Windows page of the same characters.
int CodePageOfCharset(int charset);
// The Windows page a Mac double-byte page (10001, 10002, 10003, 10008) reads as; others
// unchanged.
int WindowsCodePage(int codePage);

}  // namespace wpcp
