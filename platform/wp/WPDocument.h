// TWPDocument: the headless rich-text document of the word-processor layer.
//
// The body is a flat chain of paragraphs; each paragraph holds its characters
// (Windows-1250 bytes) with one attribute record per character (held as runs of
// equal records, TWPCharAttrs). A table is a run of paragraphs that carry a cell
// definition (table number, row, column); there are no nested containers. Character positions count the characters of every
// paragraph plus one for the break after each paragraph, the last one included,
// so an empty document has one paragraph and one position.
//
// Fonts, colours and styles are referred to by number into the document's tables;
// markers (footnote-type characters the report engine inserts), embedded objects
// and fields by number into the document's maps. Header and footer texts are
// paragraph blocks of their own that share those tables.
#pragma once

#include "WPCharAttrs.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Characters that stand for something other than text.
inline constexpr char WPObjectChar = '\x01';
inline constexpr char WPFieldEndChar = '\x02';
inline constexpr char WPFieldStartChar = '\x03';

enum class TWPAlign : uint8_t { Left, Center, Right, Block };

// Paragraph flag bits (TWPParProps::Flags).
enum : uint32_t {
    paprKeepN = 1u << 0,
    paprKeep = 1u << 1,
    paprPageBreakBefore = 1u << 2,
    paprIsTable = 1u << 3,
    paprMultSpacing = 1u << 4, // LineSpacing in 240ths of a line
    paprMustReformat = 1u << 5,
    paprContextualSpace = 1u << 6, // no space before it after a paragraph of its style
    paprColumnBreakBefore = 1u << 7, // starts the next column (RTF's \column before it)
};

enum class TWPTabKind : uint8_t { Left, Center, Right, Decimal };
// What fills the space a tab leaves before its stop (a contents line's dots, a signature line).
enum class TWPTabFill : uint8_t { None, Dots, Hyphens, Underline, Thick, Equals, MiddleDots };

struct TWPTab {
    int32_t Pos = 0; // twips from the left indent's origin
    TWPTabKind Kind = TWPTabKind::Left;
    TWPTabFill Fill = TWPTabFill::None;
    bool operator==(const TWPTab &) const = default;
};

// Border sides; brdBetween: a line between paragraphs of the same border.
enum : uint8_t { brdLeft = 1, brdTop = 2, brdRight = 4, brdBottom = 8, brdBetween = 16 };
// Border line styles (paragraph borders).
enum : uint8_t { brsDouble = 1, brsDotted = 2, brsThin = 4 };

struct TWPBorder {
    uint8_t Sides = 0;
    uint8_t Color = 0;
    int16_t Width = 0; // twips
    uint8_t Style = 0;   // brs* bits
    uint8_t Spacing = 0; // points between the text and the line
    bool operator==(const TWPBorder &) const = default;
};

struct TWPCellDef {
    int32_t TableNr = 0;
    int32_t Row = 0;
    int32_t Column = 0;
    int32_t CellX = 0;     // right edge of the cell, twips from the row's left
    int32_t RowHeight = 0; // twips; 0 = automatic, negative = exact
    TWPBorder Border;      // cell borders
    uint8_t ShadingColor = 0;
    uint8_t VAlign = 0; // 0 top, 1 centre, 2 bottom
    bool KeepRow = false; // the row is not split across pages (RTF's \trkeep)
    bool HeaderRow = false; // a table's heading row: kept whole and with the row after it (\trhdr)
    bool operator==(const TWPCellDef &) const = default;
};

// Bullets and numbering of a paragraph (RTF's old-style \pn): the bullet or the number
// stands before the first line at IndentLeft + IndentFirst, the text after it at IndentLeft.
enum class TWPListKind : uint8_t { None, Bullet, Decimal, UpperRoman, LowerRoman, UpperLetter, LowerLetter };

