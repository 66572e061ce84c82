/*
 * Keeps a rich text document with a cursor and builds output by copying ranges out of other such
 * documents. A text position counts each character and one break per paragraph. CopyFrom walks the
 * source paragraphs; CopyPar brings over paragraph and cell properties, CopyChars the characters,
 * and both turn the source's table numbers into this document's. Copied objects wait in
 * PendingObjects until PostProcess binds them, so it has to run after the copying. The cursor is
 * either FCP or the flag FAtEnd, which ResolveCursor turns into a number. The functions at the end
 * replace, collect and measure merge field texts.
 */
#include "QXRichTextDoc.h"

#include "QXStyleCollection.h"
#include "Streams.h"
#include "WPPicture.h"
#include "WPRtfReader.h"
#include "WPRtfWriter.h"

#include <algorithm>
#include <cstring>

namespace {

// The part after the last dot, without the dot: "logo.old.png" gives "png". A name without a dot
// gives an empty string.
std::string Extension(const TQXString &fileName)
{
    const char *s = fileName.ToCharPtr();
    const char *dot = std::strrchr(s, '.');
    return dot ? std::string(dot + 1) : std::string();
}

// The cast keeps bytes above 127 from going negative where char is signed, so accented letters of
// an 8-bit code page count as word characters. Blanks, control characters and the listed
// punctuation end a word.
bool IsWordChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u > ' ' && !std::strchr(".,;:!?()[]{}\"'/\\", c);
}

}  // namespace

TQXRichTextDoc::TQXRichTextDoc() = default;

// Sets only the flag and leaves FCP stale, so a run of appends needs no position count. Code that
// uses FCP has to call ResolveCursor first or test FAtEnd.
void TQXRichTextDoc::MoveToEnd()
{
    FAtEnd = true;
    FSelLength = 0;
}

void TQXRichTextDoc::ResolveCursor()
{
    if (FAtEnd) {
        // The last position lies behind the last paragraph's text, before its break. Paragraphs
        // "ab" and "c" count 3 + 2 = 5, so the cursor goes to 4.
        FCP = FDoc.GetCharCount(true) - 1;
        FAtEnd = false;
    }
}

// Returns false and leaves the cursor alone when the location is empty or its paragraph does not
// belong to this document. A position beyond the paragraph's text is pulled back to its end.
bool TQXRichTextDoc::SetLocation(const TLocationInRichText &location)
{
    if (location.IsEmpty() || FDoc.IndexOf(location.Paragraph) < 0)
        return false;
    FAtEnd = false;
    const int32_t pos = std::clamp(location.Position, 0, location.Paragraph->Length());
    FCP = FDoc.GetParStart(location.Paragraph) + pos;
    return true;
}

// Limits the position to the document and drops the selection, so SetSelection has to set its
// length after this call.
void TQXRichTextDoc::SetCPPosition(int32_t pos)
{
    FAtEnd = false;
    FCP = std::clamp(pos, 0, FDoc.GetCharCount(true) - 1);
    FSelLength = 0;
}

// Reads the at-end state without resolving it, so asking for the paragraph does not take the
// cursor out of append mode. A position that has no location falls back to the last paragraph.
TWPParagraph *TQXRichTextDoc::GetActivePar()
{
    if (FAtEnd)
        return FDoc.LastPar();
    TLocationInRichText loc = FDoc.GetLocation(FCP);
    return loc.IsEmpty() ? FDoc.LastPar() : loc.Paragraph;
}

int32_t TQXRichTextDoc::GetCPColNr()
{
    if (FAtEnd)
        return FDoc.LastPar()->Length();
    TLocationInRichText loc = FDoc.GetLocation(FCP);
    return loc.IsEmpty() ? 0 : loc.Position;
}

// Font numbers are indexes into one document's font table, so a number is carried over by way of
// the font's name.
int32_t TQXRichTextDoc::QXGetFontNr(const TQXRichTextDoc &source, int32_t fontNr)
{
    const std::string &name = source.FDoc.FontName(fontNr);
    const int32_t nr = FDoc.FontNr(name);
    // Both indexes are checked and the name compared before anything is written, so charset and
    // family reach only the entry of the same font. An entry that was already there takes them
    // over from the source too.
    if (static_cast<size_t>(fontNr) < source.FDoc.Fonts.size() && static_cast<size_t>(nr) < FDoc.Fonts.size() &&
        FDoc.Fonts[static_cast<size_t>(nr)].Name == name) {
        const TWPFont &f = source.FDoc.Fonts[static_cast<size_t>(fontNr)];
        FDoc.Fonts[static_cast<size_t>(nr)].Charset = f.Charset;
        FDoc.Fonts[static_cast<size_t>(nr)].Family = f.Family;
    }
    return nr;
}

int32_t TQXRichTextDoc::QXGetFontNr(const std::string &fontName)
{
    return FDoc.FontNr(fontName);
}

// Colours are numbered per document: the source number is turned into its colour value and that
// value into a number here. 0 is passed through without a lookup.
uint8_t TQXRichTextDoc::TranslateColor(const TQXRichTextDoc &source, uint8_t color)
{
    return color == 0 ? 0 : FDoc.ColorNr(source.FDoc.ColorOf(color));
}

// Rewrites only the numbers that index a document's font and colour tables. Ref is numbered per
// document as well, but CopyChars handles it, since its meaning depends on the style bits.
void TQXRichTextDoc::TranslateAttr(const TQXRichTextDoc &source, TWPCharAttr &attr)
{
    attr.FontNr = static_cast<uint8_t>(QXGetFontNr(source, attr.FontNr));
    attr.Color = TranslateColor(source, attr.Color);
    attr.BKColor = TranslateColor(source, attr.BKColor);
}

