// TFBQVecnaFrame, "Věcná hodnota dle THU": the bank's cost approach for one building. The tab
// "Zatřídění" classifies it by a THU type and finds the unit price (RTS item, mean of URS
// comparables or typed), with the floors or the unit's floor areas, the wear and the bank's
// assessments; "Vybavení" lists its construction elements (ThuElements.h), "Jednotky" spreads
// the value over the units of an apartment building (ThuUnits.h), "Popis" the description.
// What the frame shows follows the document's cost entry (ThuFrameLayout.h). Everything a
// frame decides is its own: two frames open at once (current and future state) never share
// a table or the total they read.
#pragma once

#include "CostUi.h"
#include "RPMainFrame.h"
#include "SelItems.h"
#include "ThuFrameLayout.h"

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPixmap;
class TFJednotkyFrame;
class TFOpotrebeniFrame;
class TFPodlaziFrameVecna;
class TQXButton;
class TQXCheckBox;
class TQXComboBox;
class TQXComponent;
class TQXDataObject;
class TQXDoubleEdit;
class TQXGrid;
class TQXIntEdit;
class TQXLabel;
class TQXListView;
class TQXMethod;
class TQXPageControl;
class TQXPanel;
class TQXReview;
class TQXRichText;
class TQXScrollBox;
class TQXSelection;
class TQXSheet;
class TQXStringEdit;

class TFBQVecnaFrame : public TQXMainFrame {
    Q_OBJECT
public:
    explicit TFBQVecnaFrame(QWidget *owner);
    ~TFBQVecnaFrame() override;

    // Both arguments are ignored: the frame reads the document's cost entry.
    void UpdateFrame(int32_t mode, int32_t param) override;

    // "Zatřídění"
    void SetKindGroupFromPropertyType();
    void BuildDatabaseItems();
    void QXSelection1SetParams();
    void QXSelection1ChangeData(int64_t value, bool fromLoad);
    void QXSelection2SetParams();
    void QXSelection2ChangeData(int64_t value, bool fromLoad);
    void QXSelection3SetParams();
    void QXSelection3ChangeData(int64_t value, bool fromLoad);
    void QXSelection4SetParams();
    void QXSelection4ChangeData(int64_t value, bool fromLoad);
    void QXButton1Click();
    void QXButton2Click();
    void QXListView1SelectItem();
    void QXButton3Click();
    void QXSelection6ChangeData(int64_t value, bool fromLoad);
    void QXSelection7ChangeData(int64_t value, bool fromLoad);
    void QXSelection8SetParams();
    void QXSelection8ChangeData(int64_t value, bool fromLoad);
    void QXSelection11ChangeData(int64_t value, bool fromLoad);
    void QXCheckBox2ChangeData();
    void QXCheckBox3ChangeData();
    void QXPageControl1Change(int index);
    void UpdatePriceStatistics();
    // "Vybavení"
    void SyncConstructionsWithType(bool fromLoad);
    void ReloadEquipment();
    void LayOutEquipmentHeadings();
    void LayOutEquipmentPage();
    void VSGrid1DataChanged(int32_t col, int32_t row);
    // Fills the description's combo box from the equipment catalogue.
    void VSGrid1ComboDropDown(int32_t row, TQXComboBox *combo);
    void VSGrid1ButtonClicked(int32_t row);
    void VSGrid1SelectCell(int32_t row);
    void AddConstButtonClick();
    void EditConstButtonClick();
    void DelConstButtonClick();
    // "Jednotky"
    void QXButton7Click();
    // Fills again the unit sheets in sight; the others when their tab is shown.
    void RefreshUnitSheets();
    // role: the edited column's role ("JRC", "Opotrebeni", "Rozestavenost").
    void UnitSheetDataChanged(int sheet, int32_t row, const TQXString &role);

    // Frame state.
    uint8_t KindGroup() const { return FKindGroup; }
    uint8_t ElementCount() const { return FElementCount; }
    bool CompletionShown() const { return FLayout.CompletionShown; }
    const char *ReproductionTotalItem() const { return FLayout.TotalItem; }
    const TSelItems &DatabaseItems() const { return FDatabaseItems; }
    const TThuFrameLayout &Layout() const { return FLayout; }

