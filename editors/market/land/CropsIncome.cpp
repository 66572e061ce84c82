/*
 * Values vineyards, hop fields and orchards by one scheme. Each method hands Compute a function
 * for its crop and the name of its subsidy option; Compute reads the subsidy once, prices the
 * parcels and stores the area and price sums. The crop functions share the discounting and differ
 * in profit table, last year and the way the adjustment acts. FinishLandPrice then takes the
 * price, for vineyards only after the market coefficient. The Get functions give the same value
 * for a single plantation, without the rounding, and read the subsidy at each call.
 */
#include "CropsIncome.h"

#include "AnnexValues.h"
#include "Modules.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXRound.h"
#include "Round.h"
#include "RuleRows.h"
#include "RulesSupport.h"

#include <array>

namespace
{

constexpr uint16_t kVineyardLastYear = 30;
constexpr uint16_t kHopLastYear = 20;
constexpr uint16_t kOrchardDefaultLastYear = 29;
constexpr double kVineyardFloor = 30.0;

// Σ profit(y) × 0.0001 / 1.08^(y − age + 1) for y = age .. last; the profit of table row
// rowBase + y, 0 where not shipped.
double DiscountedProfits(const char *table, int32_t rowBase, uint16_t age, uint16_t last)
{
    const TLandMethodTable *profits = GetLandMethodTable(table);
    // The factor grows before it is used, so even the current year is discounted once: a vineyard
    // aged 29 adds the profit of year 29 over 1.08 and that of year 30 over 1.1664.
    double sum = 0, discount = 1.0;
    // An age beyond the last year skips the loop and gives 0. The counter is wider than last
    // because a 16-bit one would wrap and never pass a last of 65535.
    for (uint32_t y = age; y <= last; ++y) {
        discount *= 1.08;
        sum += NumberOr0(LandMethodEntry(profits, rowBase + static_cast<int32_t>(y))) * 0.0001 / discount;
    }
    return sum;
}

uint8_t UnsignedAdjustment(int16_t adjustment)
{
    return static_cast<uint8_t>(static_cast<uint16_t>(adjustment) & 0xFF);
}

// Reads the low byte as two's complement, so a stored 251 and a stored -5 both mean -5.
int8_t SignedAdjustment(int16_t adjustment)
{
    return static_cast<int8_t>(UnsignedAdjustment(adjustment));
}

double VineyardValue(uint16_t age, int16_t adjustment, double subsidy)
{
    const double s = DiscountedProfits("Vinice zisk", 0, age, kVineyardLastYear);
    // The adjustment is a percentage taken off: 10 leaves 0.9 of the profits and subsidy together.
    const double v = (1 - UnsignedAdjustment(adjustment) * 0.01) * (s + subsidy);
    // A vineyard past its last year has only the subsidy left, and the floor then keeps the value
    // at 30 or more.
    return v > kVineyardFloor ? v : kVineyardFloor;
}

double HopFieldValue(uint16_t age, int16_t adjustment, double subsidy)
{
    const double s = DiscountedProfits("Chmelnice zisk", 0, age, kHopLastYear);
    // Here the adjustment is added, so 10 raises the value to 1.1 times and -5 lowers it to 0.95.
    // Unlike vineyards there is no floor.
    return (1 + SignedAdjustment(adjustment) * 0.01) * (s + subsidy);
}

double OrchardValue(uint16_t age, uint8_t species, int16_t adjustment, double subsidy)
{
    const double last = GetLandMethodValue("Sad posledni rok", species);
    const uint16_t lastYear = HasValue(last) ? static_cast<uint16_t>(last) : kOrchardDefaultLastYear;
    // All species share one table in blocks of a hundred rows: species 3 in year 12 reads row 312.
    // A last year of 100 or more would run into the next species' block.
    const double s = DiscountedProfits("Sad zisk", species * 100, age, lastYear);
    return (1 - UnsignedAdjustment(adjustment) * 0.01) * (s + subsidy);
}

// The value per m² of a parcel given the method's subsidy per m², read once per computation.
using TValueFn = double (*)(TQXDataObject &parcel, double subsidy);

double Compute(TQXMethod *method, TQXDataObject *result, TValueFn value, const char *subsidyOption, bool orchard)
{
    const double subsidy = LandSubsidyPerM2(subsidyOption);
    // the species' names, looked up once
    std::array<const char *, 256> names{};
    // The array covers every value a byte can hold, so "Druh" can index it unchecked; species
    // above 11 get an empty name.
    if (orchard)
        for (uint16_t s = 0; s < names.size(); ++s)
            names[s] = s <= 11 ? OrchardSpeciesText(static_cast<uint8_t>(s)) : "";
    const TLandSums sums = SumLandParcels(method, [&](TQXDataObject &parcel, double area) {
        // The price is made from the rounded unit value, so it agrees with the "JC" stored:
        // 31.23456 is kept as 31.2346, and an area of 1000 costs 31234.60.
        const double jc = RoundToDecimals(value(parcel, subsidy), 4);
        parcel.SetDouble("JC", jc);
        if (orchard)
            parcel.SetString("Druh_str", names[parcel.GetByte("Druh")]);
        return RoundToHundredths(jc * area);
    });
    const double area = sums.Area, price = sums.Price;
    result->SetDouble("Suma_vymer", area);
    result->SetDouble("PCena", price);
    return price;
}

} // namespace

