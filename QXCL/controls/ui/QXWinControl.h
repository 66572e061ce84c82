// TQXWinControl: the base of every data-bound control. A control derives from its
// matching Qt widget through TQXControl<QWidgetClass>, which routes the widget's events
// through the library's key table, focus handling and messages (docs/controls.md).
//
// Binding: Reference is an item path resolved in the data object of the control's owner
// (the nearest form or frame, GetDataObject). GetData loads without notifying; SetData
// stores; a user store (sopUser) raises the control's change event and the data-changed
// hook. The base stores nothing: derived controls implement the three operations.
#pragma once

#include "QXComDef.h"
#include "QXComponent.h"
#include "QXKeyTable.h"
#include "QXNavigation.h"
#include "QXString.h"
#include "QXUndoStack.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QEvent;
class QKeyEvent;
class QMenu;
class QPoint;
class TQXDataObject;
class TQXForm;
class TQXWinControl;

// What a cell editor needs of the sheet that hosts it; the sheet implements it.
class TQXSheetHost
{
  public:
    virtual void EditorFocused(TQXWinControl *editor) = 0;
    // Runs before the editor's own paste.
    virtual void EditorPaste(TQXWinControl *editor) = 0;
    // The editor stored a value that differs from the old one.
    virtual void EditorDataChanged(TQXWinControl *editor) = 0;
    virtual int32_t CurrentLine() const = 0;
    // Lines less the extra (adding) line when the sheet shows one.
    virtual int32_t DataLineCount() const = 0;
    // Whether the current line may go (cut, delete) and whether a copied line may come in
    // there: a sheet whose lines are fixed offers neither.
    virtual bool CurrentLineCanGo() const = 0;
    virtual bool LineCanBePasted() const = 0;

  protected:
    ~TQXSheetHost() = default;
};

// Whether the user may change a control's value. Assigning it shows it at once: a read-only
// control is grey, as a read-only cell of a sheet is, never a white field that silently
// ignores the keys.
class TQXReadOnly
{
  public:
    explicit TQXReadOnly(TQXWinControl &control) : FControl(control) {}
    TQXReadOnly(const TQXReadOnly &) = delete;
    TQXReadOnly &operator=(const TQXReadOnly &other) { return *this = static_cast<bool>(other); }
    TQXReadOnly &operator=(bool on);
    operator bool() const { return FOn; }

  private:
    TQXWinControl &FControl;
    bool FOn = false;
};

class TQXWinControl : public TQXComponent, public TQXUndoWindow
{
    friend class TQXReadOnly;

  public:
    explicit TQXWinControl(QWidget *self);
    ~TQXWinControl() override;
    TQXWinControl(const TQXWinControl &) = delete;
    TQXWinControl &operator=(const TQXWinControl &) = delete;

    QWidget *Widget() const { return FSelf; }
    // The nearest form or frame: the component whose data the control binds to.
    QWidget *Owner() const;
    TQXDataObject *DataObject() const;

    TQXString Reference; // empty: unbound
    eControlFunction ControlFunction = cfNormal;
    QPointer<QWidget> ControlMaster;                 // the grid of a pattern or grid control
    QPointer<QWidget> aaLeft, aaRight, aaUp, aaDown; // cleared when the neighbour goes
    eSkipOrder SkipOrder = soAlwaysAuto;
    TQXReadOnly ReadOnly{*this};
    // Why the value cannot be changed here (where it comes from); shown when the user clicks
    // or types into the read-only control. Empty: nothing is shown.
    TQXString ReadOnlyReason;
    uint8_t LeaveMode = 3; // interpreted by the edits; a grid sets 0 on its editors
    int32_t DesignLeft = 0, DesignTop = 0, DesignWidth = 0, DesignHeight = 0;
    int32_t DesignFontHeight = 0;
    QPointer<QWidget> HostSheet; // the sheet this control edits a cell of
    int32_t HostColumn = -1;

