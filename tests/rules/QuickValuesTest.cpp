/*
 * Fixes the bit number behind the QV_ flags and checks what one calculation does to the global
 * QuickValues. The second test fills that global by hand, runs Calc on it and reads it back, so
 * the seeding has to come before the call.
 */
#include "QuickValues.h"

#include "../model/ModelDoubles.h"

#include <gtest/gtest.h>

namespace
{

// The bit numbers are shared with the status bar and the report functions.
TEST(QuickValuesTest, BitsStandForTheirFields)
{
    const std::pair<uint64_t, int> bits[] = {
        {QV_ZC, 0},
        {QV_ZCU, 1},
        {QV_OP, 2},
        {QV_OA, 3},
        {QV_OL, 4},
        {QV_CC, 5},
        {QV_K1, 6},
        {QV_K5, 10},
        {QV_KI, 11},
        {QV_KP, 12},
        {QV_AM, 13},
        {QV_JC, 14},
        {QV_JM, 15},
        {QV_ROZESTAVENOST, 16},
        {QV_VH_STAVBY, 17},
        {QV_VH_POZEMKU, 18},
        {QV_VH_CELKEM, 19},
        {QV_PH, 20},
        {QV_VYNOS, 21},
        {QV_OC, 22},
        {QV_ZP, 23},
        {QV_UP, 24},
        {QV_PRIJMY, 25},
        {QV_NAKLADY, 26},
        {QV_ZISK, 27},
        {QV_KAPITALIZACE, 28},
        {QV_HODNOTA_POZEMKU, 30},
        {QV_PLOCHA, 31},
    };
    // The one is widened to 64 bits before the shift because the numbers go up to 31, and the
    // panel bits below to 50.
    for (auto [bit, number] : bits)
        EXPECT_EQ(bit, uint64_t(1) << number) << number;
    EXPECT_EQ(QV_TOOL_PANELS, (uint64_t(1) << 48) | (uint64_t(1) << 49) | (uint64_t(1) << 50));
}

TEST(QuickValuesTest, AComputationLeavesTheFieldsItDoesNotWrite)
{
    TQXReview review(doubles::Trevanka());
    TQXObject *object = doubles::AddObject(review, "SG_OBJEKTY");
    TQXMethod *method = object->GetMethod(0);
    method->Data.SetDouble("Cena", 250);
    QuickValues.ZC = 1234;
    QuickValues.K5 = 1.1;
    // Seeded with bits 0 and 10, value 1025. Expecting exactly QV_CC, value 32, afterwards shows
    // that Calc replaces the mask instead of adding to it.
    QuickValues.Requested = QV_ZC | QV_K5;
    EXPECT_DOUBLE_EQ(method->Calc(QuickValues), 250);
    EXPECT_EQ(QuickValues.Requested, QV_CC); // the test computation requests bit 5 only
    EXPECT_DOUBLE_EQ(QuickValues.CC, 250);
    EXPECT_DOUBLE_EQ(QuickValues.ZC, 1234);
    EXPECT_DOUBLE_EQ(QuickValues.K5, 1.1);
}

} // namespace
