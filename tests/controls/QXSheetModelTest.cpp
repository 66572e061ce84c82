// The sheet's data side without a display: cell paths, column typing, cell texts, lines in
// step with the list, line operations with their events in order, the line clipboard bytes
// and the layout arithmetic.
#include "QXSheetModel.h"

#include "Cp1250.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXException.h"
#include "QXExpression.h"
#include "QXList.h"
#include "QXSelectionTable.h"
#include "Streams.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// One item for each kind of value the cell tests format. Columns refer to these items by name, and
// the table closes with an empty entry.
DataItem gLineItems[] = {
    {"Nazev", QX_STRING, 0, 0, 0, true, nullptr},
    {"Pocet", QX_BYTE, 0, 0, 0, true, nullptr},
    {"Plocha", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Hotovo", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Druh", QX_WORD, 0, 0, 0, true, nullptr},
    {"Vzorec", QX_EXPRESSION, 0, 0, 0, true, nullptr},
    {"Cislo", QX_INT32, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_LINE("DC_T_LINE", 1, gLineItems);

// Shares the item name "Nazev" with the line class, so a record made from it differs from a line's
// record by its class and not merely by the names of its items.
DataItem gSheetOtherItems[] = {
    {"Nazev", QX_STRING, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_OTHER("DC_T_OTHER", 1, gSheetOtherItems);

// The class pointer in the list item ties the list to DC_T_LINE. TypeColumns can therefore type
// columns, and PasteLine can check a record's class, even while the list is empty.
DataItem gSheetItems[] = {
    {"Vybaveni", QX_LIST, &DC_T_LINE, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_SHEET("DC_T_SHEET", 1, gSheetItems);

class QXSheetModelTest : public testing::Test
{
  protected:
    // Runs anew before each test, so no lines, columns or handlers carry over. Globals is shared
    // by all tests, which is why a test that changes it sets it back itself.
    void SetUp() override
    {
        RegisterQXDataObject();
        TQXDataClass::RegisterDataClass(&DC_T_LINE);
        TQXDataClass::RegisterDataClass(&DC_T_OTHER);
        TQXDataClass::RegisterDataClass(&DC_T_SHEET);
        Data.reset(TQXDataClassObject::CreateDCO(&DC_T_SHEET));
        Model.Reference = "Vybaveni";
        // The model asks for its data through this callback, so it sees whatever object Data holds
        // at the time of the call.
        Model.DataObjectSource = [this] { return Data.get(); };
    }

    // Dereferences without a check, so it works only on data made from DC_T_SHEET.
    TQXList &List() { return *Data->GetList("Vybaveni"); }
    void AddElements(int n)
    {
        for (int i = 0; i < n; ++i) {
            auto *element = TQXDataClassObject::CreateDCO(&DC_T_LINE);
            // The name comes from the list's size at that moment, so numbering runs on across
            // calls: AddElements(2) followed by AddElements(3) gives r0 to r4. After a removal a
            // name can repeat.
            element->SetString("Nazev", TQXString(("r" + std::to_string(List().GetSize())).c_str()));
            List().Insert(element);
        }
    }
    // Gives the element names in list order, so one comparison checks both which elements are
    // there and where they stand.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (uint16_t i = 0; i < List().GetSize(); ++i)
            names.emplace_back(static_cast<TQXDataObject *>(List().GetItem(i))->GetString("Nazev").ToCharPtr());
        return names;
    }
    // Returns the model's own column for the caller to set up further. LayoutArithmetic keeps two
    // such references while adding more columns, so adding a column must not move the ones already
    // there.
    TGridColumn &AddColumn(const char *reference, TGridColumnType type = gctAuto)
    {
        TGridColumn &column = Model.Columns.Add();
        column.Reference = reference;
        column.ColumnType = type;
        return column;
    }
    // Computes the text afresh on each call, so changes to data or handlers show at once. The line
    // must already be stored: a test calls SyncLines first, or StoredLine has nothing to return
    // here.
    std::string CellText(int line, int column)
    {
        Model.ComputeCellText(line, column, glmView);
        return Model.StoredLine(line)->Cell(column, Model.ColCnt())->Text.ToCharPtr();
    }

    // Declared before Model and so destroyed after it: the model never outlives the data its
    // callback hands out.
    std::unique_ptr<TQXDataClassObject> Data;
    TQXSheetModel Model;
};

// The line number goes into the path zero-based and unchanged, and dotted references on either
// side are joined as they are.
TEST(TQXSheetReferenceTest, FullReferenceOfCell)
{
    EXPECT_STREQ(SheetCellReference("Vybaveni", 3, "ZP").ToCharPtr(), "Vybaveni.#3.ZP");
    EXPECT_STREQ(SheetCellReference("Vybaveni", 3, "Podil").ToCharPtr(), "Vybaveni.#3.Podil");
    EXPECT_STREQ(SheetCellReference("A.B", 0, "C.D").ToCharPtr(), "A.B.#0.C.D");
    // A column without reference addresses nothing.
    EXPECT_TRUE(SheetCellReference("Vybaveni", 3, "").IsEmpty());
}

// With gctAuto the item's type picks the editor. An explicit column type has to suit the item, or
// there is no editor: a double cannot be a selection, and a string cannot be a button, while a
// button with no item at all is fine.
TEST(TQXSheetEditorTest, EditorByItemAndColumnType)
{
    struct TCase {
        uint8_t Item;
        TGridColumnType Column;
        eSheetEditorKind Editor;
    } cases[] = {
        {QX_BOOL, gctAuto, sekCheck},       {QX_BOOL, gctCheck, sekCheck},       {QX_BOOL, gctEdit, sekNone},
        {QX_BYTE, gctAuto, sekInt},         {QX_INT32, gctEdit, sekInt},         {QX_WORD, gctSelection, sekSelection},
        {QX_DOUBLE, gctAuto, sekDouble},    {QX_DOUBLE, gctSelection, sekNone},  {QX_STRING, gctEdit, sekString},
        {QX_STRING, gctMemo, sekMemo},      {QX_EXPRESSION, gctAuto, sekExpression},
        {QX_BOOKCODE, gctSelection, sekBookCode}, {QX_BYTE, gctButton, sekButton}, {QX_NONE, gctButton, sekButton},
        {QX_STRING, gctButton, sekNone},    {QX_NONE, gctAuto, sekNone},         {QX_DOUBLE, gctStatic, sekNone},
    };
    // The item and column numbers are printed because the loop would otherwise not tell which row
    // failed.
    for (const TCase &c : cases)
        EXPECT_EQ(SheetEditorKind(c.Item, c.Column), c.Editor) << int(c.Item) << " " << int(c.Column);
}

TEST(TQXSheetFormatTest, IntegerCells)
{
    Globals->UseNumberSeparators = true;
    // 42 is first padded to five digits, 00042, and then grouped by threes from the right.
    EXPECT_STREQ(SheetFormatInt(42, QX_INT32, false, 5, true).ToCharPtr(), "00 042");
    EXPECT_STREQ(SheetFormatInt(42, QX_INT32, false, 5, false).ToCharPtr(), "00042");
    // Five fixed digits are a minimum: a six-digit number is not cut.
    EXPECT_STREQ(SheetFormatInt(123456, QX_INT32, false, 5, true).ToCharPtr(), "123 456");
    // The no-value sentinel is empty only where the column allows no value.
    EXPECT_STREQ(SheetFormatInt(255, QX_BYTE, true, 0, true).ToCharPtr(), "");
    EXPECT_STREQ(SheetFormatInt(255, QX_BYTE, false, 0, true).ToCharPtr(), "255");
    // The sentinel depends on the item's type: 255 for a byte, -32768 for a 16-bit integer.
    EXPECT_STREQ(SheetFormatInt(-32768, QX_INT16, true, 0, true).ToCharPtr(), "");
    // The library switch turns separators off for every column.
    Globals->UseNumberSeparators = false;
    EXPECT_STREQ(SheetFormatInt(1234, QX_INT32, false, 0, true).ToCharPtr(), "1234");
    // Put back for the lines below, which expect a separator, and for later tests, since Globals
    // is shared.
    Globals->UseNumberSeparators = true;
    EXPECT_STREQ(SheetFormatDouble(1234.5, 2, true).ToCharPtr(), "1 234,50");
    // NaN has no digits to show, so it is empty without a flag that allows it, unlike the integer
    // sentinels.
    EXPECT_STREQ(SheetFormatDouble(NaNValue, 2, true).ToCharPtr(), "");
}

// The style is not stored but recognised from the switches. A preset gives its own style back, and
// changing a single switch, here the border, makes the look match no preset.
TEST(TQXSheetLookTest, PresetsAndStyleOfSwitches)
{
    EXPECT_EQ(SheetVisualStyleOf(SheetLookPreset(svsTable)), svsTable);
    EXPECT_EQ(SheetVisualStyleOf(SheetLookPreset(svsGrid)), svsGrid);
    TSheetLook look = SheetLookPreset(svsGrid);
    EXPECT_FALSE(look.ShowHeader);
    EXPECT_EQ(look.ExtraLineStyle, elsGrid);
    look.ShowBorder = true;
    EXPECT_EQ(SheetVisualStyleOf(look), svsNone);
}

// The list stays empty here: types come from the element class, not from an element. An unknown or
// empty reference gives type 0, and a column index outside the range gives a null pointer at both
// ends.
TEST_F(QXSheetModelTest, ColumnTypesFromElementClass)
{
    AddColumn("Pocet");
    AddColumn("Nazev");
    AddColumn("Neni");
    AddColumn("");
    Model.TypeColumns();
    EXPECT_EQ(Model.Columns[0]->ItemType(), QX_BYTE);
    EXPECT_EQ(Model.Columns[1]->ItemType(), QX_STRING);
    EXPECT_EQ(Model.Columns[2]->ItemType(), 0); // no such item
    EXPECT_EQ(Model.Columns[3]->ItemType(), 0);
    EXPECT_EQ(Model.Columns[4], nullptr);
    EXPECT_EQ(Model.Columns[-1], nullptr);
}

TEST_F(QXSheetModelTest, LinesFollowListGrowthAndShrinkFromTheFront)
{
    EXPECT_EQ(Model.GetLineCnt(), 1); // the add line alone
    Model.Look.ShowExtraLine = false;
    EXPECT_EQ(Model.GetLineCnt(), 0);
    EXPECT_EQ(Model.GetLine(0), nullptr);
    Model.Look.ShowExtraLine = true;

    AddElements(2);
    EXPECT_TRUE(Model.SyncLines());
    TGridLine *kept = Model.StoredLine(1);
    AddElements(3);
    EXPECT_TRUE(Model.SyncLines());
    EXPECT_EQ(Model.StoredLineCount(), 6);
    // New lines came in at the front; every line is renumbered to show element i.
    EXPECT_EQ(Model.StoredLine(4), kept);
    for (int i = 0; i < Model.StoredLineCount(); ++i)
        EXPECT_EQ(Model.StoredLine(i)->Index, i);
    // The result tells whether the lines had to change, so a second call in a row returns false.
    EXPECT_FALSE(Model.SyncLines());

    // Extract takes the element out of the list without freeing it, so the caller deletes it.
    delete List().Extract(uint16_t(0));
    delete List().Extract(uint16_t(0));
    EXPECT_TRUE(Model.SyncLines());
    // Three elements are left of five, plus the add line.
    EXPECT_EQ(Model.StoredLineCount(), 4);
    EXPECT_EQ(Model.StoredLine(3)->Index, 3);
}

TEST_F(QXSheetModelTest, CellTextsByKind)
{
    AddElements(1);
    Model.SyncLines();
    auto *e = static_cast<TQXDataObject *>(List().GetItem(0));
    e->SetByte("Pocet", 255);
    e->SetDouble("Plocha", 12.345);
    e->SetWord("Druh", 2);
    e->SetExpression("Vzorec", TQXExpression("2*3,5"));
    e->SetInt32("Cislo", 42);
    // Two columns on the same item, differing only in AllowedNaN: the stored 255 shows as a number
    // in the first and as nothing in the second.
    AddColumn("Pocet");
    AddColumn("Pocet").AllowedNaN = true;
    AddColumn("Plocha").DblDecimalPlaces = 1;
    AddColumn("Druh", gctSelection);
    AddColumn("Druh", gctSelection).StaticText = "jiny";
    // The percent sign marks the place of the result: 2*3,5 evaluates to 7 and is shown with two
    // decimals, "= 7,00 m2".
    AddColumn("Vzorec", gctExprResult).StaticText = "= % m2";
    AddColumn("Cislo").IntFixedDigits = 5;
    AddColumn("", gctStatic).StaticText = "pevny";
    AddColumn("Nazev");
    // Called after the last column is added, since it types the columns that exist at the time.
    Model.TypeColumns();

    // Static, because the handler passes out only a pointer to the table and the model keeps the
    // handler after the test body ends.
    static const SelItem table[] = {
        {1, "jedna", nullptr, -1}, {3, "tri", "3.", -1}, {SEL_TABLE_END, nullptr, nullptr, -1}};
    Model.Events.OnSelectionSetParams = [](TQXSheet *, int32_t, int32_t, const TQXString &, const SelItem *&t) {
        t = table;
    };
    EXPECT_EQ(CellText(0, 0), "255");
    EXPECT_EQ(CellText(0, 1), "");
    EXPECT_EQ(CellText(0, 2), "12,3");
    EXPECT_EQ(CellText(0, 3), "Neuvedeno"); // value 2 is missing from the table
    // The column's StaticText takes the place of the default text for a value missing from the
    // table.
    EXPECT_EQ(CellText(0, 4), "jiny");
    e->SetWord("Druh", 3);
    EXPECT_EQ(CellText(0, 3), "3.");         // the short text wins
    EXPECT_EQ(CellText(0, 5), "= 7,00 m2");
    EXPECT_EQ(CellText(0, 6), "00 042");
    EXPECT_EQ(CellText(0, 7), "pevny");
    EXPECT_EQ(CellText(0, 8), "r0");
    EXPECT_TRUE(Model.StoredLine(0)->Cell(8, Model.ColCnt())->SingleLine);

    // The handler sees every text and may change it; an own text replaces the computed one.
    Model.Events.OnCellSetText = [](TQXSheet *, int32_t row, int32_t col, const TQXString &, TQXString &text) {
        if (row == 0 && col == 8)
            text = "zmeneno";
    };
    EXPECT_EQ(CellText(0, 8), "zmeneno");
    TGridCell *own = Model.StoredLine(0)->Cell(7, Model.ColCnt());
    own->Text = "vlastni";
    // Without this flag the next computation would overwrite the text with the column's "pevny".
    own->OwnText = true;
    EXPECT_EQ(CellText(0, 7), "vlastni");
}

// Each line's cells come from its own element; lines the list no longer has (emptied behind
// the sheet's back) and the add line read nothing, not another line's element.
TEST_F(QXSheetModelTest, CellsReadTheirLinesElement)
{
    AddElements(3);
    Model.SyncLines();
    AddColumn("Nazev");
    AddColumn("Plocha").DblDecimalPlaces = 1;
    Model.TypeColumns();
    for (int i = 0; i < 3; ++i)
        static_cast<TQXDataObject *>(List().GetItem(static_cast<uint16_t>(i)))->SetDouble("Plocha", i + 0.5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CellText(i, 0), "r" + std::to_string(i));
        EXPECT_EQ(CellText(i, 1), std::to_string(i) + ",5");
    }
    EXPECT_EQ(CellText(3, 0), "") << "the add line";
    // The higher index goes first, so the removal does not shift the other one. SyncLines is left
    // out on purpose: four lines stay stored over a single element.
    List().Remove(2);
    List().Remove(1);
    EXPECT_EQ(CellText(0, 0), "r0");
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(CellText(i, 0), "") << i;
        EXPECT_EQ(CellText(i, 1), "") << i;
    }
}

TEST_F(QXSheetModelTest, InsertDeleteMoveWithEventsInOrder)
{
    AddElements(3);
    Model.SyncLines();
    std::vector<std::string> events;
    Model.Events.OnCanInsertLine = [&](TQXSheet *, int32_t index, bool &can) {
        events.push_back("can-insert " + std::to_string(index));
        can = index != 99;
    };
    // The source is null for a plain new line and set for a copy, so only new lines get a name
    // here.
    Model.Events.OnLineInserted = [&](TQXSheet *, TQXDataObject *line, TQXDataObject *source, int32_t pos) {
        events.push_back("inserted " + std::to_string(pos) + (source ? " copy" : ""));
        if (!source)
            line->SetString("Nazev", "novy");
    };
    Model.Events.OnCanDeleteLine = [&](TQXSheet *, int32_t index, bool &can) {
        events.push_back("can-delete " + std::to_string(index));
        can = index != 0;
    };
    Model.Events.OnLineDeleted = [&](TQXSheet *, int32_t row, TQXDataObject *item) {
        // The element has left the list but is still alive.
        events.push_back("deleted " + std::to_string(row) + " " + item->GetString("Nazev").ToCharPtr());
    };

    ASSERT_NE(Model.InsertLine(1), nullptr);
    EXPECT_EQ(Names(), (std::vector<std::string>{"r0", "novy", "r1", "r2"}));
    EXPECT_EQ(Model.InsertLine(99), nullptr);
    // Three elements, the one inserted and the add line. The refused insertion left no line
    // behind.
    EXPECT_EQ(Model.StoredLineCount(), 5);

    EXPECT_FALSE(Model.DeleteLine(0)); // refused
    EXPECT_TRUE(Model.DeleteLine(2));
    // Turned down before the owner is asked: the event list at the end has no "can-delete 3".
    EXPECT_FALSE(Model.DeleteLine(3)); // the add line
    EXPECT_EQ(Names(), (std::vector<std::string>{"r0", "novy", "r2"}));

    // The last argument makes the copy raise OnLineInserted. The call below leaves it out, and the
    // event list shows only its "can-insert 200".
    EXPECT_TRUE(Model.InsertCopyOfDataLine(1, 0, true));
    EXPECT_EQ(Names(), (std::vector<std::string>{"r0", "r0", "novy", "r2"}));
    // A position beyond the elements appends the copy.
    EXPECT_TRUE(Model.InsertCopyOfDataLine(200, 2));
    EXPECT_EQ(Names().back(), "novy");
    // The owner is asked before the missing source is noticed, hence the final "can-insert 0".
    EXPECT_FALSE(Model.InsertCopyOfDataLine(0, 77)); // no such source

    // True moves the line up: "r2" changes places with the "novy" above it. Moving raises none of
    // the events recorded here.
    EXPECT_TRUE(Model.MoveLine(3, true));
    EXPECT_EQ(Names(), (std::vector<std::string>{"r0", "r0", "r2", "novy", "novy"}));
    EXPECT_FALSE(Model.MoveLine(0, true));
    EXPECT_FALSE(Model.MoveLine(4, false));
    for (int i = 0; i < Model.StoredLineCount(); ++i)
        EXPECT_EQ(Model.StoredLine(i)->Index, i);

    EXPECT_THAT(events, testing::ElementsAre("can-insert 1", "inserted 1", "can-insert 99", "can-delete 0",
                                             "can-delete 2", "deleted 2 r1", "can-insert 1", "inserted 1 copy",
                                             "can-insert 200", "can-insert 0"));
}

TEST_F(QXSheetModelTest, ClipboardBytesAreTheElementRecord)
{
    AddElements(2);
    Model.SyncLines();
    static_cast<TQXDataObject *>(List().GetItem(1))->SetByte("Pocet", 7);
    const std::string bytes = Model.CopyLineBytes(1);
    TMemoryStream expected;
    static_cast<TQXDataObject *>(List().GetItem(1))->Write(expected);
    EXPECT_EQ(bytes, std::string(expected.Memory(), static_cast<std::size_t>(expected.Size())));
    EXPECT_TRUE(Model.CopyLineBytes(2).empty()); // the add line has no element

    // Paste inserts a copy above the line.
    EXPECT_TRUE(Model.PasteLine(0, bytes));
    EXPECT_EQ(Names(), (std::vector<std::string>{"r1", "r0", "r1"}));
    EXPECT_EQ(static_cast<TQXDataObject *>(List().GetItem(0))->GetByte("Pocet"), 7);

    // Cut is a deletion: the owner may refuse it, and hears of the element that went.
    std::vector<std::string> heard;
    // Captured by reference, so changing it later changes the handler's answer.
    bool allow = false;
    Model.Events.OnCanDeleteLine = [&](TQXSheet *, int32_t, bool &can) { can = allow; };
    Model.Events.OnLineDeleted = [&](TQXSheet *, int32_t row, TQXDataObject *item) {
        heard.push_back(std::to_string(row) + " " + item->GetString("Nazev").ToCharPtr());
    };
    // A refused cut returns no bytes, so a caller can tell that there is nothing to put on the
    // clipboard.
    EXPECT_TRUE(Model.CutLineBytes(0).empty());
    EXPECT_EQ(Names(), (std::vector<std::string>{"r1", "r0", "r1"}));
    allow = true;
    EXPECT_EQ(Model.CutLineBytes(0), bytes);
    EXPECT_EQ(Names(), (std::vector<std::string>{"r0", "r1"}));
    EXPECT_EQ(heard, std::vector<std::string>{"0 r1"});
    EXPECT_FALSE(Model.SyncLines()); // the lines went with it
}

TEST_F(QXSheetModelTest, PasteRefusesForeignOrDamagedRecords)
{
    AddElements(1);
    Model.SyncLines();
    std::unique_ptr<TQXDataClassObject> other(TQXDataClassObject::CreateDCO(&DC_T_OTHER));
    TMemoryStream stream;
    other->Write(stream);
    const std::string foreign(stream.Memory(), static_cast<std::size_t>(stream.Size()));
    const std::string good = Model.CopyLineBytes(0);
    struct TCase {
        std::string Bytes;
        const char *Message;
    } cases[] = {
        // A record of another class than the list's elements.
        {foreign, "Vložený záznam je jiné třídy než řádky tabulky"_cz},
        // A record followed by stray bytes.
        {good + "x", "Za vloženým záznamem následují další data"_cz},
    };
    for (const TCase &c : cases) {
        EXPECT_THAT([&] { Model.PasteLine(0, c.Bytes); },
                    testing::ThrowsMessage<EQXException>(testing::HasSubstr(c.Message)));
        // A refused paste leaves both sides as they were: one element, and its line with the add
        // line.
        EXPECT_EQ(List().GetSize(), 1);
        EXPECT_EQ(Model.StoredLineCount(), 2);
    }
    // A record cut short: the reader's own refusal, nothing inserted.
    EXPECT_THROW(Model.PasteLine(0, good.substr(0, good.size() - 3)), Exception);
    EXPECT_EQ(List().GetSize(), 1);
}

TEST_F(QXSheetModelTest, LayoutArithmetic)
{
    TGridColumn &a = AddColumn("Nazev");
    a.SetWidth(50);
    TGridColumn &b = AddColumn("Pocet");
    b.SetWidth(80);
    EXPECT_EQ(b.Offset(), 50);
    // 3 + (50 + 1) + (80 + 1): each visible column takes its width and one more, beside a fixed 3.
    EXPECT_EQ(Model.AutoWidthValue(), 135);
    a.Visible = b.Visible = false;
    // With no visible column the width is 50, not the bare 3.
    EXPECT_EQ(Model.AutoWidthValue(), 50);
    a.Visible = b.Visible = true;

    // Header spanning: 50 + 80 + 1 wide, the next header cell after both columns.
    a.HeaderColSpan = 1;
    AddColumn("Plocha");
    const auto cells = Model.HeaderCells();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].Width, 131);
    EXPECT_EQ(cells[1].Column, 2);
    EXPECT_EQ(cells[1].Left, 133);

    // Three counted lines of 20 under a header of 16: 16 + 3 * 21 + 4.
    AddElements(2);
    Model.SyncLines();
    EXPECT_EQ(Model.AutoHeightValue(16), 16 + 3 * 21 + 4);
    AddElements(0);
    delete List().Extract(uint16_t(0));
    delete List().Extract(uint16_t(0));
    Model.SyncLines();
    Model.Look.ShowExtraLine = false;
    // With no lines at all, a second header height stands in for them: 36 instead of 16 + 4 = 20.
    EXPECT_EQ(Model.AutoHeightValue(16), 2 * 16 + 4);

    // Columns span from x = 2, each Width + 1.
    EXPECT_EQ(Model.ColumnAt(1), -1);
    EXPECT_EQ(Model.ColumnAt(2), 0);
    // Column 0 is 50 wide and holds x from 2 to 52. The extra point at its right edge still counts
    // as its own.
    EXPECT_EQ(Model.ColumnAt(52), 0);
    EXPECT_EQ(Model.ColumnAt(53), 1);
}

// elsFirstGrid depends on the list: grid while there are no elements, table from the first one on.
// elsAutomatic takes the style from Globals.
TEST_F(QXSheetModelTest, ExtraLineStyleFirstGrid)
{
    Model.Look.ExtraLineStyle = elsFirstGrid;
    Model.SyncLines();
    EXPECT_EQ(Model.ExtraLineStyleInUse(), elsGrid);
    AddElements(1);
    Model.SyncLines();
    EXPECT_EQ(Model.ExtraLineStyleInUse(), elsTable);
    Model.Look.ExtraLineStyle = elsAutomatic;
    Globals->DefaultExtraLineStyle = elsGrid;
    EXPECT_EQ(Model.ExtraLineStyleInUse(), elsGrid);
    // Leaves the shared default on table for the tests that follow.
    Globals->DefaultExtraLineStyle = elsTable;
}

// The first call has no handler and does not use up the question: the handler set afterwards is
// still asked. Its answer is then kept, even though 0 was replaced by 20.
TEST_F(QXSheetModelTest, MenuBreakCountAskedOnce)
{
    EXPECT_EQ(Model.GetSelMenuBreakCount(), 20);
    int asked = 0;
    Model.Events.OnSelMenuBreakCount = [&](TQXSheet *, int32_t &count) {
        ++asked;
        count = 0; // below 1 counts as 20
    };
    EXPECT_EQ(Model.GetSelMenuBreakCount(), 20);
    EXPECT_EQ(Model.GetSelMenuBreakCount(), 20);
    EXPECT_EQ(asked, 1);
}

} // namespace
