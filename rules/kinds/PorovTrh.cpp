/*
 * Values a property from the prices of comparable ones, and declares the record classes this
 * valuation and the older comparables database keep their data in. The class records are built on
 * first use and registered before the variant that refers to them is made. A computation first
 * refreshes the method's own input (areas, coefficients, unit prices), then turns each usable
 * comparable into a unit price, averages these and multiplies the mean by the size of the valued
 * property. Intermediate figures go back into the input and its comparable rows, while the final
 * value also goes to the result, the quick values and the document. Two replaceable procedures,
 * installed from outside and kept for the whole process, take part in the refresh when they are
 * set.
 */
#include "PorovTrh.h"

#include "KatastrData.h"
#include "Posudek.h"
#include "PropertyTypes.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Round.h"
#include "RuleRows.h"
#include "UnitOverview.h"
#include "VecnaThu.h"

#include <cmath>
#include <limits>

namespace {

// Marks a number item as having no value. NaN is unequal to everything, itself included, so such
// items must be tested with HasValue and not with ==.
const double NoValue = std::numeric_limits<double>::quiet_NaN();

// Like the other class functions below, this builds its item table and class on the first call and
// returns the same object afterwards, so other tables may keep its address. The constructor is
// given no length; the empty last entry closes the table.
TQXDataClass &DCLexikonData()
{
    static DataItem items[] = {
        Stored("Kraj", QX_BYTE), Stored("Okres", QX_BYTE), Stored("Obec", QX_DWORD), Stored("KU", QX_DWORD), {},
    };
    static TQXDataClass cls("DC_LEXIKON_DATA", 0, items);
    return cls;
}

TQXDataClass &DCPlochaItem()
{
    static DataItem items[] = {Stored("Typ", QX_WORD), Stored("Vymera", QX_DOUBLE), {}};
    static TQXDataClass cls("DC_PLOCHA_ITEM", 0, items);
    return cls;
}

// Gives the record its nested place object. It has to exist before a dotted name such as
// "LexData.Kraj" can be set, and it also serves directly as the initialiser of DC_POROV_NEM_SMALL.
void CreateLexData(TQXDataObject *o)
{
    o->SetDataObject("LexData", TQXDataClassObject::CreateDCO(&DCLexikonData()));
}

// Start values of a full record. The names are plain strings matched against the class's table, so
// an item renamed there must be renamed here too; each one listed is a QX_WORD item. Counts,
// prices and areas get no start value here.
void InitPorovNemFull(TQXDataObject *o)
{
    CreateLexData(o);
    for (const char *item : {"TypZakazky", "TypNemovitosti", "PodtypNemovitosti", "Dispozice", "StavZakazky",
                             "FormaVlastnictvi", "CenaJednotka", "CenaMena", "PoplatkyMena", "Stav", "Zarizeni",
                             "TypDomu", "Patro", "Kategorie", "Vyuziti", "Spojeni", "Orientace", "BPramen"})
        o->SetWord(item, 1);
    for (const char *item : {"Podkrovi", "Vytah", "Balkon", "Terasa", "Zahrada", "Sklep", "Parkovani", "Garaz",
                             "PocitacovaSit", "Voda", "Elektrina", "Kanalizace", "Plyn", "Komunikace", "Telefon",
                             "TeplaVoda", "Vytapeni"})
        o->SetWord(item, 3);
}

TQXDataClass &DCPorovNemFull()
{
    // Stored items belong to the saved record, while Temp items live only with the object in
    // memory. The names are the link to stored data and to the initialiser, so changing one cuts
    // off values saved under the old name.
    static DataItem items[] = {
        Stored("Nazev", QX_STRING), Stored("Popis", QX_RICHTEXT),
        Stored("TypZakazky", QX_WORD), Stored("TypNemovitosti", QX_WORD), Stored("PodtypNemovitosti", QX_WORD),
        Stored("Dispozice", QX_WORD), Stored("DispoziceJina", QX_STRING),
        Temp("DatumZadani", QX_STRING), Temp("DatumZmeny", QX_STRING), Stored("DatumRealizace", QX_STRING),
        Stored("StavZakazky", QX_WORD), Stored("CenaVcetneProvize", QX_BOOL), Stored("FormaVlastnictvi", QX_WORD),
        Stored("Cena", QX_DOUBLE), Stored("CenaJednotka", QX_WORD), Stored("CenaMena", QX_WORD),
        Stored("CenaKJednani", QX_BOOL), Stored("CenaPoznamka", QX_STRING), Stored("CenaVcetnePoplatku", QX_BOOL),
        Stored("Poplatky", QX_STRING), Stored("PoplatkyMena", QX_WORD), Stored("CenaVcetneSluzeb", QX_BOOL),
        Stored("Sluzby", QX_STRING), Stored("LexData", QX_DATAOBJECT, &DCLexikonData()),
        Stored("Mesto", QX_STRING), Stored("Ulice", QX_STRING), Stored("PSC", QX_STRING), Stored("CP", QX_STRING),
        Stored("CO", QX_STRING), Stored("PC", QX_STRING),
        Stored("OP", QX_DOUBLE), Stored("ZP", QX_DOUBLE), Stored("PPVP", QX_DOUBLE), Stored("ZPVP", QX_DOUBLE),
        Stored("HUP", QX_DOUBLE), Stored("CUP", QX_DOUBLE), Stored("PlochaPozemku", QX_DOUBLE),
        Stored("Plochy", QX_LIST, &DCPlochaItem()),
        Stored("Stav", QX_WORD), Stored("Zarizeni", QX_WORD), Stored("TypDomu", QX_WORD), Stored("Patro", QX_WORD),
        Stored("PocetNP", QX_WORD), Stored("PocetPP", QX_WORD), Stored("Podkrovi", QX_WORD),
        Stored("Anuita", QX_DOUBLE), Stored("Kategorie", QX_WORD),
        Stored("RokVystavby", QX_STRING), Stored("RokRekonstrukce", QX_STRING),
        Stored("Vytah", QX_WORD), Stored("VytahPoznamka", QX_STRING), Stored("Balkon", QX_WORD),
        Stored("BalkonPoznamka", QX_STRING), Stored("Terasa", QX_WORD), Stored("TerasaPoznamka", QX_STRING),
        Stored("Zahrada", QX_WORD), Stored("ZahradaPoznamka", QX_STRING), Stored("Sklep", QX_WORD),
        Stored("SklepPoznamka", QX_STRING), Stored("Parkovani", QX_WORD), Stored("ParkovaniPoznamka", QX_STRING),
        Stored("Garaz", QX_WORD), Stored("GarazPoznamka", QX_STRING), Stored("Vyuziti", QX_WORD),
        Stored("Spojeni", QX_WORD), Stored("VybaveniBytu", QX_STRING), Stored("Spotrebice", QX_STRING),
        Stored("PocitacovaSit", QX_WORD), Stored("ParkovaciMista", QX_STRING),
        Stored("DostupnostPozemku", QX_STRING), Stored("TerenPozemku", QX_STRING),
        Stored("VelikostNebytProstor", QX_DOUBLE), Stored("UmisteniVObci", QX_STRING),
        Stored("PocetBytu", QX_WORD), Stored("PocetVolnychBytu", QX_WORD), Stored("PocetNebytu", QX_WORD),
        Stored("PocetMistnosti", QX_WORD), Stored("Voda", QX_WORD), Stored("VodaPoznamka", QX_STRING),
        Stored("Elektrina", QX_WORD), Stored("ElektrinaPoznamka", QX_STRING), Stored("Kanalizace", QX_WORD),
        Stored("KanalizacePoznamka", QX_STRING), Stored("Plyn", QX_WORD), Stored("PlynPoznamka", QX_STRING),
        Stored("Komunikace", QX_WORD), Stored("KomunikacePoznamka", QX_STRING), Stored("Telefon", QX_WORD),
        Stored("TelefonPoznamka", QX_STRING), Stored("TeplaVoda", QX_WORD), Stored("JsouFotky", QX_BOOL),
        Stored("Vytapeni", QX_WORD), Stored("Poznamka", QX_STRING), Stored("PrislusenstviStavby", QX_STRING),
        Stored("Porosty", QX_STRING), Stored("Poloha", QX_STRING), Stored("Jadro", QX_BOOL),
        Stored("PosledniPatro", QX_BOOL), Stored("Lodzie", QX_BOOL), Stored("Orientace", QX_WORD),
        Stored("BPramen", QX_WORD), Stored("BKoeficient", QX_DOUBLE), Stored("BUpravenaCena", QX_DOUBLE),
        Stored("BKoeficienty", QX_ARRAY, QX_DOUBLE, 31),
        Stored("MainFoto", QX_FILE), Stored("Foto1", QX_FILE), Stored("Foto2", QX_FILE), Stored("Foto3", QX_FILE),
        Stored("Foto4", QX_FILE), Stored("Foto5", QX_FILE), Stored("Foto6", QX_FILE),
        Temp("TimeStampId", QX_DOUBLE), {},
    };
    static TQXDataClass cls("DC_POROV_NEM_FULL", 0, items, 0, &InitPorovNemFull);
    return cls;
}

// Start values of a search key. They differ from those of a full record: the choices start at 0
// instead of 1, while the equipment items start at 3 in both.
void InitPorovNemKey(TQXDataObject *o)
{
    for (const char *item : {"TypZakazky", "TypNemovitosti", "Dispozice", "FormaVlastnictvi", "Stav", "Patro"})
        o->SetWord(item, 0);
    for (const char *item : {"Vytah", "Balkon", "Terasa", "Zahrada", "Sklep", "Parkovani", "Garaz", "Voda",
                             "Elektrina", "Kanalizace", "Plyn", "Komunikace"})
        o->SetWord(item, 3);
    // The nested object must be made before the four dotted names below can reach into it. They
    // then start at the largest number their type holds, 255 for a byte and 0xFFFFFFFF for a
    // double word, not at 0.
    CreateLexData(o);
    o->SetByte("LexData.Kraj", 255);
    o->SetByte("LexData.Okres", 255);
    o->SetDword("LexData.Obec", 0xFFFFFFFF);
    o->SetDword("LexData.KU", 0xFFFFFFFF);
}

TQXDataClass &DCPorovNemKey()
{
    static DataItem items[] = {
        Stored("TypZakazky", QX_WORD), Stored("TypNemovitosti", QX_WORD), Stored("Dispozice", QX_WORD),
        Stored("DatumOd", QX_STRING), Stored("DatumDo", QX_STRING), Stored("FormaVlastnictvi", QX_WORD),
        Stored("LexData", QX_DATAOBJECT, &DCLexikonData()), Stored("OP", QX_DOUBLE), Stored("CUP", QX_DOUBLE),
        Stored("Stav", QX_WORD), Stored("Patro", QX_WORD), Stored("Vytah", QX_WORD), Stored("Balkon", QX_WORD),
        Stored("Terasa", QX_WORD), Stored("Zahrada", QX_WORD), Stored("Sklep", QX_WORD),
        Stored("Parkovani", QX_WORD), Stored("Garaz", QX_WORD), Stored("Voda", QX_WORD),
        Stored("Elektrina", QX_WORD), Stored("Kanalizace", QX_WORD), Stored("Plyn", QX_WORD),
        Stored("Komunikace", QX_WORD), Stored("PozadovatFotky", QX_BOOL), {},
    };
    static TQXDataClass cls("DC_POROV_NEM_KEY", 0, items, 0, &InitPorovNemKey);
    return cls;
}

// The short form of a full record, as it appears in a result list. Several coded items have a text
// partner ending in "Str" that is Temp, so the code is what gets saved and the text has to be made
// again after loading.
TQXDataClass &DCPorovNemSmall()
{
    static DataItem items[] = {
        Stored("Nazev", QX_STRING), Stored("Popis", QX_RICHTEXT), Stored("TypZakazky", QX_WORD),
        Stored("TypNemovitosti", QX_WORD), Stored("PodtypNemovitosti", QX_WORD),
        Temp("TypNemovitostiStr", QX_STRING), Stored("Dispozice", QX_WORD), Stored("DispoziceJina", QX_STRING),
        Temp("DispoziceStr", QX_STRING), Temp("DatumZadani", QX_STRING), Temp("DatumZmeny", QX_STRING),
        Stored("DatumRealizace", QX_STRING), Stored("Cena", QX_DOUBLE), Stored("CenaVcetneProvize", QX_BOOL),
        Stored("CenaJednotka", QX_WORD), Stored("CenaMena", QX_WORD), Stored("CenaKJednani", QX_BOOL),
        Stored("CenaPoznamka", QX_STRING), Temp("CenaStr", QX_STRING),
        Stored("Mesto", QX_STRING), Stored("Ulice", QX_STRING), Stored("PSC", QX_STRING), Stored("CP", QX_STRING),
        Stored("CO", QX_STRING), Stored("PC", QX_STRING), Temp("AdresaStr", QX_STRING),
        Stored("FormaVlastnictvi", QX_WORD), Temp("FormaVlastnictviStr", QX_STRING),
        Stored("OP", QX_DOUBLE), Stored("ZP", QX_DOUBLE), Stored("PP", QX_DOUBLE), Stored("HUP", QX_DOUBLE),
        Stored("CUP", QX_DOUBLE), Stored("PlochaPozemku", QX_DOUBLE), Stored("Stav", QX_WORD),
        Temp("StavStr", QX_STRING), Stored("Patro", QX_WORD), Temp("PatroStr", QX_STRING),
        Stored("PocetNP", QX_WORD), Stored("PocetPP", QX_WORD), Stored("Kategorie", QX_WORD),
        Temp("KategorieStr", QX_STRING), Stored("RokVystavby", QX_STRING), Stored("RokRekonstrukce", QX_STRING),
        Stored("Vytah", QX_WORD), Stored("Balkon", QX_WORD), Stored("Terasa", QX_WORD), Stored("Zahrada", QX_WORD),
        Stored("Sklep", QX_WORD), Stored("Parkovani", QX_WORD), Stored("Garaz", QX_WORD), Stored("Voda", QX_WORD),
        Stored("Elektrina", QX_WORD), Stored("Kanalizace", QX_WORD), Stored("Plyn", QX_WORD),
        Stored("Komunikace", QX_WORD), Stored("Telefon", QX_WORD), Temp("VybaveniStr", QX_STRING),
        Stored("Vyuziti", QX_WORD), Temp("VyuzitiStr", QX_STRING), Temp("SpojeniStr", QX_STRING),
        Stored("DostupnostPozemku", QX_STRING), Stored("TerenPozemku", QX_STRING),
        Stored("UmisteniVObci", QX_STRING), Stored("Poznamka", QX_STRING), Stored("PrislusenstviStavby", QX_STRING),
        Stored("Poloha", QX_STRING), Stored("MainFoto", QX_FILE), Stored("JsouFotky", QX_BOOL),
        Temp("JsouFotkyWord", QX_WORD), Temp("OffsetInFullDB", QX_DWORD),
        Stored("LexData", QX_DATAOBJECT, &DCLexikonData()), Temp("TimeStampId", QX_DOUBLE), {},
    };
    static TQXDataClass cls("DC_POROV_NEM_SMALL", 0, items, 0, &CreateLexData);
    return cls;
}

// Wraps the short records in one object, so that a whole search result can be handled as a single
// record.
TQXDataClass &DCPorovNemResultList()
{
    static DataItem items[] = {Stored("Seznam", QX_LIST, &DCPorovNemSmall()), {}};
    static TQXDataClass cls("DC_POROV_NEM_RESULT_LIST", 0, items);
    return cls;
}

TQXDataClass &DCKoeficientItem()
{
    static DataItem items[] = {
        Stored("Id", QX_STRING), Stored("Nazev", QX_STRING), Stored("Popis", QX_STRING), Stored("Hodnota", QX_DOUBLE),
        {},
    };
    // A new coefficient starts at 1, which changes nothing in CoefficientQuotient whether it
    // stands first and multiplies or later and divides.
    static TQXDataClass cls("DC_KOEFICIENT_ITEM", 0, items, 0,
                            [](TQXDataObject *o) { o->SetDouble("Hodnota", 1.0); });
    return cls;
}

void InitPorovTrhItem(TQXDataObject *o)
{
    // With an overall coefficient of 1 a new comparable's adjusted unit price equals its plain
    // one, so it takes part in the mean before any coefficient is entered. Without this value the
    // computation could skip it for want of a coefficient.
    o->SetDouble("KC", 1.0);
    for (const char *item : {"Rekonstrukce", "Rekonstrukce J", "Pripojky", "Rizika", "Ostatni stavby", "Druh dopravy"})
        o->SetDword(item, 0);
    o->SetString("Box name", "Lokální"_cz);
    // The address is a nested object of its own and is created together with the comparable, so
    // its items can be set straight away.
    o->SetDataObject("Nemovitost", TQXDataClassObject::CreateDCO(GetAdresaClass()));
}

TQXDataClass &DCPorovTrhItem()
{
    static DataItem items[] = {
        Stored("Nazev", QX_STRING), Stored("Main foto", QX_FILE), Stored("Main minifoto", QX_FILE),
        Stored("Lokalita", QX_STRING), Stored("Podlazi", QX_STRING), Stored("Typ stavby", QX_STRING),
        Stored("Dispozice", QX_STRING), Stored("Popis", QX_RICHTEXT), Stored("Zduvodneni KC", QX_RICHTEXT),
        Stored("Plocha", QX_DOUBLE), Stored("Zastavena plocha", QX_DOUBLE), Stored("Zapocitatelna plocha", QX_DOUBLE),
        Stored("Vymera", QX_DOUBLE), Stored("OP", QX_DOUBLE), Stored("Cena", QX_DOUBLE), Stored("JCena", QX_DOUBLE),
        Stored("UCena", QX_DOUBLE), Stored("Koeficienty", QX_LIST, &DCKoeficientItem()), Stored("KC", QX_DOUBLE),
        Stored("NemovitostId", QX_DWORD), Stored("Nemovitost", QX_DATAOBJECT, GetAdresaClass()),
        Stored("Region", QX_BYTE), Stored("Okres", QX_BYTE), Stored("Obec", QX_DWORD), Stored("KU", QX_DWORD),
        Stored("Kód KU"_cz, QX_DWORD), Stored("NazevKraje", QX_STRING), Stored("NazevOkresu", QX_STRING),
        Stored("NazevObce", QX_STRING), Stored("NazevKU", QX_STRING), Stored("Typ nemovitosti", QX_DWORD),
        Stored("Typ obchodu", QX_DWORD), Stored("Zdroj ceny", QX_DWORD), Stored("Box id", QX_DWORD),
        Stored("Box name", QX_STRING), Stored("Relevance", QX_DWORD),
        Stored("Foto 1", QX_FILE), Stored("Foto 2", QX_FILE), Stored("Foto 3", QX_FILE), Stored("Foto 4", QX_FILE),
        Stored("Foto 5", QX_FILE), Stored("Foto 6", QX_FILE), Stored("GPSLat", QX_DOUBLE),
        Stored("GPSLon", QX_DOUBLE), Stored("GPS", QX_STRING), Stored("Kupni cena", QX_DOUBLE),
        Stored("Obvykla cena", QX_DOUBLE), Stored("PP bytova", QX_DOUBLE), Stored("PP nebytova", QX_DOUBLE),
        Stored("Pocet PP", QX_DWORD), Stored("Pocet NP", QX_DWORD), Stored("Pocet bytu", QX_DWORD),
        Stored("Pocet nebytu", QX_DWORD), Stored("Pocet garazi", QX_DWORD), Stored("Rekonstrukce", QX_DWORD),
        Stored("Rekonstrukce J", QX_DWORD), Stored("Rok vystavby", QX_WORD), Stored("Rok rekonstrukce", QX_STRING),
        Stored("Rok dilci rekonstrukce", QX_STRING), Stored("Konstrukce", QX_DWORD),
        Stored("Technicky stav", QX_DWORD), Stored("Technicky stav jednotky", QX_DWORD),
        Stored("Poloha v obci", QX_DWORD), Stored("Okoli nemovitosti", QX_DWORD), Stored("Vytapeni", QX_DWORD),
        Stored("Pripojky", QX_DWORD), Stored("Druh dopravy", QX_DWORD), Stored("Ostatni stavby", QX_DWORD),
        Stored("Rizika", QX_DWORD), Stored("Opotrebeni", QX_DOUBLE), Stored("Poznamky", QX_RICHTEXT),
        Stored("Datum zaznamu", QX_STRING), Temp("Vyber", QX_BOOL), Temp("KU txt", QX_STRING), {},
    };
    static TQXDataClass cls("DC_POROV_TRH_ITEM", 0, items, 0, &InitPorovTrhItem);
    return cls;
}

// A new comparison has no unit overview linked yet, takes its areas from the valuation, and
// compares by area (type 0). The two variation figures start without a value, which keeps "not
// computed" apart from a true variation of 0.
void InitPorovnavaciTrh(TQXDataObject *o)
{
    o->SetDataObject("Přehled jednotek"_cz, nullptr);
    o->SetBool("Plochy automaticky", true);
    o->SetByte("Typ srovnani", 0);
    o->SetDouble("VK1", NoValue);
    o->SetDouble("VK2", NoValue);
}

TQXDataClass &DCPorovnavaciTrh()
{
    // Both classes are looked up by name at every call, but the static table below keeps what the
    // first call found. They must therefore be registered before this function runs for the first
    // time; registering them later does not change the table.
    TQXDataClass *koef = TQXDataClass::FindDataClass("DC_PORBQ_KOEF_ITEM");
    TQXDataClass *sale = TQXDataClass::FindDataClass("DC_PORBQ_SROV_ITEM");
    static DataItem items[] = {
        Stored("Lokalita", QX_STRING), Stored("RTFPopis", QX_RICHTEXT), Stored("Popis", QX_STRING),
        Stored("Dispozice", QX_STRING), Stored("Podlazi", QX_STRING), Stored("Typ stavby", QX_STRING),
        Stored("Is indexova metoda", QX_BOOL), Stored("Plochy automaticky", QX_BOOL), Stored("Typ srovnani", QX_BYTE),
        Stored("Plocha", QX_DOUBLE), Stored("Zastavena plocha", QX_DOUBLE), Stored("Vymera", QX_DOUBLE),
        Stored("OP", QX_DOUBLE), Stored("Koeficienty", QX_LIST, &DCKoeficientItem()),
        Stored("Seznam", QX_LIST, &DCPorovTrhItem()), Stored("VK1", QX_DOUBLE), Stored("VK2", QX_DOUBLE),
        Stored("Zduvodneni", QX_RICHTEXT), Stored("Porovnavaci hodnota", QX_DOUBLE),
        Stored("Srovnavaci byty", QX_LIST, sale), Stored("Srovnavaci garaze", QX_LIST, sale),
        Stored("JCP", QX_DOUBLE), Stored("SJC byty", QX_DOUBLE), Stored("SJC garaze", QX_DOUBLE),
        Temp("IsFuture", QX_BOOL), Temp("Přehled jednotek"_cz, QX_DATAOBJECTREF, GetUnitOverviewClass()),
        Stored("Koef byty velikost", QX_LIST, koef), Stored("Koef byty podlazi", QX_LIST, koef),
        Stored("Koef byty orientace", QX_LIST, koef), Stored("Koef nebyty velikost", QX_LIST, koef),
        Stored("Koef nebyty podlazi", QX_LIST, koef), Stored("Koef nebyty orientace", QX_LIST, koef),
        Stored("IsJCenaManual", QX_BOOL), Stored("JCena", QX_DOUBLE), Stored("Cena", QX_DOUBLE), {},
    };
    static TQXDataClass cls("DC_POROVNAVACI_TRH", 0, items, 0, &InitPorovnavaciTrh);
    return cls;
}

// The result record. All its items are Temp because ComputeBQPorovnavaci writes them afresh from
// the input.
TQXDataClass &DCPorovnavaciTrhV()
{
    static DataItem items[] = {
        Temp("Vymera", QX_DOUBLE), Temp("Prum_jedn_cena", QX_DOUBLE), Temp("Cena", QX_DOUBLE), {},
    };
    static TQXDataClass cls("DC_POROVNAVACI_TRH_V", 0, items);
    return cls;
}

// May give null for a row; the callers here test for it before using the row.
TQXDataObject *Row(TQXList *list, uint16_t i)
{
    return RowAt(list, i);
}

// Orientation names of the units of a list from the orientation table ("Id" against the unit's
// "Orientace"); a unit whose orientation matches no row is left alone.
void NameOrientations(TQXList *units, TQXList *orientations)
{
    // For each unit the table is searched from the top and the first row with the same Id wins, so
    // a duplicate Id further down has no effect.
    for (uint16_t u = 0; u < RowCount(units); ++u) {
        TQXDataObject *unit = Row(units, u);
        if (!unit)
            continue;
        const uint16_t id = unit->GetWord("Orientace");
        for (uint16_t r = 0; r < RowCount(orientations); ++r)
            if (TQXDataObject *row = Row(orientations, r); row && row->GetWord("Id") == id) {
                unit->SetString("TxtOrientace", row->GetString("Nazev"));
                break;
            }
    }
}

// A number item of an object when it has one; a value adds to sum.
bool AddIfPresent(TQXDataObject &o, const char *item, double &sum)
{
    // The return value tells whether the item exists, not whether it added anything. An item that
    // exists without a value returns true and leaves sum alone, so a caller that tries a second
    // item on false does not do so then.
    if (o.TestData(item) != QX_DOUBLE)
        return false;
    if (const double v = o.GetDouble(item); HasValue(v))
        sum += v;
    return true;
}

// An object without a section belongs to no group, so the answer is false.
bool InSection(const TQXObject &object, const char *group)
{
    return object.Section && object.Section->GroupCode == group;
}

}  // namespace

