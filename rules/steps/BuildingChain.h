// Steps of the decree cost chain that every building kind shares: the small buildings (house,
// cottage, garage, minor building and the units in a house) and the buildings and halls with
// the units in them. The rows of the structure lists, the add-on chain with its quick-value
// stages, the accessories of a unit, the counted floor area of a unit and the bank figures.
#pragma once

#include <cstdint>

class TQXConsistList;
class TQXDataObject;
class TQXList;
class TQXMethod;
struct TQuickValues;

// The data object at i of a list, null past its end, for no list or another element.
TQXDataObject *RowAt(TQXList *list, uint16_t i);
uint16_t RowCount(TQXList *list);

// "Is first item" (the first of a run of equal Idx) and "Pristavba str" of a floor row.
void MarkStructureRow(TQXDataObject &in, TQXDataObject *row, uint8_t idx, uint8_t &lastIdx);
// Total of the "OP" rows that are numbers, each rounded to hundredths; labels those rows.
double SumVolumeRows(TQXDataObject &in);
// The bank edition's building data in "AdditionalBQ": the floors below and above ground
// ("PP", "NP"), the built-up volume and area, and the texts of its codes ("<code> txt") from
// the code's list, a code not in the list leaving its text.
void WriteBankBuildingData(TQXDataObject &in, uint8_t D, uint16_t belowGround, uint16_t aboveGround, double volume,
                           double builtUp);
// The price without KP; the price itself when KP is 0 (no division by zero is stored).
double WithoutKp(double price, double KP);
// NakladovaBezOpotrebeni, CenaBezOpotrebeni, CenaPoPamatce times the factor, to hundredths.
void ScaleStagePrices(TQuickValues &q, double factor);

// The flags and figures of the add-on chain a computation reports.
struct TCostChain {
    bool Monument = false, WearAllowed = true, Unfinished = false, AmoTable = false, Radon = false,
         Share = false, Income = false;
    double Wear = 0;
    double B = 0; // the price without KP for the income add-on
};

// Monument, unfinished construction (mode of ApplyNedostavba), depreciation of the category
// and radon, from the basic price; keeps the quick values' stage prices and "Rozestavenost"
// (also in the document).
double ApplyChainToRadon(TQXMethod *method, uint8_t v, uint8_t category, uint8_t mode, double KP, double P,
                         TQuickValues &q, TCostChain &c);
// The income add-on (editions 1 to 4): the mean of the price and its income value.
double ApplyIncomeStep(TQXDataObject &in, uint8_t v, double P, TQuickValues &q, TCostChain &c);
// The ownership share, last; the quick values' total.
double ApplyShareStep(TQXDataObject &in, uint8_t v, double KP, double P, TQuickValues &q, TCostChain &c);
// "USED ..." and "Is amo table".
void WriteChainFlags(TQXDataObject *out, const TCostChain &c);
// The checks of the monument, depreciation, radon and share records.
void CheckBuildingAddOns(TQXDataObject &in, TQXConsistList &list, uint8_t v);

// Links the accessory objects of the list to the method's document and its object's part
// (accessories read from a file are computed only after that).
void LinkAccessories(TQXMethod *method, const char *listName);
extern const char *const AccessoryListNames[4];
// The first method of the accessory item's object, or null.
TQXMethod *FirstMethodOfItem(TQXDataObject *item);

struct TAccessoryTotals {
    double List[4] = {0, 0, 0, 0}; // the lists in the order of AccessoryListNames
    double Total = 0;
    // NakladovaCena, CenaBezOpotrebeni, CenaPoPamatce, NakladovaBezOpotrebeni of the priced ones
    double Stages[4] = {0, 0, 0, 0};
    bool Any = false;
};
// Values every accessory whose own check passes ("Status" -1, "Cena" its CC), else "Status" 0.
TAccessoryTotals ValueAccessories(TQXDataObject &in);
// The other structures of a building's own list "Prislusenstvi objekty" (the bank's "Ostatní
// stavby" tab), linked first: each row whose object's check passes gets "Status" -1 and "Cena" the
// price its method gives, any other "Status" 0 and "Cena" 0. No part of the building's price:
// the bank's recapitulation adds them to the other structures. Their sum.
double ValueOtherStructures(TQXMethod *method);
// Every message of an accessory's own check, as a warning prefixed by its list.
void AddAccessoryWarnings(TQXDataObject &in, TQXConsistList &list);
// R2(amount x "SPodil 1" / "SPodil 2"), a denominator of 0 read as 1.
double AccessoryShare(TQXDataObject &in, double amount);

// Sum of the area rows of the list, each rounded to hundredths. With skipInvalid rows that are
// no number count as 0 (the check reports them), otherwise they leave the sum without a value.
// Sets formula.
double SumAreaRows(TQXDataObject &in, const char *list, bool &formula, bool skipInvalid = true);
// The floor areas of a unit and the counted area C = A + 0.17 B + 0.1 T + 0.8 G.
struct TUnitAreas {
    double A = 0, B = 0, T = 0, G = 0, BU = 0, TU = 0, GU = 0, C = 0;
    bool Extra = false, Formula = false;
};
// withBT / withG: whether those lists count; extraFromEveryList: a row of a list that does not
// count still sets Extra; skipInvalid as for SumAreaRows.
TUnitAreas SumUnitAreas(TQXDataObject &in, bool withBT, bool withG, bool extraFromEveryList,
                        bool skipInvalid = true);
// "PP" ... "PP C", "Is plochy ex", "Is plocha G", "Text B", "Text T".
void WriteUnitAreas(TQXDataObject *out, const TUnitAreas &a, TQXDataObject &in, uint8_t D);

// The bank's cost value ("BQ_..."): with OP > 0 the unit price per m3 of the basic price in
// whole crowns, less the depreciation only, is returned; otherwise price. unitPrice is the
// figure shown without volume.
double WriteBankFigures(TQXMethod *method, TQXDataObject *out, double unitPrice, double basePrice, double OP,
                        double price, double wear, double builtUp);
