// The decree base price of building land of a municipality, from its region, statute,
// population and price code. The municipality lists and the price-code tables are decree data
// (sp_obce.csv, sp_kody_cen.csv); the order of the rules and the prices of the regions are
// the decree's rules and live here.
#pragma once

#include <cstdint>

class ILexikon;

// The population argument that means "the lexicon's own population".
constexpr uint32_t POPULATION_OF_LEXICON = 0xFFFFFFFFu;

// Kč per m2 for the municipality the lexicon stands on: 35 without valid data, 0 for an
// edition without rules (1, 2, above 16).
double GetBuildingLandBasePrice(uint8_t D, const ILexikon &lexicon, uint32_t population);
