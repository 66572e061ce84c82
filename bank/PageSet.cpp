/*
 * Turns a property type and construction state into a set of page changes and then writes that set
 * onto a document. MakeBQPageSet works on plain values: it picks one bit mask per kind of
 * property, AddBQPageFlags expands the mask into shown, hidden and captioned pages, and the
 * parameters are laid over them by page key. ApplyBQPageSet carries the result to the interface
 * items and switches the income and cost variants. Within a set the later write to a page's field
 * wins, so corrections to a mask have to follow it.
 */
#include "PageSet.h"

#include "Cp1250.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "PropertyTypes.h"
#include "QXRegReviewHierarchy.h"

#include <initializer_list>
#include <iterator>

namespace {

// The position counts: ApplyBQPageSet treats index 0 as the opposite of the others, so a reordered
// table would switch the wrong variants.
constexpr const char *kIncomeVariants[] = {
    "VYNOSOVA_HODNOTA_BQ_VAR0", "VYNOSOVA_HODNOTA_BQ_VAR1", "VYNOSOVA_HODNOTA_BQ_VAR2",
    "VYNOSOVA_HODNOTA_BQ_VAR3", "VYNOSOVA_HODNOTA_BQ_VAR4", "VYNOSOVA_HODNOTA_BQ_VAR5",
};

constexpr const char *kCostVariants[] = {
    "Budova BQK", "Hala BQK", "Ing stavba BQK", "Domek BQK", "Chata BQK", "Vedlejsi stavba BQK", "Garáž BQK"_cz,
};

void Show(TBQPageSet &set, int32_t key, bool shown) { set.Pages[key].Shown = shown; }

void Hide(TBQPageSet &set, std::initializer_list<int32_t> keys)
{
    for (int32_t key : keys)
        Show(set, key, false);
}

// A string literal picks this overload because array-to-pointer ranks above the conversion to
// bool; without it a caption would compile as a plain "shown".
void Show(TBQPageSet &set, int32_t key, const char *caption)
{
    TBQPageChange &page = set.Pages[key];
    page.Shown = true;
    page.Caption = TQXString(caption);
}

void Range(TBQPageSet &set, int32_t key, int32_t first, int32_t second)
{
    // Shown stays untouched, so a hidden page can carry parameters without coming into view.
    set.Pages[key].Range = std::make_pair(first, second);
}

// A page valued in both states: the current-state page is captioned as such only when the
// future-state page is shown beside it.
void BothStates(TBQPageSet &set, int32_t key, int32_t futureKey, bool future, const char *caption,
                const char *currentCaption)
{
    Show(set, key, future ? currentCaption : caption);
    // Written also when future is false, so that a page left visible by an earlier state is hidden
    // again.
    Show(set, futureKey, future);
}

void SetVariantAllowed(TQXReview *review, const char *id, bool allowed)
{
    // An id that is not found is passed over, and a variant already disabled is not disabled a
    // second time when the rule is applied again.
    TQXMVariant *variant = TQXRegReviewHierarchy::FindVariant(id);
    if (variant == nullptr)
        return;
    if (allowed)
        review->EnableVariant(variant, nullptr);
    else if (!review->IsVariantDisabled(variant, nullptr))
        review->DisableVariant(variant, nullptr);
}

// A page the document lacks is left out: its frame was not handed in.
void ApplyPages(TQXReview *review, const TBQPageSet &set)
{
    for (const auto &[key, page] : set.Pages) {
        TQXReviewInterfaceItem *item = review->FindInterfaceItem(key);
        if (item == nullptr)
            continue;
        if (page.Shown)
            item->Visible = *page.Shown;
        if (page.Caption)
            item->Caption = *page.Caption;
        if (page.Range) {
            item->Param1 = page.Range->first;
            item->Param2 = page.Range->second;
        }
    }
}

bool IsSimplifiedFlat(uint32_t type) { return type == 31 || type == 1031; }

}  // namespace

