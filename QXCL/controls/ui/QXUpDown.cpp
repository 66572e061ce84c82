/*
 * Turns a press on one of two drawn halves into one step of a neighbouring edit. The mouse
 * handlers record the half in FPressed, which the painting reads, and pass it to Klik. Klik leaves
 * the step to OnUpDown if that is set; otherwise it computes the value, stores or shows it, and
 * then tells the edit's handler and the application hook before the edit reloads.
 */
#include "QXUpDown.h"

#include "QXChoiceValues.h"
#include "QXDoubleEdit.h"
#include "QXIntEdit.h"

#include "QXDataObject.h"
#include "QXFormat.h"
#include "QXQt.h"

#include <QMouseEvent>
#include <QPainter>

TQXUpDown::TQXUpDown(QWidget *parent) : TQXControl<QWidget>(parent)
{
    Tag = QXTAG_BUTTON;
    // A click leaves the focus where it was, and TQXWidgetNavTree::Flags drops QXNAV_TARGET for
    // such a widget.
    setFocusPolicy(Qt::NoFocus);
    resize(13, 20);
}

void TQXUpDown::SetAssociate(QWidget *edit)
{
    // Null fails both casts too, so an associate once set can be replaced but not cleared here.
    if (!dynamic_cast<TQXIntEdit *>(edit) && !dynamic_cast<TQXDoubleEdit *>(edit))
        return;
    FAssociate = edit;
    const QRect r = edit->geometry();
    // Two thirds of the edit's height, in whole pixels: an edit 20 high gets buttons 13 wide.
    setGeometry(r.left() + r.width(), r.top(), r.height() * 2 / 3, r.height());
}

void TQXUpDown::Klik(uint8_t button)
{
    if (OnUpDown) {
        OnUpDown(this, button);
        return;
    }
    const bool up = button == 1;
    TQXWinControl *stepped = nullptr;
    // FAssociate is a QPointer: once the edit is destroyed it reads as null, both casts fail and
    // the step ends without effect.
    if (auto *edit = dynamic_cast<TQXIntEdit *>(FAssociate.data())) {
        const int64_t step = SpinIntStep(Step, up);
        TQXDataObject *object = edit->DataObject();
        int64_t value = 0;
        // With a bound item the step starts from the stored value, not from the text shown; the
        // text counts only for an edit without object or reference.
        if (object && !edit->Reference.IsEmpty()) {
            const char *path = edit->Reference.ToCharPtr();
            value = SpinInt(ReadIntItem(*object, path, edit->IntType), step, edit->IntType, edit->MinValue,
                            edit->MaxValue);
            WriteIntItem(*object, path, edit->IntType, value);
        } else {
            int32_t shown = 0;
            if (!TryStrToInt(FromQString(edit->text()).ToCharPtr(), shown))
                shown = 0; // a grouped text is no plain integer
            value = SpinInt(shown, step, edit->IntType, edit->MinValue, edit->MaxValue);
            edit->setText(ToQString(edit->FormatValue(value)));
        }
        if (edit->OnChangeData)
            edit->OnChangeData(edit, value, false);
        stepped = edit;
    } else if (auto *decimal = dynamic_cast<TQXDoubleEdit *>(FAssociate.data())) {
        const double step = SpinDoubleStep(Step, up);
        TQXDataObject *object = decimal->DataObject();
        double value = 0;
        if (object && !decimal->Reference.IsEmpty()) {
            const char *path = decimal->Reference.ToCharPtr();
            value = SpinDouble(object->GetDouble(path), step, decimal->MinValue, decimal->MaxValue);
            object->SetDouble(path, value);
        } else {
            double shown = 0;
            if (!TryStrToFloat(FromQString(decimal->text()).ToCharPtr(), shown))
                shown = 0;
            value = SpinDouble(shown, step, decimal->MinValue, decimal->MaxValue);
            decimal->setText(ToQString(decimal->FormatValue(value)));
        }
        if (decimal->OnChangeData)
            decimal->OnChangeData(decimal, value, false);
        stepped = decimal;
    }
    if (!stepped)
        return;
    CallHook(&TQXConfig::DataChangedHook, stepped);
    // Comes last, after the handler and the hook have had their chance to change the item.
    stepped->ReloadValue();
}

void TQXUpDown::mousePressEvent(QMouseEvent *event)
{
    FPressed = event->position().y() < height() / 2.0 ? 1 : 2;
    update();
    // FPressed must be set before the step: if Klik opens a message, Release may run before Klik
    // returns, and setting it afterwards would leave the button down.
    Klik(FPressed);
}

void TQXUpDown::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends the second press of a quick pair as a double click, so without this fast clicking
    // would lose steps.
    mousePressEvent(event);
}

void TQXUpDown::mouseReleaseEvent(QMouseEvent *)
{
    Release();
}

bool TQXUpDown::event(QEvent *event)
{
    // The mouse went elsewhere while a button was held (a message shown by the step, another
    // window activated, a grab): no release will come, so the button must not stay down.
    switch (event->type()) {
    case QEvent::UngrabMouse:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        Release();
        break;
    default:
        break;
    }
    return TQXControl<QWidget>::event(event);
}

void TQXUpDown::Release()
{
    if (FPressed) {
        FPressed = 0;
        update();
    }
}

void TQXUpDown::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int half = height() / 2;
    // The lower half takes the odd pixel: a height of 21 gives 10 and 11.
    const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        const QRect r = halves[i];
        const bool pressed = FPressed == i + 1;
        painter.fillRect(r, palette().color(QPalette::Button));
        // a raised (or, pressed, sunken) frame of white, grey and black lines
        painter.setPen(pressed ? Qt::black : Qt::white);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(pressed ? Qt::white : Qt::black);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        painter.setPen(Qt::gray);
        painter.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
        // the arrow: black lines shrinking toward the tip
        painter.setPen(Qt::black);
        const int shift = pressed ? 1 : 0;
        const int cx = r.center().x() + shift;
        // A half 13 wide and 10 high gets min(3, 5) = 3 lines; a tiny one still gets one.
        const int lines = std::max(1, std::min(r.height() / 3, r.width() / 2 - 1));
        const int top = r.center().y() - lines / 2 + (pressed && i == 1 ? 1 : 0);
        for (int k = 0; k < lines; ++k) {
            // Half-width of the line: with 3 lines the upper arrow runs 0, 1, 2 and the lower 2,
            // 1, 0.
            const int w = i == 0 ? k : lines - 1 - k;
            painter.drawLine(cx - w, top + k, cx + w, top + k);
        }
    }
}
