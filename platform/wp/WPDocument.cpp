/*
 * Holds a document as a body of paragraphs with numbered side tables (fonts, colours, markers,
 * objects, fields, notes, sections) and edits, copies and merges it. A position counts the
 * characters of the body plus one for each paragraph break; GetLocation turns it into a paragraph
 * and an offset, from which the editing methods work. They change a paragraph's text and its
 * attribute records together, so that both keep the same length. Paragraphs and records name
 * side-table entries by number, so content from another document passes through TNumberMap, which
 * adds the entries to the target and rewrites the numbers. The functions at the end make the
 * labels of list paragraphs.
 */
#include "WPDocument.h"

#include "WPFontMap.h"

#include <algorithm>

namespace {

// FontName returns a reference, so the answer for an unknown number needs a string that outlives
// the call.
const std::string kNoName;

}  // namespace

// The paragraphs are held by owning pointers, so a block cannot be copied by plain assignment;
// each paragraph is duplicated and the copy shares nothing with the source's paragraph objects.
TWPParagraphs CopyParagraphs(const TWPParagraphs &source)
{
    TWPParagraphs result;
    result.reserve(source.size());
    for (const auto &p : source)
        result.push_back(std::make_unique<TWPParagraph>(*p));
    return result;
}

TWPDocument::TWPDocument()
{
    Clear();
}

TWPDocument::TWPDocument(const TWPDocument &other)
{
    *this = other;
}

TWPDocument &TWPDocument::operator=(const TWPDocument &other)
{
    // Needed for more than speed: the blocks are cleared before they are copied, so assigning a
    // document to itself would lose its headers and notes.
    if (this == &other)
        return *this;
    Fonts = other.Fonts;
    Colors = other.Colors;
    Styles = other.Styles;
    Page = other.Page;
    Sections = other.Sections;
    EndnoteNumbers = other.EndnoteNumbers;
    HeaderFooter.clear();
    for (const auto &[kind, block] : other.HeaderFooter)
        HeaderFooter[kind] = CopyParagraphs(block);
    SectionHeaderFooter.clear();
    for (const auto &[key, block] : other.SectionHeaderFooter)
        SectionHeaderFooter[key] = CopyParagraphs(block);
    Tables = other.Tables;
    Markers = other.Markers;
    Objects = other.Objects;
    Fields = other.Fields;
    Notes.clear();
    for (const auto &[nr, block] : other.Notes)
        Notes[nr] = CopyParagraphs(block);
    FBody = CopyParagraphs(other.FBody);
    return *this;
}

namespace {

// Compares the paragraphs themselves; comparing the pointers that hold them would call two equal
// copies different.
bool SameBlocks(const TWPParagraphs &a, const TWPParagraphs &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(*a[i] == *b[i]))
            return false;
    return true;
}

}  // namespace

bool TWPDocument::operator==(const TWPDocument &other) const
{
    // The sizes of the three maps are compared here, so the loops below need to look only one way:
    // with equal sizes, finding each key of this document in the other leaves no room for an extra
    // key there.
    if (!(Fonts == other.Fonts && Colors == other.Colors && Styles == other.Styles && Page == other.Page &&
          Sections == other.Sections && EndnoteNumbers == other.EndnoteNumbers &&
          Tables == other.Tables && Markers == other.Markers && Objects == other.Objects &&
          Fields == other.Fields && HeaderFooter.size() == other.HeaderFooter.size() &&
          SectionHeaderFooter.size() == other.SectionHeaderFooter.size() && Notes.size() == other.Notes.size()))
        return false;
    for (const auto &[key, block] : SectionHeaderFooter) {
        auto it = other.SectionHeaderFooter.find(key);
        if (it == other.SectionHeaderFooter.end() || !SameBlocks(block, it->second))
            return false;
    }
    for (const auto &[nr, block] : Notes) {
        auto it = other.Notes.find(nr);
        if (it == other.Notes.end() || !SameBlocks(block, it->second))
            return false;
    }
    for (const auto &[kind, block] : HeaderFooter) {
        auto it = other.HeaderFooter.find(kind);
        if (it == other.HeaderFooter.end() || !SameBlocks(block, it->second))
            return false;
    }
    return SameBlocks(FBody, other.FBody);
}


