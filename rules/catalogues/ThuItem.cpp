// The construction-price item record and the construction-element names.
#include "ThuItem.h"

#include "Cp1250.h"
#include "QXDataClass.h"
#include "QXDataObject.h"

#include <algorithm>
#include <iterator>

namespace {

// The class of the rows in "VYPIS LIST". The empty entry closes the table, which is passed on
// without a count.
DataItem kVypisItems[] = {
    Temp("TXT1", QX_STRING),
    Temp("PODIL1", QX_DOUBLE),
    Temp("TXT2", QX_STRING),
    Temp("PODIL2", QX_DOUBLE),
    {},
};

}  // namespace

TQXDataClass DC_THU_VYPIS_ITEM("DC THU VYPIS ITEM", 0, kVypisItems);

namespace {

// TRTS::GetItemData fills this record by item name, so renaming an item or changing its type means
// changing that code too. It puts the price and quantity kind in slot 0 of "JC" and "MJ" and
// splits the price over "OP" and "PC". A price of 5000 with a raw share of 125 gives "OP" 12.5 and
// "PC" 625.
DataItem kThuItems[] = {
    Stored("Typ", QX_BYTE),
    Stored("INDEX", QX_DWORD),
    Stored("JKSO", QX_STRING),
    Stored("JKSO 1", QX_WORD),
    Stored("JKSO 2", QX_BYTE),
    Stored("JKSO 3", QX_BYTE),
    Stored("JKSO 4", QX_DWORD),
    Stored("NAZEV", QX_STRING),
    Stored("POPIS", QX_STRING),
    Stored("ZRN", QX_DWORD),
    Stored("HSV", QX_DWORD),
    Stored("PSV", QX_DWORD),
    Stored("MON", QX_DWORD),
    Stored("HZS", QX_DWORD),
    Stored("MJ", QX_ARRAY, QX_BYTE, THU_QUANTITY_SLOTS),
    Stored("MN", QX_ARRAY, QX_DOUBLE, THU_QUANTITY_SLOTS),
    Stored("JC", QX_ARRAY, QX_DOUBLE, THU_QUANTITY_SLOTS),
    Stored("OP", QX_ARRAY, QX_DOUBLE, THU_ELEMENT_COUNT),
    Stored("PC", QX_ARRAY, QX_DWORD, THU_ELEMENT_COUNT),
    Stored("VRN", QX_DOUBLE),
    Stored("C BYTE", QX_BYTE),
    Stored("C INDEX", QX_DOUBLE),
    Stored("P INDEX", QX_DOUBLE),
    Stored("VAHA", QX_DOUBLE),
    Stored("Z CENA", QX_DOUBLE),
    Stored("U CENA", QX_DOUBLE),
    Stored("JEDNOTKA", QX_STRING),
    Stored("ROCNIK", QX_BYTE),
    Stored("KMCH", QX_BYTE),
    Stored("KOEFICIENT", QX_DOUBLE),
    Temp("VYPIS LIST", QX_LIST, &DC_THU_VYPIS_ITEM),
    {},
};

// Sets the indexes, the weight and the coefficient to 1, which is neutral in a product, and the
// amounts to 0. TRTS::GetItemData later overwrites "ROCNIK" with the catalogue number but leaves
// "KMCH" at THU_KMCH_NONE, which matches the price column it reads.
void InitThuItem(TQXDataObject *item)
{
    item->SetDword("ZRN", 0);
    item->SetDouble("VRN", 0);
    item->SetByte("C BYTE", 0);
    item->SetDouble("C INDEX", 1);
    item->SetDouble("P INDEX", 1);
    item->SetDouble("VAHA", 1);
    item->SetByte("ROCNIK", 0);
    item->SetByte("KMCH", THU_KMCH_NONE);
    item->SetDouble("KOEFICIENT", 1);
}

// The position is the element number used by "OP", "PC" and the share tables, so reordering the
// names would mislabel shares. The array size rejects a surplus name but not a missing one: the
// slots left over would be null pointers.
const char *const kElementNames[THU_ELEMENT_COUNT] = {
    "Zemní práce"_cz, "Základy"_cz, "Svislé a kompletní konstrukce"_cz, "Vodorovné konstrukce"_cz,
    "Komunikace"_cz, "Úpravy povrchu"_cz, "Trubní vedení"_cz, "Ostatní konstrukce a práce"_cz,
    "Přesun hmot HSV"_cz, "Žárotechnické práce"_cz, "Izolace proti vodě"_cz, "Povlakové krytiny"_cz,
    "Izolace tepelné"_cz, "Izolace akustické a protiotřes."_cz, "Izolace chemické"_cz,
    "Vnitřní kanalizace"_cz, "Vnitřní vodovod"_cz, "Vnitřní plynovod"_cz, "Strojní vybavení"_cz,
    "Zařizovací předměty"_cz, "Instalační pefabrikáty"_cz, "Kotelny"_cz, "Strojovny"_cz,
    "Rozvod potrubí"_cz, "Armatury"_cz, "Otopná tělěsa"_cz, "Konstrukce sklobetonové"_cz,
    "Konstrukce tesařské"_cz, "Dřevostavby"_cz, "Konstrukce klempířské"_cz, "Krytiny tvrdé"_cz,
    "Konstrukce truhlářské"_cz, "Konstrukce zámečnické"_cz, "Podlahy z dlaždic a obklady"_cz,
    "Kamenné dlažby"_cz, "Podlahy teracové"_cz, "Podlahy vlysové a parketové"_cz,
    "Podlahy povlakové"_cz, "Podlahy ze syntetických hmot"_cz, "Obklady keramické"_cz,
    "Konstrukce z přírodního kamene"_cz, "Nátěry"_cz, "Malby"_cz, "Čalounické úpravy"_cz,
    "Zasklívání"_cz, "Montáž zařízení velkokuchyní, prádelen"_cz,
    "Montáž zařízení prádelen a čistíren"_cz, "Lokální vytápění"_cz, "Ostatní"_cz, "Silnoproud"_cz,
    "Slaboproud"_cz, "Potrubí"_cz, "Vzduchotechnika"_cz, "Dopravní zařízení"_cz,
    "Čerpadla a kompresory"_cz, "Regulační zařízení"_cz, "Ocelové konstrukce"_cz,
    "Zemní práce pro M"_cz, "Ostatní práce dle ceníku M"_cz,
};

uint16_t gZeroShares[THU_ELEMENT_COUNT];

}  // namespace

