// Start-up and shut-down around a real main window (offscreen).
#include "ShellStartup.h"

#include "AppTestMethodology.h"
#include "MMainWindow.h"
#include "Posudek.h"
#include "QXAppStatus.h"
#include "QXComDef.h"
#include "QXCore.h"
#include "QXDataObject.h"
#include "QXMessageSink.h"
#include "QXReportCatalog.h"
#include "QXReporter.h"
#include "RegistryStore.h"
#include "ReportCompose.h"
#include "Rules.h"
#include "ShippedCatalogue.h"
#include "ShownNotices.h"
#include "TestSupport.h"
#include "WPDocument.h"
#include "WPRtfWriter.h"
#include "WindowPlacement.h"
#include "VersionFile.h"
#include "volby.h"

#include <QAction>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>
#include <fstream>

using testsupport::EnvGuard;
using testsupport::ReadFileBytes;

namespace {

// Runs start-up and shut-down on real main windows, with the user data, documents, program files
// and registry redirected into one temporary folder. A test plants files or options there, builds
// a window, calls InitApplication, checks what came of it and calls DoneApplication. The option
// groups and Globals belong to the whole process, so the fixture resets them around each test and
// the loops free the options between their rounds. Two further tests follow the report catalogue
// from start-up: one into a composed report, the other through damaged or absent files.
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
        // The folders come first because copying the catalogue does not create the program folder
        // itself.
        for (const char *dir : {"data", "docs", "program", "reg"})
            std::filesystem::create_directories(FDir / dir);
        apptest::InstallShippedCatalogue(FDir.Path() / "program");
        FreeOptions();
    }
    // This body runs before the members are destroyed, so the options are freed while the
    // environment still points into the temporary folder.
    ~StartupTest() override
    {
        FreeOptions();
        // Values such as the 125 percent zoom of the first test would otherwise reach the tests
        // after it.
        Globals->SetDefaults();
    }
    // Only builds the path. A test that writes there before InitApplication has to create the
    // folder itself.
    std::string UserData(const std::string &name) { return FDir / ("data/Valmero/" + name); }

    // Declared before the guards, which take their paths from it, and therefore also destroyed
    // after them.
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
    // Saving and then freeing makes InitApplication read the options from the file instead of
    // finding them in memory.
    SaveOptions();
    FreeOptions();

    TFMainWindow window;
    InitApplication(window);
    // written where the launcher reads the installed version
    EXPECT_EQ(ReadFileBytes(VersionFilePath()), "1.11.40.");
    // Reads the file back through the program's own reader, so the written form and the parser are
    // checked against each other.
    EXPECT_TRUE(TValmeroVersion::IsEqual(ReadInstalledVersion(), ProgramVersion()));
    EXPECT_EQ(window.Timer()->interval(), 60000);  // at least one minute
    EXPECT_TRUE(window.Timer()->isActive());
    EXPECT_EQ(Globals->ZoomPercent, 125);
    EXPECT_TRUE(Globals->ZoomEnabled);
    EXPECT_EQ(window.ValApplication().GetMRUItem(0), recent.c_str());
    // Fills the menu items from the MRU list. The caption shows a number and the bare file name,
    // while the full path travels in the action's data.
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
    // The spelling command's expected state is worked out from the machine the test runs on, so
    // the test holds with or without the dictionary package.
    for (const auto &i : items)
        EXPECT_EQ(window.Action(QString::fromLatin1(i.Name))->isEnabled(), i.Enabled) << i.Name;
    EXPECT_TRUE(window.Action(QStringLiteral("Puda1"))->isVisible());
    EXPECT_EQ(GetOptionsGroup(OG_PROGRAM)->GetByte("Running mode"), 0);
    EXPECT_FALSE(GetOptionsGroup(OG_PROGRAM)->GetBool("Activate internal"));

    // shut-down stores the options, the MRU list and the placement and empties Temp
    std::filesystem::create_directories(UserData("Temp/sub"));
    std::ofstream(UserData("Temp/sub/left.tmp")) << "x";
    // The window started maximized, so that state is cleared first. Otherwise the size set next
    // would not be the one the placement check expects.
    window.setWindowState(Qt::WindowNoState);
    window.setGeometry(15, 25, 900, 600);
    // the user is told while the program shuts down
    {
        // Has to exist before the shut-down begins, because it records message windows at the
        // moment they are shown. Comparing the whole list also fails on a second message.
        apptest::ShownNotices notices;
        DoneApplication(window);
        EXPECT_EQ(notices.Texts, QStringList{QString::fromUtf8("Ukončuje se program Valmero ...")});
    }
    EXPECT_FALSE(std::filesystem::exists(UserData("Temp/sub/left.tmp")));
    // Emptying removes the files at every depth checked here but leaves the subfolder standing.
    EXPECT_TRUE(std::filesystem::exists(UserData("Temp/sub")));
    const TWindowPlacement placement = ReadWindowPlacement(UserData("dialogs.ini"));
    EXPECT_TRUE(placement.Stored);
    EXPECT_EQ(placement.Width, 900);
    EXPECT_FALSE(placement.Maximized);
    // and the features' own files (the equipment catalogue is written at every shut-down)
    EXPECT_TRUE(std::filesystem::exists(UserData("EVYB_USR.DAT")));

    // Reads the file that the shut-down wrote, so the checks below see stored values.
    LoadOptions();
    EXPECT_EQ(GetOptionsGroup(OG_PROGRAM)->GetString("MRU List", 0), recent.c_str());
    // The stored 0.5 was raised to the one minute minimum at start, and it is the raised value
    // that gets saved.
    EXPECT_DOUBLE_EQ(GetOptionsGroup(OG_PROGRAM)->GetDouble("Interval AS"), 1.0);
}