void TWPDocument::Clear()
{
    ClearText();
    Fonts = {TWPFont{"Arial", 238, 2}};
    // Entry 0 stands for the automatic colour, so the table is never without it and the first real
    // colour gets number 1.
    Colors = {0};
    Styles.clear();
    Page = TWPPageSetup();
    EndnoteNumbers = TWPListKind::Decimal;
    HeaderFooter.clear();
    SectionHeaderFooter.clear();
}

// Searches the body from the start and gives -1 for a paragraph that is not in it, such as one of
// a header or a note.
int32_t TWPDocument::IndexOf(const TWPParagraph *par) const
{
    for (size_t i = 0; i < FBody.size(); ++i)
        if (FBody[i].get() == par)
            return static_cast<int32_t>(i);
    return -1;
}

TWPParagraph *TWPDocument::AddParagraph(const TWPParagraph *after)
{
    // Appending is the common case (readers, copies): no search of the whole body for it.
    const int32_t last = static_cast<int32_t>(FBody.size()) - 1;
    // With no paragraph given, the new one goes to the end. The same happens when the given one is
    // not in the body, because IndexOf then gives -1 and the next test moves i to the last
    // paragraph. In an empty body i stays -1, and the insertion below is at the beginning.
    int32_t i = !after || (last >= 0 && FBody.back().get() == after) ? last : IndexOf(after);
    if (i < 0)
        i = static_cast<int32_t>(FBody.size()) - 1;
    auto par = std::make_unique<TWPParagraph>();
    par->Props.Flags |= paprMustReformat;
    // Taken before the move, which leaves par empty.
    TWPParagraph *result = par.get();
    FBody.insert(FBody.begin() + i + 1, std::move(par));
    return result;
}

// With breaks, each paragraph adds one, the last included: paragraphs "ab" and "c" give 3 without
// and 5 with them. The sum is kept in 64 bits and narrowed at the end.
int32_t TWPDocument::GetCharCount(bool withBreaks) const
{
    int64_t n = 0;
    for (const auto &p : FBody)
        n += p->Length() + (withBreaks ? 1 : 0);
    return static_cast<int32_t>(n);
}

// The end of a paragraph belongs to that paragraph, before its break. With "ab" and "c", position
// 2 is the end of "ab"; position 3 is past it, loses 2 + 1 and becomes offset 0 of "c". A negative
// position or one past the end gives an empty location, which callers must test for.
TLocationInRichText TWPDocument::GetLocation(int32_t pos)
{
    if (pos < 0)
        return {};
    for (auto &p : FBody) {
        if (pos <= p->Length())
            return {p.get(), pos};
        pos -= p->Length() + 1;
    }
    return {};
}

// The inverse of GetLocation for offset 0. A paragraph that is not in the body gives the sum over
// the whole body, breaks included, which GetLocation answers with an empty location.
int32_t TWPDocument::GetParStart(const TWPParagraph *par) const
{
    int32_t n = 0;
    for (const auto &p : FBody) {
        if (p.get() == par)
            return n;
        n += p->Length() + 1;
    }
    return n;
}

int32_t TWPDocument::PositionOf(const TLocationInRichText &loc) const
{
    return GetParStart(loc.Paragraph) + loc.Position;
}

// A position outside the body means the end of the last paragraph. The text goes into that one
// paragraph as it is: a line break in it does not start a new paragraph, which takes
// InsertParagraphBreak.
void TWPDocument::InsertText(int32_t pos, const std::string &text, const TWPCharAttr &attr)
{
    TLocationInRichText loc = GetLocation(pos);
    if (loc.IsEmpty())
        loc = {LastPar(), LastPar()->Length()};
    TWPParagraph &p = *loc.Paragraph;
    p.Text.insert(static_cast<size_t>(loc.Position), text);
    // One record for each byte of the text keeps the records in step with the characters.
    p.Attrs.insert(p.Attrs.begin() + loc.Position, text.size(), attr);
}

