/*
 * Prices an outdoor work in one of two ways and registers its classes and variant. ComputeUprava
 * chooses by the kind's group: ordinary kinds are quantity times unit price, taken through
 * coefficients, add-on steps and wear, while the percentage kind goes to ComputePercent. That path
 * sums the prices of other objects, found in the list that holds this object or else among the
 * objects of the same part, and obtains them by running their own methods. Valuations therefore
 * nest, and the checks against self-reference matter. RegisterUpravaKind has to run first, since
 * IsPercentMethod recognises methods by the registered variant.
 */
#include "Uprava.h"

#include "AddOns.h"
#include "CostSteps.h"
#include "KP.h"
#include "Ki.h"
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
#include "VenkovniUpravy.h"
#include "Vyhlaska.h"

#include <cstring>

namespace
{

// One row of the "Seznam" list in the result: an object that entered the percentage base and the
// price it added.
DataItem ItemOutItems[] = {Temp("Nazev", QX_STRING), Temp("Cena", QX_DOUBLE), {}};

TQXDataClass &DCItemOut()
{
    static TQXDataClass cls("DC_UPRAVA_ITEM_V", 0, ItemOutItems);
    return cls;
}

// "Mnozstvi" is stored as an expression, so the check and the computation both evaluate it before
// use. The last three prices are temporary items that ComputeUprava and ComputePercent write anew
// at their end.
TQXDataClass &DCUprava()
{
    // Made at registration, after the add-on classes it nests.
    static DataItem items[] = {
        Stored("Procento", QX_DOUBLE),
        Stored("Druh", QX_WORD),
        Stored("Mnozstvi", QX_EXPRESSION),
        Stored("Jednotka", QX_STRING),
        Stored("Jed cena", QX_DOUBLE),
        Stored("Stavba movita", QX_BOOL),
        Stored("Rozestavenost", QX_DOUBLE),
        COST_ADDON_ITEMS,
        Temp("NCena", QX_DOUBLE),
        Temp("ZCena", QX_DOUBLE),
        Temp("Cena", QX_DOUBLE),
        {},
    };
    static TQXDataClass cls("DC_UPRAVA", 0, items, 0, &InitUprava);
    return cls;
}

// Both ways of pricing fill this one class. "Is simple" is set to true just by the percentage
// path, which also fills "Seznam", "Cena staveb" and "Procento koef".
TQXDataClass &DCUpravaOut()
{
    static DataItem items[] = {
        Temp("Paragraf", QX_BYTE), Temp("Par movita", QX_BYTE), Temp("Titulek", QX_STRING),
        Temp("PJednotka", QX_STRING), Temp("Nazev typ", QX_STRING), Temp("Zakladni cena", QX_DOUBLE),
        Temp("Kod SKP", QX_STRING), Temp("K5", QX_DOUBLE), Temp("Priloha K5", QX_BYTE),
        Temp("KI", QX_DOUBLE), Temp("KP", QX_DOUBLE), Temp("OKP", QX_DOUBLE),
        Temp("Is KKP", QX_BOOL), Temp("Jed cena", QX_DOUBLE), Temp("MCena", QX_DOUBLE),
        Temp("No jine", QX_BOOL), Temp("Is K5", QX_BOOL), Temp("Is KP", QX_BOOL),
        Temp("Is KI", QX_BOOL), Temp("PKI", QX_BYTE), Temp("PKP", QX_BYTE),
        Temp("Par KKP", QX_STRING), Temp("Korekce", QX_DOUBLE), Temp("USED PAMATKA", QX_BOOL),
        Temp("USED NEDOSTAVBA", QX_BOOL), Temp("USED OPOTREBENI", QX_BOOL), Temp("USED RADON", QX_BOOL),
        Temp("USED VPODIL", QX_BOOL),
        Temp("Seznam", QX_LIST, &DCItemOut()),
        Temp("Cena staveb", QX_DOUBLE), Temp("Procento koef", QX_DOUBLE), Temp("Is simple", QX_BOOL),
        COST_BANK_RESULT_ITEMS,
        {},
    };
    static TQXDataClass cls("DC_UPRAVA_V", 0, items);
    return cls;
}

// Null until registration. Its address also identifies methods of this kind in IsPercentMethod.
TQXMVariant *&Variant()
{
    static TQXMVariant *variant = nullptr;
    return variant;
}

// The catalogue's percentage kind ("Ocenění zjednodušeným způsobem - procentem").
constexpr uint8_t PERCENT_GROUP = 36;

bool IsPercentKind(uint8_t D, uint16_t kind)
{
    return GetOutdoorWorksGroup(D, kind) == PERCENT_GROUP;
}

// The variant is compared first, so "Druh" is read just from data of this kind and not from a
// method whose class may lack that item.
bool IsPercentMethod(TQXMethod *m)
{
    return m->Variant == Variant() && IsPercentKind(GetVyhlaskaOfMethod(m), m->Data.GetWord("Druh"));
}

// Asks the class declaration, not the data, whether an item exists and is a list. ListHolding can
// then try a name on any method without requesting an undeclared item. Data without a class counts
// as not declaring it.
bool DeclaresList(TQXDataObject &data, const char *item)
{
    auto *object = dynamic_cast<TQXDataClassObject *>(&data);
    const TQXDataClass *cls = object ? object->GetDataClass() : nullptr;
    const DataItem *declared = cls ? cls->GetItem(item) : nullptr;
    return declared && declared->type == QX_LIST;
}

// The list of objects that holds target among the lists of the object's methods:
// "Prislusenstvi objekty", else "Seznam"; the listed objects' own lists are searched too.
TQXList *ListHolding(TQXObject *object, const TQXObject *target, int depth)
{
    // Rows of a method's list are compared with the target before any of them is searched deeper,
    // so a direct owner within that list is found ahead of a nested one. A null object skips the
    // loop and returns null, which lets the recursion pass on rows that hold no object.
    for (uint16_t m = 0; object && m < object->GetMethodCount(); ++m) {
        TQXMethod *owner = object->GetMethod(m);
        if (owner == nullptr)
            continue;
        // Just one list per method is searched: where "Prislusenstvi objekty" is declared,
        // "Seznam" is not looked at.
        const char *name = DeclaresList(owner->Data, "Prislusenstvi objekty") ? "Prislusenstvi objekty"
                           : DeclaresList(owner->Data, "Seznam")              ? "Seznam"
                                                                              : nullptr;
        TQXList *list = name ? owner->Data.GetList(name) : nullptr;
        for (uint16_t r = 0; list && r < list->GetSize(); ++r) {
            auto *row = dynamic_cast<TQXDataObject *>(list->GetItem(r));
            // The match is by identity, so another object with the same name or data does not
            // count.
            if (row && row->GetBasic("Object") == target)
                return list;
        }
        // bounded, so that a list that holds its own owner cannot recurse without end
        for (uint16_t r = 0; list && depth < 16 && r < list->GetSize(); ++r) {
            auto *row = dynamic_cast<TQXDataObject *>(list->GetItem(r));
            auto *listed = row ? dynamic_cast<TQXObject *>(row->GetBasic("Object")) : nullptr;
            if (TQXList *found = ListHolding(listed, target, depth + 1))
                return found;
        }
    }
    return nullptr;
}

// The list of objects of the method that lists this object among its accessories, if any: the
// owner may be an object of either state or itself a listed object.
TQXList *OwnerList(TQXMethod *method)
{
    // Without an object or a review there is nothing to search, and ComputePercent then finds no
    // base by either route.
    if (method->Object == nullptr || method->Review == nullptr)
        return nullptr;
    // The two states are searched in turn and the first list found wins, so a match under false
    // hides one under true.
    for (const bool future : {false, true}) {
        TQXList *objects = method->Review->Objects(future);
        for (uint16_t i = 0; objects && i < objects->GetSize(); ++i)
            if (TQXList *list = ListHolding(dynamic_cast<TQXObject *>(objects->GetItem(i)), method->Object, 0))
                return list;
    }
    return nullptr;
}

// The price a method of the base adds: its CC when its check passes, else nothing.
bool BasePrice(TQXMethod *m, double &price)
{
    // The check runs before the calculation, so a method with incomplete input is left out instead
    // of adding a partial price. On false, price is untouched. A missing CC counts as 0 but still
    // returns true, so such an object appears in the list with a price of 0.
    TQXConsistList check;
    if (!m->IsConsistent(check))
        return false;
    TQuickValues values;
    m->Calc(values);
    price = HasValue(values.CC) ? values.CC : 0;
    return true;
}

void AddBaseRow(TQXDataObject *result, TQXObject *object, double price)
{
    // The caller adds to the sum itself, so the total is the same with or without a record to
    // write rows into.
    if (result == nullptr)
        return;
    auto *row = TQXDataClassObject::CreateDCO(&DCItemOut());
    row->SetString("Nazev", object->Data.GetString("Name"));
    row->SetDouble("Cena", price);
    result->GetList("Seznam")->Insert(row);
}

// Takes the base from the list that holds this object, if there is one, and otherwise from the
// review's objects in the same part. The percentage of that sum becomes the price directly; no
// coefficients, add-ons or wear are applied to it here.
double ComputePercent(TQXMethod *method, TQuickValues &values, TQXDataObject *result)
{
    TQXDataObject &data = method->Data;
    // Rows are appended below, so a record used for a second calculation would otherwise list its
    // objects twice.
    if (result)
        result->GetList("Seznam")->Clear();
    double sum = 0;
    // Skips the work's own object with all its methods. The tests before BasePrice have to stay
    // before it, because BasePrice already starts the other method's calculation, and that could
    // lead back here.
    auto add = [&](TQXObject *object, TQXMethod *m) {
        double price = 0;
        // A percentage of a percentage would value itself without end.
        if (m == nullptr || object == method->Object || IsPercentMethod(m) || !BasePrice(m, price))
            return;
        sum += price;
        AddBaseRow(result, object, price);
    };
    if (TQXList *list = OwnerList(method)) {
        for (uint16_t r = 0; r < list->GetSize(); ++r) {
            auto *row = dynamic_cast<TQXDataObject *>(list->GetItem(r));
            auto *object = row ? dynamic_cast<TQXObject *>(row->GetBasic("Object")) : nullptr;
            for (uint16_t i = 0; object && i < object->GetMethodCount(); ++i) {
                TQXMethod *m = object->GetMethod(i);
                // A method without a variant gets 0xFFFF, which matches none of the accepted
                // kinds. This choice by kind applies just to an owner's list; the search through
                // the part below has none.
                const uint16_t kind = m && m->Variant ? m->Variant->Kind : 0xFFFF;
                if (kind == 0 || kind == 3 || kind == 5 || kind == 6)
                    add(object, m);
            }
        }
    } else if (method->Review && method->Object) {
        // Here the base is limited to objects with the same "Part index" whose section has the
        // group code SG_OBJEKTY. An object without a section is passed over before its code is
        // read.
        const uint32_t part = method->Object->Data.GetDword("Part index");
        TQXList *objects = method->Review->Objects();
        for (uint16_t o = 0; objects && o < objects->GetSize(); ++o) {
            auto *object = dynamic_cast<TQXObject *>(objects->GetItem(o));
            if (object == nullptr || object->Data.GetDword("Part index") != part || object->Section == nullptr ||
                std::strcmp(object->Section->GroupCode.ToCharPtr(), "SG_OBJEKTY") != 0)
                continue;
            for (uint16_t i = 0; i < object->GetMethodCount(); ++i)
                add(object, object->GetMethod(i));
        }
    }
    const double percent = data.GetDouble("Procento");
    // With 3 % and a base of 250 000 the price is 7 500. A missing percentage makes the product
    // NaN, which the next test turns into 0 so that NaN is not stored.
    double price = RoundToHundredths(percent * sum * 0.01);
    if (!HasValue(price))
        price = 0;
    // Just the final price is requested, as there is no quantity, unit price or coefficient to
    // show. The cost and price stages all receive the same amount because nothing happens between
    // them.
    values.Requested = QV_CC;
    values.NakladovaBezOpotrebeni = values.CenaBezOpotrebeni = values.NakladovaCena = values.CC =
        values.CenaPoPamatce = price;
    if (result) {
        result->SetBool("Is simple", true);
        result->SetDouble("Cena staveb", sum);
        result->SetDouble("Procento koef", percent * 0.01);
        // A percentage has no quantity, unit price, age or wear, so these items are marked as
        // having no value with NaN and 0xFFFF instead of a misleading zero.
        for (const char *item : {"BQ_OP", "BQ_JCena", "BQ_JCS", "BQ_Opotrebeni"})
            result->SetDouble(item, NaNValue);
        result->SetDouble("BQ_Rozestavenost", 100);
        result->SetWord("BQ_Stari", 0xFFFF);
        result->SetWord("BQ_Dalsi zivotnost", 0xFFFF);
        for (const char *item : {"BQ_RCS", "BQ_RCB", "BQ_VHS", "BQ_VHB"})
            result->SetDouble(item, price);
    }
    data.SetDouble("NCena", price);
    data.SetDouble("ZCena", price);
    data.SetDouble("Cena", price);
    return price;
}

// Writes the label and unit that go with the quantity. The unit texts carry RTF superscript codes,
// so they are meant for RTF output and not for plain text. The result is used without a null test,
// so the caller has to make sure it exists.
void WriteUnitTexts(TQXDataObject &data, uint8_t unit, TQXDataObject *result)
{
    const char *title = nullptr;
    const char *units = nullptr;
    switch (unit) {
    case 1:
        title = "Délka"_cz;
        units = "m";
        break;
    case 2:
    case 7:
        title = "Výměra"_cz;
        units = "m{\\super 3} obestavěného prostoru"_cz;
        break;
    case 3:
        title = "Výměra"_cz;
        units = "ks";
        break;
    case 4:
        title = "Výměra"_cz;
        units = "m{\\super 2}";
        break;
    case 5:
        title = "Výměra"_cz;
        units = "m{\\super 2} zastavěné plochy"_cz;
        break;
    case 6:
        title = "Výměra"_cz;
        units = "m{\\super 2} pohledové polochy"_cz;
        break;
    case 8:
    case 9:
        // Units 8 and 9 have no fixed unit text; the one the user entered in "Jednotka" is
        // printed.
        result->SetString("Titulek", TQXString(unit == 8 ? "Počet"_cz : "Výměra"_cz));
        result->SetString("PJednotka", data.GetString("Jednotka"));
        return;
    default:
        // An unknown unit leaves both texts of the result unset.
        return;
    }
    result->SetString("Titulek", TQXString(title));
    result->SetString("PJednotka", TQXString(units));
}

} // namespace

