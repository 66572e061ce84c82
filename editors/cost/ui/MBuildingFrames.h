// The building cost frame of one kind on the frame base: the wear, price coefficient, monument,
// radon and ownership-share sub-frames on the "Zatřídění" tab, laid out by decree edition.
// RegisterCostFrames gives the building variants of the rules their frame creators.
#pragma once

#include "MKVAMainFrame.h"

class TFKPamatkaFrame;
class TFKPFrame;
class TFOpotrebeniFrame;
class TFRadonFrame;
class TFVPodilFrame;
class TQXComponent;
class TQXMethod;

class TFBuildingCostFrame : public TFKVAMainFrame {
    Q_OBJECT
public:
    TFBuildingCostFrame(QWidget *owner, uint8_t kind);
    uint8_t GetBuildingKind() override;
    void UpdateFrame(int32_t mode, int32_t param) override;

    TFOpotrebeniFrame *FOpotrebeniFrame1;
    TFKPFrame *FKPFrame1;
    TFKPamatkaFrame *FKPamatkaFrame1;
    TFRadonFrame *FRadonFrame1;
    TFVPodilFrame *FVPodilFrame1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Stack();
    uint8_t FKind;
};

// The frame creator of a building variant: the method's decree index to the owner, then the
// frame of the kind (null for a kind code without a frame).
TQXComponent *CreateBuildingCostFrame(TQXMethod *method, TQXComponent *owner, uint8_t kind);
// Sets CreateFrame of every registered building variant and lets the decree index of a
// control follow its windows; safe to call more than once.
void RegisterCostFrames();
// Hands the shell the sub-frames other features' frames embed (the ownership share, the price
// corrections); part of RegisterCostFrames.
void RegisterCostSubFrames();
