/*
 * Builds and runs the window in which one building of a protocol is edited. The grid works
 * straight on the list "Konstrukce" of the form's data: splitting, deleting and the choice of open
 * cells are decided by the shared protocol rules, and the handlers here only bring the grid back
 * in line with the result. A change of progress in the grid, or switching the mode to computed,
 * recalculates the building's completion into the data first and into the edit afterwards. Closing
 * carries the result on to the protocol and redraws what its window shows of it, provided that
 * window still exists.
 */
#include "MBQProtokolySubItem.h"

#include "BankControls.h"
#include "Cp1250.h"
#include "MOtherFrame.h"
#include "Protocols.h"
#include "QXAppStatus.h"
#include "QXButton.h"
#include "QXComboBox.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXFormat.h"
#include "QXGrid.h"
#include "QXGroupBox.h"
#include "QXImageList.h"
#include "QXIntEdit.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXStringEdit.h"
#include "ShellRegistry.h"

#include <QLabel>

#include <algorithm>

namespace {

// the number columns a little wider than the design's, so that "100,00" shows whole
constexpr int kSubItemColumnWidths[12] = {18, 178, 46, 11, 234, 38, 15, 46, 16, 52, 16, 149};
// The position of "vsRozestavenost" in the grid's ColControls; the two have to move together, or
// editing progress no longer recalculates the completion.
constexpr int kSubItemCompletionColumn = 9;

// A hidden pattern edit for the percentage columns. The limit lies half a hundredth above 100, so
// a value such as 100.004, which shows as 100,00 in two decimals, is still within it.
TQXDoubleEdit *SubItemShareEdit(QWidget *parent, const char *name, const char *item, int width)
{
    auto *e = GridPattern<TQXDoubleEdit>(parent, name, item, width);
    e->DecimalPlaces = 2;
    e->MaxValue = 100.005;
    return e;
}

}  // namespace

void AddBQConstructionHeadings(QWidget *parent, int x0, int y0)
{
    // over their columns; the narrow ones on a second line so that none overlaps the next
    struct THeading {
        const char *Text;
        int Column, Line;
    };
    for (const THeading &h : {THeading{"Název konstrukce:"_cz, 1, 0}, THeading{"Podíl:"_cz, 2, 0},
                              THeading{"Popis konstrukce:", 4, 0}, THeading{"Obj. podíl"_cz, 5, 0},
                              THeading{"Upr. obj .p.:", 7, 1}, THeading{"Rozestav.:", 9, 0}}) {
        // The left edge is the sum of the widths before the column: with x0 = 8, column 5 starts
        // at 8 + 18 + 178 + 46 + 11 + 234 = 495. Its label is at least 80 wide and so reaches 575,
        // past the start of column 7 at 548, which is why that heading sits 14 lower.
        int x = x0;
        for (int c = 0; c < h.Column; ++c)
            x += kSubItemColumnWidths[c];
        BankLabel(parent, h.Text, x, y0 + 14 * h.Line, std::max(80, kSubItemColumnWidths[h.Column]));
    }
}

