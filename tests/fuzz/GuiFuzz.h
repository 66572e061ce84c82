// The start of the fuzz targets that decode pictures with Qt: a GUI application on the
// offscreen platform. It defines the process's entry points, so only the target's one source
// includes it.
#pragma once

#include <QByteArray>
#include <QGuiApplication>

// fontconfig keeps its caches until the process ends; that is not ours to free.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libfreetype\n";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}
