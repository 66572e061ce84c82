#include "WPQtText.h"
#include "WPPageSink.h"

#include "Cp1250.h"
#include "PictureLimits.h"
#include "WPFontMap.h"
#include "WPPicture.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImageReader>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>

namespace {

QColor ColorOf(const TWPDocument &doc, uint8_t nr)
{
    const uint32_t rgb = doc.ColorOf(nr);
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

QTextCharFormat WPCharFormat(const TWPDocument &doc, const TWPCharAttr &a, bool pixelTwips)
{
    QTextCharFormat f;
    const std::string &name = doc.FontName(a.FontNr);
    const QString family = QString::fromStdString(WPMapFontName(name.empty() ? std::string("Arial") : name));
    if (pixelTwips) {
        QFont font(family);
        // A half point is ten twips, so the pixel size is exact.
        font.setPixelSize(std::max(1, int(a.Size) * 10));
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setBold(a.Style & afsBold);
        font.setItalic(a.Style & afsItalic);
        font.setUnderline(a.Style & afsUnderline);
        font.setStrikeOut(a.Style & afsStrikeOut);
        f.setFont(font);
    } else {
        f.setFontFamilies({family});
        f.setFontPointSize(a.Size / 2.0);
        f.setFontWeight(a.Style & afsBold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(a.Style & afsItalic);
        f.setFontUnderline(a.Style & afsUnderline);
        f.setFontStrikeOut(a.Style & afsStrikeOut);
    }
    if (a.Style & afsSuper)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (a.Style & afsSub)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (a.Color)
        f.setForeground(ColorOf(doc, a.Color));
    if (a.BKColor)
        f.setBackground(ColorOf(doc, a.BKColor));
    return f;
}

QTextOption::Tab WPTabStop(const TWPTab &t, qreal pos)
{
    QTextOption::TabType type = QTextOption::LeftTab;
    if (t.Kind == TWPTabKind::Right)
        type = QTextOption::RightTab;
    else if (t.Kind == TWPTabKind::Center)
        type = QTextOption::CenterTab;
    else if (t.Kind == TWPTabKind::Decimal)
        type = QTextOption::DelimiterTab;
    return QTextOption::Tab(pos, type, type == QTextOption::DelimiterTab ? QChar(u',') : QChar());
}

std::vector<TWPLeader> WPLineLeaders(const QTextLine &line, const QString &text, const QList<QTextOption::Tab> &stops,
                                     const std::vector<TWPTabFill> &fills, qreal scale, float baseline,
                                     const std::function<QTextCharFormat(int)> &formatAt)
{
    std::vector<TWPLeader> leaders;
    const int end = std::min<int>(line.textStart() + line.textLength(), static_cast<int>(text.size()));
    for (int i = line.textStart(); i < end; ++i) {
        if (text[i] != QLatin1Char('\t'))
            continue;
        const double x1 = line.cursorToX(i), x2 = line.cursorToX(i + 1);
        if (x2 - x1 < 1)
            continue;
        // Qt takes the first stop of its list past the tab's start
        qsizetype stop = 0;
        while (stop < stops.size() && stops[stop].position * scale + line.x() <= x1 + 0.5)
            ++stop;
        if (stop == stops.size() || size_t(stop) >= fills.size() || fills[size_t(stop)] == TWPTabFill::None)
            continue;
        const QTextCharFormat f = formatAt(i);
        TWPLeader l;
        l.X1 = static_cast<float>(x1);
        l.X2 = static_cast<float>(x2);
        l.Baseline = baseline;
        l.Font = f.font();
        l.Fill = fills[size_t(stop)];
        l.Color = f.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : f.foreground().color();
        leaders.push_back(l);
    }
    return leaders;
}

// Leaders as LibreOffice draws them: the fill character repeated up to the stop, in the
// text's font and colour (a PDF then reads as "Úvod.....3" there too); "equals", which it
// does not draw, as Word's double line.
void WPPaintLeaders(TWPPageSink &sink, const std::vector<TWPLeader> &leaders, QPointF origin)
{
    for (const TWPLeader &l : leaders) {
        const double x1 = origin.x() + l.X1, x2 = origin.x() + l.X2, y = origin.y() + l.Baseline;
        // the font's size in the units it is laid out in, set in points or in pixels
        const QRawFont raw = QRawFont::fromFont(l.Font);
        const double em = raw.pixelSize();
        if (l.Fill == TWPTabFill::Equals) {
            const QLineF lines[] = {QLineF(x1, y - em * 0.2, x2, y - em * 0.2),
                                    QLineF(x1, y - em * 0.36, x2, y - em * 0.36)};
            sink.Lines(lines, 2, QPen(l.Color, em * 0.05));
            continue;
        }
        const QChar c = l.Fill == TWPTabFill::Dots         ? QLatin1Char('.')
                        : l.Fill == TWPTabFill::Hyphens    ? QLatin1Char('-')
                        : l.Fill == TWPTabFill::MiddleDots ? QChar(0xB7)
                                                           : QLatin1Char('_');
        const double w = QFontMetricsF(l.Font).horizontalAdvance(c);
        const int n = w > 0 ? static_cast<int>((x2 - x1) / w) : 0;
        if (n <= 0)
            continue;
        const QList<quint32> glyph = raw.glyphIndexesForString(QString(c));
        if (glyph.isEmpty())
            continue;
        // spread over the whole gap: the fill joins the text on both sides
        const double step = (x2 - x1) / n;
        const std::vector<quint32> indexes(static_cast<size_t>(n), glyph.front());
        std::vector<QPointF> positions;
        positions.reserve(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k)
            positions.push_back(QPointF(x1 + k * step, y));
        sink.Glyphs(QPointF(0, 0), raw, indexes.data(), positions.data(), n, QBrush(l.Color));
    }
}

void WPParagraphRuns(const TWPDocument &doc, const TWPParagraph &p, TWPPageFields fields,
                     const std::function<void(const QString &, const TWPCharAttr &)> &text,
                     const std::function<void(const TWPCharAttr &)> &object,
                     const std::function<void(uint32_t)> &footnote, bool showHidden)
{
    const uint32_t leftOut = showHidden ? afsIsFootnote | afsIsInsertpoint : afsHidden | afsIsFootnote | afsIsInsertpoint;
    QString run;
    const TWPCharAttr *runAttr = nullptr;
    auto flush = [&] {
        if (!run.isEmpty() && runAttr)
            text(run, *runAttr);
        run.clear();
    };
    int skipField = 0; // inside a page field: its stored result is replaced
    // whether the run's font is a symbol font, decided once per font and not per character
    int symbolFontNr = -1;
    const std::string *symbolFont = nullptr;
    TWPCharAttr letterAttr; // the run's attribute while it holds a symbol font's letters
    for (size_t i = 0; i < p.Text.size() && i < p.Attrs.size(); ++i) {
        const TWPCharAttr &a = p.Attrs[i];
        const auto ch = static_cast<unsigned char>(p.Text[i]);
        if (a.Style & afsFieldStart) {
            auto f = doc.Fields.find(a.Ref);
            const int value = f == doc.Fields.end()                         ? 0
                              : f->second.Kind == TWPFieldKind::PageNumber ? fields.Page
                              : f->second.Kind == TWPFieldKind::PageCount  ? fields.Pages
                                                                           : 0;
            if (value > 0) {
                flush();
                text(QString::number(value), a);
                skipField = 1;
            } else if (footnote && f != doc.Fields.end() && f->second.Kind == TWPFieldKind::Footnote) {
                flush();
                footnote(a.Ref);
            }
            continue;
        }
        if (a.Style & afsFieldEnd) {
            skipField = 0;
            continue;
        }
        if (skipField || (a.Style & leftOut))
            continue;
        if (a.Style & afsIsObject) {
            flush();
            object(a);
            continue;
        }
        if (a.FontNr != symbolFontNr) {
            symbolFontNr = a.FontNr;
            const std::string &name = doc.FontName(a.FontNr);
            symbolFont = WPIsSymbolFont(name) ? &name : nullptr;
        }
        const char16_t u = ch == '\n' ? char16_t(QChar::LineSeparator)
                           : symbolFont ? WPSymbolChar(*symbolFont, ch)
                                        : cp1250::ToUnicode(ch);
        const TWPCharAttr *use = &a;
        // A letter a symbol font stands for (Greek) is set in the document's text font, as
        // other programs set the letter itself: the symbol font's shapes are for symbols.
        if (symbolFont && u && QChar(u).isLetter() && !WPIsSymbolFont(doc.FontName(0))) {
            TWPCharAttr letter = a;
            letter.FontNr = 0;
            if (runAttr && !(*runAttr == letter))
                flush();
            letterAttr = letter;
            use = &letterAttr;
        } else if (runAttr && !(*runAttr == a)) {
            flush();
        }
        runAttr = use;
        run += QChar(u ? u : u'?');
    }
    flush();
}

namespace {

// A refused picture keeps its place: a grey frame with the reason, 480 pixels wide at 96 dpi.
QImage PlaceholderImage(int height, const QString &text)
{
    QImage image(480, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(96 / 0.0254));
    image.setDotsPerMeterY(qRound(96 / 0.0254));
    image.fill(QColor(235, 235, 235));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(128, 128, 128), 2));
    painter.drawRect(image.rect().adjusted(1, 1, -2, -2));
    QFont font(QString::fromStdString(WPMapFontName("Arial")));
    font.setPixelSize(18);
    painter.setFont(font);
    painter.setPen(QColor(64, 64, 64));
    painter.drawText(image.rect().adjusted(12, 6, -12, -6), Qt::AlignCenter | Qt::TextWordWrap, text);
    return image;
}

// The natural size in twips of a picture of this many pixels: from its header where that is
// a PNG's or a JPEG's, whatever type the document gives it, else at 96 dpi.
void NaturalTwips(const std::string &data, const QByteArray &format, QSize pixels, int32_t &tw, int32_t &th)
{
    const char *type = format == "png" ? "PNG" : format == "jpeg" ? "JPEG" : "";
    if (*type && WPPictureSize(type, data, tw, th) && tw > 0 && th > 0)
        return;
    tw = static_cast<int32_t>(std::min<int64_t>(int64_t(pixels.width()) * 15, INT32_MAX));
    th = static_cast<int32_t>(std::min<int64_t>(int64_t(pixels.height()) * 15, INT32_MAX));
}

}  // namespace

bool TWPPictureBudget::Take(int64_t bytes)
{
    if (bytes < 0 || bytes > WPMaxDocumentPictureBytes - FDecoded)
        return false;
    FDecoded += bytes;
    return true;
}

// The proportions come in a few steps, so that a document of many refused pictures of every
// shape holds a few placeholders (some 7 MB for each text) and not one each.
QImage TWPPictureBudget::Placeholder(double aspect, const QString &text)
{
    static constexpr int kHeights[] = {60, 120, 240, 360, 480, 640, 720, 960};
    const double wanted = 480 * (aspect > 0 ? aspect : 0.75);
    int height = kHeights[0];
    for (const int h : kHeights)
        if (std::abs(std::log(h / wanted)) < std::abs(std::log(height / wanted)))
            height = h;
    QImage &image = FPlaceholders[{height, text}];
    if (image.isNull())
        image = PlaceholderImage(height, text);
    return image;
}

QImage WPPicturePlaceholder()
{
    QImage box(160, 120, QImage::Format_RGB32);
    box.setDotsPerMeterX(qRound(96 / 0.0254));
    box.setDotsPerMeterY(qRound(96 / 0.0254));
    box.fill(QColor(240, 240, 240));
    QPainter p(&box);
    p.setPen(Qt::gray);
    p.drawRect(0, 0, box.width() - 1, box.height() - 1);
    p.drawLine(0, 0, box.width() - 1, box.height() - 1);
    p.drawLine(0, box.height() - 1, box.width() - 1, 0);
    return box;
}

QString WPRefusedPictureText()
{
    return QStringLiteral("Obrázek je příliš velký a nelze jej zobrazit.");
}

QString WPTooManyPicturesText()
{
    return QStringLiteral("Obrázky dokumentu zabírají příliš mnoho paměti, tento obrázek již nelze zobrazit.");
}

QImage WPObjectImage(const TWPDocument &doc, uint32_t ref, int jpegQuality, TWPPictureBudget &budget)
{
    auto it = doc.Objects.find(ref);
    if (it == doc.Objects.end())
        return {};
    const TWPObject &o = it->second;
    // the object stays the text's: shown, it is kept when the paragraph around it is edited
    if (o.Data.empty())
        return WPPicturePlaceholder();
    QByteArray bytes = QByteArray::fromRawData(o.Data.data(), static_cast<qsizetype>(o.Data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize natural = reader.size();
    if (!natural.isValid())
        return WPPicturePlaceholder();
    const double aspect = o.Width > 0 && o.Height > 0 ? double(o.Height) / o.Width : double(natural.height()) / natural.width();
    if (!PictureWithinLimits(natural.width(), natural.height()))
        return budget.Placeholder(aspect, WPRefusedPictureText());
    int32_t tw = o.Width > 0 && o.Height > 0 ? o.Width : o.ContentsWidth;
    int32_t th = o.Width > 0 && o.Height > 0 ? o.Height : o.ContentsHeight;
    if (tw <= 0 || th <= 0)
        NaturalTwips(o.Data, reader.format(), natural, tw, th);
    // each side at the pixels it is shown at: the picture is stretched to its shown size anyway
    const double fit = std::min({1.0, WPMaxPictureWidth / tw, WPMaxPictureHeight / th});
    const QSize decoded(std::clamp(qRound(tw * fit * WPPictureDpi / 1440), 1, natural.width()),
                        std::clamp(qRound(th * fit * WPPictureDpi / 1440), 1, natural.height()));
    // four bytes a pixel as shown, whatever the picture's format: the count checks what it holds
    if (!budget.Take(int64_t(decoded.width()) * decoded.height() * 4))
        return budget.Placeholder(aspect, WPTooManyPicturesText());
    if (decoded != natural)
        reader.setScaledSize(decoded);
    QImage image = reader.read();
    if (image.isNull())
        return WPPicturePlaceholder();
    if (image.depth() > 32)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.size() != natural) {
        // the resolution follows, so that the picture keeps its natural size on the page
        const double dpmX = image.dotsPerMeterX() > 100 ? image.dotsPerMeterX() : 96 / 0.0254;
        const double dpmY = image.dotsPerMeterY() > 100 ? image.dotsPerMeterY() : 96 / 0.0254;
        image.setDotsPerMeterX(std::max(1, qRound(dpmX * image.width() / natural.width())));
        image.setDotsPerMeterY(std::max(1, qRound(dpmY * image.height() / natural.height())));
    }
    if (jpegQuality <= 0 || image.hasAlphaChannel())
        return image;
    // The picture goes to the page as a JPEG of the quality asked for.
    QByteArray jpegBytes;
    QBuffer out(&jpegBytes);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "JPEG", std::clamp(jpegQuality, 1, 100));
    QImage jpeg = QImage::fromData(jpegBytes, "JPEG");
    if (jpeg.isNull())
        return image;
    jpeg.setDotsPerMeterX(image.dotsPerMeterX());
    jpeg.setDotsPerMeterY(image.dotsPerMeterY());
    return jpeg;
}

QSizeF WPObjectSize(const TWPDocument &doc, uint32_t ref, const QImage &image)
{
    auto it = doc.Objects.find(ref);
    if (it != doc.Objects.end()) {
        const TWPObject &o = it->second;
        if (o.Width > 0 && o.Height > 0)
            return QSizeF(o.Width, o.Height);
        if (o.ContentsWidth > 0 && o.ContentsHeight > 0)
            return QSizeF(o.ContentsWidth, o.ContentsHeight);
    }
    if (image.isNull())
        return {};
    // dots per metre -> twips: 1440 twips per inch, 0.0254 m per inch
    const double dpmX = image.dotsPerMeterX() > 100 ? image.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = image.dotsPerMeterY() > 100 ? image.dotsPerMeterY() : 96 / 0.0254;
    return QSizeF(image.width() * 1440 / (dpmX * 0.0254), image.height() * 1440 / (dpmY * 0.0254));
}

QString WPLabelText(const std::string &label)
{
    QString out;
    for (const char ch : label)
        out += QChar(cp1250::ToUnicode(static_cast<unsigned char>(ch)));
    return out;
}

TWPCharAttr WPLabelAttr(const TWPParagraph &p)
{
    TWPCharAttr a = p.Attrs.empty() ? p.DefaultAttr : p.Attrs.front();
    a.Style &= ~(afsIsFootnote | afsIsInsertpoint | afsIsObject | afsFieldStart | afsFieldEnd | afsHidden | afsSuper | afsSub);
    a.Ref = 0;
    return a;
}
