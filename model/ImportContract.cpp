#include "ImportContract.h"

#include "KatastrData.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXList.h"
#include "Streams.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// Record of DC_SUPER_DATA (the class library's record format, docs/records.md):
//   u32 name length, "DC_SUPER_DATA", u16 version 0, u32 item count, the items.
// Read: version 0; items these classes do not declare are skipped, items a plug-in omits keep
// their no-value state. Refused: another root class, a nested record or list element of a
// class other than the one its item declares, anything the record reader refuses (lengths
// past the end, unknown classes, nesting deeper than 100 levels).

namespace {

#define ITEM(name, type) {name, type, {}, 0, 0, true, nullptr}
#define TEMP(name, type) {name, type, {}, 0, 0, false, nullptr}

// A copy of a cadastre class under its DC_SUPER_ name: its first `count` items (all when 0),
// without those named in `skip`, nested classes mapped to their DC_SUPER_ copies.
TQXDataClass *CopyClass(const char *name, const char *from, uint32_t count, const char *skip,
                        const std::map<std::string, TQXDataClass *> &mapped)
{
    TQXDataClass *source = TQXDataClass::FindDataClass(from);
    auto *cls = new TQXDataClass(name, 0, nullptr);  // for the process, like the static classes
    const uint32_t n = count ? count : source->GetCount();
    for (uint32_t i = 0; i < n && i < source->GetCount(); ++i) {
        const DataItem *item = source->GetItem(i);
        if (skip && std::strcmp(item->name, skip) == 0)
            continue;
        TQXItemParam param = item->param;
        if (param.Class) {
            auto it = mapped.find(param.Class->GetDataClassId());
            param.Class = it == mapped.end() ? nullptr : it->second;
        }
        cls->InsertItem(item->name, item->type, param, item->count);
        cls->GetItem(item->name)->persistent = true;
    }
    return cls;
}

struct TClasses {
    std::vector<TQXDataClass *> All;  // in registration order
    TQXDataClass *Data = nullptr;
};

TQXDataClass *Table(TClasses &c, const char *name, DataItem *items, TQXDataInit init = nullptr)
{
    auto *cls = new TQXDataClass(name, 0, items, 0, init);
    c.All.push_back(cls);
    return cls;
}

TClasses &Classes()
{
    static TClasses c = [] {
        RegisterKatastrData();
        TClasses t;
        std::map<std::string, TQXDataClass *> m;
        auto copy = [&](const char *name, const char *from, uint32_t count, const char *skip) {
            TQXDataClass *cls = CopyClass(name, from, count, skip, m);
            m[from] = cls;
            return cls;
        };
        TQXDataClass *adresa = copy("DC_SUPER_ADRESA", "DC_ADRESA", 0, "Stat");
        static DataItem soubor[] = {
            ITEM("Titulek", QX_STRING), ITEM("Druh podkladu", QX_BYTE), ITEM("Počet stran"_cz, QX_DWORD),
            ITEM("Počet souboru"_cz, QX_DWORD), ITEM("Soubor1", QX_FILE), ITEM("Soubor2", QX_FILE),
            ITEM("Soubor3", QX_FILE), ITEM("Soubor4", QX_FILE), ITEM("Soubor5", QX_FILE), ITEM("Soubor6", QX_FILE),
            ITEM("Soubor7", QX_FILE), ITEM("Soubor8", QX_FILE), ITEM("Popis1", QX_STRING), ITEM("Popis2", QX_STRING),
            ITEM("Popis3", QX_STRING), ITEM("Popis4", QX_STRING), ITEM("Popis5", QX_STRING),
            ITEM("Popis6", QX_STRING), ITEM("Popis7", QX_STRING), ITEM("Popis8", QX_STRING),
            TEMP("IsDruhFoto1", QX_BOOL), TEMP("IsDruhFoto2", QX_BOOL), TEMP("IsDruhFoto3", QX_BOOL),
            TEMP("IsDruhFoto32", QX_BOOL), TEMP("IsDruhFoto33", QX_BOOL), TEMP("IsDruhFoto4", QX_BOOL),
            TEMP("IsDruhFoto5", QX_BOOL), TEMP("IsDruhFoto6", QX_BOOL), TEMP("IsDruhFoto8", QX_BOOL), {},
        };
        t.All.push_back(adresa);
        TQXDataClass *souborCls = Table(t, "DC_SUPER_SOUBOR", soubor);
        static DataItem podklad[] = {
            ITEM("Podklad", QX_BOOL), ITEM("Příloha"_cz, QX_BOOL), ITEM("Podatelna", QX_BOOL), ITEM("Text", QX_STRING),
            ITEM("Počet stran"_cz, QX_DWORD), ITEM("Počet stran foto"_cz, QX_DWORD),
            ITEM("Počet souboru"_cz, QX_DWORD), {"Soubory", QX_LIST, souborCls, 0, 0, true, nullptr}, {},
        };
        TQXDataClass *podkladCls = Table(t, "DC_SUPER_PODKLAD", podklad);
        static DataItem podklady[] = {{"Podklady", QX_LIST, podkladCls, 0, 0, true, nullptr}, {}};
        TQXDataClass *podkladyCls = Table(t, "DC_SUPER_PODKLADY", podklady);
        m["DC_ADRESA"] = adresa;
        TQXDataClass *vlastnik = copy("DC_SUPER_LV_VLASTNIK", "DC_LV_VLASTNIK", 0, nullptr);
        TQXDataClass *cast = copy("DC_SUPER_LV_CAST_STAVBY", "DC_LV_CAST_STAVBY", 0, nullptr);
        TQXDataClass *stavba = copy("DC_SUPER_LV_STAVBA", "DC_LV_STAVBA", 21, nullptr);
        TQXDataClass *pozemek = copy("DC_SUPER_LV_POZEMEK", "DC_LV_POZEMEK", 31, nullptr);
        TQXDataClass *jednotka = copy("DC_SUPER_LV_JEDNOTKA", "DC_LV_JEDNOTKA", 0, nullptr);
        TQXDataClass *lv = copy("DC_SUPER_LV", "DC_LV", 0, nullptr);
        for (TQXDataClass *cls : {vlastnik, cast, stavba, pozemek, jednotka, lv})
            t.All.push_back(cls);
        static DataItem op[] = {ITEM("Idx", QX_BYTE), ITEM("Nazev", QX_STRING), ITEM("OP", QX_EXPRESSION),
                                ITEM("Typ", QX_BYTE), {}};
        TQXDataClass *opCls = Table(t, "DC_SUPER_OP", op);
        static DataItem jedn[] = {ITEM("Typ", QX_BYTE), ITEM("Druh", QX_BYTE), ITEM("Nazev", QX_STRING),
                                  ITEM("Plocha", QX_EXPRESSION), {}};
        TQXDataClass *jednCls = Table(t, "DC_SUPER_JEDNOTKA", jedn);
        static DataItem podlazi[] = {
            ITEM("Typ", QX_BYTE), ITEM("Idx", QX_BYTE), ITEM("Nazev", QX_STRING), ITEM("Plocha", QX_EXPRESSION),
            ITEM("Uzitna_plocha", QX_EXPRESSION), ITEM("Vyska", QX_DOUBLE), ITEM("JCena", QX_DOUBLE),
            ITEM("Cena", QX_DOUBLE), {"Jednotky", QX_LIST, jednCls, 0, 0, true, nullptr}, {},
        };
        TQXDataClass *podlaziCls = Table(t, "DC_SUPER_PODLAZI", podlazi);
        static DataItem trh[] = {
            ITEM("Nazev", QX_STRING), ITEM("Main foto", QX_FILE), ITEM("Lokalita", QX_STRING),
            ITEM("Podlazi", QX_STRING), ITEM("Typ stavby", QX_STRING), ITEM("Dispozice", QX_STRING),
            ITEM("Popis", QX_RICHTEXT), ITEM("Zduvodneni KC", QX_RICHTEXT), ITEM("Plocha", QX_DOUBLE),
            ITEM("Zastavena plocha", QX_DOUBLE), ITEM("Vymera", QX_DOUBLE), ITEM("OP", QX_DOUBLE),
            ITEM("Cena", QX_DOUBLE), ITEM("KC", QX_DOUBLE), {},
        };
        TQXDataClass *trhCls = Table(t, "DC_SUPER_POROV_TRH_ITEM", trh);
        static DataItem vynos[] = {ITEM("Typ", QX_DWORD), ITEM("Nazev", QX_STRING), ITEM("Vymera", QX_DOUBLE),
                                   ITEM("JCena", QX_DOUBLE), ITEM("Hodnota", QX_DOUBLE), ITEM("Najem", QX_DOUBLE),
                                   ITEM("Urok", QX_DOUBLE), {}};
        TQXDataClass *vynosCls = Table(t, "DC_SUPER_VYNOS_ITEM", vynos);
        static DataItem hrbitov[] = {ITEM("Nazev", QX_STRING), ITEM("Typ", QX_BYTE), ITEM("Material", QX_BYTE),
                                     ITEM("Mnozstvi", QX_EXPRESSION), ITEM("Jed cena", QX_DOUBLE), {}};
        TQXDataClass *hrbitovCls = Table(t, "DC_SUPER_HRBITOV_ITEM", hrbitov);
        static DataItem admin[] = {ITEM("Text znak", QX_STRING), ITEM("Popis", QX_STRING), ITEM("Hodnota", QX_BYTE),
                                   ITEM("KCP", QX_DOUBLE), ITEM("Korekce", QX_INT8), {}};
        TQXDataClass *adminCls = Table(t, "DC_SUPER_POROV_ADMIN_ITEM", admin);
        static DataItem pozemekRow[] = {
            ITEM("Typ", QX_DWORD), ITEM("Jmeno", QX_STRING), ITEM("Parcela", QX_STRING), ITEM("Jedn cena", QX_DOUBLE),
            ITEM("Rozloha", QX_DOUBLE), ITEM("Rozloha 2", QX_DOUBLE), ITEM("Switch", QX_BOOL),
            ITEM("Uprava", QX_INT16), ITEM("Ext data", QX_STRING), {},
        };
        TQXDataClass *pozemekRowCls = Table(t, "DC_SUPER_POZEMEK", pozemekRow);
        static DataItem porost[] = {
            ITEM("Druh", QX_DWORD), ITEM("Typ", QX_BYTE), ITEM("Nazev", QX_STRING), ITEM("Popis", QX_STRING),
            ITEM("Mnozstvi", QX_DOUBLE), ITEM("Stari", QX_WORD), ITEM("Obmyti", QX_WORD), ITEM("Srazka", QX_BYTE),
            ITEM("Prirazka", QX_BYTE), ITEM("Podil", QX_DOUBLE), ITEM("Bonita", QX_BYTE),
            ITEM("Zakmeneni", QX_DOUBLE), ITEM("SLT", QX_STRING), {},
        };
        TQXDataClass *porostCls = Table(t, "DC_SUPER_POROST", porost);
        static DataItem ac[] = {
            ITEM("Druh", QX_BYTE), ITEM("Is VPodil", QX_BOOL), ITEM("VPodil 1", QX_DWORD), ITEM("VPodil 2", QX_DWORD),
            ITEM("Is nedstavba", QX_BOOL), ITEM("Is radon", QX_BOOL), ITEM("Popis radon", QX_RICHTEXT),
            ITEM("Is movita stavba", QX_BOOL), ITEM("SPodil 1", QX_DWORD), ITEM("SPodil 2", QX_DWORD),
            ITEM("Typ BH", QX_DWORD), ITEM("Konstrukce BH", QX_BYTE), ITEM("Konstrukce RD", QX_BYTE),
            ITEM("Sklep RD", QX_BYTE), ITEM("Krov RD", QX_BYTE), ITEM("Strecha RD", QX_BYTE),
            ITEM("Patrovy RD", QX_BYTE), ITEM("Radovy RD", QX_BYTE), ITEM("Objekt ING", QX_BYTE),
            ITEM("Konstrukce ING", QX_BYTE), ITEM("Typ ING", QX_BYTE), ITEM("Mnozstvi ING", QX_EXPRESSION),
            ITEM("Hloubka ING", QX_DOUBLE), ITEM("Cena JINA", QX_DOUBLE), ITEM("KI JINA", QX_DOUBLE),
            ITEM("KP JINA", QX_DOUBLE), ITEM("Druh VU", QX_WORD), ITEM("Mnozstvi VU", QX_EXPRESSION),
            ITEM("Procento VU", QX_DOUBLE), {"Items HR", QX_LIST, hrbitovCls, 0, 0, true, nullptr},
            ITEM("Is montaz HR", QX_BOOL), ITEM("Zarizeni HR", QX_DOUBLE), ITEM("Typ ST", QX_BYTE),
            ITEM("Prumer ST", QX_WORD), ITEM("Hloubka ST", QX_DOUBLE), ITEM("Hloubka kop ST", QX_DOUBLE),
            ITEM("El pumpa ST", QX_BYTE), ITEM("Man pumpa ST", QX_BYTE), ITEM("Material DEM", QX_DOUBLE),
            ITEM("Naklady DEM", QX_DOUBLE), ITEM("Typ PA", QX_BYTE), ITEM("Is rekonstrukce PA", QX_BOOL),
            ITEM("Rok rekonstrukce PA", QX_WORD),
            {"Porovnani vyb PA", QX_LIST, adminCls, 0, 0, true, nullptr},
            {"Porovnani trh PA", QX_LIST, adminCls, 0, 0, true, nullptr},
            {"Porovnani pol PA", QX_LIST, adminCls, 0, 0, true, nullptr},
            {"Vynosy VA", QX_LIST, vynosCls, 0, 0, true, nullptr}, ITEM("Druh kap VA", QX_BYTE),
            ITEM("Oceneni VA", QX_BYTE), ITEM("Poz same owner VA", QX_BOOL), ITEM("Najem poz VA", QX_DOUBLE),
            ITEM("Skupina VA", QX_BYTE), ITEM("Zduvodneni skupiny VA", QX_RICHTEXT),
            ITEM("Korekce multistavba VA", QX_BYTE), ITEM("Obvykle najemne VB", QX_DOUBLE),
            ITEM("Sjednane najemne VB", QX_DOUBLE), ITEM("Pausalni castka VB", QX_DOUBLE),
            ITEM("Doba trvani VB", QX_BYTE), ITEM("Pocet let VB", QX_WORD), ITEM("Omezeni", QX_DOUBLE),
            {"Pozemky", QX_LIST, pozemekRowCls, 0, 0, true, nullptr},
            {"Porosty", QX_LIST, porostCls, 0, 0, true, nullptr}, {},
        };
        TQXDataClass *acCls = Table(t, "DC_SUPER_AC", ac);
        static DataItem object[] = {
            ITEM("Typ", QX_BYTE), ITEM("Name", QX_STRING), ITEM("Description", QX_RICHTEXT),
            ITEM("Part index", QX_DWORD), ITEM("UID", QX_DWORD),
            {"Podlazi", QX_LIST, podlaziCls, 0, 0, true, nullptr}, {"OP", QX_LIST, opCls, 0, 0, true, nullptr},
            {"Plocha jednotky", QX_LIST, jednCls, 0, 0, true, nullptr}, ITEM("Opotrebeni typ", QX_BYTE),
            ITEM("Stari", QX_WORD), ITEM("Rok v", QX_WORD), ITEM("Dalsi zivotnost", QX_WORD),
            ITEM("Celkova zivotnost", QX_WORD), ITEM("Konstr dlouhe ziv", QX_DOUBLE), ITEM("Opotrebeni", QX_DOUBLE),
            ITEM("Jednotkova cena", QX_DOUBLE), {"Admin data", QX_DATAOBJECT, acCls, 0, 0, true, nullptr},
            {"Seznam porov", QX_LIST, trhCls, 0, 0, true, nullptr},
            {"Seznam vynos", QX_LIST, vynosCls, 0, 0, true, nullptr}, ITEM("Procento pronajmuti", QX_DOUBLE),
            ITEM("Urok", QX_DOUBLE), ITEM("Udrzba H", QX_DOUBLE), ITEM("Udrzba P", QX_DOUBLE),
            ITEM("Odpisy P", QX_DOUBLE), ITEM("Odpisy H", QX_DOUBLE), ITEM("Provoz H", QX_DOUBLE),
            ITEM("Provoz P", QX_DOUBLE), ITEM("Pojisteni H", QX_DOUBLE), ITEM("Pojisteni P", QX_DOUBLE),
            ITEM("Dan H", QX_DOUBLE), ITEM("Ostatni H", QX_DOUBLE), {},
        };
        TQXDataClass *objectCls = Table(t, "DC_SUPER_OBJECT", object, [](TQXDataObject *o) {
            o->CreateDataObject("Admin data");
        });
        static DataItem data[] = {
            ITEM("Metodika", QX_DWORD), ITEM("Predmet oceneni", QX_DWORD), ITEM("Typ stavby", QX_DWORD),
            ITEM("Datum zaměření"_cz, QX_STRING), ITEM("Za přítomnosti"_cz, QX_STRING),
            ITEM("Datum vyhotovení"_cz, QX_STRING), ITEM("Datum započtení"_cz, QX_STRING),
            ITEM("Datum objednavky", QX_STRING), {"Objednatel", QX_DATAOBJECT, adresa, 0, 0, true, nullptr},
            {"Nemovitost", QX_DATAOBJECT, adresa, 0, 0, true, nullptr}, ITEM("Nález"_cz, QX_RICHTEXT),
            ITEM("Závěrečný text"_cz, QX_RICHTEXT), ITEM("Rekonstrukce", QX_DWORD), ITEM("Technicky stav", QX_BYTE),
            ITEM("Konstrukce", QX_BYTE), ITEM("Vytapeni", QX_BYTE), ITEM("Poloha v obci", QX_DWORD),
            ITEM("Druh dopravy", QX_BYTE), ITEM("Check negativni vlivy", QX_BOOL),
            ITEM("Check zaplavova oblast", QX_BOOL), ITEM("Check zanik stavby", QX_BOOL),
            ITEM("Check riziko pristupu", QX_BOOL), ITEM("Check vecna bremena", QX_BOOL),
            ITEM("Check predkupni pravo", QX_BOOL), ITEM("Check evidence KN", QX_BOOL),
            ITEM("Check socialni riziko", QX_BOOL), ITEM("Check ostatni", QX_BOOL), ITEM("Check ostatni FP", QX_BOOL),
            ITEM("Check hluk", QX_BOOL), ITEM("Check znecisteni", QX_BOOL), ITEM("Check priroda", QX_BOOL),
            ITEM("Check cizi pozemek", QX_BOOL), ITEM("Negativni vlivy", QX_RICHTEXT),
            ITEM("Zaplavova oblast", QX_RICHTEXT), ITEM("Zanik stavby", QX_RICHTEXT),
            ITEM("Riziko pristupu", QX_RICHTEXT), ITEM("Vecna bremena", QX_RICHTEXT),
            ITEM("Predkupni pravo", QX_RICHTEXT), ITEM("Evidence KN", QX_RICHTEXT),
            ITEM("Ostatni omezeni", QX_RICHTEXT), ITEM("Ostatni FP omezeni", QX_RICHTEXT),
            ITEM("Socialni riziko", QX_RICHTEXT), ITEM("Hluk vibrace", QX_RICHTEXT), ITEM("Znecisteni", QX_RICHTEXT),
            ITEM("Prirodni rizika", QX_RICHTEXT), ITEM("Cizi pozemek", QX_RICHTEXT), ITEM("Rating rizika", QX_BYTE),
            ITEM("Název"_cz, QX_STRING), ITEM("Region", QX_BYTE), ITEM("Okres", QX_BYTE), ITEM("Obec", QX_DWORD),
            ITEM("Kód obce"_cz, QX_DWORD), ITEM("Kód KU"_cz, QX_DWORD), ITEM("Část obce"_cz, QX_STRING),
            ITEM("LV", QX_STRING), ITEM("Druh casti", QX_BYTE),
            {"Objects", QX_LIST, objectCls, 0, 0, true, nullptr}, {"ObjectsF", QX_LIST, objectCls, 0, 0, true, nullptr},
            {"Podklady", QX_DATAOBJECT, podkladyCls, 0, 0, true, nullptr},
            {"Listy vlastnictvi", QX_LIST, lv, 0, 0, true, nullptr}, ITEM("Titulní obrázek"_cz, QX_FILE),
            ITEM("Titulní obrázek 2"_cz, QX_FILE), {},
        };
        t.Data = Table(t, "DC_SUPER_DATA", data, [](TQXDataObject *o) {
            o->CreateDataObject("Objednatel");
            o->CreateDataObject("Nemovitost");
            o->CreateDataObject("Podklady");
        });
        // The registration order of the contract: addresses and attachments, the cadastre
        // copies, then the object classes and the root.
        std::vector<TQXDataClass *> ordered = {adresa, souborCls, podkladCls, podkladyCls, vlastnik, cast,
                                               stavba, pozemek, jednotka, lv};
        for (TQXDataClass *cls : t.All)
            if (std::find(ordered.begin(), ordered.end(), cls) == ordered.end())
                ordered.push_back(cls);
        t.All = ordered;
        return t;
    }();
    return c;
}

#undef ITEM
#undef TEMP

[[noreturn]] void Fail(const TQXString &reason)
{
    throw EQXException(TQXString("Import se nezdařil: "_cz) + reason);
}

// Every nested record and list element must be of the class its item declares.
void CheckClasses(TQXDataClassObject &o, int depth)
{
    TQXDataClass *cls = o.GetDataClass();
    for (uint32_t i = 0; cls && i < cls->GetCount(); ++i) {
        const DataItem *item = cls->GetItem(i);
        if (item->type == QX_DATAOBJECT) {
            auto *nested = dynamic_cast<TQXDataClassObject *>(o.GetDataObject(item->name));
            if (nested == nullptr || nested->GetDataClass() == nullptr)
                continue;
            if (nested->GetDataClass() != item->param.Class)
                Fail(TQXString("položka "_cz) + item->name + " obsahuje záznam třídy "_cz +
                     nested->GetDataClass()->GetDataClassId() + ".");
            CheckClasses(*nested, depth + 1);
        } else if (item->type == QX_LIST) {
            TQXList *list = o.GetList(item->name);
            for (uint16_t k = 0; list && k < list->GetSize(); ++k) {
                auto *e = dynamic_cast<TQXDataClassObject *>(list->GetItem(k));
                if (e == nullptr || e->GetDataClass() != item->param.Class)
                    Fail(TQXString("seznam ") + item->name + " obsahuje prvek třídy "_cz +
                         (e && e->GetDataClass() ? e->GetDataClass()->GetDataClassId() : "?") + ".");
                CheckClasses(*e, depth + 1);
            }
        }
    }
}

}  // namespace

