// The land method frames.
#include "MAGLes.h"

#include "FrameContext.h"
#include "FrameKit.h"
#include "KatastrData.h"
#include "Cp1250.h"
#include "MAGIndexFrame.h"
#include "MAGJTCSrovPoz.h"
#include "MPosudek.h"
#include "MZPBremenaFrame.h"
#include "MarketSheets.h"
#include "OtherLand.h"
#include "Posudek.h"
#include "QXButton.h"
#include "QXComDef.h"
#include "QXContainers.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXListView.h"
#include "QXQt.h"
#include "QXRegReviewHierarchy.h"
#include "QXSheet.h"
#include "RPFrame.h"
#include "RuleRows.h"
#include "CoefficientOptions.h"
#include "ComparableParcel.h"
#include "SheetColumns.h"
#include "ShellRegistry.h"

#include <QLabel>
#include <QPointer>
#include <QResizeEvent>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// Smallest width of the scrolled content in pixels; Relayout goes beyond it when the parcel sheet
// is wider.
constexpr int kLandWidth = 900;
using LC = TLandColumn;

// Caption is shown in bold above the framed, word-wrapped Text.
struct TLandHint {
    const char *Caption;
    const char *Text;
};

// The hint panels of the permanent crops (not bound to data).
const TLandHint *LandHintOf(TLandMethod method)
{
    // The hints are static because their addresses are returned and must outlive the call.
    static const TLandHint vineyard{"Cenu vinice lze:",
                                "- snížit až o 50% v případě, že keře vinné révy jsou poškozené, nemocné nebo značný "
                                "počet chybí"_cz};
    static const TLandHint hops{
        "Cenu chmelnice lze:",
        "- zvýšit o 10% je-li konstrukce chmelnic netradiční s vetknutými sloupy a ocelovými lany\n"
        "- zvýšit o 10% pokud jde o intenzivní odrůdy chmele\n"
        "- snížit až o 25% v případě nezavedeného zavlažování\n"
        "- snížit až o 30% v důsledku nedostatečné péče, mechanického poškození konstrukce a jiného konkrétně "
        "specifikovaného poškození či chybějících rostlin"_cz};
    static const TLandHint orchard{
        "Cenu sadů lze:"_cz,
        "- snížit až o 50% v důsledku nedostatečné péče, vnějších projevů mechanického, zdravotního či jinak "
        "specifikovaného poškození\n"
        "- snížit u nezavlažovaných pozemků až o 40% u jabloní a broskvoní, až o 30% u hrušní, až o 20% u meruněk a "
        "až o 10% u švestek, višní a třešní \n"
        "- snížit až o 40% při nevhodné poloze. Při hodnocení polohy se přihlíží k orientaci ke světovým stranám, k "
        "terénímu reliéfu apod."_cz};
    // A null result means no hint: the constructor then creates no labels, and Relayout leaves no
    // space for them.
    switch (method) {
    case TLandMethod::Vinice: return &vineyard;
    case TLandMethod::Chmelnice: return &hops;
    case TLandMethod::Sad: return &orchard;
    default: return nullptr;
    }
}

// Roles without a case become typed cells, so a new role that needs a list, a button or a check
// box must be added here. The lists of the selection roles come from OnSelectionSetParams.
TGridColumnType LandColumnType(LC role)
{
    switch (role) {
    case LC::Lv:
    case LC::Oblast:
    case LC::Druh: return gctSelection;
    case LC::Slash: return gctStatic;
    case LC::Validated: return gctCheck;
    case LC::Detail:
    case LC::Validate:
    case LC::Split: return gctButton;
    default: return gctEdit;
    }
}

int LandColumnWidth(LC role)
{
    switch (role) {
    case LC::Lv: return 70;
    case LC::Slash: return 14;
    case LC::Origin: return 110;
    case LC::Detail: return 60;
    case LC::Validate: return 110;
    case LC::Split: return 120;
    case LC::UnitPrice: return 110;
    default: return 75;
    }
}

// Column names are the roles' numbers, so that one handler serves every member.
TQXString LandRoleName(LC role)
{
    return TQXString(std::to_string(static_cast<int>(role)).c_str());
}

