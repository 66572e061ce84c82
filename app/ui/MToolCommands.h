// The main window's editing, tool and help commands, the zoom box, the colour buttons and the
// rich texts' context menu with spelling. Installed once by the main window.
#pragma once

#include "QXHooks.h"

#include <QString>
#include <QUrl>

#include <functional>

class QTextEdit;
class QWidget;
class TFMainWindow;

void InstallToolCommands(TFMainWindow &w);

// Opens a help page in the desktop's viewer (tests replace it); false when it could not.
extern TQXSeam<std::function<bool(const QUrl &)>> OpenHelpUrl;
// Starts a program without a shell (tests replace it); false when it could not.
extern TQXSeam<std::function<bool(const QString &program)>> StartProgram;

// Zoom of a rich text in per cent (100 when never set) and setting it.
int RichTextZoom(const QTextEdit *edit);
void SetRichTextZoom(QTextEdit *edit, int percent);

// Underlines the words the Czech dictionary rejects in a rich text (as extra selections, so
// the text itself is not touched) and keeps doing so while it is edited.
void AttachSpelling(QTextEdit *edit);
// The words currently underlined.
QStringList MarkedWords(const QTextEdit *edit);
// The rich texts' context menu at the cursor of the edit (built from BuildRTFEditMenu);
// the caller runs it. Owned by the caller.
class QMenu *CreateRTFEditMenu(QTextEdit *edit);
