// The photo editor frame without a screen: the history of ten snapshots, undo and redo, the
// slider series, resize, the selection, paste, signs, highlighter and fill.
#include "MFotoEditorFrame.h"
#include "PhotoSlot.h"
#include "QXImageScrollBox.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "RPForm.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr uint32_t White = Rgb(255, 255, 255), Black = 0, Red = Rgb(255, 0, 0), Yellow = Rgb(255, 255, 0);

// A picture whose size tells it apart, its pixels a gradient so that transforms change them.
TDibGraphic Picture(int32_t w, int32_t h, uint32_t colour = Rgb(90, 140, 200))
{
    TDibGraphic p(w, h);
    // The pixels all get the same colour, so a test recognises a picture by its size and colour,
    // and a fill started at one point reaches the whole of it.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            p.SetPixel(x, y, colour);
    return p;
}

// Sizes are compared first, so the loops never read outside b. Tests use it to compare the shown
// picture with the result of calling the same transform directly, hence the exact match.
bool SamePixels(const TDibGraphic &a, const TDibGraphic &b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int32_t y = 0; y < a.Height(); ++y)
        for (int32_t x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return false;
    return true;
}

// Each test has a fresh frame on its own form; the fixture destroys the form and does not delete
// the frame itself. Tests call the frame's handlers or work its widgets, then read Shown(),
// HistorySize() and Snapshot(). The history holds the pictures from before operations: it is empty
// after a new frame's SetShown, one operation adds one snapshot, and the picture on show is not
// counted.
class FotoEditorFrameTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        Form = std::make_unique<TQXForm>();
        Form->resize(800, 600);
        Frame = new TFFotoEditorFrame(Form.get(), Form.get());
        Frame->resize(800, 600);
    }
    // Resizes to a width through the size edits, one operation.
    void ResizeTo(int32_t w, int32_t h)
    {
        // The button reads both edits, so both are set before it is pressed; the whole change then
        // costs one snapshot.
        Frame->ResizeEditX->setText(QString::number(w));
        Frame->ResizeEditY->setText(QString::number(h));
        Frame->ResizeButton2Click();
    }
    int32_t ShownWidth() const { return Frame->Shown().Width(); }

    std::unique_ptr<TQXForm> Form;
    TFFotoEditorFrame *Frame = nullptr;
};

TEST_F(FotoEditorFrameTest, ElevenOperationsKeepTenSnapshots)
{
    Frame->SetShown(Picture(9, 5));
    for (int32_t i = 1; i <= 11; ++i)
        ResizeTo(9 + i, 5);
    EXPECT_EQ(ShownWidth(), 20);
    // The eleven operations started from widths 9 to 19. Ten snapshots fit, so the oldest, width
    // 9, is dropped and 10 to 19 remain.
    EXPECT_EQ(Frame->HistorySize(), 10u);
    // back to the picture before the second operation, never further
    for (int32_t w = 19; w >= 10; --w) {
        Frame->UndoButtonClick();
        EXPECT_EQ(ShownWidth(), w);
    }
    // One undo more than there are snapshots: the oldest one stays on show.
    Frame->UndoButtonClick();
    EXPECT_EQ(ShownWidth(), 10);
}

TEST_F(FotoEditorFrameTest, UndoStepsBackToTheFirstSnapshot)
{
    Frame->SetShown(Picture(10, 5));
    // Right after SetShown there is nothing to step to, so undo (QXButton3) and redo (QXButton4)
    // are both disabled.
    EXPECT_FALSE(Frame->QXButton3->isEnabled());
    EXPECT_FALSE(Frame->QXButton4->isEnabled());
    ResizeTo(11, 5);
    ResizeTo(12, 5);
    ResizeTo(13, 5);
    EXPECT_TRUE(Frame->QXButton3->isEnabled());
    const int32_t expected[] = {12, 11, 10};
    for (int32_t w : expected) {
        Frame->QXButton3->click();
        EXPECT_EQ(ShownWidth(), w);
        // One step back is enough to enable redo, and it stays enabled through the further steps.
        EXPECT_TRUE(Frame->QXButton4->isEnabled());
    }
    EXPECT_FALSE(Frame->QXButton3->isEnabled());
    // the first page's "Zpět" is never disabled: the first snapshot again
    Frame->UndoButton->click();
    EXPECT_EQ(ShownWidth(), 10);

}

