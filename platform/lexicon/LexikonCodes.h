// The statistical codes of a region and a district that cards and sheets store beside the
// lexicon's own numbers ("Kód region", "Kód okres").
#pragma once

#include "QXString.h"

#include <cstdint>

// "CZ0" and the region code (21 and 81 written as 20 and 80); the district adds its
// character of "0123…XYZ" ('?' past the table's 36 characters).
TQXString RegionCodeText(uint8_t kodKraje);
TQXString DistrictCodeText(uint8_t kodKraje, uint8_t kodOkresu);
