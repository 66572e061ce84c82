/*
 * Builds the input page of the land comparative method as one scrolling column of panels and keeps
 * it in step with the method's calculation. The constructor creates the controls, connects their
 * handlers and fixes the stacking order in FOrder. UpdateFrame derives a layout from the review,
 * ApplyLayout shows or hides panels and columns, and Restack then closes the gaps. Edit handlers
 * change the frame's data object and finish in Recalculate, which runs Calc and re-reads the
 * totals. FFutureShown and FPartsShown are shared state: the layout sets them and the parcel
 * sheet's cell rules read them.
 */
#include "MPozemkyPM.h"

#include "CellTable.h"
#include "Comparative.h"
#include "FrameContext.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "LandComparative.h"
#include "MPorovPozemekPM2.h"
#include "MSubItemsList.h"
#include "MarketSheets.h"
#include "Posudek.h"
#include "PropertyTypes.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXComDef.h"
#include "QXContainers.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXDoubleEdit.h"
#include "QXList.h"
#include "QXListView.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXSheet.h"
#include "QuickValues.h"
#include "RPForm.h"
#include "RPFrame.h"
#include "SheetColumns.h"
#include "ShellRegistry.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Common width of the panels, rows and separators, so they line up in the column; the frame itself
// is made 20 pixels wider.
constexpr int kLandWidth = 780;
// The text-store category of the land comparative frame's rich texts.
constexpr uint16_t kLandTextContext = 404;

// Zero-based position of "Tlacitko" in the column table of PozemkySheet. The cell rules compare
// column numbers, so a column inserted before it must raise this value as well.
enum : int { pcButton = 15 };
// Other-structure sheet columns the values follow.
enum : int { ocQuantity = 3, ocUnitPrice = 5, ocCompletion = 6, ocCost = 7, ocWear = 8, ocValue = 9 };

// The line sits in a panel of its own, so Restack can place or skip it like any other block. With
// 8 pixels of margin on both sides the line is 780 - 16 = 764 pixels wide.
TQXPanel *LandSeparator(QWidget *parent, const char *name)
{
    TQXPanel *panel = FramePanel(parent, name, 0, kLandWidth, 12);
    auto *line = new QFrame(panel);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(8, 5, kLandWidth - 16, 2);
    return panel;
}

// Here name is the widget's object name and item is the data item the text edits. At y = 24 the
// text ends at 114, which leaves 8 pixels in the 122 pixel panels that hold it.
TQXRichText *LandText(QWidget *parent, const char *name, const char *item, int y)
{
    auto *text = new TQXRichText(parent, item);
    text->setObjectName(QString::fromLatin1(name));
    text->setProperty("Context", kLandTextContext);
    text->setGeometry(8, y, kLandWidth - 16, 90);
    return text;
}

// The land panels' rows: a caption two pixels below its control's top, as in the design; the
// totals' row is a little taller.
constexpr TRowGrid kLandRows{.Width = kLandWidth, .ControlY = 2, .CaptionY = 4};
constexpr TRowGrid kTotalRows{.Width = kLandWidth, .Height = 28, .ControlY = 3, .CaptionY = 5, .UnitGap = 4};

// Copies the constant grid and changes its top, so that a row can start below other controls. The
// comparables panel passes 180, just under its list, which ends at 24 + 150 = 174.
TRowGrid LandRowsFrom(int top)
{
    TRowGrid grid = kLandRows;
    grid.Top = top;
    return grid;
}

// Keep leaves the widget as it is, so the visibility set by the constructor or by an earlier
// layout carries over.
void ShowLandPanel(QWidget *w, TPanelShow show)
{
    if (show != TPanelShow::Keep)
        ShowIf(w, show == TPanelShow::Show);
}

// Builds the same ten columns for the present and the future state. Their order must match the oc
// constants, for example quantity at 3, unit price at 5 and value at 9, because the edit rule
// below works with positions.
TQXSheet *LandStructuresSheet(QWidget *parent, const char *name, const char *list, bool limited)
{
    TQXSheet *sheet = NewListSheet(parent, name, list);
    sheet->move(8, 24);
    AddColumns(sheet, {{"Nazev", "Nazev", "Název"_cz, gctEdit, 120},
                       {"PC", "PC", "Parcelní číslo"_cz, gctEdit, 70},
                       {"Popis", "Popis", "Popis", gctMemo, 110},
                       {"Mnozstvi", "Mnozstvi", "Množství"_cz, gctEdit, 60},
                       {"Jednotka", "Jednotka", "Jednotka", gctEdit, 50},
                       {"JC", "JC", "Jedn. cena", gctEdit, 70},
                       {"Rozestavenost", "Rozestavenost", "Rozestavěnost [%]"_cz, gctEdit, 60},
                       {"RC", "RC", "Repr. cena [Kč]"_cz, gctEdit, 80},
                       {"Opotrebeni", "Opotrebeni", "Opotřebení [%]"_cz, gctEdit, 60},
                       {"VH", "VH", "Věcná hodnota [Kč]"_cz, gctEdit, 80}});
    for (const char *role : {"Mnozstvi", "JC", "Rozestavenost", "RC", "Opotrebeni", "VH"}) {
        Column(sheet, role)->DblDecimalPlaces = 2;
        Column(sheet, role)->AllowedNaN = true;
    }
    // Completion and wear are percentages, capped at 100 for the present state. The future sheet
    // passes false and gets no upper limit here.
    if (limited)
        for (const char *role : {"Rozestavenost", "Opotrebeni"})
            Column(sheet, role)->MaxValue = 100;
    // The cost and the value are closed to typing. The state is written for all other columns too,
    // so whatever the sheet passed in is replaced.
    sheet->Events().OnEditControlEnable = [](TQXSheet *, int32_t, eEnableCell &state, const TQXString &, int32_t col) {
        state = col == ocCost || col == ocValue ? ecDisabled : ecEnabled;
    };
    return sheet;
}

}  // namespace

