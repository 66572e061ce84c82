// Paste and copy through the keys and the main menu, on every kind of text control, with the
// clipboard empty and with data: an X11 clipboard without an owner hands over data without a
// single format, which Qt's own paste does not survive.
#include "HookGuard.h"
#include "MMainWindow.h"
#include "MTextEditor.h"
#include "ProgramFolders.h"
#include "QXAppStatus.h"
#include "QXMessageSink.h"
#include "QXMultiLineEdit.h"
#include "QXRichText.h"
#include "volby.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class ClipboardCommandsTest : public ::testing::Test {
protected:
    ClipboardCommandsTest()
        : FSink([](const TQXString &, const TQXString &, unsigned flags) { return QXDefaultButton(flags); })
    {
        FreeOptions();
        Window = apptest::OpenProgramMainWindow(QSize(1000, 700));
        Window->Action(QStringLiteral("BNewDoc"))->trigger();
        auto *editor = dynamic_cast<TFTextEditor *>(Window->ValApplication().ActiveWindow());
        EXPECT_TRUE(editor);
        Rich = editor ? editor->Editor() : nullptr;
        QCoreApplication::processEvents();
    }
    ~ClipboardCommandsTest() override
    {
        QGuiApplication::clipboard()->clear();
        apptest::CloseDocumentWindows(*Window);
        Window.reset();
        FreeOptions();
        Globals->SetDefaults();
    }

    static void SetEmptyClipboard() { QGuiApplication::clipboard()->setMimeData(new QMimeData); }

    // The entry of the "Úpravy" menu chosen as the user chooses it: the menu takes the focus
    // from the text while it is open and gives it back before the command runs.
    void ChooseFromMenu(const char *action)
    {
        QMenu *menu = Window->Menu(QStringLiteral("BUpravy"));
        ASSERT_TRUE(menu);
        QAction *entry = Window->Action(QString::fromLatin1(action));
        QTimer::singleShot(0, menu, [menu, entry] {
            menu->setActiveAction(entry);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        menu->exec(Window->mapToGlobal(QPoint(10, 10)));
        QCoreApplication::processEvents();
    }

    void Menu(const char *action)
    {
        Window->Action(QString::fromLatin1(action))->setEnabled(true);
        Window->Action(QString::fromLatin1(action))->trigger();
        QCoreApplication::processEvents();
    }

    testsupport::HookGuard FHooks;
    apptest::ProgramFolders FFolders;
    TQXMessageSinkGuard FSink;
    std::unique_ptr<TFMainWindow> Window;
    TQXRichText *Rich = nullptr;
};

TEST_F(ClipboardCommandsTest, AnEmptyClipboardPastesNothingIntoAnyTextControl)
{
    ASSERT_TRUE(Rich);
    // the other kinds in a window of their own, as the dialogs hold them
    QWidget dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *plain = new QPlainTextEdit(&dialog);
    auto *text = new QTextEdit(&dialog);
    auto *memo = new TQXMultiLineEdit(&dialog);
    for (QWidget *w : {static_cast<QWidget *>(plain), static_cast<QWidget *>(text), static_cast<QWidget *>(memo)})
        layout->addWidget(w);
    dialog.show();

    const struct {
        const char *Kind;
        QWidget *Edit;
        std::function<QString()> Text;
        bool Menu;  // the main menu's commands reach it
    } controls[] = {
        {"rich text of a text document", Rich, [this] { return Rich->toPlainText(); }, true},
        {"plain text edit", plain, [plain] { return plain->toPlainText(); }, false},
        {"text edit", text, [text] { return text->toPlainText(); }, false},
        {"multi-line edit", memo, [memo] { return memo->toPlainText(); }, true},
    };
    for (const auto &c : controls) {
        SCOPED_TRACE(c.Kind);
        QWidget *edit = c.Edit;
        edit->activateWindow();
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("abc"));
        QCoreApplication::processEvents();
        ASSERT_EQ(c.Text(), QStringLiteral("abc"));
        SetEmptyClipboard();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        if (c.Menu) {
            Window->ActiveEdit = edit;
            Menu("MPaste");
        }
        EXPECT_EQ(c.Text(), QStringLiteral("abc"));
        // with data, each way still pastes
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        if (c.Menu) {
            Window->ActiveEdit = edit;
            Menu("MPaste");
        }
        // a rich text puts its caret to the start after a paste (with the default font given back)
        QString after = c.Text();
        EXPECT_EQ(after.count(QLatin1Char('x')), c.Menu ? 3 : 2) << after.toStdString();
        EXPECT_EQ(after.remove(QLatin1Char('x')), QStringLiteral("abc"));
    }
}

TEST_F(ClipboardCommandsTest, MenuCopyTakesTheWordDoubleClickedInARichText)
{
    ASSERT_TRUE(Rich);
    Rich->setFocus();
    QTest::keyClicks(Rich, QStringLiteral("prvni druhe treti"));
    QCoreApplication::processEvents();
    QGuiApplication::clipboard()->setText(QStringLiteral("stare"));
    QTextCursor word = Rich->document()->find(QStringLiteral("druhe"));
    word.setPosition(word.selectionStart() + 2);
    const QPoint at = Rich->cursorRect(word).center();
    QTest::mouseDClick(Rich->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(Rich->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
    ASSERT_EQ(Rich->textCursor().selectedText(), QStringLiteral("druhe"));
    ChooseFromMenu("MCopy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("druhe"));

    // and the menu's paste puts it where the caret stands
    Rich->moveCursor(QTextCursor::End);
    ChooseFromMenu("MPaste");
    EXPECT_EQ(Rich->toPlainText().count(QStringLiteral("druhe")), 2) << Rich->toPlainText().toStdString();
}

}  // namespace
