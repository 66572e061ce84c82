/*
 * Deducts garages, outdoor works and land from a usual price and divides the rest by an area, with
 * NaN standing for an item without a value. ComputePriceIndicators first lets
 * GatherPriceIndicatorInputs refresh the data object, then reads everything back from it, so
 * amounts already stored there take part too. ApplyOutdoorWorksRate does only the rate step and
 * leaves the final price and unit price as they were.
 */
#include "PriceIndicators.h"

#include "BankDocument.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXList.h"
#include "QXRound.h"
#include "Round.h"
#include "Valuation.h"

#include <cmath>
#include <cstring>

namespace {

// A value of an item the input class may lack: no value then.
double InputDouble(TQXDataObject *input, const char *item)
{
    if (input == nullptr || input->TestData(item) != QX_DOUBLE)
        return NAN;
    return input->GetDouble(item);
}

bool Empty(double v) { return std::isnan(v); }

}  // namespace

TQXDataObject *FindFirstSectionInput(TQXReview *review, const char *groupCode, bool future,
                                     const TQXValuationPass *pass)
{
    if (review != nullptr && pass != nullptr)
        return FirstMethodData(pass->FirstObjectOf(groupCode, future));
    TQXList *objects = review ? review->Objects(future) : nullptr;
    for (uint16_t i = 0; objects && i < objects->GetSize(); ++i) {
        auto *object = dynamic_cast<TQXObject *>(objects->GetItem(i));
        if (object == nullptr || object->Section == nullptr || object->Section->GroupCode != groupCode)
            continue;
        TQXMethod *method = object->GetMethodCount() > 0 ? object->GetMethod(0) : nullptr;
        return method ? &method->Data : nullptr;
    }
    return nullptr;
}

void GatherPriceIndicatorInputs(TQXReview *review, TQXDataObject &data, bool units, const TQXValuationPass *pass)
{
    if (review == nullptr)
        return;
    // A pass whose lists have changed since is dropped here, so both lookups below walk the lists
    // instead.
    if (pass != nullptr && !pass->ListsAsLeft(*review))
        pass = nullptr;
    const uint32_t state = review->Data.GetDword("Typ stavby") & 0xFFu;
    TQXDataObject *building = FindFirstSectionInput(review, "SG_OBJEKTY", state == 2, pass);
    if (building == nullptr)
        return;
    if (units) {
        data.SetDouble("JCZP Plocha", InputDouble(building, "Zapocitatelna plocha"));
        return;
    }
    TQXDataObject *land = FindFirstSectionInput(review, "SG_POZEMKY", false, pass);
    // Only state 0 takes the SS price and the plain land total; every other state takes the BS
    // price and land total B, though the building comes from the future list just for state 2.
    const bool current = state == 0;
    data.SetDouble("JCZP Obvykla cena", review->Data.GetDouble(current ? "Obvykla cena SS" : "Obvykla cena BS"));
    // No land object means a deduction of 0; a land object without the item gives NaN, which the
    // computation skips.
    data.SetDouble("JCZP Pozemky", land ? InputDouble(land, current ? "Celkova cena" : "Celkova cena B") : 0.0);
    data.SetDouble("JCZP Plocha", InputDouble(building, "AdditionalBQ.Prepoctena plocha"));
}

double ComputePriceIndicators(TQXReview *review, TQXDataObject &data, bool units, const TQXValuationPass *pass)
{
    GatherPriceIndicatorInputs(review, data, units, pass);
    double base = data.GetDouble("JCZP Obvykla cena");
    if (Empty(base))
        base = 0;
    double x = base;
    if (const double garages = data.GetDouble("JCZP Garaze"); !Empty(garages))
        x -= garages;
    if (!units) {
        // The rate overwrites the stored amount before it is deducted: 3,000,000 at 5 percent
        // gives 150,000. Without a rate the stored amount stands.
        if (const double rate = data.GetDouble("JCZP Venkovni upravy sazba"); !Empty(rate))
            data.SetDouble("JCZP Venkovni upravy", RoundHalfUp(base * rate * 0.01));
        if (const double works = data.GetDouble("JCZP Venkovni upravy"); !Empty(works))
            x -= works;
    }
    if (const double land = data.GetDouble("JCZP Pozemky"); !Empty(land))
        x -= land;
    // The negated comparison catches NaN as well as a negative rest.
    if (!(x >= 0))
        x = 0;
    data.SetDouble("JCZP Cena", x);
    const double area = data.GetDouble("JCZP Plocha");
    const double unitPrice = Empty(area) || area == 0 ? NAN : RoundToCents(x / area);
    data.SetDouble("JCZP Jednotkova cena", unitPrice);
    return unitPrice;
}

bool ApplyOutdoorWorksRate(TQXDataObject &data)
{
    const double price = data.GetDouble("JCZP Obvykla cena");
    if (Empty(price))
        return false;
    const double rate = data.GetDouble("JCZP Venkovni upravy sazba");
    // Clearing the rate clears the amount too, whereas ComputePriceIndicators keeps the amount
    // when the rate is empty.
    data.SetDouble("JCZP Venkovni upravy", Empty(rate) ? NAN : RoundHalfUp(price * rate * 0.01));
    return true;
}
