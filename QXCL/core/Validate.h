// Validators of single entered values, for the validation events of edits and sheet columns.
//
// Each returns true when the value passes and then leaves the message untouched; when it
// fails it returns false and puts its Czech message into the message (most replace it;
// ValidateStringPNUM6, 5 and 4 put theirs in front of what it holds). A null or empty
// text passes every text validator. None of them throws.
#pragma once

#include "QXDate.h"
#include "QXString.h"

#include <cstdint>

// Whole numbers from 1 up to the largest number of that many digits.
bool ValidateStringPNUM6(const char *text, TQXString &message);
bool ValidateStringPNUM5(const char *text, TQXString &message);
bool ValidateStringPNUM4(const char *text, TQXString &message);
bool ValidateStringPNUM3(const char *text, TQXString &message);
bool ValidateStringPNUM1(const char *text, TQXString &message);

// A date in the short form d.m.yyyy.
bool ValidateDate(const char *text, TQXString &message);
// One address; the whole text must be the address (the mailer takes it as it is).
bool ValidateEmail(const char *text, TQXString &message);
// Addresses separated by ";"; the message names the first bad one by its number.
bool ValidateEmails(const char *text, TQXString &message);
// Birth number or company number: digits and "/" only.
bool ValidateRCICO(const char *text, TQXString &message);
bool ValidateNonZeroInt(int32_t value, TQXString &message);
bool ValidateNonZeroDword(uint32_t value, TQXString &message);
// 0 passes; a negative value or one that is not a number fails.
bool ValidatePositiveDouble(double value, TQXString &message);
bool ValidateNonZeroString(const char *text, TQXString &message);
// An order identifier: exactly 15 characters, or nothing.
bool ValidateHashId(const char *text, TQXString &message);

// Checks and converts a date text. Returns null on success, an empty message for an
// empty text (target untouched) and "Chybně zadané datum!" when the text is refused.
// A given target is set to today first, then to the date read.
const char *ValidateAndConvertStrToDate(TDateTime *target, const char *text);
const char *ValidateAndConvertStrToDate(TDateTime *target, const TQXString &text);
const char *ValidateAndConvertStrToDate(TDateTime *target, const AnsiString &text);
