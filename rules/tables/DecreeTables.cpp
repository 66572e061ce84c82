// Reader of the decree table files.
//
// Format: UTF-8 text, one record per line, fields separated by commas. A field may be quoted
// with '"' (a doubled '"' inside stands for one) so that texts can hold commas. Lines that
// start with '#' and empty lines are comments. The first other line is the header: the exact
// column names of the table, in order. Integers are decimal; real numbers use a full stop.
// An empty field means "no value" and is allowed only where the table says so.
//
// Refused, with the file and the line: a file that cannot be read, is larger than the limit or
// is not valid UTF-8; a wrong header; a line with another number of fields; a field that is no
// number or lies outside its column's bounds; text the Windows-1250 code page cannot hold; rows
// whose edition range overlaps another group of the table; and each table's own rules
// (unbalanced classification groups, repeated keys where a key must be unique).
#include "DecreeTables.h"

#include "KnownFolders.h"
#include "System.h"
#include "QXException.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace
{

// The largest shipped table has about 900 lines of some 60 bytes; the limits leave room for
// the full published tables while keeping a damaged file from taking memory or time.
constexpr size_t MaxFileBytes = 1u << 20;
// The length is measured without the line end and covers comment lines too, since ReadRecords
// tests it before it skips them.
constexpr size_t MaxLineBytes = 4096;
// Selection-table texts are shown in one line of a list.
constexpr size_t MaxTextBytes = 255;
// Row indexes of a table are kept in 16 bits by the selection controls.
constexpr size_t MaxRows = 65000;

[[noreturn]] void Fail(const std::string &label, size_t line, const std::string &reason)
{
    std::string message = "Tabulka vyhlášky \"" + label + "\"";
    if (line)
        message += ", řádek " + std::to_string(line);
    throw EQXException(Utf8ToQX(message + ": " + reason));
}

// Checks the structure of the bytes: each lead byte must be followed by as many continuation bytes
// as it announces. The length test and the code page test in ReadRecords both work on text that
// has passed here.
bool ValidUtf8(const std::string &s)
{
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // n is the number of bytes that must follow the lead byte; 4 marks a byte that cannot
        // start a character, such as a lone continuation byte. For "č", the bytes C4 8D, n is 1
        // and i moves on by 2.
        const size_t n = c < 0x80             ? 0
                         : (c & 0xE0) == 0xC0 ? 1
                         : (c & 0xF0) == 0xE0 ? 2
                         : (c & 0xF8) == 0xF0 ? 3
                                              : 4;
        if (n == 4)
            return false;
        // The end of the text is tested before the byte is read, so a character cut off at the end
        // of a line is refused and not read past.
        for (size_t k = 1; k <= n; ++k)
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n + 1;
    }
    return true;
}

// The Opt kinds accept an empty field; the other three refuse it.
enum class TKind { Int, OptInt, Real, OptReal, Text, OptText };

// Min and Max are inclusive and are tested for the numeric kinds only, so text columns leave them
// at 0. They are doubles so that one pair serves whole and real columns; 4294967295 is still held
// exactly.
struct TColumn {
    const char *Name;
    TKind Kind;
    double Min = 0;
    double Max = 0;
};

// An integer column fills both Int and Real, a real column only Real, a text column only Text. An
// empty field leaves zeros, so a reader that must tell 0 from "no value" has to look at Empty.
struct TCell {
    bool Empty = true;
    int64_t Int = 0;
    double Real = 0;
    std::string Text;
};

// Line counts from 1 and includes comment and empty lines, so it matches what an editor shows.
// Cells stand in the order of the table's columns, and the readers address them by position.
struct TRecord {
    size_t Line = 0;
    std::vector<TCell> Cells;
};

// Splits one line into fields; false when a quote is not closed.
bool SplitFields(const std::string &line, std::vector<std::string> &fields)
{
    // The line a,"b,c", gives three fields: a, then b,c, then an empty one, because a comma at the
    // end of the line still opens a field.
    fields.clear();
    std::string field;
    size_t i = 0;
    for (;;) {
        field.clear();
        // A quote has a meaning only as the first character of a field; further inside an unquoted
        // field it is kept as plain text.
        if (i < line.size() && line[i] == '"') {
            for (++i;; ++i) {
                if (i >= line.size())
                    return false;
                if (line[i] == '"') {
                    // The second quote of a doubled pair is consumed here. Without the extra step
                    // it would be taken for the closing quote in the next round.
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i];
            }
            // After the closing quote only a comma or the end of the line may follow, so "ab"c is
            // refused with the same result as an unclosed quote.
            if (i < line.size() && line[i] != ',')
                return false;
        } else {
            while (i < line.size() && line[i] != ',')
                field += line[i++];
        }
        fields.push_back(field);
        // The end is tested after the field is stored and before a comma is skipped; this is what
        // lets a trailing comma yield its empty last field.
        if (i >= line.size())
            return true;
        ++i; // the comma
    }
}

// Accepts an optional minus and decimal digits, nothing else: no plus sign, no spaces. On failure
// value keeps what it held.
bool ParseInt(const std::string &s, int64_t &value)
{
    // Twelve characters are enough for the widest column bound, 4294967295, and far too few to
    // overflow the 64-bit sum below, so the loop needs no overflow test.
    if (s.empty() || s.size() > 12)
        return false;
    size_t i = s[0] == '-' ? 1 : 0;
    // A minus sign with no digit after it is no number.
    if (i == s.size())
        return false;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 + (s[i] - '0');
    }
    value = s[0] == '-' ? -v : v;
    return true;
}

bool ParseReal(const std::string &s, double &value)
{
    // The character set keeps out exponents, spaces and words such as "inf", which stream or
    // library parsing might otherwise accept. It does not check their order; that is left to the
    // stream below.
    if (s.empty() || s.size() > 24 || s.find_first_not_of("0123456789.-") != std::string::npos)
        return false;
    std::istringstream in(s);
    // The classic locale fixes the full stop as the decimal separator, whatever locale the program
    // has set; under a Czech one a comma would be expected.
    in.imbue(std::locale::classic());
    in >> value;
    // The whole field must have been used up: 1.2.3 consists of allowed characters but does not
    // read as one number to its end, so it is refused.
    return in && in.peek() == std::char_traits<char>::eof() && std::isfinite(value);
}

