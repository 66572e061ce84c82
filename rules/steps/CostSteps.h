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

// The add-on records every cost kind's input holds, in the order of the chain (to be used
// inside a DataItem table, after the nested classes are registered).
#define COST_ADDON_ITEMS                                                                                               \
    Stored("KP", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_KP")),                                                 \
        Stored("Pamatka", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_KULTURNI_PAMATKA")),                          \
        Stored("Opotrebeni", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_OPOTREBENI_BASE")),                        \
        Stored("Nedostavba", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_NEDOKONCENA_STAVBA")),                     \
        Stored("Radon", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_RADON")),                                       \
        Stored("VPodil", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_VLASTNICKY_PODIL"))

// The bank's figures of a cost kind's result, in the order the reports know them.
#define COST_BANK_RESULT_ITEMS                                                                                         \
    Temp("BQ_ZP", QX_DOUBLE), Temp("BQ_OP", QX_DOUBLE), Temp("BQ_JCS", QX_DOUBLE), Temp("BQ_JCena", QX_DOUBLE),        \
        Temp("BQ_Rozestavenost", QX_DOUBLE), Temp("BQ_RCS", QX_DOUBLE), Temp("BQ_RCB", QX_DOUBLE),                     \
        Temp("BQ_Stari", QX_WORD), Temp("BQ_Dalsi zivotnost", QX_WORD), Temp("BQ_Opotrebeni", QX_DOUBLE),              \
        Temp("BQ_VHS", QX_DOUBLE), Temp("BQ_VHB", QX_DOUBLE)
