// TQXDoubleEdit: the edit of a Double item (prices, areas, coefficients). The typed text is an
// expression, rounded half up to DecimalPlaces, checked for size and limits and stored; the
// value is shown with exactly DecimalPlaces decimals. No value is NaN and shows empty.
#pragma once

#include "QXEditValues.h"
#include "QXMainEdit.h"

class TQXDoubleEdit : public TQXMainEdit
{
  public:
    explicit TQXDoubleEdit(QWidget *parent = nullptr, const char *reference = "");

    int32_t DecimalPlaces = 0;
    // Every text already has exactly DecimalPlaces decimals; kept for the forms that set it.
    bool DecimalPlacesFixed = false;
    double MinValue = 0, MaxValue = 0;
    std::function<void(TQXDoubleEdit *, double value, bool fromLoaded)> OnChangeData;
    std::function<void(TQXDoubleEdit *, double value, TQXString &message, bool &result)> OnValidate;

    TQXString FormatValue(double value) const;

    void GetData() override;
    bool CellText(TQXDataObject &object, const char *path, QString &text) const override;
    // value: a double, or null for the text shown.
    bool SetData(const void *value, eSetOperation op) override;
    void ChangeData(bool fromLoad) override;
    void CopyFromPattern(TQXWinControl *pattern, int32_t param, bool clearText) override;
};
