// The one place where an exception that leaves a user command ends: the program's
// application object catches whatever an event handler (a click, a key, a menu command)
// lets out, and the main window's command dispatch does the same for commands it runs
// itself. The user is told in Czech; the program and its documents stay, each document as
// it was before the command.
#pragma once

#include <QApplication>
#include <QPointer>

#include <exception>
#include <memory>

class TFPosudek;
class TQXAppWindow;
class TQXReviewImage;

// The message of an exception that ended a command: the program's own exceptions as their
// chain ("Nastala výjimka"), lack of memory and anything else in a Czech sentence, outside
// texts cut short.
void ShowCommandFailure(std::exception_ptr error);

// The appraisal window a window belongs to: itself, the window its registered child windows
// hang from, or the window around a widget; null for none.
TFPosudek *AppraisalWindowOf(QObject *object);

// A command that may change the appraisal of a window: the outermost one, started outside any
// dialog, keeps the document aside while it runs. Commands started inside it (a menu command of
// a click, the buttons of a dialog it opened) keep nothing more.
class TCommandScope {
public:
    explicit TCommandScope(TFPosudek *window);
    ~TCommandScope();
    TCommandScope(const TCommandScope &) = delete;
    TCommandScope &operator=(const TCommandScope &) = delete;

private:
    friend void CommandFailed(std::exception_ptr error);
    QPointer<TFPosudek> FWindow;
    std::unique_ptr<TQXReviewImage> FImage;
};

// A command ended by an exception: when it was the outermost command and no dialog of its is
// still open, the document it changed is put back; then the message.
void CommandFailed(std::exception_ptr error);

class TValmeroApplication : public QApplication {
public:
    TValmeroApplication(int &argc, char **argv) : QApplication(argc, argv) {}

    bool notify(QObject *receiver, QEvent *event) override;
};
