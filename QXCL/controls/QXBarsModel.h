// Containers and bars without a display: the status panel under a point, a pop-up menu's
// height, the scroll box's wheel step, the memo's text and the colours of a tab.
#pragma once

#include "QXComDef.h"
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

// A page control's tab: the active one in the focused colour while the page control has the
// focus. Without a configuration the text keeps the control's font colour (FontColor false).
struct TQXTabLook {
    TColor Background;
    TColor Text;
    bool FontColor;
};
TQXTabLook TabLook(const TQXConfig *config, bool active, bool focused);
