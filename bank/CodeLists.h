// The bank's code lists (building state, risk grade, branches, technicians): static tables of
// code, display text and the key older files stored instead of the code, and the operations
// that turn a code text into a number, make a selection table or find a name or a code.
#pragma once

#include "QXHooks.h"
#include "QXString.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

struct SelItem;

// One row; a list ends with the row whose Code is null.
struct TCodeListItem {
    int32_t Reserved;
    const char *Code;
    const char *Text;
    const char *Extra;
    int32_t Key;
};

const TCodeListItem *StavStavbyCodeList();
const TCodeListItem *RpzCodeList();
// The bank's branches, technicians and head office are the bank's internal data: their rows
// come from the file "bank/ciselniky.csv" of the program's data folder, which is shipped without
// rows, so a stored key finds no code (-1), the technicians' choice is empty and "Banka" writes
// no address until the bank's administrator enters them there.
const TCodeListItem *PobockyCodeList();
const TCodeListItem *TechniciCodeList();
// The head office's address lines ("Ulice", "CP", "Mesto", "PSC", "ICO" as codes, the values as
// display texts).
const TCodeListItem *UstrediCodeList();
// One line of the head office's address; empty when the file gives none.
TQXString BankHeadOfficeLine(const char *line);
// Where the bank's administrator enters the rows, for the notices of the empty lists.
inline constexpr const char *kBankCodeListFile = "bank/ciselniky.csv";

// The rows read from such a file; each list ends with the row without code.
struct TBankCodeLists {
    TBankCodeLists() = default;
    TBankCodeLists(const TBankCodeLists &) = delete;  // the rows point into Texts
    TBankCodeLists &operator=(const TBankCodeLists &) = delete;

    std::vector<TCodeListItem> Pobocky{{0, nullptr, nullptr, nullptr, 0}};
    std::vector<TCodeListItem> Technici{{0, nullptr, nullptr, nullptr, 0}};
    std::vector<TCodeListItem> Ustredi{{0, nullptr, nullptr, nullptr, 0}};
    std::deque<std::string> Texts;  // the rows' texts in Windows-1250
};
// Reads the text of a code-list file (its format at the reader); EQXException names the line
// and what is wrong.
std::unique_ptr<TBankCodeLists> ParseBankCodeLists(const std::string &text);
// Reads the file; a file that does not exist gives empty lists.
std::unique_ptr<TBankCodeLists> LoadBankCodeLists(const std::string &path);
// The lists in use when set (tests); otherwise the data folder's file, read at the first use.
extern TQXSeam<std::shared_ptr<const TBankCodeLists>> BankCodeLists;

// -1 for null and "NAN"; the number of a decimal text; else the first four characters put at
// the end of a zeroed four-byte buffer read as a little-endian integer ("CP" -> 0x50430000).
int32_t ParseCodeListCode(const char *code);
// One entry per row (parsed code, display text), then the end entry.
std::unique_ptr<SelItem[]> MakeCodeListSelItems(const TCodeListItem *list);
// The display text of the first row whose parsed code is value; empty when none is.
TQXString FindCodeListName(int32_t value, const TCodeListItem *list);
// The parsed code of the first row with the key; -1 when none has it.
int32_t FindCodeListCodeByKey(int32_t key, const TCodeListItem *list);
