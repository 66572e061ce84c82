// The bank's cost page of an apartment building in the program's main window (offscreen): a
// new bank appraisal of type 6 with 500 units in its unit overview, its cost page shown.
// BM_RecalculateUnits: "Přepočítat" of the tab "Jednotky" (every unit priced from the
// reproduction total, the three sheets filled again) and the status bar painted.
// BM_ConstructionQualityToStatusBar: a quality flag of a construction line set in the sheet
// (its price follows), the method recomputed, the sheet refilled and the status bar painted.
// Goal of both: under 1 ms at the 99th percentile (cpu_p99_us is the thread's processor time,
// p99_us the wall time).
#include "BankUi.h"
#include "ProgramBench.h"
#include "MBQVecnaFrame.h"
#include "MBuildingFrames.h"
#include "MMainWindow.h"
#include "MPosudek.h"
#include "MVecnaTrh.h"
#include "PageSet.h"
#include "Posudek.h"
#include "QXAppStatus.h"
#include "QXContainers.h"
#include "QXDataClass.h"
#include "QXList.h"
#include "QXQt.h"
#include "QXQtPlatform.h"
#include "QXRegReviewHierarchy.h"
#include "QXSelection.h"
#include "QuickValuesBar.h"
#include "StatusPanels.h"
#include "volby.h"

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <ctime>
#include <numeric>
#include <vector>

namespace {

struct TPage {
    std::unique_ptr<TFMainWindow> Window;
    TFBQVecnaFrame *Frame = nullptr;
};

TPage &Page(benchmark::State &state)
{
    // kept to the end of the process: the registries it uses are cleared at exit first
    static TPage &page = *new TPage;
    if (page.Window)
        return page;
    static char name[] = "bench_thu_cost";
    page.Window = programbench::StartProgram(name);
    TFMainWindow *window = page.Window.get();
    window->NewBQ();
    auto *posudek = dynamic_cast<TFPosudekBar *>(window->ValApplication().ActiveWindow());
    if (!posudek) {
        state.SkipWithError("no appraisal window");
        return page;
    }
    TQXReview *review = posudek->Review();
    review->Data.SetWord("Typ nemovitosti", 6);
    ApplyBQPageRule(review);
    posudek->RebuildPages(false);
    review->Data.SetDouble("Reprodukcni SS", 48000000.0);
    // 400 flats, 50 non-residential units, 50 garages
    TQXDataObject *overview = review->Data.GetDataObject("Přehled jednotek"_cz);
    TQXDataClass *unitClass = TQXDataClass::FindDataClass("DC_PREHLED_JEDNOTEK_ITEM");
    if (!overview || !unitClass) {
        state.SkipWithError("no unit overview");
        return page;
    }
    const struct {
        const char *List;
        int Count;
        const char *Area;
    } lists[] = {{"Byty", 400, "Upravena plocha"}, {"Nebyty", 50, "Upravena plocha"}, {"Garaze", 50, "Plocha"}};
    for (const auto &l : lists)
        for (int i = 0; i < l.Count; ++i) {
            auto *unit = TQXDataClassObject::CreateDCO(unitClass);
            unit->SetDouble(l.Area, 40.0 + i % 60);
            unit->SetDouble("Opotrebeni", 10.0);
            overview->GetList(l.List)->Insert(unit);
        }
    QListWidget *bar = posudek->SideBar();
    for (int i = 0; i < bar->count(); ++i) {
        auto *item = static_cast<TQXReviewInterfaceItem *>(bar->item(i)->data(Qt::UserRole).value<void *>());
        if (item && item->Key == 15)
            Q_EMIT bar->itemClicked(bar->item(i));
    }
    auto *section = dynamic_cast<TFVecnaTrh *>(posudek->CurrentPage());
    page.Frame = section ? dynamic_cast<TFBQVecnaFrame *>(section->MethodFrame()) : nullptr;
    if (!page.Frame) {
        state.SkipWithError("no bank cost frame");
        return page;
    }
    // a building type of group 0: its construction list
    page.Frame->QXSelection8->Choose(9);
    QApplication::processEvents();
    return page;
}

template <class Edit> void Measure(benchmark::State &state, Edit edit)
{
    TPage &page = Page(state);
    if (!page.Frame)
        return;
    std::vector<double> us, cpu;
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        const double c0 = programbench::ThreadCpuMicroseconds();
        const auto t0 = std::chrono::steady_clock::now();
        edit(*page.Frame, odd);
        page.Window->QuickValuesBar()->repaint();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        cpu.push_back(programbench::ThreadCpuMicroseconds() - c0);
    }
    state.counters["mean_us"] = us.empty() ? 0 : std::accumulate(us.begin(), us.end(), 0.0) / us.size();
    state.counters["p99_us"] = programbench::Percentile(us, 0.99);
    state.counters["cpu_p99_us"] = programbench::Percentile(cpu, 0.99);
}

// Pressed on the tab "Jednotky" with the flats in sight.
void BM_RecalculateUnits(benchmark::State &state)
{
    if (TFBQVecnaFrame *f = Page(state).Frame) {
        f->QXPageControl1->setCurrentWidget(f->UnitsPage);
        QApplication::processEvents();
    }
    Measure(state, [](TFBQVecnaFrame &f, bool) { f.QXButton7Click(); });
}
BENCHMARK(BM_RecalculateUnits)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// "P" and "N" of the third line in turn.
void BM_ConstructionQualityToStatusBar(benchmark::State &state)
{
    Measure(state, [](TFBQVecnaFrame &f, bool odd) { f.VSGrid1DataChanged(odd ? 7 : 9, 2); });
}
BENCHMARK(BM_ConstructionQualityToStatusBar)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