// Gives the target the properties, default attributes and cell of the source paragraph, but no
// text. It also moves the table state on, so calling it once more for the same paragraph can start
// a new row.
void TQXRichTextDoc::CopyPar(const TQXRichTextDoc &source, const TWPParagraph *sourcePar, TWPParagraph *targetPar)
{
    if (!sourcePar || !targetPar)
        return;
    // Style: by name into the target's collection, or else into its stylesheet.
    int32_t styleNr = sourcePar->Props.StyleNr;
    if (StyleCollection && source.StyleCollection) {
        // With one shared collection the style number means the same on both sides and is kept.
        // Otherwise the name is the link, and the number is asked for only after Add.
        if (StyleCollection != source.StyleCollection) {
            const TQXString name = source.StyleCollection->GetStyleNameForNr(sourcePar->Props.StyleNr);
            const int32_t before = StyleCollection->Count();
            TWPParStyle *style = StyleCollection->Add(name);
            // A higher count means that Add created the style, which then needs its lines from the
            // source. A style that was already here under that name keeps its own.
            if (StyleCollection->Count() != before)
                if (const TWPParStyle *src = source.StyleCollection->Find(name))
                    style->Lines = src->Lines;
            styleNr = StyleCollection->GetStyleNrForName(name);
        }
    } else if (const TWPStyleDef *s = source.FDoc.StyleByNr(sourcePar->Props.StyleNr)) {
        const TWPStyleDef *t = FDoc.StyleByName(s->Name);
        if (!t) {
            TWPStyleDef copy = *s;
            int32_t nr = s->Number;
            // Looks for a free number starting from the source's: if 5 and 6 are taken here, the
            // style becomes 7. The number is held both in the definition and in its Props, and the
            // two must agree.
            while (FDoc.StyleByNr(nr))
                ++nr;
            copy.Number = copy.Props.StyleNr = nr;
            TranslateAttr(source, copy.Attr);
            FDoc.Styles.push_back(copy);
            // Taken after push_back, because growing the vector can move its elements.
            t = &FDoc.Styles.back();
        }
        styleNr = t->Number;
    }
    // The whole record is copied first and the document-bound numbers are overwritten after it;
    // the other way round the source's numbers would come back.
    targetPar->Props = sourcePar->Props;
    targetPar->Props.StyleNr = styleNr;
    targetPar->Props.ColorNr = TranslateColor(source, sourcePar->Props.ColorNr);
    targetPar->Props.Border.Color = TranslateColor(source, sourcePar->Props.Border.Color);
    if (MarkParagraphsNow())
        targetPar->Props.Flags |= paprKeepN;
    targetPar->DefaultAttr = sourcePar->DefaultAttr;
    TranslateAttr(source, targetPar->DefaultAttr);
    targetPar->HasCell = sourcePar->HasCell;
    // A paragraph outside a table gets a blank cell, so nothing of the target's earlier cell stays
    // behind.
    targetPar->Cell = sourcePar->HasCell ? sourcePar->Cell : TWPCellDef();
    // The table state is held by reference outside this call, which lets a table go on from one
    // paragraph to the next and from one CopyFrom to another.
    bool &inTable = InTableRef();
    if (targetPar->HasCell) {
        int32_t &column = TableColumnRef();
        int32_t &row = TableRowRef();
        targetPar->Cell.Border.Color = TranslateColor(source, sourcePar->Cell.Border.Color);
        targetPar->Cell.ShadingColor = TranslateColor(source, sourcePar->Cell.ShadingColor);
        if (!inTable) {
            FTargetRow = 0;
            // The first cell after text outside a table opens a new table here, with the name,
            // gap, left edge and alignment of the source's. Table numbers start at 1, hence the -
            // 1; a number out of range gives a default table.
            const int32_t nr = sourcePar->Cell.TableNr;
            const TWPTable t = nr >= 1 && static_cast<size_t>(nr) <= source.FDoc.Tables.size()
                                   ? source.FDoc.Tables[static_cast<size_t>(nr) - 1]
                                   : TWPTable();
            CurrentTableId = FDoc.NewTable(t.Name, t.Gap, t.Left, t.Align);
            column = sourcePar->Cell.Column;
            row = sourcePar->Cell.Row;
        } else {
            // A loop over source row 2 with columns 0 and 1 delivers 2/0, 2/1, 2/0, 2/1. Only the
            // step from column 1 back to 0 raises FTargetRow, so the cells land in rows 0, 0, 1, 1
            // here.
            const bool moved = sourcePar->Cell.Column != column || sourcePar->Cell.Row != row;
            // Another source row, a column left of the last one, or the last cell entered
            // again from outside (a loop over a one-column row): a new row here. Our cells
            // are grouped by row number, so a repeated row must not merge into the old cell.
            if (sourcePar->Cell.Row != row || sourcePar->Cell.Column < column || (!moved && FEnteringCell))
                ++FTargetRow;
            column = sourcePar->Cell.Column;
            row = sourcePar->Cell.Row;
        }
        // The cell belongs to the table opened here and to the row counted here; the source's row
        // number serves only to notice a change of row.
        targetPar->Cell.TableNr = CurrentTableId;
        targetPar->Cell.Row = FTargetRow;
        inTable = true;
    } else {
        // One paragraph outside a cell ends the table: the next cell paragraph opens a new one,
        // even if it comes from the same source table.
        inTable = false;
    }
}

