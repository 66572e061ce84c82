// The record layout of the SPZ file the bank's target system reads: every record is "<", the
// tag padded with blanks to 18 characters, ">", the value in Windows-1250 and CR LF. The
// writers of each value kind, the text normalisers of the export and the target system's
// property-type codes.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <memory>

class TStream;
class TQXDataObject;
class TQXRichTextStore;

// The tag part (20 bytes); an index of 1 or more follows the name ("pr_bj_dom3").
void WriteSPZTag(TStream &stream, const char *tag, uint32_t index = 0);

// Each writes the whole record; a value without a value (the type's no-value sentinel) gives
// an empty record. A control character of a text is written as a blank: a line break inside a
// value would start a record of its own in the bank's file.
void WriteSPZString(TStream &stream, const char *tag, const TQXString &value, uint32_t index = 0);
void WriteSPZText(TStream &stream, const char *tag, const char *value, uint32_t index = 0);
void WriteSPZBool(TStream &stream, const char *tag, uint8_t value, uint32_t index = 0);
void WriteSPZByte(TStream &stream, const char *tag, uint8_t value, uint32_t index = 0);
void WriteSPZWord(TStream &stream, const char *tag, uint16_t value, uint32_t index = 0);
void WriteSPZDword(TStream &stream, const char *tag, uint32_t value, uint32_t index = 0);
void WriteSPZInt8(TStream &stream, const char *tag, int8_t value, uint32_t index = 0);
void WriteSPZInt16(TStream &stream, const char *tag, int16_t value, uint32_t index = 0);
void WriteSPZInt32(TStream &stream, const char *tag, int32_t value, uint32_t index = 0);
// Rounded half away from zero to the decimals.
void WriteSPZDouble(TStream &stream, const char *tag, double value, int decimals = 0, uint32_t index = 0);
// The first run of digits of the text; the whole text when it has none.
void WriteSPZDigits(TStream &stream, const char *tag, const TQXString &value, uint32_t index = 0);
// The plain text without line breaks, cut to 1021 characters and "..." when longer.
void WriteSPZRichText(TStream &stream, const char *tag, const TQXRichTextStore *value, uint32_t index = 0);

// Every blank removed (postcodes).
TQXString RemoveSpaces(const TQXString &text);
// Every "/" and "\" removed (registration and tax numbers).
TQXString RemoveSlashes(const TQXString &text);
// The year of the digits at the start (end) of the text: below 20 is 20xx, below 100 19xx; no
// digits or 0 give the empty text; a run beyond the 32-bit number throws "'…' není platný rok.".
TQXString YearFromLeadingDigits(const TQXString &text);
TQXString YearFromTrailingDigits(const TQXString &text);
// Letters to upper case without their accents ("č" -> "C", the micro sign -> "U").
TQXString ToUpperAscii(const TQXString &text);
// The target system's property-type code; "NONE" for a code it does not know.
const char *GetKRTPropertyTypeCode(uint32_t code);

// The property-type sets ("Typ nemovitosti") the records and the work data choose by.
bool IsSPZFlat(uint32_t type);               // 3, 31, 103, 1031
bool IsSPZNonResidential(uint32_t type);     // 4, 104
bool IsSPZApartmentBuilding(uint32_t type);  // 6, 7, 106, 107
bool IsSPZFamilyHouse(uint32_t type);        // 0, 1, 2, 100, 101, 102
bool IsSPZLand(uint32_t type);               // 5, 105

// The owner at position index of the document's "Vlastnici" as a DC_ADRESA with "Vlastnictvi"
// (1 sole owner, 2 a share, 3 spouses, 255 none).
std::unique_ptr<TQXDataObject> GetSPZOwner(TQXDataObject &document, uint16_t index);
