/*
 * Carries a double between the bound data item and the edit's text. Loading formats the stored
 * value through CellText and FormatValue; SetData takes typed text the other way in a fixed order:
 * parse, size check, rounding, presence, limits, store, reload. A refusal at one of these checks
 * returns false before the item is written. NaN stands for an empty value throughout.
 */
#include "QXDoubleEdit.h"

#include "QXDataObject.h"
#include "QXRound.h"

#include "QXQt.h"

#include <cmath>

TQXDoubleEdit::TQXDoubleEdit(QWidget *parent, const char *reference) : TQXMainEdit(parent)
{
    Tag = QXTAG_DOUBLEEDIT;
    Reference = reference;
    SetAlignment(almRight);
}

TQXString TQXDoubleEdit::FormatValue(double value) const
{
    return FormatDoubleValue(value, DecimalPlaces, Globals->UseNumberSeparators && UseNrSeparator);
}

void TQXDoubleEdit::GetData()
{
    TQXDataObject *object = DataObject();
    QString text;
    if (object && !Reference.IsEmpty() && CellText(*object, Reference.ToCharPtr(), text))
        setText(text);
}

bool TQXDoubleEdit::CellText(TQXDataObject &object, const char *path, QString &text) const
{
    text = ToQString(FormatValue(object.GetDouble(path)));
    return true;
}

bool TQXDoubleEdit::SetData(const void *value, eSetOperation op)
{
    double x = 0;
    // A value passed in is only rounded here; the parse and the size check serve typed text.
    if (value)
        x = RoundToDecimals(*static_cast<const double *>(value), DecimalPlaces);
    else {
        const TQXParsedNumber parsed = ParseEditNumber(FromQString(text()), 1);
        if (!parsed.Ok) {
            Refuse(parsed.Message, parsed.ErrorPos);
            return false;
        }
        x = parsed.Value;
        if (!std::isnan(x)) {
            if (const TQXString message = DoubleSizeMessage(x, DecimalPlaces); !message.IsEmpty()) {
                Refuse(message);
                return false;
            }
            x = RoundToDecimals(x, DecimalPlaces);
        }
    }
    if (std::isnan(x) && !allowedNaN) {
        Refuse(TQXString(kMustBeEntered));
        return false;
    }
    // Limits and OnValidate apply to sopUser only; sopQuiet, which the edit cycle uses for an
    // undo, skips them.
    if (!std::isnan(x) && op == sopUser) {
        TQXString message;
        // The validator's answer decides, also when it gives no text.
        bool result = true;
        // A validator replaces the MinValue and MaxValue check rather than adding to it.
        if (OnValidate)
            OnValidate(this, x, message, result);
        else {
            message = DoubleLimitMessage(x, MinValue, MaxValue, DecimalPlaces);
            result = message.IsEmpty();
        }
        if (!result) {
            Refuse(message);
            return false;
        }
    }
    TQXDataObject *object = DataObject();
    // Without a bound item the text itself holds the value, and OnChangeData runs whatever op is.
    if (!object || Reference.IsEmpty()) {
        setText(ToQString(FormatValue(x)));
        if (OnChangeData)
            OnChangeData(this, x, false);
        return true;
    }
    const double stored = object->GetDouble(Reference.ToCharPtr());
    // NaN never equals itself, so x != stored alone would count two empty values as a change;
    // emptiness is therefore compared first.
    if (std::isnan(x) != std::isnan(stored) || (!std::isnan(x) && x != stored)) {
        object->SetDouble(Reference.ToCharPtr(), x);
        if (op == sopUser && ControlFunction == cfNormal) {
            if (OnChangeData)
                OnChangeData(this, x, false);
            CallHook(&TQXConfig::DataChangedHook, this);
        }
        if (TQXSheetHost *sheet = SheetHost())
            sheet->EditorDataChanged(this);
    }
    // Runs even when nothing was stored: with 6 in the item, typing 2*3 changes no data, but the
    // text must still return to the formatted value.
    ReloadValue();
    return true;
}

void TQXDoubleEdit::ChangeData(bool fromLoad)
{
    if (OnChangeData) {
        // Text that does not parse reaches the handler as NaN.
        const TQXParsedNumber parsed = ParseEditNumber(FromQString(text()), 1);
        OnChangeData(this, parsed.Ok ? parsed.Value : NaNValue, fromLoad);
    }
    if (!fromLoad)
        CallHook(&TQXConfig::DataChangedHook, this);
}

void TQXDoubleEdit::CopyFromPattern(TQXWinControl *pattern, int32_t param, bool clearText)
{
    TQXMainEdit::CopyFromPattern(pattern, param, clearText);
    if (auto *edit = dynamic_cast<TQXDoubleEdit *>(pattern)) {
        MinValue = edit->MinValue;
        MaxValue = edit->MaxValue;
        DecimalPlaces = edit->DecimalPlaces;
        OnChangeData = edit->OnChangeData;
    }
}
