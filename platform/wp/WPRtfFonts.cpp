// The RTF reader's handlers of the document's tables: fonts, colours and styles.
#include "WPFontMap.h"
#include "WPRtfReaderImpl.h"

namespace wprtf {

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
    if (s.Dest == TDest::ListTable && !ListLevels.empty()) {
        ListLevels.back().SymbolFont |= s.CodePage == 42 || WPIsSymbolFont(Doc.FontName(s.Attr.FontNr));
        ListLevels.back().FontNr = it == FontMap.end() ? -1 : it->second;
    }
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

}  // namespace wprtf
