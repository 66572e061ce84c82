/*
 * Builds the page of a bank document that asks for the risks of a property, from a table of rows
 * stacked one below the other. The table gives each row its kind and the members its controls go
 * to; AddRow makes the widgets, the constructor wires them, and Restack places the rows that are
 * not hidden. Most answers are bound to items of the data object, so the handlers here deal only
 * with answers that affect others, then reload the controls concerned. UpdateFrame fits captions
 * and visible rows to the property type. A separate modal window shows a composed text of
 * conditions, from which a selection can be appended to the document.
 */
#include "MBQRizika.h"

#include "BankControls.h"
#include "CellTable.h"
#include "Cp1250.h"
#include "Findings.h"
#include "MMainWindow.h"
#include "Posudek.h"
#include "PropertyTypes.h"
#include "QXCheckBox.h"
#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXGroupBox.h"
#include "QXQt.h"
#include "QXReporter.h"
#include "QXRichText.h"
#include "QXRichTextDoc.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "ReportCompose.h"
#include "ReportStartup.h"
#include "RisksPage.h"
#include "Streams.h"
#include "FrameContext.h"
#include "WPDocument.h"
#include "WPRtfReader.h"
#include "WPRtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>

namespace {

// Sizes in pixels shared by the table and AddRow. The icon column starts at 760 and ends at 782,
// so controls that share a row with an icon should end before 760.
constexpr int kRiskWidth = 800;
constexpr int kRiskIndent = 8;
constexpr int kRiskIcon = 22;
constexpr int kRiskTextHeight = 80;
constexpr int kRiskTextMin = 60, kRiskTextMax = 300;
constexpr int kRiskTextTop = 22;  // below its caption
constexpr int kRiskIconX = kRiskWidth - 40;

// The bare row has no place of its own until Restack, or the caller for a line of boxes, moves it.
QWidget *RiskRow(QWidget *parent, int height)
{
    auto *row = new QWidget(parent);
    row->resize(kRiskWidth, height);
    return row;
}

// An element of a risk array as a control's reference.
std::string RiskElement(const char *array, int index) { return std::string(array) + ".#" + std::to_string(index); }

// Makes the caption and the text box bound to the item. The height of 80 is only the start:
// FitComment later sets it between the minimum and the maximum, and the row follows.
TQXRichText *RiskComment(QWidget *row, const char *item)
{
    BankLabel(row, "Komentář k uvedeným rizikům:"_cz, kRiskIndent, 0, 300);
    auto *text = new TQXRichText(row, item);
    text->setObjectName(ToQString(item));
    text->setGeometry(kRiskIndent, kRiskTextTop, kRiskWidth - 2 * kRiskIndent, kRiskTextHeight);
    text->setMinimumHeight(kRiskTextMin);
    text->setMaximumHeight(kRiskTextMax);
    return text;
}

// Names of the arrays in the document that hold the answers. RiskElement adds the element, so
// index 2 of the first one gives "Rizika právo.#2".
const char *const kLaw = "Rizika právo"_cz;
const char *const kPlace = "Rizika místo"_cz;
const char *const kBurden = "Rizika břemeno"_cz;
const char *const kState = "Rizika stav";
// The same element RiskElement would give for index 0 of the encumbrances. It is written out
// because the cells and the handlers share it: three boxes live in the bits of this one byte.
const char *const kNoEasement = "Rizika břemeno.#0"_cz;

}  // namespace

