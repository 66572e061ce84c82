/*
 * Values an easement and describes its records to the data class registry. RegisterBremenaKind
 * ties the input class, the result class, CheckBremena and ComputeBremena into one variant. The
 * check reports blank inputs but stops nothing: ComputeBremena reads the same record, skips blank
 * prices or counts them as 0, writes its intermediate figures when it is given a result record and
 * hands the price on through the quick values. ApplyEasementDeduction is a separate path with its
 * own reading of the duration. The price correction classes are registered apart and take part in
 * neither computation.
 */
#include "Bremena.h"

#include "AddOns.h"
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

#include <limits>

namespace {

// Marks a number that nobody entered. A NaN is unequal even to itself, so code must ask HasValue
// and never compare with NoValue.
const double NoValue = std::numeric_limits<double>::quiet_NaN();

// Built on the first call and kept for the run, so the address that the lists of DCBremena and the
// registry receive stays the same. The empty last entry ends the table.
TQXDataClass &DCBremenaItem()
{
    static DataItem items[] = {
        Stored("Jmeno", QX_STRING),
        Stored("KCena", QX_DOUBLE),
        Stored("ICena", QX_DOUBLE),
        Stored("Vymera", QX_DOUBLE),
        Stored("JCena", QX_DOUBLE),
        Stored("Procento", QX_DOUBLE),
        {},
    };
    static TQXDataClass cls("DC_VECNA_BREMENA_ITEM", 0, items, 0, &InitBremenaItem);
    return cls;
}

// The lookup of DC_VLASTNICKY_PODIL runs once, on the first call, and its result stays in the
// static table. That class must be registered before this is first called, so RegisterBremenaKind
// registers the add-on classes first.
TQXDataClass &DCBremena()
{
    static DataItem items[] = {
        Stored("Druh", QX_BYTE),
        Stored("Druh doba", QX_BYTE),
        Stored("Typ", QX_BYTE),
        Stored("O Najem", QX_LIST, &DCBremenaItem()),
        Stored("S Najem", QX_LIST, &DCBremenaItem()),
        Stored("O Cena", QX_LIST, &DCBremenaItem()),
        Stored("Doba trvání"_cz, QX_BYTE),
        Stored("Počet let"_cz, QX_WORD),
        Stored("Omezeni", QX_BYTE),
        Stored("KCena", QX_DOUBLE),
        Stored("Vymera", QX_DOUBLE),
        Stored("JCena", QX_DOUBLE),
        Stored("KCena S", QX_DOUBLE),
        Stored("Vymera S", QX_DOUBLE),
        Stored("JCena S", QX_DOUBLE),
        Stored("Kapitalizace", QX_DOUBLE),
        Stored("Uzitek", QX_DOUBLE),
        Stored("VPodil", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_VLASTNICKY_PODIL")),
        Stored("IsBremeno", QX_BOOL),
        Stored("Doba", QX_BYTE),
        Temp("Vychozi cena", QX_DOUBLE),
        {},
    };
    static TQXDataClass cls("DC_VECNA_BREMENA", 0, items, 0, &InitBremena);
    return cls;
}

// The "Is VB" flags tell a template which paragraphs apply: 1 for kind 0, 2 for kind 1, 3 when an
// agreed rent was entered, 4 for kinds 0 and 1 alike, 5 for kind 2 and 6 for kind 3. "Is O1" and
// "Is O2" say which rent won.
TQXDataClass &DCBremenaV()
{
    static DataItem items[] = {
        Temp("Druh bremene text", QX_STRING),
        Temp("Is dozivoti", QX_BOOL),
        Temp("Is VB1", QX_BOOL),
        Temp("Is VB2", QX_BOOL),
        Temp("Is VB3", QX_BOOL),
        Temp("Is VB4", QX_BOOL),
        Temp("Is VB5", QX_BOOL),
        Temp("Is VB6", QX_BOOL),
        Temp("Is SO", QX_BOOL),
        Temp("Is SS", QX_BOOL),
        Temp("Is O1", QX_BOOL),
        Temp("Is O2", QX_BOOL),
        Temp("Is max", QX_BOOL),
        Temp("Doba trvani bremene", QX_BYTE),
        Temp("Orig cena", QX_DOUBLE),
        Temp("SO cena", QX_DOUBLE),
        Temp("SS cena", QX_DOUBLE),
        Temp("Rocni uzitek", QX_DOUBLE),
        Temp("Bremeno", QX_DOUBLE),
        Temp("MCena", QX_DOUBLE),
        Temp("Cena", QX_DOUBLE),
        Temp("Is negative", QX_BOOL),
        Temp("USED VPODIL", QX_BOOL),
        {},
    };
    static TQXDataClass cls("DC_VECNA_BREMENA_V", 0, items);
    return cls;
}

TQXDataClass &DCKorekceItem()
{
    static DataItem items[] = {
        Stored("Nazev", QX_STRING), Stored("Operator", QX_BYTE), Stored("Hodnota", QX_DOUBLE),
        Temp("Mezivysledek", QX_DOUBLE), Temp("Op_str", QX_STRING), {},
    };
    static TQXDataClass cls("DC KOREKCE CENY ITEM", 0, items, 0, &InitKorekceItem);
    return cls;
}

TQXDataClass &DCKorekce()
{
    static DataItem items[] = {
        Stored("Is_korekce", QX_BOOL),
        Stored("Korekce", QX_LIST, &DCKorekceItem()),
        Temp("Korekce V cena", QX_DOUBLE),
        {},
    };
    static TQXDataClass cls("DC KOREKCE CENY", 0, items);
    return cls;
}

// Row k must hold the value k: ComputeBremena takes the text by position, without searching for
// the value.
const SelItem Kinds[] = {
    {0, "Věcné břemena počítané z nájemného"_cz, nullptr, -1},
    {1, "Věcné břemena počítané z obvyklé ceny"_cz, nullptr, -1},
    {2, "Věcná břemena počítána z ročního užitku"_cz, nullptr, -1},
    {3, "Ocenění paušální částkou"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

const SelItem Durations[] = {
    {0, "Na dobu života určité osoby"_cz, nullptr, -1},
    {1, "Na konkrétní počet let"_cz, nullptr, -1},
    {2, "Na neurčito"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

const SelItem Operators[] = {
    {0, "přičíst"_cz, nullptr, -1}, {1, "odečíst"_cz, nullptr, -1},  {2, "násobit"_cz, nullptr, -1},
    {3, "dělit"_cz, nullptr, -1},   {4, "nastavit"_cz, nullptr, -1}, {SEL_TABLE_END, nullptr, nullptr, -1},
};

// Null until RegisterBremenaKind has run, which also makes it the mark that the kind is
// registered.
TQXMVariant *&Variant()
{
    static TQXMVariant *variant = nullptr;
    return variant;
}

// The rows' prices ("KCena") in a list: none entered is an error at the list, each row
// without a price one at "KCena".
void CheckPrices(TQXDataObject &in, const char *name, TQXConsistList &list, const char *none, const char *row)
{
    TQXList *rows = in.GetList(name);
    if (RowCount(rows) == 0)
        list.AddError(none, name);
    // An empty list gives just the error above. With three rows of which two have no price, the
    // row error is added twice; a null row is passed over.
    for (uint16_t i = 0; i < RowCount(rows); ++i)
        if (TQXDataObject *r = RowAt(rows, i); r && !HasValue(r->GetDouble("KCena")))
            list.AddError(row, "KCena");
}

// Sum of the rows' prices that are numbers, each rounded to hundredths; whether any had one.
double SumPrices(TQXList *rows, bool &any)
{
    // Rounding comes before adding, so the sum agrees with the rows as shown: 100.006 and 50.006
    // give 100.01 + 50.01 = 150.02, where rounding the sum alone would give 150.01. A price of 0
    // still sets any, which keeps "agreed for nothing" apart from "not entered".
    double sum = 0;
    any = false;
    for (uint16_t i = 0; i < RowCount(rows); ++i)
        if (TQXDataObject *r = RowAt(rows, i)) {
            const double k = r->GetDouble("KCena");
            if (HasValue(k)) {
                sum += RoundToHundredths(k);
                any = true;
            }
        }
    return sum;
}

}  // namespace

void InitBremenaItem(TQXDataObject *data)
{
    // Blank rather than 0, so that the check can tell a price not yet entered from a price of 0.
    for (const char *item : {"KCena", "Vymera", "JCena"})
        data->SetDouble(item, NoValue);
    data->SetDouble("Procento", 3.4);
}

void InitBremena(TQXDataObject *data)
{
    for (const char *item : {"Druh", "Druh doba", "Typ", "Doba trvání"_cz})
        data->SetByte(item, 0);
    data->SetWord("Počet let"_cz, 5);
    // A percentage: 100 leaves the yearly benefit of ComputeBremena whole.
    data->SetByte("Omezeni", 100);
    for (const char *item : {"KCena", "Vymera", "JCena", "KCena S", "Vymera S", "JCena S", "Uzitek"})
        data->SetDouble(item, NoValue);
    data->SetDouble("Kapitalizace", 3.4);
    data->CreateDataObject("VPodil");
}

void InitKorekceItem(TQXDataObject *data)
{
    // Operator 0 adds, and adding 0 leaves the price as it is, so a fresh row has no effect until
    // it is filled in.
    data->SetByte("Operator", 0);
    data->SetDouble("Hodnota", 0);
}

void RegisterBremenaKind()
{
    if (Variant())
        return;
    RegisterAddOnClasses();
    for (TQXDataClass *cls : {&DCBremenaItem(), &DCBremena(), &DCBremenaV()})
        TQXDataClass::RegisterDataClass(cls);
    Variant() = new TQXMVariant("Věcná břemena"_cz, 104, 20, nullptr, nullptr, "VBremena", 0, &DCBremena(),
                                &DCBremenaV(), &CheckBremena, nullptr, &ComputeBremena, false, nullptr);
}

TQXMVariant *GetBremenaVariant()
{
    return Variant();
}

void RegisterKorekceClasses()
{
    TQXDataClass::RegisterDataClass(&DCKorekceItem());
    TQXDataClass::RegisterDataClass(&DCKorekce());
}

const SelItem *GetBremenaKindSelItems()
{
    return Kinds;
}

const SelItem *GetBremenaDurationSelItems()
{
    return Durations;
}

const SelItem *GetKorekceOperatorSelItems()
{
    return Operators;
}

int CheckBremena(TQXMethod *method, TQXConsistList &list)
{
    TQXDataObject &in = method->Data;
    const uint8_t kind = in.GetByte("Druh");
    if (kind == 0)
        CheckPrices(in, "O Najem", list, "není vyplněn žádný obvyklý nájem"_cz, "není vyplněno obvyklé nájemné"_cz);
    if (kind == 1)
        CheckPrices(in, "O Cena", list, "není vyplněna žádná obvyklá cena"_cz, "není vyplněna obvyklá cena"_cz);
    if (kind == 0 || kind == 1)
        CheckPrices(in, "S Najem", list, "není vyplněn žádný sjednaný nájem"_cz, "není vyplněn sjednaný nájem"_cz);
    if (kind == 2 && !HasValue(in.GetDouble("Uzitek")))
        list.AddError("Není zadán roční užitek."_cz, "Uzitek");
    return 0;
}

double ComputeBremena(TQXMethod *method, TQuickValues &values, TQXDataObject *out)
{
    TQXDataObject &in = method->Data;
    const uint8_t d = GetVyhlaskaOfMethod(method);
    const uint8_t kind = in.GetByte("Druh");
    bool vb[7] = {}, isSO = false, isSS = false, o1 = false, o2 = false, isMax = false, dozivoti = false;
    double SO = 0, SS = 0, M = 0, U = 0;
    if (kind == 0 || kind == 1) {
        vb[4] = true;
        if (kind == 0) {
            vb[1] = true;
            bool any = false;
            SO = SumPrices(in.GetList("O Najem"), any);
            isSO = RowCount(in.GetList("O Najem")) > 1;
        } else {
            vb[2] = true;
            TQXList *rows = in.GetList("O Cena");
            // The yearly yield of each usual price is stored back in its row as "ICena". A price
            // of 500 000 at 3.4 percent gives 500 000 × 3.4 × 0.01 = 17 000; a blank percentage
            // counts as 0. The yield is not rounded here, the benefit made from the sum is.
            for (uint16_t i = 0; i < RowCount(rows); ++i)
                if (TQXDataObject *r = RowAt(rows, i); r && HasValue(r->GetDouble("KCena"))) {
                    const double ic = RoundToHundredths(r->GetDouble("KCena")) *
                                      RoundToHundredths(NumberOr0(r->GetDouble("Procento"))) * 0.01;
                    r->SetDouble("ICena", ic);
                    SO += ic;
                }
            isSO = RowCount(rows) > 1;
        }
        TQXList *agreed = in.GetList("S Najem");
        SS = SumPrices(agreed, vb[3]);
        isSS = RowCount(agreed) > 1;
        M = SO;
        if (vb[3]) {
            // The agreed rent counts unless it is below two thirds of the usual one. With SO =
            // 1200 the limit is 800: an agreed 600 leaves M at 1200, an agreed 900 makes M 900,
            // and exactly 800 is accepted as agreed. Without an agreed rent M stays SO and neither
            // flag is set.
            if (SO * 2 / 3 > SS) {
                o1 = true;
            } else {
                M = SS;
                o2 = true;
            }
        }
        // "Omezeni" is the percentage of the rent taken as benefit: 50 with M = 900 gives 450.00.
        U = RoundToHundredths(in.GetByte("Omezeni") * M * 0.01);
    } else if (kind == 2) {
        vb[5] = true;
        // No benefit entered counts as 0 (the check reports it).
        U = RoundToHundredths(NumberOr0(in.GetDouble("Uzitek")));
    } else if (kind == 3) {
        vb[6] = true;
    }
    // Duration 0, for life, counts as 10 years. The other durations take the entered number up to
    // 5, so 8 becomes 5 and sets "Is max".
    uint8_t years = 10;
    if (in.GetByte("Druh doba") != 0) {
        years = in.GetByte("Doba trvání"_cz);
        if (years > 5) {
            years = 5;
            isMax = true;
        }
    } else {
        dozivoti = true;
    }
    // The lump sum does not depend on the years or on U. A kind above 3 has U = 0 and so ends with
    // a price of 0.
    const double B = kind == 3 ? 10000 : years * U;
    bool shared = false;
    double factor = 1;
    double value = RoundToHundredths(ApplyVPodil(&in, d, B, shared, factor));
    const double orig = value;
    // The sign is turned after the ownership share and after orig is kept, so "Orig cena" stays
    // positive while "Cena" and the returned price are negative for "Typ" 2.
    const bool negative = in.GetByte("Typ") == 2;
    if (negative)
        value = -value;
    if (out) {
        const char *text = kind < 4 ? Kinds[kind].text : "";
        out->SetString("Druh bremene text", TQXString(text));
        // Entry 0 is a placeholder that keeps the names in step with vb, so the loop starts at 1.
        static const char *const flags[] = {nullptr, "Is VB1", "Is VB2", "Is VB3", "Is VB4", "Is VB5", "Is VB6"};
        for (int i = 1; i < 7; ++i)
            out->SetBool(flags[i], vb[i]);
        out->SetBool("Is dozivoti", dozivoti);
        out->SetBool("Is SO", isSO);
        out->SetBool("Is SS", isSS);
        out->SetBool("Is O1", o1);
        out->SetBool("Is O2", o2);
        out->SetBool("Is max", isMax);
        out->SetByte("Doba trvani bremene", years);
        out->SetDouble("Orig cena", orig);
        out->SetDouble("SO cena", SO);
        out->SetDouble("SS cena", SS);
        out->SetDouble("Rocni uzitek", U);
        out->SetDouble("Bremeno", B);
        out->SetDouble("MCena", M);
        out->SetDouble("Cena", value);
        out->SetBool("Is negative", negative);
        out->SetBool("USED VPODIL", shared);
    }
    values.Requested |= QV_CC;
    values.CC = values.CenaBezOpotrebeni = values.CenaPoPamatce = values.NakladovaCena = values.NakladovaBezOpotrebeni =
        value;
    // The prices before adjustments take B: without the ownership share and without the turned
    // sign.
    values.CenaBezUprav = values.NakladovaBezUprav = B;
    return value;
}

double ApplyEasementDeduction(TQXDataObject *record, double price)
{
    if (record == nullptr)
        return price;
    // Stored before the test below, so the starting price is there even when no easement applies.
    record->SetDouble("Vychozi cena", price);
    if (!record->GetBool("IsBremeno"))
        return price;
    // No benefit entered deducts nothing rather than making the price not a number.
    const double U = RoundToHundredths(NumberOr0(record->GetDouble("Uzitek")));
    uint8_t years = 10;
    // Here the term comes from "Doba", and only duration 1 uses it; 0 and 2 both count 10 years.
    // With a benefit of 1000, a term of 3 takes 3000 off the price, a term of 8 is cut to 5 and
    // takes 5000, and an easement for life takes 10 000.
    if (record->GetByte("Druh doba") == 1)
        years = record->GetByte("Doba") > 5 ? 5 : record->GetByte("Doba");
    return RoundToCents(price - RoundToCents(years * U));
}
