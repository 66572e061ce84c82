// The building-kind frames.
#include "MKindFrames.h"

#include "Cp1250.h"
#include "CostUi.h"
#include "FrameContext.h"
#include "FrameKit.h"
#include "KVAElements.h"
#include "KindFrameLayout.h"
#include "MAditional2Frame.h"
#include "MAditionalFrame.h"
#include "MBytPodlaziFrame.h"
#include "MKPFrame.h"
#include "MKPamatkaFrame.h"
#include "MNedostavbaFrame.h"
#include "MVynosAdminFrame.h"
#include "MOpotrebeniFrame.h"
#include "MOstatniStavbyFrame.h"
#include "MPodlaziFrame.h"
#include "MPristavbyFrame.h"
#include "MRadonFrame.h"
#include "PodlaziLogic.h"
#include "MVPodilFrame.h"
#include "AddOnLayout.h"
#include "BudovyHaly.h"
#include "Posudek.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXComDef.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXExpEdit.h"
#include "QXExpression.h"
#include "QXRichText.h"
#include "QXGrid.h"
#include "QXList.h"
#include "QXGroupBox.h"
#include "QXIntEdit.h"
#include "QXListView.h"
#include "QXQt.h"
#include "QXRegReviewHierarchy.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "RPForm.h"
#include "Vyhlaska.h"

#include <QEvent>
#include <QFontMetrics>

#include <algorithm>
#include <cstdlib>

namespace {

// The panels and slots of the classification tab start out this wide. StackAll widens the
// surrounding content when a visible frame, such as the floors, reaches further right.
constexpr int kKindWidth = 800;
constexpr int kControlX = 200;
const char *const kAreaResult = "= % m2";

// Codes below 100 stand for whole buildings, the others for units inside a building. IsUnit is the
// exact opposite, and the two decide which panels, sub-frames and tabs get built.
bool IsBuildingKind(uint8_t kind)
{
    return kind < 100;
}

// A slot holds the place of a sub-frame in the stacking order before that frame exists. It starts
// hidden and with zero height, so StackAll skips it; plugging a frame in gives it its size.
QWidget *Slot(QWidget *parent, const char *name)
{
    auto *slot = new QWidget(parent);
    slot->setObjectName(QString::fromLatin1(name));
    slot->setGeometry(4, 0, kKindWidth, 0);
    slot->hide();
    return slot;
}

// Keep leaves the visibility as it is, so a layout can stay silent about a panel. A null widget is
// accepted because UpdateFrame also passes panels that some kinds do not build.
void Apply(QWidget *w, TShow show)
{
    if (w && show != TShow::Keep)
        w->setVisible(show == TShow::Show);
}

}  // namespace

// Construction runs from containers to contents: the classification lines and empty slots first,
// then the panels, then the sub-frames that are plugged into the slots. BuildUnitTab has to run
// before BuildFloorFrames, because for KIND_BYT_DOMEK it moves the floors slot into VymeryPanel,
// and FitSlot looks at the slot's parent to decide whether that panel needs a new layout. The
// panels' final visibility comes later, from UpdateFrame.
TFBuildingKindFrame::TFBuildingKindFrame(QWidget *owner, uint8_t kind)
    : TFBuildingCostFrame(owner, kind), FKind(kind), FHouseTypes(HouseTypeItems())
{
    static const char *const names[] = {"FBudovaFrame", "FHalaFrame", "FDomekFrame", "FChataFrame", "FGarazFrame"};
    // The table covers the codes 0 to 4 by index, so code 4 gives "FGarazFrame". Later codes are
    // compared one by one, and whatever is left over gets the name "FBytDomekFrame".
    setObjectName(QString::fromLatin1(kind <= 4 ? names[kind] : kind == KIND_VEDLEJSI ? "FVedlejsiFrame"
                                      : kind == KIND_BYT_BUDOVA                         ? "FBytBudovaFrame"
                                      : kind == KIND_BYT_HALA                           ? "FBytHalaFrame"
                                                                                        : "FBytDomekFrame"));
    DescriptionText->setProperty("Context", static_cast<uint>(DescriptionCategory(kind)));
    BuildClassification();
    FPristavbaFrameSlot = Slot(ClassificationContent, "FPristavbaFrameSlot");
    FPodlaziFrameSlot = Slot(ClassificationContent, "FPodlaziFrameSlot");
    if (IsUnit())
        FPlochaFrameSlot = Slot(ClassificationContent, "FPlochaFrameSlot");
    FVynosFrameSlot = Slot(ClassificationContent, "FVynosFrameSlot");
    BuildHouseTypeAndMovita();
    if (IsBuildingKind(kind)) {
        FAditionalFrame1 = new TFAditionalFrame(this);
        FAditional2Frame1 = new TFAditional2Frame(this);
        for (QWidget *sub : {static_cast<QWidget *>(FAditionalFrame1), static_cast<QWidget *>(FAditional2Frame1)}) {
            sub->setParent(ClassificationContent);
            sub->move(4, 0);
            // With the filter in place, a change of size or visibility in these two frames reaches
            // eventFilter, which closes up the stack again.
            sub->installEventFilter(this);
        }
        // the kind frame forwards the floors' totals button to the additional data
        OtherBuildingsPage = new QWidget;
        FOstatniStavbyFrame1 = new TFOstatniStavbyFrame(this);
        FOstatniStavbyFrame1->setParent(OtherBuildingsPage);
        FOstatniStavbyFrame1->move(4, 4);
        // The page becomes the second tab and pushes the later ones up by one position. ShowTab
        // and ShowTabNamed look up the position on each call, so they are not affected by the
        // shift.
        QXPageControl1->insertTab(1, OtherBuildingsPage, ToQString("Ostatní stavby"_cz));
        ShowTab(OtherBuildingsPage, false);
    } else {
        BuildUnitTab();
    }
    BuildFloorFrames();
    if (kind == KIND_GARAZ || kind == KIND_VEDLEJSI)
        BuildSmallBuildingPanels();
    FVynosAdminFrame1 = new TFVynosAdminFrame(this);
    PlugAddOn(FVynosFrameSlot, FVynosAdminFrame1);
    // The slot is created by BuildSmallBuildingPanels, so this test has to follow that call. For
    // the kinds that skip it there is no unfinished-building frame, and later code checks
    // FNedostavbaFrame1 for null.
    if (FNedostavbaFrameSlot) {
        FNedostavbaFrame1 = new TFNedostavbaFrame(this);
        PlugAddOn(FNedostavbaFrameSlot, FNedostavbaFrame1);
    }

    // the analytic tab belongs to the analytic wear method
    FOpotrebeniFrame1->QXSelection1->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
        FOpotrebeniFrame1->QXSelection1ChangeData(value, fromLoad);
        ShowTabNamed("Analytická metoda opotřebení"_cz, value == 2);
        StackAll();
    };
    // Until this flag is set, eventFilter ignores the size and visibility events of the
    // sub-frames, which would otherwise stack a half-built set of panels.
    FBuilt = true;
    StackAll();
}

