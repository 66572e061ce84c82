// Annex data of buildings and halls and of the units in them: base prices, K1, unit prices,
// the type and structural-system lists, the construction elements with their volume shares,
// the descriptions of their standard equipment and their lifetimes. The data is in the decree
// data files "budovy_hodnoty.csv" and "budovy_volby.csv" (AnnexValues.h); what is shipped of
// each table is listed in data/decree/README.md.
#pragma once

#include "QXString.h"
#include "SelItems.h"

#include <cstdint>
#include <vector>

// Base price per m3 of the built-up volume by type code, whole crowns; 0 for a code without
// a price.
int32_t GetBuildingBasePrice(uint32_t type);
int32_t GetHallBasePrice(uint32_t type);
// K1 of the structural system 0..7 (1.0 for any other).
double GetBuildingK1(uint8_t construction);
double GetHallK1(uint8_t construction);

// Price per m2 of a unit by the type of its building or hall; 0 for a type without a price.
// A flat always takes the first table (editions 1-3), truncated to whole crowns; a
// non-residential unit the table of its edition group, truncated; a unit in a hall is not
// truncated.
int32_t GetFlatUnitPrice(uint8_t D, uint32_t type);
int32_t GetNebytUnitPrice(uint8_t D, uint32_t type);
double GetHallUnitPrice(uint8_t D, uint32_t type);

// The building types offered under the edition: list A (1-2), B (3-7), C (8-10, and 11 on
// without parking), D (11 on with parking: C with the parking types 19 and 20 grouped under
// J and K). Ended by the end row.
TSelItems GetBuildingTypeSelItems(uint8_t D, bool parking);
TSelItems GetHallTypeSelItems(uint8_t D);
// The name the list above gives the type, or "neuvedeno".
TQXString GetBuildingTypeName(uint8_t D, bool parking, uint32_t type);
TQXString GetHallTypeName(uint8_t D, uint32_t type);

// The eight structural systems {code, name} and their name ("neuvedeno" for another code).
TSelItems GetBuildingConstructionTypes(uint8_t D);
TQXString GetBuildingConstructionName(uint8_t construction);
constexpr uint8_t BUILDING_CONSTRUCTION_COUNT = 8;

// The construction elements {number, name}, ended by the end row, and the same numbered for
// a choice ("1. Základy včetně zemních prací").
TSelItems GetBuildingConstructionList();
TSelItems GetHallConstructionList();
TSelItems GetBuildingConstructionSelItems(uint8_t D);
TSelItems GetHallConstructionSelItems(uint8_t D);

// The 26 volume shares (tenths of a per cent) of the type's row; the first row of the table
// for a code the table does not list; empty when the row is not shipped.
std::vector<uint16_t> GetBuildingShares(uint8_t D, uint32_t type);
std::vector<uint16_t> GetHallShares(uint8_t D, uint32_t type);

// Appends the first description of the element (index = element number - 1) whose type mask
// shares a bit with mask. 0: appended; 1: the edition has no description table; 2: no row.
int AppendBuildingConstructionText(TQXString &text, uint8_t D, uint32_t mask, uint32_t element);
int AppendHallConstructionText(TQXString &text, uint8_t D, uint32_t mask, uint32_t element);

// Lifetime range in years of the element (number - 1); 10 to 100 beyond the last element.
void GetBuildingElementLifetime(uint32_t element, uint16_t &minimum, uint16_t &maximum);