void TWPDocument::InsertParagraphBreak(int32_t pos)
{
    TLocationInRichText loc = GetLocation(pos);
    if (loc.IsEmpty())
        loc = {LastPar(), LastPar()->Length()};
    TWPParagraph &p = *loc.Paragraph;
    // The reference p stays good although the body grows: the vector moves the owning pointers,
    // not the paragraphs.
    TWPParagraph *next = AddParagraph(&p);
    next->Props = p.Props;
    next->DefaultAttr = p.DefaultAttr;
    next->HasCell = p.HasCell;
    next->Cell = p.Cell;
    next->Section = p.Section;
    // A break never carries a page break or keep-with-next into the new paragraph's start twice.
    next->Props.Flags &= ~paprPageBreakBefore;
    const auto at = static_cast<size_t>(loc.Position);
    // The tail is copied to the new paragraph before p is cut at the same place below; the other
    // order would lose it.
    next->Text = p.Text.substr(at);
    next->Attrs.Append(p.Attrs, at, p.Attrs.size());
    // A break at the end of some text leaves the new paragraph empty, so the format of the last
    // character is kept as its default. Reading through as_const matters: the non-const back()
    // would spread p's records out to one per character.
    if (loc.Position > 0 && loc.Position == p.Length())
        next->DefaultAttr = std::as_const(p).Attrs.back();
    p.Text.resize(at);
    p.Attrs.resize(at);
}

// Works on one piece at a time and looks the position up again after each, since the text moves up
// to it. Deleting 3 from position 1 of "ab" and "c" removes "b", then the break, then "c", and
// leaves "a". A joined paragraph keeps the properties of the first.
void TWPDocument::DeleteRange(int32_t pos, int32_t count)
{
    while (count > 0) {
        TLocationInRichText loc = GetLocation(pos);
        if (loc.IsEmpty())
            return;
        TWPParagraph &p = *loc.Paragraph;
        const int32_t inPar = std::min(count, p.Length() - loc.Position);
        if (inPar > 0) {
            p.Text.erase(static_cast<size_t>(loc.Position), static_cast<size_t>(inPar));
            p.Attrs.erase(p.Attrs.begin() + loc.Position, p.Attrs.begin() + loc.Position + inPar);
            count -= inPar;
            continue;
        }
        // On the break: join the next paragraph to this one.
        const int32_t i = IndexOf(&p);
        // The last paragraph has no break that could be removed, so whatever is left of count is
        // dropped here; without this exit the loop would not end.
        if (i + 1 >= static_cast<int32_t>(FBody.size()))
            return;
        TWPParagraph &next = *FBody[static_cast<size_t>(i) + 1];
        p.Text += next.Text;
        // Text and records are both taken over before the erase below, which destroys the
        // paragraph that next refers to.
        p.Attrs.Append(next.Attrs, 0, next.Attrs.size());
        FBody.erase(FBody.begin() + i + 1);
        --count;
    }
}

// A break takes one position but gives two characters: 3 positions from 1 in "ab" and "c" give
// "b", CR LF and "c". Offsets in the result therefore do not match document positions once a break
// has been passed.
std::string TWPDocument::GetText(int32_t pos, int32_t count) const
{
    std::string out;
    int32_t start = 0;
    const int32_t end = pos + count;
    for (const auto &p : FBody) {
        const int32_t parEnd = start + p->Length();
        // The end of the paragraph counts as touched (>= and not >), so that a range starting
        // right on a break still gives that break.
        if (parEnd >= pos && start < end) {
            const int32_t a = std::max(pos, start) - start;
            const int32_t b = std::min(end, parEnd) - start;
            if (b > a)
                out.append(p->Text, static_cast<size_t>(a), static_cast<size_t>(b - a));
            if (parEnd < end && parEnd >= pos)
                out += "\r\n";
        }
        start = parEnd + 1;
        if (start >= end)
            break;
    }
    return out;
}

