// What the land comparative frame and its plot dialog derive: the plot's coefficient, prices and
// refusals, splitting and joining parcels, the previewed prices, the other structures, the
// parcels the ownership sheets offer, and the layout by document kind.
#include "BankReview.h"
#include "Cp1250.h"
#include "LandComparative.h"
#include "LandComparativeEdits.h"
#include "Posudek.h"
#include "PropertyTypes.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "RulesTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Marks a figure without a value in inputs. NaN never compares equal, not even to itself, so
// cleared results are tested with std::isnan instead of an equality check.
const double NaN = std::nan("");

// The row's class is asked from the owner, so the same helper also fills nested lists, such as the
// Vlastnici of an ownership sheet. Callers keep the raw pointer to set fields and do not delete
// it.
TQXDataObject *Add(TQXDataObject &owner, const char *list)
{
    auto *row = TQXDataClassObject::CreateDCO(owner.GetListClass(list));
    owner.GetList(list)->Insert(row);
    return row;
}

// The cast gives null for an item that is not a data object, and callers dereference the result
// directly, so the list's size has to be known before a row is fetched.
TQXDataObject *At(TQXList *list, uint16_t i)
{
    return dynamic_cast<TQXDataObject *>(list->GetItem(i));
}

// Holds one review with a single land object and exposes the input data of its first method. Table
// tests call SetUp() again inside their loop, so a case starts with empty lists and does not
// inherit the rows of the one before.
class LandComparativeEditsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Runs once, ahead of the first SetUp(), so the factory is already in place when a
        // TQXReview is constructed.
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    }
    void SetUp() override
    {
        // Assigning here destroys the previous review. After a repeated SetUp() rows must be
        // fetched again, because pointers taken before it belong to the old document.
        review = std::make_unique<TQXReview>(GetBQReview());
        auto object = std::make_unique<TQXObject>();
        object->Review = review.get();
        object->SetSection(review->Methodology->FindSectionByGroup("SG_POZEMKY"));
        // Taken while the smart pointer still holds the object. release() on the next line passes
        // on the same object, so this pointer stays valid after the insert.
        method = object->GetMethod(0);
        review->Objects()->Insert(object.release());
    }
    TQXDataObject &In() { return method->Data; }
    TQXList *Parcels() { return In().GetList("Pozemky"); }
    // Name and number are filled so that a split has something to leave out: the remainder is
    // expected with both blank. The index tells parcels apart when a list holds several.
    TQXDataObject *Parcel(double area, uint32_t index = 1)
    {
        TQXDataObject *p = Add(In(), "Pozemky");
        p->SetDouble("Rozloha", area);
        p->SetDword("Index", index);
        p->SetString("Název"_cz, "zahrada");
        p->SetString("Parcelní číslo.Kmen"_cz, "12");
        return p;
    }
    std::unique_ptr<TQXReview> review;
    TQXMethod *method = nullptr;
};

TEST_F(LandComparativeEditsTest, ThePlotsCoefficientDividesKrcByTheOthers)
{
    // Kp is KRC divided by the product of the other coefficients, and the adjusted price is the
    // unit price times Kp. In the worked example 0.9 / 1.2 = 0.75 and 1200 × 0.75 = 900. A zero,
    // negative or missing coefficient gives 0 for both.
    struct Case {
        const char *name;
        // The value in others goes into all six coefficients besides KRC and KMP, so with 1.0 the
        // quotient is simply krc / kmp.
        double krc, kmp, others, unit;
        double kp, adjusted;
    };
    const Case cases[] = {
        {"worked example", 0.9, 1.2, 1.0, 1200, 0.75, 900.00},
        {"KRC 0", 0, 1.0, 1.0, 1200, 0, 0},
        {"divisor 0", 1.0, 0, 1.0, 1200, 0, 0},
        {"missing coefficient", NaN, 1.0, 1.0, 1200, 0, 0},
        {"negative", -1.0, 1.0, 1.0, 1200, 0, 0},
        {"rounded to hundredths", 1.0, 3.0, 1.0, 100, 1.0 / 3, 33.33},
    };
    for (const Case &c : cases) {
        SetUp();
        TQXDataObject *plot = Add(In(), "Porov_pozemky");
        plot->SetDouble("KRC", c.krc);
        plot->SetDouble("KMP", c.kmp);
        for (const char *k : {"KPP", "KDD", "KMZ", "KIV", "KVP", "KUV"})
            plot->SetDouble(k, c.others);
        // The unit price has to be stored before the call, since the adjusted price is derived
        // from it in the same step as Kp.
        plot->SetDouble("Realiz_jedn_cena", c.unit);
        PlotCoefficientChanged(*plot);
        // Kp is stored unrounded, 1/3 in the last case, hence the tolerance. The adjusted price is
        // rounded to hundredths, 33.33, and can be compared exactly.
        EXPECT_NEAR(plot->GetDouble("Kp"), c.kp, 1e-12) << c.name;
        EXPECT_DOUBLE_EQ(plot->GetDouble("Uprav_jedn_cena"), c.adjusted) << c.name;
        // A plain division by the zero divisor would leave infinity here, which would then spread
        // into the mean of the comparables.
        EXPECT_TRUE(std::isfinite(plot->GetDouble("Uprav_jedn_cena"))) << c.name;
    }
}

