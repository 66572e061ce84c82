// The main window's tool bars: every button a picture of the same size with its caption as the
// tool tip, and both bars whole in a window 1280 pixels wide (no "»" panel over the format bar).
#include "Cp1250.h"
#include "MMainWindow.h"
#include "MainMenu.h"
#include "QXQt.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QRect>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

TEST(ToolBarsTest, EveryButtonIsAPictureWithItsCaptionAsTheTip)
{
    TFMainWindow w;
    int buttons = 0;
    for (auto table : {ToolBar1Table(), ToolBar2Table()})
        for (const TToolButtonDef &def : table) {
            if (!def.Name || def.Kind != 0)
                continue;
            SCOPED_TRACE(def.Name);
            QAction *action = w.Action(ToQString(def.Name));
            ASSERT_TRUE(action);
            EXPECT_FALSE(action->icon().isNull());
            EXPECT_FALSE(action->icon().pixmap(24, 24).isNull());
            const QString caption = ToQString(def.Hint).trimmed();
            EXPECT_EQ(action->toolTip(), caption.isEmpty() ? ToQString("Nový odhad"_cz) : caption);
            QToolButton *shown = nullptr;
            for (QToolButton *b : w.findChildren<QToolButton *>())
                if (b->defaultAction() == action)
                    shown = b;
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->toolButtonStyle(), Qt::ToolButtonIconOnly);
            ++buttons;
        }
    EXPECT_GE(buttons, 25);
    // the text store's buttons are told from the clipboard's
    EXPECT_NE(w.Action(QStringLiteral("BCut"))->icon().pixmap(24, 24).toImage(),
              w.Action(QStringLiteral("BCutz"))->icon().pixmap(24, 24).toImage());
    EXPECT_TRUE(ToolButtonPicture("NoSuchButton").isNull());
}

// A picture without a theme icon is drawn when asked for, at the size asked for, and greyed
// for a disabled button.
TEST(ToolBarsTest, DrawnPicturesTakeTheSizeAskedForAndGreyWhenDisabled)
{
    const QIcon icon = ToolButtonPicture("BCutz");  // no theme icon: always drawn
    ASSERT_FALSE(icon.isNull());
    for (int side : {16, 22, 24, 32, 48}) {
        SCOPED_TRACE(side);
        const QPixmap normal = icon.pixmap(QSize(side, side), 1.0);
        EXPECT_EQ(normal.size(), QSize(side, side));
        EXPECT_NE(icon.pixmap(QSize(side, side), 1.0, QIcon::Disabled).toImage(), normal.toImage());
    }
}

// The drawn tile's mark, of one character or two, is there and stays inside the tile's edge.
TEST(ToolBarsTest, DrawnMarksStayInsideTheirTiles)
{
    for (const char *name : {"BCutz", "BCopyz", "ToolButton39", "ToolButton1", "ToolButton42"}) {
        for (int side : {16, 24, 48}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(side));
            const QImage image = ToolButtonPicture(name).pixmap(QSize(side, side), 1.0).toImage().convertToFormat(
                QImage::Format_ARGB32);
            QRect mark;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    if (const QRgb c = image.pixel(x, y); qAlpha(c) > 200 && qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200)
                        mark |= QRect(x, y, 1, 1);
            ASSERT_FALSE(mark.isEmpty());
            const int edge = side / 8;
            EXPECT_GE(mark.left(), edge);
            EXPECT_GE(mark.top(), edge);
            EXPECT_LT(mark.right(), side - edge);
            EXPECT_LT(mark.bottom(), side - edge);
            EXPECT_GE(mark.height(), side / 4);
        }
    }
}

// Tiles of one size share their rounded shape: each is still its own colour in the shape only,
// and drawing others in between leaves a tile as it was (no colour or mark of another in it).
TEST(ToolBarsTest, TilesOfOneSizeAreEachTheirOwn)
{
    const char *const names[] = {"BCutz", "ToolButton39", "BCopyz", "ToolButton42", "ToolButton1"};
    for (int side : {16, 24, 48}) {
        std::vector<QImage> first;
        for (const char *name : names)
            first.push_back(ToolButtonPicture(name).pixmap(QSize(side, side), 1.0).toImage().convertToFormat(QImage::Format_ARGB32));
        for (std::size_t i = 0; i < std::size(names); ++i) {
            SCOPED_TRACE(std::string(names[i]) + " " + std::to_string(side));
            const QImage &image = first[i];
            // the shape's rounded corners stay clear, its edge is the tile's colour, whole
            EXPECT_LT(qAlpha(image.pixel(0, 0)), 128);
            EXPECT_LT(qAlpha(image.pixel(side - 1, side - 1)), 128);
            const QRgb edge = image.pixel(1, side / 2);
            EXPECT_EQ(qAlpha(edge), 255);
            if (i > 0) {
                EXPECT_NE(edge, first[i - 1].pixel(1, side / 2)) << "the colour of the tile before";
            }
            EXPECT_EQ(ToolButtonPicture(names[i]).pixmap(QSize(side, side), 1.0).toImage().convertToFormat(QImage::Format_ARGB32),
                      image);
        }
    }
}

TEST(ToolBarsTest, BarsFitAWindowOf1280Pixels)
{
    TFMainWindow w;
    w.resize(1280, 800);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 30000));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    int bars = 0;
    for (QToolBar *bar : w.findChildren<QToolBar *>()) {
        if (!bar->isVisible())
            continue;
        ++bars;
        SCOPED_TRACE(bar->objectName().toStdString());
        QToolButton *more =
            bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly);
        EXPECT_TRUE(!more || !more->isVisible()) << "buttons hidden behind the bar's extension";
        EXPECT_LE(bar->geometry().right(), 1280);
    }
    EXPECT_EQ(bars, 2);
    if (const char *shots = std::getenv("VALMERO_SCREENSHOTS"))
        w.grab().save(QString::fromUtf8(shots) + QStringLiteral("/toolbars-1280.png"));
}
