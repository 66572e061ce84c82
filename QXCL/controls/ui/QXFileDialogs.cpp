#include "QXFileDialogs.h"

#include <QFileInfo>

TQXSeam<std::function<QString()>> FileDialogFolder;

QString FileDialogStart(const QString &wanted)
{
    // a folder named by a setting may be gone; the dialog would then open in the working folder
    if (!wanted.isEmpty() && QFileInfo(wanted).isDir())
        return wanted;
    return FileDialogFolder ? FileDialogFolder() : QString();
}
