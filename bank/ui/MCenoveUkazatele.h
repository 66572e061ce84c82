// The price-indicator frame "Cenové ukazatele" of the recapitulation page: the usual price
// less garages, outdoor works and land, divided by the countable area.
#pragma once

#include "RPFrame.h"

#include <vector>

class QLabel;
class TQXDoubleEdit;

class TFCenoveUkazatele : public TQXFrame {
    Q_OBJECT
public:
    // owner: the page whose data the frame edits; parent: where it sits.
    TFCenoveUkazatele(QWidget *owner, QWidget *parent);

    // Lays the frame out for the mode and shows what the recalculation gave.
    void SetMode(bool units);
    // Computes and reloads the computed edits.
    void Recompute();

    bool UnitsMode = false;

    TQXDoubleEdit *GaragesEdit, *WorksEdit, *RateEdit, *LandEdit, *PriceEdit, *AreaEdit, *UnitPriceEdit;
    QLabel *LandCaption, *Note;
    QWidget *WorksRow;

private:
    void Restack();
    std::vector<QWidget *> FRows;  // from the top; hidden rows take no room
};
