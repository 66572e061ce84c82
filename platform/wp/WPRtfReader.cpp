#include "WPRtfReader.h"

#include "Cp1250.h"
#include "QXException.h"
#include "Streams.h"
#include "WPCodePage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstring>
#include <string_view>
#include <unordered_map>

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

// Keywords the reader knows; everything else is ignored (and its group skipped when it was starred).
enum class K : uint8_t {
    Unknown,
    // destinations
    FontTbl, ColorTbl, StyleSheet, Info, SkipDest, Header, HeaderL, HeaderR, HeaderF, Footer, FooterL, FooterR,
    FooterF, Field, FldInst, FldRslt, Pict, ShpPict, PassDest, VmMark, VmParId, VmTable, VmObj, VmFld,
    ShpInst, ShpTxt, ShpRslt, Chpgn, Footnote, Chftn, VmFtn,
    Pn, PnLvlBlt, PnLvlBody, PnLvl, PnLvlCont, PnDec, PnUcrm, PnLcrm, PnUcltr, PnLcltr, PnStart, PnTxtA, PnTxtB, PnF,
    ListTable, ListOverrideTable, List, ListLevel, ListId, LevelNfc, LevelStartAt, LevelText, Ls, Ilvl, ListText, PnIndent,
    // document
    Ansicpg, Deff, Uc, U, Bin,
    PaperW, PaperH, MargL, MargR, MargT, MargB, Landscape, HeaderY, FooterY, TitlePg, DefTab,
    // fonts, colours, styles
    F, FCharset, FNil, FRoman, FSwiss, FModern, FScript, FDecor, FTech, Red, Green, Blue, S, CS, DS, TS,
    SBasedOn, SNext,
    // characters
    Plain, B, I, Ul, UlNone, Strike, Super, Sub, NoSuperSub, Up, Dn, V, Fs, Cf, Cb, Highlight, ChCbPat,
    // paragraphs
    Pard, Par, Line, Tab, Page, Sect, Ql, Qc, Qr, Qj, Li, Ri, Fi, Sb, Sa, Sl, SlMult, KeepN, Keep, PageBB,
    Tx, Tqr, Tqc, Tqdec, TlDot, TlHyph, TlUl, BrdrT, BrdrB, BrdrL, BrdrR, Box, BrdrW, BrdrCf, BrdrNone, CbPat, BrdrBtw, BrdrDb, BrdrDot, BrdrHair, BrSp,
    Shading,
    // tables
    Intbl, Cell, Row, Trowd, Trgaph, Trleft, Trqc, Trqr, Trql, Trrh, Cellx, ClBrdrT, ClBrdrB, ClBrdrL, ClBrdrR,
    ClCbPat, ClVertAlc, ClVertAlb, NestCell, NestRow,
    // special characters
    Emdash, Endash, Bullet, LQuote, RQuote, LDblQuote, RDblQuote,
    // our own
    VmNum, VmKind, VmChar, VmTag, VmWMode, VmCw, VmCh,
    PngBlip, JpegBlip, OtherBlip, PicWGoal, PicHGoal, PicScaleX, PicScaleY,
};

