// The market income frame.
#include "MVynosTrhFrame.h"

#include "CellTable.h"
#include "FrameContext.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "MVynosTrhFrame2.h"
#include "MarketIncome.h"
#include "MarketSheets.h"
#include "Posudek.h"
#include "PropertyTypes.h"
#include "QXButton.h"
#include "QXComDef.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXIntEdit.h"
#include "QXList.h"
#include "QXQt.h"
#include "QXRegReviewHierarchy.h"
#include "QXRichText.h"
#include "QXTextPage.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "QuickValues.h"
#include "RentAnalysis.h"
#include "RPForm.h"
#include "SheetColumns.h"
#include "VecnaThu.h"
#include "VynosTrh.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

namespace {

// Used for the panels and again when Restack resizes them, so a block keeps its width while its
// height changes.
constexpr int kIncomeWidth = 780;

// The leading numbers are the values the selection reports. The handler in ConnectCosts tests for
// 2, the fixed amount, so renumbering the entries would break it.
const SelItem kProvozBasis[] = {
    {0, "% z reprodukční ceny"_cz, nullptr, -1},
    {1, "% z výnosů"_cz, nullptr, -1},
    {2, "stanoveny částkou"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

// The rent sheet's columns by role; the conversions they start.
TRentColumn RentRole(const TQXString &role)
{
    if (role == "Vymera")
        return TRentColumn::Area;
    if (role == "JCena")
        return TRentColumn::UnitRent;
    if (role == "Najem")
        return TRentColumn::Monthly;
    if (role == "Hodnota")
        return TRentColumn::Yearly;
    // Roles without a conversion of their own, such as "Nazev" and "Urok", end here. "Typ" does
    // not reach this function from QXSheet1DataChanged, which handles it first.
    return TRentColumn::Name;
}

}  // namespace

// The tables below create the controls under their object names and BindControls looks them up by
// those names, so a rename has to be made in both places. ConnectSheets and ConnectCosts use the
// pointers found there and must come later; Restack needs the finished set.
TFVynosTrhFrame::TFVynosTrhFrame(QWidget *owner) : TQXMainFrame(owner)
{
    setObjectName(QStringLiteral("FVynosTrhFrame"));
    resize(kIncomeWidth + 20, 600);
    QXPageControl1 = MarketPageControl(this);
    Content = MarketScrollTab(QXPageControl1, "Zatřídění"_cz, kIncomeWidth);
    using K = TCellKind;
    using R = TRowKind;

    // 1. rented spaces
    QXPanel1 = CellPanel(
        Content, "QXPanel1", kIncomeWidth,
        {{.Height = 24, .Cells = {{K::Heading, nullptr, nullptr, "Výnosy z pronajatých prostor:"_cz}}, .TextY = 6},
         {30,
          {{K::Button, "QXButton2", nullptr, "Přepočítat údaje podle analýzy tržního nájemného"_cz, 8, 370},
           {K::Button, "QXButton1", nullptr, "Převzít údaje ze seznamu podlaží ve věcné hodnotě"_cz, 386, 370}}},
         {0, {{K::Sheet, "QXSheet1", "Vynosy"}}}},
        190);
    // The sheet is created by the panel table above, so it can be looked up by name and given its
    // columns from here on.
    QXSheet1 = Cell<TQXSheet>(QXPanel1, "QXSheet1");
    // The handlers find these columns by role, the first string of each entry. Columns can change
    // places here, but a renamed role would no longer be recognised.
    AddColumns(QXSheet1, {{"Typ", "Typ", "Typ prostoru", gctSelection, 170},
                          {"Nazev", "Nazev", "Podlaží (popis)"_cz, gctEdit, 170},
                          {"Vymera", "Vymera", "Plocha [m2]", gctEdit, 80},
                          {"JCena", "JCena", "Nájem [Kč/(m2*rok)]"_cz, gctEdit, 90},
                          {"Najem", "Najem", "Nájem [Kč/měsíc]"_cz, gctEdit, 90},
                          {"Hodnota", "Hodnota", "Nájem [Kč/rok]"_cz, gctEdit, 90},
                          {"Urok", "Urok", "Kapitalizace", gctEdit, 70}});
    ColumnDecimals(QXSheet1, {"Vymera", "JCena", "Najem", "Urok"}, 2, true);
    ColumnDecimals(QXSheet1, {"Hodnota"}, 2);

    // 2. profits by year
    QXPanel6 = CellPanel(Content, "QXPanel6", kIncomeWidth,
                         {{.Height = 24, .Cells = {{K::Heading, nullptr, nullptr, "Výpočet zisku v jednotlivých letech:"_cz}}, .TextY = 6},
                          {.Height = 34,
                           .Cells = {{.Kind = K::Note,
                                      .Text = "(pokud je počet zadaných let menší než doba úročení uvažuje s "
                                              "posledním zadaným ziskem jako konstatntním v dalších letech)"_cz,
                                      .Width = 760,
                                      .Height = 32}},
                           .TextY = 0},
                          {0, {{K::Sheet, "QXSheet2", "Zisky"}}}},
                         170);
    QXSheet2 = Cell<TQXSheet>(QXPanel6, "QXSheet2");
    QXSheet2->SetExtraLineText("Poklepáním přidáte výpočet zisku v dalším roce ..."_cz);
    // "VynosyV" and "NakladyV" read the same items as the columns to their left: one column holds
    // the expression as typed, the next shows its result.
    AddColumns(QXSheet2, {{"Nazev", "Nazev", "Rok", gctEdit, 90},
                          {"Vynosy", "Vynosy", "Výnosy"_cz, gctExpression, 150},
                          {"VynosyV", "Vynosy", "", gctExprResult, 100, "= % Kč "_cz},
                          {"Naklady", "Naklady", "Náklady"_cz, gctExpression, 150},
                          {"NakladyV", "Naklady", "", gctExprResult, 100, "= % Kč"_cz},
                          {"DZisk", "DZisk", "Zisk", gctEdit, 110}});
    ColumnDecimals(QXSheet2, {"VynosyV", "NakladyV", "DZisk"}, 2);

    // 3. income
    QXPanel3 = RowPanel(
        Content, "QXPanel3",
        {{R::Double, "QXDoubleEdit2", "Prijmy celkem", "Výnosy z pronajatých prostor celkem:"_cz, "Kč"_cz, 2, 340, 130},
         {R::Double, "QXDoubleEdit1", "Procento pronajmuti", "Dosahované procento pronajmutí prostor:"_cz, "%", 2, 340,
          130},
         {R::Double, "QXDoubleEdit3", "Vynosy celkem", "Upravené výnosy z pronajatých prostor:"_cz, "Kč"_cz, 2, 340, 130}},
        nullptr, kIncomeWidth);

    // 4. maintenance; 5. and 6. management cost on a chosen basis or from the income; 7. insurance
    const char *ofReproduction = "% z reprodukční ceny"_cz;
    // "Udrzba P" and "Udrzba H" are the same cost as a percentage and as an amount. The check box
    // decides whether either can be edited and whether the reason below them is shown.
    QXPanel2 = CellPanel(
        Content, "QXPanel2", kIncomeWidth,
        {{.Height = 24, .Cells = {{K::Heading, nullptr, nullptr, "Náklady:"_cz}}, .TextY = 6},
         {24, {{K::Check, "QXCheckBox1", "Is udrzba manual", "Stanovit náklady na údržbu manuálně"_cz, 8, 400}}},
         {25,
          {{K::Double, "QXDoubleEdit30", "Udrzba P", "Náklady na údržbu, opravy a amortizaci:"_cz, 340, 60, ofReproduction},
           {K::Double, "QXDoubleEdit4", "Udrzba H", nullptr, 540, 130, "Kč"_cz}}},
         {21, {{K::Text, "ReasonLabel", nullptr, "Zdůvodnění úpravy nákladů na údržbu:"_cz}}},
         {76, {{.Kind = K::Rich, .Name = "QXRichText1", .Item = "Popis nakladu", .Width = 760, .Height = 70}}}});
    // Management cost with a selectable basis. The percentage disappears when the basis is a fixed
    // amount.
    QXPanel7 = CellPanel(Content, "QXPanel7", kIncomeWidth,
                         {{26,
                           {{K::Double, "QXDoubleEdit14", "Provoz P", "Náklady na správu nemovitosti:"_cz, 340, 60},
                            {K::Selection, "QXSelection1", "Provoz D", nullptr, 406, 150},
                            {K::Double, "QXDoubleEdit15", "Provoz H", nullptr, 562, 130, "Kč"_cz}}}});
    // Edits the same two items as QXPanel7, but with a fixed basis in the label. Reload goes by
    // item name, so both panels show the same figures whichever of them is visible.
    QXPanel8 = CellPanel(Content, "QXPanel8", kIncomeWidth,
                         {{26,
                           {{K::Double, "QXDoubleEdit29", "Provoz P", "Náklady na správu nemovitosti:"_cz, 340, 60},
                            {K::Text, "QXLabel41", nullptr, "% z hrubého nájemného"_cz, 406, 150},
                            {K::Double, "QXDoubleEdit5", "Provoz H", nullptr, 562, 130, "Kč"_cz}}}});
    Panel19 = CellPanel(Content, "Panel19", kIncomeWidth,
                        {{26,
                          {{K::Double, "QXDoubleEdit28", "Pojisteni P", "Pojištění nemovitosti:"_cz, 340, 60, ofReproduction},
                           {K::Double, "QXDoubleEdit6", "Pojisteni H", nullptr, 562, 130, "Kč"_cz}}}});
    TQXPanel *costRows =
        RowPanel(Panel19, "Panel20",
                 {{R::Double, "QXDoubleEdit7", "Dan H", "Daň z nemovitosti:"_cz, "Kč"_cz, 2, 562, 130},
                  {R::Double, "QXDoubleEdit8", "Ostatni H", "Ostatní náklady:"_cz, "Kč"_cz, 2, 562, 130},
                  {R::Double, "QXDoubleEdit10", "Naklady celkem", "Náklady celkem:"_cz, "Kč"_cz, 2, 562, 130}},
                 nullptr, kIncomeWidth);
    // The cost rows form a panel inside Panel19, below its 26 pixel insurance row. Hiding Panel19
    // therefore hides insurance, tax, other costs and the total together.
    costRows->move(0, 26);
    Panel19->resize(kIncomeWidth, 26 + costRows->height());

    // 8. net rent; 9. interest period; 10. capitalisation
    Panel16 = RowPanel(Content, "Panel16",
                       {{R::Double, "QXDoubleEdit11", "Zisk", "Čisté roční nájemné:"_cz, "Kč"_cz, 2, 562, 130}}, nullptr,
                       kIncomeWidth);
    QXPanel5 = RowPanel(
        Content, "QXPanel5",
        {{R::Word, "QXIntEdit2", "Doba uroceni", "Doba úročení:"_cz, "let", 0, 562, 60},
         {R::Double, "QXDoubleEdit13", "Zbytek", "Předpokládaná cena zbytku v roce n:"_cz, "Kč"_cz, 2, 562, 130}},
        nullptr, kIncomeWidth);
    // The row with the remaining life starts hidden, and UpdateFrame shows it for the variants
    // that IncomeLayoutFor does not know.
    QXPanel4 = RowPanel(
        Content, "QXPanel4",
        {{R::Double, "QXDoubleEdit20", "Urok", "Míra kapitalizace pro výpočet výnosové hodnoty:"_cz, "%", 2, 562, 60},
         {R::Word, "QXIntEdit1", "Doba pronajmuti", "Zbývající životnost stavby pro výpočet výnosové hodnoty:"_cz, "let",
          0, 562, 60}},
        nullptr, kIncomeWidth);

    // the plain variants' costs: the items their computation reads
    PlainPanel = RowPanel(
        Content, "PlainPanel",
        {{R::Double, "PlainRent", "Proc pronajmuti", "Dosahované procento pronajmutí prostor:"_cz, "%", 2, 340, 130},
         {R::Expression, "PlainProvoz", "Provoz", "Náklady na správu nemovitosti:"_cz, "Kč"_cz, 2, 340, 220},
         {R::Expression, "PlainUdrzba", "Udrzba", "Náklady na údržbu, opravy a amortizaci:"_cz, "Kč"_cz, 2, 340, 220},
         {R::Expression, "PlainPojisteni", "Pojisteni", "Pojištění nemovitosti:"_cz, "Kč"_cz, 2, 340, 220},
         {R::Expression, "PlainDan", "Dan", "Daň z nemovitosti:"_cz, "Kč"_cz, 2, 340, 220},
         {R::Expression, "PlainOstatni", "Ostatni naklady", "Ostatní náklady:"_cz, "Kč"_cz, 2, 340, 220},
         {R::Expression, "PlainUvedeni", "Uvedeni do stavu", "Náklady na uvedení do pronajímatelného stavu:"_cz, "Kč"_cz,
          2, 340, 220}},
        nullptr, kIncomeWidth);

    // 11. the income value
    QXPanel9 = RowPanel(Content, "QXPanel9",
                        {{R::Double, "QXDoubleEdit9", "Uvedeni do stavu H",
                          "Náklady na uvedení do pronajímatelného stavu:"_cz, "Kč"_cz, 2, 562, 130},
                         {R::Double, "QXDoubleEdit12", "Cena", "Výnosová hodnota:"_cz, "Kč"_cz, 2, 562, 130}},
                        nullptr, kIncomeWidth);

    // "Popis"
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("FTextEditorFrame1"));
    // The returned text is kept because ConnectCosts attaches the default text to it, under the
    // same text context as the one used here.
    DescriptionText = FillTextPage(this, page, "Popis", kIncomeTextContext);
    QXPageControl1->addTab(page, QStringLiteral("Popis"));

    BindControls();
    ConnectSheets();
    ConnectCosts();
    Restack();
}

// Collects the pointers to the controls made from the tables and sets the limits and first states
// that the tables do not carry.
void TFVynosTrhFrame::BindControls()
{
    QXButton1 = Cell<TQXButton>(QXPanel1, "QXButton1");
    QXButton2 = Cell<TQXButton>(QXPanel1, "QXButton2");
    QXCheckBox1 = Cell<TQXCheckBox>(QXPanel2, "QXCheckBox1");
    ReasonLabel = Cell<QLabel>(QXPanel2, "ReasonLabel");
    QXRichText1 = Cell<TQXRichText>(QXPanel2, "QXRichText1");
    QXRichText1->setToolTip(ToQString(
        "(zhodnocení kvality zástavby z hlediska možnosti jejího využití v případě její nutné realizace, investice "
        "vyvolané změnou využití nemovitosti v příštích obdobích, specifikace stavebních úprav)"_cz));
    // The same context is passed to SetDefaultTextFromStore in ConnectCosts, so the two must be
    // changed together.
    QXRichText1->setProperty("Context", kIncomeTextContext);
    QXSelection1 = Cell<TQXSelection>(QXPanel7, "QXSelection1");
    // The table has static storage, so it stays valid for as long as the selection needs it.
    QXSelection1->OnSetParams = [](TQXSelection *s) { s->SetParams(kProvozBasis); };
    QXLabel41 = Cell<QLabel>(QXPanel8, "QXLabel41");
    // The totals numbered 2, 3, 10, 11 and 12 have no member. They are disabled once below and
    // afterwards refreshed by item name through Reload.
    BindCells<TQXDoubleEdit>(Content, {{&QXDoubleEdit1, "QXDoubleEdit1"},
                                       {&QXDoubleEdit4, "QXDoubleEdit4"},
                                       {&QXDoubleEdit5, "QXDoubleEdit5"},
                                       {&QXDoubleEdit6, "QXDoubleEdit6"},
                                       {&QXDoubleEdit7, "QXDoubleEdit7"},
                                       {&QXDoubleEdit8, "QXDoubleEdit8"},
                                       {&QXDoubleEdit9, "QXDoubleEdit9"},
                                       {&QXDoubleEdit13, "QXDoubleEdit13"},
                                       {&QXDoubleEdit14, "QXDoubleEdit14"},
                                       {&QXDoubleEdit15, "QXDoubleEdit15"},
                                       {&QXDoubleEdit20, "QXDoubleEdit20"},
                                       {&QXDoubleEdit28, "QXDoubleEdit28"},
                                       {&QXDoubleEdit29, "QXDoubleEdit29"},
                                       {&QXDoubleEdit30, "QXDoubleEdit30"}});
    BindNumbered<TQXIntEdit>(Content, "QXIntEdit", {&QXIntEdit1, &QXIntEdit2});
    // the totals are computed, never typed
    for (const char *total : {"QXDoubleEdit2", "QXDoubleEdit3", "QXDoubleEdit10", "QXDoubleEdit11", "QXDoubleEdit12"})
        Cell<QWidget>(Content, total)->setEnabled(false);
    // The occupancy can be entered up to 95 percent.
    QXDoubleEdit1->MaxValue = 95;
    // A starting minimum: UpdateFrame replaces it when the layout brings a positive one.
    QXDoubleEdit30->MinValue = 1.5;
    QXDoubleEdit30->MaxValue = 100;
    // The lower limit keeps a capitalisation rate of zero from being entered.
    QXDoubleEdit20->MinValue = 4;
    QXDoubleEdit20->MaxValue = 100;
    // Each row made by RowPanel can be found under its control's name with "Row" added. Hiding
    // that widget takes the caption and the unit along with the edit.
    ResidualRow = Cell<QWidget>(QXPanel5, "QXDoubleEdit13Row");
    RemainingLifeRow = Cell<QWidget>(QXPanel4, "QXIntEdit1Row");
    RemainingLifeRow->hide();
    // Hidden from the start; UpdateFrame shows this panel for the variants without a known layout,
    // which enter their costs here.
    PlainPanel->hide();
}

// the sheets re-read the totals their rows change
void TFVynosTrhFrame::ConnectSheets()
{
    TQXSheetEvents &rents = QXSheet1->Events();
    TQXSheetEvents &years = QXSheet2->Events();
    rents.OnSelectionSetParams = [](TQXSheet *, int32_t, int32_t, const TQXString &, const SelItem *&table) {
        // The row and column can be ignored, because "Typ" is the one selection column of this
        // sheet.
        table = GetIncomeUseKinds();
    };
    rents.OnDataChanged = [this](TQXSheet *, int32_t row, int32_t col, const TQXString &) {
        QXSheet1DataChanged(row, col);
    };
    // A new or deleted row changes the rent total without any cell being edited, so both events
    // recalculate on their own.
    rents.OnLineInserted = [this](TQXSheet *, TQXDataObject *, TQXDataObject *, int32_t) {
        Recalculate();
        ReloadTotals();
    };
    rents.OnLineDeleted = [this](TQXSheet *, int32_t, TQXDataObject *) {
        Recalculate();
        ReloadTotals();
    };
    rents.OnResize = [this](TQXSheet *) { Restack(); };
    years.OnResize = [this](TQXSheet *) { Restack(); };
    rents.OnColumnShow = [this](TQXSheet *s, int32_t col, const TQXString &, bool &visible) {
        // Decides for the rate column and leaves the others as the sheet set them. RateColumn
        // comes from UpdateFrame, which recreates the sheet afterwards so that this is asked
        // again.
        if (ColumnRole(s, col) == "Urok")
            visible = RateColumn;
    };
    years.OnEditControlEnable = [](TQXSheet *s, int32_t, eEnableCell &state, const TQXString &, int32_t col) {
        const TQXString role = ColumnRole(s, col);
        // Opens the year's name and the profit and keeps the given state for the other columns. A
        // profit can thus be typed directly, and QXSheet2DataChanged does not run YearRowChanged
        // for it.
        if (role == "Nazev" || role == "DZisk")
            state = ecEnabled;
    };
    years.OnDataChanged = [this](TQXSheet *, int32_t row, int32_t col, const TQXString &) {
        QXSheet2DataChanged(row, col);
    };
    years.OnLineInserted = [this](TQXSheet *, TQXDataObject *, TQXDataObject *, int32_t) { YearRowsChanged(); };
    years.OnLineDeleted = [this](TQXSheet *, int32_t, TQXDataObject *) { YearRowsChanged(); };
}

// an edited cost makes its percentage or its amount the source and runs the computation
void TFVynosTrhFrame::ConnectCosts()
{
    QXButton1->OnClick = [this](TQXButton *) { QXButton1Click(); };
    QXButton2->OnClick = [this](TQXButton *) { QXButton2Click(); };
    QXCheckBox1->OnChangeData = [this](TQXCheckBox *, bool, bool fromLoad) { QXCheckBox1ChangeData(fromLoad); };

    // Each pair of edits holds a cost as a percentage ("Is ... P" set) or as an amount: the edited
    // one becomes the source, the computation runs and the other one shows its new figure.
    const auto source = [this](const char *flag, bool percent, std::vector<const char *> shown) {
        // The handler outlives this function, so it holds its own copies. Storing flag and the
        // item names as plain pointers works because the calls below pass string literals.
        return [this, flag, percent, shown = std::move(shown)](TQXDoubleEdit *, double, bool fromLoad) {
            // Reload makes the partner edit read its new figure. Without this check that read
            // would count as an edit and turn the partner into the source.
            if (fromLoad)
                return;
            // Set before the calculation, so that Calc starts from the figure just typed. Entering
            // 2 in QXDoubleEdit30 sets "Is udrzba P" to true, and then "Udrzba H" is read back.
            if (TQXDataObject *d = GetData())
                d->SetBool(flag, percent);
            Recalculate();
            Reload(shown);
            ReloadTotals();
        };
    };
    QXDoubleEdit30->OnChangeData = source("Is udrzba P", true, {"Udrzba H"});
    QXDoubleEdit4->OnChangeData = source("Is udrzba P", false, {"Udrzba P"});
    // Both percentage edits belong to the same item, one in each management panel, so they share
    // the flag and the behaviour.
    for (TQXDoubleEdit *e : {QXDoubleEdit14, QXDoubleEdit29})
        e->OnChangeData = source("Is provoz P", true, {"Provoz H"});
    for (TQXDoubleEdit *e : {QXDoubleEdit5, QXDoubleEdit15})
        e->OnChangeData = source("Is provoz P", false, {"Udrzba H", "Provoz P"});
    QXDoubleEdit28->OnChangeData = source("Is pojisteni P", true, {"Udrzba H", "Pojisteni H"});
    QXDoubleEdit6->OnChangeData = source("Is pojisteni P", false, {"Udrzba H", "Pojisteni P"});
    // These values have no percentage or amount partner, so no flag is set; an edit goes straight
    // to the calculation.
    for (TQXDoubleEdit *e : {QXDoubleEdit7, QXDoubleEdit8, QXDoubleEdit1, QXDoubleEdit20, QXDoubleEdit9})
        e->OnChangeData = [this](TQXDoubleEdit *, double, bool fromLoad) {
            if (fromLoad)
                return;
            Recalculate();
            Reload({"Prijmy celkem", "Vynosy celkem", "Provoz H"});
            ReloadTotals();
        };
    QXIntEdit1->OnChangeData = [this](TQXIntEdit *, int64_t, bool fromLoad) {
        if (fromLoad)
            return;
        Recalculate();
        ReloadTotals();
    };
    // Takes over the handler QXIntEdit1 has at this moment, so the line must stay below the
    // assignment above.
    QXIntEdit2->OnChangeData = QXIntEdit1->OnChangeData;
    // QXDoubleEdit20 got its handler in the loop further up; moved before that loop, this line
    // would have nothing to take over.
    QXDoubleEdit13->OnChangeData = QXDoubleEdit20->OnChangeData;
    QXSelection1->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
        // Done before the fromLoad check, because a stored basis must show or hide the percentage
        // when the page opens. Value 2 is the fixed amount, which has no percentage.
        QXDoubleEdit14->setVisible(value != 2);
        if (fromLoad)
            return;
        Recalculate();
        Reload({"Provoz H"});
        ReloadTotals();
    };
    for (TQXRichText *text : {QXRichText1, DescriptionText})
        text->OnSetDefaultText = [this](TQXRichText *rich) {
            SetDefaultTextFromStore(GetData(), rich->Reference.ToCharPtr(), kIncomeTextContext);
        };
}