TEST_F(FotoEditorFrameTest, ANewOperationAfterUndoDropsTheNewerSnapshots)
{
    Frame->SetShown(Picture(10, 5));
    ResizeTo(11, 5);
    ResizeTo(12, 5);
    ResizeTo(13, 5);
    Frame->UndoButtonClick();
    Frame->UndoButtonClick();
    // Two steps back from 13 lead over 12 to 11, so the next operation starts from width 11.
    EXPECT_EQ(ShownWidth(), 11);
    ResizeTo(30, 5);
    // the snapshots before the second and third operation are gone
    ASSERT_EQ(Frame->HistorySize(), 2u);
    // Snapshot 0 is the picture before the first resize, and snapshot 1 is the 11 from which the
    // resize to 30 started.
    EXPECT_EQ(Frame->Snapshot(0).Width(), 10);
    EXPECT_EQ(Frame->Snapshot(1).Width(), 11);
    EXPECT_FALSE(Frame->QXButton4->isEnabled());
    Frame->UndoButtonClick();
    EXPECT_EQ(ShownWidth(), 11);
    Frame->UndoButtonClick();
    EXPECT_EQ(ShownWidth(), 10);
}

TEST_F(FotoEditorFrameTest, RedoShowsAgainWhatTheUserSaw)
{
    Frame->SetShown(Picture(10, 5));
    Frame->QXButton4Click(); // nothing to redo
    EXPECT_EQ(ShownWidth(), 10);
    ResizeTo(11, 5);
    ResizeTo(12, 5);
    ResizeTo(13, 5);
    // Redo at the newest picture must do nothing, even with three snapshots in the history.
    Frame->QXButton4Click(); // the newest picture is shown: nothing to redo
    EXPECT_EQ(ShownWidth(), 13);
    Frame->UndoButtonClick();
    Frame->UndoButtonClick();
    Frame->UndoButtonClick();
    EXPECT_EQ(ShownWidth(), 10);
    // The last step has to bring back 13. No operation followed it, so no snapshot had been taken
    // of it before the first undo; the undo itself must keep it.
    const int32_t forward[] = {11, 12, 13};
    for (int32_t w : forward) {
        // Fatal, because the handler is called directly and would otherwise run even with its
        // button disabled.
        ASSERT_TRUE(Frame->QXButton4->isEnabled());
        Frame->QXButton4Click();
        EXPECT_EQ(ShownWidth(), w);
        EXPECT_TRUE(Frame->QXButton3->isEnabled());
    }
    EXPECT_FALSE(Frame->QXButton4->isEnabled());
    // and undo goes on from there
    Frame->UndoButtonClick();
    EXPECT_EQ(ShownWidth(), 12);
    Frame->QXButton4Click();
    EXPECT_EQ(ShownWidth(), 13);
}

TEST_F(FotoEditorFrameTest, ASliderSeriesIsOneSnapshotFromThePictureBeforeIt)
{
    const TDibGraphic original = Picture(8, 6);
    Frame->SetShown(original);
    // Each position is worked out from the picture before the series. The result must equal
    // brightness 20 applied once to the original, not 10, 30 and 20 on top of each other.
    for (int position : {10, 30, 20})
        Frame->BrightnessTrackBar->setValue(position);
    EXPECT_EQ(Frame->HistorySize(), 1u);
    TDibGraphic expected;
    Brightness(original, expected, 20);
    EXPECT_TRUE(SamePixels(Frame->Shown(), expected));
    // a contrast move is a series of its own
    Frame->ContrastTrackBar->setValue(4);
    EXPECT_EQ(Frame->HistorySize(), 2u);
    TDibGraphic contrasted;
    // The contrast series starts from the brightened picture, so the expected result chains the
    // two transforms in that order.
    Contrast(expected, contrasted, true, 4);
    EXPECT_TRUE(SamePixels(Frame->Shown(), contrasted));
    // Two undos take back both series, so the gamma move below starts from the original again.
    Frame->UndoButtonClick();
    Frame->UndoButtonClick();
    EXPECT_TRUE(SamePixels(Frame->Shown(), original));

    // gamma: position × 0.1
    Frame->GammaTrackBar->setValue(20);
    // Position 20 is a gamma of 20 × 0.1 = 2.0.
    TDibGraphic gamma;
    Gamma(original, gamma, 2.0);
    EXPECT_TRUE(SamePixels(Frame->Shown(), gamma));
}

