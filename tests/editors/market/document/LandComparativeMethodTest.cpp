// The land comparative method on bank documents: registration, the comparables' mean, the
// parcels with their shares and states, the flats' shares from the cost valuation, the other
// structures by building state, and a saved document reopened.
#include "BankReview.h"
#include "Cp1250.h"
#include "LandComparative.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "RulesTestSupport.h"
#include "Streams.h"
#include "TestSupport.h"
#include "WPRtfStorage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

const double NaN = std::nan("");

// A figure without a value is expected as one: the gap shows rather than a lower price.
void ExpectFigure(double actual, double expected, const std::string &what)
{
    // An equality check fails when both sides are NaN, so an expected gap needs its own branch.
    // The other way round, a NaN where a number is expected still fails in the comparison below.
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << what << ": " << actual;
    else
        EXPECT_DOUBLE_EQ(actual, expected) << what;
}

// Starts from a review without the land object. A test adds a method, fills its rows and then
// calls Calc, whose results are read back from the rows, the method's data, its result, the review
// and the quick values.
class LandComparativeMethodTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Must be set before a review is constructed, and suite setup runs ahead of the first
        // SetUp().
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    }
    void SetUp() override { review = std::make_unique<TQXReview>(GetBQReview()); }

    TQXMethod *AddMethod(const char *group)
    {
        auto object = std::make_unique<TQXObject>();
        object->Review = review.get();
        object->SetSection(review->Methodology->FindSectionByGroup(group));
        object->Data.SetBool("Is used", true);
        // release() empties the smart pointer, so the raw pointer is saved first to reach the
        // method after the insert.
        TQXObject *raw = object.get();
        review->Objects()->Insert(object.release());
        return raw->GetMethod(0);
    }
    TQXMethod *Land()
    {
        TQXMethod *m = AddMethod("SG_POZEMKY");
        // Stops a changed section from showing up merely as odd figures later. It is EXPECT rather
        // than ASSERT because a fatal assertion cannot be used in a function that returns a value.
        EXPECT_EQ(m->Variant, GetPozemkyPMVariant());
        return m;
    }
    static TQXDataObject *Add(TQXDataObject &owner, const char *list)
    {
        auto *row = TQXDataClassObject::CreateDCO(owner.GetListClass(list));
        owner.GetList(list)->Insert(row);
        return row;
    }
    // The future unit price defaults to NaN, meaning none was given, so a test that leaves it out
    // also covers the path where the future state is not priced.
    static TQXDataObject *Parcel(TQXMethod &m, double area, double unit, double unitB = NaN)
    {
        TQXDataObject *p = Add(m.Data, "Pozemky");
        p->SetDouble("Rozloha", area);
        p->SetDouble("Jednotková cena"_cz, unit);
        p->SetDouble("Jednotková cena B"_cz, unitB);
        return p;
    }
    // Sets the adjusted price alone, as that is the figure the mean is built from; the other
    // fields keep their class defaults.
    static TQXDataObject *Plot(TQXMethod &m, double adjusted)
    {
        TQXDataObject *p = Add(m.Data, "Porov_pozemky");
        p->SetDouble("Uprav_jedn_cena", adjusted);
        return p;
    }
    // The list name selects the state: "Ostatni stavby" for the current structures, "Ostatni
    // stavby BS" for the future ones. Wear and completion are percentages.
    static TQXDataObject *Structure(TQXMethod &m, const char *list, double qty, double unit, double wear,
                                    double completion)
    {
        TQXDataObject *s = Add(m.Data, list);
        s->SetDouble("Mnozstvi", qty);
        s->SetDouble("JC", unit);
        s->SetDouble("Opotrebeni", wear);
        s->SetDouble("Rozestavenost", completion);
        return s;
    }
    double Calc(TQXMethod &m) { return m.Calc(values); }

    std::unique_ptr<TQXReview> review;
    // Shared by the calculations of a test and not renewed by SetUp(), so figures from an earlier
    // case stay here until they are overwritten or reset.
    TQuickValues values;
};

