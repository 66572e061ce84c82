// The land valuation's parcel rows rebuilt from, and refreshed by, the ownership sheets.
#include "LandRows.h"
#include "SheetValidation.h"

#include "SheetFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using sheettest::Elements;
using sheettest::Str;

// Reads the land rows back from the document after a sync. The helpers look the rows up afresh on
// each call, since a sync may replace them.
class LandRowsTest : public sheettest::SheetTest {
protected:
    // The rows of the first land object, null without one.
    TQXList *Rows()
    {
        // Takes the first object whose section is in the land group and stops there. An object
        // without a section is passed over, and only the first method's rows are returned.
        for (uint16_t i = 0; i < review->GetObjectCount(); ++i) {
            TQXObject *o = review->GetObject(i);
            if (o->Section && o->Section->GroupCode == "SG_POZEMKY")
                return o->GetMethod(0)->Data.GetList("Pozemky");
        }
        return nullptr;
    }
    // A snapshot of the rows in list order. It is empty both without a land object and with one
    // that has no rows, so a size of 0 doesn't tell the two apart.
    std::vector<TQXDataObject *> RowObjects()
    {
        std::vector<TQXDataObject *> out;
        for (uint16_t i = 0; Rows() && i < Rows()->GetSize(); ++i)
            out.push_back(dynamic_cast<TQXDataObject *>(Rows()->GetItem(i)));
        return out;
    }
    // A parcel that counts as used unless a test sets "IsUsed" to false. With numbering 0 its
    // number is shown with "st. " in front, with 1 it is plain.
    TQXDataObject *UsedParcel(TQXDataObject *sheet, const char *stem, const char *sub, uint32_t numbering)
    {
        TQXDataObject *p = AddParcel(sheet, stem, sub);
        p->SetDword("CislovaniCode", numbering);
        p->SetString("DruhPozemku", "zahrada");
        return p;
    }
    // Joins the stored numbers as they are, without reducing them, so tests can tell 2/10 from
    // 1/5.
    std::string Share(TQXDataObject *row)
    {
        return std::to_string(row->GetDword("SPodil 1")) + "/" + std::to_string(row->GetDword("SPodil 2"));
    }
};

TEST_F(LandRowsTest, ANewLandObjectTakesARowPerUsedParcel)
{
    TQXDataObject *sheet = AddSheet("1");
    // The territory's code and name are entered once on the sheet and expected in each of its
    // rows.
    sheet->SetDword("KU", 600016);
    sheet->SetString("KU TXT", "Lhota");
    AddOwner(sheet, "", 0, 1, 2);
    AddOwner(sheet, "", 0, 1, 3);
    TQXDataObject *building = UsedParcel(sheet, "12", "3", 0);
    building->SetDword("Vymera", 450);
    UsedParcel(sheet, "120", "", 1);  // "Vymera" unset
    // A parcel out of use must get no row: three parcels, two rows.
    UsedParcel(sheet, "121", "", 1)->SetBool("IsUsed", false);
    // The count before the sync is also the index at which the new land object is expected, after
    // the objects already there.
    const uint16_t objects = review->GetObjectCount();

    SyncLandParcelsWithSheets(review.get());
    ASSERT_EQ(review->GetObjectCount(), objects + 1);
    EXPECT_EQ(review->GetObject(objects)->Section->GroupCode, "SG_POZEMKY");
    const std::vector<TQXDataObject *> rows = RowObjects();
    // An assertion that stops the test, because the loop below indexes both rows.
    ASSERT_EQ(rows.size(), 2u);
    struct Expected {
        const char *Number;
        const char *Stem;
        const char *Sub;
        double Area;
    };
    // Rows follow the order of the parcels. The first joins stem and sub-number with a slash, the
    // second has no sub-number and so no slash, and its unset area comes out as 0.
    const Expected expected[] = {{"st. 12/3", "12", "3", 450}, {"120", "120", "", 0}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Str(rows[i]->GetString("Parcelní číslo.PC"_cz)), expected[i].Number);
        EXPECT_EQ(Str(rows[i]->GetString("Parcelní číslo.Kmen"_cz)), expected[i].Stem);
        EXPECT_EQ(Str(rows[i]->GetString("Parcelní číslo.PozDíl"_cz)), expected[i].Sub);
        EXPECT_EQ(rows[i]->GetDouble("Rozloha"), expected[i].Area);
        EXPECT_EQ(Str(rows[i]->GetString("Název"_cz)), "zahrada");
        EXPECT_EQ(rows[i]->GetDword("KU"), 600016u);
        EXPECT_EQ(Str(rows[i]->GetString("Katastrální území"_cz)), "Lhota");
        // the owners' shares summed and reduced
        EXPECT_EQ(Share(rows[i]), "5/6");
    }
    // A row carries its parcel's index. That is the key by which a later sync finds the row again,
    // even when the parcel's number has changed.
    EXPECT_EQ(rows[0]->GetDword("Index"), building->GetDword("Index"));

    // a second rebuild finds the object and makes no other
    SyncLandParcelsWithSheets(review.get());
    EXPECT_EQ(review->GetObjectCount(), objects + 1);
    EXPECT_EQ(RowObjects().size(), 2u);
}

