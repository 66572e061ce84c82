// The recapitulation page of a bank document ("Rekapitulace" and its future-state page): the
// values of the approaches, the usual price with the price indicators, the unit prices of an
// apartment building and the developer overview's usual prices.
#pragma once

#include "RPFrame.h"
#include "RecapitulationPage.h"

#include <array>
#include <vector>

class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class TFCenoveUkazatele;
class TQXCheckBox;
class TQXDoubleEdit;
class TQXRichText;
class TQXSheet;

class TFBQRekapitulace : public TQXFrame {
    Q_OBJECT
public:
    TFBQRekapitulace(QWidget *owner, bool futurePage);

    // mode: the property-type group, param: "Typ stavby".
    void UpdateFrame(int32_t mode, int32_t param) override;
    // An edit of unit prices: the sums and their caps as the recalculation sets them, then shown.
    void UpdateUnitSums();
    // The sums and the limits they set, shown as the document holds them.
    void ShowUnitSums();
    void SetPriceBySource(TBQUnitList list, TBQPriceSource source);
    void SetPriceAutomatically(TBQUnitList list);
    void ShowConditions();

    const char *UnitOverviewPrefix;
    bool IsFuturePage;
    TBQRecapLayout Layout;

    QWidget *ValueBody;
    QTabWidget *UnitBody;
    std::array<QWidget *, static_cast<std::size_t>(TBQRecapPanel::Count)> Panels{};
    std::vector<QWidget *> FutureWidgets;
    TFCenoveUkazatele *Indicators;
    TQXDoubleEdit *CurrentPriceEdit, *FuturePriceEdit, *StatedPriceEdit;
    // the "Obvyklá cena" tab
    TQXDoubleEdit *TabCurrentPrice, *TabFuturePrice, *TabSumCurrent, *TabSumFuture, *TabMinimalPrice;
    QLabel *TabSumCaption;
    QWidget *TabMinimalRow;
    std::array<TQXSheet *, 3> UnitSheets{};
    TQXSheet *DevelopSheet;
    std::vector<TQXDoubleEdit *> DevelopTotals;
    // kept hidden: reloads the developer sheet
    QPushButton *DevelopReload;
    QToolButton *ConditionsPicture;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQXDataObject *Overview();
    void UnitEdited(TBQUnitList list, int row, int col);
    void DevelopEdited(int row, int col);
    void UsualPriceChanged(bool future);
    void Restack();
    // The sheet of one state's sections with its totals entered by hand.
    QWidget *SectionTab(const char *state);
    // The face the page shows for units and developments instead of the values.
    void BuildUnitBody();
};

// The page creators of keys 9 and 20.
TQXComponent *CreateBQRekapitulacePage(TQXComponent *owner, TQXComponent *parent);
TQXComponent *CreateBQRekapitulaceBSPage(TQXComponent *owner, TQXComponent *parent);
