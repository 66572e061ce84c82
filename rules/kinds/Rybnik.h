// Ponds, water reservoirs and other water works ("Rybnik", kind 14): the land under the water
// and, for ponds and small reservoirs, the dam, outlet structure, spillway and drains at their
// reproduction cost with the decree's coefficients, Ki, the KP correction and the ownership
// share. The percent tables and choice texts are decree data ("hodnoty.csv" and "volby.csv",
// tables "Rybnik …").
#pragma once

#include <cstdint>

class TQXConsistList;
class TQXDataObject;
class TQXMethod;
class TQXMVariant;
struct TQuickValues;

// DC_STOKA, DC_RYBNIK, DC_RYBNIK_V and the variant "Rybnik". The variant has no frame creator
// here: the editors set the variant's CreateFrame.
void RegisterRybnikKind();
TQXMVariant *GetRybnikVariant();

void InitDcRybnik(TQXDataObject *data);
void InitDcStoka(TQXDataObject *row);
int CheckRybnik(TQXMethod *method, TQXConsistList &list);
double ComputeRybnik(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
// Writes the drain's "Cena" and "Jedn cena"; returns "Cena".
double ComputeStokaPrice(TQXDataObject *drain);
// 14 from edition 13, 32 from 8, 27 from 4, else 28.
uint8_t GetRybnikParagraf(uint8_t D);
// The age and state coefficient in percent: 100 − 2 × age (at least the edition's floor),
// with the surcharges after 25 years and the deductions.
double GetRybnikAgePercent(uint8_t D, uint32_t age, const bool surcharges[16], const bool deductions[8]);
