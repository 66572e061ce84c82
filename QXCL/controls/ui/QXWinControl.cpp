/*
 * Turns Qt events into the library's own control behaviour. DispatchEvent sees an event before the
 * widget does: a key runs through HandleKeyPress and the On... methods, which either post a
 * command to the master grid or host sheet (ForwardKey) or move the focus over the widget tree.
 * FStatus, FTransparent, the inactive colour and ReadOnly together decide the palette, and
 * ApplyBackground is where read-only grey overrides the rest. Values are shown under the FLoading
 * guard, so a load can be told from an edit, and undo items travel to the control as synchronous
 * messages. The focus logic relies on FocusOut of one control having stored gFocusLeaving before
 * FocusIn of the next one reads it.
 */
#include "QXWinControl.h"

#include "QXClipboard.h"
#include "QXEvents.h"
#include "QXWidgetNavTree.h"
#include "RPForm.h"

#include "Cp1250.h"
#include "QXQt.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>

#include <functional>
#include <memory>

namespace
{

// The control that lost the focus last: the one a newly focused control asks for its
// sheet (Qt tells a focus-in nothing about where the focus came from).
QPointer<QWidget> gFocusLeaving;

// One tree serves all controls: the class declares no data, and each call passes the starting
// widget as its node.
TQXWidgetNavTree gNavTree;

// A scroll area gets right clicks, the wheel and mouse clicks on its viewport, and Qt hands
// them to the area's handlers without passing its event(); this sends them through the
// control's own handling first.
class TViewportRouter : public QObject
{
  public:
    // The scroll area is the QObject parent, so Qt deletes the router together with the widget.
    TViewportRouter(QObject *parent, TQXWinControl *control) : QObject(parent), FControl(control) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        // True stops the event before the viewport and the area's handlers see it; false lets it
        // go on as if no filter were installed.
        switch (event->type()) {
        case QEvent::ContextMenu:
        case QEvent::Wheel:
        case QEvent::MouseButtonRelease:
            return FControl->DispatchEvent(event);
        default:
            return false;
        }
    }

  private:
    TQXWinControl *FControl;
};

// Qt names the standard menu's actions only from 6.5 on; before, the Paste entry is the
// one that shows the Paste key.
bool IsPasteAction(const QAction *action)
{
    if (action->objectName() == QLatin1String("edit-paste"))
        return true;
    // The menu text holds the shortcut after a tab, as in "...\tCtrl+V". An empty key must not
    // match, or an entry whose text merely ends in a tab would pass for Paste.
    const QString key = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    return !key.isEmpty() && action->text().endsWith(QLatin1Char('\t') + key);
}

bool IsMiddleRelease(QEvent *event)
{
    // The type test has to come first, since the cast to a mouse event is valid only after it.
    return event->type() == QEvent::MouseButtonRelease &&
           static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton;
}

} // namespace

