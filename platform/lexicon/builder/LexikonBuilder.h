// Building the lexicon database from the register's CSV files (data/lexicon/*.csv) and the
// schema script beside them. The build runs it once (tool valmero-lexicon-build); the
// program only ever reads the result. Same files in, same bytes out.
#pragma once

#include "QXString.h"

#include <string>
#include <string_view>
#include <vector>

// Version of the database layout, kept in PRAGMA user_version. The reader refuses any other.
constexpr int kLexikonSchemaVersion = 2;

// One CSV file as records of fields (RFC 4180: comma-separated, "..." quoting with "" for a
// quote, records ending in LF or CRLF, a last record without line end allowed). name is the
// file name for messages. Throws EQXException giving the file and the line of the fault.
std::vector<std::vector<std::string>> ReadLexikonCsv(std::string_view text, const std::string &name);

// Builds the database from folder/lexikon.sql, folder/<table>.csv and folder/version.txt and
// writes it to target through the atomic writer. Throws EQXException (file, line, reason)
// on a malformed file, a duplicate key, a reference to a missing row, or a write failure;
// target is then left as it was.
void BuildLexikon(const std::string &folder, const std::string &target);

// The form a name takes in the name_key columns: the name in the program's upper case, as
// UTF-8. A search text in the same form finds the name ignoring case.
std::string LexikonKey(const TQXString &name);
