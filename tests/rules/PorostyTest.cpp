// Vegetation: the annex lookups on small fixture tables, the row rules of fruit, hop fields,
// vineyards, ornamental plants, forest and small forest stands with their report rows, the
// object's totals, KP, simplified valuation and share, the checks and the variant change.
#include "Porosty.h"
#include "CostKindDocument.h"
#include "PorostyTables.h"
#include "QXConsistList.h"
#include "QXList.h"
#include "Round.h"
#include "RulesTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

// One fixture value, kept in plain types so that the array below can be written as literals.
// AddFixtureRows copies each into the Values list of the decree tables, where the lookups find it
// by edition, table name and index.
struct TValue {
    // Both ends are inclusive: a 1..10 row still prices edition 10, and the row from 11 takes over
    // after it. Ornamental kind 7 at age 0 is thus 200 under edition 10 and 100 under edition 12.
    uint8_t From, To;
    const char *Table;
    // The packing depends on the table. Fruit, vines, hops and ornamentals use kind x 100 +
    // column, so 702 is kind 7, column 2. The small forest price uses 2 * 9 + 3 for class 2,
    // degree 4, with the degree counted from 0.
    int32_t Index;
    // The unit also depends on the table: 120 in "Ovocne int" is read as 1.2, 4000 in "Chmelnice"
    // as 40.00, 20000 in "Lesni 3" as 200, and its age factor 500 as 0.5, while "Ovocne ext" holds
    // the price itself.
    double Value;
};

// Fixture rows of the tables no source gives (kind 7 of each list, forest group 3).
const TValue FixtureRows[] = {
    // Intensive fruit from edition 5: 3 columns, percent.
    {5, 16, "Ovocne int", 700, 3}, {5, 16, "Ovocne int", 701, 50}, {5, 16, "Ovocne int", 702, 80},
    {5, 16, "Ovocne int", 703, 120},
    // Extensive fruit: 2 columns, then 150 Kč beyond.
    {1, 16, "Ovocne ext", 700, 150}, {1, 16, "Ovocne ext", 701, 400}, {1, 16, "Ovocne ext", 702, 600},
    // Older fruit: 2 columns, then 90 beyond.
    {1, 4, "Ovocne old", 700, 90}, {1, 4, "Ovocne old", 701, 120}, {1, 4, "Ovocne old", 702, 200},
    // Vines: the price of ages 1..2, 30 beyond.
    {1, 16, "Vinice", 700, 30}, {1, 16, "Vinice", 701, 25}, {1, 16, "Vinice", 702, 80},
    // Hop kind 7 from edition 5 (14 columns): 40.00 at 1, 100.00 at 2, 60.00 at 14.
    {5, 16, "Chmelnice", 701, 4000}, {5, 16, "Chmelnice", 702, 10000}, {5, 16, "Chmelnice", 714, 6000},
    // Ornamental kind 7 (columns 0..13 from 11, 0..5 before).
    {11, 16, "Okrasne", 700, 100}, {11, 16, "Okrasne", 713, 900}, {1, 10, "Okrasne", 700, 200},
    {1, 10, "Okrasne", 705, 700},
    // Forest: species 30 is in group 3; points 80/100/120, nine columns.
    {1, 16, "Lesni skupiny", 30, 3}, {1, 16, "Lesni 3", 0, 80}, {1, 16, "Lesni 3", 1, 100},
    {1, 16, "Lesni 3", 2, 120}, {1, 16, "Lesni 3", 10, 9}, {1, 16, "Lesni 3", 203, 20000},
    {1, 16, "Lesni 3", 303, 30000}, {1, 16, "Lesni 3", 103, 10000}, {1, 16, "Lesni 3", 405, 200},
    {1, 16, "Lesni 3", 2052, 500},
    // Small forest: group 3 degree 4 at bonita 2, SSB 80 %, price of class 2 degree 4.
    {1, 16, "Male lesni stupne", 302, 4}, {1, 16, "Male lesni SSB", 3, 80},
    {1, 16, "Male lesni ceny 3", 2 * 9 + 3, 5000},
    // Relative bonita 12 of group 3 below 255 years: column 1 gives bonita 2.
    {1, 16, "Male lesni bonity 3", 255 * 100 + 1, 2},
    // Conversions of kinds: fruit 7 under number 1 is 9 under the later ones.
    {1, 16, "Prevod ovocne", 0, 7}, {1, 16, "Prevod ovocne", 1, 9},
    {1, 16, "Prevod okrasne", 0, 3}, {1, 16, "Prevod okrasne", 1, 4}, {1, 16, "Prevod okrasne", 2, 5},
};

// Appends to the tables the caller has loaded, so the shipped rows stay beside the fixture ones.
// It must run before SetDecreeTables, which takes the tables over.
void AddFixtureRows(TDecreeTables &t)
{
    for (const TValue &v : FixtureRows)
        t.Values.push_back({v.From, v.To, v.Table, v.Index, v.Value});
    // Names are found by kind alone, without a column: 7 gives the fruit name in the report row
    // and the name GetViniceName returns.
    t.Texts.push_back({1, 16, "Ovocne int", 7, "jabloň"_cz});
    t.Texts.push_back({1, 16, "Vinice", 7, "Ryzlink"});
}