bool TFBuildingKindFrame::IsUnit() const
{
    return !IsBuildingKind(FKind);
}

// Builds the classification lines from the kind's table instead of fixed code. A first pass looks
// for an entry on the second panel, so ClassPanel2 is created just for the kinds that use it;
// StackAll therefore checks it for null.
void TFBuildingKindFrame::BuildClassification()
{
    ClassPanel = FramePanel(ClassificationContent, "ClassPanel", 0, kKindWidth, 0);
    const std::vector<TClassControl> controls = ClassificationControls(FKind);
    bool second = false;
    for (const TClassControl &c : controls)
        second = second || c.Panel == 1;
    if (second)
        ClassPanel2 = FramePanel(ClassificationContent, "ClassPanel2", 0, kKindWidth, 0);
    // Sized once for all controls before the handlers are made. Each handler keeps the index of
    // its list and refills that element in place, so the data given to SetParams stays in a member
    // of the frame and not in a local variable.
    FLists.resize(controls.size());
    int rows[2] = {0, 0};
    for (size_t i = 0; i < controls.size(); ++i) {
        const TClassControl c = controls[i];
        TQXPanel *panel = c.Panel == 0 ? ClassPanel : ClassPanel2;
        // Each panel counts its own rows: the first line sits at 4, the third at 4 + 24 * 2 = 52.
        // StackAll uses the same formula, so a change of the row height has to be made in both
        // places.
        const int y = 4 + 24 * rows[c.Panel]++;
        QLabel *label = FrameLabel(panel, c.Label, 8, y + 2);
        auto *s = new TQXSelection(panel, c.Item);
        s->setObjectName(QString::fromLatin1(c.Name));
        if (c.Dword)
            s->IntType = itDWord;
        s->setGeometry(kControlX, y, 420, 20);
        // Skips the 11 characters of "QXSelection" and reads the number behind them, so
        // "QXSelection6" gives 6. Selection and SelectionLabel search by this number, not by the
        // position in the table, which means that renaming a control also changes how it is found.
        const int number = std::atoi(c.Name + 11);
        FSelections.push_back({number, s, label});
        // The choices depend on the decree, and for KIND_BYT_BUDOVA also on whether the method's
        // variant is the non-residential one. They are therefore rebuilt at every call;
        // UpdateFrame calls this handler directly before it reloads the value. The table entry is
        // captured by value because the table itself is local to this method.
        s->OnSetParams = [this, i, c](TQXSelection *self) {
            bool nonResidential = false;
            if (FKind == KIND_BYT_BUDOVA)
                if (TQXMethod *m = FrameHostMethod(this); m && m->Variant)
                    nonResidential = m->Variant->Kind == BUDOVA_KIND_NEBYT_BUDOVA;
            FLists[i] = ClassificationList(c.List, Decree(), nonResidential);
            self->SetParams(FLists[i].Data());
        };
        if (c.Handler != CH_NONE) {
            const TClassHandler handler = c.Handler;
            s->OnChangeData = [this, handler](TQXSelection *self, int64_t value, bool fromLoad) {
                switch (handler) {
                case CH_PURPOSE:
                    RecomputeStandardShares(fromLoad);
                    FKPFrame1->RefreshInflationList(fromLoad);
                    break;
                case CH_SHARES:
                    ClassificationChanged(self, value, fromLoad);
                    break;
                case CH_ROOF:
                    ShowIf(Selection(6), AtticLineShown(value));
                    ShowIf(SelectionLabel(6), AtticLineShown(value));
                    StackAll();
                    break;
                case CH_ATTIC: {
                    const bool shown = RoofFrameLineShown(value);
                    ShowIf(Selection(4), shown);
                    ShowIf(SelectionLabel(4), shown);
                    // A hidden line must not keep an earlier choice, so the field is set back to
                    // 1, the control rereads it, and ChangeData(false) then announces the change
                    // as an edit rather than a load. This happens even when the triggering value
                    // itself came from a load. A table that uses CH_ATTIC must also contain
                    // selection 4, because the pointer is used directly here.
                    if (!shown && GetData()) {
                        GetData()->SetByte("Krov", 1);
                        Selection(4)->ReloadValue();
                        Selection(4)->ChangeData(false);
                    }
                    StackAll();
                    break;
                }
                default:
                    break;
                }
            };
        }
    }
    if (IsBuildingKind(FKind)) {
        QXButton1 = new TQXButton(ClassPanel, ToQString("Převzít data ze stávajícího stavu"_cz));
        QXButton1->setObjectName(QStringLiteral("QXButton1"));
        QXButton1->setGeometry(kControlX + 360, 4, 236, 22);
        QXButton1->OnClick = [this](TQXButton *) { QXButton1Click(); };
        // Stays hidden until UpdateFrame applies the layout's TakeOverButton setting.
        QXButton1->hide();
    }
}

