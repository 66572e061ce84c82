// Cemetery constructions ("Hrbitov"): a list of constructions with unit prices and
// quantities, an optional assembly surcharge, a price of equipment, then K5, Ki and KP and
// the add-on steps of the cost chain. The proposed unit prices are decree data
// (hrbitov_ceny.csv).
#pragma once

#include <cstdint>

class TQXConsistList;
class TQXDataObject;
class TQXMethod;
class TQXMVariant;
struct TQuickValues;

// DC_ITEM_HRBITOV, DC_HRBITOVNI_STAVBA, DC_HRBITOV_ITEM_V, DC_HRBITOVNI_STAVBA_V and the
// variant "Hrbitov" (kind 16). The editors set the variant's CreateFrame.
void RegisterHrbitovKind();
TQXMVariant *GetHrbitovVariant();

void InitHrbitovItem(TQXDataObject *item);
void InitHrbitov(TQXDataObject *data);
// The proposed unit price of a type 0..8 in a material 0..4; 0 outside.
double GetCemeteryUnitPrice(uint8_t type, uint8_t material);
// "Jed cena" x the quantity (0 when it cannot be evaluated), rounded to cents.
double ComputeCemeteryItemPrice(TQXDataObject *item);
int CheckHrbitovItem(TQXDataObject *item, TQXConsistList &list);
int CheckHrbitov(TQXMethod *method, TQXConsistList &list);
double ComputeHrbitov(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
// A new DC_HRBITOV_ITEM_V of the construction; the caller owns it.
TQXDataObject *MakeCemeteryItemOutput(TQXDataObject *item);