    TQXPageControl *QXPageControl1;
    TQXScrollBox *ClassificationBox;
    QWidget *ClassificationContent, *EquipmentPage, *UnitsPage, *DescriptionPage;
    TQXPanel *QXPanel12, *QXPanel11, *QXPanel1, *QXPanel2, *QXPanel3, *QXPanel4, *QXPanel13, *QXPanel8, *QXPanel14,
        *QXPanel5;
    TQXSelection *QXSelection1, *QXSelection2, *QXSelection3, *QXSelection4, *QXSelection6, *QXSelection7,
        *QXSelection8, *QXSelection9, *QXSelection11, *QXSelection12, *QXSelection13;
    TQXListView *QXListView1;
    TQXButton *QXButton1, *QXButton2, *QXButton3;
    TQXLabel *QXLabel10, *QXLabel13, *QXLabel15, *QXLabel7;
    TQXDoubleEdit *QXDoubleEdit1, *QXDoubleEdit10, *QXDoubleEdit11;
    QLabel *PerAreaLabel, *PerAreaUnit, *BudgetHeading;
    std::vector<QWidget *> BudgetFields;
    TQXIntEdit *QXIntEdit2, *QXIntEdit3, *QXIntEdit6, *QXIntEdit7;
    TQXStringEdit *QXStringEdit2, *QXStringEdit3, *QXStringEdit4, *QXStringEdit5;
    TQXCheckBox *QXCheckBox3, *QXCheckBox5;
    TQXRichText *QXRichText1, *QXRichText2, *DescriptionText;
    TFJednotkyFrame *FJednotkyFrame1;
    TFPodlaziFrameVecna *FPodlaziFrameVecna1;
    TFOpotrebeniFrame *FOpotrebeniFrame1;
    // "Vybavení"
    TQXGrid *VSGrid1;
    TQXButton *AddConstButton, *EditConstButton, *DelConstButton;
    TQXDoubleEdit *QXDoubleEdit9;
    QLabel *CompletionLabel, *CompletionUnit;
    // Names the share-table row the chosen type lacks (its shares are then typed).
    QLabel *SharesMissingLabel;
    std::vector<QLabel *> EquipmentHeadings;
    // "Jednotky"
    TQXButton *QXButton7;
    TQXPageControl *QXPageControl2;
    TQXSheet *BytySheet, *NebytySheet, *QXSheet1;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildClassification();
    void BuildEquipment();
    void BuildUnits();
    void Restack();
    void ApplyValuationMode();
    void ApplyEquipmentTab();
    void SetTabShown(QWidget *page, bool shown);
    void DataChanged();
    // A description stored in the sheet: a typed name becomes the user's catalogue entry, a
    // chosen one is marked used.
    void DescriptionStored(TQXDataObject &line);
    TQXReview *Review();
    TQXDataObject *Data();

    int FHeadingLines = 1;
    uint8_t FKindGroup = 255;
    uint8_t FElementCount = 0;
    bool FTypedShares = false;
    TQXString FSharesMissing;
    TThuFrameLayout FLayout;
    TCalculationBasisSwitch FBasisSwitch;
    bool FCatalogueRts = false, FCatalogueUrs = false;
    // the selections show these tables and do not own them
    TSelItems FDatabaseItems, FTypeItems, FHouseTypes;
    std::unique_ptr<SelItem[]> FRtsTree, FKmchItems, FUrsItems;
    TSelItems FUnitTypes[3];
    bool FUnitSheetsStale = false;
    // the pictures of the description's catalogue entries, by quality
    std::vector<QPixmap> FQualityImages;
    TEquipmentDescriptionCell FDescription;
};

// The frame creator of the variant "Vecna THU".
TQXComponent *CreateBQVecnaFrame(TQXMethod *method, TQXComponent *owner);
// Sets the variant's frame creator.
void RegisterThuCostFrame();
