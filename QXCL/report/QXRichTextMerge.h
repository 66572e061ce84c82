// Bringing the text typed into a view of a document back into the document's paragraphs.
//
// The view shows only some of a paragraph's characters (no hidden text, markers or field
// delimiters). The shown characters of the document's paragraphs are compared with what the
// view now holds (a shortest edit script); the characters the user kept stay the document's
// own, with everything that lies between them, only the typed ones come from the view. A kept
// character the user formatted anew (bold, italic, …) takes the view's visible style, size,
// font and colour.
#pragma once

#include "WPDocument.h"

#include <vector>

// What the view does with hidden text: leaves it out, shows it to be edited as any text,
// or shows it protected (the user's deletions never take it, typed text is never hidden).
enum class TWPHiddenInView : uint8_t { LeftOut, Shown, Protected };

// Whether the view shows a character with these attributes.
bool WPShownChar(const TWPCharAttr &a, TWPHiddenInView hidden = TWPHiddenInView::LeftOut);

// The paragraphs `sources` of doc (consecutive, in order) as the view now shows them in
// `views` (one paragraph read back from each block, in order). Gives one paragraph per view
// with its Text and Attrs; the rest (formatting, cell, tag) is the caller's.
// - A hidden run survives unless the user deleted the shown characters on both of its sides.
// - Text typed where hidden characters lie goes after them, but before a field's start: typing
//   at either edge of a field's text stays outside the field.
// - Paragraph ends match paragraph ends, so Enter splits a paragraph with its hidden text on
//   either side and Backspace joins two with everything both held.
// - Hidden text the view shows is matched as the view's hidden characters; protected, it
//   stays where the user deleted it and typed text goes where the first deleted visible
//   character was.
std::vector<TWPParagraph> MergeShownEdits(const TWPDocument &doc, const std::vector<const TWPParagraph *> &sources,
                                          const std::vector<const TWPParagraph *> &views,
                                          TWPHiddenInView hidden = TWPHiddenInView::LeftOut);