// Every test starts from newly loaded tables with the fixture rows added, while the methodology is
// built once and shared. The row rules take the edition as an argument, so a row made under one
// edition may be priced under another; Compute works on the whole object instead.
class PorostyTest : public rulestest::CostKindTest
{
  protected:
    // Built on the first call and kept in a function static, so all tests of the class see the
    // same descriptors and variants. A test should change only its own objects, not what this
    // returns.
    rulestest::TCostKindMethodology &Methodology() override
    {
        // An edition passed to Vegetation or Add has to be in this list. One passed straight to a
        // lookup or a row rule does not depend on it.
        static const int editions[] = {1, 2, 3, 4, 5, 6, 8, 10, 11, 12, 13};
        static rulestest::TCostKindMethodology m = rulestest::MakeCostKindMethodology(
            205, "POROSTY", editions, [] {
                std::vector<TQXMVariant *> v;
                // The variants are numbered 0 to 4; GetPorostyVariant returns null for 5, so a
                // larger bound would put a null pointer in the list.
                for (uint8_t n = 0; n < 5; ++n)
                    v.push_back(GetPorostyVariant(n));
                return v;
            });
        return m;
    }
    void SetUp() override
    {
        // This override replaces the base version, so the base has to be called here explicitly.
        rulestest::CostKindTest::SetUp();
        auto tables = LoadDecreeTables(std::string(VALMERO_TEST_DATA_DIR) + "/decree");
        AddFixtureRows(*tables);
        // The pointer is moved away and is empty afterwards, so nothing can be added to the tables
        // through it after this line. A test that needs further rows loads and sets a second set,
        // as the edition 1 deduction test does.
        SetDecreeTables(std::move(tables));
    }
    // Always takes variant number 2, whatever the edition. The variant change test calls Add
    // itself because it starts from another one.
    TQXMethod *Vegetation(int edition) { return Add(edition, GetPorostyVariant(2)); }
    // The list and the row class are named separately because they do not match one to one:
    // "Ovocne" and "Ovocne2" both hold DC_OVOCNE rows. Tests use the returned pointer without
    // deleting it.
    static TQXDataObject *Row(TQXMethod *m, const char *list, const char *cls)
    {
        return rulestest::AddRow(m->Data, list, TQXDataClass::FindDataClass(cls));
    }
    // An empty report row owned by the test. Tests pass the same one to several computations, so
    // what is read from it belongs to the latest call.
    static std::unique_ptr<TQXDataObject> Output(const char *cls)
    {
        return std::unique_ptr<TQXDataObject>(TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass(cls)));
    }
    // Two and a half ornamental plants of kind 7, three years old, 20 % off.
    TQXDataObject *OrnamentalRow()
    {
        // The method is made under edition 12 only to have a list for the row. The tests then
        // price the row under 4, 5, 6, 10 and 12 by passing that number to the rule.
        TQXDataObject *row = Row(Vegetation(12), "Okrasne", "DC_OKRASNE");
        row->SetByte("Typ", 7);
        row->SetWord("Stari", 3);
        row->SetDouble("Mnozstvi", 2.5);
        row->SetByte("Srazka", 20);
        return row;
    }
};

