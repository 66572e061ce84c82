// Price catalogues: opening a 5 MB synthetic catalogue file and finding an item by its code.
// Figures: docs/catalogues.md.
#include "../tests/rules/ThuCatalogueBuilder.h"
#include "QXDataObject.h"
#include "ThuItem.h"
#include "ThuRts.h"
#include "ThuUrs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Measures how long catalogue files take to open and how long a lookup by code takes, for URS and
// RTS data. Each fixture writes a synthetic file into the temp folder, keeps the codes it used and
// deletes the file when it goes out of scope. The open benchmarks read that file again on each
// pass. The lookup benchmarks read it once, append it to a set and then run LookUpCodes over the
// remembered codes. This constant sets the size of the URS file only; the RTS one follows from its
// record count.
constexpr std::size_t kFileSize = 5u << 20;

std::string TempPath(const char *name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

// A URS catalogue of about 5 MB, every item with its own JKSO code.
struct UrsFixture {
    std::string Path = TempPath("valmero-bench-urs.dat");
    std::vector<std::string> Codes;
    UrsFixture()
    {
        std::vector<thutest::UrsRecord> records;
        std::size_t size = 0;
        // The loop is bounded by the estimated size, not by a number of records, so the item count
        // follows from the text lengths.
        for (uint32_t i = 0; size < kFileSize; ++i) {
            thutest::UrsRecord r;
            r.Name = "Objekt občanské vybavenosti číslo " + std::to_string(i);
            r.Class = static_cast<uint16_t>(801 + i % 39);
            r.Group = static_cast<uint8_t>(10 + i % 90);
            r.Third = static_cast<uint8_t>(i % 10);
            // The running number makes each code unique, because the three parts before it have a
            // fixed width of 3, 2 and 1 digits. Record 40 has 802, 50, 0 and 40, which gives the
            // code 80250040.
            r.Fourth = i;
            r.Description = "Popis položky s konstrukcí a vybavením " + std::to_string(i);
            r.P0 = 1000 + i;
            r.Kinds = {1, 18, 0, 0, 0, 0};
            r.Quantities = {500, 120, 0, 0, 0, 0};
            for (int e = 0; e < 59; ++e)
                r.Prices[e] = (1000 + i) / 59;
            // An estimate: the two texts plus a flat 330 bytes for the rest of the record. The
            // real length is taken from the file when throughput is reported.
            size += r.Name.size() + r.Description.size() + 330;
            // Must join the same four fields in the same order as the record holds them, or the
            // lookups would search for codes that are not in the file.
            Codes.push_back(std::to_string(r.Class) + std::to_string(r.Group) + std::to_string(r.Third) +
                            std::to_string(r.Fourth));
            records.push_back(std::move(r));
        }
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a benchmark opens the file.
        std::ofstream(Path, std::ios::binary) << thutest::BuildUrs("Ceník", records, {"ks", "t"});
    }
    ~UrsFixture() { std::remove(Path.c_str()); }
};

// An RTS catalogue of about 5 MB: 40 000 items and 1 300 share tables.
struct RtsFixture {
    std::string Path = TempPath("valmero-bench-rts.dat");
    std::vector<std::string> Codes;
    RtsFixture()
    {
        std::vector<thutest::RtsRecord> records;
        for (uint32_t i = 0; i < 40000; ++i) {
            thutest::RtsRecord r;
            // Seven digits throughout, from 8100000 to 8139999, so no two items share a code.
            r.Code = "8" + std::to_string(100000 + i);
            // Each item at level 0 is followed by three at level 1.
            r.Level = i % 4 == 0 ? 0 : 1;
            r.Name = "Stavba pro bydlení a služby " + std::to_string(i);
            for (int k = 0; k < 10; ++k)
                r.Prices[k] = 1000 * k + i;
            // Items refer to tables 0 to 249 only; the other tables made below just add to what
            // has to be read.
            r.ShareTable = static_cast<uint16_t>(i % 250);
            r.NameGroup = 0;
            Codes.push_back(r.Code);
            records.push_back(std::move(r));
        }
        std::vector<thutest::RtsShares> tables(1300);
        std::ofstream(Path, std::ios::binary)
            << thutest::BuildRts("Ceník", records, tables, {thutest::RtsNames{"zděné", "montované"}});
    }
    ~RtsFixture() { std::remove(Path.c_str()); }
};

// Looks the codes up in a scattered order (a prime step), so consecutive lookups do not walk
// the index in sequence.
template <class Lookup>
void LookUpCodes(benchmark::State &state, const std::vector<std::string> &codes, Lookup lookup)
{
    // The position runs on across iterations. With the 40 000 RTS codes it goes 0, 7919, 15838 and
    // so on, reaching 39595 and then wrapping to 7514; as 7919 shares no factor with 40 000, each
    // code is visited before one repeats. The list must not be empty, since its size is the
    // divisor.
    std::size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lookup(codes[n].c_str()));
        n = (n + 7919) % codes.size();
    }
}

void BM_OpenUrsCatalogue(benchmark::State &state)
{
    UrsFixture f;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadUrsCatalogue(f.Path.c_str()));
    // Uses the true file length, and must run while the fixture still exists, because its
    // destructor deletes the file.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(f.Path)));
    state.counters["items"] = static_cast<double>(f.Codes.size());
}
BENCHMARK(BM_OpenUrsCatalogue)->Unit(benchmark::kMillisecond);

void BM_FindUrsItemByCode(benchmark::State &state)
{
    UrsFixture f;
    // Declared after the fixture, so the set is destroyed first and the file is removed last.
    TURS set;
    set.Append(ReadUrsCatalogue(f.Path.c_str()));
    LookUpCodes(state, f.Codes, [&](const char *code) { return set.FindItem(0, code); });
}
BENCHMARK(BM_FindUrsItemByCode);

// Finding the item and reading its record from the file into a new item object.
void BM_FindAndReadUrsItem(benchmark::State &state)
{
    RegisterThuDataClasses();
    UrsFixture f;
    TURS set;
    set.Append(ReadUrsCatalogue(f.Path.c_str()));
    LookUpCodes(state, f.Codes, [&](const char *code) { return set.GetItemData(0, set.FindItem(0, code)); });
}
BENCHMARK(BM_FindAndReadUrsItem)->Unit(benchmark::kMicrosecond);

void BM_OpenRtsCatalogue(benchmark::State &state)
{
    RtsFixture f;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadRtsCatalogue(f.Path.c_str()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(f.Path)));
}
BENCHMARK(BM_OpenRtsCatalogue)->Unit(benchmark::kMillisecond);

void BM_FindRtsItemByCode(benchmark::State &state)
{
    RegisterThuDataClasses();
    RtsFixture f;
    TRTS set;
    set.Append(ReadRtsCatalogue(f.Path.c_str()));
    // Times GetItem along with FindItem, whereas the URS counterpart times FindItem alone, so the
    // two figures do not measure the same work.
    LookUpCodes(state, f.Codes, [&](const char *code) { return set.GetItem(0, set.FindItem(0, code)); });
}
BENCHMARK(BM_FindRtsItemByCode);

void BM_FindAndMakeRtsItem(benchmark::State &state)
{
    RegisterThuDataClasses();
    RtsFixture f;
    TRTS set;
    set.Append(ReadRtsCatalogue(f.Path.c_str()));
    LookUpCodes(state, f.Codes, [&](const char *code) { return set.GetItemData(0, set.FindItem(0, code)); });
}
BENCHMARK(BM_FindAndMakeRtsItem)->Unit(benchmark::kMicrosecond);

}  // namespace
