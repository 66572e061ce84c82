#include "DpnSearchWindow.h"

#include "ComparablesCommands.h"
#include "CostUi.h"
#include "Cp1250.h"
#include "DataModuleDPN.h"
#include "DpnClasses.h"
#include "DpnCodeLists.h"
#include "DpnSearch.h"
#include "ILexikon.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXFile.h"
#include "QXHooks.h"
#include "QXIntEdit.h"
#include "QXQt.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "SheetColumns.h"
#include "ShellRegistry.h"
#include "ValmeroMain.h"
#include "WaitWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

struct TFDBPorovTrhSearch::TPlaceTable {
    std::vector<TLexikonItem> Items;
    std::vector<std::string> Texts;
    std::vector<TSelPair> Pairs;
    std::unique_ptr<SelItem[]> Table;
};

namespace {

constexpr int kRow = 24;

template <class E> E *Control(QWidget *parent, const char *name, const char *item, int x, int y, int width)
{
    auto *e = new E(parent, item);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(x, y, width, 20);
    return e;
}

TQXSelection *Selection(QWidget *parent, const char *name, const char *item, int x, int y, int width, eIntType type)
{
    auto *s = Control<TQXSelection>(parent, name, item, x, y, width);
    s->IntType = type;
    return s;
}

void Show(std::initializer_list<QWidget *> widgets, bool on)
{
    for (QWidget *w : widgets)
        w->setVisible(on);
}

void Enable(std::initializer_list<QWidget *> widgets, bool on)
{
    for (QWidget *w : widgets)
        w->setEnabled(on);
}

}  // namespace

