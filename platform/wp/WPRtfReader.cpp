#include "WPRtfReader.h"

#include "Cp1250.h"
#include "QXException.h"
#include "Streams.h"
#include "WPCellWidth.h"
#include "WPCodePage.h"
#include "WPFontMap.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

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

bool IsLetter(char c)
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
};

struct TRowDef {
    int32_t Gap = 108, Left = 0, Align = 0, Height = 0, Keep = 0;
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

// Bytes of a run of plain text: printable ASCII other than the three RTF specials.
constexpr std::array<bool, 256> kPlainText = [] {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x80; ++c)
        t[static_cast<size_t>(c)] = c != '\\' && c != '{' && c != '}';
    return t;
}();

class TRtfReader {
public:
    TRtfReader(const char *data, size_t size, TWPDocument &doc)
        : P(data), End(data + size), Doc(doc), Table(Keywords())
    {
    }

    void Run();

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
    void PutChar(char c, const TWPCharAttr &attr);
    void EndParagraph(TSink &sink, bool cell);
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
    std::string ListNumber(int32_t ls, int32_t level);
    bool ListDefined(int32_t ls) const;
    TWPList PnList(const TPn &pn);
    TPn PnRead; // the {\pn} group being read
    int PnDepth = -1;
    bool PnAfter = false; // its text group is \pntxta
};

TWPListKind KindOfNfc(int32_t nfc)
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

// Whether \ls names a list of the list table.
bool TRtfReader::ListDefined(int32_t ls) const
{
    auto list = ListOfLs.find(ls);
    auto def = list == ListOfLs.end() ? Lists.end() : Lists.find(list->second);
    return def != Lists.end() && !def->second.empty();
}

// The number of the next paragraph of a list level: counts it and restarts the deeper levels.
std::string TRtfReader::ListNumber(int32_t ls, int32_t level)
{
    auto list = ListOfLs.find(ls);
    auto def = list == ListOfLs.end() ? Lists.end() : Lists.find(list->second);
    if (def == Lists.end() || def->second.empty())
        return {};
    const std::vector<TListLevel> &levels = def->second;
    level = std::clamp(level, 0, static_cast<int32_t>(std::min<size_t>(levels.size(), 9)) - 1);
    std::array<int32_t, 9> &count = ListCounters.try_emplace(ls).first->second;
    count[static_cast<size_t>(level)] =
        count[static_cast<size_t>(level)] ? count[static_cast<size_t>(level)] + 1 : levels[static_cast<size_t>(level)].Start;
    for (size_t l = static_cast<size_t>(level) + 1; l < count.size(); ++l)
        count[l] = 0;
    const TListLevel &lv = levels[static_cast<size_t>(level)];
    if (lv.Nfc == 255)
        return {};
    const char *follow = lv.Follow == 1 ? " " : lv.Follow == 2 ? "" : "\t";
    if (lv.Nfc == 23) {
        // the level's own bullet where a text font has it ("–", "o", "-"); "•" for a symbol
        // font's byte or a character the file could not give. Symbol's 0xB7 and Wingdings'
        // 0xA7 are the usual bullets: a writer that leaves the level's font out of the font
        // table (LibreOffice) makes them "·" and "§".
        const auto c = lv.Text.size() >= 2 ? static_cast<unsigned char>(lv.Text[1]) : 0;
        const bool own = !lv.SymbolFont && c > ' ' && c != '?' && c != 0xA7 && c != 0xB7;
        return std::string(1, own ? static_cast<char>(c) : '\x95') + follow;
    }
    std::string out;
    const size_t n = lv.Text.empty() ? 0 : std::min<size_t>(static_cast<unsigned char>(lv.Text[0]), lv.Text.size() - 1);
    for (size_t i = 1; i <= n; ++i) {
        const auto c = static_cast<unsigned char>(lv.Text[i]);
        if (c < 9) {
            const size_t l = c;
            if (l < levels.size())
                out += WPFormatListNumber(std::max(count[l], levels[l].Start), KindOfNfc(levels[l].Nfc));
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + follow;
}

// The list attribute of an old-style numbered paragraph; "cont" paragraphs get none.
TWPList TRtfReader::PnList(const TPn &pn)
{
    TWPList l;
    l.Start = pn.Start;
    l.Indent = pn.Indent;
    if (pn.Kind == TPn::Bullet) {
        auto f = FontMap.find(pn.FontRtf);
        const bool symbol = f != FontMap.end() && f->second < Doc.Fonts.size() && Doc.Fonts[f->second].Charset == 2;
        l.Kind = TWPListKind::Bullet;
        if (!symbol && !pn.Before.empty() && static_cast<unsigned char>(pn.Before[0]) > ' ')
            l.Bullet = pn.Before[0];
    } else if (pn.Kind == TPn::Number) {
        l.Kind = KindOfNfc(pn.Nfc);
        l.Level = pn.Level;
        l.Before = pn.Before;
        l.After = pn.After;
    }
    return l;
}

int32_t ClampParam(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, -2000000000, 2000000000));
}

uint8_t Byte(int32_t v)
{
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

int HexValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void TRtfReader::Run()
{
    Doc.Clear();
    Doc.Fonts.clear();
    Doc.Paragraphs().clear();
    Stack.reserve(64);
    Stack.push_back(TState());
    St().Attr = DefaultAttr();
    Sinks.reserve(8);
    OpenSink(Doc.Paragraphs());
    Sinks[0].Depth = -1;

    while (P < End) {
        const unsigned char c = static_cast<unsigned char>(*P);
        switch (c) {
        case '{':
            ++P;
            OpenGroup();
            break;
        case '}':
            ++P;
            CloseGroup();
            if (Opened && Depth == 0 && Overflow == 0)
                P = End; // the document ends here: what follows (a NUL, another document) is not ours
            break;
        case '\\':
            ControlWord();
            break;
        case '\r':
        case '\n':
            ++P;
            break;
        default:
            if (St().Dest == TDest::Text && SkipChars == 0 && kPlainText[c] && LeadByte == 0) {
                // fast path: a run of plain ASCII text
                const char *q = P + 1;
                while (q < End && kPlainText[static_cast<unsigned char>(*q)])
                    ++q;
                TSink &s = Sink();
                const auto n = static_cast<size_t>(q - P);
                s.Attrs.Append(n, St().Attr);
                s.Text.append(P, n);
                s.CurUsed = true;
                P = q;
            } else {
                ++P;
                Text(Decode(c));
            }
        }
    }
    // Unclosed groups: take what was read.
    while (Stack.size() > 1)
        CloseGroup();
    FlushSink(Sinks[0]);
    if (Doc.Paragraphs().empty())
        Doc.Paragraphs().push_back(std::make_unique<TWPParagraph>());
    if (Doc.Fonts.empty())
        Doc.Fonts.push_back(TWPFont{"Arial", 238, 2});
    if (Doc.Colors.empty())
        Doc.Colors.push_back(0);
}

void TRtfReader::OpenGroup()
{
    Opened = true;
    SkipChars = 0;
    LeadByte = 0;
    if (static_cast<int>(Stack.size()) > WPMaxGroupDepth) {
        // deeper groups are flattened into the deepest one: their text is kept, but a
        // destination we skip is skipped there too (HTML tags of a mail, its fonts)
        ++Overflow;
        SkipStarred(St());
        return;
    }
    Stack.push_back(Stack.back());
    ++Depth;
    TState &s = St();
    if (s.Dest == TDest::StyleSheet) {
        s.Dest = TDest::StyleEntry;
        StyleEntry = TWPStyleDef();
        StyleEntry.Attr = DefaultAttr();
        StyleDepth = Depth;
        s.Attr = StyleEntry.Attr;
        s.Props = TWPParProps();
        CollectText.clear();
    } else if (s.Dest == TDest::FontTable) {
        // a font entry of its own
    }
    SkipStarred(s);
}

// A starred destination is decided by the control word that follows: read as usual when
// we know the word, otherwise the group is passed over.
void TRtfReader::SkipStarred(const TState &s)
{
    if (End - P >= 2 && P[0] == '\\' && P[1] == '*') {
        P += 2;
        const char *q = P;
        while (q < End && (*q == '\r' || *q == '\n'))
            ++q;
        P = q;
        if (P < End && *P == '\\') {
            const TKeyword *kw = Table.Find(ScanWord(P + 1, End));
            const uint8_t flags = kw == nullptr ? 0 : kw->Flags;
            if ((flags & kwStarred) || ((flags & kwStarredInStyle) && s.Dest == TDest::StyleEntry))
                return; // read as usual
        }
        SkipGroup();
    }
}

void TRtfReader::CloseGroup()
{
    SkipChars = 0;
    LeadByte = 0;
    if (Overflow > 0) {
        --Overflow;
        return;
    }
    if (Stack.size() <= 1)
        return; // a stray brace: ignore
    const TDest dest = Stack.back().Dest;
    const bool own = Depth == CollectDepth; // the group that began collecting ends
    bool putMarker = false, endPicture = false, setParId = false;
    uint32_t parId = 0;
    switch (dest) {
    case TDest::StyleEntry:
        if (Depth == StyleDepth)
            EndStyle();
        break;
    case TDest::FontTable:
        // only the entry's own group ends it: {\*\panose} or {\*\fname} before the name do not
        if (InFontEntry && Depth == FontEntryDepth)
            CommitFont();
        break;
    case TDest::FieldInst:
        if (own && !Fields.empty())
            Fields.back().Inst += CollectText;
        break;
    case TDest::Marker:
        putMarker = own;
        break;
    case TDest::ParId:
        if (own) {
            std::from_chars(CollectText.data(), CollectText.data() + CollectText.size(), parId);
            setParId = true;
        }
        break;
    case TDest::LevelText:
        if (own && !ListLevels.empty())
            ListLevels.back().Text = CollectText;
        break;
    case TDest::ListTable:
        if (Depth == ListDepth) {
            Lists[ListIdRead] = std::move(ListLevels);
            ListLevels.clear();
            ListDepth = -1;
        }
        break;
    case TDest::TableName:
        if (own) {
            PendingTableName = CollectText;
            NewTableNext = true;
        }
        break;
    case TDest::FieldNr:
        if (own && !Fields.empty())
            std::from_chars(CollectText.data(), CollectText.data() + CollectText.size(), Fields.back().Wanted);
        break;
    case TDest::PnText:
        if (own && CollectText.size() < 32)
            (PnAfter ? PnRead.After : PnRead.Before) += CollectText;
        break;
    case TDest::ObjectInfo:
        if (own && !Pictures.empty())
            Pictures.back().Obj.Name = CollectText;
        break;
    case TDest::Picture:
        endPicture = !Pictures.empty() && Pictures.back().Depth == Depth;
        break;
    default:
        break;
    }
    if (own)
        CollectDepth = -1;
    if (Sinks.size() > 1 && Sinks.back().Depth == Depth) {
        FlushSink(Sinks.back());
        Sinks.pop_back();
    }
    const bool endField = !Fields.empty() && Fields.back().Depth == Depth;
    const bool endPn = dest == TDest::Pn && Depth == PnDepth;
    if (TSink &sink = Sink(); sink.PnTextDepth == Depth) {
        sink.PnTextTo = sink.Text.size();
        sink.PnTextDepth = -1;
    }
    Stack.pop_back();
    --Depth;
    if (endPn) {
        St().Pn = PnRead;
        PnDepth = -1;
    }
    if (setParId)
        St().Props.ParId = parId;
    if (putMarker && St().Dest == TDest::Text) {
        if (MarkerNr == 0 || Doc.Markers.count(MarkerNr))
            MarkerNr = Doc.Markers.empty() ? 1 : Doc.Markers.rbegin()->first + 1;
        Doc.Markers[MarkerNr] = TWPMarker{MarkerKind, CollectText};
        TWPCharAttr a = St().Attr;
        a.Style |= afsIsFootnote;
        a.Ref = MarkerNr;
        PutChar(MarkerChar, a);
    }
    if (endPicture)
        EndPicture();
    if (endField) {
        if (!Fields.back().Started)
            StartField();
        TWPCharAttr a = Fields.back().Attr;
        Fields.pop_back();
        a.Style = (a.Style & ~afsFieldStart) | afsFieldEnd;
        PutChar(WPFieldEndChar, a);
    }
}

// Passes over the rest of the group whose "{" was read, without interpreting it.
void TRtfReader::SkipGroup()
{
    int depth = 1;
    while (P < End) {
        const char c = *P++;
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0)
                break;
        } else if (c == '\\' && P < End) {
            if (End - P > 3 && std::memcmp(P, "bin", 3) == 0 && P + 3 < End && (P[3] >= '0' && P[3] <= '9')) {
                P += 3;
                int64_t n = 0;
                while (P < End && *P >= '0' && *P <= '9' && n < (int64_t(1) << 40))
                    n = n * 10 + (*P++ - '0');
                if (P < End && *P == ' ')
                    ++P;
                if (n > End - P)
                    throw EQXException("Soubor RTF je poškozený: binární data přesahují konec souboru."_cz);
                P += n;
            } else {
                ++P; // an escaped brace or backslash
            }
        }
    }
    // The group ends as any other, so that what it opened (a block, a field) is closed too.
    CloseGroup();
}

