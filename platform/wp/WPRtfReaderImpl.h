// The RTF reader's own declarations, shared by its files only: the formatting state that
// groups save and restore, the keyword table and the reader. The scanner is in
// WPRtfReader.cpp, the keyword handlers by destination in WPRtfFormatting.cpp (character,
// paragraph, table, page), WPRtfFonts.cpp, WPRtfFields.cpp, WPRtfPictures.cpp and
// WPRtfLists.cpp, the keyword table in WPRtfKeywords.cpp.
#pragma once

#include "WPCodePage.h"
#include "WPDocument.h"
#include "WPRtfReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wprtf {

enum class TDest : uint8_t {
    Text,       // characters go into the current block
    Skip,       // never reached: skipped groups are passed over at once
    FontTable,
    ColorTable,
    StyleSheet,
    StyleEntry,
    FieldInst,
    Picture,
    Marker,
    ParId,
    FieldNr,
    TableName,
    ObjectInfo,
    ListTable,    // list definitions and overrides: numbering formats
    LevelText,    // a list level's number text
    Pn,           // an old-style paragraph numbering ({\pn}): its properties
    PnText,       // the text before or after its number
};

enum class TBorderTarget : uint8_t { None, Par, Cell };

class TRtfReader;

// A control word the reader knows: the handler of its group (character, paragraph, table,
// document, destination) and the datum that tells the handler which property, flag or value
// the word stands for. Words without a row are ignored, their group skipped when starred.
struct TKeyword {
    std::string_view Word;
    void (TRtfReader::*Run)(int32_t data, bool hasParam, int32_t param);
    int32_t Data = 0;
    uint8_t Flags = 0;
};

// TKeyword::Flags
enum : uint8_t {
    kwStarred = 1,        // {\*\word ...} is read as usual rather than skipped
    kwStarredInStyle = 2, // the same, inside a style sheet entry only
    kwUnicode = 4,        // taken even while a \u's fallback characters are being skipped
    kwBin = 8,            // binary data follows: the scanner passes over it
};

// A control word as scanned: its first eight letters packed, so that the lookup compares
// most words in one go.
struct TWord {
    const char *Text = nullptr;
    size_t Size = 0;
    uint64_t Head = 0;
};

constexpr size_t MaxWordSize = 32;

constexpr std::array<bool, 256> kLetter = [] {
    std::array<bool, 256> t{};
    for (int c = 'a'; c <= 'z'; ++c)
        t[static_cast<size_t>(c)] = t[static_cast<size_t>(c - 'a' + 'A')] = true;
    return t;
}();

inline bool IsLetter(char c)
{
    return kLetter[static_cast<unsigned char>(c)];
}

// The letters at p, at most MaxWordSize of them (a longer word is no keyword).
inline TWord ScanWord(const char *p, const char *end)
{
    const char *last = p + std::min(static_cast<size_t>(end - p), MaxWordSize);
    const char *q = p;
    while (q < last && IsLetter(*q))
        ++q;
    const auto size = static_cast<size_t>(q - p);
    uint64_t head = 0;
    if (std::endian::native == std::endian::little && end - p >= 8) {
        std::memcpy(&head, p, 8); // the first letter in the lowest byte, as below
        if (size < 8)
            head &= (uint64_t(1) << (8 * size)) - 1;
    } else {
        for (size_t i = 0; i < std::min<size_t>(size, 8); ++i)
            head |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    }
    return TWord{p, size, head};
}

