// The floors and volume lines of a building in their two profiles.
#include "MPodlaziFrame.h"

#include "FrameKit.h"
#include "Cp1250.h"
#include "FloorSheets.h"
#include "KVAElements.h"
#include "MMistnostiFrame.h"
#include "PodlaziLogic.h"
#include "QXButton.h"
#include "QXComDef.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXDoubleEdit.h"
#include "QXIntEdit.h"
#include "QXList.h"
#include "QXQt.h"
#include "QXSheet.h"
#include "RPForm.h"
#include "SheetColumns.h"

#include <QPainter>
#include <QPolygon>

namespace {

// Edits the floors of a building and its volume lines in two linked sheets, in a plain profile or
// a bank profile that adds totals and room lists. Both sheets share the same event wiring and the
// same button handling, each bound to its own list in the record. Changes go into the record
// first; then RecalcTotals derives the totals from the lists, and the data-changed hook lets the
// method compute again. Sheet heights drive Relayout, which restacks the panels and tells the
// host. SetMode and Notify adapt the frame to the valuation mode and to the building's extensions.
constexpr int kFloorsWidth = 900;

}  // namespace

// An icon is addressed by its position in the vector, so the order of the cases below must stay as
// it is.
std::vector<QPixmap> FloorTypeIcons()
{
    std::vector<QPixmap> icons;
    for (int kind = 0; kind < 4; ++kind) {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        {
            // The painter lives in its own block so that it has finished with the pixmap before
            // the pixmap is copied into the vector.
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(60, 60, 60), 1));
            switch (kind) {
            case 0:  // a storey above the ground line
                p.setBrush(QColor(230, 180, 90));
                p.drawRect(3, 3, 10, 9);
                p.drawLine(0, 13, 15, 13);
                break;
            case 1:  // a roof
                p.setBrush(QColor(200, 70, 50));
                p.drawPolygon(QPolygon({QPoint(1, 12), QPoint(8, 3), QPoint(15, 12)}));
                break;
            case 2:  // a storey below the ground line
                p.setBrush(QColor(120, 120, 170));
                p.drawLine(0, 3, 15, 3);
                p.drawRect(3, 5, 10, 9);
                break;
            default:  // splitting: one block into two
                p.setBrush(QColor(120, 170, 120));
                p.drawRect(1, 2, 13, 5);
                p.drawRect(1, 9, 13, 5);
                break;
            }
        }
        icons.push_back(pm);
    }
    return icons;
}

