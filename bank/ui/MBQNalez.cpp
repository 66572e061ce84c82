/*
 * Builds and lays out the findings page of a bank document from static tables. The row tables
 * become cell definitions, PlaceCellRows turns those into widgets, and the Keep callbacks store
 * the ones the page needs later in its members. UpdateFrame then asks MakeBQFindingsLayout which
 * parts show for the property type and construction state. Restack closes the gaps by moving the
 * rows that are not hidden, and it has to follow every change of visibility or order. The check
 * boxes of the risk panels show and hide their own rows through the same path, while those of the
 * reconstructions write back to the data object.
 */
#include "MBQNalez.h"

#include "BankDocument.h"
#include "BankControls.h"
#include "CellTable.h"
#include "Cp1250.h"
#include "MBQStavNemovitostiFrame.h"
#include "PrepareData.h"
#include "PropertyTypes.h"
#include "QXCheckBox.h"
#include "QXDataObject.h"
#include "QXFiles.h"
#include "QXGroupBox.h"
#include "QXIntEdit.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXSelection.h"
#include "QXStringEdit.h"
#include "ShellRegistry.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <type_traits>

namespace {

using P = TBQFindingsPart;

// Rows are 20 narrower than the page (780). Rich texts start at 8 and are 36 narrower (764), so
// they end at 772 and leave 8 free on the right as well.
constexpr int kFindingsWidth = 800;
// Left edge of the control column. A caption starting at 8 with the default width of 235 - 8 = 227
// ends exactly where the control begins.
constexpr int kFindingsCaption = 235;
// Controls are 20 high, so stacked rows keep 4 between them.
constexpr int kFindingsRow = 24;
constexpr int kFindingsTextHeight = 90;

// Text-store categories of the page's rich texts.
constexpr uint16_t kSituationTexts = 400;
constexpr uint16_t kBuildingTexts = 401;
// Used twice for a risk text: as the "Context" of the edit and as the category when its default is
// stored. Both uses have to name the same category.
constexpr uint16_t kRiskTexts = 402;

QLabel *FindingsLabel(QWidget *parent, const char *text, int x, int y, int w = kFindingsCaption - 8, bool bold = false)
{
    return BankLabel(parent, text, x, y, w, bold);
}

QWidget *FindingsRow(QWidget *parent, int height = kFindingsRow)
{
    auto *row = new QWidget(parent);
    row->resize(kFindingsWidth - 20, height);
    return row;
}

// Used for the risk rating, which AddRisk builds by hand. The other selections of the page come
// from Choice rows.
TQXSelection *FindingsSelection(QWidget *parent, const char *name, const char *item, eIntType type, int width, int y)
{
    auto *selection = new TQXSelection(parent, item);
    selection->setObjectName(QString::fromLatin1(name));
    selection->IntType = type;
    selection->AutoWidth = false;
    selection->setGeometry(kFindingsCaption, y, width, 20);
    return selection;
}

TQXRichText *FindingsText(QWidget *parent, const char *item, uint16_t context, int y)
{
    auto *text = new TQXRichText(parent, item);
    text->setObjectName(ToQString(item));
    // A dynamic property, so it is looked up by the string "Context" and a misspelling would not
    // be noticed by the compiler.
    text->setProperty("Context", context);
    text->setGeometry(8, y, kFindingsWidth - 36, kFindingsTextHeight);
    return text;
}

// The built picture of a steady population: a yellow arrow to the right.
QPixmap SteadyArrow()
{
    QPixmap arrow(20, 20);
    arrow.fill(Qt::transparent);
    QPainter painter(&arrow);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(120, 100, 0), 1));
    painter.setBrush(QColor(255, 210, 0));
    // The shaft runs from y 7 to 13 and the head from 2 to 18, both centred on y 10 of the 20 x 20
    // picture.
    const QPointF points[] = {{2, 7}, {11, 7}, {11, 2}, {18, 10}, {11, 18}, {11, 13}, {2, 13}};
    painter.drawPolygon(points, 7);
    return arrow;
}

// One past the last real part. Parts has exactly Count elements, so this value must never be used
// as an index; the constructor's part helper tests for it.
constexpr P kNoPart = P::Count;

using K = TCellKind;
using N = TFBQNalez;

// One row of a panel: its lines of cells, captions 2 below the controls. A row that is a part the
// layout shows or hides names it; the first Skip boxes of the row stay hidden, giving their place
// to the others.
struct TFindingsRow {
    P Part = kNoPart;
    std::vector<TCellRow> Lines;
    // The skipped boxes have to fit in the first line, because PlaceFindingsRow finds them by
    // their position right after the caption.
    int Skip = 0;
};

