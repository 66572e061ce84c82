/*
 * Runs the later links of a cost chain on one data object: the add-on records are checked,
 * depreciation is taken off the price, then radon and the ownership share are applied. The price
 * passes from step to step by return value, while two stage prices in the quick values are scaled
 * alongside it, so a caller must have filled them before the radon step.
 */
#include "CostSteps.h"

#include "AddOns.h"
#include "Opotrebeni.h"
#include "QXConsistList.h"
#include "QXDataObject.h"
#include "QuickValues.h"
#include "Round.h"

double Product(long double a, long double b, long double c, long double d)
{
    return static_cast<double>(a * b * c * d);
}

void CheckAddOnRecords(TQXDataObject &data, TQXConsistList &list, uint8_t D)
{
    CheckPamatka(data.GetDataObject("Pamatka"), list, D);
    CheckNedostavba(data.GetDataObject("Nedostavba"), list);
    CheckOpotrebeni(data.GetDataObject("Opotrebeni"), list, D);
    CheckRadon(data.GetDataObject("Radon"), list);
    CheckVPodil(data.GetDataObject("VPodil"), list);
}

double ApplyWearStep(TQXDataObject &data, uint8_t D, uint8_t category, double price, TQuickValues &values,
                     double &wear)
{
    wear = 0;
    data.SetDouble("Opotrebeni.Vychozi cena", price);
    TQXDataObject *record = data.GetDataObject("Opotrebeni");
    const uint8_t code = SelectOpotrebeniMethod(D, data.GetByte("Opotrebeni.Opotrebeni typ"), category, record);
    // Stored before the check below, so that the record is checked with its new starting price and
    // method.
    data.SetByte("Opotrebeni.Opotrebeni met", code);
    TQXConsistList check;
    CheckOpotrebeni(record, check, D);
    if (!check.IsError()) {
        wear = ComputeOpotrebeni(&data, nullptr, code);
        // The wear is a percentage: 25 on a price of 1000 leaves 0.75 x 1000 = 750.
        price = RoundToCents(static_cast<double>((1 - static_cast<long double>(wear) * 0.01L) * price));
    }
    values.Requested |= QV_OL;
    values.Opotrebeni = wear;
    return price;
}

double ApplyRadonAndShare(TQXDataObject &data, uint8_t D, double price, TQuickValues &values, bool &usedRadon,
                          bool &usedShare)
{
    // A factor of 1 changes the stage prices by no more than the rounding.
    double r = 1;
    price = ApplyRadon(&data, D, price, usedRadon, r);
    values.NakladovaBezOpotrebeni = RoundToHundredths(Product(values.NakladovaBezOpotrebeni, r));
    values.CenaBezOpotrebeni = RoundToHundredths(Product(values.CenaBezOpotrebeni, r));
    double s = 1;
    price = ApplyVPodil(&data, D, price, usedShare, s);
    values.NakladovaBezOpotrebeni = RoundToHundredths(Product(values.NakladovaBezOpotrebeni, s));
    values.CenaBezOpotrebeni = RoundToHundredths(Product(values.CenaBezOpotrebeni, s));
    return price;
}
