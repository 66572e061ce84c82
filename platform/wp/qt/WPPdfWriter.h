// A PDF file of laid-out pages, written by our own content writer.
//
// Text is one text object per run with its glyphs as two-byte ids in TJ arrays (a position
// written only where the layout moved a glyph off its advance), the fonts embedded as TrueType
// subsets that keep their glyph ids, with the widths and a ToUnicode map for text extraction.
// Fonts without TrueType outlines (CFF) are not embedded: the writer then fails, and the
// caller writes the document another way.
#pragma once

#include "WPPageSink.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct TWPPdfInfo {
    QString Title;
    QString Creator;
};

class TWPPdfWriter final : public TWPPageSink {
public:
    explicit TWPPdfWriter(TWPPdfInfo info);
    ~TWPPdfWriter() override;
    TWPPdfWriter(const TWPPdfWriter &) = delete;
    TWPPdfWriter &operator=(const TWPPdfWriter &) = delete;

    // Starts a page of the size given in twips; the previous one is complete.
    void BeginPage(double width, double height);
    // The whole file; empty when a font could not be embedded or no page was begun.
    QByteArray Finish();
    // A font could not be embedded: what follows is not written.
    bool Failed() const;

    void FillRect(const QRectF &r, const QColor &color) override;
    void Lines(const QLineF *lines, int count, const QPen &pen) override;
    void Glyphs(QPointF origin, const QRawFont &font, const quint32 *indexes, const QPointF *positions, int count,
                const QBrush &brush) override;
    void TextLine(const QTextLayout &layout, int lineNr, QPointF pos) override;
    void Image(const QRectF &r, const QImage &image, bool lossless) override;

private:
    struct TImpl;
    std::unique_ptr<TImpl> D;
};

// The TrueType font of the tables given with only the glyphs used (and the parts of
// composite glyphs) keeping their ids; empty when the tables hold no TrueType outlines.
// table(tag) gives a table's bytes, empty when the font has none.
QByteArray WPTrueTypeSubset(const std::function<QByteArray(const char *tag)> &table, const std::vector<bool> &used);
