/*
 * Turns the bytes a plug-in hands over into a checked DC_SUPER_DATA record. Classes() builds the
 * record classes once: some are copied from the cadastre classes, the others come from tables
 * written here, and nested classes are made before those that refer to them. ReadImportData()
 * registers them, peeks at the root name, rewinds, lets the record read itself and then has
 * CheckClasses() compare the nested classes with the declared ones. Refusals found here and
 * exceptions of the two types it catches leave as an EQXException whose text starts with the same
 * Czech words, with the stream back at the record's start.
 */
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

// A copy of a cadastre class under its DC_SUPER_ name: its first `count` items (all when 0),
// without those named in `skip`, nested classes mapped to their DC_SUPER_ copies.
TQXDataClass *CopyClass(const char *name, const char *from, uint32_t count, const char *skip,
                        const std::map<std::string, TQXDataClass *> &mapped)
{
    // The source class must be registered by now, which is why Classes() calls
    // RegisterKatastrData() before its first copy.
    TQXDataClass *source = TQXDataClass::FindDataClass(from);
    auto *cls = new TQXDataClass(name, 0, nullptr);  // for the process, like the static classes
    // `count` counts positions in the source, not items copied: 21 looks at indexes 0 to 20, and a
    // skipped item among them makes the copy one shorter. The second loop condition stops at the
    // source's end when it has fewer items than asked for.
    const uint32_t n = count ? count : source->GetCount();
    for (uint32_t i = 0; i < n && i < source->GetCount(); ++i) {
        const DataItem *item = source->GetItem(i);
        if (skip && std::strcmp(item->name, skip) == 0)
            continue;
        // Works on a copy of the parameter, so putting in the DC_SUPER_ class below leaves the
        // cadastre class as it was.
        TQXItemParam param = item->param;
        if (param.Class) {
            // The map is keyed by the source's class name, such as "DC_ADRESA". A nested class
            // with no copy yet gets a null class here, and CheckClasses() would then refuse any
            // record of a real class in that item, so nested classes have to be copied first.
            auto it = mapped.find(param.Class->GetDataClassId());
            param.Class = it == mapped.end() ? nullptr : it->second;
        }
        cls->InsertItem(item->name, item->type, param, item->count);
        // Set for every copied item, whatever the source item says, so the copy has no temporary
        // items.
        cls->GetItem(item->name)->persistent = true;
    }
    return cls;
}

// The pointers do not own: the classes are made with new and kept for the whole process. Data is
// also an element of All.
struct TClasses {
    std::vector<TQXDataClass *> All;  // in registration order
    TQXDataClass *Data = nullptr;
};

TQXDataClass *Table(TClasses &c, const char *name, DataItem *items, TQXDataInit init = nullptr)
{
    // Adds the class to All at once, unlike CopyClass(), whose results Classes() has to add
    // itself. Since the item table already holds pointers to its nested classes, those must have
    // been made by an earlier call.
    auto *cls = new TQXDataClass(name, 0, items, 0, init);
    c.All.push_back(cls);
    return cls;
}

