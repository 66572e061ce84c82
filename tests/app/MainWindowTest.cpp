// The main window on the offscreen platform: menus from the tables, tool switches, window list.
#include "MMainWindow.h"

#include "Cp1250.h"
#include "QXAppStatus.h"
#include "QXComDef.h"
#include "QXDocument.h"
#include "QXQt.h"
#include "QXStringEdit.h"
#include "RPForm.h"
#include "TestDocument.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace {

// Flattens a menu into its texts in display order with "-" for a separator, so that one comparison
// covers entries, order and separators, and counts include the separators.
QStringList Texts(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

TEST(MainWindowTest, MenuBarCaptionAndShortcuts)
{
    TFMainWindow w;
    // The global pointer refers to the window as soon as its constructor has run.
    EXPECT_EQ(FMainWindow, &w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Valmero BQ, verze 1.11.40"));
    QStringList titles;
    for (QAction *a : w.menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("&Soubor"), ToQString("&Výstup"_cz), ToQString("Úpr&avy"_cz),
                                   ToQString("Vloži&t"_cz), ToQString("&Formát"_cz), ToQString("&Nástroje"_cz),
                                   QStringLiteral("Vo&lby"), QStringLiteral("&Okno"), ToQString("Nápo&věda"_cz)}));

    // An empty Keys string makes an empty QKeySequence, which equals the shortcut of an action
    // that has none. The rows mix menu items with tool bar entries, since Action() finds both by
    // name.
    const struct {
        const char *Name;
        const char *Keys;
        bool Enabled;
        bool Visible;
    } cases[] = {
        {"BOpen", "F3", true, true},           {"BSaveAs", "Shift+F2", true, true},
        {"MUndo", "Ctrl+Z", false, true},      {"MCutz", "Ctrl+Shift+X", true, true},
        {"EditProfile", "Ctrl+Shift+F12", false, false},  // Qt counts a hidden action as disabled
        {"MRUItem1", "", false, false},
        {"BUndo", "", false, true},            {"ComboBox1", "", false, true},
        {"QXSimpleComboBox1", "", false, true}, {"ToolButton10", "", false, false},
    };
    for (const auto &c : cases) {
        QAction *a = w.Action(QString::fromLatin1(c.Name));
        ASSERT_NE(a, nullptr) << c.Name;
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(c.Keys))) << c.Name;
        EXPECT_EQ(a->isEnabled(), c.Enabled) << c.Name;
        EXPECT_EQ(a->isVisible(), c.Visible) << c.Name;
    }
    // the hidden editor of profiles keeps its shortcut through the window
    int runs = 0;
    // The handler is registered under the name of the click handler, not of the action, so
    // triggering the separate shortcut action reaches the same function as the menu item would.
    w.SetHandler(QStringLiteral("EditProfileClick"), [&runs] { ++runs; });
    QAction *shortcut = w.findChild<QAction *>(QStringLiteral("EditProfileShortcut"));
    ASSERT_NE(shortcut, nullptr);
    EXPECT_EQ(shortcut->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F12")));
    shortcut->trigger();
    EXPECT_EQ(runs, 1);
#ifdef NDEBUG
    // The menu table lists Error1 in either build; with NDEBUG defined the window makes no action
    // for it.
    EXPECT_EQ(w.Action(QStringLiteral("Error1")), nullptr);
#else
    EXPECT_NE(w.Action(QStringLiteral("Error1")), nullptr);
#endif

    QMenu *tables = w.Menu(QStringLiteral("Tables"));
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(Texts(tables).size(), 11);
    EXPECT_EQ(Texts(tables).first(), ToQString("Vytvořit tabulku"_cz));
    EXPECT_EQ(Texts(w.Menu(QStringLiteral("BVolby"))),
              (QStringList{QStringLiteral("Nastavení"), ToQString("&Zadat certifikát"_cz), ToQString("Zobrazit &certifikát"_cz)}));
}