// The method given here is a fallback, since Method() and Review() ask the host first.
// ConnectEvents and Restack use the control pointers without checks, so they have to stay at the
// end, after the last control and FOrder are set.
TPozemkyPMMainFrame::TPozemkyPMMainFrame(QWidget *owner, TQXMethod *method) : TQXMainFrame(owner), FMethod(method)
{
    // The callback is in place before ReloadParcels registers the first row, so no freed row can
    // go unnoticed.
    FParcelRows.OnGone = [this](const TQXBasic *) { ParcelRowGone(); };
    setObjectName(QStringLiteral("PozemkyPMMainFrame"));
    resize(kLandWidth + 20, 700);
    TQXPageControl *pages = MarketPageControl(this);
    Content = MarketScrollTab(pages, "Zatřídění"_cz, kLandWidth);

    // Panels are created at the top with a starting height. Restack later moves the visible ones
    // into place and gives those with a sheet their real height.
    DescriptionPanel = FramePanel(Content, "DescriptionPanel", 0, kLandWidth, 122);
    FrameLabel(DescriptionPanel, "Základní popis oceňovaných pozemků:"_cz, 8, 4, 0, true);
    QXRichText1 = LandText(DescriptionPanel, "QXRichText1", "Popis", 24);

    ComparisonPanel = FramePanel(Content, "ComparisonPanel", 0, kLandWidth, 122);
    // Kept in a member because ApplyLayout can replace its text.
    ComparisonCaption = FrameLabel(ComparisonPanel, "Popis porovnatelných pozemků:"_cz, 8, 4, 500, true);
    QXRichText2 = LandText(ComparisonPanel, "QXRichText2", "Popis srovnatelne", 24);

    IsPorovPanel = FramePanel(Content, "IsPorovPanel", 0, kLandWidth, 26);
    // BuildRows returns one entry for each row description, in the same order. The cast is
    // unchecked, so the row kind and the type named here must be changed together.
    QXCheckBox2 = static_cast<TQXCheckBox *>(
        BuildRows(IsPorovPanel,
                  {{TRowKind::Check, "QXCheckBox2", "IsPorov", "Zjištění jednotkové ceny pozemků porovnávacím způsobem"_cz,
                    nullptr, 2, 260, 110, TRowPlace::NewRow, 8, 500, 26}},
                  kTotalRows)[0]
            .Control);

    FirstSeparator = LandSeparator(Content, "FirstSeparator");

    ComparablesPanel = FramePanel(Content, "ComparablesPanel", 0, kLandWidth, 230);
    FrameLabel(ComparablesPanel, "Porovnatelné pozemky"_cz, 8, 4, 0, true);
    QXListView1 = new TQXListView(ComparablesPanel, "Porov_pozemky");
    QXListView1->setObjectName(QStringLiteral("QXListView1"));
    // The data items, the header labels and the widths below are matched by position, so a new
    // column has to be added to all three in the same place.
    QXListView1->ColumnReferences = {"Nazev", "Vymera", "Realiz_cena", "Kp", "Uprav_jedn_cena"};
    QXListView1->setHeaderLabels({ToQString("Lokalita"), ToQString("Výměra [m2]"_cz),
                                  ToQString("Realizovaná cena [Kč]"_cz), QStringLiteral("Kc"),
                                  ToQString("Upravená cena [Kč/m2]"_cz)});
    for (auto [col, width] : {std::pair{0, 175}, {1, 75}, {2, 125}, {3, 40}, {4, 130}})
        QXListView1->setColumnWidth(col, width);
    QXListView1->headerItem()->setTextAlignment(3, Qt::AlignCenter);
    QXListView1->AutoHeight = false;
    QXListView1->EnableAdding = true;
    QXListView1->LastLineText = "Přidat"_cz;
    // the blue line adds as "Přidat nový" does: through the dialog that refuses a plot without
    // its price, never an empty plot counted at 0 Kč in the mean
    QXListView1->OnAddLine = [this](TQXListView *) { QXButton1Click(); };
    QXListView1->setGeometry(8, 24, 560, 150);
    QXButton1 = MarketButton(ComparablesPanel, "QXButton1", "Přidat nový"_cz, 576, 24, 190);
    QXButton2 = MarketButton(ComparablesPanel, "QXButton2", "Přidat z databáze"_cz, 576, 52, 190);
    QXButton3 = MarketButton(ComparablesPanel, "QXButton3", "Upravit", 576, 80, 190);
    QXButton4 = MarketButton(ComparablesPanel, "QXButton4", "Odebrat", 576, 108, 190);
    QXButton2->setEnabled(false);
    // Editing and removing need a selected plot. QXListView1SelectItem sets the state of these two
    // buttons whenever the selection or the list changes.
    QXButton3->setEnabled(false);
    QXButton4->setEnabled(false);
    PJCEdit = static_cast<TQXDoubleEdit *>(
        BuildRows(ComparablesPanel,
                  {{TRowKind::Double, "PJCEdit", "PJC", "Zjištěná průměrná jednotková cena srovnatelných pozemků:  "_cz,
                    "Kč/m2"_cz, 2, 420, 110, TRowPlace::NewRow, 8, 400}},
                  LandRowsFrom(180))[0]
            .Control);
    // The average is shown and not typed; ReloadTotals reads it again after each calculation, and
    // QXCheckBox1ChangeData takes it over as the unit price.
    PJCEdit->setEnabled(false);
    ComparablesPanel->resize(kLandWidth, 210);

    ByHandPanel = FramePanel(Content, "ByHandPanel", 0, kLandWidth, 50);
    // The indices used below follow this list: 0 is the check box and 1 the price it unlocks.
    const std::vector<TBuiltRow> byHand = BuildRows(
        ByHandPanel,
        {{TRowKind::Check, "QXCheckBox1", "IsUJC", "Stanovit jednotkovou cenu manuálně"_cz, nullptr, 2, 260, 110,
          TRowPlace::NewRow, 8, 400},
         {TRowKind::Double, "UJCEdit", "UJC", "Jednotková cena oceňovaných pozemků:"_cz, "Kč/m2"_cz, 2, 420, 110,
          TRowPlace::NewRow, 8, 400}},
        kLandRows);
    QXCheckBox1 = static_cast<TQXCheckBox *>(byHand[0].Control);
    UJCEdit = static_cast<TQXDoubleEdit *>(byHand[1].Control);
    for (TQXDoubleEdit *e : {PJCEdit, UJCEdit})
        e->allowedNaN = true;

    LastSeparator = LandSeparator(Content, "LastSeparator");

    ParcelsPanel = FramePanel(Content, "ParcelsPanel", 0, kLandWidth, 200);
    FrameLabel(ParcelsPanel, "Seznam oceňovaných pozemků"_cz, 8, 4, 0, true);
    PozemkySheet = NewListSheet(ParcelsPanel, "PozemkySheet", "Pozemky");
    PozemkySheet->move(8, 24);
    // No line for adding rows is offered. Parcels come from the dialog behind QXButton7 or from
    // splitting a row, and the insert and delete handlers refuse other changes.
    PozemkySheet->SetShowExtraLine(false);
    // The order is fixed by the column numbers in the handlers: 0, 1 and 3 are the name and the
    // two parts of the parcel number, and the button is number 15.
    AddColumns(PozemkySheet, {{"Nazev", "Název"_cz, "Druh pozemku", gctEdit, 95},
                              {"Kmen", "Parcelní číslo.Kmen"_cz, "Parc. číslo pozemku"_cz, gctEdit, 45},
                              {"Lomeno", "", "", gctStatic, 10, "/"},
                              {"PozDil", "Parcelní číslo.PozDíl"_cz, "", gctEdit, 35},
                              {"Rozloha", "Rozloha", "Výměra"_cz, gctEdit, 60},
                              {"Zastaveno", "Zastavěno"_cz, "ZHS", gctCheck, 35},
                              {"SP", "SPodil", "SP", gctCheck, 30},
                              {"SP1", "SPodil 1", "Vlastnický podíl"_cz, gctEdit, 40},
                              {"Lomeno2", "", "", gctStatic, 10, "/"},
                              {"SP2", "SPodil 2", "", gctEdit, 40},
                              {"SJC", "Jednotková cena"_cz, "SJC", gctEdit, 50},
                              {"Cena", "Cena", "Současná cena"_cz, gctEdit, 75},
                              {"BJC", "Jednotková cena B"_cz, "BJC", gctEdit, 50},
                              {"CenaB", "Cena B", "Budoucí cena"_cz, gctEdit, 75},
                              {"KU", "Katastrální území"_cz, "Katastrální území"_cz, gctEdit, 110},
                              {"Tlacitko", "", "", gctButton, 105}});
    // The button has one caption for a parcel that can be split and another for one that can be
    // joined, so the column is fitted to both.
    FitButtonColumn(PozemkySheet, "Tlacitko", {ParcelButtonText(0), ParcelButtonText(1)});
    // the parcel number and the share: one caption over the number, the slash and the second part
    for (const char *role : {"Kmen", "SP1"})
        Column(PozemkySheet, role)->HeaderColSpan = 2;
    for (const char *role : {"Rozloha", "SJC", "Cena", "BJC", "CenaB"}) {
        Column(PozemkySheet, role)->DblDecimalPlaces = 2;
        Column(PozemkySheet, role)->AllowedNaN = true;
    }
    // The legends and the button below start at y = 0, because their place depends on the sheet's
    // height; Restack moves them under it.
    BjcLegend = FrameLabel(ParcelsPanel, "BJC ... jednotková cena pro budoucí stav"_cz, 8, 0);
    SpLegend = FrameLabel(ParcelsPanel, "SP ... stanovit  spoluvlastnický podíl"_cz, 400, 0);
    ZhsLegend = FrameLabel(ParcelsPanel, "ZHS ... zastavěno hlavní stavbou     SJC ... jednotková cena pro současný stav"_cz,
                          8, 0);
    QXButton7 = MarketButton(ParcelsPanel, "QXButton7", "přidat / odebrat pozemky"_cz, 8, 0, 200);

    TotalsPanel = FramePanel(Content, "TotalsPanel", 0, kLandWidth, 28);
    // The heading takes index 0 of the result, so the three edits start at index 1.
    const std::vector<TBuiltRow> totals =
        BuildRows(TotalsPanel,
                  {{TRowKind::Heading, nullptr, nullptr, "Oceňované pozemky celkem:"_cz},
                   {TRowKind::Double, "AreaEdit", "Plocha celkem", nullptr, "m2", 2, 200, 90, TRowPlace::Beside},
                   {TRowKind::Double, "PriceEdit", "Celkova cena", nullptr, "Kč"_cz, 2, 330, 110, TRowPlace::Beside},
                   {TRowKind::Double, "FuturePriceEdit", "Celkova cena B", nullptr, "Kč"_cz, 2, 480, 110,
                    TRowPlace::Beside}},
                  kTotalRows);
    AreaEdit = static_cast<TQXDoubleEdit *>(totals[1].Control);
    PriceEdit = static_cast<TQXDoubleEdit *>(totals[2].Control);
    FuturePriceEdit = static_cast<TQXDoubleEdit *>(totals[3].Control);
    // The unit label is kept so that ShowFutureColumns can hide it together with its edit.
    FutureTotalUnit = totals[3].Unit;
    // The three totals are results. They stay disabled and are filled by ReloadTotals.
    for (TQXDoubleEdit *e : {AreaEdit, PriceEdit, FuturePriceEdit})
        e->setEnabled(false);

    StructuresSeparator = LandSeparator(Content, "StructuresSeparator");
    StructuresPanel = FramePanel(Content, "StructuresPanel", 0, kLandWidth, 120);
    StructuresCaption = FrameLabel(StructuresPanel, "Věcná hodnota ostatních staveb"_cz, 8, 4, 500, true);
    OstatniSheet = LandStructuresSheet(StructuresPanel, "OstatniSheet", "Ostatni stavby", true);
    FutureStructuresPanel = FramePanel(Content, "FutureStructuresPanel", 0, kLandWidth, 150);
    FrameLabel(FutureStructuresPanel, "Věcná hodnota ostatních staveb pro budoucí stav"_cz, 8, 4, 0, true);
    OstatniBSSheet = LandStructuresSheet(FutureStructuresPanel, "OstatniBSSheet", "Ostatni stavby BS", false);
    QXButton8 = MarketButton(FutureStructuresPanel, "QXButton8", "Kopírovat ostatní stavby ze stávajícího stavu"_cz,
                             8, 0, 330);

    // The corrections sub-frame is optional. Without a registered creator KorekceFrame stays null,
    // and so does its entry in FOrder, which Restack skips.
    if (TQXFrame *(*corrections)(QWidget *) = ShellRegistry().CostSubFrames->Corrections) {
        KorekceFrame = corrections(this);
        // Moved into Content so that it scrolls with the panels and its position is counted from
        // the same origin. It stays hidden until a layout shows it.
        KorekceFrame->setParent(Content);
        KorekceFrame->hide();
    }

    // The order of the blocks from top to bottom. Changing this list moves a block on the page;
    // the order of creation above has no effect on it.
    FOrder = {DescriptionPanel, ComparisonPanel,     IsPorovPanel,    FirstSeparator,
              ComparablesPanel, ByHandPanel,         LastSeparator,   ParcelsPanel,
              TotalsPanel,      StructuresSeparator, StructuresPanel, FutureStructuresPanel,
              KorekceFrame};

    ConnectEvents();
    Restack();
}

