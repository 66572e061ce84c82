/*
 * Prices a pond or other water work as land plus structures, and registers the data classes and
 * the variant through which that calculation is reached. RegisterRybnikKind comes first: it builds
 * the classes in nesting order and hands CheckRybnik and ComputeRybnik to the variant. CheckRybnik
 * reports missing input to the list, while ComputeRybnik reads a missing number as 0 and so also
 * runs on incomplete input. The edition picks the formulas and "Druh" the scope: 2 is land only, 1
 * adds the structures, 0 also applies the coefficients KR4 to KR9. Results go to the quick values,
 * the optional result object and temporary fields of the data.
 */
#include "Rybnik.h"

#include "AddOns.h"
#include "AnnexValues.h"
#include "KP.h"
#include "Ki.h"
#include "Posudek.h"
#include "PozemkyPravidla.h"
#include "QXConsistList.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXExpression.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Round.h"
#include "RulesSupport.h"
#include "Vyhlaska.h"

#include <algorithm>
#include <cmath>

namespace
{

// The two temporary fields are written by ComputeStokaPrice. The empty entry closes the table and
// must stay last.
DataItem StokaItems[] = {Stored("Typ", QX_BYTE), Stored("Sirka", QX_DOUBLE), Stored("Delka", QX_DOUBLE),
                         Temp("Cena", QX_DOUBLE), Temp("Jedn cena", QX_DOUBLE), {}};

TQXDataClass &DCStoka()
{
    static TQXDataClass cls("DC_STOKA", 0, StokaItems, 0, &InitDcStoka);
    return cls;
}

// The two FindDataClass lookups run once, on the first call, and their answers stay in the static
// table. RegisterRybnikKind therefore registers the add-on and KP classes before it first calls
// this.
TQXDataClass &DCRybnik()
{
    // Made at registration, after the classes it nests.
    static DataItem items[] = {
        Stored("Rozloha", QX_EXPRESSION), Stored("Poloha poz", QX_BOOL), Stored("Is bazina", QX_BOOL),
        Stored("Druh", QX_BYTE), Stored("Typ hraze", QX_BYTE), Stored("Delka hraze", QX_DOUBLE),
        Stored("Sirka koruny", QX_DOUBLE), Stored("Vyska hraze", QX_DOUBLE), Stored("Hloubka vody", QX_DOUBLE),
        Stored("Kbel", QX_BOOL), Stored("Preliv", QX_DOUBLE),
        Stored("Stoky", QX_LIST, &DCStoka()),
        Stored("Prirazky", QX_ARRAY, QX_BOOL, 16),
        Stored("Srazky", QX_ARRAY, QX_BOOL, 8),
        Stored("Stari", QX_WORD), Stored("Vyznam rybnika", QX_BYTE), Stored("Zasobeni vodou", QX_DOUBLE),
        Stored("Prutok", QX_BYTE), Stored("Zazemneni", QX_BYTE), Stored("Zacleneni", QX_BYTE),
        Stored("Pristupnost", QX_BYTE), Stored("Zabahneni", QX_BYTE), Stored("Kontaminace", QX_BYTE),
        Stored("KP", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_KP")),
        Stored("VPodil", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_VLASTNICKY_PODIL")),
        Temp("NCena", QX_DOUBLE), Temp("ZCena", QX_DOUBLE), Temp("Cena", QX_DOUBLE),
        {},
    };
    static TQXDataClass cls("DC_RYBNIK", 0, items, 0, &InitDcRybnik);
    return cls;
}

// ComputeRybnik fills these fields by their text names, so a name changed here must be changed in
// the matching Set call too.
DataItem ResultItems[] = {
    Temp("Paragraf", QX_BYTE), Temp("KR0", QX_DOUBLE), Temp("KR1", QX_DOUBLE),
    Temp("KR2", QX_DOUBLE), Temp("KR3", QX_DOUBLE), Temp("KR4", QX_DOUBLE),
    Temp("KR5", QX_DOUBLE), Temp("KR6", QX_DOUBLE), Temp("KR7", QX_DOUBLE),
    Temp("KR8", QX_DOUBLE), Temp("KR9", QX_DOUBLE), Temp("KI", QX_DOUBLE),
    Temp("KP", QX_DOUBLE), Temp("Jed cena pozemku", QX_DOUBLE), Temp("Cena pozemku", QX_DOUBLE),
    Temp("UCena pozemku", QX_DOUBLE), Temp("Objem hraze", QX_DOUBLE), Temp("Jed cena hraze", QX_DOUBLE),
    Temp("Cena hraze", QX_DOUBLE), Temp("Cena kbel", QX_DOUBLE), Temp("Cena preliv", QX_DOUBLE),
    Temp("Cena stok", QX_DOUBLE), Temp("Cena staveb", QX_DOUBLE), Temp("Reprodukcni cena", QX_DOUBLE),
    Temp("Upravena cena", QX_DOUBLE), Temp("Typ plochy nazev", QX_STRING), Temp("Typ hraze nazev", QX_STRING),
    Temp("Par KKP", QX_STRING), Temp("PKP", QX_BYTE), Temp("PKI", QX_BYTE),
    Temp("Hraz udolni", QX_BOOL), Temp("Hraz bocni", QX_BOOL), Temp("Hraz zahloubena", QX_BOOL),
    Temp("Is KR3", QX_BOOL), Temp("Is kbel", QX_BOOL), Temp("Is preliv", QX_BOOL),
    Temp("Is rybnik", QX_BOOL), Temp("Is nadrz", QX_BOOL), Temp("Is pozemek", QX_BOOL),
    Temp("Is KP", QX_BOOL), Temp("Is KP poz", QX_BOOL), Temp("Is KI", QX_BOOL),
    Temp("Is KKP", QX_BOOL), Temp("Is 540", QX_BOOL), Temp("USED VPODIL", QX_BOOL),
    Temp("OKP", QX_DOUBLE), Temp("KOREKCE KP", QX_DOUBLE), Temp("PAR KKP", QX_STRING),
    {},
};

TQXDataClass &DCRybnikOut()
{
    static TQXDataClass cls("DC_RYBNIK_V", 0, ResultItems);
    return cls;
}

// Returns a reference so that RegisterRybnikKind can assign the pointer through it; it is null
// until then.
TQXMVariant *&Variant()
{
    static TQXMVariant *variant = nullptr;
    return variant;
}

double Value(double v)
{
    return HasValue(v) ? v : 0;
}

// A percent of one of the pond's tables; a value the table does not list counts 0.
double Percent(uint8_t D, const char *table, int32_t index)
{
    // As a surcharge or deduction such a 0 changes nothing, but as a coefficient in ComputeRybnik
    // it brings the whole product K, and with it the price of the structures, to 0.
    return Value(GetAnnexValue(D, table, index));
}

double R2d(double x)
{
    return RoundToDecimals(x, 2);
}

bool HasWordValue(TQXDataObject &data, const char *item)
{
    // A word counts as filled in when its valid flag is set and it is not 0xFFFF, the mark for no
    // value. An age of 0 therefore passes, whereas CheckRybnik treats a dimension of 0 as missing.
    uint8_t type = 0;
    const uint8_t *flags = data.GetFlagData(item, type);
    return flags && (*flags & QX_FLAG_VALID) && data.GetWord(item) != 0xFFFF;
}

TQXString Text(const char *s)
{
    return TQXString(s ? s : "");
}

} // namespace

void InitDcRybnik(TQXDataObject *data)
{
    // The choices start at 0, and the nested objects are created because ComputeRybnik reads paths
    // such as "KP.Korekce KP". The dimensions get no start value here.
    for (const char *item : {"Prutok", "Zazemneni", "Zacleneni", "Pristupnost", "Zabahneni", "Kontaminace", "Druh",
                             "Typ hraze", "Vyznam rybnika"})
        data->SetByte(item, 0);
    data->SetWord("Stari", 0);
    data->CreateDataObject("KP");
    data->CreateDataObject("VPodil");
}

void InitDcStoka(TQXDataObject *row)
{
    row->SetByte("Typ", 0);
}

void RegisterRybnikKind()
{
    // A second call does nothing, so the classes and the variant are entered once.
    if (Variant())
        return;
    // These two calls must precede DCRybnik(), which looks up the nested classes by name while it
    // is being built.
    RegisterAddOnClasses();
    RegisterKpClass();
    for (TQXDataClass *cls : {&DCStoka(), &DCRybnik(), &DCRybnikOut()})
        TQXDataClass::RegisterDataClass(cls);
    Variant() = new TQXMVariant("Rybnik", 14, 18, "Rybníky, vodní nádrže a ostatní vodní díla"_cz, nullptr, "Rybnik", 0,
                                &DCRybnik(), &DCRybnikOut(), &CheckRybnik, nullptr, &ComputeRybnik, false, nullptr);
}

TQXMVariant *GetRybnikVariant()
{
    return Variant();
}

uint8_t GetRybnikParagraf(uint8_t D)
{
    // Tested from the newest edition down, because each test also holds for later editions:
    // edition 10 would pass the test for 4 too, but stops at 32.
    if (IsVyhlaskaAtLeast(D, 13))
        return 14;
    if (IsVyhlaskaAtLeast(D, 8))
        return 32;
    return IsVyhlaskaAtLeast(D, 4) ? 27 : 28;
}

double ComputeStokaPrice(TQXDataObject *drain)
{
    const double width = Value(drain->GetDouble("Sirka"));
    // Adding 0.49 before rounding charges a started metre of width as a whole one for type 0: 1.2
    // gives 1.69, then 2, so 400 per metre of length, while 1.0 gives 1.49 and stays at 1. Other
    // types cost 5 × width, unrounded.
    const double unit = drain->GetByte("Typ") == 0 ? RoundHalfUp(width + 0.49) * 200 : 5 * width;
    const double price = RoundToCents(Value(drain->GetDouble("Delka")) * unit);
    drain->SetDouble("Cena", price);
    drain->SetDouble("Jedn cena", unit);
    return price;
}

double GetRybnikAgePercent(uint8_t D, uint32_t age, const bool surcharges[16], const bool deductions[8])
{
    // Twice the age is formed without wrapping, so a large age keeps its floor.
    const uint64_t twice = 2ull * age;
    // Capping the doubled age at 90 leaves at least 10, which the next step lifts to the floor.
    // Age 30 gives 40; age 50 gives 10 and then 20 from edition 6, or 12 before it.
    double p = 100 - static_cast<double>(std::min<uint64_t>(twice, 90));
    const bool newer = IsVyhlaskaAtLeast(D, 6);
    p = std::max(newer ? 20.0 : 12.0, p);
    // Surcharges start at age 26 and are added after the floor. Editions before 6 look at the
    // first ten flags only.
    if (age > 25)
        for (int i = 0; i < (newer ? 16 : 10); ++i)
            if (surcharges[i])
                p += Percent(D, "Rybnik prirazky", i);
    // Deductions apply at any age and also come after the floor, so the result can end below it.
    for (int i = 0; i < (newer ? 8 : 6); ++i)
        if (deductions[i])
            p -= Percent(D, "Rybnik srazky", i);
    return p;
}

int CheckRybnik(TQXMethod *method, TQXConsistList &list)
{
    TQXDataObject &data = method->Data;
    const double area = data.GetExpression("Rozloha").Evaluate();
    if (!HasValue(area) || area == 0)
        list.AddError("Chybí vyplněna rozloha rybníka."_cz, "Rozloha");
    const uint8_t kind = data.GetByte("Druh");
    // Only the area is needed for "Druh" 2, since ComputeRybnik skips the structures for it.
    if (kind == 2)
        return 0;
    if (!HasWordValue(data, "Stari"))
        list.AddError("Chybí vyplněno stáří rybníka."_cz, "Stari");
    const struct {
        const char *item, *text;
    } dam[] = {
        {"Delka hraze", "Chybí vyplněna délka hráze."_cz},
        {"Sirka koruny", "Chybí vyplněna šířka koruny hráze."_cz},
        {"Hloubka vody", "Chybí vyplněna hloubka vody u výpusťního zařízení."_cz},
        {"Vyska hraze", "Chybí vyplněna výška hráze."_cz},
    };
    // Value turns a missing dimension into 0, so blank and zero give the same message.
    for (const auto &d : dam)
        if (Value(data.GetDouble(d.item)) == 0)
            list.AddError(d.text, d.item);
    TQXList *drains = data.GetList("Stoky");
    for (uint16_t i = 0; drains && i < drains->GetSize(); ++i) {
        auto *drain = dynamic_cast<TQXDataObject *>(drains->GetItem(i));
        if (drain == nullptr)
            continue;
        // Each drain is checked on its own, so several faulty rows give several messages with the
        // same item name.
        if (Value(drain->GetDouble("Sirka")) == 0)
            list.AddError("Chybí vyplněna šířka stoky."_cz, "Sirka");
        if (Value(drain->GetDouble("Delka")) == 0)
            list.AddError("Chybí vyplněna délka stoky."_cz, "Delka");
    }
    // The water supply is asked for "Druh" 0 only, the one kind for which ComputeRybnik uses it.
    if (kind == 1)
        return 0;
    if (Value(data.GetDouble("Zasobeni vodou")) == 0)
        list.AddError("Chybí vyplněna položka zásobení rybníka vodou."_cz, "Zasobeni vodou");
    CheckVPodil(data.GetDataObject("VPodil"), list);
    return 0;
}

double ComputeRybnik(TQXMethod *method, TQuickValues &values, TQXDataObject *result)
{
    TQXDataObject &data = method->Data;
    const uint8_t D = GetVyhlaskaOfMethod(method);
    const uint8_t k = data.GetByte("Druh"), y = data.GetByte("Typ hraze");

    // 1. The unit price of the land.
    double U = 0;
    // From edition 13 the land carries no price here: U is 0, so L and LK are 0 too and "Is
    // pozemek" is false in the result.
    if (IsVyhlaskaAtLeast(D, 13)) {
        U = 0;
    } else if (IsVyhlaskaAtLeast(D, 6)) {
        // Editions 6 to 12 take a share of the building-land base price. With a base of 1000 and
        // "Poloha poz" set, edition 11 gives 70 and edition 8 gives 60.
        const double B = GetStavPozemekBasePrice(method);
        const bool from11 = IsVyhlaskaAtLeast(D, 11), from8 = IsVyhlaskaAtLeast(D, 8);
        if (k == 2) {
            U = RoundToHundredths(B * (from11 ? 0.04 : from8 ? 0.03 : 0.02));
            // The limit is applied after rounding: a base of 500 in edition 8 gives 15, which "Is
            // bazina" lowers to 7.
            if (data.GetBool("Is bazina") && U > 7)
                U = 7;
        } else if (data.GetBool("Poloha poz")) {
            U = RoundToHundredths(B * (from11 ? 0.07 : from8 ? 0.06 : 0.05));
        } else {
            U = RoundToHundredths(B * (from11 ? 0.05 : from8 ? 0.04 : 0.03));
        }
    } else {
        // Editions before 6 use fixed unit prices that do not depend on the municipality.
        const bool from4 = IsVyhlaskaAtLeast(D, 4);
        U = k == 2 ? (from4 ? 0.7 : 0.5) : (from4 ? 3.0 : 2.0);
    }

    // 2. Age and state.
    bool surcharges[16], deductions[8];
    for (uint16_t i = 0; i < 16; ++i)
        surcharges[i] = data.GetBool("Prirazky", i);
    for (uint16_t i = 0; i < 8; ++i)
        deductions[i] = data.GetBool("Srazky", i);
    const uint16_t age = data.GetWord("Stari");
    double KR[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // A missing age counts as 0 years, which starts the coefficient at 100 percent.
    KR[1] = 0.01 * GetRybnikAgePercent(D, age == 0xFFFF ? 0 : age, surcharges, deductions);
    // K collects the product of the coefficients, each rounded to two decimals first; the result
    // object receives the unrounded KR values.
    double K = R2d(KR[1]);

    // 3. The KP correction.
    double KP = 1;
    bool corrected = false;
    // Without the flag, or before edition 6, KP stays 1 and changes nothing.
    if (IsVyhlaskaAtLeast(D, 6) && data.GetBool("KP.No automaticky KP")) {
        const double c = ClampKpCorrection(D, Value(data.GetDouble("KP.Korekce KP")));
        // A correction of at most 0.05 percent either way is ignored. One of 12.5 gives KP 1.125
        // and sets "Is KKP".
        if (std::fabs(c) > 0.05) {
            KP = RoundToDecimals(1 + 0.01 * c, 4);
            corrected = true;
        }
    }

    // 4. The land.
    const double A = Value(data.GetExpression("Rozloha").Evaluate());
    // L stays free of KP because "NCena" and the cost values need it that way; LK is the land's
    // part of the final price.
    const double L = RoundToCents(A * U);
    const double LK = RoundToCents(L * KP);

    // 5. The structures.
    double S = 0, S0 = 0, S5 = 0, NC = 0, Vd = 0, Jh = 0, Ph = 0, Pk = 0, Pp = 0, Ps = 0, KI = 1;
    bool nadrz = false, rybnik = false, isKR3 = false, isKI = false, isKP = false, isKPpoz = false;
    if (k != 2) {
        nadrz = true;
        const double h = Value(data.GetDouble("Hloubka vody"));
        // At most 2 of the dam's height counts and the water depth is added in full: height 3 and
        // depth 1.5 give H 3.5.
        const double H = std::min(Value(data.GetDouble("Vyska hraze")), 2.0) + h;
        const double Cr = std::min(Value(data.GetDouble("Sirka koruny")), 6.0);
        const double Ld = Value(data.GetDouble("Delka hraze"));
        // A dam type above 2 gets the factor 0, so its volume and price are 0.
        const double f = y == 0 ? 0.6 : y == 1 ? 0.75 : y == 2 ? 0.4 : 0;
        // With H 3.5, crown 3, length 50 and type 0 this is (7 + 3) × (0.6 × 50 × 3.5) = 1050.
        Vd = (2 * H + Cr) * (f * Ld * H);
        // The unit price grows with H but stays between 500 and 1200: H 3.5 gives 650, and from H
        // 9 up it no longer rises.
        Jh = std::clamp(100 * H + 300, 500.0, 1200.0);
        Ph = RoundToCents(Jh * Vd);
        if (data.GetBool("Kbel")) {
            Pk = 60000;
            // The two steps add up, so depth beyond 5 costs 60000 per metre: a depth of 6 gives
            // 60000 + 120000 + 30000 = 210000.
            if (h > 2)
                Pk += 30000 * (h - 2);
            if (h > 5)
                Pk += 30000 * (h - 5);
        }
        const double w = Value(data.GetDouble("Preliv"));
        // A value up to 0.6 is not charged at all. Above it the base price covers up to 1.6, and
        // 2.1 gives 100000.
        if (w > 0.6) {
            Pp = 80000;
            if (w > 1.6)
                Pp += 40000 * (w - 1.6);
        }
        S0 = Ph + RoundToCents(Pk) + RoundToCents(Pp);
        TQXList *drains = data.GetList("Stoky");
        // The call also writes each drain's own price fields, which happens even when no result
        // object was passed.
        for (uint16_t i = 0; drains && i < drains->GetSize(); ++i)
            if (auto *drain = dynamic_cast<TQXDataObject *>(drains->GetItem(i)))
                Ps += ComputeStokaPrice(drain);
        S = S5 = S0 + Ps;
        KR[2] = Percent(D, "Rybnik vyznam", data.GetByte("Vyznam rybnika")) * 0.01;
        K *= R2d(KR[2]);
        const double silting = Percent(D, "Rybnik zazemneni", data.GetByte("Zazemneni"));
        // Wv is in thousands, since 4 × 0.0001 equals 0.4 / 1000; the factor 1000 in q undoes
        // this. Depth 1.5, area 10000 and a table value of 80 give 4.8, and with a dam volume of
        // 1050 q is about 4.57, so KR[3] is 0.5.
        const double Wv = 4 * h * 0.0001 * A * silting * 0.01;
        const double q = Vd > 0 ? Wv / Vd * 1000 : 0;
        // Only the first limit includes its bound: q = 5 still gives 0.5, while q = 10 already
        // gives 0.7.
        KR[3] = q <= 5 ? 0.5 : q < 10 ? 0.6 : q < 20 ? 0.7 : q < 50 ? 0.8 : q < 100 ? 0.9 : 1.0;
        // KR[3] is computed and reported for later editions as well, but multiplies the price only
        // before edition 6.
        if (IsVyhlaskaBefore(D, 6)) {
            isKR3 = true;
            K *= R2d(KR[3]);
        }
        if (k == 0) {
            rybnik = true;
            // Without stored water the ratio is set to 0, which avoids a division by zero and
            // selects the lowest supply step.
            const double z = Wv > 0 ? Value(data.GetDouble("Zasobeni vodou")) / Wv : 0;
            const int supply = z < 2 ? 0 : z < 5 ? 1 : z < 15 ? 2 : z < 50 ? 3 : 4;
            const uint8_t flow = data.GetByte("Prutok");
            // The table index joins the flow group and the supply step: flow 1 with a ratio of 7
            // gives 10 + 2 = 12.
            KR[4] = Percent(D, "Rybnik prutok", (flow == 1 ? 10 : flow == 0 ? 0 : 100) + supply) * 0.01;
            // Depth counts between 0.5 and 5: a table value of 80 at depth 1.5 gives 0.48.
            KR[5] = silting * 0.4 * std::clamp(h, 0.5, 5.0) * 0.01;
            KR[6] = Percent(D, "Rybnik zacleneni", data.GetByte("Zacleneni")) * 0.01;
            KR[7] = Percent(D, "Rybnik pristupnost", data.GetByte("Pristupnost")) * 0.01;
            KR[8] = Percent(D, "Rybnik zabahneni", data.GetByte("Zabahneni")) * 0.01;
            KR[9] = Percent(D, "Rybnik kontaminace", data.GetByte("Kontaminace")) * 0.01;
            for (int n = 4; n <= 9; ++n)
                K *= R2d(KR[n]);
        }
        // Must be taken before Ki and KP enter K, as "NCena" holds the cost without either.
        NC = RoundToCents(S * K);
        if (IsVyhlaskaAtLeast(D, 3)) {
            isKI = isKP = true;
            isKPpoz = IsVyhlaskaAtMost(D, 7);
            KI = ComputeKi(method, 14, 0, 0);
            K *= KI;
        }
        K *= KP;
        S = RoundToCents(S * K);
    }
    const double upravena = S;

    // 7. The quick values and the share.
    const double Pn = RoundToHundredths(S / KP) + L;
    double R = RoundToCents(S + LK);
    // Set before the ownership share is applied, so this is the price of the whole property.
    values.CenaBezOpotrebeni = R;
    bool used = false;
    double share = 1;
    R = ApplyVPodil(&data, D, R, used, share);
    // A price without a value or an infinite one is stored as 0.
    if (!HasValue(R) || std::isinf(R))
        R = 0;
    values.NakladovaBezOpotrebeni = values.NakladovaCena = RoundToHundredths(Pn * share);
    values.Requested = QV_CC;
    values.CC = values.CenaPoPamatce = values.CenaBezUprav = R;

    if (result) {
        result->SetByte("Paragraf", GetRybnikParagraf(D));
        result->SetString("Typ plochy nazev", Text(GetAnnexText(D, "Rybnik druh", k)));
        result->SetString("Typ hraze nazev", Text(GetAnnexText(D, "Rybnik typ hraze", y)));
        result->SetDouble("Jed cena pozemku", U);
        result->SetDouble("Cena pozemku", L);
        result->SetDouble("UCena pozemku", LK);
        result->SetBool("Is nadrz", nadrz);
        result->SetBool("Hraz udolni", y == 0);
        result->SetBool("Hraz bocni", y == 1);
        result->SetBool("Hraz zahloubena", y == 2);
        result->SetDouble("Objem hraze", Vd);
        result->SetDouble("Jed cena hraze", Jh);
        result->SetDouble("Cena hraze", Ph);
        result->SetDouble("Cena kbel", Pk);
        result->SetBool("Is kbel", Pk != 0);
        result->SetDouble("Cena preliv", Pp);
        result->SetBool("Is preliv", Pp != 0);
        // "Cena staveb" leaves the drains out, "Reprodukcni cena" includes them, and "Upravena
        // cena" is that sum after all coefficients.
        result->SetDouble("Cena staveb", S0);
        result->SetBool("Is rybnik", rybnik);
        result->SetDouble("Cena stok", Ps);
        result->SetDouble("Reprodukcni cena", S5);
        result->SetBool("Is pozemek", IsVyhlaskaAtMost(D, 12));
        result->SetBool("Is KP", isKP);
        result->SetBool("Is KP poz", isKPpoz);
        result->SetBool("Is KKP", corrected);
        result->SetBool("Is KI", isKI);
        result->SetByte("PKI", GetKiAnnex(D));
        result->SetByte("PKP", GetKpAnnex(D));
        result->SetString("Par KKP", TQXString(GetKpParagraph(D)));
        result->SetBool("Is KR3", isKR3);
        result->SetBool("Is 540", IsVyhlaskaAtLeast(D, 8));
        static const char *const names[] = {"KR1", "KR2", "KR3", "KR4", "KR5", "KR6", "KR7", "KR8", "KR9"};
        for (int n = 1; n <= 9; ++n)
            result->SetDouble(names[n - 1], KR[n]);
        result->SetDouble("KI", KI);
        result->SetDouble("KP", KP);
        result->SetDouble("Upravena cena", upravena);
        result->SetBool("USED VPODIL", used);
    }
    // Written on each run, with or without a result object. "NCena" is not reduced by the
    // ownership share, the other two are.
    data.SetDouble("NCena", NC + L);
    data.SetDouble("ZCena", R);
    data.SetDouble("Cena", R);
    return R;
}
