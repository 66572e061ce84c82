// Date-time value: calendar arithmetic, Czech date texts and the stream form.
#include "QXDate.h"

#include "QXClock.h"
#include "QXException.h"
#include "QXFormat.h"
#include "QXStream.h"

#include <cmath>

// Converts calendar dates and times of day to and from one double, whose whole part is the day
// number and whose fraction is the time. Texts go through parsers that check their fields before
// EncodeDate or EncodeTime changes the value; printing runs the other way, through DecodeDate or
// DecodeTime. EncodeDate replaces the whole value while EncodeTime keeps the day, so a date has to
// be set before its time. RegisterQXDate fills the class descriptor that GetName and Duplicate
// rely on.
TQXClassDesc *TQXDateTime::class_desc = nullptr;

namespace {

constexpr int kDaysBefore[2][12] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335},
};
constexpr int kMonthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int64_t kMsPerDay = 86400000;

bool IsLeap(int64_t year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

// Year 0 has no year before it: (0 - 1) / 4 truncates to 0.
int64_t YearStart(int64_t year)
{
    return 365 * year + (year - 1) / 4 - (year - 1) / 100 + (year - 1) / 400;
}

// Day numbers the date fields can express; a stored value outside is held to the range.
const int64_t kLastDay = YearStart(65536) - 1;

int64_t DayOf(double value)
{
    if (!(value >= 0))  // also NaN
        return 0;
    const double day = std::floor(value);
    // The upper limit is the last day of year 65535, the largest a 16-bit Year holds. Comparing
    // before the cast keeps a huge or infinite double from an undefined conversion.
    return day > double(kLastDay) ? kLastDay : static_cast<int64_t>(day);
}

// Month names in the genitive, as a date is written: "5. Března 2008".
const char *const kMonthWritten[12] = {
    "Ledna"_cz,  "Února"_cz, "Března"_cz, "Dubna"_cz, "Května"_cz,    "Června"_cz,
    "Července"_cz, "Srpna"_cz, "Září"_cz,   "Října"_cz, "Listopadu"_cz, "Prosince"_cz,
};

// Upper-case names read back, nominative and genitive of each month.
const char *const kMonthRead[12][2] = {
    {"LEDEN"_cz, "LEDNA"_cz},       {"ÚNOR"_cz, "ÚNORA"_cz},
    {"BŘEZEN"_cz, "BŘEZNA"_cz},     {"DUBEN"_cz, "DUBNA"_cz},
    {"KVĚTEN"_cz, "KVĚTNA"_cz},     {"ČERVEN"_cz, "ČERVNA"_cz},
    {"ČERVENEC"_cz, "ČERVENCE"_cz}, {"SRPEN"_cz, "SRPNA"_cz},
    {"ZÁŘÍ"_cz, "ZÁŘÍ"_cz},         {"ŘÍJEN"_cz, "ŘÍJNA"_cz},
    {"LISTOPAD"_cz, "LISTOPADU"_cz}, {"PROSINEC"_cz, "PROSINCE"_cz},
};

const char *const kBadFormat = "Zadané datum je ve špatném formátu."_cz;
const char *const kBadTimeFormat = "Zadaný čas je ve špatném formátu."_cz;

// Month number 1 to 12 of an upper-case name, or 0.
int MonthOfName(const TQXString &name)
{
    for (int m = 0; m < 12; ++m) {
        // BŘEZEN and BŘEZNA both give 3. The table holds upper case only, which is why
        // DateFromString calls ToUpper before it looks a name up.
        if (name == kMonthRead[m][0] || name == kMonthRead[m][1])
            return m + 1;
    }
    return 0;
}

bool IsDateSeparator(char c) { return c == '-' || c == '.' || c == '/'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

TQXString Slice(const TQXString &s, uint32_t from, uint32_t to)
{
    TQXString out;
    out.Insert(0, s.ToCharPtr() + from, to - from);
    return out;
}

}  // namespace

TQXDateTime::TQXDateTime() = default;

TQXDateTime::TQXDateTime(uint16_t year, uint8_t month, uint8_t day) : FDateFormat(dfGeneral)
{
    EncodeDate(year, month, day);
}

TQXDateTime::TQXDateTime(const TQXString &text) : FDateFormat(dfGeneral)
{
    DateFromString(text, dfGeneral);
}

TQXDateTime::TQXDateTime(const TQXDateTime &other)
    : TQXBasic(other), FValue(other.FValue), FDateFormat(other.FDateFormat)
{
}

TQXDateTime &TQXDateTime::operator=(const TQXDateTime &other)
{
    FValue = other.FValue;
    return *this;
}

TQXDateTime TQXDateTime::operator-(int32_t days) const
{
    TQXDateTime result(*this);
    result.FValue -= days;
    return result;
}

TQXDateTime::operator int() const
{
    // The negated test also catches NaN, for which the comparison is false. Values at or beyond
    // 2^31 are held to the int limits, because converting them directly would be undefined.
    if (!(std::fabs(FValue) < 2147483648.0))
        return std::isnan(FValue) ? 0 : (FValue < 0 ? INT32_MIN : INT32_MAX);
    return static_cast<int>(FValue);
}

int32_t TQXDateTime::GetVCLDate() const
{
    // Counts from 30 December 1899: 1 January 2008 is 733406 - 693958 = 39448.
    const double v = GetVCLDateTime();
    if (!(std::fabs(v) < 2147483648.0))
        return std::isnan(v) ? 0 : (v < 0 ? INT32_MIN : INT32_MAX);
    return static_cast<int32_t>(v);
}

void TQXDateTime::EncodeDate(uint16_t year, uint8_t month, uint8_t day)
{
    // The month becomes a table index below, so it must lie within 1 to 12. The day is not limited
    // and runs over into the next month: 31 April counts as 1 May.
    const int m = month < 1 ? 1 : (month > 12 ? 12 : month);
    // 5 March 2008 is 733406 + 60 + 5 - 1 = 733470.
    FValue = double(YearStart(year) + kDaysBefore[IsLeap(year) ? 1 : 0][m - 1] + day - 1);
}

void TQXDateTime::EncodeTime(uint8_t hour, uint8_t minute, uint8_t second, uint16_t milliseconds)
{
    const int64_t ms = hour * int64_t(3600000) + minute * 60000 + second * 1000 + milliseconds;
    // 6:00 is 21600000 / 86400000 = 0.25. Taking the floor first removes the old time, so a second
    // call replaces it rather than adding to it.
    FValue = std::floor(FValue) + double(ms) / double(kMsPerDay);
}

TQXDate TQXDateTime::DecodeDate() const
{
    const int64_t day = DayOf(FValue);
    // 365.25 is a little longer than the mean calendar year, so the first guess can fall short and
    // is then corrected. Day 733406 gives 2007, and since YearStart(2008) is also 733406 the year
    // moves up to 2008.
    int64_t year = static_cast<int64_t>(double(day) / 365.25);
    while (YearStart(year + 1) <= day)
        ++year;
    while (YearStart(year) > day)
        --year;
    const int64_t dayOfYear = day - YearStart(year);
    const int *before = kDaysBefore[IsLeap(year) ? 1 : 0];
    // December stays when no later month starts after this day. For 5 March 2008 dayOfYear is 64;
    // the first larger entry is before[3] = 91, so the month is 3 and the day 64 - 60 + 1 = 5.
    int month = 12;
    for (int m = 1; m < 12; ++m) {
        if (before[m] > dayOfYear) {
            month = m;
            break;
        }
    }
    TQXDate date;
    date.Day = static_cast<uint8_t>(dayOfYear - before[month - 1] + 1);
    date.Month = static_cast<uint8_t>(month);
    date.Year = static_cast<uint16_t>(year);
    return date;
}

TQXTime TQXDateTime::DecodeTime() const
{
    int64_t t = 0;
    if (std::isfinite(FValue)) {
        // Rounded, not truncated: the day number leaves the fraction only ~1e-10 of a day
        // of precision, so truncation turns a third of all encoded times into the
        // millisecond before (13:05:09 read back as 13:05:08.999).
        t = std::llround((FValue - std::floor(FValue)) * double(kMsPerDay));
        // Rounding can reach a full day for a fraction just below 1. It is held at 23:59:59.999,
        // since the hour would otherwise become 24.
        if (t >= kMsPerDay)
            t = kMsPerDay - 1;
    }
    TQXTime time;
    time.Hour = static_cast<uint8_t>(t / 3600000);
    time.Minute = static_cast<uint8_t>(t % 3600000 / 60000);
    time.Second = static_cast<uint8_t>(t % 60000 / 1000);
    time.Milliseconds = static_cast<uint16_t>(t % 1000);
    return time;
}

void TQXDateTime::CurrentDate()
{
    const TQXClockFields now = QXNowLocal();
    EncodeDate(static_cast<uint16_t>(now.Year), static_cast<uint8_t>(now.Month),
               static_cast<uint8_t>(now.Day));
}

void TQXDateTime::CurrentTime()
{
    const TQXClockFields now = QXNowLocal();
    // The system clock gave hundredths of a second.
    EncodeTime(static_cast<uint8_t>(now.Hour), static_cast<uint8_t>(now.Minute),
               static_cast<uint8_t>(now.Second), static_cast<uint16_t>(now.Millisecond / 10 * 10));
}

void TQXDateTime::CurrentDateTime()
{
    CurrentDate();
    CurrentTime();
}

// Splits the text into three fields and calls EncodeDate only after the checks have passed, so a
// failure leaves the value as it was and sets just the error text. On success the time of day
// becomes 0. Text after a space behind the third field is ignored: "5.3.2008 14:30" reads as the
// date alone.
bool TQXDateTime::DateFromString(const TQXString &text, EDateFormat format)
{
    auto fail = [this](const char *message) {
        FErrorText = message;
        return false;
    };
    TQXString s(text);
    s.Trim();
    s.ToUpper();
    const uint32_t len = s.Length();
    uint32_t i = 0;

    for (; i < len && !IsDateSeparator(s[i]); ++i) {
        if (!IsDigit(s[i]))
            return fail(kBadFormat);
    }
    if (i == len)
        return fail(kBadFormat);
    const TQXString field1 = Slice(s, 0, i);
    const char separator1 = s[i++];

    while (i < len && s[i] == ' ')
        ++i;
    const uint32_t start2 = i;
    // A space also ends the second field, because a written-out month is followed by one: "5.
    // BŘEZNA 2008" gives the fields 5, BŘEZNA and 2008.
    while (i < len && s[i] != ' ' && !IsDateSeparator(s[i]))
        ++i;
    if (i == len)
        return fail(kBadFormat);
    const TQXString field2 = Slice(s, start2, i);
    char separator2 = s[i++];

    while (i < len && s[i] == ' ')
        ++i;
    const uint32_t start3 = i;
    for (; i < len && s[i] != ' '; ++i) {
        if (!IsDigit(s[i]))
            return fail(kBadFormat);
    }
    const TQXString field3 = Slice(s, start3, i);

    int monthOfName = 0;
    if (format == dfGeneral || format == dfMonthName) {
        // After a month name separator2 is normally the space, so it is set equal to separator1 to
        // pass the test below. A result of 0 lets dfGeneral go on to try a numeric month, while
        // dfMonthName rejects the text.
        monthOfName = MonthOfName(field2);
        if (monthOfName > 0)
            separator2 = separator1;
        else if (format == dfMonthName)
            return fail(kBadFormat);
    }

    // Zero asks for no particular separator, as in dfGeneral. The two must still agree, so
    // "5.3/2008" fails.
    char wanted = 0;
    switch (format) {
    case dfDotShort:
    case dfDot: wanted = '.'; break;
    case dfSlashShort:
    case dfSlash: wanted = '/'; break;
    case dfDashShort:
    case dfDash:
    case dfISO: wanted = '-'; break;
    default: break;
    }
    if (separator1 != separator2 || (wanted != 0 && separator1 != wanted))
        return fail(kBadFormat);

    // dfISO puts the year first and the day last. The year is taken as written, with no century
    // added: 8 means year 8, not 2008.
    const TQXString &yearText = format == dfISO ? field1 : field3;
    const TQXString &dayText = format == dfISO ? field3 : field1;
    int32_t yearValue = 0, monthValue = monthOfName, dayValue = 0;
    if (!TryStrToInt(yearText.ToCharPtr(), yearValue) || !TryStrToInt(dayText.ToCharPtr(), dayValue) ||
        (monthOfName == 0 && !TryStrToInt(field2.ToCharPtr(), monthValue)))
        return fail(kBadFormat);
    // Stored widths: higher bits are dropped.
    const auto year = static_cast<uint16_t>(yearValue);
    const auto month = static_cast<uint8_t>(monthValue);
    const auto day = static_cast<uint8_t>(dayValue);

    if (year < 1 || year > 2099)
        return fail("Zadaný rok je neplatný."_cz);
    if (month < 1 || month > 12)
        return fail("Zadaný měsíc je neplatný."_cz);
    // February has 29 days in 2000 and 2008 but 28 in 1900, which divides by 100 and not by 400.
    const int length = kMonthLength[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0);
    if (day < 1 || day > length)
        return fail("Zadaný den je neplatný."_cz);
    EncodeDate(year, month, day);
    return true;
}

TQXString TQXDateTime::DateToString(EDateFormat format) const
{
    const TQXDate d = DecodeDate();
    const int shortYear = d.Year % 100;
    TQXString s;
    switch (format) {
    case dfDotShort: s.PrintF("%d.%d.%d", d.Day, d.Month, shortYear); break;
    case dfDot: s = FormatDate(d.Day, d.Month, d.Year); break;
    case dfSlashShort: s.PrintF("%d/%d/%d", d.Day, d.Month, shortYear); break;
    case dfSlash: s.PrintF("%d/%d/%d", d.Day, d.Month, d.Year); break;
    case dfDashShort: s.PrintF("%d-%d-%d", d.Day, d.Month, shortYear); break;
    case dfDash: s.PrintF("%d-%d-%d", d.Day, d.Month, d.Year); break;
    case dfISO: s.PrintF("%d-%d-%d", d.Year, d.Month, d.Day); break;
    // DecodeDate yields months 1 to 12, so the index stays inside the table even for a NaN or
    // out-of-range value.
    case dfMonthName: s.PrintF("%d. %s %d", d.Day, kMonthWritten[d.Month - 1], d.Year); break;
    default: break;
    }
    return s;
}

// Only EncodeTime at the end changes the value, so a failure keeps the old time and a success
// keeps the day.
bool TQXDateTime::TimeFromString(const TQXString &text, ETimeFormat format)
{
    auto fail = [this](const char *message) {
        FErrorText = message;
        return false;
    };
    if (format != tfNone)
        return fail(kBadTimeFormat);
    TQXString rest(text);
    rest.Trim();
    TQXString hours = rest.RemoveSubStringSep(':');
    TQXString minutes = rest.RemoveSubStringSep(':');
    TQXString &seconds = rest;
    hours.Trim();
    minutes.Trim();
    seconds.Trim();

    int32_t h = 0, m = 0, sec = 0;
    // Seconds may be missing: "14:30" leaves them empty and sec stays 0, whereas hours and minutes
    // must convert.
    if (!TryStrToInt(hours.ToCharPtr(), h) || !TryStrToInt(minutes.ToCharPtr(), m) ||
        (!seconds.IsEmpty() && !TryStrToInt(seconds.ToCharPtr(), sec)))
        return fail(kBadTimeFormat);
    const auto hour = static_cast<uint8_t>(h);
    const auto minute = static_cast<uint8_t>(m);
    const auto second = static_cast<uint8_t>(sec);
    if (hour >= 24)
        return fail("Zadaná hodina je neplatná."_cz);
    if (minute >= 60)
        return fail("Zadané minuty jsou neplatné."_cz);
    if (second >= 60)
        return fail("Zadané sekundy jsou neplatné."_cz);
    EncodeTime(hour, minute, second, 0);
    return true;
}

TQXString TQXDateTime::TimeToString(ETimeFormat format) const
{
    const TQXTime t = DecodeTime();
    TQXString s;
    switch (format) {
    case tfHMS: s.PrintF("%d:%d:%d", t.Hour, t.Minute, t.Second); break;
    case tfHMSPadded: s.PrintF("%.2d:%.2d:%.2d", t.Hour, t.Minute, t.Second); break;
    case tfHM: s.PrintF("%d:%d", t.Hour, t.Minute); break;
    case tfHMPadded: s.PrintF("%.2d:%.2d", t.Hour, t.Minute); break;
    default: break;
    }
    return s;
}

void TQXDateTime::Write(TStream &stream) const
{
    ::Write(stream, uint8_t{0});
    ::Write(stream, uint32_t{FDateFormat});
    ::Write(stream, FValue);
}

void TQXDateTime::Read(TStream &stream)
{
    uint8_t version = 0;
    ::Read(stream, version);
    if (version != 0)
        throw Exception("Chybná verze třídy TQXDataTime"_cz);
    // The rest of the record is 12 bytes, 4 for the format and 8 for the value.
    CheckRemaining(stream, 12, 1, "TQXDateTime");
    uint32_t format = 0;
    double value = 0;
    ::Read(stream, format);
    ::Read(stream, value);
    FDateFormat = static_cast<uint8_t>(format);
    FValue = value;
}

TQXBasic *TQXDateTime::CreateObj() { return new TQXDateTime(); }

TQXBasic *TQXDateTime::CopyObj(const TQXBasic *source)
{
    // The cast is unchecked, so source must be a TQXDateTime. Duplicate meets this by taking the
    // callback from the object's own descriptor. The copy carries value and format but no error
    // text.
    return new TQXDateTime(*static_cast<const TQXDateTime *>(source));
}

TQXDateTime Today()
{
    TQXDateTime today;
    today.CurrentDate();
    return today;
}

bool StrToDate(const char *text, TDateTime &value)
{
    int day = 0, month = 0, year = 0;
    if (!TryStrToDate(text, day, month, year))
        return false;
    const TQXDateTime date(static_cast<uint16_t>(year), static_cast<uint8_t>(month), static_cast<uint8_t>(day));
    value = date.GetVCLDateTime();
    return true;
}

void RegisterQXDate()
{
    RegisterQXDefs();
    // The test prevents a second entry, since RegistryClass adds one at each call without looking
    // for the name.
    if (TQXDateTime::class_desc == nullptr)
        TQXDateTime::class_desc =
            TQXClass::RegistryClass("TQXDateTime", "TQXBasic", &TQXDateTime::CreateObj, &TQXDateTime::CopyObj);
}