TEST_F(FotoEditorFrameTest, ATrackBarChangesThePictureAtEveryMoveOfItsThumb)
{
    const TDibGraphic original = Picture(8, 6);
    Frame->SetShown(original);
    Form->show();
    // Real mouse events need the window on screen, so the test waits up to 30 seconds for it to be
    // exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get(), 30000));
    QSlider *bar = Frame->BrightnessTrackBar;
    // the thumb shown on its page, dragged without letting go
    for (QTabWidget *tabs : Frame->findChildren<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(bar))
                tabs->setCurrentIndex(i);
    ASSERT_TRUE(bar->isVisible());
    // The press lands in the middle of the bar, taken as the place where the thumb rests.
    const QPoint thumb(bar->width() / 2, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, thumb);
    std::vector<int> seen;
    // The thumb moves by a tenth of the bar's width at each step with the button still down, so a
    // frame that waited for the release would fail at the first step.
    for (int step = 1; step <= 3; ++step) {
        QTest::mouseMove(bar, thumb + QPoint(step * bar->width() / 10, 0));
        seen.push_back(bar->value());
        TDibGraphic expected;
        Brightness(original, expected, bar->value());
        EXPECT_TRUE(SamePixels(Frame->Shown(), expected)) << bar->value();
    }
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, thumb + QPoint(3 * bar->width() / 10, 0));
    // The exact values depend on the bar's width, so only the direction is checked: above zero
    // after the first step and higher after the third.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[2], seen[0]);
}

TEST_F(FotoEditorFrameTest, ABrightnessMoveAfterAFillStartsFromTheFilledPicture)
{
    Frame->SetShown(Picture(8, 6, White));
    Frame->QXPageControl1->setCurrentIndex(1);
    Frame->FillButtons[2]->click(); // red
    // Cursor 20 is the fill bucket; a mouse release fills only while it is set.
    EXPECT_EQ(Frame->View()->CursorId(), 20);
    Frame->QXImageScrollBox1ImageMouseUp(3, 3);
    // The release was at (3, 3), but the whole picture was white, so the fill reaches the corner
    // too.
    EXPECT_EQ(Frame->Shown().Pixel(0, 0), Red);
    Frame->QXPageControl1->setCurrentIndex(0);
    Frame->BrightnessTrackBar->setValue(10);
    TDibGraphic expected;
    // Computed from an all-red picture: the slider series must take the filled picture as its
    // start and not one kept from before the fill.
    Brightness(Picture(8, 6, Red), expected, 10);
    EXPECT_TRUE(SamePixels(Frame->Shown(), expected));
    // One snapshot for the fill and one for the slider; turning the page with no sign placed adds
    // none.
    EXPECT_EQ(Frame->HistorySize(), 2u);
}

TEST_F(FotoEditorFrameTest, ResizeByPercentRoundsHalfUp)
{
    Frame->SetShown(Picture(101, 51));
    Frame->ResizeEdit->setText(QStringLiteral("50"));
    Frame->ResizeButtonClick();
    // Half of 101 is 50.5 and half of 51 is 25.5; rounded half up they give 51 and 26.
    EXPECT_EQ(ShownWidth(), 51);
    EXPECT_EQ(Frame->Shown().Height(), 26);
    EXPECT_EQ(Frame->ResolutionLabel->text(), QStringLiteral("[51 x 26]"));
    EXPECT_EQ(Frame->ResizeEditX->text(), QStringLiteral("51"));

    // a size that is no number does nothing; a percent that is none says so
    Frame->ResizeEditX->setText(QStringLiteral("x"));
    Frame->ResizeButton2Click();
    EXPECT_EQ(Frame->HistorySize(), 1u);
    int shown = 0;
    // While the guard is in scope it takes the message boxes, counts them and answers OK, so none
    // opens on screen.
    const TQXMessageSinkGuard sink([&](const TQXString &, const TQXString &, unsigned) {
        ++shown;
        return IDOK;
    });
    Frame->ResizeEdit->setText(QStringLiteral("půl"));
    Frame->ResizeButtonClick();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Frame->HistorySize(), 1u);
}

