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
constexpr int kSubItemCompletionColumn = 9;

TQXDoubleEdit *SubItemShareEdit(QWidget *parent, const char *name, const char *item, int width)
{
    auto *e = GridPattern<TQXDoubleEdit>(parent, name, item, width);
    e->DecimalPlaces = 2;
    e->MaxValue = 100.005;
    return e;
}

}  // namespace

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

    // over their columns; the narrow ones on a second line so that none overlaps the next
    struct THeading {
        const char *Text;
        int Column, Line;
    };
    for (const THeading &h : {THeading{"Název konstrukce:"_cz, 1, 0}, THeading{"Podíl:"_cz, 2, 0},
                              THeading{"Popis konstrukce:", 4, 0}, THeading{"Obj. podíl"_cz, 5, 0},
                              THeading{"Upr. obj .p.:", 7, 1}, THeading{"Rozestav.:", 9, 0}}) {
        int x = 8;
        for (int c = 0; c < h.Column; ++c)
            x += kSubItemColumnWidths[c];
        BankLabel(this, h.Text, x, 100 + 14 * h.Line, std::max(80, kSubItemColumnWidths[h.Column]));
    }

    StandardImages = new TQXImageList(this);
    StandardImages->setObjectName(QStringLiteral("vsImage"));
    StandardImages->SetReference("Image idx");
    GridPattern<TQXStringEdit>(this, "vsName", "Název"_cz, kSubItemColumnWidths[1]);
    SubItemShareEdit(this, "vsPodil", "Podíl"_cz, kSubItemColumnWidths[2]);
    auto *description = GridPattern<TQXComboBox>(this, "vsPopis", "Popis", kSubItemColumnWidths[4]);
    description->ReferenceInt = "Select";
    description->IntType = itWord;
    description->SetWriteInEdit(true);
    auto *part = GridPattern<TQXIntEdit>(this, "vsPodil100", "Podil100", kSubItemColumnWidths[5]);
    part->MaxValue = 100;
    SubItemShareEdit(this, "vsUP", "UP", kSubItemColumnWidths[7]);
    SubItemShareEdit(this, "vsRozestavenost", "Rozestavěnost"_cz, kSubItemColumnWidths[9]);
    auto *split = new TQXButton(this, ToQString("Rozdělit konstrukci"_cz));
    split->setObjectName(QStringLiteral("vsSplit"));
    split->setGeometry(0, 0, kSubItemColumnWidths[11], 20);
    split->hide();

    VSGrid1 = new TQXGrid(this, "Konstrukce");
    VSGrid1->setObjectName(QStringLiteral("VSGrid1"));
    VSGrid1->ColControls = {QStringLiteral("vsImage"), QStringLiteral("vsName"),     QStringLiteral("vsPodil"),
                            QStringLiteral("*%"),       QStringLiteral("vsPopis"),    QStringLiteral("vsPodil100"),
                            QStringLiteral("*%"),       QStringLiteral("vsUP"),       QStringLiteral("*%"),
                            QStringLiteral("vsRozestavenost"), QStringLiteral("*%"), QStringLiteral("vsSplit")};
    VSGrid1->setGeometry(8, 132, 884, 460);
    VSGrid1->OnEnableCell = [this](TQXGrid *, int32_t col, int32_t row, eEnableCell &state) {
        TQXDataObject *line = Row(row);
        TQXDataObject *d = GetData();
        if (line == nullptr || d == nullptr)
            return;
        state = IsBQConstructionCellSkipped(*line, col, d->GetByte("Rozestavěnost typ"_cz) != 0) ? ecDisabled : ecEnabled;
        if (IsBQConstructionCellCleared(*line, col) && VSGrid1->item(row, col) &&
            !VSGrid1->item(row, col)->text().isEmpty())
            VSGrid1->SetCell(col, row, QString());
    };
    VSGrid1->OnComboDropDown = [this](TQXGrid *, int32_t, int32_t row, TQXWinControl *editor) {
        // the equipment catalogue's names; without it the user types the description
        TQXDataObject *line = Row(row);
        const auto fill = ShellRegistry().EquipmentCatalogue->Fill;
        if (line && editor && fill)
            fill(editor->Widget(), 13, 0, static_cast<uint8_t>(line->GetByte("Konstrukce") + 1), 0);
    };
    VSGrid1->OnDataChanged = [this](TQXGrid *, int32_t col, int32_t) {
        if (col == kSubItemCompletionColumn)
            ComputeSubItemCompletion();
    };
    VSGrid1->OnButtonClicked = [this](TQXGrid *, int32_t, int32_t row) { SplitRow(row); };
    VSGrid1->OnCanDelete = [this](TQXGrid *, TQXDataObject *line, int32_t, bool &can) {
        TQXDataObject *d = GetData();
        can = d && line && CanDeleteBQConstruction(d->GetList("Konstrukce"), *line);
        if (!can)
            QXMessageBox("Poslední položku dané konstrukce nelze odstranit."_cz, "Chyba!!", MB_OK);
    };
    // the deleted line's row is still in the grid (removed after this)
    VSGrid1->OnDeleteLine = [this](TQXGrid *, TQXDataObject *line, int32_t row) {
        TQXDataObject *d = GetData();
        const int heir = d && line ? AfterDeleteBQConstruction(d->GetList("Konstrukce"), *line) : -1;
        if (TQXDataObject *taker = heir >= 0 ? Row(heir) : nullptr)
            VSGrid1->SetCell(5, heir < row ? heir : heir + 1,
                             ToQString(FormatInt(taker->GetByte("Podil100"), false)));
    };

    OnClose = [this](TQXForm *, TCloseAction &) { FormClose(); };
}

