// The comparative frame.
#include "MPorovTrhFrame.h"

#include "CellTable.h"
#include "ComparablesCommands.h"
#include "Comparative.h"
#include "FrameContext.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "MPorovTrhFrame2.h"
#include "MPorovTrhItem.h"
#include "MPosudek.h"
#include "MarketIncome.h"
#include "MarketSheets.h"
#include "PorovTrh.h"
#include "Posudek.h"
#include "PropertyTypes.h"
#include "QXButton.h"
#include "QXComDef.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDate.h"
#include "QXDoubleEdit.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXRegReviewHierarchy.h"
#include "QXRichText.h"
#include "QXTextPage.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "QuickValues.h"
#include "RPForm.h"
#include "SheetColumns.h"
#include "VecnaThu.h"
#include "XsdRichText.h"
#include "volby.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 760;

// The first number is the value stored as "Typ srovnani", on which QXSelection1ChangeData
// branches: 1 compares by "OP", 2 by words alone and anything else by "Plocha". The numbers are
// document data and must not be renumbered.
const SelItem kBases[] = {
    {0, "na základě započitatelné plochy"_cz, nullptr, -1},
    {1, "na základě obestavěného prostoru"_cz, nullptr, -1},
    {2, "pouze slovně"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};
// The shorter tables reuse the rows of kBases, so numbers and texts agree in all variants. Each
// needs its own end row.
const SelItem kBasesCommercial[] = {kBases[0], kBases[1], {SEL_TABLE_END, nullptr, nullptr, -1}};
const SelItem kBasesPlain[] = {kBases[0], {SEL_TABLE_END, nullptr, nullptr, -1}};

using K = TCellKind;

// A row of a caption, an edit bound to item and a unit, a widget of its own so that the layouts
// hide the three together.
TCellRow EditRow(TCellKind kind, const char *name, const char *caption, const char *item, const char *unit,
                 int width = 130, int decimals = 2)
{
    // The caption may take 260 and the control starts at 270, so the controls of stacked rows line
    // up.
    return {.Height = 24,
            .Cells = {{kind, name, item, caption, 270, width, unit, decimals}},
            .TextY = 4,
            .Widget = TCellRowWidget::Plain,
            .CaptionWidth = 260};
}

TCellRow Heading(const char *text, int height = 24)
{
    return {.Height = height, .Cells = {{K::Heading, nullptr, nullptr, text}}, .TextY = 4};
}

// The comparables with a column per coefficient.
void ComparablesColumns(TQXSheet *sheet)
{
    // There is no line for adding in the list itself; comparables come in through AddButtonClick
    // and AddDBButtonClick.
    sheet->SetShowExtraLine(false);
    AddColumns(sheet, {{"Nazev", "Nazev", "Název"_cz, gctStatic, 130},
                       {"Cena", "Cena", "Cena", gctStatic, 90},
                       {"Plocha", "Plocha", "Plocha", gctStatic, 60},
                       {"JCena", "JCena", "Jedn. cena", gctStatic, 70}});
    // The columns for the largest possible number of coefficients are made once, and
    // CoefficientCountChanged later shows as many as are defined. Roles count from 1 and list
    // positions from 0, so "K3" is bound to "Koeficienty.#2.Hodnota".
    for (int n = 1; n <= kMaxCoefficients; ++n) {
        const std::string k = "K" + std::to_string(n);
        const std::string item = "Koeficienty.#" + std::to_string(n - 1) + ".Hodnota";
        AddColumns(sheet, {{k.c_str(), item.c_str(), k.c_str(), gctEdit, 36}});
        Column(sheet, k.c_str())->DblDecimalPlaces = 2;
        Column(sheet, k.c_str())->ContentAlignment = almCenter;
        Column(sheet, k.c_str())->CaptionAlignment = almCenter;
    }
    AddColumns(sheet, {{"KC", "KC", "KC", gctEdit, 40}, {"UCena", "UCena", "Upravená cena"_cz, gctStatic, 90}});
    Column(sheet, "Plocha")->DblDecimalPlaces = 1;
    Column(sheet, "JCena")->DblDecimalPlaces = 2;
    Column(sheet, "KC")->DblDecimalPlaces = 2;
    // A comparable may have no unit price, KC or adjusted price yet, so these cells accept an
    // empty number.
    for (const char *role : {"JCena", "UCena", "KC"})
        Column(sheet, role)->AllowedNaN = true;
}

// A rounded line between the groups of panels.
TQXPanel *Separator(QWidget *parent, const char *name)
{
    TQXPanel *panel = FramePanel(parent, name, 0, kWidth, 12);
    auto *line = new QFrame(panel);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(8, 5, kWidth - 16, 2);
    return panel;
}

// The number of a coefficient column ("K1" ... "K12"), 0 for any other column.
int CoefficientColumn(const TQXString &role)
{
    // "K1" gives 1 and "K12" gives 12. "KC" also starts with K but holds the combined value, so it
    // gives 0 like "Cena". The length is tested first, because the characters are read directly.
    return role.Length() >= 2 && role.ToCharPtr()[0] == 'K' && role != "KC" ? std::atoi(role.ToCharPtr() + 1) : 0;
}

// Moves the given widgets to the front and keeps the order of the rest: panels 1 to 13 with {10,
// 11} become 10, 11, 1 to 9, 12, 13. Calling it again with the same widgets changes nothing.
void PlaceFirst(std::vector<QWidget *> &order, std::initializer_list<QWidget *> first)
{
    std::vector<QWidget *> rest;
    for (QWidget *w : order)
        if (std::find(first.begin(), first.end(), w) == first.end())
            rest.push_back(w);
    order.assign(first.begin(), first.end());
    order.insert(order.end(), rest.begin(), rest.end());
}

}  // namespace

