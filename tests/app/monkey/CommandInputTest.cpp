// The user's input while a command still works. Wherever a command lets the event loop run
// (its busy notice painted, the report engine's work, a dialog or a progress window it opens),
// input that waits in the window system gets its chance: random keys, Ctrl+F4, and closing
// the document, the window and the program. A command that holds its document must either
// hold that input back or take the document again afterwards; the sanitizer sees the rest.
//
// The intruder is a zero timer armed while a command runs: timers run exactly where the loop
// would deliver the user's input (the program's own loops that hold input hold timers too). Each
// input is a one-shot timer of its own, so that a box the input opens (closing the program asks
// about the documents) still meets the intruder; it goes through QTest, so a modal dialog
// blocks it as it blocks the user's.
//
// VALMERO_INTRUDER_SEED=<n> replays a seed; VALMERO_INTRUDER_STEPS=<n> commands per seed;
// VALMERO_INTRUDER_TRACE=1 prints every command.
#include "BankWindowFixture.h"
#include "Cp1250.h"
#include "DpnOptionFrame.h"
#include "HangGuard.h"
#include "MMainWindow.h"
#include "MMessage.h"
#include "MToolCommands.h"
#include "QXAppStatus.h"
#include "QXDialogs.h"
#include "QXDocument.h"
#include "QXHeldInput.h"
#include "QXQtPlatform.h"
#include "TestSupport.h"
#include "volby.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

uint64_t EnvNumber(const char *name, uint64_t fallback)
{
    const char *value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

// What the user can do while a command works; each is counted.
enum class TInput { Typing, Enter, Escape, CtrlF4, CloseDocument, CloseWindow, CloseProgram };
const char *const kInputNames[] = {"typing", "Enter", "Escape", "Ctrl+F4", "close the document",
                                   "close the window", "close the program"};

class TIntruder {
public:
    // main: the program's main window of the moment (the program may have been started anew)
    TIntruder(uint64_t seed, std::function<TFMainWindow *()> main) : FRng(seed), FMain(std::move(main))
    {
        FTimer.setInterval(0);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
    }

    // A command starts: from now on the input waits for the loop's next chance.
    void Arm(const QString &command)
    {
        FCommand = command;
        FFiring = true;
        FTimer.start();
    }
    // The command has returned: no more input, but a box left open is still answered at last.
    void Quiet() { FFiring = false; }
    void Disarm() { FTimer.stop(); }
    // After the command: what waited has run, nothing more comes.
    void Clear()
    {
        for (const auto &t : FPending)
            t->stop();
        FPending.clear();
    }

    // Where events ran inside a command: the command and what was up ("notice", a dialog's
    // class, "events"); and how often each input was fired.
    std::map<std::string, int> Points;
    std::map<std::string, int> Fired;
    std::vector<std::string> Failures;

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(FRng); }

    static QWidget *VisibleNotice()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TFMessage *>(w) && w->isVisible())
                return w;
        return nullptr;
    }

    void Tick()
    {
        // the program's own loops that hold input must hold this timer too
        if (InputHeldDepth() > 0)
            Failures.push_back("input ran inside a loop that holds it, in " + FCommand.toStdString());
        QWidget *modal = QApplication::activeModalWidget();
        const std::string where = modal ? modal->metaObject()->className() : VisibleNotice() ? "notice" : "events";
        if (FFiring)
            ++Points[FCommand.toStdString() + " | " + where];
        // a modal window left open this long is answered as the user would at last
        if (modal && ++FInModal[modal] > 40) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
            return;
        }
        if (!FFiring)
            return;
        const auto input = static_cast<TInput>(Pick(7));
        ++Fired[kInputNames[static_cast<int>(input)]];
        auto &t = FPending.emplace_back(std::make_unique<QTimer>());
        t->setSingleShot(true);
        QObject::connect(t.get(), &QTimer::timeout, [this, input] { Fire(input); });
        t->start(0);
    }

    void Fire(TInput input)
    {
        QWidget *modal = QApplication::activeModalWidget();
        // input goes to the modal window when one is up, else to the active window
        TFMainWindow *main = FMain();
        QWidget *target = modal ? modal : QApplication::activeWindow();
        if (!target)
            target = main;
        if (!target)
            return;
        QWidget *focus = QApplication::focusWidget();
        if (!focus || focus->window() != target->window())
            focus = target;
        switch (input) {
        case TInput::Typing: QTest::keyClicks(focus, QStringLiteral("1,05")); break;
        case TInput::Enter: QTest::keyClick(focus, Qt::Key_Return); break;
        case TInput::Escape: QTest::keyClick(focus, Qt::Key_Escape); break;
        case TInput::CtrlF4: QTest::keyClick(focus, Qt::Key_F4, Qt::ControlModifier); break;
        case TInput::CloseDocument:
            // the close box of the active document's frame
            if (!modal && main)
                if (QMdiSubWindow *sub = main->MdiArea()->activeSubWindow())
                    sub->close();
            break;
        case TInput::CloseWindow:
            // the window manager's close of the active window; a window under a modal one
            // gets none
            if (QWidget *active = QApplication::activeWindow(); active && (!modal || active == modal))
                active->close();
            break;
        case TInput::CloseProgram:
            if (!modal && main)
                main->close();
            break;
        }
    }

    std::mt19937_64 FRng;
    std::function<TFMainWindow *()> FMain;
    QTimer FTimer;
    QString FCommand;
    bool FFiring = false;
    std::map<QWidget *, int> FInModal;
    std::vector<std::unique_ptr<QTimer>> FPending;
};