// Qt fires no action of a key two actions of one window claim, so every key names one action;
// a command the menus show twice under one key is that one action in both menus.
TEST(MainWindowTest, EveryKeyOfTheWindowFiresOneAction)
{
    TFMainWindow w;
    // Collects the distinct actions behind a key. Holding pointers in a set means that one action
    // placed in two menus counts once, while two actions sharing a key give a set of two and fail
    // below.
    std::map<QString, std::set<QAction *>> byKey;
    for (QAction *a : w.findChildren<QAction *>())
        // Qt disables a hidden action and passes over it (the window carries its key)
        if (a->isVisible())
            for (const QKeySequence &key : a->shortcuts())
                byKey[key.toString()].insert(a);
    // Without this check an empty map would let the loop below pass without testing anything.
    ASSERT_FALSE(byKey.empty());
    for (const auto &[key, actions] : byKey)
        EXPECT_EQ(actions.size(), 1u) << key.toStdString();

    QAction *print = w.Action(QStringLiteral("Tisk1"));
    ASSERT_NE(print, nullptr);
    // Both table names lead to the same QAction object; two objects with Ctrl+P would make the key
    // ambiguous and neither would fire.
    EXPECT_EQ(w.Action(QStringLiteral("MPrint")), print);
    EXPECT_EQ(print->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    EXPECT_TRUE(w.Menu(QStringLiteral("BSoubor"))->actions().contains(print));
    EXPECT_TRUE(w.Menu(QStringLiteral("BVystup"))->actions().contains(print));

    w.show();
    // The key goes through Qt's shortcut handling, which needs a shown window. A count of 1 rules
    // out both an ambiguous key and a handler run twice.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    int runs = 0;
    w.SetHandler(QStringLiteral("Print"), [&runs] { ++runs; });
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(runs, 1);
}

TEST(MainWindowTest, EditAndClipboardToolsFollowTheSwitches)
{
    TFMainWindow w;
    // A plain widget is enough here, because the test looks at the pointer handed back by
    // ActiveRichText() and at the state of the tools.
    QWidget editor;
    const char *edit[] = {"MUndo", "Font", "Tables", "ComboBox1", "QXSimpleComboBox1", "ToolButton12", "BRedo", "WPToolBar3"};
    w.EnableEditTools(&editor);
    EXPECT_EQ(w.ActiveRichText(), &editor);
    for (const char *name : edit)
        EXPECT_TRUE(w.Action(QString::fromLatin1(name))->isEnabled()) << name;
    w.DisableEditTools(&editor);
    // Switching the tools off for the same editor also clears the pointer, so the window keeps no
    // reference to an editor that is about to go.
    EXPECT_EQ(w.ActiveRichText(), nullptr);
    for (const char *name : edit)
        EXPECT_FALSE(w.Action(QString::fromLatin1(name))->isEnabled()) << name;

    w.DisableClipboardTools();
    for (const char *name : {"BCut", "BCopy", "BPaste", "BCutz", "BCopyz", "BPastez", "MCut", "MCopy", "MPaste", "MCutz",
                             "MCopyz", "MPastez"})
        EXPECT_FALSE(w.Action(QString::fromLatin1(name))->isEnabled()) << name;
    // Paste has a switch of its own: it comes back while cut stays off, as when the clipboard
    // holds something but nothing is selected.
    w.EnablePasteTools(true);
    EXPECT_TRUE(w.Action(QStringLiteral("MPaste"))->isEnabled());
    EXPECT_FALSE(w.Action(QStringLiteral("MCut"))->isEnabled());
}

TEST(MainWindowTest, CutAndCopyFollowASelectionMadeWithTheKeys)
{
    TFMainWindow w;
    InstallAppStateHooks();
    std::unique_ptr<TQXForm> form(CreateForm<TQXForm>());
    auto *edit = new TQXStringEdit(form.get());
    edit->setGeometry(10, 10, 200, 22);
    form->show();
    QApplication::setActiveWindow(form.get());
    // Focus and key events reach the edit reliably only once its form is the active window, so the
    // test waits for that, up to 30 seconds.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), 30000));
    // Reads the state from the menu's cut and checks that the tool bar's copy agrees, so one call
    // covers both commands and both places.
    const auto cutCopy = [&w] {
        const bool cut = w.Action(QStringLiteral("MCut"))->isEnabled();
        EXPECT_EQ(w.Action(QStringLiteral("BCopy"))->isEnabled(), cut);
        return cut;
    };
    edit->setFocus();
    EXPECT_TRUE(cutCopy()) << "an active edit is cut or copied whole";
    QTest::keyClicks(edit, QStringLiteral("Brno"));
    EXPECT_FALSE(cutCopy()) << "typing selects nothing";
    // The cursor stands after "Brno", so Shift+Left selects the "o"; Shift+Home then stretches the
    // selection to the whole word, and End without Shift drops it.
    QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_TRUE(cutCopy());
    QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_TRUE(cutCopy());
    QTest::keyClick(edit, Qt::Key_End);
    EXPECT_FALSE(cutCopy());
    form.reset();
    // Globals outlives this test, so it is put back to its defaults for the tests that follow.
    Globals->SetDefaults();
}

TEST(MainWindowTest, WindowMenuIsRebuiltOnEveryOpening)
{
    TFMainWindow w;
    QMenu *menu = w.Menu(QStringLiteral("Okno1"));
    // With no windows open the menu holds its three fixed commands and the separator after them.
    w.RebuildWindowMenu();
    EXPECT_EQ(Texts(menu), (QStringList{ToQString("&Kaskáda"_cz), ToQString("&Dlaždice"_cz),
                                        ToQString("&Uspořádat ikony"_cz), QStringLiteral("-")}));

    testsupport::TTestWindow calc(TQXString("Kalkulačka"_cz)), lexikon(TQXString("Lexikon"));
    w.ValApplication().InsertPopupWnd(&calc);
    w.ValApplication().InsertPopupWnd(&lexikon);
    w.RebuildWindowMenu();
    // The second rebuild must replace the window entries of the first. Four fixed lines, the
    // separator before the popup windows and two windows make 7; entries merely appended would
    // give 10.
    w.RebuildWindowMenu();
    const QStringList texts = Texts(menu);
    EXPECT_EQ(texts.size(), 7);
    EXPECT_EQ(texts.count(QStringLiteral("Lexikon")), 1);
    menu->actions().last()->trigger();
    EXPECT_EQ(lexikon.ShowCount, 1);
    // The two windows are locals declared after the main window and are destroyed before it, so
    // they are taken off its list first.
    w.ValApplication().DeletePopupWnd(&calc);
    w.ValApplication().DeletePopupWnd(&lexikon);
}

}  // namespace