// The bank flag decides the captions and columns, and whether the totals panels and the room
// dialog exist at all. Both profiles work on the same lists, "Podlazi" and "OP", so they can share
// the handlers.
TFFloorSheetFrame::TFFloorSheetFrame(QWidget *owner, bool bank)
    : TQXFrame(owner), QXPanel5(FramePanel(this, "QXPanel5", 0, kFloorsWidth, 60)),
      QXPanel3(FramePanel(this, "QXPanel3", 60, kFloorsWidth, 30)), QXPanel1(FramePanel(this, "QXPanel1", 90, kFloorsWidth, 60)),
      QXSheet1(NewListSheet(QXPanel5, "QXSheet1", "Podlazi")), QXSheet2(NewListSheet(QXPanel1, "QXSheet2", "OP")),
      FBank(bank), FImages(FloorTypeIcons())
{
    FExtensionItems.AddEnd();  // no entries before the extensions frame has spoken
    setObjectName(QString::fromLatin1(bank ? "FPodlaziFrameVecna1" : "FPodlaziFrame1"));
    FrameLabel(QXPanel5, bank ? "Seznam podlaží"_cz : "Seznam podlaží:"_cz, 8, 2, 0, true);
    FrameLabel(QXPanel1, bank ? "Obestavěný prostor"_cz : "Jednotková množství:"_cz, 8, 2, 0, true);
    QXSheet1->move(8, 22);
    QXSheet2->move(8, 22);
    // Both sheets point at the one member, so the icons must live as long as the sheets do.
    QXSheet1->Images = &FImages;
    QXSheet2->Images = &FImages;
    QXButton3 = new TQXButton(QXPanel3, ToQString(bank ? "(zastavěná plocha) X (výška) => (obestavěný prostor)"_cz
                                                       : "(zastavěná plocha) X (výška) => (jednotkové množství)"_cz));
    QXButton3->setObjectName(QStringLiteral("QXButton3"));
    QXButton3->setGeometry(8, 4, 380, 22);
    QXButton3->OnClick = [this](TQXButton *) { QXButton3Click(); };

    if (bank) {
        AddColumns(QXSheet1, {{"Typ", "Typ", "Typ", gctButton, 30},
                              {"Nazev", "Nazev", "Název podlaží"_cz, gctEdit, 150},
                              {"Vyska", "Vyska", "Výška"_cz, gctEdit, 60},
                              {"Plocha", "Plocha", "Zastavěná plocha"_cz, gctExpression, 180},
                              {"Vysledek", "Plocha", "m2", gctExprResult, 70, "= %"},
                              {"UPlocha", "UPlocha", "Užitná plocha"_cz, gctEdit, 100},
                              {"Mistnosti", "", "", gctButton, 100, "Výčet místností"_cz},
                              {"Rozdelit", "", "", gctButton, 130, "Rozdělit podlaží"_cz}});
        AddColumns(QXSheet2, {{"Typ", "Typ", "Typ", gctButton, 30},
                              {"Nazev", "Nazev", "Název"_cz, gctEdit, 211},
                              {"OP", "OP", "Obestavěný prostor"_cz, gctExpression, 372},
                              {"Vysledek", "OP", "m3", gctExprResult, 80, "= %"},
                              {"Rozdelit", "", "", gctButton, 130, "Rozdělit podlaží"_cz}});
        // The usable area can be left empty, which is different from an area of zero.
        TGridColumn *usable = Column(QXSheet1, "UPlocha");
        usable->DblDecimalPlaces = 2;
        usable->MaxValue = 1000000;
        usable->AllowedNaN = true;
        usable->ContentAlignment = almRight;
        Column(QXSheet1, "Plocha")->MaxValue = 1000000;
    } else {
        AddColumns(QXSheet1, {{"Typ", "Typ", "Typ", gctButton, 30},
                              {"Nazev", "Nazev", "Název"_cz, gctEdit, 150},
                              {"Vyska", "Vyska", "Výška [m]"_cz, gctEdit, 70},
                              {"m", "", "", gctStatic, 20, "m"},
                              {"Plocha", "Plocha", "Plocha [m2]", gctExpression, 180},
                              {"Vysledek", "Plocha", "=", gctExprResult, 90, "= % m2"},
                              {"Rozdelit", "", "", gctButton, 130, "Rozdělit podlaží"_cz},
                              {"Pristavba", "Pristavba", "Příst. a nást."_cz, gctSelection, 150}});
        AddColumns(QXSheet2, {{"Typ", "Typ", "Typ", gctButton, 30},
                              {"Nazev", "Nazev", "Název"_cz, gctEdit, 150},
                              {"OP", "OP", "Obestavěný prostor"_cz, gctExpression, 250},
                              {"Vysledek", "OP", "=", gctExprResult, 90, "= % m2"},
                              {"Rozdelit", "", "", gctButton, 130, "Rozdělit podlaží"_cz},
                              {"Pristavba", "Pristavba", "Příst. a nást."_cz, gctSelection, 150}});
    }
    // Looked up after the branch, because the column exists only once AddColumns has run; both
    // profiles call it "Vyska".
    TGridColumn *height = Column(QXSheet1, "Vyska");
    height->DblDecimalPlaces = 2;
    height->MaxValue = 65534;
    height->ContentAlignment = almRight;
    WireSheet(QXSheet1, "Podlazi");
    WireSheet(QXSheet2, "OP");

    if (bank) {
        QXPanel2 = FramePanel(this, "QXPanel2", 150, kFloorsWidth, 26);
        QXPanel4 = FramePanel(this, "QXPanel4", 176, kFloorsWidth, 26);
        QXPanel6 = FramePanel(this, "QXPanel6", 202, kFloorsWidth, 26);
        // the totals are sums of the lists above; each says where its figure comes from
        auto total = [](QWidget *panel, const char *reference, const char *name, int x, const char *reason) {
            // Makes an edit that displays a value of the record but takes no typing, with a reason
            // the user can be given. An empty value is allowed, since a total may have nothing to
            // sum.
            auto *e = new TQXDoubleEdit(panel, reference);
            e->setObjectName(QString::fromLatin1(name));
            e->DecimalPlaces = 2;
            e->allowedNaN = true;
            e->ReadOnly = true;
            e->ReadOnlyReason = reason;
            e->setGeometry(x, 3, 90, 20);
            return e;
        };
        const char *rooms = "Součet z výčtů místností podlaží (tlačítko „Výčet místností“ v seznamu podlaží)."_cz;
        FrameLabel(QXPanel2, "Obestavěný prostor:"_cz, 8, 5);
        QXDoubleEdit6 = total(QXPanel2, "AdditionalBQ.Obestaveny prostor", "QXDoubleEdit6", 130,
                              "Součet řádků seznamu „Obestavěný prostor“."_cz);
        FrameLabel(QXPanel2, "m3", 224, 5);
        FrameLabel(QXPanel2, "Zastavěná plocha:"_cz, 260, 5);
        QXDoubleEdit7 = total(QXPanel2, "AdditionalBQ.Zastavena plocha", "QXDoubleEdit7", 372,
                              "Zastavěná plocha prvního nadzemního podlaží ze „Seznamu podlaží“."_cz);
        FrameLabel(QXPanel2, "m2", 466, 5);
        QXLabel4 = FrameLabel(QXPanel2, "Užitná plocha:"_cz, 500, 5, 130);
        QXDoubleEdit2 = total(QXPanel2, "AdditionalBQ.Prepoctena plocha", "QXDoubleEdit2", 634, rooms);
        FrameLabel(QXPanel2, "m2", 728, 5);

        FrameLabel(QXPanel4, "Počet podzemních podlaží / nadzemních podlaží:"_cz, 8, 5);
        QXIntEdit4 = new TQXIntEdit(QXPanel4, "AdditionalBQ.PP");
        QXIntEdit5 = new TQXIntEdit(QXPanel4, "AdditionalBQ.NP");
        QXIntEdit4->setObjectName(QStringLiteral("QXIntEdit4"));
        QXIntEdit5->setObjectName(QStringLiteral("QXIntEdit5"));
        for (TQXIntEdit *e : {QXIntEdit4, QXIntEdit5})
            e->IntType = itWord;
        QXIntEdit4->setGeometry(312, 3, 40, 20);
        FrameLabel(QXPanel4, "/", 356, 5);
        QXIntEdit5->setGeometry(366, 3, 40, 20);
        FrameLabel(QXPanel4, "Podlahová plocha obytná / nebytová:"_cz, 420, 5);
        QXDoubleEdit4 = total(QXPanel4, "AdditionalBQ.PP obytna", "QXDoubleEdit4", 660, rooms);
        FrameLabel(QXPanel4, "/", 754, 5);
        QXDoubleEdit5 = total(QXPanel4, "AdditionalBQ.PP nebytova", "QXDoubleEdit5", 764, rooms);
        // Stays disabled until SetMode gets mode 3, where this area is typed by hand.
        QXDoubleEdit5->setEnabled(false);

        FrameLabel(QXPanel6, "Podíl bytových/nebytových podl. ploch [%]:"_cz, 8, 5);
        const char *shares = "Podíl z podlahových ploch obytných a nebytových místností ve výčtech místností "
                             "podlaží."_cz;
        QXDoubleEdit1 = total(QXPanel6, "AdditionalBQ.Podíl bytových jednotek"_cz, "QXDoubleEdit1", 312, shares);
        FrameLabel(QXPanel6, "/", 406, 5);
        QXDoubleEdit8 = total(QXPanel6, "AdditionalBQ.Podíl nebytových jednotek"_cz, "QXDoubleEdit8", 416, shares);
        // A button cell hands the floor over to the room dialog, shown modally.
        OpenRooms = [this](TQXDataObject *floor, uint8_t roomMode) {
            // The floor has to be set before CreateForm, because the form created next takes it as
            // its data. The form is destroyed when this function returns, after the modal run has
            // ended.
            SetNextFormData(floor, nullptr);
            std::unique_ptr<TFMistnostiForm> form(CreateForm<TFMistnostiForm>(window(), roomMode));
            Dialogs().RunModal(*form);
        };
    }
    // The height of 240 is provisional; Relayout replaces it with the real height of the stacked
    // panels.
    resize(kFloorsWidth, 240);
    Relayout();
}