// One row of the page, stacked below the previous one.
struct TBQRiskRow {
    // The kind decides which of the fields below AddRow reads; the fields of other kinds are
    // ignored without notice.
    enum TKind : uint8_t {
        CellRow,  // the cells given, in a row Height high
        Header,   // a bold caption of a group of risks
        Radios,   // one answer of an element of Array
        Sheet,    // the access parcels
        Boxes,    // boxes on elements of Array, one below the other
        Comment,  // the group's comment: its item in Text
    };
    using RiskWin = TFRizikaFrame;
    // Value is what the radio button stands for in the document, so changing it changes the
    // meaning of saved answers. To may stay null when the page never touches the button again.
    struct TButton {
        int Value;
        const char *Caption;
        TQXRadioButton *RiskWin::*To = nullptr;
    };
    // Index is the element of the row's Array for this box alone; the row's own Index is not used.
    // To must be set, because AddRow writes through it without a test.
    struct TBox {
        const char *Name;
        int Index;
        const char *Caption;
        TQXCheckBox *RiskWin::*To;
    };
    // the buttons that open the conditions of validity (Image1 … Image8)
    struct TIcon {
        // Number becomes the object name, and the constructor sorts by it: icon n ends up at
        // position n - 1, which selects its template. The numbers must therefore run from 1
        // without gaps or repeats.
        int Number, X, Y;
    };
    TKind Kind;
    const char *Text = nullptr;
    const char *Name = nullptr;  // the radio group's; the row's of cells
    const char *Array = nullptr;
    // Read for radio rows only, together with Array.
    int Index = 0;
    std::vector<TButton> Buttons = {};
    std::vector<TBox> Items = {};
    std::vector<TIcon> Icons = {};
    // Exactly one header of the table has to set this, since the constructor connects the button
    // it creates unconditionally.
    bool TakeOver = false;  // a header with the take-over of older answers
    // Each radio row needs Group and each comment row needs CommentTo: AddRow stores the control
    // through the pointer without testing it.
    TQXGroupBox *RiskWin::*Group = nullptr;
    TQXRichText *RiskWin::*CommentTo = nullptr;
    // Used for rows of cells only; the other kinds work out their height from their content or
    // have a fixed one.
    int Height = 0;
    std::vector<TCellDef> Cells = {};
};

