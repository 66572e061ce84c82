// Moving between the cells of a table as Tab and Shift+Tab do in a word processor, and the row
// Tab adds after the last cell. Paragraph indexes of the document's body.
#pragma once

#include <cstdint>

class TWPDocument;

// The first paragraph of the cell after (back: before) the cell of paragraph par in its table;
// -1 when par is in no table or its cell is the table's last (first).
int32_t NeighbourCell(const TWPDocument &doc, int32_t par, bool back);

// A row added after the last row of the table of paragraph par, with the cells of that row
// (widths, borders, paragraph settings) and no text; the first paragraph of its first cell,
// -1 when par is in no table.
int32_t AppendTableRow(TWPDocument &doc, int32_t par);