TEST_F(LandComparativeEditsTest, PriceAreaAndUnitPriceDeriveOneAnother)
{
    TQXDataObject *plot = Add(In(), "Porov_pozemky");
    plot->SetDouble("Kp", 0.5);
    plot->SetDouble("Realiz_cena", 1000000);
    plot->SetDouble("Vymera", 0);
    // The return value tells whether a unit price could be derived. With area 0 there is nothing
    // to divide by, so the call reports false and the unit price stays at 0.
    EXPECT_FALSE(PlotPriceOrAreaChanged(*plot));
    EXPECT_DOUBLE_EQ(plot->GetDouble("Realiz_jedn_cena"), 0);

    plot->SetDouble("Vymera", 800);
    // 1 000 000 / 800 = 1250, and the adjusted price follows in the same call: 1250 × 0.5 = 625.
    EXPECT_TRUE(PlotPriceOrAreaChanged(*plot));
    EXPECT_DOUBLE_EQ(plot->GetDouble("Realiz_jedn_cena"), 1250);
    EXPECT_DOUBLE_EQ(plot->GetDouble("Uprav_jedn_cena"), 625);

    plot->SetDouble("Realiz_cena", NaN);
    // A missing price is refused like a zero area, and the 1250 derived earlier is kept rather
    // than overwritten with NaN.
    EXPECT_FALSE(PlotPriceOrAreaChanged(*plot));
    EXPECT_DOUBLE_EQ(plot->GetDouble("Realiz_jedn_cena"), 1250);

    // typing the unit price directly clears the price and the area
    plot->SetDouble("Realiz_cena", 1000000);
    // Chosen to show the rounding: 999.999 × 0.5 = 499.9995, which becomes 500.00.
    plot->SetDouble("Realiz_jedn_cena", 999.999);
    PlotUnitPriceChanged(*plot);
    EXPECT_DOUBLE_EQ(plot->GetDouble("Uprav_jedn_cena"), 500);
    EXPECT_TRUE(std::isnan(plot->GetDouble("Realiz_cena")));
    EXPECT_TRUE(std::isnan(plot->GetDouble("Vymera")));
    // A negative unit price yields an adjusted price of 0, not -2.5.
    plot->SetDouble("Realiz_jedn_cena", -5);
    PlotUnitPriceChanged(*plot);
    EXPECT_DOUBLE_EQ(plot->GetDouble("Uprav_jedn_cena"), 0);
}

// The rules run in a fixed order: name, then unit price, then coefficient. The second case breaks
// the last two at once (0 and 0) and must report the unit price.
TEST_F(LandComparativeEditsTest, OkRefusesTheFirstFailingRule)
{
    struct Case {
        const char *name;
        // Changes only the wording of the refusal, "upravit" when an existing plot is edited and
        // "přidat" when a new one is added; the rules are the same.
        bool editing;
        double unit, kp;
        // An empty message means the plot is accepted.
        std::string message;
    };
    const Case cases[] = {
        {"", false, 100, 1, "Nelze přidat porovnávací pozemek. Musí být zadán název."},
        {"Lokalita", true, 0, 0, "Nelze upravit porovnávací pozemek. Musí být zadána jednotková realizovaná cena"},
        {"Lokalita", false, 100, 0, "Nelze přidat porovnávací pozemek. Musí být zadán koeficient prodejnosti."},
        {"Lokalita", false, NaN, 1, "Nelze přidat porovnávací pozemek. Musí být zadána jednotková realizovaná cena"},
        {"Lokalita", true, 100, 1, ""},
    };
    for (const Case &c : cases) {
        // Rows pile up in one method over the loop, which does no harm because the check is given
        // just the one plot.
        TQXDataObject *plot = Add(In(), "Porov_pozemky");
        plot->SetString("Nazev", c.name);
        plot->SetDouble("Realiz_jedn_cena", c.unit);
        plot->SetDouble("Kp", c.kp);
        EXPECT_EQ(QXToUtf8(TQXString(PlotRefusal(*plot, c.editing).c_str())), c.message) << c.message;
    }
}

