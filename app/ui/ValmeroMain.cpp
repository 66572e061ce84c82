// Start-up and shut-down of Valmero.
#include "ValmeroMain.h"
#include "ShellStartup.h"

#include "AtomicFile.h"
#include "CommandFailure.h"
#include "KnownFolders.h"
#include "MObjekt.h"
#include "MPosudek.h"
#include "Posudek.h"
#include "QXReporter.h"
#include "QXWinControl.h"
#include "QXXSDExporter.h"
#include "QuickValues.h"
#include "ReportStartup.h"
#include "Rules.h"
#include "ThuRts.h"
#include "ThuUrs.h"
#include "ShellHelpers.h"
#include "Cp1250.h"
#include "MMainWindow.h"
#include "MainMenu.h"
#include "ProgressChannel.h"
#include "QXAppStatus.h"
#include "QXComDef.h"
#include "QXCore.h"
#include "QXDataObject.h"
#include "QXFiles.h"
#include "QXMessageSink.h"
#include "QXException.h"
#include "QXQt.h"
#include "SecretStore.h"
#include "ShellRegistry.h"
#include "QXQtPlatform.h"
#include "RegistryStore.h"
#include "SingleInstance.h"
#include "ValmeroVersion.h"
#include "VersionFile.h"
#include "WindowPlacement.h"
#include "MMessage.h"
#include "volby.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>

#include <clocale>
#include <functional>

namespace {

const char *const kValmeroKey = "Software\\Korvel\\ValmeroBQ";
// The program's folders nest a few levels (user data, its stores and their photo folders).
constexpr int kStaleSweepDepth = 4;

uint32_t ReadDword(os::RegHive hive, const char *name, uint32_t fallback)
{
    os::RegValue value;
    if (os::RegistryStore::GetValue(hive, kValmeroKey, name, value) != 0 || value.Data.size() < 4)
        return fallback;
    return uint32_t(value.Data[0]) | uint32_t(value.Data[1]) << 8 | uint32_t(value.Data[2]) << 16 |
           uint32_t(value.Data[3]) << 24;
}

std::string UserDataPath()
{
    return QXToUtf8(GetUserDataDir());
}

void ApplyPlacement(TFMainWindow &window, const TWindowPlacement &p)
{
    if (!p.Stored || p.Maximized) {
        window.move(p.Left, p.Top);
        window.setWindowState(Qt::WindowMaximized);
        return;
    }
    window.setWindowState(Qt::WindowNoState);
    window.setGeometry(p.Left, p.Top, p.Width, p.Height);
}

// Deletes the files of a folder tree; the folders stay.
void RemoveFilesBelow(const std::string &dir)
{
    if (DirExist(Utf8ToQX(dir)))
        RemoveFullDir(Utf8ToQX(dir));
}

void ShowError(const std::exception &e)
{
    ShowExceptionChain(e);
}

// The recent-file list into the options ("MRU List", at most ten entries). Files open now
// count when withOpen: a list stored while they are open must still name them after a crash.
void CopyRecentFiles(const TQXAppStatus &status, bool withOpen)
{
    TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
    for (int i = 0; i < status.MaxMRUItems && i < 10; ++i)
        program->SetString("MRU List", status.GetMRUItem(static_cast<uint32_t>(i), withOpen), static_cast<uint16_t>(i));
}

// What a waiting launcher shows while start-up runs. Without a launcher nothing is sent.
class TStartProgress {
public:
    void operator()(const char *text)
    {
        if (FSender.Ok())
            FSender.Send(text);
    }

private:
    os::TProgressSender FSender;
};

// Runs its work once, after the window's first paint: the paint draws the window and all it
// holds in one event, and the zero-timer comes after it.
class TAfterFirstPaint final : public QObject {
public:
    TAfterFirstPaint(QWidget &window, std::function<void()> work) : QObject(&window), FWork(std::move(work))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                deleteLater();
                FWork();
            });
        }
        return false;
    }

private:
    std::function<void()> FWork;
};

}  // namespace