// Every page the mask governs gets an explicit shown or hidden, so nothing lingers from the
// previous type. For example 0x15A is 0x100 + 0x040 + 0x010 + 0x008 + 0x002: pages 15, 7, 14, 129,
// 8, 9 and 11 show, and with future also 16, 17 and 18; page 20 stays hidden because 0x100 asks
// for a single page 9.
void AddBQPageFlags(TBQPageSet &set, uint16_t mask, bool future)
{
    if (mask & 0x001)
        BothStates(set, 10, 19, future, "Přehled jednotek"_cz, "Přehled jednotek - \n\rstávající stav"_cz);
    else
        Hide(set, {10, 19});

    if (mask & 0x002)
        BothStates(set, 15, 16, future, "Věcná hodnota"_cz, "Věcná hodnota - \n\rstávající stav"_cz);
    else
        Hide(set, {15, 16});

    // Either of the two bits is enough; both lead to the same page and caption.
    if (mask & 0x00C)
        Show(set, 7, "Pozemky");
    else
        Show(set, 7, false);

    // The single-page bit is tested before the two-state bit and wins when both are set, even with
    // the future state valued.
    if (mask & 0x020) {
        Show(set, 14, "Porovnávací metoda"_cz);
        Show(set, 17, false);
    } else if (mask & 0x010) {
        BothStates(set, 14, 17, future, "Porovnávací metoda"_cz, "Porovnávací metoda - \n\rstávající stav"_cz);
    } else {
        Hide(set, {14, 17});
    }

    if (mask & 0x080) {
        Show(set, 129, true);
        Show(set, 8, "Výnosová metoda"_cz);
        Show(set, 18, false);
    } else if (mask & 0x040) {
        Show(set, 129, true);
        BothStates(set, 8, 18, future, "Výnosová metoda"_cz, "Výnosová metoda - \n\rstávající stav"_cz);
    } else {
        Hide(set, {129, 8, 18});
    }

    // Here the lower bit means the single page and the higher one the pair, the reverse of the two
    // blocks above.
    if (mask & 0x100) {
        Show(set, 9, "Rekapitulace");
        Show(set, 20, false);
    } else if (mask & 0x200) {
        BothStates(set, 9, 20, future, "Rekapitulace", "Rekapitulace - \n\rstávající stav"_cz);
    } else {
        Hide(set, {9, 20});
    }

    // Pages 4 and 11 exclude each other: one bit decides which of them shows.
    Show(set, 4, (mask & 0x400) != 0);
    Show(set, 11, (mask & 0x400) == 0);

    if (mask & 0x800)
        Show(set, 22, "Přehled RD"_cz);
    else
        Show(set, 22, false);

    Show(set, 21, false);
}

void SetBQPageFlags(TQXReview *review, uint16_t mask, bool future)
{
    TBQPageSet set;
    AddBQPageFlags(set, mask, future);
    ApplyPages(review, set);
}

int GetBQIdentificationMode(int buildingTypeGroup, int32_t multiLV, uint32_t propertyTypeGroup)
{
    if (buildingTypeGroup == 4 || buildingTypeGroup == 5)
        return multiLV != 0 ? 1 : 2;
    return propertyTypeGroup == PTG_FARMLAND ? 3 : 0;
}

