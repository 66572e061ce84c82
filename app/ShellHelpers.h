// Small shell helpers without windows: the valuation year of a date text, a registry text and
// the expansion of %NAME% references.
#pragma once

#include "QXString.h"
#include "RegistryStore.h"

// The year of "Datum započtení" (d.m.yyyy); today's year when the text is no date.
int ValuationYearOf(const TQXString &date);

// The string value of a registry key; "" when the key or value does not exist. A leading
// backslash of the key path is dropped.
TQXString ReadRegistryText(os::RegHive root, const TQXString &keyPath, const TQXString &name);

// Replaces every %NAME% reference by the environment variable's value; an unknown variable
// stays as written. The expansion has room for 2047 characters: a longer one leaves the text
// unchanged rather than cut.
void ExpandEnvironmentText(TQXString &text);
