// TQXDateTime: the date (and time) value of the class library.
//
// The value is a day number of the library's own calendar arithmetic with the time of
// day as its fraction (0.5 = noon). Day number of y-m-d: YearStart(y) + the days of
// the months before m (+1 after February in a leap year) + d - 1, where
// YearStart(y) = 365y + (y-1)/4 - (y-1)/100 + (y-1)/400; 1 January 2008 is 733406.
// Texts are parsed and written in nine Czech formats; parse failures leave a Czech
// message for the caller to show and never throw.
#pragma once

#include "QXDefs.h"

#include <cstdint>

// The windowing toolkit's date-time number: days since 30 December 1899, time as fraction.
using TDateTime = double;

// Day number of 30 December 1899, the toolkit's day 0.
inline constexpr double QXVCLDateOffset = 693958.0;

struct TQXDate {
    uint8_t Day;
    uint8_t Month;
    uint16_t Year;
};

struct TQXTime {
    uint8_t Hour;
    uint8_t Minute;
    uint8_t Second;
    uint16_t Milliseconds;
};

// How a date is written and read (see DateToString / DateFromString).
enum EDateFormat : uint8_t {
    dfGeneral = 0,     // write: ""; read: "-", "." or "/" and month names
    dfDotShort = 1,    // d.m.yy
    dfDot = 2,         // d.m.yyyy
    dfSlashShort = 3,  // d/m/yy
    dfSlash = 4,       // d/m/yyyy
    dfDashShort = 5,   // d-m-yy
    dfDash = 6,        // d-m-yyyy
    dfISO = 7,         // yyyy-m-d
    dfMonthName = 8,   // d. Března yyyy
};

// How a time is written; only tfNone is read.
enum ETimeFormat : uint8_t {
    tfNone = 0,        // write: ""
    tfHMS = 1,         // h:m:s
    tfHMSPadded = 2,   // hh:mm:ss
    tfHM = 3,          // h:m
    tfHMPadded = 4,    // hh:mm
};

class TQXDateTime : public TQXBasic {
public:
    static TQXClassDesc *class_desc;

    TQXDateTime();
    TQXDateTime(uint16_t year, uint8_t month, uint8_t day);
    // A failure leaves the value 0 and the message in GetErrorMessage.
    explicit TQXDateTime(const TQXString &text);
    // Value and format; the error text starts empty.
    TQXDateTime(const TQXDateTime &other);
    // The value only; the format stays.
    TQXDateTime &operator=(const TQXDateTime &other);

    bool operator<(const TQXDateTime &other) const { return FValue < other.FValue; }
    bool operator>(const TQXDateTime &other) const { return FValue > other.FValue; }
    bool operator<=(const TQXDateTime &other) const { return FValue <= other.FValue; }
    bool operator>=(const TQXDateTime &other) const { return FValue >= other.FValue; }
    // That many days earlier.
    TQXDateTime operator-(int32_t days) const;
    // The day number.
    explicit operator int() const;

    // Arguments are taken as they are; a month outside 1 to 12 counts as the nearest one.
    void EncodeDate(uint16_t year, uint8_t month, uint8_t day);
    void EncodeDate(const TQXDate &date) { EncodeDate(date.Year, date.Month, date.Day); }
    // Keeps the day.
    void EncodeTime(uint8_t hour, uint8_t minute, uint8_t second, uint16_t milliseconds);
    void EncodeTime(const TQXTime &time)
    {
        EncodeTime(time.Hour, time.Minute, time.Second, time.Milliseconds);
    }
    TQXDate DecodeDate() const;
    TQXTime DecodeTime() const;

    // From the injectable clock, in local time.
    void CurrentDate();
    void CurrentTime();
    void CurrentDateTime();

    bool DateFromString(const TQXString &text, EDateFormat format);
    TQXString DateToString(EDateFormat format) const;
    // Reads "h:m" or "h:m:s" (format tfNone only).
    bool TimeFromString(const TQXString &text, ETimeFormat format);
    TQXString TimeToString(ETimeFormat format) const;
    // The message of the last failed parse; a later success does not clear it.
    TQXString GetErrorMessage() const { return FErrorText; }

    double Value() const { return FValue; }
    TDateTime GetVCLDateTime() const { return FValue - QXVCLDateOffset; }
    int32_t GetVCLDate() const;

    TQXClassDesc *_get_class_desc() const override { return class_desc; }
    // u8 version 0; u32 date format (low byte); f64 value. All little-endian.
    void Write(TStream &stream) const override;
    // Any other version raises Exception "Chybná verze třídy TQXDataTime"; a failed read
    // leaves the object unchanged.
    void Read(TStream &stream) override;

    static TQXBasic *CreateObj();
    static TQXBasic *CopyObj(const TQXBasic *source);

private:
    double FValue = 0;
    TQXString FErrorText;
    uint8_t FDateFormat = dfDot;
};

// Today's date (time 0) in format dfDot.
TQXDateTime Today();

// The toolkit's date number of a text in the short Czech form d.m.yyyy (see
// TryStrToDate in QXFormat.h); false when the text is no such date.
bool StrToDate(const char *text, TDateTime &value);

// Registers TQXDateTime in the class registry; safe to call more than once.
void RegisterQXDate();