// A turn or a size that would make the picture larger than the editor holds is refused with a
// box before anything is computed: turned by 45° again and again, the picture doubled at each
// click until the window stopped answering.
TEST_F(FotoEditorFrameTest, ATurnOrSizeBeyondThePictureLimitsIsRefused)
{
    // Act changes the picture in its own way in each row. NewW and NewH count only when the change
    // goes through; a refused row must keep W and H.
    struct {
        const char *What;
        int32_t W, H;
        std::function<void()> Act;
        bool Refused;
        // Turned by 45°, a side becomes (W + H) × 0.707: 9 × 5 gives 9.9, cut to 9, while 16000 ×
        // 4 gives about 11316, or 128 million pixels, and is refused. The quarter turn only swaps
        // the sides, so a side of 16000 alone is not refused.
        int32_t NewW, NewH;
    } cases[] = {
        {"a small picture turned by 45°", 9, 5, [&] { Frame->RotationEdit->setValue(45); Frame->RotationButtonClick(); },
         false, 9, 9},
        {"a long strip turned by 45°", 16000, 4, [&] { Frame->RotationEdit->setValue(45); Frame->RotationButtonClick(); },
         true, 0, 0},
        {"a quarter turn of the strip", 16000, 4, [&] { Frame->RotationRightButtonClick(); }, false, 4, 16000},
        {"a size of 100 megapixels", 9, 5, [&] { ResizeTo(10000, 10000); }, true, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        Frame->SetShown(Picture(c.W, c.H));
        // Read after SetShown, so the check below measures what the action alone added.
        const std::size_t history = Frame->HistorySize();
        int shown = 0;
        const TQXMessageSinkGuard sink([&](const TQXString &, const TQXString &, unsigned) {
            ++shown;
            return IDOK;
        });
        c.Act();
        EXPECT_EQ(shown, c.Refused ? 1 : 0);
        // A refused action leaves no snapshot behind, so the next undo is not spent on an
        // unchanged picture.
        EXPECT_EQ(Frame->HistorySize(), c.Refused ? history : history + 1);
        EXPECT_EQ(ShownWidth(), c.Refused ? c.W : c.NewW);
        EXPECT_EQ(Frame->Shown().Height(), c.Refused ? c.H : c.NewH);
    }
}

TEST_F(FotoEditorFrameTest, ASelectionAtDoubleZoomIsShownInPicturePixels)
{
    Form->show();
    Frame->SetShown(Picture(400, 400));
    Frame->ZoomEdit->setValue(200);
    EXPECT_DOUBLE_EQ(Frame->View()->Zoom(), 2.0);
    // With the view at its origin a picture pixel is the view position divided by the zoom: (10,
    // 10) becomes (5, 5) and (110, 50) becomes (55, 25).
    Frame->View()->ScrollTo(0, 0);
    QWidget *view = Frame->View()->viewport();
    // The drag ends at x = 110, so the viewport has to be wider than that.
    ASSERT_GT(view->width(), 120);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseMove(view, QPoint(60, 30));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(110, 50));
    EXPECT_EQ(Frame->SelectLabel->text(), QString::fromUtf8("výběr: (5,5),(55,25)"));
    EXPECT_EQ(Frame->CropLeftEdit->value(), 5);
    // The crop edits hold margins, not coordinates: on the right 400 - 55 = 345 pixels are cut
    // off.
    EXPECT_EQ(Frame->CropRightEdit->value(), 400 - 55);
    EXPECT_EQ(Frame->CropBottomEdit->value(), 400 - 25);
    // the crop keeps the selection
    Frame->CropButtonClick();
    // 400 - 5 - 345 leaves 50 columns; in the same way 25 - 5 leaves 20 rows.
    EXPECT_EQ(ShownWidth(), 50);
    EXPECT_EQ(Frame->Shown().Height(), 20);
    // margins that leave nothing: the message, the picture as it was, the snapshot kept
    int shown = 0;
    const TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned) {
        ++shown;
        EXPECT_EQ(QXToUtf8(text), "Invalid crop parameters");
        return IDOK;
    });
    // The picture is now 50 wide, and margins of 30 and 30 ask for 60.
    Frame->CropLeftEdit->setValue(30);
    Frame->CropRightEdit->setValue(30);
    Frame->CropButtonClick();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(ShownWidth(), 50);
    // One snapshot from the good crop and one from the failed one, which is taken although the
    // picture stays the same.
    EXPECT_EQ(Frame->HistorySize(), 2u);
}

