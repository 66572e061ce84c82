// An edit in the family-house frame of the object window to the status bar updated: the
// program's main window (offscreen) with a bank appraisal, its house of two floors with the
// volume, structures and wear, the storeys choice switched back and forth. Each sample is
// the choice stored (the shares of the structures follow it), the method recomputed, the
// quick values laid out on the bar and the bar painted. Goal: under 1 ms at the 99th percentile.
#include "BankUi.h"
#include "ProgramBench.h"
#include "MBuildingFrames.h"
#include "MKindFrames.h"
#include "MMainWindow.h"
#include "MObjekt.h"
#include "MOceneniFrames.h"
#include "MOpotrebeniFrame.h"
#include "MPosudek.h"
#include "Posudek.h"
#include "QXAppStatus.h"
#include "QXDataClass.h"
#include "QXDataSeq.h"
#include "QXExpression.h"
#include "QXIntEdit.h"
#include "QXList.h"
#include "QXQt.h"
#include "QXQtPlatform.h"
#include "QXRegReviewHierarchy.h"
#include "QXSelection.h"
#include "QuickValues.h"
#include "QuickValuesBar.h"
#include "StatusPanels.h"
#include "volby.h"

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <clocale>
#include <numeric>
#include <vector>

namespace {

TQXDataObject *AddRow(TQXDataObject &data, const char *list)
{
    auto *row = TQXDataClassObject::CreateDCO(data.GetListClass(list));
    data.GetList(list)->Insert(row);
    return row;
}

struct THouse {
    std::unique_ptr<TFMainWindow> Window;
    TFBuildingKindFrame *Frame = nullptr;
    TQXMethod *Method = nullptr;
};

// The program's window with the house in its object window, made once for both benchmarks.
THouse &House(benchmark::State &state)
{
    // kept to the end of the process: the registries it uses are cleared at exit before
    // static objects would go
    static THouse &house = *new THouse;
    if (house.Window)
        return house;
    static char name[] = "bench_house_edit";
    house.Window = programbench::StartProgram(name);
    TFMainWindow *window = house.Window.get();
    window->NewBQ();
    TQXAppStatus &status = window->ValApplication();
    auto *posudek = dynamic_cast<TFPosudekBar *>(status.ActiveWindow());
    if (!posudek) {
        state.SkipWithError("no appraisal window");
        return house;
    }
    // a set of family houses: the cost page lists its buildings (made again for the type, so
    // another page is shown first); found by its caption wherever the bar lists it
    posudek->Review()->Data.SetWord("Typ nemovitosti", 81);
    QListWidget *bar = posudek->SideBar();
    const QString costPage = QString::fromUtf8("Věcná hodnota");
    for (const bool cost : {false, true})
        for (int i = 0; i < bar->count(); ++i)
            if ((bar->item(i)->text() == costPage) == cost) {
                Q_EMIT bar->itemClicked(bar->item(i));
                break;
            }
    auto *summary = dynamic_cast<TFOceneniFrame *>(posudek->CurrentPage());
    if (!summary) {
        state.SkipWithError("no cost summary");
        return house;
    }
    TQXDataSeq *buildings = summary->List(0);
    Q_EMIT buildings->itemDoubleClicked(buildings->topLevelItem(0), 1);
    auto *objekt = dynamic_cast<TFObjekt *>(status.ActiveWindow());
    TQXMethod *method = objekt ? objekt->GetMethod() : nullptr;
    if (!method || !method->Descriptor) {
        state.SkipWithError("no object window");
        return house;
    }
    const std::vector<TQXMVariant *> &variants = method->Descriptor->Variants;
    const auto domek = std::find_if(variants.begin(), variants.end(),
                                    [](TQXMVariant *v) { return v && v->Id == TQXString("Domek BQK"); });
    objekt->Header().Variant->Choose(domek - variants.begin());
    method = objekt->GetMethod();
    auto *frame = dynamic_cast<TFBuildingKindFrame *>(objekt->MainFrame());
    if (!frame || !frame->Selection(4)) {
        state.SkipWithError("no house frame");
        return house;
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
    QApplication::processEvents();
    house.Frame = frame;
    house.Method = method;
    return house;
}

// Each sample: the edit, the method recomputed, the quick values on the bar, the bar painted, in
// the thread's processor time: on a loaded machine the wall clock's p99 is one scheduler slice.
template <class Edit> void Measure(benchmark::State &state, Edit edit)
{
    THouse &house = House(state);
    if (!house.Frame)
        return;
    std::vector<double> us;
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        const double t0 = programbench::ThreadCpuMicroseconds();
        edit(house, odd);
        house.Window->QuickValuesBar()->repaint();
        us.push_back(programbench::ThreadCpuMicroseconds() - t0);
    }
    if (QuickValues.CC <= 0)
        state.SkipWithError("the house has no price");
    state.counters["mean_us"] = us.empty() ? 0 : std::accumulate(us.begin(), us.end(), 0.0) / us.size();
    state.counters["p99_us"] = programbench::Percentile(us, 0.99);
}

// The storeys switched: the shares of the structures follow, their sheets are filled again.
void BM_HouseEditToStatusBar(benchmark::State &state)
{
    Measure(state, [](THouse &h, bool odd) { h.Frame->Selection(4)->Choose(odd ? 1 : 0); });
}
BENCHMARK(BM_HouseEditToStatusBar)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The age of the house typed in the wear sub-frame and stored.
void BM_HouseAgeToStatusBar(benchmark::State &state)
{
    Measure(state, [](THouse &h, bool odd) {
        const int64_t age = odd ? 21 : 20;
        h.Frame->FOpotrebeniFrame1->QXIntEdit1->SetData(&age, sopUser);
    });
}
BENCHMARK(BM_HouseAgeToStatusBar)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
