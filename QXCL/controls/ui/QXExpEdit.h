// TQXExpEdit: the edit of an Expression item: the typed formula on the left (a
// TQXStringEditExp) and its evaluated result through a template such as "= % m2" on the
// right. The formula is stored as typed; only a formula that evaluates is accepted.
#pragma once

#include "QXWinControl.h"

#include <functional>

class QLabel;
class TQXStringEditExp;

class TQXExpEdit : public TQXControl<QWidget>
{
  public:
    explicit TQXExpEdit(QWidget *parent = nullptr, const char *reference = "");

    int32_t DecimalPlaces = 0;
    TQXString ResultText; // the first "%" stands for the number
    std::function<void(TQXExpEdit *, double value, bool fromLoaded)> OnChangeData;

    TQXStringEditExp *Edit() const { return FEdit; }
    QLabel *ResultLabel() const { return FLabel; }
    int32_t EditWidth() const;
    void SetEditWidth(int32_t width);
    void WriteLabelResult();

    void Loaded() override;
    void GetData() override;
    // value: a TQXString, or null for the typed text.
    bool SetData(const void *value, eSetOperation op) override;
    void CopyFromPattern(TQXWinControl *pattern, int32_t param, bool clearText) override;

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    TQXStringEditExp *FEdit;
    QLabel *FLabel;
};
