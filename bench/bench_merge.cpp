// Merge of a template with a 200-pass loop over a table row of 10 fields, each pass
// followed by a paragraph of text: about 100 A4 pages of report. And the merge time by
// loop length (one short paragraph with a field per pass), which must grow linearly.
#include "QXDataObject.h"
#include "QXList.h"
#include "QXReportCatalog.h"
#include "QXReporter.h"
#include "Streams.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

// Times the merging of RTF templates with data rows held in memory. Both benchmarks prepare the
// same chain before timing starts: the data classes are registered, the Rows list is filled, and a
// reporter gets a catalogue in which a profile leads to a template and on to its variant text. The
// timed loop then hands over the data and merges, so building the rows and the template is left
// out of the figures.
DataItem gRowItems[] = {
    {"A", QX_DOUBLE, 0, 0, 0, true, nullptr}, {"B", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"C", QX_DWORD, 0, 0, 0, true, nullptr},  {"D", QX_STRING, 0, 0, 0, true, nullptr},
    {"E", QX_INT32, 0, 0, 0, true, nullptr},  {},
};
TQXDataClass DC_B_ROW("DC_B_ROW", 1, gRowItems);
// Each item array ends with an empty entry and no count is passed beside it, so new fields go
// before that entry.
DataItem gItems[] = {
    {"Rows", QX_LIST, &DC_B_ROW, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_B_DATA("DC_B_DATA", 1, gItems);

// The instructions (for, the bracketed fields, endfor, endtemplate) sit in hidden RTF text, while
// the visible text is ordinary report content. The table row and the long paragraph both stand
// between for and endfor, so both repeat for each row of the list.
std::string Template()
{
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\plain Sestava"
                      "{\\v for(R, Rows)}\\par\\trowd";
    // Right cell edges in twips, 1000 to 10000. The ten edges must match the ten cells written
    // below.
    for (int c = 1; c <= 10; ++c)
        rtf += "\\cellx" + std::to_string(c * 1000);
    // The class has five fields, so they recur with different suffixes after the bar to fill ten
    // cells; [R] names the loop variable itself.
    const char *fields[] = {"[R]", "[A|2]", "[B|-]", "[C]", "[D|C]", "[E|s]", "[A|2t]", "[C|R]", "[B|z]", "[D]"};
    for (int c = 0; c < 10; ++c)
        rtf += std::string("\\pard\\intbl {\\v ") + fields[c] + "}\\cell";
    rtf += "\\row\\pard\\plain ";
    // 56 copies of a 58-character sentence give 3,248 characters a pass, or about 650,000 over 200
    // passes. This paragraph makes up most of the report's length.
    for (int i = 0; i < 56; ++i)
        rtf += "Text odstavce, ktery se opakuje v kazdem pruchodu smycky. ";
    rtf += "{\\v endfor}\\par Konec{\\v endtemplate}\\par}";
    return rtf;
}

void BM_MergeHundredPages(benchmark::State &state)
{
    // The library may call a benchmark function several times while it settles the iteration
    // count, so these registrations must bear repeating.
    RegisterQXDataObject();
    RegisterQXList();
    TQXDataClass::RegisterDataClass(&DC_B_ROW);
    TQXDataClass::RegisterDataClass(&DC_B_DATA);
    TQXDataClassObject data(&DC_B_DATA);
    for (int i = 0; i < 200; ++i) {
        auto *row = new TQXDataClassObject(&DC_B_ROW);
        row->SetDouble("A", 1234567.891 + i);
        row->SetDouble("B", 1500 * i);
        row->SetDword("C", static_cast<uint32_t>(i + 1));
        row->SetString("D", "polozka");
        // Runs from -100 to 99, so negative numbers, zero and positive numbers all get formatted.
        row->SetInt32("E", i - 100);
        data.GetList("Rows")->Insert(row);
    }
    TQXReporter r;
    r.Catalogue = std::make_unique<TSouborProfilu>();
    // The result is not kept: the id 1 used below relies on this being the first profile of a new
    // catalogue.
    r.Catalogue->pridejProfil("P", false);
    const int32_t t = r.Catalogue->pridejSablonu("Velka");
    TVariantaSablony v;
    v.id = 1;
    v.idSablony = t;
    v.rtf = Template();
    r.Catalogue->varianty.Insert(std::move(v));
    // The value 1 is the variant's id set above, and t is the key of the template. If either
    // differs, the profile no longer leads to this text.
    r.Catalogue->profily[1]->varianty[t] = 1;
    r.SetIdProfilu(1);
    r.Symbols.Cur = ",-";
    int64_t bytes = 0;
    for (auto _ : state) {
        r.InsertDataObj(&data);
        std::unique_ptr<TMemoryStream> report = r.ProcessTemplates("Velka");
        if (!report) {
            state.SkipWithError("no report");
            return;
        }
        bytes = report->Size();
        benchmark::DoNotOptimize(report->Memory());
    }
    // On Linux ru_maxrss is in kilobytes and is the peak of the whole process, so benchmarks run
    // earlier in the same process count too. Run this one alone for a clean figure.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["report_bytes"] = static_cast<double>(bytes);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_MergeHundredPages)->Unit(benchmark::kMillisecond);

void BM_MergeByLoopLength(benchmark::State &state)
{
    RegisterQXDataObject();
    RegisterQXList();
    TQXDataClass::RegisterDataClass(&DC_B_ROW);
    TQXDataClass::RegisterDataClass(&DC_B_DATA);
    TQXDataClassObject data(&DC_B_DATA);
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto *row = new TQXDataClassObject(&DC_B_ROW);
        // Only C is filled, because it is the only field the short template prints.
        row->SetDword("C", static_cast<uint32_t>(i + 1));
        data.GetList("Rows")->Insert(row);
    }
    TQXReporter r;
    r.Catalogue = std::make_unique<TSouborProfilu>();
    r.Catalogue->pridejProfil("P", false);
    const int32_t t = r.Catalogue->pridejSablonu("Smycka");
    TVariantaSablony v;
    v.id = 1;
    v.idSablony = t;
    v.rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\plain Seznam"
            "{\\v for(R, Rows)}\\par Polozka {\\v [C]}{\\v endfor}\\par Konec{\\v endtemplate}\\par}";
    r.Catalogue->varianty.Insert(std::move(v));
    r.Catalogue->profily[1]->varianty[t] = 1;
    r.SetIdProfilu(1);
    for (auto _ : state) {
        r.InsertDataObj(&data);
        std::unique_ptr<TMemoryStream> report = r.ProcessTemplates("Smycka");
        if (!report) {
            state.SkipWithError("no report");
            return;
        }
        benchmark::DoNotOptimize(report->Memory());
    }
    state.SetComplexityN(state.range(0));
}
// The lengths run are 1000, the powers of two from 1024 to 8192, and 16000. Complexity() fits a
// curve to these times and reports the one that matches best.
BENCHMARK(BM_MergeByLoopLength)->RangeMultiplier(2)->Range(1000, 16000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