// Control words are looked up once per word read, so the table is a flat open-addressing
// table with a cheap hash: the general hash map cost a fifth of the reading time.
class TKeywordTable {
public:
    TKeywordTable(std::initializer_list<std::pair<std::string_view, K>> words)
    {
        FSingle.fill(K::Unknown);
        for (const auto &[w, k] : words) {
            if (w.size() == 1)
                FSingle[static_cast<size_t>(w[0] - 'a')] = k;
            size_t i = Hash(w) & Mask;
            while (!FSlots[i].first.empty())
                i = (i + 1) & Mask;
            FSlots[i] = {w, k};
        }
    }
    K Find(std::string_view w) const
    {
        if (w.empty())
            return K::Unknown;
        if (w.size() == 1)  // \u, \b, \i, \f: the most frequent words
            return w[0] >= 'a' && w[0] <= 'z' ? FSingle[static_cast<size_t>(w[0] - 'a')] : K::Unknown;
        for (size_t i = Hash(w) & Mask;; i = (i + 1) & Mask) {
            const auto &slot = FSlots[i];
            if (slot.first.empty())
                return K::Unknown;
            // words are a few letters: compare them here rather than through memcmp
            if (slot.first.size() == w.size() && Same(slot.first.data(), w.data(), w.size()))
                return slot.second;
        }
    }

private:
    static constexpr size_t Size = 1024; // well over four times the number of words
    static constexpr size_t Mask = Size - 1;
    static bool Same(const char *a, const char *b, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
    static uint32_t Hash(std::string_view w)
    {
        uint32_t h = 2166136261u;
        for (char c : w)
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return h ^ (h >> 15);
    }
    std::array<std::pair<std::string_view, K>, Size> FSlots{};
    std::array<K, 26> FSingle{};
};

K FindKeyword(std::string_view word)
{
    static const TKeywordTable table = {
        {"fonttbl", K::FontTbl}, {"colortbl", K::ColorTbl}, {"stylesheet", K::StyleSheet}, {"info", K::Info},
        {"filetbl", K::SkipDest}, {"revtbl", K::SkipDest}, {"listtable", K::ListTable},
        {"listoverridetable", K::ListOverrideTable}, {"list", K::List}, {"listlevel", K::ListLevel},
        {"listid", K::ListId}, {"levelnfc", K::LevelNfc}, {"levelnfcn", K::LevelNfc},
        {"levelstartat", K::LevelStartAt}, {"leveltext", K::LevelText}, {"ls", K::Ls}, {"ilvl", K::Ilvl}, {"nonshppict", K::SkipDest}, {"footnote", K::Footnote}, {"chftn", K::Chftn},
        {"xe", K::SkipDest}, {"tc", K::SkipDest}, {"txe", K::SkipDest}, {"rxe", K::SkipDest},
        {"objdata", K::SkipDest}, {"annotation", K::SkipDest}, {"atnid", K::SkipDest},
        {"atnauthor", K::SkipDest}, {"comment", K::SkipDest}, {"private", K::SkipDest},
        {"pgdsctbl", K::SkipDest}, {"shpinst", K::ShpInst}, {"sp", K::SkipDest},
        {"nonesttables", K::SkipDest}, {"shptxt", K::ShpTxt}, {"chpgn", K::Chpgn}, {"themedata", K::SkipDest},
        {"colorschememapping", K::SkipDest}, {"latentstyles", K::SkipDest}, {"datastore", K::SkipDest},
        {"docvar", K::SkipDest}, {"userprops", K::SkipDest}, {"pn", K::Pn}, {"bkmkstart", K::SkipDest},
        {"bkmkend", K::SkipDest}, {"generator", K::SkipDest}, {"rsidtbl", K::SkipDest},
        {"header", K::Header}, {"headerl", K::HeaderL}, {"headerr", K::HeaderR}, {"headerf", K::HeaderF},
        {"footer", K::Footer}, {"footerl", K::FooterL}, {"footerr", K::FooterR}, {"footerf", K::FooterF},
        {"field", K::Field}, {"fldinst", K::FldInst}, {"fldrslt", K::FldRslt}, {"pict", K::Pict},
        {"shppict", K::ShpPict}, {"shprslt", K::ShpRslt}, {"result", K::PassDest}, {"listtext", K::ListText},
        {"pntext", K::ListText}, {"vmmark", K::VmMark}, {"vmparid", K::VmParId}, {"vmtable", K::VmTable},
        {"vmobj", K::VmObj}, {"vmfld", K::VmFld}, {"vmftn", K::VmFtn},
        {"pnlvlblt", K::PnLvlBlt}, {"pnlvlbody", K::PnLvlBody}, {"pnlvl", K::PnLvl}, {"pnlvlcont", K::PnLvlCont},
        {"pndec", K::PnDec}, {"pnucrm", K::PnUcrm}, {"pnlcrm", K::PnLcrm}, {"pnucltr", K::PnUcltr},
        {"pnlcltr", K::PnLcltr}, {"pnstart", K::PnStart}, {"pntxta", K::PnTxtA}, {"pntxtb", K::PnTxtB}, {"pnf", K::PnF},
        {"pnindent", K::PnIndent},
        {"ansicpg", K::Ansicpg}, {"deff", K::Deff}, {"uc", K::Uc}, {"u", K::U}, {"bin", K::Bin},
        {"paperw", K::PaperW}, {"paperh", K::PaperH}, {"margl", K::MargL}, {"margr", K::MargR},
        {"margt", K::MargT}, {"margb", K::MargB}, {"landscape", K::Landscape}, {"pgwsxn", K::PaperW},
        {"pghsxn", K::PaperH}, {"marglsxn", K::MargL}, {"margrsxn", K::MargR}, {"margtsxn", K::MargT},
        {"margbsxn", K::MargB}, {"lndscpsxn", K::Landscape}, {"headery", K::HeaderY}, {"footery", K::FooterY},
        {"titlepg", K::TitlePg}, {"deftab", K::DefTab},
        {"f", K::F}, {"fcharset", K::FCharset}, {"fnil", K::FNil}, {"froman", K::FRoman}, {"fswiss", K::FSwiss},
        {"fmodern", K::FModern}, {"fscript", K::FScript}, {"fdecor", K::FDecor}, {"ftech", K::FTech},
        {"red", K::Red}, {"green", K::Green}, {"blue", K::Blue}, {"s", K::S}, {"cs", K::CS}, {"ds", K::DS},
        {"ts", K::TS}, {"sbasedon", K::SBasedOn}, {"snext", K::SNext},
        {"plain", K::Plain}, {"b", K::B}, {"i", K::I}, {"ul", K::Ul}, {"uld", K::Ul}, {"uldb", K::Ul},
        {"ulw", K::Ul}, {"ulth", K::Ul}, {"uldash", K::Ul}, {"ulwave", K::Ul}, {"ulnone", K::UlNone},
        {"strike", K::Strike}, {"striked", K::Strike}, {"super", K::Super}, {"sub", K::Sub},
        {"nosupersub", K::NoSuperSub}, {"up", K::Up}, {"dn", K::Dn}, {"v", K::V}, {"fs", K::Fs}, {"cf", K::Cf}, {"cb", K::Cb},
        {"highlight", K::Highlight}, {"chcbpat", K::ChCbPat},
        {"pard", K::Pard}, {"par", K::Par}, {"line", K::Line}, {"tab", K::Tab}, {"page", K::Page},
        {"sect", K::Sect}, {"ql", K::Ql}, {"qc", K::Qc}, {"qr", K::Qr}, {"qj", K::Qj}, {"li", K::Li},
        {"ri", K::Ri}, {"fi", K::Fi}, {"sb", K::Sb}, {"sa", K::Sa}, {"sl", K::Sl}, {"slmult", K::SlMult},
        {"keepn", K::KeepN}, {"keep", K::Keep}, {"pagebb", K::PageBB}, {"tx", K::Tx}, {"tqr", K::Tqr},
        {"tqc", K::Tqc}, {"tqdec", K::Tqdec}, {"tldot", K::TlDot}, {"tlhyph", K::TlHyph}, {"tlul", K::TlUl},
        {"brdrt", K::BrdrT}, {"brdrb", K::BrdrB}, {"brdrl", K::BrdrL}, {"brdrr", K::BrdrR}, {"box", K::Box},
        {"brdrw", K::BrdrW}, {"brdrcf", K::BrdrCf}, {"brdrnone", K::BrdrNone}, {"brdrnil", K::BrdrNone},
        {"brdrbtw", K::BrdrBtw}, {"brdrdb", K::BrdrDb}, {"brdrdot", K::BrdrDot}, {"brdrhair", K::BrdrHair},
        {"brsp", K::BrSp},
        {"cbpat", K::CbPat}, {"shading", K::Shading},
        {"intbl", K::Intbl}, {"cell", K::Cell}, {"row", K::Row}, {"trowd", K::Trowd}, {"trgaph", K::Trgaph},
        {"trleft", K::Trleft}, {"trqc", K::Trqc}, {"trqr", K::Trqr}, {"trql", K::Trql}, {"trrh", K::Trrh},
        {"cellx", K::Cellx}, {"clbrdrt", K::ClBrdrT}, {"clbrdrb", K::ClBrdrB}, {"clbrdrl", K::ClBrdrL},
        {"clbrdrr", K::ClBrdrR}, {"clcbpat", K::ClCbPat}, {"clvertalc", K::ClVertAlc},
        {"clvertalb", K::ClVertAlb}, {"nestcell", K::NestCell}, {"nestrow", K::NestRow},
        {"emdash", K::Emdash}, {"endash", K::Endash}, {"bullet", K::Bullet}, {"lquote", K::LQuote},
        {"rquote", K::RQuote}, {"ldblquote", K::LDblQuote}, {"rdblquote", K::RDblQuote},
        {"vmnum", K::VmNum}, {"vmkind", K::VmKind}, {"vmchar", K::VmChar}, {"vmtag", K::VmTag},
        {"vmwmode", K::VmWMode}, {"vmcw", K::VmCw}, {"vmch", K::VmCh},
        {"pngblip", K::PngBlip}, {"jpegblip", K::JpegBlip}, {"emfblip", K::OtherBlip},
        {"wmetafile", K::OtherBlip}, {"macpict", K::OtherBlip}, {"dibitmap", K::OtherBlip},
        {"wbitmap", K::OtherBlip}, {"picwgoal", K::PicWGoal}, {"pichgoal", K::PicHGoal},
        {"picscalex", K::PicScaleX}, {"picscaley", K::PicScaleY},
    };
    return table.Find(word);
}

// Old-style numbering of a paragraph (\pn): a bullet, or a number in a format
// (the list levels' codes: 0 decimal, 1/2 upper/lower roman, 3/4 upper/lower letter)
// between two texts; "cont" paragraphs carry on the numbering without a number.
struct TPn {
    enum TKind : uint8_t { None, Bullet, Number, Cont } Kind = None;
    int32_t Nfc = 0;
    int32_t Start = 1;
    int32_t FontRtf = -1;
    int32_t Indent = 360;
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
    int Uc = 1;
    int Sink = 0;
    int CodePage = 0; // of the current font; 0 = the document's
};

// Where text goes: the body or a header/footer block, with its paragraph in progress.
struct TSink {
    TWPParagraphs *Block = nullptr;
    bool ListTextSeen = false; // the paragraph brought its own list number (\listtext, \pntext)
    TWPParagraph Cur;
    bool CurUsed = false; // something was put into Cur since the last paragraph end
    int32_t TableNr = 0, Row = 0, Column = 0;
    size_t RowStart = 0;
    int Depth = 0; // group depth that opened the sink
    bool Note = false; // a footnote's text
    // the paragraph's {\pntext} or {\listtext} in Cur.Text: dropped when its {\pn} becomes the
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
};

struct TRowDef {
    int32_t Gap = 108, Left = 0, Align = 0, Height = 0;
    std::vector<TWPCellDef> Cells;
    TWPCellDef Pending;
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
    TWPObject Obj;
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
    TRtfReader(const char *data, size_t size, TWPDocument &doc) : P(data), End(data + size), Doc(doc) {}

