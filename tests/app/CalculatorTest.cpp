// The calculator's key pad, memory, solids and transfer data, without a window.
#include "Calculator.h"

#include "Cp1250.h"
#include "QXExpression.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

namespace {

// Presses the keys in list order on one calculator. Its state carries over from key to key, and
// nothing is checked in between, so a test sees only what the last key left.
void Keys(TCalculator &c, std::initializer_list<const char *> keys)
{
    for (const char *k : keys)
        c.Key(k);
}

TEST(CalculatorTest, KeyPadSequences)
{
    // Results are shown with a decimal comma and eight significant digits: 7/3 gives 2,3333333 and
    // 123456789*100 gives 1,2345679e+10. The left operand of "v" is the degree of the root, so 2v9
    // is 3. Three times the evaluator's PI shows as 9,424776, where a full pi would give 9,424778.
    const struct {
        std::initializer_list<const char *> Keys;
        const char *Display;
        bool ResultShown;
        bool Error;
    } cases[] = {
        {{"2", "+", "3", "="}, "5", true, false},
        {{"2", "+", "3", "=", "4"}, "4", false, false},       // a digit starts anew
        {{"2", "+", "3", "=", "+"}, "5+", false, false},      // an operator continues
        {{","}, "0,", false, false},
        {{"1", ",", "5", "*", "2", "="}, "3", true, false},
        {{"="}, "0", false, false},                           // nothing to compute
        {{"7", "/", "3", "="}, "2,3333333", true, false},
        {{"5", "%", "="}, "5%", false, true},                 // "%" is no operator of the evaluator
        {{"5", "%", "=", "Zpet"}, "5", false, false},          // taking it back clears the error
        {{"2", "^", "1", "0", "="}, "1024", true, false},
        {{"2", "v", "9", "="}, "3", true, false},
        {{"(", "1", "+", "2", ")", "*", "PI", "="}, "9,424776", true, false},  // the evaluator's own PI
        {{"1", "2", "Smaz"}, "0", false, false},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "1", "0", "0", "="}, "1,2345679e+10", true, false},
    };
    for (const auto &c : cases) {
        // A new state and calculator for each row, so no memory, error or shown result reaches the
        // next one. The calculator works on the shared state it is given, which is therefore
        // declared first and destroyed last.
        TCalcShared shared;
        TCalculator calc(shared);
        std::string keys;
        for (const char *k : c.Keys) {
            calc.Key(k);
            keys += std::string(k) + " ";
        }
        EXPECT_EQ(calc.Display(), c.Display) << keys;
        EXPECT_EQ(calc.ResultShown(), c.ResultShown) << keys;
        EXPECT_EQ(calc.ErrorShown(), c.Error) << keys;
    }
}

TEST(CalculatorTest, MemoryKeysOutliveTheWindow)
{
    // The memory is kept in the shared state, not in the calculator. The inner scope destroys the
    // first calculator, and the next one, built on the same state, still recalls 10.
    TCalcShared shared;
    {
        TCalculator calc(shared);
        Keys(calc, {"4", "MS"});
        EXPECT_TRUE(calc.MemoryShown());
        EXPECT_TRUE(calc.ResultShown());
        // After "MS" the 4 counts as a shown result, so the 6 starts a new number instead of
        // making 46, and "M+" adds 4 + 6 = 10.
        Keys(calc, {"6", "M+"});
        EXPECT_EQ(shared.Memory, 10);
        Keys(calc, {"1", "+", "M+"});  // fails: memory unchanged, error shown
        EXPECT_TRUE(calc.ErrorShown());
        EXPECT_EQ(shared.Memory, 10);
    }
    TCalculator next(shared);
    next.Key("MR");
    EXPECT_EQ(next.Display(), "10");
    EXPECT_FALSE(next.ResultShown());
    next.Key("MC");
    EXPECT_EQ(shared.Memory, 0);
    EXPECT_FALSE(next.MemoryShown());
    // an empty expression stores 0
    TCalculator empty(shared);
    // "MC" has just zeroed the memory, so a 3 is put there first; otherwise the 0 expected below
    // would prove nothing.
    shared.Memory = 3;
    empty.Key("MS");
    EXPECT_EQ(shared.Memory, 0);
}

