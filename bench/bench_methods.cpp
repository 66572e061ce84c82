// Recomputing valuation methods after an edit: the largest small-building object (a house with
// 30 floors, 30 volume rows and all 26 equipment rows; goal: under 100 µs at the 99th
// percentile) and a document of 200 such objects of the four kinds (goal: under 20 ms).
#include "Domky.h"
#include "Konstrukce.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXExpression.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Rules.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace
{

void Setup()
{
    static bool done = [] {
        // The decree tables come from the data folder (VALMERO_DATA_DIR when set).
        RegisterRules();
        return true;
    }();
    (void)done;
}

TQXMethodDesc *Descriptor()
{
    static auto *d = new TQXMethodDesc(16, "BENCH_DOMKY", "Domky", nullptr);
    return d;
}

TQXDataObject *Add(TQXDataObject &data, const char *list, const char *cls)
{
    auto *row = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass(cls));
    data.GetList(list)->Insert(row);
    return row;
}

std::unique_ptr<TQXMethod> MakeHouse(const char *variant, int floors, int elements)
{
    auto m = std::make_unique<TQXMethod>();
    m->Variant = TQXRegReviewHierarchy::FindVariant(variant);
    m->Descriptor = Descriptor();
    TQXDataClassObject data(GetDomkyClass());
    for (int i = 0; i < floors; ++i) {
        TQXDataObject *op = Add(data, "OP", "DC_OP");
        op->SetByte("Idx", static_cast<uint8_t>(i));
        op->SetExpression("OP", TQXExpression("120,5*3"));
        TQXDataObject *floor = Add(data, "Podlazi", "DC_PODLAZI");
        floor->SetByte("Idx", static_cast<uint8_t>(i));
        floor->SetExpression("Plocha", TQXExpression("120,5"));
    }
    for (int i = 0; i < elements; ++i) {
        auto *row = TQXDataClassObject::CreateDCO(GetVybaveniItemClass());
        data.GetList("Vybaveni")->Insert(row);
        row->SetByte("Konstrukce", static_cast<uint8_t>(i + 1));
        row->SetDouble("ZP", 100.0 / elements);
        row->SetByte("Podil", 100);
        row->SetBool(i % 3 ? "S2" : "S3", true);
        row->SetDouble("Rozestavenost", 100);
    }
    data.SetWord("Opotrebeni.Stari", 20);
    data.SetWord("Opotrebeni.Dalsi zivotnost", 60);
    data.SetWord("Opotrebeni.Celkova zivotnost", 80);
    m->Data.SetDataClass(GetDomkyClass());
    m->Data.Assign(&data);
    return m;
}

double Percentile(std::vector<double> &samples, double p)
{
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[static_cast<size_t>(p * (samples.size() - 1))];
}

void BM_LargestHouse(benchmark::State &state)
{
    Setup();
    auto m = MakeHouse("Domek", 30, 26);
    TQuickValues q;
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(m->Calc(q));
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["p99_us"] = Percentile(us, 0.99);
}
BENCHMARK(BM_LargestHouse)->Unit(benchmark::kMicrosecond);

void BM_DocumentOf200(benchmark::State &state)
{
    Setup();
    const char *kinds[] = {"Domek", "Chata", "Vedlejsi stavba"};
    std::vector<std::unique_ptr<TQXMethod>> methods;
    for (int i = 0; i < 200; ++i)
        methods.push_back(MakeHouse(i % 4 == 3 ? "Garáž"_cz : kinds[i % 4], 3, 12));
    TQuickValues q;
    for (auto _ : state) {
        double sum = 0;
        for (auto &m : methods)
            sum += m->Calc(q);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DocumentOf200)->Unit(benchmark::kMillisecond);

} // namespace
