// Radio choices: TQXGroupBox is a group frame bound to one integer item whose value is the
// Index of the checked TQXRadioButton inside it; the buttons only report clicks, and their
// marks follow the value. TQXGroupBoxEx makes its buttons from a selection table.
#pragma once

#include "QXChoiceValues.h"
#include "QXWinControl.h"

#include <QGroupBox>
#include <QRadioButton>

#include <functional>

struct SelItem;

class TQXRadioButton : public TQXControl<QRadioButton>
{
  public:
    explicit TQXRadioButton(QWidget *parent = nullptr, int32_t index = 0);

    int32_t Index = 0;
    bool IsChecked() const { return isChecked(); }
    bool OnTextKey(char16_t ch) override;
    void SetActive() override;
    void SetInactive() override;

  protected:
    // The mark changes only when the group takes the value.
    void nextCheckState() override {}
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

  private:
    void ReportClick();
};

class TQXGroupBox : public TQXControl<QGroupBox>
{
  public:
    explicit TQXGroupBox(QWidget *parent = nullptr, const char *reference = "");

    eIntType IntType = itByte;
    bool AllowUncheck = false;
    int32_t NoDataDefault = 0;
    std::function<void(TQXGroupBox *, int64_t value, bool fromLoaded)> OnChangeData;
    std::function<void(TQXGroupBox *, int64_t value, bool &canChange)> OnValidate;

    bool HideBorder() const { return FHideBorder; }
    void SetHideBorder(bool hide);
    // The Index of the first checked button, 0 when none.
    int32_t GetCurSel() const;
    // Checks the buttons of that Index and unchecks the others; true when one matched.
    bool SetCurSel(int64_t value);
    // A button was clicked.
    void SelectChange(int32_t index);

    void GetData() override;
    // value: an int64_t, or null for the current value.
    bool SetData(const void *value, eSetOperation op) override;
    void ChangeData(bool fromLoad) override;
    void MakeUndo(TQXUndoItem &item, bool remove) override;
    std::unique_ptr<TQXUndoData> UndoSnapshot() const override;

  protected:
    int64_t FValue = 0;

  private:
    bool FHideBorder = false;
};

class TQXGroupBoxEx : public TQXGroupBox
{
  public:
    explicit TQXGroupBoxEx(QWidget *parent = nullptr, const char *reference = "");

    bool AutoHeight = true;
    // Called with the table installed so far before another one replaces it.
    std::function<void(TQXGroupBoxEx *, const SelItem *)> OnEraseData;

    // One button per entry (group markers make none), Index = the entry's id; returns the
    // number made. The table is not owned.
    int32_t SetItems(const SelItem *table);
    ~TQXGroupBoxEx() override;

  private:
    const SelItem *FTable = nullptr;
};