// Control words are looked up once per word read: a flat open-addressing table keyed by the
// packed head of the word (the general hash map cost a fifth of the reading time).
class TKeywordTable {
public:
    TKeywordTable(const TKeyword *rows, size_t count) : FRows(rows)
    {
        for (size_t r = 0; r < count; ++r) {
            const TWord w = ScanWord(rows[r].Word.data(), rows[r].Word.data() + rows[r].Word.size());
            size_t i = Hash(w);
            while (FSlots[i].Row != 0)
                i = (i + 1) & Mask;
            FSlots[i] = {w.Head, static_cast<uint16_t>(w.Size), static_cast<uint16_t>(r + 1)};
        }
    }
    const TKeyword *Find(const TWord &w) const
    {
        for (size_t i = Hash(w);; i = (i + 1) & Mask) {
            const TSlot &slot = FSlots[i];
            if (slot.Row == 0)
                return nullptr;
            if (slot.Head == w.Head && slot.Size == w.Size &&
                (w.Size <= 8 || Same(FRows[slot.Row - 1].Word.data() + 8, w.Text + 8, w.Size - 8)))
                return &FRows[slot.Row - 1];
        }
    }

private:
    struct TSlot {
        uint64_t Head = 0;
        uint16_t Size = 0;
        uint16_t Row = 0; // 1-based; 0 = free
    };
    static constexpr size_t Size = 1024; // well over three times the number of words
    static constexpr size_t Mask = Size - 1;
    static size_t Hash(const TWord &w)
    {
        return static_cast<size_t>(((w.Head ^ w.Size) * 0x9E3779B97F4A7C15ull) >> 54) & Mask;
    }
    // words are a few letters: compared here rather than through memcmp
    static bool Same(const char *a, const char *b, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
    const TKeyword *FRows;
    std::array<TSlot, Size> FSlots{};
};
// Old-style numbering of a paragraph (\pn): a bullet, or a number in a format
// (the list levels' codes: 0 decimal, 1/2 upper/lower roman, 3/4 upper/lower letter)
// between two texts; "cont" paragraphs carry on the numbering without a number.
struct TPn {
    enum TKind : uint8_t { None, Bullet, Number, Cont } Kind = None;
    int32_t Nfc = 0;
    int32_t Start = 1;
    int32_t FontRtf = -1;
    int32_t Indent = 360;
    uint8_t Level = 0; // outline level, 0 for none
    std::string Before, After;
};

// Formatting state saved and restored with every group.
struct TState {
    TDest Dest = TDest::Text;
    int32_t Ls = 0;  // list of the paragraph (\ls), 0 = none
    int32_t Ilvl = 0;
    TPn Pn;
    TWPCharAttr Attr;
    TWPParProps Props;
    bool InTable = false;
    bool Dbch = false;         // \dbch: the text that follows is double-byte
    bool ShapePicture = false; // inside a shape's picture property ({\sp{\sn pib}{\sv ...}})
    uint16_t DbchCodePage = 0; // of the double-byte text's associated font (\dbch\af); 0 = none
    int Uc = 1;
    int Sink = 0;
    int CodePage = 0; // of the current font; 0 = the document's
};

// Where text goes: the body or a header/footer block, with its paragraph in progress.
struct TSink {
    TWPParagraphs *Block = nullptr;
    // The paragraph in progress: scratch buffers that keep their capacity from paragraph to
    // paragraph; the stored paragraph gets exact copies.
    std::string Text;
    TWPCharAttrs Attrs;
    bool CurUsed = false; // something was put into the paragraph since the last paragraph end
    int32_t TableNr = 0, Row = 0, Column = 0;
    size_t RowStart = 0;
    int Depth = 0; // group depth that opened the sink
    bool Note = false; // a footnote's text
    bool Endnote = false; // an endnote's text
    uint32_t NoteNr = 0;  // the note's field
    // the paragraph's {\pntext} or {\listtext} in Text: dropped when its {\pn} becomes the
    // list attribute
    int PnTextDepth = -1;
    size_t PnTextFrom = 0, PnTextTo = 0;
};

// A list level: number format (\levelnfc: 0 decimal, 1/2 upper/lower roman, 3/4 upper/lower
// letter, 23 bullet, 255 none), first number and number text (its first byte is the length,
// bytes below 9 stand for the numbers of the levels).
struct TListLevel {
    int32_t Nfc = 0;
    int32_t Start = 1;
    std::string Text;
    int32_t Follow = 0;      // \levelfollow: what follows the number: 0 a tab, 1 a space, 2 nothing
    bool SymbolFont = false; // the number's font is a symbol font: its bullet byte stands for no letter
    int32_t FontNr = -1;     // the document's font of the level's \f; -1 when the font table lacks it
};

struct TRowDef {
    int32_t Gap = 108, Left = 0, Align = 0, Height = 0, Keep = 0, Header = 0;
    std::vector<TWPCellDef> Cells;
    std::vector<bool> Merged; // per cell: \clmrg, part of the cell before it
    TWPCellDef Pending;
    bool PendingMerged = false;
};

struct TOpenField {
    int Depth;
    std::string Inst;
    bool Started = false;
    uint32_t Nr = 0;
    TWPCharAttr Attr;
    uint32_t Wanted = 0; // number the writer gave it
};

struct TPicture {
    int Depth = 0;
    std::string Type;
    std::string Data;
    bool TooBig = false;
    bool HasInfo = false;
    int Nibble = -1;
    int32_t WGoal = 0, HGoal = 0, ScaleX = 100, ScaleY = 100, Cw = 0, Ch = 0;
    uint32_t Wanted = 0;
    int32_t ShapeW = 0, ShapeH = 0; // the size of the shape that holds it; 0 = none
    bool Floating = false;          // a shape's picture: placed at the shape's offset
    TWPObject Obj;
};

constexpr int32_t MaxShapeTwips = 31680; // 22 inches, as far as the layout reaches

// A shape's rectangle (\shpleft ... \shpbottom) in twips.
struct TShapeRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    int32_t FromX = 0, FromY = 0; // as TWPObject's; -1: the shape's posrelh/posrelv says
    int32_t Wrap = 1, Behind = 0; // \shpwr, \shpfblwtxt
};