// The order of the steps matters: the panels create the controls under their names, BindControls
// finds them by those names, and the Connect methods then use the bound pointers. The layout for
// the property's group is left to UpdateFrame.
TFPorovTrhFrame::TFPorovTrhFrame(QWidget *owner, TQXMethod *method) : TQXMainFrame(owner), FMethod(method)
{
    setObjectName(QStringLiteral("FPorovTrhFrame"));
    resize(kWidth + 20, 600);
    QXPageControl1 = MarketPageControl(this);
    Content = MarketScrollTab(QXPageControl1, "Zatřídění"_cz, kWidth);

    QXPanel1 = CellPanel(Content, "QXPanel1", kWidth,
                         {Heading("Oceňovaná nemovitost"_cz), EditRow(K::String, "QXStringEdit1", "Lokalita:", "Lokalita", nullptr, 360),
                          EditRow(K::String, "QXStringEdit2", "Stručný popis:"_cz, "Popis", nullptr, 360)},
                         100);
    QXButton11 = MarketButton(QXPanel1, "QXButton11", "Převzít z ocenění"_cz, 640, 24, 110);
    QXButton12 = MarketButton(QXPanel1, "QXButton12", "Převzít z ocenění"_cz, 640, 48, 110);
    QXButton13 = MarketButton(QXPanel1, "QXButton13", "Převzít z ocenění"_cz, 640, 72, 110);

    QXPanel2 = CellPanel(Content, "QXPanel2", kWidth,
                         {{.Height = 24,
                           .Cells = {{K::Text, "QXLabel4", nullptr, "Započitatelná plocha stavby:"_cz, 8, 260},
                                     {K::Double, "QXDoubleEdit1", "Plocha", nullptr, 270, 130, "m2"}},
                           .TextY = 4,
                           .Widget = TCellRowWidget::Plain},
                          EditRow(K::Double, "QXDoubleEdit2", "Plocha pozemku:", "Vymera", "m2", 130, 0),
                          EditRow(K::Double, "QXDoubleEdit3", "Zastavěná plocha:"_cz, "Zastavena plocha", "m2")},
                         124);
    // the box stands beside the rows, not in one: the land layout hides the first of them
    AddCellRows(QXPanel2, 0,
                {{0, {{K::Check, "QXCheckBox2", "Plochy automaticky", "Přebírat plochy z odhadu automaticky"_cz, 450, 300}}}});
    // These rows start at 72, below the three rows of 24 above. They are added separately because
    // the check box has to be placed beside the first rows, outside their widgets.
    AddCellRows(QXPanel2, 72,
                {EditRow(K::Double, "QXDoubleEdit4", "Obestavěný prostor:"_cz, "OP", "m3"),
                 EditRow(K::String, "QXStringEdit4", "Dispozice:", "Dispozice", nullptr)});
    QXPanel3 = CellPanel(Content, "QXPanel3", kWidth,
                         {EditRow(K::String, "QXStringEdit3", "Podlaží:"_cz, "Podlazi", nullptr),
                          EditRow(K::String, "QXStringEdit5", "Typ stavby:", "Typ stavby", nullptr)},
                         50);

    QXPanel4 = Separator(Content, "QXPanel4");

    // the predefined coefficient sets are offered by no layout of today
    QXPanel5 = CellPanel(
        Content, "QXPanel5", kWidth,
        {{.Height = 24,
          .Cells = {{K::Heading, nullptr, nullptr, "Definice koeficientů použitých pro srovnání"_cz},
           {K::Text, "PredefinedLabel", nullptr, "Předdefinované:"_cz, 400},
           {K::Button, "QXButton1", nullptr, "Předdefinované koeficienty"_cz, 480, 160},
           {K::Button, "QXButton2", nullptr, "Jednotka", 480, 70},
           {K::Button, "QXButton3", nullptr, "Pozemek", 560, 70},
           {K::Button, "QXButton4", nullptr, "1", 640, 30},
           {K::Button, "QXButton5", nullptr, "2", 680, 30},
           {K::Button, "QXButton6", nullptr, "3", 720, 30}},
          .TextY = 4,
          .ControlY = 0},
         {.Height = 0,
          .Cells = {{K::Sheet, "QXSheet1", "Koeficienty"},
                    {.Kind = K::Note,
                     .Text = "* První dva koeficienty jsou vzhledem k jejich roli ve výpočtu porovnávací metody "
                             "neměnné. Nedají se upravit jejich názvy ani odstranit."_cz,
                     .X = 360,
                     .Width = 380,
                     .Height = 60}},
          .TextY = 6,
          .ControlY = 0}},
        200);
    // The sheet is fetched here and not in BindControls because its columns are added right away.
    QXSheet1 = Cell<TQXSheet>(QXPanel5, "QXSheet1");
    QXSheet1->SetExtraLineText("Poklepáním přidáte další koeficient..."_cz);
    // the add line says what it adds; a grid-style line would show empty cells only
    QXSheet1->SetExtraLineStyle(elsTable);
    // The Id is shown but not edited; the name is the editable part of a definition.
    AddColumns(QXSheet1, {{"Id", "Id", "K", gctStatic, 30}, {"Nazev", "Nazev", "Název koeficientu"_cz, gctEdit, 300}});
    Column(QXSheet1, "Id")->ContentAlignment = almCenter;

    QXPanel6 = CellPanel(Content, "QXPanel6", kWidth,
                         {Heading("Srovnatelné nemovitosti"_cz), {.Height = 0, .Cells = {{K::Sheet, "QXSheet2", "Seznam"}}, .ControlY = 0}},
                         120);
    QXSheet2 = Cell<TQXSheet>(QXPanel6, "QXSheet2");
    ComparablesColumns(QXSheet2);

    QXPanel7 = CellPanel(Content, "QXPanel7", kWidth,
                         {{.Height = 32,
                           .Cells = {{K::Button, "AddButton", nullptr, "Přidat nemovitost"_cz, 8, 170},
                                     {K::Button, "AddDBButton", nullptr, "Přidat nemovitost z databáze"_cz, 186, 200},
                                     {K::Button, "DelButton", nullptr, "Odebrat nemovitost", 394, 170},
                                     {K::Button, "EditButton", nullptr, "Upravit nemovitost", 572, 170}},
                           .ControlY = 4},
                          EditRow(K::Double, "QXDoubleEdit8", "Variační koeficient před úpravami:"_cz, "VK1", "%", 80),
                          EditRow(K::Double, "QXDoubleEdit9", "Variační koeficient po úpravách:"_cz, "VK2", "%", 80)},
                         80);

    QXPanel8 = Separator(Content, "QXPanel8");

    QXPanel9 = CellPanel(
        Content, "QXPanel9", kWidth,
        {{26, {{K::Selection, "QXSelection1", "Typ srovnani", "Srovnání provádět:"_cz, 270, 260}}}});
    QXPanel10 = CellPanel(Content, "QXPanel10", kWidth,
                          {Heading("Zdůvodnění stanovené porovnávací hodnoty"_cz, 22),
                           {.Height = 0,
                            .Cells = {{.Kind = K::Rich,
                                       .Name = "QXRichText2",
                                       .Item = "Zduvodneni",
                                       .Width = kWidth - 16,
                                       .Height = 100}}}},
                          130);
    QXPanel11 = CellPanel(Content, "QXPanel11", kWidth,
                          {EditRow(K::Double, "QXDoubleEdit5", "Stanovená porovnávací hodnota:"_cz,
                                   "Porovnavaci hodnota", "Kč"_cz)},
                          26);
    QXPanel12 = CellPanel(
        Content, "QXPanel12", kWidth,
        {{26, {{K::Check, "QXCheckBox1", "IsJCenaManual", "Stanovit jednotkovou porovnávací cenu  ručně"_cz, 8, 400}}},
         EditRow(K::Double, "QXDoubleEdit6", "Jednotková porovnávací cena:"_cz, "JCena", "Kč/jedn."_cz),
         EditRow(K::Double, "QXDoubleEdit7", "Vypočtená porovnávací hodnota:"_cz, "Porovnavaci hodnota", "Kč"_cz)},
        76);
    QXPanel13 = CellPanel(
        Content, "QXPanel13", kWidth,
        {{.Height = 30,
          .Cells = {{K::Button, "Add2DBButton", nullptr,
                     "Zobrazit kartu oceňované nemovitosti před uložením do databáze porovnatelných nemovitostí"_cz, 8,
                     kWidth - 16}},
          .ControlY = 3}});

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("FTextEditorFrame1"));
    DescriptionText = FillTextPage(this, page, "RTFPopis", kComparativeTextContext);
    QXPageControl1->addTab(page, QStringLiteral("Popis"));

    // The order of the panels from top to bottom. Restack places them and UpdateFrame shows them
    // through this list, so a new panel has to be added here or it gets neither. PlaceFirst may
    // reorder it later.
    FOrder = {QXPanel1, QXPanel2, QXPanel3, QXPanel4,  QXPanel5,  QXPanel6,  QXPanel7,
              QXPanel8, QXPanel9, QXPanel10, QXPanel11, QXPanel12, QXPanel13};
    BindControls();
    ConnectLists();
    ConnectControls();
    // The type is tested before the list is fetched, as the data may not have the coefficients
    // yet. CoefficientCount then keeps its initial value.
    if (TQXDataObject *d = GetData(); d && d->TestData("Koeficienty") == QX_LIST)
        CoefficientCount = d->GetList("Koeficienty")->GetSize();
    Restack();
}

