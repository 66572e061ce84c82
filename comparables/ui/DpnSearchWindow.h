// TFDBPorovTrhSearch: the window "Databáze porovnatelných nemovitostí" in which the appraiser
// looks for comparables for the comparative approach, in the local store or the deposit. It is
// bound to a DC_DPN_SEARCH request; the user ticks "Vyber" of the results, "Ok" keeps the ticks
// (and attaches the chosen rows' full cards), "Zavřít" clears them.
#pragma once

#include "DpnSearchForm.h"

class QLabel;
class QPushButton;
class TQXCheckBox;
class TQXDoubleEdit;
class TQXIntEdit;
class TQXPanel;
class TQXSelection;
class TQXStringEdit;

class TFDBPorovTrhSearch : public TDpnSearchForm {
    Q_OBJECT
public:
    // The pending form data must be the DC_DPN_SEARCH request.
    explicit TFDBPorovTrhSearch(QWidget *parent = nullptr);
    ~TFDBPorovTrhSearch() override;

    void SearchButtonClick();
    void QXSheet1ButtonClick(int32_t row) override;
    void OKButtonClick();
    void CancelButtonClick();

    TQXPanel *QXPanel5 = nullptr, *QXPanel6 = nullptr, *QXPanel7 = nullptr;
    TQXPanel *QXPanel4 = nullptr, *PPlochaPanel = nullptr, *PocetPanel = nullptr, *SitePanel = nullptr;
    TQXSelection *DruhSelection = nullptr, *KonstrukceSelection = nullptr, *StavSelection = nullptr;
    TQXStringEdit *UliceEdit = nullptr, *CPEdit = nullptr, *COEdit = nullptr;
    TQXDoubleEdit *VzdalenostDoubleEdit = nullptr;
    TQXDoubleEdit *UPlochaDoubleEdit = nullptr, *ZPlochaDoubleEdit = nullptr, *PPlochaDoubleEdit = nullptr;
    TQXIntEdit *PocetIntEdit = nullptr;
    QLabel *UliceLabel = nullptr, *CPLabel = nullptr, *COLabel = nullptr, *VzdalenostLabel = nullptr, *MetryLabel = nullptr;
    QLabel *KonstrukceLabel = nullptr, *StavLabel = nullptr;
    QLabel *QXLabel9 = nullptr, *QXLabel12 = nullptr, *QXLabel14 = nullptr;
    TQXCheckBox *SiteCheck[6] = {};
    QPushButton *OKButton = nullptr, *CancelButton = nullptr;

protected:
    void PropertyTypeChanged() override { LayoutAttributes(); }
    void ApplyRange() override;

private:
    void LayoutAttributes();
};

// Sets the comparative frames' search hooks (ComparablesDatabase(): NewSearch, ShowSearch).
void RegisterDpnSearchWindows();
