#include "WPRtfWriter.h"

#include "Cp1250.h"
#include "Streams.h"
#include "WPCellWidth.h"
#include "WPFontMap.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>

namespace {

constexpr uint32_t kSpecialStyles = afsIsFootnote | afsIsObject | afsFieldStart | afsFieldEnd | afsIsInsertpoint;

class TRtfWriter {
public:
    explicit TRtfWriter(const TWPDocument &doc) : Doc(doc) {}

    std::string Run();

private:
    void Word(const char *word) { Out += word; }
    void Word(const char *word, int64_t value)
    {
        Out += word;
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, value);
        Out.append(buf, r.ptr);
    }
    void Delimit()
    {
        // A blank ends a control word before text that could continue it.
        Out += ' ';
    }
    void Escaped(const std::string &text, bool unicode);
    void Attr(const TWPCharAttr &to);
    void PlainAttr(const TWPCharAttr &to);
    void Props(const TWPParProps &p);
    void BorderOf(const TWPBorder &b, const char *prefix);
    void Block(const TWPParagraphs &block);
    void SectionStart(uint16_t section);
    size_t NoteMark(const TWPParagraph &p, size_t start, TWPFieldKind kind);
    void RowDefinition(const TWPParagraphs &block, size_t first);
    void Paragraph(const TWPParagraph &p, const std::string &label);
    void ListGroup(const TWPParProps &p);
    void ListTable();
    void ListNumber(const TWPParagraph &p)
    {
        if (auto it = LsOf.find(&p); it != LsOf.end())
            Word("\\ls", it->second);
    }
    std::map<const TWPParagraph *, int32_t> LsOf;
    void Object(const TWPCharAttr &a);
    void Picture(uint32_t nr, const TWPObject &o);
    void Columns(const TWPPageSetup &pg);
    void HeaderFooter(TWPHeaderKind kind, const TWPParagraphs &block);
    void Marker(const TWPCharAttr &a, char c);
    bool Symbol(uint8_t fontNr) const
    {
        return fontNr < Doc.Fonts.size() && Doc.Fonts[fontNr].Charset == 2;
    }
    // What a symbol font's byte shows, when that is not the byte itself (0: write the byte).
    uint32_t SymbolUnicode(uint8_t fontNr, unsigned char c) const
    {
        const char16_t u = WPSymbolChar(Doc.FontName(fontNr), c);
        return u == 0 || u == c ? 0 : u;
    }

    const TWPDocument &Doc;
    std::string Out;
    TWPCharAttr Cur;
    // Open field groups, innermost last: the attributes outside each and the paragraph it
    // began in (a field may span paragraphs).
    struct TOpenField {
        TWPCharAttr Outer;
        const TWPParagraph *Par;
    };
    std::vector<TOpenField> Fields;
    // Superscript and subscript runs are written in a group of their own: an ungrouped
    // \super at a paragraph's start makes LibreOffice drop the paragraph.
    bool ScriptOpen = false;
    TWPCharAttr ScriptOuter;
    int32_t LastTable = 0;
    bool InNote = false;
    void CloseScript()
    {
        if (ScriptOpen) {
            Out += '}';
            Cur = ScriptOuter;
            ScriptOpen = false;
        }
    }
    void CloseField(const TWPParagraph &current)
    {
        Out += "}}";
        const TOpenField f = Fields.back();
        Fields.pop_back();
        Cur = f.Outer;
        if (f.Par != &current) {
            // the group's end brings back the properties of the paragraph it began in
            Out += "\\pard";
            Props(current.Props);
            ListNumber(current);
            if (current.HasCell)
                Out += "\\intbl";
            Delimit();
        }
    }
};

bool SameRow(const TWPParagraph &a, const TWPParagraph &b)
{
    return a.HasCell && b.HasCell && a.Cell.TableNr == b.Cell.TableNr && a.Cell.Row == b.Cell.Row;
}

TWPCharAttr PlainBase()
{
    TWPCharAttr a;
    a.Size = 24;
    return a;
}

void TRtfWriter::Escaped(const std::string &text, bool unicode)
{
    static const char *kHex = "0123456789abcdef";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x80) {
            if (c == '\\' || c == '{' || c == '}')
                Out += '\\';
            Out += static_cast<char>(c);
            continue;
        }
        if (unicode && c >= 0x80) {
            Word("\\u", static_cast<int16_t>(cp1250::ToUnicode(c)));
        }
        Out += "\\'";
        Out += kHex[c >> 4];
        Out += kHex[c & 15];
    }
}

