// Nothing typed is lost by closing (offscreen, through the program's main window): with the
// caret still in a rich text of "Místopis", in a field of the title page, in a cell of the
// risks page's sheet or in the comparative method's "Popis", the appraisal window is closed by
// its close button, Escape, Ctrl+F4, "Konec" or the main window's close; the file opened again
// holds the text. And a rich text with the caret offers the text store's commands.
#include "BankWindowFixture.h"
#include "ScriptedDialogs.h"
#include "SheetTyping.h"
#include "TypeText.h"

#include "MBQNalez.h"
#include "MBQRizika.h"
#include "MBQTitulniStranaFrame.h"
#include "MCreateFileDialog.h"
#include "MHeaderFrame.h"
#include "MTextEditorFrame.h"
#include "MVecnaTrh.h"
#include "QXContainers.h"
#include "QXDataSeq.h"
#include "QXList.h"
#include "QXRichText.h"
#include "QXRichTextStore.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "TestSupport.h"
#include "TextStore.h"
#include "UserDataUi.h"
#include "MZasobnik.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

// Drives the program's real main window through one round per case: a new appraisal is made and
// saved, a word typed into one of its editors, and the window closed while the caret is still
// there. The appraisal is then opened again from its file and searched for the word. The typing
// step returns the editor together with a check that works on any loaded appraisal, so the check
// outlives the window typed into. The main window is shared by the steps and made anew after a
// round that ended the program. A second test follows the text store's paste command through
// click, typing and saving.
enum class TEditKind { FindingsText, TitleField, RiskCell, ComparativeDescription };
enum class TCloseWay { CloseButton, Escape, CtrlF4, Konec, MainWindowClose };

const char *Name(TEditKind kind)
{
    // No default branch, so a compiler can warn when a new kind has no name here. The return after
    // the switch serves only a value outside the enumeration.
    switch (kind) {
    case TEditKind::FindingsText: return "Místopis rich text";
    case TEditKind::TitleField: return "title page field";
    case TEditKind::RiskCell: return "risks sheet cell";
    case TEditKind::ComparativeDescription: return "comparative Popis";
    }
    return "";
}

const char *Name(TCloseWay way)
{
    switch (way) {
    case TCloseWay::CloseButton: return "close button";
    case TCloseWay::Escape: return "Escape";
    case TCloseWay::CtrlF4: return "Ctrl+F4";
    case TCloseWay::Konec: return "Konec";
    case TCloseWay::MainWindowClose: return "main window close";
    }
    return "";
}

class ClosingKeepsTypingTest : public banktest::MainWindowTest {
protected:
    ClosingKeepsTypingTest() : MainWindowTest()
    {
        // Set before the main window opens, and it holds for windows opened later in the same
        // test, as closing one does not reset the options; only the fixture's destructor does.
        // NewDocument relies on a name dialog coming up.
        GetOptionsGroup(OG_PROGRAM)->SetBool("Required name", true);
        OpenMainWindow();
        GetOptionsGroup(OG_ADRESAR)->SetString("Adresar", Docs().c_str());
    }

