// The market income frame.
#include "MVynosTrhFrame.h"

#include "FrameContext.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "MPosudek.h"
#include "MVynosTrhFrame2.h"
#include "MarketIncome.h"
#include "MarketSheets.h"
#include "Posudek.h"
#include "PropertyTypes.h"
#include "QXButton.h"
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

#include <cstring>

namespace {

constexpr int kIncomeWidth = 780;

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
    return TRentColumn::Name;
}

template <class C> C *Control(const std::vector<TBuiltRow> &rows, size_t i)
{
    return static_cast<C *>(rows[i].Control);
}

void Disable(const std::vector<TBuiltRow> &rows, std::initializer_list<size_t> indexes)
{
    for (size_t i : indexes)
        rows[i].Control->setEnabled(false);
}

}  // namespace

TFVynosTrhFrame::TFVynosTrhFrame(QWidget *owner) : TQXMainFrame(owner)
{
    setObjectName(QStringLiteral("FVynosTrhFrame"));
    resize(kIncomeWidth + 20, 600);
    QXPageControl1 = MarketPageControl(this);
    Content = MarketScrollTab(QXPageControl1, "Zatřídění"_cz, kIncomeWidth);

    // 1. rented spaces
    QXPanel1 = FramePanel(Content, "QXPanel1", 0, kIncomeWidth, 190);
    FrameLabel(QXPanel1, "Výnosy z pronajatých prostor:"_cz, 8, 6, 0, true);
    QXButton2 = new TQXButton(QXPanel1);
    QXButton2->setObjectName(QStringLiteral("QXButton2"));
    QXButton2->setText(ToQString("Přepočítat údaje podle analýzy tržního nájemného"_cz));
    QXButton2->setGeometry(8, 26, 370, 24);
    QXButton1 = new TQXButton(QXPanel1);
    QXButton1->setObjectName(QStringLiteral("QXButton1"));
    QXButton1->setText(ToQString("Převzít údaje ze seznamu podlaží ve věcné hodnotě"_cz));
    QXButton1->setGeometry(386, 26, 370, 24);
    QXSheet1 = NewListSheet(QXPanel1, "QXSheet1", "Vynosy");
    QXSheet1->move(8, 56);
    AddColumns(QXSheet1, {{"Typ", "Typ", "Typ prostoru", gctSelection, 170},
                          {"Nazev", "Nazev", "Podlaží (popis)"_cz, gctEdit, 170},
                          {"Vymera", "Vymera", "Plocha [m2]", gctEdit, 80},
                          {"JCena", "JCena", "Nájem [Kč/(m2*rok)]"_cz, gctEdit, 90},
                          {"Najem", "Najem", "Nájem [Kč/měsíc]"_cz, gctEdit, 90},
                          {"Hodnota", "Hodnota", "Nájem [Kč/rok]"_cz, gctEdit, 90},
                          {"Urok", "Urok", "Kapitalizace", gctEdit, 70}});
    for (const char *role : {"Vymera", "JCena", "Najem", "Urok"}) {
        Column(QXSheet1, role)->DblDecimalPlaces = 2;
        Column(QXSheet1, role)->AllowedNaN = true;
    }
    Column(QXSheet1, "Hodnota")->DblDecimalPlaces = 2;

    // 2. profits by year
    QXPanel6 = FramePanel(Content, "QXPanel6", 0, kIncomeWidth, 170);
    FrameLabel(QXPanel6, "Výpočet zisku v jednotlivých letech:"_cz, 8, 6, 0, true);
    QLabel *note = FrameLabel(QXPanel6,
                             "(pokud je počet zadaných let menší než doba úročení uvažuje s posledním zadaným ziskem "
                             "jako konstatntním v dalších letech)"_cz,
                             8, 24, 760);
    note->setWordWrap(true);
    note->resize(760, 32);
    QXSheet2 = NewListSheet(QXPanel6, "QXSheet2", "Zisky");
    QXSheet2->move(8, 60);
    QXSheet2->SetExtraLineText("Poklepáním přidáte výpočet zisku v dalším roce ..."_cz);
    AddColumns(QXSheet2, {{"Nazev", "Nazev", "Rok", gctEdit, 90},
                          {"Vynosy", "Vynosy", "Výnosy"_cz, gctExpression, 150},
                          {"VynosyV", "Vynosy", "", gctExprResult, 100, "= % Kč "_cz},
                          {"Naklady", "Naklady", "Náklady"_cz, gctExpression, 150},
                          {"NakladyV", "Naklady", "", gctExprResult, 100, "= % Kč"_cz},
                          {"DZisk", "DZisk", "Zisk", gctEdit, 110}});
    for (const char *role : {"VynosyV", "NakladyV", "DZisk"})
        Column(QXSheet2, role)->DblDecimalPlaces = 2;

    // 3. income
    std::vector<TBuiltRow> income;
    QXPanel3 = RowPanel(
        Content, "QXPanel3",
        {{TRowKind::Double, "QXDoubleEdit2", "Prijmy celkem", "Výnosy z pronajatých prostor celkem:"_cz, "Kč"_cz, 2, 340, 130},
         {TRowKind::Double, "QXDoubleEdit1", "Procento pronajmuti", "Dosahované procento pronajmutí prostor:"_cz, "%", 2,
          340, 130},
         {TRowKind::Double, "QXDoubleEdit3", "Vynosy celkem", "Upravené výnosy z pronajatých prostor:"_cz, "Kč"_cz, 2, 340,
          130}},
        &income, kIncomeWidth);
    Disable(income, {0, 2});
    QXDoubleEdit1 = Control<TQXDoubleEdit>(income, 1);
    QXDoubleEdit1->MaxValue = 95;

    // 4. maintenance
    QXPanel2 = FramePanel(Content, "QXPanel2", 0, kIncomeWidth, 170);
    FrameLabel(QXPanel2, "Náklady:"_cz, 8, 6, 0, true);
    QXCheckBox1 = new TQXCheckBox(QXPanel2, "Is udrzba manual");
    QXCheckBox1->setObjectName(QStringLiteral("QXCheckBox1"));
    QXCheckBox1->setText(ToQString("Stanovit náklady na údržbu manuálně"_cz));
    QXCheckBox1->setGeometry(8, 26, 400, 20);
    FrameLabel(QXPanel2, "Náklady na údržbu, opravy a amortizaci:"_cz, 8, 53);
    QXDoubleEdit30 = new TQXDoubleEdit(QXPanel2, "Udrzba P");
    QXDoubleEdit30->setObjectName(QStringLiteral("QXDoubleEdit30"));
    QXDoubleEdit30->DecimalPlaces = 2;
    QXDoubleEdit30->MinValue = 1.5;
    QXDoubleEdit30->MaxValue = 100;
    QXDoubleEdit30->setGeometry(340, 50, 60, 20);
    FrameLabel(QXPanel2, "% z reprodukční ceny"_cz, 406, 53);
    QXDoubleEdit4 = new TQXDoubleEdit(QXPanel2, "Udrzba H");
    QXDoubleEdit4->setObjectName(QStringLiteral("QXDoubleEdit4"));
    QXDoubleEdit4->DecimalPlaces = 2;
    QXDoubleEdit4->setGeometry(540, 50, 130, 20);
    FrameLabel(QXPanel2, "Kč"_cz, 676, 53);
    ReasonLabel = FrameLabel(QXPanel2, "Zdůvodnění úpravy nákladů na údržbu:"_cz, 8, 78);
    QXRichText1 = new TQXRichText(QXPanel2, "Popis nakladu");
    QXRichText1->setObjectName(QStringLiteral("QXRichText1"));
    QXRichText1->setToolTip(ToQString(
        "(zhodnocení kvality zástavby z hlediska možnosti jejího využití v případě její nutné realizace, investice "
        "vyvolané změnou využití nemovitosti v příštích obdobích, specifikace stavebních úprav)"_cz));
    QXRichText1->setProperty("Context", kIncomeTextContext);
    QXRichText1->setGeometry(8, 96, 760, 70);

    // 5. management cost on a chosen basis
    QXPanel7 = FramePanel(Content, "QXPanel7", 0, kIncomeWidth, 26);
    FrameLabel(QXPanel7, "Náklady na správu nemovitosti:"_cz, 8, 5);
    QXDoubleEdit14 = new TQXDoubleEdit(QXPanel7, "Provoz P");
    QXDoubleEdit14->setObjectName(QStringLiteral("QXDoubleEdit14"));
    QXDoubleEdit14->DecimalPlaces = 2;
    QXDoubleEdit14->setGeometry(340, 2, 60, 20);
    QXSelection1 = new TQXSelection(QXPanel7, "Provoz D");
    QXSelection1->setObjectName(QStringLiteral("QXSelection1"));
    QXSelection1->setGeometry(406, 2, 150, 20);
    QXSelection1->OnSetParams = [](TQXSelection *s) { s->SetParams(kProvozBasis); };
    QXDoubleEdit15 = new TQXDoubleEdit(QXPanel7, "Provoz H");
    QXDoubleEdit15->setObjectName(QStringLiteral("QXDoubleEdit15"));
    QXDoubleEdit15->DecimalPlaces = 2;
    QXDoubleEdit15->setGeometry(562, 2, 130, 20);
    FrameLabel(QXPanel7, "Kč"_cz, 698, 5);

    // 6. management cost from the income
    QXPanel8 = FramePanel(Content, "QXPanel8", 0, kIncomeWidth, 26);
    FrameLabel(QXPanel8, "Náklady na správu nemovitosti:"_cz, 8, 5);
    QXDoubleEdit29 = new TQXDoubleEdit(QXPanel8, "Provoz P");
    QXDoubleEdit29->setObjectName(QStringLiteral("QXDoubleEdit29"));
    QXDoubleEdit29->DecimalPlaces = 2;
    QXDoubleEdit29->setGeometry(340, 2, 60, 20);
    QXLabel41 = FrameLabel(QXPanel8, "% z hrubého nájemného"_cz, 406, 5, 150);
    QXDoubleEdit5 = new TQXDoubleEdit(QXPanel8, "Provoz H");
    QXDoubleEdit5->setObjectName(QStringLiteral("QXDoubleEdit5"));
    QXDoubleEdit5->DecimalPlaces = 2;
    QXDoubleEdit5->setGeometry(562, 2, 130, 20);
    FrameLabel(QXPanel8, "Kč"_cz, 698, 5);

    // 7. insurance, tax, other costs
    Panel19 = FramePanel(Content, "Panel19", 0, kIncomeWidth, 100);
    FrameLabel(Panel19, "Pojištění nemovitosti:"_cz, 8, 5);
    QXDoubleEdit28 = new TQXDoubleEdit(Panel19, "Pojisteni P");
    QXDoubleEdit28->setObjectName(QStringLiteral("QXDoubleEdit28"));
    QXDoubleEdit28->DecimalPlaces = 2;
    QXDoubleEdit28->setGeometry(340, 2, 60, 20);
    FrameLabel(Panel19, "% z reprodukční ceny"_cz, 406, 5);
    QXDoubleEdit6 = new TQXDoubleEdit(Panel19, "Pojisteni H");
    QXDoubleEdit6->setObjectName(QStringLiteral("QXDoubleEdit6"));
    QXDoubleEdit6->DecimalPlaces = 2;
    QXDoubleEdit6->setGeometry(562, 2, 130, 20);
    FrameLabel(Panel19, "Kč"_cz, 698, 5);
    std::vector<TBuiltRow> costs;
    TQXPanel *costRows = RowPanel(
        Panel19, "Panel20",
        {{TRowKind::Double, "QXDoubleEdit7", "Dan H", "Daň z nemovitosti:"_cz, "Kč"_cz, 2, 562, 130},
         {TRowKind::Double, "QXDoubleEdit8", "Ostatni H", "Ostatní náklady:"_cz, "Kč"_cz, 2, 562, 130},
         {TRowKind::Double, "QXDoubleEdit10", "Naklady celkem", "Náklady celkem:"_cz, "Kč"_cz, 2, 562, 130}},
        &costs, kIncomeWidth);
    costRows->move(0, 26);
    Panel19->resize(kIncomeWidth, 26 + costRows->height());
    QXDoubleEdit7 = Control<TQXDoubleEdit>(costs, 0);
    QXDoubleEdit8 = Control<TQXDoubleEdit>(costs, 1);
    Disable(costs, {2});

    // 8. net rent
    std::vector<TBuiltRow> net;
    Panel16 = RowPanel(Content, "Panel16",
                       {{TRowKind::Double, "QXDoubleEdit11", "Zisk", "Čisté roční nájemné:"_cz, "Kč"_cz, 2, 562, 130}},
                       &net, kIncomeWidth);
    Disable(net, {0});

    // 9. interest period
    std::vector<TBuiltRow> period;
    QXPanel5 = RowPanel(
        Content, "QXPanel5",
        {{TRowKind::Word, "QXIntEdit2", "Doba uroceni", "Doba úročení:"_cz, "let", 0, 562, 60},
         {TRowKind::Double, "QXDoubleEdit13", "Zbytek", "Předpokládaná cena zbytku v roce n:"_cz, "Kč"_cz, 2, 562, 130}},
        &period, kIncomeWidth);
    QXIntEdit2 = Control<TQXIntEdit>(period, 0);
    QXDoubleEdit13 = Control<TQXDoubleEdit>(period, 1);
    ResidualRow = period[1].Panel;

    // 10. capitalisation
    std::vector<TBuiltRow> rate;
    QXPanel4 = RowPanel(
        Content, "QXPanel4",
        {{TRowKind::Double, "QXDoubleEdit20", "Urok", "Míra kapitalizace pro výpočet výnosové hodnoty:"_cz, "%", 2, 562,
          60},
         {TRowKind::Word, "QXIntEdit1", "Doba pronajmuti", "Zbývající životnost stavby pro výpočet výnosové hodnoty:"_cz,
          "let", 0, 562, 60}},
        &rate, kIncomeWidth);
    QXDoubleEdit20 = Control<TQXDoubleEdit>(rate, 0);
    QXDoubleEdit20->MinValue = 4;
    QXDoubleEdit20->MaxValue = 100;
    QXIntEdit1 = Control<TQXIntEdit>(rate, 1);
    RemainingLifeRow = rate[1].Panel;
    RemainingLifeRow->hide();

    // the plain variants' costs: the items their computation reads
    std::vector<TBuiltRow> plain;
    PlainPanel = RowPanel(
        Content, "PlainPanel",
        {{TRowKind::Double, "PlainRent", "Proc pronajmuti", "Dosahované procento pronajmutí prostor:"_cz, "%", 2, 340, 130},
         {TRowKind::Expression, "PlainProvoz", "Provoz", "Náklady na správu nemovitosti:"_cz, "Kč"_cz, 2, 340, 220},
         {TRowKind::Expression, "PlainUdrzba", "Udrzba", "Náklady na údržbu, opravy a amortizaci:"_cz, "Kč"_cz, 2, 340,
          220},
         {TRowKind::Expression, "PlainPojisteni", "Pojisteni", "Pojištění nemovitosti:"_cz, "Kč"_cz, 2, 340, 220},
         {TRowKind::Expression, "PlainDan", "Dan", "Daň z nemovitosti:"_cz, "Kč"_cz, 2, 340, 220},
         {TRowKind::Expression, "PlainOstatni", "Ostatni naklady", "Ostatní náklady:"_cz, "Kč"_cz, 2, 340, 220},
         {TRowKind::Expression, "PlainUvedeni", "Uvedeni do stavu", "Náklady na uvedení do pronajímatelného stavu:"_cz,
          "Kč"_cz, 2, 340, 220}},
        &plain, kIncomeWidth);
    PlainPanel->hide();

    // 11. the income value
    std::vector<TBuiltRow> value;
    QXPanel9 = RowPanel(
        Content, "QXPanel9",
        {{TRowKind::Double, "QXDoubleEdit9", "Uvedeni do stavu H", "Náklady na uvedení do pronajímatelného stavu:"_cz,
          "Kč"_cz, 2, 562, 130},
         {TRowKind::Double, "QXDoubleEdit12", "Cena", "Výnosová hodnota:"_cz, "Kč"_cz, 2, 562, 130}},
        &value, kIncomeWidth);
    QXDoubleEdit9 = Control<TQXDoubleEdit>(value, 0);
    Disable(value, {1});

    // "Popis"
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("FTextEditorFrame1"));
    DescriptionText = FillTextPage(this, page, "Popis", kIncomeTextContext);
    QXPageControl1->addTab(page, QStringLiteral("Popis"));

    // events
    TQXSheetEvents &rents = QXSheet1->Events();
    TQXSheetEvents &years = QXSheet2->Events();
    rents.OnSelectionSetParams = [](TQXSheet *, int32_t, int32_t, const TQXString &, const SelItem *&table) {
        table = GetIncomeUseKinds();
    };
    rents.OnDataChanged = [this](TQXSheet *, int32_t row, int32_t col, const TQXString &) {
        QXSheet1DataChanged(row, col);
    };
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
        if (ColumnRole(s, col) == "Urok")
            visible = RateColumn;
    };
    years.OnEditControlEnable = [](TQXSheet *s, int32_t, eEnableCell &state, const TQXString &, int32_t col) {
        const TQXString role = ColumnRole(s, col);
        if (role == "Nazev" || role == "DZisk")
            state = ecEnabled;
    };
    years.OnDataChanged = [this](TQXSheet *, int32_t row, int32_t col, const TQXString &) {
        QXSheet2DataChanged(row, col);
    };
    years.OnLineInserted = [this](TQXSheet *, TQXDataObject *, TQXDataObject *, int32_t) { YearRowsChanged(); };
    years.OnLineDeleted = [this](TQXSheet *, int32_t, TQXDataObject *) { YearRowsChanged(); };

    QXButton1->OnClick = [this](TQXButton *) { QXButton1Click(); };
    QXButton2->OnClick = [this](TQXButton *) { QXButton2Click(); };
    QXCheckBox1->OnChangeData = [this](TQXCheckBox *, bool, bool fromLoad) { QXCheckBox1ChangeData(fromLoad); };

    const auto data = [this]() { return GetData(); };
    QXDoubleEdit30->OnChangeData = [this, data](TQXDoubleEdit *, double value, bool fromLoad) {
        UpdateReproductionCost();
        if (fromLoad) {
            if (TQXDataObject *d = data())
                d->SetDouble("Udrzba H", d->GetDouble("Reprodukci cena") * value / 100);
        } else {
            if (TQXDataObject *d = data())
                d->SetBool("Is udrzba P", true);
            Recalculate();
        }
        Reload({"Udrzba H"});
        ReloadTotals();
    };
    QXDoubleEdit4->OnChangeData = [this, data](TQXDoubleEdit *, double, bool fromLoad) {
        if (fromLoad)
            return;
        if (TQXDataObject *d = data())
            d->SetBool("Is udrzba P", false);
        Recalculate();
        Reload({"Udrzba P"});
        ReloadTotals();
    };
    for (TQXDoubleEdit *e : {QXDoubleEdit14, QXDoubleEdit29})
        e->OnChangeData = [this, data](TQXDoubleEdit *, double, bool) {
            UpdateReproductionCost();
            if (TQXDataObject *d = data())
                d->SetBool("Is provoz P", true);
            Recalculate();
            Reload({"Provoz H"});
            ReloadTotals();
        };
    for (TQXDoubleEdit *e : {QXDoubleEdit5, QXDoubleEdit15})
        e->OnChangeData = [this, data](TQXDoubleEdit *, double, bool fromLoad) {
            if (fromLoad)
                return;
            if (TQXDataObject *d = data())
                d->SetBool("Is provoz P", false);
            Recalculate();
            Reload({"Udrzba H", "Provoz P"});
            ReloadTotals();
        };
    QXDoubleEdit28->OnChangeData = [this, data](TQXDoubleEdit *, double, bool fromLoad) {
        UpdateReproductionCost();
        if (fromLoad)
            return;
        if (TQXDataObject *d = data())
            d->SetBool("Is pojisteni P", true);
        Recalculate();
        Reload({"Udrzba H", "Pojisteni H"});
        ReloadTotals();
    };
    QXDoubleEdit6->OnChangeData = [this, data](TQXDoubleEdit *, double, bool fromLoad) {
        UpdateReproductionCost();
        if (fromLoad)
            return;
        if (TQXDataObject *d = data())
            d->SetBool("Is pojisteni P", false);
        Recalculate();
        Reload({"Udrzba H", "Pojisteni P"});
        ReloadTotals();
    };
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
    QXIntEdit2->OnChangeData = QXIntEdit1->OnChangeData;
    QXDoubleEdit13->OnChangeData = QXDoubleEdit20->OnChangeData;
    QXSelection1->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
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
    Restack();
}

