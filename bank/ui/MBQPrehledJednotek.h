// The pages "Přehled jednotek" and "Přehled jednotek - budoucí stav" of a bank document: the
// flats, non-residential units and garages of a building with their floors, types and areas,
// and the three lists of unit types. The logic is bank/UnitOverviewEdit.h.
#pragma once

#include "RPFrame.h"
#include "SelItems.h"
#include "UnitOverviewEdit.h"

#include <cstdint>

class QLabel;
class TQXButton;
class TQXDoubleEdit;
class TQXPageControl;
class TQXPanel;
class TQXPopupMenu;
class TQXSheet;

class TFBQPrehledJednotek : public TQXFrame {
    Q_OBJECT
public:
    explicit TFBQPrehledJednotek(QWidget *owner);

    void UpdateFrame(int32_t mode, int32_t param) override;

    // "Přenést data ze současného stavu": the future-state overview becomes a copy of the
    // current one, and the page shows it.
    void QXButton1Click();
    // "Načíst tabulky ze souboru CSV": the import wizard on the page's overview.
    void QXButton2Click();
    // A "..." cell of the sheet: its menu for the row.
    void SheetButtonClick(TQXSheet *sheet, int32_t row, const TQXString &role);
    // A command of the menu that PopupSheet and PopupRow name: a floor by its number, the
    // other menus by their text.
    void PopupCommand(TQXPopupMenu *menu, int32_t floor, const TQXString &text);

    TQXPanel *QXPanel8;
    TQXButton *QXButton1, *QXButton2;
    TQXPageControl *QXPageControl1;
    TQXSheet *TypyBytuSheet, *BytySheet, *NebytySheet, *TypNebytuSheet, *GarazeSheet, *TypyGaraziSheet;
    TQXDoubleEdit *QXDoubleEdit7;
    // floors, categories, non-residential, garage and flat type names
    TQXPopupMenu *QXPopupMenu1, *QXPopupMenu2, *QXPopupMenu3, *QXPopupMenu4, *QXPopupMenu5;
    TQXSheet *PopupSheet = nullptr;
    int32_t PopupRow = -1;

private:
    TQXSheet *UnitSheet(TBQUnitKind kind) const;
    TQXSheet *TypeSheet(TBQUnitKind kind) const;
    void SetUpUnitSheet(TQXSheet *sheet, TBQUnitKind kind);
    void SetUpTypeSheet(TQXSheet *sheet, TBQUnitKind kind, TQXPopupMenu *names);
    void ReloadUnits();

    TSelItems FTypeChoices[3];
    TSelItems FOwnerChoices;
};

// The page creators of keys 10 (current state) and 19 (future state, with the copy command).
TQXComponent *CreateBQPrehledJednotekPage(TQXComponent *owner, TQXComponent *parent);
TQXComponent *CreateBQPrehledJednotekFPage(TQXComponent *owner, TQXComponent *parent);
