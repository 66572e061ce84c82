// The well ("Studna"): a price per metre of depth by the kind of well, the profile class of a
// drilled well and the depth band, pumps per piece, then K5, Ki and KP, the reduction of a
// well that does not serve permanently, the add-on steps of the cost chain and a separate wear
// of the pumps and of the drilled part of a combined well. The prices are decree data
// (studna_ceny.csv).
#pragma once

#include <cstdint>

class TQXConsistList;
class TQXDataObject;
class TQXMethod;
class TQXMVariant;
struct TQuickValues;

// DC_STUDNA, DC_STUDNA_V and the variant "Studna" (kind 13). The editors set the variant's
// CreateFrame.
void RegisterStudnaKind();
TQXMVariant *GetStudnaVariant();

void InitStudna(TQXDataObject *data);
int CheckStudna(TQXMethod *method, TQXConsistList &list);
double ComputeStudna(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
// Text of a well kind 0..3 ("Kopaná" ...; Windows-1250), empty for any other.
const char *GetStudnaTypeName(uint8_t kind);