// Finds the controls by the object names given in the constructor's cell tables. A name changed
// there has to be changed here too. The "...Row" names are the row widgets, which hide a caption,
// its edit and its unit together.
void TFPorovTrhFrame::BindControls()
{
    BindNumbered<TQXStringEdit>(Content, "QXStringEdit",
                                {&QXStringEdit1, &QXStringEdit2, &QXStringEdit3, &QXStringEdit4, &QXStringEdit5});
    BindNumbered<TQXDoubleEdit>(Content, "QXDoubleEdit",
                                {&QXDoubleEdit1, &QXDoubleEdit2, &QXDoubleEdit3, &QXDoubleEdit4, &QXDoubleEdit5,
                                 &QXDoubleEdit6, &QXDoubleEdit7, &QXDoubleEdit8, &QXDoubleEdit9});
    BindCells<QWidget>(QXPanel2, {{&PlochaRow, "QXDoubleEdit1Row"},
                                  {&VymeraRow, "QXDoubleEdit2Row"},
                                  {&ZastavenaRow, "QXDoubleEdit3Row"},
                                  {&OPRow, "QXDoubleEdit4Row"},
                                  {&DispoziceRow, "QXStringEdit4Row"}});
    BindNumbered<TQXButton>(Content, "QXButton",
                            {&QXButton1, &QXButton2, &QXButton3, &QXButton4, &QXButton5, &QXButton6});
    BindCells<TQXButton>(Content, {{&AddButton, "AddButton"},
                                   {&AddDBButton, "AddDBButton"},
                                   {&DelButton, "DelButton"},
                                   {&EditButton, "EditButton"},
                                   {&Add2DBButton, "Add2DBButton"}});
    BindNumbered<TQXCheckBox>(Content, "QXCheckBox", {&QXCheckBox1, &QXCheckBox2});
    QXLabel4 = Cell<QLabel>(QXPanel2, "QXLabel4");
    QXSelection1 = Cell<TQXSelection>(QXPanel9, "QXSelection1");
    // a basis the document's variant does not offer (any more) is kept, not lost
    QXSelection1->ResetData4Unknown = false;
    QXRichText2 = Cell<TQXRichText>(QXPanel10, "QXRichText2");
    QXRichText2->setProperty("Context", kComparativeTextContext);
    // These controls keep their handlers but are hidden one by one. UpdateFrame shows whole
    // panels, and in Qt a child that was hidden explicitly stays hidden when its parent is shown.
    for (QWidget *w : {static_cast<QWidget *>(Cell<QLabel>(QXPanel5, "PredefinedLabel")),
                       static_cast<QWidget *>(QXButton1), static_cast<QWidget *>(QXButton2),
                       static_cast<QWidget *>(QXButton3), static_cast<QWidget *>(QXButton4),
                       static_cast<QWidget *>(QXButton5), static_cast<QWidget *>(QXButton6),
                       static_cast<QWidget *>(QXButton11), static_cast<QWidget *>(QXButton12),
                       static_cast<QWidget *>(QXButton13)})
        w->hide();
    // The two variation coefficients and the computed value are results, so they are shown
    // disabled and filled by ReloadResults.
    for (TQXDoubleEdit *e : {QXDoubleEdit8, QXDoubleEdit9, QXDoubleEdit7})
        e->setEnabled(false);
}

