// The decree annex tables: KP values and column maps, the building classification with its
// Ki, the classification code maps, the K5 place lists and choice texts, and the lists of the
// building-land base price. They are kept as plain-text CSV files in the program's data folder
// ("decree/*.csv", one file per table, editions in the columns "od" and "do"; described in
// data/decree/README.md and docs/rules.md) and read once by LoadDecreeTables, which checks
// every field and fails with one EQXException naming the file and the line.
//
// Every table is split into edition groups: the rows of one group share their "od".."do"
// range, and two groups of a table never overlap. A lookup asks for the rows of one edition
// (1..16); an edition without a group has no rows, which the rules treat as "not found".
#pragma once

#include "QXString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One row of a KP table: KP of columns 0..13 in thousandths.
struct TKpRow {
    int32_t Key = 0; // "Kód obce" of a municipality or part of one
    std::array<uint16_t, 14> Kp{};
};

// One row of a KP column map. Subtype 255 matches any; column 100 stands for the column of
// kind 0, 1 or 2 with the same subtype.
struct TKpColumnRow {
    uint8_t Kind = 0;
    uint8_t Subtype = 0;
    uint8_t Column = 0;
};

// One row of a classification table, read group by group like a selection table.
constexpr uint32_t SKP_GROUP_BEGIN = 0xFFFF0000u;
constexpr uint32_t SKP_GROUP_END = 0xFFFF0001u;
constexpr uint32_t SKP_TABLE_END = 0xFFFF0002u;
struct TSkpRow {
    uint32_t Czcc = 0; // editions 13-16: the row's CZCC code, a header its group's code
    uint32_t Skp = 0;  // the SKP code, or one of the three sentinels above
    TQXString Text;    // Windows-1250; empty on group ends and on the end row
    uint16_t Ki = 0;   // Ki x 1000; 0: not shipped (and on sentinel rows)
    bool IsEntry() const { return Skp < SKP_GROUP_BEGIN; }
    // The row's text, or null on group ends and the end row.
    const char *TextOrNull() const
    {
        return Skp == SKP_GROUP_END || Skp == SKP_TABLE_END ? nullptr : Text.ToCharPtr();
    }
};

// One row of a classification code map; 255 in a subtype matches any.
struct TSkpCodeRow {
    uint8_t Kind = 0;
    uint8_t Subtype = 0;
    uint8_t Subtype2 = 0;
    uint32_t Code = 0;
};

// A municipality with a base price of building land of its own.
struct TLandMunicipalityRow {
    uint8_t Step = 1; // 1: after the region rules; 2: after the population rules (editions 3-5)
    uint32_t Municipality = 0;
    double Price = 0;
};

// The base price of building land by the municipality's price code: a fixed price or a
// multiple of the population price g(N).
struct TLandPriceCodeRow {
    int32_t Code = 0;
    bool IsFactor = false;
    double Value = 0; // Kč per m2, or the factor of g(N)
};

// The base price of agricultural land of one soil-quality unit (BPEJ), in hundredths of a
// crown per m2; a table's rows ascend by code.
struct TBpejRow {
    int32_t Code = 0;
    int32_t Price = 0;
};

// A price of a soil-quality unit that an edition fixes over its table, Kč per m2.
struct TBpejFixedRow {
    int32_t Code = 0;
    double Price = 0;
};

// One row of the well prices: Kč per metre or per piece in the depth bands 0..2. Rows 0-3:
// dug well and drilled well of profile classes 1-3; 4-7 hand pump, 8-11 electric pump of
// classes 0-3.
struct TWellPriceRow {
    std::array<uint16_t, 3> Price{};
};

// The unit prices of cemetery constructions of one material, by type 0..8 (Kč).
struct TCemeteryPriceRow {
    std::array<int32_t, 9> Price{};
};

// One row of the outdoor-works catalogue: an entry, or a group's opening or closing row
// (code SKP_GROUP_BEGIN / SKP_GROUP_END, the same sentinels as the classification).
struct TOutdoorWorksRow {
    uint32_t Code = 0;
    int32_t Group = 0;
    TQXString Text; // Windows-1250; empty on a closing row
    uint8_t Unit = 0;
    int32_t Price = 0; // Kč per unit
    bool HasLifetime = false;
    uint8_t MinLifetime = 0, MaxLifetime = 0; // years
    bool IsEntry() const { return Code < SKP_GROUP_BEGIN; }
};

// One row of the land deduction and surcharge tables ("pozemky_srazky.csv"): for the editions
// od..do, the row of table Table with the input element Index. A table's rows for one edition
// come in file order, which is the order the decree lists them.
struct TLandDeductionRow {
    uint8_t From = 0, To = 0;
    std::string Table;
    int16_t Index = 0;
    TQXString Text; // Windows-1250
    uint16_t Max = 0; // percent
    uint8_t Kind = 0; // 0 fixed surcharge, 1 surcharge up to Max, 2 fixed deduction, 3 deduction up to Max
    uint8_t Group = 0; // first group of building land: 1 or 2
};

// The price of a forest type group (SLT, a two-character code), hundredths of Kč per m2.
struct TSltRow {
    char Code[2] = {0, 0};
    uint16_t Price = 0;
};

