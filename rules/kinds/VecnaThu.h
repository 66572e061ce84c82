// The bank's cost approach by technical-economic indicators ("Věcná hodnota", variants
// "Vecna THU" and "Vecna BAWAG"): a reproduction price from a unit price and a measure of the
// building (volume, floor area of a flat, or the per-unit overview's totals), spread over the
// constructions, with the completion and the wear, giving the bank items ("BQ_RCS", ...).
// The table of THU building kinds and its lookups.
#pragma once

#include "SelItems.h"

#include <cstdint>
#include <vector>

class TQXConsistList;
class TQXDataObject;
class TQXList;
class TQXMethod;
class TQXReview;
class TQXMMethod;
class TQXMVariant;
struct TQuickValues;

// DC_VECNA_VYBAVENI_ITEM, DC_VECNA_OSTATNI, DC_PODLAZI_VECNA, "DC VECNA THU", "DC VECNA THU V";
// safe to call more than once.
void RegisterVecnaClasses();
// The method "Věcná hodnota" (short id 1) with "Vecna THU" and "Vecna BAWAG", made on the first
// call. The cost editors set the THU variant's CreateFrame; BAWAG has no frame.
TQXMMethod *GetVecnaMethod();

// Whether the bank cost frame found the RTS and the URS catalogues; a new input takes its
// price database ("Zpusob") from them.
void SetThuCataloguesFound(bool rts, bool urs);
// Brings what the cost page derives from a building's lists up to date before it is valued:
// its construction list in line with its THU type, a unit's floor-area totals from its rooms
// (the tables belong to the cost editors, which install it). A document's figures then follow
// its lists whether or not the cost page was shown.
using TThuInputsProc = void (*)(TQXMethod *method);
void SetThuInputsProc(TThuInputsProc proc);
// Brings the cost figures of an apartment building's units ("RC", "VHB", "VHS") in line with
// their areas before the building is valued, whichever page changed an area (the formulas
// belong to the cost editors, which install it). completionShown: the valuation mode counts
// a unit's completion.
using TThuUnitValuesProc = void (*)(TQXDataObject &overview, bool completionShown);
void SetThuUnitValuesProc(TThuUnitValuesProc proc);
// The units of the document's overview of the state (an apartment building's): their cost
// figures as they are at this edit. The building's cost and the units' income call it before
// they read them, in whichever order the document values its objects.
void ValueUnitCosts(TQXReview &review, bool future);

void InitVecnaVybaveniItem(TQXDataObject *data);
void InitVecnaOstatni(TQXDataObject *data);
// A row of other structures (DC_VECNA_OSTATNI) added and left as it came: no text and no
// figure typed. Outputs leave it out.
bool IsBlankOtherStructure(TQXDataObject &row);
void InitPodlaziVecna(TQXDataObject *data);

// The floors of a building's list "Podlazi" (DC_PODLAZI_VECNA), counted once each: the lines of
// one floor share its "Idx" (a split floor), an attic ("Typ" 1) stands above the ground as a
// storey ("Typ" 0) does, "Typ" 2 below it. The page, the valuation and the bank's file count so.
struct TFloorCounts {
    uint16_t Above = 0, Below = 0;
};
TFloorCounts CountFloors(TQXList *floors);
void InitVecnaThu(TQXDataObject *data);
void InitVecnaThuV(TQXDataObject *data);

int CheckVecnaThu(TQXMethod *method, TQXConsistList &list);
double ComputeVecnaThu(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
int CheckVecnaBawag(TQXMethod *method, TQXConsistList &list);
double ComputeVecnaBawag(TQXMethod *method, TQuickValues &values, TQXDataObject *result);

// Points an unset "Přehled jednotek" of the input at the document's overview of the state the
// input values ("Přehled jednotek BS" for the future state: the object's state list in a
// document, else "IsFuture"); the computation and the frame creators call it.
void AttachUnitOverview(TQXMethod *method);

// One row of the table of THU building kinds. Group entries have the codes THU_GROUP_BEGIN
// (with the group's name), THU_GROUP_END and THU_TABLE_END and group 255.
struct TThuObjectType {
    uint32_t Code;
    uint8_t Group;
    uint8_t Index;
    uint8_t Elements;  // construction elements used (12 to 26)
    const char *Name;  // Windows-1250
    int32_t Data;
    uint16_t Shares[26];  // volume shares in tenths of a per cent; the first Elements sum to 1000
};
constexpr uint32_t THU_GROUP_BEGIN = 0xFFFF0000u;
constexpr uint32_t THU_GROUP_END = 0xFFFF0001u;
constexpr uint32_t THU_TABLE_END = 0xFFFF0002u;

// The 94 rows and the end entry.
const std::vector<TThuObjectType> &ThuObjectTypes();
// Group 255 (or -1): every row with the group entries and the end entry; another group: its
// rows followed by an end entry.
TSelItems GetThuObjectTypeSelItems(uint8_t group);
// The index within its group of the first row with the code; 0 when there is none.
uint8_t GetThuObjectTypeIndex(uint32_t code);
// The group of the first row with the code (a recreational house, group 3 with 26 elements,
// answers 2); 0 when there is none.
uint8_t GetThuObjectTypeKind(uint32_t code);
