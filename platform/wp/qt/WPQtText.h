// Text of word-processor paragraphs as Qt sees it: character formats, the shown
// characters (symbol fonts, soft breaks, page fields) and the pictures.
//
// Shared by the QTextDocument bridge and the page layout, so that the screen and the
// printed page show the same characters.
#pragma once

#include "WPDocument.h"
#include "WPQtDocument.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QTextCharFormat>
#include <QTextOption>

#include <functional>
#include <map>
#include <utility>
#include <vector>

class QPainter;
class TWPPageSink;
class QTextLine;

// Layout units of the bridge: QTextDocument scales its lengths (margins, table widths,
// tab stops, image sizes) by the device's dots per inch over 96, so on the 1440-dpi
// layout device one unit given is 15 twips.
inline constexpr double WPTwipsPerQtUnit = 15.0;
// Lengths are held within the largest page a word processor offers (22 inches): Qt's text
// layout computes in 26.6 fixed point, and a damaged file's length must not overflow it.
inline constexpr double WPMaxTwips = 31680;
inline double WPLength(double twips, double lo = -WPMaxTwips, double hi = WPMaxTwips)
{
    return twips < lo ? lo : twips > hi ? hi : twips;
}

// The character format of an attribute. pixelTwips: the font size is set in pixels of
// one twip (the page layout, which measures in twips on any device); otherwise in points.
QTextCharFormat WPCharFormat(const TWPDocument &doc, const TWPCharAttr &a, bool pixelTwips);

// A tab stop as Qt lays it out, at pos (in the caller's units); decimal stops align on
// the Czech decimal comma.
QTextOption::Tab WPTabStop(const TWPTab &t, qreal pos);

// The fill a tab leaves before a stop with a leader, on a line: from X1 to X2 (the line
// layout's coordinates), drawn on the baseline in the text's font and colour.
struct TWPLeader {
    float X1 = 0, X2 = 0, Baseline = 0;
    TWPTabFill Fill = TWPTabFill::None;
    QFont Font;
    QColor Color;
};

// The leaders of a line's tabs. stops: the stops the line was laid out with, as Qt takes
// them (counted from the line's start, times scale in the line's units), fills: the fill of
// each. formatAt: the character format at a position of text.
std::vector<TWPLeader> WPLineLeaders(const QTextLine &line, const QString &text, const QList<QTextOption::Tab> &stops,
                                     const std::vector<TWPTabFill> &fills, qreal scale, float baseline,
                                     const std::function<QTextCharFormat(int)> &formatAt);
// Paints leaders of a line whose layout origin is at origin.
void WPPaintLeaders(TWPPageSink &sink, const std::vector<TWPLeader> &leaders, QPointF origin);

// Walks the shown content of a paragraph: text runs of one attribute (soft breaks as
// U+2028, symbol bytes as their stand-ins, page fields filled in when given) and
// object characters. Markers and field delimiters are left out, hidden text too unless
// showHidden. footnote is told the field number of each footnote mark where the mark begins.
void WPParagraphRuns(const TWPDocument &doc, const TWPParagraph &p, TWPPageFields fields,
                     const std::function<void(const QString &, const TWPCharAttr &)> &text,
                     const std::function<void(const TWPCharAttr &)> &object,
                     const std::function<void(uint32_t)> &footnote = {}, bool showHidden = false);

// A list label as shown (Windows-1250 to Unicode) and the attribute it is drawn in: that
// of the paragraph's first character, or of its mark when it is empty.
QString WPLabelText(const std::string &label);
TWPCharAttr WPLabelAttr(const TWPParagraph &p);

// Pictures are decoded at no more pixels than their shown size needs at this resolution,
// a page (A4) at most: the layout shows none larger than its column.
inline constexpr double WPPictureDpi = 200;
inline constexpr double WPMaxPictureWidth = 11906, WPMaxPictureHeight = 16838;
// What the pictures of one document hold decoded together, in one view or one layout of it:
// some fifty photographs a page wide, or one picture at the largest size a picture may have.
// A hundred pictures of a few hundred bytes each could otherwise hold gigabytes.
inline constexpr int64_t WPMaxDocumentPictureBytes = 256ll << 20;

// The pictures one view or layout of a document has decoded, against WPMaxDocumentPictureBytes;
// the placeholders of refused pictures are made once per shape and shared.
class TWPPictureBudget {
public:
    // Bytes of the pictures decoded so far.
    int64_t Decoded() const { return FDecoded; }
    // Whether a picture of this many bytes still fits; counted when it does.
    bool Take(int64_t bytes);
    // A grey frame with text, in about the proportions height / width.
    QImage Placeholder(double aspect, const QString &text);

private:
    int64_t FDecoded = 0;
    std::map<std::pair<int, QString>, QImage> FPlaceholders;
};

// The box a picture that cannot be decoded shows in its place, in the picture slots and in rich
// text alike: light grey, framed and crossed, 160 by 120 pixels at 96 dpi.
QImage WPPicturePlaceholder();

// The picture of an object character (null when the text holds no such object; the placeholder
// box when the object has no picture or its picture cannot be decoded), at the
// pixels its shown size needs on either side; a picture whose header claims more pixels than
// pictures may have gives a placeholder that tells so (WPRefusedPictureText), so does one past
// what the document's pictures may hold (WPTooManyPicturesText). The natural size comes from
// the picture's bytes, whatever type the document gives it. jpegQuality 1..100 re-encodes
// opaque pictures as JPEG.
QImage WPObjectImage(const TWPDocument &doc, uint32_t ref, int jpegQuality, TWPPictureBudget &budget);
QString WPRefusedPictureText();
QString WPTooManyPicturesText();
// The shown size of an object in twips: its stored size, else its natural size, else the
// picture's own size at its resolution (96 dpi when it has none).
QSizeF WPObjectSize(const TWPDocument &doc, uint32_t ref, const QImage &image);