// Formats a column bound for an error message. The default precision of six digits would show
// 4294967295 as 4.29497e+09; twelve digits print it in full.
std::string Number(double v)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(12);
    out << v;
    return out.str();
}

// Reads the text against the columns and hands each record to the table's reader; one
// record is reused, so a large table costs no allocation per row.
template <class Fn>
void ReadRecords(const std::string &label, const std::string &text, const std::vector<TColumn> &columns,
                 Fn &&use)
{
    // Tested before anything is parsed. LoadDecreeTables relies on this check: for a file that is
    // too large it passes a filler text one byte over the limit to get this message.
    if (text.size() > MaxFileBytes)
        Fail(label, 0, "soubor je větší než " + std::to_string(MaxFileBytes) + " bajtů");
    std::vector<std::string> fields;
    TRecord record;
    // The cells are sized once to the columns, so cell i belongs to column i for the whole run.
    record.Cells.resize(columns.size());
    size_t count = 0;
    bool header = false;
    size_t lineNo = 0;
    std::string line;
    // A last line without a line feed is still read, while a line feed at the very end does not
    // produce an extra empty line, because pos then equals the size.
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        line.assign(text, pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Files with CR LF line ends are accepted; a CR left in place would become part of the
        // last field and would also spoil the header comparison.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > MaxLineBytes)
            Fail(label, lineNo, "řádek je delší než " + std::to_string(MaxLineBytes) + " bajtů");
        if (!ValidUtf8(line))
            Fail(label, lineNo, "text není v kódování UTF-8");
        // Skipped lines have already been counted and checked for length and encoding, so a broken
        // comment is refused as well. They may stand before the header too.
        if (line.empty() || line[0] == '#')
            continue;
        if (!SplitFields(line, fields))
            Fail(label, lineNo, "neuzavřené uvozovky");
        // The header is compared as raw text, not by its fields, so quoted names or added spaces
        // are refused even though they would split into the same fields.
        if (!header) {
            std::string expected;
            for (const TColumn &c : columns)
                expected += (expected.empty() ? "" : ",") + std::string(c.Name);
            if (line != expected)
                Fail(label, lineNo, "hlavička musí znít \"" + expected + "\"");
            header = true;
            continue;
        }
        // Once this holds, the loop below can index fields and record.Cells by the column number.
        if (fields.size() != columns.size())
            Fail(label, lineNo,
                 "očekáváno " + std::to_string(columns.size()) + " polí, nalezeno " +
                     std::to_string(fields.size()));
        // Only data records count towards the limit, not comments or the header.
        if (++count > MaxRows)
            Fail(label, lineNo, "tabulka má více než " + std::to_string(MaxRows) + " řádků");
        record.Line = lineNo;
        for (size_t i = 0; i < columns.size(); ++i) {
            const TColumn &c = columns[i];
            const std::string &f = fields[i];
            TCell &cell = record.Cells[i];
            // The cell still holds the previous record's values, so it is reset in full; otherwise
            // an empty optional field would show the number of the row above. A quoted empty
            // field, "", counts as empty as well.
            cell.Empty = f.empty();
            cell.Int = 0;
            cell.Real = 0;
            cell.Text.clear();
            const bool optional =
                c.Kind == TKind::OptInt || c.Kind == TKind::OptReal || c.Kind == TKind::OptText;
            if (cell.Empty && !optional)
                Fail(label, lineNo, "pole \"" + std::string(c.Name) + "\" nesmí být prázdné");
            if (!cell.Empty) {
                if (c.Kind == TKind::Int || c.Kind == TKind::OptInt) {
                    if (!ParseInt(f, cell.Int))
                        Fail(label, lineNo,
                             "pole \"" + std::string(c.Name) + "\": \"" + f + "\" není celé číslo");
                    // The bounds are compared in Real for both numeric kinds. Integers of at most
                    // twelve characters convert to double without loss, so the comparison is
                    // exact.
                    cell.Real = static_cast<double>(cell.Int);
                } else if (c.Kind == TKind::Real || c.Kind == TKind::OptReal) {
                    if (!ParseReal(f, cell.Real))
                        Fail(label, lineNo, "pole \"" + std::string(c.Name) + "\": \"" + f + "\" není číslo");
                } else {
                    if (f.size() > MaxTextBytes)
                        Fail(label, lineNo,
                             "pole \"" + std::string(c.Name) + "\" je delší než " +
                                 std::to_string(MaxTextBytes) + " bajtů");
                    // The trial conversion looks for characters the code page lacks: each one
                    // replaced by '?' raises the number of question marks. Marks already in the
                    // text are counted first, so "Kolik?" gives 1 and 1 and passes.
                    const TQXString converted = Utf8ToQX(f);
                    size_t before = 0, after = 0;
                    for (char ch : f)
                        before += ch == '?';
                    for (uint32_t k = 0; k < converted.Length(); ++k)
                        after += converted[k] == '?';
                    if (after != before)
                        Fail(label, lineNo,
                             "pole \"" + std::string(c.Name) + "\" obsahuje znak mimo kódovou stránku 1250");
                    // The cell keeps the UTF-8 form. Readers compare kinds, names and list letters
                    // in it directly and convert with Cp only what they store as display text.
                    cell.Text = f;
                }
                // This lies inside the test for a filled field, so an empty optional cell may hold
                // 0 although its column starts at 1.
                const bool numeric = c.Kind != TKind::Text && c.Kind != TKind::OptText;
                if (numeric && (cell.Real < c.Min || cell.Real > c.Max))
                    Fail(label, lineNo,
                         "pole \"" + std::string(c.Name) + "\": " + f + " leží mimo rozsah " + Number(c.Min) +
                             " až " + Number(c.Max));
            }
        }
        // The record is valid only during the call, since the next line overwrites it; a reader
        // must copy what it wants to keep.
        use(static_cast<const TRecord &>(record));
    }
    // A text with nothing but comments is refused, whereas one with a header and no records is
    // accepted and adds no rows.
    if (!header)
        Fail(label, 0, "chybí hlavička");
}

