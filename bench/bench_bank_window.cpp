// The bank appraisal of 500 family houses (tests/bank/BankHouses.h, one equipment mark per row) in
// the program's main window (offscreen), opened from its saved file as the program opens it.
// BM_OpenBankWindow: the file opened and its window shown and painted (goal: under 300 ms).
// BM_CommitToStatusBar: a text on the appraisal window's first page stored by the user, the
// document summary recomputed and the status bar painted, at 500 and 5 000 houses (goal: under
// 5 ms at the 99th percentile at both: a commit no method reads must stay linear; cpu_p99_us is
// the thread's processor time, p99_us the wall time).
// BM_CommitK5ToStatusBar: the same for the document's "Koeficient K5", which every cost method
// reads, so that every method is valued again (goal: under 5 ms at the 99th percentile at 500
// houses).
// BM_FullPreparation: the whole report data preparation the commit ran before, for comparison.
#include "../tests/bank/BankHouses.h"
#include "BankUi.h"
#include "ProgramBench.h"
#include "MBuildingFrames.h"
#include "MMainWindow.h"
#include "MPosudek.h"
#include "PrepareData.h"
#include "QXAppStatus.h"
#include "RPForm.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXQtPlatform.h"
#include "QXStringEdit.h"
#include "QXComDef.h"
#include "Valuation.h"
#include "QuickValues.h"
#include "QuickValuesBar.h"
#include "StatusPanels.h"
#include "ShellStartup.h"
#include "volby.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <ctime>
#include <numeric>
#include <vector>