double GetVineyardValue(uint16_t age, int16_t adjustment)
{
    return VineyardValue(age, adjustment, LandSubsidyPerM2("Dotace vinice"));
}

double GetHopFieldValue(uint16_t age, int16_t adjustment)
{
    return HopFieldValue(age, adjustment, LandSubsidyPerM2("Dotace chmelnice"));
}

double GetOrchardValue(uint16_t age, uint8_t species, int16_t adjustment)
{
    return OrchardValue(age, species, adjustment, LandSubsidyPerM2("Dotace sad"));
}

const char *OrchardSpeciesText(uint8_t species)
{
    // Species 0 is not looked up at all and counts as having no name.
    const char *text = species == 0 ? nullptr : GetAnnexText(16, "AG druhy sad", species);
    return text ? text : "";
}

double ComputeAGViniceVynos(TQXMethod *method, TQuickValues &, TQXDataObject *result)
{
    const double price = Compute(
        method, result,
        [](TQXDataObject &p, double subsidy) {
            return VineyardValue(p.GetWord("Stari"), p.GetInt16("Uprava"), subsidy);
        },
        "Dotace vinice", false);
    // Only vineyards are multiplied by a market coefficient. "PCena", set in Compute, stays the
    // sum before it, and "UCena" holds the sum after it.
    const double k = LandOption("Koeficient trh");
    result->SetDouble("KTrh", k);
    const double adjusted = RoundToCents(price * k);
    result->SetDouble("UCena", adjusted);
    return FinishLandPrice(method->Data, result, adjusted);
}

double ComputeAGChmelnice(TQXMethod *method, TQuickValues &, TQXDataObject *result)
{
    // The lambda must not capture anything, since TValueFn is a plain function pointer; the
    // subsidy therefore arrives as an argument.
    const double price = Compute(
        method, result,
        [](TQXDataObject &p, double subsidy) {
            return HopFieldValue(p.GetWord("Stari"), p.GetInt16("Uprava"), subsidy);
        },
        "Dotace chmelnice", false);
    return FinishLandPrice(method->Data, result, price);
}

double ComputeAGSad(TQXMethod *method, TQuickValues &, TQXDataObject *result)
{
    const double price = Compute(
        method, result,
        [](TQXDataObject &p, double subsidy) {
            return OrchardValue(p.GetWord("Stari"), p.GetByte("Druh"), p.GetInt16("Uprava"), subsidy);
        },
        "Dotace sad", true);
    return FinishLandPrice(method->Data, result, price);
}
