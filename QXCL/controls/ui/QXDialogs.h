// IDialogs: everything the program asks of the user through a dialog (a message or question,
// an open or save dialog, a folder, a date, a font, a colour, a form run modally or shown) goes
// through Dialogs(), one recorded seam whose default shows Qt's dialogs. A test puts a scripted double
// in its place (tests/support/dialogs/ScriptedDialogs.h) that answers from a queue and records what was
// asked, so a whole user flow runs without a display and without a seam per dialog.
//
// Conventions: texts are Qt strings as shown; a cancelled choice is an empty path, an invalid
// date or false; a form's result is QDialog's (Accepted, Rejected).
#pragma once

#include "QXHooks.h"
#include "QXMessageSink.h"

#include <QColor>
#include <QDate>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QDialog;
class QFont;
class QWidget;

// What an open or save dialog asks and what the user chose. FilterIndex counts from 1.
struct TFileRequest {
    bool Save = false;
    // Several files may be chosen (open only); they come in ChosenFiles, the first also in Chosen.
    bool Multiple = false;
    QString Title;
    QString Folder;
    QString FileName;
    QString DefaultSuffix;
    // The library's "text|pattern|text|pattern" form; without a "|", Qt's "text (pattern);;…".
    QString Filter;
    int FilterIndex = 1;
    QString Chosen;
    QStringList ChosenFiles;
};

class IDialogs {
public:
    virtual ~IDialogs() = default;

    // A message box with the buttons and icon of flags (MB_YESNO | MB_ICONQUESTION …); the
    // button chosen (IDOK, IDYES, IDNO, IDCANCEL).
    virtual int Message(QWidget *parent, const QString &caption, const QString &text, unsigned flags) = 0;
    // An open or save dialog; false when cancelled, else Chosen (and FilterIndex) are set.
    virtual bool ChooseFile(QWidget *parent, TFileRequest &request) = 0;
    // A folder, starting in folder; "" when cancelled.
    virtual QString ChooseFolder(QWidget *parent, const QString &caption, const QString &folder) = 0;
    // A day on a calendar showing shown (today when invalid); invalid when cancelled.
    virtual QDate ChooseDate(QWidget *parent, const QString &caption, const QDate &shown) = 0;
    // A font starting from font, which takes the choice; false when cancelled.
    virtual bool ChooseFont(QWidget *parent, const QString &caption, QFont &font) = 0;
    // A colour starting from color, which takes the choice; false when cancelled. An empty
    // caption keeps the dialog's own.
    virtual bool ChooseColor(QWidget *parent, const QString &caption, QColor &color) = 0;
    // Runs a form modally; its result.
    virtual int RunModal(QDialog &form) = 0;
    // Shows a form and returns at once (the user works in it beside the program).
    virtual void Show(QWidget &form) = 0;
};

// The seam; its default is the Qt implementation.
TQXSeam<IDialogs *> &DialogsSeam();
IDialogs &Dialogs();
// The Qt implementation, for a double that passes some questions through.
IDialogs &QtDialogs();

// ---- the usual questions, in the words of the message box
// Yes/No with the question icon unless another is given; true for "Ano".
bool AskYesNo(QWidget *parent, const QString &caption, const QString &text, unsigned icon = MB_ICONQUESTION);
// Yes/No/Cancel with the question icon: IDYES, IDNO or IDCANCEL.
int AskYesNoCancel(QWidget *parent, const QString &caption, const QString &text);
// An "OK" box with the icon given (MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION or 0).
void ShowMessage(QWidget *parent, const QString &caption, const QString &text, unsigned icon);

// The MB_ICON… flag of a Qt message box icon.
unsigned MessageIcon(QMessageBox::Icon icon);

// The library's filter forms as Qt's list of name filters.
QStringList QtFileFilters(const QString &filter);