struct TWPList {
    TWPListKind Kind = TWPListKind::None;
    char Bullet = '\x95';       // Windows-1250
    uint8_t Level = 0;          // outline level 1..9 (older Word's outline numbering); 0: a list of one level
    std::string Before, After; // texts around the number; a bullet of several characters is Before
    int32_t Start = 1;
    int32_t Indent = 360; // from the number to the text, twips
    bool operator==(const TWPList &) const = default;
};

struct TWPParProps {
    int32_t IndentFirst = 0;
    int32_t IndentLeft = 0;
    int32_t IndentRight = 0;
    int32_t SpaceBefore = 0;
    int32_t SpaceAfter = 0;
    int32_t LineSpacing = 0; // 0 = single; twips (negative: exact) or 240ths with paprMultSpacing
    TWPAlign Align = TWPAlign::Left;
    uint8_t ColorNr = 0; // background colour
    int32_t Shading = 0; // 0..10000
    int32_t StyleNr = 0;
    uint32_t ParId = 0; // paragraph tag
    uint32_t Flags = 0;
    TWPBorder Border;
    std::vector<TWPTab> Tabs;
    TWPList List;
    bool operator==(const TWPParProps &) const = default;
};

struct TWPParagraph {
    TWPParProps Props;
    TWPCharAttr DefaultAttr; // attributes of the paragraph mark (and of an empty paragraph)
    bool HasCell = false;
    // The section the paragraph belongs to: 0 = the document's first (TWPDocument::Page),
    // n = TWPDocument::Sections[n - 1]. A paragraph of another section than the one before
    // it starts that section.
    uint16_t Section = 0;
    TWPCellDef Cell;
    std::string Text;               // Windows-1250 bytes
    TWPCharAttrs Attrs;             // one per character of Text, held as runs

    int32_t Length() const { return static_cast<int32_t>(Text.size()); }
    bool IsTable() const { return HasCell; }
    void Append(char c, const TWPCharAttr &attr)
    {
        Text.push_back(c);
        Attrs.push_back(attr);
    }
    void Append(const std::string &text, const TWPCharAttr &attr)
    {
        Text += text;
        Attrs.Append(text.size(), attr);
    }
    bool operator==(const TWPParagraph &) const = default;
};

using TWPParagraphs = std::vector<std::unique_ptr<TWPParagraph>>;

struct TWPFont {
    std::string Name; // Windows-1250
    uint8_t Charset = 238;
    uint8_t Family = 0; // 0 nil, 1 roman, 2 swiss, 3 modern, 4 script, 5 decor, 6 tech
    bool operator==(const TWPFont &) const = default;
};

struct TWPStyleDef {
    int32_t Number = 0;
    bool CharStyle = false;
    std::string Name;
    int32_t BasedOn = -1;
    int32_t Next = -1;
    TWPParProps Props;
    TWPCharAttr Attr;
    bool operator==(const TWPStyleDef &) const = default;
};

// Settings of one table; the cells live in the paragraphs.
struct TWPTable {
    std::string Name;
    int32_t Gap = 108;  // half the space between cells, twips
    int32_t Left = 0;   // row indent, twips
    int32_t Align = 0;  // 0 left, 1 centre, 2 right
    bool operator==(const TWPTable &) const = default;
};

struct TWPMarker {
    uint8_t Kind = 0;
    std::string Text;
    bool operator==(const TWPMarker &) const = default;
};

// How the text makes room for a floating picture: it goes on above and below it, it flows
// beside it, or it takes no notice (the picture in front of it or behind it).
enum class TWPWrap : uint8_t { TopBottom, Around, None, Behind };

struct TWPObject {
    uint32_t Tag = 0;
    std::string Name;
    std::string Type; // "PNG", "JPEG" (the file extension the object was made for)
    std::string Data; // the encoded picture
    int32_t Width = 0, Height = 0;                 // shown size, twips
    int32_t ContentsWidth = 0, ContentsHeight = 0; // natural size, twips
    uint8_t WriteMode = 0;
    // A floating picture (a shape anchored at its paragraph) stands at an offset from its
    // anchor instead of in the line.
    bool Floating = false;
    int32_t OffsetX = 0, OffsetY = 0; // twips from FromX, FromY
    uint8_t FromX = 0;                // 0 the column, 1 the margin, 2 the page's edge
    uint8_t FromY = 0;                // 0 the paragraph, 1 the margin, 2 the page's edge
    TWPWrap Wrap = TWPWrap::TopBottom;
    bool operator==(const TWPObject &) const = default;
};

