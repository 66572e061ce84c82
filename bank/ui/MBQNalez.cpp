#include "MBQNalez.h"

#include "BankDocument.h"
#include "BankControls.h"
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

namespace {

using P = TBQFindingsPart;

constexpr int kFindingsWidth = 800;
constexpr int kFindingsCaption = 235;
constexpr int kFindingsRow = 24;
constexpr int kFindingsTextHeight = 90;

// Text-store categories of the page's rich texts.
constexpr uint16_t kSituationTexts = 400;
constexpr uint16_t kBuildingTexts = 401;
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
    const QPointF points[] = {{2, 7}, {11, 7}, {11, 2}, {18, 10}, {11, 18}, {11, 13}, {2, 13}};
    painter.drawPolygon(points, 7);
    return arrow;
}

constexpr P kNoPart = P::Count;

enum class TFindingsKind : uint8_t { Heading, Year, Selection, Boxes, Text };

// One row of a panel: its caption and the control right of it; a heading is the caption alone
// in bold, a text its caption above the rich text. A row that is a part the layout shows or
// hides names it.
struct TFindingsRow {
    TFindingsKind Kind;
    const char *Caption;  // null: none
    const char *Item = nullptr;
    P Part = kNoPart;
    int CaptionWidth = kFindingsCaption - 8;
    // a selection's name, type and width
    const char *Name = nullptr;
    eIntType Type = itByte;
    int Width = 420;
    // boxes on the bits of the item, Width apart in lines of PerRow from BoxX; the first Skip
    // hidden, giving their place to the others
    std::vector<std::pair<const char *, int>> Boxes = {};
    eCheckIntType BoxType = citByte;
    int PerRow = 6, Lines = 1, BoxX = kFindingsCaption, Skip = 0;
    uint16_t Context = 0;  // a text's store category
    // where the page keeps what the row made
    QLabel *TFBQNalez::*CaptionTo = nullptr;
    TQXStringEdit *TFBQNalez::*YearTo = nullptr;
    TQXSelection *TFBQNalez::*SelectionTo = nullptr;
    std::vector<TQXCheckBox *> TFBQNalez::*BoxesTo = nullptr;
};

using K = TFindingsKind;
using N = TFBQNalez;

TFindingsRow Heading(const char *caption, int width, P part = kNoPart, QLabel *N::*to = nullptr)
{
    return {.Kind = K::Heading, .Caption = caption, .Part = part, .CaptionWidth = width, .CaptionTo = to};
}

TFindingsRow Text(P part, const char *caption, const char *item, uint16_t context, QLabel *N::*to = nullptr)
{
    return {.Kind = K::Text, .Caption = caption, .Item = item, .Part = part, .CaptionWidth = 400, .Context = context,
            .CaptionTo = to};
}

TFindingsRow Choice(const char *caption, const char *name, const char *item, eIntType type, TQXSelection *N::*to,
                    int width = 420, P part = kNoPart)
{
    return {.Kind = K::Selection, .Caption = caption, .Item = item, .Part = part, .Name = name, .Type = type,
            .Width = width, .SelectionTo = to};
}

