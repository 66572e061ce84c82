// The program as its start-up makes it (StartValmero: the message boxes on screen, the
// launcher's progress, the title), offscreen: the library's messages and questions show as
// message boxes and wait for the answer, the quick values follow the active appraisal
// whatever window closed before, and settings confirmed in "Volby" outlive a killed process.
#include "AppTestMethodology.h"
#include "../rules/RulesTestSupport.h"
#include "HookGuard.h"
#include "MCalc.h"
#include "MMessage.h"
#include "MMainWindow.h"
#include "MOptions.h"
#include "MPosudek.h"
#include "MTextEditor.h"
#include "ProgramFolders.h"
#include "ProgressChannel.h"
#include "QXAppStatus.h"
#include "QXDoubleEdit.h"
#include "QXQt.h"
#include "TestSupport.h"
#include "ScriptedDialogs.h"
#include "ShellStartup.h"
#include "volby.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/wait.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A message box seen on screen.
struct TSeenBox {
    std::string Caption;
    std::string Text;
    bool Waited = false;  // the state the test checked while the box was up held
    std::string Buttons;  // their texts in alphabetical order, "|" after each
};

// Answers the message boxes that show, in turn, with the buttons given; what each showed is
// kept. While a box is up, WhileShown (when set) tells whether the program still waits.
class TBoxAnswers {
public:
    explicit TBoxAnswers(std::vector<QMessageBox::StandardButton> buttons) : FButtons(std::move(buttons))
    {
        FTimer.setInterval(5);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
        FTimer.start();
    }
    std::function<bool()> WhileShown;
    std::vector<TSeenBox> Seen;

    // Waits until n boxes were answered (or some seconds went by).
    bool WaitFor(std::size_t n)
    {
        return QTest::qWaitFor([&] { return Seen.size() >= n; }, 60000);
    }

private:
    void Poll()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible())
                continue;
            TSeenBox seen{box->windowTitle().toStdString(), box->text().toStdString(), WhileShown ? WhileShown() : true, {}};
            std::vector<std::string> texts;
            for (QAbstractButton *b : box->buttons())
                texts.push_back(b->text().toStdString());
            std::sort(texts.begin(), texts.end());  // the style decides their order on screen
            for (const std::string &t : texts)
                seen.Buttons += t + "|";
            // a box more than expected fails the test instead of waiting for ever
            QAbstractButton *button = FButtons.empty() ? nullptr : box->button(FButtons.front());
            if (!button) {
                ADD_FAILURE() << "unexpected box or button: \"" << seen.Text << "\"";
                button = box->buttons().front();
            }
            if (!FButtons.empty())
                FButtons.erase(FButtons.begin());
            Seen.push_back(seen);
            button->click();
            return;
        }
    }

    std::vector<QMessageBox::StandardButton> FButtons;
    QTimer FTimer;
};

class RunningProgramTest : public ::testing::Test {
public:
    explicit RunningProgramTest(const fs::path &root = fs::path())
        : FFolders(root), FRuntime("XDG_RUNTIME_DIR", (FFolders.Root / "run").c_str()), FBus("DBUS_SESSION_BUS_ADDRESS", "")
    {
        fs::create_directories(FFolders.Root / "run");
        fs::permissions(FFolders.Root / "run", fs::perms::owner_all, fs::perm_options::replace);
        RegisterValmero();
        apptest::Methodology();
        // the program-data folder of the test has no lexicon
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
        FreeOptions();
        Window = std::make_unique<TFMainWindow>();
    }
    ~RunningProgramTest() override
    {
        apptest::CloseDocumentWindows(*Window);
        TQXAppStatus &status = Window->ValApplication();
        status.MRUChanged = nullptr;
        Window.reset();
        FreeOptions();
        OptionsSecretStore = FSecretStore;
        Globals->SetDefaults();
    }

