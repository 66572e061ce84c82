// The local comparables store: a store of 10 000 records, each with its thumbnail, loaded
// from its list file, and a local search over it (lexicon answers in memory, so the figure is
// the store's own).
#include "DataModuleDPN.h"
#include "DpnClasses.h"
#include "LocalStore.h"
#include "Posudek.h"
#include "RulesTestSupport.h"

#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDate.h"
#include "QXFile.h"
#include "QXList.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 10000;

struct TNamedLexikon : rulestest::FakeLexikon {
    TQXString NazevKU() const override { return "Veveří"; }
};

// A store folder of its own for the run, removed at exit.
const std::string &StoreFolder()
{
    static const struct TFolder {
        TFolder() : Path((fs::temp_directory_path() / ("valmero-bench-dpn-" + std::to_string(getpid()))).string())
        {
            fs::create_directories(Path);
            TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<TNamedLexikon>()); });
            const std::string thumbnail(14454, 'b');  // an 80 × 60 BMP
            const TQXString today = Today().DateToString(dfDot);
            TProvDB store(Path + "/DPN");
            for (int i = 0; i < kRecords; ++i) {
                TQXDataClassObject r(DpnItemClass());
                r.SetString("Nazev", ("Byt " + std::to_string(i)).c_str());
                r.SetString("Nemovitost.Ulice", "Dlouhá");
                r.SetString("Nemovitost.Mesto", "Brno");
                r.SetDword("Typ nemovitosti", uint32_t(1 + i % 9));
                r.SetDword("KU", uint32_t(610000 + i % 50));
                r.SetByte("Region", uint8_t(i % 14));
                r.SetDouble("Kupni cena", 1500000.0 + i);
                r.SetDouble("Zapocitatelna plocha", 40.0 + i % 80);
                r.SetString("Datum zaznamu", today);
                r.GetFile("Main minifoto")->GetFile().WriteBuffer(thumbnail.data(), int64_t(thumbnail.size()));
                store.Add(r);
            }
            if (!store.Save())
                std::fprintf(stderr, "save: %s\n", store.SaveError().c_str());
        }
        ~TFolder() { fs::remove_all(Path); }
        std::string Path;
    } folder;
    return folder.Path;
}

void BM_DpnStoreLoad(benchmark::State &state)
{
    const std::string dir = StoreFolder() + "/DPN";
    for (auto _ : state) {
        auto store = std::make_unique<TProvDB>(dir);
        store->Load();
        if (store->Items().GetSize() != kRecords)
            state.SkipWithError("the store lost records");
        benchmark::DoNotOptimize(store->Items().GetSize());
        // the figure is the load: closing the store saves it, which is another operation
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DpnStoreLoad)->Unit(benchmark::kMillisecond);

void BM_DpnLocalSearch(benchmark::State &state)
{
    TProvDB store(StoreFolder() + "/DPN");
    store.Load();
    TQXDataClassObject search(DpnSearchClass());
    search.SetDword("Typ nemovitosti", 2);
    search.SetDword("Typ vyhledavani", 2);
    search.SetByte("Region", 3);
    search.SetDword("Typ obdobi", 1);
    search.SetDouble("UPlocha", 60);
    TQXList result;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.Search(&search, &result));
        result.Clear(false);
    }
}
BENCHMARK(BM_DpnLocalSearch)->Unit(benchmark::kMillisecond);

}  // namespace
