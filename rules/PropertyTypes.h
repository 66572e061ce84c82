// The bank methodology's property-type groups: which pages, lists and computations a
// document gets follows from the group of its "Typ nemovitosti".
#pragma once

#include <cstdint>

class TQXReview;

// Houses, recreation, garages, apartment buildings and every code not named below.
inline constexpr uint32_t PTG_OTHER = 0xFF000000;
// Flats and non-residential units.
inline constexpr uint32_t PTG_UNITS = 0xFF000001;
inline constexpr uint32_t PTG_LAND = 0xFF000002;
inline constexpr uint32_t PTG_COMMERCIAL = 0xFF000003;
// Agricultural and forest land (code 99).
inline constexpr uint32_t PTG_FARMLAND = 0xFF000004;
// Sets of family houses or of building plots.
inline constexpr uint32_t PTG_DEVELOPER = 0xFF000005;

uint32_t GetPropertyTypeGroup(uint32_t code);
// The commercial property types (50 to 72 and 150).
inline bool IsCommercialPropertyType(uint32_t code) { return GetPropertyTypeGroup(code) == PTG_COMMERCIAL; }
// The document's "Typ nemovitosti" whatever its stored width (0 without the item).
uint32_t DocumentPropertyType(TQXReview *review);