void InitApplication(TFMainWindow &window)
{
    TStartProgress progress;
    // The options object is created here: the placement file lies in the user-data folder.
    os::MakePrivateFolder(UserDataPath());
    ApplyPlacement(window, ReadWindowPlacement(UserDataPath() + "dialogs.ini"));

    progress("Načítá se označení verze z registru ..."_cz);
    const uint32_t runningMode = ReadDword(os::RegHive::LocalMachine, "RunningMode", 0);
    // where the launcher looks for it, whatever the options say of the user-data folder
    std::string versionError;
    if (!WriteVersionFile(VersionFilePath(), ProgramVersion(), &versionError))
        throw EFCreateError(Utf8ToQX("Soubor " + VersionFilePath() + " nelze vytvořit: " + versionError));

    progress("Načítají se data o uživateli ..."_cz);
    progress("Načítají se data voleb ..."_cz);
    const TOptionsLoadResult loaded = LoadOptions();
    if (!loaded.Warning.IsEmpty())
        QXMessageBox(loaded.Warning, "Upozornění"_cz, MB_OK | MB_ICONWARNING);
    progress("Načítají se data kontextových nabídek ..."_cz);

    progress("Nastavení parametrů běhu programu ..."_cz);
    TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
    const TRunningMode mode = RunningModeEffect(runningMode);
    program->SetByte("Running mode", mode.StoredMode);
    if (mode.ActivateInternal >= 0)
        program->SetBool("Activate internal", mode.ActivateInternal != 0);
    QAction *comparables = window.Action(QStringLiteral("DPorovnavaci"));
    if (mode.EnableComparables >= 0)
        comparables->setEnabled(mode.EnableComparables != 0);
    // a greyed command says why
    comparables->setStatusTip(comparables->isEnabled() ? QString()
                                                       : QString::fromStdString(ComparablesOffText(
                                                             runningMode, os::RegistryStore::HiveFile(os::RegHive::LocalMachine))));

    Globals->ZoomEnabled = true;
    Globals->ZoomPercent = program->GetWord("Zoom");

    window.ValApplication().SetRecoveryDir(TQXAppStatus::DefaultRecoveryDir());
    progress("Načítají se data editoru vybavení ..."_cz);
    progress("Načítají se data zásobníku textů ..."_cz);
    for (void (*load)() : *ShellRegistry().LoadUserData)
        load();

    // The report catalogue and the report functions; without a catalogue the program still
    // runs, and its output commands say that they cannot compose.
    const TQXString catalogueNotice = LoadReportCatalogue(window.QXReporter1());
    if (!catalogueNotice.IsEmpty())
        QXMessageBox(catalogueNotice, "Upozornění"_cz, MB_OK | MB_ICONWARNING);

    window.Action(QStringLiteral("DUrs"))->setEnabled(true);
    window.Action(QStringLiteral("DRts"))->setEnabled(true);
    window.Action(QStringLiteral("BImportPocket"))->setEnabled(false);
    window.DisableClipboardTools();

    TQXAppStatus &status = window.ValApplication();
    for (int i = status.MaxMRUItems - 1; i >= 0; --i) {
        if (i >= 10)
            continue;
        const TQXString path = program->GetString("MRU List", static_cast<uint16_t>(i));
        if (!path.IsEmpty())
            status.AddMRUItem(path);
    }
    // writers killed in an earlier run left their temporary files beside what they wrote: the
    // program's own folders and those of the recent documents
    os::RemoveStaleTemporariesBelow(os::UserDataDir(), kStaleSweepDepth);
    if (UserDataPath() != os::UserDataDir() + "/")
        os::RemoveStaleTemporariesBelow(UserDataPath(), kStaleSweepDepth);
    for (uint32_t i = 0; i < static_cast<uint32_t>(status.MaxMRUItems); ++i)
        if (const TQXString path = status.GetMRUItem(i); !path.IsEmpty())
            os::RemoveStaleTemporaries(os::FolderOfPath(QXToUtf8(path)));

    // a list kept only until shut-down would die with a killed process; a folder that
    // refuses is reported by the write at shut-down
    status.MRUChanged = [&status] { StoreSettings(&status, false); };

    TFMainWindow *w = &window;
    window.SetHandler(QStringLiteral("MRUItemClick"), [w] {
        if (QAction *item = w->SenderAction())
            OpenDocumentPath(*w, item->data().toString());
    });

    progress("Probíhá inicializace menu ..."_cz);
    const std::string programDir = QXToUtf8(GetProgramDir());
    for (const TFileSwitch &s : FileSwitchTable()) {
        QAction *item = window.Action(QString::fromLatin1(s.Item));
        const std::string file = s.File[0] == '/' ? std::string(s.File) : programDir + s.File;
        const bool present = FileExist(Utf8ToQX(file));
        if (s.Show)
            item->setVisible(true);
        item->setEnabled(present);
    }

    progress("Probíhá inicializace stavu programu ..."_cz);
    InstallAppStateHooks();
    InstallReviewWindows();

    window.Timer()->setInterval(static_cast<int>(AutoSaveIntervalMs(program->GetDouble("Interval AS"))));
    window.Timer()->start();

    // documents of a run that ended without shutting down come back with "(obnovený)"
    status.OpenRecoveredDocuments();

    QuickValues.Requested = QV_TOOL_PANELS;
    window.UpdateStatusBar();
    // the commands of appraisal and object windows wait for one
    window.FormActivated();
    progress("Zavádí se uživatelské rozhraní ..."_cz);
}

bool StoreSettings(const TQXAppStatus *status, bool report)
{
    try {
        if (status)
            CopyRecentFiles(*status, true);
        SaveOptions();
        return true;
    } catch (const std::exception &e) {
        if (report)
            ShowError(e);
        return false;
    }
}