// Every table starts with the edition range "od", "do".
constexpr TColumn From{"od", TKind::Int, 1, 16};
// The limit of 16 lets the readers narrow an edition to uint8_t without loss and keeps the loops
// of GroupFor short of the type's end.
constexpr TColumn To{"do", TKind::Int, 1, 16};

// Finds or creates the row group for the edition range in cells 0 and 1, so it fits only tables
// whose first two columns are From and To. The reference points into the table's vector and may
// become invalid when another group is added; the readers therefore ask for it again for each
// record.
template <class Row>
typename TEditionTable<Row>::Group &GroupOf(TEditionTable<Row> &table, const std::string &label,
                                            const TRecord &r)
{
    const auto from = static_cast<uint8_t>(r.Cells[0].Int), to = static_cast<uint8_t>(r.Cells[1].Int);
    if (from > to)
        Fail(label, r.Line, "vydání \"od\" je větší než \"do\"");
    // Null means that the range shares an edition with a group of another range. Two groups may
    // not cover the same edition, or its rows would be ambiguous.
    auto *group = table.GroupFor(from, to);
    if (group == nullptr)
        Fail(label, r.Line,
             "rozsah vydání " + std::to_string(from) + " až " + std::to_string(to) +
                 " se překrývá s jinou skupinou tabulky");
    return *group;
}

// Converts a text cell to the program's code page. ReadRecords has already tried the same
// conversion, so no character is lost here; an empty cell gives an empty text.
TQXString Cp(const TCell &cell)
{
    return Utf8ToQX(cell.Text);
}

// Reads the rows of 14 coefficients and then builds one key index per edition group. KpIndex runs
// parallel to the groups of t.Kp: index n belongs to group n.
void ReadKp(const std::string &label, const std::string &text, TDecreeTables &t)
{
    std::vector<TColumn> columns{From, To, {"klic", TKind::Int, 1, 2147483647}};
    static const char *const names[14] = {"k0", "k1", "k2", "k3",  "k4",  "k5",  "k6",
                                          "k7", "k8", "k9", "k10", "k11", "k12", "k13"};
    for (const char *n : names)
        columns.push_back({n, TKind::Int, 0, 65535});
    ReadRecords(label, text, columns, [&](const TRecord &r) {
        TKpRow row;
        row.Key = static_cast<int32_t>(r.Cells[2].Int);
        // The first three cells are the edition range and the key, so k0 is cell 3 and k13 is cell
        // 16.
        for (size_t i = 0; i < 14; ++i)
            row.Kp[i] = static_cast<uint16_t>(r.Cells[3 + i].Int);
        GroupOf(t.Kp, label, r).Rows.push_back(row);
    });
    // The indexes are rebuilt from scratch after the rows are in place, because they refer to rows
    // by position.
    t.KpIndex.clear();
    for (const auto &group : t.Kp.Groups()) {
        std::unordered_map<int32_t, uint32_t> index;
        // emplace does not overwrite, so for a key listed twice in a group the first row is the
        // one found.
        for (uint32_t i = 0; i < group.Rows.size(); ++i)
            index.emplace(group.Rows[i].Key, i);
        t.KpIndex.push_back(std::move(index));
    }
}

void ReadKpColumns(const std::string &label, const std::string &text, TDecreeTables &t)
{
    const std::vector<TColumn> columns{From,
                                       To,
                                       {"druh", TKind::Int, 0, 254},
                                       {"podtyp", TKind::Int, 0, 255},
                                       {"sloupec", TKind::Int, 0, 100}};
    ReadRecords(label, text, columns, [&](const TRecord &r) {
        const TKpColumnRow row{static_cast<uint8_t>(r.Cells[2].Int), static_cast<uint8_t>(r.Cells[3].Int),
                               static_cast<uint8_t>(r.Cells[4].Int)};
        // The column's bounds of 0 to 100 still let 14 to 99 through; this test closes the gap and
        // leaves 100 as the single value beyond the 14 coefficient columns of ReadKp.
        if (row.Column > 13 && row.Column != 100)
            Fail(label, r.Line, "sloupec musí být 0 až 13 nebo 100");
        auto &group = GroupOf(t.KpColumns, label, r);
        // Rows are matched in any order, so one kind may not have both kinds of row, nor one
        // subtype twice.
        for (const TKpColumnRow &other : group.Rows)
            if (other.Kind == row.Kind &&
                (other.Subtype == row.Subtype || other.Subtype == 255 || row.Subtype == 255))
                Fail(label, r.Line,
                     "druh " + std::to_string(row.Kind) + " s podtypem " + std::to_string(row.Subtype) +
                         " už skupina vydání má");
        group.Rows.push_back(row);
    });
}

