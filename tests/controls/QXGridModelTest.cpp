// The string grid's data side: cell paths of list and vector grids, fixed column texts,
// rows with the new-line row, moves over allowed cells, and line insertion and deletion.
#include "QXGridModel.h"

#include "QXComponent.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Exercises the grid model without any widget, on a list object that the fixture builds for each
// test. The model fetches the object through DataObjectSource and turns columns and rows, both
// counted from 0, into item paths. Tests switch ReferenceType to get the variants: a plain list, a
// vector, or an editor grid with an extra new-line row at the end. The moves take column and row
// by reference and change them in place, so a test can chain several moves from one pair of
// variables.
DataItem gRentItems[] = {
    {"Nazev", QX_STRING, 0, 0, 0, true, nullptr},
    {"ZP", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_RENT("DC_T_RENT", 1, gRentItems);
DataItem gHolderItems[] = {{"Vybaveni", QX_LIST, &DC_T_RENT, 0, 0, true, nullptr}, {}};
TQXDataClass DC_T_RENTS("DC_T_RENTS", 1, gHolderItems);

class QXGridModelTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        RegisterQXDataObject();
        TQXDataClass::RegisterDataClass(&DC_T_RENT);
        TQXDataClass::RegisterDataClass(&DC_T_RENTS);
        Data.reset(TQXDataClassObject::CreateDCO(&DC_T_RENTS));
        Grid.Reference = "Vybaveni";
        Grid.DataObjectSource = [this] { return Data.get(); };
        // Column 0 is fixed and shows "Pol.", the entry without its star; columns 1 and 2 stand
        // for the items "Nazev" and "ZP" of a line.
        Grid.Columns = {{gckFixed, "*Pol.", 0}, {gckPattern, "Nazev", 0}, {gckPattern, "ZP", 0}};
    }
    TQXList &List() { return *Data->GetList("Vybaveni"); }
    // Appends the line at the end of the list, so successive calls give rows 0, 1, 2 in that
    // order.
    void Add(const char *name)
    {
        auto *row = TQXDataClassObject::CreateDCO(&DC_T_RENT);
        row->SetString("Nazev", name);
        List().Insert(row);
    }
    std::string Name(uint16_t i) { return static_cast<TQXDataObject *>(List().GetItem(i))->GetString("Nazev").ToCharPtr(); }

    // Declared before Grid, so it is destroyed after the model that reads from it.
    std::unique_ptr<TQXDataClassObject> Data;
    TQXGridModel Grid;
};

// A list grid puts the line before the item (Vybaveni.#3.ZP), a vector grid the item before the
// index (ZP.#3). The list is empty here, so a path can be composed for a line that does not exist.
TEST_F(QXGridModelTest, CellPathsOfListAndVectorGrids)
{
    EXPECT_STREQ(Grid.ComposeCellReference("", 2, 3).ToCharPtr(), "Vybaveni.#3.ZP");
    EXPECT_TRUE(Grid.ComposeCellReference("", 0, 3).IsEmpty()); // fixed column
    // A name passed in takes the place of the column's own, so even the fixed column gives a path.
    EXPECT_STREQ(Grid.ComposeCellReference("Jine", 0, 1).ToCharPtr(), "Vybaveni.#1.Jine");
    Grid.ReferenceType = rtVector;
    Grid.Reference = "";
    EXPECT_STREQ(Grid.ComposeCellReference("", 2, 3).ToCharPtr(), "ZP.#3");
}

// The star is dropped and the rest is the text. A lone star returns false, which differs from a
// fixed text that is merely empty.
TEST(QXGridFixedTextTest, EntryWithoutItsFirstCharacter)
{
    TQXString text;
    EXPECT_TRUE(GridFixedText("*Cena", text));
    EXPECT_STREQ(text.ToCharPtr(), "Cena");
    EXPECT_FALSE(GridFixedText("*", text)); // the program fills these cells
}

// The empty list still has one row, the new-line row. After the append there are two, and the
// new-line row has moved from 0 to 1.
TEST_F(QXGridModelTest, EditorGridTypingOnNewLineRowAppends)
{
    Grid.ReferenceType = rtSeqEditor;
    EXPECT_EQ(Grid.RowCount(), 1);
    EXPECT_TRUE(Grid.IsNewLineRow(0));
    // A character typed on the new-line row appends a line before it.
    EXPECT_TRUE(Grid.InsertLine(INT32_MAX));
    EXPECT_EQ(List().GetSize(), 1);
    EXPECT_EQ(Grid.RowCount(), 2);
    EXPECT_TRUE(Grid.IsNewLineRow(1));
}

