/*
 * Turns a picture size, a view size and a zoom factor into scroll limits, and converts points and
 * rectangles between the two coordinate systems. Size and zoom changes end in ScrollTo, which
 * clamps the stored scroll to the limits then in force. The conversions go through OffsetX and
 * OffsetY, so centring and scrolling are decided in one place per axis.
 */
#include "QXImageScrollModel.h"

#include <algorithm>
#include <cmath>

void TQXImageScrollModel::SetImageSize(int32_t width, int32_t height)
{
    FImageWidth = std::max(0, width);
    FImageHeight = std::max(0, height);
    // The old scroll may lie past the new limits, so it is clamped again.
    ScrollTo(FScrollX, FScrollY);
}

void TQXImageScrollModel::SetViewSize(int32_t width, int32_t height)
{
    FViewWidth = std::max(0, width);
    FViewHeight = std::max(0, height);
    ScrollTo(FScrollX, FScrollY);
}

void TQXImageScrollModel::SetZoom(double zoom)
{
    ZoomAt(zoom, FViewWidth / 2, FViewHeight / 2);
}

void TQXImageScrollModel::ZoomAt(double zoom, int32_t viewX, int32_t viewY)
{
    if (!std::isfinite(zoom))
        return;
    // The picture point under the view point, in picture units (fractional).
    const double px = (viewX - OffsetX()) / FZoom;
    // Both offsets depend on the current zoom and scroll, so the picture point has to be taken
    // before FZoom changes.
    const double py = (viewY - OffsetY()) / FZoom;
    FZoom = std::clamp(zoom, MinZoom, MaxZoom);
    FScrollX = FScrollY = 0;
    // With the new zoom the point stands at OffsetX + px * zoom; scroll it back under the view point.
    const int32_t x = static_cast<int32_t>(std::lround(px * FZoom)) - viewX;
    // At zoom 1 and scroll 100, view point 50 shows picture point 150; at zoom 2 that point lies
    // at 300, so the scroll becomes 250. ScrollTo may still clamp this, and the point then shifts.
    const int32_t y = static_cast<int32_t>(std::lround(py * FZoom)) - viewY;
    ScrollTo(x, y);
}

double TQXImageScrollModel::FitZoom() const
{
    if (FImageWidth <= 0 || FImageHeight <= 0 || FViewWidth <= 0 || FViewHeight <= 0)
        return 1.0;
    // The tighter axis decides: an 800 x 400 picture in a 400 x 300 view gives min(0.5, 0.75) =
    // 0.5.
    const double zoom = std::min(static_cast<double>(FViewWidth) / FImageWidth,
                                 static_cast<double>(FViewHeight) / FImageHeight);
    return std::clamp(zoom, MinZoom, MaxZoom);
}

int32_t TQXImageScrollModel::ContentWidth() const
{
    return static_cast<int32_t>(std::lround(FImageWidth * FZoom));
}

int32_t TQXImageScrollModel::ContentHeight() const
{
    return static_cast<int32_t>(std::lround(FImageHeight * FZoom));
}

int32_t TQXImageScrollModel::MaxScrollX() const
{
    return std::max(0, ContentWidth() - FViewWidth);
}

int32_t TQXImageScrollModel::MaxScrollY() const
{
    return std::max(0, ContentHeight() - FViewHeight);
}

void TQXImageScrollModel::ScrollTo(int32_t x, int32_t y)
{
    FScrollX = std::clamp(x, 0, MaxScrollX());
    FScrollY = std::clamp(y, 0, MaxScrollY());
}

int32_t TQXImageScrollModel::OffsetX() const
{
    const int32_t content = ContentWidth();
    // A 100 pixel picture in a 300 pixel view starts at 100; from the view's width upwards the
    // offset is the negated scroll.
    return content < FViewWidth ? (FViewWidth - content) / 2 : -FScrollX;
}

int32_t TQXImageScrollModel::OffsetY() const
{
    const int32_t content = ContentHeight();
    return content < FViewHeight ? (FViewHeight - content) / 2 : -FScrollY;
}

bool TQXImageScrollModel::ViewToImage(int32_t viewX, int32_t viewY, int32_t &imageX, int32_t &imageY) const
{
    // Rounding down rather than towards zero keeps a point just left of the picture at -1, off the
    // picture, instead of pixel 0.
    const double x = std::floor((viewX - OffsetX()) / FZoom);
    const double y = std::floor((viewY - OffsetY()) / FZoom);
    if (x < 0 || y < 0 || x >= FImageWidth || y >= FImageHeight)
        return false;
    imageX = static_cast<int32_t>(x);
    imageY = static_cast<int32_t>(y);
    return true;
}

void TQXImageScrollModel::ViewToImageClamped(int32_t viewX, int32_t viewY, int32_t &imageX, int32_t &imageY) const
{
    const double x = std::floor((viewX - OffsetX()) / FZoom);
    const double y = std::floor((viewY - OffsetY()) / FZoom);
    // The inner max keeps the upper bound at 0 for an empty picture, as clamp needs ordered
    // bounds.
    imageX = static_cast<int32_t>(std::clamp(x, 0.0, std::max(0.0, FImageWidth - 1.0)));
    imageY = static_cast<int32_t>(std::clamp(y, 0.0, std::max(0.0, FImageHeight - 1.0)));
}

TQXImageRect TQXImageScrollModel::ImageToView(const TQXImageRect &image) const
{
    const auto at = [this](int32_t v) { return static_cast<int32_t>(std::lround(v * FZoom)); };
    TQXImageRect view;
    view.Left = OffsetX() + at(image.Left);
    view.Top = OffsetY() + at(image.Top);
    // The size is the difference of the rounded edges, so neighbouring rectangles meet without gap
    // or overlap. At zoom 1.5 pixel 1 covers 2 to 3 and pixel 2 covers 3 to 5.
    view.Width = at(image.Left + image.Width) - at(image.Left);
    view.Height = at(image.Top + image.Height) - at(image.Top);
    return view;
}

TQXImageRect TQXImageScrollModel::SpanRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    TQXImageRect rect;
    rect.Left = std::min(x1, x2);
    rect.Top = std::min(y1, y2);
    // Both end pixels count: 5 and 3 give Left 3 and Width 3.
    rect.Width = std::max(x1, x2) - rect.Left + 1;
    rect.Height = std::max(y1, y2) - rect.Top + 1;
    return rect;
}

TQXImageRect TQXImageScrollModel::ClipToImage(const TQXImageRect &rect) const
{
    const int64_t left = std::max<int64_t>(rect.Left, 0);
    const int64_t top = std::max<int64_t>(rect.Top, 0);
    // The sum is made in 64 bits because Left + Width can exceed int32_t.
    const int64_t right = std::min<int64_t>(int64_t(rect.Left) + rect.Width, FImageWidth);
    const int64_t bottom = std::min<int64_t>(int64_t(rect.Top) + rect.Height, FImageHeight);
    if (right <= left || bottom <= top)
        return {};
    return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
            static_cast<int32_t>(bottom - top)};
}