// Looks the list up afresh in the current record, so no handler keeps a list of an earlier one.
// Null means no record or no such list, and callers have to check for it.
TQXList *TFFloorSheetFrame::List(const char *name)
{
    TQXDataObject *data = GetData();
    return data ? data->GetList(name) : nullptr;
}

// Connects a sheet to its list by name. The name is captured as a bare pointer, so it must outlive
// the sheet; the constructor passes string literals.
void TFFloorSheetFrame::WireSheet(TQXSheet *sheet, const char *list)
{
    TQXSheetEvents &ev = sheet->Events();
    // A sheet changes its height as lines come and go, and the panels below have to follow.
    ev.OnResize = [this](TQXSheet *) { Relayout(); };
    ev.OnButtonClick = [this, sheet](TQXSheet *, int32_t row, int32_t, const TQXString &role) {
        if (sheet == QXSheet1)
            QXSheet1ButtonClick(row, role);
        else
            QXSheet2ButtonClick(row, role);
    };
    // A source marks the new line as a copy, which is how a floor is split; FloorLineInserted is
    // told so through its last argument. A copy keeps its extension, while a line without a source
    // is put into the main part.
    ev.OnLineInserted = [this, list](TQXSheet *s, TQXDataObject *line, TQXDataObject *source, int32_t pos) {
        s->SetExtraLineStyle(elsTable);
        TQXList *l = List(list);
        if (!l)
            return;
        FloorLineInserted(*l, static_cast<uint16_t>(pos), source != nullptr);
        // A line typed anew belongs to the main part, not to the first extension.
        if (!source && line)
            line->SetByte("Pristavba", 255);
        // Comes last, so that the totals are computed from lines already numbered and assigned.
        RecalcTotals();
    };
    // Once no lines are left the sheet goes back to the style of an empty grid. The deleted line's
    // own Idx tells FloorLineDeleted which floor it belonged to, so it is read from the item and
    // not from the list.
    ev.OnLineDeleted = [this, list](TQXSheet *s, int32_t, TQXDataObject *item) {
        TQXList *l = List(list);
        if (!l)
            return;
        if (l->GetSize() == 0)
            s->SetExtraLineStyle(elsGrid);
        // Every profile renumbers, so that a new line never joins the last floor.
        if (item)
            FloorLineDeleted(*l, item->GetByte("Idx"));
        s->update();
        RecalcTotals();
    };
    ev.OnEditControlEnable = [this, list, sheet](TQXSheet *, int32_t row, eEnableCell &state, const TQXString &role,
                                                 int32_t) {
        TQXList *l = List(list);
        // Rows outside the list, such as the add line, keep the state the sheet gave them.
        if (!l || row < 0 || row >= l->GetSize())
            return;
        // Type and name form the head of a floor, numbered 0 and 1 as FloorCellLocked and
        // PropagateFloorHead expect. Other columns give -1 and are not subject to this lock.
        const int head = role == "Typ" ? 0 : role == "Nazev" ? 1 : -1;
        if (head >= 0 && FloorCellLocked(*l, static_cast<uint16_t>(row), head))
            state = ecDisabled;
        // In the bank profile the usable area cannot be typed in mode 3, nor for a floor that has
        // rooms listed. A floor without a room list, or with an empty one, stays editable in the
        // other modes.
        if (FBank && sheet == QXSheet1 && role == "UPlocha") {
            TQXDataObject *floor = ListElement(l, static_cast<uint16_t>(row));
            TQXList *rooms = floor ? floor->GetList("Jednotky") : nullptr;
            if (FMode == 3 || (rooms && rooms->GetSize() > 0))
                state = ecDisabled;
        }
    };
    // The extension column appears only if the record says the building has extensions; without a
    // record it is hidden.
    ev.OnColumnShow = [this](TQXSheet *, int32_t, const TQXString &role, bool &visible) {
        if (role == "Pristavba") {
            TQXDataObject *data = GetData();
            visible = data && data->GetBool("Is pristavba");
        }
    };
    // The editor is prepared for every selection column, but the table is replaced just for the
    // extensions. It points into FExtensionItems, so that member must not change while an editor
    // is using it.
    ev.OnSelectionSetParams = [this](TQXSheet *s, int32_t, int32_t col, const TQXString &role, const SelItem *&table) {
        PrepareSelectionEditor(s, col);
        if (role != "Pristavba")
            return;
        table = FExtensionItems.Data();
    };
    ev.OnDataChanged = [this, list](TQXSheet *s, int32_t row, int32_t col, const TQXString &) {
        TQXList *l = List(list);
        if (!l || row < 0 || row >= l->GetSize())
            return;
        // The role is taken from the column index; the one passed to the handler is not used.
        const TQXString role = ColumnRole(s, col);
        if (role == "Nazev" || role == "Typ") {
            PropagateFloorHead(*l, static_cast<uint16_t>(row), role == "Typ" ? 0 : 1);
            const uint8_t idx = ListElement(l, static_cast<uint16_t>(row))->GetByte("Idx");
            // Repaints the following lines of the same floor, which have just received the new
            // type or name. With Idx values 1, 1, 2 and an edit in row 0, row 1 is repainted and
            // the loop stops at row 2. This relies on the lines of a floor being neighbours.
            for (uint16_t i = static_cast<uint16_t>(row + 1);
                 i < l->GetSize() && ListElement(l, i)->GetByte("Idx") == idx; ++i)
                s->ClearAndRepaintCell(col, i);
        }
        // The editor's own hook ran before the totals followed: the method is computed again.
        if (FBank && (role == "Plocha" || role == "UPlocha" || role == "OP")) {
            RecalcTotals();
            CallHook(&TQXConfig::DataChangedHook, this);
        }
    };
}

