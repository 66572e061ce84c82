// Page layout and painting of word-processor documents.
//
// The pages are laid out by our own pagination on QTextLayout lines, in twips on every
// device: QTextDocument's layout scales lengths by the device resolution (tables lost
// their columns, spacing grew fifteen-fold on a 1440-dpi device), and painting it per
// page drew the whole document each time. Here each paragraph becomes a stack of boxes
// (its lines and pictures), the boxes are placed on pages, and a page paints only what
// was placed on it.
#include "WPPageRenderer.h"
#include "AtomicFile.h"
#include "Heap.h"

#include "WPPageSink.h"
#include "WPPdfWriter.h"
#include "WPQtText.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

// The deflate level of the pages a print job writes; -1: zlib's default (not in a job).
thread_local int PageDeflateLevel = -1;

// Qt's PDF engine compresses each page at zlib's default level (6) and has no setting for it.
// Our pages are glyph runs written glyph by glyph (some 56 kB a page before compression):
// level 3 compresses them in less than half the time of 6 and as fast as 1, to files two
// fifths larger where 1 nearly doubles them (docs/performance.md, "Report to PDF against
// LibreOffice"). A print job asks for it while its pages are written.
class TPageDeflateScope {
public:
    static constexpr int Level = 3;
    TPageDeflateScope() : Before(PageDeflateLevel) { PageDeflateLevel = Level; }
    ~TPageDeflateScope() { PageDeflateLevel = Before; }
    TPageDeflateScope(const TPageDeflateScope &) = delete;
    TPageDeflateScope &operator=(const TPageDeflateScope &) = delete;

private:
    int Before;
};

}  // namespace

// Stands in for zlib's own (which does just this with the level given), so that the level of
// the pages Qt's PDF engine writes can be chosen; every other caller keeps its level.
extern "C" int deflateInit_(z_streamp strm, int level, const char *version, int streamSize)
{
    if (level == Z_DEFAULT_COMPRESSION && PageDeflateLevel >= 0)
        level = PageDeflateLevel;
    return deflateInit2_(strm, level, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY, version, streamSize);
}

