// RTF reader of the word-processor layer.
//
// Reads RTF as LibreOffice Writer, Word and our own writer produce it into a
// TWPDocument (the subset is described in docs/wp.md). Unknown control words are
// ignored, unknown destinations skipped as a whole group. Damaged input gives a
// best-effort document; only a \bin length past the end raises EQXException.
// The document ends with its outermost group: bytes after it are not read.
#pragma once

#include "WPDocument.h"

#include <cstddef>
#include <string>

class TStream;

// Deeper nesting is no RTF any word processor writes; the cap bounds the state stack.
// Groups beyond it are flattened into the deepest one, so their text is kept.
inline constexpr int WPMaxGroupDepth = 200;
// Larger pictures are dropped (the character is not inserted): no report needs them,
// and a damaged length must not make us allocate without bound.
inline constexpr size_t WPMaxPictureBytes = 32u << 20;

// True when the bytes begin (after blanks) with "{\rtf".
bool IsRtf(const char *data, size_t size);

// Replaces the document's content by the RTF.
void ReadRtf(const char *data, size_t size, TWPDocument &doc);
void ReadRtf(const std::string &rtf, TWPDocument &doc);

// RTF, or else plain Windows-1250 text (CR LF, LF or CR end a paragraph).
void LoadDocument(const char *data, size_t size, TWPDocument &doc);
// The rest of the stream, as LoadDocument.
void LoadDocument(TStream &stream, TWPDocument &doc);
