// What every reader of the comparables' record lists promises: only comparables come back.
#pragma once

#include "DpnClasses.h"
#include "QXDataObject.h"
#include "QXList.h"

#include <cstdlib>

inline void AbortUnlessComparables(const TQXList &records)
{
    for (uint16_t i = 0; i < records.GetSize(); ++i) {
        auto *r = dynamic_cast<TQXDataClassObject *>(records.GetItem(i));
        if (r == nullptr || r->GetDataClass() != DpnItemClass())
            std::abort();
        r->GetDword("NemovitostId");
    }
}
