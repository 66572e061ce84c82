// TFAditionalFrame: the bank's additional data of a building ("AdditionalBQ"): floor counts,
// residential and non-residential floor area, garages, enclosed volume, built-up area and the
// house type.
#pragma once

#include "RPFrame.h"
#include "SelItems.h"

class QLabel;
class TQXButton;
class TQXDoubleEdit;
class TQXIntEdit;
class TQXPanel;
class TQXSelection;
class TQXStringEdit;

class TFAditionalFrame : public TQXFrame {
    Q_OBJECT
public:
    explicit TFAditionalFrame(QWidget *owner);
    // (property type, valuation mode): a commercial type hides the house type.
    void UpdateFrame(int32_t propertyType, int32_t mode) override;
    void QXSelection5ChangeData(int64_t value, bool fromLoad);
    void QXButton6Click();
    // The engineering structure's version: the building totals are typed, there is no house-type
    // list and no floors to take the usable area from.
    void ForEngineeringStructure();

    uint8_t Commercial = 0;
    TQXPanel *QXPanel1;
    TQXIntEdit *QXIntEdit4, *QXIntEdit5, *QXIntEdit1;
    TQXDoubleEdit *QXDoubleEdit4, *QXDoubleEdit5, *QXDoubleEdit6, *QXDoubleEdit7;
    TQXButton *QXButton6;
    QLabel *HouseTypeLabel;
    TQXSelection *QXSelection5;
    TQXStringEdit *QXStringEdit1;

private:
    TSelItems FHouseTypes;
};

class TQXDataObject;
// A house type chosen in a selection: "jiný" shows the free-text edit (emptied by the user's
// choice), a listed type becomes the text of item and hides the edit.
void ApplyHouseType(TQXDataObject *data, const char *item, TQXStringEdit *edit, int64_t value, bool fromLoad);
// The selection shows no type until one is chosen; textItem is the type's text beside it.
void ShowHouseTypeOnceChosen(TQXSelection *selection, const char *textItem);
