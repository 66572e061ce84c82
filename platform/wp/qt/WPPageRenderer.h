// Pages of a word-processor document on a printer or in a PDF file.
//
// The body is laid out on the page's text area (page size less margins); each page
// gets the header and footer that apply to it (first, odd/even or all pages), with
// page-number and page-count fields filled in.
#pragma once

#include "WPDocument.h"

#include <functional>
#include <memory>
#include <string>

class QPagedPaintDevice;
class QByteArray;
class QPainter;
struct TWPPdfInfo;
class TWPPageSink;

// The document laid out on pages, in twips. Each page paints only what lies on it.
class TWPPageLayout {
public:
    TWPPageLayout(const TWPDocument &doc, int jpegQuality = 0);
    ~TWPPageLayout();
    int PageCount() const;
    // The page setup of page 1..PageCount(): that of the section the page belongs to.
    TWPPageSetup PageSetup(int page) const;
    // Paints page 1..PageCount() with its header and footer; the painter's unit is a
    // twip and its origin the page's top left corner.
    void PaintPage(QPainter &painter, int page) const;
    void PaintPage(TWPPageSink &sink, int page) const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> D;
};

// One print on one device (a QPrinter or QPdfWriter set up by the caller): the chosen pages of
// one document or more (the copies of a print) one after another, each on its own sheet in the
// page size of its section. Nothing reaches the device until a page is painted.
class TWPPrintJob {
public:
    explicit TWPPrintJob(QPagedPaintDevice &device, int jpegQuality = 0);
    ~TWPPrintJob();
    TWPPrintJob(const TWPPrintJob &) = delete;
    TWPPrintJob &operator=(const TWPPrintJob &) = delete;
    // Paints the pages of doc that wanted(page) accepts (empty: every page); returns how many.
    int AddPages(const TWPDocument &doc, const std::function<bool(int page)> &wanted = {});
    // Ends the print; false when the device refused to be painted on.
    bool Finish();
    int Pages() const { return FPages; }

private:
    QPagedPaintDevice &FDevice;
    int FJpegQuality;
    std::unique_ptr<QPainter> FPainter;
    bool FFailed = false;
    int FPages = 0;
};

// Renders every page on the device. Returns the page count; 0 when the device refused.
int WPRenderPages(const TWPDocument &doc, QPagedPaintDevice &device, int jpegQuality = 0);
// Writes a PDF file; jpegQuality 1..100 re-encodes opaque pictures as JPEG of that quality.
// Returns the page count; 0 when the file cannot be written.
int WPWritePdf(const TWPDocument &doc, const std::string &path, int jpegQuality = 0);
// The document as a PDF file of our own writer; empty when one of its fonts cannot be embedded.
// pages: where the page count goes.
QByteArray WPOwnPdf(const TWPDocument &doc, const TWPPdfInfo &info, int jpegQuality = 0, int *pages = nullptr);
// The document as a PDF file: our own writer's, or Qt's where a font needs it. Returns the page
// count; 0 when nothing could be written.
int WPPdfBytes(const TWPDocument &doc, QByteArray &bytes, const TWPPdfInfo &info, int jpegQuality = 0);
