/*
 * Prices a well from its kind, profile and depth, and registers the data classes and the variant
 * through which that computation is reached. RegisterStudnaKind builds the variant once and ties
 * CheckStudna and ComputeStudna to it; until then GetStudnaVariant returns null. CheckStudna
 * reports a missing depth, while ComputeStudna takes it as zero and still returns a price. The
 * computation is one chain: price by depth bands, pumps, coefficients, the dry-well reduction,
 * monument and unfinished-building steps, wear, then radon and ownership share. Intermediate
 * amounts go to the quick values and, when the caller passes a record, to DC_STUDNA_V.
 */
#include "Studna.h"

#include "AddOns.h"
#include "CostSteps.h"
#include "DecreeTables.h"
#include "KP.h"
#include "Ki.h"
#include "Opotrebeni.h"
#include "Posudek.h"
#include "QXConsistList.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Round.h"
#include "RulesSupport.h"
#include "Vyhlaska.h"

namespace
{

// ComputeStudna fills these items by name, so a renamed item has to be renamed there as well. The
// empty element closes the table and has to stay last.
DataItem ResultItems[] = {
    Temp("PARAGRAF", QX_BYTE), Temp("NAZEV TYPU STUDNY", QX_STRING), Temp("KOD SKP", QX_STRING),
    Temp("IS VRTANA", QX_BOOL), Temp("IS KOPANA", QX_BOOL), Temp("IS KOMBINOVANA", QX_BOOL),
    Temp("IS MAN PUMPA", QX_BOOL), Temp("IS EL PUMPA", QX_BOOL), Temp("IS GREAT FIVE", QX_BOOL),
    Temp("IS GREAT TEN", QX_BOOL), Temp("IS SUCHA", QX_BOOL), Temp("ZBYT CENA", QX_DOUBLE),
    Temp("VRT CENA", QX_DOUBLE), Temp("ZBYT HLOUBKA", QX_DOUBLE), Temp("VRT HLOUBKA", QX_DOUBLE),
    Temp("JCENA", QX_DOUBLE), Temp("JCMP", QX_DOUBLE), Temp("JCEP", QX_DOUBLE), Temp("VRT JCENA", QX_DOUBLE),
    Temp("KONST J5", QX_DOUBLE), Temp("KONST J10", QX_DOUBLE), Temp("KONST C5", QX_DOUBLE),
    Temp("KONST C10", QX_DOUBLE), Temp("EL PUMPA CENA", QX_DOUBLE), Temp("MAN PUMPA CENA", QX_DOUBLE),
    Temp("ZAKLADNI CENA", QX_DOUBLE), Temp("U CENA", QX_DOUBLE), Temp("V CENA", QX_DOUBLE),
    Temp("O CENA", QX_DOUBLE), Temp("K5", QX_DOUBLE), Temp("Priloha K5", QX_BYTE), Temp("KI", QX_DOUBLE),
    Temp("KP", QX_DOUBLE), Temp("OKP", QX_DOUBLE), Temp("Is KKP", QX_BOOL), Temp("IS KOEF", QX_BOOL),
    Temp("IS KI", QX_BOOL), Temp("IS KP", QX_BOOL), Temp("PKI", QX_BYTE), Temp("PKP", QX_BYTE),
    Temp("Par KKP", QX_STRING), Temp("Korekce", QX_DOUBLE), Temp("USED PAMATKA", QX_BOOL),
    Temp("USED OPOTREBENI", QX_BOOL), Temp("USED NEDOSTAVBA", QX_BOOL), Temp("USED RADON", QX_BOOL),
    Temp("USED VPODIL", QX_BOOL), Temp("IS OPOTREBENI KOMBI", QX_BOOL), Temp("IS OPOTREBENI PUMP", QX_BOOL),
    Temp("IS SPECIAL OPOTREBENI", QX_BOOL), Temp("OPOTREBENI PUMP CENA", QX_DOUBLE),
    Temp("OPOTREBENI KOMBI CENA", QX_DOUBLE), Temp("PUMPY CENA", QX_DOUBLE), Temp("VRT CENA UPR", QX_DOUBLE),
    // the rest of the well after its wear, before the pumps and the drilled part come back
    Temp("V CENA PO OPOTREBENI", QX_DOUBLE),
    Temp("BQ_ZP", QX_DOUBLE), Temp("BQ_OP", QX_DOUBLE), Temp("BQ_JCS", QX_DOUBLE), Temp("BQ_JCena", QX_DOUBLE),
    Temp("BQ_Rozestavenost", QX_DOUBLE), Temp("BQ_RCS", QX_DOUBLE), Temp("BQ_RCB", QX_DOUBLE),
    Temp("BQ_Stari", QX_WORD), Temp("BQ_Dalsi zivotnost", QX_WORD), Temp("BQ_Opotrebeni", QX_DOUBLE),
    Temp("BQ_VHS", QX_DOUBLE), Temp("BQ_VHB", QX_DOUBLE),
    {},
};

// The nested classes are looked up by name once, on the first call, because the table is a
// function static. A call before RegisterStudnaKind has registered those classes would fix the
// failed lookups for the rest of the run.
TQXDataClass &DCStudna()
{
    // Made at registration, after the add-on classes it nests.
    static DataItem InputItems[] = {
        Stored("Typ", QX_BYTE),
        Stored("Prumer", QX_WORD),
        Stored("Hloubka", QX_DOUBLE),
        Stored("Hloubka kop", QX_DOUBLE),
        Stored("El pumpa", QX_BYTE),
        Stored("Man pumpa", QX_BYTE),
        Stored("Is opotrebeni pumpy", QX_BOOL),
        Stored("Pumpy stari", QX_WORD),
        Stored("Pumpy predpokl ziv", QX_WORD),
        Stored("Pumpy celk ziv", QX_WORD),
        Stored("Opotrebeni pump", QX_DOUBLE),
        Stored("Is opotrebeni kombi", QX_BOOL),
        Stored("Kombi stari", QX_WORD),
        Stored("Kombi predpokl ziv", QX_WORD),
        Stored("Kombi celk ziv", QX_WORD),
        Stored("Opotrebeni kombi", QX_DOUBLE),
        Stored("Slouzi trvale", QX_BOOL),
        Stored("Koeficient K5", QX_DOUBLE),
        Stored("KP", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_KP")),
        Stored("Pamatka", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_KULTURNI_PAMATKA")),
        Stored("Opotrebeni", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_OPOTREBENI_BASE")),
        Stored("Nedostavba", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_NEDOKONCENA_STAVBA")),
        Stored("Radon", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_RADON")),
        Stored("VPodil", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_VLASTNICKY_PODIL")),
        Temp("Cena", QX_DOUBLE),
        {},
    };
    static TQXDataClass cls("DC_STUDNA", 0, InputItems, 0, &InitStudna);
    return cls;
}

TQXDataClass &DCStudnaOut()
{
    static TQXDataClass cls("DC_STUDNA_V", 0, ResultItems);
    return cls;
}

// Returns a reference to the pointer, so that registration can fill it in and the getter can read
// it. It is null until RegisterStudnaKind has run, and that null is also the registration guard.
TQXMVariant *&Variant()
{
    static TQXMVariant *variant = nullptr;
    return variant;
}

using Ext = long double;

// The price of a row (0..11) and depth band (0..2); 0 when the edition has no table.
double WellPrice(uint8_t D, unsigned row, unsigned band)
{
    // Row 0 is the dug well and rows 1 to 3 the drilled profile classes. Rows 4 to 7 price a hand
    // pump and rows 8 to 11 an electric one, each offset by the same class 0 to 3. A row or band
    // outside the table gives 0 instead of reading past its end.
    const auto &rows = DecreeTables().WellPrices.For(EditionIn(D, 1, 16, 16));
    return row < rows.size() && band < 3 ? rows[row].Price[band] : 0;
}

// Keeps a missing number from spreading as NaN through the products and into the stored price.
double ValueOr0(double v)
{
    return HasValue(v) ? v : 0;
}

} // namespace

// A new well starts as a permanently serving one, because a false "Slouzi trvale" makes
// ComputeStudna cut the price to a fifth or to nothing. The nested records are created here too,
// since the computation reads paths such as "Nedostavba.Koeficient" inside them.
void InitStudna(TQXDataObject *data)
{
    data->SetByte("Typ", 0);
    data->SetWord("Prumer", 0);
    data->SetByte("El pumpa", 0);
    data->SetByte("Man pumpa", 0);
    data->SetDouble("Opotrebeni pump", 0);
    data->SetDouble("Opotrebeni kombi", 0);
    data->SetBool("Slouzi trvale", true);
    for (const char *item : {"KP", "Pamatka", "Opotrebeni", "Nedostavba", "Radon", "VPodil"})
        data->CreateDataObject(item);
}

void RegisterStudnaKind()
{
    // A second call changes nothing, so the classes are not registered twice and the variant
    // pointer stays the same.
    if (Variant())
        return;
    // These three calls come before DCStudna is first used, as its item table looks the nested
    // classes up by name at that moment.
    RegisterOpotrebeniClasses();
    RegisterAddOnClasses();
    RegisterKpClass();
    TQXDataClass::RegisterDataClass(&DCStudna());
    TQXDataClass::RegisterDataClass(&DCStudnaOut());
    Variant() = new TQXMVariant("Studna", 13, 16, "Studna", nullptr, "BQ Věcná hodnota KOS"_cz, 0, &DCStudna(),
                                &DCStudnaOut(), &CheckStudna, nullptr, &ComputeStudna, false, nullptr);
}

TQXMVariant *GetStudnaVariant()
{
    return Variant();
}

// The index is the stored "Typ": 0 dug, 1 drilled, 2 driven, 3 combined. Any other byte, 255
// included, gives an empty text instead of an index past the array.
const char *GetStudnaTypeName(uint8_t kind)
{
    static const char *const names[] = {"Kopaná"_cz, "Vrtaná"_cz, "Narážená"_cz, "Kombinovaná"_cz};
    return kind < 4 ? names[kind] : "";
}

// Problems are reported through the list alone; the return value is 0 whether or not errors were
// added.
int CheckStudna(TQXMethod *method, TQXConsistList &list)
{
    TQXDataObject &data = method->Data;
    const uint8_t D = GetVyhlaskaOfMethod(method);
    const double depth = data.GetDouble("Hloubka");
    if (!HasValue(depth) || depth == 0)
        list.AddError("Chybí hloubka studny."_cz, "Hloubka");
    // The profile is asked for just with type 1. A driven well, type 2, gets its price class
    // without looking at the profile.
    if (data.GetByte("Typ") == 1 && data.GetWord("Prumer") == 0)
        list.AddError("Chybí profil studny."_cz, "Prumer");
    CheckAddOnRecords(data, list, D);
    return 0;
}

// Computes the price, stores it in the data's "Cena" and returns it. The result record is optional
// and influences no amount, so a caller that needs just the price may pass null.
double ComputeStudna(TQXMethod *method, TQuickValues &values, TQXDataObject *result)
{
    TQXDataObject &data = method->Data;
    const uint8_t D = GetVyhlaskaOfMethod(method);
    // A missing depth prices nothing (the check reports it) instead of storing NaN.
    const double depth = RoundToHundredths(ValueOr0(data.GetDouble("Hloubka")));
    uint8_t t = data.GetByte("Typ");
    // t is changed below to the kind the well is priced as, while t0 keeps the kind that was
    // entered. The report takes the name from t0 and the SKP code from t.
    const uint8_t t0 = t;
    double d = depth;
    const uint16_t p = data.GetWord("Prumer");
    double price = 0, dk = 0;
    unsigned c = 0, b = 0;
    bool vrtana = false, kopana = false, kombi = false, great5 = false, great10 = false;
    double zbytCena = 0, zbytHloubka = 0, jcena = 0, vrtCena = 0, vrtHloubka = 0, vrtJcena = 0;
    double jcmp = 0, jcep = 0, manCena = 0, elCena = 0;

    // For a combined well d is first the depth of the dug part, and dk remembers it so that the
    // drilled part can be found later. With 20 m in total and 8 m dug, 12 m are left as drilled.
    if (t == 3) {
        d = RoundToHundredths(ValueOr0(data.GetDouble("Hloubka kop")));
        dk = d;
        kombi = true;
    }
    if (t == 1 || t == 3) {
        vrtana = true;
        c = 1;
        // The limits belong to the lower class: a profile of 150 is class 1, 151 to 300 class 2,
        // and 301 to 500 class 3.
        if (p > 150)
            c = 2;
        if (p > 300)
            c = 3;
        // A wider profile is priced as a dug well.
        if (p > 500) {
            t = 0;
            // Class 0 also moves the pump prices to rows 4 and 8, the ones used for a dug well.
            c = 0;
        }
    }
    // A driven well is priced from here on as a drilled one of the smallest class, whatever its
    // profile.
    if (t == 2) {
        vrtana = true;
        t = 1;
        c = 1;
    }
    // The dug well's rates for the first five metres, the next five and everything deeper. c5 and
    // c10 are the prices of the first two bands when they are full.
    const double j5 = WellPrice(D, 0, 0), j10 = WellPrice(D, 0, 1), j15 = WellPrice(D, 0, 2);
    const double c5 = 5 * j5, c10 = 5 * j10;
    if (t == 0 || t == 3) {
        kopana = true;
        // The dug price is cumulative: each band is charged at its own rate. A 12 m well costs 5 x
        // j5 + 5 x j10 + 2 x j15, and the last term is what zbytCena and zbytHloubka report. The
        // limits are strict, so exactly 10 m is still 5 x j5 + 5 x j10.
        if (d > 10) {
            great5 = great10 = true;
            price = RoundToCents(Product(d - 10, j15) + (c5 + c10));
            zbytCena = price - (c5 + c10);
            jcena = j15;
            zbytHloubka = d - 10;
        } else if (d > 5) {
            great5 = true;
            price = RoundToCents(Product(d - 5, j10) + c5);
            zbytCena = price - c5;
            jcena = j10;
            zbytHloubka = d - 5;
        } else {
            price = RoundToCents(Product(d, j5));
            zbytCena = price;
            jcena = j5;
            zbytHloubka = d;
        }
        if (t == 3)
            d = depth;
        // The dug price is already complete here; for a dug well this band just selects the price
        // of its pumps.
        if (d > 5)
            b = 1;
        if (d > 10)
            b = 2;
    }
    // Unlike the dug part, the drilled part has one rate for its whole length, and the total depth
    // chooses it. The last band starts beyond 25 m in class 1 and beyond 20 m in the others. A
    // class 1 combined well of 22 m with 8 m dug is therefore charged 14 m at the middle rate; in
    // class 2 it would be the deepest rate.
    if (t == 1 || t == 3) {
        b = 0;
        d = depth;
        if (d > 10)
            b = 1;
        if ((c == 1 && d > 25) || (c != 1 && d > 20))
            b = 2;
        vrtJcena = WellPrice(D, c, b);
        vrtHloubka = d - dk;
        vrtCena = RoundToCents(Product(vrtHloubka, vrtJcena));
        price += vrtCena;
    }
    const uint8_t nMan = data.GetByte("Man pumpa"), nEl = data.GetByte("El pumpa");
    // 255 is the byte's "no value".
    const bool isMan = nMan != 0 && nMan != 255, isEl = nEl != 0 && nEl != 255;
    if (isMan) {
        // Uses the class c and band b left by the pricing above, so the pumps have to be priced
        // after it.
        jcmp = WellPrice(D, 4 + c, b);
        manCena = RoundToCents(Product(nMan, jcmp));
    }
    if (isEl) {
        jcep = WellPrice(D, 8 + c, b);
        elCena = RoundToCents(Product(nEl, jcep));
    }
    price = price + manCena + elCena;
    const double zakladni = price;
    // A plain assignment clears earlier request flags; the later steps add theirs with |=.
    values.Requested = QV_ZC;
    values.ZC = price;

    double K5 = 1, Ki = 1, Kp = 1, okp = 1;
    bool useKp = false, kkp = false;
    // Factors that do not apply stay at 1, so the same products serve all editions. The
    // submethodology takes K5 and a bank Ki but no KP. Otherwise K5 applies from edition 2, and Ki
    // and KP from edition 3.
    if (IsSubmethodologyVyhlaska(D)) {
        K5 = GetObjectK5(method);
        Ki = GetObjectBankKi(method, 10, 0, 0);
        values.Requested |= QV_K5 | QV_KI;
        values.K5 = K5;
        values.Ki = Ki;
    } else {
        if (IsVyhlaskaAtLeast(D, 3)) {
            Ki = ComputeKi(method, 10, 0, 0);
            Kp = ComputeAccessoryKP(method, okp, kkp, nullptr);
            useKp = !IsVynosAdminMethod(method, false);
            values.Requested |= QV_KI | QV_KP;
            values.Ki = Ki;
            values.Kp = Kp;
        }
        if (IsVyhlaskaAtLeast(D, 2)) {
            K5 = GetObjectK5(method);
            values.Requested |= QV_K5;
            values.K5 = K5;
        }
    }
    double nk1 = RoundToCents(Product(price, K5, Ki));
    if (useKp) {
        price = RoundToCents(Product(price, K5, Ki, Kp));
    } else {
        price = RoundToCents(Product(price, K5, Ki));
        // Later steps divide by Kp to take it back out of the price. When it was not multiplied
        // in, it has to be 1 or those cost values would be wrong.
        Kp = 1.0;
    }

    const bool sucha = !data.GetBool("Slouzi trvale");
    double f = 1.0;
    // A dug well that does not serve permanently keeps a fifth of its price, so 50 000 becomes 10
    // 000; the other kinds fall to 0. The factor is kept in f because the pump and drilled amounts
    // below need the same reduction.
    if (sucha) {
        if (t == 0) {
            f = 0.2;
            price = RoundToCents(Product(price, 0.2));
        } else {
            f = 0;
            price = 0;
            nk1 = 0;
        }
    }
    values.Requested |= QV_ZCU;
    values.ZCU = price;
    const double uCena = price;
    double vCena = price;

    bool usedPamatka = false, wearAllowed = true;
    price = ApplyPamatka(&data, D, price, usedPamatka, wearAllowed);
    values.CenaPoPamatce = price;
    bool usedNedostavba = false;
    price = ApplyNedostavba(&data, D, price, usedNedostavba, NEDOSTAVBA_SIMPLE);
    // Needed to bring the pump and drilled amounts to the state of completion that the price
    // already reflects.
    const double nk = data.GetDouble("Nedostavba.Koeficient");

    values.NakladovaBezUprav = nk1;
    values.CenaBezUprav = price;
    values.NakladovaBezOpotrebeni = price / Kp;
    values.CenaBezOpotrebeni = price;

    double pumps = 0, pumpWear = 0, drilled = 0, drilledWear = 0, w = 0;
    bool wearPumps = false, wearKombi = false;
    // Pumps and the drilled part can have wear percentages of their own. They are taken out of the
    // price before the general wear step and returned less their own wear; left in, they would be
    // worn twice. With a price of 100 000, pumps of 20 000 at 10 % and general wear of 25 %, the
    // result is 60 000 + 18 000 = 78 000.
    if (wearAllowed) {
        wearPumps = data.GetBool("Is opotrebeni pumpy");
        if (wearPumps) {
            // in haléře, as the report prints them: the printed parts add up to the price
            pumps = RoundToCents(static_cast<double>(Ext(manCena + elCena) * K5 * Ki * Kp * f * nk));
            pumpWear = RoundToCents(static_cast<double>(Ext(pumps) * ValueOr0(data.GetDouble("Opotrebeni pump")) * 0.01L));
            price -= pumps;
        }
        if (t == 3) {
            wearKombi = data.GetBool("Is opotrebeni kombi");
            if (wearKombi) {
                // Repeats the factors already contained in the price, so that what is subtracted
                // is exactly the drilled part's share of it, up to rounding.
                drilled = RoundToCents(static_cast<double>(Ext(vrtCena) * K5 * Ki * Kp * f * nk));
                drilledWear = RoundToCents(
                    static_cast<double>(Ext(drilled) * ValueOr0(data.GetDouble("Opotrebeni kombi")) * 0.01L));
                price -= drilled;
            }
        }
        // From here vCena is the amount that undergoes the general wear, without the separately
        // worn parts.
        vCena = price;
        price = ApplyWearStep(data, D, 10, price, values, w);
    }
    const double vWorn = price;
    // Without wear the four amounts are still 0 and this line leaves the price as it is.
    price = price + (pumps - pumpWear) + (drilled - drilledWear);
    const double oCena = price;

    bool usedRadon = false, usedPodil = false;
    price = ApplyRadonAndShare(data, D, price, values, usedRadon, usedPodil);
    values.NakladovaCena = price / Kp;
    values.Requested |= QV_CC;
    values.CC = price;
    values.CenaPoPamatce = price;

    if (result) {
        result->SetByte("PARAGRAF", IsVyhlaskaAtMost(D, 2) ? 10 : 9);
        result->SetString("NAZEV TYPU STUDNY", GetStudnaTypeName(t0));
        result->SetString("KOD SKP", FormatSkpCode(method, 10, t, 0));
        result->SetBool("IS VRTANA", vrtana);
        result->SetBool("IS KOPANA", kopana);
        result->SetBool("IS KOMBINOVANA", kombi);
        result->SetBool("IS MAN PUMPA", isMan);
        result->SetBool("IS EL PUMPA", isEl);
        result->SetBool("IS GREAT FIVE", great5);
        result->SetBool("IS GREAT TEN", great10);
        result->SetBool("IS SUCHA", sucha);
        result->SetDouble("ZBYT CENA", zbytCena);
        result->SetDouble("VRT CENA", vrtCena);
        result->SetDouble("ZBYT HLOUBKA", zbytHloubka);
        result->SetDouble("VRT HLOUBKA", vrtHloubka);
        result->SetDouble("JCENA", jcena);
        result->SetDouble("JCMP", jcmp);
        result->SetDouble("JCEP", jcep);
        result->SetDouble("VRT JCENA", vrtJcena);
        result->SetDouble("KONST J5", j5);
        result->SetDouble("KONST J10", j10);
        result->SetDouble("KONST C5", c5);
        result->SetDouble("KONST C10", c10);
        result->SetDouble("MAN PUMPA CENA", manCena);
        result->SetDouble("EL PUMPA CENA", elCena);
        result->SetDouble("ZAKLADNI CENA", zakladni);
        result->SetDouble("U CENA", uCena);
        result->SetDouble("V CENA", vCena);
        result->SetDouble("O CENA", oCena);
        result->SetDouble("K5", K5);
        result->SetByte("Priloha K5", GetK5Annex(D));
        result->SetDouble("KI", Ki);
        result->SetDouble("KP", Kp);
        result->SetDouble("OKP", okp);
        result->SetBool("Is KKP", kkp);
        result->SetBool("IS KOEF", IsVyhlaskaAtLeast(D, 2));
        result->SetBool("IS KI", IsVyhlaskaAtLeast(D, 3));
        result->SetBool("IS KP", useKp);
        result->SetByte("PKI", GetKiAnnex(D));
        result->SetByte("PKP", GetKpAnnex(D));
        result->SetString("Par KKP", GetKpParagraph(D));
        result->SetDouble("Korekce", data.GetDouble("KP.Korekce"));
        result->SetBool("USED PAMATKA", usedPamatka);
        result->SetBool("USED NEDOSTAVBA", usedNedostavba);
        result->SetBool("USED RADON", usedRadon);
        result->SetBool("USED VPODIL", usedPodil);
        result->SetBool("USED OPOTREBENI", wearAllowed);
        result->SetBool("IS OPOTREBENI PUMP", wearPumps);
        result->SetBool("IS OPOTREBENI KOMBI", wearKombi);
        result->SetBool("IS SPECIAL OPOTREBENI", wearPumps || wearKombi);
        result->SetDouble("PUMPY CENA", pumps);
        result->SetDouble("OPOTREBENI PUMP CENA", pumpWear);
        result->SetDouble("VRT CENA UPR", drilled);
        result->SetDouble("OPOTREBENI KOMBI CENA", drilledWear);
        result->SetDouble("V CENA PO OPOTREBENI", vWorn);
        const double nk2 = data.GetDouble("Nedostavba.Koeficient");
        result->SetDouble("BQ_OP", d);
        // A depth of zero gives a unit price of 0 instead of a division by zero.
        const double jc = d > 0 ? RoundToHundredths(price / d) : 0;
        result->SetDouble("BQ_JCena", jc);
        result->SetDouble("BQ_JCS", jc * nk2);
        result->SetDouble("BQ_Rozestavenost", nk2 * 100);
        result->SetWord("BQ_Stari", data.GetWord("Opotrebeni.Stari"));
        result->SetWord("BQ_Dalsi zivotnost", data.GetWord("Opotrebeni.Dalsi zivotnost"));
        result->SetDouble("BQ_Opotrebeni", w);
        const double rcs = RoundToThousands(Product(price, nk2));
        result->SetDouble("BQ_RCS", rcs);
        // the price is worn already: the bank's value is the price, as the section prints it and
        // as the other structures give theirs
        result->SetDouble("BQ_VHS", price);
        const bool kind2 = DocumentNumber(method, "Typ stavby") == 2;
        result->SetDouble("BQ_RCB", kind2 ? rcs : price);
        result->SetDouble("BQ_VHB", price);
    }
    // Written even without a result record, so each computation refreshes the price held in the
    // well's data.
    data.SetDouble("Cena", price);
    return price;
}