// The lookups are called directly, without an object. Outside their range they either stay on an
// edge value or return a neutral one: 0 for a kind not listed, 1 for a fruit coefficient beyond
// the columns.
TEST_F(PorostyTest, PricedKindLookups)
{
    // The forest prices are 100, 200 and 300 at the points 80, 100 and 120. Rotation 110 gives 200
    // + 100 / 2 = 250. Edition 1 continues the line at 5 a year: 100 - 10 x 5 = 50 at 70, and 300
    // + 20 x 5 = 400 at 140. Edition 4 stays at 100 below the first point.
    struct Case {
        const char *what;
        // The lookups run while the array is being filled, so all results exist before the first
        // comparison, and the text tells which one failed.
        double got, expected;
    } cases[] = {
        {"extensive, column 2", GetOvocneExtPrice(7, 2, 13), 600},
        {"extensive, beyond the columns", GetOvocneExtPrice(7, 1000, 13), 150},
        {"extensive, age 0 reads column 1", GetOvocneExtPrice(7, 0, 13), 400},
        {"extensive, kind not listed", GetOvocneExtPrice(8, 1, 13), 0},
        {"older fruit, column 1", GetOvocneOldPrice(7, 1), 120},
        {"older fruit, beyond", GetOvocneOldPrice(7, 5), 90},
        {"coefficient, column 3", GetOvocneCoefficient(7, 3, 8), 1.2},
        {"coefficient, beyond the columns is 1", GetOvocneCoefficient(7, 9, 8), 1.0},
        {"coefficient, kind not listed", GetOvocneCoefficient(8, 1, 8), 0},
        {"coefficient, edition without the table", GetOvocneCoefficient(7, 1, 4), 0},
        {"hop, age capped at 14", GetChmelniceValue(8, 7, 30), 60},
        {"hop, age 0 reads 1", GetChmelniceValue(8, 7, 0), 40},
        {"ornamental, edition 12 age 0", GetOkrasneUnitPrice(7, 0, 12), 100},
        {"ornamental, edition 12 age 200", GetOkrasneUnitPrice(7, 200, 12), 900},
        {"ornamental, edition 10 above 30 years", GetOkrasneUnitPrice(7, 31, 10), 700},
        {"forest, rotation 110 halfway", GetLesniRotationPrice(4, 3, 110, 3), 250},
        {"forest, at a point", GetLesniRotationPrice(4, 3, 100, 3), 200},
        {"forest, below the points from edition 2", GetLesniRotationPrice(4, 3, 60, 3), 100},
        {"forest, extrapolated under edition 1", GetLesniRotationPrice(1, 3, 70, 3), 50},
        {"forest, above the points under edition 1", GetLesniRotationPrice(1, 3, 140, 3), 400},
        {"forest, group without tables", GetLesniRotationPrice(4, 5, 100, 3), 0},
        {"small forest, degree 0", GetMaleLesniUnitPrice(8, 3, 25, 0), 0},
        {"small forest, class 2 degree 4", GetMaleLesniUnitPrice(8, 3, 25, 4), 50},
        {"small forest, SSB", GetSsbCoefficient(8, 3), 0.8},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(c.got, c.expected) << c.what;
    // Columns are not one per year: age 7 falls in column 5 and age 35 only two columns further,
    // in 7.
    EXPECT_EQ(GetOkrasneColumn(35, 12), 7u);
    EXPECT_EQ(GetOkrasneColumn(7, 12), 5u);
    EXPECT_EQ(GetLesniGroup(30), 3u);
    // 255 means that the species belongs to no group. Species 31 has no row in "Lesni skupiny",
    // while species 30 is put in group 3.
    EXPECT_EQ(GetLesniGroup(31), 255u);
    EXPECT_EQ(GetLesniAgeClass(5), 0u);
    EXPECT_EQ(GetLesniAgeClass(10), 1u);
    // Class 5 already at 45 years, so the class is not the age divided by ten with the rest
    // dropped, which would give 4.
    EXPECT_EQ(GetLesniAgeClass(45), 5u);
    EXPECT_EQ(GetAbsoluteBonita(8, 12, 40, 30), 2);
    // The group is found from the species first; without a group there is no conversion table to
    // read and the result is 0.
    EXPECT_EQ(GetAbsoluteBonita(8, 12, 40, 31), 0);
    // The limit in percent depends on the deduction's number and the site class. Number 15 has no
    // such limit, which is reported as -1, so a caller must tell -1 from a real percentage before
    // cutting to it.
    EXPECT_EQ(GetLesniDamageLimit(16, 1), 15);
    EXPECT_EQ(GetLesniDamageLimit(16, 0), 15);
    EXPECT_EQ(GetLesniDamageLimit(21, 9), 36);
    EXPECT_EQ(GetLesniDamageLimit(15, 1), -1);
    EXPECT_EQ(std::string(GetViniceName(7, 8)), "Ryzlink");
    // The pointer itself is compared because making a std::string from a null pointer is
    // undefined; callers have to test for null first.
    EXPECT_EQ(GetViniceName(8, 8), nullptr);
    // The age factor at 45 years under a rotation of 100: the matrix of the point 100, class 5.
    double fs = 0;
    EXPECT_DOUBLE_EQ(GetLesniAgeCoefficient(8, 3, 45, 3, 100, fs), 0.5);
    // The variable starts at 0, so the 1 shows that the function has written its output argument.
    EXPECT_DOUBLE_EQ(fs, 1);
    // At an age equal to the rotation the factor is 1, so the stand gets the full rotation price.
    EXPECT_DOUBLE_EQ(GetLesniAgeCoefficient(8, 3, 100, 3, 100, fs), 1);
}

// Uses the deduction rows loaded from the decree directory; the fixture rows add nothing to them.
// A change of the shipped table will show up in these counts.
TEST_F(PorostyTest, ShippedForestDeductionTableOfEdition13)
{
    const std::vector<TForestDeductionRow> rows = GetLesniDeductionTable(13);
    // An assertion that stops the test, since rows up to index 5 are read below.
    ASSERT_EQ(rows.size(), 46u);
    EXPECT_EQ(rows[0].Kind, 1);
    EXPECT_EQ(QXToUtf8(rows[1].Text), "Stupeň poškození I:");
    EXPECT_EQ(rows[1].Upper, 20);
    EXPECT_EQ(rows[5].Upper, 80);
    int surcharges = 0, locations = 0;
    for (const TForestDeductionRow &r : rows) {
        // A true comparison adds 1, so this counts the rows of kind 2.
        surcharges += r.Kind == 2;
        locations += r.Location;
        if (!r.Location) {
            EXPECT_NE(r.Number, 5) << "no table uses deduction 5";
        }
    }
    EXPECT_EQ(surcharges, 3);
    EXPECT_EQ(locations, 9);
    // An edition without a table of its own gives an empty list, so callers need no separate error
    // case.
    EXPECT_TRUE(GetLesniDeductionTable(12).empty());
}

// The rules share a pattern: unit price from kind and age, then deduction or surcharge, then a
// minimum unit price, then the quantity. They differ in where the minimum comes from and in the
// edition from which a surcharge counts.
TEST_F(PorostyTest, FruitHopAndVineRows)
{
    TQXMethod *m = Vegetation(8);
    // Intensive: 50 % less 10 % gives 0.45 per unit, below the minimum 1.0.
    TQXDataObject *fruit = Row(m, "Ovocne", "DC_OVOCNE");
    fruit->SetByte("Typ", 7);
    fruit->SetWord("Stari", 1);
    fruit->SetByte("Srazka", 10);
    fruit->SetDouble("Mnozstvi", 12.25);
    auto out = Output("DC_OVOCNE_V");
    EXPECT_DOUBLE_EQ(ComputeOvocneItem(fruit, 8, out.get()), 12.25);
    EXPECT_DOUBLE_EQ(fruit->GetDouble("Min cena"), 1.0);
    EXPECT_TRUE(out->GetBool("Is min cena"));
    // Fruit rows keep the sign apart from the size of the adjustment: "-" here and a positive 10
    // in "Uprava".
    EXPECT_EQ(QXToUtf8(out->GetString("Sign")), "-");
    EXPECT_EQ(out->GetInt8("Uprava"), 10);
    EXPECT_EQ(QXToUtf8(out->GetString("Nazev")), "jabloň");
    // Column 3 with 10 % surcharge: R2(1.1 x 1.2) = 1.32.
    fruit->SetWord("Stari", 3);
    // The deduction is cleared so that only the surcharge acts on the unit price.
    fruit->SetByte("Srazka", 0);
    fruit->SetByte("Prirazka", 10);
    EXPECT_DOUBLE_EQ(ComputeOvocneItem(fruit, 8, out.get()), RoundToHundredths(12.25 * 1.32));

    // Extensive: 400 less 70 % is below the price beyond the columns (150).
    TQXDataObject *ext = Row(m, "Ovocne2", "DC_OVOCNE");
    ext->SetByte("Typ", 7);
    ext->SetWord("Stari", 1);
    ext->SetByte("Srazka", 70);
    ext->SetDouble("Mnozstvi", 3);
    // 400 x 0.3 = 120 is below 150, so the 3 units are priced at 150 each.
    EXPECT_DOUBLE_EQ(ComputeOvocneExtItem(ext, 8, out.get()), 450);
    EXPECT_TRUE(out->GetBool("Is min cena"));

    // Hop fields: age 0 prices as 1; the surcharge counts only from edition 11.
    TQXDataObject *hop = Row(m, "Chmelnice", "DC_CHMELNICE");
    hop->SetByte("Typ", 7);
    hop->SetWord("Stari", 0);
    hop->SetByte("Prirazka", 50);
    hop->SetDouble("Mnozstvi", 10);
    auto hopOut = Output("DC_CHMELNICE_V");
    EXPECT_DOUBLE_EQ(ComputeChmelniceItem(hop, 8, hopOut.get()), 600); // 40 below the minimum 60
    EXPECT_TRUE(hopOut->GetBool("Is mincena"));
    // This flag is what shows that the surcharge was left out: 40 x 1.5 would also give 60, the
    // same unit price as the minimum.
    EXPECT_FALSE(hopOut->GetBool("Is uprava"));
    // The row holds 0, the age as entered, and not the 1 it is priced at.
    EXPECT_EQ(hop->GetWord("Stari konstrukce"), 0);
    hop->SetWord("Stari", 2);
    hop->SetByte("Srazka", 20);
    // 100 x 0.8 = 80 is above the minimum of 60. The surcharge of 50 is still set on the row and
    // still has no effect under edition 8.
    EXPECT_DOUBLE_EQ(ComputeChmelniceItem(hop, 8, hopOut.get()), 800);
    // Hop rows carry the sign in the number itself, unlike the fruit rows with their separate
    // sign.
    EXPECT_EQ(hopOut->GetInt8("Uprava"), -20);
    hop->SetWord("Stari", 40); // older than the table: its last value, which is the minimum
    EXPECT_DOUBLE_EQ(ComputeChmelniceItem(hop, 8, hopOut.get()), 600);

    // Vineyards: from edition 6 the price beyond the ages is the minimum; below 6 at least 20.
    TQXDataObject *vine = Row(m, "Vinice", "DC_VINICE");
    vine->SetByte("Typ", 7);
    vine->SetWord("Stari", 1);
    vine->SetDouble("Mnozstvi", 10.4);
    auto vineOut = Output("DC_VINICE_V");
    // The quantity 10.4 is priced as 10, and 25 at age 1 is raised to 30: 10 x 30 = 300.
    EXPECT_DOUBLE_EQ(ComputeViniceItem(vine, 8, vineOut.get()), 300);
    EXPECT_TRUE(vineOut->GetBool("Is min cena"));
    EXPECT_FALSE(vineOut->GetBool("Is kusy"));
    // Under edition 4 the 30 is not used as the minimum; 25 is above 20 and stays, so 10 x 25 =
    // 250.
    EXPECT_DOUBLE_EQ(ComputeViniceItem(vine, 4, vineOut.get()), 250);
    EXPECT_TRUE(vineOut->GetBool("Is kusy"));
    vine->SetByte("Srazka", 50);
    // 25 x 0.5 = 12.5 is raised to 20, so 10 x 20 = 200.
    EXPECT_DOUBLE_EQ(ComputeViniceItem(vine, 4, vineOut.get()), 200);
    EXPECT_TRUE(vineOut->GetBool("Is min cena"));
}

TEST_F(PorostyTest, OrnamentalRows)
{
    TQXDataObject *row = OrnamentalRow();
    auto out = Output("DC_OKRASNE_V");
    // Older rule: whole pieces (3) at 80 % of 200.
    EXPECT_DOUBLE_EQ(ComputeOkrasneItemOld(row, 4, out.get()), 480);
    EXPECT_EQ(QXToUtf8(out->GetString("Jednotka")), "ks");
    EXPECT_TRUE(out->GetBool("Is srazka"));
    row->SetByte("Typ", 13);
    ComputeOkrasneItemOld(row, 4, out.get());
    EXPECT_EQ(QXToUtf8(out->GetString("Jednotka")), "m");
    row->SetByte("Typ", 14);
    ComputeOkrasneItemOld(row, 4, out.get());
    // The unit is report text in RTF, where this group sets the 2 as a superscript.
    EXPECT_EQ(QXToUtf8(out->GetString("Jednotka")), "m{\\super 2}");

    // Newer rule: age 65535 prices at age 0; the surcharge counts from edition 11.
    row->SetByte("Typ", 7);
    row->SetWord("Stari", 0xFFFF);
    // 0xFF stands for a deduction that was not entered. It must not be taken as 255 %, and the
    // price below comes out without any reduction.
    row->SetByte("Srazka", 0xFF);
    row->SetByte("Prirazka", 10);
    double minimum = 0;
    EXPECT_DOUBLE_EQ(ComputeOkrasneItem(row, 10, minimum, out.get()), 500); // 2.5 x 200 (age 0, edition 10)
    EXPECT_DOUBLE_EQ(minimum, 12.5);
    EXPECT_FALSE(out->GetBool("Is uprava"));
    EXPECT_DOUBLE_EQ(ComputeOkrasneItem(row, 12, minimum, out.get()), 275); // 2.5 x 110
    // The minimum is taken from the table price 100, not from the 110 after the surcharge: 2.5 x
    // 100 x 0.025 = 6.25, then rounded.
    EXPECT_DOUBLE_EQ(minimum, RoundToHundredths(2.5 * 100 * 0.025));
    EXPECT_TRUE(out->GetBool("Is uprava"));
    EXPECT_EQ(out->GetInt8("Uprava"), 10);
    ComputeOkrasneItem(row, 6, minimum, out.get());
    EXPECT_DOUBLE_EQ(minimum, 25); // 5 % below edition 8
    for (uint8_t kind : {16, 19, 20, 21, 22}) {
        row->SetByte("Typ", kind);
        ComputeOkrasneItem(row, 12, minimum, out.get());
        // The kind is converted to int for the message because a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(out->GetBool("Is vymera"), kind == 20 || kind == 22) << int(kind);
    }
}

TEST_F(PorostyTest, OrnamentalReportRowTakesTheRuleOfItsEdition)
{
    TQXDataObject *row = OrnamentalRow();
    // The older rule prices whole pieces and writes no adjusted unit price.
    const struct {
        uint8_t D;
        double price;
        bool adjusted;
    } cases[] = {{4, 480, false}, {5, 400, true}};
    // With the same row, edition 4 gives 3 x 200 x 0.8 = 480 and edition 5 gives 2.5 x 200 x 0.8 =
    // 400, so the change between the rules lies between these two editions.
    for (const auto &c : cases) {
        std::unique_ptr<TQXDataObject> out(MakeOkrasneItemOutput(row, c.D));
        EXPECT_DOUBLE_EQ(out->GetDouble("Cena"), c.price) << int(c.D);
        // A field that was not written may read as NaN or as 0. NaN has to be tested separately,
        // since NaN != 0 is true.
        EXPECT_EQ(!std::isnan(out->GetDouble("UCena")) && out->GetDouble("UCena") != 0, c.adjusted) << int(c.D);
        EXPECT_EQ(out->GetBool("Is uprava"), c.adjusted) << int(c.D);
    }
}

TEST_F(PorostyTest, SmallForestRows)
{
    TQXMethod *m = Vegetation(13);
    TQXDataObject *row = Row(m, "Male lesni", "DC_MALE_LESNI");
    row->SetByte("Typ", 30);
    row->SetWord("Stari", 25);
    row->SetWord("Obmyti", 45);
    row->SetByte("Bonita", 2);
    // "Podil" is left at its default of 100, which is the factor 100 x 0.01 in the price below.
    row->SetDouble("Mnozstvi", 1000);
    // A factor of 1 on the row, so that the "KP" in the report row shows the age reduction alone.
    row->SetDouble("New KP", 1.0);
    // Mezi 1000 x 50, NC = 50000 x 0.8 x 1 x 100 x 0.01 = 40000.
    struct Case {
        int D;
        double KP;
        bool ksd;
        // The cost price is stored on the input row, not in the report row. Under edition 4 it
        // stays at 40000 while the price falls to 36800.
        double cost;
    } cases[] = {
        {13, 0.9, true, 36000},   // 20 years to rotation, 0.005 a year
        {8, 0.92, true, 36800},   // 0.004 a year
        {6, 1.0, false, 40000},   // no reduction
        {4, 0.92, false, 40000},  // reduced price, cost price unreduced
    };
    auto out = Output("DC_MALE_LESNI_V");
    // With rotation 45 and age 25 the gap is 20 years: 1 - 20 x 0.005 = 0.9 under edition 13 and 1
    // - 20 x 0.004 = 0.92 under edition 8.
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(ComputeMaleLesniItem(row, c.D, out.get()), RoundToCents(40000 * c.KP)) << c.D;
        EXPECT_DOUBLE_EQ(out->GetDouble("KP"), c.KP) << c.D;
        EXPECT_EQ(out->GetBool("Is KSD"), c.ksd) << c.D;
        EXPECT_DOUBLE_EQ(out->GetDouble("NCena"), 40000) << c.D;
        EXPECT_DOUBLE_EQ(row->GetDouble("Nakladova cena"), c.cost) << c.D;
    }
    row->SetWord("Stari", 50); // older than its rotation: no reduction
    ComputeMaleLesniItem(row, 13, out.get());
    EXPECT_DOUBLE_EQ(out->GetDouble("KP"), 1.0);
    // A relative bonita is converted for the price; the row keeps what was entered.
    row->SetByte("Bonita", 12);
    ComputeMaleLesniItem(row, 13, out.get());
    EXPECT_EQ(out->GetByte("Nova bonita"), 2);
    EXPECT_EQ(row->GetByte("Bonita"), 12);
    // Without rotation period: 0, and no cost price of an earlier computation is left.
    row->SetWord("Obmyti", 0xFFFF);
    // The report row is optional. With null the price is still returned and the cost price on the
    // input row is still updated.
    EXPECT_DOUBLE_EQ(ComputeMaleLesniItem(row, 13, nullptr), 0);
    EXPECT_DOUBLE_EQ(row->GetDouble("Nakladova cena"), 0);
}

