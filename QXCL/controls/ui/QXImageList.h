// TQXImageList: a list of equally sized images that takes its current index from an integer
// item of the owner's data object (a grid points it at a cell to draw the cell's image; a
// list box draws its rows' images from it). Not a widget: a child object of its form or frame.
#pragma once

#include "QXComponent.h"
#include "QXString.h"

#include <QObject>
#include <QPixmap>

#include <vector>

class QPainter;

class TQXImageList : public QObject, public TQXComponent
{
  public:
    explicit TQXImageList(QObject *parent = nullptr, int width = 16, int height = 16);

    TQXString Reference;
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Count() const { return static_cast<int>(FImages.size()); }
    // Scaled to the list's size; white is made transparent, as in the bitmaps of the buttons.
    int Add(const QImage &image, bool whiteTransparent = false);
    QPixmap Image(int index) const;
    // Nothing for an index outside the list.
    void Draw(QPainter &painter, int x, int y, int index) const;

    void SetReference(const TQXString &reference) { Reference = reference; }
    // The current index from the item at Reference: -1 without one.
    void GetData();
    int32_t Index() const { return FIndex; }

  private:
    int FWidth, FHeight;
    std::vector<QPixmap> FImages;
    int32_t FIndex = -1;
};
