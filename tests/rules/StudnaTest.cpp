/*
 * Prices wells from the decree tables in the test data and compares each figure with one worked
 * out by hand. The first fixture builds a method without a document and calls ComputeStudna
 * directly, so in edition 1 the bare table price can be seen. The second puts the well into a
 * document, where K5, KI, KP and general wear act together. Figures come out in three places that
 * have to agree: the method's own data, the result object and the quick values. Both the tables
 * and the registered rules have to be in place before a well is computed.
 */
#include "Studna.h"

#include "DecreeTables.h"
#include "Posudek.h"
#include "QXConsistList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Round.h"
#include "Rules.h"
#include "RulesSupport.h"
#include "RulesTestSupport.h"
#include "TestMethodology.h"
#include "CostKindDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace
{

// The descriptor is made once per edition and shared by later calls, so methods only borrow it. D
// may carry the bit 0x80 of a bank edition, as in 0x80 | 13 = 141.
TQXMethodDesc *StudnaDescriptor(uint8_t D)
{
    return rulestest::EditionDescriptor("STUDNA", "Studna", D);
}

using rulestest::FillWear;

class StudnaTest : public ::testing::Test
{
  protected:
    // Runs before each test, so the rules are registered repeatedly while the tables are loaded
    // anew. TearDown takes the tables away again, so that a test outside this fixture cannot come
    // to depend on them.
    void SetUp() override
    {
        RegisterRules();
        SetDecreeTables(LoadDecreeTables(std::string(VALMERO_TEST_DATA_DIR) + "/decree"));
    }
    void TearDown() override { SetDecreeTables(nullptr); }

    // The kinds are 0 dug, 1 drilled, 2 driven and 3 combined. The caller owns the method, while
    // descriptor and variant are shared. The data class has to be set before the items, since
    // their names belong to it.
    std::unique_ptr<TQXMethod> Well(uint8_t D, uint8_t typ, double depth, uint16_t profile = 0)
    {
        auto method = std::make_unique<TQXMethod>();
        method->Descriptor = StudnaDescriptor(D);
        method->Variant = GetStudnaVariant();
        method->Data.SetDataClass(GetStudnaVariant()->InputClass);
        method->Data.SetByte("Typ", typ);
        method->Data.SetDouble("Hloubka", depth);
        method->Data.SetWord("Prumer", profile);
        return method;
    }
    // Each call replaces the result object, so what R reads belongs to the last well computed;
    // check one well before computing the next. The quick values are a single object passed to
    // every call.
    double Compute(TQXMethod *method)
    {
        result = std::make_unique<TQXDataClassObject>(GetStudnaVariant()->ResultClass);
        return ComputeStudna(method, values, result.get());
    }
    double R(const char *item) { return result->GetDouble(item); }

    TQuickValues values;
    std::unique_ptr<TQXDataClassObject> result;
};

// Edition 1 applies no coefficient, so the price is the tables' price.
TEST_F(StudnaTest, PriceByKindProfileAndDepth)
{
    // A dug well is priced in depth bands: 12 m is 5 x 1950 + 5 x 3810 + 10400 = 39200, and the
    // ZBYT items hold the last, partly used band, here 2 m. A drilled well has one unit price for
    // its whole depth: 25 x 1210 = 30250 at profile 150, 25 x 2380 = 59500 at 151.
    struct Case {
        const char *what;
        uint8_t typ;
        // depth is the whole well and dug the upper part of a combined one. For 20 / 6 the dug
        // part costs 9750 + 3810 = 13560 and the remaining 14 m drilled cost 14 x 1210 = 16940,
        // together 30500.
        double depth, dug;
        uint16_t profile;
        double price, zbytCena, zbytHloubka, vrtCena, vrtHloubka;
        // The first two flags go by the dug depth, so a drilled well of 25 m has neither. A
        // drilled well of profile 600 is flagged both dug and drilled, because it is priced as dug
        // but keeps its kind.
        bool great5, great10, kopana, vrtana;
    } cases[] = {
        {"dug 12 m", 0, 12, 0, 0, 39200, 10400, 2, 0, 0, true, true, true, false},
        {"dug 7 m", 0, 7, 0, 0, 17370, 7620, 2, 0, 0, true, false, true, false},
        {"dug 4.006 m to hundredths", 0, 4.006, 0, 0, 7819.5, 7819.5, 4.01, 0, 0, false, false, true, false},
        {"drilled 150 / 25 m: band 1", 1, 25, 0, 150, 30250, 0, 0, 30250, 25, false, false, false, true},
        {"drilled 151 / 25 m: band 2", 1, 25, 0, 151, 59500, 0, 0, 59500, 25, false, false, false, true},
        {"drilled 301 / 10 m: band 0", 1, 10, 0, 301, 23550, 0, 0, 23550, 10, false, false, false, true},
        {"drilled 600 as dug", 1, 12, 0, 600, 39200, 10400, 2, 0, 0, true, true, true, true},
        {"driven, any profile", 2, 30, 0, 400, 49200, 0, 0, 49200, 30, false, false, false, true},
        {"combined 20 / 6 / 100", 3, 20, 6, 100, 30500, 3810, 1, 16940, 14, true, false, true, true},
        {"combined 600: dug part alone", 3, 20, 6, 600, 13560, 3810, 1, 0, 0, true, false, true, true},
    };
    for (const Case &c : cases) {
        auto m = Well(1, c.typ, c.depth, c.profile);
        if (c.dug)
            m->Data.SetDouble("Hloubka kop", c.dug);
        EXPECT_DOUBLE_EQ(Compute(m.get()), c.price) << c.what;
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("Cena"), c.price) << c.what;
        EXPECT_DOUBLE_EQ(R("ZAKLADNI CENA"), c.price) << c.what;
        EXPECT_DOUBLE_EQ(R("ZBYT CENA"), c.zbytCena) << c.what;
        EXPECT_DOUBLE_EQ(R("ZBYT HLOUBKA"), c.zbytHloubka) << c.what;
        EXPECT_DOUBLE_EQ(R("VRT CENA"), c.vrtCena) << c.what;
        EXPECT_DOUBLE_EQ(R("VRT HLOUBKA"), c.vrtHloubka) << c.what;
        EXPECT_EQ(result->GetBool("IS GREAT FIVE"), c.great5) << c.what;
        EXPECT_EQ(result->GetBool("IS GREAT TEN"), c.great10) << c.what;
        EXPECT_EQ(result->GetBool("IS KOPANA"), c.kopana) << c.what;
        EXPECT_EQ(result->GetBool("IS VRTANA"), c.vrtana) << c.what;
        EXPECT_EQ(result->GetBool("IS KOMBINOVANA"), c.typ == 3) << c.what;
    }
    // The 12 m well reaches past 10 m, so both full bands are in use: C5 and C10 are five metres
    // at J5 and J10.
    auto m = Well(1, 0, 12);
    Compute(m.get());
    EXPECT_DOUBLE_EQ(R("KONST J5"), 1950);
    EXPECT_DOUBLE_EQ(R("KONST J10"), 3810);
    EXPECT_DOUBLE_EQ(R("KONST C5"), 9750);
    EXPECT_DOUBLE_EQ(R("KONST C10"), 19050);
    EXPECT_EQ(QXToUtf8(result->GetString("NAZEV TYPU STUDNY")), "Kopaná");
    EXPECT_EQ(result->GetByte("PARAGRAF"), 10);
}

