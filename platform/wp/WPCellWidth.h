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
    const int32_t usable = page.Width - page.MarginLeft - page.MarginRight;
    return std::max<int32_t>(200, usable / static_cast<int32_t>(std::max<size_t>(cells, 1)));
}
