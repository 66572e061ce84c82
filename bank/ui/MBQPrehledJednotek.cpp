/*
 * Builds an editing page of three tabs, each pairing a sheet of units with the sheet of types
 * those units refer to, and keeps the two in step while the user edits. The constructor lays out
 * the sheets and menus, then attaches event handlers per unit kind; the handlers fetch the
 * overview through GetData() and pass the data work to the BQ functions. Popup menus work in two
 * steps: SheetButtonClick stores the sheet and row in PopupSheet and PopupRow, and PopupCommand
 * later writes the chosen value there. Edits that change figures end with DataChangedHook, after
 * the data and sheets have been updated.
 */
#include "MBQPrehledJednotek.h"

#include "BankControls.h"
#include "Cp1250.h"
#include "MCSVWizard.h"
#include "MarketSheets.h"
#include "Posudek.h"
#include "QXButton.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXDoubleEdit.h"
#include "QXEditValues.h"
#include "DevelopOverviewEdit.h"
#include "QXList.h"
#include "QXQt.h"
#include "QXSheet.h"
#include "RPForm.h"
#include "SheetColumns.h"
#include "FrameContext.h"

#include <QLabel>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

namespace {

// The loops over unit and type sheets run through this table, so a kind left out here would get no
// unit handlers and no refresh.
constexpr TBQUnitKind kKinds[] = {TBQUnitKind::Flats, TBQUnitKind::NonResidential, TBQUnitKind::Garages};

// Caption and stored number for the floor menu. The PP captions carry negative numbers and the NP
// captions positive ones; no entry yields 0, so the step from "1. PP" to "1. NP" goes from -1
// straight to 1.
const std::pair<const char *, int> kFloors[] = {{"2. PP", -2}, {"1. PP", -1}, {"1. NP", 1}, {"2. NP", 2},
                                                {"3. NP", 3},  {"4. NP", 4},  {"5. NP", 5}, {"6. NP", 6},
                                                {"7. NP", 7},  {"8. NP", 8},  {"9. NP", 9}, {"10. NP", 10}};

// The result can be null for a row without data, and the handlers that call this test for it
// before they touch a field.
TQXDataObject *Row(TQXSheet *sheet, int32_t row) { return sheet->GetRowDataObject(row); }

// Gives the named columns one numeric format: two decimals, right aligned, 0 to 1000000, with NaN
// accepted as a value. The roles must already exist in the sheet, because the looked-up column is
// used without a null test.
void AreaColumns(TQXSheet *sheet, std::initializer_list<const char *> roles)
{
    for (const char *role : roles) {
        TGridColumn *c = Column(sheet, role);
        c->DblDecimalPlaces = 2;
        c->AllowedNaN = true;
        c->ContentAlignment = almRight;
        c->MinValue = 0;
        c->MaxValue = 1000000;
    }
}

// Sets the display limits of the rate column and installs the check that enforces them. The
// handler keeps a plain pointer to the sheet, which is fine because the sheet itself holds the
// handler.
void VatColumn(TQXSheet *sheet)
{
    TGridColumn *vat = Column(sheet, "DPH");
    vat->MinValue = 0;
    vat->MaxValue = 100;
    vat->DblDecimalPlaces = 0;
    vat->ContentAlignment = almRight;
    // a rate outside 0 to 100 % would divide by zero in the prices without VAT (-100); the
    // sheet's cell editors leave the column's limits to this check
    sheet->OnValidateField = [sheet](TQXWinControl *, int32_t col, int32_t, const void *value, const TQXString &,
                                     TQXString &message, bool &result) {
        // Other columns, and a cell that passes no value, leave message and result as the caller
        // set them.
        if (ColumnRole(sheet, col) != "DPH" || value == nullptr)
            return;
        const double rate = *static_cast<const double *>(value);
        // The message is built with the same limits and decimals as the column, 0 to 100 with
        // none, so the three places have to change together. A rate of 21 passes; 120 is refused
        // with that message.
        if (!IsBQVatRate(rate)) {
            message = DoubleLimitMessage(rate, 0, 100, 0);
            result = false;
        }
    };
}

}  // namespace

