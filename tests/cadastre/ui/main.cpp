// The cadastre windows need a QApplication (offscreen).
#include "BankUi.h"
#include "MBuildingFrames.h"
#include "SheetFixture.h"
#include "ShellStartup.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char **argv)
{
    // VALMERO_TEST_DISPLAY=1: on the display (to look at the windows under Xvfb)
    if (!qEnvironmentVariableIsSet("VALMERO_TEST_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // The bank methodology is built once per process with the pages whose windows and the land
    // variants that are registered by then: register them all before any case builds it.
    sheettest::RegisterLandMethods();
    RegisterValmero();
    RegisterCostFrames();
    RegisterBankWindows();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