// The percentage starts at 3, the lowest value CheckUprava accepts, so a newly chosen percentage
// kind passes that test without further input.
void InitUprava(TQXDataObject *data)
{
    data->SetWord("Druh", 1);
    data->SetDouble("Procento", 3.0);
    data->SetDouble("Rozestavenost", 100.0);
    for (const char *item : {"KP", "Pamatka", "Nedostavba", "Opotrebeni", "Radon", "VPodil"})
        data->CreateDataObject(item);
}

void RegisterUpravaKind()
{
    if (Variant())
        return;
    // The add-on and KP classes come first because DCUprava builds its item table, which nests
    // them, on its first use just below.
    RegisterAddOnClasses();
    RegisterKpClass();
    TQXDataClass::RegisterDataClass(&DCUprava());
    TQXDataClass::RegisterDataClass(&DCItemOut());
    TQXDataClass::RegisterDataClass(&DCUpravaOut());
    Variant() = new TQXMVariant("Uprava", 15, 15, "Venkovní úprava"_cz, nullptr, "BQ Věcná hodnota KOS"_cz, 0,
                                &DCUprava(), &DCUpravaOut(), &CheckUprava, nullptr, &ComputeUprava, false, nullptr);
}

TQXMVariant *GetUpravaVariant()
{
    return Variant();
}