// Buildings get the house type and garage panel, units do not. Both get the panel with the
// foundations box, and for units that panel has a second line for the co-ownership share.
void TFBuildingKindFrame::BuildHouseTypeAndMovita()
{
    if (IsBuildingKind(FKind)) {
        HouseTypePanel = FramePanel(ClassificationContent, "HouseTypePanel", 0, kKindWidth, 52);
        HouseTypeLabel = FrameLabel(HouseTypePanel, "Typ domu:", 8, 6);
        QXSelection11 = new TQXSelection(HouseTypePanel, "AdditionalBQ.SelTyp domku");
        QXSelection11->setObjectName(QStringLiteral("QXSelection11"));
        QXSelection11->setGeometry(kControlX, 4, 120, 20);
        QXSelection11->OnSetParams = [this](TQXSelection *s) { s->SetParams(FHouseTypes.Data()); };
        // a new house holds the first type's id: choosing that type must count
        QXSelection11->AlwaysChange = true;
        ShowHouseTypeOnceChosen(QXSelection11, "AdditionalBQ.Typ domku");
        QXSelection11->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
            QXSelection11ChangeData(value, fromLoad);
        };
        QXStringEdit5 = new TQXStringEdit(HouseTypePanel, "AdditionalBQ.Typ domku");
        QXStringEdit5->setObjectName(QStringLiteral("QXStringEdit5"));
        QXStringEdit5->setGeometry(kControlX + 126, 4, 200, 20);
        QXStringEdit5->hide();
        FrameLabel(HouseTypePanel, "Garáž:"_cz, 8, 30);
        QXIntEdit7 = new TQXIntEdit(HouseTypePanel, "AdditionalBQ.Garaz");
        QXIntEdit7->setObjectName(QStringLiteral("QXIntEdit7"));
        QXIntEdit7->IntType = itDWord;
        QXIntEdit7->allowedNaN = true;
        QXIntEdit7->setGeometry(kControlX, 28, 50, 20);
        FrameLabel(HouseTypePanel, "ks", kControlX + 54, 30);
    }
    // One line takes 26, two lines take 52. UpdateFrame sets the height of a unit's panel again
    // when the box on the first line is hidden.
    MovitaPanel = FramePanel(ClassificationContent, "MovitaPanel", 0, kKindWidth, IsUnit() ? 52 : 26);
    QXCheckBox2 = new TQXCheckBox(MovitaPanel, "Stavba movita");
    QXCheckBox2->setObjectName(QStringLiteral("QXCheckBox2"));
    QXCheckBox2->setText(ToQString("Stavba bez základů"_cz));
    QXCheckBox2->setGeometry(8, 3, 300, 20);
    if (IsUnit()) {
        ShareLabel = FrameLabel(MovitaPanel, "Spoluvlastnický podíl na společných částech stavby a příslušenství:"_cz, 8, 30);
        QXIntEdit2 = new TQXIntEdit(MovitaPanel, "SPodil 1");
        QXIntEdit3 = new TQXIntEdit(MovitaPanel, "SPodil 2");
        QXIntEdit2->setObjectName(QStringLiteral("QXIntEdit2"));
        QXIntEdit3->setObjectName(QStringLiteral("QXIntEdit3"));
        QXIntEdit2->setGeometry(440, 28, 70, 20);
        ShareSlash = FrameLabel(MovitaPanel, "/", 514, 30);
        QXIntEdit3->setGeometry(524, 28, 70, 20);
        // Turns a rule that returns a refusal text into a validation handler: an empty text
        // accepts the value, any other text rejects it and becomes the message. The returned
        // handler keeps the rule's function pointer by value, so it stays valid after this method
        // ends.
        const auto refuse = [](TQXString (*rule)(int64_t)) {
            return [rule](TQXIntEdit *, int64_t value, TQXString &message, bool &result) {
                message = rule(value);
                result = message.IsEmpty();
            };
        };
        for (TQXIntEdit *e : {QXIntEdit2, QXIntEdit3})
            e->IntType = itDWord;
        QXIntEdit2->OnValidate = refuse(&ShareNumeratorRefusal);
        QXIntEdit3->OnValidate = refuse(&ShareDenominatorRefusal);
    }
}

// Creates the panels that just garages and KIND_VEDLEJSI have. Both panels contain an edit bound
// to "G vybaveni", the same field, and the layout and the check box decide what is shown of them.
void TFBuildingKindFrame::BuildSmallBuildingPanels()
{
    FNedostavbaFrameSlot = Slot(ClassificationContent, "FNedostavbaFrameSlot");
    const bool garage = FKind == KIND_GARAZ;
    // Room for the heading, twelve lines of 20 and the coefficient: 4 + 22 + 240 + 28 = 294. The
    // last line starts at 26 + 20 * 11 = 246 and the coefficient edit at 266.
    VybaveniPanel = FramePanel(ClassificationContent, "VybaveniPanel", 0, kKindWidth, 4 + 22 + 12 * 20 + 28);
    FrameLabel(VybaveniPanel, garage ? "Standardní vybavení garáží:"_cz : "Standardní vybavení vedlejších staveb:"_cz, 8, 4, 0,
              true);
    const char *const *labels = StandardEquipmentLabels(FKind);
    // The label table must supply twelve entries for the kind. The right-hand labels stay empty
    // here; FillStandardEquipmentPanel writes their texts, which depend on the data and the
    // decree.
    for (int i = 0; i < 12; ++i) {
        FrameLabel(VybaveniPanel, labels[i], 24, 26 + 20 * i);
        VybaveniLabels[i] = FrameLabel(VybaveniPanel, "", 160, 26 + 20 * i, 620);
        VybaveniLabels[i]->setObjectName(QStringLiteral("VybaveniLabel%1").arg(i + 1));
    }
    FrameLabel(VybaveniPanel, "Koeficient vybavení stavby:"_cz, 24, 28 + 20 * 12);
    auto *coefficient = new TQXDoubleEdit(VybaveniPanel, "G vybaveni");
    coefficient->DecimalPlaces = 2;
    coefficient->setGeometry(kControlX, 26 + 20 * 12, 80, 20);

    K4ManualPanel = FramePanel(ClassificationContent, "K4ManualPanel", 0, kKindWidth, 50);
    QXCheckBox4 = new TQXCheckBox(K4ManualPanel, "Is G vybaveni");
    QXCheckBox4->setObjectName(QStringLiteral("QXCheckBox4"));
    QXCheckBox4->setText(ToQString("Zadat koeficient vybavení K4 manuálně"_cz));
    QXCheckBox4->setGeometry(8, 3, 320, 20);
    K4Label = FrameLabel(K4ManualPanel, "Koeficient vybavení stavby:"_cz, 24, 28);
    QXDoubleEdit1 = new TQXDoubleEdit(K4ManualPanel, "G vybaveni");
    QXDoubleEdit1->setObjectName(QStringLiteral("QXDoubleEdit1"));
    QXDoubleEdit1->DecimalPlaces = 2;
    QXDoubleEdit1->setGeometry(kControlX, 26, 80, 20);
    // The manual coefficient and its caption are shown while the box is ticked. The handler makes
    // no difference between a load and an edit, so opening stored data gives the same picture as
    // clicking.
    QXCheckBox4->OnChangeData = [this](TQXCheckBox *, bool value, bool) {
        K4Label->setVisible(value);
        QXDoubleEdit1->setVisible(value);
    };
}

