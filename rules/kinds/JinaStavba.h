// The other construction ("Jiná stavba"): a structure whose price the appraiser gives, with
// the user's own Ki and Kp, through the add-on steps of the cost chain including the older
// decree income add-on.
#pragma once

#include <cstdint>

class TQXConsistList;
class TQXDataObject;
class TQXMethod;
class TQXMVariant;
struct TQuickValues;

// DC_JINA_STAVBA, DC_JINA_STAVBA_V and the variant "Jina stavba" (kind 18); safe to call more
// than once. The editors set the variant's CreateFrame.
void RegisterJinaStavbaKind();
TQXMVariant *GetJinaStavbaVariant();

void InitJinaStavba(TQXDataObject *data);
int CheckJinaStavba(TQXMethod *method, TQXConsistList &list);
double ComputeJinaStavba(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
// 16 for editions 3 to 12, else 17.
uint8_t GetJinaStavbaParagraph(uint8_t D);
