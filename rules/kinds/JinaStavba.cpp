/*
 * Prices a structure from one entered amount: the price is multiplied by Ki and Kp as the decree
 * edition allows, then passed in turn through the monument, unfinished-building, wear, radon,
 * income and ownership-share steps. Each step takes the price left by the one before, so their
 * order decides the result. Alongside the running price the computation keeps side prices without
 * wear or without Kp in the quick values, and has to repeat on them the factors they would
 * otherwise miss. Registration must have run before the variant is used, because it builds the
 * data classes that the computation reads and writes.
 */
#include "JinaStavba.h"

#include "AddOns.h"
#include "CostSteps.h"
#include "KP.h"
#include "Ki.h"
#include "Posudek.h"
#include "QXConsistList.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Round.h"
#include "RulesSupport.h"
#include "Vyhlaska.h"
#include "Vynos.h"

namespace
{

TQXDataClass &DCJinaStavba()
{
    // Made at registration, after the classes it nests.
    static DataItem items[] = {
        Stored("Vychozi cena", QX_DOUBLE),
        Stored("Ki", QX_DOUBLE),
        Stored("Kp", QX_DOUBLE),
        Temp("Keep next", QX_BOOL),
        COST_ADDON_ITEMS,
        Stored("Vynos", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_VYNOSOVA_ADMIN")),
        Temp("NCENA", QX_DOUBLE),
        Temp("ZCENA", QX_DOUBLE),
        Temp("Cena", QX_DOUBLE),
        {},
    };
    static TQXDataClass cls("DC_JINA_STAVBA", 0, items, 0, &InitJinaStavba);
    return cls;
}

TQXDataClass &DCJinaStavbaOut()
{
    static DataItem items[] = {
        Temp("Paragraf", QX_BYTE),
        Temp("Is Ki", QX_BOOL),
        Temp("Is Kp", QX_BOOL),
        Temp("PKI", QX_BYTE),
        Temp("PKP", QX_BYTE),
        Temp("PAR KKP", QX_STRING),
        Temp("USED PAMATKA", QX_BOOL),
        Temp("USED NEDOSTAVBA", QX_BOOL),
        Temp("USED OPOTREBENI", QX_BOOL),
        Temp("USED RADON", QX_BOOL),
        Temp("USED VYNOS", QX_BOOL),
        Temp("USED VPODIL", QX_BOOL),
        {},
    };
    static TQXDataClass cls("DC_JINA_STAVBA_V", 0, items);
    return cls;
}

// Hands out a reference to the pointer, so the registration assigns through it. It stays null
// until then, and that null is also the registration's test for a first call.
TQXMVariant *&Variant()
{
    static TQXMVariant *variant = nullptr;
    return variant;
}

} // namespace

void InitJinaStavba(TQXDataObject *data)
{
    // 1.0 is the neutral factor, so a new record is priced at exactly the amount entered until the
    // user changes Ki or Kp.
    data->SetDouble("Kp", 1.0);
    data->SetDouble("Ki", 1.0);
    for (const char *nested : {"KP", "Pamatka", "Opotrebeni", "Nedostavba", "Radon", "VPodil", "Vynos"})
        data->CreateDataObject(nested);
}

void RegisterJinaStavbaKind()
{
    if (Variant())
        return;
    // These registrations come first because the item table of DCJinaStavba() is built on its
    // first call and looks up DC_VYNOSOVA_ADMIN by name.
    RegisterAddOnClasses();
    RegisterKpClass();
    RegisterVynosAdminKinds();
    TQXDataClass::RegisterDataClass(&DCJinaStavba());
    TQXDataClass::RegisterDataClass(&DCJinaStavbaOut());
    Variant() = new TQXMVariant("Jina stavba", 18, 12, "Jiná stavba"_cz, nullptr, "Jina stavba", 0, &DCJinaStavba(),
                                &DCJinaStavbaOut(), &CheckJinaStavba, nullptr, &ComputeJinaStavba, false, nullptr);
}

TQXMVariant *GetJinaStavbaVariant()
{
    return Variant();
}

uint8_t GetJinaStavbaParagraph(uint8_t D)
{
    return IsVyhlaskaAtLeast(D, 3) && IsVyhlaskaBefore(D, 13) ? 16 : 17;
}

int CheckJinaStavba(TQXMethod *method, TQXConsistList &list)
{
    TQXDataObject &data = method->Data;
    const double price = data.GetDouble("Vychozi cena");
    // The limit is one hundredth: 0.01 passes, while 0.004, zero, a negative or a missing price is
    // reported.
    if (!HasValue(price) || price < 0.01)
        list.AddError("Chybí uvedena cena stavby."_cz, "Vychozi cena");
    CheckAddOnRecords(data, list, GetVyhlaskaOfMethod(method));
    return 0;
}

double ComputeJinaStavba(TQXMethod *method, TQuickValues &values, TQXDataObject *result)
{
    TQXDataObject &data = method->Data;
    const uint8_t D = GetVyhlaskaOfMethod(method);
    // A price, Ki or Kp not entered counts as 0, 1 and 1: no NaN reaches the document.
    const double given = data.GetDouble("Vychozi cena");
    double p = RoundToDecimals(HasValue(given) ? given : 0, 2);
    const double Ki = HasValue(data.GetDouble("Ki")) ? data.GetDouble("Ki") : 1.0;
    const double KpGiven = HasValue(data.GetDouble("Kp")) ? data.GetDouble("Kp") : 1.0;
    // The price with Ki but without Kp, taken before the add-on steps; it ends up in NCENA.
    const double nk = RoundToCents(Product(p, Ki));
    values.Requested = QV_ZC | QV_ZCU | QV_CC;
    values.ZC = p;
    values.K5 = values.Ki = values.Kp = 1.0;

    const bool inc = IsVynosAdminMethod(method, data.GetBool("Vynos.Is vynos"));
    double Kp = 1.0;
    // Three cases, shown for a price of 1,000,000 with Ki 2 and Kp 0.8: before edition 3 neither
    // factor counts and p stays 1,000,000; with the income method Ki alone gives 2,000,000;
    // otherwise both give 1,600,000. The Kp used later as divisor stays 1 in the first two cases.
    if (IsVyhlaskaBefore(D, 3)) {
        p = RoundToCents(p);
    } else if (inc) {
        p = RoundToCents(Product(p, Ki));
        values.Requested |= QV_KI;
        values.Ki = Ki;
    } else {
        p = RoundToCents(Product(p, Ki, KpGiven));
        values.Requested |= QV_KI | QV_KP;
        values.Ki = Ki;
        values.Kp = Kp = KpGiven;
    }
    // A Kp of 0 cannot be divided out: the prices without it are then the prices themselves.
    const double divisor = Kp != 0 ? Kp : 1.0;

    values.ZCU = p;
    bool usedPamatka = false, wearAllowed = true;
    double price = ApplyPamatka(&data, D, p, usedPamatka, wearAllowed);
    values.CenaPoPamatce = price;
    bool usedNedostavba = false;
    price = ApplyNedostavba(&data, D, price, usedNedostavba, 0);
    values.NakladovaBezUprav = nk;
    values.CenaBezUprav = p;
    // Takes Kp back out of the price: 1,600,000 with Kp 0.8 becomes 2,000,000.
    values.NakladovaBezOpotrebeni = price / divisor;
    values.CenaBezOpotrebeni = price;

    // The monument step receives wearAllowed by reference and can switch the wear off; the price
    // then passes this block unchanged.
    if (wearAllowed) {
        double wear = 0;
        price = ApplyWearStep(data, D, 8, price, values, wear);
        if (data.GetByte("Opotrebeni.Opotrebeni typ") == 2)
            values.Requested = (values.Requested & ~QV_OL) | QV_OA;
    }

    bool usedRadon = false;
    double r = 1;
    price = ApplyRadon(&data, D, price, usedRadon, r);
    // The two prices without wear did not go through the radon step themselves, so its factor r is
    // applied to them here. With r still 1 they are only rounded.
    values.NakladovaBezOpotrebeni = RoundToHundredths(Product(values.NakladovaBezOpotrebeni, r));
    values.CenaBezOpotrebeni = RoundToHundredths(Product(values.CenaBezOpotrebeni, r));

    bool usedVynos = false;
    double v = 0;
    price = ApplyVynos(&data, D, price, values.NakladovaBezOpotrebeni, usedVynos, v);
    if (usedVynos) {
        // Averages the side prices with the income value v: 1,600,000 and 1,200,000 give
        // 1,400,000.
        values.CenaBezOpotrebeni = RoundToHundredths((values.CenaBezOpotrebeni + v) * 0.5);
        values.CenaBezUprav = RoundToHundredths((values.CenaBezUprav + v) * 0.5);
    }

    bool usedShare = false;
    double s = 1;
    price = ApplyVPodil(&data, D, price, usedShare, s);
    values.NakladovaBezOpotrebeni = RoundToHundredths(Product(values.NakladovaBezOpotrebeni, s));
    values.CenaBezOpotrebeni = RoundToHundredths(Product(values.CenaBezOpotrebeni, s));

    values.NakladovaCena = price / divisor;
    values.CC = price;
    values.CenaPoPamatce = price;

    // The report object is optional; the price and the quick values are the same without it.
    if (result) {
        result->SetByte("Paragraf", GetJinaStavbaParagraph(D));
        result->SetBool("Is Ki", IsVyhlaskaAtLeast(D, 3));
        result->SetBool("Is Kp", !inc);
        result->SetByte("PKI", GetKiAnnex(D));
        result->SetByte("PKP", GetKpAnnex(D));
        result->SetString("PAR KKP", TQXString(GetKpParagraph(D)));
        result->SetBool("USED PAMATKA", usedPamatka);
        result->SetBool("USED NEDOSTAVBA", usedNedostavba);
        result->SetBool("USED OPOTREBENI", wearAllowed);
        result->SetBool("USED RADON", usedRadon);
        result->SetBool("USED VYNOS", usedVynos);
        result->SetBool("USED VPODIL", usedShare);
    }
    // Written back with or without a report object: ZCENA is the price before the add-on steps,
    // Cena the one after them.
    data.SetDouble("NCENA", nk);
    data.SetDouble("ZCENA", p);
    data.SetDouble("Cena", price);
    return price;
}
