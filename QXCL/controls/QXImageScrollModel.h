// The photo editor's picture view without a display: a picture shown at a zoom inside a
// view, centred while it is smaller than the view and scrolled while it is larger; points
// of the view and of the picture converted both ways; the selection rectangle kept inside
// the picture.
#pragma once

#include <cstdint>

struct TQXImageRect {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    bool IsEmpty() const { return Width <= 0 || Height <= 0; }
    bool operator==(const TQXImageRect &) const = default;
};

class TQXImageScrollModel
{
  public:
    static constexpr double MinZoom = 0.01; // 1 %
    static constexpr double MaxZoom = 32.0; // 3200 %

    void SetImageSize(int32_t width, int32_t height);
    void SetViewSize(int32_t width, int32_t height);
    int32_t ImageWidth() const { return FImageWidth; }
    int32_t ImageHeight() const { return FImageHeight; }
    int32_t ViewWidth() const { return FViewWidth; }
    int32_t ViewHeight() const { return FViewHeight; }

    // The zoom factor (1 = one picture pixel per screen pixel), kept within the limits.
    double Zoom() const { return FZoom; }
    void SetZoom(double zoom);
    // Zooms so that the picture point under the view point stays under it.
    void ZoomAt(double zoom, int32_t viewX, int32_t viewY);
    // The largest zoom at which the whole picture fits the view (1 for no picture).
    double FitZoom() const;

    // The picture's size on screen at the zoom.
    int32_t ContentWidth() const;
    int32_t ContentHeight() const;
    int32_t MaxScrollX() const;
    int32_t MaxScrollY() const;
    int32_t ScrollX() const { return FScrollX; }
    int32_t ScrollY() const { return FScrollY; }
    // Scrolls to the position, kept between 0 and the largest scroll.
    void ScrollTo(int32_t x, int32_t y);
    // Where the picture's top-left corner stands in the view.
    int32_t OffsetX() const;
    int32_t OffsetY() const;

    // The picture pixel under a view point; false when the point is off the picture.
    bool ViewToImage(int32_t viewX, int32_t viewY, int32_t &imageX, int32_t &imageY) const;
    // The picture pixel nearest to a view point (a drag that leaves the picture).
    void ViewToImageClamped(int32_t viewX, int32_t viewY, int32_t &imageX, int32_t &imageY) const;
    // A rectangle of the picture on screen.
    TQXImageRect ImageToView(const TQXImageRect &image) const;

    // The selection spanned by two picture pixels, both included, whatever their order.
    static TQXImageRect SpanRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // A rectangle cut to the picture; empty when nothing of it lies on the picture.
    TQXImageRect ClipToImage(const TQXImageRect &rect) const;

  private:
    int32_t FImageWidth = 0, FImageHeight = 0;
    int32_t FViewWidth = 0, FViewHeight = 0;
    double FZoom = 1.0;
    int32_t FScrollX = 0, FScrollY = 0;
};
