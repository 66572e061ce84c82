// TQXComboBox: a drop-down list, with an edit field when WriteInEdit, bound to a string
// item (its text) and through ReferenceInt to an integer item (the number of the chosen
// entry). Keeps no undo records.
#pragma once

#include "QXChoiceValues.h"
#include "QXWinControl.h"

#include <QComboBox>

#include <functional>

class TQXComboBox : public TQXControl<QComboBox>
{
  public:
    explicit TQXComboBox(QWidget *parent = nullptr, const char *reference = "");

    TQXString ReferenceInt;
    eIntType IntType = itByte;
    std::function<void(TQXComboBox *)> OnSelChange, OnEnterDown, OnDropDown;
    std::function<void(TQXComboBox *, int32_t curSel)> OnSelected;
    std::function<void(TQXComboBox *, const TQXString &value, bool fromLoaded)> OnChangeData;
    std::function<void(TQXComboBox *, int64_t value, bool fromLoaded)> OnChangeDataInt;
    std::function<void(TQXComboBox *, const TQXString &text, TQXString &message, bool &result)> OnValidate;

    bool WriteInEdit() const { return isEditable(); }
    void SetWriteInEdit(bool write) { setEditable(write); }
    int32_t AddString(const TQXString &text);
    int32_t AddItem(const TQXString &text, uint16_t number, uint16_t image);
    int32_t GetCurSel() const { return currentIndex(); }
    void SetCurSel(int32_t index) { setCurrentIndex(index); }
    int32_t GetCount() const { return count(); }
    void ResetContent() { clear(); }
    // The number of the current entry; 0xFFFF without one.
    uint32_t GetSelIndex() const;

    void GetData() override;
    // value: a TQXString, or null for the text shown.
    bool SetData(const void *value, eSetOperation op) override;
    bool SetDataInt();
    void SetActive() override;
    void SetEdited() override;
    void SetInactive() override;
    bool OnTextKey(char16_t ch) override;
    bool OnVK_LEFT() override;
    bool OnVK_RIGHT() override;
    bool OnVK_UP() override;
    bool OnVK_DOWN() override;
    bool OnHome() override;
    bool OnEnd() override;
    void CopyFromPattern(TQXWinControl *pattern, int32_t param, bool clearText) override;

  protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showPopup() override;

  private:
    void ApplyColors(TColor background, TColor font);
};