// Puts the four accessory lists on a tab of their own. For KIND_BYT_DOMEK it also builds the panel
// that joins the floors, the unit areas and their total.
void TFBuildingKindFrame::BuildUnitTab()
{
    AccessoryPage = new QWidget;
    const bool hall = FKind == KIND_BYT_HALA;
    struct View {
        const char *Reference;
        const char *Label;
        const char *Add;
    };
    const View views[4] = {
        {"Prislusenstvi objekty", hall ? "Ocenění staveb:"_cz : nullptr, "Přidat objekt"_cz},
        {"Prislusenstvi pozemky", hall ? "Ocenění pozemků:"_cz : nullptr, "Přidat pozemek"_cz},
        {"Prislusenstvi porosty", "Ocenění porostů:"_cz, "Přidat porost"_cz},
        {"Prislusenstvi bremena", "Ocenění věcných břemen:"_cz, "Přidat věcné břemeno"_cz},
    };
    int y = 4;
    for (int i = 0; i < 4; ++i) {
        // A view without a heading takes no heading space. For a unit that is not in a hall the
        // first two lists start at 4 and 110, the third heading is at 216 and its list at 236.
        if (views[i].Label) {
            FrameLabel(AccessoryPage, views[i].Label, 8, y, 0, true);
            y += 20;
        }
        AccessoryViews[i] = MultiObjectListView(AccessoryPage, this, views[i].Reference, views[i].Add, FKind, i);
        AccessoryViews[i]->setObjectName(QStringLiteral("QXListView%1").arg(i + 1));
        AccessoryViews[i]->setGeometry(8, y, 680, 100);
        y += 106;
    }
    QXPageControl1->insertTab(2, AccessoryPage,
                              ToQString(FKind == KIND_BYT_DOMEK ? "Příslušenství"_cz : "Příslušenství bytu"_cz));
    if (FKind == KIND_BYT_DOMEK) {
        // the floors of the house, the floor areas of its units and their total
        VymeryPanel = FramePanel(ClassificationContent, "VymeryPanel", 0, kKindWidth, 30);
        // From here on the floors slot belongs to VymeryPanel. That is why StackOrder lists the
        // panel for KIND_BYT_DOMEK and not the slot, and why FitSlot has to lay out the panel when
        // the floors change their size.
        FPodlaziFrameSlot->setParent(VymeryPanel);
        FPodlaziFrameSlot->move(0, 0);
        UnitAreasLabel = FrameLabel(VymeryPanel, "Podlahové plochy bytu nebo nebytových prostor:"_cz, 8, 0, 0, true);
        BuildUnitAreaGrid();
        TotalAreaLabel = FrameLabel(VymeryPanel, "Součet podlahových ploch všech bytů a nebytových prostor v domě:"_cz, 8, 0);
        TotalAreaEdit = new TQXDoubleEdit(VymeryPanel, "Plocha celkem");
        TotalAreaEdit->setObjectName(QStringLiteral("QXDoubleEdit2"));
        TotalAreaEdit->DecimalPlaces = 2;
        TotalAreaEdit->setGeometry(440, 0, 90, 20);
        TotalAreaUnit = FrameLabel(VymeryPanel, "m2", 534, 0);
        StackVymery();
    }
}

// Two typed columns, name and area, each stand behind a caption column. The hidden edits serve as
// patterns, and the grid refers to them by object name, so the names set here and those in
// ColControls have to agree.
void TFBuildingKindFrame::BuildUnitAreaGrid()
{
    // the patterns of the two typed columns: direct children, so that the grid finds them
    // before any like-named control of a sub-frame
    auto *name = new TQXStringEdit(this, "Nazev");
    name->setObjectName(QStringLiteral("QXStringEdit1"));
    auto *area = new TQXExpEdit(this, "Plocha");
    area->setObjectName(QStringLiteral("QXExpEdit1"));
    area->resize(314, 20);
    area->SetEditWidth(200);
    area->ResultText = kAreaResult;
    area->DecimalPlaces = 2;
    for (TQXWinControl *pattern : std::initializer_list<TQXWinControl *>{name, area}) {
        pattern->ControlFunction = cfGridPattern;
        pattern->Widget()->hide();
    }
    name->resize(200, 20);
    QXGrid1 = new TQXGrid(VymeryPanel, "P plocha");
    QXGrid1->setObjectName(QStringLiteral("QXGrid1"));
    QXGrid1->Model().ReferenceType = rtSeqEditor;
    QXGrid1->ColControls = {ToQString("*Název:"_cz), QStringLiteral("QXStringEdit1"), QStringLiteral("*plocha:"),
                            QStringLiteral("QXExpEdit1")};
    QXGrid1->AutoHeight = true;
    QXGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QXGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QXGrid1->setGeometry(8, 0, 40 + 200 + 40 + 314 + 4, 48);
    QXGrid1->OnGetData = [this](TQXGrid *grid, bool &custom) { QXGrid1GetData(grid, custom); };
    // Columns 0 and 2 hold the captions and cannot be edited.
    QXGrid1->OnEnableCell = [](TQXGrid *, int32_t col, int32_t, eEnableCell &state) {
        if (col == 0 || col == 2)
            state = ecDisabled;
    };
    QXGrid1->installEventFilter(this);
}

