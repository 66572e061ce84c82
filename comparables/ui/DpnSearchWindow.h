// TFDBPorovTrhSearch: the window "Databáze porovnatelných nemovitostí" in which the appraiser
// looks for comparables for the comparative approach, in the local store or the deposit. It is
// bound to a DC_DPN_SEARCH request; the user ticks "Vyber" of the results, "Ok" keeps the ticks
// (and attaches the chosen rows' full cards), "Zavřít" clears them.
#pragma once

#include "RPForm.h"

#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class TQXCheckBox;
class TQXDoubleEdit;
class TQXIntEdit;
class TQXPanel;
class TQXSelection;
class TQXSheet;
class TQXStringEdit;
class ILexikon;
struct TLexikonItem;

class TFDBPorovTrhSearch : public TQXForm {
    Q_OBJECT
public:
    // The pending form data must be the DC_DPN_SEARCH request.
    explicit TFDBPorovTrhSearch(QWidget *parent = nullptr);
    ~TFDBPorovTrhSearch() override;

    void TypNemovitostiSelectionChangeData();
    void VyhledavatSelectionChangeData();
    void DatumSelectionChangeData();
    void KrajSelectionChangeData();
    void OkresSelectionChangeData();
    void ObecSelectionChangeData();
    void SearchButtonClick();
    void QXSheet1ButtonClick(int32_t row);
    void OKButtonClick();
    void CancelButtonClick();

    TQXPanel *QXPanel5 = nullptr, *QXPanel6 = nullptr, *QXPanel7 = nullptr;
    TQXPanel *QXPanel4 = nullptr, *PPlochaPanel = nullptr, *PocetPanel = nullptr, *SitePanel = nullptr;
    TQXSelection *TypNemovitostiSelection = nullptr, *VyhledavatSelection = nullptr, *DatumSelection = nullptr;
    TQXSelection *KrajSelection = nullptr, *OkresSelection = nullptr, *ObecSelection = nullptr, *KUSelection = nullptr;
    TQXSelection *DruhSelection = nullptr, *KonstrukceSelection = nullptr, *StavSelection = nullptr;
    TQXStringEdit *QXStringEdit1 = nullptr, *QXStringEdit2 = nullptr;
    TQXStringEdit *UliceEdit = nullptr, *CPEdit = nullptr, *COEdit = nullptr;
    TQXDoubleEdit *VzdalenostDoubleEdit = nullptr;
    TQXDoubleEdit *UPlochaDoubleEdit = nullptr, *ZPlochaDoubleEdit = nullptr, *PPlochaDoubleEdit = nullptr;
    TQXIntEdit *PocetIntEdit = nullptr;
    QLabel *DatumOdLabel = nullptr, *DatumDoLabel = nullptr;
    QLabel *KrajLabel = nullptr, *OkresLabel = nullptr, *ObecLabel = nullptr, *KULabel = nullptr;
    QLabel *UliceLabel = nullptr, *CPLabel = nullptr, *COLabel = nullptr, *VzdalenostLabel = nullptr, *MetryLabel = nullptr;
    QLabel *KonstrukceLabel = nullptr, *StavLabel = nullptr;
    QLabel *QXLabel9 = nullptr, *QXLabel12 = nullptr, *QXLabel14 = nullptr;
    TQXCheckBox *SiteCheck[6] = {};
    QPushButton *SearchButton = nullptr, *OKButton = nullptr, *CancelButton = nullptr;
    TQXSheet *QXSheet1 = nullptr;

private:
    // A place table with the texts its entries point into.
    struct TPlaceTable;
    ILexikon *Lexicon();
    // Builds the table of a place selector (the old one goes) and installs it.
    void InstallPlaces(TQXSelection *selection, std::unique_ptr<TPlaceTable> &slot, std::vector<TLexikonItem> items,
                       bool unassigned);
    void TakeFirst(TQXSelection *selection);
    // The lexicon's places of a level (0 regions, 1 districts, 2 municipalities, 3 areas) under
    // the request's chosen higher places; none without lexicon or request.
    std::vector<TLexikonItem> Places(int level);
    void LayoutAttributes();
    void ApplyRange();
    void ClearResults();
    void ReloadSheet();

    std::unique_ptr<TPlaceTable> FRegions, FDistricts, FMunicipalities, FAreas;
};

// Sets the comparative frames' search hooks (ComparablesDatabase(): NewSearch, ShowSearch).
void RegisterDpnSearchWindows();
