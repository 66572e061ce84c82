// The bank's code lists and the reader of its branch and technician rows.
//
// File "bank/ciselniky.csv" of the program's data folder: UTF-8 text, one row per line, fields
// separated by ";" (names hold commas). Lines starting with "#" and empty lines are comments.
// The first other line is the header "seznam;kod;nazev;klic", then the rows:
//   seznam  "pobocky" (branches), "technici" (technicians) or "ustredi" (the head office)
//   kod     1 to 16 letters and digits (a branch "P" and three digits, a technician four digits,
//           a line of the head office's address: "Ulice", "CP", "Mesto", "PSC" or "ICO")
//   nazev   1 to 100 bytes, every character one of Windows-1250 (of the head office: the value)
//   klic    0 to 65535, unique within its list: the position older files stored
// Refused with the line and the reason: a file over 64 KiB or over 1 000 rows (the bank's lists
// have 13 and 23 rows; the limits keep a damaged file from taking memory), a line that is not
// UTF-8, a wrong header or field count, an unknown list, a bad code, name or key, a repeated key.
#include "CodeLists.h"

#include "Cp1250.h"
#include "KnownFolders.h"
#include "QXDefs.h"
#include "QXException.h"
#include "QXFormat.h"
#include "System.h"

#include <cerrno>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

TQXSeam<std::shared_ptr<const TBankCodeLists>> BankCodeLists;

namespace {

constexpr size_t kMaxFileBytes = 64u << 10;
constexpr size_t kMaxRows = 1000;
constexpr size_t kMaxCode = 16;
constexpr size_t kMaxName = 100;

[[noreturn]] void Fail(size_t line, const std::string &reason)
{
    std::string message = "Číselník banky";
    if (line)
        message += ", řádek " + std::to_string(line);
    throw EQXException(Utf8ToQX(message + ": " + reason));
}

bool ValidUtf8(const std::string &s)
{
    // the text converts to Windows-1250 and back unchanged only when it is UTF-8 the code page holds
    return QXToUtf8(Utf8ToQX(s)) == s;
}

std::vector<std::string> Fields(const std::string &line)
{
    std::vector<std::string> fields(1);
    for (char c : line)
        if (c == ';')
            fields.emplace_back();
        else
            fields.back() += c;
    return fields;
}

const TBankCodeLists &Loaded()
{
    static const std::unique_ptr<TBankCodeLists> lists = LoadBankCodeLists(os::ProgramDataDir() + "/bank/ciselniky.csv");
    return *lists;
}

const TBankCodeLists &InUse() { return *BankCodeLists ? **BankCodeLists : Loaded(); }

}  // namespace

std::unique_ptr<TBankCodeLists> ParseBankCodeLists(const std::string &text)
{
    if (text.size() > kMaxFileBytes)
        Fail(0, "soubor je větší než " + std::to_string(kMaxFileBytes) + " bajtů");
    auto lists = std::make_unique<TBankCodeLists>();
    std::set<std::pair<std::string, int32_t>> keys;
    bool header = false;
    size_t lineNo = 0, rows = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (!ValidUtf8(line))
            Fail(lineNo, "text není v kódování UTF-8 nebo obsahuje znak mimo kódovou stránku 1250");
        if (!header) {
            if (line != "seznam;kod;nazev;klic")
                Fail(lineNo, "hlavička musí znít \"seznam;kod;nazev;klic\"");
            header = true;
            continue;
        }
        const std::vector<std::string> f = Fields(line);
        if (f.size() != 4)
            Fail(lineNo, "očekávána 4 pole, nalezeno " + std::to_string(f.size()));
        if (++rows > kMaxRows)
            Fail(lineNo, "číselník má více než " + std::to_string(kMaxRows) + " řádků");
        std::vector<TCodeListItem> *list = f[0] == "pobocky"    ? &lists->Pobocky
                                           : f[0] == "technici" ? &lists->Technici
                                           : f[0] == "ustredi"  ? &lists->Ustredi
                                                                : nullptr;
        if (list == nullptr)
            Fail(lineNo, "neznámý seznam \"" + f[0] + "\"");
        if (f[1].empty() || f[1].size() > kMaxCode ||
            f[1].find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") != std::string::npos)
            Fail(lineNo, "kód musí mít 1 až " + std::to_string(kMaxCode) + " písmen a číslic");
        if (f[2].empty() || f[2].size() > kMaxName)
            Fail(lineNo, "název musí mít 1 až " + std::to_string(kMaxName) + " bajtů");
        int32_t key = 0;
        if (!TryStrToInt(f[3].c_str(), key) || key < 0 || key > 65535 || f[3].find(' ') != std::string::npos)
            Fail(lineNo, "klíč musí být celé číslo 0 až 65535");
        if (!keys.emplace(f[0], key).second)
            Fail(lineNo, "klíč " + f[3] + " se v seznamu opakuje");
        const char *code = lists->Texts.emplace_back(f[1]).c_str();
        const char *name = lists->Texts.emplace_back(Utf8ToQX(f[2]).ToCharPtr()).c_str();
        list->insert(list->end() - 1, TCodeListItem{0, code, name, nullptr, key});
    }
    if (!header)
        Fail(0, "chybí hlavička");
    return lists;
}

