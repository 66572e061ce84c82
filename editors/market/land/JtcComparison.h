// The index comparison of arable land with sold comparable parcels ("AG jtcporov").
#pragma once

class TQXDataObject;
class TQXMethod;
struct TQuickValues;

double ComputeAGJtcPorov(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
// The derived items of one comparable parcel ("JCS", "KA", its coefficients, "IP", "JCSU")
// against the valued land's average base price; returns "JCSU". An area or average base price
// of 0 gives 0 where it divides.
double ComputeComparableParcel(TQXDataObject &comparable, double averageBasePrice);
