// The demolition ("Demolice"): a structure to be demolished is worth the price of its
// material left after the demolition less the costs of removing it, never below zero; only
// the ownership share applies.
#pragma once

#include <cstdint>

class TQXConsistList;
class TQXDataObject;
class TQXMethod;
class TQXMVariant;
struct TQuickValues;

// DC_DEMOLICE, DC_DEMOLICE_V and the variant "Demolice" (kind 17). The variant has no frame
// creator here: the editors set the variant's CreateFrame.
void RegisterDemoliceKind();
TQXMVariant *GetDemoliceVariant();

void InitDemolice(TQXDataObject *data);
int CheckDemolice(TQXMethod *method, TQXConsistList &list);
double ComputeDemolice(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
// 16 from edition 13, 15 from 3, else 16.
uint8_t GetDemoliceParagraph(uint8_t D);