// the coefficient definitions and the comparables
void TFPorovTrhFrame::ConnectLists()
{
    TQXSheetEvents &defs = QXSheet1->Events();
    // The limit matches the number of K columns in ComparablesColumns; a further coefficient would
    // have no column to be shown in.
    defs.OnCanInsertLine = [this](TQXSheet *, int32_t, bool &can) { can = CoefficientCount < kMaxCoefficients; };
    // The document's data is adjusted at the inserted position first; the columns are then set up
    // from the new number of coefficients.
    defs.OnLineInserted = [this](TQXSheet *, TQXDataObject *, TQXDataObject *, int32_t pos) {
        if (TQXDataObject *d = GetData())
            CoefficientInserted(*d, static_cast<uint16_t>(pos));
        CoefficientCountChanged();
    };
    // The refusal is explained to the user, as the line would otherwise just stay without a
    // reason.
    defs.OnCanDeleteLine = [](TQXSheet *, int32_t index, bool &can) {
        can = MayDeleteCoefficient(index);
        if (!can)
            QXMessageBox("Základní dva koeficienty nelze odstranit."_cz, "Upozornění"_cz, MB_OK | MB_ICONINFORMATION);
    };
    // Removing a coefficient can change the adjusted prices, so the valuation is computed again
    // after the data and the columns have followed.
    defs.OnLineDeleted = [this](TQXSheet *, int32_t row, TQXDataObject *) {
        if (TQXDataObject *d = GetData())
            CoefficientDeleted(*d, static_cast<uint16_t>(row));
        CoefficientCountChanged();
        Recalculate();
    };
    defs.OnDataChanged = [this](TQXSheet *, int32_t row, int32_t, const TQXString &) {
        if (TQXDataObject *d = GetData())
            CoefficientChanged(*d, static_cast<uint16_t>(row));
        QXSheet2->GetData();
    };
    // Rows 0 and 1 are the two basic coefficients. Their cells stay disabled until eventFilter
    // clears FirstTwoLocked; the other rows can be edited.
    defs.OnEditControlEnable = [this](TQXSheet *, int32_t row, eEnableCell &state, const TQXString &, int32_t) {
        state = FirstTwoLocked && row < 2 ? ecDisabled : ecEnabled;
    };
    defs.OnResize = [this](TQXSheet *) { Restack(); };
    // The filter lets eventFilter see mouse presses on the sheet before the sheet handles them.
    QXSheet1->installEventFilter(this);

    // comparables
    TQXSheetEvents &list = QXSheet2->Events();
    // The K columns can be edited at any time. KC can be edited just until UpdateFrame sets
    // ColumnsReady; from then on it is a result. Name, price and area are changed in the
    // comparable's own window.
    list.OnEditControlEnable = [this](TQXSheet *s, int32_t, eEnableCell &state, const TQXString &, int32_t col) {
        const TQXString role = ColumnRole(s, col);
        state = CoefficientColumn(role) > 0 || (role == "KC" && !ColumnsReady) ? ecEnabled : ecDisabled;
    };
    // Answers for the K columns alone and leaves the sheet's own decision for the others. With 3
    // coefficients K3 is shown and K4 is not.
    list.OnColumnShow = [this](TQXSheet *s, int32_t col, const TQXString &, bool &visible) {
        if (const int n = CoefficientColumn(ColumnRole(s, col)))
            visible = CoefficientColumnShown(n);
    };
    // ComparableChanged is told whether KC itself was typed, as opposed to one of the
    // coefficients. It runs before the recalculation, which needs the updated comparable.
    list.OnDataChanged = [this](TQXSheet *s, int32_t row, int32_t col, const TQXString &) {
        TQXDataObject *c = s->GetRowDataObject(row);
        if (c)
            ComparableChanged(*c, ColumnRole(s, col) == "KC");
        RecalculateComparables(c);
    };
    // A window on this comparable works on the row's object, so it has to close before the line
    // goes. If the deletion has already been refused, the window stays.
    list.OnCanDeleteLine = [this](TQXSheet *s, int32_t row, bool &can) {
        if (can)
            CloseDialogsOn(s->GetRowDataObject(row));
    };
    list.OnLineDeleted = [this](TQXSheet *, int32_t, TQXDataObject *) { Recalculate(); };
    list.OnResize = [this](TQXSheet *) { Restack(); };
    // entering or leaving the list shows the unit price and the value its editing left;
    // moving within it, the unit price
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // Qt passes a null widget when the focus comes from or goes to another application, which
        // counts as outside the list. A cell editor is a child of the sheet, so descendants count
        // as inside.
        const auto inList = [this](QWidget *w) { return w && (w == QXSheet2 || QXSheet2->isAncestorOf(w)); };
        const bool was = inList(old), is = inList(now);
        if (was != is) {
            QXDoubleEdit6->GetData();
            QXDoubleEdit7->GetData();
        } else if (is) {
            QXDoubleEdit6->GetData();
        }
    });
}