void RegisterPorovTrhClasses()
{
    // These registrations have to come before the loop, not inside it: the list of classes is
    // built as a whole before its first pass, and building it makes DCPorovnavaciTrh look up two
    // classes by name.
    RegisterKatastrData();
    RegisterUnitOverview();
    for (TQXDataClass *cls : {&DCLexikonData(), &DCPlochaItem(), &DCPorovNemFull(), &DCPorovNemKey(),
                              &DCPorovNemSmall(), &DCPorovNemResultList(), &DCKoeficientItem(), &DCPorovTrhItem(),
                              &DCPorovnavaciTrh(), &DCPorovnavaciTrhV()})
        TQXDataClass::RegisterDataClass(cls);
}

// Registers the classes first, because the constructor takes the addresses of the input and result
// classes. The initialiser of the static runs once, so every caller gets the same variant and a
// setting made on it is seen by all. The check and compute functions passed here are how the
// valuation reaches this code.
TQXMVariant *GetPorovnavaciVariant()
{
    static TQXMVariant *variant = [] {
        RegisterPorovTrhClasses();
        // Not owned by the registry: kept for the process.
        return new TQXMVariant("POROVNAVACI_HODNOTA_VAR", 212, 202, "Porovnávací metoda"_cz,
                               "Porovnávací metoda tržního oceňování"_cz, "BQ Porovnávací metoda"_cz, 1,
                               &DCPorovnavaciTrh(), &DCPorovnavaciTrhV(), &CheckBQPorovnavaci, nullptr,
                               &ComputeBQPorovnavaci, false, nullptr);
    }();
    return variant;
}

