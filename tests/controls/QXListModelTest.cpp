// The list views' row numbering and texts, the data-object list view's captions, moves and
// clipboard records, image list indexes and the list box's data words and user pointers.
#include "QXListModel.h"

#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXList.h"
#include "Streams.h"

#include <string>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// Checks the bookkeeping behind the list views and the list box by direct calls, without showing a
// window. Values reads a row table from top to bottom, so the numbering tests can compare it whole
// after each change. Tests that need elements register a data class first, create objects of it,
// and then ask for cell texts, image indexes or record bytes. The list box tests follow texts,
// data words and user pointers through deletes, swaps, inserts and copies, where the pointers do
// not always move with the texts.
std::vector<int32_t> Values(const TQXListViewRows &rows)
{
    std::vector<int32_t> values;
    for (int32_t i = 0; i < rows.Count(); ++i)
        values.push_back(rows.Value(i));
    return values;
}

TEST(TQXListViewRowsTest, NewLineRowAndNumberingAfterDeleteAndInsert)
{
    TQXListViewRows rows;
    // Three elements get the values 0 to 2, and the true flag adds the new-line row, whose value
    // is -1.
    rows.Refill(3, true);
    EXPECT_EQ(Values(rows), (std::vector<int32_t>{0, 1, 2, -1}));
    // Deleting row 1: the element that was third is now reached by row 1.
    rows.Remove(1);
    // Removing the row with value 1 leaves a gap in the numbering. This call closes it, so the
    // element that was 2 becomes 1, while the new-line row keeps -1.
    rows.UpdateNumbering(1);
    EXPECT_EQ(Values(rows), (std::vector<int32_t>{0, 1, -1}));
    // Insert on row 0 of A, B: a copy just below; the rows below carry the raised indexes.
    rows.Insert(1, 1);
    // Insert raises the later values itself, with no UpdateNumbering call after it.
    EXPECT_EQ(Values(rows), (std::vector<int32_t>{0, 1, 2, -1}));
    // A row past the end also reads -1, so that value alone does not prove that a row is the
    // new-line row.
    EXPECT_EQ(rows.Value(9), -1);
}

TEST(TQXListViewRowsTest, RefillKeepsSelection)
{
    TQXListViewRows rows;
    rows.Refill(8, false);
    EXPECT_EQ(rows.KeptSelection(5), 5);
    rows.Refill(4, false);
    // Only rows 0 to 3 are left, so the selection of 5 falls back to the last one. No selection,
    // -1, stays as it is.
    EXPECT_EQ(rows.KeptSelection(5), 3);
    EXPECT_EQ(rows.KeptSelection(-1), -1);
}

TEST(TQXListViewTextTest, TextsByItemType)
{
    // The class is registered by its address, so it and this table are static and outlive the
    // test. The blank last entry ends the table, as no length is passed.
    static DataItem items[] = {
        {"B", QX_BYTE, 0, 0, 0, true, nullptr},   {"I", QX_INT16, 0, 0, 0, true, nullptr},
        {"W", QX_WORD, 0, 0, 0, true, nullptr},   {"D", QX_DOUBLE, 0, 0, 0, true, nullptr},
        {"S", QX_STRING, 0, 0, 0, true, nullptr}, {"L", QX_LIST, "TQXDataClassObject", 0, 0, true, nullptr},
        {},
    };
    static TQXDataClass cls("DC_T_LVTEXT", 1, items);
    RegisterQXDataObject();
    TQXDataClass::RegisterDataClass(&cls);
    std::unique_ptr<TQXDataClassObject> e(TQXDataClassObject::CreateDCO(&cls));
    e->SetByte("B", 255);
    e->SetInt16("I", -5);
    e->SetWord("W", 65535);
    e->SetDouble("D", 1234.5);
    e->SetString("S", "text");
    struct TCase {
        const char *Path;
        // A double is shown with a grouping space, a decimal comma and two decimals, so 1234.5
        // gives "1 234,50". A list shows its number of elements, 0 here.
        const char *Text;
    } cases[] = {{"B", "255"}, {"I", "-5"}, {"W", "65535"}, {"D", "1 234,50"}, {"S", "text"}, {"L", "0"}, {"X", ""}};
    for (const TCase &c : cases)
        EXPECT_STREQ(ListViewCellText(*e, c.Path, "-").ToCharPtr(), c.Text) << c.Path;
    // NaN stands for no value, and the cell then shows the text passed as the last argument.
    e->SetDouble("D", NaNValue);
    EXPECT_STREQ(ListViewCellText(*e, "D", "bez hodnoty").ToCharPtr(), "bez hodnoty");
    // An integer item is returned as it is, even when negative; a string item gives -1.
    EXPECT_EQ(ListViewImageIndex(*e, "I"), -5);
    EXPECT_EQ(ListViewImageIndex(*e, "S"), -1);
}

