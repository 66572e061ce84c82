// Keys in a bank appraisal opened in the program's main window (offscreen). The shortcuts of the
// "Úpravy" menu pressed on the tabs of every page control whose page holds a rich text, as the
// user presses them after clicking the tab: each key is handled once and goes on, the text
// stays as it was, and the program is still there afterwards. F7 in a text: its message leaves
// the status bar as it was.
#include "BankUi.h"
#include "BankWindowFixture.h"
#include "HookGuard.h"
#include "ILexikon.h"
#include "MBuildingFrames.h"
#include "MHeaderFrame.h"
#include "MMainWindow.h"
#include "MPosudek.h"
#include "MVecnaTrh.h"
#include "Posudek.h"
#include "MarketUi.h"
#include "ProgramFolders.h"
#include "QXAppStatus.h"
#include "QXContainers.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXQtPlatform.h"
#include "QXRichText.h"
#include "QXSelection.h"
#include "RulesTestSupport.h"
#include "volby.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Counts the key presses that reach the control; a key that keeps coming back is stopped
// after a few rounds, so the test reports it instead of running out of stack. A shortcut its
// command takes never reaches the control.
class TKeyCounter : public QObject {
public:
    explicit TKeyCounter(QWidget *watched) : FWatched(watched) { watched->installEventFilter(this); }
    ~TKeyCounter() override { FWatched->removeEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // the modifiers' own presses come first and are not the key
        if (event->type() != QEvent::KeyPress || IsModifier(static_cast<QKeyEvent *>(event)->key()))
            return false;
        return ++Count > 8;
    }
    static bool IsModifier(int key)
    {
        return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
    }

private:
    QWidget *FWatched;
};

class EditShortcutsOnPagesTest : public banktest::MainWindowTest {
public:
    EditShortcutsOnPagesTest() : MainWindowTest()
    {
        OpenMainWindow();
        GetOptionsGroup(OG_PROGRAM)->SetBool("Required name", false);
        // what a shortcut opens (the text store, the find window) is closed again as the user would
        QObject::connect(&FCloser, &QTimer::timeout, [this] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                ++Closed;
                dialog->reject();
            }
        });
        FCloser.start(20);
    }
    ~EditShortcutsOnPagesTest() override { FCloser.stop(); }

    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    void Activate()
    {
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get(), 30000));
    }

    QTimer FCloser;
    int Closed = 0;  // dialogs closed by the test
};

