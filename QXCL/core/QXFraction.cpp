// Ownership shares as fractions in lowest terms.
#include "QXFraction.h"

#include "QXException.h"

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

void TQXFraction::Reduce()
{
    float n = static_cast<float>(FNumerator);
    float d = static_cast<float>(FDenominator);
    for (int64_t k = 2; static_cast<float>(k) <= n && n != 1.0f; ++k) {
        const float fk = static_cast<float>(k);
        while (n / fk == static_cast<float>(static_cast<int64_t>(n) / k) &&
               d / fk == static_cast<float>(static_cast<int64_t>(d) / k)) {
            n /= fk;
            d /= fk;
        }
    }
    FNumerator = FloatToInt32(n);
    FDenominator = n == 0.0f ? 1 : FloatToInt32(d);
}