TClasses &Classes()
{
    // The lambda runs once, on the first call; later calls return the same class pointers.
    // CheckClasses() relies on this, as it compares classes by address.
    static TClasses c = [] {
        RegisterKatastrData();
        TClasses t;
        std::map<std::string, TQXDataClass *> m;
        // Records the copy in `m` under the source's name only after copying, so later copies can
        // map to it but the class being copied cannot find itself.
        auto copy = [&](const char *name, const char *from, uint32_t count, const char *skip) {
            TQXDataClass *cls = CopyClass(name, from, count, skip, m);
            m[from] = cls;
            return cls;
        };
        // Copied first because later classes refer to it, among them the root's "Objednatel" and
        // "Nemovitost". "Stat" is the one item left out.
        TQXDataClass *adresa = copy("DC_SUPER_ADRESA", "DC_ADRESA", 0, "Stat");
        static DataItem soubor[] = {
            Stored("Titulek", QX_STRING), Stored("Druh podkladu", QX_BYTE), Stored("Počet stran"_cz, QX_DWORD),
            Stored("Počet souboru"_cz, QX_DWORD), Stored("Soubor1", QX_FILE), Stored("Soubor2", QX_FILE),
            Stored("Soubor3", QX_FILE), Stored("Soubor4", QX_FILE), Stored("Soubor5", QX_FILE),
            Stored("Soubor6", QX_FILE), Stored("Soubor7", QX_FILE), Stored("Soubor8", QX_FILE),
            Stored("Popis1", QX_STRING), Stored("Popis2", QX_STRING), Stored("Popis3", QX_STRING),
            Stored("Popis4", QX_STRING), Stored("Popis5", QX_STRING), Stored("Popis6", QX_STRING),
            Stored("Popis7", QX_STRING), Stored("Popis8", QX_STRING), Temp("IsDruhFoto1", QX_BOOL),
            Temp("IsDruhFoto2", QX_BOOL), Temp("IsDruhFoto3", QX_BOOL), Temp("IsDruhFoto32", QX_BOOL),
            Temp("IsDruhFoto33", QX_BOOL), Temp("IsDruhFoto4", QX_BOOL), Temp("IsDruhFoto5", QX_BOOL),
            Temp("IsDruhFoto6", QX_BOOL), Temp("IsDruhFoto8", QX_BOOL), {},
        };
        t.All.push_back(adresa);
        TQXDataClass *souborCls = Table(t, "DC_SUPER_SOUBOR", soubor);
        // A static table can use the local souborCls because its initialiser runs when control
        // first gets here, after Table() has returned. The later tables depend on the order of the
        // statements in the same way.
        static DataItem podklad[] = {
            Stored("Podklad", QX_BOOL), Stored("Příloha"_cz, QX_BOOL), Stored("Podatelna", QX_BOOL),
            Stored("Text", QX_STRING), Stored("Počet stran"_cz, QX_DWORD), Stored("Počet stran foto"_cz, QX_DWORD),
            Stored("Počet souboru"_cz, QX_DWORD), Stored("Soubory", QX_LIST, souborCls), {},
        };
        TQXDataClass *podkladCls = Table(t, "DC_SUPER_PODKLAD", podklad);
        static DataItem podklady[] = {Stored("Podklady", QX_LIST, podkladCls), {}};
        TQXDataClass *podkladyCls = Table(t, "DC_SUPER_PODKLADY", podklady);
        m["DC_ADRESA"] = adresa;
        // The order of these copies matters: each one can map only the classes copied above it, so
        // DC_SUPER_LV comes last and can refer to any of the others.
        TQXDataClass *vlastnik = copy("DC_SUPER_LV_VLASTNIK", "DC_LV_VLASTNIK", 0, nullptr);
        TQXDataClass *cast = copy("DC_SUPER_LV_CAST_STAVBY", "DC_LV_CAST_STAVBY", 0, nullptr);
        // Only the first 21 items of the building and, below, the first 31 of the plot belong to
        // the contract. The cut goes by position, so an item inserted early in the cadastre class
        // would push another one out of the copy.
        TQXDataClass *stavba = copy("DC_SUPER_LV_STAVBA", "DC_LV_STAVBA", 21, nullptr);
        TQXDataClass *pozemek = copy("DC_SUPER_LV_POZEMEK", "DC_LV_POZEMEK", 31, nullptr);
        TQXDataClass *jednotka = copy("DC_SUPER_LV_JEDNOTKA", "DC_LV_JEDNOTKA", 0, nullptr);
        TQXDataClass *lv = copy("DC_SUPER_LV", "DC_LV", 0, nullptr);
        for (TQXDataClass *cls : {vlastnik, cast, stavba, pozemek, jednotka, lv})
            t.All.push_back(cls);
        static DataItem op[] = {Stored("Idx", QX_BYTE), Stored("Nazev", QX_STRING), Stored("OP", QX_EXPRESSION),
                                Stored("Typ", QX_BYTE), {}};
        TQXDataClass *opCls = Table(t, "DC_SUPER_OP", op);
        static DataItem jedn[] = {Stored("Typ", QX_BYTE), Stored("Druh", QX_BYTE), Stored("Nazev", QX_STRING),
                                  Stored("Plocha", QX_EXPRESSION), {}};
        // Shared by two lists: "Jednotky" of a DC_SUPER_PODLAZI record and "Plocha jednotky" of a
        // DC_SUPER_OBJECT record. A change to its items affects both.
        TQXDataClass *jednCls = Table(t, "DC_SUPER_JEDNOTKA", jedn);
        static DataItem podlazi[] = {
            Stored("Typ", QX_BYTE), Stored("Idx", QX_BYTE), Stored("Nazev", QX_STRING), Stored("Plocha", QX_EXPRESSION),
            Stored("Uzitna_plocha", QX_EXPRESSION), Stored("Vyska", QX_DOUBLE), Stored("JCena", QX_DOUBLE),
            Stored("Cena", QX_DOUBLE), Stored("Jednotky", QX_LIST, jednCls), {},
        };
        TQXDataClass *podlaziCls = Table(t, "DC_SUPER_PODLAZI", podlazi);
        static DataItem trh[] = {
            Stored("Nazev", QX_STRING), Stored("Main foto", QX_FILE), Stored("Lokalita", QX_STRING),
            Stored("Podlazi", QX_STRING), Stored("Typ stavby", QX_STRING), Stored("Dispozice", QX_STRING),
            Stored("Popis", QX_RICHTEXT), Stored("Zduvodneni KC", QX_RICHTEXT), Stored("Plocha", QX_DOUBLE),
            Stored("Zastavena plocha", QX_DOUBLE), Stored("Vymera", QX_DOUBLE), Stored("OP", QX_DOUBLE),
            Stored("Cena", QX_DOUBLE), Stored("KC", QX_DOUBLE), {},
        };
        TQXDataClass *trhCls = Table(t, "DC_SUPER_POROV_TRH_ITEM", trh);
        static DataItem vynos[] = {Stored("Typ", QX_DWORD), Stored("Nazev", QX_STRING), Stored("Vymera", QX_DOUBLE),
                                   Stored("JCena", QX_DOUBLE), Stored("Hodnota", QX_DOUBLE), Stored("Najem", QX_DOUBLE),
                                   Stored("Urok", QX_DOUBLE), {}};
        // Also used twice, for "Vynosy VA" in DC_SUPER_AC and "Seznam vynos" in DC_SUPER_OBJECT.
        TQXDataClass *vynosCls = Table(t, "DC_SUPER_VYNOS_ITEM", vynos);
        static DataItem hrbitov[] = {Stored("Nazev", QX_STRING), Stored("Typ", QX_BYTE), Stored("Material", QX_BYTE),
                                     Stored("Mnozstvi", QX_EXPRESSION), Stored("Jed cena", QX_DOUBLE), {}};
        TQXDataClass *hrbitovCls = Table(t, "DC_SUPER_HRBITOV_ITEM", hrbitov);
        static DataItem admin[] = {Stored("Text znak", QX_STRING), Stored("Popis", QX_STRING),
                                   Stored("Hodnota", QX_BYTE), Stored("KCP", QX_DOUBLE), Stored("Korekce", QX_INT8),
                                   {}};
        // The element class of three lists in DC_SUPER_AC, "Porovnani vyb PA", "Porovnani trh PA"
        // and "Porovnani pol PA"; only the list an element is in tells them apart.
        TQXDataClass *adminCls = Table(t, "DC_SUPER_POROV_ADMIN_ITEM", admin);
        static DataItem pozemekRow[] = {
            Stored("Typ", QX_DWORD), Stored("Jmeno", QX_STRING), Stored("Parcela", QX_STRING),
            Stored("Jedn cena", QX_DOUBLE), Stored("Rozloha", QX_DOUBLE), Stored("Rozloha 2", QX_DOUBLE),
            Stored("Switch", QX_BOOL), Stored("Uprava", QX_INT16), Stored("Ext data", QX_STRING), {},
        };
        // Not the same class as DC_SUPER_LV_POZEMEK, the cadastre copy. An element of that class
        // in the "Pozemky" list of DC_SUPER_AC is refused, since CheckClasses() wants exactly the
        // declared class.
        TQXDataClass *pozemekRowCls = Table(t, "DC_SUPER_POZEMEK", pozemekRow);
        static DataItem porost[] = {
            Stored("Druh", QX_DWORD), Stored("Typ", QX_BYTE), Stored("Nazev", QX_STRING), Stored("Popis", QX_STRING),
            Stored("Mnozstvi", QX_DOUBLE), Stored("Stari", QX_WORD), Stored("Obmyti", QX_WORD),
            Stored("Srazka", QX_BYTE), Stored("Prirazka", QX_BYTE), Stored("Podil", QX_DOUBLE),
            Stored("Bonita", QX_BYTE), Stored("Zakmeneni", QX_DOUBLE), Stored("SLT", QX_STRING), {},
        };
        TQXDataClass *porostCls = Table(t, "DC_SUPER_POROST", porost);
        static DataItem ac[] = {
            Stored("Druh", QX_BYTE), Stored("Is VPodil", QX_BOOL), Stored("VPodil 1", QX_DWORD),
            Stored("VPodil 2", QX_DWORD), Stored("Is nedstavba", QX_BOOL), Stored("Is radon", QX_BOOL),
            Stored("Popis radon", QX_RICHTEXT), Stored("Is movita stavba", QX_BOOL), Stored("SPodil 1", QX_DWORD),
            Stored("SPodil 2", QX_DWORD), Stored("Typ BH", QX_DWORD), Stored("Konstrukce BH", QX_BYTE),
            Stored("Konstrukce RD", QX_BYTE), Stored("Sklep RD", QX_BYTE), Stored("Krov RD", QX_BYTE),
            Stored("Strecha RD", QX_BYTE), Stored("Patrovy RD", QX_BYTE), Stored("Radovy RD", QX_BYTE),
            Stored("Objekt ING", QX_BYTE), Stored("Konstrukce ING", QX_BYTE), Stored("Typ ING", QX_BYTE),
            Stored("Mnozstvi ING", QX_EXPRESSION), Stored("Hloubka ING", QX_DOUBLE), Stored("Cena JINA", QX_DOUBLE),
            Stored("KI JINA", QX_DOUBLE), Stored("KP JINA", QX_DOUBLE), Stored("Druh VU", QX_WORD),
            Stored("Mnozstvi VU", QX_EXPRESSION), Stored("Procento VU", QX_DOUBLE),
            Stored("Items HR", QX_LIST, hrbitovCls), Stored("Is montaz HR", QX_BOOL), Stored("Zarizeni HR", QX_DOUBLE),
            Stored("Typ ST", QX_BYTE), Stored("Prumer ST", QX_WORD), Stored("Hloubka ST", QX_DOUBLE),
            Stored("Hloubka kop ST", QX_DOUBLE), Stored("El pumpa ST", QX_BYTE), Stored("Man pumpa ST", QX_BYTE),
            Stored("Material DEM", QX_DOUBLE), Stored("Naklady DEM", QX_DOUBLE), Stored("Typ PA", QX_BYTE),
            Stored("Is rekonstrukce PA", QX_BOOL), Stored("Rok rekonstrukce PA", QX_WORD),
            Stored("Porovnani vyb PA", QX_LIST, adminCls),
            Stored("Porovnani trh PA", QX_LIST, adminCls),
            Stored("Porovnani pol PA", QX_LIST, adminCls),
            Stored("Vynosy VA", QX_LIST, vynosCls), Stored("Druh kap VA", QX_BYTE),
            Stored("Oceneni VA", QX_BYTE), Stored("Poz same owner VA", QX_BOOL), Stored("Najem poz VA", QX_DOUBLE),
            Stored("Skupina VA", QX_BYTE), Stored("Zduvodneni skupiny VA", QX_RICHTEXT),
            Stored("Korekce multistavba VA", QX_BYTE), Stored("Obvykle najemne VB", QX_DOUBLE),
            Stored("Sjednane najemne VB", QX_DOUBLE), Stored("Pausalni castka VB", QX_DOUBLE),
            Stored("Doba trvani VB", QX_BYTE), Stored("Pocet let VB", QX_WORD), Stored("Omezeni", QX_DOUBLE),
            Stored("Pozemky", QX_LIST, pozemekRowCls),
            Stored("Porosty", QX_LIST, porostCls), {},
        };
        // Holds its lists by the row classes made above, so it has to come after them and before
        // DC_SUPER_OBJECT, which nests it as "Admin data".
        TQXDataClass *acCls = Table(t, "DC_SUPER_AC", ac);
        static DataItem object[] = {
            Stored("Typ", QX_BYTE), Stored("Name", QX_STRING), Stored("Description", QX_RICHTEXT),
            Stored("Part index", QX_DWORD), Stored("UID", QX_DWORD),
            Stored("Podlazi", QX_LIST, podlaziCls), Stored("OP", QX_LIST, opCls),
            Stored("Plocha jednotky", QX_LIST, jednCls), Stored("Opotrebeni typ", QX_BYTE),
            Stored("Stari", QX_WORD), Stored("Rok v", QX_WORD), Stored("Dalsi zivotnost", QX_WORD),
            Stored("Celkova zivotnost", QX_WORD), Stored("Konstr dlouhe ziv", QX_DOUBLE),
            Stored("Opotrebeni", QX_DOUBLE), Stored("Jednotkova cena", QX_DOUBLE),
            Stored("Admin data", QX_DATAOBJECT, acCls), Stored("Seznam porov", QX_LIST, trhCls),
            Stored("Seznam vynos", QX_LIST, vynosCls), Stored("Procento pronajmuti", QX_DOUBLE),
            Stored("Urok", QX_DOUBLE), Stored("Udrzba H", QX_DOUBLE), Stored("Udrzba P", QX_DOUBLE),
            Stored("Odpisy P", QX_DOUBLE), Stored("Odpisy H", QX_DOUBLE), Stored("Provoz H", QX_DOUBLE),
            Stored("Provoz P", QX_DOUBLE), Stored("Pojisteni H", QX_DOUBLE), Stored("Pojisteni P", QX_DOUBLE),
            Stored("Dan H", QX_DOUBLE), Stored("Ostatni H", QX_DOUBLE), {},
        };
        // A new object starts with its "Admin data" record in place; the lists get nothing from
        // this function.
        TQXDataClass *objectCls = Table(t, "DC_SUPER_OBJECT", object, [](TQXDataObject *o) {
            o->CreateDataObject("Admin data");
        });
        static DataItem data[] = {
            Stored("Metodika", QX_DWORD), Stored("Predmet oceneni", QX_DWORD), Stored("Typ stavby", QX_DWORD),
            Stored("Datum zaměření"_cz, QX_STRING), Stored("Za přítomnosti"_cz, QX_STRING),
            Stored("Datum vyhotovení"_cz, QX_STRING), Stored("Datum započtení"_cz, QX_STRING),
            Stored("Datum objednavky", QX_STRING), Stored("Objednatel", QX_DATAOBJECT, adresa),
            Stored("Nemovitost", QX_DATAOBJECT, adresa), Stored("Nález"_cz, QX_RICHTEXT),
            Stored("Závěrečný text"_cz, QX_RICHTEXT), Stored("Rekonstrukce", QX_DWORD),
            Stored("Technicky stav", QX_BYTE), Stored("Konstrukce", QX_BYTE), Stored("Vytapeni", QX_BYTE),
            Stored("Poloha v obci", QX_DWORD), Stored("Druh dopravy", QX_BYTE),
            Stored("Check negativni vlivy", QX_BOOL), Stored("Check zaplavova oblast", QX_BOOL),
            Stored("Check zanik stavby", QX_BOOL), Stored("Check riziko pristupu", QX_BOOL),
            Stored("Check vecna bremena", QX_BOOL), Stored("Check predkupni pravo", QX_BOOL),
            Stored("Check evidence KN", QX_BOOL), Stored("Check socialni riziko", QX_BOOL),
            Stored("Check ostatni", QX_BOOL), Stored("Check ostatni FP", QX_BOOL), Stored("Check hluk", QX_BOOL),
            Stored("Check znecisteni", QX_BOOL), Stored("Check priroda", QX_BOOL),
            Stored("Check cizi pozemek", QX_BOOL), Stored("Negativni vlivy", QX_RICHTEXT),
            Stored("Zaplavova oblast", QX_RICHTEXT), Stored("Zanik stavby", QX_RICHTEXT),
            Stored("Riziko pristupu", QX_RICHTEXT), Stored("Vecna bremena", QX_RICHTEXT),
            Stored("Predkupni pravo", QX_RICHTEXT), Stored("Evidence KN", QX_RICHTEXT),
            Stored("Ostatni omezeni", QX_RICHTEXT), Stored("Ostatni FP omezeni", QX_RICHTEXT),
            Stored("Socialni riziko", QX_RICHTEXT), Stored("Hluk vibrace", QX_RICHTEXT),
            Stored("Znecisteni", QX_RICHTEXT), Stored("Prirodni rizika", QX_RICHTEXT),
            Stored("Cizi pozemek", QX_RICHTEXT), Stored("Rating rizika", QX_BYTE), Stored("Název"_cz, QX_STRING),
            Stored("Region", QX_BYTE), Stored("Okres", QX_BYTE), Stored("Obec", QX_DWORD),
            Stored("Kód obce"_cz, QX_DWORD), Stored("Kód KU"_cz, QX_DWORD), Stored("Část obce"_cz, QX_STRING),
            Stored("LV", QX_STRING), Stored("Druh casti", QX_BYTE), Stored("Objects", QX_LIST, objectCls),
            Stored("ObjectsF", QX_LIST, objectCls), Stored("Podklady", QX_DATAOBJECT, podkladyCls),
            Stored("Listy vlastnictvi", QX_LIST, lv), Stored("Titulní obrázek"_cz, QX_FILE),
            Stored("Titulní obrázek 2"_cz, QX_FILE), {},
        };
        // Creates the root's three single nested records, the only QX_DATAOBJECT items in its
        // table. A further item of that type needs its own line here if it is to exist from the
        // start.
        t.Data = Table(t, "DC_SUPER_DATA", data, [](TQXDataObject *o) {
            o->CreateDataObject("Objednatel");
            o->CreateDataObject("Nemovitost");
            o->CreateDataObject("Podklady");
        });
        // The registration order of the contract: addresses and attachments, the cadastre
        // copies, then the object classes and the root.
        std::vector<TQXDataClass *> ordered = {adresa, souborCls, podkladCls, podkladyCls, vlastnik, cast,
                                               stavba, pozemek, jednotka, lv};
        // Appends what the list above does not name, in the order it was built. Ten classes are
        // named and twelve follow, from DC_SUPER_OP to DC_SUPER_DATA; the root ends up last
        // because its Table() call is the last one. A new table is therefore registered without
        // being named above.
        for (TQXDataClass *cls : t.All)
            if (std::find(ordered.begin(), ordered.end(), cls) == ordered.end())
                ordered.push_back(cls);
        t.All = ordered;
        return t;
    }();
    return c;
}