// Holds the same variant object that GetPorovnavaciVariant returns, not one of its own, so a frame
// creator set on that variant applies here too.
TQXMMethod *GetPorovnavaciHodnotaMethod()
{
    static TQXMMethod *method = [] {
        auto *m = new TQXMMethod("Porovnávací hodnota"_cz, 1,
                                 "Porovnávací hodnota je zprůměrování cen několika realizovaných prodejů."_cz);
        m->Variants.push_back(GetPorovnavaciVariant());
        return m;
    }();
    return method;
}

// Reports nothing and returns 0 whatever the input. Gaps in the data are dealt with in the
// computation, which leaves out comparables it can't use.
int CheckBQPorovnavaci(TQXMethod *, TQXConsistList &)
{
    return 0;
}

// For coefficients 0.9, 1.2 and 0.5 the result is 0.9 / 1.2 / 0.5 = 1.5, so the order matters:
// moving another row to the top changes the result. It only returns the number;
// ComputeBQPorovnavaci reads the stored "KC" of the comparable and does not call this.
double CoefficientQuotient(TQXDataObject &comparable)
{
    // A record that has no such list is treated like one with an empty list and gives 1.
    TQXList *list = comparable.TestData("Koeficienty") == QX_LIST ? comparable.GetList("Koeficienty") : nullptr;
    double k = 1.0;
    for (uint16_t i = 0; i < RowCount(list); ++i) {
        TQXDataObject *row = Row(list, i);
        const double h = row ? row->GetDouble("Hodnota") : NoValue;
        if (!HasValue(h))
            return NoValue;
        // The first row is taken as it is, zero included, and a zero there makes the whole
        // quotient 0. Only later rows are divisors and must not be zero.
        if (i == 0) {
            k = h;
        } else {
            if (h == 0)
                return NoValue;
            k /= h;
        }
    }
    return k;
}