TQXReview *TFVynosTrhFrame::Review()
{
    return FrameOwnerReview(this);
}

// The type of the item is tested before it is read, so a review without an analysis gives null.
// The handlers pass that null on to the rent functions without checking it.
TQXDataObject *TFVynosTrhFrame::Analysis()
{
    TQXReview *review = Review();
    return review && review->Data.TestData("Analyza") == QX_DATAOBJECT ? review->Data.GetDataObject("Analyza")
                                                                         : nullptr;
}

// Falls back to index 0 when there is no parent object or when it does not carry the item.
uint32_t TFVynosTrhFrame::PartIndex()
{
    auto *parent = static_cast<TQXDataObject *>(GetParentData());
    return parent && parent->TestData("Part index") != 0 ? parent->GetDword("Part index") : 0;
}

// Goes through all widgets below Content, however deep, and re-reads each control bound to one of
// the items. Hidden controls are included, so they are up to date when shown later; an item
// without a control is skipped without effect.
void TFVynosTrhFrame::Reload(const std::vector<const char *> &items)
{
    for (QWidget *w : Content->findChildren<QWidget *>()) {
        // Labels and plain containers are no TQXWinControl and have no data reference, so the cast
        // filters them out.
        auto *control = dynamic_cast<TQXWinControl *>(w);
        if (!control)
            continue;
        for (const char *item : items)
            if (control->Reference == item)
                control->GetData();
    }
}

