// Which pages a bank document offers for its property type ("Typ nemovitosti") and its
// construction state ("Typ stavby"): shown pages, their captions and the two parameters the
// document window hands each page's frame, and the method variants the document allows.
// The title page applies it on every load and change of either value.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

class TQXReview;

// What the rule sets on one page; an unset field leaves the page's own value.
struct TBQPageChange {
    std::optional<bool> Shown;
    std::optional<TQXString> Caption;
    std::optional<std::pair<int32_t, int32_t>> Range;
};

struct TBQPageSet {
    std::map<int32_t, TBQPageChange> Pages;  // by page key
    // the title page's controls
    bool ShowResultForm = false;           // "Vypracovat jako:"
    bool EnableConstructionState = true;   // "Typ ocenění:"
    bool ShowParts = false;                // the parts group below the registration group
    // commercial income: variant 0 disallowed, 1 to 5 allowed; otherwise the reverse
    bool CommercialIncome = false;
    bool CostVariantsAllowed = true;       // the seven bank cost variants
};

// The page mask's rows in their order (F: the future state is valued too).
void AddBQPageFlags(TBQPageSet &set, uint16_t mask, bool future);
// Applies the mask's pages to the document.
void SetBQPageFlags(TQXReview *review, uint16_t mask, bool future);

// 0 to 3 from the building-type group of the property type, "Multi LV" and the property-type
// group: 1 or 2 for flats and units (several sheets or one), 3 for farmland, else 0.
int GetBQIdentificationMode(int buildingTypeGroup, int32_t multiLV, uint32_t propertyTypeGroup);

// The whole rule; buildingTypeGroup as GetPropertyTypeGroup(review, type) of the cadastre data.
TBQPageSet MakeBQPageSet(uint32_t propertyType, uint32_t constructionState, int32_t multiLV, int buildingTypeGroup);

// Pages and variants of the set on the document (its own copy of the methodology's pages).
void ApplyBQPageSet(TQXReview *review, const TBQPageSet &set);
// Reads the three values from the document, applies the rule and returns it for the controls.
TBQPageSet ApplyBQPageRule(TQXReview *review);