const std::vector<TFindingsRow> kBuildingRows = {
    {.Kind = K::Year, .Caption = "Stavba dokončena v roce:"_cz, .Item = "Datum dokonceni", .CaptionTo = &N::CompletionCaption},
    {.Kind = K::Year, .Caption = "Zásadní změna stavby v roce:"_cz, .Item = "Datum zmeny", .Part = P::ChangeYear,
     .YearTo = &N::ChangeYearEdit},
    {.Kind = K::Year, .Caption = "Dílčí rekonstrukce v roce:"_cz, .Item = "Datum rekonstrukce",
     .Part = P::ReconstructionYear, .YearTo = &N::ReconstructionYearEdit},
    Choice("Stavebně technický stav stavby:"_cz, "QXSelection3", "Technicky stav", itByte, &N::QXSelection3),
    {.Kind = K::Boxes, .Caption = "Rekonstrukce:", .Item = "Rekonstrukce", .Width = 135,
     .Boxes = {{"celková"_cz, 0}, {"dílčí"_cz, 1}, {"střecha"_cz, 2}, {"fasáda, zateplení"_cz, 3}, {"okna, dveře"_cz, 4},
               {"interiér"_cz, 5}},
     .BoxType = citDword, .PerRow = 4, .Lines = 2, .BoxesTo = &N::Reconstruction},
    Choice("Konstrukce stavby:", "QXSelection4", "Konstrukce", itByte, &N::QXSelection4, 520),
    Choice("Vytápění:"_cz, "QXSelection5", "Vytapeni", itByte, &N::QXSelection5),
    Choice("Energetický průkaz stavby:"_cz, "QXSelection6", "EnergetickyPrukaz", itDWord, &N::QXSelection6, 200,
           P::EnergyCertificate),
};

const std::vector<TFindingsRow> kUnitRows = {
    Heading("Jednotka", 200),
    {.Kind = K::Boxes, .Caption = "Rekonstrukce jednotky:", .Item = "Rekonstrukce J", .Width = 135,
     .Boxes = {{"celková"_cz, 0}, {"dílčí"_cz, 1}, {"sociální zařízení"_cz, 2}, {"kuchyňská linka"_cz, 3}, {"podlahy", 4},
               {"okna", 5}, {"ostatní"_cz, 6}},
     .BoxType = citDword, .PerRow = 4, .Lines = 2, .BoxesTo = &N::UnitReconstruction},
    Choice("Stavebně technický stav jednotky:"_cz, "QXSelection7", "Technicky stav J", itByte, &N::QXSelection7),
};

const std::vector<TFindingsRow> kLandRows = {
    {.Kind = K::Boxes, .Caption = "Typ pozemků:"_cz, .Item = "Typ pozemku", .Width = 135,
     .Boxes = {{"zastavěná plocha"_cz, 0}, {"ostatní plocha"_cz, 1}, {"orná půda"_cz, 2},
               {"trvalé travní por."_cz, 3}, {"zahrada", 4}, {"jiný"_cz, 5}},
     .PerRow = 4, .Lines = 2},
    {.Kind = K::Boxes, .Caption = "Přístup k pozemku:"_cz, .Item = "Pristup k pozemkum", .Width = 270,
     .Boxes = {{"z veřejné komunikace"_cz, 0}, {"přes vlastní pozemky"_cz, 1}, {"zajištěn věcným břemenem"_cz, 2},
               {"jiné zajištění přístupu k pozemkům"_cz, 3}, {"právně nezajištěn"_cz, 4}},
     .PerRow = 2, .Lines = 3},
    {.Kind = K::Boxes, .Caption = "Využití pozemků:"_cz, .Item = "Vyuziti pozemku", .Part = P::LandUse, .Width = 270,
     .Boxes = {{"RD", 0}, {"byty", 1}, {"rekreační objekt"_cz, 2}, {"výstavba individuální garáže"_cz, 3}},
     .PerRow = 2, .Lines = 2},
    // the two hidden boxes give their place to the others
    {.Kind = K::Boxes, .Caption = "Okolí:"_cz, .Item = "Druh polohy", .Part = P::LandSurroundings, .Width = 135,
     .Boxes = {{"centrum", 0}, {"kraj obce", 1}, {"bytová zóna"_cz, 2}, {"průmyslová zóna"_cz, 3},
               {"nákupní zóna"_cz, 4}, {"ostatní"_cz, 5}},
     .Skip = 2},
};

