/*
 * Shows a picture in a scrollable, zoomable viewport, with movable annotations and a selection
 * rectangle over it. Zoom and scroll position live in FModel, which also converts between view and
 * image coordinates; a change goes to FModel first, then UpdateBars copies it to the scroll bars
 * and a repaint reads it back. The selection and annotation rectangles are kept in image
 * coordinates, so they stay on the same pixels whatever the zoom. A mouse press decides whether
 * the following moves drag an annotation or span a selection, and the release finishes it.
 */
#include "QXImageScrollBox.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace
{
constexpr double ZoomStep = 1.25;
// A press and release closer than this are a click, not a selection.
constexpr int DragDistance = 3;

QRect ToQRect(const TQXImageRect &r)
{
    return QRect(r.Left, r.Top, r.Width, r.Height);
}

} // namespace

QImage WhiteSeeThrough(const QImage &sign)
{
    QImage masked = sign.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(masked.scanLine(y));
        // The alpha byte is masked off in the test: 0xFFFFFFFF becomes 0, fully transparent, while
        // the near-white 0xFFFEFEFE stays opaque.
        for (int x = 0; x < masked.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF)
                line[x] = 0;
    }
    return masked;
}

void TQXImageScrollBox::SetCursorId(int32_t id, const QCursor *look)
{
    FCursorId = id;
    viewport()->setCursor(look ? *look : QCursor(Qt::CrossCursor));
}

void TQXImageScrollBox::SetMouseMode(TQXImageMouseMode mode)
{
    // Leaving annotate mode only drops the highlight; the annotations stay in the list and are
    // still painted.
    if (mode != mmAnnotate)
        SelectAnnotation(-1);
    FMouseMode = mode;
    FDragging = FMoving = false;
    // The selection is dropped here without a call to OnRubberbandChange, unlike in
    // ClearSelection.
    FSelection = {};
    viewport()->update();
}

void TQXImageScrollBox::AddAnnotation(TQXImageAnnotation annotation)
{
    FAnnotations.push_back(std::move(annotation));
    FSelectedAnnotation = int(FAnnotations.size()) - 1;
    viewport()->update();
}

void TQXImageScrollBox::SelectAnnotation(int index)
{
    FSelectedAnnotation = index >= 0 && index < int(FAnnotations.size()) ? index : -1;
    viewport()->update();
}

void TQXImageScrollBox::DeleteSelectedAnnotation()
{
    if (FSelectedAnnotation < 0)
        return;
    // Erasing shifts the later annotations down by one, so the old index would point at a
    // neighbour; hence nothing stays selected.
    FAnnotations.erase(FAnnotations.begin() + FSelectedAnnotation);
    FSelectedAnnotation = -1;
    viewport()->update();
}

void TQXImageScrollBox::ClearAnnotations()
{
    FAnnotations.clear();
    FSelectedAnnotation = -1;
    FMoving = false;
    viewport()->update();
}

QImage TQXImageScrollBox::BurnAnnotations()
{
    // The annotations are drawn into a converted copy and then removed from the list. FImage keeps
    // its old pixels, so a caller that wants to see the result here has to pass it to SetImage.
    // The inner block ends the painter before the image is returned.
    QImage burnt = FImage.convertToFormat(QImage::Format_RGB32);
    {
        QPainter p(&burnt);
        for (const TQXImageAnnotation &a : FAnnotations)
            if (!a.Image.isNull())
                p.drawImage(ToQRect(a.Rect), a.Transparent ? WhiteSeeThrough(a.Image) : a.Image);
    }
    ClearAnnotations();
    return burnt;
}

TQXImageScrollBox::TQXImageScrollBox(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::CrossCursor);
    FModel.SetViewSize(viewport()->width(), viewport()->height());
}

void TQXImageScrollBox::SetImage(const QImage &image)
{
    FImage = image;
    FModel.SetImageSize(image.width(), image.height());
    FSelection = {};
    // The fit zoom depends on the picture's size, so it is computed only after the model has the
    // new one.
    if (FBestFit)
        FModel.SetZoom(FModel.FitZoom());
    UpdateBars();
    viewport()->update();
}

void TQXImageScrollBox::SetBestFit(bool fit)
{
    FBestFit = fit;
    if (fit) {
        FModel.SetZoom(FModel.FitZoom());
        UpdateBars();
        viewport()->update();
    }
}

void TQXImageScrollBox::SetZoom(double zoom)
{
    // A zoom chosen explicitly ends best fit; otherwise the next resize would replace it with the
    // fit zoom.
    FBestFit = false;
    ZoomAt(zoom, viewport()->rect().center());
}

void TQXImageScrollBox::ZoomAt(double zoom, const QPoint &at)
{
    FModel.ZoomAt(zoom, at.x(), at.y());
    UpdateBars();
    viewport()->update();
}

