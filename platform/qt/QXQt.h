// The one crossing between Windows-1250 library text and QString.
#pragma once

#include "QXString.h"

#include <QString>

QString ToQString(const TQXString &text);
QString ToQString(const char *cp1250Text);
// Characters outside Windows-1250 become '?'.
TQXString FromQString(const QString &text);