// Errors go into the list and the return value is 0 in both exits.
int CheckUprava(TQXMethod *method, TQXConsistList &list)
{
    TQXDataObject &data = method->Data;
    const uint8_t D = GetVyhlaskaOfMethod(method);
    const uint16_t kind = data.GetWord("Druh");
    if (kind == 0xFFFF)
        list.AddError("Není zadán druh stavby"_cz, "Druh");
    // The percentage kind leaves early: ComputePercent uses no quantity, unit price or add-on
    // records, so their absence is no error. Both 3 and 5 are themselves allowed, and a missing
    // value is reported like one out of range.
    if (IsPercentKind(D, kind)) {
        const double p = data.GetDouble("Procento");
        if (!HasValue(p) || p < 3 || p > 5)
            list.AddError("Procento musí být v intervalu od 3% do 5%"_cz, "Procento");
        return 0;
    }
    const double q = data.GetExpression("Mnozstvi").Evaluate();
    if (!HasValue(q) || q == 0) {
        // The unit just selects the wording, so that the message asks for a length, an area or
        // volume, or a count as the kind requires.
        const uint8_t unit = GetOutdoorWorksUnit(D, kind);
        const char *text = unit == 1                            ? "Není zadaná délka"_cz
                           : (unit >= 2 && unit <= 7) || unit == 9 ? "Není zadaná výměra"_cz
                           : unit == 8                          ? "Není zadán počet"_cz
                                                                : "";
        list.AddError(text, "Mnozstvi");
    }
    // A price never entered prices the work at nothing, as a price of 0 does.
    if (const double price = data.GetDouble("Jed cena"); !HasValue(price) || price == 0)
        list.AddError("Chybí jednotková cena."_cz, "Jed cena");
    CheckAddOnRecords(data, list, D);
    return 0;
}

