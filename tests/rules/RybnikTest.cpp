// Ponds and water works: the land under the water, the age coefficient, the dam, outlet
// structure, spillway and drains, the coefficients of a fish pond and the checks.
#include "Rybnik.h"
#include "CostKindDocument.h"
#include "QXConsistList.h"
#include "QXExpression.h"
#include "QXList.h"
#include "Round.h"
#include "RulesTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

// Each test builds its ponds with Pond, adds the sizes with Dam and lets the inherited Compute or
// Messages run the rules. The outcome is read from the method's Data and Result and from the
// inherited quick values.
class RybnikTest : public rulestest::CostKindTest
{
  protected:
    rulestest::TCostKindMethodology &Methodology() override
    {
        // The editions that the cases pass to Pond; a case for another edition needs its number
        // here too. The methodology below is static, so it is built on the first call and shared
        // by the tests of this fixture.
        static const int editions[] = {3, 5, 6, 10, 11, 13};
        static rulestest::TCostKindMethodology m = rulestest::MakeCostKindMethodology(
            204, "RYBNIK", editions, [] { return std::vector<TQXMVariant *>{GetRybnikVariant()}; });
        return m;
    }
    // A pond of the kind with a dam of height H = crest + depth.
    TQXMethod *Pond(int edition, uint8_t kind, const char *area)
    {
        TQXMethod *m = Add(edition, GetRybnikVariant());
        m->Data.SetByte("Druh", kind);
        m->Data.SetExpression("Rozloha", TQXExpression(area));
        return m;
    }
    // The dam's full height H is not among these four: the tests expect H = min(height, 2) +
    // depth. Height 3 with depth 1.5 gives H = 3.5, not 4.5.
    void Dam(TQXMethod *m, double length, double crest, double height, double depth)
    {
        m->Data.SetDouble("Delka hraze", length);
        m->Data.SetDouble("Sirka koruny", crest);
        m->Data.SetDouble("Vyska hraze", height);
        m->Data.SetDouble("Hloubka vody", depth);
    }
};

TEST_F(RybnikTest, LandUnderTheWaterByEdition)
{
    struct Case {
        const char *what;
        int D;
        uint8_t kind;
        bool marsh, nearby;
        double unit;
    } cases[] = {
        {"edition 3, large reservoir", 3, 2, false, false, 0.5},
        {"edition 5, pond", 5, 0, false, false, 3},
        {"edition 6, pond away from the municipality", 6, 1, false, false, 30},
        {"edition 10, pond near the municipality", 10, 0, false, true, 60},
        {"edition 11, large reservoir", 11, 2, false, false, 40},
        {"edition 10, marsh at most 7 Kč", 10, 2, true, false, 7},
        {"edition 13: no land part", 13, 2, false, false, 0},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Pond(c.D, c.kind, "1000");
        // Both flags are written in each case, so no row depends on their defaults. The marsh flag
        // lowers the unit price: KpCorrectionAndShare gets 30 Kč per m2 for the same kind and
        // edition without it, against 7 here.
        m->Data.SetBool("Is bazina", c.marsh);
        m->Data.SetBool("Poloha poz", c.nearby);
        Compute(m);
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("Jed cena pozemku"), c.unit) << c.what;
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("Cena pozemku"), RoundToCents(1000 * c.unit)) << c.what;
        // For kind 2 the land is the whole price, so Cena must equal it, down to 0 in edition 13.
        // The other kinds are left out because a dam belongs to their price.
        if (c.kind == 2) {
            EXPECT_DOUBLE_EQ(m->Data.GetDouble("Cena"), RoundToCents(1000 * c.unit)) << c.what;
            EXPECT_FALSE(m->Result.GetBool("Is nadrz")) << c.what;
        }
    }
}

