/*
 * Looks up the kinds, objects, constructions, units and unit prices of engineering structures in
 * the annex lists of an edition. Lists that depend on the kind carry its number in their name, and
 * a price is found by a key combining object and construction. A missing price counts as 0, and
 * that zero also decides which constructions are offered for an object. Object or construction
 * codes absent from their list fall back to its first entry.
 */
#include "InzenyrskeTables.h"

#include "AnnexValues.h"

#include <cmath>
#include <cstring>
#include <string>

namespace
{

// Kind 3 with the prefix "Ing ceny" gives "Ing ceny 3", so the spelling must match the list names
// in the data.
std::string ListOf(const char *prefix, uint32_t kind)
{
    return std::string(prefix) + " " + std::to_string(kind);
}

// The first id of a list, or fallback when the list is empty.
int32_t FirstId(const TSelItems &items, int32_t fallback)
{
    // The end row counts towards the size, so a list with one row has no entries.
    return items.Size() > 1 ? items[0].id : fallback;
}

bool Listed(const TSelItems &items, uint32_t id)
{
    // Written as i + 1 < Size() because Size() - 1 would wrap around on a list without rows.
    for (size_t i = 0; i + 1 < items.Size(); ++i)
        if (items[i].id == static_cast<int32_t>(id))
            return true;
    return false;
}

double Price(uint8_t D, uint32_t kind, uint32_t object, uint32_t construction)
{
    // Object 3 with construction 12 reads index 312. Construction codes must stay below 100, or
    // they would run into the next object's prices.
    const double p = GetAnnexValue(D, ListOf("Ing ceny", kind).c_str(), static_cast<int32_t>(object * 100 + construction));
    // NaN compares unequal to 0, so without this conversion the construction filter would keep
    // entries that have no price.
    return std::isnan(p) ? 0 : p;
}

} // namespace

TSelItems GetEngineeringStructureSelItems(uint8_t D)
{
    return GetAnnexSelItems(D, "Ing druhy");
}

const char *GetEngineeringStructureName(uint8_t D, uint32_t kind)
{
    return GetAnnexText(D, "Ing druhy", static_cast<int32_t>(kind));
}

const char *GetEngineeringStructureObjectLabel(uint8_t D, uint32_t kind)
{
    return GetAnnexText(D, "Ing objekt popis", static_cast<int32_t>(kind));
}

const char *GetEngineeringStructureConstructionLabel(uint8_t D, uint32_t kind)
{
    return GetAnnexText(D, "Ing konstrukce popis", static_cast<int32_t>(kind));
}

const char *GetEngineeringStructureUnit(uint8_t D, uint32_t kind)
{
    return GetAnnexText(D, "Ing jednotka", static_cast<int32_t>(kind));
}

TQXString GetEngineeringStructureUnitText(uint8_t D, uint32_t kind, bool plain)
{
    const char *text = GetAnnexText(D, "Ing jednotka text", static_cast<int32_t>(kind));
    // Building a std::string from a null pointer is undefined, so a unit without text becomes an
    // empty string.
    std::string s = text ? text : "";
    if (plain) {
        for (const char *markup : {"{\\super 2}", "{\\super 3}"})
            if (const size_t at = s.find(markup); at != std::string::npos) {
                // Position 8 of the markup is the digit itself, so "m{\super 2}" becomes "m2".
                // Only the first match is replaced.
                s.replace(at, std::strlen(markup), std::string(1, markup[8]));
                break;
            }
    }
    return TQXString(s.c_str());
}

// No value means the edition lacks the kind; a known kind without objects still returns a list.
std::optional<TSelItems> GetEngineeringStructureObjects(uint8_t D, uint32_t kind)
{
    if (GetEngineeringStructureName(D, kind) == nullptr)
        return std::nullopt;
    return GetAnnexSelItems(D, ListOf("Ing objekty", kind).c_str());
}

TSelItems GetEngineeringStructureConstructions(uint8_t D, uint32_t kind, uint32_t object)
{
    const TSelItems objects = GetAnnexSelItems(D, ListOf("Ing objekty", kind).c_str());
    if (!Listed(objects, object))
        object = static_cast<uint32_t>(FirstId(objects, 1));
    const TSelItems all = GetAnnexSelItems(D, ListOf("Ing konstrukce", kind).c_str());
    TSelItems allowed;
    // Keeps the constructions priced for this object, in list order; the end row is skipped here
    // and added again afterwards.
    for (size_t i = 0; i + 1 < all.Size(); ++i)
        if (Price(D, kind, object, static_cast<uint32_t>(all[i].id)) != 0)
            allowed.Add(all[i].id, all[i].text);
    allowed.AddEnd();
    return allowed;
}

const char *GetEngineeringStructureObjectName(uint8_t D, uint32_t kind, uint32_t object)
{
    return GetAnnexText(D, ListOf("Ing objekty", kind).c_str(), static_cast<int32_t>(object));
}

const char *GetEngineeringStructureConstructionName(uint8_t D, uint32_t kind, uint32_t construction)
{
    return GetAnnexText(D, ListOf("Ing konstrukce", kind).c_str(), static_cast<int32_t>(construction));
}

double GetEngineeringStructureUnitPrice(uint8_t D, uint32_t kind, uint32_t object, uint32_t construction)
{
    if (GetEngineeringStructureName(D, kind) == nullptr)
        return 0;
    const TSelItems objects = GetAnnexSelItems(D, ListOf("Ing objekty", kind).c_str());
    const TSelItems constructions = GetAnnexSelItems(D, ListOf("Ing konstrukce", kind).c_str());
    if (!Listed(objects, object))
        object = static_cast<uint32_t>(FirstId(objects, 1));
    // The fallback is the first construction of the whole list, not of those priced for the
    // object, so the result can still be 0.
    if (!Listed(constructions, construction))
        construction = static_cast<uint32_t>(FirstId(constructions, 1));
    return Price(D, kind, object, construction);
}

TSelItems GetBuildingRoleSelItems()
{
    return GetAnnexSelItems(16, "Role stavby");
}
