// A picture of a window for looking at it: kept as <name>.png when VALMERO_SHOT names a folder.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdlib>

inline void Shot(QWidget *w, const char *name)
{
    if (const char *dir = std::getenv("VALMERO_SHOT"))
        w->grab().save(QString::fromUtf8(dir) + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png"));
}
