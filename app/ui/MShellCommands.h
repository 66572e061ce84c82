// Commands of the main window that open the shell's tool windows and imports: the options
// dialog, the municipality lexicon and the import of an old Agrovia land file.
#pragma once

#include "QXString.h"

#include <QString>

#include <string>

class QObject;
class TFMainWindow;
class TQXReview;

// Installs "Options1Click", "LexikonClick" and "ImportAGVsouboru1Click".
void InstallShellToolCommands(TFMainWindow &window);

// One item per import plug-in listed under "Software\KORVEL\Filtry" of the machine registry
// (values "Name" and "Path", at most 20) in the submenu "Import ...".
void InstallImportFilters(TFMainWindow &window);
// Adds one plug-in item; false when the 20 slots are taken.
bool AddImportFilter(TFMainWindow &window, const QString &caption, const std::string &path);
// The click of a plug-in item: runs the plug-in and opens the appraisal it made; "Import se
// nezdařil." when it fails or its record cannot be read; nothing when it cannot be loaded.
void ImportFilterClick(TFMainWindow &window, QObject *sender);

// Reads the AGV file and opens the new appraisal in its window, registered with the
// application like a new document; null when the file holds no alternative or several.
// Raises EQXException for a file that is not an old land appraisal or cannot be read.
TQXReview *ImportAgroviaFile(const TQXString &fileName);