// The order matters: the sheets and their columns come first because the limits are set by looking
// columns up by role, and the sheets must exist before UnitSheet() and TypeSheet() can return them
// to the setup calls at the end.
TFBQPrehledJednotek::TFBQPrehledJednotek(QWidget *owner) : TQXFrame(owner)
{
    setObjectName(QStringLiteral("FBQPrehledJednotek"));
    resize(1000, 600);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    QXPanel8 = new TQXPanel(this);
    QXPanel8->setObjectName(QStringLiteral("QXPanel8"));
    QXPanel8->setFixedHeight(34);
    QXButton1 = MarketButton(QXPanel8, "QXButton1", "Přenést data ze současného stavu"_cz, 8, 5, 230);
    QXButton2 = MarketButton(QXPanel8, "QXButton2", "Načíst tabulky ze souboru CSV"_cz, 246, 5, 230);
    QXButton1->OnClick = [this](TQXButton *) { QXButton1Click(); };
    QXButton2->OnClick = [this](TQXButton *) { QXButton2Click(); };
    // The command bar starts hidden; CreatePage shows it and decides which of its buttons appear.
    QXPanel8->hide();
    outer->addWidget(QXPanel8);
    QXPageControl1 = new TQXPageControl(this);
    QXPageControl1->setObjectName(QStringLiteral("QXPageControl1"));
    outer->addWidget(QXPageControl1);

    QVBoxLayout *flats = MarketPage(QXPageControl1, "Bytové prostory"_cz);
    MarketCaption(flats, "Typy bytových prostor"_cz);
    TypyBytuSheet = LaidOutSheet(flats, "TypyBytuSheet", "Typy bytu");
    // In each entry the first string is the role by which Column() and the handlers find the
    // column, the second the field of the row object, the third the caption. The two can differ,
    // as with role "Typ" and field "Typ prostoru" below, so a renamed role must also be changed in
    // the handlers. Button columns have no field.
    AddColumns(TypyBytuSheet, {{"Nazev", "Nazev", "Název typu"_cz, gctEdit, 260},
                               {"Menu", "", "", gctButton, 25, "..."},
                               {"DPH", "DPH", "Sazba DPH", gctEdit, 80},
                               {"Koeficient", "Koeficient", "Koeficient typu pronájmu"_cz, gctEdit, 170}});
    Column(TypyBytuSheet, "Koeficient")->DblDecimalPlaces = 2;
    MarketCaption(flats, "Seznam bytů"_cz);
    BytySheet = LaidOutSheet(flats, "BytySheet", "Byty");
    // The last two area columns are static: the user cannot type into them, and
    // RecomputeBQUnitAreas runs after each edit of a row to bring the derived areas up to date.
    AddColumns(BytySheet, {{"Objekt", "Objekt", "objekt", gctEdit, 60},
                           {"Cislo", "Cislo", "č. bytu"_cz, gctEdit, 55},
                           {"Podlazi", "Podlazi", "podlaží"_cz, gctEdit, 50},
                           {"PodlaziMenu", "", "", gctButton, 25, "..."},
                           {"Typ", "Typ prostoru", "typ prostoru", gctSelection, 150},
                           {"Kategorie", "Kategorie", "kategorie", gctEdit, 60},
                           {"KategorieMenu", "", "", gctButton, 25, "..."},
                           {"Plocha", "Plocha", "plocha bytu [m2]", gctEdit, 105},
                           {"Sklep", "Plocha sklep", "plocha sklepa [m2]", gctEdit, 115},
                           {"Balkon", "Plocha balkon", "pl. balk./teras [m2]", gctEdit, 125},
                           {"Zahrada", "Plocha zahrada", "pl. předzahrádky [m2]"_cz, gctEdit, 135},
                           {"Upravena", "Upravena plocha", "celková plocha [m2]"_cz, gctStatic, 125},
                           {"Zapocitatelna", "Zapocitatelna plocha", "započitatelná plocha [m2]"_cz, gctStatic, 160}});

    QVBoxLayout *others = MarketPage(QXPageControl1, "Nebytové prostory"_cz);
    MarketCaption(others, "Seznam nebytových prostor"_cz);
    NebytySheet = LaidOutSheet(others, "NebytySheet", "Nebyty");
    AddColumns(NebytySheet, {{"Objekt", "Objekt", "objekt", gctEdit, 60},
                             {"Cislo", "Cislo", "č. jedn."_cz, gctEdit, 55},
                             {"Podlazi", "Podlazi", "podlaží"_cz, gctEdit, 50},
                             {"PodlaziMenu", "", "", gctButton, 25, "..."},
                             {"Typ", "Typ prostoru", "typ prostoru", gctSelection, 150},
                             {"Plocha", "Plocha", "plocha jedn. [m2]", gctEdit, 110},
                             {"Sklep", "Plocha sklep", "plocha sklepa [m2]", gctEdit, 115},
                             {"Balkon", "Plocha balkon", "pl. balk./teras [m2]", gctEdit, 125},
                             {"Zahrada", "Plocha zahrada", "pl. předzahrádky [m2]"_cz, gctEdit, 135},
                             {"Upravena", "Upravena plocha", "celková plocha [m2]"_cz, gctStatic, 125},
                             {"Zapocitatelna", "Zapocitatelna plocha", "započitatelná plocha [m2]"_cz, gctStatic, 160}});
    MarketCaption(others, "Typy nebytových prostor"_cz);
    TypNebytuSheet = LaidOutSheet(others, "TypNebytuSheet", "Typy nebytu");
    AddColumns(TypNebytuSheet, {{"Nazev", "Nazev", "Název typu"_cz, gctEdit, 260},
                                {"Menu", "", "", gctButton, 25, "..."},
                                {"DPH", "DPH", "Sazba DPH", gctEdit, 80}});

    QVBoxLayout *garages = MarketPage(QXPageControl1, "Garáže a garážová stání"_cz);
    MarketCaption(garages, "Seznam garáží a garážových stání"_cz);
    GarazeSheet = LaidOutSheet(garages, "GarazeSheet", "Garaze");
    // Garages have a single area and no derived ones, so this sheet needs no recalculation
    // handler. Its "Ref" column is a second selection, filled with possible owners instead of
    // types.
    AddColumns(GarazeSheet, {{"Objekt", "Objekt", "objekt", gctEdit, 60},
                             {"Cislo", "Cislo", "č. garáže"_cz, gctEdit, 60},
                             {"Podlazi", "Podlazi", "podlaží"_cz, gctEdit, 50},
                             {"PodlaziMenu", "", "", gctButton, 25, "..."},
                             {"Typ", "Typ prostoru", "typ prostoru", gctSelection, 150},
                             {"Plocha", "Plocha", "plocha [m2]", gctEdit, 80},
                             {"Ref", "Ref jednotka", "Náleží k bytu"_cz, gctSelection, 220}});
    MarketCaption(garages, "Typy garážových prostor"_cz);
    TypyGaraziSheet = LaidOutSheet(garages, "TypyGaraziSheet", "Typy garazi");
    AddColumns(TypyGaraziSheet, {{"Nazev", "Nazev", "Název typu"_cz, gctEdit, 260},
                                 {"Menu", "", "", gctButton, 25, "..."},
                                 {"DPH", "DPH", "Sazba DPH", gctEdit, 80}});
    MarketCaption(garages, "Koeficient pro přepočet jednotkové ceny garáže ve věcné hodnotě"_cz);
    // The page layout only stacks widgets from top to bottom, so a plain widget of fixed height
    // carries the label and the edit side by side at fixed positions.
    auto *row = new QWidget;
    row->setFixedHeight(26);
    BankLabel(row, "Koeficient:", 8, 3, 80);
    // stored only: the areas of the flats keep their one rule, the plain sum
    QXDoubleEdit7 = new TQXDoubleEdit(row, "Koef garaz");
    QXDoubleEdit7->setObjectName(QStringLiteral("QXDoubleEdit7"));
    QXDoubleEdit7->DecimalPlaces = 2;
    QXDoubleEdit7->MinValue = 0;
    QXDoubleEdit7->MaxValue = 1;
    QXDoubleEdit7->setGeometry(90, 2, 80, 20);
    garages->addWidget(row);

    AreaColumns(BytySheet, {"Plocha", "Sklep", "Balkon", "Zahrada", "Upravena", "Zapocitatelna"});
    AreaColumns(NebytySheet, {"Plocha", "Sklep", "Balkon", "Zahrada", "Upravena", "Zapocitatelna"});
    AreaColumns(GarazeSheet, {"Plocha"});
    for (TQXSheet *sheet : {BytySheet, NebytySheet, GarazeSheet}) {
        TGridColumn *floor = Column(sheet, "Podlazi");
        // PopupCommand stores the floor as a signed 8-bit number. The limits are exactly that
        // range, so a typed floor such as 127 still fits, while 128 would not.
        floor->MinValue = -128;
        floor->MaxValue = 127;
        floor->ContentAlignment = almRight;
    }
    for (TQXSheet *sheet : {TypyBytuSheet, TypNebytuSheet, TypyGaraziSheet})
        VatColumn(sheet);

    // One floor menu serves all three unit sheets. Its commands carry only the floor; the target
    // row comes from PopupSheet and PopupRow.
    QXPopupMenu1 = new TQXPopupMenu(this);
    for (const auto &[caption, floor] : kFloors) {
        // The plain copy exists for the lambda below, since C++17 does not let a lambda capture a
        // structured binding.
        const int f = floor;
        QXPopupMenu1->addAction(QString::fromLatin1(caption), this, [this, f] { PopupCommand(QXPopupMenu1, f, {}); });
    }
    // Builds a menu whose items pass their own text on to PopupCommand. Each action captures the
    // menu pointer, by which the command recognises the field to write, and its own copy of the
    // text, because the action outlives the list it was built from.
    auto textMenu = [this](std::initializer_list<const char *> items) {
        auto *menu = new TQXPopupMenu(this);
        for (const char *item : items) {
            const TQXString text(item);
            menu->addAction(ToQString(text), this, [this, menu, text] { PopupCommand(menu, 0, text); });
        }
        return menu;
    };
    QXPopupMenu2 = textMenu({"I.", "II.", "III.", "IV."});
    QXPopupMenu3 = textMenu({"Obchodní prostor"_cz, "Kancelářský prostor"_cz, "Ateliér"_cz, "Sklad"});
    QXPopupMenu4 = textMenu({"Garážové stání"_cz, "Garáž"_cz});
    QXPopupMenu5 = textMenu({"všechny typy"_cz, "nepronajaté"_cz, "pronajaté s tržním nájemným"_cz,
                             "pronajaté s regulovaným nájemným"_cz});

    for (TBQUnitKind kind : kKinds)
        SetUpUnitSheet(UnitSheet(kind), kind);
    // The type sheets are wired one by one rather than in the loop, as each is paired with its own
    // menu of names.
    SetUpTypeSheet(TypyBytuSheet, TBQUnitKind::Flats, QXPopupMenu5);
    SetUpTypeSheet(TypNebytuSheet, TBQUnitKind::NonResidential, QXPopupMenu3);
    SetUpTypeSheet(TypyGaraziSheet, TBQUnitKind::Garages, QXPopupMenu4);
}