namespace {

// Tab stops every half inch where the paragraph sets none, as RTF's \deftab default.
constexpr double DefaultTabTwips = 720;
// A border that gives no width, or a thin one, is drawn as a hairline of this width.
constexpr double HairlineTwips = 10;
constexpr double MaxTwips = WPMaxTwips;

double Length(double v, double lo = -MaxTwips, double hi = MaxTwips)
{
    return WPLength(v, lo, hi);
}

QColor ColorOf(const TWPDocument &doc, uint8_t nr)
{
    const uint32_t rgb = doc.ColorOf(nr);
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Paragraph lengths held where the layout can work with them.
TWPParProps Sane(const TWPParProps &p, double width)
{
    TWPParProps s = p;
    s.IndentLeft = static_cast<int32_t>(Length(p.IndentLeft, -width, width));
    s.IndentRight = static_cast<int32_t>(Length(p.IndentRight, -width, width));
    s.IndentFirst = static_cast<int32_t>(Length(p.IndentFirst, -width, width));
    s.SpaceBefore = static_cast<int32_t>(Length(p.SpaceBefore, 0));
    s.SpaceAfter = static_cast<int32_t>(Length(p.SpaceAfter, 0));
    s.LineSpacing = static_cast<int32_t>(Length(p.LineSpacing));
    return s;
}

// The page setup held within sizes a page can have; margins leave at least an inch.
TWPPageSetup SanePage(const TWPPageSetup &pg)
{
    TWPPageSetup s = pg;
    s.Width = static_cast<int32_t>(Length(pg.Width, 2880));
    s.Height = static_cast<int32_t>(Length(pg.Height, 2880));
    s.MarginLeft = static_cast<int32_t>(Length(pg.MarginLeft, 0, s.Width / 2 - 720));
    s.MarginRight = static_cast<int32_t>(Length(pg.MarginRight, 0, s.Width / 2 - 720));
    s.MarginTop = static_cast<int32_t>(Length(pg.MarginTop, 0, s.Height / 2 - 720));
    s.MarginBottom = static_cast<int32_t>(Length(pg.MarginBottom, 0, s.Height / 2 - 720));
    s.HeaderY = static_cast<int32_t>(Length(pg.HeaderY, 0, s.Height / 2));
    s.FooterY = static_cast<int32_t>(Length(pg.FooterY, 0, s.Height / 2));
    return s;
}

// The glyphs of a laid-out line of plain text, kept instead of its QTextLayout: a long
// document keeps every line until its pages are painted, and a layout holds several
// times the memory of its glyphs (first touches of that memory cost more than the layout).
struct TGlyphLine {
    // Positions from the line's left and top are multiples of 1/64 twip (Qt's fixed point),
    // which a float holds exactly on any page. Glyphs of a run share their y.
    struct TRun {
        QRawFont Font;
        uint32_t From = 0, Count = 0; // into Glyphs
        float Y = 0;
        QBrush Brush; // the text's colour; none: the painter's pen
    };
    struct TGlyph {
        float X;
        quint32 Index;
    };
    std::vector<TRun> Runs;
    std::vector<TGlyph> Glyphs;
    int TextEnd = 0; // the line's end in the paragraph's text
};

// One thing drawn on a page; coordinates are twips from the page's top left corner.
struct TItem {
    enum TKind : uint8_t { Fill, Line, Picture, Rule } Kind = Fill;
    QRectF R;                            // the area taken (for a text line: its line box)
    const QTextLayout *Layout = nullptr; // text line, when it is not kept as Glyphs
    const TGlyphLine *Glyphs = nullptr;
    int LineNr = 0;
    double TextDy = 0; // text line: from the box's top to the line's top
    const QImage *Image = nullptr;
    QColor Color;
    double Width = 0;     // rule: pen width
    uint8_t Style = 0;    // rule: brs* bits
    bool Lossless = false; // picture: kept lossless in a PDF (a PNG)
    uint32_t NoteSet = 0; // footnotes referred to on this line: TLayouter::NoteSets[NoteSet - 1]
    const std::vector<TWPLeader> *Leaders = nullptr; // text line: its tab leaders
};

// Items stacked from y = 0, with the height they take.
struct TStack {
    std::vector<TItem> Items;
    double Height = 0;
};

// A box of a paragraph that page breaks may not split: a text line or a picture.
struct TBox {
    double Height = 0;
    TItem Item; // y relative to the box's top
};

struct TPage {
    std::vector<TItem> Items;
    int Number = 0;
    int Section = 0;           // whose page setup the page has
    bool SectionFirst = false; // the section's first page (its own first-page header)
};

// A page area: for page n of section s (first: the section's first page), the body's top and
// bottom.
using TPageArea = std::function<void(int page, int section, bool first, double &top, double &bottom)>;

class TLayouter {
public:
    // headersOnly: the layouter lays out the pages' headers and footers only; numbering
    // restarts in every block, so the body need not be read for it.
    TLayouter(const TWPDocument &doc, int jpegQuality, bool headersOnly = false) : Doc(doc), JpegQuality(jpegQuality)
    {
        auto labels = [&](const TWPParagraphs &block) {
            const std::vector<std::string> l = WPListLabels(block);
            for (size_t i = 0; i < block.size(); ++i)
                if (!l[i].empty())
                    Labels.emplace(block[i].get(), l[i]);
        };
        if (!headersOnly)
            labels(doc.Paragraphs());
        for (const auto &[kind, block] : doc.HeaderFooter)
            labels(block);
        for (const auto &[key, block] : doc.SectionHeaderFooter)
            labels(block);
        if (!headersOnly)
            for (const auto &[nr, block] : doc.Notes)
                labels(block);
        for (const auto &[nr, o] : doc.Objects)
            HasFloating = HasFloating || o.Floating;
    }

    // Text flows beside these (floating pictures wrapped "around"): while set, the lines of
    // a paragraph whose first line's top is AroundTop keep out of them.
    struct TExclusion {
        double Top, Bottom, Left, Right; // page y, column x
    };
    const std::vector<TExclusion> *Around = nullptr;
    double AroundTop = 0;
    bool HasFloating = false;

    // The lines laid out so far are no longer painted.
    void ForgetLayouts()
    {
        Ahead = {};
        Layouts.clear();
        GlyphLines.clear();
        LeaderLines.clear();
        SameLines.clear();
    }

    // Boxes of a paragraph laid out in a column of the given width (x = column's left).
    std::vector<TBox> ParagraphBoxes(const TWPParagraph &p, double width, TWPPageFields fields)
    {
        if (Ahead.Par == &p && Ahead.Width == width && Ahead.Fields.Page == fields.Page &&
            Ahead.Fields.Pages == fields.Pages && !Around) {
            std::vector<TBox> boxes = std::move(Ahead.Boxes);
            Ahead = {};
            return boxes;
        }
        std::vector<TBox> boxes;
        const TWPParProps pp = Sane(p.Props, width);
        QString text;
        QList<QTextLayout::FormatRange> formats;
        std::vector<TWPCharAttr> attrs; // of each format range
        std::vector<std::pair<int, uint32_t>> notes; // footnote marks: position in text, field number
        bool firstLine = true;
        bool plain = true; // no decorations, backgrounds or raised text: lines kept as glyphs
        auto addRun = [&](const QString &run, const TWPCharAttr &a) {
            QTextLayout::FormatRange r;
            r.start = static_cast<int>(text.size());
            r.length = static_cast<int>(run.size());
            r.format = Format(a);
            formats.append(r);
            attrs.push_back(a);
            text += run;
            if ((a.Style & (afsUnderline | afsStrikeOut | afsSuper | afsSub)) || a.BKColor)
                plain = false;
        };
        if (auto label = Labels.find(&p); label != Labels.end())
            addRun(WPLabelText(label->second) + QLatin1Char('\t'), WPLabelAttr(p)); // then the text

        auto flushText = [&](bool always) {
            if (text.isEmpty() && !always)
                return;
            const size_t before = boxes.size();
            LayoutText(text, formats, attrs, p, width, firstLine, plain, boxes);
            AttachNotes(notes, boxes, before);
            firstLine = false;
            text.clear();
            formats.clear();
            attrs.clear();
            notes.clear();
            plain = true;
        };
        WPParagraphRuns(
            Doc, p, fields, addRun,
            [&](const TWPCharAttr &a) {
                const QImage *image = Image(a.Ref);
                if (!image || Floating(a.Ref))
                    return; // a floating picture is placed by the page flow
                flushText(false);
                QSizeF size = WPObjectSize(Doc, a.Ref, *image);
                const double avail = std::max(1.0, width - pp.IndentLeft - pp.IndentRight);
                if (size.width() > avail) // a picture wider than the column is shrunk to it
                    size = QSizeF(avail, size.height() * avail / size.width());
                if (size.height() > MaxTwips)
                    size = QSizeF(size.width() * MaxTwips / size.height(), MaxTwips);
                double x = pp.IndentLeft + (firstLine ? pp.IndentFirst : 0);
                if (pp.Align == TWPAlign::Center)
                    x = pp.IndentLeft + (avail - size.width()) / 2;
                else if (pp.Align == TWPAlign::Right)
                    x = width - pp.IndentRight - size.width();
                TBox b;
                b.Height = size.height();
                b.Item.Kind = TItem::Picture;
                b.Item.Image = image;
                b.Item.Lossless = Lossless(a.Ref);
                b.Item.R = QRectF(QPointF(x, 0), size);
                boxes.push_back(b);
                firstLine = false;
            },
            [&](uint32_t note) {
                if (auto f = Doc.Fields.find(note); f == Doc.Fields.end() || !f->second.Endnote)
                    notes.emplace_back(static_cast<int>(text.size()), note); // endnotes go to the end
            });
        if (!text.isEmpty() || boxes.empty() || !notes.empty())
            flushText(true);
        return boxes;
    }

    // Each footnote mark goes with the line it stands on.
    void AttachNotes(const std::vector<std::pair<int, uint32_t>> &notes, std::vector<TBox> &boxes, size_t from)
    {
        for (const auto &[pos, nr] : notes) {
            size_t at = boxes.size();
            for (size_t i = from; i < boxes.size(); ++i) {
                const TItem &it = boxes[i].Item;
                if (it.Kind != TItem::Line)
                    continue;
                at = i;
                if (pos < LineEnd(it))
                    break;
            }
            if (at == boxes.size())
                continue;
            uint32_t &set = boxes[at].Item.NoteSet;
            if (set == 0) {
                NoteSets.emplace_back();
                set = static_cast<uint32_t>(NoteSets.size());
            }
            NoteSets[set - 1].push_back(nr);
        }
    }

    // A footnote's text laid out in the text width, cached.
    const TStack &Note(uint32_t nr, double width)
    {
        auto it = Notes.find(nr);
        if (it != Notes.end())
            return it->second;
        TStack s;
        auto note = Doc.Notes.find(nr);
        if (note != Doc.Notes.end() && !note->second.empty())
            s = StackBlock(note->second, 0, note->second.size(), width, {});
        return Notes.emplace(nr, std::move(s)).first->second;
    }

    std::vector<std::vector<uint32_t>> NoteSets;

    // A block of paragraphs and tables stacked without page breaks (headers, footers, cells).
    // inCell: the paragraphs are a cell's content, their cell marks are not a table again.
    TStack StackBlock(const TWPParagraphs &block, size_t from, size_t to, double width, TWPPageFields fields,
                      bool inCell = false)
    {
        TPageFlow flow(*this, nullptr);
        flow.Run(block, from, to, width, fields, inCell);
        TStack s;
        s.Items = std::move(flow.Single.Items);
        s.Height = flow.Y;
        return s;
    }

    // Places items into pages; without a page list everything goes onto one endless page.
    class TPageFlow {
    public:
        TPageFlow(TLayouter &l, const TPageArea *area) : L(l), Area(area)
        {
            if (Area)
                NewPage();
        }

        void Run(const TWPParagraphs &block, size_t from, size_t to, double width, TWPPageFields fields,
                 bool inCell = false)
        {
            for (size_t i = from; i < to;) {
                const TWPParagraph &p = *block[i];
                if (SectionWidths && !inCell && p.Section != CurSection)
                    width = StartSection(p.Section, width);
                if (p.HasCell && !inCell) {
                    i = Table(block, i, to, width, fields);
                    FreshSection = false;
                    continue;
                }
                // a heading kept with a table stays with what the table's first rows keep together,
                // one kept with another heading with all that heading keeps
                double ahead = 0;
                if (Paginated() && !inCell && (p.Props.Flags & paprKeepN) && i + 1 < to) {
                    const TWPParagraph &n = *block[i + 1];
                    if (n.HasCell)
                        ahead = KeptRowsNeed(block, i + 1, to, width, fields);
                    else if ((n.Props.Flags & paprKeepN) && !p.Text.empty())
                        // an empty paragraph a template's branch left keeps to its neighbour only
                        ahead = KeptParagraphsNeed(block, i + 1, to, width, fields);
                }
                Paragraph(p, i > from ? block[i - 1].get() : nullptr, i + 1 < to ? block[i + 1].get() : nullptr,
                          width, fields, i + 2 < to ? block[i + 2].get() : nullptr, ahead);
                ++i;
            }
        }

        // The endnotes, in the order of their marks, from the top of a page after the body.
        void Endnotes(const TWPParagraphs &body, double width)
        {
            std::vector<uint32_t> order;
            for (const auto &owned : body) {
                // read through const: a changeable access would spread the runs of attributes out
                const TWPParagraph &p = *owned;
                for (size_t i = 0; i < p.Attrs.size(); ++i)
                    if (p.Attrs[i].Style & afsFieldStart)
                        if (auto f = L.Doc.Fields.find(p.Attrs[i].Ref);
                            f != L.Doc.Fields.end() && f->second.Endnote && L.Doc.Notes.count(f->first))
                            order.push_back(f->first);
            }
            if (order.empty())
                return;
            if (Paginated() && !Cur().Items.empty())
                NewPage();
            SectionWidths = nullptr; // notes are of no section
            width = SetColumns(-1, width);
            for (const uint32_t nr : order) {
                const TWPParagraphs &note = L.Doc.Notes.at(nr);
                Run(note, 0, note.size(), width, {});
            }
        }

        // Places the last page's footnotes.
        void Finish()
        {
            if (Paginated()) {
                FinishColumns();
                PlaceNotes();
            }
        }

        std::vector<TPage> Pages;
        TPage Single;
        double Y = 0;
        double NoteWidth = 0; // the page's text width, in which footnotes are laid out
        // The body's flow: the text width of each section (the first is the document's
        // page); a paragraph of another section starts it, on a new page unless continuous.
        const std::vector<double> *SectionWidths = nullptr;
        std::vector<double> SectionLefts; // their left margins: a picture may be placed from the page's edge
        std::vector<TWPPageSetup> SectionSetups; // their columns
        int CurSection = 0;
        bool FreshSection = false; // a section began a page that holds nothing yet

    private:
        // Footnotes: those referred to on the current page are stacked above its bottom,
        // under a short rule, and the body has that much less room.
        static constexpr double NoteGap = 120;
        // Text wrapped around a floating picture keeps this far from it (Word's default).
        static constexpr double WrapGap = 180;
        std::vector<uint32_t> PageNotes;
        double NotesHeight = 0;
        double LastSpaceAfter = 0; // of the paragraph placed last
        // The current page was reached by text running over (not by a break), and whether
        // anything but empty lines stands on it yet.
        bool Flowed = false, Inked = false, PuttingBlank = false;
        // Floating pictures on the current page: the text goes on below those wrapped top and
        // bottom (Bands) and beside those wrapped around (Exclusions).
        std::vector<std::pair<double, double>> Bands;
        std::vector<TExclusion> Exclusions;
        // Columns of the section: Col of Cols, each ColWidth wide and ColGap apart, from ColTop
        // down; ColBottom: the lowest a column before the current one reached.
        int Col = 0, Cols = 1;
        double ColWidth = 0, ColGap = 0, ColTop = 0, ColBottom = 0;
        bool ColLine = false;

        TPage &Cur() { return Area ? Pages.back() : Single; }
        bool Paginated() const { return Area != nullptr; }
        double Room() const { return Paginated() ? Bottom - NotesHeight - Y : 1e300; }
        bool AtTop() const { return !Paginated() || Y <= (Col > 0 ? ColTop : Top) + 0.5; }

        // Height the notes of an item would add to the page.
        double NotesNeed(const TItem &it)
        {
            if (!Paginated() || it.NoteSet == 0)
                return 0;
            double need = 0;
            for (const uint32_t nr : L.NoteSets[it.NoteSet - 1])
                if (std::find(PageNotes.begin(), PageNotes.end(), nr) == PageNotes.end())
                    need += L.Note(nr, NoteWidth).Height;
            return need > 0 && PageNotes.empty() ? need + NoteGap : need;
        }

        void TakeNotes(const TItem &it)
        {
            if (!Paginated() || it.NoteSet == 0)
                return;
            const double need = NotesNeed(it);
            for (const uint32_t nr : L.NoteSets[it.NoteSet - 1])
                if (std::find(PageNotes.begin(), PageNotes.end(), nr) == PageNotes.end())
                    PageNotes.push_back(nr);
            NotesHeight += need;
        }

        void PlaceNotes()
        {
            if (PageNotes.empty())
                return;
            double y = Bottom - NotesHeight;
            Rule(QLineF(-X, y + NoteGap / 2, -X + NoteWidth / 4, y + NoteGap / 2), HairlineTwips, Qt::black);
            y += NoteGap;
            for (const uint32_t nr : PageNotes) {
                const TStack &s = L.Note(nr, NoteWidth);
                for (TItem it : s.Items) {
                    it.R.translate(0, y);
                    Cur().Items.push_back(it);
                }
                y += s.Height;
            }
            PageNotes.clear();
            NotesHeight = 0;
        }

        double StartSection(uint16_t section, double width)
        {
            const int next = section < SectionWidths->size() ? section : 0;
            if (next == CurSection)
                return width;
            const bool continuous = next > 0 && L.Doc.Sections[static_cast<size_t>(next) - 1].Continuous;
            CurSection = next;
            if (Cur().Items.empty() && PageNotes.empty()) {
                // nothing on the page yet: it becomes the section's first page
                Pages.back().Section = CurSection;
                Pages.back().SectionFirst = true;
                (*Area)(Pages.back().Number, CurSection, true, Top, Bottom);
                Y = Top;
            } else if (!continuous) {
                NewPage(true);
                FreshSection = true;
            } else {
                // the page keeps its setup; the section's columns begin here
                return SetColumns(CurSection, (*SectionWidths)[static_cast<size_t>(Pages.back().Section)]);
            }
            NoteWidth = (*SectionWidths)[static_cast<size_t>(CurSection)];
            return SetColumns(CurSection, NoteWidth);
        }

    public:
        // The columns of a section from the flow's place on: the width of one.
        double SetColumns(int section, double width)
        {
            FinishColumns();
            const TWPPageSetup *pg = static_cast<size_t>(section) < SectionSetups.size()
                                         ? &SectionSetups[static_cast<size_t>(section)]
                                         : nullptr;
            Cols = pg ? std::clamp(pg->Columns, 1, 20) : 1;
            ColGap = pg && Cols > 1 ? std::clamp<double>(pg->ColumnGap, 0, width / (Cols - 1) / 2) : 0;
            ColLine = pg && pg->ColumnLine;
            ColWidth = Cols > 1 ? std::max(720.0, (width - ColGap * (Cols - 1)) / Cols) : width;
            Col = 0;
            X = 0;
            ColTop = ColBottom = Y;
            return ColWidth;
        }

    private:
        // Text that does not fit goes on in the next column, after the last one on a new page.
        void Break()
        {
            if (Col + 1 >= Cols) {
                NewPage();
                Flowed = true;
                return;
            }
            ColBottom = std::max(ColBottom, Y);
            ++Col;
            X = Col * (ColWidth + ColGap);
            Y = ColTop;
        }

        // The lines between the columns of the page, as long as the longest column.
        void FinishColumns()
        {
            if (Cols <= 1 || !ColLine || !Paginated())
                return;
            const double bottom = std::max(ColBottom, Y);
            if (bottom <= ColTop)
                return;
            const double x = std::exchange(X, 0.0);
            for (int k = 1; k < Cols; ++k) {
                const double at = k * (ColWidth + ColGap) - ColGap / 2;
                Rule(QLineF(at, ColTop, at, bottom), HairlineTwips, Qt::black);
            }
            X = x;
        }

        void NewPage(bool sectionFirst = false)
        {
            if (!Pages.empty()) {
                FinishColumns();
                PlaceNotes();
            }
            Col = 0;
            X = 0;
            Flowed = Inked = false;
            Bands.clear();
            Exclusions.clear();
            TPage page;
            page.Number = static_cast<int>(Pages.size()) + 1;
            Pages.push_back(std::move(page));
            Pages.back().Section = CurSection;
            Pages.back().SectionFirst = sectionFirst || Pages.size() == 1;
            (*Area)(Pages.back().Number, CurSection, Pages.back().SectionFirst, Top, Bottom);
            Y = Top;
            ColTop = ColBottom = Top;
        }

        void Put(TItem item, double dy)
        {
            TakeNotes(item);
            item.R.translate(X, dy);
            Cur().Items.push_back(item);
            Inked = Inked || !PuttingBlank;
        }

        void Paragraph(const TWPParagraph &p, const TWPParagraph *prev, const TWPParagraph *next, double width,
                       TWPPageFields fields, const TWPParagraph *afterNext = nullptr, double aheadNeed = 0)
        {
            const TWPParProps pp = Sane(p.Props, width);
            bool hardBreak = std::exchange(FreshSection, false); // a section's page keeps the space
            if (Paginated() && (pp.Flags & paprPageBreakBefore) && !Cur().Items.empty()) {
                // empty lines that ran over onto a page do not make it a page of its own
                if (Flowed && !Inked && PageNotes.empty() && Bands.empty() && Col == 0) {
                    Cur().Items.clear();
                    Y = ColTop = ColBottom = Top;
                } else {
                    NewPage();
                }
                hardBreak = true;
            } else if (Paginated() && (pp.Flags & paprColumnBreakBefore) && !AtTop()) {
                Break();
                hardBreak = true;
            }
            // floating pictures stand from the paragraph's top, and the text makes room for them
            const bool floats = L.HasFloating && PlaceFloats(p, Y + pp.SpaceBefore);
            if (floats || !Exclusions.empty()) {
                L.Around = &Exclusions;
                L.AroundTop = Y + pp.SpaceBefore;
            }
            std::vector<TBox> boxes = L.ParagraphBoxes(p, width, fields);
            L.Around = nullptr;
            const bool blank = !floats && p.Text.find_first_not_of(" \t\xA0") == std::string::npos;
            double total = 0;
            for (const TBox &b : boxes)
                total += b.Height;
            const double full = Bottom - Top;
            if (Paginated() && !AtTop()) {
                // keep together, or keep with the next paragraph's first line
                double need = pp.SpaceBefore + ((pp.Flags & paprKeep) || boxes.empty() ? total : boxes.front().Height);
                if (pp.Flags & paprKeepN) {
                    need = pp.SpaceBefore + total + pp.SpaceAfter;
                    // a heading above a table stays with the first line of its first row
                    if (aheadNeed > 0) {
                        need += aheadNeed;
                    } else if (next && (next->HasCell == p.HasCell || next->HasCell)) {
                        need += Length(next->Props.SpaceBefore, 0) + L.FirstLineHeight(*next, width);
                        // a merged text stands after the empty paragraph its field left: the
                        // heading stays with that text's first line, not with the empty line alone
                        if (next->Text.empty() && !next->HasCell && afterNext && !afterNext->HasCell)
                            need += Length(next->Props.SpaceAfter, 0) + Length(afterNext->Props.SpaceBefore, 0) +
                                    L.FirstLineHeight(*afterNext, width);
                    }
                }
                if (need > Room() && need <= full)
                    Break();
            }
            // Between paragraphs of one style that ask for it there is no space at all.
            const bool contextual = (pp.Flags & paprContextualSpace) && prev && prev->HasCell == p.HasCell &&
                                    prev->Props.StyleNr == pp.StyleNr;
            if (contextual && !AtTop())
                Y -= LastSpaceAfter;
            // Space before is dropped at the top of a page the text flowed onto.
            if (!contextual && !(Paginated() && AtTop() && Pages.size() > 1 && !hardBreak))
                Y += pp.SpaceBefore;
            double fragTop = Y;
            auto decorate = [&](double top, double bottom, bool first, bool last) {
                if (pp.ColorNr) {
                    TItem f;
                    f.Kind = TItem::Fill;
                    f.Color = ColorOf(L.Doc, pp.ColorNr);
                    f.R = QRectF(pp.IndentLeft, top, width - pp.IndentLeft - pp.IndentRight, bottom - top);
                    Put(f, 0);
                }
                const TWPBorder &b = pp.Border;
                if (!b.Sides)
                    return;
                // Paragraphs of the same border make one box: its top above the first, its
                // bottom below the last, the line between them where the border asks for it.
                const bool joinedAbove = SameBorder(prev, &p);
                const bool joinedBelow = SameBorder(&p, next);
                const double gapBelow = joinedBelow ? pp.SpaceAfter + Length(next->Props.SpaceBefore, 0) : 0;
                const QColor c = b.Color ? ColorOf(L.Doc, b.Color) : QColor(Qt::black);
                const double w = (b.Style & brsThin) || b.Width <= 0 ? HairlineTwips : b.Width;
                // the lines lie outside the text: the spacing (points), then the line itself
                const double space = b.Spacing * 20.0 + ((b.Style & brsDouble) ? 3 : 1) * w / 2;
                const double l = pp.IndentLeft - space, r = width - pp.IndentRight + space;
                const double boxTop = first && !joinedAbove ? top - space : top;
                const double boxBottom = !last ? bottom : joinedBelow ? bottom + gapBelow : bottom + space;
                // the top and bottom reach over the sides' lines: closed corners
                const double corner = ((b.Style & brsDouble) ? 3 : 1) * w / 2;
                if ((b.Sides & brdTop) && first && !joinedAbove)
                    Rule(QLineF(l - corner, boxTop, r + corner, boxTop), w, c, b.Style);
                if (last && !joinedBelow && (b.Sides & brdBottom))
                    Rule(QLineF(l - corner, boxBottom, r + corner, boxBottom), w, c, b.Style);
                if (last && joinedBelow && (b.Sides & brdBetween))
                    Rule(QLineF(l, bottom + gapBelow / 2, r, bottom + gapBelow / 2), w, c, b.Style);
                if (b.Sides & brdLeft)
                    Rule(QLineF(l, boxTop, l, boxBottom), w, c, b.Style);
                if (b.Sides & brdRight)
                    Rule(QLineF(r, boxTop, r, boxBottom), w, c, b.Style);
            };
            bool firstFrag = true;
            // Widows and orphans, where the document asks: a paragraph of several lines never
            // leaves its first line alone at a page's foot nor its last at the next page's top.
            const auto lonely = [&](size_t i) {
                const size_t n = boxes.size();
                if (!L.Doc.Page.WidowControl || !Paginated() || n < 2 || AtTop() || !Bands.empty())
                    return false;
                const bool pair = (i == 0 || (i == n - 2 && i >= 2));
                return pair && Y + boxes[i].Height + NotesHeight <= Bottom &&
                       Y + boxes[i].Height + boxes[i + 1].Height + NotesHeight > Bottom &&
                       boxes[i].Height + boxes[i + 1].Height <= full;
            };
            for (size_t i = 0; i < boxes.size(); ++i) {
                const TBox &b = boxes[i];
                for (const auto &[top, bottom] : Bands)
                    if (Y < bottom && Y + b.Height > top)
                        Y = bottom;
                if (Paginated() && (Y + b.Height + NotesHeight + NotesNeed(b.Item) > Bottom || lonely(i)) && !AtTop()) {
                    decorate(fragTop, Y, firstFrag, false);
                    firstFrag = false;
                    Break();
                    fragTop = Y;
                }
                PuttingBlank = blank;
                Put(b.Item, Y);
                PuttingBlank = false;
                Y += b.Height;
            }
            decorate(fragTop, Y, firstFrag, true);
            Y += pp.SpaceAfter;
            LastSpaceAfter = pp.SpaceAfter;
        }

        // Puts a paragraph's floating pictures on the page at their offsets (from the column or
        // the page's edge, from the paragraph's top, the margin or the page's top); false when
        // it has none.
        bool PlaceFloats(const TWPParagraph &p, double top)
        {
            bool any = false;
            for (size_t i = 0; i < p.Attrs.size(); ++i) {
                const TWPCharAttr &a = p.Attrs[i];
                if (!(a.Style & afsIsObject) || !L.Floating(a.Ref))
                    continue;
                const QImage *image = L.Image(a.Ref);
                if (!image)
                    continue;
                const TWPObject &o = L.Doc.Objects.at(a.Ref);
                QSizeF size = WPObjectSize(L.Doc, a.Ref, *image);
                if (size.height() > MaxTwips)
                    size = QSizeF(size.width() * MaxTwips / size.height(), MaxTwips);
                const double left = o.FromX == 2 && static_cast<size_t>(CurSection) < SectionLefts.size()
                                        ? SectionLefts[static_cast<size_t>(CurSection)]
                                        : 0;
                const double x = Length(o.OffsetX) - left;
                const double y = !Paginated() || o.FromY == 0 ? top + Length(o.OffsetY)
                                 : o.FromY == 1               ? Top + Length(o.OffsetY)
                                                              : Length(o.OffsetY, 0);
                TItem it;
                it.Kind = TItem::Picture;
                it.Image = image;
                it.Lossless = L.Lossless(a.Ref);
                it.R = QRectF(QPointF(x, y), size);
                Put(it, 0);
                if (o.Wrap == TWPWrap::TopBottom)
                    Bands.emplace_back(y, y + size.height());
                else if (o.Wrap == TWPWrap::Around)
                    Exclusions.push_back({y, y + size.height(), x - WrapGap, x + size.width() + WrapGap});
                any = true;
            }
            return any;
        }

        void Rule(QLineF line, double w, QColor c, uint8_t style = 0)
        {
            TItem r;
            r.Kind = TItem::Rule;
            r.R = QRectF(line.p1(), line.p2());
            r.Width = w;
            r.Color = c;
            r.Style = style;
            Put(r, 0);
        }

        // Body paragraphs outside tables with the same border and indents.
        static bool SameBorder(const TWPParagraph *a, const TWPParagraph *b)
        {
            return a && b && !a->HasCell && !b->HasCell && a->Props.Border.Sides && a->Props.Border == b->Props.Border &&
                   a->Props.IndentLeft == b->Props.IndentLeft && a->Props.IndentRight == b->Props.IndentRight;
        }

        struct TCell {
            double Left = 0, Right = 0;
            TStack Content;
            const TWPCellDef *Def = nullptr;
        };

        // The table a paragraph of cells belongs to.
        TWPTable TableOf(const TWPParagraph &p) const
        {
            const int32_t nr = p.Cell.TableNr;
            return nr > 0 && static_cast<size_t>(nr) <= L.Doc.Tables.size() ? L.Doc.Tables[static_cast<size_t>(nr) - 1]
                                                                            : TWPTable();
        }

        // The end of the row that starts at i (its paragraphs share the table and row number).
        static size_t RowEnd(const TWPParagraphs &block, size_t i, size_t to)
        {
            const int32_t nr = block[i]->Cell.TableNr, row = block[i]->Cell.Row;
            size_t end = i;
            while (end < to && block[end]->HasCell && block[end]->Cell.TableNr == nr && block[end]->Cell.Row == row)
                ++end;
            return end;
        }

        // A heading row (\trhdr), or a row with a paragraph kept with the next one (Word keeps
        // such a row with the row below it).
        static bool KeepsWithNext(const TWPParagraphs &block, size_t from, size_t to)
        {
            if (block[from]->Cell.HeaderRow)
                return true;
            for (size_t i = from; i < to; ++i)
                if (block[i]->Props.Flags & paprKeepN)
                    return true;
            return false;
        }

        // What rows from `from` on need together on one page: every row that keeps with the next
        // one whole, then the first line of the row after them (all of it when it is kept whole).
        // 0 when the first row keeps with nothing.
        double KeptRowsNeed(const TWPParagraphs &block, size_t from, size_t to, double width, TWPPageFields fields)
        {
            double need = 0;
            for (size_t i = from, rows = 0; i < to && block[i]->HasCell && rows < 64; ++rows) {
                const size_t end = RowEnd(block, i, to);
                const bool keeps = KeepsWithNext(block, i, end);
                if (rows == 0 && !keeps)
                    return 0;
                const TRowLayout r = LayRow(block, i, end, TableOf(*block[i]), width, fields);
                if (!keeps)
                    return need + (r.Whole ? r.Height : r.FirstLine);
                need += r.Height;
                // the chain goes on into the next table only where one table follows another
                i = end;
            }
            return need;
        }

        // What paragraphs from `from` on need together on one page: each one kept with the next
        // whole, then the first line of the paragraph after them (or what a table there keeps).
        double KeptParagraphsNeed(const TWPParagraphs &block, size_t from, size_t to, double width,
                                  TWPPageFields fields)
        {
            double need = 0;
            for (size_t j = from, n = 0; j < to && n < 16; ++j, ++n) {
                const TWPParagraph &q = *block[j];
                if (q.HasCell) {
                    const double rows = KeptRowsNeed(block, j, to, width, fields);
                    return need + (rows > 0 ? rows : Length(q.Props.SpaceBefore, 0) + L.FirstLineHeight(q, width));
                }
                const TWPParProps qp = Sane(q.Props, width);
                // what a forced break puts on the next page need not find room on this one
                if (qp.Flags & (paprPageBreakBefore | paprColumnBreakBefore))
                    return need;
                if (!(qp.Flags & paprKeepN))
                    return need + qp.SpaceBefore + L.FirstLineHeight(q, width);
                for (const TBox &b : L.ParagraphBoxes(q, width, fields))
                    need += b.Height;
                need += qp.SpaceBefore + qp.SpaceAfter;
            }
            return need;
        }

        size_t Table(const TWPParagraphs &block, size_t first, size_t to, double width, TWPPageFields fields)
        {
            const int32_t nr = block[first]->Cell.TableNr;
            const TWPTable table = TableOf(*block[first]);
            size_t i = first;
            while (i < to && block[i]->HasCell && block[i]->Cell.TableNr == nr) {
                const size_t rowEnd = RowEnd(block, i, to);
                TRowLayout row = LayRow(block, i, rowEnd, table, width, fields);
                // a row kept with the next one moves with it to the next page when they fit there
                if (Paginated() && !AtTop() && KeepsWithNext(block, i, rowEnd)) {
                    const double need = KeptRowsNeed(block, i, to, width, fields);
                    if (need > Room() && need <= Bottom - Top)
                        Break();
                }
                PlaceRow(row);
                i = rowEnd;
            }
            return i;
        }

        struct TRowLayout {
            std::vector<TCell> Cells;
            double Height = 0;
            double FirstLine = 0; // down to the foot of the row's first line
            double Gap = 0;
            bool Whole = false; // not split across pages
        };

        TRowLayout LayRow(const TWPParagraphs &block, size_t from, size_t to, const TWPTable &table, double width,
                          TWPPageFields fields)
        {
            TRowLayout r;
            // cells in order of their paragraphs; a cell's paragraphs share its column
            std::vector<std::pair<size_t, size_t>> spans;
            for (size_t i = from; i < to;) {
                size_t j = i + 1;
                while (j < to && block[j]->Cell.Column == block[i]->Cell.Column)
                    ++j;
                spans.emplace_back(i, j);
                i = j;
            }
            const double gap = std::clamp<double>(table.Gap, 0, 1440);
            r.Gap = gap;
            const double left = Length(table.Left, -width, width);
            // Cells without a usable right edge share what is left of the text width.
            std::vector<TCell> &cells = r.Cells;
            cells.resize(spans.size());
            size_t unknown = 0;
            for (const auto &[a, b] : spans)
                unknown += block[a]->Cell.CellX <= left ? 1 : 0;
            double x = left;
            for (size_t c = 0; c < spans.size(); ++c) {
                const TWPCellDef &d = block[spans[c].first]->Cell;
                double right = Length(d.CellX, -MaxTwips, 2 * MaxTwips);
                if (right <= x)
                    right = x + std::max(gap * 2 + 144, (width - x) / double(std::max<size_t>(1, unknown)));
                cells[c].Left = x;
                cells[c].Right = right;
                cells[c].Def = &d;
                x = right;
            }
            // As LibreOffice places RTF tables: the first cell's text starts at \trleft.
            double shift = -gap;
            if (table.Align == 1)
                shift = (width - (x - left)) / 2 - left;
            else if (table.Align == 2)
                shift = width - x;
            double height = 0;
            for (size_t c = 0; c < cells.size(); ++c) {
                TCell &cell = cells[c];
                cell.Left += shift;
                cell.Right += shift;
                const double inner = std::max(144.0, cell.Right - cell.Left - 2 * gap);
                cell.Content = L.StackBlock(block, spans[c].first, spans[c].second, inner, fields, true);
                height = std::max(height, cell.Content.Height);
            }
            // The row's top border takes room of its own and the text sits below it (as
            // LibreOffice lays rows out; the bottom border is the next row's top).
            double topBorder = 0;
            for (const TCell &cell : cells) {
                const TWPBorder &b = cell.Def->Border;
                if (b.Sides & brdTop)
                    topBorder = std::max(topBorder, b.Width > 0 ? std::min<double>(b.Width, 1440) : HairlineTwips);
            }
            for (TCell &cell : cells) {
                for (TItem &it : cell.Content.Items)
                    it.R.translate(0, topBorder);
                cell.Content.Height += topBorder;
            }
            height += topBorder;
            const double rh = cells.empty() ? 0 : Length(cells.front().Def->RowHeight);
            if (rh > 0)
                height = std::max(height, rh);
            else if (rh < 0)
                height = -rh;
            for (TCell &cell : cells) {
                const uint8_t va = cell.Def->VAlign;
                const double dy = va == 1 ? (height - cell.Content.Height) / 2 : va == 2 ? height - cell.Content.Height : 0;
                if (dy > 0)
                    for (TItem &it : cell.Content.Items)
                        it.R.translate(0, dy);
            }
            r.Height = height;
            r.Whole = !cells.empty() &&
                      (cells.front().Def->KeepRow || cells.front().Def->HeaderRow || rh < 0 || KeepsWithNext(block, from, to));
            for (const TCell &cell : cells)
                for (const TItem &it : cell.Content.Items)
                    if (it.Kind != TItem::Fill && it.Kind != TItem::Rule) {
                        r.FirstLine = std::max(r.FirstLine, it.R.bottom());
                        break;
                    }
            return r;
        }

        void PlaceRow(TRowLayout &row)
        {
            std::vector<TCell> &cells = row.Cells;
            if (cells.empty())
                return;
            const double height = row.Height, gap = row.Gap;
            // A row is split at the page's foot between lines, as Word and LibreOffice split it;
            // one that is kept whole (or of an exact height) moves to the next page when it
            // fits there, and so does a row whose first lines do not fit.
            if (Paginated() && !AtTop()) {
                const double need = row.Whole ? row.Height : row.FirstLine;
                if (need > Room() && need <= Bottom - Top)
                    Break();
            }
            // Rows taller than the room left are split between lines.
            std::vector<size_t> next(cells.size(), 0);
            std::vector<double> base(cells.size(), 0);
            for (;;) {
                const double top = Y;
                bool more = false;
                double used = 0;
                for (size_t c = 0; c < cells.size(); ++c) {
                    TCell &cell = cells[c];
                    auto &items = cell.Content.Items;
                    bool placed = false;
                    while (next[c] < items.size()) {
                        TItem it = items[next[c]];
                        const double bottom = it.R.bottom() - base[c];
                        if (Paginated() && bottom > Room() && (placed || !AtTop()) && it.Kind != TItem::Fill &&
                            it.Kind != TItem::Rule)
                            break;
                        it.R.translate(cell.Left + gap, top - base[c]);
                        Put(it, 0);
                        used = std::max(used, bottom);
                        placed = true;
                        ++next[c];
                    }
                    if (next[c] < items.size())
                        more = true;
                }
                double bottomY = top;
                if (more) {
                    bottomY = Bottom;
                } else {
                    double rest = 0;
                    for (size_t c = 0; c < cells.size(); ++c)
                        rest = std::max(rest, std::max(cells[c].Content.Height, height) - base[c]);
                    bottomY = top + std::max(rest, used);
                }
                for (const TCell &cell : cells)
                    CellFrame(cell, top, bottomY);
                Y = bottomY;
                if (!more || !Paginated())
                    break;
                Break();
                for (size_t c = 0; c < cells.size(); ++c) {
                    auto &items = cells[c].Content.Items;
                    if (next[c] < items.size())
                        base[c] = items[next[c]].R.top();
                    else
                        base[c] = 1e300; // done: nothing more of this cell
                }
            }
        }

        void CellFrame(const TCell &cell, double top, double bottom)
        {
            const TWPCellDef &d = *cell.Def;
            if (d.ShadingColor) {
                TItem f;
                f.Kind = TItem::Fill;
                f.Color = ColorOf(L.Doc, d.ShadingColor);
                f.R = QRectF(cell.Left, top, cell.Right - cell.Left, bottom - top);
                Put(f, 0);
            }
            const TWPBorder &b = d.Border;
            if (!b.Sides)
                return;
            const QColor c = b.Color ? ColorOf(L.Doc, b.Color) : QColor(Qt::black);
            const double w = b.Width > 0 ? b.Width : HairlineTwips;
            if (b.Sides & brdTop)
                Rule(QLineF(cell.Left, top, cell.Right, top), w, c);
            if (b.Sides & brdBottom)
                Rule(QLineF(cell.Left, bottom, cell.Right, bottom), w, c);
            if (b.Sides & brdLeft)
                Rule(QLineF(cell.Left, top, cell.Left, bottom), w, c);
            if (b.Sides & brdRight)
                Rule(QLineF(cell.Right, top, cell.Right, bottom), w, c);
        }

        TLayouter &L;
        const TPageArea *Area;
        double Top = 0, Bottom = 1e300, X = 0;
    };

    // Keep-with-next looks at the next paragraph's first line; its boxes are kept for when
    // that paragraph is placed, so it is not laid out twice.
    double FirstLineHeight(const TWPParagraph &p, double width)
    {
        std::vector<TBox> boxes = ParagraphBoxes(p, width, {});
        const double h = boxes.empty() ? 0 : boxes.front().Height;
        Ahead = {&p, width, {}, std::move(boxes)};
        return h;
    }

    const TWPDocument &Doc;

private:
    QTextCharFormat Format(const TWPCharAttr &a)
    {
        auto it = Formats.find(a);
        if (it == Formats.end())
            it = Formats.emplace(a, WPCharFormat(Doc, a, true)).first;
        return it->second;
    }

    static bool OnlyFont(const QTextCharFormat &f)
    {
        return f.foreground().style() == Qt::NoBrush && f.background().style() == Qt::NoBrush &&
               f.verticalAlignment() == QTextCharFormat::AlignNormal;
    }

    static int LineEnd(const TItem &it)
    {
        if (it.Glyphs)
            return it.Glyphs->TextEnd;
        const QTextLine line = it.Layout->lineAt(it.LineNr);
        return line.textStart() + line.textLength();
    }

    bool Floating(uint32_t ref) const
    {
        if (!HasFloating)
            return false;
        auto it = Doc.Objects.find(ref);
        return it != Doc.Objects.end() && it->second.Floating;
    }

    // PNG pictures not re-encoded as JPEG stay lossless on the page.
    bool Lossless(uint32_t ref) const
    {
        auto it = Doc.Objects.find(ref);
        return it != Doc.Objects.end() && it->second.Type == "PNG" && JpegQuality <= 0;
    }

    const QImage *Image(uint32_t ref)
    {
        auto it = Images.find(ref);
        if (it == Images.end())
            it = Images.emplace(ref, WPObjectImage(Doc, ref, JpegQuality, Pictures)).first;
        return it->second.isNull() ? nullptr : &it->second;
    }

    // What decides the lines of a text: reports repeat texts (table captions and cells, units,
    // headers and footers), whose lines are then laid out and shaped once.
    static std::string LinesKey(const QString &text, const std::vector<TWPCharAttr> &attrs,
                                const QList<QTextLayout::FormatRange> &formats, const TWPParProps &pp,
                                const TWPCharAttr &defaultAttr, double width, bool firstLine)
    {
        std::string key;
        auto put = [&key](const auto &v) { key.append(reinterpret_cast<const char *>(&v), sizeof v); };
        put(width);
        put(firstLine);
        for (const int32_t v : {pp.IndentLeft, pp.IndentRight, pp.IndentFirst, pp.LineSpacing})
            put(v);
        put(pp.Align);
        put(static_cast<uint32_t>(pp.Flags & paprMultSpacing));
        for (const TWPTab &t : pp.Tabs) {
            put(t.Pos);
            put(t.Kind);
            put(t.Fill);
        }
        put(-1);
        auto attr = [&](const TWPCharAttr &a) {
            put(a.Style);
            put(a.Size);
            put(a.FontNr);
            put(a.Color);
            put(a.BKColor);
        };
        attr(defaultAttr);
        for (size_t i = 0; i < attrs.size() && i < size_t(formats.size()); ++i) {
            put(formats[qsizetype(i)].start);
            attr(attrs[i]);
        }
        key.append(reinterpret_cast<const char *>(text.utf16()), size_t(text.size()) * sizeof(char16_t));
        return key;
    }

    void LayoutText(const QString &text, const QList<QTextLayout::FormatRange> &formats,
                    const std::vector<TWPCharAttr> &attrs, const TWPParagraph &p, double width, bool firstLine,
                    bool plain, std::vector<TBox> &boxes)
    {
        const size_t firstBox = boxes.size();
        const TWPParProps pp = Sane(p.Props, width);
        // lines kept as glyphs are the same wherever the same text is laid out the same way;
        // text beside floating pictures depends on where it stands
        const bool reusable = plain && !Around && !text.contains(QChar::LineSeparator) &&
                              !text.contains(QChar::ParagraphSeparator);
        std::string key;
        if (reusable) {
            key = LinesKey(text, attrs, formats, pp, p.DefaultAttr, width, firstLine);
            if (auto it = SameLines.find(key); it != SameLines.end()) {
                boxes.insert(boxes.end(), it->second.begin(), it->second.end());
                return;
            }
        }
        // Text of one font and nothing else: the layout's own font, no formats for Qt to
        // index and look up item by item.
        const bool oneFont = formats.size() == 1 && formats.front().start == 0 &&
                             formats.front().length == text.size() && OnlyFont(formats.front().format);
        Layouts.emplace_back(text, oneFont ? formats.front().format.font() : Format(p.DefaultAttr).font());
        QTextLayout &layout = Layouts.back();
        layout.setCacheEnabled(true);
        if (!oneFont)
            layout.setFormats(formats);
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        opt.setAlignment(pp.Align == TWPAlign::Center  ? Qt::AlignHCenter
                         : pp.Align == TWPAlign::Right ? Qt::AlignRight
                         : pp.Align == TWPAlign::Block ? Qt::AlignJustify
                                                       : Qt::AlignLeft);
        // Tab stops count from the margin, Qt's from the line's start: they are moved by the
        // first line's indent, the default ones as explicit stops. Qt takes one set for all
        // lines (it measures tabs again when painting), so a tab on a later line of a
        // paragraph with a first-line indent is off by that indent.
        // fills: the leader of each stop
        QList<QTextOption::Tab> tabs;
        std::vector<TWPTabFill> fills;
        auto tabsFrom = [&](double x) {
            for (const TWPTab &t : pp.Tabs)
                if (Length(t.Pos, 0) > x) {
                    tabs.append(WPTabStop(t, Length(t.Pos, 0) - x));
                    fills.push_back(t.Fill);
                }
            if (pp.IndentFirst < 0 && pp.IndentLeft > x) {
                // a hanging indent takes the text after a tab to the left indent (a list's
                // number or a bullet typed before it), as the other word processors do
                QTextOption::Tab hang(pp.IndentLeft - x, QTextOption::LeftTab);
                auto at = std::find_if(tabs.begin(), tabs.end(),
                                       [&](const QTextOption::Tab &t) { return t.position >= hang.position; });
                fills.insert(fills.begin() + (at - tabs.begin()), TWPTabFill::None);
                tabs.insert(at, hang);
            }
            if (x != 0) {
                const double last = tabs.isEmpty() ? 0 : tabs.back().position;
                for (double stop = (std::floor((x + last) / DefaultTabTwips) + 1) * DefaultTabTwips - x; stop < width;
                     stop += DefaultTabTwips) {
                    tabs.append(QTextOption::Tab(stop, QTextOption::LeftTab));
                    fills.push_back(TWPTabFill::None);
                }
            }
        };
        const double firstX = pp.IndentLeft + (firstLine ? pp.IndentFirst : 0);
        tabsFrom(firstX);
        opt.setTabs(tabs);
        opt.setTabStopDistance(DefaultTabTwips);
        layout.setTextOption(opt);
        layout.beginLayout();
        double lineTop = AroundTop, lastHeight = 0; // for the text beside floating pictures
        if (Around)
            for (const TBox &b : boxes)
                lineTop += b.Height;
        std::optional<QTextBoundaryFinder> breaks; // where a line may end, once a line beside a picture asks
        for (bool first = firstLine;; first = false) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // the font's line gap belongs to the line, as in the other word processors
            line.setLeadingIncluded(true);
            double x = 0, skip = 0; // skip: the line goes down below pictures beside which no word fits
            for (;;) {
                x = pp.IndentLeft + (first ? pp.IndentFirst : 0);
                double right = width - pp.IndentRight;
                double below = 0; // the lowest bottom of the pictures beside the line
                if (Around) {
                    const double guess = lastHeight > 0 ? lastHeight : layout.font().pixelSize() * 1.15;
                    for (const TExclusion &e : *Around)
                        if (lineTop + skip < e.Bottom && lineTop + skip + guess > e.Top) {
                            // the text goes on the side with more room
                            if (width - e.Right >= e.Left)
                                x = std::max(x, e.Right);
                            else
                                right = std::min(right, e.Left);
                            below = std::max(below, e.Bottom);
                        }
                }
                if (below == 0) {
                    line.setLineWidth(std::max(144.0, right - x));
                    break;
                }
                if (right - x >= 1) {
                    line.setLineWidth(right - x);
                    const int end = line.textStart() + line.textLength();
                    if (!breaks)
                        breaks.emplace(QTextBoundaryFinder::Line, text);
                    breaks->setPosition(end);
                    // the gap holds a word when the line ends where a line may end
                    if (end >= text.size() || breaks->isAtBoundary())
                        break;
                }
                skip = below - lineTop;
            }
            const double natural = line.height();
            double h = natural;
            double textTop = 0;
            if (pp.LineSpacing > 0 && (pp.Flags & paprMultSpacing)) {
                h = natural * pp.LineSpacing / 240.0;
            } else if (pp.LineSpacing < 0) {
                h = -pp.LineSpacing;
                textTop = h - natural; // exact: the text sits on the line's bottom
            } else if (pp.LineSpacing > 0) {
                h = std::max(natural, double(pp.LineSpacing));
                textTop = h - natural;
            }
            line.setPosition(QPointF(x, 0));
            lastHeight = h;
            h += skip;
            textTop += skip;
            lineTop += h;
            TBox b;
            b.Height = h;
            b.Item.Kind = TItem::Line;
            b.Item.Layout = &layout;
            b.Item.LineNr = line.lineNumber();
            b.Item.R = QRectF(0, 0, width, h);
            b.Item.TextDy = textTop;
            boxes.push_back(b);
        }
        layout.endLayout();
        if (std::any_of(fills.begin(), fills.end(), [](TWPTabFill f) { return f != TWPTabFill::None; }))
            for (size_t i = firstBox; i < boxes.size(); ++i)
                Leaders(layout.lineAt(boxes[i].Item.LineNr), text, formats, tabs, fills, boxes[i].Item);
        // a line or paragraph separator is a glyph Qt draws as nothing but lists among a line's glyphs
        if (!plain || text.contains(QChar::LineSeparator) || text.contains(QChar::ParagraphSeparator))
            return;
        for (size_t i = firstBox; i < boxes.size(); ++i) {
            TItem &it = boxes[i].Item;
            it.Glyphs = &GlyphLines.emplace_back(Glyphs(layout.lineAt(it.LineNr), formats));
            it.Layout = nullptr;
        }
        Layouts.pop_back();
        if (reusable)
            SameLines.emplace(std::move(key), std::vector<TBox>(boxes.begin() + std::ptrdiff_t(firstBox), boxes.end()));
    }

    void Leaders(const QTextLine &line, const QString &text, const QList<QTextLayout::FormatRange> &formats,
                 const QList<QTextOption::Tab> &tabs, const std::vector<TWPTabFill> &fills, TItem &item)
    {
        auto formatAt = [&](int i) {
            QTextCharFormat f = Format(TWPCharAttr());
            for (const QTextLayout::FormatRange &r : formats)
                if (i >= r.start && i < r.start + r.length)
                    f = r.format;
            return f;
        };
        std::vector<TWPLeader> leaders = WPLineLeaders(line, text, tabs, fills, 1,
                                                       static_cast<float>(item.TextDy + line.ascent()), formatAt);
        if (!leaders.empty())
            item.Leaders = &LeaderLines.emplace_back(std::move(leaders));
    }

    // The glyphs of a line with their positions from the line's left and top, a run per
    // font and colour, as QTextLine::draw would paint them.
    static TGlyphLine Glyphs(const QTextLine &line, const QList<QTextLayout::FormatRange> &formats)
    {
        TGlyphLine g;
        const int start = line.textStart();
        const int end = start + line.textLength();
        g.TextEnd = end;
        // first the runs, so that the line takes exactly the memory it keeps
        std::vector<std::pair<QGlyphRun, QBrush>> runs;
        size_t glyphs = 0;
        for (const QTextLayout::FormatRange &r : formats) {
            const int from = std::max(start, r.start);
            const int to = std::min(end, r.start + r.length);
            if (from >= to)
                continue;
            for (QGlyphRun &run : line.glyphRuns(from, to - from)) {
                glyphs += static_cast<size_t>(std::min(run.glyphIndexes().size(), run.positions().size()));
                runs.emplace_back(std::move(run), r.format.foreground());
            }
        }
        g.Runs.reserve(runs.size());
        g.Glyphs.reserve(glyphs);
        for (const auto &[run, brush] : runs) {
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            const auto n = std::min(indexes.size(), positions.size());
            if (n == 0)
                continue;
            for (qsizetype k = 0; k < n; ++k) {
                const auto y = static_cast<float>(positions[k].y() - line.y());
                // a glyph off the run's baseline (a mark placed by the font) starts a run of its own
                if (k == 0 || y != g.Runs.back().Y)
                    g.Runs.push_back({run.rawFont(), static_cast<uint32_t>(g.Glyphs.size()), 0, y, brush});
                g.Glyphs.push_back({static_cast<float>(positions[k].x()), indexes[k]});
                ++g.Runs.back().Count;
            }
        }
        return g;
    }

    struct TAttrLess {
        bool operator()(const TWPCharAttr &a, const TWPCharAttr &b) const
        {
            return std::tie(a.Style, a.Size, a.FontNr, a.Color, a.BKColor) <
                   std::tie(b.Style, b.Size, b.FontNr, b.Color, b.BKColor);
        }
    };

    int JpegQuality;
    std::map<TWPCharAttr, QTextCharFormat, TAttrLess> Formats;
    std::map<uint32_t, QImage> Images;
    TWPPictureBudget Pictures;
    std::deque<QTextLayout> Layouts; // stable addresses: items point at them
    std::deque<TGlyphLine> GlyphLines;
    std::deque<std::vector<TWPLeader>> LeaderLines;
    std::unordered_map<std::string, std::vector<TBox>> SameLines; // boxes of lines kept as glyphs, by LinesKey
    std::map<uint32_t, TStack> Notes;
    std::map<const TWPParagraph *, std::string> Labels; // list labels of every block
    struct TAhead {
        const TWPParagraph *Par = nullptr;
        double Width = 0;
        TWPPageFields Fields;
        std::vector<TBox> Boxes;
    } Ahead;
};

// The header or footer of a page: the first page of a section with a title page has its own,
// the others the odd or even page's or the one for all; each kind from the page's section or,
// when it has none, from the nearest section before it.
const TWPParagraphs *BlockFor(const TWPDocument &doc, int page, int section, bool sectionFirst, bool header)
{
    using K = TWPHeaderKind;
    const K first = header ? K::HeaderFirst : K::FooterFirst;
    const K odd = header ? K::HeaderOdd : K::FooterOdd;
    const K even = header ? K::HeaderEven : K::FooterEven;
    const K all = header ? K::HeaderAll : K::FooterAll;
    auto find = [&](K k) -> const TWPParagraphs * {
        for (int s = section; s > 0; --s)
            if (auto it = doc.SectionHeaderFooter.find({static_cast<uint16_t>(s), k});
                it != doc.SectionHeaderFooter.end())
                return &it->second;
        auto it = doc.HeaderFooter.find(k);
        return it == doc.HeaderFooter.end() ? nullptr : &it->second;
    };
    const bool titlePage = section > 0 && static_cast<size_t>(section) <= doc.Sections.size()
                               ? doc.Sections[static_cast<size_t>(section) - 1].Page.TitlePage
                               : doc.Page.TitlePage;
    if (sectionFirst && titlePage)
        return find(first);
    if (const TWPParagraphs *b = find(page % 2 ? odd : even))
        return b;
    return find(all);
}

// Rules go to the device in strokes: each stroke draws the rules of one pen that follow one
// another, as one call. A PDF engine writes every call as a path of its own with the pen set
// again, which cost more than the lines (a bordered table has four rules a cell); the lines
// and their order are as drawn one by one.
class TRuleStrokes {
public:
    explicit TRuleStrokes(TWPPageSink &sink) : Sink(sink) {}
    ~TRuleStrokes() { Flush(); }
    TRuleStrokes(const TRuleStrokes &) = delete;
    TRuleStrokes &operator=(const TRuleStrokes &) = delete;

