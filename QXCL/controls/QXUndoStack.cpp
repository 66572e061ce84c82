/*
 * Records edits as a flat list of items and replays them backwards for undo and redo. An edit is a
 * begin and an end item of one window with changes and reloads of other controls between them; one
 * edit can be open at a time. Replaying takes items from one list and sends them to their windows,
 * and what the controls report back through AddItem lands in the other list, so undo and redo
 * share the same code. The two replay flags tell AddItem and RemoveItem which list is meant.
 */
#include "QXUndoStack.h"

#include <cstddef>

namespace
{

// Raises a flag for the duration of a replay, also when a control throws.
class TFlagScope
{
  public:
    // The destructor sets false rather than the earlier value, so scopes on the same flag must not
    // be nested.
    explicit TFlagScope(bool &flag) : FFlag(flag) { FFlag = true; }
    ~TFlagScope() { FFlag = false; }
    TFlagScope(const TFlagScope &) = delete;
    TFlagScope &operator=(const TFlagScope &) = delete;

  private:
    bool &FFlag;
};

} // namespace

void TQXUndoStack::AddItem(TQXUndoItem item)
{
    // Items that do not fit the open edit are dropped here: a second begin, an end or change from
    // another window, and a reload of the very window being edited. A store item passes in any
    // state.
    switch (item.Kind) {
    case uikEnd:
        if (!FEditing || item.Window != FOpenWindow)
            return;
        break;
    case uikBegin:
        if (FEditing)
            return;
        break;
    case uikReload:
        if (FEditing && item.Window == FOpenWindow)
            return;
        break;
    case uikChange:
        if (!FEditing || item.Window != FOpenWindow)
            return;
        break;
    case uikStore:
        break;
    }

    // The kind is copied because the item is moved into a list before the last test of it.
    const eUndoItemKind kind = item.Kind;
    if (kind == uikBegin) {
        FEditing = true;
        FOpenWindow = item.Window;
    } else if (kind == uikEnd) {
        FEditing = false;
        FOpenWindow = nullptr;
    }

    if (FUndoing || FRedoing) {
        TItems &target = FUndoing ? FRedo : FUndo;
        // Begin and end are not recorded during a replay, since Replay places its own brackets in
        // the target list.
        const bool recordable = kind == uikChange || kind == uikReload || kind == uikStore;
        if (recordable && (FRedoing || MakeRedo) &&
            !(FOncePerControl && HasItemOfWindowInOpenGroup(target, item.Window)))
            target.push_back(std::move(item));
    } else {
        FUndo.push_back(std::move(item));
        // A new edit starts from a state the redo items were not recorded for, so they are
        // discarded.
        FRedo.clear();
        if (kind == uikEnd)
            CompactGroup();
    }

    Changed();
    ShrinkUndoStack();
}

bool TQXUndoStack::HasItemOfWindowInOpenGroup(const TItems &list, const TQXUndoWindow *window) const
{
    // The search stops at the newest begin without testing it, so the window that opened the group
    // may still record one item of its own.
    for (auto it = list.rbegin(); it != list.rend() && it->Kind != uikBegin; ++it)
        if (it->Window == window)
            return true;
    return false;
}

// A plain edit collapses to one store item holding the state before the edit; a group
// that recorded reloads of other controls stays whole so one undo reverts them together.
void TQXUndoStack::CompactGroup()
{
    const std::size_t end = FUndo.size() - 1;
    std::size_t begin = end;
    while (begin > 0 && FUndo[begin - 1].Kind != uikBegin)
        --begin;
    if (begin == 0) {
        // the begin was never recorded (it came while replaying): nothing to pair with
        FUndo.pop_back();
        return;
    }
    --begin;
    bool onlyStores = true;
    // Runs from the item before the end down to the one after the begin; going backwards keeps the
    // remaining indexes valid while erasing. Begin, change, change, end becomes one store item,
    // while begin, change, reload, end keeps begin, reload, end.
    for (std::size_t i = end; i-- > begin + 1;) {
        if (FUndo[i].Kind == uikChange)
            FUndo.erase(FUndo.begin() + static_cast<std::ptrdiff_t>(i));
        else if (FUndo[i].Kind != uikStore)
            onlyStores = false;
    }
    if (onlyStores) {
        FUndo.erase(FUndo.begin() + static_cast<std::ptrdiff_t>(begin + 1), FUndo.end());
        FUndo[begin].Kind = uikStore;
    }
}

void TQXUndoStack::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TQXUndoStack::Undo()
{
    if (FUndo.empty())
        return;
    {
        // The inner block lowers the flag before Changed, so the final notification arrives when
        // the replay is over.
        TFlagScope undoing(FUndoing);
        Replay(FUndo, FRedo);
    }
    Changed();
}

void TQXUndoStack::Redo()
{
    if (FRedo.empty())
        return;
    {
        TFlagScope redoing(FRedoing);
        Replay(FRedo, FUndo);
    }
    Changed();
}

void TQXUndoStack::SendNewest(TItems &from, bool remove)
{
    const std::size_t count = from.size();
    TQXUndoItem &item = from.back();
    if (item.Window)
        item.Window->SendMakeUndo(item, remove);
    // The window may have removed the item itself through RemoveItem during the call. The size
    // comparison prevents a second removal, and the item reference must not be used after the
    // call.
    if (remove && from.size() == count)
        from.pop_back();
}

