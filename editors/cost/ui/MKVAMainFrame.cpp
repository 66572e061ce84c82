// The building cost frame base.
#include "MKVAMainFrame.h"

#include "AnalytWear.h"
#include "BudovyHalyTables.h"
#include "Cp1250.h"
#include "CostUi.h"
#include "FrameContext.h"
#include "FrameKit.h"
#include "KVAElements.h"
#include "MMessage.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXComDef.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXFormat.h"
#include "QXGrid.h"
#include "QXGroupBox.h"
#include "QXIntEdit.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXStringEdit.h"
#include "KatastrData.h"
#include "Konstrukce.h"
#include "QXDataClass.h"
#include "MVlozKonstr.h"
#include "QXComboBox.h"
#include "QXRichText.h"
#include "RPFrame.h"
#include "Vyhlaska.h"

#include <QTimer>
#include <QApplication>
#include <QTableWidgetItem>

#include <array>

namespace {

// from "Obj. podíl:" to the next heading of the wear sheet
constexpr int kShareHeadingSlot = 86;

// Makes a hidden control that serves as the pattern of a grid column. The grid's ColControls list
// names it by the object name set here, and the reference is the field of the line it edits. The
// pointer is returned so that the caller can still set limits or decimals.
template <class C> C *Pattern(QWidget *parent, const char *name, const char *reference, int width)
{
    auto *c = new C(parent, reference);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(0, 0, width, 20);
    c->hide();
    return c;
}

// A button column edits no field, so there is no reference and nothing to return; its clicks
// arrive through the grid's OnButtonClicked with the row.
void ButtonPattern(QWidget *parent, const char *name, const char *caption, int width)
{
    auto *b = new TQXButton(parent, ToQString(caption));
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(0, 0, width, 20);
    b->hide();
}

// Turns an icon index into the letter shown in column 0 of the equipment grid: 4 gives "+", 6
// gives "J", 7 gives "S". An index outside these gives an empty string, which also wipes a letter
// left from an earlier fill.
QString IconText(int8_t icon)
{
    switch (icon) {
    case 4:
        return QStringLiteral("+");
    case 6:
        return QStringLiteral("J");
    case 7:
        return QStringLiteral("S");
    default:
        return {};
    }
}


}  // namespace

// Creates the four tabs in their display order. Handlers wired on the equipment page use AMOGrid1,
// which BuildWearTab creates only afterwards, so both pages have to be built before data is loaded
// or a handler can run.
TFKVAMainFrame::TFKVAMainFrame(QWidget *owner) : TQXMainFrame(owner)
{
    resize(860, 560);
    QXPageControl1 = new TQXPageControl(this);
    QXPageControl1->setObjectName(QStringLiteral("QXPageControl1"));
    QXPageControl1->setGeometry(0, 0, 860, 560);
    ClassificationBox = new TQXScrollBox(QXPageControl1);
    ClassificationBox->setObjectName(QStringLiteral("ClassificationBox"));
    // The content is taller than the frame (900 against 560), so this page scrolls; the
    // constructor puts no controls on it.
    ClassificationContent = new QWidget;
    ClassificationContent->resize(820, 900);
    ClassificationBox->setWidget(ClassificationContent);
    QXPageControl1->addTab(ClassificationBox, ToQString("Zatřídění"_cz));
    auto *equipment = new QWidget;
    BuildEquipmentTab(equipment);
    QXPageControl1->addTab(equipment, ToQString("Vybavení"_cz));
    auto *wear = new QWidget;
    BuildWearTab(wear);
    QXPageControl1->addTab(wear, ToQString("Analytická metoda opotřebení"_cz));
    QXPageControl1->addTab(DescriptionPage(this, &DescriptionText), ToQString("Popis"));
}

