// TFVPodilFrame: the ownership share ("VPodil") of a valued structure as a fraction.
#pragma once

#include "RPFrame.h"

class TQXCheckBox;
class TQXIntEdit;
class TQXPanel;

class TFVPodilFrame : public TQXFrame {
    Q_OBJECT
public:
    explicit TFVPodilFrame(QWidget *owner);

    TQXCheckBox *QXCheckBox1;
    TQXPanel *QXPanel2;
    TQXIntEdit *QXIntEdit1, *QXIntEdit2;
};
