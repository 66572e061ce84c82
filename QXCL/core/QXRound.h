// Half-up rounding shared by the controls (the values they show) and the valuation rules
// (every result), so a shown value and a computed one never differ. NaN in gives NaN out.
#pragma once

#include <cmath>
#include <cstdint>

// floor(x + 0.5): 2.5 gives 3, -2.5 gives -2.
double RoundHalfUp(double x);
// floor(x * 10^n + 0.5) / 10^n; n <= 0 rounds to a whole number. Formed at the x87 unit's
// extended precision and stored as a double at each step, as the decree programs computed it;
// inline, as the rules round every row of a list several times.
inline double RoundToDecimals(double x, int32_t n)
{
    using Ext = long double;
    double factor = 1;
    for (int32_t i = 0; i < n; ++i)
        factor *= 10;
    return static_cast<double>(Ext(std::floor(static_cast<double>(Ext(x) * factor + 0.5L))) / factor);
}
