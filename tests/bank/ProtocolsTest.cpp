// The inspection protocols: a new protocol from the document's valuation (the default rows
// without a cost-approach building, the building's rows and prices with one), the list's
// lines, and the construction rows of one building: completion, cells, split and delete.
#include "BankHouses.h"
#include "Protocols.h"

#include "Cp1250.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXConsistList.h"
#include "QXList.h"
#include "QXString.h"
#include "QXRegReviewHierarchy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Runs the protocol functions on house documents and on bare protocol objects, and reads the
// results back from the items and lists they fill. Construction rows come from the defaults or
// from the "Vybaveni" list of the first current building. Completion is worked out from the rows,
// and the prices from the completion and the document's figures. The classes have to be registered
// before one is looked up by name, which is why the helper here does both. Rows and buildings
// belong to the lists they are inserted into; the tests keep plain pointers to them. Later tests
// split and delete rows, take over an earlier protocol, rebuild the buildings and run the
// inspection check.
std::unique_ptr<TQXDataObject> NewProtocol()
{
    bankhouses::Register();
    return std::unique_ptr<TQXDataObject>(
        TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_YB_PROTOKOLY_ITEM")));
}

// The result is null if the item is not a data object, and the tests use it unchecked, so the
// index has to lie below GetSize(). The row stays the list's property.
TQXDataObject *Row(TQXList *rows, uint16_t i)
{
    return dynamic_cast<TQXDataObject *>(rows->GetItem(i));
}

// The house's equipment: 25 rows of share 4, each half complete.
void HalfComplete(TQXObject *house)
{
    // The house's own rows are cleared first, so that the 25 new ones are the whole list. Their
    // shares add up to 25 * 4 = 100, and at 50 % each the completion comes to 50.
    TQXList *rows = house->GetMethod(0)->Data.GetList("Vybaveni");
    rows->Clear();
    for (int i = 0; i < 25; ++i) {
        TQXDataObject *r = TQXDataClassObject::CreateDCO(GetVybaveniItemClass());
        r->SetDouble("Rozestavenost", 50);
        r->SetDouble("ZP", 4);
        // 100 means that the row stands for its whole element, so its share counts in full.
        r->SetByte("Podil", 100);
        rows->Insert(r);
    }
}

TEST(BankProtocolTest, WithoutCostBuildingTheDefaultRows)
{
    auto protocol = NewProtocol();
    auto review = bankhouses::HouseReview(0);
    // A marker: the default path fills in rows but no prices, so 123 has to be there at the end.
    protocol->SetDouble("Obvyklá cena"_cz, 123);
    review->Data.SetDouble("Obvykla cena BS", 3000000);
    // a house valued only in the future state does not count
    bankhouses::AddHouse(*review, 0, true);
    // Makes sure that the default path is the one taken; with a current cost building the rows
    // would come from that building instead.
    ASSERT_EQ(FindFirstBuildingCostMethod(review.get()), nullptr);
    FillNewBQProtocol(review.get(), *protocol);
    TQXList *rows = protocol->GetList("Konstrukce");
    ASSERT_EQ(rows->GetSize(), 23);
    double shares = 0;
    std::vector<int> elements;
    for (uint16_t i = 0; i < rows->GetSize(); ++i) {
        TQXDataObject *r = Row(rows, i);
        shares += r->GetDouble("Podíl"_cz);
        // In the default rows the adjusted share starts out equal to the plain one.
        EXPECT_EQ(r->GetDouble("UP"), r->GetDouble("Podíl"_cz));
        EXPECT_EQ(r->GetDouble("Rozestavěnost"_cz), 0);
        EXPECT_EQ(r->GetByte("Podil100"), 100);
        EXPECT_EQ(r->GetByte("Index"), 0);
        elements.push_back(r->GetByte("Konstrukce"));
    }
    EXPECT_NEAR(shares, 100, 1e-9);
    EXPECT_EQ(elements[10], 10);
    // Element codes are not row numbers: 11 is skipped, so row 11 carries 12, and the last row,
    // 22, carries 24. The names count by position instead, with a space before one-digit numbers.
    EXPECT_EQ(elements[11], 12);
    EXPECT_EQ(elements[22], 24);
    EXPECT_EQ(Row(rows, 0)->GetString("Název"_cz), TQXString(" 1. Základy včetně zemních prací"_cz));
    EXPECT_EQ(Row(rows, 22)->GetString("Název"_cz), TQXString("23. Ostatní"_cz));
    // every name in the document's code page
    EXPECT_EQ(QXToUtf8(Row(rows, 4)->GetString("Název"_cz)), " 5. Krytiny střech");
    // the prices keep what they had
    EXPECT_EQ(protocol->GetDouble("Obvyklá cena"_cz), 123);
}

TEST(BankProtocolTest, RowsAndPricesFromTheFirstCurrentBuilding)
{
    struct Case {
        const char *Name;
        double Future, LandFuture, LandNow;
        double Completion, BuildingB, Building, Price;
    };
    // The future building price is the future price less the future land: 3 000 000 - 1 000 000 =
    // 2 000 000. At 50 % done the building is worth 1 000 000 now, and with today's land of 400
    // 000 the price is 1 400 000. When the land exceeds the price, the building is held at 0 and
    // today's land alone remains. Empty figures count as 0.
    const Case cases[] = {
        {"ordinary", 3000000, 1000000, 400000, 50, 2000000, 1000000, 1400000},
        {"land above the price", 1000000, 1500000, 400000, 50, 0, 0, 400000},
        {"no prices", NAN, NAN, NAN, 50, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        auto protocol = NewProtocol();
        auto review = bankhouses::HouseReview(2);
        // Of the two houses just the first is changed, because the protocol is to take its rows
        // and completion from that one.
        HalfComplete(review->GetObject(0));
        review->Data.SetDouble("Obvykla cena BS", c.Future);
        review->Data.SetDouble("Vecna poz BS", c.LandFuture);
        review->Data.SetDouble("Vecna poz SS", c.LandNow);
        ASSERT_EQ(FindFirstBuildingCostMethod(review.get()), review->GetObject(0)->GetMethod(0));
        FillNewBQProtocol(review.get(), *protocol);
        // 25 is the number of rows HalfComplete() put in, so these are the building's rows and not
        // the 23 defaults.
        EXPECT_EQ(protocol->GetList("Konstrukce")->GetSize(), 25);
        EXPECT_NEAR(protocol->GetDouble("Rozestavěnost"_cz), c.Completion, 1e-9);
        // An empty price in the document arrives in the protocol as 0, not as NaN.
        EXPECT_EQ(protocol->GetDouble("Obvyklá cena B"_cz), std::isnan(c.Future) ? 0 : c.Future);
        EXPECT_EQ(protocol->GetDouble("Obvyklá cena stavby B"_cz), c.BuildingB);
        EXPECT_EQ(protocol->GetDouble("Obvyklá cena stavby"_cz), c.Building);
        EXPECT_EQ(protocol->GetDouble("Obvyklá cena pozemku"_cz), std::isnan(c.LandNow) ? 0 : c.LandNow);
        EXPECT_EQ(protocol->GetDouble("Obvyklá cena"_cz), c.Price);
    }
}

TEST(BankProtocolTest, RowItemsCopiedAndUPFallsBackToZP)
{
    auto protocol = NewProtocol();
    auto review = bankhouses::HouseReview(1);
    TQXList *source = review->GetObject(0)->GetMethod(0)->Data.GetList("Vybaveni");
    source->Clear();
    // This class has an "UP" item, while the one from GetVybaveniItemClass() has none. The source
    // list below mixes rows of both.
    TQXDataClass *withUP = TQXDataClass::FindDataClass("DC_VECNA_VYBAVENI_ITEM");
    ASSERT_TRUE(withUP);
    struct Source {
        TQXDataClass *Class;
        double ZP, UP;
        uint8_t Part, Element, Index;
        double ExpectedUP;
    };
    // The adjusted share is UP where there is one, here 7. Where the item is missing or empty, ZP
    // steps in, giving 10 and 30. The first two rows are two parts of element 3, 60 and 40, told
    // apart by their index.
    const Source sources[] = {
        {GetVybaveniItemClass(), 10, NAN, 60, 3, 0, 10},  // no "UP" item at all
        {withUP, 20, 7, 40, 3, 1, 7},
        {withUP, 30, NAN, 100, 4, 0, 30},
    };
    for (const Source &s : sources) {
        TQXDataObject *r = TQXDataClassObject::CreateDCO(s.Class);
        r->SetString("Název konstrukce"_cz, "Stropy");
        r->SetString("Popis", "dřevěné"_cz);
        r->SetDouble("ZP", s.ZP);
        // The type is asked for first because the class of the first row has no such item to set.
        if (r->TestData("UP") == QX_DOUBLE)
            r->SetDouble("UP", s.UP);
        r->SetByte("Podil", s.Part);
        r->SetByte("Konstrukce", s.Element);
        r->SetByte("Index", s.Index);
        r->SetWord("Select", 5);
        r->SetDouble("Rozestavenost", 100);
        source->Insert(r);
    }
    FillNewBQProtocol(review.get(), *protocol);
    TQXList *rows = protocol->GetList("Konstrukce");
    ASSERT_EQ(rows->GetSize(), 3);
    for (uint16_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TQXDataObject *r = Row(rows, i);
        EXPECT_EQ(r->GetString("Název"_cz), TQXString("Stropy"));
        EXPECT_EQ(r->GetString("Popis"), TQXString("dřevěné"_cz));
        // The plain share takes ZP even where UP is 7, and the completion is built on it: with UP
        // for the second row the total below would be 38.8 instead of 44.
        EXPECT_EQ(r->GetDouble("Podíl"_cz), sources[i].ZP);
        EXPECT_EQ(r->GetDouble("UP"), sources[i].ExpectedUP);
        EXPECT_EQ(r->GetByte("Podil100"), sources[i].Part);
        EXPECT_EQ(r->GetByte("Konstrukce"), sources[i].Element);
        EXPECT_EQ(r->GetByte("Index"), sources[i].Index);
        EXPECT_EQ(r->GetWord("Select"), 5);
    }
    // 0.6 * 10 + 0.4 * 20 + 30
    EXPECT_NEAR(protocol->GetDouble("Rozestavěnost"_cz), 44, 1e-9);
}

TEST(BankProtocolTest, OpeningRefreshesTheFuturePrice)
{
    auto protocol = NewProtocol();
    auto review = bankhouses::HouseReview(0);
    // A stale price that the refresh has to replace.
    protocol->SetDouble("Obvyklá cena B"_cz, 5);
    review->Data.SetDouble("Obvykla cena BS", 2500000);
    RefreshBQProtocolPrice(review.get(), *protocol);
    EXPECT_EQ(protocol->GetDouble("Obvyklá cena B"_cz), 2500000);
    // An emptied price in the document is taken over as 0; the old 2 500 000 must not stay behind.
    review->Data.SetDouble("Obvykla cena BS", NAN);
    RefreshBQProtocolPrice(review.get(), *protocol);
    EXPECT_EQ(protocol->GetDouble("Obvyklá cena B"_cz), 0);
}

TEST(BankProtocolTest, ListLine)
{
    auto protocol = NewProtocol();
    protocol->SetString("Datum vyhotovení P"_cz, "3.2.2026");
    protocol->SetString("Poznámka"_cz, "druhá dohlídka"_cz);
    struct Case {
        double Price;
        const char *Text;
    };
    // Zero and empty are kept apart: 0 prints as an amount, while NaN gives an empty text.
    const Case cases[] = {
        {1440000, "1 440 000,00 Kč"},
        {0, "0,00 Kč"},
        {123456789.5, "123 456 789,50 Kč"},  // no exponent from 100 000 000 on
        {NAN, ""},
    };
    for (const Case &c : cases) {
        protocol->SetDouble("Obvyklá cena"_cz, c.Price);
        TBQProtocolLine line = MakeBQProtocolLine(*protocol, 12);
        // Price and note are compared after conversion to UTF-8, since the expected texts here are
        // UTF-8 literals.
        EXPECT_EQ(QXToUtf8(line.Price), c.Text);
        EXPECT_EQ(line.Number, TQXString("12."));
        EXPECT_EQ(line.Date, TQXString("3.2.2026"));
        EXPECT_EQ(QXToUtf8(line.Note), "druhá dohlídka");
    }
}

// ---- one building ----

class BankProtocolBuildingTest : public ::testing::Test {
protected:
    BankProtocolBuildingTest()
    {
        bankhouses::Register();
        Building.reset(TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_YB_PROTOKOLY_SUBITEM")));
        // Rows points into Building and is valid while Building lives. The list is emptied so that
        // a test starts without rows, whatever a new object brings along.
        Rows = Building->GetList("Konstrukce");
        Rows->Clear();
    }
    // By default a row is complete and has a share of 10, so a test names just what it is about.
    // The list owns the returned row.
    TQXDataObject *Add(uint8_t element, uint8_t index, uint8_t part, double share = 10, double done = 100)
    {
        // The class comes from the list itself, so the rows fit the building's list whatever that
        // class is called.
        TQXDataObject *r = TQXDataClassObject::CreateDCO(Building->GetListClass("Konstrukce"));
        r->SetByte("Konstrukce", element);
        r->SetByte("Index", index);
        r->SetByte("Podil100", part);
        r->SetDouble("Podíl"_cz, share);
        r->SetDouble("Rozestavěnost"_cz, done);
        Rows->Insert(r);
        return r;
    }
    // (element, index, part) of every row in order
    std::vector<std::vector<int>> Shape()
    {
        std::vector<std::vector<int>> shape;
        for (uint16_t i = 0; i < Rows->GetSize(); ++i)
            shape.push_back({Row(Rows, i)->GetByte("Konstrukce"), Row(Rows, i)->GetByte("Index"),
                             Row(Rows, i)->GetByte("Podil100")});
        return shape;
    }
    std::unique_ptr<TQXDataObject> Building;
    TQXList *Rows = nullptr;
};

TEST_F(BankProtocolBuildingTest, Completion)
{
    // all complete: exactly 100 though the shares add up to 99.99
    Add(0, 0, 100, 50);
    Add(1, 0, 100, 49.99);
    // The exact comparison is the point: with no incomplete row the answer is 100 itself, not the
    // sum 99.99, so a finished building cannot show less because of rounded shares.
    EXPECT_EQ(ComputeBQBuildingCompletion(Rows), 100.0);
    // one half complete, one row standing for 40 % of its element
    Row(Rows, 0)->SetDouble("Rozestavěnost"_cz, 50);
    Row(Rows, 1)->SetByte("Podil100", 40);
    // The first row gives 50 * 0.5 = 25, the second is complete but stands for 40 % of its
    // element, 49.99 * 0.4 = 19.996. Together that is 44.996.
    EXPECT_NEAR(ComputeBQBuildingCompletion(Rows), 25 + 49.99 * 0.4, 1e-9);
    // a value without a number counts 0
    Row(Rows, 1)->SetDouble("Rozestavěnost"_cz, NAN);
    EXPECT_NEAR(ComputeBQBuildingCompletion(Rows), 25, 1e-9);
    Rows->Clear();
    // An empty list has no incomplete row either, so it counts as complete.
    EXPECT_EQ(ComputeBQBuildingCompletion(Rows), 100.0);
}

TEST_F(BankProtocolBuildingTest, CellsSkippedAndCleared)
{
    TQXDataObject *shared = Add(0, 0, 100, 10);
    // A share of 0.004 is small enough to count as zero, which closes the whole row.
    TQXDataObject *zero = Add(1, 0, 100, 0.004);
    const std::vector<int> editableComputed = {4, 5, 9, 11};
    // The third argument of the skip check switches to an estimated completion; column 9 is then
    // no longer editable, the other three are.
    const std::vector<int> editableEstimated = {4, 5, 11};
    for (int col = 0; col < 12; ++col) {
        SCOPED_TRACE(col);
        auto in = [col](const std::vector<int> &v) { return std::find(v.begin(), v.end(), col) != v.end(); };
        EXPECT_EQ(IsBQConstructionCellSkipped(*shared, col, false), !in(editableComputed));
        EXPECT_EQ(IsBQConstructionCellSkipped(*shared, col, true), !in(editableEstimated));
        // In a row without a share the cursor passes over all twelve columns, including those
        // editable elsewhere.
        EXPECT_TRUE(IsBQConstructionCellSkipped(*zero, col, false));
        EXPECT_FALSE(IsBQConstructionCellCleared(*shared, col));
        // Columns 0, 1, 3 and 6 keep their text in a row without a share; the other columns are
        // shown empty.
        EXPECT_EQ(IsBQConstructionCellCleared(*zero, col), !in({0, 1, 3, 6}));
    }
    // A negative share of this size is not taken for zero, so column 4 can be edited again.
    zero->SetDouble("Podíl"_cz, -0.005);
    EXPECT_FALSE(IsBQConstructionCellSkipped(*zero, 4, false));
}

TEST_F(BankProtocolBuildingTest, SplitTakesHalfAndTheNextFreeIndex)
{
    Add(0, 0, 100);
    Add(1, 0, 5);
    Add(2, 0, 1);
    // The result is the position of the copy, directly behind the row that was split. 100 becomes
    // 50 and 50, and the copy gets index 1.
    EXPECT_EQ(SplitBQConstruction(Rows, 0), 1);
    EXPECT_EQ(Shape(), (std::vector<std::vector<int>>{{0, 0, 50}, {0, 1, 50}, {1, 0, 5}, {2, 0, 1}}));
    // Splitting the same row again halves its 50. Index 1 is taken by the earlier copy, so the new
    // one gets 2 and stands before it: the order in the list is 0, 2, 1.
    EXPECT_EQ(SplitBQConstruction(Rows, 0), 1);
    EXPECT_EQ(Shape(), (std::vector<std::vector<int>>{{0, 0, 25}, {0, 2, 25}, {0, 1, 50}, {1, 0, 5}, {2, 0, 1}}));
    EXPECT_EQ(SplitBQConstruction(Rows, 3), 4);  // 5 keeps 3, the copy gets 2
    EXPECT_EQ(Shape()[3], (std::vector<int>{1, 0, 3}));
    EXPECT_EQ(Shape()[4], (std::vector<int>{1, 1, 2}));
    // Half of 1 would leave a part of 0, so the split is refused with -1. Position 9 lies past the
    // end and gets the same answer.
    EXPECT_EQ(SplitBQConstruction(Rows, 5), -1);  // a part of 1 stays whole
    EXPECT_EQ(SplitBQConstruction(Rows, 9), -1);
    // Three rows and three successful splits make 6; the two refused calls added nothing.
    EXPECT_EQ(Rows->GetSize(), 6);
    // the copy carries the row's other items
    EXPECT_EQ(Row(Rows, 1)->GetDouble("Podíl"_cz), 10);
}

TEST_F(BankProtocolBuildingTest, DeleteRefusedForTheLastRowAndReturnsThePart)
{
    TQXDataObject *only = Add(0, 0, 100);
    Add(1, 0, 25);
    TQXDataObject *middle = Add(1, 1, 50);
    Add(1, 2, 25);
    // Element 0 has a single row and has to keep it. Element 1 has three parts, so one of them may
    // go.
    EXPECT_FALSE(CanDeleteBQConstruction(Rows, *only));
    EXPECT_TRUE(CanDeleteBQConstruction(Rows, *middle));
    // Extract() takes the row out of the list without destroying it. The pointer here keeps it
    // alive, because the next call still reads its element and part.
    std::unique_ptr<TQXBasic> gone(Rows->Extract(middle));
    // The freed 50 goes to the first part of the element, 25 + 50 = 75, and the result 1 is that
    // row's position. The remaining part moves from index 2 to 1, so the indexes have no gap.
    EXPECT_EQ(AfterDeleteBQConstruction(Rows, *middle), 1);
    EXPECT_EQ(Shape(), (std::vector<std::vector<int>>{{0, 0, 100}, {1, 0, 75}, {1, 1, 25}}));
    // two rows of one index (an old file) are not two parts
    TQXDataObject *twin = Add(0, 0, 100);
    EXPECT_FALSE(CanDeleteBQConstruction(Rows, *twin));
}

TEST(BankProtocolAverageTest, AverageOverTheBuildings)
{
    auto protocol = NewProtocol();
    TQXList *buildings = protocol->GetList("Stavby");
    // Without buildings the average is 0, unlike a building without rows, which counts as 100.
    EXPECT_EQ(AverageBQProtocolCompletion(*protocol), 0);
    EXPECT_EQ(protocol->GetDouble("Rozestavěnost"_cz), 0);
    for (double done : {40.0, 60.0}) {
        TQXDataObject *b = TQXDataClassObject::CreateDCO(protocol->GetListClass("Stavby"));
        b->SetDouble("Rozestavěnost"_cz, done);
        buildings->Insert(b);
    }
    // (40 + 60) / 2 = 50. The average is returned and also stored in the protocol, which the next
    // line checks.
    EXPECT_EQ(AverageBQProtocolCompletion(*protocol), 50);
    EXPECT_EQ(protocol->GetDouble("Rozestavěnost"_cz), 50);
}

// ---- the protocol window ----

TEST(BankProtocolWindowTest, ValuesFollowTheProgress)
{
    struct Case {
        const char *Name;
        double Progress, FutureBuilding, Land, Costs;
        bool Auto;
        double Building, Price, BuiltUp;
    };
    // The building is rounded to whole crowns before the land is added: 60 % of 1 000 001 is 600
    // 000.6, so 600 001, and with 200 000 of land 800 001. The built-up amount is not rounded:
    // 33.33 % of 1 000 001 is 333 300.3333. An empty future price makes the building 0 and leaves
    // the land as the price.
    const Case cases[] = {
        {"sixty per cent", 60, 1000001, 200000, 500000, false, 600001, 800001, 7},
        {"half a crown rounds up", 50, 1000001, 0, 0, false, 500001, 500001, 7},
        {"built-up amount unrounded", 33.33, 900000, 100000, 1000001, true, 299970, 399970, 333300.3333},
        {"no future price", 40, NAN, 250000, 100, true, 0, 250000, 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        auto protocol = NewProtocol();
        protocol->SetDouble("Obvyklá cena stavby B"_cz, c.FutureBuilding);
        protocol->SetDouble("Obvyklá cena pozemku"_cz, c.Land);
        protocol->SetDouble("Náklady"_cz, c.Costs);
        protocol->SetBool("IsAutoProstavěno"_cz, c.Auto);
        // A marker for the built-up amount: without the automatic flag it has to stay 7.
        protocol->SetDouble("Prostavěno"_cz, 7);
        ApplyBQProtocolProgress(*protocol, c.Progress);
        EXPECT_EQ(protocol->GetDouble("Rozestavěnost"_cz), c.Progress);
        EXPECT_EQ(protocol->GetDouble("Obvyklá cena stavby"_cz), c.Building);
        EXPECT_EQ(protocol->GetDouble("Obvyklá cena"_cz), c.Price);
        EXPECT_NEAR(protocol->GetDouble("Prostavěno"_cz), c.BuiltUp, 1e-4);
    }
    // the land edited by hand: only the sum
    auto protocol = NewProtocol();
    protocol->SetDouble("Obvyklá cena stavby"_cz, 100);
    protocol->SetDouble("Obvyklá cena pozemku"_cz, 50.5);
    // 100 + 50.5 stays 150.5: this function adds without rounding and does not work the building
    // out again.
    SumBQProtocolPrice(*protocol);
    EXPECT_EQ(protocol->GetDouble("Obvyklá cena"_cz), 150.5);
}

TEST(BankProtocolWindowTest, ProgressFromTheAdjustedShares)
{
    struct Case {
        const char *Name;
        std::vector<std::vector<double>> Rows;  // UP, part, progress, share
        double Progress;
    };
    // A row counts its adjusted share times its part times its progress. First case: 50 + 50 * 0.2
    // = 60. Split part: 40 * 0.5 * 1 = 20, the other half of that element gives 0, and 60 * 0.5 =
    // 30, so 50 together. No rows count as complete, as with a single building.
    const Case cases[] = {
        {"one half done", {{50, 100, 100, 1}, {50, 100, 20, 1}}, 60},
        {"all complete", {{50, 100, 100, 1}, {50, 100, 100, 1}}, 100},
        {"no rows", {}, 100},
        // the share of the building window plays no part here
        {"split part", {{40, 50, 100, 90}, {40, 50, 0, 90}, {60, 100, 50, 0}}, 50},
        {"complete within a thousandth", {{50, 100, 100.0005, 1}, {50, 100, 99.9995, 1}}, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        auto protocol = NewProtocol();
        TQXList *rows = protocol->GetList("Konstrukce");
        rows->Clear();
        for (const std::vector<double> &r : c.Rows) {
            TQXDataObject *row = TQXDataClassObject::CreateDCO(protocol->GetListClass("Konstrukce"));
            row->SetDouble("UP", r[0]);
            row->SetByte("Podil100", static_cast<uint8_t>(r[1]));
            row->SetDouble("Rozestavěnost"_cz, r[2]);
            // The plain share is filled with figures that would give another result, for example
            // 90 in the split case. ComputeBQBuildingCompletion() works with this item, the
            // progress of the protocol with "UP".
            row->SetDouble("Podíl"_cz, r[3]);
            rows->Insert(row);
        }
        EXPECT_NEAR(ComputeBQProtocolProgress(rows), c.Progress, 1e-9);
    }
}

TEST(BankProtocolWindowTest, ReportTypesAndNumbers)
{
    struct Case {
        uint8_t Type;
        const char *Template;
        bool Constructions, Buildings, Monitoring;
    };
    // The types form two pairs: 0 and 1 report constructions, 2 and 3 buildings. The odd ones add
    // monitoring and use the other template.
    for (const Case &c : {Case{0, "BQ Protokol", true, false, false}, Case{1, "BQ Protokol SAO", true, false, true},
                          Case{2, "BQ Protokol", false, true, false}, Case{3, "BQ Protokol SAO", false, true, true}}) {
        SCOPED_TRACE(static_cast<int>(c.Type));
        TBQProtocolReportType type{};
        ASSERT_TRUE(GetBQProtocolReportType(c.Type, type));
        EXPECT_STREQ(type.Template, c.Template);
        EXPECT_EQ(type.Constructions, c.Constructions);
        EXPECT_EQ(type.Buildings, c.Buildings);
        EXPECT_EQ(type.Monitoring, c.Monitoring);
    }
    TBQProtocolReportType untouched{"x", true, true, true};
    // An unknown type returns false and leaves the caller's structure as it was, so a result is to
    // be used after true only.
    EXPECT_FALSE(GetBQProtocolReportType(4, untouched));
    EXPECT_STREQ(untouched.Template, "x");
    // the list's order is not the values'
    std::vector<int> order;
    // The table carries no length; the walk ends at the entry whose id is SEL_TABLE_END.
    for (const SelItem *item = GetBQProtocolTypeSelItems(); item->id != SEL_TABLE_END; ++item)
        order.push_back(item->id);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1, 3}));

    // A number consists of digits alone. Empty is accepted, and so are leading zeros.
    for (const char *good : {"", "0", "12", "0007"})
        EXPECT_TRUE(IsBQProtocolNumber(TQXString(good))) << good;
    // Signs, spaces, dots and letters are refused. The last text is a single byte outside ASCII,
    // which must not pass for a digit.
    for (const char *bad : {"1a", " 1", "-1", "1.", "AKT1", "\xb2"})
        EXPECT_FALSE(IsBQProtocolNumber(TQXString(bad))) << bad;
}

TEST(BankProtocolWindowTest, TakingOverThePreviousProtocol)
{
    auto review = bankhouses::HouseReview(0);
    TQXList *protocols = review->Data.GetList("Protokoly");
    TQXDataClass *cls = review->Data.GetListClass("Protokoly");
    TQXDataObject *first = TQXDataClassObject::CreateDCO(cls);
    TQXDataObject *second = TQXDataClassObject::CreateDCO(cls);
    // The order in the list decides which protocol is the previous one: second takes over from
    // first.
    protocols->Insert(first);
    protocols->Insert(second);
    first->SetString("Číslo protokolu"_cz, "1");
    first->SetDouble("Náklady"_cz, 1500000);
    first->SetByte("Typ zprávy"_cz, 3);
    // The list is emptied in first alone; second has to end up without rows because lists are
    // taken over along with the plain items.
    first->GetList("Konstrukce")->Clear();
    second->SetString("Číslo protokolu"_cz, "2");
    first->SetString("Datum vyhotovení P"_cz, "1.3.2026");
    second->SetString("Datum vyhotovení P"_cz, "2.4.2026");

    // The first protocol has nothing before it, so the call returns false and its number stays. A
    // protocol outside the document's list and a missing review are refused as well.
    EXPECT_FALSE(TakeOverPreviousBQProtocol(review.get(), *first));
    EXPECT_EQ(first->GetString("Číslo protokolu"_cz), TQXString("1"));
    auto stray = NewProtocol();
    EXPECT_FALSE(TakeOverPreviousBQProtocol(review.get(), *stray));
    EXPECT_FALSE(TakeOverPreviousBQProtocol(nullptr, *second));

    ASSERT_TRUE(TakeOverPreviousBQProtocol(review.get(), *second));
    // its own number and date stay: the files of two protocols never share a name
    EXPECT_EQ(second->GetString("Číslo protokolu"_cz), TQXString("2"));
    EXPECT_EQ(second->GetString("Datum vyhotovení P"_cz), TQXString("2.4.2026"));
    EXPECT_EQ(second->GetDouble("Náklady"_cz), 1500000);
    EXPECT_EQ(second->GetByte("Typ zprávy"_cz), 3);
    EXPECT_EQ(second->GetList("Konstrukce")->GetSize(), 0);
    // a copy, not the same rows
    first->SetDouble("Náklady"_cz, 1);
    // The cost was changed in first after the takeover, so the old 1 500 000 here shows that
    // second holds values of its own.
    EXPECT_EQ(second->GetDouble("Náklady"_cz), 1500000);
}

TEST(BankProtocolWindowTest, BuildingsFromTheDocumentsObjects)
{
    auto review = bankhouses::HouseReview(2, 1);
    // a future-state house and a shed stay out; a building without construction rows has none
    bankhouses::AddHouse(*review, 7, true);
    bankhouses::AddObject(*review, "SG_OSTATNI", false, "Kůlna");
    TQXObject *bare = bankhouses::AddObject(*review, "SG_OBJEKTY", false, "Rozestavěná hala");
    // The hall still has a cost method, just no rows in it, so it is to be listed as a building
    // with an empty construction list.
    bare->GetMethod(0)->Data.GetList("Vybaveni")->Clear();
    // The rows of the second house are the ones marked, so the check below also shows that a
    // building gets the rows of its own object.
    TQXList *equipment = review->GetObject(1)->GetMethod(0)->Data.GetList("Vybaveni");
    TQXDataObject *first = Row(equipment, 0);
    first->SetString("Název konstrukce"_cz, "Základy"_cz);
    first->SetString("Popis", "betonové pasy"_cz);
    first->SetDouble("ZP", 6.5);
    first->SetDouble("Rozestavenost", 35);
    first->SetByte("Podil", 60);

    auto protocol = NewProtocol();
    TQXDataObject *old = TQXDataClassObject::CreateDCO(protocol->GetListClass("Stavby"));
    // A building left from before. The rebuild replaces the list, so 3 buildings are expected and
    // not 4, and old must not be used after that call.
    protocol->GetList("Stavby")->Insert(old);
    RebuildBQProtocolBuildings(review.get(), *protocol);
    TQXList *buildings = protocol->GetList("Stavby");
    ASSERT_EQ(buildings->GetSize(), 3);
    // Buildings follow the order of the document's objects: the two houses, then the hall.
    EXPECT_EQ(Row(buildings, 0)->GetString("Nazev"), TQXString("Rodinný dům č. p. 100"_cz));
    EXPECT_EQ(Row(buildings, 1)->GetString("Nazev"), TQXString("Rodinný dům č. p. 101"_cz));
    EXPECT_EQ(Row(buildings, 2)->GetString("Nazev"), TQXString("Rozestavěná hala"_cz));
    EXPECT_EQ(Row(buildings, 1)->GetList("Konstrukce")->GetSize(), equipment->GetSize());
    EXPECT_EQ(Row(buildings, 2)->GetList("Konstrukce")->GetSize(), 0);
    TQXDataObject *line = Row(Row(buildings, 1)->GetList("Konstrukce"), 0);
    EXPECT_EQ(line->GetString("Název"_cz), TQXString("Základy"_cz));
    EXPECT_EQ(line->GetString("Popis"), TQXString("betonové pasy"_cz));
    // The items change names on the way: "ZP" becomes the share, "Rozestavenost" the completion
    // and "Podil" the part "Podil100".
    EXPECT_EQ(line->GetDouble("Podíl"_cz), 6.5);
    EXPECT_EQ(line->GetDouble("Rozestavěnost"_cz), 35);
    EXPECT_EQ(line->GetByte("Podil100"), 60);
}

// Checks that see the document as an inspection or throw while it is one.
bool SeenAsInspection = false;
// Notes the flag while the check runs, since the test itself can look only before and after. The
// error it adds makes the inspection end with false.
int InspectionSeen(TQXReview *review, TQXConsistList &list)
{
    SeenAsInspection = review->Data.GetBool("IsDohlidka");
    list.AddError("chybí údaj", "Protokol");
    return 0;
}
// The flag is noted before the throw, so the test can tell that the check was reached.
int ThrowingCheck(TQXReview *review, TQXConsistList &)
{
    SeenAsInspection = review->Data.GetBool("IsDohlidka");
    throw std::runtime_error("check");
}

TEST(BankProtocolWindowTest, InspectionFlagClearedAfterTheCheck)
{
    auto review = bankhouses::HouseReview(1);
    // The check belongs to the methodology, not to this review, so a replacement would outlast the
    // test. The destructor puts the original back even if the test leaves early, and it runs
    // before the review goes, being declared after it.
    struct TRestore {
        TQXMReview *Methodology;
        TReviewCheckProc Check;
        ~TRestore() { Methodology->Check = Check; }
    } restore{review->Methodology, review->Methodology->Check};

    review->Methodology->Check = &InspectionSeen;
    TQXConsistList list;
    EXPECT_FALSE(CheckBQInspection(*review, list));
    EXPECT_TRUE(SeenAsInspection);
    EXPECT_FALSE(review->Data.GetBool("IsDohlidka"));

    review->Methodology->Check = &ThrowingCheck;
    TQXConsistList thrown;
    // Reset, so that the true left by the first half cannot pass for a result of the second.
    SeenAsInspection = false;
    // The exception has to reach the caller. The flag must be cleared on this way out too, or the
    // document would go on being treated as an inspection.
    EXPECT_THROW(CheckBQInspection(*review, thrown), std::runtime_error);
    EXPECT_TRUE(SeenAsInspection);
    EXPECT_FALSE(review->Data.GetBool("IsDohlidka"));
}

}  // namespace