// Writers killed in an earlier run leave their temporary files: the start removes the old
// ones in the program's folders and beside the recent documents, and nothing else.
TEST_F(StartupTest, LeftoversOfKilledWritersGoAtStart)
{
    const std::string recent = FDir / "docs/recent.pos";
    std::filesystem::create_directories(FDir / "data/Valmero/DPN/foto");
    std::filesystem::create_directories(FDir / "elsewhere");
    std::ofstream(recent) << "x";
    // This entry is what makes docs a folder to be cleaned. The elsewhere folder holds no recent
    // document, so its old leftover stays.
    GetOptionsGroup(OG_PROGRAM)->SetString("MRU List", recent.c_str(), 0);
    SaveOptions();
    FreeOptions();
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // Old tells whether the file's time is set back, and Stays is the outcome expected after the
    // start. A name counts as a leftover only with the tilde and number part, which .hidden.tmp
    // lacks.
    struct Case {
        std::string Path;
        bool Old;
        bool Stays;
    } cases[] = {
        {UserData(".Options.dat~4242-0.tmp"), true, false},
        {UserData("DPN/.seznam.dat~4242-1.tmp"), true, false},
        {UserData("DPN/foto/.12.jpg~4242-2.tmp"), true, false},
        {FDir / "docs/.recent.pos~4242-3.tmp", true, false},
        {UserData("DPN/.young.dat~4243-0.tmp"), false, true},    // a writer may be just starting
        {UserData("DPN/.hidden.tmp"), true, true},               // no name a writer makes
        {FDir / "elsewhere/.other.pos~4242-4.tmp", true, true},  // no folder of the program's
    };
    for (const Case &c : cases) {
        std::ofstream(c.Path) << "x";
        // The stream above is a temporary, closed at the end of its statement. The time is set
        // only after that, since a later write would make the file young again.
        if (c.Old)
            std::filesystem::last_write_time(c.Path, old);
    }
    TFMainWindow window;
    InitApplication(window);
    // Checked before DoneApplication, so that a removal can only be the work of the start.
    for (const Case &c : cases)
        EXPECT_EQ(std::filesystem::exists(c.Path), c.Stays) << c.Path;
    DoneApplication(window);
}

