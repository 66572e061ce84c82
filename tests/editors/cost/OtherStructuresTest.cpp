// Layout tables and derivations of the frames of wells, outdoor works, other structures,
// engineering and cemetery structures, ponds, easements, price corrections and the decree
// income method.
#include "OtherStructures.h"
#include "CostTestSupport.h"
#include "EasementLayout.h"
#include "IncomeLayout.h"
#include "PondLayout.h"

#include "Hrbitov.h"
#include "QXDefs.h"
#include "QXExpression.h"
#include "QXFormat.h"
#include "QXSelectionTable.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace costtest;

namespace {

// Stands for a number that was not entered. NaN differs even from itself, so results that may be
// NaN cannot be checked with a plain EXPECT_EQ.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Collects the IDs in table order up to the end marker, which is left out. A null table gives an
// empty vector, but a table without the marker would be read past its end.
std::vector<int> Ids(const SelItem *table)
{
    std::vector<int> ids;
    for (; table && table->id != SEL_TABLE_END; ++table)
        ids.push_back(table->id);
    return ids;
}

// Going through UTF-8 lets the Czech texts be compared with ordinary string literals and printed
// readably when a check fails.
std::string Text(const TQXString &s)
{
    return QXToUtf8(s);
}

}  // namespace

// One table covers five kinds of structure, because they share one function and differ in which
// sub-frames they call and with what modes.
TEST(OtherStructuresTest, SubFramesByDecreeIndex)
{
    struct Case {
        TOtherKind kind;
        uint8_t D;
        int monument, radon, income;
        TKPCall kp;
        int wear;
        bool kpRow;
    };
    // The default value means no coefficient call. It is the expected result for outdoor works and
    // other structures, whose rows leave the call out of this step.
    const TKPCall none{};
    const Case cases[] = {
        // the well: SetupLayout without the inflation selection under 1 and 2
        {TOtherKind::Studna, 1, 2, 0, 0, {true, 0, 0, false}, 1, true},
        {TOtherKind::Studna, 2, 1, 0, 0, {true, 0, 0, false}, 1, true},
        {TOtherKind::Studna, 3, 1, 1, 0, {true, 1, 0, true}, 1, true},
        {TOtherKind::Studna, 4, 0, 1, 0, {true, 1, 0, true}, 1, true},
        {TOtherKind::Studna, 5, 0, 1, 0, {true, 2, 0, true}, 1, true},
        {TOtherKind::Studna, 7, 0, 1, 0, {true, 2, 1, true}, 1, true},
        {TOtherKind::Studna, 9, 0, 1, 0, {true, 2, 2, true}, 1, true},
        {TOtherKind::Studna, 10, 0, 1, 0, {true, 2, 3, true}, 1, true},
        {TOtherKind::Studna, 12, 0, 1, 0, {true, 2, 4, true}, 1, true},
        {TOtherKind::Studna, 13 + 128, 0, 1, 0, {true, 0, 0, true}, 3, true},
        // engineering and cemetery: the inflation selection shown under 1 and 2
        {TOtherKind::Ing, 1, 2, 0, 0, {true, 0, 0, true}, 1, true},
        {TOtherKind::Hrbitov, 2, 1, 0, 0, {true, 0, 0, true}, 1, true},
        {TOtherKind::Hrbitov, 6, 0, 1, 0, {true, 2, 1, true}, 1, true},
        // outdoor works: the coefficients follow the type choice
        {TOtherKind::Uprava, 3, 1, 1, 0, none, 1, true},
        {TOtherKind::Uprava, 4 + 128, 0, 1, 0, none, 3, true},
        {TOtherKind::JinaStavba, 1, 2, 0, 1, none, 1, true},
        {TOtherKind::JinaStavba, 3, 1, 1, 2, none, 1, true},
        {TOtherKind::JinaStavba, 5, 0, 1, 2, none, 1, true},
        {TOtherKind::JinaStavba, 6, 0, 1, 0, none, 1, true},
        {TOtherKind::JinaStavba, 13 + 128, 0, 1, 0, none, 3, false},
    };
    // The last value in the inner braces is the inflation selection. Under 1 it is false for the
    // well and true for the engineering structure, although the rest of both rows is equal.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " D " << int(c.D));
        const TOtherSubFrames s = OtherSubFrameModes(c.kind, c.D);
        // The rows with 13 + 128 must be known as well, while 16 is not. The bank bit therefore
        // has to be taken off before the edition is checked against its range.
        EXPECT_TRUE(s.Known);
        EXPECT_EQ(s.Monument, c.monument);
        EXPECT_EQ(s.Radon, c.radon);
        EXPECT_EQ(s.IncomeAddOn, c.income);
        EXPECT_EQ(s.Kp, c.kp);
        // The bank bit moves the wear mode from 1 to 3, as the outdoor works under 4 + 128 show.
        // The coefficient row disappears in a single case, the other structure under 13 + 128.
        EXPECT_EQ(s.WearMode, c.wear);
        EXPECT_EQ(s.KpRow, c.kpRow);
    }
    // outside 1 to 13 only the wear is laid out
    const TOtherSubFrames outside = OtherSubFrameModes(TOtherKind::Studna, 16);
    EXPECT_FALSE(outside.Known);
    EXPECT_FALSE(outside.Kp.Call);
    // Wear is independent of the edition table, so it gets its normal mode even when the rest of
    // the result stays at its defaults.
    EXPECT_EQ(outside.WearMode, 1);
}

