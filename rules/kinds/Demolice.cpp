/*
 * Prices a demolition as the value of the leftover material less the cost of removal, never below
 * zero, and then passes that amount through the ownership share. Registration ties the input
 * class, the result class and the check and compute callbacks into one variant. The computed
 * prices go back into the method's own data record and into the quick values, while the result
 * record receives just the paragraph number and the share flag.
 */
#include "Demolice.h"

#include "AddOns.h"
#include "Posudek.h"
#include "QXConsistList.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "RulesSupport.h"
#include "Vyhlaska.h"

#include <limits>

namespace
{

TQXDataClass &DCDemolice()
{
    // The share class is looked up once, when this table is first built, so it has to be
    // registered before the first call.
    static DataItem items[] = {
        Stored("Zbyt cena materialu", QX_DOUBLE),
        Stored("Naklady na odstraneni", QX_DOUBLE),
        Stored("VPodil", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_VLASTNICKY_PODIL")),
        Temp("NCena", QX_DOUBLE),
        Temp("ZCena", QX_DOUBLE),
        Temp("Cena", QX_DOUBLE),
        {},
    };
    static TQXDataClass cls("DC_DEMOLICE", 0, items, 0, &InitDemolice);
    return cls;
}

TQXDataClass &DCDemoliceOut()
{
    static DataItem items[] = {
        Temp("Paragraf", QX_BYTE),
        Temp("USED VPODIL", QX_BOOL),
        {},
    };
    static TQXDataClass cls("DC_DEMOLICE_V", 0, items);
    return cls;
}

TQXMVariant *&Variant()
{
    static TQXMVariant *variant = nullptr;
    return variant;
}

} // namespace

void InitDemolice(TQXDataObject *data)
{
    data->CreateDataObject("VPodil");
}

void RegisterDemoliceKind()
{
    // The stored variant doubles as the mark that registration has run, so a repeated call changes
    // nothing.
    if (Variant())
        return;
    RegisterAddOnClasses();
    TQXDataClass::RegisterDataClass(&DCDemolice());
    TQXDataClass::RegisterDataClass(&DCDemoliceOut());
    Variant() = new TQXMVariant("Demolice", 17, 11, "Demolice", nullptr, "Demolice", 0, &DCDemolice(),
                                &DCDemoliceOut(), &CheckDemolice, nullptr, &ComputeDemolice, false, nullptr);
}

TQXMVariant *GetDemoliceVariant()
{
    return Variant();
}

uint8_t GetDemoliceParagraph(uint8_t D)
{
    // The newest editions must be tested first, because they would also pass the test for 3.
    // Edition 13 gives 16, edition 5 gives 15 and edition 2 gives 16 again.
    if (IsVyhlaskaAtLeast(D, 13))
        return 16;
    return IsVyhlaskaAtLeast(D, 3) ? 15 : 16;
}

// Problems are reported through the list alone; the return value is 0 in every case. Each amount
// is tested by itself, so costs above the material value pass here and ComputeDemolice prices them
// at zero.
int CheckDemolice(TQXMethod *method, TQXConsistList &list)
{
    TQXDataObject &data = method->Data;
    const double material = data.GetDouble("Zbyt cena materialu");
    if (!HasValue(material) || material < 0)
        list.AddError("Cena materiálu po demolici nesmí být záporná."_cz, "Zbyt cena materialu");
    const double costs = data.GetDouble("Naklady na odstraneni");
    if (!HasValue(costs) || costs < 0)
        list.AddError("Náklady nutné k odstranění stávající demoliční stavby nesmí být záporné."_cz,
                      "Naklady na odstraneni");
    CheckVPodil(data.GetDataObject("VPodil"), list);
    return 0;
}

double ComputeDemolice(TQXMethod *method, TQuickValues &values, TQXDataObject *result)
{
    TQXDataObject &data = method->Data;
    const uint8_t D = GetVyhlaskaOfMethod(method);
    // Material of 50000 with costs of 80000 gives -30000, which becomes 0.
    double p = data.GetDouble("Zbyt cena materialu") - data.GetDouble("Naklady na odstraneni");
    // A missing amount leaves no price rather than a NaN in the document.
    if (!HasValue(p) || p < 0)
        p = 0;
    else if (p > std::numeric_limits<double>::max())
        p = std::numeric_limits<double>::max();
    // ZCena keeps the amount before the ownership share, whereas NCena and Cena below take it
    // after.
    data.SetDouble("ZCena", p);
    values.NakladovaBezUprav = p;
    values.CenaBezUprav = p;
    bool shared = false;
    double factor = 1;
    const double price = ApplyVPodil(&data, D, p, shared, factor);
    values.NakladovaBezOpotrebeni = values.CenaBezOpotrebeni = values.NakladovaCena = price;
    values.Requested = QV_CC;
    values.CC = price;
    values.CenaPoPamatce = price;
    // The result record is optional; without it the prices are still computed and stored in the
    // data.
    if (result) {
        result->SetByte("Paragraf", GetDemoliceParagraph(D));
        result->SetBool("USED VPODIL", shared);
    }
    data.SetDouble("NCena", price);
    data.SetDouble("Cena", price);
    return price;
}