// Finds a solid by the exact bytes of its name, so accented letters must be given in the table's
// own encoding. An unknown name throws and fails the test. The result refers into the table and is
// no copy.
const TSolidEntry &Solid(const char *name)
{
    for (const TSolidEntry &e : SolidTable())
        if (std::strcmp(e.Name, name) == 0)
            return e;
    throw std::runtime_error(name);
}

// Calls the solid's function directly, without a calculator. The entry must be a solid, since a
// heading has no function, and at most ten inputs fit; those not given are 0. The text and the
// record are handed back only when asked for.
double Volume(const TSolidEntry &e, int variant, std::initializer_list<double> in, std::string *text = nullptr,
              std::vector<uint8_t> *record = nullptr)
{
    std::array<double, 10> inputs{};
    std::copy(in.begin(), in.end(), inputs.begin());
    std::string t;
    std::vector<uint8_t> r;
    const double v = e.Function(variant, inputs, t, r);
    if (text)
        *text = t;
    if (record)
        *record = r;
    return v;
}

TEST(CalculatorTest, SolidVolumesAndFormulaTexts)
{
    // The angle is converted with a pi given bit for bit, so the tangent need not be exactly 1.
    // The rows with a slope multiply by it for that reason.
    const double t45 = std::tan(45 * std::bit_cast<double>(0x400921FB54442D11ULL) / 180);
    // Texts carry the inputs rounded to two decimals, and a slope appears as the height it gives.
    // "Jehlan" 2 with 2, 3 and 45 degrees rises over half of the 2, so the height is 1,00 and the
    // volume 2; variant 3 rises over half of the 3, giving 1,50 and 3. Names are split after an
    // escape such as \x9e because a following "e" would be read as another hex digit.
    const struct {
        const char *Solid;
        int Variant;
        std::initializer_list<double> In;
        double Volume;
        const char *Text;
    } cases[] = {
        {"Hranol", 1, {2, 3, 4}, 24, "2,00*3,00*4,00"},
        {"Koule", 1, {1}, 4.188790204786386, "(4/3)*PI*1,00*1,00*1,00"},
        {"Koule", 2, {2}, 4.188790204786386, "(1/6)*PI*2,00*2,00*2,00"},
        {"V\xe1lec", 1, {1, 2}, 2 * 3.14159265358979, "PI*1,00*1,00*2,00"},
        {"V\xe1lec", 2, {2, 2}, 4 * 0.7853981633974475 * 2, "(1/4)*PI*2,00*2,00*2,00"},
        {"Jehlan", 1, {2, 3, 1}, 2, "(1/3)*2,00*3,00*1,00"},
        {"Jehlan", 2, {2, 3, 45}, 2 * t45, "(1/3)*2,00*3,00*1,00"},
        {"Jehlan", 3, {2, 3, 45}, 3 * t45, "(1/3)*2,00*3,00*1,50"},
        // the slope of a cone's mantle rises over the whole radius
        {"Ku\x9e" "el", 2, {2, 45}, 1.0471975511965965 * 4 * 2 * t45, "(1/3)*PI*2,00*2,00*2,00"},
        {"Komol\xfd jehlan", 1, {2, 2, 1, 1, 3}, 7, "(1/3)*3,00*(2,00*2,00 + v(2,00*2,00*1,00*1,00) + 1,00*1,00)"},
        {"Komol\xfd ku\x9e" "el", 1, {1, 2, 3}, 1.0471975511965965 * 3 * 7, "(1/3)*PI*3,00*(1,00*1,00 + 1,00*2,00 + 2,00*2,00)"},
        {"Kulov\xe1 \xfase\xe8", 1, {1, 1}, 0.5235987755982983 * 4, "(1/6)*PI*1,00*(3*1,00*1,00 + 1,00*1,00)"},
        {"Kulov\xe1 vrstva", 1, {1, 2, 1}, 0.5235987755982983 * 16,
         "(1/6)*PI*1,00*(3,0*1,00*1,00 + 3,0*2,00*2,00 + 1,00*1,00)"},
        {"Sedlov\xe1 st\xf8" "echa", 2, {10, 8, 45}, 0.5 * 10 * 8 * 4 * t45, "(1/2)*10,00*8,00*4,00"},
        // a shed roof rises over its whole depth
        {"Pultov\xe1 st\xf8" "echa", 2, {10, 4, 45}, 0.5 * 10 * 4 * 4 * t45, "0,5*10,00*4,00*4,00"},
        {"Valbov\xe1 st\xf8" "echa", 1, {10, 6, 3, 4}, 6 * 3 * 24 / 6.0, "(1/6)*6,00*3,00*(2*10,00+4,00)"},
        {"Stanov\xe1 st\xf8" "echa", 1, {6, 6, 3}, 36, "(1/3)*6,00*6,00*3,00"},
        {"Mansardov\xe1 st\xf8" "echa", 1, {10, 8, 1, 2, 3}, 0.5 * 10 * (3 + 2 + 16), "(1/2)*10,00*(1,00*3,00 + 2,00*1,00 + 8,00*2,00)"},
        {"Sedlov\xe1 s polovalbou", 1, {10, 2, 6, 4, 1, 3}, 0.5 * 8 * 10 + 6 * 3 * 23 / 6.0,
         "(1/2)*(2,00+6,00)*1,00*10,00 + (1/6)*(6,00*(4,00-1,00))*(2*10,00+3,00)"},
        {"2x sedlo stejn\xe1 v.", 1, {10, 8, 6, 4, 3}, 1.5 * (80 + 24 + 8), "(1/2)*3,00*(10,00*8,00 + 6,00*4,00 + (1/4)*8,00*4,00)"},
        {"2x sedlo r\xf9zn\xe1 v.", 1, {10, 8, 4, 6, 4, 2}, 160 + 24 + 0.125 * 8 * 4 * 4 / 4,
         "(1/2)*10,00*8,00*4,00 + (1/2)*6,00*4,00*2,00 + (1/8)*8,00*4,00*2,00*2,00/4,00"},
        {"Koule", 3, {2}, 0, ""},  // a variant the solid does not have
    };
    for (const auto &c : cases) {
        std::string text;
        const double v = Volume(Solid(c.Solid), c.Variant, c.In, &text);
        // The tolerance is relative for volumes above 1 and absolute below, so the row expecting 0
        // can be compared too.
        EXPECT_NEAR(v, c.Volume, 1e-9 * std::max(1.0, c.Volume)) << c.Solid << " " << c.Variant;
        EXPECT_EQ(text, c.Text) << c.Solid << " " << c.Variant;
    }
    // the transferred text evaluates to the listed volume up to the evaluator's own PI
    std::string text;
    // 1,50 loses nothing in the two decimals of the text, so only the two values of PI can make
    // the results differ.
    const double v = Volume(Solid("Koule"), 1, {1.5}, &text);
    EXPECT_NEAR(TQXExpression(text.c_str()).Evaluate(), v, 1e-5);
    // a height of 0 divides by zero: no volume
    EXPECT_TRUE(std::isnan(Volume(Solid("2x sedlo r\xf9zn\xe1 v."), 1, {10, 8, 0, 6, 4, 2})));
}

