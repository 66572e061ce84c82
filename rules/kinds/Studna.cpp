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


#define OUT(name, type) {name, type, {}, 0, 0, false, nullptr}
DataItem ResultItems[] = {
    OUT("PARAGRAF", QX_BYTE), OUT("NAZEV TYPU STUDNY", QX_STRING), OUT("KOD SKP", QX_STRING),
    OUT("IS VRTANA", QX_BOOL), OUT("IS KOPANA", QX_BOOL), OUT("IS KOMBINOVANA", QX_BOOL),
    OUT("IS MAN PUMPA", QX_BOOL), OUT("IS EL PUMPA", QX_BOOL), OUT("IS GREAT FIVE", QX_BOOL),
    OUT("IS GREAT TEN", QX_BOOL), OUT("IS SUCHA", QX_BOOL), OUT("ZBYT CENA", QX_DOUBLE),
    OUT("VRT CENA", QX_DOUBLE), OUT("ZBYT HLOUBKA", QX_DOUBLE), OUT("VRT HLOUBKA", QX_DOUBLE),
    OUT("JCENA", QX_DOUBLE), OUT("JCMP", QX_DOUBLE), OUT("JCEP", QX_DOUBLE), OUT("VRT JCENA", QX_DOUBLE),
    OUT("KONST J5", QX_DOUBLE), OUT("KONST J10", QX_DOUBLE), OUT("KONST C5", QX_DOUBLE),
    OUT("KONST C10", QX_DOUBLE), OUT("EL PUMPA CENA", QX_DOUBLE), OUT("MAN PUMPA CENA", QX_DOUBLE),
    OUT("ZAKLADNI CENA", QX_DOUBLE), OUT("U CENA", QX_DOUBLE), OUT("V CENA", QX_DOUBLE),
    OUT("O CENA", QX_DOUBLE), OUT("K5", QX_DOUBLE), OUT("Priloha K5", QX_BYTE), OUT("KI", QX_DOUBLE),
    OUT("KP", QX_DOUBLE), OUT("OKP", QX_DOUBLE), OUT("Is KKP", QX_BOOL), OUT("IS KOEF", QX_BOOL),
    OUT("IS KI", QX_BOOL), OUT("IS KP", QX_BOOL), OUT("PKI", QX_BYTE), OUT("PKP", QX_BYTE),
    OUT("Par KKP", QX_STRING), OUT("Korekce", QX_DOUBLE), OUT("USED PAMATKA", QX_BOOL),
    OUT("USED OPOTREBENI", QX_BOOL), OUT("USED NEDOSTAVBA", QX_BOOL), OUT("USED RADON", QX_BOOL),
    OUT("USED VPODIL", QX_BOOL), OUT("IS OPOTREBENI KOMBI", QX_BOOL), OUT("IS OPOTREBENI PUMP", QX_BOOL),
    OUT("IS SPECIAL OPOTREBENI", QX_BOOL), OUT("OPOTREBENI PUMP CENA", QX_DOUBLE),
    OUT("OPOTREBENI KOMBI CENA", QX_DOUBLE), OUT("PUMPY CENA", QX_DOUBLE), OUT("VRT CENA UPR", QX_DOUBLE),
    OUT("BQ_ZP", QX_DOUBLE), OUT("BQ_OP", QX_DOUBLE), OUT("BQ_JCS", QX_DOUBLE), OUT("BQ_JCena", QX_DOUBLE),
    OUT("BQ_Rozestavenost", QX_DOUBLE), OUT("BQ_RCS", QX_DOUBLE), OUT("BQ_RCB", QX_DOUBLE),
    OUT("BQ_Stari", QX_WORD), OUT("BQ_Dalsi zivotnost", QX_WORD), OUT("BQ_Opotrebeni", QX_DOUBLE),
    OUT("BQ_VHS", QX_DOUBLE), OUT("BQ_VHB", QX_DOUBLE),
    {},
};
#undef OUT