QColor ToQColor(TColor color)
{
    // Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// In TQXControl the Qt base is constructed before this one, so the widget behind self can already
// be used and cast here.
TQXWinControl::TQXWinControl(QWidget *self) : FSelf(self)
{
    NavFlags = QXNAV_CONTROL;
    FSelf->setFocusPolicy(Qt::StrongFocus);
    // The pixel size of the font really in use is taken, so ResizeControl can scale in pixels even
    // when the font was set in points.
    DesignFontHeight = QFontInfo(FSelf->font()).pixelSize();
    if (auto *area = qobject_cast<QAbstractScrollArea *>(self))
        area->viewport()->installEventFilter(new TViewportRouter(self, this));
}

TQXWinControl::~TQXWinControl()
{
    // Undo items name their control by a plain pointer (Window), so the stack must hear of the end
    // of it. Globals or the stack may be null at this point.
    if (Globals && Globals->UndoStack)
        Globals->UndoStack->ForgetWindow(this);
}

QWidget *TQXWinControl::Owner() const
{
    return QXOwner(FSelf);
}

TQXDataObject *TQXWinControl::DataObject() const
{
    return GetDataObject(Owner());
}

TQXSheetHost *TQXWinControl::SheetHost() const
{
    // A cast across to the interface: null without a host, after the host was destroyed (HostSheet
    // is a QPointer), or when the host does not implement TQXSheetHost.
    return dynamic_cast<TQXSheetHost *>(HostSheet.data());
}

bool TQXWinControl::SetData(const void *, eSetOperation)
{
    return true;
}

void TQXWinControl::ChangeData(bool)
{
}

void TQXWinControl::NotifyUserStore()
{
    // Patterns and grid controls stop here, so their stores raise no change event through this
    // path. The false passed on marks a user store; Loaded passes true.
    if (ControlFunction != cfNormal)
        return;
    ChangeData(false);
}

void TQXWinControl::ReloadValue()
{
    TQXUndoStack *stack = Globals->UndoStack;
    // The snapshot must be taken before GetData overwrites the value. Example: a change in control
    // A opens an undo group and reloads control B; B adds its old state to that group. When this
    // control opened the group itself, the reload adds nothing.
    if (stack && stack->Editing() && stack->OpenWindow() != this && ControlFunction == cfNormal)
        if (std::unique_ptr<TQXUndoData> before = UndoSnapshot()) {
            TQXUndoItem reload;
            reload.Window = this;
            reload.Kind = uikReload;
            reload.Data = std::move(before);
            reload.Form = GetOwnerForm(FSelf);
            stack->AddItem(std::move(reload));
        }
    ShowValue([this] { GetData(); });
}

void TQXWinControl::ShowValue(const std::function<void()> &show)
{
    // A counter and not a flag, because calls nest: a ReloadValue inside show takes it from 1 to 2
    // and back to 1, and LoadingValue stays true until the outer call ends.
    ++FLoading;
    try {
        show();
    } catch (...) {
        // Without this an exception from show would leave the control loading for good, and its
        // change handlers would ignore edits from then on.
        --FLoading;
        throw;
    }
    --FLoading;
}

void TQXWinControl::Loaded()
{
    // The geometry is recorded for each kind of control; reading data and announcing it is left to
    // cfNormal ones.
    RecordDesignGeometry();
    if (ControlFunction != cfNormal)
        return;
    ReloadValue();
    ChangeData(true);
}

void TQXWinControl::RecordDesignGeometry()
{
    // Only the geometry is taken; DesignFontHeight keeps the value from the constructor or the
    // pattern. ResizeControl scales from these numbers, so calling this after a resize makes the
    // scaled size the new 100 percent.
    const QRect r = FSelf->geometry();
    DesignLeft = r.left();
    DesignTop = r.top();
    DesignWidth = r.width();
    DesignHeight = r.height();
}

void TQXWinControl::SetActive()
{
    // The status changes before the callbacks run, so a handler that asks MStatus sees the new
    // state. The control's own event comes before the global hook.
    FStatus = stActive;
    if (OnActive)
        OnActive(this);
    CallHook(&TQXConfig::ActiveHook, this);
}

void TQXWinControl::SetEdited()
{
    FStatus = stEdited;
    if (OnEdited)
        OnEdited(this);
    CallHook(&TQXConfig::EditedHook, this);
}

bool TQXWinControl::ReportSelection(int32_t start, int32_t end)
{
    // Traced from a seen pair (0, 0): (2, 5) raises select and then OnSelTextChanged; (2, 7)
    // raises OnSelTextChanged alone; (7, 7) raises unselect and then OnSelTextChanged; (4, 4)
    // after that is only a moved caret, stored silently with false returned.
    if (start == FSeenStart && end == FSeenEnd)
        return false;
    const bool wasEmpty = FSeenStart == FSeenEnd;
    if (wasEmpty && start == end) {
        FSeenStart = start;
        FSeenEnd = end;
        return false;
    }
    if (wasEmpty) {
        CallHook(&TQXConfig::SelectHook, this);
        if (OnSelect)
            OnSelect(this);
    } else if (start == end) {
        CallHook(&TQXConfig::UnselectHook, this);
        if (OnUnselect)
            OnUnselect(this);
    }
    // The pair is stored after the select and unselect callbacks, so a handler that leads back
    // here still compares with the old one, but before OnSelTextChanged, which finds it up to
    // date.
    FSeenStart = start;
    FSeenEnd = end;
    if (OnSelTextChanged)
        OnSelTextChanged(this, start, end);
    return true;
}

void TQXWinControl::SetInactive()
{
    FStatus = stInactive;
    QWidget *parent = FSelf->parentWidget();
    // Only a form, frame or library control lends its colour to a transparent child; under a plain
    // Qt widget the control falls back to its normal inactive background.
    const bool parentIsLibrary =
        parent && (dynamic_cast<TQXForm *>(parent) || dynamic_cast<TQXCustomFrame *>(parent) ||
                   dynamic_cast<TQXWinControl *>(parent));
    // Disabled wins over transparency, and transparency over the control's own inactive colour.
    if (!FSelf->isEnabled())
        ApplyBackground(Globals->DisabledColor);
    else if (FTransparent && parentIsLibrary) {
        // Set without a group, a colour applies to the active, inactive and disabled groups alike.
        // This path bypasses ApplyBackground, so a transparent control shows no read-only grey
        // while inactive.
        QPalette palette = FSelf->palette();
        palette.setColor(QPalette::Base, parent->palette().color(QPalette::Window));
        palette.setColor(QPalette::Window, parent->palette().color(QPalette::Window));
        FSelf->setPalette(palette);
    } else
        ApplyBackground(FInactiveColorUse ? FInactiveColor : Globals->InactiveColor);
    if (OnInactive)
        OnInactive(this);
    CallHook(&TQXConfig::InactiveHook, this);
}

void TQXWinControl::ApplyBackground(TColor color)
{
    // The colour asked for is dropped here, so a read-only control stays grey in the active and
    // edited states too.
    if (ReadOnly)
        color = Globals->DisabledColor;
    QPalette palette = FSelf->palette();
    // Both groups get the colour, otherwise the background would change when the window loses
    // activation. Base is the background of text entry widgets, Window the general one.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, ToQColor(color));
        palette.setColor(group, QPalette::Window, ToQColor(color));
    }
    // a control disabled later (a field that only manual entry opens) looks disabled at once,
    // not like a white field that silently refuses the keys
    palette.setColor(QPalette::Disabled, QPalette::Base, ToQColor(Globals->DisabledColor));
    palette.setColor(QPalette::Disabled, QPalette::Window, ToQColor(Globals->DisabledColor));
    FSelf->setPalette(palette);
}