TFDBPorovTrhSearch::TFDBPorovTrhSearch(QWidget *parent) : TQXForm(parent)
{
    setObjectName(QStringLiteral("FDBPorovTrhSearch"));
    setWindowTitle(ToQString("Databáze porovnatelných nemovitostí"_cz));
    resize(938, 587);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QXPanel5 = CostPanel(this, "QXPanel5", 0, 938, 281);
    QXPanel5->setFixedHeight(281);
    layout->addWidget(QXPanel5);

    // place and period
    QXPanel6 = CostPanel(QXPanel5, "QXPanel6", 0, 462, 244);
    int y = 8;
    CostLabel(QXPanel6, "Typ nemovitosti:", 8, y + 2);
    TypNemovitostiSelection = Selection(QXPanel6, "TypNemovitostiSelection", "Typ nemovitosti", 120, y, 250, itDWord);
    y += kRow;
    CostLabel(QXPanel6, "Vyhledávat ve:"_cz, 8, y + 2);
    VyhledavatSelection = Selection(QXPanel6, "VyhledavatSelection", "Typ vyhledavani", 120, y, 330, itDWord);
    y += kRow;
    CostLabel(QXPanel6, "Za období:"_cz, 8, y + 2);
    DatumSelection = Selection(QXPanel6, "DatumSelection", "Typ obdobi", 120, y, 250, itDWord);
    y += kRow;
    DatumOdLabel = CostLabel(QXPanel6, "od:", 120, y + 2);
    QXStringEdit1 = Control<TQXStringEdit>(QXPanel6, "QXStringEdit1", "Datum od", 145, y, 90);
    DatumDoLabel = CostLabel(QXPanel6, "do:", 250, y + 2);
    QXStringEdit2 = Control<TQXStringEdit>(QXPanel6, "QXStringEdit2", "Datum do", 275, y, 90);
    y += kRow;
    KrajLabel = CostLabel(QXPanel6, "Kraj:", 8, y + 2);
    KrajSelection = Selection(QXPanel6, "KrajSelection", "Region", 120, y, 250, itByte);
    y += kRow;
    OkresLabel = CostLabel(QXPanel6, "Okres:", 8, y + 2);
    OkresSelection = Selection(QXPanel6, "OkresSelection", "Okres", 120, y, 250, itByte);
    y += kRow;
    ObecLabel = CostLabel(QXPanel6, "Obec:", 8, y + 2);
    ObecSelection = Selection(QXPanel6, "ObecSelection", "Obec", 120, y, 250, itDWord);
    y += kRow;
    KULabel = CostLabel(QXPanel6, "KU:", 8, y + 2);
    KUSelection = Selection(QXPanel6, "KUSelection", "KU", 120, y, 250, itDWord);
    y += kRow;
    UliceLabel = CostLabel(QXPanel6, "Ulice:", 8, y + 2);
    UliceEdit = Control<TQXStringEdit>(QXPanel6, "UliceEdit", "Ulice", 120, y, 250);
    y += kRow;
    CPLabel = CostLabel(QXPanel6, "č. p.:"_cz, 8, y + 2);
    CPEdit = Control<TQXStringEdit>(QXPanel6, "CPEdit", "CP", 50, y, 60);
    COLabel = CostLabel(QXPanel6, "č. o.:"_cz, 120, y + 2);
    COEdit = Control<TQXStringEdit>(QXPanel6, "COEdit", "CO", 160, y, 60);
    VzdalenostLabel = CostLabel(QXPanel6, "Vzdálenost:"_cz, 235, y + 2);
    VzdalenostDoubleEdit = Control<TQXDoubleEdit>(QXPanel6, "VzdalenostDoubleEdit", "Vzdalenost", 310, y, 70);
    MetryLabel = CostLabel(QXPanel6, "m", 385, y + 2);

    // attributes: four panels stacked by LayoutAttributes
    QXPanel7 = CostPanel(QXPanel5, "QXPanel7", 0, 470, 244);
    QXPanel7->move(466, 0);
    QXPanel4 = CostPanel(QXPanel7, "QXPanel4", 0, 470, 5 * kRow + 8);
    y = 8;
    CostLabel(QXPanel4, "Druh nemovitosti:", 8, y + 2);
    DruhSelection = Selection(QXPanel4, "DruhSelection", "Druh nemovitosti", 150, y, 300, itDWord);
    y += kRow;
    KonstrukceLabel = CostLabel(QXPanel4, "Konstrukce:", 8, y + 2);
    KonstrukceSelection = Selection(QXPanel4, "KonstrukceSelection", "Konstrukce", 150, y, 300, itDWord);
    y += kRow;
    StavLabel = CostLabel(QXPanel4, "Stav:", 8, y + 2);
    StavSelection = Selection(QXPanel4, "StavSelection", "Stav", 150, y, 300, itDWord);
    y += kRow;
    QXLabel9 = CostLabel(QXPanel4, "Užitná plocha:"_cz, 8, y + 2, 140);
    UPlochaDoubleEdit = Control<TQXDoubleEdit>(QXPanel4, "UPlochaDoubleEdit", "UPlocha", 150, y, 100);
    y += kRow;
    QXLabel12 = CostLabel(QXPanel4, "Zastavěná plocha:"_cz, 8, y + 2, 140);
    ZPlochaDoubleEdit = Control<TQXDoubleEdit>(QXPanel4, "ZPlochaDoubleEdit", "ZPlocha", 150, y, 100);
    PPlochaPanel = CostPanel(QXPanel7, "PPlochaPanel", 0, 470, kRow + 4);
    CostLabel(PPlochaPanel, "Plocha pozemku:", 8, 4, 140);
    PPlochaDoubleEdit = Control<TQXDoubleEdit>(PPlochaPanel, "PPlochaDoubleEdit", "PPlocha", 150, 2, 100);
    PocetPanel = CostPanel(QXPanel7, "PocetPanel", 0, 470, kRow + 4);
    QXLabel14 = CostLabel(PocetPanel, "Počet bytů:"_cz, 8, 4, 140);
    PocetIntEdit = Control<TQXIntEdit>(PocetPanel, "PocetIntEdit", "Pocet", 150, 2, 100);
    PocetIntEdit->IntType = itDWord;
    PocetIntEdit->allowedNaN = true;
    SitePanel = CostPanel(QXPanel7, "SitePanel", 0, 470, 2 * kRow + 8);
    CostLabel(SitePanel, "Napojení na veř. sítě:"_cz, 8, 4, 140);
    static const char *const kNetworks[6] = {"voda", "kanalizace", "plyn", "elektro", "telefon", "zpevněný příjezd"_cz};
    for (int bit = 0; bit < 6; ++bit) {
        auto *c = new TQXCheckBox(SitePanel, "Pripojky");
        c->BitNr = bit;
        c->setObjectName(QStringLiteral("SiteCheck%1").arg(bit));
        c->setText(ToQString(kNetworks[bit]));
        c->setGeometry(140 + (bit % 3) * 100, 4 + (bit / 3) * kRow, bit % 3 == 2 ? 130 : 100, 20);
        SiteCheck[bit] = c;
    }

    SearchButton = new QPushButton(ToQString("Najít vhodné nemovitosti dle zadaných parametrů"_cz), QXPanel5);
    SearchButton->setObjectName(QStringLiteral("SearchButton"));
    SearchButton->setGeometry((938 - 479) / 2, 246, 479, 30);

    QXSheet1 = NewListSheet(this, "QXSheet1", "Seznam");
    QXSheet1->SetShowExtraLine(false);
    QXSheet1->AutoWidth = false;
    QXSheet1->AutoHeight = false;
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

    // the fixed lists
    TypNemovitostiSelection->SetParams(DpnPropertyTypeSelItems(false));
    VyhledavatSelection->SetParams(DpnSearchRangeSelItems(IsDpnLocalStore()));
    DatumSelection->SetParams(DpnPeriodSelItems());
    KonstrukceSelection->SetParams(DpnConstructionSelItems());
    StavSelection->SetParams(DpnTechnicalStateSelItems());
    DruhSelection->SetParams(DpnKindSelItems(1));
    // the place tables of the values the request brings, built when first shown
    KrajSelection->OnSetParams = [this](TQXSelection *) { InstallPlaces(KrajSelection, FRegions, Places(0), false); };
    OkresSelection->OnSetParams = [this](TQXSelection *) { InstallPlaces(OkresSelection, FDistricts, Places(1), false); };
    ObecSelection->OnSetParams = [this](TQXSelection *) { InstallPlaces(ObecSelection, FMunicipalities, Places(2), false); };
    KUSelection->OnSetParams = [this](TQXSelection *) { InstallPlaces(KUSelection, FAreas, Places(3), true); };

    TypNemovitostiSelection->OnChangeData = [this](TQXSelection *, int64_t, bool fromLoad) {
        if (!fromLoad)
            TypNemovitostiSelectionChangeData();
    };
    VyhledavatSelection->OnChangeData = [this](TQXSelection *, int64_t, bool fromLoad) {
        if (fromLoad)
            ApplyRange();
        else
            VyhledavatSelectionChangeData();
    };
    DatumSelection->OnChangeData = [this](TQXSelection *, int64_t, bool fromLoad) {
        if (fromLoad)
            Show({DatumOdLabel, DatumDoLabel, QXStringEdit1, QXStringEdit2}, GetData() && GetData()->GetDword("Typ obdobi") == 4);
        else
            DatumSelectionChangeData();
    };
    KrajSelection->OnChangeData = [this](TQXSelection *, int64_t, bool fromLoad) {
        if (!fromLoad)
            KrajSelectionChangeData();
    };
    OkresSelection->OnChangeData = [this](TQXSelection *, int64_t, bool fromLoad) {
        if (!fromLoad)
            OkresSelectionChangeData();
    };
    ObecSelection->OnChangeData = [this](TQXSelection *, int64_t, bool fromLoad) {
        if (!fromLoad)
            ObecSelectionChangeData();
    };

    QXSheet1->OnCellSetImage = [this](TQXSheet *, int32_t line, int32_t, QPixmap &image) {
        TQXDataObject *r = QXSheet1->GetRowDataObject(line);
        TQXFile *file = r ? r->GetFile("Main minifoto") : nullptr;
        if (file && file->GetSize() > 0) {
            TMemoryStream &bytes = file->GetFile();
            image.loadFromData(reinterpret_cast<const uchar *>(bytes.Memory()), static_cast<uint32_t>(bytes.Size()));
        }
    };
    TQXSheetEvents &events = QXSheet1->Events();
    events.OnButtonClick = [this](TQXSheet *, int32_t line, int32_t, const TQXString &) { QXSheet1ButtonClick(line); };
    events.OnCanInsertLine = [](TQXSheet *, int32_t, bool &can) { can = false; };
    events.OnCanDeleteLine = [](TQXSheet *, int32_t, bool &can) { can = false; };

    connect(SearchButton, &QPushButton::clicked, this, &TFDBPorovTrhSearch::SearchButtonClick);
    connect(OKButton, &QPushButton::clicked, this, &TFDBPorovTrhSearch::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TFDBPorovTrhSearch::CancelButtonClick);

    LayoutAttributes();
    ApplyRange();
    if (TQXDataObject *d = GetData())
        Show({DatumOdLabel, DatumDoLabel, QXStringEdit1, QXStringEdit2}, d->GetDword("Typ obdobi") == 4);
}

