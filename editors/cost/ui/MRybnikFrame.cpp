// The pond frame.
#include "MRybnikFrame.h"

#include "CellTable.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "MKPFrame.h"
#include "MVPodilFrame.h"
#include "PondLayout.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXExpEdit.h"
#include "QXGrid.h"
#include "QXIntEdit.h"
#include "QXQt.h"
#include "QXSelection.h"

#include <QLabel>

#include <string>

namespace {

// A check box of an array element: its name, its element path, its caption (sub-items are
// indented with blanks).
struct TBoxDef {
    const char *Name, *Path, *Caption;
};

// Stacks the boxes 20 pixels apart and sizes the panel to fit them. A null heading also drops the
// heading's row: two boxes without a heading make a panel 44 high (2 * 20 + 4), with one 64.
TQXPanel *BoxPanel(QWidget *parent, const char *name, const char *heading, std::initializer_list<TBoxDef> boxes)
{
    TQXPanel *panel = FramePanel(parent, name, 0, 700, 0);
    int top = 0;
    if (heading) {
        FrameLabel(panel, heading, 8, 3, 0, true);
        top += 20;
    }
    for (const TBoxDef &b : boxes) {
        auto *box = new TQXCheckBox(panel, b.Path);
        box->setObjectName(QString::fromLatin1(b.Name));
        // The first character of the caption decides the indent: '-' puts the box at x 40,
        // anything else at x 16. An empty caption counts as a main item.
        const bool sub = b.Caption[0] == '-';
        box->setText(ToQString(b.Caption));
        box->setGeometry(sub ? 40 : 16, top, 600, 20);
        top += 20;
    }
    panel->resize(700, top + 4);
    return panel;
}

// The built rows are not handed back (null in place of the row list), so a caller that needs one
// of the controls has to look it up by its object name, as is done for QXSelection5.
TQXPanel *SelectionPanel(QWidget *parent, const char *name, std::initializer_list<TRowDef> rows)
{
    return RowPanel(parent, name, rows, nullptr, 700);
}

}  // namespace

