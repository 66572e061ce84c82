/*
 * Shows two sheets side by side, bound to two parcel lists of the same data object, and moves
 * elements between the lists. One factory fills both sheets from static column tables; a button in
 * a row moves that row, while the two buttons between the sheets move a whole list. The handlers
 * change the data first and then have both sheets reload, since a move alters both lists. Data is
 * tested before a move because it may be null.
 */
#include "MSubItemsList.h"

#include "Cp1250.h"
#include "ObjectManager.h"
#include "QXDataObject.h"
#include "QXQt.h"
#include "QXSheet.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// One entry describes one grid column, and the order of entries is the order of columns in the
// sheet. A zero or null in Width, Static or HeaderSpan leaves that property of the new column
// untouched.
struct TColumnSpec {
    const char *Caption;  // Windows-1250
    const char *Reference;
    TGridColumnType Type;
    int Width;            // 0: the sheet's default
    const char *Static;
    // Number of columns the caption covers: the 3 on "PČ" stretches it over the first number, the
    // slash and the second number, whose own captions are empty.
    int HeaderSpan;
};

// The two sheets: the auxiliary one has its button last, the valued one first.
const TColumnSpec kAuxiliaryColumns[] = {
    {"Název"_cz, "Název"_cz, gctStatic, 170, nullptr, 0},
    {"PČ"_cz, "Parcelní číslo.Kmen"_cz, gctEdit, 0, nullptr, 3},
    {"", "", gctStatic, 10, "/", 0},
    {"", "Parcelní číslo.PozDíl"_cz, gctEdit, 0, nullptr, 0},
    {"Výměra"_cz, "Rozloha", gctEdit, 80, nullptr, 0},
    {"", "", gctButton, 45, ">>>", 0},
};
// The area column of the valued sheet shows "Rozloha" as the auxiliary sheet does.
const TColumnSpec kValuedColumns[] = {
    {"", "", gctButton, 45, "<<<", 0},
    {"Název"_cz, "Název"_cz, gctStatic, 170, nullptr, 0},
    {"PČ"_cz, "Parcelní číslo.Kmen"_cz, gctEdit, 0, nullptr, 3},
    {"", "", gctStatic, 10, "/", 0},
    {"", "Parcelní číslo.PozDíl"_cz, gctEdit, 0, nullptr, 0},
    {"Výměra"_cz, "Rozloha", gctEdit, 80, nullptr, 0},
};

// N follows from the table passed in, so adding a column needs no count. buttonColumn does not
// follow: it is the zero-based place of the gctButton entry and has to be changed by hand when
// columns are reordered.
template <size_t N> TQXSheet *MakeSheet(QWidget *parent, const char *list, const TColumnSpec (&columns)[N], int buttonColumn)
{
    auto *sheet = new TQXSheet(parent, list);
    for (const TColumnSpec &c : columns) {
        TGridColumn &column = sheet->Columns().Add();
        column.Caption = c.Caption;
        column.Reference = c.Reference;
        column.ColumnType = c.Type;
        if (c.Width)
            column.SetWidth(c.Width);
        if (c.Static)
            column.StaticText = c.Static;
        if (c.HeaderSpan)
            column.HeaderColSpan = c.HeaderSpan;
        // Wrapping the caption in std::string makes this a comparison of text; comparing two char
        // pointers would compare addresses. Only the button column has its content centred along
        // with its caption.
        if (c.Type == gctButton || std::string(c.Caption) == "PČ"_cz || std::string(c.Caption) == "Výměra"_cz) {
            column.CaptionAlignment = almCenter;
            if (c.Type == gctButton)
                column.ContentAlignment = almCenter;
        }
    }
    sheet->SetShowExtraLine(false);
    sheet->SetVisualStyle(svsNone);
    // Rows change only by moving.
    sheet->Events().OnCanInsertLine = [](TQXSheet *, int32_t, bool &can) { can = false; };
    sheet->Events().OnCanDeleteLine = [](TQXSheet *, int32_t, bool &can) { can = false; };
    // The button's column gets no edit control, while other columns keep the state the sheet
    // passed in. buttonColumn is captured by value because the handler outlives this call.
    sheet->Events().OnEditControlEnable = [buttonColumn](TQXSheet *, int32_t, eEnableCell &state, const TQXString &,
                                                         int32_t col) {
        if (col == buttonColumn)
            state = ecDisabled;
    };
    return sheet;
}

}  // namespace

