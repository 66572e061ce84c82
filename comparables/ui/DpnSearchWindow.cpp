/*
 * Builds the modal window for finding comparable properties and plugs it into the comparables
 * database as a pair of hooks. ShowDpnSearch hands the request over as pending form data, creates
 * the window and runs it until one of its buttons closes it. The parameter controls are tied by
 * name to items of that request, and RunSearch of the base form does the searching. Two items of
 * the request also steer the layout: the property type through LayoutAttributes and the search
 * range through ApplyRange. The outcome travels back only in the "Vyber" ticks of the rows in
 * "Seznam", as the modal result is not read.
 */
#include "DpnSearchWindow.h"

#include "ComparablesCommands.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "DpnClasses.h"
#include "DpnCodeLists.h"
#include "DpnSearch.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXList.h"
#include "QXDoubleEdit.h"
#include "QXHooks.h"
#include "QXIntEdit.h"
#include "QXList.h"
#include "QXQt.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "SheetColumns.h"
#include "ShellRegistry.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Vertical pitch of the parameter rows in pixels; heights of the attribute panels are derived from
// it, so five rows plus a margin of 8 give 5 * 24 + 8 = 128.
constexpr int kRow = 24;

}  // namespace

// The controls must all exist before the three layout calls at the end, because LayoutAttributes
// and ApplyRange use the member pointers without testing them.
TFDBPorovTrhSearch::TFDBPorovTrhSearch(QWidget *parent) : TDpnSearchForm(parent)
{
    setObjectName(QStringLiteral("FDBPorovTrhSearch"));
    setWindowTitle(ToQString("Databáze porovnatelných nemovitostí"_cz));
    resize(938, 587);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QXPanel5 = FramePanel(this, "QXPanel5", 0, 938, 281);
    QXPanel5->setFixedHeight(281);
    layout->addWidget(QXPanel5);

    // place and period
    QXPanel6 = FramePanel(QXPanel5, "QXPanel6", 0, 462, 244);
    // Ten rows follow, at 8, 32, 56 and so on to 224. The last one therefore has 20 pixels left in
    // the panel of height 244, and a further row would need a taller panel here and in QXPanel5.
    int y = 8;
    TypNemovitostiSelection = AddSelection(QXPanel6, nullptr, "Typ nemovitosti:", "TypNemovitostiSelection",
                                           "Typ nemovitosti", 8, 120, y, 250);
    y += kRow;
    VyhledavatSelection = AddSelection(QXPanel6, nullptr, "Vyhledávat ve:"_cz, "VyhledavatSelection", "Typ vyhledavani",
                                       8, 120, y, 330);
    y += kRow;
    DatumSelection = AddSelection(QXPanel6, nullptr, "Za období:"_cz, "DatumSelection", "Typ obdobi", 8, 120, y, 250);
    y += kRow;
    AddDateRow(QXPanel6, 120, y);
    y += kRow;
    KrajSelection = AddSelection(QXPanel6, &KrajLabel, "Kraj:", "KrajSelection", "Region", 8, 120, y, 250, true);
    y += kRow;
    OkresSelection = AddSelection(QXPanel6, &OkresLabel, "Okres:", "OkresSelection", "Okres", 8, 120, y, 250, true);
    y += kRow;
    ObecSelection = AddSelection(QXPanel6, &ObecLabel, "Obec:", "ObecSelection", "Obec", 8, 120, y, 250);
    y += kRow;
    KUSelection = AddSelection(QXPanel6, &KULabel, "KU:", "KUSelection", "KU", 8, 120, y, 250);
    y += kRow;
    UliceLabel = FrameLabel(QXPanel6, "Ulice:", 8, y + 2);
    UliceEdit = DpnControl<TQXStringEdit>(QXPanel6, "UliceEdit", "Ulice", 120, y, 250);
    y += kRow;
    CPLabel = FrameLabel(QXPanel6, "č. p.:"_cz, 8, y + 2);
    CPEdit = DpnControl<TQXStringEdit>(QXPanel6, "CPEdit", "CP", 50, y, 60);
    COLabel = FrameLabel(QXPanel6, "č. o.:"_cz, 120, y + 2);
    COEdit = DpnControl<TQXStringEdit>(QXPanel6, "COEdit", "CO", 160, y, 60);
    VzdalenostLabel = FrameLabel(QXPanel6, "Vzdálenost:"_cz, 235, y + 2);
    VzdalenostDoubleEdit = DpnControl<TQXDoubleEdit>(QXPanel6, "VzdalenostDoubleEdit", "Vzdalenost", 310, y, 70);
    MetryLabel = FrameLabel(QXPanel6, "m", 385, y + 2);

    // attributes: four panels stacked by LayoutAttributes
    QXPanel7 = FramePanel(QXPanel5, "QXPanel7", 0, 470, 244);
    // The left panel is 462 wide, so this leaves a gap of 4, and 466 + 470 = 936 still fits the
    // window width of 938.
    QXPanel7->move(466, 0);
    QXPanel4 = FramePanel(QXPanel7, "QXPanel4", 0, 470, 5 * kRow + 8);
    y = 8;
    DruhSelection = AddSelection(QXPanel4, nullptr, "Druh nemovitosti:", "DruhSelection", "Druh nemovitosti", 8, 150,
                                 y, 300);
    y += kRow;
    KonstrukceSelection = AddSelection(QXPanel4, &KonstrukceLabel, "Konstrukce:", "KonstrukceSelection", "Konstrukce",
                                       8, 150, y, 300);
    y += kRow;
    StavSelection = AddSelection(QXPanel4, &StavLabel, "Stav:", "StavSelection", "Stav", 8, 150, y, 300);
    y += kRow;
    QXLabel9 = FrameLabel(QXPanel4, "Užitná plocha:"_cz, 8, y + 2, 140);
    UPlochaDoubleEdit = DpnControl<TQXDoubleEdit>(QXPanel4, "UPlochaDoubleEdit", "UPlocha", 150, y, 100);
    y += kRow;
    QXLabel12 = FrameLabel(QXPanel4, "Zastavěná plocha:"_cz, 8, y + 2, 140);
    ZPlochaDoubleEdit = DpnControl<TQXDoubleEdit>(QXPanel4, "ZPlochaDoubleEdit", "ZPlocha", 150, y, 100);
    // The tops of the three panels from here on are provisional; LayoutAttributes moves them under
    // one another once it knows which are visible.
    PPlochaPanel = FramePanel(QXPanel7, "PPlochaPanel", 0, 470, kRow + 4);
    FrameLabel(PPlochaPanel, "Plocha pozemku:", 8, 4, 140);
    PPlochaDoubleEdit = DpnControl<TQXDoubleEdit>(PPlochaPanel, "PPlochaDoubleEdit", "PPlocha", 150, 2, 100);
    PocetPanel = FramePanel(QXPanel7, "PocetPanel", 0, 470, kRow + 4);
    QXLabel14 = FrameLabel(PocetPanel, "Počet bytů:"_cz, 8, 4, 140);
    PocetIntEdit = DpnControl<TQXIntEdit>(PocetPanel, "PocetIntEdit", "Pocet", 150, 2, 100);
    PocetIntEdit->IntType = itDWord;
    PocetIntEdit->allowedNaN = true;
    SitePanel = FramePanel(QXPanel7, "SitePanel", 0, 470, 2 * kRow + 8);
    FrameLabel(SitePanel, "Napojení na veř. sítě:"_cz, 8, 4, 140);
    static const char *const kNetworks[6] = {"voda", "kanalizace", "plyn", "elektro", "telefon", "zpevněný příjezd"_cz};
    // The six boxes share the one item "Pripojky", and each stands for its own bit, so the order
    // of kNetworks fixes the stored meaning: a text moved to another place would change what saved
    // requests say.
    for (int bit = 0; bit < 6; ++bit) {
        auto *c = new TQXCheckBox(SitePanel, "Pripojky");
        c->BitNr = bit;
        c->setObjectName(QStringLiteral("SiteCheck%1").arg(bit));
        c->setText(ToQString(kNetworks[bit]));
        // Three boxes to a row: bit 5 lands in column 2 of row 1, at x 340 and y 28. The last
        // column is 130 wide for its longer text and ends exactly at the panel width of 470.
        c->setGeometry(140 + (bit % 3) * 100, 4 + (bit / 3) * kRow, bit % 3 == 2 ? 130 : 100, 20);
        SiteCheck[bit] = c;
    }

    SearchButton = new QPushButton(ToQString("Najít vhodné nemovitosti dle zadaných parametrů"_cz), QXPanel5);
    SearchButton->setObjectName(QStringLiteral("SearchButton"));
    // Centred by hand: (938 - 479) / 2 gives x 229. With y 246 the button starts just below the
    // panels of height 244 and ends at 276, inside the fixed 281.
    SearchButton->setGeometry((938 - 479) / 2, 246, 479, 30);

    CreateResultSheet();
    // The first string is the name by which Column finds a column again, the second the row item
    // it is bound to. "Foto" and "Detail" have no such item.
    AddColumns(QXSheet1, {{"Vyber", "Vyber", "Vybrat", gctCheck, 50},
                          {"Foto", "", "Foto", gctImage, 80},
                          {"Nazev", "Nazev", "Název nemovitosti"_cz, gctStatic, 230},
                          {"NazevKU", "NazevKU", "Katastrální území"_cz, gctStatic, 140},
                          {"Plocha", "Zapocitatelna plocha", "Plocha", gctStatic, 70},
                          {"Cena", "Kupni cena", "Kupní cena"_cz, gctStatic, 90},
                          {"Box", "Box name", "Jméno schránky"_cz, gctStatic, 140},
                          {"Detail", "", "", gctButton, 80, "Detail..."}});
    Column(QXSheet1, "Vyber")->ContentAlignment = almCenter;
    Column(QXSheet1, "NazevKU")->ContentAlignment = almCenter;
    Column(QXSheet1, "Box")->ContentAlignment = almCenter;
    Column(QXSheet1, "Plocha")->ContentAlignment = almRight;
    Column(QXSheet1, "Cena")->ContentAlignment = almRight;
    // Only the sheet has a stretch factor, and the parameter panel has a fixed height, so a taller
    // window gives its extra space to the results.
    layout->addWidget(QXSheet1, 1);

    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("QXPanel3"));
    auto *row = new QHBoxLayout(bottom);
    row->addStretch(1);
    OKButton = new QPushButton(QStringLiteral("Ok"), bottom);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(ToQString("Zavřít"_cz), bottom);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    row->addWidget(OKButton);
    row->addWidget(CancelButton);
    layout->addWidget(bottom);

    ConnectParameters(DpnPropertyTypeSelItems(false));
    KonstrukceSelection->SetParams(DpnConstructionSelItems());
    StavSelection->SetParams(DpnTechnicalStateSelItems());
    // Kinds of type 1 serve only until LayoutAttributes below replaces them with those of the
    // request's property type.
    DruhSelection->SetParams(DpnKindSelItems(1));

    connect(SearchButton, &QPushButton::clicked, this, &TFDBPorovTrhSearch::SearchButtonClick);
    connect(OKButton, &QPushButton::clicked, this, &TFDBPorovTrhSearch::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TFDBPorovTrhSearch::CancelButtonClick);

    LayoutAttributes();
    // ApplyRange is virtual, and a call made while the base class is still being constructed would
    // not reach this class's version, which also sets the street fields.
    ApplyRange();
    ShowDates();
}