TEST(TQXListViewHeightTest, ScrollBarRoom)
{
    // Three rows of height 13 give four lines of 13 + 4 pixels, plus 9: 77. When the third
    // argument exceeds the fourth, as 300 does 200, another 16 are added, giving 93.
    EXPECT_EQ(ListViewAutoHeight(3, 13, 100, 200), 4 * 17 + 9);
    EXPECT_EQ(ListViewAutoHeight(3, 13, 300, 200), 4 * 17 + 25);
}

TEST(TQXListBoxRowsTest, DataWordsAndUserPointers)
{
    EXPECT_EQ(ListBoxData(5, 0x0203), 0x02030005u);
    // The image index is the low byte of the high half: 0x0203 holds image 3, and the 2 in the top
    // byte selects the second font.
    EXPECT_EQ(ListBoxImage(0x02030005u), 3);
    EXPECT_TRUE(ListBoxSecondFont(0x02030005u));
    EXPECT_EQ(ListBoxData(7, 1, 0), 0x00010007u);

    TQXListBoxRows rows;
    int p[4];
    for (int i = 0; i < 4; ++i) {
        rows.AddItem("r", ListBoxData(static_cast<uint16_t>(i), 0));
        rows.SetUserData(i, &p[i]);
    }
    // The pointers below the deleted row move up with their rows, so &p[2] is now at row 1, and
    // the freed last position reads null.
    EXPECT_TRUE(rows.DeleteItem(1));
    EXPECT_EQ(rows.GetUserData(0), &p[0]);
    EXPECT_EQ(rows.GetUserData(1), &p[2]);
    EXPECT_EQ(rows.GetUserData(2), &p[3]);
    EXPECT_EQ(rows.GetUserData(3), nullptr);
    // Swapping exchanges texts and data; the pointers stay with the positions.
    rows.ChangeItem(0, "a", -1);
    // Here 99 replaces the stored data, while the -1 above kept row 0 at 0. After the swap the 99
    // is in row 0 and the 0 in row 2.
    rows.ChangeItem(2, "c", 99);
    EXPECT_TRUE(rows.SwapItems(0, 2));
    EXPECT_STREQ(rows.GetItemText(0).ToCharPtr(), "c");
    EXPECT_EQ(rows.GetItemData(0), 99);
    EXPECT_EQ(rows.GetItemData(2), 0);
    EXPECT_EQ(rows.GetUserData(0), &p[0]);
    // Row 1 held data 2, having been row 2 before the delete. The call leaves 1 in the low half
    // and 0x0100 in the high half, together 0x01000001.
    EXPECT_TRUE(rows.UpdateItem("u", 1, 0x0100));
    EXPECT_EQ(rows.GetItemData(1), 0x01000001);
    EXPECT_EQ(rows.GetItemData(7), -1);
    EXPECT_FALSE(rows.SetUserData(7, &p[0]));
}

TEST(TQXListBoxRowsTest, InsertAndCopyLeavePointersWithTheirRows)
{
    TQXListBoxRows rows;
    int p[2];
    rows.AddItem("a", 1);
    rows.AddItem("b", 2);
    rows.SetUserData(0, &p[0]);
    rows.SetUserData(1, &p[1]);
    EXPECT_EQ(rows.InsertItem(0, "z", 3), 0);
    // An index beyond the end appends, and the return value is the row really used, 3.
    EXPECT_EQ(rows.InsertItem(99, "end", 4), 3);
    // The copy of "end" goes in at row 1 and pushes its own source from row 3 to row 4.
    EXPECT_TRUE(rows.CopyItem(3, 1));
    // With five rows the last valid target is 4, so 5 is refused and the count stays at five.
    EXPECT_FALSE(rows.CopyItem(0, 5));
    const char *texts[] = {"z", "end", "a", "b", "end"};
    ASSERT_EQ(rows.GetCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(rows.GetItemText(i).ToCharPtr(), texts[i]) << i;
    EXPECT_EQ(rows.GetItemData(1), 4);
    // Pointers are tied to row numbers when rows are inserted or copied: &p[0] was set for "a" but
    // is now read at "z", and "a", now row 2, has none. Only deleting moves them.
    EXPECT_EQ(rows.GetUserData(0), &p[0]);
    EXPECT_EQ(rows.GetUserData(1), &p[1]);
    EXPECT_EQ(rows.GetUserData(2), nullptr);
}

TEST(TQXDataSeqModelTest, CaptionsMovesAndColumnWidths)
{
    // Captions count from one, so row 0 shows "1.".
    EXPECT_STREQ(DataSeqCaption(0).ToCharPtr(), "1.");
    EXPECT_STREQ(DataSeqCaption(11).ToCharPtr(), "12.");
    // Four rows: three elements and the new-line row, which never moves and is never passed.
    struct TCase {
        int32_t Row;
        bool Up, Down;
    } cases[] = {{-1, false, false}, {0, false, true}, {1, true, true}, {2, true, false}, {3, false, false}};
    for (const TCase &c : cases) {
        EXPECT_EQ(DataSeqCanMoveUp(c.Row, 4), c.Up) << c.Row;
        EXPECT_EQ(DataSeqCanMoveDown(c.Row, 4), c.Down) << c.Row;
    }
    // The three results fit a margin of 20, another 20 when the flag is set, and a least width of
    // 100: 30 + 20 is raised to 100, 70 + 20 + 20 = 110 and 90 + 20 = 110.
    EXPECT_EQ(DataSeqColumnWidth(30, false), 100);
    EXPECT_EQ(DataSeqColumnWidth(70, true), 110);
    EXPECT_EQ(DataSeqColumnWidth(90, false), 110);
}

class TQXElementBytesTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        RegisterQXDataObject();
        TQXDataClass::RegisterDataClass(&ClassA);
        TQXDataClass::RegisterDataClass(&ClassB);
    }
    // Static because the classes are registered by address and SetUp runs again, on a new fixture
    // object, for each test.
    static DataItem ItemsA[];
    static DataItem ItemsB[];
    static TQXDataClass ClassA, ClassB;
};
DataItem TQXElementBytesTest::ItemsA[] = {{"Nazev", QX_STRING, 0, 0, 0, true, nullptr}, {}};
DataItem TQXElementBytesTest::ItemsB[] = {{"Cislo", QX_INT32, 0, 0, 0, true, nullptr}, {}};
TQXDataClass TQXElementBytesTest::ClassA("DC_T_SEQ_A", 1, TQXElementBytesTest::ItemsA);
TQXDataClass TQXElementBytesTest::ClassB("DC_T_SEQ_B", 1, TQXElementBytesTest::ItemsB);