// Builds the panels for all decrees and pond kinds once; afterwards only their visibility, heights
// and selection lists change. UpdateFrame chooses by decree, QXSelection2ChangeData by kind and
// QXIntEdit1ChangeData by age, and Restack then closes the gaps. Several boxes in different panels
// share one data element, so a change made in code must reach each of them.
TFRybnikFrame::TFRybnikFrame(QWidget *owner) : TFOtherFrame(owner, "Zatřídění:"_cz, "Popis:", 18)
{
    setObjectName(QStringLiteral("FRybnikFrame"));
    std::vector<TBuiltRow> rows;
    QXPanel100 = RowPanel(Content, "QXPanel100",
                          {{TRowKind::Expression, "QXExpEdit1", "Rozloha", "Rozloha:", nullptr, 2, 200, 120},
                           {TRowKind::Selection, "QXSelection2", "Druh", "Druh:", nullptr, 0, 200, 460}},
                          &rows, 700);
    // The casts are unchecked and rely on the order of the rows above: row 0 must stay the
    // expression and row 1 the selection.
    static_cast<TQXExpEdit *>(rows[0].Control)->ResultText = TQXString("= % m2");
    QXSelection2 = static_cast<TQXSelection *>(rows[1].Control);
    QXPanel14 =
        BoxPanel(Content, "QXPanel14", nullptr,
                 {{"QXCheckBox40", "Poloha poz",
                   "Pozemek v zastavěné části obce nebo do vzdálenosti 200 m od souvisle zast. části obce"_cz},
                  {"QXCheckBox41", "Is bazina", "Pozemek vedený v katastru nemovitostí jako močály a bažiny"_cz}});
    // BoxPanel puts main items at x 16; this panel has no heading to indent them under, so they
    // move to 8.
    for (QCheckBox *b : QXPanel14->findChildren<QCheckBox *>())
        b->move(8, b->y());

    // Emptied so that rows[0] below is the age row and not the area row of QXPanel100.
    rows.clear();
    QXPanel1 =
        RowPanel(Content, "QXPanel1",
                 {{TRowKind::Word, "QXIntEdit1", "Stari", "Stáří:"_cz, "let", 0, 200, 60},
                  {TRowKind::Selection, "QXSelection3", "Typ hraze", "Typ hráze:"_cz, nullptr, 0, 200, 240},
                  {TRowKind::Double, "QXDoubleEdit1", "Delka hraze", "Délka hráze:"_cz, "m", 2, 200, 110},
                  {TRowKind::Double, "QXDoubleEdit2", "Sirka koruny", "Šířka koruny hráze:"_cz, "m", 2, 200, 110},
                  {TRowKind::Double, "QXDoubleEdit3", "Hloubka vody", "Normální výška hladiny:"_cz, "m", 2, 200, 110},
                  {TRowKind::Double, "QXDoubleEdit4", "Vyska hraze", "Převýšení koruny hráze:"_cz, "m", 2, 200, 110},
                  {TRowKind::Double, "QXDoubleEdit5", "Preliv", "Bezpečnostní přeliv - šířka:"_cz, "m", 2, 200, 110},
                  {TRowKind::Check, "QXCheckBox1", "Kbel", "Kbel"},
                  {TRowKind::None, "Stoky", nullptr, "Stoky:"}},
                 &rows, 700);
    QXIntEdit1 = static_cast<TQXIntEdit *>(rows[0].Control);
    // The panel starts at the current bottom of QXPanel1, right under the "Stoky" row. Its final
    // height is not known yet; Restack adds it to QXPanel1 later.
    auto *sewerPanel = FramePanel(QXPanel1, "SewerPanel", QXPanel1->height(), 700, 0);
    // The grid below refers to these three patterns by object name, so a rename must be made in
    // both places. Their widths 128, 65 and 70 are repeated in the grid's width list.
    auto *sewerType = GridPattern<TQXSelection>(sewerPanel, "QXSelection1", "Typ", 128);
    sewerType->OnSetParams = [this](TQXSelection *s) { ItemParams(s, "Typ", 0); };
    // Run once by hand so that the pattern has its list from the start. This list is requested
    // with 0 and does not follow the decree.
    sewerType->OnSetParams(sewerType);
    GridPattern<TQXDoubleEdit>(sewerPanel, "rsSirka", "Sirka", 65)->DecimalPlaces = 2;
    GridPattern<TQXDoubleEdit>(sewerPanel, "rsDelka", "Delka", 70)->DecimalPlaces = 2;
    QXGrid1 =
        CostGrid(sewerPanel, "QXGrid1", "Stoky",
                 {QStringLiteral("* "), QStringLiteral("QXSelection1"), QStringLiteral("* "), QStringLiteral("rsSirka"),
                  QStringLiteral("* "), QStringLiteral("* "), QStringLiteral("rsDelka"), QStringLiteral("* ")},
                 {48, 128, 64, 65, 23, 58, 70, 17}, &RybnikSewerCell, &RybnikSewerLabelColumn);
    QXGrid1->move(8, 0);
    QXGrid1->OnDataChanged = [](TQXGrid *g, int32_t col, int32_t row) {
        // Column 1 holds the sewer type. Only a change of type has the row's cells worked out
        // again; edits of the other columns leave the row alone.
        if (col == 1)
            RefreshGridRow(g, row, &RybnikSewerCell);
    };
    Watch(sewerPanel);

    QXPanel7 = FramePanel(Content, "QXPanel7", 0, 700, 0);
    QXPanel2 = FramePanel(QXPanel7, "QXPanel2", 0, 700, 0);
    const char *better = "V případě velmi dobrého stavu konstrukce tuto zatrhněte"_cz;
    // QXPanel12 and QXPanel13 are two wordings of the same surcharges, one shown for the older dam
    // layout and one for the newer. They share elements: QXCheckBox2 and QXCheckBox22 both edit
    // "Prirazky.#0", QXCheckBox3 and QXCheckBox26 both "Prirazky.#1". Renumbering one panel alone
    // would mix up stored values.
    QXPanel12 = BoxPanel(QXPanel2, "QXPanel12", better,
                         {{"QXCheckBox2", "Prirazky.#0", "hráz - kamenné zpevnění"_cz},
                          {"QXCheckBox3", "Prirazky.#1", "- koruna hráze a vzdušný svah"_cz},
                          {"QXCheckBox4", "Prirazky.#2", "- sjezd pro nákladní automobily"_cz}});
    QXPanel13 = BoxPanel(QXPanel2, "QXPanel13", better,
                         {{"QXCheckBox22", "Prirazky.#0", "hráz - kamenné zpevnění nad 30 cm"_cz},
                          {"QXCheckBox23", "Prirazky.#10", "- kamenné zpevnění do 30cm"_cz},
                          {"QXCheckBox24", "Prirazky.#11", "- zpevnění asfaltovou, betonovou vozovkou"_cz},
                          {"QXCheckBox25", "Prirazky.#12", "- zpevnění štěrkovou vozovkou"_cz},
                          {"QXCheckBox26", "Prirazky.#1", "- upravený vzdušný svah a odvodnění paty"_cz},
                          {"QXCheckBox27", "Prirazky.#2", "- sjezd pro nákladní automobily"_cz},
                          {"QXCheckBox28", "Prirazky.#13", "- upravené loviště pro mechanizaci"_cz},
                          {"QXCheckBox29", "Prirazky.#14", "- přisypaná stabilizační lavice k návodnímu svahu"_cz},
                          {"QXCheckBox30", "Prirazky.#15", "- zdravé stromy z tvrdých dřevin (min 4ks/100m)"_cz}});
    QXPanel11 = BoxPanel(QXPanel2, "QXPanel11", nullptr,
                         {{"QXCheckBox5", "Prirazky.#3", "přeliv betonový - opraven"_cz},
                          {"QXCheckBox6", "Prirazky.#4", "- rekonstruován"_cz},
                          {"QXCheckBox7", "Prirazky.#5", "dřevěný kbel nový"_cz},
                          {"QXCheckBox8", "Prirazky.#6", "betonový kbel"_cz},
                          {"QXCheckBox9", "Prirazky.#7", "výpustní potrubí"_cz},
                          {"QXCheckBox10", "Prirazky.#8", "elektropřípojka"_cz},
                          {"QXCheckBox11", "Prirazky.#9", "obtoková stoka"}});
    QXPanel3 = FramePanel(QXPanel7, "QXPanel3", 0, 700, 0);
    const char *worse = "V případě znehodnocení konstrukce tuto zatrhněte"_cz;
    // QXPanel10 and QXPanel9 are paired in the same way: elements 0 and 1 of "Srazky" appear in
    // both, while 6 and 7 exist only in QXPanel10.
    QXPanel10 = BoxPanel(QXPanel3, "QXPanel10", worse,
                         {{"QXCheckBox31", "Srazky.#0", "hráz - bez nebo se silně narušeným zpevněním"_cz},
                          {"QXCheckBox32", "Srazky.#1", "- značně narušená koruna hráze"_cz},
                          {"QXCheckBox33", "Srazky.#6", "- značně narušený vzdušný svah"_cz},
                          {"QXCheckBox34", "Srazky.#7", "- měkké, nebezpečné nebo nemocné stromy na hrázi"_cz}});
    QXPanel9 = BoxPanel(QXPanel3, "QXPanel9", worse,
                        {{"QXCheckBox12", "Srazky.#0", "hráz - bez nebo se silně narušeným zpevněním"_cz},
                         {"QXCheckBox13", "Srazky.#1", "- značně narušená koruna hráze"_cz}});
    QXPanel8 = BoxPanel(QXPanel3, "QXPanel8", nullptr,
                        {{"QXCheckBox36", "Srazky.#2", "přeliv - značně narušené betonové konstrukce"_cz},
                         {"QXCheckBox37", "Srazky.#3", "- porušené těleso hráze"_cz},
                         {"QXCheckBox38", "Srazky.#4", "výpusť - porušené konstrukční prvky kbelu"_cz},
                         {"QXCheckBox39", "Srazky.#5", "- porušené výpustní potrubí"_cz}});
    // the water supply's row below the boxes; the panel grows to hold it
    WaterRow = BuildRows(QXPanel8,
                         {{TRowKind::Double, "QXDoubleEdit6", "Zasobeni vodou", "Zásobení vodou (Z1 nebo Z2):"_cz,
                           "m3/rok", 2, 260, 110}},
                         TRowGrid{.Width = 700, .Top = QXPanel8->height()})[0]
                   .Panel;

    Sub(Subs.Kp);
    QXPanel4 = FramePanel(Content, "QXPanel4", 0, 700, 0);
    QXPanel5 = SelectionPanel(
        QXPanel4, "QXPanel5",
        {{TRowKind::Selection, "QXSelection5", "Vyznam rybnika", "Vodohospodářský význam:"_cz, nullptr, 0, 200, 460},
         {TRowKind::Selection, "QXSelection6", "Prutok", "Průtok:"_cz, nullptr, 0, 200, 300},
         {TRowKind::Selection, "QXSelection7", "Zazemneni", "Úroveň zazemnění:"_cz, nullptr, 0, 200, 300}});
    QXPanel6 = SelectionPanel(
        QXPanel4, "QXPanel6",
        {{TRowKind::Selection, "QXSelection8", "Zacleneni", "Začlenění do soustav:"_cz, nullptr, 0, 200, 460},
         {TRowKind::Selection, "QXSelection9", "Pristupnost", "Přístupnost rybníka:"_cz, nullptr, 0, 200, 460},
         {TRowKind::Selection, "QXSelection10", "Zabahneni", "Vrstva bahna:", nullptr, 0, 200, 300},
         {TRowKind::Selection, "QXSelection11", "Kontaminace", "Kontaminace toxickými látkami:"_cz, nullptr, 0, 200,
          400}});
    QXSelection5 = QXPanel5->findChild<TQXSelection *>(QStringLiteral("QXSelection5"));
    Sub(Subs.Share);
    // Nested panels such as QXPanel2 or QXPanel5 are left out because Restack fits them into their
    // parents with FitPanel.
    Order = {QXPanel100, QXPanel14, QXPanel1, QXPanel7, Subs.Kp, QXPanel4, Subs.Share};

    // (findChildren would match any line edit: the controls carry no meta-object of their own)
    for (QLineEdit *edit : Content->findChildren<QLineEdit *>()) {
        auto *s = dynamic_cast<TQXSelection *>(edit);
        if (!s)
            continue;
        const std::string item = s->Reference.ToCharPtr();
        // Without this skip the loop would replace the handler set above, and the sewer types
        // would be requested with the decree instead of 0.
        if (item == "Typ")
            continue;  // the sewers' pattern
        // The handler asks for the decree each time it runs, so a later call picks up a changed
        // one. The first fill right after it uses 0.
        s->OnSetParams = [this, item](TQXSelection *sel) { ItemParams(sel, item, Decree()); };
        ItemParams(s, item, 0);
    }
    QXSelection2->OnChangeData = [this](TQXSelection *, int64_t value, bool) { QXSelection2ChangeData(value); };
    QXIntEdit1->OnChangeData = [this](TQXIntEdit *, int64_t, bool) { QXIntEdit1ChangeData(); };
    // These boxes are looked up without a null check, so each name must exist in one of the panels
    // above.
    for (const char *name : {"QXCheckBox5", "QXCheckBox6", "QXCheckBox22", "QXCheckBox23", "QXCheckBox24",
                             "QXCheckBox25", "QXCheckBox36", "QXCheckBox37"})
        Box(name)->OnChangeData = [this](TQXCheckBox *box, bool value, bool fromLoad) {
            // Loading must not alter stored data, and unticking needs no counterpart. A partner
            // reloaded with its cleared value also stops here, because that value is false.
            if (value && !fromLoad)
                ClearExclusivePartner(*box);
        };
}