    void Run();

private:
    void OpenGroup();
    void CloseGroup();
    void SkipGroup();
    void ControlWord();
    void Keyword(K k, bool hasParam, int32_t param, bool starred);
    // \uN: the character in Windows-1250, its fallback bytes skipped.
    void Unicode(int32_t param);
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
        const int cp = CodePage();
        if (wpcp::IsDoubleByte(cp) && b >= 0x80) {
            // a double-byte character is outside Windows-1250: one '?' for both bytes
            if (TrailPending) {
                TrailPending = false;
                return 0;
            }
            TrailPending = wpcp::IsLeadByte(b, cp);
            return '?';
        }
        TrailPending = false;
        return wpcp::Recode(b, cp);
    }

    const char *P;
    const char *End;
    TWPDocument &Doc;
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
    int Red = 0, Green = 0, Blue = 0;
    bool ColorSet = false;
    // style sheet
    TWPStyleDef StyleEntry;
    int StyleDepth = 0;
    // tables
    TRowDef RowDef;
    TWPTab NextTab;
    TBorderTarget BorderTarget = TBorderTarget::None;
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
    bool PageBreakPending = false; // \page: the next body paragraph starts a page
    bool NewTableNext = false;     // our table name group: the next row begins a new table
    bool ShapeText = false;        // a shape's text was read: its fallback result is skipped
    bool HighSurrogate = false;    // \u gave the first half of a character beyond the BMP
    bool TrailPending = false;     // a double-byte character's lead byte was read
    int32_t FontEntryDepth = -1;   // group depth of the font entry being read
    // Footnotes: the reference mark is a field, the note's text is kept under its number.
    int FootnoteNr = 0;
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
    if (lv.Nfc == 23)
        return "\x95\t"; // a bullet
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
    return out + '\t';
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
            if (St().Dest == TDest::Text && SkipChars == 0 && kPlainText[c]) {
                // fast path: a run of plain ASCII text
                const char *q = P + 1;
                while (q < End && kPlainText[static_cast<unsigned char>(*q)])
                    ++q;
                TSink &s = Sink();
                const auto n = static_cast<size_t>(q - P);
                s.Cur.Text.append(P, n);
                // runs between escapes are short: a plain loop beats the general fill-insert
                std::vector<TWPCharAttr> &attrs = s.Cur.Attrs;
                if (attrs.capacity() - attrs.size() < n)
                    attrs.reserve(std::max(attrs.capacity() * 2, attrs.size() + n));
                const TWPCharAttr attr = St().Attr;
                for (size_t i = 0; i < n; ++i)
                    attrs.push_back(attr);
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
    if (static_cast<int>(Stack.size()) > WPMaxGroupDepth) {
        // deeper groups are flattened into the deepest one: their text is kept
        ++Overflow;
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
    // A starred destination is decided by the control word that follows.
    if (End - P >= 2 && P[0] == '\\' && P[1] == '*') {
        P += 2;
        const char *q = P;
        while (q < End && (*q == '\r' || *q == '\n'))
            ++q;
        P = q;
        if (P < End && *P == '\\') {
            const char *w = P + 1;
            const char *e = w;
            while (e < End && ((*e >= 'a' && *e <= 'z') || (*e >= 'A' && *e <= 'Z')) && e - w < 32)
                ++e;
            const K k = FindKeyword(std::string_view(w, static_cast<size_t>(e - w)));
            switch (k) {
            case K::CS:
                if (s.Dest != TDest::StyleEntry) {
                    SkipGroup();
                    return;
                }
                return; // a character style of the stylesheet
            case K::FldInst:
            case K::ShpPict:
            case K::ShpInst:
            case K::Footnote:
            case K::ListTable:
            case K::ListOverrideTable:
            case K::VmMark:
            case K::VmParId:
            case K::VmTable:
            case K::VmObj:
            case K::VmFld:
            case K::VmFtn:
            case K::Pn:
                return; // handled as usual
            default:
                SkipGroup();
                return;
            }
        }
        SkipGroup();
    }
}

void TRtfReader::CloseGroup()
{
    SkipChars = 0;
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
        sink.PnTextTo = sink.Cur.Text.size();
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
            Keyword(K::Par, false, 0, false);
            return;
        case '\t':
            Keyword(K::Tab, false, 0, false);
            return;
        default:
            return; // \- \* \| \: and the like
        }
    }
    const char *w = P;
    while (P < End && ((*P >= 'a' && *P <= 'z') || (*P >= 'A' && *P <= 'Z')) && P - w < 32)
        ++P;
    const std::string_view word(w, static_cast<size_t>(P - w));
    while (P < End && ((*P >= 'a' && *P <= 'z') || (*P >= 'A' && *P <= 'Z')))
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
    const K k = FindKeyword(word);
    if (k == K::Bin) {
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
    if (k == K::U) {
        // most escapes of a Czech text: taken here without the whole keyword dispatch
        Unicode(ClampParam(negative ? -value : value));
        return;
    }
    if (SkipChars > 0) {
        --SkipChars;
        return;
    }
    Keyword(k, hasParam, ClampParam(negative ? -value : value), false);
}

void TRtfReader::OpenSink(TWPParagraphs &block)
{
    TSink s;
    s.Block = &block;
    s.Depth = Depth;
    s.Cur.DefaultAttr = St().Attr;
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
    s.Cur.Text.push_back(c);
    s.Cur.Attrs.push_back(attr);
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
            ColorMap.push_back(ColorSet ? Doc.ColorNr(static_cast<uint32_t>(Red << 16 | Green << 8 | Blue)) : 0);
            Red = Green = Blue = 0;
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
    TWPParagraph &p = s.Cur;
    // old-style numbering becomes the paragraph's attribute (also where the paragraph is in a
    // list of the list table as well), a list of the list table alone its text
    const TWPList list = PnList(St().Pn);
    if (list.Kind != TWPListKind::None) {
        if (s.PnTextTo > s.PnTextFrom && s.PnTextTo <= p.Text.size()) {
            p.Text.erase(s.PnTextFrom, s.PnTextTo - s.PnTextFrom);
            p.Attrs.erase(p.Attrs.begin() + static_cast<std::ptrdiff_t>(s.PnTextFrom),
                          p.Attrs.begin() + static_cast<std::ptrdiff_t>(s.PnTextTo));
        }
    } else if (St().Ls > 0 && !s.ListTextSeen) {
        const std::string number = ListNumber(St().Ls, St().Ilvl);
        if (!number.empty()) {
            const TWPCharAttr a = p.Attrs.empty() ? St().Attr : p.Attrs.front();
            p.Text.insert(0, number);
            p.Attrs.insert(p.Attrs.begin(), number.size(), a);
        }
    }
    s.ListTextSeen = false;
    s.PnTextDepth = -1;
    s.PnTextFrom = s.PnTextTo = 0;
    p.Props = St().Props;
    p.Props.List = list;
    if (PageBreakPending && &s == &Sinks[0]) {
        p.Props.Flags |= paprPageBreakBefore;
        PageBreakPending = false;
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
    // The paragraph in progress is a scratch buffer that keeps its capacity: the stored
    // paragraph gets an exact copy (two allocations) instead of growing char by char.
    std::string text = std::move(p.Text);
    std::vector<TWPCharAttr> attrs = std::move(p.Attrs);
    auto done = std::make_unique<TWPParagraph>(std::move(p));
    done->Text.assign(text);
    done->Attrs.assign(attrs.begin(), attrs.end());
    s.Block->push_back(std::move(done));
    text.clear();
    attrs.clear();
    p = TWPParagraph();
    p.Text = std::move(text);
    p.Attrs = std::move(attrs);
    s.CurUsed = false;
    if (cell)
        ++s.Column;
}

void TRtfReader::EndRow(TSink &s)
{
    for (size_t i = s.RowStart; i < s.Block->size(); ++i) {
        TWPParagraph &p = *(*s.Block)[i];
        if (!p.HasCell)
            continue;
        const size_t col = static_cast<size_t>(std::max(0, p.Cell.Column));
        if (col < RowDef.Cells.size()) {
            const TWPCellDef &d = RowDef.Cells[col];
            p.Cell.CellX = d.CellX;
            p.Cell.Border = d.Border;
            p.Cell.ShadingColor = d.ShadingColor;
            p.Cell.VAlign = d.VAlign;
        }
        p.Cell.RowHeight = RowDef.Height;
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
    o.Width = static_cast<int32_t>(int64_t(pic.WGoal) * pic.ScaleX / 100);
    o.Height = static_cast<int32_t>(int64_t(pic.HGoal) * pic.ScaleY / 100);
    o.ContentsWidth = pic.Cw ? pic.Cw : pic.WGoal;
    o.ContentsHeight = pic.Ch ? pic.Ch : pic.HGoal;
    TWPCharAttr a = St().Attr;
    a.Style |= afsIsObject;
    if (pic.Wanted != 0 && !Doc.Objects.count(pic.Wanted)) {
        a.Ref = pic.Wanted;
        Doc.Objects[a.Ref] = std::move(o);
    } else {
        a.Ref = Doc.AddObject(std::move(o));
    }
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
    const unsigned char b = second ? '?'
                            : (s.CodePage == 42 && cp < 0x100) ? static_cast<unsigned char>(cp)
                                                                : wpcp::FromUnicode(cp);
    if (b == '?' && cp != '?' && s.Uc > 0)
        return; // not in Windows-1250: the file's own fallback text follows and is taken
    Text(b);
    SkipChars = s.Uc;
}

void TRtfReader::Keyword(K k, bool hasParam, int32_t param, bool)
{
    TState &s = St();
    const int32_t on = hasParam ? param : 1;
    auto beginCollect = [&](TDest d) {
        s.Dest = d;
        CollectText.clear();
        CollectDepth = Depth;
    };
    auto border = [&](uint8_t side) {
        if (s.Dest != TDest::Text && s.Dest != TDest::StyleEntry)
            return;
        s.Props.Border.Sides |= side;
        BorderTarget = TBorderTarget::Par;
    };
    auto cellBorder = [&](uint8_t side) {
        RowDef.Pending.Border.Sides |= side;
        BorderTarget = TBorderTarget::Cell;
    };
    auto header = [&](TWPHeaderKind kind) {
        if (Depth == 0)
            return;
        if (s.Sink != 0 || s.Dest != TDest::Text) {
            SkipGroup();
            return;
        }
        s.Attr = DefaultAttr();
        s.Props = TWPParProps();
        s.InTable = false;
        OpenSink(Doc.HeaderFooter[kind]);
        Sinks.back().Block->clear();
    };
    switch (k) {
    case K::Unknown:
        return;
    case K::FontTbl:
        s.Dest = TDest::FontTable;
        FontsRead = true;
        FontEntry = TWPFont();
        FontEntry.Charset = 1;
        return;
    case K::ColorTbl:
        s.Dest = TDest::ColorTable;
        return;
    case K::StyleSheet:
        s.Dest = TDest::StyleSheet;
        return;
    case K::Info:
    case K::SkipDest:
        if (Depth > 0)
            SkipGroup();
        return;
    case K::Header:
        return header(TWPHeaderKind::HeaderAll);
    case K::HeaderL:
        return header(TWPHeaderKind::HeaderEven);
    case K::HeaderR:
        return header(TWPHeaderKind::HeaderOdd);
    case K::HeaderF:
        return header(TWPHeaderKind::HeaderFirst);
    case K::Footer:
        return header(TWPHeaderKind::FooterAll);
    case K::FooterL:
        return header(TWPHeaderKind::FooterEven);
    case K::FooterR:
        return header(TWPHeaderKind::FooterOdd);
    case K::FooterF:
        return header(TWPHeaderKind::FooterFirst);
    case K::Field:
        if (s.Dest == TDest::Text && Depth > 0)
            Fields.push_back(TOpenField{Depth, {}, false, 0, {}, 0});
        return;
    case K::FldInst:
        if (!Fields.empty() && s.Dest == TDest::Text)
            beginCollect(TDest::FieldInst);
        else if (Depth > 0)
            SkipGroup();
        return;
    case K::FldRslt:
        if (!Fields.empty() && !Fields.back().Started && s.Dest == TDest::Text)
            StartField();
        return;
    case K::Pict:
        if (s.Dest != TDest::Text || Depth == 0) {
            if (Depth > 0)
                SkipGroup();
            return;
        }
        s.Dest = TDest::Picture;
        Pictures.push_back(TPicture());
        Pictures.back().Depth = Depth;
        return;
    case K::ShpPict:
    case K::PassDest:
        return;
    case K::ShpInst:
        ShapeText = false;
        return;
    case K::ShpTxt:
        ShapeText = true;
        return;
    case K::ShpRslt:
        if (ShapeText && Depth > 0)
            SkipGroup(); // the frame's text was read from the shape itself
        return;
    case K::ListTable:
    case K::ListOverrideTable:
        if (s.Dest == TDest::Text && Depth > 0)
            s.Dest = TDest::ListTable;
        else if (Depth > 0)
            SkipGroup();
        return;
    case K::List:
        if (s.Dest == TDest::ListTable) {
            ListLevels.clear();
            ListIdRead = 0;
            ListDepth = Depth;
        }
        return;
    case K::ListLevel:
        if (s.Dest == TDest::ListTable && ListDepth >= 0 && ListLevels.size() < 9)
            ListLevels.emplace_back();
        return;
    case K::ListId:
        if (s.Dest == TDest::ListTable)
            ListIdRead = param;
        return;
    case K::LevelNfc:
        if (s.Dest == TDest::ListTable && !ListLevels.empty())
            ListLevels.back().Nfc = param;
        return;
    case K::LevelStartAt:
        if (s.Dest == TDest::ListTable && !ListLevels.empty())
            ListLevels.back().Start = std::clamp(param, 0, 1000000);
        return;
    case K::LevelText:
        if (s.Dest == TDest::ListTable && !ListLevels.empty())
            beginCollect(TDest::LevelText);
        return;
    case K::Ls:
        if (s.Dest == TDest::ListTable)
            ListOfLs[param] = ListIdRead; // an override names its list before its number
        else
            s.Ls = param;
        return;
    case K::Ilvl:
        s.Ilvl = std::clamp(param, 0, 8);
        return;
    case K::ListText:
        if (s.Dest == TDest::Text) {
            TSink &sink = Sink();
            sink.ListTextSeen = true;
            sink.PnTextDepth = Depth;
            sink.PnTextFrom = sink.PnTextTo = sink.Cur.Text.size();
        }
        return;
    case K::Footnote:
        if (s.Dest != TDest::Text || s.Sink != 0 || Depth == 0) {
            if (Depth > 0)
                SkipGroup();
            return;
        }
        {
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
        }
        return;
    case K::Chftn:
        // the note's number: in the body the next note's, in a note its own
        if (s.Dest == TDest::Text) {
            const bool inNote = Sink().Note;
            const std::string number = std::to_string(inNote ? FootnoteNr : FootnoteNr + 1);
            if (inNote) {
                NoteField(TWPFieldKind::NoteNumber, s.Attr, number);
            } else if (s.Sink == 0) {
                PendingNote = NoteField(TWPFieldKind::Footnote, s.Attr, number);
            } else {
                for (const char c : number)
                    PutChar(c, s.Attr);
            }
        }
        return;
    case K::VmFtn:
        WantedNote = static_cast<uint32_t>(std::max(0, param));
        return;
    case K::Pn:
        if (s.Dest == TDest::Text && Depth > 0 && PnDepth < 0) {
            PnRead = TPn();
            PnRead.Kind = TPn::Number;
            PnDepth = Depth;
            s.Dest = TDest::Pn;
        } else if (Depth > 0) {
            SkipGroup();
        }
        return;
    case K::PnTxtA:
    case K::PnTxtB:
        if (s.Dest == TDest::Pn) {
            PnAfter = k == K::PnTxtA;
            beginCollect(TDest::PnText);
        }
        return;
    case K::PnLvlBlt:
    case K::PnLvlBody:
    case K::PnLvl:
    case K::PnLvlCont:
    case K::PnDec:
    case K::PnUcrm:
    case K::PnLcrm:
    case K::PnUcltr:
    case K::PnLcltr:
    case K::PnStart:
    case K::PnF:
    case K::PnIndent:
        if (s.Dest != TDest::Pn)
            return;
        switch (k) {
        case K::PnLvlBlt:
            PnRead.Kind = TPn::Bullet;
            break;
        case K::PnLvlCont:
            PnRead.Kind = TPn::Cont;
            break;
        case K::PnLvlBody:
        case K::PnLvl:
            PnRead.Kind = TPn::Number;
            break;
        case K::PnStart:
            PnRead.Start = std::clamp(param, 0, 32767);
            break;
        case K::PnIndent:
            PnRead.Indent = std::clamp(param, 0, 31680);
            break;
        case K::PnF:
            PnRead.FontRtf = param;
            break;
        default:
            PnRead.Nfc = k == K::PnUcrm ? 1 : k == K::PnLcrm ? 2 : k == K::PnUcltr ? 3 : k == K::PnLcltr ? 4 : 0;
            break;
        }
        return;
    case K::Chpgn:
        if (s.Dest == TDest::Text) {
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
        return;
    case K::VmMark:
        if (s.Dest != TDest::Text)
            return;
        beginCollect(TDest::Marker);
        MarkerNr = 0;
        MarkerKind = 0;
        MarkerChar = '@';
        return;
    case K::VmParId:
        if (s.Dest == TDest::Text)
            beginCollect(TDest::ParId);
        return;
    case K::VmTable:
        if (s.Dest == TDest::Text)
            beginCollect(TDest::TableName);
        return;
    case K::VmObj:
        if (s.Dest == TDest::Picture && !Pictures.empty()) {
            Pictures.back().HasInfo = true;
            beginCollect(TDest::ObjectInfo);
        }
        return;
    case K::VmNum:
        if (s.Dest == TDest::ObjectInfo && !Pictures.empty())
            Pictures.back().Wanted = static_cast<uint32_t>(std::max(0, param));
        else
            MarkerNr = static_cast<uint32_t>(std::max(0, param));
        return;
    case K::VmFld:
        if (!Fields.empty() && s.Dest == TDest::Text)
            beginCollect(TDest::FieldNr);
        return;
    case K::VmKind:
        MarkerKind = Byte(param);
        return;
    case K::VmChar:
        if (!Pictures.empty() && s.Dest == TDest::ObjectInfo)
            return;
        MarkerChar = static_cast<char>(Byte(param));
        return;
    case K::VmTag:
        if (!Pictures.empty())
            Pictures.back().Obj.Tag = static_cast<uint32_t>(std::max(0, param));
        return;
    case K::VmWMode:
        if (!Pictures.empty())
            Pictures.back().Obj.WriteMode = Byte(param);
        return;
    case K::VmCw:
        if (!Pictures.empty())
            Pictures.back().Cw = param;
        return;
    case K::VmCh:
        if (!Pictures.empty())
            Pictures.back().Ch = param;
        return;
    case K::PngBlip:
    case K::JpegBlip:
    case K::OtherBlip:
        if (!Pictures.empty())
            Pictures.back().Type = k == K::PngBlip ? "PNG" : k == K::JpegBlip ? "JPEG" : "";
        return;
    case K::PicWGoal:
        if (!Pictures.empty())
            Pictures.back().WGoal = std::max(0, param);
        return;
    case K::PicHGoal:
        if (!Pictures.empty())
            Pictures.back().HGoal = std::max(0, param);
        return;
    case K::PicScaleX:
        if (!Pictures.empty())
            Pictures.back().ScaleX = std::clamp(param, 1, 10000);
        return;
    case K::PicScaleY:
        if (!Pictures.empty())
            Pictures.back().ScaleY = std::clamp(param, 1, 10000);
        return;
    case K::Ansicpg:
        if (wpcp::IsKnownCodePage(param))
            DocCodePage = param;
        return;
    case K::Deff:
        DefFontRtf = param;
        return;
    case K::Uc:
        s.Uc = std::clamp(param, 0, 8);
        return;
    case K::U:
        Unicode(param);
        return;
    case K::Bin:
        return;
    case K::PaperW:
        if (param > 0)
            Doc.Page.Width = param;
        return;
    case K::PaperH:
        if (param > 0)
            Doc.Page.Height = param;
        return;
    case K::MargL:
        Doc.Page.MarginLeft = param;
        return;
    case K::MargR:
        Doc.Page.MarginRight = param;
        return;
    case K::MargT:
        Doc.Page.MarginTop = param;
        return;
    case K::MargB:
        Doc.Page.MarginBottom = param;
        return;
    case K::Landscape:
        Doc.Page.Landscape = true;
        return;
    case K::HeaderY:
        Doc.Page.HeaderY = param;
        return;
    case K::FooterY:
        Doc.Page.FooterY = param;
        return;
    case K::TitlePg:
        Doc.Page.TitlePage = true;
        return;
    case K::DefTab:
        // a step of at least a twip: a zero step would put endless stops on a line
        if (param > 0)
            Doc.Page.DefaultTab = std::min<int32_t>(param, 31680);
        return;
    case K::F:
        if (s.Dest == TDest::FontTable) {
            if (InFontEntry)
                CommitFont();
            FontRtfNr = param;
            InFontEntry = true;
            FontEntryDepth = Depth;
            return;
        }
        {
            auto it = FontMap.find(param);
            s.Attr.FontNr = it == FontMap.end() ? DefFont : it->second;
            auto cp = FontCodePage.find(param);
            s.CodePage = cp == FontCodePage.end() ? 0 : cp->second;
        }
        return;
    case K::FCharset:
        FontEntry.Charset = Byte(param);
        return;
    case K::FNil:
    case K::FRoman:
    case K::FSwiss:
    case K::FModern:
    case K::FScript:
    case K::FDecor:
    case K::FTech:
        FontEntry.Family = static_cast<uint8_t>(static_cast<int>(k) - static_cast<int>(K::FNil));
        return;
    case K::Red:
        Red = Byte(param);
        ColorSet = true;
        return;
    case K::Green:
        Green = Byte(param);
        ColorSet = true;
        return;
    case K::Blue:
        Blue = Byte(param);
        ColorSet = true;
        return;
    case K::S:
        if (s.Dest == TDest::StyleEntry)
            StyleEntry.Number = param;
        s.Props.StyleNr = param;
        return;
    case K::CS:
        if (s.Dest == TDest::StyleEntry) {
            StyleEntry.Number = param;
            StyleEntry.CharStyle = true;
        }
        return;
    case K::DS:
    case K::TS:
        if (s.Dest == TDest::StyleEntry)
            StyleEntry.Number = -1 - std::abs(param); // kept out of the paragraph styles
        return;
    case K::SBasedOn:
        if (s.Dest == TDest::StyleEntry)
            StyleEntry.BasedOn = param;
        return;
    case K::SNext:
        if (s.Dest == TDest::StyleEntry)
            StyleEntry.Next = param;
        return;
    case K::Plain: {
        const TWPCharAttr d = DefaultAttr();
        s.Attr = d;
        s.CodePage = FontCodePage.count(DefFontRtf) ? FontCodePage[DefFontRtf] : 0;
        return;
    }
    case K::B:
        s.Attr.Style = on ? s.Attr.Style | afsBold : s.Attr.Style & ~afsBold;
        return;
    case K::I:
        s.Attr.Style = on ? s.Attr.Style | afsItalic : s.Attr.Style & ~afsItalic;
        return;
    case K::Ul:
        s.Attr.Style = on ? s.Attr.Style | afsUnderline : s.Attr.Style & ~afsUnderline;
        return;
    case K::UlNone:
        s.Attr.Style &= ~afsUnderline;
        return;
    case K::Strike:
        s.Attr.Style = on ? s.Attr.Style | afsStrikeOut : s.Attr.Style & ~afsStrikeOut;
        return;
    case K::Super:
        s.Attr.Style = (s.Attr.Style & ~afsSub) | afsSuper;
        return;
    case K::Sub:
        s.Attr.Style = (s.Attr.Style & ~afsSuper) | afsSub;
        return;
    case K::NoSuperSub:
        s.Attr.Style &= ~(afsSuper | afsSub);
        return;
    case K::Up:
    case K::Dn:
        s.Attr.Style &= ~(afsSuper | afsSub);
        if (!hasParam || param != 0)
            s.Attr.Style |= k == K::Up ? afsSuper : afsSub;
        return;
    case K::V:
        s.Attr.Style = on ? s.Attr.Style | afsHidden : s.Attr.Style & ~afsHidden;
        return;
    case K::Fs:
        s.Attr.Size = static_cast<uint16_t>(std::clamp(hasParam ? param : 24, 1, 3276));
        return;
    case K::Cf:
        s.Attr.Color = static_cast<size_t>(param) < ColorMap.size() && param >= 0 ? ColorMap[static_cast<size_t>(param)] : 0;
        return;
    case K::Cb:
    case K::Highlight:
    case K::ChCbPat:
        s.Attr.BKColor = static_cast<size_t>(param) < ColorMap.size() && param >= 0 ? ColorMap[static_cast<size_t>(param)] : 0;
        return;
    case K::Pard: {
        s.Props = TWPParProps();
        s.InTable = false;
        s.Ls = 0;
        s.Ilvl = 0;
        s.Pn = TPn();
        BorderTarget = TBorderTarget::None;
        return;
    }
    case K::Par:
        if (s.Dest == TDest::Text)
            EndParagraph(Sink(), false);
        return;
    case K::NestCell:
    case K::NestRow:
        if (s.Dest == TDest::Text)
            EndParagraph(Sink(), false);
        return;
    case K::Line:
        if (s.Dest == TDest::Text)
            PutChar('\n', s.Attr);
        return;
    case K::Tab:
        Text('\t');
        return;
    case K::Page:
        // The break belongs to the next paragraph, not to the formatting state: {\page} in a
        // group keeps it, and the paragraphs after the next one do not inherit it.
        if (s.Dest == TDest::Text && s.Sink == 0) {
            if (Sink().CurUsed)
                EndParagraph(Sink(), false);
            PageBreakPending = true;
        }
        return;
    case K::Sect:
        if (s.Dest == TDest::Text && Sink().CurUsed)
            EndParagraph(Sink(), false);
        return;
    case K::Ql:
        s.Props.Align = TWPAlign::Left;
        return;
    case K::Qc:
        s.Props.Align = TWPAlign::Center;
        return;
    case K::Qr:
        s.Props.Align = TWPAlign::Right;
        return;
    case K::Qj:
        s.Props.Align = TWPAlign::Block;
        return;
    case K::Li:
        s.Props.IndentLeft = param;
        return;
    case K::Ri:
        s.Props.IndentRight = param;
        return;
    case K::Fi:
        s.Props.IndentFirst = param;
        return;
    case K::Sb:
        s.Props.SpaceBefore = param;
        return;
    case K::Sa:
        s.Props.SpaceAfter = param;
        return;
    case K::Sl:
        s.Props.LineSpacing = param;
        return;
    case K::SlMult:
        s.Props.Flags = on ? s.Props.Flags | paprMultSpacing : s.Props.Flags & ~paprMultSpacing;
        return;
    case K::KeepN:
        s.Props.Flags |= paprKeepN;
        return;
    case K::Keep:
        s.Props.Flags |= paprKeep;
        return;
    case K::PageBB:
        s.Props.Flags |= paprPageBreakBefore;
        return;
    case K::Tx:
        if (s.Props.Tabs.size() < 128) {
            NextTab.Pos = param;
            s.Props.Tabs.push_back(NextTab);
        }
        NextTab = TWPTab();
        return;
    case K::Tqr:
        NextTab.Kind = TWPTabKind::Right;
        return;
    case K::Tqc:
        NextTab.Kind = TWPTabKind::Center;
        return;
    case K::Tqdec:
        NextTab.Kind = TWPTabKind::Decimal;
        return;
    case K::TlDot:
        NextTab.Fill = TWPTabFill::Dots;
        return;
    case K::TlHyph:
        NextTab.Fill = TWPTabFill::Hyphens;
        return;
    case K::TlUl:
        NextTab.Fill = TWPTabFill::Underline;
        return;
    case K::BrdrT:
        return border(brdTop);
    case K::BrdrB:
        return border(brdBottom);
    case K::BrdrL:
        return border(brdLeft);
    case K::BrdrR:
        return border(brdRight);
    case K::Box:
        return border(brdLeft | brdTop | brdRight | brdBottom);
    case K::BrdrW:
        if (BorderTarget == TBorderTarget::Par)
            s.Props.Border.Width = static_cast<int16_t>(std::clamp(param, 0, 32767));
        else if (BorderTarget == TBorderTarget::Cell)
            RowDef.Pending.Border.Width = static_cast<int16_t>(std::clamp(param, 0, 32767));
        return;
    case K::BrdrCf: {
        const uint8_t c = static_cast<size_t>(param) < ColorMap.size() && param >= 0 ? ColorMap[static_cast<size_t>(param)] : 0;
        if (BorderTarget == TBorderTarget::Par)
            s.Props.Border.Color = c;
        else if (BorderTarget == TBorderTarget::Cell)
            RowDef.Pending.Border.Color = c;
        return;
    }
    case K::BrdrNone:
        return;
    case K::BrdrBtw:
        return border(brdBetween);
    case K::BrdrDb:
    case K::BrdrDot:
    case K::BrdrHair:
        if (BorderTarget == TBorderTarget::Par)
            s.Props.Border.Style |= k == K::BrdrDb ? brsDouble : k == K::BrdrDot ? brsDotted : brsThin;
        return;
    case K::BrSp:
        // twips in RTF, whole points in the model (a byte)
        if (BorderTarget == TBorderTarget::Par)
            s.Props.Border.Spacing = static_cast<uint8_t>(std::clamp(param / 20, 0, 255));
        return;
    case K::CbPat:
        s.Props.ColorNr = static_cast<size_t>(param) < ColorMap.size() && param >= 0 ? ColorMap[static_cast<size_t>(param)] : 0;
        return;
    case K::Shading:
        s.Props.Shading = std::clamp(param, 0, 10000);
        return;
    case K::Intbl:
        s.InTable = true;
        return;
    case K::Cell:
        if (s.Dest == TDest::Text)
            EndParagraph(Sink(), true);
        return;
    case K::Row:
        if (s.Dest == TDest::Text) {
            if (Sink().CurUsed)
                EndParagraph(Sink(), true);
            if (Sink().TableNr != 0)
                EndRow(Sink());
        }
        return;
    case K::Trowd:
        RowDef = TRowDef();
        BorderTarget = TBorderTarget::None;
        return;
    case K::Trgaph:
        RowDef.Gap = param;
        return;
    case K::Trleft:
        RowDef.Left = param;
        return;
    case K::Trql:
        RowDef.Align = 0;
        return;
    case K::Trqc:
        RowDef.Align = 1;
        return;
    case K::Trqr:
        RowDef.Align = 2;
        return;
    case K::Trrh:
        RowDef.Height = param;
        return;
    case K::Cellx:
        RowDef.Pending.CellX = param;
        if (RowDef.Cells.size() < 1024)
            RowDef.Cells.push_back(RowDef.Pending);
        RowDef.Pending = TWPCellDef();
        BorderTarget = TBorderTarget::None;
        return;
    case K::ClBrdrT:
        return cellBorder(brdTop);
    case K::ClBrdrB:
        return cellBorder(brdBottom);
    case K::ClBrdrL:
        return cellBorder(brdLeft);
    case K::ClBrdrR:
        return cellBorder(brdRight);
    case K::ClCbPat:
        RowDef.Pending.ShadingColor =
            static_cast<size_t>(param) < ColorMap.size() && param >= 0 ? ColorMap[static_cast<size_t>(param)] : 0;
        return;
    case K::ClVertAlc:
        RowDef.Pending.VAlign = 1;
        return;
    case K::ClVertAlb:
        RowDef.Pending.VAlign = 2;
        return;
    case K::Emdash:
        return Text(0x97);
    case K::Endash:
        return Text(0x96);
    case K::Bullet:
        return Text(0x95);
    case K::LQuote:
        return Text(0x91);
    case K::RQuote:
        return Text(0x92);
    case K::LDblQuote:
        return Text(0x93);
    case K::RDblQuote:
        return Text(0x94);
    }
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