// Handles a button cell of either sheet. The list is changed first, then the sheet is refreshed,
// and AfterChange brings totals and method up to date.
void TFFloorSheetFrame::SheetButton(TQXSheet *sheet, const char *list, int32_t row, const TQXString &role)
{
    TQXList *l = List(list);
    if (!l || row < 0 || row >= l->GetSize())
        return;  // the add line
    TQXDataObject *line = ListElement(l, static_cast<uint16_t>(row));
    if (!line)
        return;
    if (role == "Typ") {
        // The same test that disables the type editor, so a locked cell cannot be changed by a
        // click either.
        if (FloorCellLocked(*l, static_cast<uint16_t>(row), 0))
            return;
        CycleFloorType(*line);
        // The parts of a split floor follow its first line.
        PropagateFloorHead(*l, static_cast<uint16_t>(row), 0);
    } else if (role == "Rozdelit") {
        // The copy goes directly below its original. Placed elsewhere, it would break the run of
        // equal Idx values that the repainting of floor heads depends on.
        sheet->InsertCopyOfDataLine(row + 1, row);
    } else if (role == "Mistnosti") {
        // OpenRooms is set in the bank profile and may be empty otherwise. The dialog is modal, so
        // the refresh and the totals below already see the edited rooms. It gets room mode 2 when
        // the frame is in mode 3, and 1 in any other.
        if (OpenRooms)
            OpenRooms(line, FMode == 3 ? 2 : 1);
    } else {
        // A button with an unknown role changes nothing, so it must not report a change through
        // the hook.
        return;
    }
    sheet->Refresh();
    AfterChange();
}

