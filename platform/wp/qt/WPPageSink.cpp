// Painting a page on a QPainter.
#include "WPPageSink.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

void TWPPainterSink::FillRect(const QRectF &r, const QColor &color)
{
    Painter.fillRect(r, color);
}

// The painter's pen is put back: text without a colour of its own is painted with it.
void TWPPainterSink::Lines(const QLineF *lines, int count, const QPen &pen)
{
    const QPen before = Painter.pen();
    Painter.setPen(pen);
    Painter.drawLines(lines, count);
    Painter.setPen(before);
}

// As QTextLine::draw paints: glyphs with a colour of their own in a pen of that colour.
void TWPPainterSink::Glyphs(QPointF origin, const QRawFont &font, const quint32 *indexes, const QPointF *positions,
                            int count, const QBrush &brush)
{
    QGlyphRun run;
    run.setRawFont(font);
    run.setRawData(indexes, positions, count);
    if (brush.style() == Qt::NoBrush) {
        Painter.drawGlyphRun(origin, run);
        return;
    }
    const QPen pen = Painter.pen();
    Painter.setPen(QPen(brush, 0));
    Painter.drawGlyphRun(origin, run);
    Painter.setPen(pen);
}

void TWPPainterSink::TextLine(const QTextLayout &layout, int lineNr, QPointF pos)
{
    layout.lineAt(lineNr).draw(&Painter, pos);
}

void TWPPainterSink::Image(const QRectF &r, const QImage &image, bool lossless)
{
    // a PDF engine stores pictures as JPEG unless told otherwise
    Painter.setRenderHint(QPainter::LosslessImageRendering, lossless);
    Painter.drawImage(r, image);
}