// The location's lines, placed in one panel; the population follows them.
const std::vector<TFindingsRow> kLocationRows = {
    Choice("Poloha v obci:", "QXSelection1", "Poloha v obci", itDWord, &N::QXSelection1),
    {.Kind = K::Boxes, .Caption = "Dopravní dostupnost (do 10 minut pěšky)"_cz, .Item = "Druh dopravy",
     .CaptionWidth = 300, .Width = 135, .Boxes = {{"MHD", 0}, {"železnice"_cz, 1}, {"autobus", 2}},
     .BoxX = kFindingsCaption + 100},
    {.Kind = K::Boxes, .Caption = "Dopravní dostupnost (do 10 minut autem)"_cz, .Item = "Druh dopravy",
     .CaptionWidth = 300, .Width = 180, .Boxes = {{"dálnice/silnice I. tř"_cz, 3}, {"silnice II., III. tř."_cz, 4}},
     .BoxX = kFindingsCaption + 100},
};

const std::vector<TFindingsRow> kTextRows = {
    Heading("Situace", 300, P::SituationHeader),
    Text(P::Sources, "Přehled podkladů:"_cz, "Situace 1", kSituationTexts),
    Text(P::Municipality, "Charakteristika obce:"_cz, "Situace 2", kSituationTexts),
    Text(P::PropertyLocation, "Poloha nemovitosti:", "Situace 3", kSituationTexts, &N::PropertyLocationCaption),
    Heading("Popis jednotlivých staveb"_cz, 400, P::BuildingsHeader, &N::BuildingsHeader),
    Text(P::Description1, "Základní popis:"_cz, "Popis staveb 1", kBuildingTexts),
    Text(P::Description2, "Druh stavby - účel využití:"_cz, "Popis staveb 2", kBuildingTexts, &N::Description2Caption),
    Text(P::Description3, "Dispoziční řešení:"_cz, "Popis staveb 3", kBuildingTexts),
    Text(P::Description4, "Popis tech. stavu stavby:", "Popis staveb 4", kBuildingTexts),
    Text(P::Description5, "Příslušenství stavby:"_cz, "Popis staveb 5", kBuildingTexts),
    Text(P::SingleDescription, nullptr, "Popis staveb 1", kBuildingTexts),
};

int RowHeight(const TFindingsRow &r)
{
    switch (r.Kind) {
    case K::Heading: return 22;
    case K::Text: return kFindingsTextHeight + (r.Caption ? 22 : 4);
    default: return r.Lines * kFindingsRow;
    }
}

// Places the row's caption and controls in holder from y.
void PlaceFindingsRow(TFBQNalez &page, QWidget *holder, const TFindingsRow &r, int y)
{
    QLabel *caption =
        r.Caption ? FindingsLabel(holder, r.Caption, 8, y, r.CaptionWidth, r.Kind == K::Heading) : nullptr;
    if (r.CaptionTo)
        page.*r.CaptionTo = caption;
    switch (r.Kind) {
    case K::Heading: break;
    case K::Year: {
        auto *edit = new TQXStringEdit(holder, r.Item);
        edit->setGeometry(kFindingsCaption, y, 100, 20);
        if (r.YearTo)
            page.*r.YearTo = edit;
        break;
    }
    case K::Selection:
        page.*r.SelectionTo = FindingsSelection(holder, r.Name, r.Item, r.Type, r.Width, y);
        break;
    case K::Boxes: {
        std::vector<TQXCheckBox *> boxes;
        int i = 0;
        for (const auto &[boxCaption, bit] : r.Boxes) {
            const int at = i < r.Skip ? i : i - r.Skip;
            TQXCheckBox *box = BankBitBox(holder, boxCaption, r.Item, r.BoxType, bit, r.BoxX + (at % r.PerRow) * r.Width,
                                          y + (at / r.PerRow) * kFindingsRow, r.Width - 4);
            if (i < r.Skip)
                box->hide();
            boxes.push_back(box);
            ++i;
        }
        if (r.BoxesTo)
            page.*r.BoxesTo = std::move(boxes);
        break;
    }
    case K::Text:
        page.RichTexts.push_back(FindingsText(holder, r.Item, r.Context, y + (r.Caption ? 20 : 2)));
        break;
    }
}

}  // namespace

