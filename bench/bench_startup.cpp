// Start-up of Valmero up to the main window shown (offscreen): the window with its menus
// and tool bars, the start-up steps with options, version file and placement, then show().
// The target is under 0.5 s; process creation and library loading come on top of it.
#include "MMainWindow.h"
#include "QXCore.h"
#include "ValmeroMain.h"
#include "volby.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>

namespace {

void BM_StartToMainWindowShown(benchmark::State &state)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", home.path().toUtf8());
    static int argc = 1;
    static char name[] = "bench_startup";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    RegisterQXCore();
    RegisterOptionsDataClasses();
    for (auto _ : state) {
        TFMainWindow window;
        InitApplication(window);
        window.show();
        app->processEvents();
        benchmark::DoNotOptimize(window.isVisible());
        state.PauseTiming();
        DoneApplication(window);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToMainWindowShown)->Unit(benchmark::kMillisecond);

}  // namespace