// Inserting at 2 turns a, b, c into a, b, c, c. The copy takes index 2 and the source moves to 3,
// which is where the callback's source pointer is looked for.
TEST_F(QXGridModelTest, InsertBeforeLineCopiesIt)
{
    Add("a");
    Add("b");
    Add("c");
    TQXDataObject *seen = nullptr;
    Grid.OnInsertLine = [&](TQXDataObject *source, TQXDataObject *&) { seen = source; };
    EXPECT_TRUE(Grid.InsertLine(2));
    EXPECT_EQ(seen, List().GetItem(3));
    EXPECT_EQ(Name(2), "c");
    EXPECT_EQ(List().GetSize(), 4);
    Grid.ReferenceType = rtVector;
    // A vector grid has no lines of its own to insert.
    EXPECT_FALSE(Grid.InsertLine(0));
}

TEST_F(QXGridModelTest, DeleteOnlyWhereAllowed)
{
    Add("a");
    Add("b");
    EXPECT_FALSE(Grid.DeleteLine(0)); // a plain list grid keeps its lines by default
    Grid.ReferenceType = rtSeqEditor;
    std::vector<std::string> deleted;
    Grid.OnDeleteLine = [&](TQXDataObject *line, int32_t row) {
        // Row number and name are joined, so deleting "a" from row 0 records "0a". The name can
        // still be read, so the callback runs while the line exists.
        deleted.push_back(std::to_string(row) + line->GetString("Nazev").ToCharPtr());
    };
    EXPECT_TRUE(Grid.DeleteLine(0));
    // Only "b" is left, on row 0, so row 1 is now the new-line row.
    EXPECT_FALSE(Grid.DeleteLine(1)); // the new-line row has no element
    EXPECT_EQ(deleted, std::vector<std::string>{"0a"});
    EXPECT_EQ(Name(0), "b");
}

TEST_F(QXGridModelTest, MovesSkipCellsNotAllowed)
{
    Add("a");
    Add("b");
    Add("c");
    // Column 1 of row 1 is hidden, the fixed column is disabled everywhere.
    Grid.OnEnableCell = [](int32_t col, int32_t row) {
        if (col == 0)
            return ecDisabled;
        return col == 1 && row == 1 ? ecHidden : ecEnabled;
    };
    int32_t col = 1, row = 0;
    // Row 1 is hidden in this column, so the move goes from row 0 straight to row 2.
    EXPECT_TRUE(Grid.GoDown(col, row));
    EXPECT_EQ(row, 2);
    EXPECT_FALSE(Grid.GoDown(col, row)); // leaves the grid through navigation
    EXPECT_FALSE(Grid.GoLeft(col, row));
    col = 2;
    row = 0;
    // Row 1 starts at its first allowed cell: column 0 is disabled and column 1 hidden.
    EXPECT_TRUE(Grid.GoTab(col, row));
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 1);
    // Going back from column 2 of row 1 skips the hidden and the disabled cell and ends on the
    // last column of row 0.
    EXPECT_TRUE(Grid.GoShiftTab(col, row));
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 0);
    EXPECT_TRUE(Grid.GoShiftTab(col, row));
    EXPECT_EQ(col, 1);
    // Nothing allowed before the first editable cell: the focus stays.
    EXPECT_FALSE(Grid.GoShiftTab(col, row));
}