TFSubItemsList::TFSubItemsList(QWidget *parent) : TQXForm(parent)
{
    setObjectName(QStringLiteral("FSubItemsList"));
    setWindowTitle(ToQString("Manažer objektů"_cz));
    setGeometry(410, 68, 948, 725);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto *panel = new QWidget(scroll);
    auto *grid = new QGridLayout(panel);
    auto *title = new QLabel(QStringLiteral("Pozemky"), panel);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    title->setFont(big);
    // The title spans three grid columns: auxiliary sheet, move buttons, valued sheet.
    grid->addWidget(title, 0, 0, 1, 3);
    auto bold = [panel](const char *text) {
        auto *l = new QLabel(ToQString(text), panel);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    grid->addWidget(bold("Pomocný seznam pozemků"_cz), 1, 0);
    grid->addWidget(bold("Seznam pozemků v posudku"_cz), 1, 2);
    // 5 is the last entry of kAuxiliaryColumns, and the 0 below is the first of kValuedColumns:
    // the button's place in each table.
    FAuxiliary = MakeSheet(panel, kAuxiliaryParcels, kAuxiliaryColumns, 5);
    FAuxiliary->setObjectName(QStringLiteral("QXSheet2"));
    FValued = MakeSheet(panel, kValuedParcels, kValuedColumns, 0);
    FValued->setObjectName(QStringLiteral("QXSheet5"));
    grid->addWidget(FAuxiliary, 2, 0, Qt::AlignTop);
    grid->addWidget(FValued, 2, 2, Qt::AlignTop);
    auto *buttons = new QWidget(panel);
    auto *v = new QVBoxLayout(buttons);
    // Despite its object name this button deletes no parcel: it takes the whole auxiliary list
    // over to the valued one.
    auto *del = new QPushButton(QStringLiteral(">>"), buttons);
    del->setObjectName(QStringLiteral("ButtonPozDel"));
    del->setToolTip(ToQString("Přesunout vše do seznamu pozemků v posudku"_cz));
    auto *add = new QPushButton(QStringLiteral("<<"), buttons);
    add->setObjectName(QStringLiteral("ButtonPozAdd"));
    add->setToolTip(ToQString("Přesunout vše do pomocného seznamu"_cz));
    v->addStretch(1);
    v->addWidget(del);
    v->addWidget(add);
    v->addStretch(1);
    grid->addWidget(buttons, 2, 1);
    // The empty row 3 takes the surplus height, so the sheets stay directly under their headings.
    grid->setRowStretch(3, 1);
    scroll->setWidget(panel);

    auto *legend = new QPlainTextEdit(this);
    legend->setObjectName(QStringLiteral("Legenda"));
    legend->setReadOnly(true);
    legend->setMaximumHeight(90);
    legend->setPlainText(ToQString(
        "Legenda:\nNa tomto formuláři je možné přesouvat jednotlivé objekty (stavby, pozemky či porosty) ze seznamu "
        "objektů v posudku či odhadu (hlavní seznam oceňovaných objektů) do seznamu staveb oceněné nákladovým "
        "způsobem pro výpočet výnosové hodnoty. Samozřejmě je možné přesouvat objekty ze seznamu pro nákladového "
        "ocenění do hlavního seznamu staveb v posudku či odhadu."_cz));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(legend);

    connect(del, &QPushButton::clicked, this, &TFSubItemsList::ButtonPozDelClick);
    connect(add, &QPushButton::clicked, this, &TFSubItemsList::ButtonPozAddClick);
    // The row alone is passed on; column and reference can be ignored because a sheet has a single
    // button column.
    FAuxiliary->Events().OnButtonClick = [this](TQXSheet *, int32_t row, int32_t, const TQXString &) {
        QXSheet2ButtonClick(row);
    };
    FValued->Events().OnButtonClick = [this](TQXSheet *, int32_t row, int32_t, const TQXString &) {
        QXSheet5ButtonClick(row);
    };
}

void TFSubItemsList::Reload()
{
    FAuxiliary->ReloadValue();
    FValued->ReloadValue();
}

void TFSubItemsList::ButtonPozDelClick()
{
    if (Data)
        MoveAllSubItems(*Data, kAuxiliaryParcels, kValuedParcels);
    // Runs without data too, so the sheets are read anew in either case.
    Reload();
}

void TFSubItemsList::ButtonPozAddClick()
{
    if (Data)
        MoveAllSubItems(*Data, kValuedParcels, kAuxiliaryParcels);
    Reload();
}

void TFSubItemsList::QXSheet2ButtonClick(int32_t row)
{
    // The tests run left to right: Data is dereferenced only once known to be non-null, and a
    // negative row is refused before the cast, which would turn -1 into 65535. When MoveSubItem
    // returns false, neither the sheets nor the focus change.
    if (!Data || row < 0 || !MoveSubItem(*Data, kAuxiliaryParcels, kValuedParcels, static_cast<uint16_t>(row)))
        return;
    Reload();
    if (FAuxiliary->focusPolicy() != Qt::NoFocus && FAuxiliary->isVisible())
        FAuxiliary->setFocus();
}

void TFSubItemsList::QXSheet5ButtonClick(int32_t row)
{
    // Mirror of QXSheet2ButtonClick with source and target exchanged; the focus then goes to the
    // valued sheet, where the click came from.
    if (!Data || row < 0 || !MoveSubItem(*Data, kValuedParcels, kAuxiliaryParcels, static_cast<uint16_t>(row)))
        return;
    Reload();
    if (FValued->focusPolicy() != Qt::NoFocus && FValued->isVisible())
        FValued->setFocus();
}