// Reads a tree written as a flat list: S opens a group, E closes it, P is an entry. The nesting is
// checked while reading, separately for each edition group, and the lookup indexes are built once
// all rows are in place.
void ReadSkp(const std::string &label, const std::string &text, TDecreeTables &t)
{
    const std::vector<TColumn> columns{From,
                                       To,
                                       {"radek", TKind::Text},
                                       {"czcc", TKind::Int, 0, 4294967295.0},
                                       {"skp", TKind::OptInt, 1, 999999999},
                                       {"ki", TKind::OptInt, 1, 65535},
                                       {"text", TKind::OptText}};
    std::vector<int> depth; // open groups per group of the table
    std::vector<size_t> lastLine;
    ReadRecords(label, text, columns, [&](const TRecord &r) {
        auto &group = GroupOf(t.Skp, label, r);
        // The position of the group in the table serves as the index of its counters. New groups
        // are appended at the end, so the number of an existing one does not change.
        const size_t g = static_cast<size_t>(&group - t.Skp.Groups().data());
        if (depth.size() <= g) {
            depth.resize(g + 1, 0);
            lastLine.resize(g + 1, 0);
        }
        // Kept for the final check, which can then point to the last record of the group that was
        // left open.
        lastLine[g] = r.Line;
        const std::string &kind = r.Cells[2].Text;
        TSkpRow row;
        row.Czcc = static_cast<uint32_t>(r.Cells[3].Int);
        if (kind == "S" || kind == "E") {
            if (!r.Cells[4].Empty || !r.Cells[5].Empty)
                Fail(label, r.Line, "řádek skupiny nemá kód SKP ani Ki");
            // One comparison covers two rules: S with an empty text and E with a filled text both
            // make the sides equal and are refused.
            if ((kind == "S") == r.Cells[6].Empty)
                Fail(label, r.Line,
                     kind == "S" ? "začátek skupiny musí mít název" : "konec skupiny nemá text");
            row.Skp = kind == "S" ? SKP_GROUP_BEGIN : SKP_GROUP_END;
            // Closing is checked at once, so an E before its S is caught even when the totals
            // would match at the end of the group.
            if (kind == "E" && --depth[g] < 0)
                Fail(label, r.Line, "konec skupiny bez jejího začátku");
            if (kind == "S")
                ++depth[g];
        } else if (kind == "P") {
            if (r.Cells[4].Empty || r.Cells[6].Empty)
                Fail(label, r.Line, "položka musí mít kód SKP a text");
            row.Skp = static_cast<uint32_t>(r.Cells[4].Int);
            // A missing ki is stored as 0. The column starts at 1, so 0 cannot be a real value,
            // and the index code below reads it as "none".
            row.Ki = static_cast<uint16_t>(r.Cells[5].Empty ? 0 : r.Cells[5].Int);
        } else {
            Fail(label, r.Line, "pole \"radek\" musí být S, E nebo P");
        }
        row.Text = Cp(r.Cells[6]);
        group.Rows.push_back(std::move(row));
    });
    // A depth above 0 means an S without its E. Negative depths cannot reach this point, since
    // they have failed on their own line.
    for (size_t g = 0; g < depth.size(); ++g)
        if (depth[g] != 0)
            Fail(label, lastLine[g], "skupina vydání končí s neuzavřenou skupinou třídění");
    t.SkpIndex.clear();
    for (auto &group : t.Skp.MutableGroups()) {
        // Each group is closed with an end row so that a walk through the rows can stop at it; a
        // group that already ends with one gets no second.
        if (group.Rows.empty() || group.Rows.back().Skp != SKP_TABLE_END) {
            TSkpRow end;
            end.Skp = SKP_TABLE_END;
            group.Rows.push_back(end);
        }
        TSkpIndex index;
        const auto &rows = group.Rows;
        // Entries are indexed under the full code and under the code without its last digit and
        // last three digits: 461234 is entered as 461234, 46123 and 461. That allows a lookup by a
        // shortened code.
        static const uint32_t divisors[3] = {1, 10, 1000};
        for (uint32_t i = 0; i < rows.size(); ++i) {
            if (rows[i].IsEntry())
                for (int pass = 0; pass < 3; ++pass) {
                    index.Text[pass].emplace(rows[i].Skp / divisors[pass], i);
                    // The Ki index takes only entries that have a coefficient, so a search there
                    // passes over entries that carry just a text.
                    if (rows[i].Ki)
                        index.Ki[pass].emplace(rows[i].Skp / divisors[pass], i);
                }
            if (rows[i].Skp == SKP_TABLE_END)
                continue;
            // A heading has no coefficient of its own, so its Czcc leads to the first row below
            // the run of headings. With rows S, S, P, where P has a ki, the codes of all three
            // point to P. When the row reached has no ki, no index entry is made.
            uint32_t j = i;
            while (j < rows.size() && rows[j].Skp == SKP_GROUP_BEGIN)
                ++j;
            if (j < rows.size() && rows[j].Ki)
                index.Czcc.emplace(rows[i].Czcc, j);
        }
        t.SkpIndex.push_back(std::move(index));
    }
}

void ReadSkpCodes(const std::string &label, const std::string &text, TDecreeTables &t)
{
    const std::vector<TColumn> columns{From,
                                       To,
                                       {"druh", TKind::Int, 0, 254},
                                       {"podtyp", TKind::Int, 0, 255},
                                       {"podtyp2", TKind::Int, 0, 255},
                                       {"kod", TKind::Int, 1, 4294967295.0}};
    // Rows are kept in file order and repeated keys are accepted; the bounds alone decide whether
    // a row is valid.
    ReadRecords(label, text, columns, [&](const TRecord &r) {
        GroupOf(t.SkpCodes, label, r)
            .Rows.push_back({static_cast<uint8_t>(r.Cells[2].Int), static_cast<uint8_t>(r.Cells[3].Int),
                             static_cast<uint8_t>(r.Cells[4].Int), static_cast<uint32_t>(r.Cells[5].Int)});
    });
}

void ReadK5Places(const std::string &label, const std::string &text, TDecreeTables &t)
{
    const std::vector<TColumn> columns{From, To, {"seznam", TKind::Text}, {"kod_ku", TKind::Int, 1, 9999999}};
    ReadRecords(label, text, columns, [&](const TRecord &r) {
        const std::string &list = r.Cells[2].Text;
        // This must come before the choice of the list below, which would treat each letter other
        // than A as B.
        if (list != "A" && list != "B")
            Fail(label, r.Line, "pole \"seznam\" musí být A nebo B");
        // The two lists are separate tables with their own edition groups. A range in A may
        // therefore overlap one in B, and the same code may stand in both; only a repeat within
        // one group of one list is refused.
        auto &group = GroupOf(list == "A" ? t.K5ListA : t.K5ListB, label, r);
        const auto code = static_cast<uint32_t>(r.Cells[3].Int);
        for (uint32_t other : group.Rows)
            if (other == code)
                Fail(label, r.Line, "katastrální území " + std::to_string(code) + " je v seznamu už uvedeno");
        group.Rows.push_back(code);
    });
}