TFDBPorovTrhSearch::~TFDBPorovTrhSearch() = default;

ILexikon *TFDBPorovTrhSearch::Lexicon()
{
    if (TQXReview *review = GetOwnerReview(this); review && review->Lexicon)
        return review->Lexicon.get();
    try {
        return &EnsureDataModuleDPN().Lexikon1();
    } catch (const std::exception &) {
        // no lexicon: the place selectors stay empty
        return nullptr;
    }
}

void TFDBPorovTrhSearch::InstallPlaces(TQXSelection *selection, std::unique_ptr<TPlaceTable> &slot,
                                       std::vector<TLexikonItem> items, bool unassigned)
{
    auto table = std::make_unique<TPlaceTable>();
    table->Items = std::move(items);
    table->Texts.reserve(table->Items.size());
    for (const TLexikonItem &item : table->Items) {
        table->Texts.push_back(item.Text.ToAnsiString());
    }
    for (size_t i = 0; i < table->Items.size(); ++i)
        table->Pairs.push_back({table->Texts[i].c_str(), table->Items[i].Code});
    table->Pairs.push_back({nullptr, 0});
    table->Table = unassigned ? MakeSelItemsWithUnassigned(table->Pairs.data()) : MakeSelItems(table->Pairs.data());
    selection->SetParams(table->Table.get());
    // the old table goes only once the selector shows the new one
    slot = std::move(table);
}

