// The control base on real widgets: keys become posted grid and sheet commands, Escape
// closes only from the active state, arrows and Tab move spatially, undo arrives as an
// event.
#include "ControlsTestSupport.h"

#include "Cp1250.h"
#include "QXDoubleEdit.h"
#include "QXLabel.h"
#include "QXQt.h"
#include "RPForm.h"

#include <QApplication>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

namespace
{

// One row of a key table: the key pressed and the command number and parameter expected from it.
struct TKeyCase {
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
    int32_t Command;
    intptr_t LParam; // -1: the control's own widget
};

class QXWinControlTest : public testing::Test
{
  protected:
    // No event loop runs between tests, so objects waiting for deleteLater are destroyed here and
    // do not reach into the next test.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Presses the key and returns what reached the recorder once posted events ran.
    static std::vector<TRecorder::TMessage> Press(TTestEdit &edit, TRecorder &recorder, Qt::Key key,
                                                  Qt::KeyboardModifiers mods)
    {
        recorder.Messages.clear();
        QTest::keyClick(&edit, key, mods);
        // Checked before the posted events run: a message already here would mean the control
        // called its master from inside the key handler.
        EXPECT_TRUE(recorder.Messages.empty()) << "posted, not sent";
        QCoreApplication::sendPostedEvents();
        return recorder.Messages;
    }
};

// An edit serving as a grid's editor turns its navigation keys into commands for ControlMaster,
// one message for each key press.
TEST_F(QXWinControlTest, GridEditorPostsGridCommands)
{
    TRecorder grid;
    TTestEdit edit(nullptr);
    edit.ControlFunction = cfGridControl;
    edit.ControlMaster = &grid;
    // Tab and Shift+Tab share command 4 and differ in LParam, where 1 means backwards. Ctrl+Delete
    // and Insert pass the address of the edit instead of a number.
    const TKeyCase cases[] = {
        {Qt::Key_Left, Qt::NoModifier, 0, 0},         {Qt::Key_Right, Qt::NoModifier, 1, 0},
        {Qt::Key_Up, Qt::NoModifier, 2, 0},           {Qt::Key_Down, Qt::NoModifier, 3, 0},
        {Qt::Key_Tab, Qt::NoModifier, 4, 0},          {Qt::Key_Backtab, Qt::ShiftModifier, 4, 1},
        {Qt::Key_Delete, Qt::ControlModifier, 5, -1}, {Qt::Key_Insert, Qt::NoModifier, 6, -1},
        {Qt::Key_Up, Qt::ControlModifier, 8, 0},      {Qt::Key_Down, Qt::ControlModifier, 9, 0},
        {Qt::Key_PageUp, Qt::NoModifier, 10, 0},      {Qt::Key_PageDown, Qt::NoModifier, 11, 0},
        {Qt::Key_Home, Qt::NoModifier, 12, 0},        {Qt::Key_End, Qt::NoModifier, 13, 0},
        {Qt::Key_V, Qt::ControlModifier, 14, 0},
    };
    for (const TKeyCase &c : cases) {
        // The switch to cfGridPattern is not undone within the loop, so the paste row has to stay
        // last; a row after it would be tested as a pattern control.
        if (c.Command == 14)
            edit.ControlFunction = cfGridPattern; // paste goes to the grid from its pattern control
        const auto messages = Press(edit, grid, c.Key, c.Mods);
        ASSERT_EQ(messages.size(), 1u) << c.Key;
        EXPECT_EQ(messages[0].Type, QXEvent::GridCommand);
        EXPECT_EQ(messages[0].WParam, c.Command) << c.Key;
        EXPECT_EQ(messages[0].LParam, c.LParam == -1 ? reinterpret_cast<intptr_t>(&edit) : c.LParam) << c.Key;
    }
}

TEST_F(QXWinControlTest, PatternControlForwardsTypedCharactersExceptInButtons)
{
    TRecorder grid;
    TTestEdit edit(nullptr);
    edit.ControlFunction = cfGridPattern;
    edit.ControlMaster = &grid;
    // A key press without Shift types a small letter, so the message carries 'a', although the key
    // is named Key_A.
    auto messages = Press(edit, grid, Qt::Key_A, Qt::NoModifier);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Type, QXEvent::GridInc);
    EXPECT_EQ(messages[0].WParam, 'a');
    EXPECT_TRUE(edit.text().isEmpty()); // the pattern control itself does not edit