// Appends count characters from pos on to the target; the range has to lie within the source
// paragraph. The style bits decide what Ref means: a marker, a field or an object, and each is
// carried over in its own way.
void TQXRichTextDoc::CopyChars(const TQXRichTextDoc &source, const TWPParagraph &sourcePar, int32_t pos, int32_t count,
                               TWPParagraph &target)
{
    for (int32_t i = pos; i < pos + count; ++i) {
        TWPCharAttr a = sourcePar.Attrs[static_cast<size_t>(i)];
        TranslateAttr(source, a);
        char c = sourcePar.Text[static_cast<size_t>(i)];
        if (a.Style & (afsIsFootnote | afsFieldStart | afsFieldEnd)) {
            // Markers and fields are numbered per document: copy the entry once.
            auto key = std::make_pair(&source.FDoc, a.Ref);
            // A field's start and end character carry the same Ref. The second one finds the entry
            // made for the first, so both get one new number and still match. The source document
            // is part of the key because two sources can use equal numbers.
            auto it = FCopied.find(key);
            if (it == FCopied.end()) {
                uint32_t nr = 0;
                if (a.Style & afsIsFootnote) {
                    auto m = source.FDoc.Markers.find(a.Ref);
                    if (m != source.FDoc.Markers.end())
                        nr = FDoc.NewMarker(m->second.Kind, m->second.Text);
                } else {
                    nr = FDoc.AddFieldFrom(source.FDoc, a.Ref);
                }
                it = FCopied.emplace(key, nr).first;
            }
            a.Ref = it->second;
        } else if (a.Ref != 0 || (a.Style & afsIsObject)) {
            auto o = source.FDoc.Objects.find(a.Ref);
            std::unique_ptr<TWPObject> made;
            if (o != source.FDoc.Objects.end()) {
                const TWPObject &src = o->second;
                if (src.Tag == WPImagePlaceholderTag) {
                    TQXString fileName;
                    std::string data;
                    // The search gets at most the first 10 characters of the name, while the new
                    // object keeps the whole name.
                    const std::string name = src.Name.substr(0, 10);
                    if (!src.Name.empty() && FindImageFile && FindImageFile(TQXString(name), fileName, data)) {
                        const std::string type = WPObjectTypeForExtension(Extension(fileName));
                        int32_t w = 0, h = 0;
                        // Without a known type or a readable size no object is made, and the empty
                        // queue entry later makes PostProcess remove the character.
                        if (!type.empty() && WPPictureSize(type, data, w, h)) {
                            made = std::make_unique<TWPObject>();
                            made->Type = type;
                            made->Name = src.Name;
                            made->Data = std::move(data);
                            made->ContentsWidth = w;
                            made->ContentsHeight = h;
                            // Fit into the placeholder, keeping the proportions.
                            const double rh = src.Height < 1 ? 1.0 : double(h) / src.Height;
                            // The larger ratio wins, so both sides fit: an 800 x 400 picture in a
                            // 200 x 200 placeholder has rw 4 and rh 2, is divided by 4 and becomes
                            // 200 x 100. A placeholder side below 1 counts as ratio 1.
                            const double rw = src.Width < 1 ? 1.0 : double(w) / src.Width;
                            const double r = std::max(rh, rw);
                            // A picture size of 0 in both directions would make r zero; the
                            // placeholder's own size is used then instead of dividing.
                            if (r > 0) {
                                made->Height = static_cast<int32_t>(h / r);
                                made->Width = static_cast<int32_t>(w / r);
                            } else {
                                made->Height = src.Height;
                                made->Width = src.Width;
                            }
                            made->WriteMode = 3; // wobBoth
                        }
                    }
                } else {
                    // The queue needs an object of its own, because PostProcess moves it out, and
                    // the source may be copied again.
                    made = std::make_unique<TWPObject>(src);
                    made->WriteMode = 3;
                }
            }
            // A character without an object still takes a (null) queue entry, so that
            // the pictures after it keep their own characters.
            a.Style |= afsIsObject;
            // The queue stores no positions: entry and character are matched by order alone. Each
            // character marked here must therefore push exactly one entry, in the order of the
            // text.
            a.Ref = WPPendingObjectRef;
            c = WPObjectChar;
            PendingObjects.push_back(std::move(made));
        }
        target.Append(c, a);
    }
}

// Keeps the addresses of the caller's variables, not their values, so the variables must live as
// long as CopyPar may use them. Changes made during the copy show up in the caller directly.
void TQXRichTextDoc::BindCopyState(bool &inTable, int32_t &tableColumn, int32_t &tableRow, bool &skipLeadingBreak,
                                   bool &markParagraphs)
{
    FInTable = &inTable;
    FTableColumn = &tableColumn;
    FTableRow = &tableRow;
    FSkipLeadingBreak = &skipLeadingBreak;
    FMarkParagraphs = &markParagraphs;
}

