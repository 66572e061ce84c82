// A seeded monkey in every kind of window the program opens: random sequences of the main
// menu's commands, context menus, buttons, shortcuts, typing, selection moves, focus changes and
// page changes, with the clipboard in every state, the dialogs answered at random. A run fails on
// a sanitizer report, a crash, an exception a command let out, a hang, on a document that no
// longer saves and reads back to the same data, and after every step on the wrong active window (not the
// one the step chose; after a close not the one that opened the closed one), on keys that would
// go to another window than the active one, and on a status bar that does not show the active
// window's quick values. Beside the random walk a sweep reaches every control kind with every
// clipboard state and paste gesture, and every command in every kind of window, and counts it.
//
// VALMERO_MONKEY_STEPS=<n> steps per window (a few hundred by default);
// VALMERO_MONKEY_SEED=<n> replays a seed (each window's seed is printed as it starts);
// VALMERO_MONKEY_SEED=random takes a new seed for every window (the long run), printed the same;
// VALMERO_MONKEY_TRACE=1 prints every step.
#include "BankWindowFixture.h"
#include "FrameContext.h"
#include "LiveAgainstFresh.h"
#include "KnownFolders.h"
#include "MEditorKontextu.h"
#include "TextContexts.h"
#include "MFotoEditor.h"
#include "MHeaderFrame.h"
#include "MObjekt.h"
#include "MObjekt4Multi.h"
#include "MOceneniFrames.h"
#include "MTextEditor.h"
#include "MToolCommands.h"
#include "QuickValues.h"
#include "QuickValuesBar.h"
#include "StatusPanels.h"
#include "QXAppStatus.h"
#include "QXDialogs.h"
#include "QXRichText.h"
#include "QXDataSeq.h"
#include "QXDocument.h"
#include "QXListView.h"
#include "QXSheet.h"
#include "QXSelection.h"
#include "ScriptedDialogs.h"
#include "Streams.h"
#include "TypeText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QListWidget>
#include <QPointer>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "LeaksIgnored.h"
#include "SaneTestBackend.h"
#ifdef VALMERO_LEAK_CHECK
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

uint64_t EnvNumber(const char *name, uint64_t fallback)
{
    const char *value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

// The seed of a window's walk: the fixed one of the window (CI, replays alike), the one given,
// or with "random" a new one for every window, so that long runs go where no run went before.
uint64_t WalkSeed(uint64_t fixed)
{
    const char *value = std::getenv("VALMERO_MONKEY_SEED");
    if (value && std::strcmp(value, "random") == 0)
        return std::random_device{}() % 1000000007;
    return EnvNumber("VALMERO_MONKEY_SEED", fixed);
}

// What a dying process prints: the window, seed and step it was at, and the last steps.
// Kept preformatted, as a crash may leave no room to build text.
char gReplay[4096] = "";

void PrintReplay()
{
    const ssize_t ignored = write(2, gReplay, std::strlen(gReplay));
    (void)ignored;
}

void OnFatalSignal(int signal)
{
    PrintReplay();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void InstallReplayOnDeath()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // the sanitizer reports what it finds through its callback and keeps its own signal
    // handlers; an abort (a failed check of the C library, the hang guard) comes as the signal
#ifdef VALMERO_LEAK_CHECK
    __sanitizer_set_death_callback(&PrintReplay);
    std::signal(SIGABRT, &OnFatalSignal);
#else
    for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(s, &OnFatalSignal);
#endif
}

// Aborts the run, saying where, when no step ends for longer than any step needs: a hang.
class THangGuard {
public:
    THangGuard()
        : FThread([this] {
              while (!FStop) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(200));
                  if (Now() - FStamp.load() > kLimitMs) {
                      std::fprintf(stderr, "monkey: no step ended for %d s\n", int(kLimitMs / 1000));
                      PrintReplay();
                      std::abort();
                  }
              }
          })
    {
    }
    ~THangGuard()
    {
        FStop = true;
        FThread.join();
    }
    void Beat() { FStamp = Now(); }

private:
    // ten times what the slowest step (a PDF of a whole appraisal under the sanitizer) needs
    static constexpr int64_t kLimitMs = 120000;
    static int64_t Now()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    std::atomic<int64_t> FStamp{Now()};
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

// The states of the clipboard the monkey pastes from.
enum class TClip { None, NoFormats, Plain, Rich, Html, Image, FileUrl, Foreign, Huge, Word, Count };
const char *const kClipNames[] = {"none", "no formats", "plain", "rich", "html", "image", "file url", "foreign", "10 MB",
                                  "a megabyte word"};

void SetClipboard(TClip state, const QString &file)
{
    QClipboard *clip = QGuiApplication::clipboard();
    if (state == TClip::None) {
        clip->clear();
        return;
    }
    auto *data = new QMimeData;
    switch (state) {
    case TClip::Plain: data->setText(QString::fromUtf8("Příliš žluťoučký kůň\t12,5\n2. řádek")); break;
    case TClip::Rich:
        data->setData(QStringLiteral("text/rtf"), "{\\rtf1\\ansi{\\b tu\\'e8n\\'e9}\\par\\trowd\\cellx1000 A\\cell\\row}");
        data->setText(QStringLiteral("tučné"));
        break;
    case TClip::Html: data->setHtml(QStringLiteral("<table><tr><td><b>A</b></td><td>1,5</td></tr></table><p>x</p>")); break;
    case TClip::Image: {
        QImage image(64, 48, QImage::Format_ARGB32);
        image.fill(QColor(200, 30, 30, 128));
        data->setImageData(image);
        break;
    }
    case TClip::FileUrl: data->setUrls({QUrl::fromLocalFile(file)}); break;
    case TClip::Foreign: data->setData(QStringLiteral("application/x-cizi-format"), QByteArray(300, '\x01')); break;
    case TClip::Huge: data->setText(QString(10 * 1024 * 1024 / 11, QLatin1Char('x')).replace(QLatin1Char('x'), QStringLiteral("slovo "))); break;
    case TClip::Word: data->setText(QString(1024 * 1024, QLatin1Char('a'))); break;
    default: break;  // no formats at all: what an X11 clipboard without an owner hands over
    }
    clip->setMimeData(data);
}

void WriteText(const std::filesystem::path &path, const std::string &text)
{
    TMemoryStream s;
    s.Write(text.data(), int64_t(text.size()));
    s.SaveToFile(path.string());
}

// The document as it is saved.
std::string Image(const TQXDocument &document)
{
    TMemoryStream s;
    document.Write(s);
    return s.Size() > 0 ? std::string(s.Memory(), static_cast<size_t>(s.Size())) : std::string();
}

bool LeftAlone(const QAction *a);

// The program's dialogs answered as a user clicking at random would: any button of a message,
// a file of a few kinds or none, and in a modal form a few steps of the monkey before it is left.
class TMonkey;

class TMonkeyDialogs : public IDialogs {
public:
    explicit TMonkeyDialogs(TMonkey &monkey) : FMonkey(monkey), FPrevious(*DialogsSeam()) { DialogsSeam().Set(this); }
    ~TMonkeyDialogs() override { DialogsSeam().Set(FPrevious); }
    TMonkeyDialogs(const TMonkeyDialogs &) = delete;
    TMonkeyDialogs &operator=(const TMonkeyDialogs &) = delete;

    int Message(QWidget *, const QString &caption, const QString &text, unsigned flags) override;
    bool ChooseFile(QWidget *, TFileRequest &request) override;
    QString ChooseFolder(QWidget *, const QString &, const QString &folder) override;
    QDate ChooseDate(QWidget *, const QString &, const QDate &shown) override;
    bool ChooseFont(QWidget *, const QString &, QFont &font) override;
    bool ChooseColor(QWidget *, const QString &, QColor &color) override;
    int RunModal(QDialog &form) override;
    // Works in a modal form a little and leaves it by OK or by cancelling it.
    void WorkIn(const QPointer<QDialog> &dialog, int depth, int round);
    // Leaves it by OK or by cancelling; a form that refuses is worked on again.
    void Leave(const QPointer<QDialog> &dialog, int depth, int round);
    void Show(QWidget &form) override { form.show(); }

private:
    TMonkey &FMonkey;
    IDialogs *FPrevious;
};

class TMonkey {
public:
    TMonkey(uint64_t seed, QWidget &main, std::string docs)
        : Rng(seed), FPopupRng(seed + 1), FMain(main), FDocs(std::move(docs)), FDialogs(*this)
    {
        InstallReplayOnDeath();
        // a few files of the kinds the program opens, for its file dialogs and the clipboard
        QImage picture(120, 90, QImage::Format_ARGB32);
        picture.fill(QColor(0, 120, 0, 100));
        picture.save(QString::fromStdString(FDocs + "opice.png"));
        WriteFile("opice.rtf", "{\\rtf1\\ansi Text {\\b opice}\\par}");
        WriteFile("opice.txt", "jen text");
        WriteFile("opice.pos", "\x01\x02poskozeny");
        WriteFile("opice.xml", "<?xml version=\"1.0\"?><a><b/></a>");
        // a popup menu runs its own loop: an entry of it is chosen, or it is left
        QObject::connect(&FPopups, &QTimer::timeout, [this] { LeavePopups(); });
        FPopups.start(30);
    }
    ~TMonkey() { FPopups.stop(); }

    std::mt19937_64 Rng;
    THangGuard Hang;
    std::vector<std::string> Failures;
    std::map<std::string, int> Counts;  // steps run, by kind

    int Pick(size_t count) { return count ? int(std::uniform_int_distribution<size_t>(0, count - 1)(Rng)) : 0; }
    bool Chance(int percent) { return Pick(100) < percent; }
    template <class T>
    T *PickOf(const std::vector<T *> &items)
    {
        return items.empty() ? nullptr : items[size_t(Pick(items.size()))];
    }

    std::string File(const char *name) const { return FDocs + name; }

    // The step about to run, remembered for the replay line.
    void Note(const std::string &what)
    {
        Hang.Beat();
        FLast.push_back(what);
        if (FLast.size() > 12)
            FLast.pop_front();
        if (std::getenv("VALMERO_MONKEY_TRACE"))
            std::fprintf(stderr, "monkey: %s\n", what.c_str());
        std::string text = FHeader + "  last steps:\n";
        for (const std::string &s : FLast)
            text += "    " + s + "\n";
        std::snprintf(gReplay, sizeof gReplay, "%s", text.c_str());
    }
    // The steps before now, for a failure found after a step.
    std::string LastSteps() const
    {
        std::string text;
        for (const std::string &step : FLast)
            text += "\n    " + step;
        return text;
    }
    void Start(const std::string &header)
    {
        FHeader = header;
        FLast.clear();
        Note("start");
    }