// The refusal of a file of more paragraphs than WPMaxParagraphs.
[[noreturn]] void RefuseParagraphs();
// The refusal of a file of more text than WPMaxTextBytes.
[[noreturn]] void RefuseText();
// The refusal of a file of more format runs than WPMaxFormatRuns.
[[noreturn]] void RefuseRuns();

class TRtfReader {
public:
    TRtfReader(const char *data, size_t size, TWPDocument &doc)
        : P(data), End(data + size), Doc(doc), Table(Keywords())
    {
    }

    void Run();
    // Refused past them (a file's bounds); a report composed in memory has none.
    size_t MaxParagraphs = SIZE_MAX;
    size_t MaxText = SIZE_MAX;
    size_t MaxRuns = SIZE_MAX;

private:
    void OpenGroup();
    void SkipStarred(const TState &s);
    void CloseGroup();
    void SkipGroup();
    void ControlWord();
    // The control words, by group: each row names the handler and the datum it needs.
    static const TKeyword KeywordRows[];
    static const TKeywordTable &Keywords();
    void BeginCollect(TDest d);
    uint8_t MappedColor(int32_t colorNr) const;
    // character formatting
    void CharPlain(int32_t, bool, int32_t);
    void CharToggle(int32_t bit, bool hasParam, int32_t param);
    void CharOff(int32_t bits, bool, int32_t);
    void CharScript(int32_t bit, bool, int32_t);
    void CharShift(int32_t bit, bool hasParam, int32_t param);
    void CharSize(int32_t, bool hasParam, int32_t param);
    void CharColor(int32_t, bool, int32_t param);
    void CharBackground(int32_t, bool, int32_t param);
    void Symbol(int32_t c, bool, int32_t);
    void LineBreak(int32_t, bool, int32_t);
    void UnicodeChar(int32_t, bool, int32_t param);
    // paragraph formatting
    void ParDefault(int32_t, bool, int32_t);
    template <int32_t TWPParProps::*Field, int32_t Lo = INT32_MIN, int32_t Hi = INT32_MAX>
    void ParValue(int32_t, bool, int32_t param);
    void ParAlign(int32_t align, bool, int32_t);
    void ParFlag(int32_t bit, bool, int32_t);
    void ParFlagToggle(int32_t bit, bool hasParam, int32_t param);
    void ParColor(int32_t, bool, int32_t param);
    void ParEnd(int32_t, bool, int32_t);
    void PageBreak(int32_t flag, bool, int32_t);
    void SectionEnd(int32_t, bool, int32_t);
    void SectionDefault(int32_t, bool, int32_t);
    void SectionBreak(int32_t continuous, bool, int32_t);
    void TabStop(int32_t, bool, int32_t param);
    void TabKind(int32_t kind, bool, int32_t);
    void TabFill(int32_t fill, bool, int32_t);
    void ParBorder(int32_t sides, bool, int32_t);
    void BorderWidth(int32_t, bool, int32_t param);
    void BorderColor(int32_t, bool, int32_t param);
    void BorderStyle(int32_t style, bool, int32_t);
    void BorderSpacing(int32_t, bool, int32_t param);
    void BorderNone(int32_t, bool, int32_t);
    // tables
    void InTable(int32_t, bool, int32_t);
    void CellEnd(int32_t, bool, int32_t);
    void RowEnd(int32_t, bool, int32_t);
    void RowDefault(int32_t, bool, int32_t);
    template <int32_t TRowDef::*Field>
    void RowValue(int32_t, bool, int32_t param);
    template <int32_t TRowDef::*Field>
    void RowFlag(int32_t, bool, int32_t);
    void RowAlign(int32_t align, bool, int32_t);
    void CellRight(int32_t, bool, int32_t param);
    void CellBorder(int32_t sides, bool, int32_t);
    void CellShading(int32_t, bool, int32_t param);
    void CellMerged(int32_t, bool, int32_t);
    void CellVAlign(int32_t align, bool, int32_t);
    // document and section
    void DocCodePageOf(int32_t, bool, int32_t param);
    void DefaultFont(int32_t, bool, int32_t param);
    void DocCodePageIs(int32_t codePage, bool, int32_t);
    void UnicodeSkip(int32_t, bool, int32_t param);
    template <int32_t TWPPageSetup::*Field>
    void PageValue(int32_t, bool, int32_t param);
    template <int32_t TWPPageSetup::*Field, int32_t Hi = INT32_MAX>
    void PageSize(int32_t, bool, int32_t param);
    template <bool TWPPageSetup::*Field>
    void PageFlag(int32_t, bool, int32_t);
    // fonts, colours, styles
    void Font(int32_t, bool, int32_t param);
    void FontCharset(int32_t, bool, int32_t param);
    void AssociatedFont(int32_t, bool, int32_t param);
    void CharRange(int32_t dbch, bool, int32_t);
    void FontFamily(int32_t family, bool, int32_t);
    void ColorPart(int32_t part, bool, int32_t param);
    void Style(int32_t, bool, int32_t param);
    void CharStyle(int32_t, bool, int32_t param);
    void OtherStyle(int32_t, bool, int32_t param);
    template <int32_t TWPStyleDef::*Field>
    void StyleLink(int32_t, bool, int32_t param);
    // destinations
    void Ignore(int32_t, bool, int32_t) {}
    void SetDest(int32_t dest, bool, int32_t);
    void FontTableBegin(int32_t, bool, int32_t);
    void SkipDestination(int32_t, bool, int32_t);
    void HeaderFooter(int32_t kind, bool, int32_t);
    void FieldBegin(int32_t, bool, int32_t);
    void FieldInstruction(int32_t, bool, int32_t);
    void FieldResult(int32_t, bool, int32_t);
    void FieldNrBegin(int32_t, bool, int32_t);
    void PageNumberField(int32_t, bool, int32_t);
    void PictureBegin(int32_t, bool, int32_t);
    void PictureType(int32_t type, bool, int32_t);
    template <int32_t TPicture::*Field, int32_t Lo = INT32_MIN, int32_t Hi = INT32_MAX>
    void PictureValue(int32_t, bool, int32_t param);
    void ObjectInfoBegin(int32_t, bool, int32_t);
    void ObjectTag(int32_t, bool, int32_t param);
    void ObjectWriteMode(int32_t, bool, int32_t param);
    void ShapeTextFollows(int32_t yes, bool, int32_t);
    void ShapeResult(int32_t, bool, int32_t);
    void ShapeBegin(int32_t, bool, int32_t);
    template <int32_t TShapeRect::*Field>
    void ShapeValue(int32_t, bool, int32_t param);
    template <int32_t TShapeRect::*Field>
    void ShapeFrom(int32_t from, bool, int32_t);
    void PlaceFloating(TWPObject &o) const;
    void ShapeProperty(int32_t, bool, int32_t);
    void ShapePictureBegin(int32_t, bool, int32_t);
    void NonShapePicture(int32_t, bool, int32_t);
    void ListTableBegin(int32_t, bool, int32_t);
    void ListBegin(int32_t, bool, int32_t);
    void ListLevelBegin(int32_t, bool, int32_t);
    void ListIdentifier(int32_t, bool, int32_t param);
    void LevelFormat(int32_t, bool, int32_t param);
    void LevelStart(int32_t, bool, int32_t param);
    void LevelFollow(int32_t, bool, int32_t param);
    void LevelTextBegin(int32_t, bool, int32_t);
    void ListOverride(int32_t, bool, int32_t param);
    void ListLevelOfPar(int32_t, bool, int32_t param);
    void ListTextBegin(int32_t, bool, int32_t);
    void PnBegin(int32_t, bool, int32_t);
    void PnTextBegin(int32_t after, bool, int32_t);
    void PnKind(int32_t kind, bool, int32_t);
    void PnLevel(int32_t, bool, int32_t param);
    void PnFormat(int32_t nfc, bool, int32_t);
    template <int32_t TPn::*Field, int32_t Lo = INT32_MIN, int32_t Hi = INT32_MAX>
    void PnValue(int32_t, bool, int32_t param);
    void FootnoteBegin(int32_t, bool, int32_t);
    void NoteNumber(int32_t, bool, int32_t);
    void NoteIsEndnote(int32_t, bool, int32_t);
    void EndnoteFormat(int32_t kind, bool, int32_t);
    void NoteWanted(int32_t, bool, int32_t param);
    void MarkerBegin(int32_t, bool, int32_t);
    void CollectInText(int32_t dest, bool, int32_t);
    void OwnNumber(int32_t, bool, int32_t param);
    void MarkerKindOf(int32_t, bool, int32_t param);
    void MarkerCharOf(int32_t, bool, int32_t param);
    // \uN: the character in Windows-1250, its fallback bytes skipped.
    void Unicode(int32_t param);
    bool SymbolText(uint32_t cp);
    unsigned char SymbolFontByte(uint32_t cp) const;
    void Text(unsigned char c);
    void EndParagraph(TSink &sink, bool cell);
    TWPCharAttr LabelAttr(const TSink &s, size_t dropFrom, size_t dropTo, int32_t labelFont) const;
    void EndRow(TSink &sink);
    void FlushSink(TSink &sink);
    void OpenSink(TWPParagraphs &block);
    void StartField();
    void EndPicture();
    void EndStyle();
    void CommitFont();