// Reads both the percentage and the amount of the paired costs, since the calculation may have
// rewritten either one. Tax and other costs are left out, as they are plain entries and not
// results.
void TFVynosTrhFrame::ReloadTotals()
{
    Reload({"Prijmy celkem", "Vynosy celkem", "Naklady celkem", "Zisk", "Cena", "Provoz H", "Udrzba H", "Udrzba P",
            "Pojisteni H", "Pojisteni P", "Provoz P"});
}

// Has to run whenever a sheet's height, a row or a panel's visibility changes, as the positions
// are set by hand and not by a Qt layout.
void TFVynosTrhFrame::Restack()
{
    // the sheets grow with their rows; the reason shows only with manual maintenance
    QXPanel1->resize(kIncomeWidth, QXSheet1->y() + QXSheet1->height() + 6);
    QXPanel6->resize(kIncomeWidth, QXSheet2->y() + QXSheet2->height() + 6);
    // Without the reason the panel ends below its first three rows: 24 + 24 + 25 = 73 pixels,
    // rounded up to 76 for a small margin.
    QXPanel2->resize(kIncomeWidth, QXRichText1->isHidden() ? 76 : QXRichText1->y() + QXRichText1->height() + 4);
    // These two panels have one permanent row and one that the variant may hide, so they are
    // fitted to their rows again each time.
    FitPanel(QXPanel5, {QXPanel5->findChild<QWidget *>(QStringLiteral("QXIntEdit2Row")), ResidualRow});
    FitPanel(QXPanel4, {QXPanel4->findChild<QWidget *>(QStringLiteral("QXDoubleEdit20Row")), RemainingLifeRow});
    // This list sets the order on the page, which differs from the order of creation: the yearly
    // profits follow the rents, and the plain costs stand before the maintenance. Stacking starts
    // at 4, and 8 pixels are added at the end.
    Content->resize(kIncomeWidth, StackPanels({QXPanel1, QXPanel6, QXPanel3, PlainPanel, QXPanel2, QXPanel7, QXPanel8,
                                               Panel19, Panel16, QXPanel5, QXPanel4, QXPanel9},
                                              4) +
                                      8);
}

