// Which window is active and where the keys go, in the program's main window (offscreen): Tab in
// the comparable's form moves on and leaves the form open, a closed object window or form hands
// back to the window that opened it, every window is reached from "Okno" and by Ctrl+F6 and
// Ctrl+Tab, the status bar follows the active window, and Tab types in a text document and moves
// through a table's cells.
#include "BankWindowFixture.h"

#include "MObjekt.h"
#include "MOceneniFrames.h"
#include "MPorovTrhFrame.h"
#include "MPorovTrhItem.h"
#include "MTextEditor.h"
#include "MVecnaTrh.h"
#include "ProgramFolders.h"
#include "QXAppStatus.h"
#include "QXButton.h"
#include "QXDataSeq.h"
#include "QXDoubleEdit.h"
#include "QXFormatUnits.h"
#include "QXRichText.h"
#include "QXStringEdit.h"
#include "QuickValuesBar.h"
#include "StatusPanels.h"
#include "WPDocument.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

class WindowsAndKeysTest : public banktest::MainWindowTest {
protected:
    WindowsAndKeysTest()
    {
        GetOptionsGroup(OG_PROGRAM)->SetBool("Required name", false);
        GetOptionsGroup(OG_PROGRAM)->SetBool("Auto save", false);
        // no error fixed now, nothing saved on closing: the windows close
        Answer = IDNO;
        OpenMainWindow();
    }

    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TQXAppStatus &Status() { return Window->ValApplication(); }

    // The window the work area shows as its active one.
    QWidget *AreaActive() const
    {
        QMdiSubWindow *frame = Window->MdiArea()->activeSubWindow();
        return frame && frame->isVisible() ? frame->widget() : nullptr;
    }

    // A new appraisal of the property type, in its window.
    TFPosudekBar *NewAppraisal(uint16_t type)
    {
        TQXDataObject &defaults = *GetBQReview()->DefaultData;
        const uint16_t before = defaults.GetWord("Typ nemovitosti");
        defaults.SetWord("Typ nemovitosti", type);
        Window->NewBQ();
        defaults.SetWord("Typ nemovitosti", before);
        Settle();
        return dynamic_cast<TFPosudekBar *>(Status().ActiveWindow());
    }

    // A new object of the first summary list of the cost page, in its window.
    TFObjekt *NewObjectWindow(TFPosudekBar *posudek)
    {
        auto *summary = dynamic_cast<TFOceneniFrame *>(banktest::ShowSideBarPage(posudek, "Věcná hodnota"));
        if (!summary || summary->ListCount() == 0)
            return nullptr;
        TQXDataSeq *list = summary->List(0);
        Q_EMIT list->itemDoubleClicked(list->topLevelItem(list->topLevelItemCount() - 1), 1);
        Settle();
        return dynamic_cast<TFObjekt *>(Status().ActiveWindow());
    }

    QWidget *NewTextWindow()
    {
        Window->Action(QStringLiteral("BNewDoc"))->trigger();
        Settle();
        return dynamic_cast<QWidget *>(Status().ActiveWindow());
    }

    // The texts of the status bar's quick values.
    std::vector<std::string> ShownValues() const
    {
        std::vector<std::string> texts;
        for (const TStatusPanel &panel : Window->QuickValuesBar()->Panels())
            if (panel.Kind == TStatusPanelKind::Text && std::strstr(panel.Text.ToCharPtr(), " = "))
                texts.push_back(QXToUtf8(panel.Text));
        return texts;
    }
};

