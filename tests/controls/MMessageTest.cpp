#include "MMessage.h"

#include "Cp1250.h"
#include "QXAppStatus.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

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

// What the screen shows of the window now, without letting the event loop run.
QImage OnScreen(const QWidget &window)
{
    return QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage();
}

// The share of pixels in the label's line that differ from the window's background: its text.
double TextShare(const QImage &shown, const QLabel &label)
{
    const QRect line = label.geometry();
    const QRgb background = label.palette().color(QPalette::Window).rgb();
    int differ = 0;
    for (int y = line.top(); y <= line.bottom() && y < shown.height(); ++y)
        for (int x = line.left(); x <= line.right() && x < shown.width(); ++x)
            differ += shown.pixel(x, y) != background;
    return double(differ) / double(line.width() * line.height());
}

// The work behind a notice holds the event loop: the notice is on the screen, text and all,
// before the work starts, and again with each change, not black until the work ends.
TEST(MMessageTest, IsPaintedBeforeTheWorkAndAtEachChange)
{
    MessageWindow window("Probíhá načítání souboru ..."_cz);
    const QImage shown = OnScreen(*window.Form());
    ASSERT_FALSE(shown.isNull());
    const QRgb background = window.Form()->palette().color(QPalette::Window).rgb();
    EXPECT_EQ(shown.pixel(2, 2), background) << "the notice is not painted";
    const double text = TextShare(shown, *window.Form()->Zprava1);
    EXPECT_GT(text, 0.01) << "no text in the notice";
    EXPECT_LT(text, 0.9);

    window.ExtendedMessage("   vytváří se SPZ soubor ..."_cz);
    EXPECT_GT(TextShare(OnScreen(*window.Form()), *window.Form()->Zprava2), 0.01) << "the detail is not painted";
}

// While a notice is shown, changed and closed inside a command, the user's input and the
// timers wait for the command's end: a Ctrl+F4 run there would close the document the command
// holds. A timer stands for the input here: the loops that hold input hold timers too.
TEST(MMessageTest, ShowingChangingAndClosingRunNoInput)
{
    TQXAppStatus status;  // the program's window registry, which a closing form leaves
    QTimer input;
    input.setSingleShot(true);
    bool ran = false;
    QObject::connect(&input, &QTimer::timeout, [&ran] { ran = true; });
    input.start(0);
    {
        MessageWindow window("Probíhá sestavení dokumentu ..."_cz);
        window.ExtendedMessage("Posudek.pos");
        window.ProgressBarShow();
        window.Hide();
        EXPECT_FALSE(ran) << "input ran inside the command";
    }
    EXPECT_FALSE(ran);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

} // namespace