// KindOfPart is 0 for a whole parcel, 1 for the first part and 2 for the remainder. A split keeps
// at most 1000 in the first part: 2500 gives 1000 and 1500, while 800 gives 800 and 0. An area
// without value gives 0 and 0.
TEST_F(LandComparativeEditsTest, SplittingKeepsAThousandSquareMetresAndJoiningRestores)
{
    struct Case {
        double area, part, remainder;
    };
    for (const Case &c : {Case{2500, 1000, 1500}, Case{800, 800, 0}, Case{NaN, 0, 0}}) {
        SetUp();
        Parcel(c.area, 4);
        // A second parcel below shows that the remainder goes in directly under its part, at
        // position 1, and that joining removes that row and not this one.
        Parcel(300, 5);
        ASSERT_TRUE(SplitParcel(*Parcels(), 0)) << c.area;
        ASSERT_EQ(Parcels()->GetSize(), 3);
        TQXDataObject *part = At(Parcels(), 0), *rest = At(Parcels(), 1);
        EXPECT_EQ(part->GetByte("KindOfPart"), 1);
        EXPECT_DOUBLE_EQ(part->GetDouble("Rozloha"), c.part);
        EXPECT_EQ(rest->GetByte("KindOfPart"), 2);
        EXPECT_DOUBLE_EQ(rest->GetDouble("Rozloha"), c.remainder);
        EXPECT_TRUE(rest->GetString("Název"_cz).IsEmpty());
        EXPECT_TRUE(rest->GetString("Parcelní číslo.Kmen"_cz).IsEmpty());
        // Part and remainder share the index of the parcel they came from, which is what ties the
        // two rows together.
        EXPECT_EQ(rest->GetDword("Index"), 4u);
        EXPECT_EQ(QXToUtf8(ParcelButtonText(1)), "Spojit pozemky");
        // a part cannot be split again, a remainder not joined
        EXPECT_FALSE(SplitParcel(*Parcels(), 0));
        EXPECT_FALSE(JoinParcel(*Parcels(), 1));

        // From here on rest must not be used, since joining takes its row out of the list; part is
        // still row 0.
        ASSERT_TRUE(JoinParcel(*Parcels(), 0));
        ASSERT_EQ(Parcels()->GetSize(), 2);
        EXPECT_EQ(part->GetByte("KindOfPart"), 0);
        // Joining adds the two areas, so a parcel that had no area before the split comes back
        // with 0, not with NaN.
        EXPECT_DOUBLE_EQ(part->GetDouble("Rozloha"), c.part + c.remainder);
        EXPECT_EQ(At(Parcels(), 1)->GetDword("Index"), 5u);
        EXPECT_EQ(QXToUtf8(ParcelButtonText(0)), "Rozdělit pozemek");
    }
}

TEST_F(LandComparativeEditsTest, JoinLeavesALineThatIsNotItsRemainder)
{
    Parcel(2500, 4);
    ASSERT_TRUE(SplitParcel(*Parcels(), 0));
    // the remainder moved away: another parcel's line below the part
    Parcels()->Remove(static_cast<uint16_t>(1));
    Parcel(300, 5);
    TQXDataObject *other = At(Parcels(), 1);
    // KindOfPart 2 makes the line look like a remainder, so the kind alone cannot justify a join.
    // This row carries index 5 against the part's 4, and joining would swallow a foreign parcel's
    // area.
    other->SetByte("KindOfPart", 2);
    EXPECT_FALSE(JoinParcel(*Parcels(), 0));
    EXPECT_EQ(Parcels()->GetSize(), 2);
    EXPECT_EQ(At(Parcels(), 0)->GetByte("KindOfPart"), 1);
    EXPECT_DOUBLE_EQ(At(Parcels(), 0)->GetDouble("Rozloha"), 1000);
}

