// The market methods of farmland and forests: one HRRE or forest table lookup (goal: under
// 1 µs) and a method of 500 parcels recomputed after an edit (goal: under 1 ms).
#include "DecreeTables.h"
#include "ForestValue.h"
#include "HrreYield.h"
#include "Modules.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "volby.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{

// Times single table lookups and the full recalculation of a land method with 500 parcels. Each
// benchmark calls Setup first, which loads modules, decree tables and options once per process, so
// whichever runs first pays that cost outside its timed loop. MakeMethod then fills a method of
// the requested kind with varied parcels, and Calc is run on it repeatedly.
void Setup()
{
    static bool done = [] {
        RegisterAGModules();
        SetDecreeTables(LoadDecreeTables(std::string(VALMERO_BENCH_DATA_DIR) + "/decree"));
        // the subsidies come from the options, handed in as the program does
        OptionsGroupLookup.Set(&GetOptionsGroup);
        // The result is dropped; the call is made for its effect, ahead of the atexit
        // registration. Exit work runs in reverse order, so static objects completed during this
        // call are still alive when FreeOptions runs.
        GetOptionsGroup(OG_COUNT);
        // the options go before the classes they were made of
        std::atexit([] { FreeOptions(); });
        return true;
    }();
    (void)done;
}

std::unique_ptr<TQXMethod> MakeMethod(TLandMethod kind, int parcels)
{
    auto m = std::make_unique<TQXMethod>();
    m->Variant = GetLandVariant(kind);
    // The data class has to be set before the lists and fields below are used, since it defines
    // them.
    m->Data.SetDataClass(m->Variant->InputClass);
    for (int i = 0; i < parcels; ++i) {
        auto *p = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_LV_POZEMEK"));
        m->Data.GetList("Pozemky")->Insert(p);
        // The fields cycle with different periods so that parcels vary in combination. Parcel 130
        // gets Vymera 1130, BPEJ 300, Druh 11, Stari 0 and Bonita 2.
        p->SetDword("Vymera", 1000 + static_cast<uint32_t>(i));
        p->SetDword("BPEJ", i % 2 ? 100 : 300);
        p->SetByte("Druh", static_cast<uint8_t>(1 + i % 12));
        p->SetWord("Stari", static_cast<uint16_t>(i % 130));
        p->SetByte("Bonita", static_cast<uint8_t>(1 + i % 3));
        p->SetDouble("JC", 12.5);
    }
    // Only this kind is given comparison plots, 20 of them; the other kinds run on parcels alone.
    if (kind == TLandMethod::Jtc)
        for (int i = 0; i < 20; ++i) {
            auto *c = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_AG_SROVNAVACI_POZEMEK"));
            m->Data.GetList("Srov_pozemky")->Insert(c);
            c->SetDouble("Vymera", 5000 + i);
            c->SetDouble("CS", 250000);
            c->SetDouble("JC", 14.62);
        }
    return m;
}

void BM_HrreLookup(benchmark::State &state)
{
    Setup();
    int32_t code = 100;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetHrreByBpej(code));
        // Alternates two codes so that consecutive lookups never ask for the same one.
        code = code == 100 ? 97889 : 100;
    }
}
BENCHMARK(BM_HrreLookup);

void BM_ForestLookup(benchmark::State &state)
{
    Setup();
    uint16_t age = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetForestValue(1, age, 1));
        // Steps through 0, 10 and so on to 120, then returns to 0.
        age = static_cast<uint16_t>((age + 10) % 130);
    }
}
BENCHMARK(BM_ForestLookup);

void BM_Recompute500Parcels(benchmark::State &state)
{
    Setup();
    const auto kind = static_cast<TLandMethod>(state.range(0));
    auto m = MakeMethod(kind, 500);
    for (auto _ : state) {
        // A fresh object each pass, so no totals carry over from the previous calculation.
        TQuickValues q;
        benchmark::DoNotOptimize(m->Calc(q));
    }
    state.SetLabel(m->Variant->Id.ToCharPtr());
}
// One run per land method, from 0 to the last, so the range value can be cast straight to
// TLandMethod.
BENCHMARK(BM_Recompute500Parcels)->DenseRange(0, kLandMethodCount - 1)->Unit(benchmark::kMicrosecond);

} // namespace
