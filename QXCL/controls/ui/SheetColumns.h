// Columns of the cost frames' sheets declared as tables, and found again by their role (the
// column's Name), so that one handler serves sheets whose columns differ.
#pragma once

#include "QXSheet.h"

#include <initializer_list>

struct TSheetColumnDef {
    const char *Role;
    const char *Reference;
    const char *Caption;
    TGridColumnType Type;
    int Width;
    const char *Static = "";
};

void AddColumns(TQXSheet *sheet, std::initializer_list<TSheetColumnDef> columns);
// Null when the sheet has no column of that role.
TGridColumn *Column(TQXSheet *sheet, const char *role);
// The role of a column index, empty outside the columns.
TQXString ColumnRole(TQXSheet *sheet, int32_t column);
// A sheet on a list of the frame's data, its add line in italics.
TQXSheet *NewListSheet(QWidget *parent, const char *name, const char *reference);
// Gives the selection editor of a column a new table (the old one is about to go) and shows
// its value in it.
void SetColumnSelection(TQXSheet *sheet, const char *role, const SelItem *table);
// Readies the selection editor of a column: it keeps a value its table does not offer (a room's
// type before it is chosen, a line of an extension not listed yet) instead of storing "no
// value", and a choice raises the sheet's data-changed event, as the other cell editors do.
void PrepareSelectionEditor(TQXSheet *sheet, int32_t column);