TEST_F(StartupTest, StoredPlacementIsApplied)
{
    std::filesystem::create_directories(FDir / "data/Valmero");
    // Maximized=0 has to win over the default, since a start without a stored placement maximizes
    // the window. Only the size and the state are compared, not Left and Top.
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
    // Without this value the running mode is 0 and the database command is disabled, as the first
    // test shows.
    std::ofstream(FDir / "reg/machine.reg") << "VALMERO-REGISTRY 1\n[Software\\Korvel\\ValmeroBQ]\nRunningMode=dword:3\n";
    TFMainWindow window;
    InitApplication(window);
    EXPECT_EQ(GetOptionsGroup(OG_PROGRAM)->GetByte("Running mode"), 3);
    EXPECT_TRUE(window.Action(QStringLiteral("DPorovnavaci"))->isEnabled());
    DoneApplication(window);
}

// The installation that run-valmero.sh makes sets running mode 3 where the machine's settings
// have none, and keeps a mode an administrator set; the program then offers the comparables
// database, or says in the command's status tip why it does not.
TEST_F(StartupTest, InstallationSetsTheDatabaseEditionUnlessAModeIsSet)
{
    // Before is the settings file the script finds, with null for no file at all, and Mode is what
    // the program must read afterwards. The mode 0 case spells key and value in lower case: a
    // script that compared case would miss it and set 3.
    const struct {
        const char *What, *Before;
        uint8_t Mode;
        bool Database;
    } cases[] = {
        {"no settings file", nullptr, 3, true},
        {"other keys only, the last line without its end",
         "VALMERO-REGISTRY 1\n[Software\\KORVEL\\Filtry\\A]\nName=sz:Filtr", 3, true},
        {"the program's key without a mode", "VALMERO-REGISTRY 1\n[Software\\Korvel\\ValmeroBQ]\nCaFile=sz:/ca.pem\n", 3,
         true},
        {"mode 0 set by the administrator", "VALMERO-REGISTRY 1\n[software\\korvel\\valmerobq]\nrunningmode=dword:0\n", 0,
         false},
        {"mode 1 set by the administrator", "VALMERO-REGISTRY 1\n[Software\\Korvel\\ValmeroBQ]\nRunningMode=dword:1\n", 1,
         false},
    };
    const std::string hive = FDir / "reg/machine.reg";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        // Each round starts from its own file, not from the one the previous round left.
        std::filesystem::remove(hive);
        if (c.Before)
            std::ofstream(hive) << c.Before;
        // The function runs twice in one shell, so the second run meets the mode the first one set
        // and must leave a readable file with the same mode. The && chain turns a failure of any
        // step into a non-zero exit code.
        const std::string command = std::string("bash -c 'source \"") + VALMERO_SETUP_SCRIPT +
                                    "\" && valmero_machine_settings && valmero_machine_settings'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        // what was there stays
        if (c.Before && std::string(c.Before).find("Filtr") != std::string::npos) {
            // The file ended without a line break here. A section added straight after it would
            // have become part of this value.
            EXPECT_EQ(os::RegistryStore::TextValue("Software\\KORVEL\\Filtry\\A", "Name"), "Filtr");
        }
        if (c.Before && std::string(c.Before).find("CaFile") != std::string::npos) {
            EXPECT_EQ(os::RegistryStore::TextValue("Software\\Korvel\\ValmeroBQ", "CaFile"), "/ca.pem");
        }

        TFMainWindow window;
        InitApplication(window);
        EXPECT_EQ(GetOptionsGroup(OG_PROGRAM)->GetByte("Running mode"), c.Mode);
        QAction *database = window.Action(QStringLiteral("DPorovnavaci"));
        if (c.Mode != 1) {
            EXPECT_EQ(database->isEnabled(), c.Database);
        }
        // A disabled command has to name the setting that governs it, so that the user can find
        // out why it is not offered.
        if (!database->isEnabled()) {
            EXPECT_NE(database->statusTip().indexOf(QStringLiteral("RunningMode")), -1)
                << database->statusTip().toStdString();
        }
        DoneApplication(window);
        // Drops the options of this round, so that the next window does not start with the mode of
        // the previous case.
        FreeOptions();
    }
}

