#include "QXRound.h"

#include <cmath>

// The sum is formed at extended precision and stored as a double, as the decree programs did.
double RoundHalfUp(double x)
{
    return std::floor(static_cast<double>(static_cast<long double>(x) + 0.5L));
}

// Formed at the x87 unit's extended precision and stored as a double at each step, as the
// decree programs computed it.
double RoundToDecimals(double x, int32_t n)
{
    using Ext = long double;
    double factor = 1;
    for (int32_t i = 0; i < n; ++i)
        factor *= 10;
    return static_cast<double>(Ext(std::floor(static_cast<double>(Ext(x) * factor + 0.5L))) / factor);
}
