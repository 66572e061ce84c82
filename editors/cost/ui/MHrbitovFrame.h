// TFHrbitovFrame: cemetery structures ("Hrbitov"): the grave constructions with type, material,
// description, quantity and unit price, the cemetery equipment, and the add-on sub-frames.
#pragma once

#include "MOtherFrame.h"
#include "CellTable.h"

class TQXExpEdit;
class TQXGrid;
class TQXSelection;

class TFHrbitovFrame : public TFOtherFrame {
    Q_OBJECT
public:
    explicit TFHrbitovFrame(QWidget *owner);
    void UpdateFrame(int32_t mode, int32_t param) override;
    void QXGrid1DataChanged(int32_t col, int32_t row);
    // Binds the quantity edit under the grid to the line of a row (none beyond the list).
    void SelectLine(int row);

    TQXPanel *GridPanel, *EquipmentPanel;
    TQXGrid *QXGrid1;
    TQXSelection *QXSelection1, *QXSelection2;
    TBuiltRow QuantityRow;
    TQXExpEdit *QuantityEdit;

private:
    void Restack() override;
    int FLine = -1;
};

TQXComponent *CreateHrbitovFrame(TQXMethod *method, TQXComponent *owner);