// The notices start-up shows, collected instead of shown.
struct TNotices {
    std::vector<std::string> Texts;
    // Takes the program's messages for as long as this object lives and answers each with IDOK, so
    // a start-up that has something to tell does not wait for a click. The lambda holds this
    // object's address, so the object must stay where it was built. Being declared after Texts,
    // the guard is destroyed first and cannot write to a list already gone.
    TQXMessageSinkGuard Sink{[this](const TQXString &text, const TQXString &, unsigned) {
        Texts.push_back(QXToUtf8(text));
        return IDOK;
    }};
};

// A one-section methodology whose whole report is the shipped "BQ Odhad"; its objects are
// demolitions, priced by the real rules.
TQXMReview *CatalogueMethodology()
{
    // Built on the first call and kept until the process ends, because reviews point to it without
    // owning it.
    static TQXMReview *m = [] {
        // Registration comes first, since the variant is looked up by name further down.
        RegisterRules();
        apptest::Methodology();  // registers the document class
        auto *decree = new TQXMMethod("Test", 0, "");
        TQXMVariant *demolition = TQXRegReviewHierarchy::FindVariant("Demolice");
        auto *descriptor = new TQXMethodDesc(13, "STARTUP_TEST_OSTATNI", "Věcná hodnota"_cz, nullptr);
        descriptor->DecreeMethod = decree;
        descriptor->DefaultUsed = true;
        descriptor->AddVariant(demolition, "Demolice", "");
        auto *section = new TQXMSection("STARTUP_TEST_OSTATNI", "SG_OSTATNI", "Ostatní stavby"_cz, "");
        section->Descriptors = {descriptor};
        auto *review = new TQXMReview(256, "STARTUP_TEST", "Test", "", nullptr, nullptr);
        review->TemplateName = "BQ Odhad";
        review->DataClass = &apptest::ReviewClass();
        review->DefaultData = std::make_unique<TQXDataClassObject>(&apptest::ReviewClass());
        review->Sections.push_back(section);
        return review;
    }();
    return m;
}

std::string ReportText(const TWPDocument &doc)
{
    // Gives the report as plain UTF-8 text, so that the checks can search it with ordinary
    // literals.
    return QXToUtf8(TQXString(DocumentToText(doc).c_str()));
}

TEST_F(StartupTest, TheShippedCatalogueComposesAReportAfterStartUp)
{
    std::filesystem::create_directories(FDir / "data/Valmero");
    // the rest of an installed data folder: decree tables and the lexicon a document opens
    std::filesystem::create_directory_symlink(std::string(VALMERO_TEST_DATA_DIR) + "/decree", FDir / "program/decree");
    std::filesystem::create_directories(FDir / "program/lexicon");
    std::filesystem::create_symlink(VALMERO_TEST_LEXICON_DB, FDir / "program/lexicon/lexikon.db");
    // Set up before the window and InitApplication, so that no notice of the start is missed.
    TNotices notices;
    TFMainWindow window;
    InitApplication(window);
    // The streamed part is evaluated only when the check fails, so Texts[0] is not touched while
    // the list is empty.
    EXPECT_TRUE(notices.Texts.empty()) << notices.Texts[0];
    TQXReporter &reporter = window.QXReporter1();
    ASSERT_TRUE(reporter.Catalogue);
    EXPECT_EQ(reporter.SystemProfileFile(), FDir / "program/sysprof.dat");
    ASSERT_EQ(reporter.Catalogue->pocetSysProfilu, 1u);
    // the profile the options choose by default is the shipped one
    EXPECT_TRUE(reporter.Catalogue->profily[GetOptionsGroup(OG_PRINT)->GetInt32("Profil")]);

    auto review = std::make_unique<TQXReview>(CatalogueMethodology());
    review->Data.SetString("Datum započtení"_cz, "10.12.2026");
    auto object = std::make_unique<TQXObject>();
    // The object is tied to its review, then to a section, then to a method with a variant.
    // GetMethod(0) below returns that method, so it can only be asked for after these steps.
    object->Review = review.get();
    TQXMSection *section = review->Methodology->Sections[0];
    object->SetSection(section);
    object->SetSingleMethod(section->Descriptors[0], TQXRegReviewHierarchy::FindVariant("Demolice"));
    object->Data.SetString("Name", "Stodola k demolici");
    TQXMethod *method = object->GetMethod(0);
    // The rules subtract the removal cost from the material: 48000 - 19500 = 28500, the amount
    // searched for in the text below.
    method->Data.SetDouble("Zbyt cena materialu", 48000);
    method->Data.SetDouble("Naklady na odstraneni", 19500);
    // The review's list takes the object over, and the local pointer is null from here on.
    review->Objects()->Insert(object.release());

    // the report functions are registered: the object's own template is included
    TWPDocument doc;
    ASSERT_TRUE(ComposeReport(reporter, *review, doc)) << QXToUtf8(reporter.LastError());
    const std::string text = ReportText(doc);
    EXPECT_NE(text.find("ZNALECKÝ POSUDEK"), std::string::npos);
    EXPECT_NE(text.find("Stodola k demolici"), std::string::npos) << text;
    EXPECT_NE(text.find("28 500,00"), std::string::npos) << text;  // material less removal
    DoneApplication(window);
}

