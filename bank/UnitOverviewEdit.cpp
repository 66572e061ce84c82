/*
 * Keeps the rows of a unit overview consistent while units and types are added, copied, removed or
 * changed: areas, indexes, type ids and the coefficients taken from types. The data lives in the
 * overview object passed in, and the three kinds of unit share the code, with the kind choosing
 * the unit list and the type list. After a type is deleted its units have to be marked typeless
 * before BQUnitTypesChanged runs, which then gives them the first type, if one is left. The two
 * choice functions only read, and CopyBQCurrentUnitOverview works one level up, on the document
 * data.
 */
#include "UnitOverviewEdit.h"

#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "Round.h"

#include <algorithm>
#include <cmath>

namespace {

double Value(const TQXDataObject &o, const char *item)
{
    // NaN stands for an empty figure and must not reach a sum, where it would make the whole
    // result NaN.
    const double v = const_cast<TQXDataObject &>(o).GetDouble(item);
    return std::isnan(v) ? 0.0 : v;
}

TQXList *List(const TQXDataObject &o, const char *item) { return const_cast<TQXDataObject &>(o).GetList(item); }

// An absent list counts as empty, so the loops below need no null check before At.
uint16_t Count(const TQXList *list) { return list ? list->GetSize() : 0; }

TQXDataObject *At(const TQXList *list, uint16_t i) { return dynamic_cast<TQXDataObject *>(list->GetItem(i)); }

TQXDataObject *TypeById(const TQXList *types, uint16_t id)
{
    for (uint16_t i = 0; i < Count(types); ++i)
        if (TQXDataObject *type = At(types, i); type && type->GetWord("Id") == id)
            return type;
    return nullptr;
}

TQXDataObject *FirstType(const TQXDataObject &overview, TBQUnitKind kind)
{
    const TQXList *types = List(overview, BQUnitTypeListName(kind));
    return Count(types) > 0 ? At(types, 0) : nullptr;
}

void AddUnitChoices(std::vector<TBQChoice> &choices, const TQXList *units, const char *prefix)
{
    for (uint16_t i = 0; i < Count(units); ++i) {
        TQXDataObject *unit = At(units, i);
        if (unit == nullptr)
            continue;
        // Gives for example "byt č. 12, objekt A"; the object part is left out when empty.
        TQXString text = TQXString(prefix) + unit->GetString("Cislo");
        if (!unit->GetString("Objekt").IsEmpty())
            text += TQXString(", objekt ") + unit->GetString("Objekt");
        choices.push_back({unit->GetDword("Idx jednotka"), text});
    }
}

}  // namespace

const char *BQUnitListName(TBQUnitKind kind)
{
    return kind == TBQUnitKind::Flats ? "Byty" : kind == TBQUnitKind::NonResidential ? "Nebyty" : "Garaze";
}

const char *BQUnitTypeListName(TBQUnitKind kind)
{
    return kind == TBQUnitKind::Flats ? "Typy bytu" : kind == TBQUnitKind::NonResidential ? "Typy nebytu"
                                                                                          : "Typy garazi";
}

void RecomputeBQUnitAreas(TQXDataObject &unit)
{
    const double p = Value(unit, "Plocha");
    const double s = Value(unit, "Plocha sklep");
    const double b = Value(unit, "Plocha balkon");
    unit.SetDouble("Upravena plocha", p + s + b);
    // Each part is rounded by itself: area 50, cellar 3.333 and balcony 3.333 give 50 + 1.67 +
    // 1.67 = 53.34, while rounding the sum would give 53.33.
    unit.SetDouble("Zapocitatelna plocha",
                   RoundToHundredths(p * 1.0) + RoundToHundredths(s * 0.5) + RoundToHundredths(b * 0.5));
}

void TakeBQFlatTypeCoefficient(const TQXDataObject &overview, TQXDataObject &flat)
{
    if (TQXDataObject *type = TypeById(List(overview, "Typy bytu"), flat.GetWord("Typ prostoru")))
        flat.SetDouble("Koef typu", type->GetDouble("Koeficient"));
}