// A kind that is neither flats nor non-residential falls through to the garage sheet, here and in
// TypeSheet(), so a new kind would need a branch in both.
TQXSheet *TFBQPrehledJednotek::UnitSheet(TBQUnitKind kind) const
{
    return kind == TBQUnitKind::Flats ? BytySheet : kind == TBQUnitKind::NonResidential ? NebytySheet : GarazeSheet;
}

TQXSheet *TFBQPrehledJednotek::TypeSheet(TBQUnitKind kind) const
{
    return kind == TBQUnitKind::Flats ? TypyBytuSheet
           : kind == TBQUnitKind::NonResidential ? TypNebytuSheet
                                                 : TypyGaraziSheet;
}

// Connects a unit sheet to the overview. The handlers call GetData() each time they run instead of
// keeping the object, so they also work after the page's data has been replaced and do nothing
// harmful when there is none.
void TFBQPrehledJednotek::SetUpUnitSheet(TQXSheet *sheet, TBQUnitKind kind)
{
    TQXSheetEvents &e = sheet->Events();
    e.OnButtonClick = [this](TQXSheet *s, int32_t row, int32_t, const TQXString &role) {
        SheetButtonClick(s, row, role);
    };
    e.OnSelectionSetParams = [this, kind](TQXSheet *s, int32_t, int32_t col, const TQXString &role,
                                          const SelItem *&table) {
        PrepareSelectionEditor(s, col);
        TQXDataObject *overview = GetData();
        // The choices live in members because the sheet receives only a pointer to them and reads
        // it after this handler has returned. The kind is the index into an array of three, so its
        // numeric values must stay within 0 to 2.
        TSelItems &items = role == "Ref" ? FOwnerChoices : FTypeChoices[static_cast<int>(kind)];
        // The list is rebuilt for each request, so types added, renamed or deleted in the meantime
        // are reflected.
        items = TSelItems();
        if (overview)
            for (const TBQChoice &c :
                 role == "Ref" ? BQGarageOwnerChoices(*overview) : BQUnitTypeChoices(*overview, kind))
                items.Add(static_cast<int32_t>(c.Value), c.Text.ToCharPtr());
        // The end mark is added even without an overview; the sheet then gets a valid, empty list.
        items.AddEnd();
        table = items.Data();
    };
    e.OnLineInserted = [this, kind](TQXSheet *s, TQXDataObject *line, TQXDataObject *source, int32_t) {
        if (TQXDataObject *overview = GetData(); overview && line) {
            // The last argument says whether the new line came with a source row, so that the
            // initialisation can tell such a line from a blank one.
            InitNewBQUnit(*overview, kind, *line, source != nullptr);
            s->Refresh();
        }
    };
    if (kind == TBQUnitKind::Garages)
        return;
    e.OnDataChanged = [this, kind](TQXSheet *s, int32_t row, int32_t col, const TQXString &) {
        TQXDataObject *unit = Row(s, row);
        TQXDataObject *overview = GetData();
        if (unit == nullptr || overview == nullptr)
            return;
        RecomputeBQUnitAreas(*unit);
        // Only a change of the type takes over the coefficient. Editing a floor or an area leaves
        // the stored one alone.
        if (kind == TBQUnitKind::Flats && ColumnRole(s, col) == "Typ")
            TakeBQFlatTypeCoefficient(*overview, *unit);
        s->RepaintLine(row);
        // the cell's own recalculation came before these areas: the figures follow them now
        CallHook(&TQXConfig::DataChangedHook, this);
    };
}

