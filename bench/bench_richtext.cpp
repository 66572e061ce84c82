// Loading a 200-page document into the rich-text control and storing it back: each must
// stay under 300 ms. A text document at the bounds of what a file may hold opens in the
// control (read, shown and laid out, as the text window does) in under 5 s of processor time;
// so does one of as many one-character format runs as a file may have. One long paragraph and
// one long table open in the shown control in under 2 s.
// Pasted or opened, megabytes of text are measured until the last paragraph is laid out: the
// longest the window does not answer (under 100 ms), the processor time to the whole layout
// (under 5 s), the memory it holds more (under 20 times the text) and the typing afterwards (99th
// percentile under 16 ms). A save of a text of a long table takes under 1 s, in proportion to
// its rows.
// bench_richtext --open file [--shown]: that opening of a file, for /usr/bin/time.
#include "BenchMain.h"
#include "QXRichText.h"
#include "Samples.h"

#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXMessageSink.h"
#include "RPFrame.h"
#include "Streams.h"
#include "WPRtfReader.h"
#include "WPRtfStorage.h"
#include "WPRtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>
#include <QTextBlock>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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
    // never destroyed: torn down among the exit handlers after a window was shown, it crashed
    static auto *app = new QApplication(argc, argv);
    return *app;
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

// The application and the classes, once for all benchmarks.
void Register()
{
    static const bool done = [] {
        App();
        RegisterQXDataObject();
        RegisterWPRichText();
        TQXDataClass::RegisterDataClass(&DC_B_POPIS);
        return true;
    }();
    (void)done;
}

struct TSetup {
    TSetup()
    {
        Register();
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

// A file opened as the text window opens it: read (refused past the bounds), put into the
// control and laid out whole. shown: the control is on the screen while the text goes in, as
// in the text window, and the text is open when its first screen is painted (the view lays
// the rest out in steps while the window answers). False when the file was refused.
bool OpenInControl(const std::string &path, std::string &refusal, bool shown = false)
{
    Register();
    std::unique_ptr<TQXDataObject> object(TQXDataClassObject::CreateDCO(&DC_B_POPIS));
    try {
        TFileStream file(path, fmOpenRead);
        LoadDocument(file, dynamic_cast<TWPRtfStorage *>(object->GetRichText("Popis"))->Document());
    } catch (const std::exception &e) {
        refusal = e.what();
        return false;
    }
    TQXFrame frame(nullptr);
    frame.Data = object.get();
    frame.resize(800, 600);
    auto *rich = new TQXRichText(&frame, "Popis");
    rich->setGeometry(0, 0, 800, 600);
    if (shown) {
        frame.show();
        QApplication::processEvents();
    }
    rich->GetData();
    QApplication::processEvents();
    if (!shown)
        benchmark::DoNotOptimize(rich->document()->documentLayout()->documentSize());
    benchmark::DoNotOptimize(rich->grab());
    return true;
}

// Files at the bounds: 0 plain text of as much text as a file may hold, in lines of 104
// characters; 1 the same text as RTF; 2 as many empty lines as a file may have; 3 as much text
// in as many lines.
const std::string &BoundFile(int kind)
{
    static std::map<int, std::string> files;
    std::string &path = files[kind];
    if (!path.empty())
        return path;
    path = (std::filesystem::temp_directory_path() / ("bench_richtext_bound" + std::to_string(kind) + (kind == 1 ? ".rtf" : ".txt")))
               .string();
    std::string line = "Oce\xF2ovan\xE1 nemovitost se nach\xE1z\xED v klidn\xE9 \xE8\xE1sti obce, p\xF8\xEDstup je po "
                       "zpevn\xEBn\xE9 komunikaci, parc. \xE8. 1234/5.";
    const size_t lines = kind >= 2 ? WPMaxParagraphs - 1 : WPMaxTextBytes / (line.size() + 2) - 1;
    if (kind == 2)
        line.clear();
    else if (kind == 3)
        line = std::string(WPMaxTextBytes / lines - 2, 'a');
    std::string text = kind == 1 ? "{\\rtf1\\ansi\\ansicpg1250 " : "";
    text.reserve(lines * (line.size() + 6) + 64);
    for (size_t i = 0; i < lines; ++i)
        text += line + (kind == 1 ? "\\par\n" : "\r\n");
    if (kind == 1)
        text += "}";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The figure the bounds were set for: a file at them opens in under 5 s of processor time.
void BM_OpenTextAtTheBound(benchmark::State &state)
{
    const std::string &path = BoundFile(static_cast<int>(state.range(0)));
    std::string refusal;
    for (auto _ : state)
        if (!OpenInControl(path, refusal))
            state.SkipWithError(refusal.c_str());
}
BENCHMARK(BM_OpenTextAtTheBound)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

// Text of one-character runs (bold and italic in turn): 0 as many as a file may hold, in lines
// of 100 characters; 1 the text bound's worth (8 MB), which took the text window 52 s and 644 MB
// before runs were bounded, now refused.
void BM_OpenOneCharacterRuns(benchmark::State &state)
{
    const bool past = state.range(0) != 0;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("bench_richtext_runs" + std::to_string(state.range(0)) + ".rtf")).string();
    {
        const size_t runs = past ? WPMaxTextBytes - 16 : WPMaxFormatRuns;
        std::string rtf = "{\\rtf1\\ansi ";
        rtf.reserve(runs * 7 + runs / 100 * 6 + 8);
        for (size_t i = 0; i < runs; ++i)
            rtf += i % 100 == 99 ? (i % 2 ? "{\\i b}\\par " : "{\\b a}\\par ") : (i % 2 ? "{\\i b}" : "{\\b a}");
        std::ofstream(path, std::ios::binary) << rtf << "}";
    }
    std::string refusal;
    bool opened = false;
    for (auto _ : state)
        opened = OpenInControl(path, refusal);
    state.counters["opened"] = opened;
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenOneCharacterRuns)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);

// One paragraph of 0 35 000 words (210 KB) or 1 70 000 tabs (280 KB), or 2 a table of 30 000
// rows (2.2 MB), opened in the shown control: each ran for minutes (the table 126 s) before the
// view was laid out once, for the screen, long tables in parts and in steps.
void BM_OpenLongParagraphShown(benchmark::State &state)
{
    const int kind = static_cast<int>(state.range(0));
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("bench_richtext_long" + std::to_string(kind) + (kind == 2 ? ".rtf" : ".txt")))
                                 .string();
    {
        std::string text;
        if (kind == 2) {
            text = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}";
            for (int row = 0; row < 30000; ++row)
                text += "\\trowd\\cellx2000\\cellx4000\\cellx6000\\intbl \\'f8\\'e1dek " + std::to_string(row) +
                        "\\cell plocha\\cell 12,5 m\\'b2\\cell\\row\n";
            text += "\\pard konec\\par}";
        } else {
            for (int i = 0; i < (kind == 0 ? 35000 : 70000); ++i)
                text += kind == 0 ? "slovo " : "abc\t";
        }
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string refusal;
    for (auto _ : state)
        if (!OpenInControl(path, refusal, true))
            state.SkipWithError(refusal.c_str());
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenLongParagraphShown)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