    // The real start-up; a window the desktop shows.
    void Start()
    {
        ASSERT_TRUE(StartValmero(*Window));
        Window->resize(1000, 700);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get(), 30000));
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get(), 30000));
        Program()->SetBool("Required name", false);
        Files.emplace(std::initializer_list<testsupport::DialogKind>{testsupport::DialogKind::File});
    }

    static TQXDataObject *Program() { return GetOptionsGroup(OG_PROGRAM); }
    std::string Docs() const { return FFolders.Docs(); }
    TQXAppStatus &Status() { return Window->ValApplication(); }
    // The next file dialog is answered with path.
    void Choose(const std::string &path) { Files->ChooseFile(QString::fromStdString(path)); }
    TFPosudek *ActivePosudek() { return dynamic_cast<TFPosudek *>(Status().ActiveWindow()); }
    std::string PanelTexts() { return apptest::StatusPanelTexts(*Window); }
    void Trigger(const char *action) { Window->Action(QString::fromLatin1(action))->trigger(); }

    static TQXDoubleEdit *PageEdit(QWidget *form)
    {
        auto *frame = dynamic_cast<apptest::TestFrame *>(form->findChild<QWidget *>(QStringLiteral("TestFrame")));
        return frame ? frame->Edit : nullptr;
    }
    // The value typed into the page's edit, taken when the focus leaves, as the user does.
    void Type(QWidget *form, const QString &text)
    {
        TQXDoubleEdit *edit = PageEdit(form);
        ASSERT_TRUE(edit);
        // the user comes back to the main window (a closed tool window left none active)
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get(), 30000));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Delete);  // the old digits go, the edit is being edited
        QTest::keyClicks(edit, text);
        Window->MdiArea()->setFocus();
        QCoreApplication::processEvents();
    }
    // A new unnamed appraisal whose "Cena" the user gave.
    TFPosudek *NewAppraisal(double cena)
    {
        Window->NewBQ();
        TFPosudek *posudek = ActivePosudek();
        if (posudek)
            PageEdit(posudek)->SetData(&cena, sopUser);
        return posudek;
    }

    testsupport::HookGuard FHooks;
    TSecretStore *FSecretStore = OptionsSecretStore;
    apptest::ProgramFolders FFolders;
    testsupport::EnvGuard FRuntime, FBus;
    // The file dialogs are scripted (after Start); the other dialogs are the program's own.
    std::optional<testsupport::ScriptedDialogs> Files;
    std::unique_ptr<TFMainWindow> Window;
};

// What the launcher had been told when the window was first painted.
class TTextsAtFirstPaint : public QObject {
public:
    TTextsAtFirstPaint(os::TProgressReceiver &launcher, std::vector<std::string> &texts) : FLauncher(launcher), FTexts(texts) {}
    std::optional<std::size_t> Told;

    void ReadAll()
    {
        while (std::optional<std::string> text = FLauncher.Read())
            FTexts.push_back(QXToUtf8(TQXString(text->c_str())));
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !Told) {
            ReadAll();
            Told = FTexts.size();
        }
        return false;
    }

private:
    os::TProgressReceiver &FLauncher;
    std::vector<std::string> &FTexts;
};

TEST_F(RunningProgramTest, StartUpReportsItsStepsToTheLauncherAndCarriesTheTitle)
{
    os::TProgressReceiver launcher;
    ASSERT_TRUE(launcher.Ok()) << launcher.Error();
    std::vector<std::string> texts;
    TTextsAtFirstPaint atPaint(launcher, texts);
    Window->installEventFilter(&atPaint);
    Start();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        atPaint.ReadAll();
        return !texts.empty() && texts.back() == "END";
    }, 60000));
    Window->removeEventFilter(&atPaint);
    // the launcher closes on "END": the window is there to see by then
    ASSERT_TRUE(atPaint.Told);
    EXPECT_EQ(std::count(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(*atPaint.Told), "END"), 0);
    const std::vector<std::string> expected = {
        "Načítá se označení verze z registru ...",   "Načítají se data o uživateli ...",
        "Načítají se data voleb ...",                "Načítají se data kontextových nabídek ...",
        "Nastavení parametrů běhu programu ...",     "Načítají se data editoru vybavení ...",
        "Načítají se data zásobníku textů ...",      "Probíhá inicializace menu ...",
        "Probíhá inicializace stavu programu ...",   "Zavádí se uživatelské rozhraní ...",
        "END",
    };
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), ToQString("Valmero BQ - Program pro oceňování nemovitostí"_cz));
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Valmero BQ, verze 1.11.40"));
}