// Adds what a cell made to a list of the page.
template <auto Member>
void KeepIn(QWidget *window, QWidget *made)
{
    // Both casts are unchecked: window must be the page handed to PlaceCellRows, and the cell's
    // kind must create the widget type the list holds. A wrong pairing in a table compiles and
    // fails only when the widget is used.
    auto &list = static_cast<N *>(window)->*Member;
    list.push_back(static_cast<typename std::remove_reference_t<decltype(list)>::value_type>(made));
}

TCellRow Line(int height, std::vector<TCellDef> cells, int controlY = 0)
{
    return {.Height = height, .Cells = std::move(cells), .TextY = 2, .ControlY = controlY};
}

TCellDef Caption(const char *caption, int width = kFindingsCaption - 8, TCellKeep keep = nullptr)
{
    return {.Kind = K::Text, .Text = caption, .Width = width, .Keep = keep};
}

TFindingsRow Heading(const char *caption, int width, P part = kNoPart, TCellKeep keep = nullptr)
{
    return {part, {Line(22, {{.Kind = K::Heading, .Text = caption, .Width = width, .Keep = keep}})}};
}

// With a caption the row is 90 + 22 = 112 high and the text starts at 20, below the caption.
// Without one it is 94 high and the text starts at 2.
TFindingsRow Text(P part, const char *caption, const char *item, uint16_t context, TCellKeep keep = nullptr)
{
    std::vector<TCellDef> cells;
    if (caption)
        cells.push_back(Caption(caption, 400, keep));
    cells.push_back({.Kind = K::Rich, .Name = item, .Item = item, .Width = kFindingsWidth - 36,
                     .Height = kFindingsTextHeight, .Keep = KeepIn<&N::RichTexts>, .Context = context});
    return {part, {Line(kFindingsTextHeight + (caption ? 22 : 4), std::move(cells), caption ? 20 : 2)}};
}

TFindingsRow Year(const char *caption, const char *item, P part, TCellKeep captionKeep, TCellKeep editKeep)
{
    return {part, {Line(kFindingsRow, {Caption(caption, kFindingsCaption - 8, captionKeep),
                                       {.Kind = K::String, .Item = item, .X = kFindingsCaption, .Width = 100,
                                        .Keep = editKeep}})}};
}

// The caption belongs to the selection's own cell here, unlike in Year, where it is a cell of its
// own. That is why its width is passed as CaptionWidth.
TFindingsRow Choice(const char *caption, const char *name, const char *item, eIntType type, TCellKeep keep,
                    int width = 420, P part = kNoPart)
{
    return {part, {Line(kFindingsRow, {{.Kind = K::Selection, .Name = name, .Item = item, .Text = caption,
                                        .X = kFindingsCaption, .Width = width, .Type = type, .AutoWidth = false,
                                        .Keep = keep, .CaptionWidth = kFindingsCaption - 8}})}};
}

// Boxes on the bits of item, width apart in lines of perRow from boxX; the caption left of the first.
struct TFindingsBoxes {
    const char *Caption, *Item;
    std::vector<std::pair<const char *, int>> Boxes;
    int Width = 135;
    eCheckIntType BoxType = citByte;
    // Lines is not derived from the number of boxes. It has to be at least the boxes left after
    // Skip divided by PerRow, rounded up, or Boxes would index past the row's lines.
    int PerRow = 6, Lines = 1, BoxX = kFindingsCaption, Skip = 0;
    int CaptionWidth = kFindingsCaption - 8;
    P Part = kNoPart;
    TCellKeep Keep = nullptr;
};

TFindingsRow Boxes(const TFindingsBoxes &b)
{
    TFindingsRow row{b.Part, std::vector<TCellRow>(static_cast<std::size_t>(b.Lines), Line(kFindingsRow, {})), b.Skip};
    // The caption must be the first cell of the first line; PlaceFindingsRow counts the skipped
    // boxes from the cell after it.
    row.Lines.front().Cells.push_back(Caption(b.Caption, b.CaptionWidth));
    int i = 0;
    for (const auto &[caption, bit] : b.Boxes) {
        // Skipped boxes keep their own places and the rest move up over them. With Skip 2, box 0
        // and box 2 both get place 0, which works because PlaceFindingsRow hides box 0. The bit
        // stays with the box, so moving it does not change what it edits.
        const int at = i < b.Skip ? i : i - b.Skip;
        row.Lines[static_cast<std::size_t>(at / b.PerRow)].Cells.push_back(
            {.Kind = K::Check, .Item = b.Item, .Text = caption, .X = b.BoxX + (at % b.PerRow) * b.Width,
             .Width = b.Width - 4, .BoxType = b.BoxType, .Bit = bit, .Keep = b.Keep});
        ++i;
    }
    return row;
}

