// Czech number and date texts, independent of the process locale.
#include "QXFormat.h"

#include "QXClock.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Turns numbers and dates into Czech texts and parses such texts back, with the helpers of this
// namespace doing the digit work for both directions. Formatting goes through std::to_chars and
// then edits the digits as text, so the locale has no say. Parsing walks one pointer along a
// null-terminated text and must arrive exactly at the terminator. The parsers write their output
// arguments only on success, so a caller's earlier values survive a refusal.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A blank or the no-break space that Czech texts put between thousands.
bool IsBlank(char c) { return c == ' ' || static_cast<unsigned char>(c) == 0xA0; }

// Inserts the thousands separator into a run of digits.
std::string GroupThousands(const std::string &digits)
{
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A separator goes in wherever a multiple of three digits remains: for "1234567" at i = 1
        // and i = 4, giving "1 234 567". A sign would be counted as a digit, so callers add it
        // afterwards.
        if (i > 0 && (n - i) % 3 == 0)
            out += QXThousandSeparator;
        out += digits[i];
    }
    return out;
}

// Appends the decimal digits of the magnitude of value.
std::string MagnitudeDigits(int64_t value)
{
    // The magnitude of INT64_MIN does not fit an int64_t.
    uint64_t m = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, m);
    return std::string(buf, res.ptr);
}

bool DaysInMonthValid(int day, int month, int year)
{
    static constexpr int kLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kLength[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Reads a run of at most maxDigits decimal digits; returns how many were read.
int ReadDigits(const char *&p, int maxDigits, int &value)
{
    int n = 0;
    value = 0;
    while (IsDigit(*p) && n < maxDigits) {
        value = value * 10 + (*p - '0');
        ++p;
        ++n;
    }
    // A digit left over means the run was too long, reported as -1; so "123.1.2000" is refused
    // instead of being read as day 12.
    return IsDigit(*p) ? -1 : n;
}

void SkipBlanks(const char *&p)
{
    while (IsBlank(*p))
        ++p;
}

}  // namespace

TQXString FormatGeneral(double value, int significant)
{
    if (significant < 1)
        significant = 1;
    if (significant > 17)
        significant = 17;
    char buffer[64];
    // The given precision makes this round like "%g". to_chars writes no terminator, hence the
    // zero stored after it.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significant);
    *result.ptr = 0;
    return TQXString(buffer);
}

TQXString FormatFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return TQXString();
    decimals = decimals < 0 ? 0 : (decimals > 15 ? 15 : decimals);
    // 1e308 with 15 places: 309 digits, a sign, a separator and the places.
    char buf[340];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string text(buf, res.ptr);
    const std::size_t dot = text.find('.');
    if (dot != std::string::npos)
        text[dot] = QXDecimalSeparator;
    return TQXString(text.c_str());
}

TQXString FormatFloat(double value, int decimals, bool thousands)
{
    if (!std::isfinite(value))
        return TQXString();
    decimals = decimals < 0 ? 0 : (decimals > 15 ? 15 : decimals);

    // Round the shortest decimal form of the double, not its binary value, so that
    // 1,005 shows as 1,01 the way the appraiser typed and reads it.
    char buf[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same double:
    // 1.005 becomes "1.005e+00", although the stored value is slightly lower.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string sci(buf, res.ptr);
    const bool negative = sci[0] == '-';
    const std::size_t mantStart = negative ? 1 : 0;
    const std::size_t ePos = sci.find('e');
    std::string digits = "0";  // room for a carry out of the first digit
    for (std::size_t i = mantStart; i < ePos; ++i)
        if (IsDigit(sci[i]))
            digits += sci[i];
    int exponent = 0;
    // from_chars does not accept a leading "+", so it is stepped over; a "-" is left for it to
    // read.
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                    exponent);
    // value = 0.digits * 10^point
    const long point = static_cast<long>(exponent) + 2;
    const long keep = point + decimals;

    std::string kept;
    // With keep at zero or below, the first dropped digit is the added zero or lies before it, so
    // the value rounds to zero and kept stays empty.
    if (keep > 0) {
        if (static_cast<std::size_t>(keep) >= digits.size()) {
            kept = digits + std::string(static_cast<std::size_t>(keep) - digits.size(), '0');
        } else {
            kept = digits.substr(0, static_cast<std::size_t>(keep));
            if (digits[static_cast<std::size_t>(keep)] >= '5') {
                std::size_t i = kept.size();
                // Trailing nines turn to zeros and the carry moves left: 9.996 to two places goes
                // from "0999" to "1000", read as "10,00". The leading zero guarantees a digit that
                // can take the carry.
                while (i > 0 && kept[i - 1] == '9')
                    kept[--i] = '0';
                if (i > 0)
                    ++kept[i - 1];
            }
        }
    }

    std::string whole, fraction;
    if (point <= 0) {
        whole = "0";
        fraction = std::string(static_cast<std::size_t>(-point), '0') + kept;
        // Cuts surplus zeros of a tiny value, or fills up when nothing was kept, so exactly the
        // requested places remain.
        fraction.resize(static_cast<std::size_t>(decimals), '0');
    } else {
        whole = kept.substr(0, static_cast<std::size_t>(point));
        fraction = kept.substr(static_cast<std::size_t>(point));
    }
    const std::size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);

    // Decided after rounding, so -0.004 to two places gives "0,00" without a minus.
    const bool isZero = whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
    std::string out = (negative && !isZero) ? "-" : "";
    out += thousands ? GroupThousands(whole) : whole;
    if (decimals > 0) {
        out += QXDecimalSeparator;
        out += fraction;
    }
    return TQXString(out);
}

