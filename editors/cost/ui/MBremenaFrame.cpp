// The easements frame.
#include "MBremenaFrame.h"

#include "Bremena.h"
#include "CellTable.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "EasementLayout.h"
#include "MVPodilFrame.h"
#include "QXComDef.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXGrid.h"
#include "QXGroupBox.h"
#include "QXIntEdit.h"
#include "QXQt.h"
#include "QXSelection.h"
#include "QXStringEdit.h"

#include <QLabel>

namespace {

// Builds the easement page and keeps its panels in step with the chosen calculation variant. The
// constructor creates the rows, the grids and the embedded ownership-share frame inside Content,
// records the panel sequence in Order and wires the callbacks. A new variant goes through
// QXSelection1ChangeData, which shows or hides panels and restacks them. An edited grid cell goes
// through QXGridsDataChanged, which recalculates the line and redraws its row. The three grids
// share that handler, so its column numbers depend on the column lists built in the constructor.
const SelItem kDurations[] = {
    {1, "Na konkrétní počet let"_cz, nullptr, -1},
    {0, "Na dobu dožití konkrétní osoby"_cz, nullptr, -1},
    {2, "Na neurčito"_cz, nullptr, -1},
    {SEL_TABLE_END, nullptr, nullptr, -1},
};

TQXString NarrowCell(int column, TQXDataObject *line)
{
    return BremenaCell(column, line, false);
}

TQXString WideCell(int column, TQXDataObject *line)
{
    return BremenaCell(column, line, true);
}

// Hands the new grid back through the reference parameter and returns the panel around it. The
// wide flag picks the cell text function and must agree with the choice made in QXGridsDataChanged
// when a row is redrawn.
TQXPanel *GridPanel(QWidget *parent, const char *name, const char *caption, TQXGrid *&grid, const char *gridName,
                    const char *list, const QStringList &columns, std::initializer_list<int> widths, bool wide)
{
    TQXPanel *panel = FramePanel(parent, name, 0, 1000, 140);
    FrameLabel(panel, caption, 8, 3);
    grid = CostGrid(panel, gridName, list, columns, widths, wide ? TCellText(&WideCell) : TCellText(&NarrowCell),
                    &BremenaLabelColumn);
    return panel;
}

}  // namespace

