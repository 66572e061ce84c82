// Field values of the report engine: number forms with the engine's symbols, the word
// of a suffix command, check-box states, conditions and index numbering.
//
// A value is what TDataStack::FindData gives: an address and an item type code; values
// of String, Expression, File, rich-text, List and Bundle items are pointers to objects.
#pragma once

#include "QXString.h"

#include <cstdint>

struct TBookMarkItem;
class TDataStack;

// The number symbols a report is written with (set by the shell from the print options).
struct TReportSymbols {
    char Mul = 'x';
    char Div = '\xF7'; // "÷"
    char Dec = ',';
    char Tis = ' ';   // 0 = no thousands separators
    TQXString Cur;    // replaces the decimals of a whole money amount, e.g. ",-"
};

// Decimal and thousands symbols of a number text.
void _NormalizeNumber(TQXString &text, bool noThousands, const TReportSymbols &symbols);
// Arithmetic symbols of an expression text.
void _NormalizeExpression(TQXString &text, const TReportSymbols &symbols);

// The text of a field whose value is a number, String or Expression; false when the
// field inserts nothing (no value, flag z on zero, a type that gives no text). Rich
// texts and files are placed by the engine itself.
bool FieldText(const void *value, uint8_t type, const TBookMarkItem &command, const TReportSymbols &symbols,
               TQXString &text);
// The word of a suffix command for the count the value gives (unknown: 0).
const char *SuffixWord(const void *value, uint8_t type, const TBookMarkItem &command);
// Whether a check box is checked.
bool CheckBoxState(const void *value, uint8_t type, const TBookMarkItem &command);
// The truth of a value in an if command without a function.
bool ConditionValue(const void *value, uint8_t type);
// A value as a whole number for index numbering: counts of lists, 0 for other types.
uint64_t IndexValue(const void *value, uint8_t type);
// Appends the index number of the comma-separated names, formatted by the mask.
void FormatIndex(TQXString &out, const char *names, const TQXString &mask, TDataStack &stack);
