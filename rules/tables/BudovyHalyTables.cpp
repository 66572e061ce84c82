/*
 * Supplies prices, coefficients, type names, choice lists, element shares and lifetimes for
 * buildings and halls by adding the fitting table name to the lookups of AnnexValues. A missing
 * entry is turned into a usable default here: a price of 0, a coefficient of 1, the text
 * "neuvedeno" or the share row of another type. Several functions read one fixed edition whatever
 * decree index they are given, so a change to that edition's data reaches every decree. The
 * parking types 19 and 20 get special treatment in the choice list, the name and the shares, and
 * these three must stay in step.
 */
#include "BudovyHalyTables.h"

#include "AnnexValues.h"
#include "DecreeTables.h"
#include "RulesSupport.h"
#include "Vyhlaska.h"

#include <cmath>
#include <string>

namespace
{

const char *const NotListed = "neuvedeno";

// The value of the entry, or fallback when the table has none (or the code does not fit).
double Value(uint8_t D, const char *table, uint32_t index, double fallback)
{
    // Keeps a large unsigned code from turning into a negative table index in the cast below.
    if (index > 65535)
        return fallback;
    const double v = GetAnnexValue(D, table, static_cast<int32_t>(index));
    return HasValue(v) ? v : fallback;
}

// The parking types 19 and 20 are offered only with the parking flag from edition 11; index
// 0 follows the last edition.
bool OffersParking(uint8_t D, bool parking)
{
    return parking && EditionIn(D, 1, 16, 16) >= 11;
}

// The type codes of a share table in its order; empty when the edition has none.
std::vector<uint32_t> ShareCodes(uint8_t D, const char *kind)
{
    const std::string table = std::string("Podily ") + kind + " kody";
    std::vector<uint32_t> codes;
    // The codes must be numbered from 0 without a gap, because the first missing index ends the
    // list.
    for (int32_t i = 0;; ++i) {
        const double code = GetAnnexValue(D, table.c_str(), i);
        if (!HasValue(code))
            return codes;
        codes.push_back(static_cast<uint32_t>(code));
    }
}

std::vector<uint16_t> Shares(uint8_t D, const char *kind, uint32_t type)
{
    const std::vector<uint32_t> codes = ShareCodes(D, kind);
    if (codes.empty())
        return {};
    bool listed = false;
    for (uint32_t code : codes)
        listed |= code == type;
    // An unlisted type borrows the row of the first listed code: with the codes 1, 2 and 3, type 7
    // gets the shares of type 1. The result can still be empty when one of the 26 entries is
    // missing.
    return GetAnnexShareRow(D, kind, listed ? type : codes.front(), 26);
}

} // namespace

int32_t GetBuildingBasePrice(uint32_t type)
{
    return static_cast<int32_t>(Value(16, "ZC budova", type, 0));
}

int32_t GetHallBasePrice(uint32_t type)
{
    return static_cast<int32_t>(Value(16, "ZC hala", type, 0));
}

double GetBuildingK1(uint8_t construction)
{
    // The table holds thousandths: 939 gives 0.939, and the fallback 1000 gives 1, which leaves a
    // multiplied price unchanged.
    return Value(16, "K1 budova", construction, 1000) * 0.001;
}

double GetHallK1(uint8_t construction)
{
    return Value(16, "K1 hala", construction, 1000) * 0.001;
}

int32_t GetFlatUnitPrice(uint8_t, uint32_t type)
{
    // Edition 1 is read for every decree, unlike GetNebytUnitPrice, which follows the decree
    // index. The fraction is cut off, not rounded.
    return static_cast<int32_t>(std::trunc(Value(1, "JC jednotka budova", type, 0)));
}

int32_t GetNebytUnitPrice(uint8_t D, uint32_t type)
{
    return static_cast<int32_t>(std::trunc(Value(D & VYHLASKA_EDITION_MASK, "JC jednotka budova", type, 0)));
}

double GetHallUnitPrice(uint8_t, uint32_t type)
{
    return Value(16, "JC jednotka hala", type, 0);
}