// Appends the source positions from start up to, not including, end behind the last paragraph,
// wherever the cursor is. From "ab" and "cd" the range 1 to 4 yields "b", a break and "c". An
// empty range or a start without a location leaves the table state untouched.
void TQXRichTextDoc::CopyFrom(const TQXRichTextDoc &source, int32_t start, int32_t end, bool &inTable,
                              int32_t &tableColumn, int32_t &tableRow, bool &skipLeadingBreak, bool &markParagraphs)
{
    if (start >= end)
        return;
    BindCopyState(inTable, tableColumn, tableRow, skipLeadingBreak, markParagraphs);
    const TWPDocument &src = source.FDoc;
    TLocationInRichText loc = const_cast<TWPDocument &>(src).GetLocation(start);
    if (loc.IsEmpty())
        return;
    // Whether the copy moves from one source paragraph into the next without leaving a cell.
    auto sameCell = [](const TWPParagraph *a, const TWPParagraph *b) {
        return a && b && a->HasCell && b->HasCell && a->Cell.TableNr == b->Cell.TableNr &&
               a->Cell.Row == b->Cell.Row && a->Cell.Column == b->Cell.Column;
    };
    // FEnteringCell is set for this one CopyPar call only. Left on, it would make a later direct
    // call for the same cell start a new row.
    auto copyEntered = [&](const TWPParagraph *from, int32_t index, TWPParagraph *target) {
        const TWPParagraph *to = src.Par(index);
        FEnteringCell = !sameCell(from, to);
        CopyPar(source, to, target);
        FEnteringCell = false;
    };
    int32_t remaining = end - start;
    TWPParagraph *target = FDoc.LastPar();
    // A loop body that ends in a table row's last cell and starts after a for in a cell of
    // another row (a header row above the repeated one): the copy goes on in the cell just
    // filled, which keeps its row; the source cell's end then closes it, and the next pass
    // starts a row of its own. Only a jump gets from one row's cell to another's without
    // crossing a cell end.
    auto jumpedFromAnotherRow = [&](const TWPParagraph *from) {
        // Has to be asked before CopyPar, which overwrites tableRow with the row of the paragraph
        // being copied.
        return inTable && from->HasCell && target->HasCell && from->Cell.Row != tableRow;
    };
    int32_t index = src.IndexOf(loc.Paragraph);
    int32_t pos = loc.Position;
    const TWPParagraph *left = nullptr; // the source paragraph whose break was crossed
    // The range starts on a paragraph's break, with none of its characters left to copy. The break
    // is handled here so that the main loop always begins with characters.
    if (pos == loc.Paragraph->Length()) {
        // The request holds for one break only and is cleared when used. Dropping the break also
        // ends the table, so a cell that follows opens a new one.
        if (skipLeadingBreak) {
            skipLeadingBreak = false;
            inTable = false;
        } else {
            // The break closes the target paragraph, so it must have its cell properties before
            // the next paragraph is added.
            if (loc.Paragraph->HasCell && !jumpedFromAnotherRow(loc.Paragraph))
                CopyPar(source, loc.Paragraph, target);
            target = FDoc.AddParagraph(target);
            left = loc.Paragraph;
        }
        // The break takes one position of the range whether it was copied or skipped.
        --remaining;
        ++index;
        pos = 0;
    }
    // The break may have been the source's last one, leaving no paragraph to go on with. After a
    // crossed break the step counts as entering a cell; a start in the middle of a paragraph does
    // not.
    if (index < src.CountParagraphs()) {
        if (left)
            copyEntered(left, index, target);
        else if (!jumpedFromAnotherRow(src.Par(index)))
            CopyPar(source, src.Par(index), target);
    }
    while (index < src.CountParagraphs() && remaining > 0) {
        const TWPParagraph &sp = *src.Par(index);
        const int32_t n = std::min(sp.Length() - pos, remaining);
        if (n > 0) {
            CopyChars(source, sp, pos, n, *target);
            remaining -= n;
        }
        // Positions left after the paragraph's text mean that its break is in the range too. A
        // range that ends right behind the text adds no paragraph; a next range starting on that
        // break does it, so adjoining ranges give the same text as one.
        if (remaining > 0) {
            target = FDoc.AddParagraph(target);
            ++index;
            if (index < src.CountParagraphs())
                copyEntered(&sp, index, target);
            pos = 0;
            --remaining;
        }
    }
}

// Puts the whole source into the last paragraph, with '\n' characters in place of paragraph
// breaks. CopyPar is not called, so the target stays in its own cell and keeps its paragraph
// properties.
void TQXRichTextDoc::AppendTextIgnoreTables(const TQXRichTextDoc &source)
{
    TWPParagraph *target = FDoc.LastPar();
    const TWPDocument &src = source.FDoc;
    for (int32_t i = 0; i < src.CountParagraphs(); ++i) {
        const TWPParagraph &sp = *src.Par(i);
        CopyChars(source, sp, 0, sp.Length(), *target);
        if (i + 1 < src.CountParagraphs()) {
            TWPCharAttr a;
            if (!target->Attrs.empty()) {
                a = target->Attrs.back();
                // The line break takes the look of the character before it but not its role. With
                // the object flag and a pending reference it would use up a queue entry in
                // PostProcess and shift the pictures after it.
                a.Style &= ~(afsIsObject | afsIsFootnote | afsFieldStart | afsFieldEnd);
                a.Ref = 0;
            } else {
                // With no character to follow, the source paragraph's default is used, and its
                // font and colour numbers still need translating.
                a = sp.DefaultAttr;
                TranslateAttr(source, a);
            }
            target->Append('\n', a);
        }
    }
    if (!FAtEnd)
        FCP = std::min(FCP + src.GetCharCount(true), FDoc.GetCharCount(true) - 1);
}

// The records are read through const access and a paragraph that changes is built anew from
// runs: a changeable record would spread every paragraph out to one record per character.
void TQXRichTextDoc::PostProcess()
{
    FCP = 0;
    FAtEnd = false;
    // The n-th waiting object character takes the n-th queued object; a character whose entry
    // is empty (or that has none) is removed. Without queued objects they wait on.
    const bool pairObjects = !PendingObjects.empty();
    auto waiting = [&](const TWPCharAttr &a) {
        return pairObjects && (a.Style & afsIsObject) && a.Ref == WPPendingObjectRef;
    };
    for (auto &p : FDoc.Paragraphs()) {
        const TWPParagraph &par = *p;
        bool changes = false;
        // A first pass only asks whether there is an insert point or a waiting object, so
        // paragraphs without either are not rebuilt.
        par.Attrs.ForEachRun([&](size_t, size_t, const TWPCharAttr &a) {
            changes = changes || (a.Style & afsIsInsertpoint) || waiting(a);
        });
        if (!changes)
            continue;
        std::string text;
        TWPCharAttrs attrs;
        par.Attrs.ForEachRun([&](size_t from, size_t to, const TWPCharAttr &a) {
            if (a.Style & afsIsInsertpoint)
                return;
            if (!waiting(a)) {
                text.append(par.Text, from, to - from);
                attrs.Append(to - from, a);
                return;
            }
            // Neighbouring pictures can have equal attributes and so share a run, yet each
            // character needs its own queue entry. They are therefore taken one at a time.
            for (size_t i = from; i < to; ++i) {
                std::unique_ptr<TWPObject> obj;
                if (!PendingObjects.empty()) {
                    obj = std::move(PendingObjects.front());
                    PendingObjects.pop_front();
                }
                if (!obj)
                    continue;
                TWPCharAttr placed = a;
                placed.Ref = FDoc.AddObject(std::move(*obj));
                text += par.Text[i];
                attrs.Append(1, placed);
            }
        });
        // Replaced only after the walk, because the walk reads the runs and the text of this same
        // paragraph.
        p->Text = std::move(text);
        p->Attrs = std::move(attrs);
    }
    PendingObjects.clear();
}

