// The analytic wear sheet's lines: lifetimes, cell states, split, delete and the share modes.
#include "AnalytWear.h"
#include "CostTestSupport.h"

#include "BudovyHalyTables.h"

#include <cmath>

using namespace costtest;

namespace {

// Marks an age or lifetime that has no value; zero cannot serve, since an age of 0 is valid.
constexpr uint16_t kNone = 0xFFFF;

// Gives a building whose wear list has 26 lines, indexes 0 to 25, with matching constructions in
// "Vybaveni". The caller owns the object, and the line pointers the tests take from it belong to
// it.
std::unique_ptr<TQXDataClassObject> Building()
{
    auto data = NewData("DC_BUDOVA_A_HALA");
    data->SetDword("Typ", 0);
    data->SetByte("Typ stavby", KIND_NOT_BUILT);
    FillElementLists(*data, KIND_BUDOVA, 13);
    return data;
}

TQXDataObject *Wear(TQXDataObject &data, uint16_t i)
{
    return Line(data, "Opotrebeni.Items", i);
}

// The element of the building table with the given range, or -1.
int ElementWithRange(uint16_t lo, uint16_t hi)
{
    for (uint32_t e = 0; e < 26; ++e) {
        uint16_t a = 0, b = 0;
        GetBuildingElementLifetime(e, a, b);
        if (a == lo && b == hi)
            return static_cast<int>(e);
    }
    return -1;
}

}  // namespace

TEST(AnalytWearTest, LifetimeButtonsNeverGoBelowTheAge)
{
    auto data = Building();
    uint16_t lo = 0, hi = 0;
    GetBuildingElementLifetime(0, lo, hi);
    // Button 0 takes the minimum, 1 the mean and 2 the maximum of the range. In the first case the
    // age is 10 above the minimum, so the total is raised to the age, nothing remains and the wear
    // is 100. In the second the wear is 100 x 10 / mean, written as 1000 / mean.
    struct Case {
        int which;
        uint16_t age, total, remaining;
        double wear;
    };
    const uint16_t mean = static_cast<uint16_t>((lo + hi) / 2);
    for (const Case c : {Case{0, uint16_t(lo + 10), uint16_t(lo + 10), 0, 100.0},
                         Case{1, 10, mean, uint16_t(mean - 10), 1000.0 / mean},
                         Case{2, 0, hi, hi, 0.0}}) {
        // The lifetimes are cleared in all lines so that results of the previous button cannot
        // pass for those of the next.
        for (uint16_t i = 0; i < data->GetList("Opotrebeni.Items")->GetSize(); ++i) {
            Wear(*data, i)->SetWord("Stari", c.age);
            Wear(*data, i)->SetWord("Ziv", kNone);
            Wear(*data, i)->SetWord("Celk ziv", kNone);
        }
        ApplyLifetimeButton(*data, KIND_BUDOVA, c.which);
        TQXDataObject *line = Wear(*data, 0);
        EXPECT_EQ(line->GetWord("Celk ziv"), c.total) << c.which;
        EXPECT_EQ(line->GetWord("Ziv"), c.remaining) << c.which;
        // the rules' percentage may be cut to whole per cents
        EXPECT_NEAR(line->GetDouble("Opot"), c.wear, 1.0) << c.which;
    }
}

TEST(AnalytWearTest, WorkedLifetimeExamples)
{
    // "Minimální" on a range 40-80 with age 50: total 50, remaining 0, wear 100
    auto data = Building();
    // An element's index in the table is also the index of its wear line in a fresh building.
    // Without an element of this range the example is skipped.
    const int e = ElementWithRange(40, 80);
    if (e >= 0) {
        TQXDataObject *line = Wear(*data, static_cast<uint16_t>(e));
        line->SetWord("Stari", 50);
        ApplyLifetimeButton(*data, KIND_BUDOVA, 0);
        EXPECT_EQ(line->GetWord("Celk ziv"), 50);
        EXPECT_EQ(line->GetWord("Ziv"), 0);
        EXPECT_DOUBLE_EQ(line->GetDouble("Opot"), 100.0);
    }
    // the mean of 15 and 50 is 32; beyond the table 10 to 100
    uint16_t lo = 0, hi = 0;
    // Index 26 is the first one past the table, whose last element is 25.
    WearLifetimeRange(KIND_BUDOVA, 26, lo, hi);
    EXPECT_EQ(lo, 10);
    EXPECT_EQ(hi, 100);
    // A two-digit number is padded with two blanks, not one, so 50 behind the dash follows three
    // blanks in all.
    EXPECT_EQ(QXToUtf8(FormatLifetimeRange(10, 100)), "  10 - 100 let");
    EXPECT_EQ(QXToUtf8(FormatLifetimeRange(15, 50)), "  15 -   50 let");
    EXPECT_EQ(QXToUtf8(FormatLifetimeRange(100, 150)), "100 - 150 let");
}