namespace {

using R = TBQRiskRow;
using RiskWin = TFRizikaFrame;

// The order here is the order on the page, top to bottom. Whatever has to show or hide by itself
// needs its own row, because Restack closes gaps only between whole rows. Icon numbers do not
// follow the page order (7 comes before 4), which is why they are sorted after building.
const std::vector<TBQRiskRow> kRiskRows = {
    {.Kind = R::CellRow,
     .Height = 26,
     .Cells = {CellLabel("Rating rizika:", kRiskIndent, 2, 120),
                {.Kind = TCellKind::Selection, .Name = "QXSelection2", .Item = "Rating rizika", .X = 130,
                 .Width = 320, .Y = 2, .AutoWidth = false, .Keep = Keep<&RiskWin::QXSelection2>}}},
    {.Kind = R::Header, .Text = "Rizika spojená s právním stavem nemovitosti"_cz, .TakeOver = true},
    {.Kind = R::Radios, .Name = "QXGroupBox1", .Array = kLaw, .Index = 0,
     .Buttons = {{1, "Nemovitost je řádně zapsána v katastru nemovitostí"_cz, &RiskWin::QXRadioButton2},
                 {2, "Nemovitost není řádně zapsána v katastru nemovitostí"_cz, &RiskWin::QXRadioButton1}},
     .Icons = {{1, kRiskIconX, 0}}, .Group = &RiskWin::QXGroupBox1},
    {.Kind = R::Radios, .Name = "QXGroupBox3", .Array = kLaw, .Index = 2,
     .Buttons = {{1, "Skutečné užívání stavby není v rozporu s její kolaudací"_cz, &RiskWin::QXRadioButton5},
                 {2, "Skutečné užívání stavby je v rozporu s její kolaudací"_cz, &RiskWin::QXRadioButton4}},
     .Icons = {{2, kRiskIconX, 0}}, .Group = &RiskWin::QXGroupBox3},
    {.Kind = R::Radios, .Name = "QXGroupBox4", .Array = kLaw, .Index = 3,
     .Buttons = {{1, "Průběh výstavby odpovídá projektové dokumentaci"_cz},
                 {2, "Průběh výstavby neodpovídá projektové dokumentaci"_cz}},
     .Group = &RiskWin::QXGroupBox4},
    {.Kind = R::Radios, .Name = "QXGroupBox5", .Array = kLaw, .Index = 4,
     .Buttons = {{1, "Přístup k nemovitosti přímo z veřejné komunikace je zajištěn"_cz},
                 {2, "Není zajištěn přístup k nemovitosti přímo z veřejné komunikace"_cz}},
     .Icons = {{3, kRiskIconX, 0}}, .Group = &RiskWin::QXGroupBox5},
    {.Kind = R::Sheet},
    {.Kind = R::Boxes, .Array = kLaw,
     .Items = {{"QXCheckBox11", 6, "Stavba je na pozemcích jiného vlastníka"_cz, &RiskWin::QXCheckBox11},
               {"QXCheckBox19", 7, "Stavba je kolaudována jako dočasná"_cz, &RiskWin::QXCheckBox19}},
     .Icons = {{7, kRiskIconX, 0}}},
    // the legal end shows only with the construction question: a row of its own
    {.Kind = R::Boxes, .Array = kLaw, .Items = {{"QXCheckBox1", 5, "Právní zánik stavby"_cz, &RiskWin::QXCheckBox1}}},
    {.Kind = R::Boxes, .Array = kLaw, .Items = {{"QXCheckBox15", 12, "Duplicitní vlastnictví"_cz, &RiskWin::QXCheckBox15}}},
    {.Kind = R::Comment, .Text = "Popis rizik právo"_cz, .CommentTo = &RiskWin::QXRichText2},

    {.Kind = R::Header, .Text = "Rizika spojená s umístěním nemovitosti"_cz},
    {.Kind = R::Radios, .Name = "QXGroupBox6", .Array = kPlace, .Index = 0,
     .Buttons = {{1, "Nemovitost není situována v záplavovém území"_cz},
                 {2, "Nemovitost situována v záplavovém území číslo I"_cz},
                 {4, "Nemovitost situována v záplavovém území číslo II"_cz},
                 {8, "Nemovitost situována v záplavovém území číslo III"_cz},
                 {16, "Nemovitost situována v záplavovém území číslo IV"_cz}},
     .Icons = {{4, kRiskIconX, 0}}, .Group = &RiskWin::QXGroupBox6},
    {.Kind = R::Boxes, .Array = kPlace,
     .Items = {{"QXCheckBox10", 1, "Nemovitost v území s ekologickým zatížením (voda, ovzduší, půda, jiné zdroje)"_cz,
                &RiskWin::QXCheckBox10},
               {"QXCheckBox3", 2,
                "Nemovitost v území se zhoršeným životním prostředím (hluk / vibrace - doprava, výroba, jiné zdroje)"_cz,
                &RiskWin::QXCheckBox3},
               {"QXCheckBox32", 3,
                "Nemovitost v území s ostatními přírodními riziky (radon, zápach, hmyz, vítr, sesuvy půdy, jiné zdroje)"_cz,
                &RiskWin::QXCheckBox32},
               {"QXCheckBox35", 4, "Obtížný přístup k nemovitosti v odlehlých končinách"_cz, &RiskWin::QXCheckBox35},
               {"QXCheckBox36", 5, "Poloha nemovitosti v chráněném území"_cz, &RiskWin::QXCheckBox36},
               {"QXCheckBox38", 6, "Demograficky negativně zatížená lokalita"_cz, &RiskWin::QXCheckBox38}}},
    {.Kind = R::Comment, .Text = "Popis rizik místo"_cz, .CommentTo = &RiskWin::QXRichText3},
    // shown with a flood area
    {.Kind = R::CellRow, .Name = "InsuranceRow",
     .Height = 26,
     .Cells = {{.Kind = TCellKind::Text, .Name = "QXLabel5", .Text = "Pojištění proti povodni / záplavě:"_cz,
                 .X = kRiskIndent, .Width = 240, .Y = 2, .Keep = Keep<&RiskWin::QXLabel5>},
                {.Kind = TCellKind::Radios, .Name = "QXGroupBox7", .Item = "Pojisteni povoden", .X = 250,
                 .Width = 300, .Height = 24, .Y = 0,
                 .Radios = {{nullptr, "doporučuji"_cz, 1, 4, 2, 110}, {nullptr, "není nutné"_cz, 2, 120, 2, 110}},
                 .Keep = Keep<&RiskWin::QXGroupBox7>}}},

    {.Kind = R::Header, .Text = "Věcná břemena nebo obdobná zatížení"_cz,
     .Icons = {{5, kRiskWidth - 66, 2}, {6, kRiskIconX, 2}}},
    // the three bits of the first encumbrance
    {.Kind = R::CellRow,
     .Height = 70,
     .Cells = {CellBit("QXCheckBox14", kNoEasement, citByte, 0, "Bez věcných břemen"_cz, kRiskIndent, 0, kRiskWidth - 60,
                        Keep<&RiskWin::QXCheckBox14>),
                CellBit("QXCheckBox13", kNoEasement, citByte, 1,
                        "Věcná břemena neovlivňující obvyklou cenu (např přípojky inženýrských sítí)"_cz, kRiskIndent,
                        22, kRiskWidth - 60, Keep<&RiskWin::QXCheckBox13>),
                CellBit("QXCheckBox12", kNoEasement, citByte, 2,
                        "Věcná břemena ovlivňující obvyklou cenu (věcné břemeno doživotního užívání, jiná břemena)"_cz,
                        kRiskIndent, 44, kRiskWidth - 60, Keep<&RiskWin::QXCheckBox12>)}},
    {.Kind = R::Boxes, .Array = kBurden,
     .Items = {{"QXCheckBox5", 1, "Předkupní právo"_cz, &RiskWin::QXCheckBox5},
               {"QXCheckBox7", 2, "Zástavní právo"_cz, &RiskWin::QXCheckBox7},
               {"QXCheckBox8", 3, "Exekuce", &RiskWin::QXCheckBox8},
               {"QXCheckBox9", 5, "Riziko spojené s napojením na inženýrské sítě a energetické zdroje"_cz,
                &RiskWin::QXCheckBox9},
               {"QXCheckBox2", 6, "Ostatní právní omezemí"_cz, &RiskWin::QXCheckBox2}}},
    {.Kind = R::Comment, .Text = "Popis rizik břemena"_cz, .CommentTo = &RiskWin::QXRichText1},

    {.Kind = R::Header, .Text = "Ostatní rizika"_cz},
    {.Kind = R::Radios, .Name = "QXGroupBox9", .Array = kState, .Index = 0,
     .Buttons = {{1, "Nemovitost není pronajímána"_cz},
                 {2, "Nájemní smlouvy uzavřené na dobu určitou za tržních podmínek"_cz},
                 {4, "Nájemní smlouvy uzavřené na dobu neurčitou za tržních podmínek"_cz},
                 {8, "Nájemní smlouvy uzavřené na dobu určitou nebo neurčitou za nevýhodných podmínek pro pronajímatele"_cz}},
     .Icons = {{8, kRiskIconX, 0}}, .Group = &RiskWin::QXGroupBox9},
    {.Kind = R::Boxes, .Array = kState,
     .Items = {{"QXCheckBox4", 1, "Stavby s výrazně zhoršeným technickým stavem"_cz, &RiskWin::QXCheckBox4},
               {"QXCheckBox46", 2, "Stavby dlouhou dobu neužívané"_cz, &RiskWin::QXCheckBox46},
               {"QXCheckBox47", 3, "Stavby dlouhou dobu rozestavěné"_cz, &RiskWin::QXCheckBox47},
               {"QXCheckBox49", 5, "Stavby kapacitně předimenzované"_cz, &RiskWin::QXCheckBox49}}},
    {.Kind = R::Comment, .Text = "Popis rizik stav", .CommentTo = &RiskWin::QXRichText5},
};

}  // namespace

