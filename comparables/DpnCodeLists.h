// The code lists of the comparables records: selection tables (SelItem, ended by
// SEL_TABLE_END) for the coded items and the labels of the six bit-set items. The data field
// of an entry, where set, is the text shown for the chosen value (a const char *).
#pragma once

#include <cstdint>

struct SelItem;

// "Typ nemovitosti"; with any = true the search parameter's list, "Nerozhoduje" (9999) first.
const SelItem *DpnPropertyTypeSelItems(bool any = false);
// "Technicky stav", "Technicky stav jednotky" and the search parameter "Stav".
const SelItem *DpnTechnicalStateSelItems();
const SelItem *DpnConstructionSelItems();
// "Typ vyhledavani": the deposit offers every range, the local store five of them.
const SelItem *DpnSearchRangeSelItems(bool localStore);
const SelItem *DpnPeriodSelItems();
const SelItem *DpnPriceSourceSelItems();
const SelItem *DpnTradeKindSelItems();
const SelItem *DpnSurroundingsSelItems();
const SelItem *DpnHeatingSelItems();
const SelItem *DpnPositionSelItems();
// "Druh nemovitosti" of a property type; a type outside 1 to 9 gets the family-house list.
const SelItem *DpnKindSelItems(uint32_t propertyType);

// Labels of a bit-set item, label k naming bit k.
struct TDpnBitSet {
    const char *Item;
    const char *const *Labels;
    uint8_t Count;
};
// The six bit-set items of DC_DPN_ITEM; count receives their number.
const TDpnBitSet *DpnBitSets(int &count);
// The labels of one bit-set item, or null for an item that is no bit set.
const TDpnBitSet *FindDpnBitSet(const char *item);
