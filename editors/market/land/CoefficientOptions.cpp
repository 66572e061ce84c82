/*
 * Holds the fixed choices of the land coefficients and looks them up by group position and stored
 * index. A group ties its captions and own-value ranges to one option array, and the description
 * is derived from the option the lookup finds. Everything is constant data, so no order of calls
 * is needed.
 */
#include "CoefficientOptions.h"

#include "Cp1250.h"

#include <array>
#include <iterator>

namespace {

// The second member is the index a choice stores, not the position: the first row here has 5. Rows
// may be reordered, but changing an index would make stored choices point to another option.
constexpr TCoefficientOption kDistance[] = {
    {"do 2 km", 5, "1.05", "1.00"},
    {"2 - 3 km", 1, "1.03", "0.97"},
    {"3 - 4 km", 2, "1.00", "0.94"},
    {"4 - 5 km", 3, "0.95", "0.90"},
    {"5 km a více"_cz, 4, "0.90", "0.85"},
};
constexpr TCoefficientOption kShape[] = {
    {"pravidelný"_cz, 1, "1.02", "1.00"},
    {"značně nepravidelný"_cz, 2, "0.92", "0.90"},
};
constexpr TCoefficientOption kAccess[] = {
    {"přístup po zpevněné komunikaci"_cz, 1, "1.05", "1.05"},
    {"přístup přes pozemky jiného vlastníka"_cz, 2, "0.95", "0.95"},
};
constexpr TCoefficientOption kObstacles[] = {
    {"bez pevných překážek, balvanitost odpovídající BPEJ"_cz, 1, "1.05", "1.0"},
};
constexpr TCoefficientOption kMasts[] = {
    {"není"_cz, 2, "1.05", "1.00"},
    {"6 sloupů nebo více než jeden stožár VVN na 1 ha"_cz, 1, "0.80", "0.75"},
};
constexpr TCoefficientOption kProtected[] = {
    {"není"_cz, 4, "1.00", "1.00"},
    {"III. a IV. zóna CHKO a NP"_cz, 1, "1.00", "1.00"},
    {"II. zóna CHKO a NP"_cz, 2, "0.85", "0.85"},
    {"I. zóna CHKO a NP"_cz, 3, "0.70", "0.70"},
};
constexpr TCoefficientOption kMarket[] = {
    {"není potřeba"_cz, 1, "1.00", "1.00"},
};

// The position in this array is the group number callers pass, 0 for B to 6 for H. The four
// numbers are the own-value ranges, general first and comparable second; for B to G they repeat
// the figures in the captions, so both have to change together.
const std::array<TCoefficientGroup, kCoefficientGroups> kGroups = {{
    {'B', "B - Vzdálenost od obce nebo města (1.05 - 0.90)"_cz, "B - Vzdálenost od obce nebo města (1.00 - 0.85)"_cz,
     kDistance, std::size(kDistance), 0.90, 1.05, 0.85, 1.00},
    {'C', "C - Tvar pozemku (1.02 - 0.92)", "C - Tvar pozemku (1.00 - 0.90)", kShape, std::size(kShape), 0.92, 1.02,
     0.90, 1.00},
    {'D', "D - Dopravní infrastruktura a přístupnost (1.05 - 0.95)"_cz,
     "D - Dopravní infrastruktura a přístupnost (1.05 - 0.95)"_cz, kAccess, std::size(kAccess), 0.95, 1.05, 0.95, 1.05},
    {'E', "E - Zvýšená balvanitost nebo pevné překážky (1.05 - 0.90)"_cz,
     "E - Zvýšená balvanitost nebo pevné překážky (1.00 - 0.85)"_cz, kObstacles, std::size(kObstacles), 0.90, 1.05,
     0.85, 1.00},
    {'F', "F - Zvýšený výskyt stožárů (1.05 - 0.80)"_cz, "F - Zvýšený výskyt stožárů (1.00 - 0.75)"_cz, kMasts,
     std::size(kMasts), 0.80, 1.05, 0.75, 1.00},
    {'G', "G - Chráněné území (1.00 - 0.70)"_cz, "G - Chráněné území (1.00 - 0.70)"_cz, kProtected,
     std::size(kProtected), 0.70, 1.00, 0.70, 1.00},
    {'H', "H - Korekce tržních vlivů"_cz, "H - Korekce tržních vlivů"_cz, kMarket, std::size(kMarket), 0, 1, 0, 1},
}};

}  // namespace

const TCoefficientGroup &CoefficientGroup(size_t group)
{
    // An out-of-range group throws std::out_of_range here, whereas FindCoefficientOption answers
    // it with null.
    return kGroups.at(group);
}

const TCoefficientOption *FindCoefficientOption(size_t group, uint8_t index)
{
    if (group >= kGroups.size())
        return nullptr;
    const TCoefficientGroup &g = kGroups[group];
    // No option uses kOwnCoefficient (255), so an own value falls through to null, and its
    // description is empty.
    for (size_t i = 0; i < g.OptionCount; ++i)
        if (g.Options[i].Index == index)
            return &g.Options[i];
    return nullptr;
}

std::string CoefficientDescription(size_t group, uint8_t index)
{
    const TCoefficientOption *option = FindCoefficientOption(group, index);
    if (!option)
        return {};
    std::string text = option->Text;
    // Each pass turns one spaced dash into a bare one, so the search runs out and the loop ends:
    // "4 - 5 km" becomes "4-5 km". Texts without a spaced dash come back unchanged.
    for (size_t at; (at = text.find(" - ")) != std::string::npos;)
        text.replace(at, 3, "-");
    return text;
}