void TFDBPorovTrhSearch::TakeFirst(TQXSelection *selection)
{
    const SelItem *table = selection->Params();
    int64_t first = table && table[0].id != SEL_TABLE_END ? table[0].id : -1;
    if (first == -1)
        first = selection->GetFirstId();
    selection->SetData(&first, sopUser);
}

std::vector<TLexikonItem> TFDBPorovTrhSearch::Places(int level)
{
    ILexikon *lexicon = Lexicon();
    TQXDataObject *d = GetData();
    if (!lexicon || (level > 0 && !d))
        return {};
    switch (level) {
    case 0: return lexicon->GetKraje();
    case 1: return lexicon->GetOkresy(d->GetByte("Region"));
    case 2: return lexicon->GetObce(d->GetByte("Region"), d->GetByte("Okres"));
    default: return lexicon->GetKUForObec(d->GetDword("Obec"));
    }
}

void TFDBPorovTrhSearch::KrajSelectionChangeData()
{
    if (!GetData())
        return;
    InstallPlaces(OkresSelection, FDistricts, Places(1), false);
    TakeFirst(OkresSelection);
}

void TFDBPorovTrhSearch::OkresSelectionChangeData()
{
    if (!GetData())
        return;
    InstallPlaces(ObecSelection, FMunicipalities, Places(2), false);
    TakeFirst(ObecSelection);
}