// Handlers that get fromLoad use it to tell an entry by the user from a value being loaded;
// without that, loading a document would start recalculations.
void TFPorovTrhFrame::ConnectControls()
{
    AddButton->OnClick = [this](TQXButton *) { AddButtonClick(); };
    EditButton->OnClick = [this](TQXButton *) { EditButtonClick(); };
    DelButton->OnClick = [this](TQXButton *) { DelButtonClick(); };
    AddDBButton->OnClick = [this](TQXButton *) { AddDBButtonClick(); };
    Add2DBButton->OnClick = [this](TQXButton *) { Add2DBButtonClick(); };
    // The set depends on the group UpdateFrame found. If CoefficientSetForGroup has none for that
    // group, the click does nothing.
    QXButton1->OnClick = [this](TQXButton *) {
        TCoefficientSet set;
        if (CoefficientSetForGroup(FGroup, set))
            ApplyCoefficientSet(static_cast<uint8_t>(set));
    };
    QXButton2->OnClick = [this](TQXButton *) { ApplyCoefficientSet(static_cast<uint8_t>(TCoefficientSet::Units)); };
    QXButton3->OnClick = [this](TQXButton *) { ApplyCoefficientSet(static_cast<uint8_t>(TCoefficientSet::Land)); };
    // Pairs by position: button 11 copies "Situace 3" to "Lokalita", button 12 "Popis staveb 2" to
    // "Popis" and button 13 "Popis staveb 3" to "Dispozice".
    const std::pair<TQXButton *, const char *> takeOvers[] = {
        {QXButton11, "Situace 3"}, {QXButton12, "Popis staveb 2"}, {QXButton13, "Popis staveb 3"}};
    const char *targets[] = {"Lokalita", "Popis", "Dispozice"};
    for (size_t i = 0; i < 3; ++i)
        takeOvers[i].first->OnClick = [this, from = takeOvers[i].second, to = targets[i]](TQXButton *) {
            // The source belongs to the review and the target to this method's data. A source that
            // is missing or not rich text leaves the target as it is. The targets are plain
            // strings, so the formatting is dropped.
            TQXReview *review = Review();
            TQXDataObject *d = GetData();
            if (!review || !d || review->Data.TestData(from) != QX_RICHTEXT || !review->Data.GetRichText(from))
                return;
            d->SetString(to, TQXString(XSD::PlainTextOf(review->Data.GetRichText(from))));
            ReloadControls();
        };

    // asked while the controls load, before the layout knows the group
    QXSelection1->OnSetParams = [this](TQXSelection *s) {
        // DocumentGroup() is asked directly because FGroup is set later, in UpdateFrame. An
        // internal comparative review gets the three bases, commercial property two and the rest
        // just the area.
        if (IsInternalComparativeReview(Review()))
            s->SetParams(kBases);
        else
            s->SetParams(DocumentGroup() == PTG_COMMERCIAL ? kBasesCommercial : kBasesPlain);
    };
    QXSelection1->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
        QXSelection1ChangeData(value, fromLoad);
    };
    // This applies during loading as well, so the unit price edit starts enabled or disabled as
    // the document says.
    QXCheckBox1->OnChangeData = [this](TQXCheckBox *, bool ticked, bool) { QXDoubleEdit6->setEnabled(ticked); };
    QXCheckBox2->OnChangeData = [this](TQXCheckBox *, bool, bool fromLoad) { QXCheckBox2ChangeData(fromLoad); };
    // Recalculate ends in ReloadResults, which loads these same edits again. The fromLoad test
    // stops that reload from starting another calculation.
    for (TQXDoubleEdit *e : {QXDoubleEdit1, QXDoubleEdit4, QXDoubleEdit6})
        e->OnChangeData = [this](TQXDoubleEdit *, double, bool fromLoad) {
            if (!fromLoad)
                Recalculate();
        };
    // A refused entry keeps the text from being accepted and gives the user the reason.
    QXStringEdit4->OnValidate = [](TQXStringEdit *, const TQXString &value, TQXString &message, bool &result) {
        result = DispositionFits(value.ToCharPtr());
        if (!result)
            message = "Položka dispozice může mýt maximálně 10 znaků. Očekává se zápis dispozice ve zkráceném "
                      "tvaru, např. 3+kk."_cz;
    };
    for (TQXRichText *text : {QXRichText2, DescriptionText})
        text->OnSetDefaultText = [this](TQXRichText *rich) {
            SetDefaultTextFromStore(GetData(), rich->Reference.ToCharPtr(), kComparativeTextContext);
        };
}

// A press with Ctrl on the definitions unlocks the names of the first two coefficients, and the
// reload brings the cells up to date. Deleting the two stays refused, as OnCanDeleteLine does not
// look at this flag. The event is passed on, so the click also works as usual.
bool TFPorovTrhFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QXSheet1 && event->type() == QEvent::MouseButtonPress &&
        (static_cast<QMouseEvent *>(event)->modifiers() & Qt::ControlModifier) && FirstTwoLocked) {
        FirstTwoLocked = false;
        QXSheet1->GetData();
    }
    return TQXMainFrame::eventFilter(watched, event);
}