    // A double rule is two lines of the width a width apart; a dotted one round dots.
    void Add(const TItem &it, double dx, double dy)
    {
        const QLineF line = QLineF(it.R.topLeft(), it.R.bottomRight()).translated(dx, dy);
        if (it.Style & brsDotted) {
            Flush();
            QPen pen(it.Color, it.Width, Qt::CustomDashLine, Qt::RoundCap);
            pen.setDashPattern({0.01, 2});
            Sink.Lines(&line, 1, pen);
            return;
        }
        if (Lines.empty() || it.Color != Color || it.Width != Width) {
            Flush();
            Color = it.Color;
            Width = it.Width;
        }
        if (!(it.Style & brsDouble) || line.length() <= 0) {
            Lines.push_back(line);
            return;
        }
        const QPointF normal = QPointF(-line.dy(), line.dx()) / line.length() * it.Width;
        Lines.push_back(line.translated(-normal));
        Lines.push_back(line.translated(normal));
    }

    // Draws the pending stroke; call before anything else is painted.
    void Flush()
    {
        if (Lines.empty())
            return;
        Sink.Lines(Lines.data(), static_cast<int>(Lines.size()), QPen(Color, Width, Qt::SolidLine, Qt::FlatCap));
        Lines.clear();
    }

private:
    TWPPageSink &Sink;
    std::vector<QLineF> Lines;
    QColor Color;
    double Width = 0;
};

void PaintGlyphs(TWPPageSink &sink, const TGlyphLine &line, QPointF origin, std::vector<quint32> &indexes,
                 std::vector<QPointF> &positions)
{
    indexes.resize(line.Glyphs.size());
    positions.resize(line.Glyphs.size());
    for (const TGlyphLine::TRun &r : line.Runs)
        for (uint32_t i = r.From; i < r.From + r.Count; ++i) {
            indexes[i] = line.Glyphs[i].Index;
            positions[i] = QPointF(line.Glyphs[i].X, r.Y);
        }
    for (const TGlyphLine::TRun &r : line.Runs)
        sink.Glyphs(origin, r.Font, indexes.data() + r.From, positions.data() + r.From, static_cast<int>(r.Count),
                    r.Brush);
}

void Paint(TWPPageSink &sink, const std::vector<TItem> &items, double dx, double dy)
{
    std::vector<quint32> indexes;
    std::vector<QPointF> positions;
    // fills under everything else
    for (const TItem &it : items)
        if (it.Kind == TItem::Fill)
            sink.FillRect(it.R.translated(dx, dy), it.Color);
    TRuleStrokes rules(sink);
    for (const TItem &it : items) {
        if (it.Kind == TItem::Rule) {
            rules.Add(it, dx, dy);
            continue;
        }
        rules.Flush();
        switch (it.Kind) {
        case TItem::Fill:
        case TItem::Rule:
            break;
        case TItem::Line: {
            if (it.Leaders)
                WPPaintLeaders(sink, *it.Leaders, QPointF(dx + it.R.left(), dy + it.R.top()));
            if (it.Glyphs) {
                PaintGlyphs(sink, *it.Glyphs, QPointF(dx + it.R.left(), dy + it.R.top() + it.TextDy), indexes,
                            positions);
                break;
            }
            const QTextLine line = it.Layout->lineAt(it.LineNr);
            sink.TextLine(*it.Layout, it.LineNr, QPointF(dx + it.R.left(), dy + it.R.top() + it.TextDy - line.y()));
            break;
        }
        case TItem::Picture:
            sink.Image(it.R.translated(dx, dy), *it.Image, it.Lossless);
            break;
        }
    }
}

}  // namespace