TFBQProtokolySubItem::~TFBQProtokolySubItem() = default;

TQXDataObject *TFBQProtokolySubItem::Row(int32_t row) const { return GridLine(VSGrid1, row); }

void TFBQProtokolySubItem::SetProtocol(TQXGrid *sheet, TQXDataObject *protocol, TQXForm *protocolWindow)
{
    FSheet = sheet;
    FProtocol = protocol;
    FProtocolWindow = protocolWindow;
    FHadProtocolWindow = protocolWindow != nullptr;
    // the building belongs to the protocol: this window goes with the protocol's, storing nothing
    if (protocolWindow)
        connect(protocolWindow, &QObject::destroyed, this, [this] {
            hide();
            deleteLater();
        });
}

void TFBQProtokolySubItem::ComputeSubItemCompletion()
{
    TQXDataObject *d = GetData();
    if (d == nullptr)
        return;
    d->SetDouble("Rozestavěnost"_cz, ComputeBQBuildingCompletion(d->GetList("Konstrukce")));
    QXDoubleEdit4->GetData();
    QXDoubleEdit4->ChangeData(false);
}

void TFBQProtokolySubItem::GroupChanged(int64_t value)
{
    const bool estimated = value == 1;
    CompletionCaption->setText(ToQString(estimated ? "Odhadnutá rozestavěnost:"_cz : "Vypočtená rozestavěnost:"_cz));
    if (!estimated)
        ComputeSubItemCompletion();
    QXDoubleEdit4->setEnabled(estimated);
    VSGrid1->GetData();
    FillCells();
}

// The grid's own filling shows every row's items; what it cannot know: the column widths
// and the cells a row without a share leaves empty.
void TFBQProtokolySubItem::FillCells()
{
    for (int col = 0; col < VSGrid1->columnCount() && col < 12; ++col)
        VSGrid1->setColumnWidth(col, kSubItemColumnWidths[col]);
    for (int row = 0; row < VSGrid1->rowCount(); ++row)
        FillLine(row);
}

void TFBQProtokolySubItem::FillLine(int32_t row)
{
    TQXDataObject *line = Row(row);
    for (int col = 0; line && col < VSGrid1->columnCount(); ++col)
        if (IsBQConstructionCellCleared(*line, col))
            VSGrid1->SetCell(col, row, QString());
}

void TFBQProtokolySubItem::SplitRow(int32_t row)
{
    TQXDataObject *d = GetData();
    if (d == nullptr || row < 0 || SplitBQConstruction(d->GetList("Konstrukce"), static_cast<uint16_t>(row)) < 0)
        return;
    VSGrid1->GetData();
    FillCells();
}

void TFBQProtokolySubItem::FormClose()
{
    // a protocol window that went first took its protocol with it
    if (FHadProtocolWindow && FProtocolWindow.isNull())
        return;
    if (FProtocol)
        AverageBQProtocolCompletion(*FProtocol);
    if (FProtocolWindow.isNull() || FSheet.isNull())
        return;
    FSheet->GetData();
    for (TQXDoubleEdit *edit : FProtocolWindow->findChildren<TQXDoubleEdit *>())
        // the grids' hidden pattern edits are no edit of the protocol's own
        if (edit->Reference == TQXString("Rozestavěnost"_cz) && edit->DataObject() == FProtocol && !edit->isHidden()) {
            edit->GetData();
            edit->ChangeData(false);
        }
}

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
