// Columns of the cost frames' sheets declared as tables, and found again by their role (the
// column's Name), so that one handler serves sheets whose columns differ.
#pragma once

#include "QXSheet.h"

#include <initializer_list>

struct TColumnSpec {
    const char *Role;
    const char *Reference;
    const char *Caption;
    TGridColumnType Type;
    int Width;
    const char *Static = "";
};

void AddColumns(TQXSheet *sheet, std::initializer_list<TColumnSpec> specs);
// Null when the sheet has no column of that role.
TGridColumn *Column(TQXSheet *sheet, const char *role);
// The role of a column index, empty outside the columns.
TQXString ColumnRole(TQXSheet *sheet, int32_t column);
// A sheet on a list of the frame's data, its add line in italics.
TQXSheet *NewListSheet(QWidget *parent, const char *name, const char *reference);