// Known modes follow the table from IncomeLayoutFor. The others swap the detailed cost panels for
// PlainPanel and reduce the last panel to the value itself.
void TFVynosTrhFrame::UpdateFrame(int32_t mode, int32_t)
{
    Mode = mode;
    const TIncomeLayout l = IncomeLayoutFor(mode);
    // Must be in the order of the panel indices used by the layout, because the loop below pairs
    // the two arrays by position.
    TQXPanel *panels[ipPanelCount] = {QXPanel1, QXPanel2, QXPanel3, QXPanel4, QXPanel5,
                                      QXPanel6, QXPanel7, QXPanel8, Panel19};
    if (l.Known) {
        // Panels marked Keep are passed over, so they hold the visibility they had before this
        // call.
        for (int i = 0; i < ipPanelCount; ++i)
            if (l.Panels[i] != TShow::Keep)
                panels[i]->setVisible(l.Panels[i] == TShow::Show);
        // Has to be set before RecreateSheet below, which is when the column handler reads it.
        RateColumn = l.RateColumn;
        RemainingLifeRow->hide();  // the bank variants never show it
        ResidualRow->setVisible(!l.HideResidual);
        if (l.ManagementOfReproduction)
            QXLabel41->setText(ToQString("% z reprodukční ceny"_cz));
        // Zero means that the layout sets no minimum, and the 1.5 from BindControls stays in
        // force.
        if (l.MaintenanceMin > 0)
            QXDoubleEdit30->MinValue = l.MaintenanceMin;
    } else {
        // the plain variants' computation reads the cost expressions and writes only the value
        for (QWidget *p : {QXPanel2, QXPanel3, QXPanel7, QXPanel8, Panel19, Panel16})
            p->hide();
        PlainPanel->show();
        QXPanel9->findChild<QWidget *>(QStringLiteral("QXDoubleEdit9Row"))->hide();
        // Fits the panel to the value row, since the row for the renovation cost has just been
        // hidden. Restack places this panel but does not fit it.
        FitPanel(QXPanel9, {QXPanel9->findChild<QWidget *>(QStringLiteral("QXDoubleEdit12Row"))});
        RemainingLifeRow->show();
    }
    // Recreating the sheet applies the rate column's new visibility. It comes before Restack
    // because the sheet's height goes into the stacking.
    QXSheet1->RecreateSheet();
    Restack();
}

