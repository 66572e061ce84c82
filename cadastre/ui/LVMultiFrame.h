// The page "Identifikace nemovitosti" of a property entered on several ownership sheets: the
// list of the document's sheets, the territory they share, and the dialog that edits one sheet.
#pragma once

#include "QXHooks.h"
#include "RPForm.h"
#include "RPFrame.h"
#include "SheetValidation.h"

#include <functional>

class QTreeWidgetItem;
class TFBQLVFrame;
class TQXButton;
class TQXDataSeq;
class TQXReview;
class TRegionPanel;

class TFBQLVMultiFrame : public TQXFrame {
    Q_OBJECT
public:
    explicit TFBQLVMultiFrame(QWidget *owner);
    ~TFBQLVMultiFrame() override;
    // listMode: 0 one sheet, 1 several in one territory, 2 in different territories, -1 not
    // set yet; param is not used.
    void UpdateFrame(int32_t listMode, int32_t param) override;
    void SetListValidated(bool validated);
    void ValidateClick();
    // Opens the dialog of a sheet.
    void OpenSheet(TQXDataObject *sheet);

    int32_t ListMode = 0;
    int ValidateImage = 2;
    TQXDataSeq *SheetList;
    TQXButton *ValidateButton;
    TRegionPanel *RegionPanel;

private:
    TQXReview *Review() const;
    TLandRowsWatch FLandRows;
    void UpdateRow(QTreeWidgetItem *row);
    void CopyTerritory(TQXDataObject &sheet);
    void TerritoryChosen(uint32_t code, bool fromLoad);
    void TypedCode(uint32_t code, bool fromLoad);
    void Relayout();
    int32_t FColumnsMode = 0;
};

// "List vlastnictví - LV": one sheet in the frame of a sheet.
class TFBQLV : public TQXForm {
    Q_OBJECT
public:
    explicit TFBQLV(QWidget *parent = nullptr);
    // The region panel unless listMode is 1, then the frame's layout.
    void Setup(int32_t listMode, int32_t layoutMode);

    TFBQLVFrame *Frame;
};
