/*
 * Checks TQXDateTime, which keeps a day number plus the time of day as a fraction, by encoding or
 * parsing a value and reading it back as fields, text or stream bytes. Larger tests walk a table
 * of cases, where a null error text means success; otherwise the message must match and the old
 * value must survive. ExpectDate does the field comparison for many of the tests. Beside its value
 * an object carries a format number and the last error text, and several tests pin down which
 * operations touch which of the three.
 */
#include "QXClock.h"
#include "QXDate.h"
#include "QXException.h"
#include "Streams.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using testsupport::FillStream;
using testsupport::HexBytes;
using testsupport::StreamBytes;

namespace {

// Expected texts of the parser, compared in full. Several tests share them, so a reworded message
// is updated here once.
const char *const kBadFormat = "Zadané datum je ve špatném formátu."_cz;
const char *const kBadDay = "Zadaný den je neplatný."_cz;
const char *const kBadMonth = "Zadaný měsíc je neplatný."_cz;
const char *const kBadYear = "Zadaný rok je neplatný."_cz;
const char *const kBadTimeFormat = "Zadaný čas je ve špatném formátu."_cz;

// Uses EXPECT rather than ASSERT, so a wrong year does not hide a wrong month or day. A failure is
// reported at the lines in here, which is why table tests add a SCOPED_TRACE naming the case.
void ExpectDate(const TQXDateTime &dt, int year, int month, int day)
{
    const TQXDate d = dt.DecodeDate();
    EXPECT_EQ(d.Year, year);
    EXPECT_EQ(d.Month, month);
    EXPECT_EQ(d.Day, day);
}

}  // namespace

// Ties the class's own day count to the toolkit's, whose day 0 is 30 December 1899. That date has
// number 693958 here, so 1 January 2008 becomes 733406 - 693958 = 39448.
TEST(TQXDateTimeTest, DayNumbersAndToolkitDates)
{
    struct {
        int Year, Month, Day;
        int DayNumber;
    } const cases[] = {
        {2008, 1, 1, 733406}, {2000, 3, 1, 730544}, {1899, 12, 30, 693958},
        {2000, 2, 29, 730543}, {1, 1, 1, 365},       {2099, 12, 31, 767008},
    };
    for (const auto &c : cases) {
        const TQXDateTime dt(static_cast<uint16_t>(c.Year), static_cast<uint8_t>(c.Month),
                             static_cast<uint8_t>(c.Day));
        EXPECT_EQ(static_cast<int>(dt), c.DayNumber) << c.Year << "-" << c.Month << "-" << c.Day;
    }
    TQXDateTime noon(2008, 1, 1);
    EXPECT_EQ(noon.GetVCLDate(), 39448);
    // Noon adds 12/24 = 0.5 to the value and leaves the whole part alone, so the conversion to int
    // below still gives the bare day number.
    noon.EncodeTime(12, 0, 0, 0);
    EXPECT_DOUBLE_EQ(noon.GetVCLDateTime(), 39448.5);
    EXPECT_EQ(static_cast<int>(noon), 733406);
}

// Walks all 766644 days from 1 January 1 (number 365) to 31 December 2099 (number 767008). The
// Gregorian rules apply over the whole range, without the days skipped historically in 1582.
TEST(TQXDateTimeTest, DecodeGivesBackEveryEncodedDate)
{
    static constexpr int kLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Zero means that no date has been seen yet. It cannot clash with a real number here, because
    // the first date already has 365.
    int previous = 0;
    for (int y = 1; y <= 2099; ++y) {
        // Computed independently of the class: 1900 is divisible by 100 but not by 400 and stays
        // common, while 2000 is leap.
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        for (int m = 1; m <= 12; ++m) {
            const int length = kLength[m - 1] + (m == 2 && leap ? 1 : 0);
            for (int d = 1; d <= length; ++d) {
                TQXDateTime dt;
                dt.EncodeDate(static_cast<uint16_t>(y), static_cast<uint8_t>(m), static_cast<uint8_t>(d));
                const TQXDate back = dt.DecodeDate();
                // FAIL leaves the test at once, so one broken rule gives a single message instead
                // of hundreds of thousands. The int conversions make month and day print as
                // numbers even when their type is character-sized.
                if (back.Year != y || back.Month != m || back.Day != d)
                    FAIL() << y << "-" << m << "-" << d << " came back as " << back.Year << "-"
                           << int(back.Month) << "-" << int(back.Day);
                // consecutive days have consecutive numbers
                if (previous != 0 && static_cast<int>(dt) != previous + 1)
                    FAIL() << "gap before " << y << "-" << m << "-" << d;
                previous = static_cast<int>(dt);
            }
        }
    }
}

