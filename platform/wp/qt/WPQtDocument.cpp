/*
 * Turns a word-processor document into a QTextDocument for viewing and editing, and reads the
 * edited text back into the document's body. On the way in, a builder walks the paragraphs in
 * order with one cursor, hands runs of table cells to a table routine and reuses the last formats
 * and list. What Qt does not draw or keep itself travels as custom format properties: the paint
 * functions draw borders and tab leaders from them, and the reading side restores hidden text from
 * them. Pictures travel as resources whose names hold their object number. The paint functions
 * share one walk over the blocks near the painted area.
 */
#include "WPQtDocument.h"

#include "Cp1250.h"
#include "WPFontMap.h"
#include "WPPageSink.h"
#include "WPQtText.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <cmath>
#include <map>
#include <optional>
#include <string>

namespace {

// The layout keeps only a pointer to its paint device, so the image is static and outlives the
// documents laid out for it.
QImage &LayoutDevice()
{
    // 1440 dpi: one layout unit is one twip.
    static QImage image = [] {
        // Only the resolution matters, so one pixel is enough. 1440 dots per inch over 0.0254 m is
        // 56692.9 dots per metre, rounded to 56693.
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(56693);
        i.setDotsPerMeterY(56693);
        return i;
    }();
    return image;
}

// Splits the document's 0xRRGGBB value into its parts: 0xFF8000 gives red 255, green 128, blue 0.
QColor ColorOf(const TWPDocument &doc, uint8_t nr)
{
    const uint32_t rgb = doc.ColorOf(nr);
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

QTextCharFormat CharFormat(const TWPDocument &doc, const TWPCharAttr &a)
{
    return WPCharFormat(doc, a, false);
}

// Twips to the bridge's units and back.
double ToQt(double twips)
{
    return WPLength(twips) / WPTwipsPerQtUnit;
}

QTextBlockFormat BlockFormat(const TWPDocument &doc, const TWPParProps &p)
{
    QTextBlockFormat f;
    switch (p.Align) {
    case TWPAlign::Left:
        f.setAlignment(Qt::AlignLeft);
        break;
    case TWPAlign::Center:
        f.setAlignment(Qt::AlignHCenter);
        break;
    case TWPAlign::Right:
        f.setAlignment(Qt::AlignRight);
        break;
    case TWPAlign::Block:
        f.setAlignment(Qt::AlignJustify);
        break;
    }
    // QTextDocument scales the space before and after but not the indents.
    f.setLeftMargin(WPLength(p.IndentLeft));
    f.setRightMargin(WPLength(p.IndentRight));
    // a list item's bullet or number stands in the hanging indent, the text at the left indent
    f.setTextIndent(p.List.Kind == TWPListKind::None ? WPLength(p.IndentFirst) : 0);
    // Negative spacing counts as 0.
    f.setTopMargin(ToQt(std::max(0, p.SpaceBefore)));
    f.setBottomMargin(ToQt(std::max(0, p.SpaceAfter)));
    // The sign and a flag choose the rule. With paprMultSpacing a positive value is a multiple of
    // 240, so 360 gives 150 percent; without it, it is a minimum height. A negative value is an
    // exact height, so -300 fixes the line at 300 twips. Zero leaves Qt's own line height.
    if (p.LineSpacing > 0 && (p.Flags & paprMultSpacing))
        f.setLineHeight(p.LineSpacing * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
    else if (p.LineSpacing < 0)
        f.setLineHeight(ToQt(-p.LineSpacing), QTextBlockFormat::FixedHeight);
    else if (p.LineSpacing > 0)
        f.setLineHeight(ToQt(p.LineSpacing), QTextBlockFormat::MinimumHeight);
    if (p.Flags & paprPageBreakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    // Stops count from the margin, Qt's from the line's start (a list item's text starts at
    // the left indent): they are moved by the first line's indent, as on the printed page.
    const double firstX = WPLength(p.IndentLeft) + (p.List.Kind == TWPListKind::None ? WPLength(p.IndentFirst) : 0);
    // With firstX at 300, a stop at 1000 goes in as ToQt(700), and one at 300 or less is dropped
    // because the line already starts at or past it. Each stop kept adds one byte to fills, so
    // byte n belongs to Qt's stop n; WPPaintTabLeaders relies on that match.
    QList<QTextOption::Tab> tabs;
    QByteArray fills;
    for (const TWPTab &t : p.Tabs)
        if (t.Pos > firstX) {
            tabs.append(WPTabStop(t, ToQt(t.Pos - firstX)));
            fills.append(static_cast<char>(t.Fill));
        }
    f.setTabPositions(tabs);
    // Without a fill on any stop the property stays off, and WPPaintTabLeaders skips the block at
    // once.
    if (std::any_of(p.Tabs.begin(), p.Tabs.end(), [](const TWPTab &t) { return t.Fill != TWPTabFill::None; }))
        f.setProperty(WPTabFillsProperty, fills);
    // Colour number 0 means no shading, so it is not looked up.
    if (p.ColorNr)
        f.setBackground(ColorOf(doc, p.ColorNr));
    return f;
}

// Takes 64 bits because the look's colours use -1 for none; callers rule out negative values
// first, as this would turn -1 into white.
QColor Rgb(int64_t rgb)
{
    return QColor(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF);
}

// Grey of the grid lines drawn for tables without borders.
constexpr QRgb kGridLineColor = 0xFFC0C0C0;

// Builds one QTextDocument from one paragraph block. Block is the entry point; it calls Table for
// cells, and both give each paragraph its block format, then its list, then its text. The builder
// holds references to the document, the output and the look, so it must not outlive them.
class TBuilder {
public:
    TBuilder(const TWPDocument &doc, QTextDocument &out, TWPPageFields fields, int jpegQuality, const TWPScreenLook &look)
        : Doc(doc), Out(out), Fields(fields), JpegQuality(jpegQuality), Look(look)
    {
    }

    // The runs come back through two callbacks, one for text and one for pictures, and both insert
    // at the same cursor, so text and pictures keep their order. A paragraph without text gets its
    // default format on the cursor, so what is inserted there next has the right font.
    void Paragraph(QTextCursor &c, const TWPParagraph &p)
    {
        WPParagraphRuns(
            Doc, p, Fields, [&](const QString &run, const TWPCharAttr &a) { c.insertText(run, RunFormat(a)); },
            [&](const TWPCharAttr &a) { Picture(c, a); }, {}, Look.ShowHidden);
        if (p.Text.empty())
            c.setCharFormat(Chars(p.DefaultAttr));
    }

    // Paragraphs in a row mostly share their formats: each is made once for the row (a text of
    // many short lines made them over and over).
    const QTextCharFormat &Chars(const TWPCharAttr &a)
    {
        // The optional is empty at first, so the first call makes a format even if its attributes
        // equal those of a fresh LastCharAttr. The returned reference is to the cache itself: the
        // next call with other attributes overwrites it, so take a copy to keep or change it.
        if (!LastChars || !(LastCharAttr == a)) {
            LastCharAttr = a;
            LastChars = CharFormat(Doc, a);
        }
        return *LastChars;
    }

    const QTextBlockFormat &Blocks(const TWPParProps &p)
    {
        // The same one-entry cache as in Chars, with the same limit on how long the reference
        // holds. Callers add their own properties to a copy, or these would leak into the
        // following paragraphs.
        if (!LastBlock || !(LastBlockProps == p)) {
            LastBlockProps = p;
            LastBlock = BlockFormat(Doc, p);
        }
        return *LastBlock;
    }

    // Adds the screen look to hidden characters; others get the shared format as it is. It works
    // on a copy, so the look stays out of the cache that Chars also uses for default formats.
    QTextCharFormat RunFormat(const TWPCharAttr &a)
    {
        QTextCharFormat f = Chars(a);
        if (!(a.Style & afsHidden))
            return f;
        // Bit 1 marks the character as hidden and bit 2 keeps its own underline. Once the look
        // underlines the text as well, only this value can tell the two apart, and AttrOf and
        // WPWithoutHiddenLook test bit 2 for that.
        f.setProperty(WPHiddenCharProperty, a.Style & afsUnderline ? 3 : 1);
        if (Look.HiddenBackground >= 0)
            f.setBackground(Rgb(Look.HiddenBackground));
        if (Look.HiddenUnderline >= 0) {
            f.setFontUnderline(true);
            f.setUnderlineColor(Rgb(Look.HiddenUnderline));
        }
        return f;
    }

    // Inserts a picture under a name made from its object number: object 7 becomes "wpobj:7",
    // which ReadBlock parses to find the object again. An object that gives no image is left out
    // of the text altogether.
    void Picture(QTextCursor &c, const TWPCharAttr &a)
    {
        const QImage image = WPObjectImage(Doc, a.Ref, JpegQuality, Pictures);
        if (image.isNull())
            return;
        const QUrl url(QStringLiteral("wpobj:%1").arg(a.Ref));
        Out.addResource(QTextDocument::ImageResource, url, image);
        const QSizeF size = WPObjectSize(Doc, a.Ref, image);
        QTextImageFormat f;
        f.setName(url.toString());
        f.setWidth(ToQt(size.width()));
        f.setHeight(ToQt(size.height()));
        c.insertImage(f);
    }

    // Makes the cursor's block an item of the list of block[index]: the list of the paragraph
    // before when that has the same list, so Qt counts on.
    void ListItem(QTextCursor &c, const TWPParagraphs &block, size_t index)
    {
        const TWPParagraph &p = *block[index];
        const TWPList &l = p.Props.List;
        if (l.Kind == TWPListKind::None)
            return;
        // Qt numbers items by their place in a QTextList, so a list goes on only if the paragraph
        // directly before in the same block was the last item made and has equal list settings. A
        // plain paragraph in between leaves LastListPar pointing further back, and the next item
        // starts a new list.
        if (LastList && index > 0 && LastListPar == block[index - 1].get() && block[index - 1]->Props.List == l) {
            LastList->add(c.block());
        } else {
            QTextListFormat f;
            switch (l.Kind) {
            case TWPListKind::Bullet:
                f.setStyle(l.Bullet == 'o' ? QTextListFormat::ListCircle : QTextListFormat::ListDisc);
                break;
            case TWPListKind::UpperRoman:
                f.setStyle(QTextListFormat::ListUpperRoman);
                break;
            case TWPListKind::LowerRoman:
                f.setStyle(QTextListFormat::ListLowerRoman);
                break;
            case TWPListKind::UpperLetter:
                f.setStyle(QTextListFormat::ListUpperAlpha);
                break;
            case TWPListKind::LowerLetter:
                f.setStyle(QTextListFormat::ListLowerAlpha);
                break;
            default:
                f.setStyle(QTextListFormat::ListDecimal);
                break;
            }
            f.setIndent(0); // the paragraph's own indents place it
            f.setNumberPrefix(WPLabelText(l.Before));
            f.setNumberSuffix(WPLabelText(l.After));
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
            // Older Qt has no start number, so there such a list counts from 1.
            f.setStart(l.Start);
#endif
            LastList = c.createList(f);
        }
        LastListPar = &p;
    }

    // Marks a block made from a body paragraph with the paragraph's index.
    QTextBlockFormat SourceFormat(QTextBlockFormat f, const TWPParagraphs &block, size_t index) const
    {
        // The body is recognised by its address, not its content, so a copy of it or another
        // paragraph block gets no index.
        if (&block == &Doc.Paragraphs())
            f.setProperty(WPSourceParProperty, static_cast<int>(index));
        return f;
    }

    // Fills the document from the cursor on. A QTextDocument starts with one empty block, and Qt
    // leaves one after each table, so the paragraph at either place takes that block; inserting
    // another would show an empty line. The other paragraphs outside tables insert their own.
    void Block(QTextCursor &c, const TWPParagraphs &block)
    {
        bool first = true;
        for (size_t i = 0; i < block.size();) {
            const TWPParagraph &p = *block[i];
            if (p.HasCell) {
                // the table brings its own frame; the block after it takes the next paragraph
                i = Table(c, block, i);
                first = true;
                continue;
            }
            if (!first) {
                if (&block == &Doc.Paragraphs() && i > 0 && !block[i - 1]->HasCell &&
                    block[i - 1]->Section != p.Section) {
                    // a section break is a rule across the page after the section's last paragraph
                    QTextBlockFormat rule;
                    rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                                     QTextLength(QTextLength::PercentageLength, 100));
                    // The cursor still stands in the previous paragraph here, so the rule goes
                    // onto the last block of the old section. It has to be merged before
                    // insertBlock moves the cursor on.
                    c.mergeBlockFormat(rule);
                }
                c.insertBlock();
            }
            first = false;
            {
                // The format is a copy, so the index and border set on it stay out of the cache.
                // The border list's order (sides, style, width, colour) is the one
                // WPPaintParBorders reads by position. Paragraphs in table cells get no such
                // property.
                QTextBlockFormat format = SourceFormat(Blocks(p.Props), block, i);
                if (const TWPBorder &b = p.Props.Border; b.Sides)
                    format.setProperty(WPParBorderProperty,
                                       QVariantList{int(b.Sides), int(b.Style), int(b.Width),
                                                    static_cast<qlonglong>(Doc.ColorOf(b.Color))});
                // insertBlock copies the format of the block before, with its section rule and
                // list membership. Setting the whole format, rather than merging, drops both.
                // ListItem must come afterwards, since Qt keeps list membership in the block
                // format and this call would erase it.
                c.setBlockFormat(format);
                c.setBlockCharFormat(Chars(p.DefaultAttr));
                ListItem(c, block, i);
                Paragraph(c, p);
                ++i;
            }
        }
    }

    // Turns the run of cell paragraphs starting at first into one or more Qt tables and returns
    // the index after the run. block[first] must have a cell: that guarantees at least one table,
    // which the lines after the loop use. It leaves c in the block behind the table.
    size_t Table(QTextCursor &c, const TWPParagraphs &block, size_t first)
    {
        const int32_t nr = block[first]->Cell.TableNr;
        size_t end = first;
        // Keyed by row and column, so the map yields the cells row by row, left to right. The
        // value lists the cell's paragraphs in document order.
        std::map<std::pair<int32_t, int32_t>, std::vector<size_t>> cells;
        std::vector<int32_t> rows;
        int32_t columns = 1;
        std::map<int32_t, int32_t> cellX;
        while (end < block.size() && block[end]->HasCell && block[end]->Cell.TableNr == nr) {
            const TWPCellDef &d = block[end]->Cell;
            // Rows are counted by changes of the row number, not by the number itself: paragraphs
            // with rows 4, 4, 7 land in Qt rows 0, 0, 1. Gaps in the numbering therefore leave no
            // empty rows.
            if (rows.empty() || rows.back() != d.Row)
                rows.push_back(d.Row);
            // Columns outside 0 to 63 are pulled to the nearest end, which bounds the table's
            // width; paragraphs pulled to the same column share a cell.
            const int32_t col = std::clamp(d.Column, 0, 63);
            columns = std::max(columns, col + 1);
            cells[{static_cast<int32_t>(rows.size()) - 1, col}].push_back(end);
            // emplace keeps the first value of a column, so the topmost row that has one sets the
            // width for the whole table.
            if (d.CellX > 0)
                cellX.emplace(col, d.CellX);
            ++end;
        }
        QTextTableFormat tf;
        // Table numbers count from 1, so number nr is entry nr - 1. A number without an entry gets
        // a padding of 108 twips.
        tf.setCellPadding(ToQt(std::max(0, Doc.Tables.size() >= size_t(nr) && nr > 0 ? Doc.Tables[size_t(nr) - 1].Gap : 108)));
        tf.setCellSpacing(0);
        // A frame only where the cells have borders.
        int32_t border = 0;
        // The whole table gets one border width, the widest found in its cells, with at least 10
        // twips for a cell that has any side set. It stays 0 if no cell has one.
        for (size_t i = first; i < end; ++i)
            if (block[i]->Cell.Border.Sides)
                border = std::max<int32_t>(border, std::max<int32_t>(block[i]->Cell.Border.Width, 10));
        if (border == 0 && Look.GridLines) {
            // one pixel on the screen
            tf.setBorder(ToQt(WPTwipsPerQtUnit));
            tf.setBorderBrush(QColor::fromRgba(kGridLineColor));
            tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        } else {
            // The lower limit applies only where there is a border, so a table without one stays
            // without.
            tf.setBorder(border ? std::max(ToQt(border), Look.ThinnestBorder) : 0.0);
            tf.setBorderStyle(border ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
        }
        tf.setBorderCollapse(true);
        QList<QTextLength> widths;
        int32_t left = nr > 0 && size_t(nr) <= Doc.Tables.size() ? Doc.Tables[size_t(nr) - 1].Left : 0;
        // CellX is a position, so a width is its distance from the last known edge: with left at
        // 0, edges at 2000 and 5000 give widths of 2000 and 3000. A column with no edge, or one
        // not beyond the last, is left for Qt to size and does not move left.
        for (int32_t col = 0; col < columns; ++col) {
            auto it = cellX.find(col);
            if (it != cellX.end() && it->second > left) {
                widths.append(QTextLength(QTextLength::FixedLength, ToQt(double(it->second) - left)));
                left = it->second;
            } else {
                widths.append(QTextLength(QTextLength::VariableLength, 0));
            }
        }
        tf.setColumnWidthConstraints(widths);
        const int rowCount = static_cast<int>(rows.size());
        // With no limit set, one part holds all the rows.
        const int perPart = Look.TableRowsPerPart > 0 ? Look.TableRowsPerPart : rowCount;
        QTextTable *table = nullptr;
        int partStart = 0;
        for (const auto &[key, pars] : cells) {
            // Starts a new Qt table at the first cell past the current part. With 250 rows and 100
            // per part, rows 0, 100 and 200 start tables of 100, 100 and 50 rows. The cursor first
            // leaves the finished part, or the new table would be nested in its last cell.
            if (!table || key.first >= partStart + perPart) {
                if (table) {
                    c = table->lastCursorPosition();
                    c.movePosition(QTextCursor::NextBlock);
                }
                partStart = table ? key.first - key.first % perPart : 0;
                table = c.insertTable(std::min(perPart, rowCount - partStart), columns, tf);
            }
            // Row numbers in the map run over the whole table, those in Qt over the part, so the
            // part's first row is taken off.
            QTextCursor cc = table->cellAt(key.first - partStart, key.second).firstCursorPosition();
            bool firstPar = true;
            for (const size_t index : pars) {
                const TWPParagraph *p = block[index].get();
                // A new cell already has one empty block for its first paragraph; only the later
                // ones need their own.
                if (!firstPar)
                    cc.insertBlock();
                firstPar = false;
                cc.setBlockFormat(SourceFormat(Blocks(p->Props), block, index));
                // what is typed into an empty cell takes the cell's own font
                cc.setBlockCharFormat(Chars(p->DefaultAttr));
                ListItem(cc, block, index);
                Paragraph(cc, *p);
            }
        }
        // From the last position in the table the next block is the one behind it, which Block
        // gives to the following paragraph.
        c = table->lastCursorPosition();
        c.movePosition(QTextCursor::NextBlock);
        return end;
    }

private:
    const TWPDocument &Doc;
    QTextDocument &Out;
    TWPPageFields Fields;
    int JpegQuality;
    const TWPScreenLook &Look;
    // Belongs to the output document. It is used only together with LastListPar, which tells whose
    // list it is.
    QTextList *LastList = nullptr;
    TWPPictureBudget Pictures; // of this document's view
    const TWPParagraph *LastListPar = nullptr;
    // The attributes LastChars was made from; the two change together, as do LastBlockProps and
    // LastBlock.
    TWPCharAttr LastCharAttr;
    std::optional<QTextCharFormat> LastChars;
    TWPParProps LastBlockProps;
    std::optional<QTextBlockFormat> LastBlock;
};

}  // namespace

// Replaces whatever out held. The paint device is set before any text goes in, so the layout works
// in twips from the start, and the margin is set to 0 because Qt's default would shift everything.
// A null block means the body.
void WPToQTextDocument(const TWPDocument &doc, QTextDocument &out, const TWPParagraphs *block, TWPPageFields fields,
                       int jpegQuality, const TWPScreenLook &look)
{
    out.clear();
    out.documentLayout()->setPaintDevice(&LayoutDevice());
    out.setDocumentMargin(0);
    QTextCursor c(&out);
    TBuilder(doc, out, fields, jpegQuality, look).Block(c, block ? *block : doc.Paragraphs());
}

void WPForBlocksIn(const QTextDocument &doc, const QRectF &area, const std::function<void(const QTextBlock &)> &visit)
{
    // Qt finds the block at a height by halving the top-level blocks; the one before it too,
    // since a paragraph's border reaches a little above its text
    const int at = doc.documentLayout()->hitTest(area.topLeft(), Qt::FuzzyHit);
    // Without a hit the walk starts at the first block, which costs time but misses nothing.
    QTextBlock b = at < 0 ? doc.begin() : doc.findBlock(at);
    if (b.previous().isValid())
        b = b.previous();
    for (; b.isValid(); b = b.next()) {
        // The visit comes before the end test, so the callback also gets blocks outside the area
        // and blocks without lines, and has to test for both itself.
        visit(b);
        // a row's later cells may start above where its first cell ends, so only a block
        // outside a table ends the walk; one not laid out yet is past every painted line
        const QTextLayout *tl = b.layout();
        // An invisible block has no lines to judge by; without this, it would end the walk early.
        if (!b.isVisible())
            continue;
        if (!tl || tl->lineCount() == 0 || (tl->position().y() > area.bottom() && !QTextCursor(b).currentTable()))
            break;
    }
}

// Each paragraph draws its own piece of the box and looks at its neighbours to see which edges are
// open. Three equal paragraphs in a row draw the top line with the first, the bottom line with the
// last and the side lines with each.
void WPPaintParBorders(QPainter &painter, const QTextDocument &doc, const QRectF &area)
{
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    // A document without a set text width is bounded by its laid-out size instead.
    const double textRight = doc.textWidth() > 0 ? doc.textWidth() - doc.documentMargin()
                                                 : layout->documentSize().width() - doc.documentMargin();
    // Gives an invalid value for a missing neighbour as well as for a block without a border, so
    // the first and last blocks need no special case in sameBox.
    auto borderOf = [](const QTextBlock &b) { return b.isValid() ? b.blockFormat().property(WPParBorderProperty) : QVariant(); };
    WPForBlocksIn(doc, area, [&](const QTextBlock &b) {
        const QVariant property = borderOf(b);
        const QTextLayout *tl = b.layout();
        if (!property.isValid() || !tl || tl->lineCount() == 0)
            return;
        const QVariantList v = property.toList();
        const int sides = v.value(0).toInt();
        const int style = v.value(1).toInt();
        const QTextBlockFormat bf = b.blockFormat();
        // a run of paragraphs with the same border and indents is one box
        auto sameBox = [&](const QTextBlock &other) {
            return borderOf(other) == property && other.blockFormat().leftMargin() == bf.leftMargin() &&
                   other.blockFormat().rightMargin() == bf.rightMargin();
        };
        const bool openAbove = sameBox(b.previous()), openBelow = sameBox(b.next());
        const double pad = 2;
        const QTextLine last = tl->lineAt(tl->lineCount() - 1);
        // The box runs from the top of the first line to the bottom of the last, widened by pad so
        // that it does not touch the text.
        const double top = tl->position().y() + tl->lineAt(0).y() - pad;
        const double bottom = tl->position().y() + last.y() + last.height() + pad;
        const double left = tl->position().x() + bf.leftMargin() - pad;
        const double right = textRight - bf.rightMargin() + pad;
        if (!QRectF(QPointF(left, top), QPointF(right, bottom)).intersects(area))
            return;
        const int64_t rgb = v.value(3).toLongLong();
        QPen pen(Rgb(rgb < 0 ? 0 : rgb));
        // A thin border is 1 wide whatever its stored width. Others are the twips over 15 and at
        // least 1: 30 twips give 2, and 10 give 1.
        pen.setWidthF((style & brsThin) ? 1 : std::max(1.0, v.value(2).toDouble() / 15));
        if (style & brsDotted)
            pen.setStyle(Qt::DotLine);
        painter.save();
        painter.setPen(pen);
        auto line = [&](double x1, double y1, double x2, double y2) {
            painter.drawLine(QLineF(x1, y1, x2, y2));
            // The second line lies below a horizontal line and to the right of a vertical one.
            // With a pen 2 wide the offset is 4, which leaves 2 clear between them. The exact
            // comparison works because horizontal lines are passed the same value for both
            // heights.
            if (style & brsDouble) {
                const double gap = pen.widthF() + 2;
                if (y1 == y2)
                    painter.drawLine(QLineF(x1, y1 + gap, x2, y2 + gap));
                else
                    painter.drawLine(QLineF(x1 + gap, y1, x2 + gap, y2));
            }
        };
        if ((sides & brdTop) && !openAbove)
            line(left, top, right, top);
        if ((sides & brdBottom) && !openBelow)
            line(left, bottom, right, bottom);
        // The upper paragraph of each pair draws the line between them, so it is drawn once.
        if ((sides & brdBetween) && openBelow)
            line(left, bottom, right, bottom);
        if (sides & brdLeft)
            line(left, top, left, bottom);
        if (sides & brdRight)
            line(right, top, right, bottom);
        painter.restore();
    });
}

void WPPaintTabLeaders(QPainter &painter, const QTextDocument &doc, const QRectF &area)
{
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    // Qt scales the stops by the layout device's resolution over the screen's
    const QPaintDevice *device = layout->paintDevice();
    // Without a primary screen or a paint device the stops are taken unscaled. A 1440-dpi device
    // on a 96-dpi screen gives a scale of 15.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal scale = device && screen ? device->logicalDpiY() / std::round(screen->logicalDotsPerInchY()) : 1;
    WPForBlocksIn(doc, area, [&](const QTextBlock &b) {
        const QTextBlockFormat bf = b.blockFormat();
        const QVariant property = bf.property(WPTabFillsProperty);
        if (!property.isValid() || !b.layout())
            return;
        const QRectF r = layout->blockBoundingRect(b);
        if (!r.intersects(area))
            return;
        // Back from bytes to fills, in the order BlockFormat wrote them, so they match
        // tabPositions by index.
        const QByteArray bytes = property.toByteArray();
        std::vector<TWPTabFill> fills;
        for (const char c : bytes)
            fills.push_back(static_cast<TWPTabFill>(c));
        // Finds the format at a position counted from the block's start, by the first fragment
        // that ends after it. With fragments of 5 and 3 characters, position 4 is in the first, 5
        // in the second, and 8 falls back to the block's format.
        auto formatAt = [&](int pos) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment frag = it.fragment();
                if (pos < frag.position() - b.position() + frag.length())
                    return frag.charFormat();
            }
            return b.charFormat();
        };
        const QTextLayout *tl = b.layout();
        const QString text = b.text();
        // Leaders are worked out line by line in the block's own coordinates; the block's top left
        // corner moves them into the document's when they are painted.
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            const std::vector<TWPLeader> leaders = WPLineLeaders(
                line, text, bf.tabPositions(), fills, scale, static_cast<float>(line.y() + line.ascent()), formatAt);
            TWPPainterSink sink(painter);
            WPPaintLeaders(sink, leaders, r.topLeft());
        }
    });
}

