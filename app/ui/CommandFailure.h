// The one place where an exception that leaves a user command ends: the program's
// application object catches whatever an event handler (a click, a key, a menu command)
// lets out, and the main window's command dispatch does the same for commands it runs
// itself. The user is told in Czech; the program and its documents stay.
#pragma once

#include <QApplication>

#include <exception>

// The message of an exception that ended a command: the program's own exceptions as their
// chain ("Nastala výjimka"), lack of memory and anything else in a Czech sentence, outside
// texts cut short.
void ShowCommandFailure(std::exception_ptr error);

class TValmeroApplication : public QApplication {
public:
    TValmeroApplication(int &argc, char **argv) : QApplication(argc, argv) {}

    bool notify(QObject *receiver, QEvent *event) override;
};
