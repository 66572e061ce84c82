// Lookups in the small numbered annex tables ("hodnoty.csv": unit prices and coefficients by
// table and index) and in the named choice lists ("volby.csv": the texts of the type options).
// The edition is taken from the low seven bits of the decree index; an index outside 1..16
// reads edition 16.
#pragma once

#include "SelItems.h"

#include <cstdint>

// The value of the entry; NaN when the table has no such entry for the edition.
double GetAnnexValue(uint8_t D, const char *table, int32_t index);
// The text of the choice (Windows-1250, lives as long as the tables); null when none.
const char *GetAnnexText(uint8_t D, const char *list, int32_t id);
// The choices of the list in force for the edition, in file order, ended by the end row.
TSelItems GetAnnexSelItems(uint8_t D, const char *list);