// Farmland has no land page: its sheets' parcels make no land object the user could neither
// see nor remove, while one a stored document holds is kept in step.
TEST_F(LandRowsTest, FarmlandGetsNoLandObjectButKeepsOneItHas)
{
    review->Data.SetWord("Typ nemovitosti", 99);
    TQXDataObject *sheet = AddSheet("1");
    UsedParcel(sheet, "845", "", 0);
    UsedParcel(sheet, "846", "2", 0);
    // Taken before the first sync and used until the end, so the later objects + 1 covers all
    // three syncs together.
    const uint16_t objects = review->GetObjectCount();
    SyncLandParcelsWithSheets(review.get());
    EXPECT_EQ(review->GetObjectCount(), objects);
    EXPECT_EQ(Rows(), nullptr);

    // Another property type for one sync gives the document a land object, as if it had been
    // stored with one, before the type goes back to 99.
    review->Data.SetWord("Typ nemovitosti", 0);
    SyncLandParcelsWithSheets(review.get());
    ASSERT_EQ(RowObjects().size(), 2u);
    review->Data.SetWord("Typ nemovitosti", 99);
    // The third parcel is added under type 99, so a third row proves that the existing object is
    // still updated there.
    UsedParcel(sheet, "847", "", 1);
    SyncLandParcelsWithSheets(review.get());
    EXPECT_EQ(review->GetObjectCount(), objects + 1);
    EXPECT_EQ(RowObjects().size(), 3u);
}

TEST_F(LandRowsTest, UnitPricesStayWithTheParcelsIndex)
{
    TQXDataObject *sheet = AddSheet("1");
    TQXDataObject *kept = UsedParcel(sheet, "10", "", 1);
    TQXDataObject *dropped = UsedParcel(sheet, "11", "", 1);
    SyncLandParcelsWithSheets(review.get());
    for (TQXDataObject *row : RowObjects()) {
        // The index is part of the price, so each row gets a different one and a price moved to
        // the wrong row would show.
        row->SetDouble("Jednotková cena"_cz, 100.0 + row->GetDword("Index"));
        row->SetDouble("Jednotková cena B"_cz, 200.0);
    }
    // a changed number and area keep the prices; an unused parcel loses its row and them
    kept->SetString("PCKmen", "10a");
    // Number and area change while the index stays, so a match by number would lose the prices
    // here.
    kept->SetDword("Vymera", 99);
    dropped->SetBool("IsUsed", false);
    SyncLandParcelsWithSheets(review.get());
    std::vector<TQXDataObject *> rows = RowObjects();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Str(rows[0]->GetString("Parcelní číslo.PC"_cz)), "10a");
    EXPECT_EQ(rows[0]->GetDouble("Jednotková cena"_cz), 100.0 + kept->GetDword("Index"));
    EXPECT_EQ(rows[0]->GetDouble("Jednotková cena B"_cz), 200.0);

    // Using the parcel again makes a new row, not the old one brought back.
    dropped->SetBool("IsUsed", true);
    SyncLandParcelsWithSheets(review.get());
    rows = RowObjects();
    ASSERT_EQ(rows.size(), 2u);
    // A price never entered reads as NaN, not as 0. The returned parcel is second on the sheet, so
    // its row is the second one.
    EXPECT_TRUE(std::isnan(rows[1]->GetDouble("Jednotková cena"_cz)));
}

