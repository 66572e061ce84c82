/*
 * Turns a building's features into a row number and reads that row's element shares from the annex
 * values; element lists and lifetimes come from the same annex tables. The features are packed
 * into the row differently for each building kind, so the formulas here and the numbering of the
 * table rows must change together.
 */
#include "DomkyTables.h"

#include "AnnexValues.h"
#include "RulesSupport.h"
#include "Vyhlaska.h"

#include <string>

namespace
{

// The end row is not copied by the loop, so it is added again afterwards.
TSelItems Numbered(const TSelItems &list)
{
    TSelItems numbered;
    for (const SelItem *item = list.Data(); item->id != SEL_TABLE_END; ++item) {
        const std::string text = std::to_string(item->id) + ". " + item->text;
        numbered.Add(item->id, text.c_str());
    }
    numbered.AddEnd();
    return numbered;
}

std::vector<uint16_t> ShareRow(uint8_t D, const char *kind, uint32_t row, uint32_t elements)
{
    const std::string table = std::string("Podily ") + kind;
    std::vector<uint16_t> shares;
    for (uint32_t e = 0; e < elements; ++e) {
        // Row and element share one index: row 3, element 7 is 307. Rows cannot run into each
        // other while a row has at most 100 elements.
        const double v = GetAnnexValue(D, table.c_str(), static_cast<int32_t>(row * 100 + e));
        // One missing element voids the whole row, so callers get either a full row or an empty
        // vector.
        if (!HasValue(v))
            return {};
        shares.push_back(static_cast<uint16_t>(v));
    }
    return shares;
}

void Lifetime(const char *kind, uint32_t index, uint16_t &minimum, uint16_t &maximum)
{
    const double lo =
        GetAnnexValue(16, (std::string("Zivotnost min ") + kind).c_str(), static_cast<int32_t>(index));
    const double hi =
        GetAnnexValue(16, (std::string("Zivotnost max ") + kind).c_str(), static_cast<int32_t>(index));
    // Both limits must be found, otherwise the pair falls back to 10 and 100 together.
    const bool known = HasValue(lo) && HasValue(hi) && index < 65536;
    minimum = known ? static_cast<uint16_t>(lo) : 10;
    maximum = known ? static_cast<uint16_t>(hi) : 100;
}

} // namespace

TSelItems GetHouseConstructionList(uint8_t D)
{
    return GetAnnexSelItems(D, "Prvky domek");
}

TSelItems GetCottageConstructionList(uint8_t D)
{
    return GetAnnexSelItems(D, "Prvky chata");
}

// Edition 16 serves every decree here and for garages, so the numbered forms ignore their
// argument.
TSelItems GetMinorBuildingConstructionList()
{
    return GetAnnexSelItems(16, "Prvky vedlejsi");
}

TSelItems GetGarageConstructionList()
{
    return GetAnnexSelItems(16, "Prvky garaz");
}

TSelItems GetHouseConstructionSelItems(uint8_t D)
{
    return Numbered(GetHouseConstructionList(D));
}

TSelItems GetCottageConstructionSelItems(uint8_t D)
{
    return Numbered(GetCottageConstructionList(D));
}

TSelItems GetMinorBuildingConstructionSelItems(uint8_t)
{
    return Numbered(GetMinorBuildingConstructionList());
}

TSelItems GetGarageConstructionSelItems(uint8_t)
{
    return Numbered(GetGarageConstructionList());
}

std::vector<uint16_t> GetHouseShareTable(uint8_t D, uint32_t row)
{
    return ShareRow(D, "domek", row, 26);
}

std::vector<uint16_t> GetCottageShareTable(uint8_t D, uint32_t row)
{
    return ShareRow(D, "chata", row, 22);
}

std::vector<uint16_t> GetGarageShareTable(uint8_t D, uint32_t row)
{
    return ShareRow(D, "garaz", row, 12);
}

std::vector<uint16_t> GetMinorBuildingShareTable(uint8_t D, uint32_t row)
{
    return ShareRow(D, "vedlejsi", row, 12);
}

std::vector<uint16_t> GetHouseShares(uint8_t D, uint8_t cellar, uint8_t storeys)
{
    // Rows stay distinct while storeys is 0 or 1: storeys 1 with cellar 1 reads row 3.
    return GetHouseShareTable(D, storeys + 2u * cellar);
}

std::vector<uint16_t> GetCottageShares(uint8_t D, uint8_t wall, uint8_t cellar, uint8_t roofFrame)
{
    const uint32_t noAttic = roofFrame == 0 ? 1 : 0;
    if (IsVyhlaskaBefore(D, 3))
        return GetCottageShareTable(D, 2u * cellar + noAttic);
    // Wall 1 with noAttic and cellar 1 gives 4 + 2 + 1 = row 7. Wall 4 ignores the attic and uses
    // only rows 16 and 17.
    return GetCottageShareTable(D, 4u * wall + 2u * (noAttic && wall != 4 ? 1 : 0) + cellar);
}

std::vector<uint16_t> GetGarageShares(uint8_t D, uint8_t wall, uint8_t cellar, uint8_t roofFrame)
{
    // The roof counts for wall 0 only, which takes rows 0 to 3; wall 1 reads row 4 or 5.
    return GetGarageShareTable(D, cellar + 2u * (2u * wall + (roofFrame == 0 && wall == 0 ? 1 : 0)));
}

std::vector<uint16_t> GetMinorBuildingShares(uint8_t D, uint8_t wall, uint8_t roofFrame, uint8_t cellar)
{
    // Walls 0 to 3 fill rows 0 to 6, wall 3 having a single row. The cellar variants follow 7 rows
    // later: wall 1, roofFrame 0 with a cellar is 3 + 7 = row 10.
    uint32_t row = 2u * wall + (roofFrame == 0 && wall < 3 ? 1 : 0);
    if (cellar && IsVyhlaskaBetween(D, 8, 13))
        row += 7;
    return GetMinorBuildingShareTable(D, row);
}

void GetHouseElementLifetime(uint32_t index, uint16_t &minimum, uint16_t &maximum)
{
    Lifetime("domek", index, minimum, maximum);
}

void GetCottageElementLifetime(uint32_t index, uint16_t &minimum, uint16_t &maximum)
{
    Lifetime("chata", index, minimum, maximum);
}

void GetGarageElementLifetime(uint32_t index, uint16_t &minimum, uint16_t &maximum)
{
    Lifetime("garaz", index, minimum, maximum);
}

void GetMinorBuildingElementLifetime(uint32_t index, uint16_t &minimum, uint16_t &maximum)
{
    Lifetime("vedlejsi", index, minimum, maximum);
}