// Fills the cells itself, which setting custom to true announces, and fits the caption columns to
// the font. With a caption 50 wide the column becomes max(40, 58) = 58, while one 30 wide keeps
// 40.
void TFBuildingKindFrame::QXGrid1GetData(TQXGrid *grid, bool &custom)
{
    custom = true;
    const QString name = ToQString("Název:"_cz), area = QStringLiteral("plocha:");
    // the captions keep their designed width unless our font needs more
    const QFontMetrics metrics(grid->font());
    const int widths[] = {std::max(40, metrics.horizontalAdvance(name) + 8), 200,
                          std::max(40, metrics.horizontalAdvance(area) + 8), 314};
    for (int c = 0; c < grid->columnCount() && c < 4; ++c)
        grid->setColumnWidth(c, widths[c]);
    // Only the width is set; the height remains under the control of AutoHeight. If the size
    // changes, eventFilter lays out the panel again.
    grid->resize(widths[0] + widths[1] + widths[2] + widths[3] + 4, grid->height());
    TQXDataObject *data = GetData();
    TQXList *areas = data ? data->GetList("P plocha") : nullptr;
    for (int32_t row = 0; row < grid->rowCount(); ++row) {
        // A grid row beyond the end of the list, like the row for a new line, has no data object.
        // It then gets an empty name and the text for an empty expression. The same path serves a
        // frame without data.
        TQXDataObject *line = areas && row < areas->GetSize() ? ListElement(areas, static_cast<uint16_t>(row)) : nullptr;
        grid->SetCell(0, row, name);
        grid->SetCell(1, row, line ? ToQString(line->GetString("Nazev")) : QString());
        grid->SetCell(2, row, area);
        // the label carries the value itself (the cell painter would put the formula into a
        // "%"); the new-line row shows "= ??? m2"
        grid->SetCell(3, row, ToQString(FloorAreaCellText(line ? TQXString(line->GetExpression("Plocha")) : TQXString())));
    }
}

// Lays out the panel from top to bottom: floors, heading, grid, total. With floors 120 high and a
// grid 48 high the heading is at 124, the grid at 144, the total at 198, and the panel ends at
// 224. For kinds without this panel the method does nothing.
void TFBuildingKindFrame::StackVymery()
{
    if (!VymeryPanel)
        return;
    // isHidden asks for the slot's own state. isVisible would also be false while the tab or the
    // window is not on screen, and the floors would then be given no room.
    int top = FPodlaziFrameSlot->isHidden() ? 4 : FPodlaziFrameSlot->height() + 4;
    UnitAreasLabel->move(8, top);
    top += 20;
    if (QXGrid1) {
        QXGrid1->move(8, top);
        top += QXGrid1->height() + 6;
    }
    TotalAreaLabel->move(8, top + 2);
    TotalAreaEdit->move(TotalAreaEdit->x(), top);
    TotalAreaUnit->move(TotalAreaUnit->x(), top + 2);
    // The width can grow to fit the floors but is not reduced again.
    VymeryPanel->resize(std::max(VymeryPanel->width(), FPodlaziFrameSlot->width()), top + 26);
}

// Reacts to resizing and to explicit showing or hiding inside the parent. Move events are left
// out, because StackAll itself moves the frames it arranges.
bool TFBuildingKindFrame::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    const bool moved = t == QEvent::Resize || t == QEvent::ShowToParent || t == QEvent::HideToParent;
    // the unit areas grid grows with its rows
    if (watched == QXGrid1 && t == QEvent::Resize) {
        StackVymery();
        StackAll();
    }
    // The add-on frames sit inside slots, so the parent test further down does not catch them.
    // Their slots must take over the new size and visibility first, since StackAll measures the
    // slots and not the frames.
    if (moved && FBuilt && (watched == FVynosAdminFrame1 || (FNedostavbaFrame1 && watched == FNedostavbaFrame1))) {
        FollowAddOns();
        StackAll();
    }
    // the base would stack its own sub-frames alone, over the kind's panels
    if (moved && FBuilt && watched->parent() == ClassificationContent) {
        StackAll();
        return TFKVAMainFrame::eventFilter(watched, event);
    }
    return TFBuildingCostFrame::eventFilter(watched, event);
}

void TFBuildingKindFrame::BuildFloorFrames()
{
    // Each frame binds the kind frame's data object; its slot takes its size and the stack
    // closes up whenever its height changes.
    const auto plug = [this](QWidget *slot, auto *frame) {
        frame->setParent(slot);
        frame->move(0, 0);
        // Qt hides a widget when its parent changes, so the frame has to be shown again
        // explicitly.
        frame->show();
        slot->show();
        FitSlot(slot, frame);
        frame->OnHeightChanged = [this, slot, frame] {
            FitSlot(slot, frame);
            StackAll();
        };
    };
    if (IsBuildingKind(FKind)) {
        FPodlaziFrameVecna1 = new TFPodlaziFrameVecna(this);
        plug(FPodlaziFrameSlot, FPodlaziFrameVecna1);
        TQXSheet *sheets[2] = {FPodlaziFrameVecna1->QXSheet1, FPodlaziFrameVecna1->QXSheet2};
        // a hall shows the totals again after its floor list only
        for (int i = 0; i < (FKind == KIND_HALA ? 1 : 2); ++i) {
            // The sheet's existing handler is saved before it is replaced, and the replacement
            // calls it first. Without that, the floors frame would no longer learn of edits in its
            // own sheet.
            FFloorsChanged[i] = sheets[i]->Events().OnDataChanged;
            sheets[i]->Events().OnDataChanged = [this, i](TQXSheet *sheet, int32_t row, int32_t col,
                                                          const TQXString &reference) {
                if (i == 0)
                    FPodlaziFrameVecna1QXSheet1DataChanged(sheet, row, col, reference);
                else
                    FPodlaziFrameVecna1QXSheet2DataChanged(sheet, row, col, reference);
            };
        }
    } else if (FKind == KIND_BYT_DOMEK) {
        FPodlaziFrame1 = new TFPodlaziFrame(this);
        plug(FPodlaziFrameSlot, FPodlaziFrame1);
    }
    if (IsBuildingKind(FKind) || FKind == KIND_BYT_DOMEK) {
        FPristavbyFrame1 = new TFPristavbyFrame(this);
        FPristavbyFrame1->TextContext = static_cast<uint16_t>(DescriptionCategory(FKind));
        plug(FPristavbaFrameSlot, FPristavbyFrame1);
    }
    if (IsUnit()) {
        FBytPodlaziFrame1 = new TFBytPodlaziFrame(this);
        plug(FPlochaFrameSlot, FBytPodlaziFrame1);
    }
}