TFDBPorovTrhSearch::~TFDBPorovTrhSearch() = default;

// Fits the attribute fields to the property type of the request, with 0 standing in when there is
// no request. It runs once from the constructor and again through PropertyTypeChanged, so it must
// cope with whatever the previous type left behind. A label text that is null in the look keeps
// the text it had.
void TFDBPorovTrhSearch::LayoutAttributes()
{
    TQXDataObject *d = GetData();
    const TDpnAttributeLook look = DpnAttributeLook(d ? d->GetDword("Typ nemovitosti") : 0);
    DruhSelection->SetParams(look.Kinds);
    Show({KonstrukceLabel, KonstrukceSelection, StavLabel, StavSelection, QXLabel9, UPlochaDoubleEdit}, look.Attributes);
    if (look.AreaLabel)
        QXLabel9->setText(ToQString(look.AreaLabel));
    Show({QXLabel12, ZPlochaDoubleEdit}, look.BuiltUp);
    if (look.BuiltUpLabel)
        QXLabel12->setText(ToQString(look.BuiltUpLabel));
    PPlochaPanel->setVisible(look.LandArea);
    // Unchanged leaves the count panel as the previously selected type had it, so its visibility
    // can depend on the order in which types were chosen.
    if (look.Count != TDpnAttributeLook::Unchanged)
        PocetPanel->setVisible(look.Count == TDpnAttributeLook::Shown);
    if (look.CountLabel)
        QXLabel14->setText(ToQString(look.CountLabel));
    SitePanel->setVisible(true);
    // the panels keep their order, each visible one right under the one before
    int top = 0;
    // isHidden is asked rather than isVisible because children of a window not yet shown are not
    // visible, and the constructor's call would then place nothing. With all four shown the
    // heights 128, 28, 28 and 56 give the tops 0, 128, 156 and 184; without the land area the
    // count panel moves up to 128.
    for (TQXPanel *panel : {QXPanel4, PPlochaPanel, PocetPanel, SitePanel})
        if (!panel->isHidden()) {
            panel->move(0, top);
            top += panel->height();
        }
    DruhSelection->GetData();
}

