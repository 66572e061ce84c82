// Small shared operations on a bank appraisal that the recapitulation and the report data
// preparation use. Free functions without state.
#pragma once

#include "QXString.h"

class TQXDataObject;
class TQXReview;

// "Typ stavby" other than 0: the document values a future state as well.
bool IsFutureStateIncluded(TQXReview *review);

// The input data of the first method of the first object (in "Objects") whose section has the
// group code; null when there is no such object or it has no method. Later objects of the
// section are not looked at, used or not.
TQXDataObject *GetFirstSectionMethod(TQXReview *review, const char *groupCode);

// One text of an owner record (DC_LV_VLASTNIK) with its share; for joint ownership of spouses
// "SJM " and the first ("Vlastnik") or the second person ("Vlastnik 2").
TQXString MakeOwnerText(TQXDataObject *owner);
TQXString MakeSecondOwnerText(TQXDataObject *owner);
