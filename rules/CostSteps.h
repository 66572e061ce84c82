// Steps of the cost chain that the small cost kinds (well, cemetery, ...) run alike.
#pragma once

#include <cstdint>

class TQXConsistList;
class TQXDataObject;
struct TQuickValues;

// The checks of the add-on records "Pamatka", "Nedostavba", "Opotrebeni", "Radon" and
// "VPodil" of the data, in that order.
void CheckAddOnRecords(TQXDataObject &data, TQXConsistList &list, uint8_t D);

// Depreciation of the price: stores "Opotrebeni.Vychozi cena" and the method chosen for the
// category, and applies the wear when the record passes its check (else the wear is 0).
// Requests OL and stores the wear in the quick values; returns the new price.
double ApplyWearStep(TQXDataObject &data, uint8_t D, uint8_t category, double price, TQuickValues &values,
                     double &wear);
// Radon, then the ownership share; each factor also scales NakladovaBezOpotrebeni and
// CenaBezOpotrebeni (rounded to hundredths).
double ApplyRadonAndShare(TQXDataObject &data, uint8_t D, double price, TQuickValues &values, bool &usedRadon,
                          bool &usedShare);
// The product formed at extended precision, stored as a double.
double Product(long double a, long double b, long double c = 1, long double d = 1);