// Each row is one text read in one format. The separator has to suit the format, and dfGeneral
// takes any of the three separators or a month name as long as they are not mixed. Range errors
// name the offending part, with years accepted from 1 to 2099. The range check sees the year after
// it is cut to 16 bits: 65537 is 65536 + 1, so it passes as year 1.
TEST(TQXDateTimeTest, DateFromStringInEveryFormat)
{
    struct {
        const char *Text;
        EDateFormat Format;
        const char *Error;  // null: succeeds with the date below
        int Year, Month, Day;
    } const cases[] = {
        {"29.2.2008", dfDot, nullptr, 2008, 2, 29},
        {"29.2.2007", dfDot, kBadDay, 0, 0, 0},
        {"31.4.2008", dfDot, kBadDay, 0, 0, 0},
        {"0.4.2008", dfDot, kBadDay, 0, 0, 0},
        {"1.13.2008", dfDot, kBadMonth, 0, 0, 0},
        {"1.0.2008", dfDot, kBadMonth, 0, 0, 0},
        {"1.1.2100", dfDot, kBadYear, 0, 0, 0},
        {"1.1.0", dfDot, kBadYear, 0, 0, 0},
        {"1/1/2008", dfDot, kBadFormat, 0, 0, 0},
        {"  5.3.2008 14:30", dfDot, nullptr, 2008, 3, 5},  // what follows a blank is ignored
        {"15.3.08", dfDot, nullptr, 8, 3, 15},             // the year as written
        {"15.3.08", dfDotShort, nullptr, 8, 3, 15},
        {"1.1.20x8", dfDot, kBadFormat, 0, 0, 0},
        {"1a.1.2008", dfDot, kBadFormat, 0, 0, 0},
        {"1.x.2008", dfDot, kBadFormat, 0, 0, 0},
        {"2008", dfDot, kBadFormat, 0, 0, 0},
        {"1.1", dfDot, kBadFormat, 0, 0, 0},
        {"1.1.", dfDot, kBadFormat, 0, 0, 0},
        {".1.2008", dfDot, kBadFormat, 0, 0, 0},
        {"", dfDot, kBadFormat, 0, 0, 0},
        {"1.1.99999999999", dfDot, kBadFormat, 0, 0, 0},
        {"1.1.65537", dfDot, nullptr, 1, 1, 1},  // stored as 16 bits: the higher ones are dropped
        {"5/3/8", dfSlashShort, nullptr, 8, 3, 5},
        {"5/3/2008", dfSlash, nullptr, 2008, 3, 5},
        {"5.3.2008", dfSlash, kBadFormat, 0, 0, 0},
        {"5-3-8", dfDashShort, nullptr, 8, 3, 5},
        {"5-3-2008", dfDash, nullptr, 2008, 3, 5},
        {"5/3/2008", dfDash, kBadFormat, 0, 0, 0},
        {"2008-3-5", dfISO, nullptr, 2008, 3, 5},
        {"2008-2-30", dfISO, kBadDay, 0, 0, 0},
        {"2008.3.5", dfISO, kBadFormat, 0, 0, 0},
        {"1. ledna 2008", dfGeneral, nullptr, 2008, 1, 1},
        {"30. září 2008"_cz, dfGeneral, nullptr, 2008, 9, 30},
        {"7. ŘÍJEN 2010"_cz, dfGeneral, nullptr, 2010, 10, 7},
        {"7-října-2010"_cz, dfGeneral, nullptr, 2010, 10, 7},
        {"1-1-2008", dfGeneral, nullptr, 2008, 1, 1},
        {"1/1/2008", dfGeneral, nullptr, 2008, 1, 1},
        {"1.1.2008", dfGeneral, nullptr, 2008, 1, 1},
        {"1.1-2008", dfGeneral, kBadFormat, 0, 0, 0},  // separators differ
        {"1. lednaa 2008", dfGeneral, kBadFormat, 0, 0, 0},
        {"1. ledna 2008", dfMonthName, nullptr, 2008, 1, 1},
        {"24. Prosince 2009", dfMonthName, nullptr, 2009, 12, 24},
        {"1.1.2008", dfMonthName, kBadFormat, 0, 0, 0},
        {"31. února 2008"_cz, dfMonthName, kBadDay, 0, 0, 0},
        {"1. ledna 2008", dfDot, kBadFormat, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.Text << "' format " << int(c.Format));
        // A start date that no row expects, so a parse that wrongly stores something, or stores
        // nothing, shows up in the comparison.
        TQXDateTime dt(1999, 9, 9);
        const bool ok = dt.DateFromString(c.Text, c.Format);
        if (c.Error == nullptr) {
            EXPECT_TRUE(ok) << dt.GetErrorMessage().ToAnsiString();
            ExpectDate(dt, c.Year, c.Month, c.Day);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(dt.GetErrorMessage(), c.Error);
            ExpectDate(dt, 1999, 9, 9);  // unchanged
        }
    }
}