    TState &St() { return Stack.back(); }
    const TState &St() const { return Stack.back(); }
    TSink &Sink()
    {
        const auto i = static_cast<size_t>(St().Sink);
        return Sinks[i < Sinks.size() ? i : 0];
    }
    void PutChar(char c, const TWPCharAttr &attr) { PutText(&c, 1, attr); }
    void PutText(const char *text, size_t n, const TWPCharAttr &attr)
    {
        TSink &s = Sink();
        const TWPCharAttrs &attrs = s.Attrs; // const: a changeable record would spread the runs out
        if ((attrs.empty() || !(attrs.back() == attr)) && ++RunsRead > MaxRuns)
            RefuseRuns();
        s.Attrs.Append(n, attr);
        s.Text.append(text, n);
        s.CurUsed = true;
    }
    TWPCharAttr DefaultAttr() const
    {
        TWPCharAttr a;
        a.Size = 24;
        a.FontNr = DefFont;
        return a;
    }
    int CodePage() { return St().CodePage ? St().CodePage : DocCodePage; }
    // Double-byte text may take its font from the associated one (\dbch\af) while \f names
    // a Latin font: the pairs are then decoded through the associated font's page.
    int TextCodePage()
    {
        const TState &s = St();
        return s.Dbch && wpcp::IsDoubleByte(s.DbchCodePage) ? s.DbchCodePage : CodePage();
    }
    // A byte of the file as Windows-1250; font names and marker codes stay raw.
    unsigned char Decode(unsigned char b)
    {
        const TDest d = St().Dest;
        if (d == TDest::Marker)
            return b;
        if (d == TDest::FontTable) {
            const int cp = wpcp::CodePageOfCharset(FontEntry.Charset);
            return wpcp::Recode(b, cp == 0 || cp == 42 ? DocCodePage : cp);
        }
        const int cp = TextCodePage();
        if (LeadByte != 0) {
            // the trail byte, also a plain letter: the pair is one character
            const unsigned char lead = LeadByte;
            LeadByte = 0;
            return wpcp::FromUnicode(wpcp::DoubleByteToUnicode(lead, b, cp));
        }
        if (wpcp::IsDoubleByte(cp) && b >= 0x80) {
            if (wpcp::IsLeadByte(b, cp)) {
                LeadByte = b;
                return 0;
            }
            return '?';
        }
        return wpcp::Recode(b, cp);
    }