// Runs the calculation and leaves the page untouched, so each caller reloads the items it needs.
// Without a host method nothing happens.
void TFVynosTrhFrame::Recalculate()
{
    if (TQXMethod *method = FrameHostMethod(this)) {
        TQuickValues values;
        method->Calc(values);
    }
}

void TFVynosTrhFrame::QXSheet1DataChanged(int32_t row, int32_t col)
{
    TQXDataObject *line = QXSheet1->GetRowDataObject(row);
    if (!line)
        return;
    const TQXString role = ColumnRole(QXSheet1, col);
    // A new type brings the usual rent from the analysis; an edit in another column goes to
    // ConvertRentRow, which is told which figure was typed.
    if (role == "Typ")
        TakeUsualRent(*line, Analysis());
    else
        ConvertRentRow(*line, RentRole(role));
    // The other cells may hold derived figures and are cleared. The edited one is left out because
    // it already shows what was entered.
    for (int32_t c = 0; c < QXSheet1->GetColCnt(); ++c)
        if (c != col)
            QXSheet1->ClearAndRepaintCell(c, row);
    QXSheet1->RepaintLine(row);
    Recalculate();
    ReloadTotals();
    // the cell told the status bar before the row's derived rents were taken
    CallHook(&TQXConfig::DataChangedHook, this);
}