// The rows come first, because the wiring that follows uses the member pointers AddRow fills.
// Stacking comes last, when the comments have their fitted heights.
TFRizikaFrame::TFRizikaFrame(QWidget *owner) : TQXFrame(owner)
{
    setObjectName(QStringLiteral("FRizikaFrame"));
    for (const TBQRiskRow &row : kRiskRows)
        FRows.push_back(AddRow(row));

    QXSelection2->OnSetParams = [](TQXSelection *s) { s->SetParams(GetBQRiskRatingSelItems()); };
    // The rating's text follows the rating only when the user changes it; a load must leave the
    // text saved in the document alone.
    QXSelection2->OnChangeData = [this](TQXSelection *, int64_t, bool fromLoad) {
        if (!fromLoad && GetData())
            SetBQRiskRatingText(*GetData());
    };
    connect(PrevzitRizika, &QPushButton::clicked, this, [this] { TakeOver(); });
    // the row is as tall as the sheet, which grows with its lines
    QXSheet1->Events().OnResize = [this](TQXSheet *sheet) {
        // With the starting sizes this gives 22 + 84 + 4 = 110, the height AddRow gave the row.
        sheet->parentWidget()->resize(kRiskWidth, sheet->y() + sheet->height() + 4);
        Restack();
    };
    // Showing the page answers nothing: the boxes and the insurance follow the user's clicks
    // only, so an unanswered question stays unanswered whichever pages were opened.
    QXGroupBox6->OnChangeData = [this](TQXGroupBox *, int64_t, bool fromLoad) { FloodChanged(!fromLoad); };
    // Either box that says there are encumbrances can contradict the box that says there are none,
    // so both lead to the same rule.
    for (TQXCheckBox *box : {QXCheckBox12, QXCheckBox13})
        box->OnChangeData = [this](TQXCheckBox *, bool ticked, bool fromLoad) {
            if (!fromLoad)
                EasementChanged(ticked);
        };
    // Only ticking "none" affects the other two boxes; unticking it returns early and leaves them
    // as they are.
    QXCheckBox14->OnChangeData = [this](TQXCheckBox *, bool ticked, bool fromLoad) {
        TQXDataObject *d = GetData();
        if (d == nullptr || !ticked || fromLoad)
            return;
        // The byte is written directly in the document, beneath the controls, so the two other
        // boxes have to be reloaded to show their new bits.
        d->SetByte(kNoEasement, BQNoEasementChanged(d->GetByte(kNoEasement), true));
        QXCheckBox12->ReloadValue();
        QXCheckBox13->ReloadValue();
    };

    // The number is what follows the five letters of "Image". The rows create the icons in the
    // order 1, 2, 3, 7, 4, 5, 6, 8; after sorting, index i holds number i + 1, which the loop
    // below and UpdateFrame rely on.
    std::sort(Images.begin(), Images.end(),
              [](QToolButton *a, QToolButton *b) { return a->objectName().mid(5).toInt() < b->objectName().mid(5).toInt(); });
    for (std::size_t i = 0; i < Images.size(); ++i) {
        const char *name = BQConditionIconTemplate(i);
        // An icon without a template of its own uses the cadastre one. That is read at the click,
        // not captured here, because UpdateFrame sets it later and may change it with the property
        // type.
        connect(Images[i], &QToolButton::clicked, this, [this, name] { ShowPPTHWindow(name ? name : FCadastreTemplate); });
    }
    // the comments grow with their text, up to a height from which they scroll
    for (TQXRichText *text : {QXRichText2, QXRichText3, QXRichText1, QXRichText5}) {
        connect(text->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this, text] { FitComment(text); });
        // The signal reports only later changes of size, so the first fit is made by hand.
        FitComment(text);
    }
    Restack();
}