TEST_F(StudnaTest, PumpsByClassAndBand)
{
    struct Case {
        const char *what;
        uint8_t typ;
        double depth;
        uint16_t profile;
        // Numbers of pumps, not types: two hand pumps at 2772 add 5544. An electric count of 0 and
        // a hand count of 255 both give a unit price of 0 and a cleared flag.
        uint8_t man, el;
        // Unit prices depend on the class of the well and its depth band. Profile 600 falls in
        // class 0 like a dug well, and its 8 m are priced in dug bands too: 9750 + 3 x 3810.
        double jcmp, jcep, price;
    } cases[] = {
        // dug 12 m: band 2, class 0
        {"dug 12 m", 0, 12, 0, 2, 1, 2772, 11990, 39200 + 2 * 2772 + 11990},
        {"dug 3 m", 0, 3, 0, 1, 0, 1210, 0, 5850 + 1210},
        // 255 is no pump
        {"no hand pump", 0, 3, 0, 255, 1, 0, 9480, 5850 + 9480},
        {"drilled 600 as dug, class 0", 1, 8, 600, 1, 1, 2054, 10780, 9750 + 3 * 3810 + 2054 + 10780},
        {"drilled class 2 band 2", 1, 21, 200, 1, 1, 2770, 12840, 21 * 2380 + 2770 + 12840},
        {"drilled class 1 band 1", 1, 12, 100, 1, 1, 2410, 12720, 12 * 1210 + 2410 + 12720},
    };
    for (const Case &c : cases) {
        auto m = Well(1, c.typ, c.depth, c.profile);
        m->Data.SetByte("Man pumpa", c.man);
        m->Data.SetByte("El pumpa", c.el);
        EXPECT_DOUBLE_EQ(Compute(m.get()), c.price) << c.what;
        EXPECT_DOUBLE_EQ(R("JCMP"), c.jcmp) << c.what;
        EXPECT_DOUBLE_EQ(R("JCEP"), c.jcep) << c.what;
        EXPECT_EQ(result->GetBool("IS MAN PUMPA"), c.jcmp != 0) << c.what;
        EXPECT_EQ(result->GetBool("IS EL PUMPA"), c.jcep != 0) << c.what;
    }
}

