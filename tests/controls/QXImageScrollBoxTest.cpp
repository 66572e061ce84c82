// The photo editor's view on screen: a drag selects a rectangle of the picture (reported
// while it grows and when it ends), a click clears it, the wheel scrolls and zooms.
#include "QXImageScrollBox.h"

#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <vector>

namespace
{

QImage Quarters()
{
    // Four coloured quarters, so a grab shows which part of the picture is in view.
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, 200, 150, Qt::red);
    p.fillRect(200, 0, 200, 150, Qt::green);
    p.fillRect(0, 150, 200, 150, Qt::blue);
    p.fillRect(200, 150, 200, 150, Qt::yellow);
    return image;
}

// The event lives on the stack and goes out through sendEvent, which delivers it before returning,
// so a test can check the result on the next line. The delta is passed as an angle delta, where
// 120 is one notch; the pixel delta stays null.
void Wheel(QWidget *target, QPoint at, int delta, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

TEST(QXImageScrollBoxTest, DragSelectsClickClears)
{
    TQXImageScrollBox box;
    box.resize(220, 170);
    box.SetImage(Quarters());
    box.show();
    std::vector<TQXImageRect> changes, selected;
    std::vector<QPoint> ups;
    box.OnRubberbandChange = [&](TQXImageScrollBox *, const TQXImageRect &r) { changes.push_back(r); };
    box.OnQuickSelect = [&](TQXImageScrollBox *, const TQXImageRect &r) { selected.push_back(r); };
    box.OnImageMouseUp = [&](TQXImageScrollBox *, Qt::MouseButton, int32_t x, int32_t y) { ups.emplace_back(x, y); };
    QWidget *view = box.viewport();
    // At zoom 1 the scroll position is simply added to a view position, so the press at (10, 20)
    // below lands on picture pixel (110, 70).
    box.ScrollTo(100, 50);

    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
    QTest::mouseMove(view, QPoint(30, 25));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(60, 45));
    ASSERT_FALSE(changes.empty());
    // Both end pixels count: the move to (30, 25) is pixel (130, 75), giving 130 - 110 + 1 = 21
    // wide and 75 - 70 + 1 = 6 high. Only the first report is checked, since the release may add
    // more.
    EXPECT_EQ(changes.front(), (TQXImageRect{110, 70, 21, 6}));
    ASSERT_EQ(selected.size(), 1u);
    // The release point itself closes the rectangle, though no move was sent there: (60, 45) is
    // pixel (160, 95), hence 51 by 26.
    EXPECT_EQ(selected[0], (TQXImageRect{110, 70, 51, 26}));
    EXPECT_EQ(box.Selection(), selected[0]);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0], QPoint(160, 95));

    // Dragged beyond the view's edge: the selection stops at the picture's.
    box.ScrollTo(0, 0);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseMove(view, QPoint(50, 50));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(-40, -40));
    ASSERT_EQ(selected.size(), 2u);
    // The release at (-40, -40) is pulled to pixel (0, 0), and columns and rows 0 to 5 make six
    // each.
    EXPECT_EQ(selected[1], (TQXImageRect{0, 0, 6, 6}));

    // Emptied so that the count below covers the click alone: one report with an empty rectangle,
    // and no further quick select.
    changes.clear();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(80, 80));
    EXPECT_TRUE(box.Selection().IsEmpty());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(changes[0].IsEmpty());
    EXPECT_EQ(selected.size(), 2u);
}

