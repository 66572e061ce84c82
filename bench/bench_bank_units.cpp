// The unit overview: a 500-unit overview recomputed after a change of its types (goal: under
// 5 ms), and 5 000 lines of a unit list imported from its text (goal: under 100 ms).
#include "BankData.h"
#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "UnitCsvImport.h"
#include "UnitOverviewEdit.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Registration comes first because the class is then looked up by name. The caller owns the
// overview returned.
std::unique_ptr<TQXDataObject> NewOverview()
{
    RegisterBankDataClasses();
    return std::unique_ptr<TQXDataObject>(
        TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PREHLED_JEDNOTEK")));
}

void BM_RecomputeFiveHundredUnits(benchmark::State &state)
{
    auto overview = NewOverview();
    TQXList *types = overview->GetList("Typy bytu");
    for (int t = 0; t < 4; ++t) {
        TQXDataObject *type = TQXDataClassObject::CreateDCO(overview->GetListClass("Typy bytu"));
        // The row joins the list before it gets its initial values, as InitNewBQUnitType is handed
        // the list along with the row.
        types->Insert(type);
        InitNewBQUnitType(types, *type);
    }
    TQXList *flats = overview->GetList("Byty");
    for (int i = 0; i < 500; ++i) {
        TQXDataObject *flat = TQXDataClassObject::CreateDCO(overview->GetListClass("Byty"));
        flats->Insert(flat);
        InitNewBQUnit(*overview, TBQUnitKind::Flats, *flat);
        flat->SetDouble("Plocha", 40 + i % 30);
        flat->SetDouble("Plocha sklep", 3.25);
        flat->SetDouble("Plocha balkon", 4.5);
    }
    for (auto _ : state) {
        // A pass repeats the work that follows a change of types: the list as a whole first, then
        // the areas of each flat. The flats stay the same from pass to pass.
        BQUnitTypesChanged(*overview, TBQUnitKind::Flats);
        // The 16-bit index is enough for 500 flats; it would wrap before reaching a count above 65
        // 535.
        for (uint16_t i = 0; i < flats->GetSize(); ++i)
            RecomputeBQUnitAreas(*dynamic_cast<TQXDataObject *>(flats->GetItem(i)));
        benchmark::DoNotOptimize(flats);
    }
}
BENCHMARK(BM_RecomputeFiveHundredUnits)->Unit(benchmark::kMillisecond);

void BM_ImportFiveThousandLines(benchmark::State &state)
{
    std::string text = "a;b;c\r\nlegenda\r\nx\r\n";
    const char kinds[] = {'B', 'N', 'G'};
    // Kinds rotate B, N, G, and each G line also carries the number of the B line two before it.
    // For i = 2 the line starts "2;1.NP;A;G" and refers to 0; B and N lines leave that field
    // empty.
    for (int i = 0; i < 5000; ++i)
        text += std::to_string(i) + ";" + std::to_string(i % 9 - 1) + ".NP;A;" + kinds[i % 3] +
                ";II.;55,5;4;3,5;;" + (i % 3 == 2 ? std::to_string(i - 2) : std::string()) +
                ";8000;96000;2500000;2000000;2420000\r\n";
    for (auto _ : state) {
        // A new overview for each pass keeps imported rows from piling up; creating and freeing it
        // counts in the measured time.
        auto overview = NewOverview();
        benchmark::DoNotOptimize(ImportBQUnitCsv(*overview, text));
    }
}
BENCHMARK(BM_ImportFiveThousandLines)->Unit(benchmark::kMillisecond);

}  // namespace
