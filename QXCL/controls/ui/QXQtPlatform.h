// What the Qt program installs into the control library at start-up: message boxes
// shown with QMessageBox, the system colours of the application palette and the window
// side of the document framework.
#pragma once

class QApplication;
class QMessageBox;
class TQXAppStatus;

// Qt's own dialogs (open, save, print, calendars) speak Czech through Qt's translations, and
// every message box, the program's or Qt's, answers with the Czech buttons "Ano", "Ne",
// "Storno", "OK". False when Qt's Czech translation is not installed (the buttons are Czech
// even then).
bool InstallCzechDialogs(QApplication &app);
// The Czech texts of a message box's standard buttons.
void CzechButtons(QMessageBox &box);

// The library's message boxes (QXMessageBox) go to Dialogs(): modal QMessageBoxes unless a test
// put its double there.
void InstallQtMessageSink();
// TQXConfig::SetDefaults then reads its system colours from the application palette.
void InstallQtSystemColors();
// The notice shown while a document is read becomes the message window, and the status
// asks Qt whether the program is the active application. Forms are the document windows
// (TQXForm implements TQXAppWindow).
void InstallQtDocumentServices(TQXAppStatus &status);
