// TPozemkyPMMainFrame: the land comparative method's input: the descriptions, the comparable
// plots (each entered in TFPorovPozemekPM2), the valued parcels taken from the ownership sheets
// (split into a first part and a remainder when only part of a parcel is valued), the unit price
// set by hand, and the other structures on the land in both states. It lays itself out once by
// the document's kind; every edit recomputes the method, whose rounded prices replace the
// previews.
#pragma once

#include "LandComparativeEdits.h"
#include "QXLifetime.h"
#include "RPMainFrame.h"

#include <vector>

class QLabel;
class TQXButton;
class TQXCheckBox;
class TQXComponent;
class TQXDoubleEdit;
class TQXFrame;
class TQXListView;
class TQXMethod;
class TQXPageControl;
class TQXPanel;
class TQXReview;
class TQXRichText;
class TQXSheet;

class TPozemkyPMMainFrame : public TQXMainFrame {
    Q_OBJECT
public:
    // method: the method the frame edits when its host does not say (the creator's).
    explicit TPozemkyPMMainFrame(QWidget *owner, TQXMethod *method = nullptr);

    void UpdateFrame(int32_t mode, int32_t param) override;
    void ShowFutureColumns(bool show);

    void QXButton1Click();  // "Přidat nový"
    void QXButton3Click();  // "Upravit"
    void QXButton4Click();  // "Odebrat"
    void QXListView1SelectItem();
    void QXCheckBox1ChangeData(bool fromLoad);  // "IsUJC"
    void PozemkySheetButtonClick(int32_t row);
    void PozemkySheetDataChanged(int32_t row, int32_t col);
    void QXButton7Click();  // "přidat / odebrat pozemky"
    void OstatniSheetDataChanged(TQXSheet *sheet, int32_t row, int32_t col);
    void QXButton8Click();  // "Kopírovat ostatní stavby ze stávajícího stavu"
    // Runs the method's computation and reloads what it wrote.
    void Recalculate();
    // The selected plot's index, -1 without one.
    int32_t SelectedPlot() const;

    uint8_t LayoutMode() const { return FLayoutMode; }
    bool FutureShown() const { return FFutureShown; }
    bool PartsShown() const { return FPartsShown; }

    QWidget *Content;
    TQXPanel *DescriptionPanel, *ComparisonPanel, *IsPorovPanel, *FirstSeparator, *ComparablesPanel, *ByHandPanel,
        *LastSeparator, *ParcelsPanel, *TotalsPanel, *StructuresSeparator, *StructuresPanel, *FutureStructuresPanel;
    QLabel *ComparisonCaption, *StructuresCaption, *ZhsLegend, *BjcLegend, *SpLegend, *FutureTotalUnit;
    TQXRichText *QXRichText1, *QXRichText2;
    TQXCheckBox *QXCheckBox1, *QXCheckBox2;
    TQXListView *QXListView1;
    TQXButton *QXButton1, *QXButton2, *QXButton3, *QXButton4, *QXButton7, *QXButton8;
    TQXDoubleEdit *PJCEdit, *UJCEdit, *AreaEdit, *PriceEdit, *FuturePriceEdit;
    TQXSheet *PozemkySheet, *OstatniSheet, *OstatniBSSheet;
    // the price corrections, the cost editors' sub-frame; null without them
    TQXFrame *KorekceFrame = nullptr;

private:
    // The buttons', sheets' and edits' handlers.
    void ConnectEvents();
    TQXReview *Review();
    TQXMethod *Method();
    void ApplyLayout(const TLandFrameLayout &layout);
    void RunPlotDialog(TQXDataObject *edited);
    void ReloadTotals();
    void Restack();
    // The parcel sheet reads its lines again; a line that another path frees or rebuilds
    // (the ownership sheets imported again) has it read them once more.
    void ReloadParcels();
    void ParcelRowGone();

    TQXGuard<TQXMethod> FMethod;  // null once its object rebuilt its methods
    std::vector<QWidget *> FOrder;
    uint8_t FLayoutMode = 0;
    bool FFutureShown = false;
    bool FPartsShown = false;
    bool FAllowLineEdit = false;
    TQXWatch FParcelRows;
    bool FParcelsPending = false;
};

// The land comparative method's frame creator (the variant's number as the form's frame mode).
TQXComponent *CreatePozemkyPMMainFrame(TQXMethod *method, TQXComponent *owner);
