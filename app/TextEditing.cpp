/*
 * Carries out table edits on a word-processor document and sorts picture files by extension. A
 * table command passes a lambda to WithTable: Extract moves the table's paragraphs out of the body
 * into rows of cells, the lambda changes that grid and the cursor cell, and PutBack returns the
 * paragraphs with fresh row and column numbers. While the lambda runs the body lacks the table, so
 * it works on the TTable alone. A cell must keep at least one paragraph, because its edges are
 * read from the first one.
 */
#include "TextEditing.h"

#include "WPDocument.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace {

using TCell = std::vector<std::unique_ptr<TWPParagraph>>;
using TRow = std::vector<TCell>;

// The table around a paragraph, taken out of the body while an operation works on it.
struct TTable {
    int32_t First = -1;  // body index of its first paragraph
    int32_t TableNr = 0;
    std::vector<TRow> Rows;
    size_t Row = 0, Column = 0;  // the cell of the paragraph the operation started from

    // The right edge is stored in every paragraph of a cell and read from the first; SetRight
    // writes them all so they agree. A cell's left edge is its neighbour's right one, or 0 in the
    // first column.
    int32_t Right(size_t row, size_t col) const { return Rows[row][col].front()->Cell.CellX; }
    int32_t Left(size_t row, size_t col) const { return col == 0 ? 0 : Right(row, col - 1); }
    int32_t Width(size_t row, size_t col) const { return std::max(Right(row, col) - Left(row, col), 0); }
};

// The range test comes first, so Extract may probe index -1 or one past the end while it widens
// the run.
bool InTable(const TWPDocument &doc, int32_t i, int32_t nr)
{
    return i >= 0 && i < doc.CountParagraphs() && doc.Par(i)->HasCell && doc.Par(i)->Cell.TableNr == nr;
}

bool Extract(TWPDocument &doc, int32_t par, TTable &t)
{
    if (par < 0 || par >= doc.CountParagraphs() || !doc.Par(par)->HasCell)
        return false;
    t.TableNr = doc.Par(par)->Cell.TableNr;
    int32_t first = par, end = par + 1;
    while (InTable(doc, first - 1, t.TableNr))
        --first;
    while (InTable(doc, end, t.TableNr))
        ++end;
    t.First = first;
    TWPParagraphs &body = doc.Paragraphs();
    // Stays valid after the move below: only the owning pointer changes hands, the paragraph
    // itself stays where it is.
    const TWPParagraph *prev = nullptr;
    for (int32_t i = first; i < end; ++i) {
        std::unique_ptr<TWPParagraph> &p = body[static_cast<size_t>(i)];
        if (!prev || prev->Cell.Row != p->Cell.Row)
            t.Rows.emplace_back();
        // The row's emptiness is tested first, so prev is not read for the very first paragraph,
        // when it is still null.
        if (t.Rows.back().empty() || prev->Cell.Column != p->Cell.Column)
            t.Rows.back().emplace_back();
        if (i == par) {
            t.Row = t.Rows.size() - 1;
            t.Column = t.Rows.back().size() - 1;
        }
        prev = p.get();
        t.Rows.back().back().push_back(std::move(p));
    }
    // The moved-from slots hold null pointers, so they must leave the body before anything reads
    // it.
    body.erase(body.begin() + first, body.begin() + end);
    return true;
}

// Puts the table back, rows and columns numbered anew; the body index of the first
// paragraph of the cell (row, col), clamped to the table, or of what follows a table that
// lost all its rows.
int32_t PutBack(TWPDocument &doc, TTable &t, size_t row, size_t col, const TWPCharAttr &fallback)
{
    TWPParagraphs &body = doc.Paragraphs();
    // Deleting a column can leave a row without cells. Such rows go first, since size() - 1 below
    // would wrap round on an empty one.
    std::erase_if(t.Rows, [](const TRow &r) { return r.empty(); });
    row = std::min(row, t.Rows.empty() ? 0 : t.Rows.size() - 1);
    int32_t at = t.First, target = t.First;
    for (size_t r = 0; r < t.Rows.size(); ++r) {
        col = r == row ? std::min(col, t.Rows[r].size() - 1) : col;
        for (size_t c = 0; c < t.Rows[r].size(); ++c) {
            if (r == row && c == col)
                target = at;
            for (std::unique_ptr<TWPParagraph> &p : t.Rows[r][c]) {
                p->Cell.TableNr = t.TableNr;
                p->Cell.Row = static_cast<int32_t>(r);
                p->Cell.Column = static_cast<int32_t>(c);
                body.insert(body.begin() + at++, std::move(p));
            }
        }
    }
    // Reached when the table was the whole document and lost all its rows.
    if (body.empty()) {
        auto p = std::make_unique<TWPParagraph>();
        p->DefaultAttr = fallback;
        body.push_back(std::move(p));
    }
    // If the table closed the document and is gone, First is one past the end: a table at 3 and 4
    // of five paragraphs leaves three, and min(3, 2) gives 2.
    return std::min(target, doc.CountParagraphs() - 1);
}