// Footnote: the reference in the text, its note is TWPDocument::Notes[field number];
// NoteNumber: the note's own number at the start of the note.
enum class TWPFieldKind : uint8_t { Other, PageNumber, PageCount, Merge, Footnote, NoteNumber };

struct TWPField {
    TWPFieldKind Kind = TWPFieldKind::Other;
    std::string Name; // the merge field's name, or the whole instruction for Other
    bool Endnote = false; // a footnote whose note is printed at the document's end
    bool operator==(const TWPField &) const = default;
};

enum class TWPHeaderKind : uint8_t { HeaderAll, HeaderOdd, HeaderEven, HeaderFirst, FooterAll, FooterOdd, FooterEven, FooterFirst };

struct TWPPageSetup {
    int32_t Width = 11906; // A4 in twips
    int32_t Height = 16838;
    int32_t MarginLeft = 1440, MarginTop = 1440, MarginRight = 1440, MarginBottom = 1440;
    int32_t HeaderY = 720, FooterY = 720;
    bool Landscape = false;
    bool TitlePage = false; // first page has its own header and footer
    int32_t DefaultTab = 720; // step of the default tab stops (\deftab)
    int32_t Columns = 1;      // text columns of the section (\cols), ColumnGap apart
    int32_t ColumnGap = 720;
    bool ColumnLine = false; // a line between the columns (\linebetcol)
    // no paragraph leaves its first line alone at a page's foot or its last at a page's top
    // (\widowctrl, the document's)
    bool WidowControl = false;
    bool operator==(const TWPPageSetup &) const = default;
};

// A section after the first: its page setup, and whether it starts on a new page.
struct TWPSection {
    TWPPageSetup Page;
    bool Continuous = false; // the section goes on on the same page
    bool operator==(const TWPSection &) const = default;
};

// A location in the body: the paragraph and the offset in it (null = none).
struct TLocationInRichText {
    TWPParagraph *Paragraph = nullptr;
    int32_t Position = 0;
    bool IsEmpty() const { return Paragraph == nullptr; }
};

class TWPDocument {
public:
    TWPDocument();
    TWPDocument(const TWPDocument &other);
    TWPDocument &operator=(const TWPDocument &other);
    bool operator==(const TWPDocument &other) const;

    // Empties the text (one empty paragraph), keeps fonts, colours, styles and page, and the
    // headers and footers with the fields, pictures and notes they refer to.
    void ClearText();
    // Back to a new document.
    void Clear();

    // Body.
    TWPParagraphs &Paragraphs() { return FBody; }
    const TWPParagraphs &Paragraphs() const { return FBody; }
    int32_t CountParagraphs() const { return static_cast<int32_t>(FBody.size()); }
    TWPParagraph *Par(int32_t index) { return FBody[static_cast<size_t>(index)].get(); }
    const TWPParagraph *Par(int32_t index) const { return FBody[static_cast<size_t>(index)].get(); }
    TWPParagraph *LastPar() { return FBody.back().get(); }
    int32_t IndexOf(const TWPParagraph *par) const; // -1 when not in the body
    TWPParagraph *AddParagraph(const TWPParagraph *after);

    // Positions.
    int32_t GetCharCount(bool withBreaks) const;
    TLocationInRichText GetLocation(int32_t pos);
    int32_t GetParStart(const TWPParagraph *par) const;
    int32_t PositionOf(const TLocationInRichText &loc) const;