// Searches from pos on, pos included, so a caller that wants the next marker has to pass the last
// hit plus 1. In "ab" and "c*" a search from 3 finds the marker at 3 + 1 = 4. Without a hit number
// becomes 0 and pos the end of the document.
bool TQXRichTextDoc::FootnoteFindNext(uint32_t &number, int32_t &pos) const
{
    int32_t start = 0;
    for (const auto &p : FDoc.Paragraphs()) {
        const int32_t len = p->Length();
        if (start + len >= pos) {
            // If pos lies on the paragraph's break, i starts at len and the loop finds nothing
            // here. In later paragraphs pos - start is negative and the search begins at 0.
            for (int32_t i = std::max(0, pos - start); i < len; ++i)
                if (p->Attrs[static_cast<size_t>(i)].Style & afsIsFootnote) {
                    number = p->Attrs[static_cast<size_t>(i)].Ref;
                    pos = start + i;
                    return true;
                }
        }
        start += len + 1;
    }
    number = 0;
    pos = FDoc.GetCharCount(true) - 1;
    return false;
}

void TQXRichTextDoc::InsertTextAtCP(const TQXString &text, const TWPCharAttr &attr, TQXRichTextDoc *source,
                                    bool notation)
{
    if (source) {
        // Only text that begins a paragraph brings the source's paragraph properties along;
        // inserted further in, it leaves the paragraph as it is.
        TLocationInRichText loc = FAtEnd ? TLocationInRichText{FDoc.LastPar(), FDoc.LastPar()->Length()}
                                         : FDoc.GetLocation(FCP);
        if (!loc.IsEmpty() && loc.Position == 0)
            CopyPar(*source, source->GetActivePar(), loc.Paragraph);
    }
    const std::string s = text.ToAnsiString();
    const size_t open = notation ? s.find('{') : std::string::npos;
    // No group, or nothing but a bare "{\super" from the brace on: the text goes in unchanged.
    if (open == std::string::npos || s.compare(open, std::string::npos, "{\\super") == 0) {
        InsertText(text, attr);
        return;
    }
    // prefix {\super group} rest: the group after its first blank is raised.
    const size_t blank = s.find(' ', open);
    const size_t close = s.find('}', open);
    if (blank == std::string::npos || close == std::string::npos || blank > close) {
        InsertText(text, attr); // no readable group: the text as it stands
        return;
    }
    // Further blanks before the group's text are skipped as well, up to the closing brace at most.
    // "x{\super  2}y" gives "x", a raised "2" and "y".
    size_t groupStart = blank;
    while (groupStart < close && s[groupStart] == ' ')
        ++groupStart;
    TWPCharAttr super = attr;
    super.Style = (super.Style & ~afsSub) | afsSuper;
    InsertText(TQXString(s.substr(0, open)), attr);
    InsertText(TQXString(s.substr(groupStart, close - groupStart)), super);
    InsertText(TQXString(s.substr(close + 1)), attr);
}

void TQXRichTextDoc::InsertFieldAtCP(const TQXString &name)
{
    ResolveCursor();
    // InputField moves the cursor behind the field, so the place of its first character is kept to
    // hide that '[' afterwards.
    const int32_t at = FCP;
    InputField('[', name + "]", name);
    TLocationInRichText loc = FDoc.GetLocation(at);
    if (!loc.IsEmpty() && loc.Position < loc.Paragraph->Length())
        loc.Paragraph->Attrs[static_cast<size_t>(loc.Position)].Style |= afsHidden;
}

// FCopied goes with the text: its numbers belong to the former content, and a later copy has to
// create its markers and fields anew.
void TQXRichTextDoc::Clear()
{
    FDoc.ClearText();
    FCP = 0;
    FAtEnd = false;
    FSelLength = 0;
    PendingObjects.clear();
    FCopied.clear();
    CurrentTableId = 0;
    // The cleared text keeps the fonts, so the default font's slot is still right.
    ApplyDefaultFont();
}

void TQXRichTextDoc::SetDefaultFont(const std::string &name, int32_t size, bool chosen)
{
    FDefaultName = name;
    FDefaultSize = size;
    // Once a font has been set as chosen, later calls cannot take that back.
    FDefaultChosen = FDefaultChosen || chosen;
    FDefaultAttr.FontNr = static_cast<uint8_t>(FDoc.FontNr(name));
    // The size is stored doubled and limited before doubling: 11 becomes 22, and the largest value
    // is 3276.
    FDefaultAttr.Size = static_cast<uint16_t>(std::clamp(size, 1, 1638) * 2);
    ApplyDefaultFont();
}

// FDefaultAttr holds a font number of this document; for another one the number is looked up by
// name in its own table.
TWPCharAttr TQXRichTextDoc::DefaultFontIn(TWPDocument &doc) const
{
    TWPCharAttr a = FDefaultAttr;
    if (!FDefaultName.empty())
        a.FontNr = static_cast<uint8_t>(doc.FontNr(FDefaultName));
    return a;
}

void TQXRichTextDoc::ReapplyDefaultFont()
{
    // a text with characters keeps its own fonts, and its font table stays as stored
    if (FDefaultName.empty() || FDoc.CountParagraphs() != 1 || !FDoc.Par(0)->Text.empty())
        return;
    FDefaultAttr.FontNr = static_cast<uint8_t>(FDoc.FontNr(FDefaultName));
    ApplyDefaultFont();
}

