/*
 * Defines the data classes of a bank valuation: attachments, inspection protocols, the review data
 * that holds the whole valuation, and the values prepared for reports. Each class is built on the
 * first call of its own function from a static item table, and a table that nests another class of
 * this group builds that class on the way. The registration functions enter the classes group by
 * group, and classes of other subsystems must be registered before the review table looks them up
 * by name. Init callbacks give new objects their defaults, and convert callbacks carry objects of
 * an earlier layout into the present one. Helpers for default construction rows and parcel numbers
 * serve those callbacks and outside callers alike.
 */
#include "BankData.h"
#include "SpzWorkData.h"

#include "Cp1250.h"
#include "DevelopOverview.h"
#include "KatastrData.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDate.h"
#include "QXFile.h"
#include "QXList.h"
#include "Rules.h"
#include "SecondBankData.h"
#include "UnitOverview.h"
#include "Vynos.h"
#include "VynosTrh.h"

#include <cstring>
#include <iterator>
#include <string>

namespace {

// Length of each of the five risk arrays in the review data and the bound of the loop that zeroes
// them. The last figure of a BankRiskGroups row is at most 13, so it stays within this length;
// raise both together.
constexpr uint8_t kRiskSlots = 13;

// The eight embedded files of a set with their captions, and the set's kind flags for the
// report templates: the same in both attachment classes.
#define FILE_SET_ITEMS                                                                                                 \
    Stored("Soubor1", QX_FILE), Stored("Soubor2", QX_FILE), Stored("Soubor3", QX_FILE), Stored("Soubor4", QX_FILE),    \
        Stored("Soubor5", QX_FILE), Stored("Soubor6", QX_FILE), Stored("Soubor7", QX_FILE),                            \
        Stored("Soubor8", QX_FILE), Stored("Popis1", QX_STRING), Stored("Popis2", QX_STRING),                          \
        Stored("Popis3", QX_STRING), Stored("Popis4", QX_STRING), Stored("Popis5", QX_STRING),                         \
        Stored("Popis6", QX_STRING), Stored("Popis7", QX_STRING), Stored("Popis8", QX_STRING),                         \
        Temp("IsDruhFoto1", QX_BOOL), Temp("IsDruhFoto2", QX_BOOL), Temp("IsDruhFoto3", QX_BOOL),                      \
        Temp("IsDruhFoto32", QX_BOOL), Temp("IsDruhFoto33", QX_BOOL), Temp("IsDruhFoto4", QX_BOOL),                    \
        Temp("IsDruhFoto5", QX_BOOL), Temp("IsDruhFoto6", QX_BOOL), Temp("IsDruhFoto8", QX_BOOL)

// The classes are never freed: the methodology's default objects, which the registry frees
// at exit, still need them then.

// ---- attachments ----

void InitSoubor(TQXDataObject *o) { o->SetDword("Počet stran"_cz, 1); }

// File set of an ordinary attachment, the element class of "Soubory" in DC_PODKLAD. A new set
// starts with a page count of 1, set by InitSoubor. The files, captions and kind flags come from
// FILE_SET_ITEMS, so an item added there also appears in DC_YB_SOUBOR.
TQXDataClass &DCSoubor()
{
    // Both statics are initialised once, on the first call. This makes the order of static
    // initialisation between source files irrelevant: a nested class named in a table is built
    // when the table is. The empty entry closes the table and has to stay last. The other class
    // functions here follow the same pattern.
    static DataItem items[] = {
        Stored("Titulek", QX_STRING), Stored("Druh podkladu", QX_BYTE), Stored("Počet stran"_cz, QX_DWORD),
        Stored("Počet souboru"_cz, QX_DWORD),
        FILE_SET_ITEMS, {},
    };
    static auto *cls = new TQXDataClass("DC_SOUBOR", 0, items, 0, &InitSoubor);
    return *cls;
}

// One record of the list of source documents, owning its file sets in "Soubory". The record has a
// page count of its own beside the counts of its sets, and nothing in this class ties the two
// together.
TQXDataClass &DCPodklad()
{
    static DataItem items[] = {
        Stored("Podklad", QX_BOOL), Stored("Příloha"_cz, QX_BOOL), Stored("Podatelna", QX_BOOL),
        Temp("IsFotodokumentace", QX_BOOL), Stored("Text", QX_STRING), Stored("Počet stran"_cz, QX_DWORD),
        Stored("Počet souboru"_cz, QX_DWORD), Stored("Soubory", QX_LIST, &DCSoubor()), {},
    };
    // A new record counts as a source document of one page. "Příloha" is not set here, so making
    // the record an attachment is left to whoever creates or edits it.
    static auto *cls = new TQXDataClass("DC_PODKLAD", 0, items, 0, [](TQXDataObject *o) {
        o->SetDword("Počet stran"_cz, 1);
        o->SetBool("Podklad", true);
        o->SetBool("IsFotodokumentace", false);
    });
    return *cls;
}

// Wraps the record list in an object, because the review data holds its attachments as the nested
// object "Podklady", which InitReviewData creates. Code that wants the records therefore goes
// through the object to the list of the same name.
TQXDataClass &DCPodklady()
{
    static DataItem items[] = {Stored("Podklady", QX_LIST, &DCPodklad()), {}};
    static auto *cls = new TQXDataClass("DC_PODKLADY", 0, items);
    return *cls;
}

// ---- inspection protocols ----

TQXDataClass &DCYBKonstrukce()
{
    // One row of a construction table, used both by a protocol and by each building in its
    // "Stavby" list. "Image idx" needs its signed type for the start value -1.
    static DataItem items[] = {
        Stored("Název"_cz, QX_STRING), Stored("Popis", QX_STRING), Stored("Podíl"_cz, QX_DOUBLE),
        Stored("Rozestavěnost"_cz, QX_DOUBLE), Stored("Stáří"_cz, QX_WORD), Stored("Životnost"_cz, QX_WORD),
        Stored("Celková životnost"_cz, QX_WORD), Stored("Opotřebení"_cz, QX_DOUBLE), Stored("Podil100", QX_BYTE),
        Stored("UP", QX_DOUBLE), Stored("Select", QX_WORD), Stored("Konstrukce", QX_BYTE), Stored("Index", QX_BYTE),
        Stored("Image idx", QX_INT8), {},
    };
    // A new row is complete and unworn: "Rozestavěnost", "UP" and "Podil100" start at 100 and
    // "Opotřebení" at 0. FillDefaultConstructionRows sets just the name, the share and, if asked,
    // the number, so the rest of a default row rests on these values.
    static auto *cls = new TQXDataClass("DC_YB_KONSTRUKCE", 0, items, 0, [](TQXDataObject *o) {
        o->SetDouble("Opotřebení"_cz, 0.0);
        o->SetDouble("Rozestavěnost"_cz, 100.0);
        o->SetDouble("UP", 100.0);
        o->SetInt8("Image idx", -1);
        o->SetByte("Index", 0);
        o->SetByte("Podil100", 100);
    });
    return *cls;
}

// A parcel number in parts. "PC" is the joined form that MakeParcelNumber derives from "Kmen" and
// "Poz", so it goes stale when either is changed without calling that function again. The convert
// callback of the protocol fills such an object from the single text used before.
TQXDataClass &DCPC()
{
    static DataItem items[] = {
        Stored("Kmen", QX_STRING), Stored("PozDíl"_cz, QX_STRING), Stored("Poz", QX_STRING),
        Stored("Díl"_cz, QX_STRING), Stored("PC", QX_STRING), {},
    };
    static auto *cls = new TQXDataClass("DC_PC", 0, items);
    return *cls;
}

// Version 0 held one file in "Soubor"; it becomes the first of the eight.
bool ConvertYBSoubor(TQXDataObject *old, TQXDataObject *now)
{
    // The general copy comes first, so that the caption and kind set further down are not
    // overwritten by it.
    now->Assign(old);
    // The old object's own class tells which layout it has. An object that is not built from a
    // data class gives null here and is treated like one without "Soubor".
    auto *stored = dynamic_cast<TQXDataClassObject *>(old);
    TQXDataClass *oldClass = stored ? stored->GetDataClass() : nullptr;
    // The test is whether the old layout has the item "Soubor", not a version number. Without that
    // item the copy above is the whole conversion, and captions and kind stay as copied.
    if (oldClass == nullptr || oldClass->FindItem("Soubor") < 0)
        return true;
    TQXFile *file = old->GetFile("Soubor");
    TQXFile *first = now->GetFile("Soubor1");
    // Both pointers are checked, as either object may have no file to give or to receive. A
    // missing file does not stop the conversion; the steps below still run and leave the caption
    // empty.
    if (file && first)
        *first = *file;
    now->SetString("Popis1", file ? TQXString(file->GetName()) : TQXString());
    // Each set converted from the single-file layout gets kind 23, whatever the copy brought.
    // SetBQSheetKindFlags tests no kind 23, so such a sheet gets all the flags it writes as false
    // until another kind is chosen.
    now->SetByte("Druh podkladu", 23);
    return true;
}

// File set of a protocol attachment: the items of DC_SOUBOR plus a separate count of photo pages.
// The class stands at version 1 because its first layout held a single file, and ConvertYBSoubor
// brings such sets over.
TQXDataClass &DCYBSoubor()
{
    static DataItem items[] = {
        Stored("Titulek", QX_STRING), Stored("Druh podkladu", QX_BYTE), Stored("Počet stran"_cz, QX_DWORD),
        Stored("Počet stran foto"_cz, QX_DWORD), Stored("Počet souboru"_cz, QX_DWORD),
        FILE_SET_ITEMS, {},
    };
    // Both page counts of a new sheet start at 1, whereas the record that holds the sheets starts
    // its photo page count at 0.
    static auto *cls = new TQXDataClass("DC_YB_SOUBOR", 1, items, 0,
                            [](TQXDataObject *o) {
                                o->SetDword("Počet stran"_cz, 1);
                                o->SetDword("Počet stran foto"_cz, 1);
                            },
                            &ConvertYBSoubor);
    return *cls;
}

// Protocol counterpart of DC_PODKLAD, with a photo page count added and DC_YB_SOUBOR as the class
// of its file sets. The two record classes are separate tables, so an item needed in both has to
// be added twice.
TQXDataClass &DCYBPodklad()
{
    static DataItem items[] = {
        Stored("Podklad", QX_BOOL), Stored("Příloha"_cz, QX_BOOL), Stored("Podatelna", QX_BOOL),
        Stored("Text", QX_STRING), Stored("Počet stran"_cz, QX_DWORD), Stored("Počet stran foto"_cz, QX_DWORD),
        Stored("Počet souboru"_cz, QX_DWORD), Stored("Soubory", QX_LIST, &DCYBSoubor()), {},
    };
    static auto *cls = new TQXDataClass("DC_YB_PODKLAD", 0, items, 0, [](TQXDataObject *o) {
        o->SetDword("Počet stran"_cz, 1);
        o->SetDword("Počet stran foto"_cz, 0);
        o->SetBool("Podklad", true);
    });
    return *cls;
}

// Wrapper for the protocol's attachment list, held as the nested object "Prilohy". The inner list
// is again called "Podklady", as in DC_PODKLADY, so code that takes the list itself can serve both
// kinds of document.
TQXDataClass &DCYBPodklady()
{
    static DataItem items[] = {Stored("Podklady", QX_LIST, &DCYBPodklad()), {}};
    static auto *cls = new TQXDataClass("DC_YB_PODKLADY", 0, items);
    return *cls;
}

// The default construction rows: name and share in hundredths of a percent.
struct TDefaultRow {
    const char *Name;
    // Whole numbers keep the table exact; FillDefaultConstructionRows multiplies by 0.01, so 2150
    // becomes a share of 21.5 percent.
    int Hundredths;
};
// The first twenty shares add up to 10000 hundredths, which is 100 percent, and the last four rows
// start at 0. A changed share needs a matching change elsewhere to keep that sum. The order
// matters too: the index of a row is stored in "Konstrukce" when numbering is asked for, so a row
// inserted in the middle would shift the numbers of those after it against documents already
// saved.
constexpr TDefaultRow kDefaultRows[] = {
    {"Bourací práce"_cz, 200},
    {"Základy"_cz, 650},
    {"Svislé nosné konstrukce"_cz, 2150},
    {"Vodorovné nosné konstrukce"_cz, 800},
    {"Schodiště"_cz, 250},
    {"Střešní konstrukce"_cz, 550},
    {"Střešní krytina"_cz, 300},
    {"Kanalizace"_cz, 300},
    {"Rozvod vody"_cz, 300},
    {"Rozvod elektro"_cz, 450},
    {"Rozvod plynu"_cz, 100},
    {"Ústřední topení"_cz, 500},
    {"Okna"_cz, 600},
    {"Dveře a vrata"_cz, 300},
    {"Vnitřní omítky a obklady"_cz, 850},
    {"Dlažby a podlahy"_cz, 300},
    {"Vybavení hygienických zařízení"_cz, 400},
    {"Vybavení kuchyní"_cz, 200},
    {"Ostatní vnitř. vybav."_cz, 500},
    {"Venkovní omítky a obklady"_cz, 300},
    {"Venkovní přípojky"_cz, 0},
    {"Venkovní úpravy"_cz, 0},
    {"Zpevněná přístupová komunikace"_cz, 0},
    {"Ostatní"_cz, 0},
};

// Puts all 24 default rows, numbered 0 to 23, into the "Konstrukce" list of a fresh object. It
// adds without clearing, so a second call on the same object would double the table. Both the
// protocol and its buildings use it from their init callbacks.
void FillProtocolRows(TQXDataObject *o)
{
    FillDefaultConstructionRows(o->GetList("Konstrukce"), std::size(kDefaultRows), true);
}

// One building of a protocol's "Stavby" list. It repeats the protocol's items for the state of
// construction and demolition and has its own construction table, so that buildings can be
// assessed one by one.
TQXDataClass &DCYBProtokolySubitem()
{
    static DataItem items[] = {
        Stored("Rozestavěnost"_cz, QX_DOUBLE), Stored("Rozestavěnost typ"_cz, QX_BYTE),
        Stored("Bourani popis", QX_STRING), Stored("Bourani dokonceno", QX_DOUBLE),
        Stored("Konstrukce", QX_LIST, &DCYBKonstrukce()), Stored("Nazev", QX_STRING), Stored("Popis", QX_STRING),
        Stored("OP", QX_DOUBLE), Stored("JC", QX_DOUBLE), {},
    };
    // Demolition starts as finished, at 100, and the rows are filled separately for each building,
    // so editing one building's table leaves the protocol's own table and the other buildings
    // alone.
    static auto *cls = new TQXDataClass("DC_YB_PROTOKOLY_SUBITEM", 1, items, 0, [](TQXDataObject *o) {
        o->SetDouble("Bourani dokonceno", 100.0);
        o->SetByte("Rozestavěnost typ"_cz, 0);
        FillProtocolRows(o);
    });
    return *cls;
}

// One inspection protocol, the element class of "Protokoly" in the review data. At version 1 the
// parcel number is a nested DC_PC object, where version 0 had a text under the same name;
// ConvertTextParcelNumber handles the difference. Dates are kept as text, and each protocol
// carries its own attachments, construction rows and buildings.
TQXDataClass &DCYBProtokolyItem()
{
    static DataItem items[] = {
        Stored("Pobočka"_cz, QX_DWORD), Stored("Pobočka P1"_cz, QX_STRING), Stored("Obchodní zástupce"_cz, QX_STRING),
        Stored("Email", QX_STRING), Stored("ID Workflow", QX_STRING), Stored("Datum vyhotovení P"_cz, QX_STRING),
        Stored("Datum prohlídky"_cz, QX_STRING), Stored("Datum zahájení"_cz, QX_STRING),
        Stored("Datum dokončení"_cz, QX_STRING), Stored("Datum foto", QX_STRING),
        Stored("Stavební povolení"_cz, QX_BYTE), Stored("Stavba pokračuje"_cz, QX_BYTE),
        Stored("Stavba zkolaudována"_cz, QX_BYTE), Stored("Stavba zapsána v KN"_cz, QX_BYTE),
        Stored("Stavba umožňuje zápis do KN"_cz, QX_BYTE), Stored("Rozdíly od projektu"_cz, QX_STRING),
        Stored("Náklady"_cz, QX_DOUBLE), Stored("Obvyklá cena stavby"_cz, QX_DOUBLE),
        Stored("Obvyklá cena pozemku"_cz, QX_DOUBLE), Stored("Obvyklá cena stavby B"_cz, QX_DOUBLE),
        Stored("Obvyklá cena pozemku B"_cz, QX_DOUBLE), Stored("Obvyklá cena"_cz, QX_DOUBLE),
        Stored("Obvyklá cena B"_cz, QX_DOUBLE), Stored("IsAutoProstavěno"_cz, QX_BOOL),
        Stored("Prostavěno"_cz, QX_DOUBLE), Stored("Rozestavěnost"_cz, QX_DOUBLE),
        Stored("Rozestavěnost typ"_cz, QX_BYTE), Stored("Vyhotovil", QX_BYTE), Stored("Bourani popis", QX_STRING),
        Stored("Bourani dokonceno", QX_DOUBLE), Stored("Konstrukce", QX_LIST, &DCYBKonstrukce()),
        Stored("Foto 1", QX_FILE), Stored("Foto 2", QX_FILE), Stored("Poznámka"_cz, QX_STRING),
        Stored("Číslo protokolu"_cz, QX_STRING), Stored("Klientské číslo"_cz, QX_STRING),
        Stored("Parcelní číslo"_cz, QX_DATAOBJECT, &DCPC()), Stored("Zastavěné pozemky"_cz, QX_STRING),
        Stored("Stavba na vlastním pozemku"_cz, QX_BYTE), Stored("Stav odpovídá nákladům"_cz, QX_BYTE),
        Stored("Stav odpovídá nákladům popis"_cz, QX_STRING), Stored("Zhodnoceni", QX_RICHTEXT),
        Stored("Typ protokolu", QX_STRING), Stored("Typ zprávy"_cz, QX_BYTE), Stored("Číslo smlouvy"_cz, QX_STRING),
        Stored("Kontrola smlouvy", QX_BYTE), Stored("Ucel uziti", QX_DWORD), Stored("Rozpocet", QX_RICHTEXT),
        Stored("Smlouva", QX_RICHTEXT), Stored("Harmonogram", QX_RICHTEXT), Stored("Faktury", QX_RICHTEXT),
        Stored("Vady", QX_RICHTEXT), Stored("Prilohy", QX_DATAOBJECT, &DCYBPodklady()),
        Stored("Stavby", QX_LIST, &DCYBProtokolySubitem()), Temp("IsSeznam", QX_BOOL), {},
    };
    static auto *cls = new TQXDataClass(
        "DC_YB_PROTOKOLY_ITEM", 1, items, 0,
        [](TQXDataObject *o) {
            // The names in this loop are QX_BYTE items, matching the setter; "Ucel uziti" is a
            // QX_DWORD and is therefore set apart from them below.
            for (const char *name : {"Stavební povolení"_cz, "Stavba pokračuje"_cz, "Stavba zkolaudována"_cz,
                                     "Stavba zapsána v KN"_cz, "Stavba umožňuje zápis do KN"_cz,
                                     "Stavba na vlastním pozemku"_cz, "Vyhotovil", "Rozestavěnost typ"_cz,
                                     "Typ zprávy"_cz})
                o->SetByte(name, 0);
            // The two nested objects are made at once, so a new protocol has a parcel number and
            // an attachment wrapper to fill in.
            o->CreateDataObject("Parcelní číslo"_cz);
            o->CreateDataObject("Prilohy");
            // The day is taken when the object is made and written as dotted text; nothing in this
            // class brings it up to date later.
            o->SetString("Datum vyhotovení P"_cz, Today().DateToString(dfDot));
            o->SetString("Typ protokolu", "VÝSTAVBY"_cz);
            o->SetDouble("Bourani dokonceno", 100.0);
            FillProtocolRows(o);
            o->SetDword("Ucel uziti", 0);
        },
        &ConvertTextParcelNumber);
    return *cls;
}

// ---- document data ----

TQXDataClass &DCRekapitulaceItem()
{
    // One part of the valued property with its values by method. The items are declared Temp,
    // while the "SS" and "BS" lists that hold the rows are declared Stored.
    static DataItem items[] = {
        Temp("Název části"_cz, QX_STRING), Temp("Věcná hodnota"_cz, QX_DOUBLE),
        Temp("Věcná hodnota stavby"_cz, QX_DOUBLE), Temp("Věcná hodnota ostatni"_cz, QX_DOUBLE),
        Temp("Věcná hodnota ostatni stavby"_cz, QX_DOUBLE), Temp("Věcná hodnota prislusenstvi"_cz, QX_DOUBLE),
        Temp("Reprodukční hodnota"_cz, QX_DOUBLE), Temp("Reprodukční hodnota stavby"_cz, QX_DOUBLE),
        Temp("Reprodukční hodnota ostatni stavby"_cz, QX_DOUBLE), Temp("Reprodukční hodnota ostatni"_cz, QX_DOUBLE),
        Temp("Reprodukční hodnota prislusenstvi"_cz, QX_DOUBLE), Temp("Hodnota pozemku", QX_DOUBLE),
        Temp("Výnosová hodnota"_cz, QX_DOUBLE), Temp("Porovnávací hodnota"_cz, QX_DOUBLE),
        Temp("Obvyklá cena"_cz, QX_DOUBLE), Temp("Investice", QX_DOUBLE), Temp("Náklady na opravu"_cz, QX_DOUBLE),
        {},
    };
    static auto *cls = new TQXDataClass("DC_REKAPITULACE_ITEM", 0, items);
    return *cls;
}

// Recapitulation of the values, with one row list and one manual-sum switch for each of "SS" and
// "BS". Some names, such as "Kupni cena" and "Obvykla cena SS", also occur in DC_REVIEW_DATA.
// Those are separate items, and nothing in these classes keeps the two copies equal, so be sure
// which object a piece of code reads.
TQXDataClass &DCRekapitulace()
{
    static DataItem items[] = {
        Stored("SS", QX_LIST, &DCRekapitulaceItem()), Stored("BS", QX_LIST, &DCRekapitulaceItem()),
        Stored("Manuální součty SS"_cz, QX_BOOL), Stored("Manuální součty BS"_cz, QX_BOOL),
        Stored("Kupni cena", QX_DOUBLE), Stored("Vyhodnoceni kupni ceny", QX_RICHTEXT),
        Stored("Vyhodnoceni zastavy", QX_RICHTEXT), Stored("Zduvodneni ceny", QX_RICHTEXT),
        Stored("Obvykla cena SS", QX_DOUBLE), Stored("Obvykla cena BS", QX_DOUBLE),
        Stored("Obvykla cena min", QX_DOUBLE), Stored("Investice SS", QX_DOUBLE), Stored("Investice BS", QX_DOUBLE), {},
    };
    static auto *cls = new TQXDataClass("DC_REKAPITULACE", 0, items);
    return *cls;
}

// One access parcel with its owner. The parcel number is a single text here, unlike the divided
// DC_PC of a protocol, so SplitParcelNumber and MakeParcelNumber do not apply to it.
TQXDataClass &DCPristupPoz()
{
    static DataItem items[] = {Stored("Parcelni cislo", QX_STRING), Stored("Vlastnik", QX_STRING), {}};
    static auto *cls = new TQXDataClass("DC_PRISTUP_POZ", 0, items);
    return *cls;
}

// Declared ahead because DCReviewData passes it as the init callback, while its body follows the
// table whose items it sets.
void InitReviewData(TQXDataObject *o);

// Carries a review over by the general copy alone. A change of an item's type or meaning would
// need its own step after the copy, as in ConvertTextParcelNumber.
bool ConvertReviewData(TQXDataObject *old, TQXDataObject *now)
{
    now->Assign(old);
    return true;
}

// Finds a class of another subsystem in the registry by its name. The result goes into a static
// table and is not looked up again, so the class has to be registered before DCReviewData is first
// called; registering it later changes nothing in the table.
TQXDataClass *Nested(const char *name) { return TQXDataClass::FindDataClass(name); }

// The root of a valuation: identification, place, owners, texts, risks, protocols, land registry
// sheets and the valuation methods hang from this one class. Its first call fixes the nested
// classes found by name, which is why RegisterNestedClasses has to run earlier.
// RegisterBankReviewClasses keeps that order.
TQXDataClass &DCReviewData()
{
    // Items are reached by these names as strings throughout, so renaming one means changing each
    // place that uses it, the callback below and BankRiskGroups included. A mistyped name shows up
    // at run time, not when the program is built. The five risk items are arrays of kRiskSlots
    // bytes and are addressed by index.
    static DataItem items[] = {
        Stored("Id", QX_DWORD), Stored("User Id", QX_DWORD), Stored("Object UID", QX_DWORD), Stored("Status", QX_DWORD),
        Stored("Last LV ID", QX_DWORD), Stored("Last LV Index", QX_DWORD), Stored("Metodika", QX_DWORD),
        Stored("Submetodika", QX_DWORD), Stored("Type of result", QX_BYTE), Stored("Číslo odhadu"_cz, QX_STRING),
        Stored("Číslo dokladu"_cz, QX_STRING), Stored("Datum zaměření"_cz, QX_STRING),
        Stored("Za přítomnosti"_cz, QX_STRING), Stored("Datum vyhotovení"_cz, QX_STRING),
        Stored("Datum vyhotovení dtto"_cz, QX_BOOL), Stored("Datum započtení"_cz, QX_STRING),
        Stored("Počet vyhotovení"_cz, QX_BYTE), Stored("Počet příloh"_cz, QX_BYTE),
        Stored("Cislo objednavky", QX_STRING), Stored("Datum objednavky", QX_STRING),
        Stored("Objednatel", QX_DATAOBJECT, GetAdresaClass()), Stored("Kontakt", QX_DATAOBJECT, GetAdresaClass()),
        Stored("Nemovitost", QX_DATAOBJECT, GetAdresaClass()), Stored("Vlastnici", QX_LIST, Nested("DC_LV_VLASTNIK")),
        Stored("Objednatel_txt", QX_RICHTEXT), Stored("Titulní strana"_cz, QX_RICHTEXT),
        Stored("Nález"_cz, QX_RICHTEXT), Stored("O ceně"_cz, QX_RICHTEXT), Stored("Účel posudku"_cz, QX_RICHTEXT),
        Stored("Znalecký úkol"_cz, QX_RICHTEXT), Stored("Podklady txt", QX_RICHTEXT),
        Stored("Vlastnické údaje"_cz, QX_RICHTEXT), Stored("Dokumentace", QX_RICHTEXT),
        Stored("Celkový popis"_cz, QX_RICHTEXT), Stored("Závěrečný text"_cz, QX_RICHTEXT),
        Stored("Seznam příloh"_cz, QX_RICHTEXT), Stored("Koeficient K5", QX_DOUBLE), Stored("Index K5", QX_BYTE),
        Stored("Název"_cz, QX_STRING), Stored("Region", QX_BYTE), Stored("Okres", QX_BYTE), Stored("Obec", QX_DWORD),
        Stored("Obec pn", QX_STRING), Stored("Statut obce", QX_BYTE), Stored("Část obce"_cz, QX_STRING),
        Stored("Ulice", QX_STRING), Stored("ČO"_cz, QX_STRING), Stored("LV", QX_STRING), Stored("LVAll", QX_STRING),
        Stored("KU", QX_DWORD), Stored("KU pn", QX_STRING), Stored("Kód KU"_cz, QX_DWORD),
        Stored("Kód obce"_cz, QX_DWORD), Stored("Kód okres"_cz, QX_STRING), Stored("Kód region"_cz, QX_STRING),
        Stored("Korekce KP", QX_DOUBLE), Stored("Počet obyvatel"_cz, QX_DWORD), Stored("Demograficky vyvoj", QX_DWORD),
        Stored("Demograficky vyvoj txt", QX_STRING), Stored("Kraj TXT", QX_STRING), Stored("Okres TXT", QX_STRING),
        Stored("Obec TXT", QX_STRING), Stored("KU TXT", QX_STRING), Stored("Prirazka ZP", QX_BYTE),
        Stored("Auto cena STP", QX_BYTE), Stored("Is prirazka ZP", QX_BOOL), Stored("Is auto STP", QX_BOOL),
        Stored("Cena ZPoz", QX_DOUBLE), Stored("Cena SPoz", QX_DOUBLE), Stored("Is satelit", QX_BOOL),
        Stored("Is posudek", QX_BOOL), Stored("Is varianty", QX_BYTE), Stored("Is casti", QX_BOOL),
        Stored("Multi LV", QX_BYTE), Stored("Druh casti", QX_BYTE), Stored("Druh vlastnika", QX_BYTE),
        Stored("Typ výstupu"_cz, QX_BYTE), Stored("SecondaryUser", QX_BOOL), Stored("Typ stavby", QX_DWORD),
        Stored("Typ nemovitosti", QX_WORD), Stored("Titulní obrázek"_cz, QX_FILE),
        Stored("Titulní obrázek 2"_cz, QX_FILE), Stored("Ucel uveru", QX_BYTE), Stored("Ucel oceneni", QX_STRING),
        Stored("Cislo uveru", QX_STRING), Stored("Cena odhadu", QX_DOUBLE), Stored("Required vynos", QX_BOOL),
        Stored("Datum dokonceni", QX_STRING), Stored("Datum zmeny", QX_STRING), Stored("Datum rekonstrukce", QX_STRING),
        Stored("Technicky stav", QX_BYTE), Stored("Technicky stav J", QX_BYTE), Stored("Pocet PP", QX_WORD),
        Stored("Pocet NP", QX_WORD), Stored("Pocet bytu", QX_WORD), Stored("Pocet nebytu", QX_WORD),
        Stored("Typ pozemku", QX_BYTE), Stored("Pristup k pozemkum", QX_BYTE), Stored("Vyuziti pozemku", QX_BYTE),
        Stored("Konstrukce", QX_BYTE), Stored("Vytapeni", QX_BYTE), Stored("EnergetickyPrukaz", QX_DWORD),
        Stored("Rekonstrukce", QX_DWORD), Stored("Rekonstrukce J", QX_DWORD), Stored("Situace 1", QX_RICHTEXT),
        Stored("Situace 2", QX_RICHTEXT), Stored("Situace 3", QX_RICHTEXT), Stored("Popis staveb 1", QX_RICHTEXT),
        Stored("Popis staveb 2", QX_RICHTEXT), Stored("Popis staveb 3", QX_RICHTEXT),
        Stored("Popis staveb 4", QX_RICHTEXT), Stored("Popis staveb 5", QX_RICHTEXT),
        Stored("Check negativni vlivy", QX_BOOL), Stored("Check zaplavova oblast", QX_BOOL),
        Stored("Check zanik stavby", QX_BOOL), Stored("Check riziko pristupu", QX_BOOL),
        Stored("Check vecna bremena", QX_BOOL), Stored("Check predkupni pravo", QX_BOOL),
        Stored("Check evidence KN", QX_BOOL), Stored("Check ostatni", QX_BOOL),
        Stored("Check socialni riziko", QX_BOOL), Stored("Negativni vlivy", QX_RICHTEXT),
        Stored("Zaplavova oblast", QX_RICHTEXT), Stored("Zanik stavby", QX_RICHTEXT),
        Stored("Riziko pristupu", QX_RICHTEXT), Stored("Vecna bremena", QX_RICHTEXT),
        Stored("Predkupni pravo", QX_RICHTEXT), Stored("Evidence KN", QX_RICHTEXT),
        Stored("Ostatni omezeni", QX_RICHTEXT), Stored("Socialni riziko", QX_RICHTEXT),
        Stored("Pojisteni zaplava", QX_BYTE), Stored("RZ Hluk", QX_BOOL), Stored("RZ Znecisteni", QX_BOOL),
        Stored("RZ Priroda", QX_BOOL), Stored("RZ Najemnik", QX_BOOL), Stored("RZ Zastava", QX_BOOL),
        Stored("RZ Exekuce", QX_BOOL), Stored("Rizika břemeno"_cz, QX_ARRAY, QX_BYTE, kRiskSlots),
        Stored("Rizika právo"_cz, QX_ARRAY, QX_BYTE, kRiskSlots),
        Stored("Rizika místo"_cz, QX_ARRAY, QX_BYTE, kRiskSlots), Stored("Rizika stav", QX_ARRAY, QX_BYTE, kRiskSlots),
        Stored("Rizika dokumenty", QX_ARRAY, QX_BYTE, kRiskSlots), Stored("Pojisteni povoden", QX_BYTE),
        Stored("Popis rizik břemena"_cz, QX_RICHTEXT), Stored("Popis rizik právo"_cz, QX_RICHTEXT),
        Stored("Popis rizik místo"_cz, QX_RICHTEXT), Stored("Popis rizik stav", QX_RICHTEXT),
        Stored("Popis rizik dokumenty", QX_RICHTEXT), Stored("Pristupove pozemky", QX_LIST, &DCPristupPoz()),
        Stored("Druh konstrukce", QX_BYTE), Stored("Druh vytapeni", QX_BYTE), Stored("Druh vyuziti", QX_BYTE),
        Stored("Druh polohy", QX_BYTE), Stored("Druh pripojky", QX_DWORD), Stored("Konstrukce BS", QX_BYTE),
        Stored("Druh vytapeni BS", QX_BYTE), Stored("Druh vyuziti BS", QX_BYTE), Stored("Druh polohy BS", QX_BYTE),
        Stored("Druh pripojky BS", QX_DWORD), Stored("Druh dopravy", QX_BYTE), Stored("Poloha v obci", QX_DWORD),
        Stored("Rizika", QX_BYTE), Stored("Rating rizika", QX_BYTE), Stored("Rating rizika txt", QX_STRING),
        Stored("Podminka vhodnosti", QX_RICHTEXT), Stored("Popis rizik", QX_RICHTEXT), Stored("Umisteni", QX_RICHTEXT),
        Stored("Kupni cena", QX_DOUBLE), Stored("Vyhodnoceni kupni ceny", QX_RICHTEXT),
        Stored("Vyhodnoceni zastavy", QX_RICHTEXT), Stored("Prodejnost", QX_DWORD),
        Stored("Zduvodneni ceny", QX_RICHTEXT), Stored("Rozestavenost", QX_DOUBLE), Stored("Cena pozemku", QX_DOUBLE),
        Stored("Plocha pozemku", QX_DOUBLE), Stored("Vecna celkem SS", QX_DOUBLE), Stored("Vecna stav SS", QX_DOUBLE),
        Stored("Vecna poz SS", QX_DOUBLE), Stored("Vecna prisl SS", QX_DOUBLE), Stored("Vecna celkem BS", QX_DOUBLE),
        Stored("Vecna stav BS", QX_DOUBLE), Stored("Vecna poz BS", QX_DOUBLE), Stored("Vecna prisl BS", QX_DOUBLE),
        Stored("Porovnavaci SS", QX_DOUBLE), Stored("Porovnavaci BS", QX_DOUBLE), Stored("Reprodukcni SS", QX_DOUBLE),
        Stored("Reprodukcni BS", QX_DOUBLE), Stored("Reprodukcni stavby SS", QX_DOUBLE),
        Stored("Reprodukcni stavby BS", QX_DOUBLE), Stored("Reprodukcni ostatni SS", QX_DOUBLE),
        Stored("Reprodukcni ostatni BS", QX_DOUBLE), Stored("Vynosova SS", QX_DOUBLE), Stored("Vynosova BS", QX_DOUBLE),
        Stored("Summa OCS", QX_DOUBLE), Stored("Summa OCB", QX_DOUBLE), Stored("Obvykla cena SS", QX_DOUBLE),
        Stored("Obvykla cena BS", QX_DOUBLE), Stored("Obvykla cena min", QX_DOUBLE), Stored("Investice SS", QX_DOUBLE),
        Stored("Investice BS", QX_DOUBLE), Stored("Protokoly", QX_LIST, &DCYBProtokolyItem()),
        Stored("Objects", QX_BUNDLE, "TQXObject"), Stored("ObjectsF", QX_BUNDLE, "TQXObject"),
        Stored("Výnosová metoda"_cz, QX_DATAOBJECT, Nested("DC_VYNOSOVA_TRH")),
        Stored("Přehled jednotek"_cz, QX_DATAOBJECT, Nested("DC_PREHLED_JEDNOTEK")),
        Stored("Přehled jednotek BS"_cz, QX_DATAOBJECT, Nested("DC_PREHLED_JEDNOTEK")),
        Stored("Develop", QX_DATAOBJECT, Nested("DC_PREHLED_RD")),
        Stored("Rekapitulace", QX_DATAOBJECT, &DCRekapitulace()),
        Stored("Analyza", QX_DATAOBJECT, Nested("DC_ANALYZA")), Stored("IsXMLLoaded", QX_BOOL),
        Stored("Listy vlastnictvi", QX_LIST, GetLvClass()), Stored("Vazby", QX_LIST, GetLvVazbaClass()),
        Stored("Podklady", QX_DATAOBJECT, &DCPodklady()), Stored("JCZP Obvykla cena", QX_DOUBLE),
        Stored("JCZP Garaze", QX_DOUBLE), Stored("JCZP Venkovni upravy", QX_DOUBLE),
        Stored("JCZP Venkovni upravy sazba", QX_DOUBLE), Stored("JCZP Pozemky", QX_DOUBLE),
        Stored("JCZP Cena", QX_DOUBLE), Stored("JCZP Plocha", QX_DOUBLE), Stored("JCZP Jednotkova cena", QX_DOUBLE),
        Stored("PPTH KU", QX_STRING), Stored("PPTH Pozemky", QX_STRING), Stored("PPTH Pozemky zastavene", QX_STRING),
        Stored("PPTH Pozemky ostatni", QX_STRING), Stored("PPTH Cislo jednotky", QX_STRING),
        Stored("PPTH Cislo popisne", QX_STRING), Temp("Is old RTXT mode", QX_BOOL), Temp("ZD updated", QX_BOOL),
        Temp("IsValidated", QX_BOOL), Temp("IsDohlidka", QX_BOOL), {},
    };
    static auto *cls = new TQXDataClass("DC_REVIEW_DATA", 0, items, 0, &InitReviewData, &ConvertReviewData);
    return *cls;
}

// Sets the defaults of a new review. The setter used for an item has to match its type in the
// table above, which is why the zeroed choices come in two loops, one for bytes and one for double
// words. When an item changes its type, its name has to move to the other loop.
void InitReviewData(TQXDataObject *o)
{
    o->SetDword("Object UID", 1);
    o->SetDword("Status", 0);
    o->SetDword("Last LV ID", 0);
    o->SetDword("Last LV Index", 0);
    o->SetByte("Type of result", 1);
    o->SetDouble("Koeficient K5", 1.0);
    o->SetByte("Index K5", 0);
    o->SetByte("Region", 11);
    o->SetByte("Okres", 0);
    o->SetDword("Obec", 554782);
    o->SetDword("Kód obce"_cz, 110050);
    o->SetDouble("Korekce KP", 0.0);
    o->SetByte("Prirazka ZP", 0);
    o->SetBool("Is prirazka ZP", true);
    o->SetBool("Is auto STP", true);
    for (const char *name : {"Is varianty", "Multi LV", "Druh casti", "Druh vlastnika", "Ucel uveru", "Typ pozemku",
                             "Pristup k pozemkum", "Vyuziti pozemku", "Pojisteni zaplava", "Druh konstrukce",
                             "Druh vytapeni", "Druh vyuziti", "Druh polohy", "Konstrukce BS", "Druh vytapeni BS",
                             "Druh vyuziti BS", "Druh polohy BS", "Druh dopravy", "Rizika"})
        o->SetByte(name, 0);
    o->SetByte("Typ výstupu"_cz, 0);
    o->SetDword("Typ stavby", 0);
    o->SetWord("Typ nemovitosti", 0);
    // Both condition items start at 255, the largest value of a byte, while the choices in the
    // loop above start at 0. Code that reads them, for instance as an index into a list of texts,
    // must expect 255 beside the real choices.
    o->SetByte("Technicky stav", 255);
    o->SetByte("Technicky stav J", 255);
    for (const char *name : {"Rekonstrukce", "Rekonstrukce J", "Druh pripojky", "Druh pripojky BS", "Poloha v obci"})
        o->SetDword(name, 0);
    o->SetDouble("Rozestavenost", 100.0);
    // The first owner is an address object, not an owner record: the title page edits it so.
    if (TQXList *owners = o->GetList("Vlastnici"))
        owners->Insert(TQXDataClassObject::CreateDCO(GetAdresaClass()));
    o->SetBool("ZD updated", false);
    o->SetBool("IsValidated", false);
    // The ".%" marks where the index goes, which SetByte takes as its third argument: "Rizika
    // stav.%" with index 3 addresses the fourth slot. The std::string wrappers are needed because
    // a converted literal is a plain character pointer, to which another literal cannot be added.
    const std::string risks[] = {std::string("Rizika břemeno"_cz) + ".%", std::string("Rizika právo"_cz) + ".%",
                                 std::string("Rizika místo"_cz) + ".%", "Rizika stav.%", "Rizika dokumenty.%"};
    // Clears 5 arrays of 13 slots, 65 bytes in all, so each question starts from 0.
    for (uint16_t i = 0; i < kRiskSlots; ++i)
        for (const std::string &name : risks)
            o->SetByte(name.c_str(), 0, i);
    // These ten names are the QX_DATAOBJECT items of the table. A nested object added to the table
    // needs its name here as well if readers are to find it in a new review. Those whose class
    // comes from Nested depend on the lookup having found it.
    for (const char *name : {"Objednatel", "Kontakt", "Nemovitost", "Výnosová metoda"_cz, "Podklady", "Rekapitulace",
                             "Přehled jednotek"_cz, "Přehled jednotek BS"_cz, "Develop", "Analyza"})
        o->CreateDataObject(name);
}

// A flat set of switches without nested classes, so it can be built at any time. It is registered
// together with the review classes and handed out by GetStaticDataTrevankaClass.
TQXDataClass &DCStaticDataTrevanka()
{
    static DataItem items[] = {
        Temp("Is178", QX_BOOL), Temp("Is295", QX_BOOL), Temp("Is279", QX_BOOL), Temp("Is127", QX_BOOL),
        Temp("Is173", QX_BOOL), Temp("Is338", QX_BOOL), Temp("Is325", QX_BOOL), Temp("Is540", QX_BOOL),
        Temp("Is452", QX_BOOL), Temp("Is640", QX_BOOL), Temp("Is617", QX_BOOL), Temp("Is76", QX_BOOL),
        Temp("Is003", QX_BOOL), {},
    };
    static auto *cls = new TQXDataClass("DC_STATIC_DATA_TREVANKA", 0, items, 0, [](TQXDataObject *o) {
        for (const char *name : {"Is178", "Is295", "Is279", "Is127", "Is173", "Is338", "Is325", "Is540", "Is452",
                                 "Is640"})
            o->SetBool(name, false);
    });
    return *cls;
}

// ---- report and export data ----

TQXDataClass &DCStringList()
{
    static DataItem items[] = {Stored("Name", QX_STRING), Stored("String", QX_STRING), {}};
    static auto *cls = new TQXDataClass("DC_STRING_LIST", 0, items);
    return *cls;
}

// One printed line of a risk section. The four "seznam" lists of DC_BQ_ODHAD_V consist of these,
// and BankRiskGroups tells which list belongs to which risk array.
TQXDataClass &DCRizikaList()
{
    static DataItem items[] = {
        Stored("Val1", QX_BOOL), Stored("String1", QX_STRING), Stored("Val2", QX_BOOL),
        Stored("String2", QX_STRING), Stored("IsVal2", QX_BOOL), Stored("Extend", QX_DWORD),
        // a question the appraiser has not answered yet: printed as such, never as "bez rizika"
        Temp("Neposouzeno", QX_BOOL), {},
    };
    static auto *cls = new TQXDataClass("DC_RIZIKA_LIST", 0, items, 0, [](TQXDataObject *o) { o->SetDword("Extend", 0); });
    return *cls;
}

// Values prepared for the report templates: ready texts, yes or no flags, sums and chapter
// numbers, kept apart from the review data. The table takes no class through Nested, so unlike
// DC_REVIEW_DATA it does not need the subsystems registered by RegisterNestedClasses to be there
// for a lookup by name.
TQXDataClass &DCBQOdhadV()
{
    static DataItem items[] = {
        Stored("Zhotovitel", QX_DATAOBJECT, GetAdresaClass()), Stored("IsBQ", QX_BOOL), Stored("IsBrelka", QX_BOOL),
        Stored("IsFerna", QX_BOOL), Stored("Typ nemovitosti txt", QX_STRING), Stored("Typ oceneni", QX_STRING),
        Stored("Adresa nemovitosti", QX_STRING), Stored("Stavby", QX_STRING), Stored("Pozemky", QX_STRING),
        Stored("Katastralni udaje", QX_LIST, &DCStringList()), Stored("IsCasti", QX_BOOL),
        Stored("Casti", QX_LIST, &DCStringList()), Stored("Vlastnici S", QX_LIST, &DCStringList()),
        Stored("Vlastnici P", QX_LIST, &DCStringList()), Stored("Obj jmeno", QX_STRING),
        Stored("Obj adresa", QX_STRING), Stored("Zhotovitel jmeno", QX_STRING), Stored("Zhotovitel adresa", QX_STRING),
        Stored("Vystavitel KL", QX_STRING), Stored("Kraj txt", QX_STRING), Stored("Okres txt", QX_STRING),
        Stored("Obec txt", QX_STRING), Stored("Ku txt", QX_STRING), Stored("Kód KU"_cz, QX_DWORD),
        Stored("Mesto6pad", QX_STRING), Stored("Pocet podlazi", QX_WORD), Stored("Čislo odhadce"_cz, QX_STRING),
        Stored("Rok zhotovení"_cz, QX_STRING), Stored("Číslo odhadu txt"_cz, QX_STRING),
        Stored("Poloha v obci txt", QX_STRING), Stored("Vytapeni txt", QX_STRING),
        Stored("Technicky stav txt", QX_STRING), Stored("Technicky stav J txt", QX_STRING),
        Stored("Prukaz txt", QX_STRING), Stored("Prodejnost txt", QX_STRING), Stored("SD", QX_BOOL),
        Stored("ZS", QX_BOOL), Stored("RS", QX_BOOL), Stored("IsPozemek", QX_BOOL), Stored("IsStavba", QX_BOOL),
        Stored("IsJednotka", QX_BOOL), Stored("IsByt", QX_BOOL), Stored("IsSimpleByt", QX_BOOL),
        Stored("IsNebyt", QX_BOOL), Stored("IsRD", QX_BOOL), Stored("IsChata", QX_BOOL), Stored("IsGaraz", QX_BOOL),
        Stored("IsBytovyDum", QX_BOOL), Stored("IsKomercni", QX_BOOL), Stored("IsPuda", QX_BOOL),
        Stored("IsDeveloperskyProjekt", QX_BOOL), Stored("IsStavajiciStav", QX_BOOL), Stored("IsNovostavba", QX_BOOL),
        Stored("IsRekonstrukce", QX_BOOL), Stored("IsInterni", QX_BOOL), Stored("IsReviewInterni", QX_BOOL),
        Stored("IsReviewExterni", QX_BOOL), Stored("IsTableKonstrukce", QX_BOOL), Stored("IsRozpocetPresent", QX_BOOL),
        Stored("IsSimplePorov", QX_BOOL), Stored("IsPosudek", QX_BOOL), Stored("IsBytyExtraTable", QX_BOOL),
        Stored("BCount", QX_DWORD), Stored("BPlocha", QX_DOUBLE), Stored("BBalkon", QX_DOUBLE),
        Stored("BSklep", QX_DOUBLE), Stored("BZahrada", QX_DOUBLE), Stored("BCelkem", QX_DOUBLE),
        Stored("BJC", QX_DOUBLE), Stored("NCount", QX_DWORD), Stored("NPlocha", QX_DOUBLE),
        Stored("NBalkon", QX_DOUBLE), Stored("NSklep", QX_DOUBLE), Stored("NZahrada", QX_DOUBLE),
        Stored("NCelkem", QX_DOUBLE), Stored("NJC", QX_DOUBLE), Stored("GCount", QX_DWORD),
        Stored("GPlocha", QX_DOUBLE), Stored("GCelkem", QX_DOUBLE), Stored("GJC", QX_DOUBLE),
        Stored("IsNewRizika", QX_BOOL), Stored("Rizika právo result"_cz, QX_STRING),
        Stored("Rizika místo result"_cz, QX_STRING), Stored("Rizika břemeno result"_cz, QX_STRING),
        Stored("Rizika stav result", QX_STRING), Stored("Rizika právo seznam"_cz, QX_LIST, &DCRizikaList()),
        Stored("Rizika místo seznam"_cz, QX_LIST, &DCRizikaList()),
        Stored("Rizika břemeno seznam"_cz, QX_LIST, &DCRizikaList()),
        Stored("Rizika stav seznam", QX_LIST, &DCRizikaList()), Stored("Počet stran příloh"_cz, QX_WORD),
        Stored("Auto podklady", QX_BOOL), Temp("Prehled podkladu", QX_RICHTEXT),
        // the place line's start ("V Brně"), made from "Mesto6pad"
        Temp("Misto podpisu", QX_STRING),
        // whether the rent analysis holds anything to print
        Temp("Is analyza", QX_BOOL),
        // the risk rating's text by its stored value
        Temp("Rating rizika txt", QX_STRING),
        // whether any attachment is a photo sheet the photo section prints
        Temp("Is fotodokumentace", QX_BOOL),
        // whether the valuation section has nothing to print under its heading
        Temp("Bez oceneni", QX_BOOL),
        // whether the unit overview's sums are the recapitulation's values
        Temp("Jednotky jako rekapitulace", QX_BOOL),
        // the chapters' numbers, read by the report's headings and by its table of contents
        Temp("Kapitola oceneni", QX_WORD), Temp("Kapitola rekapitulace", QX_WORD), Temp("Kapitola zaver", QX_WORD),
        Temp("Kapitola fotodokumentace", QX_WORD), Temp("Kapitola prilohy", QX_WORD), {},
    };
    // The new form of the risk section is the default, and the attachment page total starts at 0,
    // ready for adding up. "Zhotovitel" is the one nested object of this class and is created
    // here.
    static auto *cls = new TQXDataClass("DC_BQ_ODHAD_V", 0, items, 0, [](TQXDataObject *o) {
        o->SetWord("Počet stran příloh"_cz, 0);
        o->SetBool("IsNewRizika", true);
        o->CreateDataObject("Zhotovitel");
    });
    return *cls;
}

// The nested classes of other subsystems must be registered before the tables above name them.
void RegisterNestedClasses()
{
    // All of these calls have to stay ahead of the first use of ReviewClasses, whose array builds
    // DC_REVIEW_DATA and with it does the lookups by name.
    RegisterRules();
    RegisterKatastrData();
    RegisterUnitOverview();
    RegisterDevelopOverview();
    RegisterVynosTrhClasses();
    RegisterVynosAdminKinds();
}

// Lists the classes with nested ones before their holders, ending in null. RegisterAll walks the
// array forwards and UnRegisterAll backwards, so a holder is registered after the classes it names
// and removed before them. A new class belongs after those it nests and before the null. The other
// class arrays follow the same rule.
TQXDataClass *const *AttachmentClasses()
{
    static TQXDataClass *const classes[] = {&DCSoubor(), &DCPodklad(), &DCPodklady(), nullptr};
    return classes;
}

// Besides being registered, this array is searched by ProtocolClass, so a protocol class left out
// of it cannot be found by name there.
TQXDataClass *const *ProtocolClasses()
{
    static TQXDataClass *const classes[] = {&DCYBKonstrukce(), &DCPC(),
                                            &DCYBSoubor(),     &DCYBPodklad(),
                                            &DCYBPodklady(),   &DCYBProtokolySubitem(),
                                            &DCYBProtokolyItem(), nullptr};
    return classes;
}

// Calling this for the first time builds DC_REVIEW_DATA, so even asking for the array, for
// instance to unregister, requires the nested classes to be registered already.
TQXDataClass *const *ReviewClasses()
{
    static TQXDataClass *const classes[] = {&DCRekapitulaceItem(), &DCRekapitulace(), &DCPristupPoz(),
                                            &DCReviewData(), &DCStaticDataTrevanka(), nullptr};
    return classes;
}

// DC_BQ_ODHAD_V comes last because its lists consist of the two classes before it.
TQXDataClass *const *OutputClasses()
{
    static TQXDataClass *const classes[] = {&DCStringList(), &DCRizikaList(), &DCBQOdhadV(), nullptr};
    return classes;
}

// Stops at the null entry; the array carries no length, so one without that entry would be read
// past its end.
void RegisterAll(TQXDataClass *const *classes)
{
    for (; *classes; ++classes)
        TQXDataClass::RegisterDataClass(*classes);
}

// Finds the null entry first and then steps back from it. For the attachments this removes
// DC_PODKLADY, then DC_PODKLAD, then DC_SOUBOR. With an empty array both pointers are equal and
// nothing is done.
void UnRegisterAll(TQXDataClass *const *classes)
{
    TQXDataClass *const *end = classes;
    while (*end)
        ++end;
    while (end != classes)
        TQXDataClass::UnRegisterDataClass(*--end);
}

}  // namespace

