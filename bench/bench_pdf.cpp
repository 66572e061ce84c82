// Report to PDF: our RTF reading and page rendering at about 100, 500 and 2 500 pages (time per
// page must not grow with the pages) against LibreOffice's conversion (soffice --headless
// --convert-to pdf) of the same RTF at 100 and 500 pages.
// The report is a generated valuation text: headings kept with the next paragraph,
// justified paragraphs, exact and double line spacing, tab stops and bordered tables.
#include "WPPageRenderer.h"
#include "WPRtfReader.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace {

void EnsureApp()
{
    static int argc = 1;
    static char name[] = "bench_pdf";
    static char *argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
    }
}

// One chapter fills about seven twelfths of an A4 page.
std::string ReportRtf(int chapters)
{
    const std::string text = "Ocen\\'ecn\\'e1 stavba \\'e8. p. 1234 stoj\\'ed na pozemku parc. \\'e8. 56/7 v katastr\\'e1ln\\'edm "
                             "\\'fazem\\'ed Dlouh\\'e1 Ves. Budova m\\'e1 dv\\'ec nadzemn\\'ed podla\\'9e\\'ed a \\'fapln\\'ec "
                             "podsklepenou \\'e8\\'e1st, st\\'f8echa je sedlov\\'e1. ";
    std::string r = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\froman\\fcharset238 Times New Roman;}"
                    "{\\f1\\fswiss\\fcharset238 Arial;}}\\paperw11906\\paperh16838\\margl1417\\margr1417\\margt1417\\margb1417"
                    "{\\footer\\pard\\qr\\f1\\fs18 Strana {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} z "
                    "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par}\n";
    for (int i = 1; i <= chapters; ++i) {
        r += "\\pard\\plain\\f1\\fs28\\b\\sb480\\sa240\\keepn Kapitola " + std::to_string(i) + "\\par\n";
        r += "\\pard\\plain\\f0\\fs24\\qj\\sa120 " + text + text + text + "\\par\n";
        r += "\\pard\\plain\\f0\\fs24\\sl-400\\slmult0 " + text + text + "\\par\n";
        r += "\\pard\\plain\\f0\\fs24\\sl480\\slmult1\\sa240 " + text + text + "\\par\n";
        r += "\\pard\\plain\\f0\\fs24\\tx2268\\tqr\\tx9072 Polo\\'9eka\\tab m2\\tab 123 456,78 K\\'e8\\par\n";
        for (int row = 0; row < 3; ++row) {
            r += "\\trowd\\trgaph108";
            for (int x : {3000, 6000, 9072})
                r += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx" +
                     std::to_string(x);
            r += "\\pard\\plain\\intbl\\f0\\fs24 Podlahov\\'e1 plocha\\cell 123,45 m2\\cell 1 234 567 K\\'e8\\cell\\row\n";
        }
    }
    return r + "}";
}

struct TFixture {
    std::filesystem::path Dir;
    std::string Rtf;
};

const TFixture &Fixture(int pages)
{
    static std::map<int, TFixture> fixtures;
    auto it = fixtures.find(pages);
    if (it == fixtures.end()) {
        TFixture f;
        f.Dir = std::filesystem::temp_directory_path() / ("valmero-bench-pdf-" + std::to_string(getpid()) + "-" +
                                                          std::to_string(pages));
        std::filesystem::create_directories(f.Dir);
        f.Rtf = ReportRtf(pages * 12 / 7);
        std::ofstream(f.Dir / "report.rtf", std::ios::binary) << f.Rtf;
        it = fixtures.emplace(pages, std::move(f)).first;
    }
    return it->second;
}

void BM_ReportToPdf(benchmark::State &state)
{
    EnsureApp();
    const TFixture &f = Fixture(static_cast<int>(state.range(0)));
    const std::string out = (f.Dir / "ours.pdf").string();
    int pages = 0;
    for (auto _ : state) {
        TWPDocument doc;
        ReadRtf(f.Rtf, doc);
        pages = WPWritePdf(doc, out);
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ReportToPdf)->Arg(100)->Arg(500)->Arg(2500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LibreOfficeToPdf(benchmark::State &state)
{
    const TFixture &f = Fixture(static_cast<int>(state.range(0)));
    const std::string cmd = "cd '" + f.Dir.string() + "' && HOME='" + f.Dir.string() +
                            "' soffice --headless --convert-to pdf report.rtf >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("soffice --convert-to pdf failed (is LibreOffice installed?)");
            break;
        }
    }
}
BENCHMARK(BM_LibreOfficeToPdf)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