// Makes one row and the controls of its kind, stores them in the page's members and returns the
// row unplaced. The row belongs to the page through its Qt parent; FRows only keeps the order.
QWidget *TFRizikaFrame::AddRow(const TBQRiskRow &r)
{
    // The height is 0 until the case below sets it. A kind that forgot to would be overlapped by
    // the next row.
    QWidget *row = RiskRow(this, 0);
    // Called by headers, radios and boxes only: icons given to another kind of row would not be
    // created.
    const auto icons = [&] {
        for (const TBQRiskRow::TIcon &i : r.Icons) {
            auto *button = new QToolButton(row);
            button->setObjectName(QStringLiteral("Image%1").arg(i.Number));
            button->setText(QStringLiteral("i"));
            button->setToolTip(ToQString("Podmínky platnosti tržní hodnoty"_cz));
            button->setGeometry(i.X, i.Y, kRiskIcon, kRiskIcon);
            Images.push_back(button);
        }
    };
    switch (r.Kind) {
    case R::CellRow:
        row->resize(kRiskWidth, r.Height);
        if (r.Name)
            row->setObjectName(QString::fromLatin1(r.Name));
        BuildCells(this, row, r.Cells);
        break;
    case R::Header:
        row->resize(kRiskWidth, 26);
        BankLabel(row, r.Text, kRiskIndent, 4, kRiskWidth - 16, true);
        if (r.TakeOver) {
            PrevzitRizika = new QPushButton(ToQString("Převzít zadaná rizika ze starší verze"_cz), row);
            PrevzitRizika->setObjectName(QStringLiteral("PrevzitRizika"));
            PrevzitRizika->setGeometry(kRiskWidth - 290, 2, 280, 22);
            // Stays hidden until UpdateFrame finds risks in the older form in the document.
            PrevzitRizika->hide();
        }
        icons();
        break;
    case R::Radios: {
        auto *group = new TQXGroupBox(row, RiskElement(r.Array, r.Index).c_str());
        group->setObjectName(QString::fromLatin1(r.Name));
        group->SetHideBorder(true);
        // Buttons are 20 apart, starting at 2. Two answers end at 42, so the group is 44 high and
        // the row 46; the five flood answers give 104 and 106. The group ends at x = 748, left of
        // the icon.
        int y = 2;
        for (const TBQRiskRow::TButton &b : r.Buttons) {
            auto *button = new TQXRadioButton(group, b.Value);
            button->setText(ToQString(b.Caption));
            button->setGeometry(4, y, kRiskWidth - 68, 20);
            if (b.To)
                this->*b.To = button;
            y += 20;
        }
        group->setGeometry(kRiskIndent, 0, kRiskWidth - 60, y + 2);
        row->resize(kRiskWidth, group->height() + 2);
        this->*r.Group = group;
        icons();
        break;
    }
    case R::Sheet:
        // The height is the sheet's top 22, its height 84 and 4 of space; the resize handler keeps
        // the same sum as the sheet grows.
        row->resize(kRiskWidth, 110);
        BankLabel(row, "Přístup přes pozemky"_cz, kRiskIndent, 0, 300);
        QXSheet1 = new TQXSheet(row, "Pristupove pozemky");
        QXSheet1->setObjectName(QStringLiteral("QXSheet1"));
        for (const auto &[caption, item, width] : {std::tuple{"Parcelní číslo"_cz, "Parcelni cislo", 150},
                                                  std::tuple{"Vlastník pozemku/komunikace"_cz, "Vlastnik", 500}}) {
            // Each column is tied to a field of the parcel by its Reference; the caption can
            // change freely, the reference cannot without losing touch with saved documents.
            TGridColumn &column = QXSheet1->Columns().Add();
            column.Caption = caption;
            column.Reference = item;
            column.ColumnType = gctEdit;
            column.SetWidth(width);
        }
        QXSheet1->setGeometry(kRiskIndent, 22, 660, 84);
        break;
    case R::Boxes: {
        icons();
        int y = 0;
        for (const TBQRiskRow::TBox &b : r.Items) {
            // Each box sits in a line of its own inside the row. From a box the row is therefore
            // two parents up, as UpdateFrame reaches it; hiding only the first parent would leave
            // an empty gap.
            QWidget *line = RiskRow(row, 22);
            line->move(0, y);
            TQXCheckBox *box = BankBitBox(line, b.Caption, RiskElement(r.Array, b.Index).c_str(), citByte, 1,
                                          kRiskIndent, 1, kRiskWidth - 60);
            box->setObjectName(QString::fromLatin1(b.Name));
            this->*b.To = box;
            y += 22;
        }
        row->resize(kRiskWidth, y + 2);
        break;
    }
    case R::Comment:
        // 80 + 26 equals the sum FitComment uses: 22 for the caption, the text's height and 4 of
        // space.
        row->resize(kRiskWidth, kRiskTextHeight + 26);
        this->*r.CommentTo = RiskComment(row, r.Text);
        break;
    }
    return row;
}