// A column of the parcel sheet: its role's kind, width and fixed text, and the bounds of its values.
void SetLandColumn(TGridColumn &c, TLandMethod method, const TLandColumnDef &d)
{
    c.Name = LandRoleName(d.Role);
    c.Reference = d.Item ? d.Item : "";
    c.Caption = d.Caption ? d.Caption : "";
    c.ColumnType = LandColumnType(d.Role);
    c.SetWidth(LandColumnWidth(d.Role));
    // Text the column itself supplies, the same in its rows. Validate is absent from this chain
    // because its caption depends on the row and comes from OnButtonTextChanged.
    if (d.Role == LC::Slash)
        c.StaticText = "/";
    else if (d.Role == LC::Detail)
        c.StaticText = "Detail";
    else if (d.Role == LC::Split)
        c.StaticText = LandSplitCaption(method);
    else if (d.Role == LC::Lv)
        c.StaticText = " "; // no sheet chosen yet: an empty cell, not the lookup's "Neuvedeno" cut short
    if (d.Role == LC::Jc || d.Role == LC::UnitPrice) {
        c.DblDecimalPlaces = 2;
        c.AllowedNaN = true;
    }
    if (d.Role == LC::Area || d.Role == LC::Bpej || d.Role == LC::Stari)
        c.AllowedNaN = true;
    // a BPEJ is a code of five digits, never a number with a separator ("00100", "30100")
    if (d.Role == LC::Bpej) {
        c.IntFixedDigits = 5;
        c.UseNrSeparator = false;
    }
    if (d.Role == LC::Stari) {
        // Bounds by method: Vinice 0 to 30, Chmelnice 1 to 20, Sad 0 to 29.
        c.MaxValue = method == TLandMethod::Vinice ? 30 : method == TLandMethod::Chmelnice ? 20
                     : method == TLandMethod::Sad  ? 29 : 0;
        c.MinValue = method == TLandMethod::Chmelnice ? 1 : 0;
    }
    // Uprava has two ranges, so Sad must be caught before the general Uprava branch. Sad takes 0
    // to 50, matching the largest reduction in its hint; other methods take -30 to 10, which for
    // Chmelnice are the 30% reduction and 10% increase its hint names. In the wrong order Sad
    // would refuse 40.
    if (d.Role == LC::Srazka || (d.Role == LC::Uprava && method == TLandMethod::Sad)) {
        c.MinValue = 0;
        c.MaxValue = 50;
    } else if (d.Role == LC::Uprava) {
        c.MinValue = -30;
        c.MaxValue = 10;
    } else if (d.Role == LC::Bonita) {
        c.MinValue = 1;
        c.MaxValue = 8;
    }
}

} // namespace