void TFBuildingKindFrame::PlugAddOn(QWidget *slot, QWidget *frame)
{
    // hidden until a mode shows it; the slot follows the frame's size and visibility
    frame->setParent(slot);
    frame->move(0, 0);
    frame->hide();
    FitSlot(slot, frame);
    frame->installEventFilter(this);
}

void TFBuildingKindFrame::FollowAddOns()
{
    // Just the garage and KIND_VEDLEJSI frames have the second add-on, hence the null test.
    // Copying the frame's own hidden state to the slot makes an add-on that is switched off take
    // no space in the stack.
    for (QWidget *frame : {static_cast<QWidget *>(FVynosAdminFrame1), static_cast<QWidget *>(FNedostavbaFrame1)})
        if (frame) {
            FitSlot(frame->parentWidget(), frame);
            frame->parentWidget()->setVisible(!frame->isHidden());
        }
}

// When the slot lies in VymeryPanel, that panel's height depends on it and is recomputed at once,
// so a following StackAll measures the right height.
void TFBuildingKindFrame::FitSlot(QWidget *slot, QWidget *frame)
{
    slot->resize(frame->size());
    if (slot->parentWidget() == VymeryPanel)
        StackVymery();
}

void TFBuildingKindFrame::FPodlaziFrameVecna1QXSheet1DataChanged(TQXSheet *sheet, int32_t row, int32_t col,
                                                                 const TQXString &reference)
{
    // The saved handler may be empty if the sheet had none. It runs before the totals are reread,
    // so they reflect whatever it changes in the data.
    if (FFloorsChanged[0])
        FFloorsChanged[0](sheet, row, col, reference);
    if (FKind == KIND_CHATA)
        CallHook(&TQXConfig::DataChangedHook, this);
    ReloadBuildingTotals();
}

void TFBuildingKindFrame::FPodlaziFrameVecna1QXSheet2DataChanged(TQXSheet *sheet, int32_t row, int32_t col,
                                                                 const TQXString &reference)
{
    if (FFloorsChanged[1])
        FFloorsChanged[1](sheet, row, col, reference);
    ReloadBuildingTotals();
}

// Rereads the four fields that belong to the building's totals after a floor edit. Units have no
// FAditionalFrame1, so for them there is nothing to do.
void TFBuildingKindFrame::ReloadBuildingTotals()
{
    if (!FAditionalFrame1)
        return;
    for (TQXWinControl *e :
         std::initializer_list<TQXWinControl *>{FAditionalFrame1->QXIntEdit4, FAditionalFrame1->QXIntEdit5,
                                                FAditionalFrame1->QXDoubleEdit6, FAditionalFrame1->QXDoubleEdit7})
        e->ReloadValue();
}

// Returns null when the kind's table has no line with this number. Callers that use the result
// without a test rely on the table containing that line.
TQXSelection *TFBuildingKindFrame::Selection(int n) const
{
    for (const TClassSel &s : FSelections)
        if (s.Number == n)
            return s.Control;
    return nullptr;
}

QLabel *TFBuildingKindFrame::SelectionLabel(int n) const
{
    for (const TClassSel &s : FSelections)
        if (s.Number == n)
            return s.Label;
    return nullptr;
}

// Hiding keeps the page and its position, so the page can be shown again later. A null page, or
// one that was not inserted, is ignored.
void TFBuildingKindFrame::ShowTab(QWidget *page, bool show)
{
    const int i = page ? QXPageControl1->indexOf(page) : -1;
    if (i >= 0)
        QXPageControl1->setTabVisible(i, show);
}

// Serves the tabs for which this class holds no page pointer. The caption must match the tab's
// text exactly; if a tab is renamed, the call finds nothing and has no effect.
void TFBuildingKindFrame::ShowTabNamed(const char *caption, bool show)
{
    for (int i = 0; i < QXPageControl1->count(); ++i)
        if (QXPageControl1->tabText(i) == ToQString(caption))
            QXPageControl1->setTabVisible(i, show);
}

bool TFBuildingKindFrame::BankMethodology()
{
    TQXReview *review = FrameOwnerReview(this);
    return review && review->Methodology && review->Methodology->Type == 256;
}

// The table for kind and decree tells which consequences a changed classification has. A floors
// mode of 0 means no change; any other mode is stored as well as passed on, because UpdateFrame
// applies the stored mode again.
void TFBuildingKindFrame::ClassificationChanged(TQXSelection *, int64_t, bool fromLoad)
{
    const TClassAction a = ClassificationAction(FKind, Decree());
    if (a.FillEquipment)
        FillStandardEquipmentPanel();
    if (a.RecomputeShares)
        RecomputeStandardShares(fromLoad);
    if (a.FloorsMode) {
        FloorsMode = a.FloorsMode;
        if (FPodlaziFrameVecna1)
            FPodlaziFrameVecna1->SetMode(static_cast<uint8_t>(FloorsMode));
    }
}