// Builds the equipment sheet: headings, hidden column patterns, the grid over "Vybaveni" and the
// buttons below it. The patterns carry the names that ColControls lists, and the handlers go
// through the data object's list by row number, so grid rows and list elements must stay in the
// same order.
void TFKVAMainFrame::BuildEquipmentTab(QWidget *page)
{
    struct Header {
        const char *text;
        int x;
    };
    for (const Header h : {Header{"Název konstrukce:"_cz, 24}, Header{"K4", 248}, Header{"Popis konstrukce:", 330},
                           Header{"Podíl:"_cz, 560}, Header{"P", 622}, Header{"S", 644}, Header{"N", 666},
                           Header{"C", 688}, Header{"Rozestav.:", 712}})
        FrameLabel(page, h.text, h.x, 4);
    ResetButton = new TQXButton(page, ToQString("Nastavit tabulku vybavení na výchozí hodnoty"_cz));
    ResetButton->setObjectName(QStringLiteral("ResetButton"));
    ResetButton->setGeometry(560, 0, 0, 0);
    ResetButton->hide();

    Pattern<TQXStringEdit>(page, "vsName", "Název konstrukce"_cz, 220);
    auto *zp = Pattern<TQXDoubleEdit>(page, "vsZP", "ZP", 60);
    zp->DecimalPlaces = 2;
    // The limit lies half a step of the second decimal above 100, so that a full 100.00 stays
    // inside it.
    zp->MaxValue = 100.005;
    // This column fills two fields: the text goes to "Popis" and the chosen entry to the word
    // "Select". VSGrid1DataChanged relies on the second one, where 0xFFFF stands for a text that
    // was typed and not chosen.
    auto *description = Pattern<TQXComboBox>(page, "vsPopis", "Popis", 220);
    description->ReferenceInt = "Select";
    description->IntType = itWord;
    description->SetWriteInEdit(true);
    // Kept as a member because the combo box is given its address, which a local variable would
    // not outlive.
    FQualityImages = EquipmentQualityImages();
    description->SetImages(&FQualityImages);
    auto *podil = Pattern<TQXIntEdit>(page, "vsPodil", "Podil", 40);
    podil->MaxValue = 100;
    // The temporary string lives until the end of the whole call, so its c_str() is valid while
    // Pattern copies the name.
    for (const char *flag : {"S1", "S2", "S3", "S4"})
        Pattern<TQXCheckBox>(page, (std::string("vs") + flag).c_str(), flag, 22);
    auto *progress = Pattern<TQXDoubleEdit>(page, "vsRozestavenost", "Rozestavenost", 60);
    progress->DecimalPlaces = 2;
    progress->MaxValue = 100.005;
    ButtonPattern(page, "vsSplit", "Rozdělit konstrukci"_cz, 110);

    VSGrid1 = new TQXGrid(page, "Vybaveni");
    VSGrid1->setObjectName(QStringLiteral("VSGrid1"));
    // The handlers address columns by their position in this list: 4 is the description, 7 to 10
    // are the flags S1 to S4, and 0, 3, 6 and 12 are narrow fixed ones. Inserting or moving an
    // entry means changing the numbers in VSGrid1DataChanged, FillEquipmentCells and ReloadSheets,
    // and what EquipmentCellState expects of a column.
    VSGrid1->ColControls = {QStringLiteral("* "), QStringLiteral("vsName"), QStringLiteral("vsZP"), QStringLiteral("*%"),
                            QStringLiteral("vsPopis"), QStringLiteral("vsPodil"), QStringLiteral("*%"),
                            QStringLiteral("vsS1"), QStringLiteral("vsS2"), QStringLiteral("vsS3"), QStringLiteral("vsS4"),
                            QStringLiteral("vsRozestavenost"), QStringLiteral("*%"), QStringLiteral("vsSplit")};
    VSGrid1->setGeometry(0, 22, 856, 380);
    VSGrid1->OnGetData = [](TQXGrid *, bool &) {};
    // The state depends on the line, the column and whether the building is valued as unfinished.
    // Through clear the rule can also ask for the cell to be emptied, so that a closed cell shows
    // no stale value. A row without a line keeps the state it came with.
    VSGrid1->OnEnableCell = [this](TQXGrid *, int32_t col, int32_t row, eEnableCell &state) {
        TQXDataObject *line = GetData() ? ListElement(GetData()->GetList("Vybaveni"), static_cast<uint16_t>(row)) : nullptr;
        if (!line)
            return;
        bool clear = false;
        state = static_cast<eEnableCell>(
            EquipmentCellState(*line, col, ElementCount, GetData()->GetBool("Is nedostavba"), clear));
        if (clear)
            VSGrid1->SetCell(col, row, QString());
    };
    // The choices depend on the line, the decree, the building kind and the catalogue column, so
    // they are worked out at each opening and not once for the grid.
    VSGrid1->OnComboDropDown = [this](TQXGrid *, int32_t, int32_t row, TQXWinControl *editor) {
        TQXDataObject *input = GetData();
        TQXDataObject *line = input ? ListElement(input->GetList("Vybaveni"), static_cast<uint16_t>(row)) : nullptr;
        const uint8_t kind = GetBuildingKind();
        if (line)
            FDescription.DropDown(dynamic_cast<TQXComboBox *>(editor), *line, Decree(), kind,
                                  static_cast<uint8_t>(CatalogueColumn(*input, kind)));
    };
    VSGrid1->OnDataChanged = [this](TQXGrid *, int32_t col, int32_t row) { VSGrid1DataChanged(col, row); };
    // Only a split that took place reloads the sheets and reports a change. Both sheets are
    // reloaded because wear lines are tied to equipment lines by construction and index.
    VSGrid1->OnButtonClicked = [this](TQXGrid *, int32_t, int32_t row) {
        if (SplitConstruction(*GetData(), static_cast<uint16_t>(row), WearShareMode)) {
            ReloadSheets();
            DataChanged();
        }
    };
    VSGrid1->OnCanDelete = [this](TQXGrid *, TQXDataObject *, int32_t row, bool &can) {
        // the last line of a construction stays, whatever keys are held
        can = CanDeleteEquipmentLine(*GetData(), static_cast<uint16_t>(row));
        if (!can)
            QXMessageBox("Poslední položku dané konstrukce nelze odstranit."_cz, "Chyba!!", MB_OK);
    };
    VSGrid1->OnDeleteLine = [this](TQXGrid *, TQXDataObject *line, int32_t) {
        if (line && EquipmentLineDeleted(*GetData(), *line, WearShareMode))
            AMOGrid1->GetData();
        FillEquipmentCells();
    };
    connect(VSGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { VSGrid1SelectCell(row); });

    AddConstButton = new TQXButton(page, ToQString("Přidat konstrukci"_cz));
    AddConstButton->setObjectName(QStringLiteral("AddConstButton"));
    AddConstButton->setGeometry(4, 408, 130, 24);
    EditConstButton = new TQXButton(page, ToQString("Upravit konstrukci"));
    EditConstButton->setObjectName(QStringLiteral("EditConstButton"));
    EditConstButton->setGeometry(140, 408, 130, 24);
    EditConstButton->hide();
    DelConstButton = new TQXButton(page, ToQString("Odstranit konstrulci"));
    DelConstButton->setObjectName(QStringLiteral("DelConstButton"));
    DelConstButton->setGeometry(276, 408, 130, 24);
    DelConstButton->hide();
    DelConstButton->OnClick = [this](TQXButton *) { DelConstButtonClick(); };
    AddConstButton->OnClick = [this](TQXButton *) { AddConstButtonClick(); };
    EditConstButton->OnClick = [this](TQXButton *) { EditConstButtonClick(); };
    ResetButton->setGeometry(420, 408, 300, 24);
    ResetButton->show();
    ResetButton->OnClick = [this](TQXButton *) { ResetButtonClick(); };
    QXCheckBox1 = new TQXCheckBox(page, "Is nedostavba");
    QXCheckBox1->setObjectName(QStringLiteral("QXCheckBox1"));
    QXCheckBox1->setText(ToQString("Ocenění nedokončené stavby"_cz));
    QXCheckBox1->setGeometry(4, 438, 220, 20);
    // A load must not touch the stored percentages, hence the early return. When the user clears
    // the box, each line goes back to 100 percent finished; ticking it leaves the figures alone.
    // The grid is read again in both cases, since the cell states depend on this flag.
    QXCheckBox1->OnChangeData = [this](TQXCheckBox *, bool value, bool fromLoad) {
        if (fromLoad || !GetData())
            return;
        if (!value) {
            TQXList *lines = GetData()->GetList("Vybaveni");
            for (uint16_t i = 0; lines && i < lines->GetSize(); ++i)
                ListElement(lines, i)->SetDouble("Rozestavenost", 100.0);
        }
        VSGrid1->GetData();
        FillEquipmentCells();
    };
    FrameLabel(page, "Rozestavěnost:"_cz, 240, 440);
    // Shows a computed total and is closed to input; DataChanged reloads it after the computation
    // hook has run.
    QXDoubleEdit3 = new TQXDoubleEdit(page, "Rozestavenost");
    QXDoubleEdit3->setObjectName(QStringLiteral("QXDoubleEdit3"));
    QXDoubleEdit3->DecimalPlaces = 2;
    QXDoubleEdit3->setEnabled(false);
    QXDoubleEdit3->setGeometry(340, 438, 70, 20);
    FrameLabel(page, "%", 414, 440);
    FrameLabel(page, "Popis standardu:", 4, 464);
    VSMemo1 = new TQXMemo(page);
    VSMemo1->setObjectName(QStringLiteral("VSMemo1"));
    VSMemo1->setGeometry(110, 464, 740, 60);
}