TQXReadOnly &TQXReadOnly::operator=(bool on)
{
    if (on == FOn)
        return *this;
    // This must precede ApplyBackground, which reads the flag back through ReadOnly.
    FOn = on;
    // the look of the state the control is in, now with or without the grey
    const eStatus status = FControl.MStatus();
    // Such a control already has the disabled colour, with or without the flag.
    if (status == stInactive && !FControl.FSelf->isEnabled())
        return *this;
    // An inactive transparent control keeps its parent's colour, as SetInactive gave it.
    if (status == stInactive && FControl.FTransparent)
        return *this;
    // When the flag goes on, ApplyBackground replaces whichever colour is chosen here by grey;
    // when it goes off, the colour of the current state comes back.
    FControl.ApplyBackground(status == stActive   ? Globals->ActiveColor
                             : status == stEdited ? Globals->EditedColor
                             : FControl.FInactiveColorUse ? FControl.FInactiveColor
                                                          : Globals->InactiveColor);
    return *this;
}

void TQXWinControl::ExplainReadOnly(const QPoint &globalPos) const
{
    if (!ReadOnly || ReadOnlyReason.IsEmpty())
        return;
    QToolTip::showText(globalPos, ToQString(ReadOnlyReason), FSelf);
}

void TQXWinControl::SetInactiveColorUse(bool use)
{
    if (use == FInactiveColorUse)
        return;
    FInactiveColorUse = use;
    // Repaints at once only if the inactive colour is what shows now; in other states the next
    // SetInactive picks up the choice.
    if (FStatus == stInactive && !FTransparent && FSelf->isEnabled())
        ApplyBackground(use ? FInactiveColor : Globals->InactiveColor);
}

void TQXWinControl::SetInactiveColor(TColor color)
{
    if (color == FInactiveColor)
        return;
    FInactiveColor = color;
    // As above, and only when the control's own colour is in use; otherwise the value is just
    // kept.
    if (FStatus == stInactive && !FTransparent && FInactiveColorUse && FSelf->isEnabled())
        ApplyBackground(color);
}

void TQXWinControl::SetTransparent(bool transparent)
{
    if (transparent == FTransparent)
        return;
    FTransparent = transparent;
    // The palette is not touched here: SetInactive is what reads the flag and takes the parent's
    // colour.
    FSelf->update();
}

void TQXWinControl::SetAlignment(eAlignment alignment)
{
    if (alignment == FAlignment)
        return;
    // Stored before the call, because an override reads Alignment() to show it.
    FAlignment = alignment;
    AlignmentChanged();
}