struct TWPPageLayout::TImpl {
    TImpl(const TWPDocument &d, int q) : Doc(d), L(d, q), Blocks(d, 0, true)
    {
        Setups.push_back(SanePage(d.Page));
        for (size_t i = 0; i < d.Sections.size() && i < 0xFFFF; ++i)
            Setups.push_back(SanePage(d.Sections[i].Page));
        for (const TWPPageSetup &pg : Setups)
            Widths.push_back(std::max(1440, pg.Width - pg.MarginLeft - pg.MarginRight));
    }
    const TWPDocument &Doc;
    std::vector<TWPPageSetup> Setups; // of the sections, the first the document's page
    std::vector<double> Widths;       // their text widths
    TLayouter L;
    // Headers and footers, laid out again for each page (their page fields differ); the
    // character formats (fonts) it found stay for the next page.
    TLayouter Blocks;
    std::vector<TPage> Pages;
};

TWPPageLayout::TWPPageLayout(const TWPDocument &doc, int jpegQuality) : D(std::make_unique<TImpl>(doc, jpegQuality))
{
    const double width = D->Widths.front();
    // Header and footer heights decide the body's area; a header taller than the top
    // margin pushes the body down instead of printing over it.
    std::map<std::pair<const TWPParagraphs *, double>, double> heights;
    auto heightOf = [&](const TWPParagraphs *block, double w) {
        if (!block)
            return 0.0;
        auto it = heights.find({block, w});
        if (it == heights.end())
            it = heights.emplace(std::make_pair(block, w), D->L.StackBlock(*block, 0, block->size(), w, {1, 1}).Height).first;
        return it->second;
    };
    const TPageArea area = [&](int page, int section, bool first, double &top, double &bottom) {
        const TWPPageSetup &pg = D->Setups[static_cast<size_t>(section)];
        const double w = D->Widths[static_cast<size_t>(section)];
        const double header = heightOf(BlockFor(doc, page, section, first, true), w);
        const double footer = heightOf(BlockFor(doc, page, section, first, false), w);
        top = pg.MarginTop;
        if (header > 0)
            top = std::max<double>(top, pg.HeaderY + header);
        bottom = pg.Height - pg.MarginBottom;
        if (footer > 0)
            bottom = std::min<double>(bottom, pg.Height - pg.FooterY - footer);
        if (bottom - top < 720) // hostile margins: keep a usable strip
            bottom = top + 720;
    };
    TLayouter::TPageFlow flow(D->L, &area);
    flow.NoteWidth = width;
    for (const TWPPageSetup &pg : D->Setups)
        flow.SectionLefts.push_back(pg.MarginLeft);
    flow.SectionSetups = D->Setups;
    flow.SectionWidths = &D->Widths;
    flow.Run(doc.Paragraphs(), 0, doc.Paragraphs().size(), flow.SetColumns(0, width), {});
    flow.Endnotes(doc.Paragraphs(), D->Widths[static_cast<size_t>(flow.CurSection)]);
    flow.Finish();
    D->Pages = std::move(flow.Pages);
}

