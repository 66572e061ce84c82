// TFVlozKonstr: the dialog "Další konstrukce" in which the user names an extra construction
// and gives its volume share, or its price from which the share is computed.
#pragma once

#include "RPForm.h"

class TQXButton;
class TQXCheckBox;
class TQXDoubleEdit;
class TQXMethod;
class TQXStringEdit;

class TFVlozKonstr : public TQXForm {
    Q_OBJECT
public:
    // Bound to the pending form data: the equipment line it edits.
    TFVlozKonstr();

    // The method whose unit price turns a price into a share (null: the share is 0).
    TQXMethod *Method = nullptr;

    TQXStringEdit *QXStringEdit1;
    TQXDoubleEdit *QXDoubleEdit1, *QXDoubleEdit2;
    TQXCheckBox *QXCheckBox1;
    TQXButton *QXButton1, *QXButton2;

    void QXDoubleEdit1ChangeData(bool fromLoad);
    void QXDoubleEdit2ChangeData(bool fromLoad);
    void QXCheckBox1ChangeData(bool value, bool fromLoad);

private:
    void ApplyPriceShare();
};

// Edits the line in the dialog; true on "Ok".
bool EditExtraConstruction(TQXDataObject *line, TQXMethod *method);
