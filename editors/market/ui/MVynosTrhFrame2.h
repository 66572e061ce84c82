// TFVynosTrhFrame2: the income of a building divided into units, unit by unit, on the
// document's unit overview: flats, non-residential units and garages with their types, size
// coefficients and the income value of each kind.
#pragma once

#include "RPMainFrame.h"
#include "SelItems.h"
#include "UnitIncome.h"

#include <array>

class TQXButton;
class TQXDoubleEdit;
class TQXPageControl;
class TQXRichText;
class TQXSheet;

class TFVynosTrhFrame2 : public TQXMainFrame {
    Q_OBJECT
public:
    explicit TFVynosTrhFrame2(QWidget *owner);
    void UpdateFrame(int32_t mode, int32_t) override { Mode = mode; }

    void Compute(TUnitKind kind);
    void ComputeByty() { Compute(TUnitKind::Flats); }
    void ComputeNebyty() { Compute(TUnitKind::NonResidential); }
    void ComputeGaraze() { Compute(TUnitKind::Garages); }
    void UnitSheetDataChanged(TUnitKind kind, int32_t row, int32_t col);
    void TypeSheetDataChanged(TUnitKind kind, int32_t row, int32_t col);
    void ValueAll(TUnitKind kind);      // "Ocenit vše"
    void RecomputeTable(TUnitKind kind); // "Přepočíst tabulku výnosové hodnoty"

    TQXPageControl *QXPageControl1;
    TQXSheet *BytyVelikostSheet, *NebytyVelikostSheet, *BytySheet, *NebytySheet, *GarazeSheet, *QXSheet2,
        *TypyNebytuSheet, *TypyGaraziSheet;
    TQXButton *Button1, *QXButton1, *QXButton2, *QXButton3, *QXButton4, *QXButton5;
    TQXDoubleEdit *TotalEdits[3] = {};
    TQXRichText *DescriptionText;
    int32_t Mode = -1;

private:
    TQXDataObject *Overview();
    TQXSheet *UnitSheet(TUnitKind kind);
    std::array<TSelItems, 3> FTypeItems;
};

class TQXComponent;
class TQXMethod;
TQXComponent *CreateVynosTrhFrame2(TQXMethod *method, TQXComponent *owner);
