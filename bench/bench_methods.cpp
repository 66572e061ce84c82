// Recomputing valuation methods after an edit: the largest small-building object (a house with
// 30 floors, 30 volume rows and all 26 equipment rows) and the largest building (30 floors with
// their room rows, 40 volume rows, all 26 equipment rows), each with the goal of under 100 µs
// at the 99th percentile, and documents of 200 such objects (goal: under 20 ms).
#include "BudovyHaly.h"
#include "Domky.h"
#include "Konstrukce.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXExpression.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Rules.h"
#include "Samples.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Times Calc on made-up houses and buildings, first one object of the largest size, then documents
// of 200 mixed objects. Setup comes first in each benchmark and registers the rules once per
// process, however often it is called. The Make functions fill a local data object and assign it
// to a new method, all before timing. The loops then recompute unchanged data, reusing one set of
// quick values. The single-object benchmarks also keep their own clock samples, since a 99th
// percentile cannot be had from the library's mean.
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
    // Built on first use, shared by all the houses and not deleted, so it outlives every method
    // that refers to it.
    static auto *d = new TQXMethodDesc(16, "BENCH_DOMKY", "Domky", nullptr);
    return d;
}

// The row's class is looked up by name and not taken from the list, so cls has to be a registered
// class that suits that list. The returned row is already in the list and is filled there.
TQXDataObject *Add(TQXDataObject &data, const char *list, const char *cls)
{
    auto *row = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass(cls));
    data.GetList(list)->Insert(row);
    return row;
}

// Finished equipment rows of the elements (every third superior) and a wear record.
void AddEquipmentAndWear(TQXDataObject &data, int elements)
{
    for (int i = 0; i < elements; ++i) {
        auto *row = TQXDataClassObject::CreateDCO(GetVybaveniItemClass());
        data.GetList("Vybaveni")->Insert(row);
        // Element numbers start at 1 while the loop starts at 0.
        row->SetByte("Konstrukce", static_cast<uint8_t>(i + 1));
        // Equal shares that add up to 100 for any number of rows, for example about 3.85 each for
        // 26 and 8.33 each for 12.
        row->SetDouble("ZP", 100.0 / elements);
        row->SetByte("Podil", 100);
        // A remainder of 0 picks S3, so rows 0, 3, 6 and so on get it: 9 of 26 rows, with S2 on
        // the other 17.
        row->SetBool(i % 3 ? "S2" : "S3", true);
        row->SetDouble("Rozestavenost", 100);
    }
    // The three figures agree, 20 + 60 = 80, so change them together.
    data.SetWord("Opotrebeni.Stari", 20);
    data.SetWord("Opotrebeni.Dalsi zivotnost", 60);
    data.SetWord("Opotrebeni.Celkova zivotnost", 80);
}

// floors sets the number of volume rows as well as floor rows. Idx is a byte, so more than 256
// floors would repeat index values.
std::unique_ptr<TQXMethod> MakeHouse(const char *variant, int floors, int elements)
{
    auto m = std::make_unique<TQXMethod>();
    m->Variant = TQXRegReviewHierarchy::FindVariant(variant);
    m->Descriptor = Descriptor();
    TQXDataClassObject data(GetDomkyClass());
    for (int i = 0; i < floors; ++i) {
        TQXDataObject *op = Add(data, "OP", "DC_OP");
        op->SetByte("Idx", static_cast<uint8_t>(i));
        // Entered as a formula with a decimal comma, 120.5 × 3 = 361.5.
        op->SetExpression("OP", TQXExpression("120,5*3"));
        TQXDataObject *floor = Add(data, "Podlazi", "DC_PODLAZI");
        floor->SetByte("Idx", static_cast<uint8_t>(i));
        floor->SetExpression("Plocha", TQXExpression("120,5"));
    }
    AddEquipmentAndWear(data, elements);
    // The class is set first so that the target has the fields Assign fills. The local data object
    // ends with this function while the method lives on.
    m->Data.SetDataClass(GetDomkyClass());
    m->Data.Assign(&data);
    return m;
}

using programbench::Percentile;