void TQXWinControl::AlignmentChanged()
{
    FSelf->update();
}

void TQXWinControl::CopyFromPattern(TQXWinControl *pattern, int32_t, bool)
{
    // Look, position and design size are copied, but not the binding, ReadOnly, ControlMaster or
    // HostSheet; whoever makes the copy has to set those.
    QWidget *source = pattern->Widget();
    FSelf->setGeometry(source->geometry());
    Tag = pattern->Tag;
    DesignLeft = pattern->DesignLeft;
    DesignTop = pattern->DesignTop;
    DesignWidth = pattern->DesignWidth;
    DesignHeight = pattern->DesignHeight;
    DesignFontHeight = pattern->DesignFontHeight;
    FSelf->setFont(source->font());
    FSelf->setPalette(source->palette());
    SkipOrder = pattern->SkipOrder;
    SetAlignment(pattern->FAlignment);
}

bool TQXWinControl::ResizeControl(int32_t horizontalPercent, int32_t verticalPercent)
{
    // Scaling starts from the design values and not the present ones, so repeated resizes do not
    // add up rounding. The division drops the fraction: a left of 15 at 150 percent gives 22.
    FSelf->setGeometry(DesignLeft * horizontalPercent / 100, DesignTop * verticalPercent / 100,
                       DesignWidth * horizontalPercent / 100, DesignHeight * verticalPercent / 100);
    QFont font = FSelf->font();
    // The smaller percentage keeps the text inside the tighter direction: a 12 pixel font at 150
    // by 120 percent becomes 14. At least 1 is kept, since Qt takes only positive pixel sizes, and
    // a design height of 0 leaves the size alone.
    const int32_t percent = std::min(horizontalPercent, verticalPercent);
    if (DesignFontHeight > 0)
        font.setPixelSize(std::max(1, DesignFontHeight * percent / 100));
    FSelf->setFont(font);
    return true;
}

void TQXWinControl::SetFocus()
{
    FSelf->setFocus(Qt::OtherFocusReason);
}

// ---- keys ---------------------------------------------------------------------------------

bool TQXWinControl::ForwardKey(eKeyOperation op)
{
    const TQXKeyForward forward = KeyForward(op);
    // The grid is tried before the sheet. A command marked GridControlOnly is not sent for a
    // pattern control, which then falls through to the sheet test.
    if (GridForward() && forward.GridCommand != kNoCommand &&
        (!forward.GridControlOnly || ControlFunction == cfGridControl)) {
        // GridControlOnly commands carry the sending widget's address as their parameter, the
        // others the value from the key table.
        const intptr_t lParam =
            forward.GridControlOnly ? reinterpret_cast<intptr_t>(FSelf) : forward.GridParam;
        // Posted and not sent, so the grid acts only after this key has been dealt with.
        PostQXMessage(ControlMaster, QXEvent::GridCommand, forward.GridCommand, lParam);
        return true;
    }
    if (HostSheet && forward.SheetCommand != kNoCommand) {
        // Tab moves as the Right arrow inside the sheet, but leaves it as Tab does
        const intptr_t byTab = op == koTab || op == koShiftTab ? 1 : 0;
        PostQXMessage(HostSheet, QXEvent::SheetCommand, forward.SheetCommand, byTab);
        return true;
    }
    return false;
}

bool TQXWinControl::MoveOrForward(eKeyOperation op, eNavDirection direction, QWidget *neighbour)
{
    // A forwarded key is consumed. After a focus move the result is true, so the key still goes on
    // to the widget's own handling.
    if (ForwardKey(op))
        return false;
    MoveFocus(gNavTree, FSelf, direction, neighbour, SkipOrder);
    return true;
}

// The move is a plain function pointer, so the lambdas below can capture nothing; that is why the
// control is handed in as an argument.
bool TQXWinControl::JumpOrForward(eKeyOperation op, bool (*move)(TQXNavTree &, TQXNavNode, TQXWinControl *))
{
    if (ForwardKey(op))
        return false;
    move(gNavTree, FSelf, this);
    return true;
}

