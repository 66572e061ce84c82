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

// Boxes on the bits of one item, in rows of up to perRow from the caption's column.
std::vector<TQXCheckBox *> FindingsBoxes(QWidget *row, const char *item, eCheckIntType type,
                                 std::initializer_list<std::pair<const char *, int>> boxes, int width, int perRow = 6)
{
    std::vector<TQXCheckBox *> made;
    int i = 0;
    for (const auto &[caption, bit] : boxes) {
        made.push_back(BankBitBox(row, caption, item, type, bit, kFindingsCaption + (i % perRow) * width, (i / perRow) * kFindingsRow, width - 4));
        ++i;
    }
    return made;
}

TQXSelection *FindingsSelection(QWidget *parent, const char *name, const char *item, eIntType type, int width = 420)
{
    auto *selection = new TQXSelection(parent, item);
    selection->setObjectName(QString::fromLatin1(name));
    selection->IntType = type;
    selection->AutoWidth = false;
    selection->setGeometry(kFindingsCaption, 0, width, 20);
    return selection;
}

TQXStringEdit *FindingsYear(QWidget *parent, const char *item)
{
    auto *edit = new TQXStringEdit(parent, item);
    edit->setGeometry(kFindingsCaption, 0, 100, 20);
    return edit;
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

}  // namespace

