/*
 * Answers price, unit, group, lifetime and text queries about a decree's outdoor works by scanning
 * the edition's rows for a code. Catalogue decides whether an edition has a table at all; Find
 * builds on it and returns a row pointer or null, which the single-entry getters turn into their
 * own not-found values. Nothing is cached, so a lookup costs one pass over the rows.
 */
#include "VenkovniUpravy.h"

#include "DecreeTables.h"

namespace
{

// The catalogue of D, or null: editions 14-16 and 0 have none although the tables are read
// by edition like the others.
const std::vector<TOutdoorWorksRow> *Catalogue(uint8_t D)
{
    // The top bit of D is dropped before the range test, so 0x8B is looked up as edition 11.
    const uint8_t e = D & 0x7F;
    if (e < 1 || e > 13)
        return nullptr;
    const auto &t = DecreeTables().OutdoorWorks;
    // GroupIndex is tested first so that For is asked only for an edition the table has.
    return t.GroupIndex(e) < 0 ? nullptr : &t.For(e);
}

const TOutdoorWorksRow *Find(uint8_t D, uint32_t code)
{
    const auto *rows = Catalogue(D);
    if (rows == nullptr)
        return nullptr;
    // Group rows carry the selection sentinels; asked for, they are not entries.
    for (const TOutdoorWorksRow &row : *rows)
        if (row.Code == code && row.IsEntry())
            return &row;
    return nullptr;
}

} // namespace

std::optional<TSelItems> GetOutdoorWorksSelItems(uint8_t D)
{
    const auto *rows = Catalogue(D);
    if (rows == nullptr)
        return std::nullopt;
    TSelItems items;
    for (const TOutdoorWorksRow &row : *rows)
        items.Add(static_cast<int32_t>(row.Code), row.Code == SKP_GROUP_END ? nullptr : row.Text.ToCharPtr());
    items.AddEnd();
    return items;
}

double GetOutdoorWorksUnitPrice(uint8_t D, uint32_t code)
{
    const TOutdoorWorksRow *row = Find(D, code);
    return row ? row->Price : 0;
}

void GetOutdoorWorksLifetime(uint8_t D, uint32_t code, uint8_t &minimum, uint8_t &maximum)
{
    if (Catalogue(D) == nullptr)
        return;
    const TOutdoorWorksRow *row = Find(D, code);
    minimum = row && row->HasLifetime ? row->MinLifetime : 0;
    maximum = row && row->HasLifetime ? row->MaxLifetime : 100;
}

uint8_t GetOutdoorWorksUnit(uint8_t D, uint32_t code)
{
    const TOutdoorWorksRow *row = Find(D, code);
    return row ? row->Unit : 0;
}

uint8_t GetOutdoorWorksGroup(uint8_t D, uint32_t code)
{
    const TOutdoorWorksRow *row = Find(D, code);
    return row ? static_cast<uint8_t>(row->Group) : 0;
}

const char *GetOutdoorWorksName(uint8_t D, uint32_t code)
{
    const TOutdoorWorksRow *row = Find(D, code);
    return row ? row->Text.ToCharPtr() : nullptr;
}