// --- until the layout is done ------------------------------------------------------------------

using programbench::Percentile;
using programbench::ThreadCpuMicroseconds;

long StatusKb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0)
            return std::atol(line.c_str() + n);
    return 0;
}

// The process's peak memory starts again from what it holds now.
void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

bool LaidOut(const QTextDocument &doc)
{
    const QTextBlock last = doc.lastBlock();
    return last.layout() && last.layout()->lineCount() > 0;
}

// What the way of a text into the shown control costs, from the action (a paste, an opening: one
// event of the window) until its last paragraph is laid out, the event loop running meanwhile as
// the window's: processor time to the whole layout; the longest the loop stayed in one turn, the
// action itself included, which is the longest the window did not answer; the memory held at the
// peak more than before the action; and afterwards the processor time of each of 200 keys typed
// (fewer when they take more than a minute).
struct TLayoutFigures {
    double ToLaidOutMs = 0, LongestTurnMs = 0, PeakGrowthMB = 0, TypingP99Ms = 0;
    int KeysTyped = 0;
};

TLayoutFigures MeasureUntilLaidOut(TQXRichText &rich, const std::function<void()> &action)
{
    TLayoutFigures f;
    ResetPeakMemory();
    const long before = StatusKb("VmRSS:");
    const double start = ThreadCpuMicroseconds();
    action();
    double turn = ThreadCpuMicroseconds() - start;
    double longest = turn;
    // wakes the loop while Qt's layout steps wait for their timer
    QTimer wake;
    wake.start(50);
    while (!LaidOut(*rich.document())) {
        const double t = ThreadCpuMicroseconds();
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        turn = ThreadCpuMicroseconds() - t;
        longest = std::max(longest, turn);
        if (ThreadCpuMicroseconds() - start > 600e6)
            break; // ten minutes: reported as they are
    }
    f.ToLaidOutMs = (ThreadCpuMicroseconds() - start) / 1000;
    f.LongestTurnMs = longest / 1000;
    f.PeakGrowthMB = static_cast<double>(StatusKb("VmHWM:") - before) / 1024;
    std::vector<double> keys;
    // a minute of typing at the most: a key in one long paragraph lays the paragraph out anew
    const double typing = ThreadCpuMicroseconds();
    for (int i = 0; i < 200 && ThreadCpuMicroseconds() - typing < 60e6; ++i) {
        const double t = ThreadCpuMicroseconds();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&rich, &press);
        QApplication::sendEvent(&rich, &release);
        QApplication::processEvents();
        keys.push_back(ThreadCpuMicroseconds() - t);
    }
    f.TypingP99Ms = Percentile(keys, 0.99) / 1000;
    f.KeysTyped = static_cast<int>(keys.size());
    return f;
}