// The first part is capped at the whole parcel and the remainder takes what is left: 3000 typed
// into a parcel of 2500 gives 2500 and 0, while 600 gives 600 and 1900.
TEST_F(LandComparativeEditsTest, AFirstPartsAreaStaysWithinTheWholeParcel)
{
    struct Case {
        double typed, part, remainder;
    };
    for (const Case &c : {Case{3000, 2500, 0}, Case{2500, 2500, 0}, Case{600, 600, 1900}}) {
        SetUp();
        // Set before the split so that both rows carry the unit price; the remainder's price is
        // checked against it below.
        Parcel(2500)->SetDouble("Jednotková cena"_cz, 10);
        ASSERT_TRUE(SplitParcel(*Parcels(), 0));
        // This overwrites the part's 1000 before the change is handled. Adding the two rows at
        // that point would give 3000 + 1500 = 4500, so the whole area of 2500 cannot be recovered
        // from their sum.
        At(Parcels(), 0)->SetDouble("Rozloha", c.typed);
        ParcelCellChanged(*Parcels(), 0, pcArea);
        EXPECT_DOUBLE_EQ(At(Parcels(), 0)->GetDouble("Rozloha"), c.part) << c.typed;
        EXPECT_DOUBLE_EQ(At(Parcels(), 1)->GetDouble("Rozloha"), c.remainder) << c.typed;
        // One edit of the part reprices both rows. With 600 typed they become 6000 and 19 000.
        EXPECT_DOUBLE_EQ(At(Parcels(), 0)->GetDouble("Cena"), c.part * 10) << c.typed;
        EXPECT_DOUBLE_EQ(At(Parcels(), 1)->GetDouble("Cena"), c.remainder * 10) << c.typed;
    }
}

TEST_F(LandComparativeEditsTest, PreviewedPricesTakeTheShare)
{
    // With a share of 1/3 the current price is 300 × 10 / 3 = 1000 and the future one 300 × 20 / 3
    // = 2000.
    TQXDataObject *p = Parcel(300);
    p->SetDouble("Jednotková cena"_cz, 10);
    p->SetDouble("Jednotková cena B"_cz, 20);
    p->SetDword("SPodil 1", 1);
    p->SetDword("SPodil 2", 3);
    ParcelCellChanged(*Parcels(), 0, pcUnitPrice);
    EXPECT_DOUBLE_EQ(p->GetDouble("Cena"), 1000);
    ParcelCellChanged(*Parcels(), 0, pcUnitPriceB);
    EXPECT_DOUBLE_EQ(p->GetDouble("Cena B"), 2000);
    // A zero denominator counts as 1, which gives 300 × 10 = 3000. The share applies to both
    // states, so this single change refreshes Cena and Cena B together.
    p->SetDword("SPodil 2", 0);
    ParcelCellChanged(*Parcels(), 0, pcShareDenominator);
    EXPECT_DOUBLE_EQ(p->GetDouble("Cena"), 3000);
    EXPECT_DOUBLE_EQ(p->GetDouble("Cena B"), 6000);
}

// The full cost is 10 × 1000 = 10 000. Completion of 50 % halves it when the flag is set, and wear
// of 20 % then leaves 8000 or 4000. Wear of 0.05 counts as none, where exact arithmetic would give
// 4997.5, and 99.95 counts as total.
TEST_F(LandComparativeEditsTest, OtherStructuresValueByCompletionAndWear)
{
    struct Case {
        // The edited column decides what is recomputed: 3, 5 and 6 renew the cost, while 8 touches
        // only the value after wear.
        int column;
        bool completion;
        double wear, rc, vh;
    };
    const Case cases[] = {
        {3, false, 20, 10000, 8000},
        {5, true, 20, 5000, 4000},
        {6, true, 0.05, 5000, 5000},
        {3, false, 99.95, 10000, 0},
        {8, false, 50, 123, 61.5},  // the wear alone keeps the stored cost
    };
    for (const Case &c : cases) {
        TQXDataObject *s = Add(In(), "Ostatni stavby");
        s->SetDouble("Mnozstvi", 10);
        s->SetDouble("JC", 1000);
        s->SetDouble("Rozestavenost", 50);
        s->SetDouble("Opotrebeni", c.wear);
        // A cost that quantity times price could not produce, so a kept value is visible: 123 less
        // 50 % wear is 61.5.
        s->SetDouble("RC", 123);
        OtherStructureChanged(*s, c.column, c.completion);
        EXPECT_DOUBLE_EQ(s->GetDouble("RC"), c.rc) << c.column;
        EXPECT_DOUBLE_EQ(s->GetDouble("VH"), c.vh) << c.column;
    }
}

