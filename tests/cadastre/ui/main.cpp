// The cadastre windows need a QApplication (offscreen).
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
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
