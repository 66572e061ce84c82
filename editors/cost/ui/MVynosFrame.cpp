// The decree income frame.
#include "MVynosFrame.h"

#include "CellTable.h"
#include "FrameContext.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "EasementLayout.h"
#include "IncomeLayout.h"
#include "MObjekt4Multi.h"
#include "MVPodilFrame.h"
#include "Posudek.h"
#include "QXCheckBox.h"
#include "QXComDef.h"
#include "QXContainers.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXException.h"
#include "QXGrid.h"
#include "QXGroupBox.h"
#include "QXIntEdit.h"
#include "QXListView.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXRegReviewHierarchy.h"
#include "QXSelection.h"
#include "QXStringEdit.h"
#include "Vynos.h"

#include <QFontMetrics>
#include <QLabel>

#include <memory>

namespace {

// Shows and edits the income valuation of a decree, whose edition decides which panels and choices
// appear. UpdateFrame sets the panels by edition and then calls ApplyPriceLayout, which refines
// them by the chosen valuation and three switches and restacks the frame. Edits in the two rent
// grids recompute their line, and the two cost lists create and open valued objects of their own.
// Controls and handlers share one data object, so code that writes to it directly must also reload
// the controls concerned.
const SelItem kMultiUse[] = {
    {0, "Nezohledňovat"_cz, nullptr, -1},
    {1, "Zvýšit kapitalizaci o 0,5 %"_cz, nullptr, -1},
    {2, "Snížit kapitalizaci o 0,5 %"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

// The pattern names and the widths are parallel lists of ten columns. Area is column 3, unit price
// 5 and total 8, and GridsDataChanged relies on these positions, so moving a column means changing
// both places.
TQXPanel *RentPanel(QWidget *parent, const char *name, const char *caption, const char *gridName, const char *list,
                    TQXGrid *&grid)
{
    TQXPanel *panel = FramePanel(parent, name, 0, 760, 60);
    FrameLabel(panel, caption, 8, 3);
    grid = CostGrid(panel, gridName, list,
                    {QStringLiteral("* "), QStringLiteral("vgNazev"), QStringLiteral("* "), QStringLiteral("vgVymera"),
                     QStringLiteral("* "), QStringLiteral("vgJCena"), QStringLiteral("* "), QStringLiteral("* "),
                     QStringLiteral("vgHodnota"), QStringLiteral("* ")},
                    {50, 200, 56, 80, 50, 80, 24, 50, 90, 24}, &VynosRentCell, &VynosRentLabelColumn);
    return panel;
}

// The two column references and the two header labels must stay in the same order.
TQXPanel *ListPanel(QWidget *parent, const char *name, const char *caption, const char *viewName, const char *list,
                    TQXListView *&view)
{
    TQXPanel *panel = FramePanel(parent, name, 0, 760, 130);
    FrameLabel(panel, caption, 8, 3);
    view = new TQXListView(panel, list);
    view->setObjectName(QString::fromLatin1(viewName));
    view->ColumnReferences = {"Name", "Cena"};
    view->setHeaderLabels({ToQString("Název"_cz), QStringLiteral("Cena")});
    view->LastLineText = TQXString("Přidat objekt"_cz);
    view->setGeometry(8, 22, 600, 104);
    view->setColumnWidth(0, 420);
    return panel;
}

}  // namespace

// Creates every panel whatever the edition, since the edition only decides what UpdateFrame shows.
// Handlers are attached last, when all the controls they touch exist.
TFVynosFrame::TFVynosFrame(QWidget *owner) : TFOtherFrame(owner, "Zatřídění"_cz, "Popis", 25)
{
    setObjectName(QStringLiteral("FVynosFrame"));
    QXPanel2 = RowPanel(Content, "QXPanel2",
                        {{TRowKind::Selection, "QXSelection3", "Oceneni", "Ocenění:"_cz, nullptr, 0, 300, 380}});
    QXSelection3 = QXPanel2->findChild<TQXSelection *>(QStringLiteral("QXSelection3"));
    // These four editors carry the names that RentPanel puts in its column list, and they are made
    // before the grids that refer to them.
    GridPattern<TQXStringEdit>(Content, "vgNazev", "Nazev", 200);
    GridPattern<TQXDoubleEdit>(Content, "vgVymera", "Vymera", 80)->DecimalPlaces = 3;
    GridPattern<TQXDoubleEdit>(Content, "vgJCena", "JCena", 80);
    GridPattern<TQXDoubleEdit>(Content, "vgHodnota", "Hodnota", 90);
    QXPanel1 = RentPanel(Content, "QXPanel1", "Výnosy z pronajatých prostor:"_cz, "QXGrid1", "Vynosy", QXGrid1);
    QXPanel3 = RentPanel(Content, "QXPanel3", "Výnosy s nepronajatých částí (obvyklé nájemné):"_cz, "QXGrid2",
                         "Vynosy obvykle", QXGrid2);
    Panel4 = RowPanel(
        Content, "Panel4",
        {{TRowKind::Double, "QXDoubleEdit1", "Najemne z pozemku", "Nájemné z pozemku:"_cz, "Kč"_cz, 2, 300, 120}});
    Panel11 =
        RowPanel(Content, "Panel11",
                 {{TRowKind::Selection, "QXSelection2", "Druh kap", "Účel užití stavby:"_cz, nullptr, 0, 300, 380}});
    QXSelection2 = Panel11->findChild<TQXSelection *>(QStringLiteral("QXSelection2"));

    Panel5 = FramePanel(Content, "Panel5", 0, 760, 0);
    Panel6 = RowPanel(Panel5, "Panel6",
                      {{TRowKind::Check, "QXCheckBox1", "Poz same owner", "Pozemek i stavba stejného vlastníka"_cz}});
    QXCheckBox1 = Panel6->findChild<TQXCheckBox *>(QStringLiteral("QXCheckBox1"));
    Panel7 =
        RowPanel(Panel5, "Panel7",
                 {{TRowKind::Double, "QXDoubleEdit2", "Najem poz", "Nájemné z pozemku:"_cz, "Kč"_cz, 2, 300, 120}});
    Panel8 = RowPanel(
        Panel5, "Panel8",
        {{TRowKind::Check, "QXCheckBox2", "Is auto poz", "Převzít cenu pozemku automaticky"_cz},
         {TRowKind::Double, "QXDoubleEdit3", "Celk vymera", "Celková výměra pozemku:"_cz, "m2", 2, 300, 120},
         {TRowKind::Double, "QXDoubleEdit4", "Cena poz", "Cena pozemku:", "Kč"_cz, 2, 300, 120},
         {TRowKind::Double, "QXDoubleEdit5", "Real vymera", "Skutečná zastavěná plocha:"_cz, "m2", 2, 300, 120}},
        &LandRows);
    // LandRows keeps the order of the table above: 0 the switch, 1 the total area, 2 the price, 3
    // the built-up area. Later code addresses the rows by these numbers and casts their controls
    // unchecked.
    QXCheckBox2 = static_cast<TQXCheckBox *>(LandRows[0].Control);
    Panel9 = RowPanel(
        Panel5, "Panel9",
        {{TRowKind::Check, "QXCheckBox3", "Is auto stavba", "Převzít cenu stavby a příslušenství automaticky"_cz},
         {TRowKind::Double, "QXDoubleEdit6", "Nakl cena", "Nákladová cena:"_cz, "Kč"_cz, 2, 300, 120},
         {TRowKind::Double, "QXDoubleEdit7", "Nakl cena bez opot", "Nákladové ceny bez odpočtu opotřebení:"_cz, "Kč"_cz,
          2, 300, 120},
         {TRowKind::Double, "QXDoubleEdit8", "Nakl cena poz", "Nákladová cena pozemku:"_cz, "Kč"_cz, 2, 300, 120}},
        &CostRows);
    // CostRows is indexed in the same way: 0 the switch, 1 and 2 the cost prices, 3 the land's
    // cost price.
    QXCheckBox3 = static_cast<TQXCheckBox *>(CostRows[0].Control);
    QXPanel4 = ListPanel(Panel5, "QXPanel4", "Nákladové ocenění staveb:"_cz, "QXListView1", "Seznam", QXListView1);
    QXPanel5 =
        ListPanel(Panel5, "QXPanel5", "Nákladové ocenění pozemků:"_cz, "QXListView2", "Seznam pozemky", QXListView2);
    std::vector<TBuiltRow> costs;
    Panel10 = RowPanel(
        Panel5, "Panel10",
        {{TRowKind::Word, "QXIntEdit1", "Zivotnost", "Předpokládaná další životnost:"_cz, "let", 0, 300, 60},
         {TRowKind::Double, "QXDoubleEdit9", "Opravy", "Náklady na údržbu a opravy (0,5 až 1 %):"_cz, "%", 3, 300, 80},
         {TRowKind::Double, "QXDoubleEdit10", "Sprava", "Náklady na správu:"_cz, "Kč"_cz, 2, 300, 120},
         {TRowKind::Double, "QXDoubleEdit11", "Dane", "Daň z nemovitosti:"_cz, "Kč"_cz, 2, 300, 120},
         {TRowKind::Double, "QXDoubleEdit12", "Pojistne", "Pojistné:"_cz, "Kč"_cz, 2, 300, 120}},
        &costs);
    // The rows of this panel are not kept in a member, so their limits have to be set here. The
    // remaining life is held to 1 to 30 years.
    auto *zivotnost = static_cast<TQXIntEdit *>(costs[0].Control);
    zivotnost->MinValue = 1;
    zivotnost->MaxValue = 30;
    // Matches the upper end of the percentage range given in the label.
    static_cast<TQXDoubleEdit *>(costs[1].Control)->MaxValue = 1;

    QXPanel6 = FramePanel(Content, "QXPanel6", 0, 760, 100);
    auto *multi = new TQXGroupBoxEx(QXPanel6, "Korekce multistavba");
    multi->setObjectName(QStringLiteral("QXGroupBox1"));
    multi->setTitle(ToQString("Zohlednit stavby s víceúčelovým užitím"_cz));
    multi->setGeometry(8, 4, 400, 90);
    multi->SetItems(kMultiUse);
    RadioButtonsBelowTitle(multi);
    // Taken from the group's height after its buttons are arranged, plus 4 pixels above and 4
    // below.
    QXPanel6->resize(760, multi->height() + 8);
    KorekceGroup = multi;

    Panel12 = FramePanel(Content, "Panel12", 0, 760, 200);
    FrameLabel(Panel12, "Charakteristika skupin dle analýzy rozvoje nemovitosti:"_cz, 8, 3, 0, true);
    auto *groups = new TQXGroupBoxEx(Panel12, "Skupina");
    groups->setObjectName(QStringLiteral("QXGroupBox2"));
    groups->setGeometry(8, 22, 760, 170);
    static const SelItem kGroups[] = {
        {0, "s rozvojovými možnostmi (A)"_cz, nullptr, -1},
        {1, "bez rozvojových možností (B)"_cz, nullptr, -1},
        {2, "s rozvojovými možnostmi (C)"_cz, nullptr, -1},
        {3, "bez rozvojových možností (D)"_cz, nullptr, -1},
        {4, "s rozvojovými možnostmi (E)"_cz, nullptr, -1},
        {5, "bez rozvojových možností (F)"_cz, nullptr, -1},
        {SEL_TABLE_END, nullptr, nullptr, -1},
    };
    groups->SetItems(kGroups);
    // three rows of two: positive changes, stabilised area, negative changes
    static const char *const texts[3][2] = {
        {"Změny okolí a podmínek s pozitivním dopadem na"_cz, "výnosnost nebo poptávku po oceňované nemovitosti:"_cz},
        {"Bez zásadních změn - stabilizovaná oblast:"_cz, ""},
        {"Změny okolí a podmínek s negativním dopadem na"_cz, "výnosnost nebo poptávku po oceňované nemovitosti:"_cz}};
    // Each row is 52 pixels high, so its two label lines fall at 10 and 26, then 62 and 78, then
    // 114 and 130.
    for (int r = 0; r < 3; ++r) {
        FrameLabel(groups, texts[r][0], 8, 10 + r * 52);
        FrameLabel(groups, texts[r][1], 8, 26 + r * 52);
    }
    const QList<TQXRadioButton *> buttons = groups->findChildren<TQXRadioButton *>();
    const QFontMetrics fm(groups->font());
    // Buttons fill the rows left to right, two in each. Button 3, for example, is in column 1 of
    // row 1 and lands at x 540, y 64. This needs the children in the order of kGroups, or the
    // choices would stand beside the wrong labels.
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setGeometry(340 + (i % 2) * 200, 12 + (i / 2) * 52, fm.horizontalAdvance(buttons[i]->text()) + 26,
                                20);
    // The group ends at 22 + 166 = 188, which leaves 8 pixels before the label below it.
    groups->resize(760, 166);
    SkupinaGroup = groups;
    FrameLabel(Panel12, "Zdůvodnění:"_cz, 8, 196);
    QXRichText1 = new TQXRichText(Panel12, "Zduvodneni skupiny");
    QXRichText1->setObjectName(QStringLiteral("QXRichText1"));
    QXRichText1->setGeometry(8, 214, 760, 80);
    Panel12->resize(780, 298);

    Sub(Subs.Share);
    // The top-level panels from top to bottom. The panels inside Panel5 are absent because Restack
    // fits them into their parent.
    Order = {QXPanel2, QXPanel1, QXPanel3, Panel4, Panel11, Panel5, QXPanel6, Panel12, Subs.Share};
    for (QWidget *p : {QXPanel1, QXPanel3})
        Watch(p);

    // The edition is read when the list is filled, not now, so a later change of decree is picked
    // up the next time the handler runs.
    QXSelection3->OnSetParams = [this](TQXSelection *s) { s->SetParams(VynosValuationSelItems(Edition())); };
    QXSelection2->OnSetParams = [this](TQXSelection *s) { s->SetParams(VynosPurposeSelItems(Edition())); };
    QXSelection3->OnChangeData = [this](TQXSelection *, int64_t, bool) { QXSelection3ChangeData(); };
    QXCheckBox1->OnChangeData = [this](TQXCheckBox *, bool, bool) { ApplyPriceLayout(); };
    // The only switch that passes on whether it was loaded, because turning it on also writes
    // data; the others just redo the layout.
    QXCheckBox2->OnChangeData = [this](TQXCheckBox *, bool, bool fromLoad) { QXCheckBox2ChangeData(fromLoad); };
    QXCheckBox3->OnChangeData = [this](TQXCheckBox *, bool, bool) { ApplyPriceLayout(); };
    for (TQXGrid *g : {QXGrid1, QXGrid2})
        g->OnDataChanged = [this](TQXGrid *grid, int32_t col, int32_t row) { GridsDataChanged(grid, col, row); };
    QXListView1->OnInsertItem = [this](TQXListView *v, TQXList *, TQXDataObject *e) { InsertItem(v, e, false); };
    QXListView2->OnInsertItem = [this](TQXListView *v, TQXList *, TQXDataObject *e) { InsertItem(v, e, true); };
    for (TQXListView *v : {QXListView1, QXListView2})
        v->OnCreateInterface = [this](TQXListView *view, TQXList *list, TQXDataObject *element) {
            // A line without an object has nothing to open, and the cast gives null for it as well
            // as for another type.
            auto *object = element ? dynamic_cast<TQXObject *>(element->GetBasic("Object")) : nullptr;
            if (!object || !list)
                return;
            int row = -1;
            // The row is found by identity, not by content, so lines with equal values are told
            // apart. It stays -1 if the element is not in the list.
            for (uint16_t i = 0; i < list->GetSize(); ++i)
                if (list->GetItem(i) == element)
                    row = i;
            OpenMultiItemWindow(object, view, row, this);
        };
}

uint8_t TFVynosFrame::Edition()
{
    // Drops the top bit of the decree code and keeps the lower seven, so 0x85 gives 5. Every
    // edition-dependent choice in this frame uses this value, not the raw code.
    return Decree() & 0x7F;
}

void TFVynosFrame::QXSelection3ChangeData()
{
    ApplyPriceLayout();
}

void TFVynosFrame::QXCheckBox2ChangeData(bool fromLoad)
{
    TQXDataObject *data = GetData();
    if (!data)
        return;
    // Only the user's turning the switch on fetches the land values. A load keeps the stored ones,
    // and turning it off leaves the last fetched numbers in place.
    if (!fromLoad && data->GetBool("Is auto poz")) {
        TQXMethod *method = FrameHostMethod(this);
        double area = 0;
        // The call also fills in the area, so it must run before the area is stored. Without a
        // host method or its object, both values are set to 0.
        const double price = method && method->Object ? GetIncomeLandPrice(method->Object, area) : 0;
        data->SetDouble("Cena poz", price);
        data->SetDouble("Celk vymera", method && method->Object ? area : 0);
        // Area and price were written to the data, not through their controls, so both controls
        // must read them again.
        for (std::size_t i : {1u, 2u})
            static_cast<TQXDoubleEdit *>(LandRows[i].Control)->ReloadValue();
    }
    ApplyPriceLayout();
}

void TFVynosFrame::ApplyPriceLayout()
{
    TQXDataObject *data = GetData();
    if (!data)
        return;
    // All inputs come from the data, not from the controls, so the result is the same whichever
    // handler called.
    const TVynosPriceLayout l =
        VynosPriceLayout(data->GetByte("Oceneni"), data->GetBool("Poz same owner"), data->GetBool("Is auto poz"),
                         data->GetBool("Is auto stavba"), Edition());
    Panel7->setVisible(l.LandRent);
    Panel8->setVisible(l.LandPrice);
    // The layout may leave this open; the unlet rents panel then keeps the visibility it already
    // had.
    if (l.UnletRents)
        QXPanel3->setVisible(*l.UnletRents);
    // Locks just the total area and the price, the two values the switch fetches. The built-up
    // area stays as it was.
    for (std::size_t i : {1u, 2u})
        LandRows[i].Control->setEnabled(l.LandEditable);
    CostRows[1].Panel->setVisible(l.CostPrices);
    CostRows[2].Panel->setVisible(l.CostPrices);
    CostRows[3].Panel->setVisible(l.LandCostPrice);
    QXPanel4->setVisible(l.BuildingsList);
    QXPanel5->setVisible(l.LandList);
    // Must follow the visibility changes, as the panels are fitted to what is now shown.
    Restack();
}

void TFVynosFrame::GridsDataChanged(TQXGrid *grid, int32_t col, int32_t row)
{
    TQXDataObject *line = GridLine(grid, row);
    // Only area, unit price and total take part in the calculation. Edits in other columns, or on
    // a row with no line behind it, end here.
    if (!line || (col != 3 && col != 5 && col != 8))
        return;
    double V = line->GetDouble("Vymera"), J = line->GetDouble("JCena"), H = line->GetDouble("Hodnota");
    const TLineField field = col == 3 ? TLineField::Area : (col == 5 ? TLineField::UnitPrice : TLineField::Total);
    // Works on local copies and is told which value was typed; column 5, for example, passes
    // UnitPrice. The line is written, and the hook called, only if it returns true.
    if (RecalcLine(V, J, H, field, TTotalRule::DeriveArea)) {
        line->SetDouble("Vymera", V);
        line->SetDouble("JCena", J);
        line->SetDouble("Hodnota", H);
        CallHook(&TQXConfig::DataChangedHook, grid);
    }
    // Done even when nothing was recomputed, so the row shows the line's current values.
    RefreshGridRow(grid, row, &VynosRentCell);
}

// Gives a newly inserted line a valued object, for land or for a building depending on the list.
// The review, section and method are each set only if found, so the object may be left without
// some of them.
void TFVynosFrame::InsertItem(TQXListView *view, TQXDataObject *element, bool land)
{
    auto *line = dynamic_cast<TQXDataClassObject *>(element);
    if (!line)
        return;
    try {
        auto object = std::make_unique<TQXObject>();
        if (TQXMethod *method = FrameHostMethod(this); method && method->Review) {
            object->Review = method->Review;
            if (method->Review->Methodology)
                if (TQXMSection *section =
                        method->Review->Methodology->FindSectionByGroup(land ? "SG_POZEMKY" : "SG_OBJEKTY"))
                    object->SetSection(section);
        }
        // The method depends on the edition as well as on the kind of list, and a null description
        // leaves the object without one.
        if (TQXMethodDesc *desc = VynosObjectMethod(Edition(), land))
            object->SetSingleMethod(desc, nullptr);
        // the line owns what an assignment made, not what is merely set: hand the object over
        // through a scratch line
        TQXDataClassObject scratch(line->GetDataClass());
        // The unique_ptr is never released, so this object dies at the end of the block and the
        // line must live on what Assign gave it. The scratch line is declared later and so is
        // destroyed first, while the object it points to still exists.
        scratch.SetBasic("Object", object.get());
        line->Assign(&scratch);
    } catch (const EQXException &e) {
        QXMessageBox(e.Message(), TQXString("Chyba"), 0);
    }
    // Reached after an error as well: the inserted line is not removed here, and the view shows it
    // as it stands.
    view->GetData();
}

// Works from the inside out: Panel8 and Panel9 need their final heights before Panel5, which
// contains them, is fitted, and Panel5 before the whole frame is stacked.
void TFVynosFrame::Restack()
{
    FitPanel(Panel8, {LandRows[0].Panel, LandRows[1].Panel, LandRows[2].Panel, LandRows[3].Panel});
    FitPanel(Panel9, {CostRows[0].Panel, CostRows[1].Panel, CostRows[2].Panel, CostRows[3].Panel});
    FitPanel(Panel5, {Panel6, Panel7, Panel8, Panel9, QXPanel4, QXPanel5, Panel10});
    Stack();
}

void TFVynosFrame::UpdateFrame(int32_t, int32_t)
{
    Subs.Share->UpdateFrame(-1, -1);
    const uint8_t d = Edition();
    const TVynosEditionLayout l = VynosEditionLayout(d);
    Panel5->setVisible(l.PriceBlock);
    Panel12->setVisible(l.Groups);
    Panel6->setVisible(l.SameOwner);
    Panel4->setVisible(l.LandRent);
    Panel10->setVisible(l.Costs);
    TQXDataObject *data = GetData();
    if (l.ShortPurposes && data) {
        // the list offers only the short purposes: the value the computation maps to, before
        // the list would drop one it does not hold
        data->SetByte("Druh kap", VynosShortPurpose(data->GetByte("Druh kap")));
        // The handler is called directly to refill the list for this edition; only then can the
        // control find the mapped value among its items.
        QXSelection2->OnSetParams(QXSelection2);
        QXSelection2->ReloadValue();
    }
    QXSelection3->OnSetParams(QXSelection3);
    QXSelection3->ReloadValue();
    // Comes last because it refines the panels set above and then restacks them.
    ApplyPriceLayout();
}

// Despite its name, it makes the full decree income frame, not the add-on sub-frame
// TFVynosAdminFrame.
TQXComponent *CreateVynosAdminFrame(TQXMethod *method, TQXComponent *owner)
{
    return CreateOtherFrame<TFVynosFrame>(method, owner);
}