void TRtfReader::ControlWord()
{
    ++P; // backslash
    if (P >= End)
        return;
    const char c = *P;
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
        ++P;
        switch (c) {
        case '\'': {
            if (End - P < 2)
                return;
            const int hi = HexValue(static_cast<unsigned char>(P[0]));
            const int lo = HexValue(static_cast<unsigned char>(P[1]));
            if (hi < 0 || lo < 0)
                return;
            P += 2;
            if (SkipChars > 0) {
                --SkipChars;
                return;
            }
            Text(Decode(static_cast<unsigned char>(hi * 16 + lo)));
            return;
        }
        case '\\':
        case '{':
        case '}':
            Text(static_cast<unsigned char>(c));
            return;
        case '~':
            Text(0xA0);
            return;
        case '_':
            Text('-');
            return;
        case '\r':
        case '\n':
            ParEnd(0, false, 0);
            return;
        case '\t':
            Text('\t');
            return;
        default:
            return; // \- \* \| \: and the like
        }
    }
    LeadByte = 0;
    const TWord word = ScanWord(P, End);
    P += word.Size;
    if (word.Size == MaxWordSize)
        while (P < End && IsLetter(*P))
            ++P; // an overlong word
    bool hasParam = false;
    bool negative = false;
    int64_t value = 0;
    if (P < End && *P == '-' && P + 1 < End && P[1] >= '0' && P[1] <= '9') {
        negative = true;
        ++P;
    }
    int digits = 0;
    while (P < End && *P >= '0' && *P <= '9') {
        if (digits < 12)
            value = value * 10 + (*P - '0');
        ++digits;
        ++P;
        hasParam = true;
    }
    if (P < End && *P == ' ')
        ++P;
    const TKeyword *kw = Table.Find(word);
    const uint8_t flags = kw == nullptr ? 0 : kw->Flags;
    if (flags & kwBin) {
        if (value > End - P)
            throw EQXException("Soubor RTF je poškozený: binární data přesahují konec souboru."_cz);
        if (St().Dest == TDest::Picture && !Pictures.empty() && !Pictures.back().TooBig) {
            if (Pictures.back().Data.size() + static_cast<size_t>(value) > WPMaxPictureBytes)
                Pictures.back().TooBig = true;
            else
                Pictures.back().Data.append(P, static_cast<size_t>(value));
        }
        P += value;
        return;
    }
    if (!(flags & kwUnicode)) {
        if (SkipChars > 0) {
            --SkipChars;
            return;
        }
        if (kw == nullptr)
            return;
    }
    (this->*kw->Run)(kw->Data, hasParam, ClampParam(negative ? -value : value));
}

void TRtfReader::OpenSink(TWPParagraphs &block)
{
    TSink s;
    s.Block = &block;
    s.Depth = Depth;
    Sinks.push_back(std::move(s));
    St().Sink = static_cast<int>(Sinks.size()) - 1;
}

void TRtfReader::FlushSink(TSink &sink)
{
    // The paragraph after the last break only counts when something was put into it.
    if (sink.CurUsed || sink.Block->empty())
        EndParagraph(sink, false);
    if (sink.TableNr != 0 && sink.RowStart < sink.Block->size())
        EndRow(sink);
}

void TRtfReader::PutChar(char c, const TWPCharAttr &attr)
{
    TSink &s = Sink();
    s.Attrs.Append(1, attr);
    s.Text.push_back(c);
    s.CurUsed = true;
}

void TRtfReader::Text(unsigned char c)
{
    if (SkipChars > 0) {
        --SkipChars;
        return;
    }
    switch (St().Dest) {
    case TDest::Text:
        if (c < 0x20 && c != '\t')
            return; // control bytes are no text
        PutChar(static_cast<char>(c), St().Attr);
        return;
    case TDest::FontTable:
        if (c == ';')
            CommitFont();
        else if (c >= 0x20)
            FontEntry.Name.push_back(static_cast<char>(c));
        return;
    case TDest::ColorTable:
        if (c == ';') {
            ColorMap.push_back(ColorSet ? Doc.ColorNr(static_cast<uint32_t>(Rgb[0] << 16 | Rgb[1] << 8 | Rgb[2])) : 0);
            Rgb = {};
            ColorSet = false;
        }
        return;
    case TDest::LevelText:
        CollectText.push_back(static_cast<char>(c)); // placeholders are bytes below 9
        return;
    case TDest::StyleEntry:
    case TDest::FieldInst:
    case TDest::Marker:
    case TDest::ParId:
    case TDest::FieldNr:
    case TDest::TableName:
    case TDest::ObjectInfo:
    case TDest::PnText:
        if (c != '\r' && c != '\n')
            CollectText.push_back(static_cast<char>(c));
        return;
    case TDest::Picture:
        if (!Pictures.empty() && !Pictures.back().TooBig) {
            TPicture &pic = Pictures.back();
            const int v = HexValue(c);
            if (v < 0)
                return;
            if (pic.Nibble < 0) {
                pic.Nibble = v;
            } else {
                if (pic.Data.size() >= WPMaxPictureBytes)
                    pic.TooBig = true;
                else
                    pic.Data.push_back(static_cast<char>(pic.Nibble * 16 + v));
                pic.Nibble = -1;
            }
        }
        return;
    default:
        return;
    }
}

void TRtfReader::CommitFont()
{
    if (!FontEntry.Name.empty() && FontEntry.Name.back() == ';')
        FontEntry.Name.pop_back();
    if (FontRtfNr >= 0 && !FontMap.count(FontRtfNr) && Doc.Fonts.size() < 256) {
        const int cp = wpcp::CodePageOfCharset(FontEntry.Charset);
        TWPFont f = FontEntry;
        if (FontRtfNr == DefFontRtf)
            DefFont = static_cast<uint8_t>(Doc.Fonts.size());
        FontMap[FontRtfNr] = static_cast<uint8_t>(Doc.Fonts.size());
        FontCodePage[FontRtfNr] = cp;
        Doc.Fonts.push_back(std::move(f));
    }
    FontEntry = TWPFont();
    FontEntry.Charset = 1;
    FontRtfNr = -1;
    InFontEntry = false;
}

void TRtfReader::EndStyle()
{
    while (!CollectText.empty() && (CollectText.back() == ';' || CollectText.back() == ' '))
        CollectText.pop_back();
    const size_t first = CollectText.find_first_not_of(' ');
    StyleEntry.Name = first == std::string::npos ? std::string() : CollectText.substr(first);
    StyleEntry.Props = St().Props;
    StyleEntry.Attr = St().Attr;
    if (StyleEntry.Number >= 0)
        Doc.Styles.push_back(StyleEntry);
    CollectText.clear();
}

