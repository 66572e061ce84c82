// The launcher window: design, start-up sequence, buttons, the worker's reports, the
// installer and the start of Valmero with its progress.
#include "StartMMainWindow.h"

#include "Heap.h"
#include "ProgressChannel.h"
#include "QXException.h"
#include "System.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "UpdateInfo.h"
#include "VersionFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QThread>

#include <unistd.h>

namespace
{

// Runs the launcher's window from its start to the moment it closes itself. StartUp either offers
// an update already on disk, starts a worker that asks the server, or goes straight to Valmero.
// Worker reports are queued to the window's thread, where they fill the window's fields and choose
// the next step. Waiting is done by loops that process events, so clicks and reports can run
// inside a method that is still waiting; the flags for started, skipped, waiting and closing keep
// such nested calls from repeating a step. Paths that start Valmero end in Finish unless the
// window is already closing.
QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QString VersionText(const TValmeroVersion &v)
{
    return ToQString(TValmeroVersion::ToString(v));
}

QFont Font(int pixels, bool bold, const char *family = "Liberation Sans")
{
    QFont font(U(family));
    // Pixels rather than points, so the text keeps its size relative to the fixed pixel layout
    // whatever the screen's resolution.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel *MakeLabel(QWidget *parent, const char *name, int x, int y, const QString &text, const QFont &font)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(U(name));
    // the labels show texts from the update server and from Valmero: never as markup
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->move(x, y);
    // The labels are in no layout, so a later setText does not resize them; callers that change a
    // text call adjustSize again or give the label a fixed width.
    label->adjustSize();
    return label;
}

// Our fonts run wider than the design's: a label that would reach into its neighbour gets a
// smaller font instead.
void FitWidth(QLabel *label, int width)
{
    QFont font = label->font();
    // Shrinks one pixel at a time and stops at 9, so a very long text may still be wider than
    // width.
    while (font.pixelSize() > 9 && QFontMetrics(font).horizontalAdvance(label->text()) > width) {
        font.setPixelSize(font.pixelSize() - 1);
        label->setFont(font);
    }
    label->adjustSize();
}

QPushButton *MakeButton(QWidget *parent, const char *name, QRect geometry, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(U(name));
    button->setGeometry(geometry);
    button->setFont(Font(13, false));
    return button;
}

// The splash picture: a light gradient with the outline of a house, drawn rather than
// shipped so the window needs no file.
QPixmap SplashPicture(QSize size)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(236, 242, 250));
    gradient.setColorAt(1, QColor(168, 192, 222));
    // A new QPixmap has undefined contents, so the gradient has to cover all of it before anything
    // is drawn on top.
    p.fillRect(pixmap.rect(), gradient);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 150), 3));
    const int w = size.width(), h = size.height();
    QPainterPath house;
    // Points are fractions of the size, so the house scales with the picture: at 636 by 316 the
    // roof's tip is at x 477, y 94.8.
    house.moveTo(w * 0.60, h * 0.88);
    house.lineTo(w * 0.60, h * 0.52);
    house.lineTo(w * 0.75, h * 0.30);
    house.lineTo(w * 0.90, h * 0.52);
    house.lineTo(w * 0.90, h * 0.88);
    house.closeSubpath();
    p.drawPath(house);
    p.drawRect(QRectF(w * 0.72, h * 0.66, w * 0.06, h * 0.22));
    return pixmap;
}

QPixmap Emblem(QSize size)
{
    QPixmap pixmap(size);
    // Clears the undefined contents of the new pixmap, so the background shows through around the
    // emblem.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(40, 80, 150));
    p.setPen(Qt::NoPen);
    // For 55 by 43 pixels this gives the tip (27.5, 2) and the lower corners (51, 19.35) and (4,
    // 19.35); the wall starts at the same height.
    const QPointF roof[] = {
        {size.width() * 0.5, 2.0}, {size.width() - 4.0, size.height() * 0.45}, {4.0, size.height() * 0.45}};
    p.drawPolygon(roof, 3);
    p.drawRect(QRectF(size.width() * 0.2, size.height() * 0.45, size.width() * 0.6, size.height() * 0.5));
    return pixmap;
}

