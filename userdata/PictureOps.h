// The photo editor's pixel work on a picture of our own (no widgets): the colour test and the
// area fill, the highlighter and the black border, which paint a picture in place, and the
// transforms that write a new picture from a source: quarter and free rotation, crop,
// Lanczos-3 or nearest resize, grey, gamma, brightness and contrast.
//
// Colours are 0x00RRGGBB; 0xFFFFFFFF is the invalid colour that every position outside the
// picture reads, so white (0x00FFFFFF) never collides with it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

enum TPixelFormat : uint8_t { ifBlackWhite, ifGray16, ifGray256, ifColor16, ifColor256, ifTrueColor };

constexpr uint32_t InvalidColour = 0xFFFFFFFFu;
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }
constexpr uint32_t RedOf(uint32_t c) { return (c >> 16) & 0xFF; }
constexpr uint32_t GreenOf(uint32_t c) { return (c >> 8) & 0xFF; }
constexpr uint32_t BlueOf(uint32_t c) { return c & 0xFF; }

// A device-independent picture. True colour keeps one colour per pixel; the other formats
// keep one palette index per pixel and their palette (grey formats a grey ramp).
class TDibGraphic
{
  public:
    TDibGraphic() = default;
    // A picture of the given size and format filled with colour 0 (or index 0); the palette
    // of a grey format is its ramp, of a colour format empty until set.
    TDibGraphic(int32_t width, int32_t height, TPixelFormat format = ifTrueColor);

    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    TPixelFormat Format() const { return FFormat; }
    bool IsEmpty() const { return FWidth <= 0 || FHeight <= 0; }
    bool HasPalette() const { return FFormat != ifTrueColor; }
    int32_t DpiX = 0, DpiY = 0;

    // The colour at (x, y); InvalidColour outside the picture.
    uint32_t Pixel(int32_t x, int32_t y) const;
    // Paints (x, y); nothing outside. A palette picture takes the nearest palette colour.
    void SetPixel(int32_t x, int32_t y, uint32_t colour);

    std::vector<uint32_t> &Palette() { return FPalette; }
    const std::vector<uint32_t> &Palette() const { return FPalette; }
    // Rows top down: colours of a true-colour picture, indexes of the others.
    uint32_t *Colours() { return FColours.data(); }
    const uint32_t *Colours() const { return FColours.data(); }
    uint8_t *Indexes() { return FIndexes.data(); }
    const uint8_t *Indexes() const { return FIndexes.data(); }
    // The palette index nearest to a colour (squared distance, first on a tie).
    uint8_t NearestIndex(uint32_t colour) const;
    // Takes a new size and format, keeping the storage it has: cells keep whatever they
    // held (the caller writes every one), the palette becomes the format's ramp or empty.
    void Reshape(int32_t width, int32_t height, TPixelFormat format);
    // The same picture as true colour (a copy when it is true colour already).
    TDibGraphic ToTrueColour() const;

  private:
    int32_t FWidth = 0, FHeight = 0;
    TPixelFormat FFormat = ifTrueColor;
    std::vector<uint32_t> FColours;
    std::vector<uint8_t> FIndexes;
    std::vector<uint32_t> FPalette;
};

// Called with a percent from 0 to 100 while a transform runs; may be empty.
using TPictureProgress = std::function<void(uint8_t percent)>;

// ---- painting in place ------------------------------------------------------------------

// Whether a pixel counts as the reference colour at tolerance t: close to the reference's
// mean grey on every channel (strictly), or within t of the reference on every channel.
bool ColourMatches(uint32_t pixel, uint32_t reference, int32_t tolerance);
// Paints the 4-connected area of pixels matching target around (x, y) with fill. Nothing
// when the fill colour itself matches the target. Works row span by row span, so the work
// list holds spans waiting to be scanned, never one entry per pixel.
void FloodFill(TDibGraphic &picture, int32_t x, int32_t y, uint32_t target, uint32_t fill, int32_t tolerance);
// Paints every pixel of the rectangle (edges included, clipped to the picture) that is
// brighter than the pen, brightness being trunc(sqrt(R² + G² + B²)).
void Highlight(TDibGraphic &picture, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t pen);
// The six outermost rows and columns on every side become black.
void Border(TDibGraphic &picture);
constexpr int32_t PictureBorderWidth = 6;

// ---- transforms (source to destination; the destination is replaced) --------------------

// Clockwise by the angle in degrees. Whole angles (within 0.005 after rounding to three
// decimals) of 0, 90, 180 and 270 are exact; any other angle takes the nearest source pixel
// into the bounding box of the turned picture, white where no source pixel falls.
void Rotate(const TDibGraphic &source, TDibGraphic &destination, double angle, const TPictureProgress &progress = {});
// The width and height Rotate gives a picture of w × h turned by angle degrees.
void RotatedSize(int32_t w, int32_t h, double angle, int32_t &width, int32_t &height);
// Without the four margins. Margins that leave no pixel, or a negative margin, throw
// EQXException "Invalid crop parameters" and leave the destination as it was.
void Crop(const TDibGraphic &source, TDibGraphic &destination, int32_t left, int32_t top, int32_t right,
          int32_t bottom);
// Exactly width × height: Lanczos-3 (radius 3, widened by the reduction factor) per channel
// when interpolating, giving true colour (grey stays 256 grey levels); otherwise the nearest
// source pixel in the source's own format.
void Resize(const TDibGraphic &source, TDibGraphic &destination, int32_t width, int32_t height, bool interpolate,
            const TPictureProgress &progress = {});
// 256 grey levels: (299 R + 587 G + 114 B) / 1000.
void Grey(const TDibGraphic &source, TDibGraphic &destination, const TPictureProgress &progress = {});
// Per channel through a table: 255 × (i / 255)^(1 / g), g bounded to 0.1 to 7; true colour.
void Gamma(const TDibGraphic &source, TDibGraphic &destination, double gamma, const TPictureProgress &progress = {});
// Lightness shifted by percent / 100 (percent bounded to -100 to 100); true colour.
void Brightness(const TDibGraphic &source, TDibGraphic &destination, double percent,
                const TPictureProgress &progress = {});
// Lightness pushed towards (increase) or away from an S curve by factor / 5 (factor bounded
// to 0 to 100); true colour.
void Contrast(const TDibGraphic &source, TDibGraphic &destination, bool increase, int32_t factor,
              const TPictureProgress &progress = {});

// The HSL model of brightness and contrast; each component 0 to 1.
struct THsl {
    double H = 0, S = 0, L = 0;
};
THsl RgbToHsl(uint32_t colour);
uint32_t HslToRgb(const THsl &hsl);
