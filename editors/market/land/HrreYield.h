// The yield methods of arable land ("AG hrre") and permanent grassland ("AG trava hrre"): the
// capitalised yearly net yield of the parcel's soil unit (HRRE) plus the capitalised subsidy.
#pragma once

#include <cstdint>

class TQXDataObject;
class TQXMethod;
struct TQuickValues;

double ComputeAGHrre(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
double ComputeAGTravaHrre(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
// Yearly net yield of a soil unit in Kč per m²; 0 for a code without a row.
double GetHrreByBpej(int32_t code);