TQXDataObject *MethodUnitOverview(TQXDataObject &input)
{
    const char *item = "Přehled jednotek"_cz;
    // The type is tested before the item is read, so an input record without this item gives null.
    // A new comparison gives null as well until an overview is attached.
    return input.TestData(item) == QX_DATAOBJECTREF ? input.GetDataObject(item) : nullptr;
}

uint32_t ComparisonGroup(TQXReview &review)
{
    // the title page keeps the group in the comparison page's entry
    const TQXReviewInterfaceItem *entry = review.FindInterfaceItem(14);
    // The entry of the title page wins over the property type, which is the fallback when there is
    // no entry. ComputeBQPorovnavaci takes its own group from the property type alone.
    return entry ? static_cast<uint32_t>(entry->Param1) : GetPropertyTypeGroup(review.Data.GetWord("Typ nemovitosti"));
}

// Walks the objects of one state of the document, has each valued building or piece of land
// priced, and adds up its sizes. Does nothing without a document.
void TakeAreasFromValuation(TQXMethod &method)
{
    TQXReview *review = method.Review;
    if (!review)
        return;
    const uint32_t group = ComparisonGroup(*review);
    const bool divided = review->Data.GetByte("Druh casti") != 0;
    bool future = false;
    // Until a commercial property supplies its own part, no part is filtered out. For the other
    // groups this stays so, and the present state's objects are used.
    uint32_t part = PART_INDEX_ALL;
    if (group == PTG_COMMERCIAL) {
        if (method.Object && method.Object->Data.TestData("Part index"))
            part = method.Object->Data.GetDword("Part index");
        future = IsFutureStateMethod(&method);
    }
    double area = 0, land = 0, built = 0, volume = 0;
    TQXList *objects = review->Objects(future);
    for (uint16_t i = 0; i < RowCount(objects); ++i) {
        auto *object = dynamic_cast<TQXObject *>(objects->GetItem(i));
        // The method's own object is left out because pricing it below could lead back into this
        // computation. Objects with no method or several are left out too, since GetMethod(0) must
        // stand for the whole object. The part counts only in a divided property: for part 2,
        // objects with another "Part index" are passed over.
        if (!object || object == method.Object || object->GetMethodCount() != 1 ||
            (divided && part != PART_INDEX_ALL && object->Data.GetDword("Part index") != part))
            continue;
        const bool isLand = InSection(*object, "SG_POZEMKY");
        if (!isLand && !InSection(*object, "SG_OBJEKTY"))
            continue;
        // their own inputs may have changed since the valuation last reached them
        object->GetPrice();
        // Read after the object has been priced, because the sizes below come partly from the
        // method's result.
        TQXMethod *m = object->GetMethod(0);
        if (isLand) {
            AddIfPresent(m->Data, "Plocha celkem", land);
        } else if (group == PTG_UNITS) {
            // Units supply just their counted area, so for this group the built-up area and the
            // volume stay 0.
            AddIfPresent(m->Data, "Zapocitatelna plocha", area);
        } else {
            // The second name is tried only when the first item does not exist. A building that
            // has both is therefore counted once.
            if (!AddIfPresent(m->Result, "BQ_ZP", built))
                AddIfPresent(m->Result, "AdditionalBQ.Zastavena plocha", built);
            if (!AddIfPresent(m->Result, "BQ_OP", volume))
                AddIfPresent(m->Result, "AdditionalBQ.Obestaveny prostor", volume);
            AddIfPresent(m->Data, "AdditionalBQ.Prepoctena plocha", area);
        }
    }
    // The sums replace whatever the input held, 0 included when no object supplied a size. Sizes
    // entered by hand last only while "Plochy automaticky" is off or the property is compared unit
    // by unit.
    TQXDataObject &input = method.Data;
    input.SetDouble("Plocha", area);
    input.SetDouble("Vymera", land);
    input.SetDouble("Zastavena plocha", built);
    input.SetDouble("OP", volume);
}

