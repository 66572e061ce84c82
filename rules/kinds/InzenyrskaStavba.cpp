/*
 * Values an engineering structure as unit price times depth surcharge, coefficients and quantity,
 * with a tenth taken off for a movable structure. ComputeIngStavba then applies the monument,
 * unfinished-building, wear, radon and share steps, and hands the outcome to the quick values, to
 * the valued object and, if asked, to a result record with texts and bank figures. The plain and
 * the bank variant share the same classes and functions. Registration must run first, since the
 * data class looks up its nested classes when it is built.
 */
#include "InzenyrskaStavba.h"

#include "AddOns.h"
#include "CostSteps.h"
#include "InzenyrskeTables.h"
#include "KP.h"
#include "Ki.h"
#include "Konstrukce.h"
#include "Posudek.h"
#include "QXConsistList.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXExpression.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Round.h"
#include "RulesSupport.h"
#include "Vyhlaska.h"

#include <cmath>
#include <string>

namespace
{

TQXDataClass &DCIngStavba()
{
    // Made at registration, after the classes it nests.
    static DataItem items[] = {
        Stored("MainTyp", QX_BYTE),
        Stored("Objekt", QX_BYTE),
        Stored("Konstrukce", QX_BYTE),
        Stored("Typ", QX_BYTE),
        Stored("Mnozstvi", QX_EXPRESSION),
        Stored("Jed cena", QX_DOUBLE),
        Stored("Hloubka", QX_DOUBLE),
        Stored("Stavba movita", QX_BOOL),
        Temp("Keep next", QX_BOOL),
        COST_ADDON_ITEMS,
        Stored("AdditionalBQ", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_ADDITIONAL")),
        Temp("Is FullFuture", QX_BOOL),
        Temp("NCena", QX_DOUBLE),
        Temp("ZCena", QX_DOUBLE),
        Temp("Cena", QX_DOUBLE),
        {},
    };
    static TQXDataClass cls("DC_ING_STAVBA", 0, items, 0, &InitDcIngStavba);
    return cls;
}

DataItem ResultItems[] = {
    Temp("Paragraf", QX_BYTE), Temp("Par movita", QX_BYTE), Temp("Nazev typu", QX_STRING),
    Temp("Nazev titulek1", QX_STRING), Temp("Nazev druhu", QX_STRING), Temp("Nazev titulek2", QX_STRING),
    Temp("Nazev spec", QX_STRING), Temp("Prirazka", QX_DOUBLE), Temp("Jed cena", QX_DOUBLE),
    Temp("Jednotka", QX_STRING), Temp("Jednotka ex", QX_STRING), Temp("Is hloubka", QX_BOOL),
    Temp("Upravena cena", QX_DOUBLE), Temp("M cena", QX_DOUBLE), Temp("Kod SKP", QX_STRING),
    Temp("K5", QX_DOUBLE), Temp("Priloha K5", QX_BYTE), Temp("KI", QX_DOUBLE),
    Temp("KP", QX_DOUBLE), Temp("OKP", QX_DOUBLE), Temp("Korekce", QX_DOUBLE),
    Temp("PKI", QX_BYTE), Temp("PKP", QX_BYTE), Temp("Par KKP", QX_STRING),
    // the construction's name again, under the name the shipped template prints
    Temp("Nazev konstrukce", QX_STRING),
    Temp("Is KKP", QX_BOOL), Temp("Is KP", QX_BOOL), Temp("Is KI", QX_BOOL),
    Temp("USED PAMATKA", QX_BOOL), Temp("USED NEDOSTAVBA", QX_BOOL), Temp("USED OPOTREBENI", QX_BOOL),
    Temp("USED RADON", QX_BOOL), Temp("USED VPODIL", QX_BOOL), COST_BANK_RESULT_ITEMS,
    {},
};

TQXDataClass &DCIngStavbaOut()
{
    static TQXDataClass cls("DC_ING_STAVBA_V", 0, ResultItems);
    return cls;
}

// Slot 0 holds the plain variant and slot 1 the bank one. Both are null until registration, which
// tests slot 0 to see whether it has already run.
TQXMVariant *&Variant(bool bank)
{
    static TQXMVariant *variants[2] = {nullptr, nullptr};
    return variants[bank ? 1 : 0];
}

// The kind code of the engineering structures in the classification and KP rules.
constexpr uint8_t KIND = 5;

// Turns a missing number into 0, so that it cannot spread as NaN through the products.
double Value(double v)
{
    return HasValue(v) ? v : 0;
}

// The annex lookups return plain C strings; a null one becomes empty text in the report.
TQXString Text(const char *s)
{
    return TQXString(s ? s : "");
}

} // namespace

// Up to 2 m there is no surcharge; beyond that each started half metre adds 0.1. Depth 2.1 gives
// floor(1.19998) = 1 and so 1.1, while 2.6 gives 2 steps and 1.2. The extra 0.00001 keeps an exact
// half metre in the lower step: 2.5 gives floor(1.99998) = 1, still 1.1.
double GetIngDepthSurcharge(double depth)
{
    // Written as a negation so that a missing depth (NaN) also ends here with a factor of 1.
    if (!(depth > 2.0))
        return 1;
    // Deeper than any pipe is laid: the steps stop where a double still counts them exactly.
    const double steps = std::floor((std::fmin(depth, 1e6) - 1.50001) * 2);
    return 1 + 0.1 * steps;
}

namespace {

// The structure's first classification and its price. Cooling towers have no brick construction:
// the first one the annex prices for them is the monolithic concrete shell, whose price is 3467.
void StartClassification(TQXDataObject &data)
{
    // "Typ" and "Objekt" count from 1, and 255 means not chosen. The unit price below belongs to
    // this combination, so the codes and the price must be changed together.
    data.SetByte("MainTyp", 0);
    data.SetByte("Typ", 1);
    data.SetByte("Objekt", 1);
    data.SetByte("Konstrukce", 3);
    data.SetDouble("Jed cena", 3467);
}

// A structure turned into an engineering structure from another kind (a building's list offers a
// building first) would keep that kind's "Typ" and "Konstrukce", which mean other things there:
// a construction the annex does not name beside the price of another. It starts from its own.
void IngStavbaVariantChanged(TQXMethod *method, TQXMVariant *previous)
{
    // Both variants here have the same kind, so switching between plain and bank keeps the entered
    // classification. With no previous variant nothing is reset either.
    if (previous && previous->Kind != method->Variant->Kind)
        StartClassification(method->Data);
}

}  // namespace

// Besides the starting classification, this creates the nested records that the calculation reads
// and writes by dotted paths, such as "Opotrebeni.Vychozi cena".
void InitDcIngStavba(TQXDataObject *data)
{
    StartClassification(*data);
    for (const char *item : {"KP", "Pamatka", "Opotrebeni", "Nedostavba", "Radon", "VPodil", "AdditionalBQ"})
        data->CreateDataObject(item);
}

void RegisterIngStavbaKinds()
{
    if (Variant(false))
        return;
    // These registrations must come before DCIngStavba() is first called below, because its field
    // table looks up the nested classes at that moment.
    RegisterAddOnClasses();
    RegisterKpClass();
    RegisterStructureClasses();
    TQXDataClass::RegisterDataClass(&DCIngStavba());
    TQXDataClass::RegisterDataClass(&DCIngStavbaOut());
    for (bool bank : {false, true})
        Variant(bank) = new TQXMVariant(bank ? "Ing stavba BQK" : "Ing stavba", 2, 10, "Inženýrská stavba"_cz, nullptr,
                                        "BQ Věcná hodnota KOS"_cz, bank ? 1 : 0, &DCIngStavba(), &DCIngStavbaOut(),
                                        &CheckIngStavba, nullptr, &ComputeIngStavba, false, &IngStavbaVariantChanged);
}

TQXMVariant *GetIngStavbaVariant(bool bank)
{
    return Variant(bank);
}

// Problems go into the list and the return value stays 0. All the tests run, so the user sees
// every gap at once.
int CheckIngStavba(TQXMethod *method, TQXConsistList &list)
{
    TQXDataObject &data = method->Data;
    if (data.GetByte("Typ") == 255)
        list.AddError("Není určen typ stavy."_cz, "Typ");
    if (data.GetByte("Objekt") == 255)
        list.AddError("Není určena specifikace typu stavy."_cz, "Objekt");
    if (data.GetByte("Konstrukce") == 255)
        list.AddError("Není určena konstrukce."_cz, "Konstrukce");
    const double q = data.GetExpression("Mnozstvi").Evaluate();
    if (!HasValue(q) || q == 0)
        list.AddError("Chybí množství."_cz, "Mnozstvi");
    const double price = data.GetDouble("Jed cena");
    if (!HasValue(price) || price == 0)
        list.AddError("Chybí jednotková cena."_cz, "Jed cena");
    CheckAddOnRecords(data, list, GetVyhlaskaOfMethod(method));
    return 0;
}

double ComputeIngStavba(TQXMethod *method, TQuickValues &values, TQXDataObject *result)
{
    TQXDataObject &data = method->Data;
    const uint8_t D = GetVyhlaskaOfMethod(method);
    values.Requested = QV_ZC | QV_ZCU | QV_OP | QV_CC;
    const uint8_t typ = data.GetByte("Typ"), objekt = data.GetByte("Objekt");
    // Without an object or a construction there is nothing to price: the quick values become 0 and
    // the function leaves before the result record and the stored totals are written.
    if (objekt == 255 || data.GetByte("Konstrukce") == 255) {
        values.ZC = values.ZCU = values.JM = values.CC = 0;
        return 0;
    }
    const double jc = Value(data.GetDouble("Jed cena"));
    const bool accessory = data.GetByte("MainTyp") == 1;
    // The depth counts for types 11 and 12; for the others the factor stays 1 whatever "Hloubka"
    // holds.
    const bool isDepth = typ == 11 || typ == 12;
    const double s = isDepth ? GetIngDepthSurcharge(data.GetDouble("Hloubka")) : 1;
    values.ZC = jc;
    // The classification counts from 0 while the stored codes count from 1. The narrowing cast
    // makes a code of 0 wrap to 255 instead of a huge 32-bit number.
    const uint32_t subtype = static_cast<uint8_t>(typ - 1), subtype2 = static_cast<uint8_t>(objekt - 1);

    double K5 = 1, Ki = 1, Kp = 1, okp = 1;
    bool applyKp = true, kkp = false;
    if (IsSubmethodologyVyhlaska(D)) {
        K5 = GetObjectK5(method);
        Ki = GetObjectBankKi(method, KIND, subtype, subtype2);
        values.Requested |= QV_K5 | QV_KI;
        values.K5 = K5;
        values.Ki = Ki;
        applyKp = false;
    }
    K5 = GetObjectK5(method);
    values.K5 = K5;
    // When this test fails, Ki keeps the value set by the submethodology branch above, or 1.
    if (IsVyhlaskaAtLeast(D, 3) && IsPlainVyhlaska(D)) {
        Ki = ComputeKi(method, KIND, subtype, subtype2);
        // Structures with "MainTyp" 1 are accessories and take their Kp by the accessory rule, the
        // others by their own kind and type.
        Kp = accessory ? ComputeAccessoryKP(method, okp, kkp, nullptr) : ComputeKP(method, KIND, typ, kkp, okp);
        values.Requested |= QV_K5 | QV_KI;
        values.Ki = Ki;
        values.Kp = Kp;
        applyKp = !IsVynosAdminMethod(method, false);
    } else {
        applyKp = false;
    }
    // Kp is a divisor further down, so a missing, zero or negative value is replaced by 1.
    if (!HasValue(Kp) || Kp <= 0)
        Kp = 1;
    // nc carries the cost price without Kp beside the main price. It is still per unit here.
    double nc = RoundToCents(Product(jc, s, K5, Ki));
    double zcu = 0;
    if (applyKp) {
        // The product is formed in long double and rounded once at the end. With jc 1000,
        // surcharge 1.1, K5 1, Ki 2 and Kp 0.5 the unit price is 1100, while nc is 2200.
        zcu = RoundToCents(static_cast<double>(static_cast<long double>(jc) * s * K5 * Ki * Kp));
        values.Requested |= QV_KP;
    } else {
        // Reset so that the later divisions by Kp leave the price unchanged and the report shows
        // 1.
        Kp = 1;
        zcu = RoundToCents(Product(jc, s, K5, Ki));
    }
    values.ZCU = zcu;

    const double raw = data.GetExpression("Mnozstvi").Evaluate();
    double p = 0;
    if (HasValue(raw)) {
        // The quantity is rounded before it multiplies the rounded unit price, so the total can be
        // recomputed from the printed figures: 12.346 becomes 12.35, and 1100 x 12.35 = 13585.
        const double q = RoundToHundredths(raw);
        values.JM = q;
        p = RoundToCents(Product(zcu, q));
        nc = RoundToCents(Product(nc, q));
    }
    // Kept from before the movable deduction, for "M cena" and the bank figures.
    const double p6 = p;
    double z = p;
    // A movable structure loses a tenth of both prices: 13585 becomes 12226.50.
    if (data.GetBool("Stavba movita")) {
        z = RoundToCents(Product(p, 0.9));
        nc = RoundToCents(Product(nc, 0.9));
    }
    bool usedPamatka = false, wearAllowed = true;
    // wearAllowed is passed by reference; if it comes back false, the wear step is skipped and w
    // stays 0.
    p = ApplyPamatka(&data, D, z, usedPamatka, wearAllowed);
    values.CenaPoPamatce = p;
    bool usedNedostavba = false;
    p = ApplyNedostavba(&data, D, p, usedNedostavba, NEDOSTAVBA_SIMPLE);
    values.NakladovaBezUprav = nc;
    values.CenaBezUprav = z;
    // Takes Kp back out of the price. Kp cannot be 0 here, because it was checked or reset above.
    values.NakladovaBezOpotrebeni = p / Kp;
    values.CenaBezOpotrebeni = p;
    data.SetDouble("Opotrebeni.Vychozi cena", p);
    double w = 0;
    if (wearAllowed)
        p = ApplyWearStep(data, D, KIND, p, values, w);
    bool usedRadon = false, usedShare = false;
    p = ApplyRadonAndShare(data, D, p, values, usedRadon, usedShare);
    values.NakladovaCena = p / Kp;
    values.CC = p;
    values.CenaPoPamatce = p;

    if (result) {
        result->SetByte("Paragraf", IsVyhlaskaAtLeast(D, 3) ? 4 : 5);
        result->SetByte("Par movita", IsVyhlaskaBetween(D, 3, 12) ? 17 : 18);
        result->SetString("Nazev typu", Text(GetEngineeringStructureName(D, typ)));
        result->SetString("Nazev titulek1", Text(GetEngineeringStructureObjectLabel(D, typ)));
        result->SetString("Nazev druhu", Text(GetEngineeringStructureObjectName(D, typ, objekt)));
        std::string caption = "Konstrukční charakteristika"_cz;
        // The label is optional: with one the caption reads "Konstrukční charakteristika
        // (label):", without one just the words and the colon.
        if (const char *label = GetEngineeringStructureConstructionLabel(D, typ))
            caption += std::string(" (") + label + ")";
        result->SetString("Nazev titulek2", TQXString((caption + ":").c_str()));
        result->SetString("Nazev spec",
                          Text(GetEngineeringStructureConstructionName(D, typ, data.GetByte("Konstrukce"))));
        result->SetString("Nazev konstrukce",
                          Text(GetEngineeringStructureConstructionName(D, typ, data.GetByte("Konstrukce"))));
        result->SetString("Jednotka ex", GetEngineeringStructureUnitText(D, typ, false));
        result->SetString("Jednotka", Text(GetEngineeringStructureUnit(D, typ)));
        result->SetString("Kod SKP", FormatSkpCode(method, KIND, subtype, subtype2));
        result->SetDouble("Jed cena", jc);
        result->SetDouble("Upravena cena", zcu);
        result->SetDouble("M cena", p6);
        result->SetDouble("Prirazka", s);
        result->SetBool("Is hloubka", isDepth);
        result->SetDouble("K5", K5);
        result->SetByte("Priloha K5", GetK5Annex(D));
        result->SetDouble("KI", Ki);
        result->SetDouble("KP", Kp);
        result->SetDouble("OKP", okp);
        result->SetByte("PKI", GetKiAnnex(D));
        result->SetByte("PKP", GetKpAnnex(D));
        result->SetBool("Is KKP", kkp);
        result->SetBool("Is KP", applyKp);
        result->SetString("Par KKP", TQXString(GetKpParagraph(D)));
        result->SetDouble("Korekce", data.GetDouble("KP.Korekce"));
        result->SetBool("Is KI", IsVyhlaskaAtLeast(D, 3));
        result->SetBool("USED PAMATKA", usedPamatka);
        result->SetBool("USED NEDOSTAVBA", usedNedostavba);
        result->SetBool("USED OPOTREBENI", wearAllowed);
        result->SetBool("USED RADON", usedRadon);
        result->SetBool("USED VPODIL", usedShare);
        const double c = data.GetDouble("Nedostavba.Koeficient");
        const double q = HasValue(raw) ? raw : 0;
        result->SetDouble("BQ_OP", q);
        // The bank's unit price is worked back from the total before the movable deduction, for
        // example 13585 / 12.35 = 1100. The test avoids dividing by a zero quantity.
        const double jcena = q > 0 ? RoundToHundredths(p6 / q) : 0;
        result->SetDouble("BQ_JCena", jcena);
        result->SetDouble("BQ_JCS", jcena * c);
        // The coefficient is a fraction and the report shows a percentage, so 0.8 prints as 80.
        result->SetDouble("BQ_Rozestavenost", c * 100);
        result->SetWord("BQ_Stari", data.GetWord("Opotrebeni.Stari"));
        result->SetWord("BQ_Dalsi zivotnost", data.GetWord("Opotrebeni.Dalsi zivotnost"));
        result->SetDouble("BQ_Opotrebeni", w);
        result->SetDouble("BQ_RCS", RoundToCents(Product(p6, c)));
        result->SetDouble("BQ_VHS", p);
        // For document type 2 the second pair of bank figures repeats the first: the price times
        // the coefficient, and the final price. Otherwise it shows the whole price and that price
        // less wear.
        const bool kind2 = DocumentNumber(method, "Typ stavby") == 2;
        if (kind2) {
            result->SetDouble("BQ_RCB", RoundToCents(Product(p6, c)));
            result->SetDouble("BQ_VHB", p);
        } else {
            result->SetDouble("BQ_RCB", p6);
            // w is a percentage: with 20 the price of 13585 becomes 0.01 x 80 x 13585 = 10868.
            result->SetDouble("BQ_VHB", static_cast<double>(0.01L * (100 - static_cast<long double>(w)) * p6));
        }
    }
    // The first two totals precede the add-on steps, without and with Kp, and already include the
    // movable deduction; the third is the final price.
    data.SetDouble("NCena", nc);
    data.SetDouble("ZCena", z);
    data.SetDouble("Cena", p);
    return p;
}
