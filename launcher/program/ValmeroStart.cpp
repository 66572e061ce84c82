// ValmeroStart: checks for an update, offers it, runs its installer, then starts Valmero
// and shows its start-up progress until Valmero is ready.
#include "HttpClient.h"
#include "LauncherSettings.h"
#include "ProgressChannel.h"
#include "QXCore.h"
#include "QXException.h"
#include "QXQtPlatform.h"
#include "StartMMainWindow.h"
#include "VersionFile.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <clocale>

int main(int argc, char *argv[])
{
    InstallQXCrashHandler();
    RegisterQXCore();
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Valmero"));
    InstallQtMessageSink();
    InstallCzechDialogs(app);

    TLauncherSetup setup;
    setup.ProgramPath = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Valmero"));
    setup.VersionFile = VersionFilePath();
    setup.ProgressPath = os::ProgressChannelPath();
    setup.Update = ReadUpdateSettings();
    const std::unique_ptr<net::IHttpClient> http = net::MakeCurlHttpClient();

    TStartFMainWindow window(setup, *http);
    window.IsMainForm = true;
    window.show();
    QTimer::singleShot(0, &window, [&window] { window.StartUp(); });
    return app.exec();
}