TEST_F(LandComparativeMethodTest, RegistersThreeClassesTheVariantAndTheMethod)
{
    const char *order[] = {"DC_POROV_POZEMEK_PM", "DC_POZEMKY_PM", "DC_POZEMKY_PM_V"};
    // Number of fields per class, in the same order as the names above. Adding or removing a field
    // means changing the count here.
    const uint32_t counts[] = {17, 20, 10};
    int32_t previous = -1;
    for (size_t i = 0; i < std::size(order); ++i) {
        TQXDataClass *cls = TQXDataClass::FindDataClass(order[i]);
        ASSERT_NE(cls, nullptr) << order[i];
        EXPECT_EQ(cls->GetCount(), counts[i]) << order[i];
        const int32_t at = TQXDataClass::GetClasses()->IndexOf(order[i]);
        // The position has to rise from class to class, which pins the order of registration and
        // not merely the presence of the classes.
        EXPECT_GT(at, previous) << order[i];
        previous = at;
    }
    TQXDataClass *input = TQXDataClass::FindDataClass("DC_POZEMKY_PM");
    // The list of offered parcels is rebuilt on demand and is flagged as not persistent, unlike
    // the flag for differing KU next to it.
    EXPECT_FALSE(input->GetItem("Pozemky tmp")->persistent);
    EXPECT_TRUE(input->GetItem("Pozemky ruzne KU")->persistent);
    EXPECT_EQ(input->GetItem("Pozemky")->param.Class, TQXDataClass::FindDataClass("DC_YB_POZEMEK"));
    EXPECT_FALSE(TQXDataClass::FindDataClass("DC_POZEMKY_PM_V")->GetItem("Cena")->persistent);

    // A fresh object shows the class defaults. The two unit prices start without a value, so "not
    // computed yet" can be told from a price of 0.
    TQXDataClassObject data(input);
    EXPECT_TRUE(std::isnan(data.GetDouble("PJC")));
    EXPECT_TRUE(std::isnan(data.GetDouble("UJC")));
    EXPECT_NE(data.GetDataObject("Korekce"), nullptr);
    TQXDataClassObject plot(TQXDataClass::FindDataClass("DC_POROV_POZEMEK_PM"));
    // Coefficients start at 1, the neutral value for a product or quotient, so an untouched plot
    // keeps its unit price unchanged.
    for (const char *k : {"KRC", "KMP", "KPP", "KDD", "KMZ", "KIV", "KVP", "KUV", "Kp", "Vaha"})
        EXPECT_DOUBLE_EQ(plot.GetDouble(k), 1.0) << k;
    for (const char *k : {"Realiz_cena", "Vymera", "Realiz_jedn_cena", "Uprav_jedn_cena"})
        EXPECT_DOUBLE_EQ(plot.GetDouble(k), 0.0) << k;

    TQXMVariant *v = GetPozemkyPMVariant();
    EXPECT_EQ(QXToUtf8(v->Id), "Pozemky PM");
    EXPECT_EQ(v->Kind, 202);
    EXPECT_EQ(v->ImageIndex, 205);
    EXPECT_EQ(v->Number, 0);
    EXPECT_EQ(QXToUtf8(v->Approach), "Tržní ocenění pozemků porovnávací metodou");
    EXPECT_EQ(QXToUtf8(v->Template), "BQ Pozemek");
    EXPECT_FALSE(v->Owned);
    TQXMMethod *method = GetPozemkyPMMethod();
    // A second call must give the same object, since methods and variants are compared by pointer
    // elsewhere in these tests.
    EXPECT_EQ(method, GetPozemkyPMMethod());
    ASSERT_EQ(method->Variants.size(), 1u);
    EXPECT_EQ(method->Variants[0], v);
    // the bank's land section offers it
    EXPECT_EQ(review->Methodology->FindSectionByGroup("SG_POZEMKY")->Descriptors[0]->Variants[0], v);
}

