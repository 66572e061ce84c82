// The market income method "Výnosová hodnota" (kind 211): the yearly profit capitalised for
// an unlimited time, discounted over a period with or without a sale at its end, or taken
// from the variable profits of the first years; the plain market variants, those of other
// banks' methodologies and the bank's own.
#pragma once

#include <cstdint>

class TQXConsistList;
class TQXDataObject;
class TQXMethod;
class TQXMMethod;
class TQXMVariant;
class TQXObject;
class TQXReview;
struct SelItem;
struct TQuickValues;

// DC_VYNOSOVA_TRH, DC_VYNOSOVA_TRH_V, DC_VYNOSOVA_TRH_BQ06_V, DC_VYNOSOVA_TRH_BQ_V (with the
// income method's row class); safe to call more than once.
void RegisterVynosTrhClasses();
// The decree method "Výnosová hodnota" (short id 1); its first call registers the twenty
// variants. The editors set the variants' CreateFrame.
TQXMMethod *GetVynosTrhMethod();

void InitVynosovaTrh(TQXDataObject *data);
// Reports a capitalisation that would divide by 0: an interest rate of 0 for the variants
// that divide by it, a sum of 0 of the risk factors for the simple capitalisation.
int CheckVynosTrh(TQXMethod *method, TQXConsistList &list);
double ComputeVynosTrh(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
double ComputeVynosTrhBQ06(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
double ComputeBQVynosTrh(TQXMethod *method, TQuickValues &values, TQXDataObject *result);

// Maintenance, repairs and amortisation in % of the reproduction cost by building age.
double MaintenanceByAge(uint32_t age);
// The first method of the bank cost valuation among the buildings of the current or future
// objects; null without one.
TQXMethod *FindBQCostMethod(TQXReview *review, bool future);
// Age of the building its cost valuation gives ("Opotrebeni.Stari"): of the future objects for
// "Typ stavby" 2, else of the current ones; 0 without a cost valuation.
uint32_t ValuedBuildingAge(TQXReview *review);
// The sum of "BQ_RCB" of the valued buildings and other structures (objects of one method) of
// a state; a document divided into parts takes the part's objects only (PART_INDEX_ALL: all).
// The bank variants take their "Reprodukci cena" from it at every computation; own (the asking
// method's object) is left out.
double SumReproductionCost(TQXReview *review, uint32_t partIndex, bool future, const TQXObject *own = nullptr);

// Property types whose income the bank values unit by unit: apartment and mixed-use buildings.
inline bool IsUnitIncomeType(uint32_t propertyType)
{
    return propertyType == 6 || propertyType == 7 || propertyType == 106 || propertyType == 107;
}
// Values the units of an apartment building's overview from the income's input (and writes the
// kinds' totals into it) each time the bank's income is computed, so their income values follow
// an area or rent changed on any page (the unit rules belong to the market editors, which install
// them).
using TUnitIncomeProc = void (*)(TQXDataObject &input, TQXDataObject &overview);
void SetUnitIncomeProc(TUnitIncomeProc proc);

// The rented-space kinds (id, text, short text as the entry's data), ended by SEL_TABLE_END.
const SelItem *GetIncomeUseKinds();