TEST_F(FotoEditorFrameTest, PasteFillsTheSelectionOrReplacesThePicture)
{
    QImage clip(10, 10, QImage::Format_RGB32);
    clip.fill(qRgb(255, 0, 0));
    QApplication::clipboard()->setImage(clip);
    Frame->SetShown(Picture(40, 30, White));
    // The rectangle is left, top, width and height. Its width counts both edges, so the far corner
    // is 5 + 11 - 1 = 15 across and 5 + 6 - 1 = 10 down.
    Frame->QXImageScrollBox1RubberbandChange({5, 5, 11, 6}); // (5,5),(15,10)
    Frame->QXButton1Click();
    EXPECT_EQ(ShownWidth(), 40);
    EXPECT_EQ(Frame->Shown().Pixel(5, 5), Red);
    EXPECT_EQ(Frame->Shown().Pixel(14, 9), Red);
    // The paste stops before the far corner: (14, 9) is covered and (15, 10) is not.
    EXPECT_EQ(Frame->Shown().Pixel(15, 10), White);
    EXPECT_EQ(Frame->HistorySize(), 1u);

    // An empty rectangle means no selection, so the next paste replaces the whole picture with the
    // 10-pixel clip.
    Frame->QXImageScrollBox1RubberbandChange({});
    EXPECT_TRUE(Frame->SelectLabel->text().isEmpty());
    Frame->QXButton1Click();
    EXPECT_EQ(ShownWidth(), 10);
    EXPECT_EQ(Frame->Shown().Pixel(0, 0), Red);

    // text is no picture: nothing happens
    QApplication::clipboard()->setText(QStringLiteral("dům"));
    Frame->QXButton1Click();
    EXPECT_EQ(Frame->HistorySize(), 2u);
    EXPECT_EQ(ShownWidth(), 10);
}

TEST_F(FotoEditorFrameTest, SignsArePlacedAndBurntInWhenTheFirstPageIsShown)
{
    Form->show();
    Frame->SetShown(Picture(400, 300, Black));
    Frame->QXPageControl1->setCurrentIndex(1);
    Frame->AddSign(0); // Sipka01LB, 96 × 96
    // A reference to the view's own list, so the later checks see signs come and go without
    // fetching it again.
    const auto &signs = Frame->View()->Annotations();
    ASSERT_EQ(signs.size(), 1u);
    // The sign is centred on the middle of the picture or of the viewport, whichever is nearer the
    // corner; 48 is half of its 96 pixels.
    const int half = std::min(200, Frame->View()->viewport()->width() / 2);
    EXPECT_EQ(signs[0].Rect, (TQXImageRect{half - 48, std::min(150, Frame->View()->viewport()->height() / 2) - 48, 96, 96}));
    EXPECT_EQ(Frame->View()->SelectedAnnotation(), 0);
    // A sign lies above the picture until it is burnt in, so placing it makes no snapshot, and
    // neither does removing it.
    EXPECT_EQ(Frame->HistorySize(), 0u);
    Frame->DelAddImageButtonClick();
    EXPECT_TRUE(signs.empty());

    Frame->AddSign(16); // the ring
    // Copied, because the list is emptied when the page is turned and the place is still needed
    // afterwards.
    const TQXImageRect ring = signs.at(0).Rect;
    Frame->QXPageControl1->setCurrentIndex(0);
    EXPECT_TRUE(signs.empty());
    EXPECT_EQ(Frame->HistorySize(), 1u);
    EXPECT_EQ(Frame->View()->MouseMode(), mmSelect);
    // red where the ring is drawn, the photo through its white middle
    EXPECT_EQ(Frame->Shown().Pixel(ring.Left + 48, ring.Top + 8), Red);
    EXPECT_EQ(Frame->Shown().Pixel(ring.Left + 48, ring.Top + 48), Black);
    Frame->UndoButtonClick();
    EXPECT_EQ(Frame->Shown().Pixel(ring.Left + 48, ring.Top + 8), Black);

    // a highlighter chosen after the sign leaves it to be burnt in all the same
    Frame->QXPageControl1->setCurrentIndex(1);
    Frame->AddSign(16);
    Frame->HiLiteButtons[0]->click();
    Frame->QXPageControl1->setCurrentIndex(0);
    EXPECT_TRUE(signs.empty());
    // The second ring is placed just like the first, so the same point tells whether it was burnt
    // in.
    EXPECT_EQ(Frame->Shown().Pixel(ring.Left + 48, ring.Top + 8), Red);
}

