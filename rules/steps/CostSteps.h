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
#define COST_ADDON_ITEMS                                                                                         \
    {"KP", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_KP"), 0, 0, true, nullptr},                          \
        {"Pamatka", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_KULTURNI_PAMATKA"), 0, 0, true, nullptr},   \
        {"Opotrebeni", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_OPOTREBENI_BASE"), 0, 0, true, nullptr}, \
        {"Nedostavba", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_NEDOKONCENA_STAVBA"), 0, 0, true,       \
         nullptr},                                                                                               \
        {"Radon", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_RADON"), 0, 0, true, nullptr},                \
        {"VPodil", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_VLASTNICKY_PODIL"), 0, 0, true, nullptr}

// The bank's figures of a cost kind's result, in the order the reports know them.
#define COST_BANK_RESULT_ITEMS                                                                                   \
    {"BQ_ZP", QX_DOUBLE, {}, 0, 0, false, nullptr}, {"BQ_OP", QX_DOUBLE, {}, 0, 0, false, nullptr},              \
        {"BQ_JCS", QX_DOUBLE, {}, 0, 0, false, nullptr}, {"BQ_JCena", QX_DOUBLE, {}, 0, 0, false, nullptr},      \
        {"BQ_Rozestavenost", QX_DOUBLE, {}, 0, 0, false, nullptr},                                               \
        {"BQ_RCS", QX_DOUBLE, {}, 0, 0, false, nullptr}, {"BQ_RCB", QX_DOUBLE, {}, 0, 0, false, nullptr},        \
        {"BQ_Stari", QX_WORD, {}, 0, 0, false, nullptr}, {"BQ_Dalsi zivotnost", QX_WORD, {}, 0, 0, false, nullptr}, \
        {"BQ_Opotrebeni", QX_DOUBLE, {}, 0, 0, false, nullptr}, {"BQ_VHS", QX_DOUBLE, {}, 0, 0, false, nullptr}, \
        {"BQ_VHB", QX_DOUBLE, {}, 0, 0, false, nullptr}