TWPPageLayout::~TWPPageLayout() = default;

int TWPPageLayout::PageCount() const
{
    return static_cast<int>(D->Pages.size());
}

TWPPageSetup TWPPageLayout::PageSetup(int page) const
{
    if (page < 1 || page > PageCount())
        return D->Setups.front();
    return D->Setups[static_cast<size_t>(D->Pages[static_cast<size_t>(page) - 1].Section)];
}

void TWPPageLayout::PaintPage(QPainter &painter, int page) const
{
    TWPPainterSink sink(painter);
    PaintPage(sink, page);
}

void TWPPageLayout::PaintPage(TWPPageSink &sink, int page) const
{
    if (page < 1 || page > PageCount())
        return;
    const TPage &p = D->Pages[static_cast<size_t>(page) - 1];
    const TWPPageSetup &pg = D->Setups[static_cast<size_t>(p.Section)];
    Paint(sink, p.Items, pg.MarginLeft, 0);
    for (const bool header : {true, false}) {
        const TWPParagraphs *block = BlockFor(D->Doc, page, p.Section, p.SectionFirst, header);
        if (!block)
            continue;
        // Page fields differ per page, so the block is laid out for each.
        const TStack s = D->Blocks.StackBlock(*block, 0, block->size(), D->Widths[static_cast<size_t>(p.Section)],
                                              {page, PageCount()});
        const double top = header ? pg.HeaderY : pg.Height - pg.FooterY - s.Height;
        Paint(sink, s.Items, pg.MarginLeft, top);
    }
    D->Blocks.ForgetLayouts();
}

