// Rounding of valuation results. Every step of a valuation rounds half up (towards positive
// infinity at an exact half) at a place the decree prescribes, and the printed results depend
// on the last bit, so these helpers reproduce one fixed evaluation order: intermediate values
// are formed at x87 extended precision and stored as doubles where the comment says so.
// NaN in gives NaN out.
#pragma once

#include "QXRound.h"

// floor(x * 100 + 0.5) * 0.01 (by multiplication; may differ from RoundToCents in the last bit).
double RoundToHundredths(double x);
// floor(x * 1000 + 0.5) * 0.001.
double RoundToThousandths(double x);
// RoundHalfUp(x / 0.01) * 0.01 (by division by the step).
double RoundToCents(double x);
// RoundHalfUp(x / 1) * 1.
double RoundToUnits(double x);
// RoundHalfUp(x / 1000) * 1000.
double RoundToThousands(double x);
// RoundHalfUp(x * 0.1) * 10.
double RoundToTens(double x);