TEST_F(PorostyTest, ForestStandRows)
{
    TQXMethod *m = Vegetation(13);
    TQXDataObject *row = Row(m, "Lesni", "DC_LESNI");
    row->SetByte("Typ", 30);
    row->SetWord("Stari", 45);
    row->SetWord("Obmyti", 100);
    row->SetByte("Bonita", 3);
    row->SetDouble("Mnozstvi", 100);
    row->SetDouble("New KP", 1.0);
    // JC 200, costs 2 (class 5), fa 0.5: MC = 2 + 198 x 0.5 = 101; Cp 10100.
    auto out = Output("DC_LESNI_V");
    // The gap to the rotation is 100 - 45 = 55 years, so the reduction is 0.275 and the price
    // 10100 x 0.725 = 7322.50.
    EXPECT_DOUBLE_EQ(ComputeLesniItem(row, 13, out.get()), RoundToCents(10100 * (1 - 55 * 0.005)));
    EXPECT_DOUBLE_EQ(out->GetDouble("MCena"), 101);
    EXPECT_DOUBLE_EQ(out->GetDouble("Naklady"), 2);
    EXPECT_TRUE(out->GetBool("Is KSD"));
    EXPECT_DOUBLE_EQ(row->GetDouble("Nakladova cena"), RoundToCents(10100 * (1 - 55 * 0.005)));

    // Age above the rotation: no gap, VK 1.
    row->SetWord("Stari", 130);
    // 100 x 300: the unit price is that of the last point, 120, and not the 200 belonging to the
    // entered rotation of 100.
    EXPECT_DOUBLE_EQ(ComputeLesniItem(row, 13, out.get()), 30000);
    EXPECT_FALSE(out->GetBool("Is KSD"));

    // Deductions of 80 % apply 75 % under edition 13.
    row->SetByte("Srazky", 80, 4);
    // Only a quarter is left, 30000 x 0.25 = 7500, while "Summa SR" goes on showing the full 80
    // that was entered.
    EXPECT_DOUBLE_EQ(ComputeLesniItem(row, 13, out.get()), 7500);
    EXPECT_TRUE(out->GetBool("Is srazky omezeny"));
    EXPECT_DOUBLE_EQ(out->GetDouble("Summa SR"), -80);
    ASSERT_EQ(out->GetList("Items")->GetSize(), 1);
    // A deduction above its row's limit is cut and written back.
    row->SetByte("Srazky", 90, 4);
    ComputeLesniItem(row, 13, nullptr);
    // The computation changes its input here: 90 was entered, and the row holds 80 afterwards,
    // also without a report row.
    EXPECT_EQ(row->GetByte("Srazky", 4), 80);
    // A stem-damage deduction of 40 % on site class 1 is limited to 15 %.
    row->SetByte("Srazky", 0, 4);
    row->SetByte("Bonita", 1);
    row->SetByte("Srazky", 40, 16);
    ComputeLesniItem(row, 13, nullptr);
    // The same 15 that GetLesniDamageLimit(16, 1) returns; the site class has to be on the row
    // before the deduction can be limited.
    EXPECT_EQ(row->GetByte("Srazky", 16), 15);
    // Without site class: 0 and no cost price.
    row->SetByte("Bonita", 0xFF);
    EXPECT_DOUBLE_EQ(ComputeLesniItem(row, 13, nullptr), 0);
    EXPECT_DOUBLE_EQ(row->GetDouble("Nakladova cena"), 0);
}

