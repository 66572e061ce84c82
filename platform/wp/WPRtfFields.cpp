// The RTF reader's handlers of headers and footers, fields, notes and our own markers.
#include "WPRtfReaderImpl.h"

#include <cctype>

namespace wprtf {

// Sends the group's text to a header or footer of its own. At depth 0 there is no group to end it,
// so the word is ignored; inside a note or another header the whole group is skipped.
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
    // After \sect the new section is not yet in Doc.Sections, since EndParagraph adds it with its
    // first paragraph: with two sections there, a header read now belongs to number 3. Section 0
    // is the text before the first break and uses the document's own headers.
    const size_t section = SectionPending ? Doc.Sections.size() + 1 : CurSection;
    if (section > 0 && section <= 0xFFFF)
        OpenSink(Doc.SectionHeaderFooter[{static_cast<uint16_t>(section), k}]);
    else
        OpenSink(Doc.HeaderFooter[k]);
    // A second header of the same kind for the same section replaces the first.
    Sinks.back().Block->clear();
}

// Open fields form a stack, as a field may stand inside another; the handlers below work on the
// innermost one.
void TRtfReader::FieldBegin(int32_t, bool, int32_t)
{
    if (St().Dest == TDest::Text && Depth > 0)
        Fields.push_back(TOpenField{Depth, {}, false, 0, {}, 0});
}

void TRtfReader::FieldInstruction(int32_t, bool, int32_t)
{
    // Without an open field the instruction is skipped, so that its words do not turn up as text.
    if (!Fields.empty() && St().Dest == TDest::Text)
        BeginCollect(TDest::FieldInst);
    else if (Depth > 0)
        SkipGroup();
}

void TRtfReader::FieldResult(int32_t, bool, int32_t)
{
    // The start mark must go in before the result's text, and only once per field, hence the test
    // of Started.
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
    // A placeholder digit between the marks; it keeps the text's attribute, as only the marks
    // carry the field's number and flags.
    PutChar('1', s.Attr);
    a.Style = (a.Style & ~afsFieldStart) | afsFieldEnd;
    PutChar(WPFieldEndChar, a);
}

// Puts a note's reference into the text as start mark, number text and end mark, and returns the
// field's number. An empty text leaves the two marks side by side, which NoteIsEndnote takes as a
// sign of the author's own mark.
uint32_t TRtfReader::NoteField(TWPFieldKind kind, const TWPCharAttr &attr, const std::string &text)
{
    TWPField field;
    field.Kind = kind;
    uint32_t nr = WantedNote;
    // The wish holds for one field only; a number already in use is not taken over, and AddField
    // gives another.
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
    // For " MERGEFIELD City \* Upper" a is 1 and the word MERGEFIELD; the name below is then
    // "City", cut at the next blank.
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
        // Other fields keep their whole instruction as the name. An instruction of blanks alone
        // has a == npos, which substr would reject, so it starts at the end and gives an empty
        // name.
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
    // Takes the reference \chftn has just put in the body, unless that number already has a note.
    // A new one must be made before OpenSink, while characters still go to the body.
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
    // A repeated \ftnalt must not move the counters twice.
    if (!note.Note || note.Endnote)
        return;
    note.Endnote = true;
    // Gives the footnote number back: if this note had raised the count to 3, the next footnote is
    // 3 again.
    --FootnoteNr;
    ++EndnoteNr;
    auto field = Doc.Fields.find(note.NoteNr);
    if (field == Doc.Fields.end())
        return;
    field->second.Endnote = true;
    TSink &body = Sinks[0];
    const std::string number = WPFormatListNumber(EndnoteNr, Doc.EndnoteNumbers);
    // Searches backwards, as the mark is among the last things read; body.Text holds only the
    // paragraph still being built.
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
        // Copied before the erase, so the new number looks like the old one.
        const TWPCharAttr digit = attrs[i + 1];
        body.Text.replace(i + 1, end - i - 1, number);
        body.Attrs.erase(body.Attrs.begin() + static_cast<std::ptrdiff_t>(i + 1),
                         body.Attrs.begin() + static_cast<std::ptrdiff_t>(end));
        // Text and Attrs must stay equally long: when "3" becomes "12", one attribute goes and two
        // come in.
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
    // FootnoteBegin raises the count only when the note itself opens, so after two footnotes the
    // body's mark shows 2 + 1 = 3, and the note then finds 3 in FootnoteNr.
    const std::string number = !inNote              ? std::to_string(FootnoteNr + 1)
                               : Sink().Endnote ? WPFormatListNumber(EndnoteNr, Doc.EndnoteNumbers)
                                                : std::to_string(FootnoteNr);
    if (inNote) {
        NoteField(TWPFieldKind::NoteNumber, s.Attr, number);
    } else if (s.Sink == 0) {
        // Kept for FootnoteBegin, which ties the note to this mark.
        PendingNote = NoteField(TWPFieldKind::Footnote, s.Attr, number);
    } else {
        // In a header or footer no note can open, so the number is plain text without a field.
        for (const char c : number)
            PutChar(c, s.Attr);
    }
}

void TRtfReader::NoteWanted(int32_t, bool, int32_t param)
{
    // 0 means no wish; negative numbers count as that.
    WantedNote = static_cast<uint32_t>(std::max(0, param));
}

void TRtfReader::MarkerBegin(int32_t, bool, int32_t)
{
    if (St().Dest != TDest::Text)
        return;
    BeginCollect(TDest::Marker);
    // Set afresh, so that a marker lacking one of these words does not take over the value of the
    // marker before.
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
    // The same word serves both: within a picture's information it numbers the latest picture,
    // elsewhere the marker.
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
    // Inside a picture's information the word must not change the marker's character.
    if (!Pictures.empty() && St().Dest == TDest::ObjectInfo)
        return;
    MarkerChar = static_cast<char>(Byte(param));
}

}  // namespace wprtf