// A sheets page left rebuilds the rows only when it changed what they are built from: a page
// merely shown leaves rows out of step with the sheets as they were (the outputs do not depend
// on the pages shown); a page that never saw the document rebuilds as before.
TEST_F(LandRowsTest, APageLeftRebuildsOnlyWhatItChanged)
{
    using TChange = void (*)(TQXDataObject & used, TQXDataObject & unused, TQXDataObject & sheet);
    // Each change is a plain function pointer, so the lambdas capture nothing and get the used
    // parcel, the unused parcel and the sheet as arguments.
    const struct {
        const char *Name;
        bool Started;
        TChange Change;
        size_t Rows;  // rows after the page is left; none before
    } cases[] = {
        {"shown only", true, [](TQXDataObject &, TQXDataObject &, TQXDataObject &) {}, 0},
        {"parcel used", true, [](TQXDataObject &, TQXDataObject &p, TQXDataObject &) { p.SetBool("IsUsed", true); }, 2},
        {"area typed", true, [](TQXDataObject &p, TQXDataObject &, TQXDataObject &) { p.SetDword("Vymera", 80); }, 1},
        {"territory chosen", true, [](TQXDataObject &, TQXDataObject &, TQXDataObject &s) { s.SetDword("KU", 600016); },
         1},
        {"owner added", true,
         [](TQXDataObject &, TQXDataObject &, TQXDataObject &s) {
             // Added through the free function, because a lambda without captures can't call the
             // fixture's AddOwner.
             TQXDataObject *owner = rulestest::AddRow(s, "Vlastnici", s.GetListClass("Vlastnici"));
             owner->SetDword("Podil 1", 1);
             owner->SetDword("Podil 2", 2);
         },
         1},
        {"an unused parcel's area", true,
         [](TQXDataObject &, TQXDataObject &p, TQXDataObject &) { p.SetDword("Vymera", 5); }, 0},
        {"never started", false, [](TQXDataObject &, TQXDataObject &, TQXDataObject &) {}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Called by hand on top of the framework's own call, to give each case a document without
        // rows left by the case before.
        SetUp();
        TQXDataObject *sheet = AddSheet("1");
        TQXDataObject *used = UsedParcel(sheet, "10", "", 1);
        TQXDataObject *unused = UsedParcel(sheet, "11", "", 1);
        unused->SetBool("IsUsed", false);
        // The order is the point: Start looks at the document before the change and Finish
        // compares afterwards. Without Start there is nothing to compare with, and Finish
        // rebuilds.
        TLandRowsWatch watch;
        if (c.Started)
            watch.Start(review.get());
        c.Change(*used, *unused, *sheet);
        watch.Finish(review.get());
        // The document had no rows, so 0 means that nothing was rebuilt. A rebuild gives 1 row for
        // the used parcel, or 2 once the other is in use as well.
        EXPECT_EQ(RowObjects().size(), c.Rows);
    }
}

TEST_F(LandRowsTest, AFlatTakesTheFirstUnitsLandShareAsItIs)
{
    Data().SetWord("Typ nemovitosti", 3);
    TQXDataObject *sheet = AddSheet("1");
    AddOwner(sheet, "", 0, 1, 2);
    TQXDataObject *unit = AddUnit(sheet, "12", "1", nullptr);
    // 2/10 can be reduced on purpose: the row must show 2/10, while a summed share would come out
    // as 1/5. The owner's 1/2 must not appear either.
    unit->SetDword("SPodil P1", 2);
    unit->SetDword("SPodil P2", 10);
    // A second unit without a land share of its own, to show that only the first one is asked.
    AddUnit(sheet, "12", "2", nullptr);
    UsedParcel(sheet, "10", "", 1);
    TQXDataObject *second = AddSheet("2");
    AddOwner(second, "", 0, 1, 4);
    UsedParcel(second, "20", "", 1);
    // With this set the second sheet's parcel gets a row too, with the share worked out from its
    // own sheet.
    Data().SetByte("Multi LV", 1);
    SyncLandParcelsWithSheets(review.get());
    const std::vector<TQXDataObject *> rows = RowObjects();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Share(rows[0]), "2/10");
    // a sheet without units falls back to its owners
    EXPECT_EQ(Share(rows[1]), "1/4");
}