// A format without the mark comes back unchanged. Otherwise the look is taken off and the
// underline set from bit 2 of the mark: 3 keeps it as the character's own, 1 removes it.
QTextCharFormat WPWithoutHiddenLook(const QTextCharFormat &f)
{
    const QVariant hidden = f.property(WPHiddenCharProperty);
    if (!hidden.isValid())
        return f;
    QTextCharFormat out = f;
    out.clearProperty(WPHiddenCharProperty);
    out.clearBackground();
    out.clearProperty(QTextFormat::TextUnderlineColor);
    out.setFontUnderline((hidden.toInt() & 2) != 0);
    return out;
}

namespace {

// The way back from a Qt format to character attributes. unset supplies the font number and size
// only where the format names none; style and colour come from the format alone.
TWPCharAttr AttrOf(TWPDocument &doc, const QTextCharFormat &f, const TWPCharAttr *unset)
{
    TWPCharAttr a;
    const QStringList families = f.fontFamilies().toStringList();
    const bool sized = f.hasProperty(QTextFormat::FontPointSize) || f.hasProperty(QTextFormat::FontPixelSize);
    std::string family = families.isEmpty() ? std::string("Arial") : families.first().toStdString();
    // Back to the document's own name of the mapped font.
    for (const TWPFont &font : doc.Fonts)
        if (!font.Name.empty() && WPMapFontName(font.Name) == family) {
            family = font.Name;
            break;
        }
    a.FontNr = unset && families.isEmpty() ? unset->FontNr : static_cast<uint8_t>(doc.FontNr(family));
    // Sizes are stored in half points, and 0.5 is added so the cut to an integer rounds: 10.5 pt
    // gives 21.5 and is stored as 21. A format without a size reads as 0 and is raised to 2, which
    // is 1 pt.
    a.Size = unset && !sized ? unset->Size : static_cast<uint16_t>(std::clamp(f.fontPointSize() * 2 + 0.5, 2.0, 3276.0));
    if (f.fontWeight() >= QFont::DemiBold)
        a.Style |= afsBold;
    if (f.fontItalic())
        a.Style |= afsItalic;
    if (const QVariant hidden = f.property(WPHiddenCharProperty); hidden.isValid()) {
        // the look's underline is not the character's own
        a.Style |= afsHidden;
        if (hidden.toInt() & 2)
            a.Style |= afsUnderline;
    } else if (f.fontUnderline()) {
        a.Style |= afsUnderline;
    }
    if (f.fontStrikeOut())
        a.Style |= afsStrikeOut;
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        a.Style |= afsSuper;
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        a.Style |= afsSub;
    // Without a foreground of its own the text keeps the default colour number, so plain text adds
    // no explicit black.
    if (f.hasProperty(QTextFormat::ForegroundBrush)) {
        const QColor c = f.foreground().color();
        a.Color = doc.ColorNr(static_cast<uint32_t>(c.red() << 16 | c.green() << 8 | c.blue()));
    }
    return a;
}

// Reads one block's format and characters into p. Line spacing, tab stops and list settings are
// not read, so p keeps those it came with.
void ReadBlock(TWPDocument &doc, const QTextBlock &b, TWPParagraph &p, const TWPCharAttr *unset = nullptr)
{
    const QTextBlockFormat bf = b.blockFormat();
    const Qt::Alignment al = bf.alignment();
    // A block with none of these flags counts as left-aligned.
    p.Props.Align = al & Qt::AlignHCenter ? TWPAlign::Center
                    : al & Qt::AlignRight ? TWPAlign::Right
                    : al & Qt::AlignJustify ? TWPAlign::Block
                                            : TWPAlign::Left;
    // The units mirror BlockFormat: indents are rounded as they are, while the spaces before and
    // after are first multiplied back to twips.
    p.Props.IndentLeft = static_cast<int32_t>(std::lround(bf.leftMargin()));
    p.Props.IndentRight = static_cast<int32_t>(std::lround(bf.rightMargin()));
    p.Props.IndentFirst = static_cast<int32_t>(std::lround(bf.textIndent()));
    p.Props.SpaceBefore = static_cast<int32_t>(std::lround(bf.topMargin() * WPTwipsPerQtUnit));
    p.Props.SpaceAfter = static_cast<int32_t>(std::lround(bf.bottomMargin() * WPTwipsPerQtUnit));
    p.DefaultAttr = AttrOf(doc, b.charFormat(), unset);
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        const TWPCharAttr a = AttrOf(doc, frag.charFormat(), unset);
        if (frag.charFormat().isImageFormat()) {
            // our pictures are named "wpobj:<object number>"
            const QString name = frag.charFormat().toImageFormat().name();
            bool ok = false;
            // "wpobj:12" gives 12. Any other name leaves ok false, and a number the document has
            // no object for fails the next test; both go on as ordinary text.
            const uint32_t ref = name.startsWith(QStringLiteral("wpobj:")) ? name.mid(6).toUInt(&ok) : 0;
            if (ok && doc.Objects.count(ref)) {
                TWPCharAttr o = a;
                o.Style |= afsIsObject;
                o.Ref = ref;
                // Qt joins neighbours with equal formats into one fragment, so the same picture
                // twice in a row has length 2 and needs two object characters.
                for (qsizetype k = 0; k < frag.length(); ++k)
                    p.Append(WPObjectChar, o);
                continue;
            }
        }
        // a fragment's characters go in as one run, broken only by a symbol font's
        std::string run;
        run.reserve(static_cast<size_t>(frag.length()));
        for (const QChar ch : frag.text()) {
            unsigned char byte = '?';
            if (ch == QChar::LineSeparator)
                byte = '\n';
            else if (!cp1250::FromUnicode(ch.unicode(), byte)) {
                // check boxes, list bullets, arrows: a byte of a symbol font
                TWPCharAttr sym = a;
                char symbol = 0;
                if (doc.SymbolChar(ch.unicode(), symbol, sym.FontNr)) {
                    // The characters gathered so far go in first, or the symbol would land ahead
                    // of them. The run then starts again with the fragment's own font.
                    p.Append(run, a);
                    run.clear();
                    p.Append(symbol, sym);
                    continue;
                }
            }
            run.push_back(static_cast<char>(byte));
        }
        p.Append(run, a);
    }
}

}  // namespace