// The base class applies the range first; this adds the street, house number and distance fields,
// which are members of this window alone. They appear or vanish together by the one Street flag.
void TFDBPorovTrhSearch::ApplyRange()
{
    TDpnSearchForm::ApplyRange();
    TQXDataObject *d = GetData();
    Show({UliceLabel, UliceEdit, CPLabel, CPEdit, COLabel, COEdit, VzdalenostLabel, VzdalenostDoubleEdit, MetryLabel},
         DpnPlaceLook(d ? d->GetDword("Typ vyhledavani") : 0).Street);
}

void TFDBPorovTrhSearch::SearchButtonClick()
{
    RunSearch();
}

// A click past the data lines is ignored even if the sheet has a row object there. The card gets
// the row's detail object when DpnRowDetail finds one and otherwise the row itself. Without a
// ShowCard hook the button does nothing.
void TFDBPorovTrhSearch::QXSheet1ButtonClick(int32_t line)
{
    TQXDataObject *row = QXSheet1->GetRowDataObject(line);
    if (!row || line >= QXSheet1->DataLineCount())
        return;
    TQXDataObject *detail = DpnRowDetail(*row);
    const TComparablesDatabase &db = ComparablesDatabase().Get();
    if (db.ShowCard)
        db.ShowCard(detail ? *detail : *row, 2);
}