TQXDataClass DC_THU_ITEM("DC_THU_ITEM", 0, kThuItems, 0, &InitThuItem);

const char *GetThuElementName(int element)
{
    // An index outside the table, negative ones included, gives an empty text and not null, so the
    // result can be used as a string directly.
    return element >= 0 && element < THU_ELEMENT_COUNT ? kElementNames[element] : "";
}

const uint16_t *GetThuZeroShares()
{
    // Callers share this one row; TRTS::GetConstructionShares copies all 59 entries from it when
    // an item has no share table.
    return gZeroShares;
}

uint32_t ThuDwordPrice(double value)
{
    // Written as a negation so that NaN, for which every comparison is false, also gives 0 and
    // does not reach the cast.
    if (!(value > 0))
        return 0;
    // The limit is tested before the cast because converting a double beyond the dword range is
    // undefined. Fractions are cut off, not rounded: 625.9 gives 625, while 5e9 gives 4294967294.
    return value >= static_cast<double>(UINT32_MAX - 1) ? UINT32_MAX - 1 : static_cast<uint32_t>(value);
}

void RegisterThuDataClasses()
{
    std::fill(std::begin(gZeroShares), std::end(gZeroShares), uint16_t{0});
    // The row class goes in before DC_THU_ITEM, whose "VYPIS LIST" refers to it.
    TQXDataClass::RegisterDataClass(&DC_THU_VYPIS_ITEM);
    TQXDataClass::RegisterDataClass(&DC_THU_ITEM);
}

void UnRegisterThuDataClasses()
{
    // Removal runs in the reverse order, so the referring class leaves the registry before the row
    // class it refers to.
    TQXDataClass::UnRegisterDataClass(&DC_THU_ITEM);
    TQXDataClass::UnRegisterDataClass(&DC_THU_VYPIS_ITEM);
}
