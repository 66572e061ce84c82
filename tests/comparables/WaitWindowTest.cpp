// The wait window: its design texts, a modal use closed by its timer, a static use that the
// timer does not close, and the factory the logic's wait windows come from.
#include "WaitWindow.h"

#include "ComparablesUi.h"
#include "Cp1250.h"
#include "DataModuleDPN.h"
#include "HookGuard.h"
#include "QXQt.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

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
    // its return is the event: nothing else ends the modal loop
    window.ShowModalTimed(0, 5);  // 0 + 7 mod 5 = 2 ms
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.Timer1->interval(), 2);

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

// A deposit call's window offers "Přerušit": shown while a stop is offered, modal then (the
// user's input reaches it alone while the call paints it), one click asks for one stop, and
// the next use of the window starts without it.
TEST(WaitWindowTest, StopButtonWhileAStopIsOffered)
{
    testsupport::HookGuard guard;
    DpnWaitWindowFactory.Set(&NewQtDpnWaitWindow);
    TDataModuleDPN module;
    int stops = 0;
    for (int use = 0; use < 2; ++use) {
        module.ShowWaitWindow("Vyhledávají se vhodné nemovitosti"_cz, true);
        auto *shown = dynamic_cast<TFDBPorovTrhMsg *>(module.WaitWindow());
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(shown->StopButton->isVisibleTo(shown)) << use;
        EXPECT_EQ(shown->windowModality(), Qt::NonModal) << use;
        module.OfferStop([&stops] { ++stops; });
        EXPECT_TRUE(shown->isVisible()) << use;
        EXPECT_TRUE(shown->StopButton->isVisibleTo(shown)) << use;
        EXPECT_EQ(shown->StopButton->text(), ToQString("Přerušit"_cz));
        EXPECT_EQ(shown->windowModality(), Qt::ApplicationModal) << use;
        EXPECT_TRUE(shown->rect().contains(shown->StopButton->geometry())) << use;
        // a picture of the window for looking at it (VALMERO_FRAME_SHOTS names the folder)
        if (const char *folder = std::getenv("VALMERO_FRAME_SHOTS"))
            shown->grab().save(QString::fromUtf8(folder) + QStringLiteral("/dpn-wait-stop.png"));
        shown->StopButton->click();
        shown->StopButton->click();  // disabled after the first
        EXPECT_EQ(stops, use + 1);
        module.HideWaitWindow();
    }
}

}  // namespace
