// Opening and saving bank appraisals of family houses, each house as an appraiser fills it
// (tests/bank/BankHouses.h, one equipment mark per row: about 20 kB in the file), of 50, 500 and
// 5 000 houses.
// BM_OpenPos opens the saved file through TQXAppStatus::OpenDocument as the program does
// (goal: within 1.5 times BM_ParsePos, the parse of the same bytes from memory); BM_SavePos
// saves through WriteToFile, the new file flushed to disk (goal: under 50 ms at 500 houses);
// BM_SerialisePos is the part of a save or an autosave done on the user-interface thread.
// BM_SummaryPos is what a commit on the appraisal window recomputes for the status bar after
// an edit no method reads (the estimate number; goal: the whole commit under 5 ms at the 99th
// percentile at 500 and at 5 000 houses, bench_bank_window), BM_RevaluePos the same when every method must be valued again
// (each once), BM_SummaryAfterK5Pos after an edit of "Koeficient K5" (which every cost method
// reads; goal: under 5 ms at the 99th percentile at 500 houses); both give the 50th and 99th
// percentile of the thread's processor time per commit (cpu_p50_us, cpu_p99_us), and how many
// commits walked the objects (walked).
// BM_FullPreparePos the whole report data preparation a commit ran before.
// Every figure should grow linearly with the houses: compare the counter per_house.
#include "../tests/bank/BankHouses.h"
#include "PrepareData.h"
#include "QXAppStatus.h"
#include "QXDocument.h"
#include "Samples.h"
#include "Streams.h"
#include "Valuation.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <cstdlib>
#include <map>
#include <vector>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The document window as the document base sees it.
class TStubWindow : public TQXAppWindow {
public:
    TQXString GetCaption() const override { return FCaption; }
    void SetCaption(const TQXString &caption) override { FCaption = caption; }
    void ShowWindow() override {}

private:
    TQXString FCaption;
};

struct TFolder {
    fs::path Path = fs::temp_directory_path() / ("valmero-bench-pos-" + std::to_string(getpid()));
    TFolder() { fs::create_directories(Path); }
    ~TFolder() { fs::remove_all(Path); }
};

struct TSaved {
    std::unique_ptr<TQXReview> Review;
    std::string Bytes;
    TQXString Path;
};

// Each size built and saved once.
TSaved &Saved(int houses)
{
#ifdef VALMERO_BENCH_DATA_DIR
    setenv("VALMERO_DATA_DIR", VALMERO_BENCH_DATA_DIR, 0);
#endif
    static TFolder folder;
    // kept to the end of the process: the class registries a document needs to go are
    // cleared at exit before static objects would go
    static auto &saved = *new std::map<int, TSaved>;
    TSaved &s = saved[houses];
    if (s.Review)
        return s;
    s.Review = bankhouses::HouseReview(houses, 0, 100, true);
    TMemoryStream stream;
    s.Review->Write(stream);
    s.Bytes.assign(stream.Memory(), static_cast<size_t>(stream.Size()));
    s.Path = Utf8ToQX((folder.Path / (std::to_string(houses) + ".pos")).string());
    s.Review->WriteToFile(s.Path);
    s.Review->CloseStream();  // the file is opened again and again below
    return s;
}

// The percentiles of the commits' processor times.
void CommitPercentiles(benchmark::State &state, std::vector<double> &cpuUs)
{
    state.counters["cpu_p50_us"] = programbench::Percentile(cpuUs, 0.5);
    state.counters["cpu_p99_us"] = programbench::Percentile(cpuUs, 0.99);
}

