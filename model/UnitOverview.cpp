/*
 * Describes to the data-object layer how a unit overview is laid out: flats, non-residential units
 * and garages, their types with comparable sales, and the totals. Item tables give names and data
 * types, and small initialisers set starting values. The accessor functions build a class on first
 * use and return the same object afterwards; the overview's table refers to the unit and type
 * classes, so these are built before it. RegisterUnitOverview registers all six classes, and
 * ConvertOverview brings version 0 data to the current numbering.
 */
#include "UnitOverview.h"

#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"

#include <cmath>

namespace {

// One table serves flats, non-residential units and garages alike, so an item such as GObjekt
// exists on all three. No length is passed to the class; the empty entry closes the table, and new
// items go before it.
DataItem UnitItems[] = {
    Stored("Objekt", QX_STRING), Stored("Cislo", QX_STRING), Stored("Kategorie", QX_STRING), Stored("Podlazi", QX_INT8),
    Stored("Plocha", QX_DOUBLE), Stored("Plocha sklep", QX_DOUBLE), Stored("Plocha balkon", QX_DOUBLE),
    Stored("Plocha zahrada", QX_DOUBLE), Stored("Upravena plocha", QX_DOUBLE),
    Stored("Zapocitatelna plocha", QX_DOUBLE), Stored("Typ prostoru", QX_WORD), Temp("Typ prostoru txt", QX_STRING),
    Stored("Idx jednotka", QX_DWORD), Stored("Ref jednotka", QX_DWORD), Stored("Orientace", QX_WORD),
    Stored("Koef typu", QX_DOUBLE), Stored("Koef vybaveni", QX_DOUBLE), Stored("Koef velikost", QX_DOUBLE),
    Stored("Koef podlazi", QX_DOUBLE), Stored("Koef orientace", QX_DOUBLE), Stored("KC", QX_DOUBLE),
    Stored("JC", QX_DOUBLE), Stored("UJC", QX_DOUBLE), Stored("UC", QX_DOUBLE), Stored("TxtOrientace", QX_STRING),
    Stored("JRC", QX_DOUBLE), Stored("RC", QX_DOUBLE), Stored("Opotrebeni", QX_DOUBLE),
    Stored("Rozestavenost", QX_DOUBLE), Stored("VHS", QX_DOUBLE), Stored("VHB", QX_DOUBLE), Stored("Present", QX_BOOL),
    Stored("JON", QX_DOUBLE), Stored("KV", QX_DOUBLE), Stored("MN", QX_DOUBLE), Stored("ON", QX_DOUBLE),
    Stored("Najem", QX_DOUBLE), Stored("Naklady", QX_DOUBLE), Stored("Zisk", QX_DOUBLE), Stored("CV", QX_DOUBLE),
    Described(Stored("KupniCena", QX_DOUBLE), "Kupní cena"_cz),
    Described(Stored("VZ", QX_BOOL), "Vhodná/nevhodná zástava"_cz),
    Described(Stored("OCS", QX_DOUBLE), "Obvyklá cena současná"_cz),
    Described(Stored("OCB", QX_DOUBLE), "Obvyklá cena budoucí"_cz),
    Described(Stored("OCSDPH", QX_DOUBLE), "Obvyklá cena současná bez DPH"_cz),
    Described(Stored("OCBDPH", QX_DOUBLE), "Obvyklá cena budoucí bez DPH"_cz), Stored("GarazBytu", QX_STRING),
    Stored("GObjekt", QX_STRING), Stored("GCislo", QX_STRING), Stored("GPodlazi", QX_INT8), Stored("GOC", QX_DOUBLE),
    Stored("COC", QX_DOUBLE), Stored("COCDPH", QX_DOUBLE),
    // the area "RC" was last worked out from; not known before the document's first valuation
    Temp("Plocha RC", QX_DOUBLE), {},
};

DataItem SaleItems[] = {
    Stored("Lokalita", QX_STRING), Stored("Dispozice", QX_STRING), Stored("Plocha", QX_DOUBLE),
    Stored("Cena", QX_DOUBLE), Stored("JC", QX_DOUBLE), Stored("K1", QX_DOUBLE), Stored("K2", QX_DOUBLE),
    Stored("K3", QX_DOUBLE), Stored("K4", QX_DOUBLE), Stored("K5", QX_DOUBLE), Stored("K6", QX_DOUBLE),
    Stored("K7", QX_DOUBLE), Stored("KC", QX_DOUBLE), Stored("UJC", QX_DOUBLE), {},
};

DataItem KoefItems[] = {
    Stored("Nazev", QX_STRING), Stored("Hodnota", QX_DOUBLE), Stored("Od", QX_INT32), Stored("Do", QX_INT32),
    Stored("Id", QX_WORD), {},
};

void InitUnit(TQXDataObject *o)
{
    o->SetInt8("Podlazi", 1);
    o->SetWord("Orientace", 0xFFFE);
    o->SetDouble("Koef vybaveni", 1.0);
    o->SetBool("VZ", true);
    // NaN marks an area not yet known, where 0 could pass for a real one. It compares unequal even
    // to itself, so test it with isnan.
    o->SetDouble("Plocha RC", NAN);
}

// 1.0 is the neutral factor: multiplying a price by it leaves the price as it was.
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

// The static object keeps one address until the process ends, so list items and callers can hold
// its pointer.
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
        Stored("Nazev", QX_STRING), Stored("Id", QX_WORD), Stored("Jednotky", QX_LIST, &DCSale()),
        Stored("UJC", QX_DOUBLE), Stored("Procento pronajmuti", QX_DOUBLE), Stored("Naklady P", QX_DOUBLE),
        Stored("ON", QX_DOUBLE), Stored("OC", QX_DOUBLE), Stored("Urok", QX_DOUBLE), Stored("Koeficient", QX_DOUBLE),
        Stored("DPH", QX_DOUBLE), {},
    };
    // name counts on the first call for a given Vat; a later call with another name would still
    // return the first class. Vat is a template argument and needs no capture, which keeps the
    // lambda convertible to a plain function pointer.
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
    // Everything is copied first, and the steps below change the copy alone.
    now->Assign(old);
    // Data that is not a TQXDataClassObject has no version to ask for and is treated like version
    // 0.
    auto *stored = dynamic_cast<TQXDataClassObject *>(old);
    if (stored && stored->GetVersion() != 0)
        return true;
    TQXList *flats = now->GetList("Byty");
    TQXList *garages = now->GetList("Garaze");
    TQXList *others = now->GetList("Nebyty");
    // One counter runs through flats and then non-residential units: three flats get 1 to 3, the
    // first non-residential unit 4. An item that is no data object still uses up its number,
    // because the loop header advances n on continue.
    uint32_t n = 1;
    auto at = [](TQXList *l, uint16_t i) { return dynamic_cast<TQXDataObject *>(l->GetItem(i)); };
    for (uint16_t i = 0; flats && i < flats->GetSize(); ++i, ++n) {
        TQXDataObject *flat = at(flats, i);
        if (flat == nullptr)
            continue;
        flat->SetDword("Idx jednotka", n);
        const uint32_t ref = flat->GetDword("Ref jednotka");
        // A flat numbered 2 whose reference is 7 looks for the garage with index 7 and writes 2
        // into that garage's reference. The first match ends the search. The garage's index stays
        // as it was, since later flats are still compared with it.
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
    // The three unit lists share one item class; the garage type list takes the flat type class,
    // so new garage types also start with a DPH of 14.
    static DataItem items[] = {
        Stored("Koef byt", QX_DOUBLE), Stored("Koef byt sklep", QX_DOUBLE), Stored("Koef byt balkon", QX_DOUBLE),
        Stored("Koef nebyt", QX_DOUBLE), Stored("Koef nebyt sklep", QX_DOUBLE), Stored("Koef nebyt balkon", QX_DOUBLE),
        Stored("Koef garaz", QX_DOUBLE),
        Stored("Byty", QX_LIST, &DCUnit()),
        Stored("Nebyty", QX_LIST, &DCUnit()),
        Stored("Garaze", QX_LIST, &DCUnit()),
        Stored("Typy bytu", QX_LIST, &DCTypeFlat()),
        Stored("Typy nebytu", QX_LIST, &DCTypeNonFlat()),
        Stored("Typy garazi", QX_LIST, &DCTypeFlat()),
        Stored("BRC", QX_DOUBLE), Stored("BVHS", QX_DOUBLE), Stored("BVHB", QX_DOUBLE), Stored("BPC", QX_DOUBLE),
        Stored("BVNajem", QX_DOUBLE), Stored("BVNaklady", QX_DOUBLE), Stored("BVC", QX_DOUBLE),
        Stored("BOC", QX_DOUBLE), Stored("SBPlocha", QX_DOUBLE), Stored("SBBalkon", QX_DOUBLE),
        Stored("SBSklep", QX_DOUBLE), Stored("SBZahrada", QX_DOUBLE), Stored("SBCelkem", QX_DOUBLE),
        Stored("SBZapPlocha", QX_DOUBLE), Stored("NRC", QX_DOUBLE), Stored("NVHS", QX_DOUBLE),
        Stored("NVHB", QX_DOUBLE), Stored("NPC", QX_DOUBLE), Stored("NVNajem", QX_DOUBLE),
        Stored("NVNaklady", QX_DOUBLE), Stored("NVC", QX_DOUBLE), Stored("NOC", QX_DOUBLE),
        Stored("SNPlocha", QX_DOUBLE), Stored("SNBalkon", QX_DOUBLE), Stored("SNSklep", QX_DOUBLE),
        Stored("SNZahrada", QX_DOUBLE), Stored("SNCelkem", QX_DOUBLE), Stored("SNZapPlocha", QX_DOUBLE),
        Stored("GRC", QX_DOUBLE), Stored("GVHS", QX_DOUBLE), Stored("GVHB", QX_DOUBLE), Stored("GPC", QX_DOUBLE),
        Stored("GVNajem", QX_DOUBLE), Stored("GVNaklady", QX_DOUBLE), Stored("GVC", QX_DOUBLE),
        Stored("GOC", QX_DOUBLE), Stored("SGPlocha", QX_DOUBLE), Stored("Base index", QX_DWORD), {},
    };
    // Version 1 is what ConvertOverview produces; a further layout change that needs conversion
    // must raise it and extend that function.
    static TQXDataClass cls("DC_PREHLED_JEDNOTEK", 1, items, 0, [](TQXDataObject *o) {
        // Flats and non-residential units start from equal weights, 1.0 with 0.7 for the cellar
        // and 0.3 for the balcony; a garage starts at 0.7.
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

}  // namespace

void RegisterUnitOverview()
{
    // The braced list calls the accessors before the loop starts, so all six classes exist when
    // the first is registered.
    for (TQXDataClass *cls : {&DCUnit(), &DCSale(), &DCTypeFlat(), &DCTypeNonFlat(), &DCOverview(), &DCKoef()})
        TQXDataClass::RegisterDataClass(cls);
}

TQXDataClass *GetUnitOverviewClass() { return &DCOverview(); }
TQXDataClass *GetUnitOverviewItemClass() { return &DCUnit(); }
// For garage types pass false, as the overview's garage type list holds the flat class.
TQXDataClass *GetUnitTypeClass(bool nonResidential) { return nonResidential ? &DCTypeNonFlat() : &DCTypeFlat(); }
