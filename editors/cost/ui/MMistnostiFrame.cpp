// The room table of a floor or of a dwelling unit, and the dialog of a floor's rooms.
#include "MMistnostiFrame.h"

#include "FrameKit.h"
#include "Cp1250.h"
#include "KVAElements.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXComDef.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXFormat.h"
#include "QXIntEdit.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXStringEdit.h"
#include "SheetColumns.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Edits a list of rooms or floor areas and keeps its sums below it, for a floor or for a dwelling
// unit. Profile and mode together select a rule set in Rules(), which drives the type table, the
// name menu and the row calculation. An area edit recomputes its row, then RecalcTotals writes the
// sums to the frame's data and the total fields reread them. Height changes pass through Relayout
// to the owner. The dialog wraps the floor profile, repeats the sums in its status bar and refuses
// to close while the list has a problem.
constexpr int kRoomsWidth = 1020;

// The field is disabled because its value is computed: RecalcTotals writes the data item named by
// the reference and then reloads the field.
TQXDoubleEdit *TotalEdit(QWidget *panel, const char *reference, const char *name, int x, int decimals)
{
    auto *e = new TQXDoubleEdit(panel, reference);
    e->setObjectName(QString::fromLatin1(name));
    e->DecimalPlaces = decimals;
    e->allowedNaN = true;
    e->setEnabled(false);
    e->setGeometry(x, 3, 100, 20);
    return e;
}

}  // namespace