TFBremenaFrame::TFBremenaFrame(QWidget *owner) : TFOtherFrame(owner, "Ocenění"_cz, "Popis", 0)
{
    setObjectName(QStringLiteral("FBremenaFrame"));
    resize(1000, 600);
    QXPageControl1->resize(1000, 600);
    Content->resize(980, 400);
    QXPanel1 = RowPanel(
        Content, "QXPanel1",
        {{TRowKind::Selection, "QXSelection1", "Druh", "Varianta výpočtu věcného břemene:"_cz, nullptr, 0, 260, 320}});
    // The lookup goes by object name, so the string must equal the name given in the row
    // description above; a mismatch yields null, and the pointer is used further down.
    QXSelection1 = QXPanel1->findChild<TQXSelection *>(QStringLiteral("QXSelection1"));
    // hidden patterns of the grids' value cells
    GridPattern<TQXStringEdit>(Content, "bgJmeno", "Jmeno", 159);
    // This pattern keeps the default number of decimals, while the loop below sets two on the
    // others; that is why the usual-rent grid has an area pattern of its own.
    GridPattern<TQXDoubleEdit>(Content, "bgVymeraN", "Vymera", 104);
    const struct {
        const char *Name, *Item;
        int Width;
    } patterns[] = {{"bgVymera", "Vymera", 104},
                    {"bgJCena", "JCena", 104},
                    {"bgKCena", "KCena", 105},
                    {"bgProcento", "Procento", 42}};
    for (const auto &p : patterns)
        GridPattern<TQXDoubleEdit>(Content, p.Name, p.Item, p.Width)->DecimalPlaces = 2;
    // Spacer columns alternate with value columns, which puts the name at index 1, the area at 3,
    // the unit price at 5 and the total at 7. QXGridsDataChanged tests these indices, so a column
    // inserted here has to be followed there.
    const auto cols = [](const char *area) {
        return QStringList{QStringLiteral("* "),      QStringLiteral("bgJmeno"), QStringLiteral("* "),
                           QString::fromLatin1(area), QStringLiteral("* "),      QStringLiteral("bgJCena"),
                           QStringLiteral("* "),      QStringLiteral("bgKCena"), QStringLiteral("* ")};
    };
    // The price grid gets two more columns, the percentage at index 9 and a closing spacer, so its
    // width list has 11 entries instead of 9.
    QStringList wide = cols("bgVymera");
    wide << QStringLiteral("bgProcento") << QStringLiteral("* ");
    QXPanel2 = GridPanel(Content, "QXPanel2", "Obvyklé nájemné:"_cz, QXGrid1, "QXGrid1", "O Najem", cols("bgVymeraN"),
                         {41, 159, 40, 104, 96, 104, 99, 105, 49}, false);
    QXPanel3 = GridPanel(Content, "QXPanel3", "Obvyklá cena:"_cz, QXGrid2, "QXGrid2", "O Cena", wide,
                         {41, 159, 42, 104, 86, 104, 74, 105, 54, 42, 16}, true);
    QXPanel4 = FramePanel(Content, "QXPanel4", 0, 1000, 112);
    auto *legend = new TQXMemo(QXPanel4);
    legend->setObjectName(QStringLiteral("QXMemo1"));
    int count = 0;
    // The call fills in count, so it has to come before the range built from lines and lines +
    // count.
    const char *const *lines = BremenaLegendLines(count);
    legend->SetLines(std::vector<TQXString>(lines, lines + count));
    legend->setGeometry(8, 4, 400, 104);
    QXPanel5 = GridPanel(Content, "QXPanel5", "Sjednané nájemné:"_cz, QXGrid3, "QXGrid3", "S Najem", cols("bgVymera"),
                         {41, 159, 42, 104, 97, 104, 99, 105, 49}, false);

    // QXPanel7 wraps QXPanel6 and QXPanel9 and starts with no height; FitPanel sizes it when a
    // variant is applied.
    QXPanel7 = FramePanel(Content, "QXPanel7", 0, 1000, 0);
    QXPanel6 = FramePanel(QXPanel7, "QXPanel6", 0, 1000, 0);
    std::vector<TBuiltRow> rows = BuildRows(
        QXPanel6,
        {
            {TRowKind::Double, "QXDoubleEdit4", "Uzitek", "Roční užitek:"_cz, "Kč"_cz, 2, 260, 120},
            {TRowKind::Int, "QXIntEdit1", "Omezeni", "Stupeň omezení vlastnického práva:"_cz, "%", 0, 260, 60},
        },
        1000);
    // The results are taken by position: rows[0] is the benefit and rows[1] the limitation. The
    // cast on the next line is unchecked, so reordering the descriptions above would break it.
    BenefitRow = rows[0];
    static_cast<TQXIntEdit *>(rows[1].Control)->MaxValue = 100;
    QXGroupBox1 = new TQXGroupBoxEx(QXPanel6, "Doba trvání"_cz);
    QXGroupBox1->setObjectName(QStringLiteral("QXGroupBox1"));
    QXGroupBox1->setTitle(ToQString("Doba trvání věcného břemene"_cz));
    // The box ends at 2 * ROW_HEIGHT + 92, which leaves 12 pixels before the years holder at 2 *
    // ROW_HEIGHT + 104.
    QXGroupBox1->setGeometry(8, 2 * ROW_HEIGHT + 2, 360, 90);
    QXGroupBox1->SetItems(kDurations);
    RadioButtonsBelowTitle(QXGroupBox1);
    auto *yearsHolder = FramePanel(QXPanel6, "YearsHolder", 2 * ROW_HEIGHT + 104, 1000, 0);
    YearsRow = BuildRows(
        yearsHolder,
        {{TRowKind::Word, "QXIntEdit2", "Počet let"_cz, "Počet let trvání věcného břemene:"_cz, nullptr, 0, 260, 60}},
        1000)[0];
    // The height comes from the bottom edge of the years holder, so this follows the building of
    // its row.
    QXPanel6->resize(1000, yearsHolder->y() + yearsHolder->height());
    QXPanel9 = RowPanel(
        QXPanel7, "QXPanel9",
        {{TRowKind::Selection, "QXSelection3", "Typ", "Způsob započtení věcného břemene:"_cz, nullptr, 0, 260, 320}},
        nullptr, 1000);
    QXSelection3 = QXPanel9->findChild<TQXSelection *>(QStringLiteral("QXSelection3"));
    SharePanel = FramePanel(Content, "SharePanel", 0, 1000, 48);
    Subs.Share = new TFVPodilFrame(this);
    Subs.Share->setParent(SharePanel);
    Subs.Share->installEventFilter(this);
    // QXPanel6 and QXPanel9 are left out because they are children of QXPanel7 and move with it.
    Order = {QXPanel1, QXPanel2, QXPanel3, QXPanel4, QXPanel5, QXPanel7, SharePanel};
    for (QWidget *p : {QXPanel2, QXPanel3, QXPanel5})
        Watch(p);

    // The callback serves later refills and the direct call fills the list now. The change handler
    // is attached further down, so this first fill cannot reach QXSelection1ChangeData.
    QXSelection1->OnSetParams = [](TQXSelection *s) { s->SetParams(GetBremenaKindSelItems()); };
    QXSelection1->SetParams(GetBremenaKindSelItems());
    QXSelection3->OnSetParams = [](TQXSelection *s) { s->SetParams(BremenaTypeSelItems()); };
    QXSelection3->SetParams(BremenaTypeSelItems());
    QXSelection1->OnChangeData = [this](TQXSelection *, int64_t value, bool) { QXSelection1ChangeData(value); };
    for (TQXGrid *g : {QXGrid1, QXGrid2, QXGrid3})
        g->OnDataChanged = [this](TQXGrid *grid, int32_t col, int32_t row) { QXGridsDataChanged(grid, col, row); };
    QXGroupBox1->OnChangeData = [this](TQXGroupBox *, int64_t value, bool) {
        YearsRow.Panel->setVisible(BremenaYearsShown(static_cast<uint8_t>(value)));
    };
}