// Builds the wear sheet: the choice of how volume shares are kept, buttons that set lifetimes and
// age for the whole table, and the grid over "Opotrebeni.Items". The bulk buttons share one
// sequence: change the data, read the grid again, fill the computed cells, then report the change.
void TFKVAMainFrame::BuildWearTab(QWidget *page)
{
    QXGroupBox1 = new TQXGroupBox(page, "Manual");
    QXGroupBox1->setObjectName(QStringLiteral("QXGroupBox1"));
    QXGroupBox1->setTitle(ToQString("Upravovat objemové podíly pro AMO"_cz));
    QXGroupBox1->setGeometry(4, 2, 230, 62);
    // The values 1 and 2 of the radio buttons are the ones kept in WearShareMode: 1 ties the
    // shares to K4, 2 leaves them to the user.
    auto *linked = new TQXRadioButton(QXGroupBox1, 1);
    linked->setObjectName(QStringLiteral("K4RadioButton1"));
    linked->setText(ToQString("V návaznosti na K4"_cz));
    linked->setGeometry(10, 18, 200, 20);
    auto *manual = new TQXRadioButton(QXGroupBox1, 2);
    manual->setObjectName(QStringLiteral("K4RadioButton2"));
    manual->setText(ToQString("Manuálně"_cz));
    manual->setGeometry(10, 38, 200, 20);
    QXGroupBox1->OnChangeData = [this](TQXGroupBox *, int64_t value, bool fromLoad) { QXGroupBox1ChangeData(value, fromLoad); };

    FrameLabel(page, "Nastavit celkovou životnost"_cz, 250, 4);
    MinButton = new TQXButton(page, ToQString("Minimální"_cz));
    PrumerButton = new TQXButton(page, ToQString("Průměrnou"_cz));
    MaxButton = new TQXButton(page, ToQString("Maximální"_cz));
    int x = 250;
    // The step of 94 is the button width of 90 plus a gap of 4, which puts the buttons at 250, 344
    // and 438; the last one ends at 528, short of the next heading at 540.
    for (auto [button, which, name] : {std::tuple{MinButton, 0, "MinButton"}, std::tuple{PrumerButton, 1, "PrumerButton"},
                                       std::tuple{MaxButton, 2, "MaxButton"}}) {
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(x, 22, 90, 24);
        x += 94;
        // The slot number is copied into the handler because the loop variable is gone by the time
        // of a click.
        button->OnClick = [this, slot = which](TQXButton *) {
            ApplyLifetimeButton(*GetData(), GetBuildingKind(), slot);
            AMOGrid1->GetData();
            FillWearCells();
            DataChanged();
        };
    }
    FrameLabel(page, "Nastavit výchozí stáří na"_cz, 540, 4);
    // Has no field reference: the number is not stored as such, but read from the text when the
    // button is pressed. ApplyInitialAge answers false for text it does not accept, and then
    // neither the grid nor the document is refreshed.
    QXIntEdit1 = new TQXIntEdit(page);
    QXIntEdit1->setObjectName(QStringLiteral("QXIntEdit1"));
    QXIntEdit1->IntType = itWord;
    QXIntEdit1->setGeometry(540, 24, 50, 20);
    FrameLabel(page, "let", 594, 26);
    SetStariButton = new TQXButton(page, ToQString("Nastavit"));
    SetStariButton->setObjectName(QStringLiteral("SetStariButton"));
    SetStariButton->setGeometry(620, 22, 80, 24);
    SetStariButton->OnClick = [this](TQXButton *) {
        if (!ApplyInitialAge(*GetData(), FromQString(QXIntEdit1->text()).ToCharPtr())) {
            QXMessageBox("Chybni zadané výchozí stáří."_cz, "Chyba!!", MB_OK);
            return;
        }
        AMOGrid1->GetData();
        FillWearCells();
        DataChanged();
    };

    Pattern<TQXStringEdit>(page, "amoName", "Nazev konstrukce", 220);
    for (auto [name, ref, width] : {std::tuple{"amoOP", "OP", 60}, std::tuple{"amoPodil", "Podil", 60},
                                    std::tuple{"amoOpot", "Opot", 60}}) {
        auto *e = Pattern<TQXDoubleEdit>(page, name, ref, width);
        e->DecimalPlaces = 2;
    }
    for (auto [name, ref] : {std::pair{"amoStari", "Stari"}, std::pair{"amoZiv", "Ziv"}, std::pair{"amoCelk", "Celk ziv"}})
    {
        auto *e = Pattern<TQXIntEdit>(page, name, ref, 50);
        e->IntType = itWord;
        e->allowedNaN = true;
    }
    ButtonPattern(page, "amoSplit", "Rozdělit"_cz, 70);
    AMOGrid1 = new TQXGrid(page, "Opotrebeni.Items");
    AMOGrid1->setObjectName(QStringLiteral("AMOGrid1"));
    // Positions matter here too: 2 and 3 are the manual share and its percent sign, which
    // QXGroupBox1ChangeData hides; 11 is the recommended lifetime, which has no field and is
    // written by FillWearCells; 12 is the split button.
    AMOGrid1->ColControls = {QStringLiteral("* "), QStringLiteral("amoName"), QStringLiteral("amoOP"), QStringLiteral("*%"),
                             QStringLiteral("amoPodil"), QStringLiteral("*%"), QStringLiteral("amoStari"),
                             QStringLiteral("amoZiv"), QStringLiteral("amoCelk"), QStringLiteral("amoOpot"),
                             QStringLiteral("*%"), QStringLiteral("* "), QStringLiteral("amoSplit")};
    AMOGrid1->setGeometry(0, 88, 856, 404);
    struct Header {
        const char *text;
        int x;
    };
    // The order of the headings is relied on later: entry 1 is hidden together with the manual
    // share, and those from entry 2 on are moved sideways.
    for (const Header h : {Header{"Název konstrukce:"_cz, 30}, Header{"Obj. podíl:"_cz, 250},
                           Header{"Podíl:"_cz, 250 + kShareHeadingSlot}, Header{"Stáří:"_cz, 420},
                           Header{"Další ž.:"_cz, 470}, Header{"Celk. ž.:"_cz, 520}, Header{"Opotř.:"_cz, 580},
                           Header{"Dop. životnost:"_cz, 650}})
        AMOHeaders.push_back(FrameLabel(page, h.text, h.x, 70));
    AMOGrid1->OnEnableCell = [this](TQXGrid *, int32_t col, int32_t row, eEnableCell &state) {
        TQXList *lines = GetData() ? GetData()->GetList("Opotrebeni.Items") : nullptr;
        TQXDataObject *line = ListElement(lines, static_cast<uint16_t>(row));
        if (!line)
            return;
        TQXDataObject *previous = row > 0 ? ListElement(lines, static_cast<uint16_t>(row - 1)) : nullptr;
        // Tells whether the line opens its construction's group. With constructions 3, 3, 5 the
        // rows 0 and 2 are first and row 1 is not, so lines of one construction have to stand next
        // to each other.
        const bool first = !previous || previous->GetByte("Konstrukce") != line->GetByte("Konstrukce");
        bool clear = false;
        state = static_cast<eEnableCell>(WearCellState(*GetData(), *line, col, WearShareMode, first, clear));
        if (clear)
            AMOGrid1->SetCell(col, row, QString());
    };
    AMOGrid1->OnDataChanged = [this](TQXGrid *, int32_t col, int32_t row) { AMOGrid1DataChanged(col, row); };
    AMOGrid1->OnButtonClicked = [this](TQXGrid *, int32_t, int32_t row) {
        if (SplitWearLine(*GetData(), static_cast<uint16_t>(row))) {
            AMOGrid1->GetData();
            FillWearCells();
        }
    };
    AMOGrid1->OnCanDelete = [this](TQXGrid *, TQXDataObject *, int32_t row, bool &can) {
        // The refusal is itself the message for the user; an empty one means the line may go.
        const TQXString refusal = WearLineDeleteRefusal(*GetData(), static_cast<uint16_t>(row), WearShareMode);
        can = refusal.IsEmpty();
        if (!can)
            QXMessageBox(refusal, "Chyba!!", MB_OK);
    };
    AMOGrid1->OnDeleteLine = [this](TQXGrid *, TQXDataObject *line, int32_t) {
        if (line)
            WearLineDeleted(*GetData(), *line, WearShareMode);
        FillWearCells();
    };
    // Shows the description of the equipment line that belongs to the selected wear line. The two
    // lists are joined by the pair construction and index, since a split construction has several
    // lines under one construction number. Without a current cell the row is -1, which is passed
    // on as 0xFFFF.
    connect(AMOGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        TQXList *lines = GetData() ? GetData()->GetList("Opotrebeni.Items") : nullptr;
        if (TQXDataObject *line = ListElement(lines, static_cast<uint16_t>(row < 0 ? 0xFFFF : row))) {
            TQXList *equipment = GetData()->GetList("Vybaveni");
            for (uint16_t i = 0; equipment && i < equipment->GetSize(); ++i) {
                TQXDataObject *e = ListElement(equipment, i);
                if (e->GetByte("Konstrukce") == line->GetByte("Konstrukce") && e->GetByte("Index") == line->GetByte("Index")) {
                    AMOPopisLabel->setText(ToQString(e->GetString("Popis")));
                    break;
                }
            }
        }
    });
    FrameLabel(page, "Popis konstrukce:", 4, 500);
    AMOPopisLabel = FrameLabel(page, "", 120, 500, 700);
    AMOPopisLabel->setObjectName(QStringLiteral("AMOPopisLabel"));
}