// The reconstruction boxes are listed in bit order from 0. KeepIn appends them in that order, so
// an index into Reconstruction equals the bit, and the code relies on this: 0 and 1 get handlers,
// those from 2 on are the details.
const std::vector<TFindingsRow> kBuildingRows = {
    Year("Stavba dokončena v roce:"_cz, "Datum dokonceni", kNoPart, Keep<&N::CompletionCaption>, nullptr),
    Year("Zásadní změna stavby v roce:"_cz, "Datum zmeny", P::ChangeYear, nullptr, Keep<&N::ChangeYearEdit>),
    Year("Dílčí rekonstrukce v roce:"_cz, "Datum rekonstrukce", P::ReconstructionYear, nullptr,
         Keep<&N::ReconstructionYearEdit>),
    Choice("Stavebně technický stav stavby:"_cz, "QXSelection3", "Technicky stav", itByte, Keep<&N::QXSelection3>),
    Boxes({.Caption = "Rekonstrukce:",
           .Item = "Rekonstrukce",
           .Boxes = {{"celková"_cz, 0}, {"dílčí"_cz, 1}, {"střecha"_cz, 2}, {"fasáda, zateplení"_cz, 3},
                     {"okna, dveře"_cz, 4}, {"interiér"_cz, 5}},
           .BoxType = citDword,
           .PerRow = 4,
           .Lines = 2,
           .Keep = KeepIn<&N::Reconstruction>}),
    Choice("Konstrukce stavby:", "QXSelection4", "Konstrukce", itByte, Keep<&N::QXSelection4>, 520),
    Choice("Vytápění:"_cz, "QXSelection5", "Vytapeni", itByte, Keep<&N::QXSelection5>),
    Choice("Energetický průkaz stavby:"_cz, "QXSelection6", "EnergetickyPrukaz", itDWord, Keep<&N::QXSelection6>, 200,
           P::EnergyCertificate),
};

// As in the building rows, the order of the reconstruction boxes is the order of their bits and
// must stay so for UnitReconstruction.
const std::vector<TFindingsRow> kUnitRows = {
    Heading("Jednotka", 200),
    Boxes({.Caption = "Rekonstrukce jednotky:",
           .Item = "Rekonstrukce J",
           .Boxes = {{"celková"_cz, 0}, {"dílčí"_cz, 1}, {"sociální zařízení"_cz, 2}, {"kuchyňská linka"_cz, 3},
                     {"podlahy", 4}, {"okna", 5}, {"ostatní"_cz, 6}},
           .BoxType = citDword,
           .PerRow = 4,
           .Lines = 2,
           .Keep = KeepIn<&N::UnitReconstruction>}),
    Choice("Stavebně technický stav jednotky:"_cz, "QXSelection7", "Technicky stav J", itByte, Keep<&N::QXSelection7>),
};

// The surroundings row works on "Druh polohy", the same item name the constructor gives to the
// current state frame. Its boxes for bits 0 and 1 are created but hidden, so the first visible one
// is bit 2.
const std::vector<TFindingsRow> kLandRows = {
    Boxes({.Caption = "Typ pozemků:"_cz,
           .Item = "Typ pozemku",
           .Boxes = {{"zastavěná plocha"_cz, 0}, {"ostatní plocha"_cz, 1}, {"orná půda"_cz, 2},
                     {"trvalé travní por."_cz, 3}, {"zahrada", 4}, {"jiný"_cz, 5}},
           .PerRow = 4,
           .Lines = 2}),
    Boxes({.Caption = "Přístup k pozemku:"_cz,
           .Item = "Pristup k pozemkum",
           .Boxes = {{"z veřejné komunikace"_cz, 0}, {"přes vlastní pozemky"_cz, 1}, {"zajištěn věcným břemenem"_cz, 2},
                     {"jiné zajištění přístupu k pozemkům"_cz, 3}, {"právně nezajištěn"_cz, 4}},
           .Width = 270,
           .PerRow = 2,
           .Lines = 3}),
    Boxes({.Caption = "Využití pozemků:"_cz,
           .Item = "Vyuziti pozemku",
           .Boxes = {{"RD", 0}, {"byty", 1}, {"rekreační objekt"_cz, 2}, {"výstavba individuální garáže"_cz, 3}},
           .Width = 270,
           .PerRow = 2,
           .Lines = 2,
           .Part = P::LandUse}),
    Boxes({.Caption = "Okolí:"_cz,
           .Item = "Druh polohy",
           .Boxes = {{"centrum", 0}, {"kraj obce", 1}, {"bytová zóna"_cz, 2}, {"průmyslová zóna"_cz, 3},
                     {"nákupní zóna"_cz, 4}, {"ostatní"_cz, 5}},
           .Skip = 2,
           .Part = P::LandSurroundings}),
};

