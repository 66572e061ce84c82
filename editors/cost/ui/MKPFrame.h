// TFKPFrame: the saleability coefficient Kp and the price index Ki ("KP"): automatic or
// manual Kp from the kinds of buildings on the same land, a correction with its reasons,
// the accessory switch and the classification that gives Ki.
#pragma once

#include "KPLayout.h"
#include "RPFrame.h"
#include "SelItems.h"

class QLabel;
class TQXCheckBox;
class TQXDoubleEdit;
class TQXPanel;
class TQXRichText;
class TQXSelection;
class TQXUpDown;
class TQXMethod;

class TFKPFrame : public TQXFrame {
    Q_OBJECT
public:
    explicit TFKPFrame(QWidget *owner);
    // mode, correction level; the inflation panel is on.
    void UpdateFrame(int32_t mode, int32_t level) override;
    void SetupLayout(int mode, int level, bool inflation);
    // The inflation choice asks for its list again after the object's classification changed.
    // A user's change replaces a code the new list lacks by its first entry; a load only shows
    // (the computation does the same replacement, so no figure waits for this page).
    void RefreshInflationList(bool fromLoad);

    TKPLayoutState Layout;
    TQXPanel *QXPanel2, *QXPanel4, *QXPanel1, *QXPanel3, *KiPanel, *KorekceKPPanel, *QXPanel5;
    TQXCheckBox *QXCheckBox1, *QXCheckBox15, *QXCheckBox16;
    TQXCheckBox *KindBoxes[13];
    QLabel *QXLabel6, *NameLabel, *CorrectionLabel;
    TQXSelection *QXSelection1, *QXSelection2;
    TQXDoubleEdit *QXDoubleEdit1, *QXDoubleEdit2;
    TQXUpDown *QXUpDown1;
    TQXRichText *QXRichText1;

private:
    TKPInputs Inputs();
    void Apply();
    uint8_t Decree();
    TQXMethod *HostMethod();

    TSelItems FSkp, FInflation;
};