void DoneApplication(TFMainWindow &window)
{
    // a large store or a slow folder keeps the program a moment after its window has gone
    MessageWindow notice("Ukončuje se program Valmero ..."_cz);
    window.Timer()->stop();
    TQXAppStatus &status = window.ValApplication();
    status.WaitForAutoSave();
    status.ClearRecoveryDir();

    status.MRUChanged = nullptr;
    CopyRecentFiles(status, false);

    TWindowPlacement placement;
    placement.Stored = true;
    placement.Maximized = window.isMaximized();
    const QRect g = window.isMaximized() ? window.normalGeometry() : window.geometry();
    placement.Left = g.x();
    placement.Top = g.y();
    placement.Width = g.width();
    placement.Height = g.height();
    std::string error;
    if (!WriteWindowPlacement(UserDataPath() + "dialogs.ini", placement, &error))
        QXMessageBox(Utf8ToQX(error), "Chyba", MB_OK | MB_ICONERROR);

    for (void (*save)() : *ShellRegistry().SaveUserData)
        save();
    try {
        SaveOptions();
    } catch (const std::exception &e) {
        ShowError(e);
    }
    const std::string temp = UserDataPath() + "Temp/";
    FreeOptions();
    RemoveFilesBelow(temp);
    notice.Hide();
}

// The document named on the command line, absolute: a running instance that takes it over
// has a working folder of its own.
static QString DocumentArgument(const QStringList &args)
{
    QString path = args.join(QLatin1Char(' '));
    if (path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')) && path.size() >= 2)
        path = path.mid(1, path.size() - 2);
    return path.isEmpty() ? path : QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

void OpenDocumentPath(TFMainWindow &window, const QString &given)
{
    QString path = given;
    if (path.startsWith(QLatin1Char('"')) && path.size() >= 2)
        path = path.mid(1, path.size() - 2);
    if (path.isEmpty())
        return;
    try {
        if (TQXDocument *document = window.ValApplication().OpenDocument(FromQString(path)))
            document->Saved = true;  // just read: what its file holds
    } catch (const std::exception &) {
        // the framework has shown its message; the running program stays
    }
    // the quick values of the document at once, as after "Otevřít"
    CallHook(&TQXConfig::DataChangedHook, nullptr);
}

void RegisterValmero()
{
    RegisterQXCore();
    RegisterQXDocument();
    RegisterRules();
    RegisterQXXSDExporter();
    RegisterOptionsDataClasses();
    // The features' logic reads the options through this lookup.
    OptionsGroupLookup.Set(&GetOptionsGroup);
    // The price catalogues are read from the folders the options name.
    TURS::SetFolderProc(&GetUrsCatalogueFolder);
    TRTS::SetFolderProc(&GetRtsCatalogueFolder);
}

void ClearMainReporter()
{
    if (FMainWindow)
        FMainWindow->QXReporter1().Clear();
}

bool StartValmero(TFMainWindow &window)
{
    // the program's title: the desktop shows it with the window's caption (the task bar's entry)
    QApplication::setApplicationDisplayName(ToQString("Valmero BQ - Program pro oceňování nemovitostí"_cz));
    // the library's messages and questions reach the user and wait for the answer
    InstallQtMessageSink();
    InstallQtSystemColors();
    // the SMTP password goes to the desktop's keyring where one runs
    OptionsSecretStore = DesktopSecretStore();
    InstallQtDocumentServices(window.ValApplication());
    try {
        InitApplication(window);
    } catch (const std::exception &e) {
        ShowError(e);
        FreeOptions();
        return false;
    }
    // The launcher closes on "END": it goes once the window has been painted, so that the user
    // sees the window the moment the launcher's goes. The features' own modules are made on
    // first use as well; making them after that paint keeps them off the time the user waits.
    new TAfterFirstPaint(window, [] {
        os::TProgressSender().Send(os::kProgressEnd);
        try {
            for (void (*make)() : *ShellRegistry().AtStartup)
                make();
        } catch (const std::exception &e) {
            ShowError(e);
        }
    });
    window.show();
    return true;
}

int RunValmero(int argc, char **argv, void (*registerEditors)())
{
    InstallQXCrashHandler();
    RegisterValmero();
    if (registerEditors)
        registerEditors();
    TValmeroApplication app(argc, argv);
    // QApplication adopts the user's locale; printf-style number formatting of the class
    // library must keep the decimal point regardless.
    std::setlocale(LC_NUMERIC, "C");
    InstallCzechDialogs(app);

    const QStringList args = QApplication::arguments();
    const QString document = DocumentArgument(args.mid(1));
    if (TSingleInstance::HandOver(document))
        return 0;
    TSingleInstance instance;
    instance.Listen();  // without the socket the program still runs, only alone

    TFMainWindow window;
    if (!StartValmero(window))
        return 0;
    QObject::connect(&instance, &TSingleInstance::OpenRequested, &window, [&window](const QString &path) {
        if (window.isMinimized())
            window.showNormal();
        window.raise();
        window.activateWindow();
        OpenDocumentPath(window, path);
    });
    // the named document opens once start-up has finished its own steps
    if (!document.isEmpty())
        QTimer::singleShot(0, &window, [&window, document] { OpenDocumentPath(window, document); });
    const int code = app.exec();
    DoneApplication(window);
    for (void (*done)() : *ShellRegistry().AtExit)
        done();
    UnRegisterOptionsDataClasses();
    return code;
}