TFBQNalez::TFBQNalez(QWidget *owner) : TQXFrame(owner)
{
    setObjectName(QStringLiteral("FBQNalez"));
    const auto part = [this](P p, QWidget *w) {
        Parts[static_cast<std::size_t>(p)] = w;
        return w;
    };

    // 1. the state group
    StateGroup = new QFrame(this);
    StateGroup->setObjectName(QStringLiteral("StateGroup"));
    static_cast<QFrame *>(StateGroup)->setFrameShape(QFrame::StyledPanel);
    StateHeader = FindingsRow(StateGroup, 22);
    FindingsLabel(StateHeader, "Stav posuzované nemovitosti"_cz, 8, 0, 400, true);

    QWidget *building = part(P::BuildingPanel, FindingsRow(StateGroup));
    building->setObjectName(QStringLiteral("BuildingPanel"));
    TBQPanel buildingStack{building, {}};
    QWidget *row = FindingsRow(building);
    CompletionCaption = FindingsLabel(row, "Stavba dokončena v roce:"_cz, 8, 0);
    FindingsYear(row, "Datum dokonceni");
    buildingStack.Rows.push_back(row);
    row = part(P::ChangeYear, FindingsRow(building));
    FindingsLabel(row, "Zásadní změna stavby v roce:"_cz, 8, 0);
    ChangeYearEdit = FindingsYear(row, "Datum zmeny");
    buildingStack.Rows.push_back(row);
    row = part(P::ReconstructionYear, FindingsRow(building));
    FindingsLabel(row, "Dílčí rekonstrukce v roce:"_cz, 8, 0);
    ReconstructionYearEdit = FindingsYear(row, "Datum rekonstrukce");
    buildingStack.Rows.push_back(row);
    row = FindingsRow(building);
    FindingsLabel(row, "Stavebně technický stav stavby:"_cz, 8, 0);
    QXSelection3 = FindingsSelection(row, "QXSelection3", "Technicky stav", itByte);
    buildingStack.Rows.push_back(row);
    row = FindingsRow(building, 2 * kFindingsRow);
    FindingsLabel(row, "Rekonstrukce:", 8, 0);
    Reconstruction = FindingsBoxes(row, "Rekonstrukce", citDword,
                           {{"celková"_cz, 0}, {"dílčí"_cz, 1}, {"střecha"_cz, 2}, {"fasáda, zateplení"_cz, 3},
                            {"okna, dveře"_cz, 4}, {"interiér"_cz, 5}},
                           135, 4);
    buildingStack.Rows.push_back(row);
    row = FindingsRow(building);
    FindingsLabel(row, "Konstrukce stavby:", 8, 0);
    QXSelection4 = FindingsSelection(row, "QXSelection4", "Konstrukce", itByte, 520);
    buildingStack.Rows.push_back(row);
    row = FindingsRow(building);
    FindingsLabel(row, "Vytápění:"_cz, 8, 0);
    QXSelection5 = FindingsSelection(row, "QXSelection5", "Vytapeni", itByte);
    buildingStack.Rows.push_back(row);
    row = part(P::EnergyCertificate, FindingsRow(building));
    FindingsLabel(row, "Energetický průkaz stavby:"_cz, 8, 0);
    QXSelection6 = FindingsSelection(row, "QXSelection6", "EnergetickyPrukaz", itDWord, 200);
    buildingStack.Rows.push_back(row);
    Stacks.push_back(buildingStack);

    QWidget *unit = part(P::UnitPanel, FindingsRow(StateGroup));
    unit->setObjectName(QStringLiteral("UnitPanel"));
    TBQPanel unitStack{unit, {}};
    row = FindingsRow(unit, 22);
    FindingsLabel(row, "Jednotka", 8, 0, 200, true);
    unitStack.Rows.push_back(row);
    row = FindingsRow(unit, 2 * kFindingsRow);
    FindingsLabel(row, "Rekonstrukce jednotky:", 8, 0);
    UnitReconstruction = FindingsBoxes(row, "Rekonstrukce J", citDword,
                               {{"celková"_cz, 0}, {"dílčí"_cz, 1}, {"sociální zařízení"_cz, 2},
                                {"kuchyňská linka"_cz, 3}, {"podlahy", 4}, {"okna", 5}, {"ostatní"_cz, 6}},
                               135, 4);
    unitStack.Rows.push_back(row);
    row = FindingsRow(unit);
    FindingsLabel(row, "Stavebně technický stav jednotky:"_cz, 8, 0);
    QXSelection7 = FindingsSelection(row, "QXSelection7", "Technicky stav J", itByte);
    unitStack.Rows.push_back(row);
    Stacks.push_back(unitStack);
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

    QWidget *land = part(P::LandPanel, FindingsRow(StateGroup));
    land->setObjectName(QStringLiteral("LandPanel"));
    TBQPanel landStack{land, {}};
    row = FindingsRow(land, 2 * kFindingsRow);
    FindingsLabel(row, "Typ pozemků:"_cz, 8, 0);
    FindingsBoxes(row, "Typ pozemku", citByte,
          {{"zastavěná plocha"_cz, 0}, {"ostatní plocha"_cz, 1}, {"orná půda"_cz, 2}, {"trvalé travní por."_cz, 3},
           {"zahrada", 4}, {"jiný"_cz, 5}},
          135, 4);
    landStack.Rows.push_back(row);
    row = FindingsRow(land, 3 * kFindingsRow);
    FindingsLabel(row, "Přístup k pozemku:"_cz, 8, 0);
    FindingsBoxes(row, "Pristup k pozemkum", citByte,
          {{"z veřejné komunikace"_cz, 0}, {"přes vlastní pozemky"_cz, 1}, {"zajištěn věcným břemenem"_cz, 2},
           {"jiné zajištění přístupu k pozemkům"_cz, 3}, {"právně nezajištěn"_cz, 4}},
          270, 2);
    landStack.Rows.push_back(row);
    row = part(P::LandUse, FindingsRow(land, 2 * kFindingsRow));
    FindingsLabel(row, "Využití pozemků:"_cz, 8, 0);
    FindingsBoxes(row, "Vyuziti pozemku", citByte,
          {{"RD", 0}, {"byty", 1}, {"rekreační objekt"_cz, 2}, {"výstavba individuální garáže"_cz, 3}}, 270, 2);
    landStack.Rows.push_back(row);
    row = part(P::LandSurroundings, FindingsRow(land));
    FindingsLabel(row, "Okolí:"_cz, 8, 0);
    const std::vector<TQXCheckBox *> around =
        FindingsBoxes(row, "Druh polohy", citByte,
              {{"centrum", 0}, {"kraj obce", 1}, {"bytová zóna"_cz, 2}, {"průmyslová zóna"_cz, 3},
               {"nákupní zóna"_cz, 4}, {"ostatní"_cz, 5}},
              135, 6);
    // the two hidden boxes give their place to the others
    around[0]->hide();
    around[1]->hide();
    for (std::size_t i = 2; i < around.size(); ++i)
        around[i]->move(kFindingsCaption + static_cast<int>(i - 2) * 135, 0);
    landStack.Rows.push_back(row);
    Stacks.push_back(landStack);

    QWidget *line = part(P::Separator, FindingsRow(StateGroup, 10));
    auto *rule = new QFrame(line);
    rule->setFrameShape(QFrame::HLine);
    rule->setGeometry(8, 4, kFindingsWidth - 36, 2);

    // 2. to 5. the current and the future state
    QWidget *header = part(P::CurrentHeader, FindingsRow(this, 22));
    FindingsLabel(header, "Současný stav"_cz, 8, 0, 300, true);
    CurrentState = new TFBQStavNemovitostiFrame(this, "Druh vyuziti", "Druh polohy", "Druh pripojky");
    CurrentState->setObjectName(QStringLiteral("CurrentState"));
    part(P::CurrentFrame, CurrentState);
    header = part(P::FutureHeader, FindingsRow(this, 22));
    FindingsLabel(header, "Budoucí stav"_cz, 8, 0, 300, true);
    FutureState = new TFBQStavNemovitostiFrame(this, "Druh vyuziti BS", "Druh polohy BS", "Druh pripojky BS");
    FutureState->setObjectName(QStringLiteral("FutureState"));
    part(P::FutureFrame, FutureState);

    // 6. the location
    QWidget *location = part(P::LocationPanel, FindingsRow(this, 4 * kFindingsRow));
    location->setObjectName(QStringLiteral("LocationPanel"));
    FindingsLabel(location, "Poloha v obci:", 8, 0);
    QXSelection1 = FindingsSelection(location, "QXSelection1", "Poloha v obci", itDWord);
    FindingsLabel(location, "Dopravní dostupnost (do 10 minut pěšky)"_cz, 8, kFindingsRow, 300);
    for (auto *box : FindingsBoxes(location, "Druh dopravy", citByte, {{"MHD", 0}, {"železnice"_cz, 1}, {"autobus", 2}}, 135))
        box->move(box->x() + 100, kFindingsRow);
    FindingsLabel(location, "Dopravní dostupnost (do 10 minut autem)"_cz, 8, 2 * kFindingsRow, 300);
    for (auto *box : FindingsBoxes(location, "Druh dopravy", citByte,
                           {{"dálnice/silnice I. tř"_cz, 3}, {"silnice II., III. tř."_cz, 4}}, 180))
        box->move(box->x() + 100, 2 * kFindingsRow);
    FindingsLabel(location, "Počet obyvatel:"_cz, 8, 3 * kFindingsRow);
    auto *population = new TQXIntEdit(location, "Počet obyvatel"_cz);
    population->IntType = itDWord;
    population->allowedNaN = true;
    population->setEnabled(false);
    population->setGeometry(kFindingsCaption, 3 * kFindingsRow, 100, 20);
    TrendPicture = new QLabel(location);
    TrendPicture->setObjectName(QStringLiteral("TrendPicture"));
    TrendPicture->setGeometry(kFindingsCaption + 106, 3 * kFindingsRow, 20, 20);
    TrendPicture->setPixmap(SteadyArrow());

    // 7. to 17. the situation and the descriptions
    header = part(P::SituationHeader, FindingsRow(this, 22));
    FindingsLabel(header, "Situace", 8, 0, 300, true);
    const auto textPanel = [&](P p, const char *caption, const char *item, uint16_t context, QLabel **label) {
        QWidget *panel = part(p, FindingsRow(this, kFindingsTextHeight + (caption ? 22 : 4)));
        QLabel *made = caption ? FindingsLabel(panel, caption, 8, 0, 400) : nullptr;
        if (label)
            *label = made;
        RichTexts.push_back(FindingsText(panel, item, context, caption ? 20 : 2));
    };
    textPanel(P::Sources, "Přehled podkladů:"_cz, "Situace 1", kSituationTexts, nullptr);
    textPanel(P::Municipality, "Charakteristika obce:"_cz, "Situace 2", kSituationTexts, nullptr);
    textPanel(P::PropertyLocation, "Poloha nemovitosti:", "Situace 3", kSituationTexts, &PropertyLocationCaption);
    header = part(P::BuildingsHeader, FindingsRow(this, 22));
    BuildingsHeader = FindingsLabel(header, "Popis jednotlivých staveb"_cz, 8, 0, 400, true);
    textPanel(P::Description1, "Základní popis:"_cz, "Popis staveb 1", kBuildingTexts, nullptr);
    textPanel(P::Description2, "Druh stavby - účel využití:"_cz, "Popis staveb 2", kBuildingTexts,
              &Description2Caption);
    textPanel(P::Description3, "Dispoziční řešení:"_cz, "Popis staveb 3", kBuildingTexts, nullptr);
    textPanel(P::Description4, "Popis tech. stavu stavby:", "Popis staveb 4", kBuildingTexts, nullptr);
    textPanel(P::Description5, "Příslušenství stavby:"_cz, "Popis staveb 5", kBuildingTexts, nullptr);
    textPanel(P::SingleDescription, nullptr, "Popis staveb 1", kBuildingTexts, nullptr);

    // 18. the risk panels
    const auto risk = [&](P p, const char *title, const char *caption, const char *check, const char *text) {
        QWidget *panel = part(p, FindingsRow(this, 0));
        TBQPanel stack{panel, {}};
        if (title) {
            QWidget *r = FindingsRow(panel, 22);
            FindingsLabel(r, title, 8, 0, 300, true);
            stack.Rows.push_back(r);
        }
        QWidget *r = FindingsRow(panel);
        auto *box = new TQXCheckBox(r, check);
        box->setText(ToQString(caption));
        box->setGeometry(8, 0, 400, 20);
        stack.Rows.push_back(r);
        QWidget *textRow = FindingsRow(panel, kFindingsTextHeight + 4);
        auto *richText = FindingsText(textRow, text, kRiskTexts, 0);
        richText->OnSetDefaultText = [this](TQXRichText *rich) {
            if (TQXDataObject *d = GetData(); d && !rich->Reference.IsEmpty())
                SetTextStoreDefault(*d, rich->Reference.ToCharPtr(), kRiskTexts);
        };
        RichTexts.push_back(richText);
        stack.Rows.push_back(textRow);
        Risks.push_back({p, box, {textRow}});
        Stacks.push_back(stack);
        return panel;
    };
    const auto extraRow = [this](const std::vector<std::pair<const char *, const char *>> &boxes) {
        TBQPanel &stack = Stacks.back();
        QWidget *r = FindingsRow(stack.Widget);
        int x = 8;
        for (const auto &[caption, item] : boxes) {
            auto *box = new TQXCheckBox(r, item);
            box->setText(ToQString(caption));
            box->setGeometry(x, 0, 180, 20);
            x += 185;
        }
        stack.Rows.push_back(r);
        Risks.back().Shows.push_back(r);
    };
    risk(P::Risks, "Rizika", "Sociální riziko"_cz, "Check socialni riziko", "Socialni riziko");
    {
        // the rating belongs to the panel, not to the social risk's text
        QWidget *r = FindingsRow(Stacks.back().Widget);
        FindingsLabel(r, "Rating rizika:", 8, 0);
        QXSelection2 = FindingsSelection(r, "QXSelection2", "Rating rizika", itByte, 300);
        Stacks.back().Rows.push_back(r);
    }
    risk(P::NegativeInfluences, nullptr, "Negativní vlivy okolní zástavby"_cz, "Check negativni vlivy",
         "Negativni vlivy");
    extraRow({{"Hluk / vibrace", "RZ Hluk"}, {"Znečištění"_cz, "RZ Znecisteni"}, {"Přírodní rizika"_cz, "RZ Priroda"}});
    risk(P::FloodArea, nullptr, "Záplavová a zátopová oblast"_cz, "Check zaplavova oblast", "Zaplavova oblast");
    {
        static constexpr SelItem kYesNo[] = {
            {1, "ano", nullptr, -1}, {0, "ne", nullptr, -1}, {SEL_TABLE_END, nullptr, nullptr, -1}};
        TBQPanel &stack = Stacks.back();
        QWidget *r = FindingsRow(stack.Widget, 56);
        FindingsLabel(r, "Pojištění proti zaplavení:"_cz, 8, 4);
        auto *radios = new TQXGroupBoxEx(r, "Pojisteni zaplava");
        radios->setObjectName(QStringLiteral("FloodInsurance"));
        radios->SetItems(kYesNo);
        radios->setGeometry(kFindingsCaption, 0, 200, 54);
        stack.Rows.push_back(r);
        Risks.back().Shows.push_back(r);
    }
    risk(P::LegalEnd, nullptr, "Právní zánik stavby"_cz, "Check zanik stavby", "Zanik stavby");
    risk(P::AccessRisk, nullptr, "Riziko přístupu a příjezdu"_cz, "Check riziko pristupu", "Riziko pristupu");
    risk(P::Easements, nullptr, "Věcná břemena"_cz, "Check vecna bremena", "Vecna bremena");
    risk(P::PreemptionRight, nullptr, "Předkupní právo"_cz, "Check predkupni pravo", "Predkupni pravo");
    risk(P::CadastreRecord, nullptr, "Evidence v KN", "Check evidence KN", "Evidence KN");
    risk(P::OtherRestrictions, nullptr, "Ostatní omezení"_cz, "Check ostatni", "Ostatni omezeni");
    extraRow({{"Regulovaný nájemník"_cz, "RZ Najemnik"}, {"Zástava"_cz, "RZ Zastava"}, {"Exekuce", "RZ Exekuce"}});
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
