// The construction-price item record that both price catalogues hand to the cost approach,
// and the table of the 59 construction elements it shares out its price to.
#pragma once

#include <cstdint>

class TQXDataClass;

// Elements 0 to 58 of the arrays "OP" (shares in percent) and "PC" (prices).
constexpr int THU_ELEMENT_COUNT = 59;
// Slots of the arrays "MJ", "MN" and "JC".
constexpr int THU_QUANTITY_SLOTS = 6;
// "KMCH" when no construction-material characteristic is chosen.
constexpr uint8_t THU_KMCH_NONE = 9;

extern TQXDataClass DC_THU_ITEM;
extern TQXDataClass DC_THU_VYPIS_ITEM;

// Names of the construction elements (Windows-1250), index 0 to 58.
const char *GetThuElementName(int element);

// The row of 59 zero shares given for an item without a share table.
const uint16_t *GetThuZeroShares();

// A price held in a dword item of the record: a value too large for it (a damaged catalogue)
// is kept at the largest one that is not the no-value; below 0 gives 0.
uint32_t ThuDwordPrice(double value);

// Registers DC_THU_ITEM and "DC THU VYPIS ITEM" and clears the zero-share row; idempotent.
void RegisterThuDataClasses();
// Removes both classes from the registry at shut-down.
void UnRegisterThuDataClasses();