void RegisterImportContract()
{
    for (TQXDataClass *cls : Classes().All)
        TQXDataClass::RegisterDataClass(cls);
}

TQXDataClass *GetSuperDataClass()
{
    return Classes().Data;
}

std::unique_ptr<TQXDataClassObject> ReadImportData(TStream &stream)
{
    RegisterImportContract();
    const int64_t start = stream.Position();
    static constexpr char kRoot[] = "DC_SUPER_DATA";
    constexpr uint32_t rootLength = sizeof kRoot - 1;
    uint32_t length = 0;
    char name[rootLength] = {};
    if (stream.Size() - start < int64_t(4 + rootLength))
        Fail("plugin nepředal žádná data."_cz);
    stream.ReadBuffer(&length, 4);
    if (length == rootLength)
        stream.ReadBuffer(name, rootLength);
    stream.SetPosition(start);
    if (length != rootLength || std::memcmp(name, kRoot, rootLength) != 0)
        Fail("data pluginu nejsou záznamem třídy DC_SUPER_DATA."_cz);
    auto data = std::make_unique<TQXDataClassObject>(GetSuperDataClass());
    try {
        data->Read(stream);
        CheckClasses(*data, 0);
    } catch (const EQXException &e) {
        stream.SetPosition(start);
        if (std::strncmp(e.Message().ToCharPtr(), "Import", 6) == 0)
            throw;
        Fail(e.Message());
    } catch (const Exception &e) {
        stream.SetPosition(start);
        Fail(e.Message());
    }
    return data;
}
