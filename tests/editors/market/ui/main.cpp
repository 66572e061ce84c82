// The market frames' suite needs a QApplication (offscreen).
#include "volby.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // the options, as the program hands them to the features' logic
    OptionsGroupLookup.Set(&GetOptionsGroup);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