// Compares the object itself by address with those in the future list. A missing method, document
// or object gives false, which callers treat as the present state.
bool IsFutureStateMethod(TQXMethod *method)
{
    if (!method || !method->Review || !method->Object)
        return false;
    TQXList *future = method->Review->Objects(true);
    for (uint16_t i = 0; i < RowCount(future); ++i)
        if (future->GetItem(i) == method->Object)
            return true;
    return false;
}

namespace {
// Both are null until installed, and the computation tests them before each call. Installing
// another procedure replaces the earlier one, and null switches the step off.
TUnitComparisonProc gUnitComparisonProc = nullptr;
TDefaultCoefficientsProc gDefaultCoefficientsProc = nullptr;
}  // namespace

void SetUnitComparisonProc(TUnitComparisonProc proc)
{
    gUnitComparisonProc = proc;
}

void SetDefaultCoefficientsProc(TDefaultCoefficientsProc proc)
{
    gDefaultCoefficientsProc = proc;
}

// Steps run in a fixed order: refresh the input, price the comparables, average them, then value
// the property. The input is changed on the way, so a computation is not a pure read. A null
// result is allowed and just leaves the report items unwritten.
double ComputeBQPorovnavaci(TQXMethod *method, TQuickValues &values, TQXDataObject *result)
{
    TQXDataObject &in = method->Data;
    // A method without a document is still valued: its type counts as 0 and the document's totals
    // are not written.
    TQXDataObject *doc = method->Review ? &method->Review->Data : nullptr;
    const uint32_t type = doc ? doc->GetWord("Typ nemovitosti") : 0;
    const uint32_t group = GetPropertyTypeGroup(type);
    // the link is not stored: a reopened document has it from here, not from a page shown
    AttachUnitOverview(method);
    // the areas follow the valuation at every computation, whichever page was shown
    if (in.GetBool("Plochy automaticky") && !IsUnitComparisonType(type))
        TakeAreasFromValuation(*method);
    // the unit-by-unit comparison has coefficient lists of its own
    if (gDefaultCoefficientsProc && !IsUnitComparisonType(type))
        gDefaultCoefficientsProc(in);
    // Leaves before the result, the quick values or the document are touched, though the areas and
    // coefficients above have already been refreshed.
    if (group == PTG_LAND)
        return 0;
    // Units are compared by area whatever was stored, so a type of 1 or 2 left from another kind
    // of property is overwritten.
    if (group == PTG_UNITS)
        in.SetByte("Typ srovnani", 0);
    if (TQXDataObject *overview = MethodUnitOverview(in); overview && IsUnitComparisonType(type)) {
        // The orientation names are set before the pricing procedure is called, so it finds them
        // in the units.
        NameOrientations(overview->GetList("Byty"), in.GetList("Koef byty orientace"));
        NameOrientations(overview->GetList("Nebyty"), in.GetList("Koef nebyty orientace"));
        if (gUnitComparisonProc)
            gUnitComparisonProc(in, *overview);
    }

    // Only type 0 compares by area. Every other type, including 2 with its value entered by hand,
    // divides the prices by the volume.
    const bool byArea = in.GetByte("Typ srovnani") == 0;
    const char *basisItem = byArea ? "Plocha" : "OP";
    TQXList *list = in.GetList("Seznam");
    // the unit prices of the comparables that count: one without a price is in neither the mean
    // nor its variation, whatever its row still holds from before
    std::vector<double> counted, adjusted;
    double sumJ = 0, sumU = 0, w = 0;
    for (uint16_t i = 0; i < RowCount(list); ++i) {
        TQXDataObject *c = Row(list, i);
        if (!c)
            continue;
        // A basis smaller than 1 in size is not usable: dividing by 0 or by a tiny number would
        // give a meaningless unit price that swamps the mean. A basis of exactly 1 still counts.
        const double basis = c->GetDouble(basisItem);
        const double price = c->GetDouble("Cena"), kc = c->GetDouble("KC");
        // no value stored: a comparable without a price or coefficient counts like one
        // without a usable basis
        if (!HasValue(basis) || std::fabs(basis) < 1.0 || !HasValue(price) || !HasValue(kc))
            continue;
        // The adjusted price starts from the rounded unit price, not from the raw quotient. For
        // 3,000,000 over 60 m² and a coefficient of 0.9 this gives 50,000 and then 45,000.
        const double j = RoundHalfUp(price / basis);
        const double u = RoundHalfUp(j * kc);
        // One infinite figure would spoil both sums, so such a row is passed over before anything
        // is stored or added.
        if (!std::isfinite(j) || !std::isfinite(u))
            continue;
        c->SetDouble("JCena", j);
        c->SetDouble("UCena", u);
        sumJ += j;
        sumU += u;
        // Each counted comparable weighs the same, so w equals the number of entries in counted
        // and in adjusted.
        w += 1.0;
        counted.push_back(j);
        adjusted.push_back(u);
    }
    // Unit prices of 50,000 and 40,000, adjusted to 45,000 and 44,000, give means of 45,000 and
    // 44,500. With nothing counted both means are 0, which avoids dividing by zero.
    const double meanJ = w > 0 ? RoundHalfUp(sumJ / w) : 0;
    const double meanU = w > 0 ? RoundHalfUp(sumU / w) : 0;
    if (result)
        result->SetDouble("Prum_jedn_cena", meanU);

    // Sums of squared distances from the rounded means. They are divided by the full count below,
    // not by the count less one, so a single comparable has a variation of 0.
    double q1 = 0, q2 = 0;
    for (size_t i = 0; i < counted.size(); ++i) {
        q1 += (meanJ - counted[i]) * (meanJ - counted[i]);
        q2 += (meanU - adjusted[i]) * (meanU - adjusted[i]);
    }
    // Variation in percent of the mean. For 50,000 and 40,000 the deviation is 5,000 and VK1 is
    // 11.11; for 45,000 and 44,000 it is 500 and VK2 is 1.12. A low VK2 beside a high VK1 shows
    // that the coefficients explain the differences. The test on the mean prevents a division by
    // zero.
    if (meanJ > 0 && !counted.empty())
        in.SetDouble("VK1", RoundToHundredths(std::sqrt(q1 / counted.size()) / meanJ * 100));
    if (meanU > 0 && !counted.empty())
        in.SetDouble("VK2", RoundToHundredths(std::sqrt(q2 / counted.size()) / meanU * 100));

    // A unit price entered by hand is read and left as it is; the mean then shows only in
    // "Prum_jedn_cena". Otherwise the mean is written into the same item and replaces its former
    // content.
    double unit = meanU;
    if (in.GetBool("IsJCenaManual"))
        unit = in.GetDouble("JCena");
    else
        in.SetDouble("JCena", meanU);
    // The size in the unit of the comparison, so "Vymera" in the result holds a volume when the
    // comparison is not by area.
    const double area = RoundToDecimals(in.GetDouble(byArea ? "Plocha" : "OP"), 2);
    if (result)
        result->SetDouble("Vymera", area);
    // The size is rounded to two decimals before the multiplication and the product to a whole
    // number: 44,500 times 75.5 gives 3,359,750.
    double value = RoundToDecimals(unit * area, 0);
    // A value entered by hand is read from the same item that a computed value is written to. On a
    // change to type 2 the last computed value therefore stands there until it is overtyped.
    if (IsHandValuedFlat(type) || in.GetByte("Typ srovnani") == 2)
        value = in.GetDouble("Porovnavaci hodnota");
    else
        in.SetDouble("Porovnavaci hodnota", value);

    if (doc) {
        // Under reconstruction (2) each state's method writes its own state's value.
        const uint32_t state = doc->GetDword("Typ stavby");
        // State 1 is the future one, state 2 depends on the list the method's object is in, and
        // any other number means the present state.
        const bool future = state == 1 || (state == 2 && IsFutureStateMethod(method));
        if (state == 2) {
            // Two methods may write to the same document here, one for each state, so this one
            // must leave the other's item alone.
            doc->SetDouble(future ? "Porovnavaci BS" : "Porovnavaci SS", RoundToCents(value));
        } else {
            // With a single state the opposite item is cleared to no value, so that a figure from
            // an earlier setting of "Typ stavby" does not remain in the document.
            doc->SetDouble("Porovnavaci SS", future ? NoValue : RoundToCents(value));
            doc->SetDouble("Porovnavaci BS", future ? RoundToCents(value) : NoValue);
        }
    }
    if (result)
        result->SetDouble("Cena", value);
    // UP and JM carry the area and the volume from the input whichever of them was the basis,
    // while JC is the unit price really used, whether the mean or the one entered by hand.
    values.Requested = QV_OP | QV_CC | QV_JC | QV_UP;
    values.JC = unit;
    values.CC = value;
    values.UP = in.GetDouble("Plocha");
    values.JM = in.GetDouble("OP");
    return value;
}
