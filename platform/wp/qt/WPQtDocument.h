// The word-processor document shown and edited through Qt's QTextDocument.
//
// Layout units are twips: the document is laid out for a 1440-dpi device, so indents,
// tabs, picture sizes and the page come over unchanged. Fonts are mapped to the
// installed metric twins; Wingdings check boxes become ☐ and ☒. Markers and field
// delimiters are not shown, hidden text only when the screen look asks for it.
#pragma once

#include "WPDocument.h"

#include <cstdint>
#include <functional>

class QPainter;
class QRectF;
class QTextBlock;
class QTextCharFormat;
class QTextDocument;

// Block-format property (QTextFormat::UserProperty + 0x5750) that WPToQTextDocument gives
// every block made from a body paragraph: the paragraph's index. Edits inside a block keep
// it and a new block made by splitting one inherits it, so an editor can tell the blocks
// the user never touched and take their paragraphs from the model unchanged.
inline constexpr int WPSourceParProperty = 0x100000 + 0x5750;

// Char-format property of a hidden character the view shows: 1, or 3 when the character
// is underlined of its own (the look may underline it too). Reading back gives it the
// hidden style again.
inline constexpr int WPHiddenCharProperty = 0x100000 + 0x5751;

// Block-format property of a block with tab leaders: a byte per tab stop, its TWPTabFill.
// Qt lays tabs out but draws no fill; WPPaintTabLeaders draws them from it.
inline constexpr int WPTabFillsProperty = 0x100000 + 0x5752;

// Block-format property of a body block whose paragraph has a border: sides, style, width in
// twips and 0xRRGGBB. Qt draws no paragraph borders; WPPaintParBorders draws them from it.
inline constexpr int WPParBorderProperty = 0x100000 + 0x5753;

// What only the screen shows (printing and PDF never do).
struct TWPScreenLook {
    bool ShowHidden = false;        // hidden text (template commands) in the view
    int64_t HiddenBackground = -1;  // 0xRRGGBB behind shown hidden text, -1 none
    int64_t HiddenUnderline = -1;   // 0xRRGGBB of a line under shown hidden text, -1 none
    bool GridLines = false;         // tables without borders drawn with thin grey lines
    // Rows of a long table per Qt table, 0 for one: Qt lays a table out whole, at every change
    // in it, so a long one blocks the view for seconds; parts of it follow each other seamlessly.
    int TableRowsPerPart = 0;
    // A table's border thinner than this (in the bridge's units) is drawn this wide: Qt draws
    // no line thinner than a pixel, so a new table of empty cells with its half-point border
    // would not be seen at all.
    double ThinnestBorder = 0;
};

// Number shown by page-number and page-count fields; 0 keeps the field's stored result.
struct TWPPageFields {
    int Page = 0;
    int Pages = 0;
};

// Fills a QTextDocument with a paragraph block of the document (the body by default).
void WPToQTextDocument(const TWPDocument &doc, QTextDocument &out, const TWPParagraphs *block = nullptr,
                       TWPPageFields fields = {}, int jpegQuality = 0, const TWPScreenLook &look = {});
// Calls visit for the blocks that may reach into area (document coordinates), in order, from
// the block at its top until one outside a table lies below it: each paint walks what it
// shows, not a text of tens of thousands of paragraphs.
void WPForBlocksIn(const QTextDocument &doc, const QRectF &area, const std::function<void(const QTextBlock &)> &visit);
// Draws the tab leaders of the blocks within area (document coordinates) of a document
// WPToQTextDocument made; the painter paints in document coordinates.
void WPPaintTabLeaders(QPainter &painter, const QTextDocument &doc, const QRectF &area);
// Draws the paragraph borders of the blocks within area the same way; paragraphs in a row
// with the same border share one box.
void WPPaintParBorders(QPainter &painter, const QTextDocument &doc, const QRectF &area);
// The edited text back into the document's body: paragraphs, character attributes,
// alignment, indents and tables; fonts, colours and page settings stay the document's.
void WPFromQTextDocument(const QTextDocument &in, TWPDocument &doc);
// One block into a paragraph: characters with their attributes (a picture becomes the
// object character of its object, a shown hidden character is hidden again without the
// look), alignment, indents, space before and after. Characters whose format names no font or
// size (typed into a block Qt adds after a table) take those of unset, else Arial and 1 pt.
void WPParagraphFromQTextBlock(const QTextBlock &block, TWPDocument &doc, TWPParagraph &p,
                               const TWPCharAttr *unset = nullptr);
// A format typed text takes next to shown hidden text: the hidden look and mark removed.
QTextCharFormat WPWithoutHiddenLook(const QTextCharFormat &f);