// Both profiles start under their usable-area rules, which is mode 0 for a unit but mode 1 for a
// floor. JednotkySheet is created on QXPanel2, so the panel has to stay declared before the sheet
// in the class.
TFRoomTableFrame::TFRoomTableFrame(QWidget *owner, bool unit)
    : TQXFrame(owner), QXPanel2(FramePanel(this, "QXPanel2", 0, kRoomsWidth, 80)),
      QXPanel4(FramePanel(this, "QXPanel4", 80, kRoomsWidth, 28)),
      JednotkySheet(NewListSheet(QXPanel2, "JednotkySheet", "Jednotky")), QXPopupMenu1(new TQXPopupMenu(this)),
      FUnit(unit), FMode(unit ? 0 : 1)
{
    setObjectName(QString::fromLatin1(unit ? "FJednotkyFrame1" : "FMistnostiFrame1"));
    FrameLabel(QXPanel2, unit ? "Seznam podlahových ploch jednotky"_cz : "Seznam podlahových ploch podlaží"_cz, 8, 4, 0,
              true);
    if (!unit) {
        QXLabel1 =
            FrameLabel(QXPanel2,
                      "Pro místnosti se zkoseným stropem pod 1,3 m zadejte do sloupce Plocha celou plochu místnosti "
                      "a do sloupce Pod 1,3 m velikost plochy se stropem níže než v 1,3 m."_cz,
                      260, 0, 740);
        QXLabel1->setWordWrap(true);
        QXLabel1->resize(740, 32);
    }
    JednotkySheet->move(8, unit ? 24 : 34);
    JednotkySheet->SetExtraLineText("Poklepáním přidáte další plochu ..."_cz);
    // "Plocha" and "Vysledek" share one reference: the first takes an expression, the second shows
    // its result. The first name in each entry is the role by which Column() and the handlers find
    // the column, so columns may move without breaking them.
    AddColumns(JednotkySheet, {{"Typ", "Typ_vymery", "Typ plochy", gctSelection, unit ? 295 : 320},
                               {"Nazev", "Nazev", "Název"_cz, gctEdit, 150},
                               {"Menu", "", unit ? "" : "...", gctButton, 25, "..."},
                               {"Plocha", "Plocha", "Plocha [m2]", gctExpression, 120},
                               {"Vysledek", "Plocha", "=", gctExprResult, 70, "= %"}});
    if (!unit)
        AddColumns(JednotkySheet, {{"Pod", "Plocha Pod", "Pod 1,3 m", gctEdit, 95}});
    AddColumns(JednotkySheet, {{"Koeficient", "Koeficient", "Koeficient", gctEdit, 70},
                               {"Prepoctena", "Prepoctena_plocha", "Započit. plocha  [m2]"_cz, gctStatic, 140}});
    Column(JednotkySheet, "Plocha")->ContentAlignment = almRight;
    Column(JednotkySheet, "Plocha")->MaxValue = 1000000;
    TGridColumn *k = Column(JednotkySheet, "Koeficient");
    k->DblDecimalPlaces = 1;
    k->MaxValue = 1;
    k->ContentAlignment = almRight;
    TGridColumn *counted = Column(JednotkySheet, "Prepoctena");
    counted->DblDecimalPlaces = 2;
    counted->DblDecimalPlacesFixed = true;
    counted->ContentAlignment = almRight;
    // The unit profile has no "Pod" column, so the lookup gives null there.
    if (TGridColumn *below = Column(JednotkySheet, "Pod")) {
        below->DblDecimalPlaces = 2;
        below->AllowedNaN = true;
        below->ContentAlignment = almRight;
    }

    TQXSheetEvents &ev = JednotkySheet->Events();
    ev.OnResize = [this](TQXSheet *) { Relayout(); };
    ev.OnSelectionSetParams = [this](TQXSheet *s, int32_t, int32_t col, const TQXString &role, const SelItem *&table) {
        PrepareSelectionEditor(s, col);
        if (role == "Typ")
            table = FTypes.Data();
    };
    // The state is changed just to disable a cell; otherwise the sheet's own choice stands. "Pod"
    // can be typed for rooms of type 2 alone, and a row without data keeps it disabled.
    ev.OnEditControlEnable = [this](TQXSheet *s, int32_t row, eEnableCell &state, const TQXString &role, int32_t) {
        if (role == "Koeficient" && RoomCoefficientFromType(Rules()))
            state = ecDisabled;
        if (role == "Pod") {
            TQXDataObject *room = s->GetRowDataObject(row);
            if (!room || room->GetByte("Typ_vymery") != 2)
                state = ecDisabled;
        }
    };
    ev.OnButtonClick = [this](TQXSheet *, int32_t row, int32_t, const TQXString &role) {
        if (role == "Menu")
            JednotkySheetButtonClick(row);
    };
    ev.OnLineInserted = [this](TQXSheet *, TQXDataObject *, TQXDataObject *, int32_t) { RecalcTotals(); };
    ev.OnLineDeleted = [this](TQXSheet *, int32_t, TQXDataObject *) { RecalcTotals(); };
    // A new name merely repaints the line, while an area or coefficient always leads to a
    // recalculation. A new type does so when RoomTypeChanged returns true. The room is recomputed
    // before the totals so that the sums are taken from current values.
    ev.OnDataChanged = [this](TQXSheet *s, int32_t row, int32_t col, const TQXString &) {
        TQXDataObject *room = s->GetRowDataObject(row);
        if (!room)
            return;
        const TQXString role = ColumnRole(s, col);
        bool recompute = role == "Plocha" || role == "Pod" || role == "Koeficient";
        if (role == "Typ") {
            recompute = RoomTypeChanged(Rules(), *room);
            // The type decides whether these cells can be typed.
            for (const char *dependent : {"Koeficient", "Pod"})
                if (const TGridColumn *c = Column(s, dependent))
                    s->ClearAndRepaintCell(c->Index(), row);
        }
        if (!recompute) {
            s->RepaintLine(row);
            return;
        }
        RecomputeRoom(Rules(), *room);
        s->RepaintLine(row);
        RecalcTotals();
        CallHook(&TQXConfig::DataChangedHook, this);
    };

    FrameLabel(QXPanel4, "Podlahová plocha celkem:"_cz, 8, 5);
    QXDoubleEdit1 = TotalEdit(QXPanel4, unit ? "Podlahova plocha" : "PPlocha", "QXDoubleEdit1", 180, 2);
    FrameLabel(QXPanel4, "m2", 284, 5);
    QXLabel3 = FrameLabel(QXPanel4, "Započitatelná plocha:"_cz, 320, 5, 140);
    QXDoubleEdit2 = TotalEdit(QXPanel4, unit ? "Zapocitatelna plocha" : "UPlocha", "QXDoubleEdit2", 464, 2);
    FrameLabel(QXPanel4, "m2", 568, 5);
    if (unit)
        BuildUnitPanels();
    resize(kRoomsWidth, 120);
    // This has to come last: SetMode uses QXLabel3 and the sheet's columns and, for a unit in mode
    // 0, hides the panels made by BuildUnitPanels, which would still be null before that call.
    SetMode(FMode);
}

