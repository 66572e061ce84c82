// Opening and saving a 500-object appraisal document (goal: under 50 ms each).
#include "../tests/model/ModelDoubles.h"
#include "Streams.h"

#include <benchmark/benchmark.h>

namespace {

// 400 current and 100 future objects of the sections the bank uses most, every method filled.
std::unique_ptr<TQXReview> LargeReview()
{
    TQXMReview *bank = doubles::Trevanka();
    auto review = std::make_unique<TQXReview>(bank);
    review->Data.SetString("Číslo odhadu"_cz, "500/2024");
    for (int i = 0; i < 4; ++i)
        review->Parts.Insert(new TQXPart(review.get()));
    const char *const groups[] = {"SG_OBJEKTY", "SG_OSTATNI", "SG_POZEMKY", "SG_VYNOSY", "SG_ORNA_PUDA"};
    for (int i = 0; i < 500; ++i) {
        TQXObject *object = doubles::AddObject(*review, groups[i % 5], i >= 400, "Objekt");
        object->Data.SetDword("UID", static_cast<uint32_t>(i));
        for (uint16_t m = 0; m < object->GetMethodCount(); ++m) {
            object->GetMethod(m)->Data.SetDouble("Cena", 1000.0 * i + m);
            object->GetMethod(m)->Data.SetString("Popis", "Popis metody ocenění objektu"_cz);
        }
    }
    return review;
}

void BM_SavePos(benchmark::State &state)
{
    const auto review = LargeReview();
    for (auto _ : state) {
        TMemoryStream stream;
        review->Write(stream);
        benchmark::DoNotOptimize(stream.Memory());
        state.counters["bytes"] = static_cast<double>(stream.Size());
    }
}
BENCHMARK(BM_SavePos)->Unit(benchmark::kMillisecond);

void BM_OpenPos(benchmark::State &state)
{
    TMemoryStream stream;
    LargeReview()->Write(stream);
    for (auto _ : state) {
        stream.SetPosition(0);
        TQXReview review;
        review.Read(stream);
        benchmark::DoNotOptimize(review.GetObjectCount());
    }
}
BENCHMARK(BM_OpenPos)->Unit(benchmark::kMillisecond);

}  // namespace
