// Whatever a command throws ends at the command: a click whose handler throws, and a menu
// command of the main window, each end in a Czech message, and the program goes on.
#include "CommandFailure.h"

#include "Cp1250.h"
#include "MMainWindow.h"
#include "QXException.h"
#include "QXMessageSink.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "LeaksIgnored.h"


#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Box {
    std::string Caption, Text;
};

class CommandFailureTest : public ::testing::Test {
protected:
    CommandFailureTest()
        : FSink([this](const TQXString &text, const TQXString &caption, unsigned flags) {
              Boxes.push_back({QXToUtf8(caption), QXToUtf8(text)});
              return QXDefaultButton(flags);
          })
    {
    }

    std::vector<Box> Boxes;
    TQXMessageSinkGuard FSink;
};

struct Case {
    const char *Name;
    std::function<void()> Throw;
    std::string Text;  // the start of the message
    size_t Longest;    // the message's length at most
};

std::vector<Case> Cases()
{
    return {
        {"the program's own", [] { throw EQXException("Seznam nemůže mít více než 65535 prvků"_cz); },
         "Seznam nemůže mít více než 65535 prvků", 100},
        {"no memory", [] { throw std::bad_alloc(); }, "Příkaz nebyl dokončen: pro jeho provedení není dost paměti.", 100},
        {"a library's", [] { throw std::runtime_error(std::string(4u << 20, 'x')); },
         "Příkaz nebyl dokončen kvůli vnitřní chybě programu: xxx", 500},
        {"anything", [] { throw 42; }, "Příkaz nebyl dokončen kvůli neznámé chybě programu.", 100},
    };
}

TEST_F(CommandFailureTest, AClickThatThrowsEndsInAMessage)
{
    ASSERT_NE(dynamic_cast<TValmeroApplication *>(QCoreApplication::instance()), nullptr);
    // Qt's own frames are left by the exception without their clean-up: the few bytes of its
    // event bookkeeping stay, the price of a failed command instead of the program's end
    const testsupport::LeaksIgnored qtFrames;
    for (const Case &c : Cases()) {
        SCOPED_TRACE(c.Name);
        Boxes.clear();
        QPushButton button;
        int clicks = 0;
        bool fail = true;
        QObject::connect(&button, &QPushButton::clicked, [&] {
            ++clicks;
            if (fail)
                c.Throw();
        });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Caption, "Nastala výjimka");
        EXPECT_EQ(Boxes[0].Text.rfind(c.Text, 0), 0u) << Boxes[0].Text.substr(0, 200);
        EXPECT_LE(Boxes[0].Text.size(), c.Longest);
        // the button works on
        fail = false;
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(clicks, 2);
        EXPECT_EQ(Boxes.size(), 1u);
    }
}

TEST_F(CommandFailureTest, AMenuCommandThatThrowsEndsInAMessage)
{
    TFMainWindow window;
    for (const Case &c : Cases()) {
        SCOPED_TRACE(c.Name);
        Boxes.clear();
        window.SetHandler(QStringLiteral("EditProfileClick"), c.Throw);
        window.findChild<QAction *>(QStringLiteral("EditProfileShortcut"))->trigger();
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text.rfind(c.Text, 0), 0u) << Boxes[0].Text.substr(0, 200);
        EXPECT_LE(Boxes[0].Text.size(), c.Longest);
    }
}

#ifndef NDEBUG
// The hidden test command of debug builds ends in the program's exception message with its text.
TEST_F(CommandFailureTest, TestExceptionCommandShowsItsText)
{
    TFMainWindow window;
    window.Action(QStringLiteral("Error1"))->trigger();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].Text.find("Testovací vyjímka pro testování funkce knihovny EurekaLog!"), std::string::npos)
        << Boxes[0].Text.substr(0, 200);
}
#endif

}  // namespace
