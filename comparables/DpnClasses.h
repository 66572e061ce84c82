// The data classes of the comparables database: one comparable property (DC_DPN_ITEM), the
// parameters and results of a search (DC_DPN_SEARCH), the photo and network entries of the
// deposit card (DC_DB_FOTO, DC_DB_SIT), and the user and sharing records that older store
// files carry (DC_DB_USER, DC_DB_SHARE; read only so that such files can be read).
#pragma once

#include <cstdint>

class TQXDataClass;
class TQXDataObject;

// DC_DB_SIT, DC_DB_FOTO, DC_DB_USER, DC_DB_SHARE, DC_DPN_ITEM, DC_DPN_SEARCH in this order,
// then the older program's card (DC_PLOCHA_ITEM, DC_POROV_NEM_FULL, declared with the
// comparative method); safe to call more than once.
void RegisterComparablesDataClasses();
// Takes the six classes of this module out of the registry, DC_DPN_SEARCH first.
void UnRegisterComparablesDataClasses();

// Each registers the module's classes on first use.
TQXDataClass *DpnItemClass();
TQXDataClass *DpnSearchClass();
TQXDataClass *DbFotoClass();
TQXDataClass *DbSitClass();
TQXDataClass *DbUserClass();
TQXDataClass *DbShareClass();
// The older program's card and its area row.
TQXDataClass *PorovNemFullClass();
TQXDataClass *PlochaItemClass();

// Whether the comparables live in the local store rather than in the online deposit: set
// once at start-up from the options ("DPN" group, "Deposit" 0 = local store); a changed
// choice takes effect at the next start. A test changes it through the hook guard.
bool IsDpnLocalStore();
void SetDpnLocalStore(bool local);

// "NemovitostId" of a record that has no identifier yet.
constexpr uint32_t DpnNoId = 0xFFFFFFFFu;
// The property-type search parameter that matches every type.
constexpr uint32_t DpnAnyPropertyType = 9999;

// The photographs of a record that the list of the local store leaves out: the main photo,
// the six public and the six private ones; the rich texts "Popis" and "Poznamky" go as well.
extern const char *const DpnPhotoItems[13];
// Empties the photographs and the rich texts of a record (what a list record keeps is the
// rest, with "Main minifoto").
void ClearDpnDetailItems(TQXDataObject &record);
