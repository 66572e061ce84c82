// Half-up rounding shared by the controls (the values they show) and the valuation rules
// (every result), so a shown value and a computed one never differ. NaN in gives NaN out.
#pragma once

#include <cstdint>

// floor(x + 0.5): 2.5 gives 3, -2.5 gives -2.
double RoundHalfUp(double x);
// floor(x * 10^n + 0.5) / 10^n; n <= 0 rounds to a whole number.
double RoundToDecimals(double x, int32_t n);