TEST_F(PorostyTest, ForestDeductionsOfEdition1KeepTheLargest)
{
    // A second set of tables, because the deduction rows have to be added before the set is handed
    // over. The fixture rows are needed again, as this set replaces the one from SetUp.
    auto tables = LoadDecreeTables(std::string(VALMERO_TEST_DATA_DIR) + "/decree");
    AddFixtureRows(*tables);
    for (int n = 0; n < 3; ++n)
        tables->LandDeductions.push_back({1, 1, "Porost les", static_cast<int16_t>(n), TQXString("Srazka"), 100, 3, 0});
    SetDecreeTables(std::move(tables));
    TQXMethod *m = Vegetation(1);
    TQXDataObject *row = Row(m, "Lesni", "DC_LESNI");
    row->SetByte("Typ", 30);
    row->SetWord("Stari", 130);
    row->SetWord("Obmyti", 100);
    row->SetByte("Bonita", 3);
    row->SetDouble("Mnozstvi", 100);
    row->SetByte("Srazky", 10, 0);
    // The largest stands in the middle, so a rule that took the first or the last one would be
    // noticed, and so would the sum of 60.
    row->SetByte("Srazky", 30, 1);
    row->SetByte("Srazky", 20, 2);
    auto out = Output("DC_LESNI_V");
    ComputeLesniItem(row, 1, out.get());
    EXPECT_DOUBLE_EQ(out->GetDouble("Summa SR"), -30);
    TQXList *items = out->GetList("Items");
    ASSERT_EQ(items->GetSize(), 1);
    EXPECT_DOUBLE_EQ(dynamic_cast<TQXDataObject *>(items->GetItem(0))->GetDouble("Srazka value"), -30);
}

