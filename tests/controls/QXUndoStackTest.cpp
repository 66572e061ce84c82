/*
 * Drives the undo stack with small controls that each hold one number, so every recorded state can
 * be read back and compared. An edit opens a group with the old value, changes the number and
 * stores the new one; closing the group either folds it into one item or leaves it bracketed by
 * begin and end. Undo and redo hand items back to the control, which reloads its value and thereby
 * records the opposite step. Controls refer to their stack, so the stack must outlive them.
 */
#include "QXUndoStack.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace
{

struct TValue : TQXUndoData {
    explicit TValue(int v) : Value(v) {}
    int Value;
};

// The cast is unchecked: the item must carry data, and that data must be a TValue.
int ValueOf(const TQXUndoItem &item)
{
    return static_cast<const TValue &>(*item.Data).Value;
}

// A control holding one number, recording its edits the way the data-bound controls do:
// a user edit as a group, a quiet store or a reload as a reload item while it matters.
class TFakeControl : public TQXUndoWindow
{
  public:
    TFakeControl(TQXUndoStack &stack, int value) : Stack(stack), Value(value) {}

    // The begin item takes the old value, so the group must be opened before Value changes. A
    // recomputed control reloads while the group is open, which puts its old value into the same
    // undo step. The group closes when it goes out of scope.
    void UserEdit(int value, TFakeControl *recomputed = nullptr, int recomputedValue = 0)
    {
        TQXUndoGroup group(&Stack, Item(uikBegin), [this] { return std::make_unique<TValue>(Value); });
        Value = value;
        if (recomputed)
            recomputed->Reload(recomputedValue);
        group.Add(uikStore, std::make_unique<TValue>(Value));
    }

    void Reload(int value)
    {
        // Recorded before the assignment, because Item copies the current Value: B going from 10
        // to 20 must leave an item with 10. Outside an edit or a replay a reload leaves no trace.
        if (Stack.Editing() || Stack.Undoing() || Stack.Redoing())
            Stack.AddItem(Item(uikReload));
        Value = value;
    }

    void SendMakeUndo(TQXUndoItem &item, bool remove) override
    {
        ++Delivered;
        if (!item.Data)
            return;
        // Read before RemoveItem, after which the item can no longer be relied on.
        const int value = ValueOf(item);
        if (remove && RemovesItems)
            Stack.RemoveItem(&item);
        // The stack is replaying here, so Reload also records the value being replaced, which is
        // what the opposite direction will restore.
        Reload(value);
    }

    TQXUndoItem Item(eUndoItemKind kind)
    {
        TQXUndoItem item;
        item.Window = this;
        item.Kind = kind;
        item.Data = std::make_unique<TValue>(Value);
        item.Description = "Změna zaškrtávacího políčka";
        return item;
    }

    TQXUndoStack &Stack;
    int Value;
    int Delivered = 0;
    bool RemovesItems = true;
};

class TQXUndoStackTest : public testing::Test
{
  protected:
    // Declared before the controls, so it is built first and destroyed last; they keep a reference
    // to it.
    TQXUndoStack Stack;
    TFakeControl A{Stack, 0};
    TFakeControl B{Stack, 10};
};

// With nothing else recorded in between, begin with 0 and store with 1 fold into a single store
// item that keeps the 0.
TEST_F(TQXUndoStackTest, ToggleLeavesOneStoreItemHoldingTheOldState)
{
    A.UserEdit(1);
    ASSERT_EQ(Stack.UndoCount(), 1);
    EXPECT_EQ(Stack.UndoItem(0).Kind, uikStore);
    EXPECT_EQ(ValueOf(Stack.UndoItem(0)), 0);
    EXPECT_FALSE(Stack.IsRedo());
    EXPECT_FALSE(Stack.Editing());
}

TEST_F(TQXUndoStackTest, UndoRestoresAndRedoReapplies)
{
    A.UserEdit(1);
    Stack.Undo();
    EXPECT_EQ(A.Value, 0);
    EXPECT_EQ(Stack.UndoCount(), 0);
    ASSERT_EQ(Stack.RedoCount(), 1);

    Stack.Redo();
    EXPECT_EQ(A.Value, 1);
    EXPECT_EQ(Stack.RedoCount(), 0);
    EXPECT_EQ(Stack.UndoCount(), 1);

    Stack.Undo();
    EXPECT_EQ(A.Value, 0);
    B.UserEdit(11); // a new edit after an undo forgets the redo
    EXPECT_FALSE(Stack.IsRedo());
}

TEST_F(TQXUndoStackTest, GroupWithReloadRevertsTheRecomputedControlToo)
{
    A.UserEdit(1, &B, 20);
    ASSERT_EQ(Stack.UndoCount(), 4); // begin, reload of B, store, end
    EXPECT_EQ(Stack.UndoItem(0).Kind, uikBegin);
    EXPECT_EQ(Stack.UndoItem(3).Kind, uikEnd);

    Stack.Undo();
    EXPECT_EQ(A.Value, 0);
    EXPECT_EQ(B.Value, 10);
    EXPECT_EQ(Stack.UndoCount(), 0);
    // The replay builds a group of its own, closed at both ends, so that one Redo brings back both
    // controls.
    ASSERT_GE(Stack.RedoCount(), 3);
    EXPECT_EQ(Stack.RedoItem(0).Kind, uikBegin);
    EXPECT_EQ(Stack.RedoItem(Stack.RedoCount() - 1).Kind, uikEnd);

    Stack.Redo();
    EXPECT_EQ(A.Value, 1);
    EXPECT_EQ(B.Value, 20);
    EXPECT_EQ(Stack.RedoCount(), 0);
}

TEST_F(TQXUndoStackTest, EndOfAnotherControlIsIgnored)
{
    Stack.AddItem(A.Item(uikBegin));
    // B did not open the group, so its end neither closes it nor adds an item: the count stays at
    // 1.
    Stack.AddItem(B.Item(uikEnd));
    EXPECT_TRUE(Stack.Editing());
    EXPECT_EQ(Stack.OpenWindow(), &A);
    EXPECT_EQ(Stack.UndoCount(), 1);

    Stack.AddItem(B.Item(uikBegin)); // no second group while one is open
    EXPECT_EQ(Stack.OpenWindow(), &A);
    Stack.AddItem(A.Item(uikEnd));
    EXPECT_FALSE(Stack.Editing());
}

TEST_F(TQXUndoStackTest, GroupIsClosedOnEarlyReturnAndOnException)
{
    auto editAndBail = [&](bool fail) {
        TQXUndoGroup group(&Stack, A.Item(uikBegin), nullptr);
        if (fail)
            throw std::runtime_error("refused");
    };
    editAndBail(false);
    EXPECT_FALSE(Stack.Editing());
    EXPECT_THROW(editAndBail(true), std::runtime_error);
    EXPECT_FALSE(Stack.Editing());

    // Had A's group stayed open, B's begin would have been ignored. The last item holds B's old
    // value 10, so it was recorded.
    B.UserEdit(11); // another control's edit is recorded again
    EXPECT_EQ(ValueOf(Stack.UndoItem(Stack.UndoCount() - 1)), 10);
}

TEST_F(TQXUndoStackTest, ShrinksPastTheLimitKeepingGroupsWhole)
{
    int changes = 0;
    Stack.OnChange = [&](TQXUndoStack *) { ++changes; };
    for (int i = 1; i <= 120; ++i) {
        A.Value = i;
        Stack.AddItem(A.Item(uikStore));
    }
    EXPECT_EQ(Stack.UndoCount(), 120);
    A.Value = 121;
    // Item 121 passes the limit and 20 go at once, leaving 101. Item 0 is then the one with 21,
    // and the cut brings no extra OnChange call.
    Stack.AddItem(A.Item(uikStore));
    EXPECT_EQ(Stack.UndoCount(), 101);
    EXPECT_EQ(ValueOf(Stack.UndoItem(0)), 21); // the 20 oldest went
    EXPECT_EQ(changes, 121);
    for (int i = 0; i < 300; ++i) {
        A.UserEdit(i);
        ASSERT_LE(Stack.UndoCount(), 120);
    }

    // A cut that falls into a group runs on to the group's end.
    TQXUndoStack stack;
    TFakeControl c(stack, 0), d(stack, 0);
    for (int i = 0; i < 18; ++i)
        c.UserEdit(i + 1);
    c.UserEdit(100, &d, 5); // items 18..21: begin, reload, store, end
    // 18 single items and the group of 4 make 22, and 99 more make 121. Cutting 20 would stop
    // after item 19, inside the group at 18..21, so 22 go and the first one left holds the old
    // value 100.
    for (int i = 0; i < 99; ++i)
        c.UserEdit(200 + i);
    EXPECT_EQ(stack.UndoCount(), 121 - 22);
    EXPECT_EQ(stack.UndoItem(0).Kind, uikStore);
    EXPECT_EQ(ValueOf(stack.UndoItem(0)), 100);
}

TEST_F(TQXUndoStackTest, MaxUndoDepthIsAtLeastTen)
{
    // A depth below ten is raised to ten. Twelve items then fit, and the thirteenth cuts the list
    // to eleven.
    Stack.SetMaxUndoDepth(5);
    EXPECT_EQ(Stack.GetMaxUndoDepth(), 10);
    for (int i = 0; i < 13; ++i)
        A.UserEdit(i + 1);
    EXPECT_EQ(Stack.UndoCount(), 11); // 13 > 12 cuts 2
    Stack.SetMaxUndoDepth(250);
    EXPECT_EQ(Stack.GetMaxUndoDepth(), 250);
}

TEST_F(TQXUndoStackTest, WithoutRedoRecordingUndoLeavesNothingToRedo)
{
    Stack.MakeRedo = false;
    A.UserEdit(1);
    Stack.Undo();
    EXPECT_EQ(A.Value, 0);
    EXPECT_FALSE(Stack.IsRedo());
}

// A control that never removes its items, or one that is gone, must not stall the replay.
TEST_F(TQXUndoStackTest, ReplayFinishesWhenControlsDoNotRemoveTheirItems)
{
    A.UserEdit(1, &B, 20);
    // B reloads but leaves its item on the list, so the stack has to take it off itself for Undo
    // to come to an end.
    B.RemovesItems = false;
    Stack.Undo();
    EXPECT_EQ(Stack.UndoCount(), 0);
    EXPECT_EQ(B.Value, 10);

    A.UserEdit(2);
    Stack.ForgetWindow(&A);
    // Counted before the undo, because the earlier replay already delivered items to A. After
    // ForgetWindow the item still leaves the list, but the number must not grow.
    const int delivered = A.Delivered;
    Stack.Undo();
    EXPECT_EQ(A.Delivered, delivered);
    EXPECT_EQ(Stack.UndoCount(), 0);
}

TEST_F(TQXUndoStackTest, EmptyListsDoNothing)
{
    Stack.Undo();
    Stack.Redo();
    Stack.RemoveItem(nullptr);
    EXPECT_FALSE(Stack.IsUndo());
    EXPECT_FALSE(Stack.IsRedo());
}

} // namespace