    EXPECT_TRUE(Press(edit, grid, Qt::Key_Insert, Qt::NoModifier).empty()); // only a live editor inserts
    // The tag alone changes the outcome: the same key that was forwarded above now posts nothing.
    edit.Tag = QXTAG_BUTTON;
    EXPECT_TRUE(Press(edit, grid, Qt::Key_A, Qt::NoModifier).empty());
}

// HostSheet alone makes the edit a cell editor; neither ControlFunction nor ControlMaster is set.
TEST_F(QXWinControlTest, CellEditorPostsSheetCommands)
{
    TRecorder sheet;
    TTestEdit edit(nullptr);
    edit.HostSheet = &sheet;
    // The numbers are not those of the grid: Up is 1 here and 2 there. Tab and Shift+Tab have no
    // commands of their own but send those of Right and Left, 4 and 3.
    const TKeyCase cases[] = {
        {Qt::Key_Up, Qt::NoModifier, 1, 0},       {Qt::Key_Down, Qt::NoModifier, 2, 0},
        {Qt::Key_Left, Qt::NoModifier, 3, 0},     {Qt::Key_Right, Qt::NoModifier, 4, 0},
        {Qt::Key_Insert, Qt::NoModifier, 6, 0},   {Qt::Key_Delete, Qt::ControlModifier, 7, 0},
        {Qt::Key_Home, Qt::NoModifier, 8, 0},     {Qt::Key_End, Qt::NoModifier, 9, 0},
        {Qt::Key_PageUp, Qt::NoModifier, 10, 0},  {Qt::Key_PageDown, Qt::NoModifier, 11, 0},
        {Qt::Key_Up, Qt::ControlModifier, 13, 0}, {Qt::Key_Down, Qt::ControlModifier, 14, 0},
        {Qt::Key_Tab, Qt::NoModifier, 4, 0},      {Qt::Key_Backtab, Qt::ShiftModifier, 3, 0},
    };
    for (const TKeyCase &c : cases) {
        const auto messages = Press(edit, sheet, c.Key, c.Mods);
        ASSERT_EQ(messages.size(), 1u) << c.Key;
        EXPECT_EQ(messages[0].Type, QXEvent::SheetCommand);
        EXPECT_EQ(messages[0].WParam, c.Command) << c.Key;
    }
    // the sheet's editor answers the sheet-pointer query
    EXPECT_EQ(SendQXMessage(&edit, QXEvent::GetSheetPtr, 0, 0), reinterpret_cast<intptr_t>(&sheet));
    // a read-only editor swallows Delete
    edit.setText(QStringLiteral("abc"));
    // With the cursor before the first letter Delete has something to remove, so abc staying whole
    // proves the refusal. Once ReadOnly is off, the same key leaves bc. Plain Delete edits the
    // text; with Ctrl it is sheet command 7.
    edit.setCursorPosition(0);
    edit.ReadOnly = true;
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), QStringLiteral("abc"));
    edit.ReadOnly = false;
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), QStringLiteral("bc"));
}

TEST_F(QXWinControlTest, FocusLeavingASheetEditorTellsTheSheetSynchronously)
{
    auto form = std::unique_ptr<TQXForm>(CreateForm<TQXForm>());
    TRecorder sheet;
    auto *editor = new TTestEdit(form.get());
    editor->HostSheet = &sheet;
    auto *other = new TTestEdit(form.get());
    other->move(0, 40);
    form->show();
    QApplication::setActiveWindow(form.get());
    // Waits up to 30 seconds for activation, since focus events reach the edits only in an active
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), 30000));
    editor->setFocus();
    // Cleared after the editor has the focus, so that the one message counted below can come only
    // from losing it.
    sheet.Messages.clear();
    other->setFocus();
    // No posted events are run before this check, so the sheet must have been told while setFocus
    // was still at work.
    ASSERT_EQ(sheet.Messages.size(), 1u);
    EXPECT_EQ(sheet.Messages[0].Type, QXEvent::SheetCommand);
    EXPECT_EQ(sheet.Messages[0].WParam, scFocusLeft);
}

