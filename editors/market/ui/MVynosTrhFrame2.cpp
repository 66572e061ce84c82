// The income-by-units frame.
#include "MVynosTrhFrame2.h"

#include "FrameContext.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "QXButton.h"
#include "QXComDef.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXList.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXTextPage.h"
#include "QXSheet.h"
#include "QuickValues.h"
#include "MarketIncome.h"
#include "MarketSheets.h"
#include "Posudek.h"
#include "RPForm.h"
#include "RuleRows.h"
#include "SheetColumns.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Both the lookup key in Overview() and the first part of the sheet references built in the
// constructor, so changing the name moves them together.
constexpr const char *kOverview = "Přehled jednotek"_cz;

// Builds the table that gives a coefficient to an area range from Od to Do. Unlike the type and
// unit sheets it does not fix its lines, because its ranges do not come from the unit overview.
TQXSheet *SizeSheet(QVBoxLayout *page, const char *name, const char *reference)
{
    MarketCaption(page, "Definice koeficientů velikosti"_cz);
    TQXSheet *sheet = LaidOutSheet(page, name, reference);
    AddColumns(sheet, {{"Od", "Od", "od [m2]", gctEdit, 90},
                       {"Do", "Do", "do [m2]", gctEdit, 90},
                       {"Hodnota", "Hodnota", "koeficient", gctEdit, 90}});
    // Both range bounds get the same ceiling of 1000000 m2; the coefficient column is left out and
    // keeps its own limit.
    for (const char *role : {"Od", "Do"})
        Column(sheet, role)->MaxValue = 1000000;
    ColumnDecimals(sheet, {"Hodnota"}, 2);
    return sheet;
}

// The name column and the ON column take their captions from the caller, since the wording and the
// cost unit differ between kinds. The roles stay the same for every kind, and TypeSheetDataChanged
// relies on that when it tests for OC.
TQXSheet *TypeSheet(QVBoxLayout *page, const char *name, const char *reference, const char *caption,
                    const char *otherCaption)
{
    TQXSheet *sheet = LaidOutSheet(page, name, reference);
    AddColumns(sheet, {{"Nazev", "Nazev", caption, gctStatic, 200},
                       {"OC", "OC", "obvyklé nájemné [Kč/(m2*rok)]"_cz, gctEdit, 110},
                       {"Procento pronajmuti", "Procento pronajmuti", "procento pronajmutí [%]"_cz, gctEdit, 100},
                       {"Naklady P", "Naklady P", "údržba a správa [%]"_cz, gctEdit, 100},
                       {"ON", "ON", otherCaption, gctEdit, 110},
                       {"Urok", "Urok", "míra kapitalizace [%]"_cz, gctEdit, 100}});
    ColumnDecimals(sheet, {"OC", "Procento pronajmuti", "Naklady P", "ON", "Urok"}, 2);
    // the units and types are the unit overview's: they come and go there
    sheet->SetFixedLines();
    return sheet;
}

