// The bank's land comparative method "Pozemky PM" (kind 202): the unit price of the valued land
// as the mean adjusted unit price of sold comparable plots, the valued parcels priced from the
// unit prices entered per parcel (current and future state, ownership shares), the other
// structures on the land valued alongside. The land value is the parcels' current-state total.
#pragma once

#include "QXHooks.h"

#include <cstdint>

class TQXComponent;
class TQXConsistList;
class TQXDataObject;
class TQXMethod;
class TQXMMethod;
class TQXMVariant;
class TQXReview;
struct TQuickValues;

// Variant kind of the land comparative method.
inline constexpr uint16_t kLandComparativeKind = 202;

// DC_POROV_POZEMEK_PM, DC_POZEMKY_PM and DC_POZEMKY_PM_V in this order. The parcel list names
// the bank's land record (DC_YB_POZEMEK), so the bank registers its classes first; safe to
// call more than once.
void RegisterPozemkyPMClasses();
// The variant "Pozemky PM"; registers the classes on the first call.
TQXMVariant *GetPozemkyPMVariant();
// The method "Pozemky PM" holding the variant; made on the first call.
TQXMMethod *GetPozemkyPMMethod();

void InitPorovPozemekPM(TQXDataObject *data);
void InitPozemkyPM(TQXDataObject *data);
int CheckPozemkyPM(TQXMethod *method, TQXConsistList &list);
// Through LandComparativeFrameCreator, which the frames library sets; null until then.
TQXComponent *CreatePozemkyPMFrame(TQXMethod *method, TQXComponent *owner);
double ComputePozemkyPM(TQXMethod *method, TQuickValues &quick, TQXDataObject *result);

TQXSeam<TQXComponent *(*)(TQXMethod *, TQXComponent *)> &LandComparativeFrameCreator();

// Whether a land comparative method of a land object of the document's current state values
// the parcel of that ownership-sheet "Index".
bool IsParcelInLandMethod(TQXReview *review, uint32_t index);
