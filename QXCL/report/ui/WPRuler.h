// The word processor's ruler in centimetres beside a rich-text view.
#pragma once

#include <QWidget>

class TQXRichText;
class QBoxLayout;

// A ruler in centimetres along the text of a rich-text view: 0 at the text's first column
// (or line), the width the text wraps at marked and the rest shaded; it follows the view's
// scrolling.
class TWPRuler : public QWidget {
public:
    TWPRuler(TQXRichText *text, Qt::Orientation orientation, QWidget *parent);
    // Pixels of one centimetre on the screen (the view shows 15 twips a pixel).
    static double PixelsPerCm();
    // The width in pixels the horizontal ruler marks as the text's; 0 when the text wraps at
    // the view's width.
    int TextWidthPixels() const;
    QSize sizeHint() const override;
    // A box holding a horizontal ruler above the text, for a text laid out in a form's grid.
    static QWidget *TextWithRuler(TQXRichText *text, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TQXRichText *FText;
    Qt::Orientation FOrientation;
};