// Tab from every field of "Zadání porovnatelné nemovitosti" goes to another field of the form;
// the form stays open and active, and what is typed next goes into it. Closed by "Uložit údaje",
// it hands back to the appraisal whose page opened it, not to a text window opened meanwhile.
TEST_F(WindowsAndKeysTest, TabMovesThroughTheComparablesFormAndClosingItReturnsToTheAppraisal)
{
    TFPosudekBar *posudek = NewAppraisal(0);
    ASSERT_TRUE(posudek);
    auto *page = dynamic_cast<TFVecnaTrh *>(banktest::ShowSideBarPage(posudek, "Porovnávací metoda"));
    ASSERT_TRUE(page);
    auto *frame = dynamic_cast<TFPorovTrhFrame *>(page->MethodFrame());
    ASSERT_TRUE(frame);
    // a text window opened after the appraisal: the work area's own order would pick it
    QWidget *text = NewTextWindow();
    ASSERT_TRUE(text);
    posudek->ShowWindow();
    Settle();
    frame->AddButton->click();
    Settle();
    ASSERT_EQ(frame->OpenDialogs().size(), 1u);
    QPointer<TFPorovTrhItem> form = frame->OpenDialogs().back();
    ASSERT_EQ(AreaActive(), form.data());

    QApplication::setActiveWindow(Window.get());
    form->QXDoubleEdit4->setFocus(Qt::MouseFocusReason);
    Settle();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2000000"));
    std::set<QWidget *> visited;
    for (int tab = 0; tab < 30 && form; ++tab) {
        QWidget *from = QApplication::focusWidget();
        QTest::keyClick(from, Qt::Key_Tab);
        Settle();
        ASSERT_TRUE(form) << "Tab " << tab + 1 << " closed the form";
        ASSERT_TRUE(form->isVisible()) << "Tab " << tab + 1 << " from " << from->objectName().toStdString()
                                       << " closed the form";
        QWidget *to = QApplication::focusWidget();
        ASSERT_TRUE(to && form->isAncestorOf(to)) << "Tab " << tab + 1 << " left the form";
        EXPECT_EQ(AreaActive(), form.data());
        visited.insert(to);
    }
    // down the form to its last field, where Tab stays
    EXPECT_FALSE(visited.count(form->QXDoubleEdit4)) << "Tab moves on from \"Cena\"";
    EXPECT_GE(visited.size(), 2u) << "Tab moves through the form's fields";

    form->QXButton1->click();
    Settle();
    EXPECT_TRUE(form.isNull() || !form->isVisible());
    EXPECT_EQ(AreaActive(), posudek);
    EXPECT_EQ(dynamic_cast<QWidget *>(Status().ActiveWindow()), posudek);
}

// "OK-Zavřít" hands back to the appraisal the object belongs to, with its status bar: not to
// the text window or the other appraisal opened after it.
TEST_F(WindowsAndKeysTest, ClosingAnObjectWindowActivatesItsAppraisal)
{
    TFPosudekBar *posudek = NewAppraisal(55);
    ASSERT_TRUE(posudek);
    TFObjekt *objekt = NewObjectWindow(posudek);
    ASSERT_TRUE(objekt);
    QWidget *text = NewTextWindow();
    TFPosudekBar *other = NewAppraisal(55);
    ASSERT_TRUE(text && other && other != posudek);
    // the other windows were active last, once each
    for (QWidget *before : {static_cast<QWidget *>(other), text}) {
        if (!objekt) {
            posudek->ShowWindow();
            Settle();
            objekt = NewObjectWindow(posudek);
        }
        ASSERT_TRUE(objekt);
        dynamic_cast<TQXAppWindow *>(before)->ShowWindow();
        Settle();
        objekt->ShowWindow();
        Settle();
        ASSERT_EQ(AreaActive(), objekt);
        Q_EMIT objekt->SideBar()->itemClicked(objekt->SideBar()->item(0));
        Settle();
        objekt = nullptr;
        EXPECT_EQ(AreaActive(), posudek) << "after " << before->metaObject()->className();
        EXPECT_EQ(dynamic_cast<QWidget *>(Status().ActiveWindow()), posudek);
        EXPECT_EQ(Status().ActiveDocument(), posudek->Review());
        EXPECT_FALSE(ShownValues().empty()) << "the appraisal's figures on the bar";
    }
}

// Every window is reached from its "Okno" entry, and in turn by Ctrl+F6 and by Ctrl+Tab, and
// back by Ctrl+Shift+F6: appraisals, object windows, text windows alike.
TEST_F(WindowsAndKeysTest, EveryWindowIsReachedFromTheWindowMenuAndTheKeys)
{
    TFPosudekBar *posudek = NewAppraisal(55);
    ASSERT_TRUE(posudek);
    ASSERT_TRUE(NewObjectWindow(posudek));
    ASSERT_TRUE(NewTextWindow());
    ASSERT_TRUE(NewAppraisal(0));
    ASSERT_TRUE(NewTextWindow());
    // as "Okno" lists them: documents, then the windows opened from them
    std::vector<TQXAppWindow *> listed;
    for (int i = 0; i < Status().GetNumDocWnd(); ++i)
        listed.push_back(Status().GetDocWindow(i));
    for (int i = 0; i < Status().GetNumChildWnd(); ++i)
        listed.push_back(Status().GetChildWindow(i));
    ASSERT_EQ(listed.size(), 5u);

    QMenu *menu = Window->Menu(QStringLiteral("Okno1"));
    for (size_t i = 0; i < listed.size(); ++i) {
        Q_EMIT menu->aboutToShow();
        const QList<QAction *> entries = menu->actions().mid(4);
        ASSERT_EQ(entries.size(), qsizetype(listed.size()));
        entries[qsizetype(i)]->trigger();
        Settle();
        EXPECT_EQ(AreaActive(), dynamic_cast<QWidget *>(listed[i])) << "entry " << i + 1;
        EXPECT_EQ(Status().ActiveWindow(), listed[i]) << "entry " << i + 1;
    }

    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
    } keys[] = {{Qt::Key_F6, Qt::ControlModifier},
                {Qt::Key_Tab, Qt::ControlModifier},
                {Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier}};
    for (const auto &key : keys) {
        std::set<TQXAppWindow *> reached;
        for (size_t press = 0; press < listed.size(); ++press) {
            QApplication::setActiveWindow(Window.get());
            QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : AreaActive();
            ASSERT_TRUE(focus);
            QTest::keyClick(focus, key.Key, key.Modifiers);
            Settle();
            reached.insert(Status().ActiveWindow());
            EXPECT_EQ(AreaActive(), dynamic_cast<QWidget *>(Status().ActiveWindow()));
        }
        EXPECT_EQ(reached.size(), listed.size()) << QKeySequence(int(key.Key) | int(key.Modifiers)).toString().toStdString();
    }
}

