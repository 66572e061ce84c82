// PDF and RTF files of reports and text documents.
#include "ReportOutput.h"

#include "AtomicFile.h"
#include "PrintOptions.h"
#include "QXDataObject.h"
#include "QXFormat.h"
#include "ReportCompose.h"
#include "WPDocument.h"
#include "WPPageRenderer.h"
#include "WPPdfWriter.h"
#include "WPRtfWriter.h"

#include <QDate>

TQXString VyhotoveniText;

namespace {

TQXString TodayText()
{
    const QDate d = QDate::currentDate();
    TQXString t = FormatInt(d.day(), false);
    t += ".";
    t += FormatInt(d.month(), false);
    t += ".";
    t += FormatInt(d.year(), false);
    return t;
}

}  // namespace

TWPDocument PrepareForOutput(const TWPDocument &doc)
{
    TWPDocument out = doc;
    TPageFieldValues values{VyhotoveniText, TodayText(), 0};
    bool pageWords = false;
    for (const auto &[nr, field] : doc.Fields)
        pageWords = pageWords || field.Name.rfind("NP", 0) == 0;
    // The page count in words can change the layout only by a word in a header: lay out with
    // the final texts once more when it did.
    FillPageFields(out, values);
    for (int pass = 0; pageWords && pass < 2; ++pass) {
        const int pages = TWPPageLayout(out).PageCount();
        if (pages == values.Pages)
            break;
        values.Pages = pages;
        out = doc;
        FillPageFields(out, values);
    }
    return out;
}

int PrintReport(const TWPDocument &doc, QPagedPaintDevice &device, TQXDataObject &options, int jpegQuality)
{
    TPageSelection pages;
    if (!PageSelectionOf(options, pages))
        return 0;
    TWPPrintJob job(device, jpegQuality);
    const int copies = options.GetByte("POCET_KOPII");
    for (int i = 1; i <= copies; ++i) {
        VyhotoveniText = FormatInt(i, false);
        job.AddPages(PrepareForOutput(doc), [&](int page) { return pages.Contains(page); });
    }
    return job.Finish() ? job.Pages() : 0;
}

TQXString CannotWriteMessage(const std::string &path)
{
    return Utf8ToQX("Do souboru " + path + " nelze zapsat. Pravděpodobně je soubor používán jiným programem.");
}

bool WriteReportPdf(const TWPDocument &doc, const std::string &path, int jpegQuality, TQXString &error)
{
    const TWPDocument out = PrepareForOutput(doc);
    // The pages are made in memory and the file replaced only when they are complete.
    QByteArray bytes;
    const int pages = WPPdfBytes(out, bytes, {QStringLiteral("Posudek"), QStringLiteral("Valmero")}, jpegQuality);
    if (pages <= 0 || !os::WriteFileAtomic(path, bytes.constData(), static_cast<size_t>(bytes.size()))) {
        error = CannotWriteMessage(path);
        return false;
    }
    return true;
}

bool WriteReportRtf(const TWPDocument &doc, const std::string &path, TQXString &error)
{
    const std::string rtf = WriteRtf(PrepareForOutput(doc));
    if (!os::WriteFileAtomic(path, rtf.data(), rtf.size())) {
        error = CannotWriteMessage(path);
        return false;
    }
    return true;
}