// Version 0 kept the parcel number as one text.
bool ConvertTextParcelNumber(TQXDataObject *old, TQXDataObject *now)
{
    // The item kept its name while its type changed from text to a nested object, so the type in
    // the old object's class decides. An object without a data class, or one without the item, is
    // simply copied.
    auto *stored = dynamic_cast<TQXDataClassObject *>(old);
    TQXDataClass *oldClass = stored ? stored->GetDataClass() : nullptr;
    const DataItem *item = oldClass ? oldClass->GetItem("Parcelní číslo"_cz) : nullptr;
    const bool textParcel = item != nullptr && item->type == QX_STRING;
    // The text is read before anything is copied, and just when the item really is a string; a
    // nested object under this name is left to the copy.
    const TQXString text = textParcel ? old->GetString("Parcelní číslo"_cz) : TQXString();
    now->Assign(old);
    if (textParcel) {
        // A text cannot become an object through the copy, so the object is made afterwards and
        // filled from the saved text. "123/4" gives "Kmen" 123, "Poz" 4 and "PC" 123/4.
        now->CreateDataObject("Parcelní číslo"_cz);
        SplitParcelNumber(now->GetDataObject("Parcelní číslo"_cz), text);
    }
    return true;
}

// Adds the first count rows of the default table to a list. A count above the table's 24 rows is
// cut to 24, and a null list is left alone. Rows already in the list stay, so a caller that wants
// a fresh table has to empty it first.
void FillDefaultConstructionRows(TQXList *rows, size_t count, bool numbered)
{
    if (rows == nullptr)
        return;
    for (size_t i = 0; i < count && i < std::size(kDefaultRows); ++i) {
        // Each row is a new object of the row class, so its init callback supplies the items not
        // set here.
        auto *item = TQXDataClassObject::CreateDCO(&DCYBKonstrukce());
        item->SetString("Název"_cz, kDefaultRows[i].Name);
        item->SetDouble("Podíl"_cz, kDefaultRows[i].Hundredths * 0.01);
        // The number is the index in the default table, counted from 0, and 23 at most, so it fits
        // a byte. Without numbering, "Konstrukce" is left as the new row has it.
        if (numbered)
            item->SetByte("Konstrukce", static_cast<uint8_t>(i));
        rows->Insert(item);
    }
}