// One risk panel: its title above, the box that shows its text and what follows the text.
struct TBQFindingsRisk {
    enum TExtra : uint8_t { NoExtra, RatingRow, BoxRow, FloodInsuranceRow };
    TBQFindingsPart Part;
    const char *Title;  // null: none
    const char *Caption, *Check, *Text;
    TExtra Extra = NoExtra;
    std::vector<std::pair<const char *, const char *>> Boxes = {};  // caption, item
};

namespace {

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

TFBQNalez::TFBQNalez(QWidget *owner) : TQXFrame(owner)
{
    setObjectName(QStringLiteral("FBQNalez"));
    const auto part = [this](P p, QWidget *w) {
        if (p != kNoPart)
            Parts[static_cast<std::size_t>(p)] = w;
        return w;
    };
    // each row a widget of its own, stacked in the panel
    const auto rowsPanel = [&](P p, const char *name, const std::vector<TFindingsRow> &rows) {
        QWidget *panel = part(p, FindingsRow(StateGroup));
        panel->setObjectName(QString::fromLatin1(name));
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
    StateHeader = FindingsRow(StateGroup, 22);
    PlaceFindingsRow(*this, StateHeader, Heading("Stav posuzované nemovitosti"_cz, 400), 0);
    rowsPanel(P::BuildingPanel, "BuildingPanel", kBuildingRows);
    rowsPanel(P::UnitPanel, "UnitPanel", kUnitRows);
    // the details are enabled by "dílčí" once the data are loaded
    for (std::vector<TQXCheckBox *> *boxes : {&Reconstruction, &UnitReconstruction})
        for (std::size_t i = 2; i < boxes->size(); ++i)
            (*boxes)[i]->setEnabled(false);

    QWidget *floors = part(P::FloorPanel, FindingsRow(StateGroup, 2 * kFindingsRow));
    floors->setObjectName(QStringLiteral("FloorPanel"));
    const struct {
        const char *Caption, *Item;
        int X, Y;
    } kCounts[] = {
        {"Počet PP:"_cz, "Pocet PP", 8, 0},
        {"Počet NP:"_cz, "Pocet NP", 300, 0},
        {"Počet bytů:"_cz, "Pocet bytu", 8, kFindingsRow},
        {"Počet nebytových jednotek:"_cz, "Pocet nebytu", 300, kFindingsRow},
    };
    for (const auto &c : kCounts) {
        FindingsLabel(floors, c.Caption, c.X, c.Y, 190);
        auto *edit = new TQXIntEdit(floors, c.Item);
        edit->IntType = itWord;
        edit->allowedNaN = true;
        edit->setGeometry(c.X + 195, c.Y, 60, 20);
    }
    rowsPanel(P::LandPanel, "LandPanel", kLandRows);

    QWidget *line = part(P::Separator, FindingsRow(StateGroup, 10));
    auto *rule = new QFrame(line);
    rule->setFrameShape(QFrame::HLine);
    rule->setGeometry(8, 4, kFindingsWidth - 36, 2);

    // the current and the future state
    PlaceFindingsRow(*this, part(P::CurrentHeader, FindingsRow(this, 22)), Heading("Současný stav"_cz, 300), 0);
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
    int y = 0;
    for (const TFindingsRow &r : kLocationRows) {
        PlaceFindingsRow(*this, location, r, y);
        y += RowHeight(r);
    }
    FindingsLabel(location, "Počet obyvatel:"_cz, 8, y);
    auto *population = new TQXIntEdit(location, "Počet obyvatel"_cz);
    population->IntType = itDWord;
    population->allowedNaN = true;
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
    Part(P::OtherRestrictions)->hide();

    StateOrder = {P::BuildingPanel, P::UnitPanel, P::FloorPanel, P::LandPanel, P::Separator};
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
    QXSelection7->OnSetParams = QXSelection3->OnSetParams;
    QXSelection4->OnSetParams = [](TQXSelection *s) { s->SetParams(GetBQConstructionSelItems()); };
    QXSelection5->OnSetParams = [](TQXSelection *s) { s->SetParams(GetBQHeatingSelItems()); };
    QXSelection6->OnSetParams = [](TQXSelection *s) { s->SetParams(GetBQEnergyCertificateSelItems()); };
    for (TRisk &r : Risks)
        r.Check->OnChangeData = [this, shows = r.Shows](TQXCheckBox *, bool value, bool) {
            for (QWidget *w : shows)
                w->setVisible(value);
            Restack();
        };
    for (int bit : {0, 1}) {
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
    richText->OnSetDefaultText = [this](TQXRichText *rich) {
        if (TQXDataObject *d = GetData(); d && !rich->Reference.IsEmpty())
            SetTextStoreDefault(*d, rich->Reference.ToCharPtr(), kRiskTexts);
    };
    RichTexts.push_back(richText);
    stack.Rows.push_back(textRow);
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

void TFBQNalez::ReconstructionChanged(std::vector<TQXCheckBox *> &boxes, const char *item, int bit, bool checked,
                                      bool fromLoad)
{
    TQXDataObject *d = GetData();
    if (d == nullptr)
        return;
    if (checked && !fromLoad) {
        d->SetDword(item, CheckBQReconstruction(bit, d->GetDword(item)));
        for (TQXCheckBox *box : boxes)
            if (box->BitNr != bit)
                box->ReloadValue();
    }
    const bool details = BQReconstructionDetailsEnabled(d->GetDword(item));
    for (std::size_t i = 2; i < boxes.size(); ++i)
        boxes[i]->setEnabled(details);
}

void TFBQNalez::UpdateFrame(int32_t propertyType, int32_t constructionState)
{
    const auto type = static_cast<uint32_t>(propertyType);
    const uint32_t group = GetPropertyTypeGroup(type);
    CurrentState->UpdateFrame(static_cast<int32_t>(group), constructionState);
    FutureState->UpdateFrame(static_cast<int32_t>(group), constructionState);

    const bool autoSources = *AutoAttachmentOverviewOption && (*AutoAttachmentOverviewOption)();
    const TBQFindingsLayout layout =
        MakeBQFindingsLayout(type, static_cast<uint32_t>(constructionState), IsInternalPropertyType(type), autoSources);
    for (std::size_t i = 0; i < Parts.size(); ++i)
        if (Parts[i])
            Parts[i]->setVisible(layout.Shown[i]);
    StateOrder = layout.StateOrder;
    CompletionCaption->setText(ToQString(layout.CompletionCaption));
    PropertyLocationCaption->setText(ToQString(layout.PropertyLocationCaption));
    Description2Caption->setText(ToQString(layout.Description2Caption));
    BuildingsHeader->setText(ToQString(layout.BuildingsHeaderCaption));
    if (layout.ClearChangeYears) {
        const TQXString empty;
        for (TQXStringEdit *edit : {ChangeYearEdit, ReconstructionYearEdit}) {
            edit->SetData(&empty, sopQuiet);
            edit->ReloadValue();
        }
    }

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

void TFBQNalez::Restack()
{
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
    for (const TBQPanel &panel : Stacks)
        stack(panel.Widget, panel.Rows, 0);
    std::vector<QWidget *> state = {StateHeader};
    for (P p : StateOrder)
        state.push_back(Part(p));
    stack(StateGroup, state, 4);
    StateGroup->resize(kFindingsWidth - 20, StateGroup->height() + 4);
    int y = 4;
    for (QWidget *panel : PageOrder)
        if (!panel->isHidden()) {
            panel->move(8, y);
            y += panel->height() + 2;
        }
    resize(kFindingsWidth, y + 8);
    // the scroll box's client grows with the page
    if (QWidget *client = parentWidget(); client && client->height() < height())
        client->resize(client->width(), height());
}

TQXComponent *CreateBQNalezPage(TQXComponent *owner, TQXComponent *parent)
{
    auto *page = CreateFrame<TFBQNalez>(dynamic_cast<QWidget *>(owner));
    page->setParent(dynamic_cast<QWidget *>(parent));
    return page;
}
