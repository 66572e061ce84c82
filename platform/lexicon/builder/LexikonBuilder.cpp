/*
 * Turns one folder's CSV files, schema script and version text into an SQLite database that is
 * built in memory and written out as one block of bytes. BuildLexikon runs the script, lets
 * LoadTable read each CSV file through ReadLexikonCsv and insert its records in the order of
 * Tables, then fills the search keys and stores the version. The load runs as one transaction on
 * one connection, and statements prepared on it have to be finalized before it closes. A fault in
 * the input or reported by SQLite becomes an EQXException before the writing step is reached.
 */
#include "LexikonBuilder.h"

#include "AtomicFile.h"
#include "System.h"
#include "QXException.h"

#include "SqliteLibrary.h"

#include <array>
#include <memory>

namespace {

// A field longer than this is a damaged file (an unclosed quote swallowing the lines after
// it, a binary file): the longest name of the register has under 60 characters.
constexpr size_t kMaxField = 1024;
// Integers of the register are codes, postcodes and counts: nine digits are plenty, and the
// limit keeps every value inside 32 bits.
constexpr size_t kMaxDigits = 9;

[[noreturn]] void Fail(const std::string &text)
{
    throw EQXException(Utf8ToQX("Lexikon: " + text));
}

[[noreturn]] void FailAt(const std::string &file, size_t line, const std::string &text)
{
    Fail(file + ", řádek " + std::to_string(line) + ": " + text);
}

struct TableSpec {
    const char *Name;
    std::vector<const char *> Columns;
};

// The CSV files in the order they are loaded (a table after the tables it refers to), with
// their columns as the header row must name them. Text columns are those below; every
// other column holds an integer.
const std::array<TableSpec, 7> &Tables()
{
    // The header check and the INSERT text are both made from these names, so a column added here
    // must also stand in the CSV header, in the same order, and in the script's table.
    static const std::array<TableSpec, 7> tables{{
        {"region", {"code", "name"}},
        {"district", {"region_code", "code", "name"}},
        {"municipality",
         {"code", "name", "region_code", "district_code", "statute", "price_code", "k5_class", "statute_text"}},
        {"population", {"municipality_code", "valid_from", "inhabitants"}},
        {"territory", {"code", "name", "municipality_code", "postcode"}},
        {"place", {"id", "name", "territory_code", "postcode", "municipality_code"}},
        {"place_postcode", {"place_id", "postcode"}},
    }};
    return tables;
}

bool IsTextColumn(std::string_view column)
{
    // The choice goes by column name alone, whatever the table. A new text column under another
    // name would be sent to ParseInteger and refused there.
    return column == "name" || column == "statute_text" || column == "valid_from";
}

std::string ReadFile(const std::string &path)
{
    std::string text, error;
    if (!os::ReadWholeFile(path, text, 256u << 20, &error))
        Fail("nelze číst soubor " + path + ": " + error);
    return text;
}

using Database = std::unique_ptr<sqlite3, int (*)(sqlite3 *)>;

[[noreturn]] void FailDb(sqlite3 *db, const std::string &what)
{
    // sqlite3_errmsg describes the latest call on the connection, so this has to run before
    // another call on db replaces the message.
    Fail(what + ": " + Sqlite().sqlite3_errmsg(db));
}

void Exec(sqlite3 *db, const std::string &sql, const std::string &what)
{
    // sqlite3_exec runs several statements separated by semicolons and stops at the first that
    // fails; the ones before it have taken effect.
    if (Sqlite().sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        FailDb(db, what);
}

// Text the program can hold: valid UTF-8 whose every character exists in Windows-1250,
// without control characters (a stray CR or tab in a name would show in every list).
bool IsProgramText(const std::string &text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return false;
    // Bytes from 0x80 up pass the loop above and are judged here: what the conversion cannot carry
    // comes back different from the original.
    return QXToUtf8(Utf8ToQX(text)) == text;
}

bool ParseInteger(const std::string &text, int64_t &value)
{
    // "-42" starts at index 1, collects 4, then 42, and is negated at the end. An empty text, a
    // lone "-" and a leading "+" are refused, and leading zeros count towards the digit limit.
    // After a refusal value may hold the digits read so far.
    size_t start = text.size() > 0 && text[0] == '-' ? 1 : 0;
    if (text.size() == start || text.size() - start > kMaxDigits)
        return false;
    value = 0;
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    if (start)
        value = -value;
    return true;
}

void LoadTable(sqlite3 *db, const TableSpec &table, const std::string &folder)
{
    const std::string file = std::string(table.Name) + ".csv";
    const auto records = ReadLexikonCsv(ReadFile(folder + "/" + file), file);
    if (records.empty())
        FailAt(file, 1, "chybí řádek se jmény sloupců");
    std::string expected;
    for (const char *column : table.Columns)
        expected += (expected.empty() ? "" : ",") + std::string(column);
    std::string header;
    for (const auto &field : records[0])
        header += (header.empty() ? "" : ",") + field;
    if (header != expected)
        FailAt(file, 1, "sloupce \"" + header + "\", očekávány \"" + expected + "\"");

    // Table and column names cannot be bound as parameters, so they are pasted in from Tables,
    // while field values go through the marks. For region this gives "INSERT INTO region
    // (code,name) VALUES (?,?)".
    std::string sql = "INSERT INTO " + std::string(table.Name) + " (" + expected + ") VALUES (";
    for (size_t i = 0; i < table.Columns.size(); ++i)
        sql += i ? ",?" : "?";
    sql += ")";
    sqlite3_stmt *raw = nullptr;
    if (Sqlite().sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
        FailDb(db, file);
    // The statement is finalized on a throw as well. sqlite3_close refuses a connection that still
    // has an open statement.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> insert(raw, Sqlite().sqlite3_finalize);

    for (size_t r = 1; r < records.size(); ++r) {
        const auto &record = records[r];
        // Record number and line number agree here: a quoted line break in an earlier record has
        // already failed the header, text or integer check.
        const size_t line = r + 1;
        if (record.size() != table.Columns.size())
            FailAt(file, line, std::to_string(record.size()) + " polí, očekáváno " +
                                   std::to_string(table.Columns.size()));
        // The statement is prepared once and reset for each row. A reset keeps the old bindings,
        // but the count check above makes sure that every parameter is bound anew.
        Sqlite().sqlite3_reset(insert.get());
        for (size_t c = 0; c < record.size(); ++c) {
            const std::string &field = record[c];
            // SQLite numbers parameters from 1.
            const int index = static_cast<int>(c + 1);
            if (IsTextColumn(table.Columns[c])) {
                if (!IsProgramText(field))
                    FailAt(file, line, std::string("sloupec ") + table.Columns[c] + ": znaky mimo kódovou stránku");
                Sqlite().sqlite3_bind_text(insert.get(), index, field.data(), static_cast<int>(field.size()),
                                  SQLITE_TRANSIENT);
                continue;
            }
            int64_t value = 0;
            if (!ParseInteger(field, value))
                FailAt(file, line, std::string("sloupec ") + table.Columns[c] + ": \"" + field + "\" není celé číslo");
            Sqlite().sqlite3_bind_int64(insert.get(), index, value);
        }
        // Constraints are checked by this step, so a duplicate key or a missing parent row is
        // reported with the file and line that caused it.
        if (Sqlite().sqlite3_step(insert.get()) != SQLITE_DONE)
            FailAt(file, line, Sqlite().sqlite3_errmsg(db));
    }
}

// name_key of every row, through the one function the reader uses for a search text.
void KeyFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto *text = reinterpret_cast<const char *>(Sqlite().sqlite3_value_text(argv[0]));
    // An SQL NULL arrives as a null pointer and gets the key of an empty name.
    const std::string key = LexikonKey(Utf8ToQX(text ? text : ""));
    Sqlite().sqlite3_result_text(context, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

std::string Trimmed(const std::string &text)
{
    // A text of blanks alone gives an empty string, which BuildLexikon refuses as a missing
    // version.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::vector<std::vector<std::string>> ReadLexikonCsv(std::string_view text, const std::string &name)
{
    // Each pass of the outer loop reads one field and then lets the character after it decide: a
    // comma keeps the record open, a line end or the end of the text closes it. An empty text
    // gives no records. A blank line gives a record with one empty field, which LoadTable refuses
    // by its field count.
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    size_t line = 1;
    // The line where the current record began. An unclosed quote is noticed only at the end of the
    // text, where line has already moved on.
    size_t recordLine = 1;
    size_t i = 0;
    auto append = [&](char c) {
        if (field.size() >= kMaxField)
            FailAt(name, line, "pole delší než " + std::to_string(kMaxField) + " bajtů");
        field += c;
    };
    while (i < text.size()) {
        // one field
        if (text[i] == '"') {
            ++i;
            for (;;) {
                if (i >= text.size())
                    FailAt(name, recordLine, "neukončené uvozovky");
                if (text[i] == '"') {
                    // A doubled quote stands for one quote character and a single one closes the
                    // field, so "A ""B""" in the file becomes A "B".
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        append('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (text[i] == '\n')
                    ++line;
                append(text[i++]);
            }
            if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r')
                FailAt(name, line, "za uvozovkami pokračuje text");
        } else {
            while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                if (text[i] == '"')
                    FailAt(name, line, "uvozovky uvnitř pole bez uvozovek");
                append(text[i++]);
            }
        }
        record.push_back(std::move(field));
        // A moved-from string has no guaranteed content, so it is cleared before the next field is
        // collected.
        field.clear();
        if (i < text.size() && text[i] == ',') {
            ++i;
            if (i < text.size())
                continue;
            record.emplace_back();  // a comma ends the text: one more, empty field
        }
        if (i < text.size() && text[i] == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n')
                FailAt(name, line, "znak CR bez LF");
            ++i;
        }
        if (i < text.size())
            ++i;  // the LF
        records.push_back(std::move(record));
        record.clear();
        // Line ends inside quotes were counted while reading the field; this counts the one that
        // closed the record.
        recordLine = ++line;
    }
    return records;
}

std::string LexikonKey(const TQXString &name)
{
    // KeyFunction stores what this returns, so after a change here a database built earlier still
    // holds keys in the old form.
    TQXString upper(name);
    upper.ToUpper();
    return QXToUtf8(upper);
}

void BuildLexikon(const std::string &folder, const std::string &target)
{
    sqlite3 *raw = nullptr;
    const int rc = Sqlite().sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // sqlite3_open_v2 can hand back a connection even when it fails, so the owner takes it before
    // rc is checked. FailDb still needs it for the message.
    Database db(raw, Sqlite().sqlite3_close);
    if (rc != SQLITE_OK)
        FailDb(raw, "nelze vytvořit databázi");

    // SQLite's small allocations from its own slots: the load makes some for every row.
    Sqlite().sqlite3_db_config(raw, SQLITE_DBCONFIG_LOOKASIDE, nullptr, 1024, 2000);
    // No rollback journal: a failed build throws the whole database away.
    Exec(raw, "PRAGMA foreign_keys = ON; PRAGMA journal_mode = OFF", "nastavení databáze");
    Exec(raw, ReadFile(folder + "/lexikon.sql"), "lexikon.sql");
    // SQLite ignores a change of foreign_keys inside a transaction, so the settings have to come
    // before this.
    Exec(raw, "BEGIN", "začátek zápisu");
    for (const TableSpec &table : Tables())
        LoadTable(raw, table, folder);

    // The function exists on this connection only and must be registered before the UPDATE that
    // calls it.
    if (Sqlite().sqlite3_create_function(raw, "lexikon_key", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &KeyFunction,
                                nullptr, nullptr) != SQLITE_OK)
        FailDb(raw, "funkce lexikon_key");
    Exec(raw, "UPDATE municipality SET name_key = lexikon_key(name); UPDATE place SET name_key = lexikon_key(name)",
         "klíče jmen");

    // The line end after the version is trimmed first, because IsProgramText would refuse it as a
    // control character. A line break inside the version is still refused.
    const std::string version = Trimmed(ReadFile(folder + "/version.txt"));
    if (version.empty() || !IsProgramText(version))
        Fail("version.txt: chybí verze dat");
    sqlite3_stmt *meta = nullptr;
    if (Sqlite().sqlite3_prepare_v2(raw, "INSERT INTO meta (key, value) VALUES ('data_version', ?1)", -1, &meta, nullptr) !=
        SQLITE_OK)
        FailDb(raw, "meta");
    Sqlite().sqlite3_bind_text(meta, 1, version.c_str(), -1, SQLITE_TRANSIENT);
    const int stepped = Sqlite().sqlite3_step(meta);
    // No owner holds this statement, so it is finalized before the result is checked; a throw with
    // it open would keep the connection from closing.
    Sqlite().sqlite3_finalize(meta);
    if (stepped != SQLITE_DONE)
        FailDb(raw, "meta");
    Exec(raw, "PRAGMA user_version = " + std::to_string(kLexikonSchemaVersion), "verze schématu");
    // VACUUM cannot run inside a transaction, so the commit comes first.
    Exec(raw, "COMMIT", "konec zápisu");
    // a compact file whose bytes depend only on the rows and their order
    Exec(raw, "VACUUM", "VACUUM");

    // sqlite3_serialize returns a copy in SQLite's own memory, which has to go back through
    // sqlite3_free.
    sqlite3_int64 size = 0;
    std::unique_ptr<unsigned char, void (*)(void *)> bytes(Sqlite().sqlite3_serialize(raw, "main", &size, 0), Sqlite().sqlite3_free);
    if (!bytes)
        FailDb(raw, "nelze uložit databázi");
    std::string error;
    if (!os::WriteFileAtomic(target, bytes.get(), static_cast<size_t>(size), &error, 0644))
        Fail(error);
}