void Report(benchmark::State &state, const TLayoutFigures &f, TQXRichText &rich, bool refused, double textMB)
{
    state.counters["laid_out_ms"] = f.ToLaidOutMs;
    state.counters["longest_turn_ms"] = f.LongestTurnMs;
    state.counters["peak_growth_MB"] = f.PeakGrowthMB;
    state.counters["growth_per_text"] = textMB > 0 ? f.PeakGrowthMB / textMB : 0;
    state.counters["typing_p99_ms"] = f.TypingP99Ms;
    state.counters["keys"] = f.KeysTyped;
    state.counters["refused"] = refused;
    state.counters["paragraphs"] = static_cast<double>(rich.StoredText().CountParagraphs());
}

// A text field shown as a frame shows it, 800 by 600 pixels, holding the RTF given.
struct TShownField {
    explicit TShownField(const std::string &rtf)
    {
        Register();
        Object.reset(TQXDataClassObject::CreateDCO(&DC_B_POPIS));
        if (!rtf.empty())
            Object->GetRichText("Popis")->SetRtf(rtf);
        Frame = std::make_unique<TQXFrame>(nullptr);
        Frame->Data = Object.get();
        Frame->resize(800, 600);
        Rich = new TQXRichText(Frame.get(), "Popis");
        Rich->setGeometry(0, 0, 800, 600);
        Frame->show();
    }
    std::unique_ptr<TQXDataObject> Object;
    std::unique_ptr<TQXFrame> Frame;
    TQXRichText *Rich = nullptr;
};

// The texts pasted: 0 10 MB in lines of some 120 characters (fewer paragraphs than a text may
// hold), 1 10 MB of short lines (815 000, more than a text may hold), 2 one paragraph of words
// at the file's text bound (7.8 MB), 3 a word of 1 MB.
QString PastedText(int kind)
{
    QString text;
    const qsizetype size = kind == 2 ? qsizetype(WPMaxTextBytes) - 4096 : kind == 3 ? 1 << 20 : 10 << 20;
    text.reserve(size + 128);
    const QString line = QStringLiteral(
        "Oceňovaná stavba stojí na pozemku, nemovitost se nachází v klidné části obce, přístup je po zpevněné komunikaci, č. ");
    for (int i = 0; text.size() < size; ++i) {
        switch (kind) {
        case 0:
            text += line + QString::number(i) + QLatin1Char('\n');
            break;
        case 1:
            text += QStringLiteral("radek ") + QString::number(i) + QLatin1Char('\n');
            break;
        case 2:
            text += QStringLiteral("slovo ");
            break;
        default:
            text += QStringLiteral("slovo");
            break;
        }
    }
    return text;
}