void TPozemkyPMMainFrame::ConnectEvents()
{
    QXButton1->OnClick = [this](TQXButton *) { QXButton1Click(); };
    QXButton3->OnClick = [this](TQXButton *) { QXButton3Click(); };
    QXButton4->OnClick = [this](TQXButton *) { QXButton4Click(); };
    QXButton7->OnClick = [this](TQXButton *) { QXButton7Click(); };
    QXButton8->OnClick = [this](TQXButton *) { QXButton8Click(); };
    connect(QXListView1, &QTreeWidget::itemSelectionChanged, this, [this] { QXListView1SelectItem(); });
    QXCheckBox1->OnChangeData = [this](TQXCheckBox *, bool, bool fromLoad) { QXCheckBox1ChangeData(fromLoad); };
    UJCEdit->OnChangeData = [this](TQXDoubleEdit *, double, bool fromLoad) {
        // Values read from the data arrive with fromLoad set and must not recalculate, because
        // Recalculate itself ends by re-reading this edit.
        if (!fromLoad)
            Recalculate();
    };
    for (TQXRichText *text : {QXRichText1, QXRichText2})
        text->OnSetDefaultText = [this](TQXRichText *rich) {
            // The data item's name doubles as the key of the default text, so a text without a
            // reference has nothing to look up.
            if (!rich->Reference.IsEmpty())
                SetDefaultTextFromStore(GetData(), rich->Reference.ToCharPtr(), kLandTextContext);
        };

    TQXSheetEvents &parcels = PozemkySheet->Events();
    parcels.OnEditControlEnable = [this](TQXSheet *s, int32_t row, eEnableCell &state, const TQXString &, int32_t col) {
        TQXDataObject *p = s->GetRowDataObject(row);
        // Kind 0 is a parcel that can be split, kind 1 the part whose area can be typed, and kind
        // 2 the part that shows no button. A row without a data object is treated as kind 0.
        const uint8_t kind = p ? p->GetByte("KindOfPart") : 0;
        state = ecEnabled;
        switch (col) {
        case 0: case 1: case 3: case pcPrice:
            state = ecDisabled;
            break;
        case pcArea:
            state = kind == 1 ? ecEnabled : ecDisabled;
            break;
        // The two halves of the share open when the row's "SPodil" check is set. A row without
        // data keeps them closed.
        case pcShareNumerator: case pcShareDenominator:
            state = p && p->GetBool("SPodil") ? ecEnabled : ecDisabled;
            break;
        // The future unit price can be typed while its price is a result. Both cells are hidden
        // when the future columns are off, to match their zero width.
        case pcUnitPriceB:
            state = FFutureShown ? ecEnabled : ecHidden;
            break;
        case pcPriceB:
            state = FFutureShown ? ecDisabled : ecHidden;
            break;
        case pcKU:
            state = FPartsShown ? ecDisabled : ecHidden;
            break;
        case pcButton:
            state = kind == 2 ? ecHidden : ecEnabled;
            break;
        // Columns not named above, such as the check boxes and the present unit price, keep the
        // enabled state set before the switch.
        default:
            break;
        }
    };
    parcels.OnReadOnlyCellClick = [](TQXSheet *s, int32_t row, int32_t col, TQXString &reason) {
        // Uses the same fallback to kind 0 as the edit rule, so the reason given fits the state of
        // the cell.
        TQXDataObject *p = s->GetRowDataObject(row);
        reason = ParcelReadOnlyReason(col, p ? p->GetByte("KindOfPart") : 0);
    };
    parcels.OnButtonTextChanged = [](TQXSheet *s, int32_t, int32_t row, TQXString &text) {
        TQXDataObject *p = s->GetRowDataObject(row);
        text = ParcelButtonText(p ? p->GetByte("KindOfPart") : 0);
    };
    parcels.OnButtonClick = [this](TQXSheet *, int32_t row, int32_t, const TQXString &) { PozemkySheetButtonClick(row); };
    parcels.OnDataChanged = [this](TQXSheet *, int32_t row, int32_t col, const TQXString &) {
        PozemkySheetDataChanged(row, col);
    };
    // FAllowLineEdit is true just while PozemkySheetButtonClick splits or joins a parcel, so at
    // other times a line can be neither inserted nor deleted from the sheet.
    parcels.OnCanInsertLine = [this](TQXSheet *, int32_t, bool &can) { can = FAllowLineEdit; };
    parcels.OnCanDeleteLine = [this](TQXSheet *, int32_t, bool &can) { can = FAllowLineEdit; };
    // A sheet that gains or loses rows changes its height and pushes everything below it. Restack
    // reads these heights and does not set them.
    for (TQXSheet *sheet : {PozemkySheet, OstatniSheet, OstatniBSSheet})
        sheet->Events().OnResize = [this](TQXSheet *) { Restack(); };
    for (TQXSheet *sheet : {OstatniSheet, OstatniBSSheet})
        sheet->Events().OnDataChanged = [this](TQXSheet *s, int32_t row, int32_t col, const TQXString &) {
            OstatniSheetDataChanged(s, row, col);
        };
}

