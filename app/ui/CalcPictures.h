// Pictures of the calculator's solids, drawn: an oblique view of the solid with the names of
// its inputs at the edges they measure (hidden edges dashed).
#pragma once

#include <QPixmap>
#include <QSize>

// The picture of a solid by its picture name ("HRANOL.BMP" …); a null pixmap for a name
// without a drawing.
QPixmap SolidPicture(const char *pictureName, QSize size);
