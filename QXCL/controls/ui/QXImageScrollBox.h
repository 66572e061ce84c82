// TQXImageScrollBox: the photo editor's picture view. Shows a picture at a zoom, scrolls
// it, and lets the user drag a selection rectangle over it; the form hears of each step
// through the events. In the annotation mode pictures placed over the picture (signs) are
// picked and moved instead. Geometry: QXImageScrollModel.h.
#pragma once

#include "QXImageScrollModel.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <functional>
#include <vector>

class QCursor;

// select: the selection stays after the drag; quick select: it goes when the drag ends (the
// event has it); annotate: a drag picks and moves an annotation.
enum TQXImageMouseMode : uint8_t { mmSelect, mmQuickSelect, mmAnnotate };

// A picture placed over the view's picture until it is burnt in (picture pixels).
struct TQXImageAnnotation {
    QImage Image; // null: an empty annotation, drawn as its frame only
    TQXImageRect Rect;
    bool Transparent = true; // white lets the picture through
};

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

    TQXImageMouseMode MouseMode() const { return FMouseMode; }
    // Any change drops the selection; leaving the annotation mode takes the annotation out
    // of editing.
    void SetMouseMode(TQXImageMouseMode mode);
    // The view's cursor by number (what a release does depends on it) and its look; 0 and
    // no look: the view's own cross.
    int32_t CursorId() const { return FCursorId; }
    void SetCursorId(int32_t id, const QCursor *look = nullptr);

    const std::vector<TQXImageAnnotation> &Annotations() const { return FAnnotations; }
    // Adds one and selects it for editing.
    void AddAnnotation(TQXImageAnnotation annotation);
    // The annotation being edited; -1: none.
    int SelectedAnnotation() const { return FSelectedAnnotation; }
    void SelectAnnotation(int index);
    void DeleteSelectedAnnotation();
    void ClearAnnotations();
    // The picture with every annotation painted in (white of a transparent one left out);
    // the annotations are gone afterwards.
    QImage BurnAnnotations();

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
    TQXImageMouseMode FMouseMode = mmSelect;
    int32_t FCursorId = 0;
    std::vector<TQXImageAnnotation> FAnnotations;
    int FSelectedAnnotation = -1;
    bool FMoving = false;
    int32_t FGrabX = 0, FGrabY = 0;
};

// A sign drawn transparent: its white pixels let the picture through.
QImage WhiteSeeThrough(const QImage &sign);