TEST(TQXDateTimeTest, ParsedDateDropsTheTimeAndKeepsTheLastError)
{
    TQXDateTime dt(2008, 1, 1);
    dt.EncodeTime(10, 30, 0, 0);
    EXPECT_FALSE(dt.DateFromString("1.13.2008", dfDot));
    EXPECT_TRUE(dt.DateFromString("2.1.2008", dfDot));
    // 2 January is 733406 + 1. The exact comparison proves that the fraction for 10:30 is gone,
    // because parsing replaces the whole value and not just the day part.
    EXPECT_EQ(dt.Value(), 733407.0);
    EXPECT_EQ(dt.GetErrorMessage(), kBadMonth);  // a later success does not clear it
}

// A constructor cannot return false, so a bad text shows itself by the value 0 together with the
// error message. Callers have to look at the message to notice it.
TEST(TQXDateTimeTest, TextConstructorReadsTheGeneralFormat)
{
    const TQXDateTime good(TQXString("30. září 2008"_cz));
    ExpectDate(good, 2008, 9, 30);
    EXPECT_TRUE(good.GetErrorMessage().IsEmpty());

    const TQXDateTime bad(TQXString("30.9-2008"));
    EXPECT_EQ(bad.Value(), 0.0);
    EXPECT_EQ(bad.GetErrorMessage(), kBadFormat);
}

// The array index is the numeric value of EDateFormat, so reordering the enumerators breaks this
// test. Short forms are not reversible: 2008 is written as 8, and reading 5/3/8 gives the year 8.
TEST(TQXDateTimeTest, DateToStringInEveryFormat)
{
    const TQXDateTime dt(2008, 3, 5);
    const char *const expected[9] = {"",         "5.3.8", "5.3.2008", "5/3/8",
                                     "5/3/2008", "5-3-8", "5-3-2008", "2008-3-5",
                                     "5. Března 2008"_cz};
    for (int f = 0; f < 9; ++f)
        EXPECT_EQ(dt.DateToString(static_cast<EDateFormat>(f)), expected[f]) << "format " << f;
}

TEST(TQXDateTimeTest, MonthNamesAreWrittenInTheGenitiveAndReadBack)
{
    const char *const names[12] = {"Ledna"_cz,     "Února"_cz, "Března"_cz, "Dubna"_cz,
                                   "Května"_cz,    "Června"_cz, "Července"_cz, "Srpna"_cz,
                                   "Září"_cz,      "Října"_cz, "Listopadu"_cz, "Prosince"_cz};
    // The text written for each month goes back through the parser, so a name that can be written
    // but not recognised fails here. Comparing day numbers covers day, month and year at once.
    for (int m = 1; m <= 12; ++m) {
        const TQXDateTime dt(2010, static_cast<uint8_t>(m), 7);
        TQXString expected("7. ");
        expected += names[m - 1];
        expected += " 2010";
        const TQXString text = dt.DateToString(dfMonthName);
        EXPECT_EQ(text, expected) << m;
        TQXDateTime back;
        EXPECT_TRUE(back.DateFromString(text, dfMonthName)) << m;
        EXPECT_EQ(static_cast<int>(back), static_cast<int>(dt)) << m;
    }
}

