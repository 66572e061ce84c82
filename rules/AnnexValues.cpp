/*
 * Linear scans over the rows of DecreeTables(), filtered by number, name and edition range. The
 * two single lookups return the first matching row, so row order decides where ranges overlap.
 */
#include "AnnexValues.h"

#include "DecreeTables.h"
#include "RulesSupport.h"

#include <cmath>
#include <cstring>

namespace
{

// Both ends count: a row from 3 to 7 serves edition 7 but not 8.
bool InForce(uint8_t edition, uint8_t from, uint8_t to)
{
    return edition >= from && edition <= to;
}

} // namespace

double GetAnnexValue(uint8_t D, const char *table, int32_t index)
{
    const uint8_t e = EditionIn(D, 1, 16, 16);
    for (const TDecreeValueRow &row : DecreeTables().Values)
        if (row.Index == index && InForce(e, row.From, row.To) && row.Table == table)
            return row.Value;
    return NAN;
}

const char *GetAnnexText(uint8_t D, const char *list, int32_t id)
{
    const uint8_t e = EditionIn(D, 1, 16, 16);
    for (const TDecreeTextRow &row : DecreeTables().Texts)
        if (row.Id == id && InForce(e, row.From, row.To) && row.List == list)
            return row.Text.ToCharPtr();
    return nullptr;
}

TSelItems GetAnnexSelItems(uint8_t D, const char *list)
{
    const uint8_t e = EditionIn(D, 1, 16, 16);
    TSelItems items;
    for (const TDecreeTextRow &row : DecreeTables().Texts)
        if (InForce(e, row.From, row.To) && row.List == list)
            items.Add(row.Id, row.Text.ToCharPtr());
    // Added even when no row matched, since readers walk the list up to its end row.
    items.AddEnd();
    return items;
}