TAGLandMainFrame::TAGLandMainFrame(QWidget *owner, TLandMethod method) : TQXMainFrame(owner), FMethod(method)
{
    // Indexed directly by the numeric value of the method, so the nine names must follow the order
    // of TLandMethod. A method added to the enum needs its name at the same position, or the
    // lookup picks the wrong name or reads past the end.
    static const char *const names[] = {"FAGJTCPorovMainFrame", "FAGBpejPorovMainFrame", "FAGHRREMainFrame",
                                        "FAGTravaHRREMainFrame", "FAGViniceVynosMainFrame", "FAGChmelniceMainFrame",
                                        "FAGSadMainFrame", "FAGLesMainFrame", "FAGOstatniMainFrame"};
    setObjectName(QString::fromLatin1(names[static_cast<uint8_t>(method)]));
    resize(kLandWidth + 20, 600);
    auto *scroll = new TQXScrollBox(this);
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    // The content keeps the size Relayout gives it instead of being stretched to the viewport, and
    // scroll bars appear when it is larger.
    scroll->setWidgetResizable(false);
    FContent = new QWidget;
    FContent->resize(kLandWidth, 600);
    scroll->setWidget(FContent);
    scroll->setGeometry(0, 0, kLandWidth + 20, 600);
    FScroll = scroll;

    // the parcels
    QXPanel4 = FramePanel(FContent, "QXPanel4", 0, kLandWidth, 180);
    QXSheet3 = NewListSheet(QXPanel4, "QXSheet3", "Pozemky");
    QXSheet3->SetExtraLineText("Přidat další pozemek ..."_cz);
    // the add line shows its text alone
    QXSheet3->SetExtraLineStyle(elsTable);
    QXSheet3->move(8, 4);
    // The handlers in ConnectSheet receive column numbers and turn them back into roles through
    // LandColumnRole, so the columns must be added in the order of the definitions.
    for (const TLandColumnDef &d : LandSheetColumns(method))
        SetLandColumn(QXSheet3->Columns().Add(), method, d);
    FitButtonColumn(QXSheet3, LandRoleName(LC::Split).ToCharPtr(), {LandSplitCaption(method)});
    ConnectSheet();

    // the validation of all parcels
    QXPanel1 = FramePanel(FContent, "QXPanel1", 0, kLandWidth, 32);
    // In the Jtc method the names QXButton1 to QXButton3 belong to the buttons of the comparable
    // parcels, hence QXButton4 here.
    ValidateButton = MarketButton(QXPanel1, method == TLandMethod::Jtc ? "QXButton4" : "QXButton2",
                                  "Ověřit v katastru nemovitostí"_cz, 8, 4, 240);
    connect(ValidateButton, &QAbstractButton::clicked, this, [this] { ValidateAllClick(); });

    // the method's own area
    // the valued land's coefficients are priced from the general column in every method (the
    // comparable parcels' column belongs to their own window): the page shows what is computed
    if (method == TLandMethod::Bpej || method == TLandMethod::TravaHrre || method == TLandMethod::Jtc ||
        method == TLandMethod::Hrre) {
        auto *frame = new TFAGIndexFrame(this);
        // Replaces the upper bound the frame took from the coefficient table for H; the other
        // three methods keep the table's bound.
        if (method == TLandMethod::Bpej)
            frame->SetMarketCorrectionMax(kBpejMarketCorrectionMax);
        IndexFrame = frame;
    }
    // beside the comparable parcels the groups take two columns; elsewhere one, B to H
    if (IndexFrame)
        IndexFrame->SetTwoColumns(method == TLandMethod::Jtc);
    TQXPanel *comparables = nullptr;
    if (method == TLandMethod::Jtc) {
        comparables = FramePanel(FContent, "QXPanel3", 0, kLandWidth, 170);
        FrameLabel(comparables, "Srovnávací pozemky:"_cz, 8, 3, 0, true);
        QXListView1 = new TQXListView(comparables, "Srov_pozemky");
        QXListView1->setObjectName(QStringLiteral("QXListView1"));
        QXListView1->ColumnReferences = {"Nazev", "PC", "KKU", "BPEJ", "JC", "JCS"};
        QXListView1->setHeaderLabels({ToQString("Název"_cz), ToQString("parcelní číslo"_cz),
                                      ToQString("katastrální území"_cz), QStringLiteral("BPEJ"),
                                      QStringLiteral("JC dle BPEJ"), QStringLiteral("JCS")});
        // The texts fill the columns by position, so ComparableParcelTexts has to return them in
        // the order of the six ColumnReferences above.
        QXListView1->OnGetRowTexts = [](TQXDataObject &parcel) {
            const auto texts = ComparableParcelTexts(parcel);
            return std::vector<std::string>(texts.begin(), texts.end());
        };
        QXListView1->AutoHeight = false;
        QXListView1->setGeometry(8, 22, 700, 140);
        AddButton = MarketButton(comparables, "QXButton1", "Přidat"_cz, 720, 22, 100);
        EditButton = MarketButton(comparables, "QXButton3", "Upravit", 720, 50, 100);
        RemoveButton = MarketButton(comparables, "QXButton2", "Odebrat", 720, 78, 100);
        EditButton->setEnabled(false);
        RemoveButton->setEnabled(false);
        connect(QXListView1, &QTreeWidget::itemSelectionChanged, this, [this] {
            // Both tests are needed: Qt can keep a current item while nothing is selected, and the
            // buttons should then be disabled.
            const bool any = QXListView1->currentItem() != nullptr && !QXListView1->selectedItems().isEmpty();
            EditButton->setEnabled(any);
            RemoveButton->setEnabled(any);
        });
        // A null parcel together with a list asks OpenParcelWindow for add mode; the edit button
        // below passes the parcel and a null list instead.
        connect(AddButton, &QAbstractButton::clicked, this, [this] {
            if (TQXDataObject *d = GetData())
                OpenParcelWindow(nullptr, d->GetList("Srov_pozemky"));
        });
        connect(EditButton, &QAbstractButton::clicked, this, [this] {
            // The view's row is not used as the list index: RowValue gives the element belonging
            // to the row. Having no current item yields row -1 and thus element -1, which the
            // check below rejects before the cast to an unsigned index could turn it into 65535.
            const int row = QXListView1->indexOfTopLevelItem(QXListView1->currentItem());
            TQXList *list = GetData() ? GetData()->GetList("Srov_pozemky") : nullptr;
            const int32_t element = row >= 0 ? QXListView1->RowValue(row) : -1;
            if (!list || element < 0 || element >= list->GetSize())
                return;
            OpenParcelWindow(dynamic_cast<TQXDataObject *>(list->GetItem(static_cast<uint16_t>(element))), nullptr);
        });
        connect(RemoveButton, &QAbstractButton::clicked, this, [this] {
            if (!QXListView1->currentItem())
                return;
            // Deletion can be refused, so the row count before and after shows whether a parcel
            // really went. Without the comparison a refused deletion would mark the document as
            // changed.
            const int before = QXListView1->topLevelItemCount();
            QXListView1->DeleteFocused();
            if (QXListView1->topLevelItemCount() != before)
                ParcelsChanged();
        });
        // a parcel the window edits goes only after the window, which would write into it
        QXListView1->OnCanDeleteItem = [this](TQXListView *, TQXList *, TQXDataObject *parcel, bool &can) {
            // Applies when the window edits this very parcel. A window in add mode holds a parcel
            // that is not in the list yet, so it can stay open while others are removed.
            if (can && FParcelWindow && !FParcelWindow->Adding() && FParcelWindow->GetData() == parcel)
                FParcelWindow->Abandon();
        };
    }
    if (const TLandHint *hint = LandHintOf(method)) {
        HintLabel = FrameLabel(FContent, hint->Caption, 8, 0, 0, true);
        HintText = new QLabel(ToQString(hint->Text), FContent);
        HintText->setObjectName(QStringLiteral("HintText"));
        HintText->setWordWrap(true);
        HintText->setFrameShape(QFrame::StyledPanel);
        // The width is fixed before adjustSize so that the height follows from the text wrapped at
        // 884 pixels; Relayout uses that height to place what comes below.
        HintText->setFixedWidth(kLandWidth - 16);
        HintText->adjustSize();
    }

    // the sub-frames are owned by this frame (their data is found through it) and shown in the
    // scrolled content
    FZPBremenaFrame1 = new TFZPBremenaFrame(this);
    FZPBremenaFrame1->setObjectName(QStringLiteral("FZPBremenaFrame1"));
    // The frame changes its height on its own, and what stands below it has to move along.
    FZPBremenaFrame1->OnHeightChanged = [this] { Relayout(); };
    // Share is a function pointer that may be null; the page then has no share frame, and the loop
    // below and Relayout both skip it.
    if (TQXFrame *(*share)(QWidget *) = ShellRegistry().CostSubFrames->Share)
        FVPodilFrame1 = share(this);
    for (QWidget *sub : {static_cast<QWidget *>(IndexFrame), static_cast<QWidget *>(FZPBremenaFrame1),
                         static_cast<QWidget *>(FVPodilFrame1)})
        if (sub) {
            sub->setParent(FContent);
            // Qt hides a widget when its parent changes, so it has to be shown again explicitly.
            sub->show();
        }
    (void)comparables;
    // Runs once the sub-frames exist, because it positions FZPBremenaFrame1 without testing for
    // null.
    Relayout();
}

