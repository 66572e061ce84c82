// Fuzz target for the Qt side of the word-processor layer: a hostile RTF document (with
// pictures, tables, huge lengths and sizes) is laid out on pages and painted, and goes
// through the QTextDocument bridge and back.
//
// A crash, a hang, an overflow report or memory far beyond the input's size is a finding.
// Replaying one input: give ASAN_OPTIONS=detect_leaks=0, the leak check at exit does not
// cope with the threads the Qt platform leaves running.
#include "QXException.h"
#include "WPPageRenderer.h"
#include "WPQtDocument.h"
#include "WPRtfReader.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <memory>

// fontconfig keeps its caches until the process ends; that is not ours to free.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libfreetype\n";
}

namespace {

// Pages painted per input: enough to reach headers, footers and split rows.
constexpr int kPagesPainted = 3;

void Render(const TWPDocument &doc)
{
    const TWPPageLayout layout(doc, 50);
    QImage image(120, 170, QImage::Format_RGB32);
    for (int page = 1; page <= std::min(layout.PageCount(), kPagesPainted); ++page) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(120.0 / std::max(1, doc.Page.Width), 120.0 / std::max(1, doc.Page.Width));
        layout.PaintPage(painter, page);
    }
    QTextDocument q;
    WPToQTextDocument(doc, q, nullptr, {1, layout.PageCount()}, 50);
    TWPDocument back;
    WPFromQTextDocument(q, back);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // Font caches are filled once here, not inside the first input.
    TWPDocument warm;
    ReadRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}\\f0 a\\f1 b\\par}", warm);
    Render(warm);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TWPDocument doc;
    try {
        ReadRtf(reinterpret_cast<const char *>(data), size, doc);
    } catch (const EQXException &) {
        return 0;
    }
    Render(doc);
    return 0;
}
