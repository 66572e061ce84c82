/*
 * Keeps images scaled to one common size in a vector, hands them out or paints them by index, and
 * treats an index outside the list as nothing to show.
 */
#include "QXImageList.h"

#include "QXListModel.h"
#include "RPForm.h"

#include <QBitmap>
#include <QPainter>

#include <algorithm>

TQXImageList::TQXImageList(QObject *parent, int width, int height)
    : QObject(parent), FWidth(std::max(1, width)), FHeight(std::max(1, height))
{
    Tag = QXTAG_IMAGELIST;
}

int TQXImageList::Add(const QImage &image, bool whiteTransparent)
{
    QPixmap pixmap = QPixmap::fromImage(image.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // The mask is made from the scaled pixmap, so only pixels that are still exactly white after
    // smoothing turn transparent.
    if (whiteTransparent)
        pixmap.setMask(pixmap.createMaskFromColor(Qt::white));
    FImages.push_back(pixmap);
    return Count() - 1;
}

QPixmap TQXImageList::Image(int index) const
{
    return index >= 0 && index < Count() ? FImages[static_cast<std::size_t>(index)] : QPixmap();
}

void TQXImageList::Draw(QPainter &painter, int x, int y, int index) const
{
    if (index >= 0 && index < Count())
        painter.drawPixmap(x, y, FImages[static_cast<std::size_t>(index)]);
}

void TQXImageList::GetData()
{
    FIndex = ImageListIndex(GetDataObject(QXOwner(this)), Reference);
}