// Connects the sheet to the land rules. The handlers translate the column number into a role or
// pass it on with FMethod, so one set serves the differing column layouts of the methods. Where a
// row's object is needed, a row without one is left alone.
void TAGLandMainFrame::ConnectSheet()
{
    TQXSheetEvents &ev = QXSheet3->Events();
    ev.OnSelectionSetParams = [this](TQXSheet *, int32_t, int32_t col, const TQXString &, const SelItem *&table) {
        const LC role = LandColumnRole(FMethod, col);
        // Roles with a fixed list are answered here; the remaining selection role lists depend on
        // the current document and are built below.
        if (const SelItem *fixed = LandFixedChoices(FMethod, role)) {
            table = fixed;
            return;
        }
        // made again each time the sheet asks; a list handed out before stays valid, as an
        // editor may still hold it
        auto choices = std::make_unique<TLandSheetChoices>(Review());
        // Only the newest list is compared, and a list is added when it differs. Requests that
        // find contents A, A, B, A therefore store three lists: A, B and A again. Earlier entries
        // must not be removed, as the sheet receives plain pointers into them.
        if (FChoices.empty() || !(*FChoices.back() == *choices))
            FChoices.push_back(std::move(choices));
        table = FChoices.back()->Items();
    };
    ev.OnEditControlEnable = [this](TQXSheet *, int32_t row, eEnableCell &state, const TQXString &, int32_t col) {
        TQXDataObject *r = QXSheet3->GetRowDataObject(row);
        if (!r)
            return;
        // The rules decide first; the test below can only narrow an enabled cell to a disabled
        // one. Without a review the state from the rules stands.
        state = static_cast<eEnableCell>(LandCellState(FMethod, col, *r));
        // nothing to choose from: the cell says where the sheets come from instead of an empty list
        if (state == ecEnabled && LandColumnRole(FMethod, col) == LC::Lv)
            if (TQXReview *review = Review(); review && CountingSheets(&review->Data).empty())
                state = ecDisabled;
    };
    ev.OnReadOnlyCellClick = [this](TQXSheet *, int32_t row, int32_t col, TQXString &reason) {
        if (TQXDataObject *r = QXSheet3->GetRowDataObject(row))
            reason = LandCellReason(FMethod, col, *r);
    };
    // Validate is the one button column whose caption follows the row's state; Detail and Split
    // keep the static text set in SetLandColumn.
    ev.OnButtonTextChanged = [this](TQXSheet *, int32_t col, int32_t row, TQXString &text) {
        if (LandColumnRole(FMethod, col) != LC::Validate)
            return;
        if (TQXDataObject *r = QXSheet3->GetRowDataObject(row))
            text = LandValidationCaption(*r);
    };
    ev.OnButtonClick = [this](TQXSheet *, int32_t row, int32_t col, const TQXString &) { SheetButtonClick(row, col); };
    ev.OnLineInserted = [this](TQXSheet *, TQXDataObject *line, TQXDataObject *, int32_t) {
        if (line)
            LandRowInserted(Review(), *line);
    };
    ev.OnLineDeleted = [this](TQXSheet *, int32_t, TQXDataObject *item) { LandRowDeleted(Review(), item); };
    ev.OnDataChanged = [this](TQXSheet *, int32_t row, int32_t col, const TQXString &) {
        TQXDataObject *r = QXSheet3->GetRowDataObject(row);
        if (!r)
            return;
        // A changed number and a changed soil have different consequences for the row, and other
        // columns have none, so they return before the refresh. The refresh comes before the
        // warning, so that the sheet behind the message box already shows the updated row. A
        // changed Oblast updates the row but raises no warning.
        const LC role = LandColumnRole(FMethod, col);
        if (role == LC::Stem || role == LC::Subdivision)
            LandNumberChanged(Review(), *r);
        else if (role == LC::Bpej || role == LC::Oblast)
            LandSoilChanged(FMethod, *r);
        else
            return;
        QXSheet3->Refresh();
        if (role == LC::Bpej)
            if (const TQXString unpriced = LandBpejWithoutPrice(FMethod, *r); !unpriced.IsEmpty())
                QXMessageBox(unpriced, Utf8ToQX("Upozornění"), MB_OK | MB_ICONWARNING);
    };
    QXSheet3->OnValidateField = [this](TQXWinControl *, int32_t col, int32_t, const void *value, const TQXString &,
                                       TQXString &message, bool &result) {
        // The role test also protects the cast: value is read as a pointer to a C string, which
        // fits these three text roles. For other columns the result is left as the sheet passed it
        // in.
        const LC role = LandColumnRole(FMethod, col);
        if (role == LC::Stem || role == LC::Subdivision || role == LC::Part)
            result = LandFieldValid(FMethod, col, *static_cast<const char *const *>(value), message);
    };
    // The sheet's size determines the panel around it and the position of everything underneath.
    ev.OnResize = [this](TQXSheet *) { Relayout(); };
}