// Ties each risk array to its printed form: the first text names an item of DC_REVIEW_DATA, the
// other two name items of DC_BQ_ODHAD_V. Renaming any of them in a class table requires the same
// change here. The leading number equals the row's position, so rows cannot be reordered without
// renumbering. The array "Rizika dokumenty" has no row in this table.
const TRiskGroup BankRiskGroups[4] = {
    {0, "Rizika právo"_cz, "Rizika právo seznam"_cz, "Rizika právo result"_cz, 13},
    {1, "Rizika místo"_cz, "Rizika místo seznam"_cz, "Rizika místo result"_cz, 8},
    {2, "Rizika břemeno"_cz, "Rizika břemeno seznam"_cz, "Rizika břemeno result"_cz, 7},
    {3, "Rizika stav", "Rizika stav seznam", "Rizika stav result", 7},
};

void RegisterAttachmentClasses() { RegisterAll(AttachmentClasses()); }

// Works on its own: the protocol classes nest just one another, so no other subsystem has to be
// registered first.
void RegisterProtocolClasses() { RegisterAll(ProtocolClasses()); }

// Searches the array of protocol classes, not the registry, so it also works before
// RegisterProtocolClasses has run; the first call builds the classes. The comparison is exact,
// including case, and an unknown name gives null. The name itself must not be null, since strcmp
// reads it.
TQXDataClass *ProtocolClass(const char *name)
{
    for (TQXDataClass *const *cls = ProtocolClasses(); *cls; ++cls)
        if (std::strcmp((*cls)->GetDataClassId(), name) == 0)
            return *cls;
    return nullptr;
}

