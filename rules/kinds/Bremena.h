// Easements ("Věcná břemena", kind 104): a yearly benefit times a number of years, or a lump
// sum; the same record, as the "VBremena" sub-object of a land method, deducts a simpler
// easement from the land price. Also the data classes of a list of price corrections.
#pragma once

#include <cstdint>

class TQXConsistList;
class TQXDataObject;
class TQXMethod;
class TQXMVariant;
struct SelItem;
struct TQuickValues;

// DC_VECNA_BREMENA_ITEM, DC_VECNA_BREMENA, DC_VECNA_BREMENA_V and the variant "Věcná břemena";
// safe to call more than once. The editors set the variant's CreateFrame.
void RegisterBremenaKind();
TQXMVariant *GetBremenaVariant();
// "DC KOREKCE CENY ITEM" and "DC KOREKCE CENY"; safe to call more than once.
void RegisterKorekceClasses();

void InitBremenaItem(TQXDataObject *data);
void InitBremena(TQXDataObject *data);
void InitKorekceItem(TQXDataObject *data);

int CheckBremena(TQXMethod *method, TQXConsistList &list);
double ComputeBremena(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
// The land price after the easement of the "VBremena" record; stores the price it received.
double ApplyEasementDeduction(TQXDataObject *record, double price);

// Selection tables (ended by SEL_TABLE_END): easement kinds, durations, correction operators.
const SelItem *GetBremenaKindSelItems();
const SelItem *GetBremenaDurationSelItems();
const SelItem *GetKorekceOperatorSelItems();
