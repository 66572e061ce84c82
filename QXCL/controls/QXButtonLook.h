// How the library's buttons look, without a display: the face and caption colours of each
// state, where the icon goes beside the caption, and the tint of a colour with white.
#pragma once

#include "QXComDef.h"

#include <cstdint>

struct TQXButtonState {
    bool Pressed = false;
    bool Focused = false;
    bool Active = false; // the control's active display state
    bool Enabled = true;
    bool InactiveColorUse = false;
    TColor InactiveColor = 0x00FFFFFF;
    bool UseFontColor = false;
    TColor UserColor = 0;
};

TColor ButtonFaceColor(const TQXButtonState &state);
TColor ButtonCaptionColor(const TQXButtonState &state);

// The icon's position and the caption's shift to the right in a button of the given size.
struct TQXButtonIconPlace {
    int32_t X, Y, CaptionShift;
};
TQXButtonIconPlace ButtonIconPlace(int32_t itemWidth, int32_t itemHeight, int32_t captionWidth, int32_t imageWidth,
                                   int32_t imageHeight);

// Where a grid's button cell puts its icon and caption, relative to the cell: the icon centred
// beside the caption's width and lifted by its own height, the caption centred and moved half
// the cell's height to the right when there is an icon.
struct TQXButtonCellPlace {
    int32_t IconX, IconY, CaptionX, CaptionY;
};
TQXButtonCellPlace ButtonCellPlace(int32_t width, int32_t height, int32_t captionWidth, int32_t captionHeight,
                                   int32_t iconWidth, int32_t iconHeight, bool icon);

// The colour mixed with white by the percentage (0: white, 100: the colour itself).
TColor ColorTint(TColor color, int32_t percent);