[[noreturn]] void Fail(const TQXString &reason)
{
    // ReadImportData() recognises these messages by their first six letters, "Import". If this
    // text is reworded, the comparison there has to change with it, or the prefix appears twice.
    throw EQXException(TQXString("Import se nezdařil: "_cz) + reason);
}

// Every nested record and list element must be of the class its item declares.
void CheckClasses(TQXDataClassObject &o, int depth)
{
    // Walks the declared items of the record's class, going down into nested records and lists and
    // passing over plain values. A record without a class has nothing to compare, so the loop does
    // not run.
    TQXDataClass *cls = o.GetDataClass();
    for (uint32_t i = 0; cls && i < cls->GetCount(); ++i) {
        const DataItem *item = cls->GetItem(i);
        if (item->type == QX_DATAOBJECT) {
            auto *nested = dynamic_cast<TQXDataClassObject *>(o.GetDataObject(item->name));
            // An empty nested item is accepted, because a plug-in may leave items out. List
            // elements are treated more strictly below.
            if (nested == nullptr || nested->GetDataClass() == nullptr)
                continue;
            // Compares addresses, not names: a class that merely has the same items does not pass.
            // For example, a DC_SUPER_AC record in "Objednatel" is refused, because that item
            // declares DC_SUPER_ADRESA.
            if (nested->GetDataClass() != item->param.Class)
                Fail(TQXString("položka "_cz) + item->name + " obsahuje záznam třídy "_cz +
                     nested->GetDataClass()->GetDataClassId() + ".");
            // Goes down only after the class has matched, so the nested record is checked against
            // the table the contract expects.
            CheckClasses(*nested, depth + 1);
        } else if (item->type == QX_LIST) {
            // A missing or empty list passes, as there is no element to compare.
            TQXList *list = o.GetList(item->name);
            for (uint16_t k = 0; list && k < list->GetSize(); ++k) {
                auto *e = dynamic_cast<TQXDataClassObject *>(list->GetItem(k));
                // Unlike a nested item, an element may not be missing: a null one, or one that is
                // not a class record, fails as well. The message then shows "?" where the class
                // name would be, as there is none to read.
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
    // ReadImportData() runs this for every import, so RegisterDataClass() gets the same pointers
    // again and again; building a fresh set for each call would break the comparison by address.
    for (TQXDataClass *cls : Classes().All)
        TQXDataClass::RegisterDataClass(cls);
}

TQXDataClass *GetSuperDataClass()
{
    // Builds the classes when needed but does not register them; reading a record also needs
    // RegisterImportContract().
    return Classes().Data;
}

std::unique_ptr<TQXDataClassObject> ReadImportData(TStream &stream)
{
    // Must come before the read, because the record reader looks nested classes up by name and
    // refuses unknown ones.
    RegisterImportContract();
    // The record need not begin at position 0; the size check and every rewind below count from
    // here.
    const int64_t start = stream.Position();
    static constexpr char kRoot[] = "DC_SUPER_DATA";
    // The array has 14 bytes with its terminating zero; the name in the record has none, hence 13.
    constexpr uint32_t rootLength = sizeof kRoot - 1;
    uint32_t length = 0;
    char name[rootLength] = {};
    // The length and the root name take 4 + 13 = 17 bytes. With 16 or fewer left the import ends
    // here as "no data", before anything is read, and the two reads below cannot run past the end.
    if (stream.Size() - start < int64_t(4 + rootLength))
        Fail("plugin nepředal žádná data."_cz);
    stream.ReadBuffer(&length, 4);
    // The name is read only when the stored length is exactly 13, so a huge length from the
    // plug-in cannot overrun the 13-byte buffer. Otherwise the buffer keeps its zeros and the
    // length test below refuses the data.
    if (length == rootLength)
        stream.ReadBuffer(name, rootLength);
    // Rewinds before judging the name: a refusal leaves the stream as it was found, and Read()
    // gets the record from its length field on.
    stream.SetPosition(start);
    // The buffer has no terminating zero, so the name is compared by length with memcmp, not as a
    // C string.
    if (length != rootLength || std::memcmp(name, kRoot, rootLength) != 0)
        Fail("data pluginu nejsou záznamem třídy DC_SUPER_DATA."_cz);
    // The unique_ptr frees a half-read record when one of the handlers below throws.
    auto data = std::make_unique<TQXDataClassObject>(GetSuperDataClass());
    try {
        data->Read(stream);
        // Runs after the whole record has been read, since it needs the nested records and lists
        // in place.
        CheckClasses(*data, 0);
    } catch (const EQXException &e) {
        stream.SetPosition(start);
        // A refusal from CheckClasses() already went through Fail() and is passed on unchanged. A
        // message from the record reader lacks the opening words and gets them from Fail() below.
        // That throw leaves the function, because a handler of the same try block does not catch
        // it, so the words are added once.
        if (std::strncmp(e.Message().ToCharPtr(), "Import", 6) == 0)
            throw;
        Fail(e.Message());
    } catch (const Exception &e) {
        // Other library errors, such as those of the stream, end the same way: the position is
        // restored and the caller gets an EQXException with the original text after the prefix.
        stream.SetPosition(start);
        Fail(e.Message());
    }
    // The caller owns the record. After success the stream stays where Read() left it, not at the
    // start.
    return data;
}
