// Ownership shares as fractions in lowest terms.
#include "QXFraction.h"

#include "QXException.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

bool FitsInt32(int64_t v) { return v >= kInt32Min && v <= kInt32Max; }

// A float holding a former int32 may have rounded to 2^31, which no int32 holds; a share
// that is not a number counts as none. Clamped before the cast, which beyond int64 is undefined.
int32_t FloatToInt32(double v)
{
    if (std::isnan(v))
        return 0;
    const double t = std::trunc(v);
    return t >= double(kInt32Max) ? int32_t(kInt32Max) : (t <= double(kInt32Min) ? int32_t(kInt32Min) : int32_t(t));
}

[[noreturn]] void SumOutOfRange()
{
    throw EQXException("Součet zlomků je mimo povolený rozsah."_cz);
}

}  // namespace

TQXFraction::TQXFraction(int32_t numerator, int32_t denominator)
    : FNumerator(numerator), FDenominator(denominator == 0 ? 1 : denominator)
{
    Reduce();
}

TQXFraction::TQXFraction(float value)
    // The product in double precision: in single precision 0.7 × 100000 rounds up to 70000.
    : FNumerator(FloatToInt32(static_cast<double>(value) * 100000.0)), FDenominator(100000)
{
    Reduce();
}

TQXFraction::TQXFraction(const TQXFraction &other)
    : FNumerator(other.FNumerator), FDenominator(other.FDenominator)
{
    Reduce();
}

TQXFraction &TQXFraction::operator=(TQXFraction other)
{
    FNumerator = other.FNumerator;
    FDenominator = other.FDenominator;
    Reduce();
    return *this;
}

TQXFraction TQXFraction::operator+(TQXFraction other)
{
    Reduce();
    other.Reduce();
    int64_t numerator = 0;
    int64_t denominator = FDenominator;
    if (FDenominator == other.FDenominator) {
        numerator = int64_t(FNumerator) + other.FNumerator;
    } else {
        // In 32 bits the product of two five-digit share denominators already overflows.
        denominator = int64_t(FDenominator) * other.FDenominator;
        const int64_t left = denominator / FDenominator * FNumerator;
        const int64_t right = denominator / other.FDenominator * other.FNumerator;
        if (__builtin_add_overflow(left, right, &numerator))
            SumOutOfRange();
    }
    if (!FitsInt32(numerator) || !FitsInt32(denominator)) {
        // Exact lowest terms first; they fit whenever the share itself is representable.
        const int64_t g = std::gcd(numerator, denominator);
        if (g > 1) {
            numerator /= g;
            denominator /= g;
        }
        if (!FitsInt32(numerator) || !FitsInt32(denominator))
            SumOutOfRange();
    }
    return TQXFraction(static_cast<int32_t>(numerator), static_cast<int32_t>(denominator));
}

// The shares' trial division on single-precision copies: k divides out while both parts
// divided by k (in float) equal their integer quotients (converted to float). Divisors up to
// the square root of the numerator are tried one by one. Beyond it, float(N / k) can equal
// the quotient q = N div k (q < sqrt N, held exactly) only when k lies within a relative
// 2^-21 of N / q (the rounding of the quotient and of k), so only those k are tried, in
// increasing order: the same divisions in the same order, in about sqrt N steps instead of N.
void TQXFraction::Reduce()
{
    float n = static_cast<float>(FNumerator);
    float d = static_cast<float>(FDenominator);
    // Whether the loop over k would still run at k.
    auto runs = [&](int64_t k) { return static_cast<float>(k) <= n && n != 1.0f; };
    // One step of the loop: divides while k goes into both; true when n changed.
    auto divide = [&](int64_t k) {
        const float fk = static_cast<float>(k);
        bool changed = false;
        while (n / fk == static_cast<float>(static_cast<int64_t>(n) / k) &&
               d / fk == static_cast<float>(static_cast<int64_t>(d) / k)) {
            n /= fk;
            d /= fk;
            changed = true;
        }
        return changed;
    };
    int64_t k = 2;
    for (; runs(k) && k * k <= static_cast<int64_t>(n); ++k)
        divide(k);
    while (runs(k)) {
        const auto whole = static_cast<int64_t>(n);
        bool changed = false;
        for (int64_t q = whole / k; q >= 1 && !changed && runs(k); --q) {
            const double centre = double(whole) / double(q);
            const int64_t lo = std::max<int64_t>(k, static_cast<int64_t>(std::floor(centre * (1.0 - 0x1p-21))) - 1);
            const int64_t hi = static_cast<int64_t>(std::ceil(centre * (1.0 + 0x1p-21))) + 1;
            for (k = lo; k <= hi && runs(k); ++k) {
                if (divide(k)) {
                    changed = true;
                    ++k;
                    break;
                }
            }
        }
        if (!changed)
            break;
    }
    FNumerator = FloatToInt32(n);
    FDenominator = n == 0.0f ? 1 : FloatToInt32(d);
}
