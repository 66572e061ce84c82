/*
 * Prices a list of parcels at the unit price entered for each and publishes that as a market
 * method with one variant. Asking for the method builds the variant, which registers the rules,
 * then the input and result classes, and holds pointers to the check and compute functions here.
 * The input carries the parcels, the ownership share and the easements; computing reads it, writes
 * the totals to the result object and returns the final price. The shared state is a set of
 * function-local statics, each built on first use.
 */
#include "OtherLand.h"

#include "Modules.h"
#include "Posudek.h"
#include "QXConsistList.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QXRound.h"
#include "Rules.h"
#include "RuleRows.h"
#include "RulesSupport.h"

namespace
{

// The nested classes are looked up by name once, when the array is first built, so they must be
// registered before the first call.
TQXDataClass &DCInput()
{
    static DataItem items[] = {
        Stored("Pozemky", QX_LIST, TQXDataClass::FindDataClass("DC_LV_POZEMEK")),
        Stored("VPodil", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_VLASTNICKY_PODIL")),
        Stored("VBremena", QX_DATAOBJECT, TQXDataClass::FindDataClass("DC_VECNA_BREMENA")),
        {},
    };
    static TQXDataClass cls("DC_AG_OSTATNI_POZEMKY", 0, items, 0, &InitAGOstatniPozemky);
    return cls;
}

TQXDataClass &DCResult()
{
    static DataItem items[] = {
        Temp("Suma_vymer", QX_DOUBLE), Temp("PCena", QX_DOUBLE), Temp("Cena", QX_DOUBLE), {},
    };
    static TQXDataClass cls("DC_AG_OSTATNI_POZEMKY_V", 0, items);
    return cls;
}

} // namespace

// Runs as the init hook of the input class, giving new data its share and easement objects; the
// parcel list is not created here.
void InitAGOstatniPozemky(TQXDataObject *data)
{
    data->CreateDataObject("VPodil");
    data->CreateDataObject("VBremena");
}

TQXMVariant *GetAGOstatniVariant()
{
    // The lambda runs only on the first call, so repeated calls return the same pointer and
    // register nothing twice.
    static TQXMVariant *variant = [] {
        RegisterRules();
        TQXDataClass::RegisterDataClass(&DCInput());
        TQXDataClass::RegisterDataClass(&DCResult());
        // kept for the process; the editors set CreateFrame
        return new TQXMVariant("AG ostatni", 31, 215, "AG ostatni", "Tržní ocenění ostatních pozemků"_cz,
                               "AG ostatni", 0, &DCInput(), &DCResult(), &CheckAGOstatni, nullptr,
                               &ComputeAGOstatni, false, nullptr);
    }();
    return variant;
}

void RegisterAGOstatni()
{
    GetAGOstatniVariant();
}

TQXMMethod *GetAGOstatniMethod()
{
    static TQXMMethod *method = [] {
        auto *m = new TQXMMethod("AG ostatni", 0, "Tržní ocenění ostatních pozemků"_cz);
        m->Variants.push_back(GetAGOstatniVariant());
        return m;
    }();
    return method;
}

int CheckAGOstatni(TQXMethod *method, TQXConsistList &list)
{
    return CheckLandParcels(method, list);
}

double ComputeAGOstatni(TQXMethod *method, TQuickValues &, TQXDataObject *result)
{
    TQXDataObject &input = method->Data;
    // Each parcel is rounded on its own before summing, so the total can differ from a rounded
    // sum. A unit price of 120 and an area of 50 give 6000.
    const TLandSums sums = SumLandParcels(method, [](TQXDataObject &parcel, double area) {
        // a parcel without a unit price adds nothing
        return RoundHalfUp(NumberOr0(parcel.GetDouble("JC")) * area);
    });
    const double area = sums.Area, price = sums.Price;
    // Both totals are stored before share and easement are applied; FinishLandPrice takes the
    // input because it holds them.
    result->SetDouble("Suma_vymer", area);
    result->SetDouble("PCena", price);
    return FinishLandPrice(input, result, price);
}
