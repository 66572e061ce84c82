// The seven price-adjustment coefficients B to H of a land valuation as the coefficient frames
// offer them: each group's situations with the index a choice stores, the coefficient shown
// for the general valuation and for a comparable parcel, and the range of an own value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// "K_Idx" of a coefficient with an own value ("K_Dbl", "K_Str").
inline constexpr uint8_t kOwnCoefficient = 255;
inline constexpr size_t kCoefficientGroups = 7;

struct TCoefficientOption {
    const char *Text;  // Windows-1250
    uint8_t Index;     // stored in "K_Idx"
    const char *General, *Comparable;  // the coefficients shown beside the option
};

struct TCoefficientGroup {
    char Letter;
    const char *GeneralCaption, *ComparableCaption;  // Windows-1250
    const TCoefficientOption *Options;
    size_t OptionCount;
    double GeneralMin, GeneralMax, ComparableMin, ComparableMax;  // own value
};

// Groups B (0) to H (6).
const TCoefficientGroup &CoefficientGroup(size_t group);
// The option of a group that stores index, or null (an own value, an unknown index).
const TCoefficientOption *FindCoefficientOption(size_t group, uint8_t index);
// The description a valuation copies for a chosen option: its text, distances without blanks
// around the dash ("2-3 km"); empty for an unknown index.
std::string CoefficientDescription(size_t group, uint8_t index);
// The highest own market correction (H) of the BPEJ comparison.
inline constexpr double kBpejMarketCorrectionMax = 1.2;