TEST_F(RybnikTest, AgeAndStateCoefficient)
{
    bool none[16] = {}, all[16], worn[8] = {};
    std::fill(std::begin(all), std::end(all), true);
    // The percentage starts at 100 - 2 x age: 80 at 10, 48 at 26. At 45 that would be 10, which
    // the floor lifts to 20, or to 12 before edition 6. Surcharges start at 26, so at 25 setting
    // all of them still gives 50.
    struct Case {
        const char *what;
        uint8_t D;
        uint32_t age;
        const bool *surcharges;
        double percent;
    } cases[] = {
        {"age 10", 6, 10, none, 80},
        {"age 25: no surcharges", 6, 25, all, 50},
        {"age 26: every surcharge of edition 6", 6, 26, all, 48 + 44},
        {"age 26: the ten surcharges before edition 6", 5, 26, all, 48 + 23},
        {"age 45: floor 20", 6, 45, none, 20},
        {"age 45: floor 12 before edition 6", 5, 45, none, 12},
        {"an age whose double leaves 16 bits keeps the floor", 6, 40000, none, 20},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(GetRybnikAgePercent(c.D, c.age, c.surcharges, worn), c.percent) << c.what;
    // Deductions, unlike surcharges, count at age 10 already. All eight together leave 56 in
    // edition 6 and 66 in edition 5, both far above the floor, so the sums themselves are tested.
    bool deductions[8];
    std::fill(std::begin(deductions), std::end(deductions), true);
    EXPECT_DOUBLE_EQ(GetRybnikAgePercent(6, 10, none, deductions), 80 - 24);
    EXPECT_DOUBLE_EQ(GetRybnikAgePercent(5, 10, none, deductions), 80 - 14);
}

TEST_F(RybnikTest, DamOutletSpillwayAndDrains)
{
    struct Case {
        const char *what;
        double height, depth, spillway;
        bool outlet;
        // The unit price follows 300 + 100 x H, held between 500 and 1200: H = 3.5 gives 650, H =
        // 1 would give 400 and becomes 500, H = 9.5 would give 1250 and becomes 1200.
        double unit, outletPrice, spillwayPrice;
    } cases[] = {
        {"H = 3.5", 3, 1.5, 0.6, true, 650, 60000, 0},
        {"H = 1: at least 500", 0, 1, 2.1, false, 500, 0, 100000},
        {"H = 9.5: at most 1200", 2, 7.5, 1, true, 1200, 60000 + 165000 + 75000, 80000},
        {"outlet at 6 m", 0, 6, 0, true, 900, 210000, 0},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Pond(5, 1, "10000");
        Dam(m, 100, 4, c.height, c.depth);
        m->Data.SetBool("Kbel", c.outlet);
        m->Data.SetDouble("Preliv", c.spillway);
        Compute(m);
        // H is worked out here from the inputs, with the height capped at 2. In the first row the
        // volume is then 11 x 210 = 2310 m3; the 4 in the formula is the crest width.
        const double H = std::min(c.height, 2.0) + c.depth;
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("Jed cena hraze"), c.unit) << c.what;
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("Objem hraze"), (2 * H + 4) * (0.6 * 100 * H)) << c.what;
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("Cena kbel"), c.outletPrice) << c.what;
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("Cena preliv"), c.spillwayPrice) << c.what;
        // A spillway of 0.6 is entered but priced at 0, and the flag must then be off: it goes by
        // the price, not by the input.
        EXPECT_EQ(m->Result.GetBool("Is preliv"), c.spillwayPrice != 0) << c.what;
    }
    // An unknown dam type must not stop the calculation. The volume is 0 and the name empty, so
    // only the drains are left in the reproduction price.
    TQXMethod *m = Pond(5, 1, "10000");
    m->Data.SetByte("Typ hraze", 7); // no such dam type
    Dam(m, 100, 4, 1, 1);
    auto drain = [&](uint8_t type, double width, double length) {
        TQXDataObject *row = rulestest::AddRow(m->Data, "Stoky", TQXDataClass::FindDataClass("DC_STOKA"));
        row->SetByte("Typ", type);
        row->SetDouble("Sirka", width);
        row->SetDouble("Delka", length);
        return row;
    };
    // These rows are kept because the calculation writes prices back into them. The first costs 10
    // x 400 = 4000, the second 60, and the row of zero width adds nothing, hence 4060.
    TQXDataObject *earth = drain(0, 1.2, 10);
    TQXDataObject *piped = drain(1, 1.2, 10);
    drain(0, 0, 10);
    Compute(m);
    EXPECT_DOUBLE_EQ(earth->GetDouble("Jedn cena"), 400);
    EXPECT_DOUBLE_EQ(piped->GetDouble("Cena"), 60);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Cena stok"), 4060);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Objem hraze"), 0);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Reprodukcni cena"), 4060);
    EXPECT_EQ(QXToUtf8(m->Result.GetString("Typ hraze nazev")), "");
}

