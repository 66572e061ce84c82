// The land valuation's parcel rows ("Pozemky" of the land method, kind 202, in the section
// "SG_POZEMKY") follow the used parcels of the ownership sheets; the unit prices the appraiser
// entered stay with the parcel's "Index".
#pragma once

#include <cstdint>

class TQXList;
class TQXReview;

// An owned share n/d summed exactly: reduced in 64 bits at each step.
struct TShareSum {
    uint64_t Numerator = 0;
    uint64_t Denominator = 1;
    // A denominator of 0 counts as 1.
    void Add(uint32_t numerator, uint32_t denominator);
};

// For a commercial property valued in parts: brings the rows up to date with their parcels
// and removes those whose parcel is gone or no longer used; adds none.
void RefreshLandParcelRows(TQXReview *review, TQXList *rows);
