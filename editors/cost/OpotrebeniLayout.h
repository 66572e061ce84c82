// What the wear sub-frame shows and stores: its variant lists by offer mode and for each variant
// change the panel layout and the method stored.
#pragma once

#include "Opotrebeni.h"
#include "SelItems.h"

#include <cstdint>

// Panels of the wear sub-frame below the variant line.
enum TOpotrebeniPanel : uint8_t {
    OP_P2 = 1,  // age, year of construction
    OP_P3 = 2,  // remaining and total lifetime
    OP_P4 = 4,  // estimated wear
    OP_P5 = 8,  // basic lifetime, long-life constructions
    OP_P6 = 16, // result
};

enum class TOpotrebeniLayout : uint8_t { Keep, Lifetime, Estimate, ShortEstimate, Cubic, Analytic };

// Bit set of the panels shown by a layout (Keep: none is defined).
uint8_t OpotrebeniPanels(TOpotrebeniLayout layout);

// The variant list of an offer mode (modes other than 2, 3, 4 get mode 1's list).
TSelItems OpotrebeniVariantList(int offerMode);

// What a variant change does.
struct TOpotrebeniAction {
    TOpotrebeniLayout Layout = TOpotrebeniLayout::Keep;
    int Method = -1;        // stored into "Opotrebeni met", -1 nothing
    bool Compute = false;   // the percentage of Method is computed (else only stored)
    bool Estimate8 = false; // mode 6: the percentage of method 8, nothing stored
};
TOpotrebeniAction OpotrebeniVariantAction(int offerMode, uint8_t decreeByte, int variant);

class TQXDataObject;
// The method of a lifetime edit of the wear record (field 0 age, 1 remaining, 2 total, 6 year
// of construction); -1: nothing is computed.
int OpotrebeniFieldMethod(int offerMode, uint8_t decreeByte, TQXDataObject &record, uint8_t field);

// The percentage of a method after a lifetime edit (field 255: none) as the frame shows it:
// false (nothing computed) when the lifetimes it needs lack a value, so that an empty record
// does not show the worn-out cap of the linear methods. keepRemaining: an age or year edit
// keeps the remaining lifetime and recomputes the total (UpdateOpotrebeniLifetime).
bool OpotrebeniPercent(TQXDataObject &record, uint8_t method, uint8_t field, double &percent, int32_t year,
                       bool keepRemaining = false);
// The same percentage worked out on a copy of the record: what a frame shows before the user
// chooses anything, the record untouched.
bool OpotrebeniShownPercent(const TQXDataObject &record, uint8_t method, double &percent);
