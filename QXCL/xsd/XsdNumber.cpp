/*
 * Converts doubles to text and text back to doubles for XML values. FixedPoint swaps the program's
 * decimal separator for a full stop after formatting. Both readers parse into a local and set the
 * caller's value only on success, so a failed read leaves it unchanged.
 */
#include "XsdNumber.h"

#include "QXFormat.h"

#include <charconv>
#include <cmath>

namespace XSD {

AnsiString FixedPoint(double value, int decimals)
{
    AnsiString text = FormatFloat(value, decimals, false).ToAnsiString();
    for (char &c : text)
        if (c == QXDecimalSeparator)
            c = '.';
    return text;
}

AnsiString General6(double value)
{
    return FormatGeneral(value, 6).ToAnsiString();
}

bool ReadNumberPrefix(const AnsiString &text, double &value)
{
    // from_chars skips neither blanks nor "+", so " 5" fails, while "12abc" gives 12 because the
    // rest is ignored.
    double v = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool ReadNumberText(const AnsiString &text, double &value)
{
    AnsiString compact;
    int separators = 0;
    for (char c : text) {
        if (c == ' ' || c == '\xA0')
            continue;
        if (c == ',' || c == '.') {
            ++separators;
            c = '.';
        }
        compact += c;
    }
    // "1 234,50" becomes "1234.50" and passes; "1.234,50" has two separators and fails.
    if (compact.empty() || separators > 1)
        return false;
    const char *begin = compact.data();
    if (*begin == '+')
        ++begin;
    double v = 0;
    auto result = std::from_chars(begin, compact.data() + compact.size(), v, std::chars_format::fixed);
    // The end pointer check rejects trailing characters, and isfinite rejects the "inf" and "nan"
    // that from_chars accepts.
    if (result.ec != std::errc() || result.ptr != compact.data() + compact.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

}  // namespace XSD
