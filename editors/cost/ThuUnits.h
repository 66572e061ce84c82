// The cost value of an apartment building spread over its units: each unit's reproduction
// cost "RC", value in the completed state "VHB" and in the current state "VHS", from its
// area, unit price, wear and completion. The bank cost frame's unit tab calls these, and the
// cost method's computation follows an area changed on another page.
#pragma once

#include <cstdint>

class TQXDataObject;

// What the user edited in a unit's line.
enum class TUnitEdit : uint8_t { UnitPrice, Wear, Completion };

// Recomputes a unit after an edit. garage: the area is "Plocha", else "Upravena plocha";
// completionShown: the unit's completion counts (valuation modes 1 and 2), else 100 %.
void RecomputeUnit(TQXDataObject &unit, TUnitEdit edit, bool garage, bool completionShown);

// Before the bank cost method and the units' income are computed (installed by
// InstallUnitCostValues): a unit whose area is no longer the one its "RC" was worked out from
// is valued again as after an edit of its unit price, one whose "VHB" is not that of its wear
// as after an edit of its wear. Other units keep what the cost page or "Přepočítat" gave them,
// a typed value included; a unit without a unit price (none or 0) is not valued.
void UnitCostsFollowAreas(TQXDataObject &overview, bool completionShown);
void InstallUnitCostValues();

// "Přepočítat": the building's unit price spread over every unit with an area.
struct TUnitSpread {
    double ReproductionTotal = 0;  // the document's total of the state the frame values
    bool CompletionShown = false;
};
// overview: the document's unit overview; method: the input of the cost approach. Returns
// the unit price used.
double SpreadOverUnits(TQXDataObject &overview, TQXDataObject &method, const TUnitSpread &spread);
// The area the spread divides by: residential and non-residential "Upravena plocha" plus the
// garages' "Plocha" × "Koef garaz"; units without an area are skipped.
double UnitAreaTotal(TQXDataObject &overview);
