// TFVynosAdminFrame: the income add-on ("Vynos") of the older decrees: the switch, the
// capitalisation or the purpose of use, and the yearly rent and costs.
#pragma once

#include "RPFrame.h"

class TQXCheckBox;
class TQXPanel;

class TFVynosAdminFrame : public TQXFrame {
    Q_OBJECT
public:
    explicit TFVynosAdminFrame(QWidget *owner);
    // Mode 0 hides the sub-frame, 1 shows the capitalisation, 2 the purpose.
    void UpdateFrame(int32_t mode, int32_t param) override;

    int Mode = 0;
    TQXCheckBox *QXCheckBox1;
    TQXPanel *ValuesPanel, *KapitalizacePanel, *PurposePanel;

private:
    void Apply();
};
