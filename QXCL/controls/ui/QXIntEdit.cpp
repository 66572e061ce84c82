/*
 * Carries a whole number between the text shown and an item of a data object. GetData formats the
 * stored number into the field; SetData goes the other way, taking a passed number or parsing the
 * text, checking it, writing it and reloading the display. Every check of SetData comes before the
 * write, so a refused entry leaves the item as it was. CellText reads through the same formatting,
 * so a value looks alike wherever it is shown.
 */
#include "QXIntEdit.h"

#include "QXDataObject.h"
#include "QXMessageSink.h"
#include "QXRound.h"

#include "QXQt.h"

#include <cmath>

TQXIntEdit::TQXIntEdit(QWidget *parent, const char *reference) : TQXMainEdit(parent)
{
    Tag = QXTAG_INTEDIT;
    Reference = reference;
    SetAlignment(almRight);
}

TQXString TQXIntEdit::FormatValue(int64_t value) const
{
    return FormatIntValue(value, FixedDigits, Globals->UseNumberSeparators && UseNrSeparator);
}

void TQXIntEdit::GetData()
{
    TQXDataObject *object = DataObject();
    QString text;
    if (object && !Reference.IsEmpty() && CellText(*object, Reference.ToCharPtr(), text))
        setText(text);
}

bool TQXIntEdit::CellText(TQXDataObject &object, const char *path, QString &text) const
{
    const int64_t value = ReadIntItem(object, path, IntType);
    // The type's sentinel turns into a blank only with allowedNaN; without it the sentinel is
    // formatted like any other number.
    text = value == IntTypeRange(IntType).NoValue && allowedNaN ? QString() : ToQString(FormatValue(value));
    return true;
}

bool TQXIntEdit::SetData(const void *value, eSetOperation op)
{
    const TQXIntTypeRange range = IntTypeRange(IntType);
    double number = 0;
    bool noValue = false;
    // A double holds whole numbers exactly up to 2^53, so a Dword of 2^31 and above passes through
    // unchanged.
    if (value)
        number = double(*static_cast<const int64_t *>(value));
    else {
        const TQXParsedNumber parsed = ParseEditNumber(FromQString(text()), 1);
        if (!parsed.Ok) {
            Refuse(parsed.Message, parsed.ErrorPos);
            return false;
        }
        // The parser reports "nothing entered" as NaN. The number is then set to 0, because
        // converting a NaN to an integer is undefined.
        noValue = std::isnan(parsed.Value);
        number = noValue ? 0 : RoundHalfUp(parsed.Value);
    }
    if (noValue && !allowedNaN) {
        Refuse(TQXString(kMustBeEntered));
        return false;
    }
    // The limits and the validator apply only to what the user enters; other operations go
    // straight on to the binding.
    if (!noValue && op == sopUser) {
        TQXString message;
        // The validator's answer decides, also when it gives no text.
        bool result = true;
        if (OnValidate)
            OnValidate(this, static_cast<int64_t>(number), message, result);
        else {
            message = IntLimitMessage(number, MinValue, MaxValue);
            result = message.IsEmpty();
        }
        if (!result) {
            Refuse(message);
            return false;
        }
    }
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty()) {
        setText(ToQString(FormatValue(static_cast<int64_t>(number))));
        if (OnChangeData)
            OnChangeData(this, static_cast<int64_t>(number), false);
        CallHook(&TQXConfig::DataChangedHook, this);
        return true;
    }
    // This check holds for every operation, unlike the limits above. An empty entry skips it
    // because the sentinel is stored instead.
    if (const TQXString message = IntTypeRangeMessage(number, IntType); !noValue && !message.IsEmpty()) {
        Refuse(message);
        return false;
    }
    const int64_t stored = noValue ? range.NoValue : static_cast<int64_t>(number);
    // Compared before the write; afterwards the item would equal the new value and no change would
    // be seen.
    const bool changed = ReadIntItem(*object, Reference.ToCharPtr(), IntType) != stored;
    WriteIntItem(*object, Reference.ToCharPtr(), IntType, stored);
    if (changed && op == sopUser && ControlFunction == cfNormal) {
        if (OnChangeData)
            OnChangeData(this, stored, false);
        CallHook(&TQXConfig::DataChangedHook, this);
    }
    ReloadValue();
    // The sheet hears of a change under any operation, while the event and the hook above need a
    // user's entry in a normal control.
    if (changed)
        if (TQXSheetHost *sheet = SheetHost())
            sheet->EditorDataChanged(this);
    return true;
}

void TQXIntEdit::ChangeData(bool fromLoad)
{
    if (OnChangeData) {
        const TQXParsedNumber parsed = ParseEditNumber(FromQString(text()), 1);
        // Text that can't be parsed and an empty entry are both reported as the type's sentinel.
        const int64_t value = !parsed.Ok || std::isnan(parsed.Value) ? IntTypeRange(IntType).NoValue
                                                                      : static_cast<int64_t>(parsed.Value);
        OnChangeData(this, value, fromLoad);
    }
    if (!fromLoad)
        CallHook(&TQXConfig::DataChangedHook, this);
}

void TQXIntEdit::CopyFromPattern(TQXWinControl *pattern, int32_t param, bool clearText)
{
    TQXMainEdit::CopyFromPattern(pattern, param, clearText);
    // A pattern of another class hands over only what the base copies.
    if (auto *edit = dynamic_cast<TQXIntEdit *>(pattern)) {
        MinValue = edit->MinValue;
        MaxValue = edit->MaxValue;
        IntType = edit->IntType;
        UseNrSeparator = edit->UseNrSeparator;
        FixedDigits = edit->FixedDigits;
        OnChangeData = edit->OnChangeData;
    }
}