void TRtfWriter::Attr(const TWPCharAttr &to)
{
    const uint32_t diff = (Cur.Style ^ to.Style) & ~kSpecialStyles;
    const size_t before = Out.size();
    if (diff & afsBold)
        Out += to.Style & afsBold ? "\\b" : "\\b0";
    if (diff & afsItalic)
        Out += to.Style & afsItalic ? "\\i" : "\\i0";
    if (diff & afsUnderline)
        Out += to.Style & afsUnderline ? "\\ul" : "\\ulnone";
    if (diff & afsStrikeOut)
        Out += to.Style & afsStrikeOut ? "\\strike" : "\\strike0";
    if (diff & (afsSuper | afsSub))
        Out += to.Style & afsSuper ? "\\super" : to.Style & afsSub ? "\\sub" : "\\nosupersub";
    if (diff & afsHidden)
        Out += to.Style & afsHidden ? "\\v" : "\\v0";
    if (Cur.FontNr != to.FontNr)
        Word("\\f", to.FontNr);
    if (Cur.Size != to.Size)
        Word("\\fs", to.Size);
    if (Cur.Color != to.Color)
        Word("\\cf", to.Color);
    if (Cur.BKColor != to.BKColor)
        Word("\\chcbpat", to.BKColor);
    if (Out.size() != before)
        Delimit();
    Cur.Style = (Cur.Style & kSpecialStyles) | (to.Style & ~kSpecialStyles);
    Cur.FontNr = to.FontNr;
    Cur.Size = to.Size;
    Cur.Color = to.Color;
    Cur.BKColor = to.BKColor;
}

void TRtfWriter::PlainAttr(const TWPCharAttr &to)
{
    Out += "\\plain";
    Cur = PlainBase();
    if (to == Cur)
        Delimit();
    Attr(to);
}

void TRtfWriter::BorderOf(const TWPBorder &b, const char *prefix)
{
    static const struct {
        uint8_t Side;
        const char *Name;
    } kSides[] = {{brdTop, "brdrt"}, {brdBottom, "brdrb"}, {brdLeft, "brdrl"}, {brdRight, "brdrr"},
                  {brdBetween, "brdrbtw"}};
    for (const auto &s : kSides) {
        if (!(b.Sides & s.Side))
            continue;
        Out += prefix;
        Out += s.Name;
        Out += (b.Style & brsDouble) ? "\\brdrdb" : (b.Style & brsDotted) ? "\\brdrdot" : "\\brdrs";
        if (b.Style & brsThin)
            Out += "\\brdrhair";
        Word("\\brdrw", b.Width);
        if (b.Color)
            Word("\\brdrcf", b.Color);
        if (b.Spacing)
            Word("\\brsp", b.Spacing * 20);
    }
}

void TRtfWriter::Props(const TWPParProps &p)
{
    if (p.StyleNr != 0)
        Word("\\s", p.StyleNr);
    switch (p.Align) {
    case TWPAlign::Center:
        Out += "\\qc";
        break;
    case TWPAlign::Right:
        Out += "\\qr";
        break;
    case TWPAlign::Block:
        Out += "\\qj";
        break;
    case TWPAlign::Left:
        break;
    }
    if (p.IndentFirst)
        Word("\\fi", p.IndentFirst);
    if (p.IndentLeft)
        Word("\\li", p.IndentLeft);
    if (p.IndentRight)
        Word("\\ri", p.IndentRight);
    if (p.SpaceBefore)
        Word("\\sb", p.SpaceBefore);
    if (p.SpaceAfter)
        Word("\\sa", p.SpaceAfter);
    if (p.LineSpacing)
        Word("\\sl", p.LineSpacing);
    if (p.Flags & paprMultSpacing)
        Out += "\\slmult1";
    if (p.Flags & paprKeepN)
        Out += "\\keepn";
    if (p.Flags & paprKeep)
        Out += "\\keep";
    if (p.Flags & paprPageBreakBefore)
        Out += "\\pagebb";
    if (p.Flags & paprContextualSpace)
        Out += "\\contextualspace";
    for (const TWPTab &t : p.Tabs) {
        static const char *kKinds[] = {"", "\\tqc", "\\tqr", "\\tqdec"};
        static const char *kFills[] = {"", "\\tldot", "\\tlhyph", "\\tlul", "\\tlth", "\\tleq", "\\tlmdot"};
        Out += kKinds[static_cast<int>(t.Kind) & 3];
        if (static_cast<size_t>(t.Fill) < std::size(kFills))
            Out += kFills[static_cast<size_t>(t.Fill)];
        Word("\\tx", t.Pos);
    }
    BorderOf(p.Border, "\\");
    if (p.ColorNr)
        Word("\\cbpat", p.ColorNr);
    if (p.Shading)
        Word("\\shading", p.Shading);
    if (p.ParId) {
        Word("{\\*\\vmparid ", p.ParId);
        Out += '}';
    }
    ListGroup(p);
}

