// Lookups in the small numbered annex tables ("hodnoty.csv": unit prices and coefficients by
// table and index) and in the named choice lists ("volby.csv": the texts of the type options).
// The edition is taken from the low seven bits of the decree index; an index outside 1..16
// reads edition 16.
#pragma once

#include "SelItems.h"

#include <unordered_map>

#include <cstdint>
#include <vector>

class TQXString;

using TLandMethodTable = std::unordered_map<int32_t, double>;

// The value of the entry; NaN when the table has no such entry for the edition.
double GetAnnexValue(uint8_t D, const char *table, int32_t index);
// The value of an entry of a land-method table ("ag_hodnoty.csv"); NaN when not shipped.
double GetLandMethodValue(const char *table, int32_t index);
// The whole table (null when none of it is shipped), for lookups in a loop.
const TLandMethodTable *GetLandMethodTable(const char *table);
// The entry of a table got above; NaN when not shipped.
double LandMethodEntry(const TLandMethodTable *table, int32_t index);
// The text of the choice (Windows-1250, lives as long as the tables); null when none.
const char *GetAnnexText(uint8_t D, const char *list, int32_t id);
// The same text as the table holds it (no copy for a computation that only stores it); null
// when there is none.
const TQXString *FindAnnexText(uint8_t D, const char *list, int32_t id);
// The choices of the list in force for the edition, in file order, ended by the end row; with
// shortList, each choice carries the text of its id there as its short text.
TSelItems GetAnnexSelItems(uint8_t D, const char *list, const char *shortList = nullptr);
// The list numbered for a choice: "%d. %s" with the id (the element number), same ids.
TSelItems NumberAnnexSelItems(const TSelItems &list);
// The share row of "Podily <kind>" (index row x 100 + element), the given number of elements;
// empty when any of them is not shipped.
std::vector<uint16_t> GetAnnexShareRow(uint8_t D, const char *kind, uint32_t row, uint32_t elements);
// Appends descriptions of the standard equipment of the element with index (element number
// - 1): rows of "Popis <kind>" (id element number x 100 + row) whose type mask ("Popis <kind>
// maska") shares a bit with mask, the first only or every one in table order. 0 when a text
// was appended, 1 when the edition has no table ("Popis <kind> tabulka"), 2 when none matched.
int AppendAnnexDescriptions(TQXString &text, uint8_t D, const char *kind, uint32_t mask, uint32_t element, bool every);
// The lifetime range of "Zivotnost min/max <kind>" at the index; 10 to 100 when not listed.
void GetAnnexLifetime(const char *kind, uint32_t index, uint16_t &minimum, uint16_t &maximum);