// PointRow is the row one page away, or -1 when the point lies outside the grid; Up then tells
// whether it is above or below. A target row with nothing allowed in it is passed over in the
// direction of the move. From column 2, blank row 3 going up leads to row 2 and its first allowed
// cell, so the column becomes 1.
TEST_F(QXGridModelTest, PageMovesByTheRowUnderThePoint)
{
    for (const char *name : {"a", "b", "c", "d", "e", "f"})
        Add(name);
    // Column 2 of rows 0 and 5 and the whole of row 3 are blank; the fixed column never counts.
    Grid.OnEnableCell = [](int32_t col, int32_t row) {
        if (col == 0 || row == 3)
            return ecDisabled;
        return col == 2 && (row == 0 || row == 5) ? ecHidden : ecEnabled;
    };
    using M = TQXGridModel;
    struct TCase {
        const char *Name;
        int32_t Col, Row, PointRow;
        bool Up;
        M::ePageMove Move;
        int32_t ToCol, ToRow;
    } cases[] = {
        {"point on an allowed cell", 2, 4, 1, true, M::pmMoved, 2, 1},
        {"point on a blank row: scan upward from it", 2, 4, 3, true, M::pmMoved, 1, 2},
        {"point above the grid: the first allowed row of the column", 2, 4, -1, true, M::pmMoved, 2, 1},
        {"point above, already on that row", 2, 1, -1, true, M::pmNone, 2, 1},
        {"on the first row with an allowed cell: leave", 1, 0, -1, true, M::pmLeave, 1, 0},
        {"point below the grid: the last allowed row of the column", 2, 1, -1, false, M::pmMoved, 2, 4},
        {"point on a blank row: scan downward", 2, 1, 3, false, M::pmMoved, 1, 4},
        {"on the last row with an allowed cell: leave", 1, 5, -1, false, M::pmLeave, 1, 5},
    };
    for (const TCase &c : cases) {
        // GoPage writes to its arguments, so it gets copies. For pmNone and pmLeave the expected
        // cell equals the start, which shows that they stay untouched.
        int32_t col = c.Col, row = c.Row;
        EXPECT_EQ(Grid.GoPage(col, row, c.PointRow, c.Up), c.Move) << c.Name;
        EXPECT_EQ(col, c.ToCol) << c.Name;
        EXPECT_EQ(row, c.ToRow) << c.Name;
    }
}


TEST(QXGridExpressionCellTest, FormulaAndLabelAroundTheFirstSemicolon)
{
    struct Case {
        const char *cell, *formula, *label, *painted;
    } cases[] = {
        {"12,5*2;= 25 m2", "12,5*2", "= 25 m2", "= 25 m2"},
        {"3;% ks", "3", "% ks", "3 ks"},         // a "%" left in the label shows the formula
        {";% ks", "", "% ks", "% ks"},           // ... but not an empty one
        {"1;2;3 %", "1", "2;3 %", "2;3 1"},      // only the first ";" splits
        {"4*4", "4*4", "", ""},                  // no label at all
        {"", "", "", ""},
    };
    for (const Case &c : cases) {
        TQXString formula, label;
        SplitGridExpressionCell(c.cell, formula, label);
        EXPECT_STREQ(formula.ToCharPtr(), c.formula) << c.cell;
        EXPECT_STREQ(label.ToCharPtr(), c.label) << c.cell;
        EXPECT_STREQ(GridExpressionLabel(c.cell).ToCharPtr(), c.painted) << c.cell;
    }
    // The way back: formula and label are joined by one semicolon, so splitting the result gives
    // "2+2" and "= 4" again.
    EXPECT_STREQ(GridExpressionCell("2+2", "= 4").ToCharPtr(), "2+2;= 4");
}

// Siblings are the other radio columns on the same item, without the column asked about. "Druh"
// has radios in 0, 2 and 5, so column 0 yields 2 and 5. Column 4 has the same item but is a check
// box, column 3 is alone on its item, and column 9 does not exist; all of these give an empty
// list.
TEST_F(QXGridModelTest, RadioColumnsOnOneItemAreSiblings)
{
    Grid.Columns = {{gckPattern, "Druh", QXTAG_RADIOBUTTONG}, {gckPattern, "Nazev", QXTAG_STRINGEDIT},
                    {gckPattern, "Druh", QXTAG_RADIOBUTTONG}, {gckPattern, "Jiny", QXTAG_RADIOBUTTONG},
                    {gckPattern, "Druh", QXTAG_CHECKBOX},      {gckPattern, "Druh", QXTAG_RADIOBUTTONG}};
    EXPECT_EQ(Grid.RadioSiblings(0), (std::vector<int32_t>{2, 5}));
    EXPECT_EQ(Grid.RadioSiblings(5), (std::vector<int32_t>{0, 2}));
    EXPECT_TRUE(Grid.RadioSiblings(3).empty());
    EXPECT_TRUE(Grid.RadioSiblings(4).empty()); // a check box is no radio
    EXPECT_TRUE(Grid.RadioSiblings(1).empty());
    EXPECT_TRUE(Grid.RadioSiblings(9).empty());
    EXPECT_TRUE(IsGridToggleKind(QXTAG_CHECKBOX));
    EXPECT_TRUE(IsGridToggleKind(QXTAG_RADIOBUTTONG));
    EXPECT_FALSE(IsGridToggleKind(QXTAG_COMBOBOX));
}

} // namespace
