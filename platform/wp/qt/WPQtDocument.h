// The word-processor document shown and edited through Qt's QTextDocument.
//
// Layout units are twips: the document is laid out for a 1440-dpi device, so indents,
// tabs, picture sizes and the page come over unchanged. Fonts are mapped to the
// installed metric twins; Wingdings check boxes become ☐ and ☒. Hidden text, markers
// and field delimiters are not shown.
#pragma once

#include "WPDocument.h"

class QTextBlock;
class QTextDocument;

// Block-format property (QTextFormat::UserProperty + 0x5750) that WPToQTextDocument gives
// every block made from a body paragraph: the paragraph's index. Edits inside a block keep
// it and a new block made by splitting one inherits it, so an editor can tell the blocks
// the user never touched and take their paragraphs from the model unchanged.
inline constexpr int WPSourceParProperty = 0x100000 + 0x5750;

// Number shown by page-number and page-count fields; 0 keeps the field's stored result.
struct TWPPageFields {
    int Page = 0;
    int Pages = 0;
};

// Fills a QTextDocument with a paragraph block of the document (the body by default).
void WPToQTextDocument(const TWPDocument &doc, QTextDocument &out, const TWPParagraphs *block = nullptr,
                       TWPPageFields fields = {}, int jpegQuality = 0);
// The edited text back into the document's body: paragraphs, character attributes,
// alignment, indents and tables; fonts, colours and page settings stay the document's.
void WPFromQTextDocument(const QTextDocument &in, TWPDocument &doc);
// One block into a paragraph: characters with their attributes (a picture becomes the
// object character of its object), alignment, indents, space before and after.
void WPParagraphFromQTextBlock(const QTextBlock &block, TWPDocument &doc, TWPParagraph &p);