TAGLandMainFrame::~TAGLandMainFrame()
{
    // the window works on this frame's list and view: it goes first
    if (FParcelWindow)
        FParcelWindow->Abandon();
}

TFAGJTCSrovPoz *TAGLandMainFrame::ParcelWindow() const
{
    return FParcelWindow.data();
}

// Keeps one parcel window at a time: while one is open, a further request brings it to the front
// and ignores the arguments, even if they name another parcel. That test comes before the new
// parcel is created, which would otherwise be left without an owner.
void TAGLandMainFrame::OpenParcelWindow(TQXDataObject *parcel, TQXList *list)
{
    if (FParcelWindow) {
        ShowInWorkArea(FParcelWindow);
        return;
    }
    if (!parcel)
        parcel = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_AG_SROVNAVACI_POZEMEK"));
    // The data must be pending before the form is created, because the form is bound to it on
    // creation, and Setup then reads the bound parcel for its backup.
    SetNextFormData(parcel, nullptr);
    FParcelWindow = CreateForm<TFAGJTCSrovPoz>(window());
    FParcelWindow->Setup(QXListView1, list);
    ShowInWorkArea(FParcelWindow);
}

TQXReview *TAGLandMainFrame::Review()
{
    return FrameOwnerReview(this);
}

void TAGLandMainFrame::resizeEvent(QResizeEvent *event)
{
    // The scroll area fills the frame at its new size; the content inside keeps the size from
    // Relayout, so the sections do not move.
    TQXMainFrame::resizeEvent(event);
    FScroll->setGeometry(0, 0, width(), height());
}

