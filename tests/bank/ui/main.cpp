// The shell suite needs a QApplication (offscreen) for its window tests.
#include "ComparablesUi.h"
#include "QXQtPlatform.h"
#include "SaneTestBackend.h"
#include "UserDataUi.h"
#include "volby.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>

// the attachment dialog's document page scans through SANE's test backend
extern "C" const char *__lsan_default_suppressions()
{
    return testsupport::kSaneTestLeak;
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // the program's dialogs speak Czech, as the program installs them
    InstallCzechDialogs(app);
    // the text, photo, store and comparables windows, as the program registers them
    RegisterUserDataWindows();
    RegisterComparablesWindows();
    // the options, as the program hands them to the features' logic
    OptionsGroupLookup.Set(&GetOptionsGroup);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