    // Editing by position (the break after the last paragraph cannot be deleted).
    void InsertText(int32_t pos, const std::string &text, const TWPCharAttr &attr);
    void InsertParagraphBreak(int32_t pos);
    void DeleteRange(int32_t pos, int32_t count);
    std::string GetText(int32_t pos, int32_t count) const; // breaks as CR LF
    // Appends another document's body (paragraphs, tables, objects, markers, fields)
    // with its font, colour and style numbers translated to this document.
    void AppendDocument(const TWPDocument &source);
    // Inserts another document's body at a position: its first paragraph continues the
    // paragraph there (taking its properties when that paragraph was empty), the text
    // after the position follows its last paragraph.
    void InsertDocument(int32_t pos, const TWPDocument &source);
    // The same at the end of the last paragraph, without counting the body: composing a long
    // document part by part stays linear in its parts.
    void JoinDocument(const TWPDocument &source);
    // Takes page, header and footer settings and the styles this document lacks.
    void CopyProperties(const TWPDocument &source);

    // Tables of the header.
    std::vector<TWPFont> Fonts;
    std::vector<uint32_t> Colors; // 0xRRGGBB; entry 0 is "automatic"
    std::vector<TWPStyleDef> Styles;
    TWPPageSetup Page; // of the first section
    TWPListKind EndnoteNumbers = TWPListKind::Decimal; // how endnotes are numbered
    std::vector<TWPSection> Sections; // the sections after the first, see TWPParagraph::Section
    std::map<TWPHeaderKind, TWPParagraphs> HeaderFooter;
    // A later section's own headers and footers, by section number (1 = Sections[0]); a
    // section without one of a kind takes that of the section before it.
    std::map<std::pair<uint16_t, TWPHeaderKind>, TWPParagraphs> SectionHeaderFooter;

    // Numbered things the characters refer to.
    std::vector<TWPTable> Tables; // table number n is Tables[n - 1]
    std::map<uint32_t, TWPMarker> Markers;
    std::map<uint32_t, TWPObject> Objects;
    std::map<uint32_t, TWPField> Fields;
    std::map<uint32_t, TWPParagraphs> Notes; // footnote text by its reference's field number

    int32_t FontNr(const std::string &name);             // added when missing (slot 255 when full)
    const std::string &FontName(int32_t nr) const;        // empty for a free slot
    // A character Windows-1250 lacks as a byte of a symbol font (added when missing):
    // false when no symbol font has it.
    bool SymbolChar(uint32_t unicode, char &byte, uint8_t &fontNr);
    uint8_t ColorNr(uint32_t rgb);                        // added when missing (0 when full)
    uint32_t ColorOf(uint8_t nr) const;                   // 0 for automatic or unknown
    const TWPStyleDef *StyleByNr(int32_t nr) const;
    const TWPStyleDef *StyleByName(const std::string &name) const;
    int32_t NewTable(const std::string &name, int32_t gap, int32_t left, int32_t align);
    uint32_t NewMarker(uint8_t kind, const std::string &text);
    uint32_t AddObject(TWPObject object);
    uint32_t AddField(TWPField field);
    // Copies field nr of another document (a footnote with its note); 0 when it has none.
    uint32_t AddFieldFrom(const TWPDocument &source, uint32_t nr);

private:
    void InsertDocumentAt(size_t index, int32_t position, const TWPDocument &source);

    TWPParagraphs FBody;
};

// Copies a paragraph block.
TWPParagraphs CopyParagraphs(const TWPParagraphs &source);

// What a bullet list shows: its bullet, or the text of several characters that stands for it
// (RTF's {\pntxtb c.1.}).
std::string WPBulletText(const TWPList &l);
// A number in the format of a list kind ("12", "xii", "L", ...); decimal for the others.
std::string WPFormatListNumber(int32_t n, TWPListKind kind);
// What stands before each paragraph of a block: the bullet, or the number between its
// texts; empty for a paragraph without a list. A numbered paragraph carries on the count
// of the paragraph before it when that has the same list, else it starts at Start.
std::vector<std::string> WPListLabels(const TWPParagraphs &block);
// The paragraph whose count paragraph i carries on (-1: it starts anew): the one right before
// it with the same list; an outline level's count runs on past paragraphs of deeper levels.
int32_t WPListContinues(const TWPParagraphs &block, size_t i);