// Adjusted prices are rounded to hundredths before averaging, and the mean is rounded again:
// 1500.126 and 1499.874 become 1500.13 and 1499.87, mean 1500.00; 100, 200 and 400 give 700 / 3 =
// 233.33. One plot without a price makes the whole mean NaN instead of being skipped.
TEST_F(LandComparativeMethodTest, ComparablesAveragePricesRoundedOneByOne)
{
    struct Case {
        const char *name;
        std::vector<double> adjusted;
        // With the unit price entered by hand UJC is left alone, while PJC is still computed from
        // the plots.
        bool byHand;
        double pjc, ujc;
    };
    const Case cases[] = {
        {"none", {}, false, 0, 0},  // the bar's unit price is then the parcels' own (below)
        {"rounded first", {1500.126, 1499.874}, false, 1500.00, 1500.00},
        {"three", {100, 200, 400}, false, 233.33, 233.33},
        {"unit price by hand", {100, 200}, true, 150, 777},
        {"a plot without an adjusted price leaves the mean without value", {NaN, 300}, false, NaN, NaN},
        {"by hand the unit price stays", {300, NaN}, true, NaN, 777},
    };
    for (const Case &c : cases) {
        SetUp();
        TQXMethod *m = Land();
        for (double a : c.adjusted)
            Plot(*m, a);
        m->Data.SetBool("IsUJC", c.byHand);
        // Seeded in both modes: it must survive when entered by hand and be replaced by the mean
        // otherwise.
        m->Data.SetDouble("UJC", 777);
        Calc(*m);
        ExpectFigure(m->Data.GetDouble("PJC"), c.pjc, c.name);
        ExpectFigure(m->Data.GetDouble("UJC"), c.ujc, c.name);
        // The quick value takes the computed mean even when UJC was entered by hand, 150 and not
        // 777. With no plots it comes from the parcels instead, so it is not compared here.
        if (!c.adjusted.empty())
            ExpectFigure(values.JC, c.pjc, c.name);
        // Any plot is enough to mark the comparison as used, including one whose missing price
        // leaves the mean without value.
        EXPECT_EQ(m->Result.GetBool("UsedPorovnani"), !c.adjusted.empty()) << c.name;
        EXPECT_FALSE(m->Result.GetBool("UsedPorovnaniPopis")) << c.name;
    }
}

// Without comparables the bar's unit price is the one the parcels are priced at, their mean by
// area, never a 0 beside the land's price; without an area it has no value.
TEST_F(LandComparativeMethodTest, WithoutComparablesTheUnitPriceIsTheParcels)
{
    // The mean is the total price over the total area: (600 × 3000 + 300 × 1500) / 900 = 2 250 000
    // / 900 = 2500. A parcel without a unit price adds 0 to the price but its full area to the
    // divisor, which halves 2000 to 1000.
    const struct {
        const char *Name;
        std::vector<std::pair<double, double>> Parcels;  // area, unit price
        double Price, UnitPrice;
    } cases[] = {
        {"the unit price typed on both parcels", {{600, 2700}, {400, 2700}}, 2700000, 2700},
        {"two unit prices by area", {{600, 3000}, {300, 1500}}, 2250000, 2500},
        {"a parcel without a unit price counts its area", {{500, 2000}, {500, NaN}}, 1000000, 1000},
        {"no parcel", {}, 0, NaN},
    };
    for (const auto &c : cases) {
        SetUp();
        TQXMethod *m = Land();
        for (const auto &[area, unit] : c.Parcels)
            Parcel(*m, area, unit);
        // Clears the figures of the previous case, which could otherwise satisfy the checks
        // although nothing was written this time.
        values = TQuickValues{};
        ExpectFigure(Calc(*m), c.Price, c.Name);
        // The bit is set even when the figure has no value: without parcels the unit price is
        // requested and still NaN.
        EXPECT_TRUE(values.Requested & QV_JC) << c.Name;
        ExpectFigure(values.CC, c.Price, c.Name);
        ExpectFigure(values.JC, c.UnitPrice, c.Name);
    }
}

