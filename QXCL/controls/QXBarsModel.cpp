/*
 * Display-free calculations for bars and tabs, each working only from its arguments and keeping no
 * state between calls.
 */
#include "QXBarsModel.h"

int32_t StatusPanelAtPos(const std::vector<int32_t> &widths, int32_t x)
{
    int32_t sum = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        sum += widths[i];
        // The comparison is strict: with widths 50 and 30, x = 50 already gives panel 1.
        if (sum > x)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t ScrollBoxWheelPosition(int32_t position, int32_t delta, int32_t increment)
{
    // Integer division drops part of a notch towards zero, so a delta of 119 or -119 moves
    // nothing.
    return position - (delta / 120) * increment;
}

TQXString MemoWrappedText(const std::vector<TQXString> &lines)
{
    TQXString text;
    for (const TQXString &line : lines)
        text += line;
    return text;
}

TQXTabLook TabLook(const TQXConfig *config, bool active, bool focused)
{
    if (!config)
        return {active ? TColor(0x00A0A0) : TColor(0xA0A0A0), 0, false};
    if (!active)
        return {config->TabColor, config->TabFontColor, true};
    return {focused ? config->FocusedTabColor : config->ActiveTabColor, config->ActiveTabFontColor, true};
}