TEST_F(LandComparativeEditsTest, CopiedStructuresAreComplete)
{
    TQXDataObject *s = Add(In(), "Ostatni stavby");
    s->SetString("Nazev", "plot");
    s->SetDouble("Rozestavenost", 30);
    // Two rows already in the future list prove that copying replaces its contents; appending
    // would leave three.
    Add(In(), "Ostatni stavby BS");
    Add(In(), "Ostatni stavby BS");
    CopyOtherStructuresToFuture(In());
    TQXList *future = In().GetList("Ostatni stavby BS");
    ASSERT_EQ(future->GetSize(), 1);
    EXPECT_EQ(QXToUtf8(At(future, 0)->GetString("Nazev")), "plot");
    EXPECT_DOUBLE_EQ(At(future, 0)->GetDouble("Rozestavenost"), 100);
    // The copy is set to 100 % complete, and the source keeping its 30 shows that the two rows are
    // independent.
    EXPECT_DOUBLE_EQ(s->GetDouble("Rozestavenost"), 30);
}

TEST_F(LandComparativeEditsTest, ParcelChoicesComeFromTheUsedParcelsNotYetValued)
{
    TQXDataObject &d = review->Data;
    for (int sheetNo = 0; sheetNo < 2; ++sheetNo) {
        TQXDataObject *sheet = Add(d, "Listy vlastnictvi");
        sheet->SetDword("KU", 600000 + sheetNo);
        sheet->SetString("KU TXT", sheetNo == 0 ? "Brno" : "Jihlava");
        TQXDataObject *owner = Add(*sheet, "Vlastnici");
        // The owner's share of 1/2 is expected to travel to the offered parcel, as the denominator
        // 2 checked at the end.
        owner->SetDword("Podil 1", 1);
        owner->SetDword("Podil 2", 2);
        struct P {
            uint32_t index, numbering, area;
            const char *stem, *sub;
            bool used;
        };
        // Each sheet has four parcels, with indexes 10 to 13 and 20 to 23. Numbering code 0 brings
        // the "st." prefix, 0xFFFFFFFF is an area without value, and the third parcel is not used.
        // The 10u keeps the sum unsigned, because brace initialisation forbids narrowing an int.
        for (const P &p : {P{10u + sheetNo * 10, 0, 250, "15", "", true}, P{11u + sheetNo * 10, 2, 0xFFFFFFFF, "16", "3", true},
                           P{12u + sheetNo * 10, 2, 40, "17", "", false}, P{13u + sheetNo * 10, 2, 40, "18", "", true}}) {
            TQXDataObject *row = Add(*sheet, "Pozemky");
            row->SetDword("Index", p.index);
            row->SetDword("CislovaniCode", p.numbering);
            row->SetDword("Vymera", p.area);
            row->SetString("PCKmen", p.stem);
            row->SetString("PCPoddeleni", p.sub);
            row->SetString("DruhPozemku", "zahrada");
            row->SetBool("IsUsed", p.used);
        }
    }
    // already valued by the land method
    Parcel(40, 13);

    struct Case {
        uint8_t multi;
        std::vector<uint32_t> indexes;
    };
    // With Multi LV 0 just the first sheet is offered: 10 and 11, as 12 is unused and 13 already
    // valued. With 1 the second sheet adds 20, 21 and 23. The second pass expects five rows, so
    // filling must replace the earlier choices.
    for (const Case &c : {Case{0, {10, 11}}, Case{1, {10, 11, 20, 21, 23}}}) {
        d.SetByte("Multi LV", c.multi);
        FillParcelChoices(*review, In());
        TQXList *choices = In().GetList("Pozemky tmp");
        ASSERT_EQ(choices->GetSize(), c.indexes.size()) << int(c.multi);
        for (uint16_t i = 0; i < choices->GetSize(); ++i)
            EXPECT_EQ(At(choices, i)->GetDword("Index"), c.indexes[i]);
    }
    // These checks rely on the last pass having run with Multi LV 1; position 2 is then index 20,
    // the first parcel of the second sheet.
    TQXList *choices = In().GetList("Pozemky tmp");
    TQXDataObject *built = At(choices, 0), *split = At(choices, 1), *second = At(choices, 2);
    EXPECT_EQ(QXToUtf8(built->GetString("Parcelní číslo.PC"_cz)), "st. 15");
    EXPECT_EQ(QXToUtf8(split->GetString("Parcelní číslo.PC"_cz)), "16/3");
    EXPECT_EQ(QXToUtf8(split->GetString("Parcelní číslo.PozDíl"_cz)), "3");
    EXPECT_DOUBLE_EQ(built->GetDouble("Rozloha"), 250);
    EXPECT_DOUBLE_EQ(split->GetDouble("Rozloha"), 0);  // an area without value counts 0
    EXPECT_EQ(QXToUtf8(built->GetString("Název"_cz)), "zahrada");
    EXPECT_EQ(built->GetDword("SPodil 2"), 2u);
    EXPECT_EQ(second->GetDword("KU"), 600001u);
    EXPECT_EQ(QXToUtf8(second->GetString("Katastrální území"_cz)), "Jihlava");
}

