// TQXFraction: a rational number kept in lowest terms, for adding up ownership shares.
#pragma once

#include <cstdint>

// Reduction works on single-precision copies by trial division, exactly as shares
// have always been reduced, so a share read from a float (0.7 gives 69999/100000)
// comes out as before. It is exact while both parts stay within 2^24; a negative
// numerator is left as it is.
class TQXFraction {
public:
    TQXFraction() = default;
    // A denominator of 0 is taken as 1.
    TQXFraction(int32_t numerator, int32_t denominator);
    // value × 100000 truncated over 100000.
    explicit TQXFraction(float value);
    TQXFraction(const TQXFraction &other);
    TQXFraction &operator=(TQXFraction other);
    ~TQXFraction() = default;

    // Reduces this fraction in place as a side effect. The common denominator is the
    // product of both denominators, taken in 64 bits; throws EQXException when the sum
    // in lowest terms does not fit 32 bits.
    TQXFraction operator+(TQXFraction other);

    int32_t Numerator() const { return FNumerator; }
    int32_t Denominator() const { return FDenominator; }

private:
    void Reduce();

    int32_t FNumerator = 0;
    int32_t FDenominator = 1;
};
