// The RTF reader's handlers of numbered paragraphs: the list table, the paragraphs' lists and
// the old-style numbering.
#include "Cp1250.h"
#include "WPFontMap.h"
#include "WPRtfReaderImpl.h"

namespace wprtf {

// Whether \ls names a list of the list table.
bool TRtfReader::ListDefined(int32_t ls) const
{
    auto list = ListOfLs.find(ls);
    auto def = list == ListOfLs.end() ? Lists.end() : Lists.find(list->second);
    return def != Lists.end() && !def->second.empty();
}

bool TRtfReader::IsSymbolFontNr(int32_t nr) const
{
    return nr >= 0 && static_cast<size_t>(nr) < Doc.Fonts.size() &&
           (Doc.Fonts[static_cast<size_t>(nr)].Charset == 2 || WPIsSymbolFont(Doc.Fonts[static_cast<size_t>(nr)].Name));
}

// The number of the next paragraph of a list level: counts it and restarts the deeper levels.
std::string TRtfReader::ListNumber(int32_t ls, int32_t level, int32_t &labelFont)
{
    labelFont = -1;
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
        // The level's own bullet: a text font's character as it is ("–", "o", "-"); a symbol
        // font's byte as the character it stands for, in Windows-1250 where the page has it
        // (Symbol's bullet), else as the byte in the level's font (Wingdings' "▪", "✓", "➢").
        // "•" where the file could not give one: Symbol's 0xB7 and Wingdings' 0xA7 are the
        // usual bullets, and a writer that leaves the level's font out of the font table
        // (LibreOffice) makes them "·" and "§".
        const auto c = lv.Text.size() >= 2 ? static_cast<unsigned char>(lv.Text[1]) : 0;
        char bullet = '\x95';
        if (!lv.SymbolFont && c > ' ' && c != '?' && c != 0xA7 && c != 0xB7) {
            bullet = static_cast<char>(c);
        } else if (lv.SymbolFont && c > ' ' && IsSymbolFontNr(lv.FontNr)) {
            const char16_t u = WPSymbolChar(Doc.FontName(lv.FontNr), c);
            unsigned char b = 0;
            if (u != 0 && cp1250::FromUnicode(u, b)) {
                bullet = static_cast<char>(b);
            } else if (u != 0) {
                bullet = static_cast<char>(c);
                labelFont = lv.FontNr;
            }
        }
        return std::string(1, bullet) + follow;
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

}  // namespace wprtf