TSelItems GetBuildingTypeSelItems(uint8_t D, bool parking)
{
    const TSelItems plain = GetAnnexSelItems(D, "Typ budova");
    if (!OffersParking(D, parking))
        return plain;
    // List D: the multi-flat types each in a group with their parking type.
    TSelItems items;
    for (const SelItem *item = plain.Data(); item && item->id != SEL_TABLE_END; ++item) {
        // Type 9 pairs with 19 and type 10 with 20. Without a parking text the type stays a plain
        // entry outside any group.
        const char *parkingText = item->id == 9 || item->id == 10
                                      ? GetAnnexText(D, "Typ budova garaz", item->id + 10)
                                      : nullptr;
        if (parkingText == nullptr) {
            items.Add(item->id, item->text);
            continue;
        }
        items.Add(static_cast<int32_t>(SEL_GROUP_BEGIN), item->text);
        items.Add(item->id, item->text);
        items.Add(item->id + 10, parkingText);
        items.Add(static_cast<int32_t>(SEL_GROUP_END), nullptr);
    }
    items.AddEnd();
    return items;
}

TSelItems GetHallTypeSelItems(uint8_t D)
{
    return GetAnnexSelItems(D, "Typ hala");
}

TQXString GetBuildingTypeName(uint8_t D, bool parking, uint32_t type)
{
    const char *text = nullptr;
    if (type <= 65535) {
        text = GetAnnexText(D, "Typ budova", static_cast<int32_t>(type));
        // The parking list is asked under the same condition as in GetBuildingTypeSelItems, so a
        // type that is not offered is not named from it either.
        if (text == nullptr && OffersParking(D, parking))
            text = GetAnnexText(D, "Typ budova garaz", static_cast<int32_t>(type));
    }
    return TQXString(text ? text : NotListed);
}

TQXString GetHallTypeName(uint8_t D, uint32_t type)
{
    const char *text = type <= 65535 ? GetAnnexText(D, "Typ hala", static_cast<int32_t>(type)) : nullptr;
    return TQXString(text ? text : NotListed);
}

TSelItems GetBuildingConstructionTypes(uint8_t)
{
    // The construction lists and names come from edition 16, so a construction code reads the same
    // under every decree.
    return GetAnnexSelItems(16, "Konstrukce budova");
}

TQXString GetBuildingConstructionName(uint8_t construction)
{
    const char *text = GetAnnexText(16, "Konstrukce budova", construction);
    return TQXString(text ? text : NotListed);
}

TSelItems GetBuildingConstructionList()
{
    return GetAnnexSelItems(16, "Prvky budova");
}

TSelItems GetHallConstructionList()
{
    return GetAnnexSelItems(16, "Prvky hala");
}

TSelItems GetBuildingConstructionSelItems(uint8_t)
{
    return NumberAnnexSelItems(GetBuildingConstructionList());
}

TSelItems GetHallConstructionSelItems(uint8_t)
{
    return NumberAnnexSelItems(GetHallConstructionList());
}

// Type 19 without a complete row of its own, entries 1900 to 1925, becomes type 9 and reads 900 to
// 925. A parking type that has its own row must also be listed in "Podily budova kody", or Shares
// replaces it with the first code.
std::vector<uint16_t> GetBuildingShares(uint8_t D, uint32_t type)
{
    // From edition 11 the parking types repeat the rows of their multi-flat types.
    if (EditionIn(D, 1, 16, 16) >= 11 && (type == 19 || type == 20) &&
        GetAnnexShareRow(D, "budova", type, 26).empty())
        type -= 10;
    return Shares(D, "budova", type);
}

std::vector<uint16_t> GetHallShares(uint8_t D, uint32_t type)
{
    return Shares(D, "hala", type);
}

int AppendBuildingConstructionText(TQXString &text, uint8_t D, uint32_t mask, uint32_t element)
{
    // Passing false stops at the first matching row, so at most one description is added; the
    // return code goes to the caller unchanged.
    return AppendAnnexDescriptions(text, D, "budova", mask, element, false);
}

int AppendHallConstructionText(TQXString &text, uint8_t D, uint32_t mask, uint32_t element)
{
    return AppendAnnexDescriptions(text, D, "hala", mask, element, false);
}

void GetBuildingElementLifetime(uint32_t element, uint16_t &minimum, uint16_t &maximum)
{
    // Both outputs are always written, with 10 and 100 for an unlisted element.
    GetAnnexLifetime("budova", element, minimum, maximum);
}
