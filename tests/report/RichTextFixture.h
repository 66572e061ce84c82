// A headless rich text of plain paragraphs, for the cases that copy, insert and style them.
#pragma once

#include "QXRichTextDoc.h"

#include <initializer_list>

namespace reporttest {

inline TQXRichTextDoc Text(std::initializer_list<const char *> paragraphs)
{
    TQXRichTextDoc d;
    bool first = true;
    for (const char *p : paragraphs) {
        if (!first)
            d.FastInputParagraph();
        first = false;
        d.InsertText(TQXString(p), TWPCharAttr());
    }
    return d;
}

} // namespace reporttest