void TQXImageScrollBox::ScrollTo(int32_t x, int32_t y)
{
    FModel.ScrollTo(x, y);
    UpdateBars();
    viewport()->update();
}

void TQXImageScrollBox::SetSelection(const TQXImageRect &rect)
{
    // The rectangle is cut to the picture before it is kept, and OnRubberbandChange is not called
    // for a selection set from code.
    FSelection = FModel.ClipToImage(rect);
    viewport()->update();
}

void TQXImageScrollBox::ClearSelection()
{
    // An already empty selection returns early, so OnRubberbandChange hears of a clearing only
    // when there was something to clear.
    if (FSelection.IsEmpty())
        return;
    FSelection = {};
    viewport()->update();
    if (OnRubberbandChange)
        OnRubberbandChange(this, FSelection);
}

void TQXImageScrollBox::UpdateBars()
{
    // The bars follow the model; their own signals must not scroll it back.
    FSyncing = true;
    // Range before value: a scroll bar clamps its value to the current range, so a position valid
    // only in the new range would be cut off by the old one.
    horizontalScrollBar()->setRange(0, FModel.MaxScrollX());
    horizontalScrollBar()->setPageStep(std::max(1, FModel.ViewWidth()));
    horizontalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setValue(FModel.ScrollX());
    verticalScrollBar()->setRange(0, FModel.MaxScrollY());
    verticalScrollBar()->setPageStep(std::max(1, FModel.ViewHeight()));
    verticalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setValue(FModel.ScrollY());
    FSyncing = false;
}

void TQXImageScrollBox::scrollContentsBy(int, int)
{
    if (FSyncing)
        return;
    // Reached when the user moves a bar: here the bars lead and the model takes over their values.
    FModel.ScrollTo(horizontalScrollBar()->value(), verticalScrollBar()->value());
    viewport()->update();
}

void TQXImageScrollBox::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The model needs the new view size before the fit zoom and the scroll ranges are worked out
    // from it.
    FModel.SetViewSize(viewport()->width(), viewport()->height());
    if (FBestFit)
        FModel.SetZoom(FModel.FitZoom());
    UpdateBars();
}

void TQXImageScrollBox::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    if (!FImage.isNull()) {
        // Only the visible part of the picture is scaled, however large the zoom.
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        FModel.ViewToImageClamped(0, 0, left, top);
        FModel.ViewToImageClamped(FModel.ViewWidth(), FModel.ViewHeight(), right, bottom);
        // Both corners are pixels that belong to the visible part, hence the + 1: left 10 and
        // right 49 make a width of 40.
        const TQXImageRect source{left, top, right - left + 1, bottom - top + 1};
        // Smoothing is used only when shrinking; at zoom 1 and above the pixels keep their hard
        // edges.
        p.setRenderHint(QPainter::SmoothPixmapTransform, FModel.Zoom() < 1);
        p.drawImage(ToQRect(FModel.ImageToView(source)), FImage, ToQRect(source));
    }
    // Painted in list order, so later annotations cover earlier ones; mousePressEvent searches
    // backwards to match.
    for (std::size_t i = 0; i < FAnnotations.size(); ++i) {
        const TQXImageAnnotation &a = FAnnotations[i];
        const QRect r = ToQRect(FModel.ImageToView(a.Rect));
        if (!a.Image.isNull())
            p.drawImage(r, a.Transparent ? WhiteSeeThrough(a.Image) : a.Image);
        // The selected annotation gets a blue outline; one without an image gets a gray one, as it
        // would otherwise be invisible.
        if (int(i) == FSelectedAnnotation || a.Image.isNull()) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(int(i) == FSelectedAnnotation ? Qt::blue : Qt::gray, 1, Qt::DashLine));
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
    if (OnRedraw)
        OnRedraw(this, p);
    if (!FSelection.IsEmpty()) {
        // A one pixel pen draws a rectangle one pixel wider and higher than its size, so the size
        // is reduced by one to keep the outline inside.
        const QRect r = ToQRect(FModel.ImageToView(FSelection)).adjusted(0, 0, -1, -1);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(r);
        // Black dashes over a solid white line keep the frame visible on both dark and light
        // pictures.
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawRect(r);
    }
}

void TQXImageScrollBox::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    int32_t x = 0, y = 0;
    if (event->button() != Qt::LeftButton || !FModel.ViewToImage(at.x(), at.y(), x, y))
        return;
    if (FMouseMode == mmAnnotate) {
        // the topmost annotation under the mouse is picked up
        int hit = -1;
        for (int i = int(FAnnotations.size()) - 1; i >= 0 && hit < 0; --i) {
            const TQXImageRect &r = FAnnotations[std::size_t(i)].Rect;
            // The right and bottom edges are exclusive: Left 10 with Width 5 is hit by x from 10
            // to 14.
            if (x >= r.Left && x < r.Left + r.Width && y >= r.Top && y < r.Top + r.Height)
                hit = i;
        }
        SelectAnnotation(hit);
        FMoving = hit >= 0;
        if (FMoving) {
            // The distance from the annotation's corner to the mouse is kept so that it does not
            // jump on the first move: pressed at x 30 with Left 10 the grab is 20, and a move to x
            // 45 puts Left at 25.
            FGrabX = x - FAnnotations[std::size_t(hit)].Rect.Left;
            FGrabY = y - FAnnotations[std::size_t(hit)].Rect.Top;
        }
        return;
    }
    FDragging = true;
    // The press point is kept in view coordinates for the click test, the anchor in image
    // coordinates for the selection's corner.
    FPressAt = at;
    FAnchorX = x;
    FAnchorY = y;
}