// Finds the font by name or adds it. The result has to fit the uint8_t FontNr of a character
// record, so it is at most 255. The search covers numbers 0 to 254.
int32_t TWPDocument::FontNr(const std::string &name)
{
    const size_t slots = std::min<size_t>(Fonts.size(), 255);
    for (size_t i = 0; i < slots; ++i)
        if (Fonts[i].Name == name)
            return static_cast<int32_t>(i);
    // A nameless entry is used up before the table grows; just its name is set, the rest of the
    // entry stays.
    for (size_t i = 0; i < slots; ++i)
        if (Fonts[i].Name.empty()) {
            Fonts[i].Name = name;
            return static_cast<int32_t>(i);
        }
    if (Fonts.size() < 255) {
        Fonts.push_back(TWPFont{name, 238, 0});
        return static_cast<int32_t>(Fonts.size() - 1);
    }
    // With 0 to 254 taken, names that are not found share the last number, 255, and the latest one
    // is the name it holds.
    Fonts.resize(256);
    Fonts[255].Name = name;
    return 255;
}

// Gives a character as a byte of a symbol font, adding that font to the table if needed. When
// there is no such byte the result is false and byte and fontNr are left as they were.
bool TWPDocument::SymbolChar(uint32_t unicode, char &byte, uint8_t &fontNr)
{
    TWPSymbolByte sym;
    if (!WPSymbolForUnicode(unicode, sym))
        return false;
    const int32_t nr = FontNr(sym.Font);
    // Charset 2 is the symbol charset, for which CodePageOfCharset gives page 42. It is set after
    // FontNr, which may just have made the entry.
    Fonts[static_cast<size_t>(nr)].Charset = 2;
    byte = static_cast<char>(sym.Byte);
    fontNr = static_cast<uint8_t>(nr);
    return true;
}

const std::string &TWPDocument::FontName(int32_t nr) const
{
    if (nr < 0 || static_cast<size_t>(nr) >= Fonts.size())
        return kNoName;
    return Fonts[static_cast<size_t>(nr)].Name;
}

// The search starts at 1 because 0 means automatic; black asked for by value thus gets a number of
// its own. A number must fit a uint8_t, so with 256 entries a new colour falls back to 0.
uint8_t TWPDocument::ColorNr(uint32_t rgb)
{
    for (size_t i = 1; i < Colors.size(); ++i)
        if (Colors[i] == rgb)
            return static_cast<uint8_t>(i);
    if (Colors.size() >= 256)
        return 0;
    Colors.push_back(rgb);
    return static_cast<uint8_t>(Colors.size() - 1);
}

uint32_t TWPDocument::ColorOf(uint8_t nr) const
{
    return nr < Colors.size() ? Colors[nr] : 0;
}

// Character styles are passed over, so one that has the same number does not hide the paragraph
// style.
const TWPStyleDef *TWPDocument::StyleByNr(int32_t nr) const
{
    for (const auto &s : Styles)
        if (s.Number == nr && !s.CharStyle)
            return &s;
    return nullptr;
}

const TWPStyleDef *TWPDocument::StyleByName(const std::string &name) const
{
    for (const auto &s : Styles)
        if (s.Name == name && !s.CharStyle)
            return &s;
    return nullptr;
}

// The number returned is the index plus one, so table n is Tables[n - 1].
int32_t TWPDocument::NewTable(const std::string &name, int32_t gap, int32_t left, int32_t align)
{
    Tables.push_back(TWPTable{name, gap, left, align});
    return static_cast<int32_t>(Tables.size());
}