TEST_F(RunningProgramTest, MessagesShowAsMessageBoxesWithTheirTexts)
{
    Start();
    // a number typed with letters: the edit's warning, nothing stored
    TFPosudek *posudek = NewAppraisal(1000);
    ASSERT_TRUE(posudek);
    {
        TBoxAnswers answers({QMessageBox::Ok});
        Type(posudek, QStringLiteral("dva"));
        ASSERT_TRUE(answers.WaitFor(1));
        EXPECT_EQ(answers.Seen[0].Caption, "Upozornění");
        EXPECT_EQ(answers.Seen[0].Text.rfind("Zapsaný údaj není platné číslo\n - ", 0), 0u) << answers.Seen[0].Text;
        EXPECT_EQ(posudek->Review()->Data.GetDouble("Cena"), 1000);
        // the user gives up the wrong text: the stored value comes back
        QTest::keyClick(PageEdit(posudek), Qt::Key_Escape);
        EXPECT_EQ(PageEdit(posudek)->text(), QStringLiteral("1 000"));
    }

    // a save into a folder that refuses it: the failure, and the document stays unsaved
    const std::string notAFolder = Docs() + "soubor";
    std::ofstream(notAFolder) << "x";
    Choose(notAFolder + "/odhad.pos");
    {
        TBoxAnswers answers({QMessageBox::Ok});
        Trigger("BSave");
        ASSERT_TRUE(answers.WaitFor(1));
        EXPECT_EQ(answers.Seen[0].Caption, "Nastala výjimka");
        EXPECT_EQ(answers.Seen[0].Text, "Soubor " + notAFolder + "/odhad.pos nelze uložit: Not a directory");
        EXPECT_FALSE(posudek->Review()->Saved);
        EXPECT_TRUE(posudek->Review()->FileName.IsEmpty());
    }

    // a damaged appraisal file: it opens to a message, not to nothing
    Choose(Docs() + "odhad.pos");
    Trigger("BSave");
    ASSERT_TRUE(posudek->Review()->Saved);
    posudek->CloseWindow();
    QCoreApplication::processEvents();
    const auto size = fs::file_size(Docs() + "odhad.pos");
    fs::resize_file(Docs() + "odhad.pos", size / 2);
    {
        // one box, which names the file and what is wrong with it; the loading window is gone
        TBoxAnswers answers({QMessageBox::Ok});
        answers.WhileShown = [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (dynamic_cast<TFMessage *>(w) && w->isVisible())
                    return false;
            return true;
        };
        OpenDocumentPath(*Window, QString::fromStdString(Docs() + "odhad.pos"));
        ASSERT_TRUE(answers.WaitFor(1));
        QTest::qWait(50);
        ASSERT_EQ(answers.Seen.size(), 1u);
        EXPECT_EQ(answers.Seen[0].Caption, "Chyba");
        EXPECT_EQ(answers.Seen[0].Text,
                  "Soubor " + Docs() + "odhad.pos je poškozený nebo neúplný (data končí dříve, než měla).");
        EXPECT_TRUE(answers.Seen[0].Waited);
        EXPECT_EQ(Status().GetDocumentCount(), 0);
    }
}

