/*
 * Looks up land prices by decree edition and numeric code and compares them with known rows. The
 * fixture installs tables loaded from the test data directory before a test and withdraws them
 * after it, so the lookups depend on that shared setting and not on an argument. A found pair
 * returns no message and fills the price; an unknown pair returns a message and a zero price. The
 * last test hands malformed table text to a helper that expects the refusal.
 */
#include "Bpej.h"
#include "DecreeTableErrors.h"
#include "DecreeTables.h"

#include "QXException.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class BpejTest : public ::testing::Test
{
  protected:
    void SetUp() override { SetDecreeTables(LoadDecreeTables(std::string(VALMERO_TEST_DATA_DIR) + "/decree")); }
    void TearDown() override { SetDecreeTables(nullptr); }
};

TEST_F(BpejTest, PricesByEditionTableAndFixedRows)
{
    struct Case {
        uint8_t D;
        int32_t code;
        double price;
    } cases[] = {
        // the first rows of the three tables
        {1, 100, 12.44}, {5, 110, 11.10}, {3, 112, 9.42}, {4, 300, 12.78},
        {6, 100, 12.52}, {12, 110, 11.13}, {16, 112, 9.58}, {9, 300, 13.53},
        {13, 100, 14.62}, {14, 110, 13.02}, {15, 112, 11.23}, {13, 300, 15.78},
        // editions 2 and 3 read 75202 as 75201
        {3, 75202, 3.61}, {2, 75202, 3.61}, {3, 75201, 3.61},
        // the fixed price wins over table 3's 3.65 under 14 and 15, not under 13
        {15, 45111, 3.37}, {14, 45111, 3.37}, {13, 45111, 3.65},
        {14, 71100, 8.60}, {15, 45211, 3.44},
        // 53939 is fixed under 8-12 and 16 only
        {12, 53939, 0.74}, {16, 53939, 0.74}, {8, 53939, 0.74}, {7, 53939, 2.01},
        // the bank bit does not choose the table
        {0x80 | 15, 45111, 3.37}, {0x80 | 16, 100, 12.52},
    };
    for (const Case &c : cases) {
        // Starts from a value no row holds, so a lookup that reports success without writing the
        // price fails the comparison.
        double price = -1;
        EXPECT_EQ(GetBpejBasePrice(c.D, c.code, price), nullptr) << int(c.D) << " " << c.code;
        EXPECT_DOUBLE_EQ(price, c.price) << int(c.D) << " " << c.code;
    }
    // the table's value times 0.01, not a rounded literal
    double price = 0;
    GetBpejBasePrice(3, 112, price);
    // Compares exactly, because EXPECT_DOUBLE_EQ above would let a difference in the last few bits
    // pass.
    EXPECT_EQ(price, 942 * 0.01);
}

TEST_F(BpejTest, UnknownCodeGivesTheMessageAndZero)
{
    struct Case {
        uint8_t D;
        int32_t code;
    } cases[] = {{4, 75202}, {1, 99999}, {16, 0}, {13, 53939}, {0, 100}, {17, 100}, {8, 53948}};
    for (const Case &c : cases) {
        double price = 5;
        const char *message = GetBpejBasePrice(c.D, c.code, price);
        ASSERT_NE(message, nullptr) << int(c.D) << " " << c.code;
        EXPECT_STREQ(message, "BPEJ nenalezena.");
        EXPECT_EQ(price, 0);
    }
}

TEST_F(BpejTest, DamagedTablesAreRefused)
{
    // Prices in bpej.csv are whole hundredths, so 12.44 is written 1244, while bpej_pevne.csv
    // takes 3.37 directly. Codes must rise strictly, and the ranges 1-5 and 5-6 collide at 5.
    struct Case {
        const char *file;
        const char *text;
        const char *message;
    } cases[] = {
        {"bpej.csv", "od,do,bpej,cena\n1,5,300,1278\n1,5,110,1110\n", "řádek 3: kódy BPEJ musí ve skupině vydání stoupat"},
        {"bpej.csv", "od,do,bpej,cena\n1,5,110,1110\n1,5,110,1110\n", "řádek 3: kódy BPEJ musí"},
        {"bpej.csv", "od,do,bpej,cena\n1,5,100000,1\n", "pole \"bpej\": 100000 leží mimo rozsah"},
        {"bpej.csv", "od,do,bpej,cena\n1,5,100,12.44\n", "pole \"cena\": \"12.44\" není celé číslo"},
        {"bpej.csv", "od,do,bpej,cena\n1,5,100,1244\n5,6,110,1\n", "řádek 3: rozsah vydání 5 až 6 se překrývá"},
        {"bpej_pevne.csv", "od,do,bpej,cena\n14,15,45111,3.37\n14,15,45111,3.38\n", "řádek 3: BPEJ 45111 už"},
        {"bpej_pevne.csv", "od,do,bpej,cena\n14,15,45111,\n", "pole \"cena\" nesmí být prázdné"},
    };
    for (const Case &c : cases)
        rulestest::ExpectTableRefused(c.file, c.text, c.message);
}

} // namespace