// Gives the review of the frame's owner, then that of the fallback method. The result can be null,
// for instance after the guarded method has gone, so callers have to check it.
TQXReview *TPozemkyPMMainFrame::Review()
{
    if (TQXReview *review = FrameOwnerReview(this))
        return review;
    return FMethod ? FMethod->Review : nullptr;
}

// The host's method wins over the one passed to the constructor, so a calculation follows whatever
// the host currently shows.
TQXMethod *TPozemkyPMMainFrame::Method()
{
    TQXMethod *method = FrameHostMethod(this);
    return method ? method : FMethod.Get();
}

// Both arguments are ignored, as the layout depends on the review alone. Without interface item 7
// the group falls back to PTG_OTHER and the second parameter to 0.
void TPozemkyPMMainFrame::UpdateFrame(int32_t, int32_t)
{
    TQXReview *review = Review();
    const bool parts = review && review->Data.GetByte("Druh casti") == 2;
    const TQXReviewInterfaceItem *item = review ? review->FindInterfaceItem(7) : nullptr;
    const uint32_t group = item ? static_cast<uint32_t>(item->Param1) : PTG_OTHER;
    const TLandFrameLayout layout = LandFrameLayoutFor(item != nullptr, group, item ? item->Param2 : 0,
                                                      IsInternalComparativeReview(review), parts);
    ApplyLayout(layout);
}