uint8_t TFKVAMainFrame::Decree()
{
    return FrameDecree(this);
}

// Has the data object's lists built or converted for the current building kind and decree, then
// redraws both sheets whether or not anything changed. The leading :: is needed to reach the free
// function, because this method hides it by having the same name.
void TFKVAMainFrame::FillElementLists()
{
    const uint8_t kind = GetBuildingKind();
    TQXDataObject *data = GetData();
    const bool changed = data && ::FillElementLists(*data, kind, Decree());
    ReloadSheets();
    // The lists built or converted for the frame's kind give the building other figures: the
    // document computes them anew once the page stands, as the page shows them (no edit of the
    // user's, so the document is not marked as changed).
    if (changed)
        QTimer::singleShot(0, this, [this] { CallHook(&TQXConfig::DataChangedHook, GetOwnerForm(this)); });
}

// The free function does the work and its result decides on the warning about manual shares.
// During a load the warning is held back, but the sheets are reloaded either way.
void TFKVAMainFrame::RecomputeStandardShares(bool fromLoad)
{
    TQXDataObject *data = GetData();
    if (!data)
        return;
    if (::RecomputeStandardShares(*data, GetBuildingKind(), Decree(), WearShareMode) && !fromLoad)
        QXMessageBox("Změnil se typ stavby a tím i objemové podíly.\r\nU objektu máte nastaveno manuální nastavení "
                     "podílů\r\nZkontrolujte zda objemové podíly odpovídají skutečnosti."_cz,
                     "Upozornění"_cz, MB_OK | MB_ICONINFORMATION);
    ReloadSheets();
}

