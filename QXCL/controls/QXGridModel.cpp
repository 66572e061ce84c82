/*
 * Maps grid cells to data paths, decides where the cursor may go, and inserts or deletes the list
 * elements behind the rows. The list is looked up through Reference at each use and not cached, so
 * row counts follow changes made elsewhere. Movement asks AllowedCell about each candidate and
 * changes the caller's col and row only when a target is found. Inserting and deleting need a list
 * and are refused for rtVector, whose row count comes from VectorRows.
 */
#include "QXGridModel.h"

#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXComponent.h"
#include "QXList.h"

#include <charconv>
#include <climits>
#include <memory>
#include <string>

bool GridFixedText(const TQXString &entry, TQXString &text)
{
    // The first character is a marker and is dropped, so an entry needs at least two; otherwise
    // text stays untouched.
    if (entry.Length() <= 1)
        return false;
    text = TQXString(entry.ToCharPtr() + 1);
    return true;
}

TQXString GridExpressionCell(const TQXString &formula, const TQXString &label)
{
    TQXString cell = formula;
    cell += ";";
    cell += label;
    return cell;
}

// Splits at the first semicolon, so a label may contain more of them but a formula may not.
// Without one the whole cell is the formula and the label is empty.
void SplitGridExpressionCell(const TQXString &cell, TQXString &formula, TQXString &label)
{
    const std::string text = cell.ToCharPtr() ? cell.ToCharPtr() : "";
    const std::size_t semicolon = text.find(';');
    formula = TQXString(text.substr(0, semicolon).c_str());
    label = TQXString(semicolon == std::string::npos ? "" : text.substr(semicolon + 1).c_str());
}

TQXString GridExpressionLabel(const TQXString &cell)
{
    TQXString formula, label;
    SplitGridExpressionCell(cell, formula, label);
    std::string text = label.ToCharPtr() ? label.ToCharPtr() : "";
    // Only the first percent sign is replaced: "a+b;Sum %" yields "Sum a+b". With an empty formula
    // the sign stays in the label.
    if (const std::size_t percent = text.find('%'); percent != std::string::npos && !formula.IsEmpty())
        text.replace(percent, 1, formula.ToCharPtr());
    return TQXString(text.c_str());
}

bool IsGridToggleKind(uint32_t patternTag)
{
    return patternTag == QXTAG_CHECKBOX || patternTag == QXTAG_RADIOBUTTONG;
}

// Radio columns with the same Reference form one group; the result lists the others in the group,
// without col itself, and is empty for a column that is no radio pattern.
std::vector<int32_t> TQXGridModel::RadioSiblings(int32_t col) const
{
    std::vector<int32_t> siblings;
    if (col < 0 || col >= ColCount())
        return siblings;
    const TQXGridColumn &own = Columns[static_cast<std::size_t>(col)];
    if (own.Kind != gckPattern || own.PatternTag != QXTAG_RADIOBUTTONG)
        return siblings;
    for (int32_t c = 0; c < ColCount(); ++c) {
        const TQXGridColumn &other = Columns[static_cast<std::size_t>(c)];
        if (c != col && other.Kind == gckPattern && other.PatternTag == QXTAG_RADIOBUTTONG &&
            other.Reference == own.Reference)
            siblings.push_back(c);
    }
    return siblings;
}

TQXList *TQXGridModel::List() const
{
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty() || ReferenceType == rtVector)
        return nullptr;
    uint8_t type = 0;
    void *value = object->GetData(Reference.ToCharPtr(), type);
    // The data slot holds a pointer to the list, hence the double indirection; the type is checked
    // first because the cast is unchecked.
    return value && type == QX_LIST ? *static_cast<TQXList **>(value) : nullptr;
}

int32_t TQXGridModel::RowCount() const
{
    if (ReferenceType == rtVector)
        return VectorRows;
    TQXList *list = List();
    const int32_t elements = list ? list->GetSize() : 0;
    // A sequence editor has one row beyond its elements, so 3 elements give 4 rows and a missing
    // list still gives 1.
    return ReferenceType == rtSeqEditor ? elements + 1 : elements;
}