TEST_F(RunningProgramTest, KonecWaitsForTheAnswerAndCancelKeepsEverythingOpen)
{
    Start();
    Program()->SetBool("Auto save", true);
    TFPosudek *posudek = NewAppraisal(1000);
    ASSERT_TRUE(posudek);
    const auto everythingOpen = [this] { return Window->isVisible() && Status().GetNumDocWnd() == 1; };
    {
        // the common question of autosave; No keeps the program and the appraisal
        TBoxAnswers answers({QMessageBox::No});
        answers.WhileShown = everythingOpen;
        Trigger("KOnec1");
        ASSERT_TRUE(answers.WaitFor(1));
        EXPECT_EQ(answers.Seen[0].Caption, "Upozornění");
        EXPECT_EQ(answers.Seen[0].Text.rfind("Chcete opravdu zavřít aplikaci Valmero", 0), 0u);
        EXPECT_TRUE(answers.Seen[0].Waited);
        EXPECT_EQ(answers.Seen[0].Buttons, "Ano|Ne|");
        EXPECT_TRUE(everythingOpen());
    }

    // without autosave the changed appraisal and an unsaved text document ask each
    Program()->SetBool("Auto save", false);
    Window->NewDocument(new TQXTextDocument());
    ASSERT_EQ(Status().GetNumDocWnd(), 2);
    const auto bothOpen = [this] { return Window->isVisible() && Status().GetNumDocWnd() == 2; };
    {
        TBoxAnswers answers({QMessageBox::Cancel});
        answers.WhileShown = bothOpen;
        Trigger("KOnec1");
        ASSERT_TRUE(answers.WaitFor(1));
        EXPECT_TRUE(answers.Seen[0].Waited);
        EXPECT_EQ(answers.Seen[0].Buttons, "Ano|Ne|Storno|");
        EXPECT_TRUE(bothOpen());
    }
    {
        TBoxAnswers answers({QMessageBox::No, QMessageBox::No});
        Trigger("KOnec1");
        ASSERT_TRUE(answers.WaitFor(2));
        // the text window was the active one
        EXPECT_EQ(answers.Seen[0].Text.rfind("Textový dokument - Nepojmenovaný", 0), 0u) << answers.Seen[0].Text;
        EXPECT_NE(answers.Seen[0].Text.find("\nnení uložen, chcete jej před zavřením okna uložit?"), std::string::npos);
        EXPECT_NE(answers.Seen[1].Text.find("\nnení uložen, chcete jej uložit."), std::string::npos) << answers.Seen[1].Text;
        EXPECT_TRUE(QTest::qWaitFor([this] { return !Window->isVisible(); }, 30000));
        EXPECT_EQ(Status().GetNumDocWnd(), 0);
    }
}

TEST_F(RunningProgramTest, QuickValuesFollowTheActiveAppraisalWhateverClosedBefore)
{
    Start();
    Program()->SetBool("Auto save", false);
    TFPosudek *first = NewAppraisal(1000);
    ASSERT_TRUE(first);
    EXPECT_NE(PanelTexts().find("VH celk. = 1 000 Kč|"), std::string::npos) << PanelTexts();

    // the options dialog, confirmed
    Trigger("Options1");
    auto *options = Window->findChild<TFOptions *>();
    ASSERT_TRUE(options);
    options->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
    QTest::qWait(20);
    Type(first, QStringLiteral("2000"));
    EXPECT_EQ(first->Review()->Data.GetDouble("Cena"), 2000);
    EXPECT_NE(PanelTexts().find("VH celk. = 2 000 Kč|"), std::string::npos) << PanelTexts();

    // the calculator, opened and closed
    Trigger("Kalkulaka1");
    ASSERT_TRUE(WCalc);
    WCalc->close();
    QTest::qWait(20);
    EXPECT_FALSE(WCalc);
    Type(first, QStringLiteral("3000"));
    EXPECT_NE(PanelTexts().find("VH celk. = 3 000 Kč|"), std::string::npos) << PanelTexts();

    // a second appraisal shows its own values, and the first its own once the second closed
    TFPosudek *second = NewAppraisal(4000);
    ASSERT_TRUE(second && second != first);
    EXPECT_NE(PanelTexts().find("VH celk. = 4 000 Kč|"), std::string::npos) << PanelTexts();
    Choose(Docs() + "druhy.pos");
    Trigger("BSave");
    second->TryClose();
    QTest::qWait(20);
    EXPECT_EQ(ActivePosudek(), first);
    EXPECT_NE(PanelTexts().find("VH celk. = 3 000 Kč|"), std::string::npos) << PanelTexts();
    Type(first, QStringLiteral("5000"));
    EXPECT_NE(PanelTexts().find("VH celk. = 5 000 Kč|"), std::string::npos) << PanelTexts();

    // saved and closed, the last one: nothing of it stays on the bar
    Choose(Docs() + "prvni.pos");
    Trigger("BSave");
    first->TryClose();
    QTest::qWait(20);
    EXPECT_EQ(Status().GetNumDocWnd(), 0);
    EXPECT_EQ(PanelTexts().find("Kč"), std::string::npos) << PanelTexts();

    // opened from the recent-file list: its values at once
    Window->RebuildMRUItems();
    QAction *recent = Window->Action(QStringLiteral("MRUItem2"));
    ASSERT_TRUE(recent->isVisible());
    ASSERT_EQ(recent->data().toString().toStdString(), Docs() + "druhy.pos");
    recent->trigger();
    ASSERT_TRUE(ActivePosudek());
    EXPECT_NE(PanelTexts().find("VH celk. = 4 000 Kč|"), std::string::npos) << PanelTexts();
}

