// TQXImageScrollBox: the photo editor's picture view. Shows a picture at a zoom, scrolls
// it, and lets the user drag a selection rectangle over it; the form hears of each step
// through the events. Geometry: QXImageScrollModel.h.
#pragma once

#include "QXImageScrollModel.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <functional>

class TQXImageScrollBox : public QAbstractScrollArea
{
  public:
    explicit TQXImageScrollBox(QWidget *parent = nullptr);

    // Painted over the picture (picture pixels are converted with Model()).
    std::function<void(TQXImageScrollBox *, QPainter &)> OnRedraw;
    // A drag selected a rectangle of the picture (picture pixels).
    std::function<void(TQXImageScrollBox *, const TQXImageRect &)> OnQuickSelect;
    // A mouse button was released over the picture, at that picture pixel.
    std::function<void(TQXImageScrollBox *, Qt::MouseButton, int32_t x, int32_t y)> OnImageMouseUp;
    // The selection rectangle changed while dragging, or was cleared (empty).
    std::function<void(TQXImageScrollBox *, const TQXImageRect &)> OnRubberbandChange;

    void SetImage(const QImage &image);
    const QImage &Image() const { return FImage; }
    // Keeps the whole picture in view, also after every size change.
    bool BestFit() const { return FBestFit; }
    void SetBestFit(bool fit);
    double Zoom() const { return FModel.Zoom(); }
    // A zoom chosen by the user ends the best fit.
    void SetZoom(double zoom);
    void ScrollTo(int32_t x, int32_t y);
    const TQXImageRect &Selection() const { return FSelection; }
    void SetSelection(const TQXImageRect &rect);
    void ClearSelection();
    const TQXImageScrollModel &Model() const { return FModel; }

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void ZoomAt(double zoom, const QPoint &at);
    void UpdateBars();

    QImage FImage;
    TQXImageScrollModel FModel;
    TQXImageRect FSelection;
    bool FBestFit = false;
    bool FDragging = false;
    bool FSyncing = false;
    QPoint FPressAt;
    int32_t FAnchorX = 0, FAnchorY = 0;
};
