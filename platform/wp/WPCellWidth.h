// What the RTF reader and writer agree on for a table cell without a right edge of its own.
#pragma once

#include "WPDocument.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// RTF needs a \cellx per cell: a cell without one takes an equal share of the page's text
// width among the row's cells, read and written alike.
inline int32_t WPDefaultCellWidth(const TWPPageSetup &page, size_t cells)
{
    // a file's page values can be any numbers: reckoned wide, kept within range
    const int64_t usable = int64_t{page.Width} - page.MarginLeft - page.MarginRight;
    const int64_t share = usable / static_cast<int64_t>(std::max<size_t>(cells, 1));
    return static_cast<int32_t>(std::clamp<int64_t>(share, 200, INT32_MAX));
}

// The right edge of a cell that follows the edge given by the width given, kept within range.
inline int32_t WPCellEdgeAfter(int32_t edge, int32_t width)
{
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{edge} + width, INT32_MIN, INT32_MAX));
}