// With tfNone the seconds may be missing and count as zero, and blanks around the numbers are
// skipped. Too few or too many parts, or a stray letter, is a format error, whereas a number out
// of range gets a message for its own part.
TEST(TQXDateTimeTest, TimeFromString)
{
    struct {
        const char *Text;
        ETimeFormat Format;
        const char *Error;
        int Hour, Minute, Second;
    } const cases[] = {
        {"12:30:45", tfNone, nullptr, 12, 30, 45},
        {"7:05", tfNone, nullptr, 7, 5, 0},
        {" 7 : 05 : 09 ", tfNone, nullptr, 7, 5, 9},
        {"0:0", tfNone, nullptr, 0, 0, 0},
        {"23:59:59", tfNone, nullptr, 23, 59, 59},
        {"24:00", tfNone, "Zadaná hodina je neplatná."_cz, 0, 0, 0},
        {"12:60", tfNone, "Zadané minuty jsou neplatné."_cz, 0, 0, 0},
        {"12:30:60", tfNone, "Zadané sekundy jsou neplatné."_cz, 0, 0, 0},
        {"12", tfNone, kBadTimeFormat, 0, 0, 0},
        {"12:3a", tfNone, kBadTimeFormat, 0, 0, 0},
        {"1:2:3:4", tfNone, kBadTimeFormat, 0, 0, 0},
        {"", tfNone, kBadTimeFormat, 0, 0, 0},
        {"12:30", tfHMS, kBadTimeFormat, 0, 0, 0},
        {"12:30", tfHMPadded, kBadTimeFormat, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.Text << "' format " << int(c.Format));
        TQXDateTime dt(2008, 1, 1);
        // Starts from 01:02:03, not midnight, so that a rejected text which still cleared the time
        // would be noticed.
        dt.EncodeTime(1, 2, 3, 0);
        const bool ok = dt.TimeFromString(c.Text, c.Format);
        const TQXTime t = dt.DecodeTime();
        // Checked before the branch because it must hold for both outcomes: reading a time may
        // change only the fraction, never the day number.
        EXPECT_EQ(static_cast<int>(dt), 733406);  // the day stays
        if (c.Error == nullptr) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(t.Hour, c.Hour);
            EXPECT_EQ(t.Minute, c.Minute);
            EXPECT_EQ(t.Second, c.Second);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(dt.GetErrorMessage(), c.Error);
            EXPECT_EQ(t.Hour, 1);
            EXPECT_EQ(t.Minute, 2);
        }
    }
}

TEST(TQXDateTimeTest, TimeToStringInEveryFormat)
{
    TQXDateTime dt(2008, 3, 5);
    dt.EncodeTime(13, 5, 9, 0);
    // Indexed by the numeric ETimeFormat value. Padding adds the leading zero to minutes and
    // seconds below 10, and the values 0 and 5 give an empty text.
    const char *const expected[6] = {"", "13:5:9", "13:05:09", "13:5", "13:05", ""};
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(dt.TimeToString(static_cast<ETimeFormat>(f)), expected[f]) << "format " << f;
}

TEST(TQXDateTimeTest, EveryEncodedTimeDecodesExactly)
{
    // On a day number of this size the fraction keeps ~1e-10 of a day; truncating
    // instead of rounding would give a third of these times back a millisecond early.
    for (int day : {0, 733406, 767008}) {
        for (int h = 0; h < 24; ++h) {
            for (int m = 0; m < 60; ++m) {
                // Steps of 7 give nine seconds per minute, 12960 times for each day, which keeps
                // the run short while still varying the fraction widely.
                for (int s = 0; s < 60; s += 7) {
                    TQXDateTime dt;
                    dt.EncodeDate(2008, 1, 1);
                    // Moves the date to the wanted day number. For day 0 it subtracts 733406, and
                    // for 767008 it subtracts -33602, which moves forward. Subtraction is used
                    // because day 0 lies before 1 January 1, number 365. The time is encoded
                    // afterwards and has to leave this day alone.
                    dt = dt - (733406 - day);
                    dt.EncodeTime(static_cast<uint8_t>(h), static_cast<uint8_t>(m), static_cast<uint8_t>(s), 10);
                    const TQXTime t = dt.DecodeTime();
                    // All four fields are compared because a result one millisecond early would
                    // first appear as 9 instead of 10 milliseconds, with the other fields still
                    // right.
                    if (t.Hour != h || t.Minute != m || t.Second != s || t.Milliseconds != 10)
                        FAIL() << h << ":" << m << ":" << s << ".010 on day " << day << " came back as "
                               << int(t.Hour) << ":" << int(t.Minute) << ":" << int(t.Second) << "."
                               << t.Milliseconds;
                }
            }
        }
    }
    // The last millisecond of the day is where rounding could spill over into the next second, so
    // the text must still say 23:59:59.
    TQXDateTime last(2008, 1, 1);
    last.EncodeTime(23, 59, 59, 999);
    EXPECT_EQ(last.TimeToString(tfHMSPadded), "23:59:59");
}