void TQXUndoStack::Replay(TItems &from, TItems &to)
{
    // Anything but an end is replayed alone. A begin on top is an edit without its end, and its
    // counterpart in the other list must be a begin too: either the item the control has just
    // recorded or, without one, the begin itself.
    if (from.back().Kind != uikEnd) {
        const bool isBegin = from.back().Kind == uikBegin;
        const std::size_t toCount = to.size();
        SendNewest(from, !isBegin);
        if (isBegin && !from.empty()) {
            TQXUndoItem begin = std::move(from.back());
            from.pop_back();
            if (to.size() > toCount)
                to.back().Kind = uikBegin;
            else
                to.push_back(std::move(begin));
        }
        return;
    }

    TQXUndoWindow *const window = from.back().Window;
    std::size_t begin = from.size() - 1;
    // ForgetWindow clears the window in begin and end alike, so a forgotten pair still matches
    // here.
    while (begin > 0 && !(from[begin - 1].Kind == uikBegin && from[begin - 1].Window == window))
        --begin;
    if (begin == 0) {
        from.pop_back(); // an end without its begin cannot be replayed
        return;
    }
    --begin;

    // The opening window is sent its begin state twice, before and after the other items. This
    // flag keeps a control from recording a second item for the group.
    TFlagScope oncePerControl(FOncePerControl);
    TQXUndoItem end = std::move(from.back());
    from.pop_back();
    // The brackets swap roles: the end, with the state after the edit, opens the mirrored group,
    // and the begin closes it below. Replaying that group the other way therefore restores the
    // state after the edit.
    end.Kind = uikBegin;
    to.push_back(std::move(end));

    // The control first returns to its state before the edit ...
    from[begin].Kind = uikStore;
    if (from[begin].Window)
        from[begin].Window->SendMakeUndo(from[begin], false);
    from[begin].Kind = uikBegin;

    // ... then every item of the group, newest first, reverts what it recorded.
    while (from.size() > begin + 1)
        SendNewest(from, true);
    if (from.size() == begin + 1) {
        SendNewest(from, false);
        TQXUndoItem last = std::move(from.back());
        from.pop_back();
        last.Kind = uikEnd;
        to.push_back(std::move(last));
    }
}

void TQXUndoStack::RemoveItem(const TQXUndoItem *)
{
    // The argument is ignored: the item being replayed is the newest of its list. Outside a replay
    // nothing is removed.
    if (FUndoing) {
        if (!FUndo.empty())
            FUndo.pop_back();
    } else if (FRedoing) {
        if (!FRedo.empty())
            FRedo.pop_back();
    }
}

void TQXUndoStack::ShrinkUndoStack()
{
    // The margin avoids trimming at every new item. With a depth of 100, the 121st item triggers
    // it and 20 go, or more if the cut falls inside a group, which is dropped up to its end.
    if (static_cast<double>(FUndo.size()) <= 1.2 * FMaxUndoDepth)
        return;
    const std::size_t atLeast = static_cast<std::size_t>(FMaxUndoDepth * 0.2);
    std::size_t drop = 0;
    bool inGroup = false;
    while (drop < FUndo.size() && (drop < atLeast || inGroup)) {
        if (FUndo[drop].Kind == uikBegin)
            inGroup = true;
        else if (FUndo[drop].Kind == uikEnd)
            inGroup = false;
        ++drop;
    }
    FUndo.erase(FUndo.begin(), FUndo.begin() + static_cast<std::ptrdiff_t>(drop));
}

void TQXUndoStack::SetMaxUndoDepth(int32_t depth)
{
    FMaxUndoDepth = depth <= 10 ? 10 : depth;
    ShrinkUndoStack();
}

void TQXUndoStack::ForgetWindow(TQXUndoWindow *window)
{
    // The items stay so that groups keep their begin and end; a replay skips the call for a null
    // window.
    for (TItems *list : {&FUndo, &FRedo})
        for (TQXUndoItem &item : *list)
            if (item.Window == window)
                item.Window = nullptr;
    // An edit left open would make AddItem refuse every later begin.
    if (FEditing && FOpenWindow == window) {
        FEditing = false;
        FOpenWindow = nullptr;
    }
}

TQXUndoGroup::TQXUndoGroup(TQXUndoStack *stack, TQXUndoItem begin, TQXUndoStateProc endState)
    : FStack(stack), FEndState(std::move(endState)), FWindow(begin.Window), FForm(begin.Form),
      FDataKind(begin.DataKind), FDescription(begin.Description)
{
    if (FStack) {
        begin.Kind = uikBegin;
        FStack->AddItem(std::move(begin));
    }
}

TQXUndoGroup::~TQXUndoGroup()
{
    // The end state is fetched here, not in the constructor, so it describes the control after the
    // edit.
    if (FStack)
        Add(uikEnd, FEndState ? FEndState() : nullptr);
}

void TQXUndoGroup::Add(eUndoItemKind kind, std::unique_ptr<TQXUndoData> data)
{
    if (!FStack)
        return;
    TQXUndoItem item;
    item.Window = FWindow;
    item.DataKind = FDataKind;
    item.Kind = kind;
    item.Data = std::move(data);
    item.Form = FForm;
    item.Description = FDescription;
    FStack->AddItem(std::move(item));
}
