// The bank's whole report ("BQ Odhad", the shipped catalogue) composed for bank appraisals of
// 50, 500 and 2 000 family houses (tests/bank/BankHouses.h), as the report command composes it:
// the report data prepared, the templates merged, the merged text read into the report.
// Every house adds its own parts to the report, so the time per house (per_house) should stay
// flat from 50 to 2 000 houses (goal: within 1.5 times).
#include "../tests/bank/BankHouses.h"
#include "ProgramBench.h"
#include "QXReporter.h"
#include "ReportCompose.h"
#include "WPDocument.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

TFMainWindow &Program()
{
    static char name[] = "bench_report_compose";
    // kept to the end of the process (see StartProgram)
    static TFMainWindow &window = *programbench::StartProgram(name).release();
    static const bool catalogue = [] {
        TQXReporter &reporter = window.QXReporter1();
        reporter.ProfileFileName = VALMERO_BENCH_CATALOGUE_DIR "/sysprof.dat";
        reporter.VariantFileName = VALMERO_BENCH_CATALOGUE_DIR "/sysvar.rtf";
        reporter.InitProfiles(true, false);
        return true;
    }();
    (void)catalogue;
    return window;
}

TQXReview &Houses(int houses)
{
    static auto &made = *new std::map<int, std::unique_ptr<TQXReview>>;
    auto &review = made[houses];
    if (!review)
        review = bankhouses::HouseReview(houses);
    return *review;
}

void BM_ComposeBankReport(benchmark::State &state)
{
    TFMainWindow &window = Program();
    TQXReview &review = Houses(static_cast<int>(state.range(0)));
    size_t paragraphs = 0;
    for (auto _ : state) {
        TWPDocument report;
        if (!ComposeReport(window.QXReporter1(), review, report)) {
            state.SkipWithError("the report was not composed");
            break;
        }
        paragraphs = report.Paragraphs().size();
        state.PauseTiming();  // the report freed outside the figure
        report.Clear();
        state.ResumeTiming();
    }
    state.counters["paragraphs"] = static_cast<double>(paragraphs);
    state.counters["per_house"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComposeBankReport)->Arg(50)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