void InitNewBQUnit(TQXDataObject &overview, TBQUnitKind kind, TQXDataObject &unit, bool copy)
{
    if (kind != TBQUnitKind::Garages) {
        // The counter is stored back at once, so that the next unit gets another index: at 7 the
        // unit gets 8 and the counter becomes 8. Copies get a new one too, since garages refer to
        // units by it. Counting from 0 gives 1 first, leaving 0 for the choice "žádný".
        const uint32_t next = overview.GetDword("Base index") + 1;
        overview.SetDword("Base index", next);
        unit.SetDword("Idx jednotka", next);
    }
    // A row pasted from another document, or copied within this one, brings what its old place's
    // methods worked out for it: here the methods of the document it landed in value it, or
    // nothing does. A new row has none of these figures yet.
    for (const char *figure : kBQUnitValuedFigures)
        if (unit.TestData(figure) == QX_DOUBLE)
            unit.SetDouble(figure, NAN);
    if (copy)
        return;
    // With no type in the list the unit keeps the type it came with.
    if (TQXDataObject *first = FirstType(overview, kind)) {
        unit.SetWord("Typ prostoru", first->GetWord("Id"));
        if (kind != TBQUnitKind::Garages)
            unit.SetDouble("Koef typu", first->GetDouble("Koeficient"));
    }
}

void InitNewBQUnitType(TQXList *types, TQXDataObject &type)
{
    // The new type is already in the list and is skipped. Ids 1 and 4 give 5, gaps are not filled,
    // and an otherwise empty list gives 1.
    uint16_t largest = 0;
    for (uint16_t i = 0; i < Count(types); ++i)
        if (TQXDataObject *t = At(types, i); t && t != &type)
            largest = std::max(largest, t->GetWord("Id"));
    // the list's 16-bit ids end below the no-type value
    type.SetWord("Id", largest >= kBQNoUnitType - 1 ? largest : static_cast<uint16_t>(largest + 1));
}

void BQUnitTypeDeleted(TQXDataObject &overview, TBQUnitKind kind, uint16_t id)
{
    const TQXList *units = List(overview, BQUnitListName(kind));
    for (uint16_t i = 0; i < Count(units); ++i)
        if (TQXDataObject *unit = At(units, i); unit && unit->GetWord("Typ prostoru") == id)
            unit->SetWord("Typ prostoru", kBQNoUnitType);
}

void BQUnitTypesChanged(TQXDataObject &overview, TBQUnitKind kind)
{
    const TQXList *units = List(overview, BQUnitListName(kind));
    const TQXList *types = List(overview, BQUnitTypeListName(kind));
    TQXDataObject *first = FirstType(overview, kind);
    for (uint16_t i = 0; i < Count(units); ++i) {
        TQXDataObject *unit = At(units, i);
        if (unit == nullptr)
            continue;
        // Read before the change below: a unit that just took the first type has its coefficient
        // from there, and the lookup by the old id serves the flats that already had a type.
        const uint16_t before = unit->GetWord("Typ prostoru");
        if (before == kBQNoUnitType && first) {
            unit->SetWord("Typ prostoru", first->GetWord("Id"));
            if (kind == TBQUnitKind::Flats)
                unit->SetDouble("Koef typu", first->GetDouble("Koeficient"));
        }
        if (kind == TBQUnitKind::Flats)
            if (TQXDataObject *type = TypeById(types, before))
                unit->SetDouble("Koef typu", type->GetDouble("Koeficient"));
    }
}

std::vector<TBQChoice> BQUnitTypeChoices(const TQXDataObject &overview, TBQUnitKind kind)
{
    std::vector<TBQChoice> choices;
    const TQXList *types = List(overview, BQUnitTypeListName(kind));
    for (uint16_t i = 0; i < Count(types); ++i)
        if (TQXDataObject *type = At(types, i))
            choices.push_back({type->GetWord("Id"), type->GetString("Nazev")});
    return choices;
}

std::vector<TBQChoice> BQGarageOwnerChoices(const TQXDataObject &overview)
{
    std::vector<TBQChoice> choices{{0, TQXString("žádný"_cz)}};
    AddUnitChoices(choices, List(overview, "Byty"), "byt č. "_cz);
    AddUnitChoices(choices, List(overview, "Nebyty"), "nebytový prostor č. "_cz);
    return choices;
}

bool CopyBQCurrentUnitOverview(TQXDataObject &documentData)
{
    auto overview = [&documentData](const char *item) {
        return documentData.TestData(item) ? documentData.GetDataObject(item) : nullptr;
    };
    TQXDataObject *current = overview("Přehled jednotek"_cz);
    TQXDataObject *future = overview("Přehled jednotek BS"_cz);
    // The checks stand before Assign, so a refusal leaves the future state untouched; one object
    // under both items is refused too.
    if (current == nullptr || future == nullptr || current == future)
        return false;
    future->Assign(current);
    return true;
}
