// An edit in the comparative frames to the status bar updated, on a bank appraisal (offscreen):
// a coefficient of one comparable flat changed in the by-units frame of a building of 300
// units with 20 comparable flats (the mean price and every flat repriced, the units' sheet
// redrawn), and a coefficient of one comparable changed in the comparative frame with 50
// comparables of 12 coefficients (the comparable's KC, the method and the list). Each sample
// is the edit, the method computed, the quick values laid out and the bar painted.
// Goal: under 1 ms at the 99th percentile.
#include "BankReview.h"
#include "MPorovTrhFrame.h"
#include "MPorovTrhFrame2.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QXSheet.h"
#include "QuickValues.h"
#include "QuickValuesBar.h"
#include "RPForm.h"
#include "RulesTestSupport.h"
#include "Samples.h"
#include "SheetColumns.h"
#include "StatusPanels.h"
#include "volby.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using programbench::Percentile;

TQXDataObject *AddRow(TQXDataObject &data, const char *list)
{
    auto *row = TQXDataClassObject::CreateDCO(data.GetListClass(list));
    data.GetList(list)->Insert(row);
    return row;
}

class Host : public TQXForm {
public:
    Host() { resize(1100, 800); }
};

struct TBench {
    std::unique_ptr<TQXReview> Review;
    TQXMethod *Method = nullptr;
    std::unique_ptr<Host> Form;
    QWidget *Frame = nullptr;
    TQuickValuesBar *Bar = nullptr;
};

void Start()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_market_edit";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // the options the frames read go before the classes they are made of
    std::atexit(&FreeOptions);
    OptionsGroupLookup.Set(&GetOptionsGroup);
    TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
}

// A bank appraisal of the type with its comparison method; fill prepares the method's data
// before the frame opens on it.
template <class Fill> TBench &Open(TBench &b, uint16_t type, Fill fill)
{
    Start();
    b.Review = std::make_unique<TQXReview>(GetBQReview());
    b.Review->Data.SetWord("Typ nemovitosti", type);
    auto object = std::make_unique<TQXObject>();
    object->Review = b.Review.get();
    object->SetSection(b.Review->Methodology->FindSectionByGroup("SG_POROVNANI"));
    b.Method = object->GetMethod(0);
    b.Review->Objects()->Insert(object.release());
    fill(*b.Review, b.Method->Data);
    SetNextFormData(&b.Method->Data, nullptr);
    b.Form.reset(CreateForm<Host>());
    b.Frame = dynamic_cast<QWidget *>(CreateBQPorovnavaciFrame(b.Method, b.Form.get()));
    b.Frame->resize(1100, 700);
    b.Bar = new TQuickValuesBar(b.Form.get());
    b.Bar->setGeometry(0, 770, 1100, 24);
    b.Form->show();
    QApplication::processEvents();
    return b;
}