std::unique_ptr<TBankCodeLists> LoadBankCodeLists(const std::string &path)
{
    if (!os::IsRegularFile(path))
        return std::make_unique<TBankCodeLists>();
    std::string text;
    // one byte over the limit is enough for the reader to refuse the size
    if (!os::ReadWholeFile(path, text, kMaxFileBytes + 1)) {
        if (errno != EFBIG)
            Fail(0, "soubor " + path + " nelze číst");
        text.assign(kMaxFileBytes + 1, ' ');
    }
    return ParseBankCodeLists(text);
}

const TCodeListItem *StavStavbyCodeList()
{
    static const TCodeListItem list[] = {
        {0, "01", "stávající"_cz, nullptr, 0},
        {0, "02", "novostavba ve výstavbě"_cz, nullptr, 1},
        {0, "03", "novostavba dokončená"_cz, nullptr, 2},
        {0, "04", "v celkové rekonstrukci"_cz, nullptr, 3},
        {0, "05", "s probíhajícími změnami"_cz, nullptr, 4},
        {0, nullptr, nullptr, nullptr, 0},
    };
    return list;
}

const TCodeListItem *RpzCodeList()
{
    static const TCodeListItem list[] = {
        {0, "NAN", "neuvedeno", nullptr, 0}, {0, "1", "-1-", nullptr, 1}, {0, "2", "-2-", nullptr, 2},
        {0, "3", "-3-", nullptr, 3},         {0, "4", "-4-", nullptr, 4}, {0, nullptr, nullptr, nullptr, 0},
    };
    return list;
}

const TCodeListItem *PobockyCodeList() { return InUse().Pobocky.data(); }

const TCodeListItem *TechniciCodeList() { return InUse().Technici.data(); }

const TCodeListItem *UstrediCodeList() { return InUse().Ustredi.data(); }

TQXString BankHeadOfficeLine(const char *line)
{
    for (const TCodeListItem *row = UstrediCodeList(); row->Code; ++row)
        if (std::strcmp(row->Code, line) == 0)
            return TQXString(row->Text);
    return {};
}

int32_t ParseCodeListCode(const char *code)
{
    if (code == nullptr || std::strcmp(code, "NAN") == 0)
        return -1;
    int32_t value = 0;
    if (TryStrToInt(code, value))
        return value;
    // the characters end up in the high bytes: "CP" is 00 00 'C' 'P' read little-endian
    const size_t n = std::min<size_t>(std::strlen(code), 4);
    uint8_t buffer[4] = {};
    std::memcpy(buffer + 4 - n, code, n);
    return static_cast<int32_t>(uint32_t(buffer[0]) | uint32_t(buffer[1]) << 8 | uint32_t(buffer[2]) << 16 |
                                uint32_t(buffer[3]) << 24);
}

std::unique_ptr<SelItem[]> MakeCodeListSelItems(const TCodeListItem *list)
{
    std::vector<SelItem> items;
    for (const TCodeListItem *row = list; row && row->Code; ++row)
        items.push_back({ParseCodeListCode(row->Code), row->Text, nullptr, -1});
    items.push_back({SEL_TABLE_END, nullptr, nullptr, -1});
    auto table = std::make_unique<SelItem[]>(items.size());
    std::copy(items.begin(), items.end(), table.get());
    return table;
}

TQXString FindCodeListName(int32_t value, const TCodeListItem *list)
{
    for (const TCodeListItem *row = list; row && row->Code; ++row)
        if (ParseCodeListCode(row->Code) == value)
            return row->Text;
    return {};
}

int32_t FindCodeListCodeByKey(int32_t key, const TCodeListItem *list)
{
    for (const TCodeListItem *row = list; row && row->Code; ++row)
        if (row->Key == key)
            return ParseCodeListCode(row->Code);
    return -1;
}
