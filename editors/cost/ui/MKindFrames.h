// The building-kind frames: one frame per building kind on the building cost frame, with its
// classification controls, its stack of sub-frames on "Zatřídění" laid out by decree edition,
// and its extra tab ("Ostatní stavby" or the unit's accessories). The decisions are in
// KindFrameLayout.h.
#pragma once

#include "MBuildingFrames.h"
#include "SelItems.h"

#include <functional>
#include <vector>

class QLabel;
class TFAditional2Frame;
class TFAditionalFrame;
class TFBytPodlaziFrame;
class TFOstatniStavbyFrame;
class TFPodlaziFrame;
class TFPodlaziFrameVecna;
class TFPristavbyFrame;
class TFNedostavbaFrame;
class TFVynosAdminFrame;
class TQXButton;
class TQXCheckBox;
class TQXDoubleEdit;
class TQXGrid;
class TQXIntEdit;
class TQXListView;
class TQXPanel;
class TQXSelection;
class TQXSheet;
class TQXStringEdit;

class TFBuildingKindFrame : public TFBuildingCostFrame {
    Q_OBJECT
public:
    TFBuildingKindFrame(QWidget *owner, uint8_t kind);
    void UpdateFrame(int32_t mode, int32_t param) override;

    // The classification selection QXSelection<n>; null when the kind has none.
    TQXSelection *Selection(int n) const;
    QLabel *SelectionLabel(int n) const;
    bool IsUnit() const;

    void QXButton1Click();
    void QXSelection11ChangeData(int64_t value, bool fromLoad);

    TQXPanel *ClassPanel, *ClassPanel2 = nullptr;
    TQXButton *QXButton1 = nullptr;
    TQXPanel *HouseTypePanel = nullptr;
    QLabel *HouseTypeLabel = nullptr;
    TQXSelection *QXSelection11 = nullptr;
    TQXStringEdit *QXStringEdit5 = nullptr;
    TQXIntEdit *QXIntEdit7 = nullptr;
    TQXPanel *MovitaPanel;
    TQXCheckBox *QXCheckBox2;
    TQXIntEdit *QXIntEdit2 = nullptr, *QXIntEdit3 = nullptr;  // co-ownership share of a unit
    QLabel *ShareLabel = nullptr, *ShareSlash = nullptr;
    TFAditionalFrame *FAditionalFrame1 = nullptr;
    TFAditional2Frame *FAditional2Frame1 = nullptr;
    TFOstatniStavbyFrame *FOstatniStavbyFrame1 = nullptr;
    QWidget *OtherBuildingsPage = nullptr, *AccessoryPage = nullptr;
    TQXListView *AccessoryViews[4] = {};
    TQXPanel *VybaveniPanel = nullptr, *K4ManualPanel = nullptr;
    QLabel *VybaveniLabels[12] = {};
    TQXCheckBox *QXCheckBox4 = nullptr;
    TQXDoubleEdit *QXDoubleEdit1 = nullptr;
    QLabel *K4Label = nullptr;
    TQXPanel *VymeryPanel = nullptr;
    // the house unit: the floor areas of its flats and non-residential spaces, and their total
    TQXGrid *QXGrid1 = nullptr;
    QLabel *UnitAreasLabel = nullptr, *TotalAreaLabel = nullptr, *TotalAreaUnit = nullptr;
    TQXDoubleEdit *TotalAreaEdit = nullptr;
    void QXGrid1GetData(TQXGrid *grid, bool &custom);

    // Hosts of the sub-frames built elsewhere (floors, extensions, unit floor areas, income
    // add-on, unfinished construction): each takes its frame as its only child, and the
    // modes the kind frame gives them are kept below for it.
    QWidget *FPodlaziFrameSlot = nullptr, *FPristavbaFrameSlot = nullptr, *FPlochaFrameSlot = nullptr;
    QWidget *FVynosFrameSlot = nullptr, *FNedostavbaFrameSlot = nullptr;
    int FloorsMode = 0, IncomeMode = -1, UnfinishedMode = -1;

    // The floors (building kinds: the bank floors; the house unit: the decree floors in
    // VymeryPanel), the extensions and the unit floor areas, each in its slot.
    TFPodlaziFrameVecna *FPodlaziFrameVecna1 = nullptr;
    TFPodlaziFrame *FPodlaziFrame1 = nullptr;
    TFPristavbyFrame *FPristavbyFrame1 = nullptr;
    TFBytPodlaziFrame *FBytPodlaziFrame1 = nullptr;
    // The income add-on (every kind) and the unfinished construction (garage, minor building).
    TFVynosAdminFrame *FVynosAdminFrame1 = nullptr;
    TFNedostavbaFrame *FNedostavbaFrame1 = nullptr;
    // The floors sheets changed: the sub-frame's own handler, then the building totals of the
    // additional data are shown again.
    void FPodlaziFrameVecna1QXSheet1DataChanged(TQXSheet *sheet, int32_t row, int32_t col, const TQXString &reference);
    void FPodlaziFrameVecna1QXSheet2DataChanged(TQXSheet *sheet, int32_t row, int32_t col, const TQXString &reference);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildClassification();
    void BuildHouseTypeAndMovita();
    void BuildSmallBuildingPanels();
    void BuildUnitTab();
    void BuildFloorFrames();
    void BuildUnitAreaGrid();
    void FitSlot(QWidget *slot, QWidget *frame);
    void PlugAddOn(QWidget *slot, QWidget *frame);
    void FollowAddOns();
    void StackVymery();
    void ReloadBuildingTotals();
    void ClassificationChanged(TQXSelection *s, int64_t value, bool fromLoad);
    // The decree's description of each of the twelve elements for the walls and roof frame.
    void FillStandardEquipmentPanel();
    void StackAll();
    std::vector<QWidget *> StackOrder();
    void ShowTab(QWidget *page, bool show);
    void ShowTabNamed(const char *caption, bool show);
    bool BankMethodology();

    uint8_t FKind;
    bool FBuilt = false;  // every panel of the stack exists
    struct TClassSel {
        int Number;
        TQXSelection *Control;
        QLabel *Label;
    };
    std::vector<TClassSel> FSelections;
    std::vector<TSelItems> FLists;
    TSelItems FHouseTypes;
    // The floors sub-frame's own handlers of its two sheets.
    std::function<void(TQXSheet *, int32_t, int32_t, const TQXString &)> FFloorsChanged[2];
};

// The nine kinds, each its own frame class.
template <uint8_t K> class TFKindFrameOf : public TFBuildingKindFrame {
public:
    explicit TFKindFrameOf(QWidget *owner) : TFBuildingKindFrame(owner, K) {}
};
using TFBudovaFrame = TFKindFrameOf<0>;
using TFHalaFrame = TFKindFrameOf<1>;
using TFDomekFrame = TFKindFrameOf<2>;
using TFChataFrame = TFKindFrameOf<3>;
using TFGarazFrame = TFKindFrameOf<4>;
using TFVedlejsiFrame = TFKindFrameOf<9>;
using TFBytBudovaFrame = TFKindFrameOf<101>;
using TFBytHalaFrame = TFKindFrameOf<102>;
using TFBytDomekFrame = TFKindFrameOf<103>;

// The kind frame of the kind code on the form; null for a code that is no kind.
TQXComponent *CreateBuildingKindFrame(QWidget *form, uint8_t kind);