TEST_F(TQXElementBytesTest, RoundTripAndRefusals)
{
    std::unique_ptr<TQXDataClassObject> a(TQXDataClassObject::CreateDCO(&ClassA));
    a->SetString("Nazev", "Garaz");
    const std::string bytes = ElementBytes(*a);
    // Exactly what the element's own Write gives, nothing before or after.
    TMemoryStream stream;
    a->Write(stream);
    // The string is built with an explicit length, since the record is binary and a zero byte
    // would otherwise cut it short.
    ASSERT_EQ(bytes, std::string(stream.Memory(), static_cast<std::size_t>(stream.Size())));

    std::unique_ptr<TQXDataClassObject> target(TQXDataClassObject::CreateDCO(&ClassA));
    ASSERT_TRUE(ReadElementBytes(*target, bytes));
    EXPECT_STREQ(target->GetString("Nazev").ToCharPtr(), "Garaz");

    std::unique_ptr<TQXDataClassObject> b(TQXDataClassObject::CreateDCO(&ClassB));
    b->SetInt32("Cislo", 7);
    const std::string other = ElementBytes(*b);
    std::unique_ptr<TQXDataClassObject> classless(new TQXDataClassObject());
    struct TCase {
        const char *Name;
        TQXBasic *Into;
        std::string Bytes;
    } refused[] = {
        {"another class", target.get(), other},
        {"trailing bytes", target.get(), bytes + "x"},
        {"cut short", target.get(), bytes.substr(0, bytes.size() - 2)},
        {"empty", target.get(), std::string()},
        {"element without class", classless.get(), bytes},
    };
    for (const TCase &c : refused)
        EXPECT_FALSE(ReadElementBytes(*c.Into, c.Bytes)) << c.Name;
    // The refused records have left the value read earlier in place.
    EXPECT_STREQ(target->GetString("Nazev").ToCharPtr(), "Garaz");
}

TEST_F(TQXElementBytesTest, ImageListIndexByItemType)
{
    static DataItem items[] = {{"B", QX_BYTE, 0, 0, 0, true, nullptr},
                               {"I", QX_INT8, 0, 0, 0, true, nullptr},
                               {"S", QX_STRING, 0, 0, 0, true, nullptr},
                               {}};
    static TQXDataClass cls("DC_T_IMGLIST", 1, items);
    TQXDataClass::RegisterDataClass(&cls);
    std::unique_ptr<TQXDataClassObject> e(TQXDataClassObject::CreateDCO(&cls));
    e->SetByte("B", 3);
    e->SetInt8("I", -2);
    EXPECT_EQ(ImageListIndex(e.get(), ""), -1);
    // Without an element there is no index, so the answer is -1.
    EXPECT_EQ(ImageListIndex(nullptr, "B"), -1);
    EXPECT_EQ(ImageListIndex(e.get(), "B"), 3);
    EXPECT_EQ(ImageListIndex(e.get(), "I"), -2);
    // A string item gives 0 here, whereas ListViewImageIndex gives -1 for one.
    EXPECT_EQ(ImageListIndex(e.get(), "S"), 0);
}

} // namespace
