/*
 * Works out what each ticked unit of a building earns in a year and capitalises that at the rate
 * of the unit's type. The kind picks a row of one table, which names the lists, the area item, the
 * total and the rounding, so a single routine serves all three kinds. Unit and type rows come from
 * the overview, while size coefficients come from the method input, which also receives the total.
 * The remaining functions fill unit items, such as the unit rent "ON" and the "Present" tick, that
 * the computation reads later, so they have to run before it.
 */
#include "UnitIncome.h"

#include "QXDataObject.h"
#include "QXList.h"
#include "QXRound.h"
#include "Round.h"
#include "RuleRows.h"
#include "VynosTrh.h"

#include <cmath>

namespace {

// UnitKindInfo indexes this table by the enum's value, so the rows must stay in the order of
// TUnitKind. Garages have no size list, hence no "KV" is written for them, and their monthly rent
// is spread over a different area than the one rented.
const TUnitKindInfo kKinds[] = {
    {"Byty", "Typy bytu", "Koef byty velikost", "Zapocitatelna plocha", "Zapocitatelna plocha", "CVB", true},
    {"Nebyty", "Typy nebytu", "Koef nebyty velikost", "Zapocitatelna plocha", "Zapocitatelna plocha", "CVN", false},
    {"Garaze", "Typy garazi", nullptr, "Plocha", "Upravena plocha", "CVG", false},
};

TQXList *ListOf(TQXDataObject &owner, const char *item)
{
    return owner.TestData(item) == QX_LIST ? owner.GetList(item) : nullptr;
}

double Get0(TQXDataObject *o, const char *item)
{
    return o ? NumberOr0(o->GetDouble(item)) : 0;
}

// The first type with the id wins. Without a match the null makes every Get0 on the type yield 0,
// so the rate is 0 and the unit is valued at 0.
TQXDataObject *TypeOf(TQXList *types, uint16_t id)
{
    for (uint16_t i = 0; i < RowCount(types); ++i)
        if (TQXDataObject *type = RowAt(types, i); type && type->GetWord("Id") == id)
            return type;
    return nullptr;
}

// "Hodnota" of the last row whose range holds the area, 0 when none does.
double SizeCoefficient(TQXList *rows, double area)
{
    double k = 0;
    // The upper bound is exclusive: with ranges 0 to 50 and 50 to 100, an area of 50 takes the
    // second. The loop runs on after a hit, so a later overlapping row replaces an earlier one.
    for (uint16_t i = 0; i < RowCount(rows); ++i)
        if (TQXDataObject *row = RowAt(rows, i);
            row && row->GetInt32("Od") <= area && area < row->GetInt32("Do"))
            k = NumberOr0(row->GetDouble("Hodnota"));
    return k;
}

}  // namespace

const TUnitKindInfo &UnitKindInfo(TUnitKind kind)
{
    return kKinds[static_cast<size_t>(kind)];
}

void ComputeUnitIncome(TUnitKind kind, TQXDataObject &input, TQXDataObject &overview)
{
    const TUnitKindInfo &info = UnitKindInfo(kind);
    TQXList *units = ListOf(overview, info.Units);
    TQXList *types = ListOf(overview, info.Types);
    TQXList *sizes = info.SizeList ? ListOf(input, info.SizeList) : nullptr;
    const auto round = info.WholeCrowns ? &RoundHalfUp : &RoundToHundredths;
    double total = 0;
    for (uint16_t i = 0; i < RowCount(units); ++i) {
        TQXDataObject *unit = RowAt(units, i);
        if (!unit)
            continue;
        if (!unit->GetBool("Present")) {
            // Only "CV" is cleared; rent, costs and profit keep what an earlier computation
            // stored.
            unit->SetDouble("CV", NAN);
            continue;
        }
        TQXDataObject *type = TypeOf(types, unit->GetWord("Typ prostoru"));
        // "ON" of a type is a cost per unit of area, whereas "ON" of a unit is its rent.
        const double nP = Get0(type, "Naklady P") / 100, oc = Get0(type, "ON");
        const double pp = Get0(type, "Procento pronajmuti") / 100, rate = Get0(type, "Urok");
        const double area = Get0(unit, info.Area);
        double kv = 1;
        if (info.SizeList) {
            // An area outside every range gives 0 here, which makes the rent 0 as well.
            kv = SizeCoefficient(sizes, area);
            unit->SetDouble("KV", kv);
        }
        // Area 50, unit rent 2400 and coefficient 1.1 give a rent of 132000. With 95 % let and
        // costs of 15000 the profit is 110400, and a rate of 5 makes the value 2208000.
        const double rent = round(area * Get0(unit, "ON") * kv);
        const double costs = round(Get0(unit, "RC") * nP + area * oc);
        // Costs above the rent count as no profit, so a unit cannot lower the building's total.
        const double profit = std::max(0.0, round(rent * pp - costs));
        unit->SetDouble("Najem", rent);
        unit->SetDouble("Naklady", costs);
        unit->SetDouble("Zisk", profit);
        // The threshold keeps a missing or zero rate out of the division. The value is rounded by
        // RoundHalfUp for every kind, whatever WholeCrowns says.
        const double value = rate > 0.001 ? RoundHalfUp(profit * 100 / rate) : 0;
        unit->SetDouble("CV", value);
        total += value;
    }
    input.SetDouble(info.Total, total);
}

void ComputeUnitIncomes(TQXDataObject &input, TQXDataObject &overview)
{
    for (TUnitKind kind : {TUnitKind::Flats, TUnitKind::NonResidential, TUnitKind::Garages})
        ComputeUnitIncome(kind, input, overview);
}

void InstallUnitIncome()
{
    SetUnitIncomeProc(&ComputeUnitIncomes);
}

void UnitMonthlyRentChanged(TUnitKind kind, TQXDataObject &unit)
{
    const double area = Get0(&unit, UnitKindInfo(kind).RentArea);
    // With an area of about zero the old unit rent stays. Otherwise 10000 a month over an area of
    // 60 becomes 2000.
    if (std::fabs(area) > 0.005)
        unit.SetDouble("ON", Get0(&unit, "MN") * 12 / area);
}

void ApplyTypeRents(TUnitKind kind, TQXDataObject &overview, int32_t typeId)
{
    const TUnitKindInfo &info = UnitKindInfo(kind);
    TQXList *units = ListOf(overview, info.Units);
    TQXList *types = ListOf(overview, info.Types);
    for (uint16_t t = 0; t < RowCount(types); ++t) {
        TQXDataObject *type = RowAt(types, t);
        // Ids are words, so a negative typeId can match none of them and is free to mean every
        // type.
        if (!type || (typeId >= 0 && type->GetWord("Id") != typeId))
            continue;
        for (uint16_t i = 0; i < RowCount(units); ++i)
            if (TQXDataObject *unit = RowAt(units, i); unit && unit->GetWord("Typ prostoru") == type->GetWord("Id"))
                unit->SetDouble("ON", type->GetDouble("OC"));
    }
}

void MarkAllPresent(TQXList *units)
{
    for (uint16_t i = 0; i < RowCount(units); ++i)
        if (TQXDataObject *unit = RowAt(units, i))
            unit->SetBool("Present", true);
}
