// Paragraph styles applied to the document of a rich text, and the Czech description of a
// style for the styles windows.
//
// A style's properties are attribute lines of the style collection. The keys this program
// writes and reads (values are decimal unless said otherwise; a missing key leaves the
// property alone when the style is applied):
//   Font=<name>  Size=<points>  Bold, Italic, Underline, StrikeOut, Super, Sub, Hidden=0|1
//   Color=<RRGGBB hex>  Align=0 left|1 centre|2 right|3 justified
//   IndentLeft, IndentRight, IndentFirst, SpaceBefore, SpaceAfter, LineSpacing=<twips>
//   MultSpacing=0|1 (LineSpacing in 240ths of a line)  KeepTogether, KeepNext=0|1
//   Tabs=<count>[;<twips>,<kind>,<fill>]...  (kind and fill as TWPTabKind, TWPTabFill)
//   BorderSides=<brd* bits>  BorderStyle=<brs* bits>  BorderWidth=<twips>  BorderSpacing=<points>
//   BorderColor=<RRGGBB hex>  ParColor=<RRGGBB hex, empty for none>  Shading=<0..10000>
#pragma once

#include "QXString.h"
#include "WPDocument.h"

class TQXRichTextDoc;
class TQXStyleCollection;
class TWPParStyle;

// A style translated into attribute records; the masks say which properties it sets.
struct TStyleAttrs {
    TWPParProps Par;
    uint32_t ParMask = 0;
    TWPCharAttr Char;
    uint32_t CharMask = 0;
    std::string FontName; // Windows-1250; empty when the style names no font
    uint32_t Rgb = 0;     // the colour the style names (CharMask & scmColor)
    uint32_t BorderRgb = 0;
    int64_t ParRgb = -1; // the paragraph's background colour, -1 for none
};

// Masks of TStyleAttrs.
enum : uint32_t {
    spmAlign = 1,
    spmIndentLeft = 2,
    spmIndentRight = 4,
    spmIndentFirst = 8,
    spmSpaceBefore = 16,
    spmSpaceAfter = 32,
    spmLineSpacing = 64,
    spmKeep = 128,
    spmKeepN = 256,
    spmTabs = 512,
    spmBorder = 1024,
    spmShading = 2048,
    scmFont = 1,
    scmSize = 2,
    scmColor = 4,
    scmStyle = 8, // the style bits are all given (a missing bit key counts as 0)
};

TStyleAttrs TranslateStyle(const TWPParStyle &style);
// What ReadStyleFromPar reads: the font (name, size, colour, bold, italic, underline), all
// style bits, the paragraph (indents, spacing, alignment, keeping), the tab stops, the
// border and shading.
enum : uint32_t { srFont = 1, srStyleBits = 2, srPar = 4, srTabs = 8, srBorder = 16, srAll = srFont | srStyleBits | srPar };
// Writes a paragraph's properties and its first character's attribute into a style.
void ReadStyleFromPar(TWPParStyle &style, const TWPDocument &doc, const TWPParagraph &par, uint32_t what = srAll);

// The operations need the document's style collection; without one they do nothing.
void ApplyStyleToPar(TQXRichTextDoc &text, const TQXString &name, TWPParagraph *par);
void ApplyCurParStyle2UnstyledPars(TQXRichTextDoc &text, TWPParagraph *active);
// The characters from start (a document position), length of them. A "Size" that is not a
// whole number raises EQXException before anything is changed.
void ApplyStyleAttrToSelection(TQXRichTextDoc &text, const TQXString &name, int32_t start, int32_t length);
// Paragraph properties into the paragraph, character properties into all its characters.
void AssignAttrFromStyle(TWPDocument &doc, const TWPParStyle *style, TWPParagraph *par);

// "typ písma Arial, velikost písma 10, tučné, ..." or, relative to the base style found in
// the collection, "Normální + kurzíva, ...".
TQXString GetStyleDescription(const TQXStyleCollection *collection, const TWPParStyle *style, bool relative);
// A length in twips as the descriptions show it: "1 cm", "0,42 cm".
TQXString StyleLengthText(int32_t twips);