    // One random step in window (a document window, a dialog, the main window).
    void Step(QWidget *window, int depth = 0);

    // The widgets of the window the user can reach.
    static std::vector<QWidget *> Reachable(QWidget *window)
    {
        std::vector<QWidget *> out;
        for (QWidget *w : window->findChildren<QWidget *>())
            if (w->isVisible() && w->isEnabled() && !qobject_cast<QMenu *>(w))
                out.push_back(w);
        return out;
    }

    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    int ModalDepth = 0;
    // Off: the menus that pop up are left to the caller.
    bool LeavesPopups = true;
    // The control a step chose to work in (its window must be the active one after it); null
    // when the step chose none.
    QPointer<QWidget> Chosen;
    // Set by a case whose window is a modal form: the next form the program runs is handed to
    // it, and the case's steps run in it from inside its loop.
    std::function<void(QDialog &)> Hold;

private:
    void WriteFile(const char *name, const std::string &bytes) { WriteText(File(name), bytes); }
    void LeavePopups()
    {
        if (!LeavesPopups)
            return;
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu) {
            std::vector<QAction *> entries;
            for (QAction *a : menu->actions())
                if (a->isEnabled() && a->isVisible() && !a->isSeparator() && !LeftAlone(a))
                    entries.push_back(a);
            // chosen from a call of its own: what the entry runs may open menus in turn, and
            // this timer does not fire again before it returns
            QPointer<QMenu> shown(menu);
            // from a sequence of its own: the timer meets a menu once or twice as the machine is
            // fast or slow, and the steps must not follow its count
            const bool choose = !entries.empty() && std::uniform_int_distribution<int>(0, 99)(FPopupRng) < 70;
            QPointer<QAction> entry =
                choose ? entries[std::uniform_int_distribution<size_t>(0, entries.size() - 1)(FPopupRng)] : nullptr;
            QTimer::singleShot(0, menu, [this, shown, entry] {
                if (!shown || !shown->isVisible())
                    return;
                if (!entry) {
                    shown->close();
                    return;
                }
                Note("popup entry \"" + entry->text().toStdString() + "\"");
                shown->setActiveAction(entry);
                QTest::keyClick(shown, Qt::Key_Return);
            });
            return;
        }
        // a box or dialog the program runs itself, not through its dialogs
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->accept();
        else if (auto *dialog = qobject_cast<QDialog *>(modal); dialog && !FOwnModal.contains(dialog))
            dialog->reject();
    }

    friend class TMonkeyDialogs;
    std::mt19937_64 FPopupRng;
    QWidget &FMain;
    std::string FDocs;
    TMonkeyDialogs FDialogs;
    QTimer FPopups;
    std::string FHeader;
    std::deque<std::string> FLast;
    QList<QDialog *> FOwnModal;
};

int TMonkeyDialogs::Message(QWidget *, const QString &caption, const QString &text, unsigned flags)
{
    const std::string said = caption.toStdString() + ": " + text.toStdString();
    FMonkey.Note("message " + said.substr(0, 200));
    // an exception no command expected, caught only at the program's edge
    if (text.contains(QString::fromUtf8("vnitřní chybě programu")) || text.contains(QString::fromUtf8("neznámé chybě programu")))
        FMonkey.Failures.push_back(said);
    switch (flags & MB_TYPEMASK) {
    case MB_YESNO: return FMonkey.Chance(50) ? IDYES : IDNO;
    case MB_OKCANCEL: return FMonkey.Chance(50) ? IDOK : IDCANCEL;
    case MB_YESNOCANCEL: {
        const int answers[] = {IDYES, IDNO, IDCANCEL};
        return answers[FMonkey.Pick(3)];
    }
    default: return IDOK;
    }
}

bool TMonkeyDialogs::ChooseFile(QWidget *, TFileRequest &request)
{
    FMonkey.Note("file dialog " + request.Title.toStdString());
    if (FMonkey.Chance(40))
        return false;
    if (request.Save) {
        const QString suffix = request.DefaultSuffix.isEmpty() ? QString() : QLatin1Char('.') + request.DefaultSuffix;
        request.Chosen = QString::fromStdString(FMonkey.File("ulozeno")) + QString::number(FMonkey.Pick(3)) + suffix;
    } else {
        const char *const files[] = {"opice.png", "opice.rtf", "opice.txt", "opice.pos", "opice.xml", "neni.rtf"};
        request.Chosen = QString::fromStdString(FMonkey.File(files[FMonkey.Pick(std::size(files))]));
    }
    request.ChosenFiles = {request.Chosen};
    return true;
}

QString TMonkeyDialogs::ChooseFolder(QWidget *, const QString &, const QString &folder)
{
    return FMonkey.Chance(50) ? QString() : folder;
}

QDate TMonkeyDialogs::ChooseDate(QWidget *, const QString &, const QDate &shown)
{
    return FMonkey.Chance(50) ? QDate() : (shown.isValid() ? shown : QDate(2026, 2, 29 - FMonkey.Pick(2))).addDays(FMonkey.Pick(400) - 200);
}

bool TMonkeyDialogs::ChooseFont(QWidget *, const QString &, QFont &font)
{
    if (FMonkey.Chance(50))
        return false;
    font.setPointSize(1 + FMonkey.Pick(72));
    font.setBold(FMonkey.Chance(50));
    return true;
}

bool TMonkeyDialogs::ChooseColor(QWidget *, const QString &, QColor &color)
{
    if (FMonkey.Chance(50))
        return false;
    color = QColor::fromRgb(uint32_t(FMonkey.Rng()));
    return true;
}

int TMonkeyDialogs::RunModal(QDialog &form)
{
    FMonkey.Note("modal form " + form.objectName().toStdString() + " \"" + form.windowTitle().toStdString() + "\"");
    // run as the program runs it; inside, the user works a little, then leaves it by a button,
    // by OK or by Escape
    QPointer<QDialog> dialog(&form);
    const int depth = ++FMonkey.ModalDepth;
    FMonkey.FOwnModal.push_back(&form);
    QTimer::singleShot(0, &form, [this, dialog, depth] {
        if (auto hold = std::exchange(FMonkey.Hold, nullptr); hold && dialog) {
            hold(*dialog);
            Leave(dialog, depth, 0);
        } else {
            WorkIn(dialog, depth, 0);
        }
    });
    const int result = QtDialogs().RunModal(form);
    FMonkey.FOwnModal.removeAll(&form);
    --FMonkey.ModalDepth;
    return result;
}

// A form that refuses to close while what is typed in it is incomplete (it says why instead) is
// worked on again, as the user would; after twenty refusals it is closed as the program closes a
// form, so that the run goes on.
void TMonkeyDialogs::WorkIn(const QPointer<QDialog> &dialog, int depth, int round)
{
    const int steps = depth > 2 ? 0 : FMonkey.Pick(8);
    for (int i = 0; i < steps && dialog && dialog->isVisible(); ++i)
        FMonkey.Step(dialog, depth);
    Leave(dialog, depth, round);
}

void TMonkeyDialogs::Leave(const QPointer<QDialog> &dialog, int depth, int round)
{
    if (!dialog || !dialog->isVisible())
        return;
    // OK as the user gives it, by Enter on the form's default button: calling accept() would
    // close the form past its own checks, as no user can
    if (FMonkey.Chance(30))
        QTest::keyClick(dialog.data(), Qt::Key_Return);
    else if (dialog)
        dialog->reject();
    if (!dialog || !dialog->isVisible())
        return;
    if (round >= 20) {
        FMonkey.Note("modal form refused to close 20 times: closed");
        dialog->QDialog::done(QDialog::Rejected);
        return;
    }
    QTimer::singleShot(0, dialog, [this, dialog, depth, round] { WorkIn(dialog, depth, round + 1); });
}

// Keys as the user presses them: editing, moving, selecting and the shortcuts of the program.
const std::pair<Qt::Key, Qt::KeyboardModifiers> kKeys[] = {
    {Qt::Key_V, Qt::ControlModifier},   {Qt::Key_C, Qt::ControlModifier},     {Qt::Key_X, Qt::ControlModifier},
    {Qt::Key_Z, Qt::ControlModifier},   {Qt::Key_Y, Qt::ControlModifier},     {Qt::Key_A, Qt::ControlModifier},
    {Qt::Key_Insert, Qt::ShiftModifier}, {Qt::Key_Delete, Qt::NoModifier},    {Qt::Key_Backspace, Qt::NoModifier},
    {Qt::Key_Return, Qt::NoModifier},   {Qt::Key_Return, Qt::ControlModifier}, {Qt::Key_Tab, Qt::NoModifier},
    {Qt::Key_Tab, Qt::ShiftModifier},   {Qt::Key_Escape, Qt::NoModifier},     {Qt::Key_Left, Qt::ShiftModifier},
    {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Up, Qt::NoModifier},         {Qt::Key_Down, Qt::NoModifier},
    {Qt::Key_Up, Qt::ControlModifier},  {Qt::Key_Down, Qt::ControlModifier},  {Qt::Key_Home, Qt::ShiftModifier},
    {Qt::Key_End, Qt::NoModifier},      {Qt::Key_PageUp, Qt::NoModifier},     {Qt::Key_PageDown, Qt::ShiftModifier},
    {Qt::Key_Space, Qt::NoModifier},    {Qt::Key_F2, Qt::NoModifier},         {Qt::Key_F4, Qt::NoModifier},
    {Qt::Key_F9, Qt::NoModifier},       {Qt::Key_Insert, Qt::NoModifier},     {Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier},
    {Qt::Key_F3, Qt::NoModifier},       {Qt::Key_Enter, Qt::NoModifier},
};

// Typed texts: Czech letters, numbers in the Czech way, a field of the templates, text no code
// page of the program holds, and a long word.
const char *const kTexts[] = {"Příliš žluťoučký kůň", "12,5", "-3", "1e308", "0", "1 234 567,891", "[Cena]",
                              "30.2.2026", "😀 ∑", "a;b\"c'", "%s%n", "                           x",
                              "ddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd"};