// The unit sheet of a kind; the number's and type's captions and the area shown differ.
TQXSheet *UnitSheetOf(QVBoxLayout *page, const char *name, const char *reference, TUnitKind kind)
{
    TQXSheet *sheet = LaidOutSheet(page, name, reference);
    const bool flats = kind == TUnitKind::Flats;
    const char *number = flats ? "číslo bytu"_cz : kind == TUnitKind::Garages ? "č. garáže"_cz : "č. jednotky"_cz;
    const char *type = flats ? "typ bytu" : kind == TUnitKind::Garages ? "typ garáže"_cz : "typ prostoru";
    // Flats show Zapocitatelna plocha, non-residential units Upravena plocha and garages plain
    // Plocha. Only the data item changes: the column's role stays Plocha, so the decimals set
    // below apply to every kind.
    const char *area = flats || kind == TUnitKind::NonResidential ? (flats ? "Zapocitatelna plocha" : "Upravena plocha")
                                                                  : "Plocha";
    AddColumns(sheet, {{"Present", "Present", "ocenit", gctCheck, 50},
                       {"Objekt", "Objekt", "objekt", gctStatic, 80},
                       {"Cislo", "Cislo", number, gctStatic, 70},
                       {"Podlazi", "Podlazi", "podlaží"_cz, gctStatic, 60}});
    // Flats show the area before the type, the other kinds the type first. The handlers find
    // columns by role and not by position, so the order may differ.
    if (flats)
        AddColumns(sheet, {{"Plocha", area, "plocha", gctStatic, 70}, {"Typ", "Typ prostoru", type, gctSelection, 130}});
    else
        AddColumns(sheet, {{"Typ", "Typ prostoru", type, gctSelection, 130}, {"Plocha", area, "plocha", gctStatic, 70}});
    AddColumns(sheet, {{"MN", "MN", "měsíční nájemné"_cz, gctEdit, 90}, {"ON", "ON", "roční nájemné"_cz, gctEdit, 90}});
    // Garages have no size table and so no coefficient column; the KV decimals below need the same
    // condition, as the column would not exist to be set.
    if (kind != TUnitKind::Garages)
        AddColumns(sheet, {{"KV", "KV", "koeficient", gctStatic, 70}});
    AddColumns(sheet, {{"Najem", "Najem", "nájem"_cz, gctStatic, 90},
                       {"RC", "RC", "repr. cena", gctStatic, 100},
                       {"Naklady", "Naklady", "náklady"_cz, gctStatic, 90},
                       {"Zisk", "Zisk", "zisk", gctStatic, 90},
                       {"CV", "CV", "výnosová hodnota"_cz, gctStatic, 110}});
    ColumnDecimals(sheet, {"Plocha"}, 2);
    if (kind != TUnitKind::Garages)
        ColumnDecimals(sheet, {"KV"}, 2);
    ColumnDecimals(sheet, {"CV"}, 0, true);
    // the units and types are the unit overview's: they come and go there
    sheet->SetFixedLines();
    return sheet;
}

// The two rent columns have different bases, which this text explains to the user. By these
// definitions 10000 Kč a month for a 50 m2 space matches 10000 * 12 / 50 = 2400 Kč/(m2*rok).
void Legend(QVBoxLayout *page)
{
    MarketCaption(page, "Legenda:: měsíční nájemné - nájemné za celý prostor v Kč/měsíc"_cz, false);
    MarketCaption(page, "roční nájemné - jednotkové obvyklé nájemné v Kč/(m2*rok)"_cz, false);
}

// The edit is disabled because the total is a computed result; the caller keeps the returned
// pointer so that Compute can reload it.
TQXDoubleEdit *TotalRow(QVBoxLayout *page, const char *item)
{
    auto *row = new QWidget;
    // The children are placed by coordinates, so the row has no layout to take a height from and
    // needs a fixed one. The edit spans 200 to 340 and the currency label follows at 346.
    row->setFixedHeight(26);
    FrameLabel(row, "Celková výnosová hodnota:"_cz, 8, 5);
    auto *edit = new TQXDoubleEdit(row, item);
    edit->DecimalPlaces = 0;
    edit->setEnabled(false);
    edit->setGeometry(200, 2, 140, 20);
    FrameLabel(row, "Kč"_cz, 346, 5);
    page->addWidget(row);
    return edit;
}

}  // namespace