// Touches only a document that is one empty paragraph, and of its default attributes only font and
// size.
void TQXRichTextDoc::ApplyDefaultFont()
{
    TWPParagraph &p = *FDoc.LastPar();
    if (FDoc.CountParagraphs() == 1 && p.Text.empty()) {
        p.DefaultAttr.FontNr = FDefaultAttr.FontNr;
        p.DefaultAttr.Size = FDefaultAttr.Size;
    }
}

// The copy starts with its cursor at the beginning. FCopied is dropped because its numbers were
// given for the document just replaced.
void TQXRichTextDoc::Assign(const TQXRichTextDoc &source)
{
    FDoc = source.FDoc;
    FCP = 0;
    FAtEnd = false;
    FSelLength = 0;
    FCopied.clear();
}

void TQXRichTextDoc::LoadFromStream(TStream &stream)
{
    // Read into a separate document first, so an exception while loading leaves the present text
    // as it was.
    TWPDocument loaded;
    LoadDocument(stream, loaded);
    const bool empty = FDoc.CountParagraphs() == 1 && FDoc.Par(0)->Text.empty();
    if (empty) {
        // A whole document: fonts, styles, page and header come with it.
        FDoc = std::move(loaded);
        return;
    }
    FDoc.CopyProperties(loaded);
    // The cursor is not moved afterwards, so it stays in front of the inserted document.
    ResolveCursor();
    FDoc.InsertDocument(FCP, loaded);
}

// Only the exact value "ANSI" gives plain text; with any other format the document is written as
// RTF.
void TQXRichTextDoc::SaveToStream(TStream &stream) const
{
    if (FSaveFormat == "ANSI") {
        const std::string text = DocumentToText(FDoc);
        stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    } else {
        WriteRtf(FDoc, stream);
    }
}

// Takes the attributes of the character at the cursor, at a paragraph's end those of its last
// character, and in an empty paragraph the default. Flags and Ref come along, so code that inserts
// something of another kind has to clear them.
TWPCharAttr TQXRichTextDoc::CPAttr()
{
    TLocationInRichText loc = FAtEnd ? TLocationInRichText{FDoc.LastPar(), FDoc.LastPar()->Length()}
                                     : FDoc.GetLocation(FCP);
    if (loc.IsEmpty())
        return FDoc.LastPar()->DefaultAttr;
    const TWPParagraph &p = *loc.Paragraph;
    if (loc.Position < p.Length())
        return p.Attrs[static_cast<size_t>(loc.Position)];
    return p.Attrs.empty() ? p.DefaultAttr : p.Attrs.back();
}

void TQXRichTextDoc::InsertText(const TQXString &text, const TWPCharAttr &attr)
{
    if (text.IsEmpty())
        return;
    if (FAtEnd) {
        // FAtEnd stays on, so the next text is appended behind this one without counting
        // positions. In the other branch FCP moves behind the text, so successive calls keep their
        // order in both modes.
        FDoc.LastPar()->Append(text.ToAnsiString(), attr);
        return;
    }
    FDoc.InsertText(FCP, text.ToAnsiString(), attr);
    FCP += static_cast<int32_t>(text.Length());
}

void TQXRichTextDoc::DeleteChars(int32_t count)
{
    ResolveCursor();
    FDoc.DeleteRange(FCP, count);
}

void TQXRichTextDoc::FastInputParagraph()
{
    ResolveCursor();
    FDoc.InsertParagraphBreak(FCP);
    // The break takes one position, so the cursor now stands at the start of the new paragraph.
    ++FCP;
}

void TQXRichTextDoc::SetSelection(int32_t start, int32_t length)
{
    SetCPPosition(start);
    // Uses the start as limited by SetCPPosition: with a count of 10, start 7 and length 5, only
    // 10 - 1 - 7 = 2 are selected.
    FSelLength = std::clamp(length, 0, FDoc.GetCharCount(true) - 1 - FCP);
}

TQXString TQXRichTextDoc::GetSelAsStr() const
{
    if (FAtEnd)
        return TQXString();
    return TQXString(FDoc.GetText(FCP, FSelLength));
}

void TQXRichTextDoc::SetSelAsStr(const TQXString &text)
{
    ResolveCursor();
    // Read before the deletion; afterwards the cursor would be on the character behind the
    // selection and the new text would take its look.
    const TWPCharAttr attr = CPAttr();
    FDoc.DeleteRange(FCP, FSelLength);
    FSelLength = 0;
    InsertText(text, attr);
}

// Looks both ways from the cursor within one paragraph. In "ab cde f" position 4 gives 3 to 6, and
// so does 6, right behind the word. With no word character on either side start equals end, and
// SetCPWord then simply inserts.
void TQXRichTextDoc::WordBounds(int32_t &start, int32_t &end)
{
    ResolveCursor();
    TLocationInRichText loc = FDoc.GetLocation(FCP);
    start = end = FCP;
    if (loc.IsEmpty())
        return;
    const std::string &t = loc.Paragraph->Text;
    int32_t a = loc.Position, b = loc.Position;
    while (a > 0 && IsWordChar(t[static_cast<size_t>(a) - 1]))
        --a;
    while (b < static_cast<int32_t>(t.size()) && IsWordChar(t[static_cast<size_t>(b)]))
        ++b;
    start = FCP - (loc.Position - a);
    end = FCP + (b - loc.Position);
}

TQXString TQXRichTextDoc::GetCPWord()
{
    int32_t a, b;
    WordBounds(a, b);
    return TQXString(FDoc.GetText(a, b - a));
}

void TQXRichTextDoc::SetCPWord(const TQXString &text)
{
    int32_t a, b;
    WordBounds(a, b);
    FCP = a;
    // The cursor is set to the word's start first, so the new word takes the look of the old one's
    // first character, read before it is deleted.
    const TWPCharAttr attr = CPAttr();
    FDoc.DeleteRange(a, b - a);
    InsertText(text, attr);
}