// The order is fixed by what each group needs. The other subsystems come first because of the
// lookups by name, and the review classes come last because their table nests the attachments and
// the classes looked up.
void RegisterBankReviewClasses()
{
    RegisterNestedClasses();
    RegisterAttachmentClasses();
    RegisterSecondBankClasses();
    RegisterAll(ReviewClasses());
}

// Can be called without the review classes when just the report data is needed. After
// RegisterBankReviewClasses, RegisterKatastrData runs here a second time, so it has to put up with
// repeated calls.
void RegisterBankOutputClasses()
{
    RegisterKatastrData();
    RegisterAll(OutputClasses());
}

void RegisterBankDataClasses()
{
    RegisterBankReviewClasses();
    RegisterBankOutputClasses();
    RegisterSPZClasses();
}

// Undoes the groups in the reverse of the order in which they were registered. The subsystems
// brought in by RegisterNestedClasses get no matching call here. As the class functions keep their
// static pointers, the same class objects are used if the groups are registered again.
void UnRegisterBankDataClasses()
{
    UnRegisterSPZClasses();
    UnRegisterAll(OutputClasses());
    UnRegisterAll(ReviewClasses());
    UnRegisterSecondBankClasses();
    UnRegisterAll(AttachmentClasses());
}

// These getters build a class on demand but do not register it. For the review class this means
// calling RegisterBankReviewClasses earlier, or the names in its table are looked up too soon.
TQXDataClass *GetReviewDataClass() { return &DCReviewData(); }
TQXDataClass *GetStaticDataTrevankaClass() { return &DCStaticDataTrevanka(); }
TQXDataClass *GetBQOdhadVClass() { return &DCBQOdhadV(); }