// The list table as well: LibreOffice takes all old-style numbering of a file for one decimal
// list, so each run of paragraphs counted together is a list of its own here.
void TRtfWriter::ListTable()
{
    std::vector<const TWPParagraph *> firsts;
    auto runs = [&](const TWPParagraphs &block) {
        for (size_t i = 0; i < block.size(); ++i) {
            const TWPList &l = block[i]->Props.List;
            if (l.Kind == TWPListKind::None)
                continue;
            const int32_t from = WPListContinues(block, i);
            if (from < 0)
                firsts.push_back(block[i].get());
            LsOf[block[i].get()] =
                from < 0 ? static_cast<int32_t>(firsts.size()) : LsOf[block[static_cast<size_t>(from)].get()];
        }
    };
    runs(Doc.Paragraphs());
    for (const auto &[kind, block] : Doc.HeaderFooter)
        runs(block);
    for (const auto &[key, block] : Doc.SectionHeaderFooter)
        runs(block);
    for (const auto &[nr, block] : Doc.Notes)
        runs(block);
    if (firsts.empty())
        return;
    static const int kNfc[] = {0, 23, 0, 1, 2, 3, 4};
    Out += "{\\*\\listtable";
    for (size_t i = 0; i < firsts.size(); ++i) {
        const TWPParProps &p = firsts[i]->Props;
        const TWPList &l = p.List;
        const bool bullet = l.Kind == TWPListKind::Bullet;
        const int nfc = kNfc[static_cast<size_t>(l.Kind) % std::size(kNfc)];
        const std::string before = (bullet ? WPBulletText(l) : l.Before).substr(0, 100);
        const std::string after = bullet ? std::string() : l.After.substr(0, 100);
        const size_t length = before.size() + after.size() + (bullet ? 0 : 1);
        static const char *kHex = "0123456789abcdef";
        auto hexByte = [&](size_t v) {
            Out += "\\'";
            Out += kHex[(v >> 4) & 15];
            Out += kHex[v & 15];
        };
        Word("\n{\\list\\listtemplateid", static_cast<int64_t>(i + 1));
        Word("\\listsimple1{\\listlevel\\levelnfc", nfc);
        Word("\\levelnfcn", nfc);
        Word("\\leveljc0\\levelfollow0\\levelstartat", l.Start);
        Out += "{\\leveltext";
        hexByte(length);
        Escaped(before, true);
        if (!bullet)
            hexByte(0);
        Escaped(after, true);
        Out += ";}{\\levelnumbers";
        if (!bullet)
            hexByte(before.size() + 1);
        Out += ";}";
        Word("\\fi", p.IndentFirst);
        Word("\\li", p.IndentLeft);
        Word("}{\\listname ;}\\listid", static_cast<int64_t>(i + 1));
        Out += '}';
    }
    Out += "}\n{\\*\\listoverridetable";
    for (size_t i = 0; i < firsts.size(); ++i) {
        Word("{\\listoverride\\listid", static_cast<int64_t>(i + 1));
        Word("\\listoverridecount0\\ls", static_cast<int64_t>(i + 1));
        Out += '}';
    }
    Out += "}\n";
}

// Old-style numbering, which LibreOffice and Word read as their own lists.
void TRtfWriter::ListGroup(const TWPParProps &p)
{
    const TWPList &l = p.List;
    if (l.Kind == TWPListKind::None)
        return;
    static const char *kKinds[] = {"", "\\pnlvlblt", "\\pnlvlbody\\pndec", "\\pnlvlbody\\pnucrm",
                                   "\\pnlvlbody\\pnlcrm", "\\pnlvlbody\\pnucltr", "\\pnlvlbody\\pnlcltr"};
    Out += "{\\*\\pn";
    const char *kind = kKinds[static_cast<size_t>(l.Kind) % std::size(kKinds)];
    if (l.Level > 0 && l.Kind != TWPListKind::Bullet) {
        Word("\\pnlvl", l.Level); // an outline level, then its number format
        kind += std::strlen("\\pnlvlbody");
    }
    Out += kind;
    Word("\\pnstart", l.Start);
    Word("\\pnindent", l.Indent);
    if (p.IndentFirst < 0)
        Out += "\\pnhang";
    const std::string before = l.Kind == TWPListKind::Bullet ? WPBulletText(l) : l.Before;
    if (!before.empty()) {
        Out += "{\\pntxtb ";
        Escaped(before, true);
        Out += '}';
    }
    if (l.Kind != TWPListKind::Bullet && !l.After.empty()) {
        Out += "{\\pntxta ";
        Escaped(l.After, true);
        Out += '}';
    }
    Out += '}';
}

