// The small building kinds valued by the decree cost method: family or recreation house
// ("Domek"), cottage ("Chata"), garage ("Garáž") and minor building ("Vedlejsi stavba"), each
// once for the decree methodology and once for the bank edition ("... BQK"). They share the
// input record DC_DOMKY and the result record DC_DOMEK_V. Unit prices, coefficients and the
// texts of the type options come from the decree data files (AnnexValues.h).
#pragma once

#include <cstdint>

class TQXConsistList;
class TQXDataClass;
class TQXDataObject;
class TQXMethod;
struct TQuickValues;

// Kind codes of the small-building variants.
enum : uint16_t {
    DOMKY_KIND_DOMEK = 3,
    DOMKY_KIND_CHATA = 4,
    DOMKY_KIND_VEDLEJSI = 5,
    DOMKY_KIND_GARAZ = 6,
    DOMKY_KIND_BYT = 9,
    DOMKY_KIND_NEBYT = 12,
};

// Registers DC_DOMKY, DC_DOMEK_V and the ten variants (idempotent). Needs the structure,
// add-on, KP and depreciation classes registered first (RegisterRules does it in order).
void RegisterDomkyKinds();
TQXDataClass *GetDomkyClass();
TQXDataClass *GetDomekResultClass();
void InitDomkyData(TQXDataObject *o);

// "D konstrukce" x 4 + 2 with a cellar + 1 with two storeys.
uint8_t GetHouseTypeIndex(TQXDataObject *data);
// "D konstrukce" x 2, + 1 when the roof frame allows no attic; 8 for construction 4.
uint8_t GetCottageTypeIndex(TQXDataObject *data);

double ComputeDomek(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
double ComputeChata(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
double ComputeGaraz(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
double ComputeVedlejsiStavba(TQXMethod *method, TQuickValues &values, TQXDataObject *result);

// A flat or non-residential unit in a family house with its share of the accessories (each a
// whole valued object of "Prislusenstvi ..."); returns the decree price.
double ComputeBytDomek(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
int CheckBytDomek(TQXMethod *method, TQXConsistList &list);

int CheckDomek(TQXMethod *method, TQXConsistList &list);
int CheckChata(TQXMethod *method, TQXConsistList &list);
int CheckVedlejsiStavba(TQXMethod *method, TQXConsistList &list);
