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
    double sum = 0, discount = 1.0;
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

int8_t SignedAdjustment(int16_t adjustment)
{
    return static_cast<int8_t>(UnsignedAdjustment(adjustment));
}

using TValueFn = double (*)(TQXDataObject &parcel);

double Compute(TQXMethod *method, TQXDataObject *result, TValueFn value, bool orchard)
{
    TQXDataObject &input = method->Data;
    TQXList *parcels = input.GetList("Pozemky");
    double area = 0, price = 0;
    for (uint16_t i = 0; i < RowCount(parcels); ++i) {
        TQXDataObject *parcel = RowAt(parcels, i);
        if (!parcel)
            continue;
        MakeLandPartText(parcel, method->Review);
        const double jc = RoundToDecimals(value(*parcel), 4);
        parcel->SetDouble("JC", jc);
        const double a = LandParcelArea(*parcel);
        const double c = RoundToHundredths(jc * a);
        parcel->SetDouble("CenaC", c);
        if (orchard)
            parcel->SetString("Druh_str", OrchardSpeciesText(parcel->GetByte("Druh")));
        area += a;
        price += c;
    }
    result->SetDouble("Suma_vymer", area);
    result->SetDouble("PCena", price);
    return price;
}

} // namespace

double GetVineyardValue(uint16_t age, int16_t adjustment)
{
    const double s = DiscountedProfits("Vinice zisk", 0, age, kVineyardLastYear);
    const double v =
        (1 - UnsignedAdjustment(adjustment) * 0.01) * (s + LandSubsidyPerM2("Dotace vinice"));
    return v > kVineyardFloor ? v : kVineyardFloor;
}

double GetHopFieldValue(uint16_t age, int16_t adjustment)
{
    const double s = DiscountedProfits("Chmelnice zisk", 0, age, kHopLastYear);
    return (1 + SignedAdjustment(adjustment) * 0.01) * (s + LandSubsidyPerM2("Dotace chmelnice"));
}

double GetOrchardValue(uint16_t age, uint8_t species, int16_t adjustment)
{
    const double last = GetLandMethodValue("Sad posledni rok", species);
    const uint16_t lastYear = HasValue(last) ? static_cast<uint16_t>(last) : kOrchardDefaultLastYear;
    const double s = DiscountedProfits("Sad zisk", species * 100, age, lastYear);
    return (1 - UnsignedAdjustment(adjustment) * 0.01) * (s + LandSubsidyPerM2("Dotace sad"));
}

const char *OrchardSpeciesText(uint8_t species)
{
    const char *text = species == 0 ? nullptr : GetAnnexText(16, "AG druhy sad", species);
    return text ? text : "";
}

double ComputeAGViniceVynos(TQXMethod *method, TQuickValues &, TQXDataObject *result)
{
    const double price = Compute(
        method, result,
        [](TQXDataObject &p) { return GetVineyardValue(p.GetWord("Stari"), p.GetInt16("Uprava")); }, false);
    const double k = LandOption("Koeficient trh");
    result->SetDouble("KTrh", k);
    const double adjusted = RoundToCents(price * k);
    result->SetDouble("UCena", adjusted);
    return FinishLandPrice(method->Data, result, adjusted);
}

double ComputeAGChmelnice(TQXMethod *method, TQuickValues &, TQXDataObject *result)
{
    const double price = Compute(
        method, result,
        [](TQXDataObject &p) { return GetHopFieldValue(p.GetWord("Stari"), p.GetInt16("Uprava")); }, false);
    return FinishLandPrice(method->Data, result, price);
}

double ComputeAGSad(TQXMethod *method, TQuickValues &, TQXDataObject *result)
{
    const double price = Compute(
        method, result,
        [](TQXDataObject &p) {
            return GetOrchardValue(p.GetWord("Stari"), p.GetByte("Druh"), p.GetInt16("Uprava"));
        },
        true);
    return FinishLandPrice(method->Data, result, price);
}