// Stacks the visible sections from top to bottom, so a section's position depends on the heights
// of those before it. With a sheet 100 high, QXPanel4 becomes 108 high, QXPanel1 stands at y =
// 112, and the next section starts at 112 + 32 + 4 = 148.
void TAGLandMainFrame::Relayout()
{
    const int sheetHeight = std::max(QXSheet3->height(), 60);
    // A sheet 1000 wide makes the content 1016 wide, while one of 700 leaves it at 900.
    const int width = std::max(kLandWidth, QXSheet3->width() + 16);
    QXPanel4->resize(width, sheetHeight + 8);
    std::vector<QWidget *> order{QXPanel4, QXPanel1};
    if (IndexFrame)
        order.push_back(IndexFrame);
    // The panel of the comparable parcels is reached as the parent of its list, and it exists in
    // the Jtc method alone.
    if (QXListView1)
        order.push_back(QXListView1->parentWidget());
    int top = 0;
    for (QWidget *w : order) {
        w->move(0, top);
        top += w->height() + 4;
    }
    if (HintLabel) {
        // The caption takes 18 pixels and the text stands directly below; the two labels are
        // created together, so testing one is enough.
        HintLabel->move(8, top);
        HintText->move(8, top + 18);
        top += 18 + HintText->height() + 8;
    }
    FZPBremenaFrame1->move(0, top);
    top += FZPBremenaFrame1->height() + 4;
    if (FVPodilFrame1) {
        FVPodilFrame1->move(0, top);
        top += FVPodilFrame1->height() + 8;
    }
    FContent->resize(width, top);
}

void TAGLandMainFrame::ValidateAllClick()
{
    TQXDataObject *d = GetData();
    uint16_t validated = 0;
    // Without bound data the list passed is null, and the count starts at zero, so a run that
    // validates nothing does not mark the document as changed.
    ValidateLandParcels(Review(), d ? d->GetList("Pozemky") : nullptr, &validated);
    QXSheet3->Refresh();
    if (validated > 0)
        ParcelsChanged();
}