TEST_F(QXWinControlTest, EscapeClosesTheFormOnlyFromTheActiveState)
{
    // A guarded pointer and not an owning one: closing destroys the form, and the last check sees
    // that as null.
    QPointer<TQXForm> form = CreateForm<TQXForm>();
    auto *edit = new TTestEdit(form);
    form->show();
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 30000));
    edit->setFocus();
    // Typing one letter moves the edit to stEdited, and in that state Escape must leave the form
    // open.
    QTest::keyClicks(edit, QStringLiteral("x"));
    ASSERT_EQ(edit->MStatus(), stEdited);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());

    // Set back by hand, so that the second Escape meets the active state.
    edit->SetActive();
    QTest::keyClick(edit, Qt::Key_Escape);
    // The closed form is deleted by a deferred event, which has to be run by hand before the
    // pointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST_F(QXWinControlTest, ArrowsAndTabMoveSpatiallyThroughPlainContainers)
{
    std::unique_ptr<TQXForm> form(CreateForm<TQXForm>());
    form->resize(400, 200);
    auto *a1 = new TTestEdit(form.get());
    a1->setGeometry(10, 10, 100, 20);
    auto *a2 = new TTestEdit(form.get());
    a2->setGeometry(200, 10, 100, 20);
    // The holder starts at y 50, so in form coordinates b1 is at (10, 50) and b2 at (200, 50): a
    // second row right under a1 and a2, though their own y is 0.
    auto *holder = new QWidget(form.get()); // a plain Qt container is transparent
    holder->setGeometry(0, 50, 400, 100);
    auto *b1 = new TTestEdit(holder);
    b1->setGeometry(10, 0, 100, 20);
    auto *b2 = new TTestEdit(holder);
    b2->setGeometry(200, 0, 100, 20);
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), 30000));

    a1->setFocus();
    QTest::keyClick(a1, Qt::Key_Right);
    EXPECT_TRUE(a2->hasFocus());
    // a2 is the last in its row, so Tab goes on to the start of the next, inside the holder, and
    // Shift+Tab comes back the same way.
    QTest::keyClick(a2, Qt::Key_Tab);
    EXPECT_TRUE(b1->hasFocus());
    QTest::keyClick(b1, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(a2->hasFocus());
    // b2 lies straight below a2 at x 200, so Down picks it and not b1.
    QTest::keyClick(a2, Qt::Key_Down);
    EXPECT_TRUE(b2->hasFocus());

    // By position Up from b2 would lead to a2, right above it. The manual link names a1, so
    // reaching a1 shows that the link was followed.
    b2->SkipOrder = soAlwaysManual;
    b2->aaUp = a1;
    QTest::keyClick(b2, Qt::Key_Up);
    EXPECT_TRUE(a1->hasFocus());
    delete a1; // a neighbour that goes clears the link
    EXPECT_TRUE(b2->aaUp.isNull());
}

// A label that shows a value beside an edit takes no focus: Tab and the arrows pass it by,
// so what the user types next goes into the next edit, not nowhere.
TEST_F(QXWinControlTest, TabAndArrowsPassValueLabelsBy)
{
    std::unique_ptr<TQXForm> form(CreateForm<TQXForm>());
    form->resize(400, 200);
    auto *price = new TTestEdit(form.get());
    price->setGeometry(10, 10, 100, 20);
    // Placed in the same row as price and to its right, where Right would look for a neighbour.
    auto *shown = new TQXLabel(form.get(), "Kp");
    shown->setGeometry(200, 10, 100, 18);
    auto *area = new TTestEdit(form.get());
    area->setGeometry(10, 40, 100, 20);
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), 30000));

    // Tab skips the label and lands in area, and Shift+Tab returns from there to price. Right
    // finds only the label in its way, so the focus stays in price.
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        TTestEdit *From, *To;
    } cases[] = {
        {Qt::Key_Tab, Qt::NoModifier, price, area},
        {Qt::Key_Right, Qt::NoModifier, price, price},
        {Qt::Key_Backtab, Qt::ShiftModifier, area, price},
    };
    for (const auto &c : cases) {
        // Every row sets its own starting focus, so the rows do not depend on each other's result.
        c.From->setFocus();
        QTest::keyClick(c.From, c.Key, c.Mods);
        EXPECT_EQ(QApplication::focusWidget(), c.To) << c.Key;
    }
}