uint32_t TWPDocument::NewMarker(uint8_t kind, const std::string &text)
{
    // The map is ordered, so its last key is the highest number in use. Numbers start at 1, which
    // leaves 0 for "none"; TNumberMap gives 0 for an entry its source does not have.
    const uint32_t nr = Markers.empty() ? 1 : Markers.rbegin()->first + 1;
    Markers[nr] = TWPMarker{kind, text};
    return nr;
}

uint32_t TWPDocument::AddObject(TWPObject object)
{
    const uint32_t nr = Objects.empty() ? 1 : Objects.rbegin()->first + 1;
    Objects[nr] = std::move(object);
    return nr;
}

uint32_t TWPDocument::AddField(TWPField field)
{
    const uint32_t nr = Fields.empty() ? 1 : Fields.rbegin()->first + 1;
    Fields[nr] = std::move(field);
    return nr;
}

namespace {

// Numbers of one document turned into numbers of another, each made once.
class TNumberMap {
public:
    TNumberMap(TWPDocument &target, const TWPDocument &source) : FTarget(target), FSource(source) {}

    // Ref means a marker, an object or a field depending on the style bits, so the bits choose the
    // map. A field's start and end share one map and so get the same new number. With none of
    // these bits Ref stays as it is.
    void Attr(TWPCharAttr &a)
    {
        a.FontNr = static_cast<uint8_t>(Font(a.FontNr));
        a.Color = Color(a.Color);
        a.BKColor = Color(a.BKColor);
        if (a.Style & afsIsFootnote)
            a.Ref = Mapped(FMarkers, a.Ref, [&](uint32_t n) {
                auto it = FSource.Markers.find(n);
                return it == FSource.Markers.end() ? 0u : FTarget.NewMarker(it->second.Kind, it->second.Text);
            });
        else if (a.Style & afsIsObject)
            a.Ref = Mapped(FObjects, a.Ref, [&](uint32_t n) {
                auto it = FSource.Objects.find(n);
                return it == FSource.Objects.end() ? 0u : FTarget.AddObject(it->second);
            });
        else if (a.Style & (afsFieldStart | afsFieldEnd))
            a.Ref = Mapped(FFields, a.Ref, [&](uint32_t n) { return Field(n); });
    }

    void Par(TWPParagraph &p)
    {
        // Change works on runs, so a long stretch of equal records is mapped once and the
        // paragraph is not spread out.
        p.Attrs.Change([this](TWPCharAttr &a) { Attr(a); });
        Attr(p.DefaultAttr);
        p.Props.ColorNr = Color(p.Props.ColorNr);
        p.Props.Border.Color = Color(p.Props.Border.Color);
        // Styles are matched by name, as the two documents may number them differently. When the
        // source has no such style or the target has none of that name, the number stays.
        if (const TWPStyleDef *s = FSource.StyleByNr(p.Props.StyleNr)) {
            if (const TWPStyleDef *t = FTarget.StyleByName(s->Name))
                p.Props.StyleNr = t->Number;
        }
        if (p.Section != 0)
            p.Section = static_cast<uint16_t>(Mapped(FSections, p.Section, [&](uint32_t n) -> uint32_t {
                // n is at least 1 here, because section 0 was left out above. The limit on the
                // target's sections keeps the new number within the 16 bits of Section.
                if (n > FSource.Sections.size() || FTarget.Sections.size() >= 0xFFFF)
                    return 0;
                FTarget.Sections.push_back(FSource.Sections[n - 1]);
                return static_cast<uint32_t>(FTarget.Sections.size());
            }));
        if (p.HasCell) {
            p.Cell.Border.Color = Color(p.Cell.Border.Color);
            p.Cell.ShadingColor = Color(p.Cell.ShadingColor);
            p.Cell.TableNr = static_cast<int32_t>(Mapped(FTables, static_cast<uint32_t>(p.Cell.TableNr), [&](uint32_t n) {
                // A table number the source does not have still gets a table, with default values,
                // so the cells that share that number stay together.
                const TWPTable t = n >= 1 && n <= FSource.Tables.size() ? FSource.Tables[n - 1] : TWPTable();
                return static_cast<uint32_t>(FTarget.NewTable(t.Name, t.Gap, t.Left, t.Align));
            }));
        }
    }

