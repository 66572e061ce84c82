/*
 * Builds the data classes of the comparables, that is the tables of named items behind a property
 * record, a search and the deposit's photo, network, user and share rows, and registers them under
 * their names. Each class is a local static of its own function, so a class that contains another
 * builds that one first. The public accessors register everything before they return a class, so a
 * caller needs no setup call. The local-store flag kept here decides how a new property record is
 * labelled. Records are reached by item name throughout, so the names in the tables are a contract
 * with the code that reads them.
 */
#include "DpnClasses.h"

#include "Cp1250.h"
#include "KatastrData.h"
#include "PorovTrh.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXFile.h"
#include "QXHooks.h"
#include "QXRichTextStore.h"

#include <iterator>

namespace {

// Default options choose the local store, so the program starts in that mode until the
// options say otherwise.
TQXSeam<bool> LocalStoreMode{true};

// The bit sets start empty rather than at the no-value (all bits set, i.e. everything ticked).
constexpr const char *kBitSets[] = {"Rekonstrukce", "Rekonstrukce J", "Pripojky",
                                    "Rizika",       "Ostatni stavby", "Druh dopravy"};

// The item table is static like the class made from it, so it lasts as long as the class does. The
// empty entry closes the table; new items go before it.
TQXDataClass &DCDbSit()
{
    static DataItem items[] = {Stored("Sit", QX_DWORD), {}};
    static TQXDataClass cls("DC_DB_SIT", 0, items);
    return cls;
}

TQXDataClass &DCDbFoto()
{
    static DataItem items[] = {
        Stored("Id", QX_DWORD), Stored("Typ", QX_DWORD), Stored("Nazev", QX_STRING), Stored("Foto", QX_FILE), {},
    };
    static TQXDataClass cls("DC_DB_FOTO", 0, items);
    return cls;
}

TQXDataClass &DCDbUser()
{
    static DataItem items[] = {
        Stored("Id", QX_DWORD),       Stored("Username", QX_STRING), Stored("Password", QX_STRING),
        Stored("Fullname", QX_STRING), Stored("GUID", QX_STRING),    {},
    };
    static TQXDataClass cls("DC_DB_USER", 0, items);
    return cls;
}

TQXDataClass &DCDbShare()
{
    static DataItem items[] = {Stored("GUID1", QX_STRING), Stored("GUID2", QX_STRING), Stored("Status", QX_BYTE), {}};
    static TQXDataClass cls("DC_DB_SHARE", 0, items);
    return cls;
}

// Given to DC_DPN_ITEM as its init function, it sets the items whose plain default would be wrong
// for a new record.
void InitDpnItem(TQXDataObject *o)
{
    // Only the listed sets are zeroed. Other dword items, such as "Konstrukce", are not touched
    // here.
    for (const char *item : kBitSets)
        o->SetDword(item, 0);
    // The mode is read when the record is initialised. A later SetDpnLocalStore does not relabel
    // records that already exist.
    if (IsDpnLocalStore())
        o->SetString("Box name", "Lokální"_cz);
    // The reference starts out pointing to no record, while the nested address is created at once,
    // so that paths such as "Nemovitost.Nazev" have an object to lead into.
    o->SetDataObject("Detail", nullptr);
    o->CreateDataObject("Nemovitost");
}

// The strings are the keys by which the card code reads and writes a record, so renaming one means
// changing its users too: "Main foto" is also used by TakeDpnMainPhoto and DpnPhotoItems, and the
// bit sets by kBitSets. Stored and Temp part the items that belong to the saved record from those
// that serve only while it is in memory. The two list items name their element classes, which are
// therefore built while this table is.
DataItem *DpnItemRows()
{
    static DataItem items[] = {
        Stored("Nazev", QX_STRING),
        Stored("Main foto", QX_FILE),
        Stored("Main minifoto", QX_FILE),
        Stored("NemovitostId", QX_DWORD),
        Stored("Nemovitost", QX_DATAOBJECT, GetAdresaClass()),
        Stored("Region", QX_BYTE),
        Stored("Okres", QX_BYTE),
        Stored("Obec", QX_DWORD),
        Stored("KU", QX_DWORD),
        Stored("Kód region"_cz, QX_STRING),
        Stored("Kód okres"_cz, QX_STRING),
        Stored("Kód obec"_cz, QX_DWORD),
        Stored("Kód KU"_cz, QX_DWORD),
        Stored("NazevKraje", QX_STRING),
        Stored("NazevOkresu", QX_STRING),
        Stored("NazevObce", QX_STRING),
        Stored("NazevKU", QX_STRING),
        Stored("Typ nemovitosti", QX_DWORD),
        Stored("Druh nemovitosti", QX_DWORD),
        Stored("Typ obchodu", QX_DWORD),
        Stored("Zdroj ceny", QX_DWORD),
        Stored("Box id", QX_DWORD),
        Stored("Box name", QX_STRING),
        Stored("Relevance", QX_DWORD),
        Stored("Foto 1", QX_FILE),
        Stored("Foto 2", QX_FILE),
        Stored("Foto 3", QX_FILE),
        Stored("Foto 4", QX_FILE),
        Stored("Foto 5", QX_FILE),
        Stored("Foto 6", QX_FILE),
        Stored("Private 1", QX_FILE),
        Stored("Private 2", QX_FILE),
        Stored("Private 3", QX_FILE),
        Stored("Private 4", QX_FILE),
        Stored("Private 5", QX_FILE),
        Stored("Private 6", QX_FILE),
        Stored("GPSLat", QX_DOUBLE),
        Stored("GPSLon", QX_DOUBLE),
        Stored("GPS", QX_STRING),
        Stored("Kupni cena", QX_DOUBLE),
        Stored("Koeficient pramene", QX_DOUBLE),
        Stored("Obvykla cena", QX_DOUBLE),
        Stored("OP", QX_DOUBLE),
        Stored("Zastavena plocha", QX_DOUBLE),
        Stored("Vymera pozemku", QX_DOUBLE),
        Stored("Zapocitatelna plocha", QX_DOUBLE),
        Stored("PP bytova", QX_DOUBLE),
        Stored("PP nebytova", QX_DOUBLE),
        Stored("Podlahova plocha", QX_DOUBLE),
        Stored("PPVP", QX_DOUBLE),
        Stored("ZPVP", QX_DOUBLE),
        Stored("HUP", QX_DOUBLE),
        Stored("CUP", QX_DOUBLE),
        Stored("Pocet PP", QX_DWORD),
        Stored("Pocet NP", QX_DWORD),
        Stored("Pocet bytu", QX_DWORD),
        Stored("Pocet nebytu", QX_DWORD),
        Stored("Pocet garazi", QX_DWORD),
        Stored("Podlazi", QX_STRING),
        Stored("Dispozice", QX_STRING),
        Stored("Rekonstrukce", QX_DWORD),
        Stored("Rekonstrukce J", QX_DWORD),
        Stored("Rok vystavby", QX_WORD),
        Stored("Rok rekonstrukce", QX_STRING),
        Stored("Rok dilci rekonstrukce", QX_STRING),
        Stored("Konstrukce", QX_DWORD),
        Stored("Technicky stav", QX_DWORD),
        Stored("Technicky stav jednotky", QX_DWORD),
        Stored("Poloha v obci", QX_DWORD),
        Stored("Okoli nemovitosti", QX_DWORD),
        Stored("Vytapeni", QX_DWORD),
        Stored("Pripojky", QX_DWORD),
        Stored("Druh dopravy", QX_DWORD),
        Stored("Ostatni stavby", QX_DWORD),
        Stored("Rizika", QX_DWORD),
        Stored("Opotrebeni", QX_DOUBLE),
        Stored("Popis", QX_RICHTEXT),
        Stored("Poznamky", QX_RICHTEXT),
        Stored("Datum zaznamu", QX_STRING),
        Temp("Vyber", QX_BOOL),
        // the full copy of a record whose item file is not written yet
        Temp("Detail", QX_DATAOBJECTREF),
        Stored("Koeficienty", QX_ARRAY, QX_DOUBLE, 31),
        Stored("Rizika export", QX_DWORD),
        Stored("Rekonstrukce export", QX_DWORD),
        Stored("Rekonstrukce J export", QX_DWORD),
        Temp("Fotodokumentace", QX_LIST, &DCDbFoto()),
        Temp("NapojeniNaSite", QX_LIST, &DCDbSit()),
        {},
    };
    return items;
}

// DpnItemRows() is evaluated before the class is constructed, so the photo and network classes it
// refers to are finished earlier and, as statics, destroyed later than this one.
TQXDataClass &DCDpnItem()
{
    static TQXDataClass cls("DC_DPN_ITEM", 0, DpnItemRows(), 0, &InitDpnItem);
    return cls;
}

// Holds what the user asked for together with what was found: "Seznam" is a list of DC_DPN_ITEM
// records, so building this class builds the item class first.
TQXDataClass &DCDpnSearch()
{
    static DataItem items[] = {
        Stored("Typ nemovitosti", QX_DWORD),
        Stored("Typ vyhledavani", QX_DWORD),
        Stored("Typ obdobi", QX_DWORD),
        Stored("Datum od", QX_STRING),
        Stored("Datum do", QX_STRING),
        Stored("Region", QX_BYTE),
        Stored("Okres", QX_BYTE),
        Stored("Obec", QX_DWORD),
        Stored("KU", QX_DWORD),
        Stored("Ulice", QX_STRING),
        Stored("CP", QX_STRING),
        Stored("CO", QX_STRING),
        Stored("Vzdalenost", QX_DOUBLE),
        Stored("Druh nemovitosti", QX_DWORD),
        Stored("Konstrukce", QX_DWORD),
        Stored("Stav", QX_DWORD),
        Stored("UPlocha", QX_DOUBLE),
        Stored("ZPlocha", QX_DOUBLE),
        Stored("PPlocha", QX_DOUBLE),
        Stored("Pocet", QX_DWORD),
        Stored("Pripojky", QX_DWORD),
        Stored("Seznam", QX_LIST, &DCDpnItem()),
        {},
    };
    static TQXDataClass cls("DC_DPN_SEARCH", 0, items);
    return cls;
}

// Initialised at program start, which builds all six classes then. Element classes stand before
// the classes that list them: the photo and network rows before the item, the item before the
// search.
TQXDataClass *const kOwnClasses[] = {&DCDbSit(), &DCDbFoto(), &DCDbUser(), &DCDbShare(), &DCDpnItem(), &DCDpnSearch()};

}  // namespace