void WPParagraphFromQTextBlock(const QTextBlock &block, TWPDocument &doc, TWPParagraph &p, const TWPCharAttr *unset)
{
    ReadBlock(doc, block, p, unset);
}

// Rebuilds the body from scratch, one paragraph per block. Blocks in a table also get their row
// and column, which Qt counts from 0.
void WPFromQTextDocument(const QTextDocument &in, TWPDocument &doc)
{
    doc.ClearText();
    doc.Paragraphs().clear();
    for (QTextBlock b = in.begin(); b.isValid(); b = b.next()) {
        auto p = std::make_unique<TWPParagraph>();
        ReadBlock(doc, b, *p);
        QTextCursor at(b);
        if (QTextTable *t = at.currentTable()) {
            const QTextTableCell cell = t->cellAt(b.position());
            p->HasCell = true;
            p->Props.Flags |= paprIsTable;
            p->Cell.Row = cell.row();
            p->Cell.Column = cell.column();
            // one table number per QTextTable
            QTextTable *previous = b.previous().isValid() ? QTextCursor(b.previous()).currentTable() : nullptr;
            // The table number carries over only while the block before lies in the same
            // QTextTable; the first block of a table asks for a new one. This makes all paragraphs
            // of one Qt table share a number, which Table needs to gather them again.
            const int32_t nr = previous == t && !doc.Paragraphs().empty() && doc.Paragraphs().back()->HasCell
                                   ? doc.Paragraphs().back()->Cell.TableNr
                                   : doc.NewTable("", 108, 0, 0);
            p->Cell.TableNr = nr;
        }
        doc.Paragraphs().push_back(std::move(p));
    }
    // The body is never left without a paragraph.
    if (doc.Paragraphs().empty())
        doc.Paragraphs().push_back(std::make_unique<TWPParagraph>());
}