TWPPrintJob::TWPPrintJob(QPagedPaintDevice &device, int jpegQuality) : FDevice(device), FJpegQuality(jpegQuality) {}

TWPPrintJob::~TWPPrintJob()
{
    Finish();
}

int TWPPrintJob::AddPages(const TWPDocument &doc, const std::function<bool(int)> &wanted)
{
    if (FFailed)
        return 0;
    const TPageDeflateScope deflate; // a page is written when the next one begins
    const TWPPageLayout layout(doc, FJpegQuality);
    int painted = 0;
    for (int page = 1; page <= layout.PageCount(); ++page) {
        if (wanted && !wanted(page))
            continue;
        // each page in the size of its section
        const TWPPageSetup pg = layout.PageSetup(page);
        const QPageSize size(QSizeF(pg.Width / 20.0, pg.Height / 20.0), QPageSize::Point, QString(),
                             QPageSize::ExactMatch);
        const QPageLayout pageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        if (!FPainter) {
            FDevice.setPageLayout(pageLayout);
            FPainter = std::make_unique<QPainter>();
            if (!FPainter->begin(&FDevice)) {
                FPainter.reset();
                FFailed = true;
                return 0;
            }
            // Layout units are twips.
            FPainter->scale(FDevice.logicalDpiX() / 1440.0, FDevice.logicalDpiY() / 1440.0);
        } else {
            if (!FDevice.pageLayout().isEquivalentTo(pageLayout))
                FDevice.setPageLayout(pageLayout);
            FDevice.newPage();
        }
        layout.PaintPage(*FPainter, page);
        ++painted;
        ++FPages;
    }
    return painted;
}

