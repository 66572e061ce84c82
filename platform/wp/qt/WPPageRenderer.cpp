#include "WPPageRenderer.h"

#include "WPQtDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace {

const TWPParagraphs *BlockFor(const TWPDocument &doc, int page, bool header)
{
    using K = TWPHeaderKind;
    const K first = header ? K::HeaderFirst : K::FooterFirst;
    const K odd = header ? K::HeaderOdd : K::FooterOdd;
    const K even = header ? K::HeaderEven : K::FooterEven;
    const K all = header ? K::HeaderAll : K::FooterAll;
    auto find = [&](K k) -> const TWPParagraphs * {
        auto it = doc.HeaderFooter.find(k);
        return it == doc.HeaderFooter.end() ? nullptr : &it->second;
    };
    if (page == 1 && doc.Page.TitlePage)
        return find(first);
    if (const TWPParagraphs *b = find(page % 2 ? odd : even))
        return b;
    return find(all);
}

}  // namespace

int WPRenderPages(const TWPDocument &doc, QPagedPaintDevice &device, int jpegQuality)
{
    const TWPPageSetup &pg = doc.Page;
    const QPageSize size(QSizeF(pg.Width / 20.0, pg.Height / 20.0), QPageSize::Point, QString(), QPageSize::ExactMatch);
    device.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));

    const double contentWidth = std::max(1440, pg.Width - pg.MarginLeft - pg.MarginRight);
    const double contentHeight = std::max(1440, pg.Height - pg.MarginTop - pg.MarginBottom);
    QTextDocument body;
    WPToQTextDocument(doc, body, nullptr, {}, jpegQuality);
    body.setPageSize(QSizeF(contentWidth, contentHeight));
    const int pages = std::max(1, body.pageCount());

    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    // Layout units are twips.
    const double scale = device.logicalDpiX() / 1440.0;
    painter.scale(scale, device.logicalDpiY() / 1440.0);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            static_cast<QPagedPaintDevice &>(device).newPage();
        painter.save();
        painter.translate(pg.MarginLeft, pg.MarginTop - (page - 1) * contentHeight);
        const QRectF clip(0, (page - 1) * contentHeight, contentWidth, contentHeight);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = clip;
        painter.setClipRect(clip);
        body.documentLayout()->draw(&painter, ctx);
        painter.restore();
        for (const bool header : {true, false}) {
            const TWPParagraphs *block = BlockFor(doc, page, header);
            if (!block)
                continue;
            QTextDocument part;
            WPToQTextDocument(doc, part, block, {page, pages}, jpegQuality);
            part.setTextWidth(contentWidth);
            const double height = part.size().height();
            const double top = header ? pg.HeaderY : pg.Height - pg.FooterY - height;
            painter.save();
            painter.translate(pg.MarginLeft, top);
            part.drawContents(&painter);
            painter.restore();
        }
    }
    painter.end();
    return pages;
}

int WPWritePdf(const TWPDocument &doc, const std::string &path, int jpegQuality)
{
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(1440);
    writer.setCreator(QStringLiteral("Valmero"));
    return WPRenderPages(doc, writer, jpegQuality);
}
