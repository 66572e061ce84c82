// TDpnSearchForm: what the windows bound to a DC_DPN_SEARCH request share: the property type,
// range and period selectors, the place selectors with their cascade (a new region takes the
// first district, municipality and area below it), and the result list "Seznam" with each
// row's thumbnail. A change of type, range or period empties the list.
#pragma once

#include "RPForm.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class TQXSelection;
class TQXSheet;
class TQXStringEdit;
class ILexikon;
struct SelItem;
struct TLexikonItem;

// A control of the request's item at (x, y), 20 pixels high.
template <class E> E *DpnControl(QWidget *parent, const char *name, const char *item, int x, int y, int width)
{
    auto *e = new E(parent, item);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(x, y, width, 20);
    return e;
}

class TDpnSearchForm : public TQXForm {
    Q_OBJECT
public:
    ~TDpnSearchForm() override;

    void TypNemovitostiSelectionChangeData();
    void VyhledavatSelectionChangeData();
    void DatumSelectionChangeData();
    void KrajSelectionChangeData();
    void OkresSelectionChangeData();
    void ObecSelectionChangeData();
    // "Detail..." of a result row.
    virtual void QXSheet1ButtonClick(int32_t line) = 0;

    TQXSelection *TypNemovitostiSelection = nullptr, *VyhledavatSelection = nullptr, *DatumSelection = nullptr;
    TQXSelection *KrajSelection = nullptr, *OkresSelection = nullptr, *ObecSelection = nullptr, *KUSelection = nullptr;
    TQXStringEdit *QXStringEdit1 = nullptr, *QXStringEdit2 = nullptr;
    QLabel *DatumOdLabel = nullptr, *DatumDoLabel = nullptr;
    QLabel *KrajLabel = nullptr, *OkresLabel = nullptr, *ObecLabel = nullptr, *KULabel = nullptr;
    QPushButton *SearchButton = nullptr;
    TQXSheet *QXSheet1 = nullptr;

protected:
    // The pending form data must be the DC_DPN_SEARCH request.
    explicit TDpnSearchForm(QWidget *parent);

    // A labelled selector of the request's item on panel: label at labelX, selector at x.
    TQXSelection *AddSelection(QWidget *panel, QLabel **label, const char *labelText, const char *name,
                               const char *item, int labelX, int x, int y, int width, bool byteCodes = false);
    // The two date edits of the period 4 with their labels, on one row from x.
    void AddDateRow(QWidget *panel, int x, int y);
    // The result sheet on "Seznam" (the window adds its columns): no extra line, no line
    // inserted or deleted by the user, a row's picture from its "Main minifoto".
    void CreateResultSheet();
    // Once the controls exist: the fixed lists (types: the property-type table) and the handlers.
    void ConnectParameters(const SelItem *types);

    // What a change of property type shows beyond the emptied list.
    virtual void PropertyTypeChanged() {}
    // The controls a search range enables.
    virtual void ApplyRange();
    // "od:", "do:" and the date edits only for the period 4.
    void ShowDates();
    void ClearResults();
    void ReloadSheet();
    // Empties the list, searches (a local search behind the timed wait window) and shows the rows;
    // a search that finds nothing says so, and why when the store is empty.
    void RunSearch(bool tellNothingFound = true);

    static void Show(std::initializer_list<QWidget *> widgets, bool on);
    static void Enable(std::initializer_list<QWidget *> widgets, bool on);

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

    std::unique_ptr<TPlaceTable> FRegions, FDistricts, FMunicipalities, FAreas;
};