void TRtfWriter::RowDefinition(const TWPParagraphs &block, size_t first)
{
    const TWPParagraph &p0 = *block[first];
    const int32_t nr = p0.Cell.TableNr;
    const TWPTable table = nr >= 1 && static_cast<size_t>(nr) <= Doc.Tables.size() ? Doc.Tables[static_cast<size_t>(nr) - 1] : TWPTable();
    Out += "\\trowd";
    Word("\\trgaph", table.Gap);
    Word("\\trleft", table.Left);
    if (table.Align == 1)
        Out += "\\trqc";
    else if (table.Align == 2)
        Out += "\\trqr";
    if (p0.Cell.RowHeight)
        Word("\\trrh", p0.Cell.RowHeight);
    if (p0.Cell.KeepRow)
        Out += "\\trkeep";
    if (p0.Cell.HeaderRow)
        Out += "\\trhdr";
    // The name group also tells a reader a new table begins right after another one.
    if (nr != LastTable && (!table.Name.empty() || LastTable != 0)) {
        Out += "{\\*\\vmtable ";
        Escaped(table.Name, false);
        Out += '}';
    }
    LastTable = nr;
    // One definition per cell: the first paragraph of each column.
    std::vector<const TWPParagraph *> cells;
    for (size_t i = first; i < block.size() && SameRow(*block[i], p0); ++i)
        if (cells.empty() || cells.back()->Cell.Column != block[i]->Cell.Column)
            cells.push_back(block[i].get());
    const int32_t defWidth = WPDefaultCellWidth(Doc.Page, cells.size());
    int32_t x = table.Left;
    for (const TWPParagraph *c : cells) {
        if (c->Cell.VAlign == 1)
            Out += "\\clvertalc";
        else if (c->Cell.VAlign == 2)
            Out += "\\clvertalb";
        BorderOf(c->Cell.Border, "\\cl");
        if (c->Cell.ShadingColor)
            Word("\\clcbpat", c->Cell.ShadingColor);
        x = c->Cell.CellX > x ? c->Cell.CellX : WPCellEdgeAfter(x, defWidth);
        Word("\\cellx", x);
    }
    Out += '\n';
}

void TRtfWriter::Object(const TWPCharAttr &a)
{
    auto it = Doc.Objects.find(a.Ref);
    if (it == Doc.Objects.end())
        return;
    const TWPObject &o = it->second;
    Attr(a);
    if (o.Floating) {
        // a shape at its offset from the anchor, as Word writes floating pictures
        static const char *kFromX[] = {"\\shpbxcolumn", "\\shpbxmargin", "\\shpbxpage"};
        static const char *kFromY[] = {"\\shpbypara", "\\shpbymargin", "\\shpbypage"};
        static const int kWrap[] = {1, 2, 3, 3};
        Out += "{\\shp{\\*\\shpinst";
        Word("\\shpleft", o.OffsetX);
        Word("\\shptop", o.OffsetY);
        Word("\\shpright", o.OffsetX + o.Width);
        Word("\\shpbottom", o.OffsetY + o.Height);
        Out += kFromX[std::min<uint8_t>(o.FromX, 2)];
        Out += kFromY[std::min<uint8_t>(o.FromY, 2)];
        Word("\\shpwr", kWrap[static_cast<size_t>(o.Wrap) & 3]);
        if (o.Wrap == TWPWrap::Around)
            Out += "\\shpwrk0"; // on both sides
        Word("\\shpfblwtxt", o.Wrap == TWPWrap::Behind ? 1 : 0);
        Out += "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn pib}{\\sv ";
        Picture(a.Ref, o);
        Out += "}}}}";
        return;
    }
    Out += "{\\*\\shppict";
    Picture(a.Ref, o);
    Out += '}';
}