// Commands the monkey leaves alone: the end of the program, the deliberate error of the
// support menu, and those that start another program or send mail.
const char *const kLeftCommands[] = {"KOnec1", "Error1", "VzdalenaPomoc", "MWord", "BWord", "DUrs", "DRts",
                                     "Elektronickpota1", "ToolButton31"};

bool LeftAlone(const QAction *a)
{
    if (a->objectName().contains(QLatin1String("mail"), Qt::CaseInsensitive))
        return true;
    for (const char *name : kLeftCommands)
        if (a->objectName() == QLatin1String(name))
            return true;
    return false;
}

// Qt 6.4's calendar loses the label of a date typed into it, wherever the keys reach it from (its
// own view, a date edit whose calendar is open): Qt's leak, not the program's.
bool CalendarShown()
{
    for (QWidget *w : QApplication::allWidgets())
        if (qobject_cast<QCalendarWidget *>(w) && w->isVisible())
            return true;
    return false;
}

// The commands of the main menu and the tool bars the user can give now.
std::vector<QAction *> MainCommands(QWidget &main)
{
    std::vector<QAction *> actions;
    for (QAction *a : main.findChildren<QAction *>())
        if (a->isEnabled() && a->isVisible() && !a->isSeparator() && !a->menu() && !LeftAlone(a) &&
            !a->objectName().isEmpty() && !a->associatedObjects().isEmpty())
            actions.push_back(a);
    return actions;
}

std::string Describe(const QWidget *w)
{
    return std::string(w->metaObject()->className()) + " " + w->objectName().toStdString();
}

void TMonkey::Step(QWidget *window, int depth)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !window->isAncestorOf(focus))
        focus = nullptr;
    const int kind = Pick(10);
    Chosen = nullptr;
    switch (kind) {
    case 0: {  // a command of the main menu or a toolbar
        const std::vector<QAction *> actions = MainCommands(FMain);
        if (depth > 0 || actions.empty())
            break;
        QAction *a = PickOf(actions);
        Note("command " + a->objectName().toStdString());
        ++Counts["command"];
        a->trigger();
        break;
    }
    case 1: {  // focus into a control, by kind first, so that each kind gets it
        std::map<std::string, std::vector<QWidget *>> byKind;
        for (QWidget *w : Reachable(window))
            if (w->focusPolicy() != Qt::NoFocus)
                byKind[w->metaObject()->className()].push_back(w);
        if (byKind.empty())
            break;
        auto it = byKind.begin();
        std::advance(it, Pick(byKind.size()));
        QWidget *w = PickOf(it->second);
        Note("focus " + Describe(w));
        ++Counts["focus"];
        Chosen = w;
        QApplication::setActiveWindow(w->window());
        w->setFocus(Qt::MouseFocusReason);
        if (Chance(50))
            QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(Pick(size_t(w->width())), Pick(size_t(w->height()))));
        break;
    }
    case 2: {  // typing
        QWidget *target = focus ? focus : window;
        const char *text = kTexts[Pick(std::size(kTexts))];
        Note("type \"" + std::string(text) + "\" into " + Describe(target));
        ++Counts["type"];
        std::optional<testsupport::LeaksIgnored> qtLeak;
        if (CalendarShown())
            qtLeak.emplace();
        TypeText(target, QString::fromUtf8(text));
        break;
    }
    case 3: {  // a key
        QWidget *target = focus ? focus : window;
        const auto &[key, modifiers] = kKeys[Pick(std::size(kKeys))];
        if (depth == 0 || (key != Qt::Key_F2 && key != Qt::Key_F3 && key != Qt::Key_F4 && key != Qt::Key_F9)) {
            Note("key " + QKeySequence(int(key) | int(modifiers)).toString().toStdString() + " in " + Describe(target));
            ++Counts["key"];
            // a key that moves the caret or the focus keeps the user in the window he types in
            static const std::set<int> moves = {Qt::Key_Tab,  Qt::Key_Left,   Qt::Key_Right,   Qt::Key_Up,  Qt::Key_Down,
                                                Qt::Key_Home, Qt::Key_End,    Qt::Key_PageUp,  Qt::Key_PageDown};
            if (moves.count(key) && focus)
                Chosen = target;
            std::optional<testsupport::LeaksIgnored> qtLeak;
            if (CalendarShown())
                qtLeak.emplace();
            QTest::keyClick(target, key, modifiers);
        }
        break;
    }
    case 4: {  // the clipboard changes
        const auto state = TClip(Pick(size_t(TClip::Count)));
        // the long texts are rare: every paste of them is long
        if ((state == TClip::Huge || state == TClip::Word) && !Chance(10))
            break;
        Note(std::string("clipboard ") + kClipNames[int(state)]);
        ++Counts["clipboard"];
        SetClipboard(state, QString::fromStdString(File("opice.png")));
        break;
    }
    case 5: {  // a context menu
        std::vector<QWidget *> widgets = Reachable(window);
        QWidget *w = focus && Chance(60) ? focus : PickOf(widgets);
        if (!w)
            break;
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
            w = area->viewport();
        Note("context menu of " + Describe(w));
        ++Counts["context menu"];
        const QPoint at(Pick(size_t(std::max(1, w->width()))), Pick(size_t(std::max(1, w->height()))));
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
        QCoreApplication::sendEvent(w, &event);
        break;
    }
    case 6: {  // a button
        std::vector<QAbstractButton *> buttons;
        for (QWidget *w : Reachable(window))
            if (auto *b = qobject_cast<QAbstractButton *>(w))
                buttons.push_back(b);
        if (QAbstractButton *b = PickOf(buttons)) {
            Note("button " + Describe(b) + " \"" + b->text().toStdString() + "\"");
            ++Counts["button"];
            QTest::mouseClick(b, Qt::LeftButton);
        }
        break;
    }
    case 7: {  // a selection move with the mouse: a double click or a drag
        QWidget *w = focus;
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
            w = area->viewport();
        if (!w)
            break;
        const QPoint a(Pick(size_t(std::max(1, w->width()))), Pick(size_t(std::max(1, w->height()))));
        Note("select in " + Describe(w));
        ++Counts["select"];
        if (Chance(50)) {
            QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, a);
        } else {
            QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, a);
            QTest::mouseMove(w, QPoint(Pick(size_t(std::max(1, w->width()))), a.y()));
            QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(Pick(size_t(std::max(1, w->width()))), a.y()));
        }
        break;
    }
    case 8: {  // another page of a document with a side bar, another entry of a box
        auto *bar = dynamic_cast<TFPosudekBar *>(window);
        if (bar && bar->SideBar()->count() > 0) {
            const int row = Pick(size_t(bar->SideBar()->count()));
            Note("page " + bar->SideBar()->item(row)->text().toStdString());
            ++Counts["page"];
            Q_EMIT bar->SideBar()->itemClicked(bar->SideBar()->item(row));
        } else if (auto *objekt = dynamic_cast<TFObjekt *>(window); objekt && objekt->SideBar()->count() > 0) {
            const int row = Pick(size_t(objekt->SideBar()->count()));
            Note("object command " + objekt->SideBar()->item(row)->text().toStdString());
            ++Counts["object command"];
            Q_EMIT objekt->SideBar()->itemClicked(objekt->SideBar()->item(row));
        } else if (auto *multi = dynamic_cast<TFObjekt4Multi *>(window); multi && multi->dxSideBar1->count() > 0) {
            const int row = Pick(size_t(multi->dxSideBar1->count()));
            Note("list item command " + multi->dxSideBar1->item(row)->text().toStdString());
            ++Counts["object command"];
            Q_EMIT multi->dxSideBar1->itemClicked(multi->dxSideBar1->item(row));
        } else if (auto *box = qobject_cast<QComboBox *>(focus); box && box->count() > 0) {
            Note("box entry in " + Describe(box));
            ++Counts["box"];
            box->setCurrentIndex(Pick(size_t(box->count())));
            Q_EMIT box->activated(box->currentIndex());
        }
        break;
    }
    case 9: {  // a menu of the menu bar, opened and chosen from as the user does
        auto *bar = FMain.findChild<QMenuBar *>();
        std::vector<QMenu *> menus;
        if (bar && depth == 0)
            for (QAction *a : bar->actions())
                if (a->menu() && a->isEnabled() && a->isVisible())
                    menus.push_back(a->menu());
        if (QMenu *menu = PickOf(menus)) {
            Note("menu " + menu->title().toStdString());
            ++Counts["menu"];
            menu->exec(FMain.mapToGlobal(QPoint(10, 10)));
        }
        break;
    }
    default: break;
    }
    Settle();
}

// The window of the main window's work area that holds w (the widget in its frame), or null.
QWidget *AreaWindowOf(const TFMainWindow &main, QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (auto *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget()); frame && frame->mdiArea() == main.MdiArea())
            return w;
    return nullptr;
}

// The windows of the work area open now.
std::vector<QWidget *> AreaWindows(const TFMainWindow &main)
{
    std::vector<QWidget *> open;
    for (QMdiSubWindow *frame : main.MdiArea()->subWindowList())
        if (frame->isVisible() && frame->widget())
            open.push_back(frame->widget());
    return open;
}

// The texts of the quick-value panels ("ZC = 1 234 Kč"), left to right.
std::vector<std::string> ValueTexts(const std::vector<TStatusPanel> &panels)
{
    std::vector<std::string> texts;
    for (const TStatusPanel &panel : panels)
        if (panel.Kind == TStatusPanelKind::Text && std::strstr(panel.Text.ToCharPtr(), " = "))
            texts.push_back(QXToUtf8(panel.Text));
    return texts;
}

std::string Joined(const std::vector<std::string> &texts)
{
    std::string out;
    for (const std::string &t : texts)
        out += (out.empty() ? "" : " | ") + t;
    return out.empty() ? "(none)" : out;
}

// What the user sees after each step of the walk, against what he did: the active window is the
// one the step chose, after a close the one that opened the closed window; the program's active
// window is the one the work area shows; the keys go to a control of the active window, and the
// marker typed there lands there and in no other open text; the status bar shows the quick
// values of the active window as a fresh computation gives them, none without a document.
class TWindowWatch {
public:
    TWindowWatch(TFMainWindow &main, TMonkey &monkey) : FMain(main), FMonkey(monkey) {}