// The two marks exclude each other. One plot with a text is enough to switch from the plain
// comparison to the described one, and here it is the second plot, so looking at the first would
// not do.
TEST_F(LandComparativeMethodTest, ADescribedPlotMarksTheDescriptionUsed)
{
    TQXMethod *m = Land();
    Plot(*m, 100);
    TWPRtfStorage text;
    text.SetRtf("{\\rtf1\\ansi Zasíťováno\\par}");
    Plot(*m, 200)->SetRichText("Popis", &text);
    Calc(*m);
    EXPECT_TRUE(m->Result.GetBool("UsedPorovnaniPopis"));
    EXPECT_FALSE(m->Result.GetBool("UsedPorovnani"));
}

TEST_F(LandComparativeMethodTest, ParcelsArePricedWithTheirShares)
{
    // Price is area × unit price × t / u, rounded to whole crowns with halves going up: 1000 ×
    // 150.5 × 2 / 3 = 100 333.33 becomes 100 333. A missing unit price gives 0, whereas a missing
    // area leaves the price without value.
    struct Case {
        const char *name;
        double area, unit;
        uint32_t t, u;
        double cena;
    };
    // A dword with no value. As numerator it voids the whole share, so the denominator 7 beside it
    // is ignored and 500 × 10 stays 5000.
    const uint32_t none = 0xFFFFFFFF;
    const Case cases[] = {
        {"share 2/3", 1000, 150.5, 2, 3, std::floor(1000 * 150.5 * 2 / 3 + 0.5)},
        {"denominator 0 counts 1", 1000, 10, 3, 0, 30000},
        {"no share counts 1/1", 500, 10, none, 7, 5000},
        {"no unit price", 500, NaN, 1, 1, 0},
        {"half a crown rounds up", 1, 0.5, 1, 1, 1},
        {"no area leaves the price without value", NaN, 10, 1, 1, NaN},
    };
    for (const Case &c : cases) {
        SetUp();
        TQXMethod *m = Land();
        TQXDataObject *p = Parcel(*m, c.area, c.unit);
        // Marks the share as the parcel's own; the numerator and denominator that follow are then
        // used for it.
        p->SetBool("SPodil", true);
        p->SetDword("SPodil 1", c.t);
        p->SetDword("SPodil 2", c.u);
        // With a single parcel one figure can be followed all the way: the parcel's price, the
        // method's result, the review's land price and the quick values must agree, a missing
        // value included.
        ExpectFigure(Calc(*m), c.cena, c.name);
        ExpectFigure(p->GetDouble("Cena"), c.cena, c.name);
        ExpectFigure(m->Data.GetDouble("Plocha celkem"), c.area, c.name);
        ExpectFigure(m->Result.GetDouble("Cena"), c.cena, c.name);
        ExpectFigure(review->Data.GetDouble("Cena pozemku"), c.cena, c.name);
        ExpectFigure(review->Data.GetDouble("Plocha pozemku"), c.area, c.name);
        EXPECT_TRUE(values.Requested & QV_CC) << c.name;
        ExpectFigure(values.CC, c.cena, c.name);
        ExpectFigure(values.Plocha, c.area, c.name);
    }
}

TEST_F(LandComparativeMethodTest, TotalsAddEveryParcelAndTheFutureState)
{
    TQXMethod *m = Land();
    // Current state 1000 × 100 = 100 000, future state 1000 × 150 = 150 000. The second parcel
    // adds 200 × 50 = 10 000 to the current total alone.
    Parcel(*m, 1000, 100, 150);
    TQXDataObject *noFuture = Parcel(*m, 200, 50);
    // A stale future price that must neither enter the future total nor be cleared: the total
    // stays 150 000 and not 150 123.
    noFuture->SetDouble("Cena B", 123);
    EXPECT_DOUBLE_EQ(Calc(*m), 110000);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Celkova cena"), 110000);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Celkova cena B"), 150000);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Plocha celkem"), 1200);
    // a missing future unit price adds nothing and leaves the parcel's future price
    EXPECT_DOUBLE_EQ(noFuture->GetDouble("Cena B"), 123);
    // The result repeats the totals under several names: the current one in OCK and Cena_bez_kor,
    // the future one in OCKB and OCB.
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("OCK"), 110000);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("OCKB"), 150000);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("OCB"), 150000);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Cena_bez_kor"), 110000);
    // The state belongs to the review and not to the method, so it takes effect at the next
    // calculation; any non-zero state counts as having a future.
    for (uint32_t state : {0u, 1u, 2u}) {
        review->Data.SetDword("Typ stavby", state);
        Calc(*m);
        EXPECT_EQ(m->Result.GetBool("IsFuture"), state != 0) << state;
    }
}