// The location's lines, placed in one panel; the population follows them.
const std::vector<TFindingsRow> kLocationRows = {
    Choice("Poloha v obci:", "QXSelection1", "Poloha v obci", itDWord, Keep<&N::QXSelection1>),
    Boxes({.Caption = "Dopravní dostupnost (do 10 minut pěšky)"_cz,
           .Item = "Druh dopravy",
           .Boxes = {{"MHD", 0}, {"železnice"_cz, 1}, {"autobus", 2}},
           .BoxX = kFindingsCaption + 100,
           .CaptionWidth = 300}),
    Boxes({.Caption = "Dopravní dostupnost (do 10 minut autem)"_cz,
           .Item = "Druh dopravy",
           .Boxes = {{"dálnice/silnice I. tř"_cz, 3}, {"silnice II., III. tř."_cz, 4}},
           .Width = 180,
           .BoxX = kFindingsCaption + 100,
           .CaptionWidth = 300}),
};

// Description1 and SingleDescription edit the same item, "Popis staveb 1", in two different rows;
// the layout decides which of them shows. The captions with a Keep are reworded by UpdateFrame.
const std::vector<TFindingsRow> kTextRows = {
    Heading("Situace", 300, P::SituationHeader),
    Text(P::Sources, "Přehled podkladů:"_cz, "Situace 1", kSituationTexts),
    Text(P::Municipality, "Charakteristika obce:"_cz, "Situace 2", kSituationTexts),
    Text(P::PropertyLocation, "Poloha nemovitosti:", "Situace 3", kSituationTexts, Keep<&N::PropertyLocationCaption>),
    Heading("Popis jednotlivých staveb"_cz, 400, P::BuildingsHeader, Keep<&N::BuildingsHeader>),
    Text(P::Description1, "Základní popis:"_cz, "Popis staveb 1", kBuildingTexts),
    Text(P::Description2, "Druh stavby - účel využití:"_cz, "Popis staveb 2", kBuildingTexts,
         Keep<&N::Description2Caption>),
    Text(P::Description3, "Dispoziční řešení:"_cz, "Popis staveb 3", kBuildingTexts),
    Text(P::Description4, "Popis tech. stavu stavby:", "Popis staveb 4", kBuildingTexts),
    Text(P::Description5, "Příslušenství stavby:"_cz, "Popis staveb 5", kBuildingTexts),
    Text(P::SingleDescription, nullptr, "Popis staveb 1", kBuildingTexts),
};

// Example: the access row of the land has 3 lines of 24 and so is 72 high.
int RowHeight(const TFindingsRow &r)
{
    int height = 0;
    for (const TCellRow &line : r.Lines)
        height += line.Height;
    return height;
}

// Places the row's cells in holder from top, the page keeping what they make.
void PlaceFindingsRow(TFBQNalez &page, QWidget *holder, const TFindingsRow &r, int top)
{
    // The result lists the made widgets in the order of the cells. Index 0 is therefore the
    // caption, and 1 to Skip are the boxes to hide.
    const std::vector<TCellMade> made = PlaceCellRows(holder, top, kFindingsWidth - 20, r.Lines, &page);
    // the row's caption comes first
    for (int i = 1; i <= r.Skip; ++i)
        made[static_cast<std::size_t>(i)].Made->hide();
}

}  // namespace

// One risk panel: its title above, the box that shows its text and what follows the text.
struct TBQFindingsRisk {
    // Selects the row that AddRisk puts below the text. BoxRow and the flood insurance row follow
    // the panel's check box, the rating row stays visible; Boxes is read for BoxRow alone. The
    // struct is outside the unnamed namespace because the header declares it for AddRisk.
    enum TExtra : uint8_t { NoExtra, RatingRow, BoxRow, FloodInsuranceRow };
    TBQFindingsPart Part;
    const char *Title;  // null: none
    const char *Caption, *Check, *Text;
    TExtra Extra = NoExtra;
    std::vector<std::pair<const char *, const char *>> Boxes = {};  // caption, item
};

namespace {

// The title "Rizika" is a row of the first panel, so it disappears when the layout hides that
// panel. The position on the page comes from PageOrder, not from this table.
const std::vector<TBQFindingsRisk> kRisks = {
    {P::Risks, "Rizika", "Sociální riziko"_cz, "Check socialni riziko", "Socialni riziko", TBQFindingsRisk::RatingRow},
    {P::NegativeInfluences, nullptr, "Negativní vlivy okolní zástavby"_cz, "Check negativni vlivy", "Negativni vlivy",
     TBQFindingsRisk::BoxRow,
     {{"Hluk / vibrace", "RZ Hluk"}, {"Znečištění"_cz, "RZ Znecisteni"}, {"Přírodní rizika"_cz, "RZ Priroda"}}},
    {P::FloodArea, nullptr, "Záplavová a zátopová oblast"_cz, "Check zaplavova oblast", "Zaplavova oblast",
     TBQFindingsRisk::FloodInsuranceRow},
    {P::LegalEnd, nullptr, "Právní zánik stavby"_cz, "Check zanik stavby", "Zanik stavby"},
    {P::AccessRisk, nullptr, "Riziko přístupu a příjezdu"_cz, "Check riziko pristupu", "Riziko pristupu"},
    {P::Easements, nullptr, "Věcná břemena"_cz, "Check vecna bremena", "Vecna bremena"},
    {P::PreemptionRight, nullptr, "Předkupní právo"_cz, "Check predkupni pravo", "Predkupni pravo"},
    {P::CadastreRecord, nullptr, "Evidence v KN", "Check evidence KN", "Evidence KN"},
    {P::OtherRestrictions, nullptr, "Ostatní omezení"_cz, "Check ostatni", "Ostatni omezeni", TBQFindingsRisk::BoxRow,
     {{"Regulovaný nájemník"_cz, "RZ Najemnik"}, {"Zástava"_cz, "RZ Zastava"}, {"Exekuce", "RZ Exekuce"}}},
};

}  // namespace