// The dialogs as the user meets them: message boxes and forms are real and modal, so their
// loops run with the intruder's input; a file dialog proposes the appraisal's folder and is
// answered there after a modal moment of its own.
class TModalDialogs : public IDialogs {
public:
    explicit TModalDialogs(std::string docs) : FDocs(std::move(docs)), FOld(DialogsSeam().Get())
    {
        DialogsSeam().Set(this);
    }
    ~TModalDialogs() override { DialogsSeam().Set(FOld); }

    int Message(QWidget *parent, const QString &caption, const QString &text, unsigned flags) override
    {
        return QtDialogs().Message(parent, caption, text, flags);
    }
    bool ChooseFile(QWidget *parent, TFileRequest &request) override
    {
        QDialog moment(parent);
        moment.setWindowTitle(request.Title);
        QTimer::singleShot(0, &moment, &QDialog::accept);
        if (moment.exec() != QDialog::Accepted)
            return false;
        const QString name = request.FileName.isEmpty() ? QStringLiteral("vystup.") + request.DefaultSuffix : request.FileName;
        request.Chosen = QString::fromStdString(FDocs) + name;
        return true;
    }
    QString ChooseFolder(QWidget *, const QString &, const QString &) override { return {}; }
    QDate ChooseDate(QWidget *, const QString &, const QDate &) override { return {}; }
    bool ChooseFont(QWidget *, const QString &, QFont &) override { return false; }
    bool ChooseColor(QWidget *, const QString &, QColor &) override { return false; }
    int RunModal(QDialog &form) override { return form.exec(); }
    void Show(QWidget &form) override { form.show(); }

private:
    std::string FDocs;
    IDialogs *FOld;
};

// The commands that let events run inside them, by the main window's action names.
const char *const kCommands[] = {
    "BSave", "BSaveAs", "MRTF", "BPreview", "BEdit", "MPDF", "MPrint", "MObject", "ExportSPZ", "CreateForKRT",
    "Editorzsobnkutext1", "Editorstandard1", "Editorkontextovchnabdek1", "BNewDoc", "KOnec1",
};

class CommandInputTest : public banktest::MainWindowTest {
protected:
    CommandInputTest()
    {
        StartProgram.Set([](const QString &) { return true; });
        OpenHelpUrl.Set([](const QUrl &) { return true; });
        GetOptionsGroup(OG_PROGRAM)->SetBool("Required name", false);
        GetOptionsGroup(OG_PROGRAM)->SetBool("Auto save", false);
        GetOptionsGroup(OG_ADRESAR)->SetString("Adresar", Docs().c_str());
        // the library's boxes are modal boxes, as in the program
        InstallQtMessageSink();
        OpenMainWindow();
    }
    ~CommandInputTest() override
    {
        CloseMainWindow();
        Settle();
    }

    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The program as the user finds it again: running, with an appraisal open.
    void Reopen()
    {
        if (!Window || !Window->isVisible()) {
            CloseMainWindow();
            OpenMainWindow();
        }
        if (Window->ValApplication().GetDocumentCount() == 0 || !Window->ValApplication().ActiveDocument()) {
            Window->NewBQ();
            Settle();
        }
    }
};

