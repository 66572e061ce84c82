// The nine photo page layouts of an attachment sheet ("Druh podkladu" of its DC_SOUBOR):
// their picture slots with the printed page's arrangement and size limits, and what a
// picture loaded into a slot goes through before it is stored (normalised colour depth,
// JPEG quality, the ".jpg" name); the slot's size limit is the picture panel's shrink
// (ShrinkToPhysicalSize) at the options' resolution.
#pragma once

#include "PictureOps.h"
#include "QXString.h"

#include <cstdint>
#include <vector>

struct TPhotoSlot {
    const char *File;    // "Soubor1" …
    const char *Caption; // "Popis1" …
    int32_t Left, Top, Width, Height; // in the frame, pixels
    int32_t WidthCm, HeightCm;        // size limit of the stored picture
};

struct TPhotoLayout {
    int32_t Kind;
    const char *ClassName;
    bool Normalise;    // raise black-and-white, 16-grey and palette pictures to 256 grey / true colour
    bool OwnQuality80; // the JPEG writer's own 80, not the options' "Kvalita JPEG"
    bool Scrolled;     // the slots sit in a scroll box that fills the sheet
    std::vector<TPhotoSlot> Slots;
};

// All nine, in the order of their kinds.
const std::vector<TPhotoLayout> &PhotoLayouts();
// The layout of a sheet kind; null for a kind without photos.
const TPhotoLayout *PhotoLayoutOfKind(int32_t kind);

// The JPEG quality a layout stores with, given the options' "Kvalita JPEG".
int32_t PhotoJpegQuality(const TPhotoLayout &layout, int32_t optionsQuality);
// The colour depth a loaded picture is raised to: 256 grey levels for black-and-white and
// 16 grey levels, true colour for 16 and 256 colours; other formats stay.
TPixelFormat NormalisedFormat(TPixelFormat format);
// The name a converted picture is stored under: without its extension, then ".jpg".
TQXString PhotoJpegName(const TQXString &name);