void ReadK5Choices(const std::string &label, const std::string &text, TDecreeTables &t)
{
    const std::vector<TColumn> columns{From, To, {"id", TKind::Int, 0, 4}, {"text", TKind::Text}};
    ReadRecords(label, text, columns, [&](const TRecord &r) {
        auto &group = GroupOf(t.K5Choices, label, r);
        // The id is not stored: it is the position of the text in the group. A gap, a repeat or a
        // wrong order would shift the texts, so each id must equal the number of rows read so far.
        if (static_cast<size_t>(r.Cells[2].Int) != group.Rows.size())
            Fail(label, r.Line,
                 "třídy K5 musí jít po sobě od 0 (očekáváno id " + std::to_string(group.Rows.size()) + ")");
        group.Rows.push_back(Cp(r.Cells[3]));
    });
    // The bound on id and the running order already prevent a sixth class, so this catches groups
    // that stopped early. It can run only after the whole text is read, because groups may
    // alternate in the file.
    for (const auto &group : t.K5Choices.Groups())
        if (group.Rows.size() != 5)
            Fail(label, 0,
                 "skupina vydání " + std::to_string(group.From) + " až " + std::to_string(group.To) +
                     " musí mít právě pět tříd K5");
}

void ReadLandMunicipalities(const std::string &label, const std::string &text, TDecreeTables &t)
{
    const std::vector<TColumn> columns{From,
                                       To,
                                       {"krok", TKind::Int, 1, 2},
                                       {"kod_obce", TKind::Int, 1, 999999},
                                       {"cena", TKind::Real, 0.01, 100000}};
    ReadRecords(label, text, columns, [&](const TRecord &r) {
        auto &group = GroupOf(t.LandMunicipalities, label, r);
        const TLandMunicipalityRow row{static_cast<uint8_t>(r.Cells[2].Int),
                                       static_cast<uint32_t>(r.Cells[3].Int), r.Cells[4].Real};
        // The municipality alone is the key: a second row for it is refused even when its krok
        // differs.
        for (const TLandMunicipalityRow &other : group.Rows)
            if (other.Municipality == row.Municipality)
                Fail(label, r.Line, "obec " + std::to_string(row.Municipality) + " už skupina vydání má");
        group.Rows.push_back(row);
    });
}

void ReadLandPriceCodes(const std::string &label, const std::string &text, TDecreeTables &t)
{
    const std::vector<TColumn> columns{From,
                                       To,
                                       {"kod", TKind::Int, 0, 127},
                                       {"cena", TKind::OptReal, 0.01, 100000},
                                       {"nasobek", TKind::OptReal, 0.01, 100}};
    ReadRecords(label, text, columns, [&](const TRecord &r) {
        // Equal emptiness means that both fields are filled or both are empty; exactly one must be
        // given.
        if (r.Cells[3].Empty == r.Cells[4].Empty)
            Fail(label, r.Line, "vyplňte buď cenu, nebo násobek");
        auto &group = GroupOf(t.LandPriceCodes, label, r);
        // The flag in the middle tells how to read the number after it: true for a multiple, false
        // for a price. A row with an empty cena and nasobek 1.5 is stored as true and 1.5.
        const TLandPriceCodeRow row{static_cast<int32_t>(r.Cells[2].Int), !r.Cells[4].Empty,
                                    r.Cells[4].Empty ? r.Cells[3].Real : r.Cells[4].Real};
        for (const TLandPriceCodeRow &other : group.Rows)
            if (other.Code == row.Code)
                Fail(label, r.Line, "kód ceny " + std::to_string(row.Code) + " už skupina vydání má");
        group.Rows.push_back(row);
    });
}

void ReadBpej(const std::string &label, const std::string &text, TDecreeTables &t)
{
    const std::vector<TColumn> columns{From, To, {"bpej", TKind::Int, 1, 99999}, {"cena", TKind::Int, 1, 1000000}};
    ReadRecords(label, text, columns, [&](const TRecord &r) {
        auto &group = GroupOf(t.Bpej, label, r);
        const TBpejRow row{static_cast<int32_t>(r.Cells[2].Int), static_cast<int32_t>(r.Cells[3].Int)};
        // The lookup searches by halves.
        if (!group.Rows.empty() && group.Rows.back().Code >= row.Code)
            Fail(label, r.Line, "kódy BPEJ musí ve skupině vydání stoupat");
        group.Rows.push_back(row);
    });
}

void ReadBpejFixed(const std::string &label, const std::string &text, TDecreeTables &t)
{
    const std::vector<TColumn> columns{From, To, {"bpej", TKind::Int, 1, 99999}, {"cena", TKind::Real, 0.01, 10000}};
    ReadRecords(label, text, columns, [&](const TRecord &r) {
        auto &group = GroupOf(t.BpejFixed, label, r);
        const TBpejFixedRow row{static_cast<int32_t>(r.Cells[2].Int), r.Cells[3].Real};
        // There is no demand on order here, unlike in ReadBpej, so a repeat has to be looked for
        // among all rows of the group.
        for (const TBpejFixedRow &other : group.Rows)
            if (other.Code == row.Code)
                Fail(label, r.Line, "BPEJ " + std::to_string(row.Code) + " už skupina vydání má");
        group.Rows.push_back(row);
    });
}

void ReadWellPrices(const std::string &label, const std::string &text, TDecreeTables &t)
{
    const std::vector<TColumn> columns{From,
                                       To,
                                       {"radek", TKind::Int, 0, 11},
                                       {"p0", TKind::Int, 0, 65535},
                                       {"p1", TKind::Int, 0, 65535},
                                       {"p2", TKind::Int, 0, 65535}};
    ReadRecords(label, text, columns, [&](const TRecord &r) {
        auto &group = GroupOf(t.WellPrices, label, r);
        // The row number is not stored; it is the index into Rows, which is why the rows must come
        // in order from 0.
        if (static_cast<size_t>(r.Cells[2].Int) != group.Rows.size())
            Fail(label, r.Line,
                 "řádky musí jít po sobě od 0 (očekáván řádek " + std::to_string(group.Rows.size()) + ")");
        TWellPriceRow row;
        for (size_t i = 0; i < 3; ++i)
            row.Price[i] = static_cast<uint16_t>(r.Cells[3 + i].Int);
        group.Rows.push_back(row);
    });
    // Checked at the end, when each group is complete. It ensures that the row indexes 0 to 11
    // exist in each group that is present.
    for (const auto &group : t.WellPrices.Groups())
        if (group.Rows.size() != 12)
            Fail(label, 0,
                 "skupina vydání " + std::to_string(group.From) + " až " + std::to_string(group.To) +
                     " musí mít právě 12 řádků");
}