TQXString TQXRichTextDoc::GetStyleNameForNr(int32_t nr) const
{
    if (StyleCollection)
        return StyleCollection->GetStyleNameForNr(nr);
    const TWPStyleDef *s = FDoc.StyleByNr(nr);
    return s ? TQXString(s->Name) : TQXString();
}

// A style collection, where there is one, takes the place of the document's own stylesheet, as in
// GetStyleNameForNr. A name unknown to the stylesheet gives 0.
int32_t TQXRichTextDoc::GetStyleNrForName(const TQXString &name) const
{
    if (StyleCollection)
        return StyleCollection->GetStyleNrForName(name);
    const TWPStyleDef *s = FDoc.StyleByName(name.ToAnsiString());
    return s ? s->Number : 0;
}

int32_t TQXRichTextDoc::NewTable(const TQXString &name, int32_t gap, int32_t left, int32_t align)
{
    return FDoc.NewTable(name.ToAnsiString(), gap, left, align);
}

uint32_t TQXRichTextDoc::FootNoteInsert(char character, uint8_t kind, const TQXString &text)
{
    ResolveCursor();
    TWPCharAttr a = CPAttr();
    // Ref can mean only one thing per character, so the object and field flags taken from the
    // neighbour have to go before it becomes a marker number.
    a.Style = (a.Style & ~(afsIsObject | afsFieldStart | afsFieldEnd | afsHidden)) | afsIsFootnote;
    a.Ref = FDoc.NewMarker(kind, text.ToAnsiString());
    FDoc.InsertText(FCP, std::string(1, character), a);
    ++FCP;
    return a.Ref;
}

TQXString TQXRichTextDoc::FootNoteGet(uint32_t number) const
{
    auto it = FDoc.Markers.find(number);
    return it == FDoc.Markers.end() ? TQXString() : TQXString(it->second.Text);
}

// Writes the start character, the text and WPFieldEndChar, and leaves the cursor behind them. Both
// outer characters carry the field's number, by which MergeFieldEnd pairs them.
uint32_t TQXRichTextDoc::InputField(char fieldChar, const TQXString &fieldText, const TQXString &fieldName)
{
    ResolveCursor();
    TWPCharAttr a = CPAttr();
    // The neighbour's role is removed, so the field's text is not taken for a marker, an object or
    // part of another field.
    a.Style &= ~(afsIsObject | afsIsFootnote | afsFieldStart | afsFieldEnd);
    a.Ref = 0;
    const uint32_t nr = FDoc.AddField(TWPField{TWPFieldKind::Merge, fieldName.ToAnsiString()});
    TWPCharAttr start = a;
    start.Style |= afsFieldStart;
    start.Ref = nr;
    TWPCharAttr end = start;
    end.Style = (end.Style & ~afsFieldStart) | afsFieldEnd;
    FDoc.InsertText(FCP, std::string(1, fieldChar), start);
    ++FCP;
    InsertText(fieldText, a);
    FDoc.InsertText(FCP, std::string(1, WPFieldEndChar), end);
    ++FCP;
    return nr;
}

void TQXRichTextDoc::InputTextFieldName(const TQXString &name)
{
    InputField('[', name + "]", name);
}

// Changes each occurrence of the text within a paragraph, also inside a longer word; one that runs
// across a break is not found. The search goes on behind a hit, so "aa" is found twice in "aaaa".
void TQXRichTextDoc::ChangeAttrOfWord(const TQXString &word, const TWPCharAttr &attr, uint32_t whatToChange)
{
    const std::string w = word.ToAnsiString();
    if (w.empty())
        return;
    for (auto &p : FDoc.Paragraphs()) {
        for (size_t at = p->Text.find(w); at != std::string::npos; at = p->Text.find(w, at + w.size())) {
            for (size_t i = at; i < at + w.size(); ++i) {
                TWPCharAttr &a = p->Attrs[i];
                if (whatToChange & wtcFont)
                    a.FontNr = attr.FontNr;
                if (whatToChange & wtcSize)
                    a.Size = attr.Size;
                if (whatToChange & wtcColor)
                    a.Color = attr.Color;
                if (whatToChange & wtcBKColor)
                    a.BKColor = attr.BKColor;
                if (whatToChange & wtcStyle)
                    a.Style = attr.Style;
                if (whatToChange & wtcAddStyle)
                    a.Style |= attr.Style;
                if (whatToChange & wtcSubStyle)
                    a.Style &= ~attr.Style;
            }
        }
    }
}