// The bar shows the active window's figures: none once the last appraisal is closed and only a
// text window is left, and the appraisal's again when a dialog over it closes.
TEST_F(WindowsAndKeysTest, TheStatusBarFollowsTheActiveWindow)
{
    ASSERT_TRUE(NewTextWindow());
    TFPosudekBar *posudek = NewAppraisal(0);
    ASSERT_TRUE(posudek);
    EXPECT_FALSE(ShownValues().empty());
    const std::vector<std::string> figures = ShownValues();

    // a dialog of the program over the appraisal, closed
    QTimer::singleShot(0, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    Window->Action(QStringLiteral("Options1"))->trigger();
    Settle();
    EXPECT_EQ(ShownValues(), figures) << "after the options dialog";

    // a text window opened over the appraisal shows none of its figures, the appraisal again its own
    Window->Action(QStringLiteral("Textoveditor1"))->trigger();
    Settle();
    EXPECT_EQ(ShownValues(), std::vector<std::string>{}) << "a new text window";
    posudek->ShowWindow();
    Settle();
    EXPECT_EQ(ShownValues(), figures) << "back in the appraisal";

    // a new appraisal made while a tool window is the active one shows its figures at once
    Window->Action(QStringLiteral("Kalkulaka1"))->trigger();
    Settle();
    TFPosudekBar *second = NewAppraisal(0);
    ASSERT_TRUE(second && second != posudek);
    EXPECT_EQ(ShownValues(), figures) << "a new appraisal";
    second->Review()->Saved = true;
    second->TryClose();
    Settle();
    posudek->ShowWindow();
    Settle();

    posudek->Review()->Saved = true;
    QTest::keyClick(posudek, Qt::Key_F4, Qt::ControlModifier);
    Settle();
    for (int i = 0; i < Status().GetNumDocWnd(); ++i)
        ASSERT_FALSE(dynamic_cast<TFPosudek *>(Status().GetDocWindow(i))) << "only text windows are left";
    EXPECT_EQ(ShownValues(), std::vector<std::string>{});
}

// Tab types a tab in a text window; in a table made by "Vytvořit tabulku" it goes from cell to
// cell and after the last cell adds a row; Shift+Tab goes back.
TEST_F(WindowsAndKeysTest, TabTypesATabAndMovesThroughATablesCells)
{
    auto *window = dynamic_cast<TFTextEditor *>(NewTextWindow());
    ASSERT_TRUE(window);
    TQXRichText *editor = window->Editor();
    QApplication::setActiveWindow(Window.get());
    editor->setFocus(Qt::MouseFocusReason);
    Settle();
    QTest::keyClicks(editor, QStringLiteral("Cena"));
    QTest::keyClick(editor, Qt::Key_Tab);
    QTest::keyClicks(editor, QStringLiteral("pozemku"));
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(editor->Text().Doc().Par(0)->Text, "Cena\tpozemku");

    // a table of two columns and two rows below the line, the caret in its first cell
    TWPDocument &doc = editor->Text().Doc();
    const int32_t first = InsertTable(doc, 0, 2, 2, 9000);
    editor->RefreshView();
    editor->SetModelCaret(doc.GetParStart(doc.Par(first)));
    for (const char *cell : {"A", "B", "C", "D", "E"}) {
        QTest::keyClicks(editor, QString::fromUtf8(cell));
        QTest::keyClick(editor, Qt::Key_Tab);
    }
    QTest::keyClick(editor, Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClicks(editor, QStringLiteral("d"));
    const TWPDocument &typed = editor->Text().Doc();
    std::vector<std::string> cells;
    for (int32_t p = first; p < typed.CountParagraphs() && typed.Par(p)->HasCell; ++p)
        cells.push_back(typed.Par(p)->Text);
    ASSERT_EQ(cells, (std::vector<std::string>{"A", "B", "C", "dD", "E", ""}));
    EXPECT_EQ(typed.Par(first + 5)->Cell.Row, 2);
    EXPECT_EQ(typed.Par(first + 5)->Cell.Column, 1);
    EXPECT_TRUE(editor->hasFocus());
}

}  // namespace