// Each group is priced, multiplied by KP and rounded on its own, then the groups are added and the
// owner's share is applied last: 14 + 77 = 91, and half of it is 45.5.
TEST_F(PorostyTest, ObjectTotalsKpOrnamentalMinimumAndShare)
{
    TQXMethod *m = Vegetation(6);
    TQXDataObject *fruit = Row(m, "Ovocne", "DC_OVOCNE");
    fruit->SetByte("Typ", 7);
    fruit->SetWord("Stari", 3);
    fruit->SetDouble("Mnozstvi", 10.5); // 10.5 x 1.2 = 12.6
    TQXDataObject *plant = Row(m, "Okrasne", "DC_OKRASNE");
    plant->SetByte("Typ", 7);
    plant->SetWord("Stari", 40);
    plant->SetDouble("Mnozstvi", 1); // 700, minimum 35
    m->Data.SetByte("Druh okr", 5);   // 0.1 under edition 6
    // The object's own correction of 10 % is used, which makes KP 1.1.
    m->Data.SetBool("KP.Is korekce KP", true);
    m->Data.SetDouble("KP.Korekce KP", 10);
    m->Data.SetBool("VPodil.Is vpodil", true);
    m->Data.SetDword("VPodil.Podil 1", 1);
    m->Data.SetDword("VPodil.Podil 2", 2);
    const double price = Compute(m);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("New KP"), 1.1);
    EXPECT_TRUE(m->Result.GetBool("Is KKP"));
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Cena ovocne"), 12.6);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Cena ovocne KP"), 14); // R0(13.86)
    // Ornamental: 700 x 0.1 = 70, with KP 77 is above the minimum 35.
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("KPoloh"), 0.1);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("KCena okrasne"), 77);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("ZCena"), 91);
    EXPECT_DOUBLE_EQ(price, 45.5);
    EXPECT_TRUE(m->Result.GetBool("USED VPODIL"));
    // The cost price is the sum before KP and before the share. The share enters only in the
    // values handed on below, 82.6 x 0.5 = 41.3.
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("NCena"), 12.6 + 70);
    EXPECT_DOUBLE_EQ(values.CC, 45.5);
    EXPECT_DOUBLE_EQ(values.NakladovaCena, RoundToHundredths(82.6 * 0.5));
    EXPECT_EQ(m->Result.GetByte("Par okrasne"), 31);
    EXPECT_EQ(m->Result.GetByte("Vysvetl"), 15);

    // A correction of at most 0.05 % leaves KP at 1.
    plant->SetDouble("Mnozstvi", 10); // 7000, minimum 350, located 700
    m->Data.SetDouble("KP.Korekce KP", 0.05); // at most 0.05 %: no correction
    // Without the share the results below can be compared with the full price.
    m->Data.SetBool("VPodil.Is vpodil", false);
    Compute(m);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("New KP"), 1.0);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("KCena okrasne"), 700);
    plant->SetWord("Stari", 1); // 200 x 10 = 2000, minimum 100, located 200
    Compute(m);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Cena okrasne"), 200);
}

