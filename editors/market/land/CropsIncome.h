// The income methods of permanent crops: vineyards ("AG vinice vynos"), hop fields
// ("AG chmelnice") and orchards ("AG sad"). A parcel's value per m² is the plantation's yearly
// profits from its age to the end of its life, discounted at 8 % a year, plus the capitalised
// subsidy, changed by the parcel's adjustment.
#pragma once

#include <cstdint>

class TQXDataObject;
class TQXMethod;
struct TQuickValues;

double ComputeAGViniceVynos(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
double ComputeAGChmelnice(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
double ComputeAGSad(TQXMethod *method, TQuickValues &values, TQXDataObject *result);

// Value per m² by age in years (0xFFFF: no value, no profit year) and the parcel's "Uprava"
// (of which the low byte counts: signed for hop fields, unsigned otherwise). The subsidies come
// from the options.
double GetVineyardValue(uint16_t age, int16_t adjustment);
double GetHopFieldValue(uint16_t age, int16_t adjustment);
double GetOrchardValue(uint16_t age, uint8_t species, int16_t adjustment);
// "Druh_str" of an orchard species (Windows-1250); empty for a species without a name.
const char *OrchardSpeciesText(uint8_t species);