// The rows of one table per edition group, and which group each edition 1..16 uses.
template <class Row> class TEditionTable
{
  public:
    struct Group {
        uint8_t From = 0, To = 0;
        std::vector<Row> Rows;
    };
    // The rows in force for an edition 1..16; empty for any other value or an edition that
    // has no group.
    const std::vector<Row> &For(uint8_t edition) const
    {
        static const std::vector<Row> none;
        return edition < FGroupOf.size() && FGroupOf[edition] >= 0 ? FGroups[FGroupOf[edition]].Rows : none;
    }
    const std::vector<Group> &Groups() const { return FGroups; }
    // Position of an edition's group in Groups(), -1 when it has none.
    int GroupIndex(uint8_t edition) const { return edition < FGroupOf.size() ? FGroupOf[edition] : -1; }
    std::vector<Group> &MutableGroups() { return FGroups; }
    // The group of a row's range, made when new; null when the range overlaps another group.
    Group *GroupFor(uint8_t from, uint8_t to);

  private:
    std::vector<Group> FGroups;
    std::array<int8_t, 17> FGroupOf = [] {
        std::array<int8_t, 17> a{};
        a.fill(-1);
        return a;
    }();
};

// Positions of the first rows a classification lookup can hit, per pass: exact SKP code,
// code / 10, code / 1000 (entries with Ki, and all entries for the texts), and the row a
// CZCC code gives after its group headers. Lookups stay O(1) on tables of any size.
struct TSkpIndex {
    std::unordered_map<uint32_t, uint32_t> Ki[3];
    std::unordered_map<uint32_t, uint32_t> Text[3];
    std::unordered_map<uint32_t, uint32_t> Czcc;
};

// One entry of a small numbered annex table (unit prices, coefficients): a value by table
// name and index, for the editions od..do. Coefficients are kept in thousandths as the
// decrees print them.
struct TDecreeValueRow {
    uint8_t From = 0, To = 0;
    std::string Table;
    int32_t Index = 0;
    double Value = 0;
};

// One entry of a named choice list (the texts of the type options of a kind).
struct TDecreeTextRow {
    uint8_t From = 0, To = 0;
    std::string List;
    int32_t Id = 0;
    TQXString Text; // Windows-1250
};

// Heterogeneous lookup by table name, so that a lookup by a C string allocates nothing.
struct TTableNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
// The values of one table of the land methods by index.
using TLandMethodTable = std::unordered_map<int32_t, double>;

// Positions of the rows of Values or Texts by table or list name, in file order, for the rows
// the reader added (Covered of them); rows added by hand after that are looked for one by one.
struct TNamedRowIndex {
    std::unordered_map<std::string, std::vector<uint32_t>, TTableNameHash, std::equal_to<>> Rows;
    size_t Covered = 0;
    // The positions of the name's rows; null when it has none.
    const std::vector<uint32_t> *Find(const char *name) const
    {
        const auto found = Rows.find(std::string_view(name));
        return found == Rows.end() ? nullptr : &found->second;
    }
};

struct TDecreeTables {
    TEditionTable<TKpRow> Kp;
    TEditionTable<TKpColumnRow> KpColumns;
    TEditionTable<TSkpRow> Skp; // every group ends with its end row
    TEditionTable<TSkpCodeRow> SkpCodes;
    TEditionTable<uint32_t> K5ListA;
    TEditionTable<uint32_t> K5ListB;
    TEditionTable<TQXString> K5Choices; // texts of the ids 0..4, in order
    TEditionTable<TLandMunicipalityRow> LandMunicipalities;
    TEditionTable<TLandPriceCodeRow> LandPriceCodes;
    TEditionTable<TBpejRow> Bpej;
    TEditionTable<TBpejFixedRow> BpejFixed;
    TEditionTable<TWellPriceRow> WellPrices; // every group holds rows 0..11
    TEditionTable<TCemeteryPriceRow> CemeteryPrices; // materials 0..4 in order
    TEditionTable<TOutdoorWorksRow> OutdoorWorks;
    TEditionTable<TSltRow> Slt;
    std::vector<TLandDeductionRow> LandDeductions; // editions per entry, like Values
    // Editions are per entry here: one entry (table and index, list and id) never has two
    // rows for the same edition.
    std::vector<TDecreeValueRow> Values;
    std::vector<TDecreeTextRow> Texts;
    TNamedRowIndex ValueIndex, TextIndex;
    // The tables of the market methods of agricultural and forest land ("ag_hodnoty.csv"): one
    // set for every edition, each entry at most once.
    std::unordered_map<std::string, TLandMethodTable, TTableNameHash, std::equal_to<>> LandMethodValues;

    // Position of the first KP row of each key, per group of Kp (the decree tables repeat a
    // few keys; the first one counts).
    std::vector<std::unordered_map<int32_t, uint32_t>> KpIndex;
    std::vector<TSkpIndex> SkpIndex; // per group of Skp
};

// The files one table set consists of, in the order they are read.
const std::vector<std::string> &DecreeTableFiles();

// Reads one file's text into the tables; label names the file in error messages.
// Throws EQXException "Tabulka vyhlášky "<label>", řádek <n>: <reason>".
void ParseDecreeTable(const std::string &label, const std::string &text, TDecreeTables &tables);

// Reads every file of DecreeTableFiles from the folder. A file that is missing or unreadable
// fails like a damaged one.
std::unique_ptr<TDecreeTables> LoadDecreeTables(const std::string &folder);

// The tables of the process: read from "<program data>/decree" on first use and kept to the
// end. A damaged data folder throws on every call (the valuation cannot go on without it).
const TDecreeTables &DecreeTables();
// Replaces the process's tables (tests; null goes back to reading the data folder).
void SetDecreeTables(std::unique_ptr<TDecreeTables> tables);
// Changes whenever SetDecreeTables replaces the tables: what is kept of them is made again.
uint64_t DecreeTablesGeneration();