// The flags are set first because the column widths and the cell rules depend on them. Reloading
// the parcels and restacking come last, when the panels and columns have their final state.
void TPozemkyPMMainFrame::ApplyLayout(const TLandFrameLayout &l)
{
    FLayoutMode = l.Mode;
    FPartsShown = l.PartsShown;
    ShowLandPanel(DescriptionPanel, l.Description);
    ShowLandPanel(ComparisonPanel, l.Comparison);
    ShowLandPanel(IsPorovPanel, l.IsPorov);
    ShowLandPanel(ComparablesPanel, l.Comparables);
    ShowLandPanel(ByHandPanel, l.ByHand);
    ShowLandPanel(LastSeparator, l.LastSeparator);
    ShowLandPanel(ParcelsPanel, l.Parcels);
    ShowLandPanel(TotalsPanel, l.Totals);
    ShowLandPanel(StructuresPanel, l.Structures);
    // The separator has no setting of its own and follows the structures panel, so no loose line
    // is left behind.
    ShowLandPanel(StructuresSeparator, l.Structures);
    ShowLandPanel(FutureStructuresPanel, l.FutureStructures);
    ShowLandPanel(KorekceFrame, l.Corrections);
    // A null caption means that the layout has no wording of its own and the present text stays.
    if (l.ComparisonCaption)
        ComparisonCaption->setText(ToQString(l.ComparisonCaption));
    if (l.StructuresCaption)
        StructuresCaption->setText(ToQString(l.StructuresCaption));
    if (l.FutureColumns != TPanelShow::Keep)
        ShowFutureColumns(l.FutureColumns == TPanelShow::Show);
    TGridColumn *ku = Column(PozemkySheet, "KU");
    ku->Caption = "";
    // Zero width hides the column but leaves it in the sheet, so the numbers of the columns after
    // it, pcButton among them, stay valid.
    ku->SetWidth(FPartsShown ? 110 : 0);
    Column(PozemkySheet, "Zastaveno")->Caption = l.BuiltColumnCaption;
    ReloadParcels();
    Restack();
}

