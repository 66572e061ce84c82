// The price of one garage type ("Stanovení ceny garáží") or non-residential type ("Stanovení
// ceny nebytových jednotek") of the unit overview from comparable offers and their seven
// coefficients; modal, on the type row. The logic is bank/DevelopOverviewEdit.h.
#pragma once

#include "QXHooks.h"
#include "RPForm.h"

#include <functional>

class TQXButton;
class TQXDoubleEdit;
class TQXSheet;

class TFBQPrehledJednotekTypy : public TQXForm {
    Q_OBJECT
public:
    TFBQPrehledJednotekTypy(QWidget *parent, bool garages);

    // A changed cell of a comparable: its JC, KC and UJC, then the type's average.
    void JednotkySheetDataChanged(int32_t row, int32_t col);

    TQXSheet *JednotkySheet;
    TQXDoubleEdit *QXDoubleEdit1;
    TQXButton *QXButton1;

private:
    const bool FGarages;
};

class TFBQPrehledJednotekTypyGarazi : public TFBQPrehledJednotekTypy {
public:
    explicit TFBQPrehledJednotekTypyGarazi(QWidget *parent = nullptr) : TFBQPrehledJednotekTypy(parent, true) {}
};
class TFBQPrehledJednotekTypyNebytu : public TFBQPrehledJednotekTypy {
public:
    explicit TFBQPrehledJednotekTypyNebytu(QWidget *parent = nullptr) : TFBQPrehledJednotekTypy(parent, false) {}
};

// The type's dialog on the row, shown modally; the unit comparison frame reads "UJC" afterwards.
void ShowBQUnitTypePriceDialog(QWidget *parent, TQXDataObject &type, bool garages);
