// The yardstick of the program's start-up: a Qt Widgets program with what Valmero's main
// window has at the least (menus, a tool bar, an MDI area and a status bar), which tells the
// waiting launcher it is shown exactly as Valmero does: once its window is up and painted.
#include "ProgressChannel.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    const char *menus[] = {"&Soubor", "Úpr&avy", "&Zobrazit", "&Nástroje", "&Okno", "Nápo&věda"};
    QToolBar *tools = window.addToolBar(QStringLiteral("Nástroje"));
    const QStyle::StandardPixmap icons[] = {QStyle::SP_FileIcon, QStyle::SP_DirOpenIcon, QStyle::SP_DialogSaveButton,
                                            QStyle::SP_FileDialogDetailedView, QStyle::SP_DialogHelpButton};
    int n = 0;
    for (const char *title : menus) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromUtf8(title));
        for (int i = 0; i < 8; ++i) {
            QAction *action = menu->addAction(QStringLiteral("Příkaz %1").arg(++n));
            if (i < 2) {
                action->setIcon(window.style()->standardIcon(icons[n % 5]));
                tools->addAction(action);
            }
        }
    }
    window.setCentralWidget(new QMdiArea);
    window.statusBar()->showMessage(QStringLiteral("Připraven"));
    window.resize(1200, 900);
    // the message follows the first paint of the window and all it holds, which the same
    // event draws before the zero-timer comes
    struct TFirstPaint : QObject {
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint) {
                watched->removeEventFilter(this);
                QTimer::singleShot(0, this, [] { os::TProgressSender().Send(os::kProgressEnd); });
            }
            return false;
        }
    } firstPaint;
    window.installEventFilter(&firstPaint);
    window.show();
    return app.exec();
}