// The form is 13 bytes: one version byte, the format as four bytes with the lowest first, then the
// value as an eight-byte double. Stored data depends on this layout, so a change to it must show
// up here.
TEST(TQXDateTimeTest, StreamFormMatchesTheStoredBytes)
{
    TQXDateTime dt;  // format 2
    dt.EncodeDate(2008, 1, 1);
    dt.EncodeTime(12, 0, 0, 0);
    TMemoryStream out;
    dt.Write(out);
    EXPECT_EQ(StreamBytes(out), HexBytes("00 02 00 00 00 00 00 00 00 BD 61 26 41"));

    TMemoryStream in;
    // Format 7 differs from the default 2, so writing the object again proves that Read took over
    // the format and did not merely skip it.
    FillStream(in, HexBytes("00 07 00 00 00 00 00 00 00 BD 61 26 41"));
    TQXDateTime back(1999, 1, 1);
    back.Read(in);
    EXPECT_EQ(back.Value(), 733406.5);
    // Read has to consume exactly its own 13 bytes, otherwise whatever follows it in a stream
    // would be read from the wrong place.
    EXPECT_EQ(in.Remaining(), 0);
    TMemoryStream again;
    back.Write(again);
    EXPECT_EQ(StreamBytes(again), HexBytes("00 07 00 00 00 00 00 00 00 BD 61 26 41"));
}

// The failures come at different depths: at the version byte, after six of the eight bytes of the
// double, and before anything is read. In every case the old date must survive, so the value may
// be replaced only once the reading has succeeded.
TEST(TQXDateTimeTest, DamagedStreamLeavesTheValueUnchanged)
{
    struct {
        const char *Hex;
        const char *Why;
    } const cases[] = {
        {"01 02 00 00 00 00 00 00 00 BD 61 26 41", "version 1 is unknown"},
        {"00 02 00 00 00 00 00 00 00 BD 61", "the double is cut short"},
        {"", "nothing at all"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Why);
        TMemoryStream in;
        FillStream(in, HexBytes(c.Hex));
        TQXDateTime dt(2010, 5, 5);
        EXPECT_THROW(dt.Read(in), Exception);
        ExpectDate(dt, 2010, 5, 5);
    }
    TMemoryStream in;
    // With just the version byte present, getting the version message proves that it is checked
    // before any further read, which would fail for lack of data instead.
    FillStream(in, HexBytes("01"));
    TQXDateTime dt;
    try {
        dt.Read(in);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Chybná verze třídy TQXDataTime"_cz);
    }
}

// Assignment transfers the value alone, so the target keeps its format and its error text. The
// copy constructor takes value and format but starts without an error.
TEST(TQXDateTimeTest, CopyTakesTheFormatAssignmentKeepsIt)
{
    TQXDateTime source(2008, 1, 1);  // format 0
    TQXDateTime target;              // format 2
    // Leaves an error text in the target on purpose, so the check after the assignment has
    // something to find.
    EXPECT_FALSE(target.DateFromString("x", dfDot));
    target = source;
    TMemoryStream assigned;
    target.Write(assigned);
    // The first five bytes are the version and the format, which is how the test sees the format
    // number.
    EXPECT_EQ(StreamBytes(assigned).substr(0, 5), HexBytes("00 02 00 00 00"));
    EXPECT_EQ(target.Value(), source.Value());
    EXPECT_EQ(target.GetErrorMessage(), kBadFormat);

    const TQXDateTime copy(target);
    TMemoryStream copied;
    copy.Write(copied);
    EXPECT_EQ(StreamBytes(copied).substr(0, 5), HexBytes("00 02 00 00 00"));
    EXPECT_TRUE(copy.GetErrorMessage().IsEmpty());
    // The copy above would show format 2 even if it merely used the default. Copying an object
    // with format 0 rules that out.
    const TQXDateTime copy0(source);
    TMemoryStream copied0;
    copy0.Write(copied0);
    EXPECT_EQ(StreamBytes(copied0).substr(0, 5), HexBytes("00 00 00 00 00"));
}