// Connects a type sheet to the overview. Since units refer to types, deleting or editing a type
// also updates the units of the same kind and redraws their sheet.
void TFBQPrehledJednotek::SetUpTypeSheet(TQXSheet *sheet, TBQUnitKind kind, TQXPopupMenu *)
{
    TQXSheetEvents &e = sheet->Events();
    e.OnButtonClick = [this](TQXSheet *s, int32_t row, int32_t, const TQXString &role) {
        SheetButtonClick(s, row, role);
    };
    e.OnLineInserted = [this, kind](TQXSheet *s, TQXDataObject *line, TQXDataObject *, int32_t) {
        if (TQXDataObject *overview = GetData(); overview && line) {
            InitNewBQUnitType(overview->GetList(BQUnitTypeListName(kind)), *line);
            s->Refresh();
        }
    };
    e.OnLineDeleted = [this, kind](TQXSheet *, int32_t, TQXDataObject *type) {
        if (TQXDataObject *overview = GetData(); overview && type) {
            // The units refer to the deleted type by its Id, so the Id is read from the row object
            // while the handler still has it.
            BQUnitTypeDeleted(*overview, kind, type->GetWord("Id"));
            UnitSheet(kind)->Refresh();
        }
    };
    e.OnDataChanged = [this, kind](TQXSheet *, int32_t, int32_t, const TQXString &) {
        if (TQXDataObject *overview = GetData()) {
            // The units are adjusted first, then redrawn, and only then is the change announced,
            // so that listeners find the units already matching their types.
            BQUnitTypesChanged(*overview, kind);
            UnitSheet(kind)->Refresh();
            CallHook(&TQXConfig::DataChangedHook, this);
        }
    };
}