// What a click on QXButton1 does, kept as the button's "handler" property: run the installer
// already on disk, or download it first.
enum TButton1Handler { bhRunOnDisk, bhDownloadAndRun };

} // namespace

// Carries one worker's reports to the window's thread. Reports of a worker the window has
// let go (after a skip) are dropped: Valmero is already being started.
class TStartFMainWindow::TReport : public IUpdateWindow
{
  public:
    // current is the address of the window's pointer, not its value, so a posted report sees which
    // worker is current when it is delivered.
    TReport(TStartFMainWindow *window, const TAktualizaceThread *const *current)
        : FWindow(window), FCurrent(current)
    {
    }
    // The worker needs its report object when it is constructed, so the worker's address can be
    // filled in only afterwards. It must be set before the worker starts, because Post reads it on
    // the worker's thread.
    void Bind(const TAktualizaceThread *worker) { FWorker = worker; }

    void ShowConnectionFailed() override
    {
        Post([](TStartFMainWindow *w) { w->ShowConnectionFailed(); });
    }
    void ShowNoUpdate() override
    {
        Post([](TStartFMainWindow *w) { w->ShowNoUpdate(); });
    }
    void ShowUpdateFound(const TValmeroVersion &found, const std::vector<TQXString> &changes,
                         const TQXString &sizeText) override
    {
        // Captured by value: the arguments are references into the worker's call, which may be
        // over when the window's thread runs this.
        Post([found, changes, sizeText](TStartFMainWindow *w) {
            w->FoundVersion = found;
            w->Changes = changes;
            w->SizeText = sizeText;
            w->ShowUpdateFound();
        });
    }
    void ShowDownloadProgress(int percent) override
    {
        Post([percent](TStartFMainWindow *w) { w->ShowDownloadProgress(percent); });
    }
    void ShowUpdateError(const TQXString &errorText) override
    {
        Post([errorText](TStartFMainWindow *w) {
            w->ErrorText = errorText;
            w->ShowUpdateError();
        });
    }

  private:
    // Queues call to the window's thread and returns at once, so the worker does not wait for the
    // window. Delivery happens whenever that thread processes events, including inside Pause.
    template <class F> void Post(F &&call)
    {
        // the window joins its workers before it goes, so it outlives every post
        TStartFMainWindow *window = FWindow;
        const TAktualizaceThread *worker = FWorker;
        const TAktualizaceThread *const *current = FCurrent;
        QMetaObject::invokeMethod(
            window,
            [window, worker, current, call = std::forward<F>(call)]() {
                // Compared on the window's thread, the same one that changes the pointer, so a
                // skip also drops reports that were already queued.
                if (*current == worker)
                    call(window);
            },
            Qt::QueuedConnection);
    }

    TStartFMainWindow *FWindow;
    const TAktualizaceThread *const *FCurrent;
    const TAktualizaceThread *FWorker = nullptr;
};

// Builds the controls and nothing more; StartUp is a separate call, so the window can be shown
// before the sequence begins.
TStartFMainWindow::TStartFMainWindow(TLauncherSetup setup, net::IHttpClient &http, QWidget *parent)
    : TQXForm(parent), FSetup(std::move(setup)), FHttp(http)
{
    BuildControls();
}

TStartFMainWindow::~TStartFMainWindow()
{
    // workers report into this window: they end before it does
    if (FWorker)
        FWorker->Terminate();
    for (auto &w : FRetired)
        w->Terminate();
    // Destroying a worker joins its thread. It is done here, while the report objects it calls
    // still exist.
    FWorker.reset();
    FRetired.clear();
    if (FInstaller)
        FInstaller->disconnect();
}