// The frame's layout depends on the document's group and on the second state. A non-zero second
// state shows the future structures, for example 2 for the others or 10 for land. Without item 7
// nothing is hidden beyond the by-hand panel and no caption is given.
TEST_F(LandComparativeEditsTest, LayoutFollowsTheDocumentKind)
{
    using S = TPanelShow;
    struct Case {
        const char *name;
        bool item7;
        uint32_t group;
        int32_t second;
        uint8_t mode;
        S comparables, futureStructures, futureColumns, structures, byHand, parcels;
        const char *caption, *built;
    };
    const Case cases[] = {
        {"no item 7", false, PTG_OTHER, 0, 0, S::Keep, S::Keep, S::Keep, S::Show, S::Hide, S::Keep, nullptr, "ZHS"},
        {"others, existing", true, PTG_OTHER, 0, 11, S::Keep, S::Hide, S::Hide, S::Show, S::Hide, S::Keep,
         "Stanovení a zdůvodnění jednotkové ceny pozemků:", "ZHS"},
        {"others, rebuilt", true, PTG_OTHER, 2, 11, S::Keep, S::Show, S::Show, S::Show, S::Hide, S::Keep,
         "Stanovení a zdůvodnění jednotkové ceny pozemků:", "ZHS"},
        {"flats", true, PTG_UNITS, 0, 12, S::Hide, S::Hide, S::Hide, S::Show, S::Hide, S::Keep,
         "Stanovení a zdůvodnění jednotkové ceny pozemků:", "ZHS"},
        {"land", true, PTG_LAND, 0, 1, S::Show, S::Hide, S::Show, S::Show, S::Hide, S::Keep,
         "Popis porovnatelných nemovitostí:", "ZHS"},
        {"land, state 10", true, PTG_LAND, 10, 2, S::Show, S::Show, S::Show, S::Show, S::Hide, S::Keep,
         "Popis porovnatelných nemovitostí:", "ZHS"},
        {"commercial", true, PTG_COMMERCIAL, 0, 1, S::Show, S::Hide, S::Show, S::Hide, S::Keep, S::Keep,
         "Popis porovnatelných nemovitostí:", "ZS"},
        {"developer", true, PTG_DEVELOPER, 0, 1, S::Show, S::Hide, S::Show, S::Hide, S::Show, S::Hide,
         "Popis porovnatelných nemovitostí:", "ZS"},
    };
    for (const Case &c : cases) {
        const TLandFrameLayout l = LandFrameLayoutFor(c.item7, c.group, c.second, false, true);
        EXPECT_EQ(l.Mode, c.mode) << c.name;
        EXPECT_EQ(l.Comparables, c.comparables) << c.name;
        EXPECT_EQ(l.FutureStructures, c.futureStructures) << c.name;
        EXPECT_EQ(l.FutureColumns, c.futureColumns) << c.name;
        EXPECT_EQ(l.Structures, c.structures) << c.name;
        EXPECT_EQ(l.ByHand, c.byHand) << c.name;
        EXPECT_EQ(l.Parcels, c.parcels) << c.name;
        // A null caption is mapped to an empty string on both sides, because building a
        // std::string from a null pointer is undefined.
        EXPECT_EQ(l.ComparisonCaption ? QXToUtf8(l.ComparisonCaption) : std::string(),
                  c.caption ? c.caption : "")
            << c.name;
        EXPECT_EQ(QXToUtf8(l.BuiltColumnCaption), c.built) << c.name;
        EXPECT_TRUE(l.PartsShown) << c.name;
    }
    // These two calls differ just in the fourth argument, so it alone decides whether the
    // comparison is hidden.
    EXPECT_EQ(LandFrameLayoutFor(true, PTG_LAND, 0, true, false).Comparison, S::Hide);
    EXPECT_EQ(LandFrameLayoutFor(true, PTG_LAND, 0, false, false).Comparison, S::Keep);
}

}  // namespace