void TRtfReader::EndParagraph(TSink &s, bool cell)
{
    auto done = std::make_unique_for_overwrite<TWPParagraph>(); // its members initialise it
    TWPParagraph &p = *done;
    // old-style numbering becomes the paragraph's attribute (also where the paragraph is in a
    // list of the list table as well), a list of the list table alone its text
    TWPList list = PnList(St().Pn);
    size_t dropFrom = 0, dropTo = 0; // the number text the attribute replaces
    std::string number;
    const bool listed = St().Ls > 0 && ListDefined(St().Ls);
    const bool defined = list.Kind == TWPListKind::None && listed;
    if (list.Kind != TWPListKind::None && listed)
        ListNumber(St().Ls, St().Ilvl); // it counts in its list all the same
    if (list.Kind != TWPListKind::None || defined) {
        // the list's own number, not the one the writing program put in as text (pandoc
        // writes "1." before the items of a bullet list)
        if (s.PnTextTo > s.PnTextFrom && s.PnTextTo <= s.Text.size()) {
            dropFrom = s.PnTextFrom;
            dropTo = s.PnTextTo;
        }
        if (defined)
            number = ListNumber(St().Ls, St().Ilvl);
    }
    const size_t size = number.size() + s.Text.size() - (dropTo - dropFrom);
    p.Text.reserve(size);
    p.Text.append(number).append(s.Text, 0, dropFrom).append(s.Text, dropTo);
    const TWPCharAttrs &attrs = s.Attrs;
    if (number.empty() && dropTo == 0) {
        p.Attrs = attrs;
    } else {
        p.Attrs.Append(number.size(), s.Text.empty() ? St().Attr : attrs[0]);
        p.Attrs.Append(attrs, 0, dropFrom);
        p.Attrs.Append(attrs, dropTo, attrs.size());
    }
    s.PnTextDepth = -1;
    s.PnTextFrom = s.PnTextTo = 0;
    p.Props = St().Props;
    p.Props.List = std::move(list);
    if (&s == &Sinks[0]) {
        p.Props.Flags |= std::exchange(BreakPending, 0u);
        // a section begins with its first paragraph: one after a last \sect makes none
        if (SectionPending && Doc.Sections.size() < 0xFFFF) {
            Doc.Sections.push_back(NextSection);
            CurSection = static_cast<uint16_t>(Doc.Sections.size());
        }
        SectionPending = false;
        p.Section = CurSection;
    }
    p.DefaultAttr = St().Attr;
    p.DefaultAttr.Style &= ~(afsIsFootnote | afsIsObject | afsFieldStart | afsFieldEnd);
    p.DefaultAttr.Ref = 0;
    const bool inTable = St().InTable || cell;
    if (inTable) {
        if (NewTableNext && s.TableNr != 0 && s.RowStart == s.Block->size()) {
            s.TableNr = 0; // a table right after the one before: not a row of it
        }
        NewTableNext = false;
        if (s.TableNr == 0) {
            s.TableNr = Doc.NewTable(PendingTableName, RowDef.Gap, RowDef.Left, RowDef.Align);
            PendingTableName.clear();
            s.Row = s.Column = 0;
            s.RowStart = s.Block->size();
        }
        p.HasCell = true;
        p.Cell.TableNr = s.TableNr;
        p.Cell.Row = s.Row;
        p.Cell.Column = s.Column;
        p.Props.Flags |= paprIsTable;
    } else {
        if (s.TableNr != 0 && s.RowStart < s.Block->size())
            EndRow(s);
        s.TableNr = 0;
        p.HasCell = false;
        p.Cell = TWPCellDef();
        p.Props.Flags &= ~paprIsTable;
    }
    s.Block->push_back(std::move(done));
    s.Text.clear();
    s.Attrs.clear();
    s.CurUsed = false;
    if (cell)
        ++s.Column;
}