    std::function<void(TQXWinControl *)> OnActive, OnEdited, OnInactive, OnSelect, OnUnselect;
    std::function<void(TQXWinControl *, TQXUndoItem &, TQXUndoStack &)> OnMakeUndo;
    std::function<void(TQXWinControl *, TQXUndoStack &)> OnCreateUndo;
    std::function<void(TQXWinControl *, int32_t, int32_t)> OnSelTextChanged;

    eStatus MStatus() const { return FStatus; }
    void SetMStatus(eStatus status) { FStatus = status; }
    eAlignment Alignment() const { return FAlignment; }
    // Stores a changed alignment and lets the widget show it (AlignmentChanged).
    void SetAlignment(eAlignment alignment);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent);
    bool InactiveColorUse() const { return FInactiveColorUse; }
    TColor InactiveColor() const { return FInactiveColor; }
    virtual void SetInactiveColorUse(bool use);
    virtual void SetInactiveColor(TColor color);

    // The data protocol.
    virtual void GetData() {}
    // The text GetData would show for the item at path of object, made without the widget
    // (grids read whole columns through one control); false: only GetData can tell.
    virtual bool CellText(TQXDataObject &, const char *, QString &) const { return false; }
    // GetData under the loading guard: what the control shows while it loads is no user
    // edit. Every reload (form and frame loading, rebinding, Escape, spin steps) comes here.
    void ReloadValue();
    // The state a reload inside another control's open undo group records, so one undo
    // step reverts a change together with what it reloaded; null: nothing recorded.
    virtual std::unique_ptr<TQXUndoData> UndoSnapshot() const { return nullptr; }
    // Runs show under the same guard: the control sets what it shows itself.
    void ShowValue(const std::function<void()> &show);
    // True while ReloadValue runs: handlers of Qt's own change signals ignore the change.
    bool LoadingValue() const { return FLoading > 0; }
    // value: a value of the control's type, or null for the value now shown.
    virtual bool SetData(const void *value, eSetOperation op);
    virtual void ChangeData(bool fromLoad);
    // The load step of the construction protocol: GetData, then ChangeData(true).
    virtual void Loaded();

    virtual void SetActive();
    virtual void SetEdited();
    virtual void SetInactive();

    virtual void CopyFromPattern(TQXWinControl *pattern, int32_t param, bool flag);
    virtual bool ResizeControl(int32_t horizontalPercent, int32_t verticalPercent);
    virtual TQXWinControl *Duplicate() { return nullptr; }
    // The top-level window the control lives in.
    QWidget *GetParentWindow() const { return FSelf->window(); }
    void SetFocus();
    // Records the current geometry and font as the design geometry (done at load).
    void RecordDesignGeometry();

    // True when the navigation keys go to a grid or sheet instead of moving the focus.
    bool ForwardsNavigation() const { return GridForward() || HostSheet; }
    // Key operations: true lets the key reach the widget's own handling, false consumes it.
    virtual bool OnVK_LEFT();
    virtual bool OnVK_RIGHT();
    virtual bool OnVK_UP();
    virtual bool OnVK_DOWN();
    virtual bool OnVK_TAB();
    virtual bool OnShiftVK_TAB();
    virtual bool OnPageUp();
    virtual bool OnPageDown();
    virtual bool OnEscape();
    virtual bool OnCtrlEnter();
    // The character part of a key: true when handled here.
    virtual bool OnTextKey(char16_t ch);
    virtual bool OnHome();
    virtual bool OnEnd();
    virtual bool OnCtrlUp();
    virtual bool OnCtrlDown();
    virtual bool OnObjCut();
    virtual bool OnObjCopy();
    virtual bool OnObjPaste();
    virtual bool OnObjClear();
    virtual bool OnVK_INSERT();
    virtual bool OnVK_DELETE();
    virtual bool OnCtrlDelete();

    // Undo: the stack delivers an item as a synchronous WM_MAKEUNDO event.
    void SendMakeUndo(TQXUndoItem &item, bool remove) override;
    // The control's own application of an item (when OnMakeUndo is not set).
    virtual void MakeUndo(TQXUndoItem &, bool) {}
    // Records the present state (UndoSnapshot) on the stack before an item is applied, so
    // redo (or undo) can come back to it.
    void StoreUndoState(TQXUndoStack &stack, const char *description, uint8_t dataKind = 0);

    // The control's own paste, after the grid and sheet routing (from the Paste key, the
    // widget's menu or the middle mouse button, which pastes the selection); true when
    // done here, false leaves the paste to the widget.
    virtual bool OnPaste(bool selection);
    // A right click at a global position; true when the control showed its own menu.
    virtual bool OnContextMenu(const QPoint &) { return false; }

    // For the line menu of a cell editor; text controls override them.
    virtual bool CanUndoText() const;
    virtual bool HasSelectedText() const;
    // A list view without rows, skipped by focus navigation.
    virtual bool IsEmptyList() const { return false; }
    // A grid picks its row at y when a page jump lands on it.
    virtual void SelectCellAtPosY(int32_t) {}

    // Called by TQXControl::event before the widget's own handling, and for the right
    // clicks, wheel and middle clicks of a scroll area's viewport; true consumes.
    bool DispatchEvent(QEvent *event);

  protected:
    // The widget shows Alignment(); the base only repaints.
    virtual void AlignmentChanged();
    // A user store of a cfNormal control: its change event, then the data-changed hook.
    void NotifyUserStore();
    TQXSheetHost *SheetHost() const;
    // The background of the state (color), grey for a read-only control.
    void ApplyBackground(TColor color);
    // Tells the user why a read-only control takes no input, as a tip at the global point.
    void ExplainReadOnly(const QPoint &globalPos) const;
    // The line menu of a cell editor at a global position.
    void ShowLineMenu(const QPoint &globalPos);
    // What the line menu and a text edit's own menu share: the text commands from "Zpět"
    // to "Odstranit", and the line and object commands of the host sheet (none without one).
    void AddTextCommands(QMenu &menu);
    void AddSheetCommands(QMenu &menu);
    // "Odstranit": the selected text goes and the rest stays; the edit becomes edited, so
    // leaving it stores what remains.
    virtual void DeleteSelection() {}
    // The text edits' selection inspection: a change from the pair seen last raises the
    // select or unselect hook and event when it starts or ends a selection, then
    // OnSelTextChanged; true when the pair changed (an empty one moving is no change).
    bool ReportSelection(int32_t start, int32_t end);

  private:
    int32_t FSeenStart = 0, FSeenEnd = 0; // the selection at the last inspection
    bool HandleKeyPress(QKeyEvent *event);
    void HandleFocusIn();
    bool HandlePaste(bool selection);
    // The widget's standard menu of a text control, its Paste routed through HandlePaste.
    bool ShowTextMenu(QEvent *event);
    // Posts the key's command to the master grid or host sheet; false when not forwarded.
    bool ForwardKey(eKeyOperation op);
    bool MoveOrForward(eKeyOperation op, eNavDirection direction, QWidget *neighbour);
    bool JumpOrForward(eKeyOperation op, bool (*move)(TQXNavTree &, TQXNavNode, TQXWinControl *));
    bool GridForward() const
    {
        return (ControlFunction == cfGridPattern || ControlFunction == cfGridControl) && ControlMaster;
    }

    QWidget *FSelf;
    eStatus FStatus = stInactive;
    eAlignment FAlignment = almLeft;
    bool FTransparent = false;
    bool FInactiveColorUse = false;
    TColor FInactiveColor = 0x00FFFFFF;
    int FLoading = 0;
};

// A data-bound control on the Qt widget W.
template <class W> class TQXControl : public W, public TQXWinControl
{
  public:
    explicit TQXControl(QWidget *parent = nullptr) : W(parent), TQXWinControl(this) {}

  protected:
    bool event(QEvent *event) override { return DispatchEvent(event) || W::event(event); }
};

// Qt colour of a stored 0x00BBGGRR colour.
QColor ToQColor(TColor color);
