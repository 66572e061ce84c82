// Land valued by the decrees ("Pozemky 1" … "Pozemky 8", kind 19): building land in three
// groups, other land, water land, agricultural land by its soil-quality unit and forest land,
// with the decree's deductions and surcharges, minimum prices, Ki, KP and the ownership share.
// The price rules of each edition are in PozemkyPravidla.h.
#pragma once

#include <cstdint>

class TQXConsistList;
class TQXDataObject;
class TQXMethod;
class TQXMVariant;
class TQXReview;
struct TQuickValues;

// DC_ST, DC_LES, DC_ZEM, DC_POZEMKY, DC_SRAZKY_ITEM, DC_CENY_ITEM, DC_POZEMKY_V and the eight
// variants (numbers 0-7). The variants have no frame here: the land editors set CreateFrame.
// Called again after FreePozemkyClasses it enters the classes again (the variants stay).
void RegisterPozemkyKinds();
// Takes the seven data classes out of the registry, in reverse order; runs at exit.
void FreePozemkyClasses();
// The variant "Pozemky <number + 1>", null before registration or for a number above 7.
TQXMVariant *GetPozemkyVariant(uint8_t number);

void InitDcPozemky(TQXDataObject *data);
void InitDcSt(TQXDataObject *row);
// A row the user adds to a land list starts at the base price of the document it belongs to:
// building land (DC_ST) at "Cena SPoz" when that has a value, agricultural land (DC_ZEM) at
// "Cena ZPoz"; other rows are left alone. The code adding the row passes its document.
void InitLandRowPrice(TQXDataObject &row, TQXReview &review);
int CheckPozemky(TQXMethod *method, TQXConsistList &list);
double ComputePozemky(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
void OnPozemkyVariantChange(TQXMethod *method, TQXMVariant *previous);
