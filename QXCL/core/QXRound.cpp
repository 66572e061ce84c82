#include "QXRound.h"

#include <cmath>

// The sum is formed at extended precision and stored as a double, as the decree programs did.
double RoundHalfUp(double x)
{
    return std::floor(static_cast<double>(static_cast<long double>(x) + 0.5L));
}
