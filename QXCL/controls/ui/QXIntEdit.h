// TQXIntEdit: the edit of a whole-number item of one of six widths. The typed text is an
// expression, rounded half up, checked against the control's limits and the item type, and
// stored; values travel as 64-bit numbers so Dword values of 2^31 and above stay positive.
#pragma once

#include "QXEditValues.h"
#include "QXMainEdit.h"

class TQXIntEdit : public TQXMainEdit
{
  public:
    explicit TQXIntEdit(QWidget *parent = nullptr, const char *reference = "");

    eIntType IntType = itByte;
    int32_t MinValue = 0, MaxValue = 0;
    int32_t FixedDigits = 0;
    // A stored or loaded value (the type's sentinel for no value).
    std::function<void(TQXIntEdit *, int64_t value, bool fromLoaded)> OnChangeData;
    // Replaces the limit check: set result false and a message to refuse.
    std::function<void(TQXIntEdit *, int64_t value, TQXString &message, bool &result)> OnValidate;

    TQXString FormatValue(int64_t value) const;

    void GetData() override;
    bool CellText(TQXDataObject &object, const char *path, QString &text) const override;
    // value: an int64_t, or null for the text shown.
    bool SetData(const void *value, eSetOperation op) override;
    void ChangeData(bool fromLoad) override;
    void CopyFromPattern(TQXWinControl *pattern, int32_t param, bool clearText) override;
};
