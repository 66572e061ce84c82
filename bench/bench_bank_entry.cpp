// The bank methodology's entry and a bank document of the size a block of flats gives.
// BM_BuildBankEntry is the first GetBQReview of a process after the rules are registered, as
// the program's start-up has them (the cost frames register them first): the bank's data
// classes, the methods its sections name, the thirteen sections and the pages (goal: under 5 ms). BM_ParseBankPos reads a
// ".pos" of 10 ownership sheets with 300 units and 50 buildings from memory (goal: under 50 ms).
#include "BankReview.h"
#include "Cp1250.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "Rules.h"
#include "Streams.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void BM_BuildBankEntry(benchmark::State &state)
{
#ifdef VALMERO_BENCH_DATA_DIR
    setenv("VALMERO_DATA_DIR", VALMERO_BENCH_DATA_DIR, 0);
#endif
    RegisterRules();
    // only the first call builds: one measured iteration in a fresh process
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(GetBQReview());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_BuildBankEntry)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

std::string BlockOfFlats()
{
    constexpr int kSheets = 10, kUnitsPerSheet = 30, kBuildings = 50;
    auto review = std::make_unique<TQXReview>(GetBQReview());
    TQXList *sheets = review->Data.GetList("Listy vlastnictvi");
    sheets->Clear();
    for (int s = 0; s < kSheets; ++s) {
        auto *sheet = TQXDataClassObject::CreateDCO(GetLvClass());
        sheet->SetDword("Id", static_cast<uint32_t>(s + 1));
        sheet->SetString("Název"_cz, ("LV " + std::to_string(100 + s)).c_str());
        for (int u = 0; u < kUnitsPerSheet; ++u) {
            auto *unit = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_LV_JEDNOTKA"));
            unit->SetDword("SPodil P1", static_cast<uint32_t>(u + 1));
            unit->SetDword("SPodil P2", 10000);
            sheet->GetList("Jednotky")->Insert(unit);
        }
        sheets->Insert(sheet);
    }
    for (int b = 0; b < kBuildings; ++b) {
        auto object = std::make_unique<TQXObject>();
        object->Review = review.get();
        object->SetSection(review->Methodology->FindSectionByGroup(b % 5 ? "SG_OSTATNI" : "SG_OBJEKTY"));
        object->Data.SetString("Name", ("Stavba " + std::to_string(b)).c_str());
        review->Objects()->Insert(object.release());
    }
    TMemoryStream stream;
    review->Write(stream);
    return std::string(stream.Memory(), static_cast<size_t>(stream.Size()));
}

void BM_ParseBankPos(benchmark::State &state)
{
    static const std::string bytes = BlockOfFlats();
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    for (auto _ : state) {
        stream.SetPosition(0);
        auto review = std::make_unique<TQXReview>();
        review->Read(stream);
        benchmark::DoNotOptimize(review->GetObjectCount());
        state.PauseTiming();
        review.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ParseBankPos)->Unit(benchmark::kMillisecond);

}  // namespace
