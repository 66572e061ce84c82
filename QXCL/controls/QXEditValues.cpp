/*
 * Turns typed text into numbers, numbers into display text, and values outside their bounds into
 * Czech refusals. The functions share no state, so the caller sets the order: ParseEditNumber
 * yields a double, the limit, size and type checks judge that double, and only then does
 * WriteIntItem narrow it for storage. Each check answers with an empty string for a value that
 * passes, so the message itself is the verdict. A negative number of decimals is treated as zero
 * throughout.
 */
#include "QXEditValues.h"

#include "QXComDef.h"
#include "QXDataObject.h"
#include "QXExpression.h"
#include "QXFormat.h"

#include "Cp1250.h"

#include <cmath>
#include <cstring>
#include <string>

const char *const kMustBeEntered = "Hodnota musí být zadána."_cz;

const char *WarningCaption()
{
    return "Upozornění"_cz;
}

// Unsigned types give up their largest value as NoValue and signed types their smallest, e.g. 255
// for itByte but -128 for itInt8. The bounds are 64-bit because the itDWord maximum does not fit a
// signed 32-bit integer.
TQXIntTypeRange IntTypeRange(eIntType type)
{
    switch (type) {
    case itByte:
        return {0, 255, 255, true};
    case itWord:
        return {0, 65535, 65535, true};
    case itDWord:
        return {0, 4294967295LL, 4294967295LL, true};
    case itInt8:
        return {-128, 127, -128, false};
    case itInt16:
        return {-32768, 32767, -32768, false};
    case itInt32:
        break;
    }
    return {INT32_MIN, INT32_MAX, INT32_MIN, false};
}

TQXParsedNumber ParseEditNumber(const TQXString &text, int32_t positionBase)
{
    TQXParsedNumber result;
    const char *errorPos = nullptr;
    const char *message = nullptr;
    result.Value = Evaluate(text.ToCharPtr(), errorPos, message);
    // A null message is the only sign of success; errorPos may still be null here, so it is used
    // only past this test.
    if (!message)
        return result;
    // errorPos points into the evaluated text, so the difference is an offset: an error at offset
    // 4 with positionBase 1 is reported as position 5.
    const int32_t position = static_cast<int32_t>(errorPos - text.ToCharPtr()) + positionBase;
    result.Ok = false;
    result.ErrorPos = position;
    result.Message = TQXString("Zapsaný údaj není platné číslo\n - "_cz) + message + " na pozici " + FormatInt(position, false) + ".";
    return result;
}

TQXString FormatIntValue(int64_t value, int32_t fixedDigits, bool separators)
{
    const bool negative = value < 0;
    const int64_t magnitude = negative ? -value : value;
    TQXString digits = FormatInt(magnitude, separators);
    // The sign counts as a digit, as in the plain text of the value.
    const int32_t length = static_cast<int32_t>(FormatInt(value, false).Length());
    TQXString zeros;
    // Pads from right to left. For -5 with three digits the length is 2, so one zero is added and
    // the result is "-05".
    for (int32_t i = length + 1; i <= fixedDigits; ++i) {
        // Digit i from the right of the magnitude (the sign took one position).
        const int32_t position = i - (negative ? 1 : 0);
        // A blank goes in before the 4th, 7th, ... digit from the right, to the right of the zero
        // about to be added: 5 with five digits becomes "00 005".
        if (separators && (position - 1) % 3 == 0)
            zeros = TQXString(" ") + zeros;
        zeros = TQXString("0") + zeros;
    }
    TQXString text = negative ? TQXString("-") : TQXString();
    text += zeros;
    text += digits;
    return text;
}

namespace
{

TQXString Plain(int64_t value)
{
    return FormatInt(value, false);
}

} // namespace

TQXString IntLimitMessage(double value, int32_t minValue, int32_t maxValue)
{
    // Limits of 0 and 0 mean no limit, while 5 and 5 is a real one that admits only about 5.
    if (!(minValue < maxValue || minValue != 0))
        return TQXString();
    // NaN fails both comparisons, so under active limits it gets the message.
    if (value >= minValue - 0.1 && value <= maxValue + 0.1)
        return TQXString();
    return TQXString("Zadaná hodnota je mimo povolené meze!\nSprávná hodnota musí být v rozsahu od "_cz) +
           Plain(minValue) + " do " + Plain(maxValue) + ".\n";
}