namespace
{

// The end of the merge field starting at p[i] when it lies in the paragraph, else npos.
size_t MergeFieldEnd(const TWPParagraph &p, size_t i, const std::map<uint32_t, TWPField> &fields)
{
    const TWPCharAttr &start = p.Attrs[i];
    if (!(start.Style & afsFieldStart))
        return std::string::npos;
    const auto field = fields.find(start.Ref);
    if (field == fields.end() || field->second.Kind != TWPFieldKind::Merge)
        return std::string::npos;
    // The number has to match as well, so the end of a different field lying inside does not close
    // this one.
    for (size_t end = i + 1; end < p.Text.size(); ++end)
        if ((p.Attrs[end].Style & afsFieldEnd) && p.Attrs[end].Ref == start.Ref)
            return end;
    return std::string::npos;
}

// Offers each merge field's name and present text to getText and puts the result between the
// field's outer characters, which stay. When getText returns false the field is left as it is.
bool MergeParFieldTexts(TWPParagraph &p, const std::map<uint32_t, TWPField> &fields,
                        const std::function<bool(const std::string &name, std::string &text)> &getText)
{
    bool changed = false;
    for (size_t i = 0; i < p.Text.size(); ++i) {
        const size_t end = MergeFieldEnd(p, i, fields);
        if (end == std::string::npos)
            continue;
        const TWPCharAttr start = p.Attrs[i];
        std::string text = p.Text.substr(i + 1, end - i - 1);
        if (!getText(fields.at(start.Ref).Name, text))
            continue;
        // The new text gets one look throughout, that of the old text's first character. An empty
        // field has only its start character to go by, whose Ref is the field number and must not
        // pass to the text.
        TWPCharAttr a = end > i + 1 ? p.Attrs[i + 1] : start;
        a.Style &= ~(afsHidden | afsFieldStart | afsFieldEnd | afsIsObject | afsIsFootnote);
        if (end == i + 1)
            a.Ref = 0;
        std::vector<TWPCharAttr> attrs(text.size(), a);
        // An equal result is not written, so the return value tells of real changes only.
        if (text == p.Text.substr(i + 1, end - i - 1) &&
            std::equal(attrs.begin(), attrs.end(), p.Attrs.begin() + static_cast<ptrdiff_t>(i + 1)))
            continue;
        p.Text.replace(i + 1, end - i - 1, text);
        p.Attrs.erase(p.Attrs.begin() + static_cast<ptrdiff_t>(i + 1), p.Attrs.begin() + static_cast<ptrdiff_t>(end));
        p.Attrs.insert(p.Attrs.begin() + static_cast<ptrdiff_t>(i + 1), attrs.begin(), attrs.end());
        changed = true;
        // Moves to the last character of the new text: with the start at 4 and 3 characters, i
        // becomes 7 and the loop goes on at the end character, 8.
        i += text.size();
    }
    return changed;
}

bool NameText(const std::string &name, std::string &text)
{
    // The same form that InputTextFieldName puts inside a field: the name and a closing bracket.
    text = name + "]";
    return true;
}

} // namespace

bool MergeFieldTexts(TWPDocument &doc, const std::function<bool(const std::string &name, std::string &text)> &getText)
{
    bool changed = false;
    // The call stands before the ||, so the remaining paragraphs are still processed once one has
    // changed.
    for (auto &p : doc.Paragraphs())
        changed = MergeParFieldTexts(*p, doc.Fields, getText) || changed;
    return changed;
}

TWPDocument WithFieldNames(const TWPDocument &doc)
{
    TWPDocument shown = doc;
    MergeFieldTexts(shown, NameText);
    return shown;
}

TWPParagraph WithFieldNames(const TWPParagraph &p, const TWPDocument &doc)
{
    TWPParagraph shown = p;
    MergeParFieldTexts(shown, doc.Fields, NameText);
    return shown;
}

// Collects text and attributes per field number, for PutMergeFieldContents to put back. If a
// number occurs more than once, the last content stays.
std::map<uint32_t, TWPParagraph> MergeFieldContents(const TWPDocument &doc)
{
    std::map<uint32_t, TWPParagraph> contents;
    for (const auto &p : doc.Paragraphs()) {
        for (size_t i = 0; i < p->Text.size(); ++i) {
            const size_t end = MergeFieldEnd(*p, i, doc.Fields);
            if (end == std::string::npos)
                continue;
            TWPParagraph &c = contents[p->Attrs[i].Ref];
            c.Text = p->Text.substr(i + 1, end - i - 1);
            c.Attrs.assign(p->Attrs.begin() + static_cast<ptrdiff_t>(i + 1), p->Attrs.begin() + static_cast<ptrdiff_t>(end));
            // Continues behind the field, so fields lying inside its text get no entry of their
            // own.
            i = end;
        }
    }
    return contents;
}

void PutMergeFieldContents(TWPParagraph &p, const TWPDocument &doc, const std::map<uint32_t, TWPParagraph> &contents)
{
    for (size_t i = 0; i < p.Text.size(); ++i) {
        const size_t end = MergeFieldEnd(p, i, doc.Fields);
        if (end == std::string::npos)
            continue;
        const auto c = contents.find(p.Attrs[i].Ref);
        if (c == contents.end()) {
            // A field without stored content keeps its text and is skipped as a whole.
            i = end;
            continue;
        }
        p.Text.replace(i + 1, end - i - 1, c->second.Text);
        p.Attrs.erase(p.Attrs.begin() + static_cast<ptrdiff_t>(i + 1), p.Attrs.begin() + static_cast<ptrdiff_t>(end));
        p.Attrs.insert(p.Attrs.begin() + static_cast<ptrdiff_t>(i + 1), c->second.Attrs.begin(), c->second.Attrs.end());
        // Stops on the end character: with the start at 4 and 3 characters put in, i becomes 8,
        // and the loop steps behind the field.
        i += c->second.Text.size() + 1;
    }
}

// Turns an index in shown into one in p, where the two differ only in their field texts. Say a
// field starts at 2 in both and ends at 8 in shown, at 6 in p: index 10 becomes 8, index 4 stays
// 4, and 7, beyond p's shorter text, becomes 6. A negative index counts as 0.
int32_t IndexBeyondFieldTexts(const TWPParagraph &shown, const TWPParagraph &p, const TWPDocument &doc, int32_t index)
{
    size_t i = 0, j = 0;
    const auto target = static_cast<size_t>(std::max(index, 0));
    while (i < target && i < shown.Text.size() && j < p.Text.size()) {
        const size_t shownEnd = MergeFieldEnd(shown, i, doc.Fields);
        const size_t end = MergeFieldEnd(p, j, doc.Fields);
        if (shownEnd == std::string::npos || end == std::string::npos) {
            ++i;
            ++j;
            continue;
        }
        if (target < shownEnd) // within the field's text: as far into the other text as it goes
            return static_cast<int32_t>(j + 1 + std::min(target - i - 1, end - j - 1));
        i = shownEnd;
        j = end;
    }
    // i never passes target, because a field is jumped only when target is at its end or beyond,
    // so the difference cannot wrap around. An index beyond the text is limited to p's length.
    return static_cast<int32_t>(std::min(j + (target - i), p.Text.size()));
}