// Builds the pages first and connects the handlers last, because the wiring loop dereferences
// sheets and buttons that the page sections create.
TFVynosTrhFrame2::TFVynosTrhFrame2(QWidget *owner) : TQXMainFrame(owner)
{
    setObjectName(QStringLiteral("FVynosTrhFrame2"));
    resize(1100, 640);
    QXPageControl1 = MarketPageControl(this);
    const std::string prefix = std::string(kOverview) + ".";
    // ref("Byty") gives "Přehled jednotek.Byty". The string is a temporary, so the c_str()
    // pointers taken from it below are valid only during the call that receives them.
    const auto ref = [&prefix](const char *list) { return prefix + list; };

    QVBoxLayout *flats = MarketPage(QXPageControl1, "Bytové prostory"_cz);
    // The size tables are referenced without the overview prefix, unlike the unit and type lists.
    BytyVelikostSheet = SizeSheet(flats, "BytyVelikostSheet", "Koef byty velikost");
    MarketCaption(flats, "Oceňované bytové prostory"_cz);
    auto *flatButtons = new QWidget;
    flatButtons->setFixedHeight(28);
    Button1 = MarketButton(flatButtons, "Button1", "Ocenit vše"_cz, 8, 2, 120);
    QXButton3 = MarketButton(flatButtons, "QXButton3", "Přepočíst tabulku výnosové hodnoty"_cz, 136, 2, 280);
    flats->addWidget(flatButtons);
    BytySheet = UnitSheetOf(flats, "BytySheet", ref("Byty").c_str(), TUnitKind::Flats);
    Legend(flats);
    MarketCaption(flats, "Typy bytů:"_cz);
    QXSheet2 = TypeSheet(flats, "QXSheet2", ref("Typy bytu").c_str(), "Typy prostor",
                         "ostatní náklady [Kč/(m2*rok)]"_cz);
    // The index must equal the numeric value of the kind, since Compute reaches the edit by
    // casting TUnitKind: 0 for flats, 1 for non-residential units, 2 for garages.
    TotalEdits[0] = TotalRow(flats, "CVB");

    QVBoxLayout *offices = MarketPage(QXPageControl1, "Nebytové prostory"_cz);
    MarketCaption(offices, "Typy nebytových prostor:"_cz);
    TypyNebytuSheet = TypeSheet(offices, "TypyNebytuSheet", ref("Typy nebytu").c_str(), "Typy prostor",
                                "ostatní náklady [Kč/m2]"_cz);
    MarketCaption(offices, "Oceňované nebytové prostory"_cz);
    auto *officeButtons = new QWidget;
    officeButtons->setFixedHeight(28);
    QXButton1 = MarketButton(officeButtons, "QXButton1", "Ocenit vše"_cz, 8, 2, 120);
    QXButton4 = MarketButton(officeButtons, "QXButton4", "Přepočíst tabulku výnosové hodnoty"_cz, 136, 2, 280);
    offices->addWidget(officeButtons);
    Legend(offices);
    NebytySheet = UnitSheetOf(offices, "NebytySheet", ref("Nebyty").c_str(), TUnitKind::NonResidential);
    NebytyVelikostSheet = SizeSheet(offices, "NebytyVelikostSheet", "Koef nebyty velikost");
    TotalEdits[1] = TotalRow(offices, "CVN");

    QVBoxLayout *garages = MarketPage(QXPageControl1, "Garáže a garážová stání"_cz);
    MarketCaption(garages, "Typy garáží:"_cz);
    TypyGaraziSheet = TypeSheet(garages, "TypyGaraziSheet", ref("Typy garazi").c_str(), "Typy garáží"_cz,
                                "ostatní náklady [Kč/m2]"_cz);
    MarketCaption(garages, "Oceňované garáže a garážová stání:"_cz);
    auto *garageButtons = new QWidget;
    garageButtons->setFixedHeight(28);
    QXButton2 = MarketButton(garageButtons, "QXButton2", "Ocenit vše"_cz, 8, 2, 120);
    QXButton5 = MarketButton(garageButtons, "QXButton5", "Přepočíst tabulku výnosové hodnoty"_cz, 136, 2, 280);
    garages->addWidget(garageButtons);
    Legend(garages);
    GarazeSheet = UnitSheetOf(garages, "GarazeSheet", ref("Garaze").c_str(), TUnitKind::Garages);
    TotalEdits[2] = TotalRow(garages, "CVG");

    auto *text = new QWidget;
    text->setObjectName(QStringLiteral("FTextEditorFrame1"));
    DescriptionText = FillTextPage(this, text, "Popis", kIncomeTextContext);
    QXPageControl1->addTab(text, QStringLiteral("Popis"));

    // These arrays run in parallel: position i must mean the same kind in each, or a button or
    // type sheet would act on another page's units.
    const TUnitKind kinds[] = {TUnitKind::Flats, TUnitKind::NonResidential, TUnitKind::Garages};
    TQXSheet *types[] = {QXSheet2, TypyNebytuSheet, TypyGaraziSheet};
    TQXButton *valueAll[] = {Button1, QXButton1, QXButton2};
    TQXButton *recompute[] = {QXButton3, QXButton4, QXButton5};
    for (size_t i = 0; i < 3; ++i) {
        // A copy for the lambdas to capture by value; they run long after the loop and the
        // constructor have ended.
        const TUnitKind kind = kinds[i];
        TQXSheetEvents &units = UnitSheet(kind)->Events();
        units.OnDataChanged = [this, kind](TQXSheet *, int32_t row, int32_t col, const TQXString &) {
            UnitSheetDataChanged(kind, row, col);
        };
        // Only the tick and the two rents can be edited. The type column is a selection but stays
        // disabled, so its list serves to show the name belonging to the stored Id.
        units.OnEditControlEnable = [](TQXSheet *s, int32_t, eEnableCell &state, const TQXString &, int32_t col) {
            const TQXString role = ColumnRole(s, col);
            state = role == "Present" || role == "MN" || role == "ON" ? ecEnabled : ecDisabled;
        };
        units.OnSelectionSetParams = [this, kind](TQXSheet *, int32_t, int32_t, const TQXString &,
                                                  const SelItem *&table) {
            // The sheet receives a bare pointer into this list, so the list is a member and
            // outlives the handler. Each kind has its own, so filling one sheet's list leaves the
            // others intact. It is rebuilt on each request and thus follows types added or renamed
            // in the overview.
            TSelItems &items = FTypeItems[static_cast<size_t>(kind)];
            items = TSelItems();
            if (TQXDataObject *overview = Overview()) {
                TQXList *list = overview->GetList(UnitKindInfo(kind).Types);
                for (uint16_t t = 0; t < RowCount(list); ++t)
                    if (TQXDataObject *type = RowAt(list, t))
                        items.Add(type->GetWord("Id"), type->GetString("Nazev").ToCharPtr());
            }
            // The terminator is added even when there is no overview, which leaves a valid empty
            // list. The pointer is taken only after the last addition.
            items.AddEnd();
            table = items.Data();
        };
        types[i]->Events().OnDataChanged = [this, kind](TQXSheet *, int32_t row, int32_t col, const TQXString &) {
            TypeSheetDataChanged(kind, row, col);
        };
        valueAll[i]->OnClick = [this, kind](TQXButton *) { ValueAll(kind); };
        recompute[i]->OnClick = [this, kind](TQXButton *) { RecomputeTable(kind); };
    }
    // Only flats and non-residential units have a size table, so these two are connected outside
    // the loop over the three kinds.
    BytyVelikostSheet->Events().OnDataChanged = [this](TQXSheet *, int32_t, int32_t, const TQXString &) {
        ComputeByty();
    };
    NebytyVelikostSheet->Events().OnDataChanged = [this](TQXSheet *, int32_t, int32_t, const TQXString &) {
        ComputeNebyty();
    };
}

