// TFDBPorovEdit: the window "Databáze porovnatelných nemovitostí" in which the user keeps the
// comparables of the local store: searches them by type, place and period, opens a record's
// card, adds records through a new card, deletes the ticked ones and imports the files of the
// older program. Bound to a DC_DPN_SEARCH request whose "Seznam" refers to the store's records.
// Searching, deleting and saving act only in local-store mode.
#pragma once

#include "DpnSearchForm.h"


class QPushButton;
class TQXPanel;

class TFDBPorovEdit : public TDpnSearchForm {
    Q_OBJECT
public:
    // The pending form data must be the DC_DPN_SEARCH request.
    explicit TFDBPorovEdit(QWidget *parent = nullptr);
    ~TFDBPorovEdit() override;

    void SearchButtonClick();
    void QXSheet1ButtonClick(int32_t line) override;
    void OKButtonClick();
    void DeleteButtonClick();
    void Add2DBButtonClick();
    void ImportButtonClick();
#ifndef NDEBUG
    void Button1Click();
#endif

    TQXPanel *QXPanel5 = nullptr, *QXPanel6 = nullptr;
    QPushButton *Add2DBButton = nullptr, *OKButton = nullptr, *DeleteButton = nullptr, *ImportButton = nullptr;
#ifndef NDEBUG
    // loads a deposit card for trying the card window out
    QPushButton *Button1 = nullptr;
#endif
};

// Installs the main window's command "&Databáze cen porovnatelných nemovitostí" (a feature's
// entry of ShellRegistry().MainWindowCommands).
class TFMainWindow;
void InstallDpnDatabaseCommands(TFMainWindow &w);
// What the command does: a new request, the window shown modally, the request's list emptied
// (the store keeps its records) and the request freed.
void ShowDpnDatabase(QWidget *parent);
