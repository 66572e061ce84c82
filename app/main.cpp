// Valmero: for now only the empty main window; the shell is not built yet.
#include "QXCore.h"
#include "ProgressChannel.h"
#include "QXException.h"

#include <QApplication>
#include <QMainWindow>
#include <QString>
#include <QTimer>

#include <clocale>

int main(int argc, char *argv[])
{
    InstallQXCrashHandler();
    RegisterQXCore();
    QApplication app(argc, argv);
    // QApplication adopts the user's locale; printf-style number formatting
    // of the class library must keep the decimal point regardless.
    std::setlocale(LC_NUMERIC, "C");

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Valmero"));
    window.resize(1024, 700);
    window.show();
    // tells a waiting launcher that the program is ready (the launcher closes on it)
    QTimer::singleShot(0, [] { os::TProgressSender().Send(os::kProgressEnd); });
    return app.exec();
}