TEST(CalculatorTest, ExactConstantsOfTheSphere)
{
    // Compared without a tolerance: radius 1 and diameter 2 must give the very same double.
    EXPECT_EQ(Volume(Solid("Koule"), 1, {1}), 4.188790204786386);
    EXPECT_EQ(Volume(Solid("Koule"), 2, {2}), 4.188790204786386);
}

TEST(CalculatorTest, RecordsOfTheSolids)
{
    std::vector<uint8_t> r;
    Volume(Solid("Jehlan"), 2, {2, 3, 45}, nullptr, &r);
    // A record is a 4-byte size, a 2-byte code, a 1-byte count of inputs and 8 bytes for each
    // input, low byte first. Three inputs make 7 + 24 = 31 bytes.
    ASSERT_EQ(r.size(), 7U + 3 * 8);
    EXPECT_EQ(r[0], 31);  // size with the size field
    EXPECT_EQ(r[1] | r[2] | r[3], 0);
    EXPECT_EQ(r[4] | (r[5] << 8), 0x41);
    EXPECT_EQ(r[6], 3);
    double alfa;
    // The third input starts at byte 7 + 2 * 8 = 23, which is not aligned for a double, hence the
    // copy. The angle is stored in degrees as entered.
    std::memcpy(&alfa, r.data() + 7 + 16, 8);
    EXPECT_EQ(alfa, 45);
    Volume(Solid("2x sedlo r\xf9zn\xe1 v."), 1, {1, 1, 1, 1, 1, 1}, nullptr, &r);
    // This code needs both of its bytes, 0x10 and then 0x01.
    EXPECT_EQ(r[4] | (r[5] << 8), 0x110);
    EXPECT_EQ(r[6], 6);
}

