/*
 * Prices land by comparison with sold parcels. The valued parcels first give an average base
 * price, and each comparable's own base price is measured against it. ComputeComparableParcel then
 * divides the comparable's sale price per area by its index. The mean of those results, times the
 * index of the valued land, is the unit price applied to the total area. The average must be ready
 * before the comparables are worked out, because their KA divides by it.
 */
#include "JtcComparison.h"

#include "Bpej.h"
#include "Modules.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "Round.h"
#include "RuleRows.h"
#include "RulesSupport.h"

namespace
{

// Base prices are those of the newest decree edition.
constexpr uint8_t kBasePriceDecree = 15;

double Quotient(double a, double b)
{
    return b != 0 && HasValue(a) && HasValue(b) ? a / b : 0.0;
}

} // namespace

// With CS 100000 and Vymera 5000, JCS is 20. JC 12 against an average of 10 gives KA 1.2, a
// coefficient product of 1.1 makes IP 1.32, and JCSU is 20 / 1.32 = 15.15.
double ComputeComparableParcel(TQXDataObject &comparable, double averageBasePrice)
{
    const double jcs = RoundToHundredths(Quotient(comparable.GetDouble("CS"), comparable.GetDouble("Vymera")));
    comparable.SetDouble("JCS", jcs);
    const double ka = RoundToHundredths(Quotient(comparable.GetDouble("JC"), averageBasePrice));
    comparable.SetDouble("KA", ka);
    const double product = EvaluateAGCoefficients(comparable, comparable, TCoefficientColumn::Comparable);
    const double ip = RoundToHundredths(ka * product);
    comparable.SetDouble("IP", ip);
    // An index of 0.05 or less gives 0 instead of a huge quotient or a division by zero.
    const double jcsu = ip > 0.05 ? RoundToHundredths(jcs / ip) : 0.0;
    comparable.SetDouble("JCSU", jcsu);
    return jcsu;
}

double ComputeAGJtcPorov(TQXMethod *method, TQuickValues &, TQXDataObject *result)
{
    TQXDataObject &input = method->Data;
    const TLandSums sums = SumLandParcels(method, [](TQXDataObject &parcel, double area) {
        double jc = 0;
        GetBpejBasePrice(kBasePriceDecree, static_cast<int32_t>(parcel.GetDword("BPEJ")), jc);
        parcel.SetDouble("JC", jc);
        return RoundToHundredths(area * jc);
    });
    const double area = sums.Area, price = sums.Price;
    const double average = area > 0.05 ? RoundToHundredths(price / area) : 0.0;

    TQXList *comparables = input.GetList("Srov_pozemky");
    double sum = 0;
    uint16_t count = 0;
    for (uint16_t i = 0; i < RowCount(comparables); ++i)
        if (TQXDataObject *comparable = RowAt(comparables, i)) {
            sum += ComputeComparableParcel(*comparable, average);
            ++count;
        }
    // Without comparables the mean is 0, and so is the final price.
    const double meanJcsu = count > 0 ? RoundToHundredths(sum / count) : 0.0;

    const double index = RoundToHundredths(EvaluateAGCoefficients(input, *result, TCoefficientColumn::General));
    const double jco = RoundToHundredths(meanJcsu * index);
    const double pcena = RoundToHundredths(jco * area);
    result->SetDouble("Suma_zakl_cen", price);
    result->SetDouble("Suma_vymer", area);
    result->SetDouble("Prum_zakl_cena", average);
    result->SetDouble("Prum_JCSU", meanJcsu);
    result->SetDouble("Index", index);
    result->SetDouble("Prum_JCO", jco);
    result->SetDouble("PCena", pcena);
    return FinishLandPrice(input, result, pcena);
}