// Sets the text box to the height of its content within the limits, then its row, then the stack.
// It runs once per comment at construction and again at each change of the text's size.
void TFRizikaFrame::FitComment(TQXRichText *text)
{
    // a view being rebuilt is empty for a moment: fitted to that, the page would shrink and
    // its scroll position, clamped, jump under the user's pointer
    if (text->Showing()) {
        // Queued, so the fit is tried again after the current event is done; a direct call would
        // find the view still being rebuilt and recurse.
        QMetaObject::invokeMethod(this, [this, text] { FitComment(text); }, Qt::QueuedConnection);
        return;
    }
    const QMargins margins = text->contentsMargins();
    // Rounded up so that a fraction of a pixel does not cut the last line. A document 130.4 high
    // with no margins and a frame of 1 gives 131 + 2 = 133, and the row becomes 22 + 133 + 4 =
    // 159.
    const int content = static_cast<int>(std::ceil(text->document()->size().height())) + margins.top() +
                        margins.bottom() + 2 * text->frameWidth();
    const int height = std::clamp(content, kRiskTextMin, kRiskTextMax);
    // Also ends the chain when resizing the box makes the layout report its size again.
    if (height == text->height())
        return;
    text->resize(text->width(), height);
    text->parentWidget()->resize(kRiskWidth, kRiskTextTop + height + 4);
    Restack();
}

