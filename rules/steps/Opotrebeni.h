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
// The linear method of a decree byte: 1 under decree index 3 and lower, 0 for the bytes 32-36,
// otherwise 2.
uint8_t LinearMethodCode(uint8_t decreeByte);
// The method code a variant ("Opotrebeni typ") stands for under the set of variants a wear
// frame's host offers (offer mode 1-4; 5 and 6 offer no choice) and the decree byte it passes;
// -1 when it stands for none (mode 6 estimates without storing a method).
int OpotrebeniVariantMethod(int offerMode, uint8_t decreeByte, int variant);
// The bank's cost frame offers its structures' wear by mode 3 with the decree byte 255; its
// computation takes the method from the variant the same way.
inline constexpr int BANK_WEAR_OFFER_MODE = 3;
inline constexpr uint8_t BANK_WEAR_DECREE_BYTE = 0xFF;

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