void TFVynosTrhFrame::QXSheet2DataChanged(int32_t row, int32_t col)
{
    TQXDataObject *line = QXSheet2->GetRowDataObject(row);
    const TQXString role = ColumnRole(QXSheet2, col);
    // A missing row or an edit in another column skips the row update, but the calculation below
    // still runs, so a typed profit counts as well.
    if (line && (role == "Vynosy" || role == "Naklady")) {
        YearRowChanged(*line);
        // The profit is the one cell that needs repainting here, so it is looked up by role and
        // the rest of the row is left alone.
        QXSheet2->ClearAndRepaintCell(Column(QXSheet2, "DZisk")->Index(), row);
    }
    Recalculate();
    Reload({"Zisk", "Cena"});
    CallHook(&TQXConfig::DataChangedHook, this);
}

void TFVynosTrhFrame::YearRowsChanged()
{
    // The rows are numbered before the refresh, so the sheet draws the new numbering and the
    // calculation finds it in the data.
    if (TQXDataObject *d = GetData())
        NumberYearRows(d->GetList("Zisky"));
    QXSheet2->Refresh();
    Recalculate();
    Reload({"Zisk", "Cena"});
}

// The state of the controls is set on loading as well, while the calculation runs just after a
// real click.
void TFVynosTrhFrame::QXCheckBox1ChangeData(bool fromLoad)
{
    const bool manual = QXCheckBox1->isChecked();
    ReasonLabel->setVisible(manual);
    QXRichText1->setVisible(manual);
    QXDoubleEdit4->setEnabled(manual);
    QXDoubleEdit30->setEnabled(manual);
    // Showing or hiding the reason changes the panel's height, so the panels below have to move
    // even while loading.
    Restack();
    if (fromLoad)
        return;
    // cleared, the computation sets the rate by the building's age
    Recalculate();
    Reload({"Udrzba H", "Udrzba P", "Pojisteni H"});
    ReloadTotals();
}

