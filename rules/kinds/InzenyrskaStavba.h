// The engineering structure ("Ing stavba", "Ing stavba BQK", kind 2): the unit price of its
// kind, object and construction (entered from the annex table, InzenyrskeTables.h), a depth
// surcharge for pipes, K5, Ki and KP, the quantity, the reduction of a movable structure and
// the add-on steps.
#pragma once

class TQXConsistList;
class TQXDataObject;
class TQXMethod;
class TQXMVariant;
struct TQuickValues;

// DC_ING_STAVBA, DC_ING_STAVBA_V and the two variants (numbers 0 and 1). The variants have no
// frame creator here: the cost editors set CreateFrame.
void RegisterIngStavbaKinds();
// "Ing stavba" (bank false) or "Ing stavba BQK".
TQXMVariant *GetIngStavbaVariant(bool bank = false);

void InitDcIngStavba(TQXDataObject *data);
int CheckIngStavba(TQXMethod *method, TQXConsistList &list);
double ComputeIngStavba(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
// The surcharge of a pipe laid deeper than 2 m: 1.1 up to 2.5 m, 1.2 up to 3 m, ...
double GetIngDepthSurcharge(double depth);
