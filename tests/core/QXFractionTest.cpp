#include "QXException.h"
#include "QXFraction.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

void ExpectFraction(const TQXFraction &f, int32_t numerator, int32_t denominator)
{
    EXPECT_EQ(f.Numerator(), numerator);
    EXPECT_EQ(f.Denominator(), denominator);
}

}  // namespace

TEST(TQXFractionTest, ConstructionReducesToLowestTerms)
{
    struct {
        int32_t N, D, WantN, WantD;
    } const cases[] = {
        {4, 8, 1, 2},     {6, 0, 6, 1},       {0, 7, 0, 1},      {7, 7, 1, 1},
        {-2, 4, -2, 4},   // a negative numerator is left as it is
        {12, -18, 2, -3},  // the denominator keeps its sign
        {360, 1080, 1, 3}, {97, 194, 1, 2},   {17, 51, 1, 3},    {9, 4, 9, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.N << "/" << c.D);
        ExpectFraction(TQXFraction(c.N, c.D), c.WantN, c.WantD);
    }
    ExpectFraction(TQXFraction(), 0, 1);
}

TEST(TQXFractionTest, FloatSharesAreTakenToFiveDecimals)
{
    ExpectFraction(TQXFraction(0.5f), 1, 2);
    ExpectFraction(TQXFraction(0.25f), 1, 4);
    ExpectFraction(TQXFraction(0.333f), 333, 1000);
    ExpectFraction(TQXFraction(0.0f), 0, 1);
    // Its single-precision value lies just below 0.7 and the product is truncated.
    ExpectFraction(TQXFraction(0.7f), 69999, 100000);
    // Not a number is no share; far beyond 32 bits is held at the end of the range.
    ExpectFraction(TQXFraction(std::numeric_limits<float>::quiet_NaN()), 0, 1);
    ExpectFraction(TQXFraction(-1e30f), INT32_MIN, 100000);
}

TEST(TQXFractionTest, SumsOfShares)
{
    ExpectFraction(TQXFraction(1, 3) + TQXFraction(1, 6), 1, 2);
    ExpectFraction(TQXFraction(1, 4) + TQXFraction(1, 4), 1, 2);
    ExpectFraction(TQXFraction(1, 2) + TQXFraction(1, 2), 1, 1);
    ExpectFraction(TQXFraction(0.0f) + TQXFraction(3, 8), 3, 8);

    // The owners of one sheet, summed from the float 0 as the model does.
    TQXFraction total(0.0f);
    for (auto [n, d] : {std::pair{1, 2}, {1, 4}, {1, 8}, {1, 8}})
        total = total + TQXFraction(n, d);
    ExpectFraction(total, 1, 1);
}

TEST(TQXFractionTest, CommonDenominatorBeyond32BitsDoesNotOverflow)
{
    // 60000 × 40000 passes 2^31: a 32-bit product wraps and gives a wrong share.
    ExpectFraction(TQXFraction(1, 60000) + TQXFraction(1, 40000), 1, 24000);
    ExpectFraction(TQXFraction(1, 50000) + TQXFraction(1, 48000), 49, 1200000);
}

TEST(TQXFractionTest, SumThatNo32BitFractionHoldsIsRefused)
{
    try {
        (void)(TQXFraction(1, 65537) + TQXFraction(1, 65539));
        FAIL() << "no exception";
    } catch (const EQXException &e) {
        EXPECT_EQ(e.Message(), "Součet zlomků je mimo povolený rozsah."_cz);
    }
}

namespace {

// The shares' reduction as it always ran: trial division by every k up to the numerator.
std::pair<int32_t, int32_t> ReducedByEveryDivisor(int32_t numerator, int32_t denominator)
{
    float n = static_cast<float>(numerator);
    float d = static_cast<float>(denominator == 0 ? 1 : denominator);
    for (int64_t k = 2; static_cast<float>(k) <= n && n != 1.0f; ++k) {
        const float fk = static_cast<float>(k);
        while (n / fk == static_cast<float>(static_cast<int64_t>(n) / k) &&
               d / fk == static_cast<float>(static_cast<int64_t>(d) / k)) {
            n /= fk;
            d /= fk;
        }
    }
    return {static_cast<int32_t>(n), n == 0.0f ? 1 : static_cast<int32_t>(d)};
}

}  // namespace

// Reduction stops trying divisors one by one at the square root; the results stay those of
// trying every divisor, also where single precision rounds (parts beyond 2^24).
TEST(TQXFractionTest, ReductionKeepsTheResultsOfTryingEveryDivisor)
{
    std::vector<std::pair<int32_t, int32_t>> cases = {
        {999983, 999983 * 2},        // a large prime common to both
        {2 * 999983, 3 * 999983},    {7 * 7 * 13, 7 * 13 * 13}, {1 << 20, 3 << 22},
        {16777217, 33554434},        // just beyond 2^24: the float rounds
        {16777216 + 6, 3},           {25165824, 100000},        {33554432 + 4, 33554432 + 8},
        {50331653, 100663306},       {67108859, 7},             {67108864, 100000},
        {1, 1},                      {2, 1},                    {0, 5},
        {-9, 3},                     {99991 * 3, 99991 * 5},    {65521 * 65, 65521 * 130},
    };
    std::mt19937 random(14);
    for (int i = 0; i < 300; ++i) {
        const int32_t common = int32_t(random() % 5000) + 1;
        cases.push_back({int32_t(random() % 20000) * common, int32_t(random() % 20000 + 1) * common});
    }
    for (const auto &[n, d] : cases) {
        SCOPED_TRACE(testing::Message() << n << "/" << d);
        const auto [wantN, wantD] = ReducedByEveryDivisor(n, d);
        ExpectFraction(TQXFraction(n, d), wantN, wantD);
    }
}
