/*
 * Builds the recapitulation page of an appraisal and keeps its figures in step with the data. The
 * rows of amounts are described in constant tables and turned into panels stacked in one body,
 * while unit lists, the developer overview and the usual price are tabs of a second body.
 * UpdateFrame derives a layout from the property type, its parameter and the page's state, shows
 * the matching body, panels and columns, and stacks them last. Edits in the sheets go through the
 * calculation functions into the data, after which the dependent edits reload from it. The same
 * class serves the current and the future state, and the flag given at construction chooses items
 * and limits.
 */
#include "MBQRekapitulace.h"
#include "RisksPage.h"

#include "BankControls.h"
#include "CellTable.h"
#include "Cp1250.h"
#include "FrameContext.h"
#include "MBQRizika.h"
#include "MCenoveUkazatele.h"
#include "QXCheckBox.h"
#include "QXChoiceValues.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXList.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "ShellRegistry.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

namespace {

using RP = TBQRecapPanel;

constexpr int kRecapWidth = 760;
constexpr int kRecapCaption = 300;
constexpr int kRecapCurrentX = 310;
// This is more than a position: RecapRows recognises the widgets of the future column by exactly
// this x. A future amount placed elsewhere would not be hidden with the others.
constexpr int kRecapFutureX = 480;
constexpr int kRecapRow = 24;
// Shared by the rich texts' "Context" property and by the default text stored for them, so the two
// must stay the same.
constexpr uint16_t kRecapContext = 407;

// The first number of a line is the value stored in "Prodejnost". The table is handed over without
// a length, so the closing SEL_TABLE_END line has to stay last.
constexpr SelItem kRecapSaleability[] = {
    {0, "prodejná do 6 měsíců"_cz, nullptr, -1},
    {1, "prodejná od 6 do 12 měsíců"_cz, nullptr, -1},
    {2, "prodejná nad 1 rok"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

// The page's rows: amounts at a row's top, captions two lower, "Kč" right after the amount; straight
// on the page's panels, where the arrows and Tab find them as they always have.
constexpr TRowGrid RecapGrid(int top = 0, int height = kRecapRow)
{
    return {.Width = kRecapWidth,
            .Height = height,
            .Top = top,
            .ControlY = 0,
            .CaptionY = 2,
            .HeadingY = 2,
            .UnitGap = 4,
            .UnitWidth = 24,
            .RowPanels = false};
}

// Most amounts are computed elsewhere and only shown; the user enters the others.
enum class TRecapEntry : uint8_t { Computed, Entered };
// A row with the permission to edit it. An amount not marked otherwise counts as computed and
// becomes read-only.
struct TRecapCell {
    TRowDef Row;
    TRecapEntry Entry = TRecapEntry::Computed;
};

// An amount in "Kč" named as its item, its caption at the left.
constexpr TRecapCell Amount(const char *item, const char *caption, int x = kRecapCurrentX,
                            int captionWidth = kRecapCaption - 8)
{
    // The cell keeps the pointers it is given and copies no text, so item and caption must live
    // until the rows are built. Literals do; for composed names see SectionTab.
    return {{.Kind = TRowKind::Double,
             .Name = item,
             .Item = item,
             .Caption = caption,
             .Unit = "Kč"_cz,
             .Decimals = 0,
             .X = x,
             .Width = 130,
             .CaptionWidth = captionWidth}};
}
// Like Beside and Tall, this takes the cell by value and returns the changed copy, so the helpers
// can be nested in any order and used in constant tables.
constexpr TRecapCell Entered(TRecapCell c)
{
    c.Entry = TRecapEntry::Entered;
    return c;
}
constexpr TRecapCell Beside(TRecapCell c)
{
    c.Row.Place = TRowPlace::Beside;
    return c;
}
constexpr TRecapCell Tall(TRecapCell c, int height)
{
    c.Row.Height = height;
    return c;
}
// the item's future amount beside its current one
constexpr TRecapCell FutureOf(const char *item) { return Beside(Amount(item, nullptr, kRecapFutureX)); }
constexpr TRecapCell Heading(const char *caption, int x, int width)
{
    // A heading has neither name, item nor control, so its position is in CaptionX and not in X;
    // RecapRows makes the same distinction.
    return {{.Kind = TRowKind::Heading, .Name = nullptr, .Item = nullptr, .Caption = caption, .CaptionX = x,
             .CaptionWidth = width}};
}

// the value panels, top down
const TRecapCell kStateHeaders[] = {
    Heading("Současný stav:"_cz, kRecapCurrentX, 160),
    Beside(Heading("Budoucí stav:"_cz, kRecapFutureX, 160)),
};
const TRecapCell kCost[] = {
    Amount("Vecna stav SS", "Věcná hodnota stavby:"_cz),         FutureOf("Vecna stav BS"),
    Amount("Vecna poz SS", "Věcná hodnota pozemku:"_cz),         FutureOf("Vecna poz BS"),
    Amount("Vecna prisl SS", "Věcná hodnota příslušenství:"_cz), FutureOf("Vecna prisl BS"),
    Amount("Vecna celkem SS", "Věcná hodnota:"_cz),              FutureOf("Vecna celkem BS"),
};
const TRecapCell kReproduction[] = {
    Amount("Reprodukcni SS", "Reprodukční hodnota:"_cz),
    FutureOf("Reprodukcni BS"),
};
const TRecapCell kReproductionDetail[] = {
    Amount("Reprodukcni stavby SS", "Reprodukční hodnota hlavní stavby:"_cz),
    FutureOf("Reprodukcni stavby BS"),
    Amount("Reprodukcni ostatni SS", "Reprodukční hodnota ost. staveb:"_cz),
    FutureOf("Reprodukcni ostatni BS"),
};
const TRecapCell kComparison[] = {Amount("Porovnavaci SS", "Porovnávací hodnota:"_cz), FutureOf("Porovnavaci BS")};
const TRecapCell kIncome[] = {Amount("Vynosova SS", "Výnosová hodnota:"_cz), FutureOf("Vynosova BS")};
// The same items as in the cost panel, under captions for another kind of property. The page
// therefore holds several edits of one name, and a search by name has to stay within one panel.
const TRecapCell kLandAndOthers[] = {
    Amount("Vecna poz SS", "Porovnávací hodnota pozemku:"_cz),
    FutureOf("Vecna poz BS"),
    Amount("Vecna prisl SS", "Věcná hodnota ostatních staveb:"_cz),
    FutureOf("Vecna prisl BS"),
};
// The constructor takes the current price, the future price and the saleability from this table by
// the positions 0, 1 and 2.
const TRecapCell kUsualPrice[] = {
    Entered(Amount("Obvykla cena SS", "Obvyklá cena:"_cz)),
    Entered(FutureOf("Obvykla cena BS")),
    {{.Kind = TRowKind::Selection,
      .Name = nullptr,
      .Item = "Prodejnost",
      .Caption = "Prodejnost nemovitosti:",
      .X = kRecapCurrentX,
      .Width = 250,
      .CaptionWidth = kRecapCaption - 8}},
};
const TRecapCell kMinimalPrice[] = {Entered(Amount("Obvykla cena min", "Minimální cena v rekonstrukci:"_cz))};
const TRecapCell kSummary[] = {
    Heading("Současný stav:"_cz, kRecapCurrentX, 160),
    Beside(Heading("Budoucí stav:"_cz, kRecapFutureX, 160)),
    Amount("Vecna celkem SS", "Věcná hodnota:"_cz),
    FutureOf("Vecna celkem BS"),
    Amount("Porovnavaci SS", "Porovnávací hodnota:"_cz),
    FutureOf("Porovnavaci BS"),
    Amount("Vynosova SS", "Výnosová hodnota:"_cz),
    FutureOf("Vynosova BS"),
};
// The stated price has to stay first, since the constructor attaches its check to cell 0. The
// second row shows the amount that it is checked against.
const TRecapCell kStatedPrice[] = {
    Entered(Amount("Obvykla cena SS", "Stanovená obvyklá cena:"_cz)),
    Amount("Summa OCS", "Zjištěná obvyklá cena:"_cz),
};

// The order here is the order on the screen: the panels are created in it, and Restack walks the
// body's children as they were created.
const struct {
    TBQRecapPanel Panel;
    std::span<const TRecapCell> Cells;
} kLeadingPanels[] = {
    {TBQRecapPanel::StateHeaders, kStateHeaders},   {TBQRecapPanel::Cost, kCost},
    {TBQRecapPanel::Reproduction, kReproduction},   {TBQRecapPanel::ReproductionDetail, kReproductionDetail},
    {TBQRecapPanel::Comparison, kComparison},       {TBQRecapPanel::Income, kIncome},
    {TBQRecapPanel::LandAndOthers, kLandAndOthers}, {TBQRecapPanel::UsualPrice, kUsualPrice},
    {TBQRecapPanel::MinimalPrice, kMinimalPrice},
};

// UpdateFrame hides the last two amounts by their positions 4 and 5, so a new total inserted
// before them would shift what is hidden.
const TRecapCell kDevelopTotals[] = {
    Amount("Develop.Celkem stavby BS", "Celkem stavby:", 160, 150),
    Amount("Develop.Celkem pozemky", "Celkem pozemky:", 160, 150),
    Amount("Develop.Celkem OCB", "OC celkem:", 160, 150),
    Beside(Amount("Develop.Celkem OCB bez DPH", nullptr, 340)),
    Amount("Develop.Celkem OCS", "", 160, 150),
    Beside(Amount("Develop.Celkem OCS bez DPH", nullptr, 340)),
};

// The tab of the usual price: the page for the future state shows the future amounts in the
// current column.
std::array<TRecapCell, 7> UsualPriceTab(bool futurePage)
{
    // BuildUnitBody reads the cells by position: 1 the purchase price, 2 and 3 the usual prices, 4
    // and 5 the sums. On the future page both columns are bound to the same items, and UpdateFrame
    // then hides the right one, so that the amount doesn't appear twice.
    return {
        Heading("Vyhodnocení kupní ceny a vhodnosti zástavy:"_cz, 8, 400),
        Entered(Amount("Kupni cena", "Kupní cena:"_cz, 260, 250)),
        Entered(Amount(futurePage ? "Obvykla cena BS" : "Obvykla cena SS", "Obvyklá cena:"_cz, 260, 250)),
        Entered(Beside(Amount("Obvykla cena BS", nullptr, 440))),
        Tall(Amount(futurePage ? "Summa OCB" : "Summa OCS", "Součet obvyklých cen jednotek:"_cz, 260, 250), 28),
        Beside(Amount("Summa OCB", nullptr, 440)),
        Heading("Komentář ke stanovení ceny obvyklé posuzovaných nemovitostí a vhodnosti zástavy:"_cz, 8, 700),
    };
}

// The rows of cells on a panel of the page. Each unit is named after its amount, so that the
// two show and hide together; the widgets of the future column are listed in future.
std::vector<TBuiltRow> RecapRows(QWidget *panel, std::span<const TRecapCell> cells,
                                 std::vector<QWidget *> *future = nullptr, const TRowGrid &grid = RecapGrid())
{
    std::vector<TRowDef> rows;
    for (const TRecapCell &c : cells)
        rows.push_back(c.Row);
    // The built rows are taken to match the cells one to one, so built[i] belongs to cells[i].
    std::vector<TBuiltRow> built = BuildRows(panel, rows, grid);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const TRowDef &r = cells[i].Row;
        const TBuiltRow &b = built[i];
        if (r.Kind == TRowKind::Double) {
            auto *edit = static_cast<TQXDoubleEdit *>(b.Control);
            // The edit's own flag and Qt's are set together, so that both the library's handling
            // and the keyboard input treat the amount as read-only.
            if (cells[i].Entry == TRecapEntry::Computed) {
                edit->ReadOnly = true;
                edit->setReadOnly(true);
            }
            // The unit of "Vecna poz SS", for example, is named "Vecna poz SS unit"; ShowAmount
            // finds it by this name.
            b.Unit->setObjectName(edit->objectName() + QStringLiteral(" unit"));
        }
        // Headings have no control, and their place is the caption's. A row in the future column
        // contributes its control, caption and unit, as far as it has them.
        if (future && (b.Control ? r.X : r.CaptionX) == kRecapFutureX)
            for (QWidget *w : {b.Control, static_cast<QWidget *>(b.Caption), static_cast<QWidget *>(b.Unit)})
                if (w)
                    future->push_back(w);
    }
    return built;
}

// The cast isn't checked: the caller has to know which kind of control stands at that position of
// its table. The widget belongs to its panel, so the pointer stays valid after the list of rows is
// gone.
template <class W> W *Control(const std::vector<TBuiltRow> &built, std::size_t cell)
{
    return static_cast<W *>(built[cell].Control);
}

// An amount and its "Kč" together.
void ShowAmount(TQXDoubleEdit *edit, bool shown)
{
    edit->setVisible(shown);
    // The search covers only direct children of the edit's own parent, because other panels can
    // hold an amount, and so a unit, of the same name.
    if (auto *unit = edit->parentWidget()->findChild<QLabel *>(edit->objectName() + QStringLiteral(" unit"),
                                                               Qt::FindDirectChildrenOnly))
        unit->setVisible(shown);
}

TQXRichText *RecapRichText(QWidget *parent, const char *item, int y, int height)
{
    auto *text = new TQXRichText(parent, item);
    text->setObjectName(ToQString(item));
    text->setProperty("Context", kRecapContext);
    // The item is read from the edit when a default is asked for, not when the handler is set.
    // Without data or without an item nothing is stored.
    text->OnSetDefaultText = [](TQXRichText *rich) {
        if (TQXDataObject *d = rich->DataObject(); d && !rich->Reference.IsEmpty())
            SetTextStoreDefault(*d, rich->Reference.ToCharPtr(), kRecapContext);
    };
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
    // The blank line for new entries is switched off, and the two handlers refuse insertion and
    // deletion by other ways.
    sheet->SetShowExtraLine(false);
    sheet->Events().OnCanInsertLine = [](TQXSheet *, int32_t, bool &can) { can = false; };
    sheet->Events().OnCanDeleteLine = [](TQXSheet *, int32_t, bool &can) { can = false; };
    return sheet;
}

const TRecapColumn kSectionColumns[] = {
    {"Název části"_cz, "Název části"_cz, gctStatic, 140},
    {"VH hlavních staveb"_cz, "Věcná hodnota stavby"_cz, gctEdit, 90},
    {"VH ostatních staveb"_cz, "Věcná hodnota ostatni stavby"_cz, gctEdit, 90},
    {"Hodnota pozemků"_cz, "Hodnota pozemku", gctEdit, 90},
    {"Věcná hodnota"_cz, "Věcná hodnota"_cz, gctStatic, 90},
    {"Porovnávací hodnota"_cz, "Porovnávací hodnota"_cz, gctStatic, 90},
    {"Výnosová hodnota"_cz, "Výnosová hodnota"_cz, gctStatic, 90},
};

// The positions matter elsewhere: 4, 8 and 11 are the coefficients shown with two decimals, 14 to
// 16 depend on the page's parameter, and the number of an edited column is passed on to the
// recalculation of the line.
const TRecapColumn kDevelopColumns[] = {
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

// One column set serves flats, other units and garages. Columns 10 and 12 are the prices whose net
// amounts follow in 11 and 13, while 5, 12 and 13 belong to the future state; UnitEdited and
// UpdateFrame rely on these numbers.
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

// The value body is created panel by panel from top to bottom, then the unit body. Visibility
// isn't settled here: it follows from the layout, which UpdateFrame computes once there is data.
TFBQRekapitulace::TFBQRekapitulace(QWidget *owner, bool futurePage)
    : TQXFrame(owner), UnitOverviewPrefix(futurePage ? "Přehled jednotek BS"_cz : "Přehled jednotek"_cz),
      IsFuturePage(futurePage)
{
    setObjectName(QStringLiteral("FBQRekapitulace"));
    // Qt delivers the resize event of a hidden widget only when it is shown. By then UnitBody
    // exists, which resizeEvent uses without a check.
    resize(kRecapWidth, 900);
    ValueBody = new QWidget(this);
    ValueBody->setObjectName(QStringLiteral("ValueBody"));
    // a panel of rows and a little room below them
    const auto panel = [this](RP p, std::span<const TRecapCell> cells) {
        auto *w = new QWidget(ValueBody);
        // The panel starts with no height, so that the height read after RecapRows is that of its
        // rows alone, to which 4 are added as a gap.
        w->resize(kRecapWidth, 0);
        Panels[static_cast<std::size_t>(p)] = w;
        std::vector<TBuiltRow> built = RecapRows(w, cells, &FutureWidgets);
        w->resize(kRecapWidth, w->height() + 4);
        return built;
    };

    std::vector<TBuiltRow> usual;
    for (const auto &[p, cells] : kLeadingPanels)
        if (p == RP::UsualPrice)
            usual = panel(p, cells);
        else
            panel(p, cells);
    CurrentPriceEdit = Control<TQXDoubleEdit>(usual, 0);
    FuturePriceEdit = Control<TQXDoubleEdit>(usual, 1);
    // Only a user's change counts. Loading the page also sets the edit, and recalculating then
    // would write to the data merely because the page was opened.
    CurrentPriceEdit->OnChangeData = [this](TQXDoubleEdit *, double, bool fromLoad) {
        if (!fromLoad)
            UsualPriceChanged(false);
    };
    FuturePriceEdit->OnChangeData = [this](TQXDoubleEdit *, double, bool fromLoad) {
        if (!fromLoad)
            UsualPriceChanged(true);
    };
    auto *saleability = Control<TQXSelection>(usual, 2);
    saleability->IntType = itDWord;
    saleability->AutoWidth = false;
    saleability->OnSetParams = [](TQXSelection *s) { s->SetParams(kRecapSaleability); };

    // This panel and the comment below aren't entered in Panels, so no layout switches them off:
    // they show whenever the value body does.
    auto *purchase = new QWidget(ValueBody);
    // The text runs from 22 to 92 and the amount's row from 96 to 120, which leaves 6 below it.
    purchase->resize(kRecapWidth, 126);
    RecapRows(purchase, std::array{Heading("Vyhodnocení kupní ceny"_cz, 8, 300)});
    RecapRichText(purchase, "Vyhodnoceni kupni ceny", 22, 70);
    Control<TQXDoubleEdit>(RecapRows(purchase, std::array{Entered(Amount("Kupni cena", "Kupní cena:"_cz))}, nullptr,
                                     RecapGrid(96)),
                           0)
        ->MaxValue = 2000000000;
    auto *comment = new QWidget(ValueBody);
    comment->resize(kRecapWidth, 120);
    RecapRows(comment, std::array{Heading("Komentář ke stanovení ceny obvyklé posuzovaných nemovitostí a vhodnosti "
                                          "zástavy"_cz,
                                          8, kRecapWidth - 60)});
    RecapRichText(comment, "Zduvodneni ceny", 22, 94);
    ConditionsPicture = new QToolButton(comment);
    ConditionsPicture->setObjectName(QStringLiteral("ConditionsPicture"));
    ConditionsPicture->setText(QStringLiteral("i"));
    ConditionsPicture->setToolTip(ToQString("Podmínky platnosti tržní hodnoty"_cz));
    ConditionsPicture->setGeometry(kRecapWidth - 30, 0, 22, 22);
    connect(ConditionsPicture, &QToolButton::clicked, this, [this] { ShowConditions(); });

    panel(RP::Investment, std::array{Amount("Investice SS", "Vklad investic do nemovitosti:"_cz)});
    QWidget *w = Panels[static_cast<std::size_t>(RP::Investment)];
    // A provisional height. Restack sets the final one from the indicators, which begin below the
    // single row at 24 + 4 = 28.
    w->resize(kRecapWidth, 10 * kRecapRow + 4);
    Indicators = new TFCenoveUkazatele(this, w);
    Indicators->move(0, kRecapRow + 4);

    // An empty list of cells yields a bare panel, registered like the others and then sized for
    // the tabs.
    panel(RP::SectionSheets, {});
    w = Panels[static_cast<std::size_t>(RP::SectionSheets)];
    w->resize(kRecapWidth, 9 * kRecapRow + 4);
    auto *sections = new QTabWidget(w);
    sections->setObjectName(QStringLiteral("SectionTabs"));
    sections->setGeometry(4, 0, kRecapWidth - 8, 9 * kRecapRow);
    // The order gives the current state tab 0 and the future state tab 1, and both the line that
    // fills FutureSheet and UpdateFrame count on it.
    for (const char *state : {"SS", "BS"})
        sections->addTab(SectionTab(state), ToQString(std::string(state) == "SS" ? "Současný stav"_cz : "Budoucí stav"_cz));

    panel(RP::Summary, kSummary);
    StatedPriceEdit = Control<TQXDoubleEdit>(panel(RP::StatedPrice, kStatedPrice), 0);
    // The amounts show without decimals, so one crown of tolerance is allowed: with a found price
    // of 2999999.6, shown as 3000000, an entry of 3000000 passes. Without data, or when the found
    // price is no number, each entry is refused.
    StatedPriceEdit->OnValidate = [this](TQXDoubleEdit *, double value, TQXString &message, bool &result) {
        const double found = GetData() ? GetData()->GetDouble("Summa OCS") : NAN;
        if (std::isnan(found) || value > found + 1) {
            message = "Stanovená obvyklá cena nesmí být větší než zjištěná cena obvyklá."_cz;
            result = false;
        }
    };
    // Only a reference to the tab's content. UpdateFrame leaves it out of its loop, because a tab
    // page's visibility is governed by the tab widget.
    Panels[static_cast<std::size_t>(RP::FutureSheet)] = sections->widget(1);

    BuildUnitBody();
}

// Builds one state's tab, with state ("SS" or "BS") completing the names of the list, the check
// box item and the totals. The tab is created without a parent, and the tab widget takes it over
// when it is added.
QWidget *TFBQRekapitulace::SectionTab(const char *state)
{
    auto *tab = new QWidget;
    TQXSheet *sheet = RecapSheet(tab, std::string("Rekapitulace.") + state, kSectionColumns);
    // Layout is read when a cell changes, not when the tab is built, since it is only filled by
    // UpdateFrame.
    sheet->Events().OnDataChanged = [this](TQXSheet *, int32_t, int32_t, const TQXString &) {
        if (Layout.UnitSums)
            UpdateUnitSums();
    };
    sheet->setGeometry(4, 4, kRecapWidth - 24, 100);
    const std::string manualItem = std::string("Rekapitulace.Manuální součty "_cz) + state;
    auto *box = new TQXCheckBox(tab, manualItem.c_str());
    box->setText(ToQString("Zadat součty cen manuálně"_cz));
    box->setGeometry(4, 108, 250, 20);
    // three totals a row, entered only when the box says so
    std::vector<std::string> items;
    // The names are all collected before any cell takes a c_str() of them. A vector that still
    // grew would move its strings and leave earlier cells with dangling pointers.
    for (const char *item : {"Vecna stav", "Vecna prisl", "Vecna poz", "Vecna celkem", "Porovnavaci", "Vynosova"})
        items.push_back(std::string(item) + " " + state);
    std::vector<TRecapCell> cells;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Three amounts share a row at x = 4, 244 and 484. Those with i = 0 and 3 begin a new row,
        // the others stand beside.
        const TRecapCell cell = Entered(Amount(items[i].c_str(), nullptr, 4 + int(i % 3) * 240));
        cells.push_back(i % 3 ? Beside(cell) : cell);
    }
    std::vector<TQXDoubleEdit *> totals;
    for (const TBuiltRow &b : RecapRows(tab, cells, nullptr, RecapGrid(132)))
        totals.push_back(static_cast<TQXDoubleEdit *>(b.Control));
    // The list of edits is copied into the handler because the local one ends with this method.
    // Whether the change comes from loading is ignored on purpose of the state: the edits must
    // match the box right after loading too.
    box->OnChangeData = [totals](TQXCheckBox *, bool manual, bool) {
        for (TQXDoubleEdit *e : totals)
            e->setEnabled(manual);
    };
    return tab;
}

// The tabs are addressed by number in UpdateFrame: 0 to 2 are the unit lists, 3 the developer
// overview and 4 the usual price. That last one isn't switched there, so it stays available beside
// the units as well as beside the developer overview.
void TFBQRekapitulace::BuildUnitBody()
{
    UnitBody = new QTabWidget(this);
    UnitBody->setObjectName(QStringLiteral("UnitBody"));
    const char *numbers[] = {"Číslo bytu"_cz, "Č. jednotky"_cz, "Č. garáže"_cz};
    const char *tabs[] = {"Bytové prostory"_cz, "Nebytové prostory"_cz, "Garážová stání"_cz};
    for (int i = 0; i < 3; ++i) {
        // The loop number is also the list's enumerator, its place in UnitSheets and the index of
        // both caption tables, so all four have to keep the same order.
        const auto list = static_cast<TBQUnitList>(i);
        auto *tab = new QWidget;
        BankLabel(tab, "Oceňované nemovitosti"_cz, 8, 4, 300, true);
        TQXSheet *sheet = RecapUnitSheet(tab, std::string(UnitOverviewPrefix) + "." + BQUnitListName(list), numbers[i]);
        sheet->setObjectName(QStringLiteral("RecapUnitSheet%1").arg(i));
        sheet->setGeometry(4, 26, 1000, 300);
        sheet->Events().OnDataChanged = [this, list](TQXSheet *, int32_t row, int32_t col, const TQXString &) {
            UnitEdited(list, row, col);
        };
        // The helper may capture by reference since it is only called within this pass of the
        // loop. The connected handler runs much later and therefore copies the list and the
        // source.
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
        // With this policy Qt builds the context menu from the sheet's own actions, in the order
        // they were added. Flats get income before comparison and no cost, the other lists cost,
        // comparison and income.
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
    DevelopSheet = RecapSheet(develop, "Develop.Souhrn", kDevelopColumns);
    DevelopSheet->setObjectName(QStringLiteral("DevelopSheet"));
    for (int c : {4, 8, 11})
        DevelopSheet->Columns()[c]->DblDecimalPlaces = 2;
    DevelopSheet->Events().OnDataChanged = [this](TQXSheet *, int32_t row, int32_t col, const TQXString &) {
        DevelopEdited(row, col);
    };
    DevelopSheet->setGeometry(4, 4, 1300, 300);
    // The edits are stored in the order of kDevelopTotals, the order by which UpdateFrame picks
    // the two it hides.
    for (const TBuiltRow &b : RecapRows(develop, kDevelopTotals, nullptr, RecapGrid(310)))
        DevelopTotals.push_back(static_cast<TQXDoubleEdit *>(b.Control));
    DevelopReload = new QPushButton(ToQString("Načíst"_cz), develop);
    DevelopReload->setObjectName(QStringLiteral("DevelopReload"));
    DevelopReload->setGeometry(900, 310, 100, 24);
    DevelopReload->hide();
    connect(DevelopReload, &QPushButton::clicked, this, [this] { DevelopSheet->ReloadValue(); });
    UnitBody->addTab(develop, ToQString("Přehled rodinných domů a pozemků"_cz));

    auto *usual = new QWidget;
    const std::vector<TBuiltRow> built = RecapRows(usual, UsualPriceTab(IsFuturePage), nullptr, RecapGrid(4, 26));
    Control<TQXDoubleEdit>(built, 1)->MaxValue = 100000000;
    TabCurrentPrice = Control<TQXDoubleEdit>(built, 2);
    TabFuturePrice = Control<TQXDoubleEdit>(built, 3);
    // The limit depends on the body in use: the developer overview has its own total, otherwise
    // the sum of the units counts. Without data the limit is 0, so a positive price is refused.
    // Unlike the stated price, this check has no tolerance.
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
    // Kept because the developer body gives this row another caption.
    TabSumCaption = built[4].Caption;
    TabSumCurrent = Control<TQXDoubleEdit>(built, 4);
    TabSumFuture = Control<TQXDoubleEdit>(built, 5);
    RecapRichText(usual, "Zduvodneni ceny", 132, 120);
    // The row has a panel of its own so that the amount, its caption and its unit disappear
    // together; only the future page shows it.
    TabMinimalRow = new QWidget(usual);
    TabMinimalRow->setGeometry(0, 258, kRecapWidth, kRecapRow);
    TabMinimalPrice = Control<TQXDoubleEdit>(
        RecapRows(TabMinimalRow,
                  std::array{Entered(Amount("Obvykla cena min", "Minimální cena v rekonstrukci:"_cz, 260, 250))}),
        0);
    if (!IsFuturePage)
        TabMinimalRow->hide();
    UnitBody->addTab(usual, ToQString("Obvyklá cena"_cz));
}

// Gives the unit overview of this page's state, or null without data. A result that isn't null
// also proves that GetData() has an object, which the price setters below rely on.
TQXDataObject *TFBQRekapitulace::Overview()
{
    TQXDataObject *d = GetData();
    return d ? d->GetDataObject(UnitOverviewPrefix) : nullptr;
}

// Adapts the page to the data and can be called again after each change. Without data it leaves
// everything as it was. The steps depend on each other: the layout comes first, the columns and
// edits are switched before the sums are shown, and the stacking has to wait until the visibility
// is settled.
void TFBQRekapitulace::UpdateFrame(int32_t, int32_t param)
{
    TQXDataObject *d = GetData();
    if (d == nullptr)
        return;
    const uint32_t type = d->GetWord("Typ nemovitosti");
    Layout = MakeBQRecapitulationLayout(type, param, IsFuturePage, d->GetByte("Druh casti"));
    ValueBody->setVisible(Layout.Body == TBQRecapBody::Values);
    UnitBody->setVisible(Layout.Body != TBQRecapBody::Values);
    for (int i = 0; i < 3; ++i)
        UnitBody->setTabVisible(i, Layout.Body == TBQRecapBody::Units);
    UnitBody->setTabVisible(3, Layout.Body == TBQRecapBody::Developer);
    // The tab is brought to the front only after it was made visible above, since the tabs before
    // it are now hidden.
    if (Layout.Body == TBQRecapBody::Developer)
        UnitBody->setCurrentIndex(3);
    // A slot can be empty: FutureValues, for instance, names the future column and has no panel of
    // its own.
    for (std::size_t p = 0; p < Panels.size(); ++p)
        if (Panels[p] && p != static_cast<std::size_t>(RP::FutureSheet))
            Panels[p]->setVisible(Layout.Shown[p]);
    if (auto *tabs = ValueBody->findChild<QTabWidget *>(QStringLiteral("SectionTabs")))
        tabs->setTabVisible(1, Layout.IsShown(RP::FutureSheet));
    // The widgets stand inside panels that may be hidden. Marking them visible doesn't show them
    // by itself; they appear with their panel.
    for (QWidget *w : FutureWidgets)
        w->setVisible(Layout.IsShown(RP::FutureValues));
    // the unit sheets show one state
    for (TQXSheet *sheet : UnitSheets) {
        sheet->Columns()[4]->Caption = Layout.CurrentOnly ? "Věcná hodnota"_cz : "Věcná hodnota SS"_cz;
        sheet->Columns()[10]->Caption = Layout.CurrentOnly ? "Obvyklá cena"_cz : "Obvyklá cena SS"_cz;
        sheet->Columns()[11]->Caption = Layout.CurrentOnly ? "OC bez DPH" : "OC bez DPH";
        for (int c : {5, 12, 13})
            sheet->Columns()[c]->Visible = !Layout.CurrentOnly;
        // The captions and the visibility are changed on the column definitions first, and the
        // sheet is then rebuilt from them.
        sheet->RecreateSheet();
    }
    // This has to come before ShowUnitSums, which takes the limit of the current price from
    // whether this edit is visible. The future page hides it because its first column already
    // shows the future amounts.
    ShowAmount(TabFuturePrice, !Layout.CurrentOnly && !IsFuturePage);
    ShowAmount(TabSumFuture, !Layout.CurrentOnly && !IsFuturePage);
    // the indicators, the unit sums and the developer overview are the recalculation's
    if (!Layout.Farmland) {
        Indicators->setVisible(Layout.Indicators != TBQIndicatorMode::Hidden);
        if (Layout.Indicators != TBQIndicatorMode::Hidden)
            Indicators->SetMode(Layout.Indicators == TBQIndicatorMode::Units);
    } else {
        Indicators->hide();
    }
    if (Layout.UnitSums)
        ShowUnitSums();
    if (Layout.Body == TBQRecapBody::Developer) {
        // A parameter of 0 leaves out the progress and the two present-state prices, together with
        // their totals at positions 4 and 5.
        for (int c : {14, 15, 16})
            DevelopSheet->Columns()[c]->Visible = param != 0;
        ShowAmount(DevelopTotals[4], param != 0);
        ShowAmount(DevelopTotals[5], param != 0);
        DevelopSheet->RecreateSheet();
        DevelopSheet->ReloadValue();
        for (TQXDoubleEdit *e : DevelopTotals)
            e->ReloadValue();
        TabSumCaption->setText(ToQString("Součet obvyklých cen nemovitostí:"_cz));
        // The edit stays the same and only reads another item, so the reference has to be changed
        // before the reload below.
        TabSumCurrent->Reference = "Develop.Celkem OCS";
        TabSumFuture->Reference = "Develop.Celkem OCB";
        TabSumCurrent->ReloadValue();
        TabSumFuture->ReloadValue();
    }
    // Last, because it measures only what isn't hidden.
    Restack();
}

// The sums are first recalculated in the document and then read back. ShowUnitSums alone does for
// a mere display and doesn't recalculate.
void TFBQRekapitulace::UpdateUnitSums()
{
    UpdateBQUnitSumsOfDocument(FrameOwnerReview(this));
    ShowUnitSums();
}

void TFBQRekapitulace::ShowUnitSums()
{
    TQXDataObject *d = GetData();
    if (d == nullptr)
        return;
    const TBQUnitSums sums = BQUnitSums(*d);
    // The limit has three cases: the future page uses the future sum, a page with both columns the
    // fixed 100000000, and a page with one column the current sum, so units worth 5000000 in total
    // allow no higher price. Visibility is asked relative to this page, so it doesn't matter
    // whether the page itself is on the screen.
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
            // Only the two price columns have a net amount to follow: 10 sets the current one, 12
            // the future one. The single line is then repainted instead of reloading the sheet in
            // which the user is editing.
            SetBQUnitNetPrice(*overview, list, *unit, col == 12);
            sheet->RepaintLine(row);
        }
    // Runs for an edit in any column, not only for the prices.
    UpdateUnitSums();
}

void TFBQRekapitulace::SetPriceBySource(TBQUnitList list, TBQPriceSource source)
{
    TQXDataObject *overview = Overview();
    if (overview == nullptr)
        return;
    // The prices are written into the data for the whole list, so the sheet is reloaded
    // completely, and the sums are taken only after that.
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
    // The changed column is passed along because the line's other values follow from what was
    // edited. The progress comes from the document and not from the line.
    RecalcBQDevelopRow(*line, col, d->GetDouble("Rozestavenost"));
    DevelopSheet->RepaintLine(row);
    // The totals add up the lines, so the edited line has to be recalculated before them and the
    // edits reloaded after them.
    SumBQDevelopTotals(*develop);
    for (TQXDoubleEdit *e : DevelopTotals)
        e->ReloadValue();
    TabSumCurrent->ReloadValue();
    TabSumFuture->ReloadValue();
}

void TFBQRekapitulace::UsualPriceChanged(bool future)
{
    TQXDataObject *d = GetData();
    // Exactly one of the two prices drives the indicators: the current one when only the current
    // state is shown, otherwise the future one. With CurrentOnly false, a change of the current
    // price (future = false) therefore ends here.
    if (d == nullptr || future == Layout.CurrentOnly)
        return;
    // The indicators are recomputed from the data, so the price has to be stored under their item
    // first.
    d->SetDouble("JCZP Obvykla cena", d->GetDouble(future ? "Obvykla cena BS" : "Obvykla cena SS"));
    Indicators->Recompute();
}

void TFBQRekapitulace::ShowConditions()
{
    // When the window reports success, each text bound to this item is reloaded. There are two,
    // one in the value body and one on the usual price tab, and they must not differ.
    if (ShowBQConditionsWindow(this, BQConditionsSummaryTemplate))
        for (TQXRichText *text : findChildren<TQXRichText *>())
            if (text->Reference == "Zduvodneni ceny")
                text->ReloadValue();
}

void TFBQRekapitulace::Restack()
{
    QWidget *investment = Panels[static_cast<std::size_t>(RP::Investment)];
    // Without the indicators the panel keeps just its row, 24 + 4 = 28. With them it ends 4 below
    // their lower edge, which can change with their mode.
    investment->resize(kRecapWidth, Indicators->isHidden() ? kRecapRow + 4 : Indicators->y() + Indicators->height() + 4);
    int y = 4;
    // The panels are placed one below another in order of creation, and hidden ones take no room.
    // isHidden() looks at the panel's own flag, so the result is right even before the page is
    // shown.
    for (QWidget *child : ValueBody->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isHidden())
            continue;
        child->move(0, y);
        y += child->height();
    }
    ValueBody->setGeometry(0, 0, kRecapWidth, y + 4);
    UnitBody->setGeometry(0, 0, std::max(width(), kRecapWidth), 560);
    // The value body decides its height by its panels, while the tabs have a fixed 560 and get 10
    // more.
    const int height = Layout.Body == TBQRecapBody::Values ? y + 8 : 570;
    setMinimumHeight(height);
    resize(std::max(width(), kRecapWidth), height);
}

void TFBQRekapitulace::resizeEvent(QResizeEvent *event)
{
    TQXFrame::resizeEvent(event);
    // Only the tabs widen with the page, never below kRecapWidth. Their height is set in Restack
    // and the value body keeps its fixed width.
    UnitBody->resize(std::max(width(), kRecapWidth), UnitBody->height());
}

TQXComponent *CreateBQRekapitulacePage(TQXComponent *owner, TQXComponent *parent)
{
    auto *page = CreateFrame<TFBQRekapitulace>(dynamic_cast<QWidget *>(owner), false);
    // Qt hides a widget when it gets a new parent, so the caller has to show the page. If parent
    // is no widget, the cast gives null and the page is left without a parent.
    page->setParent(dynamic_cast<QWidget *>(parent));
    return page;
}

TQXComponent *CreateBQRekapitulaceBSPage(TQXComponent *owner, TQXComponent *parent)
{
    // The flag makes this the future state's page; it can't be changed later, as the items of the
    // edits and the lists are chosen from it during construction.
    auto *page = CreateFrame<TFBQRekapitulace>(dynamic_cast<QWidget *>(owner), true);
    page->setParent(dynamic_cast<QWidget *>(parent));
    return page;
}
