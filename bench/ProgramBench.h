// What the benchmarks of the program's windows share: the thread's processor time, a
// percentile of samples, and the program's main window made as the program starts it.
#pragma once

#include "BankUi.h"
#include "MBuildingFrames.h"
#include "MMainWindow.h"
#include "QXDataObject.h"
#include "QXQtPlatform.h"
#include "Samples.h"
#include "ShellStartup.h"
#include "volby.h"

#include <QApplication>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <memory>

namespace programbench {

// The program offscreen on the shipped data and a home of the run, its main window shown at
// 1200 x 900 with the cost frames and the bank's windows, saving automatically and asking
// for a name both off. name: the process's name. Kept by the caller to the end of the process
// (the registries it uses are cleared at exit before static objects would go).
inline std::unique_ptr<TFMainWindow> StartProgram(char *name)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VALMERO_DATA_DIR", VALMERO_BENCH_DATA_DIR);
    static QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", home.path().toUtf8());
    static int argc = 1;
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    (void)app;
    std::setlocale(LC_NUMERIC, "C");
    RegisterValmero();
    RegisterCostFrames();
    RegisterBankWindows();
    FreeOptions();
    // the options go before the classes they are made of, as the program's shut-down frees them
    std::atexit(&FreeOptions);
    auto window = std::make_unique<TFMainWindow>();
    InstallQtDocumentServices(window->ValApplication());
    InitApplication(*window);
    window->resize(1200, 900);
    window->show();
    GetOptionsGroup(OG_PROGRAM)->SetBool("Auto save", false);
    GetOptionsGroup(OG_PROGRAM)->SetBool("Required name", false);
    return window;
}

}  // namespace programbench