TEST_F(RybnikTest, WaterToDamRatioBandsOfKR3)
{
    // A side dam 10 m long, H = 2, crest 4: 120 m3. Usual silting (75 %) and a depth of 1 m:
    // 0.0003 m3 of water per m2 of the pond, so the area sets the ratio.
    struct Case {
        const char *area;
        // The ratio is printed on failure but not asserted. The rows sit at the band edges:
        // exactly 5 still belongs to the lower band, while 10, 20 and 100 already open the next
        // one.
        double ratio, kr3;
    } cases[] = {
        {"2000", 5, 0.5},  {"2100", 5.25, 0.6}, {"4000", 10, 0.7},   {"7999", 19.9975, 0.7},
        {"8000", 20, 0.8}, {"40000", 100, 1.0}, {"39999", 99.9975, 0.9},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Pond(5, 1, c.area);
        m->Data.SetByte("Typ hraze", 1);
        Dam(m, 10, 4, 1, 1);
        Compute(m);
        // Dam type 1 has its own volume formula: the one in DamOutletSpillwayAndDrains would give
        // 0.6 x 10 x 2 x 8 = 96 m3 for these sizes.
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("Objem hraze"), 120) << c.area;
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("KR3"), c.kr3) << c.area << " ratio " << c.ratio;
        EXPECT_TRUE(m->Result.GetBool("Is KR3")) << c.area;
    }
    // From edition 6 the band is still shown but no longer lowers the price.
    TQXMethod *later = Pond(6, 1, "2000");
    later->Data.SetByte("Typ hraze", 1);
    Dam(later, 10, 4, 1, 1);
    Compute(later);
    EXPECT_DOUBLE_EQ(later->Result.GetDouble("KR3"), 0.5);
    EXPECT_FALSE(later->Result.GetBool("Is KR3"));
}

TEST_F(RybnikTest, FishPondCoefficients)
{
    TQXMethod *m = Pond(13, 0, "20000");
    Dam(m, 200, 3, 1, 1.5); // H = 2.5, volume 0.6 x 200 x 2.5 x 8 = 2400 m3
    m->Data.SetWord("Stari", 30);
    // Surcharge 0 is the 8 points in KR1 below; it counts because 30 years is past the limit of
    // 25.
    m->Data.SetBool("Prirazky", true, 0);
    m->Data.SetByte("Vyznam rybnika", 6);
    m->Data.SetDouble("Zasobeni vodou", 100000);
    m->Data.SetByte("Prutok", 1);
    m->Data.SetByte("Zacleneni", 1);
    m->Data.SetByte("Kontaminace", 1);
    Compute(m);
    // Water 4 x 1.5 x 0.0001 x 20000 x 0.75 = 9 m3; supply 100000 / 9: the highest class.
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("KR1"), 0.01 * (100 - 60 + 8));
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("KR2"), 1);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("KR4"), 1.4);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("KR5"), 75 * 0.4 * 1.5 * 0.01);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("KR6"), 0.8);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("KR7"), 1.2);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("KR8"), 1);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("KR9"), 0.3);
    EXPECT_FALSE(m->Result.GetBool("Is KR3")); // from edition 6 KR3 is shown only
    EXPECT_TRUE(m->Result.GetBool("Is rybnik"));
    const double S = m->Result.GetDouble("Reprodukcni cena");
    EXPECT_DOUBLE_EQ(S, RoundToCents(550 * 2400.0)); // H = 2.5
    // KR1, KR2 and KR4 to KR9 in order, written as numbers so that the expected price does not
    // rest on the results under test. KR3 stays out of the product.
    const double K = 0.48 * 1 * 1.4 * 0.45 * 0.8 * 1.2 * 1 * 0.3;
    const double ki = m->Result.GetDouble("KI");
    // NCena is the price before KI: 1 320 000 x 0.0870912 gives 114 960.38.
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("NCena"), RoundToCents(S * K)); // no land from edition 13
    EXPECT_NEAR(m->Data.GetDouble("Cena"), RoundToCents(S * K * ki), 0.011);
    EXPECT_DOUBLE_EQ(values.CC, m->Data.GetDouble("Cena"));
    EXPECT_EQ(m->Result.GetByte("Paragraf"), 14);
}

