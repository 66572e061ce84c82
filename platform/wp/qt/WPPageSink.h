// Where a laid-out page is painted: a QPainter (screen, printer) or our own PDF writer.
//
// The page renderer paints through these few calls only. Coordinates are twips from the
// page's top left corner.
#pragma once

#include <QBrush>
#include <QColor>
#include <QLineF>
#include <QPen>
#include <QPointF>
#include <QRawFont>
#include <QRectF>

class QImage;
class QPainter;
class QTextLayout;

class TWPPageSink {
public:
    virtual ~TWPPageSink() = default;
    virtual void FillRect(const QRectF &r, const QColor &color) = 0;
    // Straight lines of one pen (its colour, width, cap and dashes).
    virtual void Lines(const QLineF *lines, int count, const QPen &pen) = 0;
    // Glyphs at origin + their positions (baseline points); brush NoBrush: the text's default
    // colour (black).
    virtual void Glyphs(QPointF origin, const QRawFont &font, const quint32 *indexes, const QPointF *positions,
                        int count, const QBrush &brush) = 0;
    // A line of text with decorations, backgrounds or raised text, as QTextLine::draw paints it.
    virtual void TextLine(const QTextLayout &layout, int lineNr, QPointF pos) = 0;
    // lossless: kept without loss in a PDF (else opaque pictures may be stored as JPEG)
    virtual void Image(const QRectF &r, const QImage &image, bool lossless) = 0;
};

// Paints on a QPainter, as the renderer always did.
class TWPPainterSink final : public TWPPageSink {
public:
    explicit TWPPainterSink(QPainter &painter) : Painter(painter) {}
    void FillRect(const QRectF &r, const QColor &color) override;
    void Lines(const QLineF *lines, int count, const QPen &pen) override;
    void Glyphs(QPointF origin, const QRawFont &font, const quint32 *indexes, const QPointF *positions, int count,
                const QBrush &brush) override;
    void TextLine(const QTextLayout &layout, int lineNr, QPointF pos) override;
    void Image(const QRectF &r, const QImage &image, bool lossless) override;

private:
    QPainter &Painter;
};
