// Spelling of a report: an 8 000-word Czech report marked when its text is shown, and the
// suggestions of the context menu for one misspelt word.
#include "MToolCommands.h"
#include "SpellChecker.h"

#include "QXString.h"
#include "WPDocument.h"
#include "WPRtfReader.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

QApplication &App()
{
    static int argc = 1;
    static char name[] = "bench_spelling";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// The words of the shipped report templates (real Czech report text) in their order, taken
// again until there are 8 000; every hundredth one misspelt by swapping two letters.
QString Report()
{
    QStringList words;
    for (const auto &file : std::filesystem::directory_iterator(VALMERO_BENCH_DATA_DIR "/report")) {
        if (file.path().extension() != ".rtf")
            continue;
        std::ifstream in(file.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        TWPDocument doc;
        ReadRtf(bytes.str(), doc);
        const QString text = QString::fromStdString(QXToUtf8(TQXString(doc.GetText(0, doc.GetCharCount(true)).c_str())));
        for (const QString &w : text.split(QRegularExpression(QStringLiteral("[^\\p{L}]+")), Qt::SkipEmptyParts))
            if (w.size() > 1)
                words << w;
    }
    QStringList report;
    for (int i = 0; i < 8000 && !words.isEmpty(); ++i) {
        QString w = words[i % words.size()];
        if (i % 100 == 99 && w.size() > 3)
            std::swap(w[1], w[2]);
        report << w;
    }
    QString text;
    for (int i = 0; i < report.size(); ++i)
        text += report[i] + (i % 15 == 14 ? QStringLiteral(".\n") : QStringLiteral(" "));
    return text;
}

std::unique_ptr<TSpellChecker> FreshChecker()
{
    return std::make_unique<TSpellChecker>(SystemDictionaryBase("cs_CZ"), std::string(), MakerDictionaryPath());
}

// A fresh checker for every run (its answers are not yet known), the dictionaries read before
// the clock starts: the time is that of marking the text the moment it is shown.
void BM_SpellReportOnLoad(benchmark::State &state)
{
    App();
    const QString report = Report();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TSpellChecker> checker = FreshChecker();
        SpellCheckerInPlace.Set(checker.get());
        QTextEdit edit;
        edit.setPlainText(report);
        state.ResumeTiming();
        AttachSpelling(&edit);
        benchmark::DoNotOptimize(MarkedWords(&edit).size());
        state.PauseTiming();
        SpellCheckerInPlace.Set(nullptr);
        state.ResumeTiming();
    }
    state.counters["words"] = 8000;
}
BENCHMARK(BM_SpellReportOnLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

// The context menu's suggestions (the 256-byte list) for misspelt report words.
void BM_SpellSuggest(benchmark::State &state)
{
    std::unique_ptr<TSpellChecker> checker = FreshChecker();
    const char *words[] = {"nemovitsot", "ocenovaní", "přizemí", "stavbba", "příslušentsví", "podlahovky"};
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(checker->Suggest(words[i++ % std::size(words)]).size());
}
BENCHMARK(BM_SpellSuggest)->Unit(benchmark::kMillisecond);

}  // namespace