TQXString TQXGridModel::ComposeCellReference(const TQXString &path, int32_t col, int32_t row) const
{
    std::string out;
    return ComposeCellPath(path.IsEmpty() ? ColumnPath(col) : path.ToCharPtr(), row, out) ? TQXString(out.c_str())
                                                                                        : TQXString();
}

bool TQXGridModel::CellPath(int32_t col, int32_t row, std::string &out) const
{
    return ComposeCellPath(ColumnPath(col), row, out);
}

const char *TQXGridModel::ColumnPath(int32_t col) const
{
    // The empty path makes ComposeCellPath return false, so fixed and out-of-range columns have no
    // data reference.
    if (col < 0 || col >= ColCount() || Columns[static_cast<std::size_t>(col)].Kind == gckFixed)
        return "";
    return Columns[static_cast<std::size_t>(col)].Reference.ToCharPtr();
}

bool TQXGridModel::ComposeCellPath(const char *column, int32_t row, std::string &out) const
{
    out.clear();
    if (!*column)
        return false;
    // Room for a sign and ten digits; to_chars writes no terminator, so the digits are appended as
    // a range.
    char number[16];
    const auto end = std::to_chars(number, number + sizeof number, row).ptr;
    out += Reference.ToCharPtr();
    // A vector puts the index last and joins Reference and column without a dot: empty Reference,
    // column Qty, row 2 gives "Qty.#2". A list puts it between them: "Items.#2.Qty".
    if (ReferenceType == rtVector) {
        out += column;
        out += ".#";
        out.append(number, end);
    } else {
        out += ".#";
        out.append(number, end);
        out += '.';
        out += column;
    }
    return true;
}

eEnableCell TQXGridModel::AllowedCell(int32_t col, int32_t row) const
{
    // Without a handler every cell is enabled. No bounds are checked here; callers pass valid
    // positions.
    return OnEnableCell ? OnEnableCell(col, row) : ecEnabled;
}

bool TQXGridModel::GoLeft(int32_t &col, int32_t row) const
{
    for (int32_t c = col - 1; c >= 0; --c)
        if (AllowedCell(c, row) == ecEnabled) {
            col = c;
            return true;
        }
    return false;
}

bool TQXGridModel::GoRight(int32_t &col, int32_t row) const
{
    for (int32_t c = col + 1; c < ColCount(); ++c)
        if (AllowedCell(c, row) == ecEnabled) {
            col = c;
            return true;
        }
    return false;
}

bool TQXGridModel::GoUp(int32_t col, int32_t &row) const
{
    for (int32_t r = row - 1; r >= 0; --r)
        if (AllowedCell(col, r) == ecEnabled) {
            row = r;
            return true;
        }
    return false;
}

bool TQXGridModel::GoDown(int32_t col, int32_t &row) const
{
    for (int32_t r = row + 1; r < RowCount(); ++r)
        if (AllowedCell(col, r) == ecEnabled) {
            row = r;
            return true;
        }
    return false;
}

// first and step scan inward from the edge the move heads for: from row 0 downwards for up, from
// the last row upwards for down.
TQXGridModel::ePageMove TQXGridModel::GoPage(int32_t &col, int32_t &row, int32_t pointRow, bool up) const
{
    const int32_t rows = RowCount();
    const int32_t step = up ? 1 : -1;
    const int32_t first = up ? 0 : rows - 1;
    auto rowAllowed = [&](int32_t r) {
        for (int32_t c = 0; c < ColCount(); ++c)
            if (AllowedCell(c, r) == ecEnabled)
                return c;
        return -1;
    };
    // The first row (from the top for up, the bottom for down) that has an allowed cell.
    for (int32_t r = first; r >= 0 && r < rows; r += step)
        if (rowAllowed(r) >= 0) {
            // The cursor is already on the outermost usable row, so there is nothing further in
            // this direction.
            if (r == row)
                return pmLeave;
            break;
        }
    // With pointRow outside the grid, the cursor goes to the outermost enabled cell of its own
    // column.
    if (pointRow < 0 || pointRow >= rows) {
        for (int32_t r = first; r >= 0 && r < rows; r += step)
            if (AllowedCell(col, r) == ecEnabled) {
                if (r == row)
                    return pmNone;
                row = r;
                return pmMoved;
            }
        return pmNone;
    }
    if (AllowedCell(col, pointRow) == ecEnabled) {
        row = pointRow;
        return pmMoved;
    }
    // Subtracting step continues in the direction of the move. Paging down to a fully disabled row
    // 7 tries row 8 next and takes its leftmost enabled column, so col may change.
    for (int32_t r = pointRow; r >= 0 && r < rows; r -= step)
        if (const int32_t c = rowAllowed(r); c >= 0) {
            col = c;
            row = r;
            return pmMoved;
        }
    return pmNone;
}