TBQPageSet MakeBQPageSet(uint32_t type, uint32_t state, int32_t multiLV, int buildingTypeGroup)
{
    TBQPageSet set;
    const uint32_t group = GetPropertyTypeGroup(type);
    const auto G = static_cast<int32_t>(group);
    const auto T = static_cast<int32_t>(type);
    const auto S = static_cast<int32_t>(state);
    // Only state 2 brings the future pages; state 1 differs from 0 merely in the parameters handed
    // to the pages.
    const bool F = state == 2;

    Range(set, 3, T, S);
    Range(set, 23, T, S);
    set.EnableConstructionState = !IsSimplifiedFlat(type);
    set.CommercialIncome = group == PTG_COMMERCIAL;
    set.ShowParts = group == PTG_COMMERCIAL;
    set.CostVariantsAllowed = !(type == 3 || type == 6 || type == 7 || type == 31 || type == 103 ||
                                type == 106 || type == 107 || type == 1031);

    const auto ranges = [&](std::initializer_list<int32_t> keys, int32_t first, int32_t second) {
        for (int32_t key : keys)
            Range(set, key, first, second);
    };
    // the cost page of a house or a building: with the future state both pages, otherwise one
    // whose parameter tells whether the building is being finished
    const auto costPages = [&] {
        // Type 100 in state 2 gives page 15 the pair (100, 1) and page 16 (100, 3); in state 1
        // page 15 gets (100, 2), in state 0 (100, 0).
        if (F) {
            Range(set, 15, T, 1);
            Range(set, 16, T, 3);
            ranges({17, 18}, G, S);
        } else {
            Range(set, 15, T, S == 1 ? 2 : 0);
        }
    };

    if (group == PTG_COMMERCIAL) {
        AddBQPageFlags(set, 0x15A, F);
        set.ShowResultForm = true;
        // The conditional binds last: states 1 and 2 both give 2, state 0 gives 0.
        Range(set, 15, T, F || S == 1 ? 2 : 0);
        ranges({7, 14, 8, 9}, G, S);
        if (F) {
            Range(set, 16, T, 2);
            ranges({17, 18}, G, S);
        }
    } else if (type == 6 || type == 106 || type == 7 || type == 107) {
        AddBQPageFlags(set, 0x257, F);
        ranges({7, 14, 8, 9}, G, S);
        costPages();
        if (F)
            Range(set, 20, G, S);
    } else if (group == PTG_DEVELOPER) {
        AddBQPageFlags(set, 0xA56, F);
        // Has to follow the mask, whose 0x040 bit has just shown this page.
        Show(set, 129, false);
        ranges({14, 8, 7, 9}, G, S);
    } else if (group == PTG_LAND) {
        // Land is handled as one state whatever the document says: no future pages, and a fixed 1
        // as the second parameter.
        AddBQPageFlags(set, 0x104, false);
        ranges({7, 9}, G, 1);
    } else if (IsSimplifiedFlat(type)) {
        AddBQPageFlags(set, 0x1A2, false);
        Range(set, 15, T, 0);
        ranges({14, 8, 9}, G, 0);
    } else if (group == PTG_FARMLAND) {
        AddBQPageFlags(set, 0x500, false);
        set.ShowResultForm = true;
        set.EnableConstructionState = false;
        Range(set, 9, G, S);
    } else {
        AddBQPageFlags(set, 0x1A6, F);
        ranges({7, 14, 8, 9}, G, S);
        costPages();
    }

    Range(set, 130, multiLV, GetBQIdentificationMode(buildingTypeGroup, multiLV, group));
    return set;
}

void ApplyBQPageSet(TQXReview *review, const TBQPageSet &set)
{
    if (review == nullptr)
        return;
    ApplyPages(review, set);
    // Comparing the two flags flips the rule: with commercial income index 0 gives false and 1 to
    // 5 give true, without it the other way round.
    for (std::size_t i = 0; i < std::size(kIncomeVariants); ++i)
        SetVariantAllowed(review, kIncomeVariants[i], (i == 0) != set.CommercialIncome);
    for (const char *id : kCostVariants)
        SetVariantAllowed(review, id, set.CostVariantsAllowed);
}

TBQPageSet ApplyBQPageRule(TQXReview *review)
{
    if (review == nullptr)
        return {};
    const uint32_t type = review->Data.GetWord("Typ nemovitosti");
    const uint32_t state = review->Data.GetDword("Typ stavby");
    const int32_t multiLV = review->Data.GetByte("Multi LV");
    // Two groupings share one name: the overload taking the document serves the identification
    // mode, while MakeBQPageSet derives the property-type group from the type alone.
    TBQPageSet set = MakeBQPageSet(type, state, multiLV, GetPropertyTypeGroup(review, type));
    ApplyBQPageSet(review, set);
    return set;
}