// The commands of an appraisal window and its quick values come with the window, however it
// came: new, or opened from the recent-file list while no window was open.
TEST_F(RunningProgramTest, AnAppraisalsCommandsAndValuesComeWithItsWindow)
{
    Start();
    Program()->SetBool("Auto save", false);
    const char *const commands[] = {"BPreview", "BEdit", "BWord", "MRTF", "MPreview", "MEdit", "MWord", "BObject"};
    const auto enabled = [&] {
        std::string off;
        for (const char *name : commands)
            if (!Window->Action(QString::fromLatin1(name))->isEnabled())
                off += std::string(name) + " ";
        return off;
    };
    TFPosudek *first = NewAppraisal(1000);
    ASSERT_TRUE(first);
    EXPECT_EQ(enabled(), "");
    EXPECT_NE(PanelTexts().find("VH celk. = 1 000 Kč|"), std::string::npos) << PanelTexts();

    // a new empty appraisal shows its own values, not those of the one before
    Window->NewBQ();
    ASSERT_NE(ActivePosudek(), first);
    EXPECT_EQ(PanelTexts().find("1 000 Kč"), std::string::npos) << PanelTexts();
    EXPECT_NE(PanelTexts().find("VH celk. ="), std::string::npos) << PanelTexts();
    EXPECT_EQ(enabled(), "");
    {
        // never saved: closed without saving
        TBoxAnswers answers({QMessageBox::No});
        ActivePosudek()->TryClose();
        QTest::qWait(20);
        EXPECT_EQ(answers.Seen.size(), 1u);
    }

    Choose(Docs() + "prvni.pos");
    Trigger("BSave");
    first->TryClose();
    QTest::qWait(20);
    ASSERT_EQ(Status().GetNumDocWnd(), 0);
    EXPECT_EQ(enabled(), "BPreview BEdit BWord MRTF MPreview MEdit MWord BObject ");

    Window->RebuildMRUItems();
    QAction *recent = Window->Action(QStringLiteral("MRUItem1"));
    ASSERT_TRUE(recent->isVisible());
    recent->trigger();
    ASSERT_TRUE(ActivePosudek());
    EXPECT_EQ(enabled(), "");
    EXPECT_NE(PanelTexts().find("VH celk. = 1 000 Kč|"), std::string::npos) << PanelTexts();
}

// The child of the kill test: the expert's name confirmed in "Volby", an appraisal saved (the
// recent-file list changes); then it waits to be killed.
TEST(SettingsAfterKillTest, DISABLED_ChildConfirmsOptionsAndWaits)
{
    const char *root = std::getenv("VALMERO_SETTINGS_CHILD");
    if (!root)
        GTEST_SKIP();
    struct Child : RunningProgramTest {
        explicit Child(const fs::path &r) : RunningProgramTest(r) {}
        void TestBody() override {}
    } child{fs::path(root)};
    child.Start();
    child.Trigger("Options1");
    auto *options = child.Window->findChild<TFOptions *>();
    ASSERT_TRUE(options);
    options->WorkingCopy()->SetString("User.Vypracoval", "Ing. Jana Nováková"_cz);
    options->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
    QTest::qWait(20);
    child.NewAppraisal(1500);
    child.Choose(child.Docs() + "odhad.pos");
    child.Trigger("BSave");
    std::ofstream(fs::path(root) / "ready") << "1";
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

TEST(SettingsAfterKillTest, KilledProgramKeepsConfirmedOptionsAndRecentFiles)
{
    testsupport::TempDir dir;
    ASSERT_EQ(testsupport::RunChildUntilReadyAndKill("SettingsAfterKillTest.DISABLED_ChildConfirmsOptionsAndWaits",
                                                     "VALMERO_SETTINGS_CHILD", dir.Path()),
              "");

    struct Next : RunningProgramTest {
        explicit Next(const fs::path &r) : RunningProgramTest(r) {}
        void TestBody() override {}
    } next{dir.Path()};
    next.Start();
    EXPECT_EQ(QXToUtf8(GetOptionsGroup(OG_USER)->GetString("Vypracoval")), "Ing. Jana Nováková");
    EXPECT_EQ(QXToUtf8(next.Status().GetMRUItem(0)), next.Docs() + "odhad.pos");
}

}  // namespace