TEST_F(FotoEditorFrameTest, ASignLargerThanHalfThePictureGoesToTheCorner)
{
    const struct {
        int32_t W, H;
        TQXImageRect Rect;
    } cases[] = {
        {150, 100, {0, 0, 96, 96}}, // twice the sign is wider than the picture
        {60, 40, {0, 0, 60, 40}},   // larger than the picture: made its size
    };
    // For 150 × 100, twice the sign is 192, more than the width of 150, so it goes to the corner
    // at full size. At 60 × 40 it does not fit at all and is also shrunk.
    for (const auto &c : cases) {
        Frame->SetShown(Picture(c.W, c.H));
        Frame->QXPageControl1->setCurrentIndex(1);
        Frame->AddSign(3);
        ASSERT_FALSE(Frame->View()->Annotations().empty());
        EXPECT_EQ(Frame->View()->Annotations().back().Rect, c.Rect);
        // The signs are removed before the page is turned, so none is burnt into the picture.
        Frame->View()->ClearAnnotations();
        // Back to the first page, so that choosing page 1 in the next round is a real change of
        // page.
        Frame->QXPageControl1->setCurrentIndex(0);
    }
}

TEST_F(FotoEditorFrameTest, HighlighterAndFillActOnlyWithTheirCursor)
{
    TDibGraphic picture = Picture(20, 10, White);
    // One grey pixel inside the area to be highlighted, to show that the pen leaves darker pixels
    // as they are.
    picture.SetPixel(2, 2, Rgb(128, 128, 128));
    Frame->SetShown(picture);
    Frame->QXPageControl1->setCurrentIndex(1);
    Frame->HiLiteButtons[1]->click(); // yellow
    EXPECT_EQ(Frame->View()->CursorId(), 21);
    EXPECT_EQ(Frame->View()->MouseMode(), mmQuickSelect);
    EXPECT_EQ(Frame->PenColour, Yellow);
    Frame->QXImageScrollBox1QuickSelect({1, 1, 5, 5});
    EXPECT_EQ(Frame->Shown().Pixel(1, 1), Yellow);
    EXPECT_EQ(Frame->Shown().Pixel(5, 5), Yellow); // edges included
    // The rectangle covers 1 to 1 + 5 - 1 = 5 in both directions, so 6 is the first pixel outside.
    EXPECT_EQ(Frame->Shown().Pixel(6, 6), White);
    EXPECT_EQ(Frame->Shown().Pixel(2, 2), Rgb(128, 128, 128)); // darker than the pen
    // the cross does not fill
    Frame->QXImageScrollBox1ImageMouseUp(15, 5);
    EXPECT_EQ(Frame->Shown().Pixel(15, 5), White);
    EXPECT_EQ(Frame->HistorySize(), 1u);

    // a colour button stays down when pressed again; the group is exclusive
    Frame->FillButtons[4]->click();
    // The highlighter and fill buttons form one group: pressing a fill colour releases the
    // highlighter.
    EXPECT_FALSE(Frame->HiLiteButtons[1]->isChecked());
    Frame->FillButtons[4]->click();
    EXPECT_TRUE(Frame->FillButtons[4]->isChecked());
    Frame->QXImageScrollBox1QuickSelect({10, 1, 5, 5}); // the bucket does not highlight
    EXPECT_EQ(Frame->HistorySize(), 1u);
    Frame->QXImageScrollBox1ImageMouseUp(15, 5);
    // The fill starts at (15, 5) and reaches the far corner through the connected white.
    EXPECT_EQ(Frame->Shown().Pixel(19, 9), Black);
    EXPECT_EQ(Frame->HistorySize(), 2u);

    // the first page puts the cursor back and releases the colours: a release never fills
    Frame->QXPageControl1->setCurrentIndex(0);
    EXPECT_EQ(Frame->View()->CursorId(), 0);
    for (QToolButton *b : Frame->FillButtons)
        EXPECT_FALSE(b->isChecked());
    // The handler is called directly after the page change; with the normal cursor back it must
    // leave both picture and history alone.
    Frame->QXImageScrollBox1ImageMouseUp(1, 1);
    EXPECT_EQ(Frame->HistorySize(), 2u);
}

} // namespace