// Needs both the review and the frame's own data, and leaves the page as it is if either is
// missing.
void TFVynosTrhFrame::QXButton1Click()
{
    TQXReview *review = Review();
    TQXDataObject *d = GetData();
    if (!review || !d)
        return;
    // The part index and the future flag tell the function which floors are meant. The analysis
    // may be null.
    TakeOverFloors(*review, *d, PartIndex(), d->GetBool("IsFuture"), Analysis());
    // The rows were changed in the data and not through the sheet, so it is refreshed before the
    // totals are worked out.
    QXSheet1->Refresh();
    Recalculate();
    ReloadTotals();
    // the rows changed as an edit changes them: the status bar and the changed flag follow
    CallHook(&TQXConfig::DataChangedHook, this);
}

// Reprices the rows already present and so needs no review of its own. Without data the repricing
// is left out and the rest still runs.
void TFVynosTrhFrame::QXButton2Click()
{
    if (TQXDataObject *d = GetData())
        RepriceByAnalysis(d->GetList("Vynosy"), Analysis());
    QXSheet1->Refresh();
    Recalculate();
    ReloadTotals();
    // the rows changed as an edit changes them: the status bar and the changed flag follow
    CallHook(&TQXConfig::DataChangedHook, this);
}

namespace {

// Shared by both creators below. Bank is fixed when compiling, so the property type is looked up
// in the bank version alone. A missing widget owner, method or variant gives null.
template <bool Bank> TQXComponent *CreateIncomeFrame(TQXMethod *method, TQXComponent *owner)
{
    auto *form = dynamic_cast<QWidget *>(owner);
    if (!form || !method || !method->Variant)
        return nullptr;
    // apartment buildings are valued unit by unit on the document's unit overview
    if (Bank && IsUnitIncomeType(DocumentPropertyType(method->Review))) {
        // Attached before the frame is created, so the overview is in place when the other frame
        // is built. This path returns before the variant's number is put on the form.
        AttachUnitOverview(method);
        return CreateVynosTrhFrame2(method, owner);
    }
    SetOwnerVyhlaska(form, method->Variant->Number);
    // The frame gets no method here; it asks its host for one each time it recalculates.
    return CreateFrame<TFVynosTrhFrame>(form);
}

}  // namespace

// Builds the frame of this file whatever the property type is.
TQXComponent *CreateVynosTrhFrame(TQXMethod *method, TQXComponent *owner)
{
    return CreateIncomeFrame<false>(method, owner);
}

// For unit income types the result is the frame from CreateVynosTrhFrame2, so a caller must not
// assume a TFVynosTrhFrame.
TQXComponent *CreateBQVynosTrhFrame(TQXMethod *method, TQXComponent *owner)
{
    return CreateIncomeFrame<true>(method, owner);
}
