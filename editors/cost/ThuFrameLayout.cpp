// Layout decisions of the bank cost frame.
#include "ThuFrameLayout.h"

#include "Cp1250.h"
#include "KVAElements.h"
#include "PropertyTypes.h"
#include "QXDataObject.h"
#include "QXList.h"

#include <algorithm>
#include <climits>
#include <limits>

namespace {

// Turns a property type, a valuation mode and a few flags into plain decisions on what the bank
// cost frame shows, leaving the caller to apply them to controls. ThuFrameLayout fills its result
// in steps, first by type, then by mode, then by an override for two types. UpdatePriceStatistics
// is the part that writes to the document. TCalculationBasisSwitch carries state between calls, so
// the same instance has to serve the switch away and the switch back.
bool IsApartmentBuilding(uint32_t t)
{
    return t == 6 || t == 106 || t == 7 || t == 107;
}

}  // namespace

uint8_t KindGroupOfPropertyType(uint32_t code, uint8_t current)
{
    switch (code) {
    case 0:
    case 100: return 2;
    case 1:
    case 101: return 3;
    case 2:
    case 102: return 4;
    case 3:
    case 4:
    case 6:
    case 7:
    case 31:
    case 103:
    case 104:
    case 106:
    case 107:
    case 1031: return 0;
    // Codes 50 to 72 give 255; a code outside the table hands back the caller's group, so 73 with
    // current 3 stays 3.
    default: return code >= 50 && code <= 72 ? 255 : current;
    }
}

TSelItems ThuDatabaseItems(bool rts, bool urs)
{
    TSelItems items;
    if (rts)
        items.Add(0, "RTS");
    if (urs)
        items.Add(1, "ÚRS"_cz);
    items.Add(2, "žádná databáze"_cz);
    items.AddEnd();
    return items;
}

void UpdatePriceStatistics(TQXDataObject &data)
{
    TQXList *items = data.GetList("Urs_objekty");
    const uint16_t n = items ? items->GetSize() : 0;
    // The lowest price starts at the largest double so that the first comparable replaces it; the
    // n > 0 tests below keep that start value out of the document. Prices 100, 200 and 600 give
    // mean 300, maximum 600 and minimum 100.
    double sum = 0, highest = 0, lowest = std::numeric_limits<double>::max();
    for (uint16_t i = 0; i < n; ++i)
        if (TQXDataObject *item = ListElement(items, i)) {
            const double p = item->GetDouble("U CENA");
            sum += p;
            highest = std::max(highest, p);
            lowest = std::min(lowest, p);
        }
    const double mean = n > 0 ? sum / n : 0.0;
    data.SetDouble("Prum_jcena", mean);
    data.SetDouble("Jedn_cena", mean);
    data.SetDouble("Max_jcena", n > 0 ? highest : 0.0);
    data.SetDouble("Min_jcena", n > 0 ? lowest : 0.0);
}

TThuFrameLayout ThuFrameLayout(uint32_t T, int32_t M, bool fullFuture, bool ordinaryType)
{
    TThuFrameLayout l;
    const uint32_t G = GetPropertyTypeGroup(T);
    l.Unit = G == PTG_UNITS;
    l.PerAreaChoice = !l.Unit && IsApartmentBuilding(T);
    l.FloorsMode = G == PTG_COMMERCIAL ? 1 : 3;
    l.DatabaseByCatalogues = G == PTG_OTHER || fullFuture;
    l.UnitsTab = IsApartmentBuilding(T);
    l.ModeKnown = M >= 0 && M <= 3;
    // Outside modes 0 to 3 the fields set here keep the defaults of the struct, and ModeKnown
    // tells the caller so.
    if (l.ModeKnown) {
        l.CompletionColumn = M == 1 || M == 2;
        l.DemolitionColumn = M == 1;
        l.TakeOverButton = M == 3;
        l.BudgetHeading = M != 0;
        l.BudgetBox = M == 0;
        l.BudgetBoxLeft = M == 0;
        l.BuildingRegime = M == 1 ? TShow::Show : M == 2 ? TShow::Keep : TShow::Hide;
        l.Budget = M == 3 ? TShow::Hide : TShow::Keep;
        l.ReducedUnitSheets = M == 0 || M == 3;
        l.CompletionShown = M == 1 || M == 2;
        l.TotalItem = M <= 1 ? "Reprodukcni SS" : "Reprodukcni BS";
        l.EquipmentBox = M == 0 && !ordinaryType;
    }
    // Has to follow the mode block, because it overrides it: mode 1 asks for the building regime
    // to be shown, yet types 31 and 1031 still hide it.
    if (T == 31 || T == 1031)
        l.BuildingRegime = l.Budget = TShow::Hide;
    return l;
}

TPriceSourcePanels TCalculationBasisSwitch::Switch(uint32_t v, const TPriceSourcePanels &shownNow)
{
    if (v == 1) {
        // shownNow must be read before the caller hides the panels, since this copy is what the
        // switch back returns.
        Restore = shownNow;
        return {};
    }
    return Restore;
}

std::vector<THeadingPlace> LayOutColumnHeadings(const std::vector<THeadingBox> &headings, int gap)
{
    std::vector<THeadingPlace> places;
    places.reserve(headings.size());
    // where each line is free again; nothing stands on either line yet
    int freeFrom[2] = {INT_MIN / 2, INT_MIN / 2};
    for (const THeadingBox &h : headings) {
        int line = 0;
        if (h.Left < freeFrom[0])
            line = h.Left >= freeFrom[1] || freeFrom[1] < freeFrom[0] ? 1 : 0;
        const int left = std::max(h.Left, freeFrom[line]);
        places.push_back({left, line});
        freeFrom[line] = left + h.Width + gap;
    }
    return places;
}

std::vector<uint16_t> ThuTakeOverKinds()
{
    return {210, 0, 1, 2, 3, 4, 5, 6};
}
