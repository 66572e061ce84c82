// Depreciation ("opotřebení") of a structure: the depreciation records, the choice of the
// method by edition and object category, the completion of the lifetime items, the checks,
// the percent of every method and the report object.
#pragma once

#include <cstdint>

class TQXConsistList;
class TQXDataClass;
class TQXDataObject;

// Method codes ("Opotrebeni met").
enum : uint8_t {
    OPOT_LINEAR = 0,
    OPOT_LINEAR_80 = 1,
    OPOT_LINEAR_85 = 2,
    OPOT_NONE = 3,
    OPOT_ANALYTIC = 4,
    OPOT_SEMIQUADRATIC = 5,
    OPOT_QUADRATIC = 6,
    OPOT_CUBIC = 7,
    OPOT_ESTIMATE = 8,
    OPOT_ELEMENT = 9,
};

// DC_OPOTREBENI_BASE, DC_OPOTREBENI_ANALYT, DC_ANALYTIKA_ITEM, DC_OPOTREBENI_ITEM_V.
void RegisterOpotrebeniClasses();
TQXDataClass *GetOpotrebeniBaseClass();
TQXDataClass *GetOpotrebeniAnalytClass();
TQXDataClass *GetAnalytikaItemClass();

// The method for the chosen type; writes "Priloha opot" and, when the type is not allowed,
// the list's default type into "Opotrebeni typ" (record may be null).
uint8_t SelectOpotrebeniMethod(uint8_t D, uint8_t type, uint8_t category, TQXDataObject *record);
// Completes the lifetime items after an edit (field 0 age, 1 remaining, 2 total, 5 element
// wear, 6 year of construction, 255 none) and brings the percent up to date. An age or year
// edit keeps the total and recomputes the remaining lifetime, or with keepRemaining keeps a
// remaining lifetime that has a value (the one the user typed) and recomputes the total.
bool UpdateOpotrebeniLifetime(TQXDataObject *record, uint8_t method, uint8_t field, double &percent,
                              int32_t year, bool keepRemaining = false);
int CheckOpotrebeni(TQXDataObject *record, TQXConsistList &list, uint8_t D);
// Percent of the method; a null record means the object's "Opotrebeni". Stores the result.
double ComputeOpotrebeni(TQXDataObject *object, TQXDataObject *record, uint8_t method);
// New DC_OPOTREBENI_ITEM_V of the object's "Opotrebeni" (the caller owns it).
TQXDataObject *MakeOpotrebeniOutput(TQXDataObject *object);