    // Copies a field and, for a footnote, the note kept under the same number. The note's
    // paragraphs go through Par themselves, so fields and markers inside a note are carried over
    // as well.
    uint32_t Field(uint32_t n)
    {
        auto it = FSource.Fields.find(n);
        if (it == FSource.Fields.end())
            return 0;
        const uint32_t nr = FTarget.AddField(it->second);
        auto note = FSource.Notes.find(n);
        if (it->second.Kind == TWPFieldKind::Footnote && note != FSource.Notes.end()) {
            TWPParagraphs copy = CopyParagraphs(note->second);
            for (auto &p : copy)
                Par(*p);
            FTarget.Notes[nr] = std::move(copy);
        }
        return nr;
    }

private:
    int32_t Font(int32_t nr)
    {
        auto it = FFonts.find(nr);
        if (it != FFonts.end())
            return it->second;
        const std::string &name = FSource.FontName(nr);
        // A number without a font name falls back to font 0 and adds nothing.
        const int32_t t = name.empty() ? 0 : FTarget.FontNr(name);
        if (!name.empty() && static_cast<size_t>(nr) < FSource.Fonts.size()) {
            // The target's entry takes the charset and family of the source, even when the font
            // was already there under that name.
            FTarget.Fonts[static_cast<size_t>(t)].Charset = FSource.Fonts[static_cast<size_t>(nr)].Charset;
            FTarget.Fonts[static_cast<size_t>(t)].Family = FSource.Fonts[static_cast<size_t>(nr)].Family;
        }
        return FFonts[nr] = t;
    }

    uint8_t Color(uint8_t nr) { return nr == 0 ? 0 : FTarget.ColorNr(FSource.ColorOf(nr)); }

    // Runs make just once for each number and keeps its answer, a 0 for a missing entry included.
    template <class F>
    uint32_t Mapped(std::map<uint32_t, uint32_t> &map, uint32_t n, F make)
    {
        auto it = map.find(n);
        if (it != map.end())
            return it->second;
        return map[n] = make(n);
    }

    TWPDocument &FTarget;
    const TWPDocument &FSource;
    std::map<int32_t, int32_t> FFonts;
    std::map<uint32_t, uint32_t> FMarkers, FObjects, FFields, FTables, FSections;
};

}  // namespace

void TWPDocument::ClearText()
{
    // The headers and footers stay, and with them the fields (page numbers), pictures and
    // notes they refer to: numbered anew from the numbers the text had.
    Sections.clear(); // they are the body's, with their own headers
    SectionHeaderFooter.clear();
    if (HeaderFooter.empty()) {
        FBody.clear();
        FBody.push_back(std::make_unique<TWPParagraph>());
        Tables.clear();
        Markers.clear();
        Objects.clear();
        Fields.clear();
        Notes.clear();
        return;
    }
    // Takes over the numbered entries so that the kept headers can be mapped back from it. Fonts,
    // colours and styles are copied and not moved, as this document keeps them. Sections are not
    // handed over, so a section number in a header paragraph becomes 0.
    TWPDocument old;
    old.Fonts = Fonts;
    old.Colors = Colors;
    old.Styles = Styles;
    old.Tables = std::move(Tables);
    old.Markers = std::move(Markers);
    old.Objects = std::move(Objects);
    old.Fields = std::move(Fields);
    old.Notes = std::move(Notes);
    std::map<TWPHeaderKind, TWPParagraphs> blocks = std::move(HeaderFooter);
    // The nested call below must find HeaderFooter empty, so that it takes the short branch and
    // ends; a moved-from map is not guaranteed to be empty.
    HeaderFooter.clear();
    ClearText();
    // The tables are empty by now, so numbering starts over: if the text used fields 1 and 2 and a
    // page number in the header was field 3, it becomes field 1.
    TNumberMap map(*this, old);
    for (auto &[kind, block] : blocks) {
        for (auto &p : block)
            map.Par(*p);
        HeaderFooter[kind] = std::move(block);
    }
}