void TFBQPrehledJednotek::UpdateFrame(int32_t, int32_t) {}

void TFBQPrehledJednotek::SheetButtonClick(TQXSheet *sheet, int32_t row, const TQXString &role)
{
    TQXPopupMenu *menu = nullptr;
    // The role selects the menu, except that "Menu" occurs in all three type sheets and needs the
    // sheet as well to pick the right list of names.
    if (role == "PodlaziMenu")
        menu = QXPopupMenu1;
    else if (role == "KategorieMenu")
        menu = QXPopupMenu2;
    else if (role == "Menu")
        menu = sheet == TypyBytuSheet ? QXPopupMenu5 : sheet == TypNebytuSheet ? QXPopupMenu3 : QXPopupMenu4;
    if (menu == nullptr || Row(sheet, row) == nullptr)
        return;
    // The target is stored before the menu opens because popup() returns at once and the command
    // arrives later, through PopupCommand.
    PopupSheet = sheet;
    PopupRow = row;
    const TGridColumn *c = Column(sheet, role.ToCharPtr());
    const TGridLine *line = sheet->Model().GetLine(row);
    // The menu opens at the left edge of the button column and the top of the line: offset 260 and
    // top 40 give the point (260, 40) in the sheet, converted to screen coordinates. A missing
    // column or line counts as 0.
    menu->popup(sheet->mapToGlobal(QPoint(c ? c->Offset() : 0, line ? line->Top : 0)));
}