// Stores the price in the data's "Cena" and returns it, with the cost and base prices beside it.
// The record is optional, as in the other computations of this kind.
double ComputeUprava(TQXMethod *method, TQuickValues &values, TQXDataObject *result)
{
    TQXDataObject &data = method->Data;
    const uint8_t D = GetVyhlaskaOfMethod(method);
    const uint16_t k = data.GetWord("Druh");
    // The group is counted from zero here, as the Ki and SKP calls below receive it. That is why
    // the percentage test compares with PERCENT_GROUP - 1.
    const uint8_t g = static_cast<uint8_t>(GetOutdoorWorksGroup(D, k) - 1);
    // Kinds 1000 and 2000 are priced without K5 and Ki; KP can still apply to them.
    const bool own = k != 1000 && k != 2000;
    if (result)
        WriteUnitTexts(data, GetOutdoorWorksUnit(D, k), result);
    // Leaves before the quantity is evaluated, but after the unit texts have been written.
    if (g == PERCENT_GROUP - 1)
        return ComputePercent(method, values, result);

    // The quantity is rounded before it is multiplied, so the printed quantity times the unit
    // price gives the printed base: 12.346 becomes 12.35, and at 100 per unit the base is 1 235.
    // An expression without a value counts as 0.
    double q = RoundToHundredths(data.GetExpression("Mnozstvi").Evaluate());
    if (!HasValue(q))
        q = 0;
    double j = data.GetDouble("Jed cena");
    // A missing unit price prices nothing (the check reports it) instead of storing NaN.
    const double base = HasValue(j) ? RoundToCents(Product(q, j)) : 0;
    values.Requested = QV_ZC | QV_ZCU | QV_OL | QV_CC | QV_JC | QV_JM;
    values.JC = j;
    values.JM = q;
    values.ZC = base;
    // Neutral values first, so a coefficient that a branch below does not set is handed over as 1
    // and not as a leftover.
    values.K5 = values.Ki = values.Kp = 1.0;
    double K5 = 1, Ki = 1, Kp = 1, okp = 1;
    bool isK5 = true, isKi = false, useKp = false, kkp = false;
    // The submethodology uses K5 and the bank's Ki without KP. From edition 3 the own kinds take
    // K5 and Ki, and KP is worked out for all kinds. Earlier editions know just K5.
    if (IsSubmethodologyVyhlaska(D)) {
        K5 = GetObjectK5(method);
        if (own) {
            Ki = GetObjectBankKi(method, 11, g, 0);
            values.Requested |= QV_K5 | QV_KI;
            values.Ki = Ki;
            isKi = true;
        } else {
            values.Requested |= QV_K5;
        }
        values.K5 = K5;
    } else if (IsVyhlaskaAtLeast(D, 3)) {
        if (own) {
            K5 = GetObjectK5(method);
            Ki = ComputeKi(method, 11, g, 0);
            values.Requested |= QV_K5 | QV_KI;
            values.K5 = K5;
            values.Ki = Ki;
            isKi = true;
        }
        Kp = ComputeAccessoryKP(method, okp, kkp, nullptr);
        useKp = !IsVynosAdminMethod(method, false);
    } else {
        K5 = GetObjectK5(method);
        values.Requested |= QV_K5;
        values.K5 = K5;
    }
    double nk = RoundToCents(Product(base, K5, Ki));
    // K5 and Ki are put back to 1 before the price is formed and the record is written, so that
    // the price and the printed coefficients agree for these two kinds.
    if (!own) {
        nk = RoundToCents(Product(base, K5));
        K5 = Ki = 1.0;
        isK5 = isKi = false;
    }
    double price = 0;
    if (useKp) {
        price = RoundToCents(Product(base, K5, Ki, Kp));
        values.Requested |= QV_KP;
        values.Kp = Kp;
    } else {
        price = RoundToCents(Product(base, K5, Ki));
        // The price is divided by Kp further down to get the cost value, so a KP that was not
        // applied has to count as 1.
        Kp = 1.0;
    }
    // Taken before the reduction for a movable structure; this is the amount that ends up in
    // "ZCena".
    values.ZCU = price;
    values.NakladovaBezUprav = nk;
    values.CenaBezUprav = price;
    // A movable structure keeps nine tenths, so 10 000 becomes 9 000. The cost value nk is reduced
    // as well, to stay comparable with the price.
    if (data.GetBool("Stavba movita")) {
        price = RoundToCents(Product(price, 0.9));
        nk = RoundToCents(Product(nk, 0.9));
    }
    // The price before the monument, unfinished-building and wear steps. The bank figures below
    // start from it and apply the completion coefficient or the wear themselves.
    const double m = price;
    bool usedPamatka = false, wearAllowed = true;
    price = ApplyPamatka(&data, D, price, usedPamatka, wearAllowed);
    values.CenaPoPamatce = price;
    bool usedNedostavba = false;
    price = ApplyNedostavba(&data, D, price, usedNedostavba, NEDOSTAVBA_SIMPLE);
    // These replace the two values set above, which did not yet include the movable reduction or
    // the add-on steps.
    values.NakladovaBezUprav = nk;
    values.CenaBezUprav = price;
    values.NakladovaBezOpotrebeni = price / Kp;
    values.CenaBezOpotrebeni = price;
    // Hands the wear record its starting price. It has to be set before the wear step and is
    // stored even when no wear is applied.
    data.SetDouble("Opotrebeni.Vychozi cena", price);
    double w = 0;
    // When wear is not allowed, w stays 0 and the bank wear below is printed as 0.
    if (wearAllowed)
        price = ApplyWearStep(data, D, 11, price, values, w);
    bool usedRadon = false, usedShare = false;
    price = ApplyRadonAndShare(data, D, price, values, usedRadon, usedShare);
    values.NakladovaCena = price / Kp;
    values.CC = price;
    values.CenaPoPamatce = price;

    if (result) {
        result->SetByte("Paragraf", IsVyhlaskaAtMost(D, 2) ? 11 : 10);
        // Paragraph 17 covers editions 3 to 12; earlier and later ones use 18.
        result->SetByte("Par movita", IsVyhlaskaAtLeast(D, 3) && IsVyhlaskaBefore(D, 13) ? 17 : 18);
        result->SetString("Kod SKP", FormatSkpCode(method, 11, g, 0));
        const char *name = GetOutdoorWorksName(D, k);
        result->SetString("Nazev typ", TQXString(name ? name : ""));
        result->SetDouble("Zakladni cena", base);
        result->SetDouble("Jed cena", j);
        result->SetDouble("MCena", m);
        result->SetDouble("K5", K5);
        result->SetDouble("KI", Ki);
        result->SetDouble("KP", Kp);
        result->SetByte("Priloha K5", GetK5Annex(D));
        result->SetDouble("OKP", okp);
        result->SetBool("Is KKP", kkp);
        result->SetBool("No jine", own);
        result->SetBool("Is K5", isK5);
        result->SetBool("Is KP", useKp);
        result->SetBool("Is KI", isKi);
        result->SetByte("PKI", GetKiAnnex(D));
        result->SetByte("PKP", GetKpAnnex(D));
        result->SetString("Par KKP", TQXString(GetKpParagraph(D)));
        result->SetDouble("Korekce", data.GetDouble("KP.Korekce"));
        result->SetBool("USED PAMATKA", usedPamatka);
        result->SetBool("USED NEDOSTAVBA", usedNedostavba);
        result->SetBool("USED OPOTREBENI", wearAllowed);
        result->SetBool("USED RADON", usedRadon);
        result->SetBool("USED VPODIL", usedShare);
        const double nk2 = data.GetDouble("Nedostavba.Koeficient");
        result->SetDouble("BQ_OP", q);
        // With m = 9 000 and a quantity of 12 the unit price is 750. A quantity of zero gives 0
        // instead of a division by zero.
        const double jc = q > 0 ? RoundToHundredths(m / q) : 0;
        result->SetDouble("BQ_JCena", jc);
        result->SetDouble("BQ_JCS", jc * nk2);
        result->SetDouble("BQ_Rozestavenost", nk2 * 100);
        result->SetWord("BQ_Stari", data.GetWord("Opotrebeni.Stari"));
        result->SetWord("BQ_Dalsi zivotnost", data.GetWord("Opotrebeni.Dalsi zivotnost"));
        result->SetDouble("BQ_Opotrebeni", w);
        result->SetDouble("BQ_RCS", RoundToThousands(Product(m, nk2)));
        const bool kind2 = DocumentNumber(method, "Typ stavby") == 2;
        // The document's "Typ stavby" decides which bank values are shown: for 2 the rounded
        // unfinished value and the final price, otherwise m and m less its wear.
        if (kind2) {
            result->SetDouble("BQ_RCB", RoundToThousands(Product(m, nk2)));
            result->SetDouble("BQ_VHB", price);
        } else {
            result->SetDouble("BQ_RCB", m);
            // w is a percentage, so m = 9 000 with w = 20 gives 7 200. Radon and the ownership
            // share are not part of this figure.
            result->SetDouble("BQ_VHB", static_cast<double>((100 - static_cast<long double>(w)) * m * 0.01L));
        }
        result->SetDouble("BQ_VHS", price);
    }
    // "NCena" is the cost value without KP, "ZCena" the price before the movable reduction, and
    // "Cena" the final price. They are stored even when no record was requested.
    data.SetDouble("NCena", nk);
    data.SetDouble("ZCena", values.ZCU);
    data.SetDouble("Cena", price);
    return price;
}