// The pattern controls are created first, each under an object name, and ColControls then assigns
// them to the columns by these names. The handlers keep form and look up its data at each call, so
// the grid has to go no later than the form; without data they change nothing.
TQXGrid *CreateBQConstructionGrid(TQXForm *form, QWidget *parent, std::function<void()> progressChanged,
                                  TQXImageList **images)
{
    auto *standard = new TQXImageList(parent);
    standard->setObjectName(QStringLiteral("vsImage"));
    standard->SetReference("Image idx");
    if (images)
        *images = standard;
    GridPattern<TQXStringEdit>(parent, "vsName", "Název"_cz, kSubItemColumnWidths[1]);
    SubItemShareEdit(parent, "vsPodil", "Podíl"_cz, kSubItemColumnWidths[2]);
    auto *description = GridPattern<TQXComboBox>(parent, "vsPopis", "Popis", kSubItemColumnWidths[4]);
    description->ReferenceInt = "Select";
    description->IntType = itWord;
    // Typing stays possible, because the drop-down below fills the list only when the equipment
    // catalogue is there.
    description->SetWriteInEdit(true);
    auto *part = GridPattern<TQXIntEdit>(parent, "vsPodil100", "Podil100", kSubItemColumnWidths[5]);
    part->MaxValue = 100;
    SubItemShareEdit(parent, "vsUP", "UP", kSubItemColumnWidths[7]);
    SubItemShareEdit(parent, "vsRozestavenost", "Rozestavěnost"_cz, kSubItemColumnWidths[9]);
    auto *split = new TQXButton(parent, ToQString("Rozdělit konstrukci"_cz));
    split->setObjectName(QStringLiteral("vsSplit"));
    split->setGeometry(0, 0, kSubItemColumnWidths[11], 20);
    split->hide();

    auto *grid = new TQXGrid(parent, "Konstrukce");
    grid->setObjectName(QStringLiteral("VSGrid1"));
    // The order here fixes the column numbers used elsewhere: the width table,
    // kSubItemCompletionColumn (9), the part cell written after a deletion (5) and the column
    // rules called with col. An entry that begins with "*" is a fixed text and has no pattern
    // control.
    grid->ColControls = {QStringLiteral("vsImage"), QStringLiteral("vsName"),     QStringLiteral("vsPodil"),
                         QStringLiteral("*%"),       QStringLiteral("vsPopis"),    QStringLiteral("vsPodil100"),
                         QStringLiteral("*%"),       QStringLiteral("vsUP"),       QStringLiteral("*%"),
                         QStringLiteral("vsRozestavenost"), QStringLiteral("*%"), QStringLiteral("vsSplit")};
    grid->OnEnableCell = [form](TQXGrid *g, int32_t col, int32_t row, eEnableCell &state) {
        TQXDataObject *line = GridLine(g, row);
        TQXDataObject *d = form->GetData();
        if (line == nullptr || d == nullptr)
            return;
        // A type other than 0 means that the completion is estimated, and the rule is told so. The
        // type is read at each call, so a switch of the mode takes effect as soon as the cells are
        // asked again.
        state = IsBQConstructionCellSkipped(*line, col, d->GetByte("Rozestavěnost typ"_cz) != 0) ? ecDisabled : ecEnabled;
        // Only a cell that still shows text is emptied, so one already empty isn't written again
        // each time it is asked about.
        if (IsBQConstructionCellCleared(*line, col) && g->item(row, col) && !g->item(row, col)->text().isEmpty())
            g->SetCell(col, row, QString());
    };
    grid->OnComboDropDown = [](TQXGrid *g, int32_t, int32_t row, TQXWinControl *editor) {
        // the equipment catalogue's names; without it the user types the description
        TQXDataObject *line = GridLine(g, row);
        const auto fill = ShellRegistry().EquipmentCatalogue->Fill;
        // The line's construction number is passed one higher: a stored 0 asks the catalogue for
        // 1.
        if (line && editor && fill)
            fill(editor->Widget(), 13, 0, static_cast<uint8_t>(line->GetByte("Konstrukce") + 1), 0);
    };
    grid->OnDataChanged = [progressChanged](TQXGrid *, int32_t col, int32_t) {
        if (col == kSubItemCompletionColumn && progressChanged)
            progressChanged();
    };
    grid->OnButtonClicked = [form](TQXGrid *g, int32_t, int32_t row) {
        TQXDataObject *d = form->GetData();
        // The grid's row serves as the index into the list, so both must have the same order. A
        // negative result means that nothing was split, and the grid is then left alone.
        if (d == nullptr || row < 0 || SplitBQConstruction(d->GetList("Konstrukce"), static_cast<uint16_t>(row)) < 0)
            return;
        // The refill brings in the new part's row but writes every item's value, so the cells of
        // rows without a share have to be emptied again after it.
        g->GetData();
        FillBQConstructionCells(g);
    };
    grid->OnCanDelete = [form](TQXGrid *, TQXDataObject *line, int32_t, bool &can) {
        TQXDataObject *d = form->GetData();
        can = d && line && CanDeleteBQConstruction(d->GetList("Konstrukce"), *line);
        if (!can)
            QXMessageBox("Poslední položku dané konstrukce nelze odstranit."_cz, "Chyba!!", MB_OK);
    };
    // the deleted line's row is still in the grid (removed after this)
    grid->OnDeleteLine = [form](TQXGrid *g, TQXDataObject *line, int32_t row) {
        TQXDataObject *d = form->GetData();
        const int heir = d && line ? AfterDeleteBQConstruction(d->GetList("Konstrukce"), *line) : -1;
        // The heir is the part that took over the deleted one's share, or -1 for none. Its index
        // counts without the deleted line, which the grid still has, so from that row on the cell
        // lies one lower: after deleting row 3, heir 2 is drawn in row 2 but heir 3 in row 4.
        if (TQXDataObject *taker = heir >= 0 ? GridLine(g, heir) : nullptr)
            g->SetCell(5, heir < row ? heir : heir + 1, ToQString(FormatInt(taker->GetByte("Podil100"), false)));
    };
    return grid;
}

