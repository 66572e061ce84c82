// Containers and bars without a display: the status panel under a point, a pop-up menu's
// height, the scroll box's wheel step and the memo's text.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <vector>

// The first panel at which the running sum of widths exceeds x; -1 at or past the end.
int32_t StatusPanelAtPos(const std::vector<int32_t> &widths, int32_t x);
// A pop-up menu is 16 pixels per top-level item high.
inline int32_t PopupMenuHeight(int32_t items) { return 16 * items; }
// The new vertical position after a wheel turn: whole notches only.
int32_t ScrollBoxWheelPosition(int32_t position, int32_t delta, int32_t increment);
// The memo's lines joined for the wrapped look (no separators, as the lines are stored).
TQXString MemoWrappedText(const std::vector<TQXString> &lines);
