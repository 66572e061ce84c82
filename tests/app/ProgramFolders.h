// What the suites that run the program's main window share: a private set of the program's
// folders (user data, documents, shipped data with the packed report catalogue, settings)
// chosen through the environment, the main window as the program's start makes it, the status
// bar's panel texts and the platform's notices.
#pragma once

#include "MMainWindow.h"
#include "QXAppStatus.h"
#include "QXQtPlatform.h"
#include "RPForm.h"
#include "QXString.h"
#include "QuickValuesBar.h"
#include "ShellStartup.h"
#include "ShippedCatalogue.h"
#include "StatusPanels.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace apptest {

class ProgramFolders {
public:
    // root empty: a temporary folder of its own.
    explicit ProgramFolders(const std::filesystem::path &root = std::filesystem::path())
        : Root(root.empty() ? FDir.Path() : root), FData("XDG_DATA_HOME", (Root / "data").c_str()),
          FDocs("XDG_DOCUMENTS_DIR", (Root / "docs").c_str()),
          FProgram("VALMERO_DATA_DIR", (Root / "program").c_str()),
          FRegistry("VALMERO_REGISTRY_DIR", (Root / "reg").c_str())
    {
        for (const char *dir : {"data", "docs", "program", "reg"})
            std::filesystem::create_directories(Root / dir);
        // the user data folder, as the program's start makes it
        std::filesystem::create_directories(Root / "data" / "Valmero");
        InstallShippedCatalogue(Root / "program");
    }
    std::string Docs() const { return (Root / "docs").string() + "/"; }

private:
    testsupport::TempDir FDir;

public:
    const std::filesystem::path Root;

private:
    testsupport::EnvGuard FData, FDocs, FProgram, FRegistry;
};

// The program's main window, made, initialised and shown as the program's start does; active,
// as the user's window is, so that keys go to its focused control.
inline std::unique_ptr<TFMainWindow> OpenProgramMainWindow(QSize size)
{
    auto window = std::make_unique<TFMainWindow>();
    InstallQtDocumentServices(window->ValApplication());
    InitApplication(*window);
    window->resize(size);
    window->show();
    window->activateWindow();
    QCoreApplication::processEvents();
    return window;
}

// The status bar's panels as "text|text|…".
inline std::string StatusPanelTexts(TFMainWindow &window)
{
    std::string out;
    for (const TStatusPanel &p : window.QuickValuesBar()->Panels())
        out += QXToUtf8(p.Text) + "|";
    return out;
}

// Closes every document window as the user would, stops the autosave timer and waits for a
// running autosave, so that the window can go without a worker writing behind it.
inline void CloseDocumentWindows(TFMainWindow &window)
{
    TQXAppStatus &status = window.ValApplication();
    while (status.GetNumDocWnd() > 0)
        if (auto *form = dynamic_cast<TQXForm *>(status.GetDocWindow(0)))
            form->CloseWindow();
        else
            status.DeleteWnd(status.GetDocWindow(0));
    QCoreApplication::processEvents();
    window.Timer()->stop();
    status.WaitForAutoSave();
}

// The platform's own message boxes (the PDF writer's notices) while it runs: each read and
// accepted as the user would.
class PlatformNotices {
public:
    PlatformNotices()
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                Texts.push_back(box->text().toStdString());
                box->accept();
            }
        });
    }
    void Start() { FTimer.start(20); }
    void Stop() { FTimer.stop(); }
    // empty when none was shown
    std::string Last() const { return Texts.empty() ? std::string() : Texts.back(); }

    std::vector<std::string> Texts;

private:
    QTimer FTimer;
};

}  // namespace apptest
