// One outdoor work ("Uprava", kind 15): a kind of the decree's outdoor-works catalogue priced
// by quantity and unit price with K5, Ki, KP, the movable-structure reduction and the add-on
// steps; or, for the catalogue's percentage kind, a percentage of the price of the buildings
// it belongs to.
#pragma once

class TQXConsistList;
class TQXDataObject;
class TQXMethod;
class TQXMVariant;
struct TQuickValues;

// DC_UPRAVA, DC_UPRAVA_ITEM_V, DC_UPRAVA_V and the variant "Uprava". The variant has no frame
// creator here: the editors set the variant's CreateFrame.
void RegisterUpravaKind();
TQXMVariant *GetUpravaVariant();

void InitUprava(TQXDataObject *data);
int CheckUprava(TQXMethod *method, TQXConsistList &list);
double ComputeUprava(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