TEST_F(StudnaTest, DryWell)
{
    // a dry dug well keeps 20 %, a dry drilled one nothing
    auto dug = Well(1, 0, 4);
    dug->Data.SetBool("Slouzi trvale", false);
    EXPECT_DOUBLE_EQ(Compute(dug.get()), 1560);
    EXPECT_TRUE(result->GetBool("IS SUCHA"));
    // The cut to 20 % shows in ZCU, 7800 x 0.2 = 1560, while this figure stays uncut. For the
    // drilled well below it drops to 0 as well, and the table price of 9750 remains in ZC.
    EXPECT_DOUBLE_EQ(values.NakladovaBezUprav, 7800);
    EXPECT_DOUBLE_EQ(values.ZCU, 1560);
    auto drilled = Well(1, 1, 10, 100);
    drilled->Data.SetBool("Slouzi trvale", false);
    EXPECT_DOUBLE_EQ(Compute(drilled.get()), 0);
    EXPECT_DOUBLE_EQ(values.NakladovaBezUprav, 0);
    EXPECT_DOUBLE_EQ(values.ZC, 9750);
}

TEST_F(StudnaTest, SeparateWearOfPumpsAndDrilledPart)
{
    // With the general wear at 0 the price loses just the pumps' own and the drilled part's
    // own wear.
    auto m = Well(1, 3, 20, 100);
    m->Data.SetDouble("Hloubka kop", 6);
    m->Data.SetByte("Man pumpa", 1); // class 1, band 1: 2410
    m->Data.SetBool("Is opotrebeni pumpy", true);
    m->Data.SetDouble("Opotrebeni pump", 50);
    m->Data.SetBool("Is opotrebeni kombi", true);
    m->Data.SetDouble("Opotrebeni kombi", 10);
    // The base of 32910 splits into three parts that wear apart: pumps 2410, drilled part 16940
    // and the remaining 13560, which alone takes the general wear.
    const double price = Compute(m.get());
    EXPECT_DOUBLE_EQ(R("ZAKLADNI CENA"), 30500 + 2410);
    EXPECT_DOUBLE_EQ(R("PUMPY CENA"), 2410);
    // The wear items hold the amount lost, not what is left. The drilled part loses 1694 and keeps
    // 15246; at 50 % the pumps' two amounts happen to be equal.
    EXPECT_DOUBLE_EQ(R("OPOTREBENI PUMP CENA"), 1205);
    EXPECT_DOUBLE_EQ(R("VRT CENA UPR"), 16940);
    EXPECT_DOUBLE_EQ(R("OPOTREBENI KOMBI CENA"), 1694);
    EXPECT_TRUE(result->GetBool("IS SPECIAL OPOTREBENI"));
    EXPECT_DOUBLE_EQ(R("V CENA"), 30500 + 2410 - 2410 - 16940);
    // The general wear is read back rather than assumed, so the expected price holds for whatever
    // percentage was used. The worn rest is rounded to hundredths before the other two parts are
    // added.
    const double w = values.Opotrebeni;
    const double rest = std::floor((1 - w * 0.01) * 13560 * 100 + 0.5) / 100;
    EXPECT_NEAR(price, rest + 1205 + 15246, 1e-6);
    // the drilled part of a combined well of a wide profile is not priced, so nothing is worn
    auto wide = Well(1, 3, 20, 600);
    wide->Data.SetDouble("Hloubka kop", 6);
    wide->Data.SetBool("Is opotrebeni kombi", true);
    wide->Data.SetDouble("Opotrebeni kombi", 10);
    Compute(wide.get());
    EXPECT_DOUBLE_EQ(R("VRT CENA UPR"), 0);
    // The input asks for separate wear, but with no drilled price the result flag must stay off.
    EXPECT_FALSE(result->GetBool("IS OPOTREBENI KOMBI"));
}