void TStartFMainWindow::BuildControls()
{
    setObjectName(U("TStartFMainWindow"));
    setWindowTitle(U("Spouštění programu Valmero"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(640, 320);
    setFont(Font(11, false));
    // Centres the window: on a free area of 1920 by 1080 at the origin, (959, 539) minus (319,
    // 159) puts its corner at (640, 380).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Panel1 = new QFrame(this);
    Panel1->setObjectName(U("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(rect());

    // Created before the other children of Panel1, so it lies beneath them; the labels and buttons
    // made later are drawn over the picture.
    Image2 = new QLabel(Panel1);
    Image2->setObjectName(U("Image2"));
    Image2->setGeometry(2, 2, width() - 4, height() - 4);
    Image2->setScaledContents(true);
    Image2->setPixmap(SplashPicture(Image2->size()));

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(U("Image1"));
    Image1->setGeometry(520, 10, 55, 43);
    Image1->setPixmap(Emblem(Image1->size()));
    Image1->hide();

    Label1 = MakeLabel(Panel1, "Label1", 8, 12, U("Automatická aktualizace programu "), Font(21, true));
    // The label starts at x 8 and Label2 at 340, which leaves 332 pixels. StartMainProgram repeats
    // this with its own positions.
    FitWidth(Label1, 340 - 8);
    Label2 = MakeLabel(Panel1, "Label2", 340, 5, U("Valmero"), Font(27, true, "DejaVu Sans"));
    Label4 = MakeLabel(Panel1, "Label4", 510, 12, U("verze 1.1.1"), Font(21, true));
    Label4->hide();
    Label3 =
        MakeLabel(Panel1, "Label3", 10, 38, U("Akce:  Probíhá inicializace aplikace ......"), Font(13, true));
    // SetAction changes the text without resizing the label, so it gets the full width of the line
    // from the start.
    Label3->setFixedWidth(615);

    QXPanel1 = new QFrame(Panel1);
    QXPanel1->setObjectName(U("QXPanel1"));
    QXPanel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QXPanel1->setGeometry(8, 68, 617, 207);
    QXLabel6 = MakeLabel(QXPanel1, "QXLabel6", 8, 10, U("Stávající verze:"), Font(13, false));
    QXLabel7 = MakeLabel(QXPanel1, "QXLabel7", 210, 10, U("Nalezená verze:"), Font(13, false));
    QXLabel8 = MakeLabel(QXPanel1, "QXLabel8", 424, 10, U("Velikost aktualizace:"), Font(13, false));
    QXLabel4 = MakeLabel(QXPanel1, "QXLabel4", 8, 30, U("Přehled provedených změn:"), Font(13, false));
    Memo1 = new QPlainTextEdit(QXPanel1);
    Memo1->setObjectName(U("Memo1"));
    Memo1->setGeometry(10, 52, 597, 147);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFont(Font(13, false));
    QXPanel1->hide();
    // A child of Panel1 and not of QXPanel1: it sits at y 60, above the frame's top edge at 68,
    // where a child of the frame would be clipped.
    QXLabel5 = MakeLabel(Panel1, "QXLabel5", 10, 60, U(" Informace o verzi:"), Font(13, false));
    QXLabel5->setAutoFillBackground(true); // the panel's caption interrupts its border
    QXLabel5->hide();

    // Shares its place with QXButton3, so it has to be hidden before that button is shown. Both
    // lead to QXButton3Click.
    SpeedButton1 =
        MakeButton(Panel1, "SpeedButton1", QRect(424, 280, 201, 27), U("[ Přeskočit kontrolu aktualizace ]"));
    SpeedButton1->setFlat(true);
    SpeedButton1->setFont(Font(11, true));
    QXButton1 = MakeButton(Panel1, "QXButton1", QRect(8, 280, 200, 26), U("Stáhnout aktualizaci"));
    QXButton1->setProperty("handler", int(bhRunOnDisk));
    QXButton1->hide();
    QXButton2 = MakeButton(Panel1, "QXButton2", QRect(218, 280, 199, 26), U("Stáhnout aktualizaci"));
    QXButton2->hide();
    QXButton3 = MakeButton(Panel1, "QXButton3", QRect(425, 280, 200, 26), U("Spustit program Valmero"));
    QXButton3->setToolTip(U("Přerušit proces aktualizace a rovnou spustit program Valmero."));
    QXButton3->hide();

    connect(QXButton1, &QPushButton::clicked, this, [this] {
        // Read at the moment of the click, so StartUp can change the button's meaning by setting
        // the property, without connecting it again.
        if (QXButton1->property("handler").toInt() == bhRunOnDisk)
            QXButton1AClick();
        else
            QXButton1BClick();
    });
    connect(QXButton2, &QPushButton::clicked, this, [this] { QXButton2Click(); });
    connect(QXButton3, &QPushButton::clicked, this, [this] { QXButton3Click(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { QXButton3Click(); });
}

// Shows an exception from step as a message and then returns normally, so the code after the call
// still runs. Code that depends on step having succeeded must test its result itself.
template <class F> void TStartFMainWindow::Guarded(F &&step)
{
    try {
        step();
    } catch (const Exception &e) {
        Say(e.Message(), TQXString("Valmero"), MB_OK | MB_ICONERROR);
    } catch (const std::exception &e) {
        Say(TQXString(e.what()), TQXString("Valmero"), MB_OK | MB_ICONERROR);
    }
}

int TStartFMainWindow::Say(const TQXString &text, const TQXString &caption, unsigned flags)
{
    const bool onTop = windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    // Read before the flag changes, because changing a window flag hides the window in Qt.
    const bool shown = isVisible();
    if (onTop) {
        // A window that stays on top could cover the message box, so the flag is dropped while the
        // box is open and then restored.
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
        if (shown)
            show();
    }
    const int answer = QXMessageBox(text, caption, flags);
    if (onTop) {
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (shown)
            show();
    }
    return answer;
}

void TStartFMainWindow::SetAction(const QString &text)
{
    Label3->setText(text);
    // Paints at once, since callers often go on with blocking work and do not return to the event
    // loop soon.
    Label3->repaint();
    Q_EMIT ActionLineChanged(text);
}

// Waits ms milliseconds while the window stays alive. Clicks and worker reports can run in here,
// so a caller must check afterwards whether the user has skipped or the window is closing. Even
// with 0 it processes events.
void TStartFMainWindow::Pause(int ms)
{
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents();
        if (FClosing)
            return;
        // Sleeps at most 10 ms, and no longer than what is left: with 25 ms asked and 18 gone, 7.
        // The lower bound of 0 matters when handling events overran the time, as a negative value
        // would become a huge unsigned one.
        QThread::msleep(
            static_cast<unsigned long>(std::max<qint64>(0, std::min<qint64>(10, ms - timer.elapsed()))));
    } while (timer.elapsed() < ms);
    QCoreApplication::processEvents();
}

bool TStartFMainWindow::UpdateWorkerRunning() const
{
    return FWorker && FWorker->Referenced();
}

void TStartFMainWindow::StartWorker(uint32_t mode)
{
    // At most one worker is current; an earlier one is told to stop first, and its reports no
    // longer count.
    RetireWorker();
    TUpdateSettings settings = FSetup.Update;
    settings.InstalledVersion = InstalledVersion;
    // A download accepts just the version that the check offered and the window displayed.
    if (mode == 1)
        settings.ExpectedVersion = FoundVersion;
    // Reports are kept in a list and not replaced, since a retired worker may still call its own
    // until its thread ends.
    FReports.push_back(std::make_unique<TReport>(this, &FCurrentWorker));
    FWorker = std::make_unique<TAktualizaceThread>(mode, std::move(settings), *FReports.back(), FHttp);
    // Before Start, or the first report could be posted without its worker's address and be
    // dropped.
    FReports.back()->Bind(FWorker.get());
    FCurrentWorker = FWorker.get();
    FWorker->Start();
}

// Lets the current worker go without waiting for its thread, which would freeze the window; the
// destructor joins it later.
void TStartFMainWindow::RetireWorker()
{
    if (!FWorker)
        return;
    FWorker->Terminate();
    FWorker->ClearReference();
    // The object stays alive until the window goes. Its address therefore cannot be reused by a
    // new worker, which keeps the comparison in TReport::Post unambiguous.
    FRetired.push_back(std::move(FWorker));
    FCurrentWorker = nullptr;
}

void TStartFMainWindow::StartUp()
{
    if (FStartedUp)
        return;
    FStartedUp = true;
    Guarded([this] {
        // unreadable on a machine where Valmero has never run: said, and then Valmero starts,
        // which writes the file
        Guarded([this] { InstalledVersion = ReadInstalledVersion(FSetup.VersionFile); });
        if (TValmeroVersion::IsEmpty(InstalledVersion)) {
            StartMainProgram();
            WaitForMainProgramReady();
            return;
        }
        const QString version = VersionText(InstalledVersion);
        Label4->setText(U("verze ") + version);
        Label4->adjustSize();
        QXLabel6->setText(U("Stávající verze:  ") + version);
        QXLabel6->adjustSize();
        // The disk comes first: a finished download is offered without asking the server.
        if (CheckReadyUpdate()) {
            SetAction(U("Stav:  Na disku počítače je aktualizace připravená k instalaci"));
            Pause(FSetup.StepPauseMs);
            if (Stopped())
                return;
            QXButton1->setText(U("Spustit aktualizaci"));
            QXButton1->setProperty("handler", int(bhRunOnDisk));
            AnimateInfoPanel();
            // No size is known for an update found on disk. Both lines must follow
            // AnimateInfoPanel, which shows QXButton2.
            QXLabel8->hide();
            QXButton2->hide();
            return;
        }
        // Gives the red message time to be read before the next action text replaces it.
        if (!ErrorText.IsEmpty()) // a broken description on disk was refused
            Pause(FSetup.StepPauseMs);
        // no update server is configured: there is nothing to ask, and no failure to tell
        if (FSetup.Update.ServerUrl.empty()) {
            SpeedButton1->hide();
            SetAction(U("Stav:  Spouští se program Valmero ....."));
            StartMainProgram();
            WaitForMainProgramReady();
            return;
        }
        SetAction(U("Akce:  Zjišťují se nové aktualizace ....."));
        Pause(FSetup.StepPauseMs);
        if (Stopped())
            return;
        QXButton1->setText(U("Stáhnout a provést aktualizaci"));
        QXButton2->setText(U("Pouze stáhnout aktualizaci"));
        // The buttons stay disabled until ShowUpdateFound has a found version to offer.
        QXButton1->setEnabled(false);
        QXButton2->setEnabled(false);
        QXButton1->setProperty("handler", int(bhDownloadAndRun));
        // Returns at once. The sequence goes on in ShowConnectionFailed, ShowNoUpdate or
        // ShowUpdateFound, whichever the worker reports.
        StartWorker(0);
    });
}

// Looks for a finished download newer than the installed version and fills the window with its
// data. The signature is not tested here but just before the start, in RunUpdateInstaller.
bool TStartFMainWindow::CheckReadyUpdate()
{
    const std::string &dir = FSetup.Update.UpdateDir;
    const std::string infoPath = dir + "/" + kUpdateInfoName;
    struct stat st {};
    if (os::System().Stat(infoPath, st, true) != 0)
        return false;
    const std::string text = ReadUpdateInfoFile(infoPath);
    const std::vector<std::string> lines = SplitLines(text);
    TValmeroVersion v;
    // The version is read on its own before the full check, so an old or unreadable description is
    // passed over silently and only a newer one can lead to an error text.
    if (lines.size() >= 2)
        v.Parse(TQXString(lines[1]));
    // A version that did not parse has major 0 and so is not newer than an installed one, whose
    // major is at least 1 here.
    if (!TValmeroVersion::IsNewer(v, InstalledVersion))
        return false;
    // Set before the remaining checks, so it may be filled even when the result is false; a later
    // report from the server overwrites it.
    FoundVersion = v;
    // the installer is run from here: it must be the user's own file in the user's own folder
    const std::string exePath = dir + "/" + kUpdateExeName;
    if (!IsPrivateUpdateDir(dir) || !IsOwnRegularFile(exePath))
        return false;
    TUpdateInfo info;
    // The header is not required for the file on disk. A text with a newer version but just two
    // lines gets this far and is refused as too short.
    if (ParseUpdateInfo(text, false, info) != TUpdateInfoCheck::Ok) {
        ErrorText =
            FromQString(U("Popis aktualizace připravené na disku je neúplný, aktualizace se nespustí"));
        ShowUpdateError();
        return false;
    }
    Changes = info.Changes;
    QStringList lines4;
    for (const TQXString &line : Changes)
        lines4 << ToQString(line);
    Memo1->setPlainText(lines4.join(QLatin1Char('\n')));
    QXLabel7->setText(U("Nalezená verze:  ") + VersionText(v));
    QXLabel7->adjustSize();
    return true;
}

void TStartFMainWindow::AnimateInfoPanel()
{
    SpeedButton1->hide();
    // Each step moves the picture in by 2 pixels on every side, so it shrinks around its centre:
    // after 50 steps 636 by 316 at (2, 2) has become 436 by 116 at (102, 102).
    for (int step = 0; step < 50; ++step) {
        Image2->setGeometry(Image2->x() + 2, Image2->y() + 2, Image2->width() - 4, Image2->height() - 4);
        if (step == 25) {
            QXButton1->show();
            QXButton2->show();
            QXButton3->show();
        }
        // Draws the step immediately. No events are processed in this loop, so a click on a button
        // that has just appeared is handled later.
        repaint();
    }
    QXPanel1->show();
    QXLabel5->show();
    QXLabel5->raise();
    Image2->hide();
    Image1->show();
}

void TStartFMainWindow::WaitForUpdateThread()
{
    // FWorker is tested again on each pass because a skip handled inside Pause moves the worker
    // away and leaves the pointer null.
    while (FWorker && FWorker->Referenced() && !FWorker->Terminated() && !FClosing)
        Pause(100);
    // Delivers reports the worker queued just before it ended, so ErrorText is up to date when the
    // caller looks at it.
    QCoreApplication::processEvents();
}

// Runs the installer from the update folder and then starts Valmero, whether or not the installer
// ran or succeeded. RunUpdateInstaller answers through two fields: FInstaller is set when a
// process started, ErrorText when the signature was refused. If neither is set, Valmero starts
// without a pause.
void TStartFMainWindow::QXButton1AClick()
{
    Guarded([this] {
        QXButton1->setEnabled(false);
        SetAction(U("Akce:  Spouští se aktualizace programu ....."));
        ErrorText = TQXString();
        RunUpdateInstaller();
        if (FInstaller) {
            // The window makes room for the installer and returns when it has ended.
            hide();
            WaitForUpdateInstaller();
            if (FClosing)
                return;
            show();
        } else if (!ErrorText.IsEmpty()) {
            // the refusal stays readable before Valmero's texts take the line
            Pause(FSetup.ErrorPauseMs);
            if (FClosing)
                return;
        }
        StartCurrentVersion();
    });
}

void TStartFMainWindow::StartCurrentVersion()
{
    SetAction(U("Akce:  Spouští se program Valmero ....."));
    StartMainProgram();
    WaitForMainProgramReady();
}

void TStartFMainWindow::QXButton1BClick()
{
    QXButton1->setEnabled(false);
    QXButton2->setEnabled(false);
    SetAction(U("Akce:  Stahuje se aktualizace programu Valmero ....."));
    // Cleared so that a text left from an earlier step, such as a refused description on disk, is
    // not taken for a failure of this download.
    ErrorText = TQXString();
    StartWorker(1);
    // Clicks are handled during this wait, including a skip, which is why the state is tested
    // again below.
    WaitForUpdateThread();
    // after a skip Valmero is already starting and the installer is not run
    if (Stopped())
        return;
    if (!ErrorText.IsEmpty()) {
        // a failed or refused download left nothing to run: the current version starts once
        // its message has been readable
        Pause(FSetup.ErrorPauseMs);
        if (!FClosing)
            Guarded([this] { StartCurrentVersion(); });
        return;
    }
    // The download goes through the same path as an update found on disk, so its signature is
    // checked again before it runs.
    QXButton1AClick();
}

// Downloads without installing: Valmero starts right away while the worker goes on, and the window
// stays until the worker has ended. The files are then found by CheckReadyUpdate at a later start.
void TStartFMainWindow::QXButton2Click()
{
    QXButton1->setEnabled(false);
    QXButton2->setEnabled(false);
    SetAction(U("Akce:  Stahuje se aktualizace programu Valmero ....."));
    StartWorker(1);
    StartMainProgram();
    WaitForUpdateThread();
    if (!FClosing)
        Finish();
}

void TStartFMainWindow::QXButton3Click()
{
    if (FSkipped)
        return;
    // Set before anything here processes events, so a second click during the wait below returns
    // at once.
    FSkipped = true;
    SpeedButton1->hide();
    SetAction(U("Stav:  Spouští se program Valmero ....."));
    // The worker is let go before Valmero starts, so a late result can no longer open the update
    // panel or change the action line.
    RetireWorker();
    StartMainProgram();
    WaitForMainProgramReady();
}

// Being offline does not stop the user: the line says so and the installed version starts. This
// runs as a delivered report and stays in the wait until the window finishes.
void TStartFMainWindow::ShowConnectionFailed()
{
    SpeedButton1->hide();
    SetAction(U("Stav:  Nepodařilo se spojit s internetovým serverem. Spouští se program Valmero ....."));
    StartMainProgram();
    WaitForMainProgramReady();
}

void TStartFMainWindow::ShowNoUpdate()
{
    SpeedButton1->hide();
    SetAction(U("Stav:  Nové aktualizace programu nejsou k dispozici. Spouští se program Valmero ....."));
    StartMainProgram();
    WaitForMainProgramReady();
}

// Expects FoundVersion, Changes and SizeText to be filled already; the report sets them in the
// same queued call.
void TStartFMainWindow::ShowUpdateFound()
{
    SpeedButton1->hide();
    SetAction(U("Stav:  Byla nalezena aktualizace programu Valmero"));
    AnimateInfoPanel();
    // Enabled after the animation, so the choices open once the panel is in place.
    QXButton1->setEnabled(true);
    QXButton2->setEnabled(true);
    QXLabel7->setText(U("Nalezená verze:  ") + VersionText(FoundVersion));
    QXLabel7->adjustSize();
    QXLabel8->setText(U("Velikost aktualizace:  ") + ToQString(SizeText));
    QXLabel8->adjustSize();
    QStringList lines;
    for (const TQXString &line : Changes)
        lines << ToQString(line);
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

void TStartFMainWindow::ShowDownloadProgress(int percent)
{
    SetAction(U("Akce:  Stahuje se aktualizace programu Valmero [ ") + QString::number(percent) + U(" % ]"));
}

// Shows ErrorText, which the caller sets beforehand and which the click handlers test to learn
// that a step failed.
void TStartFMainWindow::ShowUpdateError()
{
    QPalette palette = Label3->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    Label3->setPalette(palette);
    SetAction(U("Chyba:  ") + ToQString(ErrorText));
}

void TStartFMainWindow::RunUpdateInstaller()
{
    const std::string &dir = FSetup.Update.UpdateDir;
    const std::string path = dir + "/" + kUpdateExeName;
    // never run a file that somebody else could have put there
    if (!IsPrivateUpdateDir(dir) || !IsOwnRegularFile(path))
        return;
    // nor one the maker has not signed: downloaded code runs only with its signature
    if (!InstallerSignatureVerifies(dir, FSetup.Update.KeyFiles)) {
        RemoveInstaller(dir);
        ErrorText = FromQString(U("Aktualizace nemá platný podpis, byla smazána a nebude nainstalována"));
        ShowUpdateError();
        return;
    }
    auto *process = new QProcess(this);
    process->setProgram(QString::fromStdString(path));
    // The installer's output goes to the launcher's own output channels instead of being buffered
    // here.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    // Fails when the file cannot be executed. FInstaller then stays null, which tells the caller
    // there is nothing to wait for.
    if (!process->waitForStarted()) {
        delete process;
        return;
    }
    FInstaller = process;
}

// Returns the installer's exit code, or -1 when none was started, it crashed, or the window began
// closing first.
int TStartFMainWindow::WaitForUpdateInstaller()
{
    if (!FInstaller)
        return -1;
    while (FInstaller->state() != QProcess::NotRunning && !FClosing)
        Pause(100);
    if (FInstaller->state() != QProcess::NotRunning)
        return -1;
    // An exit code has a meaning only after a normal exit, so a crash is mapped to -1.
    const int code = FInstaller->exitStatus() == QProcess::NormalExit ? FInstaller->exitCode() : -1;
    FInstaller->deleteLater();
    FInstaller = nullptr;
    // The files go only after success; a failed or aborted installation can be offered again at
    // the next start.
    if (code == 0)
        RemoveInstaller(FSetup.Update.UpdateDir);
    return code;
}

void TStartFMainWindow::StartMainProgram()
{
    // A skip, a worker's report and a download can each lead here, some inside another's wait; the
    // flag keeps Valmero from being started twice.
    if (FMainStarted)
        return;
    FMainStarted = true;
    // The receiver is created before Valmero starts, so its first progress texts find somewhere to
    // go.
    FChannel = std::make_unique<os::TProgressReceiver>(FSetup.ProgressPath);
    // A missing channel costs just the progress display; after the message Valmero is started all
    // the same.
    if (!FChannel->Ok())
        Say(TQXString(FChannel->Error()), TQXString("CreateMailslot error"), MB_OK | MB_ICONERROR);
    Label1->setText(U("Spouští se program"));
    // The new caption is shorter, so Label2 moves left to x 194 and Label1 may use 186 pixels.
    FitWidth(Label1, 194 - 8);
    Label2->move(194, Label2->y());
    Label4->move(354, Label4->y());
    // without a known installed version the design's placeholder would name a wrong one
    Label4->setVisible(!TValmeroVersion::IsEmpty(InstalledVersion));
    repaint();
    // by absolute path and without a shell: nothing in the path or the environment can
    // turn the start into another command
    QProcess program;
    program.setProgram(FSetup.ProgramPath);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString tunables = QString::fromLatin1(os::kTunablesVariable);
    // The variable's current value is handed to the helper and its result replaces it, in the
    // environment of the new process only.
    environment.insert(tunables, QString::fromStdString(os::TunablesWithHugePageHeap(
                                     environment.value(tunables).toStdString())));
    program.setProcessEnvironment(environment);
    // Detached, so Valmero keeps running when the launcher ends and this local QProcess is
    // destroyed.
    program.startDetached();
}

void TStartFMainWindow::WaitForMainProgramReady()
{
    // Events are processed during the wait, so a click can lead here again; the inner call returns
    // and the outer loop goes on.
    if (FWaitingForMain || FClosing)
        return;
    FWaitingForMain = true;
    bool running = true;
    int emptyPolls = 0;
    do {
        // Takes all waiting texts in one pass. Without a channel it yields nothing, and the
        // silence limit below ends the wait.
        while (std::optional<std::string> text = FChannel ? FChannel->Read() : std::nullopt) {
            emptyPolls = 0;
            if (*text == os::kProgressEnd)
                running = false;
            else
                SetAction(U("Akce: ") + ToQString(text->c_str()));
        }
        QCoreApplication::processEvents();
        QThread::msleep(static_cast<unsigned long>(FSetup.PollMs));
        // Counts passes since the last text. With a limit of 3, silence from the start ends after
        // the third pass, but a text in the second resets the count and moves the end to the
        // fourth.
        ++emptyPolls;
    } while (emptyPolls < FSetup.SilentPolls && running && !FClosing);
    Pause(FSetup.ClosePauseMs);
    Finish();
}

void TStartFMainWindow::Finish()
{
    if (FClosing)
        return;
    // Set before closing, so the waiting loops further up the call stack end and a second call
    // does nothing.
    FClosing = true;
    CloseWindow();
}