void TFRoomTableFrame::BuildUnitPanels()
{
    // Built for the unit's data, shown by no mode yet.
    GardenPanel = FramePanel(this, "QXPanelGarden", 0, kRoomsWidth, 48);
    FrameLabel(GardenPanel, "Plocha předzahrádek"_cz, 8, 2, 0, true);
    FrameLabel(GardenPanel, "Popis:", 8, 25);
    QXStringEdit1 = new TQXStringEdit(GardenPanel, "Predzahradka nazev");
    QXStringEdit1->setGeometry(60, 23, 200, 20);
    FrameLabel(GardenPanel, "Plocha:", 280, 25);
    QXDoubleEdit3 = new TQXDoubleEdit(GardenPanel, "Predzahradka vymera");
    QXDoubleEdit3->setGeometry(330, 23, 70, 20);
    FrameLabel(GardenPanel, "m2    Jedn. cena:", 404, 25);
    QXDoubleEdit4 = new TQXDoubleEdit(GardenPanel, "Predzahradka jcena");
    QXDoubleEdit4->setGeometry(510, 23, 70, 20);
    FrameLabel(GardenPanel, "Kč/m2   Cena celkem:"_cz, 584, 25);
    QXDoubleEdit5 = new TQXDoubleEdit(GardenPanel, "Predzahradka cena");
    QXDoubleEdit5->setGeometry(720, 23, 90, 20);
    FrameLabel(GardenPanel, "Kč"_cz, 814, 25);
    for (TQXDoubleEdit *e : {QXDoubleEdit3, QXDoubleEdit4, QXDoubleEdit5}) {
        e->DecimalPlaces = 2;
        e->allowedNaN = true;
    }
    // Area and unit price give the total price, and an entered total price gives the unit price
    // back. Values arriving from a load are skipped, so opening stored data does not recalculate
    // either of them.
    auto priceFromArea = [this](TQXDoubleEdit *, double, bool fromLoad) {
        if (fromLoad || !GetData())
            return;
        FrontGardenPrice(*GetData());
        QXDoubleEdit5->ReloadValue();
    };
    QXDoubleEdit3->OnChangeData = priceFromArea;
    QXDoubleEdit4->OnChangeData = priceFromArea;
    QXDoubleEdit5->OnChangeData = [this](TQXDoubleEdit *, double, bool fromLoad) {
        if (fromLoad || !GetData())
            return;
        FrontGardenUnitPrice(*GetData());
        QXDoubleEdit4->ReloadValue();
    };

    GaragePanel = FramePanel(this, "QXPanelGarage", 0, kRoomsWidth, 48);
    FrameLabel(GaragePanel, "Garáže a garážová stání"_cz, 8, 2, 0, true);
    // With a step of 175 the boxes start at 8, 183, 358 and 533; the last ends at 703, just before
    // the count label at 720, so another box would not fit in this row.
    int x = 8;
    for (auto [item, text] : {std::pair{"IsGStani", "garážové stání"_cz},
                              {"IsGUzamcena", "uzamykatelné gar. stání"_cz},
                              {"IsGSamostatna", "garáž (samostatný objekt)"_cz},
                              {"IsGVenkStani", "venkovní stání"_cz}}) {
        auto *box = new TQXCheckBox(GaragePanel, item);
        box->setText(ToQString(text));
        box->setGeometry(x, 23, 170, 20);
        x += 175;
    }
    FrameLabel(GaragePanel, "Počet:"_cz, 720, 25);
    QXIntEdit13 = new TQXIntEdit(GaragePanel, "Počet stání"_cz);
    QXIntEdit13->IntType = itWord;
    QXIntEdit13->MaxValue = 20;
    QXIntEdit13->allowedNaN = true;
    QXIntEdit13->setGeometry(765, 23, 40, 20);
    FrameLabel(GaragePanel, "ks  Cena celkem:", 810, 25);
    QXDoubleEdit15 = new TQXDoubleEdit(GaragePanel, "Cena garáže"_cz);
    QXDoubleEdit15->allowedNaN = true;
    QXDoubleEdit15->setGeometry(910, 23, 80, 20);
    FrameLabel(GaragePanel, "Kč"_cz, 994, 25);
    GardenPanel->hide();
    GaragePanel->hide();

    auto *priceLabel = FrameLabel(QXPanel4, "Cena podlahových ploch celkem:"_cz, 610, 5);
    QXDoubleEdit10 = TotalEdit(QXPanel4, "Cena plochy jednotky", "QXDoubleEdit10", 810, 0);
    auto *kc = FrameLabel(QXPanel4, "Kč"_cz, 914, 5);
    for (QWidget *w :
         {static_cast<QWidget *>(priceLabel), static_cast<QWidget *>(QXDoubleEdit10), static_cast<QWidget *>(kc)})
        w->hide();
}