// Pasted with Ctrl+V between two letters of a short text in a shown control (the pasted text
// takes the default font), into an appraisal's text field and into a text document's text (the
// text window keeps a file's bounds), measured until the layout is done.
void BM_PasteUntilLaidOut(benchmark::State &state)
{
    const int kind = static_cast<int>(state.range(0));
    const bool textWindow = state.range(1) != 0;
    const QString text = PastedText(kind);
    Register();
    for (auto _ : state) {
        state.PauseTiming();
        TShownField field("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard zac\\par\\pard konec\\par}");
        TQXRichText *rich = field.Rich;
        rich->KeepsFileBounds = textWindow;
        rich->GetData();
        rich->setFocus();
        QTextCursor at(rich->document());
        at.setPosition(2);
        rich->setTextCursor(at);
        QApplication::clipboard()->setText(text);
        QApplication::processEvents();
        bool refused = false;
        TQXMessageSinkGuard sink([&refused](const TQXString &, const TQXString &, unsigned flags) {
            refused = true;
            return QXDefaultButton(flags);
        });
        state.ResumeTiming();
        const TLayoutFigures f = MeasureUntilLaidOut(*rich, [rich] { rich->paste(); });
        state.PauseTiming();
        rich->SetData(nullptr, sopUser);
        Report(state, f, *rich, refused, static_cast<double>(text.size()) / (1 << 20));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteUntilLaidOut)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->ArgNames({"text", "window"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Line i of an appraisal's description as an RTF paragraph: 121 characters and the number.
std::string LineRtf(int i)
{
    return "\\pard Oce\\'f2ovan\\'e1 stavba stoj\\'ed na pozemku, nemovitost se nach\\'e1z\\'ed v klidn\\'e9 "
           "\\'e8\\'e1sti obce, p\\'f8\\'edstup je po zpevn\\'ecn\\'e9 komunikaci, parc. \\'e8. " +
           std::to_string(i) + "\\par\n";
}

// Files opened in the shown control as the text window opens them, until the layout is done: 0 a
// 10 MB RTF file of lines (some 8 MB of text in 70 000 paragraphs), 1 one paragraph of words at
// the text bound.
void BM_OpenUntilLaidOut(benchmark::State &state)
{
    const int kind = static_cast<int>(state.range(0));
    const std::string path =
        (std::filesystem::temp_directory_path() / ("bench_richtext_layout" + std::to_string(kind) + ".rtf")).string();
    size_t textBytes = 0;
    {
        std::string rtf = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}";
        if (kind == 0) {
            for (int i = 0; rtf.size() < (10u << 20) - 64; ++i) {
                rtf += LineRtf(i);
                textBytes += 121 + std::to_string(i).size();
            }
        } else {
            rtf += "\\pard ";
            while (textBytes < WPMaxTextBytes - 4096) {
                rtf += "slovo ";
                textBytes += 6;
            }
            rtf += "\\par";
        }
        std::ofstream(path, std::ios::binary) << rtf << "}";
    }
    for (auto _ : state) {
        TShownField field("");
        QApplication::processEvents();
        std::string refusal;
        const TLayoutFigures f = MeasureUntilLaidOut(*field.Rich, [&] {
            try {
                TFileStream file(path, fmOpenRead);
                LoadDocument(file, dynamic_cast<TWPRtfStorage *>(field.Object->GetRichText("Popis"))->Document());
            } catch (const std::exception &e) {
                refusal = e.what();
            }
            field.Rich->GetData();
        });
        if (!refusal.empty())
            state.SkipWithError(refusal.c_str());
        Report(state, f, *field.Rich, false, static_cast<double>(textBytes) / (1 << 20));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenUntilLaidOut)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);

// A letter typed into a cell of a text of a table of that many rows of three cells, then the
// text saved as the text window's save and autosave write it: the document with the typing, as
// RTF into memory. The view is laid out before the typing and not again by the save.
void BM_SaveLongTable(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}";
    for (int row = 0; row < rows; ++row)
        rtf += "\\trowd\\cellx2000\\cellx4000\\cellx6000\\intbl \\'f8\\'e1dek " + std::to_string(row) +
               "\\cell plocha\\cell 12,5 m\\'b2\\cell\\row\n";
    rtf += "\\pard konec\\par}";
    TShownField field(rtf);
    TQXRichText *rich = field.Rich;
    rich->GetData();
    while (!LaidOut(*rich->document()))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QTextCursor c = rich->document()->find(QStringLiteral("plocha"));
    rich->setTextCursor(c);
    const int builds = rich->ViewBuilds();
    size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rich->textCursor().insertText(QStringLiteral("x"));
        state.ResumeTiming();
        TMemoryStream out;
        WriteRtf(rich->DocumentWithTyping(), out);
        bytes = static_cast<size_t>(out.Size());
    }
    state.counters["view_builds"] = rich->ViewBuilds() - builds;
    state.counters["rtf_MB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_SaveLongTable)->Arg(10000)->Arg(20000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    if ((argc == 3 || (argc == 4 && std::strcmp(argv[3], "--shown") == 0)) && std::strcmp(argv[1], "--open") == 0) {
        std::string refusal;
        const auto start = std::chrono::steady_clock::now();
        const bool opened = OpenInControl(argv[2], refusal, argc == 4);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%s in %.2f s\n", opened ? "opened" : refusal.c_str(), s);
        return opened ? 0 : 1;
    }
    return RunBenchmarks(argc, argv);
}

// One paint of the middle screen of a text of N lines of 120 characters, laid out whole: the
// control's own painting over Qt's (tab leaders, paragraph borders) and Qt's, as each key typed
// repaints.
void BM_RepaintLongText(benchmark::State &state)
{
    const int lines = static_cast<int>(state.range(0));
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}";
    for (int i = 0; i < lines; ++i)
        rtf += LineRtf(i);
    TShownField field(rtf + "}");
    TQXRichText *rich = field.Rich;
    rich->GetData();
    while (!LaidOut(*rich->document()))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    rich->verticalScrollBar()->setValue(rich->verticalScrollBar()->maximum() / 2);
    QApplication::processEvents();
    for (auto _ : state)
        rich->viewport()->repaint();
}
BENCHMARK(BM_RepaintLongText)->Arg(1000)->Arg(10000)->Arg(59000)->Unit(benchmark::kMillisecond);