void TRtfWriter::Picture(uint32_t nr, const TWPObject &o)
{
    Out += "{\\pict{\\*\\vmobj";
    Word("\\vmnum", nr);
    Word("\\vmtag", o.Tag);
    Word("\\vmwmode", o.WriteMode);
    Word("\\vmcw", o.ContentsWidth);
    Word("\\vmch", o.ContentsHeight);
    Delimit();
    Escaped(o.Name, false);
    Out += '}';
    Word("\\picwgoal", o.Width);
    Word("\\pichgoal", o.Height);
    if (o.Type == "PNG")
        Out += "\\pngblip\n";
    else if (o.Type == "JPEG")
        Out += "\\jpegblip\n";
    if (!o.Type.empty()) {
        static const char *kHex = "0123456789abcdef";
        size_t col = 0;
        Out.reserve(Out.size() + o.Data.size() * 2 + o.Data.size() / 64 + 16);
        for (const char ch : o.Data) {
            const auto c = static_cast<unsigned char>(ch);
            Out += kHex[c >> 4];
            Out += kHex[c & 15];
            if (++col == 64) {
                Out += '\n';
                col = 0;
            }
        }
    }
    Out += '}';
}

void TRtfWriter::Marker(const TWPCharAttr &a, char c)
{
    auto it = Doc.Markers.find(a.Ref);
    if (it == Doc.Markers.end())
        return;
    Attr(a);
    Out += "{\\*\\vmmark";
    Word("\\vmnum", a.Ref);
    Word("\\vmkind", it->second.Kind);
    Word("\\vmchar", static_cast<unsigned char>(c));
    Delimit();
    Escaped(it->second.Text, false);
    Out += '}';
}

void TRtfWriter::Paragraph(const TWPParagraph &p, const std::string &label)
{
    Out += "\\pard";
    Props(p.Props);
    ListNumber(p);
    if (p.HasCell)
        Out += "\\intbl";
    TWPCharAttr first = p.Attrs.empty() ? p.DefaultAttr : p.Attrs.front();
    if (!p.Attrs.empty())
        first.Style &= ~(afsSuper | afsSub); // opened as a group by the text
    PlainAttr(first);
    if (!label.empty()) {
        // the number as text, for readers without numbering
        Out += "{\\pntext ";
        Escaped(label, true);
        Out += "\\tab}";
    }
    const size_t n = p.Text.size();
    size_t runEnd = 0; // the records are looked up once per run of equal ones
    const TWPCharAttr *run = nullptr;
    for (size_t i = 0; i < n; ++i) {
        if (i >= runEnd) {
            run = &p.Attrs[i];
            runEnd = p.Attrs.RunEnd(i);
        }
        const TWPCharAttr &a = *run;
        const char ch = p.Text[i];
        if (a.Style & kSpecialStyles) {
            if (a.Style & afsIsFootnote) {
                Marker(a, ch);
                continue;
            }
            if (a.Style & afsIsObject) {
                Object(a);
                continue;
            }
            CloseScript();
            if (a.Style & afsFieldStart) {
                auto it = Doc.Fields.find(a.Ref);
                const TWPField f = it == Doc.Fields.end() ? TWPField() : it->second;
                if (f.Kind == TWPFieldKind::Footnote || f.Kind == TWPFieldKind::NoteNumber) {
                    i = NoteMark(p, i, f.Kind);
                    continue;
                }
                TWPCharAttr outer = a;
                outer.Style &= ~(afsSuper | afsSub);
                Attr(outer);
                Fields.push_back({Cur, &p});
                Word("{\\field{\\*\\vmfld ", a.Ref);
                Out += "}{\\*\\fldinst ";
                switch (f.Kind) {
                case TWPFieldKind::PageNumber:
                    Out += "PAGE";
                    break;
                case TWPFieldKind::PageCount:
                    Out += "NUMPAGES";
                    break;
                case TWPFieldKind::Merge:
                    Out += "MERGEFIELD ";
                    Escaped(f.Name, true);
                    break;
                case TWPFieldKind::Other:
                    Escaped(f.Name, true);
                    break;
                case TWPFieldKind::Footnote:
                case TWPFieldKind::NoteNumber:
                    break; // written by NoteMark
                }
                Out += "}{\\fldrslt ";
                continue;
            }
            if (a.Style & afsFieldEnd) {
                if (!Fields.empty())
                    CloseField(p);
                continue;
            }
            // insert points are not kept
            continue;
        }
        const uint32_t script = a.Style & (afsSuper | afsSub);
        if (ScriptOpen && script != (Cur.Style & (afsSuper | afsSub)))
            CloseScript();
        if (script && !ScriptOpen) {
            Out += '{';
            ScriptOuter = Cur;
            ScriptOpen = true;
        }
        if (!(a == Cur))
            Attr(a);
        const auto c = static_cast<unsigned char>(ch);
        const uint32_t u = Symbol(a.FontNr) ? SymbolUnicode(a.FontNr, c) : c >= 0x80 ? cp1250::ToUnicode(c) : 0;
        if (u != 0) {
            // the character itself for readers that know it, the byte for those that do not
            static const char *kHex = "0123456789abcdef";
            Word("\\u", static_cast<int16_t>(u));
            Out += "\\'";
            Out += kHex[c >> 4];
            Out += kHex[c & 15];
        } else if (c >= 0x20 && c < 0x80) {
            if (c == '\\' || c == '{' || c == '}')
                Out += '\\';
            Out += ch;
        } else if (c == '\t') {
            Out += "\\tab ";
        } else if (c == '\n') {
            Out += "\\line ";
        } else {
            Escaped(std::string(1, ch), false);
        }
    }
    CloseScript();
    Attr(p.DefaultAttr);
}