void TFBQPrehledJednotek::PopupCommand(TQXPopupMenu *menu, int32_t floor, const TQXString &text)
{
    if (PopupSheet == nullptr)
        return;
    // The row is looked up again, since it may have gone between the opening of the menu and the
    // choice.
    TQXDataObject *row = Row(PopupSheet, PopupRow);
    if (row == nullptr)
        return;
    if (menu == QXPopupMenu1) {
        row->SetInt8("Podlazi", static_cast<int8_t>(floor));
    } else if (menu == QXPopupMenu2) {
        row->SetString("Kategorie", text);
    } else {
        // The remaining menus belong to the "Menu" buttons, which only the type sheets have, so
        // the row is a type and the text becomes its name.
        row->SetString("Nazev", text);
        // the unit sheets show the type's name
        for (TBQUnitKind kind : kKinds)
            if (TypeSheet(kind) == PopupSheet)
                UnitSheet(kind)->Refresh();
    }
    PopupSheet->RepaintLine(PopupRow);
    CallHook(&TQXConfig::DataChangedHook, this);
}

// Has the three unit sheets fetch their rows again; the value returned by GetData() is not needed.
void TFBQPrehledJednotek::ReloadUnits()
{
    for (TBQUnitKind kind : kKinds)
        UnitSheet(kind)->GetData();
}

void TFBQPrehledJednotek::QXButton1Click()
{
    TQXReview *review = FrameOwnerReview(this);
    // A missing review or a refused copy ends here, with nothing reloaded and no change announced.
    if (review == nullptr || !CopyBQCurrentUnitOverview(review->Data))
        return;
    // The copy replaces data beneath the whole page, so the edits outside the sheets are reloaded
    // too, and then all six sheets.
    ReloadControls();
    for (TBQUnitKind kind : kKinds) {
        TypeSheet(kind)->GetData();
        UnitSheet(kind)->GetData();
    }
    CallHook(&TQXConfig::DataChangedHook, this);
}

void TFBQPrehledJednotek::QXButton2Click()
{
    TQXDataObject *overview = GetData();
    if (overview == nullptr)
        return;
    auto *wizard = CreateForm<TFCSVWizard>(window());
    wizard->ImportTarget = overview;
    Dialogs().RunModal(*wizard);
    // The flag belongs to the wizard and must be read before the wizard is deleted. The unit
    // sheets are reloaded whatever the outcome, but a change is announced only after an import.
    const bool changed = wizard->Imported();
    delete wizard;
    ReloadUnits();
    if (changed)
        CallHook(&TQXConfig::DataChangedHook, this);
}

namespace {

// Shared by both page creators. Without the copy command the first button is hidden and the CSV
// button moves from x 246 into its place at x 8, so the bar shows no gap.
TQXComponent *CreatePage(TQXComponent *owner, TQXComponent *parent, bool future)
{
    auto *page = CreateFrame<TFBQPrehledJednotek>(dynamic_cast<QWidget *>(owner));
    page->setParent(dynamic_cast<QWidget *>(parent));
    page->QXPanel8->setVisible(true);
    page->QXButton1->setVisible(future);
    if (!future)
        page->QXButton2->move(page->QXButton1->pos());
    return page;
}

}  // namespace

TQXComponent *CreateBQPrehledJednotekPage(TQXComponent *owner, TQXComponent *parent)
{
    return CreatePage(owner, parent, false);
}

TQXComponent *CreateBQPrehledJednotekFPage(TQXComponent *owner, TQXComponent *parent)
{
    return CreatePage(owner, parent, true);
}