void TFFloorSheetFrame::QXSheet1ButtonClick(int32_t row, const TQXString &role)
{
    SheetButton(QXSheet1, "Podlazi", row, role);
}

void TFFloorSheetFrame::QXSheet2ButtonClick(int32_t row, const TQXString &role)
{
    SheetButton(QXSheet2, "OP", row, role);
}

// Generates the volume lines from floor area and height. The list is filled behind the sheet's
// back, so the sheet has to be recreated before it can show the new lines; the table style is set
// only if there were floors to convert.
void TFFloorSheetFrame::QXButton3Click()
{
    TQXDataObject *data = GetData();
    if (!data)
        return;
    const uint16_t floors = MakeUnitQuantities(*data);
    QXSheet2->RecreateSheet();
    if (floors > 0)
        QXSheet2->SetExtraLineStyle(elsTable);
    AfterChange();
}

// The totals are written before the hook runs, because the method computed there should read the
// new figures. In the plain profile RecalcTotals does nothing, but the hook is still called.
void TFFloorSheetFrame::AfterChange()
{
    RecalcTotals();
    CallHook(&TQXConfig::DataChangedHook, this);
}

// The mode is stored for both profiles, but the rest touches controls that only the bank profile
// creates. FMode is read again later, when a usable area is about to be edited and when the room
// dialog opens.
void TFFloorSheetFrame::SetMode(uint8_t mode)
{
    FMode = mode;
    if (!FBank)
        return;
    TGridColumn *usable = Column(QXSheet1, "UPlocha");
    if (mode == 3) {
        QXPanel6->hide();
        QXLabel4->setText(ToQString("Započitatelná plocha:"_cz));
        usable->Caption = "Započ. plocha"_cz;
        // Both barriers have to go: the edit was made read-only along with the other totals and
        // was disabled on top of that.
        QXDoubleEdit5->setEnabled(true);
        QXDoubleEdit5->ReadOnly = false;
    } else {
        QXPanel6->show();
        QXLabel4->setText(ToQString("Užitná plocha:"_cz));
        usable->Caption = "Užitná plocha"_cz;
    }
    // Needed for the sheet to draw the column caption changed above.
    QXSheet1->update();
    // the totals follow the lists at every edit of them; a page being laid out writes nothing,
    // so a non-residential area typed in mode 3 stays until the floors change
    for (TQXWinControl *e :
         std::initializer_list<TQXWinControl *>{QXDoubleEdit6, QXDoubleEdit7, QXDoubleEdit2, QXIntEdit4, QXIntEdit5,
                                                QXDoubleEdit4, QXDoubleEdit5, QXDoubleEdit1, QXDoubleEdit8})
        e->ReloadValue();
    // Showing or hiding QXPanel6 changes the height of the stack.
    Relayout();
}