// Unticks the element that cannot hold together with the box just ticked. The write goes straight
// to the data object, so the boxes bound to that element are reloaded afterwards. Without data, or
// for an element that has no partner, nothing happens.
void TFRybnikFrame::ClearExclusivePartner(const TQXCheckBox &box)
{
    TQXDataObject *values = GetData();
    if (!values)
        return;
    // The reference must have the form array.#number, since stoi throws when it finds no digits.
    // "Prirazky.#3" splits into the array "Prirazky" and the element 3; a partner 4 would then
    // give "Prirazky.#4" for the search below.
    const std::string path = box.Reference.ToCharPtr();
    const std::string array = path.substr(0, path.find('.'));
    const int element = std::stoi(path.substr(path.find('#') + 1));
    const std::optional<int> partner = RybnikExclusivePartner(array.c_str(), element);
    if (!partner)
        return;
    values->SetBool(array.c_str(), false, static_cast<uint16_t>(*partner));
    // every box of the partner element shows the cleared value
    const TQXString other((array + ".#" + std::to_string(*partner)).c_str());
    for (TQXCheckBox *b : Content->findChildren<TQXCheckBox *>())
        if (b->Reference == other)
            b->ReloadValue();
}

TQXCheckBox *TFRybnikFrame::Box(const char *name) const
{
    return Content->findChild<TQXCheckBox *>(QString::fromLatin1(name));
}