bool TQXWinControl::OnVK_LEFT()
{
    return MoveOrForward(koLeft, ndLeft, aaLeft);
}
bool TQXWinControl::OnVK_RIGHT()
{
    return MoveOrForward(koRight, ndRight, aaRight);
}
bool TQXWinControl::OnVK_UP()
{
    return MoveOrForward(koUp, ndUp, aaUp);
}
bool TQXWinControl::OnVK_DOWN()
{
    return MoveOrForward(koDown, ndDown, aaDown);
}
bool TQXWinControl::OnCtrlUp()
{
    // The key has its own operation for forwarding, but with no grid or sheet taking it, it moves
    // the focus like plain Up.
    return MoveOrForward(koCtrlUp, ndUp, aaUp);
}
bool TQXWinControl::OnCtrlDown()
{
    return MoveOrForward(koCtrlDown, ndDown, aaDown);
}

bool TQXWinControl::OnVK_TAB()
{
    return JumpOrForward(koTab, [](TQXNavTree &t, TQXNavNode n, TQXWinControl *c) {
        // Tab prefers the neighbour set on the right, Shift+Tab the one on the left; the last
        // argument selects the backward direction.
        return MoveFocusTab(t, n, c->aaRight, c->SkipOrder, false);
    });
}
bool TQXWinControl::OnShiftVK_TAB()
{
    return JumpOrForward(koShiftTab, [](TQXNavTree &t, TQXNavNode n, TQXWinControl *c) {
        return MoveFocusTab(t, n, c->aaLeft, c->SkipOrder, true);
    });
}
bool TQXWinControl::OnPageUp()
{
    return JumpOrForward(koPageUp,
                         [](TQXNavTree &t, TQXNavNode n, TQXWinControl *) { return FocusPageUp(t, n); });
}
bool TQXWinControl::OnPageDown()
{
    return JumpOrForward(koPageDown,
                         [](TQXNavTree &t, TQXNavNode n, TQXWinControl *) { return FocusPageDown(t, n); });
}
bool TQXWinControl::OnHome()
{
    return JumpOrForward(koHome, [](TQXNavTree &t, TQXNavNode n, TQXWinControl *) { return FocusTop(t, n); });
}
bool TQXWinControl::OnEnd()
{
    return JumpOrForward(koEnd,
                         [](TQXNavTree &t, TQXNavNode n, TQXWinControl *) { return FocusBottom(t, n); });
}

bool TQXWinControl::OnVK_INSERT()
{
    return !ForwardKey(koInsert);
}
bool TQXWinControl::OnCtrlDelete()
{
    // Forwarding comes first, so a read-only cell editor still passes the command on; ReadOnly
    // only keeps an unforwarded key from the widget.
    return !ForwardKey(koCtrlDelete) && !ReadOnly;
}
bool TQXWinControl::OnVK_DELETE()
{
    return !ReadOnly;
}

// The object commands exist only for a sheet's cell editor; elsewhere they do nothing.
bool TQXWinControl::OnObjCut()
{
    ForwardKey(koObjCut);
    return true;
}
bool TQXWinControl::OnObjCopy()
{
    ForwardKey(koObjCopy);
    return true;
}
bool TQXWinControl::OnObjPaste()
{
    ForwardKey(koObjPaste);
    return true;
}
bool TQXWinControl::OnObjClear()
{
    ForwardKey(koObjClear);
    return true;
}

bool TQXWinControl::OnEscape()
{
    // Escape closes the form only from the active state. An edited control, or one outside a form,
    // gets true, which leaves the key to the widget.
    TQXForm *form = FStatus == stActive ? GetOwnerForm(FSelf) : nullptr;
    if (!form)
        return true;
    form->TryClose();
    return false;
}

bool TQXWinControl::OnCtrlEnter()
{
    // Unlike Escape, this closes the form whatever the control's state.
    TQXForm *form = GetOwnerForm(FSelf);
    if (!form)
        return true;
    form->TryClose();
    return false;
}

bool TQXWinControl::OnTextKey(char16_t ch)
{
    // A pattern never types into itself: the character goes to the grid, and for a button it is
    // swallowed without a message.
    if (ControlFunction == cfGridPattern && ControlMaster) {
        if (Tag != QXTAG_BUTTON)
            PostQXMessage(ControlMaster, QXEvent::GridInc, ch, 0);
        return true;
    }
    return false;
}