TEST_F(LandRowsTest, ACommercialPropertyInPartsOnlyRefreshesItsRows)
{
    Data().SetWord("Typ nemovitosti", 150);
    TQXDataObject *sheet = AddSheet("1");
    sheet->SetDword("KU", 600016);
    AddOwner(sheet, "", 0, 1, 2);
    AddOwner(sheet, "", 0, 1, 3);
    TQXDataObject *stays = UsedParcel(sheet, "10", "", 1);
    TQXDataObject *goes = UsedParcel(sheet, "11", "", 1);
    // The first sync runs before the property is valued in parts, so it builds both rows in full
    // and leaves something to refresh.
    SyncLandParcelsWithSheets(review.get());
    ASSERT_EQ(RowObjects().size(), 2u);
    RowObjects()[0]->SetDouble("Jednotková cena"_cz, 500.0);

    // From here a sync only refreshes. The three changes below test its limits: a parcel out of
    // use loses its row, a new parcel gets none, and a renamed one is updated in place.
    Data().SetByte("Druh casti", 1);
    goes->SetBool("IsUsed", false);
    UsedParcel(sheet, "12", "", 1);
    stays->SetString("PCKmen", "10b");
    SyncLandParcelsWithSheets(review.get());
    const std::vector<TQXDataObject *> rows = RowObjects();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->GetDword("Index"), stays->GetDword("Index"));
    EXPECT_EQ(Str(rows[0]->GetString("Parcelní číslo.PC"_cz)), "10b");
    // the first owner's share, not the sum
    EXPECT_EQ(Share(rows[0]), "1/2");
    // The price survives because the refreshed row is matched by index, though the parcel's number
    // is now 10b.
    EXPECT_EQ(rows[0]->GetDouble("Jednotková cena"_cz), 500.0);

    // a refresh adds no land object where there is none
    review->Objects()->Clear();
    SyncLandParcelsWithSheets(review.get());
    EXPECT_EQ(review->GetObjectCount(), 0);
}

// Adds fractions one by one and compares numerator and denominator as whole numbers, so no
// rounding can hide a difference.
TEST(ShareSumTest, SumsStayExactAndReduced)
{
    struct Case {
        std::vector<std::pair<uint32_t, uint32_t>> Shares;
        uint64_t Numerator;
        uint64_t Denominator;
    };
    // No shares give 0/1, and 0/0 is skipped: 2/10 with it stays 1/5. For 1/65537 + 1/65539 the
    // numerator is 131076 and the denominator 4295229443, just over 32 bits. The last case fills
    // nearly all of 64 bits, so the type of both members can't be narrowed.
    const Case cases[] = {
        {{}, 0, 1},
        {{{1, 2}, {1, 3}}, 5, 6},
        {{{1, 2}, {1, 2}}, 1, 1},
        {{{2, 10}, {0, 0}}, 1, 5},
        // denominators whose product leaves 32 bits, and the shares of a large house
        {{{1, 65537}, {1, 65539}}, 131076, 4295229443ull},
        {{{1234, 100000}, {8766, 100000}}, 1, 10},
        {{{1, 4294967295u}, {1, 4294967291u}}, 8589934586ull, 18446744047939747845ull},
    };
    for (const Case &c : cases) {
        // A new sum for each case, since Add builds on what is already there.
        TShareSum sum;
        for (const auto &[n, d] : c.Shares)
            sum.Add(n, d);
        EXPECT_EQ(sum.Numerator, c.Numerator);
        EXPECT_EQ(sum.Denominator, c.Denominator);
    }
}

}  // namespace
