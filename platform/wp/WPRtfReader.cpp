// The RTF reader's scanner: groups, control words, text and escapes; the keywords' handlers
// are in the files named in WPRtfReaderImpl.h.
#include "WPRtfReader.h"

#include "Cp1250.h"
#include "QXException.h"
#include "Streams.h"
#include "WPFontMap.h"
#include "WPRtfReaderImpl.h"

#include <charconv>

namespace {

// Bytes of a run of plain text: printable ASCII other than the three RTF specials.
constexpr std::array<bool, 256> kPlainText = [] {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x80; ++c)
        t[static_cast<size_t>(c)] = c != '\\' && c != '{' && c != '}';
    return t;
}();

int32_t ClampParam(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, -2000000000, 2000000000));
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

}  // namespace

namespace wprtf {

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
                PutText(P, static_cast<size_t>(q - P), St().Attr);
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
    // a last paragraph the file ends without \par takes the properties it was written with
    if (Depth == 1 && Sinks.size() == 1)
        FlushSink(Sinks[0]);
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

// Inline (here its only caller is the main loop): a call per control word costs a hundredth
// of the reading.
[[gnu::always_inline]] inline void TRtfReader::ControlWord()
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

// Inline in the handler of \u, the most frequent word.
inline void TRtfReader::Unicode(int32_t param)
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
    if (cp == 0xFEFF || cp == 0x2060) {
        SkipChars = s.Uc; // invisible: neither it nor its fallback is text
        return;
    }
    if (cp >= 0xF020 && cp <= 0xF0FF && s.Dest == TDest::LevelText && !ListLevels.empty())
        ListLevels.back().SymbolFont = true; // a symbol font's byte, whatever font the level names

    const unsigned char b = second ? '?' : s.CodePage == 42 ? SymbolFontByte(cp) : wpcp::FromUnicode(cp);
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
// byte for it, the fallback byte first, so that the text keeps its font. Only then is a \u
// below 0x100 taken as the byte itself (other writers' \u183 for Symbol's bullet): "®" is
// \u174 with Symbol's 0xD2, where 0xAE would be an arrow.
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
    if (cp < 0x100)
        return static_cast<unsigned char>(cp);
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

void TRtfReader::UnicodeChar(int32_t, bool, int32_t param)
{
    Unicode(param);
}

void TRtfReader::SkipDestination(int32_t, bool, int32_t)
{
    if (Depth > 0)
        SkipGroup();
}

void RefuseParagraphs()
{
    static_assert(WPMaxParagraphs == 100000, "the message names the bound");
    throw EQXException("Dokument má více než 100 000 odstavců."_cz);
}

void RefuseText()
{
    static_assert(WPMaxTextBytes == 8u << 20, "the message names the bound");
    throw EQXException("Dokument je větší než 8 MB."_cz);
}

void RefuseRuns()
{
    static_assert(WPMaxFormatRuns == 500000, "the message names the bound");
    throw EQXException("Dokument má více než 500 000 úseků s různým formátem písma."_cz);
}

}  // namespace wprtf

using wprtf::TRtfReader;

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

namespace {

void RefuseSize(uint64_t size)
{
    static_assert(WPMaxDocumentBytes == 256u << 20, "the message names the bound");
    if (size > WPMaxDocumentBytes)
        throw EQXException("Dokument je větší než 256 MB."_cz);
}

}  // namespace

void LoadDocument(const char *data, size_t size, TWPDocument &doc)
{
    RefuseSize(size);
    if (IsRtf(data, size)) {
        TRtfReader reader(data, size, doc);
        reader.MaxParagraphs = WPMaxParagraphs;
        reader.MaxText = WPMaxTextBytes;
        reader.MaxRuns = WPMaxFormatRuns;
        reader.Run();
        return;
    }
    if (size > WPMaxTextBytes)
        wprtf::RefuseText(); // plain text is all text
    // counted first, so that a refused file leaves the document as it was
    size_t breaks = 0;
    for (size_t i = 0; i < size; ++i)
        if (data[i] == '\n' || (data[i] == '\r' && (i + 1 == size || data[i + 1] != '\n')))
            ++breaks;
    if (breaks >= WPMaxParagraphs)
        wprtf::RefuseParagraphs();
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
    const int64_t n = std::max<int64_t>(stream.Remaining(), 0);
    RefuseSize(static_cast<uint64_t>(n)); // before the bytes are taken into memory
    std::string bytes(static_cast<size_t>(n), '\0');
    stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    LoadDocument(bytes.data(), bytes.size(), doc);
}
