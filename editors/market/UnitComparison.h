// Comparison by units of an apartment or mixed-use building: comparable flats give the mean
// unit price of flats; every flat, non-residential unit and garage of the unit overview is
// priced from its price basis and its coefficients of size, floor, orientation, equipment and
// type. Results go to the units ("JC", "KC", "UJC", "UC" and the three coefficients).
#pragma once

#include "UnitIncome.h"

#include <cstdint>

class TQXDataObject;
class TQXList;

// Orientation "nerozhoduje" of a new unit, and the orientation of a deleted row.
inline constexpr uint16_t kOrientationAny = 0xFFFE;
inline constexpr uint16_t kOrientationNone = 0xFFFF;

// A comparable flat changed: "JC", "KC" (the offer-source coefficient K7 divided by the six
// others) and "UJC". A flat with a K1..K6 of 0 or no value has no "KC" and "UJC" (no value).
void ComparableFlatChanged(TQXDataObject &flat);
// "SJC byty" := mean "UJC" of the comparable flats that have one (0 without any); returned.
double UpdateMeanFlatPrice(TQXDataObject &input);
// Every sold flat's figures and their mean, as the comparison's computation works them out; a
// comparison without sold flats keeps the mean typed.
void ComputeSoldFlats(TQXDataObject &input);

// Prices every unit of the kind (flats from "SJC byty", the others from their type's "UJC").
void ComputeUnitComparison(TUnitKind kind, TQXDataObject &input, TQXDataObject &overview);
// The sold flats' mean, then every kind, as the comparison's computation does before it is valued
// (InstallUnitComparison).
void ComputeUnitComparisons(TQXDataObject &input, TQXDataObject &overview);
void InstallUnitComparison();
// "JC" of every unit of the kind from its type's "UJC" (0 without a type); flats are skipped.
void ApplyTypePrices(TUnitKind kind, TQXDataObject &overview);

// "Id" of a row just added to an orientation table: 1 + the largest "Id" of the table.
uint16_t NextOrientationId(TQXList *table);
// Units whose "Orientace" was the deleted row's lose their orientation.
void OrientationDeleted(TQXList *units, uint16_t id);