    const char *P;
    const char *End;
    TWPDocument &Doc;
    const TKeywordTable &Table;
    std::vector<TState> Stack;
    std::vector<TSink> Sinks;
    int SkipChars = 0;
    int DocCodePage = 1252;
    uint8_t DefFont = 0;
    int DefFontRtf = 0;
    bool FontsRead = false;

    // font table
    std::unordered_map<int32_t, uint8_t> FontMap;
    std::unordered_map<int32_t, int> FontCodePage;
    int32_t FontRtfNr = -1;
    TWPFont FontEntry;
    bool InFontEntry = false;
    // colour table
    std::vector<uint8_t> ColorMap;
    std::array<int, 3> Rgb{}; // red, green, blue
    bool ColorSet = false;
    // style sheet
    TWPStyleDef StyleEntry;
    int StyleDepth = 0;
    // tables
    TRowDef RowDef;
    TWPTab NextTab;
    TBorderTarget BorderTarget = TBorderTarget::None;
    uint8_t BorderSides = 0; // the sides the last border word named
    std::string PendingTableName;
    // fields, markers, pictures
    std::vector<TOpenField> Fields;
    std::string CollectText;
    int CollectDepth = -1;
    uint32_t MarkerNr = 0;
    uint8_t MarkerKind = 0;
    char MarkerChar = '@';
    std::vector<TPicture> Pictures;
    int Depth = 0;
    int Overflow = 0;      // groups opened beyond the depth cap
    bool Opened = false;   // the document's group was opened
    uint32_t BreakPending = 0; // \page, \column: the next body paragraph starts a page or a column
    // Sections: after a \sect the page words belong to the next section, which begins with
    // the next body paragraph.
    bool SectionPending = false;
    TWPSection NextSection;
    uint16_t CurSection = 0;
    TWPPageSetup &PageTarget() { return SectionPending ? NextSection.Page : Doc.Page; }
    // The document's page (\paperw, \margl...): what each \sectd starts from.
    TWPPageSetup DocumentPage;
    bool NewTableNext = false;     // our table name group: the next row begins a new table
    bool ShapeText = false;        // a shape's text was read: its fallback result is skipped
    TShapeRect Shape;              // of the shape being read
    uint32_t ShapeObject = 0;      // the picture the shape brought (its properties may follow it)
    bool ShapePictRead = false;    // {\*\shppict} was read: the {\nonshppict} after it is skipped
    bool HighSurrogate = false;    // \u gave the first half of a character beyond the BMP
    unsigned char LeadByte = 0;    // a double-byte character's lead byte was read
    int32_t FontEntryDepth = -1;   // group depth of the font entry being read
    // Footnotes: the reference mark is a field, the note's text is kept under its number.
    int FootnoteNr = 0;
    int EndnoteNr = 0;
    uint32_t PendingNote = 0; // reference mark read, its note not yet
    uint32_t WantedNote = 0;  // number our writer gave the next mark
    uint32_t NoteField(TWPFieldKind kind, const TWPCharAttr &attr, const std::string &text);
    // Lists: numbers for paragraphs that do not bring their own.
    std::unordered_map<int32_t, std::vector<TListLevel>> Lists; // by \listid
    std::unordered_map<int32_t, int32_t> ListOfLs;               // \ls -> \listid
    std::vector<TListLevel> ListLevels;                          // of the list being read
    int32_t ListIdRead = 0;
    int ListDepth = -1;
    std::unordered_map<int32_t, std::array<int32_t, 9>> ListCounters; // by \ls; 0 = not started
    // The label of the next paragraph of a list level; labelFont: the symbol font its bullet
    // byte is in, -1 for a text font.
    std::string ListNumber(int32_t ls, int32_t level, int32_t &labelFont);
    bool IsSymbolFontNr(int32_t nr) const;
    bool ListDefined(int32_t ls) const;
    TWPList PnList(const TPn &pn);
    TPn PnRead; // the {\pn} group being read
    int PnDepth = -1;
    bool PnAfter = false; // its text group is \pntxta
    size_t ParagraphsRead = 0; // of every block, against MaxParagraphs
    size_t TextRead = 0;       // characters of every block, against MaxText
    size_t RunsRead = 0;       // runs of one attribute in every paragraph, against MaxRuns
};


