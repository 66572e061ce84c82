// TFRybnikFrame: ponds, reservoirs and other water works ("Rybnik"): area and kind, the dam and
// its sewers, surcharges and deductions for the state of the structures, the water-management
// classification, the price coefficients and the ownership share.
#pragma once

#include "MOtherFrame.h"
#include "SelItems.h"

#include <map>
#include <string>

class TQXCheckBox;
class TQXGrid;
class TQXIntEdit;
class TQXSelection;

class TFRybnikFrame : public TFOtherFrame {
    Q_OBJECT
public:
    explicit TFRybnikFrame(QWidget *owner);
    void UpdateFrame(int32_t mode, int32_t param) override;
    void QXSelection2ChangeData(int64_t value);
    void QXIntEdit1ChangeData();

    TQXPanel *QXPanel100, *QXPanel14, *QXPanel1, *QXPanel7, *QXPanel2, *QXPanel3, *QXPanel4, *QXPanel5, *QXPanel6;
    TQXPanel *QXPanel8, *QXPanel9, *QXPanel10, *QXPanel11, *QXPanel12, *QXPanel13, *WaterRow;
    TQXIntEdit *QXIntEdit1;
    TQXSelection *QXSelection2, *QXSelection5;
    TQXGrid *QXGrid1;
    // The box of an element: "Prirazky" 0..15, "Srazky" 0..7, of the older and the newer panels.
    TQXCheckBox *Box(const char *name) const;

private:
    void Restack() override;
    // The selection's list, kept here as long as the selection shows it.
    void ItemParams(TQXSelection *s, const std::string &item, uint8_t D);
    // A surcharge or deduction box checked clears the one it excludes (a repaired or a rebuilt
    // spillway, not both).
    void ClearExclusivePartner(const TQXCheckBox &box);

    std::map<std::string, TSelItems> FLists;
};

TQXComponent *CreateRybnikFrame(TQXMethod *method, TQXComponent *owner);
