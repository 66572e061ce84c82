// TFNedostavbaFrame: an unfinished construction ("Nedostavba"): the switch and the list of its
// constructions with their shares and degrees of completion.
#pragma once

#include "RPFrame.h"

class TQXCheckBox;
class TQXGrid;
class TQXPanel;

class TFNedostavbaFrame : public TQXFrame {
    Q_OBJECT
public:
    explicit TFNedostavbaFrame(QWidget *owner);
    // Mode 0 hides the sub-frame.
    void UpdateFrame(int32_t mode, int32_t param) override;

    int Mode = 0;
    TQXCheckBox *QXCheckBox1;
    TQXPanel *QXPanel1;
    TQXGrid *QXGrid1;

private:
    void Fit();
};
