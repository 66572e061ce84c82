// The bank's report-data preparation and SPZ export on an apartment building of the size the
// bank sends: 10 ownership sheets of 100 parcels each and 300 units in the unit overview.
// BM_PrepareBankData is one preparation (goal: under 20 ms); BM_ExportSPZ writes the main file
// and one file per unit, 301 files (goal: under 0.5 s).
#include "BankBench.h"
#include "BankReview.h"
#include "Cp1250.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "Rules.h"
#include "SpzExport.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using bankbench::AddRow;
using bankbench::Folder;

std::unique_ptr<TQXReview> Building(const std::string &folder)
{
    auto review = bankbench::ApartmentBuilding(folder, "300/2026");
    TQXDataObject &d = review->Data;
    for (int s = 0; s < 10; ++s) {
        TQXDataObject *sheet = AddRow(d, "Listy vlastnictvi");
        sheet->SetDword("Id", static_cast<uint32_t>(s + 1));
        sheet->SetString("Název"_cz, std::to_string(1000 + s).c_str());
        sheet->SetDword("Kód KU"_cz, 677655);
        TQXDataObject *owner = AddRow(*sheet, "Vlastnici");
        owner->SetString("Vlastnik.Prijmeni", ("Vlastník "_cz + std::to_string(s)).c_str());
        for (int p = 0; p < 100; ++p) {
            TQXDataObject *parcel = AddRow(*sheet, "Pozemky");
            parcel->SetString("PCKmen", std::to_string(100 * s + p).c_str());
            parcel->SetBool("IsUsed", p % 3 == 0);
            parcel->SetDword("Vymera", static_cast<uint32_t>(100 + p));
        }
    }
    TQXDataObject &overview = *d.GetDataObject("Přehled jednotek"_cz);
    const std::pair<const char *, int> lists[] = {{"Byty", 250}, {"Nebyty", 40}, {"Garaze", 10}};
    uint32_t index = 0;
    for (const auto &[list, count] : lists)
        for (int i = 0; i < count; ++i) {
            TQXDataObject *u = AddRow(overview, list);
            u->SetString("Objekt", "1234");
            u->SetString("Cislo", std::to_string(i + 1).c_str());
            u->SetDword("Idx jednotka", ++index);
            for (const char *area : {"Plocha", "Plocha balkon", "Plocha sklep", "Upravena plocha"})
                u->SetDouble(area, 40.0 + i % 30);
            for (const char *price : {"VHS", "VHB", "OCS", "OCB", "UC", "CV"})
                u->SetDouble(price, 1500000.0 + 1000.0 * i);
        }
    return review;
}

void BM_PrepareBankData(benchmark::State &state)
{
    const auto review = Building(Folder());
    delete review->PrepareData();  // the lexicon opened once, as in a running program
    for (auto _ : state)
        delete review->PrepareData();
}
BENCHMARK(BM_PrepareBankData)->Unit(benchmark::kMillisecond);

void BM_ExportSPZ(benchmark::State &state)
{
    // the folder goes after each run of the measurement (the runs that size it included)
    std::filesystem::create_directories(Folder());
    const auto review = Building(Folder());
    for (auto _ : state) {
        std::vector<TQXString> names;
        benchmark::DoNotOptimize(ExportSPZ(review.get(), names, true, {}));
    }
    std::filesystem::remove_all(Folder());
}
BENCHMARK(BM_ExportSPZ)->Unit(benchmark::kMillisecond);

}  // namespace
