// The check of a document's ownership sheets: 20 sheets of 100 entries (25 owners, buildings,
// parcels and units each; the units validated one by one before, as a document of several
// sheets has them) validated against a service that answers at once, then checked for
// duplicates and links (goal: under 50 ms; the duplicate keys are hashed).
#include "BankReview.h"
#include "Cp1250.h"
#include "Katastr.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "Rules.h"
#include "SheetChecks.h"
#include "SheetValidation.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// One record for every search, its id made of what was searched.
class TInstantSearch : public IKatastrSearch {
public:
    // The ids are built from the searched number so that the answers fit together. For number 307
    // the parcel is P307, the building is B307 with parId P307, and so the building stands on the
    // parcel entered beside it.
    bool SearchParcels(const TQXString &, const TQXString &stem, const TQXString &, TQXString &,
                       std::vector<ISKNParcelaDef> &records) override
    {
        records.assign(1, {});
        records[0].idPARC = TQXString("P") + stem;
        records[0].idLV = "L";
        return true;
    }
    bool SearchBuildings(const TQXString &, const TQXString &, const TQXString &number, TQXString &,
                         std::vector<ISKNStavbaDef> &records) override
    {
        records.assign(1, {});
        records[0].idSTA = TQXString("B") + number;
        records[0].parId = TQXString("P") + number;
        records[0].cpCe = number;
        records[0].idLV = "L";
        return true;
    }
    bool SearchUnits(const TQXString &building, const TQXString &, const TQXString &unit, TQXString &,
                     std::vector<ISKNJednotkaDef> &records) override
    {
        records.assign(1, {});
        records[0].idJEDN = TQXString("J") + unit;
        // The unit is given to whichever building the caller asked about, so the link between the
        // two holds for any search.
        records[0].staId = building;
        records[0].idLV = "L";
        return true;
    }
    bool SearchPersons(const TQXString &number, int, TQXString &, std::vector<ISKNSubjektDef> &records) override
    {
        records.assign(1, {});
        records[0].idOS = number;
        records[0].opsubTyp = "OFO";
        return true;
    }
};

// The counter is shared by all lists and sheets and raised before use, so each index is unique in
// the document and none is 0. The first round gives owner 1, building 2, parcel 3 and unit 4; the
// last unit gets 2000.
TQXDataObject *Add(TQXDataObject &owner, const char *list, uint32_t &index)
{
    auto *row = TQXDataClassObject::CreateDCO(owner.GetListClass(list));
    owner.GetList(list)->Insert(row);
    row->SetDword("Index", ++index);
    return row;
}

void BM_CheckOwnershipSheets(benchmark::State &state)
{
#ifdef VALMERO_BENCH_DATA_DIR
    // The last argument 0 leaves a folder already set in the environment as it is.
    setenv("VALMERO_DATA_DIR", VALMERO_BENCH_DATA_DIR, 0);
#endif
    RegisterRules();
    TQXHooksState hooks;
    TInstantSearch search;
    // The service hands out a pointer to the local search object, so it may be asked only while
    // this function runs.
    KatastrSearchService.Set([&search] { return static_cast<IKatastrSearch *>(&search); });
    auto review = std::make_unique<TQXReview>(GetBQReview());
    TQXDataObject &d = review->Data;
    d.SetWord("Typ nemovitosti", 3);
    d.SetByte("Multi LV", 1);
    uint32_t index = 0;
    // Plain pointers to rows that sit in the review's lists; they are used only while the review
    // exists.
    std::vector<TQXDataObject *> entries;
    for (int s = 0; s < 20; ++s) {
        auto *sheet = TQXDataClassObject::CreateDCO(GetLvClass());
        d.GetList("Listy vlastnictvi")->Insert(sheet);
        sheet->SetString("Název"_cz, std::to_string(1000 + s).c_str());
        for (int i = 0; i < 25; ++i) {
            // The step of 100 is larger than the 25 rounds, so no number comes twice: sheet 0 has
            // 0 to 24, sheet 1 has 100 to 124, the last one 1900 to 1924. A repeated number would
            // give the duplicate check something to report.
            const std::string n = std::to_string(s * 100 + i);
            TQXDataObject *owner = Add(*sheet, "Vlastnici", index);
            owner->SetString("Vlastnik.ICO", n.c_str());
            owner->SetDword("Podil 2", 25);
            TQXDataObject *building = Add(*sheet, "Stavby", index);
            building->SetString("CP", n.c_str());
            building->SetDword("CastObceCode", 400);
            TQXDataObject *parcel = Add(*sheet, "Pozemky", index);
            parcel->SetString("PCKmen", n.c_str());
            TQXDataObject *unit = Add(*sheet, "Jednotky", index);
            unit->SetString("CisloStavby", n.c_str());
            unit->SetString("CisloJednotky", n.c_str());
            // The unit points to its building by index, so the building has to be added first. In
            // the first round this is 2.
            unit->SetDword("StavbaIdx", building->GetDword("Index"));
            unit->SetDword("SPodil 2", 25);
            unit->SetDword("SPodil P2", 25);
            // The unit enters as already validated, with the ids TInstantSearch would have given
            // it: J307 and B307 for number 307. A change to the id prefixes there has to be made
            // here too.
            unit->SetBool("IsValidated", true);
            unit->SetString("Id", (TQXString("J") + n.c_str()));
            unit->SetString("IdStavba", (TQXString("B") + n.c_str()));
            // The units are left out, so they keep their validated state through all iterations.
            // The sheet is added in each of its 25 rounds, which only sets its flag again.
            entries.insert(entries.end(), {owner, building, parcel, sheet});
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Puts the entries back to unvalidated with the clock stopped, so that each timed run has
        // the same work to do as the first.
        for (TQXDataObject *e : entries)
            e->SetBool("IsValidated", false);
        // as at the first check: no building linked to its parcel yet
        d.GetList("Vazby")->Clear();
        state.ResumeTiming();
        std::vector<TQXString> problems;
        const bool ok = CheckOwnershipSheets(review.get(), problems);
        benchmark::DoNotOptimize(ok);
        // A failed check would make the time meaningless, so the run ends as an error with the
        // first problem as its text, or "failed" when the list is empty.
        if (!ok)
            state.SkipWithError(problems.empty() ? "failed" : problems.front().ToCharPtr());
    }
    // The review goes first, while the hooks and the search object it may have worked with are
    // still there.
    review.reset();
    hooks.Restore();
}
BENCHMARK(BM_CheckOwnershipSheets)->Unit(benchmark::kMillisecond);

}  // namespace
