/*
 * Prices forest parcels from one value table per species, read by age and site class. Species, age
 * and class come from the parcel, and the shape table limits them before a row number is formed.
 * The value, rounded and never below 0, goes back to the parcel with the species' name, and the
 * sums go to the result. A species or class outside the shapes is worth 0 rather than an error.
 */
#include "ForestValue.h"

#include "AnnexValues.h"
#include "Modules.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "Round.h"
#include "RuleRows.h"
#include "RulesSupport.h"

#include <algorithm>
#include <array>
#include <string>

namespace
{

constexpr uint8_t kSpecies = 12;

struct TSpeciesShape {
    // Older stands are valued as if they were this old.
    uint16_t HighestAge;
    uint8_t Classes;
};
// Species 1..12: smrk, jedle, borovice, modřín, buk, dub, akát, topol, osika, bříza, olše, jasan.
constexpr TSpeciesShape kShapes[kSpecies] = {
    {120, 8}, {120, 8}, {120, 8}, {120, 8}, {140, 8}, {160, 8}, {80, 8}, {50, 8}, {80, 3}, {80, 3}, {80, 5}, {120, 3},
};

// The table names "Les 1" .. "Les 12", made once.
const char *TableName(uint8_t species)
{
    // Being static, the strings outlive the call, so the returned pointer stays valid. Entry 0 is
    // empty, and the caller must already have limited species to 1..12.
    static const auto names = [] {
        std::array<std::string, kSpecies + 1> n;
        for (uint8_t s = 1; s <= kSpecies; ++s)
            n[s] = "Les " + std::to_string(s);
        return n;
    }();
    return names[species].c_str();
}

} // namespace

uint16_t ForestHighestAge(uint8_t species)
{
    return species >= 1 && species <= kSpecies ? kShapes[species - 1].HighestAge : 0;
}

uint8_t ForestSiteClasses(uint8_t species)
{
    return species >= 1 && species <= kSpecies ? kShapes[species - 1].Classes : 0;
}

double GetForestValue(uint8_t species, uint16_t age, uint8_t siteClass)
{
    if (species < 1 || species > kSpecies)
        return 0;
    const TSpeciesShape &shape = kShapes[species - 1];
    if (siteClass < 1 || siteClass > shape.Classes)
        return 0;
    // Integer division makes the row a decade: age 87 in class 3 reads row 83. For species 1, age
    // 130 is cut to 120 and reads row 123. Class numbers have to stay below 10, or they would
    // reach into the next decade.
    const int32_t row = std::min(shape.HighestAge, age) / 10;
    const double v = GetLandMethodValue(TableName(species), row * 10 + siteClass);
    // A missing table entry counts as 0, so the parcel keeps a number for its price.
    return HasValue(v) ? v * 0.0001 : 0.0;
}

const char *ForestSpeciesText(uint8_t species)
{
    const char *text = species >= 1 && species <= kSpecies ? GetAnnexText(16, "AG druhy les", species) : nullptr;
    return text ? text : "";
}

double ComputeAGLes(TQXMethod *method, TQuickValues &, TQXDataObject *result)
{
    TQXDataObject &input = method->Data;
    // the species' names, looked up once
    std::array<const char *, 256> names{};
    // Filled for all 256 byte values, so an unknown "Druh" finds an empty name instead of reading
    // past the end.
    for (uint16_t s = 0; s < names.size(); ++s)
        names[s] = s <= kSpecies ? ForestSpeciesText(static_cast<uint8_t>(s)) : "";
    const TLandSums sums = SumLandParcels(method, [&](TQXDataObject &parcel, double area) {
        const uint8_t species = parcel.GetByte("Druh");
        double jc = RoundToHundredths(GetForestValue(species, parcel.GetWord("Stari"), parcel.GetByte("Bonita")));
        // Negative values are cut off before the area is applied, so a parcel cannot reduce the
        // sum.
        if (jc < 0)
            jc = 0;
        parcel.SetDouble("JC", jc);
        parcel.SetString("Druh_str", names[species]);
        return RoundToHundredths(jc * area);
    });
    const double area = sums.Area, price = sums.Price;
    result->SetDouble("Suma_vymer", area);
    result->SetDouble("PCena", price);
    return FinishLandPrice(input, result, price);
}