void TRtfReader::EndRow(TSink &s)
{
    // Horizontally merged cells are one cell reaching to the last one's edge: the merged
    // cells' own (empty) paragraphs go, any text they hold joins the first cell.
    const bool anyMerged = std::find(RowDef.Merged.begin(), RowDef.Merged.end(), true) != RowDef.Merged.end();
    std::vector<TWPCellDef> merged;
    if (anyMerged)
        merged = RowDef.Cells;
    std::vector<TWPCellDef> &cells = anyMerged ? merged : RowDef.Cells;
    std::vector<size_t> owner(anyMerged ? cells.size() : 0);
    size_t kept = cells.size();
    for (size_t c = 0; c < owner.size(); ++c) {
        if (c == 0)
            kept = 0;
        if (c > 0 && RowDef.Merged[c]) {
            owner[c] = owner[c - 1];
            cells[owner[c]].CellX = cells[c].CellX;
        } else {
            owner[c] = c;
            ++kept;
        }
    }
    if (kept < cells.size()) {
        std::vector<size_t> index(cells.size()); // a cell's column among the kept ones
        for (size_t c = 0, n = 0; c < cells.size(); ++c)
            index[c] = owner[c] == c ? n++ : index[owner[c]];
        auto &block = *s.Block;
        for (size_t i = s.RowStart; i < block.size();) {
            TWPParagraph &p = *block[i];
            const size_t col = static_cast<size_t>(std::max(0, p.Cell.Column));
            if (!p.HasCell || col >= cells.size()) {
                ++i;
                continue;
            }
            if (owner[col] != col && p.Text.empty()) {
                block.erase(block.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            p.Cell.Column = static_cast<int32_t>(index[col]); // merged cells follow their first one
            ++i;
        }
        std::vector<TWPCellDef> compact;
        for (size_t c = 0; c < cells.size(); ++c)
            if (owner[c] == c)
                compact.push_back(cells[c]);
        merged = std::move(compact);
    }
    // a cell past the row's definitions gets the edge our writer has to give it
    const size_t columns = s.Block->empty() || s.RowStart >= s.Block->size()
                               ? 0
                               : static_cast<size_t>(std::max(0, s.Block->back()->Cell.Column)) + 1;
    int32_t edge = RowDef.Left;
    for (size_t i = s.RowStart; i < s.Block->size(); ++i) {
        TWPParagraph &p = *(*s.Block)[i];
        if (!p.HasCell)
            continue;
        const size_t col = static_cast<size_t>(std::max(0, p.Cell.Column));
        if (col < cells.size()) {
            const TWPCellDef &d = cells[col];
            p.Cell.CellX = d.CellX;
            p.Cell.Border = d.Border;
            p.Cell.ShadingColor = d.ShadingColor;
            p.Cell.VAlign = d.VAlign;
        } else if (i == s.RowStart || (*s.Block)[i - 1]->Cell.Column != p.Cell.Column) {
            p.Cell.CellX = WPCellEdgeAfter(edge, WPDefaultCellWidth(Doc.Page, columns));
        } else {
            p.Cell.CellX = (*s.Block)[i - 1]->Cell.CellX;
        }
        edge = std::max(edge, p.Cell.CellX);
        p.Cell.RowHeight = RowDef.Height;
        p.Cell.KeepRow = RowDef.Keep != 0;
    }
    ++s.Row;
    s.Column = 0;
    s.RowStart = s.Block->size();
}

uint32_t TRtfReader::NoteField(TWPFieldKind kind, const TWPCharAttr &attr, const std::string &text)
{
    TWPField field;
    field.Kind = kind;
    uint32_t nr = WantedNote;
    WantedNote = 0;
    if (nr != 0 && !Doc.Fields.count(nr))
        Doc.Fields[nr] = field;
    else
        nr = Doc.AddField(field);
    TWPCharAttr a = attr;
    a.Ref = nr;
    a.Style |= afsFieldStart;
    PutChar(WPFieldStartChar, a);
    for (const char c : text)
        PutChar(c, attr);
    a.Style = (a.Style & ~afsFieldStart) | afsFieldEnd;
    PutChar(WPFieldEndChar, a);
    return nr;
}

void TRtfReader::StartField()
{
    TOpenField &f = Fields.back();
    f.Started = true;
    std::string inst = f.Inst;
    size_t a = inst.find_first_not_of(" \t");
    std::string word = a == std::string::npos ? std::string() : inst.substr(a, inst.find_first_of(" \t", a) - a);
    for (auto &ch : word)
        ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    TWPField field;
    if (word == "PAGE") {
        field.Kind = TWPFieldKind::PageNumber;
    } else if (word == "NUMPAGES" || word == "SECTIONPAGES") {
        field.Kind = TWPFieldKind::PageCount;
    } else if (word == "MERGEFIELD") {
        field.Kind = TWPFieldKind::Merge;
        size_t b = inst.find_first_not_of(" \t", a + word.size());
        if (b != std::string::npos)
            field.Name = inst.substr(b, inst.find_first_of(" \t", b) - b);
    } else {
        while (!inst.empty() && inst.back() == ' ')
            inst.pop_back();
        field.Name = inst.substr(a == std::string::npos ? inst.size() : a);
    }
    if (f.Wanted != 0 && !Doc.Fields.count(f.Wanted)) {
        f.Nr = f.Wanted;
        Doc.Fields[f.Nr] = field;
    } else {
        f.Nr = Doc.AddField(field);
    }
    f.Attr = St().Attr;
    f.Attr.Style |= afsFieldStart;
    f.Attr.Ref = f.Nr;
    PutChar(WPFieldStartChar, f.Attr);
}

void TRtfReader::EndPicture()
{
    TPicture pic = std::move(Pictures.back());
    Pictures.pop_back();
    const bool usable = !pic.TooBig && (pic.Type == "PNG" || pic.Type == "JPEG") && !pic.Data.empty();
    if (!usable && !pic.HasInfo)
        return;
    TWPObject &o = pic.Obj;
    if (usable) {
        o.Type = pic.Type;
        o.Data = std::move(pic.Data);
    }
    if (pic.Floating)
        PlaceFloating(o);
    // a floating picture stands where its shape is anchored, in the shape's size
    o.Width = pic.ShapeW > 0 ? pic.ShapeW : static_cast<int32_t>(int64_t(pic.WGoal) * pic.ScaleX / 100);
    o.Height = pic.ShapeH > 0 ? pic.ShapeH : static_cast<int32_t>(int64_t(pic.HGoal) * pic.ScaleY / 100);
    // our own pictures say their natural size, also when it is none
    o.ContentsWidth = pic.Cw || pic.HasInfo ? pic.Cw : pic.WGoal;
    o.ContentsHeight = pic.Ch || pic.HasInfo ? pic.Ch : pic.HGoal;
    TWPCharAttr a = St().Attr;
    a.Style |= afsIsObject;
    if (pic.Wanted != 0 && !Doc.Objects.count(pic.Wanted)) {
        a.Ref = pic.Wanted;
        Doc.Objects[a.Ref] = std::move(o);
    } else {
        a.Ref = Doc.AddObject(std::move(o));
    }
    if (pic.Floating)
        ShapeObject = a.Ref;
    PutChar(WPObjectChar, a);
}

void TRtfReader::Unicode(int32_t param)
{
    const TState &s = St();
    const uint32_t cp = static_cast<uint32_t>(param < 0 ? param + 65536 : param);
    SkipChars = 0;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        // the first half of a pair: the second gives the one character
        HighSurrogate = true;
        SkipChars = s.Uc;
        return;
    }
    const bool second = cp >= 0xDC00 && cp <= 0xDFFF;
    HighSurrogate = false;
    if (cp >= 0xF020 && cp <= 0xF0FF && s.Dest == TDest::LevelText && !ListLevels.empty())
        ListLevels.back().SymbolFont = true; // a symbol font's byte, whatever font the level names

    const unsigned char b = second ? '?'
                            : (s.CodePage == 42 && cp < 0x100) ? static_cast<unsigned char>(cp)
                            : s.CodePage == 42                  ? SymbolFontByte(cp)
                                                                : wpcp::FromUnicode(cp);
    if (b == '?' && cp != '?' && !second && s.Dest == TDest::Text && SymbolText(cp)) {
        SkipChars = s.Uc;
    } else if (b == '?' && cp != '?' && s.Uc > 0) {
        return; // not in Windows-1250: the file's own fallback text follows and is taken
    } else {
        Text(b);
        SkipChars = s.Uc;
    }
    // The fallback is most often one \'xx: passed over here, as the main loop would.
    while (SkipChars > 0 && End - P >= 4 && P[0] == '\\' && P[1] == '\'' &&
           HexValue(static_cast<unsigned char>(P[2])) >= 0 && HexValue(static_cast<unsigned char>(P[3])) >= 0) {
        P += 4;
        --SkipChars;
    }
}

// A character written as \u in a symbol font (as we and Word write them): the font's own
// byte for it, the fallback byte first, so that the text keeps its font.
unsigned char TRtfReader::SymbolFontByte(uint32_t cp) const
{
    if (cp >= 0xF020 && cp <= 0xF0FF)
        return static_cast<unsigned char>(cp & 0xFF);
    const std::string &font = Doc.FontName(St().Attr.FontNr);
    if (End - P >= 4 && P[0] == '\\' && P[1] == '\'') {
        const int hi = HexValue(static_cast<unsigned char>(P[2])), lo = HexValue(static_cast<unsigned char>(P[3]));
        if (hi >= 0 && lo >= 0 && WPSymbolChar(font, static_cast<unsigned char>(hi * 16 + lo)) == cp)
            return static_cast<unsigned char>(hi * 16 + lo);
    }
    for (unsigned b = 0x21; b < 0x100; ++b)
        if (WPSymbolChar(font, static_cast<unsigned char>(b)) == cp)
            return static_cast<unsigned char>(b);
    return wpcp::FromUnicode(cp);
}

// A bullet, arrow or Greek letter Windows-1250 lacks, as a symbol font's byte.
bool TRtfReader::SymbolText(uint32_t cp)
{
    if (Doc.Fonts.empty()) // the default font stays font 0
        Doc.Fonts.push_back(TWPFont{"Arial", 238, 2});
    TWPCharAttr a = St().Attr;
    char byte = 0;
    if (!Doc.SymbolChar(cp, byte, a.FontNr))
        return false;
    PutChar(byte, a);
    return true;
}

void TRtfReader::BeginCollect(TDest d)
{
    St().Dest = d;
    CollectText.clear();
    CollectDepth = Depth;
}

uint8_t TRtfReader::MappedColor(int32_t colorNr) const
{
    return static_cast<size_t>(colorNr) < ColorMap.size() && colorNr >= 0 ? ColorMap[static_cast<size_t>(colorNr)] : 0;
}

// --- character formatting

void TRtfReader::CharPlain(int32_t, bool, int32_t)
{
    TState &s = St();
    s.Attr = DefaultAttr();
    s.CodePage = FontCodePage.count(DefFontRtf) ? FontCodePage[DefFontRtf] : 0;
    s.Dbch = false;
    s.DbchCodePage = 0;
}

// \b, \i, \ul...: on, off with a zero parameter
void TRtfReader::CharToggle(int32_t bit, bool hasParam, int32_t param)
{
    uint16_t &style = St().Attr.Style;
    style = (hasParam ? param : 1) ? style | static_cast<uint32_t>(bit) : style & ~static_cast<uint32_t>(bit);
}

void TRtfReader::CharOff(int32_t bits, bool, int32_t)
{
    St().Attr.Style &= ~static_cast<uint32_t>(bits);
}

// \super, \sub: the one replaces the other
void TRtfReader::CharScript(int32_t bit, bool, int32_t)
{
    uint16_t &style = St().Attr.Style;
    style = (style & ~(afsSuper | afsSub)) | static_cast<uint32_t>(bit);
}

// \up, \dn: a zero shift ends both
void TRtfReader::CharShift(int32_t bit, bool hasParam, int32_t param)
{
    uint16_t &style = St().Attr.Style;
    style &= ~(afsSuper | afsSub);
    if (!hasParam || param != 0)
        style |= static_cast<uint32_t>(bit);
}

void TRtfReader::CharSize(int32_t, bool hasParam, int32_t param)
{
    St().Attr.Size = static_cast<uint16_t>(std::clamp(hasParam ? param : 24, 1, 3276));
}

void TRtfReader::CharColor(int32_t, bool, int32_t param)
{
    St().Attr.Color = MappedColor(param);
}

void TRtfReader::CharBackground(int32_t, bool, int32_t param)
{
    St().Attr.BKColor = MappedColor(param);
}

// A character written as a word (\emdash, \tab...)
void TRtfReader::Symbol(int32_t c, bool, int32_t)
{
    Text(static_cast<unsigned char>(c));
}

void TRtfReader::LineBreak(int32_t, bool, int32_t)
{
    if (St().Dest == TDest::Text)
        PutChar('\n', St().Attr);
}

void TRtfReader::UnicodeChar(int32_t, bool, int32_t param)
{
    Unicode(param);
}

// --- paragraph formatting

void TRtfReader::ParDefault(int32_t, bool, int32_t)
{
    TState &s = St();
    s.Props = TWPParProps();
    s.InTable = false;
    s.Ls = 0;
    s.Ilvl = 0;
    s.Pn = TPn();
    BorderTarget = TBorderTarget::None;
}

template <int32_t TWPParProps::*Field, int32_t Lo, int32_t Hi>
void TRtfReader::ParValue(int32_t, bool, int32_t param)
{
    St().Props.*Field = std::clamp(param, Lo, Hi);
}

void TRtfReader::ParAlign(int32_t align, bool, int32_t)
{
    St().Props.Align = static_cast<TWPAlign>(align);
}

void TRtfReader::ParFlag(int32_t bit, bool, int32_t)
{
    St().Props.Flags |= static_cast<uint32_t>(bit);
}

void TRtfReader::ParFlagToggle(int32_t bit, bool hasParam, int32_t param)
{
    uint32_t &flags = St().Props.Flags;
    flags = (hasParam ? param : 1) ? flags | static_cast<uint32_t>(bit) : flags & ~static_cast<uint32_t>(bit);
}

void TRtfReader::ParColor(int32_t, bool, int32_t param)
{
    St().Props.ColorNr = MappedColor(param);
}

// \par, and \nestcell, \nestrow: a nested table's cells become paragraphs
void TRtfReader::ParEnd(int32_t, bool, int32_t)
{
    if (St().Dest == TDest::Text)
        EndParagraph(Sink(), false);
}

// The break belongs to the next paragraph, not to the formatting state: {\page} in a
// group keeps it, and the paragraphs after the next one do not inherit it.
void TRtfReader::PageBreak(int32_t flag, bool, int32_t)
{
    const TState &s = St();
    if (s.Dest == TDest::Text && s.Sink == 0) {
        if (Sink().CurUsed)
            EndParagraph(Sink(), false);
        BreakPending |= static_cast<uint32_t>(flag);
    }
}

void TRtfReader::SectionEnd(int32_t, bool, int32_t)
{
    const TState &s = St();
    if (s.Dest != TDest::Text)
        return;
    if (Sink().CurUsed)
        EndParagraph(Sink(), false);
    if (s.Sink != 0)
        return;
    // the next section starts with the setup of this one; its own words follow
    if (!SectionPending)
        NextSection = TWPSection{CurSection == 0 ? Doc.Page : Doc.Sections[CurSection - 1u].Page, false};
    SectionPending = true;
}

// \sectd: the section's setup from the document's page, not from the section before
// (a later section of A4 after a first one of another size)
void TRtfReader::SectionDefault(int32_t, bool, int32_t)
{
    if (St().Dest != TDest::Text || St().Sink != 0)
        return;
    TWPPageSetup page = DocumentPage;
    page.DefaultTab = Doc.Page.DefaultTab;
    if (SectionPending)
        NextSection = TWPSection{page, false};
    else if (CurSection == 0)
        Doc.Page = page;
}

// \sbknone and the other section breaks
void TRtfReader::SectionBreak(int32_t continuous, bool, int32_t)
{
    if (SectionPending)
        NextSection.Continuous = continuous != 0;
}

void TRtfReader::TabStop(int32_t, bool, int32_t param)
{
    std::vector<TWPTab> &tabs = St().Props.Tabs;
    if (tabs.size() < 128) {
        NextTab.Pos = param;
        tabs.push_back(NextTab);
    }
    NextTab = TWPTab();
}

void TRtfReader::TabKind(int32_t kind, bool, int32_t)
{
    NextTab.Kind = static_cast<TWPTabKind>(kind);
}

void TRtfReader::TabFill(int32_t fill, bool, int32_t)
{
    NextTab.Fill = static_cast<TWPTabFill>(fill);
}

void TRtfReader::ParBorder(int32_t sides, bool, int32_t)
{
    TState &s = St();
    if (s.Dest != TDest::Text && s.Dest != TDest::StyleEntry)
        return;
    s.Props.Border.Sides |= static_cast<uint8_t>(sides);
    BorderTarget = TBorderTarget::Par;
    BorderSides = static_cast<uint8_t>(sides);
}

// \brdrnone, \brdrtbl, \brdrnil: the sides just named have no line
void TRtfReader::BorderNone(int32_t, bool, int32_t)
{
    const auto keep = static_cast<uint8_t>(~BorderSides);
    if (BorderTarget == TBorderTarget::Par)
        St().Props.Border.Sides &= keep;
    else if (BorderTarget == TBorderTarget::Cell)
        RowDef.Pending.Border.Sides &= keep;
}

// The border words that follow a side belong to the paragraph's or the cell's border.
void TRtfReader::BorderWidth(int32_t, bool, int32_t param)
{
    const auto width = static_cast<int16_t>(std::clamp(param, 0, 32767));
    if (BorderTarget == TBorderTarget::Par)
        St().Props.Border.Width = width;
    else if (BorderTarget == TBorderTarget::Cell)
        RowDef.Pending.Border.Width = width;
}

void TRtfReader::BorderColor(int32_t, bool, int32_t param)
{
    const uint8_t c = MappedColor(param);
    if (BorderTarget == TBorderTarget::Par)
        St().Props.Border.Color = c;
    else if (BorderTarget == TBorderTarget::Cell)
        RowDef.Pending.Border.Color = c;
}

void TRtfReader::BorderStyle(int32_t style, bool, int32_t)
{
    if (BorderTarget == TBorderTarget::Par)
        St().Props.Border.Style |= static_cast<uint8_t>(style);
}

// twips in RTF, whole points in the model (a byte)
void TRtfReader::BorderSpacing(int32_t, bool, int32_t param)
{
    if (BorderTarget == TBorderTarget::Par)
        St().Props.Border.Spacing = static_cast<uint8_t>(std::clamp(param / 20, 0, 255));
}

// --- tables

void TRtfReader::InTable(int32_t, bool, int32_t)
{
    St().InTable = true;
}

void TRtfReader::CellEnd(int32_t, bool, int32_t)
{
    if (St().Dest == TDest::Text)
        EndParagraph(Sink(), true);
}

void TRtfReader::RowEnd(int32_t, bool, int32_t)
{
    if (St().Dest != TDest::Text)
        return;
    if (Sink().CurUsed)
        EndParagraph(Sink(), true);
    if (Sink().TableNr != 0)
        EndRow(Sink());
}

void TRtfReader::RowDefault(int32_t, bool, int32_t)
{
    RowDef = TRowDef();
    BorderTarget = TBorderTarget::None;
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

void TRtfReader::RowAlign(int32_t align, bool, int32_t)
{
    RowDef.Align = align;
}

// \cellx ends a cell's definition
void TRtfReader::CellRight(int32_t, bool, int32_t param)
{
    RowDef.Pending.CellX = param;
    if (RowDef.Cells.size() < 1024) {
        RowDef.Merged.push_back(RowDef.PendingMerged && !RowDef.Cells.empty());
        RowDef.Cells.push_back(RowDef.Pending);
    }
    RowDef.Pending = TWPCellDef();
    RowDef.PendingMerged = false;
    BorderTarget = TBorderTarget::None;
}

void TRtfReader::CellBorder(int32_t sides, bool, int32_t)
{
    RowDef.Pending.Border.Sides |= static_cast<uint8_t>(sides);
    BorderTarget = TBorderTarget::Cell;
    BorderSides = static_cast<uint8_t>(sides);
}

void TRtfReader::CellMerged(int32_t, bool, int32_t)
{
    RowDef.PendingMerged = true;
}

void TRtfReader::CellShading(int32_t, bool, int32_t param)
{
    RowDef.Pending.ShadingColor = MappedColor(param);
}

void TRtfReader::CellVAlign(int32_t align, bool, int32_t)
{
    RowDef.Pending.VAlign = static_cast<uint8_t>(align);
}

// --- document and section

void TRtfReader::DocCodePageOf(int32_t, bool, int32_t param)
{
    if (wpcp::IsKnownCodePage(wpcp::WindowsCodePage(param)))
        DocCodePage = wpcp::WindowsCodePage(param);
}

// \mac, \pc, \pca: the document's character set without \ansicpg
void TRtfReader::DocCodePageIs(int32_t codePage, bool, int32_t)
{
    DocCodePage = codePage;
}

void TRtfReader::DefaultFont(int32_t, bool, int32_t param)
{
    DefFontRtf = param;
}

void TRtfReader::UnicodeSkip(int32_t, bool, int32_t param)
{
    St().Uc = std::clamp(param, 0, 8);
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

// --- fonts, colours, styles

// \f: in the font table the entry's number, elsewhere the font of the text
void TRtfReader::Font(int32_t, bool, int32_t param)
{
    TState &s = St();
    if (s.Dest == TDest::FontTable) {
        if (InFontEntry)
            CommitFont();
        FontRtfNr = param;
        InFontEntry = true;
        FontEntryDepth = Depth;
        return;
    }
    auto it = FontMap.find(param);
    s.Attr.FontNr = it == FontMap.end() ? DefFont : it->second;
    auto cp = FontCodePage.find(param);
    s.CodePage = cp == FontCodePage.end() ? 0 : cp->second;
    if (s.Dest == TDest::ListTable && !ListLevels.empty())
        ListLevels.back().SymbolFont |= s.CodePage == 42 || WPIsSymbolFont(Doc.FontName(s.Attr.FontNr));
}

// \af: only the double-byte text's font matters here (its code page)
void TRtfReader::AssociatedFont(int32_t, bool, int32_t param)
{
    TState &s = St();
    if (s.Dest == TDest::FontTable || !s.Dbch)
        return;
    auto cp = FontCodePage.find(param);
    s.DbchCodePage = static_cast<uint16_t>(cp == FontCodePage.end() ? 0 : cp->second);
}

// \loch, \hich (0), \dbch (1)
void TRtfReader::CharRange(int32_t dbch, bool, int32_t)
{
    St().Dbch = dbch != 0;
}

void TRtfReader::FontCharset(int32_t, bool, int32_t param)
{
    // no Windows charset (Mac writers put 256): the text is in the document's code page,
    // as with the default charset 1
    FontEntry.Charset = param > 255 ? 1 : Byte(param);
}

void TRtfReader::FontFamily(int32_t family, bool, int32_t)
{
    FontEntry.Family = static_cast<uint8_t>(family);
}

void TRtfReader::ColorPart(int32_t part, bool, int32_t param)
{
    Rgb[static_cast<size_t>(part)] = Byte(param);
    ColorSet = true;
}

void TRtfReader::Style(int32_t, bool, int32_t param)
{
    TState &s = St();
    if (s.Dest == TDest::StyleEntry)
        StyleEntry.Number = param;
    s.Props.StyleNr = param;
}

void TRtfReader::CharStyle(int32_t, bool, int32_t param)
{
    if (St().Dest == TDest::StyleEntry) {
        StyleEntry.Number = param;
        StyleEntry.CharStyle = true;
    }
}

// \ds, \ts: kept out of the paragraph styles
void TRtfReader::OtherStyle(int32_t, bool, int32_t param)
{
    if (St().Dest == TDest::StyleEntry)
        StyleEntry.Number = -1 - std::abs(param);
}

template <int32_t TWPStyleDef::*Field>
void TRtfReader::StyleLink(int32_t, bool, int32_t param)
{
    if (St().Dest == TDest::StyleEntry)
        StyleEntry.*Field = param;
}

// --- destinations

void TRtfReader::SetDest(int32_t dest, bool, int32_t)
{
    St().Dest = static_cast<TDest>(dest);
}

void TRtfReader::FontTableBegin(int32_t, bool, int32_t)
{
    St().Dest = TDest::FontTable;
    FontsRead = true;
    FontEntry = TWPFont();
    FontEntry.Charset = 1;
}

void TRtfReader::SkipDestination(int32_t, bool, int32_t)
{
    if (Depth > 0)
        SkipGroup();
}

void TRtfReader::HeaderFooter(int32_t kind, bool, int32_t)
{
    if (Depth == 0)
        return;
    TState &s = St();
    if (s.Sink != 0 || s.Dest != TDest::Text) {
        SkipGroup();
        return;
    }
    s.Attr = DefaultAttr();
    s.Props = TWPParProps();
    s.InTable = false;
    // a later section's own, for its pages
    const auto k = static_cast<TWPHeaderKind>(kind);
    const size_t section = SectionPending ? Doc.Sections.size() + 1 : CurSection;
    if (section > 0 && section <= 0xFFFF)
        OpenSink(Doc.SectionHeaderFooter[{static_cast<uint16_t>(section), k}]);
    else
        OpenSink(Doc.HeaderFooter[k]);
    Sinks.back().Block->clear();
}

void TRtfReader::FieldBegin(int32_t, bool, int32_t)
{
    if (St().Dest == TDest::Text && Depth > 0)
        Fields.push_back(TOpenField{Depth, {}, false, 0, {}, 0});
}

void TRtfReader::FieldInstruction(int32_t, bool, int32_t)
{
    if (!Fields.empty() && St().Dest == TDest::Text)
        BeginCollect(TDest::FieldInst);
    else if (Depth > 0)
        SkipGroup();
}

void TRtfReader::FieldResult(int32_t, bool, int32_t)
{
    if (!Fields.empty() && !Fields.back().Started && St().Dest == TDest::Text)
        StartField();
}

// our own number of the field
void TRtfReader::FieldNrBegin(int32_t, bool, int32_t)
{
    if (!Fields.empty() && St().Dest == TDest::Text)
        BeginCollect(TDest::FieldNr);
}

// \chpgn: the page number as a field
void TRtfReader::PageNumberField(int32_t, bool, int32_t)
{
    const TState &s = St();
    if (s.Dest != TDest::Text)
        return;
    TWPField field;
    field.Kind = TWPFieldKind::PageNumber;
    TWPCharAttr a = s.Attr;
    a.Ref = Doc.AddField(field);
    a.Style |= afsFieldStart;
    PutChar(WPFieldStartChar, a);
    PutChar('1', s.Attr);
    a.Style = (a.Style & ~afsFieldStart) | afsFieldEnd;
    PutChar(WPFieldEndChar, a);
}

void TRtfReader::PictureBegin(int32_t, bool, int32_t)
{
    if (St().Dest != TDest::Text || Depth == 0) {
        if (Depth > 0)
            SkipGroup();
        return;
    }
    St().Dest = TDest::Picture;
    Pictures.push_back(TPicture());
    Pictures.back().Depth = Depth;
    if (St().ShapePicture) {
        Pictures.back().ShapeW = std::clamp(Shape.Right - Shape.Left, 0, MaxShapeTwips);
        Pictures.back().ShapeH = std::clamp(Shape.Bottom - Shape.Top, 0, MaxShapeTwips);
        Pictures.back().Floating = true;
        ShapeText = true; // the shape's result is the same picture again
    }
}

// 1 PNG, 2 JPEG, 0 a format we do not keep
void TRtfReader::PictureType(int32_t type, bool, int32_t)
{
    if (!Pictures.empty())
        Pictures.back().Type = type == 1 ? "PNG" : type == 2 ? "JPEG" : "";
}

template <int32_t TPicture::*Field, int32_t Lo, int32_t Hi>
void TRtfReader::PictureValue(int32_t, bool, int32_t param)
{
    if (!Pictures.empty())
        Pictures.back().*Field = std::clamp(param, Lo, Hi);
}

void TRtfReader::ObjectInfoBegin(int32_t, bool, int32_t)
{
    if (St().Dest == TDest::Picture && !Pictures.empty()) {
        Pictures.back().HasInfo = true;
        BeginCollect(TDest::ObjectInfo);
    }
}

void TRtfReader::ObjectTag(int32_t, bool, int32_t param)
{
    if (!Pictures.empty())
        Pictures.back().Obj.Tag = static_cast<uint32_t>(std::max(0, param));
}

void TRtfReader::ObjectWriteMode(int32_t, bool, int32_t param)
{
    if (!Pictures.empty())
        Pictures.back().Obj.WriteMode = Byte(param);
}

// \shpinst, \shptxt: whether the shape brought its own text
void TRtfReader::ShapeTextFollows(int32_t yes, bool, int32_t)
{
    ShapeText = yes != 0;
}

void TRtfReader::ShapeResult(int32_t, bool, int32_t)
{
    if (ShapeText && Depth > 0)
        SkipGroup(); // the frame's text was read from the shape itself
}

// \shp: a new shape, its rectangle not yet known
void TRtfReader::ShapeBegin(int32_t, bool, int32_t)
{
    Shape = TShapeRect();
    ShapeObject = 0;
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

// The shape's place and wrapping on its picture: Word's \shpwr 1 top and bottom, 2, 4 and 5
// around (square, tight, through), 3 none; in front of the text unless \shpfblwtxt.
void TRtfReader::PlaceFloating(TWPObject &o) const
{
    o.Floating = true;
    o.OffsetX = Shape.Left;
    o.OffsetY = Shape.Top;
    o.FromX = static_cast<uint8_t>(std::clamp(Shape.FromX, 0, 2));
    o.FromY = static_cast<uint8_t>(std::clamp(Shape.FromY, 0, 2));
    o.Wrap = Shape.Wrap == 1   ? TWPWrap::TopBottom
             : Shape.Wrap == 3 ? (Shape.Behind ? TWPWrap::Behind : TWPWrap::None)
                               : TWPWrap::Around;
}

// {\sp{\sn name}{\sv value}}: of the shape's properties only its picture ("pib") is read,
// the rest is passed over
void TRtfReader::ShapeProperty(int32_t, bool, int32_t)
{
    if (Depth == 0)
        return;
    const char *q = P;
    auto spaces = [&] {
        while (q < End && (*q == ' ' || *q == '\r' || *q == '\n'))
            ++q;
    };
    auto take = [&](std::string_view w) {
        if (static_cast<size_t>(End - q) < w.size() || std::memcmp(q, w.data(), w.size()) != 0)
            return false;
        q += w.size();
        return true;
    };
    spaces();
    if (St().Dest == TDest::Text && take("{\\sn")) {
        spaces();
        if (take("pib")) {
            spaces();
            if (take("}")) {
                P = q;
                St().ShapePicture = true;
                return;
            }
        }
        // where the offset counts from when \shpbxignore, \shpbyignore say so: margin,
        // page, column or paragraph, character or line
        const bool horizontal = take("posrelh");
        if (horizontal || take("posrelv")) {
            int value = -1;
            spaces();
            if (take("}")) {
                spaces();
                if (take("{\\sv")) {
                    spaces();
                    if (q < End && *q >= '0' && *q <= '3')
                        value = *q - '0';
                }
            }
            int32_t &from = horizontal ? Shape.FromX : Shape.FromY;
            if (from < 0 && value >= 0) {
                static constexpr int32_t kFrom[] = {1, 2, 0, 0};
                from = kFrom[value];
                if (auto it = Doc.Objects.find(ShapeObject); it != Doc.Objects.end())
                    PlaceFloating(it->second);
            }
        }
    }
    SkipGroup();
}

void TRtfReader::ShapePictureBegin(int32_t, bool, int32_t)
{
    ShapePictRead = true;
}

// {\nonshppict}: the same picture for older readers, read only where no {\*\shppict} came
void TRtfReader::NonShapePicture(int32_t, bool, int32_t)
{
    if (ShapePictRead && Depth > 0)
        SkipGroup();
    ShapePictRead = false;
}

void TRtfReader::ListTableBegin(int32_t, bool, int32_t)
{
    if (St().Dest == TDest::Text && Depth > 0)
        St().Dest = TDest::ListTable;
    else if (Depth > 0)
        SkipGroup();
}

void TRtfReader::ListBegin(int32_t, bool, int32_t)
{
    if (St().Dest == TDest::ListTable) {
        ListLevels.clear();
        ListIdRead = 0;
        ListDepth = Depth;
    }
}

void TRtfReader::ListLevelBegin(int32_t, bool, int32_t)
{
    if (St().Dest == TDest::ListTable && ListDepth >= 0 && ListLevels.size() < 9)
        ListLevels.emplace_back();
}

void TRtfReader::ListIdentifier(int32_t, bool, int32_t param)
{
    if (St().Dest == TDest::ListTable)
        ListIdRead = param;
}

void TRtfReader::LevelFormat(int32_t, bool, int32_t param)
{
    if (St().Dest == TDest::ListTable && !ListLevels.empty())
        ListLevels.back().Nfc = param;
}

void TRtfReader::LevelStart(int32_t, bool, int32_t param)
{
    if (St().Dest == TDest::ListTable && !ListLevels.empty())
        ListLevels.back().Start = std::clamp(param, 0, 1000000);
}

void TRtfReader::LevelFollow(int32_t, bool, int32_t param)
{
    if (St().Dest == TDest::ListTable && !ListLevels.empty())
        ListLevels.back().Follow = param;
}

void TRtfReader::LevelTextBegin(int32_t, bool, int32_t)
{
    if (St().Dest == TDest::ListTable && !ListLevels.empty())
        BeginCollect(TDest::LevelText);
}

// \ls: in the list table an override names its list before its number; elsewhere the
// paragraph's list
void TRtfReader::ListOverride(int32_t, bool, int32_t param)
{
    if (St().Dest == TDest::ListTable)
        ListOfLs[param] = ListIdRead;
    else
        St().Ls = param;
}

void TRtfReader::ListLevelOfPar(int32_t, bool, int32_t param)
{
    St().Ilvl = std::clamp(param, 0, 8);
}

// \listtext, \pntext: the paragraph brings its own number
void TRtfReader::ListTextBegin(int32_t, bool, int32_t)
{
    if (St().Dest != TDest::Text)
        return;
    TSink &sink = Sink();
    sink.PnTextDepth = Depth;
    sink.PnTextFrom = sink.PnTextTo = sink.Text.size();
}

void TRtfReader::PnBegin(int32_t, bool, int32_t)
{
    if (St().Dest == TDest::Text && Depth > 0 && PnDepth < 0) {
        PnRead = TPn();
        PnRead.Kind = TPn::Number;
        PnDepth = Depth;
        St().Dest = TDest::Pn;
    } else if (Depth > 0) {
        SkipGroup();
    }
}

// \pntxta, \pntxtb: the text after or before the number
void TRtfReader::PnTextBegin(int32_t after, bool, int32_t)
{
    if (St().Dest == TDest::Pn) {
        PnAfter = after != 0;
        BeginCollect(TDest::PnText);
    }
}

void TRtfReader::PnKind(int32_t kind, bool, int32_t)
{
    if (St().Dest == TDest::Pn) {
        PnRead.Kind = static_cast<TPn::TKind>(kind);
        PnRead.Level = 0;
    }
}

// \pnlvlN: a number of outline level N
void TRtfReader::PnLevel(int32_t, bool, int32_t param)
{
    if (St().Dest != TDest::Pn)
        return;
    PnRead.Kind = TPn::Number;
    PnRead.Level = static_cast<uint8_t>(std::clamp(param, 0, 9));
}

void TRtfReader::PnFormat(int32_t nfc, bool, int32_t)
{
    if (St().Dest == TDest::Pn)
        PnRead.Nfc = nfc;
}

template <int32_t TPn::*Field, int32_t Lo, int32_t Hi>
void TRtfReader::PnValue(int32_t, bool, int32_t param)
{
    if (St().Dest == TDest::Pn)
        PnRead.*Field = std::clamp(param, Lo, Hi);
}

void TRtfReader::FootnoteBegin(int32_t, bool, int32_t)
{
    TState &s = St();
    if (s.Dest != TDest::Text || s.Sink != 0 || Depth == 0) {
        if (Depth > 0)
            SkipGroup();
        return;
    }
    ++FootnoteNr;
    // a note whose mark is the author's own text gets an empty reference here
    uint32_t nr = PendingNote;
    if (nr == 0 || Doc.Notes.count(nr))
        nr = NoteField(TWPFieldKind::Footnote, s.Attr, {});
    PendingNote = 0;
    s.Attr = DefaultAttr();
    s.Props = TWPParProps();
    s.InTable = false;
    OpenSink(Doc.Notes[nr]);
    Sinks.back().Note = true;
    Sinks.back().NoteNr = nr;
}

// \ftnalt: the note being read is an endnote. Its mark in the body was numbered as a
// footnote: it takes the endnote's number instead.
void TRtfReader::NoteIsEndnote(int32_t, bool, int32_t)
{
    TSink &note = Sink();
    if (!note.Note || note.Endnote)
        return;
    note.Endnote = true;
    --FootnoteNr;
    ++EndnoteNr;
    auto field = Doc.Fields.find(note.NoteNr);
    if (field == Doc.Fields.end())
        return;
    field->second.Endnote = true;
    TSink &body = Sinks[0];
    const std::string number = WPFormatListNumber(EndnoteNr, Doc.EndnoteNumbers);
    for (size_t i = body.Text.size(); i-- > 0;) {
        const TWPCharAttrs &attrs = body.Attrs;
        const TWPCharAttr a = attrs[i];
        if (!(a.Style & afsFieldStart) || a.Ref != note.NoteNr)
            continue;
        size_t end = i + 1;
        while (end < body.Text.size() && !((attrs[end].Style & afsFieldEnd) && attrs[end].Ref == a.Ref))
            ++end;
        if (end == i + 1 || end >= body.Text.size())
            break; // the author's own mark
        const TWPCharAttr digit = attrs[i + 1];
        body.Text.replace(i + 1, end - i - 1, number);
        body.Attrs.erase(body.Attrs.begin() + static_cast<std::ptrdiff_t>(i + 1),
                         body.Attrs.begin() + static_cast<std::ptrdiff_t>(end));
        body.Attrs.insert(body.Attrs.begin() + static_cast<std::ptrdiff_t>(i + 1), number.size(), digit);
        break;
    }
}

// \aftnnar, \aftnnrlc...: how endnotes are numbered
void TRtfReader::EndnoteFormat(int32_t kind, bool, int32_t)
{
    Doc.EndnoteNumbers = static_cast<TWPListKind>(kind);
}

// \chftn: the note's number, in the body the next note's, in a note its own
void TRtfReader::NoteNumber(int32_t, bool, int32_t)
{
    const TState &s = St();
    if (s.Dest != TDest::Text)
        return;
    const bool inNote = Sink().Note;
    const std::string number = !inNote              ? std::to_string(FootnoteNr + 1)
                               : Sink().Endnote ? WPFormatListNumber(EndnoteNr, Doc.EndnoteNumbers)
                                                : std::to_string(FootnoteNr);
    if (inNote) {
        NoteField(TWPFieldKind::NoteNumber, s.Attr, number);
    } else if (s.Sink == 0) {
        PendingNote = NoteField(TWPFieldKind::Footnote, s.Attr, number);
    } else {
        for (const char c : number)
            PutChar(c, s.Attr);
    }
}

void TRtfReader::NoteWanted(int32_t, bool, int32_t param)
{
    WantedNote = static_cast<uint32_t>(std::max(0, param));
}

void TRtfReader::MarkerBegin(int32_t, bool, int32_t)
{
    if (St().Dest != TDest::Text)
        return;
    BeginCollect(TDest::Marker);
    MarkerNr = 0;
    MarkerKind = 0;
    MarkerChar = '@';
}

// our paragraph tag and table name: their text is collected
void TRtfReader::CollectInText(int32_t dest, bool, int32_t)
{
    if (St().Dest == TDest::Text)
        BeginCollect(static_cast<TDest>(dest));
}

// \vmnum: the number the writer gave a picture or a marker
void TRtfReader::OwnNumber(int32_t, bool, int32_t param)
{
    if (St().Dest == TDest::ObjectInfo && !Pictures.empty())
        Pictures.back().Wanted = static_cast<uint32_t>(std::max(0, param));
    else
        MarkerNr = static_cast<uint32_t>(std::max(0, param));
}

void TRtfReader::MarkerKindOf(int32_t, bool, int32_t param)
{
    MarkerKind = Byte(param);
}

void TRtfReader::MarkerCharOf(int32_t, bool, int32_t param)
{
    if (!Pictures.empty() && St().Dest == TDest::ObjectInfo)
        return;
    MarkerChar = static_cast<char>(Byte(param));
}

using R = TRtfReader;
constexpr int32_t DestNr(TDest d)
{
    return static_cast<int32_t>(d);
}

const TKeyword TRtfReader::KeywordRows[] = {
    // character formatting
    {"plain", &R::CharPlain},
    {"b", &R::CharToggle, afsBold},
    {"i", &R::CharToggle, afsItalic},
    {"ul", &R::CharToggle, afsUnderline},
    {"uld", &R::CharToggle, afsUnderline},
    {"uldb", &R::CharToggle, afsUnderline},
    {"ulw", &R::CharToggle, afsUnderline},
    {"ulth", &R::CharToggle, afsUnderline},
    {"uldash", &R::CharToggle, afsUnderline},
    {"ulwave", &R::CharToggle, afsUnderline},
    {"ulnone", &R::CharOff, afsUnderline},
    {"strike", &R::CharToggle, afsStrikeOut},
    {"striked", &R::CharToggle, afsStrikeOut},
    {"v", &R::CharToggle, afsHidden},
    {"super", &R::CharScript, afsSuper},
    {"sub", &R::CharScript, afsSub},
    {"nosupersub", &R::CharOff, afsSuper | afsSub},
    {"up", &R::CharShift, afsSuper},
    {"dn", &R::CharShift, afsSub},
    {"fs", &R::CharSize},
    {"cf", &R::CharColor},
    {"cb", &R::CharBackground},
    {"highlight", &R::CharBackground},
    {"chcbpat", &R::CharBackground},
    {"u", &R::UnicodeChar, 0, kwUnicode},
    {"line", &R::LineBreak},
    {"tab", &R::Symbol, '\t'},
    {"emdash", &R::Symbol, 0x97},
    {"endash", &R::Symbol, 0x96},
    {"bullet", &R::Symbol, 0x95},
    {"lquote", &R::Symbol, 0x91},
    {"rquote", &R::Symbol, 0x92},
    {"ldblquote", &R::Symbol, 0x93},
    {"rdblquote", &R::Symbol, 0x94},
    // paragraph formatting
    {"pard", &R::ParDefault},
    {"par", &R::ParEnd},
    {"page", &R::PageBreak, paprPageBreakBefore},
    {"column", &R::PageBreak, paprColumnBreakBefore},
    {"sect", &R::SectionEnd},
    {"sectd", &R::SectionDefault},
    {"sbknone", &R::SectionBreak, 1},
    {"sbkpage", &R::SectionBreak, 0},
    {"sbkcol", &R::SectionBreak, 0},
    {"sbkodd", &R::SectionBreak, 0},
    {"sbkeven", &R::SectionBreak, 0},
    {"ql", &R::ParAlign, static_cast<int32_t>(TWPAlign::Left)},
    {"qc", &R::ParAlign, static_cast<int32_t>(TWPAlign::Center)},
    {"qr", &R::ParAlign, static_cast<int32_t>(TWPAlign::Right)},
    {"qj", &R::ParAlign, static_cast<int32_t>(TWPAlign::Block)},
    {"li", &R::ParValue<&TWPParProps::IndentLeft>},
    {"ri", &R::ParValue<&TWPParProps::IndentRight>},
    {"fi", &R::ParValue<&TWPParProps::IndentFirst>},
    {"sb", &R::ParValue<&TWPParProps::SpaceBefore>},
    {"sa", &R::ParValue<&TWPParProps::SpaceAfter>},
    {"sl", &R::ParValue<&TWPParProps::LineSpacing>},
    {"slmult", &R::ParFlagToggle, paprMultSpacing},
    {"keepn", &R::ParFlag, paprKeepN},
    {"keep", &R::ParFlag, paprKeep},
    {"pagebb", &R::ParFlag, paprPageBreakBefore},
    {"contextualspace", &R::ParFlag, paprContextualSpace},
    {"cbpat", &R::ParColor},
    {"shading", &R::ParValue<&TWPParProps::Shading, 0, 10000>},
    {"tx", &R::TabStop},
    {"tqr", &R::TabKind, static_cast<int32_t>(TWPTabKind::Right)},
    {"tqc", &R::TabKind, static_cast<int32_t>(TWPTabKind::Center)},
    {"tqdec", &R::TabKind, static_cast<int32_t>(TWPTabKind::Decimal)},
    {"tldot", &R::TabFill, static_cast<int32_t>(TWPTabFill::Dots)},
    {"tlhyph", &R::TabFill, static_cast<int32_t>(TWPTabFill::Hyphens)},
    {"tlul", &R::TabFill, static_cast<int32_t>(TWPTabFill::Underline)},
    {"tlth", &R::TabFill, static_cast<int32_t>(TWPTabFill::Thick)},
    {"tleq", &R::TabFill, static_cast<int32_t>(TWPTabFill::Equals)},
    {"tlmdot", &R::TabFill, static_cast<int32_t>(TWPTabFill::MiddleDots)},
    {"brdrt", &R::ParBorder, brdTop},
    {"brdrb", &R::ParBorder, brdBottom},
    {"brdrl", &R::ParBorder, brdLeft},
    {"brdrr", &R::ParBorder, brdRight},
    {"box", &R::ParBorder, brdLeft | brdTop | brdRight | brdBottom},
    {"brdrbtw", &R::ParBorder, brdBetween},
    {"brdrw", &R::BorderWidth},
    {"brdrcf", &R::BorderColor},
    {"brdrdb", &R::BorderStyle, brsDouble},
    {"brdrdot", &R::BorderStyle, brsDotted},
    {"brdrhair", &R::BorderStyle, brsThin},
    {"brsp", &R::BorderSpacing},
    {"brdrnone", &R::BorderNone},
    {"brdrnil", &R::BorderNone},
    {"brdrtbl", &R::BorderNone},
    // tables
    {"intbl", &R::InTable},
    {"cell", &R::CellEnd},
    {"row", &R::RowEnd},
    {"nestcell", &R::ParEnd},
    {"nestrow", &R::ParEnd},
    {"trowd", &R::RowDefault},
    {"trgaph", &R::RowValue<&TRowDef::Gap>},
    {"trleft", &R::RowValue<&TRowDef::Left>},
    {"trrh", &R::RowValue<&TRowDef::Height>},
    {"trkeep", &R::RowFlag<&TRowDef::Keep>},
    {"trql", &R::RowAlign, 0},
    {"trqc", &R::RowAlign, 1},
    {"trqr", &R::RowAlign, 2},
    {"cellx", &R::CellRight},
    {"clbrdrt", &R::CellBorder, brdTop},
    {"clbrdrb", &R::CellBorder, brdBottom},
    {"clbrdrl", &R::CellBorder, brdLeft},
    {"clbrdrr", &R::CellBorder, brdRight},
    {"clcbpat", &R::CellShading},
    {"clmrg", &R::CellMerged},
    {"clvertalc", &R::CellVAlign, 1},
    {"clvertalb", &R::CellVAlign, 2},
    // document and section
    {"ansicpg", &R::DocCodePageOf},
    {"mac", &R::DocCodePageIs, 10000},
    {"pc", &R::DocCodePageIs, 437},
    {"pca", &R::DocCodePageIs, 850},
    {"deff", &R::DefaultFont},
    {"uc", &R::UnicodeSkip},
    {"bin", &R::Ignore, 0, kwBin},
    {"paperw", &R::PageSize<&TWPPageSetup::Width>, 1},
    {"paperh", &R::PageSize<&TWPPageSetup::Height>, 1},
    {"pgwsxn", &R::PageSize<&TWPPageSetup::Width>},
    {"pghsxn", &R::PageSize<&TWPPageSetup::Height>},
    {"margl", &R::PageValue<&TWPPageSetup::MarginLeft>, 1},
    {"margr", &R::PageValue<&TWPPageSetup::MarginRight>, 1},
    {"margt", &R::PageValue<&TWPPageSetup::MarginTop>, 1},
    {"margb", &R::PageValue<&TWPPageSetup::MarginBottom>, 1},
    {"marglsxn", &R::PageValue<&TWPPageSetup::MarginLeft>},
    {"margrsxn", &R::PageValue<&TWPPageSetup::MarginRight>},
    {"margtsxn", &R::PageValue<&TWPPageSetup::MarginTop>},
    {"margbsxn", &R::PageValue<&TWPPageSetup::MarginBottom>},
    {"landscape", &R::PageFlag<&TWPPageSetup::Landscape>, 1},
    {"lndscpsxn", &R::PageFlag<&TWPPageSetup::Landscape>},
    {"headery", &R::PageValue<&TWPPageSetup::HeaderY>},
    {"footery", &R::PageValue<&TWPPageSetup::FooterY>},
    {"titlepg", &R::PageFlag<&TWPPageSetup::TitlePage>},
    {"deftab", &R::PageSize<&TWPPageSetup::DefaultTab, 31680>},
    {"cols", &R::PageSize<&TWPPageSetup::Columns, 20>},
    {"colsx", &R::PageValue<&TWPPageSetup::ColumnGap>},
    {"linebetcol", &R::PageFlag<&TWPPageSetup::ColumnLine>},
    // fonts, colours, styles
    {"f", &R::Font},
    {"fcharset", &R::FontCharset},
    {"af", &R::AssociatedFont},
    {"loch", &R::CharRange, 0},
    {"hich", &R::CharRange, 0},
    {"dbch", &R::CharRange, 1},
    {"fnil", &R::FontFamily, 0},
    {"froman", &R::FontFamily, 1},
    {"fswiss", &R::FontFamily, 2},
    {"fmodern", &R::FontFamily, 3},
    {"fscript", &R::FontFamily, 4},
    {"fdecor", &R::FontFamily, 5},
    {"ftech", &R::FontFamily, 6},
    {"red", &R::ColorPart, 0},
    {"green", &R::ColorPart, 1},
    {"blue", &R::ColorPart, 2},
    {"s", &R::Style},
    {"cs", &R::CharStyle, 0, kwStarredInStyle},
    {"ds", &R::OtherStyle},
    {"ts", &R::OtherStyle},
    {"sbasedon", &R::StyleLink<&TWPStyleDef::BasedOn>},
    {"snext", &R::StyleLink<&TWPStyleDef::Next>},
    // destinations: tables of the document
    {"fonttbl", &R::FontTableBegin},
    {"colortbl", &R::SetDest, DestNr(TDest::ColorTable)},
    {"stylesheet", &R::SetDest, DestNr(TDest::StyleSheet)},
    // destinations: headers and footers
    {"header", &R::HeaderFooter, static_cast<int32_t>(TWPHeaderKind::HeaderAll)},
    {"headerl", &R::HeaderFooter, static_cast<int32_t>(TWPHeaderKind::HeaderEven)},
    {"headerr", &R::HeaderFooter, static_cast<int32_t>(TWPHeaderKind::HeaderOdd)},
    {"headerf", &R::HeaderFooter, static_cast<int32_t>(TWPHeaderKind::HeaderFirst)},
    {"footer", &R::HeaderFooter, static_cast<int32_t>(TWPHeaderKind::FooterAll)},
    {"footerl", &R::HeaderFooter, static_cast<int32_t>(TWPHeaderKind::FooterEven)},
    {"footerr", &R::HeaderFooter, static_cast<int32_t>(TWPHeaderKind::FooterOdd)},
    {"footerf", &R::HeaderFooter, static_cast<int32_t>(TWPHeaderKind::FooterFirst)},
    // destinations: fields and notes
    {"field", &R::FieldBegin},
    {"fldinst", &R::FieldInstruction, 0, kwStarred},
    {"fldrslt", &R::FieldResult},
    {"chpgn", &R::PageNumberField},
    {"footnote", &R::FootnoteBegin, 0, kwStarred},
    {"chftn", &R::NoteNumber},
    {"ftnalt", &R::NoteIsEndnote},
    {"aftnnar", &R::EndnoteFormat, static_cast<int32_t>(TWPListKind::Decimal)},
    {"aftnnrlc", &R::EndnoteFormat, static_cast<int32_t>(TWPListKind::LowerRoman)},
    {"aftnnruc", &R::EndnoteFormat, static_cast<int32_t>(TWPListKind::UpperRoman)},
    {"aftnnalc", &R::EndnoteFormat, static_cast<int32_t>(TWPListKind::LowerLetter)},
    {"aftnnauc", &R::EndnoteFormat, static_cast<int32_t>(TWPListKind::UpperLetter)},
    // destinations: pictures and shapes
    {"pict", &R::PictureBegin},
    {"pngblip", &R::PictureType, 1},
    {"jpegblip", &R::PictureType, 2},
    {"emfblip", &R::PictureType, 0},
    {"wmetafile", &R::PictureType, 0},
    {"macpict", &R::PictureType, 0},
    {"dibitmap", &R::PictureType, 0},
    {"wbitmap", &R::PictureType, 0},
    {"picwgoal", &R::PictureValue<&TPicture::WGoal, 0>},
    {"pichgoal", &R::PictureValue<&TPicture::HGoal, 0>},
    {"picscalex", &R::PictureValue<&TPicture::ScaleX, 1, 10000>},
    {"picscaley", &R::PictureValue<&TPicture::ScaleY, 1, 10000>},
    {"shppict", &R::ShapePictureBegin, 0, kwStarred},
    {"shp", &R::ShapeBegin},
    {"shpleft", &R::ShapeValue<&TShapeRect::Left>},
    {"shptop", &R::ShapeValue<&TShapeRect::Top>},
    {"shpright", &R::ShapeValue<&TShapeRect::Right>},
    {"shpbottom", &R::ShapeValue<&TShapeRect::Bottom>},
    {"shpwr", &R::ShapeValue<&TShapeRect::Wrap>},
    {"shpfblwtxt", &R::ShapeValue<&TShapeRect::Behind>},
    {"shpbxcolumn", &R::ShapeFrom<&TShapeRect::FromX>, 0},
    {"shpbxmargin", &R::ShapeFrom<&TShapeRect::FromX>, 1},
    {"shpbxpage", &R::ShapeFrom<&TShapeRect::FromX>, 2},
    {"shpbxignore", &R::ShapeFrom<&TShapeRect::FromX>, -1},
    {"shpbyignore", &R::ShapeFrom<&TShapeRect::FromY>, -1},
    {"shpbypara", &R::ShapeFrom<&TShapeRect::FromY>, 0},
    {"shpbymargin", &R::ShapeFrom<&TShapeRect::FromY>, 1},
    {"shpbypage", &R::ShapeFrom<&TShapeRect::FromY>, 2},
    {"sp", &R::ShapeProperty},
    {"result", &R::Ignore},
    {"shpinst", &R::ShapeTextFollows, 0, kwStarred},
    {"shptxt", &R::ShapeTextFollows, 1},
    {"shprslt", &R::ShapeResult},
    // destinations: lists
    {"listtable", &R::ListTableBegin, 0, kwStarred},
    {"listoverridetable", &R::ListTableBegin, 0, kwStarred},
    {"list", &R::ListBegin},
    {"listlevel", &R::ListLevelBegin},
    {"listid", &R::ListIdentifier},
    {"levelnfc", &R::LevelFormat},
    {"levelnfcn", &R::LevelFormat},
    {"levelstartat", &R::LevelStart},
    {"levelfollow", &R::LevelFollow},
    {"leveltext", &R::LevelTextBegin},
    {"ls", &R::ListOverride},
    {"ilvl", &R::ListLevelOfPar},
    {"listtext", &R::ListTextBegin},
    {"pntext", &R::ListTextBegin},
    {"pn", &R::PnBegin, 0, kwStarred},
    {"pnlvlblt", &R::PnKind, TPn::Bullet},
    {"pnlvlbody", &R::PnKind, TPn::Number},
    {"pnlvl", &R::PnLevel},
    {"pnlvlcont", &R::PnKind, TPn::Cont},
    {"pndec", &R::PnFormat, 0},
    {"pnucrm", &R::PnFormat, 1},
    {"pnlcrm", &R::PnFormat, 2},
    {"pnucltr", &R::PnFormat, 3},
    {"pnlcltr", &R::PnFormat, 4},
    {"pnstart", &R::PnValue<&TPn::Start, 0, 32767>},
    {"pnindent", &R::PnValue<&TPn::Indent, 0, 31680>},
    {"pnf", &R::PnValue<&TPn::FontRtf>},
    {"pntxta", &R::PnTextBegin, 1},
    {"pntxtb", &R::PnTextBegin, 0},
    // destinations: our own (markers, paragraph tags, table names, object and field numbers)
    {"vmmark", &R::MarkerBegin, 0, kwStarred},
    {"vmparid", &R::CollectInText, DestNr(TDest::ParId), kwStarred},
    {"vmtable", &R::CollectInText, DestNr(TDest::TableName), kwStarred},
    {"vmobj", &R::ObjectInfoBegin, 0, kwStarred},
    {"vmfld", &R::FieldNrBegin, 0, kwStarred},
    {"vmftn", &R::NoteWanted, 0, kwStarred},
    {"vmnum", &R::OwnNumber},
    {"vmkind", &R::MarkerKindOf},
    {"vmchar", &R::MarkerCharOf},
    {"vmtag", &R::ObjectTag},
    {"vmwmode", &R::ObjectWriteMode},
    {"vmcw", &R::PictureValue<&TPicture::Cw>},
    {"vmch", &R::PictureValue<&TPicture::Ch>},
    // destinations skipped whole
    {"info", &R::SkipDestination},
    {"filetbl", &R::SkipDestination},
    {"revtbl", &R::SkipDestination},
    {"nonshppict", &R::NonShapePicture},
    {"xe", &R::SkipDestination},
    {"tc", &R::SkipDestination},
    {"txe", &R::SkipDestination},
    {"rxe", &R::SkipDestination},
    {"objdata", &R::SkipDestination},
    {"annotation", &R::SkipDestination},
    {"atnid", &R::SkipDestination},
    {"atnauthor", &R::SkipDestination},
    {"comment", &R::SkipDestination},
    {"private", &R::SkipDestination},
    {"pgdsctbl", &R::SkipDestination},
    {"nonesttables", &R::SkipDestination},
    {"themedata", &R::SkipDestination},
    {"colorschememapping", &R::SkipDestination},
    {"latentstyles", &R::SkipDestination},
    {"datastore", &R::SkipDestination},
    {"docvar", &R::SkipDestination},
    {"userprops", &R::SkipDestination},
    {"bkmkstart", &R::SkipDestination},
    {"bkmkend", &R::SkipDestination},
    {"generator", &R::SkipDestination},
    {"rsidtbl", &R::SkipDestination},
    {"htmltag", &R::SkipDestination},
    {"mhtmltag", &R::SkipDestination},
};

const TKeywordTable &TRtfReader::Keywords()
{
    static const TKeywordTable table(KeywordRows, std::size(KeywordRows));
    return table;
}

}  // namespace

bool IsRtf(const char *data, size_t size)
{
    size_t i = 0;
    while (i < size && (data[i] == ' ' || data[i] == '\r' || data[i] == '\n' || data[i] == '\t'))
        ++i;
    return size - i >= 5 && std::memcmp(data + i, "{\\rtf", 5) == 0;
}

void ReadRtf(const char *data, size_t size, TWPDocument &doc)
{
    TRtfReader(data, size, doc).Run();
}

void ReadRtf(const std::string &rtf, TWPDocument &doc)
{
    ReadRtf(rtf.data(), rtf.size(), doc);
}

void LoadDocument(const char *data, size_t size, TWPDocument &doc)
{
    if (IsRtf(data, size)) {
        ReadRtf(data, size, doc);
        return;
    }
    doc.Clear();
    TWPParagraph *par = doc.LastPar();
    TWPCharAttr attr;
    for (size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
                ++i;
            par = doc.AddParagraph(par);
            continue;
        }
        par->Append(c, attr);
    }
}

void LoadDocument(TStream &stream, TWPDocument &doc)
{
    const int64_t n = stream.Remaining();
    std::string bytes(static_cast<size_t>(std::max<int64_t>(n, 0)), '\0');
    stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    LoadDocument(bytes.data(), bytes.size(), doc);
}