// Each call has its own map, so asking twice for the same field adds it twice. The result is 0
// when the source has no such field.
uint32_t TWPDocument::AddFieldFrom(const TWPDocument &source, uint32_t nr)
{
    TNumberMap map(*this, source);
    return map.Field(nr);
}

void TWPDocument::AppendDocument(const TWPDocument &source)
{
    // One map for the whole loop, so that a table whose cells are spread over many paragraphs
    // arrives as one table.
    TNumberMap map(*this, source);
    // An empty document takes the first paragraph in place of its own empty one.
    const bool replaceFirst = FBody.size() == 1 && FBody[0]->Text.empty() && !FBody[0]->HasCell;
    bool first = true;
    for (const auto &sp : source.FBody) {
        TWPParagraph copy = *sp;
        map.Par(copy);
        if (first && replaceFirst)
            *FBody[0] = std::move(copy);
        else
            FBody.push_back(std::make_unique<TWPParagraph>(std::move(copy)));
        first = false;
    }
}

// As in InsertText, a position outside the body means the end of the last paragraph.
void TWPDocument::InsertDocument(int32_t pos, const TWPDocument &source)
{
    TLocationInRichText loc = GetLocation(pos);
    if (loc.IsEmpty())
        loc = {LastPar(), LastPar()->Length()};
    InsertDocumentAt(static_cast<size_t>(IndexOf(loc.Paragraph)), loc.Position, source);
}

void TWPDocument::JoinDocument(const TWPDocument &source)
{
    InsertDocumentAt(FBody.size() - 1, LastPar()->Length(), source);
}

// The first source paragraph is joined to the text before the position, and the text after it
// follows the last one: "X" and "Y" put into the middle of "abcd" give "abX" and "Ycd". The source
// needs at least one paragraph, and position must lie within the target paragraph.
void TWPDocument::InsertDocumentAt(size_t index, int32_t position, const TWPDocument &source)
{
    TNumberMap map(*this, source);
    TWPParagraphs copies = CopyParagraphs(source.FBody);
    for (auto &p : copies)
        map.Par(*p);
    TWPParagraph &target = *FBody[index];
    const size_t at = static_cast<size_t>(position);
    const std::string tailText = target.Text.substr(at);
    TWPCharAttrs tailAttrs;
    // The tail's text and records are saved before the two resize calls cut them off.
    tailAttrs.Append(target.Attrs, at, target.Attrs.size());
    const bool wasEmpty = target.Text.empty();
    target.Text.resize(at);
    target.Attrs.resize(at);
    TWPParagraph &first = *copies.front();
    // An empty paragraph has no format worth keeping, so it takes that of the first inserted one,
    // its table cell included. A paragraph with text keeps its own.
    if (wasEmpty) {
        target.Props = first.Props;
        target.HasCell = first.HasCell;
        target.Cell = first.Cell;
        target.DefaultAttr = first.DefaultAttr;
    }
    target.Text += first.Text;
    target.Attrs.Append(first.Attrs, 0, first.Attrs.size());
    TWPParagraph *last = &target;
    for (size_t i = 1; i < copies.size(); ++i) {
        // Read before the pointer is moved into the body. If the source has a single paragraph the
        // loop does not run, last stays the target, and the tail goes back to where it was.
        last = copies[i].get();
        FBody.insert(FBody.begin() + static_cast<std::ptrdiff_t>(index + i), std::move(copies[i]));
    }
    last->Text += tailText;
    last->Attrs.Append(tailAttrs, 0, tailAttrs.size());
}

