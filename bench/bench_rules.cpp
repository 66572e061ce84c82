// Decree tables: loading every shipped table at start-up (goal: under 20 ms, also for tables
// of the published size) and one KP or Ki lookup (goal: under 1 µs).
#include "DecreeTables.h"
#include "KP.h"
#include "Ki.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

const std::string Folder = std::string(VALMERO_BENCH_DATA_DIR) + "/decree";

// KP tables of the published size: 13 groups of editions with about 490 rows of 14 columns.
std::string FullSizeKp()
{
    std::string text = "od,do,klic,k0,k1,k2,k3,k4,k5,k6,k7,k8,k9,k10,k11,k12,k13\n";
    const int groups[][2] = {{3, 3},   {4, 4},   {5, 5},   {6, 7},   {8, 8},   {9, 9},  {10, 10},
                             {11, 11}, {12, 12}, {13, 13}, {14, 14}, {15, 15}, {16, 16}};
    for (const auto &g : groups)
        for (int row = 0; row < 490; ++row) {
            text +=
                std::to_string(g[0]) + "," + std::to_string(g[1]) + "," + std::to_string(110050 + row * 1250);
            for (int c = 0; c < 14; ++c)
                text += "," + std::to_string(1000 + (row * 7 + c * 13) % 4000);
            text += "\n";
        }
    return text;
}

void BM_LoadShippedTables(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadDecreeTables(Folder));
}
BENCHMARK(BM_LoadShippedTables)->Unit(benchmark::kMillisecond);

void BM_LoadFullSizeKp(benchmark::State &state)
{
    const std::string text = FullSizeKp();
    for (auto _ : state) {
        TDecreeTables tables;
        ParseDecreeTable("kp.csv", text, tables);
        benchmark::DoNotOptimize(tables.Kp.Groups().data());
    }
}
BENCHMARK(BM_LoadFullSizeKp)->Unit(benchmark::kMillisecond);

void BM_KpLookup(benchmark::State &state)
{
    auto tables = LoadDecreeTables(Folder);
    ParseDecreeTable("kp.csv", FullSizeKp(), *tables);
    SetDecreeTables(std::move(tables));
    int32_t key = 110050 + 489 * 1250; // the last row
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetKpValue(key, 12, GetKpColumn(12, 101, 9)));
        benchmark::ClobberMemory();
    }
    SetDecreeTables(nullptr);
}
BENCHMARK(BM_KpLookup)->Unit(benchmark::kNanosecond);

void BM_KiLookup(benchmark::State &state)
{
    SetDecreeTables(LoadDecreeTables(Folder));
    // A CZCC code: every SKP pass walks the whole table before the CZCC pass finds it.
    for (auto _ : state)
        benchmark::DoNotOptimize(GetKiForSkpCode(16, 242));
    SetDecreeTables(nullptr);
}
BENCHMARK(BM_KiLookup)->Unit(benchmark::kNanosecond);

} // namespace