TEST_F(EditShortcutsOnPagesTest, EveryEditShortcutOnEveryTabWithARichText)
{
    QGuiApplication::clipboard()->clear();
    Window->NewBQ();
    Settle();
    auto *posudek = dynamic_cast<TFPosudekBar *>(Window->ValApplication().ActiveWindow());
    ASSERT_TRUE(posudek);

    // the shortcuts as the menu carries them
    std::vector<std::pair<std::string, QKeySequence>> shortcuts;
    for (QAction *action : Window->Menu(QStringLiteral("BUpravy"))->actions())
        if (!action->shortcut().isEmpty())
            shortcuts.emplace_back(action->shortcut().toString().toStdString(), action->shortcut());
    ASSERT_FALSE(shortcuts.empty());

    std::set<std::string> tried;
    QListWidget *bar = posudek->SideBar();
    std::vector<QString> captions;
    for (int i = 0; i < bar->count(); ++i)
        captions.push_back(bar->item(i)->text());

    // each tab of each page control on the page whose page holds a rich text
    const auto tryPage = [&](const std::string &where, QWidget *page) {
        for (TQXPageControl *tabs : page->findChildren<TQXPageControl *>()) {
            if (!tabs->isVisibleTo(page))
                continue;
            for (int t = 0; t < tabs->count(); ++t) {
                if (!tabs->isTabVisible(t))
                    continue;
                tabs->setCurrentIndex(t);
                Settle();
                auto *rich = dynamic_cast<QTextEdit *>(tabs->PageRichText());
                if (!rich)
                    continue;
                const std::string name = where + " › " + tabs->tabText(t).toStdString();
                if (!tried.insert(name).second)
                    continue;
                for (const auto &[keys, sequence] : shortcuts) {
                    SCOPED_TRACE(name + ": " + keys);
                    Activate();
                    tabs->setFocus();
                    Settle();
                    const QString before = rich->toPlainText();
                    TKeyCounter counter(tabs);
                    QTest::keySequence(tabs, sequence);
                    Settle();
                    // once from the user, at most once more on its way up from the text
                    EXPECT_LE(counter.Count, 2);
                    EXPECT_EQ(rich->toPlainText(), before);

                    // the system types Ctrl+letter as its control code; sent straight to the
                    // page control, as when no command takes the shortcut
                    const QKeyCombination combo = sequence[0];
                    const int key = combo.key();
                    if (key < Qt::Key_A || key > Qt::Key_Z || !(combo.keyboardModifiers() & Qt::ControlModifier))
                        continue;
                    TKeyCounter typed(tabs);
                    QKeyEvent press(QEvent::KeyPress, key, combo.keyboardModifiers(),
                                    QString(QChar(char16_t(key - Qt::Key_A + 1))));
                    QCoreApplication::sendEvent(tabs, &press);
                    Settle();
                    EXPECT_LE(typed.Count, 2);
                    EXPECT_EQ(rich->toPlainText(), before);
                }
            }
        }
    };

    for (const QString &caption : captions) {
        for (int i = 0; i < bar->count(); ++i)
            if (bar->item(i)->text() == caption)
                Q_EMIT bar->itemClicked(bar->item(i));
        Settle();
        QWidget *page = posudek->CurrentPage();
        ASSERT_TRUE(page);
        const std::string where = caption.toStdString();
        auto *section = dynamic_cast<TFVecnaTrh *>(page);
        if (!section) {
            tryPage(where, page);
            continue;
        }
        // a valuation page shows its method's frame once a variant is chosen: every one of them
        std::vector<int64_t> variants;
        for (const SelItem *item = section->FHeaderFrame1->VarSelection->Params(); item && item->id != SEL_TABLE_END;
             ++item)
            variants.push_back(item->id);
        for (int64_t id : variants) {
            section->FHeaderFrame1->VarSelection->Choose(id);
            Settle();
            if (QWidget *frame = section->MethodFrame())
                tryPage(where + " (" + frame->metaObject()->className() + ")", frame);
        }
    }
    // the pages where the user met the keys
    const auto seen = [&](const char *start) {
        for (const std::string &name : tried)
            if (name.rfind(start, 0) == 0 && name.find("Popis") != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(seen("Věcná hodnota")) << ::testing::PrintToString(tried);
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

// F7 in a rich text: the spelling check's message comes and goes; the status bar keeps the
// appraisal's values and the text tools.
TEST_F(EditShortcutsOnPagesTest, SpellCheckMessageLeavesTheStatusBarAsItWas)
{
    Window->NewBQ();
    Settle();
    auto *posudek = dynamic_cast<TFPosudekBar *>(Window->ValApplication().ActiveWindow());
    ASSERT_TRUE(posudek);
    QListWidget *bar = posudek->SideBar();
    for (int i = 0; i < bar->count(); ++i)
        if (bar->item(i)->text() == QString::fromUtf8("Místopis"))
            Q_EMIT bar->itemClicked(bar->item(i));
    Settle();
    QWidget *page = posudek->CurrentPage();
    ASSERT_TRUE(page);
    TQXRichText *rich = nullptr;
    for (TQXRichText *r : page->findChildren<TQXRichText *>())
        if (!rich && r->isVisibleTo(page) && !r->isReadOnly())
            rich = r;
    ASSERT_TRUE(rich);
    Activate();
    rich->setFocus();
    QTest::keyClicks(rich, QStringLiteral("Dum"));
    Settle();
    const std::string before = apptest::StatusPanelTexts(*Window);
    ASSERT_NE(before.find("VH celk. ="), std::string::npos) << before;

    Closed = 0;
    QTest::keyClick(rich, Qt::Key_F7);
    Settle();
    EXPECT_EQ(Closed, 1);
    Activate();
    Settle();
    EXPECT_EQ(apptest::StatusPanelTexts(*Window), before);
}

}  // namespace
