// Start-up and shut-down around a real main window (offscreen).
#include "ValmeroMain.h"

#include "MMainWindow.h"
#include "QXAppStatus.h"
#include "QXComDef.h"
#include "QXCore.h"
#include "QXDataObject.h"
#include "TestSupport.h"
#include "WindowPlacement.h"
#include "VersionFile.h"
#include "volby.h"

#include <QAction>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using testsupport::EnvGuard;
using testsupport::ReadFileBytes;

namespace {

class StartupTest : public ::testing::Test {
protected:
    StartupTest()
        : FData("XDG_DATA_HOME", (FDir / "data").c_str()),
          FDocs("XDG_DOCUMENTS_DIR", (FDir / "docs").c_str()),
          FProgram("VALMERO_DATA_DIR", (FDir / "program").c_str()),
          FRegistry("VALMERO_REGISTRY_DIR", (FDir / "reg").c_str())
    {
        RegisterQXCore();
        RegisterOptionsDataClasses();
        for (const char *dir : {"data", "docs", "program", "reg"})
            std::filesystem::create_directories(FDir / dir);
        FreeOptions();
    }
    ~StartupTest() override
    {
        FreeOptions();
        Globals->SetDefaults();
    }
    std::string UserData(const std::string &name) { return FDir / ("data/Valmero/" + name); }

    testsupport::TempDir FDir;
    EnvGuard FData, FDocs, FProgram, FRegistry;
};

TEST_F(StartupTest, StartWritesTheVersionAndAppliesTheOptions)
{
    // stored options: a short autosave interval, a zoom and an MRU entry that exists
    const std::string recent = FDir / "docs/recent.pos";
    std::ofstream(recent) << "x";
    GetOptionsGroup(OG_PROGRAM)->SetDouble("Interval AS", 0.5);
    GetOptionsGroup(OG_PROGRAM)->SetWord("Zoom", 125);
    GetOptionsGroup(OG_PROGRAM)->SetString("MRU List", recent.c_str(), 0);
    std::filesystem::create_directories(FDir / "data/Valmero");
    SaveOptions();
    FreeOptions();

    TFMainWindow window;
    InitApplication(window);
    // written where the launcher reads the installed version
    EXPECT_EQ(ReadFileBytes(VersionFilePath()), "1.11.40.");
    EXPECT_TRUE(TValmeroVersion::IsEqual(ReadInstalledVersion(), ProgramVersion()));
    EXPECT_EQ(window.Timer()->interval(), 60000);  // at least one minute
    EXPECT_TRUE(window.Timer()->isActive());
    EXPECT_EQ(Globals->ZoomPercent, 125);
    EXPECT_TRUE(Globals->ZoomEnabled);
    EXPECT_EQ(window.ValApplication().GetMRUItem(0), recent.c_str());
    window.RebuildMRUItems();
    EXPECT_TRUE(window.Action(QStringLiteral("MRUStarter"))->isVisible());
    EXPECT_TRUE(window.Action(QStringLiteral("MRUItem1"))->isVisible());
    EXPECT_EQ(window.Action(QStringLiteral("MRUItem1"))->text(), QStringLiteral("1. recent.pos"));
    EXPECT_EQ(window.Action(QStringLiteral("MRUItem1"))->data().toString(), QString::fromStdString(recent));
    EXPECT_FALSE(window.Action(QStringLiteral("MRUItem2"))->isVisible());
    EXPECT_TRUE(window.isMaximized() || window.windowState() & Qt::WindowMaximized);  // no stored placement

    const struct {
        const char *Name;
        bool Enabled;
    } items[] = {
        // the system's Czech dictionary is installed with the program's packages
        {"Kontrolapravopisu1", std::filesystem::exists("/usr/share/hunspell/cs_CZ.dic")},
        {"MHelp", false},              // the manual is not
        {"DUrs", true},         {"DRts", true},          {"BImportPocket", false},
        {"MCut", false},        {"BPastez", false},
        {"DPorovnavaci", false},  // running mode 0
    };
    for (const auto &i : items)
        EXPECT_EQ(window.Action(QString::fromLatin1(i.Name))->isEnabled(), i.Enabled) << i.Name;
    EXPECT_TRUE(window.Action(QStringLiteral("Puda1"))->isVisible());
    EXPECT_EQ(GetOptionsGroup(OG_PROGRAM)->GetByte("Running mode"), 0);
    EXPECT_FALSE(GetOptionsGroup(OG_PROGRAM)->GetBool("Activate internal"));

    // shut-down stores the options, the MRU list and the placement and empties Temp
    std::filesystem::create_directories(UserData("Temp/sub"));
    std::ofstream(UserData("Temp/sub/left.tmp")) << "x";
    window.setWindowState(Qt::WindowNoState);
    window.setGeometry(15, 25, 900, 600);
    DoneApplication(window);
    EXPECT_FALSE(std::filesystem::exists(UserData("Temp/sub/left.tmp")));
    EXPECT_TRUE(std::filesystem::exists(UserData("Temp/sub")));
    const TWindowPlacement placement = ReadWindowPlacement(UserData("dialogs.ini"));
    EXPECT_TRUE(placement.Stored);
    EXPECT_EQ(placement.Width, 900);
    EXPECT_FALSE(placement.Maximized);

    LoadOptions();
    EXPECT_EQ(GetOptionsGroup(OG_PROGRAM)->GetString("MRU List", 0), recent.c_str());
    EXPECT_DOUBLE_EQ(GetOptionsGroup(OG_PROGRAM)->GetDouble("Interval AS"), 1.0);
}

TEST_F(StartupTest, StoredPlacementIsApplied)
{
    std::filesystem::create_directories(FDir / "data/Valmero");
    std::ofstream(UserData("dialogs.ini")) << "[MainForm]\nLeft=10\nTop=20\nWidth=900\nHeight=650\nMaximized=0\n";
    TFMainWindow window;
    InitApplication(window);
    EXPECT_FALSE(window.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window.width(), 900);
    EXPECT_EQ(window.height(), 650);
    DoneApplication(window);
}

TEST_F(StartupTest, RunningModeFromTheMachineRegistry)
{
    std::ofstream(FDir / "reg/machine.reg") << "VALMERO-REGISTRY 1\n[Software\\Korvel\\ValmeroBQ]\nRunningMode=dword:3\n";
    TFMainWindow window;
    InitApplication(window);
    EXPECT_EQ(GetOptionsGroup(OG_PROGRAM)->GetByte("Running mode"), 3);
    EXPECT_TRUE(window.Action(QStringLiteral("DPorovnavaci"))->isEnabled());
    DoneApplication(window);
}

}  // namespace