TQXDataObject *TFVynosTrhFrame2::Overview()
{
    // The item's kind is tested before it is fetched as an object. The result is null without
    // input data or without a linked overview, and callers must check for that.
    TQXDataObject *input = GetData();
    return input && input->TestData(kOverview) == QX_DATAOBJECTREF ? input->GetDataObject(kOverview) : nullptr;
}

TQXSheet *TFVynosTrhFrame2::UnitSheet(TUnitKind kind)
{
    return kind == TUnitKind::Flats ? BytySheet : kind == TUnitKind::NonResidential ? NebytySheet : GarazeSheet;
}

// The common last step after an edit. Data changes must be made before the call, since the
// calculation runs first and the sheet and total are then reloaded from its results.
void TFVynosTrhFrame2::Compute(TUnitKind kind)
{
    // the units are valued by the income's computation; the rents this frame derived from the
    // typed cell reach the status bar only with a recalculation after them
    if (TQXMethod *method = FrameHostMethod(this)) {
        // The collected values are dropped here; the calculation is run for what it stores in the
        // data. Without a host method it is skipped, but the change is still reported and the
        // controls reloaded.
        TQuickValues values;
        method->Calc(values);
    }
    CallHook(&TQXConfig::DataChangedHook, this);
    UnitSheet(kind)->Refresh();
    TotalEdits[static_cast<size_t>(kind)]->GetData();
}