TEST_F(RybnikTest, KpCorrectionAndShare)
{
    TQXMethod *m = Pond(10, 2, "1000"); // land only: 30 Kč per m2
    // With the automatic KP off, the correction alone makes KP: 1 + 10 / 100 = 1.1.
    m->Data.SetBool("KP.No automaticky KP", true);
    m->Data.SetDouble("KP.Korekce KP", 10);
    m->Data.SetBool("VPodil.Is vpodil", true);
    m->Data.SetDword("VPodil.Podil 1", 1);
    m->Data.SetDword("VPodil.Podil 2", 2);
    // 30 000 for the land times 1.1 is 33 000, and the share of 1/2 leaves 16 500.
    EXPECT_DOUBLE_EQ(Compute(m), 16500);
    EXPECT_TRUE(m->Result.GetBool("Is KKP"));
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("KP"), 1.1);
    EXPECT_TRUE(m->Result.GetBool("USED VPODIL"));
    EXPECT_DOUBLE_EQ(values.CenaBezOpotrebeni, 33000);
    // This figure takes the share but not KP: 30 000 / 2.
    EXPECT_DOUBLE_EQ(values.NakladovaCena, 15000);
    EXPECT_EQ(values.Requested, QV_CC);
}

TEST_F(RybnikTest, ChecksNameEachMissingValue)
{
    // Messages are compared as ordered lists, so the texts must stand in the order of the check,
    // depth before height, which differs from the arguments of Dam.
    const std::vector<std::string> dam = {"Chybí vyplněna délka hráze.", "Chybí vyplněna šířka koruny hráze.",
                                          "Chybí vyplněna hloubka vody u výpusťního zařízení.",
                                          "Chybí vyplněna výška hráze."};
    struct Case {
        const char *what;
        uint8_t kind;
        const char *area;
        bool fill;
        std::vector<std::string> messages;
    } cases[] = {
        {"reservoir without area", 2, "0", false, {"Chybí vyplněna rozloha rybníka."}},
        {"small reservoir without dam", 1, "100", false, dam},
        {"fish pond complete", 0, "100", true, {}},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Pond(13, c.kind, c.area);
        // A fish pond needs the water supply besides the dam; the small reservoir above is not
        // asked for it.
        if (c.fill) {
            Dam(m, 10, 2, 1, 1);
            m->Data.SetDouble("Zasobeni vodou", 500);
        }
        EXPECT_EQ(Messages(m), c.messages) << c.what;
    }
    TQXMethod *m = Pond(13, 0, "100");
    Dam(m, 10, 2, 1, 1);
    TQXDataObject *row = rulestest::AddRow(m->Data, "Stoky", TQXDataClass::FindDataClass("DC_STOKA"));
    row->SetDouble("Sirka", 0);
    row->SetDouble("Delka", 0);
    // 0xFFFF is reported as a missing age. The complete pond above sets no age and gets no
    // message, so the default is a different value.
    m->Data.SetWord("Stari", 0xFFFF);
    EXPECT_EQ(Messages(m), (std::vector<std::string>{"Chybí vyplněno stáří rybníka.", "Chybí vyplněna šířka stoky.",
                                                     "Chybí vyplněna délka stoky.",
                                                     "Chybí vyplněna položka zásobení rybníka vodou."}));
}

} // namespace
