// The controls suite needs a QApplication (offscreen) for its widget tests.
#include "SaneTestBackend.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>

extern "C" const char *__lsan_default_suppressions()
{
    return testsupport::kSaneTestLeak;
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