namespace {

struct TProgram {
    std::unique_ptr<TFMainWindow> Window;
    QApplication *App = nullptr;
    QString Home;
};

// The program's window and the saved document, made once.
TProgram &Program()
{
    // kept to the end of the process: the registries it uses are cleared at exit before
    // static objects would go
    static TProgram &program = *new TProgram;
    if (program.Window)
        return program;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VALMERO_DATA_DIR", VALMERO_BENCH_DATA_DIR);
    static QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", home.path().toUtf8());
    static int argc = 1;
    static char name[] = "bench_bank_window";
    static char *argv[] = {name, nullptr};
    program.App = new QApplication(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    RegisterValmero();
    RegisterCostFrames();
    RegisterBankWindows();
    FreeOptions();
    program.Window = std::make_unique<TFMainWindow>();
    TFMainWindow *window = program.Window.get();
    InstallQtDocumentServices(window->ValApplication());
    InitApplication(*window);
    window->resize(1200, 900);
    window->show();
    GetOptionsGroup(OG_PROGRAM)->SetBool("Auto save", false);
    program.Home = home.path();
    return program;
}

// The saved appraisal of that many houses, made once.
QString Saved(TProgram &program, int houses)
{
    const QString path = program.Home + QStringLiteral("/domy%1.pos").arg(houses);
    if (!QFileInfo::exists(path))
        bankhouses::HouseReview(houses, 0, 100, true)->WriteToFile(FromQString(path));
    return path;
}

TFPosudek *Open(TProgram &program, int houses = 500)
{
    TQXAppStatus &status = program.Window->ValApplication();
    TQXDocument *document = status.OpenDocument(FromQString(Saved(program, houses)));
    QCoreApplication::processEvents();
    return document ? dynamic_cast<TFPosudek *>(status.ActiveWindow()) : nullptr;
}

void CloseAll(TProgram &program)
{
    // the document counts as changed after the commits: closing it does not save
    TQXMessageSinkGuard no([](const TQXString &, const TQXString &, unsigned) { return IDNO; });
    TQXAppStatus &status = program.Window->ValApplication();
    while (status.GetNumDocWnd() > 0)
        if (auto *form = dynamic_cast<TQXForm *>(status.GetDocWindow(0)))
            form->CloseWindow();
        else
            status.DeleteWnd(status.GetDocWindow(0));
    QCoreApplication::processEvents();
}

void BM_OpenBankWindow(benchmark::State &state)
{
    TProgram &program = Program();
    for (auto _ : state) {
        TFPosudek *posudek = Open(program);
        if (!posudek) {
            state.SkipWithError("the appraisal window did not open");
            break;
        }
        posudek->repaint();
        state.PauseTiming();
        CloseAll(program);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenBankWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

// The edit on the appraisal window bound to the item of that reference. The order number on
// the first page is free text no method reads (the estimate number above it takes a number only).
constexpr const char *kOrderNumber = "Cislo objednavky";

template <class TEdit> TEdit *EditOf(TFPosudek *posudek, const char *reference)
{
    // findChildren casts by the meta-object, which the edits share with other controls
    for (QWidget *widget : posudek->findChildren<QWidget *>())
        if (auto *edit = dynamic_cast<TEdit *>(widget); edit && edit->Reference == reference && edit->DataObject())
            return edit;
    return nullptr;
}

// Commits the values given in turn, each followed by the status bar's paint: commit(window,
// the order number's edit, value) stores it as the user's edit does.
template <class TValue, class TCommit>
void CommitToStatusBar(benchmark::State &state, const TValue (&values)[2], TCommit commit)
{
    TProgram &program = Program();
    TFPosudek *posudek = Open(program, static_cast<int>(state.range(0)));
    TQXStringEdit *edit = posudek ? EditOf<TQXStringEdit>(posudek, kOrderNumber) : nullptr;
    if (!edit) {
        state.SkipWithError("no edit of the order number on the appraisal window");
        CloseAll(program);
        return;
    }
    // wall time, and the thread's processor time: on a shared machine the wall time holds the
    // waits for a processor
    std::vector<double> us, cpuUs;
    bool odd = false;
    int walked = 0;
    for (auto _ : state) {
        odd = !odd;
        const double c0 = programbench::ThreadCpuMicroseconds();
        const auto t0 = std::chrono::steady_clock::now();
        commit(*posudek, *edit, values[odd ? 0 : 1]);
        program.Window->QuickValuesBar()->repaint();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        cpuUs.push_back(programbench::ThreadCpuMicroseconds() - c0);
        walked += posudek->Review()->Valuation && posudek->Review()->Valuation->Walked();
    }
    if (!(posudek->Review()->Data.GetDouble("Vecna celkem SS") > 0))
        state.SkipWithError("the document has no cost value");
    state.counters["computed"] = posudek->Review()->Valuation ? posudek->Review()->Valuation->Computed() : 0;
    state.counters["walked"] = walked;  // commits that walked the objects
    state.counters["mean_us"] = us.empty() ? 0 : std::accumulate(us.begin(), us.end(), 0.0) / us.size();
    state.counters["p99_us"] = programbench::Percentile(us, 0.99);
    state.counters["cpu_p50_us"] = programbench::Percentile(cpuUs, 0.5);
    state.counters["cpu_p99_us"] = programbench::Percentile(cpuUs, 0.99);
    CloseAll(program);
}

void BM_CommitToStatusBar(benchmark::State &state)
{
    const TQXString values[2] = {TQXString("500/2026 A"), TQXString("500/2026 B")};
    CommitToStatusBar(state, values,
                      [](TFPosudek &, TQXStringEdit &edit, const TQXString &value) { edit.SetData(&value, sopUser); });
}
BENCHMARK(BM_CommitToStatusBar)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond)->Iterations(300);

// No edit on the appraisal window holds the document's K5 (an undivided document takes it from
// the identification import, a divided one per part from the part's dialog): the value is
// stored in the document and the window told of the change as by an edit on it.
void BM_CommitK5ToStatusBar(benchmark::State &state)
{
    const double values[2] = {0.95, 1.05};
    CommitToStatusBar(state, values, [](TFPosudek &posudek, TQXStringEdit &edit, double value) {
        posudek.Review()->Data.SetDouble("Koeficient K5", value);
        CallHook(&TQXConfig::DataChangedHook, &edit);
    });
}
BENCHMARK(BM_CommitK5ToStatusBar)->Arg(500)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_FullPreparation(benchmark::State &state)
{
    TProgram &program = Program();
    TFPosudek *posudek = Open(program);
    if (!posudek) {
        state.SkipWithError("the appraisal window did not open");
        return;
    }
    for (auto _ : state)
        delete posudek->Review()->PrepareData();
    CloseAll(program);
}
BENCHMARK(BM_FullPreparation)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
