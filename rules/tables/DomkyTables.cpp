/*
 * Turns the option codes of four small building kinds into row numbers and variant bits, then
 * fetches the matching annex data through the AnnexValues functions. Share lookups compute a row
 * from wall, cellar, storeys and roof frame. Description lookups pack similar options into a
 * one-bit mask that selects the texts to append. The two numberings differ, so a share row must
 * not be passed where a text row is expected. Nothing is kept between calls.
 */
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

// Takes no edition: the list of edition 16 serves every caller, so the numbered variant below
// ignores its edition argument too.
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
    // The cellar code weighs 2 and storeys 1: cellar 1 with storeys 0 reads row 2.
    return GetHouseShareTable(D, storeys + 2u * cellar);
}

std::vector<uint16_t> GetCottageShares(uint8_t D, uint8_t wall, uint8_t cellar, uint8_t roofFrame)
{
    const uint32_t noAttic = roofFrame == 0 ? 1 : 0;
    // For these editions the wall code plays no part in the row; cellar and attic alone pick one
    // of the first four.
    if (IsVyhlaskaBefore(D, 3))
        return GetCottageShareTable(D, 2u * cellar + noAttic);
    // Four rows per wall, except that wall 4 has no attic distinction and uses just 16 and 17.
    // Wall 1 with cellar 1 and roof frame 0 gives 4 + 2 + 1 = row 7.
    return GetCottageShareTable(D, 4u * wall + 2u * (noAttic && wall != 4 ? 1 : 0) + cellar);
}

std::vector<uint16_t> GetGarageShares(uint8_t D, uint8_t wall, uint8_t cellar, uint8_t roofFrame)
{
    // Only wall 0 distinguishes the attic. Wall 0 without an attic takes rows 2 and 3, while wall
    // 1 takes 4 and 5 whatever its roof frame.
    return GetGarageShareTable(D, cellar + 2u * (2u * wall + (roofFrame == 0 && wall == 0 ? 1 : 0)));
}

std::vector<uint16_t> GetMinorBuildingShares(uint8_t D, uint8_t wall, uint8_t roofFrame, uint8_t cellar)
{
    uint32_t row = 2u * wall + (roofFrame == 0 && wall < 3 ? 1 : 0);
    // Walls 0 to 2 fill rows 0 to 5 and wall 3 takes row 6 alone, so the rows with a cellar start
    // 7 further on: wall 1 with an attic moves from row 2 to 9.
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

namespace
{

// The variant bit of a kind of wall and roof frame; a bit beyond the mask's 32 gives no text.
uint32_t VariantMask(uint32_t bit)
{
    // Shifting a 32-bit value by 32 or more is undefined in C++, hence the test first.
    return bit < 32 ? 1u << bit : 0u;
}

// Even bits stand for a roof frame that allows an attic, odd ones for none. The caller passes
// attic as false for walls without that distinction, which keeps them on the even bit.
uint32_t WallVariant(uint8_t wall, uint8_t roofFrame, bool attic)
{
    return 2u * wall + (roofFrame == 0 && attic ? 1u : 0u);
}

} // namespace

int AppendHouseConstructionText(TQXString &text, uint8_t D, uint32_t element, uint8_t wall, uint8_t cellar, uint8_t storeys)
{
    // A cellar or storeys code above 1 would spill into the bits of another variant, so it yields
    // an empty mask. Wall 2, cellar 1, storeys 0 sets bit 10.
    const uint32_t mask = cellar > 1 || storeys > 1 ? 0u : VariantMask(4u * wall + 2u * cellar + storeys);
    return AppendAnnexDescriptions(text, D, "domek", mask, element, true);
}

int AppendCottageConstructionText(TQXString &text, uint8_t D, uint32_t element, uint8_t wall, uint8_t roofFrame)
{
    const uint32_t mask = wall == 4 ? 0u : VariantMask(WallVariant(wall, roofFrame, true));
    return AppendAnnexDescriptions(text, D, "chata", mask, element, true);
}

int AppendGarageConstructionText(TQXString &text, uint8_t D, uint32_t element, uint8_t wall, uint8_t roofFrame)
{
    return AppendAnnexDescriptions(text, D, "garaz", VariantMask(WallVariant(wall, roofFrame, wall == 0)), element, true);
}

int AppendMinorBuildingConstructionText(TQXString &text, uint8_t D, uint32_t element, uint8_t wall, uint8_t roofFrame)
{
    return AppendAnnexDescriptions(text, D, "vedlejsi", VariantMask(WallVariant(wall, roofFrame, wall < 3)), element, true);
}

int AppendConstructionTexts1(TQXString &text, uint8_t D, uint32_t row, uint32_t element)
{
    // Undoes the packing of the house mask: row 13 is wall 3, cellar 0, storeys 1.
    return AppendHouseConstructionText(text, D, element, static_cast<uint8_t>(row / 4), (row / 2) % 2, row % 2);
}

int AppendConstructionTexts2(TQXString &text, uint8_t D, uint32_t row, uint32_t element)
{
    return AppendCottageConstructionText(text, D, element, static_cast<uint8_t>(row / 2), row % 2 == 0 ? 1 : 0);
}

int AppendConstructionTexts3(TQXString &text, uint8_t D, uint32_t row, uint32_t element)
{
    // An odd row becomes roof frame 0. Since only wall 0 distinguishes the attic, rows 2 and 3
    // both end at bit 2 and give the same texts.
    return AppendGarageConstructionText(text, D, element, static_cast<uint8_t>(row / 2), row % 2 == 0 ? 1 : 0);
}

int AppendConstructionTexts4(TQXString &text, uint8_t D, uint32_t row, uint32_t element)
{
    return AppendMinorBuildingConstructionText(text, D, element, static_cast<uint8_t>(row / 2), row % 2 == 0 ? 1 : 0);
}