// Takes the property type and the state of construction, and asks MakeBQRisksLayout for captions
// and visibility, so the rules by type are not kept here. Hidden questions keep their stored
// answers: only widgets change.
void TFRizikaFrame::UpdateFrame(int32_t code, int32_t constructionState)
{
    const auto type = static_cast<uint32_t>(code);
    const TBQRisksLayout l = MakeBQRisksLayout(type, constructionState);
    const uint32_t group = GetPropertyTypeGroup(type);
    IsLand = l.Land;
    IsBuilding = group == PTG_OTHER;
    IsUnit = l.Unit;
    IsCommercial = group == PTG_COMMERCIAL;
    FCadastreTemplate = l.CadastreTemplate;
    QXRadioButton2->setText(ToQString(l.CadastreYes));
    QXRadioButton1->setText(ToQString(l.CadastreNo));
    QXRadioButton5->setText(ToQString(l.UseYes));
    QXRadioButton4->setText(ToQString(l.UseNo));
    QXCheckBox1->setText(ToQString(l.LegalEnd));
    // The group's parent is its row, so the whole question goes, not just its buttons.
    QXGroupBox3->parentWidget()->setVisible(l.UseShown);
    // Index 1 is Image2, which holds only because the constructor sorted the icons.
    Images[1]->setVisible(l.UseShown);
    QXGroupBox4->parentWidget()->setVisible(l.ConstructionShown);
    QXCheckBox1->parentWidget()->parentWidget()->setVisible(l.ConstructionShown);
    QXCheckBox4->parentWidget()->parentWidget()->setVisible(l.TechnicalShown);
    // The button is offered only when the document holds older risks. It is enabled again here
    // because TakeOver disables it.
    if (TQXDataObject *d = GetData(); d && HasOlderBQRisks(*d)) {
        PrevzitRizika->show();
        PrevzitRizika->setEnabled(true);
    }
    // False means nobody has answered: the insurance row is shown or hidden without writing to the
    // document.
    FloodChanged(false);
    // Needed even after FloodChanged, which restacks only if the insurance row itself changed.
    Restack();
}

// The rule gets the whole byte and whether the box was ticked, not which of the two boxes it was.
// Afterwards only the "none" box has to be read again.
void TFRizikaFrame::EasementChanged(bool ticked)
{
    TQXDataObject *d = GetData();
    if (d == nullptr)
        return;
    const char *item = kNoEasement;
    d->SetByte(item, BQEasementBoxChanged(d->GetByte(item), ticked));
    QXCheckBox14->ReloadValue();
}

// With answer set, the rule may write the insurance to the document; without it the state is only
// read. Both return whether the insurance question belongs on the page.
void TFRizikaFrame::FloodChanged(bool answer)
{
    TQXDataObject *d = GetData();
    if (d == nullptr)
        return;
    const bool shown = answer ? ApplyBQFloodInsurance(*d) : BQFloodInsuranceShown(*d);
    // The rule may have changed the value beneath the control.
    QXGroupBox7->ReloadValue();
    QWidget *row = QXGroupBox7->parentWidget();
    // Asks about visibility relative to the page. Plain isVisible would be false for each row
    // while the page itself is not shown, for example on a background tab, and the comparison
    // would go wrong.
    if (row->isVisibleTo(this) != shown) {
        row->setVisible(shown);
        Restack();
    }
}

// Converts the older answers in the document, then reloads the page's controls from it. The flood
// rule is called explicitly as an answer, since a value arriving by a load does not count as one.
void TFRizikaFrame::TakeOver()
{
    TQXDataObject *d = GetData();
    if (d == nullptr)
        return;
    TakeOverOlderBQRisks(*d);
    ReloadControls();
    FloodChanged(true);
    // Disabled rather than hidden, so the header does not change and a second click cannot convert
    // again over newer answers.
    PrevzitRizika->setEnabled(false);
}

// The window can append to the same document, so the page reads its controls again once it closes.
void TFRizikaFrame::ShowPPTHWindow(const char *templateName)
{
    if (ShowBQConditionsWindow(this, templateName))
        ReloadControls();
}

