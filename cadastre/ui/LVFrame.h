// The page "Identifikace nemovitosti" of a bank document and the frame that edits one
// ownership sheet: its territory, its numbers and the grids of owners, buildings, parcels and
// units, each row with its editor and its validation in the cadastre.
#pragma once

#include "ILexikon.h"
#include "RPFrame.h"
#include "SelItems.h"
#include "SheetValidation.h"

#include <vector>

class QLabel;
class TQXButton;
class TQXCheckBox;
class TQXComponent;
class TQXReview;
class TQXSheet;
class TQXStringEdit;
class TRegionPanel;

class TFBQLVFrame : public TQXFrame {
    Q_OBJECT
public:
    // inDialog: the copy in the sheet dialog (its OK shown, the owners' captions of the dialog).
    explicit TFBQLVFrame(QWidget *owner, bool inDialog = false);
    ~TFBQLVFrame() override;

    // Layout from layoutMode, the region panel unless regionMode is 1.
    void UpdateFrame(int32_t regionMode, int32_t layoutMode) override;
    // 0 any property, 1 a unit on several sheets, 2 a unit on one sheet, 3 farmland.
    void SetLayoutMode(int32_t mode);
    // index is not used (callers name the row that changed).
    void SetSheetValidated(bool validated, int64_t index);
    // "Ověřit v katastru nemovitostí".
    void ValidateSheetClick();

    int32_t LayoutMode = 0;
    // The validation button's picture: 0 validated, 2 not yet.
    int ValidateImage = 2;
    // The parts of the municipality the buildings grid asked for last.
    std::vector<TLexikonItem> CastiObce;

    QWidget *TopPanel, *OwnersPanel, *BuildingsNumberPanel, *BuildingsPanel, *UnitsNumberPanel, *UnitsPanel,
        *ParcelsNumberPanel, *ParcelsPanel, *ButtonsPanel;
    TRegionPanel *RegionPanel;
    QLabel *OwnersCaption, *BuildingsCaption, *UnitsCaption, *ParcelsCaption;
    TQXSheet *OwnersSheet, *BuildingsSheet, *UnitsSheet, *ParcelsSheet;
    TQXStringEdit *NumberEdit, *BuildingsNumberEdit, *UnitsNumberEdit, *ParcelsNumberEdit;
    TQXCheckBox *DttoCheckBox;
    TQXButton *ValidateButton, *OkButton;

private:
    TQXReview *Review() const;
    TLandRowsWatch FLandRows;
    TQXDataObject *Sheet();
    void Relayout();
    void ShowValidateButton();
    void RefreshGrids();
    void TerritoryChosen(uint32_t code, bool fromLoad);
    void TypedCode(uint32_t code, bool fromLoad);
    void SetupBuildings();
    void SetupParcels();
    void SetupUnits();
    // Adding a second building or unit in layout 2.
    // A new building or unit row: refused beyond the first in layout 2, else numbered and given
    // the first part of the municipality. refusal must outlive the frame (a literal).
    void InstallNewRowEvents(TQXSheet *grid, const char *refusal);
    std::vector<TLexikonItem> PartsOfMunicipality();

    TSelItems FCastiObceItems, FUnitBuildings;
};

// The page creator of key 130: the read-only view of an imported identification, the list of
// sheets, or the frame of the first sheet.
TQXComponent *CreateBQIdentifikacePage(TQXComponent *owner, TQXComponent *parent);