// Time per house (shown with an SI prefix, e.g. 60u = 60 µs) and the file's size.
void PerHouse(benchmark::State &state, const TSaved &saved)
{
    state.counters["bytes"] = static_cast<double>(saved.Bytes.size());
    state.counters["per_house"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_ParsePos(benchmark::State &state)
{
    TSaved &saved = Saved(static_cast<int>(state.range(0)));
    TMemoryStream stream;
    stream.WriteBuffer(saved.Bytes.data(), static_cast<int64_t>(saved.Bytes.size()));
    for (auto _ : state) {
        stream.SetPosition(0);
        auto review = std::make_unique<TQXReview>();
        review->Read(stream);
        benchmark::DoNotOptimize(review->GetObjectCount());
        state.PauseTiming();  // freed outside the figure, as in BM_OpenPos
        review.reset();
        state.ResumeTiming();
    }
    PerHouse(state, saved);
}
BENCHMARK(BM_ParsePos)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_OpenPos(benchmark::State &state)
{
    TSaved &saved = Saved(static_cast<int>(state.range(0)));
    static TQXAppStatus status;
    static TStubWindow window;
    GetBQReview()->CreateWindow = [](TQXReview *) -> TQXAppWindow * { return &window; };
    for (auto _ : state) {
        TQXDocument *document = status.OpenDocument(saved.Path);
        if (!document) {
            state.SkipWithError("the document did not open");
            break;
        }
        benchmark::DoNotOptimize(document);
        state.PauseTiming();
        status.DeleteDocWnd(&window);  // deletes the document
        state.ResumeTiming();
    }
    GetBQReview()->CreateWindow = nullptr;
    PerHouse(state, saved);
}
BENCHMARK(BM_OpenPos)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_SerialisePos(benchmark::State &state)
{
    TSaved &saved = Saved(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        saved.Review->WriteToAutoSaveStream(TQXString());
        benchmark::DoNotOptimize(saved.Review->AutoSaveStream->Memory());
        saved.Review->AutoSaveStream.reset();
    }
    PerHouse(state, saved);
}
BENCHMARK(BM_SerialisePos)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_SavePos(benchmark::State &state)
{
    TSaved &saved = Saved(static_cast<int>(state.range(0)));
    for (auto _ : state)
        saved.Review->WriteToFile(saved.Path);
    saved.Review->CloseStream();
    PerHouse(state, saved);
}
BENCHMARK(BM_SavePos)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// Commits an edit (two values in turn) and the summary after it, each timed on its own.
template <class Edit> void TimedCommits(benchmark::State &state, TQXReview &review, Edit edit)
{
    PrepareBQSummary(&review);
    bool odd = false;
    std::vector<double> cpuUs;
    int walked = 0;
    for (auto _ : state) {
        odd = !odd;
        const double c0 = programbench::ThreadCpuMicroseconds();
        edit(odd);
        PrepareBQSummary(&review);
        cpuUs.push_back(programbench::ThreadCpuMicroseconds() - c0);
        walked += review.Valuation->Walked();
    }
    CommitPercentiles(state, cpuUs);
    // the commits that walked the objects (a commit after one that computed nothing need not)
    state.counters["walked"] = walked;
}

void BM_SummaryPos(benchmark::State &state)
{
    TSaved &saved = Saved(static_cast<int>(state.range(0)));
    TQXReview &review = *saved.Review;
    TimedCommits(state, review, [&](bool odd) {
        review.Data.SetString("Číslo odhadu"_cz, TQXString(odd ? "500/2026 A" : "500/2026 B"));
    });
    state.counters["computed"] = review.Valuation ? review.Valuation->Computed() : 0;
    PerHouse(state, saved);
}
BENCHMARK(BM_SummaryPos)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// The summary after an edit of "Koeficient K5", which every cost method reads: each valued again.
void BM_SummaryAfterK5Pos(benchmark::State &state)
{
    TSaved &saved = Saved(static_cast<int>(state.range(0)));
    TQXReview &review = *saved.Review;
    TimedCommits(state, review, [&](bool odd) { review.Data.SetDouble("Koeficient K5", odd ? 0.95 : 1.05); });
    review.Data.SetDouble("Koeficient K5", 1.0);
    PrepareBQSummary(&review);
    state.counters["computed"] = review.Valuation ? review.Valuation->Computed() : 0;
    PerHouse(state, saved);
}
BENCHMARK(BM_SummaryAfterK5Pos)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_RevaluePos(benchmark::State &state)
{
    TSaved &saved = Saved(static_cast<int>(state.range(0)));
    TQXReview &review = *saved.Review;
    for (auto _ : state) {
        for (bool future : {false, true})
            for (uint16_t i = 0; i < review.GetObjectCount(future); ++i)
                for (uint16_t m = 0; m < review.GetObject(i, future)->GetMethodCount(); ++m)
                    review.GetObject(i, future)->GetMethod(m)->Dirty = true;
        PrepareBQSummary(&review);
    }
    state.counters["computed"] = review.Valuation ? review.Valuation->Computed() : 0;
    PerHouse(state, saved);
}
BENCHMARK(BM_RevaluePos)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_FullPreparePos(benchmark::State &state)
{
    TSaved &saved = Saved(static_cast<int>(state.range(0)));
    for (auto _ : state)
        delete saved.Review->PrepareData();
    PerHouse(state, saved);
}
BENCHMARK(BM_FullPreparePos)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