// Returns false when no document is found or the template cannot be composed, and no window opens
// then. True means the window was shown, whether or not the user transferred anything.
bool ShowBQConditionsWindow(QObject *from, const char *templateName)
{
    TQXReview *review = FrameOwnerReview(from);
    if (review == nullptr)
        return false;
    TWPDocument text;
    if (!ComposeTemplate(*BankReporter(), review, templateName, text))
        return false;
    // Must come before CreateForm: the window's constructor takes no data, so it is handed over
    // beforehand for the form created next.
    SetNextFormData(&review->Data, nullptr);
    std::unique_ptr<TFPPTHEdit> window(CreateForm<TFPPTHEdit>());
    TMemoryStream stream;
    WriteRtf(text, stream);
    // Writing leaves the position at the end of the stream; without going back the load would find
    // nothing to read.
    stream.Seek(0, TSeekOrigin::soBeginning);
    window->QXRichText1->Text().Clear();
    window->QXRichText1->Text().LoadFromStream(stream);
    window->QXRichText1->RefreshView();
    // Blocks until the window closes; the smart pointer destroys it when the function returns.
    Dialogs().RunModal(*window);
    return true;
}

// Places the rows from the top, skipping hidden ones. The first three, 26, 26 and 46 high, go to
// 4, 30 and 56, and the next to 102. Call it after any change of a row's height or visibility.
void TFRizikaFrame::Restack()
{
    int y = 4;
    for (QWidget *row : FRows) {
        // Tests the explicit hidden flag, so the stacking also works before the page is first
        // shown.
        if (row->isHidden())
            continue;
        row->move(0, y);
        y += row->height();
    }
    setMinimumHeight(y + 8);
    resize(std::max(width(), kRiskWidth), y + 8);
}

// The rows have a fixed width, so a new size of the page needs no restacking.
void TFRizikaFrame::resizeEvent(QResizeEvent *event) { TQXFrame::resizeEvent(event); }

TFPPTHEdit::TFPPTHEdit()
{
    setObjectName(QStringLiteral("FPPTHEdit"));
    setWindowTitle(ToQString("Podmínky platnosti tržní hodnoty"_cz));
    resize(760, 560);
    // Given no item, unlike the comments of the page: edits made here stay in the window, and only
    // the transfer button writes to the document.
    QXRichText1 = new TQXRichText(this);
    QXRichText1->setObjectName(QStringLiteral("QXRichText1"));
    QXRichText1->setGeometry(8, 8, 744, 500);
    QXButton2 = new QPushButton(ToQString("Přenést označený text do podmínek vhodnosti zástavy"_cz), this);
    QXButton2->setObjectName(QStringLiteral("QXButton2"));
    QXButton2->setGeometry(8, 520, 400, 28);
    QXButton1 = new QPushButton(QStringLiteral("OK"), this);
    QXButton1->setObjectName(QStringLiteral("QXButton1"));
    QXButton1->setGeometry(652, 520, 100, 28);
    connect(QXButton2, &QPushButton::clicked, this, &TFPPTHEdit::QXButton2Click);
    connect(QXButton1, &QPushButton::clicked, this, [this] { accept(); });
}

// Appends the selected part to the document's "Zduvodneni ceny" with its formatting. Nothing
// happens without data or with an empty selection.
void TFPPTHEdit::QXButton2Click()
{
    if (GetData() == nullptr)
        return;
    // Pending typing has to reach the model first, because the selection is read in positions of
    // the model.
    QXRichText1->FlushEdits();
    int32_t start = 0, length = 0;
    QXRichText1->GetModelSelection(start, length);
    if (length <= 0)
        return;
    // the selection with its formatting: the text around it cut away from a copy
    TWPDocument selection;
    // Writing to RTF and reading back gives an independent copy, so the cuts below do not touch
    // the text on screen.
    ReadRtf(WriteRtf(QXRichText1->Text().Doc()), selection);
    // The tail is cut first, while start still fits the copy. With start 5, length 10 and a total
    // of 41, 25 characters go from position 15, then 5 from the front. The last counted character
    // is kept, hence the - 1.
    const int32_t total = selection.GetCharCount(true);
    if (start + length < total - 1)
        selection.DeleteRange(start + length, total - 1 - (start + length));
    if (start > 0)
        selection.DeleteRange(0, start);
    AppendBQRichTextRtf(*GetData(), "Zduvodneni ceny", WriteRtf(selection));
}

// The page is created under the owner, then moved to the parent. Qt hides a widget when its parent
// changes, so showing it is left to the caller.
TQXComponent *CreateBQRizikaPage(TQXComponent *owner, TQXComponent *parent)
{
    auto *page = CreateFrame<TFRizikaFrame>(dynamic_cast<QWidget *>(owner));
    page->setParent(dynamic_cast<QWidget *>(parent));
    return page;
}