TEST_F(StudnaTest, CoefficientsByEdition)
{
    // edition 1: no coefficient; 2: K5 only; 3 on: Ki and KP too; the bank never applies KP
    struct Case {
        uint8_t D;
        bool koef, ki, kp;
        uint64_t bits;
    } cases[] = {
        {1, false, false, false, 0},
        {2, true, false, false, QV_K5},
        {3, true, true, true, QV_K5 | QV_KI | QV_KP},
        {13, true, true, true, QV_K5 | QV_KI | QV_KP},
        {0x80 | 13, true, true, false, QV_K5 | QV_KI},
    };
    for (const Case &c : cases) {
        auto m = Well(c.D, 0, 4);
        Compute(m.get());
        EXPECT_EQ(result->GetBool("IS KOEF"), c.koef) << int(c.D);
        EXPECT_EQ(result->GetBool("IS KI"), c.ki) << int(c.D);
        EXPECT_EQ(result->GetBool("IS KP"), c.kp) << int(c.D);
        // The mask leaves out the other request bits, which this test does not judge.
        EXPECT_EQ(values.Requested & (QV_K5 | QV_KI | QV_KP), c.bits) << int(c.D);
        // The mask 0x7F drops the bank bit, so 141 counts as edition 13 and gives 9. The cast to
        // int makes a failure print the edition as a number, not as a character.
        EXPECT_EQ(result->GetByte("PARAGRAF"), (c.D & 0x7F) <= 2 ? 10 : 9) << int(c.D);
    }
}

TEST_F(StudnaTest, MissingDepthPricesNothing)
{
    auto m = Well(1, 0, NAN);
    m->Data.SetByte("Man pumpa", 1);
    // The missing depth takes away the price of the well but not that of the pump, which is
    // charged as for the 3 m well: 1210. The price per metre must come out as 0, with no NaN
    // passed on.
    const double price = Compute(m.get());
    EXPECT_DOUBLE_EQ(price, 1210);
    EXPECT_FALSE(std::isnan(m->Data.GetDouble("Cena")));
    EXPECT_DOUBLE_EQ(R("BQ_JCena"), 0);
}

TEST_F(StudnaTest, CheckMessages)
{
    struct Case {
        uint8_t typ;
        double depth;
        uint16_t profile;
        std::vector<std::pair<std::string, std::string>> errors;
    } cases[] = {
        {0, 5, 0, {}},
        {0, 0, 0, {{"Chybí hloubka studny.", "Hloubka"}}},
        {0, NAN, 0, {{"Chybí hloubka studny.", "Hloubka"}}},
        // a negative depth is not reported
        {0, -3, 0, {}},
        {1, 5, 0, {{"Chybí profil studny.", "Prumer"}}},
        {1, 0, 0, {{"Chybí hloubka studny.", "Hloubka"}, {"Chybí profil studny.", "Prumer"}}},
        // the profile of driven and combined wells is not tested
        {2, 5, 0, {}},
        {3, 5, 0, {}},
    };
    for (const Case &c : cases) {
        auto m = Well(13, c.typ, c.depth, c.profile);
        // Without a complete wear record its own messages would mix with those expected here.
        FillWear(m.get());
        TQXConsistList list;
        // The check returns 0 in these cases even when it lists errors, so the outcome has to be
        // read from the list.
        EXPECT_EQ(CheckStudna(m.get(), list), 0);
        std::vector<std::pair<std::string, std::string>> got;
        for (unsigned i = 0; i < list.Count(); ++i)
            if (list.GetItem(i).Kind == ciError)
                got.emplace_back(QXToUtf8(list.GetItem(i).Text), QXToUtf8(list.GetItem(i).Where));
        EXPECT_EQ(got, c.errors) << int(c.typ) << " " << c.depth;
    }
}

TEST_F(StudnaTest, RegisteredVariant)
{
    TQXMVariant *v = GetStudnaVariant();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(QXToUtf8(v->Id), "Studna");
    EXPECT_EQ(v->Kind, 13);
    EXPECT_EQ(v->ImageIndex, 16);
    EXPECT_EQ(QXToUtf8(v->Template), "BQ Věcná hodnota KOS");
    std::unique_ptr<TQXDataObject> data(TQXDataClassObject::CreateDCO(v->InputClass));
    // This default matters: a new well that started as false would be priced as dry.
    EXPECT_TRUE(data->GetBool("Slouzi trvale"));
    EXPECT_EQ(data->GetByte("Typ"), 0);
    for (const char *sub : {"KP", "Pamatka", "Opotrebeni", "Nedostavba", "Radon", "VPodil"})
        EXPECT_NE(data->GetDataObject(sub), nullptr) << sub;
}