void ReadCemeteryPrices(const std::string &label, const std::string &text, TDecreeTables &t)
{
    std::vector<TColumn> columns{From, To, {"material", TKind::Int, 0, 4}};
    static const char *const names[9] = {"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8"};
    for (const char *n : names)
        columns.push_back({n, TKind::Int, 0, 1000000});
    ReadRecords(label, text, columns, [&](const TRecord &r) {
        auto &group = GroupOf(t.CemeteryPrices, label, r);
        // The material is the position in Rows, so it has to run from 0 without gaps; the nine
        // prices of the row follow from cell 3 on.
        if (static_cast<size_t>(r.Cells[2].Int) != group.Rows.size())
            Fail(label, r.Line,
                 "materiály musí jít po sobě od 0 (očekáván materiál " + std::to_string(group.Rows.size()) + ")");
        TCemeteryPriceRow row;
        for (size_t i = 0; i < 9; ++i)
            row.Price[i] = static_cast<int32_t>(r.Cells[3 + i].Int);
        group.Rows.push_back(row);
    });
    // Only a group with too few materials can get here, as material 4 is the highest the column
    // admits.
    for (const auto &group : t.CemeteryPrices.Groups())
        if (group.Rows.size() != 5)
            Fail(label, 0,
                 "skupina vydání " + std::to_string(group.From) + " až " + std::to_string(group.To) +
                     " musí mít právě 5 materiálů");
}

// Works on the same S, E and P rows as ReadSkp and keeps the same depth count per edition group.
// It adds no end row and builds no index.
void ReadOutdoorWorks(const std::string &label, const std::string &text, TDecreeTables &t)
{
    const std::vector<TColumn> columns{From,
                                       To,
                                       {"radek", TKind::Text},
                                       {"kod", TKind::OptInt, 1, 999999},
                                       {"skupina", TKind::Int, 0, 255},
                                       {"text", TKind::OptText},
                                       {"jednotka", TKind::OptInt, 1, 10},
                                       {"cena", TKind::OptInt, 0, 10000000},
                                       {"ziv_min", TKind::OptInt, 0, 255},
                                       {"ziv_max", TKind::OptInt, 0, 255}};
    std::vector<int> depth;
    std::vector<size_t> lastLine;
    ReadRecords(label, text, columns, [&](const TRecord &r) {
        auto &group = GroupOf(t.OutdoorWorks, label, r);
        const size_t g = static_cast<size_t>(&group - t.OutdoorWorks.Groups().data());
        if (depth.size() <= g) {
            depth.resize(g + 1, 0);
            lastLine.resize(g + 1, 0);
        }
        lastLine[g] = r.Line;
        const std::string &kind = r.Cells[2].Text;
        TOutdoorWorksRow row;
        row.Group = static_cast<int32_t>(r.Cells[4].Int);
        if (kind == "S" || kind == "E") {
            // These positions are kod, jednotka, cena, ziv_min and ziv_max; skupina in cell 4 is
            // required on each kind of row.
            for (size_t i : {3u, 6u, 7u, 8u, 9u})
                if (!r.Cells[i].Empty)
                    Fail(label, r.Line, "řádek skupiny nemá kód, jednotku, cenu ani životnost");
            if ((kind == "S") == r.Cells[5].Empty)
                Fail(label, r.Line, kind == "S" ? "začátek skupiny musí mít název" : "konec skupiny nemá text");
            row.Code = kind == "S" ? SKP_GROUP_BEGIN : SKP_GROUP_END;
            if (kind == "E" && --depth[g] < 0)
                Fail(label, r.Line, "konec skupiny bez jejího začátku");
            if (kind == "S")
                ++depth[g];
        } else if (kind == "P") {
            if (r.Cells[3].Empty || r.Cells[5].Empty || r.Cells[6].Empty || r.Cells[7].Empty)
                Fail(label, r.Line, "položka musí mít kód, text, jednotku a cenu");
            // The lifetime is optional as a pair: one bound without the other is refused.
            if (r.Cells[8].Empty != r.Cells[9].Empty)
                Fail(label, r.Line, "životnost musí mít obě meze, nebo žádnou");
            row.Code = static_cast<uint32_t>(r.Cells[3].Int);
            row.Unit = static_cast<uint8_t>(r.Cells[6].Int);
            row.Price = static_cast<int32_t>(r.Cells[7].Int);
            // HasLifetime separates a missing lifetime from one of 0 to 0 years. Without a
            // lifetime both bounds are 0, so the comparison below passes.
            row.HasLifetime = !r.Cells[8].Empty;
            row.MinLifetime = static_cast<uint8_t>(r.Cells[8].Int);
            row.MaxLifetime = static_cast<uint8_t>(r.Cells[9].Int);
            if (row.MinLifetime > row.MaxLifetime)
                Fail(label, r.Line, "nejnižší životnost je větší než nejvyšší");
        } else {
            Fail(label, r.Line, "pole \"radek\" musí být S, E nebo P");
        }
        row.Text = Cp(r.Cells[5]);
        group.Rows.push_back(std::move(row));
    });
    for (size_t g = 0; g < depth.size(); ++g)
        if (depth[g] != 0)
            Fail(label, lastLine[g], "skupina vydání končí s neuzavřenou skupinou");
}

// A named entry may have rows for several edition ranges, which must not overlap.
template <class Row, class Same>
void AddPerEntry(std::vector<Row> &rows, Row row, const std::string &label, size_t line, Same same)
{
    // Unlike the grouped tables, overlap is judged for one entry at a time, so different entries
    // may have ranges that cross. The two ranges are inclusive: 1-3 and 3-7 share edition 3 and
    // are refused, 1-3 and 4-7 are accepted.
    if (row.From > row.To)
        Fail(label, line, "vydání od je větší než do");
    // The search covers all rows already in the vector, including those from another file with the
    // same reader, so an entry cannot be defined in both for the same edition.
    for (const Row &other : rows)
        if (same(other) && row.From <= other.To && other.From <= row.To)
            Fail(label, line, "položka se překrývá s jiným řádkem téhož rozsahu vydání");
    rows.push_back(std::move(row));
}

