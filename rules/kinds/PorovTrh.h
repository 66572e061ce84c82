// The bank's comparative method "Porovnávací hodnota" (kind 212): the value of the property from
// the prices of comparable properties, adjusted by coefficients, per m² of counted area or per m³
// of built-up volume, or entered by hand. Also declares the records of the older comparables
// database so that stored ones are found by class name.
#pragma once

#include <cstdint>

class TQXConsistList;
class TQXDataObject;
class TQXMethod;
class TQXMMethod;
class TQXMVariant;
class TQXReview;
struct TQuickValues;

// DC_LEXIKON_DATA, DC_PLOCHA_ITEM, DC_POROV_NEM_FULL, DC_POROV_NEM_KEY, DC_POROV_NEM_SMALL,
// DC_POROV_NEM_RESULT_LIST, DC_KOEFICIENT_ITEM, DC_POROV_TRH_ITEM, DC_POROVNAVACI_TRH and
// DC_POROVNAVACI_TRH_V in this order; safe to call more than once.
void RegisterPorovTrhClasses();
// The variant "POROVNAVACI_HODNOTA_VAR" (the editors set its CreateFrame).
TQXMVariant *GetPorovnavaciVariant();
// The method "Porovnávací hodnota" holding the variant; made on the first call.
TQXMMethod *GetPorovnavaciHodnotaMethod();

int CheckBQPorovnavaci(TQXMethod *method, TQXConsistList &list);
double ComputeBQPorovnavaci(TQXMethod *method, TQuickValues &values, TQXDataObject *result);

// Property types valued unit by unit in the comparison (apartment and mixed-use buildings).
inline bool IsUnitComparisonType(uint32_t propertyType)
{
    return propertyType == 6 || propertyType == 7 || propertyType == 106 || propertyType == 107;
}
// The simplified flat, whose comparative value is entered by hand.
inline bool IsHandValuedFlat(uint32_t propertyType)
{
    return propertyType == 31 || propertyType == 1031;
}

// Overall coefficient of a list of DC_KOEFICIENT_ITEM values: the first multiplies, every
// further one divides (1 for an empty list). No value when a value is missing or a divisor is 0.
double CoefficientQuotient(TQXDataObject &comparable);

// The unit overview the method refers to ("Přehled jednotek"), or null.
TQXDataObject *MethodUnitOverview(TQXDataObject &input);
// Prices the units of an apartment building's overview from the comparison's input before it is
// valued (the unit rules belong to the market editors, which install it): the units' prices then
// follow the comparison whether or not its page was shown.
using TUnitComparisonProc = void (*)(TQXDataObject &input, TQXDataObject &overview);
void SetUnitComparisonProc(TUnitComparisonProc proc);
// Gives a comparison its predefined coefficients while at most one is defined (the comparative
// frame's editors own the sets and install it): a comparison valued without its page ever shown
// has the coefficients the page would have given it.
using TDefaultCoefficientsProc = void (*)(TQXDataObject &input);
void SetDefaultCoefficientsProc(TDefaultCoefficientsProc proc);
// The property-type group (PTG_*) the comparison is laid out for.
uint32_t ComparisonGroup(TQXReview &review);
// With "Plochy automaticky" the computation takes the areas of the valued property ("Plocha",
// "Vymera", "Zastavena plocha", "OP"; 0 where no object supplies one) from the valued buildings
// and land of the method's state (a commercial property: of its part and state only).
void TakeAreasFromValuation(TQXMethod &method);
// Whether the method's object belongs to the future state ("ObjectsF" of its document).
bool IsFutureStateMethod(TQXMethod *method);
