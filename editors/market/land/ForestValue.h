// The forest method ("AG les"): a parcel's value per m² from the stand value table of its
// tree species by age and site class.
#pragma once

#include <cstdint>

class TQXDataObject;
class TQXMethod;
struct TQuickValues;

double ComputeAGLes(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
// Stand value in Kč per m² (unrounded); 0 for a species outside 1..12, a site class outside
// the species' classes or a row not shipped. An age beyond the table (or without value) reads
// the row of the highest age.
double GetForestValue(uint8_t species, uint16_t age, uint8_t siteClass);
// "Druh_str" of a tree species (Windows-1250); empty for other values.
const char *ForestSpeciesText(uint8_t species);
// The species' highest age and number of site classes (0 and 0 outside 1..12).
uint16_t ForestHighestAge(uint8_t species);
uint8_t ForestSiteClasses(uint8_t species);
