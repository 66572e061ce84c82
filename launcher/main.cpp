// ValmeroStart: for now only the empty window; update check and start-up are not built yet.
#include "QXCore.h"
#include "QXException.h"

#include <QApplication>
#include <QMainWindow>
#include <QString>

#include <clocale>

int main(int argc, char *argv[])
{
    InstallQXCrashHandler();
    RegisterQXCore();
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ValmeroStart"));
    window.resize(480, 320);
    window.show();
    return app.exec();
}
