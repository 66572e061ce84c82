// TFKorekceFrame: a list of price corrections ("Korekce"): named lines, each with an operation
// and an amount or coefficient. The lines are stored with the method; nothing applies them.
#pragma once

#include "RPFrame.h"

class TQXCheckBox;
class TQXDataObject;
class TQXPanel;
class TQXSheet;

class TFKorekceFrame : public TQXFrame {
    Q_OBJECT
public:
    explicit TFKorekceFrame(QWidget *owner);

    TQXCheckBox *QXCheckBox1;
    TQXPanel *QXPanel1;
    TQXSheet *QXSheet1;
};

// The nested "Korekce" data object of a method's input data; null when it has none.
TQXDataObject *GetKorekceData(TQXDataObject *input);
