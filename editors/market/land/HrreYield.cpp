/*
 * Values farmland by the yield of its soil. The arable and grassland entry points share one
 * calculation and differ in a flag that picks the subsidy. Each parcel gets a unit price from its
 * soil code, the parcel sums give an average, and the coefficient index turns that average into
 * the final price. The index and each price are rounded before the next step uses them.
 */
#include "HrreYield.h"

#include "AnnexValues.h"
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

constexpr uint8_t kBasePriceDecree = 15;
constexpr double kCapitalisation = 0.08;

// A parcel total of 1000 on 300 m² averages 3.33, not 3.3333, so with index 1 the price is 999
// rather than 1000.
double Compute(TQXMethod *method, TQXDataObject *result, bool grass)
{
    TQXDataObject &input = method->Data;
    const double index = RoundToHundredths(EvaluateAGCoefficients(input, *result, TCoefficientColumn::General));
    result->SetDouble("Index", index);
    const double arable = LandSubsidyPerM2("Dotace orná"_cz), other = LandSubsidyPerM2("Dotace ostatní"_cz),
                 mountain = LandSubsidyPerM2("Dotace hory");
    const TLandSums sums = SumLandParcels(method, [&](TQXDataObject &parcel, double area) {
        const double subsidy = !grass ? arable : parcel.GetByte("Oblast") == 1 ? other : mountain;
        const int32_t code = static_cast<int32_t>(parcel.GetDword("BPEJ"));
        // The zeros are stored as they stand when GetBpejBasePrice returns anything but null.
        double basePrice = 0, h = 0, v = 0;
        // only soil units the decree prices carry a yield
        if (GetBpejBasePrice(kBasePriceDecree, code, basePrice) == nullptr) {
            h = GetHrreByBpej(code);
            // A yield of 0.5 gives 0.5 / 0.08 = 6.25 before the subsidy is added.
            v = RoundToHundredths(h / kCapitalisation + subsidy);
            if (v < 0)
                v = 0;
        }
        parcel.SetDouble("HRRE", h);
        parcel.SetDouble("JC", v);
        return RoundToHundredths(v * area);
    });
    const double area = sums.Area, price = sums.Price;
    const double average = area > 0.05 ? RoundToHundredths(price / area) : 0.0;
    const double jco = RoundToHundredths(average * index);
    const double pcena = RoundToHundredths(jco * area);
    result->SetDouble("Suma_vymer", area);
    result->SetDouble("Suma_zakl_cen", price);
    result->SetDouble("Prum_JCP", average);
    result->SetDouble("JCO", jco);
    result->SetDouble("PCena", pcena);
    return FinishLandPrice(input, result, pcena);
}

} // namespace

double GetHrreByBpej(int32_t code)
{
    const double v = GetLandMethodValue("HRRE", code);
    // A table value of 50000 becomes 0.5.
    return HasValue(v) ? v * 0.00001 : 0.0;
}

double ComputeAGHrre(TQXMethod *method, TQuickValues &, TQXDataObject *result)
{
    return Compute(method, result, false);
}

double ComputeAGTravaHrre(TQXMethod *method, TQuickValues &, TQXDataObject *result)
{
    return Compute(method, result, true);
}
