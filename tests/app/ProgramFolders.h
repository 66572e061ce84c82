// What the suites that run the program's main window share: a private set of the program's
// folders (user data, documents, shipped data with the packed report catalogue, settings)
// chosen through the environment, and the status bar's panel texts.
#pragma once

#include "MMainWindow.h"
#include "QXAppStatus.h"
#include "RPForm.h"
#include "QXString.h"
#include "QuickValuesBar.h"
#include "ShippedCatalogue.h"
#include "StatusPanels.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QTimer>

#include <filesystem>
#include <string>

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

}  // namespace apptest
