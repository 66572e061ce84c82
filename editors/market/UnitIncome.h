// Income of a building divided into units, unit by unit: flats, non-residential units and
// garages of the document's unit overview, each rented by its area, unit rent and size
// coefficient, with the costs and rate of its type.
#pragma once

#include <cstdint>

class TQXDataObject;
class TQXList;

enum class TUnitKind : uint8_t { Flats, NonResidential, Garages };

// The lists and items of a kind (texts are item names).
struct TUnitKindInfo {
    const char *Units;      // list of the overview
    const char *Types;      // its type list
    const char *SizeList;   // of the method input; null: no size coefficient
    const char *Area;       // the area rented
    const char *RentArea;   // the area a typed monthly rent is spread over
    const char *Total;      // of the method input
    bool WholeCrowns;       // rounding of rent, costs and profit
};
const TUnitKindInfo &UnitKindInfo(TUnitKind kind);

// Values every unit of the kind and writes the kind's total into input; a unit not ticked gets
// no value and adds nothing.
void ComputeUnitIncome(TUnitKind kind, TQXDataObject &input, TQXDataObject &overview);
// Every kind, as the bank income's computation does before it is valued (InstallUnitIncome).
void ComputeUnitIncomes(TQXDataObject &input, TQXDataObject &overview);
void InstallUnitIncome();
// A typed monthly rent of the whole unit becomes its unit rent per m² and year.
void UnitMonthlyRentChanged(TUnitKind kind, TQXDataObject &unit);
// The usual rent of the type (every type when typeId is negative) into the units of that type.
void ApplyTypeRents(TUnitKind kind, TQXDataObject &overview, int32_t typeId = -1);
// Ticks "Present" of every unit of the list.
void MarkAllPresent(TQXList *units);