TQXReview *TFVynosTrhFrame::Review()
{
    return FrameOwnerReview(this);
}

TQXDataObject *TFVynosTrhFrame::Analysis()
{
    TQXReview *review = Review();
    return review && review->Data.TestData("Analyza") == QX_DATAOBJECT ? review->Data.GetDataObject("Analyza")
                                                                         : nullptr;
}

uint32_t TFVynosTrhFrame::PartIndex()
{
    auto *parent = static_cast<TQXDataObject *>(GetParentData());
    return parent && parent->TestData("Part index") != 0 ? parent->GetDword("Part index") : 0;
}

void TFVynosTrhFrame::Reload(std::initializer_list<const char *> items)
{
    for (QWidget *w : Content->findChildren<QWidget *>()) {
        auto *control = dynamic_cast<TQXWinControl *>(w);
        if (!control)
            continue;
        for (const char *item : items)
            if (control->Reference == item)
                control->GetData();
    }
}

void TFVynosTrhFrame::ReloadTotals()
{
    Reload({"Prijmy celkem", "Vynosy celkem", "Naklady celkem", "Zisk", "Cena", "Provoz H", "Udrzba H", "Udrzba P",
            "Pojisteni H", "Pojisteni P", "Provoz P"});
}

void TFVynosTrhFrame::Restack()
{
    // the sheets grow with their rows; the reason shows only with manual maintenance
    QXPanel1->resize(kIncomeWidth, QXSheet1->y() + QXSheet1->height() + 6);
    QXPanel6->resize(kIncomeWidth, QXSheet2->y() + QXSheet2->height() + 6);
    QXPanel2->resize(kIncomeWidth, QXRichText1->isHidden() ? 76 : QXRichText1->y() + QXRichText1->height() + 4);
    FitPanel(QXPanel5, {QXPanel5->findChild<QWidget *>(QStringLiteral("QXIntEdit2Row")), ResidualRow});
    FitPanel(QXPanel4, {QXPanel4->findChild<QWidget *>(QStringLiteral("QXDoubleEdit20Row")), RemainingLifeRow});
    Content->resize(kIncomeWidth, StackPanels({QXPanel1, QXPanel6, QXPanel3, PlainPanel, QXPanel2, QXPanel7, QXPanel8,
                                               Panel19, Panel16, QXPanel5, QXPanel4, QXPanel9},
                                              4) +
                                      8);
}

