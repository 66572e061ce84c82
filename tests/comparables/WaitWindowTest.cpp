// The wait window: its design texts, a modal use closed by its timer, a static use that the
// timer does not close, and the factory the logic's wait windows come from.
#include "WaitWindow.h"

#include "ComparablesUi.h"
#include "Cp1250.h"
#include "DataModuleDPN.h"
#include "HookGuard.h"
#include "QXQt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(WaitWindowTest, DesignTextsAndSetTexts)
{
    TFDBPorovTrhMsg window;
    EXPECT_EQ(window.windowTitle(), ToQString(DpnWaitCaption()));
    EXPECT_EQ(window.StaticText1->text(), ToQString("Probíhá hledání vyhovujících nemovitostí ..."_cz));
    EXPECT_EQ(window.size(), QSize(316, 82));
    EXPECT_FALSE(window.Label1->isVisibleTo(&window));
    EXPECT_EQ(window.Label1->text(), QStringLiteral("100 %"));
    EXPECT_FALSE(window.Timer1->isActive());
    window.SetTexts("Probíhá mazání položek ..."_cz, "");
    EXPECT_EQ(window.StaticText1->text(), ToQString("Probíhá mazání položek ..."_cz));
    EXPECT_TRUE(window.windowTitle().isEmpty());
    window.SetPercentVisible(true);
    window.SetPercent("70 %");
    EXPECT_TRUE(window.Label1->isVisibleTo(&window));
    EXPECT_EQ(window.Label1->text(), QStringLiteral("70 %"));
}

TEST(WaitWindowTest, ModalUseEndsByItsTimerAndStaticUseStopsIt)
{
    testsupport::HookGuard guard;
    // the shortest possible stay: the test shows the closing, not the waiting
    DpnWaitRandom.Set([] { return 7u; });
    TFDBPorovTrhMsg window;
    QElapsedTimer clock;
    clock.start();
    window.ShowModalTimed(0, 5);  // 0 + 7 mod 5 = 2 ms
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.Timer1->interval(), 2);
    EXPECT_LT(clock.elapsed(), 5000);

    window.Timer1->start(1);
    window.FormStaticShow();
    EXPECT_FALSE(window.Timer1->isActive());
    EXPECT_TRUE(window.isVisible());
    QApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    window.FormStaticHide();
    EXPECT_FALSE(window.isVisible());
}

TEST(WaitWindowTest, RegisteredFactoryMakesTheWindow)
{
    testsupport::HookGuard guard;
    RegisterComparablesWindows();
    std::unique_ptr<IDpnWaitWindow> window = NewDpnWaitWindow();
    auto *dialog = dynamic_cast<TFDBPorovTrhMsg *>(window.get());
    ASSERT_NE(dialog, nullptr);
    TDataModuleDPN module;
    DpnWaitWindowFactory.Set(&NewQtDpnWaitWindow);
    module.ShowWaitWindow("Probíhá ověřování přihlašovacích údajů ..."_cz, true);
    auto *shown = dynamic_cast<TFDBPorovTrhMsg *>(module.WaitWindow());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->Label1->text(), QStringLiteral("0 %"));
    EXPECT_TRUE(shown->Label1->isVisibleTo(shown));
    module.ipsSOAPS1Transfer(1, 40);
    EXPECT_EQ(shown->Label1->text(), QStringLiteral("70 %"));
    module.HideWaitWindow();
    EXPECT_EQ(module.WaitWindow(), nullptr);
}

}  // namespace
