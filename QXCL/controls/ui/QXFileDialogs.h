// Where a file dialog opens when its caller names no folder (or one that is gone): the program
// sets its appraisals' folder; unset, the dialog chooses (the working folder).
#pragma once

#include "QXHooks.h"

#include <QString>

#include <functional>

extern TQXSeam<std::function<QString()>> FileDialogFolder;

// wanted when it is an existing folder, else the folder of FileDialogFolder (empty when unset).
QString FileDialogStart(const QString &wanted = QString());
