/*
 * Holds the findings page's selection tables and decides, from plain numbers, which parts of the
 * page show, in what order and under which captions. Nothing here touches the document or the
 * page: each function returns a value that the caller applies. The tables are constant and are
 * walked up to their end marker by FindBQFindingsText. The layout starts with everything shown and
 * is cut down step by step, so later steps override earlier ones. The box functions work on bit
 * masks and return the corrected mask.
 */
#include "Findings.h"

#include "Cp1250.h"
#include "PropertyTypes.h"
#include "QXDefs.h"

#include <iterator>

namespace {

// Group rows only bracket their entries and carry no value. The tens digit of an id follows the
// group: 11 and 12, 21 to 25, 31 to 36. Each text repeats its group's name, so it can be
// understood without the heading. The closing SEL_TABLE_END is required, since the lookup has no
// other bound.
constexpr SelItem kLocations[] = {
    {SEL_GROUP_BEGIN, "úzké centrum"_cz, nullptr, -1},
    {11, "úzké centrum - historická část"_cz, nullptr, -1},
    {12, "úzké centrum - jiný typ zástavby"_cz, nullptr, -1},
    {SEL_GROUP_END, nullptr, nullptr, -1},
    {SEL_GROUP_BEGIN, "širší centrum"_cz, nullptr, -1},
    {21, "širší centrum - bytové domy zděné"_cz, nullptr, -1},
    {22, "širší centrum - sidlištní zástavba"_cz, nullptr, -1},
    {23, "širší centrum - zástavba RD"_cz, nullptr, -1},
    {24, "širší centrum - smíšená zástavba"_cz, nullptr, -1},
    {25, "širší centrum - ostatní"_cz, nullptr, -1},
    {SEL_GROUP_END, nullptr, nullptr, -1},
    {SEL_GROUP_BEGIN, "okrajová část"_cz, nullptr, -1},
    {31, "okrajová část - bytové domy zděné"_cz, nullptr, -1},
    {32, "okrajová část - sidlištní zástavba"_cz, nullptr, -1},
    {33, "okrajová část - zástavba RD"_cz, nullptr, -1},
    {34, "okrajová část - smíšená zástavba"_cz, nullptr, -1},
    {35, "okrajová část - ostatní"_cz, nullptr, -1},
    {36, "okrajová část - samota"_cz, nullptr, -1},
    {SEL_GROUP_END, nullptr, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

// Here 0 is a real rating, "A"; "not given" is 255, so a zero must not be taken as unset.
constexpr SelItem kRiskRatings[] = {
    {255, "Neuvedeno", nullptr, -1},
    {0, "A - dopad na snížení OC do 15 %"_cz, nullptr, -1},
    {1, "B - dopad na snížení OC do 15-30 %"_cz, nullptr, -1},
    {2, "C - dopad na snížení OC nad 30 %"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

// These ids start at 0, so a zero means a new building, not a missing value.
constexpr SelItem kTechnicalStates[] = {
    {0, "novostavba (do 5 let stáří)"_cz, nullptr, -1},
    {1, "výborně udržovaná"_cz, nullptr, -1},
    {2, "dobře udržovaná"_cz, nullptr, -1},
    {3, "neudržovaná - k částečné rekonstrukci"_cz, nullptr, -1},
    {4, "k celkové rekonstrukci"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

// These ids start at 1, so looking up 0 finds no text.
constexpr SelItem kConstructions[] = {
    {1, "zděná (cihlová, sklelet s masivní cihlovou vyzdívkou)"_cz, nullptr, -1},
    {2, "betonová (železobetonový monolit, systém ztraceného bednění)"_cz, nullptr, -1},
    {3, "montovaná (panelová, betonová)"_cz, nullptr, -1},
    {4, "kovová"_cz, nullptr, -1},
    {5, "dřevěná (srub, montovaná na bázi dřeva a lehkých hmot)"_cz, nullptr, -1},
    {6, "jiná"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

// "plyn", "elektřina" and "tuhá paliva" occur in two groups, so the data text adds the group: 2 is
// central gas, 5 local gas. The rows stand in display order, not by id: 8 comes between 3 and 4.
// Look entries up by id, not by position.
constexpr SelItem kHeatings[] = {
    {1, "dálkové (zdroj mimo budovu)"_cz, "dálkové (zdroj mimo budovu)"_cz, -1},
    {SEL_GROUP_BEGIN, "ústřední / etážové"_cz, nullptr, -1},
    {2, "plyn", "ústřední / etážové - plyn"_cz, -1},
    {3, "elektřina"_cz, "ústřední / etážové - elektřina"_cz, -1},
    {8, "tepelné čerpadlo"_cz, "ústřední / etážové - tepelné čerpadlo"_cz, -1},
    {4, "tuhá paliva"_cz, "ústřední / etážové - tuhá paliva"_cz, -1},
    {SEL_GROUP_END, nullptr, nullptr, -1},
    {SEL_GROUP_BEGIN, "lokální"_cz, nullptr, -1},
    {5, "plyn", "lokální - plyn"_cz, -1},
    {6, "elektřina"_cz, "lokální - elektřina"_cz, -1},
    {7, "tuhá paliva"_cz, "lokální - tuhá paliva"_cz, -1},
    {SEL_GROUP_END, nullptr, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

constexpr SelItem kEnergyCertificates[] = {
    {0, "Kategorie A", nullptr, -1}, {1, "Kategorie B", nullptr, -1}, {2, "Kategorie C", nullptr, -1},
    {3, "Kategorie D", nullptr, -1}, {4, "Kategorie E", nullptr, -1}, {5, "Kategorie F", nullptr, -1},
    {6, "Kategorie G", nullptr, -1}, {SEL_TABLE_END, nullptr, nullptr, -1},
};

using P = TBQFindingsPart;

}  // namespace

const SelItem *GetBQLocationSelItems() { return kLocations; }
const SelItem *GetBQRiskRatingSelItems() { return kRiskRatings; }
const SelItem *GetBQTechnicalStateSelItems() { return kTechnicalStates; }
const SelItem *GetBQConstructionSelItems() { return kConstructions; }
const SelItem *GetBQHeatingSelItems() { return kHeatings; }
const SelItem *GetBQEnergyCertificateSelItems() { return kEnergyCertificates; }

const char *FindBQFindingsText(const SelItem *table, int64_t value)
{
    // The markers are skipped by name, so a value equal to a marker's id does not return a heading
    // or a null text. In the heating table 5 gives "lokální - plyn" from the data; in the location
    // table 21 gives the plain text. A null table gives null.
    for (const SelItem *item = table; item && item->id != SEL_TABLE_END; ++item)
        if (item->id != SEL_GROUP_BEGIN && item->id != SEL_GROUP_END && item->id == value)
            return item->data ? static_cast<const char *>(item->data) : item->text;
    return nullptr;
}

// Applies the rules in a fixed order: defaults, property group, internal variant, construction
// state, then the parts hidden for every group but farmland. For a unit in state 1, not internal
// and with autoSources, this hides among others the land panel, Description5, Sources,
// SingleDescription and both change years, and the completion caption speaks of the future.
TBQFindingsLayout MakeBQFindingsLayout(uint32_t propertyType, uint32_t constructionState, bool internalType,
                                       bool autoSources)
{
    TBQFindingsLayout layout;
    // as built: everything shows but the other restrictions
    layout.Shown.fill(true);
    // Sets a whole list of parts at once. Count only sizes the array and must not be passed.
    const auto set = [&layout](std::initializer_list<P> parts, bool shown) {
        for (P part : parts)
            layout.Shown[static_cast<std::size_t>(part)] = shown;
    };
    set({P::OtherRestrictions}, false);
    layout.StateOrder = {P::BuildingPanel, P::UnitPanel, P::FloorPanel, P::LandPanel, P::Separator};
    layout.CompletionCaption = "Stavba dokončena v roce:"_cz;
    layout.PropertyLocationCaption = "Poloha nemovitosti:";
    layout.Description2Caption = "Druh stavby - účel využití:"_cz;
    layout.BuildingsHeaderCaption = "Popis jednotlivých staveb"_cz;

    const uint32_t group = GetPropertyTypeGroup(propertyType);
    // Farmland leaves early, so the variant, the construction state and autoSources have no effect
    // on it. It also skips the last step, which is why risks, flood area, easements and the like
    // stay shown here and in no other group.
    if (group == PTG_FARMLAND) {
        set({P::CurrentHeader, P::FutureHeader, P::CurrentFrame, P::FutureFrame, P::LocationPanel, P::BuildingPanel,
             P::FloorPanel, P::UnitPanel, P::Sources, P::PropertyLocation, P::Description1, P::Description2,
             P::Description3, P::Description4, P::Description5, P::LandUse, P::LandSurroundings, P::Separator},
            false);
        layout.BuildingsHeaderCaption = "Základní popis pozemků"_cz;
        return layout;
    }

    // Only groups that differ from the defaults are listed; any other keeps all panels and the
    // default order.
    switch (group) {
    case PTG_OTHER:
    case PTG_COMMERCIAL:
    case PTG_DEVELOPER:
        set({P::FloorPanel, P::LandPanel, P::UnitPanel}, false);
        break;
    case PTG_UNITS:
        // For units the floor panel moves above the unit panel; the hidden land panel keeps a
        // place in the order.
        layout.StateOrder = {P::BuildingPanel, P::FloorPanel, P::UnitPanel, P::LandPanel, P::Separator};
        set({P::LandPanel, P::Description5}, false);
        layout.Description2Caption = "Popis bytové/nebyt. jedn.:"_cz;
        break;
    case PTG_LAND:
        layout.StateOrder = {P::LandPanel, P::BuildingPanel, P::UnitPanel, P::FloorPanel, P::Separator};
        set({P::BuildingPanel, P::FloorPanel, P::BuildingsHeader, P::Description1, P::Description2, P::Description3,
             P::Description4, P::Description5, P::UnitPanel},
            false);
        // With the five descriptions hidden, the property location field serves as the description
        // of the land, hence its new caption.
        layout.PropertyLocationCaption = "Základní popis pozemků:"_cz;
        break;
    default: break;
    }

    // The internal variant puts the single description in place of the separate ones and hides the
    // sources whatever autoSources says; the other variant hides the single description.
    if (internalType) {
        set({P::SituationHeader, P::Sources, P::Municipality, P::PropertyLocation, P::Description1, P::Description2,
             P::Description3, P::Description4, P::Description5},
            false);
    } else {
        if (autoSources)
            set({P::Sources}, false);
        set({P::SingleDescription}, false);
    }

    // State 0 shows only the present. Any other state adds the future frame and both headers, and
    // all states but 1 then lose the energy certificate.
    if (constructionState == 0) {
        set({P::CurrentHeader, P::FutureHeader, P::FutureFrame, P::EnergyCertificate}, false);
    } else {
        set({P::CurrentHeader, P::FutureHeader, P::FutureFrame}, true);
        if (constructionState == 1) {
            layout.CompletionCaption = "Stavba bude dokončena v roce:"_cz;
            set({P::ChangeYear, P::ReconstructionYear}, false);
            // Only a request: the dates are not changed here, so the caller has to empty them.
            layout.ClearChangeYears = true;
        } else {
            set({P::EnergyCertificate}, false);
        }
    }

    set({P::Risks, P::NegativeInfluences, P::FloodArea, P::LegalEnd, P::AccessRisk, P::Easements, P::PreemptionRight,
         P::CadastreRecord},
        false);
    return layout;
}

// The braces fill UsePanel, PanelA and PanelB in that order, and each row has exactly one of A and
// B. The empty braces of the default take the struct's own values, the same as for units.
TBQStatePanels GetBQStatePanels(uint32_t group)
{
    switch (group) {
    case PTG_OTHER:
    case PTG_COMMERCIAL: return {true, false, true};
    case PTG_UNITS: return {true, true, false};
    case PTG_LAND: return {false, true, false};
    default: return {};
    }
}

// Clears the other boxes of the group that holds the bit. In the use item, bit 1 with value 0x13
// lies in group 0x0F, so bits 0, 2 and 3 are cleared and 0x12 remains; bit 4 belongs to the other
// group and stays.
uint32_t ExcludeBQStateBits(TBQStateItem item, int bit, uint32_t value)
{
    // the groups of boxes of which at most one is checked
    static constexpr uint32_t kUseGroups[] = {0x0Fu, 0x30u};
    // Bits 0, 1 and 5 exclude each other; a bit outside this mask can be combined freely.
    static constexpr uint32_t kSurroundingsGroups[] = {0x23u};
    const auto clear = [&](const uint32_t *groups, std::size_t count) {
        const uint32_t own = 1u << bit;
        // The groups do not overlap, so the first match is the only one.
        for (std::size_t i = 0; i < count; ++i)
            if ((groups[i] & own) != 0)
                return value & ~(groups[i] & ~own);
        return value;
    };
    // Shifting a 32-bit value by a negative count or by more than 31 is undefined, so such a bit
    // returns the value unchanged before the lambda runs.
    if (bit < 0 || bit > 31)
        return value;
    return item == TBQStateItem::Use ? clear(kUseGroups, std::size(kUseGroups))
                                     : clear(kSurroundingsGroups, std::size(kSurroundingsGroups));
}

uint32_t CheckBQReconstruction(int bit, uint32_t value)
{
    // Bits 0 and 1 replace the whole item, details included: bit 1 with value 0x0D gives 2. The
    // function cannot tell checking from clearing, so it is to be called only after a box was
    // checked. For a detail bit the value comes back as given.
    return bit == 0 || bit == 1 ? 1u << bit : value;
}

const char *GetBQTrendPicture(uint32_t trend)
{
    // Trend 1 and any unknown number both end in null, so the result must be tested before it is
    // used as a path.
    switch (trend) {
    case 0: return "Graphics/down.bmp";
    case 2: return "Graphics/up.bmp";
    default: return nullptr;
    }
}