// The same mode number means different things in the two profiles: mode 1 is the counted area for
// a unit but the usable area for a floor.
TRoomRules TFRoomTableFrame::Rules() const
{
    if (FUnit)
        return FMode == 0 ? TRoomRules::UnitUsable : TRoomRules::UnitCounted;
    return FMode == 2 ? TRoomRules::FloorCounted : TRoomRules::FloorUsable;
}

// FMode is set first because Rules() reads it. The captions, widths and visibility of the columns
// are settled before RecreateSheet, and the type table is fetched for the new rules afterwards.
void TFRoomTableFrame::SetMode(uint8_t mode)
{
    FMode = mode;
    const bool usable = FUnit ? mode == 0 : mode == 1;
    QXLabel3->setText(ToQString(usable ? "       Užitná plocha:"_cz : "Započitatelná plocha:"_cz));
    Column(JednotkySheet, "Prepoctena")->Caption = usable ? "Užitná plocha  [m2]"_cz : "Započit. plocha  [m2]"_cz;
    if (!FUnit) {
        ShowIf(QXLabel1, !usable);
        // Hiding "Pod" frees 95 pixels, of which "Plocha" takes 25. The floor's columns thus add
        // up to 990 with "Pod" and 920 without it, both within the panel's 1020.
        Column(JednotkySheet, "Plocha")->SetWidth(usable ? 145 : 120);
        Column(JednotkySheet, "Pod")->Visible = !usable;
    } else if (mode != 1) {
        GardenPanel->hide();
        GaragePanel->hide();
    }
    JednotkySheet->RecreateSheet();
    // The type editor of the edit line offers the mode's table at once.
    FTypes = RoomTypeItems(Rules());
    // The pointer is taken after the assignment, since replacing FTypes can leave an earlier
    // pointer stale.
    SetColumnSelection(JednotkySheet, "Typ", FTypes.Data());
    RecalcTotals();
    Relayout();
}

// The sums go into the data first and the fields then reload from it. Without data nothing is
// written and OnTotalsChanged is not called.
void TFRoomTableFrame::RecalcTotals()
{
    TQXDataObject *data = GetData();
    if (!data)
        return;
    if (FUnit)
        WriteUnitRoomSums(*data);
    else
        WriteFloorRoomSums(*data);
    QXDoubleEdit1->ReloadValue();
    QXDoubleEdit2->ReloadValue();
    // The price field exists in the unit profile alone.
    if (QXDoubleEdit10)
        QXDoubleEdit10->ReloadValue();
    if (OnTotalsChanged)
        OnTotalsChanged();
}

void TFRoomTableFrame::FillNameMenu(uint8_t type)
{
    QXPopupMenu1->clear();
    for (const TQXString &name : RoomNameMenu(Rules(), type)) {
        // The caption is exactly the name: no accelerator is derived from it.
        QString text = ToQString(name);
        // A name "A & B" gets the caption "A && B", which Qt displays with a single "&". The
        // lambda holds its own copy of the unescaped name, so the room receives "A & B".
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *a = QXPopupMenu1->addAction(text);
        connect(a, &QAction::triggered, this, [this, name] { MenuItemClick(name); });
    }
}

