// Page control keys and tab undo, panel client area, scroll box wheel, memo lines, status
// panels and pop-up menu sizes.
#include "ControlsTestSupport.h"

#include "QXBarsModel.h"
#include "QXContainers.h"
#include "QXUndoStack.h"
#include "RPCustomFrame.h"
#include "RPForm.h"

#include "Cp1250.h"
#include "QXQt.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QKeyEvent>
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

// A stand-in for the rich-text field, found by its kind tag.
class TTypedField : public TQXControl<QLineEdit>
{
  public:
    explicit TTypedField(QWidget *parent) : TQXControl<QLineEdit>(parent) { Tag = QXTAG_RICHTEXT; }
};

TEST(QXPageControlTest, TypingOnTheTabsGoesToThePagesRichText)
{
    TQXForm form;
    form.resize(300, 200);
    auto *pages = new TQXPageControl(&form);
    pages->setGeometry(0, 0, 300, 200);
    auto *plain = new QWidget;
    auto *other = new QLineEdit(plain); // not a rich-text field
    pages->addTab(plain, QStringLiteral("Bez textu"));
    auto *page = new QWidget;
    auto *direct = new TTypedField(page);
    auto *frame = new TQXCustomFrame(&form, page);
    auto *inFrame = new TTypedField(frame);
    pages->addTab(page, QStringLiteral("Text"));
    ASSERT_TRUE(ShowActive(&form));

    pages->setFocus();
    QTest::keyClicks(pages, QStringLiteral("x"));
    EXPECT_EQ(pages->PageRichText(), nullptr);
    EXPECT_TRUE(other->text().isEmpty());
    pages->setCurrentIndex(1);
    // The field directly on the page comes first in creation order.
    EXPECT_EQ(pages->PageRichText(), direct);
    pages->setFocus();
    // QTest types only ASCII; a Czech letter arrives as the platform sends it.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("š"));
    QApplication::sendEvent(pages, &typed);
    EXPECT_TRUE(direct->hasFocus());
    EXPECT_EQ(direct->text(), QStringLiteral("š"));
    // Without it, the one inside the frame lying on the page.
    delete direct;
    EXPECT_EQ(pages->PageRichText(), inFrame);
    pages->setFocus();
    QTest::keyClicks(pages, QStringLiteral("a"));
    EXPECT_EQ(inFrame->text(), QStringLiteral("a"));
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

TEST(QXPageControlTest, TabsInTheColoursOfTheirStateAndTheFocus)
{
    // the look by state, and the fixed colours without a configuration
    TQXConfig config;
    config.TabColor = 0x111111;
    config.TabFontColor = 0x222222;
    config.ActiveTabColor = 0x333333;
    config.FocusedTabColor = 0x444444;
    config.ActiveTabFontColor = 0x555555;
    struct {
        const TQXConfig *Config;
        bool Active, Focused;
        TColor Background, Text;
        bool FontColor;
    } cases[] = {
        {&config, false, false, 0x111111, 0x222222, true}, {&config, false, true, 0x111111, 0x222222, true},
        {&config, true, false, 0x333333, 0x555555, true},  {&config, true, true, 0x444444, 0x555555, true},
        {nullptr, false, true, 0xA0A0A0, 0, false},        {nullptr, true, true, 0x00A0A0, 0, false},
    };
    for (const auto &c : cases) {
        const TQXTabLook look = TabLook(c.Config, c.Active, c.Focused);
        EXPECT_EQ(look.Background, c.Background) << c.Active << c.Focused;
        EXPECT_EQ(look.FontColor, c.FontColor);
        if (c.FontColor) {
            EXPECT_EQ(look.Text, c.Text);
        }
    }

    // on a form: the active tab turns to the focused colour while the tabs have the focus
    TQXForm form;
    form.resize(300, 200);
    auto *pages = new TQXPageControl(&form);
    pages->setGeometry(0, 0, 300, 150);
    pages->addTab(new QLabel(QStringLiteral("a")), QStringLiteral("První"));
    pages->addTab(new QLabel(QStringLiteral("b")), QStringLiteral("Druhá"));
    auto *other = new QLineEdit(&form);
    other->setGeometry(0, 160, 100, 22);
    ASSERT_TRUE(ShowActive(&form));
    QTabBar *tabs = pages->findChild<QTabBar *>();
    ASSERT_NE(tabs, nullptr);
    auto faceOf = [tabs](int i) {
        const QImage shot = tabs->grab().toImage();
        const QRect r = tabs->tabRect(i);
        // beside the caption, inside the face
        return shot.pixelColor(r.left() + 4, r.center().y());
    };
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(faceOf(0), ToQColor(Globals->ActiveTabColor));
    EXPECT_EQ(faceOf(1), ToQColor(Globals->TabColor));
    pages->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(tabs->hasFocus());
    EXPECT_EQ(faceOf(0), ToQColor(Globals->FocusedTabColor));
    EXPECT_EQ(faceOf(1), ToQColor(Globals->TabColor));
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
