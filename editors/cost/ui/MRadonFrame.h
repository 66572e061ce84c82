// TFRadonFrame: radon in the building ("Radon") with its description.
#pragma once

#include "RPFrame.h"

class TQXCheckBox;
class TQXRichText;

class TFRadonFrame : public TQXFrame {
    Q_OBJECT
public:
    explicit TFRadonFrame(QWidget *owner);
    // Stores the mode; 0 hides the sub-frame.
    void UpdateFrame(int32_t mode, int32_t param) override;

    int Mode = 0;
    // the check box alone; with the description below it
    static constexpr int kUntickedHeight = 24, kTickedHeight = 92;
    TQXCheckBox *QXCheckBox1;
    TQXRichText *QXRichText1;
};
