/*
 * Values permanent plant stands: fruit, hops, vines, ornamental plants and forest, each held as a
 * list of rows in one data object. Each kind has a row rule that turns type, age, quantity and
 * adjustments into a price, and that can also fill a report row when given one. ComputePorosty
 * runs these rules over the lists and carries two running totals, N without the KP factor and T
 * with it, to which the simplified land-based valuation also adds from edition 11. The decree
 * edition D selects tables, limits and rounding throughout. The rules also write into the rows
 * they price, so the forest report rows rely on values that the whole computation has put there
 * first.
 */
#include "Porosty.h"

#include "AddOns.h"
#include "KP.h"
#include "Ki.h"
#include "Posudek.h"
#include "PorostyTables.h"
#include "PozemkyPravidla.h"
#include "QXConsistList.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Round.h"
#include "RulesSupport.h"
#include "Vyhlaska.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{

// Shared by the vineyard, hop and ornamental rows. The other items are left alone; the readers
// ByteOr, WordOr0 and Value replace a missing one by a fallback.
void InitTyp(TQXDataObject *row)
{
    row->SetByte("Typ", 0);
}

void InitOvocne(TQXDataObject *row)
{
    row->SetByte("Typ", 0);
    row->SetByte("Srazka", 0);
    row->SetByte("Prirazka", 0);
}

// A share of 100 % and a density of 1.0 are neutral, since ComputeMaleLesniItem multiplies by both
// and by 0.01. The simplified forest rows use the same defaults.
void InitMaleLesni(TQXDataObject *row)
{
    row->SetByte("Typ", 0);
    row->SetByte("Bonita", 0);
    row->SetDouble("Podil", 100.0);
    row->SetDouble("Zakmeneni", 1.0);
    row->SetString("Jmeno", TQXString("smrk ztepilý"_cz));
}

// Both fruit lists, Ovocne and Ovocne2, use this row class. Min cena is the floor that the older
// rule reads; the newer intensive rule sets it to 1.0 when its own floor applies.
TQXDataClass &DCOvocne()
{
    static DataItem items[] = {Stored("Typ", QX_BYTE), Stored("Jiny popis", QX_STRING), Stored("Mnozstvi", QX_DOUBLE),
                               Stored("Stari", QX_WORD), Stored("Srazka", QX_BYTE), Stored("Prirazka", QX_BYTE),
                               Stored("Min cena", QX_DOUBLE), {}};
    static TQXDataClass cls("DC_OVOCNE", 0, items, 0, &InitOvocne);
    return cls;
}

TQXDataClass &DCVinice()
{
    static DataItem items[] = {Stored("Typ", QX_BYTE), Stored("Jiny popis", QX_STRING), Stored("Mnozstvi", QX_DOUBLE),
                               Stored("Stari", QX_WORD), Stored("Srazka", QX_BYTE), Stored("Prirazka", QX_BYTE), {}};
    static TQXDataClass cls("DC_VINICE", 0, items, 0, &InitTyp);
    return cls;
}

TQXDataClass &DCChmelnice()
{
    static DataItem items[] = {Stored("Typ", QX_BYTE), Stored("Jiny popis", QX_STRING), Stored("Mnozstvi", QX_DOUBLE),
                               Stored("Stari", QX_WORD), Stored("Is srazka", QX_BOOL), Stored("Srazka", QX_BYTE),
                               Stored("Prirazka", QX_BYTE), Stored("Stari konstrukce", QX_WORD), {}};
    static TQXDataClass cls("DC_CHMELNICE", 0, items, 0, &InitTyp);
    return cls;
}

TQXDataClass &DCOkrasne()
{
    static DataItem items[] = {Stored("Typ", QX_BYTE), Stored("Jiny popis", QX_STRING), Stored("Mnozstvi", QX_DOUBLE),
                               Stored("Stari", QX_WORD), Stored("Srazka", QX_BYTE), Stored("Prirazka", QX_BYTE),
                               Stored("Jmeno", QX_STRING), {}};
    static TQXDataClass cls("DC_OKRASNE", 0, items, 0, &InitTyp);
    return cls;
}

TQXDataClass &DCMaleLesni()
{
    static DataItem items[] = {Stored("Typ", QX_BYTE), Stored("Jmeno", QX_STRING), Stored("Mnozstvi", QX_DOUBLE),
                               Stored("Stari", QX_WORD), Stored("Obmyti", QX_WORD), Stored("Srazka", QX_BYTE),
                               Stored("Podil", QX_DOUBLE), Stored("Bonita", QX_BYTE), Stored("Zakmeneni", QX_DOUBLE),
                               Temp("Nakladova cena", QX_DOUBLE), Temp("New KP", QX_DOUBLE), {}};
    static TQXDataClass cls("DC_MALE_LESNI", 0, items, 0, &InitMaleLesni);
    return cls;
}

TQXDataClass &DCSimpleLesni()
{
    static DataItem items[] = {Stored("Typ", QX_BYTE), Stored("Jmeno", QX_STRING), Stored("SLT", QX_STRING),
                               Stored("Mnozstvi", QX_DOUBLE), Stored("Stari", QX_WORD), Stored("Obmyti", QX_WORD),
                               Stored("Srazka", QX_BYTE), Stored("Podil", QX_DOUBLE), Stored("Cena", QX_DOUBLE),
                               Stored("Jedn cena", QX_DOUBLE), Stored("Bonita", QX_BYTE),
                               Stored("Zakmeneni", QX_DOUBLE), Temp("JC", QX_DOUBLE), Temp("Nakladova cena", QX_DOUBLE),
                               Temp("New KP", QX_DOUBLE),
                               {}};
    static TQXDataClass cls("DC_SIMPLE_LESNI", 0, items, 0, &InitMaleLesni);
    return cls;
}

TQXDataClass &DCLesni()
{
    // Both deduction arrays are temporary: ComputePorosty refills them from the object on each
    // run. Their sizes, 32 and 72, are also the bounds tested in DeductionValue, so a change here
    // must be made there too.
    static DataItem items[] = {
        Stored("Typ", QX_BYTE), Stored("Jmeno", QX_STRING), Stored("Mnozstvi", QX_DOUBLE),
        Stored("Zastoupeni", QX_BYTE), Stored("Stari", QX_WORD),
        Temp("Srazky", QX_ARRAY, QX_BYTE, 32),
        Temp("D srazky", QX_ARRAY, QX_DOUBLE, 72),
        Stored("Obmyti", QX_WORD), Stored("Bonita", QX_BYTE), Stored("Zakmeneni", QX_DOUBLE),
        Temp("Nakladova cena", QX_DOUBLE), Temp("New KP", QX_DOUBLE), {}};
    static TQXDataClass cls("DC_LESNI", 0, items, 0, &InitDcLesni);
    return cls;
}