bool TQXGridModel::GoTab(int32_t &col, int32_t &row) const
{
    if (GoRight(col, row))
        return true;
    for (int32_t r = row + 1; r < RowCount(); ++r) {
        int32_t c = 0;
        // GoRight starts at c + 1, so column 0 has to be tested separately; if it is enabled, c
        // stays 0.
        if (AllowedCell(0, r) == ecEnabled || GoRight(c, r)) {
            col = c;
            row = r;
            return true;
        }
    }
    return false;
}

bool TQXGridModel::GoShiftTab(int32_t &col, int32_t &row) const
{
    if (GoLeft(col, row))
        return true;
    const int32_t last = ColCount() - 1;
    for (int32_t r = row - 1; r >= 0; --r) {
        int32_t c = last;
        // Mirror of GoTab: GoLeft starts at c - 1, so the last column is tested first.
        if (AllowedCell(last, r) == ecEnabled || GoLeft(c, r)) {
            col = c;
            row = r;
            return true;
        }
    }
    return false;
}

// On false a given line has not been taken over and stays with the caller.
bool TQXGridModel::InsertLine(int32_t row, TQXDataObject *given)
{
    TQXList *list = List();
    if (ReferenceType == rtVector || !list)
        return false;
    // INT32_MAX stands for the last row. In a sequence editor with 3 elements that is row 3, which
    // appends. An empty list without the extra row gives -1, which the clamp below turns into 0.
    if (row == INT32_MAX)
        row = RowCount() - 1;
    if (row < 0)
        row = 0;
    if (row > list->GetSize())
        row = list->GetSize();
    TQXDataObject *line = given;
    if (!line) {
        uint8_t type = QX_LISTCLASS;
        auto *cls = static_cast<TQXDataClass *>(DataObject()->GetData(Reference.ToCharPtr(), type));
        if (!cls || type != QX_LISTCLASS)
            return false;
        std::unique_ptr<TQXDataClassObject> fresh(TQXDataClassObject::CreateDCO(cls));
        // The new line starts as a copy of the element it will push down; at the end of the list
        // there is none, and source is null for the handler too.
        TQXDataObject *source = row < list->GetSize() ? dynamic_cast<TQXDataObject *>(list->GetItem(static_cast<uint16_t>(row))) : nullptr;
        if (source)
            fresh->Assign(source);
        line = fresh.release();
        if (OnInsertLine) {
            TQXDataObject *chosen = line;
            OnInsertLine(source, chosen);
            // The handler may substitute another object or set null to cancel. The prepared line
            // is deleted here in both cases, so the handler must not delete it.
            if (chosen != line) {
                delete line;
                line = chosen;
            }
        }
        if (!line)
            return false;
    }
    list->Insert(line, static_cast<uint16_t>(row));
    return true;
}

bool TQXGridModel::DeleteLine(int32_t row)
{
    TQXList *list = List();
    // The size test also excludes the extra row of a sequence editor, which has no element.
    if (ReferenceType == rtVector || !list || row < 0 || row >= list->GetSize())
        return false;
    auto *line = dynamic_cast<TQXDataObject *>(list->GetItem(static_cast<uint16_t>(row)));
    // Deletion is allowed by default only in a sequence editor; OnCanDelete can overrule this
    // either way.
    bool can = ReferenceType == rtSeqEditor;
    if (OnCanDelete)
        OnCanDelete(line, row, can);
    if (!can)
        return false;
    // The element leaves the list before OnDeleteLine runs, so the handler sees the shortened list
    // while line is still alive. It is freed on return, so the handler must not keep the pointer.
    std::unique_ptr<TQXBasic> element(list->Extract(static_cast<uint16_t>(row)));
    if (OnDeleteLine)
        OnDeleteLine(line, row);
    return true;
}
