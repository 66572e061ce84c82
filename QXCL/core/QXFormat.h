// Number and date texts in the fixed Czech conventions of the program.
//
// Decimal comma, a blank between thousands, dates as d.m.yyyy. Nothing here reads the
// process locale (Qt sets it to the user's), so stored and printed texts are the same
// on every machine.
#pragma once

#include "QXString.h"

#include <cstdint>

inline constexpr char QXDecimalSeparator = ',';
inline constexpr char QXThousandSeparator = ' ';

// The value with exactly `decimals` places (0 to 15), rounded half away from zero,
// with a decimal comma and, when asked, a blank between thousands: "-1 234,50".
// A value that is not a finite number gives the empty text.
TQXString FormatFloat(double value, int decimals, bool thousands = true);
TQXString FormatInt(int64_t value, bool thousands = true);
// The value as the C library's general notation writes it ("%g") but always with a full
// stop: at most `significant` significant digits (1 to 17), trailing zeros dropped, the
// exponent form ("1.23457e+06") for large and small magnitudes. For machine-read texts
// (XML) where that form is specified. Not finite: "nan", "inf" or "-inf".
TQXString FormatGeneral(double value, int significant = 6);
// The binary value rounded to `decimals` places (0 to 15) exactly, as C's fixed notation
// does (2.005, held as 2.00499..., gives "2,00"), with a decimal comma and no thousands:
// the report engine's numbers. Not a finite number: the empty text.
TQXString FormatFixed(double value, int decimals);

// A whole 32-bit number: leading blanks, an optional sign and decimal digits, nothing
// after them. Refuses anything else and values outside the 32-bit range.
bool TryStrToInt(const char *text, int32_t &value);

// A decimal number with a decimal comma; blanks between the digits of the whole part
// (thousands) and around the number are allowed. A full stop is refused: in Czech
// texts it may separate thousands, so reading it as a decimal point could be wrong
// by a factor of a thousand.
bool TryStrToFloat(const char *text, double &value);

// A date in the short Czech form d.m.yyyy; blanks after the full stops are allowed.
// Without a year the current year is meant; a year of one or two digits falls in
// the fifty years before or after the current year. The date must exist.
bool TryStrToDate(const char *text, int &day, int &month, int &year);
// d.m.yyyy
TQXString FormatDate(int day, int month, int year);