// Can be called apart from a layout, so it reloads the parcels itself. The flag is set before
// that, because the cell rules read it to decide between hidden and editable cells.
void TPozemkyPMMainFrame::ShowFutureColumns(bool show)
{
    FFutureShown = show;
    ShowIf(BjcLegend, show);
    // Both legends share one line. When the BJC legend is hidden, this one moves from x = 400 to
    // its place at x = 8.
    SpLegend->move(show ? 400 : 8, SpLegend->y());
    TGridColumn *bjc = Column(PozemkySheet, "BJC"), *future = Column(PozemkySheet, "CenaB");
    if (!show) {
        bjc->Caption = "";
        future->Caption = "";
    }
    bjc->SetWidth(show ? 50 : 0);
    future->SetWidth(show ? 75 : 0);
    ShowIf(FuturePriceEdit, show);
    ShowIf(FutureTotalUnit, show);
    ReloadParcels();
}

// Gives -1 without data, without a current item, or when the current item is not selected. A view
// row beyond the list counts as no plot either: with three plots, row 3 gives -1.
int32_t TPozemkyPMMainFrame::SelectedPlot() const
{
    TQXDataObject *d = const_cast<TPozemkyPMMainFrame *>(this)->GetData();
    QTreeWidgetItem *item = QXListView1->currentItem();
    if (!d || !item || !item->isSelected())
        return -1;
    const int32_t row = QXListView1->indexOfTopLevelItem(item);
    TQXList *plots = d->GetList("Porov_pozemky");
    return plots && row >= 0 && row < plots->GetSize() ? row : -1;
}

void TPozemkyPMMainFrame::QXListView1SelectItem()
{
    const bool selected = SelectedPlot() >= 0;
    QXButton3->setEnabled(selected);
    QXButton4->setEnabled(selected);
}