// An empty cell with the settings of another.
TCell EmptyCellLike(const TCell &cell)
{
    const TWPParagraph &from = *cell.front();
    auto p = std::make_unique<TWPParagraph>();
    p->Props = from.Props;
    p->DefaultAttr = from.DefaultAttr;
    // The flags for footnotes, objects and fields belong to the text of the source cell, which is
    // not copied.
    p->DefaultAttr.Style &= ~(afsIsFootnote | afsIsObject | afsFieldStart | afsFieldEnd);
    p->HasCell = true;
    p->Cell = from.Cell;
    TCell out;
    out.push_back(std::move(p));
    return out;
}

void SetRight(TCell &cell, int32_t right)
{
    for (std::unique_ptr<TWPParagraph> &p : cell)
        p->Cell.CellX = right;
}

// Moves the right edges of the cells from the given column on; a negative distance moves them
// left.
void Shift(TRow &row, size_t from, int32_t by)
{
    for (size_t c = from; c < row.size(); ++c)
        SetRight(row[c], row[c].front()->Cell.CellX + by);
}

// Runs an operation on the table at par; it returns false when it changed nothing, and
// places the cursor cell (row, col).
int32_t WithTable(TWPDocument &doc, int32_t par, const std::function<bool(TTable &, size_t &, size_t &)> &op)
{
    TTable t;
    if (!Extract(doc, par, t))
        return -1;
    // Copied before the operation, which may destroy the paragraph it comes from.
    const TWPCharAttr fallback = t.Rows.front().front().front()->DefaultAttr;
    size_t row = t.Row, col = t.Column;
    // An operation that returns false must have left all paragraphs in place, because the loop
    // below only reinserts them.
    if (op(t, row, col))
        return PutBack(doc, t, row, col, fallback);
    // unchanged: back with the numbers it had
    TWPParagraphs &body = doc.Paragraphs();
    int32_t at = t.First;
    for (TRow &r : t.Rows)
        for (TCell &c : r)
            for (std::unique_ptr<TWPParagraph> &p : c)
                body.insert(body.begin() + at++, std::move(p));
    return -1;
}

}  // namespace

int32_t TableInsertRow(TWPDocument &doc, int32_t par)
{
    return WithTable(doc, par, [](TTable &t, size_t &row, size_t &col) {
        TRow added;
        for (const TCell &cell : t.Rows[row])
            added.push_back(EmptyCellLike(cell));
        t.Rows.insert(t.Rows.begin() + static_cast<std::ptrdiff_t>(row) + 1, std::move(added));
        // The cursor goes to the first cell of the new row. The copied row numbers are still the
        // old ones until PutBack renumbers them.
        ++row;
        col = 0;
        return true;
    });
}

int32_t TableDeleteRow(TWPDocument &doc, int32_t par)
{
    return WithTable(doc, par, [](TTable &t, size_t &row, size_t &col) {
        // The row index stays, so the cursor lands in the row that moved up, or in the last one
        // after PutBack clamps it.
        t.Rows.erase(t.Rows.begin() + static_cast<std::ptrdiff_t>(row));
        col = 0;
        return true;
    });
}

