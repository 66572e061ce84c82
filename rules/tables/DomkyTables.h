// Annex data of the small building kinds that the frames, the equipment grid and the catalogue
// editor read: the construction elements of each kind, their volume shares for a combination
// of the type options and their lifetimes. The data is in the decree data files ("volby.csv",
// "hodnoty.csv"); a share row that is not shipped comes back empty.
#pragma once

#include "SelItems.h"

#include <cstdint>
#include <vector>

class TQXString;

// The elements {number, name} of the kind under the edition, ended by the end row.
TSelItems GetHouseConstructionList(uint8_t D);
TSelItems GetCottageConstructionList(uint8_t D);
TSelItems GetMinorBuildingConstructionList();
TSelItems GetGarageConstructionList();
// The same numbered for a choice: "%d. %s", id = element number.
TSelItems GetHouseConstructionSelItems(uint8_t D);
TSelItems GetCottageConstructionSelItems(uint8_t D);
TSelItems GetMinorBuildingConstructionSelItems(uint8_t D);
TSelItems GetGarageConstructionSelItems(uint8_t D);

// Share rows: per element in tenths of a per cent (the row sums to 1000), by row number.
std::vector<uint16_t> GetHouseShareTable(uint8_t D, uint32_t row);
std::vector<uint16_t> GetCottageShareTable(uint8_t D, uint32_t row);
std::vector<uint16_t> GetGarageShareTable(uint8_t D, uint32_t row);
std::vector<uint16_t> GetMinorBuildingShareTable(uint8_t D, uint32_t row);
// The row of the options (wall, cellar and storeys are the option codes; roofFrame 1 allows
// an attic).
std::vector<uint16_t> GetHouseShares(uint8_t D, uint8_t cellar, uint8_t storeys);
std::vector<uint16_t> GetCottageShares(uint8_t D, uint8_t wall, uint8_t cellar, uint8_t roofFrame);
std::vector<uint16_t> GetGarageShares(uint8_t D, uint8_t wall, uint8_t cellar, uint8_t roofFrame);
std::vector<uint16_t> GetMinorBuildingShares(uint8_t D, uint8_t wall, uint8_t roofFrame, uint8_t cellar);

// Lifetime range in years of the element with index (element number - 1); 10 to 100 beyond
// the last element.
void GetHouseElementLifetime(uint32_t index, uint16_t &minimum, uint16_t &maximum);
void GetCottageElementLifetime(uint32_t index, uint16_t &minimum, uint16_t &maximum);
void GetGarageElementLifetime(uint32_t index, uint16_t &minimum, uint16_t &maximum);
void GetMinorBuildingElementLifetime(uint32_t index, uint16_t &minimum, uint16_t &maximum);

// The decree's descriptions of the standard equipment of the element with index (element
// number - 1), every row of the kind's table that holds for the variant appended in table
// order: 0 when a text was appended, 1 when the edition has no table, 2 when none matched. The
// variant: a house's wall construction, cellar and storeys (option codes); the others' wall
// construction and roof frame (1 allows an attic). A cottage of wall code 4 has none.
int AppendHouseConstructionText(TQXString &text, uint8_t D, uint32_t element, uint8_t wall, uint8_t cellar, uint8_t storeys);
int AppendCottageConstructionText(TQXString &text, uint8_t D, uint32_t element, uint8_t wall, uint8_t roofFrame);
int AppendGarageConstructionText(TQXString &text, uint8_t D, uint32_t element, uint8_t wall, uint8_t roofFrame);
int AppendMinorBuildingConstructionText(TQXString &text, uint8_t D, uint32_t element, uint8_t wall, uint8_t roofFrame);
// The same by a row of the kind's type list (types A, B, ... of the equipment catalogue):
// houses (1) row = 4 x wall + 2 x cellar + storeys; cottages (2), garages (3) and minor
// buildings (4) row = 2 x wall + (1 when the roof frame allows no attic).
int AppendConstructionTexts1(TQXString &text, uint8_t D, uint32_t row, uint32_t element);
int AppendConstructionTexts2(TQXString &text, uint8_t D, uint32_t row, uint32_t element);
int AppendConstructionTexts3(TQXString &text, uint8_t D, uint32_t row, uint32_t element);
int AppendConstructionTexts4(TQXString &text, uint8_t D, uint32_t row, uint32_t element);