// A list level's number format (\levelnfc, \pndec...) as the model's kind.
inline TWPListKind KindOfNfc(int32_t nfc)
{
    switch (nfc) {
    case 1:
        return TWPListKind::UpperRoman;
    case 2:
        return TWPListKind::LowerRoman;
    case 3:
        return TWPListKind::UpperLetter;
    case 4:
        return TWPListKind::LowerLetter;
    default:
        return TWPListKind::Decimal;
    }
}

inline uint8_t Byte(int32_t v)
{
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// The handlers the keyword table instantiates per field: here, where the table sees them.

template <int32_t TWPParProps::*Field, int32_t Lo, int32_t Hi>
void TRtfReader::ParValue(int32_t, bool, int32_t param)
{
    St().Props.*Field = std::clamp(param, Lo, Hi);
}

template <int32_t TRowDef::*Field>
void TRtfReader::RowValue(int32_t, bool, int32_t param)
{
    RowDef.*Field = param;
}

template <int32_t TRowDef::*Field>
void TRtfReader::RowFlag(int32_t, bool, int32_t)
{
    RowDef.*Field = 1;
}

// document: a word of the document's page, not only of the section
template <int32_t TWPPageSetup::*Field>
void TRtfReader::PageValue(int32_t document, bool, int32_t param)
{
    PageTarget().*Field = param;
    if (document)
        DocumentPage.*Field = param;
}

// A size of at least a twip; a zero default tab step would put endless stops on a line.
template <int32_t TWPPageSetup::*Field, int32_t Hi>
void TRtfReader::PageSize(int32_t document, bool, int32_t param)
{
    if (param <= 0)
        return;
    (Field == &TWPPageSetup::DefaultTab ? Doc.Page : PageTarget()).*Field = std::min(param, Hi);
    if (document)
        DocumentPage.*Field = std::min(param, Hi);
}

template <bool TWPPageSetup::*Field>
void TRtfReader::PageFlag(int32_t document, bool, int32_t)
{
    PageTarget().*Field = true;
    if (document)
        DocumentPage.*Field = true;
}

template <int32_t TWPStyleDef::*Field>
void TRtfReader::StyleLink(int32_t, bool, int32_t param)
{
    if (St().Dest == TDest::StyleEntry)
        StyleEntry.*Field = param;
}

template <int32_t TPicture::*Field, int32_t Lo, int32_t Hi>
void TRtfReader::PictureValue(int32_t, bool, int32_t param)
{
    if (!Pictures.empty())
        Pictures.back().*Field = std::clamp(param, Lo, Hi);
}

template <int32_t TShapeRect::*Field>
void TRtfReader::ShapeValue(int32_t, bool, int32_t param)
{
    Shape.*Field = std::clamp(param, -MaxShapeTwips, MaxShapeTwips);
    if (Field == &TShapeRect::Left || Field == &TShapeRect::Top)
        return; // the picture is not yet read
    if (auto it = Doc.Objects.find(ShapeObject); it != Doc.Objects.end())
        PlaceFloating(it->second);
}

// \shpbxpage, \shpbymargin...: what the offset counts from
template <int32_t TShapeRect::*Field>
void TRtfReader::ShapeFrom(int32_t from, bool, int32_t)
{
    Shape.*Field = from;
    if (auto it = Doc.Objects.find(ShapeObject); it != Doc.Objects.end())
        PlaceFloating(it->second);
}

template <int32_t TPn::*Field, int32_t Lo, int32_t Hi>
void TRtfReader::PnValue(int32_t, bool, int32_t param)
{
    if (St().Dest == TDest::Pn)
        PnRead.*Field = std::clamp(param, Lo, Hi);
}

}  // namespace wprtf