// FDialogs may hold pointers to windows closed earlier; QPointer has turned those to null, and
// deleting null does nothing.
TFPorovTrhFrame::~TFPorovTrhFrame()
{
    // the focus moves while the widgets below are taken down; this frame must not hear of it
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // the dialogs work on this frame's comparables: they go with it
    for (const QPointer<TFPorovTrhItem> &dialog : FDialogs)
        delete dialog.data();
}

// The review that owns the frame comes first, the one of the method given to the constructor
// second. The result may be null, which the callers check.
TQXReview *TFPorovTrhFrame::Review()
{
    if (TQXReview *review = FrameOwnerReview(this))
        return review;
    return FMethod ? FMethod->Review : nullptr;
}

uint32_t TFPorovTrhFrame::PropertyType()
{
    TQXReview *review = Review();
    return review ? review->Data.GetWord("Typ nemovitosti") : 0;
}

// Without a review the group of property type 0 is used, so the layout still has a group to
// follow.
uint32_t TFPorovTrhFrame::DocumentGroup()
{
    TQXReview *review = Review();
    return review ? ComparisonGroup(*review) : GetPropertyTypeGroup(0);
}

// Fits the panels to the property type and group. It may run repeatedly, so it first shows
// everything and then hides what the case does not need; otherwise panels hidden for an earlier
// type would stay hidden. ColumnsReady is set at the start because CoefficientCountChanged below
// shows the K columns just when it is true.
void TFPorovTrhFrame::UpdateFrame(int32_t, int32_t)
{
    TQXReview *review = Review();
    ColumnsReady = true;
    const uint32_t type = PropertyType();
    for (QWidget *w : FOrder)
        w->show();
    // For such a flat the reasons, the value and the card button remain, panels 10, 11 and 13. The
    // first two move to the top.
    if (IsHandValuedFlat(type)) {
        for (QWidget *w : {QXPanel1, QXPanel2, QXPanel3, QXPanel4, QXPanel5, QXPanel6, QXPanel7, QXPanel8, QXPanel9,
                           QXPanel12})
            w->hide();
        PlaceFirst(FOrder, {QXPanel10, QXPanel11});
    } else {
        // This is the starting state; QXSelection1ChangeData at the end can show both panels again
        // if the stored basis is 2.
        if (!IsInternalComparativeReview(review)) {
            QXPanel10->hide();
            QXPanel11->hide();
        }
        FGroup = DocumentGroup();
        if (FGroup == PTG_OTHER || FGroup == PTG_COMMERCIAL) {
            QXPanel9->show();
            QXLabel4->setText(ToQString("Započitatelná plocha stavby:"_cz));
            for (QWidget *w : {PlochaRow, ZastavenaRow, VymeraRow, OPRow, DispoziceRow})
                w->show();
            QXPanel1->hide();
            QXPanel3->hide();
        } else if (FGroup == PTG_UNITS) {
            QXPanel9->hide();
            QXLabel4->setText(ToQString("Započitatelná plocha jednotky:"_cz));
            PlochaRow->show();
            for (QWidget *w : {ZastavenaRow, VymeraRow, OPRow})
                w->hide();
            DispoziceRow->show();
            QXPanel1->show();
            QXPanel3->show();
        } else if (FGroup == PTG_LAND) {
            QXPanel9->show();
            PlochaRow->hide();
            ZastavenaRow->hide();
            VymeraRow->show();
            DispoziceRow->hide();
            QXPanel3->hide();
        }
    }
    // Also reloads both sheets, so it has to come after ColumnsReady and the group are set.
    CoefficientCountChanged();
    // greyed, the buttons say why
    const QString unavailable = QString::fromStdString(ComparablesUnavailableText());
    for (QWidget *button : {static_cast<QWidget *>(AddDBButton), static_cast<QWidget *>(Add2DBButton)}) {
        button->setEnabled(unavailable.isEmpty());
        button->setStatusTip(unavailable);
        button->setToolTip(unavailable);
    }
    // the basis shown follows the layout (the selection loaded before it)
    if (TQXDataObject *d = GetData(); d && !IsHandValuedFlat(type))
        QXSelection1ChangeData(d->GetByte("Typ srovnani"), true);
    // QXSelection1ChangeData has stacked the panels already, but it is skipped for a hand-valued
    // flat or without data, and those cases need this call.
    Restack();
}

// The leading :: calls the document function of the same name; without it the method would call
// itself. False means that the data was missing or the set was not applied, and then the sheets
// are left alone.
bool TFPorovTrhFrame::ApplyCoefficientSet(uint8_t set)
{
    TQXDataObject *d = GetData();
    if (!d || !::ApplyCoefficientSet(*d, static_cast<TCoefficientSet>(set)))
        return false;
    CoefficientCountChanged();
    return true;
}

// Takes the number of coefficients from the data and brings both sheets in line with it. It is
// called after each change to the list of definitions made here, since CoefficientColumnShown
// relies on the stored count.
void TFPorovTrhFrame::CoefficientCountChanged()
{
    TQXDataObject *d = GetData();
    CoefficientCount = d ? d->GetList("Koeficienty")->GetSize() : 0;
    // shown before the list is painted, so that it takes its width with them
    for (int n = 1; n <= kMaxCoefficients; ++n)
        Column(QXSheet2, ("K" + std::to_string(n)).c_str())->Visible = CoefficientColumnShown(n);
    QXSheet1->GetData();
    // The changed visibility needs the sheet to be built again before its rows are loaded.
    QXSheet2->RecreateSheet();
    QXSheet2->GetData();
}