TQXString FormatInt(int64_t value, bool thousands)
{
    const std::string digits = MagnitudeDigits(value);
    std::string out = value < 0 ? "-" : "";
    out += thousands ? GroupThousands(digits) : digits;
    return TQXString(out);
}

bool TryStrToInt(const char *text, int32_t &value)
{
    if (!text)
        return false;
    const char *p = text;
    while (*p == ' ')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (!IsDigit(*p))
        return false;
    int64_t v = 0;
    for (; IsDigit(*p); ++p) {
        v = v * 10 + (*p - '0');
        // One above the maximum is let through because "-2147483648" needs that magnitude; the
        // sign is settled below. Stopping here also keeps a long run of digits from overflowing v.
        if (v > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            return false;
    }
    if (*p != '\0')
        return false;
    if (negative)
        v = -v;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool TryStrToFloat(const char *text, double &value)
{
    if (!text)
        return false;
    const char *p = text;
    SkipBlanks(p);
    std::string plain;
    if (*p == '+' || *p == '-') {
        if (*p == '-')
            plain += '-';
        ++p;
    }
    bool anyDigit = false;
    // A blank is skipped only between two digits, so "1 234,5" is collected as "1234.5", while two
    // blanks in a row end the whole part and the text is refused.
    while (IsDigit(*p) || (anyDigit && IsBlank(*p) && IsDigit(p[1]))) {
        if (IsDigit(*p)) {
            plain += *p;
            anyDigit = true;
        }
        ++p;
    }
    if (*p == QXDecimalSeparator) {
        plain += '.';
        ++p;
        while (IsDigit(*p)) {
            plain += *p++;
            anyDigit = true;
        }
    }
    SkipBlanks(p);
    // Digits on either side of the comma suffice: ",5" and "5," are accepted, a lone "," is not.
    if (!anyDigit || *p != '\0')
        return false;
    double v = 0;
    auto res = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    if (res.ec != std::errc() || res.ptr != plain.data() + plain.size())
        return false;
    value = v;
    return true;
}

bool TryStrToDate(const char *text, int &day, int &month, int &year)
{
    if (!text)
        return false;
    const char *p = text;
    SkipBlanks(p);
    int d = 0, m = 0, y = 0;
    if (ReadDigits(p, 2, d) <= 0 || *p++ != '.')
        return false;
    SkipBlanks(p);
    if (ReadDigits(p, 2, m) <= 0)
        return false;
    int yearDigits = 0;
    // The full stop after the month is optional, so "5.3" and "5.3." both leave yearDigits at 0.
    if (*p == '.') {
        ++p;
        SkipBlanks(p);
        yearDigits = ReadDigits(p, 4, y);
        if (yearDigits < 0)
            return false;
    }
    SkipBlanks(p);
    if (*p != '\0')
        return false;

    const int currentYear = QXNowLocal().Year;
    if (yearDigits == 0) {
        y = currentYear;
    } else if (yearDigits <= 2) {
        // Places a short year in the hundred years starting at base. If the current year were
        // 2024, base would be 1974: 74 gives 1974, while 73 first gives 1973 and moves on to 2073.
        const int base = currentYear - 50;
        y += base / 100 * 100;
        if (y < base)
            y += 100;
    }
    // Checked after the year is completed, since 29.2. without a year is valid only when the
    // current year is a leap year.
    if (y < 1 || !DaysInMonthValid(d, m, y))
        return false;
    day = d;
    month = m;
    year = y;
    return true;
}

TQXString FormatDate(int day, int month, int year)
{
    TQXString s;
    s.PrintF("%d.%d.%d", day, month, year);
    return s;
}
