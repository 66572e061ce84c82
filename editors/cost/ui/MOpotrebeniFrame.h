// TFOpotrebeniFrame: how the wear of a structure is determined ("Opotrebeni"): the variant,
// age and lifetimes or an estimated percentage, and the resulting percentage.
#pragma once

#include "RPFrame.h"
#include "SelItems.h"

class QLabel;
class TQXDoubleEdit;
class TQXIntEdit;
class TQXPanel;
class TQXSelection;
class TQXStringEdit;

class TFOpotrebeniFrame : public TQXFrame {
    Q_OBJECT
public:
    explicit TFOpotrebeniFrame(QWidget *owner);
    // mode: the set of variants offered (0 hides the frame); param: the decree index byte.
    void UpdateFrame(int32_t mode, int32_t param) override;

    void QXSelection1ChangeData(int64_t value, bool fromLoad);
    // field: 0 age, 1 remaining, 2 total, 6 year of construction.
    void FieldChanged(uint8_t field);

    int OfferMode = 4;
    uint8_t DecreeByte = 32;
    TQXPanel *P1, *P2, *P3, *P4, *P5, *P6;
    TQXSelection *QXSelection1;
    TQXIntEdit *QXIntEdit1, *QXIntEdit2, *QXIntEdit3, *QXIntEdit4;
    TQXStringEdit *QXStringEdit1;
    TQXDoubleEdit *QXDoubleEdit1, *QXDoubleEdit2;
    QLabel *VarLabel, *ResultLabel;

private:
    void ApplyPanels(uint8_t panels);
    void ShowPercent(bool computed, double percent);
    // The lifetimes and the wear as the document's computation left them in the record.
    void ShowComputedWear();

    TSelItems FVariants;
    // The lifetime the user typed last (1 remaining, 2 total, 0 none yet): an age or year
    // edit keeps it and recomputes the other one.
    uint8_t FTypedLifetime = 0;
    // UpdateFrame fires the variant's event as a user change for the hosts' hooks; the frame
    // itself stores nothing then
    bool FShowing = false;
};