// The minimum is worked out from the undiscounted table price and without the location factor, so
// it can exceed the located price when a deduction is high.
TEST_F(PorostyTest, OrnamentalMinimumReplacesALowerPrice)
{
    TQXMethod *m = Vegetation(8);
    TQXDataObject *plant = Row(m, "Okrasne", "DC_OKRASNE");
    plant->SetByte("Typ", 7);
    plant->SetWord("Stari", 40);
    plant->SetDouble("Mnozstvi", 100); // 70000, minimum 2.5 % = 1750
    m->Data.SetByte("Druh okr", 5);   // 0.1 from edition 8: 7000
    Compute(m);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Cena okrasne"), 7000);
    m->Data.SetByte("Druh okr", 200); // the last entry, 0.45
    Compute(m);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("KPoloh"), 0.45);
    // A deduction of 99 % leaves 700, located 70: below the minimum 1750 of the unit price.
    plant->SetByte("Srazka", 99);
    // The location factor goes back to 0.1: 70000 x 0.01 = 700, and 700 x 0.1 = 70.
    m->Data.SetByte("Druh okr", 5);
    Compute(m);
    EXPECT_TRUE(m->Result.GetBool("Min cena"));
    // The report keeps both figures: "MCena okrasne" the price before the minimum was applied,
    // "Cena okrasne" the one that counts.
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("MCena okrasne"), 70);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Cena okrasne"), 1750);
}

// The price is the land price for the area of the stand times a rate that depends on the kind of
// vegetation and the edition. It exists from edition 11; under 10 the same input gives 0.
TEST_F(PorostyTest, SimplifiedValuation)
{
    for (int D : {10, 11, 13}) {
        TQXMethod *m = Vegetation(D);
        // Both automatic settings are switched off, so the figures entered below are used.
        m->Data.SetBool("Is auto cena poz", false);
        m->Data.SetBool("Auto vymera porostu", false);
        m->Data.SetDouble("Simple cena poz", 100000);
        m->Data.SetDouble("Simple vymera poz", 1000);
        m->Data.SetDouble("Simple vymera porostu", 5000); // limited to the land
        m->Data.SetBool("Simple mix", true);
        m->Data.SetBool("Simple ovocne", true); // the first flag wins
        const double price = Compute(m);
        if (D == 10) {
            EXPECT_DOUBLE_EQ(price, 0);
            EXPECT_FALSE(m->Result.GetBool("Is simple"));
            continue;
        }
        // At these rates the price is 3500 under edition 13 and 1500 under edition 11, since the
        // stand area of 5000 counts only as the 1000 of the land.
        const double k = D >= 13 ? 0.035 : 0.015;
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("Simple cena porostu"), 100000) << D;
        EXPECT_DOUBLE_EQ(price, RoundToCents(100000 * k)) << D;
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("Simple cena ovocne"), price) << D;
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("Simple cena mix"), 0) << D;
        EXPECT_EQ(QXToUtf8(m->Result.GetString("Par simple")), D >= 13 ? "42" : "38a");
    }
    // A land area of 0 counts as 1 m2.
    TQXMethod *m = Vegetation(13);
    m->Data.SetBool("Is auto cena poz", false);
    m->Data.SetBool("Auto vymera porostu", false);
    m->Data.SetDouble("Simple cena poz", 500);
    m->Data.SetDouble("Simple vymera poz", 0);
    m->Data.SetDouble("Simple vymera porostu", 3);
    m->Data.SetBool("Simple okrasne", true);
    // The stand area of 3 is limited to the land area taken as 1, so the whole land price is used:
    // 500 x 0.075 = 37.50.
    EXPECT_DOUBLE_EQ(Compute(m), RoundToCents(500 * 0.075));
    // Older simplified forest rows: no rotation period gives no price, never a division by 0.
    TQXMethod *f = Vegetation(12);
    f->Data.SetBool("Is auto cena poz", false);
    f->Data.SetBool("Simple les", true);
    TQXDataObject *row = Row(f, "Lesni simple", "DC_SIMPLE_LESNI");
    row->SetDouble("Jedn cena", 12);
    row->SetWord("Stari", 40);
    row->SetDouble("Mnozstvi", 100);
    row->SetWord("Obmyti", 0);
    EXPECT_DOUBLE_EQ(Compute(f), 0);
    row->SetWord("Obmyti", 100);
    EXPECT_DOUBLE_EQ(Compute(f), 4800); // R2(10 x 12 x 40 / 100) = 48 per m2
    EXPECT_DOUBLE_EQ(row->GetDouble("JC"), 48);
}

// The total from Compute and the report row from MakeOvocneItemOutput are made by separate calls,
// and both have to choose the older rule or the report would not add up.
TEST_F(PorostyTest, FruitOfEditions3And4TakesTheOlderRuleInTotalAndRows)
{
    TQXMethod *m = Vegetation(4);
    TQXDataObject *fruit = Row(m, "Ovocne", "DC_OVOCNE");
    fruit->SetByte("Typ", 7);
    fruit->SetWord("Stari", 1);
    fruit->SetByte("Srazka", 10);
    fruit->SetDouble("Mnozstvi", 3.4);
    Compute(m);
    // 120 less 10 % for 3 pieces.
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Cena ovocne"), 324);
    std::unique_ptr<TQXDataObject> out(MakeOvocneItemOutput(fruit, 4));
    EXPECT_DOUBLE_EQ(out->GetDouble("Cena"), 324);
    EXPECT_FALSE(m->Result.GetBool("Is intenzivni"));
}

