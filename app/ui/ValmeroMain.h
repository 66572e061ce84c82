// The program Valmero: entry, start-up and shut-down around the main window.
#pragma once

#include <QString>

class TFMainWindow;

// The whole program: single instance, start-up, message loop, shut-down. Returns the exit
// code.
int RunValmero(int argc, char **argv);

// Start-up steps after the main window exists: placement, registry values, "version.ini",
// options, program parameters, menus by the installed files, autosave timer. Throws the
// library's exceptions (a folder that cannot be written); the caller shows them and ends.
void InitApplication(TFMainWindow &window);
// Shut-down after the message loop: recovery folder, MRU list and options saved, temporary
// folder emptied. Errors are shown, not thrown: nothing must stop the remaining steps.
void DoneApplication(TFMainWindow &window);

// Opens a document handed over on the command line or by a second start.
void OpenDocumentPath(TFMainWindow &window, const QString &path);
