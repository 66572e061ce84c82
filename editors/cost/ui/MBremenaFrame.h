// TFBremenaFrame: easements ("Věcná břemena"): the calculation variant, the lists of rents and
// prices, the yearly benefit, the limitation, the duration and how the value is combined.
#pragma once

#include "MOtherFrame.h"
#include "CellTable.h"

class TQXGrid;
class TQXGroupBoxEx;
class TQXSelection;

class TFBremenaFrame : public TFOtherFrame {
    Q_OBJECT
public:
    explicit TFBremenaFrame(QWidget *owner);
    void UpdateFrame(int32_t mode, int32_t param) override;
    void QXSelection1ChangeData(int64_t value);
    void QXGridsDataChanged(TQXGrid *grid, int32_t col, int32_t row);

    TQXPanel *QXPanel1, *QXPanel2, *QXPanel3, *QXPanel4, *QXPanel5, *QXPanel6, *QXPanel7, *QXPanel9, *SharePanel;
    TQXSelection *QXSelection1, *QXSelection3;
    TQXGrid *QXGrid1, *QXGrid2, *QXGrid3;
    TQXGroupBoxEx *QXGroupBox1;
    TBuiltRow BenefitRow, YearsRow;
};

TQXComponent *CreateBremenaFrame(TQXMethod *method, TQXComponent *owner);
