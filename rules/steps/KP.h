// The saleability coefficient KP: the tables by municipality and column, the column of a kind
// of structure, the KP of a valued object with its bounded correction, and the KP that an
// accessory takes from the main buildings of its part. Values come from the decree data files
// (DecreeTables.h); a key without row gives KP 1.0, a kind without map row column 10.
#pragma once

#include "DecreeTables.h"

#include <cstdint>
#include <vector>

class TQXDataClass;
class TQXMethod;

// DC_KP, the per-object KP record (item "KP" of the input data).
void RegisterKpClass();
TQXDataClass *GetKpClass();

// The KP table of D's group (indexes outside 3..15 take edition 16's).
const std::vector<TKpRow> &GetKpTable(uint8_t D);
// KP of the first row with the key, column value x 0.001; 1.0 when no row has the key.
double GetKpValue(int32_t key, uint8_t D, uint8_t column);
// "Kód obce" of the document, or in a divided document of the object's part; -1 when the
// object names no part ("Part index" -1 or an index no part has).
int32_t GetKpMunicipalityKey(const TQXMethod *method);
double GetKpOfColumn(const TQXMethod *method, uint8_t column);
// The column 0..13 of a kind and subtype (the KP kinds: 0 building ... 6 cemetery structure,
// 101-106 units, 200 other structures).
uint8_t GetKpColumn(uint8_t D, uint32_t kind, uint32_t subtype);
double GetMinKpOfColumns(const TQXMethod *method, uint8_t D, uint32_t mask);
double ClampKpCorrection(uint8_t D, double correction);

// KP of the method's object. corrected and kpBefore are written as the rules say (kpBefore
// only when known).
double ComputeKP(TQXMethod *method, uint32_t kind, uint32_t subtype, bool &corrected, double &kpBefore);
// ki: when not null, receives the Ki that goes with the KP taken (NaN when none).
double ComputeAccessoryKP(TQXMethod *method, double &kpBefore, bool &corrected, double *ki);
double ComputeMainObjectKP(TQXMethod *method, double &kpBefore, bool &corrected, double *ki);

uint8_t GetKpAnnex(uint8_t D);
// UTF-8 free: the paragraph text in Windows-1250.
const char *GetKpParagraph(uint8_t D);
