// The monkey runs in the program's own application object, so that what a command lets out
// ends as the program ends it: in its message.
#include "CommandFailure.h"
#include "ComparablesUi.h"
#include "QXQtPlatform.h"
#include "SaneTestBackend.h"
#include "UserDataUi.h"
#include "volby.h"

#include <gtest/gtest.h>

#include <clocale>

// the scanner's pages scan through SANE's test backend
extern "C" const char *__lsan_default_suppressions()
{
    return testsupport::kSaneTestLeak;
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TValmeroApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    InstallCzechDialogs(app);
    RegisterUserDataWindows();
    RegisterComparablesWindows();
    OptionsGroupLookup.Set(&GetOptionsGroup);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    FreeOptions();
    return result;
}