// WM_KEYDOWN and WM_CHAR in one: the key first, then its character.
bool TQXWinControl::HandleKeyPress(QKeyEvent *event)
{
    // Keys of the numeric pad carry an extra modifier; left in, it would make the comparisons with
    // NoModifier below fail for its Insert and Delete.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    // Alt combinations are system keys: the widget's own business.
    if (mods & Qt::AltModifier)
        return false;
    // This covers each Paste shortcut of the platform and returns before the character part, so
    // the control code of Ctrl+V (22) never reaches OnTextKey.
    if (event->matches(QKeySequence::Paste))
        return HandlePaste(false);

    bool pass = true;
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Qt normally reports Shift+Tab as Key_Backtab; a Tab with Shift held is taken the same
        // way.
        if (shift || event->key() == Qt::Key_Backtab)
            OnShiftVK_TAB();
        else
            OnVK_TAB();
        return true; // never into Qt's own focus chain
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Plain Enter leaves pass true, so its character goes on to OnTextKey.
        if (ctrl)
            pass = OnCtrlEnter();
        break;
    case Qt::Key_Escape:
        pass = OnEscape();
        break;
    case Qt::Key_PageUp:
        pass = OnPageUp();
        break;
    case Qt::Key_PageDown:
        pass = OnPageDown();
        break;
    case Qt::Key_End:
        pass = OnEnd();
        break;
    case Qt::Key_Home:
        pass = OnHome();
        break;
    case Qt::Key_Left:
        pass = OnVK_LEFT();
        break;
    case Qt::Key_Right:
        pass = OnVK_RIGHT();
        break;
    case Qt::Key_Up:
        pass = ctrl ? OnCtrlUp() : OnVK_UP();
        break;
    case Qt::Key_Down:
        pass = ctrl ? OnCtrlDown() : OnVK_DOWN();
        break;
    case Qt::Key_Insert:
        // Insert with a modifier is left to the widget.
        if (mods == Qt::NoModifier)
            pass = OnVK_INSERT();
        break;
    case Qt::Key_Delete:
        if (mods == Qt::ControlModifier)
            pass = OnCtrlDelete();
        else if (mods == Qt::NoModifier)
            pass = OnVK_DELETE();
        break;
    default:
        break;
    }
    // An operation that returned false has consumed the whole key, its character included.
    if (!pass)
        return true;

    const QString text = event->text();
    // Keys without a character, such as the arrows, end here and go on to the widget.
    if (text.isEmpty())
        return false;
    const char16_t ch = text.at(0).unicode();
    if (ch == 27)
        return false; // the Escape key itself still reaches the widget; only its character is dropped
    // The tab character and the line feed of Ctrl+Enter are swallowed, so they never end up as
    // text in a field.
    if (ch == 9 || (ch == 10 && ctrl))
        return true;
    // With Ctrl a key types no printable character (the system gives control codes); a
    // synthesized event may still carry the letter, which must not be typed on.
    if (ctrl && ch >= 32)
        return false;
    return OnTextKey(ch);
}

bool TQXWinControl::HandlePaste(bool selection)
{
    if (ControlFunction == cfGridPattern && ControlMaster) {
        if (Tag != QXTAG_BUTTON)
            PostQXMessage(ControlMaster, QXEvent::GridCommand, gcPaste, 0);
        return true;
    }
    // The sheet hears of the paste first and the editor's own paste still follows; only a
    // pattern's grid takes the paste over completely.
    if (TQXSheetHost *sheet = SheetHost())
        sheet->EditorPaste(this);
    return OnPaste(selection);
}

bool TQXWinControl::OnPaste(bool)
{
    return false;
}

void TQXWinControl::HandleFocusIn()
{
    // An editor inside a sheet reports to that sheet and stops, so moving between cells never
    // tells the sheet that the focus left.
    if (TQXSheetHost *sheet = SheetHost()) {
        sheet->EditorFocused(this);
        return;
    }
    // Null when the control that lost the focus has been destroyed since.
    QWidget *leaving = gFocusLeaving;
    if (!leaving || leaving == FSelf)
        return;
    // The old control answers with its HostSheet as an integer. Focus going from a cell editor to
    // the sheet itself does not count as leaving, hence the comparison with FSelf.
    auto *sheet = reinterpret_cast<QObject *>(SendQXMessage(leaving, QXEvent::GetSheetPtr, 0, 0));
    if (sheet && sheet != FSelf)
        SendQXMessage(sheet, QXEvent::SheetCommand, scFocusLeft, 0);
}