bool TWPPrintJob::Finish()
{
    const TPageDeflateScope deflate; // the last page is written when the painter ends
    if (FPainter) {
        FPainter->end();
        FPainter.reset();
    }
    return !FFailed;
}

int WPRenderPages(const TWPDocument &doc, QPagedPaintDevice &device, int jpegQuality)
{
    const os::HeapReuseScope heap;
    TWPPrintJob job(device, jpegQuality);
    const int pages = job.AddPages(doc);
    return job.Finish() ? pages : 0;
}

int WPWritePdf(const TWPDocument &doc, const std::string &path, int jpegQuality)
{
    QByteArray bytes;
    const int pages = WPPdfBytes(doc, bytes, {QString(), QStringLiteral("Valmero")}, jpegQuality);
    return pages > 0 && os::WriteFileAtomic(path, bytes.constData(), size_t(bytes.size())) ? pages : 0;
}

QByteArray WPOwnPdf(const TWPDocument &doc, const TWPPdfInfo &info, int jpegQuality, int *pages)
{
    const os::HeapReuseScope heap;
    const TWPPageLayout layout(doc, jpegQuality);
    if (pages)
        *pages = layout.PageCount();
    TWPPdfWriter writer(info);
    for (int page = 1; page <= layout.PageCount() && !writer.Failed(); ++page) {
        const TWPPageSetup pg = layout.PageSetup(page);
        writer.BeginPage(pg.Width, pg.Height);
        layout.PaintPage(writer, page);
    }
    return writer.Finish();
}

int WPPdfBytes(const TWPDocument &doc, QByteArray &bytes, const TWPPdfInfo &info, int jpegQuality)
{
    int pages = 0;
    bytes = WPOwnPdf(doc, info, jpegQuality, &pages);
    if (!bytes.isEmpty())
        return pages;
    // a font without TrueType outlines: Qt's engine embeds it
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1440);
    writer.setCreator(info.Creator);
    writer.setTitle(info.Title);
    return WPRenderPages(doc, writer, jpegQuality);
}