void TFVynosTrhFrame::UpdateFrame(int32_t mode, int32_t)
{
    Mode = mode;
    const TIncomeLayout l = IncomeLayoutFor(mode);
    TQXPanel *panels[ipPanelCount] = {QXPanel1, QXPanel2, QXPanel3, QXPanel4, QXPanel5,
                                      QXPanel6, QXPanel7, QXPanel8, Panel19};
    if (l.Known) {
        for (int i = 0; i < ipPanelCount; ++i)
            if (l.Panels[i] != TShow::Keep)
                panels[i]->setVisible(l.Panels[i] == TShow::Show);
        RateColumn = l.RateColumn;
        RemainingLifeRow->hide();  // the bank variants never show it
        ResidualRow->setVisible(!l.HideResidual);
        if (l.ManagementOfReproduction)
            QXLabel41->setText(ToQString("% z reprodukční ceny"_cz));
        if (l.MaintenanceMin > 0)
            QXDoubleEdit30->MinValue = l.MaintenanceMin;
    } else {
        // the plain variants' computation reads the cost expressions and writes only the value
        for (QWidget *p : {QXPanel2, QXPanel3, QXPanel7, QXPanel8, Panel19, Panel16})
            p->hide();
        PlainPanel->show();
        QXPanel9->findChild<QWidget *>(QStringLiteral("QXDoubleEdit9Row"))->hide();
        FitPanel(QXPanel9, {QXPanel9->findChild<QWidget *>(QStringLiteral("QXDoubleEdit12Row"))});
        RemainingLifeRow->show();
    }
    QXSheet1->RecreateSheet();
    Restack();
}