// Shows the panels that belong to the chosen kind of pond. A kind whose layout reports no change
// leaves everything as it stands, without restacking.
void TFRybnikFrame::QXSelection2ChangeData(int64_t value)
{
    const TRybnikKindLayout l = RybnikKindLayout(static_cast<uint8_t>(value));
    if (!l.Changes)
        return;
    QXPanel1->setVisible(l.Dam);
    QXPanel7->setVisible(l.SurchargesDeductions);
    QXPanel4->setVisible(l.Classification);
    // This flag has three states: no value keeps QXPanel6 and the water row as they are, otherwise
    // both are shown or hidden together although they sit in different parents.
    if (l.Panel6AndWater) {
        QXPanel6->setVisible(*l.Panel6AndWater);
        WaterRow->setVisible(*l.Panel6AndWater);
    }
    if (l.RerunAge)
        QXIntEdit1ChangeData();
    Restack();
}

void TFRybnikFrame::QXIntEdit1ChangeData()
{
    // The age comes from the data object and not from the edit, so the method also works when a
    // change of kind calls it. Without data QXPanel2 keeps its visibility, but the layout is still
    // redone.
    if (TQXDataObject *data = GetData())
        QXPanel2->setVisible(RybnikSurchargesShown(data->GetWord("Stari")));
    Restack();
}

