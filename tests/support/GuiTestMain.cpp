// The main of the suites that render reports to PDF, which lays out text: it needs a
// QGuiApplication (offscreen unless the environment names a platform).
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <clocale>

// fontconfig keeps its caches until the process ends; that is not ours to free.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Qt takes the environment's locale; the program keeps C numbers, as its own main does
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