    void Before()
    {
        FActive = Active();
        FActiveOpener = OpenerOf(FActive.data());
        FWasActive = FActive.data() != nullptr;
        FOpen.clear();
        for (QWidget *w : AreaWindows(FMain))
            FOpen.emplace_back(w);
    }

    void After(uint64_t step)
    {
        // a form or menu of a command is up: the user is in it, not in the windows below
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return;
        const std::vector<QWidget *> open = AreaWindows(FMain);
        bool changed = open.size() != FOpen.size();
        for (QWidget *w : open) {
            if (std::find(FOpen.begin(), FOpen.end(), w) != FOpen.end())
                continue;
            changed = true;
            // a window this step opened was opened from the one active before; a document's by nobody
            if (w != FActive.data() && !IsDocumentWindow(w))
                FOpeners.emplace_back(w, FActive);
        }
        std::erase_if(FOpeners, [](const auto &entry) { return !entry.first; });
        QWidget *active = Active();
        CheckOpener(open, active);
        // a control that took no focus (one that takes none, a disabled one) chose nothing
        QWidget *took = FMonkey.Chosen && FMonkey.Chosen->hasFocus() ? FMonkey.Chosen.data() : nullptr;
        if (QWidget *chosen = AreaWindowOf(FMain, took); chosen && !changed && chosen != active)
            Fail("the step chose " + Name(chosen) + ", the active window is " + Name(active));
        auto *registered = dynamic_cast<QWidget *>(Status().ActiveWindow());
        if (registered && active && AreaWindowOf(FMain, registered) == registered && IsRegistered(active) &&
            registered != active)
            Fail("the program works in " + Name(registered) + " while the work area shows " + Name(active));
        CheckKeys(active, step);
        CheckStatusBar();
    }

private:
    TQXAppStatus &Status() const { return FMain.ValApplication(); }

    QWidget *Active() const
    {
        QMdiSubWindow *frame = FMain.MdiArea()->activeSubWindow();
        return frame && frame->isVisible() ? frame->widget() : nullptr;
    }

    bool IsRegistered(const QWidget *w) const
    {
        const TQXAppStatus &s = Status();
        for (int i = 0; i < s.GetNumDocWnd(); ++i)
            if (dynamic_cast<QWidget *>(s.GetDocWindow(i)) == w)
                return true;
        for (int i = 0; i < s.GetNumChildWnd(); ++i)
            if (dynamic_cast<QWidget *>(s.GetChildWindow(i)) == w)
                return true;
        return false;
    }

    bool IsDocumentWindow(const QWidget *w) const
    {
        for (int i = 0; i < Status().GetNumDocWnd(); ++i)
            if (dynamic_cast<QWidget *>(Status().GetDocWindow(i)) == w)
                return true;
        return false;
    }

    static std::string Name(const QWidget *w)
    {
        return w ? std::string(w->metaObject()->className()) + " \"" + w->windowTitle().toStdString() + "\"" : "none";
    }

    void Fail(const std::string &what)
    {
        FMonkey.Note("window check: " + what);
        FMonkey.Failures.push_back(what + "; the steps before:" + FMonkey.LastSteps());
    }

    QWidget *OpenerOf(const QWidget *w) const
    {
        for (const auto &[window, opener] : FOpeners)
            if (w && window == w)
                return opener.data();
        return nullptr;
    }

    // The window active before the step closed: the one that opened it is active now.
    void CheckOpener(const std::vector<QWidget *> &open, QWidget *active)
    {
        const bool closed = FWasActive && (!FActive || std::find(open.begin(), open.end(), FActive.data()) == open.end());
        QWidget *back = FActiveOpener.data();
        if (closed && back && std::find(open.begin(), open.end(), back) != open.end() && active != back)
            Fail("a closed window handed over to " + Name(active) + ", not to " + Name(back) + " that opened it");
    }

    // The keys go to the active window; a marker typed there is there and in no other text.
    void CheckKeys(QWidget *active, uint64_t step)
    {
        QWidget *focus = QApplication::focusWidget();
        QWidget *holder = AreaWindowOf(FMain, focus);
        if (!holder)
            return;
        if (holder != active) {
            Fail("keys go to " + Describe(focus) + " of " + Name(holder) + " while " + Name(active) + " is active");
            return;
        }
        const QString marker = QStringLiteral("Qx%1xQ").arg(step);
        auto *rich = qobject_cast<QTextEdit *>(focus);
        auto *plain = qobject_cast<QPlainTextEdit *>(focus);
        auto *line = qobject_cast<QLineEdit *>(focus);
        const bool typable = (rich && !rich->isReadOnly()) || (plain && !plain->isReadOnly()) ||
                             (line && !line->isReadOnly() && !line->validator() && line->inputMask().isEmpty());
        if (!typable || !focus->isVisible() || !focus->isEnabled())
            return;
        FMonkey.Note("marker into " + Describe(focus));
        const QPointer<QWidget> typedInto(focus);
        QTest::keyClicks(focus, marker);
        TMonkey::Settle();
        if (!typedInto)
            return;
        if ((rich && !rich->toPlainText().contains(marker)) || (plain && !plain->toPlainText().contains(marker)))
            Fail("the marker typed into " + Describe(focus) + " is not in it");
        for (QWidget *w : AreaWindows(FMain))
            if (auto *text = dynamic_cast<TFTextEditor *>(w); text && w != holder && text->Editor() &&
                                                               text->Editor()->toPlainText().contains(marker))
                Fail("the marker typed into " + Name(holder) + " went into " + Name(w));
    }

    // The quick values the bar shows are the active window's, as computed fresh from its document.
    void CheckStatusBar()
    {
        const std::vector<std::string> shown = ValueTexts(FMain.QuickValuesBar()->Panels());
        TQXAppWindow *active = Status().ActiveWindow();
        auto *posudek = dynamic_cast<TFPosudek *>(active);
        auto *objekt = dynamic_cast<TFObjekt *>(active);
        TQXReview *review = posudek ? posudek->Review()
                            : objekt && objekt->GetMethod() && objekt->GetMethod()->Object
                                ? objekt->GetMethod()->Object->Review
                                : nullptr;
        // the same window on the same document and the same bar give what they gave before:
        // reopening the document after every step would take the walk's time many times over
        const std::string image = review ? livefresh::Save(*review) : std::string();
        // the tool panels take their room on the bar as they stand there now, and every panel the
        // width of its text in the bar's font, as the program lays it out; the values are what is
        // checked
        const uint64_t tools = QuickValues.Requested & QV_TOOL_PANELS;
        std::vector<std::string> fresh;
        if (review && image == FLastImage && FLastActive && FLastActive == dynamic_cast<QObject *>(active) &&
            tools == FLastTools &&
            FMain.QuickValuesBar()->width() == FLastWidth) {
            fresh = FLastFresh;
        } else {
            std::optional<TQuickValues> expected;
            if (Status().GetDocumentCount() == 0 || dynamic_cast<TFTextEditor *>(active) ||
                dynamic_cast<TFFotoEditorMDI *>(active)) {
                expected.emplace();
            } else if (posudek && review) {
                std::unique_ptr<TQXReview> reopened = livefresh::Reopened(*review);
                expected.emplace();
                FillDocumentQuickValues(reopened->Data, *expected);
            } else if (objekt && review) {
                expected = FreshMethodValues(*objekt->GetMethod());
            }
            if (!expected)
                return;
            expected->Requested |= tools;
            std::vector<TStatusPanel> panels;
            BuildStatusPanels(*expected, FMain.QuickValuesBar()->width(), panels, TQXString(),
                              FMain.QuickValuesBar()->TextWidth());
            fresh = ValueTexts(panels);
            FLastImage = image;
            FLastActive = dynamic_cast<QObject *>(active);
            FLastTools = tools;
            FLastWidth = FMain.QuickValuesBar()->width();
            FLastFresh = fresh;
        }
        if (shown != fresh)
            Fail("the status bar of " + Name(dynamic_cast<QWidget *>(active)) + " shows " + Joined(shown) +
                 "; fresh: " + Joined(fresh));
    }

    // The method's quick values, computed in its document saved and read back.
    static std::optional<TQuickValues> FreshMethodValues(TQXMethod &method)
    {
        TQXObject *object = method.Object;
        TQXReview *review = object ? object->Review : nullptr;
        if (!review)
            return std::nullopt;
        for (bool future : {false, true})
            for (uint16_t o = 0; o < review->GetObjectCount(future); ++o)
                for (uint16_t m = 0; review->GetObject(o, future) == object && m < object->GetMethodCount(); ++m)
                    if (object->GetMethod(m) == &method) {
                        std::unique_ptr<TQXReview> fresh = livefresh::Reopened(*review);
                        TQXMethod *same = fresh->GetObject(o, future)->GetMethod(m);
                        TQuickValues values{};
                        const double price = same->Calc(values);
                        // a method that names no values of its own shows its price
                        if ((values.Requested & ~QV_TOOL_PANELS) == 0) {
                            values.CC = price;
                            values.Requested |= QV_CC;
                        }
                        values.Requested &= ~static_cast<uint64_t>(QV_TOOL_PANELS);
                        return values;
                    }
        return std::nullopt;
    }

    TFMainWindow &FMain;
    TMonkey &FMonkey;
    QPointer<QWidget> FActive;
    QPointer<QWidget> FActiveOpener;
    bool FWasActive = false;
    std::vector<QPointer<QWidget>> FOpen;
    // each window of the area and the window it was opened from
    std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> FOpeners;
    // the last fresh computation of the bar and what it was made of
    std::string FLastImage;
    QPointer<QObject> FLastActive;
    uint64_t FLastTools = 0;
    int FLastWidth = 0;
    std::vector<std::string> FLastFresh;
};

enum class TWindowKind { Bank, TextDocument, PhotoDocument, MainAlone, Object, Item };

struct TMonkeyCase {
    const char *Name;
    TWindowKind Kind;
    uint16_t Type = 0;   // of the property, for a bank document: its page set
    uint32_t State = 0;  // of the construction
    // An object window: opened from the summary list List of the side bar's entry Page, in a
    // document divided into parts when Parts is set, valued by Variant (UTF-8 ids)
    const char *Page = nullptr;
    int List = 0;
    const char *Variant = nullptr;
    bool Parts = false;
    // A window of a list item inside that object window's frame: opened from the add line of the
    // list view whose item is Item, by the button or a sheet's button cell of that caption
    // ("Box > Item": after ticking the check box that shows it); its object, when it has
    // methods, valued by ItemVariant (null: the variant it is made with)
    const char *Item = nullptr;
    const char *ItemVariant = nullptr;
    // the item's window is a modal form: the steps run inside it
    bool Modal = false;
    // the window of an item of this list in the item's window
    const char *NestedItem = nullptr;
};

