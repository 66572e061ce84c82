// Start-up and shut-down of the shell around the main window, and the registration of the
// program's classes.
#pragma once

#include <QString>

class TFMainWindow;

// What RunValmero does once the main window exists: the program's title and its services in
// the control library (message boxes shown on screen and waiting for the answer, the
// palette's colours, the keyring, the notices of the document windows), InitApplication, the
// window shown, "END" queued for the launcher and the features' start-up modules after it. A failed start-up is shown, the options are
// freed and the result is false.
bool StartValmero(TFMainWindow &window);

// Start-up steps after the main window exists: placement, registry values, "version.ini",
// options, program parameters, menus by the installed files, autosave timer. Throws the
// library's exceptions (a folder that cannot be written); the caller shows them and ends.
void InitApplication(TFMainWindow &window);
// Shut-down after the message loop: recovery folder, MRU list and options saved, temporary
// folder emptied. Errors are shown, not thrown: nothing must stop the remaining steps.
void DoneApplication(TFMainWindow &window);

class TQXAppStatus;
// Writes "Options.dat" now, with the recent-file list of status when one is given, so that
// confirmed settings and the list outlive a process that is killed. A failure is shown when
// report; the result is false then.
bool StoreSettings(const TQXAppStatus *status, bool report = true);

// Opens a document handed over on the command line or by a second start.
void OpenDocumentPath(TFMainWindow &window, const QString &path);

// Clears the main window's report engine.
void ClearMainReporter();
// Registration of the program's classes, methods and exporters, in subsystem order.
void RegisterValmero();
