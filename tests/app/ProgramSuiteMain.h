// The start of a suite that runs the program's windows: in the program's application object (a
// command that throws ends in its message), its dialogs Czech, the text, photo, store and
// comparables windows registered and the options handed to the features' logic, as the
// program's start does.
#pragma once

#include "CommandFailure.h"
#include "ComparablesUi.h"
#include "QXQtPlatform.h"
#include "UserDataUi.h"
#include "volby.h"

#include <gtest/gtest.h>

#include <clocale>

namespace apptest {

inline int RunProgramSuite(int argc, char **argv)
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
    // the options a case left loaded go before their data classes do, as at the program's end
    FreeOptions();
    return result;
}

}  // namespace apptest
