/*
 * Values property by the income it yields, in two forms. The full method sums rents, deducts
 * costs, capitalises the profit and from edition 11 on combines it with the cost price;
 * CheckVynosAdmin reports what is missing and ComputeVynosAdmin does the sums, writing some
 * derived figures back into the method's input. The add-on, used below edition 5, halves the sum
 * of a cost price and a capitalised rent: ApplyVynos stores the start prices in the record and
 * MakeVynosOutput later repeats the calculation from them. RegisterVynosAdminKinds has to run
 * before the variants and descriptors can be fetched.
 */
#include "Vynos.h"

#include "AddOns.h"
#include "Konstrukce.h"
#include "Posudek.h"
#include "QXConsistList.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Round.h"
#include "RuleRows.h"
#include "RulesSupport.h"
#include "Vyhlaska.h"

#include <cmath>
#include <limits>

namespace {

// Marks a number that has not been entered. NaN is unequal even to itself, so it has to be tested
// with HasValue, not with ==.
const double NoValue = std::numeric_limits<double>::quiet_NaN();

TQXDataClass *Find(const char *name)
{
    return TQXDataClass::FindDataClass(name);
}

// The add-on's record. The item list is built once, on the first call, and the class of "VPodil"
// is looked up by name at that moment, so that class has to be registered earlier. The two Temp
// prices are the start values ApplyVynos leaves for MakeVynosOutput.
TQXDataClass &DCVynosovaAdmin()
{
    static DataItem items[] = {
        Stored("Is vynos", QX_BOOL),
        Stored("Rocni najemne", QX_DOUBLE),
        Stored("Kapitalizace", QX_DOUBLE),
        Stored("Dan z nemovitosti", QX_DOUBLE),
        Stored("Pojistne nemovitosti", QX_DOUBLE),
        Stored("Procento", QX_DOUBLE),
        Stored("Odpisy", QX_DOUBLE),
        Stored("Udrzba", QX_DOUBLE),
        Stored("Sprava", QX_DOUBLE),
        Stored("Najemne z pozemku", QX_DOUBLE),
        Stored("Druh kap", QX_BYTE),
        Temp("Vychozi cena", QX_DOUBLE),
        Temp("Vychozi cena bez", QX_DOUBLE),
        Stored("VPodil", QX_DATAOBJECT, Find("DC_VLASTNICKY_PODIL")),
        {},
    };
    static TQXDataClass cls("DC_VYNOSOVA_ADMIN", 0, items, 0, &InitVynosovaAdmin);
    return cls;
}

// One rent row. SumRents and CheckRents use only "Hodnota" of it; the other fields have no
// influence on the value computed here.
TQXDataClass &DCVynosItem()
{
    static DataItem items[] = {
        Stored("Typ", QX_DWORD), Temp("Typ str", QX_STRING), Stored("Nazev", QX_STRING), Stored("Vymera", QX_DOUBLE),
        Stored("JCena", QX_DOUBLE), Stored("Hodnota", QX_DOUBLE), Stored("Najem", QX_DOUBLE),
        Stored("Vynosy", QX_EXPRESSION), Stored("Naklady", QX_EXPRESSION), Stored("Zisk", QX_EXPRESSION),
        Stored("DZisk", QX_DOUBLE), Stored("JPC", QX_DOUBLE), Stored("PC", QX_DOUBLE), Stored("Urok", QX_DOUBLE),
        Stored("Take", QX_BOOL), {},
    };
    static TQXDataClass cls("DC_VYNOS_ITEM", 0, items, 0, &InitVynosItem);
    return cls;
}

// Six lists of rent rows with a usual rent for each use. It has no init function, and as its lists
// hold DC_VYNOS_ITEM it has to be registered after that class.
TQXDataClass &DCAnalyza()
{
    static DataItem items[] = {
        Stored("Vynosy obytne", QX_LIST, Find("DC_VYNOS_ITEM")),
        Stored("Vynosy kancelar", QX_LIST, Find("DC_VYNOS_ITEM")),
        Stored("Vynosy sklady", QX_LIST, Find("DC_VYNOS_ITEM")),
        Stored("Vynosy provoz", QX_LIST, Find("DC_VYNOS_ITEM")),
        Stored("Vynosy vyroba", QX_LIST, Find("DC_VYNOS_ITEM")),
        Stored("Vynosy ostatni", QX_LIST, Find("DC_VYNOS_ITEM")),
        Stored("Obvykle najemne obytne", QX_DOUBLE),
        Stored("Obvykle najemne kancelar", QX_DOUBLE),
        Stored("Obvykle najemne sklady", QX_DOUBLE),
        Stored("Obvykle najemne provoz", QX_DOUBLE),
        Stored("Obvykle najemne vyroba", QX_DOUBLE),
        Stored("Obvykle najemne ostatni", QX_DOUBLE),
        Stored("Komentar analyza", QX_RICHTEXT),
        {},
    };
    static TQXDataClass cls("DC_ANALYZA", 0, items);
    return cls;
}

// The full method's input, which also takes some results. While "Is auto poz" or "Is auto stavba"
// is set, ComputeVynosAdmin overwrites the matching area and cost fields; with the flag off it
// reads what was typed there. "Cena" is written on each computation.
TQXDataClass &DCVynosova()
{
    static DataItem items[] = {
        Stored("Vynosy", QX_LIST, Find("DC_VYNOS_ITEM")),
        Stored("Vynosy obvykle", QX_LIST, Find("DC_VYNOS_ITEM")),
        Stored("Druh kap", QX_BYTE),
        Stored("Oceneni", QX_BYTE),
        Stored("Poz same owner", QX_BOOL),
        Stored("Najem poz", QX_DOUBLE),
        Stored("Is auto poz", QX_BOOL),
        Stored("Cena poz", QX_DOUBLE),
        Stored("Celk vymera", QX_DOUBLE),
        Stored("Real vymera", QX_DOUBLE),
        Stored("Is auto stavba", QX_BOOL),
        Stored("Nakl cena", QX_DOUBLE),
        Stored("Nakl cena bez opot", QX_DOUBLE),
        Stored("Zivotnost", QX_WORD),
        Stored("Opravy", QX_DOUBLE),
        Stored("Sprava", QX_DOUBLE),
        Stored("Dane", QX_DOUBLE),
        Stored("Pojistne", QX_DOUBLE),
        Stored("Skupina", QX_BYTE),
        Stored("Zduvodneni skupiny", QX_RICHTEXT),
        Stored("Nakl cena poz", QX_DOUBLE),
        Stored("Najemne z pozemku", QX_DOUBLE),
        Stored("Seznam", QX_LIST, Find("DC_MULTI_ITEM")),
        Stored("Seznam pozemky", QX_LIST, Find("DC_MULTI_ITEM")),
        Stored("Korekce multistavba", QX_BYTE),
        Stored("VPodil", QX_DATAOBJECT, Find("DC_VLASTNICKY_PODIL")),
        Stored("Cena", QX_DOUBLE),
        {},
    };
    static TQXDataClass cls("DC_VYNOSOVA", 0, items, 0, &InitVynosova);
    return cls;
}

// The add-on's output record, filled completely by MakeVynosOutput.
TQXDataClass &DCVynosovaAdminV()
{
    static DataItem items[] = {
        Temp("Paragraf", QX_STRING), Temp("Par min", QX_BYTE), Temp("Is druh kap", QX_BOOL),
        Temp("Druh kap", QX_STRING), Temp("Kapitalizace", QX_DOUBLE), Temp("Odpisy procentem", QX_BOOL),
        Temp("Max proc", QX_DOUBLE), Temp("Odpisy", QX_DOUBLE), Temp("U najemne", QX_DOUBLE),
        Temp("Is nulova cena", QX_BOOL), Temp("Is mod", QX_BOOL), Temp("Cena V", QX_DOUBLE),
        Temp("Cena N", QX_DOUBLE), Temp("Cena C", QX_DOUBLE), {},
    };
    static TQXDataClass cls("DC_VYNOSOVA_ADMIN_V", 0, items);
    return cls;
}

// The full method's output record. "CV", "CN" and "R" are the figures before they are combined,
// "Hodnota" is the value before the ownership share and "Vynosova hodnota" the value after it.
TQXDataClass &DCVynosovaV()
{
    static DataItem items[] = {
        Temp("Druh kap", QX_STRING),
        Temp("Is vynosy obvykle", QX_BOOL),
        Temp("Vynos1", QX_DOUBLE),
        Temp("Vynos2", QX_DOUBLE),
        Temp("Vynos c", QX_DOUBLE),
        Temp("Odpisy", QX_DOUBLE),
        Temp("Udrzba", QX_DOUBLE),
        Temp("Naklady", QX_DOUBLE),
        Temp("HZisk", QX_DOUBLE),
        Temp("Zisk", QX_DOUBLE),
        Temp("Kapitalizace", QX_DOUBLE),
        Temp("Vynosova hodnota", QX_DOUBLE),
        Temp("Real cena", QX_DOUBLE),
        Temp("Minus poz", QX_DOUBLE),
        Temp("Is minus poz", QX_BOOL),
        Temp("Is min", QX_BOOL),
        Temp("Is areal pozemek", QX_BOOL),
        Temp("CV", QX_DOUBLE),
        Temp("CN", QX_DOUBLE),
        Temp("R", QX_DOUBLE),
        Temp("Kombinace", QX_STRING),
        Temp("Hodnota", QX_DOUBLE),
        Temp("Skupina str", QX_STRING),
        Temp("Skupina znak", QX_STRING),
        Temp("Paragraf vynos", QX_BYTE),
        Temp("Priloha kap", QX_BYTE),
        Temp("Priloha skupiny", QX_STRING),
        Temp("Kapit orig", QX_DOUBLE),
        Temp("Kapit uprava", QX_DOUBLE),
        Temp("USED VPODIL", QX_BOOL),
        {},
    };
    static TQXDataClass cls("DC_VYNOSOVA_V", 0, items);
    return cls;
}

// Capitalisation rates in per cent by "Druh kap".
const uint8_t RatesI6[] = {11, 9, 8, 5, 13};
const uint8_t RatesI8[] = {10, 7, 8, 9, 8, 8, 7, 6, 4, 8, 12};
// Differs from RatesI8 only at index 8, the blocks of flats: 5 per cent instead of 4.
const uint8_t RatesI13[] = {10, 7, 8, 9, 8, 8, 7, 6, 5, 8, 12};
// This table and the next two serve the add-on of editions 3, 4 and 5 and are indexed by the
// record's own "Druh kap", not by the full method's.
const uint8_t RatesA3[] = {18, 15, 14, 14, 20};
const uint8_t RatesA4[] = {12, 11, 9, 9, 14};
const uint8_t RatesA5[] = {11, 10, 7, 7, 13};

// A rate of the table; 0 for a "Druh kap" the table does not have (the check reports it).
template <size_t N> double Rate(const uint8_t (&table)[N], uint8_t index)
{
    // The size comes from the array argument, so the bound follows the table. An unset choice of
    // 255 also ends up as 0, hence callers have to test the rate before dividing by it.
    return index < N ? table[index] : 0.0;
}

// The ids are the indexes into RatesI6, so an entry and its rate have to be moved together.
const SelItem PurposeOld[] = {
    {0, "Nemovitosti pro výrobu, skladování a garážování"_cz, nullptr, -1},
    {1, "Nemovitosti pro hromadné ubytování, stravování a obchod"_cz, nullptr, -1},
    {2, "Ostatní nemovitosti"_cz, nullptr, -1},
    {3, "Bytové domy"_cz, nullptr, -1},
    {4, "Majetková práva"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

// The ids index both RatesI8 and RatesI13. The same number means another use here than in
// PurposeOld, for example 3, which is why VynosShortPurpose exists.
const SelItem Purpose8[] = {
    {0, "Nemovitosti pro výrobu a garážování"_cz, nullptr, -1},
    {1, "Nemovitosti pro obchod a administrativu"_cz, nullptr, -1},
    {2, "Nemovitosti pro hromadné ubytování a stravování"_cz, nullptr, -1},
    {3, "Nemovitosti pro dopravu, spoje a školství"_cz, nullptr, -1},
    {4, "Nemovitosti pro kulturu"_cz, nullptr, -1},
    {5, "Nemovitosti pro zdravotnictví"_cz, nullptr, -1},
    {6, "Nemovitosti pro zemědělství"_cz, nullptr, -1},
    {7, "Nemovitosti pro skladování"_cz, nullptr, -1},
    {8, "Bytové domy"_cz, nullptr, -1},
    {9, "Ostatní nemovitosti"_cz, nullptr, -1},
    {10, "Majetková práva"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

const SelItem PurposeAddOn[] = {
    {0, "Stavby pro výrobu a skladování"_cz, nullptr, -1},
    {1, "Stavby pro hromadné ubytování a stravování"_cz, nullptr, -1},
    {2, "Garáže a domy s nájemními byty"_cz, nullptr, -1},
    {3, "Ostatní stavby"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

// Scans up to the SEL_TABLE_END entry, without which the loop would run past the table. An unknown
// id gives an empty text and not null, so the result can go straight into a string.
const char *SelText(const SelItem *table, uint8_t id)
{
    for (; table->id != SEL_TABLE_END; ++table)
        if (table->id == id)
            return table->text;
    return "";
}

struct TGroupText {
    const char *Text;
    const char *Mark;
};
// Indexed by the stored "Skupina", 0 to 5 for A to F. ComputeVynosAdmin tests the index before it
// reads an entry.
const TGroupText Groups[] = {
    {"A) Změny okolí a podmínek s pozitivním dopadem na výnosnost nebo poptávku po oceňocané nemovitosti, nemovitost má rozvojové možnosti"_cz,
     "A)"},
    {"B) Změny okolí a podmínek s pozitivním dopadem na výnosnost nebo poptávku po oceňocané nemovitosti, nemovitost nemá rozvojové možnosti"_cz,
     "B)"},
    {"C) Bez zásadních změn - stabilizovaná oblast, nemovitost má rozvojové možnosti"_cz, "C)"},
    {"D) Bez zásadních změn - stabilizovaná oblast, nemovitost nemá rozvojové možnosti"_cz, "D)"},
    {"E) Změny okolí a podmínek s negativním dopadem na poptávku oceňované nemovitosti, nemovitost má rozvojové možnosti"_cz,
     "E)"},
    {"F) Změny okolí a podmínek s negativním dopadem na poptávku oceňované nemovitosti, nemovitost nemá rozvojové možnosti"_cz,
     "F)"},
};

// Gives null for a missing row as well as for a row whose "Object" is empty or of another type.
// FirstMethod accepts that null, so the two can be chained without a test in between.
TQXObject *NestedObject(TQXDataObject *item)
{
    return item ? dynamic_cast<TQXObject *>(item->GetBasic("Object")) : nullptr;
}

TQXMethod *FirstMethod(TQXObject *object)
{
    return object && object->GetMethodCount() > 0 ? object->GetMethod(0) : nullptr;
}

// Sum of the rows' rents that are numbers, each rounded to hundredths.
double SumRents(TQXList *rows)
{
    double sum = 0;
    for (uint16_t i = 0; i < RowCount(rows); ++i)
        if (TQXDataObject *row = RowAt(rows, i)) {
            const double h = row->GetDouble("Hodnota");
            // Rounding each row before adding keeps the total equal to the sum of the rounded
            // rows: 10.004 twice gives 20.00, not 20.01.
            if (HasValue(h))
                sum += RoundToHundredths(h);
        }
    return sum;
}

// Adds one error per row whose rent is missing or 0, so three blank rows give three messages. An
// empty list passes silently; the caller has to test for that itself.
void CheckRents(TQXList *rows, TQXConsistList &list, const char *where)
{
    for (uint16_t i = 0; i < RowCount(rows); ++i)
        if (TQXDataObject *row = RowAt(rows, i)) {
            const double h = row->GetDouble("Hodnota");
            if (!HasValue(h) || h == 0)
                list.AddError("není vyplněn výnos"_cz, where);
        }
}

// Values the buildings (or land) of the complex at cost: items whose check fails are left out
// ("Status" 0). Adds the cost prices without KP and without wear.
void ValueComplexItems(TQXList *items, double &withoutKp, double *withoutWear)
{
    for (uint16_t i = 0; i < RowCount(items); ++i) {
        TQXDataObject *item = RowAt(items, i);
        TQXMethod *m = FirstMethod(NestedObject(item));
        if (m == nullptr)
            continue;
        // A fresh list for each item, so that the errors of one do not leave out the next.
        TQXConsistList own;
        m->IsConsistent(own);
        if (own.IsError()) {
            item->SetInt8("Status", 0);
            // The skipped item keeps whatever "Cena" it had; only its "Status" tells that the
            // figure is not in the total.
            continue;
        }
        TQuickValues q{};
        m->Calc(q);
        // Adds to the caller's totals, which therefore have to start at 0. The totals use the cost
        // price, while the "Cena" stored with the item is q.CC, so the stored prices need not add
        // up to the total.
        withoutKp += q.NakladovaCena;
        if (withoutWear)
            *withoutWear += q.NakladovaBezOpotrebeni;
        item->SetInt8("Status", -1);
        item->SetDouble("Cena", q.CC);
    }
}

// Rate is in per cent, Cap is an amount of money, and MaxPercent repeats the cap's percentage for
// the output only.
struct TAddOnRate {
    double Rate = 0;
    double Cap = 0;
    double MaxPercent = 0;
};

// Rate and cap of the add-on for edition e (1 to 5; later editions as 5).
TAddOnRate AddOnRate(TQXDataObject *data, uint8_t e, double price, double priceWithoutWear)
{
    const uint8_t kind = data->GetByte("Vynos.Druh kap");
    // Editions 1 and 2 take the typed rate and cap the costs by the price with wear; the later
    // ones read the rate from a table and cap by the price without wear. A price without wear of
    // 1,200,000 in edition 4 gives a cap of 42,000.
    if (e <= 2)
        return {NumberOr0(data->GetDouble("Vynos.Kapitalizace")), price * 0.04, 4};
    if (e == 3)
        return {Rate(RatesA3, kind), priceWithoutWear * 0.03, 3};
    if (e == 4)
        return {Rate(RatesA4, kind), priceWithoutWear * 0.035, 3.5};
    return {Rate(RatesA5, kind), priceWithoutWear * 0.035, 3.5};
}

// U is the net rent after the costs counted, C those costs, L the capitalised rent and S its sum
// with the cost price. S is not halved yet; ApplyVynos does that.
struct TAddOnResult {
    double U = 0, C = 0, L = 0, S = 0;
    bool Capped = false;
};

// Steps 4 to 7 of the add-on: net rent, capped costs, income value and the sum.
TAddOnResult AddOnValue(TQXDataObject *data, const TAddOnRate &rate, double price)
{
    TAddOnResult r;
    // Example for edition 4, purpose 0 (12 per cent), price 1,000,000 and 1,200,000 without wear:
    // rent 110,000 less tax 5,000 and insurance 3,000 leaves 102,000. Costs of 50,000 are cut to
    // the cap of 42,000, so U is 60,000 with no land rent, L is 500,000 and S is 1,500,000.
    const double U0 = NumberOr0(data->GetDouble("Vynos.Rocni najemne")) -
                      NumberOr0(data->GetDouble("Vynos.Dan z nemovitosti")) -
                      NumberOr0(data->GetDouble("Vynos.Pojistne nemovitosti"));
    r.C = NumberOr0(data->GetDouble("Vynos.Odpisy")) + NumberOr0(data->GetDouble("Vynos.Udrzba")) +
          NumberOr0(data->GetDouble("Vynos.Sprava"));
    if (r.C > rate.Cap) {
        r.C = rate.Cap;
        r.Capped = true;
    }
    r.U = RoundToCents(U0 - NumberOr0(data->GetDouble("Vynos.Najemne z pozemku")) - r.C);
    // A rate of 0 capitalises nothing (the check reports the missing rate).
    if (r.U > 0 && rate.Rate > 0) {
        r.L = RoundToUnits(r.U / rate.Rate * 100);
        r.S = RoundToUnits(price + r.L);
    } else {
        // With no positive net rent the sum is the cost price alone, so ApplyVynos ends at half of
        // it: 1,000,000 gives 500,000.
        r.S = price;
    }
    return r;
}

// The descriptors of the costs valued inside the method.
enum TDescKind { BUILDINGS, LAND };
// DecreeMethod is a function and not the method itself, so the constant table does not make any
// decree's method; Descriptor calls it on first use.
struct TDescRow {
    const char *Id;
    uint8_t D;
    TDescKind Kind;
    TQXMMethod *(*DecreeMethod)();
};
// The order matters: the getters at the end address rows by number and registration treats row 0
// differently. A row inserted in the middle would shift them, so new ones belong at the end, with
// DescCount following by itself.
const TDescRow DescRows[] = {
    {"Vyhl338VynosAdminMD", 6, BUILDINGS, &GetVyhlaska338Method},
    {"Vyhl325VynosAdminMD", 7, BUILDINGS, &GetVyhlaska325Method},
    {"Vyhl540VynosAdminMD", 8, BUILDINGS, &GetVyhlaska540Method},
    {"Vyhl452VynosAdminMD", 9, BUILDINGS, &GetVyhlaska452Method},
    {"Vyhl640VynosAdminMD", 10, BUILDINGS, &GetVyhlaska640Method},
    {"Vyhl617VynosAdminMD", 11, BUILDINGS, &GetVyhlaska617Method},
    {"Vyhl617VynosAdminPozemekMD", 11, LAND, &GetVyhlaska617Method},
    {"Vyhl76VynosAdminMD", 12, BUILDINGS, &GetVyhlaska76Method},
    {"Vyhl76VynosAdminPozemekMD", 12, LAND, &GetVyhlaska76Method},
    {"Vyhl003VynosAdminMD", 13, BUILDINGS, &GetVyhlaska3Method},
    {"Vyhl003VynosAdminPozemekMD", 13, LAND, &GetVyhlaska3Method},
};
constexpr size_t DescCount = sizeof DescRows / sizeof DescRows[0];

// Linked is kept apart from Descriptors because a descriptor is created at registration but gets
// its decree method and variants only when first fetched.
struct TRegistered {
    TQXMVariant *Variants[3] = {};
    TQXMethodDesc *Descriptors[DescCount] = {};
    bool Linked[DescCount] = {};
};

TRegistered &Registered()
{
    static TRegistered r;
    return r;
}

// Returns the descriptor of row i, linked on the first request, or null before registration. A
// variant that FindVariant does not know at that moment is left out and not looked for again, so
// the building and land kinds have to be registered before a getter is first called.
TQXMethodDesc *Descriptor(size_t i)
{
    TRegistered &r = Registered();
    TQXMethodDesc *d = r.Descriptors[i];
    if (d == nullptr || r.Linked[i])
        return d;
    d->DecreeMethod = DescRows[i].DecreeMethod();
    static const char *const buildings[] = {"Budova",   "Hala",   "Ing stavba", "Vedlejsi stavba",
                                            "Garáž"_cz, "Studna", "Uprava",     "Jina stavba"};
    if (DescRows[i].Kind == LAND) {
        // Edition 13 values the land with "Pozemky 8", the land rows of 11 and 12 with "Pozemky
        // 7".
        if (TQXMVariant *v = TQXRegReviewHierarchy::FindVariant(DescRows[i].D == 13 ? "Pozemky 8" : "Pozemky 7"))
            d->AddVariant(v, v->Name.ToCharPtr(), "");
    } else {
        for (const char *id : buildings)
            if (TQXMVariant *v = TQXRegReviewHierarchy::FindVariant(id))
                d->AddVariant(v, v->Name.ToCharPtr(), "");
    }
    // Without this mark the next call would add the same variants a second time.
    r.Linked[i] = true;
    return d;
}

}  // namespace

// The figures start as not entered instead of 0. CheckRents reports either, but SumRents skips a
// missing one.
void InitVynosItem(TQXDataObject *data)
{
    data->SetDword("Typ", 0xFFFFFFFFu);
    for (const char *item : {"Vymera", "JCena", "Hodnota", "Najem", "Urok"})
        data->SetDouble(item, NoValue);
    data->SetBool("Take", true);
}

// With both automatic flags on, the first computation fills the land and building figures from the
// document and the lists. Group 2 is C, a stable area with room for development. The life of 30
// years and the repairs of 0.5 per cent count only in editions 8 to 10.
void InitVynosova(TQXDataObject *data)
{
    data->SetByte("Druh kap", 0);
    data->SetByte("Oceneni", 0);
    data->SetBool("Poz same owner", true);
    data->SetBool("Is auto poz", true);
    data->SetBool("Is auto stavba", true);
    data->SetWord("Zivotnost", 30);
    data->SetDouble("Opravy", 0.5);
    data->SetByte("Skupina", 2);
    data->SetByte("Korekce multistavba", 0);
    data->CreateDataObject("VPodil");
}

// The preset 14 per cent has an effect only in editions 1 and 2, since AddOnRate takes the later
// rates from tables.
void InitVynosovaAdmin(TQXDataObject *data)
{
    data->SetDouble("Kapitalizace", 14.0);
    data->SetByte("Druh kap", 0);
    data->CreateDataObject("VPodil");
}

void RegisterVynosAdminKinds()
{
    TRegistered &r = Registered();
    // A repeated call ends here, so the classes, variants and descriptors are made once.
    if (r.Variants[0])
        return;
    RegisterAddOnClasses();
    RegisterStructureClasses();
    // Item lists resolve nested classes by name while they are built, so DC_VYNOS_ITEM has to come
    // before DCAnalyza and DCVynosova, whose lists hold it.
    RegisterDataClassesInOrder(
        {&DCVynosovaAdmin, &DCVynosItem, &DCAnalyza, &DCVynosova, &DCVynosovaAdminV, &DCVynosovaV});
    static const char *const ids[] = {"Výnosová metoda 1"_cz, "Výnosová metoda 2"_cz, "Výnosová metoda 3"_cz};
    static const char *const templates[] = {"VynosAdmin1", "VynosAdmin2", "VynosAdmin3"};
    // The three variants share classes, check and computation; they differ only in id, template
    // and number.
    for (uint8_t n = 0; n < 3; ++n)
        r.Variants[n] = new TQXMVariant(ids[n], 103, 25, nullptr, nullptr, templates[n], n, &DCVynosova(),
                                        &DCVynosovaV(), &CheckVynosAdmin, nullptr, &ComputeVynosAdmin, false, nullptr);
    for (size_t i = 0; i < DescCount; ++i) {
        const char *name = DescRows[i].Kind == LAND ? "Výnosová metoda - pozemek v areálu"_cz
                                                    : "Výnosová metoda - náklady pro odpisy"_cz;
        auto *d = new TQXMethodDesc(DescRows[i].D, DescRows[i].Id, name, nullptr);
        d->DefaultUsed = true;
        // Costs valued for the income method leave KP out; the first edition's are not marked.
        if (i != 0)
            MarkIncomeDescriptor(d);
        r.Descriptors[i] = d;
    }
}

// Null for a number above 2, and for 0 to 2 too while RegisterVynosAdminKinds has not run.
TQXMVariant *GetVynosAdminVariant(uint8_t number)
{
    return number < 3 ? Registered().Variants[number] : nullptr;
}

const SelItem *GetVynosPurposeSelItems(uint8_t D)
{
    // The switch at edition 8 is the same as for the rates in ComputeVynosAdmin; moving one alone
    // would pair a purpose with another purpose's rate.
    return IsVyhlaskaAtLeast(D, 8) ? Purpose8 : PurposeOld;
}

const SelItem *GetVynosAddOnPurposeSelItems()
{
    return PurposeAddOn;
}

// Turns ids 5 to 10 of the long list into the short list's: 7, storage, becomes 0 and 8, blocks of
// flats, becomes 3. Ids 0 to 4 pass unchanged, as they may already be short ones, so applying it
// twice does no harm. 255 passes through as well.
uint8_t VynosShortPurpose(uint8_t value)
{
    static const uint8_t map[] = {2, 0, 0, 3, 2, 4};  // 5 to 10
    return value >= 5 && value <= 10 ? map[value - 5] : value;
}

// Findings go into the list; the return value is 0 whatever is found. The method also has a side
// effect on the nested objects, described at the loop below.
int CheckVynosAdmin(TQXMethod *method, TQXConsistList &list)
{
    TQXDataObject &in = method->Data;
    const uint8_t d = GetVyhlaskaOfMethod(method);
    for (const char *name : {"Seznam", "Seznam pozemky"}) {
        TQXList *items = in.GetList(name);
        for (uint16_t i = 0; i < RowCount(items); ++i)
            if (TQXObject *object = NestedObject(RowAt(items, i))) {
                // The nested objects and their methods get this method's review before they are
                // checked further down. ComputeVynosAdmin values the same objects but does not set
                // it.
                object->Review = method->Review;
                for (uint16_t m = 0; m < object->GetMethodCount(); ++m)
                    object->GetMethod(m)->Review = method->Review;
            }
    }
    if (in.GetByte("Oceneni") == 255)
        list.AddError("není zadán typ(paragraf) ocenění"_cz, "Oceneni");
    TQXList *rents = in.GetList("Vynosy");
    if (RowCount(rents) == 0)
        list.AddError("není vyplněn žádný výnos"_cz, "Vynosy");
    CheckRents(rents, list, "Vynosy");
    // The usual rents are tested only for valuation type 1, the one case in which
    // ComputeVynosAdmin adds them.
    if (in.GetByte("Oceneni") == 1)
        CheckRents(in.GetList("Vynosy obvykle"), list, "Vynosy obvykle");
    TQXList *items = in.GetList("Seznam");
    for (uint16_t i = 0; i < RowCount(items); ++i) {
        TQXMethod *m = FirstMethod(NestedObject(RowAt(items, i)));
        if (m == nullptr)
            continue;
        TQXConsistList own;
        m->IsConsistent(own);
        // Even errors of a building are passed on as warnings, because ValueComplexItems leaves a
        // failing building out of the sum and the income valuation can still go on.
        for (unsigned k = 0; k < own.Count(); ++k) {
            const TQXConsistItem item = own.GetItem(k);
            TQXString text("Nákladové ocenění - stavby - "_cz);
            text += item.Text;
            list.AddWarning(text, item.Where);
        }
    }
    // Below edition 8 a purpose outside the short list is not reported unless it is 255, since the
    // computation maps it or falls back to purpose 0.
    const uint8_t kind = in.GetByte("Druh kap");
    if (kind == 255)
        list.AddError("není zadán účel užití stavby"_cz, "Druh kap");
    else if (IsVyhlaskaAtLeast(d, 8) && kind > 10)
        // Beyond the rate tables the rate would be 0 and the capitalisation divide by it.
        list.AddError("účel užití stavby nemá v tabulce míru kapitalizace"_cz, "Druh kap");
    // Limited to editions 8 to 10, the only ones whose depreciation is computed from the further
    // life.
    if (IsVyhlaskaBetween(d, 8, 10) && in.GetWord("Zivotnost") == 0)
        // A further life of 0 years leaves no period to spread the depreciation over.
        list.AddError("zbývající životnost stavby musí být větší než 0 let"_cz, "Zivotnost");
    return 0;
}

// Profit is rent less costs, and profit over rate gives the value. It is not a read-only step: it
// updates input fields and the nested items as it goes. A null out skips the detailed record but
// not those updates. The return value already includes the ownership share.
double ComputeVynosAdmin(TQXMethod *method, TQuickValues &values, TQXDataObject *out)
{
    TQXDataObject &in = method->Data;
    const uint8_t d = GetVyhlaskaOfMethod(method);
    // Type 1 adds the usual rents and, from edition 8, half a point to the rate. Type 2 skips the
    // deduction for owned land and, from edition 11, counts the land's cost price in with the
    // buildings.
    const uint8_t oceneni = in.GetByte("Oceneni");

    // 1. Rents.
    const double V1 = SumRents(in.GetList("Vynosy"));
    double V2 = 0;
    bool usual = false;
    if (oceneni == 1) {
        V2 = SumRents(in.GetList("Vynosy obvykle"));
        usual = RowCount(in.GetList("Vynosy obvykle")) > 0;
    }
    const double Vc = RoundToCents(V1 + V2);

    // 2. Start values.
    double N = 0, odpisy = 0, udrzba = 0, realCena = 0, minusPoz = 0, CN = 0, CNbez = 0, CNpoz = 0;
    // Both branches below replace K. kapitOrig keeps its 10 unless the correction of edition 13
    // applies, so it is meaningful only when kapitUprava is not 0.
    double K = 10, kapitOrig = 10, kapitUprava = 0, m = 0;
    bool isMinusPoz = false;
    uint8_t kind = in.GetByte("Druh kap");
    const SelItem *purposes = GetVynosPurposeSelItems(d);

    if (IsVyhlaskaAtLeast(d, 8)) {
        K = IsVyhlaskaAtLeast(d, 13) ? Rate(RatesI13, kind) : Rate(RatesI8, kind);
        if (IsVyhlaskaAtLeast(d, 13)) {
            // Example: blocks of flats in edition 13 start at 5, correction 1 makes it 5.5, and
            // valuation type 1 then raises it to 6. The original 5 is kept for the output.
            const uint8_t k = in.GetByte("Korekce multistavba");
            if (k == 1 || k == 2) {
                kapitOrig = K;
                kapitUprava = k == 1 ? 0.5 : -0.5;
                K += kapitUprava;
            }
        }
        // The least profit as a share of the rents: 0.4 here for editions 8 to 10, raised to 0.5
        // below from edition 11, and 0.3 in the editions before 8.
        m = 0.4;
        if (oceneni == 1)
            K += 0.5;
        // Land.
        if (!in.GetBool("Poz same owner")) {
            // Land of another owner costs its actual rent; the owner's own land is charged a
            // notional 5 per cent of its price in the other branch.
            N += RoundToHundredths(NumberOr0(in.GetDouble("Najem poz")));
        } else if (oceneni != 2) {
            double area = NumberOr0(in.GetDouble("Celk vymera"));
            double price = NumberOr0(in.GetDouble("Cena poz"));
            if (in.GetBool("Is auto poz")) {
                // Replaces both the price and, through the reference, the area; they are then
                // stored so that the input shows the figures used.
                price = GetIncomeLandPrice(method->Object, area);
                in.SetDouble("Celk vymera", area);
                in.SetDouble("Cena poz", price);
            }
            // Guards the division by the area. Land of 1,200 units priced at 600,000 with 400
            // really used gives realCena 200,000 and a deduction of 10,000.
            if (area > 0.05) {
                realCena = RoundToCents(price * NumberOr0(in.GetDouble("Real vymera")) / area);
                minusPoz = RoundToCents(realCena * 0.05);
                N += minusPoz;
                isMinusPoz = true;
            }
        }
        // Buildings and land of the complex at cost.
        if (in.GetBool("Is auto stavba")) {
            // Both totals are still 0 at this point, which ValueComplexItems relies on because it
            // adds to them.
            ValueComplexItems(in.GetList("Seznam"), CN, &CNbez);
            in.SetDouble("Nakl cena", CN);
            in.SetDouble("Nakl cena bez opot", CNbez);
            ValueComplexItems(in.GetList("Seznam pozemky"), CNpoz, nullptr);
            in.SetDouble("Nakl cena poz", CNpoz);
        } else {
            CN = NumberOr0(in.GetDouble("Nakl cena"));
            CNbez = NumberOr0(in.GetDouble("Nakl cena bez opot"));
        }
        // Costs.
        if (IsVyhlaskaAtLeast(d, 11)) {
            m = 0.5;
            // From edition 11 a flat 40 per cent of the rents replaces the depreciation, repairs,
            // management, taxes and insurance that the earlier editions add up one by one.
            odpisy = RoundToCents(Vc * 0.4);
            N += odpisy;
        } else {
            const uint16_t life = in.GetWord("Zivotnost");
            // A life of 0 years would divide by 0: no depreciation (the check reports it).
            if (life != 0xFFFF && life != 0) {
                // The yearly payment that, at 3 per cent interest, grows to the cost price by the
                // end of the life. A price of 1,000,000 over 30 years gives 21,019.26.
                odpisy = RoundToCents(CN * 0.03 / (std::pow(1.03, life) - 1));
                N += odpisy;
            }
            // "Opravy" is a percentage of the price without wear: 0.5 of 1,200,000 is 6,000.
            udrzba = RoundToCents(NumberOr0(in.GetDouble("Opravy")) * CNbez * 0.01);
            N += udrzba;
            N += RoundToHundredths(NumberOr0(in.GetDouble("Sprava"))) +
                 RoundToHundredths(NumberOr0(in.GetDouble("Dane"))) +
                 RoundToHundredths(NumberOr0(in.GetDouble("Pojistne")));
        }
    } else {
        // a purpose of the long list kept from a later edition is the short list's one of the
        // same use, stored so that the page and every output read the same purpose
        if (d == 6 || d == 7) {
            kind = VynosShortPurpose(kind);
            in.SetByte("Druh kap", kind);
        }
        // Whatever is still outside the five rates, 255 included, is valued as purpose 0, so the
        // rate cannot be 0 here.
        if (kind > 4)
            kind = 0;
        K = Rate(RatesI6, kind);
        m = 0.3;
        // These editions count a flat 20 per cent of the rents as costs, plus the land rent;
        // nothing was added to N before, so it is assigned.
        N = RoundToCents(Vc * 0.2) + RoundToHundredths(NumberOr0(in.GetDouble("Najemne z pozemku")));
    }

    // 5. Profit.
    double zisk = RoundToCents(Vc - N);
    const double hzisk = zisk;
    bool isMin = false;
    // The profit is not allowed below the share m of the rents, which also rules out a negative
    // one. Rents of 100,000 with costs of 65,000 leave 35,000, but with m of 0.5 the profit used
    // is 50,000. hzisk keeps the 35,000 for the output.
    if (Vc * m > zisk) {
        zisk = Vc * m;
        isMin = true;
    }
    const bool areal = IsVyhlaskaAtLeast(d, 11) && oceneni == 2;
    // The land has to join CN before R is formed below, or the combination would compare the
    // income with the buildings alone.
    if (areal)
        CN += CNpoz;

    // 6, 7. Value; a rate of 0 (a purpose without a rate) capitalises nothing.
    const double capitalised = K > 0 ? RoundToUnits(100 * zisk / K) : 0;
    double value = capitalised, CV = 0, R = 0;
    TQXString kombinace;
    if (IsVyhlaskaAtLeast(d, 11)) {
        CV = capitalised;
        R = std::fabs(CV - CN);
        const uint8_t g = in.GetByte("Skupina");
        // Groups share columns: A alone, B with C, D with E, and F. A value above 4, also an unset
        // one, takes the last column.
        const int col = g == 0 ? 0 : g <= 2 ? 1 : g <= 4 ? 2 : 3;
        struct TCell {
            double F;
            const char *Text;
        };
        // Taken when the income value exceeds the cost price: only a small part of the difference
        // is subtracted. With CV 1,000,000, CN 625,000 and group 2 the result is 981,250.
        static const TCell above[] = {
            {0, "CV"}, {-0.05, "CV - 0.05 R"}, {-0.10, "CV - 0.10 R"}, {-0.15, "CV - 0.15 R"}};
        // Taken when the income value is at or below the cost price; if they are equal, R is 0 and
        // CV stands. With CV 625,000, CN 1,000,000 and group 2, R is 375,000 and the result
        // 737,500; the table for a complex with land gives 681,250.
        static const TCell below[] = {{0.50, "CV + 0.50 R"}, {0.30, "CV + 0.30 R"}, {0.10, "CV + 0.10 R"}, {0, "CV"}};
        static const TCell belowAreal[] = {
            {0.30, "CV + 0.30 R"}, {0.15, "CV + 0.15 R"}, {0.05, "CV + 0.05 R"}, {0, "CV"}};
        const TCell &cell = CV > CN ? above[col] : areal ? belowAreal[col] : below[col];
        value = cell.F == 0 ? CV : RoundToCents(CV + cell.F * R);
        kombinace = TQXString(cell.Text);
    }

    // 8. Quick values and the ownership share.
    values.CenaBezUprav = value;
    values.NakladovaBezUprav = value;
    const double before = value;
    bool shared = false;
    double factor = 1;
    value = ApplyVPodil(&in, d, value, shared, factor);
    values.Requested = QV_CC;
    // The income value is not split into steps for wear or protection, so these price fields all
    // receive the same figure.
    values.CC = values.CenaBezOpotrebeni = values.CenaPoPamatce = values.NakladovaCena = values.NakladovaBezOpotrebeni =
        value;

    // 9. Result.
    if (out) {
        // Uses the purpose after the mapping above, so the text belongs to the rate that was
        // applied.
        out->SetString("Druh kap", TQXString(SelText(purposes, kind)));
        const bool d13 = IsVyhlaskaAtLeast(d, 13);
        out->SetByte("Paragraf vynos", d13 ? 23 : 22);
        out->SetByte("Priloha kap", d13 ? 16 : 15);
        out->SetString("Priloha skupiny", TQXString(d13 ? "17" : "15a"));
        out->SetBool("Is vynosy obvykle", usual);
        out->SetDouble("Vynos1", V1);
        out->SetDouble("Vynos2", V2);
        out->SetDouble("Vynos c", Vc);
        out->SetDouble("Naklady", N);
        out->SetDouble("Odpisy", odpisy);
        out->SetDouble("Udrzba", udrzba);
        out->SetDouble("Real cena", realCena);
        out->SetDouble("Minus poz", minusPoz);
        out->SetBool("Is minus poz", isMinusPoz);
        out->SetDouble("HZisk", hzisk);
        out->SetDouble("Zisk", zisk);
        out->SetDouble("Kapitalizace", K);
        out->SetDouble("Kapit orig", kapitOrig);
        out->SetDouble("Kapit uprava", kapitUprava);
        out->SetDouble("Vynosova hodnota", value);
        out->SetBool("USED VPODIL", shared);
        out->SetBool("Is min", isMin);
        out->SetBool("Is areal pozemek", areal);
        out->SetDouble("CV", CV);
        out->SetDouble("CN", CN);
        out->SetDouble("R", R);
        out->SetDouble("Hodnota", before);
        out->SetString("Kombinace", kombinace);
        const uint8_t g = in.GetByte("Skupina");
        out->SetString("Skupina str", TQXString(g < 6 ? Groups[g].Text : ""));
        out->SetString("Skupina znak", TQXString(g < 6 ? Groups[g].Mark : ""));
    }
    in.SetDouble("Cena", value);
    return value;
}

// Adds up the price and area of the document's land for the income method. Area is an output and
// is reset even when there is no object or review. The land pass has to come first, because the
// pass over the growths needs the land ids and the number of land methods.
double GetIncomeLandPrice(TQXObject *object, double &area)
{
    double price = 0;
    area = 0;
    TQXReview *review = object ? object->Review : nullptr;
    if (review == nullptr)
        return 0;
    std::vector<uint32_t> landIds;
    unsigned landMethods = 0;
    const uint16_t count = review->GetObjectCount();
    // A missing object or section gives an empty code that matches neither group, so the loops
    // pass over it before they use the pointer.
    auto group = [](TQXObject *o) { return o && o->Section ? o->Section->GroupCode : TQXString(); };
    for (uint16_t i = 0; i < count; ++i) {
        TQXObject *o = review->GetObject(i);
        if (!(group(o) == TQXString("SG_POZEMKY")))
            continue;
        o->GetPrice();
        for (uint16_t k = 0; k < o->GetMethodCount(); ++k) {
            TQXMethod *m = o->GetMethod(k);
            if (m == nullptr || m->Variant == nullptr || m->Variant->Kind != 19)
                continue;
            ++landMethods;
            // One entry per method, so an object with two land methods appears twice; the list is
            // only searched, and repeats do not matter.
            landIds.push_back(o->Data.GetDword("UID"));
            TQXConsistList own;
            m->IsConsistent(own);
            // The figures in q are dropped; what counts is read from the method's own data
            // afterwards. A method with errors is not calculated again, yet the figures stored in
            // it are still added.
            if (!own.IsError()) {
                TQuickValues q{};
                m->Calc(q);
            }
            price += NumberOr0(m->Data.GetDouble("Cena4Vynos"));
            area += NumberOr0(m->Data.GetDouble("Vymera4Vynos"));
        }
    }
    for (uint16_t i = 0; i < count; ++i) {
        TQXObject *o = review->GetObject(i);
        if (!(group(o) == TQXString("SG_POROSTY")))
            continue;
        o->GetPrice();
        for (uint16_t k = 0; k < o->GetMethodCount(); ++k) {
            TQXMethod *m = o->GetMethod(k);
            if (m == nullptr || m->Variant == nullptr || m->Variant->Kind != 20)
                continue;
            // With one land method at most, each growth counts. With several, only a growth whose
            // "ID Pozemku" names one of the land objects found is added, so growths on other land
            // stay out.
            bool take = landMethods <= 1;
            for (uint32_t id : landIds)
                take = take || id == m->Data.GetDword("ID Pozemku");
            if (take)
                price += NumberOr0(m->Data.GetDouble("NCena"));
        }
    }
    return price;
}

double ApplyVynos(TQXDataObject *data, uint8_t D, double price, double priceWithoutWear, bool &used,
                  double &incomeValue)
{
    // Both outputs are set before the first return, so a caller can read them in each case;
    // without the add-on the income value equals the cost price.
    incomeValue = price;
    used = false;
    if (IsSubmethodologyVyhlaska(D) || IsVyhlaskaAtLeast(D, 5) || data->GetDataObject("Vynos") == nullptr)
        return price;
    used = data->GetBool("Vynos.Is vynos");
    if (!used)
        return price;
    // MakeVynosOutput reads these two back, so they are stored before anything is computed.
    data->SetDouble("Vynos.Vychozi cena", price);
    data->SetDouble("Vynos.Vychozi cena bez", priceWithoutWear);
    const TAddOnRate rate = AddOnRate(data, D & VYHLASKA_EDITION_MASK, price, priceWithoutWear);
    const TAddOnResult r = AddOnValue(data, rate, price);
    incomeValue = r.L;
    // The mean of the cost price and the capitalised rent: 1,000,000 and 500,000 give 750,000.
    return RoundToUnits(r.S * 0.5);
}

int CheckVynosAddOn(TQXDataObject *record, TQXConsistList &list, uint8_t D)
{
    // A missing record or one with the add-on switched off is valid and yields no findings.
    if (record == nullptr || !record->GetBool("Is vynos"))
        return 0;
    const double rent = record->GetDouble("Rocni najemne");
    if (!HasValue(rent) || rent == 0)
        list.AddError("Musí být vyplněna položka roční nájemné."_cz, "Rocni najemne");
    const double rate = record->GetDouble("Kapitalizace");
    // A typed rate is needed only in editions 1 and 2; the later ones take it from the tables by
    // purpose.
    if (IsVyhlaskaBefore(D, 3) && (!HasValue(rate) || rate == 0))
        list.AddError("Musí být vyplněna položka kapitalizace."_cz, "Kapitalizace");
    // The tables of editions 3 to 5 have five rates.
    if (IsVyhlaskaBetween(D, 3, 5) && record->GetByte("Druh kap") > 4)
        list.AddError("Musí být vybrán účel užití stavby."_cz, "Druh kap");
    return 0;
}

// Repeats the calculation instead of keeping its steps, so ApplyVynos has to have run on the same
// data first. Start prices that are missing count as 0 and would give an empty-looking result.
TQXDataObject *MakeVynosOutput(TQXDataObject *data, uint8_t D)
{
    auto *out = TQXDataClassObject::CreateDCO(&DCVynosovaAdminV());
    const uint8_t e = D & VYHLASKA_EDITION_MASK;
    const double price = NumberOr0(data->GetDouble("Vynos.Vychozi cena"));
    const double without = NumberOr0(data->GetDouble("Vynos.Vychozi cena bez"));
    const TAddOnRate rate = AddOnRate(data, e, price, without);
    const TAddOnResult r = AddOnValue(data, rate, price);
    out->SetString("Paragraf", TQXString(e >= 3 ? "21" : "20"));
    out->SetByte("Par min", e >= 3 ? 22 : 21);
    out->SetDouble("U najemne", r.U);
    out->SetBool("Is druh kap", e >= 3);
    out->SetString("Druh kap", TQXString(SelText(PurposeAddOn, data->GetByte("Vynos.Druh kap"))));
    out->SetBool("Is mod", true);
    // Set in the case where AddOnValue capitalises nothing because the net rent is 0 or negative.
    out->SetBool("Is nulova cena", r.U <= 0);
    out->SetBool("Odpisy procentem", r.Capped);
    out->SetDouble("Max proc", rate.MaxPercent);
    out->SetDouble("Odpisy", r.C);
    out->SetDouble("Cena V", r.L);
    out->SetDouble("Cena N", price);
    out->SetDouble("Cena C", r.S);
    out->SetDouble("Kapitalizace", rate.Rate);
    return out;
}

// This getter and those below pass a fixed row number of DescRows; the first call of each links
// its descriptor.
TQXMethodDesc *GetVyhl338VynosAdminMD()
{
    return Descriptor(0);
}
TQXMethodDesc *GetVyhl325VynosAdminMD()
{
    return Descriptor(1);
}
TQXMethodDesc *GetVyhl540VynosAdminMD()
{
    return Descriptor(2);
}
TQXMethodDesc *GetVyhl452VynosAdminMD()
{
    return Descriptor(3);
}
TQXMethodDesc *GetVyhl640VynosAdminMD()
{
    return Descriptor(4);
}
TQXMethodDesc *GetVyhl617VynosAdminMD()
{
    return Descriptor(5);
}
// The land descriptors exist from edition 11 on, where the land's cost price can enter the
// combination with the income value.
TQXMethodDesc *GetVyhl617VynosAdminPozemekMD()
{
    return Descriptor(6);
}
TQXMethodDesc *GetVyhl76VynosAdminMD()
{
    return Descriptor(7);
}
TQXMethodDesc *GetVyhl76VynosAdminPozemekMD()
{
    return Descriptor(8);
}
TQXMethodDesc *GetVyhl003VynosAdminMD()
{
    return Descriptor(9);
}
TQXMethodDesc *GetVyhl003VynosAdminPozemekMD()
{
    return Descriptor(10);
}