TEST_F(StartupTest, AnUnreadableCatalogueIsToldAndTheProgramRuns)
{
    std::filesystem::create_directories(FDir / "data/Valmero");
    // The rounds share one data folder and build on each other: the first reads the profile saved
    // below, the second overwrites its file, the third also removes the shipped catalogue. Their
    // order therefore matters. The damaged content is given with its length because it starts with
    // a zero byte, where a plain C string would end.
    const struct {
        const char *What;
        std::function<void()> Damage;
        bool Loaded;      // the shipped profiles stand
        bool UserProfile; // the user's own profile is there too
        const char *Notice;
    } cases[] = {
        {"the user's own profile", [] {}, true, true, ""},
        {"damaged user files",
         [this] { std::ofstream(UserData("userprof.dat"), std::ios::binary) << std::string("\0\0\0\1\7\0\0\0", 8); },
         true, false, "Vlastní profily výstupních šablon nelze načíst, platí jen profily dodané s programem."},
        {"no shipped catalogue", [this] { std::filesystem::remove(FDir / "program/sysprof.dat"); }, false, false,
         "Katalog výstupních šablon dodaný s programem nelze načíst, posudek proto nelze sestavit ani vytisknout."},
    };
    {
        // the user's own profile, saved by the profile editor, comes back at the next start
        TQXReporter editor;
        // These are the files the window's own reporter will look for, so what is saved here is
        // what the first round loads.
        editor.UserProfileFileName = UserData("userprof.dat");
        editor.UserVariantFileName = UserData("uservar.rtf");
        editor.InitProfiles(true, false);
        // Copies the first shipped profile under a new name, which gives the catalogue exactly one
        // user profile.
        ASSERT_TRUE(editor.Catalogue->kopirujProfil(editor.Catalogue->profily.Items()[0].id, "Můj profil"_cz, true));
        editor.SaveProfiles(false);
    }
    for (const auto &c : cases) {
        // Done before the window starts, because the catalogue is read during InitApplication.
        c.Damage();
        TNotices notices;
        TFMainWindow window;
        InitApplication(window);
        EXPECT_TRUE(window.Timer()->isActive()) << c.What;  // start-up went on
        if (*c.Notice) {
            ASSERT_EQ(notices.Texts.size(), 1u) << c.What;
            // Compares only the beginning, as the notice may go on with details of the failure.
            EXPECT_EQ(notices.Texts[0].rfind(c.Notice, 0), 0u) << c.What << ": " << notices.Texts[0];
        } else {
            EXPECT_TRUE(notices.Texts.empty()) << c.What;
        }
        TQXReporter &reporter = window.QXReporter1();
        // Without the shipped profiles there is no catalogue object at all, so this is settled
        // before the pointer is followed.
        ASSERT_EQ(bool(reporter.Catalogue), c.Loaded) << c.What;
        if (c.Loaded) {
            // A damaged user file costs only the user's profiles: the count falls to 0 while the
            // shipped ones stay loaded.
            EXPECT_EQ(reporter.Catalogue->pocetUzivProfilu, c.UserProfile ? 1u : 0u) << c.What;
        }
        DoneApplication(window);
        FreeOptions();
    }
}

}  // namespace