// The order matters: the widgets are made first, since the Keep callbacks fill the members that
// the handlers and the order lists use afterwards. Restack comes last because it needs all panels
// and both orders.
TFBQNalez::TFBQNalez(QWidget *owner) : TQXFrame(owner)
{
    setObjectName(QStringLiteral("FBQNalez"));
    // Registers the widget under its part, if it has one, and returns it either way, so that it
    // can wrap the creation of a row.
    const auto part = [this](P p, QWidget *w) {
        if (p != kNoPart)
            Parts[static_cast<std::size_t>(p)] = w;
        return w;
    };
    // each row a widget of its own, stacked in the panel
    const auto rowsPanel = [&](P p, const char *name, const std::vector<TFindingsRow> &rows) {
        QWidget *panel = part(p, FindingsRow(StateGroup));
        panel->setObjectName(QString::fromLatin1(name));
        // The panel is created one row high and gets its real height when Restack stacks the rows
        // recorded here.
        TBQPanel stack{panel, {}};
        for (const TFindingsRow &r : rows) {
            QWidget *row = part(r.Part, FindingsRow(panel, RowHeight(r)));
            PlaceFindingsRow(*this, row, r, 0);
            stack.Rows.push_back(row);
        }
        Stacks.push_back(stack);
    };

    // the state group
    StateGroup = new QFrame(this);
    StateGroup->setObjectName(QStringLiteral("StateGroup"));
    static_cast<QFrame *>(StateGroup)->setFrameShape(QFrame::StyledPanel);
    // The heading is not registered as a part, so the layout cannot hide it; Restack puts it first
    // in the group.
    StateHeader = FindingsRow(StateGroup, 22);
    PlaceFindingsRow(*this, StateHeader, Heading("Stav posuzované nemovitosti"_cz, 400), 0);
    rowsPanel(P::BuildingPanel, "BuildingPanel", kBuildingRows);
    rowsPanel(P::UnitPanel, "UnitPanel", kUnitRows);
    // the details are enabled by "dílčí" once the data are loaded
    for (std::vector<TQXCheckBox *> *boxes : {&Reconstruction, &UnitReconstruction})
        for (std::size_t i = 2; i < boxes->size(); ++i)
            (*boxes)[i]->setEnabled(false);

    // A panel with fixed places for its cells: two lines of 24, not recorded in Stacks, so its
    // height stays 48.
    QWidget *floors = part(P::FloorPanel, FindingsRow(StateGroup, 2 * kFindingsRow));
    floors->setObjectName(QStringLiteral("FloorPanel"));
    // each count's edit 195 right of its caption
    BuildCells(this, floors,
               {CellLabel("Počet PP:"_cz, 8, 0, 190), {.Kind = K::Word, .Item = "Pocet PP", .X = 203, .Width = 60},
                CellLabel("Počet NP:"_cz, 300, 0, 190), {.Kind = K::Word, .Item = "Pocet NP", .X = 495, .Width = 60},
                CellLabel("Počet bytů:"_cz, 8, kFindingsRow, 190),
                {.Kind = K::Word, .Item = "Pocet bytu", .X = 203, .Width = 60, .Y = kFindingsRow},
                CellLabel("Počet nebytových jednotek:"_cz, 300, kFindingsRow, 190),
                {.Kind = K::Word, .Item = "Pocet nebytu", .X = 495, .Width = 60, .Y = kFindingsRow}});
    rowsPanel(P::LandPanel, "LandPanel", kLandRows);

    QWidget *line = part(P::Separator, FindingsRow(StateGroup, 10));
    auto *rule = new QFrame(line);
    rule->setFrameShape(QFrame::HLine);
    rule->setGeometry(8, 4, kFindingsWidth - 36, 2);

    // the current and the future state
    PlaceFindingsRow(*this, part(P::CurrentHeader, FindingsRow(this, 22)), Heading("Současný stav"_cz, 300), 0);
    // The same frame class serves both states; only the item names differ, those of the future
    // state ending in " BS".
    CurrentState = new TFBQStavNemovitostiFrame(this, "Druh vyuziti", "Druh polohy", "Druh pripojky");
    CurrentState->setObjectName(QStringLiteral("CurrentState"));
    part(P::CurrentFrame, CurrentState);
    PlaceFindingsRow(*this, part(P::FutureHeader, FindingsRow(this, 22)), Heading("Budoucí stav"_cz, 300), 0);
    FutureState = new TFBQStavNemovitostiFrame(this, "Druh vyuziti BS", "Druh polohy BS", "Druh pripojky BS");
    FutureState->setObjectName(QStringLiteral("FutureState"));
    part(P::FutureFrame, FutureState);

    // the location, its lines in one panel
    QWidget *location = part(P::LocationPanel, FindingsRow(this, 4 * kFindingsRow));
    location->setObjectName(QStringLiteral("LocationPanel"));
    // Runs down the panel. The three table rows take 24 each, so the population line lands at 72
    // and fills the fourth row; another row in kLocationRows needs a taller panel too.
    int y = 0;
    for (const TFindingsRow &r : kLocationRows) {
        PlaceFindingsRow(*this, location, r, y);
        y += RowHeight(r);
    }
    FindingsLabel(location, "Počet obyvatel:"_cz, 8, y);
    auto *population = new TQXIntEdit(location, "Počet obyvatel"_cz);
    population->IntType = itDWord;
    population->allowedNaN = true;
    // The population is shown here but cannot be typed in.
    population->setEnabled(false);
    population->setGeometry(kFindingsCaption, y, 100, 20);
    TrendPicture = new QLabel(location);
    TrendPicture->setObjectName(QStringLiteral("TrendPicture"));
    TrendPicture->setGeometry(kFindingsCaption + 106, y, 20, 20);
    TrendPicture->setPixmap(SteadyArrow());

    // the situation and the descriptions, then the risks
    for (const TFindingsRow &r : kTextRows)
        PlaceFindingsRow(*this, part(r.Part, FindingsRow(this, RowHeight(r))), r, 0);
    for (const TBQFindingsRisk &r : kRisks)
        AddRisk(r);
    // Hidden until UpdateFrame applies a layout, so the first Restack leaves no room for it.
    Part(P::OtherRestrictions)->hide();

    // A starting order for the first Restack; UpdateFrame replaces it with the layout's.
    StateOrder = {P::BuildingPanel, P::UnitPanel, P::FloorPanel, P::LandPanel, P::Separator};
    // Holds pointers, not parts, so it can be filled only after the panels exist. A part listed
    // here without a widget would put a null pointer in the list, which Restack dereferences.
    PageOrder = {StateGroup};
    for (P p : {P::CurrentHeader, P::CurrentFrame, P::FutureHeader, P::FutureFrame, P::LocationPanel,
                P::SituationHeader, P::Sources, P::Municipality, P::PropertyLocation, P::BuildingsHeader,
                P::Description1, P::Description2, P::Description3, P::Description4, P::Description5,
                P::SingleDescription, P::Risks, P::NegativeInfluences, P::FloodArea, P::LegalEnd, P::AccessRisk,
                P::Easements, P::PreemptionRight, P::CadastreRecord, P::OtherRestrictions})
        PageOrder.push_back(Part(p));

    // the handlers
    QXSelection1->OnSetParams = [](TQXSelection *s) { s->SetParams(GetBQLocationSelItems()); };
    QXSelection2->OnSetParams = [](TQXSelection *s) { s->SetParams(GetBQRiskRatingSelItems()); };
    QXSelection3->OnSetParams = [](TQXSelection *s) { s->SetParams(GetBQTechnicalStateSelItems()); };
    // Copies the handler set just above, so both technical states offer the same list; the
    // assignment has to come after that of QXSelection3.
    QXSelection7->OnSetParams = QXSelection3->OnSetParams;
    QXSelection4->OnSetParams = [](TQXSelection *s) { s->SetParams(GetBQConstructionSelItems()); };
    QXSelection5->OnSetParams = [](TQXSelection *s) { s->SetParams(GetBQHeatingSelItems()); };
    QXSelection6->OnSetParams = [](TQXSelection *s) { s->SetParams(GetBQEnergyCertificateSelItems()); };
    // The handler holds its own copy of Shows, so rows added to Risks later would not follow the
    // box. It ignores the load flag: a value coming from the data shows or hides the rows just
    // like a click.
    for (TRisk &r : Risks)
        r.Check->OnChangeData = [this, shows = r.Shows](TQXCheckBox *, bool value, bool) {
            for (QWidget *w : shows)
                w->setVisible(value);
            Restack();
        };
    for (int bit : {0, 1}) {
        // Only bits 0 and 1, the whole and the partial reconstruction, need a handler, because
        // they govern the other boxes.
        Reconstruction[static_cast<std::size_t>(bit)]->OnChangeData = [this, bit](TQXCheckBox *, bool value,
                                                                                  bool fromLoad) {
            ReconstructionChanged(Reconstruction, "Rekonstrukce", bit, value, fromLoad);
        };
        UnitReconstruction[static_cast<std::size_t>(bit)]->OnChangeData = [this, bit](TQXCheckBox *, bool value,
                                                                                      bool fromLoad) {
            ReconstructionChanged(UnitReconstruction, "Rekonstrukce J", bit, value, fromLoad);
        };
    }
    Restack();
}

