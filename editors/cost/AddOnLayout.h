// The ownership-share, radon and listed-monument sub-frames: the share's refusals and the
// monument sheet's panels by mode.
#pragma once

#include "QXString.h"

#include <cstdint>

// Refusal text of a numerator or denominator typed as a signed integer; empty: accepted.
TQXString ShareNumeratorRefusal(int64_t value);
TQXString ShareDenominatorRefusal(int64_t value);

// Monument modes: 0 hidden, 1 works of art only, 2 category, restoration cost and works of art.
struct TMonumentLayout {
    bool Frame = true;         // the whole sub-frame
    bool CategoryPanel = false; // NPPanel
    bool ArtPanel = false;      // QXPanel3
    bool RestorationCost = true; // the cost's label, edit and "Kč"
};
// The layout after the check box's change event (ticked or not) and the category's.
TMonumentLayout MonumentLayout(int mode, bool ticked, uint8_t category);

// Monument categories, id and text.
struct TMonumentCategory {
    int32_t Id;
    const char *Text;
};
const TMonumentCategory *MonumentCategories(int &count);

// Row of the works-of-art grid: "název:", name, "cena:", price with 2 decimals, "Kč"; the new
// line row shows "", "" for name and price.
TQXString ArtGridCell(int column, const TQXString &name, double price, bool newLine);