// Before the first UpdateFrame no K column is shown, whatever the count. Afterwards a count of 5
// shows K1 to K5.
bool TFPorovTrhFrame::CoefficientColumnShown(int n) const
{
    return ColumnsReady && n <= CoefficientCount;
}

// Used for a user's choice and for loading alike, so the second argument is ignored. Basis 2
// replaces the unit price panel with the reasons and the entered value; the others do the
// opposite. The move to the front is not undone when the basis changes back, which does not matter
// because the two panels are then hidden and the rest kept their order.
void TFPorovTrhFrame::QXSelection1ChangeData(int64_t basis, bool)
{
    if (basis == 2) {
        QXPanel10->show();
        QXPanel11->show();
        QXPanel12->hide();
        PlaceFirst(FOrder, {QXPanel10, QXPanel11});
    } else {
        SetBasisColumn(basis == 1 ? "OP" : "Plocha");
        QXPanel10->hide();
        QXPanel11->hide();
        QXPanel12->show();
    }
    Restack();
    // The comparables are loaded after the calculation, because a new basis means new unit prices
    // for their rows.
    Recalculate();
    QXSheet2->GetData();
}

// The column is found by its role, which remains "Plocha" even while its reference is "OP", so
// switching back and forth works. The item name serves as the caption too.
void TFPorovTrhFrame::SetBasisColumn(const char *item)
{
    TGridColumn *column = Column(QXSheet2, "Plocha");
    column->Caption = item;
    column->Reference = item;
    QXSheet2->RecreateSheet();
}

// Automatic areas come from the valuation, so the four edits are disabled. Ticking the box by hand
// recalculates to fetch them at once. Unticking keeps the present numbers as a start for entering
// one's own, and loading changes just the enabled state.
void TFPorovTrhFrame::QXCheckBox2ChangeData(bool fromLoad)
{
    const bool automatic = QXCheckBox2->isChecked();
    for (TQXDoubleEdit *e : {QXDoubleEdit1, QXDoubleEdit2, QXDoubleEdit3, QXDoubleEdit4})
        e->setEnabled(!automatic);
    if (automatic && !fromLoad)
        Recalculate();
}

// The method that hosts the frame is preferred to the one given at creation. The values collected
// in the local object are dropped: the results are read back from the document's data, which is
// why the edits are reloaded afterwards.
void TFPorovTrhFrame::Recalculate()
{
    TQXMethod *method = FrameHostMethod(this);
    if (!method)
        method = FMethod;
    if (method) {
        TQuickValues values;
        method->Calc(values);
    }
    ReloadResults();
}

void TFPorovTrhFrame::RecalculateComparables(TQXDataObject *edited)
{
    // only the prices the computation changed are drawn again (a long list stays as it is)
    const int32_t rows = QXSheet2->DataLineCount();
    // Holds the unit price and adjusted price of each row as they were before the calculation. A
    // row without an object keeps 0, 0 and is skipped when the prices are compared.
    std::vector<std::pair<double, double>> before(static_cast<size_t>(std::max(rows, 0)));
    for (int32_t r = 0; r < rows; ++r)
        if (TQXDataObject *c = QXSheet2->GetRowDataObject(r))
            before[static_cast<size_t>(r)] = {c->GetDouble("JCena"), c->GetDouble("UCena")};
    Recalculate();
    // An empty price is NaN, and NaN is not equal to itself. Without the second test, rows with
    // empty prices would count as changed each time and be redrawn.
    const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    const int32_t columns[] = {Column(QXSheet2, "JCena")->Index(), Column(QXSheet2, "KC")->Index(),
                               Column(QXSheet2, "UCena")->Index()};
    for (int32_t r = 0; r < rows; ++r) {
        TQXDataObject *c = QXSheet2->GetRowDataObject(r);
        // The edited row is always redrawn, because its KC can differ even where both prices came
        // out the same. Another row is redrawn if either price moved: 48000 before and 48500 after
        // redraws it, 48000 twice does not.
        if (!c || (c != edited && same(before[static_cast<size_t>(r)].first, c->GetDouble("JCena")) &&
                   same(before[static_cast<size_t>(r)].second, c->GetDouble("UCena"))))
            continue;
        for (int32_t column : columns)
            QXSheet2->ClearAndRepaintCell(column, r);
    }
}

// Reads the stored numbers back into the edits. The change handlers see this as loading and do not
// calculate again.
void TFPorovTrhFrame::ReloadResults()
{
    // the computation takes the areas from the valuation when they are automatic
    for (TQXDoubleEdit *e : {QXDoubleEdit1, QXDoubleEdit2, QXDoubleEdit3, QXDoubleEdit4, QXDoubleEdit6, QXDoubleEdit7,
                             QXDoubleEdit8, QXDoubleEdit9, QXDoubleEdit5})
        e->GetData();
}

// Places the visible panels one below another. With panels 124 and 12 high they stand at 4 and
// 128, and the next one starts at 140. It has to run after any change of visibility, order or
// sheet height, as no Qt layout does it here.
void TFPorovTrhFrame::Restack()
{
    // the comparables' list widens with its coefficient columns; its panel and the page follow,
    // or "KC" and the adjusted price would be cut off
    const int width = std::max(kWidth, QXSheet2->x() + QXSheet2->width());
    // The definitions panel follows its sheet but is never lower than 90, which leaves space for
    // the heading and the note beside a short list.
    QXPanel5->resize(kWidth, std::max(90, QXSheet1->y() + QXSheet1->height() + 6));
    QXPanel6->resize(width, QXSheet2->y() + QXSheet2->height() + 6);
    int top = 4;
    for (QWidget *w : FOrder)
        if (!w->isHidden()) {
            w->move(0, top);
            top += w->height();
        }
    Content->resize(width, top + 8);
}

