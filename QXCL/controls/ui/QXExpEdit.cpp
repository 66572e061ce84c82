/*
 * Pairs an edit for a formula with a label for its result. GetData puts the stored expression's
 * text into the inner edit, while SetData checks the text and stores it as an expression; both
 * then refresh the label through WriteLabelResult. The outer control does the reading and writing
 * of the bound item, and Loaded and CopyFromPattern hand its settings down to the inner edit.
 */
#include "QXExpEdit.h"

#include "QXEditValues.h"
#include "QXMessageSink.h"
#include "QXStringEdit.h"

#include "QXDataObject.h"
#include "QXExpression.h"
#include "QXQt.h"

#include <QLabel>

#include <algorithm>
#include <cmath>
#include <cstring>

TQXExpEdit::TQXExpEdit(QWidget *parent, const char *reference) : TQXControl<QWidget>(parent)
{
    Tag = QXTAG_EXPEDIT;
    Reference = reference;
    FEdit = new TQXStringEditExp(this);
    FEdit->Reference = Reference; // a refused formula keeps the focus in a bound edit
    FLabel = new QLabel(this);
    resize(241, 20);
    // Comes after resize because it lays out from the current size: the label starts at 121 and is
    // 241 - 120 - 1 = 120 wide.
    SetEditWidth(120);
    setFocusProxy(FEdit);
}

int32_t TQXExpEdit::EditWidth() const
{
    return FEdit->width();
}

void TQXExpEdit::SetEditWidth(int32_t width)
{
    FEdit->setGeometry(0, 0, width, height());
    FLabel->setGeometry(width + 1, 0, std::max(0, this->width() - width - 1), height());
}

void TQXExpEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    SetEditWidth(FEdit->width());
}

void TQXExpEdit::WriteLabelResult()
{
    // strchr needs a real string, so a null ResultText is tested as an empty one.
    if (!std::strchr(ResultText.ToCharPtr() ? ResultText.ToCharPtr() : "", '%'))
        return; // a template without a number leaves the label as it was
    const TQXString result =
        FormatExpressionResult(FromQString(FEdit->text()).ToCharPtr(), ResultText.ToCharPtr(), DecimalPlaces);
    FLabel->setText(ToQString(result));
}

void TQXExpEdit::Loaded()
{
    TQXWinControl::Loaded();
    // Properties set after construction reach the inner edit here.
    FEdit->ControlFunction = ControlFunction;
    FEdit->ControlMaster = ControlMaster;
    FEdit->Reference = Reference;
    FEdit->setFont(font());
    FLabel->setFont(font());
    WriteLabelResult();
}

void TQXExpEdit::GetData()
{
    if (ControlFunction == cfGridPattern)
        return;
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty())
        return;
    FEdit->setText(ToQString(object->GetExpression(Reference.ToCharPtr())));
    WriteLabelResult();
}

bool TQXExpEdit::SetData(const void *value, eSetOperation)
{
    if (ControlFunction == cfGridPattern)
        return true;
    const TQXString text = value ? *static_cast<const TQXString *>(value) : FromQString(FEdit->text());
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty())
        return false;
    // The parse proves the formula valid and gives the number for OnChangeData; the item gets the
    // text, so 2*3 is stored as 2*3 and not as 6.
    const TQXParsedNumber parsed = ParseEditNumber(text, 1);
    if (!parsed.Ok) {
        QXMessageBox(parsed.Message, WarningCaption(), MB_OK | MB_ICONWARNING);
        FEdit->setCursorPosition(parsed.ErrorPos);
        return false;
    }
    object->SetExpression(Reference.ToCharPtr(), TQXExpression(text));
    WriteLabelResult();
    if (OnChangeData)
        OnChangeData(this, parsed.Value, false);
    CallHook(&TQXConfig::DataChangedHook, this);
    return true;
}

void TQXExpEdit::CopyFromPattern(TQXWinControl *pattern, int32_t param, bool clearText)
{
    TQXWinControl::CopyFromPattern(pattern, param, clearText);
    if (auto *edit = dynamic_cast<TQXExpEdit *>(pattern)) {
        ResultText = edit->ResultText;
        DecimalPlaces = edit->DecimalPlaces;
        SetEditWidth(edit->EditWidth());
        FEdit->ControlMaster = edit->ControlMaster;
    }
    // Set outside the cast, so the inner edit follows this control's state whatever type the
    // pattern has.
    FEdit->ControlFunction = ControlFunction;
    FEdit->LeaveMode = LeaveMode;
}
