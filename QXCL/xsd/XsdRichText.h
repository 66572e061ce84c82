// The plain text of a rich-text item, as the XML writers put it into an element.
#pragma once

#include "QXString.h"

class TQXRichTextStore;

namespace XSD {

// Paragraphs joined by CR LF, no break after the last one; empty for no store.
AnsiString PlainTextOf(const TQXRichTextStore *store);

}  // namespace XSD
