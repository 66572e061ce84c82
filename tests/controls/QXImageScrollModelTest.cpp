// The photo editor's view geometry: centring and scrolling, zoom about a point, the
// conversions between view and picture, and the selection kept on the picture.
#include "QXImageScrollModel.h"

#include <gtest/gtest.h>

namespace
{

TEST(QXImageScrollModelTest, SmallPictureIsCentredLargeOneScrolls)
{
    TQXImageScrollModel m;
    m.SetViewSize(200, 100);
    m.SetImageSize(100, 50);
    // Half of the spare room on each axis: (200 - 100) / 2 = 50 and (100 - 50) / 2 = 25.
    EXPECT_EQ(m.OffsetX(), 50);
    EXPECT_EQ(m.OffsetY(), 25);
    m.ScrollTo(30, 30); // nothing to scroll
    EXPECT_EQ(m.ScrollX(), 0);
    EXPECT_EQ(m.OffsetX(), 50);

    m.SetImageSize(500, 300);
    EXPECT_EQ(m.MaxScrollX(), 300);
    EXPECT_EQ(m.MaxScrollY(), 200);
    // Each axis is limited on its own, x to the maximum 500 - 200 = 300 and y to 0.
    m.ScrollTo(1000, -5);
    EXPECT_EQ(m.ScrollX(), 300);
    EXPECT_EQ(m.ScrollY(), 0);
    EXPECT_EQ(m.OffsetX(), -300);
    // A smaller picture afterwards takes the scroll back within its range.
    m.SetImageSize(250, 300);
    EXPECT_EQ(m.ScrollX(), 50);
}

TEST(QXImageScrollModelTest, ConversionsBothWays)
{
    TQXImageScrollModel m;
    m.SetViewSize(100, 100);
    m.SetImageSize(400, 400);
    m.SetZoom(2);
    m.ScrollTo(0, 0);
    int32_t x = -1, y = -1;
    ASSERT_TRUE(m.ViewToImage(9, 21, x, y));
    // Positions round down to the pixel that covers them: 9 / 2 gives 4 and 21 / 2 gives 10.
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 10);
    // Scrolling counts zoomed view pixels, so 100 and 50 at zoom 2 are picture pixels 50 and 25.
    m.ScrollTo(100, 50);
    ASSERT_TRUE(m.ViewToImage(0, 0, x, y));
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 25);
    EXPECT_EQ(m.ImageToView({50, 25, 10, 5}), (TQXImageRect{0, 0, 20, 10}));

    // Off the picture: refused, or the nearest pixel.
    m.SetZoom(0.1); // 40 x 40 centred at 30, 30
    EXPECT_FALSE(m.ViewToImage(29, 50, x, y));
    // The picture covers 30 to 69, so 70 is the first position past it.
    EXPECT_FALSE(m.ViewToImage(70, 50, x, y));
    ASSERT_TRUE(m.ViewToImage(30, 69, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 390);
    m.ViewToImageClamped(-50, 500, x, y);
    EXPECT_EQ(x, 0);
    // Clamping yields the picture's last row, 399, whereas the last visible row above converts
    // only to 39 / 0.1 = 390.
    EXPECT_EQ(y, 399);
}

TEST(QXImageScrollModelTest, ZoomKeepsThePointUnderTheCursorWithinLimits)
{
    TQXImageScrollModel m;
    m.SetViewSize(200, 200);
    m.SetImageSize(1000, 800);
    m.ScrollTo(300, 200);
    int32_t before_x = 0, before_y = 0, after_x = 0, after_y = 0;
    ASSERT_TRUE(m.ViewToImage(40, 160, before_x, before_y));
    // The point is at 340, 360 in the content, so doubling needs a scroll of 640, 560. That is
    // well inside the range, and no limit disturbs the result.
    m.ZoomAt(2.0, 40, 160);
    ASSERT_TRUE(m.ViewToImage(40, 160, after_x, after_y));
    EXPECT_EQ(after_x, before_x);
    EXPECT_EQ(after_y, before_y);

    m.SetZoom(1000);
    EXPECT_DOUBLE_EQ(m.Zoom(), TQXImageScrollModel::MaxZoom);
    m.SetZoom(0);
    EXPECT_DOUBLE_EQ(m.Zoom(), TQXImageScrollModel::MinZoom);
    m.SetZoom(m.FitZoom());
    // The smaller ratio wins, 200 / 1000 rather than 200 / 800, so both sides fit.
    EXPECT_DOUBLE_EQ(m.Zoom(), 0.2);
    EXPECT_LE(m.ContentWidth(), 200);
    EXPECT_LE(m.ContentHeight(), 200);
    EXPECT_EQ(m.MaxScrollX(), 0);

    TQXImageScrollModel empty;
    // With no sizes set there is no ratio to take, and the fit falls back to 1.
    EXPECT_DOUBLE_EQ(empty.FitZoom(), 1.0);
}

TEST(QXImageScrollModelTest, SelectionSpansBothCornersAndStaysOnThePicture)
{
    // The corners may come in either order; columns 4 to 10 are 7 and rows 5 to 20 are 16.
    EXPECT_EQ(TQXImageScrollModel::SpanRect(10, 20, 4, 5), (TQXImageRect{4, 5, 7, 16}));
    EXPECT_EQ(TQXImageScrollModel::SpanRect(3, 3, 3, 3), (TQXImageRect{3, 3, 1, 1}));
    TQXImageScrollModel m;
    m.SetImageSize(100, 50);
    EXPECT_EQ(m.ClipToImage({-10, 40, 30, 30}), (TQXImageRect{0, 40, 20, 10}));
    // Column 99 is the last, so a rectangle starting at 100 has nothing left.
    EXPECT_TRUE(m.ClipToImage({100, 0, 5, 5}).IsEmpty());
    // Left plus width exceeds the 32-bit range here; the sum must not wrap round and pass for a
    // right edge.
    EXPECT_TRUE(m.ClipToImage({2147483600, 0, 2147483600, 5}).IsEmpty());
}

} // namespace