// A read-only edit looks read-only (grey, as a read-only cell of a sheet) whenever it is
// set so, and a click or a typed key says why it takes nothing.
TEST_F(QXWinControlTest, AReadOnlyEditIsGreyAndSaysWhy)
{
    std::unique_ptr<TQXForm> form(CreateForm<TQXForm>());
    form->resize(300, 100);
    auto *total = new TQXDoubleEdit(form.get());
    total->setGeometry(10, 10, 100, 20);
    total->DecimalPlaces = 2;
    total->setText(QStringLiteral("0,00"));
    auto *other = new TQXDoubleEdit(form.get());
    other->setGeometry(10, 40, 100, 20);
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), 30000));
    // grab renders the widget at the time of the call, so the colour is that of its present state.
    // One pixel near the top left corner stands for the background.
    const auto inside = [](QWidget *edit) { return edit->grab().toImage().pixelColor(4, 4); };
    const QColor grey = ToQColor(Globals->DisabledColor);
    // Were the two colours the same, the comparisons below could not tell a read-only edit from an
    // ordinary one.
    ASSERT_NE(grey, ToQColor(Globals->InactiveColor));
    // The focus goes elsewhere first, so that the colour taken as the normal look is that of an
    // edit without focus. The last check compares with it in the same state.
    other->setFocus();
    QCoreApplication::processEvents();
    const QColor white = inside(total);
    EXPECT_NE(white, grey);

    // A plain assignment must be enough to change the look; no refresh or focus change comes
    // between it and the check.
    total->ReadOnly = true;
    total->ReadOnlyReason = "Součet z výčtu místností."_cz;
    EXPECT_EQ(inside(total), grey);
    // it stays grey through focus and back
    total->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(inside(total), grey);
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(inside(total), grey);

    const std::string why = "Součet z výčtu místností.";
    QToolTip::hideText();
    QTest::mouseClick(total, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(QXToUtf8(FromQString(QToolTip::text())), why);
    QToolTip::hideText();
    // Typed keys give the same reason as the click, and the text stays 0,00.
    QTest::keyClicks(total, QStringLiteral("100"));
    EXPECT_EQ(QXToUtf8(FromQString(QToolTip::text())), why);
    EXPECT_EQ(total->text(), QStringLiteral("0,00"));

    // open again, it looks as before
    total->ReadOnly = false;
    EXPECT_EQ(inside(total), white);
}

// The stack reaches a real control through its event handling here, and the edit notes the kinds
// it was asked to undo.
TEST_F(QXWinControlTest, UndoStackDeliversItemsAsEvents)
{
    TQXUndoStack stack;
    // The stack is a local, so the global pointer must be put back before the test ends. The
    // checks in between are EXPECTs, which do not return early; an ASSERT could leave Globals
    // pointing at a dead stack.
    TQXUndoStack *saved = Globals->UndoStack;
    Globals->UndoStack = &stack;
    {
        // The inner scope ends the life of the edit while its second item is still on the stack.
        TTestEdit edit(nullptr);
        TQXUndoItem item;
        item.Window = &edit;
        item.Kind = uikStore;
        stack.AddItem(std::move(item));
        stack.Undo();
        EXPECT_EQ(edit.Undone, std::vector<eUndoItemKind>{uikStore});
        EXPECT_TRUE(edit.UndoRemove);
        EXPECT_FALSE(stack.IsUndo());

        // A fresh item, as the first was moved into the stack. It is not undone within the scope,
        // so it outlives the control it names.
        TQXUndoItem again;
        again.Window = &edit;
        again.Kind = uikStore;
        stack.AddItem(std::move(again));
    }
    stack.Undo(); // the control is gone: nothing is delivered, nothing hangs
    EXPECT_FALSE(stack.IsUndo());
    Globals->UndoStack = saved;
}

} // namespace
