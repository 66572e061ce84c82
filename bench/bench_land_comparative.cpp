// The land comparative method recomputed on a bank appraisal whose land object values 500
// parcels (shares, future prices), 20 comparable plots and 20 other structures in both states,
// as every edit of its frame does. Goal: under 1 ms.
#include "BankReview.h"
#include "Cp1250.h"
#include "LandComparative.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QuickValues.h"
#include "RulesTestSupport.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Builds one bank appraisal with a heavily filled land object and times the recalculation of its
// method. Append creates a row of the class its list expects and inserts it, and the benchmark
// uses it for the parcels, comparable plots and structures. Everything is assembled once, and the
// loop only repeats Calc on unchanged input.
TQXDataObject *Append(TQXDataObject &owner, const char *list)
{
    auto *row = TQXDataClassObject::CreateDCO(owner.GetListClass(list));
    owner.GetList(list)->Insert(row);
    return row;
}

void BM_LandComparative500Parcels(benchmark::State &state)
{
    // The factory is shared by all reviews, so the fake lexicon is installed before the review is
    // created.
    TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    TQXReview review(GetBQReview());
    review.Data.SetDword("Typ stavby", 2);
    auto object = std::make_unique<TQXObject>();
    object->Review = &review;
    object->SetSection(review.Methodology->FindSectionByGroup("SG_POZEMKY"));
    TQXMethod *method = object->GetMethod(0);
    // The method pointer is fetched beforehand because release() leaves the unique_ptr null. The
    // object itself does not move, so the pointer still refers to its method.
    review.Objects()->Insert(object.release());
    TQXDataObject &in = method->Data;
    for (int i = 0; i < 500; ++i) {
        TQXDataObject *p = Append(in, "Pozemky");
        p->SetDword("Index", static_cast<uint32_t>(i));
        p->SetDouble("Rozloha", 100 + i);
        // Prices repeat every 7 and every 5 parcels: parcel 3 gets 153.5 and 173. Accented field
        // names go through _cz, plain ones do not.
        p->SetDouble("Jednotková cena"_cz, 150.5 + i % 7);
        p->SetDouble("Jednotková cena B"_cz, 170 + i % 5);
        // Set on every third parcel, 167 of the 500, while the two share numbers are filled on all
        // of them.
        p->SetBool("SPodil", i % 3 == 0);
        p->SetDword("SPodil 1", 1 + i % 2);
        p->SetDword("SPodil 2", 3);
    }
    for (int i = 0; i < 20; ++i) {
        Append(in, "Porov_pozemky")->SetDouble("Uprav_jedn_cena", 1000 + i * 1.234);
        // Both lists receive the same values, which makes 40 structure rows in all.
        for (const char *list : {"Ostatni stavby", "Ostatni stavby BS"}) {
            TQXDataObject *s = Append(in, list);
            s->SetDouble("Mnozstvi", 10 + i);
            s->SetDouble("JC", 900);
            s->SetDouble("Opotrebeni", 20);
            s->SetDouble("Rozestavenost", 60);
        }
    }
    // One result object is passed to every pass, so creating it is not part of the figure.
    TQuickValues values;
    for (auto _ : state)
        benchmark::DoNotOptimize(method->Calc(values));
}
BENCHMARK(BM_LandComparative500Parcels)->Unit(benchmark::kMicrosecond);

}  // namespace