void PrintTo(const TMonkeyCase &c, std::ostream *out)
{
    *out << c.Name;
}

TMonkeyCase ObjectCase(const char *name, uint16_t type, const char *page, int list, const char *variant,
                       bool parts = false)
{
    return {name, TWindowKind::Object, type, 0, page, list, variant, parts};
}

// The window of an item of the list (or of the button's item) in an object window of the case
// host.
TMonkeyCase ItemCase(const char *name, const TMonkeyCase &host, const char *item, const char *itemVariant = nullptr)
{
    TMonkeyCase c = host;
    c.Name = name;
    c.Kind = TWindowKind::Item;
    c.Item = item;
    c.ItemVariant = itemVariant;
    return c;
}

// The modal form that the list, button or button cell of an object window of the case host
// opens on an item.
TMonkeyCase ModalItemCase(const char *name, const TMonkeyCase &host, const char *item)
{
    TMonkeyCase c = ItemCase(name, host, item);
    c.Modal = true;
    return c;
}

// The window of an item of the list nested in the window of the case's item.
TMonkeyCase NestedItemCase(const char *name, const TMonkeyCase &host, const char *item, const char *itemVariant,
                           const char *nested)
{
    TMonkeyCase c = ItemCase(name, host, item, itemVariant);
    c.NestedItem = nested;
    return c;
}

// The program's main window as the monkey finds it: the scanner a test device, no help or outside
// program started, no autosave.
class MonkeyFixture : public banktest::MainWindowTest {
protected:
    MonkeyFixture() : FSane("SANE_CONFIG_DIR", (FFolders.Root / "sane").c_str())
    {
        // the scanner is SANE's test device
        std::filesystem::create_directories(FFolders.Root / "sane");
        WriteText(FFolders.Root / "sane" / "dll.conf", "test\n");
        WriteText(FFolders.Root / "sane" / "test.conf", "number_of_devices 1\nbr_x 25.4\nbr_y 12.7\n");
        testsupport::KeepSaneTestBackendLoaded();
        // help and outside programs open nothing while the monkey runs
        OpenHelpUrl.Set([](const QUrl &) { return true; });
        StartProgram.Set([](const QString &) { return true; });
        GetOptionsGroup(OG_PROGRAM)->SetBool("Required name", false);
        GetOptionsGroup(OG_PROGRAM)->SetBool("Auto save", false);
        OpenMainWindow();
        GetOptionsGroup(OG_ADRESAR)->SetString("Adresar", Docs().c_str());
    }

    // the windows the monkey left go now, not with the process
    ~MonkeyFixture() override
    {
        CloseMainWindow();
        TMonkey::Settle();
    }

    TQXAppStatus &Status() { return Window->ValApplication(); }

    testsupport::EnvGuard FSane;

    // The window of the case, opened as the user opens it; its document (null for none).
    TQXDocument *Open(const TMonkeyCase &c)
    {
        std::vector<const TQXDocument *> before;
        for (int i = 0; i < Status().GetDocumentCount(); ++i)
            before.push_back(Status().Document(i));
        switch (c.Kind) {
        case TWindowKind::Bank: NewBank(c); break;
        case TWindowKind::Object: return OpenObject(c);
        case TWindowKind::Item: return OpenItem(c);
        case TWindowKind::TextDocument: Window->Action(QStringLiteral("BNewDoc"))->trigger(); break;
        case TWindowKind::PhotoDocument: {
            QImage picture(200, 150, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            picture.save(QString::fromStdString(Docs() + "foto.png"));
            testsupport::ScriptedDialogs files{testsupport::DialogKind::File};
            files.ChooseFile(QString::fromStdString(Docs() + "foto.png"));
            Window->Action(QStringLiteral("FotoEditor1"))->trigger();
            break;
        }
        case TWindowKind::MainAlone: return nullptr;
        }
        TMonkey::Settle();
        // the document this opening made: the monkey may have cancelled a dialog on the way, and
        // the active document may be another one
        for (int i = 0; i < Status().GetDocumentCount(); ++i)
            if (std::find(before.begin(), before.end(), Status().Document(i)) == before.end())
                return Status().Document(i);
        return nullptr;
    }

    // A new bank document of the case's property type, construction state and division.
    void NewBank(const TMonkeyCase &c)
    {
        TQXDataObject &defaults = *GetBQReview()->DefaultData;
        const uint16_t type = defaults.GetWord("Typ nemovitosti");
        const uint32_t state = defaults.GetDword("Typ stavby");
        const uint8_t parts = defaults.GetByte("Druh casti");
        defaults.SetWord("Typ nemovitosti", c.Type);
        defaults.SetDword("Typ stavby", c.State);
        defaults.SetByte("Druh casti", c.Parts ? 1 : 0);
        // the case's document is set up, not worked on: no name asked for it (the monkey meets
        // that dialog when it makes a new appraisal itself)
        TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
        const bool named = program->GetBool("Required name");
        program->SetBool("Required name", false);
        Window->NewBQ();
        program->SetBool("Required name", named);
        defaults.SetWord("Typ nemovitosti", type);
        defaults.SetDword("Typ stavby", state);
        defaults.SetByte("Druh casti", parts);
    }

    // The object window of the case, as the user opens it: in the document opened before while
    // it is open, else in a new one, from the summary list of its page: a new object from the
    // list's last line, valued by the case's variant, or the object made before from its row.
    // Its document; ObjectWindow is the window.
    TQXDocument *OpenObject(const TMonkeyCase &c, bool addNew = false)
    {
        ObjectWindow = nullptr;
        if (!Posudek || !Registered(Posudek->Review())) {
            NewBank(c);
            Posudek = dynamic_cast<TFPosudekBar *>(Status().ActiveWindow());
            if (!Posudek) {
                ADD_FAILURE() << "no document window";
                return nullptr;
            }
        }
        auto *summary = dynamic_cast<TFOceneniFrame *>(banktest::ShowSideBarPage(Posudek, c.Page));
        if (!summary || c.List >= summary->ListCount()) {
            ADD_FAILURE() << "no summary list " << c.List << " on the page " << c.Page;
            return nullptr;
        }
        TQXDataSeq *list = summary->List(c.List);
        const int rows = list->topLevelItemCount();
        if (rows == 0) {
            ADD_FAILURE() << "the summary list has not even the line that adds an object";
            return nullptr;
        }
        const bool fresh = rows == 1 || addNew;
        Q_EMIT list->itemDoubleClicked(list->topLevelItem(fresh ? rows - 1 : Pick(rows - 1)), 1);
        TMonkey::Settle();
        auto *objekt = dynamic_cast<TFObjekt *>(Status().ActiveWindow());
        if (!objekt) {
            ADD_FAILURE() << "the summary list opens no object window";
            return nullptr;
        }
        if (fresh && !ChooseVariant(*objekt, c.Variant))
            return nullptr;
        ObjectWindow = objekt;
        return Posudek->Review();
    }

    // The item window of the case, as the user opens it: in the object window opened before
    // while it is open and shows the list, else in a new object of the case's variant; from the
    // list's add line when the list is new, else from the add line or one of its rows at
    // random, or by the button or button cell. Its document; ItemWindow is the window.
    TQXDocument *OpenItem(const TMonkeyCase &c)
    {
        if (c.NestedItem)
            return OpenNestedItem(c);
        ItemWindow = nullptr;
        // "Box > Item": the check box that shows the item's control is ticked first
        const std::string path = c.Item;
        const size_t split = path.find(" > ");
        const std::string box = split == std::string::npos ? std::string() : path.substr(0, split);
        const std::string item = split == std::string::npos ? path : path.substr(split + 3);
        const auto tickAndFind = [&]() -> QWidget * {
            if (!ObjectWindow)
                return nullptr;
            if (!box.empty())
                if (auto *tick = dynamic_cast<QAbstractButton *>(ItemOpener(ObjectWindow, box.c_str()))) {
                    Reveal(tick);
                    if (!tick->isChecked())
                        QTest::mouseClick(tick, Qt::LeftButton);
                    TMonkey::Settle();
                }
            return ItemOpener(ObjectWindow, item.c_str());
        };
        QWidget *opener = tickAndFind();
        // an object made before, else a new one: the monkey may have valued the one made
        // before by a method without the list
        for (int attempt = 0; !opener && attempt < 2; ++attempt) {
            if (!OpenObject(c, attempt > 0))
                return nullptr;
            opener = tickAndFind();
        }
        if (!opener) {
            ADD_FAILURE() << "the object window has no \"" << c.Item << "\"";
            return nullptr;
        }
        const std::vector<QWidget *> before = ItemWindows();
        const bool fresh = Press(opener, item.c_str(), c.Item);
        // a modal form ran its steps and is gone
        if (c.Modal)
            return Posudek->Review();
        ItemWindow = NewWindowSince(before, c.Item);
        if (!ItemWindow)
            return nullptr;
        auto *multi = dynamic_cast<TFObjekt4Multi *>(ItemWindow.data());
        if (fresh && multi && c.ItemVariant && !ChooseItemVariant(*multi, c.ItemVariant))
            return nullptr;
        return Posudek->Review();
    }

    // The window of an item of the list NestedItem in the window of the case's item, which is
    // kept while it is open.
    TQXDocument *OpenNestedItem(const TMonkeyCase &c)
    {
        QWidget *opener = HostItem ? ItemOpener(HostItem, c.NestedItem) : nullptr;
        // the item opened before, else a new one: the monkey may have valued the one opened
        // before by a method without the list
        TMonkeyCase host = c;
        host.NestedItem = nullptr;
        for (int attempt = 0; !opener && attempt < 2; ++attempt) {
            NewItem = attempt > 0;
            const bool opened = OpenItem(host) != nullptr;
            NewItem = false;
            if (!opened)
                return nullptr;
            HostItem = ItemWindow;
            opener = ItemOpener(HostItem, c.NestedItem);
        }
        if (!opener) {
            ADD_FAILURE() << "the item's window has no \"" << c.NestedItem << "\"";
            return nullptr;
        }
        const std::vector<QWidget *> before = ItemWindows();
        Press(opener, c.NestedItem, c.NestedItem);
        ItemWindow = NewWindowSince(before, c.NestedItem);
        return ItemWindow ? Posudek->Review() : nullptr;
    }

    // The item's control brought to view and used as the user opens an item with it: the add
    // line of a list (or a row of it at random), the button cell of a sheet, a button. Whether
    // a new item was made.
    bool Press(QWidget *opener, const char *item, const char *where)
    {
        Reveal(opener);
        bool fresh = true;
        if (auto *view = dynamic_cast<TQXListView *>(opener)) {
            const int rows = view->topLevelItemCount();
            if (rows == 0) {
                ADD_FAILURE() << "the list \"" << where << "\" has not even its add line";
                return false;
            }
            fresh = rows == 1 || NewItem || Pick(3) == 0;
            // a double click on the row, or Enter on it
            QTreeWidgetItem *row = view->topLevelItem(fresh ? rows - 1 : Pick(rows - 1));
            view->scrollToItem(row);
            view->setCurrentItem(row);
            if (Pick(2) == 0) {
                Q_EMIT view->itemDoubleClicked(row, 0);
            } else {
                view->setFocus(Qt::MouseFocusReason);
                QTest::keyClick(view, Qt::Key_Return);
            }
        } else if (auto *sheet = dynamic_cast<TQXSheet *>(opener)) {
            PressSheetButton(sheet, item);
        } else {
            QTest::mouseClick(static_cast<QAbstractButton *>(opener), Qt::LeftButton);
        }
        TMonkey::Settle();
        return fresh;
    }

    // The item window that opened since the windows before were there.
    static QWidget *NewWindowSince(const std::vector<QWidget *> &before, const char *where)
    {
        for (QWidget *w : ItemWindows())
            if (std::find(before.begin(), before.end(), w) == before.end())
                return w;
        ADD_FAILURE() << "\"" << where << "\" opens no window";
        return nullptr;
    }

    // The control in the window that opens the item: the list view of that item, the sheet with
    // button cells of that caption, the button of that caption.
    static QWidget *ItemOpener(QWidget *objekt, const char *item)
    {
        // the controls have no meta object of their own: found among the widgets
        for (QWidget *w : objekt->findChildren<QWidget *>())
            if (auto *view = dynamic_cast<TQXListView *>(w); view && QXToUtf8(view->Reference) == item)
                return view;
        // a sheet's edited line shows its button cells as buttons
        for (QWidget *w : objekt->findChildren<QWidget *>())
            if (auto *sheet = dynamic_cast<TQXSheet *>(w); sheet && SheetButtonColumn(sheet, item))
                return sheet;
        for (auto *button : objekt->findChildren<QAbstractButton *>())
            if (button->text() == QString::fromUtf8(item))
                return button;
        return nullptr;
    }

    // The column of the sheet's button cells of that caption.
    static TGridColumn *SheetButtonColumn(TQXSheet *sheet, const char *caption)
    {
        for (int32_t c = 0; c < sheet->Columns().Count(); ++c)
            if (TGridColumn *column = sheet->Columns().GetItem(c);
                column->ColumnType == gctButton && QXToUtf8(column->StaticText) == caption)
                return column;
        return nullptr;
    }

    // The button cell of a line of the sheet, pressed as the user presses it: a line is added
    // through the add line when there is none, the line is edited and its button clicked.
    void PressSheetButton(TQXSheet *sheet, const char *caption)
    {
        if (sheet->DataLineCount() == 0) {
            sheet->FocusOnColRow(1, sheet->GetLineCnt() - 1);
            TMonkey::Settle();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sheet, Qt::Key_Insert);
            TMonkey::Settle();
        }
        if (sheet->DataLineCount() == 0) {
            ADD_FAILURE() << "the sheet takes no line for \"" << caption << "\"";
            return;
        }
        sheet->FocusOnColRow(SheetButtonColumn(sheet, caption)->Index(), Pick(sheet->DataLineCount()));
        TMonkey::Settle();
        for (auto *button : sheet->findChildren<QAbstractButton *>())
            if (button->isVisible() && button->text() == QString::fromUtf8(caption)) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "the edited line of the sheet shows no \"" << caption << "\"";
    }

