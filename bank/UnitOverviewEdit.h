// The unit overview page's logic ("Přehled jednotek" and "Přehled jednotek BS"): the areas of a
// unit row, the numbering of flats and non-residential units, the unit types and their ids,
// the choices of the selection columns and the copy of the current state into the future one.
// The page is in bank/ui (MBQPrehledJednotek.h).
#pragma once

#include "QXString.h"

#include <cstdint>
#include <vector>

class TQXDataObject;
class TQXList;

enum class TBQUnitKind { Flats, NonResidential, Garages };

// "Byty", "Nebyty", "Garaze" and their type lists "Typy bytu", "Typy nebytu", "Typy garazi".
const char *BQUnitListName(TBQUnitKind kind);
const char *BQUnitTypeListName(TBQUnitKind kind);

// "Typ prostoru" of a unit without a type.
inline constexpr uint16_t kBQNoUnitType = 0xFFFF;

// "Upravena plocha" (the plain sum of the unit, cellar and balcony areas) and "Zapocitatelna
// plocha" (the unit area and half of the other two, each rounded to hundredths) of a flat or
// non-residential unit; the front garden counts in neither, an empty area counts as 0.
void RecomputeBQUnitAreas(TQXDataObject &unit);
// A flat takes "Koeficient" of the flat type its "Typ prostoru" names; unchanged without one.
void TakeBQFlatTypeCoefficient(const TQXDataObject &overview, TQXDataObject &flat);
// The figures of a unit that its document's methods work out: the comparison's coefficients and
// prices, the income's rent, costs and value, the cost's reproduction and worn values.
inline constexpr const char *kBQUnitValuedFigures[] = {
    "Koef velikost", "Koef podlazi", "Koef orientace", "KC", "JC", "UJC", "UC",
    "RC", "VHS", "VHB", "Najem", "Naklady", "Zisk", "CV"};
// A unit just added to its list (new, copied or pasted): flats and non-residential units get the
// next "Idx jednotka" of "Base index"; every kind gets the first type of its list (a flat also its
// coefficient), except a copy of another row, which keeps its type. None keeps the figures its
// old place's methods worked out for it (kBQUnitValuedFigures).
void InitNewBQUnit(TQXDataObject &overview, TBQUnitKind kind, TQXDataObject &unit, bool copy = false);
// A type just added to its list: "Id" one above the largest of the list.
void InitNewBQUnitType(TQXList *types, TQXDataObject &type);
// A type left its list: the units of the kind that had it have no type.
void BQUnitTypeDeleted(TQXDataObject &overview, TBQUnitKind kind, uint16_t id);
// After any change of the kind's types: units without a type take the first one, flats take
// the coefficient of their type.
void BQUnitTypesChanged(TQXDataObject &overview, TBQUnitKind kind);

struct TBQChoice {
    uint32_t Value = 0;
    TQXString Text;
};
// The types of the kind for the column "typ prostoru": "Id" and "Nazev" in list order.
std::vector<TBQChoice> BQUnitTypeChoices(const TQXDataObject &overview, TBQUnitKind kind);
// The column "Náleží k bytu" of a garage: "žádný" (0), then every flat and every
// non-residential unit by its "Idx jednotka".
std::vector<TBQChoice> BQGarageOwnerChoices(const TQXDataObject &overview);

// The future-state overview becomes a copy of the current one; false (and nothing changes)
// when the document data lacks either.
bool CopyBQCurrentUnitOverview(TQXDataObject &documentData);