TQXString IntTypeRangeMessage(double value, eIntType type)
{
    const TQXIntTypeRange range = IntTypeRange(type);
    if (type == itInt32) {
        // Int32 has no check of its own beyond what the item can hold.
        if (value >= double(INT32_MIN) && value <= double(INT32_MAX))
            return TQXString();
    } else if (value >= double(range.Min) && value <= double(range.Max))
        return TQXString();
    // Int32 values that failed the branch above arrive here too and get the same message as the
    // narrower types.
    return TQXString("Zadaná hodnota je mimo povolené meze typu!\nSprávná hodnota musí být v rozsahu od "_cz) +
           Plain(range.Min) + " do " + Plain(range.Max) + ".\n";
}

TQXString FormatDoubleValue(double value, int32_t places, bool separators)
{
    if (std::isnan(value))
        return TQXString();
    // Grouping is dropped for such values even when separators is set.
    if (std::fabs(value) > 9e15) {
        // Too long for groups: a plain fixed text with a point.
        TQXString text = FormatFloat(value, places < 0 ? 0 : places, false);
        for (char *c = text.ToCharPtr(); c && *c; ++c)
            if (*c == QXDecimalSeparator)
                *c = '.';
        return text;
    }
    return FormatFloat(value, places < 0 ? 0 : places, separators);
}

TQXString DoubleSizeMessage(double value, int32_t places)
{
    // The length counts the minus sign and the decimal separator too: with two decimals
    // 123456789012.34 takes exactly 15 characters and passes, its negative does not.
    if (FormatFloat(value, places < 0 ? 0 : places, false).Length() <= 15)
        return TQXString();
    return TQXString("Zapsaný údaj je příliš velký. Číslo může mít nejvýše 15 platných číslic."_cz);
}

TQXString DoubleLimitMessage(double value, double minValue, double maxValue, int32_t places)
{
    // Unlike the integer limits there is no tolerance around the bounds; 0.0001 only decides
    // whether a minimum counts as set when it is not below the maximum.
    if (!(minValue < maxValue || std::fabs(minValue) > 0.0001))
        return TQXString();
    if (value >= minValue && value <= maxValue)
        return TQXString();
    return TQXString("Hodnota je mimo povolené meze !\nSprávná hodnota musí být v rozsahu\n"_cz) +
           FormatFloat(minValue, places < 0 ? 0 : places) + " - " + FormatFloat(maxValue, places < 0 ? 0 : places);
}

TQXString FormatExpressionResult(const char *text, const char *resultTemplate, int32_t places)
{
    const char *percent = resultTemplate ? std::strchr(resultTemplate, '%') : nullptr;
    if (!percent)
        return TQXString();
    const char *errorPos = nullptr;
    const char *message = nullptr;
    const double value = Evaluate(text, errorPos, message);
    TQXString result(std::string(resultTemplate, percent).c_str());
    if (message || std::isnan(value))
        result += "???";
    else
        result += FormatFloat(value, places < 0 ? 0 : places, false);
    // Skips just the first percent sign; any later one is copied as it stands. "= % kg" with the
    // value 12.5 and one decimal gives "= 12,5 kg".
    result += percent + 1;
    return result;
}

int64_t ReadIntItem(TQXDataObject &object, const char *path, eIntType type)
{
    switch (type) {
    case itByte:
        return object.GetByte(path);
    case itWord:
        return object.GetWord(path);
    case itDWord:
        return object.GetDword(path);
    case itInt8:
        return object.GetInt8(path);
    case itInt16:
        return object.GetInt16(path);
    case itInt32:
        break;
    }
    return object.GetInt32(path);
}

// The casts keep just the low bits, so 256 written as itByte is stored as 0; check the value with
// IntTypeRangeMessage first.
void WriteIntItem(TQXDataObject &object, const char *path, eIntType type, int64_t value)
{
    switch (type) {
    case itByte:
        object.SetByte(path, static_cast<uint8_t>(value));
        return;
    case itWord:
        object.SetWord(path, static_cast<uint16_t>(value));
        return;
    case itDWord:
        object.SetDword(path, static_cast<uint32_t>(value));
        return;
    case itInt8:
        object.SetInt8(path, static_cast<int8_t>(value));
        return;
    case itInt16:
        object.SetInt16(path, static_cast<int16_t>(value));
        return;
    case itInt32:
        break;
    }
    object.SetInt32(path, static_cast<int32_t>(value));
}