// The whole list is compared, so the order and the number of the messages matter as well as their
// wording.
TEST_F(PorostyTest, ChecksNameTheItems)
{
    TQXMethod *empty = Vegetation(13);
    EXPECT_EQ(Messages(empty),
              std::vector<std::string>{"Musí být zadán alespoň jeden porost, nebo zjednodušený způsob ocenění"});
    EXPECT_DOUBLE_EQ(Compute(empty), 0);

    TQXMethod *m = Vegetation(12);
    Row(m, "Vinice", "DC_VINICE");
    TQXDataObject *forest = Row(m, "Lesni", "DC_LESNI");
    // 0.05 is treated like no area at all, which is why the missing forest area is among the
    // messages.
    forest->SetDouble("Mnozstvi", 0.05);
    m->Data.SetBool("Simple les", true);
    TQXDataObject *simple = Row(m, "Lesni simple", "DC_SIMPLE_LESNI");
    simple->SetDouble("Mnozstvi", 10);
    // A forest type code that is not known gives the same message as one left out.
    simple->SetString("SLT", TQXString("XX"));
    simple->SetWord("Obmyti", 90);
    EXPECT_EQ(Messages(m), (std::vector<std::string>{
                               "Chybí zadat množství (výměru) porostu",
                               "Chybí zadat stáří porostu",
                               "Chybí zadat výměru lesa",
                               "Chybí zadat stáří lesa",
                               "Chybí zadat obmýtí lesa",
                               "Chybí zadat bonitu lesa",
                               "Chybí zadat nebo je chybný kód pro skupinu lesního typu - SLT",
                           }));
    // A computation regardless of the check stores no NaN.
    Compute(m);
    EXPECT_FALSE(std::isnan(m->Data.GetDouble("Cena")));
    EXPECT_FALSE(std::isnan(m->Data.GetDouble("NCena")));

    TQXMethod *newer = Vegetation(13);
    newer->Data.SetBool("Simple les", true);
    EXPECT_EQ(Messages(newer),
              std::vector<std::string>{"Je zvoleno oceňování lesních porostů zjednodušeným způsobem, musí být "
                                       "nějaký lesní porost zadán!"});
    TQXDataObject *r = Row(newer, "Lesni simple", "DC_SIMPLE_LESNI");
    r->SetDouble("Mnozstvi", 10);
    // Under edition 13 a simplified forest row needs only its area and site class; age, rotation
    // and SLT are not set here and bring no message.
    EXPECT_EQ(Messages(newer), std::vector<std::string>{"Chybí zadat bonitu lesa"});
}

// Kinds are translated through the conversion rows, where each row number is one kind and the
// value its code in one numbering. Going from variant 1 to 2 and 4, ornamental 3 becomes 4 and
// then 5.
TEST_F(PorostyTest, VariantChangeRecodesFruitAndOrnamentalRows)
{
    TQXMethod *m = Add(3, GetPorostyVariant(1));
    TQXDataObject *fruit = Row(m, "Ovocne", "DC_OVOCNE");
    fruit->SetByte("Typ", 7);
    TQXDataObject *other = Row(m, "Ovocne", "DC_OVOCNE");
    other->SetByte("Typ", 8);
    TQXDataObject *plant = Row(m, "Okrasne", "DC_OKRASNE");
    plant->SetByte("Typ", 3);
    // The new variant has to be on the method before the call, since only the old one is passed as
    // an argument.
    m->Variant = GetPorostyVariant(2);
    OnPorostyVariantChange(m, GetPorostyVariant(1));
    EXPECT_EQ(fruit->GetByte("Typ"), 9);
    // Kind 8 is in no conversion row and keeps its code instead of being cleared.
    EXPECT_EQ(other->GetByte("Typ"), 8);
    EXPECT_EQ(plant->GetByte("Typ"), 4);
    m->Variant = GetPorostyVariant(4);
    OnPorostyVariantChange(m, GetPorostyVariant(2));
    EXPECT_EQ(fruit->GetByte("Typ"), 9); // fruit codes are the same from number 2 on
    EXPECT_EQ(plant->GetByte("Typ"), 5);
    m->Variant = GetPorostyVariant(1);
    OnPorostyVariantChange(m, GetPorostyVariant(4));
    // The translation works backwards too: 9 returns to 7, and ornamental 5 goes straight back to
    // 3 without passing through 4.
    EXPECT_EQ(fruit->GetByte("Typ"), 7);
    EXPECT_EQ(plant->GetByte("Typ"), 3);
    OnPorostyVariantChange(m, nullptr); // nothing to do
    EXPECT_EQ(fruit->GetByte("Typ"), 7);
}

TEST_F(PorostyTest, RegistrationOfTheFiveVariants)
{
    for (uint8_t n = 0; n < 5; ++n) {
        TQXMVariant *v = GetPorostyVariant(n);
        // Stops the test here, because the following lines read through the pointer.
        ASSERT_NE(v, nullptr);
        // The names count from 1 while the numbers count from 0, so number 0 is "Porosty 1".
        EXPECT_EQ(QXToUtf8(v->Id), "Porosty " + std::to_string(n + 1));
        EXPECT_EQ(v->Kind, 20);
        EXPECT_EQ(v->Number, n);
        EXPECT_EQ(QXToUtf8(v->Template), "Porosty");
    }
    EXPECT_EQ(GetPorostyVariant(5), nullptr);
    TQXMethod *m = Vegetation(13);
    // Defaults of a new object and of a new small forest row. Other tests build on them, such as
    // the share of 100 in the small forest price.
    EXPECT_EQ(m->Data.GetByte("Druh okr"), 3);
    EXPECT_TRUE(m->Data.GetBool("Is auto cena poz"));
    TQXDataObject *small = Row(m, "Male lesni", "DC_MALE_LESNI");
    EXPECT_DOUBLE_EQ(small->GetDouble("Podil"), 100);
    EXPECT_EQ(QXToUtf8(small->GetString("Jmeno")), "smrk ztepilý");
}

} // namespace