TEST(QXImageScrollBoxTest, QuickSelectionGoesAndAnnotationsMoveAndBurnIn)
{
    TQXImageScrollBox box;
    box.resize(420, 320);
    box.SetImage(Quarters());
    box.show();
    box.ScrollTo(0, 0);
    std::vector<TQXImageRect> changes, selected;
    box.OnRubberbandChange = [&](TQXImageScrollBox *, const TQXImageRect &r) { changes.push_back(r); };
    box.OnQuickSelect = [&](TQXImageScrollBox *, const TQXImageRect &r) { selected.push_back(r); };
    QWidget *view = box.viewport();
    // The view is larger than the picture, which therefore sits centred with a margin. Taking the
    // corner from the model means that corner + (x, y) is picture pixel (x, y) at zoom 1, whatever
    // the margin is.
    const TQXImageRect all = box.Model().ImageToView({0, 0, 400, 300});
    const QPoint corner(all.Left, all.Top);

    // quick select: reported once released, then gone; the form's selection is not touched
    box.SetMouseMode(mmQuickSelect);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, corner + QPoint(10, 10));
    QTest::mouseMove(view, corner + QPoint(30, 30));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, corner + QPoint(40, 20));
    ASSERT_EQ(selected.size(), 1u);
    // The height comes from the release at y 20, not from the lower move to y 30: rows 10 to 20
    // are 11.
    EXPECT_EQ(selected[0], (TQXImageRect{10, 10, 31, 11}));
    EXPECT_TRUE(box.Selection().IsEmpty());
    EXPECT_TRUE(changes.empty());

    // annotate: a drag moves the annotation under the mouse, nothing is selected
    box.SetMouseMode(mmAnnotate);
    QImage sign(20, 20, QImage::Format_RGB32);
    sign.fill(Qt::white);
    for (int i = 0; i < 20; ++i)
        sign.setPixelColor(i, i, Qt::black);
    box.AddAnnotation({sign, {100, 100, 20, 20}, true});
    EXPECT_EQ(box.SelectedAnnotation(), 0);
    // Adding already selected the annotation, so the selection is dropped here; index 0 further
    // down can then only come from the mouse press.
    box.SelectAnnotation(-1);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, corner + QPoint(105, 105));
    QTest::mouseMove(view, corner + QPoint(150, 120));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, corner + QPoint(255, 55));
    EXPECT_EQ(box.SelectedAnnotation(), 0);
    // The press gripped the sign 5 pixels inside its corner and that grip is kept: 255 - 5 = 250
    // and 55 - 5 = 50.
    EXPECT_EQ(box.Annotations().at(0).Rect, (TQXImageRect{250, 50, 20, 20}));
    // The single entry is still the one from the quick select step.
    EXPECT_EQ(selected.size(), 1u);
    EXPECT_TRUE(changes.empty());

    // burnt in: the diagonal black, the white of the sign lets the green quarter through
    const QImage burnt = box.BurnAnnotations();
    EXPECT_TRUE(box.Annotations().empty());
    // Pixel (255, 55) is the sign's own (5, 5), on the diagonal, while (260, 52) is its (10, 2),
    // which is white. Pixel (105, 105) lies where the sign was before the drag and must show the
    // plain red quarter.
    EXPECT_EQ(burnt.pixelColor(255, 55), QColor(Qt::black));
    EXPECT_EQ(burnt.pixelColor(260, 52), QColor(Qt::green));
    EXPECT_EQ(burnt.pixelColor(105, 105), QColor(Qt::red));
}

TEST(QXImageScrollBoxTest, WheelScrollsAndZoomsBestFitShowsAll)
{
    TQXImageScrollBox box;
    box.resize(220, 170);
    box.SetImage(Quarters());
    box.show();
    QWidget *view = box.viewport();
    Wheel(view, QPoint(50, 50), -120, Qt::NoModifier);
    EXPECT_GT(box.Model().ScrollY(), 0);
    EXPECT_EQ(box.verticalScrollBar()->value(), box.Model().ScrollY());
    // The link has to work in both directions: the wheel moved the bar above, and here moving the
    // bar must scroll the model.
    box.verticalScrollBar()->setValue(0);
    EXPECT_EQ(box.Model().ScrollY(), 0);

    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(box.Model().ViewToImage(60, 40, x0, y0));
    Wheel(view, QPoint(60, 40), 120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(box.Zoom(), 1.25);
    ASSERT_TRUE(box.Model().ViewToImage(60, 40, x1, y1));
    // One pixel of tolerance leaves room for rounding when the scroll position is recomputed for
    // the new zoom.
    EXPECT_NEAR(x1, x0, 1);
    EXPECT_NEAR(y1, y0, 1);

    box.SetBestFit(true);
    EXPECT_EQ(box.Model().MaxScrollX(), 0);
    EXPECT_EQ(box.Model().MaxScrollY(), 0);
    // Resizing with best fit on must recompute the zoom. Width is the tighter side here, about 420
    // / 400 against 320 / 300, so the content fills the view's width to within one pixel.
    box.resize(420, 320);
    EXPECT_LE(box.Model().ContentWidth(), view->width());
    EXPECT_GE(box.Model().ContentWidth(), view->width() - 1);
    // All four quarters are in view.
    const QImage shot = view->grab().toImage();
    const TQXImageRect all = box.Model().ImageToView({0, 0, 400, 300});
    // Sampling 10 pixels inside each corner keeps clear of the picture's scaled edges and of the
    // borders between quarters.
    const int l = all.Left + 10, t = all.Top + 10, r = all.Left + all.Width - 10, b = all.Top + all.Height - 10;
    EXPECT_EQ(shot.pixelColor(l, t), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(r, t), QColor(Qt::green));
    EXPECT_EQ(shot.pixelColor(l, b), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(r, b), QColor(Qt::yellow));
    // The picture of the control is written only when the variable names a directory; an ordinary
    // run leaves no file behind.
    if (const QByteArray dir = qgetenv("VALMERO_SCREENSHOT_DIR"); !dir.isEmpty())
        box.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/image-scroll-box.png"));
}

} // namespace
