// An edit in the family-house frame of the object window to the status bar updated: the
// program's main window (offscreen) with a bank appraisal, its house of two floors with the
// volume, structures and wear, the storeys choice switched back and forth. Each sample is
// the choice stored (the shares of the structures follow it), the method recomputed, the
// quick values laid out on the bar and the bar painted. Goal: under 1 ms at the 99th percentile.
#include "BankUi.h"
#include "MBuildingFrames.h"
#include "MKindFrames.h"
#include "MMainWindow.h"
#include "MObjekt.h"
#include "MOceneniFrames.h"
#include "MPosudek.h"
#include "Posudek.h"
#include "QXAppStatus.h"
#include "QXDataClass.h"
#include "QXDataSeq.h"
#include "QXExpression.h"
#include "QXList.h"
#include "QXQt.h"
#include "QXQtPlatform.h"
#include "QXRegReviewHierarchy.h"
#include "QXSelection.h"
#include "QuickValues.h"
#include "QuickValuesBar.h"
#include "StatusPanels.h"
#include "ValmeroMain.h"
#include "volby.h"

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <numeric>
#include <vector>

namespace {

double Percentile(std::vector<double> &samples, double p)
{
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[static_cast<size_t>(p * (samples.size() - 1))];
}

TQXDataObject *AddRow(TQXDataObject &data, const char *list)
{
    auto *row = TQXDataClassObject::CreateDCO(data.GetListClass(list));
    data.GetList(list)->Insert(row);
    return row;
}

void BM_HouseEditToStatusBar(benchmark::State &state)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VALMERO_DATA_DIR", VALMERO_BENCH_DATA_DIR);
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", home.path().toUtf8());
    static int argc = 1;
    static char name[] = "bench_house_edit";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    RegisterValmero();
    RegisterCostFrames();
    RegisterBankWindows();
    FreeOptions();
    auto window = std::make_unique<TFMainWindow>();
    InstallQtDocumentServices(window->ValApplication());
    InitApplication(*window);
    window->resize(1200, 900);
    window->show();
    GetOptionsGroup(OG_PROGRAM)->SetBool("Auto save", false);
    GetOptionsGroup(OG_PROGRAM)->SetBool("Required name", false);
    window->NewBQ();
    TQXAppStatus &status = window->ValApplication();
    auto *posudek = dynamic_cast<TFPosudekBar *>(status.ActiveWindow());
    if (!posudek) {
        state.SkipWithError("no appraisal window");
        return;
    }
    // a set of family houses: the cost page lists its buildings (made again for the type)
    posudek->Review()->Data.SetWord("Typ nemovitosti", 81);
    QListWidget *bar = posudek->SideBar();
    Q_EMIT bar->itemClicked(bar->item(1));
    Q_EMIT bar->itemClicked(bar->item(0));
    auto *summary = dynamic_cast<TFOceneniFrame *>(posudek->CurrentPage());
    if (!summary) {
        state.SkipWithError("no cost summary");
        return;
    }
    TQXDataSeq *buildings = summary->List(0);
    Q_EMIT buildings->itemDoubleClicked(buildings->topLevelItem(0), 1);
    auto *objekt = dynamic_cast<TFObjekt *>(status.ActiveWindow());
    TQXMethod *method = objekt ? objekt->GetMethod() : nullptr;
    if (!method || !method->Descriptor) {
        state.SkipWithError("no object window");
        return;
    }
    const std::vector<TQXMVariant *> &variants = method->Descriptor->Variants;
    const auto house = std::find_if(variants.begin(), variants.end(),
                                    [](TQXMVariant *v) { return v && v->Id == TQXString("Domek BQK"); });
    objekt->Header().Variant->Choose(house - variants.begin());
    method = objekt->GetMethod();
    auto *frame = dynamic_cast<TFBuildingKindFrame *>(objekt->MainFrame());
    if (!frame || !frame->Selection(4)) {
        state.SkipWithError("no house frame");
        return;
    }
    // two floors of 12 x 10 m, their volume, 20 years of 100
    TQXDataObject &data = method->Data;
    for (int i = 0; i < 2; ++i) {
        TQXDataObject *floor = AddRow(data, "Podlazi");
        floor->SetByte("Idx", static_cast<uint8_t>(i + 1));
        floor->SetDouble("Vyska", 3);
        floor->SetExpression("Plocha", TQXExpression("12*10"));
        AddRow(data, "OP")->SetExpression("OP", TQXExpression("12*10*3"));
    }
    data.SetWord("Opotrebeni.Stari", 20);
    data.SetWord("Opotrebeni.Dalsi zivotnost", 80);
    data.SetWord("Opotrebeni.Celkova zivotnost", 100);
    app->processEvents();

    TQXSelection *storeys = frame->Selection(4);
    int64_t value = 0;
    std::vector<double> us;
    for (auto _ : state) {
        value = 1 - value;
        const auto t0 = std::chrono::steady_clock::now();
        storeys->Choose(value);
        window->QuickValuesBar()->repaint();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    if (QuickValues.CC <= 0)
        state.SkipWithError("the house has no price");
    state.counters["mean_us"] = us.empty() ? 0 : std::accumulate(us.begin(), us.end(), 0.0) / us.size();
    state.counters["p99_us"] = Percentile(us, 0.99);
    state.counters["CC"] = QuickValues.CC;
    window->ValApplication().WaitForAutoSave();
    window.reset();
    FreeOptions();
}
BENCHMARK(BM_HouseEditToStatusBar)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
