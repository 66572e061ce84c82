#include "QXComboBox.h"

#include "QXEditValues.h"
#include "QXEvents.h"
#include "QXMessageSink.h"

#include "QXDataObject.h"
#include "QXQt.h"

#include <QAbstractItemView>
#include <QLineEdit>

TQXComboBox::TQXComboBox(QWidget *parent, const char *reference) : TQXControl<QComboBox>(parent)
{
    Tag = QXTAG_COMBOBOX;
    Reference = reference;
    resize(100, 20);
    QObject::connect(this, &QComboBox::currentIndexChanged, [this] {
        if (LoadingValue())
            return;
        if (OnSelChange)
            OnSelChange(this);
    });
    // Choosing an entry is a change by the user: it is stored when the list closes.
    QObject::connect(this, &QComboBox::activated, [this] {
        if (LoadingValue())
            return;
        if (MStatus() != stEdited)
            SetEdited();
        if (ControlMaster)
            PostQXMessage(ControlMaster, QXEvent::GridCommand, gcStoreCell, 0);
    });
}

int32_t TQXComboBox::AddString(const TQXString &text)
{
    addItem(ToQString(text));
    return count() - 1;
}

int32_t TQXComboBox::AddItem(const TQXString &text, uint16_t number, uint16_t image)
{
    addItem(ToQString(text), QVariant::fromValue(ComboEntryData(number, image)));
    return count() - 1;
}

uint32_t TQXComboBox::GetSelIndex() const
{
    if (currentIndex() < 0)
        return 0xFFFF;
    return currentData().toUInt() & 0xFFFF;
}

void TQXComboBox::GetData()
{
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty())
        return;
    const QString text = ToQString(object->GetString(Reference.ToCharPtr()));
    if (isEditable())
        setEditText(text);
    else
        setCurrentIndex(findText(text));
}

bool TQXComboBox::SetData(const void *value, eSetOperation)
{
    TQXDataObject *object = DataObject();
    if (object && !Reference.IsEmpty()) {
        const TQXString text = value ? *static_cast<const TQXString *>(value) : FromQString(currentText());
        if (OnValidate) {
            TQXString message;
            bool result = true;
            OnValidate(this, text, message, result);
            if (!result) {
                QXMessageBox(message, WarningCaption(), MB_OK | MB_ICONWARNING | MB_TASKMODAL);
                return false;
            }
        }
        object->SetString(Reference.ToCharPtr(), text);
        if (ControlFunction == cfNormal) {
            if (OnChangeData)
                OnChangeData(this, text, false);
            CallHook(&TQXConfig::DataChangedHook, this);
        }
    }
    SetDataInt();
    return true;
}

bool TQXComboBox::SetDataInt()
{
    TQXDataObject *object = DataObject();
    if (!object || ReferenceInt.IsEmpty())
        return false;
    const bool hasEntry = currentIndex() >= 0;
    const int64_t number = ComboStoredNumber(hasEntry, hasEntry ? currentData().toUInt() : 0, IntType);
    WriteIntItem(*object, ReferenceInt.ToCharPtr(), IntType, number);
    ReloadValue();
    if (OnChangeDataInt)
        OnChangeDataInt(this, number, false);
    return true;
}

void TQXComboBox::ApplyColors(TColor background, TColor fontColor)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, ToQColor(background));
    p.setColor(QPalette::Button, ToQColor(background));
    p.setColor(QPalette::Text, ToQColor(fontColor));
    p.setColor(QPalette::ButtonText, ToQColor(fontColor));
    setPalette(p);
}

void TQXComboBox::SetActive()
{
    TQXWinControl::SetActive();
    ApplyColors(Globals->ActiveColor, Globals->ActiveFontColor);
}

void TQXComboBox::SetEdited()
{
    TQXWinControl::SetEdited();
    ApplyColors(Globals->EditedColor, Globals->EditedFontColor);
}

void TQXComboBox::SetInactive()
{
    TQXWinControl::SetInactive();
    ApplyColors(Globals->InactiveColor, Globals->InactiveFontColor);
}

bool TQXComboBox::OnTextKey(char16_t ch)
{
    if (ch == u'\r') {
        if (OnSelected)
            OnSelected(this, currentIndex());
        else if (OnEnterDown)
            OnEnterDown(this);
        else if (MStatus() != stEdited)
            SetEdited();
        return !OnSelected;
    }
    if (ch >= 0x20 && ch != 0x7F && MStatus() != stEdited)
        SetEdited();
    return TQXWinControl::OnTextKey(ch);
}

bool TQXComboBox::OnVK_LEFT()
{
    if (QLineEdit *edit = lineEdit(); edit && MStatus() == stEdited && edit->cursorPosition() > 0)
        return true;
    hidePopup();
    return TQXWinControl::OnVK_LEFT();
}

bool TQXComboBox::OnVK_RIGHT()
{
    if (QLineEdit *edit = lineEdit(); edit && MStatus() == stEdited && edit->cursorPosition() < edit->text().length())
        return true;
    hidePopup();
    return TQXWinControl::OnVK_RIGHT();
}

bool TQXComboBox::OnVK_UP()
{
    if (view()->isVisible())
        return true;
    TQXWinControl::OnVK_UP();
    return false; // a closed list does not change its entry on the way out
}

bool TQXComboBox::OnVK_DOWN()
{
    if (view()->isVisible())
        return true;
    TQXWinControl::OnVK_DOWN();
    return false;
}

bool TQXComboBox::OnHome()
{
    SetEdited();
    return true;
}

bool TQXComboBox::OnEnd()
{
    SetEdited();
    return true;
}

void TQXComboBox::showPopup()
{
    if (OnDropDown)
        OnDropDown(this);
    QComboBox::showPopup();
}

void TQXComboBox::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    if (MStatus() != stEdited)
        SetActive();
}

void TQXComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    if (view()->isVisible())
        return; // the focus went into the own list
    if (MStatus() == stEdited)
        SetData(nullptr, sopUser);
    SetInactive();
}

void TQXComboBox::CopyFromPattern(TQXWinControl *pattern, int32_t param, bool clearText)
{
    TQXWinControl::CopyFromPattern(pattern, param, clearText);
    if (auto *combo = dynamic_cast<TQXComboBox *>(pattern)) {
        setEditable(combo->isEditable());
        IntType = combo->IntType;
        ReferenceInt = combo->ReferenceInt;
        OnDropDown = combo->OnDropDown;
    }
}
