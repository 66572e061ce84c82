// Vegetation ("Porosty 1" to "Porosty 5", kind 20): fruit trees and bushes of intensive and
// extensive orchards, hop fields, vineyards, ornamental plants, forest stands and small forest
// stands, and from edition 11 the simplified valuation as a percentage of the land price. The
// row rules price one row each and fill its report object; ComputePorosty sums them.
#pragma once

#include <cstdint>

class TQXConsistList;
class TQXDataObject;
class TQXMethod;
class TQXMVariant;
class TQXReview;
struct TQuickValues;

// The seventeen data classes and the five variants (numbers 0..4); safe to call more than
// once. The variants have no frame creator here: the editors set CreateFrame.
void RegisterPorostyKinds();
// The variant "Porosty <number + 1>", null for a number above 4.
TQXMVariant *GetPorostyVariant(uint8_t number);

void InitDcPorosty(TQXDataObject *data);
void InitDcLesni(TQXDataObject *row);

int CheckPorosty(TQXMethod *method, TQXConsistList &list);
double ComputePorosty(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
void OnPorostyVariantChange(TQXMethod *method, TQXMVariant *previous);

// The land price and area of the document's land (every land object when id is null) for
// the simplified valuation; a land method is computed when its check passes.
double GetSimpleLandPrice(TQXReview *review, const uint32_t *id, double &area);

// Row rules: the price of one row; with a row result its report items are filled too.
double ComputeOvocneItem(TQXDataObject *row, uint8_t D, TQXDataObject *out);
double ComputeOvocneExtItem(TQXDataObject *row, uint8_t D, TQXDataObject *out);
double ComputeOvocneItemOld(TQXDataObject *row, uint8_t D, TQXDataObject *out);
double ComputeChmelniceItem(TQXDataObject *row, uint8_t D, TQXDataObject *out);
double ComputeViniceItem(TQXDataObject *row, uint8_t D, TQXDataObject *out);
double ComputeOkrasneItemOld(TQXDataObject *row, uint8_t D, TQXDataObject *out);
double ComputeOkrasneItem(TQXDataObject *row, uint8_t D, double &minimum, TQXDataObject *out);
double ComputeMaleLesniItem(TQXDataObject *row, uint8_t D, TQXDataObject *out);
double ComputeLesniItem(TQXDataObject *row, uint8_t D, TQXDataObject *out);

// The report rows of one row, owned by the caller. Fruit below edition 5 and ornamental
// plants below 5 take the older rules, as the computation does.
TQXDataObject *MakeOvocneItemOutput(TQXDataObject *row, uint8_t D);
TQXDataObject *MakeOvocneExtItemOutput(TQXDataObject *row, uint8_t D);
TQXDataObject *MakeChmelniceItemOutput(TQXDataObject *row, uint8_t D);
TQXDataObject *MakeViniceItemOutput(TQXDataObject *row, uint8_t D);
TQXDataObject *MakeOkrasneItemOutput(TQXDataObject *row, uint8_t D);
TQXDataObject *MakeLesniItemOutput(TQXDataObject *row, uint8_t D);
TQXDataObject *MakeMaleLesniItemOutput(TQXDataObject *row, uint8_t D);
