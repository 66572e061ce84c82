// Radio choices: TQXGroupBox is a group frame bound to one integer item whose value is the
// Index of the checked TQXRadioButton inside it; the buttons only report clicks, and their
// marks follow the value. TQXGroupBoxEx makes its buttons from a selection table or a list
// of adjustment records. TQXRadioButtonG is a radio button bound on its own to a bool or
// byte item: the pattern of a grid's radio column.
#pragma once

#include "QXChoiceValues.h"
#include "QXWinControl.h"

#include <QGroupBox>
#include <QRadioButton>

#include <functional>
#include <utility>
#include <vector>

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
    void paintEvent(QPaintEvent *event) override;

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
    // One button per record of kind 7 up to the first other record, caption = its text,
    // Index = its position, counted from 1 with AllowUncheck (0 is no choice), else from 0.
    int32_t SetItems(const TUpravyItem *list);
    ~TQXGroupBoxEx() override;

  private:
    void RemoveButtons();
    // Makes the buttons of (Index, caption) in the fixed layout of pitch, then reloads.
    int32_t MakeButtons(const std::vector<std::pair<int32_t, const char *>> &entries, int32_t pitch);

    const SelItem *FTable = nullptr;
};

class TQXRadioButtonG : public TQXControl<QRadioButton>
{
  public:
    enum eIntType : uint8_t { itByte, itBool };

    explicit TQXRadioButtonG(QWidget *parent = nullptr, const char *reference = "");

    int32_t Index = 0;
    eIntType IntType = itByte;
    bool AllowUncheck = false;
    std::function<void(TQXRadioButtonG *, bool value, bool fromLoaded)> OnChangeData;

    bool GetChecked() const { return FChecked; }
    // Checks or unchecks and stores.
    void SetChecked(bool state);
    // Checks, stores and tells the grid.
    void SetChecked();
    bool GetCheck() const { return isChecked(); }
    // Sets the mark, stores and, when stored, tells the grid.
    void SetCheck(bool state);
    // The user's click: toggles with AllowUncheck, else checks.
    void Click();

    void GetData() override;
    // value: an int64_t (the byte, or non-zero for true), or null for the mark shown.
    bool SetData(const void *value, eSetOperation op) override;
    void CopyFromPattern(TQXWinControl *pattern, int32_t param, bool clearText) override;
    void SetActive() override;
    void SetInactive() override;
    bool OnTextKey(char16_t ch) override;

  protected:
    void nextCheckState() override {}
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    // The byte a checked button stores: its Index, 1 for Index 0.
    uint8_t CheckedByte() const { return static_cast<uint8_t>(Index ? Index : 1); }

    bool FChecked = false;
};
