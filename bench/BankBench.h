// What the bank benchmarks share: an apartment building of the bank methodology beside a
// folder of the run, and rows added to its lists.
#pragma once

#include "BankReview.h"
#include "Cp1250.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "Rules.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace bankbench {

inline TQXDataObject *AddRow(TQXDataObject &owner, const char *list)
{
    auto *row = TQXDataClassObject::CreateDCO(owner.GetListClass(list));
    owner.GetList(list)->Insert(row);
    return row;
}

// An apartment building (type 106, current state) saved as folder/odhad.pos, without sheets.
inline std::unique_ptr<TQXReview> ApartmentBuilding(const std::string &folder, const char *estimate)
{
#ifdef VALMERO_BENCH_DATA_DIR
    setenv("VALMERO_DATA_DIR", VALMERO_BENCH_DATA_DIR, 0);
#endif
    RegisterRules();
    auto review = std::make_unique<TQXReview>(GetBQReview());
    review->FileName = Utf8ToQX(folder + "/odhad.pos");
    TQXDataObject &d = review->Data;
    d.SetWord("Typ nemovitosti", 106);
    d.SetDword("Typ stavby", 0);
    d.SetString("Číslo odhadu"_cz, estimate);
    d.SetString("Datum vyhotovení"_cz, "15.6.2026");
    d.GetList("Listy vlastnictvi")->Clear();
    return review;
}

// The run's folder in the temporary folder, made once.
inline std::string Folder()
{
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "valmero-bench-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()));
    }();
    return folder;
}

}  // namespace bankbench
