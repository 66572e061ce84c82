// TQXCheckBox: a check box bound to a bool item, or to an integer item as a whole (checked =
// not zero) or to one bit of it (BitNr), so a row of boxes edits a bit set in one item.
// Enter toggles, Delete unchecks, X checks; a read-only box keeps its state.
#pragma once

#include "QXChoiceValues.h"
#include "QXWinControl.h"

#include <QCheckBox>

#include <functional>

class TQXCheckBox : public TQXControl<QCheckBox>
{
  public:
    explicit TQXCheckBox(QWidget *parent = nullptr, const char *reference = "");

    eCheckIntType IntType = citBool;
    int32_t BitNr = -1;
    std::function<void(TQXCheckBox *, bool value, bool fromLoaded)> OnChangeData;
    std::function<void(TQXCheckBox *)> OnCheckChanged;

    bool GetChecked() const { return isChecked(); }
    // As the user would: stores the state (ignored when read-only).
    void SetChecked(bool checked);

    void GetData() override;
    bool CellText(TQXDataObject &object, const char *path, QString &text) const override;
    bool ReadsChecked(TQXDataObject &object, const char *path) const;
    // value: a bool, or null for the state shown.
    bool SetData(const void *value, eSetOperation op) override;
    void ChangeData(bool fromLoad) override;
    void SetActive() override;
    void SetInactive() override;
    void MakeUndo(TQXUndoItem &item, bool remove) override;
    std::unique_ptr<TQXUndoData> UndoSnapshot() const override;
    void CopyFromPattern(TQXWinControl *pattern, int32_t param, bool clearText) override;
    bool OnTextKey(char16_t ch) override;
    bool OnVK_DELETE() override;

  protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

  private:
    void ShowState(bool checked);
};
