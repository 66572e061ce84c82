// TFUpravaFrame: outdoor works ("Uprava"): the catalogue type, its quantity and unit price, or
// the simplified valuation by a percentage of the buildings' price, and the add-on sub-frames.
#pragma once

#include "CellTable.h"
#include "MOtherFrame.h"
#include "FrameKit.h"
#include "SelItems.h"

#include <optional>

class TQXExpEdit;
class TQXSelection;

class TFUpravaFrame : public TFOtherFrame {
    Q_OBJECT
public:
    explicit TFUpravaFrame(QWidget *owner);
    void UpdateFrame(int32_t mode, int32_t param) override;
    void QXSelection1ChangeData(int64_t value, bool fromLoad);

    TQXPanel *MainPanel, *QXPanel6, *SubFramePanel, *LifetimeRow;
    TQXSelection *QXSelection1;
    TQXExpEdit *VymeraExpEdit;
    QLabel *VymeraLabel, *JCLabel, *StariLabel;
    std::vector<TBuiltRow> Rows;  // type, own unit, quantity, unit price, without foundations

private:
    void StackAll();
    void Restack() override { StackAll(); }
    std::optional<TSelItems> FTypes;
};

TQXComponent *CreateUpravaFrame(TQXMethod *method, TQXComponent *owner);