TEST(AnalytWearTest, EditedFieldCompletesTheLine)
{
    auto data = Building();
    TQXDataObject *line = Wear(*data, 0);
    line->SetWord("Stari", 20);
    line->SetWord("Celk ziv", 80);
    // With age 20 and total 80 the line is completed to 60 remaining and a wear of 100 x 20 / 80 =
    // 25.
    ASSERT_TRUE(UpdateWearLine(*line, WearFieldOfColumn(6)));
    EXPECT_EQ(line->GetWord("Ziv"), 60);
    EXPECT_DOUBLE_EQ(line->GetDouble("Opot"), 25.0);
    // a wear entered clears the lifetimes and stands
    line->SetDouble("Opot", 33.0);
    ASSERT_TRUE(UpdateWearLine(*line, WearFieldOfColumn(9)));
    EXPECT_EQ(line->GetWord("Ziv"), kNone);
    EXPECT_EQ(line->GetWord("Celk ziv"), kNone);
    EXPECT_DOUBLE_EQ(line->GetDouble("Opot"), 33.0);
    // missing values change nothing
    TQXDataObject *other = Wear(*data, 1);
    other->SetWord("Stari", kNone);
    other->SetDouble("Opot", 7.0);
    // Without an age nothing can be derived, so the call reports false and leaves the wear as it
    // was.
    EXPECT_FALSE(UpdateWearLine(*other, WearFieldOfColumn(6)));
    EXPECT_DOUBLE_EQ(other->GetDouble("Opot"), 7.0);
}

TEST(AnalytWearTest, LineWearIsRoundedDown)
{
    auto data = Building();
    TQXDataObject *line = Wear(*data, 0);
    struct Case {
        uint16_t age, total;
        int column;
        double wear;
    };
    // 100 x 2 / 3 = 66.67 and 100 x 1 / 7 = 14.29 show as whole percent below
    for (const Case c : {Case{2, 3, 6, 66.0}, Case{1, 7, 8, 14.0}, Case{0, 0, 8, 100.0}, Case{30, 40, 7, 75.0}}) {
        // The three values agree with each other, for example age 30, total 40 and remaining 10,
        // so the wear is the same whichever column counts as edited. A total of 0 must give 100
        // and not a division by zero.
        line->SetWord("Stari", c.age);
        line->SetWord("Celk ziv", c.total);
        line->SetWord("Ziv", static_cast<uint16_t>(c.total - c.age));
        ASSERT_TRUE(UpdateWearLine(*line, WearFieldOfColumn(c.column))) << c.age << "/" << c.total;
        EXPECT_DOUBLE_EQ(line->GetDouble("Opot"), c.wear) << c.age << "/" << c.total;
    }
}

TEST(AnalytWearTest, InitialAgeMustBeAnInteger)
{
    auto data = Building();
    EXPECT_FALSE(ApplyInitialAge(*data, "abc"));
    EXPECT_EQ(Wear(*data, 0)->GetWord("Stari"), kNone);
    EXPECT_TRUE(ApplyInitialAge(*data, "12"));
    EXPECT_EQ(Wear(*data, 25)->GetWord("Stari"), 12);
}

TEST(AnalytWearTest, CellStatesByModeAndLine)
{
    auto data = Building();
    TQXDataObject *line = Wear(*data, 0);
    bool clear = false;
    struct Case {
        uint8_t mode;
        int column;
        bool first;
        uint8_t state;
    };
    for (const Case c : {Case{1, 2, true, 2}, Case{1, 3, true, 2}, Case{2, 2, true, 0}, Case{2, 2, false, 1},
                         Case{2, 3, true, 1}, Case{1, 6, true, 0}, Case{1, 12, true, 0}, Case{1, 11, true, 1},
                         Case{1, 5, true, 1}})
        EXPECT_EQ(WearCellState(*data, *line, c.column, c.mode, c.first, clear), c.state)
            << int(c.mode) << "/" << c.column;
    // a missing construction in the linked mode: only icon, name and the "%" cells keep text
    line->SetByte("Typ", 3);
    // The state alone does not tell these cells apart, as both are 1. The clear flag does: it is
    // set where the text must be blanked and reset for the name column, so each call has to write
    // it.
    EXPECT_EQ(WearCellState(*data, *line, 6, 1, true, clear), 1);
    EXPECT_TRUE(clear);
    EXPECT_EQ(WearCellState(*data, *line, 1, 1, true, clear), 1);
    EXPECT_FALSE(clear);
    // not built at all: locked
    line->SetByte("Typ", 1);
    Line(*data, "Vybaveni", 0)->SetDouble("Dokončenost"_cz, 0.0);
    EXPECT_EQ(WearCellState(*data, *line, 6, 1, true, clear), 1);
    EXPECT_EQ(WearImageIndex(*line, 1), 1);
    EXPECT_EQ(WearImageIndex(*line, 2), 5);
}