    // The tab page and the scrolled part that hold the widget come to view, as the user brings
    // them.
    static void Reveal(QWidget *widget)
    {
        for (QWidget *w = widget; w && w->parentWidget(); w = w->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget()); tabs && tabs->indexOf(w) >= 0)
                tabs->setCurrentWidget(w);
        for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(w))
                area->ensureWidgetVisible(widget);
        TMonkey::Settle();
    }

    // The windows an item opens in: the object window of a list item, and the forms of an item
    // the frames open beside the documents.
    static std::vector<QWidget *> ItemWindows()
    {
        std::vector<QWidget *> out;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *form = dynamic_cast<TQXForm *>(w); form && w->isVisible() && !dynamic_cast<TFMdiForm *>(w))
                out.push_back(w);
            else if (dynamic_cast<TFObjekt4Multi *>(w) && w->isVisible())
                out.push_back(w);
        return out;
    }

    // Picks the variant of a list item's object in its window's header as the user does.
    static bool ChooseItemVariant(TFObjekt4Multi &window, const char *variant)
    {
        TQXMethod *method = window.GetMethod();
        for (size_t p = 0; method && method->Descriptor && p < method->Descriptor->Variants.size(); ++p)
            if (QXToUtf8(method->Descriptor->Variants[p]->Id) == variant) {
                window.FHeaderFrame1->VarSelection->Choose(int64_t(p));
                TMonkey::Settle();
                if (method->Variant != method->Descriptor->Variants[p] || !window.MethodFrame()) {
                    ADD_FAILURE() << "the item's header does not switch to " << variant;
                    return false;
                }
                return true;
            }
        std::string offered;
        for (size_t p = 0; method && method->Descriptor && p < method->Descriptor->Variants.size(); ++p)
            offered += " \"" + QXToUtf8(method->Descriptor->Variants[p]->Id) + "\"";
        ADD_FAILURE() << "the item's window does not offer " << variant << "; it offers" << offered;
        return false;
    }

    // Picks the method and variant in the window's header as the user does.
    static bool ChooseVariant(TFObjekt &objekt, const char *variant)
    {
        const TObjectHeader &header = objekt.Header();
        TQXObject *object = objekt.Object();
        for (uint16_t m = 0; object && header.Method && header.Variant && m < object->GetMethodCount(); ++m) {
            if (m > 0)
                header.Method->Choose(m);
            const std::vector<TQXMVariant *> variants = objekt.VariantList();
            for (size_t v = 0; v < variants.size(); ++v)
                if (variants[v] && QXToUtf8(variants[v]->Id) == variant) {
                    header.Variant->Choose(int64_t(v));
                    TMonkey::Settle();
                    TQXMethod *method = objekt.GetMethod();
                    if (!method || method->Variant != variants[v] || !objekt.MainFrame()) {
                        ADD_FAILURE() << "the header does not switch to " << variant;
                        return false;
                    }
                    return true;
                }
        }
        ADD_FAILURE() << "the object window does not offer " << variant;
        return false;
    }

    // Picks from the case's own sequence, so that opening a window is replayed with the rest.
    int Pick(int count) { return Rng ? int((*Rng)() % uint64_t(count)) : 0; }

    QPointer<TFPosudekBar> Posudek;
    QPointer<TFObjekt> ObjectWindow;
    QPointer<QWidget> ItemWindow;
    QPointer<QWidget> HostItem;  // of a nested item
    bool NewItem = false;        // an item opens from the add line
    std::mt19937_64 *Rng = nullptr;

    bool Registered(const TQXDocument *document)
    {
        for (int i = 0; i < Status().GetDocumentCount(); ++i)
            if (Status().Document(i) == document)
                return true;
        return false;
    }

    // The document saves, and what it saved reads back into a new document that saves the same.
    static void ExpectSavesAndReadsBack(const TQXDocument &document, const std::string &where)
    {
        std::string saved;
        try {
            saved = Image(document);
        } catch (const std::exception &e) {
            ADD_FAILURE() << where << ": the document no longer saves: " << e.what();
            return;
        }
        std::unique_ptr<TQXBasic> fresh(TQXClass(&document).CreateInstance());
        auto *copy = dynamic_cast<TQXDocument *>(fresh.get());
        ASSERT_TRUE(copy) << where;
        TMemoryStream in;
        in.Write(saved.data(), int64_t(saved.size()));
        in.Seek(0, TSeekOrigin::soBeginning);
        try {
            copy->Read(in);
        } catch (const std::exception &e) {
            ADD_FAILURE() << where << ": what the document saved does not read back: " << e.what();
            return;
        }
        EXPECT_TRUE(Image(*copy) == saved) << where << ": read back, the document saves other data";
    }
};

class MonkeyTest : public MonkeyFixture, public ::testing::WithParamInterface<TMonkeyCase> {};