void TFDBPorovTrhSearch::ObecSelectionChangeData()
{
    if (!GetData())
        return;
    InstallPlaces(KUSelection, FAreas, Places(3), false);
    TakeFirst(KUSelection);
}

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
    if (look.Count != TDpnAttributeLook::Unchanged)
        PocetPanel->setVisible(look.Count == TDpnAttributeLook::Shown);
    if (look.CountLabel)
        QXLabel14->setText(ToQString(look.CountLabel));
    SitePanel->setVisible(true);
    // the panels keep their order, each visible one right under the one before
    int top = 0;
    for (TQXPanel *panel : {QXPanel4, PPlochaPanel, PocetPanel, SitePanel})
        if (!panel->isHidden()) {
            panel->move(0, top);
            top += panel->height();
        }
    DruhSelection->GetData();
}

void TFDBPorovTrhSearch::ApplyRange()
{
    TQXDataObject *d = GetData();
    const TDpnPlaceLook look = DpnPlaceLook(d ? d->GetDword("Typ vyhledavani") : 0);
    Enable({KrajLabel, KrajSelection}, look.Kraj);
    Enable({OkresLabel, OkresSelection}, look.Okres);
    Enable({ObecLabel, ObecSelection}, look.Obec);
    Enable({KULabel, KUSelection}, look.KU);
    Show({UliceLabel, UliceEdit, CPLabel, CPEdit, COLabel, COEdit, VzdalenostLabel, VzdalenostDoubleEdit, MetryLabel},
         look.Street);
}

void TFDBPorovTrhSearch::ReloadSheet()
{
    QXSheet1->RecreateSheet();
    QXSheet1->GetData();
}

void TFDBPorovTrhSearch::ClearResults()
{
    if (TQXDataObject *d = GetData())
        EmptyDpnResults(*d);
    ReloadSheet();
}

void TFDBPorovTrhSearch::TypNemovitostiSelectionChangeData()
{
    ClearResults();
    LayoutAttributes();
}

void TFDBPorovTrhSearch::VyhledavatSelectionChangeData()
{
    ClearResults();
    ApplyRange();
}

void TFDBPorovTrhSearch::DatumSelectionChangeData()
{
    ClearResults();
    TQXDataObject *d = GetData();
    Show({DatumOdLabel, DatumDoLabel, QXStringEdit1, QXStringEdit2}, d && d->GetDword("Typ obdobi") == 4);
}

void TFDBPorovTrhSearch::SearchButtonClick()
{
    TQXDataObject *d = GetData();
    if (!d)
        return;
    EnsureDataModuleDPN();
    ClearResults();
    if (IsDpnLocalStore()) {
        // the user sees that the search ran, however fast the store answers
        std::unique_ptr<IDpnWaitWindow> wait = NewDpnWaitWindow();
        ShowDpnWaitModalTimed(*wait, 400, 800);
    }
    RunDpnSearch(*d);
    ReloadSheet();
}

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

void TFDBPorovTrhSearch::OKButtonClick()
{
    if (TQXDataObject *d = GetData())
        AttachDpnDetails(*d);
    CloseWindow();
}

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

void ShowDpnSearch(TQXDataObject &search)
{
    // the rows of the last search were taken over by its caller
    FreeDpnSearchResults();
    SetNextFormData(&search, nullptr);
    std::unique_ptr<TFDBPorovTrhSearch> window(CreateForm<TFDBPorovTrhSearch>(QApplication::activeWindow()));
    window->exec();
}

void FreeSearchResultsAtEnd()
{
    FreeDpnSearchResults();
}

}  // namespace

void RegisterDpnSearchWindows()
{
    TComparablesDatabase db = ComparablesDatabase().Get();
    db.NewSearch = &NewDpnSearch;
    db.ShowSearch = &ShowDpnSearch;
    ComparablesDatabase().Set(db);
    AddOnce<void (*)()>(ShellRegistry().SaveUserData, &FreeSearchResultsAtEnd);
}