int32_t TableInsertColumn(TWPDocument &doc, int32_t par)
{
    return WithTable(doc, par, [](TTable &t, size_t &row, size_t &col) {
        const size_t c = col;
        // Taken once from the cursor's row, before edges change, and used for all rows. Right
        // edges 100, 300, 400 with the cursor in column 1 give a width of 200 and become 100, 300,
        // 500, 600.
        const int32_t width = t.Width(row, c);
        for (size_t r = 0; r < t.Rows.size(); ++r) {
            TRow &cells = t.Rows[r];
            if (cells.size() <= c)
                continue;
            const int32_t right = t.Right(r, c);
            Shift(cells, c + 1, width);
            TCell added = EmptyCellLike(cells[c]);
            SetRight(added, right + width);
            cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(c) + 1, std::move(added));
        }
        ++col;
        return true;
    });
}

int32_t TableDeleteColumn(TWPDocument &doc, int32_t par)
{
    return WithTable(doc, par, [](TTable &t, size_t &, size_t &col) {
        const size_t c = col;
        for (size_t r = 0; r < t.Rows.size(); ++r) {
            TRow &cells = t.Rows[r];
            if (cells.size() <= c)
                continue;
            // Each row closes its own gap, so the width is read before the cell is erased. Right
            // edges 100, 300, 400 without column 1 become 100, 200.
            const int32_t width = t.Width(r, c);
            cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(c));
            Shift(cells, c, -width);
        }
        return true;
    });
}

int32_t TableSplitCell(TWPDocument &doc, int32_t par)
{
    return WithTable(doc, par, [](TTable &t, size_t &row, size_t &col) {
        TRow &cells = t.Rows[row];
        const int32_t left = t.Left(row, col), right = t.Right(row, col);
        TCell added = EmptyCellLike(cells[col]);
        SetRight(added, right);
        // The text stays in the left half, and so does the cursor. An odd width gives the spare
        // unit to the right: edges 100 and 301 split at 200.
        SetRight(cells[col], left + (right - left) / 2);
        cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(col) + 1, std::move(added));
        return true;
    });
}

int32_t TableCombineCells(TWPDocument &doc, int32_t par, int32_t firstRow, int32_t rows, int32_t firstColumn,
                          int32_t columns)
{
    if (rows < 1 || columns < 2 || firstRow < 0 || firstColumn < 0)
        return -1;
    return WithTable(doc, par, [=](TTable &t, size_t &row, size_t &col) {
        bool changed = false;
        const auto low = static_cast<size_t>(firstColumn);
        for (size_t r = static_cast<size_t>(firstRow); r < t.Rows.size() && r < static_cast<size_t>(firstRow + rows); ++r) {
            TRow &cells = t.Rows[r];
            // The row needs a cell right of the first column of the block, or there is nothing to
            // join.
            if (cells.size() <= low + 1)
                continue;
            // The block is cut to the row: with 5 cells, low 3 and 4 columns, high is min(5, 7) -
            // 1 = 4.
            const size_t high = std::min(cells.size(), low + static_cast<size_t>(columns)) - 1;
            // Read before the paragraphs are moved out, since Right looks at the first paragraph
            // of the cell.
            const int32_t right = t.Right(r, high);
            TCell joined;
            for (size_t c = low; c <= high; ++c)
                for (std::unique_ptr<TWPParagraph> &p : cells[c])
                    if (!p->Text.empty())
                        joined.push_back(std::move(p));
            // All texts were empty, so nothing has been moved yet; one paragraph is kept to hold
            // the cell's settings.
            if (joined.empty())
                joined.push_back(std::move(cells[low].front()));
            SetRight(joined, right);
            cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(low) + 1, cells.begin() + static_cast<std::ptrdiff_t>(high) + 1);
            cells[low] = std::move(joined);
            changed = true;
        }
        row = static_cast<size_t>(firstRow);
        col = low;
        return changed;
    });
}

TPictureKind PictureKindForFile(const std::string &fileName)
{
    const size_t dot = fileName.find_last_of('.');
    const size_t slash = fileName.find_last_of('/');
    // A dot before the last slash belongs to a folder name: "a.b/photo" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return TPictureKind::None;
    std::string ext = fileName.substr(dot + 1);
    // toupper is undefined for negative values, which a plain char may hold for non-ASCII bytes,
    // hence the cast.
    for (char &ch : ext)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (ext == "BMP" || ext == "WMF")
        return TPictureKind::Picture;
    if (ext == "JPG" || ext == "JPEG")
        return TPictureKind::Jpeg;
    if (ext == "GIF")
        return TPictureKind::Gif;
    return TPictureKind::None;
}