// The walk of the default seed, and the walks that found faults, kept as their cases: seed 2
// closed the program in the last turn of a save dialog's loop (the close query then ran
// another close inside it and saved a document already freed).
struct TWalk {
    uint64_t Seed;
    uint64_t Steps;
};
class CommandInputWalkTest : public CommandInputTest, public ::testing::WithParamInterface<TWalk> {};

TEST_P(CommandInputWalkTest, InputDuringEveryCommandLeavesTheProgramAndItsDocumentsWhole)
{
    const uint64_t seed = EnvNumber("VALMERO_INTRUDER_SEED", GetParam().Seed);
    const uint64_t steps = EnvNumber("VALMERO_INTRUDER_STEPS", GetParam().Steps);
    const bool trace = EnvNumber("VALMERO_INTRUDER_TRACE", 0) != 0;
    std::fprintf(stderr, "intruder: replay with VALMERO_INTRUDER_SEED=%llu VALMERO_INTRUDER_STEPS=%llu\n",
                 static_cast<unsigned long long>(seed), static_cast<unsigned long long>(steps));
    TModalDialogs dialogs(Docs());
    std::mt19937_64 rng(seed);
    Reopen();
    TIntruder intruder(seed ^ 0x9e3779b97f4a7c15ull, [this] { return Window.get(); });
    std::map<std::string, int> ran;
    for (uint64_t i = 0; i < steps && !HasFailure(); ++i) {
        const char *command = kCommands[std::uniform_int_distribution<size_t>(0, std::size(kCommands) - 1)(rng)];
        QAction *action = Window->Action(QString::fromLatin1(command));
        ASSERT_NE(action, nullptr) << command;
        if (trace)
            std::fprintf(stderr, "intruder: step %llu: %s\n", static_cast<unsigned long long>(i), command);
        {
            // a step of a few seconds at most: a hang, not a slow step, ends here
            THangGuard guard(std::chrono::seconds(120), std::string("the command ") + command);
            intruder.Arm(QString::fromLatin1(command));
            if (action->isEnabled()) {
                action->trigger();
                ++ran[command];
            }
            intruder.Quiet();
            // what waited in the window system runs now, after the command
            Settle();
            intruder.Disarm();
            intruder.Clear();
        }
        // every document the program lists is alive and has its window
        TQXAppStatus &status = Window->ValApplication();
        for (int d = 0; d < status.GetDocumentCount(); ++d)
            EXPECT_NE(status.Document(d)->Window, nullptr) << "after " << command;
        Reopen();
    }
    for (const std::string &f : intruder.Failures)
        ADD_FAILURE() << f;
    std::string report;
    for (const auto &[where, n] : intruder.Points)
        report += "  " + where + ": " + std::to_string(n) + "\n";
    std::fprintf(stderr, "intruder: where events ran inside commands:\n%s", report.c_str());
    std::string fired;
    for (const auto &[what, n] : intruder.Fired)
        fired += what + " " + std::to_string(n) + ", ";
    std::fprintf(stderr, "intruder: input fired: %s\n", fired.c_str());
    // reach: the commands ran, and input met them where they let events run
    EXPECT_GE(ran.size(), std::size(kCommands) / 2);
    EXPECT_FALSE(intruder.Points.empty());
}

// The comparables window's sharing offer goes to the desktop's mail program: in the monkey's
// runs that is the suite's double, never the machine's xdg-email writing real mails.
TEST_F(CommandInputTest, TheMailProgramIsTheSuitesDouble)
{
    testsupport::TempDir dir;
    const std::string log = dir / "mail.log";
    testsupport::EnvGuard recorded("VALMERO_MAIL_LOG", log.c_str());
    GetOptionsGroup(OG_KOMUNIKACE)->SetBool("Pouzit interni e-mail", false);
    EXPECT_EQ(DpnSendMail.Get()(TQXString(), TQXString(),
                                "Nabídka sdílení schránky Databáze porovnatelných nemovitostí"_cz, {}, TQXString("x")),
              0);
    std::ifstream in(log);
    std::string line;
    ASSERT_TRUE(std::getline(in, line)) << "the machine's mail program was started";
    EXPECT_NE(line.find("Nabídka sdílení schránky"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Seeds, CommandInputWalkTest, ::testing::Values(TWalk{20261218, 60}, TWalk{2, 150}),
                         [](const ::testing::TestParamInfo<TWalk> &info) {
                             return "seed" + std::to_string(info.param.Seed);
                         });

}  // namespace
