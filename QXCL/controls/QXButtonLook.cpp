/*
 * Works out a button's colours and the places of its caption and icon. The two functions that take
 * a button state read shared colours through Globals, and the caption colour falls back on the
 * face colour when disabled text would not stand out. Placement and tinting use only their
 * arguments.
 */
#include "QXButtonLook.h"

#include <algorithm>
#include <cmath>

TColor ButtonFaceColor(const TQXButtonState &state)
{
    // The order sets the priority: pressed beats focused, and both beat the button's own inactive
    // colour.
    if (state.Pressed)
        return Globals->ButtonDownColor;
    if (state.Focused)
        return Globals->ButtonFocusColor;
    if (state.InactiveColorUse && state.Enabled)
        return state.InactiveColor;
    return Globals->ButtonColor;
}

TColor ButtonCaptionColor(const TQXButtonState &state)
{
    if (state.UseFontColor)
        return state.UserColor;
    TColor color = state.Active ? Globals->ButtonFocusFontColor : Globals->ButtonFontColor;
    if (state.Pressed)
        color = Globals->ButtonDownFontColor;
    if (!state.Enabled) {
        // the system's colours give disabled text the window text's colour, which would make a
        // disabled button look like an enabled one: then it is greyed halfway to its face
        const TColor disabled = Globals->ButtonDisabledFontColor;
        if (disabled != color)
            return disabled;
        const TColor face = ButtonFaceColor(state);
        TColor result = 0;
        // Channels are averaged separately, halves rounding up, so none carries into the next: 0
        // and 193 give 97.
        for (int shift = 0; shift < 24; shift += 8)
            result |= TColor((((color >> shift) & 0xFF) + ((face >> shift) & 0xFF) + 1) / 2) << shift;
        return result;
    }
    return color;
}

TQXButtonIconPlace ButtonIconPlace(int32_t itemWidth, int32_t itemHeight, int32_t captionWidth, int32_t imageWidth,
                                   int32_t imageHeight)
{
    const int32_t d = itemWidth - captionWidth - imageWidth;
    // Spare width of 40 puts the icon at 10; 7 or less, even negative, gives the fixed margin 2.
    const int32_t x = d > 7 ? d / 4 : 2;
    int32_t y = (itemHeight - imageHeight) / 2;
    if (y < 2)
        y = 2;
    // the caption moves right by half the height of the face inside the focus rectangle
    return {x, y, (itemHeight - 8) / 2};
}

TQXButtonCellPlace ButtonCellPlace(int32_t width, int32_t height, int32_t captionWidth, int32_t captionHeight,
                                   int32_t iconWidth, int32_t iconHeight, bool icon)
{
    TQXButtonCellPlace place{0, 0, (width - captionWidth) / 2, (height - captionHeight) / 2};
    if (icon) {
        place.IconX = std::max(2, (width - captionWidth - iconWidth) / 2);
        place.IconY = std::max(2, (height - captionHeight) / 2 - iconHeight);
        // Makes room for the icon: width 100, height 24, caption 40 and icon 16 wide give IconX 22
        // and CaptionX 30 + 12 = 42.
        place.CaptionX += height / 2;
    }
    return place;
}

TColor ColorTint(TColor color, int32_t percent)
{
    if (percent <= 0 || color == 0x00FFFFFF)
        return 0x00FFFFFF;
    if (percent >= 100)
        return color;
    TColor result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int32_t channel = int32_t((color >> shift) & 0xFF);
        // Scales the distance from white: channel 0 at 25 percent gives 255 - 64 = 191.
        const int32_t mixed = 255 - int32_t(std::lround(percent * (255 - channel) / 100.0));
        result |= TColor(mixed) << shift;
    }
    return result;
}