TEST(TQXDateTimeTest, ArithmeticAndComparison)
{
    const TQXDateTime d(2008, 3, 1);
    const TQXDateTime earlier = d - 1;
    ExpectDate(earlier, 2008, 2, 29);
    // Subtracting a negative count moves forward: March has 31 days, so 1 March becomes 1 April.
    ExpectDate(d - (-31), 2008, 4, 1);
    EXPECT_TRUE(earlier < d);
    EXPECT_TRUE(d > earlier);
    EXPECT_TRUE(earlier <= earlier);
    EXPECT_TRUE(d >= d);
    TQXDateTime later(2008, 3, 1);
    later.EncodeTime(0, 0, 1, 0);
    EXPECT_TRUE(d < later);  // time of day counts
}

TEST(TQXDateTimeTest, TodayComesFromTheClock)
{
    const TQXFixedClock clock(2008, 3, 5, 12, 34, 56);
    // Puts the fixed clock in place for the calls below. It is declared after the clock, so it is
    // destroyed first and does not outlive it.
    TQXClockGuard guard(clock);
    const TQXDateTime today = Today();
    ExpectDate(today, 2008, 3, 5);
    // Today must carry no time of day although the clock stands at 12:34:56, so that its value
    // equals a date built from year, month and day.
    EXPECT_EQ(today.Value(), std::floor(today.Value()));
    EXPECT_EQ(today.DateToString(dfDot), "5.3.2008");

    TQXDateTime now;
    now.CurrentDateTime();
    ExpectDate(now, 2008, 3, 5);
    const TQXTime t = now.DecodeTime();
    const TQXClockFields local = QXNowLocal();
    // Compared with the local hour and not with 12, so the test does not assume that the two
    // agree. Minutes and seconds are compared directly, which holds as long as the local offset is
    // in whole hours.
    EXPECT_EQ(t.Hour, local.Hour);
    EXPECT_EQ(t.Minute, 34);
    EXPECT_EQ(t.Second, 56);
}

TEST(TQXDateTimeTest, StrToDateGivesToolkitDateNumbers)
{
    TDateTime value = 0;
    EXPECT_TRUE(StrToDate("1.1.2008", value));
    EXPECT_EQ(value, 39448.0);
    EXPECT_FALSE(StrToDate("31.2.2008", value));
    // A rejected text leaves the output argument as it was, so the number from the first call is
    // still there.
    EXPECT_EQ(value, 39448.0);
}

TEST(TQXDateTimeTest, RegisteredWithCreateAndCopy)
{
    RegisterQXDate();
    // Registering twice must do no harm, since several places may each make sure the class is
    // known.
    RegisterQXDate();  // idempotent
    const TQXClass date("TQXDateTime");
    const TQXClass root("TQXBasic");
    ASSERT_FALSE(date.IsNull());
    EXPECT_TRUE(date.IsParent(root));
    EXPECT_TRUE(root.IsChild(date));

    TQXDateTime source(2008, 3, 5);
    // Duplicate and CreateInstance hand back base pointers that the caller has to delete, hence
    // the unique_ptr. The casts below rely on the object really being a TQXDateTime, which the
    // name check confirms for the copy.
    std::unique_ptr<TQXBasic> copy(source.Duplicate());
    EXPECT_STREQ(copy->GetName(), "TQXDateTime");
    EXPECT_EQ(static_cast<TQXDateTime *>(copy.get())->Value(), source.Value());
    // An instance made through the class registry starts like a default-constructed one, with the
    // value 0, and takes nothing from the source above.
    std::unique_ptr<TQXBasic> fresh(date.CreateInstance());
    EXPECT_EQ(static_cast<TQXDateTime *>(fresh.get())->Value(), 0.0);
}