TEST(AnalytWearTest, SplitAndDeleteKeepTheShares)
{
    auto data = Building();
    Wear(*data, 3)->SetDouble("Podil", 100.0);
    Wear(*data, 3)->SetWord("Stari", 9);
    // The share is halved from 100 to 50 and 50, and the new line behind takes over the other
    // values, such as the age of 9.
    ASSERT_TRUE(SplitWearLine(*data, 3));
    EXPECT_DOUBLE_EQ(Wear(*data, 3)->GetDouble("Podil"), 50.0);
    EXPECT_DOUBLE_EQ(Wear(*data, 4)->GetDouble("Podil"), 50.0);
    EXPECT_EQ(Wear(*data, 4)->GetWord("Stari"), 9);
    // A share this small cannot be halved any more, and the split is refused.
    Wear(*data, 0)->SetDouble("Podil", 0.05);
    EXPECT_FALSE(SplitWearLine(*data, 0));

    EXPECT_EQ(QXToUtf8(WearLineDeleteRefusal(*data, 0, 1)), "Poslední položku dané konstrukce a typu nelze odstranit.");
    EXPECT_EQ(QXToUtf8(WearLineDeleteRefusal(*data, 0, 2)), "Poslední položku dané konstrukce nelze odstranit.");
    EXPECT_TRUE(WearLineDeleteRefusal(*data, 4, 1).IsEmpty());
    // Extract takes the line out of the list without destroying it, and the pointer here owns it
    // from then on. WearLineDeleted still needs its data: it adds the removed share to the
    // remaining twin, 50 + 50 = 100, and returns that line's index, 3.
    std::unique_ptr<TQXBasic> removed(data->GetList("Opotrebeni.Items")->Extract(uint16_t(4)));
    EXPECT_EQ(WearLineDeleted(*data, dynamic_cast<TQXDataObject &>(*removed), 1), 3);
    EXPECT_DOUBLE_EQ(Wear(*data, 3)->GetDouble("Podil"), 100.0);
}

TEST(AnalytWearTest, ModeSwitchesAreInverse)
{
    auto data = Building();
    // construction 2 in parts of 60 and 40, each with its wear line
    Line(*data, "Vybaveni", 2)->SetByte("Podil", 80);
    // Construction 2 becomes 2 and 3, and the wear list gains a line for the new part, so both
    // lists still match.
    ASSERT_TRUE(SplitConstruction(*data, 2, 1));
    Line(*data, "Vybaveni", 2)->SetByte("Podil", 60);
    Line(*data, "Vybaveni", 3)->SetByte("Podil", 40);
    EXPECT_FALSE(WearLinesNeedRebuild(*data));
    // Going to the manual mode, the wear lines take the shares of their parts, 60 and 40. Going
    // back, each line again stands for its own part in full, so both return to 100.
    SwitchWearShareMode(*data, 1, 2);
    EXPECT_DOUBLE_EQ(Wear(*data, 2)->GetDouble("Podil"), 60.0);
    EXPECT_DOUBLE_EQ(Wear(*data, 3)->GetDouble("Podil"), 40.0);
    SwitchWearShareMode(*data, 2, 1);
    EXPECT_DOUBLE_EQ(Wear(*data, 2)->GetDouble("Podil"), 100.0);
    EXPECT_DOUBLE_EQ(Wear(*data, 3)->GetDouble("Podil"), 100.0);
    // The 26 original lines and the one from the split: switching there and back neither adds nor
    // loses a line.
    EXPECT_EQ(data->GetList("Opotrebeni.Items")->GetSize(), 27);
}

TEST(AnalytWearTest, LinkedModeRebuildsLinesThatNoLongerMatch)
{
    auto data = Building();
    // the user marked element 5 as missing while the wear lines were manual
    SwitchWearShareMode(*data, 1, 2);
    // This happens after the switch to manual, so the wear line keeps its old type and the two
    // lists disagree until the linked mode returns.
    SetQualityFlags(*Line(*data, "Vybaveni", 5), 3);
    EXPECT_TRUE(WearLinesNeedRebuild(*data));
    SwitchWearShareMode(*data, 2, 1);
    EXPECT_FALSE(WearLinesNeedRebuild(*data));
    EXPECT_EQ(Wear(*data, 5)->GetByte("Typ"), 3);
    // to manual: the missing element's only line stays (its construction keeps one line)
    SwitchWearShareMode(*data, 1, 2);
    EXPECT_EQ(data->GetList("Opotrebeni.Items")->GetSize(), 26);
}