void TQXImageScrollBox::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // The index is tested as well, because the annotation can be deleted or deselected during the
    // drag while FMoving is still set.
    if (FMoving && FSelectedAnnotation >= 0) {
        int32_t x = 0, y = 0;
        FModel.ViewToImageClamped(at.x(), at.y(), x, y);
        TQXImageRect &r = FAnnotations[std::size_t(FSelectedAnnotation)].Rect;
        // The mouse position is clamped but the rectangle is not, so an annotation may hang over
        // the edge: a grab of 20 at x 5 gives Left -15.
        r.Left = x - FGrabX;
        r.Top = y - FGrabY;
        viewport()->update();
        return;
    }
    if (!FDragging || (at - FPressAt).manhattanLength() < DragDistance)
        return;
    int32_t x = 0, y = 0;
    FModel.ViewToImageClamped(at.x(), at.y(), x, y);
    const TQXImageRect rect = TQXImageScrollModel::SpanRect(FAnchorX, FAnchorY, x, y);
    // Moves within the same image pixel, common at a high zoom, cause neither a repaint nor a
    // callback.
    if (rect == FSelection)
        return;
    FSelection = rect;
    viewport()->update();
    // a quick selection is no selection of the form's
    if (OnRubberbandChange && FMouseMode == mmSelect)
        OnRubberbandChange(this, FSelection);
}

void TQXImageScrollBox::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (FMoving && event->button() == Qt::LeftButton) {
        // The move handler runs once more with the release position, so the last stretch counts.
        // It tests FMoving, which is therefore reset only afterwards; the same goes for FDragging
        // below.
        mouseMoveEvent(event);
        FMoving = false;
    }
    if (FDragging && event->button() == Qt::LeftButton) {
        // Only the distance between press and release counts, so a drag that returns to its
        // starting point is taken as a click and clears the selection.
        if ((at - FPressAt).manhattanLength() < DragDistance) {
            FDragging = false;
            ClearSelection();
        } else {
            mouseMoveEvent(event);
            FDragging = false;
            // The copy outlives the reset below: OnQuickSelect gets the rectangle while FSelection
            // is already empty in mmQuickSelect. The call itself does not depend on the mode.
            const TQXImageRect selected = FSelection;
            // a quick selection is gone once it is reported
            if (FMouseMode == mmQuickSelect) {
                FSelection = {};
                viewport()->update();
            }
            if (OnQuickSelect && !selected.IsEmpty())
                OnQuickSelect(this, selected);
        }
    }
    // Reported for whichever button was released, after a drag too, once the selection is settled
    // and provided the point converts to an image position.
    int32_t x = 0, y = 0;
    if (OnImageMouseUp && FModel.ViewToImage(at.x(), at.y(), x, y))
        OnImageMouseUp(this, event->button(), x, y);
}

void TQXImageScrollBox::wheelEvent(QWheelEvent *event)
{
    // A usual wheel notch is 120 units, so 240 gives 2 steps and -120 gives -1.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0)
        return;
    if (event->modifiers() & Qt::ControlModifier) {
        FBestFit = false;
        // Steps multiply: two up zoom by 1.5625, one down by 0.8, around the point under the
        // mouse.
        ZoomAt(Zoom() * std::pow(ZoomStep, steps), event->position().toPoint());
    } else if (event->modifiers() & Qt::ShiftModifier) {
        ScrollTo(FModel.ScrollX() - steps * horizontalScrollBar()->singleStep() * 3, FModel.ScrollY());
    } else {
        // Turning the wheel up gives positive steps and must lower the scroll position; with the
        // single step of 20 from UpdateBars one notch moves 60.
        ScrollTo(FModel.ScrollX(), FModel.ScrollY() - steps * verticalScrollBar()->singleStep() * 3);
    }
    event->accept();
}

void TQXImageScrollBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Plus:
        SetZoom(Zoom() * ZoomStep);
        return;
    case Qt::Key_Minus:
        SetZoom(Zoom() / ZoomStep);
        return;
    case Qt::Key_Escape:
        // Escape is used up only when there is a selection to clear; otherwise it goes on to the
        // base class like other unhandled keys.
        if (!FSelection.IsEmpty()) {
            ClearSelection();
            return;
        }
        break;
    default:
        break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}
