/*
 * Runs a button's click as one guarded, undoable action, ties its picture number to a byte of the
 * data object, and paints the face, icon and caption over the style's bevel. Qt's clicked signal
 * leads to Click, which opens the undo group, then lets the subclass act through ClickAction and
 * finally calls OnClick. The colour picker hooks into that step to open its dialog and keeps its
 * colour in a Dword item. Focus changes set the active state and ask for a repaint, since painting
 * reads that state afresh.
 */
#include "QXButton.h"

#include "RPForm.h"

#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXQt.h"

#include <QIcon>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace
{

const char *ButtonUndoDescription()
{
    return "Stisknutí tlačítka"_cz;
}

} // namespace

TQXButton::TQXButton(QWidget *parent, const QString &caption) : TQXControl<QPushButton>(parent)
{
    Tag = QXTAG_BUTTON;
    setText(caption);
    // In a dialog Qt makes push buttons auto-default, and Enter pressed in another field could
    // then trigger this one.
    setAutoDefault(false);
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
    resize(75, 25);
    // Mouse, keyboard and click() all arrive through this signal, so each passes the guard and the
    // undo group in Click.
    QObject::connect(this, &QAbstractButton::clicked, [this] { Click(); });
}

void TQXButton::SetImageIndex(uint16_t index)
{
    if (index == FImageIndex)
        return;
    FImageIndex = index;
    update();
}

void TQXButton::Click()
{
    // A handler may run its own event loop, for example a dialog; a second click arriving
    // meanwhile is dropped.
    if (FInClick)
        return;
    // cleared however the handler ends: a failed click left the button dead
    struct TInClick {
        bool &Flag;
        ~TInClick() { Flag = false; }
    } inClick{FInClick};
    FInClick = true;
    {
        // The group lives in this inner block, so it ends before the click flag is cleared.
        // Without an undo stack the pointer stays null and the click runs ungrouped.
        std::unique_ptr<TQXUndoGroup> undo;
        if (Globals->UndoStack) {
            TQXUndoItem begin;
            begin.Window = this;
            begin.Form = GetOwnerForm(this);
            begin.Description = ButtonUndoDescription();
            undo = std::make_unique<TQXUndoGroup>(Globals->UndoStack, std::move(begin), nullptr);
        }
        // Runs before OnClick, so the handler already sees its result, such as a newly picked
        // colour.
        ClickAction();
        if (OnClick)
            OnClick(this);
    }
}

void TQXButton::GetData()
{
    if (!DataButton)
        return;
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty())
        return;
    SetImageIndex(object->GetByte(Reference.ToCharPtr()));
}

bool TQXButton::SetData(const void *value, eSetOperation op)
{
    // A button without a reference has nothing to store: this counts as success and the picture
    // stays as it was.
    if (Reference.IsEmpty())
        return true;
    // Only the low byte is kept when the current index is stored: 0x0103 is written as 3.
    const uint8_t byte = value ? *static_cast<const uint8_t *>(value) : uint8_t(FImageIndex & 0xFF);
    if (value)
        SetImageIndex(byte);
    TQXDataObject *object = DataObject();
    // The new picture is already showing here; false reports only that nothing was stored.
    if (!object)
        return false;
    object->SetByte(Reference.ToCharPtr(), byte);
    // A quiet store skips the data-changed hook, but the sheet below is still told.
    if (op != sopQuiet)
        CallHook(&TQXConfig::DataChangedHook, this);
    if (TQXSheetHost *sheet = SheetHost())
        sheet->EditorDataChanged(this);
    return true;
}

void TQXButton::SetActive()
{
    TQXWinControl::SetActive();
    update();
}

void TQXButton::SetInactive()
{
    TQXWinControl::SetInactive();
    update();
}

void TQXButton::MakeUndo(TQXUndoItem &item, bool remove)
{
    // The item recorded by Click carries no data of its own, so undoing it only brings the user
    // back to the button and, if asked, drops the item from the stack.
    setFocus();
    SetActive();
    if (remove && Globals->UndoStack)
        Globals->UndoStack->RemoveItem(&item);
}

bool TQXButton::OnTextKey(char16_t ch)
{
    if (ch == u'\r') {
        // Goes through Qt's click(), which does nothing on a disabled button, and so reaches Click
        // by the signal.
        click();
        return true;
    }
    return TQXWinControl::OnTextKey(ch);
}

void TQXButton::focusInEvent(QFocusEvent *event)
{
    if (TQXSheetHost *sheet = SheetHost())
        sheet->EditorFocused(this);
    QPushButton::focusInEvent(event);
    SetActive();
}

void TQXButton::focusOutEvent(QFocusEvent *event)
{
    QPushButton::focusOutEvent(event);
    SetInactive();
}

void TQXButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws the bare bevel only; caption and icon are drawn further down, in the
    // library's colours and places.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    TQXButtonState state;
    state.Pressed = isDown();
    state.Focused = hasFocus();
    state.Active = MStatus() == stActive;
    state.Enabled = isEnabled();
    state.InactiveColorUse = InactiveColorUse();
    state.InactiveColor = InactiveColor();
    state.UseFontColor = UseFontColor;
    state.UserColor = UserColor;
    // The inset of 2 keeps the style's border visible around the filled face; with UseFontColor
    // the face is not filled at all.
    QRect face = rect().adjusted(2, 2, -2, -2);
    if (!UseFontColor)
        painter.fillRect(face, ToQColor(ButtonFaceColor(state)));
    const QRect focusRect = face.adjusted(2, 2, -2, -2);
    if (state.Focused) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = focusRect;
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
    int shift = 0;
    // a button of a picture list shows the chosen picture, any other the icon it was given
    const QIcon icon = Images ? (FImageIndex != 0xFFFF ? Images(FImageIndex) : QIcon()) : this->icon();
    if (!icon.isNull()) {
        const QSize size = iconSize();
        const TQXButtonIconPlace place =
            ButtonIconPlace(width(), height(), fontMetrics().horizontalAdvance(text()), size.width(), size.height());
        icon.paint(&painter, QRect(place.X, place.Y, size.width(), size.height()), Qt::AlignCenter,
                   isEnabled() ? QIcon::Normal : QIcon::Disabled);
        // The caption is moved by the amount worked out together with the icon's place, so the two
        // are laid out as a pair.
        shift = place.CaptionShift;
    }
    painter.setPen(ToQColor(ButtonCaptionColor(state)));
    painter.drawText(rect().translated(shift, 0), Qt::AlignCenter, text());
}

// ---- colour picker -------------------------------------------------------------------------

TQXColorPick::TQXColorPick(QWidget *parent, const char *reference) : TQXButton(parent, QStringLiteral(" "))
{
    Reference = reference;
    resize(65, 20);
}

void TQXColorPick::SetPickedColor(TColor color)
{
    // Without a bound item the colour is still kept and shown, just not stored.
    TQXDataObject *object = DataObject();
    if (object && !Reference.IsEmpty())
        object->SetDword(Reference.ToCharPtr(), color);
    FPicked = color;
    update();
}

void TQXColorPick::GetData()
{
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty())
        return;
    // Loading passes through SetPickedColor, so the item is written again with the value just
    // read.
    SetPickedColor(object->GetDword(Reference.ToCharPtr()));
}

void TQXColorPick::ClickAction()
{
    // This ends only the picker's own step; Click still calls OnClick afterwards, as it does after
    // a cancelled dialog.
    if (!Editable)
        return;
    QColor chosen = ToQColor(FPicked);
    if (!Dialogs().ChooseColor(this, QString(), chosen))
        return;
    // Red goes into the lowest byte: red 255, green 128, blue 0 gives 0x0080FF. Alpha is dropped.
    SetPickedColor(TColor(chosen.red()) | (TColor(chosen.green()) << 8) | (TColor(chosen.blue()) << 16));
    if (OnColorChanged)
        OnColorChanged(this);
}

void TQXColorPick::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    // Without the sunken state the bevel looks the same while the mouse button is held down.
    option.state &= ~QStyle::State_Sunken;
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    // An editable picker leaves room for a square mark. At 65 by 20, right is 47, so the swatch
    // covers x 2 to 46 and the mark starts at 47; otherwise the swatch runs to 62.
    const int right = Editable ? width() - height() + 2 : width() - 2;
    const QRect swatch(2, 2, right - 2, height() - 4);
    painter.fillRect(swatch, ToQColor(FPicked));
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = swatch.adjusted(2, 2, -2, -2);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
    if (Editable) {
        // the picker mark: a small palette of three tints
        const int size = height() - 4;
        const QRect mark(width() - height() + 2, 2, size, size);
        painter.setPen(Qt::black);
        // drawRect with a one-pixel pen covers one pixel more than the rectangle each way, hence
        // the -1.
        painter.drawRect(mark.adjusted(0, 0, -1, -1));
        const QColor tints[3] = {Qt::red, Qt::green, Qt::blue};
        // With height 20 the mark is 16 wide, so each tint is (16 - 4) / 3 = 4 wide, at offsets 2,
        // 6 and 10.
        for (int i = 0; i < 3; ++i)
            painter.fillRect(QRect(mark.left() + 2 + i * (size - 4) / 3, mark.top() + 2, (size - 4) / 3, size - 4),
                             tints[i]);
    }
}
