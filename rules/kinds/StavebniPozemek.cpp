/*
 * Finds the base price of building land for a municipality under a given decree edition.
 * GetBuildingLandBasePrice reads region, district, municipality, statute and population from the
 * lexicon and follows one of three rule sets, for editions 3 to 5, 6 to 7 and 8 to 16. In each set
 * the order of the tests decides which price wins. The helpers look up the decree tables by
 * edition or apply the population formula, and keep no state.
 */
#include "StavebniPozemek.h"

#include "DecreeTables.h"
#include "ILexikon.h"
#include "Round.h"

#include <cmath>

namespace
{

// g(N): the price that grows with the population.
double PopulationPrice(uint32_t n)
{
    // The cast comes before the subtraction, since an unsigned n below 1000 would wrap. 11000
    // inhabitants give 74.14 + 35 = 109.14, and 500 give about 31.29.
    return (static_cast<double>(n) - 1000) * 0.007414 + 35;
}

// The price the municipality has of its own at the step, or 0.
double ListedPrice(uint8_t edition, uint32_t municipality, uint8_t step)
{
    for (const TLandMunicipalityRow &row : DecreeTables().LandMunicipalities.For(edition))
        if (row.Municipality == municipality && row.Step == step)
            return row.Price;
    return 0;
}

// The price of a price code: fixed, a multiple of g, or found=false for a code without row.
double PriceOfCode(uint8_t edition, int8_t code, double g, bool &found)
{
    for (const TLandPriceCodeRow &row : DecreeTables().LandPriceCodes.For(edition))
        if (row.Code == code) {
            found = true;
            // A factor row scales g, so a caller passing g = 0 gets 0 from it and a price from
            // fixed rows only.
            return row.IsFactor ? row.Value * g : row.Value;
        }
    found = false;
    return 0;
}

} // namespace

double GetBuildingLandBasePrice(uint8_t D, const ILexikon &lexicon, uint32_t population)
{
    // Without a valid lexicon entry the lowest price is used for any edition.
    if (!lexicon.ValidData())
        return 35;
    const uint32_t n = population == POPULATION_OF_LEXICON ? lexicon.PocetObyvatel() : population;
    const uint8_t e = D & 0x7F;
    const uint8_t region = lexicon.KodKraje(), district = lexicon.KodOkresu();
    const uint32_t municipality = lexicon.KodObce();
    const int8_t statute = lexicon.Statut();
    const bool region62 = region == 62 && district == 2, region81 = region == 81 && district == 6;
    bool found = false;

    if (e >= 3 && e <= 5) {
        if (region == 11)
            return 1700;
        const double listed = ListedPrice(e, municipality, 1);
        // Statute 4 gives 800 even when the table lists a lower price.
        if (listed == 800 || statute == 4)
            return 800;
        if (listed > 0)
            return listed;
        if (n >= 25000)
            return 250;
        if (n >= 15000)
            return 150;
        // Step 2 prices come after the size limits, so they reach only municipalities below 15000
        // inhabitants.
        if (const double late = ListedPrice(e, municipality, 2); late > 0)
            return late;
        return n >= 5000 ? 100 : n >= 2000 ? 75 : n >= 1000 ? 50 : 35;
    }
    if (e == 6 || e == 7) {
        double s = 0;
        if (region == 11)
            s = 2050;
        else if (region62 || region81)
            s = 1100;
        else if (const double listed = ListedPrice(e, municipality, 1); listed > 0)
            s = listed;
        else if (statute == 3)
            s = 400;
        else if (n < 1000)
            s = 35;
        // With g = 0 only fixed code prices compete with s, and the higher one wins. If both are
        // 0, the population formula decides; n is then at least 1000, because smaller places
        // already got 35.
        const double p = PriceOfCode(e, lexicon.KodCenySP(), 0, found);
        const double r = std::max(s, p);
        return std::fabs(r) > 0.005 ? r : RoundToHundredths(PopulationPrice(n));
    }
    if (e >= 8 && e <= 16) {
        double price = 0;
        if (region == 11)
            price = e >= 14 ? 2250 : 2050;
        else if (region62 || (region81 && e <= 10))
            price = 1100;
        else if (const double listed = ListedPrice(e, municipality, 1); listed > 0)
            price = listed;
        else if (statute == 3)
            price = 400;
        else {
            double g = 0;
            // Both forms keep g at 35 or more, one by limiting the price, the other by raising n
            // to 1000.
            if (e <= 10)
                g = std::max(PopulationPrice(n), 35.0);
            else
                g = PopulationPrice(n < 1000 ? 1000 : n);
            price = PriceOfCode(e, lexicon.KodCenySP(), g, found);
            // The flag separates a code without a row, which falls back to g, from a row whose
            // price is 0.
            if (!found)
                price = g;
        }
        return RoundToHundredths(price);
    }
    // Editions outside 3 to 16 have no rule here and give 0.
    return 0;
}