// Indexes the rows added since the index last covered them (all of them after a read).
template <class Row, class Name>
void IndexNamedRows(const std::vector<Row> &rows, TNamedRowIndex &index, Name name)
{
    // Fewer rows than the index covers means that the vector was replaced or cut, and the stored
    // positions no longer hold; the index then starts again from nothing.
    if (index.Covered > rows.size())
        index = TNamedRowIndex();
    // Positions are stored, not pointers, so they survive the growth of the vector. Under each
    // name they stand in ascending order.
    for (; index.Covered < rows.size(); ++index.Covered)
        index.Rows[name(rows[index.Covered])].push_back(static_cast<uint32_t>(index.Covered));
}

// Serves hodnoty.csv and budovy_hodnoty.csv; both fill t.Values, so table names share one space
// across the two files.
void ReadValues(const std::string &label, const std::string &text, TDecreeTables &t)
{
    const std::vector<TColumn> columns{From,
                                       To,
                                       {"tabulka", TKind::Text},
                                       {"index", TKind::Int, 0, 65535},
                                       {"hodnota", TKind::Real, 0, 1000000}};
    ReadRecords(label, text, columns, [&](const TRecord &r) {
        TDecreeValueRow row{static_cast<uint8_t>(r.Cells[0].Int), static_cast<uint8_t>(r.Cells[1].Int),
                            r.Cells[2].Text, static_cast<int32_t>(r.Cells[3].Int), r.Cells[4].Real};
        // The comparison takes its key from the record, because the row itself is moved into the
        // call.
        AddPerEntry(t.Values, std::move(row), label, r.Line, [&](const TDecreeValueRow &o) {
            return o.Table == r.Cells[2].Text && o.Index == r.Cells[3].Int;
        });
    });
    // Runs once per file; the second file adds only its own rows to the index.
    IndexNamedRows(t.Values, t.ValueIndex, [](const TDecreeValueRow &row) { return row.Table; });
}

// The counterpart of ReadValues for texts, used for volby.csv and budovy_volby.csv. An entry is
// identified by list and id.
void ReadTexts(const std::string &label, const std::string &text, TDecreeTables &t)
{
    const std::vector<TColumn> columns{
        From, To, {"seznam", TKind::Text}, {"id", TKind::Int, 0, 65535}, {"text", TKind::Text}};
    ReadRecords(label, text, columns, [&](const TRecord &r) {
        TDecreeTextRow row{static_cast<uint8_t>(r.Cells[0].Int), static_cast<uint8_t>(r.Cells[1].Int),
                           r.Cells[2].Text, static_cast<int32_t>(r.Cells[3].Int), Cp(r.Cells[4])};
        AddPerEntry(t.Texts, std::move(row), label, r.Line, [&](const TDecreeTextRow &o) {
            return o.List == r.Cells[2].Text && o.Id == r.Cells[3].Int;
        });
    });
    IndexNamedRows(t.Texts, t.TextIndex, [](const TDecreeTextRow &row) { return row.List; });
}

void ReadLandDeductions(const std::string &label, const std::string &text, TDecreeTables &t)
{
    const std::vector<TColumn> columns{From,
                                       To,
                                       {"tabulka", TKind::Text},
                                       {"index", TKind::Int, 0, 255},
                                       {"text", TKind::Text},
                                       {"maximum", TKind::Int, 0, 1000},
                                       {"druh", TKind::Int, 0, 3},
                                       {"cast", TKind::Int, 0, 2}};
    ReadRecords(label, text, columns, [&](const TRecord &r) {
        TLandDeductionRow row{static_cast<uint8_t>(r.Cells[0].Int), static_cast<uint8_t>(r.Cells[1].Int),
                              r.Cells[2].Text,
                              static_cast<int16_t>(r.Cells[3].Int),
                              Cp(r.Cells[4]),
                              static_cast<uint16_t>(r.Cells[5].Int),
                              static_cast<uint8_t>(r.Cells[6].Int),
                              static_cast<uint8_t>(r.Cells[7].Int)};
        // An item is identified by table and index, and may have different texts or limits in
        // separate edition ranges. No name index is kept for these rows.
        AddPerEntry(t.LandDeductions, std::move(row), label, r.Line, [&](const TLandDeductionRow &o) {
            return o.Table == r.Cells[2].Text && o.Index == r.Cells[3].Int;
        });
    });
}

// The one reader without edition columns: each named table is a map from index to value that holds
// for all editions. Negative values are allowed.
void ReadLandMethodValues(const std::string &label, const std::string &text, TDecreeTables &t)
{
    const std::vector<TColumn> columns{{"tabulka", TKind::Text},
                                       {"index", TKind::Int, 0, 999999},
                                       {"hodnota", TKind::Real, -10000000, 10000000}};
    ReadRecords(label, text, columns, [&](const TRecord &r) {
        TLandMethodTable &table = t.LandMethodValues[r.Cells[0].Text];
        // emplace reports false when the index is already present, so a repeat is refused and does
        // not replace the first value.
        if (!table.emplace(static_cast<int32_t>(r.Cells[1].Int), r.Cells[2].Real).second)
            Fail(label, r.Line, "položka tabulky je uvedena dvakrát");
    });
}

void ReadSlt(const std::string &label, const std::string &text, TDecreeTables &t)
{
    const std::vector<TColumn> columns{From, To, {"kod", TKind::Text}, {"cena", TKind::Int, 1, 65535}};
    ReadRecords(label, text, columns, [&](const TRecord &r) {
        // The two assignments below read positions 0 and 1, so the length must be settled first.
        if (r.Cells[2].Text.size() != 2)
            Fail(label, r.Line, "kód SLT musí mít dva znaky");
        TSltRow row;
        row.Code[0] = r.Cells[2].Text[0];
        row.Code[1] = r.Cells[2].Text[1];
        row.Price = static_cast<uint16_t>(r.Cells[3].Int);
        auto &group = GroupOf(t.Slt, label, r);
        for (const TSltRow &other : group.Rows)
            if (other.Code[0] == row.Code[0] && other.Code[1] == row.Code[1])
                Fail(label, r.Line, "kód SLT je ve skupině vydání dvakrát");
        group.Rows.push_back(row);
    });
}