void TFBuildingKindFrame::FillStandardEquipmentPanel()
{
    TQXDataObject *own = GetData();
    // The first label shows whether the equipment panel was built at all; the other kinds leave
    // here.
    if (!own || !VybaveniLabels[0])
        return;
    for (uint32_t i = 0; i < 12; ++i) {
        // A fresh text for each line, since the call below appends to what it is given.
        TQXString text;
        AppendStandardDescription(text, *own, FKind, Decree(), i);
        VybaveniLabels[i]->setText(ToQString(text));
    }
}

void TFBuildingKindFrame::QXSelection11ChangeData(int64_t value, bool fromLoad)
{
    ApplyHouseType(GetData(), "AdditionalBQ.Typ domku", QXStringEdit5, value, fromLoad);
}

// Takes over the data of the current method of a matching kind. If that method is this frame's
// own, or none is found, nothing happens. The data object stays the same and receives new
// contents, so the controls and both sheets have to be reread before the change is reported.
void TFBuildingKindFrame::QXButton1Click()
{
    TQXMethod *source = FindCurrentMethodOfKinds(FrameOwnerReview(this), TakeOverKinds(FKind));
    TQXDataObject *data = GetData();
    if (!source || !data || &source->Data == data)
        return;
    data->Assign(&source->Data);
    ReloadControls();
    ReloadSheets();
    CallHook(&TQXConfig::DataChangedHook, this);
}

// Gives the panels from top to bottom for each kind, including null and hidden ones, which
// StackAll skips. A panel that is missing from its kind's list is not positioned by StackAll, so a
// new panel has to be entered here too.
std::vector<QWidget *> TFBuildingKindFrame::StackOrder()
{
    QWidget *monument = FKPamatkaFrame1, *kp = FKPFrame1, *wear = FOpotrebeniFrame1;
    QWidget *tail[] = {FVynosFrameSlot, FRadonFrame1, FVPodilFrame1};
    std::vector<QWidget *> order;
    switch (FKind) {
    case KIND_BUDOVA:
    case KIND_HALA:
    case KIND_DOMEK:
        order = {ClassPanel, ClassPanel2, FPristavbaFrameSlot, FPodlaziFrameSlot, HouseTypePanel, MovitaPanel, FAditionalFrame1};
        if (FKind == KIND_HALA)
            order.insert(order.end(), {kp, monument});
        else
            order.insert(order.end(), {monument, kp});
        order.insert(order.end(), {wear, FAditional2Frame1});
        break;
    case KIND_CHATA:
        order = {ClassPanel, FPristavbaFrameSlot, FPodlaziFrameSlot, HouseTypePanel, MovitaPanel, FAditionalFrame1,
                 monument, wear, FAditional2Frame1, kp};
        break;
    case KIND_GARAZ:
    case KIND_VEDLEJSI: {
        // Just the lower seven bits of the decree count: 0x81 and 0x01 both give 1. In that case
        // the unfinished-building slot comes before the additional data, otherwise it follows the
        // two equipment panels.
        const bool first = (Decree() & 0x7F) == 1;
        order = {ClassPanel, FPristavbaFrameSlot, FPodlaziFrameSlot, HouseTypePanel, MovitaPanel};
        if (first)
            order.push_back(FNedostavbaFrameSlot);
        order.insert(order.end(), {FAditionalFrame1, VybaveniPanel, K4ManualPanel});
        if (!first)
            order.push_back(FNedostavbaFrameSlot);
        order.insert(order.end(), {monument, wear, FAditional2Frame1, kp});
        break;
    }
    case KIND_BYT_BUDOVA:
    case KIND_BYT_HALA:
        order = {ClassPanel, FPlochaFrameSlot, MovitaPanel};
        if (FKind == KIND_BYT_HALA)
            order.insert(order.end(), {kp, monument, wear});
        else
            order.insert(order.end(), {monument, kp, wear});
        break;
    case KIND_BYT_DOMEK:
        order = {ClassPanel, ClassPanel2, FPlochaFrameSlot, VymeryPanel, FPristavbaFrameSlot, MovitaPanel, monument, wear, kp};
        break;
    default:
        break;
    }
    order.insert(order.end(), std::begin(tail), std::end(tail));
    return order;
}

// Places everything on the classification tab anew: first the lines inside the panels, then the
// panels below each other. It relies on current sizes, so slots and VymeryPanel must be brought up
// to date before the call.
void TFBuildingKindFrame::StackAll()
{
    // the classification lines close up over a hidden one
    int rows[2] = {0, 0};
    for (const TClassSel &c : FSelections) {
        if (c.Control->isHidden())
            continue;
        const int panel = c.Control->parentWidget() == ClassPanel ? 0 : 1;
        // With five lines and the third one hidden, the last two move to 52 and 76, and the panel
        // becomes 8 + 24 * 4 = 104 high.
        const int y = 4 + 24 * rows[panel]++;
        c.Control->move(c.Control->x(), y);
        c.Label->move(c.Label->x(), y + 2);
    }
    ClassPanel->resize(kKindWidth, 8 + 24 * rows[0]);
    if (ClassPanel2)
        ClassPanel2->resize(kKindWidth, 8 + 24 * rows[1]);
    int top = 4;
    for (QWidget *w : StackOrder()) {
        if (!w || w->isHidden())
            continue;
        w->move(w->x(), top);
        top += w->height();
    }
    // the floors are wider than the other panels
    int right = ClassificationContent->width();
    for (QWidget *w : StackOrder())
        if (w && !w->isHidden())
            right = std::max(right, w->x() + w->width() + 4);
    // The width starts from the current one and therefore does not shrink, while the height
    // follows the visible panels in both directions.
    ClassificationContent->resize(right, top + 8);
}