void TFRoomTableFrame::JednotkySheetButtonClick(int32_t row)
{
    TQXDataObject *room = JednotkySheet->GetRowDataObject(row);
    if (!room)
        return;
    // popup() returns at once, so the row is remembered for MenuItemClick, which runs when a name
    // is chosen.
    MenuRow = row;
    // The menu of the clicked row's own type.
    FillNameMenu(room->GetByte("Typ_vymery"));
    const TGridColumn *c = Column(JednotkySheet, "Menu");
    const TGridLine *line = JednotkySheet->Model().GetLine(row);
    const QPoint at(c ? c->Offset() : 0, line ? line->Top : 0);
    QXPopupMenu1->popup(JednotkySheet->mapToGlobal(at));
}

// The row is looked up again because time has passed since the menu opened; if it has no data now,
// the choice is dropped.
void TFRoomTableFrame::MenuItemClick(const TQXString &caption)
{
    TQXDataObject *room = JednotkySheet->GetRowDataObject(MenuRow);
    if (!room)
        return;
    room->SetString("Nazev", caption);
    JednotkySheet->Refresh();
}

// QXPanel2 is fitted to the sheet first, since the panels below are stacked from its height. In
// the floor profile the garden and garage panels are passed as null.
void TFRoomTableFrame::Relayout()
{
    QXPanel2->resize(kRoomsWidth, JednotkySheet->y() + JednotkySheet->height() + 4);
    const int bottom = StackPanels({QXPanel2, GardenPanel, GaragePanel, QXPanel4}, 0);
    // An unchanged height ends here, so the owner is not asked to lay itself out again for
    // nothing.
    if (bottom != height()) {
        resize(kRoomsWidth, bottom);
        if (OnHeightChanged)
            OnHeightChanged();
    }
}

TFMistnostiForm::TFMistnostiForm(QWidget *parent, uint8_t roomMode)
    : TQXForm(parent), FMistnostiFrame1(new TFMistnostiFrame(this)),
      QXButton1(new TQXButton(this, QStringLiteral("Ok"))), QXStatusBar1(new TQXStatusBar(this))
{
    setObjectName(QStringLiteral("FMistnostiForm"));
    setWindowTitle(ToQString("Výčet místností"_cz));
    FMistnostiFrame1->SetMode(roomMode);
    setFixedSize(1056, 330 + 24);
    FMistnostiFrame1->move(4, 4);
    QXButton1->setObjectName(QStringLiteral("QXButton1"));
    QXButton1->setGeometry(1056 / 2 - 40, 296, 80, 26);
    QXButton1->OnClick = [this](TQXButton *) {
        // The result is set before the close is tried, so that a dialog that closes already
        // carries it.
        setResult(mrOk);
        TryClose();
    };
    QXStatusBar1->setGeometry(0, 330, 1056, 24);
    QXStatusBar1->SetPanels({360, 360});  // the second sum does not fit in 50 pixels
    ShowAreaSums();
    // The sums follow the rooms while the dialog is open, not only when it opens.
    FMistnostiFrame1->OnTotalsChanged = [this] { ShowAreaSums(); };
}

// WriteFloorRoomSums stores the sums in the floor line as well as returning them, so showing them
// also updates the data.
void TFMistnostiForm::ShowAreaSums()
{
    if (!Data)
        return;
    const TRoomSums s = WriteFloorRoomSums(*Data);
    // to the hundredth, as the areas are typed: 56,96 m2 is not "57"
    QXStatusBar1->SetPanelText(0, ToQString(TQXString("Součet ploch: "_cz) + FormatFloat(s.Area, 2)));
    QXStatusBar1->SetPanelText(1, ToQString(TQXString("Součet upravených ploch: "_cz) + FormatFloat(s.Counted, 2)));
}

// The list is checked under the rules of the frame's current mode. Any problem text is shown and
// keeps the dialog open; an empty text, or a form without data, leaves the decision to the base
// class.
bool TFMistnostiForm::CloseQuery()
{
    if (Data) {
        const TQXString problem = RoomListProblem(FMistnostiFrame1->Rules(), Data->GetList("Jednotky"));
        if (!problem.IsEmpty()) {
            QXMessageBox(problem, "Upozornění"_cz, MB_OK | MB_ICONWARNING);
            return false;
        }
    }
    return TQXForm::CloseQuery();
}