void TFVynosTrhFrame::UpdateReproductionCost()
{
    if (TQXDataObject *d = GetData())
        d->SetDouble("Reprodukci cena", SumReproductionCost());
}

double TFVynosTrhFrame::SumReproductionCost()
{
    return ::SumReproductionCost(Review(), PartIndex(), Future);
}

void TFVynosTrhFrame::SetFutureState(TQXMethod *method, bool isFuture)
{
    Future = isFuture;
    UpdateReproductionCost();
    if (method) {
        TQuickValues values;
        method->Calc(values);
    }
    for (TQXDoubleEdit *e : {QXDoubleEdit14, QXDoubleEdit28, QXDoubleEdit29, QXDoubleEdit30}) {
        e->GetData();
        if (e->OnChangeData)
            e->OnChangeData(e, GetData() ? GetData()->GetDouble(e->Reference.ToCharPtr()) : 0, false);
    }
}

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
    if (role == "Typ")
        TakeUsualRent(*line, Analysis());
    else
        ConvertRentRow(*line, RentRole(role));
    for (int32_t c = 0; c < QXSheet1->GetColCnt(); ++c)
        if (c != col)
            QXSheet1->ClearAndRepaintCell(c, row);
    QXSheet1->RepaintLine(row);
    Recalculate();
    ReloadTotals();
}