bool TQXWinControl::DispatchEvent(QEvent *event)
{
    // The switch runs on int so that the library's own event codes can stand beside Qt's.
    switch (static_cast<int>(event->type())) {
    case QEvent::KeyPress:
        return HandleKeyPress(static_cast<QKeyEvent *>(event));
    case QEvent::FocusIn:
        HandleFocusIn();
        return false;
    case QEvent::FocusOut:
        // False is returned so the widget still does its own focus work, such as the caret.
        gFocusLeaving = FSelf;
        return false;
    case QEvent::EnabledChange:
        // disabled later than its last change of state (a field only manual entry opens): it
        // looks disabled at once, not like a white field that silently refuses the keys
        if (!FSelf->isEnabled()) {
            QPalette palette = FSelf->palette();
            palette.setColor(QPalette::Disabled, QPalette::Base, ToQColor(Globals->DisabledColor));
            palette.setColor(QPalette::Disabled, QPalette::Window, ToQColor(Globals->DisabledColor));
            FSelf->setPalette(palette);
        }
        return false;
    case QEvent::ContextMenu:
        // The control's own menu has priority, then the standard text menu outside a sheet, and
        // the line menu for a cell editor.
        if (OnContextMenu(static_cast<QContextMenuEvent *>(event)->globalPos()))
            return true;
        if (!HostSheet)
            return ShowTextMenu(event);
        ShowLineMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    case QEvent::MouseButtonRelease:
        // The middle button pastes the selection where the platform has one.
        if (!IsMiddleRelease(event) || !QGuiApplication::clipboard()->supportsSelection())
            return false;
        return HandlePaste(true);
    case QEvent::Wheel:
        if (!GridForward())
            return false;
        // Qt owns the event being dispatched, while postEvent takes over a heap object, so a clone
        // is posted.
        QCoreApplication::postEvent(ControlMaster, event->clone());
        return true;
    case QXEvent::MakeUndo: {
        auto *message = static_cast<TQXMessageEvent *>(event);
        // The parameter is the address of the sender's item, valid only because the message is
        // delivered while the sender waits. An item must therefore never be posted.
        auto &item = *reinterpret_cast<TQXUndoItem *>(message->WParam);
        if (OnMakeUndo && Globals->UndoStack)
            OnMakeUndo(this, item, *Globals->UndoStack);
        else
            MakeUndo(item, message->LParam != 0);
        return true;
    }
    case QXEvent::GetSheetPtr:
        static_cast<TQXMessageEvent *>(event)->Result = reinterpret_cast<intptr_t>(HostSheet.data());
        return true;
    default:
        return false;
    }
}

void TQXWinControl::SendMakeUndo(TQXUndoItem &item, bool remove)
{
    SendQXMessage(FSelf, QXEvent::MakeUndo, reinterpret_cast<intptr_t>(&item), remove ? 1 : 0);
}

void TQXWinControl::StoreUndoState(TQXUndoStack &stack, const char *description, uint8_t dataKind)
{
    TQXUndoItem now;
    now.Window = this;
    now.DataKind = dataKind;
    now.Kind = uikStore;
    // Null for a control that does not override UndoSnapshot; the item is added all the same.
    now.Data = UndoSnapshot();
    now.Form = GetOwnerForm(FSelf);
    now.Description = description;
    stack.AddItem(std::move(now));
}

// ---- the line menu of a cell editor ---------------------------------------------------------

bool TQXWinControl::CanUndoText() const
{
    // Only a line edit is asked here; other text controls report false unless they override this.
    auto *edit = qobject_cast<QLineEdit *>(FSelf);
    return edit && edit->isUndoAvailable();
}

bool TQXWinControl::HasSelectedText() const
{
    if (auto *edit = qobject_cast<QLineEdit *>(FSelf))
        return edit->hasSelectedText();
    if (auto *text = qobject_cast<QTextEdit *>(FSelf))
        return text->textCursor().hasSelection();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(FSelf))
        return plain->textCursor().hasSelection();
    return false;
}

namespace
{

// The text commands arrive as the keys that give them, posted, so they pass the control's
// own key handling like the messages they stand for.
void PostKey(QWidget *target, int key, Qt::KeyboardModifiers mods)
{
    // The event queue takes ownership, hence new. The event carries no text, so HandleKeyPress
    // leaves it to the widget unless it is a Paste shortcut or a handled key.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, mods));
}

} // namespace