TEST(CalculatorTest, TableVariantsAndButtons)
{
    int headings = 0, solids = 0;
    // An entry without a function is a heading.
    for (const TSolidEntry &e : SolidTable())
        (e.Function ? solids : headings)++;
    EXPECT_EQ(headings, 3);
    EXPECT_EQ(solids, 17);
    EXPECT_EQ(SplitSolidInputs("r1, r2, v"), (std::vector<std::string>{"r1", "r2", "v"}));
    EXPECT_EQ(SplitSolidInputs("a,b,alfa"), (std::vector<std::string>{"a", "b", "alfa"}));
    // Twelve names are cut to ten, the number of inputs a solid's function takes.
    EXPECT_EQ(SplitSolidInputs("a,b,c,d,e,f,g,h,i,j,k,l").size(), 10U);
    EXPECT_EQ(VariantButtons(2), (std::vector<int>{1, 3}));
    EXPECT_EQ(VariantButtons(4), (std::vector<int>{1, 3, 4, 6}));
    EXPECT_EQ(VariantButtons(5), (std::vector<int>{1, 2, 3, 4, 6}));
    EXPECT_EQ(SolidVariantCount(Solid("Jehlan")), 3);
}

TEST(CalculatorTest, AddedSolidsSumAndTransfer)
{
    TCalcShared shared;
    TCalculator calc(shared);
    EXPECT_FALSE(calc.AddSolid());  // no solid chosen
    EXPECT_EQ(calc.SumText(), "0,0");
    shared.Function = Solid("Hranol").Function;
    shared.Variant = 1;
    shared.Inputs = {2, 3, 4};
    ASSERT_TRUE(calc.AddSolid());
    EXPECT_EQ(calc.Display(), "24,00");
    // The variant stays 1 from the first solid.
    shared.Function = Solid("Koule").Function;
    shared.Inputs = {1};
    ASSERT_TRUE(calc.AddSolid());
    // 24 + 4,18879 rounds to 28,19, while the display shows the last solid alone.
    EXPECT_EQ(calc.SumText(), "28,19");
    EXPECT_EQ(calc.Display(), "4,19");

    TCalcTransfer t = BuildCalcTransfer(calc);
    EXPECT_EQ(t.Expression, "2,00*3,00*4,00 + (4/3)*PI*1,00*1,00*1,00");
    ASSERT_EQ(t.Records.size(), (7U + 24) + (7U + 8));
    // Records follow each other without a gap: the first takes 31 bytes, so the second one's code
    // starts at 31 + 4.
    EXPECT_EQ(t.Records[31 + 4], 0x20);  // the second record's code
    EXPECT_NEAR(TQXExpression(t.Expression.c_str()).Evaluate(), 28.18879, 1e-4);

    calc.TakeSum();
    EXPECT_EQ(calc.Display(), "28,19");
    calc.DeleteLine(0);
    EXPECT_EQ(calc.Lines().size(), 1U);
    EXPECT_EQ(calc.SumText(), "28,19");  // deleting a line leaves the sum
    calc.Key("Smaz");
    EXPECT_TRUE(calc.Lines().empty());
    EXPECT_EQ(calc.SumText(), "0,0");
    Keys(calc, {"1", "2"});
    // With no solids added, the transfer takes the display's expression and carries no records.
    t = BuildCalcTransfer(calc);
    EXPECT_EQ(t.Expression, "12");
    EXPECT_TRUE(t.Records.empty());
}

TEST(CalculatorTest, DisplayEditedComputesLikeEquals)
{
    TCalcShared shared;
    TCalculator calc(shared);
    calc.DisplayEdited("1,5*4");
    EXPECT_EQ(calc.Display(), "6");
    EXPECT_TRUE(calc.ResultShown());
    calc.DisplayEdited("1+");
    EXPECT_TRUE(calc.ErrorShown());
}

}  // namespace