    static void Settle()
    {
        // Handling one event may post others, so a single pass could stop halfway through a page
        // change or a close.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        // processEvents called outside an event loop does not carry out deleteLater, so deferred
        // deletions are sent by hand. Without this a closed window could still exist when the test
        // asks whether it is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A new appraisal under its own name, as "Nový" of the bank's edition makes it.
    TFPosudekBar *NewDocument(const QString &name)
    {
        // Queued before the action is triggered: the dialog is modal and trigger does not return
        // until it is answered, so the timer has to fire inside the dialog's own event loop. The
        // ASSERT leaves only the lambda, not the test.
        QTimer::singleShot(0, [name] {
            auto *dialog = dynamic_cast<TFCreateFileDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            dialog->NameEdit()->setText(name);
            dialog->OKButtonClick();
        });
        Window->Action(QStringLiteral("BNew"))->trigger();
        Settle();
        // Null when the active window is not an appraisal; callers assert on the result before
        // using it.
        return dynamic_cast<TFPosudekBar *>(Window->ValApplication().ActiveWindow());
    }

    static QWidget *ShowPage(TFPosudekBar *posudek, const char *caption)
    {
        // A missing page is reported but does not stop the test: null is returned, the caller's
        // dynamic_cast of it gives null too, and TypeInto then hands back an empty result.
        QWidget *page = banktest::ShowSideBarPage(posudek, caption);
        Settle();
        EXPECT_TRUE(page) << (caption ? caption : "the first page");
        return page;
    }

    // The appraisal saved as it stands (F2), then the widget clicked into as the user does: the
    // window becomes active, the widget takes the focus. Only the typing then is unsaved.
    void Save()
    {
        Window->Action(QStringLiteral("BSave"))->trigger();
        Settle();
    }
    void ClickInto(QWidget *widget)
    {
        Save();
        // Qt gives keyboard focus only within the active window, so activation comes before the
        // click.
        QApplication::setActiveWindow(widget->window());
        Settle();
        QTest::mouseClick(widget, Qt::LeftButton);
        // The click is sent to the widget itself, which for a scrolling editor is not the viewport
        // that normally receives the mouse, so the focus is also set directly.
        widget->setFocus(Qt::MouseFocusReason);
        Settle();
    }

    // The typed word is where the caret is; where it is stored is told by the item checked.
    struct TTyped {
        QWidget *Edit = nullptr;
        // Run on the appraisal loaded again, after the edited window is gone. The lambdas
        // therefore capture item names and the word by value, never a widget or the old document.
        std::function<bool(TQXReview &)> Holds;
    };

    // Opens the page, puts the caret in the editor, types and leaves the focus there, so that
    // nothing but the closing itself can commit the text. The item to check comes from the
    // widget's Reference, so it follows the widget's binding. An empty result, with Edit null,
    // means that a page or widget was not found.
    TTyped TypeInto(TFPosudekBar *posudek, TEditKind kind, const std::string &word)
    {
        const QString typed = QString::fromStdString(word);
        switch (kind) {
        case TEditKind::FindingsText: {
            auto *page = dynamic_cast<TFBQNalez *>(ShowPage(posudek, "Místopis"));
            if (!page)
                return {};
            TQXRichText *rich = nullptr;
            // The first rich text not hidden within the page is taken; isVisibleTo asks about the
            // page only, whatever the state of the windows above it.
            for (TQXRichText *r : page->RichTexts)
                if (!rich && r->isVisibleTo(page))
                    rich = r;
            if (!rich)
                return {};
            ClickInto(rich);
            // Ctrl+End puts the caret behind any text already there, and the space keeps the word
            // apart from it.
            QTest::keyClick(rich, Qt::Key_End, Qt::ControlModifier);
            TypeText(rich, QStringLiteral(" ") + typed);
            const std::string item = QXToUtf8(rich->Reference);
            return {rich, [item, word](TQXReview &r) { return HoldsText(r.Data, item.c_str(), word); }};
        }
        case TEditKind::TitleField: {
            auto *title = dynamic_cast<TFBQTitulniStranaFrame *>(ShowPage(posudek, nullptr));
            if (!title)
                return {};
            TQXStringEdit *edit = title->QXStringEdit10;
            ClickInto(edit);
            TypeText(edit, typed);
            const std::string item = QXToUtf8(edit->Reference);
            // The whole string has to equal the word, while the rich texts are only searched for
            // it.
            return {edit, [item, word](TQXReview &r) { return QXToUtf8(r.Data.GetString(item.c_str())) == word; }};
        }
        case TEditKind::RiskCell: {
            auto *risks = dynamic_cast<TFRizikaFrame *>(ShowPage(posudek, "Rizika"));
            if (!risks)
                return {};
            TQXSheet *sheet = risks->QXSheet1;
            QApplication::setActiveWindow(sheet->window());
            banktest::AddLine(sheet);
            // Saves the new line while its cell is still empty, so the typed cell is the only
            // unsaved change, as ClickInto arranges for the other editors.
            Save();
            QApplication::setActiveWindow(sheet->window());
            sheet->FocusOnColRow(1, 0);  // "Vlastnik"
            Settle();
            // The keys go to whichever widget took the focus for the cell, not to the sheet; that
            // widget is also the one Escape or Ctrl+F4 would be sent to.
            QWidget *cell = QApplication::focusWidget();
            if (!cell)
                return {};
            TypeText(cell, typed);
            const std::string list = QXToUtf8(sheet->Reference);
            return {cell, [list, word](TQXReview &r) {
                        TQXList *lines = r.Data.GetList(list.c_str());
                        // Looks at the first line only, matching row 0 typed into above. A missing
                        // or empty list, or an item of another type, counts as not held.
                        auto *line = lines && lines->GetSize() > 0 ? dynamic_cast<TQXDataObject *>(lines->GetItem(0)) : nullptr;
                        return line && QXToUtf8(line->GetString("Vlastnik")) == word;
                    }};
        }
        case TEditKind::ComparativeDescription: {
            auto *comparison = dynamic_cast<TFVecnaTrh *>(ShowPage(posudek, "Porovnávací metoda"));
            if (!comparison)
                return {};
            // The first choice in the header selects the method; the events are settled before its
            // frame is asked for.
            comparison->FHeaderFrame1->VarSelection->Choose(0);
            Settle();
            QWidget *frame = comparison->MethodFrame();
            auto *pages = frame ? frame->findChild<TQXPageControl *>(QStringLiteral("QXPageControl1")) : nullptr;
            if (!pages)
                return {};
            TFTextEditorFrame *editor = nullptr;
            // Tabs are matched by the start of their caption and made current before the editor is
            // looked for. A matching tab without an editor does not end the search.
            for (int i = 0; i < pages->count() && !editor; ++i)
                if (pages->tabText(i).startsWith(QStringLiteral("Popis"))) {
                    pages->setCurrentIndex(i);
                    Settle();
                    editor = pages->widget(i)->findChild<TFTextEditorFrame *>();
                }
            TQXRichText *rich = editor ? editor->findChild<TQXRichText *>() : nullptr;
            if (!rich)
                return {};
            ClickInto(rich);
            TypeText(rich, typed);
            const std::string item = QXToUtf8(rich->Reference);
            return {rich, [item, word](TQXReview &r) {
                        // the method's own data: the comparative object's first method
                        TQXList *objects = r.Objects();
                        // One method holding the word is enough. Without an object list the loop
                        // does not run and the answer is false.
                        for (uint16_t i = 0; objects && i < objects->GetSize(); ++i)
                            if (auto *object = dynamic_cast<TQXObject *>(objects->GetItem(i)))
                                for (uint16_t m = 0; m < object->GetMethodCount(); ++m)
                                    if (TQXMethod *method = object->GetMethod(m);
                                        method && HoldsText(method->Data, item.c_str(), word))
                                        return true;
                        return false;
                    }};
        }
        }
        return {};
    }

    static bool HoldsText(TQXDataObject &data, const char *item, const std::string &word)
    {
        // Searches the raw RTF, so the word must be plain ASCII typed in one run: an accented
        // letter would be stored as an escape and not be found.
        TQXRichTextStore *store = data.GetRichText(item);
        return store && store->GetRtf().find(word) != std::string::npos;
    }

    // Closes the appraisal window (or the whole program) the way given; false when it stayed.
    void Close(TFPosudekBar *posudek, QWidget *edit, TCloseWay way)
    {
        switch (way) {
        case TCloseWay::CloseButton:
            // Inside the main window the appraisal sits in an MDI subwindow, and its close button
            // closes that frame; a window without one is closed directly.
            if (auto *sub = qobject_cast<QMdiSubWindow *>(posudek->parentWidget()))
                sub->close();
            else
                posudek->close();
            break;
        case TCloseWay::Escape:
            // Both key ways are sent to the editor holding the caret, so it sees the key before
            // any window above it does.
            QTest::keyClick(edit, Qt::Key_Escape);
            break;
        case TCloseWay::CtrlF4:
            QTest::keyClick(edit, Qt::Key_F4, Qt::ControlModifier);
            break;
        case TCloseWay::Konec:
            Window->Action(QStringLiteral("KOnec1"))->trigger();
            break;
        case TCloseWay::MainWindowClose:
            Window->close();
            break;
        }
        Settle();
    }

    // The appraisal opened again from its file, as "Otevřít" opens it; checked, then closed.
    bool ReopenedHolds(const std::string &path, const std::function<bool(TQXReview &)> &holds)
    {
        // Window is null after a round that closed the whole program; the file is then read by a
        // newly started main window.
        if (!Window)
            OpenMainWindow();
        auto *review = dynamic_cast<TQXReview *>(Window->ValApplication().OpenDocument(Utf8ToQX(path)));
        Settle();
        // The answer is taken before the documents are closed, and the review is not touched
        // afterwards.
        const bool held = review && holds(*review);
        apptest::CloseDocumentWindows(*Window);
        return held;
    }
};

TEST_F(ClosingKeepsTypingTest, EveryWayOfClosingKeepsWhatIsBeingTyped)
{
    struct TCase {
        TEditKind Kind;
        TCloseWay Way;
        bool AutoSave;
    };
    // Seventeen cases: four kinds by three ways give twelve, then two with Escape and three
    // singled out below.
    std::vector<TCase> cases;
    for (TEditKind kind : {TEditKind::FindingsText, TEditKind::TitleField, TEditKind::RiskCell,
                           TEditKind::ComparativeDescription})
        for (TCloseWay way : {TCloseWay::CloseButton, TCloseWay::CtrlF4, TCloseWay::Konec})
            cases.push_back({kind, way, true});
    // Escape closes from a rich text; in a field or a cell it takes the typing back
    cases.push_back({TEditKind::FindingsText, TCloseWay::Escape, true});
    cases.push_back({TEditKind::ComparativeDescription, TCloseWay::Escape, true});
    // without autosave the question comes, as the window holds a change
    cases.push_back({TEditKind::FindingsText, TCloseWay::CloseButton, false});
    cases.push_back({TEditKind::RiskCell, TCloseWay::MainWindowClose, false});
    cases.push_back({TEditKind::TitleField, TCloseWay::MainWindowClose, true});

    int n = 0;
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(Name(c.Kind)) + ", " + Name(c.Way) + (c.AutoSave ? ", autosave" : ", asked"));
        if (!Window)
            OpenMainWindow();
        // Autosave is on while the document is made, whatever the case; the case's own setting
        // applies from the typing onwards.
        GetOptionsGroup(OG_PROGRAM)->SetBool("Auto save", true);
        const QString name = QStringLiteral("odhad%1").arg(++n);
        TFPosudekBar *posudek = NewDocument(name);
        ASSERT_TRUE(posudek);
        GetOptionsGroup(OG_PROGRAM)->SetBool("Auto save", c.AutoSave);
        const std::string path = QXToUtf8(posudek->Review()->FileName);
        const std::string word = "Zapsano" + std::to_string(n);
        const TTyped typed = TypeInto(posudek, c.Kind, word);
        ASSERT_TRUE(typed.Edit);
        // If the focus had already moved, the text could have been committed by that, and the case
        // would show nothing about closing.
        ASSERT_TRUE(typed.Edit->hasFocus());
        Boxes.clear();
        // Replaces any answer left from the round before. Only the first box gets Yes; a further
        // one would get its default button and, when autosave is off, fail the count below.
        Answers = {IDYES};
        // A QPointer turns null when its object is destroyed, so the check after closing asks for
        // a window really gone, not merely hidden.
        QPointer<TFPosudekBar> window = posudek;
        Close(posudek, typed.Edit, c.Way);
        EXPECT_FALSE(window) << ::testing::PrintToString(Boxes);
        if (!c.AutoSave) {
            EXPECT_EQ(Boxes.size(), 1u) << ::testing::PrintToString(Boxes);
        }
        if (window)
            apptest::CloseDocumentWindows(*Window);
        // Closing the main window leaves the object in Window. It is released here so that
        // ReopenedHolds starts a new one and reads the file as a later run would.
        if (c.Way == TCloseWay::Konec || c.Way == TCloseWay::MainWindowClose)
            CloseMainWindow();
        EXPECT_TRUE(ReopenedHolds(path, typed.Holds)) << word;
    }
}

}  // namespace