void TFVynosTrhFrame::QXSheet2DataChanged(int32_t row, int32_t col)
{
    TQXDataObject *line = QXSheet2->GetRowDataObject(row);
    const TQXString role = ColumnRole(QXSheet2, col);
    if (line && (role == "Vynosy" || role == "Naklady")) {
        YearRowChanged(*line);
        QXSheet2->ClearAndRepaintCell(Column(QXSheet2, "DZisk")->Index(), row);
    }
    Recalculate();
    Reload({"Zisk", "Cena"});
}

void TFVynosTrhFrame::YearRowsChanged()
{
    if (TQXDataObject *d = GetData())
        NumberYearRows(d->GetList("Zisky"));
    QXSheet2->Refresh();
    Recalculate();
    Reload({"Zisk", "Cena"});
}

void TFVynosTrhFrame::QXCheckBox1ChangeData(bool)
{
    TQXDataObject *d = GetData();
    const bool manual = QXCheckBox1->isChecked();
    if (d && !manual) {
        d->SetDouble("Udrzba P", 3.0);
        if (dynamic_cast<TFPosudek *>(OwnerForm(this))) {
            d->SetDouble("Udrzba P", MaintenanceByAge(ValuedBuildingAge(Review())));
            d->SetBool("Is udrzba P", true);
        }
    }
    ReasonLabel->setVisible(manual);
    QXRichText1->setVisible(manual);
    QXDoubleEdit4->setEnabled(manual);
    QXDoubleEdit30->setEnabled(manual);
    Restack();
    Recalculate();
    Reload({"Udrzba H", "Udrzba P", "Pojisteni H"});
    ReloadTotals();
}

