// The decree income method ("Výnosová metoda 1" to "3", kind 103): rents less yearly costs,
// capitalised at the rate of the building's purpose of use and, from edition 11, combined with
// the cost value of the same buildings. Also the older income add-on of the cost chain
// (editions 1 to 4: the mean of the cost price and the income value) with its check and report.
#pragma once

#include <cstdint>

class TQXConsistList;
class TQXDataObject;
class TQXMethod;
class TQXMethodDesc;
class TQXMVariant;
class TQXObject;
struct SelItem;
struct TQuickValues;

// DC_VYNOSOVA_ADMIN, DC_VYNOS_ITEM, DC_ANALYZA, DC_VYNOSOVA, DC_VYNOSOVA_ADMIN_V,
// DC_VYNOSOVA_V, the three variants and the eleven descriptors of the costs valued inside the
// method; safe to call more than once. The editors set the variants' CreateFrame.
void RegisterVynosAdminKinds();
// The variant "Výnosová metoda <number + 1>" (number 0 to 2), null for any other.
TQXMVariant *GetVynosAdminVariant(uint8_t number);

void InitVynosova(TQXDataObject *data);
void InitVynosItem(TQXDataObject *data);
void InitVynosovaAdmin(TQXDataObject *data);

int CheckVynosAdmin(TQXMethod *method, TQXConsistList &list);
double ComputeVynosAdmin(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
// The land price of the method's document for the income method (land and vegetation objects);
// area receives the land area.
double GetIncomeLandPrice(TQXObject *object, double &area);

// The cost-chain step: replaces the price by the mean of the price and the income value
// (editions 1 to 4, not under the bank sub-methodology). priceWithoutWear is the price the
// caps of editions 3 and 4 are taken from.
double ApplyVynos(TQXDataObject *data, uint8_t D, double price, double priceWithoutWear, bool &used,
                  double &incomeValue);
// Checks the "Vynos" sub-object; returns 0.
int CheckVynosAddOn(TQXDataObject *record, TQXConsistList &list, uint8_t D);
// A new DC_VYNOSOVA_ADMIN_V of the object data's "Vynos", owned by the caller.
TQXDataObject *MakeVynosOutput(TQXDataObject *data, uint8_t D);

// Purpose-of-use tables (ended by SEL_TABLE_END): of the income method before edition 8, from
// edition 8, and of the add-on.
const SelItem *GetVynosPurposeSelItems(uint8_t D);
const SelItem *GetVynosAddOnPurposeSelItems();
// "Druh kap" 5 to 10 of the long list mapped by purpose into the short list of editions 6, 7.
uint8_t VynosShortPurpose(uint8_t value);

// The descriptors of the costs valued inside the method, made by RegisterVynosAdminKinds. A
// getter links its descriptor, on its first call, to its decree method and to the variants
// of the buildings (or land) then registered; the decree method throws when its variants are
// not all registered yet.
TQXMethodDesc *GetVyhl338VynosAdminMD();
TQXMethodDesc *GetVyhl325VynosAdminMD();
TQXMethodDesc *GetVyhl540VynosAdminMD();
TQXMethodDesc *GetVyhl452VynosAdminMD();
TQXMethodDesc *GetVyhl640VynosAdminMD();
TQXMethodDesc *GetVyhl617VynosAdminMD();
TQXMethodDesc *GetVyhl617VynosAdminPozemekMD();
TQXMethodDesc *GetVyhl76VynosAdminMD();
TQXMethodDesc *GetVyhl76VynosAdminPozemekMD();
TQXMethodDesc *GetVyhl003VynosAdminMD();
TQXMethodDesc *GetVyhl003VynosAdminPozemekMD();
