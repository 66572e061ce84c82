// RTF writer and plain-text export of the word-processor layer.
//
// The RTF declares Windows-1250 (\ansicpg1250) and writes every character above
// ASCII as \uN with its Windows-1250 byte as fallback, so any reader gets the right
// letters; symbol-font characters go out as the Unicode character they stand for with the
// byte as fallback. What only our reader needs
// (markers, paragraph tags, object tags, table names) is in \* destinations that
// other word processors skip.
#pragma once

#include "WPDocument.h"

#include <string>

class TStream;

std::string WriteRtf(const TWPDocument &doc);
void WriteRtf(const TWPDocument &doc, TStream &stream);

// The "ANSI" form: the visible text in Windows-1250, paragraphs ended by CR LF
// (the last one not); hidden text, markers, objects and field delimiters are left out.
std::string DocumentToText(const TWPDocument &doc);
