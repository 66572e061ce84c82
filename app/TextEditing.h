// Editing commands of the rich texts that work on the word-processor document alone: the
// table operations of the "Tabulka" menu and the kinds of picture files the "Vložit" menu
// takes.
//
// A table is a run of paragraphs with a cell definition of one table number; a row is a
// run of them with one row number, a cell the paragraphs of one column in a row. Every
// operation returns the index of the paragraph the cursor should go to afterwards, or -1
// when it changed nothing (no table at the paragraph, nothing to combine).
#pragma once

#include <cstdint>
#include <string>

class TWPDocument;

// The new row goes below the row of the paragraph and copies its cells' settings, empty.
int32_t TableInsertRow(TWPDocument &doc, int32_t par);
// A table left without rows goes, and the document keeps at least one paragraph.
int32_t TableDeleteRow(TWPDocument &doc, int32_t par);
// The new column goes right of the paragraph's column and is as wide; the cells right of
// it move over by that width (the table grows). Rows without that column stay as they are.
int32_t TableInsertColumn(TWPDocument &doc, int32_t par);
// Removes the paragraph's column from every row; the cells right of it move back.
int32_t TableDeleteColumn(TWPDocument &doc, int32_t par);
// Splits the paragraph's cell into two of half its width (only in its own row).
int32_t TableSplitCell(TWPDocument &doc, int32_t par);
// Combines the cells of a block of the table at par (rows and columns counted from 0 in the
// table) into one cell per row, as wide as all of them; their texts follow one another
// (empty paragraphs of the joined cells are dropped). Fewer than two columns: nothing.
int32_t TableCombineCells(TWPDocument &doc, int32_t par, int32_t firstRow, int32_t rows, int32_t firstColumn,
                          int32_t columns);

// The word-processor object a picture file becomes, by its extension in upper case:
// "BMP" and "WMF" a picture, "JPG" and "JPEG" a JPEG picture, "GIF" a GIF picture; other
// files are no picture the command takes.
enum class TPictureKind : uint8_t { None, Picture, Jpeg, Gif };
TPictureKind PictureKindForFile(const std::string &fileName);