TEST_P(MonkeyTest, EveryCommandInEveryStateKeepsTheProgramAndItsDocument)
{
    const TMonkeyCase &c = GetParam();
    const uint64_t steps = EnvNumber("VALMERO_MONKEY_STEPS", 300);
    // each window its own seed by default, so the shards replay alike
    uint64_t own = 20261217;
    for (const char *p = c.Name; *p; ++p)
        own = own * 31 + uint8_t(*p);
    const uint64_t seed = WalkSeed(own % 1000000007);
    const std::string replay = "monkey: replay with VALMERO_MONKEY_SEED=" + std::to_string(seed) +
                               " VALMERO_MONKEY_STEPS=" + std::to_string(steps) +
                               " monkey_tests --gtest_filter=" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "." +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "\n";
    std::fprintf(stderr, "%s", replay.c_str());
    TMonkey monkey(seed, *Window, Docs());
    TWindowWatch watch(*Window, monkey);
    monkey.Start(replay);
    Rng = &monkey.Rng;
    TQXDocument *document = nullptr;
    QPointer<QWidget> window = Window.get();
    uint64_t i = 0;
    const auto failed = [&] { return HasFailure() || !monkey.Failures.empty(); };
    const auto step = [&] {
        // mostly in the window of the case; else in whichever window the program made active
        // (an object window, a tool window, another document); in a modal form, there alone
        QWidget *in = c.Modal ? window.data() : QApplication::activeModalWidget();
        if (!in)
            in = dynamic_cast<QWidget *>(Status().ActiveWindow());
        if (!in || !in->isVisible() || monkey.Chance(60))
            in = window.data();
        const bool watched = !c.Modal && !QApplication::activeModalWidget();
        if (watched)
            watch.Before();
        monkey.Step(in, c.Modal ? monkey.ModalDepth : 0);
        if (watched)
            watch.After(i);
        if (window && document && Registered(document) && i % 50 == 49) {
            CommitActiveEdit(window);
            ExpectSavesAndReadsBack(*document, "step " + std::to_string(i));
        }
        ++i;
    };
    // a window the monkey closed is opened again, so that every step has one; a modal form runs
    // the steps while it is open
    const auto openWindow = [&] {
        if (c.Kind == TWindowKind::MainAlone)
            return true;
        // a dialog on the way (the new file's name) may be cancelled: the user opens it again
        for (int attempt = 0; attempt < 10; ++attempt) {
            monkey.Note("open the window");
            bool held = false;
            if (c.Modal)
                monkey.Hold = [&](QDialog &form) {
                    held = true;
                    window = &form;
                    const uint64_t from = i;
                    while (i < steps && window && window->isVisible() && !failed())
                        step();
                    // a form that closes before its first step takes one, so that the run ends
                    if (i == from)
                        ++i;
                };
            document = Open(c);
            monkey.Hold = nullptr;
            if (c.Modal) {
                if (held)
                    return true;
                continue;
            }
            window = c.Kind == TWindowKind::Object ? static_cast<QWidget *>(ObjectWindow.data())
                     : c.Kind == TWindowKind::Item ? ItemWindow.data()
                     : document                    ? dynamic_cast<QWidget *>(document->Window)
                                                   : nullptr;
            if (window)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(openWindow()) << "no window opened";

    while (i < steps && !failed()) {
        if (c.Modal || !window || (document && !Registered(document))) {
            if (!openWindow()) {
                ADD_FAILURE() << "the window does not open again";
                break;
            }
            if (c.Modal)
                continue;
        }
        step();
    }
    if (document && Registered(document)) {
        CommitActiveEdit(window);
        ExpectSavesAndReadsBack(*document, "at the end");
    }
    for (const std::string &f : monkey.Failures)
        ADD_FAILURE() << f;
    std::string counts;
    for (const auto &[kind, n] : monkey.Counts)
        counts += kind + " " + std::to_string(n) + ", ";
    std::fprintf(stderr, "monkey: %s: %s\n", c.Name, counts.c_str());
    if (HasFailure())
        std::fprintf(stderr, "%s", replay.c_str());
    QGuiApplication::clipboard()->clear();
    Rng = nullptr;
}

// ---- the sweep beside the walk: what a random walk reaches only by chance, reached in every run

class MonkeySweepTest : public MonkeyFixture {
protected:
    // The kinds of text control the program's windows hold.
    enum TKind { LineEdit, PlainText, RichText, KindCount };
    static constexpr const char *kKindNames[] = {"line edit", "plain text", "rich text"};
    static int KindOf(QWidget *w)
    {
        if (qobject_cast<QLineEdit *>(w))
            return LineEdit;
        if (qobject_cast<QPlainTextEdit *>(w))
            return PlainText;
        if (qobject_cast<QTextEdit *>(w))
            return RichText;
        return KindCount;
    }
    enum TGesture { CtrlV, ShiftInsert, ContextMenu, MainMenu, MiddleButton, GestureCount };
    static constexpr const char *kGestureNames[] = {"Ctrl+V", "Shift+Insert", "the context menu's \"Vložit\"",
                                                    "\"Úpravy › Vložit\"", "the middle button"};

    // Pastes by the gesture into the control, the clipboard as it is.
    void Paste(TMonkey &monkey, QWidget *control, TGesture gesture)
    {
        QWidget *surface = control;
        if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
            surface = area->viewport();
        switch (gesture) {
        case CtrlV: QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier); break;
        case ShiftInsert: QTest::keyClick(control, Qt::Key_Insert, Qt::ShiftModifier); break;
        case ContextMenu: {
            // the menu's paste entry chosen as the user chooses it, by its caption
            monkey.LeavesPopups = false;
            QTimer::singleShot(0, [] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                if (!menu)
                    return;
                for (QAction *a : menu->actions())
                    if (a->text().remove(QLatin1Char('&')).startsWith(QString::fromUtf8("Vložit")) ||
                        a->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Paste"))) {
                        if (a->isEnabled()) {
                            menu->setActiveAction(a);
                            QTest::keyClick(menu, Qt::Key_Return);
                            return;
                        }
                        break;
                    }
                menu->close();
            });
            const QPoint at(4, 4);
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, surface->mapToGlobal(at));
            QCoreApplication::sendEvent(surface, &event);
            monkey.LeavesPopups = true;
            break;
        }
        case MainMenu:
            if (QAction *paste = Window->Action(QStringLiteral("MPaste")); paste && paste->isEnabled())
                paste->trigger();
            break;
        case MiddleButton: QTest::mouseClick(surface, Qt::MiddleButton, Qt::NoModifier, QPoint(4, 4)); break;
        default: break;
        }
        TMonkey::Settle();
    }

    // Every clipboard state by every gesture into the control; reached counts each combination.
    void SweepControl(TMonkey &monkey, QWidget *control, int (&reached)[KindCount][int(TClip::Count)][GestureCount])
    {
        const int kind = KindOf(control);
        const QPointer<QWidget> alive(control);
        for (int clip = 0; clip < int(TClip::Count); ++clip) {
            // the long texts in a rich text take minutes each (a goal of the rich text's own work):
            // left to the walk
            if (kind == RichText && (TClip(clip) == TClip::Huge || TClip(clip) == TClip::Word))
                continue;
            for (int gesture = 0; gesture < GestureCount && alive; ++gesture) {
                monkey.Note(std::string("sweep: ") + kKindNames[kind] + " " + Describe(control) + ", clipboard " +
                            kClipNames[clip] + ", " + kGestureNames[gesture]);
                QApplication::setActiveWindow(control->window());
                control->setFocus(Qt::MouseFocusReason);
                SetClipboard(TClip(clip), QString::fromStdString(monkey.File("opice.png")));
                TMonkey::Settle();
                Paste(monkey, control, TGesture(gesture));
                ++reached[kind][clip][gesture];
                // a long text pasted is taken out again, so that the next paste is not slowed by it
                if (auto *line = qobject_cast<QLineEdit *>(control); alive && line)
                    line->clear();
                else if (auto *plain = qobject_cast<QPlainTextEdit *>(control); alive && plain)
                    plain->clear();
            }
        }
        if (!alive)
            ADD_FAILURE() << "a paste took the " << kKindNames[kind] << " away";
    }
};

TEST_F(MonkeySweepTest, EveryTextControlKindTakesEveryClipboardByEveryPasteGesture)
{
    TMonkey monkey(20261218, *Window, Docs());
    monkey.Start("monkey sweep of the pastes\n");
    int reached[KindCount][int(TClip::Count)][GestureCount] = {};
    bool swept[KindCount] = {};
    // a control of each kind from the pages of an appraisal, then a text window's
    NewBank(TMonkeyCase{"house", TWindowKind::Bank, 0, 0});
    auto *posudek = dynamic_cast<TFPosudekBar *>(Status().ActiveWindow());
    ASSERT_TRUE(posudek);
    const auto sweepIn = [&](QWidget *window) {
        for (int kind = 0; kind < KindCount; ++kind) {
            if (swept[kind])
                continue;
            for (QWidget *w : TMonkey::Reachable(window))
                if (KindOf(w) == kind && w->focusPolicy() != Qt::NoFocus && !w->property("readOnly").toBool()) {
                    SweepControl(monkey, w, reached);
                    swept[kind] = true;
                    break;
                }
        }
    };
    for (int row = 0; row < posudek->SideBar()->count() && !(swept[0] && swept[1] && swept[2]); ++row) {
        Q_EMIT posudek->SideBar()->itemClicked(posudek->SideBar()->item(row));
        TMonkey::Settle();
        sweepIn(posudek);
    }
    // the plain texts live in the tool windows: the texts of a context of the context editor,
    // whose menu item is hidden, so that a walk never comes there
    auto *contexts = new TFEditorKontextu(os::ProgramDataDir(), GetKontextyFileName(QXToUtf8(GetUserDataDir())),
                                          Window.get());
    contexts->ShowWindow();
    TMonkey::Settle();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != Window.get())
            sweepIn(top);
    Window->Action(QStringLiteral("BNewDoc"))->trigger();
    TMonkey::Settle();
    if (auto *text = dynamic_cast<QWidget *>(Status().ActiveWindow()))
        sweepIn(text);
    int combinations = 0, counted = 0;
    for (int kind = 0; kind < KindCount; ++kind)
        for (int clip = 0; clip < int(TClip::Count); ++clip)
            for (int gesture = 0; gesture < GestureCount; ++gesture) {
                if (kind == RichText && (TClip(clip) == TClip::Huge || TClip(clip) == TClip::Word))
                    continue;
                ++combinations;
                counted += reached[kind][clip][gesture] > 0;
                EXPECT_GT(reached[kind][clip][gesture], 0) << "not reached: " << kKindNames[kind] << ", clipboard "
                                                           << kClipNames[clip] << ", " << kGestureNames[gesture];
            }
    std::fprintf(stderr, "monkey sweep: %d of %d combinations of control kind, clipboard and paste gesture\n", counted,
                 combinations);
    for (const std::string &f : monkey.Failures)
        ADD_FAILURE() << f;
    QGuiApplication::clipboard()->clear();
}

