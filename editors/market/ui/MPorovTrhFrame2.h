// TFPorovTrhFrame2: the comparative method of an apartment or mixed-use building, unit by unit on
// the document's unit overview: comparable flats give the mean unit price of flats, the types
// theirs, and every unit is priced with its coefficients of size, floor, orientation and
// equipment. The method's value is computed by the shell's data-changed pass.
#pragma once

#include "QXHooks.h"
#include "RPMainFrame.h"
#include "SelItems.h"
#include "UnitIncome.h"

#include <array>

class TQXDoubleEdit;
class TQXPageControl;
class TQXRichText;
class TQXSheet;

class TFPorovTrhFrame2 : public TQXMainFrame {
    Q_OBJECT
public:
    explicit TFPorovTrhFrame2(QWidget *owner);
    void UpdateFrame(int32_t mode, int32_t) override { Mode = mode; }
    void AfterLoad() override;

    void Compute(TUnitKind kind);
    void ComputeByty() { Compute(TUnitKind::Flats); }
    void ComputeNebyty() { Compute(TUnitKind::NonResidential); }
    void ComputeGaraze() { Compute(TUnitKind::Garages); }
    void BytySrovnaniSheetDataChanged(int32_t row, int32_t col);
    void TypeSheetDataChanged(TUnitKind kind, int32_t row, int32_t col);

    TQXPageControl *QXPageControl1;
    TQXSheet *BytySrovnaniSheet, *BytyVelikostSheet, *BytyPodlaziSheet, *BytyOrientaceSheet, *BytySheet,
        *TypyNebytuSheet, *NebytyVelikostSheet, *NebytyPodlaziSheet, *NebytyOrientaceSheet, *NebytySheet,
        *TypyGaraziSheet, *GarazeSheet;
    TQXDoubleEdit *QXDoubleEdit1, *QXDoubleEdit2;
    TQXRichText *DescriptionText;
    int32_t Mode = -1;

private:
    void ConnectEvents();
    // The mean price of flats is typed only without sold flats: with them it is their mean.
    void ShowMeanPriceTyped();
    TQXDataObject *Overview();
    TQXSheet *UnitSheet(TUnitKind kind);
    std::array<TSelItems, 3> FTypeItems, FOrientationItems;
};

// The type dialog of the bank's unit overview that sets a type's average price ("UJC") from its
// comparable sales; the bank hands it in. Without one the type's price is typed in its cell.
TQXSeam<void (*)(QWidget *parent, TQXDataObject &type, bool garages)> &UnitTypePriceDialog();