// Serves both adding and editing: null means a new plot. The outcome of the dialog is not
// examined, so the calculation and the button states are refreshed after a cancel as well.
void TPozemkyPMMainFrame::RunPlotDialog(TQXDataObject *edited)
{
    TQXDataObject *d = GetData();
    TQXList *plots = d ? d->GetList("Porov_pozemky") : nullptr;
    if (!plots)
        return;
    // The dialog works on a separate object made from the list's class. When editing, it is filled
    // from the original, which is handed to Setup along with the list.
    auto *plot = TQXDataClassObject::CreateDCO(d->GetListClass("Porov_pozemky"));
    if (edited)
        plot->Assign(edited);
    // This hands data to the next form created, so no other form may be created between this call
    // and CreateForm.
    SetNextFormData(plot, nullptr);
    std::unique_ptr<TFPorovPozemekPM2> dialog(CreateForm<TFPorovPozemekPM2>(window()));
    dialog->Setup(plots, edited, QXListView1);
    Dialogs().RunModal(*dialog);
    // The dialog is destroyed here and not at the end of the function, so the calculation and the
    // re-reading run without it.
    dialog.reset();
    Recalculate();
    QXListView1SelectItem();
}

void TPozemkyPMMainFrame::QXButton1Click()
{
    RunPlotDialog(nullptr);
}

void TPozemkyPMMainFrame::QXButton3Click()
{
    const int32_t row = SelectedPlot();
    if (row < 0)
        return;
    // The pointers need no check here: SelectedPlot gives an index of 0 or more just when the data
    // and the list exist and the row lies inside the list.
    RunPlotDialog(dynamic_cast<TQXDataObject *>(GetData()->GetList("Porov_pozemky")->GetItem(static_cast<uint16_t>(row))));
}

void TPozemkyPMMainFrame::QXButton4Click()
{
    const int32_t row = SelectedPlot();
    if (row < 0)
        return;
    // The list changes first and the view reads it afterwards. The selection is checked at the
    // end, since the removed row was the selected one.
    GetData()->GetList("Porov_pozemky")->Remove(static_cast<uint16_t>(row));
    QXListView1->GetData();
    Recalculate();
    QXListView1SelectItem();
}

void TPozemkyPMMainFrame::QXCheckBox1ChangeData(bool fromLoad)
{
    TQXDataObject *d = GetData();
    if (!d)
        return;
    const bool byHand = d->GetBool("IsUJC");
    // Runs on loading too, so a page opened with a stored choice has the edit in the right state.
    UJCEdit->setEnabled(byHand);
    // opening the page only shows: the method's computation keeps "UJC" at "PJC" unless by hand
    if (fromLoad)
        return;
    if (!byHand) {
        // Giving up the manual price brings back the computed one at once. With a PJC of 850 and a
        // typed price of 1000, clearing the box sets UJC to 850.
        d->SetDouble("UJC", d->GetDouble("PJC"));
        UJCEdit->GetData();
    }
    Recalculate();
}

// Kind 0 is split and any other kind is joined. The row number is used directly as the list index,
// so the sheet must show the parcels in list order.
void TPozemkyPMMainFrame::PozemkySheetButtonClick(int32_t row)
{
    TQXDataObject *d = GetData();
    TQXList *parcels = d ? d->GetList("Pozemky") : nullptr;
    TQXDataObject *p = parcels ? PozemkySheet->GetRowDataObject(row) : nullptr;
    if (!p)
        return;
    // Opens the sheet for line changes during the split or join and closes it before anything
    // else, including the early return, can run.
    FAllowLineEdit = true;
    const bool done = p->GetByte("KindOfPart") == 0 ? SplitParcel(*parcels, static_cast<uint16_t>(row))
                                                      : JoinParcel(*parcels, static_cast<uint16_t>(row));
    FAllowLineEdit = false;
    if (!done)
        return;
    ReloadParcels();
    Recalculate();
}

void TPozemkyPMMainFrame::PozemkySheetDataChanged(int32_t row, int32_t col)
{
    TQXDataObject *d = GetData();
    TQXList *parcels = d ? d->GetList("Pozemky") : nullptr;
    if (!parcels)
        return;
    ParcelCellChanged(*parcels, static_cast<uint16_t>(row), col);
    // An area or share edit can affect more than the edited cell, such as which share cells are
    // open, so the whole sheet is read again.
    if (col == pcArea || col == pcShareSet)
        ReloadParcels();
    // Clears the row's price cells from the present unit price to the future price. The loop
    // relies on these columns standing side by side.
    for (int32_t c = pcUnitPrice; c <= pcPriceB; ++c)
        PozemkySheet->ClearAndRepaintCell(c, row);
    Recalculate();
}

void TPozemkyPMMainFrame::QXButton7Click()
{
    TQXReview *review = Review();
    TQXDataObject *d = GetData();
    if (!review || !d)
        return;
    // The choices must be in the data before the dialog opens on it. The dialog gets the frame's
    // own data object and not a copy, so the parcels are reloaded whatever button closed it.
    FillParcelChoices(*review, *d);
    SetNextFormData(d, nullptr);
    std::unique_ptr<TFSubItemsList> manager(CreateForm<TFSubItemsList>(window()));
    Dialogs().RunModal(*manager);
    manager.reset();
    ReloadParcels();
    Recalculate();
}