// Builds one risk panel from its table entry and records it three times: in Parts for the layout,
// in Stacks for its row positions and in Risks for the check box handler that the constructor
// attaches afterwards.
void TFBQNalez::AddRisk(const TBQFindingsRisk &risk)
{
    QWidget *panel = FindingsRow(this, 0);
    Parts[static_cast<std::size_t>(risk.Part)] = panel;
    TBQPanel stack{panel, {}};
    if (risk.Title) {
        QWidget *r = FindingsRow(panel, 22);
        FindingsLabel(r, risk.Title, 8, 0, 300, true);
        stack.Rows.push_back(r);
    }
    QWidget *r = FindingsRow(panel);
    auto *box = new TQXCheckBox(r, risk.Check);
    box->setText(ToQString(risk.Caption));
    box->setGeometry(8, 0, 400, 20);
    stack.Rows.push_back(r);
    QWidget *textRow = FindingsRow(panel, kFindingsTextHeight + 4);
    auto *richText = FindingsText(textRow, risk.Text, kRiskTexts, 0);
    // Stores the default only when a data object is present and the text has a reference, since
    // the reference is the key under which it is stored.
    richText->OnSetDefaultText = [this](TQXRichText *rich) {
        if (TQXDataObject *d = GetData(); d && !rich->Reference.IsEmpty())
            SetTextStoreDefault(*d, rich->Reference.ToCharPtr(), kRiskTexts);
    };
    RichTexts.push_back(richText);
    stack.Rows.push_back(textRow);
    // The text row always follows the check box; the cases below add their own row to the list if
    // it should follow too.
    TRisk shown{risk.Part, box, {textRow}};

    switch (risk.Extra) {
    case TBQFindingsRisk::NoExtra: break;
    case TBQFindingsRisk::RatingRow:
        // the rating belongs to the panel, not to the social risk's text
        r = FindingsRow(panel);
        FindingsLabel(r, "Rating rizika:", 8, 0);
        QXSelection2 = FindingsSelection(r, "QXSelection2", "Rating rizika", itByte, 300, 0);
        stack.Rows.push_back(r);
        break;
    case TBQFindingsRisk::BoxRow: {
        r = FindingsRow(panel);
        // Boxes are 180 wide and 185 apart, so three of them start at 8, 193 and 378.
        int x = 8;
        for (const auto &[caption, item] : risk.Boxes) {
            auto *extra = new TQXCheckBox(r, item);
            extra->setText(ToQString(caption));
            extra->setGeometry(x, 0, 180, 20);
            x += 185;
        }
        stack.Rows.push_back(r);
        shown.Shows.push_back(r);
        break;
    }
    case TBQFindingsRisk::FloodInsuranceRow: {
        static constexpr SelItem kYesNo[] = {
            {1, "ano", nullptr, -1}, {0, "ne", nullptr, -1}, {SEL_TABLE_END, nullptr, nullptr, -1}};
        r = FindingsRow(panel, 56);
        FindingsLabel(r, "Pojištění proti zaplavení:"_cz, 8, 4);
        auto *radios = new TQXGroupBoxEx(r, "Pojisteni zaplava");
        radios->setObjectName(QStringLiteral("FloodInsurance"));
        radios->SetItems(kYesNo);
        radios->setGeometry(kFindingsCaption, 0, 200, 54);
        stack.Rows.push_back(r);
        shown.Shows.push_back(r);
        break;
    }
    }
    Risks.push_back(shown);
    Stacks.push_back(stack);
}

