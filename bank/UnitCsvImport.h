// The unit overview's import of a semicolon-separated text (Windows-1250 or UTF-8, as a
// spreadsheet saves it): three header lines, then one unit per line with fifteen fields by position.
// Every line that names a known kind becomes a flat, a non-residential unit or a garage
// appended to the overview; what does not read is told by line (0-based, as in the file).
#pragma once

#include "QXString.h"

#include <cstddef>
#include <string>
#include <vector>

class TQXDataObject;

// The largest file the import reads.
inline constexpr size_t kBQUnitCsvMaxBytes = 16u << 20;

// A number field: empty is 0; else a decimal number with a decimal comma or a decimal point,
// blanks between the thousands allowed. False for anything else and for no finite value.
bool ReadBQCsvNumber(const std::string &field, double &value);
// The floor field: its first character and the digits right after it as a whole number of
// -128 to 127 ("1.NP" 1, "-1" -1); false otherwise.
bool ReadBQCsvFloor(const std::string &field, int8_t &floor);

// The messages of an import a user is shown; further ones are counted in one last message.
inline constexpr size_t kBQUnitCsvShownMessages = 40;

// Appends the units of the file to the overview (a DC_PREHLED_JEDNOTEK object) and returns
// the messages of the lines that did not read, in line order: the first
// kBQUnitCsvShownMessages, then "… a dalších N chyb" for the rest. Blank lines (nothing but
// separators) are skipped. The file is Windows-1250, or UTF-8 with or without a byte-order
// mark. Flats and non-residential
// units are numbered from "Base index"; a garage whose field 10 names a flat (else a
// non-residential unit) by its number belongs to it.
std::vector<TQXString> ImportBQUnitCsv(TQXDataObject &overview, const std::string &file);
