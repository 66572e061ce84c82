// Page control keys and tab undo, panel client area, scroll box wheel, memo lines, status
// panels and pop-up menu sizes.
#include "ControlsTestSupport.h"

#include "QXBarsModel.h"
#include "QXContainers.h"
#include "QXUndoStack.h"
#include "RPForm.h"

#include "Cp1250.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace
{

TEST(QXBarsTest, StatusPanelsMenuHeightWheelAndMemoText)
{
    EXPECT_EQ(StatusPanelAtPos({100, 50}, 99), 0);
    EXPECT_EQ(StatusPanelAtPos({100, 50}, 100), 1);
    EXPECT_EQ(StatusPanelAtPos({100, 50}, 150), -1);
    EXPECT_EQ(PopupMenuHeight(7), 112);
    // Whole notches only: +240 with increment 8 is 16 up, +60 nothing.
    EXPECT_EQ(ScrollBoxWheelPosition(100, 240, 8), 84);
    EXPECT_EQ(ScrollBoxWheelPosition(100, 60, 8), 100);
    EXPECT_STREQ(MemoWrappedText({"ab", "cd"}).ToCharPtr(), "abcd");
}

TEST(QXPageControlTest, AltArrowsAndTabUndo)
{
    TQXUndoStack stack;
    Globals->UndoStack = &stack;
    {
        TQXForm form;
        form.resize(300, 200);
        auto *pages = new TQXPageControl(&form);
        pages->setGeometry(0, 0, 300, 200);
        pages->addTab(new QLabel(QStringLiteral("a")), QStringLiteral("První"));
        pages->addTab(new QLabel(QStringLiteral("b")), QStringLiteral("Druhá"));
        ASSERT_TRUE(ShowActive(&form));
        pages->setFocus();
        QTest::keyClick(pages, Qt::Key_Right, Qt::AltModifier);
        EXPECT_EQ(pages->currentIndex(), 1);
        // On the last page Alt+Right does nothing.
        QTest::keyClick(pages, Qt::Key_Right, Qt::AltModifier);
        EXPECT_EQ(pages->currentIndex(), 1);
        // The change was recorded; undo returns to the first page.
        ASSERT_EQ(stack.UndoCount(), 1);
        EXPECT_STREQ(stack.UndoItem(0).Description, "Změna aktivní záložky"_cz);
        stack.Undo();
        EXPECT_EQ(pages->currentIndex(), 0);
        stack.Redo();
        EXPECT_EQ(pages->currentIndex(), 1);
    }
    Globals->UndoStack = nullptr;
}

TEST(QXPanelTest, ClientAreaInsideBevelsAndBorder)
{
    TQXPanel panel;
    panel.resize(100, 50);
    panel.BevelInner = bvLowered;
    panel.BevelWidth = 2;
    panel.BorderWidth = 1;
    EXPECT_EQ(panel.ClientRect(), QRect(5, 5, 90, 40));
    EXPECT_EQ(panel.Tag, QXTAG_PANEL);
}

TEST(QXScrollBoxTest, WheelScrollsByNotches)
{
    TQXScrollBox box;
    box.resize(100, 100);
    auto *content = new QWidget;
    content->resize(80, 1000);
    box.setWidget(content);
    box.show();
    box.verticalScrollBar()->setSingleStep(8);
    box.verticalScrollBar()->setValue(100);
    QWheelEvent up(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(box.viewport(), &up);
    EXPECT_EQ(box.verticalScrollBar()->value(), 84);
}

TEST(QXMemoTest, TextBecomesOneLine)
{
    TQXMemo memo;
    memo.SetLines({"jedna", "dva"});
    EXPECT_EQ(memo.Lines().size(), 2u);
    memo.SetText("cely text");
    ASSERT_EQ(memo.Lines().size(), 1u);
    EXPECT_STREQ(memo.Lines()[0].ToCharPtr(), "cely text");
}

} // namespace
