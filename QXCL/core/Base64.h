// Base64 coding (RFC 4648 alphabet, "=" padding, CR LF line breaks) between byte contents
// and text: streams, strings and embedded files.
#pragma once

#include "QXString.h"

class TStream;
class TMemoryStream;
class TQXFile;

// Encodes source from its position to its end into dest, from position 0: lines of
// lineLength characters (whole 4-character groups, at least one a line), each line the
// last included closed by CR LF, then one NUL byte so dest's memory reads as a C text.
// dest ends at the NUL byte.
void EncodeBase64(TStream &source, TMemoryStream &dest, int lineLength);
// The same text as a string, without the NUL byte.
AnsiString EncodeBase64(TMemoryStream &source, int lineLength);
// The embedded file's whole contents.
AnsiString EncodeBase64(TQXFile &file, int lineLength);

// Decoding is lenient: every byte outside the alphabet ("=", line breaks, blanks, NUL,
// anything else) is skipped, and a truncated last group gives what it holds (two
// characters one byte, three characters two bytes). Nothing is reported.
// dest gets the bytes of the whole source and ends positioned after them.
void DecodeBase64(TStream &source, TMemoryStream &dest);
// Replaces the file's contents (positioned at 0); the name stays.
void DecodeBase64(const AnsiString &text, TQXFile &file);
