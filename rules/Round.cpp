#include "Round.h"

#include <cmath>

// The decree results were first produced on the x87 unit: every product and quotient is
// formed with a 64-bit mantissa and then stored as a double. long double is that format on
// x86-64, so each step below is written as "form in long double, store as double".
namespace
{

using Ext = long double;

double Store(Ext value)
{
    return static_cast<double>(value);
}

// The steps of the division-based helpers live in double variables.
const double CentStep = 0.01;
const double UnitStep = 1;
const double ThousandStep = 1000;

double RoundByStep(double x, double step)
{
    const double quotient = Store(Ext(x) / step);
    const double whole = RoundHalfUp(quotient);
    return Store(Ext(whole) * step);
}

} // namespace

double RoundToHundredths(double x)
{
    return Store(Ext(std::floor(Store(Ext(x) * 100 + 0.5L))) * 0.01L);
}

double RoundToThousandths(double x)
{
    return Store(Ext(std::floor(Store(Ext(x) * 1000 + 0.5L))) * 0.001L);
}

double RoundToCents(double x)
{
    return RoundByStep(x, CentStep);
}

double RoundToUnits(double x)
{
    return RoundByStep(x, UnitStep);
}

double RoundToThousands(double x)
{
    return RoundByStep(x, ThousandStep);
}

double RoundToTens(double x)
{
    return Store(Ext(RoundHalfUp(Store(Ext(x) * 0.1L))) * 10);
}