// The totals go into the record and the edits then reload from there, so the record remains the
// single source of what is displayed. The plain profile has no totals and returns at once.
void TFFloorSheetFrame::RecalcTotals()
{
    TQXDataObject *data = GetData();
    if (!FBank || !data)
        return;
    WriteFloorTotals(*data, ComputeFloorTotals(*data));
    for (TQXWinControl *e :
         std::initializer_list<TQXWinControl *>{QXDoubleEdit6, QXDoubleEdit7, QXDoubleEdit2, QXIntEdit4, QXIntEdit5,
                                                QXDoubleEdit4, QXDoubleEdit5, QXDoubleEdit1, QXDoubleEdit8})
        e->ReloadValue();
}

// Codes 2 and 3 report a change to the extensions and are handled here without reaching the base
// class. Other codes, and calls without a record, are passed on.
void TFFloorSheetFrame::Notify(QObject *sender, int32_t code, int32_t param)
{
    TQXDataObject *data = GetData();
    if (!data || (code != 2 && code != 3))
        return TQXFrame::Notify(sender, code, param);
    // Code 3 carries the number of the deleted extension in param. The lines must be adjusted
    // before the item list and the sheets are rebuilt, or they would be built from the old
    // assignment.
    if (code == 3)
        ExtensionDeleted(*data, static_cast<uint8_t>(param));
    FExtensionItems = ExtensionItems(*data);
    // The item list has just been replaced, so both sheets are recreated and their columns given
    // the new table; a pointer to the old one must not stay in use.
    QXSheet1->RecreateSheet();
    QXSheet2->RecreateSheet();
    SetColumnSelection(QXSheet1, "Pristavba", FExtensionItems.Data());
    SetColumnSelection(QXSheet2, "Pristavba", FExtensionItems.Data());
}

// Fits the two sheet panels around their sheets and restacks the rest. A sheet at y 22 that is 100
// high needs a panel of 22 + 100 + 4 = 126.
void TFFloorSheetFrame::Relayout()
{
    QXPanel5->resize(kFloorsWidth, QXSheet1->y() + QXSheet1->height() + 4);
    QXPanel1->resize(kFloorsWidth, QXSheet2->y() + QXSheet2->height() + 4);
    const int bottom = StackPanels({QXPanel5, QXPanel3, QXPanel1, QXPanel2, QXPanel4, QXPanel6}, 0);
    // Acting only on a real change keeps the host from being called at every resize of a sheet.
    // The frame takes its new height before the callback, so the host can already read it.
    if (bottom != height()) {
        resize(kFloorsWidth, bottom);
        if (OnHeightChanged)
            OnHeightChanged();
    }
}
