// Other land ("AG ostatni"): every parcel at the unit price the expert enters, less the
// easement, times the ownership share.
#pragma once

class TQXConsistList;
class TQXDataObject;
class TQXMethod;
class TQXMMethod;
class TQXMVariant;
struct TQuickValues;

// Registers DC_AG_OSTATNI_POZEMKY and DC_AG_OSTATNI_POZEMKY_V and the variant; safe to call
// more than once.
TQXMVariant *GetAGOstatniVariant();
void RegisterAGOstatni();
// The method "AG ostatni", made on the first call.
TQXMMethod *GetAGOstatniMethod();
int CheckAGOstatni(TQXMethod *method, TQXConsistList &list);
double ComputeAGOstatni(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
void InitAGOstatniPozemky(TQXDataObject *data);