// A footnote's mark (with the note after it) or a note's own number: the digits were
// the reader's automatic number, so \chftn is written in their place.
size_t TRtfWriter::NoteMark(const TWPParagraph &p, size_t start, TWPFieldKind kind)
{
    const uint32_t nr = p.Attrs[start].Ref;
    size_t end = start + 1;
    while (end < p.Text.size() && !((p.Attrs[end].Style & afsFieldEnd) && p.Attrs[end].Ref == nr))
        ++end;
    const TWPCharAttr saved = Cur;
    const int32_t lastTable = LastTable;
    Word("{\\*\\vmftn", nr);
    Out += '}';
    if (end > start + 1) {
        TWPCharAttr mark = p.Attrs[start + 1];
        mark.Style &= ~kSpecialStyles;
        Out += '{';
        Attr(mark);
        Out += "\\chftn}";
        Cur = saved;
    }
    auto note = Doc.Notes.find(nr);
    if (kind == TWPFieldKind::Footnote && note != Doc.Notes.end() && !InNote) {
        InNote = true; // a note is text of the body only, never of another note
        auto field = Doc.Fields.find(nr);
        Out += field != Doc.Fields.end() && field->second.Endnote ? "{\\footnote\\ftnalt" : "{\\footnote";
        Block(note->second);
        Out += '}';
        InNote = false;
        Cur = saved;
        LastTable = lastTable;
    }
    return end;
}

// A paragraph of another section than the one before it: the section break and the new
// section's page (other readers take the page words after \\sectd as the section's).
void TRtfWriter::SectionStart(uint16_t section)
{
    const TWPSection none{Doc.Page, false};
    const TWPSection &s = section >= 1 && section <= Doc.Sections.size() ? Doc.Sections[section - 1u] : none;
    Out += "\\sect\\sectd";
    if (s.Continuous)
        Out += "\\sbknone";
    Word("\\pgwsxn", s.Page.Width);
    Word("\\pghsxn", s.Page.Height);
    Word("\\marglsxn", s.Page.MarginLeft);
    Word("\\margrsxn", s.Page.MarginRight);
    Word("\\margtsxn", s.Page.MarginTop);
    Word("\\margbsxn", s.Page.MarginBottom);
    Word("\\headery", s.Page.HeaderY);
    Word("\\footery", s.Page.FooterY);
    if (s.Page.Landscape)
        Out += "\\lndscpsxn";
    if (s.Page.TitlePage)
        Out += "\\titlepg";
    Columns(s.Page);
    Out += '\n';
    for (auto it = Doc.SectionHeaderFooter.lower_bound({section, TWPHeaderKind{}});
         it != Doc.SectionHeaderFooter.end() && it->first.first == section; ++it)
        HeaderFooter(it->first.second, it->second);
}

void TRtfWriter::HeaderFooter(TWPHeaderKind kind, const TWPParagraphs &block)
{
    static const char *kKinds[] = {"header", "headerr", "headerl", "headerf", "footer", "footerr", "footerl", "footerf"};
    Out += "{\\";
    Out += kKinds[static_cast<int>(kind) & 7];
    Out += '\n';
    const TWPCharAttr cur = Cur;
    const int32_t lastTable = std::exchange(LastTable, 0);
    Block(block);
    Cur = cur;
    LastTable = lastTable;
    Out += "}\n";
}

// A one-column section keeps its spacing and line as well: they were read, so they are written.
void TRtfWriter::Columns(const TWPPageSetup &pg)
{
    if (pg.Columns > 1)
        Word("\\cols", pg.Columns);
    if (pg.Columns > 1 || pg.ColumnGap != TWPPageSetup().ColumnGap)
        Word("\\colsx", pg.ColumnGap);
    if (pg.ColumnLine)
        Out += "\\linebetcol";
}

