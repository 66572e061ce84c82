// Spelling of a report: an 8 000-word Czech report marked when its text is shown, and the
// suggestions of the context menu for one misspelt word.
#include "MToolCommands.h"
#include "SpellChecker.h"

#include "QXString.h"
#include "WPDocument.h"
#include "WPQtDocument.h"
#include "WPRtfReader.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

// The words the shipped report templates show (their Czech text without the hidden template
// commands) in their order, taken again until there are 8 000; every hundredth one misspelt
// by swapping two letters.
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
        QTextDocument shown;
        WPToQTextDocument(doc, shown);
        const QString text = shown.toPlainText();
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
    std::unique_ptr<TSpellChecker> checker;
    std::unique_ptr<QTextEdit> edit;
    for (auto _ : state) {
        state.PauseTiming();
        // freeing the dictionaries takes longer than checking: outside the clock too
        edit.reset();
        checker = FreshChecker();
        SpellCheckerInPlace.Set(checker.get());
        edit = std::make_unique<QTextEdit>();
        edit->setPlainText(report);
        state.ResumeTiming();
        AttachSpelling(edit.get());
        benchmark::DoNotOptimize(MarkedWords(edit.get()).size());
    }
    // after the runs: no longer timed
    edit.reset();
    SpellCheckerInPlace.Set(nullptr);
    checker.reset();
    state.counters["words"] = 8000;
}
BENCHMARK(BM_SpellReportOnLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same words through the checker alone (no view): what the dictionaries cost.
void BM_SpellCheckReportWords(benchmark::State &state)
{
    App();
    const QString report = Report();
    std::vector<std::string> words;
    for (const QString &w : report.split(QRegularExpression(QStringLiteral("[^\\p{L}]+")), Qt::SkipEmptyParts))
        words.push_back(w.toStdString());
    std::unique_ptr<TSpellChecker> checker;
    for (auto _ : state) {
        state.PauseTiming();
        checker = FreshChecker();
        state.ResumeTiming();
        int wrong = 0;
        for (const std::string &w : words)
            wrong += checker->Check(w) ? 0 : 1;
        benchmark::DoNotOptimize(wrong);
    }
}
BENCHMARK(BM_SpellCheckReportWords)->Unit(benchmark::kMillisecond)->Iterations(5);

// The context menu's suggestions (the 256-byte list) for words with the usual slips: two
// letters swapped, a missing accent, a letter doubled or left out, a capital at the start.
void BM_SpellSuggest(benchmark::State &state)
{
    std::unique_ptr<TSpellChecker> checker = FreshChecker();
    const char *words[] = {"nemovitsot", "ocenovaní", "přizemí", "stavbba", "příslušentsví", "kanalizacce",
                           "Zahradka", "stojii"};
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(checker->Suggest(words[i++ % std::size(words)]).size());
}
BENCHMARK(BM_SpellSuggest)->Unit(benchmark::kMillisecond);

// A word with nothing one slip away: hunspell's own search of the whole dictionary.
void BM_SpellSuggestFarWord(benchmark::State &state)
{
    std::unique_ptr<TSpellChecker> checker = FreshChecker();
    for (auto _ : state)
        benchmark::DoNotOptimize(checker->Suggest("kvrdlantovka").size());
}
BENCHMARK(BM_SpellSuggestFarWord)->Unit(benchmark::kMillisecond);

}  // namespace