using TReader = void (*)(const std::string &, const std::string &, TDecreeTables &);
// Ties a file name to the function that parses it. Each reader fills its own part of TDecreeTables
// and takes the label only for messages.
struct TFile {
    const char *Name;
    TReader Read;
};
// The list drives both the loading from disk and the choice of a reader by name, so a new table
// has to be entered here. LoadDecreeTables fails if one of these files is absent.
const TFile Files[] = {
    {"kp.csv", &ReadKp},
    {"kp_sloupce.csv", &ReadKpColumns},
    {"ki_trideni.csv", &ReadSkp},
    {"ki_kody.csv", &ReadSkpCodes},
    {"k5_mista.csv", &ReadK5Places},
    {"k5_nabidka.csv", &ReadK5Choices},
    {"sp_obce.csv", &ReadLandMunicipalities},
    {"sp_kody_cen.csv", &ReadLandPriceCodes},
    {"bpej.csv", &ReadBpej},
    {"bpej_pevne.csv", &ReadBpejFixed},
    {"studna_ceny.csv", &ReadWellPrices},
    {"hrbitov_ceny.csv", &ReadCemeteryPrices},
    {"upravy_katalog.csv", &ReadOutdoorWorks},
    {"hodnoty.csv", &ReadValues},
    {"volby.csv", &ReadTexts},
    {"pozemky_srazky.csv", &ReadLandDeductions},
    {"slt_ceny.csv", &ReadSlt},
    {"budovy_hodnoty.csv", &ReadValues},
    {"budovy_volby.csv", &ReadTexts},
    {"ag_hodnoty.csv", &ReadLandMethodValues},
};

// Holds the set of tables in force. It is empty until the first call of DecreeTables or
// SetDecreeTables, and setting a null pointer empties it again, so that the next use loads from
// disk.
std::unique_ptr<TDecreeTables> &Current()
{
    static std::unique_ptr<TDecreeTables> tables;
    return tables;
}

} // namespace

// FGroupOf gives the group index for an edition, negative when it has none. A range must either
// match a group exactly or touch none: with 1-3 present, 1-3 returns it, 4-7 creates a group, and
// 3-7 returns null.
template <class Row>
typename TEditionTable<Row>::Group *TEditionTable<Row>::GroupFor(uint8_t from, uint8_t to)
{
    for (Group &g : FGroups)
        if (g.From == from && g.To == to)
            return &g;
    // The whole range is tested before anything is written, so a refused call leaves the table
    // unchanged. The counter is a uint8_t, so to must stay below 255 for the loop to end.
    for (uint8_t e = from; e <= to; ++e)
        if (FGroupOf[e] >= 0)
            return nullptr;
    FGroups.push_back({from, to, {}});
    for (uint8_t e = from; e <= to; ++e)
        FGroupOf[e] = static_cast<int8_t>(FGroups.size() - 1);
    // The pointer holds only until the next group is appended, as that may move the vector.
    return &FGroups.back();
}

// Built once on the first call, in the order in which LoadDecreeTables reads the files.
const std::vector<std::string> &DecreeTableFiles()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const TFile &f : Files)
            v.emplace_back(f.Name);
        return v;
    }();
    return names;
}

// Picks the reader by the part of the label after the last slash, so a full path and a bare file
// name work alike. The reader adds its rows to what tables already holds.
void ParseDecreeTable(const std::string &label, const std::string &text, TDecreeTables &tables)
{
    const auto slash = label.find_last_of('/');
    const std::string name = slash == std::string::npos ? label : label.substr(slash + 1);
    for (const TFile &f : Files)
        if (name == f.Name)
            return f.Read(label, text, tables);
    Fail(label, 0, "neznámá tabulka");
}

// Reads into a new set and returns it only when every file has passed. A failure throws and drops
// the partial set, so the tables in force are not touched.
std::unique_ptr<TDecreeTables> LoadDecreeTables(const std::string &folder)
{
    auto tables = std::make_unique<TDecreeTables>();
    for (const TFile &f : Files) {
        const std::string path = folder + "/" + f.Name;
        std::string text, error;
        // one byte over the limit is enough for the reader to refuse the size
        if (!os::ReadWholeFile(path, text, MaxFileBytes + 1, &error)) {
            // errno is saved at once, because the IsRegularFile call that follows may change it.
            const bool tooLarge = errno == EFBIG;
            if (!os::IsRegularFile(path))
                Fail(path, 0, "soubor nelze otevřít");
            if (!tooLarge)
                Fail(path, 0, "soubor nelze číst");
            // The content does not matter, only the size: the reader refuses it in its first test,
            // so the limit has one message in one place.
            text.assign(MaxFileBytes + 1, ' ');
        }
        f.Read(path, text, *tables);
    }
    return tables;
}

// Loads the set on first use. If loading throws, nothing is stored and the next call tries again.
// The reference is valid until SetDecreeTables replaces the set. Loading here does not change the
// generation.
const TDecreeTables &DecreeTables()
{
    auto &tables = Current();
    if (!tables)
        tables = LoadDecreeTables(os::ProgramDataDir() + "/decree");
    return *tables;
}

// Counts the replacements of the tables, starting from 0. The counter itself is atomic; the
// pointer in Current is not.
static std::atomic<uint64_t> &Generation()
{
    static std::atomic<uint64_t> generation{0};
    return generation;
}

// The former set is destroyed by the assignment, so references taken from DecreeTables before it
// must not be used afterwards. The counter is raised only once the new set is in place.
void SetDecreeTables(std::unique_ptr<TDecreeTables> tables)
{
    Current() = std::move(tables);
    ++Generation();
}

// A caller that keeps something derived from the tables can store this number with it and rebuild
// when the number differs.
uint64_t DecreeTablesGeneration()
{
    return Generation();
}