void TRtfWriter::Block(const TWPParagraphs &block)
{
    const size_t fieldsBefore = Fields.size();
    const std::vector<std::string> labels = WPListLabels(block);
    const bool body = &block == &Doc.Paragraphs();
    for (size_t i = 0; i < block.size(); ++i) {
        const TWPParagraph &p = *block[i];
        const TWPParagraph *next = i + 1 < block.size() ? block[i + 1].get() : nullptr;
        if (body && p.Section != (i == 0 ? 0 : block[i - 1]->Section))
            SectionStart(p.Section);
        if (p.HasCell && (i == 0 || !SameRow(*block[i - 1], p)))
            RowDefinition(block, i);
        if (!p.HasCell)
            LastTable = 0;
        if (body && (p.Props.Flags & paprColumnBreakBefore))
            Out += "\\column\n";
        Paragraph(p, labels[i]);
        if (p.HasCell) {
            const bool sameCell = next && SameRow(*next, p) && next->Cell.Column == p.Cell.Column;
            Out += sameCell ? "\\par\n" : "\\cell\n";
            if (!(next && SameRow(*next, p)))
                Out += "\\row\n";
        } else {
            Out += "\\par\n";
        }
    }
    // fields left open at the block's end (a damaged document) close with it
    while (Fields.size() > fieldsBefore) {
        Out += "}}";
        Cur = Fields.back().Outer;
        Fields.pop_back();
    }
}

std::string TRtfWriter::Run()
{
    size_t chars = 0;
    for (const auto &p : Doc.Paragraphs())
        chars += p->Text.size();
    Out.reserve(chars * 5 / 4 + 4096);
    Out += "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\n{\\fonttbl";
    static const char *kFamilies[] = {"\\fnil", "\\froman", "\\fswiss", "\\fmodern", "\\fscript", "\\fdecor", "\\ftech"};
    for (size_t i = 0; i < Doc.Fonts.size(); ++i) {
        const TWPFont &f = Doc.Fonts[i];
        Word("{\\f", static_cast<int64_t>(i));
        Out += kFamilies[f.Family < 7 ? f.Family : 0];
        Word("\\fcharset", f.Charset);
        Delimit();
        Escaped(f.Name, true);
        Out += ";}";
    }
    Out += "}\n{\\colortbl;";
    for (size_t i = 1; i < Doc.Colors.size(); ++i) {
        Word("\\red", (Doc.Colors[i] >> 16) & 0xFF);
        Word("\\green", (Doc.Colors[i] >> 8) & 0xFF);
        Word("\\blue", Doc.Colors[i] & 0xFF);
        Out += ';';
    }
    Out += "}\n";
    if (!Doc.Styles.empty()) {
        Out += "{\\stylesheet";
        for (const TWPStyleDef &s : Doc.Styles) {
            if (s.Number < 0)
                continue;
            Out += '{';
            Word(s.CharStyle ? "\\*\\cs" : "\\s", s.Number);
            if (s.BasedOn >= 0)
                Word("\\sbasedon", s.BasedOn);
            if (s.Next >= 0)
                Word("\\snext", s.Next);
            if (!s.CharStyle) {
                TWPParProps props = s.Props;
                props.StyleNr = 0; // \s is written above
                Props(props);
            }
            Cur = PlainBase();
            Attr(s.Attr);
            Delimit();
            Escaped(s.Name, true);
            Out += ";}";
        }
        Out += "}\n";
    }
    ListTable();
    const TWPPageSetup &pg = Doc.Page;
    Word("\\paperw", pg.Width);
    Word("\\paperh", pg.Height);
    Word("\\margl", pg.MarginLeft);
    Word("\\margr", pg.MarginRight);
    Word("\\margt", pg.MarginTop);
    Word("\\margb", pg.MarginBottom);
    Word("\\headery", pg.HeaderY);
    Word("\\footery", pg.FooterY);
    if (pg.Landscape)
        Out += "\\landscape";
    if (Doc.HeaderFooter.count(TWPHeaderKind::HeaderEven) || Doc.HeaderFooter.count(TWPHeaderKind::FooterEven))
        Out += "\\facingp";
    if (pg.TitlePage)
        Out += "\\titlepg";
    if (pg.DefaultTab != 720)
        Word("\\deftab", pg.DefaultTab);
    if (pg.WidowControl)
        Out += "\\widowctrl";
    Columns(pg);
    static const char *kEndnoteNumbers[] = {"", "", "", "\\aftnnruc", "\\aftnnrlc", "\\aftnnauc", "\\aftnnalc"};
    Out += kEndnoteNumbers[static_cast<size_t>(Doc.EndnoteNumbers) % std::size(kEndnoteNumbers)];
    Out += '\n';
    for (const auto &[kind, block] : Doc.HeaderFooter)
        HeaderFooter(kind, block);
    Block(Doc.Paragraphs());
    Out += "}\n";
    return std::move(Out);
}

}  // namespace