// Opens a window that works directly on the comparable in the document, not on a copy. Returns
// null without a comparable or without data.
TFPorovTrhItem *TFPorovTrhFrame::OpenComparable(TQXDataObject *comparable)
{
    TQXDataObject *d = GetData();
    if (!comparable || !d)
        return nullptr;
    // The form takes this object as its data while it is being created, so the call has to come
    // directly before CreateForm.
    SetNextFormData(comparable, nullptr);
    auto *dialog = CreateForm<TFPorovTrhItem>(window());
    dialog->Setup(FGroup, d->GetByte("Typ srovnani"), this, true);
    // The window is remembered so that it can be closed when its comparable is deleted or when
    // this frame goes.
    FDialogs.emplace_back(dialog);
    // a window of the work area beside the documents, not one the document window owns
    ShowInWorkArea(dialog);
    return dialog;
}

// Returns a new list of the windows that still exist. Entries of closed windows are null in
// FDialogs and are left out.
std::vector<TFPorovTrhItem *> TFPorovTrhFrame::OpenDialogs()
{
    std::vector<TFPorovTrhItem *> open;
    for (const QPointer<TFPorovTrhItem> &dialog : FDialogs)
        if (dialog)
            open.push_back(dialog.data());
    return open;
}

// Goes through the copy from OpenDialogs, so a window that disappears during Abandon does not
// disturb the loop. Several windows may show the same comparable, so the search does not stop at
// the first.
void TFPorovTrhFrame::CloseDialogsOn(TQXDataObject *comparable)
{
    for (TFPorovTrhItem *dialog : OpenDialogs())
        if (dialog->GetData() == comparable)
            dialog->Abandon();
}

// The comparable joins the list before its window opens, so the sheet shows it straight away,
// still unfilled.
void TFPorovTrhFrame::AddButtonClick()
{
    TQXDataObject *d = GetData();
    if (!d)
        return;
    TQXDataObject *c = AppendComparable(*d);
    QXSheet2->GetData();
    OpenComparable(c);
    Recalculate();
}

void TFPorovTrhFrame::EditButtonClick()
{
    // No line may be active, or the index may lie past the data; then no window opens and just the
    // reload and the calculation follow.
    const int32_t line = QXSheet2->ActiveLineIndex();
    if (line >= 0 && line < QXSheet2->DataLineCount())
        OpenComparable(QXSheet2->GetRowDataObject(line));
    QXSheet2->GetData();
    Recalculate();
}

void TFPorovTrhFrame::DelButtonClick()
{
    const int32_t line = QXSheet2->ActiveLineIndex();
    if (line < 0 || line >= QXSheet2->DataLineCount())
        return;
    // The windows go first, while the row's object still exists to compare them with.
    CloseDialogsOn(QXSheet2->GetRowDataObject(line));
    QXSheet2->DeleteLine(line);
    Recalculate();
    // no control wrote the list: without the report the document would close unsaved
    CallHook(&TQXConfig::DataChangedHook, this);
}

// Does nothing without a review, data or a comparables database. The search object belongs to this
// method and is released on return, so the results have to be taken from it here.
void TFPorovTrhFrame::AddDBButtonClick()
{
    TQXReview *review = Review();
    TQXDataObject *d = GetData();
    const TComparablesDatabase &db = ComparablesDatabase().Get();
    if (!review || !d || !HasComparablesDatabase())
        return;
    std::unique_ptr<TQXDataObject> search(db.NewSearch());
    if (!search)
        return;
    // The criteria come from the valued property and must be in the search before it is shown; the
    // user's picks are read from the same object afterwards.
    FillSearchCriteria(*review, *d, *search);
    db.ShowSearch(*search);
    const uint16_t added = TakeSearchResults(*d, *search);
    Recalculate();
    QXSheet2->GetData();
    // A search that added nothing leaves the document unchanged, so no change is reported.
    if (added > 0)
        CallHook(&TQXConfig::DataChangedHook, this);
}

// Fills a card from the valued property with today's date and shows it. The valuation itself is
// not recalculated or reported as changed.
void TFPorovTrhFrame::Add2DBButtonClick()
{
    TQXReview *review = Review();
    TQXDataObject *d = GetData();
    const TComparablesDatabase &db = ComparablesDatabase().Get();
    if (!review || !d || !HasComparablesDatabase())
        return;
    std::unique_ptr<TQXDataObject> card(db.NewCard());
    if (!card)
        return;
    BuildValuedPropertyCard(*review, *d, *card, Today().DateToString(dfDot).ToAnsiString());
    db.ShowCard(*card, 0);
}

// Returns null without an owner widget, a method or its variant. The regulation number and the
// unit overview are set before the frame is created, so they are in place when its constructor
// runs.
TQXComponent *CreateBQPorovnavaciFrame(TQXMethod *method, TQXComponent *owner)
{
    auto *form = dynamic_cast<QWidget *>(owner);
    if (!form || !method || !method->Variant)
        return nullptr;
    SetOwnerVyhlaska(form, method->Variant->Number);
    // A method without a review counts as type 0. The type alone decides between the unit
    // comparison frame and the general one.
    const uint32_t type = method->Review ? method->Review->Data.GetWord("Typ nemovitosti") : 0;
    AttachUnitOverview(method);
    if (IsUnitComparisonType(type))
        return CreateFrame<TFPorovTrhFrame2>(form);
    return CreateFrame<TFPorovTrhFrame>(form, method);
}