void BM_LargestHouse(benchmark::State &state)
{
    Setup();
    auto m = MakeHouse("Domek", 30, 26);
    TQuickValues q;
    std::vector<double> us;
    for (auto _ : state) {
        // The clock is read right around Calc, so storing the sample stays out of the percentile,
        // though the library's own time includes it.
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
    // kinds has only three entries, so remainder 3 must take the garage branch and never index the
    // array. The 200 objects come out as 50 of each kind.
    for (int i = 0; i < 200; ++i)
        methods.push_back(MakeHouse(i % 4 == 3 ? "Garáž"_cz : kinds[i % 4], 3, 12));
    TQuickValues q;
    // One pass recomputes the whole document, so the reported time covers 200 objects; 20 ms would
    // mean 100 µs each on average.
    for (auto _ : state) {
        double sum = 0;
        for (auto &m : methods)
            sum += m->Calc(q);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DocumentOf200)->Unit(benchmark::kMillisecond);

TQXMethodDesc *BuildingDescriptor()
{
    static auto *d = new TQXMethodDesc(13, "BENCH_BUDOVY", "Budovy", nullptr);
    return d;
}

// variant: 0 building, 2 hall, 4.. units (GetBudovaVariant).
std::unique_ptr<TQXMethod> MakeBuilding(int variant, int floors, int volumes, int rooms)
{
    // All variants share one data class and the same lists; only the variant set here tells them
    // apart. The equipment is fixed at 26 rows, unlike the houses, where the caller chooses.
    auto m = std::make_unique<TQXMethod>();
    m->Variant = GetBudovaVariant(variant);
    m->Descriptor = BuildingDescriptor();
    TQXDataClassObject data(GetBudovaAHalaClass());
    data.SetDword("Typ", 5);
    for (int i = 0; i < volumes; ++i) {
        TQXDataObject *op = Add(data, "OP", "DC_OP");
        op->SetByte("Idx", static_cast<uint8_t>(i));
        op->SetExpression("OP", TQXExpression("420,5*3,1"));
    }
    for (int i = 0; i < floors; ++i) {
        TQXDataObject *floor = Add(data, "Podlazi", "DC_PODLAZI");
        floor->SetByte("Idx", static_cast<uint8_t>(i));
        floor->SetExpression("Plocha", TQXExpression("420,5"));
        floor->SetDouble("Vyska", 3.1);
        // The rooms hang under their own floor, not under the building, so 30 floors with 4 rooms
        // make 120 nested rows. They keep their default values.
        for (int r = 0; r < rooms; ++r)
            Add(*floor, "Jednotky", "DC_JEDNOTKA");
    }
    // One row in each of the three area lists, whatever the variant.
    for (const char *list : {"Plocha", "Plocha B", "Plocha T"})
        Add(data, list, "DC_PLOCHA")->SetExpression("Plocha", TQXExpression("64,5"));
    AddEquipmentAndWear(data, 26);
    m->Data.SetDataClass(GetBudovaAHalaClass());
    m->Data.Assign(&data);
    return m;
}

void BM_LargestBuilding(benchmark::State &state)
{
    Setup();
    // Variant 0 with 30 floors, 40 volume rows and 4 rooms a floor.
    auto m = MakeBuilding(0, 30, 40, 4);
    TQuickValues q;
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(m->Calc(q));
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["p99_us"] = Percentile(us, 0.99);
}
BENCHMARK(BM_LargestBuilding)->Unit(benchmark::kMicrosecond);

void BM_BuildingDocumentOf200(benchmark::State &state)
{
    Setup();
    // Buildings, halls, flats and non-residential units in turn.
    const int variants[] = {0, 2, 4, 5, 6, 7};
    std::vector<std::unique_ptr<TQXMethod>> methods;
    // 200 is 6 × 33 + 2, so the first two variants, 0 and 2, occur 34 times and the other four 33
    // times.
    for (int i = 0; i < 200; ++i)
        methods.push_back(MakeBuilding(variants[i % 6], 4, 4, 2));
    TQuickValues q;
    for (auto _ : state) {
        double sum = 0;
        for (auto &m : methods)
            sum += m->Calc(q);
        // The sum uses every result, which keeps the compiler from dropping the calculations.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BuildingDocumentOf200)->Unit(benchmark::kMillisecond);

} // namespace