void TWPDocument::CopyProperties(const TWPDocument &source)
{
    Page = source.Page;
    // Done before the headers are mapped, because Par looks for the styles in this document by
    // name. A style whose number is already taken here is not added.
    for (const TWPStyleDef &s : source.Styles)
        if (!StyleByNr(s.Number) && !s.CharStyle)
            Styles.push_back(s);
    HeaderFooter.clear();
    TNumberMap map(*this, source);
    for (const auto &[kind, block] : source.HeaderFooter) {
        TWPParagraphs copy = CopyParagraphs(block);
        for (auto &p : copy)
            map.Par(*p);
        HeaderFooter[kind] = std::move(copy);
    }
}

namespace {

// Takes the largest value that still fits, again and again. The pairs such as 900 and 4 stand in
// the table so that no letter is repeated four times: 1994 gives m, cm, xc, iv. Once 32 letters
// are reached the rest of the number is dropped.
std::string Roman(int32_t n)
{
    static const std::pair<int, const char *> kDigits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"},
                                                           {100, "c"},  {90, "xc"},  {50, "l"},  {40, "xl"},
                                                           {10, "x"},   {9, "ix"},   {5, "v"},   {4, "iv"}, {1, "i"}};
    std::string out;
    for (const auto &[v, d] : kDigits)
        for (; n >= v && out.size() < 32; n -= v)
            out += d;
    return out;
}

std::string Upper(std::string t)
{
    for (char &c : t)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return t;
}

}  // namespace

std::string WPFormatListNumber(int32_t n, TWPListKind kind)
{
    if (n < 1) // no roman or letter form
        return std::to_string(n);
    switch (kind) {
    case TWPListKind::UpperRoman:
        return Upper(Roman(n));
    case TWPListKind::LowerRoman:
        return Roman(n);
    case TWPListKind::UpperLetter:
    case TWPListKind::LowerLetter: {
        // Letters are repeated and not combined: 26 is "z", 27 is "aa", 28 is "bb". The length
        // stops at 32 letters.
        const int32_t len = std::min<int32_t>((n - 1) / 26 + 1, 32);
        std::string t(static_cast<size_t>(len), static_cast<char>('a' + (n - 1) % 26));
        return kind == TWPListKind::UpperLetter ? Upper(t) : t;
    }
    default:
        return std::to_string(n);
    }
}

std::string WPBulletText(const TWPList &l)
{
    return l.Before.empty() ? std::string(1, l.Bullet) : l.Before;
}

std::vector<std::string> WPListLabels(const TWPParagraphs &block)
{
    std::vector<std::string> labels(block.size());
    std::vector<int32_t> counts(block.size(), 0);
    for (size_t i = 0; i < block.size(); ++i) {
        const TWPList &l = block[i]->Props.List;
        if (l.Kind == TWPListKind::None)
            continue;
        if (l.Kind == TWPListKind::Bullet) {
            labels[i] = WPBulletText(l);
            continue;
        }
        const int32_t from = WPListContinues(block, i);
        // The paragraph being continued stands earlier in the block, so its count is already
        // final. A list that begins at 3 thus counts 3, 4, 5, and the count stays at 32767 once it
        // gets there.
        counts[i] = from >= 0 ? std::min(counts[static_cast<size_t>(from)] + 1, 32767) : l.Start;
        labels[i] = l.Before + WPFormatListNumber(counts[i], l.Kind) + l.After;
    }
    return labels;
}

// Looks backwards for the nearest paragraph with an equal list and gives its index, or -1 when a
// new count begins. Deeper levels in between are skipped: in levels 1, 2, 2, 1 the last goes on
// from the first. A paragraph without a list, or a different list at the same or a higher level,
// ends the search.
int32_t WPListContinues(const TWPParagraphs &block, size_t i)
{
    const TWPList &l = block[i]->Props.List;
    for (size_t j = i; j-- > 0;) {
        const TWPList &before = block[j]->Props.List;
        if (before == l)
            return static_cast<int32_t>(j);
        // At level 0 nothing is skipped, so the paragraph directly before must have the equal list
        // for the count to go on.
        if (l.Level == 0 || before.Kind == TWPListKind::None || before.Level <= l.Level)
            return -1;
    }
    return -1;
}