// Applies the layout for kind, decree, methodology and the full-future flag; both parameters are
// ignored. Lists and values come first, then the sub-frames and panels, and the stacking near the
// end, when visibility and sizes have been settled. In the layout a negative mode means that the
// sub-frame is not called.
void TFBuildingKindFrame::UpdateFrame(int32_t, int32_t)
{
    const uint8_t D = Decree();
    FillElementLists();
    for (const TClassSel &s : FSelections) {
        // The choices are refilled for the current decree before the value is reloaded, so the
        // value is looked up in the new list and not in the previous one.
        s.Control->OnSetParams(s.Control);
        s.Control->ReloadValue();
    }
    TQXDataObject *data = GetData();
    // The type is tested first, so a missing field or one of another type counts as false.
    const bool future = data && data->TestData("Is FullFuture") == QX_BOOL && data->GetBool("Is FullFuture");
    const TKindFrameLayout l = KindFrameLayout(FKind, D, BankMethodology(), future);
    Apply(VybaveniPanel, l.StandardEquipment);
    if (l.Unfinished >= 0 && FNedostavbaFrame1) {
        UnfinishedMode = l.Unfinished;
        FNedostavbaFrame1->UpdateFrame(l.Unfinished, -1);
    }
    if (l.Monument >= 0)
        FKPamatkaFrame1->UpdateFrame(l.Monument, -1);
    if (l.KpCall)
        FKPFrame1->UpdateFrame(l.KpMode, l.KpLevel);
    if (l.Income >= 0) {
        IncomeMode = l.Income;
        FVynosAdminFrame1->UpdateFrame(l.Income, -1);
    }
    if (l.Radon >= 0)
        FRadonFrame1->UpdateFrame(l.Radon, -1);
    if (l.VPodilCall)
        FVPodilFrame1->UpdateFrame(-1, -1);
    if (l.WearMode >= 0)
        FOpotrebeniFrame1->UpdateFrame(l.WearMode, D);
    if (l.ElementTabs == TShow::Hide) {
        ShowTabNamed("Vybavení"_cz, false);
        ShowTabNamed("Analytická metoda opotřebení"_cz, false);
        ShowIf(K4ManualPanel, false);
    }
    // a unit's panel also holds the co-ownership share, which stays
    Apply(IsUnit() ? static_cast<QWidget *>(QXCheckBox2) : MovitaPanel, l.Movita);
    if (IsUnit()) {
        // the share moves up into the place of a hidden box
        const int y = QXCheckBox2->isHidden() ? 4 : 30;
        for (QWidget *w : {static_cast<QWidget *>(ShareLabel), static_cast<QWidget *>(ShareSlash)})
            w->move(w->x(), y);
        for (QWidget *w : {static_cast<QWidget *>(QXIntEdit2), static_cast<QWidget *>(QXIntEdit3)})
            w->move(w->x(), y - 2);
        MovitaPanel->resize(MovitaPanel->width(), y + 22);
    }
    Apply(Selection(3), l.RowType);
    Apply(SelectionLabel(3), l.RowType);
    Apply(VymeryPanel, l.Vymery);
    Apply(FPristavbaFrameSlot, l.Extensions);
    Apply(FPlochaFrameSlot, l.UnitAreas);
    Apply(QXButton1, l.TakeOverButton);
    // The floors and the house-type panel show every field of the additional data, and only
    // they follow the edits: a second block of the same fields would show stale values.
    if (FAditionalFrame1)
        FAditionalFrame1->hide();
    Apply(FAditional2Frame1, l.Additional);
    // The layout may set this key for building kinds alone, because units have neither the
    // additional frames nor the house type controls used below.
    if (l.BankEntryKey) {
        const TBankEntry entry = BankEntryOf(this, l.BankEntryKey);
        FAditionalFrame1->UpdateFrame(entry.PropertyType, entry.Mode);
        FAditional2Frame1->UpdateFrame(entry.Mode, -1);
        // a commercial property has no house type
        const bool commercial = FAditionalFrame1->Commercial != 0;
        HouseTypeLabel->setVisible(!commercial);
        QXSelection11->setVisible(!commercial);
        // The text edit is hidden but not shown again here, since outside commercial property its
        // visibility depends on the chosen house type.
        if (commercial)
            QXStringEdit5->hide();
    }
    if (l.OtherBuildingsTab != TShow::Keep)
        ShowTab(OtherBuildingsPage, l.OtherBuildingsTab == TShow::Show);
    if (l.FloorsMode)
        FloorsMode = l.FloorsMode;
    // FloorsMode keeps the last mode that was set, so a layout that gives none leaves the floors
    // as they were. As long as no mode has been set, the floors frame is not called.
    if (FPodlaziFrameVecna1 && FloorsMode)
        FPodlaziFrameVecna1->SetMode(static_cast<uint8_t>(FloorsMode));
    if (l.UnitAreasCall)
        FBytPodlaziFrame1->UpdateFrame(D, -1);
    // The calls above may have shown, hidden or resized the add-on frames, so their slots are
    // adjusted before the stack is measured.
    FollowAddOns();
    StackAll();
    QXGroupBox1->ReloadValue();
}

// Each kind has its own frame class. A code outside the list gives null, which the caller has to
// expect.
TQXComponent *CreateBuildingKindFrame(QWidget *form, uint8_t kind)
{
    switch (kind) {
    case KIND_BUDOVA: return CreateFrame<TFBudovaFrame>(form);
    case KIND_HALA: return CreateFrame<TFHalaFrame>(form);
    case KIND_DOMEK: return CreateFrame<TFDomekFrame>(form);
    case KIND_CHATA: return CreateFrame<TFChataFrame>(form);
    case KIND_GARAZ: return CreateFrame<TFGarazFrame>(form);
    case KIND_VEDLEJSI: return CreateFrame<TFVedlejsiFrame>(form);
    case KIND_BYT_BUDOVA: return CreateFrame<TFBytBudovaFrame>(form);
    case KIND_BYT_HALA: return CreateFrame<TFBytHalaFrame>(form);
    case KIND_BYT_DOMEK: return CreateFrame<TFBytDomekFrame>(form);
    default: return nullptr;
    }
}