void TFKVAMainFrame::resizeEvent(QResizeEvent *event)
{
    TQXMainFrame::resizeEvent(event);
    QXPageControl1->resize(size());
}

// Brings both grids in line with the data. The order counts: GetData binds rows and columns first,
// then the widths can be set, and last come the cells that are computed and not read from a field.
void TFKVAMainFrame::ReloadSheets()
{
    VSGrid1->GetData();
    AMOGrid1->GetData();
    // the fixed columns (icon, "%") are narrow; the rest take their pattern's width
    for (int col : {0, 3, 6, 12})
        VSGrid1->setColumnWidth(col, 22);
    for (int col : {0, 3, 5, 10})
        AMOGrid1->setColumnWidth(col, 22);
    // Column 11 has no pattern control to take a width from, so the lifetime range gets its own.
    AMOGrid1->setColumnWidth(11, 110);
    FillEquipmentCells();
    FillWearCells();
}

// Writes what the grid does not draw from the fields by itself: the icon letter and the four
// quality flags as "1" or "0". The icon index is also stored in the line. The loop stops at the
// shorter of list and grid, as the two can differ in length until the grid is read again.
void TFKVAMainFrame::FillEquipmentCells()
{
    TQXDataObject *data = GetData();
    TQXList *lines = data ? data->GetList("Vybaveni") : nullptr;
    const uint8_t kind = GetBuildingKind();
    const uint8_t D = Decree();
    for (uint16_t row = 0; lines && row < lines->GetSize() && row < VSGrid1->rowCount(); ++row) {
        TQXDataObject *line = ListElement(lines, row);
        const int8_t icon = GetElementImageIndex(kind, D, line->GetByte("Konstrukce"));
        line->SetInt8("Image idx", icon);
        VSGrid1->SetCell(0, row, IconText(icon));
        for (int col = 7; col <= 10; ++col) {
            // Column minus 7 is the index into the flag names: column 9 gives 2, which is "S3".
            static const char *const flags[] = {"S1", "S2", "S3", "S4"};
            VSGrid1->SetCell(col, row, line->GetBool(flags[col - 7]) ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
    VSGrid1->viewport()->update();
}

// Fills the wear grid's computed cells: icon, construction name and recommended lifetime. It uses
// WearShareMode for the icons, so a changed mode has to be stored before this is called.
void TFKVAMainFrame::FillWearCells()
{
    TQXDataObject *data = GetData();
    TQXList *lines = data ? data->GetList("Opotrebeni.Items") : nullptr;
    TQXList *equipment = data ? data->GetList("Vybaveni") : nullptr;
    const uint8_t kind = GetBuildingKind();
    // the construction's name is that of its first equipment line
    std::array<TQXDataObject *, 256> named{};
    for (uint16_t i = 0; equipment && i < equipment->GetSize(); ++i)
        if (TQXDataObject *e = ListElement(equipment, i); !named[e->GetByte("Konstrukce")])
            named[e->GetByte("Konstrukce")] = e;
    for (uint16_t row = 0; lines && row < lines->GetSize() && row < AMOGrid1->rowCount(); ++row) {
        TQXDataObject *line = ListElement(lines, row);
        const int8_t icon = WearImageIndex(*line, WearShareMode);
        line->SetInt8("Image idx", icon);
        // A negative index means no icon and leaves the cell blank.
        AMOGrid1->SetCell(0, row, icon >= 0 ? QString::number(icon) : QString());
        const uint8_t construction = line->GetByte("Konstrukce");
        if (TQXDataObject *e = named[construction])
            AMOGrid1->SetCell(1, row, ToQString(e->GetString("Název konstrukce"_cz)));
        uint16_t lo = 0, hi = 0;
        WearLifetimeRange(kind, construction, lo, hi);
        AMOGrid1->SetCell(11, row, ToQString(FormatLifetimeRange(lo, hi)));
    }
    AMOGrid1->viewport()->update();
}

// Reports an edit to the document. The hook goes first, so that the total reloaded after it is the
// newly computed one.
void TFKVAMainFrame::DataChanged()
{
    CallHook(&TQXConfig::DataChangedHook, this);
    QXDoubleEdit3->ReloadValue();
}

// Follows up an edit in the equipment grid. A changed description or a click on a quality flag
// sets the line's flags anew, carries the resulting type to the matching wear line and redraws;
// edits in other columns are only reported.
void TFKVAMainFrame::VSGrid1DataChanged(int32_t col, int32_t row)
{
    TQXDataObject *data = GetData();
    TQXDataObject *line = data ? ListElement(data->GetList("Vybaveni"), static_cast<uint16_t>(row)) : nullptr;
    if (!line)
        return;
    if (col == 4) {
        // Stores the picked entry in the line; this must come first, because the test below and
        // the quality flags read "Select".
        FDescription.Stored(dynamic_cast<TQXComboBox *>(VSGrid1->Editor()), *line, GetBuildingKind());
        // a typed name says nothing of the quality: nothing to value anew
        if (line->GetWord("Select") == 0xFFFF)
            return;
    }
    if (col == 4 || (col >= 7 && col <= 10)) {
        // the catalogue entry's quality, a user's own entry standard; or the clicked column
        SetQualityFlags(*line, col == 4 ? line->GetWord("Select") : static_cast<uint16_t>(col - 7));
        const uint8_t type = QualityTypeOfLine(*line);
        // The wear sheet is refreshed only when the type of a wear line really changed.
        if (SetWearLineType(*data, line->GetByte("Konstrukce"), line->GetByte("Index"), type))
            AMOGrid1->GetData(), FillWearCells();
        FillEquipmentCells();
    }
    DataChanged();
}

// Shows the standard's description for the selected construction and decides on the edit and
// delete buttons. A row of -1, when nothing is selected, leaves everything as it is.
void TFKVAMainFrame::VSGrid1SelectCell(int32_t row)
{
    TQXDataObject *data = GetData();
    TQXDataObject *line = data && row >= 0 ? ListElement(data->GetList("Vybaveni"), static_cast<uint16_t>(row)) : nullptr;
    if (!line)
        return;
    const uint8_t k = line->GetByte("Konstrukce");
    TQXString text;
    AppendStandardDescription(text, *data, GetBuildingKind(), Decree(), k);
    VSMemo1->SetText(text);
    // Numbers below ElementCount belong to the fixed constructions, those from it upwards to added
    // ones. If it were 10, construction 9 would be fixed and 10 could be edited or deleted.
    const bool extra = k >= ElementCount;
    EditConstButton->setVisible(extra);
    DelConstButton->setVisible(extra);
}

void TFKVAMainFrame::AMOGrid1DataChanged(int32_t col, int32_t row)
{
    TQXDataObject *data = GetData();
    TQXDataObject *line = data ? ListElement(data->GetList("Opotrebeni.Items"), static_cast<uint16_t>(row)) : nullptr;
    if (!line)
        return;
    // Column 2 holds the manual volume share; it is passed on before the line is recomputed.
    if (col == 2)
        CopyWearShare(*data, static_cast<uint16_t>(row));
    // The edited column is translated to a field, so that the update knows which figure the user
    // has just given. The grid is then read again because other cells of the line may have changed
    // with it.
    UpdateWearLine(*line, WearFieldOfColumn(col));
    AMOGrid1->GetData();
    FillWearCells();
    DataChanged();
}

// Switches between shares tied to K4 (1) and manual ones (2). Columns and headings are adjusted in
// every case; the data is converted only on a user's change, because loaded shares already fit the
// loaded mode.
void TFKVAMainFrame::QXGroupBox1ChangeData(int64_t value, bool fromLoad)
{
    // columns 2 and 3 carry the manual shares; their heading goes with them and the headings
    // to its right close up
    const bool linked = value == 1;
    AMOGrid1->setColumnHidden(2, linked);
    AMOGrid1->setColumnHidden(3, linked);
    // The headings move only when the state really changes, or repeated calls would push them
    // further each time. When linked, "Podíl" goes from 336 to 250 and "Stáří" from 420 to 334.
    // isHidden is asked and not isVisible, because the latter is also false while the whole tab is
    // out of sight.
    if (QLabel *share = AMOHeaders[1]; linked != share->isHidden()) {
        for (std::size_t i = 2; i < AMOHeaders.size(); ++i)
            AMOHeaders[i]->move(AMOHeaders[i]->x() + (linked ? -kShareHeadingSlot : kShareHeadingSlot),
                                AMOHeaders[i]->y());
        share->setVisible(!linked);
    }
    if (fromLoad) {
        WearShareMode = static_cast<uint8_t>(value);
        return;
    }
    if (value == WearShareMode || !GetData())
        return;
    // Needs the old mode, so WearShareMode is overwritten only afterwards. An old value other than
    // 1 counts as manual.
    SwitchWearShareMode(*GetData(), WearShareMode == 1 ? 1 : 2, value == 1 ? 1 : 2);
    WearShareMode = static_cast<uint8_t>(value);
    AMOGrid1->GetData();
    FillWearCells();
}

void TFKVAMainFrame::AddConstButtonClick()
{
    TQXDataObject *data = GetData();
    if (!data)
        return;
    // The new line belongs to the unique_ptr while the dialog is open, so a cancelled dialog frees
    // it. Once confirmed, release() hands it over to AddExtraConstruction.
    std::unique_ptr<TQXDataObject> line(TQXDataClassObject::CreateDCO(GetVybaveniItemClass()));
    if (!EditExtraConstruction(line.get(), FrameHostMethod(this)))
        return;
    AddExtraConstruction(*data, line.release());
    ReloadSheets();
    DataChanged();
}

// Edits the added construction in the current row; VSGrid1SelectCell shows the button only for
// such lines.
void TFKVAMainFrame::EditConstButtonClick()
{
    const int row = VSGrid1->currentRow();
    TQXDataObject *line = GetData() && row >= 0 ? ListElement(GetData()->GetList("Vybaveni"), static_cast<uint16_t>(row)) : nullptr;
    if (!line)
        return;
    // the dialog works on a copy, so that "Zrušit" leaves the line as it was
    TQXDataClassObject copy(GetVybaveniItemClass());
    copy.Assign(line);
    if (!EditExtraConstruction(&copy, FrameHostMethod(this)))
        return;
    line->Assign(&copy);
    VSGrid1->GetData();
    DataChanged();
}

void TFKVAMainFrame::DelConstButtonClick()
{
    const int row = VSGrid1->currentRow();
    // The sign has to be tested before the cast, which would turn -1 into 65535.
    if (!GetData() || row < 0)
        return;
    DeleteExtraConstruction(*GetData(), static_cast<uint16_t>(row));
    ReloadSheets();
    DataChanged();
}

// Puts the tables back to their defaults after the user confirms; an answer other than yes changes
// nothing.
void TFKVAMainFrame::ResetButtonClick()
{
    if (QXMessageBox("Chcete opravdu provést snulování tabulek\r\ns Vybavením, Korekcí podílu a Analytické metody?"_cz,
                     "Varování!"_cz, MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    ResetElementLists(*GetData(), GetBuildingKind(), Decree());
    // The mode goes back to linked before the controls and sheets are read again, so that cell
    // states and icons are worked out for the mode the reset tables are in.
    WearShareMode = 1;
    QXGroupBox1->ReloadValue();
    QXCheckBox1->ReloadValue();
    ReloadSheets();
    DataChanged();
}
