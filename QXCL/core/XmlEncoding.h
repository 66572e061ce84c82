// XML from outside (service answers, files a bank sends) in the encoding its declaration
// names. The XML reader decodes UTF-8, UTF-16, UTF-32 and Latin-1 itself; a Windows-1250
// document must be converted first, and one that names no encoding has to be UTF-8 rather
// than be read as such with its letters lost.
#pragma once

#include "QXString.h"

#include <string>

// Makes the bytes readable by the XML reader: a declared Windows-1250 document becomes UTF-8
// (its declaration then says so). Returns "" when the bytes can be read, else the Czech
// reason (an undeclared or UTF-8 document that is no valid UTF-8, an unknown encoding);
// the bytes are unchanged then.
TQXString XmlTextToUtf8(std::string &bytes);

// True when the bytes are well-formed UTF-8: no overlong form, no surrogate, nothing above
// U+10FFFF, no sequence cut short.
bool IsValidUtf8(const std::string &bytes);

// Windows-1250 bytes as UTF-8.
std::string Cp1250ToUtf8(const std::string &bytes);