// Divides a parcel number at the first slash, so any further slash stays in the second part. "55"
// gives "Kmen" 55 with the rest empty, and "/7" gives an empty "Kmen" and "Poz" 7. A null parcel
// is ignored. "Díl" is not written here, so an earlier value in it stays.
void SplitParcelNumber(TQXDataObject *parcel, const TQXString &text)
{
    if (parcel == nullptr)
        return;
    const std::string s = text.ToCharPtr();
    const std::size_t slash = s.find('/');
    // Without a slash both later parts are cleared, otherwise a reused object would keep the
    // second part of its former number and join it to the new one.
    if (slash == std::string::npos) {
        parcel->SetString("Kmen", s.c_str());
        parcel->SetString("Poz", "");
        parcel->SetString("PozDíl"_cz, "");
    } else {
        const std::string after = s.substr(slash + 1);
        parcel->SetString("Kmen", s.substr(0, slash).c_str());
        // "Poz" and "PozDíl" both take the whole text after the slash, dots included: "123/4.1"
        // leaves 4.1 in each. The part after the dot is separated when MakeParcelNumber is called
        // with flag 1.
        parcel->SetString("Poz", after.c_str());
        parcel->SetString("PozDíl"_cz, after.c_str());
    }
    MakeParcelNumber(parcel, 0);
}

