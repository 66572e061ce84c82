/*
 * Draws a centimetre ruler that keeps step with a rich-text view. Nothing about the text is
 * cached: each paint asks the view for its position, margins, wrap width and scroll value, and
 * scrolling merely requests a new paint. TextWithRuler puts such a ruler and its text into one
 * box, which becomes the parent of both.
 */
#include "WPRuler.h"

#include "QXFormatUnits.h"
#include "QXRichText.h"

#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

TWPRuler::TWPRuler(TQXRichText *text, Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent), FText(text), FOrientation(orientation)
{
    // The font decides the thickness in sizeHint, and the fixed size policy across the ruler makes
    // layouts keep to it.
    setFont(QFont(QStringLiteral("Arial"), 7));
    if (orientation == Qt::Horizontal)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    const QScrollBar *bar = orientation == Qt::Horizontal ? text->horizontalScrollBar() : text->verticalScrollBar();
    // Only the scroll bar along the ruler's own direction matters; scrolling the other way does
    // not move the scale.
    connect(bar, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

QWidget *TWPRuler::TextWithRuler(TQXRichText *text, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *ruler = new TWPRuler(text, Qt::Horizontal, box);
    // The name is derived once, so the text needs its object name before this call.
    ruler->setObjectName(text->objectName() + QStringLiteral(":ruler"));
    column->addWidget(ruler);
    text->setParent(box);
    // The stretch factor gives the text all the height the ruler does not take.
    column->addWidget(text, 1);
    return box;
}

double TWPRuler::PixelsPerCm()
{
    // About 37.8 pixels, which is 567 twips divided by 15.
    return CmToTwips(1.0) / 15.0;
}

int TWPRuler::TextWidthPixels() const
{
    // the view wraps at the text's width plus its margins on both sides
    if (FText->lineWrapMode() != QTextEdit::FixedPixelWidth)
        return 0;
    // A wrap width of 608 with a document margin of 4 leaves 600 pixels for the text.
    return FText->lineWrapColumnOrWidth() - 2 * static_cast<int>(FText->document()->documentMargin());
}

QSize TWPRuler::sizeHint() const
{
    const int thickness = fontMetrics().height() + 8;
    return FOrientation == Qt::Horizontal ? QSize(200, thickness) : QSize(thickness + 4, 200);
}

void TWPRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor paper = palette().color(QPalette::Base), shade = palette().color(QPalette::Mid);
    p.fillRect(rect(), shade);
    const bool horizontal = FOrientation == Qt::Horizontal;
    // where the text's first column (line) is, in this widget's coordinates
    const QWidget *viewport = FText->viewport();
    const int margin = static_cast<int>(FText->document()->documentMargin());
    // Going through global coordinates works wherever ruler and view sit in the window. The scroll
    // value is subtracted below, so start turns negative once the text's beginning has scrolled
    // away.
    const QPoint origin = mapFromGlobal(viewport->mapToGlobal(QPoint(margin, margin)));
    const int start = horizontal ? origin.x() - FText->horizontalScrollBar()->value()
                                 : origin.y() - FText->verticalScrollBar()->value();
    const int length = horizontal ? width() : height();
    int paperEnd = length;
    if (horizontal && TextWidthPixels() > 0)
        paperEnd = start + TextWidthPixels();
    // Two pixels of shade remain along both long edges of the strip.
    if (horizontal)
        p.fillRect(QRect(QPoint(start, 2), QPoint(paperEnd, height() - 3)), paper);
    else
        p.fillRect(QRect(QPoint(2, start), QPoint(width() - 3, length)), paper);
    p.setPen(palette().color(QPalette::Text));
    const double cm = PixelsPerCm();
    const int thickness = horizontal ? height() : width();
    // Marks are counted in half centimetres. With start at -100 the first one is floor(5.29), that
    // is 5, just before the visible edge, so marks scrolled out of sight are skipped.
    const int first = static_cast<int>(std::floor(-start / cm * 2));
    const int last = static_cast<int>(std::ceil((length - start) / cm * 2));
    for (int half = std::max(first, 0); half <= last; ++half) {
        // Each position is rounded from the origin instead of adding a rounded step, so errors do
        // not add up along the ruler.
        const int at = start + static_cast<int>(std::lround(half * cm / 2));
        if (half % 2 == 1) {
            const int tick = thickness / 2;
            if (horizontal)
                p.drawLine(at, tick - 2, at, tick + 2);
            else
                p.drawLine(tick - 2, at, tick + 2, at);
            continue;
        }
        // The text's beginning gets no number; the edge of the paper marks it.
        if (half == 0)
            continue;
        const QString number = QString::number(half / 2);
        const QRect box = horizontal ? QRect(at - 10, 0, 20, thickness) : QRect(0, at - 8, thickness, 16);
        p.drawText(box, Qt::AlignCenter, number);
    }
}