// The ticks are left as they stand in the rows; the details are attached before closing, so the
// caller finds them when the modal run returns.
void TFDBPorovTrhSearch::OKButtonClick()
{
    if (TQXDataObject *d = GetData())
        AttachDpnDetails(*d);
    CloseWindow();
}

// Clearing the ticks is what makes this a cancel: the caller sees no other difference from "Ok".
// The result rows themselves stay in the list.
void TFDBPorovTrhSearch::CancelButtonClick()
{
    if (TQXDataObject *d = GetData())
        if (TQXList *list = d->GetList("Seznam"))
            for (uint16_t i = 0; i < list->GetSize(); ++i)
                if (auto *row = dynamic_cast<TQXDataObject *>(list->GetItem(i)))
                    row->SetBool("Vyber", false);
    CloseWindow();
}

namespace {

TQXDataObject *NewDpnSearch()
{
    return TQXDataClassObject::CreateDCO(DpnSearchClass());
}

// The pending data must be set before CreateForm, since the window's constructor already reads the
// request. The request outlives the window, which is destroyed on return. The results found here
// stay for the caller to read until the next call, or FreeSearchResultsAtEnd, frees them.
void ShowDpnSearch(TQXDataObject &search)
{
    // the rows of the last search were taken over by its caller
    FreeDpnSearchResults();
    SetNextFormData(&search, nullptr);
    std::unique_ptr<TFDBPorovTrhSearch> window(CreateForm<TFDBPorovTrhSearch>(QApplication::activeWindow()));
    Dialogs().RunModal(*window);
}

// Frees the results of the last search, which no later ShowDpnSearch would come to free.
void FreeSearchResultsAtEnd()
{
    FreeDpnSearchResults();
}

}  // namespace

void RegisterDpnSearchWindows()
{
    // Works on a copy and sets it back, so that hooks registered elsewhere, such as ShowCard, are
    // kept.
    TComparablesDatabase db = ComparablesDatabase().Get();
    db.NewSearch = &NewDpnSearch;
    db.ShowSearch = &ShowDpnSearch;
    ComparablesDatabase().Set(db);
    AddOnce<void (*)()>(ShellRegistry().SaveUserData, &FreeSearchResultsAtEnd);
}