// The grid's own filling shows every row's items; what it cannot know: the column widths
// and the cells a row without a share leaves empty.
void FillBQConstructionCells(TQXGrid *grid)
{
    // The bound of 12 keeps the index inside the width table should the grid have more columns.
    for (int col = 0; col < grid->columnCount() && col < 12; ++col)
        grid->setColumnWidth(col, kSubItemColumnWidths[col]);
    for (int row = 0; row < grid->rowCount(); ++row)
        if (TQXDataObject *line = GridLine(grid, row))
            for (int col = 0; col < grid->columnCount(); ++col)
                if (IsBQConstructionCellCleared(*line, col))
                    grid->SetCell(col, row, QString());
}

TFBQProtokolySubItem::TFBQProtokolySubItem()
{
    setObjectName(QStringLiteral("FBQProtokolySubItem"));
    setWindowTitle(ToQString("Dohlídka nemovitosti"_cz));
    resize(900, 600);

    QXGroupBox9 = new TQXGroupBox(this, "Rozestavěnost typ"_cz);
    QXGroupBox9->setObjectName(QStringLiteral("QXGroupBox9"));
    QXGroupBox9->setTitle(ToQString("Zadávat rozestavěnost:"_cz));
    QXGroupBox9->setGeometry(8, 4, 200, 64);
    auto *estimated = new TQXRadioButton(QXGroupBox9, 1);
    estimated->setObjectName(QStringLiteral("EstimatedButton"));
    estimated->setText(ToQString("Odhadem"));
    estimated->setGeometry(10, 20, 170, 20);
    auto *computed = new TQXRadioButton(QXGroupBox9, 0);
    computed->setObjectName(QStringLiteral("ComputedButton"));
    computed->setText(ToQString("Výpočtem:"_cz));
    computed->setGeometry(10, 40, 170, 20);
    // GroupChanged uses the caption, the completion edit and the grid without checking them, and
    // these are created further down. The group must therefore not announce a value before the
    // constructor has finished.
    QXGroupBox9->OnChangeData = [this](TQXGroupBox *, int64_t value, bool) { GroupChanged(value); };

    CompletionCaption = BankLabel(this, "Odhadnutá rozestavěnost:"_cz, 220, 14, 160);
    QXDoubleEdit4 = new TQXDoubleEdit(this, "Rozestavěnost"_cz);
    QXDoubleEdit4->setObjectName(QStringLiteral("QXDoubleEdit4"));
    QXDoubleEdit4->DecimalPlaces = 2;
    QXDoubleEdit4->setGeometry(380, 12, 70, 20);
    BankLabel(this, "%", 454, 14, 16);

    BankLabel(this, "Bourací práce:"_cz, 220, 42, 100);
    QXStringEdit1 = new TQXStringEdit(this, "Bourani popis");
    QXStringEdit1->setObjectName(QStringLiteral("QXStringEdit1"));
    QXStringEdit1->setGeometry(320, 40, 380, 20);
    QXDoubleEdit5 = new TQXDoubleEdit(this, "Bourani dokonceno");
    QXDoubleEdit5->setObjectName(QStringLiteral("QXDoubleEdit5"));
    QXDoubleEdit5->DecimalPlaces = 2;
    QXDoubleEdit5->setGeometry(706, 40, 60, 20);
    BankLabel(this, "%", 770, 42, 16);

    BankLabel(this, "Název:"_cz, 8, 78, 60);
    QXStringEdit2 = new TQXStringEdit(this, "Nazev");
    QXStringEdit2->setObjectName(QStringLiteral("QXStringEdit2"));
    QXStringEdit2->setGeometry(70, 76, 300, 20);
    BankLabel(this, "Popis:", 380, 78, 50);
    QXStringEdit3 = new TQXStringEdit(this, "Popis");
    QXStringEdit3->setObjectName(QStringLiteral("QXStringEdit3"));
    QXStringEdit3->setGeometry(430, 76, 436, 20);

    AddBQConstructionHeadings(this, 8, 100);
    StandardImages = nullptr;
    VSGrid1 = CreateBQConstructionGrid(this, this, [this] { ComputeSubItemCompletion(); }, &StandardImages);
    VSGrid1->setGeometry(8, 132, 884, 460);

    OnClose = [this](TQXForm *, TCloseAction &) { FormClose(); };
}