// Keeps the reconstruction bits consistent after one of the first two boxes changes. A box checked
// by the user makes CheckBQReconstruction compute the new value from the stored one; unchecking
// and loading write nothing here. In every case the detail boxes are then enabled or disabled from
// the stored value.
void TFBQNalez::ReconstructionChanged(std::vector<TQXCheckBox *> &boxes, const char *item, int bit, bool checked,
                                      bool fromLoad)
{
    TQXDataObject *d = GetData();
    if (d == nullptr)
        return;
    // Without the fromLoad test, merely opening a document could change its data.
    if (checked && !fromLoad) {
        d->SetDword(item, CheckBQReconstruction(bit, d->GetDword(item)));
        for (TQXCheckBox *box : boxes)
            if (box->BitNr != bit)
                box->ReloadValue();
    }
    // Read again from the data, because the value may have just been rewritten above.
    const bool details = BQReconstructionDetailsEnabled(d->GetDword(item));
    for (std::size_t i = 2; i < boxes.size(); ++i)
        boxes[i]->setEnabled(details);
}

// Applies a property type and construction state to the page. Visibility, order and captions are
// all taken from one layout, and Restack runs at the end because it depends on the first two.
void TFBQNalez::UpdateFrame(int32_t propertyType, int32_t constructionState)
{
    const auto type = static_cast<uint32_t>(propertyType);
    // The state frames work with the group of the type, while the layout below is given the exact
    // type.
    const uint32_t group = GetPropertyTypeGroup(type);
    CurrentState->UpdateFrame(static_cast<int32_t>(group), constructionState);
    FutureState->UpdateFrame(static_cast<int32_t>(group), constructionState);

    // The option may be unset; it then counts as off instead of being called.
    const bool autoSources = *AutoAttachmentOverviewOption && (*AutoAttachmentOverviewOption)();
    const TBQFindingsLayout layout =
        MakeBQFindingsLayout(type, static_cast<uint32_t>(constructionState), IsInternalPropertyType(type), autoSources);
    // Shown is indexed by part like Parts. Parts that have no widget are skipped.
    for (std::size_t i = 0; i < Parts.size(); ++i)
        if (Parts[i])
            Parts[i]->setVisible(layout.Shown[i]);
    StateOrder = layout.StateOrder;
    CompletionCaption->setText(ToQString(layout.CompletionCaption));
    PropertyLocationCaption->setText(ToQString(layout.PropertyLocationCaption));
    Description2Caption->setText(ToQString(layout.Description2Caption));
    BuildingsHeader->setText(ToQString(layout.BuildingsHeaderCaption));

    // Without a data object the picture is left as it is; the rest of the layout does not need
    // one.
    if (TQXDataObject *d = GetData()) {
        // a missing picture leaves the steady arrow
        if (const char *file = GetBQTrendPicture(d->GetDword("Demograficky vyvoj"))) {
            QPixmap picture;
            if (picture.load(ToQString(GetExeDir() + TQXString(file))))
                TrendPicture->setPixmap(picture);
        }
    }
    Restack();
}

