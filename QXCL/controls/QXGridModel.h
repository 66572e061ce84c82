// The string grid's data side without a display: column entries, cell item paths, rows of
// a list (with the new-line row of an editor grid), the moves between allowed cells, and
// inserting and deleting lines with their events. The grid widget applies them.
#pragma once

#include "QXSheetModel.h"
#include "QXString.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TQXDataObject;
class TQXList;

enum eGridType : uint8_t { rtSeq = 0, rtVector = 1, rtSeqEditor = 2 };

// What a ColControls entry names.
enum eGridColumnKind : uint8_t { gckPattern, gckImage, gckFixed };

struct TQXGridColumn {
    eGridColumnKind Kind = gckFixed;
    // Pattern or image list: the item inside a row; fixed: the entry as written.
    TQXString Reference;
    uint32_t PatternTag = 0; // kind tag of the pattern control
};

// Fixed text of a column entry: the entry without its first character ("*Cena" -> "Cena");
// a one-character entry leaves the cells untouched (false).
bool GridFixedText(const TQXString &entry, TQXString &text);

// Cell text of an expression column: the formula, ";", the result label.
TQXString GridExpressionCell(const TQXString &formula, const TQXString &label);
// The parts of such a cell: before and after the first ";" (no ";": all formula).
void SplitGridExpressionCell(const TQXString &cell, TQXString &formula, TQXString &label);
// The label painted beside the formula: the part after the ";", its first "%" replaced by
// the formula when there is one.
TQXString GridExpressionLabel(const TQXString &cell);
// Check box and radio columns: their cells hold "1" or "0" and their editors store on every
// click, so leaving such a cell needs no store.
bool IsGridToggleKind(uint32_t patternTag);

class TQXGridModel
{
  public:
    TQXString Reference;
    eGridType ReferenceType = rtSeq;
    std::vector<TQXGridColumn> Columns;
    int32_t VectorRows = 0; // rows of an rtVector grid
    std::function<TQXDataObject *()> DataObjectSource;
    // Sender-less events of the logic; the widget passes itself in its wrappers.
    std::function<eEnableCell(int32_t col, int32_t row)> OnEnableCell;
    std::function<void(TQXDataObject *source, TQXDataObject *&line)> OnInsertLine;
    std::function<void(TQXDataObject *line, int32_t row, bool &can)> OnCanDelete;
    std::function<void(TQXDataObject *line, int32_t row)> OnDeleteLine;

    TQXDataObject *DataObject() const { return DataObjectSource ? DataObjectSource() : nullptr; }
    TQXList *List() const;
    int32_t ColCount() const { return static_cast<int32_t>(Columns.size()); }
    // Rows: the elements, plus the new-line row of an editor grid; rtVector: VectorRows.
    int32_t RowCount() const;
    bool IsNewLineRow(int32_t row) const { return ReferenceType == rtSeqEditor && row == RowCount() - 1; }

    // The cell's item path: the given path or the column's reference, then
    // "<Reference>.#<row>.<column reference>" (list grids) or
    // "<Reference><column reference>.#<row>" (vector grids). Empty for a fixed column.
    TQXString ComposeCellReference(const TQXString &path, int32_t col, int32_t row) const;
    // The column's own cell path written into out, which a refill reuses from cell to cell;
    // false (out empty) for a cell without an item.
    bool CellPath(int32_t col, int32_t row, std::string &out) const;
    // The column's item path within a line ("" for a fixed column).
    const char *ColumnPath(int32_t col) const;

    eEnableCell AllowedCell(int32_t col, int32_t row) const;
    // The other radio columns of a row that address the same item as col: a radio stored
    // there changes what they show.
    std::vector<int32_t> RadioSiblings(int32_t col) const;
    // Moves from (col, row); true with the new cell, false when nothing moves (the widget
    // then leaves the grid where navigation puts it).
    bool GoLeft(int32_t &col, int32_t row) const;
    bool GoRight(int32_t &col, int32_t row) const;
    bool GoUp(int32_t col, int32_t &row) const;
    bool GoDown(int32_t col, int32_t &row) const;
    bool GoTab(int32_t &col, int32_t &row) const;
    bool GoShiftTab(int32_t &col, int32_t &row) const;
    // A page move from (col, row). pointRow is the row under the point a container height
    // less 40 pixels above (up) or below the current cell, -1 when that point lies beyond the
    // grid. pmLeave: the current row is the first (last) row with an allowed cell, and the
    // form's page jump takes over.
    enum ePageMove { pmNone, pmMoved, pmLeave };
    ePageMove GoPage(int32_t &col, int32_t &row, int32_t pointRow, bool up) const;

    // Inserts a line before row (INT32_MAX: appends before the new-line row); inserting
    // before a data line inserts a copy of it. False for vector grids or without a list.
    bool InsertLine(int32_t row, TQXDataObject *given = nullptr);
    // Removes a line: editor grids by default, plain list grids only when OnCanDelete says
    // so. The element is freed after OnDeleteLine.
    bool DeleteLine(int32_t row);

  private:
    bool ComposeCellPath(const char *column, int32_t row, std::string &out) const;
};