// One main, six public and six private photographs make the 13. ClearDpnDetailItems walks this
// list, so a photograph item added to the table but not here would keep its picture there.
const char *const DpnPhotoItems[13] = {"Main foto", "Foto 1",    "Foto 2",    "Foto 3",    "Foto 4",
                                       "Foto 5",    "Foto 6",    "Private 1", "Private 2", "Private 3",
                                       "Private 4", "Private 5", "Private 6"};

// Runs again at each call of a class accessor below, so every registration made here has to bear
// being repeated.
void RegisterComparablesDataClasses()
{
    // list elements are stored under their class's registered name, nested addresses too
    RegisterQXDataObject();
    TQXDataClass::RegisterDataClass(GetAdresaClass());
    for (TQXDataClass *cls : kOwnClasses)
        TQXDataClass::RegisterDataClass(cls);
    RegisterPorovTrhClasses();
}

void UnRegisterComparablesDataClasses()
{
    // Goes backwards, so the search class leaves before the item class it lists, and that one
    // before its photo and network rows. The address class and those of RegisterPorovTrhClasses
    // stay registered.
    for (auto it = std::rbegin(kOwnClasses); it != std::rend(kOwnClasses); ++it)
        TQXDataClass::UnRegisterDataClass(*it);
}

TQXDataClass *DpnItemClass()
{
    // Registration comes first so that a record of the class can be stored or read as soon as the
    // caller has it, its nested classes included.
    RegisterComparablesDataClasses();
    return &DCDpnItem();
}
TQXDataClass *DpnSearchClass()
{
    RegisterComparablesDataClasses();
    return &DCDpnSearch();
}
TQXDataClass *DbFotoClass()
{
    RegisterComparablesDataClasses();
    return &DCDbFoto();
}
TQXDataClass *DbSitClass()
{
    RegisterComparablesDataClasses();
    return &DCDbSit();
}
TQXDataClass *DbUserClass()
{
    RegisterComparablesDataClasses();
    return &DCDbUser();
}
TQXDataClass *DbShareClass()
{
    RegisterComparablesDataClasses();
    return &DCDbShare();
}
TQXDataClass *PorovNemFullClass()
{
    RegisterComparablesDataClasses();
    // This class has no function of its own here and is looked up by its registered name, so the
    // registration above must come before the lookup. PlochaItemClass works the same way.
    return TQXDataClass::FindDataClass("DC_POROV_NEM_FULL");
}
TQXDataClass *PlochaItemClass()
{
    RegisterComparablesDataClasses();
    return TQXDataClass::FindDataClass("DC_PLOCHA_ITEM");
}

// Reads the flag that InitDpnItem consults too. It is true until SetDpnLocalStore is called with
// false.
bool IsDpnLocalStore() { return LocalStoreMode.Get(); }
void SetDpnLocalStore(bool local) { LocalStoreMode.Set(local); }

// Empties the heavy items of a record, its photographs and two rich texts, and leaves the rest.
// "Main minifoto" is not in the list, so the thumbnail survives.
void ClearDpnDetailItems(TQXDataObject &record)
{
    for (const char *item : DpnPhotoItems)
        if (TQXFile *&file = record.GetFile(item))
            file->Clear();
    for (const char *item : {"Popis", "Poznamky"})
        if (TQXRichTextStore *&text = record.GetRichText(item))
            text->Clear();
}
