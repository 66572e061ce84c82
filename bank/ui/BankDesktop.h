// What the bank's pages hand to the desktop: a file opened in the program the desktop has for
// it, a PDF sent to the printer, a file chosen in the desktop's dialog. Tests put their own in.
#pragma once

#include "QXHooks.h"

#include <QString>

#include <functional>
#include <string>

class QWidget;

// Opens the file (UTF-8 path) through the desktop's opener; false when none took it.
TQXSeam<std::function<bool(const std::string &path)>> &BankOpenFile();
// Sends a PDF file to the default printer (CUPS "lp", the path as one argument); false when the
// job could not be started.
TQXSeam<std::function<bool(const std::string &path)>> &BankPrintPdf();
// The open dialog (Dialogs()): a file to read or "" when cancelled. filter in the form "text|*.ext".
QString BankAskFile(QWidget *parent, const QString &caption, const QString &filter);

// "text|*.ext" as Qt writes a filter: "text (*.ext)"; the pattern is also given in upper case.
QString BankQtFilter(const QString &filter);