std::string WriteRtf(const TWPDocument &doc)
{
    return TRtfWriter(doc).Run();
}

void WriteRtf(const TWPDocument &doc, TStream &stream)
{
    const std::string rtf = WriteRtf(doc);
    stream.WriteBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
}

namespace {

// A symbol font's character in the "ANSI" text: its Windows-1250 byte when the page has it
// (a bullet), else a plain stand-in, never the raw byte ("≤" is 0xA3 of Symbol, "Ł" here).
std::string SymbolAsText(const TWPDocument &doc, const TWPCharAttr &a, char byte)
{
    const char16_t u = WPSymbolChar(doc.FontName(a.FontNr), static_cast<unsigned char>(byte));
    unsigned char b = 0;
    if (u != 0 && cp1250::FromUnicode(u, b))
        return std::string(1, static_cast<char>(b));
    static const std::pair<char16_t, const char *> kStandIns[] = {
        {u'\u2264', "<="}, {u'\u2265', ">="},  {u'\u2260', "<>"},  {u'\u2192', "->"},  {u'\u2190', "<-"},
        {u'\u21D2', "=>"}, {u'\u2610', "[ ]"}, {u'\u2612', "[x]"}, {u'\u2611', "[x]"}, {u'\u2713', "x"},
        {u'\u25CF', "\x95"}, {u'\u25A0', "\x95"}, {u'\u25AA', "\x95"}, {u'\u2756', "\x95"},
        {u'\u27A2', "\x95"}, {u'\u25CB', "o"},   {u'\u221E', "oo"},
        // the other bullets of word-processor lists: hollow ones "o", filled ones the bullet
        {u'\u25A1', "o"},   {u'\u2751', "o"},   {u'\u2752', "o"},   {u'\u274D', "o"},   {u'\u25C6', "\x95"},
        {u'\u2B25', "\x95"}, {u'\u2B27', "\x95"}, {u'\u29EB', "\x95"}, {u'\u2666', "\x95"}, {u'\u21E8', "->"},
        {u'\u21E6', "<-"},  {u'\u2717', "x"},
    };
    for (const auto &[from, to] : kStandIns)
        if (from == u)
            return to;
    return "?";
}

}  // namespace

std::string DocumentToText(const TWPDocument &doc)
{
    std::string out;
    bool first = true;
    const std::vector<std::string> labels = WPListLabels(doc.Paragraphs());
    auto symbol = [&](const TWPCharAttr &a) {
        return a.FontNr < doc.Fonts.size() && doc.Fonts[a.FontNr].Charset == 2;
    };
    size_t index = 0;
    for (const auto &par : doc.Paragraphs()) {
        const TWPParagraph *p = par.get(); // read through const: the records stay as they are held
        if (!first)
            out += "\r\n";
        first = false;
        if (const std::string &label = labels[index++]; !label.empty())
            out += label + '\t';
        for (size_t i = 0; i < p->Text.size(); ++i) {
            const uint32_t st = p->Attrs[i].Style;
            if (st & (afsHidden | kSpecialStyles))
                continue;
            if (p->Text[i] == '\n')
                out += "\r\n";
            else if (symbol(p->Attrs[i]) && static_cast<unsigned char>(p->Text[i]) > 0x20)
                out += SymbolAsText(doc, p->Attrs[i], p->Text[i]);
            else
                out += p->Text[i];
        }
    }
    for (const auto &[nr, note] : doc.Notes)
        for (const auto &par : note) {
            const TWPParagraph *p = par.get();
            out += "\r\n";
            for (size_t i = 0; i < p->Text.size(); ++i) {
                if (p->Attrs[i].Style & (afsHidden | kSpecialStyles))
                    continue;
                if (symbol(p->Attrs[i]) && static_cast<unsigned char>(p->Text[i]) > 0x20)
                    out += SymbolAsText(doc, p->Attrs[i], p->Text[i]);
                else
                    out += p->Text[i];
            }
        }
    return out;
}