TEST_F(MonkeySweepTest, EveryCommandRunsInEveryKindOfWindow)
{
    TMonkey monkey(20261219, *Window, Docs());
    monkey.Start("monkey sweep of the commands\n");
    TWindowWatch watch(*Window, monkey);
    const TMonkeyCase building = ObjectCase("building", 55, "Věcná hodnota", 0, "Budova BQK");
    const struct {
        const char *Name;
        std::function<QWidget *()> Open;
    } windows[] = {
        {"appraisal",
         [&]() -> QWidget * {
             NewBank(TMonkeyCase{"house", TWindowKind::Bank, 0, 0});
             return dynamic_cast<QWidget *>(Status().ActiveWindow());
         }},
        {"object window", [&]() -> QWidget * { return OpenObject(building) ? ObjectWindow.data() : nullptr; }},
        {"text document",
         [&]() -> QWidget * {
             const TMonkeyCase text{"text document", TWindowKind::TextDocument};
             TQXDocument *document = Open(text);
             return document ? dynamic_cast<QWidget *>(document->Window) : nullptr;
         }},
        {"no window", [&]() -> QWidget * { return nullptr; }},
    };
    size_t total = 0;
    for (const auto &kind : windows) {
        QPointer<QWidget> window = kind.Open();
        if (std::string(kind.Name) != "no window")
            ASSERT_TRUE(window) << kind.Name;
        // the commands the window offers when it is active, each given once
        std::vector<QString> names;
        for (QAction *a : MainCommands(*Window))
            names.push_back(a->objectName());
        size_t given = 0;
        std::string missed;
        for (const QString &name : names) {
            if (!window && std::string(kind.Name) != "no window")
                window = kind.Open();
            if (auto *shown = dynamic_cast<TQXAppWindow *>(window.data()))
                shown->ShowWindow();
            TMonkey::Settle();
            const auto find = [&]() -> QAction * {
                for (QAction *a : MainCommands(*Window))
                    if (a->objectName() == name)
                        return a;
                return nullptr;
            };
            QAction *command = find();
            // switched off by what a command before left (no selection any more): in the window
            // as it opens, where it was offered
            if (!command && std::string(kind.Name) != "no window") {
                window = kind.Open();
                TMonkey::Settle();
                command = find();
            }
            if (!command) {
                missed += " " + name.toStdString();
                continue;
            }
            monkey.Note(std::string("sweep: ") + kind.Name + ", command " + name.toStdString());
            watch.Before();
            command->trigger();
            TMonkey::Settle();
            watch.After(total + given);
            ++given;
            for (const std::string &f : monkey.Failures)
                ADD_FAILURE() << kind.Name << ", " << name.toStdString() << ": " << f;
            monkey.Failures.clear();
        }
        EXPECT_EQ(missed, "") << kind.Name << ": commands offered that the sweep found off when their turn came";
        std::fprintf(stderr, "monkey sweep: %s: %zu of %zu commands given\n", kind.Name, given, names.size());
        total += given;
        if (window && std::string(kind.Name) != "object window")
            apptest::CloseDocumentWindows(*Window);
    }
}

// The case's name as gtest takes it, for a replay's filter.
std::string CaseName(const ::testing::TestParamInfo<TMonkeyCase> &info)
{
    std::string name;
    for (const char *p = info.param.Name; *p; ++p)
        name += std::isalnum(uint8_t(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Windows, MonkeyTest,
                         ::testing::Values(TMonkeyCase{"house", TWindowKind::Bank, 0, 0},
                                           TMonkeyCase{"house under construction", TWindowKind::Bank, 0, 1},
                                           TMonkeyCase{"house finished", TWindowKind::Bank, 0, 2},
                                           TMonkeyCase{"flat", TWindowKind::Bank, 3, 0},
                                           TMonkeyCase{"type 6 under construction", TWindowKind::Bank, 6, 1},
                                           TMonkeyCase{"type 55", TWindowKind::Bank, 55, 0},
                                           TMonkeyCase{"type 81", TWindowKind::Bank, 81, 0},
                                           TMonkeyCase{"text document", TWindowKind::TextDocument},
                                           TMonkeyCase{"photo document", TWindowKind::PhotoDocument},
                                           TMonkeyCase{"main window and its tools", TWindowKind::MainAlone}),
                         CaseName);

// Every object window with each method the bank's methodology offers, opened from the summary
// lists of a commercial property (cost; divided into parts: land and its income variants), a
// developer project (its income variant, comparison) and farmland.
INSTANTIATE_TEST_SUITE_P(
    ObjectWindows, MonkeyTest,
    ::testing::Values(ObjectCase("cost by indicators", 55, "Věcná hodnota", 0, "Vecna THU"),
                      ObjectCase("building", 55, "Věcná hodnota", 0, "Budova BQK"),
                      ObjectCase("hall", 55, "Věcná hodnota", 0, "Hala BQK"),
                      ObjectCase("engineering structure", 55, "Věcná hodnota", 0, "Ing stavba BQK"),
                      ObjectCase("family house", 55, "Věcná hodnota", 0, "Domek BQK"),
                      ObjectCase("cottage", 55, "Věcná hodnota", 0, "Chata BQK"),
                      ObjectCase("minor building", 55, "Věcná hodnota", 0, "Vedlejsi stavba BQK"),
                      ObjectCase("garage", 55, "Věcná hodnota", 0, "Garáž BQK"),
                      ObjectCase("other minor building", 55, "Věcná hodnota", 1, "Vedlejsi stavba"),
                      ObjectCase("other garage", 55, "Věcná hodnota", 1, "Garáž"),
                      ObjectCase("well", 55, "Věcná hodnota", 1, "Studna"),
                      ObjectCase("outdoor works", 55, "Věcná hodnota", 2, "Uprava"),
                      ObjectCase("accessory by indicators", 55, "Věcná hodnota", 2, "Vecna THU"),
                      ObjectCase("land", 55, "Pozemky", 0, "Pozemky PM", true),
                      ObjectCase("comparison", 81, "Porovnávací metoda", 0, "POROVNAVACI_HODNOTA_VAR"),
                      ObjectCase("developer income", 81, "Výnosová metoda", 0, "VYNOSOVA_HODNOTA_BQ_VAR0"),
                      ObjectCase("commercial income 1", 55, "Výnosová metoda", 0, "VYNOSOVA_HODNOTA_BQ_VAR1", true),
                      ObjectCase("commercial income 2", 55, "Výnosová metoda", 0, "VYNOSOVA_HODNOTA_BQ_VAR2", true),
                      ObjectCase("commercial income 3", 55, "Výnosová metoda", 0, "VYNOSOVA_HODNOTA_BQ_VAR3", true),
                      ObjectCase("commercial income 4", 55, "Výnosová metoda", 0, "VYNOSOVA_HODNOTA_BQ_VAR4", true),
                      ObjectCase("commercial income 5", 55, "Výnosová metoda", 0, "VYNOSOVA_HODNOTA_BQ_VAR5", true),
                      ObjectCase("arable land by BPEJ", 99, "Ocenění", 0, "AG bpejporov"),
                      ObjectCase("arable land by JTC", 99, "Ocenění", 0, "AG jtcporov"),
                      ObjectCase("arable land income", 99, "Ocenění", 0, "AG hrre"),
                      ObjectCase("grassland", 99, "Ocenění", 1, "AG trava hrre"),
                      ObjectCase("vineyard", 99, "Ocenění", 2, "AG vinice vynos"),
                      ObjectCase("hop field", 99, "Ocenění", 3, "AG chmelnice"),
                      ObjectCase("orchard", 99, "Ocenění", 4, "AG sad"),
                      ObjectCase("forest", 99, "Ocenění", 5, "AG les"),
                      ObjectCase("other farmland", 99, "Ocenění", 6, "AG ostatni")),
    CaseName);

// The windows of the items of the lists inside the object windows: an other building of each
// kind of the bank's buildings, valued by each method its list offers; a comparable of the
// comparison; a comparable parcel of farmland valued by index.
const TMonkeyCase kBuilding = ObjectCase("building", 55, "Věcná hodnota", 0, "Budova BQK");
const TMonkeyCase kHall = ObjectCase("hall", 55, "Věcná hodnota", 0, "Hala BQK");
const TMonkeyCase kHouse = ObjectCase("family house", 55, "Věcná hodnota", 0, "Domek BQK");
const TMonkeyCase kCottage = ObjectCase("cottage", 55, "Věcná hodnota", 0, "Chata BQK");
const TMonkeyCase kGarage = ObjectCase("garage", 55, "Věcná hodnota", 0, "Garáž BQK");
const TMonkeyCase kMinor = ObjectCase("minor building", 55, "Věcná hodnota", 0, "Vedlejsi stavba BQK");
const TMonkeyCase kLand = ObjectCase("land", 55, "Pozemky", 0, "Pozemky PM", true);
const char *const kOtherBuildings = "Prislusenstvi objekty";

INSTANTIATE_TEST_SUITE_P(
    ItemWindows, MonkeyTest,
    ::testing::Values(ItemCase("other building of a building", kBuilding, kOtherBuildings, "Budova"),
                      ItemCase("hall of a hall", kHall, kOtherBuildings, "Hala"),
                      ItemCase("engineering structure of a family house", kHouse, kOtherBuildings, "Ing stavba"),
                      ItemCase("minor building of a cottage", kCottage, kOtherBuildings, "Vedlejsi stavba"),
                      ItemCase("garage of a garage", kGarage, kOtherBuildings, "Garáž"),
                      ItemCase("well of a minor building", kMinor, kOtherBuildings, "Studna"),
                      ItemCase("outdoor works of a building", kBuilding, kOtherBuildings, "Uprava"),
                      ItemCase("other structure of a hall", kHall, kOtherBuildings, "Jina stavba"),
                      ItemCase("comparable", ObjectCase("comparison", 81, "Porovnávací metoda", 0, "POROVNAVACI_HODNOTA_VAR"),
                               "Přidat nemovitost"),
                      ItemCase("comparable parcel", ObjectCase("arable land by JTC", 99, "Ocenění", 0, "AG jtcporov"),
                               "Přidat"),
                      NestedItemCase("other building of an other building", kBuilding, kOtherBuildings, "Budova",
                                     kOtherBuildings),
                      ModalItemCase("rooms of a floor", kBuilding, "Výčet místností"),
                      ModalItemCase("rooms of a floor of a family house", kHouse, "Výčet místností"),
                      ModalItemCase("extension", kHouse, "Přístavby a nástavby > Upravit"),
                      ModalItemCase("added construction of a building", kBuilding, "Přidat konstrukci"),
                      ModalItemCase("added construction by indicators",
                                    ObjectCase("cost by indicators", 55, "Věcná hodnota", 0, "Vecna THU"),
                                    "Přidat konstrukci"),
                      ModalItemCase("comparable plot", kLand, "Přidat nový"),
                      ModalItemCase("parcels of the land", kLand, "přidat / odebrat pozemky")),
    CaseName);

}  // namespace