// Works from the inside out: first the rows in the panels, then the panels in the state group,
// then everything on the page, since each level needs the final heights of the one below. Hidden
// widgets are passed over and take no height, so the method can be called again after any change.
void TFBQNalez::Restack()
{
    // Asks isHidden and not isVisible, because isVisible is also false for a row whose page is not
    // yet on screen, and everything would then collapse to no height.
    const auto stack = [](QWidget *container, const std::vector<QWidget *> &rows, int top) {
        int y = top;
        for (QWidget *row : rows)
            if (!row->isHidden()) {
                row->move(0, y);
                y += row->height();
            }
        container->resize(kFindingsWidth - 20, y);
        return y;
    };
    // These panels must have their heights before the state group and the page are measured.
    for (const TBQPanel &panel : Stacks)
        stack(panel.Widget, panel.Rows, 0);
    std::vector<QWidget *> state = {StateHeader};
    for (P p : StateOrder)
        state.push_back(Part(p));
    stack(StateGroup, state, 4);
    // Adds a lower margin equal to the upper one. With only the 22 high heading and the 10 high
    // separator showing, the stack ends at 4 + 22 + 10 = 36 and the group becomes 40 high.
    StateGroup->resize(kFindingsWidth - 20, StateGroup->height() + 4);
    int y = 4;
    for (QWidget *panel : PageOrder)
        if (!panel->isHidden()) {
            panel->move(8, y);
            // Leaves 2 between panels: after a group of 40 placed at 4, the next panel starts at
            // 46.
            y += panel->height() + 2;
        }
    // The client below is only ever enlarged, so it keeps its height when the page gets shorter.
    resize(kFindingsWidth, y + 8);
    // the scroll box's client grows with the page
    if (QWidget *client = parentWidget(); client && client->height() < height())
        client->resize(client->width(), height());
}

// The owner is used to create the frame, the parent then holds it and is what Restack sees as
// parentWidget. Qt hides a widget when its parent is set, so the page still has to be shown. A
// component that is not a QWidget turns into null in the casts.
TQXComponent *CreateBQNalezPage(TQXComponent *owner, TQXComponent *parent)
{
    auto *page = CreateFrame<TFBQNalez>(dynamic_cast<QWidget *>(owner));
    page->setParent(dynamic_cast<QWidget *>(parent));
    return page;
}
