// TFVecnaTrh and TFVecnaFTrh: the cost-approach section pages of the bank methodology for the
// current ("Objects") and the future ("ObjectsF") state: the section's one valued object
// below the method header, and the frame of the method's variant.
#pragma once

#include "RPFrame.h"
#include "SelItems.h"

class TFHeaderFrame;
class TQXButton;
class TQXComponent;
class TQXMethod;
class TQXObject;
class TQXPanel;

class TFVecnaTrh : public TQXFrame {
    Q_OBJECT
public:
    // The method the next page of this class takes while it is being constructed.
    static TQXMethod *PendingMethod;

    explicit TFVecnaTrh(QWidget *owner);
    ~TFVecnaTrh() override;

    virtual bool IsFuture() const { return false; }
    TQXMethod *Method() const { return FMethod; }
    void SetMethod(TQXMethod *method) { FMethod = method; }
    QWidget *MethodFrame() const { return FMethodFrame; }

    void FHeaderFrame1QXSelection1SetParams();
    void FHeaderFrame1QXSelection2SetParams();
    void FHeaderFrame1QXSelection2ChangeData(int64_t value, bool fromLoad);
    void FHeaderFrame1QXSelection3SetParams();
    void FHeaderFrame1QXCheckBox1ChangeData(bool value);
    void QXButton1Click();

    TFHeaderFrame *FHeaderFrame1;
    TQXPanel *QXPanel1;
    TQXButton *QXButton1, *QXButton2, *QXButton3;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Moves the pending method of the page's class into FMethod while FMethod is empty.
    virtual void TakePending();

    TQXMethod *FMethod = nullptr;
    QWidget *FMethodFrame = nullptr;
    TSelItems FParts, FMethods, FVariants;
};

class TFVecnaFTrh : public TFVecnaTrh {
    Q_OBJECT
public:
    static TQXMethod *PendingMethod;
    explicit TFVecnaFTrh(QWidget *owner);
    bool IsFuture() const override { return true; }

protected:
    void TakePending() override;
};

// Page creators of the two cost entries (owner component, parent control).
TQXComponent *CreateBQVecnaPage(TQXComponent *owner, TQXComponent *parent);
TQXComponent *CreateBQVecnaFPage(TQXComponent *owner, TQXComponent *parent);

// "Ocenit objekt": checks the method (an error: the box "Nelze zobrazit výpočet objektu. ..."),
// computes it into the quick values and opens its computation report in a text window. True
// when a report window was opened.
bool ValueObjectWithReport(TQXMethod *method);
