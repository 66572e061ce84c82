// A picture slot of a photo page: the QImage side of the picture operations (formats mapped
// both ways, the Lanczos-3 shrink) and the set-up of a picture panel as a slot of a layout
// (its size limit, the conversion to JPEG under a ".jpg" name, the options' resolution and
// JPEG quality).
#pragma once

#include "PhotoLayouts.h"

#include <QImage>

class TQXImage;

// The format a picture has in the editor's terms: 1-bit black and white, 16 or 256 colours
// or grey levels by its palette, otherwise true colour.
TPixelFormat PixelFormatOf(const QImage &image);
TDibGraphic DibFromImage(const QImage &image);
QImage ImageFromDib(const TDibGraphic &picture);
// Lanczos-3 to exactly width × height, resolution kept.
QImage LanczosScaled(const QImage &image, int32_t width, int32_t height);

// The slot's conversion of a loaded picture: raised to 256 grey levels or true colour where
// the layout normalises, and named "<name without extension>.jpg".
void ConvertPhoto(const TPhotoLayout &layout, QImage &image, TQXString &name);
// The options' resolution and quality as the slots read them ("DPI", "Kvalita JPEG" of the
// group "Program"; 150 and 50 without options).
int32_t PhotoDpiOption();
int32_t PhotoQualityOption();
// Makes a picture panel the given slot of a layout; its edit command is the photo editor's
// editing protocol (EditImageItem).
void SetUpPhotoSlot(TQXImage &panel, const TPhotoLayout &layout, const TPhotoSlot &slot);
