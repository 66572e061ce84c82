// What the Qt program installs into the control library at start-up: message boxes
// shown with QMessageBox, the system colours of the application palette and the window
// side of the document framework.
#pragma once

class TQXAppStatus;

// The library's message boxes (QXMessageBox) become modal QMessageBoxes.
void InstallQtMessageSink();
// TQXConfig::SetDefaults then reads its system colours from the application palette.
void InstallQtSystemColors();
// The notice shown while a document is read becomes the message window, and the status
// asks Qt whether the program is the active application. Forms are the document windows
// (TQXForm implements TQXAppWindow).
void InstallQtDocumentServices(TQXAppStatus &status);
