// What the fuzz targets on the bank's files need once before the first input.
#pragma once

#include "BankReview.h"
#include "QXMessageSink.h"

// The bank methodology's classes registered; every message box answered, as a refusal's
// message would only fill the log.
inline void PrepareBankFuzzing()
{
    static const bool ready = [] {
        GetBQReview();
        SetQXMessageSink([](const TQXString &, const TQXString &, unsigned) { return IDOK; });
        return true;
    }();
    (void)ready;
}