// The cadastre, the parcel editor and the split write the parcels without a control of this
// frame: the method's value and the document's changed state follow only when told.
void TAGLandMainFrame::ParcelsChanged()
{
    CallHook(&TQXConfig::DataChangedHook, this);
}

// Handles the three button columns. Their actions write into the row's object directly, so the
// sheet is refreshed afterwards in each case, but the change is reported only if the action made
// one.
void TAGLandMainFrame::SheetButtonClick(int32_t row, int32_t column)
{
    TQXDataObject *r = QXSheet3->GetRowDataObject(row);
    TQXDataObject *d = GetData();
    if (!r || !d)
        return;
    bool changed = false;
    switch (LandColumnRole(FMethod, column)) {
    case LC::Detail: changed = EditLandRow(Review(), *r); break;
    case LC::Validate: {
        // a validated row's button only opens the cadastre's page
        const bool wasValidated = r->GetBool("IsValidated");
        // The earlier state is read before the call, which may set it. Success on a row validated
        // before does not count as a change, so opening the cadastre's page leaves the document
        // unmodified.
        changed = ValidateLandRow(Review(), *r) && !wasValidated;
        break;
    }
    case LC::Split: {
        TQXList *rows = d->GetList("Pozemky");
        // Splitting works on an index in the list, so the clicked row is looked up by its object.
        // A null result from LandSplitRow means no row was added.
        for (uint16_t i = 0; i < RowCount(rows); ++i)
            if (RowAt(rows, i) == r) {
                changed = LandSplitRow(rows, i) != nullptr;
                break;
            }
        // Loads the rows anew from the data, since a split adds a row to the list that Refresh is
        // not relied on to pick up.
        QXSheet3->GetData();
        break;
    }
    default: return;
    }
    QXSheet3->Refresh();
    if (changed)
        ParcelsChanged();
}

// Finds the frame class by comparing the method's variant, by pointer, with the variant of each
// land method. Returns null when the owner is not a widget, the method or its variant is missing,
// or the variant belongs to no land method.
TQXComponent *CreateAGLandFrame(TQXMethod *method, TQXComponent *owner)
{
    auto *form = dynamic_cast<QWidget *>(owner);
    if (!form || !method || !method->Variant)
        return nullptr;
    // Done before the frame is created, so that the owner already carries the variant's number
    // while the frame's constructor runs.
    SetOwnerVyhlaska(form, method->Variant->Number);
    for (uint8_t i = 0; i < kLandMethodCount; ++i) {
        const auto kind = static_cast<TLandMethod>(i);
        if (GetLandVariant(kind) != method->Variant)
            continue;
        switch (kind) {
        case TLandMethod::Jtc: return CreateFrame<TAGJTCPorovMainFrame>(form);
        case TLandMethod::Bpej: return CreateFrame<TAGBpejPorovMainFrame>(form);
        case TLandMethod::Hrre: return CreateFrame<TAGHRREMainFrame>(form);
        case TLandMethod::TravaHrre: return CreateFrame<TAGTravaHRREMainFrame>(form);
        case TLandMethod::Vinice: return CreateFrame<TAGViniceVynosMainFrame>(form);
        case TLandMethod::Chmelnice: return CreateFrame<TAGChmelniceMainFrame>(form);
        case TLandMethod::Sad: return CreateFrame<TAGSadMainFrame>(form);
        case TLandMethod::Les: return CreateFrame<TAGLesMainFrame>(form);
        case TLandMethod::Ostatni: return CreateFrame<TAGOstatniMainFrame>(form);
        }
    }
    return nullptr;
}

void RegisterLandFrames()
{
    // Comes first because the loop writes into the variants and needs them to exist. They share
    // one creator, which tells the methods apart by their variant, so a new land method needs a
    // case there as well.
    RegisterAGModules();
    for (uint8_t i = 0; i < kLandMethodCount; ++i)
        GetLandVariant(static_cast<TLandMethod>(i))->CreateFrame = &CreateAGLandFrame;
}