namespace {

// A rich text with the caret in it offers the stored texts and the text tools from the click on,
// also after F2 has written it (the caret stays, no key is typed).
TEST_F(ClosingKeepsTypingTest, ARichTextWithTheCaretOffersTheStoredTexts)
{
    RegisterUserDataWindows();
    testsupport::TempDir storeDir;
    LoadedTextStore(nullptr);
    // Both folders are the temporary one, so the test does not work on a user's own texts.
    ZasobnikTextu().Load(storeDir.Path().string(), storeDir.Path().string());
    TZasobnikTextuItem item;
    item.Name = item.Shortcut = "obecny";
    item.Category = 0;
    item.Body = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Obecny text\\par}";
    ZasobnikTextu().AddText(item);
    TFPosudekBar *posudek = NewDocument(QStringLiteral("zasobnik"));
    ASSERT_TRUE(posudek);
    auto *page = dynamic_cast<TFBQNalez *>(ShowPage(posudek, "Místopis"));
    ASSERT_TRUE(page);
    QAction *paste = Window->Action(QStringLiteral("MPastez"));
    ASSERT_TRUE(paste);
    TQXRichText *rich = nullptr;
    for (TQXRichText *r : page->RichTexts)
        if (!rich && r->isVisibleTo(page))
            rich = r;
    ASSERT_TRUE(rich);
    ClickInto(rich);
    ASSERT_TRUE(rich->hasFocus());
    // Checked before any key is typed: the click alone has to be enough.
    EXPECT_TRUE(paste->isEnabled());
    EXPECT_EQ(Window->ActiveRichText(), rich);
    TypeText(rich, QStringLiteral("slovo"));
    Save();
    QApplication::setActiveWindow(rich->window());
    Settle();
    // ClickInto is not used again, as it would set the focus itself and hide a caret lost in
    // saving.
    ASSERT_TRUE(rich->hasFocus());
    // This time the click goes to the viewport, where a real mouse click on a scrolling editor
    // arrives.
    QTest::mouseClick(rich->viewport(), Qt::LeftButton);
    Settle();
    EXPECT_TRUE(paste->isEnabled());
    EXPECT_EQ(Window->ActiveRichText(), rich) << "the store's commands act on the active rich text";
}

}  // namespace
