// The comparison of BPEJ base prices with the realised prices of the parcel's district
// ("AG bpejporov").
#pragma once

#include <cstdint>

class TQXDataObject;
class TQXMethod;
struct TQuickValues;

double ComputeAGBpejPorov(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
// Average BPEJ price over average realised price of a district (key region x 100 + district);
// 0 for a district without a row or without a realised price.
double GetDistrictPriceRatio(int32_t key);
