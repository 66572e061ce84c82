#include "UnitOverview.h"

#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"

#include <cmath>

namespace {

#define ITEM(name, type) {name, type, {}, 0, 0, true, nullptr}
#define DESCR(name, type, text) {name, type, {}, 0, 0, true, text}

DataItem UnitItems[] = {
    ITEM("Objekt", QX_STRING), ITEM("Cislo", QX_STRING), ITEM("Kategorie", QX_STRING), ITEM("Podlazi", QX_INT8),
    ITEM("Plocha", QX_DOUBLE), ITEM("Plocha sklep", QX_DOUBLE), ITEM("Plocha balkon", QX_DOUBLE),
    ITEM("Plocha zahrada", QX_DOUBLE), ITEM("Upravena plocha", QX_DOUBLE), ITEM("Zapocitatelna plocha", QX_DOUBLE),
    ITEM("Typ prostoru", QX_WORD), {"Typ prostoru txt", QX_STRING, {}, 0, 0, false, nullptr},
    ITEM("Idx jednotka", QX_DWORD), ITEM("Ref jednotka", QX_DWORD), ITEM("Orientace", QX_WORD),
    ITEM("Koef typu", QX_DOUBLE), ITEM("Koef vybaveni", QX_DOUBLE), ITEM("Koef velikost", QX_DOUBLE),
    ITEM("Koef podlazi", QX_DOUBLE), ITEM("Koef orientace", QX_DOUBLE), ITEM("KC", QX_DOUBLE),
    ITEM("JC", QX_DOUBLE), ITEM("UJC", QX_DOUBLE), ITEM("UC", QX_DOUBLE), ITEM("TxtOrientace", QX_STRING),
    ITEM("JRC", QX_DOUBLE), ITEM("RC", QX_DOUBLE), ITEM("Opotrebeni", QX_DOUBLE), ITEM("Rozestavenost", QX_DOUBLE),
    ITEM("VHS", QX_DOUBLE), ITEM("VHB", QX_DOUBLE), ITEM("Present", QX_BOOL), ITEM("JON", QX_DOUBLE),
    ITEM("KV", QX_DOUBLE), ITEM("MN", QX_DOUBLE), ITEM("ON", QX_DOUBLE), ITEM("Najem", QX_DOUBLE),
    ITEM("Naklady", QX_DOUBLE), ITEM("Zisk", QX_DOUBLE), ITEM("CV", QX_DOUBLE),
    DESCR("KupniCena", QX_DOUBLE, "Kupní cena"_cz), DESCR("VZ", QX_BOOL, "Vhodná/nevhodná zástava"_cz),
    DESCR("OCS", QX_DOUBLE, "Obvyklá cena současná"_cz), DESCR("OCB", QX_DOUBLE, "Obvyklá cena budoucí"_cz),
    DESCR("OCSDPH", QX_DOUBLE, "Obvyklá cena současná bez DPH"_cz),
    DESCR("OCBDPH", QX_DOUBLE, "Obvyklá cena budoucí bez DPH"_cz), ITEM("GarazBytu", QX_STRING),
    ITEM("GObjekt", QX_STRING), ITEM("GCislo", QX_STRING), ITEM("GPodlazi", QX_INT8), ITEM("GOC", QX_DOUBLE),
    ITEM("COC", QX_DOUBLE), ITEM("COCDPH", QX_DOUBLE), {},
};

DataItem SaleItems[] = {
    ITEM("Lokalita", QX_STRING), ITEM("Dispozice", QX_STRING), ITEM("Plocha", QX_DOUBLE), ITEM("Cena", QX_DOUBLE),
    ITEM("JC", QX_DOUBLE), ITEM("K1", QX_DOUBLE), ITEM("K2", QX_DOUBLE), ITEM("K3", QX_DOUBLE),
    ITEM("K4", QX_DOUBLE), ITEM("K5", QX_DOUBLE), ITEM("K6", QX_DOUBLE), ITEM("K7", QX_DOUBLE),
    ITEM("KC", QX_DOUBLE), ITEM("UJC", QX_DOUBLE), {},
};

DataItem KoefItems[] = {
    ITEM("Nazev", QX_STRING), ITEM("Hodnota", QX_DOUBLE), ITEM("Od", QX_INT32), ITEM("Do", QX_INT32),
    ITEM("Id", QX_WORD), {},
};

void InitUnit(TQXDataObject *o)
{
    o->SetInt8("Podlazi", 1);
    o->SetWord("Orientace", 0xFFFE);
    o->SetDouble("Koef vybaveni", 1.0);
    o->SetBool("VZ", true);
}

void InitSale(TQXDataObject *o)
{
    for (const char *k : {"K1", "K2", "K3", "K4", "K5", "K6", "K7", "KC"})
        o->SetDouble(k, 1.0);
}

void InitKoef(TQXDataObject *o)
{
    o->SetInt32("Od", 0);
    o->SetInt32("Do", 0);
    o->SetWord("Id", 0);
}

TQXDataClass &DCUnit()
{
    static TQXDataClass cls("DC_PREHLED_JEDNOTEK_ITEM", 0, UnitItems, 0, &InitUnit);
    return cls;
}

TQXDataClass &DCSale()
{
    static TQXDataClass cls("DC_PORBQ_SROV_ITEM", 0, SaleItems, 0, &InitSale);
    return cls;
}

// The two type classes differ only in the initial VAT rate.
template <int Vat> TQXDataClass &DCType(const char *name)
{
    static DataItem items[] = {
        ITEM("Nazev", QX_STRING), ITEM("Id", QX_WORD), {"Jednotky", QX_LIST, &DCSale(), 0, 0, true, nullptr},
        ITEM("UJC", QX_DOUBLE), ITEM("Procento pronajmuti", QX_DOUBLE), ITEM("Naklady P", QX_DOUBLE),
        ITEM("ON", QX_DOUBLE), ITEM("OC", QX_DOUBLE), ITEM("Urok", QX_DOUBLE), ITEM("Koeficient", QX_DOUBLE),
        ITEM("DPH", QX_DOUBLE), {},
    };
    static TQXDataClass cls(name, 0, items, 0, [](TQXDataObject *o) {
        o->SetWord("Id", 0);
        o->SetDouble("Koeficient", 1.0);
        o->SetDouble("DPH", Vat);
    });
    return cls;
}

TQXDataClass &DCTypeFlat() { return DCType<14>("DC_PREHLED_JEDNOTEK_TYP"); }
TQXDataClass &DCTypeNonFlat() { return DCType<19>("DC_PREHLED_JEDNOTEK_TYP_N"); }

// Version 0 linked a flat to its garage by the flat's "Ref jednotka"; version 1 numbers the
// units and links the garage to its flat.
bool ConvertOverview(TQXDataObject *old, TQXDataObject *now)
{
    now->Assign(old);
    auto *stored = dynamic_cast<TQXDataClassObject *>(old);
    if (stored && stored->GetVersion() != 0)
        return true;
    TQXList *flats = now->GetList("Byty");
    TQXList *garages = now->GetList("Garaze");
    TQXList *others = now->GetList("Nebyty");
    uint32_t n = 1;
    auto at = [](TQXList *l, uint16_t i) { return dynamic_cast<TQXDataObject *>(l->GetItem(i)); };
    for (uint16_t i = 0; flats && i < flats->GetSize(); ++i, ++n) {
        TQXDataObject *flat = at(flats, i);
        if (flat == nullptr)
            continue;
        flat->SetDword("Idx jednotka", n);
        const uint32_t ref = flat->GetDword("Ref jednotka");
        for (uint16_t g = 0; garages && g < garages->GetSize(); ++g)
            if (TQXDataObject *garage = at(garages, g); garage && garage->GetDword("Idx jednotka") == ref) {
                garage->SetDword("Ref jednotka", n);
                break;
            }
    }
    for (uint16_t i = 0; others && i < others->GetSize(); ++i, ++n)
        if (TQXDataObject *unit = at(others, i))
            unit->SetDword("Idx jednotka", n);
    return true;
}

TQXDataClass &DCOverview()
{
    static DataItem items[] = {
        ITEM("Koef byt", QX_DOUBLE), ITEM("Koef byt sklep", QX_DOUBLE), ITEM("Koef byt balkon", QX_DOUBLE),
        ITEM("Koef nebyt", QX_DOUBLE), ITEM("Koef nebyt sklep", QX_DOUBLE), ITEM("Koef nebyt balkon", QX_DOUBLE),
        ITEM("Koef garaz", QX_DOUBLE),
        {"Byty", QX_LIST, &DCUnit(), 0, 0, true, nullptr},
        {"Nebyty", QX_LIST, &DCUnit(), 0, 0, true, nullptr},
        {"Garaze", QX_LIST, &DCUnit(), 0, 0, true, nullptr},
        {"Typy bytu", QX_LIST, &DCTypeFlat(), 0, 0, true, nullptr},
        {"Typy nebytu", QX_LIST, &DCTypeNonFlat(), 0, 0, true, nullptr},
        {"Typy garazi", QX_LIST, &DCTypeFlat(), 0, 0, true, nullptr},
        ITEM("BRC", QX_DOUBLE), ITEM("BVHS", QX_DOUBLE), ITEM("BVHB", QX_DOUBLE), ITEM("BPC", QX_DOUBLE),
        ITEM("BVNajem", QX_DOUBLE), ITEM("BVNaklady", QX_DOUBLE), ITEM("BVC", QX_DOUBLE), ITEM("BOC", QX_DOUBLE),
        ITEM("SBPlocha", QX_DOUBLE), ITEM("SBBalkon", QX_DOUBLE), ITEM("SBSklep", QX_DOUBLE),
        ITEM("SBZahrada", QX_DOUBLE), ITEM("SBCelkem", QX_DOUBLE), ITEM("SBZapPlocha", QX_DOUBLE),
        ITEM("NRC", QX_DOUBLE), ITEM("NVHS", QX_DOUBLE), ITEM("NVHB", QX_DOUBLE), ITEM("NPC", QX_DOUBLE),
        ITEM("NVNajem", QX_DOUBLE), ITEM("NVNaklady", QX_DOUBLE), ITEM("NVC", QX_DOUBLE), ITEM("NOC", QX_DOUBLE),
        ITEM("SNPlocha", QX_DOUBLE), ITEM("SNBalkon", QX_DOUBLE), ITEM("SNSklep", QX_DOUBLE),
        ITEM("SNZahrada", QX_DOUBLE), ITEM("SNCelkem", QX_DOUBLE), ITEM("SNZapPlocha", QX_DOUBLE),
        ITEM("GRC", QX_DOUBLE), ITEM("GVHS", QX_DOUBLE), ITEM("GVHB", QX_DOUBLE), ITEM("GPC", QX_DOUBLE),
        ITEM("GVNajem", QX_DOUBLE), ITEM("GVNaklady", QX_DOUBLE), ITEM("GVC", QX_DOUBLE), ITEM("GOC", QX_DOUBLE),
        ITEM("SGPlocha", QX_DOUBLE), ITEM("Base index", QX_DWORD), {},
    };
    static TQXDataClass cls("DC_PREHLED_JEDNOTEK", 1, items, 0, [](TQXDataObject *o) {
        const std::pair<const char *, double> weights[] = {
            {"Koef byt", 1.0},    {"Koef byt sklep", 0.7},    {"Koef byt balkon", 0.3}, {"Koef nebyt", 1.0},
            {"Koef nebyt sklep", 0.7}, {"Koef nebyt balkon", 0.3}, {"Koef garaz", 0.7}};
        for (const auto &[name, value] : weights)
            o->SetDouble(name, value);
        o->SetDword("Base index", 0);
    }, &ConvertOverview);
    return cls;
}

TQXDataClass &DCKoef()
{
    static TQXDataClass cls("DC_PORBQ_KOEF_ITEM", 0, KoefItems, 0, &InitKoef);
    return cls;
}

#undef ITEM
#undef DESCR

}  // namespace

void RegisterUnitOverview()
{
    for (TQXDataClass *cls : {&DCUnit(), &DCSale(), &DCTypeFlat(), &DCTypeNonFlat(), &DCOverview(), &DCKoef()})
        TQXDataClass::RegisterDataClass(cls);
}

TQXDataClass *GetUnitOverviewClass() { return &DCOverview(); }
TQXDataClass *GetUnitOverviewItemClass() { return &DCUnit(); }
TQXDataClass *GetUnitTypeClass(bool nonResidential) { return nonResidential ? &DCTypeNonFlat() : &DCTypeFlat(); }
