#include "BankData.h"

#include "Cp1250.h"
#include "DevelopOverview.h"
#include "KatastrData.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDate.h"
#include "QXFile.h"
#include "QXList.h"
#include "UnitOverview.h"
#include "Vynos.h"
#include "VynosTrh.h"

#include <string>

namespace {

#define ITEM(name, type) {name, type, {}, 0, 0, true, nullptr}
#define TEMP(name, type) {name, type, {}, 0, 0, false, nullptr}
#define NESTED(name, cls) {name, QX_DATAOBJECT, cls, 0, 0, true, nullptr}
#define LIST(name, cls) {name, QX_LIST, cls, 0, 0, true, nullptr}
#define RISKS(name) {name, QX_ARRAY, QX_BYTE, 13, 0, true, nullptr}

constexpr uint8_t kRiskSlots = 13;

// The eight embedded files of a set with their captions, and the set's kind flags for the
// report templates: the same in both attachment classes.
#define FILE_SET_ITEMS                                                                                                 \
    ITEM("Soubor1", QX_FILE), ITEM("Soubor2", QX_FILE), ITEM("Soubor3", QX_FILE), ITEM("Soubor4", QX_FILE),            \
        ITEM("Soubor5", QX_FILE), ITEM("Soubor6", QX_FILE), ITEM("Soubor7", QX_FILE), ITEM("Soubor8", QX_FILE),        \
        ITEM("Popis1", QX_STRING), ITEM("Popis2", QX_STRING), ITEM("Popis3", QX_STRING), ITEM("Popis4", QX_STRING),    \
        ITEM("Popis5", QX_STRING), ITEM("Popis6", QX_STRING), ITEM("Popis7", QX_STRING), ITEM("Popis8", QX_STRING),    \
        TEMP("IsDruhFoto1", QX_BOOL), TEMP("IsDruhFoto2", QX_BOOL), TEMP("IsDruhFoto3", QX_BOOL),                      \
        TEMP("IsDruhFoto32", QX_BOOL), TEMP("IsDruhFoto33", QX_BOOL), TEMP("IsDruhFoto4", QX_BOOL),                    \
        TEMP("IsDruhFoto5", QX_BOOL), TEMP("IsDruhFoto6", QX_BOOL), TEMP("IsDruhFoto8", QX_BOOL)

// The classes are never freed: the methodology's default objects, which the registry frees
// at exit, still need them then.

// ---- attachments ----

void InitSoubor(TQXDataObject *o) { o->SetDword("Počet stran"_cz, 1); }

TQXDataClass &DCSoubor()
{
    static DataItem items[] = {
        ITEM("Titulek", QX_STRING), ITEM("Druh podkladu", QX_BYTE), ITEM("Počet stran"_cz, QX_DWORD),
        ITEM("Počet souboru"_cz, QX_DWORD),
        FILE_SET_ITEMS, {},
    };
    static auto *cls = new TQXDataClass("DC_SOUBOR", 0, items, 0, &InitSoubor);
    return *cls;
}

TQXDataClass &DCPodklad()
{
    static DataItem items[] = {
        ITEM("Podklad", QX_BOOL), ITEM("Příloha"_cz, QX_BOOL), ITEM("Podatelna", QX_BOOL),
        TEMP("IsFotodokumentace", QX_BOOL), ITEM("Text", QX_STRING), ITEM("Počet stran"_cz, QX_DWORD),
        ITEM("Počet souboru"_cz, QX_DWORD), LIST("Soubory", &DCSoubor()), {},
    };
    static auto *cls = new TQXDataClass("DC_PODKLAD", 0, items, 0, [](TQXDataObject *o) {
        o->SetDword("Počet stran"_cz, 1);
        o->SetBool("Podklad", true);
        o->SetBool("IsFotodokumentace", false);
    });
    return *cls;
}

TQXDataClass &DCPodklady()
{
    static DataItem items[] = {LIST("Podklady", &DCPodklad()), {}};
    static auto *cls = new TQXDataClass("DC_PODKLADY", 0, items);
    return *cls;
}

// ---- inspection protocols ----

TQXDataClass &DCYBKonstrukce()
{
    static DataItem items[] = {
        ITEM("Název"_cz, QX_STRING), ITEM("Popis", QX_STRING), ITEM("Podíl"_cz, QX_DOUBLE),
        ITEM("Rozestavěnost"_cz, QX_DOUBLE), ITEM("Stáří"_cz, QX_WORD), ITEM("Životnost"_cz, QX_WORD),
        ITEM("Celková životnost"_cz, QX_WORD), ITEM("Opotřebení"_cz, QX_DOUBLE), ITEM("Podil100", QX_BYTE),
        ITEM("UP", QX_DOUBLE), ITEM("Select", QX_WORD), ITEM("Konstrukce", QX_BYTE), ITEM("Index", QX_BYTE),
        ITEM("Image idx", QX_INT8), {},
    };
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

TQXDataClass &DCPC()
{
    static DataItem items[] = {
        ITEM("Kmen", QX_STRING), ITEM("PozDíl"_cz, QX_STRING), ITEM("Poz", QX_STRING),
        ITEM("Díl"_cz, QX_STRING), ITEM("PC", QX_STRING), {},
    };
    static auto *cls = new TQXDataClass("DC_PC", 0, items);
    return *cls;
}

// Version 0 held one file in "Soubor"; it becomes the first of the eight.
bool ConvertYBSoubor(TQXDataObject *old, TQXDataObject *now)
{
    now->Assign(old);
    auto *stored = dynamic_cast<TQXDataClassObject *>(old);
    TQXDataClass *oldClass = stored ? stored->GetDataClass() : nullptr;
    if (oldClass == nullptr || oldClass->FindItem("Soubor") < 0)
        return true;
    TQXFile *file = old->GetFile("Soubor");
    TQXFile *first = now->GetFile("Soubor1");
    if (file && first)
        *first = *file;
    now->SetString("Popis1", file ? TQXString(file->GetName()) : TQXString());
    now->SetByte("Druh podkladu", 23);
    return true;
}

TQXDataClass &DCYBSoubor()
{
    static DataItem items[] = {
        ITEM("Titulek", QX_STRING), ITEM("Druh podkladu", QX_BYTE), ITEM("Počet stran"_cz, QX_DWORD),
        ITEM("Počet stran foto"_cz, QX_DWORD), ITEM("Počet souboru"_cz, QX_DWORD),
        FILE_SET_ITEMS, {},
    };
    static auto *cls = new TQXDataClass("DC_YB_SOUBOR", 1, items, 0,
                            [](TQXDataObject *o) {
                                o->SetDword("Počet stran"_cz, 1);
                                o->SetDword("Počet stran foto"_cz, 1);
                            },
                            &ConvertYBSoubor);
    return *cls;
}

TQXDataClass &DCYBPodklad()
{
    static DataItem items[] = {
        ITEM("Podklad", QX_BOOL), ITEM("Příloha"_cz, QX_BOOL), ITEM("Podatelna", QX_BOOL), ITEM("Text", QX_STRING),
        ITEM("Počet stran"_cz, QX_DWORD), ITEM("Počet stran foto"_cz, QX_DWORD), ITEM("Počet souboru"_cz, QX_DWORD),
        LIST("Soubory", &DCYBSoubor()), {},
    };
    static auto *cls = new TQXDataClass("DC_YB_PODKLAD", 0, items, 0, [](TQXDataObject *o) {
        o->SetDword("Počet stran"_cz, 1);
        o->SetDword("Počet stran foto"_cz, 0);
        o->SetBool("Podklad", true);
    });
    return *cls;
}

TQXDataClass &DCYBPodklady()
{
    static DataItem items[] = {LIST("Podklady", &DCYBPodklad()), {}};
    static auto *cls = new TQXDataClass("DC_YB_PODKLADY", 0, items);
    return *cls;
}

// The default construction rows: name and share in hundredths of a percent.
struct TDefaultRow {
    const char *Name;
    int Hundredths;
};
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

void FillProtocolRows(TQXDataObject *o)
{
    TQXList *rows = o->GetList("Konstrukce");
    if (rows == nullptr)
        return;
    uint8_t position = 0;
    for (const TDefaultRow &row : kDefaultRows) {
        auto *item = TQXDataClassObject::CreateDCO(&DCYBKonstrukce());
        item->SetString("Název"_cz, row.Name);
        item->SetDouble("Podíl"_cz, row.Hundredths * 0.01);
        item->SetByte("Konstrukce", position++);
        rows->Insert(item);
    }
}

TQXDataClass &DCYBProtokolySubitem()
{
    static DataItem items[] = {
        ITEM("Rozestavěnost"_cz, QX_DOUBLE), ITEM("Rozestavěnost typ"_cz, QX_BYTE), ITEM("Bourani popis", QX_STRING),
        ITEM("Bourani dokonceno", QX_DOUBLE), LIST("Konstrukce", &DCYBKonstrukce()), ITEM("Nazev", QX_STRING),
        ITEM("Popis", QX_STRING), ITEM("OP", QX_DOUBLE), ITEM("JC", QX_DOUBLE), {},
    };
    static auto *cls = new TQXDataClass("DC_YB_PROTOKOLY_SUBITEM", 1, items, 0, [](TQXDataObject *o) {
        o->SetDouble("Bourani dokonceno", 100.0);
        o->SetByte("Rozestavěnost typ"_cz, 0);
        FillProtocolRows(o);
    });
    return *cls;
}

// Version 0 kept the parcel number as one text.
bool ConvertYBProtokolyItem(TQXDataObject *old, TQXDataObject *now)
{
    auto *stored = dynamic_cast<TQXDataClassObject *>(old);
    TQXDataClass *oldClass = stored ? stored->GetDataClass() : nullptr;
    const DataItem *item = oldClass ? oldClass->GetItem("Parcelní číslo"_cz) : nullptr;
    const bool textParcel = item != nullptr && item->type == QX_STRING;
    const TQXString text = textParcel ? old->GetString("Parcelní číslo"_cz) : TQXString();
    now->Assign(old);
    if (textParcel) {
        now->CreateDataObject("Parcelní číslo"_cz);
        SplitParcelNumber(now->GetDataObject("Parcelní číslo"_cz), text);
    }
    return true;
}

TQXDataClass &DCYBProtokolyItem()
{
    static DataItem items[] = {
        ITEM("Pobočka"_cz, QX_DWORD), ITEM("Pobočka P1"_cz, QX_STRING), ITEM("Obchodní zástupce"_cz, QX_STRING),
        ITEM("Email", QX_STRING), ITEM("ID Workflow", QX_STRING), ITEM("Datum vyhotovení P"_cz, QX_STRING),
        ITEM("Datum prohlídky"_cz, QX_STRING), ITEM("Datum zahájení"_cz, QX_STRING),
        ITEM("Datum dokončení"_cz, QX_STRING), ITEM("Datum foto", QX_STRING),
        ITEM("Stavební povolení"_cz, QX_BYTE), ITEM("Stavba pokračuje"_cz, QX_BYTE),
        ITEM("Stavba zkolaudována"_cz, QX_BYTE), ITEM("Stavba zapsána v KN"_cz, QX_BYTE),
        ITEM("Stavba umožňuje zápis do KN"_cz, QX_BYTE), ITEM("Rozdíly od projektu"_cz, QX_STRING),
        ITEM("Náklady"_cz, QX_DOUBLE), ITEM("Obvyklá cena stavby"_cz, QX_DOUBLE),
        ITEM("Obvyklá cena pozemku"_cz, QX_DOUBLE), ITEM("Obvyklá cena stavby B"_cz, QX_DOUBLE),
        ITEM("Obvyklá cena pozemku B"_cz, QX_DOUBLE), ITEM("Obvyklá cena"_cz, QX_DOUBLE),
        ITEM("Obvyklá cena B"_cz, QX_DOUBLE), ITEM("IsAutoProstavěno"_cz, QX_BOOL), ITEM("Prostavěno"_cz, QX_DOUBLE),
        ITEM("Rozestavěnost"_cz, QX_DOUBLE), ITEM("Rozestavěnost typ"_cz, QX_BYTE), ITEM("Vyhotovil", QX_BYTE),
        ITEM("Bourani popis", QX_STRING), ITEM("Bourani dokonceno", QX_DOUBLE),
        LIST("Konstrukce", &DCYBKonstrukce()), ITEM("Foto 1", QX_FILE), ITEM("Foto 2", QX_FILE),
        ITEM("Poznámka"_cz, QX_STRING), ITEM("Číslo protokolu"_cz, QX_STRING),
        ITEM("Klientské číslo"_cz, QX_STRING), NESTED("Parcelní číslo"_cz, &DCPC()),
        ITEM("Zastavěné pozemky"_cz, QX_STRING), ITEM("Stavba na vlastním pozemku"_cz, QX_BYTE),
        ITEM("Stav odpovídá nákladům"_cz, QX_BYTE), ITEM("Stav odpovídá nákladům popis"_cz, QX_STRING),
        ITEM("Zhodnoceni", QX_RICHTEXT), ITEM("Typ protokolu", QX_STRING), ITEM("Typ zprávy"_cz, QX_BYTE),
        ITEM("Číslo smlouvy"_cz, QX_STRING), ITEM("Kontrola smlouvy", QX_BYTE), ITEM("Ucel uziti", QX_DWORD),
        ITEM("Rozpocet", QX_RICHTEXT), ITEM("Smlouva", QX_RICHTEXT), ITEM("Harmonogram", QX_RICHTEXT),
        ITEM("Faktury", QX_RICHTEXT), ITEM("Vady", QX_RICHTEXT), NESTED("Prilohy", &DCYBPodklady()),
        LIST("Stavby", &DCYBProtokolySubitem()), {},
    };
    static auto *cls = new TQXDataClass(
        "DC_YB_PROTOKOLY_ITEM", 1, items, 0,
        [](TQXDataObject *o) {
            for (const char *name : {"Stavební povolení"_cz, "Stavba pokračuje"_cz, "Stavba zkolaudována"_cz,
                                     "Stavba zapsána v KN"_cz, "Stavba umožňuje zápis do KN"_cz,
                                     "Stavba na vlastním pozemku"_cz, "Vyhotovil", "Rozestavěnost typ"_cz,
                                     "Typ zprávy"_cz})
                o->SetByte(name, 0);
            o->CreateDataObject("Parcelní číslo"_cz);
            o->CreateDataObject("Prilohy");
            o->SetString("Datum vyhotovení P"_cz, Today().DateToString(dfDot));
            o->SetString("Typ protokolu", "VÝSTAVBY"_cz);
            o->SetDouble("Bourani dokonceno", 100.0);
            FillProtocolRows(o);
            o->SetDword("Ucel uziti", 0);
        },
        &ConvertYBProtokolyItem);
    return *cls;
}

// ---- document data ----

TQXDataClass &DCRekapitulaceItem()
{
    static DataItem items[] = {
        TEMP("Název části"_cz, QX_STRING), TEMP("Věcná hodnota"_cz, QX_DOUBLE),
        TEMP("Věcná hodnota stavby"_cz, QX_DOUBLE), TEMP("Věcná hodnota ostatni"_cz, QX_DOUBLE),
        TEMP("Věcná hodnota ostatni stavby"_cz, QX_DOUBLE), TEMP("Věcná hodnota prislusenstvi"_cz, QX_DOUBLE),
        TEMP("Reprodukční hodnota"_cz, QX_DOUBLE), TEMP("Reprodukční hodnota stavby"_cz, QX_DOUBLE),
        TEMP("Reprodukční hodnota ostatni stavby"_cz, QX_DOUBLE), TEMP("Reprodukční hodnota ostatni"_cz, QX_DOUBLE),
        TEMP("Reprodukční hodnota prislusenstvi"_cz, QX_DOUBLE), TEMP("Hodnota pozemku", QX_DOUBLE),
        TEMP("Výnosová hodnota"_cz, QX_DOUBLE), TEMP("Porovnávací hodnota"_cz, QX_DOUBLE),
        TEMP("Obvyklá cena"_cz, QX_DOUBLE), TEMP("Investice", QX_DOUBLE), TEMP("Náklady na opravu"_cz, QX_DOUBLE),
        {},
    };
    static auto *cls = new TQXDataClass("DC_REKAPITULACE_ITEM", 0, items);
    return *cls;
}

TQXDataClass &DCRekapitulace()
{
    static DataItem items[] = {
        LIST("SS", &DCRekapitulaceItem()), LIST("BS", &DCRekapitulaceItem()),
        ITEM("Manuální součty SS"_cz, QX_BOOL), ITEM("Manuální součty BS"_cz, QX_BOOL),
        ITEM("Kupni cena", QX_DOUBLE), ITEM("Vyhodnoceni kupni ceny", QX_RICHTEXT),
        ITEM("Vyhodnoceni zastavy", QX_RICHTEXT), ITEM("Zduvodneni ceny", QX_RICHTEXT),
        ITEM("Obvykla cena SS", QX_DOUBLE), ITEM("Obvykla cena BS", QX_DOUBLE), ITEM("Obvykla cena min", QX_DOUBLE),
        ITEM("Investice SS", QX_DOUBLE), ITEM("Investice BS", QX_DOUBLE), {},
    };
    static auto *cls = new TQXDataClass("DC_REKAPITULACE", 0, items);
    return *cls;
}

TQXDataClass &DCPristupPoz()
{
    static DataItem items[] = {ITEM("Parcelni cislo", QX_STRING), ITEM("Vlastnik", QX_STRING), {}};
    static auto *cls = new TQXDataClass("DC_PRISTUP_POZ", 0, items);
    return *cls;
}

void InitReviewData(TQXDataObject *o);

bool ConvertReviewData(TQXDataObject *old, TQXDataObject *now)
{
    now->Assign(old);
    return true;
}

TQXDataClass *Nested(const char *name) { return TQXDataClass::FindDataClass(name); }

TQXDataClass &DCReviewData()
{
    static DataItem items[] = {
        ITEM("Id", QX_DWORD), ITEM("User Id", QX_DWORD), ITEM("Object UID", QX_DWORD), ITEM("Status", QX_DWORD),
        ITEM("Last LV ID", QX_DWORD), ITEM("Last LV Index", QX_DWORD), ITEM("Metodika", QX_DWORD),
        ITEM("Submetodika", QX_DWORD), ITEM("Type of result", QX_BYTE), ITEM("Číslo odhadu"_cz, QX_STRING),
        ITEM("Číslo dokladu"_cz, QX_STRING), ITEM("Datum zaměření"_cz, QX_STRING),
        ITEM("Za přítomnosti"_cz, QX_STRING), ITEM("Datum vyhotovení"_cz, QX_STRING),
        ITEM("Datum vyhotovení dtto"_cz, QX_BOOL), ITEM("Datum započtení"_cz, QX_STRING),
        ITEM("Počet vyhotovení"_cz, QX_BYTE), ITEM("Počet příloh"_cz, QX_BYTE), ITEM("Cislo objednavky", QX_STRING),
        ITEM("Datum objednavky", QX_STRING), NESTED("Objednatel", GetAdresaClass()),
        NESTED("Kontakt", GetAdresaClass()), NESTED("Nemovitost", GetAdresaClass()),
        LIST("Vlastnici", Nested("DC_LV_VLASTNIK")), ITEM("Objednatel_txt", QX_RICHTEXT),
        ITEM("Titulní strana"_cz, QX_RICHTEXT), ITEM("Nález"_cz, QX_RICHTEXT), ITEM("O ceně"_cz, QX_RICHTEXT),
        ITEM("Účel posudku"_cz, QX_RICHTEXT), ITEM("Znalecký úkol"_cz, QX_RICHTEXT),
        ITEM("Podklady txt", QX_RICHTEXT), ITEM("Vlastnické údaje"_cz, QX_RICHTEXT),
        ITEM("Dokumentace", QX_RICHTEXT), ITEM("Celkový popis"_cz, QX_RICHTEXT),
        ITEM("Závěrečný text"_cz, QX_RICHTEXT), ITEM("Seznam příloh"_cz, QX_RICHTEXT),
        ITEM("Koeficient K5", QX_DOUBLE), ITEM("Index K5", QX_BYTE), ITEM("Název"_cz, QX_STRING),
        ITEM("Region", QX_BYTE), ITEM("Okres", QX_BYTE), ITEM("Obec", QX_DWORD), ITEM("Obec pn", QX_STRING),
        ITEM("Statut obce", QX_BYTE), ITEM("Část obce"_cz, QX_STRING), ITEM("Ulice", QX_STRING),
        ITEM("ČO"_cz, QX_STRING), ITEM("LV", QX_STRING), ITEM("LVAll", QX_STRING), ITEM("KU", QX_DWORD),
        ITEM("KU pn", QX_STRING), ITEM("Kód KU"_cz, QX_DWORD), ITEM("Kód obce"_cz, QX_DWORD),
        ITEM("Kód okres"_cz, QX_STRING), ITEM("Kód region"_cz, QX_STRING), ITEM("Korekce KP", QX_DOUBLE),
        ITEM("Počet obyvatel"_cz, QX_DWORD), ITEM("Demograficky vyvoj", QX_DWORD),
        ITEM("Demograficky vyvoj txt", QX_STRING), ITEM("Kraj TXT", QX_STRING), ITEM("Okres TXT", QX_STRING),
        ITEM("Obec TXT", QX_STRING), ITEM("KU TXT", QX_STRING), ITEM("Prirazka ZP", QX_BYTE),
        ITEM("Auto cena STP", QX_BYTE), ITEM("Is prirazka ZP", QX_BOOL), ITEM("Is auto STP", QX_BOOL),
        ITEM("Cena ZPoz", QX_DOUBLE), ITEM("Cena SPoz", QX_DOUBLE), ITEM("Is satelit", QX_BOOL),
        ITEM("Is posudek", QX_BOOL), ITEM("Is varianty", QX_BYTE), ITEM("Is casti", QX_BOOL),
        ITEM("Multi LV", QX_BYTE), ITEM("Druh casti", QX_BYTE), ITEM("Druh vlastnika", QX_BYTE),
        ITEM("Typ výstupu"_cz, QX_BYTE), ITEM("SecondaryUser", QX_BOOL), ITEM("Typ stavby", QX_DWORD),
        ITEM("Typ nemovitosti", QX_WORD), ITEM("Titulní obrázek"_cz, QX_FILE),
        ITEM("Titulní obrázek 2"_cz, QX_FILE), ITEM("Ucel uveru", QX_BYTE), ITEM("Ucel oceneni", QX_STRING),
        ITEM("Cislo uveru", QX_STRING), ITEM("Cena odhadu", QX_DOUBLE), ITEM("Required vynos", QX_BOOL),
        ITEM("Datum dokonceni", QX_STRING), ITEM("Datum zmeny", QX_STRING), ITEM("Datum rekonstrukce", QX_STRING),
        ITEM("Technicky stav", QX_BYTE), ITEM("Technicky stav J", QX_BYTE), ITEM("Pocet PP", QX_WORD),
        ITEM("Pocet NP", QX_WORD), ITEM("Pocet bytu", QX_WORD), ITEM("Pocet nebytu", QX_WORD),
        ITEM("Typ pozemku", QX_BYTE), ITEM("Pristup k pozemkum", QX_BYTE), ITEM("Vyuziti pozemku", QX_BYTE),
        ITEM("Konstrukce", QX_BYTE), ITEM("Vytapeni", QX_BYTE), ITEM("EnergetickyPrukaz", QX_DWORD),
        ITEM("Rekonstrukce", QX_DWORD), ITEM("Rekonstrukce J", QX_DWORD), ITEM("Situace 1", QX_RICHTEXT),
        ITEM("Situace 2", QX_RICHTEXT), ITEM("Situace 3", QX_RICHTEXT), ITEM("Popis staveb 1", QX_RICHTEXT),
        ITEM("Popis staveb 2", QX_RICHTEXT), ITEM("Popis staveb 3", QX_RICHTEXT), ITEM("Popis staveb 4", QX_RICHTEXT),
        ITEM("Popis staveb 5", QX_RICHTEXT), ITEM("Check negativni vlivy", QX_BOOL),
        ITEM("Check zaplavova oblast", QX_BOOL), ITEM("Check zanik stavby", QX_BOOL),
        ITEM("Check riziko pristupu", QX_BOOL), ITEM("Check vecna bremena", QX_BOOL),
        ITEM("Check predkupni pravo", QX_BOOL), ITEM("Check evidence KN", QX_BOOL), ITEM("Check ostatni", QX_BOOL),
        ITEM("Check socialni riziko", QX_BOOL), ITEM("Negativni vlivy", QX_RICHTEXT),
        ITEM("Zaplavova oblast", QX_RICHTEXT), ITEM("Zanik stavby", QX_RICHTEXT), ITEM("Riziko pristupu", QX_RICHTEXT),
        ITEM("Vecna bremena", QX_RICHTEXT), ITEM("Predkupni pravo", QX_RICHTEXT), ITEM("Evidence KN", QX_RICHTEXT),
        ITEM("Ostatni omezeni", QX_RICHTEXT), ITEM("Socialni riziko", QX_RICHTEXT),
        ITEM("Pojisteni zaplava", QX_BYTE), ITEM("RZ Hluk", QX_BOOL), ITEM("RZ Znecisteni", QX_BOOL),
        ITEM("RZ Priroda", QX_BOOL), ITEM("RZ Najemnik", QX_BOOL), ITEM("RZ Zastava", QX_BOOL),
        ITEM("RZ Exekuce", QX_BOOL), RISKS("Rizika břemeno"_cz), RISKS("Rizika právo"_cz),
        RISKS("Rizika místo"_cz), RISKS("Rizika stav"), RISKS("Rizika dokumenty"),
        ITEM("Pojisteni povoden", QX_BYTE), ITEM("Popis rizik břemena"_cz, QX_RICHTEXT),
        ITEM("Popis rizik právo"_cz, QX_RICHTEXT), ITEM("Popis rizik místo"_cz, QX_RICHTEXT),
        ITEM("Popis rizik stav", QX_RICHTEXT), ITEM("Popis rizik dokumenty", QX_RICHTEXT),
        LIST("Pristupove pozemky", &DCPristupPoz()), ITEM("Druh konstrukce", QX_BYTE),
        ITEM("Druh vytapeni", QX_BYTE), ITEM("Druh vyuziti", QX_BYTE), ITEM("Druh polohy", QX_BYTE),
        ITEM("Druh pripojky", QX_DWORD), ITEM("Konstrukce BS", QX_BYTE), ITEM("Druh vytapeni BS", QX_BYTE),
        ITEM("Druh vyuziti BS", QX_BYTE), ITEM("Druh polohy BS", QX_BYTE), ITEM("Druh pripojky BS", QX_DWORD),
        ITEM("Druh dopravy", QX_BYTE), ITEM("Poloha v obci", QX_DWORD), ITEM("Rizika", QX_BYTE),
        ITEM("Rating rizika", QX_BYTE), ITEM("Rating rizika txt", QX_STRING),
        ITEM("Podminka vhodnosti", QX_RICHTEXT), ITEM("Popis rizik", QX_RICHTEXT), ITEM("Umisteni", QX_RICHTEXT),
        ITEM("Kupni cena", QX_DOUBLE), ITEM("Vyhodnoceni kupni ceny", QX_RICHTEXT),
        ITEM("Vyhodnoceni zastavy", QX_RICHTEXT), ITEM("Prodejnost", QX_DWORD), ITEM("Zduvodneni ceny", QX_RICHTEXT),
        ITEM("Rozestavenost", QX_DOUBLE), ITEM("Cena pozemku", QX_DOUBLE), ITEM("Plocha pozemku", QX_DOUBLE),
        ITEM("Vecna celkem SS", QX_DOUBLE), ITEM("Vecna stav SS", QX_DOUBLE), ITEM("Vecna poz SS", QX_DOUBLE),
        ITEM("Vecna prisl SS", QX_DOUBLE), ITEM("Vecna celkem BS", QX_DOUBLE), ITEM("Vecna stav BS", QX_DOUBLE),
        ITEM("Vecna poz BS", QX_DOUBLE), ITEM("Vecna prisl BS", QX_DOUBLE), ITEM("Porovnavaci SS", QX_DOUBLE),
        ITEM("Porovnavaci BS", QX_DOUBLE), ITEM("Reprodukcni SS", QX_DOUBLE), ITEM("Reprodukcni BS", QX_DOUBLE),
        ITEM("Reprodukcni stavby SS", QX_DOUBLE), ITEM("Reprodukcni stavby BS", QX_DOUBLE),
        ITEM("Reprodukcni ostatni SS", QX_DOUBLE), ITEM("Reprodukcni ostatni BS", QX_DOUBLE),
        ITEM("Vynosova SS", QX_DOUBLE), ITEM("Vynosova BS", QX_DOUBLE), ITEM("Summa OCS", QX_DOUBLE),
        ITEM("Summa OCB", QX_DOUBLE), ITEM("Obvykla cena SS", QX_DOUBLE), ITEM("Obvykla cena BS", QX_DOUBLE),
        ITEM("Obvykla cena min", QX_DOUBLE), ITEM("Investice SS", QX_DOUBLE), ITEM("Investice BS", QX_DOUBLE),
        LIST("Protokoly", &DCYBProtokolyItem()), {"Objects", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
        {"ObjectsF", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
        NESTED("Výnosová metoda"_cz, Nested("DC_VYNOSOVA_TRH")),
        NESTED("Přehled jednotek"_cz, Nested("DC_PREHLED_JEDNOTEK")),
        NESTED("Přehled jednotek BS"_cz, Nested("DC_PREHLED_JEDNOTEK")), NESTED("Develop", Nested("DC_PREHLED_RD")),
        NESTED("Rekapitulace", &DCRekapitulace()), NESTED("Analyza", Nested("DC_ANALYZA")),
        ITEM("IsXMLLoaded", QX_BOOL), LIST("Listy vlastnictvi", GetLvClass()), LIST("Vazby", GetLvVazbaClass()),
        NESTED("Podklady", &DCPodklady()), ITEM("JCZP Obvykla cena", QX_DOUBLE), ITEM("JCZP Garaze", QX_DOUBLE),
        ITEM("JCZP Venkovni upravy", QX_DOUBLE), ITEM("JCZP Venkovni upravy sazba", QX_DOUBLE),
        ITEM("JCZP Pozemky", QX_DOUBLE), ITEM("JCZP Cena", QX_DOUBLE), ITEM("JCZP Plocha", QX_DOUBLE),
        ITEM("JCZP Jednotkova cena", QX_DOUBLE), ITEM("PPTH KU", QX_STRING), ITEM("PPTH Pozemky", QX_STRING),
        ITEM("PPTH Pozemky zastavene", QX_STRING), ITEM("PPTH Pozemky ostatni", QX_STRING),
        ITEM("PPTH Cislo jednotky", QX_STRING), ITEM("PPTH Cislo popisne", QX_STRING),
        TEMP("Is old RTXT mode", QX_BOOL), TEMP("ZD updated", QX_BOOL), TEMP("IsValidated", QX_BOOL),
        TEMP("IsDohlidka", QX_BOOL), {},
    };
    static auto *cls = new TQXDataClass("DC_REVIEW_DATA", 0, items, 0, &InitReviewData, &ConvertReviewData);
    return *cls;
}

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
    const std::string risks[] = {std::string("Rizika břemeno"_cz) + ".%", std::string("Rizika právo"_cz) + ".%",
                                 std::string("Rizika místo"_cz) + ".%", "Rizika stav.%", "Rizika dokumenty.%"};
    for (uint16_t i = 0; i < kRiskSlots; ++i)
        for (const std::string &name : risks)
            o->SetByte(name.c_str(), 0, i);
    for (const char *name : {"Objednatel", "Kontakt", "Nemovitost", "Výnosová metoda"_cz, "Podklady", "Rekapitulace",
                             "Přehled jednotek"_cz, "Přehled jednotek BS"_cz, "Develop", "Analyza"})
        o->CreateDataObject(name);
}

TQXDataClass &DCStaticDataTrevanka()
{
    static DataItem items[] = {
        TEMP("Is178", QX_BOOL), TEMP("Is295", QX_BOOL), TEMP("Is279", QX_BOOL), TEMP("Is127", QX_BOOL),
        TEMP("Is173", QX_BOOL), TEMP("Is338", QX_BOOL), TEMP("Is325", QX_BOOL), TEMP("Is540", QX_BOOL),
        TEMP("Is452", QX_BOOL), TEMP("Is640", QX_BOOL), TEMP("Is617", QX_BOOL), TEMP("Is76", QX_BOOL),
        TEMP("Is003", QX_BOOL), {},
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
    static DataItem items[] = {ITEM("Name", QX_STRING), ITEM("String", QX_STRING), {}};
    static auto *cls = new TQXDataClass("DC_STRING_LIST", 0, items);
    return *cls;
}

TQXDataClass &DCRizikaList()
{
    static DataItem items[] = {
        ITEM("Val1", QX_BOOL), ITEM("String1", QX_STRING), ITEM("Val2", QX_BOOL),
        ITEM("String2", QX_STRING), ITEM("IsVal2", QX_BOOL), ITEM("Extend", QX_DWORD), {},
    };
    static auto *cls = new TQXDataClass("DC_RIZIKA_LIST", 0, items, 0, [](TQXDataObject *o) { o->SetDword("Extend", 0); });
    return *cls;
}

TQXDataClass &DCBQOdhadV()
{
    static DataItem items[] = {
        NESTED("Zhotovitel", GetAdresaClass()), ITEM("IsBQ", QX_BOOL), ITEM("IsBrelka", QX_BOOL),
        ITEM("IsFerna", QX_BOOL), ITEM("Typ nemovitosti txt", QX_STRING), ITEM("Typ oceneni", QX_STRING),
        ITEM("Adresa nemovitosti", QX_STRING), ITEM("Stavby", QX_STRING), ITEM("Pozemky", QX_STRING),
        LIST("Katastralni udaje", &DCStringList()), ITEM("IsCasti", QX_BOOL), LIST("Casti", &DCStringList()),
        LIST("Vlastnici S", &DCStringList()), LIST("Vlastnici P", &DCStringList()), ITEM("Obj jmeno", QX_STRING),
        ITEM("Obj adresa", QX_STRING), ITEM("Zhotovitel jmeno", QX_STRING), ITEM("Zhotovitel adresa", QX_STRING),
        ITEM("Vystavitel KL", QX_STRING), ITEM("Kraj txt", QX_STRING), ITEM("Okres txt", QX_STRING),
        ITEM("Obec txt", QX_STRING), ITEM("Ku txt", QX_STRING), ITEM("Kód KU"_cz, QX_DWORD),
        ITEM("Mesto6pad", QX_STRING), ITEM("Pocet podlazi", QX_WORD), ITEM("Čislo odhadce"_cz, QX_STRING),
        ITEM("Rok zhotovení"_cz, QX_STRING), ITEM("Číslo odhadu txt"_cz, QX_STRING),
        ITEM("Poloha v obci txt", QX_STRING), ITEM("Vytapeni txt", QX_STRING), ITEM("Technicky stav txt", QX_STRING),
        ITEM("Technicky stav J txt", QX_STRING), ITEM("Prukaz txt", QX_STRING), ITEM("Prodejnost txt", QX_STRING),
        ITEM("SD", QX_BOOL), ITEM("ZS", QX_BOOL), ITEM("RS", QX_BOOL), ITEM("IsPozemek", QX_BOOL),
        ITEM("IsStavba", QX_BOOL), ITEM("IsJednotka", QX_BOOL), ITEM("IsByt", QX_BOOL), ITEM("IsSimpleByt", QX_BOOL),
        ITEM("IsNebyt", QX_BOOL), ITEM("IsRD", QX_BOOL), ITEM("IsChata", QX_BOOL), ITEM("IsGaraz", QX_BOOL),
        ITEM("IsBytovyDum", QX_BOOL), ITEM("IsKomercni", QX_BOOL), ITEM("IsPuda", QX_BOOL),
        ITEM("IsDeveloperskyProjekt", QX_BOOL), ITEM("IsStavajiciStav", QX_BOOL), ITEM("IsNovostavba", QX_BOOL),
        ITEM("IsRekonstrukce", QX_BOOL), ITEM("IsInterni", QX_BOOL), ITEM("IsReviewInterni", QX_BOOL),
        ITEM("IsReviewExterni", QX_BOOL), ITEM("IsTableKonstrukce", QX_BOOL), ITEM("IsRozpocetPresent", QX_BOOL),
        ITEM("IsSimplePorov", QX_BOOL), ITEM("IsPosudek", QX_BOOL), ITEM("IsBytyExtraTable", QX_BOOL),
        ITEM("BCount", QX_DWORD), ITEM("BPlocha", QX_DOUBLE), ITEM("BBalkon", QX_DOUBLE), ITEM("BSklep", QX_DOUBLE),
        ITEM("BZahrada", QX_DOUBLE), ITEM("BCelkem", QX_DOUBLE), ITEM("BJC", QX_DOUBLE), ITEM("NCount", QX_DWORD),
        ITEM("NPlocha", QX_DOUBLE), ITEM("NBalkon", QX_DOUBLE), ITEM("NSklep", QX_DOUBLE), ITEM("NZahrada", QX_DOUBLE),
        ITEM("NCelkem", QX_DOUBLE), ITEM("NJC", QX_DOUBLE), ITEM("GCount", QX_DWORD), ITEM("GPlocha", QX_DOUBLE),
        ITEM("GCelkem", QX_DOUBLE), ITEM("GJC", QX_DOUBLE), ITEM("IsNewRizika", QX_BOOL),
        ITEM("Rizika právo result"_cz, QX_STRING), ITEM("Rizika místo result"_cz, QX_STRING),
        ITEM("Rizika břemeno result"_cz, QX_STRING), ITEM("Rizika stav result", QX_STRING),
        LIST("Rizika právo seznam"_cz, &DCRizikaList()), LIST("Rizika místo seznam"_cz, &DCRizikaList()),
        LIST("Rizika břemeno seznam"_cz, &DCRizikaList()), LIST("Rizika stav seznam", &DCRizikaList()),
        ITEM("Počet stran příloh"_cz, QX_WORD), ITEM("Auto podklady", QX_BOOL),
        TEMP("Prehled podkladu", QX_RICHTEXT), {},
    };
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
    RegisterKatastrData();
    RegisterUnitOverview();
    RegisterDevelopOverview();
    RegisterVynosTrhClasses();
    RegisterVynosAdminKinds();
}

TQXDataClass *const *AttachmentClasses()
{
    static TQXDataClass *const classes[] = {&DCSoubor(), &DCPodklad(), &DCPodklady(), nullptr};
    return classes;
}

TQXDataClass *const *ProtocolClasses()
{
    static TQXDataClass *const classes[] = {&DCYBKonstrukce(), &DCPC(),
                                            &DCYBSoubor(),     &DCYBPodklad(),
                                            &DCYBPodklady(),   &DCYBProtokolySubitem(),
                                            &DCYBProtokolyItem(), nullptr};
    return classes;
}

TQXDataClass *const *ReviewClasses()
{
    static TQXDataClass *const classes[] = {&DCRekapitulaceItem(), &DCRekapitulace(), &DCPristupPoz(),
                                            &DCReviewData(), &DCStaticDataTrevanka(), nullptr};
    return classes;
}

TQXDataClass *const *OutputClasses()
{
    static TQXDataClass *const classes[] = {&DCStringList(), &DCRizikaList(), &DCBQOdhadV(), nullptr};
    return classes;
}

void RegisterAll(TQXDataClass *const *classes)
{
    for (; *classes; ++classes)
        TQXDataClass::RegisterDataClass(*classes);
}

void UnRegisterAll(TQXDataClass *const *classes)
{
    TQXDataClass *const *end = classes;
    while (*end)
        ++end;
    while (end != classes)
        TQXDataClass::UnRegisterDataClass(*--end);
}

}  // namespace

const TRiskGroup BankRiskGroups[4] = {
    {0, "Rizika právo"_cz, "Rizika právo seznam"_cz, "Rizika právo result"_cz, 13},
    {1, "Rizika místo"_cz, "Rizika místo seznam"_cz, "Rizika místo result"_cz, 8},
    {2, "Rizika břemeno"_cz, "Rizika břemeno seznam"_cz, "Rizika břemeno result"_cz, 7},
    {3, "Rizika stav", "Rizika stav seznam", "Rizika stav result", 7},
};

void RegisterAttachmentClasses() { RegisterAll(AttachmentClasses()); }

void RegisterProtocolClasses() { RegisterAll(ProtocolClasses()); }

void RegisterBankReviewClasses()
{
    RegisterNestedClasses();
    RegisterAttachmentClasses();
    RegisterProtocolClasses();
    RegisterAll(ReviewClasses());
}

void RegisterBankOutputClasses()
{
    RegisterKatastrData();
    RegisterAll(OutputClasses());
}

void RegisterBankDataClasses()
{
    RegisterBankReviewClasses();
    RegisterBankOutputClasses();
}

void UnRegisterBankDataClasses()
{
    UnRegisterAll(OutputClasses());
    UnRegisterAll(ReviewClasses());
    UnRegisterAll(ProtocolClasses());
    UnRegisterAll(AttachmentClasses());
}

TQXDataClass *GetReviewDataClass() { return &DCReviewData(); }
TQXDataClass *GetStaticDataTrevankaClass() { return &DCStaticDataTrevanka(); }
TQXDataClass *GetBQOdhadVClass() { return &DCBQOdhadV(); }

void SplitParcelNumber(TQXDataObject *parcel, const TQXString &text)
{
    if (parcel == nullptr)
        return;
    const std::string s = text.ToCharPtr();
    const std::size_t slash = s.find('/');
    if (slash == std::string::npos) {
        parcel->SetString("Kmen", s.c_str());
        parcel->SetString("Poz", "");
        parcel->SetString("PozDíl"_cz, "");
    } else {
        const std::string after = s.substr(slash + 1);
        parcel->SetString("Kmen", s.substr(0, slash).c_str());
        parcel->SetString("Poz", after.c_str());
        parcel->SetString("PozDíl"_cz, after.c_str());
    }
    MakeParcelNumber(parcel, 0);
}

void MakeParcelNumber(TQXDataObject *parcel, int flag)
{
    if (parcel == nullptr)
        return;
    if (flag == 1) {
        const std::string s = parcel->GetString("PozDíl"_cz).ToCharPtr();
        const std::size_t dot = s.find('.');
        std::string part;
        if (dot != std::string::npos)
            for (char c : s.substr(dot + 1))
                if (c != '.')
                    part += c;
        parcel->SetString("Poz", s.substr(0, dot).c_str());
        parcel->SetString("Díl"_cz, part.c_str());
    }
    const std::string kmen = parcel->GetString("Kmen").ToCharPtr();
    const std::string poz = parcel->GetString("Poz").ToCharPtr();
    parcel->SetString("PC", (!kmen.empty() && !poz.empty() ? kmen + "/" + poz : kmen + poz).c_str());
}
