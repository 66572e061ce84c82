// TFKVAMainFrame: the base of the building cost frames: the tabs "Zatřídění" (filled by the
// kind frame), "Vybavení" (construction elements), "Analytická metoda opotřebení" (wear lines)
// and "Popis". The lines' computations are in KVAElements.h and AnalytWear.h.
#pragma once

#include "CostUi.h"
#include "RPMainFrame.h"

#include <vector>

class QLabel;
class QPixmap;
class TQXButton;
class TQXCheckBox;
class TQXDoubleEdit;
class TQXGrid;
class TQXGroupBox;
class TQXIntEdit;
class TQXMemo;
class TQXRichText;
class TQXPageControl;
class TQXScrollBox;

class TFKVAMainFrame : public TQXMainFrame {
    Q_OBJECT
public:
    explicit TFKVAMainFrame(QWidget *owner);

    // The kind code; stores the element count.
    virtual uint8_t GetBuildingKind() = 0;

    void FillElementLists();
    void RecomputeStandardShares(bool fromLoad);
    uint8_t Decree();
    // Both sheets from the data.
    void ReloadSheets();

    uint8_t ElementCount = 0;
    uint8_t WearShareMode = 0;

    TQXPageControl *QXPageControl1;
    TQXScrollBox *ClassificationBox;  // "Zatřídění": the kind frame's controls
    QWidget *ClassificationContent;
    TQXGrid *VSGrid1, *AMOGrid1;
    TQXButton *ResetButton, *AddConstButton, *EditConstButton, *DelConstButton;
    TQXButton *MinButton, *PrumerButton, *MaxButton, *SetStariButton;
    TQXCheckBox *QXCheckBox1;
    TQXDoubleEdit *QXDoubleEdit3;
    TQXMemo *VSMemo1;
    QLabel *AMOPopisLabel;
    // the wear sheet's column headings, "Název konstrukce:" first
    std::vector<QLabel *> AMOHeaders;
    TQXGroupBox *QXGroupBox1;
    TQXIntEdit *QXIntEdit1;
    // "Popis": the valued object's "Description".
    TQXRichText *DescriptionText;

    void VSGrid1DataChanged(int32_t col, int32_t row);
    void VSGrid1SelectCell(int32_t row);
    void AMOGrid1DataChanged(int32_t col, int32_t row);
    void QXGroupBox1ChangeData(int64_t value, bool fromLoad);
    void AddConstButtonClick();
    void EditConstButtonClick();
    void DelConstButtonClick();
    void ResetButtonClick();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildEquipmentTab(QWidget *page);
    void BuildWearTab(QWidget *page);
    void FillEquipmentCells();
    void FillWearCells();
    void DataChanged();

    // the pictures of the description's catalogue entries, by quality
    std::vector<QPixmap> FQualityImages;
    TEquipmentDescriptionCell FDescription;
};