TQXDataClass &DCPorosty()
{
    // Made at registration, after the classes it nests.
    static DataItem items[] = {
        Stored("ID Pozemku", QX_DWORD),
        Stored("Ovocne", QX_LIST, &DCOvocne()),
        Stored("Ovocne2", QX_LIST, &DCOvocne()),
        Stored("Chmelnice", QX_LIST, &DCChmelnice()),
        Stored("Vinice", QX_LIST, &DCVinice()),
        Stored("Okrasne", QX_LIST, &DCOkrasne()),
        Stored("Lesni", QX_LIST, &DCLesni()),
        Stored("Male lesni", QX_LIST, &DCMaleLesni()),
        Stored("Srazky", QX_ARRAY, QX_BYTE, 32),
        Stored("D srazky", QX_ARRAY, QX_DOUBLE, 72),
        Stored("Druh okr", QX_BYTE),
        Stored("Simple ovocne", QX_BOOL),
        Stored("Simple okrasne", QX_BOOL),
        Stored("Simple mix", QX_BOOL),
        Stored("Simple les", QX_BOOL),
        Stored("Lesni simple", QX_LIST, &DCSimpleLesni()),
        Stored("Simple cena poz", QX_DOUBLE),
        Stored("Simple cena porostu", QX_DOUBLE),
        Stored("Simple vymera poz", QX_DOUBLE),
        Stored("Simple vymera porostu", QX_DOUBLE),
        Stored("Auto vymera porostu", QX_BOOL),
        Stored("Is auto cena poz", QX_BOOL),
        Stored("KP", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_KP")),
        Stored("Typ porostu", QX_BYTE),
        Stored("VPodil", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_VLASTNICKY_PODIL")),
        Temp("NCena", QX_DOUBLE),
        Temp("ZCena", QX_DOUBLE),
        Temp("Cena", QX_DOUBLE),
        {},
    };
    static TQXDataClass cls("DC_POROSTY", 0, items, 0, &InitDcPorosty);
    return cls;
}

TQXDataClass &DCSrazkyOkr()
{
    static DataItem items[] = {Temp("Srazky text", QX_STRING), Temp("Srazky value", QX_DOUBLE), {}};
    static TQXDataClass cls("DC_SRAZKY_OKR", 0, items);
    return cls;
}

TQXDataClass &DCPorostyOut()
{
    static DataItem items[] = {
        Temp("Paragraf L", QX_BYTE), Temp("Paragraf H", QX_BYTE), Temp("Par ovocne", QX_BYTE),
        Temp("Par vinice", QX_BYTE), Temp("Par chmelnice", QX_BYTE), Temp("Par okrasne", QX_BYTE),
        Temp("Par lesni L", QX_BYTE), Temp("Par lesni H", QX_BYTE), Temp("Par male lesni", QX_BYTE),
        Temp("P MLP", QX_BYTE), Temp("Par uprava", QX_BYTE), Temp("Priloha les", QX_BYTE), Temp("Vysvetl", QX_BYTE),
        Temp("PKP", QX_BYTE), Temp("Priloha K5", QX_BYTE), Temp("Par KKP", QX_STRING), Temp("Par simple", QX_STRING),
        Temp("Par simple les", QX_STRING), Temp("Cena ovocne", QX_DOUBLE), Temp("Cena ovocne KP", QX_DOUBLE),
        Temp("Cena ovocne2", QX_DOUBLE), Temp("Cena ovocne2 KP", QX_DOUBLE), Temp("Cena vinice", QX_DOUBLE),
        Temp("Cena vinice KP", QX_DOUBLE), Temp("Cena chmelnice", QX_DOUBLE), Temp("Cena chmelnice KP", QX_DOUBLE),
        Temp("Cena okrasne", QX_DOUBLE), Temp("VCena okrasne", QX_DOUBLE), Temp("SCena okrasne", QX_DOUBLE),
        Temp("UCena okrasne", QX_DOUBLE), Temp("MCena okrasne", QX_DOUBLE), Temp("KCena okrasne", QX_DOUBLE),
        Temp("Okr min", QX_DOUBLE), Temp("KPoloh", QX_DOUBLE), Temp("Cena lesni", QX_DOUBLE),
        Temp("Cena male lesni", QX_DOUBLE), Temp("New KP", QX_DOUBLE), Temp("K5", QX_DOUBLE), Temp("ZCena", QX_DOUBLE),
        Temp("Simple cena ovocne", QX_DOUBLE), Temp("Simple cena okrasne", QX_DOUBLE),
        Temp("Simple cena mix", QX_DOUBLE), Temp("Simple cena les", QX_DOUBLE),
        Temp("Procento simple ovocne", QX_DOUBLE), Temp("Procento simple okrasne", QX_DOUBLE),
        Temp("Procento simple mix", QX_DOUBLE), Temp("Koef simple ovocne", QX_DOUBLE),
        Temp("Koef simple okrasne", QX_DOUBLE), Temp("Koef simple mix", QX_DOUBLE), Temp("C srazka", QX_WORD),
        Temp("Is ovocne", QX_BOOL), Temp("Is intenzivni", QX_BOOL), Temp("Is extenzivni", QX_BOOL),
        Temp("Min cena", QX_BOOL), Temp("Is KP", QX_BOOL), Temp("Is new KP", QX_BOOL), Temp("Is KKP", QX_BOOL),
        Temp("Is KZ", QX_BOOL), Temp("Is simple", QX_BOOL), Temp("After 003", QX_BOOL), Temp("USED VPODIL", QX_BOOL),
        Temp("Items", QX_LIST, &DCSrazkyOkr()), Temp("Max srazka", QX_BOOL), {}};
    static TQXDataClass cls("DC_POROSTY_V", 0, items);
    return cls;
}

TQXDataClass &DCOvocneOut()
{
    static DataItem items[] = {Temp("Nazev", QX_STRING), Temp("JCena", QX_DOUBLE), Temp("ZCena", QX_DOUBLE),
                               Temp("Cena", QX_DOUBLE), Temp("Sign", QX_STRING), Temp("Uprava", QX_INT8),
                               Temp("Is vymera", QX_BOOL), Temp("Is uprava", QX_BOOL), Temp("Is min cena", QX_BOOL),
                               {}};
    static TQXDataClass cls("DC_OVOCNE_V", 0, items);
    return cls;
}

TQXDataClass &DCChmelniceOut()
{
    static DataItem items[] = {Temp("Nazev", QX_STRING), Temp("JCena", QX_DOUBLE), Temp("ZCena", QX_DOUBLE),
                               Temp("Uprava", QX_INT8), Temp("Cena", QX_DOUBLE), Temp("Is srazka", QX_BOOL),
                               Temp("Is uprava", QX_BOOL), Temp("Is mincena", QX_BOOL), {}};
    static TQXDataClass cls("DC_CHMELNICE_V", 0, items);
    return cls;
}

TQXDataClass &DCViniceOut()
{
    static DataItem items[] = {Temp("Nazev", QX_STRING), Temp("JCena", QX_DOUBLE), Temp("UCena", QX_DOUBLE),
                               Temp("Cena", QX_DOUBLE), Temp("Sign", QX_STRING), Temp("Uprava", QX_INT8),
                               Temp("Is kusy", QX_BOOL), Temp("Is uprava", QX_BOOL), Temp("Is min cena", QX_BOOL), {}};
    static TQXDataClass cls("DC_VINICE_V", 0, items);
    return cls;
}

// One deduction or surcharge that took part in a forest price, listed under Items of the forest
// report row.
TQXDataClass &DCSrazkaItem()
{
    static DataItem items[] = {Temp("Srazka text", QX_STRING), Temp("Srazka value", QX_DOUBLE),
                               Temp("Is first", QX_BOOL), Temp("Is last", QX_BOOL), {}};
    static TQXDataClass cls("DC_SRAZKA_ITEM", 0, items);
    return cls;
}

TQXDataClass &DCLesniOut()
{
    static DataItem items[] = {
        Temp("Nazev", QX_STRING), Temp("JCena", QX_DOUBLE), Temp("MCena", QX_DOUBLE), Temp("NCena", QX_DOUBLE),
        Temp("KP", QX_DOUBLE), Temp("Cena", QX_DOUBLE), Temp("SCena", QX_DOUBLE), Temp("FA", QX_DOUBLE),
        Temp("FS", QX_DOUBLE), Temp("Naklady", QX_DOUBLE), Temp("Summa SR", QX_DOUBLE), Temp("Max srazka", QX_DOUBLE),
        Temp("VK Koef", QX_DOUBLE), Temp("SR cena", QX_DOUBLE), Temp("Is FS", QX_BOOL), Temp("Is KSD", QX_BOOL),
        Temp("Is srazky", QX_BOOL), Temp("Is srazky omezeny", QX_BOOL),
        Temp("Items", QX_LIST, &DCSrazkaItem()), {}};
    static TQXDataClass cls("DC_LESNI_V", 0, items);
    return cls;
}

TQXDataClass &DCMaleLesniOut()
{
    static DataItem items[] = {Temp("Nazev", QX_STRING), Temp("JCena", QX_DOUBLE), Temp("NCena", QX_DOUBLE),
                               Temp("KP", QX_DOUBLE), Temp("Cena", QX_DOUBLE), Temp("Mezi cena", QX_DOUBLE),
                               Temp("SSB", QX_DOUBLE), Temp("SB", QX_BYTE), Temp("Nova bonita", QX_BYTE),
                               Temp("Is KSD", QX_BOOL), Temp("VK Koef", QX_DOUBLE), {}};
    static TQXDataClass cls("DC_MALE_LESNI_V", 0, items);
    return cls;
}

TQXDataClass &DCOkrasneOut()
{
    static DataItem items[] = {Temp("Jednotka", QX_STRING), Temp("JCena", QX_DOUBLE), Temp("UCena", QX_DOUBLE),
                               Temp("Cena", QX_DOUBLE), Temp("Uprava", QX_INT8), Temp("Is srazka", QX_BOOL),
                               Temp("Is uprava", QX_BOOL), Temp("Is vymera", QX_BOOL), {}};
    static TQXDataClass cls("DC_OKRASNE_V", 0, items);
    return cls;
}

// The slot is returned by reference so that registration can fill it. The number must be 0 to 4;
// GetPorostyVariant tests it before it asks.
TQXMVariant *&Variant(uint8_t number)
{
    static TQXMVariant *variants[5] = {};
    return variants[number];
}

// Turns a missing value into 0, because a NaN would spread through every product and sum that
// follows.
double Value(double v)
{
    return HasValue(v) ? v : 0;
}

// An item without flag data counts as not valid. The index matters for array items; the default
// 0xFFFF is passed for plain ones.
bool Valid(TQXDataObject &data, const char *item, uint16_t index = 0xFFFF)
{
    uint8_t type = 0;
    const uint8_t *flags = data.GetFlagData(item, type, index);
    return flags && (*flags & QX_FLAG_VALID);
}

// A Byte without value (255) counts as fallback.
uint8_t ByteOr(TQXDataObject &data, const char *item, uint8_t fallback)
{
    const uint8_t v = data.GetByte(item);
    return Valid(data, item) && v != 0xFF ? v : fallback;
}

// Zero counts as entered here: a deduction of 0 is present, while 255 or an item that is not valid
// is missing.
bool HasByte(TQXDataObject &data, const char *item)
{
    return Valid(data, item) && data.GetByte(item) != 0xFF;
}

// The Word counterpart of HasByte, with 65535 as the missing value.
bool HasWord(TQXDataObject &data, const char *item)
{
    return Valid(data, item) && data.GetWord(item) != 0xFFFF;
}

// A missing age is priced as age 0 and a missing rotation period reads as 0, so a caller that
// divides by the result must test it first.
uint16_t WordOr0(TQXDataObject &data, const char *item)
{
    return HasWord(data, item) ? data.GetWord(item) : 0;
}

// A quantity without value prices nothing (the check reports it) instead of a NaN sum.
double Quantity(TQXDataObject &row)
{
    return Value(row.GetDouble("Mnozstvi"));
}

// A null pointer becomes an empty text, so a name can be passed on without a test.
TQXString Text(const char *s)
{
    return TQXString(s ? s : "");
}

// Zero also gives a minus; the rows write Is uprava as false in that case, which marks that there
// is no adjustment.
const char *Sign(int adj)
{
    return adj > 0 ? "+" : "-";
}

// Clamps before the cast, since 200 would otherwise wrap to -56.
int8_t Int8(int v)
{
    return static_cast<int8_t>(std::clamp(v, -128, 127));
}

// Gives null for a missing list and for an element that is not a data object. The loops skip such
// rows instead of stopping.
TQXDataObject *Row(TQXList *list, uint16_t i)
{
    return list ? dynamic_cast<TQXDataObject *>(list->GetItem(i)) : nullptr;
}

uint16_t Size(TQXList *list)
{
    return list ? list->GetSize() : 0;
}

} // namespace

void InitDcPorosty(TQXDataObject *data)
{
    for (uint16_t i = 0; i < 32; ++i)
        data->SetByte("Srazky", 0, i);
    // The same nine entries that step 6 of ComputePorosty copies into each forest row.
    for (uint16_t i = 0; i < 9; ++i)
        data->SetDouble("D srazky", 0.0, i);
    // Index 3 selects 0.75 in all three location coefficient tables of ComputePorosty, so the
    // default means the same in each edition.
    data->SetByte("Druh okr", 3);
    // With both switches on, the land price and the planted area are taken from the land objects
    // of the review at each computation, and values typed by hand are overwritten.
    data->SetBool("Is auto cena poz", true);
    data->SetBool("Auto vymera porostu", true);
    data->CreateDataObject("VPodil");
    data->CreateDataObject("KP");
}

void InitDcLesni(TQXDataObject *row)
{
    row->SetByte("Typ", 0);
    // A share of 100 % and a density of 1.0 make the product z * p in ComputeLesniItem equal to 1,
    // so a new row is priced at its full unit price.
    row->SetByte("Zastoupeni", 100);
    row->SetByte("Bonita", 0);
    row->SetDouble("Zakmeneni", 1.0);
    row->SetString("Jmeno", TQXString("smrk ztepilý"_cz));
    for (uint16_t i = 0; i < 32; ++i)
        row->SetByte("Srazky", 0, i);
    for (uint16_t i = 0; i < 72; ++i)
        row->SetDouble("D srazky", 0.0, i);
}

void RegisterPorostyKinds()
{
    // The first variant stands for all five: once it exists, a repeated call must not create them
    // again.
    if (Variant(0))
        return;
    // The add-on and KP classes have to be registered before DCPorosty() is first called, because
    // its item table looks up DC_KP and DC_VLASTNICKY_PODIL by name.
    RegisterAddOnClasses();
    RegisterKpClass();
    for (TQXDataClass *cls :
         {&DCOvocne(), &DCVinice(), &DCChmelnice(), &DCOkrasne(), &DCMaleLesni(), &DCSimpleLesni(), &DCLesni(),
          &DCPorosty(), &DCSrazkyOkr(), &DCPorostyOut(), &DCOvocneOut(), &DCChmelniceOut(), &DCViniceOut(),
          &DCSrazkaItem(), &DCLesniOut(), &DCMaleLesniOut(), &DCOkrasneOut()})
        TQXDataClass::RegisterDataClass(cls);
    static const char *const ids[] = {"Porosty 1", "Porosty 2", "Porosty 3", "Porosty 4", "Porosty 5"};
    // The five variants share data class, check and computation and differ in their id and number.
    // The number is what OnPorostyVariantChange uses to convert the type codes.
    for (uint8_t n = 0; n < 5; ++n)
        Variant(n) = new TQXMVariant(ids[n], 20, 19, "Porosty", nullptr, "Porosty", n, &DCPorosty(), &DCPorostyOut(),
                                     &CheckPorosty, nullptr, &ComputePorosty, false, &OnPorostyVariantChange);
}

TQXMVariant *GetPorostyVariant(uint8_t number)
{
    // Gives null for a number of 5 or more, and also before the registration has run.
    return number < 5 ? Variant(number) : nullptr;
}

// ---- Row rules ----

double ComputeOvocneItem(TQXDataObject *row, uint8_t D, TQXDataObject *out)
{
    const uint8_t t = ByteOr(*row, "Typ", 0);
    const double v = GetOvocneCoefficient(t, WordOr0(*row, "Stari"), D);
    // The net adjustment in percentage points: a surcharge of 10 and a deduction of 25 give -15.
    // The two are added up, not applied one after the other.
    const int adj = ByteOr(*row, "Prirazka", 0) - ByteOr(*row, "Srazka", 0);
    // With a table value of 40 and an adjustment of -15 the unit price is 0.85 * 40 = 34.
    double u = RoundToHundredths((1 + 0.01 * adj) * v);
    const bool minimum = u < 1.0;
    // The unit price never falls below 1. The floor is also stored in the row, in the item that
    // ComputeOvocneItemOld reads as its own minimum.
    if (minimum) {
        u = 1.0;
        row->SetDouble("Min cena", 1.0);
    }
    // The quantity is rounded before it is multiplied, so 12.344 at 34 gives 12.34 * 34 = 419.56.
    const double price = RoundToHundredths(RoundToHundredths(Quantity(*row)) * u);
    if (out) {
        out->SetString("Nazev", Text(GetOvocneName(t, D)));
        out->SetDouble("JCena", u);
        out->SetDouble("ZCena", v);
        out->SetDouble("Cena", price);
        out->SetString("Sign", Sign(adj));
        out->SetInt8("Uprava", Int8(std::abs(adj)));
        out->SetBool("Is uprava", adj != 0);
        out->SetBool("Is min cena", minimum);
    }
    return price;
}

double ComputeOvocneExtItem(TQXDataObject *row, uint8_t D, TQXDataObject *out)
{
    const uint8_t t = ByteOr(*row, "Typ", 0);
    // The table price at age 1000 serves as the floor for this type: an adjusted price below it is
    // raised to it.
    const double m = GetOvocneExtPrice(t, 1000, D);
    const double v = GetOvocneExtPrice(t, WordOr0(*row, "Stari"), D);
    const int adj = ByteOr(*row, "Prirazka", 0) - ByteOr(*row, "Srazka", 0);
    double u = RoundToHundredths((1 + 0.01 * adj) * v);
    const bool minimum = u < m;
    if (minimum)
        u = m;
    const double price = RoundToHundredths(RoundToHundredths(Quantity(*row)) * u);
    if (out) {
        // Types 55 and 56 are measured by area. The same two codes are tested in the older fruit
        // rule.
        out->SetBool("Is vymera", t == 55 || t == 56);
        out->SetString("Nazev", Text(GetOvocneExtName(t, D)));
        out->SetDouble("JCena", u);
        out->SetDouble("ZCena", v);
        out->SetDouble("Cena", price);
        out->SetString("Sign", Sign(adj));
        out->SetInt8("Uprava", Int8(std::abs(adj)));
        out->SetBool("Is uprava", adj != 0);
        out->SetBool("Is min cena", minimum);
    }
    return price;
}

double ComputeOvocneItemOld(TQXDataObject *row, uint8_t, TQXDataObject *out)
{
    const uint8_t t = ByteOr(*row, "Typ", 0);
    double p = GetOvocneOldPrice(t, WordOr0(*row, "Stari"));
    const double min = Value(row->GetDouble("Min cena"));
    // The table price is first raised to the row's minimum, which is 0 when none is entered.
    if (p < min)
        p = min;
    bool deduction = HasByte(*row, "Srazka");
    int S = deduction ? row->GetByte("Srazka") : 0;
    // A price already at the minimum takes no deduction. The exact comparison works because p was
    // assigned from min just above when it was lower.
    if (p == min)
        S = 0;
    double Z = RoundToCents(p * (100 - S) * 0.01);
    // The deduction may not go below the minimum either. With a price of 100, a minimum of 80 and
    // a deduction of 30, Z is first 70 and then 80; with a deduction of 10 it stays 90.
    if (min >= Z) {
        Z = std::max(Z, min);
        deduction = false;
    }
    const bool area = t == 55 || t == 56;
    // Pieces are rounded to a whole number, areas to hundredths: 12.6 counts as 13 pieces but
    // stays 12.6 as an area.
    const double q = area ? RoundToHundredths(Quantity(*row)) : RoundHalfUp(Quantity(*row));
    const double price = RoundToCents(q * Z);
    if (out) {
        // The user's own description takes precedence over the name from the table.
        const TQXString own = row->GetString("Jiny popis");
        out->SetString("Nazev", own.IsEmpty() ? Text(GetOvocneOldName(t)) : own);
        out->SetDouble("JCena", p);
        out->SetDouble("ZCena", Z);
        out->SetDouble("Cena", price);
        out->SetBool("Is vymera", area);
    }
    return price;
}

double ComputeChmelniceItem(TQXDataObject *row, uint8_t D, TQXDataObject *out)
{
    const uint8_t t = ByteOr(*row, "Typ", 0);
    const uint32_t n = GetChmelniceColumns(D);
    uint32_t a = WordOr0(*row, "Stari");
    // From edition 5 the age of the construction follows the age of the plants and replaces what
    // the row held. The entered age is stored, before it is limited to the table below.
    if (IsVyhlaskaAtLeast(D, 5))
        row->SetWord("Stari konstrukce", static_cast<uint16_t>(a));
    // The age is used as a column number from 1 to n: age 0 reads column 1, and an age beyond the
    // table reads the last column.
    a = std::max<uint32_t>(std::min(a, n), 1);
    // The value in the last age column is the floor for the adjusted price.
    const double m = GetChmelniceValue(D, t, n);
    const double v = GetChmelniceValue(D, t, a);
    const int S = ByteOr(*row, "Srazka", 0);
    // A surcharge counts from edition 11 on. With a deduction of 10 and a surcharge of 5 the
    // adjustment is -5 there and -10 in earlier editions.
    const int adj = -S + (IsVyhlaskaAtLeast(D, 11) ? ByteOr(*row, "Prirazka", 0) : 0);
    double u = RoundToHundredths((1 + 0.01 * adj) * v);
    const bool minimum = u < m;
    if (minimum)
        u = m;
    const double price = RoundToHundredths(RoundToHundredths(Quantity(*row)) * u);
    if (out) {
        out->SetString("Nazev", Text(GetChmelniceName(t, D)));
        out->SetDouble("JCena", u);
        out->SetDouble("ZCena", v);
        out->SetDouble("Cena", price);
        out->SetBool("Is srazka", S != 0);
        out->SetBool("Is uprava", adj != 0);
        out->SetInt8("Uprava", Int8(adj));
        out->SetBool("Is mincena", minimum);
    }
    return price;
}

double ComputeViniceItem(TQXDataObject *row, uint8_t D, TQXDataObject *out)
{
    const uint8_t t = ByteOr(*row, "Typ", 0);
    uint32_t a = WordOr0(*row, "Stari");
    const int S = ByteOr(*row, "Srazka", 0);
    bool pieces = true, minimum = false;
    double v = 0, u = 0;
    int adj = 0;
    // From edition 6 the age is capped at 30, surcharges count, and the floor is the table price
    // at age 1000. Type 5 alone is then counted in pieces, while in earlier editions all types
    // are.
    if (IsVyhlaskaAtLeast(D, 6)) {
        a = std::min<uint32_t>(a, 30);
        pieces = t == 5;
        const double m = GetVinicePrice(t, 1000, D);
        v = GetVinicePrice(t, a, D);
        adj = ByteOr(*row, "Prirazka", 0) - S;
        u = RoundToHundredths((1 + 0.01 * adj) * v);
        minimum = u < m;
        if (minimum)
            u = m;
    } else {
        v = GetVinicePrice(t, a, D);
        adj = S;
        u = RoundToHundredths(v * (100 - S) * 0.01);
        // The older floor is a fixed 20 from edition 2. Before that the price is merely kept from
        // going negative, which takes a deduction above 100 %.
        if (IsVyhlaskaAtLeast(D, 2)) {
            minimum = u < 20;
            if (minimum)
                u = 20;
        } else if (u < 0) {
            u = 0;
            minimum = true;
        }
    }
    // The quantity is rounded to a whole number in every edition, for pieces and areas alike:
    // 120.4 at 25 gives 120 * 25 = 3000.
    const double price = RoundToCents(RoundHalfUp(Quantity(*row)) * u);
    if (out) {
        out->SetString("Nazev", Text(GetViniceName(t, D)));
        // JCena is the table price here and UCena the adjusted one. In the fruit and hop rows
        // JCena holds the adjusted price, so the items cannot be swapped between the reports.
        out->SetDouble("JCena", v);
        out->SetDouble("UCena", u);
        out->SetDouble("Cena", price);
        out->SetInt8("Uprava", Int8(adj));
        out->SetString("Sign", Sign(adj));
        out->SetBool("Is uprava", adj != 0);
        out->SetBool("Is kusy", pieces);
        out->SetBool("Is min cena", minimum);
    }
    return price;
}

double ComputeOkrasneItemOld(TQXDataObject *row, uint8_t D, TQXDataObject *out)
{
    const uint8_t k = ByteOr(*row, "Typ", 0);
    const uint16_t a = row->GetWord("Stari");
    // Types below 13 are counted in pieces, 13 in metres and higher ones in square metres. The
    // newer rule divides the types differently.
    const char *unit = k < 13 ? "ks" : k == 13 ? "m" : "m{\\super 2}";
    const bool deduction = HasByte(*row, "Srazka");
    const int S = deduction ? row->GetByte("Srazka") : 0;
    const double f = (100 - S) * 0.01;
    const double JC = GetOkrasneUnitPrice(k, a, D);
    const double M = k < 13 ? RoundHalfUp(Quantity(*row)) : RoundToHundredths(Quantity(*row));
    // The reduced unit price is not rounded on its own. With 100 pieces at 33.33 and a deduction
    // of 15 % this gives 2833.05, where ComputeOkrasneItem rounds to 28.33 first and gets 2833.00.
    const double price = RoundToCents(M * (JC * f));
    if (out) {
        out->SetString("Jednotka", TQXString(unit));
        out->SetDouble("JCena", JC);
        out->SetDouble("Cena", price);
        out->SetBool("Is srazka", deduction);
        out->SetBool("Is vymera", k >= 13);
    }
    return price;
}

double ComputeOkrasneItem(TQXDataObject *row, uint8_t D, double &minimum, TQXDataObject *out)
{
    const uint8_t k = ByteOr(*row, "Typ", 0);
    const uint16_t a = WordOr0(*row, "Stari");
    const bool deduction = HasByte(*row, "Srazka");
    const int S = deduction ? row->GetByte("Srazka") : 0;
    // Before edition 11 a surcharge in the row is ignored, even if one is stored there.
    const bool surcharge = IsVyhlaskaAtLeast(D, 11) && HasByte(*row, "Prirazka");
    const int P = surcharge ? row->GetByte("Prirazka") : 0;
    // A surcharge of 10 and a deduction of 30 give the factor 0.8.
    const double f = (P - S + 100) * 0.01;
    const double JC = GetOkrasneUnitPrice(k, a, D);
    const double M = RoundToHundredths(Quantity(*row));
    // The minimum is a share of the price before adjustment: 10 units at 400 give 100 from edition
    // 8 (2.5 %) and 200 before it (5 %). It is handed back rather than applied, because
    // ComputePorosty compares the minimum of all the rows together with their total.
    minimum = RoundToHundredths(M * JC * (IsVyhlaskaAtLeast(D, 8) ? 0.025 : 0.05));
    const double U = RoundToHundredths(JC * f);
    const double price = RoundToHundredths(M * U);
    if (out) {
        const char *unit = k == 14 || k == 15 || k == 20 ? "m{\\super 2}" : k == 13 || k == 22 ? "m" : "ks";
        // The net adjustment in percent, as the report prints it.
        out->SetInt8("Uprava", Int8(P - S));
        out->SetDouble("JCena", JC);
        out->SetDouble("UCena", U);
        out->SetDouble("Cena", price);
        out->SetString("Jednotka", TQXString(unit));
        out->SetBool("Is srazka", deduction);
        out->SetBool("Is uprava", deduction || surcharge);
        // Compares the text of the unit; comparing the two pointers would not be reliable.
        out->SetBool("Is vymera", std::string(unit) != "ks");
    }
    return price;
}

double ComputeMaleLesniItem(TQXDataObject *row, uint8_t D, TQXDataObject *out)
{
    const uint8_t t = ByteOr(*row, "Typ", 0);
    const uint32_t g = GetLesniGroup(t) & 0xFF;
    // Age, rotation period and site class are all needed for the price. A value of 0 counts as
    // entered here, although the check reports it for the last two.
    if (!HasWord(*row, "Stari") || !HasWord(*row, "Obmyti") || !HasByte(*row, "Bonita")) {
        // Such a row adds no cost price rather than the one of its last computation.
        row->SetDouble("Nakladova cena", 0);
        return 0;
    }
    const uint16_t age = row->GetWord("Stari");
    // Computed with signed numbers, since a stand can be older than its rotation period; left is
    // then negative.
    const int left = static_cast<int>(row->GetWord("Obmyti")) - static_cast<int>(age);
    uint8_t bonita = row->GetByte("Bonita");
    // Site classes from 10 up are on another scale and are converted by age and species before the
    // degree is looked up. The converted value is also what the report shows as Nova bonita.
    if (bonita >= 10)
        bonita = GetAbsoluteBonita(D, bonita, age, t);
    const uint8_t SB = GetBonitaDegree(D, g, bonita);
    const double SSB = GetSsbCoefficient(D, g);
    const double JC = GetMaleLesniUnitPrice(D, g, age, SB);
    const double mezi = RoundToCents(RoundToHundredths(Quantity(*row)) * JC);
    // Density is a factor and the share a percentage: 10,000 with a coefficient of 1, a density of
    // 0.9 and a share of 50 gives 4,500. A missing density or share makes the price 0.
    const double NC = RoundToCents(static_cast<double>(static_cast<long double>(mezi) * SSB *
                                                       Value(row->GetDouble("Zakmeneni")) *
                                                       Value(row->GetDouble("Podil")) * 0.01L));
    row->SetDouble("Nakladova cena", NC);
    const double VK = IsVyhlaskaAtLeast(D, 13) ? 0.005 : 0.004;
    double KP = 1;
    bool KSD = false;
    // KP lowers the price for each year missing to the rotation: 40 years at 0.004 give 0.84, and
    // at 0.005 give 0.8. The max keeps it at 1 for a stand past its rotation instead of raising
    // the price.
    if (IsVyhlaskaBetween(D, 3, 5))
        KP = 1 - VK * std::max(left, 0);
    if (IsVyhlaskaAtLeast(D, 8)) {
        KP = 1 - VK * std::max(left, 0);
        KSD = true;
        // From edition 8 the cost price includes this reduction. ComputePorosty reads the item
        // back into its total N, so it must be final when the rule returns.
        row->SetDouble("Nakladova cena", RoundToCents(NC * KP));
    }
    // New KP is set by ComputePorosty before it calls the rule; a row that has none is priced with
    // 1.
    const double newKP = HasValue(row->GetDouble("New KP")) ? row->GetDouble("New KP") : 1.0;
    const double price = RoundToCents(NC * KP * newKP);
    if (out) {
        out->SetString("Nazev", row->GetString("Jmeno"));
        out->SetDouble("JCena", JC);
        out->SetDouble("NCena", NC);
        out->SetDouble("KP", KP);
        out->SetDouble("Cena", price);
        out->SetDouble("Mezi cena", mezi);
        out->SetDouble("SSB", SSB);
        out->SetDouble("VK Koef", VK);
        out->SetBool("Is KSD", KSD);
        out->SetByte("SB", SB);
        out->SetByte("Nova bonita", bonita);
    }
    return price;
}

namespace
{

// The value carries its sign: surcharges are positive, deductions negative.
struct TApplied {
    const char *Text;
    double Value;
};

// The value of a deduction row in the forest row, or false when it has none.
bool DeductionValue(TQXDataObject &row, const TForestDeductionRow &d, double &x)
{
    // Location tells in which array the entry lies: D srazky holds doubles for up to 72 numbers,
    // Srazky bytes for up to 32. A number outside its array is treated as having no value.
    if (d.Location) {
        if (d.Number >= 72)
            return false;
        x = row.GetDouble("D srazky", d.Number);
        return HasValue(x);
    }
    // 255 marks an empty byte. Zero is accepted here and dropped by the caller, which skips values
    // under 0.01.
    if (d.Number >= 32 || row.GetByte("Srazky", d.Number) == 0xFF)
        return false;
    x = row.GetByte("Srazky", d.Number);
    return true;
}

// Stores a corrected value where DeductionValue found it, so the number has already passed the
// bounds test there. A byte entry is limited to 0 to 255 and loses its fraction in the cast.
void WriteDeduction(TQXDataObject &row, const TForestDeductionRow &d, double x)
{
    if (d.Location)
        row.SetDouble("D srazky", x, d.Number);
    else
        row.SetByte("Srazky", static_cast<uint8_t>(std::clamp(x, 0.0, 255.0)), d.Number);
}

} // namespace

double ComputeLesniItem(TQXDataObject *row, uint8_t D, TQXDataObject *out)
{
    // Without a site class no table price can be read. The cost price is cleared too, so that
    // ComputePorosty does not add one left from an earlier run.
    if (!HasByte(*row, "Bonita")) {
        row->SetDouble("Nakladova cena", 0);
        return 0;
    }
    const uint8_t t = ByteOr(*row, "Typ", 0);
    const uint32_t a = WordOr0(*row, "Stari");
    uint32_t u = WordOr0(*row, "Obmyti");
    uint32_t b = row->GetByte("Bonita");
    const uint32_t g = GetLesniGroup(t);
    const uint32_t bmax = GetLesniColumns(D, g);
    // A stand older than its rotation period is treated as just ripe: age 120 with rotation 100
    // gives u = 120 and r = 0. The numbers are unsigned, so the subtraction below would wrap
    // without this.
    if (a > u)
        u = a;
    const uint32_t r = u - a;
    bool shortened = r > 0;
    if (b >= 10)
        b = GetAbsoluteBonita(D, b, a, t);
    // Keeps the site class within the columns of the price table, also after the conversion above.
    b = std::min(b, bmax);

    const double H = GetLesniRotationPrice(D, g, u, b);
    const double Nk = GetLesniCosts(D, g, a);
    double fs = 1;
    // The call also fills fs, which is passed by reference and divides the age-dependent part of
    // the price below.
    const double fa = GetLesniAgeCoefficient(D, g, a, b, u, fs);
    // An age coefficient of practically 1 means the age takes nothing off, so the stand is not
    // reported as shortened even if years are missing.
    if (std::fabs(fa - 1) < 0.0001)
        shortened = false;
    const double JC = RoundToHundredths(H);
    const double z = RoundToHundredths(Value(row->GetDouble("Zakmeneni")));
    const double p = RoundToHundredths(0.01 * ByteOr(*row, "Zastoupeni", 0));
    // The costs Nk are the base and the age coefficient scales what the ripe price adds to them.
    // With Nk 20, JC 100, fa 0.5, fs 1, density 0.9 and a share of 50 %: (20 + 80 * 0.5) * 0.9 *
    // 0.5 = 27.
    const double MC = RoundToDecimals((Nk + (JC - Nk) * fa * (1 / fs)) * z * p, 4);

    // The stem-damage deductions are limited by the site class.
    for (uint16_t n = 16; n <= 21; ++n) {
        const uint8_t x = row->GetByte("Srazky", n);
        // A negative limit means that there is none. A value above its limit is lowered in the row
        // itself, so the loop below and later readers of the row see the lowered one; 0 and 255
        // are left as they are.
        const int limit = GetLesniDamageLimit(n, b);
        if (x != 0 && x != 0xFF && limit >= 0 && limit < x)
            row->SetByte("Srazky", static_cast<uint8_t>(limit), n);
    }

    // S is the signed sum in percent: surcharges add to it and deductions take from it.
    double S = 0;
    std::vector<TApplied> applied;
    bool haveLargest = false;
    TApplied largest{nullptr, 0};
    for (const TForestDeductionRow &d : GetLesniDeductionTable(D)) {
        if (d.Kind == 1)
            continue;
        double x = 0;
        if (!DeductionValue(*row, d, x))
            continue;
        // A range is enforced where the table gives a real one, with Lower below Upper. A value
        // outside it is moved to the nearer end and written back to the row.
        if (d.Lower < d.Upper) {
            if (x < d.Lower || x > d.Upper) {
                x = std::clamp<double>(x, d.Lower, d.Upper);
                WriteDeduction(*row, d, x);
            }
        }
        if (std::fabs(x) < 0.01)
            continue;
        // Rows of kind 2 are surcharges. The remaining kinds are deductions, and these all add up
        // except under edition 1.
        if (d.Kind == 2) {
            applied.push_back({d.Text, x});
            S += x;
        } else if (!IsVyhlaskaEqual(D, 1)) {
            applied.push_back({d.Text, -x});
            // Under edition 1 the largest deduction alone counts. When a larger one comes, the
            // earlier one is first taken back out of S: for 10, 25 and 15 the sum goes to -10,
            // then to 0 and -25, and the 15 is passed over.
            S -= x;
        } else if (!haveLargest || x > -largest.Value) {
            if (haveLargest)
                S -= largest.Value;
            S -= x;
            largest = {d.Text, -x};
            haveLargest = true;
        }
    }
    // The winner is known only after the last row, so under edition 1 it is listed after the
    // surcharges.
    if (haveLargest)
        applied.push_back(largest);

    const double Cp = RoundToCents(Quantity(*row) * MC);
    const double Mx = IsVyhlaskaAtLeast(D, 13) ? 75 : 90;
    const bool limited = S < -Mx;
    // The total deduction is capped at 75 % from edition 13 and at 90 % before. A sum of -95
    // therefore leaves 0.25 or 0.1 of the price, -30 leaves 0.7, and a net surcharge of 10 gives
    // 1.1 without a cap.
    const double q = limited ? 1 - 0.01 * Mx : (100 + S) * 0.01;
    const double NC = RoundToCents(Cp * q);
    // The amount taken off by the deductions; it is negative when surcharges prevail.
    const double SR = Cp - NC;
    row->SetDouble("Nakladova cena", NC);
    double VK = 1, k = 0;
    // The reduction for years missing to the rotation applies from edition 3 and only when the age
    // coefficient lowers the price. With 40 years missing VK is 0.84 before edition 13 and 0.8
    // from it.
    if (IsVyhlaskaAtLeast(D, 3) && fa < 1) {
        k = IsVyhlaskaAtLeast(D, 13) ? 0.005 : 0.004;
        VK = 1 - r * k;
    }
    // Replaces the cost price set above, so that from edition 8 it includes VK. The KP of New KP
    // stays out of it in each edition.
    if (IsVyhlaskaAtLeast(D, 8))
        row->SetDouble("Nakladova cena", RoundToCents(NC * VK));
    const double newKP = HasValue(row->GetDouble("New KP")) ? row->GetDouble("New KP") : 1.0;
    const double price = RoundToCents(newKP * (NC * VK));
    if (out) {
        out->SetString("Nazev", row->GetString("Jmeno"));
        out->SetDouble("JCena", JC);
        out->SetDouble("MCena", MC);
        // Cena is the price before deductions and NCena the one after them; the final price of the
        // stand is SCena.
        out->SetDouble("Cena", Cp);
        out->SetDouble("NCena", NC);
        out->SetDouble("KP", VK);
        out->SetDouble("SCena", price);
        out->SetDouble("SR cena", SR);
        out->SetDouble("FA", fa);
        out->SetDouble("FS", fs);
        out->SetDouble("Naklady", Nk);
        out->SetDouble("Summa SR", S);
        out->SetDouble("Max srazka", Mx);
        out->SetDouble("VK Koef", k);
        // The list is filled in the order of the deduction table, with the sign kept in each
        // value.
        TQXList *items = out->GetList("Items");
        for (const TApplied &i : applied) {
            auto *item = TQXDataClassObject::CreateDCO(&DCSrazkaItem());
            item->SetString("Srazka text", Text(i.Text));
            item->SetDouble("Srazka value", i.Value);
            items->Insert(item);
        }
        out->SetBool("Is KSD", IsVyhlaskaAtLeast(D, 6) && shortened);
        out->SetBool("Is FS", fs != 1);
        out->SetBool("Is srazky", false);
        out->SetBool("Is srazky omezeny", limited);
    }
    return price;
}

// ---- Report rows ----

namespace
{

// The object returned belongs to the caller, as with the scratch object in ComputePorosty. The
// functions below pass it on in the same way.
TQXDataObject *NewOutput(TQXDataClass &cls)
{
    return TQXDataClassObject::CreateDCO(&cls);
}

} // namespace

TQXDataObject *MakeOvocneItemOutput(TQXDataObject *row, uint8_t D)
{
    TQXDataObject *out = NewOutput(DCOvocneOut());
    // The same limit, edition 5, selects the fruit rule in ComputePorosty. The two must change
    // together, or the rows of the report would not add up to its total.
    if (IsVyhlaskaAtLeast(D, 5))
        ComputeOvocneItem(row, D, out);
    else
        ComputeOvocneItemOld(row, D, out);
    return out;
}

TQXDataObject *MakeOvocneExtItemOutput(TQXDataObject *row, uint8_t D)
{
    TQXDataObject *out = NewOutput(DCOvocneOut());
    ComputeOvocneExtItem(row, D, out);
    return out;
}

TQXDataObject *MakeChmelniceItemOutput(TQXDataObject *row, uint8_t D)
{
    TQXDataObject *out = NewOutput(DCChmelniceOut());
    ComputeChmelniceItem(row, D, out);
    return out;
}

TQXDataObject *MakeViniceItemOutput(TQXDataObject *row, uint8_t D)
{
    TQXDataObject *out = NewOutput(DCViniceOut());
    ComputeViniceItem(row, D, out);
    return out;
}

TQXDataObject *MakeOkrasneItemOutput(TQXDataObject *row, uint8_t D)
{
    TQXDataObject *out = NewOutput(DCOkrasneOut());
    if (IsVyhlaskaAtLeast(D, 5)) {
        // The row minimum is dropped here, because it takes effect on the sum of all ornamental
        // rows and not on a single one.
        double minimum = 0;
        ComputeOkrasneItem(row, D, minimum, out);
    } else {
        ComputeOkrasneItemOld(row, D, out);
    }
    return out;
}

TQXDataObject *MakeLesniItemOutput(TQXDataObject *row, uint8_t D)
{
    TQXDataObject *out = NewOutput(DCLesniOut());
    // Recomputes from what the row holds, including the deductions and New KP that ComputePorosty
    // copied into it. The report row therefore matches the total only after that computation.
    ComputeLesniItem(row, D, out);
    return out;
}

TQXDataObject *MakeMaleLesniItemOutput(TQXDataObject *row, uint8_t D)
{
    TQXDataObject *out = NewOutput(DCMaleLesniOut());
    ComputeMaleLesniItem(row, D, out);
    return out;
}

// ---- The object ----

int CheckPorosty(TQXMethod *method, TQXConsistList &list)
{
    TQXDataObject &data = method->Data;
    const uint8_t D = GetVyhlaskaOfMethod(method);
    static const char *const plants[] = {"Ovocne", "Ovocne2", "Chmelnice", "Vinice", "Okrasne"};
    static const char *const forests[] = {"Lesni", "Male lesni"};
    bool any = false;
    // Size gives 0 for a missing list, so an object without one of the lists is handled like one
    // with an empty list.
    for (const char *name : plants)
        any = any || Size(data.GetList(name)) > 0;
    for (const char *name : forests)
        any = any || Size(data.GetList(name)) > 0;
    for (const char *flag : {"Simple ovocne", "Simple mix", "Simple okrasne", "Simple les"})
        any = any || data.GetBool(flag);
    if (!any)
        list.AddError("Musí být zadán alespoň jeden porost, nebo zjednodušený způsob ocenění"_cz, "Ovocne");
    // Shared by all row checks: a quantity under 0.1 is reported just like a missing one.
    auto quantity = [](TQXDataObject &row) {
        const double q = row.GetDouble("Mnozstvi");
        return HasValue(q) && q >= 0.1;
    };
    for (const char *name : plants) {
        TQXList *rows = data.GetList(name);
        for (uint16_t i = 0; i < Size(rows); ++i) {
            TQXDataObject *row = Row(rows, i);
            if (row == nullptr)
                continue;
            if (!quantity(*row))
                list.AddError("Chybí zadat množství (výměru) porostu"_cz, "Mnozstvi");
            // Age 0 is a valid entry and passes; only a missing age is reported.
            if (!HasWord(*row, "Stari"))
                list.AddError("Chybí zadat stáří porostu"_cz, "Stari");
        }
    }
    for (const char *name : forests) {
        TQXList *rows = data.GetList(name);
        for (uint16_t i = 0; i < Size(rows); ++i) {
            TQXDataObject *row = Row(rows, i);
            if (row == nullptr)
                continue;
            if (!quantity(*row))
                list.AddError("Chybí zadat výměru lesa"_cz, "Mnozstvi");
            if (!HasWord(*row, "Stari"))
                list.AddError("Chybí zadat stáří lesa"_cz, "Stari");
            // Zero is refused for the rotation period and the site class, unlike for the age.
            if (!HasWord(*row, "Obmyti") || row->GetWord("Obmyti") == 0)
                list.AddError("Chybí zadat obmýtí lesa"_cz, "Obmyti");
            if (!HasByte(*row, "Bonita") || row->GetByte("Bonita") == 0)
                list.AddError("Chybí zadat bonitu lesa"_cz, "Bonita");
        }
    }
    // The simplified forest rows are examined only while the switch is on, since rows left from an
    // earlier choice are not priced.
    if (data.GetBool("Simple les")) {
        TQXList *rows = data.GetList("Lesni simple");
        if (Size(rows) == 0)
            list.AddError(
                "Je zvoleno oceňování lesních porostů zjednodušeným způsobem, musí být nějaký lesní porost zadán!"_cz,
                "Lesni simple");
        for (uint16_t i = 0; i < Size(rows); ++i) {
            TQXDataObject *row = Row(rows, i);
            if (row == nullptr)
                continue;
            if (!quantity(*row))
                list.AddError("Chybí zadat výměru lesa"_cz, "Mnozstvi");
            // The simplified forest price is formed differently in the two groups of editions, so
            // the required items differ too: the site class from edition 13, the forest type code
            // and rotation period before it.
            if (IsVyhlaskaAtLeast(D, 13)) {
                if (!HasByte(*row, "Bonita") || row->GetByte("Bonita") == 0)
                    list.AddError("Chybí zadat bonitu lesa"_cz, "Bonita");
            } else {
                double price = 0;
                // A non-null result of the lookup is taken as an error. The price it fills in is
                // not used here.
                if (GetSltPrice(row->GetString("SLT").ToCharPtr(), price, D) != nullptr)
                    list.AddError("Chybí zadat nebo je chybný kód pro skupinu lesního typu - SLT"_cz, "SLT");
                // The older formula divides by the rotation period.
                if (!HasWord(*row, "Obmyti") || row->GetWord("Obmyti") == 0)
                    list.AddError("Chybí zadat obmýtí lesa"_cz, "Obmyti");
            }
        }
    }
    return 0;
}

double GetSimpleLandPrice(TQXReview *review, const uint32_t *id, double &area)
{
    double price = 0;
    area = 0;
    // Without a review there is no land to look at; area has already been set to 0 for the caller.
    if (review == nullptr)
        return 0;
    const uint16_t count = review->GetObjectCount();
    for (uint16_t i = 0; i < count; ++i) {
        TQXObject *o = review->GetObject(i);
        if (o == nullptr || o->Section == nullptr || !(o->Section->GroupCode == TQXString("SG_POZEMKY")))
            continue;
        // A null id means that all land objects of the review are summed, otherwise only the one
        // with this UID.
        if (id && o->Data.GetDword("UID") != *id)
            continue;
        for (uint16_t k = 0; k < o->GetMethodCount(); ++k) {
            TQXMethod *m = o->GetMethod(k);
            if (m == nullptr || m->Variant == nullptr || m->Variant->Kind != 19)
                continue;
            // The method is recalculated first, so that the two items read below are up to date.
            // One with errors is not recalculated, but what its items hold is still added.
            TQXConsistList own;
            m->IsConsistent(own);
            if (!own.IsError()) {
                TQuickValues q{};
                m->Calc(q);
            }
            // The land methods leave the price and area meant for this purpose in these two items;
            // a missing one adds 0.
            price += Value(m->Data.GetDouble("Cena4SimplePorost"));
            area += Value(m->Data.GetDouble("Vymera4SimplePorost"));
        }
    }
    return price;
}

namespace
{

// One kind of rows summed with the KP factor: the total without and with KP.
struct TKindTotal {
    double Plain = 0, WithKp = 0;
};

// Applies one row rule to a list, without report rows, and multiplies the sum rather than each row
// by K. The product is rounded to a whole number even when K is 1: 1234.56 becomes 1235 with KP on
// and stays 1234.56 with it off.
template <class Rule> TKindTotal SumRows(TQXList *rows, uint8_t D, double K, bool kpOn, Rule rule)
{
    TKindTotal t;
    for (uint16_t i = 0; i < Size(rows); ++i)
        if (TQXDataObject *row = Row(rows, i))
            t.Plain += rule(row, D, nullptr);
    t.WithKp = kpOn ? RoundHalfUp(t.Plain * K) : t.Plain;
    return t;
}

// The tables in step 10 of ComputePorosty fill these fields by position, so their order must not
// change without the tables.
struct TParagraphs {
    uint8_t L, H, Ovocne, Vinice, Chmelnice, Okrasne, LesniL, LesniH, MaleLesni, MLP, Uprava, PrilohaLes;
};

} // namespace

double ComputePorosty(TQXMethod *method, TQuickValues &values, TQXDataObject *result)
{
    TQXDataObject &in = method->Data;
    const uint8_t D = GetVyhlaskaOfMethod(method);
    std::unique_ptr<TQXDataObject> scratch;
    // Without a report object the values go to a temporary one, so the writes below need no test;
    // it is released on return.
    if (result == nullptr) {
        scratch.reset(TQXDataClassObject::CreateDCO(&DCPorostyOut()));
        result = scratch.get();
    }
    TQXDataObject &V = *result;
    double T = 0, N = 0;
    bool simple = false;
    double simpleOvocne = 0, simpleOkrasne = 0, simpleMix = 0, simpleLes = 0;

    // 1. The simplified valuation.
    if (IsVyhlaskaAtLeast(D, 11)) {
        // The automatic mode reads the land again on each computation: one land object when ID
        // Pozemku is set, otherwise all of them.
        if (in.GetBool("Is auto cena poz")) {
            const bool all = !Valid(in, "ID Pozemku");
            const uint32_t id = in.GetDword("ID Pozemku");
            double area = 0;
            const double price = GetSimpleLandPrice(method->Review, all ? nullptr : &id, area);
            in.SetDouble("Simple cena poz", price);
            in.SetDouble("Simple vymera poz", area);
            if (in.GetBool("Auto vymera porostu"))
                in.SetDouble("Simple vymera porostu", area);
        }
        double A = Value(in.GetDouble("Simple vymera poz"));
        // An area of zero would divide by zero below; 1 is used in its place.
        if (A <= 0)
            A = 1;
        const double P = std::clamp(Value(in.GetDouble("Simple vymera porostu")), 0.0, A);
        // The land price is cut to the planted part, which cannot exceed the whole area. Land of
        // 1,000 for 500,000 with 400 planted gives 200,000; simplified fruit then costs 3.5 % of
        // it, 7,000, from edition 13.
        const double S = RoundToHundredths(Value(in.GetDouble("Simple cena poz")) * P / A);
        in.SetDouble("Simple cena porostu", S);
        const bool from13 = IsVyhlaskaAtLeast(D, 13);
        double k = 0;
        double *target = nullptr;
        // The three switches exclude each other in this order: with several on, fruit wins over
        // ornamental and ornamental over mixed. With none on, k stays 0 and nothing is added.
        if (in.GetBool("Simple ovocne")) {
            k = from13 ? 0.035 : 0.015;
            target = &simpleOvocne;
        } else if (in.GetBool("Simple okrasne")) {
            k = from13 ? 0.075 : 0.05;
            target = &simpleOkrasne;
        } else if (in.GetBool("Simple mix")) {
            k = from13 ? 0.055 : 0.04;
            target = &simpleMix;
        }
        const double price = RoundToCents(S * k);
        if (target) {
            *target = price;
            simple = true;
        }
        // The simplified prices enter both totals unchanged; the KP factor is not applied to them.
        N += price;
        T += price;
        // Independent of the three switches above, so a simplified forest can be added to
        // simplified fruit or ornamental plants.
        if (in.GetBool("Simple les")) {
            simple = true;
            TQXList *rows = in.GetList("Lesni simple");
            for (uint16_t i = 0; i < Size(rows); ++i) {
                TQXDataObject *row = Row(rows, i);
                if (row == nullptr)
                    continue;
                double JC = 0;
                if (from13) {
                    // From edition 13 the unit price is looked up by type, age and site class and
                    // stored in the row, replacing what Jedn cena held. Before that the stored
                    // value is an input of the formula below.
                    const double unit = GetPorostySimplePrice(ByteOr(*row, "Typ", 0), WordOr0(*row, "Stari"),
                                                              ByteOr(*row, "Bonita", 0));
                    row->SetDouble("Jedn cena", unit);
                    JC = RoundToHundredths(unit * Value(row->GetDouble("Zakmeneni")));
                } else {
                    // A row without rotation period has no price (the check reports it).
                    const uint16_t u = WordOr0(*row, "Obmyti");
                    // The price grows in proportion to the age: a unit price of 3 at age 40 with a
                    // rotation of 100 gives 10 * 3 * 40 / 100 = 12.
                    if (u > 0)
                        JC = RoundToHundredths(10 * Value(row->GetDouble("Jedn cena")) * WordOr0(*row, "Stari") / u);
                }
                row->SetDouble("JC", JC);
                const double c = RoundToHundredths(JC * Quantity(*row));
                row->SetDouble("Cena", c);
                simpleLes += c;
                N += c;
                T += c;
            }
        }
    }

    // 2. The KP factor.
    double K = 1;
    if (IsVyhlaskaBetween(D, 6, 8) && in.GetBool("KP.Is korekce KP")) {
        const double c = ClampKpCorrection(D, Value(in.GetDouble("KP.Korekce KP")));
        // A correction of 0.05 % or less is treated as none: K stays 1 and the report is not told
        // of it. A correction of -12.5 gives 0.875.
        if (std::fabs(c) > 0.05) {
            K = RoundToDecimals(1 + 0.01 * c, 4);
            V.SetBool("Is KKP", true);
        }
    }
    V.SetDouble("New KP", K);
    V.SetString("Par KKP", TQXString(GetKpParagraph(D)));
    // With the income method KP is left out of the plant totals, and the report shows no KP.
    const bool kpOn = !IsVynosAdminMethod(method, false);

    // 3. Fruit: under editions 3 and 4 the older rule prices the rows, as their report does.
    const bool newFruit = IsVyhlaskaAtLeast(D, 5);
    const TKindTotal fruit = SumRows(in.GetList("Ovocne"), D, K, kpOn, newFruit ? &ComputeOvocneItem
                                                                                 : &ComputeOvocneItemOld);
    V.SetDouble("Cena ovocne", fruit.Plain);
    V.SetDouble("Cena ovocne KP", fruit.WithKp);
    // The extensive fruit list has one rule for all editions, unlike the first list.
    const TKindTotal fruit2 = SumRows(in.GetList("Ovocne2"), D, K, kpOn, &ComputeOvocneExtItem);
    V.SetDouble("Cena ovocne2", fruit2.Plain);
    V.SetDouble("Cena ovocne2 KP", fruit2.WithKp);
    V.SetBool("Is ovocne", Size(in.GetList("Ovocne")) > 0 || Size(in.GetList("Ovocne2")) > 0);
    V.SetBool("Is intenzivni", newFruit);
    V.SetBool("Is extenzivni", Size(in.GetList("Ovocne2")) > 0);

    // 4. Hop fields and vineyards.
    const TKindTotal hops = SumRows(in.GetList("Chmelnice"), D, K, kpOn, &ComputeChmelniceItem);
    V.SetDouble("Cena chmelnice", hops.Plain);
    V.SetDouble("Cena chmelnice KP", hops.WithKp);
    const TKindTotal vines = SumRows(in.GetList("Vinice"), D, K, kpOn, &ComputeViniceItem);
    V.SetDouble("Cena vinice", vines.Plain);
    V.SetDouble("Cena vinice KP", vines.WithKp);
    // N takes the sums without KP and T those with it, which is why SumRows returns both.
    for (const TKindTotal &t : {fruit, fruit2, hops, vines}) {
        N += t.Plain;
        T += t.WithKp;
    }

    // 5. Ornamental plants (the older rule has no minimum).
    double C = 0, M = 0;
    TQXList *ornamental = in.GetList("Okrasne");
    for (uint16_t i = 0; i < Size(ornamental); ++i) {
        TQXDataObject *row = Row(ornamental, i);
        if (row == nullptr)
            continue;
        double minimum = 0;
        C += newFruit ? ComputeOkrasneItem(row, D, minimum, nullptr) : ComputeOkrasneItemOld(row, D, nullptr);
        // The older rule does not touch minimum, so M stays 0 there and the comparison below has
        // no effect for a positive price.
        M += minimum;
    }
    V.SetDouble("Okr min", IsVyhlaskaAtLeast(D, 8) ? 2.5 : 5.0);
    V.SetDouble("VCena okrasne", C);
    V.SetWord("C srazka", 0);
    V.SetDouble("SCena okrasne", 0);
    V.SetDouble("UCena okrasne", C);
    static const double before8[] = {3.0, 2.0, 1.0, 0.75, 0.25, 0.1, 0.35};
    static const double from8[] = {3.0, 2.0, 1.0, 0.75, 0.2, 0.1, 0.3, 0.6, 0.45};
    static const double from11[] = {2.0, 1.5, 1.0, 0.75, 0.6, 0.45, 0.25, 0.15};
    // A missing kind becomes 255, and the caps below turn that or any too large index into the
    // last permitted entry. The caps must follow the table lengths; in the table before edition 8
    // the last entry, 0.35, opens only from edition 6.
    const uint8_t L0 = ByteOr(in, "Druh okr", 0xFF);
    double KPoloh = 0;
    if (IsVyhlaskaAtLeast(D, 11))
        KPoloh = from11[std::min<uint8_t>(L0, 7)];
    else if (IsVyhlaskaAtLeast(D, 8))
        KPoloh = from8[std::min<uint8_t>(L0, 8)];
    else
        KPoloh = before8[std::min<uint8_t>(L0, IsVyhlaskaAtLeast(D, 6) ? 6 : 5)];
    V.SetDouble("KPoloh", KPoloh);
    // The location coefficient applies to the sum of the rows; the minimum M is not multiplied by
    // it.
    C = RoundToHundredths(C * KPoloh);
    const double K5 = IsVyhlaskaAtLeast(D, 11) ? GetObjectK5(method) : 1.0;
    C = C * K5;
    // The cost total compares with the minimum before KP, the price total after it, so the two can
    // differ in outcome. With C 1000, M 980 and K 0.9, N gains 1000, while C falls to 900 and T
    // gains 980.
    N += std::max(C, M);
    if (kpOn)
        C = RoundHalfUp(C * K);
    if (M <= C) {
        V.SetDouble("KCena okrasne", C);
    } else {
        // The computed price is kept for the report next to the minimum that replaces it.
        V.SetDouble("MCena okrasne", C);
        V.SetDouble("KCena okrasne", M);
        V.SetBool("Min cena", true);
        C = M;
    }
    T += C;
    V.SetDouble("Cena okrasne", C);

    // 6. Forest stands, with the object's deductions.
    C = 0;
    TQXList *forests = in.GetList("Lesni");
    for (uint16_t i = 0; i < Size(forests); ++i) {
        TQXDataObject *row = Row(forests, i);
        if (row == nullptr)
            continue;
        // Deductions are entered once for the object and copied into each row. The copy is renewed
        // on each run because ComputeLesniItem lowers the values to the limits of the row's own
        // site class, and those must not carry over when the class changes.
        for (uint16_t n = 0; n < 32; ++n)
            row->SetByte("Srazky", in.GetByte("Srazky", n), n);
        for (uint16_t n = 0; n < 9; ++n)
            row->SetDouble("D srazky", in.GetDouble("D srazky", n), n);
        // Has to be set before the rule runs: forest rows apply K themselves, so their sum goes to
        // T without another KP step.
        row->SetDouble("New KP", K);
        C += ComputeLesniItem(row, D, nullptr);
        // Read right after the rule, which has just stored the cost price of this run in the row.
        N += Value(row->GetDouble("Nakladova cena"));
    }
    T += C;
    V.SetDouble("Cena lesni", C);

    // 7. Small forest stands.
    C = 0;
    TQXList *small = in.GetList("Male lesni");
    for (uint16_t i = 0; i < Size(small); ++i) {
        TQXDataObject *row = Row(small, i);
        if (row == nullptr)
            continue;
        // As with the forest stands above, K reaches the price through the row and the cost price
        // is read back from it. The object's deductions are not copied to these rows.
        row->SetDouble("New KP", K);
        C += ComputeMaleLesniItem(row, D, nullptr);
        N += Value(row->GetDouble("Nakladova cena"));
    }
    T += C;
    V.SetDouble("Cena male lesni", C);

    // 8. Totals and the ownership share.
    values.Requested = QV_CC;
    values.NakladovaBezOpotrebeni = N;
    values.CenaBezOpotrebeni = T;
    V.SetDouble("ZCena", T);
    bool shared = false;
    double s = 1;
    // The share is applied to the finished total T inside the call, and s is handed back so that
    // the cost total can be reduced by the same factor.
    const double R = ApplyVPodil(&in, D, T, shared, s);
    values.NakladovaBezOpotrebeni = values.NakladovaCena = RoundToHundredths(N * s);
    values.CC = values.CenaPoPamatce = values.CenaBezUprav = R;
    V.SetBool("USED VPODIL", shared);

    // 9. Flags.
    V.SetBool("Is KP", kpOn);
    V.SetBool("Is new KP", IsVyhlaskaAtLeast(D, 6));
    V.SetBool("Is KZ", IsVyhlaskaAtLeast(D, 11));
    V.SetByte("Priloha K5", GetK5Annex(D));
    V.SetBool("Is simple", simple);
    V.SetBool("After 003", IsVyhlaskaAtLeast(D, 13));
    V.SetDouble("Simple cena ovocne", simpleOvocne);
    V.SetDouble("Simple cena okrasne", simpleOkrasne);
    V.SetDouble("Simple cena mix", simpleMix);
    V.SetDouble("Simple cena les", simpleLes);

    // 10. Paragraphs and annexes of the decree.
    static const TParagraphs older = {28, 33, 28, 29, 30, 31, 28, 31, 32, 27, 30, 26};
    static const TParagraphs middle = {33, 38, 31, 32, 33, 34, 33, 36, 37, 30, 35, 29};
    static const TParagraphs newest = {35, 42, 34, 35, 36, 37, 35, 38, 39, 32, 37, 31};
    // Selects the paragraph numbers by edition: 13 and later, 8 to 12, and all earlier ones. The
    // values are for the text of the report and do not affect the price.
    const TParagraphs &p = IsVyhlaskaAtLeast(D, 13) ? newest : IsVyhlaskaAtLeast(D, 8) ? middle : older;
    const struct {
        const char *item;
        uint8_t value;
    } bytes[] = {{"Paragraf L", p.L},         {"Paragraf H", p.H},           {"Par ovocne", p.Ovocne},
                 {"Par vinice", p.Vinice},    {"Par chmelnice", p.Chmelnice}, {"Par okrasne", p.Okrasne},
                 {"Par lesni L", p.LesniL},   {"Par lesni H", p.LesniH},     {"Par male lesni", p.MaleLesni},
                 {"P MLP", p.MLP},            {"Par uprava", p.Uprava},      {"Priloha les", p.PrilohaLes}};
    for (const auto &b : bytes)
        V.SetByte(b.item, b.value);
    V.SetByte("Vysvetl", IsVyhlaskaBefore(D, 6) ? 18 : 15);
    V.SetByte("PKP", GetKpAnnex(D));
    // These percentages and coefficients repeat the ones used in step 1. A change in one place
    // needs the same change in the other, or the report would explain a different calculation.
    if (IsVyhlaskaAtLeast(D, 11)) {
        const bool from13 = IsVyhlaskaAtLeast(D, 13);
        V.SetDouble("Procento simple ovocne", from13 ? 3.5 : 1.5);
        V.SetDouble("Procento simple okrasne", from13 ? 7.5 : 5.0);
        V.SetDouble("Procento simple mix", from13 ? 5.5 : 4.0);
        V.SetDouble("Koef simple ovocne", from13 ? 0.035 : 0.015);
        V.SetDouble("Koef simple okrasne", from13 ? 0.075 : 0.05);
        V.SetDouble("Koef simple mix", from13 ? 0.055 : 0.04);
        V.SetString("Par simple", TQXString(from13 ? "42" : "38a"));
        V.SetString("Par simple les", TQXString(from13 ? "40" : "37a"));
        V.SetDouble("K5", K5);
    }

    // 11.
    in.SetDouble("NCena", N);
    in.SetDouble("ZCena", T);
    in.SetDouble("Cena", R);
    return R;
}

void OnPorostyVariantChange(TQXMethod *method, TQXMVariant *previous)
{
    // Without a previous variant there is no old numbering to convert from, so the rows keep their
    // codes.
    if (method == nullptr || previous == nullptr || method->Variant == nullptr)
        return;
    const uint8_t from = previous->Number, to = method->Variant->Number;
    // Only these three lists have a conversion of their type codes; the other kinds keep their
    // codes when the variant changes.
    const struct {
        const char *list;
        uint32_t (*convert)(uint8_t, uint8_t, uint32_t);
    } lists[] = {{"Ovocne", &ConvertOvocneKind}, {"Ovocne2", &ConvertOvocne2Kind}, {"Okrasne", &ConvertOkrasneKind}};
    for (const auto &l : lists) {
        TQXList *rows = method->Data.GetList(l.list);
        for (uint16_t i = 0; i < Size(rows); ++i) {
            TQXDataObject *row = Row(rows, i);
            if (row == nullptr)
                continue;
            const uint8_t code = row->GetByte("Typ");
            const uint8_t c = static_cast<uint8_t>(l.convert(from, to, code));
            // Writes only a code that really changes, so rows whose type means the same in both
            // variants stay untouched.
            if (c != code)
                row->SetByte("Typ", c);
        }
    }
}