template <class Edit> void Measure(benchmark::State &state, TBench &b, Edit edit)
{
    std::vector<double> us;
    bool odd = false;
    TQuickValues values;
    for (auto _ : state) {
        odd = !odd;
        const auto t0 = std::chrono::steady_clock::now();
        edit(odd);
        b.Method->Calc(values);
        std::vector<TStatusPanel> panels;
        BuildStatusPanels(values, b.Bar->width(), panels);
        b.Bar->SetPanels(std::move(panels));
        b.Bar->repaint();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["mean_us"] = us.empty() ? 0 : std::accumulate(us.begin(), us.end(), 0.0) / us.size();
    state.counters["p99_us"] = Percentile(us, 0.99);
}

// 300 flats, 20 comparable flats; K2 of the fifth comparable flat switched.
void BM_UnitsFrameEditToStatusBar(benchmark::State &state)
{
    static TBench &b = Open(*new TBench, 6, [](TQXReview &review, TQXDataObject &in) {
        TQXDataObject *overview = review.Data.GetDataObject("Přehled jednotek"_cz);
        for (int i = 0; i < 300; ++i) {
            TQXDataObject *flat = AddRow(*overview, "Byty");
            flat->SetString("Objekt", "A");
            flat->SetString("Cislo", std::to_string(i + 1).c_str());
            flat->SetInt8("Podlazi", static_cast<int8_t>(i % 8));
            flat->SetDouble("Zapocitatelna plocha", 35 + i % 60);
            flat->SetDouble("Koef typu", 1.0);
        }
        for (const auto &[from, to, k] : {std::tuple{0, 50, 1.05}, std::tuple{50, 80, 1.0}, std::tuple{80, 200, 0.95}}) {
            TQXDataObject *band = AddRow(in, "Koef byty velikost");
            band->SetInt32("Od", from);
            band->SetInt32("Do", to);
            band->SetDouble("Hodnota", k);
        }
        for (int i = 0; i < 20; ++i) {
            TQXDataObject *sale = AddRow(in, "Srovnavaci byty");
            sale->SetDouble("Cena", 2000000 + 50000 * i);
            sale->SetDouble("Plocha", 40 + i);
        }
    });
    auto *frame = dynamic_cast<TFPorovTrhFrame2 *>(b.Frame);
    if (!frame) {
        state.SkipWithError("no by-units frame");
        return;
    }
    TQXSheet *sheet = frame->BytySrovnaniSheet;
    TQXDataObject *sale = sheet->GetRowDataObject(4);
    const int32_t k2 = Column(sheet, "K2")->Index();
    Measure(state, b, [&](bool odd) {
        sale->SetDouble("K2", odd ? 0.96 : 1.0);
        sheet->Events().OnDataChanged(sheet, 4, k2, TQXString("K2"));
    });
    if (b.Method->Data.GetDouble("SJC byty") <= 0)
        state.SkipWithError("no mean price");
}
BENCHMARK(BM_UnitsFrameEditToStatusBar)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// 50 comparables of 12 coefficients; the third coefficient of the tenth switched.
void BM_ComparativeFrameEditToStatusBar(benchmark::State &state)
{
    static TBench &b = Open(*new TBench, 0, [](TQXReview &, TQXDataObject &in) {
        for (int k = 0; k < 12; ++k) {
            TQXDataObject *definition = AddRow(in, "Koeficienty");
            definition->SetString("Id", ("K" + std::to_string(k + 1)).c_str());
            definition->SetString("Nazev", ("koeficient " + std::to_string(k + 1)).c_str());
        }
        for (int i = 0; i < 50; ++i) {
            TQXDataObject *c = AddRow(in, "Seznam");
            c->SetString("Nazev", ("srovnatelná "_cz + std::to_string(i + 1)).c_str());
            c->SetDouble("Cena", 3000000 + 20000 * i);
            c->SetDouble("Plocha", 100 + i);
            for (int k = 0; k < 12; ++k) {
                TQXDataObject *coefficient = AddRow(*c, "Koeficienty");
                coefficient->SetString("Id", ("K" + std::to_string(k + 1)).c_str());
                coefficient->SetDouble("Hodnota", 1.0 + 0.01 * ((i + k) % 5));
            }
        }
        in.SetBool("Plochy automaticky", false);
        in.SetDouble("Plocha", 120);
    });
    auto *frame = dynamic_cast<TFPorovTrhFrame *>(b.Frame);
    if (!frame) {
        state.SkipWithError("no comparative frame");
        return;
    }
    TQXSheet *sheet = frame->QXSheet2;
    TQXDataObject *c = sheet->GetRowDataObject(9);
    auto *third = dynamic_cast<TQXDataObject *>(c->GetList("Koeficienty")->GetItem(2));
    const int32_t k3 = Column(sheet, "K3")->Index();
    Measure(state, b, [&](bool odd) {
        third->SetDouble("Hodnota", odd ? 1.1 : 0.9);
        sheet->Events().OnDataChanged(sheet, 9, k3, TQXString("Koeficienty.#2.Hodnota"));
    });
    if (b.Method->Data.GetDouble("Porovnavaci hodnota") <= 0)
        state.SkipWithError("no value");
}
BENCHMARK(BM_ComparativeFrameEditToStatusBar)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