void TPozemkyPMMainFrame::OstatniSheetDataChanged(TQXSheet *sheet, int32_t row, int32_t col)
{
    TQXDataObject *line = sheet->GetRowDataObject(row);
    if (!line)
        return;
    const TGridColumn *completion = Column(sheet, "Rozestavenost");
    // The last argument tells whether the completion column can be seen. A column with zero width
    // counts as absent even when its Visible flag is set.
    OtherStructureChanged(*line, col, completion && completion->Visible && completion->Width() > 0);
    sheet->RepaintLine(row);
    Recalculate();
}

void TPozemkyPMMainFrame::QXButton8Click()
{
    if (TQXDataObject *d = GetData()) {
        CopyOtherStructuresToFuture(*d);
        // The copy changes the list behind the sheet, so the sheet has to read it again before the
        // calculation.
        OstatniBSSheet->GetData();
        Recalculate();
    }
}

// The values object is dropped after the call, as the page shows what Calc left in the data.
// Without a method the hook and the reload still run, so an edit is reported either way.
void TPozemkyPMMainFrame::Recalculate()
{
    if (TQXMethod *method = Method()) {
        TQuickValues values;
        method->Calc(values);
    }
    CallHook(&TQXConfig::DataChangedHook, this);
    ReloadTotals();
}

void TPozemkyPMMainFrame::ReloadParcels()
{
    PozemkySheet->GetData();
    // The old registrations go before the current rows are added, which keeps a row from being
    // watched twice and drops those no longer in the list.
    FParcelRows.ForgetAll();
    TQXDataObject *d = GetData();
    TQXList *rows = d ? d->GetList("Pozemky") : nullptr;
    // The null test belongs to the loop condition, so a missing list leaves nothing watched.
    for (uint16_t i = 0; rows && i < rows->GetSize(); ++i)
        FParcelRows.Watch(rows->GetItem(i));
}

void TPozemkyPMMainFrame::ParcelRowGone()
{
    // Folds a burst of calls into one reload: when five rows are freed together, the first call
    // starts the timer and the other four return here.
    if (std::exchange(FParcelsPending, true))
        return;
    // the whole list may be on its way (the sheets imported again): read it once it is rebuilt
    QTimer::singleShot(0, this, [this] {
        // Cleared before reloading, so a row that disappears during the reload can schedule
        // another one.
        FParcelsPending = false;
        ReloadParcels();
        ReloadTotals();
        Restack();
    });
}

// Brings the computed figures back to the page after Calc. The two price columns are repainted in
// all rows, since a new unit price can change the price of parcels nobody edited.
void TPozemkyPMMainFrame::ReloadTotals()
{
    for (TQXDoubleEdit *e : {PJCEdit, UJCEdit, AreaEdit, PriceEdit, FuturePriceEdit})
        e->GetData();
    for (int32_t r = 0; r < PozemkySheet->DataLineCount(); ++r)
        for (int32_t c : {pcPrice, pcPriceB})
            PozemkySheet->ClearAndRepaintCell(c, r);
}

void TPozemkyPMMainFrame::Restack()
{
    // The rest of the panel is measured from here. A sheet at y = 24 with a height of 100 ends at
    // 124, which puts the legends at 130 and 148, the button at 168 and the panel's height at 196.
    const int sheetBottom = PozemkySheet->y() + PozemkySheet->height();
    ZhsLegend->move(ZhsLegend->x(), sheetBottom + 6);
    for (QLabel *legend : {BjcLegend, SpLegend})
        legend->move(legend->x(), sheetBottom + 24);
    QXButton7->move(QXButton7->x(), sheetBottom + 44);
    ParcelsPanel->resize(kLandWidth, sheetBottom + 72);
    StructuresPanel->resize(kLandWidth, OstatniSheet->y() + OstatniSheet->height() + 6);
    QXButton8->move(QXButton8->x(), OstatniBSSheet->y() + OstatniBSSheet->height() + 6);
    FutureStructuresPanel->resize(kLandWidth, QXButton8->y() + 32);
    int top = 4;
    // isHidden asks about the widget's own setting. isVisible would be false for all panels while
    // the page is not yet on screen, as when the constructor calls this.
    for (QWidget *w : FOrder)
        if (w && !w->isHidden()) {
            w->move(0, top);
            // Hidden panels add nothing, so the next one closes the gap: two shown panels of 122
            // pixels start at 4 and 126, and a third at 248.
            top += w->height();
        }
    Content->resize(kLandWidth, top + 8);
}

// Returns null when the owner is not a widget or when the method or its variant is missing. The
// variant's number is put on the form before the frame is built.
TQXComponent *CreatePozemkyPMMainFrame(TQXMethod *method, TQXComponent *owner)
{
    auto *form = dynamic_cast<QWidget *>(owner);
    if (!form || !method || !method->Variant)
        return nullptr;
    SetOwnerVyhlaska(form, method->Variant->Number);
    return CreateFrame<TPozemkyPMMainFrame>(form, method);
}
