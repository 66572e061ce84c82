// Report to PDF: our RTF reading and page rendering at about 100, 500 and 2 500 pages (time per
// page must not grow with the pages) against LibreOffice's conversion (soffice --headless
// --convert-to pdf) of the same RTF at 100 and 500 pages.
// BM_ProcessPairToPdf: both as whole processes, in turns so that both see the same load: this
// program started again as a converter (bench_pdf --convert report.rtf ours.pdf: start-up, Qt,
// reading, layout and the PDF) against soffice; counters: the medians of both and their ratio.
// soffice starts with a profile as a user's LibreOffice has it (LibreOfficePeer.h).
// The report is a generated valuation text: headings kept with the next paragraph,
// justified paragraphs, exact and double line spacing, tab stops and bordered tables.
#include "BenchMain.h"
#include "LibreOfficePeer.h"
#include "WPPageRenderer.h"
#include "WPRtfReader.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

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
    std::string error;
    const std::string cmd = programbench::LibreOfficeCommand(f.Dir, error);
    if (cmd.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("soffice --convert-to pdf failed");
            break;
        }
    }
}
BENCHMARK(BM_LibreOfficeToPdf)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Wall time of a shell command in milliseconds; negative when it failed.
double TimedMs(const std::string &cmd)
{
    const auto start = std::chrono::steady_clock::now();
    const int rc = std::system(cmd.c_str());
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return rc == 0 ? ms : -1;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_ProcessPairToPdf(benchmark::State &state)
{
    const TFixture &f = Fixture(static_cast<int>(state.range(0)));
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        state.SkipWithError("the program's own path is unknown");
        return;
    }
    std::string error;
    const std::string theirs = programbench::LibreOfficeCommand(f.Dir, error);
    if (theirs.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string ours = "cd '" + f.Dir.string() + "' && HOME='" + f.Dir.string() + "' '" + std::string(self, size_t(n)) +
                             "' --convert report.rtf ours.pdf >/dev/null 2>&1";
    std::vector<double> ourMs, theirMs;
    for (auto _ : state) {
        const double a = TimedMs(ours), b = TimedMs(theirs);
        if (a < 0 || b < 0) {
            state.SkipWithError(a < 0 ? "our conversion failed" : "soffice --convert-to pdf failed");
            return;
        }
        ourMs.push_back(a);
        theirMs.push_back(b);
        state.SetIterationTime(a / 1000);
    }
    state.counters["ours_ms"] = Median(ourMs);
    state.counters["soffice_ms"] = Median(theirMs);
    state.counters["times"] = Median(theirMs) / std::max(1e-9, Median(ourMs));
}
BENCHMARK(BM_ProcessPairToPdf)->Arg(100)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// bench_pdf --convert in.rtf out.pdf: the converter the process pairs start; otherwise the
// benchmarks.
int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--convert") == 0) {
        EnsureApp();
        std::ifstream in(argv[2], std::ios::binary);
        std::stringstream rtf;
        rtf << in.rdbuf();
        TWPDocument doc;
        ReadRtf(rtf.str(), doc);
        return WPWritePdf(doc, argv[3]) > 0 ? 0 : 1;
    }
    return RunBenchmarks(argc, argv);
}