TFBQProtokolySubItem::~TFBQProtokolySubItem() = default;

void TFBQProtokolySubItem::SetProtocol(TQXGrid *sheet, TQXDataObject *protocol, TQXForm *protocolWindow)
{
    FSheet = sheet;
    FProtocol = protocol;
    FProtocolWindow = protocolWindow;
    // A QPointer is null both when no window was given and when the given one is gone. This flag
    // tells the two apart for FormClose.
    FHadProtocolWindow = protocolWindow != nullptr;
    // the building belongs to the protocol: this window goes with the protocol's, storing nothing
    if (protocolWindow)
        connect(protocolWindow, &QObject::destroyed, this, [this] {
            // Hiding instead of closing keeps FormClose from running, and deleteLater puts the
            // deletion off until the protocol window's own destruction is over. With this window
            // as the connection's context, nothing is called if it goes first.
            hide();
            deleteLater();
        });
}

void TFBQProtokolySubItem::ComputeSubItemCompletion()
{
    TQXDataObject *d = GetData();
    if (d == nullptr)
        return;
    // The data has to be written before the edit rereads it, or the edit would show the previous
    // figure again.
    d->SetDouble("Rozestavěnost"_cz, ComputeBQBuildingCompletion(d->GetList("Konstrukce")));
    QXDoubleEdit4->GetData();
    QXDoubleEdit4->ChangeData(false);
}

// Value 1 is the estimate and 0 the computation, as on the two radio buttons. Switching to the
// computation overwrites an estimate entered before, and switching back doesn't restore it. The
// grid is filled anew because the mode also decides which of its cells are open.
void TFBQProtokolySubItem::GroupChanged(int64_t value)
{
    const bool estimated = value == 1;
    CompletionCaption->setText(ToQString(estimated ? "Odhadnutá rozestavěnost:"_cz : "Vypočtená rozestavěnost:"_cz));
    if (!estimated)
        ComputeSubItemCompletion();
    QXDoubleEdit4->setEnabled(estimated);
    VSGrid1->GetData();
    FillBQConstructionCells(VSGrid1);
}

void TFBQProtokolySubItem::FormClose()
{
    // a protocol window that went first took its protocol with it
    if (FHadProtocolWindow && FProtocolWindow.isNull())
        return;
    // The average is stored even when no window or sheet was handed over, since it belongs to the
    // protocol's data; only the redrawing below needs them.
    if (FProtocol)
        AverageBQProtocolCompletion(*FProtocol);
    if (FProtocolWindow.isNull() || FSheet.isNull())
        return;
    FSheet->GetData();
    // the edits have no meta-object of their own: findChildren<TQXDoubleEdit *> would give every line edit
    for (QWidget *child : FProtocolWindow->findChildren<QWidget *>())
        // the grids' hidden pattern edits are no edit of the protocol's own
        if (auto *edit = dynamic_cast<TQXDoubleEdit *>(child); edit && edit->Reference == TQXString("Rozestavěnost"_cz) &&
                                                               edit->DataObject() == FProtocol && !edit->isHidden()) {
            // The edit is chosen by its item and its data object, not by its name. The condition
            // asks isHidden(), which concerns the edit's own flag, so an edit on a tab that isn't
            // in front is refreshed too.
            edit->GetData();
            edit->ChangeData(false);
        }
}

// The building has to be set as pending data before the form is created, because its constructor
// takes it from there. The references are handed over before the window shows, so that an early
// close already finds its protocol. Without a running application object the window is only shown,
// not registered as a child.
TFBQProtokolySubItem *OpenBQBuildingWindow(TQXDataObject *building, TQXGrid *sheet, TQXDataObject *protocol,
                                           TQXForm *protocolWindow)
{
    SetNextFormData(building, nullptr);
    auto *window = CreateForm<TFBQProtokolySubItem>();
    window->Setup(111, 255);
    window->SetProtocol(sheet, protocol, protocolWindow);
    window->show();
    if (QXCLBasedApplication) {
        QXCLBasedApplication->InsertChildWnd(window, protocolWindow);
        QXCLBasedApplication->ChangeActiveWnd(window);
    }
    return window;
}
