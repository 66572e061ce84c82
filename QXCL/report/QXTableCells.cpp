/*
 * Treats a table as a run of neighbouring paragraphs with one TableNr, in which neighbours of
 * equal row and column form a cell. Both functions check par first, walk the run with InTable as
 * the bound, and give a paragraph index or -1.
 */
#include "QXTableCells.h"

#include "WPDocument.h"

#include <vector>

namespace {

bool SameCell(const TWPParagraph &a, const TWPParagraph &b)
{
    return a.Cell.Row == b.Cell.Row && a.Cell.Column == b.Cell.Column;
}

// Tests the index before reading the paragraph, so callers may step one past either end of the
// document.
bool InTable(const TWPDocument &doc, int32_t par, int32_t table)
{
    return par >= 0 && par < doc.CountParagraphs() && doc.Par(par)->HasCell && doc.Par(par)->Cell.TableNr == table;
}

}  // namespace

int32_t NeighbourCell(const TWPDocument &doc, int32_t par, bool back)
{
    if (par < 0 || par >= doc.CountParagraphs() || !doc.Par(par)->HasCell)
        return -1;
    const TWPParagraph &here = *doc.Par(par);
    const int32_t table = here.Cell.TableNr;
    const int32_t step = back ? -1 : 1;
    int32_t i = par;
    // With cell A in paragraphs 3 and 4 and cell B in 5, going forward from 3 stops at 5. Going
    // back from 5 stops at 4, and the loop below moves on to 3.
    while (InTable(doc, i, table) && SameCell(*doc.Par(i), here))
        i += step;
    if (!InTable(doc, i, table))
        return -1;
    // a cell of several paragraphs is entered at its first
    while (back && InTable(doc, i - 1, table) && SameCell(*doc.Par(i - 1), *doc.Par(i)))
        --i;
    return i;
}

int32_t AppendTableRow(TWPDocument &doc, int32_t par)
{
    if (par < 0 || par >= doc.CountParagraphs() || !doc.Par(par)->HasCell)
        return -1;
    const int32_t table = doc.Par(par)->Cell.TableNr;
    int32_t last = par;
    while (InTable(doc, last + 1, table))
        ++last;
    const int32_t row = doc.Par(last)->Cell.Row;
    int32_t first = last;
    while (InTable(doc, first - 1, table) && doc.Par(first - 1)->Cell.Row == row)
        --first;
    // the first paragraph of each cell of the last row shapes the new cell
    std::vector<const TWPParagraph *> cells;
    for (int32_t i = first; i <= last; ++i)
        if (i == first || !SameCell(*doc.Par(i - 1), *doc.Par(i)))
            cells.push_back(doc.Par(i));
    std::vector<TWPParagraph> shapes;
    for (const TWPParagraph *cell : cells) {
        TWPParagraph shape;
        shape.Props = cell->Props;
        shape.DefaultAttr = cell->DefaultAttr;
        shape.HasCell = true;
        shape.Section = cell->Section;
        shape.Cell = cell->Cell;
        shape.Cell.Row = row + 1;
        // A row added under a header row is an ordinary row.
        shape.Cell.HeaderRow = false;
        shapes.push_back(std::move(shape));
    }
    const TWPParagraph *after = doc.Par(last);
    for (TWPParagraph &shape : shapes) {
        TWPParagraph *cell = doc.AddParagraph(after);
        // The move overwrites the flags AddParagraph gave the new paragraph, so they are kept
        // aside and merged back in.
        const uint32_t flags = cell->Props.Flags;
        *cell = std::move(shape);
        cell->Props.Flags |= flags;
        after = cell;
    }
    return last + 1;
}