TEST_F(LandComparativeMethodTest, FlatsTakeTheBuildingsShareAndTheCurrentUnitPrice)
{
    // This property type makes the land method look to the cost valuation for the building's
    // share.
    review->Data.SetWord("Typ nemovitosti", 3);
    TQXMethod *cost = AddMethod("SG_OBJEKTY");
    // The share is read from a valuation of this kind, so a different one must stop the test
    // before its figures mislead.
    ASSERT_EQ(cost->Variant->Kind, 210);
    cost->Data.SetDword("SPodil 1", 1);
    cost->Data.SetDword("SPodil 2", 4);
    TQXMethod *m = Land();
    // Has no share of its own and takes the building's 1/4: 400 × 100 / 4 = 10 000. The future
    // unit price of 999 is there to be replaced by the current 100.
    TQXDataObject *shared = Parcel(*m, 400, 100, 999);
    TQXDataObject *own = Parcel(*m, 400, 100);
    // The parcel's own share wins over the building's. Only the denominator is set here and the
    // price is 400 × 100 / 2 = 20 000.
    own->SetBool("SPodil", true);
    own->SetDword("SPodil 2", 2);
    EXPECT_DOUBLE_EQ(Calc(*m), 10000 + 20000);
    // The building's share is written into the parcel's row, not merely applied while pricing.
    EXPECT_EQ(shared->GetDword("SPodil 2"), 4u);
    EXPECT_DOUBLE_EQ(shared->GetDouble("Jednotková cena B"_cz), 100);
    EXPECT_DOUBLE_EQ(shared->GetDouble("Cena B"), 10000);
    EXPECT_DOUBLE_EQ(own->GetDouble("Cena B"), 20000);
}

TEST_F(LandComparativeMethodTest, FlatsWithoutACostValuationPriceEveryParcelByItsOwnShare)
{
    review->Data.SetWord("Typ nemovitosti", 3);
    TQXMethod *m = Land();
    TQXDataObject *first = Parcel(*m, 100, 10);
    // The denominator counts here although the SPodil mark was not set: 100 × 10 / 2 = 500. The
    // second parcel is priced in full, 300 × 10 = 3000.
    first->SetDword("SPodil 2", 2);
    Parcel(*m, 300, 10);
    // all parcels count, not only those before the first without an own share
    EXPECT_DOUBLE_EQ(Calc(*m), 500 + 3000);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Plocha celkem"), 400);
}

