#include "MBQRekapitulace.h"
#include "RisksPage.h"

#include "BankControls.h"
#include "Cp1250.h"
#include "DevelopRecalc.h"
#include "MBQRizika.h"
#include "MCenoveUkazatele.h"
#include "QXCheckBox.h"
#include "QXChoiceValues.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXList.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXSelection.h"
#include "QXSheet.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

namespace {

using RP = TBQRecapPanel;

constexpr int kRecapWidth = 760;
constexpr int kRecapCaption = 300;
constexpr int kRecapCurrentX = 310;
constexpr int kRecapFutureX = 480;
constexpr int kRecapRow = 24;
constexpr uint16_t kRecapContext = 407;

constexpr SelItem kRecapSaleability[] = {
    {0, "prodejná do 6 měsíců"_cz, nullptr, -1},
    {1, "prodejná od 6 do 12 měsíců"_cz, nullptr, -1},
    {2, "prodejná nad 1 rok"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

TQXDoubleEdit *RecapAmount(QWidget *parent, const std::string &item, int x, int y, bool readOnly,
                      std::vector<QWidget *> *group = nullptr)
{
    auto *edit = new TQXDoubleEdit(parent, item.c_str());
    edit->setObjectName(ToQString(item.c_str()));
    edit->setGeometry(x, y, 130, 20);
    if (readOnly) {
        edit->ReadOnly = true;
        edit->setReadOnly(true);
    }
    QLabel *unit = BankLabel(parent, "Kč"_cz, x + 134, y, 24);
    unit->setObjectName(edit->objectName() + QStringLiteral(" unit"));
    if (group) {
        group->push_back(edit);
        group->push_back(unit);
    }
    return edit;
}

// An amount and its "Kč" together.
void ShowAmount(TQXDoubleEdit *edit, bool shown)
{
    edit->setVisible(shown);
    if (auto *unit = edit->parentWidget()->findChild<QLabel *>(edit->objectName() + QStringLiteral(" unit"),
                                                               Qt::FindDirectChildrenOnly))
        unit->setVisible(shown);
}

TQXRichText *RecapRichText(QWidget *parent, const char *item, int y, int height)
{
    auto *text = new TQXRichText(parent, item);
    text->setObjectName(ToQString(item));
    text->setProperty("Context", kRecapContext);
    text->setGeometry(8, y, kRecapWidth - 16, height);
    return text;
}

struct TRecapColumn {
    const char *Caption;
    const char *Item;
    TGridColumnType Type;
    int Width;
};

// A sheet of the columns whose lines are the list's as they stand: none added or deleted.
template <std::size_t N> TQXSheet *RecapSheet(QWidget *parent, const std::string &list, const TRecapColumn (&columns)[N])
{
    auto *sheet = new TQXSheet(parent, list.c_str());
    for (const TRecapColumn &c : columns) {
        TGridColumn &column = sheet->Columns().Add();
        column.Caption = c.Caption;
        column.Reference = c.Item;
        column.ColumnType = c.Type;
        column.SetWidth(c.Width);
    }
    sheet->SetShowExtraLine(false);
    sheet->Events().OnCanInsertLine = [](TQXSheet *, int32_t, bool &can) { can = false; };
    sheet->Events().OnCanDeleteLine = [](TQXSheet *, int32_t, bool &can) { can = false; };
    return sheet;
}

TQXSheet *RecapUnitSheet(QWidget *parent, const std::string &list, const char *numberCaption)
{
    const TRecapColumn columns[] = {
        {"Objekt", "Objekt", gctStatic, 60},
        {numberCaption, "Cislo", gctStatic, 60},
        {"Podlaží"_cz, "Podlazi", gctStatic, 50},
        {"Plocha", "Upravena plocha", gctStatic, 60},
        {"Věcná hodnota SS"_cz, "VHS", gctStatic, 80},
        {"Věcná hodnota BS"_cz, "VHB", gctStatic, 80},
        {"Porovnávací hodnota"_cz, "UC", gctStatic, 80},
        {"Výnosová hodnota"_cz, "CV", gctStatic, 80},
        {"VZ", "VZ", gctCheck, 30},
        {"Kupní cena"_cz, "KupniCena", gctEdit, 80},
        {"Obvyklá cena SS"_cz, "OCS", gctEdit, 80},
        {"OC bez DPH", "OCSDPH", gctStatic, 80},
        {"Obvyklá cena BS"_cz, "OCB", gctEdit, 80},
        {"OCB bez DPH", "OCBDPH", gctStatic, 80},
    };
    TQXSheet *sheet = RecapSheet(parent, list, columns);
    // garages have no adjusted area
    if (list.ends_with("Garaze"))
        sheet->Columns()[3]->Reference = "Plocha";
    return sheet;
}

}  // namespace

TFBQRekapitulace::TFBQRekapitulace(QWidget *owner, bool futurePage)
    : TQXFrame(owner), UnitOverviewPrefix(futurePage ? "Přehled jednotek BS"_cz : "Přehled jednotek"_cz),
      IsFuturePage(futurePage)
{
    setObjectName(QStringLiteral("FBQRekapitulace"));
    resize(kRecapWidth, 900);
    ValueBody = new QWidget(this);
    ValueBody->setObjectName(QStringLiteral("ValueBody"));
    const auto panel = [this](RP p, int rows) {
        auto *w = new QWidget(ValueBody);
        w->resize(kRecapWidth, rows * kRecapRow + 4);
        Panels[static_cast<std::size_t>(p)] = w;
        return w;
    };
    // a caption with the current and the future value of the item
    const auto pair = [this](QWidget *parent, int row, const char *caption, const char *item, bool readOnly = true) {
        BankLabel(parent, caption, 8, row * kRecapRow, kRecapCaption - 8);
        TQXDoubleEdit *current = RecapAmount(parent, std::string(item) + " SS", kRecapCurrentX, row * kRecapRow, readOnly);
        TQXDoubleEdit *future = RecapAmount(parent, std::string(item) + " BS", kRecapFutureX, row * kRecapRow, readOnly, &FutureWidgets);
        return std::make_pair(current, future);
    };

    QWidget *w = panel(RP::StateHeaders, 1);
    BankLabel(w, "Současný stav:"_cz, kRecapCurrentX, 0, 160, true);
    FutureWidgets.push_back(BankLabel(w, "Budoucí stav:"_cz, kRecapFutureX, 0, 160, true));
    w = panel(RP::Cost, 4);
    pair(w, 0, "Věcná hodnota stavby:"_cz, "Vecna stav");
    pair(w, 1, "Věcná hodnota pozemku:"_cz, "Vecna poz");
    pair(w, 2, "Věcná hodnota příslušenství:"_cz, "Vecna prisl");
    pair(w, 3, "Věcná hodnota:"_cz, "Vecna celkem");
    w = panel(RP::Reproduction, 1);
    pair(w, 0, "Reprodukční hodnota:"_cz, "Reprodukcni");
    w = panel(RP::ReproductionDetail, 2);
    pair(w, 0, "Reprodukční hodnota hlavní stavby:"_cz, "Reprodukcni stavby");
    pair(w, 1, "Reprodukční hodnota ost. staveb:"_cz, "Reprodukcni ostatni");
    w = panel(RP::Comparison, 1);
    pair(w, 0, "Porovnávací hodnota:"_cz, "Porovnavaci");
    w = panel(RP::Income, 1);
    pair(w, 0, "Výnosová hodnota:"_cz, "Vynosova");
    w = panel(RP::LandAndOthers, 2);
    BankLabel(w, "Porovnávací hodnota pozemku:"_cz, 8, 0, kRecapCaption - 8);
    RecapAmount(w, "Vecna poz SS", kRecapCurrentX, 0, true);
    RecapAmount(w, "Vecna poz BS", kRecapFutureX, 0, true, &FutureWidgets);
    BankLabel(w, "Věcná hodnota ostatních staveb:"_cz, 8, kRecapRow, kRecapCaption - 8);
    RecapAmount(w, "Vecna prisl SS", kRecapCurrentX, kRecapRow, true);
    RecapAmount(w, "Vecna prisl BS", kRecapFutureX, kRecapRow, true, &FutureWidgets);
    w = panel(RP::UsualPrice, 2);
    std::tie(CurrentPriceEdit, FuturePriceEdit) = pair(w, 0, "Obvyklá cena:"_cz, "Obvykla cena", false);
    CurrentPriceEdit->OnChangeData = [this](TQXDoubleEdit *, double, bool fromLoad) {
        if (!fromLoad)
            UsualPriceChanged(false);
    };
    FuturePriceEdit->OnChangeData = [this](TQXDoubleEdit *, double, bool fromLoad) {
        if (!fromLoad)
            UsualPriceChanged(true);
    };
    BankLabel(w, "Prodejnost nemovitosti:"_cz, 8, kRecapRow, kRecapCaption - 8);
    auto *saleability = new TQXSelection(w, "Prodejnost");
    saleability->IntType = itDWord;
    saleability->AutoWidth = false;
    saleability->setGeometry(kRecapCurrentX, kRecapRow, 250, 20);
    saleability->OnSetParams = [](TQXSelection *s) { s->SetParams(kRecapSaleability); };
    w = panel(RP::MinimalPrice, 1);
    BankLabel(w, "Minimální cena v rekonstrukci:"_cz, 8, 0, kRecapCaption - 8);
    RecapAmount(w, "Obvykla cena min", kRecapCurrentX, 0, false);

    auto *purchase = new QWidget(ValueBody);
    purchase->resize(kRecapWidth, 126);
    BankLabel(purchase, "Vyhodnocení kupní ceny"_cz, 8, 0, 300, true);
    RecapRichText(purchase, "Vyhodnoceni kupni ceny", 22, 70);
    BankLabel(purchase, "Kupní cena:"_cz, 8, 96, kRecapCaption - 8);
    RecapAmount(purchase, "Kupni cena", kRecapCurrentX, 96, false)->MaxValue = 2000000000;
    auto *comment = new QWidget(ValueBody);
    comment->resize(kRecapWidth, 120);
    BankLabel(comment, "Komentář ke stanovení ceny obvyklé posuzovaných nemovitostí a vhodnosti zástavy"_cz, 8, 0,
              kRecapWidth - 60, true);
    RecapRichText(comment, "Zduvodneni ceny", 22, 94);
    ConditionsPicture = new QToolButton(comment);
    ConditionsPicture->setObjectName(QStringLiteral("ConditionsPicture"));
    ConditionsPicture->setText(QStringLiteral("i"));
    ConditionsPicture->setToolTip(ToQString("Podmínky platnosti tržní hodnoty"_cz));
    ConditionsPicture->setGeometry(kRecapWidth - 30, 0, 22, 22);
    connect(ConditionsPicture, &QToolButton::clicked, this, [this] { ShowConditions(); });

    w = panel(RP::Investment, 10);
    BankLabel(w, "Vklad investic do nemovitosti:"_cz, 8, 0, kRecapCaption - 8);
    RecapAmount(w, "Investice SS", kRecapCurrentX, 0, true);
    Indicators = new TFCenoveUkazatele(this, w);
    Indicators->move(0, kRecapRow + 4);

    w = panel(RP::SectionSheets, 9);
    auto *sections = new QTabWidget(w);
    sections->setObjectName(QStringLiteral("SectionTabs"));
    sections->setGeometry(4, 0, kRecapWidth - 8, 9 * kRecapRow);
    for (const char *state : {"SS", "BS"}) {
        auto *tab = new QWidget;
        const TRecapColumn columns[] = {
            {"Název části"_cz, "Název části"_cz, gctStatic, 140},
            {"VH hlavních staveb"_cz, "Věcná hodnota stavby"_cz, gctEdit, 90},
            {"VH ostatních staveb"_cz, "Věcná hodnota ostatni stavby"_cz, gctEdit, 90},
            {"Hodnota pozemků"_cz, "Hodnota pozemku", gctEdit, 90},
            {"Věcná hodnota"_cz, "Věcná hodnota"_cz, gctStatic, 90},
            {"Porovnávací hodnota"_cz, "Porovnávací hodnota"_cz, gctStatic, 90},
            {"Výnosová hodnota"_cz, "Výnosová hodnota"_cz, gctStatic, 90},
        };
        TQXSheet *sheet = RecapSheet(tab, std::string("Rekapitulace.") + state, columns);
        sheet->Events().OnDataChanged = [this](TQXSheet *, int32_t, int32_t, const TQXString &) {
            if (Layout.UnitSums)
                UpdateUnitSums();
        };
        sheet->setGeometry(4, 4, kRecapWidth - 24, 100);
        const std::string manual = std::string("Rekapitulace.Manuální součty "_cz) + state;
        auto *box = new TQXCheckBox(tab, manual.c_str());
        box->setText(ToQString("Zadat součty cen manuálně"_cz));
        box->setGeometry(4, 108, 250, 20);
        std::vector<TQXDoubleEdit *> totals;
        int i = 0;
        for (const char *item : {"Vecna stav", "Vecna prisl", "Vecna poz", "Vecna celkem", "Porovnavaci", "Vynosova"}) {
            TQXDoubleEdit *edit = RecapAmount(tab, std::string(item) + " " + state, 4 + (i % 3) * 240, 132 + (i / 3) * kRecapRow, false);
            totals.push_back(edit);
            ++i;
        }
        box->OnChangeData = [totals](TQXCheckBox *, bool manual, bool) {
            for (TQXDoubleEdit *e : totals)
                e->setEnabled(manual);
        };
        sections->addTab(tab, ToQString(std::string(state) == "SS" ? "Současný stav"_cz : "Budoucí stav"_cz));
    }

    w = panel(RP::Summary, 4);
    BankLabel(w, "Současný stav:"_cz, kRecapCurrentX, 0, 160, true);
    FutureWidgets.push_back(BankLabel(w, "Budoucí stav:"_cz, kRecapFutureX, 0, 160, true));
    pair(w, 1, "Věcná hodnota:"_cz, "Vecna celkem");
    pair(w, 2, "Porovnávací hodnota:"_cz, "Porovnavaci");
    pair(w, 3, "Výnosová hodnota:"_cz, "Vynosova");
    w = panel(RP::StatedPrice, 2);
    BankLabel(w, "Stanovená obvyklá cena:"_cz, 8, 0, kRecapCaption - 8);
    StatedPriceEdit = RecapAmount(w, "Obvykla cena SS", kRecapCurrentX, 0, false);
    StatedPriceEdit->OnValidate = [this](TQXDoubleEdit *, double value, TQXString &message, bool &result) {
        const double found = GetData() ? GetData()->GetDouble("Summa OCS") : NAN;
        if (std::isnan(found) || value > found + 1) {
            message = "Stanovená obvyklá cena nesmí být větší než zjištěná cena obvyklá."_cz;
            result = false;
        }
    };
    BankLabel(w, "Zjištěná obvyklá cena:"_cz, 8, kRecapRow, kRecapCaption - 8);
    RecapAmount(w, "Summa OCS", kRecapCurrentX, kRecapRow, true);
    Panels[static_cast<std::size_t>(RP::FutureSheet)] = sections->widget(1);

    // the unit body
    UnitBody = new QTabWidget(this);
    UnitBody->setObjectName(QStringLiteral("UnitBody"));
    const char *numbers[] = {"Číslo bytu"_cz, "Č. jednotky"_cz, "Č. garáže"_cz};
    const char *tabs[] = {"Bytové prostory"_cz, "Nebytové prostory"_cz, "Garážová stání"_cz};
    for (int i = 0; i < 3; ++i) {
        const auto list = static_cast<TBQUnitList>(i);
        auto *tab = new QWidget;
        BankLabel(tab, "Oceňované nemovitosti"_cz, 8, 4, 300, true);
        TQXSheet *sheet = RecapUnitSheet(tab, std::string(UnitOverviewPrefix) + "." + BQUnitListName(list), numbers[i]);
        sheet->setObjectName(QStringLiteral("RecapUnitSheet%1").arg(i));
        sheet->setGeometry(4, 26, 1000, 300);
        sheet->Events().OnDataChanged = [this, list](TQXSheet *, int32_t row, int32_t col, const TQXString &) {
            UnitEdited(list, row, col);
        };
        const auto action = [&](const char *caption, TBQPriceSource source) {
            auto *a = new QAction(ToQString(caption), sheet);
            connect(a, &QAction::triggered, this, [this, list, source] { SetPriceBySource(list, source); });
            sheet->addAction(a);
        };
        if (list != TBQUnitList::Flats)
            action("Nastavit obvyklou cenu podle věcné hodnoty"_cz, TBQPriceSource::Cost);
        if (list == TBQUnitList::Flats)
            action("Nastavit obvyklou cenu podle výnosové hodnoty"_cz, TBQPriceSource::Income);
        action("Nastavit obvyklou cenu podle porovnávací hodnoty"_cz, TBQPriceSource::Comparison);
        if (list != TBQUnitList::Flats)
            action("Nastavit obvyklou cenu podle výnosové hodnoty"_cz, TBQPriceSource::Income);
        sheet->setContextMenuPolicy(Qt::ActionsContextMenu);
        UnitSheets[static_cast<std::size_t>(i)] = sheet;
        BankLabel(tab, "VZ - vhodná zástava, OCS - obvyklá cena stávajícím, OCB - obvyklá cena budoucí"_cz, 8, 332, 700);
        auto *income = new QPushButton(ToQString("Nastavit OC podle výnosové hodnoty"_cz), tab);
        income->setGeometry(8, 356, 260, 24);
        connect(income, &QPushButton::clicked, this, [this, list] { SetPriceBySource(list, TBQPriceSource::Income); });
        auto *comparative = new QPushButton(ToQString("Nastavit OC podle porovnávací hodnoty"_cz), tab);
        comparative->setGeometry(8, 356, 260, 24);
        comparative->hide();
        connect(comparative, &QPushButton::clicked, this,
                [this, list] { SetPriceBySource(list, TBQPriceSource::Comparison); });
        auto *automatic = new QPushButton(ToQString("Nastavit obvyklou cenu automaticky"_cz), tab);
        automatic->setObjectName(QStringLiteral("Automatic%1").arg(i));
        automatic->setGeometry(276, 356, 260, 24);
        connect(automatic, &QPushButton::clicked, this, [this, list] { SetPriceAutomatically(list); });
        UnitBody->addTab(tab, ToQString(tabs[i]));
    }

    auto *develop = new QWidget;
    const TRecapColumn developColumns[] = {
        {"Název RD"_cz, "Nazev", gctStatic, 90},
        {"Věcná hodnota"_cz, "VEH", gctStatic, 80},
        {"Porovnávací hod."_cz, "POH", gctStatic, 80},
        {"Výnosová hod."_cz, "VYH", gctStatic, 80},
        {"Koeficient", "Koeficient Stavba", gctEdit, 60},
        {"OC stavby", "OC Stavba BS", gctStatic, 80},
        {"Pozemek p.č."_cz, "PC", gctStatic, 70},
        {"Cena pozemku", "Cena pozemku", gctStatic, 80},
        {"Koeficient", "Koeficient Pozemek", gctEdit, 60},
        {"OC pozemku", "OC Pozemek", gctStatic, 80},
        {"Hodnota celkem", "OC", gctStatic, 80},
        {"Koeficient", "Koeficient", gctEdit, 60},
        {"Obvyklá cena s DPH"_cz, "OCB", gctStatic, 90},
        {"Obvyklá cena bez DPH"_cz, "OCB bez DPH", gctStatic, 90},
        {"Rozestavěnost"_cz, "Rozestavenost", gctStatic, 70},
        {"Obvyklá cena SS s DPH"_cz, "OCS", gctStatic, 90},
        {"Obvyklá cena SS bez DPH"_cz, "OCS bez DPH", gctStatic, 90},
    };
    DevelopSheet = RecapSheet(develop, "Develop.Souhrn", developColumns);
    DevelopSheet->setObjectName(QStringLiteral("DevelopSheet"));
    for (int c : {4, 8, 11})
        DevelopSheet->Columns()[c]->DblDecimalPlaces = 2;
    DevelopSheet->Events().OnDataChanged = [this](TQXSheet *, int32_t row, int32_t col, const TQXString &) {
        DevelopEdited(row, col);
    };
    DevelopSheet->setGeometry(4, 4, 1300, 300);
    const struct {
        const char *Caption;
        const char *Items[2];
    } developTotals[] = {
        {"Celkem stavby:", {"Develop.Celkem stavby BS", nullptr}},
        {"Celkem pozemky:", {"Develop.Celkem pozemky", nullptr}},
        {"OC celkem:", {"Develop.Celkem OCB", "Develop.Celkem OCB bez DPH"}},
        {"", {"Develop.Celkem OCS", "Develop.Celkem OCS bez DPH"}},
    };
    int y = 310;
    for (const auto &t : developTotals) {
        BankLabel(develop, t.Caption, 8, y, 150);
        for (int k = 0; k < 2; ++k)
            if (t.Items[k])
                DevelopTotals.push_back(RecapAmount(develop, t.Items[k], 160 + k * 180, y, true));
        y += kRecapRow;
    }
    DevelopReload = new QPushButton(ToQString("Načíst"_cz), develop);
    DevelopReload->setObjectName(QStringLiteral("DevelopReload"));
    DevelopReload->setGeometry(900, 310, 100, 24);
    DevelopReload->hide();
    connect(DevelopReload, &QPushButton::clicked, this, [this] { DevelopSheet->ReloadValue(); });
    UnitBody->addTab(develop, ToQString("Přehled rodinných domů a pozemků"_cz));

    auto *usual = new QWidget;
    BankLabel(usual, "Vyhodnocení kupní ceny a vhodnosti zástavy:"_cz, 8, 4, 400, true);
    BankLabel(usual, "Kupní cena:"_cz, 8, 30, 250);
    RecapAmount(usual, "Kupni cena", 260, 30, false)->MaxValue = 100000000;
    BankLabel(usual, "Obvyklá cena:"_cz, 8, 56, 250);
    TabCurrentPrice = RecapAmount(usual, futurePage ? "Obvykla cena BS" : "Obvykla cena SS", 260, 56, false);
    TabFuturePrice = RecapAmount(usual, "Obvykla cena BS", 440, 56, false);
    TabFuturePrice->OnValidate = [this](TQXDoubleEdit *, double value, TQXString &message, bool &result) {
        TQXDataObject *d = GetData();
        const double limit = d == nullptr ? 0
                             : Layout.Body == TBQRecapBody::Developer ? d->GetDouble("Develop.Celkem OCB")
                                                                     : d->GetDouble("Summa OCB");
        if (value > limit) {
            message = "Obvyklá cena bytového domu nesmí překročit součet obvyklých cen jednotek."_cz;
            result = false;
        }
    };
    TabSumCaption = BankLabel(usual, "Součet obvyklých cen jednotek:"_cz, 8, 82, 250);
    TabSumCurrent = RecapAmount(usual, futurePage ? "Summa OCB" : "Summa OCS", 260, 82, true);
    TabSumFuture = RecapAmount(usual, "Summa OCB", 440, 82, true);
    BankLabel(usual, "Komentář ke stanovení ceny obvyklé posuzovaných nemovitostí a vhodnosti zástavy:"_cz, 8, 110,
              700, true);
    RecapRichText(usual, "Zduvodneni ceny", 132, 120);
    TabMinimalRow = new QWidget(usual);
    TabMinimalRow->setGeometry(0, 258, kRecapWidth, kRecapRow);
    BankLabel(TabMinimalRow, "Minimální cena v rekonstrukci:"_cz, 8, 0, 250);
    TabMinimalPrice = RecapAmount(TabMinimalRow, "Obvykla cena min", 260, 0, false);
    if (!futurePage)
        TabMinimalRow->hide();
    UnitBody->addTab(usual, ToQString("Obvyklá cena"_cz));
}

TQXDataObject *TFBQRekapitulace::Overview()
{
    TQXDataObject *d = GetData();
    return d ? d->GetDataObject(UnitOverviewPrefix) : nullptr;
}

void TFBQRekapitulace::UpdateFrame(int32_t, int32_t param)
{
    TQXDataObject *d = GetData();
    if (d == nullptr)
        return;
    const uint32_t type = d->GetWord("Typ nemovitosti");
    Layout = MakeBQRecapitulationLayout(type, param, IsFuturePage, d->GetByte("Druh casti"));
    if (Layout.ClearPriceCap)
        CapCurrentPrice = false;
    ValueBody->setVisible(Layout.Body == TBQRecapBody::Values);
    UnitBody->setVisible(Layout.Body != TBQRecapBody::Values);
    for (int i = 0; i < 3; ++i)
        UnitBody->setTabVisible(i, Layout.Body == TBQRecapBody::Units);
    UnitBody->setTabVisible(3, Layout.Body == TBQRecapBody::Developer);
    if (Layout.Body == TBQRecapBody::Developer)
        UnitBody->setCurrentIndex(3);
    for (std::size_t p = 0; p < Panels.size(); ++p)
        if (Panels[p] && p != static_cast<std::size_t>(RP::FutureSheet))
            Panels[p]->setVisible(Layout.Shown[p]);
    if (auto *tabs = ValueBody->findChild<QTabWidget *>(QStringLiteral("SectionTabs")))
        tabs->setTabVisible(1, Layout.IsShown(RP::FutureSheet));
    for (QWidget *w : FutureWidgets)
        w->setVisible(Layout.IsShown(RP::FutureValues));
    // the unit sheets show one state
    for (TQXSheet *sheet : UnitSheets) {
        sheet->Columns()[4]->Caption = Layout.CurrentOnly ? "Věcná hodnota"_cz : "Věcná hodnota SS"_cz;
        sheet->Columns()[10]->Caption = Layout.CurrentOnly ? "Obvyklá cena"_cz : "Obvyklá cena SS"_cz;
        sheet->Columns()[11]->Caption = Layout.CurrentOnly ? "OC bez DPH" : "OC bez DPH";
        for (int c : {5, 12, 13})
            sheet->Columns()[c]->Visible = !Layout.CurrentOnly;
        sheet->RecreateSheet();
    }
    ShowAmount(TabFuturePrice, !Layout.CurrentOnly && !IsFuturePage);
    ShowAmount(TabSumFuture, !Layout.CurrentOnly && !IsFuturePage);
    // the usual price the indicators start from
    if (!Layout.Farmland) {
        d->SetDouble("JCZP Obvykla cena", d->GetDouble(Layout.CurrentOnly ? "Obvykla cena SS" : "Obvykla cena BS"));
        Indicators->setVisible(Layout.Indicators != TBQIndicatorMode::Hidden);
        if (Layout.Indicators != TBQIndicatorMode::Hidden)
            Indicators->SetMode(Layout.Indicators == TBQIndicatorMode::Units);
        Indicators->Recompute();
    } else {
        Indicators->hide();
    }
    if (Layout.UnitSums)
        UpdateUnitSums();
    if (Layout.Body == TBQRecapBody::Developer) {
        RecalcDevelopOverview(d);
        for (int c : {14, 15, 16})
            DevelopSheet->Columns()[c]->Visible = param != 0;
        ShowAmount(DevelopTotals[4], param != 0);
        ShowAmount(DevelopTotals[5], param != 0);
        DevelopSheet->RecreateSheet();
        DevelopSheet->ReloadValue();
        for (TQXDoubleEdit *e : DevelopTotals)
            e->ReloadValue();
        TabSumCaption->setText(ToQString("Součet obvyklých cen nemovitostí:"_cz));
        TabSumCurrent->Reference = "Develop.Celkem OCS";
        TabSumFuture->Reference = "Develop.Celkem OCB";
        TabSumCurrent->ReloadValue();
        TabSumFuture->ReloadValue();
    }
    Restack();
}

void TFBQRekapitulace::UpdateUnitSums()
{
    TQXDataObject *d = GetData();
    if (d == nullptr)
        return;
    const TBQUnitSums sums = UpdateBQUnitSums(*d, CapCurrentPrice);
    TabCurrentPrice->MaxValue = IsFuturePage ? sums.Future : TabFuturePrice->isVisibleTo(this) ? 100000000 : sums.Current;
    for (TQXDoubleEdit *e : {TabCurrentPrice, TabFuturePrice, TabSumCurrent, TabSumFuture, CurrentPriceEdit, FuturePriceEdit})
        e->ReloadValue();
}

void TFBQRekapitulace::UnitEdited(TBQUnitList list, int row, int col)
{
    TQXDataObject *overview = Overview();
    TQXSheet *sheet = UnitSheets[static_cast<std::size_t>(list)];
    if (overview && (col == 10 || col == 12))
        if (TQXDataObject *unit = sheet->GetRowDataObject(row)) {
            SetBQUnitNetPrice(*overview, list, *unit, col == 12);
            sheet->RepaintLine(row);
        }
    UpdateUnitSums();
}

void TFBQRekapitulace::SetPriceBySource(TBQUnitList list, TBQPriceSource source)
{
    TQXDataObject *overview = Overview();
    if (overview == nullptr)
        return;
    SetBQPricesBySource(*overview, list, source, GetData()->GetDword("Typ stavby"));
    UnitSheets[static_cast<std::size_t>(list)]->ReloadValue();
    UpdateUnitSums();
}

void TFBQRekapitulace::SetPriceAutomatically(TBQUnitList list)
{
    TQXDataObject *overview = Overview();
    if (overview == nullptr)
        return;
    SetBQPricesAutomatically(*overview, list, GetData()->GetDword("Typ stavby"));
    UnitSheets[static_cast<std::size_t>(list)]->ReloadValue();
    UpdateUnitSums();
}

void TFBQRekapitulace::DevelopEdited(int row, int col)
{
    TQXDataObject *d = GetData();
    TQXDataObject *develop = d ? d->GetDataObject("Develop") : nullptr;
    TQXDataObject *line = DevelopSheet->GetRowDataObject(row);
    if (develop == nullptr || line == nullptr)
        return;
    RecalcBQDevelopRow(*line, col, d->GetDouble("Rozestavenost"));
    DevelopSheet->RepaintLine(row);
    SumBQDevelopTotals(*develop);
    for (TQXDoubleEdit *e : DevelopTotals)
        e->ReloadValue();
    TabSumCurrent->ReloadValue();
    TabSumFuture->ReloadValue();
}

void TFBQRekapitulace::UsualPriceChanged(bool future)
{
    TQXDataObject *d = GetData();
    if (d == nullptr || future == Layout.CurrentOnly)
        return;
    d->SetDouble("JCZP Obvykla cena", d->GetDouble(future ? "Obvykla cena BS" : "Obvykla cena SS"));
    Indicators->Recompute();
}

void TFBQRekapitulace::ShowConditions()
{
    if (ShowBQConditionsWindow(this, BQConditionsSummaryTemplate))
        for (TQXRichText *text : findChildren<TQXRichText *>())
            if (text->Reference == "Zduvodneni ceny")
                text->ReloadValue();
}

void TFBQRekapitulace::Restack()
{
    QWidget *investment = Panels[static_cast<std::size_t>(RP::Investment)];
    investment->resize(kRecapWidth, Indicators->isHidden() ? kRecapRow + 4 : Indicators->y() + Indicators->height() + 4);
    int y = 4;
    for (QWidget *child : ValueBody->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isHidden())
            continue;
        child->move(0, y);
        y += child->height();
    }
    ValueBody->setGeometry(0, 0, kRecapWidth, y + 4);
    UnitBody->setGeometry(0, 0, std::max(width(), kRecapWidth), 560);
    const int height = Layout.Body == TBQRecapBody::Values ? y + 8 : 570;
    setMinimumHeight(height);
    resize(std::max(width(), kRecapWidth), height);
}

void TFBQRekapitulace::resizeEvent(QResizeEvent *event)
{
    TQXFrame::resizeEvent(event);
    UnitBody->resize(std::max(width(), kRecapWidth), UnitBody->height());
}

TQXComponent *CreateBQRekapitulacePage(TQXComponent *owner, TQXComponent *parent)
{
    auto *page = CreateFrame<TFBQRekapitulace>(dynamic_cast<QWidget *>(owner), false);
    page->setParent(dynamic_cast<QWidget *>(parent));
    return page;
}

TQXComponent *CreateBQRekapitulaceBSPage(TQXComponent *owner, TQXComponent *parent)
{
    auto *page = CreateFrame<TFBQRekapitulace>(dynamic_cast<QWidget *>(owner), true);
    page->setParent(dynamic_cast<QWidget *>(parent));
    return page;
}