void TFVynosTrhFrame2::UnitSheetDataChanged(TUnitKind kind, int32_t row, int32_t col)
{
    TQXSheet *sheet = UnitSheet(kind);
    TQXDataObject *unit = sheet->GetRowDataObject(row);
    // Only a typed monthly rent is converted, and before Compute, so that the calculation works
    // with the new rent. An edit of ON or of the tick goes straight to Compute.
    if (unit && ColumnRole(sheet, col) == "MN") {
        UnitMonthlyRentChanged(kind, *unit);
        // The yearly rent changed in the data and not through its own cell, so that cell has to be
        // redrawn explicitly.
        sheet->ClearAndRepaintCell(Column(sheet, "ON")->Index(), row);
    }
    Compute(kind);
}

void TFVynosTrhFrame2::TypeSheetDataChanged(TUnitKind kind, int32_t row, int32_t col)
{
    TQXSheet *types = kind == TUnitKind::Flats ? QXSheet2 : kind == TUnitKind::NonResidential ? TypyNebytuSheet
                                                                                               : TypyGaraziSheet;
    TQXDataObject *type = types->GetRowDataObject(row);
    // A new usual rent is passed on for this type alone, by its Id. Edits in other columns, such
    // as Urok, leave the units' rents as they are and only recalculate.
    if (TQXDataObject *overview = Overview(); type && overview && ColumnRole(types, col) == "OC")
        ApplyTypeRents(kind, *overview, type->GetWord("Id"));
    Compute(kind);
}

// Ticks the units of one kind and redraws their sheet. It does not run the calculation itself,
// unlike RecomputeTable, and only reports the change.
void TFVynosTrhFrame2::ValueAll(TUnitKind kind)
{
    if (TQXDataObject *overview = Overview())
        MarkAllPresent(overview->GetList(UnitKindInfo(kind).Units));
    UnitSheet(kind)->Refresh();
    // no control wrote the ticks: without the report the document would close unsaved
    CallHook(&TQXConfig::DataChangedHook, this);
}

void TFVynosTrhFrame2::RecomputeTable(TUnitKind kind)
{
    // No type Id is given here, so the rents are applied without being limited to a single type,
    // as they are after an edit of OC.
    if (TQXDataObject *overview = Overview())
        ApplyTypeRents(kind, *overview);
    Compute(kind);
}

TQXComponent *CreateVynosTrhFrame2(TQXMethod *method, TQXComponent *owner)
{
    // The owner must also be a widget, as the frame is created inside it. A null or non-widget
    // owner, a null method or a method without a variant yields no frame.
    auto *form = dynamic_cast<QWidget *>(owner);
    if (!form || !method || !method->Variant)
        return nullptr;
    // Set before the frame is created, so the form already carries the variant's number while the
    // constructor runs.
    SetOwnerVyhlaska(form, method->Variant->Number);
    return CreateFrame<TFVynosTrhFrame2>(form);
}