TEST(OtherStructuresTest, WellKindRows)
{
    const TStudnaLayout dug = StudnaKindLayout(0);
    EXPECT_TRUE(dug.Depth);
    // Joining the flags with "or" inside EXPECT_FALSE demands that each of them is off. A failure
    // does not tell which one was on.
    EXPECT_FALSE(dug.TotalAndDug || dug.Profile || dug.DrilledWearPanel);
    const TStudnaLayout drilled = StudnaKindLayout(2);
    EXPECT_TRUE(drilled.Depth && drilled.Profile);
    EXPECT_STREQ(drilled.ProfileCaption, "Profil studny:");
    // The combined well swaps the single depth row for the total and dug rows. It also has the
    // profile row of the drilled well, but with a caption that names the drilled part.
    const TStudnaLayout combined = StudnaKindLayout(3);
    EXPECT_FALSE(combined.Depth);
    EXPECT_TRUE(combined.TotalAndDug && combined.Profile && combined.DrilledWearPanel);
    EXPECT_STREQ(combined.ProfileCaption, "Profil vrtané části:"_cz);
}

// Age, remaining life and total life are bound by age + remaining = total. Entering one value
// derives or corrects the others, and the result is the wear in percent.
TEST(OtherStructuresTest, WearOfPumpsDerivesTheThirdValue)
{
    using F = TWearField;
    using W = std::optional<uint16_t>;
    // An empty optional is a field without a value, which is different from 0. The first three
    // values are the state before the entry, then come the field and the value entered, and the
    // last four are the expected state and wear.
    struct Case {
        const char *what;
        W a, r, t;
        F field;
        W v;
        W a2, r2, t2;
        std::optional<double> wear;
    };
    // First row: age 10 with 20 remaining gives a total of 30 and a wear of 10 / 30, rounded to
    // 33.333. A total of 5 below the age of 8 pulls the age down to 5 and leaves nothing
    // remaining. Remaining 20 of a total of 50 gives age 30, so 60 percent. A total of 0 counts as
    // 100 percent instead of dividing by zero.
    const Case cases[] = {
        {"age with remaining, no total", {}, 20, {}, F::Age, 10, 10, 20, 30, 33.333},
        {"total below the age", 8, 2, 10, F::Total, 5, 5, 0, 5, 100.0},
        {"age 0, remaining 0", {}, 0, {}, F::Age, 0, 0, 0, 0, 100.0},
        {"age above the total raises it", {}, {}, 40, F::Age, 50, 50, 0, 50, 100.0},
        {"age alone stops", {}, {}, {}, F::Age, 10, 10, {}, {}, std::nullopt},
        {"remaining with age", 10, {}, {}, F::Remaining, 30, 10, 30, 40, 25.0},
        {"remaining without age takes it from the total", {}, {}, 50, F::Remaining, 20, 30, 20, 50, 60.0},
        {"remaining above the total", {}, {}, 10, F::Remaining, 20, 0, 20, 20, 0.0},
        {"total without age keeps the remaining", {}, 15, {}, F::Total, 60, 45, 15, 60, 75.0},
        {"total without age below the remaining", {}, 80, {}, F::Total, 60, 0, 60, 60, 0.0},
        {"empty entry changes nothing", 5, 5, 10, F::Age, {}, 5, 5, 10, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TWearTriple t{c.a, c.r, c.t};
        // The triple is changed in place, and the return value is empty when no wear could be
        // computed: either one value alone is known or the entry was empty.
        const std::optional<double> wear = EnterWearValue(t, c.field, c.v);
        EXPECT_EQ(t.Age, c.a2);
        EXPECT_EQ(t.Remaining, c.r2);
        EXPECT_EQ(t.Total, c.t2);
        // This has to be an assertion that ends the test, because the comparison below reads both
        // optionals and needs them to agree on having a value.
        ASSERT_EQ(wear.has_value(), c.wear.has_value());
        if (wear)
            EXPECT_DOUBLE_EQ(*wear, *c.wear);
    }
    // a lifetime never reaches the Word's no-value state
    TWearTriple big{{}, 0xFFF0, {}};
    // 0xFFF0 twice is 131040, far beyond 16 bits. The total must stop at 0xFFFE, since a plain sum
    // would wrap around and 0xFFFF would read as an empty field.
    EnterWearValue(big, F::Age, 0xFFF0);
    EXPECT_EQ(big.Total, 0xFFFE);
    // The label rounds to two decimals and uses the decimal comma, whatever precision the computed
    // wear has.
    EXPECT_EQ(Text(WearLabelText(33.333)), "Opotrebeni: 33,33 %");
}

TEST(OtherStructuresTest, OutdoorWorksCoefficientsByGroup)
{
    struct Case {
        uint8_t D, group;
        TKPCall kp;
    };
    // Group 35 has the last value false under each edition listed, while group 3 has it true from
    // 3 on. The bank bit sets both numbers to 0 and leaves that last value alone. Under 16 neither
    // group makes a call.
    const Case cases[] = {
        {1, 35, {true, 0, 0, false}},
        {4, 35, {true, 1, 0, false}},
        {11, 35, {true, 2, 4, false}},
        {13 + 128, 35, {true, 0, 0, false}},
        {2, 3, {true, 0, 0, false}},
        {3, 3, {true, 1, 0, true}},
        {8, 3, {true, 2, 2, true}},
        {10, 3, {true, 2, 3, true}},
        {5 + 128, 3, {true, 0, 0, true}},
        {16, 3, {}},
        {16, 35, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "D " << int(c.D) << " group " << int(c.group));
        EXPECT_EQ(UpravaKpCall(c.D, c.group), c.kp);
    }
}

TEST(OtherStructuresTest, OutdoorWorksRowsByUnit)
{
    // The first argument is the group and the second the unit. The percent sign in the result text
    // is a placeholder for the computed value, not a percentage.
    const TUpravaLayout length = UpravaTypeLayout(1, 1);
    EXPECT_TRUE(length.UnitKnown);
    EXPECT_STREQ(length.Caption, "Délka:"_cz);
    EXPECT_STREQ(length.ResultText, "= % m");
    EXPECT_STREQ(length.PriceLabel, "Kč/m"_cz);
    EXPECT_FALSE(length.OwnUnitRow);
    const TUpravaLayout count = UpravaTypeLayout(1, 8);
    EXPECT_STREQ(count.Caption, "Počet:"_cz);
    EXPECT_STREQ(count.PriceLabel, "Kč/jedn."_cz);
    // A count has no fixed unit of measure, so it is this unit that brings up the row for the
    // user's own one.
    EXPECT_TRUE(count.OwnUnitRow);
    EXPECT_STREQ(UpravaTypeLayout(1, 7).ResultText, "= % m3 obestavěného prostoru nadzemní části"_cz);
    EXPECT_FALSE(UpravaTypeLayout(1, 0).UnitKnown);
    // The percentage layout is chosen by the group. The unit passed along does not prevent it.
    EXPECT_TRUE(UpravaTypeLayout(UPRAVA_GROUP_PERCENTAGE, 4).Percentage);

    // a stored price of at least 1 survives the load; a type change replaces it
    EXPECT_FALSE(UpravaTakesCatalogPrice(true, 950));
    EXPECT_FALSE(UpravaTakesCatalogPrice(true, 1));
    // A price below 1 is treated as not entered, so even 0.5 is replaced by the catalogue price on
    // load.
    EXPECT_TRUE(UpravaTakesCatalogPrice(true, 0.5));
    // NaN makes every ordering comparison false, so a simple "less than 1" would let a missing
    // price pass as a stored one. The condition has to catch this case explicitly or be written as
    // "not at least 1".
    EXPECT_TRUE(UpravaTakesCatalogPrice(true, NaN));
    EXPECT_TRUE(UpravaTakesCatalogPrice(false, 950));
    EXPECT_EQ(Text(UpravaLifetimeText(10, 30)), "10 až 30 let");
}

TEST(OtherStructuresTest, EngineeringRoleAndKind)
{
    struct Case {
        uint8_t D, role;
        TKPCall kp;
    };
    // The role matters under 12, where role 0 gets mode 100 and role 1 gets mode 2, both with
    // level 4. Role 2 makes no call even under a valid edition. With the bank bit, role 0 under 12
    // falls back to mode 0 and level 0.
    const Case cases[] = {
        {1, 1, {true, 0, 0, true}},
        {2, 0, {true, 0, 0, true}},
        {3, 1, {true, 1, 0, true}},
        {4, 0, {true, 0, 0, true}},
        {5, 1, {true, 2, 0, true}},
        {7, 0, {true, 2, 1, true}},
        {9, 1, {true, 2, 2, true}},
        {10, 0, {true, 2, 3, true}},
        {12, 0, {true, 100, 4, true}},
        {12, 1, {true, 2, 4, true}},
        {16, 0, {}},
        {3, 2, {}},
        {12 + 128, 0, {true, 0, 0, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "D " << int(c.D) << " role " << int(c.role));
        EXPECT_EQ(IngRoleKpCall(c.D, c.role), c.kp);
    }
    // Running over 0 to 19 checks both neighbours of the range, 10 and 13, as well as the two
    // kinds that have the depth row.
    for (uint32_t kind = 0; kind < 20; ++kind)
        EXPECT_EQ(IngDepthRow(kind), kind == 11 || kind == 12) << kind;
    // A null and an empty characteristic must give the same caption, without an empty pair of
    // parentheses.
    EXPECT_EQ(Text(IngConstructionCaption(nullptr)), "Konstrukční charakteristika:");
    EXPECT_EQ(Text(IngConstructionCaption("")), "Konstrukční charakteristika:");
    EXPECT_EQ(Text(IngConstructionCaption("DN")), "Konstrukční charakteristika (DN):");
    EXPECT_EQ(Text(IngObjectCaption("Objekt")), "Objekt:");
}

TEST(OtherStructuresTest, CemeteryLinesFollowTheirType)
{
    // "umělý kámen" is not a natural stone: "urny" resets it
    EXPECT_EQ(HrbitovMaterialAfterType(4, 4), 0);
    // The first argument is the type and the second the material so far. A material that the new
    // type does not offer falls back to 0, while one that it does offer is kept, as 4 for type 0
    // or 3 for type 5.
    EXPECT_EQ(HrbitovMaterialAfterType(0, 4), 4);
    EXPECT_EQ(HrbitovMaterialAfterType(7, 2), 0);
    EXPECT_EQ(HrbitovMaterialAfterType(5, 3), 3);
    // The list for type 4 leaves out material 4, which matches the reset checked above. The two
    // functions have to change together, or a line could hold a material missing from its own
    // list. Without a type the full list is offered.
    EXPECT_EQ(Ids(HrbitovMaterialSelItems(4).Data()), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Ids(HrbitovMaterialSelItems(std::nullopt).Data()), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_STREQ(HrbitovMaterialSelItems(7)[0].text, "všechny typy"_cz);

    auto data = NewData("DC_HRBITOVNI_STAVBA");
    // The line is inserted first and filled afterwards. The raw pointer stays usable because the
    // list in data holds the same object.
    auto *line = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_ITEM_HRBITOV"));
    data->GetList("H konstrukce")->Insert(line);
    line->SetByte("Typ", 7);
    line->SetByte("Material", 0);
    line->SetString("Nazev", TQXString("rodinná"_cz));
    // GetExpression gives access to the stored expression itself, so the assignment changes the
    // line. The source text "2*3" is kept, and the cell shows it instead of the computed 6.
    line->GetExpression("Mnozstvi") = TQXExpression("2*3");
    // The price comes from the same function that builds the expected cell, so a change of the
    // price table does not break this test.
    line->SetDouble("Jed cena", GetCemeteryUnitPrice(7, 0));
    // Labels and values alternate over eleven columns. The quantity cell packs two parts divided
    // by a semicolon, the expression as typed and the template of its result.
    const std::vector<std::string> expected = {"konstrukce:", "hrobky",
                                               "materiál:",   "všechny typy",
                                               "popis:",      "rodinná",
                                               "množství:",   "2*3;= % m3",
                                               "j. cena:",    Text(FormatFixed(GetCemeteryUnitPrice(7, 0), 2)),
                                               "Kč/m3"};
    for (int col = 0; col < 11; ++col)
        EXPECT_EQ(Text(HrbitovCell(col, line)), expected[col]) << col;
    // A null line is the row for adding a new one. It has no expression before the semicolon,
    // question marks in place of the result, and the plain unit m.
    EXPECT_EQ(Text(HrbitovCell(7, nullptr)), ";= ??? m");
    // For display the semicolon becomes a space and the percent sign becomes the value with the
    // given number of decimals, so 2*3 with one decimal reads 6,0.
    EXPECT_EQ(Text(ExpressionCellDisplay(HrbitovCell(7, line), 1)), "2*3 = 6,0 m3");
    EXPECT_EQ(Text(ExpressionCellDisplay(HrbitovCell(7, nullptr), 1)), "= ??? m");
    // An expression that cannot be evaluated, here the unfinished "2*", still shows what was typed
    // and gets question marks instead of a number.
    EXPECT_EQ(Text(ExpressionCellDisplay(TQXString("2*;= % m"), 1)), "2* = ??? m");
    EXPECT_EQ(Text(HrbitovCell(10, nullptr)), "Kč/m");
    EXPECT_EQ(Text(HrbitovCell(1, nullptr)), "");
}

TEST(OtherStructuresTest, UnfinishedConstructionAndIncomeAddOn)
{
    auto data = NewData("DC_NEDOKONCENA_STAVBA");
    auto *line = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_NEDOKONCENA_ITEM"));
    data->GetList("Konstrukce")->Insert(line);
    line->SetString("Jmeno konstrukce", TQXString("Střecha"_cz));
    line->SetDouble("Obj podil konstrukce", 12.5);
    line->SetDouble("Rozestavenost konstrukce", NaN);
    // The sixth cell after the first is empty because the degree of completion is NaN. Its label
    // and percent sign remain, so a missing value never prints as a number.
    const char *expected[] = {"Název:", "Střecha", "Podíl:", "12,50", "%", "Rozestavěnost:", "", "%"};
    for (int col = 0; col < 8; ++col)
        EXPECT_EQ(Text(NedostavbaCell(col, line)), expected[col]) << col;
    // In the row for adding, value cells are empty and label cells keep their text, so the columns
    // line up with those of real lines.
    EXPECT_EQ(Text(NedostavbaCell(3, nullptr)), "");
    EXPECT_EQ(Text(NedostavbaCell(2, nullptr)), "Podíl:");

    struct Case {
        int mode;
        bool vynos;
        bool frame, cap, purpose, values;
    };
    // Mode 0 shows no frame, mode 1 hides the purpose and mode 2 the capitalisation. The two rows
    // of mode 2 differ in the flag alone, and it switches nothing but the values.
    const Case cases[] = {
        {0, true, false, true, true, true},
        {1, true, true, true, false, true},
        {2, false, true, false, true, false},
        {2, true, true, false, true, true},
    };
    for (const Case &c : cases) {
        const TVynosAdminLayout l = VynosAdminLayout(c.mode, c.vynos);
        EXPECT_EQ(l.Frame, c.frame) << c.mode;
        EXPECT_EQ(l.Capitalisation, c.cap) << c.mode;
        EXPECT_EQ(l.Purpose, c.purpose) << c.mode;
        EXPECT_EQ(l.Values, c.values) << c.mode;
    }
}

TEST(PondLayoutTest, PanelsByDecreeKindAndAge)
{
    // The two dam panels exclude each other: 4 has the older one, 6 the newer one together with
    // the land position.
    const TRybnikDecreeLayout older = RybnikDecreeLayout(4);
    EXPECT_TRUE(older.Known && older.OlderDam);
    EXPECT_FALSE(older.NewerDam || older.LandPosition);
    EXPECT_EQ(older.Kp, (TKPCall{true, 0, 0, true}));
    const TRybnikDecreeLayout six = RybnikDecreeLayout(6);
    EXPECT_FALSE(six.OlderDam);
    EXPECT_TRUE(six.NewerDam && six.LandPosition);
    // 6 is the edition here with level 1; 8 goes back to 0. The check with 7 + 128 expects 0 too.
    EXPECT_EQ(six.Kp, (TKPCall{true, 0, 1, true}));
    EXPECT_EQ(RybnikDecreeLayout(8).Kp, (TKPCall{true, 0, 0, true}));
    EXPECT_EQ(RybnikDecreeLayout(7 + 128).Kp, (TKPCall{true, 0, 0, true}));
    EXPECT_FALSE(RybnikDecreeLayout(16).Known);
    EXPECT_FALSE(RybnikDecreeLayout(16).Kp.Call);

    // Panel6AndWater is an optional with three states. The dereferenced checks compare its value
    // for kinds 0 and 1, while for the large kind the check without a star asks that it has no
    // value at all.
    const TRybnikKindLayout fish = RybnikKindLayout(0), other = RybnikKindLayout(1), large = RybnikKindLayout(2);
    EXPECT_TRUE(fish.Dam && fish.RerunAge && *fish.Panel6AndWater);
    EXPECT_TRUE(other.Dam && other.RerunAge && !*other.Panel6AndWater);
    EXPECT_FALSE(large.Dam || large.SurchargesDeductions || large.Classification || large.Panel6AndWater);
    // An unknown kind must report that it changes nothing, so that the panels stay as the previous
    // choice left them.
    EXPECT_FALSE(RybnikKindLayout(3).Changes);

    EXPECT_FALSE(RybnikSurchargesShown(25));
    // 26 is the first age that shows the surcharges.
    EXPECT_TRUE(RybnikSurchargesShown(26));
    // 0xFFFF is the empty state of a 16-bit field. Compared as a plain number it would exceed the
    // limit and show the panel for a pond without an age.
    EXPECT_FALSE(RybnikSurchargesShown(0xFFFF));
}

TEST(PondLayoutTest, ListsSewersAndExclusivePairs)
{
    EXPECT_EQ(Ids(RybnikSelItems("Vyznam rybnika", 5).Data()), (std::vector<int>{0, 1, 2, 3}));
    // The IDs are not positions: from this edition on, 6 and 5 stand ahead of 0. An entry
    // therefore has to be looked up by its ID, never by its index.
    EXPECT_EQ(Ids(RybnikSelItems("Vyznam rybnika", 6).Data()), (std::vector<int>{6, 5, 0, 1, 2, 3, 4}));
    // Without a usable edition the older, shorter list is returned, not an empty one. An unknown
    // item name, in contrast, gives an empty list.
    EXPECT_EQ(Ids(RybnikSelItems("Vyznam rybnika", 0).Data()), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_STREQ(RybnikSelItems("Vyznam rybnika", 6)[0].text, "rybník s intenzivním chovem ryb"_cz);
    EXPECT_EQ(Ids(RybnikSelItems("Zazemneni", 8).Data()), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Ids(RybnikSelItems("Typ", 0).Data()), (std::vector<int>{0, 1}));
    EXPECT_TRUE(RybnikSelItems("Neznamy", 8).Empty());

    // a chosen significance or integration shows its short text, the list its long one
    const struct {
        const char *Item;
        uint8_t D;
        int Id;
        const char *Long, *Short;
    } chosen[] = {
        {"Vyznam rybnika", 4, 0, "rybník s chovem ryb a vodní drůbeže postavený vedle toku (boční)",
         "rybník s chovem ryb boční"},
        {"Vyznam rybnika", 4, 3, "všechny rybníky a malé vodní nádrže v přírodní rezervaci",
         "rybníky a nádrže v přírodní rezervaci"},
        {"Vyznam rybnika", 8, 5, "rybník s hospodářskou těžbou na udici(úplatně)", "rybník s těžbou na udici"},
        {"Vyznam rybnika", 8, 1, "rybník s chovem ryb a nebo vodní drůbeže postavený na toku (údolní)",
         "rybník s chovem ryb údolní"},
        {"Zacleneni", 8, 1, "umístění v soustavě navazujích rybníků bez obtokových stok",
         "v soustavě navazujících rybníků"},
        {"Zacleneni", 3, 0, "součást kompaktní soustavy samostatně napájených a vypouštěných rybníků",
         "součást kompaktní soustavy"},
        {"Prutok", 8, 1, "rybník s regulovaným průtokem", "rybník s regulovaným průtokem"},
    };
    for (const auto &c : chosen) {
        const TSelItems list = RybnikSelItems(c.Item, c.D);
        const SelItem *entry = list.Data();
        // The search stops at the end marker too, so a missing ID ends there and is caught by the
        // assertion below before its text is read.
        while (entry->id != SEL_TABLE_END && entry->id != c.Id)
            ++entry;
        ASSERT_NE(entry->id, SEL_TABLE_END) << c.Item << " " << c.Id;
        EXPECT_EQ(Text(TQXString(entry->text)), c.Long) << c.Item << " " << c.Id;
        TQXString shown;
        // SelectionText returns whether the ID was found and writes the text into its last
        // argument. The row for "Prutok" has equal texts, which covers an entry without a shorter
        // form.
        ASSERT_TRUE(SelectionText(list.Data(), c.Id, false, shown)) << c.Item << " " << c.Id;
        EXPECT_EQ(Text(shown), c.Short) << c.Item << " " << c.Id;
    }

    auto sewer = NewData("DC_STOKA");
    sewer->SetByte("Typ", 1);
    sewer->SetDouble("Sirka", 300);
    sewer->SetDouble("Delka", 12.5);
    // Type 1 is the piped sewer, measured by its diameter in millimetres. Type 0 has a width in
    // metres in the same field.
    const char *piped[] = {"Druh:", "Zatrubněné stoky", "Průměr:", "300,00", "mm", "Délka:", "12,50", "m"};
    for (int col = 0; col < 8; ++col)
        EXPECT_EQ(Text(RybnikSewerCell(col, sewer.get())), piped[col]) << col;
    sewer->SetByte("Typ", 0);
    EXPECT_EQ(Text(RybnikSewerCell(2, sewer.get())), "Šířka:");
    EXPECT_EQ(Text(RybnikSewerCell(4, sewer.get())), "m");
    // Switching the type changes the label and the unit but converts nothing: the 300 that was
    // read as millimetres stays 300,00 and now counts as metres.
    EXPECT_EQ(Text(RybnikSewerCell(3, sewer.get())), "300,00");
    // The row for adding takes the captions of type 0, so it offers a width in metres before a
    // type is chosen.
    const char *adding[] = {"Druh:", "", "Šířka:", "", "m", "Délka:", "", "m"};
    for (int col = 0; col < 8; ++col)
        EXPECT_EQ(Text(RybnikSewerCell(col, nullptr)), adding[col]) << col;

    // Exclusive pairs have to work in both directions, so that choosing either entry finds the
    // other: 3 gives 4 and 4 gives 3.
    EXPECT_EQ(RybnikExclusivePartner("Prirazky", 3), 4);
    EXPECT_EQ(RybnikExclusivePartner("Prirazky", 4), 3);
    EXPECT_EQ(RybnikExclusivePartner("Prirazky", 0), 10);
    EXPECT_EQ(RybnikExclusivePartner("Prirazky", 12), 11);
    EXPECT_EQ(RybnikExclusivePartner("Srazky", 3), 2);
    // The same index means different things in the two lists. In "Prirazky" 0 has the partner 10,
    // in "Srazky" it has none, and an empty result means that nothing has to be cleared.
    EXPECT_EQ(RybnikExclusivePartner("Srazky", 0), std::nullopt);
    EXPECT_EQ(RybnikExclusivePartner("Prirazky", 5), std::nullopt);
}

// The three numbers are bound by area * unit price = total. The edited field and the rule decide
// which of the others is recomputed.
TEST(EasementLayoutTest, LineTriangle)
{
    using F = TLineField;
    using R = TTotalRule;
    struct Case {
        const char *what;
        double a, u, t;
        F field;
        R rule;
        bool derived;
        double a2, u2, t2;
    };
    // Total 50 with area 10 and unit price 3 gives a unit price of 50 / 10 = 5 under
    // DeriveUnitPrice. Under DeriveArea the total 1000 with rent 10 gives an area of 1000 / 10 =
    // 100. If the preferred divisor is 0 or missing, the other one is used: 500 / 4 = 125. With
    // neither usable, nothing is derived and the values stay.
    const Case cases[] = {
        {"area with unit price", 100, 12.345, NaN, F::Area, R::DeriveUnitPrice, true, 100, 12.345, 1234.5},
        {"total with area 0", 0, 4, 500, F::Total, R::DeriveUnitPrice, true, 125, 4, 500},
        {"area alone", 100, NaN, NaN, F::Area, R::DeriveUnitPrice, false, 100, NaN, NaN},
        {"area with total only", 50, NaN, 1000, F::Area, R::DeriveUnitPrice, true, 50, 20, 1000},
        {"area 0 with total only", 0, NaN, 1000, F::Area, R::DeriveUnitPrice, false, 0, NaN, 1000},
        {"unit price without area", NaN, 8, 100, F::UnitPrice, R::DeriveUnitPrice, true, 12.5, 8, 100},
        {"unit price 0 without area", NaN, 0, 100, F::UnitPrice, R::DeriveUnitPrice, false, NaN, 0, 100},
        {"total keeps the area", 10, 3, 50, F::Total, R::DeriveUnitPrice, true, 10, 5, 50},
        {"total, area and unit price 0", 0, 0, 50, F::Total, R::DeriveUnitPrice, false, 0, 0, 50},
        {"income: area 120, rent 1000", 120, 1000, NaN, F::Area, R::DeriveArea, true, 120, 1000, 120000},
        {"income: yield without rent", 120, NaN, 60000, F::Total, R::DeriveArea, true, 120, 500, 60000},
        {"income: yield with rent 0", 50, 0, 1000, F::Total, R::DeriveArea, true, 50, 20, 1000},
        {"income: yield keeps the rent", 50, 10, 1000, F::Total, R::DeriveArea, true, 100, 10, 1000},
        {"income: yield, rent 0, no area", NaN, 0, 1000, F::Total, R::DeriveArea, false, NaN, 0, 1000},
    };
    // Treats two NaNs as equal, which a plain comparison would not. Other values must match
    // exactly, without a tolerance.
    const auto same = [](double x, double y) { return (std::isnan(x) && std::isnan(y)) || x == y; };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // RecalcLine works on its arguments by reference, so it gets copies and the table row
        // stays available for the comparison.
        double a = c.a, u = c.u, t = c.t;
        EXPECT_EQ(RecalcLine(a, u, t, c.field, c.rule), c.derived);
        EXPECT_TRUE(same(a, c.a2)) << a;
        EXPECT_TRUE(same(u, c.u2)) << u;
        EXPECT_TRUE(same(t, c.t2)) << t;
    }
}

TEST(EasementLayoutTest, VariantsGridsAndCorrections)
{
    const TBremenaLayout rent = BremenaVariantLayout(0), lump = BremenaVariantLayout(3),
                         benefit = BremenaVariantLayout(2);
    EXPECT_TRUE(rent.UsualRent && rent.AgreedRent && rent.Valuation && !rent.UsualPrice && !rent.BenefitEnabled);
    EXPECT_TRUE(BremenaVariantLayout(1).Legend && BremenaVariantLayout(1).UsualPrice);
    // Variant 3 needs none of these six panels. As they are joined with "or", a single one left on
    // fails the check.
    EXPECT_FALSE(lump.UsualRent || lump.UsualPrice || lump.Legend || lump.AgreedRent || lump.Valuation ||
                 lump.InnerPanel);
    EXPECT_TRUE(benefit.Valuation && benefit.InnerPanel && benefit.BenefitEnabled && !benefit.AgreedRent);
    EXPECT_TRUE(BremenaYearsShown(1));
    // The years belong to variant 1 alone among 0, 1 and 2, so both neighbours are checked.
    EXPECT_FALSE(BremenaYearsShown(0));
    EXPECT_FALSE(BremenaYearsShown(2));

    auto line = NewData("DC_VECNA_BREMENA_ITEM");
    line->SetString("Jmeno", TQXString("Cesta"));
    line->SetDouble("Vymera", 1234.5);
    line->SetDouble("JCena", NaN);
    line->SetDouble("KCena", 10);
    line->SetDouble("Procento", 3.4);
    // This is the narrow form with nine columns, called with false. The missing unit price gives
    // an empty cell, while the other amounts have two decimals.
    const char *narrow[] = {
        "Název:", "Cesta", "Výměra:", "1 234,50", "m2 * roční nájemné:", "", "Kč/m2/rok = nájem:", "10,00", "Kč/rok"};
    for (int col = 0; col < 9; ++col)
        EXPECT_EQ(Text(BremenaCell(col, line.get(), false)), narrow[col]) << col;
    // In the wide form the last unit cell turns into the lead-in for the rate, which follows in
    // columns 9 and 10.
    EXPECT_EQ(Text(BremenaCell(8, line.get(), true)), "Kč  sazba:");
    EXPECT_EQ(Text(BremenaCell(9, line.get(), true)), "3,40");
    EXPECT_EQ(Text(BremenaCell(10, nullptr, true)), "%");
    // The line does have a percentage, but the narrow form has no column for it and must return an
    // empty text.
    EXPECT_EQ(Text(BremenaCell(9, line.get(), false)), "");
    EXPECT_EQ(Text(BremenaCell(3, nullptr, false)), "");

    EXPECT_STREQ(KorekceLabels(0).Value, "Částka:"_cz);
    EXPECT_STREQ(KorekceLabels(2).Value, "Koeficient:");
    EXPECT_STREQ(KorekceLabels(3).Unit, "");
    EXPECT_STREQ(KorekceLabels(4).Unit, "Kč"_cz);
    // A kind outside the table falls back to the labels of kind 0 instead of reading past the end.
    EXPECT_STREQ(KorekceLabels(200).Value, "Částka:"_cz);
}

TEST(IncomeLayoutTest, EditionsAndPurposes)
{
    // The editions do not build on one another: 3 has each of the blocks checked, 7 drops the
    // price block, groups and owner question, and 9 has the price block back but not the land
    // rent.
    const TVynosEditionLayout e7 = VynosEditionLayout(7), e9 = VynosEditionLayout(9), e12 = VynosEditionLayout(12),
                              e13 = VynosEditionLayout(13), e3 = VynosEditionLayout(3);
    EXPECT_FALSE(e7.PriceBlock || e7.Groups || e7.SameOwner);
    EXPECT_TRUE(e7.ShortPurposes && e7.LandRent && e7.Costs);
    EXPECT_FALSE(e9.LandRent || e9.Groups || e9.SameOwner);
    EXPECT_TRUE(e9.PriceBlock && e9.Costs && !e9.ShortPurposes);
    EXPECT_FALSE(e12.LandRent || e12.Costs || e12.SameOwner);
    EXPECT_TRUE(e12.Groups);
    EXPECT_FALSE(e13.LandRent || e13.Costs);
    EXPECT_TRUE(e13.SameOwner && e13.Groups);
    EXPECT_TRUE(e3.PriceBlock && e3.Groups && e3.SameOwner && e3.LandRent && e3.Costs);

    EXPECT_STREQ(VynosValuationSelItems(8)[2].text, "Ocenění podle §23 (soubor staveb)"_cz);
    // The third entry is the same choice under both editions, but the paragraph it cites changes
    // from 8 to 9.
    EXPECT_STREQ(VynosValuationSelItems(9)[2].text, "Ocenění podle §31a (soubor staveb)"_cz);
    // For an edition without such a list the function returns null and not an empty table, so the
    // result has to be checked before it is indexed.
    EXPECT_EQ(VynosValuationSelItems(5), nullptr);
    EXPECT_EQ(Ids(VynosPurposeSelItems(7)).size(), 5u);
    EXPECT_EQ(Ids(VynosPurposeSelItems(13)).size(), 11u);
    EXPECT_EQ(VynosPurposeSelItems(14), nullptr);
}

TEST(IncomeLayoutTest, PriceBlockAndRentCells)
{
    // different owners: the land rent, not the land price
    const TVynosPriceLayout other = VynosPriceLayout(0, false, true, false, 13);
    EXPECT_TRUE(other.LandRent);
    EXPECT_FALSE(other.LandPrice);
    // Comparing the optional with false requires that it holds a value and that the value is
    // false. An empty one, which means leave the control alone, would fail.
    EXPECT_EQ(other.UnletRents, false);
    EXPECT_FALSE(other.LandEditable);
    EXPECT_TRUE(other.CostPrices && other.LandCostPrice && !other.BuildingsList);
    const TVynosPriceLayout part = VynosPriceLayout(1, true, false, false, 8);
    // A single block of flags shows what the second argument changes: with true the land price
    // appears and can be edited.
    EXPECT_TRUE(part.LandPrice && *part.UnletRents && part.LandEditable && !part.LandCostPrice);
    // automatic building prices of a group of buildings: both lists under 3/2008, one under 540/2002
    const TVynosPriceLayout group13 = VynosPriceLayout(2, true, true, true, 13);
    // With automatic prices of a group, the prices come from the lists, so the fields for typing
    // them in are hidden.
    EXPECT_FALSE(group13.LandPrice || *group13.UnletRents || group13.CostPrices || group13.LandCostPrice);
    EXPECT_TRUE(group13.BuildingsList && group13.LandList);
    const TVynosPriceLayout group8 = VynosPriceLayout(2, true, true, true, 8);
    EXPECT_TRUE(group8.BuildingsList);
    // Apart from the edition, the arguments equal those of the call for 13, so the missing land
    // list is due to the edition alone.
    EXPECT_FALSE(group8.LandList);
    // An unknown mode leaves the optional empty, so the control keeps whatever state it had.
    EXPECT_FALSE(VynosPriceLayout(7, true, true, true, 13).UnletRents.has_value());

    auto line = NewData("DC_VYNOS_ITEM");
    line->SetString("Nazev", TQXString("Byt 1"));
    line->SetDouble("Vymera", 120);
    line->SetDouble("JCena", 1000);
    line->SetDouble("Hodnota", 120000);
    // The area is shown with three decimals and the amounts with none, both with grouped
    // thousands. The yield is the stored 120000, which agrees with 120 * 1000.
    const char *cells[] = {"Název:", "Byt 1", "Výměra:", "120,000", "Nájem:", "1 000", "Kč", "Výnos:", "120 000", "Kč"};
    for (int col = 0; col < 10; ++col)
        EXPECT_EQ(Text(VynosRentCell(col, line.get())), cells[col]) << col;
    EXPECT_EQ(Text(VynosRentCell(5, nullptr)), "");
    // Column 7 holds the label "Výnos:" and column 8 its value, so the two checks tell label
    // columns from value columns. The function must stay in step with the cell order above.
    EXPECT_TRUE(VynosRentLabelColumn(7));
    EXPECT_FALSE(VynosRentLabelColumn(8));
}
