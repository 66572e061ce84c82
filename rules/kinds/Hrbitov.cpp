/*
 * Values a cemetery structure from a list of constructions, each a unit price times a quantity.
 * ComputeHrbitov sums the item prices, adds assembly and equipment where given, multiplies by the
 * coefficients the decree edition calls for, and then passes the price through the monument,
 * unfinished-building, wear, radon and share steps in that order. It reports through three
 * channels: the quick values, an optional result record for the report, and three totals written
 * back into the valued object. The registration function has to run first, because the main class
 * looks up its nested classes by name when it is first built.
 */
#include "Hrbitov.h"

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
#include "QXExpression.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Round.h"
#include "RulesSupport.h"
#include "Vyhlaska.h"

namespace
{

// The unit price is stored with the item and is what the valuation multiplies; the decree table
// only proposes it. The quantity is an expression, evaluated again on each use, so it may have no
// value.
DataItem ItemItems[] = {
    Stored("Nazev", QX_STRING),
    Stored("Typ", QX_BYTE),
    Stored("Material", QX_BYTE),
    Stored("Mnozstvi", QX_EXPRESSION),
    Stored("Jed cena", QX_DOUBLE),
    {},
};

TQXDataClass &DCItem()
{
    static TQXDataClass cls("DC_ITEM_HRBITOV", 0, ItemItems, 0, &InitHrbitovItem);
    return cls;
}

// The field table is a local static because the FindDataClass lookups run on the first call.
// Calling this before the nested classes are registered would fix the table with whatever the
// lookups returned then.
TQXDataClass &DCHrbitov()
{
    static DataItem items[] = {
        Stored("H konstrukce", QX_LIST, &DCItem()),
        Stored("Pripocist montaz", QX_BOOL),
        Stored("Cena zarizeni", QX_DOUBLE),
        Temp("Keep next", QX_BOOL),
        Stored("KP", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_KP")),
        Stored("Pamatka", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_KULTURNI_PAMATKA")),
        Stored("Opotrebeni", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_OPOTREBENI_BASE")),
        Stored("Nedostavba", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_NEDOKONCENA_STAVBA")),
        Stored("Radon", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_RADON")),
        Stored("VPodil", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_VLASTNICKY_PODIL")),
        Temp("NCena", QX_DOUBLE),
        Temp("ZCena", QX_DOUBLE),
        Temp("Cena", QX_DOUBLE),
        {},
    };
    static TQXDataClass cls("DC_HRBITOVNI_STAVBA", 0, items, 0, &InitHrbitov);
    return cls;
}

// The four flags Metry, Kubiky, Kusy and Plocha are set by name from the Unit text in TypeGroups,
// so a name changed here must be changed there too.
DataItem ItemOutItems[] = {
    Temp("Cena konstrukce", QX_DOUBLE), Temp("Nazev material", QX_STRING), Temp("Nazev typ", QX_STRING),
    Temp("Metry", QX_BOOL), Temp("Kubiky", QX_BOOL), Temp("Kusy", QX_BOOL),
    Temp("Plocha", QX_BOOL), {},
};
DataItem ResultItems[] = {
    Temp("Paragraf", QX_BYTE), Temp("Cena montaze", QX_DOUBLE), Temp("Upravena cena", QX_DOUBLE),
    Temp("Zakladni cena", QX_DOUBLE), Temp("Kod SKP", QX_STRING), Temp("K5", QX_DOUBLE),
    Temp("Priloha K5", QX_BYTE), Temp("KI", QX_DOUBLE), Temp("KP", QX_DOUBLE),
    Temp("Korekce", QX_DOUBLE), Temp("OKP", QX_DOUBLE), Temp("Is KKP", QX_BOOL),
    Temp("Is K5", QX_BOOL), Temp("Is KI", QX_BOOL), Temp("Is KP", QX_BOOL),
    Temp("PKI", QX_BYTE), Temp("PKP", QX_BYTE), Temp("Par KKP", QX_STRING),
    Temp("Is mezisoucet", QX_BOOL), Temp("USED PAMATKA", QX_BOOL), Temp("USED OPOTREBENI", QX_BOOL),
    Temp("USED NEDOSTAVBA", QX_BOOL), Temp("USED RADON", QX_BOOL), Temp("USED VPODIL", QX_BOOL),
    {},
};

TQXDataClass &DCItemOut()
{
    static TQXDataClass cls("DC_HRBITOV_ITEM_V", 0, ItemOutItems);
    return cls;
}

TQXDataClass &DCHrbitovOut()
{
    static TQXDataClass cls("DC_HRBITOVNI_STAVBA_V", 0, ResultItems);
    return cls;
}

// Returns a reference so that registration can fill the slot. It is null until then, and
// RegisterHrbitovKind uses that as its "already done" test.
TQXMVariant *&Variant()
{
    static TQXMVariant *variant = nullptr;
    return variant;
}

// Indexed by "Typ" 0 to 7 and parallel to TypeGroups, so both tables must keep the same order and
// length.
const char *const TypeNames[] = {
    "rámy 25/25 hrobové"_cz,     "rámy 15/15 urnové"_cz, "desky krycí do 0.9 m2"_cz, "desky krycí nad 0.9 m2"_cz,
    "urny",                       "vázy, mísy"_cz,        "sloupky, kostky",          "hrobky",
};
// Indexed by "Material". Artificial stone has to stay at index 4: the assembly rate and the price
// lookup both use that number. Types 4 and 5 take a count of 4, which leaves it out of their list.
const char *const Stones[] = {"mramory, travertiny", "žuly"_cz, "syenity, andezity",
                              "žuly švédské labradory, gabra"_cz, "umělý kámen"_cz};
// For type 6 this is the whole list, so its material code is 0 here although its price lies in row
// 4 of the decree table.
const char *const ArtificialStone[] = {"umělý kámen"_cz};
const char *const AllKinds[] = {"všechny typy"_cz};

struct TTypeGroup {
    const char *const *Materials;
    uint8_t Count;
    const char *Unit;
};
// Per type 0..7: the material list and the unit flag of the report.
const TTypeGroup TypeGroups[] = {
    {Stones, 5, "Metry"}, {Stones, 5, "Metry"}, {Stones, 5, "Plocha"},         {Stones, 5, "Plocha"},
    {Stones, 4, "Kusy"},  {Stones, 4, "Kusy"},  {ArtificialStone, 1, "Kubiky"}, {AllKinds, 1, "Metry"},
};

// A quantity that cannot be evaluated counts as 0, so one unfinished item does not turn the whole
// sum into NaN.
double Quantity(TQXDataObject *item)
{
    const double q = item->GetExpression("Mnozstvi").Evaluate();
    return HasValue(q) ? q : 0;
}

} // namespace

// Starts a new item as type 0 in material 0 with the price proposed for that pair, so codes and
// price agree from the start.
void InitHrbitovItem(TQXDataObject *item)
{
    item->SetByte("Typ", 0);
    item->SetByte("Material", 0);
    item->SetDouble("Jed cena", GetCemeteryUnitPrice(0, 0));
}

// Creates the nested records that later code reaches by dotted paths such as "KP.Korekce" and
// "Opotrebeni.Vychozi cena". The names must match the fields of DC_HRBITOVNI_STAVBA.
void InitHrbitov(TQXDataObject *data)
{
    for (const char *item : {"KP", "Pamatka", "Opotrebeni", "Radon", "Nedostavba", "VPodil"})
        data->CreateDataObject(item);
}

void RegisterHrbitovKind()
{
    if (Variant())
        return;
    // These three calls must precede the loop below, where DCHrbitov() is first built and looks up
    // the classes they register.
    RegisterOpotrebeniClasses();
    RegisterAddOnClasses();
    RegisterKpClass();
    for (TQXDataClass *cls : {&DCItem(), &DCHrbitov(), &DCItemOut(), &DCHrbitovOut()})
        TQXDataClass::RegisterDataClass(cls);
    Variant() = new TQXMVariant("Hrbitov", 16, 13, "Hřbitovní stavba"_cz, nullptr, "Hrbitov", 0, &DCHrbitov(),
                                &DCHrbitovOut(), &CheckHrbitov, nullptr, &ComputeHrbitov, false, nullptr);
}

TQXMVariant *GetHrbitovVariant()
{
    return Variant();
}

double GetCemeteryUnitPrice(uint8_t type, uint8_t material)
{
    // Checked before any indexing, since type selects the column and material the row. For
    // example, type 6 in material 2 reads row 4, column 6.
    if (type > 8 || material > 4)
        return 0;
    // Posts and tombs cost the same in every material: the table holds their price under
    // artificial stone and under marble.
    if (type == 6)
        material = 4;
    else if (type == 7)
        material = 0;
    // The row count comes from loaded data, so a table with too few rows gives 0 instead of a read
    // past its end.
    const auto &rows = DecreeTables().CemeteryPrices.For(16);
    return material < rows.size() ? rows[material].Price[type] : 0;
}

// Each item is rounded before it is summed, and MakeCemeteryItemOutput prints this same figure, so
// the printed items add up to the base price. For example, 99.99 x 1.25 = 124.9875 becomes 124.99.
double ComputeCemeteryItemPrice(TQXDataObject *item)
{
    return RoundToCents(Product(item->GetDouble("Jed cena"), Quantity(item)));
}

// Problems go into the list and the return value stays 0. The limit of 0.001 refuses zero and
// negative unit prices as well as a missing one.
int CheckHrbitovItem(TQXDataObject *item, TQXConsistList &list)
{
    const double price = item->GetDouble("Jed cena");
    if (!HasValue(price) || price < 0.001)
        list.AddError("Musí být vyplněna jednotková cena."_cz, "Jed cena");
    const double q = item->GetExpression("Mnozstvi").Evaluate();
    if (!HasValue(q) || q == 0)
        list.AddError("Musí být vyplněna položka množství."_cz, "Mnozstvi");
    return 0;
}

int CheckHrbitov(TQXMethod *method, TQXConsistList &list)
{
    TQXDataObject &data = method->Data;
    const uint8_t D = GetVyhlaskaOfMethod(method);
    TQXList *items = data.GetList("H konstrukce");
    if (items == nullptr || items->GetSize() == 0)
        list.AddError("Musí být vyplněna alespoň jedna hřbitovní konstrukce."_cz, "H konstrukce");
    // The null test is repeated here because a missing list is reported above without leaving the
    // function, so that the add-on records are still checked.
    for (uint16_t i = 0; items && i < items->GetSize(); ++i)
        if (auto *item = dynamic_cast<TQXDataObject *>(items->GetItem(i)))
            CheckHrbitovItem(item, list);
    CheckAddOnRecords(data, list, D);
    return 0;
}

double ComputeHrbitov(TQXMethod *method, TQuickValues &values, TQXDataObject *result)
{
    TQXDataObject &data = method->Data;
    const uint8_t D = GetVyhlaskaOfMethod(method);
    double sum = 0, montage = 0;
    TQXList *items = data.GetList("H konstrukce");
    for (uint16_t i = 0; items && i < items->GetSize(); ++i) {
        auto *item = dynamic_cast<TQXDataObject *>(items->GetItem(i));
        if (item == nullptr)
            continue;
        const double a = ComputeCemeteryItemPrice(item);
        sum += a;
        // Assembly is 10 % for artificial stone (material 4) and for type 6, whose own material
        // code is 0, and 25 % for the rest. An item of 1000 adds 100 or 250.
        const double rate = item->GetByte("Material") == 4 || item->GetByte("Typ") == 6 ? 0.1 : 0.25;
        montage += Product(a, rate);
    }
    const double base = RoundToCents(sum);
    double price = base;
    bool subtotal = false;
    // The assembly price is summed in any case and reported as "Cena montaze", but it enters the
    // price only when this option is set.
    if (data.GetBool("Pripocist montaz")) {
        price += montage;
        subtotal = true;
    }
    // A missing equipment price adds nothing rather than NaN.
    const double equipment = data.GetDouble("Cena zarizeni");
    // A missing value compares false here, so it does not cause a subtotal either.
    if (equipment > 0)
        subtotal = true;
    if (HasValue(equipment))
        price += equipment;
    const double upravena = price;

    values.Requested = QV_ZC | QV_CC;
    values.ZC = price;
    // Coefficients that the decree does not use stay at 1, so the products below need no special
    // cases.
    values.K5 = values.Ki = values.Kp = 1.0;
    double K5 = 1, Ki = 1, Kp = 1, okp = 1;
    bool kkp = false, useKp = true;
    // The submethodology takes its own Ki and leaves Kp out. Otherwise the coefficients come in by
    // edition: K5 from decree 2, Ki and Kp from decree 3.
    if (IsSubmethodologyVyhlaska(D)) {
        K5 = GetObjectK5(method);
        Ki = GetObjectBankKi(method, 6, 0, 0);
        values.Requested |= QV_K5 | QV_KI;
        values.K5 = K5;
        values.Ki = Ki;
        useKp = false;
    } else {
        if (IsVyhlaskaAtLeast(D, 2)) {
            K5 = GetObjectK5(method);
            values.Requested |= QV_K5;
            values.K5 = K5;
        }
        if (IsVyhlaskaAtLeast(D, 3)) {
            Ki = ComputeKi(method, 6, 0, 0);
            Kp = ComputeAccessoryKP(method, okp, kkp, nullptr);
            values.Requested |= QV_KI | QV_KP;
            values.Ki = Ki;
            values.Kp = Kp;
        }
    }
    // The cost price without Kp. The next line starts again from the unrounded price, not from
    // this figure, so nothing is rounded twice. With 10000, K5 1.1, Ki 2 and Kp 0.5 the two are
    // 22000 and 11000.
    const double nk = RoundToCents(Product(price, K5, Ki));
    price = useKp ? RoundToCents(Product(price, K5, Ki, Kp)) : RoundToCents(Product(price, K5, Ki));
    const double zc = price;

    bool usedPamatka = false, wearAllowed = true, usedNedostavba = false;
    // Both flags are passed by reference. If wearAllowed comes back false, the wear step below is
    // skipped and "USED OPOTREBENI" reports it.
    price = ApplyPamatka(&data, D, price, usedPamatka, wearAllowed);
    values.CenaPoPamatce = price;
    price = ApplyNedostavba(&data, D, price, usedNedostavba, NEDOSTAVBA_SIMPLE);
    values.NakladovaBezUprav = nk;
    values.CenaBezUprav = zc;
    // Dividing by Kp takes it back out of the price at this stage: 11000 / 0.5 = 22000.
    values.NakladovaBezOpotrebeni = price / Kp;
    values.CenaBezOpotrebeni = price;
    data.SetDouble("Opotrebeni.Vychozi cena", price);
    double w = 0;
    if (wearAllowed)
        price = ApplyWearStep(data, D, 6, price, values, w);
    bool usedRadon = false, usedPodil = false;
    price = ApplyRadonAndShare(data, D, price, values, usedRadon, usedPodil);
    values.NakladovaCena = price / Kp;
    values.CC = price;
    values.CenaPoPamatce = price;
    if (IsVyhlaskaEqual(D, 1))
        subtotal = false;

    // The result record is optional. Filling it changes none of the figures, so a caller that
    // needs just the price can pass null.
    if (result) {
        result->SetByte("Paragraf", IsVyhlaskaAtLeast(D, 3) ? 11 : 12);
        result->SetDouble("Cena montaze", montage);
        result->SetDouble("Upravena cena", upravena);
        result->SetDouble("Zakladni cena", base);
        result->SetString("Kod SKP", FormatSkpCode(method, 6, 0, 0));
        result->SetDouble("K5", K5);
        result->SetDouble("KI", Ki);
        result->SetDouble("KP", Kp);
        result->SetByte("Priloha K5", GetK5Annex(D));
        result->SetByte("PKI", GetKiAnnex(D));
        result->SetByte("PKP", GetKpAnnex(D));
        result->SetString("Par KKP", GetKpParagraph(D));
        result->SetDouble("OKP", okp);
        result->SetBool("Is KKP", kkp);
        result->SetDouble("Korekce", data.GetDouble("KP.Korekce"));
        result->SetBool("Is K5", IsVyhlaskaAtLeast(D, 2));
        result->SetBool("Is KI", IsVyhlaskaAtLeast(D, 3));
        result->SetBool("Is KP", useKp);
        result->SetBool("Is mezisoucet", subtotal);
        result->SetBool("USED PAMATKA", usedPamatka);
        result->SetBool("USED OPOTREBENI", wearAllowed);
        result->SetBool("USED NEDOSTAVBA", usedNedostavba);
        result->SetBool("USED RADON", usedRadon);
        result->SetBool("USED VPODIL", usedPodil);
    }
    // The first two totals are taken before the add-on steps, without and with Kp; the third is
    // the final price.
    data.SetDouble("NCena", nk);
    data.SetDouble("ZCena", zc);
    data.SetDouble("Cena", price);
    return price;
}

// A type of 8 or more still gets its price, but no names and no unit flag.
TQXDataObject *MakeCemeteryItemOutput(TQXDataObject *item)
{
    auto *out = TQXDataClassObject::CreateDCO(&DCItemOut());
    out->SetDouble("Cena konstrukce", ComputeCemeteryItemPrice(item));
    const uint8_t type = item->GetByte("Typ");
    if (type < 8) {
        out->SetString("Nazev typ", TypeNames[type]);
        const TTypeGroup &g = TypeGroups[type];
        out->SetBool(g.Unit, true);
        const uint8_t material = item->GetByte("Material");
        // A material outside the type's own list prints as empty text: type 4 lists four
        // materials, so code 4 has no name there.
        out->SetString("Nazev material", material < g.Count ? g.Materials[material] : "");
    }
    return out;
}
