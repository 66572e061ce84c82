// Reading the rows of list items and numbers that may be missing, as the income, easement and
// THU computations do it: a value that is not a number counts 0 in a sum.
#pragma once

#include "QXDataObject.h"
#include "QXExpression.h"
#include "QXList.h"
#include "RulesSupport.h"

#include <cstdint>

// The value, or 0 when it is not a number.
inline double NumberOr0(double v)
{
    return HasValue(v) ? v : 0;
}

// Rows of a list item; a missing list has none.
inline uint16_t RowCount(TQXList *list)
{
    return list ? list->GetSize() : 0;
}

// Row i of a list as a data object (null for an element of another kind).
inline TQXDataObject *RowAt(TQXList *list, uint16_t i)
{
    return dynamic_cast<TQXDataObject *>(list->GetItem(i));
}

// Sum of a double item over the rows, values that are not numbers left out.
inline double SumRowValues(TQXList *rows, const char *item)
{
    double sum = 0;
    for (uint16_t i = 0; i < RowCount(rows); ++i)
        if (TQXDataObject *row = RowAt(rows, i))
            sum += NumberOr0(row->GetDouble(item));
    return sum;
}

// Sum of the values of an expression item over the rows, values that are not numbers left out.
inline double SumRowExpressions(TQXList *rows, const char *item)
{
    double sum = 0;
    for (uint16_t i = 0; i < RowCount(rows); ++i)
        if (TQXDataObject *row = RowAt(rows, i))
            sum += NumberOr0(row->GetExpression(item).Evaluate());
    return sum;
}
