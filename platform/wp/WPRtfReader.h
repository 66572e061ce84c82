// RTF reader of the word-processor layer.
//
// Reads RTF as LibreOffice Writer, Word and our own writer produce it into a
// TWPDocument (the subset is described in docs/wp.md). Unknown control words are
// ignored, unknown destinations skipped as a whole group. Damaged input gives a
// best-effort document; only a \bin length past the end and a file past the bounds below
// raise EQXException.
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

// Files (LoadDocument) only, not the reports composed in memory (ReadRtf):
// A file is held in memory whole while it is read, its pictures kept; a text document of an
// appraisal is a few megabytes with its photographs.
inline constexpr size_t WPMaxDocumentBytes = 256u << 20;
// Text and paragraphs are what the text window pays for (some 25 bytes and half a microsecond a
// character, 2 KB and 40 microseconds a paragraph, to show and lay out): a file at both bounds
// opens in some five seconds and 250 MB, ten times a 200-page report's text, whose 1 700
// paragraphs open in a third of a second.
inline constexpr size_t WPMaxTextBytes = 8u << 20;
// A paragraph holds some 300 bytes besides its text (properties, cell, runs) in the model, so a
// file of empty lines or bare \par's must not make millions of them; a 1 000-page report has
// about 45 000.
inline constexpr size_t WPMaxParagraphs = 100000;
// Each run of one character format costs the text window a piece of its own (some 6
// microseconds and 55 bytes), ten times what its characters cost when they are one run: a
// file of one-character runs up to the text bound took it a minute and 650 MB. A 1 000-page
// report has some 200 000 runs.
inline constexpr size_t WPMaxFormatRuns = 500000;

// True when the bytes begin (after blanks) with "{\rtf".
bool IsRtf(const char *data, size_t size);

// Replaces the document's content by the RTF.
void ReadRtf(const char *data, size_t size, TWPDocument &doc);
void ReadRtf(const std::string &rtf, TWPDocument &doc);

// RTF, or else plain Windows-1250 text (CR LF, LF or CR end a paragraph). A file above
// WPMaxDocumentBytes, of more text than WPMaxTextBytes, of more than WPMaxParagraphs
// paragraphs or of more than WPMaxFormatRuns runs raises EQXException: plain text before the
// document is touched, RTF when the paragraph or the run past the bound is read.
void LoadDocument(const char *data, size_t size, TWPDocument &doc);
// The rest of the stream, as LoadDocument.
void LoadDocument(TStream &stream, TWPDocument &doc);
