// Typed stream primitives: the one byte layout under every file format of the program.
//
// Values go out in little-endian order with no padding, alignment or type tags; texts
// carry a length prefix. Readers check every stored length against the bytes that remain
// and refuse one that does not fit with EQXException "Špatná délka načítaných dat";
// a short stream raises the stream's own EReadError. Byte layouts: docs/streams.md.
#pragma once

#include "Streams.h"

#include <cstdint>

class TQXString;
class TQXFile;
class TQXExpression;
class TQXRichTextStore;

// Fixed-width values. bool: one byte 0 or 1 (any non-zero byte reads as true).
// Inline: a record is mostly such values, each a copy to or from the stream's window.
inline void Write(TStream &stream, bool value)
{
    const uint8_t byte = value ? 1 : 0;
    stream.WriteBuffer(&byte, 1);
}
inline void Write(TStream &stream, char value) { stream.WriteBuffer(&value, sizeof value); }
inline void Write(TStream &stream, int8_t value) { stream.WriteBuffer(&value, sizeof value); }
inline void Write(TStream &stream, uint8_t value) { stream.WriteBuffer(&value, sizeof value); }
inline void Write(TStream &stream, int16_t value) { stream.WriteBuffer(&value, sizeof value); }
inline void Write(TStream &stream, uint16_t value) { stream.WriteBuffer(&value, sizeof value); }
inline void Write(TStream &stream, int32_t value) { stream.WriteBuffer(&value, sizeof value); }
inline void Write(TStream &stream, uint32_t value) { stream.WriteBuffer(&value, sizeof value); }
inline void Write(TStream &stream, int64_t value) { stream.WriteBuffer(&value, sizeof value); }
inline void Write(TStream &stream, uint64_t value) { stream.WriteBuffer(&value, sizeof value); }
inline void Write(TStream &stream, double value) { stream.WriteBuffer(&value, sizeof value); }

// A stored bool byte other than 0 is true: loading any other byte into a bool is undefined.
inline void Read(TStream &stream, bool &value)
{
    uint8_t byte = 0;
    stream.ReadBuffer(&byte, 1);
    value = byte != 0;
}
inline void Read(TStream &stream, char &value) { stream.ReadBuffer(&value, sizeof value); }
inline void Read(TStream &stream, int8_t &value) { stream.ReadBuffer(&value, sizeof value); }
inline void Read(TStream &stream, uint8_t &value) { stream.ReadBuffer(&value, sizeof value); }
inline void Read(TStream &stream, int16_t &value) { stream.ReadBuffer(&value, sizeof value); }
inline void Read(TStream &stream, uint16_t &value) { stream.ReadBuffer(&value, sizeof value); }
inline void Read(TStream &stream, int32_t &value) { stream.ReadBuffer(&value, sizeof value); }
inline void Read(TStream &stream, uint32_t &value) { stream.ReadBuffer(&value, sizeof value); }
inline void Read(TStream &stream, int64_t &value) { stream.ReadBuffer(&value, sizeof value); }
inline void Read(TStream &stream, uint64_t &value) { stream.ReadBuffer(&value, sizeof value); }
inline void Read(TStream &stream, double &value) { stream.ReadBuffer(&value, sizeof value); }

// Value objects, each in its own stream form.
void Write(TStream &stream, const TQXString &value);
void Read(TStream &stream, TQXString &value);
void ReadOld(TStream &stream, TQXString &value);
void Write(TStream &stream, const TQXFile &value);
void Read(TStream &stream, TQXFile &value);
void Write(TStream &stream, const TQXExpression &value);
void Read(TStream &stream, TQXExpression &value);
// A rich text: u32 length, then the RTF bytes. A null storage writes an empty text;
// reading into a null storage consumes the value and drops it.
void Write(TStream &stream, const TQXRichTextStore *value);
void Read(TStream &stream, TQXRichTextStore *value);

// The bytes alone.
void WriteBuffer(TStream &stream, const void *data, uint32_t count);
// u32 count, then the bytes.
void Write(TStream &stream, const void *data, uint32_t count);
// u32 count, then the text's bytes without terminator. count 0xFFFFFFFF: up to the NUL;
// a null text writes the count 0.
void Write(TStream &stream, const char *text, uint32_t count);
// u8 count, then the bytes. count 255: up to the NUL, cut to 255; a null text writes 0.
void WriteShort(TStream &stream, const char *text, uint8_t count);

// Reads count bytes; a null buffer skips them.
void ReadBuffer(TStream &stream, void *buffer, uint32_t count);
// u32 count n, n bytes and a NUL into a buffer of capacity bytes (n + 1 must fit).
void Read(TStream &stream, char *buffer, uint32_t capacity);
// u32 count n; 0 gives null, otherwise a new char[n + 1] the caller frees with delete[].
void Read(TStream &stream, char *&text);
// u8 count n, n bytes and a NUL (n must be below capacity). On any failure the
// buffer is left as the empty text before the exception goes on.
void ReadShort(TStream &stream, char *buffer, uint8_t capacity);
// The atom form of older files: u8 size L; L = 0: a u16 number follows and text is not
// touched; L > 0: a short text into a new char[L] for the caller, number := 0xFFFF.
void ReadAtom(TStream &stream, char *&text, uint16_t &number);

// The check every reader makes before it trusts a stored count: count × unitSize bytes
// must remain in the stream, otherwise EQXException with the reason and the position.
void CheckRemaining(TStream &stream, uint64_t count, uint64_t unitSize, const char *what);
