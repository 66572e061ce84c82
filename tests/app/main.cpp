// The shell suite needs a QApplication (offscreen) for its window tests.
#include "CommandFailure.h"
#include "ComparablesUi.h"
#include "QXQtPlatform.h"
#include "UserDataUi.h"
#include "volby.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // the program's application object: a command that throws ends in its message
    TValmeroApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // the program's dialogs speak Czech, as the program installs them
    InstallCzechDialogs(app);
    // the text, photo, store and comparables windows, as the program registers them
    RegisterUserDataWindows();
    RegisterComparablesWindows();
    // the options, as the program hands them to the features' logic
    OptionsGroupLookup.Set(&GetOptionsGroup);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // the options a case left loaded go before their data classes do, as at the program's end
    FreeOptions();
    return result;
}