// Rebuilds the joined number "PC" from its parts. With flag 1 it first derives "Poz" and "Díl"
// from "PozDíl", which suits a caller that has just changed that field; with any other flag "Poz"
// is taken as it stands. A null parcel is ignored.
void MakeParcelNumber(TQXDataObject *parcel, int flag)
{
    if (parcel == nullptr)
        return;
    if (flag == 1) {
        const std::string s = parcel->GetString("PozDíl"_cz).ToCharPtr();
        const std::size_t dot = s.find('.');
        std::string part;
        // Keeps what follows the first dot and drops further dots: "4.1.2" gives "Poz" 4 and "Díl"
        // 12. Without a dot the part stays empty, which also clears an earlier "Díl".
        if (dot != std::string::npos)
            for (char c : s.substr(dot + 1))
                if (c != '.')
                    part += c;
        // When there is no dot, the length passed is npos and substr returns the whole text, so
        // this case needs no branch of its own.
        parcel->SetString("Poz", s.substr(0, dot).c_str());
        parcel->SetString("Díl"_cz, part.c_str());
    }
    // Read after the block above, because flag 1 may just have changed "Poz".
    const std::string kmen = parcel->GetString("Kmen").ToCharPtr();
    const std::string poz = parcel->GetString("Poz").ToCharPtr();
    // The slash appears when both parts are filled: 123 and 4 give 123/4, while 123 alone gives
    // 123 and two empty parts give an empty text. "Díl" is not included, so "PozDíl" 4.1 with flag
    // 1 ends as 123/4, whereas straight after SplitParcelNumber the same number reads 123/4.1.
    parcel->SetString("PC", (!kmen.empty() && !poz.empty() ? kmen + "/" + poz : kmen + poz).c_str());
}
