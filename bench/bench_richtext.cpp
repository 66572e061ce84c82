// Loading a 200-page document into the rich-text control and storing it back: each must
// stay under 300 ms.
#include "QXRichText.h"

#include "QXDataClass.h"
#include "QXDataObject.h"
#include "RPFrame.h"
#include "WPRtfStorage.h"

#include <QApplication>
#include <QTextBlock>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

DataItem gItems[] = {
    {"Popis", QX_RICHTEXT, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_B_POPIS("DC_B_POPIS", 1, gItems);

QApplication &App()
{
    static int argc = 1;
    static char name[] = "bench_richtext";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// About 200 pages of A4 (some 700 000 characters): 1 600 paragraphs of some 430 characters
// with bold words, and a table of 3 × 4 cells every 50 paragraphs.
TWPDocument LongDocument()
{
    TWPDocument d;
    d.Paragraphs().clear();
    TWPCharAttr plain;
    plain.FontNr = static_cast<uint8_t>(d.FontNr("Arial"));
    TWPCharAttr bold = plain;
    bold.Style = afsBold;
    const std::string words = "Oce\xF2ovan\xE1 nemovitost se nach\xE1z\xED v klidn\xE9 \xE8\xE1sti obce, p\xF8\xEDstup je po "
                              "zpevn\xEBn\xE9 komunikaci. ";
    for (int i = 0; i < 1600; ++i) {
        auto p = std::make_unique<TWPParagraph>();
        p->DefaultAttr = plain;
        for (int k = 0; k < 5; ++k) {
            p->Append(words, plain);
            p->Append(std::string("d\xF9le\x9Eit\xE9 "), bold);
        }
        p->Props.Align = TWPAlign::Block;
        d.Paragraphs().push_back(std::move(p));
        if (i % 50 == 49) {
            const int32_t table = d.NewTable("", 108, 0, 0);
            for (int32_t row = 0; row < 4; ++row)
                for (int32_t col = 0; col < 3; ++col) {
                    auto cell = std::make_unique<TWPParagraph>();
                    cell->Append(std::string("bu\xF2ka"), plain);
                    cell->HasCell = true;
                    cell->Props.Flags |= paprIsTable;
                    cell->Cell = {table, row, col, 3000 * (col + 1), 0, {}, 0, 0};
                    d.Paragraphs().push_back(std::move(cell));
                }
        }
    }
    return d;
}

struct TSetup {
    TSetup()
    {
        App();
        RegisterQXDataObject();
        RegisterWPRichText();
        TQXDataClass::RegisterDataClass(&DC_B_POPIS);
        Object.reset(TQXDataClassObject::CreateDCO(&DC_B_POPIS));
        dynamic_cast<TWPRtfStorage *>(Object->GetRichText("Popis"))->Document() = LongDocument();
        Frame = std::make_unique<TQXFrame>(nullptr);
        Frame->Data = Object.get();
        Frame->resize(800, 600);
        Rich = new TQXRichText(Frame.get(), "Popis");
        Rich->setGeometry(0, 0, 800, 600);
    }
    std::unique_ptr<TQXDataObject> Object;
    std::unique_ptr<TQXFrame> Frame;
    TQXRichText *Rich = nullptr;
};

TSetup &Setup()
{
    static TSetup setup;
    return setup;
}

void BM_RichTextLoad200Pages(benchmark::State &state)
{
    TSetup &s = Setup();
    for (auto _ : state) {
        s.Rich->GetData();
        benchmark::DoNotOptimize(s.Rich->document()->blockCount());
    }
}
BENCHMARK(BM_RichTextLoad200Pages)->Unit(benchmark::kMillisecond);

// One paragraph typed into, then stored: the changed paragraph is merged, the others copied.
void BM_RichTextStore200Pages(benchmark::State &state)
{
    TSetup &s = Setup();
    s.Rich->GetData();
    for (auto _ : state) {
        state.PauseTiming();
        QTextCursor c(s.Rich->document()->findBlockByNumber(700));
        c.insertText(QStringLiteral("x"));
        state.ResumeTiming();
        benchmark::DoNotOptimize(s.Rich->SetData(nullptr, sopUser));
    }
}
BENCHMARK(BM_RichTextStore200Pages)->Unit(benchmark::kMillisecond);

}  // namespace