bool TQXWinControl::ShowTextMenu(QEvent *event)
{
    auto *menuEvent = static_cast<QContextMenuEvent *>(event);
    QMenu *menu = nullptr;
    if (auto *line = qobject_cast<QLineEdit *>(FSelf))
        menu = line->createStandardContextMenu();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(FSelf))
        menu = plain->createStandardContextMenu(plain->viewport()->mapFromGlobal(menuEvent->globalPos()));
    else if (auto *rich = qobject_cast<QTextEdit *>(FSelf))
        menu = rich->createStandardContextMenu(rich->viewport()->mapFromGlobal(menuEvent->globalPos()));
    // Controls that are not text edits have no standard menu, and the right click goes on to the
    // widget.
    if (!menu)
        return false;
    std::unique_ptr<QMenu> owned(menu);
    for (QAction *action : menu->actions())
        if (IsPasteAction(action)) {
            // Qt's direct paste is cut off and replaced by a posted Ctrl+V, which comes back
            // through HandlePaste and so reaches the grid and sheet routing.
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            QPointer<QWidget> self = FSelf;
            QObject::connect(action, &QAction::triggered, menu, [self] {
                if (self)
                    PostKey(self, Qt::Key_V, Qt::ControlModifier);
            });
        }
    // Blocks until the menu closes, so the menu owned here lives long enough for its actions.
    menu->exec(menuEvent->globalPos());
    return true;
}

namespace
{

// An entry whose action runs only while the control lives (the menu may outlive it).
void AddEntry(QMenu &menu, QWidget *control, const char *caption, bool enabled, std::function<void()> action)
{
    QAction *entry = menu.addAction(ToQString(caption));
    entry->setEnabled(enabled);
    QPointer<QWidget> self = control;
    QObject::connect(entry, &QAction::triggered, &menu, [self, action = std::move(action)]() {
        if (self)
            action();
    });
}

} // namespace

void TQXWinControl::AddTextCommands(QMenu &menu)
{
    const bool selected = HasSelectedText();
    // The clipboard may hand back null, which the Paste entry below tests before asking for text.
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    AddEntry(menu, FSelf, "Zpět"_cz, CanUndoText(), [this] { PostKey(FSelf, Qt::Key_Z, Qt::ControlModifier); });
    menu.addSeparator();
    AddEntry(menu, FSelf, "Vyjmout"_cz, selected, [this] { PostKey(FSelf, Qt::Key_X, Qt::ControlModifier); });
    AddEntry(menu, FSelf, "Kopírovat"_cz, selected, [this] { PostKey(FSelf, Qt::Key_C, Qt::ControlModifier); });
    AddEntry(menu, FSelf, "Vložit"_cz, clip && clip->hasText(), [this] { PostKey(FSelf, Qt::Key_V, Qt::ControlModifier); });
    AddEntry(menu, FSelf, "Odstranit"_cz, selected && !ReadOnly, [this] { DeleteSelection(); });
}

void TQXWinControl::AddSheetCommands(QMenu &menu)
{
    TQXSheetHost *sheet = SheetHost();
    if (!sheet)
        return;
    const int32_t line = sheet->CurrentLine();
    const int32_t dataLines = sheet->DataLineCount();
    const bool dataLine = line >= 0 && line < dataLines;
    const bool canGo = dataLine && sheet->CurrentLineCanGo();
    // The entries call the same operations as the keys, so the commands reach the sheet through
    // ForwardKey.
    AddEntry(menu, FSelf, "Posunout řádek nahoru"_cz, line > 0, [this] { OnCtrlUp(); });
    AddEntry(menu, FSelf, "Posunout řádek dolů"_cz, dataLine && line < dataLines - 1, [this] { OnCtrlDown(); });
    menu.addSeparator();
    AddEntry(menu, FSelf, "Vyjmout objekt"_cz, canGo, [this] { OnObjCut(); });
    AddEntry(menu, FSelf, "Kopírovat objekt"_cz, dataLine, [this] { OnObjCopy(); });
    AddEntry(menu, FSelf, "Vložit objekt"_cz, ClipboardHasFormat(MimeKorvelDObject()) && sheet->LineCanBePasted(),
             [this] { OnObjPaste(); });
    AddEntry(menu, FSelf, "Odstranit objekt"_cz, canGo, [this] { OnObjClear(); });
}

void TQXWinControl::ShowLineMenu(const QPoint &globalPos)
{
    // A host that does not implement TQXSheetHost gets no menu at all.
    if (!SheetHost())
        return;
    QMenu menu;
    AddTextCommands(menu);
    menu.addSeparator();
    AddSheetCommands(menu);
    menu.exec(globalPos);
}
