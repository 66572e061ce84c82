// TFKPamatkaFrame: the listed-monument sheet ("Pamatka"): category, restoration cost and the
// works of art, laid out by the mode its host gives (0 hidden, 1 works of art, 2 all).
#pragma once

#include "RPFrame.h"
#include "SelItems.h"

class TQXCheckBox;
class TQXDoubleEdit;
class TQXGrid;
class TQXPanel;
class TQXSelection;
class TQXStringEdit;
class QLabel;

class TFKPamatkaFrame : public TQXFrame {
    Q_OBJECT
public:
    explicit TFKPamatkaFrame(QWidget *owner);
    // Stores the mode and lays the sheet out for it: the load-time change event met mode 0
    // and would otherwise hide the sheet for good under the editions that have it.
    void UpdateFrame(int32_t mode, int32_t param) override;
    void ApplyLayout();

    int Mode = 0;
    TQXPanel *QXPanel1, *NPPanel, *QXPanel3;
    TQXCheckBox *QXCheckBox1;
    TQXSelection *QXSelection1;
    TQXDoubleEdit *QXDoubleEdit1;
    QLabel *CostLabel1, *CostUnit;
    TQXGrid *QXGrid1;

private:
    TSelItems FCategories;
};
