// The annex tables of vegetation: fruit trees and bushes, vineyards, hop fields, ornamental
// plants, forest stands, small forest stands and the simplified forest valuation, kept in the
// small decree tables ("hodnoty.csv" values, "volby.csv" names, "pozemky_srazky.csv" the forest
// deductions); the keys of each table are described in data/decree/README.md. A kind or species
// a table does not list gives 0 (a name: null), as the decree lookups do.
#pragma once

#include "SelItems.h"

#include <cstdint>
#include <vector>

// Column of a priced-kind table (1-based; 0 counts as 1): prices[c - 1] up to the row's
// columns, the row's price beyond them for a larger c, 0 for a kind not listed.
double GetOvocneOldPrice(uint32_t code, uint32_t column);
double GetOvocneExtPrice(uint32_t code, uint32_t column, uint8_t D);
double GetVinicePrice(uint32_t code, uint32_t column, uint8_t D);
// The intensive-orchard coefficient (percent x 0.01) from edition 5; 1 beyond the row's
// columns, 0 for a kind not listed.
double GetOvocneCoefficient(uint32_t code, uint32_t column, uint8_t D);
// Names (Windows-1250, null when not listed) and the selection lists of the kinds.
const char *GetOvocneOldName(uint32_t code);
const char *GetOvocneExtName(uint32_t code, uint8_t D);
const char *GetOvocneName(uint32_t code, uint8_t D);
const char *GetViniceName(uint32_t code, uint8_t D);
const char *GetChmelniceName(uint32_t code, uint8_t D);
TSelItems GetOvocneOldSelItems();
TSelItems GetOvocneExtSelItems(uint8_t D);
TSelItems GetOvocneSelItems(uint8_t D);
TSelItems GetChmelniceNames(uint8_t D);

// Hop fields: age columns (20 from edition 11, 14 from 5, else 1) and the value (hundredths
// x 0.01) of the kind at the age, capped at the columns (0 counts as 1).
uint32_t GetChmelniceColumns(uint8_t D);
double GetChmelniceValue(uint8_t D, uint32_t kind, uint32_t age);

// Ornamental plants: the table column of an age, and the unit price (0 when not listed).
uint32_t GetOkrasneColumn(uint32_t age, uint8_t D);
double GetOkrasneUnitPrice(uint32_t kind, uint32_t age, uint8_t D);

// Forest stands. The group of a species (255 when not listed) keys the tables below.
uint32_t GetLesniGroup(uint32_t species);
uint32_t GetLesniColumns(uint8_t D, uint32_t group);
// Age class: 0 up to 5 years, 1 up to 10, then (age - 1) / 10 + 1.
uint32_t GetLesniAgeClass(uint32_t age);
double GetLesniRotationPrice(uint8_t D, uint32_t group, uint32_t rotation, uint32_t column);
// The establishment costs at an age: the group's coefficient of the age class (capped at 5).
double GetLesniCosts(uint8_t D, uint32_t group, uint32_t age);
// The age factor fa and, through fs, the factor at the rotation age (1 unless the table gives
// one; never 0).
double GetLesniAgeCoefficient(uint8_t D, uint32_t group, uint32_t age, uint32_t column, uint32_t rotation,
                              double &fs);
// The limit of a stem-damage deduction (16..21) for a site class (0 reads class 1); -1 when
// none is shipped.
int GetLesniDamageLimit(uint32_t deduction, uint32_t siteClass);

// One row of the forest deduction table of an edition.
struct TForestDeductionRow {
    uint8_t Kind = 0;      // 1 heading, 2 surcharge, 3 deduction
    const char *Text = nullptr; // Windows-1250
    int Lower = 0, Upper = 0;
    bool Location = false; // "D srazky" (a Double) instead of "Srazky" (a Byte)
    uint16_t Number = 0;   // element of the array
};
std::vector<TForestDeductionRow> GetLesniDeductionTable(uint8_t D);

// Small forest stands.
uint8_t GetAbsoluteBonita(uint8_t D, uint32_t relative, uint32_t age, uint32_t species);
uint8_t GetBonitaDegree(uint8_t D, uint32_t group, uint32_t bonita);
double GetSsbCoefficient(uint8_t D, uint32_t group);
double GetMaleLesniUnitPrice(uint8_t D, uint32_t group, uint32_t age, uint32_t degree);

// The unit price per m2 of the simplified forest valuation (kinds above 77 count as 77).
double GetPorostySimplePrice(uint32_t kind, uint32_t age, uint32_t column);

// Kind codes of the rows in the numbering of another vegetation variant (numbers 0..4).
uint32_t ConvertOvocneKind(uint8_t from, uint8_t to, uint32_t code);
uint32_t ConvertOvocne2Kind(uint8_t from, uint8_t to, uint32_t code);
uint32_t ConvertOkrasneKind(uint8_t from, uint8_t to, uint32_t code);
