// The cemetery frame.
#include "MHrbitovFrame.h"

#include "CellTable.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "Hrbitov.h"
#include "MKPFrame.h"
#include "MKPamatkaFrame.h"
#include "MNedostavbaFrame.h"
#include "MOpotrebeniFrame.h"
#include "MRadonFrame.h"
#include "MVPodilFrame.h"
#include "OtherStructures.h"
#include "QXCheckBox.h"
#include "QXComDef.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXExpEdit.h"
#include "QXGrid.h"
#include "QXQt.h"
#include "QXSelection.h"
#include "QXStringEdit.h"

#include <QLabel>

#include <string>

namespace {

// The grid shows a quantity with its result, as an expression cell would.
TQXString GridCell(int column, TQXDataObject *line)
{
    // Column 7, counted from 0, is the quantity. It is an expression, so its raw cell text goes
    // through ExpressionCellDisplay; the other columns show the cell text as it is.
    return column == 7 ? ExpressionCellDisplay(HrbitovCell(column, line), 1) : HrbitovCell(column, line);
}

// The line number in a grid editor's reference ("H konstrukce.#3.Material"); none without one.
std::optional<int> LineOfReference(const TQXString &reference)
{
    // Finds the first ".#" and reads the decimal digits behind it up to the first other character:
    // "H konstrukce.#12.Material" builds 1, then 12, and stops at the dot.
    const std::string r = reference.ToCharPtr();
    const std::size_t hash = r.find(".#");
    if (hash == std::string::npos)
        return std::nullopt;
    int n = 0;
    bool digits = false;
    for (std::size_t i = hash + 2; i < r.size() && r[i] >= '0' && r[i] <= '9'; ++i, digits = true)
        n = n * 10 + (r[i] - '0');
    return digits ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

TFHrbitovFrame::TFHrbitovFrame(QWidget *owner) : TFOtherFrame(owner, "Zatřídění:"_cz, "Popis:", 13)
{
    setObjectName(QStringLiteral("FHrbitovFrame"));
    GridPanel = FramePanel(Content, "GridPanel", 0, 900, 0);
    FrameLabel(GridPanel, "Seznam hřbitovních staveb:"_cz, 8, 3);
    auto *gridHolder = FramePanel(GridPanel, "GridHolder", 20, 900, 50);
    // The pattern controls are made before the grid because its column list below refers to them
    // by these object names; a renamed pattern must be renamed there too.
    QXSelection1 = GridPattern<TQXSelection>(gridHolder, "QXSelection1", "Typ", 140);
    QXSelection2 = GridPattern<TQXSelection>(gridHolder, "QXSelection2", "Material", 176);
    GridPattern<TQXStringEdit>(gridHolder, "hsNazev", "Nazev", 96);
    GridPattern<TQXDoubleEdit>(gridHolder, "hsJedCena", "Jed cena", 64)->DecimalPlaces = 2;
    QXGrid1 =
        CostGrid(gridHolder, "QXGrid1", "H konstrukce",
                 {QStringLiteral("* "), QStringLiteral("QXSelection1"), QStringLiteral("* "),
                  QStringLiteral("QXSelection2"), QStringLiteral("* "), QStringLiteral("hsNazev"), QStringLiteral("* "),
                  QStringLiteral("* "), QStringLiteral("* "), QStringLiteral("hsJedCena"), QStringLiteral("* ")},
                 {58, 140, 44, 176, 36, 96, 44, 92, 38, 64, 39}, &GridCell, &HrbitovLabelColumn);
    QXGrid1->move(8, 0);
    // the grid has no expression cells: the quantity of the current line is edited below it
    QuantityRow = BuildRows(
        GridPanel,
        {{TRowKind::Expression, "QuantityEdit", "", "Množství vybrané konstrukce:"_cz, nullptr, 1, 260, 120}}, 900)[0];
    // The cast is unchecked and relies on the row having been built as TRowKind::Expression.
    QuantityEdit = static_cast<TQXExpEdit *>(QuantityRow.Control);
    Watch(gridHolder);

    std::vector<TBuiltRow> equipment;
    EquipmentPanel = RowPanel(
        Content, "EquipmentPanel",
        {{TRowKind::Double, "QXDoubleEdit1", "Cena zarizeni", "Cena hřbitovního zařízení:"_cz, "Kč"_cz, 2, 260, 120},
         {TRowKind::Check, "QXCheckBox1", "Pripocist montaz", "Připočíst cenu za montáž"_cz}},
        &equipment, 900);
    Sub(Subs.Kp);
    Sub(Subs.Unfinished);
    Sub(Subs.Monument);
    Sub(Subs.Wear);
    Sub(Subs.Radon);
    Sub(Subs.Share);
    // The list copies the pointers, so it has to come after the Sub calls that fill them.
    Order = {GridPanel, EquipmentPanel, Subs.Kp, Subs.Unfinished, Subs.Monument, Subs.Wear, Subs.Radon, Subs.Share};

    QXSelection1->OnSetParams = [](TQXSelection *s) {
        // Built on the first call and kept for the life of the program, so the pointer handed to
        // SetParams stays valid for every frame.
        static const TSelItems types = HrbitovTypeSelItems();
        s->SetParams(types.Data());
    };
    QXSelection1->OnSetParams(QXSelection1);
    // the material list of the line being edited, found by the line number in its own path
    QXSelection2->OnSetParams = [this](TQXSelection *s) {
        // One list per type, plus a last slot for a line without a known type. With separate
        // slots, filling the list for one type leaves the lists handed out for the others alone.
        static TSelItems lists[HRBITOV_TYPE_COUNT + 1];
        std::optional<uint8_t> type;
        if (const std::optional<int> row = LineOfReference(s->Reference))
            if (TQXDataObject *line = GridLine(QXGrid1, *row))
                type = line->GetByte("Typ");
        // A type at or above HRBITOV_TYPE_COUNT shares the last slot with "no type", which keeps
        // the index inside the array.
        const std::size_t slot = type && *type < HRBITOV_TYPE_COUNT ? *type : HRBITOV_TYPE_COUNT;
        lists[slot] = HrbitovMaterialSelItems(type);
        s->SetParams(lists[slot].Data());
    };
    QXSelection2->OnSetParams(QXSelection2);
    QXGrid1->OnDataChanged = [this](TQXGrid *, int32_t col, int32_t row) { QXGrid1DataChanged(col, row); };
    QObject::connect(QXGrid1, &QTableWidget::currentCellChanged, this,
                     [this](int row, int, int, int) { SelectLine(row); });
    // The quantity is edited outside the grid, so the grid does not see the change; the row of the
    // current line is redrawn here. A load changes nothing that the grid would have to repeat.
    QuantityEdit->OnChangeData = [this](TQXExpEdit *, double, bool fromLoad) {
        if (!fromLoad)
            RefreshGridRow(QXGrid1, FLine, &GridCell);
    };
    // The assembly flag is not part of one line, so the whole grid is reloaded instead of a single
    // row. Index 1 is the check row in the list given to RowPanel.
    static_cast<TQXCheckBox *>(equipment[1].Control)->OnChangeData = [this](TQXCheckBox *, bool, bool fromLoad) {
        if (!fromLoad)
            QXGrid1->ReloadValue();
    };
    // Start with no current line: FLine is -1, the quantity row is hidden and the panels are
    // stacked for the first time.
    SelectLine(-1);
}

void TFHrbitovFrame::SelectLine(int row)
{
    TQXDataObject *line = GridLine(QXGrid1, row);
    // FLine stays -1 unless the row really has a line, since the quantity handler uses it as the
    // row to redraw.
    FLine = line ? row : -1;
    QuantityRow.Panel->setVisible(line != nullptr);
    // Done before the early return, because hiding the quantity row changes the height of the
    // panel as well.
    Restack();
    if (!line)
        return;
    // The path must be set before ReloadValue, or the edit would load the previous line's
    // quantity. Row 3 gives "H konstrukce.#3.Mnozstvi".
    QuantityEdit->Reference = TQXString(("H konstrukce.#" + std::to_string(row) + ".Mnozstvi").c_str());
    const THrbitovType *t = HrbitovType(line->GetByte("Typ"));
    QuantityEdit->ResultText = TQXString(t ? t->ResultText : "");
    QuantityEdit->ReloadValue();
}

// Only a new type (column 1) or material (column 3) has an effect here, because those two
// determine the unit price.
void TFHrbitovFrame::QXGrid1DataChanged(int32_t col, int32_t row)
{
    TQXDataObject *line = GridLine(QXGrid1, row);
    if (!line || (col != 1 && col != 3))
        return;
    const uint8_t type = line->GetByte("Typ");
    // The material is adjusted to the new type first, since the price below is looked up from the
    // pair.
    if (col == 1)
        line->SetByte("Material", HrbitovMaterialAfterType(type, line->GetByte("Material")));
    // Replaces the line's unit price, including one typed by hand.
    line->SetDouble("Jed cena", GetCemeteryUnitPrice(type, line->GetByte("Material")));
    RefreshGridRow(QXGrid1, row, &GridCell);
    // Binds the quantity edit again so that its result text follows the new type.
    SelectLine(row);
    // The material and price were written straight into the data, so the change is reported
    // through the hook here.
    CallHook(&TQXConfig::DataChangedHook, QXGrid1);
}

void TFHrbitovFrame::UpdateFrame(int32_t, int32_t)
{
    const uint8_t D = Decree();
    ApplySubFrames(OtherSubFrameModes(TOtherKind::Hrbitov, D), D);
    Restack();
}

// Works from the inside out: the grid panel takes its height from the grid holder and the quantity
// row, stacked from y = 20 with 4 pixels added below, and only then are the outer panels placed by
// Stack.
void TFHrbitovFrame::Restack()
{
    // below the caption "Seznam hřbitovních staveb:"
    GridPanel->resize(
        GridPanel->width(),
        StackPanels({GridPanel->findChild<QWidget *>(QStringLiteral("GridHolder")), QuantityRow.Panel}, 20) + 4);
    Stack();
}

TQXComponent *CreateHrbitovFrame(TQXMethod *method, TQXComponent *owner)
{
    return CreateOtherFrame<TFHrbitovFrame>(method, owner);
}
