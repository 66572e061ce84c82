// The shared undo stack: controls push the states of their edits in groups
// (begin, changes, reloads, store, end); undo and redo hand each recorded item back
// to its control, which restores the state and stores it quietly.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TQXComponent;
struct TQXUndoItem;

// The saved state of one item; each control derives its own.
class TQXUndoData
{
  public:
    virtual ~TQXUndoData() = default;
};

// The saved state of a control holding one whole number (a choice, a selection).
class TQXValueUndoData : public TQXUndoData
{
  public:
    explicit TQXValueUndoData(int64_t value) : Value(value) {}
    int64_t Value;
};

// What the stack needs of a control: the delivery of an item to apply. The widget layer
// delivers it as a synchronous WM_MAKEUNDO event. RemoveItem (when remove is set)
// destroys the item, so a control reads what it needs first.
class TQXUndoWindow
{
  public:
    virtual void SendMakeUndo(TQXUndoItem &item, bool remove) = 0;

  protected:
    ~TQXUndoWindow() = default;
};

enum eUndoItemKind : uint8_t { uikBegin = 0, uikChange = 1, uikReload = 2, uikStore = 3, uikEnd = 4 };

struct TQXUndoItem {
    TQXUndoWindow *Window = nullptr; // null once the control is gone
    uint8_t DataKind = 0;            // chosen by the control; the stack never reads it
    eUndoItemKind Kind = uikBegin;
    std::unique_ptr<TQXUndoData> Data;
    TQXComponent *Form = nullptr;
    const char *Description = nullptr; // static Windows-1250 text
};

class TQXUndoStack
{
  public:
    TQXUndoStack() = default;
    TQXUndoStack(const TQXUndoStack &) = delete;
    TQXUndoStack &operator=(const TQXUndoStack &) = delete;

    // Records the item (taking its data) unless it breaks the begin/end pairing.
    void AddItem(TQXUndoItem item);
    void Undo();
    void Redo();
    // While a control applies an item sent with remove set: drops the newest item of the
    // list being replayed. Outside Undo and Redo it does nothing.
    void RemoveItem(const TQXUndoItem *item);
    void ShrinkUndoStack();
    void SetMaxUndoDepth(int32_t depth);
    int32_t GetMaxUndoDepth() const { return FMaxUndoDepth; }
    // A destroyed control: its items stay but are no longer delivered.
    void ForgetWindow(TQXUndoWindow *window);

    bool IsUndo() const { return !FUndo.empty(); }
    bool IsRedo() const { return !FRedo.empty(); }
    int32_t UndoCount() const { return static_cast<int32_t>(FUndo.size()); }
    int32_t RedoCount() const { return static_cast<int32_t>(FRedo.size()); }
    const TQXUndoItem &UndoItem(int32_t i) const { return FUndo[i]; }
    const TQXUndoItem &RedoItem(int32_t i) const { return FRedo[i]; }
    bool Editing() const { return FEditing; }
    bool Undoing() const { return FUndoing; }
    bool Redoing() const { return FRedoing; }
    TQXUndoWindow *OpenWindow() const { return FOpenWindow; }

    bool MakeRedo = true;
    std::function<void(TQXUndoStack *)> OnChange;
    std::function<void(TQXUndoStack *, TQXUndoItem &)> OnApply; // never raised by the stack

  private:
    using TItems = std::vector<TQXUndoItem>;

    void Replay(TItems &from, TItems &to);
    // Sends the newest item of from; drops it when the control was asked to remove it and
    // did not, so a gone or careless control cannot stall the replay.
    void SendNewest(TItems &from, bool remove);
    bool HasItemOfWindowInOpenGroup(const TItems &list, const TQXUndoWindow *window) const;
    void CompactGroup();
    void Changed();

    TQXUndoWindow *FOpenWindow = nullptr;
    TItems FUndo;
    TItems FRedo;
    bool FUndoing = false;
    bool FRedoing = false;
    int32_t FMaxUndoDepth = 100;
    bool FOncePerControl = false;
    bool FEditing = false;
};

// The control's current state, for the item that closes a group (redo returns to it).
using TQXUndoStateProc = std::function<std::unique_ptr<TQXUndoData>()>;

// Opens an edit group of one control and closes it when it goes out of scope, also on an
// early return or an exception, so no group is left open to swallow other controls' edits.
class TQXUndoGroup
{
  public:
    // stack may be null (no undo recorded); begin carries the state before the edit.
    TQXUndoGroup(TQXUndoStack *stack, TQXUndoItem begin, TQXUndoStateProc endState);
    ~TQXUndoGroup();
    TQXUndoGroup(const TQXUndoGroup &) = delete;
    TQXUndoGroup &operator=(const TQXUndoGroup &) = delete;

    // Records an item of the group (its window and form are those of the begin item).
    void Add(eUndoItemKind kind, std::unique_ptr<TQXUndoData> data);

  private:
    TQXUndoStack *FStack;
    TQXUndoStateProc FEndState;
    TQXUndoWindow *FWindow;
    TQXComponent *FForm;
    uint8_t FDataKind;
    const char *FDescription;
};
