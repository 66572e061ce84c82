// The RTF reader's handlers of the text's formatting: character, paragraph, table, page and
// section words, and the end of a paragraph (with its old-style number) and of a table row.
#include "WPCellWidth.h"
#include "WPRtfReaderImpl.h"

#include <utility>

namespace wprtf {

// The list attribute of an old-style numbered paragraph; "cont" paragraphs get none. Inline
// in the paragraph's end, where the copy of the list it returns is saved.
inline TWPList TRtfReader::PnList(const TPn &pn)
{
    TWPList l;
    l.Start = pn.Start;
    l.Indent = pn.Indent;
    if (pn.Kind == TPn::Bullet) {
        auto f = FontMap.find(pn.FontRtf);
        const bool symbol = f != FontMap.end() && IsSymbolFontNr(f->second);
        l.Kind = TWPListKind::Bullet;
        if (!symbol && !pn.Before.empty() && static_cast<unsigned char>(pn.Before[0]) > ' ') {
            l.Bullet = pn.Before[0];
            const std::string text = pn.Before.substr(0, pn.Before.find_last_not_of(" \t") + 1);
            if (text.size() > 1)
                l.Before = text; // a bullet of several characters ("c.1.")
        }
    } else if (pn.Kind == TPn::Number) {
        l.Kind = KindOfNfc(pn.Nfc);
        l.Level = pn.Level;
        l.Before = pn.Before;
        l.After = pn.After;
    }
    return l;
}

// The attribute of a list label put in as text: as the paragraph's number text (Word's
// {\listtext}) or its first character has it, but in a font that has the label's character:
// the level's symbol font for a symbol byte, else a text font (the number text is in Symbol
// where Word's bullet is, and Symbol has no Windows-1250 bullet).
TWPCharAttr TRtfReader::LabelAttr(const TSink &s, size_t dropFrom, size_t dropTo, int32_t labelFont) const
{
    TWPCharAttr a = s.Text.empty() ? St().Attr : s.Attrs[0];
    a.Style &= ~(afsIsFootnote | afsIsObject | afsFieldStart | afsFieldEnd | afsIsInsertpoint);
    a.Ref = 0;
    if (labelFont >= 0) {
        a.FontNr = static_cast<uint8_t>(labelFont);
    } else if (IsSymbolFontNr(a.FontNr)) {
        const bool text = dropTo > dropFrom && dropTo < s.Attrs.size() && !IsSymbolFontNr(s.Attrs[dropTo].FontNr);
        a.FontNr = text ? s.Attrs[dropTo].FontNr : IsSymbolFontNr(St().Attr.FontNr) ? DefFont : St().Attr.FontNr;
    }
    return a;
}

void TRtfReader::EndParagraph(TSink &s, bool cell)
{
    if (++ParagraphsRead > MaxParagraphs)
        RefuseParagraphs();
    if ((TextRead += s.Text.size()) > MaxText)
        RefuseText();
    auto done = std::make_unique_for_overwrite<TWPParagraph>(); // its members initialise it
    TWPParagraph &p = *done;
    // old-style numbering becomes the paragraph's attribute (also where the paragraph is in a
    // list of the list table as well), a list of the list table alone its text
    TWPList list = PnList(St().Pn);
    size_t dropFrom = 0, dropTo = 0; // the number text the attribute replaces
    std::string number;
    const bool listed = St().Ls > 0 && ListDefined(St().Ls);
    const bool defined = list.Kind == TWPListKind::None && listed;
    int32_t labelFont = -1;
    if (list.Kind != TWPListKind::None && listed)
        ListNumber(St().Ls, St().Ilvl, labelFont); // it counts in its list all the same
    if (list.Kind != TWPListKind::None || defined) {
        // the list's own number, not the one the writing program put in as text (pandoc
        // writes "1." before the items of a bullet list)
        if (s.PnTextTo > s.PnTextFrom && s.PnTextTo <= s.Text.size()) {
            dropFrom = s.PnTextFrom;
            dropTo = s.PnTextTo;
        }
        if (defined)
            number = ListNumber(St().Ls, St().Ilvl, labelFont);
    }
    const size_t size = number.size() + s.Text.size() - (dropTo - dropFrom);
    p.Text.reserve(size);
    p.Text.append(number).append(s.Text, 0, dropFrom).append(s.Text, dropTo);
    const TWPCharAttrs &attrs = s.Attrs;
    if (number.empty() && dropTo == 0) {
        p.Attrs = attrs;
    } else {
        if (!number.empty())
            p.Attrs.Append(number.size(), LabelAttr(s, dropFrom, dropTo, labelFont));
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
        p.Cell.HeaderRow = RowDef.Header != 0;
    }
    ++s.Row;
    s.Column = 0;
    s.RowStart = s.Block->size();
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
}  // namespace wprtf
