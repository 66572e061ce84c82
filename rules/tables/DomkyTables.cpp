#include "DomkyTables.h"

#include "AnnexValues.h"
#include "RulesSupport.h"
#include "Vyhlaska.h"

TSelItems GetHouseConstructionList(uint8_t D)
{
    return GetAnnexSelItems(D, "Prvky domek");
}

TSelItems GetCottageConstructionList(uint8_t D)
{
    return GetAnnexSelItems(D, "Prvky chata");
}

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
    return NumberAnnexSelItems(GetHouseConstructionList(D));
}

TSelItems GetCottageConstructionSelItems(uint8_t D)
{
    return NumberAnnexSelItems(GetCottageConstructionList(D));
}

TSelItems GetMinorBuildingConstructionSelItems(uint8_t)
{
    return NumberAnnexSelItems(GetMinorBuildingConstructionList());
}

TSelItems GetGarageConstructionSelItems(uint8_t)
{
    return NumberAnnexSelItems(GetGarageConstructionList());
}

std::vector<uint16_t> GetHouseShareTable(uint8_t D, uint32_t row)
{
    return GetAnnexShareRow(D, "domek", row, 26);
}

std::vector<uint16_t> GetCottageShareTable(uint8_t D, uint32_t row)
{
    return GetAnnexShareRow(D, "chata", row, 22);
}

std::vector<uint16_t> GetGarageShareTable(uint8_t D, uint32_t row)
{
    return GetAnnexShareRow(D, "garaz", row, 12);
}

std::vector<uint16_t> GetMinorBuildingShareTable(uint8_t D, uint32_t row)
{
    return GetAnnexShareRow(D, "vedlejsi", row, 12);
}

std::vector<uint16_t> GetHouseShares(uint8_t D, uint8_t cellar, uint8_t storeys)
{
    return GetHouseShareTable(D, storeys + 2u * cellar);
}

std::vector<uint16_t> GetCottageShares(uint8_t D, uint8_t wall, uint8_t cellar, uint8_t roofFrame)
{
    const uint32_t noAttic = roofFrame == 0 ? 1 : 0;
    if (IsVyhlaskaBefore(D, 3))
        return GetCottageShareTable(D, 2u * cellar + noAttic);
    return GetCottageShareTable(D, 4u * wall + 2u * (noAttic && wall != 4 ? 1 : 0) + cellar);
}

std::vector<uint16_t> GetGarageShares(uint8_t D, uint8_t wall, uint8_t cellar, uint8_t roofFrame)
{
    return GetGarageShareTable(D, cellar + 2u * (2u * wall + (roofFrame == 0 && wall == 0 ? 1 : 0)));
}

std::vector<uint16_t> GetMinorBuildingShares(uint8_t D, uint8_t wall, uint8_t roofFrame, uint8_t cellar)
{
    uint32_t row = 2u * wall + (roofFrame == 0 && wall < 3 ? 1 : 0);
    if (cellar && IsVyhlaskaBetween(D, 8, 13))
        row += 7;
    return GetMinorBuildingShareTable(D, row);
}

void GetHouseElementLifetime(uint32_t index, uint16_t &minimum, uint16_t &maximum)
{
    GetAnnexLifetime("domek", index, minimum, maximum);
}

void GetCottageElementLifetime(uint32_t index, uint16_t &minimum, uint16_t &maximum)
{
    GetAnnexLifetime("chata", index, minimum, maximum);
}

void GetGarageElementLifetime(uint32_t index, uint16_t &minimum, uint16_t &maximum)
{
    GetAnnexLifetime("garaz", index, minimum, maximum);
}

void GetMinorBuildingElementLifetime(uint32_t index, uint16_t &minimum, uint16_t &maximum)
{
    GetAnnexLifetime("vedlejsi", index, minimum, maximum);
}
