// Buildings ("Budova") and halls ("Hala") valued by the decree cost method per m3 of their
// built-up volume, and the flats and non-residential units in them valued per m2 of floor
// area, with their share of the unit's accessories. All share the input record
// DC_BUDOVA_A_HALA and the result record DC_BUDOVA_A_HALA_V; the tables come from the decree
// data files (BudovyHalyTables.h).
#pragma once

#include <cstdint>

class TQXConsistList;
class TQXDataClass;
class TQXDataObject;
class TQXMethod;
class TQXMethodDesc;
class TQXMVariant;
struct TQuickValues;

// Kind codes of the variants.
enum : uint16_t {
    BUDOVA_KIND_BUDOVA = 0,
    BUDOVA_KIND_HALA = 1,
    BUDOVA_KIND_BYT_BUDOVA = 7,
    BUDOVA_KIND_BYT_HALA = 8,
    BUDOVA_KIND_NEBYT_BUDOVA = 10,
    BUDOVA_KIND_NEBYT_HALA = 11,
};

// Registers the two data classes, the eight variants ("Budova", "Budova BQK", "Hala", "Hala
// BQK", "Byt v budově", "Byt v hale", "Nebytová jednotka v budově", "Nebytová jednotka v
// hale") and the 44 accessory descriptors of the units (idempotent). Needs the structure,
// add-on, KP and depreciation classes registered first (RegisterRules does it in order).
void RegisterBudovaKinds();
TQXDataClass *GetBudovaAHalaClass();
TQXDataClass *GetBudovaAHalaResultClass();
void InitBudovaAHala(TQXDataObject *o);
// The variant by its registration order above (0..7); null before registration. Tests and the
// editors take them from here, so a variant of another unit with the same id cannot stand in.
TQXMVariant *GetBudovaVariant(int index);

double ComputeBudova(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
double ComputeHala(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
double ComputeBytBudova(TQXMethod *method, TQuickValues &values, TQXDataObject *result);
double ComputeBytHala(TQXMethod *method, TQuickValues &values, TQXDataObject *result);

int CheckBudova(TQXMethod *method, TQXConsistList &list);
int CheckHala(TQXMethod *method, TQXConsistList &list);
int CheckBytBudovaHala(TQXMethod *method, TQXConsistList &list);

// A new kind starts at type 0; the same kind maps the types the edition of the method's
// descriptor does not know (19 -> 9 and 20 -> 10 up to edition 10, 18 -> 17 up to 7).
void OnBudovaVariantChange(TQXMethod *method, TQXMVariant *previous);
void OnHalaVariantChange(TQXMethod *method, TQXMVariant *previous);

// The accessory lists of a unit, in the order of the unit's lists.
enum TBytPrislusenstvi : uint8_t { PRISL_OBJEKTY, PRISL_POZEMKY, PRISL_POROSTY, PRISL_BREMENA };
// The descriptor ("Byt540PrislusenstviObjektyMD" ...) whose method prices a new accessory of
// the part under edition D (3..13); null for another edition. Its variants and decree method
// are filled on the first request, when every unit has registered its variants; asking before
// a variant exists throws EQXException naming it.
TQXMethodDesc *GetBytPrislusenstviMD(uint8_t D, TBytPrislusenstvi part);