// Works from the inside out, because a parent is fitted to the heights its children have at that
// moment: QXPanel8 before QXPanel3, and QXPanel2 and QXPanel3 before QXPanel7. Stack comes last,
// when the outer panels have their final heights. Call it after any change of visibility.
void TFRybnikFrame::Restack()
{
    QWidget *sewer = QXPanel1->findChild<QWidget *>(QStringLiteral("SewerPanel"));
    QXPanel1->resize(QXPanel1->width(), sewer->y() + sewer->height());
    // The four boxes of QXPanel8 take 84 pixels (4 * 20 + 4), and the water row was built from
    // there. Hidden, it leaves the panel ending at its top edge; otherwise ROW_HEIGHT is added.
    QXPanel8->resize(QXPanel8->width(), WaterRow->isHidden() ? WaterRow->y() : WaterRow->y() + ROW_HEIGHT);
    FitPanel(QXPanel2, {QXPanel12, QXPanel13, QXPanel11});
    FitPanel(QXPanel3, {QXPanel10, QXPanel9, QXPanel8});
    FitPanel(QXPanel7, {QXPanel2, QXPanel3});
    FitPanel(QXPanel4, {QXPanel5, QXPanel6});
    Stack();
}

void TFRybnikFrame::ItemParams(TQXSelection *s, const std::string &item, uint8_t D)
{
    // The list is kept in the frame, one per item name, so the data passed to SetParams outlives
    // this call. A further call for the same item replaces its list and passes the new data on.
    TSelItems &list = FLists[item];
    list = RybnikSelItems(item.c_str(), D);
    s->SetParams(list.Data());
}

// Both arguments are ignored; the decree is read from Decree(). For a decree without a known
// layout the panels and the share sub-frame stay as they are, but the Kp call, the list of
// QXSelection5 and the stacking are still brought up to date.
void TFRybnikFrame::UpdateFrame(int32_t, int32_t)
{
    const TRybnikDecreeLayout l = RybnikDecreeLayout(Decree());
    if (l.Known) {
        QXPanel12->setVisible(l.OlderDam);
        QXPanel9->setVisible(l.OlderDam);
        QXPanel13->setVisible(l.NewerDam);
        QXPanel10->setVisible(l.NewerDam);
        QXPanel14->setVisible(l.LandPosition);
        Subs.Share->UpdateFrame(-1, -1);
    }
    ApplyKpCall(Subs.Kp, l.Kp);
    // The list is refilled for the decree first, so that the reload afterwards shows the stored
    // value against the new items.
    QXSelection5->OnSetParams(QXSelection5);
    QXSelection5->ReloadValue();
    Restack();
}

TQXComponent *CreateRybnikFrame(TQXMethod *method, TQXComponent *owner)
{
    return CreateOtherFrame<TFRybnikFrame>(method, owner);
}