TQXDataClass &DCStudna()
{
    // Made at registration, after the add-on classes it nests.
    static DataItem InputItems[] = {
        {"Typ", QX_BYTE, {}, 0, 0, true, nullptr},
        {"Prumer", QX_WORD, {}, 0, 0, true, nullptr},
        {"Hloubka", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Hloubka kop", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"El pumpa", QX_BYTE, {}, 0, 0, true, nullptr},
        {"Man pumpa", QX_BYTE, {}, 0, 0, true, nullptr},
        {"Is opotrebeni pumpy", QX_BOOL, {}, 0, 0, true, nullptr},
        {"Pumpy stari", QX_WORD, {}, 0, 0, true, nullptr},
        {"Pumpy predpokl ziv", QX_WORD, {}, 0, 0, true, nullptr},
        {"Pumpy celk ziv", QX_WORD, {}, 0, 0, true, nullptr},
        {"Opotrebeni pump", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Is opotrebeni kombi", QX_BOOL, {}, 0, 0, true, nullptr},
        {"Kombi stari", QX_WORD, {}, 0, 0, true, nullptr},
        {"Kombi predpokl ziv", QX_WORD, {}, 0, 0, true, nullptr},
        {"Kombi celk ziv", QX_WORD, {}, 0, 0, true, nullptr},
        {"Opotrebeni kombi", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Slouzi trvale", QX_BOOL, {}, 0, 0, true, nullptr},
        {"Koeficient K5", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"KP", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_KP"), 0, 0, true, nullptr},
        {"Pamatka", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_KULTURNI_PAMATKA"), 0, 0, true, nullptr},
        {"Opotrebeni", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_OPOTREBENI_BASE"), 0, 0, true, nullptr},
        {"Nedostavba", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_NEDOKONCENA_STAVBA"), 0, 0, true, nullptr},
        {"Radon", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_RADON"), 0, 0, true, nullptr},
        {"VPodil", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_VLASTNICKY_PODIL"), 0, 0, true, nullptr},
        {"Cena", QX_DOUBLE, {}, 0, 0, false, nullptr},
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

TQXMVariant *&Variant()
{
    static TQXMVariant *variant = nullptr;
    return variant;
}

using Ext = long double;

// The price of a row (0..11) and depth band (0..2); 0 when the edition has no table.
double WellPrice(uint8_t D, unsigned row, unsigned band)
{
    const auto &rows = DecreeTables().WellPrices.For(EditionIn(D, 1, 16, 16));
    return row < rows.size() && band < 3 ? rows[row].Price[band] : 0;
}

double ValueOr0(double v)
{
    return HasValue(v) ? v : 0;
}

} // namespace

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
    if (Variant())
        return;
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

const char *GetStudnaTypeName(uint8_t kind)
{
    static const char *const names[] = {"Kopaná"_cz, "Vrtaná"_cz, "Narážená"_cz, "Kombinovaná"_cz};
    return kind < 4 ? names[kind] : "";
}

int CheckStudna(TQXMethod *method, TQXConsistList &list)
{
    TQXDataObject &data = method->Data;
    const uint8_t D = GetVyhlaskaOfMethod(method);
    const double depth = data.GetDouble("Hloubka");
    if (!HasValue(depth) || depth == 0)
        list.AddError("Chybí hloubka studny."_cz, "Hloubka");
    if (data.GetByte("Typ") == 1 && data.GetWord("Prumer") == 0)
        list.AddError("Chybí profil studny."_cz, "Prumer");
    CheckAddOnRecords(data, list, D);
    return 0;
}

double ComputeStudna(TQXMethod *method, TQuickValues &values, TQXDataObject *result)
{
    TQXDataObject &data = method->Data;
    const uint8_t D = GetVyhlaskaOfMethod(method);
    // A missing depth prices nothing (the check reports it) instead of storing NaN.
    const double depth = RoundToHundredths(ValueOr0(data.GetDouble("Hloubka")));
    uint8_t t = data.GetByte("Typ");
    const uint8_t t0 = t;
    double d = depth;
    const uint16_t p = data.GetWord("Prumer");
    double price = 0, dk = 0;
    unsigned c = 0, b = 0;
    bool vrtana = false, kopana = false, kombi = false, great5 = false, great10 = false;
    double zbytCena = 0, zbytHloubka = 0, jcena = 0, vrtCena = 0, vrtHloubka = 0, vrtJcena = 0;
    double jcmp = 0, jcep = 0, manCena = 0, elCena = 0;

    if (t == 3) {
        d = RoundToHundredths(ValueOr0(data.GetDouble("Hloubka kop")));
        dk = d;
        kombi = true;
    }
    if (t == 1 || t == 3) {
        vrtana = true;
        c = 1;
        if (p > 150)
            c = 2;
        if (p > 300)
            c = 3;
        // A wider profile is priced as a dug well.
        if (p > 500) {
            t = 0;
            c = 0;
        }
    }
    if (t == 2) {
        vrtana = true;
        t = 1;
        c = 1;
    }
    const double j5 = WellPrice(D, 0, 0), j10 = WellPrice(D, 0, 1), j15 = WellPrice(D, 0, 2);
    const double c5 = 5 * j5, c10 = 5 * j10;
    if (t == 0 || t == 3) {
        kopana = true;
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
        if (d > 5)
            b = 1;
        if (d > 10)
            b = 2;
    }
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
        jcmp = WellPrice(D, 4 + c, b);
        manCena = RoundToCents(Product(nMan, jcmp));
    }
    if (isEl) {
        jcep = WellPrice(D, 8 + c, b);
        elCena = RoundToCents(Product(nEl, jcep));
    }
    price = price + manCena + elCena;
    const double zakladni = price;
    values.Requested = QV_ZC;
    values.ZC = price;

    double K5 = 1, Ki = 1, Kp = 1, okp = 1;
    bool useKp = false, kkp = false;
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
        Kp = 1.0;
    }

    const bool sucha = !data.GetBool("Slouzi trvale");
    double f = 1.0;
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
    const double nk = data.GetDouble("Nedostavba.Koeficient");

    values.NakladovaBezUprav = nk1;
    values.CenaBezUprav = price;
    values.NakladovaBezOpotrebeni = price / Kp;
    values.CenaBezOpotrebeni = price;

    double pumps = 0, pumpWear = 0, drilled = 0, drilledWear = 0, w = 0;
    bool wearPumps = false, wearKombi = false;
    if (wearAllowed) {
        wearPumps = data.GetBool("Is opotrebeni pumpy");
        if (wearPumps) {
            pumps = static_cast<double>(Ext(manCena + elCena) * K5 * Ki * Kp * f * nk);
            pumpWear = static_cast<double>(Ext(pumps) * ValueOr0(data.GetDouble("Opotrebeni pump")) * 0.01L);
            price -= pumps;
        }
        if (t == 3) {
            wearKombi = data.GetBool("Is opotrebeni kombi");
            if (wearKombi) {
                drilled = static_cast<double>(Ext(vrtCena) * K5 * Ki * Kp * f * nk);
                drilledWear =
                    static_cast<double>(Ext(drilled) * ValueOr0(data.GetDouble("Opotrebeni kombi")) * 0.01L);
                price -= drilled;
            }
        }
        vCena = price;
        price = ApplyWearStep(data, D, 10, price, values, w);
    }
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
        const double nk2 = data.GetDouble("Nedostavba.Koeficient");
        result->SetDouble("BQ_OP", d);
        const double jc = d > 0 ? RoundToHundredths(price / d) : 0;
        result->SetDouble("BQ_JCena", jc);
        result->SetDouble("BQ_JCS", jc * nk2);
        result->SetDouble("BQ_Rozestavenost", nk2 * 100);
        result->SetWord("BQ_Stari", data.GetWord("Opotrebeni.Stari"));
        result->SetWord("BQ_Dalsi zivotnost", data.GetWord("Opotrebeni.Dalsi zivotnost"));
        result->SetDouble("BQ_Opotrebeni", w);
        const double rcs = RoundToThousands(Product(price, nk2));
        result->SetDouble("BQ_RCS", rcs);
        result->SetDouble("BQ_VHS", static_cast<double>((100 - Ext(w)) * price * 0.01L));
        const bool kind2 = method->Review && const_cast<TQXReview *>(method->Review)->Data.GetByte("Typ stavby") == 2;
        result->SetDouble("BQ_RCB", kind2 ? rcs : price);
        result->SetDouble("BQ_VHB", static_cast<double>((100 - Ext(w)) * price * 0.01L));
    }
    data.SetDouble("Cena", price);
    return price;
}
