// The values of the numeric edits without a display: reading a typed number, the widths of
// integer items, the texts the integer and decimal edits show, and the checks a commit
// passes with their Czech messages. The widgets in ui/ only apply them.
#pragma once

#include "QXString.h"

#include <cstdint>

class TQXDataObject;

// Width and signedness of the item an integer edit binds.
enum eIntType : uint8_t { itByte, itWord, itDWord, itInt8, itInt16, itInt32 };

struct TQXIntTypeRange {
    int64_t Min, Max;
    int64_t NoValue; // the item type's sentinel for "nothing entered"
    bool Unsigned;
};
TQXIntTypeRange IntTypeRange(eIntType type);

// A typed number: an arithmetic expression; an empty text is no value (NaN).
struct TQXParsedNumber {
    bool Ok = true;
    double Value = 0;
    TQXString Message;      // the refusal, Windows-1250
    int32_t ErrorPos = -1;  // caret position of the error
};
// positionBase: 1 for the integer, decimal and expression edits, 0 for the multi-line edit.
TQXParsedNumber ParseEditNumber(const TQXString &text, int32_t positionBase);

// The warnings of the edits (Windows-1250).
extern const char *const kMustBeEntered; // "Hodnota musí být zadána."
const char *WarningCaption();            // "Upozornění"

// Integer edit display: thousands grouped by a blank and at least fixedDigits digits (the
// leading zeros come after a minus sign and are grouped by blanks as well).
TQXString FormatIntValue(int64_t value, int32_t fixedDigits, bool separators);
// Empty when value lies within the limits (applied when min < max or min != 0; a tenth of
// tolerance), else the limit message.
TQXString IntLimitMessage(double value, int32_t minValue, int32_t maxValue);
// Empty when the value fits the item type, else the type-range message.
TQXString IntTypeRangeMessage(double value, eIntType type);

// Decimal edit display: exactly `places` decimals with a decimal comma (and blanks between
// thousands when asked); above 9e15 in magnitude a plain fixed text with a point.
TQXString FormatDoubleValue(double value, int32_t places, bool separators);
// Empty when the number has at most 15 characters in fixed form with `places` decimals.
TQXString DoubleSizeMessage(double value, int32_t places);
// Empty within the limits (applied when min < max or |min| > 0.0001), else the message.
TQXString DoubleLimitMessage(double value, double minValue, double maxValue, int32_t places);

// The result of an expression through a template: the text before the first "%", the
// number with `places` decimals (decimal comma) or "???" when the text does not evaluate,
// then the rest. Empty for a null template or one without "%".
TQXString FormatExpressionResult(const char *text, const char *resultTemplate, int32_t places);

// An integer item of the given width at path, widened without changing its value (a Dword
// of 2^31 or more stays positive); the sentinel reads as the range's NoValue.
int64_t ReadIntItem(TQXDataObject &object, const char *path, eIntType type);
void WriteIntItem(TQXDataObject &object, const char *path, eIntType type, int64_t value);