void TFBremenaFrame::QXSelection1ChangeData(int64_t value)
{
    const TBremenaLayout l = BremenaVariantLayout(static_cast<uint8_t>(value));
    // An unknown variant leaves the present layout untouched.
    if (!l.Known)
        return;
    QXPanel2->setVisible(l.UsualRent);
    QXPanel3->setVisible(l.UsualPrice);
    QXPanel4->setVisible(l.Legend);
    QXPanel5->setVisible(l.AgreedRent);
    QXPanel7->setVisible(l.Valuation);
    QXPanel6->setVisible(l.InnerPanel);
    BenefitRow.Control->setEnabled(l.BenefitEnabled);
    // Visibility is settled first, then the wrapper is fitted to its two children, and the whole
    // page is stacked last, so that stacking meets the final height of QXPanel7.
    FitPanel(QXPanel7, {QXPanel6, QXPanel9});
    Stack();
}

void TFBremenaFrame::QXGridsDataChanged(TQXGrid *grid, int32_t col, int32_t row)
{
    TQXDataObject *line = GridLine(grid, row);
    // Edits of the name, the percentage or a spacer column change nothing in the calculation and
    // end here, as does a row without a data object.
    if (!line || (col != 3 && col != 5 && col != 7))
        return;
    double A = line->GetDouble("Vymera"), U = line->GetDouble("JCena"), T = line->GetDouble("KCena");
    const TLineField field = col == 3 ? TLineField::Area : (col == 5 ? TLineField::UnitPrice : TLineField::Total);
    // RecalcLine works on the three local copies; they reach the line, and the change hook is
    // called, only when it returns true.
    if (RecalcLine(A, U, T, field, TTotalRule::DeriveUnitPrice)) {
        line->SetDouble("Vymera", A);
        line->SetDouble("JCena", U);
        line->SetDouble("KCena", T);
        CallHook(&TQXConfig::DataChangedHook, grid);
    }
    // The row is redrawn even when nothing was recalculated. Only QXGrid2 was built with the wide
    // text.
    RefreshGridRow(grid, row, grid == QXGrid2 ? TCellText(&WideCell) : TCellText(&NarrowCell));
}

void TFBremenaFrame::UpdateFrame(int32_t, int32_t)
{
    // The top bit is masked off before the range test, so 0x85 counts as 5. Outside 1 to 13 the
    // share frame is left alone, but the page is still stacked.
    const int d = Decree() & 0x7F;
    if (d >= 1 && d <= 13)
        Subs.Share->UpdateFrame(-1, -1);
    Stack();
}

TQXComponent *CreateBremenaFrame(TQXMethod *method, TQXComponent *owner)
{
    return CreateOtherFrame<TFBremenaFrame>(method, owner);
}
