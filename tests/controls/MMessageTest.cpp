#include "MMessage.h"

#include "Cp1250.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace
{

TEST(MMessageTest, ShowsUpdatesProgressAndRestoresTheCursorOnce)
{
    QApplication::setOverrideCursor(Qt::IBeamCursor); // what the program showed before
    {
        MessageWindow window("Probíhá načítání souboru"_cz, Qt::WaitCursor);
        ASSERT_NE(window.Form(), nullptr);
        EXPECT_TRUE(window.Form()->isVisible());
        EXPECT_EQ(window.Form()->windowTitle(), QString::fromUtf8("Zpráva programu Valmero"));
        EXPECT_EQ(window.Form()->Zprava1->text(), QString::fromUtf8("Probíhá načítání souboru"));
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        EXPECT_EQ(window.Form()->Zprava2->height(), 0);

        window.ProgressBarShow();
        EXPECT_FALSE(window.Form()->ProgressBar1->isHidden());
        EXPECT_EQ(window.Form()->ProgressBar1->value(), 0);
        window.ProgressBarPosition(40);
        EXPECT_EQ(window.Form()->ProgressBar1->value(), 40);
        window.ExtendedMessage("Posudek.pos");
        EXPECT_EQ(window.Form()->Zprava2->height(), window.Form()->Zprava1->height());
        window.ProgressBarHide();
        EXPECT_TRUE(window.Form()->ProgressBar1->isHidden());

        window.Hide();
        EXPECT_EQ(window.Form(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::IBeamCursor);
        window.Hide();
    }
    ASSERT_NE(QApplication::overrideCursor(), nullptr); // not restored a second time
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(MMessageTest, DetailLineAndNoCursorChange)
{
    MessageWindow window("Ukládání"_cz, "C:/posudky/a.pos");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(window.Form()->Zprava2->text(), QStringLiteral("C:/posudky/a.pos"));
    EXPECT_EQ(window.Form()->Zprava2->height(), window.Form()->Zprava1->height());
}

} // namespace
