/*
 * Connects the picture panel of a photo slot to the photo options and converts images between
 * QImage and TDibGraphic. SetUpPhotoSlot fills the panel from the slot and installs callbacks,
 * which later run ConvertPhoto, read the DPI option or open the editor. LanczosScaled goes through
 * DibFromImage, Resize and ImageFromDib, so scaling works on 32-bit colours.
 */
#include "PhotoSlot.h"

#include "MFotoEditor.h"
#include "QXDataObject.h"
#include "QXImage.h"
#include "volby.h"

#include <cmath>

TPixelFormat PixelFormatOf(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return ifBlackWhite;
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
        return ifGray256;
    case QImage::Format_Indexed8: {
        const bool grey = image.allGray();
        // The palette's size decides, not the colours used: 16 entries or fewer give a 16-level
        // format, 17 already a 256-level one.
        if (image.colorCount() <= 16)
            return grey ? ifGray16 : ifColor16;
        return grey ? ifGray256 : ifColor256;
    }
    default:
        return ifTrueColor;
    }
}

TDibGraphic DibFromImage(const QImage &image)
{
    // RGB32 has no alpha, so transparency is lost here; the mask below also clears the filler
    // byte.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    TDibGraphic picture(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const uint32_t *>(rgb.constScanLine(y));
        uint32_t *out = picture.Colours() + std::size_t(y) * std::size_t(rgb.width());
        for (int x = 0; x < rgb.width(); ++x)
            out[x] = line[x] & 0xFFFFFF;
    }
    // Dots per metre become whole dots per inch: 3780 * 0.0254 = 96.012, stored as 96.
    picture.DpiX = int32_t(std::lround(image.dotsPerMeterX() * 0.0254));
    picture.DpiY = int32_t(std::lround(image.dotsPerMeterY() * 0.0254));
    return picture;
}

QImage ImageFromDib(const TDibGraphic &picture)
{
    const TDibGraphic colours = picture.ToTrueColour();
    QImage image(colours.Width(), colours.Height(), QImage::Format_RGB32);
    for (int y = 0; y < colours.Height(); ++y) {
        auto *line = reinterpret_cast<uint32_t *>(image.scanLine(y));
        const uint32_t *in = colours.Colours() + std::size_t(y) * std::size_t(colours.Width());
        for (int x = 0; x < colours.Width(); ++x)
            line[x] = 0xFF000000u | in[x];
    }
    // Without a positive density on both axes the image keeps QImage's default one.
    if (picture.DpiX > 0 && picture.DpiY > 0) {
        image.setDotsPerMeterX(int(std::lround(picture.DpiX / 0.0254)));
        image.setDotsPerMeterY(int(std::lround(picture.DpiY / 0.0254)));
    }
    return image;
}

QImage LanczosScaled(const QImage &image, int32_t width, int32_t height)
{
    TDibGraphic scaled;
    Resize(DibFromImage(image), scaled, width, height, true);
    QImage result = ImageFromDib(scaled);
    // The source's density is copied directly, because whole DPI would shift it: 3800 per metre
    // becomes 97 DPI and returns as 3819.
    result.setDotsPerMeterX(image.dotsPerMeterX());
    result.setDotsPerMeterY(image.dotsPerMeterY());
    return result;
}

void ConvertPhoto(const TPhotoLayout &layout, QImage &image, TQXString &name)
{
    // Must come before the format is examined, since composing may change it.
    image = ComposedOnWhite(image);
    if (layout.Normalise) {
        const TPixelFormat format = PixelFormatOf(image);
        const TPixelFormat raised = NormalisedFormat(format);
        if (raised != format)
            image = image.convertToFormat(raised == ifGray256 ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    }
    name = PhotoJpegName(name);
}

int32_t PhotoDpiOption()
{
    TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
    return program ? program->GetWord("DPI") : 150;
}

int32_t PhotoQualityOption()
{
    TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
    return program ? program->GetByte("Kvalita JPEG") : 50;
}

void SetUpPhotoSlot(TQXImage &panel, const TPhotoLayout &layout, const TPhotoSlot &slot)
{
    panel.Reference = slot.File;
    panel.PictureWidth = slot.WidthCm;
    panel.PictureHeight = slot.HeightCm;
    // The callback keeps this pointer, so the layout must outlive the panel's use of OnConvert.
    const TPhotoLayout *owner = &layout;
    // a scanned picture is stored without a conversion, with the same quality
    panel.JpegQuality = PhotoJpegQuality(layout, PhotoQualityOption());
    // The quality option is read again at each conversion, so a change made after the set-up takes
    // effect.
    panel.OnConvert = [owner](QImage &image, TQXString &name, TQXImage *sender) {
        ConvertPhoto(*owner, image, name);
        sender->JpegQuality = PhotoJpegQuality(*owner, PhotoQualityOption());
    };
    panel.OnGetPictureMatrix = [](TQXImage *, int32_t &dpi) { dpi = PhotoDpiOption(); };
    panel.OnImageEdit = [](TQXImage *sender) { EditImageItem(*sender); };
    panel.Resample = LanczosScaled;
}
