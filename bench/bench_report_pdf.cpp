// A merged report of about 100 pages to PDF: the report engine merges a template whose loop
// repeats a chapter, the header carries the page count in words, and the result
// goes through the same output as the "Výstup do PDF" command (page fields filled, PDF by
// the page layout). LibreOffice converts the same merged RTF side by side
// (soffice --headless --convert-to pdf).
#include "LibreOfficePeer.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXReporter.h"
#include "ReportCompose.h"
#include "ReportOutput.h"
#include "Streams.h"
#include "WPRtfReader.h"
#include "WPRtfWriter.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

DataItem kChapterItems[] = {
    {"Nazev", QX_STRING, {}, 0, 0, true, nullptr},
    {"Cena", QX_DOUBLE, {}, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_BENCH_CHAPTER("DC_BENCH_CHAPTER", 0, kChapterItems);
// The list names its row class by text, not by pointer. Fixture registers both classes before the
// data object is made.
DataItem kReportItems[] = {
    {"Kapitoly", QX_LIST, "DC_BENCH_CHAPTER", 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_BENCH_REPORT("DC_BENCH_REPORT", 0, kReportItems);

// Makes the one QApplication the process may have, or keeps an existing one.
void EnsureApp()
{
    // QApplication keeps references to argc and argv, so they must live as long as it does; locals
    // would dangle.
    static int argc = 1;
    static char name[] = "bench_report_pdf";
    static char *argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        // Must come before the constructor, which chooses the platform. A value already set in the
        // environment wins; otherwise no display is needed.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
    }
}

// The four bytes of v in the machine's own order.
std::string U32(uint32_t v)
{
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4);
    return s;
}

// A text with its length in front: "Bench" becomes 9 bytes, the number 5 and five letters.
std::string Text(const std::string &t)
{
    return U32(static_cast<uint32_t>(t.size())) + t;
}

// One chapter of the loop fills a little over half a page.
std::string TemplateRtf()
{
    // The \' escapes are Windows-1250 bytes and match \ansicpg1250 in the head below; change them
    // only together.
    const std::string text = "Oce\\'f2ovan\\'e1 stavba \\'e8. p. 1234 stoj\\'ed na pozemku parc. \\'e8. 56/7 v "
                             "katastr\\'e1ln\\'edm \\'fazem\\'ed Dlouh\\'e1 Ves. Budova m\\'e1 dv\\'ec nadzemn\\'ed "
                             "podla\\'9e\\'ed a \\'fapln\\'ec podsklepenou \\'e8\\'e1st, st\\'f8echa je sedlov\\'e1. ";
    // The template commands sit in hidden text (\v). The loop opens after the title and closes at
    // the end of the price line, so the title appears once, while the heading, both text
    // paragraphs and the price repeat for each element of Kapitoly. [Nazev] and [Cena|2] name
    // items of the chapter class.
    return "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\froman\\fcharset238 Times New Roman;}"
           "{\\f1\\fswiss\\fcharset238 Arial;}}\\paperw11906\\paperh16838\n"
           // the page fields of a report's header: the copy, the page count in words, the page
           "{\\header\\pard\\plain\\qr\\f1\\fs18 Vyhotoven\\'ed {\\field{\\*\\fldinst VYHOTOVENI}{\\fldrslt }}, "
           "posudek m\\'e1 {\\field{\\*\\fldinst NP}{\\fldrslt }}, strana "
           "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}\n"
           "\\pard\\plain\\f1\\fs32\\b Znaleck\\'fd posudek{\\v for(K,Kapitoly)}\\par\n"
           "\\pard\\plain\\f1\\fs28\\b\\sb480\\sa240\\keepn {\\v [K]}. {\\v [Nazev]}\\par\n"
           "\\pard\\plain\\f0\\fs24\\qj\\sa120 " + text + text + text + "\\par\n"
           "\\pard\\plain\\f0\\fs24\\qj\\sa120 " + text + text + "\\par\n"
           "\\pard\\plain\\f0\\fs24\\tx2268\\tqr\\tx9000 Cena\\tab K\\'e8\\tab {\\v [Cena|2]}{\\v endfor}\\par\n"
           "\\pard\\plain\\f0\\fs24 {\\v endtemplate}\\par}";
}

struct TFixture {
    std::filesystem::path Dir;
    TQXReporter Reporter;
    TQXDataClassObject Data{&DC_BENCH_REPORT};
    // Stays empty when the merge failed; BM_MergedReportToPdf checks this before it starts.
    std::string Merged; // the merged report, as RTF
    int Pages = 0;
};

// Hands over the data before every merge, as BM_MergeAndPdf merges again on each pass. "Posudek"
// must match the name written into the profile in Fixture. Callers treat a null result as a failed
// merge.
std::unique_ptr<TMemoryStream> Merge(TFixture &f)
{
    f.Reporter.InsertDataObj(&f.Data);
    return f.Reporter.ProcessTemplates("Posudek");
}

// Prepared once and shared by the three benchmarks. The pointer is set before the merge, so after
// a failure later calls return the same fixture without trying again.
TFixture &Fixture()
{
    static std::unique_ptr<TFixture> fixture;
    if (fixture)
        return *fixture;
    EnsureApp();
    RegisterQXDataObject();
    RegisterQXList();
    TQXDataClass::RegisterDataClass(&DC_BENCH_CHAPTER);
    TQXDataClass::RegisterDataClass(&DC_BENCH_REPORT);
    fixture = std::make_unique<TFixture>();
    TFixture &f = *fixture;
    // The process number keeps runs at the same time out of each other's folder.
    f.Dir = std::filesystem::temp_directory_path() / ("valmero-bench-report-" + std::to_string(getpid()));
    std::filesystem::create_directories(f.Dir);
    const std::string body = TemplateRtf();
    // The explicit length 4 is needed because the literal begins with zero bytes. The profile
    // holds the size of body, so it and sysvar.rtf must be made from the same string.
    const std::string profile = std::string("\0\0\0\x01", 4) + U32(1) + U32(1) + U32(1) + Text("Posudek") +
                                Text("Zakladni") + Text("Posudek") + U32(0) + U32(static_cast<uint32_t>(body.size())) +
                                U32(1) + Text("Bench") + Text("Posudek") + Text("Zakladni");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // InitProfiles runs.
    std::ofstream(f.Dir / "sysprof.dat", std::ios::binary) << profile;
    std::ofstream(f.Dir / "sysvar.rtf", std::ios::binary) << body;
    f.Reporter.ProfileFileName = (f.Dir / "sysprof.dat").string();
    f.Reporter.VariantFileName = (f.Dir / "sysvar.rtf").string();
    f.Reporter.UserProfileFileName = (f.Dir / "userprof.dat").string();
    f.Reporter.UserVariantFileName = (f.Dir / "uservar.rtf").string();
    // The four file names have to be set before this call, and the profile is chosen after it.
    f.Reporter.InitProfiles(true, false);
    f.Reporter.SetIdProfilu(1);
    TQXList *list = f.Data.GetList("Kapitoly");
    // Objekt 1 to Objekt 300, with prices from 1234567.5 to 1234866.5.
    for (int i = 0; i < 300; ++i) {
        auto *c = new TQXDataClassObject(&DC_BENCH_CHAPTER);
        c->SetString("Nazev", ("Objekt " + std::to_string(i + 1)).c_str());
        c->SetDouble("Cena", 1234567.5 + i);
        list->Insert(c);
    }
    std::unique_ptr<TMemoryStream> merged = Merge(f);
    if (!merged)
        return f;
    TWPDocument doc;
    ReadRtf(merged->Memory(), static_cast<size_t>(merged->Size()), doc);
    // The same RTF is kept in memory for our output and written to report.rtf, so the comparison
    // starts from equal input.
    f.Merged = WriteRtf(doc);
    std::ofstream(f.Dir / "report.rtf", std::ios::binary) << f.Merged;
    return f;
}

void BM_MergedReportToPdf(benchmark::State &state)
{
    TFixture &f = Fixture();
    if (f.Merged.empty()) {
        state.SkipWithError("the template did not merge");
        return;
    }
    const std::string out = (f.Dir / "ours.pdf").string();
    for (auto _ : state) {
        // A fresh document on every pass, since the output fills in its page fields; parsing the
        // RTF is therefore part of the time.
        TWPDocument doc;
        ReadRtf(f.Merged, doc);
        TQXString error;
        if (!WriteReportPdf(doc, out, 50, error)) {
            state.SkipWithError("PDF not written");
            break;
        }
    }
    const std::string info = (f.Dir / "info.txt").string();
    // Runs after the timed loop. Without pdfinfo the shell still creates an empty file, and the
    // counter "pages" is simply absent.
    std::system(("pdfinfo " + out + " > " + info + " 2>/dev/null").c_str());
    std::ifstream in(info);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Pages:", 0) == 0)
            state.counters["pages"] = std::atoi(line.c_str() + 6);
}
BENCHMARK(BM_MergedReportToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

// Adds the merge to the time, and reads its stream straight into the document without the RTF
// rewrite done in Fixture.
void BM_MergeAndPdf(benchmark::State &state)
{
    TFixture &f = Fixture();
    const std::string out = (f.Dir / "ours2.pdf").string();
    for (auto _ : state) {
        std::unique_ptr<TMemoryStream> merged = Merge(f);
        if (!merged) {
            state.SkipWithError("the template did not merge");
            break;
        }
        TWPDocument doc;
        ReadRtf(merged->Memory(), static_cast<size_t>(merged->Size()), doc);
        TQXString error;
        WriteReportPdf(doc, out, 50, error);
    }
}
BENCHMARK(BM_MergeAndPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LibreOfficeMergedToPdf(benchmark::State &state)
{
    TFixture &f = Fixture();
    std::string error;
    const std::string cmd = programbench::LibreOfficeCommand(f.Dir, error);
    // An empty command means that the conversion cannot be run; error then holds the reason.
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
// The work is done in a child process, whose processor time is not counted here, so only real time
// is meaningful. Two passes are fixed because each one starts soffice anew.
BENCHMARK(BM_LibreOfficeMergedToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace
