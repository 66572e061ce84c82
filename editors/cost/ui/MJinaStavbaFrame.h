// TFJinaStavbaFrame: a structure whose price was determined otherwise ("Jina stavba"), and
// TFDemoliceFrame: a demolition ("Demolice").
#pragma once

#include "MOtherFrame.h"
#include "CellTable.h"

class TFJinaStavbaFrame : public TFOtherFrame {
    Q_OBJECT
public:
    explicit TFJinaStavbaFrame(QWidget *owner);
    void UpdateFrame(int32_t mode, int32_t param) override;

    TQXPanel *MainPanel;
    std::vector<TBuiltRow> Rows;  // price, Ki, Kp
};

class TFDemoliceFrame : public TFOtherFrame {
    Q_OBJECT
public:
    explicit TFDemoliceFrame(QWidget *owner);
    void UpdateFrame(int32_t mode, int32_t param) override;

    TQXPanel *MainPanel;
};

TQXComponent *CreateJinaStavbaFrame(TQXMethod *method, TQXComponent *owner);
TQXComponent *CreateDemoliceFrame(TQXMethod *method, TQXComponent *owner);