void TFVynosTrhFrame::QXButton1Click()
{
    TQXReview *review = Review();
    TQXDataObject *d = GetData();
    if (!review || !d)
        return;
    TakeOverFloors(*review, *d, PartIndex(), Future, Analysis());
    QXSheet1->Refresh();
    Recalculate();
    ReloadTotals();
}

void TFVynosTrhFrame::QXButton2Click()
{
    if (TQXDataObject *d = GetData())
        RepriceByAnalysis(d->GetList("Vynosy"), Analysis());
    QXSheet1->Refresh();
    Recalculate();
    ReloadTotals();
}

namespace {

template <bool Bank> TQXComponent *CreateIncomeFrame(TQXMethod *method, TQXComponent *owner)
{
    auto *form = dynamic_cast<QWidget *>(owner);
    if (!form || !method || !method->Variant)
        return nullptr;
    // apartment buildings are valued unit by unit on the document's unit overview
    if (Bank && IsUnitIncomeType(DocumentPropertyType(method->Review))) {
        AttachUnitOverview(method);
        return CreateVynosTrhFrame2(method, owner);
    }
    SetOwnerVyhlaska(form, method->Variant->Number);
    auto *frame = CreateFrame<TFVynosTrhFrame>(form);
    if (Bank)
        frame->SetFutureState(method, method->Data.GetBool("IsFuture"));
    return frame;
}

}  // namespace

TQXComponent *CreateVynosTrhFrame(TQXMethod *method, TQXComponent *owner)
{
    return CreateIncomeFrame<false>(method, owner);
}

TQXComponent *CreateBQVynosTrhFrame(TQXMethod *method, TQXComponent *owner)
{
    return CreateIncomeFrame<true>(method, owner);
}