// In state 0 completion is ignored, so cost is 10 000 and value 8000. In states 1 and 2 the
// current figures are halved to 5000 and 4000, while the row's own future figures count the
// structure as finished. The future totals come from that row in states 0 and 1, but in state 2
// from the future list: 5 × 100 × 40 % = 200.
TEST_F(LandComparativeMethodTest, OtherStructuresFollowTheBuildingState)
{
    struct Case {
        uint32_t state;
        double rc, vh, rcb, vhb, rco, rcob, vhob;
    };
    // 10 × 1000 = 10 000 reproduction cost, 20 % wear, 50 % complete; future: 5 × 100, no wear, 40 %
    const Case cases[] = {
        {0, 10000, 8000, 10000, 8000, 10000, 10000, 8000},
        {1, 5000, 4000, 10000, 8000, 5000, 10000, 8000},
        {2, 5000, 4000, 10000, 8000, 5000, 200, 200},
    };
    for (const Case &c : cases) {
        SetUp();
        review->Data.SetDword("Typ stavby", c.state);
        TQXMethod *m = Land();
        TQXDataObject *s = Structure(*m, "Ostatni stavby", 10, 1000, 20, 50);
        TQXDataObject *f = Structure(*m, "Ostatni stavby BS", 5, 100, 0, 40);
        // A seeded cost shows whether the future list was calculated: it must still be 77 in
        // states 0 and 1, where that list takes no part.
        f->SetDouble("RCB", 77);
        // A structure without a quantity must add nothing. The totals below equal those of the
        // first row alone; a NaN let into the sum would spoil them all.
        Structure(*m, "Ostatni stavby", NaN, 1000, 20, 50);
        Parcel(*m, 100, 10);
        // The method returns the land price alone, 100 × 10; the structures are reported in their
        // own totals and not added to it.
        EXPECT_DOUBLE_EQ(Calc(*m), 1000) << c.state;
        EXPECT_DOUBLE_EQ(s->GetDouble("RC"), c.rc) << c.state;
        EXPECT_DOUBLE_EQ(s->GetDouble("VH"), c.vh) << c.state;
        EXPECT_DOUBLE_EQ(s->GetDouble("RCB"), c.rcb) << c.state;
        EXPECT_DOUBLE_EQ(s->GetDouble("VHB"), c.vhb) << c.state;
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("RCO"), c.rco) << c.state;
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("RCOB"), c.rcob) << c.state;
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("VHOB"), c.vhob) << c.state;
        if (c.state != 2) {
            EXPECT_DOUBLE_EQ(f->GetDouble("RCB"), 77) << "future list untouched";
        }
    }
}

TEST_F(LandComparativeMethodTest, AParcelIsFoundInTheLandMethodsOfTheCurrentState)
{
    TQXMethod *m = Land();
    Parcel(*m, 100, 10)->SetDword("Index", 7);
    // The lookup goes by the parcel's index and needs no calculation beforehand. A null review
    // gives false instead of being dereferenced.
    EXPECT_TRUE(IsParcelInLandMethod(review.get(), 7));
    EXPECT_FALSE(IsParcelInLandMethod(review.get(), 8));
    EXPECT_FALSE(IsParcelInLandMethod(nullptr, 7));
}

TEST_F(LandComparativeMethodTest, ASavedDocumentRecomputesToTheSameValues)
{
    // State 2 brings the future list into the totals, so both lists of structures have to survive
    // saving for the figures to match.
    review->Data.SetDword("Typ stavby", 2);
    TQXMethod *m = Land();
    Plot(*m, 1200.55);
    Parcel(*m, 1000, 150.5, 170)->SetDword("Index", 3);
    Structure(*m, "Ostatni stavby", 10, 1000, 20, 50);
    Structure(*m, "Ostatni stavby BS", 5, 100, 0, 40);
    const double before = Calc(*m);

    TMemoryStream out;
    review->Write(out);
    TMemoryStream in;
    // The document is read from a second stream filled with the bytes written, so reading does not
    // depend on where writing left the first one.
    testsupport::FillStream(in, testsupport::StreamBytes(out));
    TQXReview read;
    read.Read(in);
    TQXMethod *again = nullptr;
    // The object is found by its section's group, and an object without a section is passed over
    // before the group is read. One land object was added, so the match is unique.
    for (uint16_t i = 0; i < read.GetObjectCount(); ++i)
        if (TQXObject *o = read.GetObject(i); o->Section && o->Section->GroupCode == "SG_POZEMKY")
            again = o->GetMethod(0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Variant, GetPozemkyPMVariant());
    TQuickValues q;
    // Calculating comes before the comparison below, so the items are worked out anew from the
    // reopened inputs. A separate set of quick values keeps the first run's figures out of it.
    EXPECT_DOUBLE_EQ(again->Calc(q), before);
    for (const char *item : {"PJC", "UJC", "Celkova cena", "Celkova cena B", "RCO", "VHO", "RCOB", "VHOB"})
        EXPECT_DOUBLE_EQ(again->Data.GetDouble(item), m->Data.GetDouble(item)) << item;
    // The path addresses a field through the list: #0 is the first row of Pozemky, which shows
    // that the parcel's identity was saved as well as its price.
    EXPECT_EQ(again->Data.GetDword("Pozemky.#0.Index"), 3u);
}

}  // namespace