// A well valued in a document, where K5 is 1.2 and KP comes from the municipality.
class StudnaDocumentTest : public rulestest::CostKindTest
{
  protected:
    rulestest::TCostKindMethodology &Methodology() override
    {
        // 141 is 0x80 | 13, the bank's form of edition 13; 16 is an edition without that bit.
        static const int editions[] = {16, 141};
        static rulestest::TCostKindMethodology m = rulestest::MakeCostKindMethodology(
            206, "STUDNA DOC", editions, [] { return std::vector<TQXMVariant *>{GetStudnaVariant()}; });
        return m;
    }
    TQXMethod *DugWell(int edition)
    {
        TQXMethod *m = Add(edition, GetStudnaVariant());
        m->Data.SetByte("Typ", 0);
        m->Data.SetDouble("Hloubka", 12);
        return m;
    }
};

// Dug 12 m with one hand pump worn apart by half and the general wear of 20 %.
TEST_F(StudnaDocumentTest, CoefficientsAndSeparatePumpWearCarryThroughTheChain)
{
    // Replaces the document's default municipality, since KP depends on it and the test needs Ki x
    // KP to differ from 1.
    review->Data.SetDword("Kód obce"_cz, 110050);
    TQXMethod *m = DugWell(16);
    m->Data.SetByte("Man pumpa", 1);
    m->Data.SetBool("Is opotrebeni pumpy", true);
    m->Data.SetDouble("Opotrebeni pump", 50);
    rulestest::FillWear(m);
    const double price = Compute(m);
    // The coefficients are multiplied in long double, so that the product loses no digits before
    // it is rounded to hundredths.
    const long double K5 = m->Result.GetDouble("K5"), Ki = m->Result.GetDouble("KI"), Kp = m->Result.GetDouble("KP");
    EXPECT_DOUBLE_EQ(static_cast<double>(K5), 1.2);
    EXPECT_TRUE(m->Result.GetBool("IS KP"));
    // If the product were 1, the figures below would match even with both coefficients ignored, so
    // the test stops here.
    ASSERT_NE(static_cast<double>(Ki * Kp), 1.0) << "the figure must see Ki and KP at work";
    const double base = 39200 + 2772;
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("ZAKLADNI CENA"), base);
    const double adjusted = RoundToCents(static_cast<double>(base * K5 * Ki * Kp));
    EXPECT_DOUBLE_EQ(values.ZCU, adjusted);
    EXPECT_DOUBLE_EQ(values.NakladovaBezUprav, RoundToCents(static_cast<double>(base * K5 * Ki)));
    // the pumps and their wear in haléře, as the report prints the parts that add up to the price
    const double pumps = RoundToCents(static_cast<double>(2772 * K5 * Ki * Kp));
    EXPECT_NEAR(m->Result.GetDouble("PUMPY CENA"), pumps, 1e-6);
    EXPECT_NEAR(m->Result.GetDouble("V CENA"), adjusted - pumps, 1e-6);
    // FillWear sets an age of 10 in a total life of 50, hence 20 %.
    EXPECT_DOUBLE_EQ(values.Opotrebeni, 20);
    const double worn = RoundToCents(0.8 * (adjusted - pumps));
    EXPECT_NEAR(m->Result.GetDouble("V CENA PO OPOTREBENI"), worn, 1e-6);
    // The pumps escape the 20 % and lose half of their own price, and that loss is rounded by
    // itself before it is subtracted.
    const double expected = worn + pumps - RoundToCents(pumps * 0.5);
    EXPECT_NEAR(price, expected, 1e-6);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Cena"), price);
    EXPECT_DOUBLE_EQ(values.CC, price);
    // The cost figures exclude KP, so it is divided out of the price again.
    EXPECT_NEAR(values.NakladovaCena, price / static_cast<double>(Kp), 1e-6);
    EXPECT_DOUBLE_EQ(values.NakladovaBezOpotrebeni, RoundToHundredths(adjusted / static_cast<double>(Kp)));
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("BQ_JCena"), RoundToHundredths(price / 12));
    // the price is worn already: the bank's value is the price itself
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("BQ_VHS"), price);
}

TEST_F(StudnaDocumentTest, BankFiguresFollowTheDocumentsBuildingState)
{
    // A function is passed instead of a well, so the helper can make wells of the bank edition
    // itself.
    ExpectBankFiguresByBuildingState([&] { return DugWell(141); }, "O CENA", &RoundToThousands);
}

} // namespace
