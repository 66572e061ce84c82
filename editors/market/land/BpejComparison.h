// The comparison of BPEJ base prices with the realised prices of the parcel's district
// ("AG bpejporov").
#pragma once

#include <cstdint>

class TQXDataObject;
class TQXMethod;
class TQXReview;
struct TQuickValues;

// A parcel whose ownership sheet names no cadastral area the register knows has no district;
// the method then has no value ("Cena" NaN) and its check says why.
double ComputeAGBpejPorov(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
// Average BPEJ price over average realised price of a district (key region x 100 + district);
// 0 for a district without a row or without a realised price.
double GetDistrictPriceRatio(int32_t key);
// The district key of the parcel's ownership sheet (its "KU" looked up in the register, not where
// the document's lexicon stands); kNoDistrict without a sheet or a known cadastral area.
inline constexpr int32_t kNoDistrict = -1;
int32_t GetBpejDistrictKey(TQXReview *review, TQXDataObject &parcel);
// False when a parcel of the method has no known district.
bool IsBpejComparisonLocated(TQXMethod *method);
